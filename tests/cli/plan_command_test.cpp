// mbuscalc plan as a process: its three answers for a small plant, a bad row among good ones,
// malformed files, the exit statuses, standard input, and the documentation form as a reader
// of PDF sees it.

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "files/csv_reader.h"
#include "files/sheet.h"
#include "tests/cli/mbuscalc_fixture.h"
#include "tests/cli/run_process.h"
#include "tests/support/zip_maker.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessOptions;
using testing_support::runProcess;

// The built program's path comes from the build as a macro, and every test below runs it as a
// separate process and checks only its standard output, standard error and exit status.
const std::string kProgram = MBUSCALC_PATH;
// Each usage error, which ends with exit status 2, closes its message with this line; errors of
// reading or planning, with status 1, do not.
const std::string kTryHelp = "Try 'mbuscalc --help' for more information.\n";

// Two segments that work (at 2400 and 9600 Bit/s), one too long for any rate, a row that lacks
// a cell, and a passed-through column.
const std::string kPlant = "segment;cable;R;C;N;L;floor\n"
                           "S1;J-Y(St)Y 2x2x0,8;75;50;50;2;EG\n"
                           "S2;J-Y(St)Y 2x2x0,8;75;50;10;0,5;1\n"
                           "S3;LiYCY;75;50;50;3;2\n"
                           "S4;;75;50\n";

// The fixture gives each test `write` and `m_folder`: files written with `write` are passed to the
// program by the path it returns, and `m_folder` is where the tests expect the program to create
// its answers.
class PlanCommand : public testing_support::MbuscalcTest {};

// Splits the output into lines at each '\n' and keeps only text that a '\n' ends. For example,
// "x\n\ny\n" gives "x", "" and "y", while "x\ny" gives only "x". So a count of lines also checks
// that the last line is terminated.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> all;
    std::size_t start = 0;
    // Each pass takes the text between `start` and the next '\n', then moves `start` past that
    // '\n'. The loop stops when no '\n' is left, so trailing text without one is dropped.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        all.push_back(text.substr(start, end - start));
    return all;
}

TEST_F(PlanCommand, TextTable)
{
    const auto run =
        runProcess(kProgram, {"plan", "--decimal-separator=,", write("p.csv", kPlant)});
    EXPECT_EQ(run.err, "");
    // Status 1 here, unlike status 2, means the plan ran but its answer is negative. Standard
    // error stays empty because the failures go into the table itself.
    EXPECT_EQ(run.exitStatus, 1); // S3 works at no rate, S4 cannot be read
    const auto table = lines(run.out);
    ASSERT_EQ(table.size(), 8u);
    // rfind with start position 0 can match only at offset 0, so it tests whether the header
    // begins with these words.
    EXPECT_EQ(table[0].rfind("Segment  Kabel", 0), 0u);
    // S1 (N 50, L 2) may be 2,844 km long, as its CSV row below shows. At 300 and 2400 Bits/s the
    // supply limits it, and 2,844 − 2 leaves 0,844 km to spare. At 9600 Bits/s capacitance allows
    // only 1 km, so 1 − 2 gives −1 km.
    EXPECT_NE(table[1].find("ja, Versorgung, 0,844 km"), std::string::npos);
    EXPECT_NE(table[1].find("nein, Kapazität, -1 km"), std::string::npos);
    // S2 (L 0,5) fails at 9600 while S1 works at 2400, so the last column names the highest rate
    // at which that segment works.
    EXPECT_TRUE(table[1].ends_with("  2400 Bits/s")) << table[1];
    EXPECT_TRUE(table[2].ends_with("  9600 Bits/s")) << table[2];
    // S3 has S1's figures but L 3. At 9600, 1 − 3 gives −2 km, and at 300, 2,844 − 3 is below zero
    // too, so S3 works at no rate.
    EXPECT_NE(table[3].find("nein, Kapazität, -2 km"), std::string::npos);
    EXPECT_NE(table[4].find("line 5 has 4 cells where the header has 7"), std::string::npos);
    // No rate serves S1, S2 and S3 all at once, because S3 fails even at the lowest rate.
    EXPECT_EQ(table[6], "Anlage: keine Baudrate, bei der jedes Segment arbeitet");
    EXPECT_EQ(table[7], "Bei 300 Bits/s scheitern: „S3“, „S4“");
}

// The CSV answer has one record per input row and no verdict row. The JSON answer has one object
// per row and then one object for the plant, so both give 5 lines for kPlant's 4 segments.
TEST_F(PlanCommand, CsvAndJson)
{
    const std::string plant = write("p.csv", kPlant);
    const auto csv =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format", "csv", plant});
    const auto rows = lines(csv.out);
    ASSERT_EQ(rows.size(), 5u);
    // Every input column comes first in its own order, then the computed columns. A column the
    // planner does not use, here floor, is passed through as the last one.
    EXPECT_EQ(rows[0].rfind("segment;cable;R;C;N;L;max_length_km;", 0), 0u);
    EXPECT_NE(rows[0].find(";length_baud;"), std::string::npos);
    EXPECT_NE(rows[0].find(";count_baud;"), std::string::npos);
    EXPECT_TRUE(rows[0].ends_with(";highest_rate;status;message;floor")) << rows[0];
    // For S1: max_length_km is 2,844; the lengths for 300, 2400 and 9600 are 19, 5 and 1 km;
    // max_meters is 71; the meter counts per rate are 900, 200 and 0. So margin_meters at 300 is
    // 71 − 50 = 21, and at 9600 it is 0 − 50 = −50, where capacitance is the limit.
    EXPECT_EQ(rows[1], "S1;J-Y(St)Y 2x2x0,8;75;50;50;2;2,844;192,2;19;5;1;50;2400;2,844;"
                       "71;900;200;0;2;2400;71;yes;Versorgung;0,844;21;yes;Versorgung;0,844;21;"
                       "no;Kapazität;-1;-50;2400;ok;;EG");
    // The cells it has, empty ones up to the status, the reason, an empty passed-through cell.
    EXPECT_EQ(rows[4], "S4;;75;50" + std::string(30, ';') +
                           ";error;line 5 has 4 cells where the header has 7;");
    // S3 and S4 fail here just as in the text table, so the CSV form gives the same status 1.
    EXPECT_EQ(csv.exitStatus, 1);

    const auto json =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=json", plant});
    const auto objects = lines(json.out);
    ASSERT_EQ(objects.size(), 5u);
    // JSON carries every cell as a string, numbers included, in the header's order.
    EXPECT_EQ(objects[0].rfind(R"({"segment":"S1","cable":"J-Y(St)Y 2x2x0,8","R":"75",)", 0), 0u);
    EXPECT_NE(objects[1].find(R"("highest_rate":"9600","status":"ok","message":"","floor":"1"})"),
              std::string::npos);
    // highest_rate is empty because no rate serves the whole plant. failing names the segments
    // that stop the plant, the same ones the text table names at 300 Bits/s.
    EXPECT_EQ(objects[4], R"({"plant":{"highest_rate":"","failing":["S3","S4"]}})");
}

// A quote that opens and never closes takes the rest of the file into its cell: that row is
// an error naming the line where the quote opened, and the rows before it stand.
TEST_F(PlanCommand, UnclosedQuoteIsTheRowsError)
{
    const std::string plant = write("q.csv", "segment;R;C;N;L\n"
                                             "S1;75;50;50;2\n"
                                             "S2;75;50;\"50;2\n"
                                             "S3;75;50;10;0,5\n");
    const auto json =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format", "json", plant});
    const auto objects = lines(json.out);
    // The three objects are S1, S2 as an error, and the plant object. S3 does not appear.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_NE(objects[0].find(R"("status":"ok")"), std::string::npos) << objects[0];
    EXPECT_TRUE(objects[1].starts_with(R"({"segment":"S2",)")) << objects[1];
    EXPECT_NE(objects[1].find(R"("status":"error","message":"line 3 opens a quote that is )"
                              R"(never closed"})"),
              std::string::npos)
        << objects[1];
    EXPECT_EQ(json.exitStatus, 1);
}

// Here ',' separates the cells and '.' is the decimal point. "-" makes the program read the plant
// from standard input. A is shaped like S1 and stops at 2400, B like S2 and reaches 9600.
TEST_F(PlanCommand, EveryRateReachedAndStandardInput)
{
    ProcessOptions options;
    options.input = "segment,R,C,N,L\nA,75,50,50,2\nB,75,50,10,0.5\n";
    const auto run =
        runProcess(kProgram, {"plan", "--decimal-separator=.", "--format", "json", "-"}, options);
    // Status 0 goes with a plant that has a rate for every segment, here 2400, even though A fails
    // at 9600.
    EXPECT_EQ(run.exitStatus, 0);
    // Only the last line, the plant object, is checked. A is named because it alone fails at the
    // rate above 2400.
    EXPECT_EQ(lines(run.out).back(), R"({"plant":{"highest_rate":"2400","failing":["A"]}})");
}

// A file the reader cannot make sense of is a usage error: status 2, the file's path and the line
// in the message, the help hint after it, and nothing on standard output.
TEST_F(PlanCommand, MalformedFilesAreBadUsage)
{
    const struct {
        const char *name;
        std::string text;
        std::string error;
    } cases[] = {
        {"empty", "", "line 1: no header"},
        {"blank lines only", "\n\n", "line 3: no header"},
        {"a duplicate column", "segment;R;C;N;L;R\n", "line 1: the column 'R' stands twice"},
        {"a column missing", "\nsegment;R;C;N\nS1;75;50;50\n",
         "line 2: no column 'L': the header reads \"segment;R;C;N\" (its cells separated by "
         "';', ',' or a tab)"},
    };
    // Each case overwrites bad.csv, and SCOPED_TRACE names the case in any failure report.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write("bad.csv", c.text);
        const auto run = runProcess(kProgram, {"plan", "--decimal-separator=,", file});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "mbuscalc: " + file + " " + c.error + "\n" + kTryHelp);
        EXPECT_EQ(run.out, "");
    }
    // A path that does not exist yields the system's error text after the path, and still exit
    // status 2.
    const auto missing = runProcess(kProgram, {"plan", (m_folder / "none.csv").string()});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.err, "mbuscalc: cannot read " + (m_folder / "none.csv").string() +
                               ": No such file or directory\n" + kTryHelp);
    // The relative p.csv is not written for this call, yet the message names only the format. So
    // the option is judged before the file is opened.
    const auto format = runProcess(kProgram, {"plan", "--format", "xml", "p.csv"});
    EXPECT_EQ(format.err, "mbuscalc: --format takes text, csv, json or xlsx\n" + kTryHelp);
    // Only the status is checked: an output name with the .svg suffix is refused as a usage error.
    const auto output = runProcess(kProgram, {"plan", "--output", "p.svg", "p.csv"});
    EXPECT_EQ(output.exitStatus, 2);
}

// The plant saved by LibreOffice as .ods, .xlsx and CSV, and as German Excel's CSV and Unicode
// text (tests/data/plants/make_fixtures.sh): every answer is the UTF-8 CSV's, byte for byte;
// the table says on standard error where the file was no UTF-8.
TEST_F(PlanCommand, SpreadsheetsAndEncodingsAnswerAlike)
{
    // MBUS_PLANTS is the directory of plant fixtures, the same plant saved in several file kinds
    // and encodings.
    const std::string plants = MBUS_PLANTS;
    const struct {
        const char *file;
        const char *readAs;
    } files[] = {{"plant.ods", nullptr},
                 {"plant.xlsx", nullptr},
                 {"plant-excel-1252.csv", "Windows-1252"},
                 {"plant-excel-unicode.txt", "UTF-16LE"}};
    // For each streamed form, the UTF-8 CSV's answer is the reference that every other file of the
    // plant must match.
    for (const char *format : {"text", "csv", "json"}) {
        const auto expected = runProcess(kProgram, {"plan", "--decimal-separator=,", "--format",
                                                    format, plants + "/plant-utf8.csv"});
        EXPECT_EQ(expected.exitStatus, 1); // Haus C works at no rate, Lager has a text in C
        EXPECT_EQ(expected.err, "");
        // Spreadsheets need no guess at their text encoding, so their readAs is null and their
        // standard error must stay empty.
        for (const auto &f : files) {
            SCOPED_TRACE(std::string(f.file) + " as " + format);
            const std::string path = plants + "/" + f.file;
            const auto run =
                runProcess(kProgram, {"plan", "--decimal-separator=,", "--format", format, path});
            EXPECT_EQ(run.out, expected.out);
            EXPECT_EQ(run.exitStatus, 1);
            // The guess is told whatever the answer's form.
            EXPECT_EQ(run.err, f.readAs != nullptr
                                   ? "mbuscalc: " + path + " read as " + f.readAs + "\n"
                                   : "");
        }
    }
    // A stray byte in a UTF-8 file is its row's fault: the other rows keep their umlauts.
    const std::string stray = write("stray.csv", "segment;R;C;N;L\nZ\xC3\xA4hler 1;75;50;50;2\n"
                                                 "Z\xE4hler 2;75;50;50;2\n");
    const auto strayRun = runProcess(kProgram, {"plan", "--format", "csv", stray});
    EXPECT_EQ(strayRun.err, "");
    const auto strayLines = lines(strayRun.out);
    ASSERT_EQ(strayLines.size(), 3u);
    // Without --decimal-separator the answer separates its cells by ','. That is why the first
    // row's name is followed by ',' here.
    EXPECT_TRUE(strayLines[1].starts_with("Z\xC3\xA4hler 1,")) << strayLines[1];
    EXPECT_NE(strayLines[2].find("line 3 holds bytes that are no valid UTF-8"), std::string::npos)
        << strayLines[2];
    // Standard input is read as a file is, a spreadsheet too.
    ProcessOptions options;
    // The workbook's bytes are read whole and piped in. The program must recognise a spreadsheet
    // on standard input by its content, since "-" has no suffix.
    std::ifstream in(plants + "/plant.xlsx", std::ios::binary);
    options.input.assign(std::istreambuf_iterator<char>(in), {});
    const auto piped =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format", "csv", "-"}, options);
    EXPECT_EQ(piped.out, runProcess(kProgram, {"plan", "--decimal-separator=,", "--format", "csv",
                                               plants + "/plant-utf8.csv"})
                             .out);
    // --sheet picks a sheet other than the one read by default. Only the plant object of that
    // sheet's answer is checked.
    const auto reserve = runProcess(
        kProgram, {"plan", "--format", "json", "--sheet", "Reserve", plants + "/plant.ods"});
    EXPECT_EQ(lines(reserve.out).back(),
              R"({"plant":{"highest_rate":"","failing":["Reserve 2"]}})");
}

// A header followed by a blank line holds no segment. The plan then ends with status 1, a message
// that has no help hint, and no output in any form.
TEST_F(PlanCommand, APlantOfNoSegment)
{
    const std::string plant = write("empty.csv", "segment;R;C;N;L\n\n");
    for (const char *format : {"text", "csv", "json"}) {
        SCOPED_TRACE(format);
        const auto run =
            runProcess(kProgram, {"plan", "--decimal-separator=,", "--format", format, plant});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "mbuscalc: " + plant + ": the plant file holds no segment\n");
    }
    const std::string answer = (m_folder / "answer.csv").string();
    const auto toFile = runProcess(kProgram, {"plan", "--output", answer, plant});
    EXPECT_EQ(toFile.exitStatus, 1);
    // With no segment, no answer file is created at all, not even an empty one.
    EXPECT_FALSE(fs::exists(answer));
}

// ',' between the cells and as the decimal separator: the numbers with '.' fail one by one,
// and the answer says once what the file wants.
TEST_F(PlanCommand, CommaForCellsAndDecimals)
{
    // With ',' as both the cell separator and the decimal separator, "0.5" cannot be read as a
    // number. So A and B fail one by one, and C, whose L is 1, is judged.
    const std::string plant =
        write("comma.csv", "segment,R,C,N,L\nA,75,50,50,0.5\nB,75,50,10,0.5\nC,75,50,10,1\n");
    const auto run =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format", "csv", plant});
    // The hint is given once for the file, not once for each row that fails.
    EXPECT_EQ(run.err, "mbuscalc: " + plant +
                           " separates its cells by ',', and so does the decimal separator: a "
                           "number such as 0.5 wants --decimal-separator=.\n");
    const auto rows = lines(run.out);
    ASSERT_EQ(rows.size(), 4u);
    // The answer adds an empty cable cell after C. The decimal ',' turns the answer's separator to
    // ';'. C, with N 10, may be 14,222 km long.
    EXPECT_TRUE(rows[3].starts_with("C;;75;50;10;1;14,222;")) << rows[3];
    EXPECT_EQ(run.exitStatus, 1);

    // The opposite: a German file's 0,5 under the '.' decimal separator, told once.
    const std::string german =
        write("german.csv", "segment;R;C;N;L\nA;75;50;50;0,5\nB;75;50;10;0,5\nC;75;50;10;1\n");
    const auto point =
        runProcess(kProgram, {"plan", "--decimal-separator=.", "--format", "csv", german});
    EXPECT_EQ(point.err, "mbuscalc: " + german +
                             " writes its numbers with a decimal comma, and the decimal separator "
                             "is '.': a number such as 0,5 wants --decimal-separator=,\n");
    EXPECT_EQ(point.exitStatus, 1);
}

// The quoted cell holds "Haus", CR LF, "A". In the text table the line break becomes one space, so
// the row stays on one line.
TEST_F(PlanCommand, ALineBreakInACellStaysOnItsLine)
{
    const auto run =
        runProcess(kProgram, {"plan", "--decimal-separator=,",
                              write("br.csv", "segment;R;C;N;L\n\"Haus\r\nA\";75;50;10;0,5\n")});
    const auto table = lines(run.out);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_TRUE(table[1].starts_with("Haus A   ")) << table[1];
}

// The answer as a workbook: every cell of the CSV answer, a result as a number where its text
// reads back exactly, and the plant's verdict in a last row.
TEST_F(PlanCommand, XlsxAnswer)
{
    // The workbook is written only with --output. Standard output stays empty, and the status is
    // the same 1 as for the other forms.
    const std::string plant = std::string(MBUS_PLANTS) + "/plant-utf8.csv";
    const std::string book = (m_folder / "Antwort.xlsx").string();
    const auto run =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--output", book, plant});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    // The CSV answer of the same plant is the reference for every cell of the workbook.
    const auto csv =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format", "csv", plant});

    // The program's own sheet and zip readers read the workbook back. The descriptor is closed
    // here only after the reader's scope has ended.
    const int fd = ::open(book.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<files::SheetRow> rows;
    {
        files::SheetReader reader(std::make_unique<files::ZipArchive>(fd), {{}, ','});
        // The answer's first sheet is named Anlage.
        EXPECT_EQ(reader.sheet(), "Anlage");
        files::SheetRow row;
        while (reader.next(row))
            rows.push_back(row);
        EXPECT_EQ(reader.problem(), "");
    }
    ::close(fd);
    // The CSV answer's records, read as the plant reader reads them.
    std::vector<std::vector<std::string>> records;
    {
        const std::string answer = write("answer.csv", csv.out);
        // The CSV answer is read back with ';', the separator that goes with the ',' decimal, and
        // the reader keeps quoted cells whole.
        files::CsvReader reader(::open(answer.c_str(), O_RDONLY), ';');
        std::vector<std::string> cells;
        while (reader.next(cells))
            records.push_back(cells);
    }
    // The workbook has the CSV's header and records plus one verdict row at the end.
    ASSERT_EQ(rows.size(), records.size() + 1);
    const std::vector<std::string> &names = records[0];
    // A workbook row may end early. A missing cell then counts as an empty SheetCell, whose text
    // must match an empty CSV cell.
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(r + 1) + ", " + names[i]);
            const files::SheetCell cell =
                i < rows[r].cells.size() ? rows[r].cells[i] : files::SheetCell();
            EXPECT_EQ(cell.text, records[r][i]);
            // A non-empty result in R, L, max_meters or any margin_km column must be stored as a
            // number. The text "abc" is exempt because it cannot be read as one.
            const bool result = r > 0 && !records[r][i].empty() &&
                                (names[i] == "R" || names[i] == "L" || names[i] == "max_meters" ||
                                 names[i].starts_with("margin_km"));
            if (result && records[r][i] != "abc") {
                EXPECT_EQ(cell.kind, files::CellKind::Number);
            }
            // Names, statuses and yes/no verdicts stay text even where they could look numeric.
            if (names[i] == "segment" || names[i] == "status" || names[i] == "works_300") {
                EXPECT_NE(cell.kind, files::CellKind::Number);
            }
        }
    }
    // The verdict row starts with "Anlage" and puts the plant's message under the answer's message
    // column.
    const files::SheetRow &last = rows.back();
    EXPECT_EQ(last.cells[0].text, "Anlage");
    // Gives a column's index in the CSV header, or names.size() when no column has that name.
    const auto at = [&](const char *name) {
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) -
                                        names.begin());
    };
    EXPECT_EQ(last.cells[at("message")].text, "Bei 300 Bits/s scheitern: „Haus C“, „Lager“");

    // The "none" directory does not exist, so writing fails: status 1, the system's reason, and no
    // help hint, since the usage was valid.
    const std::string nowhere = (m_folder / "none" / "a.xlsx").string();
    const auto unwritable = runProcess(kProgram, {"plan", "--output", nowhere, plant});
    EXPECT_EQ(unwritable.exitStatus, 1);
    EXPECT_EQ(unwritable.err,
              "mbuscalc: cannot write " + nowhere + ": No such file or directory\n");

    // xlsx cannot go to standard output, so it needs an --output file.
    const auto noFile = runProcess(kProgram, {"plan", "--format", "xlsx", plant});
    EXPECT_EQ(noFile.err, "mbuscalc: --format xlsx goes into --output FILE.xlsx\n" + kTryHelp);
}

// A cell holds 32,767 characters as Excel counts them, in UTF-16 code units: a character
// beyond U+FFFF counts twice. Each cut is told.
TEST_F(PlanCommand, XlsxAnswerCutsTextAsExcelCounts)
{
    // ä is 2 bytes of UTF-8 but a single UTF-16 unit. The clef is 4 bytes, and because it lies
    // beyond U+FFFF it takes 2 units.
    const std::string umlaut = "\xC3\xA4";       // one unit
    const std::string clef = "\xF0\x9D\x84\x9E"; // U+1D11E, two units
    const auto times = [](const std::string &text, std::size_t n) {
        std::string all;
        for (std::size_t i = 0; i < n; ++i)
            all += text;
        return all;
    };
    // 32767 umlauts are 32767 units, which fit, and 32768 are cut by one. 16383 clefs are 32766
    // units, so one more "a" reaches exactly 32767. 16384 clefs are 32768 units, and the cut drops
    // the whole last clef, leaving 32766.
    const struct {
        std::string note;
        std::string kept;
    } cases[] = {
        {times(umlaut, 32767), times(umlaut, 32767)},
        {times(umlaut, 32768), times(umlaut, 32767)},
        {times(clef, 16383) + "a", times(clef, 16383) + "a"},
        {times(clef, 16384), times(clef, 16383)}, // not half a character
    };
    // One row per case. Under the header on sheet row 1, the cases fill rows 2 to 5, so the cut
    // ones, the second and the fourth, are rows 3 and 5.
    std::string plant = "segment;R;C;N;L;note\n";
    for (const auto &c : cases)
        plant += "S;75;50;50;2;" + c.note + "\n";
    const std::string book = (m_folder / "cut.xlsx").string();
    const auto run = runProcess(kProgram, {"plan", "--output", book, write("cut.csv", plant)});
    EXPECT_EQ(run.exitStatus, 0);
    // This CSV run has no decimal option, so its cells are separated by ','. The number of ',' in
    // the header is then the 0-based index of the last column, and columnName turns it into the
    // sheet's column letters.
    const auto csv = runProcess(kProgram, {"plan", "--format", "csv", write("c.csv", plant)});
    // The passed-through note is the answer's last column.
    const auto header = lines(csv.out).at(0);
    const auto column = static_cast<std::size_t>(std::count(header.begin(), header.end(), ','));
    const std::string name = files::columnName(column);
    EXPECT_EQ(run.err, "mbuscalc: " + book + ": cell " + name +
                           "3 cut to 32767 characters, the most a cell holds\nmbuscalc: " + book +
                           ": cell " + name + "5 cut to 32767 characters, the most a cell holds\n");
    const int fd = ::open(book.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    {
        files::SheetReader reader(std::make_unique<files::ZipArchive>(fd), {{}, '.'});
        files::SheetRow row;
        // The first row read is the header, and it is skipped.
        ASSERT_TRUE(reader.next(row));
        for (const auto &c : cases) {
            ASSERT_TRUE(reader.next(row));
            ASSERT_GT(row.cells.size(), column);
            // The comparison is written as a bool so that a failure prints the row number and not
            // two texts of some 65,000 bytes.
            EXPECT_TRUE(row.cells[column].text == c.kept) << row.number;
        }
    }
    ::close(fd);
}

// An answer planned again gives the same answer: its own columns are recognised, and the
// .xlsx answer's verdict row is no segment.
TEST_F(PlanCommand, AnAnswerPlannedAgain)
{
    // Planning an answer again must give that same answer: the computed columns it already holds
    // are not taken as passed-through input.
    const std::string plant = std::string(MBUS_PLANTS) + "/plant-utf8.csv";
    const auto first =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format", "csv", plant});
    const std::string book = (m_folder / "Antwort.xlsx").string();
    runProcess(kProgram, {"plan", "--decimal-separator=,", "--output", book, plant});
    // Both the CSV answer and the workbook, with its verdict row, are planned again and must give
    // the first answer, its status and an empty standard error.
    for (const std::string &again : {write("Antwort.csv", first.out), book}) {
        SCOPED_TRACE(again);
        const auto run =
            runProcess(kProgram, {"plan", "--decimal-separator=,", "--format", "csv", again});
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.exitStatus, first.exitStatus);
        EXPECT_EQ(run.out, first.out);
    }
}

// Each option must suit the kind of file it is given, and each mismatch is a usage error with
// status 2.
TEST_F(PlanCommand, OptionsForTheFilesKind)
{
    const std::string csv = write("p.csv", kPlant);
    const std::string ods = std::string(MBUS_PLANTS) + "/plant.ods";
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--sheet", "Anlage", csv},
         "--sheet names a sheet of an .xlsx or .ods file; " + csv + " is CSV"},
        {{"--encoding", "latin9", csv},
         "--encoding takes utf-8, utf-16le, utf-16be or windows-1252"},
        {{"--encoding", "utf-8", ods}, "--encoding is for CSV; " + ods + " is a spreadsheet"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> arguments{"plan"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto run = runProcess(kProgram, arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "mbuscalc: " + c.error + "\n" + kTryHelp);
    }
}

// A file past a limit ends the reading with a message that names the file and the limit.
TEST_F(PlanCommand, HostileFilesNameTheirLimit)
{
    const std::string line =
        write("line.csv", "segment;R;C;N;L\n" + std::string(100 << 20, 'x') + "\n");
    const auto longLine = runProcess(kProgram, {"plan", "--format", "csv", line});
    EXPECT_EQ(longLine.exitStatus, 1);
    EXPECT_EQ(longLine.err, "mbuscalc: cannot read " + line +
                                ": line 2 is longer than 1 MiB, the most a row may be\n");

    // A minimal .ods is built with a content.xml part of 1 MiB of spaces, and the expected message
    // names the 256 MiB limit that unpacking stops at.
    const std::string bomb = (m_folder / "bomb.ods").string();
    auto parts = testing_support::odsParts("");
    parts[1] = {"content.xml", std::string(1 << 20, ' '), 300};
    ASSERT_TRUE(testing_support::writeZip(bomb, parts));
    const auto zipBomb = runProcess(kProgram, {"plan", bomb});
    EXPECT_EQ(zipBomb.exitStatus, 1);
    EXPECT_EQ(zipBomb.err, "mbuscalc: cannot read " + bomb +
                               ": content.xml unpacks to more than 256 MiB, the most a plant "
                               "file's parts may unpack to\n");
    EXPECT_EQ(zipBomb.out, "");

    // The form's copy of an endless input for its digest stops at the same 256 MiB.
    const std::string form = (m_folder / "endless.pdf").string();
    // A form records the SHA-256 of its plant, so the input is copied. /dev/zero never ends, and
    // the copy stops at 256 MiB without leaving a PDF behind.
    const auto endless = runProcess(kProgram, {"plan", "--output", form, "/dev/zero"});
    EXPECT_EQ(endless.exitStatus, 1);
    EXPECT_EQ(endless.err, "mbuscalc: cannot copy /dev/zero for its digest: it is larger than "
                           "256 MiB, the most a plant file may be\n");
    EXPECT_FALSE(fs::exists(form));
}

// The text table past the rows it holds in memory: the later rows, read back from where they
// waited, are aligned under the same widths as the first, a wider cell among them widening all.
TEST_F(PlanCommand, LongTextTableKeepsItsAlignment)
{
    // 6000 rows named S10001 to S16000, except row 5999, which has a 24-character name.
    std::string plant = "segment;R;C;N;L\n";
    for (int i = 1; i <= 6000; ++i)
        plant += (i == 5999 ? "Segment mit langem Namen" : "S" + std::to_string(10000 + i)) +
                 ";75;50;50;2\n";
    const auto run = runProcess(kProgram, {"plan", "--format", "text", write("long.csv", plant)});
    EXPECT_EQ(run.exitStatus, 0);
    const std::vector<std::string> table = lines(run.out);
    // The table has the header, 6000 rows and three more lines.
    ASSERT_EQ(table.size(), 6001u + 3u);
    const std::size_t rate = table[0].find("300 Bits/s");
    // Segment as wide as the long name, Kabel, R, C, N and L, two spaces after each.
    ASSERT_EQ(rate, std::string("Segment mit langem Namen").size() + 2 + 7 + 4 + 4 + 4 + 3);
    // Rows before the long name, and rows read back from the temporary file, must start their
    // verdict at the same offset.
    for (std::size_t r = 1; r <= 6000; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(table[r].find("ja, "), rate);
    }
    // Row 6000 is S16000, so the last segment is present and in its place.
    EXPECT_EQ(table[6000].substr(0, 6), "S16000");

    // A temporary file that cannot hold the rows is said, not a table cut short.
    ProcessOptions small;
    // A limit of 4096 bytes on the size of files the process writes makes the temporary file fail
    // long before 6000 rows.
    small.fileSizeLimit = 4096;
    const auto full =
        runProcess(kProgram, {"plan", "--format", "text", write("long.csv", plant)}, small);
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_EQ(full.err, "mbuscalc: cannot write the table: its temporary file failed\n");
}

// A plant of any length costs the plan bounded memory: 200,000 segments of 1,000-byte names
// (200 MB, every one failing at 9600 Bit/s) pass through each streamed answer and the text
// table under a 256 MiB address space, and a form beyond its page limit is refused with the
// limit, not a crash.
TEST_F(PlanCommand, LongPlantsRunInBoundedMemory)
{
    const std::string form = (m_folder / "long.pdf").string();
    // Emits the header, then 200,000 lines of a 1000-'x' name followed by ";75;50;50;2". This is
    // about 200 MB, made by the shell instead of kept in the test. Redirecting standard error
    // hides yes's error when head closes the pipe.
    const std::string rows = "(printf 'segment;R;C;N;L\\n'; yes \"$(printf 'x%.0s' $(seq 1000));"
                             "75;50;50;2\" 2>/dev/null | head -n 200000)";
    const struct {
        const char *name;
        std::string plan;
        int exitStatus;
        std::string err;
    } cases[] = {
        {"csv", "--format csv -", 0, ""},
        {"json", "--format json -", 0, ""},
        {"text", "--format text -", 0, ""},
        {"form", "--output " + form + " -", 1,
         "mbuscalc: cannot read -: its form would have more than 10000 pages, the most a form may "
         "have\n"},
    };
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit; // a sanitizer's shadow memory takes more than any limit
#else
    // 262144 KiB is the 256 MiB address space named in the comment above the test.
    const std::string limit = "ulimit -v 262144; ";
#endif
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // exec lets the program replace the subshell, so the ulimit applies to the program itself.
        // Its answer goes to /dev/null and only its messages and status are checked.
        const auto run = runProcess("/bin/sh", {"-c", rows + " | (" + limit + "exec " + kProgram +
                                                          " plan " + c.plan + " >/dev/null)"});
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        EXPECT_EQ(run.err, c.err);
    }
    // The refused form leaves no file behind.
    EXPECT_FALSE(fs::exists(form));
}

// Small files that claim far more than a plant holds (tests/data/hostile/make_hostile.py),
// each refused with its limit within a memory limit that a real plant stays far below, in each
// of the answers that stream.
TEST_F(PlanCommand, RepeatedRowsAndCellsEndAtTheirLimit)
{
    const std::string hostile = MBUS_SOURCE_DIR "/tests/data/hostile/";
    // Two of the files end with the same message, at row 270.
    const std::string past = ": row 270 brings the sheet's text past 256 MiB, the most a sheet "
                             "may hold\n";
    const struct {
        const char *file;
        std::string problem;
    } cases[] = {
        {"repeated-rows.ods", past}, // 560 bytes: a 1 MB name in 1,048,575 rows
        {"repeated-cells.ods",
         ": row 275 brings the sheet's text past 256 MiB, the most a sheet may hold\n"},
        {"shared-text.xlsx", past},
    };
    // The memory limit is 3ll << 30 bytes, which is 3 GiB.
    ProcessOptions options;
#if !defined(__SANITIZE_ADDRESS__)
    options.memoryLimit = 3ll << 30; // a sanitizer's shadow memory takes more than any limit
#endif
    for (const auto &c : cases) {
        // Both streamed forms must stop at the same limit with the same message.
        for (const char *format : {"csv", "json"}) {
            SCOPED_TRACE(std::string(c.file) + " as " + format);
            const std::string path = hostile + c.file;
            const auto run = runProcess(kProgram, {"plan", "--format", format, path}, options);
            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_EQ(run.err, "mbuscalc: cannot read " + path + c.problem);
        }
    }
}

// A plant that uses every new column: a cable by name, a master's capacity, a segment spread
// evenly, measured values.
const std::string kRulesPlant =
    "segment;cable;R;C;N;L;master_ul;distribution;measured_loop_ohm;measured_idle_ma;"
    "measured_voltage_v\n"
    "K;J-Y(St)Y 2x0,8;;;50;2;;;170;75;\n"
    "E;J-Y(St)Y 2x0,8;75;50;50;2;;even;;;5,8\n"
    "M;J-Y(St)Y 2x0,8;75;50;50;2;40;;;;\n";

TEST_F(PlanCommand, CablesByNameMasterAndSpreadSegments)
{
    // The plant names cables, uses master_ul and distribution, and carries measured values, so it
    // reaches every column this test expects.
    const std::string plant = write("rules.csv", kRulesPlant);
    // XDG_CONFIG_HOME points at the test's folder, so only the catalogue built into the program
    // applies until mbusplan/cables.csv is written there.
    const ProcessOptions environment{{}, {"XDG_CONFIG_HOME=" + m_folder.string()}, {}, -1};
    const auto csv = runProcess(
        kProgram, {"plan", "--decimal-separator=,", "--format=csv", "--check-cables", plant},
        environment);
    EXPECT_EQ(csv.err, "");
    EXPECT_EQ(csv.exitStatus, 1); // M works at no rate
    const auto rows = lines(csv.out);
    ASSERT_EQ(rows.size(), 4u);
    // The answer gains master_ul, distribution, the even_ columns and the measured and deviates_
    // columns only because the plant has such columns. CommissioningColumnsOnlyWhenAsked shows a
    // plain plant without them.
    EXPECT_EQ(rows[0],
              "segment;cable;R;C;N;L;master_ul;distribution;max_length_km;total_capacitance_nf;"
              "length_300_km;length_2400_km;length_9600_km;meters;length_baud;summary_length_km;"
              "max_meters;meters_300;meters_2400;meters_9600;length_km;count_baud;summary_meters;"
              "even_max_length_km;even_max_meters;works_300;limit_300;margin_km_300;"
              "margin_meters_300;works_2400;limit_2400;margin_km_2400;margin_meters_2400;"
              "works_9600;limit_9600;margin_km_9600;margin_meters_9600;highest_rate;status;"
              "message;loop_ohm;measured_loop_ohm;deviates_loop_ohm;planned_capacitance_nf;"
              "idle_current_ma;measured_idle_ma;deviates_idle_ma;drop_v;even_drop_v;"
              "measured_voltage_v;deviates_voltage_v");
    // R and C from the catalogue; the loop measured 170 Ohm against 148 Ohm.
    EXPECT_EQ(rows[1], "K;J-Y(St)Y 2x0,8;74;100;50;2;;;2,882;338,2;9,5;2,5;0,5;50;2400;2,5;72;"
                       "800;100;-100;2;2400;72;;;yes;Versorgung;0,882;22;yes;Kapazität;0,5;22;"
                       "no;Kapazität;-1,5;-150;2400;ok;;148;170;yes;250;75;75;no;11,1;;;");
    // E's message contains ';', so the cell is quoted. --check-cables compares E's own R 75 and C
    // 50 with the catalogue's 74 and 100. Its drop is 0,075 A × 150 Ohm = 11,25 V.
    EXPECT_EQ(rows[2], "E;J-Y(St)Y 2x0,8;75;50;50;2;;even;2,844;192,2;19;5;1;50;2400;2,844;71;"
                       "900;200;0;2;2400;71;5,577;141;yes;Versorgung (verteilt);3,577;91;yes;"
                       "Kapazität;3;91;no;Kapazität;-1;-50;2400;ok;\"R 75 is not the catalogue's "
                       "74 for J-Y(St)Y 2x0,8; C 50 is not the catalogue's 100 for J-Y(St)Y "
                       "2x0,8\";150;;;150;75;;;11,25;5,7375;5,8;no");
    // M's master takes 40 unit loads against N 50, so every rate fails by 10 meters with Master as
    // the limit, and highest_rate is empty.
    EXPECT_NE(rows[3].find(";no;Master;0,844;-10;no;Master;0,844;-10;no;Master;-1;-10;;ok;"),
              std::string::npos)
        << rows[3];

    // The text table names the master's rule and the spread supply, and the measurements.
    const auto text = runProcess(kProgram, {"plan", "--decimal-separator=,", plant}, environment);
    const auto table = lines(text.out);
    ASSERT_EQ(table.size(), 7u);
    EXPECT_TRUE(table[0].starts_with("Segment  Kabel           R   C    N   L  Master  Verteilung"))
        << table[0];
    EXPECT_TRUE(table[0].ends_with("  Höchste Rate  Meldung  Messung")) << table[0];
    EXPECT_TRUE(table[1].ends_with("  Abweichung über 10 %: Schleife")) << table[1];
    EXPECT_NE(table[2].find("  verteilt    ja, Versorgung (verteilt), 3,577 km  "),
              std::string::npos)
        << table[2];
    EXPECT_TRUE(table[2].ends_with("  im Rahmen")) << table[2];
    EXPECT_NE(table[3].find("  40      am Ende     nein, Master, -10 Zähler  "), std::string::npos)
        << table[3];

    // The option stands in for a row without its own capacity; the user's catalogue wins.
    fs::create_directories(m_folder / "mbusplan");
    // The user's entry is written in another case and with '.', yet it is matched to J-Y(St)Y
    // 2x0,8. Its loop value of 72 becomes R, where the built-in catalogue gave 74.
    write("mbusplan/cables.csv",
          "designation;resistance_ohm_per_km;basis;loop_ohm_per_km;capacitance_nf_per_km;source\n"
          "j-y(st)y 2X0.8;36;conductor;72;98;own measurement\n");
    // --master-ul=45 fills only rows without their own value. K takes 45, while M keeps its 40.
    const auto own = runProcess(
        kProgram, {"plan", "--decimal-separator=,", "--format=json", "--master-ul=45", plant},
        environment);
    const auto objects = lines(own.out);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_TRUE(objects[0].starts_with(R"({"segment":"K","cable":"J-Y(St)Y 2x0,8","R":"72",)"
                                       R"("C":"98","N":"50","L":"2","master_ul":"45",)"))
        << objects[0];
    // With 45 unit loads for K's 50 meters, the master is K's limit even at 300.
    EXPECT_NE(objects[0].find(R"("limit_300":"Master")"), std::string::npos);
    EXPECT_NE(objects[2].find(R"("master_ul":"40")"), std::string::npos);
}

// The CSV answer's records, header first, read as the plant reader reads them.
std::vector<std::vector<std::string>> csvRecords(const std::string &text)
{
    std::vector<std::vector<std::string>> records;
    files::CsvReader reader(std::string_view(text), ';');
    std::vector<std::string> cells;
    while (reader.next(cells))
        records.push_back(cells);
    return records;
}

// Each case plans one segment under a named master and checks chosen cells by column name. In the
// first case: 25,5 − 12 − 15 Ohm × 90 mA = 12,15 V; 12,15 / 0,09 / 71 = 1,901 km. So 1,9 km leaves
// 0,001 km, and 1,91 km lacks 0,009 km.
TEST_F(PlanCommand, MastersByTheirOwnFigures)
{
    using Cells = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char *name;
        std::vector<std::string> options;
        std::string row; // master;R;C;N;L
        // The exit status is not listed; it is worked out from whether highest_rate is expected to
        // be non-empty.
        Cells expected;  // key, cell; the exit status follows from the highest rate
    } cases[] = {
        // 25,5 - 12 - 15 Ohm x 90 mA = 12,15 V; 12,15 / 0,09 / 71 = 1,901 km.
        {"W60: 60 meters on 1,9 km work, its warning reached",
         {},
         "Relay W60;71;120;60;1,9",
         {{"master", "Relay W60"},
          {"budget_v", "12,15"},
          {"master_current_ma", "90"},
          {"current_margin_ma", "0"},
          {"works_300", "yes"},
          {"limit_300", "Versorgung"},
          {"margin_km_300", "0,001"},
          {"limit_2400", "Versorgung"},
          {"works_9600", "no"},
          {"limit_9600", "Kapazität"},
          {"highest_rate", "2400"},
          {"status", "ok"},
          {"message", "The master warns from 90 mA (90 mA idle); with a reply 110 mA, above its "
                      "90 mA rated current"}}},
        {"W60: 60 meters on 1,91 km fail by its supply",
         {},
         "Relay W60;71;120;60;1,91",
         {{"works_300", "no"},
          {"limit_300", "Versorgung"},
          {"margin_km_300", "-0,009"},
          {"highest_rate", ""}}},
        // 9 + 100 + 20 = 129 mA of its 130 mA cut-off.
        {"W60 and a shorted slave: 6 meters work",
         {"--fault-ma=100"},
         "Relay W60;71;20;6;0,1",
         {{"budget_v", "11,865"},
          {"master_current_ma", "9"},
          {"current_margin_ma", "1"},
          {"works_9600", "yes"},
          {"highest_rate", "9600"}}},
        {"W60 and a shorted slave: 7 meters fail by its current",
         {"--fault-ma", "100"},
         "Relay W60;71;20;7;0,1",
         {{"current_margin_ma", "-0,5"},
          {"works_300", "no"},
          {"limit_300", "Master (Strom)"},
          {"limit_9600", "Master (Strom)"},
          {"highest_rate", ""},
          {"message", "With a reply 130,5 mA, above its 130 mA cut-off"}}},
        {"MBUSD: 30 meters work, a reply above its rated current",
         {},
         "Wieland MBUSD;10;20;30;1",
         {{"budget_v", "12"},
          {"master_current_ma", "45"},
          {"current_margin_ma", "0"},
          {"margin_meters_300", "0"},
          {"highest_rate", "9600"},
          {"message", "With a reply 65 mA, above its 45 mA rated current"}}},
        {"MBUSD: 31 meters are beyond its unit loads",
         {},
         "Wieland MBUSD;10;20;31;1",
         {{"works_300", "no"},
          {"limit_300", "Master"},
          {"margin_meters_300", "-1"},
          {"highest_rate", ""},
          {"message", "46,5 mA idle, above its 45 mA rated current"}}},
        // 8,4 V / 60 mA = 140 Ohm of loop.
        {"PN/M-Bus LINK: 40 meters on 139 Ohm of loop",
         {},
         "Siemens PN/M-Bus LINK;139;20;40;1",
         {{"budget_v", "8,4"},
          {"works_300", "yes"},
          {"margin_km_300", "0,007"},
          {"highest_rate", "9600"}}},
        {"PN/M-Bus LINK: 40 meters on 140 Ohm of loop",
         {},
         "Siemens PN/M-Bus LINK;140;20;40;1",
         {{"works_300", "no"}, {"limit_300", "Versorgung"}, {"highest_rate", ""}}},
        // 200 + 120 + 100 x 0,5 = 370 of 382 nF, where the window's rule allows no cable.
        {"the master's capacitance rule at 9600 Bit/s",
         {"--master", "Siemens WZC-P250"},
         ";20;120;100;1",
         {{"master", "Siemens WZC-P250"},
          {"budget_v", "16"},
          {"works_9600", "yes"},
          {"limit_9600", "Kapazität (Master)"},
          {"margin_km_9600", "0,1"},
          {"highest_rate", "9600"}}},
        {"the window's capacitance rule at 9600 Bit/s",
         {"--master", "Siemens WZC-P250"},
         "Standard;20;120;100;1",
         {{"master", "Standard"},
          {"budget_v", "16"},
          {"master_current_ma", ""},
          {"works_9600", "no"},
          {"limit_9600", "Kapazität"},
          {"margin_km_9600", "-1"},
          {"highest_rate", "2400"}}},
        {"a master the catalogue does not hold",
         {},
         "W 60;71;120;60;1",
         {{"master", "W 60"},
          {"works_300", ""},
          {"status", "error"},
          {"message", "master 'W 60' is not in the master catalogue"}}},
    };
    const ProcessOptions environment{{}, {"XDG_CONFIG_HOME=" + m_folder.string()}, {}, -1};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The plant has a master column; its row is "S;" followed by the case's cells, and an
        // empty master leaves the choice to --master.
        const std::string plant = write("masters.csv", "segment;master;R;C;N;L\nS;" + c.row + "\n");
        std::vector<std::string> arguments{"plan", "--decimal-separator=,", "--format=csv"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(plant);
        const auto run = runProcess(kProgram, arguments, environment);
        EXPECT_EQ(run.err, "");
        const auto records = csvRecords(run.out);
        ASSERT_EQ(records.size(), 2u);
        // A case without a highest_rate key, such as the unknown master, expects status 1.
        const bool works = std::any_of(c.expected.begin(), c.expected.end(), [](const auto &cell) {
            return cell.first == "highest_rate" && !cell.second.empty();
        });
        EXPECT_EQ(run.exitStatus, works ? 0 : 1);
        for (const auto &[key, cell] : c.expected) {
            SCOPED_TRACE(key);
            // Cells are found by the header's names, so the test does not depend on where the
            // master's columns stand.
            const auto at = std::find(records[0].begin(), records[0].end(), key);
            ASSERT_NE(at, records[0].end());
            EXPECT_EQ(records[1][static_cast<std::size_t>(at - records[0].begin())], cell);
        }
    }
}

TEST_F(PlanCommand, WithoutANamedMasterTheAnswerIsTheWindowsRules)
{
    // Naming the window's own entry changes no cell but adds the master's columns, its 16 V the
    // only figure (where the row is judged); neither a plant without a master column nor one
    // whose column is empty gains them.
    const std::string plant = write("rules.csv", kRulesPlant);
    const ProcessOptions environment{{}, {"XDG_CONFIG_HOME=" + m_folder.string()}, {}, -1};
    const std::vector<std::string> plain{"plan",           "--decimal-separator=,", "--format=csv",
                                         "--check-cables", "--commissioning",       plant};
    std::vector<std::string> named = plain;
    // --master is inserted before the final argument, the plant's path, so both runs are identical
    // apart from that option.
    named.insert(named.end() - 1, {"--master", "standard"});
    const auto without = runProcess(kProgram, plain, environment);
    const auto with = runProcess(kProgram, named, environment);
    EXPECT_EQ(with.exitStatus, without.exitStatus);
    auto records = csvRecords(with.out);
    const auto today = csvRecords(without.out);
    ASSERT_EQ(records.size(), today.size());
    // The master's four columns sit together from master onward, as the expected names below list
    // them.
    const auto master = std::find(records[0].begin(), records[0].end(), "master");
    ASSERT_NE(master, records[0].end());
    const auto at = master - records[0].begin();
    const auto status = std::find(records[0].begin(), records[0].end(), "status");
    ASSERT_NE(status, records[0].end());
    for (std::size_t r = 0; r < records.size(); ++r) {
        SCOPED_TRACE(r);
        ASSERT_GE(records[r].size(), static_cast<std::size_t>(at + 4));
        const std::vector<std::string> masterCells(records[r].begin() + at,
                                                   records[r].begin() + at + 4);
        // In the header the four names are expected. In each record, Standard, then 16 where that
        // row's status is ok, and otherwise empty.
        const std::vector<std::string> expected =
            r == 0 ? std::vector<std::string>{"master", "budget_v", "master_current_ma",
                                              "current_margin_ma"}
                   : std::vector<std::string>{
                         "Standard",
                         records[r][static_cast<std::size_t>(status - records[0].begin())] == "ok"
                             ? "16"
                             : "",
                         "", ""};
        EXPECT_EQ(masterCells, expected);
        // Once the four columns are removed, every record must equal the run without --master.
        records[r].erase(records[r].begin() + at, records[r].begin() + at + 4);
        EXPECT_EQ(records[r], today[r]);
    }
    // With no master named and no master column, the answer has no master columns at all.
    EXPECT_EQ(std::find(today[0].begin(), today[0].end(), "master"), today[0].end());
}

TEST_F(PlanCommand, CommissioningColumnsOnlyWhenAsked)
{
    // In this plant, S (R 75, C 50, N 50, L 2) is shaped like S1, so it works up to 2400.
    const std::string plant = write("p.csv", "segment;R;C;N;L\nS;75;50;50;2\n");
    const auto plain =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--format=csv", plant});
    EXPECT_TRUE(lines(plain.out)[0].ends_with(";highest_rate;status;message"));
    const auto asked = runProcess(
        kProgram, {"plan", "--decimal-separator=,", "--format=csv", "--commissioning", plant});
    const auto rows = lines(asked.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(
        rows[0].ends_with(";message;loop_ohm;planned_capacitance_nf;idle_current_ma;drop_v"));
    // loop_ohm is 75 × 2 = 150, planned capacitance is 50 × 2 + 50 × 1 = 150 nF, idle current is
    // 50 × 1,5 = 75 mA, and the drop is 0,075 A × 150 Ohm = 11,25 V.
    EXPECT_TRUE(rows[1].ends_with(";2400;ok;;150;150;75;11,25")) << rows[1];
}

// Every option value that cannot be used is a usage error. --fault-ma is read with the chosen
// decimal separator, so 2.5 fails under ','.
TEST_F(PlanCommand, RulesThatCannotBeUsed)
{
    const std::string plant = write("rules.csv", kRulesPlant);
    const struct {
        const char *name;
        std::vector<std::string> arguments;
        std::string error;
    } usage[] = {
        {"a negative capacity",
         {"--master-ul=-1"},
         "--master-ul takes the master's unit loads, a whole number from 0"},
        {"a capacity that is no number",
         {"--master-ul", "viele"},
         "--master-ul takes the master's unit loads, a whole number from 0"},
        {"a flag with a value", {"--check-cables=yes"}, "--check-cables takes no value"},
        {"a master the catalogue does not hold",
         {"--master", "W 60"},
         "--master 'W 60' is not in the master catalogue (mbuscalc masters lists it)"},
        {"a negative fault current",
         {"--fault-ma=-1"},
         "--fault-ma takes the current of one shorted slave in mA, a decimal from 0"},
        {"a fault current in the other separator",
         {"--fault-ma=2.5"},
         "--fault-ma takes the current of one shorted slave in mA, a decimal from 0"},
    };
    for (const auto &c : usage) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"plan", "--decimal-separator=,"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.push_back(plant);
        const auto run = runProcess(kProgram, arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "mbuscalc: " + c.error + "\n" + kTryHelp);
        EXPECT_EQ(run.out, "");
    }
    // A user's catalogue that cannot be used stops a plan that names cables.
    fs::create_directories(m_folder / "mbusplan");
    // The catalogue has no resistance_ohm_per_km column. Because kRulesPlant names cables, the
    // plan stops with status 2 and names that file and line.
    const std::string broken = write("mbusplan/cables.csv", "designation;basis\n");
    const auto run = runProcess(kProgram, {"plan", "--decimal-separator=,", plant},
                                {{}, {"XDG_CONFIG_HOME=" + m_folder.string()}, {}, -1});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err,
              "mbuscalc: " + broken + " line 1: no column 'resistance_ohm_per_km'\n" + kTryHelp);
}

// cables lists the catalogue in force. Numbers follow --decimal-separator, while designations such
// as 2x0,8 keep their own ','.
TEST_F(PlanCommand, CablesListsTheCatalogue)
{
    const ProcessOptions environment{{}, {"XDG_CONFIG_HOME=" + m_folder.string()}, {}, -1};
    const auto shipped = runProcess(kProgram, {"cables", "--decimal-separator=."}, environment);
    EXPECT_EQ(shipped.exitStatus, 0);
    const auto table = lines(shipped.out);
    ASSERT_GE(table.size(), 10u);
    EXPECT_EQ(table[0],
              "Kabel             R (Ohm/km)      Schleife (Ohm/km)  C (nF/km)  Katalog    "
              "Quelle");
    EXPECT_EQ(table[2], "J-Y(St)Y 2x0,8    37 je Leiter    74                 100        "
                        "eingebaut  Kamstrup, Anleitung M-Bus Master MultiPort 250L, S. 16");
    EXPECT_TRUE(table[8].starts_with("LiYY 2x1,5        13.3 je Leiter  26.6  ")) << table[8];
    EXPECT_EQ(table.back(), "Katalog: eingebaut (9 Einträge)");
    // As a catalogue file it is the shipped file itself.
    const auto csv = runProcess(kProgram, {"cables", "--format=csv"}, environment);
    // The CSV listing must equal the catalogue file shipped with the sources, byte for byte.
    std::ifstream source(MBUS_SOURCE_DIR "/plan/cables.csv", std::ios::binary);
    EXPECT_EQ(csv.out, std::string(std::istreambuf_iterator<char>(source), {}));

    fs::create_directories(m_folder / "mbusplan");
    // The user's two entries are listed with the built-in ones; theirs is marked eigene Datei, and
    // the last line counts both sources.
    const std::string own = write(
        "mbusplan/cables.csv",
        "designation;resistance_ohm_per_km;basis;loop_ohm_per_km;capacitance_nf_per_km;source\n"
        "LIYY 2x0.5;40;conductor;80;115;own measurement\nOwn 4x1,5;24;loop;24;60;own\n");
    const auto mine =
        lines(runProcess(kProgram, {"cables", "--decimal-separator=,"}, environment).out);
    EXPECT_TRUE(
        mine[5].starts_with("LIYY 2x0.5        40 je Leiter    80                 115        "
                            "eigene Datei  own measurement"))
        << mine[5];
    EXPECT_TRUE(mine[10].starts_with("Own 4x1,5")) << mine[10];
    EXPECT_EQ(mine.back(), "Katalog: eingebaut (9 Einträge); " + own + " (2 Einträge)");
    // cables accepts options but no further arguments.
    EXPECT_EQ(runProcess(kProgram, {"cables", "x"}).err,
              "mbuscalc: cables takes no texts\n" + kTryHelp);
}

std::string pdfText(const fs::path &file, int first, int last)
{
    // Extracts pages first to last with their layout kept, written to standard output.
    const auto run =
        runProcess("/usr/bin/pdftotext", {"-f", std::to_string(first), "-l", std::to_string(last),
                                          "-layout", file.string(), "-"});
    return run.out;
}

// Every word of a page body ends above the footer's line, at 798 pt of the page's 842.
void expectClearOfTheFooter(const fs::path &file)
{
    // With -bbox, pdftotext writes each word as a word element whose attributes give its box in
    // points.
    const std::string boxes = runProcess("/usr/bin/pdftotext", {"-bbox", file.string(), "-"}).out;
    // <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>
    const auto attribute = [&](std::size_t from, const std::string &name) {
        const std::size_t at = boxes.find(name + "=\"", from) + name.size() + 2;
        return std::stod(boxes.substr(at, boxes.find('"', at) - at));
    };
    // Visits each word element once, moving past the current one each time.
    for (std::size_t at = boxes.find("<word "); at != std::string::npos;
         at = boxes.find("<word ", at + 1)) {
        const std::size_t textStart = boxes.find('>', at) + 1;
        const std::string text = boxes.substr(textStart, boxes.find('<', textStart) - textStart);
        // Only words that begin above 798 pt are checked, so the footer's own words are exempt. A
        // word from 790 to 801 pt would fail.
        if (attribute(at, "yMin") < 798) {
            EXPECT_LE(attribute(at, "yMax"), 798) << text;
        }
    }
}

TEST_F(PlanCommand, DocumentationForm)
{
    const fs::path form = m_folder / "Anlage Süd.pdf";
    const std::string plant = write("p.csv", kPlant);
    const auto run =
        runProcess(kProgram, {"plan", "--decimal-separator=,", "--output", form.string(), plant},
                   {{}, {"DISPLAY=", "QT_QPA_PLATFORM="}, {}, -1});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(lines(run.out).size(), 8u); // the table still goes to standard output

    // The summary, a report a segment, a commissioning sheet a segment.
    const auto info = runProcess("/usr/bin/pdfinfo", {form.string()});
    // 1 summary page, plus 4 segment reports and 4 commissioning sheets for kPlant's four rows,
    // makes 9 pages of A4.
    EXPECT_NE(info.out.find("Pages:           9\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("(A4)"), std::string::npos);
    // Every font embedded: the "emb" column of each font's line says so.
    const auto fonts = lines(runProcess("/usr/bin/pdffonts", {form.string()}).out);
    ASSERT_GT(fonts.size(), 2u);
    // pdffonts prints two header lines and then one line per font. The emb column is found by its
    // position in the first header line.
    for (std::size_t i = 2; i < fonts.size(); ++i)
        EXPECT_EQ(fonts[i].substr(fonts[0].find("emb"), 3), "yes") << fonts[i];

    // sha256sum prints 64 hex digits before the file name, and the summary must quote those
    // digits.
    const std::string digest = runProcess("/usr/bin/sha256sum", {plant}).out.substr(0, 64);
    const std::string summary = pdfText(form, 1, 1);
    for (const std::string &expected :
         {std::string("M-Bus Anlagenplan"), std::string("Die Anlage arbeitet bei keiner Baudrate."),
          std::string("2 Segmente arbeiten bei keiner Baudrate, oder ihre Zeilen sind nicht "
                      "lesbar."),
          std::string("Bei 300 Bits/s scheitert 1 von 4 Segmenten (markiert): „S3“; 1 Segment "
                      "nicht beurteilbar: „S4“"),
          std::string("S1"), std::string("2400 Bits/s"), std::string("0,844"), std::string("S2"),
          std::string("9600 Bits/s"), std::string("Zeile 5 hat 4 Zellen"), std::string("p.csv"),
          std::string("mbuscalc"), std::string("Seite 1 von 9"), std::string("Projekt: –"),
          "SHA-256 der Anlagendatei: " + digest, std::string("Optionen: --decimal-separator=,"),
          std::string("Kabelkatalog: eingebaut (9 Einträge)")})
        EXPECT_NE(summary.find(expected), std::string::npos) << expected;
    // Pages 2 to 5 are the reports of S1 to S4, so page 2 is S1's and page 5 is S4's.
    const std::string first = pdfText(form, 2, 2);
    for (const char *expected :
         {"Segment S1", "Kabel: J-Y(St)Y 2x2x0,8", "Verteilung der Zähler: alle am fernen Ende",
          "2400 Bits/s: möglich", "9600 Bits/s: nicht", "1 km zu lang", "Seite 2 von 9"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected;
    // The reader's messages in the form's German.
    EXPECT_NE(pdfText(form, 5, 5)
                  .find("Die Zeile ist nicht lesbar: Zeile 5 hat 4 Zellen, die "
                        "Kopfzeile hat 7"),
              std::string::npos);
    // The commissioning sheet of S1: R 75, C 50, N 50 on 2 km.
    const std::string sheet = pdfText(form, 6, 6);
    for (const char *expected :
         {"Inbetriebnahme Segment S1", "Schleifenwiderstand des Kabels (R · L)", "150 Ohm",
          "Kapazität bei geplanter Länge (C · L + N · 1 nF)", "150 nF", "Ruhestrom (N · 1,5 mA)",
          "75 mA", "11,25 V", "gemessen", "Datum", "Unterschrift", "Seite 6 von 9"})
        EXPECT_NE(sheet.find(expected), std::string::npos) << expected;
    // S1 has no distribution, so its sheet does not show the even-spread figure.
    EXPECT_EQ(sheet.find("gleichmäßig verteilt ("), std::string::npos);
    // Page 9 is the sheet of S4, whose unreadable row leaves nothing to judge.
    EXPECT_NE(pdfText(form, 9, 9).find("Kein Urteil, keine Sollwerte: Zeile 5 hat 4 Zellen"),
              std::string::npos);
    expectClearOfTheFooter(form);
}

// A form that can be traced, from a plant on standard input (read once): the planner's fields,
// the digest of exactly what was read, the options and the catalogue in force; the measured
// values on the sheets beside the planned ones.
TEST_F(PlanCommand, TraceableFormFromStandardInput)
{
    const fs::path form = m_folder / "form.pdf";
    // kRulesPlant goes to standard input, and the catalogue is looked up under the test's folder.
    ProcessOptions options{kRulesPlant,
                           {"DISPLAY=", "QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=" + m_folder.string()},
                           {},
                           -1};
    const auto run =
        runProcess(kProgram,
                   {"plan", "--decimal-separator=,", "--format=csv", "--project", "Wohnanlage Süd",
                    "--site", "Lindenstraße 4", "--planner", "A. Planer", "--revision", "3",
                    "--master-ul=60", "--check-cables", "--output", form.string(), "-"},
                   options);
    EXPECT_EQ(run.err, "");
    // The CSV answer goes to standard output together with the form, and both come from the single
    // reading of standard input.
    EXPECT_EQ(lines(run.out).size(), 4u); // every row judged from the one reading
    // The expected digest is taken by piping the same text into sha256sum.
    const std::string digest = runProcess("/usr/bin/sha256sum", {}, kRulesPlant).out.substr(0, 64);
    // Only the options that change the answer are listed; the planner's fields appear as fields of
    // their own.
    const std::string first = pdfText(form, 1, 1);
    for (const std::string &expected :
         {std::string("Projekt: Wohnanlage Süd"), std::string("Standort: Lindenstraße 4"),
          std::string("Planer: A. Planer"), std::string("Revision: 3"),
          std::string("Anlagendatei Standardeingabe, 3 Segmente"),
          "SHA-256 der Anlagendatei: " + digest,
          std::string("Optionen: --decimal-separator=, --master-ul=60 --check-cables"),
          std::string("Grenze verteilt")})
        EXPECT_NE(first.find(expected), std::string::npos) << expected;
    // K's sheet: 148 Ohm planned, 170 measured, more than 10 % off; E's spread drop.
    const std::string k = pdfText(form, 5, 5);
    for (const char *expected : {"148 Ohm", "170 Ohm", "über 10 %", "75 mA", "im Rahmen"})
        EXPECT_NE(k.find(expected), std::string::npos) << expected;
    // Pages 5 to 7 are the sheets of K, E and M, so page 6 is E's. 5,7375 V is the planned drop
    // for an even spread, 5,8 V the measured one, and 11,25 V the drop with every meter at the
    // end.
    const std::string e = pdfText(form, 6, 6);
    for (const char *expected :
         {"Verteilung der Zähler: gleichmäßig verteilt", "5,7375 V", "5,8 V", "11,25 V"})
        EXPECT_NE(e.find(expected), std::string::npos) << expected;
    // Page 4 is M's report, where the master is its limit.
    EXPECT_NE(pdfText(form, 4, 4).find("Master"), std::string::npos);
    // What --check-cables noted stands on the segment's page.
    EXPECT_NE(pdfText(form, 3, 3).find("Hinweise: R 75 ist nicht der Katalogwert 74"),
              std::string::npos);
    expectClearOfTheFooter(form);
}

// The form's words agree with their numbers.
TEST_F(PlanCommand, DocumentationFormOfOneSegment)
{
    const fs::path form = m_folder / "eins.pdf";
    const auto run = runProcess(kProgram,
                                {"plan", "--decimal-separator=,", "--output", form.string(),
                                 write("one.csv", "segment;R;C;N;L\nS1;75;50;50;2\n")},
                                {{}, {"DISPLAY=", "QT_QPA_PLATFORM="}, {}, -1});
    // The lone S1 works at 2400, which serves the whole plant, so the status is 0.
    EXPECT_EQ(run.exitStatus, 0);
    const std::string summary = pdfText(form, 1, 1);
    // A single segment is written in the singular, and S1's failure at 9600 is counted as 1 of 1.
    EXPECT_NE(summary.find("one.csv, 1 Segment;"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Bei 9600 Bits/s scheitert 1 von 1 Segment (markiert): „S1“"),
              std::string::npos)
        << summary;
}

} // namespace
