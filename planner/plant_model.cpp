/*
 * Presents a PlantDocument as a Qt table: the input columns first, then the verdict columns chosen
 * by the settings. Every row is judged alone with plan::judgePlantSegment, and rows that share a
 * bus cell are then judged together through plan::PlantBuses. A bus row keeps two verdicts: its
 * own in m_alone, and in m_judged the bus verdict applied to that own verdict, which is what the
 * table shows. A tally counts each row without a bus and the first row of each bus. Edits are
 * QUndoCommands pushed on m_undo, whose redo and undo call insertRaw, removeRaw, moveRaw or
 * applyCells. Each of these changes the rows, rejudges the touched rows and every bus they join or
 * leave, then emits dataChanged and plantChanged.
 */
#include "planner/plant_model.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

#include <QBrush>
#include <QColor>
#include <QTextDocument>
#include <QUndoCommand>

#include "draw/page.h"
#include "plan/plant_buses.h"
#include "planner/catalogue.h"
#include "planner/cell_text.h"
#include "planner/distribution_words.h"
#include "planner/masters.h"

namespace planner {

namespace {

// The number of input columns. Table column kInputs is the first verdict column.
constexpr int kInputs = static_cast<int>(kInputColumnCount);

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The tints behind a verdict in words: green where the segment works, red where it does not.
const QColor kWorksTint = draw::kWorksFill;
const QColor kFailsTint = draw::kFailsFill;
const QColor kMessageText = draw::kFailsColour;
// A figure the cell does not hold but judging takes from the catalogue.
const QColor kCatalogueText{0x80, 0x80, 0x80};

// Whether the row counts in the plant's tally: a bus of two or more counts at its first row
// alone, as plan::PlantVerdict counts it.
bool counts(const plan::JudgedSegment &judged)
{
    return !judged.bus || judged.bus->first;
}

} // namespace

// Cells set and, before them, rows appended.
class CellsCommand final : public QUndoCommand {
public:
    // Each change holds both the text before and the text after, so one object serves redo and
    // undo alike.
    CellsCommand(PlantModel &model, std::vector<PlantModel::CellChange> changes,
                 std::size_t appended, const QString &text)
        : QUndoCommand(text), m_model(model), m_changes(std::move(changes)), m_appended(appended)
    {
    }
    void redo() override
    {
        if (m_appended > 0) {
            // Rows are appended empty at the end, before any cell is set, because changes may name
            // rows past the old end.
            std::vector<Row> rows(m_appended, m_model.emptyRow());
            m_model.insertRaw(m_model.m_document.rows.size(), std::move(rows));
        }
        m_model.applyCells(m_changes, true);
    }
    void undo() override
    {
        // Undo runs in the reverse order of redo: restore the cells first, then drop the appended
        // rows from the end. Dropping first would leave changes naming rows that no longer exist.
        m_model.applyCells(m_changes, false);
        if (m_appended > 0)
            m_model.removeRaw(m_model.m_document.rows.size() - m_appended, m_appended);
    }

private:
    PlantModel &m_model;
    std::vector<PlantModel::CellChange> m_changes;
    std::size_t m_appended;
};

class InsertRowsCommand final : public QUndoCommand {
public:
    InsertRowsCommand(PlantModel &model, std::size_t at, std::vector<Row> rows, const QString &text)
        : QUndoCommand(text), m_model(model), m_at(at), m_rows(std::move(rows))
    {
    }
    // insertRaw takes its rows by value, so the command keeps its own copy for the next redo; undo
    // removes the same count from the same place.
    void redo() override { m_model.insertRaw(m_at, m_rows); }
    void undo() override { m_model.removeRaw(m_at, m_rows.size()); }

private:
    PlantModel &m_model;
    std::size_t m_at;
    std::vector<Row> m_rows;
};

// Runs of neighbouring rows taken out, put back in the order they stood.
class RemoveRowsCommand final : public QUndoCommand {
public:
    RemoveRowsCommand(PlantModel &model, std::vector<std::pair<std::size_t, std::size_t>> runs,
                      const QString &text)
        : QUndoCommand(text), m_model(model), m_runs(std::move(runs)), m_removed(m_runs.size())
    {
    }
    void redo() override
    {
        // Runs are removed from last to first so that the earlier runs' positions stay valid. For
        // runs (2,1) and (5,2), rows 5–6 go first and row 2 is still row 2.
        for (std::size_t i = m_runs.size(); i-- > 0;)
            m_removed[i] = m_model.removeRaw(m_runs[i].first, m_runs[i].second);
    }
    void undo() override
    {
        // Reinserting in ascending order puts each run back at its old position once the runs
        // before it are back. The rows are moved out, and the next redo refills m_removed.
        for (std::size_t i = 0; i < m_runs.size(); ++i)
            m_model.insertRaw(m_runs[i].first, std::move(m_removed[i]));
    }

private:
    PlantModel &m_model;
    std::vector<std::pair<std::size_t, std::size_t>> m_runs; // first row, count; ascending
    std::vector<std::vector<Row>> m_removed;
};

class MoveRowsCommand final : public QUndoCommand {
public:
    MoveRowsCommand(PlantModel &model, std::size_t first, std::size_t count, int delta,
                    const QString &text)
        : QUndoCommand(text), m_model(model), m_first(first), m_count(count), m_delta(delta)
    {
    }
    void redo() override { m_model.moveRaw(m_first, m_count, m_delta); }
    void undo() override
    {
        // Undo moves the block from where it landed back by -delta. With first 3 and delta -1, the
        // block now starts at 2 and moves by +1. Converting -1 to size_t wraps, and the unsigned
        // addition still yields first - 1.
        m_model.moveRaw(m_first + std::size_t(std::ptrdiff_t(m_delta)), m_count, -m_delta);
    }

private:
    PlantModel &m_model;
    std::size_t m_first, m_count;
    int m_delta;
};

// A null catalogue of either kind falls back to the shipped one, so m_catalogue and m_masters are
// never null.
PlantModel::PlantModel(std::shared_ptr<const plan::CableCatalogue> catalogue,
                       std::shared_ptr<const plan::MasterCatalogue> masters, QObject *parent)
    : QAbstractTableModel(parent),
      m_catalogue(catalogue ? std::move(catalogue)
                            : std::make_shared<const plan::CableCatalogue>(shippedCatalogue())),
      m_masters(masters ? std::move(masters)
                        : std::make_shared<const plan::MasterCatalogue>(shippedMasters()))
{
    // Starts with an empty new plant judged with '.' as the decimal separator.
    setDocument(newPlant(), '.');
}

PlantModel::PlantModel(std::shared_ptr<const plan::CableCatalogue> catalogue, QObject *parent)
    : PlantModel(std::move(catalogue), nullptr, parent)
{
}

PlantModel::PlantModel(QObject *parent) : PlantModel(nullptr, nullptr, parent) {}

PlantModel::~PlantModel()
{
    // The commands refer to the model: gone before it, and quietly.
    m_undo.blockSignals(true);
    m_undo.clear();
}

void PlantModel::setDocument(PlantDocument document, char separator)
{
    // The undo stack is cleared because its commands hold row numbers and texts of the old
    // document. m_columns is either the header's columns or, when the header is unreadable, its
    // reason as a string.
    beginResetModel();
    m_undo.clear();
    m_document = std::move(document);
    m_columns = plan::readPlantHeader(m_document.header);
    m_positions = inputPositions(m_document);
    m_separator = separator;
    // m_judged and m_alone are sized before judgeAll, which writes to them by row index.
    m_judged.assign(m_document.rows.size(), {});
    m_alone.clear();
    m_alone.resize(m_document.rows.size());
    judgeAll();
    endResetModel();
    emit plantChanged();
}

void PlantModel::setSeparator(char separator)
{
    if (separator == m_separator)
        return;
    // The decimal separator changes how figures are read, so every row is judged again.
    m_separator = separator;
    rejudgeAll();
}

void PlantModel::setSettings(const PlanSettings &settings)
{
    if (settings == m_settings)
        return;
    // Only a change in commissioning adds or removes verdict columns; any other setting only
    // rejudges.
    const bool columnsChange = settings.commissioning != m_settings.commissioning;
    std::vector<VerdictColumn> columns = planner::verdictColumns(settings.commissioning);
    // The figures' columns stand where the longer list has them and the shorter does not.
    const auto &longer = columns.size() > m_verdictColumns.size() ? columns : m_verdictColumns;
    const auto &shorter = columns.size() > m_verdictColumns.size() ? m_verdictColumns : columns;
    // The added or removed columns are taken as one run starting at the first place the two lists
    // differ. For shorter [a,b,c] and longer [a,b,x,y,c], the mismatch is at 2, so first =
    // kInputs+2 and last = kInputs+3.
    const int first =
        kInputs +
        int(std::mismatch(shorter.begin(), shorter.end(), longer.begin()).first - shorter.begin());
    const int last = first + int(longer.size() - shorter.size()) - 1;
    // The begin call comes before m_verdictColumns changes and the end call after it, as Qt
    // requires for columns coming or going.
    if (columnsChange && settings.commissioning)
        beginInsertColumns({}, first, last);
    else if (columnsChange)
        beginRemoveColumns({}, first, last);
    m_settings = settings;
    m_verdictColumns = std::move(columns);
    if (columnsChange && settings.commissioning)
        endInsertColumns();
    else if (columnsChange)
        endRemoveColumns();
    rejudgeAll();
}

const VerdictColumn &PlantModel::verdictColumn(int column) const
{
    // The column must be a verdict column; subtracting kInputs turns it into an index into
    // m_verdictColumns.
    return m_verdictColumns[std::size_t(column - kInputs)];
}

// For a deviation column, this finds the input column whose key matches that measurement's key. It
// is nullopt for input columns, for other kinds of verdict column, and where no key matches.
std::optional<int> PlantModel::goesWith(int column) const
{
    if (isInputColumn(column))
        return std::nullopt;
    const VerdictColumn &verdict = verdictColumn(column);
    if (verdict.kind != VerdictColumn::Kind::Deviation)
        return std::nullopt;
    const std::string_view key = plan::measuredKey(plan::kMeasured[verdict.index]);
    for (std::size_t c = 0; c < kInputColumnCount; ++c)
        if (kInputColumns[c].key == key)
            return int(c);
    return std::nullopt;
}

plan::PlantOptions PlantModel::judging() const
{
    // The options are built afresh on each call from the current settings. They point into the
    // catalogues the model holds.
    plan::PlantOptions options;
    options.catalogue = m_catalogue.get();
    options.checkCables = m_settings.checkCables;
    options.masterUnitLoads = m_settings.masterUnitLoads;
    options.commissioning = m_settings.commissioning;
    options.masters = m_masters.get();
    // A master kept in the settings that the catalogue no longer holds: the window's rules.
    if (!m_settings.master.empty())
        options.master = m_masters->find(m_settings.master);
    options.faultMa = faultMaOf(m_settings);
    return options;
}

void PlantModel::rejudgeAll()
{
    judgeAll();
    // An empty table gets no dataChanged, since index(0,0) would be invalid there; plantChanged is
    // emitted either way.
    if (!m_document.rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit plantChanged();
}

void PlantModel::judgeAll()
{
    // Everything is first tallied on its own verdict. judgeMembers then takes each bus row out of
    // the tally and puts it back on the bus's verdict, which also counts m_buses.
    m_tally = {};
    m_buses = 0;
    m_busesJudged.clear();
    std::map<std::string, std::vector<std::size_t>> buses;
    for (std::size_t r = 0; r < m_document.rows.size(); ++r) {
        plan::JudgedSegment judged = judgeRow(m_document.rows[r]);
        // Rows are grouped by bus name in row order, so each bus is judged once with its members
        // ascending.
        if (const std::string &bus = busCell(r); !bus.empty()) {
            m_alone[r] = std::make_unique<plan::JudgedSegment>(judged);
            buses[bus].push_back(r);
        } else {
            m_alone[r].reset();
        }
        m_judged[r] = std::move(judged);
        if (counts(m_judged[r]))
            m_tally.add(plan::standingOf(m_judged[r]));
    }
    for (const auto &[name, members] : buses)
        judgeMembers(members);
}

plan::JudgedSegment PlantModel::judgeRow(const Row &row) const
{
    // An unreadable header makes every row an error carrying the header's reason.
    if (const auto *reason = std::get_if<std::string>(&m_columns)) {
        plan::PlantSegment segment;
        segment.rowError = *reason;
        return plan::judgePlantSegment(std::move(segment), m_separator, judging());
    }
    // The row is copied because readPlantRow consumes its cells; the line number is given as 0.
    plan::PlantSegment segment =
        plan::readPlantRow(std::get<plan::PlantColumns>(m_columns), Row(row), 0);
    // The cells are the document's; the verdict needs only the segment's own texts.
    segment.passed.clear();
    segment.passed.shrink_to_fit();
    return plan::judgePlantSegment(std::move(segment), m_separator, judging());
}

// leaveTally and enterTally must bracket every change to m_judged[row], or the tally and m_buses
// drift. setJudged pairs them.
void PlantModel::leaveTally(std::size_t row)
{
    if (counts(m_judged[row])) {
        m_tally.remove(plan::standingOf(m_judged[row]));
        m_buses -= m_judged[row].bus ? 1 : 0;
    }
}

void PlantModel::enterTally(std::size_t row)
{
    if (counts(m_judged[row])) {
        m_tally.add(plan::standingOf(m_judged[row]));
        m_buses += m_judged[row].bus ? 1 : 0;
    }
}

void PlantModel::setJudged(std::size_t row, plan::JudgedSegment judged)
{
    leaveTally(row);
    m_judged[row] = std::move(judged);
    enterTally(row);
}

void PlantModel::rejudge(std::size_t row)
{
    // The shown verdict becomes the row's own verdict. For a bus row, callers must follow with
    // rejudgeBuses to restore the bus verdict.
    plan::JudgedSegment judged = judgeRow(m_document.rows[row]);
    if (!busCell(row).empty())
        m_alone[row] = std::make_unique<plan::JudgedSegment>(judged);
    else
        m_alone[row].reset();
    setJudged(row, std::move(judged));
}

const std::string &PlantModel::busCell(std::size_t row) const
{
    // The bus column is reached through m_positions, because the file's column order may differ
    // from the table's.
    return m_document.rows[row][m_positions[inputColumn("bus")]];
}

std::vector<std::size_t> PlantModel::membersOf(const std::string &bus) const
{
    std::vector<std::size_t> members;
    // An empty name never forms a bus. Members come back in ascending row order.
    if (bus.empty())
        return members;
    for (std::size_t r = 0; r < m_document.rows.size(); ++r)
        if (busCell(r) == bus)
            members.push_back(r);
    return members;
}

// Appends to names. Duplicates are harmless because rejudgeBuses sorts and dedupes.
void PlantModel::shiftedBuses(std::size_t from, std::vector<std::string> &names) const
{
    // Only a reason names rows by number: the buses that cannot be judged.
    for (std::size_t r = from; r < m_judged.size(); ++r)
        if (m_judged[r].bus && m_judged[r].status == bus::Status::Error)
            names.push_back(busCell(r));
}

std::optional<std::pair<std::size_t, std::size_t>>
PlantModel::rejudgeBuses(std::vector<std::string> names)
{
    // Sorted and deduplicated, with the empty name dropped, since a blank bus cell means no bus.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    if (names.empty())
        return std::nullopt;
    // One pass over the rows finds the members of every bus asked for.
    std::map<std::string_view, std::vector<std::size_t>> buses;
    for (const std::string &name : names)
        buses[name];
    for (std::size_t r = 0; r < m_document.rows.size(); ++r)
        if (const auto at = buses.find(busCell(r)); at != buses.end())
            at->second.push_back(r);
    std::optional<std::pair<std::size_t, std::size_t>> span;
    for (const auto &[name, members] : buses) {
        // A bus that no row carries any more loses its stored result.
        if (members.empty())
            if (const auto kept = m_busesJudged.find(name); kept != m_busesJudged.end())
                m_busesJudged.erase(kept);
        // The span merges the row ranges of all buses judged. A bus on rows 2–7 and one on rows
        // 4–9 give (2,9).
        if (const auto set = judgeMembers(members))
            span = span ? std::pair{std::min(span->first, set->first),
                                    std::max(span->second, set->second)}
                        : *set;
    }
    return span;
}

std::optional<std::pair<std::size_t, std::size_t>>
PlantModel::judgeMembers(const std::vector<std::size_t> &members)
{
    if (members.empty())
        return std::nullopt;
    // Each row's own verdict is where its bus's verdict starts from, as the plan command applies
    // the bus to the row it judged alone; a bus of one row keeps it as it is.
    std::deque<plan::PlantSegment> rows;
    for (const std::size_t r : members) {
        // m_alone[r] is set for every member, because members have a non-empty bus cell and
        // rejudge or judgeAll stored its own verdict.
        rows.push_back(m_alone[r]->segment);
        // The window numbers rows from 1.
        rows.back().line = r + 1; // as the window numbers its rows
    }
    const plan::PlantOptions options = judging();
    plan::PlantBuses buses(rows, m_separator, options);
    for (std::size_t k = 0; k < members.size(); ++k) {
        const std::size_t r = members[k];
        leaveTally(r);
        // A row that shows a judged bus's verdict made from its own verdict as it stands takes
        // the bus's new verdict in place, as the bus's verdict replaces all it made of the
        // row's own; any other starts again from its own (a copy of a kilobyte and more).
        const bool inPlace =
            members.size() > 1 && m_judged[r].bus && m_judged[r].status == bus::Status::Ok;
        plan::JudgedSegment judged = inPlace ? std::move(m_judged[r]) : *m_alone[r];
        buses.apply(k, judged);
        // A bus error's message is rewritten in German from the bus verdict.
        if (judged.bus && judged.status == bus::Status::Error)
            judged.verdict.outcome.message = plan::judgedMessage(judged, plan::Wording::German);
        m_judged[r] = std::move(judged);
        enterTally(r);
    }
    std::vector<plan::PlantBuses::Bus> judged = std::move(buses).takeBuses();
    // No bus came back: the entry is erased under the first member's bus name. Otherwise it is
    // stored under the name PlantBuses returned.
    if (judged.empty())
        m_busesJudged.erase(busCell(members.front()));
    else
        m_busesJudged.insert_or_assign(judged.front().name, std::move(judged.front()));
    // Members are ascending, so first and last bound the rows that changed.
    return std::pair{members.front(), members.back()};
}

void PlantModel::applyCells(const std::vector<CellChange> &changes, bool after)
{
    if (changes.empty())
        return;
    // The same routine serves redo (after true) and undo (after false), writing either the new or
    // the old texts.
    std::size_t low = changes.front().row, high = low;
    std::vector<std::size_t> touched;
    // Each change records its row's bus before the write, and each touched row adds its bus after
    // the rejudge. A row moved from bus A to bus B therefore rejudges both.
    std::vector<std::string> buses; // each touched row's bus, before the change and after
    for (const CellChange &change : changes) {
        buses.push_back(busCell(change.row));
        m_document.rows[change.row][change.position] = after ? change.after : change.before;
        touched.push_back(change.row);
        low = std::min(low, change.row);
        high = std::max(high, change.row);
    }
    // A row with several changed cells is rejudged once.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const std::size_t row : touched) {
        rejudge(row);
        buses.push_back(busCell(row));
    }
    if (const auto set = rejudgeBuses(std::move(buses))) {
        low = std::min(low, set->first);
        high = std::max(high, set->second);
    }
    // The emitted range covers the changed rows and every row of the buses rejudged.
    emit dataChanged(index(int(low), 0), index(int(high), columnCount() - 1));
    emit plantChanged();
}

void PlantModel::insertRaw(std::size_t at, std::vector<Row> rows)
{
    if (rows.empty())
        return;
    beginInsertRows({}, int(at), int(at + rows.size() - 1));
    const std::size_t count = rows.size();
    m_document.rows.insert(m_document.rows.begin() + std::ptrdiff_t(at),
                           std::make_move_iterator(rows.begin()),
                           std::make_move_iterator(rows.end()));
    // Placeholders keep m_judged and m_alone aligned with the rows until each new row is judged
    // below.
    m_judged.insert(m_judged.begin() + std::ptrdiff_t(at), count, {});
    std::vector<std::unique_ptr<plan::JudgedSegment>> alone(count);
    m_alone.insert(m_alone.begin() + std::ptrdiff_t(at), std::make_move_iterator(alone.begin()),
                   std::make_move_iterator(alone.end()));
    std::vector<std::string> buses;
    for (std::size_t r = at; r < at + count; ++r) {
        // A new row's empty verdict counts for nothing until it is judged.
        m_judged[r].bus = plan::BusCells{};
        rejudge(r);
        buses.push_back(busCell(r));
    }
    // The view must learn of the rows before any dataChanged names them.
    endInsertRows();
    // Rows after the insertion have been renumbered, so buses reporting errors there, whose
    // messages name rows, are judged again.
    shiftedBuses(at + count, buses);
    if (const auto set = rejudgeBuses(std::move(buses)))
        emit dataChanged(index(int(set->first), 0), index(int(set->second), columnCount() - 1));
    emit plantChanged();
}

std::vector<Row> PlantModel::removeRaw(std::size_t at, std::size_t count)
{
    if (count == 0)
        return {};
    // Returns the removed rows so RemoveRowsCommand can put them back.
    beginRemoveRows({}, int(at), int(at + count - 1));
    const auto first = m_document.rows.begin() + std::ptrdiff_t(at);
    std::vector<Row> removed(std::make_move_iterator(first),
                             std::make_move_iterator(first + std::ptrdiff_t(count)));
    m_document.rows.erase(first, first + std::ptrdiff_t(count));
    const auto judged = m_judged.begin() + std::ptrdiff_t(at);
    std::vector<std::string> buses;
    for (auto it = judged; it != judged + std::ptrdiff_t(count); ++it) {
        // Counted rows leave the tally before their verdicts are erased, using the verdicts they
        // held.
        if (counts(*it)) {
            m_tally.remove(plan::standingOf(*it));
            m_buses -= it->bus ? 1 : 0;
        }
        buses.push_back(it->segment.bus);
    }
    m_judged.erase(judged, judged + std::ptrdiff_t(count));
    m_alone.erase(m_alone.begin() + std::ptrdiff_t(at),
                  m_alone.begin() + std::ptrdiff_t(at + count));
    endRemoveRows();
    // The buses the rows leave are judged without them.
    shiftedBuses(at, buses);
    if (const auto set = rejudgeBuses(std::move(buses)))
        emit dataChanged(index(int(set->first), 0), index(int(set->second), columnCount() - 1));
    emit plantChanged();
    return removed;
}

void PlantModel::moveRaw(std::size_t first, std::size_t count, int delta)
{
    // Qt counts the destination before the move. With first 3 and count 2, delta -1 gives 2 and
    // delta +1 gives last+1+1 = 6.
    const int last = int(first + count - 1);
    // beginMoveRows names the row before which the rows land, counted before the move.
    const int destination = delta < 0 ? int(first) + delta : last + 1 + delta;
    beginMoveRows({}, int(first), last, {}, destination);
    // For delta -1, the range [first-1, first+count) is rotated so that the row above ends up
    // below the block; for +1, the row below ends up above it. All three vectors are rotated alike
    // so they stay aligned.
    const auto rotate = [&](auto &items) {
        const auto begin = items.begin() + std::ptrdiff_t(first);
        if (delta < 0)
            std::rotate(begin + delta, begin, begin + std::ptrdiff_t(count));
        else
            std::rotate(begin, begin + std::ptrdiff_t(count),
                        begin + std::ptrdiff_t(count) + delta);
    };
    rotate(m_document.rows);
    rotate(m_judged);
    rotate(m_alone);
    endMoveRows();
    // A bus's first row, where its verdict counts, and its rows' order follow the move.
    const std::size_t low = delta < 0 ? first - 1 : first;
    const std::size_t high = delta < 0 ? first + count - 1 : first + count;
    std::vector<std::string> buses;
    for (std::size_t r = low; r <= high; ++r)
        buses.push_back(busCell(r));
    if (const auto set = rejudgeBuses(std::move(buses)))
        emit dataChanged(index(int(set->first), 0), index(int(set->second), columnCount() - 1));
    emit plantChanged();
}

int PlantModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_document.rows.size());
}

int PlantModel::columnCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no rows or columns.
    return parent.isValid() ? 0 : kInputs + int(m_verdictColumns.size());
}

bool PlantModel::isInputColumn(int column)
{
    return column >= 0 && column < kInputs;
}

const std::string &PlantModel::cell(int row, int inputColumn) const
{
    // The table's input column is mapped to the cell's position in the document's row.
    return m_document.rows[std::size_t(row)][m_positions[std::size_t(inputColumn)]];
}

std::string PlantModel::cellText(int row, int column) const
{
    if (isInputColumn(column))
        return cell(row, column);
    return verdictText(judged(row), verdictColumn(column));
}

std::string PlantModel::catalogueFigure(int row, int column) const
{
    // Only for an empty R or C cell whose cable cell names a catalogue entry. The figure is
    // written with the model's separator.
    if (column != int(inputColumn("R")) && column != int(inputColumn("C")))
        return {};
    if (!cell(row, column).empty())
        return {};
    const plan::CableEntry *entry = m_catalogue->find(cell(row, int(inputColumn("cable"))));
    if (entry == nullptr)
        return {};
    return plan::inSeparator(column == int(inputColumn("R")) ? entry->loopOhmPerKm
                                                             : entry->capacitanceNfPerKm,
                             m_separator);
}

QVariant PlantModel::data(const QModelIndex &index, int role) const
{
    // Indexes outside the table get an empty variant for every role.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // An empty R or C shows what is judged: the catalogue's figure, greyed.
        if (std::string figure = catalogueFigure(row, column); !figure.empty())
            return qt(figure);
        if (column == int(inputColumn("distribution")))
            return qt(distributionWord(shownText(cellText(row, column))));
        if (!isInputColumn(column))
            return qt(shownText(verdictShownText(judged(row), verdictColumn(column))));
        return qt(shownText(cellText(row, column)));
    case Qt::EditRole:
        // Editing works on the raw text, without the shown form.
        return qt(cellText(row, column));
    case Qt::ToolTipRole: {
        // A tool tip takes what looks like markup as rich text: the cell's text goes in escaped.
        if (column == messageColumn() || isInputColumn(column)) {
            std::string tip = shownText(cellText(row, column));
            // A cable of the catalogue: what judging takes from it.
            if (column == int(inputColumn("cable")))
                if (const plan::CableEntry *entry = m_catalogue->find(cell(row, column)))
                    tip = entryDetails(*entry, m_separator);
            // For an empty R or C cell, the tip explains the catalogue figure instead of showing
            // an empty tip.
            if (std::string figure = catalogueFigure(row, column); !figure.empty())
                tip = "Leer: es gilt " + figure + " aus dem Kabelkatalog";
            return Qt::convertFromPlainText(qt(tip));
        }
        // A number rounded for the table: the exact text in the tip, as copying takes it.
        if (std::string exact = cellText(row, column);
            exact != verdictShownText(judged(row), verdictColumn(column)))
            return Qt::convertFromPlainText(qt(shownText(exact)));
        return {};
    }
    case Qt::BackgroundRole:
        // Only verdict columns with a works-or-fails answer are tinted.
        if (isInputColumn(column))
            return {};
        if (const auto works = verdictWorks(judged(row), verdictColumn(column)))
            return QBrush(*works ? kWorksTint : kFailsTint);
        return {};
    case Qt::ForegroundRole:
        if (column == messageColumn())
            return QBrush(kMessageText);
        // Grey marks a figure taken from the catalogue rather than typed.
        if (!catalogueFigure(row, column).empty())
            return QBrush(kCatalogueText);
        return {};
    default:
        return {};
    }
}

QVariant PlantModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return isInputColumn(section) ? qt(kInputColumns[std::size_t(section)].heading)
                                      : qt(verdictHeading(verdictColumn(section)));
    if (role == Qt::ToolTipRole && isInputColumn(section))
        return qt(kInputColumns[std::size_t(section)].description);
    return {};
}

Qt::ItemFlags PlantModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only input columns are editable; verdict columns are computed.
    return isInputColumn(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool PlantModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isInputColumn(index.column()) ||
        index.row() >= rowCount())
        return false;
    // Goes through setCells so that the edit becomes one undo step named after the column.
    setCells({{index.row(), index.column(), value.toString().toStdString()}},
             tr("Zelle %1 bearbeiten").arg(qt(kInputColumns[std::size_t(index.column())].heading)));
    return true;
}

bool PlantModel::setCells(std::vector<CellText> cells, const QString &what, std::size_t rowsAtLeast)
{
    std::vector<CellChange> changes;
    const std::size_t existing = m_document.rows.size();
    std::size_t rows = std::max(existing, rowsAtLeast);
    for (CellText &cell : cells) {
        // Verdict columns and negative rows are ignored; a row past the end extends the table.
        if (!isInputColumn(cell.column) || cell.row < 0)
            continue;
        const std::size_t row = std::size_t(cell.row);
        const std::size_t position = m_positions[std::size_t(cell.column)];
        rows = std::max(rows, row + 1);
        const std::string before = row < existing ? m_document.rows[row][position] : std::string();
        // Unchanged cells make no change. A new row with empty text is still added, through the
        // count of rows.
        if (before == cell.text)
            continue;
        changes.push_back({row, position, before, std::move(cell.text)});
    }
    // With 3 rows and an empty cell at row 5, changes is empty but rows is 6, so 3 empty rows are
    // appended as one undo step.
    if (changes.empty() && rows == existing)
        return false;
    m_undo.push(new CellsCommand(*this, std::move(changes), rows - existing, what));
    return true;
}

const plan::CableEntry *PlantModel::chooseCable(int row, const std::string &designation)
{
    // An out-of-range row makes no change and returns null.
    const plan::CableEntry *entry = m_catalogue->find(designation);
    if (row < 0 || row >= rowCount())
        return nullptr;
    // An unknown designation sets only the cable cell. A known one also fills R and C from the
    // catalogue in one undo step.
    if (entry == nullptr) {
        setCells({{row, int(inputColumn("cable")), designation}},
                 tr("Zelle %1 bearbeiten").arg(qt(kInputColumns[inputColumn("cable")].heading)));
        return nullptr;
    }
    setCells(
        {{row, int(inputColumn("cable")), designation},
         {row, int(inputColumn("R")), plan::inSeparator(entry->loopOhmPerKm, m_separator)},
         {row, int(inputColumn("C")), plan::inSeparator(entry->capacitanceNfPerKm, m_separator)}},
        tr("Kabel %1 wählen").arg(qt(designation)));
    return entry;
}

void PlantModel::appendRow()
{
    insertRow(rowCount());
}

void PlantModel::insertRow(int row)
{
    // The position is clamped into 0..rowCount. newRow is given the row count the plant will have.
    const std::size_t at = std::size_t(std::clamp(row, 0, rowCount()));
    m_undo.push(new InsertRowsCommand(*this, at, {newRow(m_document, m_document.rows.size() + 1)},
                                      tr("Zeile einfügen")));
}

bool PlantModel::removeRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (const int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        // Consecutive rows are merged into runs: {5,2,3,9} becomes (2,2), (5,1), (9,1). Rows
        // outside the table are skipped.
        if (!runs.empty() && runs.back().first + runs.back().second == std::size_t(row))
            ++runs.back().second;
        else
            runs.emplace_back(std::size_t(row), 1);
    }
    if (runs.empty())
        return false;
    m_undo.push(new RemoveRowsCommand(
        *this, std::move(runs), rows.size() == 1 ? tr("Zeile löschen") : tr("Zeilen löschen")));
    return true;
}

bool PlantModel::duplicateRows(int first, int last)
{
    if (first < 0 || last < first || last >= rowCount())
        return false;
    // Copies rows first through last and inserts them right after last.
    std::vector<Row> copies(m_document.rows.begin() + first, m_document.rows.begin() + last + 1);
    m_undo.push(new InsertRowsCommand(*this, std::size_t(last) + 1, std::move(copies),
                                      tr("Zeilen duplizieren")));
    return true;
}

bool PlantModel::moveRows(int first, int last, int delta)
{
    // Moves only by one row, and only while the block stays inside the table.
    if (first < 0 || last < first || last >= rowCount() || (delta != -1 && delta != 1) ||
        first + delta < 0 || last + delta >= rowCount())
        return false;
    m_undo.push(new MoveRowsCommand(*this, std::size_t(first), std::size_t(last - first + 1), delta,
                                    delta < 0 ? tr("Zeilen nach oben") : tr("Zeilen nach unten")));
    return true;
}

PlantModel::PasteResult PlantModel::paste(int row, int column,
                                          const std::vector<std::vector<std::string>> &block,
                                          const std::vector<int> &targets)
{
    PasteResult result;
    if (!isInputColumn(column) || row < 0 || block.empty())
        return result;
    std::vector<int> into = targets;
    // Without targets, the block's columns go into consecutive input columns from the given one.
    if (into.empty())
        for (int c = column; c < kInputs; ++c)
            into.push_back(c);
    std::vector<CellText> cells;
    for (std::size_t r = 0; r < block.size(); ++r)
        for (std::size_t c = 0; c < block[r].size(); ++c) {
            if (c >= into.size() || !isInputColumn(into[c])) {
                // Records the widest overflow: with 3 targets and a row of 5 cells, 2 columns are
                // left out.
                result.columnsLeftOut = std::max(result.columnsLeftOut, int(block[r].size() - c));
                break;
            }
            cells.push_back({row + int(r), into[c], block[r][c]});
        }
    const int rowsBefore = rowCount();
    // rowsAtLeast makes sure every row of the block exists, even where all its cells are empty.
    result.pasted = setCells(std::move(cells), tr("Einfügen"), std::size_t(row) + block.size());
    result.rowsAdded = rowCount() - rowsBefore;
    return result;
}

CellBlock PlantModel::selectedBlock(const QModelIndexList &selected, const QModelIndex &current,
                                    const std::function<bool(int column)> &shown) const
{
    if (selected.isEmpty() && !current.isValid())
        return {};
    const QModelIndexList &cells = selected.isEmpty() ? QModelIndexList{current} : selected;
    // The block is the bounding rectangle of the selection, or of the current cell alone,
    // restricted to the columns shown.
    int top = rowCount(), left = columnCount(), bottom = -1, right = -1;
    for (const QModelIndex &index : cells) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    std::vector<int> columns;
    for (int c = left; c <= right; ++c)
        if (shown(c))
            columns.push_back(c);
    // The cells by place, so that a large selection is not searched once a cell.
    std::vector<std::vector<bool>> taken(std::size_t(bottom - top + 1),
                                         std::vector<bool>(std::size_t(right - left + 1)));
    for (const QModelIndex &index : cells)
        taken[std::size_t(index.row() - top)][std::size_t(index.column() - left)] = true;
    // Cells inside the rectangle that are not selected stay empty strings.
    CellBlock block(std::size_t(bottom - top + 1), std::vector<std::string>(columns.size()));
    for (int r = top; r <= bottom; ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (taken[std::size_t(r - top)][std::size_t(columns[c] - left)])
                block[std::size_t(r - top)][c] = cellText(r, columns[c]);
    return block;
}

bool PlantModel::clearSelected(const QModelIndexList &selected, const QModelIndex &current)
{
    std::vector<CellText> cells;
    // Clears only input cells; selected verdict cells are ignored.
    const QModelIndexList &indexes =
        selected.isEmpty() && current.isValid() ? QModelIndexList{current} : selected;
    for (const QModelIndex &index : indexes)
        if (isInputColumn(index.column()))
            cells.push_back({index.row(), index.column(), {}});
    return setCells(std::move(cells), tr("Inhalt löschen"));
}

PlantModel::PasteResult
PlantModel::pasteIntoSelection(const QModelIndexList &selected, const QModelIndex &current,
                               const CellBlock &block,
                               const std::function<std::vector<int>(int column)> &shownInputs)
{
    PasteResult result;
    if (block.empty() || !current.isValid())
        return result;
    // The paste starts at the top-left of the selection and the current cell.
    int row = current.row(), column = current.column();
    for (const QModelIndex &index : selected) {
        row = std::min(row, index.row());
        column = std::min(column, index.column());
    }
    if (!isInputColumn(column)) {
        result.refused = PasteResult::Refused::VerdictColumn;
        return result;
    }
    if (std::size_t(row) + block.size() > kMostRows) {
        result.refused = PasteResult::Refused::TooLong;
        return result;
    }
    // A single cell pasted onto several selected cells fills each selected input cell with it.
    if (block.size() == 1 && block.front().size() == 1 && selected.size() > 1) {
        std::vector<CellText> cells;
        for (const QModelIndex &index : selected)
            if (isInputColumn(index.column()))
                cells.push_back({index.row(), index.column(), block.front().front()});
        result.pasted = setCells(std::move(cells), tr("Einfügen"));
        return result;
    }
    return paste(row, column, block, shownInputs(column));
}

std::vector<std::string> PlantModel::failingNames(std::size_t most, Failing which) const
{
    std::vector<std::string> names;
    // Without an index from the tally, no names are returned.
    const auto next = m_tally.nextIndex();
    if (!next)
        return names;
    for (std::size_t r = 0; r < m_judged.size() && names.size() < most; ++r) {
        // Only counted rows are considered, so each bus is named at most once.
        if (!counts(m_judged[r]))
            continue;
        const plan::SegmentStanding standing = plan::standingOf(m_judged[r]);
        // A bus is named by its name, as the plan command names it.
        if (!standing.works[*next] &&
            (which == Failing::All || standing.judged == (which == Failing::Judged)))
            names.push_back(m_judged[r].bus ? m_judged[r].segment.bus : m_judged[r].segment.name);
    }
    return names;
}

std::optional<RowBus> PlantModel::busOf(int row) const
{
    // Returns nullopt for a row not on a judged bus, or where no stored result exists for its bus
    // name.
    if (row < 0 || row >= rowCount() || !m_judged[std::size_t(row)].bus)
        return std::nullopt;
    const std::string &name = busCell(std::size_t(row));
    const auto judged = m_busesJudged.find(name);
    if (judged == m_busesJudged.end())
        return std::nullopt;
    // The row's place among the bus's rows: rows elsewhere that come or go leave it.
    const std::vector<std::size_t> members = membersOf(name);
    const auto at = std::find(members.begin(), members.end(), std::size_t(row));
    // The position among the bus's rows in ascending order: for rows 2, 5 and 9, row 5 is at 1.
    return RowBus{&judged->second, std::size_t(at - members.begin())};
}

const plan::MasterEntry *PlantModel::masterOf(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const std::string &named = cell(row, int(inputColumn("master")));
    // The row's own master cell takes precedence; an empty cell falls back to the settings'
    // master.
    if (!named.empty())
        return m_masters->find(named);
    return judging().master;
}

std::vector<std::string> PlantModel::branchPoints(int row) const
{
    std::vector<std::string> names;
    if (row < 0 || row >= rowCount())
        return names;
    const std::string &own = cell(row, int(inputColumn("segment")));
    // Collects the other segment names on the row's bus in row order, each once, skipping empty
    // names and the row's own. An empty bus cell gives none.
    for (const std::size_t r : membersOf(busCell(std::size_t(row)))) {
        const std::string &name = cell(int(r), int(inputColumn("segment")));
        if (r != std::size_t(row) && name != own && !name.empty() &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

} // namespace planner
