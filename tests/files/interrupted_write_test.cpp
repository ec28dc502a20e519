// A file written whole and interrupted: SIGINT, SIGTERM or SIGHUP while the temporary file is
// being written leaves no temporary file behind, and the process ends by that signal; the
// target keeps its earlier contents. Each case runs in a child process, which the signal ends.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/atomic_file.h"
#include "files/write_file.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Case {
    const char *name;
    int signal;
    bool byName; // written by a library that takes the file's name (writeNamedFile)
};

TEST(InterruptedWrite, LeavesNoTemporaryFile)
{
    const Case cases[] = {
        {"SIGINT, Ctrl+C in a terminal", SIGINT, false},
        {"SIGTERM, kill", SIGTERM, false},
        {"SIGHUP, the terminal closed", SIGHUP, false},
        {"SIGTERM while a library writes by name", SIGTERM, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder =
            fs::temp_directory_path() / ("mbus-interrupted-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(c.signal) + (c.byName ? "n" : ""));
        fs::remove_all(folder);
        fs::create_directory(folder);
        const fs::path target = folder / "plan.pdf";
        std::ofstream(target) << "the earlier form";

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const auto interrupt = [&] {
                ::raise(c.signal);
                return true;
            };
            if (c.byName) {
                files::writeNamedFile(target.string(), [&](const std::string &name) {
                    std::FILE *out = std::fopen(name.c_str(), "wb");
                    std::fputs("half a workbook", out);
                    std::fflush(out);
                    return interrupt();
                });
            } else {
                files::writeFile(target.string(), [&](files::Output &out) {
                    return out.write("half a form") && interrupt();
                });
            }
            ::_exit(0); // not reached: the signal ends the child
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);

        std::vector<std::string> left;
        for (const auto &entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"plan.pdf"});
        EXPECT_EQ(contents(target), "the earlier form");
        fs::remove_all(folder);
    }
}

} // namespace
