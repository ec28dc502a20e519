// End-to-end runs of the built mbuscalc: arguments, standard input, output, error texts and
// exit statuses, with every row of both pages' tables of cases through batch.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/cli/run_process.h"
#include "tests/data/computation_cases.h"

namespace {

using testing_support::ComputationCase;
using testing_support::Failure;
using testing_support::runProcess;

// Drives the built mbuscalc through runProcess, with arguments, optional standard input and extra
// environment, and compares standard output, standard error and exit status. The ProcessCase
// tables go through expectRuns, which checks all three for each row under the row's name. The
// status is 0 on success and 1 for a failure the core reports; it is 2 for a usage error, whose
// message ends with kTryHelp. In batch, each line of standard input is a JSON request and gets one
// JSON answer line, in the same order. The last test builds both the requests and the answers from
// the shared computation cases, so batch is checked against every row.
const std::string kProgram = MBUSCALC_PATH;

// What every usage error ends with.
const std::string kTryHelp = "Try 'mbuscalc --help' for more information.\n";

// The text length prints for R 75, C 50, N 50 with a comma separator. The maximum length appears
// twice: first as the page's own result and last as the summary line. The locale row expects the
// same text, so de_DE must give the same separator as an explicit comma.
const std::string kDefaultLengthText = "Max. Kabellänge: 2,844 km\n"
                                       "Gesamtkapazität: 192,2 nF\n"
                                       "Länge bei 300 Bits/s max.: 19 km\n"
                                       "Länge bei 2400 Bits/s max.: 5 km\n"
                                       "Länge bei 9600 Bits/s max.: 1 km\n"
                                       "Anzahl der Zähler: 50\n"
                                       "Max. Baudrate: 2400 Bits/s\n"
                                       "Max. Kabellänge: 2,844 km\n";

// Shared by every rejected separator: an empty one, two characters, a digit, and a two-byte
// sequence beyond ASCII.
const std::string kBadSeparator =
    "mbuscalc: --decimal-separator takes one ASCII character other than a digit, a sign, 'E', "
    "'e', a space or a control character\n" +
    kTryHelp;

struct ProcessCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int exitStatus;
    // Empty by default, so most rows add no variables to the environment of the run.
    std::vector<std::string> environment = {};
};

// The array is taken by reference, so its length N is kept and one helper serves tables of any
// size.
template <std::size_t N> void expectRuns(const ProcessCase (&runs)[N])
{
    for (const ProcessCase &run : runs) {
        SCOPED_TRACE(run.name);
        // The third argument is the standard input, empty here; the row's extra variables go
        // fourth.
        const auto result = runProcess(kProgram, run.arguments, {}, run.environment);
        EXPECT_EQ(result.out, run.out);
        EXPECT_EQ(result.err, run.err);
        EXPECT_EQ(result.exitStatus, run.exitStatus);
    }
}

TEST(Mbuscalc, LengthAndCount)
{
    // Options may follow the texts, and a separator given as its own argument works like the =
    // form. With L at 2,1 the expected 2,09999990463257 km is the nearest single-precision value
    // to 2.1 printed to 15 significant digits, so this rounding is part of what is checked. A
    // failure keeps the results already printed, writes the core's message to stderr and exits 1.
    // A text of spaces is judged as a value, while an empty text counts as missing.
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
    // In the --json rows every outcome goes to standard output and stderr stays empty; results
    // computed before a failure still come ahead of the status. The 0xff byte is passed to the
    // core unchanged: the text form quotes it as it is, while the JSON form replaces it and
    // escapes the quote after it.
    expectRuns(runs);
}

TEST(Mbuscalc, BadUsage)
{
    // Each of these is refused before any computation: status 2, nothing on standard output, and
    // one message followed by kTryHelp. Without '--', "-5" is read as an option rather than a
    // negative number, and batch refuses --json as an unknown option.
    const ProcessCase runs[] = {
        {"no command", {}, "", "mbuscalc: no command given\n" + kTryHelp, 2},
        {"an unknown command", {"speed"}, "", "mbuscalc: unknown command 'speed'\n" + kTryHelp, 2},
        {"a text starting with '-' before '--'",
         {"length", "75", "50", "-5"},
         "",
         "mbuscalc: unknown option '-5' (a text that starts with '-' goes after '--')\n" + kTryHelp,
         2},
        {"two texts",
         {"length", "75", "50"},
         "",
         "mbuscalc: length takes three texts: R C N\n" + kTryHelp,
         2},
        {"four texts",
         {"count", "75", "50", "2", "1"},
         "",
         "mbuscalc: count takes three texts: R C L\n" + kTryHelp,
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
        {"an unknown option",
         {"count", "--jsn", "75", "50", "2"},
         "",
         "mbuscalc: unknown option '--jsn'\n" + kTryHelp,
         2},
        {"an option without its value",
         {"chart", "75", "50", "--output"},
         "",
         "mbuscalc: --output needs a value\n" + kTryHelp,
         2},
        {"a flag with a value",
         {"length", "--json=yes", "75", "50", "50"},
         "",
         "mbuscalc: --json takes no value\n" + kTryHelp,
         2},
        {"batch with texts",
         {"batch", "75"},
         "",
         "mbuscalc: batch takes no texts; it reads its requests on standard input\n" + kTryHelp,
         2},
        {"batch with --json",
         {"batch", "--json"},
         "",
         "mbuscalc: unknown option '--json'\n" + kTryHelp,
         2},
    };
    expectRuns(runs);
}

// The planning commands: each one's usage errors, and a run of each that writes its output.
TEST(Mbuscalc, PlanCommands)
{
    // sweep writes CSV: the swept value first, then the page's results, status and message. A
    // failing row leaves its result columns empty and still exits 0. --length requires a STEP,
    // while --meters takes whole numbers with an optional one, so "1..1000001" with a step of 1
    // gives 1000001 rows, one over the limit. Writing into a missing folder fails with 1 and no
    // kTryHelp, because the arguments themselves were valid.
    const ProcessCase runs[] = {
        {"sweep of meters",
         {"sweep", "length", "--decimal-separator=,", "75", "50", "--meters", "50..50"},
         "N;max_length_km;total_capacitance_nf;length_300_km;length_2400_km;length_9600_km;"
         "meters;baud;summary_length_km;status;message\n"
         "50;2,844;192,2;19;5;1;50;2400;2,844;ok;\n",
         "",
         0},
        {"sweep with a failing row exits 0",
         {"sweep", "count", "--decimal-separator=,", "75", "50", "--length", "0..0:1"},
         "L;max_meters;meters_300;meters_2400;meters_9600;length_km;baud;summary_meters;"
         "status;message\n"
         "0;;;;;;;;error;Division par zéro en virgule flottante.\n",
         "",
         0},
        {"sweep count without a step",
         {"sweep", "count", "75", "50", "--length", "1..2"},
         "",
         "mbuscalc: --length takes FROM..TO:STEP in decimals with the decimal separator, FROM <= "
         "TO, STEP > 0, at most 1000000 rows\n" +
             kTryHelp,
         2},
        {"sweep of fractional meters",
         {"sweep", "length", "75", "50", "--meters", "1.5..2"},
         "",
         "mbuscalc: --meters takes FROM..TO[:STEP] in whole numbers, FROM <= TO, STEP > 0, at "
         "most 1000000 rows\n" +
             kTryHelp,
         2},
        {"sweep beyond a million rows",
         {"sweep", "length", "75", "50", "--meters", "1..1000001"},
         "",
         "mbuscalc: --meters takes FROM..TO[:STEP] in whole numbers, FROM <= TO, STEP > 0, at "
         "most 1000000 rows\n" +
             kTryHelp,
         2},
        {"sweep with the other page's option",
         {"sweep", "length", "75", "50", "--length", "1..2:1"},
         "",
         "mbuscalc: sweep length takes --meters, not --length\n" + kTryHelp,
         2},
        {"sweep of an unknown page",
         {"sweep", "width", "75", "50", "--meters", "1..2"},
         "",
         "mbuscalc: sweep takes a page (length or count) and two texts: R C\n" + kTryHelp,
         2},
        {"chart without output",
         {"chart", "75", "50"},
         "",
         "mbuscalc: chart needs --output FILE.svg or FILE.png\n" + kTryHelp,
         2},
        {"chart with too many meters",
         {"chart", "75", "50", "--meters-max", "100001", "--output", "x.svg"},
         "",
         "mbuscalc: --meters-max and --meters take a whole number from 1 to 100000\n" + kTryHelp,
         2},
        {"chart into a missing folder",
         {"chart", "75", "50", "--output", "/nonexistent/folder/x.svg"},
         "",
         "mbuscalc: cannot write /nonexistent/folder/x.svg: No such file or directory\n",
         1},
        {"report into another format",
         {"report", "75", "50", "50", "2", "--output", "x.svg"},
         "",
         "mbuscalc: report needs --output FILE.pdf\n" + kTryHelp,
         2},
        {"--json with report",
         {"report", "--json", "75", "50", "50", "2", "--output", "x.pdf"},
         "",
         "mbuscalc: unknown option '--json'\n" + kTryHelp,
         2},
    };
    expectRuns(runs);
}

TEST(Mbuscalc, PlanCommandsWriteTheirFiles)
{
    // This is a plain TEST without the fixture, so it makes its own folder. Each file is removed
    // after it is checked, so the rmdir at the end finds the folder empty.
    char folder[] = "/tmp/mbuscalc-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string base = folder;
    struct Run {
        std::vector<std::string> arguments;
        // When drawn is empty the search below always succeeds, because find of an empty string
        // returns 0.
        std::string drawn = {}; // a text the file holds
    };
    const Run runs[] = {
        {{"chart", "75", "50", "--meters", "50", "--output", base + "/c.svg"}},
        {{"chart", "75", "50", "--output", base + "/c.png"}},
        {{"chart", "--decimal-separator=,", "75", "50", "--meters", "50", "--length", "2",
          "--output", base + "/l.svg"},
         "2 km: bis 2400 Bits/s möglich"},
        // A planned length the conversions reject is no usage error: like any failure it is
        // written on the chart, and the chart is made.
        {{"chart", "--decimal-separator=,", "75", "50", "--length", "2.0", "--output",
          base + "/r.svg"},
         "'2.0' n'est pas une valeur en virgule flottante correcte."},
        {{"report", "75", "50", "50", "2", "--output", base + "/r.pdf"}},
    };
    for (const Run &run : runs) {
        // Every run puts the output path last, so it also serves as the trace label and the file
        // to open.
        const std::string &path = run.arguments.back();
        SCOPED_TRACE(path);
        // No display and no platform named: the tool picks the offscreen one itself.
        const auto result =
            runProcess(kProgram, run.arguments, {}, {"DISPLAY=", "QT_QPA_PLATFORM="});
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exitStatus, 0);
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file.is_open());
        const std::string content((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
        // More than 1000 bytes serves as a rough sign that something was drawn into the file.
        EXPECT_GT(content.size(), 1000u);
        EXPECT_NE(content.find(run.drawn), std::string::npos) << run.drawn;
        std::remove(path.c_str());
    }
    rmdir(folder);
}

TEST(Mbuscalc, Help)
{
    const auto all = runProcess(kProgram, {"--help"});
    EXPECT_EQ(all.out.rfind("Usage: mbuscalc length", 0), 0u);
    // A form of a command that takes two lines goes on aligned under its first.
    EXPECT_NE(all.out.find("\n                       --output FILE.svg|FILE.png\n"),
              std::string::npos);
    // "\n       mbuscalc " is indented by the width of "Usage: ", so every command's form must
    // line up under the first.
    for (const char *command :
         {"count", "batch", "sweep", "chart", "report", "plan", "cables", "masters"})
        EXPECT_NE(all.out.find(std::string("\n       mbuscalc ") + command), std::string::npos);
    EXPECT_EQ(all.err, "");
    EXPECT_EQ(all.exitStatus, 0);

    // A command's own help: its usage and options, no other command's.
    const auto sweep = runProcess(kProgram, {"sweep", "--help"});
    EXPECT_EQ(sweep.out.rfind("Usage: mbuscalc sweep length ", 0), 0u);
    EXPECT_NE(sweep.out.find("\n       mbuscalc sweep count "), std::string::npos);
    EXPECT_NE(sweep.out.find("\nOptions:\n"
                             "  --decimal-separator=C  the decimal separator (default: the "
                             "locale's, or '.')\n"
                             "  --meters=RANGE         sweep length: the numbers of meters, "
                             "whole numbers\n"),
              std::string::npos);
    // The text of sweep's own help must not mention another command's usage.
    EXPECT_EQ(sweep.out.find("mbuscalc chart"), std::string::npos);
    EXPECT_EQ(sweep.err, "");
    EXPECT_EQ(sweep.exitStatus, 0);
    // -h is accepted in place of --help.
    EXPECT_EQ(runProcess(kProgram, {"report", "-h"}).out.rfind("Usage: mbuscalc report ", 0), 0u);
    // An option's help of more than one line goes on in its column.
    EXPECT_NE(runProcess(kProgram, {"chart", "--help"})
                  .out.find("  --meters=N             mark N meters: the highest rate at which "
                            "any cable of N meters\n"
                            "                         is possible,"),
              std::string::npos);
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
    // After a command, --version is an unknown option: status 2 and nothing on standard output.
    const auto late = runProcess(kProgram, {"length", "--version", "75", "50", "50"});
    EXPECT_EQ(late.out, "");
    EXPECT_EQ(late.exitStatus, 2);
}

TEST(Mbuscalc, BatchAnswersEveryLineInOrder)
{
    // The lines are, in order: a request that fails in the core, text that is not JSON, and a
    // request whose R holds the byte 0xff at offset 21 of its line. Then come a request with an
    // empty L ended by "\r\n", whose '\r' must not turn "missing" into "invalid", and an empty
    // line. The last request is still answered even though no newline ends it.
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
    // The third argument here is the text given on standard input.
    const auto result = runProcess(kProgram, {"batch", "--decimal-separator=,"}, input);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
    // Exit status 0 even though most lines were answered with an error or as invalid.
    EXPECT_EQ(result.exitStatus, 0);
}

// A line far longer than one read of standard input is answered whole, and the next line read.
TEST(Mbuscalc, BatchReadsOnAfterAVeryLongLine)
{
    const std::string request = R"({"page":"count","R":"75","C":"50","L":"2"})";
    const std::string answer =
        R"({"max_meters":"71","meters_300":"900","meters_2400":"200","meters_9600":"0",)"
        R"("length_km":"2","baud":"2400","summary_meters":"71","status":"ok"})";
    // The middle line is 1000000 '#' bytes. It must be answered as invalid at offset 1, like "not
    // json", and the request after it answered normally, so no part of the long line may leak into
    // the next one.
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
    // Standard input ends at once: no answers, no error, status 0.
    const auto result = runProcess(kProgram, {"batch"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
}

// A JSON string literal of a table's text.
std::string jsonString(std::string_view text)
{
    // Only '"' and '\\' are escaped; every other byte is copied as it is. For example, a"b becomes
    // "a\"b".
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Every case of the shared table through one batch: each answer holds the fields written under
// their keys, in order, then the status and the message the error box shows.
TEST(Mbuscalc, BatchAnswersEveryComputationCase)
{
    std::string input;
    std::vector<std::string> expected;
    // The request's keys come from page.inputs, in order. The answer has one key from page.results
    // for each text the case holds, so a case that fails partway lists only the results it has
    // before its status.
    for (const ComputationCase &c : testing_support::computationCases()) {
        const bus::PageDescription &page = testing_support::pageOf(c);
        input += "{\"page\":" + jsonString(page.name);
        for (std::size_t i = 0; i < c.inputs.size(); ++i)
            input += "," + jsonString(page.inputs[i].key) + ":" + jsonString(c.inputs[i]);
        input += "}\n";
        std::string answer = "{";
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            answer += jsonString(page.results[i].key) + ":" + jsonString(c.texts[i]) + ",";
        // A missing text keeps its message as it is; every other failure's message gets a trailing
        // period, as the core's error answers above end with one.
        switch (c.failure) {
        case Failure::None:
            answer += R"("status":"ok"})";
            break;
        case Failure::Missing:
            answer += R"("status":"missing","message":)" + jsonString(c.message) + "}";
            break;
        default:
            answer += R"("status":"error","message":)" + jsonString(c.message + ".") + "}";
            break;
        }
        expected.push_back(answer + "\n");
    }

    // All cases are sent to one process, so each answer must follow its request even after earlier
    // lines failed.
    const auto result = runProcess(kProgram, {"batch", "--decimal-separator=,"}, input);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
    // The output is read one line at a time, in step with expected. The ASSERT stops the loop if
    // there are fewer lines than cases, and the final check rejects any output after the last
    // expected line.
    std::size_t start = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ComputationCase &c = testing_support::computationCases()[i];
        SCOPED_TRACE(std::string(bus::describe(c.page).name) + ": " + c.name);
        const std::size_t end = result.out.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(result.out.substr(start, end + 1 - start), expected[i]);
        start = end + 1;
    }
    EXPECT_EQ(start, result.out.size());
}

} // namespace
