#include "plan/plant_buses.h"

#include <map>
#include <string>

#include "bus/conversions.h"
#include "plan/plan_options.h"

namespace plan {

namespace {

// The figures of a judged bus for one of its rows.
BusCells busCells(const BusJudgement &judgement, const std::vector<BusRow> &rows, std::size_t row,
                  bool first, char separator)
{
    const BusSegment &segment = judgement.segments[row];
    BusCells cells;
    cells.currentMa = bus::FloatToStr(bus::multiply(segment.current, 1000), separator);
    cells.pathDropV = bus::FloatToStr(segment.pathDrop, separator);
    cells.meters = std::to_string(judgement.meters);
    cells.dropV = bus::FloatToStr(judgement.farthestDrop, separator);
    cells.farthest = rows[judgement.farthest].name;
    cells.capacitanceNf = bus::FloatToStr(judgement.capacitanceNf, separator);
    cells.marginV = bus::FloatToStr(judgement.marginV, separator);
    for (std::size_t r = 0; r < cells.marginNf.size(); ++r)
        cells.marginNf[r] = bus::FloatToStr(judgement.rates[r].marginNf, separator);
    cells.first = first;
    return cells;
}

// The row's verdict made its bus's: the pages' results stay as they were.
void takeBusVerdict(JudgedSegment &judged, const BusJudgement &judgement)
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
    }
    verdict.highestRate = judgement.highestRate;
    judged.status = bus::Status::Ok;
    // A page that stopped on this row (a feeder of no meters divides by zero) is no failure of
    // the bus: the notes alone remain of the message.
    judged.commissioning.reset();
    judged.measured = {};
    std::vector<JudgingNote> notes;
    for (JudgingNote &note : judged.notes)
        if (note.kind == JudgingNote::Kind::NotInCatalogue ||
            note.kind == JudgingNote::Kind::NotCataloguesFigure)
            notes.push_back(std::move(note));
    judged.notes = std::move(notes);
    judged.message = judgedMessage(judged, Wording::English);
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

BusRow busRow(const JudgedSegment &judged)
{
    const PlantSegment &s = judged.segment;
    BusRow row;
    row.line = s.line;
    row.name = s.name;
    row.parent = s.parent;
    row.cable = s.cable;
    row.resistance = s.resistance;
    row.capacitance = s.capacitance;
    row.meters = s.meters;
    row.length = s.length;
    row.distribution = judged.verdict.rules.distribution;
    if (!s.masterUnitLoads.empty())
        row.masterUnitLoads = masterUnitLoadsOf(s.masterUnitLoads);
    if (!s.rowError.empty())
        row.rowError = s.rowError;
    else if (judged.problem)
        row.rowError = noteText(*judged.problem, Wording::English);
    return row;
}

void judgePlantBuses(std::vector<JudgedSegment> &rows, char separator, const PlantOptions &options)
{
    // The rows of each bus, in the file's order; the buses in the order of their first rows.
    std::map<std::string_view, std::vector<std::size_t>> members;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].segment.bus.empty())
            members[rows[i].segment.bus].push_back(i);
    for (const auto &[name, at] : members) {
        if (at.size() < 2)
            continue;
        std::vector<BusRow> busRows;
        busRows.reserve(at.size());
        for (const std::size_t i : at)
            busRows.push_back(busRow(rows[i]));
        const BusJudgement judgement = judgeBus(busRows, separator, options.masterUnitLoads);
        const std::string busName(name);
        for (std::size_t k = 0; k < at.size(); ++k) {
            JudgedSegment &judged = rows[at[k]];
            if (judgement.error) {
                failBus(judged, "bus " + busName + ": " + busErrorText(*judgement.error, busRows));
                judged.bus = BusCells{};
                judged.bus->first = k == 0;
                continue;
            }
            takeBusVerdict(judged, judgement);
            judged.bus = busCells(judgement, busRows, k, k == 0, separator);
        }
    }
}

std::vector<BusRow> busRowsNamed(const std::vector<JudgedSegment> &rows, std::string_view bus)
{
    std::vector<BusRow> named;
    for (const JudgedSegment &judged : rows)
        if (judged.segment.bus == bus)
            named.push_back(busRow(judged));
    return named;
}

} // namespace plan
