// The sheets of .xlsx and .ods files: every kind of cell as LibreOffice saves it (the fixtures
// made by tests/data/plants/make_fixtures.sh), the texts of numbers and cell names, and hostile
// archives, each stopped with the limit it passed.

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "files/sheet.h"
#include "tests/support/zip_maker.h"

namespace {

using files::CellKind;
using testing_support::ZipPart;

// Reads spreadsheet fixtures and generated archives through files::SheetReader and compares the
// rows it hands out, or the problem it reports, with exact expected texts. readSheet opens a
// descriptor, wraps it in a ZipArchive, pulls rows with next() until that returns false, then
// reads problem() and sheet(). shown() turns each row into one comparable string. Fixture tests
// take files from MBUS_PLANTS. The others build archives with the zip maker in a fresh mkdtemp
// folder, may rewrite a part's recorded size, and read the result back. Limit cases check both the
// message and how many rows came out before the stop.
struct ReadSheet {
    std::vector<files::SheetRow> rows; // the first 100
    std::size_t count = 0;             // all
    std::string problem;
    std::string sheet;
};

// Counts every row but copies only the first 100, so a case that runs to 268 rows of a megabyte
// each does not also hold them all here.
ReadSheet readSheet(const std::string &path, const std::string &sheet = {}, char separator = ',')
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // EXPECT_GE does not return, so a file that cannot be opened still goes on to build the
    // reader, and the result is whatever the reader then reports.
    EXPECT_GE(fd, 0) << path;
    ReadSheet read;
    {
        // The reader, and the archive it owns through the unique_ptr, lives in this inner scope so
        // both are destroyed before the descriptor is closed below.
        files::SheetReader reader(std::make_unique<files::ZipArchive>(fd), {sheet, separator});
        files::SheetRow row;
        while (reader.next(row))
            if (++read.count <= 100)
                read.rows.push_back(row);
        // problem() and sheet() are read only after next() has returned false, so they describe
        // how the whole read ended.
        read.problem = reader.problem();
        read.sheet = reader.sheet();
    }
    ::close(fd);
    return read;
}

// A row as "3: C=segment(text) D=R(text)".
std::string shown(const files::SheetRow &row)
{
    // Indexed by static_cast<int>(kind), so this list assumes the enumerators run from 0 to 7 in
    // exactly this order.
    static const char *const kinds[] = {"empty", "text",    "number", "date",
                                        "time",  "boolean", "error",  "uncomputed"};
    std::string text = std::to_string(row.number) + ":";
    // Empty cells are skipped, but i still advances, so later cells keep their own column: index 2
    // shows as C even when A and B are empty.
    for (std::size_t i = 0; i < row.cells.size(); ++i)
        if (row.cells[i].kind != CellKind::Empty)
            text += " " + files::columnName(i) + "=" + row.cells[i].text + "(" +
                    kinds[static_cast<int>(row.cells[i].kind)] + ")";
    return text;
}

// Both formats must give identical rows, decimal comma included, since readSheet defaults the
// separator to ','. The first row shown is numbered 3, so row numbers are the sheet's own and not
// a count of rows read.
TEST(Sheet, EveryKindOfCellAsSaved)
{
    const std::vector<std::string> expected = {
        "3: C=segment(text) D=R(text) E=C(text) F=N(text) G=L(text) H=remarks(text)",
        "4: C=formula(text) D=75(number) E=50(number) F=50(number) G=0,333333333333333(number) "
        "H=2024-03-01(date)",
        "5: C=date(text) D=75(number) E=50(number) F=50(number) G=2024-03-01(date) "
        "H=12:30:00(time)",
        "6: C=time(text) D=75(number) E=12:30:00(time) F=50(number) G=2(number) H=TRUE(boolean)",
        "7: C=boolean(text) D=75(number) E=50(number) F=FALSE(boolean) G=2(number) "
        "H=#DIV/0!(error)",
        "8: C=error(text) D=#DIV/0!(error) E=50(number) F=50(number) G=2(number) H=0,05(number)",
        "9: C=alike(text) D=75(number) E=50(number) F=10(number) G=0,5(number)",
        "10: C=alike(text) D=75(number) E=50(number) F=10(number) G=0,5(number)",
        "11: C=alike(text) D=75(number) E=50(number) F=10(number) G=0,5(number)",
    };
    for (const char *file : {"kinds.xlsx", "kinds.ods"}) {
        SCOPED_TRACE(file);
        const ReadSheet read = readSheet(std::string(MBUS_PLANTS) + "/" + file);
        EXPECT_EQ(read.problem, "");
        // No sheet was named, yet the reader still reports by name the sheet it read.
        EXPECT_EQ(read.sheet, "Arten");
        std::vector<std::string> rows;
        for (const files::SheetRow &row : read.rows)
            rows.push_back(shown(row));
        EXPECT_EQ(rows, expected);
    }
}

TEST(Sheet, ASheetByName)
{
    for (const char *file : {"plant.xlsx", "plant.ods"}) {
        SCOPED_TRACE(file);
        const std::string path = std::string(MBUS_PLANTS) + "/" + file;
        // The sheet is picked by name and '.' is passed as the separator. The second row kept is
        // numbered 2, so this sheet starts at row 1.
        const ReadSheet reserve = readSheet(path, "Reserve", '.');
        EXPECT_EQ(reserve.problem, "");
        ASSERT_EQ(reserve.rows.size(), 3u);
        EXPECT_EQ(shown(reserve.rows[1]),
                  "2: A=Reserve 1(text) B=75(number) C=50(number) D=20(number) E=1(number)");
        // An unknown name gives a problem that lists the sheets the file does have.
        EXPECT_EQ(readSheet(path, "Nope").problem, "no sheet 'Nope' (its sheets: Anlage, Reserve)");
        // Paragraphs of a cell are its lines; quotes and umlauts are as typed.
        const ReadSheet plant = readSheet(path);
        ASSERT_EQ(plant.rows.size(), 7u);
        EXPECT_EQ(plant.rows[5].cells[0].text, "B\xC3\xBCro \"Ost\"");
        EXPECT_EQ(plant.rows[5].cells[6].text, "Z\xC3\xA4hler\nim Flur");
        // Without a separator argument, the default ',' appears in this fraction's text.
        EXPECT_EQ(plant.rows[5].cells[5].text, "0,416666666666667");
    }
}

TEST(Sheet, NumbersAndNames)
{
    // numberText never uses an exponent. 2^-20 and 1e21 are written out in full, a negative zero
    // keeps its sign, and 1/3 gets sixteen digits.
    EXPECT_EQ(files::numberText(0.5, ','), "0,5");
    EXPECT_EQ(files::numberText(100000, '.'), "100000");
    EXPECT_EQ(files::numberText(1.0 / 3, ','), "0,3333333333333333");
    EXPECT_EQ(files::numberText(0x1p-20, '.'), "0.00000095367431640625");
    EXPECT_EQ(files::numberText(-0.0, '.'), "-0");
    EXPECT_EQ(files::numberText(1e21, '.'), "1000000000000000000000");
    // Columns are counted from 0: 25 is Z, 26 wraps to AA, and 16383 gives XFD, the last column
    // the limit messages name.
    EXPECT_EQ(files::columnName(0), "A");
    EXPECT_EQ(files::columnName(25), "Z");
    EXPECT_EQ(files::columnName(26), "AA");
    EXPECT_EQ(files::columnName(16383), "XFD");
    // The column is 0-based while the row number is used as given: column 5 and row 7 give F7.
    EXPECT_EQ(files::cellName(5, 7), "F7");
}

// What programs other than spreadsheets write: formulas whose values were never computed, a
// truth value saved as a number, a shared string named by no whole number.
TEST(Sheet, WhatGeneratorsWrite)
{
    // mkdtemp rewrites the XXXXXX in place, so folder then holds the created directory's path.
    char folder[] = "/tmp/mbus-sheet-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/written.zip";
    const struct {
        const char *name;
        std::vector<ZipPart> parts;
        std::string row; // as shown()
        std::string problem;
    } cases[] = {
        {"formulas without values (.xlsx)",
         testing_support::xlsxParts("<row r=\"1\"><c r=\"A1\"><f>1+1</f></c><c r=\"B1\" "
                                    "t=\"str\"><f>\"a\"</f></c><c r=\"C1\"><f>1</f><v>1</v></c>"
                                    "</row>"),
         "1: A=(uncomputed) B=(uncomputed) C=1(number)", ""},
        {"formulas without values (.ods)",
         testing_support::odsParts(
             "<table:table table:name=\"A\"><table:table-row><table:table-cell "
             "table:formula=\"of:=1+1\"/><table:table-cell table:formula=\"of:=1\" "
             "office:value-type=\"float\"/><table:table-cell table:formula=\"of:=1\" "
             "office:value-type=\"float\" office:value=\"1\"/></table:table-row></table:table>"),
         "1: A=(uncomputed) B=(uncomputed) C=1(number)", ""},
        {"a truth value saved as a number (.ods)",
         testing_support::odsParts(
             "<table:table table:name=\"A\"><table:table-row><table:table-cell "
             "office:value-type=\"float\" office:value=\"1\" calcext:value-type=\"boolean\"/>"
             "<table:table-cell office:value-type=\"float\" office:value=\"0\" "
             "calcext:value-type=\"boolean\"/></table:table-row></table:table>"),
         "1: A=TRUE(boolean) B=FALSE(boolean)", ""},
        {"a shared string of no whole number (.xlsx)",
         testing_support::xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0.5</v></c></row>",
                                    "<si><t>segment</t></si>"),
         "", "cell A1 names shared string 0.5, which its workbook does not have"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(file.c_str());
        ASSERT_TRUE(testing_support::writeZip(file, c.parts));
        const ReadSheet read = readSheet(file);
        EXPECT_EQ(read.problem, c.problem);
        // A case that stops with a problem before any row has no row to show, and expects the
        // empty text.
        EXPECT_EQ(read.rows.empty() ? "" : shown(read.rows[0]), c.row);
    }
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

// A time cell's duration is a clock's text where it can be one, the cell's own text beyond.
TEST(Sheet, DurationsOfTimeCells)
{
    char folder[] = "/tmp/mbus-sheet-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/times.ods";
    // Each duration with its expected text. 36H05M00.5S shows as 36:05:01: the half second is
    // rounded up and the hours are not folded into days. A duration that is too large, not finite,
    // negative or not a number comes back as its own text.
    const struct {
        const char *duration;
        const char *text;
    } cases[] = {
        {"PT12H30M00S", "12:30:00"},
        {"PT36H05M00.5S", "36:05:01"},
        {"PT999999999H", "999999999:00:00"},
        // Beyond what a clock of counted seconds shows, or no duration.
        {"PT7333333333333333333333333333333333333333333333333333333333332H00M00S",
         "PT7333333333333333333333333333333333333333333333333333333333332H00M00S"},
        {"PT9223372036854775807M", "PT9223372036854775807M"},
        {"PT1e300S", "PT1e300S"},
        {"PTnanH", "PTnanH"},
        {"PT-5H", "PT-5H"},
    };
    // All durations go into one row as consecutive cells, so cell i answers case i.
    std::string cells;
    for (const auto &c : cases)
        cells += std::string("<table:table-cell office:value-type=\"time\" office:time-value=\"") +
                 c.duration + "\"/>";
    ASSERT_TRUE(testing_support::writeZip(
        file, testing_support::odsParts("<table:table table:name=\"A\"><table:table-row>" + cells +
                                        "</table:table-row></table:table>")));
    const ReadSheet read = readSheet(file);
    EXPECT_EQ(read.problem, "");
    ASSERT_EQ(read.rows.size(), 1u);
    // The cell count must equal the case count, so no duration is dropped or doubled.
    ASSERT_EQ(read.rows[0].cells.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(read.rows[0].cells[i].text, cases[i].text) << cases[i].duration;
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

// Each test gets its own fresh folder, and TearDown removes it whether or not the test passed.
class HostileSheet : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/mbus-sheet-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
    }
    void TearDown() override { std::system(("rm -rf '" + m_folder + "'").c_str()); }
    std::string path(const std::string &name) const { return m_folder + "/" + name; }
    std::string m_folder;
};

// Every generated .ods table is named Anlage, so readSheet's default choice finds it.
std::string odsTable(const std::string &rows)
{
    return "<table:table table:name=\"Anlage\">" + rows + "</table:table>";
}

// attributes is appended directly after the value type, so it must begin with a space. text goes
// in unescaped, so it may carry markup such as <text:s/>.
std::string textCell(const std::string &text, const std::string &attributes = {})
{
    return "<table:table-cell office:value-type=\"string\"" + attributes + "><text:p>" + text +
           "</text:p></table:table-cell>";
}

// Elements inside each other, depth deep.
std::string nested(int depth)
{
    // nested(200) gives 200 opening tags then 200 closing ones: well-formed, but deeper than the
    // 128 the reader allows.
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<x>";
    for (int i = 0; i < depth; ++i)
        xml += "</x>";
    return xml;
}

TEST_F(HostileSheet, EachStopsAtItsLimit)
{
    // The tail of the reader's message for an oversized row, shared by the two row-size cases.
    const std::string mib = "1 MiB of text, the most a row may";
    struct Case {
        const char *name;
        std::vector<ZipPart> parts;
        std::string problem;
        // Cases that stop before their first row keep the default of 0.
        std::size_t rows = 0; // read before it stops
        // When set, this part's size as recorded in the archive is rewritten to statedSize after
        // the archive is written.
        std::string statedPart = {};
        std::uint32_t statedSize = 0;
    };
    // odsParts' own entries plus kMaxArchiveEntries more. The message expects 10002, so odsParts
    // gives two: 10000 + 2.
    std::vector<ZipPart> manyEntries = testing_support::odsParts(odsTable(""));
    for (std::size_t i = 0; i < files::kMaxArchiveEntries; ++i)
        manyEntries.push_back({"e" + std::to_string(i), ""});
    // Entry 1 is content.xml, which the expected message names. It holds 1 MiB of spaces with 300
    // as ZipPart's third value, and it must be refused by its stated size.
    std::vector<ZipPart> bomb = testing_support::odsParts("");
    bomb[1] = {"content.xml", std::string(1 << 20, ' '), 300};
    // 256 MiB is 268,435,456 bytes. A row of 1,000,000 spaces plus x holds 1,000,001 bytes, so 268
    // rows (268,000,268) fit and row 269 passes the limit. Sixty x's in 16384 columns is 983,040
    // bytes per row, so 273 rows (268,369,920) fit and row 274 does not. A space count of
    // 99999999999 exceeds 32 bits and still meets the 1 MiB row limit.
    const Case cases[] = {
        {"a zip bomb, refused before it unpacks", bomb,
         "content.xml unpacks to more than 256 MiB, the most a plant file's parts may unpack to"},
        {"a shared-strings table of 4 GiB", testing_support::xlsxParts(""),
         "xl/sharedStrings.xml unpacks to more than 256 MiB, the most a plant file's parts may "
         "unpack to",
         0, "xl/sharedStrings.xml", 0xFFFFFFF0u},
        {"a part that states less than it holds",
         testing_support::odsParts(
             odsTable("<table:table-row>" + textCell("segment") + "</table:table-row>")),
         "its archive is damaged in content.xml (its checksum does not match)", 0, "content.xml",
         100},
        {"too many entries", manyEntries,
         "its archive holds 10002 entries, more than the 10000 a spreadsheet may have"},
        {"a million columns (.ods)",
         testing_support::odsParts(odsTable(
             "<table:table-row>" + textCell("x", " table:number-columns-repeated=\"1000000\"") +
             "</table:table-row>")),
         "row 1 has a cell beyond column XFD: a sheet has at most 16384 columns"},
        {"a cell beyond XFD (.xlsx)",
         testing_support::xlsxParts("<row r=\"1\"><c r=\"XFE1\" t=\"inlineStr\"><is><t>x</t></is>"
                                    "</c></row>"),
         "row 1 has a cell beyond column XFD: a sheet has at most 16384 columns"},
        {"a cell of a name no sheet has",
         testing_support::xlsxParts("<row r=\"1\"><c r=\"AAAAA1\" t=\"n\"><v>1</v></c></row>"),
         "cell AAAAA1 lies beyond column XFD: a sheet has at most 16384 columns"},
        {"a row beyond the last",
         testing_support::odsParts(
             odsTable("<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell/>"
                      "</table:table-row><table:table-row>" +
                      textCell("x") + "</table:table-row>")),
         "row 1048577 lies beyond row 1048576, the last a sheet may have"},
        {"the empty rows before it are only counted",
         testing_support::odsParts(odsTable(
             "<table:table-row table:number-rows-repeated=\"1048575\"><table:table-cell "
             "table:number-columns-repeated=\"16384\"/></table:table-row><table:table-row>" +
             textCell("x") + "</table:table-row>")),
         "", 1},
        // Repetition counts against the sheet's text as it is handed out: 256 rows of 1 MB fit.
        {"a row of 1 MB saved once for a million",
         testing_support::odsParts(
             odsTable("<table:table-row table:number-rows-repeated=\"1048575\">" +
                      textCell("<text:s text:c=\"1000000\"/>x") + "</table:table-row>")),
         "row 269 brings the sheet's text past 256 MiB, the most a sheet may hold", 268},
        {"cells saved once for a whole row, the row for a million",
         testing_support::odsParts(
             odsTable("<table:table-row table:number-rows-repeated=\"1048575\">" +
                      textCell(std::string(60, 'x'), " table:number-columns-repeated=\"16384\"") +
                      "</table:table-row>")),
         "row 274 brings the sheet's text past 256 MiB, the most a sheet may hold", 273},
        {"one shared string named by many rows",
         testing_support::xlsxParts(
             [] {
                 // 300 rows that each name shared string 0, which holds 1,000,000 bytes. Each use
                 // counts again, so 268 rows (268,000,000 bytes) fit and row 269 stops the read,
                 // as in the repeated-row case.
                 std::string rows;
                 for (int r = 0; r < 300; ++r)
                     rows += "<row><c t=\"s\"><v>0</v></c></row>";
                 return rows;
             }(),
             "<si><t>" + std::string(1000000, 'x') + "</t></si>"),
         "row 269 brings the sheet's text past 256 MiB, the most a sheet may hold", 268},
        {"rows out of the sheet's order",
         testing_support::xlsxParts("<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>x</t></is>"
                                    "</c></row><row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is>"
                                    "<t>y</t></is></c></row>"),
         "row 3 stands after row 5, out of the sheet's order", 1},
        {"deep nesting", testing_support::odsParts(nested(200)),
         "content.xml nests its elements deeper than 128, the most a spreadsheet's part may"},
        {"entities that expand",
         {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
          {"content.xml", "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY "
                          "b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><d>&b;</d>"}},
         "content.xml declares a document type, which no spreadsheet's part does"},
        {"XML that is not well-formed", testing_support::odsParts("<table:table></x>"),
         "content.xml line 1: not well-formed XML (mismatched tag)"},
        {"a row of more than 1 MiB (.xlsx)",
         testing_support::xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                                    std::string(files::kMaxRecordBytes + 1, 'x') +
                                    "</t></is></c></row>"),
         "row 1 holds more than " + mib},
        {"spaces of more than 1 MiB (.ods)",
         testing_support::odsParts(odsTable("<table:table-row>" +
                                            textCell("<text:s text:c=\"99999999999\"/>") +
                                            "</table:table-row>")),
         "row 1 holds more than " + mib},
        {"a shared string that is not there",
         testing_support::xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>",
                                    "<si><t>segment</t></si>"),
         "cell A1 names shared string 5, which its workbook does not have"},
        {"a zip archive of something else",
         {{"word/document.xml", "<w/>"}},
         "a zip archive, but neither an .xlsx nor an .ods spreadsheet"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("hostile.zip");
        ::unlink(file.c_str());
        ASSERT_TRUE(testing_support::writeZip(file, c.parts));
        // Only cases that name a part get its recorded size overwritten, after the archive is
        // written and before it is read.
        if (!c.statedPart.empty()) {
            ASSERT_TRUE(testing_support::stateSize(file, c.statedPart, c.statedSize));
        }
        const ReadSheet read = readSheet(file);
        EXPECT_EQ(read.problem, c.problem);
        // The count checks that the reader stopped exactly there, not merely that it gave the
        // right message.
        EXPECT_EQ(read.count, c.rows);
    }
    // The file starts with the zip local-header signature but has no readable central directory.
    std::ofstream(path("garbage.xlsx"), std::ios::binary) << "PK\x03\x04 and nothing of a zip";
    EXPECT_EQ(readSheet(path("garbage.xlsx")).problem,
              "a damaged zip archive, or one cut short: its directory cannot be read");
}

} // namespace
