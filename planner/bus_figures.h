#pragma once
// A row's bus as the segment's detail shows it: its rows and its judgement (plan/bus_network.h,
// as the plan command judges it) and the bus's figures in German lines (a named master's budget
// is the documents' plan::masterLines, plan/master_words.h):
//
//   Bus Nord: 3 Segmente, 250 Zähler
//   Am weitesten: Ast B, 9,984375 V Spannungsabfall (Reserve 6,015625 V)
//   Kapazität: 316 nF
//   Höchste Rate: 300 Bits/s, begrenzt durch Versorgung
//   Dieses Segment: 375 mA, 7,9875 V am fernen Ende
// Every figure is written as the plan's answers write it (FloatToStr with the separator; the
// master's as its catalogue writes them).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plan/bus_network.h"
#include "plan/master_catalogue.h"

namespace planner {

struct RowBus {
    std::string name;
    std::vector<plan::BusRow> rows; // in the plant's order, each's line its row + 1
    plan::BusJudgement judgement;
    std::size_t at = 0; // the row among rows
};

// The bus's figures, the segment's own last; for a bus that cannot be judged its first line
// alone.
std::vector<std::string> busFigureLines(const RowBus &bus, char separator);

} // namespace planner
