// What mbuscalc does when its output cannot be written: a file that the file size limit (a full
// disk, a quota) cuts short is never put in place, an earlier file stays byte for byte as it
// was, nothing is left behind, and the program says so and exits 1; standard output on a full
// device fails the same way for every command; a closed pipe ends it quietly.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/cli/run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessOptions;
using testing_support::runProcess;

const std::string kProgram = MBUSCALC_PATH;
// A plant file beside the outputs.
const char *const kPlantFile = "plant.csv";

std::string contents(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> namesIn(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class OutputFailures : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/mbuscalc-output-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

// Each file the program writes, with the arguments that write it.
struct FileCase {
    const char *name;
    std::vector<std::string> arguments; // --output FILE follows
    const char *file;
};

const FileCase kFiles[] = {
    {"chart as SVG", {"chart", "75", "50", "--meters", "50"}, "c.svg"},
    {"chart as PNG", {"chart", "75", "50"}, "c.png"},
    {"report as PDF", {"report", "75", "50", "50", "2"}, "r.pdf"},
    {"plant form as PDF", {"plan", "PLANT"}, "p.pdf"},
    {"plant answer as CSV", {"plan", "PLANT"}, "p.csv"},
};

ProcessOptions noDisplay(long long fileSizeLimit = -1)
{
    return {{}, {"DISPLAY=", "QT_QPA_PLATFORM="}, {}, fileSizeLimit};
}

TEST_F(OutputFailures, AFileCutShortLeavesTheEarlierOneAsItWas)
{
    // A plant of enough segments for an answer of more than 4 KiB.
    std::ofstream plant(m_folder / kPlantFile);
    plant << "segment,R,C,N,L\n";
    for (int i = 1; i <= 60; ++i)
        plant << "S" << i << ",75,50," << i << ",1\n";
    plant.close();

    for (const FileCase &c : kFiles) {
        SCOPED_TRACE(c.name);
        const fs::path file = m_folder / c.file;
        std::vector<std::string> arguments = c.arguments;
        for (std::string &argument : arguments)
            if (argument == "PLANT")
                argument = (m_folder / kPlantFile).string();
        arguments.insert(arguments.end(), {"--output", file.string()});
        // An earlier good file, then a run that may write no more than 4 KiB into a file.
        ASSERT_EQ(runProcess(kProgram, arguments, noDisplay()).exitStatus, 0);
        const std::string earlier = contents(file);
        ASSERT_GT(earlier.size(), 4096u);
        const std::set<std::string> before = namesIn(m_folder);

        // Another chart, report or plant, so that a replaced file would show.
        if (arguments[0] == "plan")
            arguments.insert(arguments.begin() + 1, "--decimal-separator=;");
        else
            arguments[1] = "80";
        const auto run = runProcess(kProgram, arguments, noDisplay(4096));
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, "mbuscalc: cannot write " + file.string() + ": File too large\n");
        EXPECT_EQ(contents(file), earlier);
        EXPECT_EQ(namesIn(m_folder), before);
    }
}

TEST_F(OutputFailures, AWrittenFileKeepsItsPermissionsAndItsLinks)
{
    const fs::path target = m_folder / "target.svg";
    const fs::path link = m_folder / "link.svg";
    ASSERT_EQ(runProcess(kProgram, {"chart", "75", "50", "--output", target.string()}, noDisplay())
                  .exitStatus,
              0);
    ::chmod(target.c_str(), 0640);
    fs::create_symlink("target.svg", link);
    const std::string earlier = contents(target);

    const auto run =
        runProcess(kProgram, {"chart", "80", "50", "--output", link.string()}, noDisplay());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(contents(target), earlier);
    struct stat status;
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(m_folder), (std::set<std::string>{"link.svg", "target.svg"}));
}

TEST_F(OutputFailures, AFileNameIsTheUsersBytes)
{
    for (const std::string name : {"Zähler-Plan.pdf", "Z\xe4hler.pdf"}) {
        const fs::path file = m_folder / name;
        const auto run =
            runProcess(kProgram, {"report", "75", "50", "50", "2", "--output", file}, noDisplay());
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(fs::is_regular_file(file)) << name;
    }
    EXPECT_EQ(namesIn(m_folder), (std::set<std::string>{"Zähler-Plan.pdf", "Z\xe4hler.pdf"}));
}

TEST(StandardOutput, AFullDeviceFailsEveryCommand)
{
    const std::vector<std::vector<std::string>> commands{
        {"length", "75", "50", "50"},
        {"count", "--json", "75", "50", "2"},
        {"batch"},
        {"sweep", "length", "75", "50", "--meters", "1..10"},
        {"plan", "--format", "csv", "-"},
        {"--help"},
        {"sweep", "--help"},
    };
    for (const auto &arguments : commands) {
        SCOPED_TRACE(arguments.front());
        ProcessOptions options;
        options.input = arguments.front() == "plan"
                            ? "segment,R,C,N,L\nS1,75,50,50,2\n"
                            : R"({"page":"length","R":"75","C":"50","N":"50"})"
                              "\n";
        options.outputFile = "/dev/full";
        const auto run = runProcess(kProgram, arguments, options);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, "mbuscalc: cannot write standard output: No space left on device\n");
    }
}

TEST(StandardOutput, AClosedPipeEndsItQuietly)
{
    const auto run = runProcess("/bin/bash", {"-c",
                                              "\"$0\" sweep length 75 50 --meters 1..1000000 "
                                              "| head -c 10 >/dev/null; "
                                              "echo \"${PIPESTATUS[0]}\"",
                                              kProgram});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "141\n"); // ended by SIGPIPE, as a Unix tool is
}

} // namespace
