// Reading a plant file (its CSV dialect, its header, rows of the wrong width), the plant's
// verdict, and the answer's columns and cells against both pages' own results; the cable
// catalogue, the master's capacity, the meters' distribution and the commissioning figures in
// the answer.

#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "files/csv_reader.h"
#include "plan/answer_columns.h"
#include "plan/cable_catalogue.h"
#include "plan/commissioning.h"
#include "plan/master_catalogue.h"
#include "plan/page_answer.h"
#include "plan/plant.h"
#include "plan/plant_file.h"
#include "tests/plan/shipped_catalogues.h"

namespace {

using Cells = std::vector<std::string>;

// Every record of a text, read through a pipe as the command reads its file.
std::vector<Cells> records(const std::string &text, char delimiter)
{
    // The whole text goes into the pipe before any read, and the write end is closed, so the
    // reader meets end of input right after the text's last byte.
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    // The reader takes the pipe's read end and the one delimiter under test; all cells come back
    // as text.
    files::CsvReader reader(fds[0], delimiter);
    std::vector<Cells> all;
    Cells cells;
    // A blank line is turned into the single cell "<blank>", so an expectation can tell a blank
    // line from a record of empty cells such as ";;".
    while (reader.next(cells))
        all.push_back(reader.blank() ? Cells{"<blank>"} : cells);
    ::close(fds[0]);
    return all;
}

// Each case feeds a text with ';' as the delimiter and lists every record the reader must return,
// in order.
TEST(CsvReader, Records)
{
    struct Case {
        const char *name;
        std::string text;
        std::vector<Cells> expected;
    };
    const Case cases[] = {
        {"plain", "a;b\nc;d\n", {{"a", "b"}, {"c", "d"}}},
        {"no newline at the end", "a;b", {{"a", "b"}}},
        {"CRLF", "a;b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"a lone CR is a character", "a\rb;c\n", {{"a\rb", "c"}}},
        {"quoted delimiter, line break and doubled quotes",
         "\"a;b\";\"x\ny\";\"say \"\"hi\"\"\"\n",
         {{"a;b", "x\ny", "say \"hi\""}}},
        {"empty cells", ";;\n", {{"", "", ""}}},
        {"a quote inside an unquoted cell stands", "a\"b;c\n", {{"a\"b", "c"}}},
        {"spaces are kept", " 75 ; 50\n", {{" 75 ", " 50"}}},
        {"blank lines", "a\n\n\r\nb\n", {{"a"}, {"<blank>"}, {"<blank>"}, {"b"}}},
        {"an unclosed quote runs to the end", "a;\"b\nc", {{"a", "b\nc"}}},
    };
    // SCOPED_TRACE names the case in any failure message, since all cases share one EXPECT_EQ.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(records(c.text, ';'), c.expected);
    }
    // With ',' as the delimiter, a point inside a number stays in its cell, and a comma inside
    // quotes does not split the cell.
    EXPECT_EQ(records("1.5,\"a,b\"\n", ','), (std::vector<Cells>{{"1.5", "a,b"}}));
}

// A cell that runs across the reader's 64 KiB blocks, and a line's end split between two.
TEST(CsvReader, RecordsAcrossBlocks)
{
    // At 70000 bytes this cell is longer than one 64 KiB block, so it must be joined across two
    // reads.
    const std::string longCell(70000, 'x');
    // "a;" is 2 bytes and this run is 65533, so 65535 bytes come before the "\r". That puts the
    // "\r" at byte 65536, the first block's last.
    const std::string first(65535 - 2,
                            'y'); // "\r" is the first block's last byte, "\n" the next's first
    // The third record starts with a quoted cell, and its second cell holds a quote that is not at
    // the cell's start.
    const std::string text = "a;" + first + "\r\nb;" + longCell + "\n\"q\";" + longCell + "\"z\n";
    // A temporary file is written and then read through the same descriptor.
    char name[] = "/tmp/mbus-csv-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // The file is rewound after writing; otherwise the reader would start at the file's end and
    // find no record.
    ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    files::CsvReader reader(fd, ';');
    Cells cells;
    ASSERT_TRUE(reader.next(cells));
    EXPECT_EQ(cells, (Cells{"a", first}));
    ASSERT_TRUE(reader.next(cells));
    EXPECT_EQ(cells, (Cells{"b", longCell}));
    ASSERT_TRUE(reader.next(cells));
    EXPECT_EQ(cells, (Cells{"q", longCell + "\"z"})); // a quote inside a cell stands
    // After three records line() is 3: the CRLF split across the blocks still ends just one line.
    EXPECT_EQ(reader.line(), 3u);
    // Once the last record is read, next() returns false.
    EXPECT_FALSE(reader.next(cells));
    ::close(fd);
    ::unlink(name);
}

// The first cell carries a UTF-8 byte order mark and a space, and "N " has a trailing space. Both
// must still be found, at indexes 0 and 2.
TEST(PlantHeader, ColumnsInAnyOrder)
{
    const auto header =
        plan::readPlantHeader({"\xEF\xBB\xBF L", "floor", "N ", "segment", "remarks", "C", "R"});
    ASSERT_TRUE(std::holds_alternative<plan::PlantColumns>(header));
    const auto &columns = std::get<plan::PlantColumns>(header);
    // The indexes are positions in the header row, counted from 0.
    EXPECT_EQ(columns.length, 0u);
    EXPECT_EQ(columns.meters, 2u);
    EXPECT_EQ(columns.segment, 3u);
    EXPECT_EQ(columns.capacitance, 5u);
    EXPECT_EQ(columns.resistance, 6u);
    // No cable column is written, so the optional cable index stays empty.
    EXPECT_FALSE(columns.cable);
    // The names passed through list "remarks" before "floor", though "floor" stands first in the
    // header.
    EXPECT_EQ(columns.passedNames, (Cells{"remarks", "floor"}));

    // Each header here is refused. readPlantHeader returns the reason as a string in place of the
    // columns.
    const auto errors = {
        std::pair<Cells, std::string>{{"segment", "R", "C", "N"}, "no column 'L'"},
        {{"segment", "R", "C", "N", "L", "R"}, "the column 'R' stands twice"},
        {{"segment", "R", "C", "N", "L", "floor", "floor"}, "the column 'floor' stands twice"},
        {{"segment", "R", "C", "N", "Länge", "LÄNGE"}, "the column 'L' stands twice"},
        {{"segment", "R", "C", "N", "Lange"}, "no column 'L'"},
    };
    // std::get throws if columns come back instead of a reason, so a header that is wrongly
    // accepted fails the test.
    for (const auto &[cells, reason] : errors)
        EXPECT_EQ(std::get<std::string>(plan::readPlantHeader(cells)), reason);
}

// A reader's problem is a value that each front end words: English as the command line has
// always said it, German for the window and the form.
TEST(ReadProblem, WordedByTheFrontEnd)
{
    using files::CellKind;
    using plan::ReadFault;
    // The fields are given by position. In the first case 3 is the line, 1 the cells found and 5
    // the header's width, as the expected texts show.
    const struct {
        plan::ReadProblem problem;
        const char *english;
        const char *german;
    } cases[] = {
        {{ReadFault::RowWidth, 3, {}, 1, 5, {}, CellKind::Empty},
         "line 3 has 1 cell where the header has 5",
         "Zeile 3 hat 1 Zelle, die Kopfzeile hat 5"},
        {{ReadFault::CellKind, 7, "F7", 0, 0, {}, CellKind::Date},
         "cell F7 holds a date",
         "Zelle F7 enth\u00E4lt ein Datum"},
        {{ReadFault::CellOutside, 2, "H2", 0, 6, {}, CellKind::Empty},
         "cell H2 lies outside the header's 6 columns",
         "Zelle H2 liegt au\u00DFerhalb der 6 Spalten der Kopfzeile"},
        {{ReadFault::InvalidBytes, 4, {}, 0, 0, "UTF-8", CellKind::Empty},
         "line 4 holds bytes that are no valid UTF-8",
         "Zeile 4 enth\u00E4lt Bytes, die kein g\u00FCltiges UTF-8 sind"},
        {{ReadFault::OpenQuote, 9, {}, 0, 0, {}, CellKind::Empty},
         "line 9 opens a quote that is never closed",
         "Zeile 9 \u00F6ffnet ein Anf\u00FChrungszeichen, das nie geschlossen wird"},
        // The row it opened took the lines after it: all of them are named.
        {{ReadFault::OpenQuote, 9, {}, 0, 0, {}, CellKind::Empty, false, {}, false, 8, 12},
         "line 9 opens a quote that is never closed",
         "Zeilen 8\u201312 wurden nicht gelesen: Zeile 9 \u00F6ffnet ein "
         "Anf\u00FChrungszeichen, das nie geschlossen wird"},
        {{ReadFault::Other, 0, {}, 0, 0, "line 5 is longer than 1 MiB", CellKind::Empty},
         "line 5 is longer than 1 MiB",
         "line 5 is longer than 1 MiB"},
    };
    // One problem value yields both wordings, so the English and German texts must name the same
    // line, cell and counts.
    for (const auto &c : cases) {
        EXPECT_EQ(plan::englishText(c.problem), c.english);
        EXPECT_EQ(plan::germanText(c.problem), c.german);
    }
}

TEST(PlantHeader, NamesAsPeopleWriteThem)
{
    EXPECT_EQ(plan::foldedColumnName(" R (Ohm/km)\u00A0"), "r (ohm/km)");
    EXPECT_EQ(plan::foldedColumnName("L\u00C4NGE"), "l\u00E4nge");
    // A leading byte order mark is dropped, and a run of Unicode spaces (em space, space, narrow
    // no-break space) becomes one plain space.
    EXPECT_EQ(plan::foldedColumnName("\uFEFFMaster\u2003 \u202F(Lasteinheiten)"),
              "master (lasteinheiten)");
    // The lone byte \xE4 is not valid UTF-8. The ASCII 'Z' is still lowered, but that byte is kept
    // as it is.
    EXPECT_EQ(plan::foldedColumnName("Z\xE4hler"), "z\xE4hler"); // no text: as it is

    // Each case gives a header and the indexes expected for segment and length, plus the names
    // passed through.
    const struct {
        const char *name;
        Cells cells;
        std::size_t segment, length;
        Cells passed;
    } cases[] = {
        {"the window's headings",
         {"Segment", "Kabel", "R (Ohm/km)", "C (nF/km)", "N", "L (km)", "Bemerkungen"},
         0,
         5,
         {"remarks"}},
        {"any case", {"SEGMENT", "r", "c", "n", "l"}, 0, 4, {}},
        {"a no-break space after", {"segment\u00A0", "R", "C", "N", "L\u2009"}, 0, 4, {}},
        {"plain German names",
         {"Name", "Widerstand", "Kapazit\u00E4t", "Z\u00E4hler", "L\u00E4nge", "Notiz"},
         0,
         4,
         {"remarks"}},
        // An alias, or the key in another case, is taken only where the key is not written.
        {"the key beside an alias",
         {"segment", "R", "C", "N", "L", "L\u00E4nge"},
         0,
         4,
         {"L\u00E4nge"}},
        {"the key beside itself in capitals",
         {"Segment", "segment", "R", "C", "N", "L"},
         1,
         5,
         {"Segment"}},
        // Empty cells stand where a spreadsheet pads its lines; they pass through in place.
        {"empty cells", {"segment", "R", "", "C", "N", "L", "", ""}, 0, 5, {"", "", ""}},
    };
    // The ASSERT prints the refusal's reason when a header that should be read is refused.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto header = plan::readPlantHeader(c.cells);
        ASSERT_TRUE(std::holds_alternative<plan::PlantColumns>(header))
            << std::get<std::string>(header);
        const auto &columns = std::get<plan::PlantColumns>(header);
        // A recognised optional column such as "Bemerkungen" is listed under its key "remarks",
        // while a column that is not recognised keeps its name as written.
        EXPECT_EQ(columns.segment, c.segment);
        EXPECT_EQ(columns.length, c.length);
        EXPECT_EQ(columns.passedNames, c.passed);
    }
}

// No heading or alias of a column is another column's key, heading or alias, in any case.
TEST(PlantHeader, EveryNameNamesOneColumn)
{
    // Each entry pairs a folded name with the key of the column it belongs to, so a clash can be
    // reported by both keys.
    std::vector<std::pair<std::string, std::string_view>> names;
    for (const plan::PlantColumn &column : plan::kPlantColumns) {
        names.emplace_back(plan::foldedColumnName(column.key), column.key);
        // A heading is added only when it folds to something other than its key; otherwise every
        // such column would clash with itself.
        if (plan::foldedColumnName(column.heading) != plan::foldedColumnName(column.key))
            names.emplace_back(plan::foldedColumnName(column.heading), column.key);
        // Empty aliases are skipped, since all of them would fold to the same empty name and
        // clash.
        for (const std::string_view alias : column.aliases)
            if (!alias.empty())
                names.emplace_back(plan::foldedColumnName(alias), column.key);
    }
    // Every pair is compared once. Any two equal folded names fail, and the message names the two
    // columns' keys.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(names[i].first, names[j].first)
                << names[i].second << " and " << names[j].second;
}

// What a writer needs to put a plant file back as it stands: the header's cells exactly as
// read, spaces and names of passed-through columns included, after blank lines before it.
TEST(PlantFile, HeaderCellsAsRead)
{
    // A temporary file holds the plant text, because PlantFile is opened by path.
    char path[] = "/tmp/plant_test.XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    // A blank line comes first, and header cells carry spaces. The cells split at ';' though ','
    // is passed to PlantFile below.
    const std::string text = "\n segment ;R;C;floor;N;L \nS1;75;50;2;50;2\n";
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
    plan::PlantFile file(path, ',');
    ASSERT_TRUE(file.readHeader());
    // headerCells() keeps the cells as written, spaces included, while the columns themselves are
    // found by their folded names.
    EXPECT_EQ(file.headerCells(), (Cells{" segment ", "R", "C", "floor", "N", "L "}));
    plan::PlantSegment segment;
    ASSERT_TRUE(file.next(segment));
    // "floor" is not a plant column, so the row's cell under it, "2", is carried in passed.
    EXPECT_EQ(segment.passed, Cells{"2"});
    ::unlink(path);
}

// A row must have as many cells as the header. Fewer or more cells still yield a segment, carrying
// a row error.
TEST(PlantRows, WrongWidthsAreAnsweredWithTheirReason)
{
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    // The short row still keeps its name from the first cell, so the answer can say which segment
    // it is.
    const plan::PlantSegment shorter = plan::readPlantRow(columns, {"S1", "75", "50"}, 4);
    EXPECT_EQ(shorter.name, "S1");
    // The text uses the plural "cells" for 3. The header is five cells wide: segment, R, C, N, L.
    EXPECT_EQ(shorter.rowError, "line 4 has 3 cells where the header has 5");
    const plan::PlantSegment longer =
        plan::readPlantRow(columns, {"S2", "75", "50", "50", "2", "x"}, 5);
    EXPECT_EQ(longer.rowError, "line 5 has 6 cells where the header has 5");
    // A segment with a row error is not computed: its status is Error, its message is the row
    // error, and it has no rate.
    const plan::JudgedSegment judged = plan::judgePlantSegment(longer, ',');
    EXPECT_EQ(judged.status, bus::Status::Error);
    EXPECT_EQ(judged.message, longer.rowError);
    EXPECT_EQ(judged.verdict.highestRate, nullptr);
}

// The answer's cells hold both pages' own results for the row's texts, under the keys the
// columns name, and the passed-through cells at the end.
TEST(PlantAnswer, CellsAreThePagesResults)
{
    // The header has a cable column and two columns that are passed through, "remarks" and
    // "floor".
    const auto columns = std::get<plan::PlantColumns>(
        plan::readPlantHeader({"segment", "cable", "R", "C", "N", "L", "remarks", "floor"}));
    const Cells names = plan::planColumns(columns);
    // The total is 38: 6 input columns, 8 length-page and 7 count-page results, 12 rate columns, 3
    // verdict columns and 2 passed columns.
    ASSERT_EQ(names.size(), 6u + 8 + 7 + 12 + 3 + 2);
    EXPECT_EQ((Cells(names.begin(), names.begin() + 7)),
              (Cells{"segment", "cable", "R", "C", "N", "L", "max_length_km"}));
    EXPECT_EQ(names[12], "length_baud");
    EXPECT_EQ(names[19], "count_baud");
    // Four columns per rate start at 21, right after the 8 + 7 page results that begin at 6.
    EXPECT_EQ((Cells(names.begin() + 21, names.begin() + 25)),
              (Cells{"works_300", "limit_300", "margin_km_300", "margin_meters_300"}));
    // The three verdict columns come before the passed cells, which keep their header order at the
    // very end.
    EXPECT_EQ((Cells(names.end() - 5, names.end())),
              (Cells{"highest_rate", "status", "message", "remarks", "floor"}));

    // The three rows are an ordinary one, one with C = 0 and one written with decimal commas and N
    // = 250.
    for (const Cells &row : {Cells{"S1", "J-Y(St)Y", "75", "50", "50", "2", "Keller", "EG"},
                             Cells{"S2", "", "75", "0", "50", "2", "", "1"},
                             Cells{"S3", "", "0,5", "120", "250", "0,3", "", ""}}) {
        SCOPED_TRACE(row[0]);
        const plan::JudgedSegment judged =
            plan::judgePlantSegment(plan::readPlantRow(columns, Cells(row), 2), ',');
        const Cells cells = plan::planCells(judged);
        ASSERT_EQ(cells.size(), names.size());
        // Whatever the row, its first six cells are copied unchanged into the answer.
        EXPECT_EQ((Cells(cells.begin(), cells.begin() + 6)), (Cells(row.begin(), row.begin() + 6)));
        std::size_t at = 6;
        // The length page is asked with R, C and N, and the count page with R, C and L. Their
        // results must fill the answer in that order from index 6.
        for (const auto &[page, third] :
             {std::pair{&bus::kLengthPage, row[4]}, std::pair{&bus::kCountPage, row[5]}}) {
            const plan::PageAnswer answer = plan::answerPage(*page, {row[2], row[3], third}, ',');
            for (std::size_t i = 0; i < page->results.size(); ++i, ++at)
                EXPECT_EQ(cells[at], i < answer.written() ? answer.text(i) : "") << names[at];
        }
        // The last two cells are the row's own remarks and floor cells, passed through.
        EXPECT_EQ((Cells(cells.end() - 2, cells.end())), (Cells(row.end() - 2, row.end())));
    }
}

TEST(PlantVerdict, TheWeakestSegmentGoverns)
{
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    const auto judged = [&](Cells row) {
        return plan::judgePlantSegment(plan::readPlantRow(columns, std::move(row), 2), ',');
    };
    plan::PlantVerdict plant;
    // An empty plant has no highest rate.
    EXPECT_EQ(plant.highestRate(), nullptr);              // no segment, no rate
    plant.add(judged({"fast", "75", "50", "10", "0,5"})); // 9600
    EXPECT_EQ(plant.highestRate()->baud, 9600);
    // 9600 is the highest rate tried, so there is no rate above it.
    EXPECT_EQ(plant.nextRate(), nullptr);
    plant.add(judged({"a", "75", "50", "50", "2"}));    // 2400
    plant.add(judged({"b", "75", "50", "150", "0,5"})); // 2400
    EXPECT_EQ(plant.highestRate()->baud, 2400);
    // With 2400 the plant's rate, nextRate is the one above it, and failing lists the segments
    // that keep the plant from it.
    EXPECT_EQ(plant.nextRate()->baud, 9600);
    EXPECT_EQ(plant.failing(), (Cells{"a", "b"}));
    // With C = 0 this segment gets no rate at all. The plant then has no rate, the next rate is
    // the lowest, 300, and only this segment fails it.
    plant.add(judged({"broken", "75", "0", "50", "2"}));
    EXPECT_EQ(plant.highestRate(), nullptr);
    EXPECT_EQ(plant.nextRate()->baud, 300);
    EXPECT_EQ(plant.failing(), (Cells{"broken"}));
    // The count holds all four segments added, failing or not.
    EXPECT_EQ(plant.segments(), 4u);
    // One segment without any rate is enough to make everySegmentHasARate false.
    EXPECT_FALSE(plant.everySegmentHasARate());
}

// With a negative capacitance the higher rates allow the longer cables: this segment fails at
// 300 Bit/s (4 km) but works at 2400 and 9600 (18 and 22 km; the supply allows 8,888 km).
TEST(PlantVerdict, EachRateIsAskedOnItsOwn)
{
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    plan::PlantVerdict plant;
    const plan::JudgedSegment inverted = plan::judgePlantSegment(
        plan::readPlantRow(columns, {"inverted", "1", "-50", "1200", "5"}, 2), ',');
    // rates[0] is the 300 Bit/s entry; it fails here while 9600 still works.
    ASSERT_EQ(inverted.verdict.highestRate->baud, 9600);
    EXPECT_FALSE(inverted.verdict.rates[0].works);
    plant.add(inverted);
    EXPECT_EQ(plant.highestRate()->baud, 9600);
    // The plant's rate is 9600, the highest rate, so there is nothing above it and nextRate is
    // null.
    EXPECT_EQ(plant.nextRate(), nullptr);
    EXPECT_TRUE(plant.everySegmentHasARate());
    plant.add(plan::judgePlantSegment(
        plan::readPlantRow(columns, {"plain", "75", "50", "50", "2"}, 3), ','));
    // Both work at 2400 Bit/s, though not at 300: the plant runs at 2400, held back by the
    // segment that fails at 9600.
    EXPECT_EQ(plant.highestRate()->baud, 2400);
    // The segment that reaches only 2400 makes 9600 the next rate, and "plain" is the one segment
    // failing it.
    EXPECT_EQ(plant.nextRate()->baud, 9600);
    EXPECT_EQ(plant.failing(), (Cells{"plain"}));
    EXPECT_TRUE(plant.everySegmentHasARate());
}

} // namespace

namespace {

using Row = std::map<std::string, std::string>;

// A judged row's answer as column -> cell.
Row answerRow(const plan::PlantColumns &columns, const plan::JudgedSegment &judged,
              const plan::PlanLayout &layout)
{
    // The names and cells come from the same columns and layout, so they must be equally long for
    // the pairing to hold.
    const Cells names = plan::planColumns(columns, layout);
    const Cells cells = plan::planCells(judged, layout);
    EXPECT_EQ(names.size(), cells.size());
    Row row;
    // The pair up stops at the shorter list. A name that stands twice keeps its last cell, as
    // std::map assignment replaces the first.
    for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i)
        row[names[i]] = cells[i];
    return row;
}

plan::PlantColumns columnsOf(const Cells &header)
{
    auto read = plan::readPlantHeader(header);
    // A refused header fails here; the std::get that follows then throws.
    EXPECT_TRUE(std::holds_alternative<plan::PlantColumns>(read));
    return std::get<plan::PlantColumns>(std::move(read));
}

// The plant's verdict from counts, after segments are taken out again, answers as the verdict
// of the segments left does, on plants of random rows.
TEST(PlantTally, SegmentsTakenOutAgain)
{
    // The pool holds rows of each outcome: ordinary rows, a row with C = 0, one with C empty, and
    // the row with negative capacitance.
    const std::vector<Cells> pool{{"a", "75", "50", "50", "2"},    {"b", "75", "50", "10", "0,5"},
                                  {"c", "75", "50", "150", "0,5"}, {"d", "75", "50", "60", "2,5"},
                                  {"e", "75", "0", "50", "2"},     {"f", "1", "-50", "1200", "5"},
                                  {"g", "75", "", "50", "2"},      {"h", "20", "30", "5", "0,1"}};
    const auto columns =
        std::get<plan::PlantColumns>(plan::readPlantHeader({"segment", "R", "C", "N", "L"}));
    // The fixed seed gives the same 300 plants on every run.
    std::mt19937 random(18);
    for (int plantNumber = 0; plantNumber < 300; ++plantNumber) {
        // size is 0 to 5, and two rows are added to it, so each plant has 2 to 7 rows and two can
        // always be taken out.
        const std::size_t size = random() % 6;
        std::vector<plan::JudgedSegment> rows;
        for (std::size_t i = 0; i < size + 2; ++i)
            rows.push_back(plan::judgePlantSegment(
                plan::readPlantRow(columns, Cells(pool[random() % pool.size()]), 0), ','));
        plan::PlantTally tally;
        for (const auto &row : rows)
            tally.add(plan::standingOf(row));
        // Two rows taken out again: the tally of the rest.
        tally.remove(plan::standingOf(rows[0]));
        tally.remove(plan::standingOf(rows[1]));
        plan::PlantVerdict verdict;
        for (std::size_t i = 2; i < rows.size(); ++i)
            verdict.add(rows[i]);
        SCOPED_TRACE(plantNumber);
        // The rates are compared as pointers, so tally and verdict must point at the same rate
        // entry, not just equal rates.
        EXPECT_EQ(tally.highestRate(), verdict.highestRate());
        EXPECT_EQ(tally.nextRate(), verdict.nextRate());
        // The tally keeps only a count of the segments failing the next rate, where the verdict
        // lists their names.
        EXPECT_EQ(tally.failingAtNext(), verdict.failing().size());
        EXPECT_EQ(tally.segments(), verdict.segments());
        // withoutRate counts the segments with no rate at all; zero must agree with
        // everySegmentHasARate.
        EXPECT_EQ(tally.withoutRate() == 0, verdict.everySegmentHasARate());
    }
}

} // namespace

TEST(PlantColumns, TheNewColumnsAreReadNotPassed)
{
    const plan::PlantColumns columns =
        columnsOf({"segment", "R", "C", "N", "L", "measured_idle_ma", "distribution", "floor",
                   "master_ul", "measured_loop_ohm", "measured_voltage_v"});
    // The indexes are header positions: master_ul stands at 8 and distribution at 6.
    EXPECT_EQ(columns.masterUnitLoads, 8u);
    EXPECT_EQ(columns.distribution, 6u);
    // measured holds loop, idle and voltage in that order, whatever order the header gives them:
    // here 9, 5 and 10.
    EXPECT_EQ(columns.measured[0], 9u);
    EXPECT_EQ(columns.measured[1], 5u);
    EXPECT_EQ(columns.measured[2], 10u);
    // Of the eleven header cells only "floor" is not a plant column, so it alone is passed
    // through.
    EXPECT_EQ(columns.passedNames, (Cells{"floor"}));
    // With default options the layout still turns on each new answer group whose input column is
    // present.
    EXPECT_EQ(plan::planLayout(columns, {}),
              (plan::PlanLayout{true, true, true, {true, true, true}}));

    // The columns a spreadsheet's reader must take as numbers.
    for (const auto &[key, numeric] : {std::pair{"R", true},
                                       {"C", true},
                                       {"N", true},
                                       {"L", true},
                                       {"master_ul", true},
                                       {"measured_loop_ohm", true},
                                       {"measured_idle_ma", true},
                                       {"measured_voltage_v", true},
                                       {"segment", false},
                                       {"cable", false},
                                       {"remarks", false},
                                       {"distribution", false},
                                       {"floor", false}})
        EXPECT_EQ(plan::isNumericPlantColumn(key), numeric) << key;
    // findPlantColumn finds a column by its key and gives its entry, heading included.
    EXPECT_EQ(plan::findPlantColumn("master_ul")->heading, "Master (Lasteinheiten)");
}

// Without the new columns and options, the answer is today's: the default layout adds nothing.
TEST(PlantColumns, NoNewColumnsNoNewAnswers)
{
    const plan::PlantColumns columns = columnsOf({"segment", "cable", "R", "C", "N", "L"});
    // The options are given by position: cable catalogue, check flag, default master unit loads,
    // and the commissioning flag.
    const plan::PlanLayout layout =
        plan::planLayout(columns, {&shipped::cables(), true, {}, false});
    // Even with a catalogue and checking on, a header without the new columns gives the default
    // layout.
    EXPECT_EQ(layout, plan::PlanLayout{});
    // The columns for the default layout must equal those of the overload without a layout.
    EXPECT_EQ(plan::planColumns(columns, layout), plan::planColumns(columns));
}

TEST(PlantCables, TheCatalogueFillsEmptyCells)
{
    const plan::PlantColumns columns = columnsOf({"segment", "cable", "R", "C", "N", "L"});
    // A copy of the shipped catalogue gets one added entry, so the shipped one stays unchanged for
    // the other cases.
    plan::CableCatalogue withUsers = shipped::cables();
    withUsers.add({{"LiYY 2x0,5", "40", plan::ResistanceBasis::Conductor, "80", "115", "own", "",
                    "/home/u/.config/mbusplan/cables.csv"}},
                  "/home/u/.config/mbusplan/cables.csv");
    // Each case gives a row, the decimal separator, whether to check filled cells, the catalogue,
    // and the R, C and message expected after judging.
    const struct {
        const char *name;
        Cells row; // segment, cable, R, C, N, L
        char separator;
        bool check;
        const plan::CableCatalogue *catalogue;
        const char *r, *c, *message;
    } cases[] = {
        {"both cells filled",
         {"S", "J-Y(St)Y 2x0,8", "", "", "50", "2"},
         ',',
         false,
         &shipped::cables(),
         "74",
         "100",
         ""},
        {"re-written with the separator in force",
         {"S", "liyy 2X1.5", "", "", "50", "0.5"},
         '.',
         false,
         &shipped::cables(),
         "26.6",
         "120",
         ""},
        {"a filled cell wins",
         {"S", "J-Y(St)Y 2x0,8", "75", "", "50", "2"},
         ',',
         false,
         &shipped::cables(),
         "75",
         "100",
         ""},
        {"a filled cell that differs, checked",
         {"S", "J-Y(St)Y 2x0,8", "75", "90", "50", "2"},
         ',',
         true,
         &shipped::cables(),
         "75",
         "90",
         "R 75 is not the catalogue's 74 for J-Y(St)Y 2x0,8; C 90 is not the catalogue's 100 "
         "for J-Y(St)Y 2x0,8"},
        {"the same figure written otherwise is no difference",
         {"S", "J-Y(St)Y 2x0,8", "74,0", "1E2", "50", "2"},
         ',',
         true,
         &shipped::cables(),
         "74,0",
         "1E2",
         ""},
        {"an unknown cable, checked",
         {"S", "NYM 3x1,5", "75", "50", "50", "2"},
         ',',
         true,
         &shipped::cables(),
         "75",
         "50",
         "cable 'NYM 3x1,5' is not in the catalogue"},
        {"an unknown cable leaves its cells empty, and says so",
         {"S", "NYM 3x1,5", "", "50", "50", "2"},
         ',',
         false,
         &shipped::cables(),
         "",
         "50",
         "Manque paramètres; cable 'NYM 3x1,5' is not in the catalogue and R is empty"},
        {"both cells empty",
         {"S", "NYM 3x1,5", "", "", "50", "2"},
         ',',
         true,
         &shipped::cables(),
         "",
         "",
         "Manque paramètres; cable 'NYM 3x1,5' is not in the catalogue and R, C are empty"},
        {"no catalogue: the cable is a name",
         {"S", "J-Y(St)Y 2x0,8", "", "", "50", "2"},
         ',',
         false,
         nullptr,
         "",
         "",
         "Manque paramètres"},
        {"the user's entry wins",
         {"S", "LiYY 2x0,5", "", "", "50", "2"},
         ',',
         false,
         &withUsers,
         "80",
         "115",
         ""},
        {"a failure's message first, then the notes",
         {"S", "J-Y(St)Y 2x0,8", "75", "0", "50", "2"},
         ',',
         true,
         &shipped::cables(),
         "75",
         "0",
         "Division par zéro en virgule flottante.; R 75 is not the catalogue's 74 for J-Y(St)Y "
         "2x0,8; C 0 is not the catalogue's 100 for J-Y(St)Y 2x0,8"},
    };
    // Each row is judged with its case's catalogue and check flag, with no default unit loads and
    // no commissioning figures.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::JudgedSegment judged =
            plan::judgePlantSegment(plan::readPlantRow(columns, Cells(c.row), 2), c.separator,
                                    {c.catalogue, c.check, {}, false});
        // The filled R and C are kept in the judged segment, so a filled cell comes back in the
        // row's own decimal separator.
        EXPECT_EQ(judged.segment.resistance, c.r);
        EXPECT_EQ(judged.segment.capacitance, c.c);
        // Where figures are missing the message begins with the missing-parameters text, and a
        // failure's message also comes before the catalogue notes.
        EXPECT_EQ(judged.message, c.message);
    }
    // The filled cells are the answer's, and judged.
    const plan::JudgedSegment filled = plan::judgePlantSegment(
        plan::readPlantRow(columns, {"S", "J-Y(St)Y 2x0,8", "", "", "50", "2"}, 2), ',',
        {&shipped::cables(), false, {}, false});
    // A row whose R and C come only from the catalogue is answered in full.
    const Row row = answerRow(columns, filled, {});
    EXPECT_EQ(row.at("R"), "74");
    // The answer shows the filled R and the length computed from the filled figures.
    EXPECT_EQ(row.at("max_length_km"), "2,882");
}

TEST(PlantRules, MasterAndDistributionCells)
{
    const plan::PlantColumns columns =
        columnsOf({"segment", "R", "C", "N", "L", "master_ul", "distribution"});
    // The header has master_ul and distribution, so the layout adds their answer columns.
    const plan::PlanLayout layout = plan::planLayout(columns, {});
    const struct {
        const char *name;
        Cells row; // segment, R, C, N, L, master_ul, distribution
        std::optional<std::int32_t> option;
        Row expected; // a few cells of the answer
    } cases[] = {
        {"N = capacity works",
         {"S", "75", "50", "50", "2", "50", ""},
         {},
         {{"master_ul", "50"},
          {"limit_300", "Versorgung"},
          {"margin_meters_300", "0"},
          {"highest_rate", "2400"},
          {"status", "ok"}}},
        {"capacity + 1 meters fail at every rate",
         {"S", "75", "50", "51", "2", "50", ""},
         {},
         {{"works_300", "no"},
          {"limit_300", "Master"},
          {"margin_meters_300", "-1"},
          {"limit_9600", "Master"},
          {"highest_rate", ""},
          {"status", "ok"}}},
        {"the option for a row without its own",
         {"S", "75", "50", "50", "2", "", ""},
         40,
         {{"master_ul", "40"}, {"limit_2400", "Master"}, {"margin_meters_2400", "-10"}}},
        {"the row's own wins over the option",
         {"S", "75", "50", "50", "2", "60", ""},
         40,
         {{"master_ul", "60"}, {"limit_2400", "Versorgung"}, {"margin_meters_2400", "10"}}},
        {"spread evenly",
         {"S", "75", "50", "50", "2", "", "even"},
         {},
         {{"distribution", "even"},
          {"even_max_length_km", "5,577"},
          {"even_max_meters", "141"},
          {"limit_300", "Versorgung (verteilt)"},
          {"margin_km_300", "3,577"},
          {"max_length_km", "2,844"}}},
        {"at the far end, named",
         {"S", "75", "50", "50", "2", "", "end"},
         {},
         {{"even_max_length_km", ""}, {"limit_300", "Versorgung"}}},
        {"a capacity that is no number",
         {"S", "75", "50", "50", "2", "viele", ""},
         {},
         {{"status", "error"},
          {"message", "master_ul 'viele' is no number of unit loads (a whole number from 0)"},
          {"max_length_km", ""}}},
        {"a negative capacity",
         {"S", "75", "50", "50", "2", "-1", ""},
         {},
         {{"status", "error"},
          {"message", "master_ul '-1' is no number of unit loads (a whole number from 0)"}}},
        {"an unknown distribution",
         {"S", "75", "50", "50", "2", "", "Even"},
         {},
         {{"status", "error"}, {"message", "distribution 'Even' is neither end nor even"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::JudgedSegment judged = plan::judgePlantSegment(
            plan::readPlantRow(columns, Cells(c.row), 2), ',', {nullptr, false, c.option, false});
        const Row row = answerRow(columns, judged, layout);
        for (const auto &[column, cell] : c.expected)
            EXPECT_EQ(row.at(column), cell) << column;
    }
}

// A master's current note in the row's message: in English for the command line, and in
// German, made from the row's master verdict, for the window and the form.
TEST(PlantRules, TheMastersCurrentNoteInBothWordings)
{
    // The master catalogue is loaded with an empty argument; std::get throws if loading returns a
    // reason instead.
    const auto masters = std::get<plan::MasterCatalogue>(plan::loadMasterCatalogue({}));
    // The "master" column names a master from that catalogue for each row.
    const plan::PlantColumns columns = columnsOf({"segment", "R", "C", "N", "L", "master"});
    plan::PlantOptions options;
    options.masters = &masters;
    const struct {
        const char *name;
        Cells row;
        const char *english, *german;
    } cases[] = {
        {"W60: the warning reached, a reply above the rated current",
         {"S", "71", "120", "60", "1,9", "Relay W60"},
         "The master warns from 90 mA (90 mA idle); with a reply 110 mA, above its 90 mA rated "
         "current",
         "Der Master warnt ab 90 mA (90 mA im Ruhezustand); mit einer Antwort 110 mA, über "
         "seinen 90 mA Nennstrom"},
        {"MBUSD: a reply above the rated current",
         {"S", "71", "120", "30", "1", "Wieland MBUSD"},
         "With a reply 65 mA, above its 45 mA rated current",
         "Mit einer Antwort 65 mA, über seinen 45 mA Nennstrom"},
        {"no note", {"S", "20", "120", "100", "1", "Siemens WZC-P250"}, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::JudgedSegment judged =
            plan::judgePlantSegment(plan::readPlantRow(columns, Cells(c.row), 2), ',', options);
        // The judged message holds the English text, which judgedMessage also gives; the German
        // text is built from the row's master verdict.
        EXPECT_EQ(judged.message, c.english);
        EXPECT_EQ(plan::judgedMessage(judged, plan::Wording::English), c.english);
        EXPECT_EQ(plan::judgedMessage(judged, plan::Wording::German), c.german);
    }
}

// On a named master the meters left are the fewest its rules and the row's master_ul allow: a
// master_ul below the master's own unit loads bounds them too.
TEST(PlantRules, AMasterUlCellBoundsTheMetersLeftOnANamedMaster)
{
    // The master catalogue is loaded as in the test above, and the layout is built with it in the
    // options.
    const auto masters = std::get<plan::MasterCatalogue>(plan::loadMasterCatalogue({}));
    const plan::PlantColumns columns =
        columnsOf({"segment", "R", "C", "N", "L", "master_ul", "master"});
    plan::PlantOptions options;
    options.masters = &masters;
    const plan::PlanLayout layout = plan::planLayout(columns, options);
    const struct {
        const char *name;
        Cells row;
        Row expected;
    } cases[] = {
        {"W60 on 25 unit loads: 30 meters are 5 too many",
         {"S", "74", "100", "30", "1,5", "25", "Relay W60"},
         {{"limit_300", "Master"}, {"margin_meters_300", "-5"}, {"margin_meters_2400", "-5"}}},
        {"WZC-P250 on 60 unit loads: 10 meters left of 50",
         {"S", "71", "120", "50", "2", "60", "Siemens WZC-P250"},
         {{"limit_300", "Versorgung"}, {"margin_meters_300", "10"}, {"margin_meters_2400", "10"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::JudgedSegment judged =
            plan::judgePlantSegment(plan::readPlantRow(columns, Cells(c.row), 2), ',', options);
        const Row row = answerRow(columns, judged, layout);
        for (const auto &[column, cell] : c.expected)
            EXPECT_EQ(row.at(column), cell) << column;
    }
}

TEST(PlantCommissioning, FiguresAndMeasurements)
{
    const plan::PlantColumns columns =
        columnsOf({"segment", "R", "C", "N", "L", "distribution", "measured_loop_ohm",
                   "measured_idle_ma", "measured_voltage_v"});
    // Three measured columns and the distribution column make the layout add the figures and
    // deviation columns.
    const plan::PlanLayout layout = plan::planLayout(columns, {});
    // The last answer column is deviates_voltage_v.
    EXPECT_EQ(plan::planColumns(columns, layout).back(), "deviates_voltage_v");
    const struct {
        const char *name;
        Cells row; // segment, R, C, N, L, distribution, the three measured
        Row expected;
    } cases[] = {
        {"the figures, nothing measured",
         {"S", "75", "50", "50", "2", "", "", "", ""},
         {{"loop_ohm", "150"},
          {"planned_capacitance_nf", "150"},
          {"idle_current_ma", "75"},
          {"drop_v", "11,25"},
          {"even_drop_v", ""},
          {"measured_loop_ohm", ""},
          {"deviates_loop_ohm", ""},
          {"deviates_voltage_v", ""},
          {"message", ""}}},
        {"within 10 %, and exactly 10 % off",
         {"S", "75", "50", "50", "2", "", "160", "82,5", "11"},
         {{"measured_loop_ohm", "160"},
          {"deviates_loop_ohm", "no"},
          {"deviates_idle_ma", "no"},
          {"deviates_voltage_v", "no"}}},
        {"more than 10 % off",
         {"S", "75", "50", "50", "2", "", "165,5", "60", "12,5"},
         {{"deviates_loop_ohm", "yes"},
          {"deviates_idle_ma", "yes"},
          {"deviates_voltage_v", "yes"},
          {"status", "ok"}}},
        {"spread evenly: the drop held against the spread one",
         {"S", "75", "50", "50", "2", "even", "", "", "5,8"},
         {{"drop_v", "11,25"}, {"even_drop_v", "5,7375"}, {"deviates_voltage_v", "no"}}},
        {"a measured text that is no number is noted",
         {"S", "75", "50", "50", "2", "", "150 Ohm", "", ""},
         {{"deviates_loop_ohm", ""},
          {"status", "ok"},
          {"message",
           "measured_loop_ohm: '150 Ohm' n'est pas une valeur en virgule flottante correcte."}}},
        {"no figures where the segment is not judged",
         {"S", "75", "0", "50", "2", "", "150", "", ""},
         {{"loop_ohm", ""}, {"deviates_loop_ohm", ""}, {"status", "error"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::JudgedSegment judged =
            plan::judgePlantSegment(plan::readPlantRow(columns, Cells(c.row), 2), ',');
        const Row row = answerRow(columns, judged, layout);
        for (const auto &[column, cell] : c.expected)
            EXPECT_EQ(row.at(column), cell) << column;
    }

    // Asked for without a measured column: the figures alone.
    const plan::PlantColumns plain = columnsOf({"segment", "R", "C", "N", "L"});
    // The fourth option asks for the commissioning figures, so they come without any measured
    // column.
    const plan::PlantOptions asked{nullptr, false, {}, true};
    const Cells names = plan::planColumns(plain, plan::planLayout(plain, asked));
    // Only the four figures are appended at the end; no deviation columns are added.
    EXPECT_EQ((Cells(names.end() - 4, names.end())),
              (Cells{"loop_ohm", "planned_capacitance_nf", "idle_current_ma", "drop_v"}));
}

// The figures come back as text in the given decimal separator, rounded as the expected strings
// show.
TEST(Commissioning, FiguresByTheirText)
{
    const struct {
        plan::Segment segment;
        char separator;
        // The spread drop is the drop × (N + 1) / (2N): 11,25 × 51/100 = 5,7375 and 0,555 × 11/20
        // = 0,30525.
        const char *loop, *capacitance, *idle, *drop, *spreadDrop;
    } cases[] = {
        {{"75", "50", "50", "2"}, ',', "150", "150", "75", "11,25", "5,7375"},
        {{"74", "100", "10", "0,5"}, ',', "37", "60", "15", "0,555", "0,30525"},
        {{"26.6", "120", "250", "1.2"}, '.', "31.92", "394", "375", "11.97", "6.00894"},
        {{"75", "50", "1", "0"}, ',', "0", "1", "1,5", "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.segment.resistance) + " " + std::string(c.segment.length));
        const plan::CommissioningFigures figures =
            plan::commissioningFigures(c.segment, plan::Distribution::Even, c.separator);
        // Every case here is computed, so the outcome is Ok.
        EXPECT_EQ(figures.outcome.status, bus::Status::Ok);
        EXPECT_EQ(figures.loopOhm, c.loop);
        EXPECT_EQ(figures.capacitanceNf, c.capacitance);
        EXPECT_EQ(figures.idleMa, c.idle);
        EXPECT_EQ(figures.dropV, c.drop);
        EXPECT_EQ(figures.spreadDropV, c.spreadDrop);
    }
    // R and L of 1E4000 overflow a double, so the outcome carries the overflow message and the
    // figures stay empty.
    const plan::CommissioningFigures huge =
        plan::commissioningFigures({"1E4000", "50", "50", "1E4000"}, plan::Distribution::End, ',');
    EXPECT_EQ(huge.outcome.message, "Débordement en virgule flottante.");
    EXPECT_EQ(huge.loopOhm, "");
    // All at the far end: no spread drop.
    EXPECT_EQ(plan::commissioningFigures({"75", "50", "50", "2"}, plan::Distribution::End, ',')
                  .spreadDropV,
              "");

    // The band is 10 % of the planned value either way: 165 and 135 against 150 stay within it,
    // 165,5 and 134 fall outside.
    EXPECT_EQ(plan::compareMeasured("165", "150", ',').deviates, false);
    EXPECT_EQ(plan::compareMeasured("165,5", "150", ',').deviates, true);
    EXPECT_EQ(plan::compareMeasured("135", "150", ',').deviates, false);
    EXPECT_EQ(plan::compareMeasured("134", "150", ',').deviates, true);
    // An empty measured cell gives no answer rather than false.
    EXPECT_EQ(plan::compareMeasured("", "150", ',').deviates, std::nullopt);
    // Against a planned 0, any measured value other than 0 deviates.
    EXPECT_EQ(plan::compareMeasured("0,1", "0", ',').deviates, true);
    // With ',' as the separator "1.5" is no number, and the problem names the text as written.
    EXPECT_EQ(plan::compareMeasured("1.5", "150", ',').problem,
              "'1.5' n'est pas une valeur en virgule flottante correcte.");
}
