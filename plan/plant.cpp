/*
 * Reads a plant table, judges each segment, and tallies the results across the plant. plantHeader
 * matches header cells to kPlantColumns by folded names, rejects duplicates and missing required
 * columns, and decides which other columns pass through unchanged; readPlantRow then pulls each
 * row's cells by those positions. judgePlantSegment fills R and C from the cable catalogue, reads
 * the row's rules and master, and judges by the window's pages or by the master's rules, adding
 * commissioning and measured comparisons as notes that judgedMessage joins. PlantTally and
 * PlantVerdict count standings row by row and derive the highest rate every counted segment
 * reaches, the next rate, and who fails it.
 */
#include "plan/plant.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "bus/conversions.h"
#include "bus/exceptions.h"
#include "files/utf8.h"
#include "plan/answer_columns.h"
#include "plan/bus_commissioning.h"
#include "plan/plan_options.h"

namespace plan {

namespace {

// Only the ASCII space is trimmed here; foldedColumnName treats a wider set of characters as
// blanks.
std::string_view trimmed(std::string_view name)
{
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

// A header cell's name as written: spaces around it dropped, in the first cell a byte order
// mark (a spreadsheet may begin its file with one).
std::string_view writtenName(std::string_view cell, std::size_t at)
{
    std::string_view name = trimmed(cell);
    // Only the first cell is checked for the mark; trimming again after removing it drops any
    // spaces between the mark and the name.
    if (at == 0 && name.starts_with("\xEF\xBB\xBF"))
        name = trimmed(name.substr(3));
    return name;
}

// The set of characters foldedColumnName counts as blanks; any run of them folds to a single
// space.
bool isSpace(char32_t c)
{
    return c == U'\t' || c == U' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// A header's problem without its place, which the reader adds.
ReadProblem headerProblem(ReadFault fault, std::string_view name)
{
    // Only the fault and the name are set here; the line, counts and cell kind stay zero or empty.
    return {fault, 0, {}, 0, 0, std::string(name), files::CellKind::Empty};
}

// How a cell names a column: by its key as written, by its key folded, by its heading or an
// alias folded; the lower the closer.
enum class Naming { Written, Key, Alias, None };

// The order of the tests sets the ranking. An exact key beats a folded key, which beats the
// heading or an alias. Empty aliases are skipped so they cannot match anything.
Naming namingOf(const PlantColumn &column, std::string_view written, const std::string &folded)
{
    if (written == column.key)
        return Naming::Written;
    if (folded == foldedColumnName(column.key))
        return Naming::Key;
    if (folded == foldedColumnName(column.heading))
        return Naming::Alias;
    for (const std::string_view alias : column.aliases)
        if (!alias.empty() && folded == foldedColumnName(alias))
            return Naming::Alias;
    return Naming::None;
}

// The positions, and the first column that two cells name alike at its closest naming.
PlantColumnPositions matchColumns(const std::vector<std::string> &cells, const PlantColumn **twice)
{
    PlantColumnPositions at;
    std::array<Naming, std::size(kPlantColumns)> naming;
    std::array<bool, std::size(kPlantColumns)> tied{};
    // None is the weakest naming, so any real match beats the starting state.
    naming.fill(Naming::None);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string_view written = writtenName(cells[i], i);
        if (written.empty())
            continue;
        const std::string folded = foldedColumnName(written);
        for (std::size_t k = 0; k < std::size(kPlantColumns); ++k) {
            const Naming n = namingOf(kPlantColumns[k], written, folded);
            if (n == Naming::None)
                continue;
            // A strictly closer naming takes the column and clears its tie, while an equal one
            // marks a tie; a weaker naming changes nothing. Example for key "N": a cell "N"
            // (Written) wins over a cell "n" (Key) wherever each stands, whereas two cells that
            // both only fold to "n" tie.
            if (n < naming[k]) {
                at[k] = i;
                naming[k] = n;
                tied[k] = false;
            } else if (n == naming[k]) {
                tied[k] = true;
            }
        }
    }
    // Ties are reported in kPlantColumns order. A null pointer means the caller wants positions
    // only, and ties are then ignored.
    if (twice != nullptr) {
        *twice = nullptr;
        for (std::size_t k = 0; k < std::size(kPlantColumns) && *twice == nullptr; ++k)
            if (tied[k])
                *twice = &kPlantColumns[k];
    }
    return at;
}

// Fills the empty R and C cells from the entry the cable names; with check, notes each filled
// figure that is not the catalogue's, and a cable it does not hold.
void fillFromCatalogue(PlantSegment &s, const CableCatalogue &catalogue, char separator, bool check,
                       std::vector<JudgingNote> &notes)
{
    // A row without a cable keeps its figures exactly as written.
    if (s.cable.empty())
        return;
    const CableEntry *entry = catalogue.find(s.cable);
    if (entry == nullptr) {
        // An unknown cable is noted when a figure is missing, so the row lacks values, or whenever
        // checking. The note lists the missing figures: "R, C", "R", "C", or empty when both were
        // given.
        if (s.resistance.empty() || s.capacitance.empty() || check)
            notes.push_back({JudgingNote::Kind::NotInCatalogue,
                             s.cable,
                             s.resistance.empty() && s.capacitance.empty() ? "R, C"
                             : s.resistance.empty()                        ? "R"
                             : s.capacitance.empty()                       ? "C"
                                                                           : "",
                             {},
                             {}});
        return;
    }
    // Each cell is paired with its catalogue figure so that both get the same fill-or-compare
    // step.
    const std::pair<std::string *, const std::string *> cells[] = {
        {&s.resistance, &entry->loopOhmPerKm}, {&s.capacitance, &entry->capacitanceNfPerKm}};
    for (const auto &[cell, figure] : cells) {
        // The catalogue's text is rewritten in the row's separator before it is stored or
        // compared.
        const std::string catalogued = inSeparator(*figure, separator);
        if (cell->empty()) {
            *cell = catalogued;
            continue;
        }
        if (!check)
            continue;
        // Compared as the page reads them; a text it rejects is the page's to report.
        const auto given = bus::tryStrToFloat(*cell, separator);
        // The figures are compared as numbers, so with ',' the texts "30" and "30,0" count as the
        // same figure; a cell the page cannot read raises no note here.
        if (given && *given != *bus::tryStrToFloat(catalogued, separator)) {
            notes.push_back({JudgingNote::Kind::NotCataloguesFigure,
                             cell == &s.resistance ? "R" : "C", *cell, catalogued,
                             entry->designation});
        }
    }
}

// The rules of the row: its distribution, its master's capacity or the option's.
std::optional<SegmentRules> segmentRules(const PlantSegment &s, const PlantOptions &options,
                                         std::optional<JudgingNote> &problem)
{
    // The row starts from the option's capacity; the row's own cell overrides it, and empty cells
    // keep the option and the default distribution.
    SegmentRules rules;
    rules.masterUnitLoads = options.masterUnitLoads;
    if (!s.masterUnitLoads.empty()) {
        const auto unitLoads = masterUnitLoadsOf(s.masterUnitLoads);
        // An unreadable cell stops the row and quotes that text in the problem.
        if (!unitLoads) {
            problem = {JudgingNote::Kind::MasterUnitLoads, {}, s.masterUnitLoads, {}, {}};
            return std::nullopt;
        }
        rules.masterUnitLoads = *unitLoads;
    }
    if (!s.distribution.empty()) {
        const auto distribution = parseDistribution(s.distribution);
        if (!distribution) {
            problem = {JudgingNote::Kind::Distribution, {}, s.distribution, {}, {}};
            return std::nullopt;
        }
        rules.distribution = *distribution;
    }
    return rules;
}

// The master the row is judged on: its master cell's entry, else the option's; none (nullptr)
// where neither names one and no fault current is asked, so that the window's pages judge the
// row as they always have. False, with the problem, where the cell names no entry of the
// catalogue; without a catalogue the cell is not read.
bool masterOf(const PlantSegment &s, const PlantOptions &options, const MasterEntry *&master,
              std::optional<JudgingNote> &problem)
{
    // The option's master is the default. The row's cell overrides it only when a catalogue of
    // masters is given.
    master = options.master;
    if (!s.master.empty() && options.masters != nullptr) {
        master = options.masters->find(s.master);
        if (master == nullptr) {
            problem = {JudgingNote::Kind::UnknownMaster, s.master, {}, {}, {}};
            return false;
        }
    }
    // A fault current needs a master to act on, so the catalogue's default master is used when
    // none is named.
    if (master == nullptr && options.faultMa != 0 && options.masters != nullptr)
        master = options.masters->defaultMaster();
    return true;
}

// A whole count as FloatToStr writes it: within 32 bits as IntToStr does, which is the same
// text and cheaper.
std::string countText(bus::Extended count, char separator)
{
    // The bounds are the int32 range. Inside them the cast is exact for whole counts, so 5 gives
    // "5" and 3e10 goes to FloatToStr.
    if (count >= -2147483648.0L && count <= 2147483647.0L)
        return bus::IntToStr(static_cast<std::int32_t>(count));
    return bus::FloatToStr(count, separator);
}

// A value made where it is to stand: an optional's emplace constructs it from the call's result
// in place, where an assignment would move a whole verdict for each row.
template <class Make> struct InPlace {
    Make make;
    // The conversion calls make only when emplace builds the optional's value from it, so the
    // result is constructed directly in the optional.
    operator std::invoke_result_t<Make &>() { return make(); }
};
// Deduced from the maker, also where a compiler deduces no aggregate's arguments (clang).
template <class Make> InPlace(Make) -> InPlace<Make>;

// The verdict of the master's rules in the shape of the pages' verdict, which every answer
// reads: the pages (moved out of the master's verdict) with the master's rates and highest
// rate in place of the pages' own. The window's entry without a fault keeps the pages' verdict
// as it is.
void takeMasterVerdict(MasterVerdict &master, char separator, SegmentVerdict &verdict)
{
    // Clearing after the move leaves the master verdict with an empty, known pages value instead
    // of a moved-from one.
    verdict = std::move(master.pages);
    master.pages = {};
    if (master.windowRules)
        return;
    verdict.outcome = master.outcome;
    verdict.highestRate = master.highestRate;
    // An unjudged master verdict keeps the pages' rates; only the outcome and the highest rate
    // were taken from it.
    if (!master.judged())
        return;
    const std::int32_t n = master.meters;
    const std::optional<std::array<bus::Extended, 3>> &meters = master.mostMeters;
    // Each rate's figures are copied over, and MasterLimit maps to Limit. The MasterCapacitance
    // case depends on the entry, and UnitLoads also records the capacity, 0 when none is set.
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        const MasterRate &rate = master.rates[r];
        RateVerdict &out = verdict.rates[r];
        out.rate = rate.rate;
        out.longest = rate.longest;
        out.separator = rate.separator;
        out.possible = rate.possible;
        out.works = rate.works;
        switch (rate.limit) {
        case MasterLimit::Supply:
            out.limit = Limit::Supply;
            break;
        case MasterLimit::SpreadSupply:
            out.limit = Limit::SpreadSupply;
            break;
        case MasterLimit::Capacitance:
            out.limit = Limit::Capacitance;
            break;
        case MasterLimit::MasterCapacitance:
            // The window's entry holds the window's capacitance rule as its own.
            out.limit = isWindowRules(master.master->figures) ? Limit::Capacitance
                                                              : Limit::MasterCapacitance;
            break;
        case MasterLimit::UnitLoads:
            out.limit = Limit::Master;
            out.masterUnitLoads = verdict.rules.masterUnitLoads.value_or(0);
            break;
        case MasterLimit::Current:
            out.limit = Limit::MasterCurrent;
            break;
        }
        // Rates that one rule limits alike share their margin's text.
        if (r > 0 && rate.margin == master.rates[r - 1].margin)
            out.marginKm = verdict.rates[r - 1].marginKm;
        else
            out.marginKm = rate.marginKm();
        // Without the master's most-meter counts the text stays empty. Otherwise it is the count
        // text of bus::subtract on the rate's most meters and the planned n, reused from the
        // previous rate when both counts are equal.
        if (!meters)
            out.marginMeters.clear();
        else if (r > 0 && (*meters)[r] == (*meters)[r - 1])
            out.marginMeters = verdict.rates[r - 1].marginMeters;
        else
            out.marginMeters = countText(bus::subtract((*meters)[r], n), separator);
    }
}

// The note in words; a master's current note in German made from the row's master verdict.
std::string rowNoteText(const JudgedSegment &judged, const JudgingNote &note, Wording wording)
{
    // Only a German master-current note that has no figure, on a row with a master verdict, is
    // rebuilt here; every other note goes through noteText.
    if (note.kind != JudgingNote::Kind::MasterCurrent || wording != Wording::German ||
        !note.figure.empty() || !judged.master)
        return noteText(note, wording);
    std::string german =
        plan::masterCurrentNote(*judged.master, judged.master->separator, Wording::German);
    // The final period is dropped, as masterCurrentRowNote does for the English text.
    if (!german.empty())
        german.pop_back();
    return german;
}

} // namespace

JudgingNote masterCurrentRowNote(const MasterVerdict &master, char separator)
{
    // The figure stays empty; rowNoteText relies on that to recognise this note and rebuild it in
    // German.
    JudgingNote note{JudgingNote::Kind::MasterCurrent, {}, {}, {}, {}};
    note.given = plan::masterCurrentNote(master, separator, Wording::English);
    // A note stands in the message without its final period, as the others do.
    if (!note.given.empty())
        note.given.pop_back();
    return note;
}

// This is a linear search by exact key, not by folded name, and it returns nullptr when no column
// has that key.
const PlantColumn *findPlantColumn(std::string_view key)
{
    for (const PlantColumn &column : kPlantColumns)
        if (column.key == key)
            return &column;
    return nullptr;
}

// An unknown key counts as not numeric.
bool isNumericPlantColumn(std::string_view key)
{
    const PlantColumn *column = findPlantColumn(key);
    return column != nullptr &&
           (column->kind == CellKind::Decimal || column->kind == CellKind::Integer);
}

// Decodes UTF-8 and folds the blanks: leading ones vanish, each inner run becomes one space, and
// trailing ones are never written. It lowercases A–Z and the uppercase letters of the Latin-1
// range by adding 0x20. For example, "  Meter  Count " folds to "meter count".
std::string foldedColumnName(std::string_view cell)
{
    std::string folded;
    bool space = false;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cell[i]);
        char32_t c = byte;
        std::size_t length = 1;
        if (byte >= 0x80) {
            const int sequence = files::utf8Sequence(cell, i);
            // A byte that starts no valid sequence is copied raw, and the loop moves on by one
            // byte.
            if (sequence <= 0) {
                folded += cell[i]; // no character: compared as it is
                continue;
            }
            length = static_cast<std::size_t>(sequence);
            // The mask keeps the lead byte's payload bits: 0x7F >> 2 = 0x1F for two bytes, 0x0F
            // for three, 0x07 for four.
            c = byte & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k)
                c = (c << 6) | (static_cast<unsigned char>(cell[i + k]) & 0x3F);
        }
        // This skips the continuation bytes; the loop's own increment steps past the last one.
        i += length - 1;
        if (isSpace(c)) {
            // A blank is only remembered after some text, and it is written only when a later
            // character follows.
            space = !folded.empty();
            continue;
        }
        if (space)
            folded += ' ';
        space = false;
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c += 0x20;
        char text[4];
        // The folded character is encoded again into at most four bytes.
        folded.append(text, files::writeUtf8(text, c));
    }
    return folded;
}

PlantColumnPositions plantColumnPositions(const std::vector<std::string> &cells)
{
    // Duplicates are not checked here. Of several cells naming a column equally closely, the first
    // one keeps the position.
    return matchColumns(cells, nullptr);
}

std::variant<PlantColumns, std::string> readPlantHeader(const std::vector<std::string> &cells)
{
    auto header = plantHeader(cells);
    if (auto *problem = std::get_if<ReadProblem>(&header))
        return englishText(*problem);
    return std::get<PlantColumns>(std::move(header));
}

std::variant<PlantColumns, ReadProblem> plantHeader(const std::vector<std::string> &cells)
{
    PlantColumns columns;
    // The cell count is kept so that readPlantRow can check each row's width.
    columns.count = cells.size();
    std::vector<std::string_view> seen;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string_view name = writtenName(cells[i], i);
        // Empty cells stand beside a table, as a spreadsheet pads its lines.
        if (!name.empty() && std::find(seen.begin(), seen.end(), name) != seen.end())
            return headerProblem(ReadFault::ColumnTwice, name);
        // Every cell is pushed, even an empty one, so seen[i] stays aligned with cells[i].
        seen.push_back(name);
    }
    const PlantColumn *twice = nullptr;
    const PlantColumnPositions at = matchColumns(cells, &twice);
    if (twice != nullptr)
        return headerProblem(ReadFault::ColumnTwice, twice->key);
    // One of our answers read back: its own results are no columns of the plant.
    const auto has = [&](std::string_view name) {
        return std::find(seen.begin(), seen.end(), name) != seen.end();
    };
    // A file that has all three result columns is taken to be one of the plan's own answers read
    // back.
    columns.answer = has("highest_rate") && has("status") && has("message");
    std::vector<std::string> results;
    if (columns.answer) {
        // With every layout option on, the names of all result columns are known; those that are
        // also plant columns are still read as input.
        const PlanLayout everything{true, true, true, {true, true, true}};
        for (std::string &name : planColumns(PlantColumns(), everything))
            if (findPlantColumn(name) == nullptr)
                results.push_back(std::move(name));
    }
    // Cells that match no plant column and no result name pass through in their order. Matched
    // bus, parent and remarks cells are also skipped here and inserted again below.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (std::find(at.begin(), at.end(), i) != at.end() ||
            std::find(results.begin(), results.end(), seen[i]) != results.end())
            continue;
        columns.passed.push_back(i);
        columns.passedNames.emplace_back(seen[i]);
    }
    // The check runs in kPlantColumns order and reports only the first missing required column.
    for (std::size_t k = 0; k < std::size(kPlantColumns); ++k)
        if (kPlantColumns[k].required && !at[k])
            return headerProblem(ReadFault::NoColumn, kPlantColumns[k].key);
    const auto column = [&](std::string_view key) {
        // The index is a pointer difference into kPlantColumns, so every key asked for must exist
        // there.
        return at[static_cast<std::size_t>(findPlantColumn(key) - kPlantColumns)];
    };
    // These positions are dereferenced without a check, so only columns the required test above
    // guarantees may be read this way.
    columns.segment = *column("segment");
    columns.resistance = *column("R");
    columns.capacitance = *column("C");
    columns.meters = *column("N");
    columns.length = *column("L");
    columns.cable = column("cable");
    columns.remarks = column("remarks");
    columns.masterUnitLoads = column("master_ul");
    columns.distribution = column("distribution");
    columns.bus = column("bus");
    columns.parent = column("parent");
    columns.master = column("master");
    for (std::size_t m = 0; m < kMeasured.size(); ++m)
        columns.measured[m] = column(measuredKey(kMeasured[m]));
    // The remarks go on the form, and pass through into the answer as the columns it does not
    // read do, first among them.
    if (columns.remarks) {
        // Remarks always lead the passed columns.
        columns.passed.insert(columns.passed.begin(), *columns.remarks);
        columns.passedNames.insert(columns.passedNames.begin(), "remarks");
    }
    // The bus and the parent pass through too, where they stood before the plan read them, so
    // that an answer (and a window that keeps the columns it does not show) has them in place.
    for (const auto &[where, name] : {std::pair{columns.bus, "bus"}, {columns.parent, "parent"}}) {
        if (!where)
            continue;
        // passed was filled in ascending cell order, so lower_bound after the remarks keeps that
        // order: passed {0, 4} with the bus at 2 becomes {0, 2, 4}. The name is inserted first
        // because inserting into passed would invalidate place.
        const auto place = std::lower_bound(columns.passed.begin() + (columns.remarks ? 1 : 0),
                                            columns.passed.end(), *where);
        columns.passedNames.insert(columns.passedNames.begin() + (place - columns.passed.begin()),
                                   name);
        columns.passed.insert(place, *where);
    }
    return columns;
}

std::vector<std::size_t> numericColumns(const PlantColumns &columns)
{
    // R, C, N and L are always numeric; the optional numeric columns join only when present.
    std::vector<std::size_t> numeric{columns.resistance, columns.capacitance, columns.meters,
                                     columns.length};
    if (columns.masterUnitLoads)
        numeric.push_back(*columns.masterUnitLoads);
    for (const auto &measured : columns.measured)
        if (measured)
            numeric.push_back(*measured);
    return numeric;
}

void setRowProblem(PlantSegment &segment, ReadProblem problem)
{
    // The problem is kept beside its English text so judgedMessage can still give it in German.
    segment.rowError = englishText(problem);
    segment.rowProblem = std::move(problem);
}

bool isVerdictRow(const PlantSegment &segment)
{
    // A row named "Anlage" with all four figures empty counts as a verdict row.
    return segment.name == "Anlage" && segment.resistance.empty() && segment.capacitance.empty() &&
           segment.meters.empty() && segment.length.empty();
}

PlantSegment readPlantRow(const PlantColumns &columns, std::vector<std::string> &&cells,
                          std::size_t line)
{
    PlantSegment segment;
    segment.line = line;
    // A row of the wrong width is still read; cells beyond its end read as empty.
    if (cells.size() != columns.count)
        setRowProblem(segment, {ReadFault::RowWidth,
                                line,
                                {},
                                cells.size(),
                                columns.count,
                                {},
                                files::CellKind::Empty});
    const auto cell = [&](std::size_t at) -> std::string {
        // Each cell is moved out, so reading one index twice would give an empty string the second
        // time.
        return at < cells.size() ? std::move(cells[at]) : std::string();
    };
    segment.name = cell(columns.segment);
    segment.resistance = cell(columns.resistance);
    segment.capacitance = cell(columns.capacitance);
    segment.meters = cell(columns.meters);
    segment.length = cell(columns.length);
    if (columns.cable)
        segment.cable = cell(*columns.cable);
    if (columns.masterUnitLoads)
        segment.masterUnitLoads = cell(*columns.masterUnitLoads);
    if (columns.distribution)
        segment.distribution = cell(*columns.distribution);
    if (columns.master)
        segment.master = cell(*columns.master);
    for (std::size_t m = 0; m < kMeasured.size(); ++m)
        if (columns.measured[m])
            segment.measured[m] = cell(*columns.measured[m]);
    // Copies: they are passed through too.
    if (columns.bus && *columns.bus < cells.size())
        segment.bus = cells[*columns.bus];
    if (columns.parent && *columns.parent < cells.size())
        segment.parent = cells[*columns.parent];
    if (columns.remarks && *columns.remarks < cells.size())
        segment.remarks = cells[*columns.remarks]; // a copy: it is passed through too
    for (const std::size_t at : columns.passed)
        segment.passed.push_back(cell(at));
    return segment;
}

JudgedSegment judgePlantSegment(PlantSegment segment, char separator, const PlantOptions &options,
                                RowJudging judging)
{
    JudgedSegment judged;
    judged.segment = std::move(segment);
    // The option's capacity shows in the answer of a row that cannot be judged too.
    judged.verdict.rules.masterUnitLoads = options.masterUnitLoads;
    PlantSegment &s = judged.segment;
    // A row that failed to read is not judged; its read error becomes the message.
    if (!s.rowError.empty()) {
        judged.status = bus::Status::Error;
        judged.message = s.rowError;
        return judged;
    }
    std::vector<JudgingNote> &notes = judged.notes;
    // Catalogue figures are filled in before the rules are read, so the judgement sees them.
    if (options.catalogue != nullptr)
        fillFromCatalogue(s, *options.catalogue, separator, options.checkCables, notes);
    const std::optional<SegmentRules> rules = segmentRules(s, options, judged.problem);
    if (!rules) {
        judged.status = bus::Status::Error;
        judged.message = noteText(*judged.problem, Wording::English);
        // The verdict says so too: whoever reads it alone (a report) finds no judgement.
        judged.verdict.outcome = {bus::Status::Error, judged.message};
        return judged;
    }
    const MasterEntry *master = nullptr;
    if (!masterOf(s, options, master, judged.problem)) {
        judged.status = bus::Status::Error;
        judged.message = noteText(*judged.problem, Wording::English);
        judged.verdict.outcome = {bus::Status::Error, judged.message};
        return judged;
    }
    const Segment texts{s.resistance, s.capacitance, s.meters, s.length};
    const bool whole = judging == RowJudging::Whole;
    // Without a master, the pages' rules judge the row, wholly or only for pages and limits.
    if (master == nullptr) {
        judged.verdict = judgeSegment(texts, separator, *rules,
                                      whole ? Judging::Whole : Judging::PagesAndLimits);
    } else {
        judged.master.emplace(InPlace{
            [&] { return judgeWithMaster(texts, separator, *master, *rules, options.faultMa); }});
        takeMasterVerdict(*judged.master, separator, judged.verdict);
        // The master-current note is added only in whole judging, and only when its text is not
        // empty.
        JudgingNote note = whole ? masterCurrentRowNote(*judged.master, separator) : JudgingNote{};
        if (!note.given.empty())
            notes.push_back(std::move(note));
    }
    // The status comes from the verdict alone; the notes added below never change it.
    judged.status = judged.verdict.outcome.status;
    if (whole && judged.verdict.judged()) {
        const bool measured = std::any_of(s.measured.begin(), s.measured.end(),
                                          [](const auto &text) { return text.has_value(); });
        // Commissioning figures are computed when the option asks for them or any measured cell is
        // present. A figure set that is not Ok becomes a note.
        if (options.commissioning || measured) {
            judged.commissioning = commissioningFigures(texts, rules->distribution, separator);
            if (judged.commissioning->outcome.status != bus::Status::Ok)
                notes.push_back({JudgingNote::Kind::CommissioningFigures,
                                 {},
                                 judged.commissioning->outcome.message,
                                 {},
                                 {}});
        }
        // The loop runs only while commissioning figures exist. Each measured cell is compared
        // with its theoretical value, and any problem becomes a note.
        for (std::size_t m = 0; m < kMeasured.size() && judged.commissioning; ++m) {
            if (!s.measured[m])
                continue;
            judged.measured[m] = compareMeasured(
                *s.measured[m],
                theoretical(*judged.commissioning, kMeasured[m], rules->distribution), separator);
            if (!judged.measured[m].problem.empty())
                notes.push_back({JudgingNote::Kind::Measured,
                                 std::string(measuredKey(kMeasured[m])),
                                 judged.measured[m].problem,
                                 {},
                                 {}});
        }
    }
    judged.message = judgedMessage(judged, Wording::English);
    return judged;
}

std::string judgedMessage(const JudgedSegment &judged, Wording wording)
{
    // The message comes from the first match, in this order: a row read error, then a rules or
    // master problem, then a German bus problem. Failing those, it is the outcome followed by each
    // note, all joined with "; ".
    if (!judged.segment.rowError.empty())
        return wording == Wording::German && judged.segment.rowProblem
                   ? germanText(*judged.segment.rowProblem)
                   : judged.segment.rowError;
    if (judged.problem)
        return noteText(*judged.problem, wording);
    if (wording == Wording::German && judged.bus && !judged.bus->germanProblem.empty())
        return judged.bus->germanProblem;
    std::string message = judged.verdict.outcome.message;
    for (const JudgingNote &note : judged.notes) {
        if (!message.empty())
            message += "; ";
        message += rowNoteText(judged, note, wording);
    }
    return message;
}

CommissioningSheet commissioningSheet(const JudgedSegment &judged, char separator)
{
    const PlantSegment &s = judged.segment;
    const Distribution distribution = judged.verdict.rules.distribution;
    // A row that is not Ok gets an empty sheet that keeps only its distribution.
    if (judged.status != bus::Status::Ok)
        return commissioningSheet(CommissioningFigures{}, distribution, {}, separator);
    // Bus rows use the bus sheet. Other rows use their commissioning figures when computed, else
    // the raw R, C, N and L texts.
    if (judged.bus && judged.commissioning)
        return busRowSheet(*judged.commissioning, s.measured, separator);
    if (judged.commissioning)
        return commissioningSheet(*judged.commissioning, distribution, s.measured, separator);
    return commissioningSheet({s.resistance, s.capacitance, s.meters, s.length}, distribution,
                              s.measured, separator);
}

SegmentStanding standingOf(const JudgedSegment &judged)
{
    SegmentStanding segment;
    // A row that is not Ok counts as not working at every rate.
    segment.judged = judged.status == bus::Status::Ok;
    segment.hasRate = judged.verdict.highestRate != nullptr;
    for (std::size_t r = 0; r < bus::kRates.size(); ++r)
        segment.works[r] = segment.judged && judged.verdict.rates[r].works;
    return segment;
}

void PlantTally::add(const SegmentStanding &segment)
{
    // remove is the exact inverse of add, so a changed row can be taken out and added again.
    ++m_segments;
    m_judged += segment.judged ? 1 : 0;
    m_withoutRate += segment.hasRate ? 0 : 1;
    for (std::size_t r = 0; r < m_failingAt.size(); ++r)
        m_failingAt[r] += segment.works[r] ? 0 : 1;
}

void PlantTally::remove(const SegmentStanding &segment)
{
    --m_segments;
    m_judged -= segment.judged ? 1 : 0;
    m_withoutRate -= segment.hasRate ? 0 : 1;
    for (std::size_t r = 0; r < m_failingAt.size(); ++r)
        m_failingAt[r] -= segment.works[r] ? 0 : 1;
}

std::optional<std::size_t> PlantTally::highestIndex() const
{
    if (m_segments == 0)
        return std::nullopt;
    // The search scans from the top rate down and returns the highest one where no segment fails;
    // with failing counts {0, 0, 2} it returns 1. With no segments there is no highest rate.
    for (std::size_t r = m_failingAt.size(); r-- > 0;)
        if (m_failingAt[r] == 0)
            return r;
    return std::nullopt;
}

std::optional<std::size_t> PlantTally::nextIndex() const
{
    const std::optional<std::size_t> highest = highestIndex();
    // The search starts above the highest rate, or at 0 when there is none. With {0, 0, 2} it
    // finds 2, and failingAtNext gives 2.
    for (std::size_t r = highest ? *highest + 1 : 0; r < m_failingAt.size(); ++r)
        if (m_failingAt[r] != 0)
            return r;
    return std::nullopt;
}

const bus::Rate *PlantTally::highestRate() const
{
    const auto r = highestIndex();
    return r ? &bus::kRates[*r] : nullptr;
}

const bus::Rate *PlantTally::nextRate() const
{
    const auto r = nextIndex();
    return r ? &bus::kRates[*r] : nullptr;
}

std::size_t PlantTally::failingAtNext() const
{
    const auto r = nextIndex();
    return r ? m_failingAt[*r] : 0;
}

void PlantVerdict::add(const JudgedSegment &judged)
{
    // A bus counts once, on its first row.
    if (judged.bus && !judged.bus->first)
        return;
    const SegmentStanding segment = standingOf(judged);
    m_tally.add(segment);
    const std::string &name = judged.bus ? judged.segment.bus : judged.segment.name;
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        // At most kFailingNames names are kept for each rate; the tally's counts stay exact.
        // Unjudged rows are in m_failingAt but not in m_failingJudgedAt.
        if (!segment.works[r] && m_failingAt[r].size() < kFailingNames)
            m_failingAt[r].push_back(name);
        if (segment.judged && !segment.works[r] && m_failingJudgedAt[r].size() < kFailingNames)
            m_failingJudgedAt[r].push_back(name);
    }
    if (!segment.judged && m_unjudged.size() < kFailingNames)
        m_unjudged.push_back(name);
}

const std::vector<std::string> PlantVerdict::kNoNames;

// These are the names failing at the next rate, the ones that keep the plant from reaching it;
// when there is no next rate the list is the shared empty kNoNames.
const std::vector<std::string> &PlantVerdict::failing() const
{
    const auto r = m_tally.nextIndex();
    return r ? m_failingAt[*r] : kNoNames;
}

const std::vector<std::string> &PlantVerdict::failingJudged() const
{
    const auto r = m_tally.nextIndex();
    return r ? m_failingJudgedAt[*r] : kNoNames;
}

PlanLayout planLayout(const PlantColumns &columns, const PlantOptions &options)
{
    PlanLayout layout;
    // The master column shows when a row cell or the option gives a capacity. The named master
    // shows for a master column, an option master, or a fault current, which brings the default
    // master.
    layout.master = columns.masterUnitLoads.has_value() || options.masterUnitLoads.has_value();
    layout.distribution = columns.distribution.has_value();
    layout.bus = columns.bus.has_value() || columns.parent.has_value();
    layout.namedMaster =
        columns.master.has_value() || options.master != nullptr || options.faultMa != 0;
    for (std::size_t m = 0; m < kMeasured.size(); ++m)
        layout.measured[m] = columns.measured[m].has_value();
    // Commissioning columns appear when asked for or when any measured column is present, as in
    // judgePlantSegment.
    layout.commissioning =
        options.commissioning ||
        std::any_of(layout.measured.begin(), layout.measured.end(), [](bool has) { return has; });
    return layout;
}

} // namespace plan
