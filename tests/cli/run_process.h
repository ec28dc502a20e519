#pragma once
// Runs a program to its end with given arguments (raw bytes, passed as they are), standard
// input and environment additions, and collects its standard output, standard error and exit
// status. For end-to-end tests of command-line programs.

#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    std::string out;
    std::string err;
    int exitStatus = -1; // -1 when the program did not exit normally
};

// environment holds "NAME=value" entries that replace or add to the test's own environment.
ProcessResult runProcess(const std::string &program, const std::vector<std::string> &arguments,
                         const std::string &input = {},
                         const std::vector<std::string> &environment = {});

} // namespace testing_support
