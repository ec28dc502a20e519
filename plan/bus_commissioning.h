#pragma once
// What a technician checks on a bus of two or more segments (plan/bus_network.h): the
// commissioning figures of each of its segments as measured from the master's terminals, and
// the bus's own sheet, with the same arithmetic as a lone segment's (plan/commissioning.h: one
// checked operation a step, in extended, written with FloatToStr).
//
// A segment of the bus, measured from the master:
//   loop resistance  loop_e ← loop_parent + r_e × l_e   the loop from the master to e's far end,
//                    (at the master: r_e × l_e)         summed down the path in that order
//   capacitance      the bus's (every cable and meter of the bus hangs on the terminals)
//   idle current     I_e × 1000                         mA, through the segment
//   drop             D_e                                V, at its far end (by its distribution)
// A measured value of a row of a bus is held against these: measured_loop_ohm against the
// loop, measured_idle_ma against the current through the segment (current_ma) and
// measured_voltage_v against the drop at its far end (path_drop_v).
//
// The bus's sheet: the loop along the farthest path, the bus's capacitance at the planned
// lengths, the idle current at the master's terminals (all of the bus's meters), the farthest
// drop, and with a named master the voltage its farthest meters should see:
//   space voltage − Ri × I − the farthest drop, each step said.
//
//   the worked example (Stamm, Ast A, Ast B on 71 Ohm/km): Ast B: loop 71 × 0,3 + 71 × 0,15
//     = 31,95 Ohm, 316 nF, 187,5 mA through it, 9,984375 V at its far end

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "plan/bus_network.h"
#include "plan/commissioning.h"
#include "plan/master_catalogue.h"
#include "plan/plant.h"

namespace plan {

// The figures of every row of a judged bus (judgement.judged()), in the order of the rows; a
// row whose loop passes the extended range has that failure as its outcome.
std::vector<CommissioningFigures> busCommissioningFigures(const std::vector<BusRow> &rows,
                                                          const BusJudgement &judgement,
                                                          char separator);

// Makes the row's commissioning figures its bus's and holds its measured texts against them,
// noting a measured text that is no number as judging notes it; the row's message is worded
// again.
void takeBusCommissioning(JudgedSegment &judged, const CommissioningFigures &figures,
                          char separator);

// The sheet of one row of a bus from its figures: the loop from the master, the bus's
// capacitance, the current through the segment and the drop at its far end, the measured texts
// beside them (nullopt: no column).
CommissioningSheet busRowSheet(const CommissioningFigures &figures,
                               const std::array<std::optional<std::string>, 3> &measured,
                               char separator);

// One step of the voltage the farthest meters should see: what it says and its value.
struct VoltageStep {
    std::string label; // "Ruhespannung des Masters (Space)"
    std::string value; // "28 V"
};

// The bus's own sheet.
struct BusSheet {
    bus::Outcome outcome;
    std::vector<SheetLine> lines;
    // With a named master: the steps to the voltage at the farthest meters, the last one the
    // voltage itself; empty without a master.
    std::vector<VoltageStep> voltage;
};

// The sheet of a judged bus: the farthest path's loop, the capacitance, the idle current at
// the master's terminals and the farthest drop, each with a box; master may be nullptr.
//   busSheet(the worked example, Relay W60 of 38,5 − 13 V and 15 Ohm) -> 31,95 Ohm, 316 nF,
//   375 mA, 9,984375 V; 25,5 V − 15 Ohm × 0,375 A = 19,875 V, − 9,984375 V = 9,890625 V
BusSheet busSheet(const std::vector<BusRow> &rows, const BusJudgement &judgement,
                  const MasterEntry *master, char separator);

} // namespace plan
