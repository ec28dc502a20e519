#pragma once
// A row's bus as the segment's detail shows it: the bus as the plant's rows were judged with it
// (plan::PlantBuses, as the plan command judges it), and the bus's figures in German lines (a
// named master's budget is the documents' plan::masterLines, plan/master_words.h):
//
//   Bus Nord: 3 Segmente, 250 Zähler
//   Am weitesten: Ast B, 9,984375 V Spannungsabfall (Reserve 6,015625 V)
//   Kapazität: 316 nF
//   Höchste Rate: 300 Bits/s, begrenzt durch Versorgung
//   Dieses Segment: 375 mA, 7,9875 V am fernen Ende
// On Relay W60 the reserve and the master's room where they fall short:
//   Am weitesten: Ast B, 9,984375 V Spannungsabfall (2,109375 V über der Grenze)
//   Master: 60 Lasteinheiten, 190 Zähler zu viel
// Every figure is written as the plan's answers write it (FloatToStr with the separator; the
// master's as its catalogue writes them).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plan/plant_buses.h"

namespace planner {

struct RowBus {
    const plan::PlantBuses::Bus *bus = nullptr; // its rows in the plant's order; not null
    std::size_t at = 0;                         // the row among them
};

// The bus's figures, the segment's own last; for a bus that cannot be judged its first line
// alone.
std::vector<std::string> busFigureLines(const RowBus &row, char separator);

} // namespace planner
