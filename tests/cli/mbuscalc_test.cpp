// End-to-end runs of the built mbuscalc: arguments, standard input, output, error texts and
// exit statuses, with every row of both pages' tables of cases through batch.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/cli/run_process.h"

namespace {

using testing_support::runProcess;

const std::string kProgram = MBUSCALC_PATH;

const std::string kUsage =
    "Usage: mbuscalc length [--decimal-separator=C] [--json] [--] R C N\n"
    "       mbuscalc count  [--decimal-separator=C] [--json] [--] R C L\n"
    "       mbuscalc batch  [--decimal-separator=C]\n"
    "       mbuscalc sweep length [--decimal-separator=C] R C --meters FROM..TO[:STEP]\n"
    "       mbuscalc sweep count  [--decimal-separator=C] R C --length FROM..TO:STEP\n"
    "       mbuscalc chart  [--decimal-separator=C] R C [--meters-max M] [--meters N]\n"
    "                       --output FILE.svg|FILE.png\n"
    "       mbuscalc report [--decimal-separator=C] R C N L --output FILE.pdf\n"
    "Try 'mbuscalc --help' for more.\n";

const std::string kDefaultLengthText = "Max. Kabellänge: 2,844 km\n"
                                       "Gesamtkapazität: 192,2 nF\n"
                                       "Länge bei 300 Bits/s max.: 19 km\n"
                                       "Länge bei 2400 Bits/s max.: 5 km\n"
                                       "Länge bei 9600 Bits/s max.: 1 km\n"
                                       "Anzahl der Zähler: 50\n"
                                       "Max. Baudrate: 2400 Bits/s\n"
                                       "Max. Kabellänge: 2,844 km\n";

const std::string kBadSeparator =
    "mbuscalc: --decimal-separator takes one ASCII character other than a digit, a sign, 'E', "
    "'e', a space or a control character\n" +
    kUsage;

struct ProcessCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int exitStatus;
    std::vector<std::string> environment = {};
};

template <std::size_t N> void expectRuns(const ProcessCase (&runs)[N])
{
    for (const ProcessCase &run : runs) {
        SCOPED_TRACE(run.name);
        const auto result = runProcess(kProgram, run.arguments, {}, run.environment);
        EXPECT_EQ(result.out, run.out);
        EXPECT_EQ(result.err, run.err);
        EXPECT_EQ(result.exitStatus, run.exitStatus);
    }
}

TEST(Mbuscalc, LengthAndCount)
{
    const ProcessCase runs[] = {
        {"length, the defaults",
         {"length", "--decimal-separator=,", "75", "50", "50"},
         kDefaultLengthText,
         "",
         0},
        {"count, the defaults",
         {"count", "--decimal-separator=,", "75", "50", "2"},
         "Anzahl: 71\n"
         "300 Bits/s: 900\n"
         "2400 Bits/s: 200\n"
         "9600 Bits/s: 0\n"
         "Kabellänge: 2 km\n"
         "Max. Baudrate: 2400 Bits/s\n"
         "Max. Anzahl Zähler: 71\n",
         "",
         0},
        {"options after the texts",
         {"count", "75", "50", "2,1", "--decimal-separator", ","},
         "Anzahl: 67\n"
         "300 Bits/s: 895\n"
         "2400 Bits/s: 195\n"
         "9600 Bits/s: -5\n"
         "Kabellänge: 2,09999990463257 km\n"
         "Max. Baudrate: 2400 Bits/s\n"
         "Max. Anzahl Zähler: 67\n",
         "",
         0},
        {"the separator from the locale",
         {"length", "75", "50", "50"},
         kDefaultLengthText,
         "",
         0,
         {"LC_ALL=de_DE.UTF-8"}},
        {"'.' where the locale has none of its own",
         {"length", "0.5", "120", "250"},
         "Max. Kabellänge: 85.333 km\n"
         "Gesamtkapazität: 10489.96 nF\n"
         "Länge bei 300 Bits/s max.: 6.25 km\n"
         "Länge bei 2400 Bits/s max.: 0.416666666666667 km\n"
         "Länge bei 9600 Bits/s max.: -1.25 km\n"
         "Anzahl der Zähler: 250\n"
         "Max. Baudrate: 2400 Bits/s\n"
         "Max. Kabellänge: 0.416666666666667 km\n",
         "",
         0,
         {"LC_ALL=C"}},
        {"texts starting with '-' after '--'",
         {"length", "--decimal-separator=,", "--", "-75", "50", "50"},
         "Max. Kabellänge: -2,844 km\n"
         "Gesamtkapazität: -92,2 nF\n"
         "Länge bei 300 Bits/s max.: 19 km\n"
         "Länge bei 2400 Bits/s max.: 5 km\n"
         "Länge bei 9600 Bits/s max.: 1 km\n"
         "Anzahl der Zähler: 50\n"
         "Max. Baudrate: 2400 Bits/s\n"
         "Max. Kabellänge: -2,844 km\n",
         "",
         0},
        {"a failure after the first result",
         {"length", "--decimal-separator=,", "75", "0", "50"},
         "Max. Kabellänge: 2,844 km\n",
         "Division par zéro en virgule flottante.\n",
         1},
        {"a rejected text, quoted as given",
         {"count", "--decimal-separator=,", "75", "50", " 2.0"},
         "",
         "' 2.0' n'est pas une valeur en virgule flottante correcte.\n",
         1},
        {"a text of spaces is not missing",
         {"length", "--decimal-separator=,", "75", "50", "  "},
         "",
         "'  ' n'est pas une valeur entière correcte.\n",
         1},
        {"an empty text is missing",
         {"length", "--decimal-separator=,", "", "50", "x"},
         "",
         "Manque paramètres\n",
         1},
        {"--json",
         {"count", "--json", "--decimal-separator=,", "75", "50", "2"},
         R"({"max_meters":"71","meters_300":"900","meters_2400":"200","meters_9600":"0",)"
         R"("length_km":"2","baud":"2400","summary_meters":"71","status":"ok"})"
         "\n",
         "",
         0},
        {"--json with a failure",
         {"length", "--json", "--decimal-separator=,", "75", "0", "50"},
         R"({"max_length_km":"2,844","status":"error",)"
         R"("message":"Division par zéro en virgule flottante."})"
         "\n",
         "",
         1},
        {"--json with a missing text",
         {"count", "--json", "75", "50", ""},
         R"({"status":"missing","message":"Manque paramètres"})"
         "\n",
         "",
         1},
        // Bytes that are no UTF-8 reach the core as they are and leave as U+FFFD in JSON.
        {"--json with bytes that are no UTF-8",
         {"length", "--json", "\xff\"", "50", "50"},
         "{\"status\":\"error\",\"message\":\"'\xEF\xBF\xBD\\\"' n'est pas une valeur en virgule "
         "flottante correcte.\"}\n",
         "",
         1},
        {"bytes that are no UTF-8 in text form",
         {"length", "\xff", "50", "50"},
         "",
         "'\xff' n'est pas une valeur en virgule flottante correcte.\n",
         1},
    };
    expectRuns(runs);
}

TEST(Mbuscalc, BadUsage)
{
    const ProcessCase runs[] = {
        {"no command", {}, "", "mbuscalc: no command given\n" + kUsage, 2},
        {"an unknown command", {"speed"}, "", "mbuscalc: unknown command 'speed'\n" + kUsage, 2},
        {"a text starting with '-' before '--'",
         {"length", "75", "50", "-5"},
         "",
         "mbuscalc: Unknown option '5'. A text that starts with '-' goes after '--'.\n" + kUsage,
         2},
        {"two texts",
         {"length", "75", "50"},
         "",
         "mbuscalc: length takes three texts: R C N\n" + kUsage,
         2},
        {"four texts",
         {"count", "75", "50", "2", "1"},
         "",
         "mbuscalc: count takes three texts: R C L\n" + kUsage,
         2},
        {"an empty separator",
         {"length", "--decimal-separator=", "75", "50", "50"},
         "",
         kBadSeparator,
         2},
        {"a separator of two characters",
         {"length", "--decimal-separator=,,", "75", "50", "50"},
         "",
         kBadSeparator,
         2},
        {"a digit as separator",
         {"length", "--decimal-separator=5", "75", "50", "50"},
         "",
         kBadSeparator,
         2},
        {"a separator beyond ASCII",
         {"length", "--decimal-separator=\xd9\xab", "75", "50", "50"},
         "",
         kBadSeparator,
         2},
        {"batch with texts",
         {"batch", "75"},
         "",
         "mbuscalc: batch takes no texts; it reads its requests on standard input\n" + kUsage,
         2},
        {"batch with --json",
         {"batch", "--json"},
         "",
         "mbuscalc: batch always writes JSON; --json belongs to length and count\n" + kUsage,
         2},
    };
    expectRuns(runs);
}

// The planning commands: each one's usage errors, and a run of each that writes its output.
TEST(Mbuscalc, PlanCommands)
{
    const ProcessCase runs[] = {
        {"sweep of meters",
         {"sweep", "length", "--decimal-separator=,", "75", "50", "--meters", "50..50"},
         "meters;max_length_km;total_capacitance_nf;length_300_km;length_2400_km;length_9600_km;"
         "meters;baud;summary_length_km;status;message\n"
         "50;2,844;192,2;19;5;1;50;2400;2,844;ok;\n",
         "",
         0},
        {"sweep with a failing row exits 0",
         {"sweep", "count", "--decimal-separator=,", "75", "50", "--length", "0..0:1"},
         "length;max_meters;meters_300;meters_2400;meters_9600;length_km;baud;summary_meters;"
         "status;message\n"
         "0;;;;;;;;error;Division par zéro en virgule flottante.\n",
         "",
         0},
        {"sweep count without a step",
         {"sweep", "count", "75", "50", "--length", "1..2"},
         "",
         "mbuscalc: --length takes FROM..TO:STEP in decimals with the decimal separator, FROM <= "
         "TO, STEP > 0, at most 1000000 rows\n" +
             kUsage,
         2},
        {"sweep of fractional meters",
         {"sweep", "length", "75", "50", "--meters", "1.5..2"},
         "",
         "mbuscalc: --meters takes FROM..TO[:STEP] in whole numbers, FROM <= TO, STEP > 0, at "
         "most 1000000 rows\n" +
             kUsage,
         2},
        {"sweep beyond a million rows",
         {"sweep", "length", "75", "50", "--meters", "1..1000001"},
         "",
         "mbuscalc: --meters takes FROM..TO[:STEP] in whole numbers, FROM <= TO, STEP > 0, at "
         "most 1000000 rows\n" +
             kUsage,
         2},
        {"sweep with the other page's option",
         {"sweep", "length", "75", "50", "--length", "1..2:1"},
         "",
         "mbuscalc: --length does not apply to sweep\n" + kUsage,
         2},
        {"sweep of an unknown page",
         {"sweep", "width", "75", "50", "--meters", "1..2"},
         "",
         "mbuscalc: sweep takes a page (length or count) and two texts: R C\n" + kUsage,
         2},
        {"chart without output",
         {"chart", "75", "50"},
         "",
         "mbuscalc: chart needs --output FILE.svg or FILE.png\n" + kUsage,
         2},
        {"chart with too many meters",
         {"chart", "75", "50", "--meters-max", "100001", "--output", "x.svg"},
         "",
         "mbuscalc: --meters-max and --meters take a whole number from 1 to 100000\n" + kUsage,
         2},
        {"chart into a missing folder",
         {"chart", "75", "50", "--output", "/nonexistent/folder/x.svg"},
         "",
         "mbuscalc: No such file or directory\n",
         1},
        {"report into another format",
         {"report", "75", "50", "50", "2", "--output", "x.svg"},
         "",
         "mbuscalc: report needs --output FILE.pdf\n" + kUsage,
         2},
        {"--json with report",
         {"report", "--json", "75", "50", "50", "2", "--output", "x.pdf"},
         "",
         "mbuscalc: --json does not apply to report\n" + kUsage,
         2},
    };
    expectRuns(runs);
}

TEST(Mbuscalc, PlanCommandsWriteTheirFiles)
{
    char folder[] = "/tmp/mbuscalc-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string base = folder;
    for (const auto &arguments : std::vector<std::vector<std::string>>{
             {"chart", "75", "50", "--meters", "50", "--output", base + "/c.svg"},
             {"chart", "75", "50", "--output", base + "/c.png"},
             {"report", "75", "50", "50", "2", "--output", base + "/r.pdf"}}) {
        SCOPED_TRACE(arguments.back());
        // No display and no platform named: the tool picks the offscreen one itself.
        const auto result = runProcess(kProgram, arguments, {}, {"DISPLAY=", "QT_QPA_PLATFORM="});
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exitStatus, 0);
        std::FILE *file = std::fopen(arguments.back().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::fseek(file, 0, SEEK_END);
        EXPECT_GT(std::ftell(file), 1000);
        std::fclose(file);
        std::remove(arguments.back().c_str());
    }
    rmdir(folder);
}

TEST(Mbuscalc, Help)
{
    const auto result = runProcess(kProgram, {"--help"});
    EXPECT_EQ(result.out.rfind("Usage: mbuscalc length", 0), 0u);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
}

// The version comes from the project's CMake version; as the first argument --version wins over
// whatever follows, and elsewhere it is no option of a command.
TEST(Mbuscalc, Version)
{
    const ProcessCase runs[] = {
        {"alone", {"--version"}, "mbuscalc " MBUS_VERSION "\n", "", 0},
        {"before a command", {"--version", "length", "75"}, "mbuscalc " MBUS_VERSION "\n", "", 0},
    };
    expectRuns(runs);
    const auto late = runProcess(kProgram, {"length", "--version", "75", "50", "50"});
    EXPECT_EQ(late.out, "");
    EXPECT_EQ(late.exitStatus, 2);
}

TEST(Mbuscalc, BatchAnswersEveryLineInOrder)
{
    const std::string input = "{\"page\":\"length\",\"R\":\"75\",\"C\":\"0\",\"N\":\"50\"}\n"
                              "not json\n"
                              "{\"page\":\"count\",\"R\":\"\xff\",\"C\":\"50\",\"L\":\"2\"}\n"
                              "{\"page\":\"count\",\"R\":\"75\",\"C\":\"50\",\"L\":\"\"}\r\n"
                              "\n"
                              // The last line has no newline.
                              "{\"page\":\"count\",\"R\":\"75\",\"C\":\"50\",\"L\":\"1\"}";
    const std::string expected =
        R"({"max_length_km":"2,844","status":"error","message":"Division par zéro en virgule flottante."})"
        "\n"
        R"({"status":"invalid","message":"not valid JSON: illegal value at offset 1"})"
        "\n"
        R"({"status":"invalid","message":"not valid JSON: invalid UTF8 string at offset 21"})"
        "\n"
        R"({"status":"missing","message":"Manque paramètres"})"
        "\n"
        R"({"status":"invalid","message":"empty line"})"
        "\n"
        R"({"max_meters":"142","meters_300":"950","meters_2400":"250","meters_9600":"50",)"
        R"("length_km":"1","baud":"2400","summary_meters":"142","status":"ok"})"
        "\n";
    const auto result = runProcess(kProgram, {"batch", "--decimal-separator=,"}, input);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
}

// A line far longer than one read of standard input is answered whole, and the next line read.
TEST(Mbuscalc, BatchReadsOnAfterAVeryLongLine)
{
    const std::string request = R"({"page":"count","R":"75","C":"50","L":"2"})";
    const std::string answer =
        R"({"max_meters":"71","meters_300":"900","meters_2400":"200","meters_9600":"0",)"
        R"("length_km":"2","baud":"2400","summary_meters":"71","status":"ok"})";
    const std::string input = request + "\n" + std::string(1'000'000, '#') + "\n" + request + "\n";
    const auto result = runProcess(kProgram, {"batch", "--decimal-separator=,"}, input);
    EXPECT_EQ(result.out,
              answer + "\n" +
                  R"({"status":"invalid","message":"not valid JSON: illegal value at offset 1"})" +
                  "\n" + answer + "\n");
    EXPECT_EQ(result.exitStatus, 0);
}

TEST(Mbuscalc, BatchWithoutInput)
{
    const auto result = runProcess(kProgram, {"batch"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
}

std::string lengthRequest(const char *r, const char *c, const char *n)
{
    return std::string(R"({"page":"length","R":")") + r + R"(","C":")" + c + R"(","N":")" + n +
           "\"}\n";
}

std::string countRequest(const char *r, const char *c, const char *l)
{
    return std::string(R"({"page":"count","R":")") + r + R"(","C":")" + c + R"(","L":")" + l +
           "\"}\n";
}

// The answer of a length request: Edit4, Edit5, Edit13, Edit14, Edit15, then N, 2400, Edit17.
std::string lengthAnswer(const char *n, const std::vector<const char *> &t)
{
    return std::string(R"({"max_length_km":")") + t[0] + R"(","total_capacitance_nf":")" + t[1] +
           R"(","length_300_km":")" + t[2] + R"(","length_2400_km":")" + t[3] +
           R"(","length_9600_km":")" + t[4] + R"(","meters":")" + n +
           R"(","baud":"2400","summary_length_km":")" + t[5] + R"(","status":"ok"})" + "\n";
}

// The answer of a count request: Edit19, Edit7, Edit8, Edit9, Edit10, then 2400, Edit12.
std::string countAnswer(const std::vector<const char *> &t)
{
    return std::string(R"({"max_meters":")") + t[0] + R"(","meters_300":")" + t[1] +
           R"(","meters_2400":")" + t[2] + R"(","meters_9600":")" + t[3] + R"(","length_km":")" +
           t[4] + R"(","baud":"2400","summary_meters":")" + t[5] + R"(","status":"ok"})" + "\n";
}

TEST(Mbuscalc, BatchGivesTheTablesOfBothPages)
{
    struct Row {
        const char *r;
        const char *c;
        const char *third;
        std::vector<const char *> texts; // the table's columns after the inputs
    };
    const Row lengthRows[] = {
        {"75", "50", "50", {"2,844", "192,2", "19", "5", "1", "2,844"}},
        {"75", "50", "1", {"142,222", "7112,1", "19,98", "5,98", "1,98", "5,98"}},
        {"75", "50", "299", {"0,475", "322,75", "14,02", "0,02", "-3,98", "0,02"}},
        {"75", "50", "300", {"0,474", "323,7", "14", "0", "-4", "0"}},
        {"75", "50", "1000", {"0,142", "1007,1", "0", "-14", "-18", "-14"}},
        {"75", "50", "-5", {"-28,444", "-1427,2", "20,1", "6,1", "2,1", "-28,444"}},
        {"-75", "50", "50", {"-2,844", "-92,2", "19", "5", "1", "-2,844"}},
        {"0,5",
         "120",
         "250",
         {"85,333", "10489,96", "6,25", "0,416666666666667", "-1,25", "0,416666666666667"}},
    };
    const Row countRows[] = {
        {"75", "50", "2", {"71", "900", "200", "0", "2", "71"}},
        {"75", "50", "0,5", {"284", "975", "275", "75", "0,5", "275"}},
        {"75", "50", "1", {"142", "950", "250", "50", "1", "142"}},
        {"75", "50", "2,1", {"67", "895", "195", "-5", "2,09999990463257", "67"}},
        {"75", "50", "10", {"14", "500", "-200", "-400", "10", "0"}},
        {"75", "0", "2", {"71", "1000", "300", "100", "2", "71"}},
        {"160", "50", "1", {"66", "950", "250", "50", "1", "66"}},
        {"-75", "50", "2", {"-72", "900", "200", "0", "2", "0"}},
        {"75", "45", "1,2", {"118", "946", "246", "45", "1,20000004768372", "118"}},
        {"20", "150", "1,2", {"444", "820", "119", "-81", "1,20000004768372", "119"}},
    };
    std::string input;
    std::vector<std::string> expected;
    for (const Row &row : lengthRows) {
        input += lengthRequest(row.r, row.c, row.third);
        expected.push_back(lengthAnswer(row.third, row.texts));
    }
    for (const Row &row : countRows) {
        input += countRequest(row.r, row.c, row.third);
        expected.push_back(countAnswer(row.texts));
    }

    const auto result = runProcess(kProgram, {"batch", "--decimal-separator=,"}, input);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
    std::size_t start = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const std::size_t end = result.out.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(result.out.substr(start, end + 1 - start), expected[i]);
        start = end + 1;
    }
    EXPECT_EQ(start, result.out.size());
}

} // namespace
