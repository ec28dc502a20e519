// The plant window's document without a window: its rows and verdict cells, every edit undone
// and redone, pastes of every shape, the plant's verdict kept from counts against the plan's
// own, and the block format of the clipboard.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTextDocument>

#include "planner/bus_figures.h"
#include "planner/catalogue.h"
#include "planner/cell_block.h"
#include "planner/cell_text.h"
#include "planner/list_editor.h"
#include "planner/plant_io.h"
#include "planner/plant_model.h"

namespace {

using planner::CellBlock;
using planner::PlantModel;
using Cells = std::vector<std::string>;

// Qt's checks of a model, on every change the test makes: a broken promise to the views ends the
// test.
struct Watched {
    // The tester is built with Fatal reporting, so the first broken rule of the item-model
    // contract aborts the test where it happens. Each test declares its Watched after the model,
    // so it is destroyed first and never checks a model that is already gone.
    explicit Watched(PlantModel &model)
        : tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
    }
    QAbstractItemModelTester tester;
};

// The model's columns by heading.
enum Column {
    // The input columns in the model's order, so each name is the column index (Segment 0, L 5,
    // IdleMeasured 10, VoltageMeasured 11). The bus, parent and master columns that follow are
    // reached through planner::inputColumn instead.
    Segment,
    Cable,
    R,
    C,
    N,
    L,
    Remarks,
    MasterUl,
    Distribution,
    LoopMeasured,
    IdleMeasured,
    VoltageMeasured
};
// The headings test below lists fifteen input headings, from Segment to Mastertyp. So kHighest is
// 15, kMessage 16 and kFigures 26, and a row with no settings shows 15 + 14 = 29 cells.
constexpr int kInputs = int(planner::kInputColumnCount);
// The verdict's columns: the highest rate and the message beside the inputs, then each rate's
// three, then (with commissioning) the five figures, then the deviations of measured values.
constexpr int kHighest = kInputs, kMessage = kInputs + 1, kFigures = kInputs + 11;

// A document of segment;cable;R;C;N;L;remarks rows, or longer ones with the plant's own
// columns; the cells a row lacks are empty.
planner::PlantDocument plant(const std::vector<Cells> &rows)
{
    // A new plant comes with one default row ("S1"), so the rows are cleared and only the given
    // ones remain.
    planner::PlantDocument document = planner::newPlant();
    document.rows.clear();
    // The row is taken by value so it can be resized without touching the caller's rows.
    for (Cells row : rows) {
        // Pads a short row with empty cells up to the header's width, so a seven-cell row gets
        // blank cells in the plant's own columns. A longer row would be cut to that width.
        row.resize(document.header.size());
        document.rows.push_back(row);
    }
    return document;
}

// The first `count` cells of each row.
std::vector<Cells> leading(const std::vector<Cells> &rows, std::size_t count)
{
    // Each row must hold at least `count` cells. Rows from shown() hold columnCount cells, which
    // is more than kInputs.
    std::vector<Cells> cut;
    for (const Cells &row : rows)
        cut.emplace_back(row.begin(), row.begin() + std::ptrdiff_t(count));
    return cut;
}

// Every shown cell of the model, row by row.
std::vector<Cells> shown(const PlantModel &model)
{
    // Reads cellText, the exact copied text, not the display role. Margins therefore compare
    // unrounded, and long texts compare whole.
    std::vector<Cells> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        Cells row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.push_back(model.cellText(r, c));
        rows.push_back(row);
    }
    return rows;
}

TEST(PlantModel, VerdictCellsInWords)
{
    // Each case judges one row alone. The verdict runs: highest rate, message, then works / limit
    // / reserve for 300, 2400 and 9600 Bits/s, then the three measured deviations.
    struct Case {
        const char *name;
        Cells row;
        Cells verdict; // the verdict cells
    };
    // Read across one case, "Keller" works at 300 and 2400 but not at 9600, so its highest rate is
    // 2400. A missing or rejected input leaves "-" for each rate and empty limits. With ',' as
    // separator, "2.5" is rejected. A master column of 40 against 50 meters shows only the meters'
    // shortfall of -10 at every rate.
    const Case cases[] = {
        {"works up to 2400",
         {"Keller", "J-Y(St)Y", "75", "50", "50", "2", ""},
         {"2400 Bits/s", "", "ja", "Versorgung", "0,844 km, 21 Zähler", "ja", "Versorgung",
          "0,844 km, 21 Zähler", "nein", "Kapazität", "-1 km, -50 Zähler", "", "", ""}},
        {"no segment possible at 9600",
         {"Haus B", "", "75", "50", "150", "0,5", ""},
         {"2400 Bits/s", "", "ja", "Versorgung", "0,448 km, 134 Zähler", "ja", "Versorgung",
          "0,448 km, 125 Zähler", "nein", "Kapazität", "kein Segment möglich", "", "", ""}},
        {"works at no rate",
         {"Haus C", "", "75", "50", "60", "2,5", ""},
         {"keine", "", "nein", "Versorgung", "-0,13 km, -4 Zähler", "nein", "Versorgung",
          "-0,13 km, -4 Zähler", "nein", "Kapazität", "-1,7 km, -85 Zähler", "", "", ""}},
        {"a missing input",
         {"leer", "", "75", "", "50", "2", ""},
         {"keine", "Manque paramètres", "-", "", "", "-", "", "", "-", "", "", "", "", ""}},
        {"a rejected text, as the plan answers it",
         {"Punkt", "", "75", "50", "50", "2.5", ""},
         {"keine", "'2.5' n'est pas une valeur en virgule flottante correcte.", "-", "", "", "-",
          "", "", "-", "", "", "", "", ""}},
        {"more meters than the master supplies: the meters' margin alone",
         {"Master", "", "75", "50", "50", "2", "", "40"},
         {"keine", "", "nein", "Master", "-10 Zähler", "nein", "Master", "-10 Zähler", "nein",
          "Master", "-10 Zähler", "", "", ""}},
        {"as many meters as the master supplies",
         {"Master", "", "75", "50", "50", "2", "", "50"},
         {"2400 Bits/s", "", "ja", "Versorgung", "0,844 km, 0 Zähler", "ja", "Versorgung",
          "0,844 km, 0 Zähler", "nein", "Kapazität", "-1 km, -50 Zähler", "", "", ""}},
        {"meters spread evenly",
         {"Verteilt", "", "75", "50", "50", "2", "", "", "even"},
         {"2400 Bits/s", "", "ja", "Versorgung (verteilt)", "3,577 km, 91 Zähler", "ja",
          "Kapazität", "3 km, 91 Zähler", "nein", "Kapazität", "-1 km, -50 Zähler", "", "", ""}},
        {"a distribution of no known word",
         {"Verteilt", "", "75", "50", "50", "2", "", "", "evenly"},
         {"keine", "distribution 'evenly' ist weder end noch even", "-", "", "", "-", "", "", "-",
          "", "", "", "", ""}},
        {"measured: exactly 10 % off is within, more is not",
         {"Gemessen", "", "75", "50", "50", "2", "", "", "", "165", "80", "12,5"},
         {"2400 Bits/s", "", "ja", "Versorgung", "0,844 km, 21 Zähler", "ja", "Versorgung",
          "0,844 km, 21 Zähler", "nein", "Kapazität", "-1 km, -50 Zähler", "im Rahmen", "im Rahmen",
          "über 10 %"}},
        {"spread evenly, the drop held against the spread drop",
         {"Verteilt", "", "75", "50", "50", "2", "", "", "even", "", "", "5,7"},
         {"2400 Bits/s", "", "ja", "Versorgung (verteilt)", "3,577 km, 91 Zähler", "ja",
          "Kapazität", "3 km, 91 Zähler", "nein", "Kapazität", "-1 km, -50 Zähler", "", "",
          "im Rahmen"}},
        {"a measured text that is no number: noted, the segment judged",
         {"Unlesbar", "", "75", "50", "50", "2", "", "", "", "", "x"},
         {"2400 Bits/s",
          "Ruhestrom gemessen (mA): 'x' n'est pas une valeur en virgule flottante correcte.", "ja",
          "Versorgung", "0,844 km, 21 Zähler", "ja", "Versorgung", "0,844 km, 21 Zähler", "nein",
          "Kapazität", "-1 km, -50 Zähler", "", "nicht lesbar", ""}},
        {"a catalogued cable fills the empty R and C for judging only",
         {"Katalog", "J-Y(St)Y 2x0,8", "", "", "50", "2"},
         {"2400 Bits/s", "", "ja", "Versorgung", "0,882 km, 22 Zähler", "ja", "Kapazität",
          "0,5 km, 22 Zähler", "nein", "Kapazität", "-1,5 km, -150 Zähler", "", "", ""}},
        {"a filled R wins over the catalogue's",
         {"Eigenes R", "j-y(st)y 2X0.8", "75", "", "50", "2"},
         {"2400 Bits/s", "", "ja", "Versorgung", "0,844 km, 21 Zähler", "ja", "Kapazität",
          "0,5 km, 21 Zähler", "nein", "Kapazität", "-1,5 km, -150 Zähler", "", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlantModel model;
        const Watched watched(model);
        // ',' is the decimal separator every case is written in. Texts with '.' are judged
        // unreadable under it.
        model.setDocument(plant({c.row}), ',');
        // Without settings there are no commissioning figures, so the width is exactly the inputs
        // plus the fourteen verdict cells each case lists.
        ASSERT_EQ(model.columnCount(), kInputs + int(c.verdict.size()));
        const Cells cells = shown(model).front();
        // The case's short row is padded to kInputs, matching the empty cells the plant helper
        // gave it.
        Cells inputs = c.row;
        inputs.resize(kInputs);
        EXPECT_EQ(Cells(cells.begin(), cells.begin() + kInputs), inputs);
        EXPECT_EQ(Cells(cells.begin() + kInputs, cells.end()), c.verdict);
    }
}

// A margin reads to the metre and in whole meters, rounded toward less room; the tool tip and
// the copied cell (cellText) keep the plan's exact text.
TEST(PlantModel, MarginsRoundedForReaders)
{
    // `column` is counted from kInputs: +4 is the reserve at 300, +7 the reserve at 2400, +10 the
    // reserve at 9600.
    struct Case {
        const char *name;
        int column;
        const char *shown;
        const char *exact; // the copied cell; the tool tip where it differs from the shown one
    };
    // 60 meters on 20 Ohm/km, 120 nF/km over 2 km: the capacitance allows (1000 - 60) / 120 km
    // at 300 Bits/s, (100 - 60) / 120 at 9600.
    const Case cases[] = {
        {"a reserve down", kInputs + 4, "5,833 km, 206 Zähler", "5,83333333333333 km, 206 Zähler"},
        {"a shortfall up", kInputs + 10, "-1,667 km, -200 Zähler",
         "-1,66666666666667 km, -200 Zähler"},
        {"a margin of whole metres as it is", kInputs + 7, "0 km, 0 Zähler", "0 km, 0 Zähler"},
    };
    // One model serves every case, because the cases only read cells and change nothing.
    PlantModel model;
    const Watched watched(model);
    model.setDocument(plant({{"Lang", "", "20", "120", "60", "2", ""}}), ',');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QModelIndex index = model.index(0, c.column);
        EXPECT_EQ(model.data(index, Qt::DisplayRole).toString().toStdString(), c.shown);
        EXPECT_EQ(model.cellText(0, c.column), c.exact);
        const QString tip = model.data(index, Qt::ToolTipRole).toString();
        // A tool tip is given only where the shown text is rounded. It carries the exact text,
        // wrapped as rich text by Qt::convertFromPlainText.
        if (std::string(c.shown) == c.exact)
            EXPECT_TRUE(tip.isEmpty());
        else
            EXPECT_EQ(tip, Qt::convertFromPlainText(QString::fromStdString(c.exact)));
    }
}

// The settings judge as the plan command's options do: the master's capacity for the rows
// without their own, the cables checked, the commissioning figures as columns; a setting is no
// change of the plant.
TEST(PlantModel, SettingsJudgeAsThePlansOptions)
{
    // Three rows, each for one setting. Row 0 names its own master capacity of 60. Row 1 has a
    // catalogued cable, an empty C and no capacity of its own. Row 2 has a cable outside the
    // catalogue and meters spread evenly.
    PlantModel model;
    const Watched watched(model);
    model.setDocument(plant({{"Eigener", "", "75", "50", "50", "2", "", "60"},
                             {"Ohne", "J-Y(St)Y 2x0,8", "75", "", "50", "2"},
                             {"Verteilt", "Klingeldraht", "75", "50", "50", "2", "", "", "even"}}),
                      ',');
    const std::vector<Cells> before = shown(model);
    // The three fields match the commandLineOptions example below: the master's unit loads, the
    // cable check, and the commissioning figures.
    model.setSettings({45, true, true});
    // Settings are held outside the undo stack, so changing them neither dirties the plant nor
    // adds a step.
    EXPECT_TRUE(model.undoStack()->isClean());
    EXPECT_EQ(model.undoStack()->count(), 0);
    Cells headings;
    // With commissioning on, the five figure columns are inserted at kFigures, before the three
    // deviation columns.
    for (int c = kFigures; c < model.columnCount(); ++c)
        headings.push_back(model.headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(headings, (Cells{"Schleife (Ohm)", "Kapazität bei L (nF)", "Ruhestrom (mA)",
                               "Abfall (V)", "Abfall verteilt (V)", "Abweichung Schleife",
                               "Abweichung Ruhestrom", "Abweichung Abfall"}));
    const std::vector<Cells> after = shown(model);
    // The verdict cells of one row after the settings, starting at kHighest.
    const auto verdict = [&](int row) {
        return Cells(after[std::size_t(row)].begin() + kInputs, after[std::size_t(row)].end());
    };
    // Its own capacity of 60 stands; 45 for the others, fewer than their 50 meters.
    EXPECT_EQ(verdict(0),
              (Cells{"2400 Bits/s", "", "ja", "Versorgung", "0,844 km, 10 Zähler", "ja",
                     "Versorgung", "0,844 km, 10 Zähler", "nein", "Kapazität", "-1 km, -50 Zähler",
                     "150", "150", "75", "11,25", "", "", "", ""}));
    EXPECT_EQ(verdict(1),
              (Cells{"keine", "R 75 ist nicht der Katalogwert 74 für J-Y(St)Y 2x0,8", "nein",
                     "Master", "-5 Zähler", "nein", "Master", "-5 Zähler", "nein", "Master",
                     "-5 Zähler", "150", "250", "75", "11,25", "", "", "", ""}));
    // The cable check names an uncatalogued cable in the message cell.
    EXPECT_EQ(verdict(2)[kMessage - kInputs], "Kabel 'Klingeldraht' steht nicht im Katalog");
    // kFigures + 4 is the distributed drop ("Abfall verteilt"), filled here because row 2 spreads
    // its meters evenly.
    EXPECT_EQ(verdict(2)[kFigures - kInputs + 4], "5,7375");
    // A catalogued cable's cell names its figures; another cable's, its text (spaces kept as
    // no-break spaces).
    const auto tip = [&](int row) {
        return model.data(model.index(row, Cable), Qt::ToolTipRole)
            .toString()
            .replace(QChar::Nbsp, ' ')
            .toStdString();
    };
    EXPECT_EQ(tip(1), "<p>J-Y(St)Y 2x0,8: 74 Ohm/km Schleife (37 je Leiter), 100 nF/km – Kamstrup, "
                      "Anleitung M-Bus Master MultiPort 250L, S. 16</p>");
    EXPECT_EQ(tip(2), "<p>Klingeldraht</p>");
    // Back to no options: the answers of before, the figures' columns gone.
    model.setSettings({});
    EXPECT_EQ(shown(model), before);
}

TEST(PlantModel, HeadingsAndANewPlant)
{
    PlantModel model;
    const Watched watched(model);
    Cells headings;
    for (int c = 0; c < model.columnCount(); ++c)
        headings.push_back(model.headerData(c, Qt::Horizontal).toString().toStdString());
    // Fifteen input headings, then fourteen verdict headings. Without commissioning the deviation
    // headings follow the 9600 reserve directly.
    EXPECT_EQ(headings, (Cells{"Segment",
                               "Kabel",
                               "R (Ohm/km)",
                               "C (nF/km)",
                               "N",
                               "L (km)",
                               "Bemerkungen",
                               "Master (Lasteinheiten)",
                               "Verteilung",
                               "Schleife gemessen (Ohm)",
                               "Ruhestrom gemessen (mA)",
                               "Spannungsabfall gemessen (V)",
                               "Bus",
                               "Abzweig von",
                               "Mastertyp",
                               "Höchste Rate",
                               "Meldung",
                               "300 Bits/s",
                               "Grenze bei 300",
                               "Reserve bei 300",
                               "2400 Bits/s",
                               "Grenze bei 2400",
                               "Reserve bei 2400",
                               "9600 Bits/s",
                               "Grenze bei 9600",
                               "Reserve bei 9600",
                               "Abweichung Schleife",
                               "Abweichung Ruhestrom",
                               "Abweichung Abfall"}));
    // A new plant: one row with the window's defaults.
    ASSERT_EQ(model.rowCount(), 1);
    // The default row fills only the first six inputs. Every plant column is empty.
    EXPECT_EQ(leading(shown(model), kInputs),
              (std::vector<Cells>{
                  {"S1", "", "75", "50", "50", "2", "", "", "", "", "", "", "", "", ""}}));
    EXPECT_TRUE(model.undoStack()->isClean());
    // Input cells are editable. Verdict cells, starting at kHighest, are not.
    EXPECT_TRUE(model.flags(model.index(0, L)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, kHighest)) & Qt::ItemIsEditable);
}

// Each change is one undo step; undone, the cells and verdicts are as before, and redone as
// after; the plant's verdict follows.
TEST(PlantModel, EveryChangeIsOneUndoStep)
{
    // Three rows with different verdicts: A works at 2400, and C at no rate, as in the first
    // test's cases. An edit can therefore change the plant's highest rate.
    const std::vector<Cells> rows{{"A", "", "75", "50", "50", "2", ""},
                                  {"B", "", "75", "50", "10", "0,5", "x"},
                                  {"C", "", "75", "50", "60", "2,5", ""}};
    // `change` returns whether the model accepted the edit, and `rowsAfter` is the row count it
    // must leave.
    struct Case {
        const char *name;
        std::function<bool(PlantModel &)> change;
        int rowsAfter;
    };
    // The counts follow from three rows: a two-row paste at row 2 adds one (4). removeRows({2, 0})
    // drops two (1). duplicateRows(0, 1) copies rows 0 to 1 (5). moveRows takes first, last and a
    // step of -1 up or +1 down.
    const Case cases[] = {
        {"typed", [](PlantModel &m) { return m.setData(m.index(2, L), "1"); }, 3},
        {"pasted, longer than the plant",
         [](PlantModel &m) {
             return m.paste(2, N, {{"5", "1"}, {"7", "0,1"}}).pasted;
         },
         4},
        {"appended",
         [](PlantModel &m) {
             m.appendRow();
             return true;
         },
         4},
        {"inserted",
         [](PlantModel &m) {
             m.insertRow(0);
             return true;
         },
         4},
        {"removed",
         [](PlantModel &m) {
             return m.removeRows({2, 0});
         },
         1},
        {"duplicated", [](PlantModel &m) { return m.duplicateRows(0, 1); }, 5},
        {"moved up", [](PlantModel &m) { return m.moveRows(1, 2, -1); }, 3},
        {"moved down", [](PlantModel &m) { return m.moveRows(0, 1, 1); }, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlantModel model;
        const Watched watched(model);
        model.setDocument(plant(rows), ',');
        const auto before = shown(model);
        // The plant's rate is kept as a pointer into the rate table, so it is compared by identity
        // after undo.
        const auto rateBefore = model.tally().highestRate();
        ASSERT_TRUE(c.change(model));
        EXPECT_EQ(model.undoStack()->count(), 1);
        EXPECT_FALSE(model.undoStack()->isClean());
        EXPECT_EQ(model.rowCount(), c.rowsAfter);
        const auto after = shown(model);
        // Every case must change some shown cell; otherwise the undo check would pass trivially.
        EXPECT_NE(after, before);
        // The verdicts are those of a model that judged the rows from scratch.
        PlantModel fresh;
        fresh.setDocument(model.document(), ',');
        EXPECT_EQ(shown(fresh), after);
        EXPECT_EQ(fresh.tally().highestRate(), model.tally().highestRate());
        EXPECT_EQ(fresh.tally().withoutRate(), model.tally().withoutRate());
        // Undo must restore both cells and verdicts, and it must return the stack to its clean
        // index, since the document was loaded clean.
        model.undoStack()->undo();
        EXPECT_EQ(shown(model), before);
        EXPECT_EQ(model.tally().highestRate(), rateBefore);
        EXPECT_TRUE(model.undoStack()->isClean());
        model.undoStack()->redo();
        EXPECT_EQ(shown(model), after);
    }
}

TEST(PlantModel, NothingToDoIsNoStep)
{
    PlantModel model;
    const Watched watched(model);
    // Typing the text a cell already holds counts as success but pushes no step.
    EXPECT_TRUE(model.setData(model.index(0, R), "75")); // the text it holds already
    // A verdict cell refuses edits.
    EXPECT_FALSE(model.setData(model.index(0, kHighest), "x"));
    // The new plant has one row, so row 5 does not exist and nothing is removed.
    EXPECT_FALSE(model.removeRows({5}));
    // The first row cannot move up.
    EXPECT_FALSE(model.moveRows(0, 0, -1));
    // A paste whose top-left cell is a verdict column is refused whole.
    EXPECT_FALSE(model.paste(0, kMessage, {{"x"}}).pasted);
    EXPECT_EQ(model.undoStack()->count(), 0);
}

TEST(PlantModel, PasteOfAnyShape)
{
    struct Case {
        const char *name;
        int row, column;
        CellBlock block;
        // `rowsAdded` is how many rows the paste appended below the plant. `columnsLeftOut` is how
        // many of its widest row's cells fell past the last input column.
        int rowsAdded, columnsLeftOut;
        std::vector<Cells> inputs; // the input cells afterwards
    };
    // The widths follow from the columns: from L (5), five cells reach LoopMeasured (9). From
    // IdleMeasured (10), seven cells meet the last input at 14, so two are left out. A block of
    // three rows from row 0 adds two, even when its last row is empty.
    const Case cases[] = {
        {"one cell", 0, R, {{"80"}}, 0, 0, {{"S1", "", "80", "50", "50", "2", ""}}},
        {"across the plant's own columns",
         0,
         L,
         {{"3", "neu", "40", "even", "150"}},
         0,
         0,
         {{"S1", "", "75", "50", "50", "3", "neu", "40", "even", "150"}}},
        {"wider than the inputs: cut at the last",
         0,
         IdleMeasured,
         {{"75", "11", "Nord", "Stamm", "Standard", "x", "y"}},
         0,
         2,
         {{"S1", "", "75", "50", "50", "2", "", "", "", "", "75", "11", "Nord", "Stamm",
           "Standard"}}},
        {"longer than the plant: rows added, their other cells empty",
         0,
         N,
         {{"10", "1"}, {"20"}, {}},
         2,
         0,
         {{"S1", "", "75", "50", "10", "1", ""}, {"", "", "", "", "20", "", ""}, {}}},
        {"ragged rows keep their widths",
         0,
         Segment,
         {{"A", "K"}, {"B"}},
         1,
         0,
         {{"A", "K", "75", "50", "50", "2", ""}, {"B"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlantModel model;
        const Watched watched(model);
        model.setDocument(planner::newPlant(), ',');
        const PlantModel::PasteResult result = model.paste(c.row, c.column, c.block);
        EXPECT_TRUE(result.pasted);
        EXPECT_EQ(result.rowsAdded, c.rowsAdded);
        EXPECT_EQ(result.columnsLeftOut, c.columnsLeftOut);
        // Each expected row is padded to kInputs, the same way short rows are stored.
        std::vector<Cells> expected = c.inputs;
        for (Cells &row : expected)
            row.resize(kInputs);
        EXPECT_EQ(leading(shown(model), kInputs), expected);
        EXPECT_EQ(model.undoStack()->count(), 1);
        // The one undo step also removes the rows the paste added, leaving the single row of the
        // new plant.
        model.undoStack()->undo();
        EXPECT_EQ(model.rowCount(), 1);
    }
}

// A megabyte in one cell is held whole, judged, and shown by its start and end.
TEST(PlantModel, AMegabyteInACell)
{
    PlantModel model;
    const Watched watched(model);
    // 1 << 20 is 1048576 bytes of 'x'.
    const std::string junk(1 << 20, 'x');
    ASSERT_TRUE(model.setData(model.index(0, R), QString::fromStdString(junk)));
    EXPECT_EQ(model.cell(0, R), junk);
    // The message quotes the whole cell, a megabyte longer than the plain message.
    const std::string message = model.cellText(0, kMessage);
    EXPECT_EQ(message, "'" + junk + "' n'est pas une valeur en virgule flottante correcte.");
    const QString shownMessage = model.data(model.index(0, kMessage)).toString();
    // The displayed message keeps 1500 characters from each end with " … " (three characters)
    // between them, 3003 in all.
    EXPECT_EQ(shownMessage.size(), 1500 + 3 + 1500);
    EXPECT_TRUE(shownMessage.startsWith("'xxxx"));
    EXPECT_TRUE(shownMessage.contains("x … x"));
    EXPECT_TRUE(shownMessage.endsWith("xxxx' n'est pas une valeur en virgule flottante correcte."));
    // The edit role hands back the whole cell, so editing never shortens what was stored.
    EXPECT_EQ(model.data(model.index(0, R), Qt::EditRole).toString().size(), 1 << 20);
    // A cut never falls inside a character.
    std::string umlauts(1499, 'a');
    for (int i = 0; i < 2000; ++i)
        umlauts += "ä";
    EXPECT_EQ(planner::shownText(umlauts).size(), 1499u + 5 + 1500);
}

TEST(PlantModel, FailingNamesAndCounts)
{
    PlantModel model;
    const Watched watched(model);
    // A and C work at 2400 and B is short. D lacks C, so it cannot be judged.
    model.setDocument(plant({{"A", "", "75", "50", "50", "2", ""},
                             {"B", "", "75", "50", "10", "0,5", ""},
                             {"C", "", "75", "50", "150", "0,5", ""},
                             {"D", "", "75", "", "50", "2", ""}}),
                      ',');
    // While D stands unjudged, the plant has no highest rate, and the next rate to reach is the
    // lowest, 300.
    EXPECT_EQ(model.tally().highestRate(), nullptr);
    EXPECT_EQ(model.tally().nextRate()->baud, 300);
    // With an unjudged row, the failing names are the unjudged ones. Only three rows are judged
    // and one has no rate.
    EXPECT_EQ(model.failingNames(10), Cells{"D"});
    EXPECT_EQ(model.tally().judged(), 3u);
    EXPECT_EQ(model.tally().withoutRate(), 1u);
    ASSERT_TRUE(model.removeRows({3}));
    EXPECT_EQ(model.tally().highestRate()->baud, 2400);
    // With every row judged at 2400, the failing rows are those that miss 9600. The first argument
    // caps the list, so 1 keeps only "A".
    EXPECT_EQ(model.failingNames(10), (Cells{"A", "C"}));
    EXPECT_EQ(model.failingNames(1), Cells{"A"});
    // Another separator judges every row again: "0,5" is no number with '.'.
    model.setSeparator('.');
    EXPECT_EQ(model.tally().judged(), 1u);
    EXPECT_EQ(model.cellText(1, kMessage),
              "'0,5' n'est pas une valeur en virgule flottante correcte.");
}

// A row of a bus: segment, R, C, N, L, bus and parent in their places, the rest empty.
Cells busRow(const std::string &name, const std::string &meters, const std::string &length,
             const std::string &bus, const std::string &parent)
{
    // The row has all input columns, so every cell not set below stays empty.
    Cells row(static_cast<std::size_t>(kInputs));
    row[Segment] = name;
    row[R] = "71";
    row[C] = "120";
    row[N] = meters;
    row[L] = length;
    // Bus and parent have no Column name and are looked up by their key.
    row[planner::inputColumn("bus")] = bus;
    row[planner::inputColumn("parent")] = parent;
    return row;
}

// The worked example: a trunk of 0,3 km and two branches with 125 meters each, which alone
// work at 2400 Bits/s and together at 300 Bits/s; and a lone segment beside them.
std::vector<Cells> workedExample()
{
    // The lone "Keller" sits between the bus's rows, so a bus is gathered by name, not by
    // neighbouring rows.
    return {busRow("Stamm", "0", "0,3", "Nord", ""), busRow("Ast A", "125", "0,1", "Nord", "Stamm"),
            busRow("Keller", "50", "1", "", ""), busRow("Ast B", "125", "0,15", "Nord", "Stamm")};
}

TEST(PlantModel, ABusIsJudgedAsOneAndCountsOnce)
{
    PlantModel model;
    const Watched watched(model);
    model.setDocument(plant(workedExample()), ',');
    const auto highest = [&](int row) { return model.cellText(row, kHighest); };
    // Every row of the bus the bus's rate; the lone segment its own.
    EXPECT_EQ(highest(0), "300 Bits/s");
    EXPECT_EQ(highest(1), "300 Bits/s");
    EXPECT_EQ(highest(3), "300 Bits/s");
    EXPECT_EQ(highest(2), "2400 Bits/s");
    // Row 3's limit at 300 and row 1's "nein" with "Kapazität" at 2400 are the bus's, not the
    // single segment's.
    EXPECT_EQ(model.cellText(3, kInputs + 3), "Versorgung");
    EXPECT_EQ(model.cellText(1, kInputs + 5), "nein");
    EXPECT_EQ(model.cellText(1, kInputs + 6), "Kapazität");
    // The bus counts once, at its first row, the lone segment once: two in all.
    EXPECT_EQ(model.tally().segments(), 2u);
    EXPECT_EQ(model.buses(), 1u);
    // The plant's rate is the slowest of its segments, here the bus's 300 Bits/s entry.
    EXPECT_EQ(model.tally().highestRate(), &bus::kRates[0]);
    // A failing bus is listed by its bus name, not by its rows' names.
    EXPECT_EQ(model.failingNames(10), (Cells{"Nord"}));

    const std::optional<planner::RowBus> bus = model.busOf(3);
    ASSERT_TRUE(bus);
    EXPECT_EQ(bus->bus->name, "Nord");
    // `at` is the row's place among the bus's rows in plant order: Stamm 0, Ast A 1, Ast B 2.
    EXPECT_EQ(bus->at, 2u);
    EXPECT_EQ(planner::busFigureLines(*bus, ','),
              (Cells{"Bus Nord: 3 Segmente, 250 Zähler",
                     "Am weitesten: Ast B, 9,984375 V Spannungsabfall (Reserve 6,015625 V)",
                     "Kapazität: 316 nF", "Höchste Rate: 300 Bits/s, begrenzt durch Versorgung",
                     "Dieses Segment: 187,5 mA, 9,984375 V am fernen Ende"}));
    EXPECT_FALSE(model.busOf(2));
    // The names row 1 (Ast A) can branch from: the other segments of its bus, without itself.
    EXPECT_EQ(model.branchPoints(1), (Cells{"Stamm", "Ast B"}));
    EXPECT_TRUE(model.branchPoints(2).empty());

    // Ast B leaves the bus: the rest is judged again without it, and it stands alone.
    model.setData(model.index(3, int(planner::inputColumn("bus"))), QString());
    // Without Ast B, the bus holds 125 meters and reaches 2400 on its own. Ast B counts as a third
    // segment.
    EXPECT_EQ(highest(3), "2400 Bits/s");
    EXPECT_EQ(highest(0), "2400 Bits/s");
    EXPECT_EQ(model.tally().segments(), 3u);
    EXPECT_FALSE(model.busOf(3));
    ASSERT_TRUE(model.busOf(1));
    EXPECT_EQ(planner::busFigureLines(*model.busOf(1), ',').front(),
              "Bus Nord: 2 Segmente, 125 Zähler");
    // Back in, by undo: as at first.
    model.undoStack()->undo();
    EXPECT_EQ(highest(3), "300 Bits/s");
    EXPECT_EQ(model.tally().segments(), 2u);
    // The trunk removed: the branches name a parent the bus no longer has.
    model.removeRows({0});
    for (const int row : {0, 2})
        EXPECT_EQ(model.cellText(row, kMessage), "Bus Nord: Zeile 1: kein Segment 'Stamm' im Bus");
    // Neither branch can be judged, so only Keller is.
    EXPECT_EQ(model.tally().judged(), 1u);
    EXPECT_EQ(model.failingNames(10, PlantModel::Failing::Unjudged), (Cells{"Nord"}));
    // The lone row moved above the bus: the reason follows the rows' numbers.
    model.moveRows(1, 1, -1);
    EXPECT_EQ(model.cellText(1, kMessage), "Bus Nord: Zeile 2: kein Segment 'Stamm' im Bus");
    // Two undos take back the move, then the removal.
    model.undoStack()->undo();
    model.undoStack()->undo();
    EXPECT_EQ(highest(0), "300 Bits/s");
    EXPECT_EQ(model.tally().segments(), 2u);

    // On a named master the detail's figures are those the rows were judged with: Relay W60's
    // budget and its 60 unit loads, as the table shows them.
    planner::PlanSettings settings;
    settings.master = "Relay W60";
    model.setSettings(settings);
    // Relay W60 has 60 unit loads against 250 meters, so the bus reaches no rate. Its detail lines
    // report the overshoot and the master's excess.
    EXPECT_EQ(highest(3), "keine");
    EXPECT_EQ(planner::busFigureLines(*model.busOf(3), ','),
              (Cells{"Bus Nord: 3 Segmente, 250 Zähler",
                     "Am weitesten: Ast B, 9,984375 V Spannungsabfall (2,109375 V über der Grenze)",
                     "Kapazität: 316 nF", "Höchste Rate: keine, begrenzt durch Master",
                     "Master: 60 Lasteinheiten, 190 Zähler zu viel",
                     "Dieses Segment: 187,5 mA, 9,984375 V am fernen Ende"}));
}

TEST(PlantModel, ABusThatCannotBeJudgedSaysWhyOnEachRow)
{
    struct Case {
        const char *name;
        std::vector<Cells> rows;
        std::string message;
    };
    // In each case the bus cannot be judged. Every one of its rows carries the same bus message
    // and no rate. The bus still counts as one segment, but as no judged one.
    const Case cases[] = {
        {"a parent of no row of the bus",
         {busRow("A", "5", "1", "B1", ""), busRow("B", "5", "1", "B1", "X")},
         "Bus B1: Zeile 2: kein Segment 'X' im Bus"},
        {"a circle of parents",
         {busRow("A", "5", "1", "B1", "B"), busRow("B", "5", "1", "B1", "A")},
         "Bus B1: Zeile 1: ihre Abzweige führen zu ihr zurück"},
        {"two rows of one name",
         {busRow("A", "5", "1", "B1", ""), busRow("A", "5", "1", "B1", "")},
         "Bus B1: Zeile 2: das Segment 'A' steht zweimal (Zeile 1)"},
        {"a length below zero",
         {busRow("A", "5", "1", "B1", ""), busRow("B", "5", "-1", "B1", "A")},
         "Bus B1: Zeile 2: L ist kleiner als null"},
        {"a text that does not read keeps the computation's message",
         {busRow("A", "5", "1", "B1", ""), busRow("B", "x", "1", "B1", "A")},
         "Bus B1: Zeile 2 kann nicht gelesen werden: 'x' n'est pas une valeur entière correcte "
         "(N)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlantModel model;
        model.setDocument(plant(c.rows), ',');
        for (int r = 0; r < model.rowCount(); ++r) {
            EXPECT_EQ(model.cellText(r, kMessage), c.message);
            EXPECT_EQ(model.cellText(r, kHighest), "keine");
        }
        EXPECT_EQ(model.tally().segments(), 1u);
        EXPECT_EQ(model.tally().judged(), 0u);
    }
}

TEST(PlantModel, AMasterNamedOrSetJudgesByItsFigures)
{
    // 60 meters on 1,95 km of 71 Ohm/km: within the window's 16 V budget (2,504 km), past the
    // Relay W60's 12,15 V (1,901 km).
    Cells row = busRow("S1", "60", "1,95", "", "");
    PlantModel model;
    model.setDocument(plant({row}), ',');
    // Without a master, the row is judged against the window's default budget.
    EXPECT_EQ(model.cellText(0, kHighest), "2400 Bits/s");
    EXPECT_EQ(model.masterOf(0), nullptr);
    // A master named in the row's own master column replaces that budget, and masterOf finds it.
    row[planner::inputColumn("master")] = "Relay W60";
    model.setDocument(plant({row}), ',');
    EXPECT_EQ(model.cellText(0, kHighest), "keine");
    ASSERT_NE(model.masterOf(0), nullptr);
    // The same master from the settings, for a row of 1,5 km that names none; then with a
    // shorted slave of 100 mA, past its cut-off (90 + 100 + 20 mA of 130).
    row[planner::inputColumn("master")].clear();
    row[L] = "1,5";
    model.setDocument(plant({row}), ',');
    planner::PlanSettings settings;
    settings.master = "Relay W60";
    model.setSettings(settings);
    EXPECT_EQ(model.cellText(0, kHighest), "2400 Bits/s");
    // A master from the settings is the same catalogue entry as masters().find gives, compared by
    // address.
    EXPECT_EQ(model.masterOf(0), model.masters().find("Relay W60"));
    // The fault current is given as text, as the command-line option takes it.
    settings.faultMa = "100";
    model.setSettings(settings);
    EXPECT_EQ(model.cellText(0, kHighest), "keine");
    // Past the master's current cut-off, the limit cell reads "Master (Strom)" rather than the
    // meters' count.
    EXPECT_EQ(model.cellText(0, kInputs + 3), "Master (Strom)");
    EXPECT_EQ(planner::commandLineOptions(settings, ','),
              (Cells{"--decimal-separator=,", "--master=Relay W60", "--fault-ma=100"}));
}

TEST(CellBlock, AsSpreadsheetsPutItOnTheClipboard)
{
    struct Case {
        const char *name;
        std::string text;
        CellBlock block;
    };
    // Cells split on tab and rows on a line feed. A trailing line break ends the last row rather
    // than starting an empty one. A quote only opens a field at its start and must close right
    // before a tab or line break; otherwise it is kept as text. A lone CR is no break.
    const Case cases[] = {
        {"Calc: rows end in a line break", "S1\t75\nS2\t80\n", {{"S1", "75"}, {"S2", "80"}}},
        {"Excel: CRLF", "S1\t75\r\nS2\t80\r\n", {{"S1", "75"}, {"S2", "80"}}},
        {"no line break at the end", "a\tb", {{"a", "b"}}},
        {"empty cells", "\t\n\tx\n", {{"", ""}, {"", "x"}}},
        {"a blank row", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"quoted tab, line break and quotes",
         "\"a\tb\"\t\"x\ny\"\t\"say \"\"hi\"\"\"\n",
         {{"a\tb", "x\ny", "say \"hi\""}}},
        {"a quote inside a cell stands", "5\"\tx\"y\n", {{"5\"", "x\"y"}}},
        {"a quote that never closes stands", "\"abc\tdef\n", {{"\"abc", "def"}}},
        {"a closed quote with text after it stands", "\"ab\"c\td\n", {{"\"ab\"c", "d"}}},
        {"a lone CR is a character", "a\rb\n", {{"a\rb"}}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planner::parseBlock(c.text), c.block);
    }
    // The block holds a tab, a quote and a line break inside cells, plus an empty last cell, so
    // every quoting rule meets the round trip.
    const CellBlock block{{"S1", "a\tb", ""}, {"x\"y", "line\nbreak", "1,5"}};
    // Cells with a tab, quote or line break are quoted, with inner quotes doubled. Plain cells and
    // the empty cell are written bare.
    EXPECT_EQ(planner::formatBlock(block), "S1\t\"a\tb\"\t\n\"x\"\"y\"\t\"line\nbreak\"\t1,5\n");
    EXPECT_EQ(planner::parseBlock(planner::formatBlock(block)), block);
}

// The examples the planner's headers give, as they give them.
TEST(HeaderExamples, AsThePlannersHeadersGiveThem)
{
    EXPECT_EQ(planner::formatBlock({{"S1", "75"}, {"a\tb", ""}}), "S1\t75\n\"a\tb\"\t\n");
    EXPECT_EQ(planner::parseBlock("S1\t75\r\nS2\t80\r\n"), (CellBlock{{"S1", "75"}, {"S2", "80"}}));
    EXPECT_EQ(planner::shownText("75"), "75");
    EXPECT_TRUE(planner::spreadsheetName("anlage.xlsx"));
    EXPECT_FALSE(planner::spreadsheetName("anlage.csv"));
    // A .tsv name always saves with tabs, whatever delimiter is passed. A .csv name keeps the
    // given one.
    EXPECT_EQ(planner::savedDelimiter("anlage.tsv", ';'), '\t');
    EXPECT_EQ(planner::savedDelimiter("anlage.csv", ','), ',');
    EXPECT_EQ(
        planner::commandLineOptions({40, true, true}, ','),
        (Cells{"--decimal-separator=,", "--master-ul=40", "--check-cables", "--commissioning"}));
    // The shipped catalogue must contain the cable the settings test relies on.
    const plan::CableCatalogue catalogue = planner::shippedCatalogue();
    ASSERT_NE(catalogue.find("J-Y(St)Y 2x0,8"), nullptr);
    EXPECT_EQ(planner::entryLine(*catalogue.find("J-Y(St)Y 2x0,8"), ','),
              "74 Ohm/km Schleife (37 je Leiter), 100 nF/km – Kamstrup, Anleitung M-Bus Master "
              "MultiPort 250L, S. 16");
    // A new segment's name is "S" followed by the given number.
    EXPECT_EQ(planner::newSegmentName(2), "S2");
}

} // namespace
