// Plant files in and out of the window: every column of the file back in its place, the shown
// columns the file lacks written only where they hold a text, bad lines left out and named, and
// a save that cannot be written whole leaving the earlier file as it was.

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "planner/plant_io.h"
#include "planner/plant_model.h"

namespace {

namespace fs = std::filesystem;
using Cells = std::vector<std::string>;

class PlantFiles : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/plant-io-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string file(const std::string &name, const std::string &text = {})
    {
        const std::string path = (m_folder / name).string();
        if (!text.empty())
            std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string contents(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_folder;
};

TEST_F(PlantFiles, EveryColumnGoesBackInItsPlace)
{
    struct Case {
        const char *name;
        char separator;
        std::string text;
        Cells header; // the document's
        Cells firstRow;
    };
    const Case cases[] = {
        {"the plan's own dialect",
         ',',
         "segment;cable;R;C;N;L;remarks\nKeller;J-Y(St)Y 2x2x0,8;75;50;50;2;\"a;b\"\n",
         {"segment", "cable", "R", "C", "N", "L", "remarks", "master_ul", "distribution",
          "measured_loop_ohm", "measured_idle_ma", "measured_voltage_v", "bus", "parent", "master"},
         {"Keller", "J-Y(St)Y 2x2x0,8", "75", "50", "50", "2", "a;b", "", "", "", "", "", "", "",
          ""}},
        {"other columns, spaces in names, no cable nor remarks",
         ',',
         " L ;Etage;N;segment;C;R;Raum\n2;3;50;S1;50;75;\"Keller\nNord\"\n",
         {" L ", "Etage", "N", "segment", "C", "R", "Raum", "cable", "remarks", "master_ul",
          "distribution", "measured_loop_ohm", "measured_idle_ma", "measured_voltage_v", "bus",
          "parent", "master"},
         {"2", "3", "50", "S1", "50", "75", "Keller\nNord", "", "", "", "", "", "", "", "", "",
          ""}},
        {"'.' as the decimal separator: ','",
         '.',
         "segment,R,C,N,L\nS1,75,50,50,1.5\n",
         {"segment", "R", "C", "N", "L", "cable", "remarks", "master_ul", "distribution",
          "measured_loop_ohm", "measured_idle_ma", "measured_voltage_v", "bus", "parent", "master"},
         {"S1", "75", "50", "50", "1.5", "", "", "", "", "", "", "", "", "", ""}},
        {"the plant's own columns, each in its place",
         ',',
         "measured_voltage_v;segment;R;C;N;L;distribution;master_ul;measured_idle_ma;x;"
         "measured_loop_ohm\n12,5;S1;75;50;50;2;even;40;80;y;165\n",
         {"measured_voltage_v", "segment", "R", "C", "N", "L", "distribution", "master_ul",
          "measured_idle_ma", "x", "measured_loop_ohm", "cable", "remarks", "bus", "parent",
          "master"},
         {"12,5", "S1", "75", "50", "50", "2", "even", "40", "80", "y", "165", "", "", "", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file("plant.csv", c.text);
        const planner::OpenedPlant opened = planner::openPlant(path, c.separator);
        ASSERT_TRUE(opened.opened) << opened.error;
        EXPECT_TRUE(opened.skipped.empty());
        EXPECT_EQ(opened.document.header, c.header);
        ASSERT_EQ(opened.document.rows.size(), 1u);
        EXPECT_EQ(opened.document.rows[0], c.firstRow);
        // Written back as it came: the added columns hold nothing.
        const std::string saved = file("saved.csv");
        ASSERT_TRUE(planner::savePlant(saved, opened.document, c.separator).saved);
        EXPECT_EQ(contents(saved), c.text);
    }
}

TEST_F(PlantFiles, AddedColumnsAreWrittenWhereTheyHoldAText)
{
    planner::OpenedPlant opened = planner::openPlant(
        file("plant.csv", "segment;R;C;N;L\nS1;75;50;50;2\nS2;75;50;50;2\n"), ',');
    ASSERT_TRUE(opened.opened);
    opened.document.rows[1][6] = "neu"; // remarks, added after cable
    const std::string saved = file("saved.csv");
    ASSERT_TRUE(planner::savePlant(saved, opened.document, ',').saved);
    EXPECT_EQ(contents(saved), "segment;R;C;N;L;remarks\nS1;75;50;50;2;\nS2;75;50;50;2;neu\n");
    opened.document.rows[0][7] = "40";   // master_ul
    opened.document.rows[1][11] = "5,2"; // measured_voltage_v
    ASSERT_TRUE(planner::savePlant(saved, opened.document, ',').saved);
    EXPECT_EQ(contents(saved), "segment;R;C;N;L;remarks;master_ul;measured_voltage_v\n"
                               "S1;75;50;50;2;;40;\nS2;75;50;50;2;neu;;5,2\n");
    // A new plant writes the columns of the window's defaults, and those of the text that
    // joins them.
    ASSERT_TRUE(planner::savePlant(saved, planner::newPlant(), '.').saved);
    EXPECT_EQ(contents(saved), "segment,cable,R,C,N,L,remarks\nS1,,75,50,50,2,\n");
}

TEST_F(PlantFiles, BadLinesAreLeftOutAndNamed)
{
    const planner::OpenedPlant opened = planner::openPlant(
        file("plant.csv", "segment;R;C;N;L\nS1;75;50;50;2\nS2;75\n\nS3;75;50;50;2;x\n"
                          "S4;75;50;50;2\nS5;\"75;50;50;2\n"),
        ',');
    ASSERT_TRUE(opened.opened);
    ASSERT_EQ(opened.document.rows.size(), 2u);
    EXPECT_EQ(opened.document.rows[1][0], "S4");
    // In the window's words.
    EXPECT_EQ(opened.skipped,
              (Cells{"Zeile 3 hat 2 Zellen, die Kopfzeile hat 5",
                     "Zeile 5 hat 6 Zellen, die Kopfzeile hat 5",
                     "Zeile 7 \u00F6ffnet ein Anf\u00FChrungszeichen, das nie geschlossen wird"}));
}

TEST_F(PlantFiles, UnusableFilesSayWhy)
{
    struct Case {
        const char *name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"no such file", "", "No such file or directory"},
        // Not UTF-8, so read as Windows-1252; the control characters shown as spaces.
        // In the window's words.
        {"junk", "\x01\x02\xff;\n\xfe",
         "Zeile 1: keine Spalte \u201Esegment\u201C: die Kopfzeile lautet \u201E  \xC3\xBF;\u201C "
         "(ihre Zellen getrennt durch \u201E;\u201C, \u201E,\u201C oder einen Tabulator)"},
        {"a header lacking a column", "segment;R;C;N\n",
         "Zeile 1: keine Spalte \u201EL\u201C: die Kopfzeile lautet \u201Esegment;R;C;N\u201C "
         "(ihre Zellen getrennt durch \u201E;\u201C, \u201E,\u201C oder einen Tabulator)"},
        {"a column twice", "segment;R;C;N;L;R\n",
         "Zeile 1: die Spalte \u201ER\u201C steht zweimal"},
        {"only blank lines", "\n\n", "Zeile 3: keine Kopfzeile"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const planner::OpenedPlant opened = planner::openPlant(file(c.name, c.text), ',');
        EXPECT_FALSE(opened.opened);
        EXPECT_EQ(opened.error, c.error);
    }
}

// A file the reader refuses says what the reader said, never the errno it keeps beside it
// ("Invalid argument", "File too large"); a row's own limit ends reading with its reason too.
TEST_F(PlantFiles, TheReadersOwnReasons)
{
    const std::string header = "segment;R;C;N;L\n";
    struct Case {
        const char *name;
        std::string text;
        std::string error;   // where nothing opens
        std::string skipped; // where reading stopped part-way
    };
    const Case cases[] = {
        {"an Excel 97-2003 workbook", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest",
         "eine Excel-97-2003-Arbeitsmappe (.xls), die nicht gelesen wird: speichern Sie sie als "
         ".xlsx, .ods oder CSV",
         ""},
        {"a damaged .xlsx", std::string("PK\x03\x04", 4) + std::string(200, 'x'),
         "eine beschädigte oder unvollständige Tabellendatei, die nicht gelesen wird", ""},
        {"a line of more than 1 MiB",
         header + "S1;75;50;50;2\nS2;" + std::string(1 << 20, '7') + ";50;50;2\n", "",
         "Lesen endete nach Zeile 2: line 3 is longer than 1 MiB, the most a row may be"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const planner::OpenedPlant opened = planner::openPlant(file("plant.csv", c.text), ',');
        EXPECT_EQ(opened.error, c.error);
        EXPECT_EQ(opened.opened, c.error.empty());
        if (!c.skipped.empty()) {
            ASSERT_EQ(opened.skipped.size(), 1u);
            EXPECT_EQ(opened.skipped.front(), c.skipped);
        }
    }
}

// A disk that fills up part-way (the file size limit stands in for it): the save fails with
// its reason, and the file saved before is untouched.
TEST_F(PlantFiles, ASaveCutShortLeavesTheEarlierFile)
{
    const std::string path = file("plant.csv", "segment;R;C;N;L\nS1;75;50;50;2\n");
    planner::PlantDocument large = planner::newPlant();
    large.rows.assign(20000, large.rows.front());
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 65536;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const planner::SavedPlant result = planner::savePlant(path, large, ',');
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.error, std::strerror(EFBIG));
    EXPECT_EQ(contents(path), "segment;R;C;N;L\nS1;75;50;50;2\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

// Where a plant is saved, and with which delimiter: the window asks before it writes UTF-8 over
// a file read in another encoding, never writes a spreadsheet over as CSV, and keeps the
// delimiter the file was read with unless the name promises tabs.
TEST_F(PlantFiles, TheSaveDecisions)
{
    using planner::SaveOver;
    const planner::ReadAs semicolons{plan::PlantFormat::Csv, files::Encoding::Utf8, ';'};
    const planner::ReadAs commas{plan::PlantFormat::Csv, files::Encoding::Utf8, ','};
    const planner::ReadAs windows{plan::PlantFormat::Csv, files::Encoding::Windows1252, ';'};
    const planner::ReadAs sheet{plan::PlantFormat::Xlsx, files::Encoding::Utf8, {}};
    struct Case {
        const char *name;
        std::string path;
        planner::ReadAs readAs;
        SaveOver over;
        char delimiter; // saved under path with the separator ','
    };
    const Case cases[] = {
        {"a new plant", "", {}, SaveOver::SaveAs, ';'},
        {"UTF-8 CSV as read", "a.csv", commas, SaveOver::Write, ','},
        {"Windows-1252 becomes UTF-8: asked first", "a.csv", windows, SaveOver::Recode, ';'},
        {"a spreadsheet is saved under another name", "a.xlsx", sheet, SaveOver::SaveAs, ';'},
        {"a name on .tsv gets tabs", "a.tsv", semicolons, SaveOver::Write, '\t'},
        {"so does one on .TAB", "a.TAB", commas, SaveOver::Write, '\t'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planner::saveOver(c.path, c.readAs), c.over);
        // Lines left out on opening are asked about first, but for a file not written over.
        EXPECT_EQ(planner::saveOver(c.path, c.readAs, 2),
                  c.over == SaveOver::SaveAs ? SaveOver::SaveAs : SaveOver::DropLines);
        const std::string path = file(c.path.empty() ? "new.csv" : c.path);
        const planner::SavedPlant saved =
            planner::savePlantAs(path, planner::newPlant(), ',', c.readAs);
        ASSERT_TRUE(saved.saved) << saved.error;
        EXPECT_EQ(saved.written,
                  (planner::ReadAs{plan::PlantFormat::Csv, files::Encoding::Utf8, c.delimiter}));
        EXPECT_EQ(contents(path).substr(7, 1), std::string(1, c.delimiter));
    }
}

// A plant file is written back as it was read: CSV with its delimiter, always UTF-8; the form
// it was read in is reported for the window to decide.
TEST_F(PlantFiles, ReadAsThePlantReaderReadIt)
{
    struct Case {
        const char *name;
        std::string text;
        planner::ReadAs readAs;
    };
    const Case cases[] = {
        {"the plan's dialect",
         "segment;R;C;N;L\nS1;75;50;50;2\n",
         {plan::PlantFormat::Csv, files::Encoding::Utf8, ';'}},
        {"tab-separated",
         "segment\tR\tC\tN\tL\nS1\t75\t50\t50\t2\n",
         {plan::PlantFormat::Csv, files::Encoding::Utf8, '\t'}},
        {"comma-separated, '.' decimals",
         "segment,R,C,N,L\nS1,75,50,50,2.5\n",
         {plan::PlantFormat::Csv, files::Encoding::Utf8, ','}},
        {"Windows-1252",
         "segment;R;C;N;L\nZ\xe4hler;75;50;50;2\n",
         {plan::PlantFormat::Csv, files::Encoding::Windows1252, ';'}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const planner::OpenedPlant opened = planner::openPlant(file("plant.csv", c.text), ',');
        ASSERT_TRUE(opened.opened) << opened.error;
        EXPECT_EQ(opened.readAs, c.readAs);
        const std::string saved = file("saved.csv");
        ASSERT_TRUE(planner::savePlant(saved, opened.document, ',', opened.readAs.delimiter).saved);
        std::string expected = c.text;
        if (c.readAs.encoding == files::Encoding::Windows1252)
            expected.replace(expected.find('\xe4'), 1, "\xC3\xA4");
        EXPECT_EQ(contents(saved), expected);
    }
    const planner::OpenedPlant sheet = planner::openPlant(MBUS_PLANTS_DATA "/plant.xlsx", ',');
    ASSERT_TRUE(sheet.opened) << sheet.error;
    EXPECT_EQ(sheet.readAs, (planner::ReadAs{plan::PlantFormat::Xlsx, files::Encoding::Utf8, {}}));
}

// The plant as spreadsheets save it, in every form the reader knows, opens as the UTF-8 CSV
// does: the same rows, and judged, the same verdicts.
TEST(PlantFixtures, EveryFormOpensAsTheUtf8Csv)
{
    const auto open = [](const std::string &name) {
        planner::OpenedPlant opened = planner::openPlant(MBUS_PLANTS_DATA "/" + name, ',');
        EXPECT_TRUE(opened.opened) << opened.error;
        EXPECT_TRUE(opened.skipped.empty());
        return opened;
    };
    const planner::OpenedPlant utf8 = open("plant-utf8.csv");
    ASSERT_EQ(utf8.document.rows.size(), 6u);
    planner::PlantModel expected;
    expected.setDocument(utf8.document, ',');
    for (const char *name :
         {"plant.ods", "plant.xlsx", "plant-excel-1252.csv", "plant-excel-unicode.txt"}) {
        SCOPED_TRACE(name);
        const planner::OpenedPlant opened = open(name);
        EXPECT_EQ(opened.document.header, utf8.document.header);
        EXPECT_EQ(opened.document.rows, utf8.document.rows);
        planner::PlantModel model;
        model.setDocument(opened.document, ',');
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                EXPECT_EQ(model.cellText(r, c), expected.cellText(r, c)) << r << ", " << c;
    }
}

TEST(PlantFileNames, SpreadsheetsAndTabsByName)
{
    for (const auto &[name, sheet, delimiter] :
         {std::tuple{"anlage.csv", false, std::optional<char>(';')},
          {"anlage.CSV", false, ';'},
          {"anlage", false, ';'},
          {"ordner.xlsx/anlage", false, ';'},
          {"anlage.xlsx", true, ';'},
          {"Anlage.ODS", true, ';'},
          {"anlage.fods", true, ';'},
          {"anlage.tsv", false, '\t'},
          {"anlage.TAB", false, '\t'}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(planner::spreadsheetName(name), sheet);
        EXPECT_EQ(planner::savedDelimiter(name, ';'), delimiter);
    }
    EXPECT_EQ(planner::savedDelimiter("anlage.csv", std::nullopt), std::nullopt);
}

} // namespace
