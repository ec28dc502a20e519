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

struct ProcessOptions {
    std::string input;
    // "NAME=value" entries that replace or add to the test's own environment.
    std::vector<std::string> environment;
    // A file that takes the program's standard output instead of the test ("/dev/full").
    std::string outputFile;
    // The most bytes the program may write into one file (RLIMIT_FSIZE, as `ulimit -f` or a
    // full quota would), with SIGXFSZ ignored so that the write fails instead; -1 for none.
    long long fileSizeLimit = -1;
    // The most address space the program may take (RLIMIT_AS), in bytes; -1 for none.
    long long memoryLimit = -1;
};

ProcessResult runProcess(const std::string &program, const std::vector<std::string> &arguments,
                         const ProcessOptions &options);

inline ProcessResult runProcess(const std::string &program,
                                const std::vector<std::string> &arguments,
                                const std::string &input = {},
                                const std::vector<std::string> &environment = {})
{
    return runProcess(program, arguments, ProcessOptions{input, environment, {}, -1});
}

} // namespace testing_support
