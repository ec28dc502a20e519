// mbuscalc masters as a process: the shipped catalogue as a table and as its own file, the
// user's file over it, and a user's file that cannot be used; mbuscalc report on a named
// master.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/mbuscalc_fixture.h"
#include "tests/cli/run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessOptions;
using testing_support::runProcess;

// Runs the built mbuscalc as a child process inside the MbuscalcTest fixture, whose temporary
// folder userConfig hands to the program as XDG_CONFIG_HOME; each test therefore decides whether a
// user masters.csv exists. Table output is split into lines, and single rows are checked by
// prefix, suffix or substring rather than whole. The csv form is compared with the shipped source
// file. A user catalogue that cannot be used ends the run with status 2 and kTryHelp. The report
// test writes a PDF, turns it into text with pdftotext and searches that text for the master's
// figures.
const std::string kProgram = MBUSCALC_PATH;
const std::string kTryHelp = "Try 'mbuscalc --help' for more information.\n";
const std::string kHeader =
    "designation;unit_loads;space_v;ri_ohm;rated_ma;cutoff_ma;warning_ma;reply_ma;master_nf;"
    "slave_nf;budget_300_nf;budget_2400_nf;budget_9600_nf;source;note\n";

class MastersCommand : public testing_support::MbuscalcTest {
protected:
    // The user's own master catalogue.
    std::string writeUsers(const std::string &text) const
    {
        // The relative path inside the fixture folder is where the program looks for the user's
        // catalogue when userConfig is passed; the full path returned is quoted by the expected
        // footer and error texts.
        return write("mbusplan/masters.csv", text);
    }
};

// Splits only at '\n': a last piece without a trailing newline is dropped, and a '\r' stays inside
// its line. For example, "a\nb\nc" gives {"a", "b"}.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> all;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        all.push_back(text.substr(start, end - start));
    return all;
}

TEST_F(MastersCommand, ListsTheShippedCatalogue)
{
    // The fixture folder holds no masters.csv yet, so only the shipped catalogue is listed.
    const auto run = runProcess(kProgram, {"masters", "--decimal-separator=,"}, userConfig());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
    const auto table = lines(run.out);
    // A header, eleven entries and a footer at least; the ASSERT stops the test before the fixed
    // rows below are indexed.
    ASSERT_GE(table.size(), 12u);
    EXPECT_EQ(table[0].rfind("Master                   Lasten  Space (V)  Ri (Ohm)  Nenn (mA)", 0),
              0u)
        << table[0];
    // Row 1 is the default entry; its budget column shows 0 nF as its own part, plus 1 nF for each
    // meter.
    EXPECT_EQ(table[1].rfind("Standard (Vorgabe)       –       28         0         –", 0), 0u)
        << table[1];
    EXPECT_NE(table[1].find("0 nF + 1 nF/Zähler; 1000/300/100"), std::string::npos);
    EXPECT_EQ(table[7].rfind("Relay W60                60      25,5       15        90         "
                             "130            90         20            1 nF/Zähler; 1000/300/100",
                             0),
              0u)
        << table[7];
    EXPECT_TRUE(table[7].ends_with("eingebaut  Relay, Handbuch MR004, S. 6")) << table[7];
    EXPECT_NE(table[2].find("200 nF + 0,5 nF/Zähler; 12222/1528/382"), std::string::npos);
    // How each entry's figures were read, then the file.
    EXPECT_NE(run.out.find("\nHinweise:\n  Standard: der Space-Pegel von 28 V"), std::string::npos);
    EXPECT_NE(run.out.find("\n  Relay W60: Space-Pegel: der niedrigste Mark-Pegel von 38,5 V bei "
                           "0 mA abzüglich der größten Stufe von 13 V"),
              std::string::npos);
    // The footer counts the entries and names where they came from.
    EXPECT_EQ(table.back(), "Katalog: eingebaut (11 Einträge)");

    // With a point, the figures follow the separator; the notes are the file's.
    const auto point = lines(runProcess(kProgram, {"masters", "--decimal-separator=."}).out);
    EXPECT_NE(point[7].find("  25.5  "), std::string::npos) << point[7];
}

TEST_F(MastersCommand, AsACatalogueFileItIsTheShippedFile)
{
    // Read in binary, so the output must match the shipped file byte for byte, line endings
    // included.
    const auto csv = runProcess(kProgram, {"masters", "--format=csv"}, userConfig());
    EXPECT_EQ(csv.exitStatus, 0);
    std::ifstream source(MBUS_SOURCE_DIR "/plan/masters.csv", std::ios::binary);
    EXPECT_EQ(csv.out, std::string(std::istreambuf_iterator<char>(source), {}));
}

TEST_F(MastersCommand, TheUsersFileAddsAndReplaces)
{
    // "relay w60" differs from the shipped "Relay W60" only in case. It replaces that entry in its
    // own place, row 7, with Ri 12, while "Own 20" is new and appears after the shipped entries at
    // row 12.
    const std::string own =
        writeUsers(kHeader + "relay w60;60;25,5;12;90;130;90;20;;;;;;own measurement;\n"
                             "Own 20;20;30;0;30;60;;20;;;;;;own;\n");
    const auto mine =
        lines(runProcess(kProgram, {"masters", "--decimal-separator=,"}, userConfig()).out);
    ASSERT_GE(mine.size(), 13u);
    EXPECT_TRUE(mine[7].starts_with("relay w60                60      25,5       12  ")) << mine[7];
    EXPECT_TRUE(mine[7].ends_with("eigene Datei  own measurement")) << mine[7];
    EXPECT_TRUE(mine[12].starts_with("Own 20")) << mine[12];
    EXPECT_EQ(mine.back(), "Katalog: eingebaut (11 Einträge); " + own + " (2 Einträge)");

    // A file that cannot be used stops the command with the line and the reason.
    writeUsers(kHeader + "X;60;12;0;90;130;;20;;;;;;s;\n");
    const auto broken = runProcess(kProgram, {"masters"}, userConfig());
    EXPECT_EQ(broken.exitStatus, 2);
    EXPECT_EQ(broken.err,
              "mbuscalc: " + own + " line 2: space_v '12' of X is not above 12 V\n" + kTryHelp);
}

TEST_F(MastersCommand, Usage)
{
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        std::string err;
    };
    // Both usage errors must exit 2 and leave standard output empty.
    const Case cases[] = {
        {"a text", {"masters", "x"}, "mbuscalc: masters takes no texts\n" + kTryHelp},
        {"another format",
         {"masters", "--format=json"},
         "mbuscalc: --format takes text or csv\n" + kTryHelp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runProcess(kProgram, c.arguments, userConfig());
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    const auto help = runProcess(kProgram, {"masters", "--help"});
    EXPECT_EQ(
        help.out.rfind("Usage: mbuscalc masters [--decimal-separator=C] [--format text|csv]", 0),
        0u)
        << help.out;
}

// The report judged on a named master names it, its figures, their source and its budget for
// the N meters (Relay W60: 1,9 km of 71 Ohm/km work for 60 meters, 12,15 V); without one the
// report names none; a master the catalogue does not hold is a usage error.
TEST_F(MastersCommand, ReportNamesTheMaster)
{
    // The PDF goes into the fixture folder, which TearDown removes.
    const std::string pdf = (m_folder / "report.pdf").string();
    struct Case {
        const char *name;
        std::vector<std::string> master;
        std::vector<std::string> expected, absent;
    };
    const Case cases[] = {
        {"Relay W60",
         {"--master", "Relay W60"},
         {"Master: Relay W60 (60 Lasteinheiten)",
          "Ruhespannung (Space, ohne Last) 25,5 V; Innenwiderstand 15 Ohm",
          "Nennstrom 90 mA; Abschaltung 130 mA; Warnung 90 mA; Antwortstrom 20 mA",
          "Quelle: Relay, Handbuch MR004, S. 6",
          "Budget bei 60 Zählern: U = 25,5 V − 12 V − 15 Ohm · 0,09 A = 12,15 V",
          "die Versorgung erlaubt 1,901 km"},
         {}},
        {"no master", {}, {"die Versorgung erlaubt 2,503 km"}, {"Relay W60", "Budget bei"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"report", "--decimal-separator=,", "--output", pdf};
        arguments.insert(arguments.end(), c.master.begin(), c.master.end());
        // The budget line is checked as stated: 15 Ohm · 0,09 A is 1,35 V, so 25,5 − 12 − 1,35
        // leaves 12,15 V.
        arguments.insert(arguments.end(), {"71", "120", "60", "1,9"});
        // DISPLAY and QT_QPA_PLATFORM are set empty, so the report is made without a display.
        const auto run = runProcess(kProgram, arguments,
                                    ProcessOptions{{}, {"DISPLAY=", "QT_QPA_PLATFORM="}, {}, -1});
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.exitStatus, 0);
        // pdftotext with -layout writes the PDF's text to standard output ("-"), where each
        // expected phrase is searched as one substring.
        const std::string text = runProcess("/usr/bin/pdftotext", {"-layout", pdf, "-"}).out;
        for (const std::string &line : c.expected)
            EXPECT_NE(text.find(line), std::string::npos) << line;
        for (const std::string &line : c.absent)
            EXPECT_EQ(text.find(line), std::string::npos) << line;
    }
    // A designation missing from the catalogue is rejected as a usage error, before any file is
    // written.
    const auto unknown = runProcess(
        kProgram, {"report", "--master", "W 60", "--output", pdf, "71", "120", "60", "1.9"});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(unknown.err, "mbuscalc: --master 'W 60' is not in the master catalogue (mbuscalc "
                           "masters lists it)\n" +
                               kTryHelp);
}

} // namespace
