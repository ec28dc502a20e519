/*
 * Works out the commissioning figures of every row of a judged bus and the sheets a technician
 * fills in. loopsOf walks judgement.order so that each parent's loop is known before its
 * children's, and a failed row passes its failure on to every row below it.
 * busCommissioningFigures turns those loops, together with the judgement's capacitance,
 * per-segment current and path drop, into texts. takeBusCommissioning, busRowSheet and busSheet
 * build on those figures. busSheet adds the master's voltage steps only when a master is given and
 * nothing has failed.
 */
#include "plan/bus_commissioning.h"

#include <cstdint>

#include "bus/arithmetic.h"
#include "bus/computations.h"
#include "bus/conversions.h"
#include "bus/exceptions.h"

namespace plan {

namespace {

using bus::Extended;

// Turns amps, including the per-meter amps, into milliamps, so 0,1875 A becomes 187,5 mA.
constexpr Extended kMilliPerUnit = 1000;

// The loop from the master to each row's far end, in the order of the rows; a row whose loop
// cannot be had gets the failure.
struct Loops {
    std::vector<Extended> ohm;
    std::vector<std::string> failure;
};

// Relies on judgement.order listing each parent before its children; otherwise a child would add
// its cable to a parent loop that is still 0. A row missing from the order keeps loop 0 and no
// failure.
Loops loopsOf(const std::vector<BusRow> &rows, const BusJudgement &judgement, char separator)
{
    Loops loops{std::vector<Extended>(rows.size(), 0), std::vector<std::string>(rows.size())};
    // Parents before their children: each loop adds one cable to its parent's.
    for (const std::size_t at : judgement.order) {
        const std::optional<std::size_t> parent = judgement.segments[at].parent;
        // A parent that failed hands its message down unchanged, so each row beneath a broken row
        // reports that row's failure instead of a loop built on 0.
        if (parent && !loops.failure[*parent].empty()) {
            loops.failure[at] = loops.failure[*parent];
            continue;
        }
        try {
            // An unreadable text or an out-of-range product or sum throws bus::Exception. It is
            // caught for this row alone, so rows outside its subtree still get their loops.
            const Extended r = bus::StrToFloat(rows[at].resistance, separator);
            const Extended l = bus::StrToFloat(rows[at].length, separator);
            const Extended cable = bus::multiply(r, l);
            // Worked example: Stamm 71 × 0,3 = 21,3 Ohm, and Ast B adds 71 × 0,15 = 10,65 to make
            // 31,95 Ohm.
            loops.ohm[at] = parent ? bus::add(loops.ohm[*parent], cable) : cable;
        } catch (bus::Exception &e) {
            loops.failure[at] = bus::withFinalPeriod(e.TakeMessage());
        }
    }
    return loops;
}

} // namespace

std::vector<CommissioningFigures> busCommissioningFigures(const std::vector<BusRow> &rows,
                                                          const BusJudgement &judgement,
                                                          char separator)
{
    // One default entry per row; an unjudged bus gets these back untouched.
    std::vector<CommissioningFigures> figures(rows.size());
    if (!judgement.judged())
        return figures;
    const Loops loops = loopsOf(rows, judgement, separator);
    // Every row gets the same capacitance text, because every cable and meter of the bus hangs on
    // the master's terminals.
    const std::string capacitance = bus::FloatToStr(judgement.capacitanceNf, separator);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CommissioningFigures &row = figures[i];
        // A failed row keeps empty figure texts and carries only the Error outcome.
        if (!loops.failure[i].empty()) {
            row.outcome = {bus::Status::Error, loops.failure[i]};
            continue;
        }
        const BusSegment &segment = judgement.segments[i];
        row.loopOhm = bus::FloatToStr(loops.ohm[i], separator);
        row.capacitanceNf = capacitance;
        // Example: 0,1875 A through the segment gives 187,5 mA. An exception from this multiply is
        // not caught here and leaves the function.
        row.idleMa = bus::FloatToStr(bus::multiply(segment.current, kMilliPerUnit), separator);
        row.dropV = bus::FloatToStr(segment.pathDrop, separator);
    }
    return figures;
}

// Overwrites the row's commissioning figures, adds a note when their outcome is not Ok, then
// compares each measured text that is present with the far-end figure, noting any problem. Notes
// are appended, never cleared, so a second call adds them again.
void takeBusCommissioning(JudgedSegment &judged, const CommissioningFigures &figures,
                          char separator)
{
    judged.commissioning = figures;
    if (figures.outcome.status != bus::Status::Ok)
        judged.notes.push_back(
            {JudgingNote::Kind::CommissioningFigures, {}, figures.outcome.message, {}, {}});
    const PlantSegment &s = judged.segment;
    for (std::size_t m = 0; m < kMeasured.size(); ++m) {
        if (!s.measured[m])
            continue;
        // The drop at the far end is the bus's for the row's distribution: no second figure.
        judged.measured[m] = compareMeasured(
            *s.measured[m], theoretical(figures, kMeasured[m], Distribution::End), separator);
        if (!judged.measured[m].problem.empty())
            judged.notes.push_back({JudgingNote::Kind::Measured,
                                    std::string(measuredKey(kMeasured[m])),
                                    judged.measured[m].problem,
                                    {},
                                    {}});
    }
    // Worded last so that the message sees every note pushed above.
    judged.message = judgedMessage(judged, Wording::English);
}

// Four lines in a fixed order: loop, capacitance, current, drop. The capacitance line passes no
// measured kind, so it gets no measured column.
CommissioningSheet busRowSheet(const CommissioningFigures &figures,
                               const std::array<std::optional<std::string>, 3> &measured,
                               char separator)
{
    CommissioningSheet sheet;
    sheet.outcome = figures.outcome;
    const std::string perMeter = bus::FloatToStr(bus::kAmpsPerMeter * kMilliPerUnit, separator);
    sheet.lines.push_back(sheetLine("Schleifenwiderstand vom Master bis zum fernen Ende "
                                    "(Σ R · L auf dem Weg)",
                                    figures.loopOhm, "Ohm", Measured::LoopOhm, measured,
                                    separator));
    sheet.lines.push_back(sheetLine("Kapazität des ganzen Busses bei geplanten Längen "
                                    "(Σ C · L + Zähler · 1 nF)",
                                    figures.capacitanceNf, "nF", {}, measured, separator));
    sheet.lines.push_back(
        sheetLine("Ruhestrom durch das Segment (Zähler dahinter · " + perMeter + " mA)",
                  figures.idleMa, "mA", Measured::IdleMa, measured, separator));
    sheet.lines.push_back(sheetLine("Spannungsabfall vom Master bis zum fernen Ende", figures.dropV,
                                    "V", Measured::VoltageV, measured, separator));
    return sheet;
}

// Uses the farthest row's figures for loop, capacitance and drop, but recomputes the idle current
// from all of the bus's meters instead of using one segment's current.
BusSheet busSheet(const std::vector<BusRow> &rows, const BusJudgement &judgement,
                  const MasterEntry *master, char separator)
{
    BusSheet sheet;
    if (!judgement.judged())
        return sheet;
    const std::vector<CommissioningFigures> figures =
        busCommissioningFigures(rows, judgement, separator);
    // judgement.farthest indexes the figures; the sheet's outcome starts as that row's outcome, so
    // a failed farthest row marks the whole sheet.
    const CommissioningFigures &farthest = figures[judgement.farthest];
    sheet.outcome = farthest.outcome;
    const std::array<std::optional<std::string>, 3> none{};
    const std::string perMeter = bus::FloatToStr(bus::kAmpsPerMeter * kMilliPerUnit, separator);
    std::string idle;
    Extended amps = 0;
    try {
        // If this throws, amps stays 0, idle stays empty and the outcome becomes an Error.
        amps = bus::multiply(static_cast<Extended>(judgement.meters), bus::kAmpsPerMeter);
        idle = bus::FloatToStr(bus::multiply(amps, kMilliPerUnit), separator);
    } catch (bus::Exception &e) {
        sheet.outcome = {bus::Status::Error, bus::withFinalPeriod(e.TakeMessage())};
    }
    const std::string &far = rows[judgement.farthest].name;
    sheet.lines.push_back(sheetLine("Schleifenwiderstand bis zum fernsten Segment „" + far +
                                        "“ (Σ R · L auf dem Weg)",
                                    farthest.loopOhm, "Ohm", Measured::LoopOhm, none, separator));
    sheet.lines.push_back(sheetLine("Kapazität des Busses bei geplanten Längen "
                                    "(Σ C · L + Zähler · 1 nF)",
                                    farthest.capacitanceNf, "nF", {}, none, separator));
    sheet.lines.push_back(sheetLine("Ruhestrom an den Klemmen des Masters (" +
                                        std::to_string(judgement.meters) + " Zähler · " + perMeter +
                                        " mA)",
                                    idle, "mA", Measured::IdleMa, none, separator));
    sheet.lines.push_back(sheetLine("Spannungsabfall bis zum fernen Ende von „" + far + "“",
                                    farthest.dropV, "V", Measured::VoltageV, none, separator));
    // Voltage steps appear only with a master and an empty outcome message, so a failure in the
    // farthest row or in the idle current leaves them out.
    if (master == nullptr || !sheet.outcome.message.empty())
        return sheet;
    try {
        const MasterFigures &m = master->figures;
        // Worked example: 15 Ohm × 0,375 A = 5,625 V; 25,5 − 5,625 = 19,875 V at the terminals;
        // 19,875 − 9,984375 = 9,890625 V at the farthest meters.
        const Extended riDrop = bus::multiply(m.riOhm, amps);
        const Extended atTerminals = bus::subtract(m.spaceV, riDrop);
        const Extended atFarthest = bus::subtract(atTerminals, judgement.farthestDrop);
        const auto volts = [&](Extended v) { return bus::FloatToStr(v, separator) + " V"; };
        sheet.voltage = {
            {"Ruhespannung des Masters „" + master->designation + "“ (Space, ohne Last)",
             volts(m.spaceV)},
            {"− Innenwiderstand × Ruhestrom (" + bus::FloatToStr(m.riOhm, separator) + " Ohm · " +
                 bus::FloatToStr(amps, separator) + " A)",
             volts(riDrop)},
            {"= an den Klemmen des Masters", volts(atTerminals)},
            {"− Spannungsabfall bis „" + far + "“", volts(judgement.farthestDrop)},
            {"= an den fernsten Zählern zu messen (Space)", volts(atFarthest)},
        };
    } catch (bus::Exception &e) {
        // Leaves no voltage steps beside the error outcome.
        sheet.voltage.clear();
        sheet.outcome = {bus::Status::Error, bus::withFinalPeriod(e.TakeMessage())};
    }
    return sheet;
}

} // namespace plan
