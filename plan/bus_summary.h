#pragma once
// The table of the buses that the text and workbook answers add after their rows: one line a
// bus of two or more segments, gathered from its rows as they are answered (each row of a bus
// carries the bus's figures, plan/plant_buses.h), in the order in which the buses' first rows
// stand in the file. A lone segment, with or without a bus cell, is no bus of this table.
//
//   bus   segments  meters  farthest  farthest_drop_v  capacitance_nf  highest_rate  limit
//   Nord  3         250     Ast B     9,984375         316             300           Versorgung
//
// The limit is the rule at the bus's highest rate, or where it works at none, at the lowest
// (as the form's one-line summary shows a segment). A bus that cannot be judged has empty
// figures and its problem as its message: "bus Nord: line 7: no segment 'Stam' in the bus".

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plan/answer_columns.h"
#include "plan/plant.h"

namespace plan {

struct BusSummary {
    std::string name;
    std::size_t segments = 0;
    BusCells figures;                       // the bus's, as its rows carry them
    const bus::Rate *highestRate = nullptr; // nullptr: none, or not judged
    bool judged = false;                    // false: the bus could not be judged
    Limit limit = Limit::Supply;            // where judged
    std::string message;                    // the bus's problem, where it could not be judged
};

using BusColumn = AnswerColumn<BusSummary>;

// The buses' columns in the table's order; kText and kXlsx among their answers (the text
// table's highest rate in words, the workbook's as its key).
std::span<const BusColumn> busColumns();

// The columns of one answer (kText or kXlsx) with their keys and headings.
struct PlacedBusColumn {
    const BusColumn *column = nullptr;
    std::string key;
    std::string heading;
};
std::vector<PlacedBusColumn> placeBusColumns(unsigned answer);

// A bus's cells under the placed columns.
std::vector<std::string> busCells(const BusSummary &bus,
                                  const std::vector<PlacedBusColumn> &columns);

// The buses of a plant, gathered row by row.
class BusSummaries {
public:
    // Counts the row for its bus, where it is a row of a bus of two or more segments.
    void add(const JudgedSegment &judged);
    // In the order of the buses' first rows.
    const std::vector<BusSummary> &buses() const { return m_buses; }

private:
    std::vector<BusSummary> m_buses;
    std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace plan
