#include "plan/plant_buses.h"

#include <map>
#include <string_view>

#include "bus/conversions.h"
#include "plan/bus_commissioning.h"
#include "plan/bus_master.h"
#include "plan/cable_catalogue.h"
#include "plan/plan_options.h"

namespace plan {

namespace {

// The figures of a judged bus that every row of it shows, written once a bus.
BusCells busFigures(const BusJudgement &judgement, const std::vector<BusRow> &rows, char separator)
{
    BusCells cells;
    cells.meters = std::to_string(judgement.meters);
    cells.dropV = bus::FloatToStr(judgement.farthestDrop, separator);
    cells.farthest = rows[judgement.farthest].name;
    cells.capacitanceNf = bus::FloatToStr(judgement.capacitanceNf, separator);
    cells.marginV = bus::FloatToStr(judgement.marginV, separator);
    for (std::size_t r = 0; r < cells.marginNf.size(); ++r)
        cells.marginNf[r] = bus::FloatToStr(judgement.rates[r].marginNf, separator);
    return cells;
}

// The row's verdict made its bus's: the pages' results stay as they were; on a named master,
// the master's figures and current warnings are the bus's too. The margins as the bus's figures
// write them.
void takeBusVerdict(JudgedSegment &judged, const BusJudgement &judgement, const BusCells &figures,
                    const std::optional<MasterVerdict> &master, char separator)
{
    SegmentVerdict &verdict = judged.verdict;
    verdict.outcome = {bus::Status::Ok, {}};
    for (std::size_t r = 0; r < verdict.rates.size(); ++r) {
        const BusRate &at = judgement.rates[r];
        RateVerdict &rate = verdict.rates[r];
        rate = {};
        rate.rate = at.rate;
        rate.limit = at.limit;
        rate.works = at.works;
        if (judgement.masterUnitLoads) {
            rate.masterUnitLoads = *judgement.masterUnitLoads;
            rate.marginMeters = std::to_string(*judgement.marginMeters);
        }
        if (at.limit == Limit::Supply)
            rate.busMargin = figures.marginV + " V";
        else if (at.limit == Limit::Capacitance || at.limit == Limit::MasterCapacitance)
            rate.busMargin = figures.marginNf[r] + " nF";
    }
    verdict.highestRate = judgement.highestRate;
    judged.status = bus::Status::Ok;
    // A page that stopped on this row (a feeder of no meters divides by zero) is no failure of
    // the bus; the commissioning figures are the lone segment's, and not shown for a bus row.
    judged.commissioning.reset();
    judged.measured = {};
    std::vector<JudgingNote> notes;
    for (JudgingNote &note : judged.notes)
        if (note.kind == JudgingNote::Kind::NotInCatalogue ||
            note.kind == JudgingNote::Kind::NotCataloguesFigure)
            notes.push_back(std::move(note));
    judged.notes = std::move(notes);
    if (master) {
        judged.master = *master;
        if (JudgingNote note = masterCurrentRowNote(*master, separator); !note.given.empty())
            judged.notes.push_back(std::move(note));
    }
    judged.message = judgedMessage(judged, Wording::English);
}

// The master a bus is judged on by that master's own rules: where masters are read and one is
// named (a row's master cell, --master or a fault current), the rows' master, which judgeBus
// holds to one (a row naming the window's entry and one naming none share it); nullptr
// otherwise, so that the bus is judged by the window's rules as it always was.
const MasterEntry *busMaster(const std::deque<PlantSegment> &rows,
                             const std::vector<std::size_t> &members,
                             const std::vector<BusRow> &busRows, const PlantOptions &options)
{
    if (options.masters == nullptr)
        return nullptr;
    bool named = options.master != nullptr || options.faultMa != 0;
    for (const std::size_t at : members)
        named = named || !rows[at].master.empty();
    return named ? options.masters->find(busRows.front().master) : nullptr;
}

void failBus(JudgedSegment &judged, const std::string &message)
{
    judged.status = bus::Status::Error;
    judged.message = message;
    judged.verdict.outcome = {bus::Status::Error, message};
    judged.verdict.highestRate = nullptr;
    judged.problem.reset();
    judged.notes.clear();
    judged.commissioning.reset();
    judged.measured = {};
}

} // namespace

BusRow busRow(const PlantSegment &s, char separator, const PlantOptions &options)
{
    BusRow row;
    row.line = s.line;
    row.name = s.name;
    row.parent = s.parent;
    row.cable = s.cable;
    row.resistance = s.resistance;
    row.capacitance = s.capacitance;
    row.meters = s.meters;
    row.length = s.length;
    row.rowError = s.rowError;
    // The catalogue fills the empty R and C cells as it does for the row's own judgement.
    if (options.catalogue != nullptr && !s.cable.empty())
        if (const CableEntry *entry = options.catalogue->find(s.cable)) {
            if (row.resistance.empty())
                row.resistance = inSeparator(entry->loopOhmPerKm, separator);
            if (row.capacitance.empty())
                row.capacitance = inSeparator(entry->capacitanceNfPerKm, separator);
        }
    if (s.rowProblem)
        row.germanRowError = germanText(*s.rowProblem);
    const auto fails = [&](const JudgingNote &note) {
        if (!row.rowError.empty())
            return;
        row.rowError = noteText(note, Wording::English);
        row.germanRowError = noteText(note, Wording::German);
    };
    if (!s.masterUnitLoads.empty()) {
        row.masterUnitLoads = masterUnitLoadsOf(s.masterUnitLoads);
        if (!row.masterUnitLoads)
            fails({JudgingNote::Kind::MasterUnitLoads, {}, s.masterUnitLoads, {}, {}});
    }
    if (!s.distribution.empty()) {
        const auto distribution = parseDistribution(s.distribution);
        if (distribution)
            row.distribution = *distribution;
        else
            fails({JudgingNote::Kind::Distribution, {}, s.distribution, {}, {}});
    }
    if (options.masters != nullptr) {
        const MasterEntry *master =
            options.master != nullptr ? options.master : options.masters->defaultMaster();
        if (!s.master.empty())
            master = options.masters->find(s.master);
        if (master != nullptr)
            row.master = master->designation;
        else
            fails({JudgingNote::Kind::UnknownMaster, s.master, {}, {}, {}});
    }
    return row;
}

PlantBuses::PlantBuses(const std::deque<PlantSegment> &rows, char separator,
                       const PlantOptions &options)
    : m_places(rows.size()), m_separator(separator), m_options(options)
{
    // The rows of each bus, in the file's order.
    std::map<std::string_view, std::vector<std::size_t>> members;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].bus.empty())
            members[rows[i].bus].push_back(i);
    for (const auto &[name, at] : members) {
        if (at.size() < 2)
            continue;
        Bus &bus = m_buses.emplace_back();
        bus.name = name;
        bus.rows.reserve(at.size());
        for (std::size_t k = 0; k < at.size(); ++k) {
            bus.rows.push_back(busRow(rows[at[k]], separator, options));
            m_places[at[k]] = {static_cast<std::uint32_t>(m_buses.size()),
                               static_cast<std::uint32_t>(k)};
        }
        if (const MasterEntry *master = busMaster(rows, at, bus.rows, options)) {
            BusMasterJudgement judged = judgeBusWithMaster(
                bus.rows, separator, *master, options.masterUnitLoads, options.faultMa);
            bus.master = judged.verdict(separator);
            bus.judgement = std::move(judged.bus);
        } else {
            bus.judgement = judgeBus(bus.rows, separator, options.masterUnitLoads);
        }
        if (bus.judgement.error) {
            bus.problem = "bus " + bus.name + ": " + busErrorText(*bus.judgement.error, bus.rows);
            bus.germanProblem = "Bus " + bus.name + ": " +
                                busErrorText(*bus.judgement.error, bus.rows, Wording::German);
        } else
            bus.figures = busFigures(bus.judgement, bus.rows, separator);
        const auto &measured = rows[at[0]].measured;
        if (!bus.judgement.error &&
            (options.commissioning || measured[0] || measured[1] || measured[2]))
            bus.commissioning = busCommissioningFigures(bus.rows, bus.judgement, separator);
    }
}

JudgedSegment PlantBuses::judge(std::size_t row, PlantSegment segment) const
{
    const bool ofBus = row < m_places.size() && m_places[row].bus != 0;
    JudgedSegment judged = judgePlantSegment(std::move(segment), m_separator, m_options,
                                             ofBus ? RowJudging::Pages : RowJudging::Whole);
    apply(row, judged);
    return judged;
}

void PlantBuses::apply(std::size_t row, JudgedSegment &judged) const
{
    if (row >= m_places.size() || m_places[row].bus == 0)
        return;
    const Bus &bus = m_buses[m_places[row].bus - 1];
    const std::size_t at = m_places[row].row;
    if (!bus.problem.empty()) {
        failBus(judged, bus.problem);
        judged.bus = BusCells{};
        judged.bus->germanProblem = bus.germanProblem;
    } else {
        takeBusVerdict(judged, bus.judgement, bus.figures, bus.master, m_separator);
        const BusSegment &segment = bus.judgement.segments[at];
        judged.bus = bus.figures;
        judged.bus->currentMa = bus::FloatToStr(bus::multiply(segment.current, 1000), m_separator);
        judged.bus->pathDropV = bus::FloatToStr(segment.pathDrop, m_separator);
        if (!bus.commissioning.empty())
            takeBusCommissioning(judged, bus.commissioning[at], m_separator);
    }
    judged.bus->first = at == 0;
}

} // namespace plan
