// The one reader of plant files: the separator its header names, the encodings, a row that is
// no text in its encoding, the limits' messages, the header's cells, and the sheets of .xlsx
// and .ods files with their cells of every kind.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "files/csv_reader.h"
#include "plan/plant_file.h"
#include "tests/support/zip_maker.h"

namespace {

using Cells = std::vector<std::string>;

class PlantFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable array
        // rather than a pointer to a literal; each test thus gets a folder of its own.
        char name[] = "/tmp/mbus-plant-XXXXXX";
        // An assertion that fails in SetUp ends the test before its body runs, so no test writes
        // into a folder that was never made.
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
    }
    // Removes the folder with every file the test wrote into it, including archives written beside
    // plant.csv.
    void TearDown() override { std::system(("rm -rf '" + m_folder + "'").c_str()); }
    // Every call writes the same plant.csv, so a case's text replaces the previous case's file;
    // the returned path is what PlantFile opens.
    std::string write(const std::string &text) const
    {
        const std::string file = m_folder + "/plant.csv";
        // Binary mode keeps "\r\n", lone "\r" and NUL bytes exactly as given, which the line-end
        // and UTF-16 cases need; the temporary stream is closed at the end of this statement,
        // before the file is read.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::string m_folder;
};

// The segments' names and their row errors, as "name|error".
Cells rows(plan::PlantFile &file)
{
    Cells all;
    // One segment is reused for every row, so a row's name and error are copied out before next
    // overwrites them.
    plan::PlantSegment segment;
    // next stops at the end of the rows or at a limit that ends the reading; rows with a row error
    // still come through with their error text.
    while (file.next(segment))
        all.push_back(segment.name + "|" + segment.rowError);
    return all;
}

TEST_F(PlantFileTest, TheSeparatorTheHeaderNames)
{
    struct Case {
        const char *name;
        std::string text;
        // The decimal separator, which decides between delimiters only where more than one reads
        // every column.
        char separator;
        char delimiter;
        Cells segments;
    };
    // In the last case, splitting by ';' gives segment, R, C, N, L and "a,segment,R,C,N,L", while
    // splitting by ',' gives "segment;R;C;N;L;a", segment, R, C, N, L, so both read every column;
    // with ',' as the decimal separator, ';' is taken.
    const Case cases[] = {
        {"',' under the ',' decimal separator",
         "segment,R,C,N,L\nA,75,50,50,2\n",
         ',',
         ',',
         {"A|"}},
        {"';' under '.'", "segment;R;C;N;L\nA;75;50;50;2\n", '.', ';', {"A|"}},
        {"a tab", "segment\tR\tC\tN\tL\nA\t75\t50\t50\t2\n", ',', '\t', {"A|"}},
        {"quoted names",
         "\"segment\",\"R\",\"C\",\"N\",\"L\"\n\"A,B\",75,50,50,2\n",
         ',',
         ',',
         {"A,B|"}},
        // Both ';' and ',' name every column: the decimal separator's rule decides.
        {"two that name them",
         "segment;R;C;N;L;a,segment,R,C,N,L\nA;75;50;50;2;x\n",
         ',',
         ';',
         {"A|"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the decimal separator, not the cell delimiter; the delimiter is
        // found from the header.
        plan::PlantFile file(write(c.text), c.separator);
        ASSERT_TRUE(file.readHeader()) << file.problem();
        EXPECT_EQ(file.delimiter(), c.delimiter);
        EXPECT_EQ(file.format(), plan::PlantFormat::Csv);
        EXPECT_EQ(rows(file), c.segments);
    }
}

// What spreadsheets write around a table: Excel's "sep=" line naming the separator, lines of
// separators only for empty rows, a header padded with empty cells.
TEST_F(PlantFileTest, AroundTheTable)
{
    struct Case {
        const char *name;
        std::string text;
        char delimiter;
        Cells segments;
    };
    // Rows such as ";;;;" or "\"\";;;;" hold only empty cells and yield no segment, whether
    // before, among or after the rows.
    const Case cases[] = {
        {"sep= names the separator", "sep=,\nsegment,R,C,N,L\nA,75,50,50,2\n", ',', {"A|"}},
        {"sep= with CRLF", "sep=;\r\nsegment;R;C;N;L\r\nA;75;50;50;2\r\n", ';', {"A|"}},
        // Where both would name the columns, the line decides.
        {"sep= over the guess",
         "sep=;\nsegment;R;C;N;L;a,segment,R,C,N,L\nA;75;50;50;2;x\n",
         ';',
         {"A|"}},
        {"lines of separators only",
         "segment;R;C;N;L\n;;;;\nA;75;50;50;2\n;;;;;;;;\n\"\";;;;\n",
         ';',
         {"A|"}},
        {"separators before the header", ";;;;\nsegment;R;C;N;L\nA;75;50;50;2\n", ';', {"A|"}},
        {"a header padded with empty cells",
         "segment;R;C;N;L;;;note\nA;75;50;50;2;;;x\n",
         ';',
         {"A|"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plan::PlantFile file(write(c.text), ',');
        ASSERT_TRUE(file.readHeader()) << file.problem();
        EXPECT_EQ(file.delimiter(), c.delimiter);
        EXPECT_EQ(rows(file), c.segments);
    }
    plan::PlantFile named(write("sep=|\nsegment;R;C;N;L\n"), ',');
    EXPECT_FALSE(named.readHeader());
    EXPECT_EQ(named.problem(), "line 2: no column 'segment'");
}

TEST_F(PlantFileTest, AHeaderThatNoSeparatorReads)
{
    // The tab splits this header into "segment|R|C|N|L" and "x", so no delimiter yields a column
    // 'segment'; the message shows the line with the tab written as \t.
    plan::PlantFile file(write("segment|R|C|N|L\tx\n"), ',');
    EXPECT_FALSE(file.readHeader());
    EXPECT_EQ(file.problem(), "line 1: no column 'segment': the header reads "
                              "\"segment|R|C|N|L\\tx\" (its cells separated by ';', ',' or a tab)");
    // A header of 70 characters is quoted as its first 60 followed by "...".
    plan::PlantFile longLine(write(std::string(70, 'a') + "\n"), ',');
    EXPECT_FALSE(longLine.readHeader());
    EXPECT_EQ(longLine.problem(), "line 1: no column 'segment': the header reads \"" +
                                      std::string(60, 'a') +
                                      "...\" (its cells separated by ';', ',' or a tab)");
}

TEST_F(PlantFileTest, Encodings)
{
    struct Case {
        const char *name;
        std::string bytes;
        std::optional<files::Encoding> given;
        files::Encoding taken;
        Cells segments;
    };
    const std::string header = "segment;R;C;N;L\r\n";
    // Builds UTF-16LE with its byte-order mark by following each character with a zero byte, which
    // holds only for ASCII input.
    const auto utf16le = [](const std::string &ascii) {
        std::string bytes = "\xFF\xFE";
        for (const char c : ascii)
            bytes += std::string{c, '\0'};
        return bytes;
    };
    // The detected or given encoding is converted to UTF-8, so a Windows-1252 byte for ä comes
    // back as the two UTF-8 bytes of ä.
    const Case cases[] = {
        {"UTF-8",
         header + "Z\xC3\xA4hler;75;50;50;2\r\n",
         {},
         files::Encoding::Utf8,
         {"Z\xC3\xA4hler|"}},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF" + header + "A;75;50;50;2\n",
         {},
         files::Encoding::Utf8,
         {"A|"}},
        {"Windows-1252",
         header + "Z\xE4hler;75;50;50;2\r\n",
         {},
         files::Encoding::Windows1252,
         {"Z\xC3\xA4hler|"}},
        {"UTF-16LE, tab-separated",
         utf16le("segment\tR\tC\tN\tL\r\nA\t75\t50\t50\t2\r\n"),
         {},
         files::Encoding::Utf16Le,
         {"A|"}},
        {"a byte of no UTF-8 after the first 64 KiB",
         header + "A;75;50;50;2\n" + std::string(70000, '\n') + "Z\xE4hler;75;50;50;2\n",
         {},
         files::Encoding::Utf8,
         {"A|", "Z\xEF\xBF\xBDhler|line 70003 holds bytes that are no valid UTF-8"}},
        {"Windows-1252 given for UTF-8",
         header + "Z\xC3\xA4;75;50;50;2\n",
         files::Encoding::Windows1252,
         files::Encoding::Windows1252,
         {"Z\xC3\x83\xC2\xA4|"}},
        {"UTF-8 given for Windows-1252",
         header + "Z\xE4;75;50;50;2\n",
         files::Encoding::Utf8,
         files::Encoding::Utf8,
         {"Z\xEF\xBF\xBD|line 2 holds bytes that are no valid UTF-8"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument holds the encoding to force (none lets the reader detect it) and the
        // sheet to read.
        plan::PlantFile file(write(c.bytes), ',', {c.given, {}});
        ASSERT_TRUE(file.readHeader()) << file.problem();
        EXPECT_EQ(file.encoding(), c.taken);
        EXPECT_EQ(rows(file), c.segments);
        EXPECT_EQ(file.readError(), 0);
    }
}

TEST_F(PlantFileTest, LimitsEndTheReading)
{
    const std::string header = "segment;R;C;N;L\n";
    struct Case {
        const char *name;
        std::string text;
        Cells segments;
        std::string problem;
    };
    // Each case hits a limit in the rows, so the header reads and only the rows before the limit
    // come through.
    const Case cases[] = {
        {"a line of more than 1 MiB",
         header + "A;75;50;50;2\n" + std::string(files::kMaxRecordBytes + 1, 'x') + "\n",
         {"A|"},
         "line 3 is longer than 1 MiB, the most a row may be"},
        {"a quote that runs on",
         header + "\"A;75;50;50;2\n" + std::string(files::kMaxRecordBytes, 'x'),
         {},
         "line 2 opens a quote that is not closed within 1 MiB, the most a row may be"},
        {"too many cells",
         header + std::string(files::kMaxCells, ';') + "\n",
         {},
         "line 2 has more than 16384 cells, the most a row may have"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plan::PlantFile file(write(c.text), ',');
        // The limits end the reading with EFBIG and readProblem, while problem stays for what the
        // header lacks.
        ASSERT_TRUE(file.readHeader());
        EXPECT_EQ(rows(file), c.segments);
        EXPECT_EQ(file.readError(), EFBIG);
        EXPECT_EQ(file.readProblem(), c.problem);
    }
}

TEST_F(PlantFileTest, AnOldWorkbookIsNamed)
{
    // The length 10 is needed because the bytes hold NULs that would otherwise end the string;
    // these are the same eight signature bytes as the compound file below, followed by two NULs.
    plan::PlantFile file(write(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10)), ',');
    EXPECT_FALSE(file.readHeader());
    EXPECT_EQ(file.readError(), EINVAL);
    EXPECT_EQ(file.readProblem(),
              "an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx, .ods or CSV");
}

// Files that are no plant as they stand, each named plainly.
TEST_F(PlantFileTest, WhatCannotBeReadIsNamed)
{
    const std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // A compound file of 512-byte sectors whose directory, in sector 1, names the stream of an
    // encrypted workbook.
    std::string encrypted = compound + std::string(1536 - compound.size(), '\0');
    // The value 9 makes sectors 2^9 = 512 bytes; the header fills the first 512 bytes, so sector n
    // starts at 512 × (n + 1).
    encrypted[0x1E] = 9;
    // The directory starts in sector 1, at byte 512 × 2 = 1024, which is where the stream's name
    // is written below.
    encrypted[0x30] = 1;
    const std::string stream = "EncryptedPackage"; // in UTF-16LE
    // Each ASCII character goes to an even offset, with the zero byte after it already in place
    // from the padding.
    for (std::size_t i = 0; i < stream.size(); ++i)
        encrypted[1024 + 2 * i] = stream[i];
    const struct {
        const char *name;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"an encrypted workbook", encrypted,
         "an encrypted workbook, which is not read: save it without a password"},
        {"Excel 2003 XML",
         "<?xml version=\"1.0\"?>\n<Workbook "
         "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"></Workbook>",
         "an Excel 2003 XML spreadsheet, which is not read: save it as .xlsx, .ods or CSV"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        plan::PlantFile file(write(c.bytes), ',');
        EXPECT_FALSE(file.readHeader());
        EXPECT_EQ(file.readError(), EINVAL);
        EXPECT_EQ(file.readProblem(), c.problem);
    }
    // A workbook cut short, as a download or a full disk leaves it.
    std::ifstream whole(std::string(MBUS_PLANTS) + "/plant.xlsx", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
    plan::PlantFile cut(write(bytes.substr(0, bytes.size() / 2)), ',');
    EXPECT_FALSE(cut.readHeader());
    EXPECT_EQ(cut.readProblem(),
              "a damaged zip archive, or one cut short: its directory cannot be read");
    // Besides its text, the fault is classified, here as a damaged archive.
    EXPECT_EQ(cut.readFault().fault, plan::ReadFault::Damaged);

    const std::string ods = m_folder + "/locked.ods";
    // The manifest marks an entry as encrypted and content.xml holds no XML, so the reader must
    // name the encryption from the manifest instead of failing on the content.
    ASSERT_TRUE(testing_support::writeZip(
        ods, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
              {"META-INF/manifest.xml", "<manifest:manifest><manifest:file-entry><manifest:"
                                        "encryption-data/></manifest:file-entry></manifest:"
                                        "manifest>"},
              {"content.xml", "\x01\x02 encrypted"}}));
    plan::PlantFile locked(ods, ',');
    EXPECT_FALSE(locked.readHeader());
    EXPECT_EQ(locked.readProblem(),
              "an encrypted spreadsheet, which is not read: save it without a password");
}

// Lines ended by a lone CR (old Mac programs), and a flat .ods read as the .ods it holds.
TEST_F(PlantFileTest, OtherLineEndsAndFlatSpreadsheets)
{
    plan::PlantFile mac(write("segment;R;C;N;L\rA;75;50;50;2\r\"B\rC\";75;50;50;2\rD;1\r"), ',');
    ASSERT_TRUE(mac.readHeader()) << mac.problem();
    EXPECT_EQ(rows(mac), (Cells{"A|", "B\rC|", "D|line 5 has 2 cells where the header has 5"}));
    // Where a line ends in "\n", a "\r" is a cell's.
    plan::PlantFile unix(write("segment;R;C;N;L\nA\rB;75;50;50;2\n"), ',');
    ASSERT_TRUE(unix.readHeader());
    EXPECT_EQ(rows(unix), (Cells{"A\rB|"}));

    // The flat and the packed file hold the same sheet, so their header and rows must come out the
    // same.
    plan::PlantFile flat(std::string(MBUS_PLANTS) + "/plant.fods", ',');
    plan::PlantFile packed(std::string(MBUS_PLANTS) + "/plant.ods", ',');
    ASSERT_TRUE(flat.readHeader()) << flat.problem() << flat.readProblem();
    ASSERT_TRUE(packed.readHeader());
    EXPECT_EQ(flat.format(), plan::PlantFormat::Ods);
    EXPECT_EQ(flat.sheet(), "Anlage");
    EXPECT_EQ(flat.headerCells(), packed.headerCells());
    EXPECT_EQ(rows(flat), rows(packed));
}

TEST_F(PlantFileTest, HeaderCellsInTheFilesOrder)
{
    plan::PlantFile file(write(" L ;floor;N;segment;remarks;C;R\n"), ',');
    ASSERT_TRUE(file.readHeader());
    EXPECT_EQ(file.headerCells(), (Cells{" L ", "floor", "N", "segment", "remarks", "C", "R"}));
}

TEST(PlantFileSheets, KindsOfCells)
{
    // The fixture's header stands in C3; its rows hold a formula, a date, a time, a boolean
    // and an error in R, C, N or L, and in remarks.
    const Cells expected = {"formula|",
                            "date|cell G5 holds a date",
                            "time|cell E6 holds a time",
                            "boolean|cell F7 holds a boolean",
                            "error|cell D8 holds an error",
                            "alike|",
                            "alike|",
                            "alike|"};
    // Both formats are expected to give the same rows and errors, cell for cell.
    for (const auto &[name, format] : {std::pair{"kinds.xlsx", plan::PlantFormat::Xlsx},
                                       {"kinds.ods", plan::PlantFormat::Ods}}) {
        SCOPED_TRACE(name);
        plan::PlantFile file(std::string(MBUS_PLANTS) + "/" + name, ',');
        ASSERT_TRUE(file.readHeader()) << file.problem();
        // The cells are named in the sheet's own terms: with the header in C3, segment stands in
        // C, R in D, C in E, N in F, L in G and remarks in H, so the date row, row 5, names G5.
        EXPECT_EQ(file.format(), format);
        EXPECT_EQ(file.sheet(), "Arten");
        EXPECT_EQ(file.headerCells(), (Cells{"segment", "R", "C", "N", "L", "remarks"}));
        Cells all;
        Cells remarks;
        plan::PlantSegment segment;
        while (file.next(segment)) {
            all.push_back(segment.name + "|" + segment.rowError);
            remarks.push_back(segment.remarks);
        }
        EXPECT_EQ(all, expected);
        // Elsewhere a cell is its text.
        EXPECT_EQ(remarks,
                  (Cells{"2024-03-01", "12:30:00", "TRUE", "#DIV/0!", "0,05", "", "", ""}));
        // Cells of the wrong kind are row errors, not read errors.
        EXPECT_EQ(file.readError(), 0);
    }
}

// A sheet's header may stand below a title, within the sheet's first 20 rows; a row of a
// formula never computed names its cell.
TEST_F(PlantFileTest, SheetsAsGeneratorsAndPeopleWriteThem)
{
    // Writes an xlsx cell holding an inline string, so no shared-strings part is needed.
    const auto inline_ = [](const std::string &cell, const std::string &text) {
        return "<c r=\"" + cell + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    };
    // The header starts in column B, not A, so its position in the row is found rather than
    // assumed.
    const auto header = [&](int row) {
        const std::string r = std::to_string(row);
        return "<row r=\"" + r + "\">" + inline_("B" + r, "Segment") + inline_("C" + r, "R") +
               inline_("D" + r, "C") + inline_("E" + r, "N") + inline_("F" + r, "L") + "</row>";
    };
    const std::string title = "<row r=\"1\">" + inline_("A1", "Anlage Nord") + "</row>";
    // E30 (the column N) has a formula and no cached <v> value, which is what a sheet that was
    // never computed holds.
    const std::string segment = "<row r=\"30\">" + inline_("B30", "S1") +
                                "<c r=\"C30\"><v>75</v></c><c r=\"D30\"><v>50</v></c>"
                                "<c r=\"E30\"><f>A1*2</f></c><c r=\"F30\"><v>2</v></c></row>";
    const Cells uncomputed = {"S1|cell E30 holds a formula that the program which wrote the "
                              "file never computed: open and save the file in a spreadsheet"};
    const struct {
        const char *name;
        std::string sheet;
        std::string problem;
        Cells segments;
    } cases[] = {
        {"a title above", title + header(3) + segment, "", uncomputed},
        {"the header in row 20", title + header(20) + segment, "", uncomputed},
        {"no header within 20 rows",
         title + header(21) + segment,
         "row 1: no column 'segment': the header reads \"Anlage Nord\"",
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes to the same path, so the previous case's workbook is removed first.
        const std::string path = m_folder + "/plant.xlsx";
        ::unlink(path.c_str());
        ASSERT_TRUE(testing_support::writeZip(path, testing_support::xlsxParts(c.sheet)));
        plan::PlantFile file(path, ',');
        // readHeader succeeds exactly when no problem is expected, and after a failed header rows
        // yields nothing.
        EXPECT_EQ(file.readHeader(), c.problem.empty());
        EXPECT_EQ(file.problem(), c.problem);
        EXPECT_EQ(rows(file), c.segments);
    }
}

TEST(PlantFileSheets, ASheetByNameAndNoneSuch)
{
    // Here '.' is the decimal separator, and the options name the sheet to read instead of the
    // first one.
    plan::PlantFile reserve(std::string(MBUS_PLANTS) + "/plant.ods", '.', {{}, "Reserve"});
    ASSERT_TRUE(reserve.readHeader());
    EXPECT_EQ(rows(reserve), (Cells{"Reserve 1|", "Reserve 2|"}));
    plan::PlantFile none(std::string(MBUS_PLANTS) + "/plant.xlsx", '.', {{}, "Keller"});
    EXPECT_FALSE(none.readHeader());
    EXPECT_EQ(none.readError(), EINVAL);
    // The problem lists the sheets the workbook does hold, in the workbook's order.
    EXPECT_EQ(none.readProblem(), "no sheet 'Keller' (its sheets: Anlage, Reserve)");
}

} // namespace
