#pragma once
// The buses of a plant: the rows that share a non-empty bus cell judged together as one tree
// (plan/bus_network.h), after each row has been judged on its own (plan/plant.h) for its pages'
// results. A row of such a bus takes the bus's rates, highest rate, status and message, and
// carries its own current and drop and the bus's figures (BusCells); the margins in km stay
// empty, the meters' margins are the master's meters left. A bus of one row, and a row without
// a bus cell, stays exactly as judged on its own. A bus that cannot be judged gives each of its
// rows the status error and its reason: "bus Nord: line 7: no segment 'Stam' in the bus".
//
//   bus;segment;parent;R;C;N;L           Stamm: current 375 mA, drop at its end 7,9875 V
//   Nord;Stamm;;71;120;0;0,3             Ast A: 187,5 mA, 9,31875 V
//   Nord;Ast A;Stamm;71;120;125;0,1      Ast B: 187,5 mA, 9,984375 V, the farthest
//   Nord;Ast B;Stamm;71;120;125;0,15     every row: 316 nF, 300 Bits/s at most

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "plan/bus_network.h"
#include "plan/plant.h"

namespace plan {

// The bus's row of a judged segment: its texts as judging filled them (R and C from the
// catalogue), its distribution, and its master_ul where it gives one. A row the reader could
// not read, or whose master_ul or distribution does not read, has its reason as rowError.
BusRow busRow(const JudgedSegment &judged);

// Judges the buses among the judged rows, in place (rows in the file's order). The bus's
// master is the rows' master_ul, else options.masterUnitLoads.
void judgePlantBuses(std::vector<JudgedSegment> &rows, char separator,
                     const PlantOptions &options = {});

// The rows of the bus of that name, in the file's order, as judgeBus takes them.
std::vector<BusRow> busRowsNamed(const std::vector<JudgedSegment> &rows, std::string_view bus);

} // namespace plan
