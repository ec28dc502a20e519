#pragma once
// The plant in the window: a table model that owns the document (planner/plant_document.h) and
// shows each row's inputs (kInputColumns) and beside them its verdict (verdictColumns(), the
// commissioning figures among them where the settings ask).
//
//   a cell typed -> setData -> one QUndoCommand on undoStack() -> the row's cells change
//     -> the row is judged again: plan::readPlantRow and plan::judgePlantSegment, the plan
//        command's own code path, on the row's cells with the options the settings give
//        (judging()); the verdict is kept per row
//     -> the buses the row was and is in (its Bus cell before and after) are judged again as
//        the plan command judges them (plan::PlantBuses): each row of a bus of two or more
//        takes its bus's verdict over its own, which is kept beside it
//     -> the plant's verdict (plan::PlantTally) takes the row's old standing out and its new one
//        in; a bus counts once, at its first row, as the plan command counts it
//     -> dataChanged for the rows, then plantChanged()
// Nothing but the rows that change and their buses is judged again, so an edit costs the same
// with one row or with ten thousand. Every change of the document, a typed cell, a paste or a row
// operation, is one command on the one undo stack; the document is unmodified where the stack is
// clean.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QAbstractTableModel>
#include <QModelIndexList>
#include <QUndoStack>

#include "plan/plant.h"
#include "planner/bus_figures.h"
#include "planner/cell_block.h"
#include "planner/plan_settings.h"
#include "planner/plant_document.h"
#include "planner/verdict_columns.h"

namespace planner {

class PlantModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // Judges by the catalogue given (where the plant names its cables, as the plan command fills
    // R and C from it); without one, by the shipped catalogue alone.
    explicit PlantModel(std::shared_ptr<const plan::CableCatalogue> catalogue,
                        QObject *parent = nullptr);
    // The same with the master catalogue the Mastertyp cells and the settings' master name
    // entries of; without one, the shipped masters alone.
    PlantModel(std::shared_ptr<const plan::CableCatalogue> catalogue,
               std::shared_ptr<const plan::MasterCatalogue> masters, QObject *parent = nullptr);
    explicit PlantModel(QObject *parent = nullptr);
    ~PlantModel() override;

    // Takes a document, judges every row with the separator, and forgets the undo history.
    void setDocument(PlantDocument document, char separator);
    const PlantDocument &document() const { return m_document; }
    char separator() const { return m_separator; }
    // Judges every row again with another decimal separator. Not a change of the document.
    void setSeparator(char separator);
    QUndoStack *undoStack() { return &m_undo; }
    // Whether the plant is as it was opened or last saved.
    bool unchanged() const { return m_undo.isClean(); }
    // Judges every row again by other settings; the commissioning figures' columns come or go
    // with them. Not a change of the document.
    void setSettings(const PlanSettings &settings);
    const PlanSettings &settings() const { return m_settings; }
    const plan::CableCatalogue &catalogue() const { return *m_catalogue; }
    const plan::MasterCatalogue &masters() const { return *m_masters; }
    // What a row is judged by beside its cells: the cable catalogue, as the plan command fills R
    // and C from it, the master catalogue, and the settings as the plan command's options (the
    // settings' master where the catalogue holds it).
    plan::PlantOptions judging() const;
    // The verdict's columns as shown, after the input columns.
    const std::vector<VerdictColumn> &verdictColumns() const { return m_verdictColumns; }
    // The verdict column shown at the model's column, which must not be an input column.
    const VerdictColumn &verdictColumn(int column) const;
    // The input column a verdict column goes with: a measured value's deviation with the value,
    // so that it is shown where the value is; none for the others.
    std::optional<int> goesWith(int column) const;
    // The model's column of the message, beside the highest rate.
    int messageColumn() const { return int(kInputColumnCount + kMessageVerdict); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An input cell takes the text: one undo step, none where the text is the cell's already.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static bool isInputColumn(int column);
    // An input cell's text as held (UTF-8), for a shown column of kInputColumns.
    const std::string &cell(int row, int inputColumn) const;
    const plan::JudgedSegment &judged(int row) const { return m_judged[std::size_t(row)]; }
    // The text a cell shows in full: an input as held, or the verdict's words.
    std::string cellText(int row, int column) const;
    // What judging takes for an empty R or C cell of a row whose cable the catalogue has: the
    // catalogue's figure, with the separator in force; empty where the cell holds a text, where
    // the column is neither, or where the cable is not in the catalogue.
    std::string catalogueFigure(int row, int column) const;
    // The bus of a row of a bus of two or more segments as its rows were last judged with it,
    // for its diagram and figures (valid until the plant next changes); none for a row without
    // a bus cell or alone in its bus.
    std::optional<RowBus> busOf(int row) const;
    // The master the row is judged on: its Mastertyp cell's entry, else the settings'; nullptr
    // for the window's rules and for a name the catalogue does not hold.
    const plan::MasterEntry *masterOf(int row) const;
    // The segments the row may branch off (the Abzweig von list): the other rows' segment names
    // in the row's bus, in the plant's order, each once; none without a bus cell.
    std::vector<std::string> branchPoints(int row) const;
    // The plant's tally: a lone segment counts as one, a bus of two or more as one at its first
    // row.
    const plan::PlantTally &tally() const { return m_tally; }
    // Of the tally's segments, the buses of two or more segments.
    std::size_t buses() const { return m_buses; }
    // The names of the first `most` segments that fail at the tally's next rate, in order: all
    // of them as the tally counts them, the judged ones alone, or those that cannot be judged
    // (which the tally counts as failing at every rate).
    enum class Failing { All, Judged, Unjudged };
    std::vector<std::string> failingNames(std::size_t most, Failing which = Failing::All) const;

    // One undo step each; each returns false, and changes nothing, where there is nothing to do.
    struct CellText {
        int row = 0;
        int column = 0; // a shown input column
        std::string text;
    };
    // Sets the cells; where a cell's row, or rowsAtLeast, lies beyond the end, rows are appended
    // first, their other cells empty.
    bool setCells(std::vector<CellText> cells, const QString &what, std::size_t rowsAtLeast = 0);
    // Where the designation is a cable of the catalogue, names it in the row and writes the
    // catalogue's R and C (with the separator in force) beside it, one undo step, and returns its
    // entry; otherwise sets the cable's cell alone, as typed, and returns none.
    //   chooseCable(0, "LiYY 2x0,5") -> Kabel "LiYY 2x0,5", R "78", C "120"
    const plan::CableEntry *chooseCable(int row, const std::string &designation);
    void appendRow();
    void insertRow(int row); // a new row before row
    // Rows in any order; each once.
    bool removeRows(std::vector<int> rows);
    bool duplicateRows(int first, int last);       // the copies after last
    bool moveRows(int first, int last, int delta); // by one row up (-1) or down (+1)

    // A paste that would make the plant longer is refused: no plant has so many segments, and
    // each row's verdict takes about a kilobyte and a half.
    static constexpr std::size_t kMostRows = 100000;

    // How a paste ended: the cells it set, and what of the block found no room.
    struct PasteResult {
        enum class Refused {
            No,
            VerdictColumn, // the block's first cell would land in a verdict column
            TooLong,       // the plant would pass kMostRows
        };
        bool pasted = false;
        Refused refused = Refused::No;
        int rowsAdded = 0;
        int columnsLeftOut = 0; // the block's columns beyond the last input column
    };
    // Pastes a block of texts (rows of cells, of any widths) with its first cell at (row,
    // column): into the input columns from there on (or, where targets are given, into those
    // columns in their order: the ones the view shows), appending rows where the block is longer
    // than the plant. Nothing is pasted where column is no input column.
    PasteResult paste(int row, int column, const std::vector<std::vector<std::string>> &block,
                      const std::vector<int> &targets = {});

    // What the Bearbeiten menu's cell commands do with a selection (the view's selected cells;
    // where none is selected, the current cell alone), as a spreadsheet does:
    // The block the selection spans, over the columns shown, each cell not selected empty:
    //   of two new rows, cells (0,0) and (1,2) selected, column 1 hidden
    //     -> {{"S1", ""}, {"", "75"}}
    CellBlock selectedBlock(const QModelIndexList &selected, const QModelIndex &current,
                            const std::function<bool(int column)> &shown) const;
    // Empties the selection's input cells: one undo step.
    bool clearSelected(const QModelIndexList &selected, const QModelIndex &current);
    // Pastes the block at the selection's top left cell: one cell into a selection of several
    // goes into each of its input cells; a larger block into the input columns shown from there
    // on (shownInputs gives them from a column on, as paste's targets).
    PasteResult pasteIntoSelection(const QModelIndexList &selected, const QModelIndex &current,
                                   const CellBlock &block,
                                   const std::function<std::vector<int>(int column)> &shownInputs);

signals:
    // The plant's verdict, or some row's, has changed.
    void plantChanged();

private:
    friend class CellsCommand;
    friend class InsertRowsCommand;
    friend class RemoveRowsCommand;
    friend class MoveRowsCommand;

    struct CellChange {
        std::size_t row = 0;
        std::size_t position = 0; // in the document's cells
        std::string before, after;
    };
    // The primitives the commands use: each keeps the verdicts and the tally with the rows.
    void applyCells(const std::vector<CellChange> &changes, bool after);
    void insertRaw(std::size_t at, std::vector<Row> rows);
    std::vector<Row> removeRaw(std::size_t at, std::size_t count);
    void moveRaw(std::size_t first, std::size_t count, int delta);
    plan::JudgedSegment judgeRow(const Row &row) const;
    // The row judged on its own (and kept as its own where it has a bus cell).
    void rejudge(std::size_t row);
    void rejudgeAll();
    void judgeAll(); // every row and bus, without a signal
    const std::string &busCell(std::size_t row) const;
    // Judges the buses of those names again (empty names skipped); the rows whose verdicts it
    // set, as the lowest and highest, where any.
    std::optional<std::pair<std::size_t, std::size_t>> rejudgeBuses(std::vector<std::string> names);
    std::optional<std::pair<std::size_t, std::size_t>>
    judgeMembers(const std::vector<std::size_t> &members);
    void setJudged(std::size_t row, plan::JudgedSegment judged);
    void leaveTally(std::size_t row); // the row's standing out of the tally
    void enterTally(std::size_t row); // and in
    std::vector<std::size_t> membersOf(const std::string &bus) const;
    // Adds the names of the buses that cannot be judged with a row from that row on: their
    // reasons name rows by their numbers, which a row inserted or removed before them changes.
    void shiftedBuses(std::size_t from, std::vector<std::string> &names) const;
    Row emptyRow() const { return Row(m_document.header.size()); }

    std::shared_ptr<const plan::CableCatalogue> m_catalogue;
    std::shared_ptr<const plan::MasterCatalogue> m_masters;
    PlantDocument m_document;
    std::variant<plan::PlantColumns, std::string> m_columns; // or why the header is unusable
    std::array<std::size_t, kInputColumnCount> m_positions{};
    char m_separator = '.';
    PlanSettings m_settings;
    std::vector<VerdictColumn> m_verdictColumns = planner::verdictColumns(false);
    std::vector<plan::JudgedSegment> m_judged; // one a row, as shown
    // One a row: the row's own verdict where it has a bus cell (its bus's stands in m_judged).
    std::vector<std::unique_ptr<plan::JudgedSegment>> m_alone;
    // The buses of two or more rows as the rows were last judged with them, by name: what the
    // detail draws is what the table shows, and is not judged again for it.
    std::map<std::string, plan::PlantBuses::Bus, std::less<>> m_busesJudged;
    plan::PlantTally m_tally;
    std::size_t m_buses = 0;
    QUndoStack m_undo;
};

} // namespace planner
