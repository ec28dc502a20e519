/*
 * Computes a segment's planned commissioning figures as texts and lays them out as sheet lines
 * beside what was measured. commissioningFigures reads R, C, N and L and derives each figure in
 * checked steps. commissioningSheet turns the figures into one SheetLine per check through
 * sheetLine, which picks the measured text by the Measured value's position and compares it with
 * compareMeasured. The sheet and theoretical agree on which drop a measured voltage belongs to.
 */
#include "plan/commissioning.h"

#include <cmath>
#include <cstdint>

#include "bus/arithmetic.h"
#include "bus/computations.h"
#include "bus/conversions.h"
#include "bus/exceptions.h"

namespace plan {

namespace {

using bus::Extended;

constexpr Extended kMilliPerUnit = 1000;

} // namespace

CommissioningFigures commissioningFigures(const Segment &segment, Distribution distribution,
                                          char separator)
{
    CommissioningFigures figures;
    try {
        // Where a read or any step below throws a bus::Exception, the catch discards every figure,
        // so none is shown from partly read input.
        const Extended r = bus::StrToFloat(segment.resistance, separator);
        const Extended c = bus::StrToFloat(segment.capacitance, separator);
        const std::int32_t n = bus::StrToInt(segment.meters);
        const Extended l = bus::StrToFloat(segment.length, separator);

        const Extended loop = bus::multiply(r, l);
        // Each meter counts as 1 nF: 50 meters on 2 km at 50 nF/km give 50 + 100 = 150.
        const Extended capacitance = bus::add(n, bus::multiply(l, c));
        const Extended current = bus::multiply(n, bus::kAmpsPerMeter);
        const Extended idle = bus::multiply(current, kMilliPerUnit);
        const Extended drop = bus::multiply(current, loop);
        if (distribution == Distribution::Even) {
            const Extended spreadCurrent = bus::multiply(bus::add(n, 1), bus::kAmpsPerMeter);
            // For 50 meters on a 150 Ohm loop: 51 × 0.0015 × 150 ÷ 2 = 5.7375 V.
            const Extended spreadDrop = bus::divide(bus::multiply(spreadCurrent, loop), 2);
            figures.spreadDropV = bus::FloatToStr(spreadDrop, separator);
        }

        figures.loopOhm = bus::FloatToStr(loop, separator);
        figures.capacitanceNf = bus::FloatToStr(capacitance, separator);
        figures.idleMa = bus::FloatToStr(idle, separator);
        figures.dropV = bus::FloatToStr(drop, separator);
    } catch (bus::Exception &e) {
        // Resetting also clears spreadDropV, which may already be written when a later step
        // throws, so a failed segment has an Error outcome and all figures empty.
        figures = {};
        figures.outcome = {bus::Status::Error, bus::withFinalPeriod(e.TakeMessage())};
    }
    return figures;
}

const std::string &figureText(const CommissioningFigures &figures, Figure figure)
{
    // The last case falls out to the return after the switch, which also serves any value outside
    // the enum; measuredKey and theoretical work the same way.
    switch (figure) {
    case Figure::LoopOhm:
        return figures.loopOhm;
    case Figure::CapacitanceNf:
        return figures.capacitanceNf;
    case Figure::IdleMa:
        return figures.idleMa;
    case Figure::DropV:
        return figures.dropV;
    case Figure::SpreadDropV:
        break;
    }
    return figures.spreadDropV;
}

std::string_view measuredKey(Measured measured)
{
    switch (measured) {
    case Measured::LoopOhm:
        return "measured_loop_ohm";
    case Measured::IdleMa:
        return "measured_idle_ma";
    case Measured::VoltageV:
        break;
    }
    return "measured_voltage_v";
}

const std::string &theoretical(const CommissioningFigures &figures, Measured measured,
                               Distribution distribution)
{
    switch (measured) {
    case Measured::LoopOhm:
        return figures.loopOhm;
    case Measured::IdleMa:
        return figures.idleMa;
    case Measured::VoltageV:
        break;
    }
    // spreadDropV is empty unless the figures were computed with Distribution::Even, so the
    // distribution given here must be the one used there.
    return distribution == Distribution::Even ? figures.spreadDropV : figures.dropV;
}

Comparison compareMeasured(std::string_view measured, std::string_view figure, char separator)
{
    Comparison comparison;
    if (measured.empty())
        return comparison;
    const auto value = bus::tryStrToFloat(measured, separator);
    if (!value) {
        comparison.problem =
            bus::withFinalPeriod(bus::EConvertError::invalidFloat(measured).Message());
        return comparison;
    }
    const auto expected = bus::tryStrToFloat(figure, separator);
    // An empty or unreadable figure, as after a failed computation, leaves deviates nullopt and
    // problem empty.
    if (!expected)
        return comparison; // no figure to hold it against
    try {
        const Extended off = std::fabs(bus::subtract(*value, *expected));
        // More than 10 %: 165 against 150 gives 150 > 150, false; 165,5 gives 155 > 150, true.
        // Against a zero figure any nonzero difference deviates.
        comparison.deviates = bus::multiply(off, 10) > std::fabs(*expected);
    } catch (const bus::EOverflow &) {
        comparison.deviates = true; // further apart than the range holds
    }
    return comparison;
}

SheetLine sheetLine(std::string label, const std::string &figure, std::string_view unit,
                    std::optional<Measured> measures,
                    const std::array<std::optional<std::string>, 3> &measured, char separator)
{
    SheetLine shown{std::move(label), {}, measures, {}, {}};
    if (!figure.empty())
        shown.planned = figure + ' ' + std::string(unit);
    // The array is indexed by the Measured value, so its order must be kMeasured's; a line without
    // a column reads nothing.
    const auto *text = measures ? &measured[static_cast<std::size_t>(*measures)] : nullptr;
    // A missing column and an empty cell both leave the line unmeasured and uncompared.
    if (text != nullptr && *text && !(*text)->empty()) {
        shown.measured = **text + ' ' + std::string(unit);
        shown.comparison = compareMeasured(**text, figure, separator);
    }
    return shown;
}

CommissioningSheet commissioningSheet(const Segment &segment, Distribution distribution,
                                      const std::array<std::optional<std::string>, 3> &measured,
                                      char separator)
{
    return commissioningSheet(commissioningFigures(segment, distribution, separator), distribution,
                              measured, separator);
}

CommissioningSheet commissioningSheet(const CommissioningFigures &figures,
                                      Distribution distribution,
                                      const std::array<std::optional<std::string>, 3> &measured,
                                      char separator)
{
    CommissioningSheet sheet;
    sheet.outcome = figures.outcome;
    // The label's current per meter in mA, "1,5" with a comma separator.
    const std::string perMeter = bus::FloatToStr(bus::kAmpsPerMeter * kMilliPerUnit, separator);
    const auto line = [&](std::string label, const std::string &figure, std::string_view unit,
                          std::optional<Measured> measures) {
        sheet.lines.push_back(
            sheetLine(std::move(label), figure, unit, measures, measured, separator));
    };
    const bool even = distribution == Distribution::Even;
    line("Schleifenwiderstand des Kabels (R · L)", figures.loopOhm, "Ohm", Measured::LoopOhm);
    line("Kapazität bei geplanter Länge (C · L + N · 1 nF)", figures.capacitanceNf, "nF", {});
    line("Ruhestrom (N · " + perMeter + " mA)", figures.idleMa, "mA", Measured::IdleMa);
    // With meters spread evenly, the measured voltage goes to the spread line below instead, so
    // each sheet compares the voltage with exactly one line, the one theoretical names.
    line("Spannungsabfall am fernen Ende, alle Zähler dort (N · I · R · L)", figures.dropV, "V",
         even ? std::nullopt : std::optional(Measured::VoltageV));
    if (even) {
        line("Spannungsabfall am fernen Ende, gleichmäßig verteilt (I · R · L · (N + 1) / 2)",
             figures.spreadDropV, "V", Measured::VoltageV);
    }
    return sheet;
}

} // namespace plan
