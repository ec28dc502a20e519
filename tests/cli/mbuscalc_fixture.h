#pragma once
// The fixture of a test that runs mbuscalc as a process (tests/cli/run_process.h): a folder of
// its own for the files the program reads and writes, removed after each test, files written
// into it by name, and the environment that makes it the user's configuration folder (where
// the program looks for mbusplan/cables.csv and mbusplan/masters.csv).
//
//   class PlanBuses : public testing_support::MbuscalcTest {};
//   const std::string plant = write("nord.csv", "bus;segment;...");
//   runProcess(kProgram, {"masters"}, userConfig());

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/cli/run_process.h"

namespace testing_support {

class MbuscalcTest : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/mbuscalc-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Writes the bytes into the file of that name in the folder (its folders made first);
    // returns its path.
    std::string write(const std::string &name, const std::string &text) const
    {
        const std::filesystem::path file = m_folder / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // The test's folder as XDG_CONFIG_HOME.
    ProcessOptions userConfig() const
    {
        return {{}, {"XDG_CONFIG_HOME=" + m_folder.string()}, {}, -1};
    }

    std::filesystem::path m_folder;
};

} // namespace testing_support
