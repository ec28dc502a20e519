#include "plan/plant.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bus/conversions.h"
#include "bus/exceptions.h"
#include "plan/plan_options.h"

namespace plan {

namespace {

std::string_view trimmed(std::string_view name)
{
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

// Fills the empty R and C cells from the entry the cable names; with check, notes each filled
// figure that is not the catalogue's, and a cable it does not hold.
void fillFromCatalogue(PlantSegment &s, const CableCatalogue &catalogue, char separator, bool check,
                       std::vector<JudgingNote> &notes)
{
    if (s.cable.empty())
        return;
    const CableEntry *entry = catalogue.find(s.cable);
    if (entry == nullptr) {
        if (check)
            notes.push_back({JudgingNote::Kind::NotInCatalogue, s.cable, {}, {}, {}});
        return;
    }
    const std::pair<std::string *, const std::string *> cells[] = {
        {&s.resistance, &entry->loopOhmPerKm}, {&s.capacitance, &entry->capacitanceNfPerKm}};
    for (const auto &[cell, figure] : cells) {
        const std::string catalogued = inSeparator(*figure, separator);
        if (cell->empty()) {
            *cell = catalogued;
            continue;
        }
        if (!check)
            continue;
        // Compared as the page reads them; a text it rejects is the page's to report.
        const auto given = bus::tryStrToFloat(*cell, separator);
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
    SegmentRules rules;
    rules.masterUnitLoads = options.masterUnitLoads;
    if (!s.masterUnitLoads.empty()) {
        const auto unitLoads = masterUnitLoadsOf(s.masterUnitLoads);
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
    master = options.master;
    if (!s.master.empty() && options.masters != nullptr) {
        master = options.masters->find(s.master);
        if (master == nullptr) {
            problem = {JudgingNote::Kind::UnknownMaster, s.master, {}, {}, {}};
            return false;
        }
    }
    if (master == nullptr && options.faultMa != 0 && options.masters != nullptr)
        master = options.masters->defaultMaster();
    return true;
}

// The most meters the master's rules allow at each rate for the segment's L: the supply's, the
// capacitance's, the unit loads' and the current's, the least of them. Only where the master's
// rules judged the segment.
std::array<bus::Extended, 3> masterMeters(const MasterVerdict &verdict, const Segment &texts,
                                          char separator, Distribution distribution,
                                          bus::Extended faultMa)
{
    const MasterFigures &figures = verdict.master->figures;
    const SpreadAnswer supply =
        masterCount(figures, texts.resistance, texts.length, distribution, faultMa, separator);
    bus::Extended most = supply.outcome.status == bus::Status::Ok
                             ? supply.value
                             : std::numeric_limits<bus::Extended>::infinity();
    if (figures.unitLoads)
        most = std::min(most, static_cast<bus::Extended>(*figures.unitLoads));
    if (verdict.pages.rules.masterUnitLoads)
        most = std::min(most, static_cast<bus::Extended>(*verdict.pages.rules.masterUnitLoads));
    // Each meter draws 1,5 mA of the rated current, and of the cut-off with the fault and a
    // reply.
    constexpr bus::Extended kMilliampsPerMeter = 1.5L;
    if (figures.ratedMa)
        most = std::min(most, std::floor(bus::divide(*figures.ratedMa, kMilliampsPerMeter)));
    if (figures.cutoffMa) {
        const bus::Extended left =
            bus::subtract(bus::subtract(*figures.cutoffMa, faultMa), figures.replyMa);
        most = std::min(most, std::floor(bus::divide(left, kMilliampsPerMeter)));
    }
    const bus::Extended c = bus::StrToFloat(texts.capacitance, separator);
    const bus::Extended l = bus::StrToFloat(texts.length, separator);
    const bus::Extended load = bus::multiply(c, l);
    std::array<bus::Extended, 3> meters{};
    for (std::size_t rate = 0; rate < meters.size(); ++rate) {
        bus::Extended byCapacitance = 0;
        if (const auto &rule = figures.capacitance) {
            const bus::Extended left =
                bus::subtract(bus::subtract(rule->budgetNf[rate], rule->masterNf), load);
            byCapacitance = std::floor(bus::divide(left, rule->slaveNf));
        } else {
            byCapacitance = std::floor(
                bus::subtract(static_cast<bus::Extended>(bus::kRates[rate].budgetNf), load));
        }
        meters[rate] = std::min(most, byCapacitance);
    }
    return meters;
}

// A whole count as FloatToStr writes it: within 32 bits as IntToStr does, which is the same
// text and cheaper.
std::string countText(bus::Extended count, char separator)
{
    if (count >= -2147483648.0L && count <= 2147483647.0L)
        return bus::IntToStr(static_cast<std::int32_t>(count));
    return bus::FloatToStr(count, separator);
}

// The verdict of the master's rules in the shape of the pages' verdict, which every answer
// reads: the pages (moved out of the master's verdict) with the master's rates and highest
// rate in place of the pages' own. The window's entry without a fault keeps the pages' verdict
// as it is.
void takeMasterVerdict(MasterVerdict &master, const Segment &texts, char separator,
                       bus::Extended faultMa, SegmentVerdict &verdict)
{
    verdict = std::move(master.pages);
    master.pages = {};
    if (master.windowRules)
        return;
    verdict.outcome = master.outcome;
    verdict.highestRate = master.highestRate;
    if (!master.judged())
        return;
    const std::int32_t n = bus::StrToInt(texts.meters);
    std::optional<std::array<bus::Extended, 3>> meters;
    try {
        meters = masterMeters(master, texts, separator, verdict.rules.distribution, faultMa);
    } catch (bus::Exception &) {
        // A count beyond the range: no margin of meters to show.
    }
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
        if (!meters)
            out.marginMeters.clear();
        else if (r > 0 && (*meters)[r] == (*meters)[r - 1])
            out.marginMeters = verdict.rates[r - 1].marginMeters;
        else
            out.marginMeters = countText(bus::subtract((*meters)[r], n), separator);
    }
}

// The master's current warnings as the row's note, in both wordings; an empty note where
// there are none.
JudgingNote rowCurrentNote(const MasterVerdict &master, char separator)
{
    JudgingNote note{JudgingNote::Kind::MasterCurrent, {}, {}, {}, {}};
    auto [english, german] = plan::masterCurrentNotes(master, separator);
    // A note stands in the message without its final period, as the others do.
    if (!english.empty())
        english.pop_back();
    if (!german.empty())
        german.pop_back();
    note.given = std::move(english);
    note.figure = std::move(german);
    return note;
}

} // namespace

const PlantColumn *findPlantColumn(std::string_view key)
{
    for (const PlantColumn &column : kPlantColumns)
        if (column.key == key)
            return &column;
    return nullptr;
}

bool isNumericPlantColumn(std::string_view key)
{
    const PlantColumn *column = findPlantColumn(key);
    return column != nullptr &&
           (column->kind == CellKind::Decimal || column->kind == CellKind::Integer);
}

std::variant<PlantColumns, std::string> readPlantHeader(const std::vector<std::string> &cells)
{
    PlantColumns columns;
    columns.count = cells.size();
    std::array<std::optional<std::size_t>, std::size(kPlantColumns)> at;
    std::vector<std::string_view> seen;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string_view name = trimmed(cells[i]);
        // A spreadsheet may begin its file with a byte order mark.
        if (i == 0 && name.starts_with("\xEF\xBB\xBF"))
            name = trimmed(name.substr(3));
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            return "the column '" + std::string(name) + "' stands twice";
        seen.push_back(name);
        if (const PlantColumn *known = findPlantColumn(name)) {
            at[static_cast<std::size_t>(known - kPlantColumns)] = i;
        } else {
            columns.passed.push_back(i);
            columns.passedNames.emplace_back(name);
        }
    }
    for (std::size_t k = 0; k < std::size(kPlantColumns); ++k)
        if (kPlantColumns[k].required && !at[k])
            return "no column '" + std::string(kPlantColumns[k].key) + "'";
    const auto column = [&](std::string_view key) {
        return at[static_cast<std::size_t>(findPlantColumn(key) - kPlantColumns)];
    };
    columns.segment = *column("segment");
    columns.resistance = *column("R");
    columns.capacitance = *column("C");
    columns.meters = *column("N");
    columns.length = *column("L");
    columns.cable = column("cable");
    columns.remarks = column("remarks");
    columns.masterUnitLoads = column("master_ul");
    columns.distribution = column("distribution");
    columns.master = column("master");
    for (std::size_t m = 0; m < kMeasured.size(); ++m)
        columns.measured[m] = column(measuredKey(kMeasured[m]));
    // The remarks go on the form, and pass through into the answer as the columns it does not
    // read do, first among them.
    if (columns.remarks) {
        columns.passed.insert(columns.passed.begin(), *columns.remarks);
        columns.passedNames.insert(columns.passedNames.begin(), "remarks");
    }
    return columns;
}

std::vector<std::size_t> numericColumns(const PlantColumns &columns)
{
    std::vector<std::size_t> numeric{columns.resistance, columns.capacitance, columns.meters,
                                     columns.length};
    if (columns.masterUnitLoads)
        numeric.push_back(*columns.masterUnitLoads);
    for (const auto &measured : columns.measured)
        if (measured)
            numeric.push_back(*measured);
    return numeric;
}

PlantSegment readPlantRow(const PlantColumns &columns, std::vector<std::string> &&cells,
                          std::size_t line)
{
    PlantSegment segment;
    segment.line = line;
    if (cells.size() != columns.count) {
        segment.rowError = "line " + std::to_string(line) + " has " + std::to_string(cells.size()) +
                           (cells.size() == 1 ? " cell" : " cells") + " where the header has " +
                           std::to_string(columns.count);
    }
    const auto cell = [&](std::size_t at) -> std::string {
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
    if (columns.remarks && *columns.remarks < cells.size())
        segment.remarks = cells[*columns.remarks]; // a copy: it is passed through too
    for (const std::size_t at : columns.passed)
        segment.passed.push_back(cell(at));
    return segment;
}

JudgedSegment judgePlantSegment(PlantSegment segment, char separator, const PlantOptions &options)
{
    JudgedSegment judged;
    judged.segment = std::move(segment);
    // The option's capacity shows in the answer of a row that cannot be judged too.
    judged.verdict.rules.masterUnitLoads = options.masterUnitLoads;
    PlantSegment &s = judged.segment;
    if (!s.rowError.empty()) {
        judged.status = bus::Status::Error;
        judged.message = s.rowError;
        return judged;
    }
    std::vector<JudgingNote> &notes = judged.notes;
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
    if (master == nullptr) {
        judged.verdict = judgeSegment(texts, separator, *rules);
    } else {
        judged.master = judgeWithMaster(texts, separator, *master, *rules, options.faultMa);
        takeMasterVerdict(*judged.master, texts, separator, options.faultMa, judged.verdict);
        if (JudgingNote note = rowCurrentNote(*judged.master, separator); !note.given.empty())
            notes.push_back(std::move(note));
    }
    judged.status = judged.verdict.outcome.status;
    if (judged.verdict.judged()) {
        const bool measured = std::any_of(s.measured.begin(), s.measured.end(),
                                          [](const auto &text) { return text.has_value(); });
        if (options.commissioning || measured) {
            judged.commissioning = commissioningFigures(texts, rules->distribution, separator);
            if (judged.commissioning->outcome.status != bus::Status::Ok)
                notes.push_back({JudgingNote::Kind::CommissioningFigures,
                                 {},
                                 judged.commissioning->outcome.message,
                                 {},
                                 {}});
        }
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
    if (!judged.segment.rowError.empty())
        return judged.segment.rowError;
    if (judged.problem)
        return noteText(*judged.problem, wording);
    std::string message = judged.verdict.outcome.message;
    for (const JudgingNote &note : judged.notes) {
        if (!message.empty())
            message += "; ";
        message += noteText(note, wording);
    }
    return message;
}

CommissioningSheet commissioningSheet(const JudgedSegment &judged, char separator)
{
    const PlantSegment &s = judged.segment;
    const Distribution distribution = judged.verdict.rules.distribution;
    if (judged.status != bus::Status::Ok)
        return commissioningSheet(CommissioningFigures{}, distribution, {}, separator);
    if (judged.commissioning)
        return commissioningSheet(*judged.commissioning, distribution, s.measured, separator);
    return commissioningSheet({s.resistance, s.capacitance, s.meters, s.length}, distribution,
                              s.measured, separator);
}

SegmentStanding standingOf(const JudgedSegment &judged)
{
    SegmentStanding segment;
    segment.judged = judged.status == bus::Status::Ok;
    segment.hasRate = judged.verdict.highestRate != nullptr;
    for (std::size_t r = 0; r < bus::kRates.size(); ++r)
        segment.works[r] = segment.judged && judged.verdict.rates[r].works;
    return segment;
}

void PlantTally::add(const SegmentStanding &segment)
{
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
    for (std::size_t r = m_failingAt.size(); r-- > 0;)
        if (m_failingAt[r] == 0)
            return r;
    return std::nullopt;
}

std::optional<std::size_t> PlantTally::nextIndex() const
{
    const std::optional<std::size_t> highest = highestIndex();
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
    const SegmentStanding segment = standingOf(judged);
    m_tally.add(segment);
    for (std::size_t r = 0; r < bus::kRates.size(); ++r)
        if (!segment.works[r] && m_failingAt[r].size() < kFailingNames)
            m_failingAt[r].push_back(judged.segment.name);
}

const std::vector<std::string> PlantVerdict::kNoNames;

const std::vector<std::string> &PlantVerdict::failing() const
{
    const auto r = m_tally.nextIndex();
    return r ? m_failingAt[*r] : kNoNames;
}

PlanLayout planLayout(const PlantColumns &columns, const PlantOptions &options)
{
    PlanLayout layout;
    layout.master = columns.masterUnitLoads.has_value() || options.masterUnitLoads.has_value();
    layout.distribution = columns.distribution.has_value();
    layout.namedMaster =
        columns.master.has_value() || options.master != nullptr || options.faultMa != 0;
    for (std::size_t m = 0; m < kMeasured.size(); ++m)
        layout.measured[m] = columns.measured[m].has_value();
    layout.commissioning =
        options.commissioning ||
        std::any_of(layout.measured.begin(), layout.measured.end(), [](bool has) { return has; });
    return layout;
}

} // namespace plan
