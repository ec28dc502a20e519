#pragma once
// What a technician checks on site when a planned segment is commissioned: the figures of the
// planned cable at its planned length, each computed from the segment's texts in the core's
// arithmetic (bus/arithmetic.h, one checked operation a step, in extended) and written with
// FloatToStr, beside what was measured.
//
//   loop resistance  loop ← R × L                                   Ohm
//   capacitance      N + L × C (each meter 1 nF)                    nF, at the planned length:
//                                                                   the window's
//                                                                   Gesamtkapazität is at the
//                                                                   longest length
//   idle current     current ← N × 0.0015 A; shown × 1000           mA
//   drop             current × loop                                 V, all meters at the far end
//   drop spread      ((N + 1) × 0.0015) × loop ÷ 2                  V, meters spread evenly
//                                                                   (only for them)
// 0.0015 is the supply rule's current per meter (bus/computations.h).
//   commissioningFigures({"75", "50", "50", "2"}, Distribution::Even, ',')
//     -> "150" Ohm, "150" nF, "75" mA, "11,25" V, spread "5,7375" V

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bus/pages.h"
#include "plan/verdict.h"

namespace plan {

struct CommissioningFigures {
    bus::Outcome outcome; // Ok, or the failure that stopped the figures (all left empty)
    std::string loopOhm;
    std::string capacitanceNf;
    std::string idleMa;
    std::string dropV;
    std::string spreadDropV; // empty where the meters are all at the far end
};

// The figures for a segment whose four texts the pages read (a judged segment), its meters
// distributed as given.
CommissioningFigures commissioningFigures(const Segment &segment, Distribution distribution,
                                          char separator);

// The quantities measured at commissioning, in the order of the plant file's columns.
// The figures of CommissioningFigures, in the order of the plan's answer, for whoever shows
// them one a column.
enum class Figure { LoopOhm, CapacitanceNf, IdleMa, DropV, SpreadDropV };
inline constexpr std::array<Figure, 5> kFigures{Figure::LoopOhm, Figure::CapacitanceNf,
                                                Figure::IdleMa, Figure::DropV, Figure::SpreadDropV};

// The figure's text: figureText(figures, Figure::DropV) is figures.dropV.
const std::string &figureText(const CommissioningFigures &figures, Figure figure);

enum class Measured { LoopOhm, IdleMa, VoltageV };
inline constexpr std::array<Measured, 3> kMeasured{Measured::LoopOhm, Measured::IdleMa,
                                                   Measured::VoltageV};

// The plant file's column of a measured quantity: "measured_loop_ohm", "measured_idle_ma",
// "measured_voltage_v" (the drop measured between the master's terminals and the far end).
std::string_view measuredKey(Measured measured);

// The figure a measured quantity is held against: the loop resistance, the idle current, and
// the drop of the segment's distribution (spread evenly, or at the far end).
const std::string &theoretical(const CommissioningFigures &figures, Measured measured,
                               Distribution distribution);

// A measured text beside its figure.
struct Comparison {
    std::optional<bool> deviates; // more than 10 % off; nullopt where nothing is compared
    std::string problem;          // why the measured text could not be read, else empty
};

// Whether a measured text deviates from the figure by more than 10 % of the figure: both read
// with StrToFloat and the separator, 10 × |measured − figure| > |figure| in extended. An empty
// text is not measured; one that is no number gives its message as the problem.
//   compareMeasured("165", "150", ',') -> false (exactly 10 %)
//   compareMeasured("165,5", "150", ',') -> true
//   compareMeasured("1.5", "150", ',') -> problem "'1.5' n'est pas une valeur en virgule
//   flottante correcte."
Comparison compareMeasured(std::string_view measured, std::string_view figure, char separator);

// One line of the commissioning sheet: what the technician checks, the planned figure with its
// unit, and what was measured where the plant file says (else the sheet leaves a box).
struct SheetLine {
    std::string label;                // "Schleifenwiderstand des Kabels (R · L)"
    std::string planned;              // "150 Ohm"; empty where the figures could not be computed
    std::optional<Measured> measures; // the measured column that goes with it, if any
    std::string measured;             // "170 Ohm"; empty: nothing measured
    Comparison comparison;
};

// A line of a sheet: the label, the planned figure with its unit (none where the figure is
// empty), and beside it the measured text of the column that goes with it, compared.
SheetLine sheetLine(std::string label, const std::string &figure, std::string_view unit,
                    std::optional<Measured> measures,
                    const std::array<std::optional<std::string>, 3> &measured, char separator);

struct CommissioningSheet {
    bus::Outcome outcome; // the figures' failure, where they have one
    std::vector<SheetLine> lines;
};

// The sheet of a segment whose texts the pages read: loop resistance, capacitance at the
// planned length, idle current, the drop with all meters at the far end and, spread evenly,
// the drop spread evenly; the measured texts in the order of kMeasured (nullopt: no column).
//   commissioningSheet({"75", "50", "50", "2"}, End, {}, ',')
//     -> "150 Ohm", "150 nF", "75 mA", "11,25 V"
CommissioningSheet commissioningSheet(const Segment &segment, Distribution distribution,
                                      const std::array<std::optional<std::string>, 3> &measured,
                                      char separator);

// The same from figures computed already (commissioningFigures); where they are empty (the
// segment could not be judged), the checks stand without planned figures.
CommissioningSheet commissioningSheet(const CommissioningFigures &figures,
                                      Distribution distribution,
                                      const std::array<std::optional<std::string>, 3> &measured,
                                      char separator);

} // namespace plan
