#pragma once
// What the diagram of a judged bus shows, as data for the drawing (draw/bus_diagram.h), which
// only lays it out in points and paints it.
//
// The master stands at the root, on the left. Each segment is a line one column wide, from the
// far end of its parent (or from the master) to its own far end; the column is its depth in the
// tree. The lanes are the diagram's rows: the first child of a segment goes on in its parent's
// lane, each later child takes the next free lane below everything drawn so far, so no two
// lines cross. The walk is a depth-first one with a list of its own, never recursion.
//
//   Stamm (at the master), Ast A and Ast B from Stamm:
//     Master ── Stamm ──┬── Ast A          lane 0: Stamm (column 0), Ast A (column 1)
//                       └── Ast B          lane 1: Ast B (column 1), from lane 0
//
// The texts are the figures as the answers write them (FloatToStr with the separator). A
// segment's verdict is its bus's: the highest rate at which the bus works, or the rule that
// fails at the lowest rate; a segment whose far end sees more than the supply's 16 V says so.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "plan/bus_network.h"

namespace plan {

struct DiagramSegment {
    std::size_t row = 0;         // into the bus's rows
    std::size_t column = 0;      // the line runs from column to column + 1
    std::size_t lane = 0;        // where it runs
    std::size_t fromLane = 0;    // the lane of the point it starts at (the master's is 0)
    bool atMaster = false;       // it begins at the master
    bool farthest = false;       // on the path from the master to the farthest segment
    bool works = false;          // the bus works at some rate, and its far end within the supply
    std::string name;            // "Ast B"
    std::string cable;           // the designation, or "71 Ohm/km, 120 nF/km"
    std::string lengthAndMeters; // "0,15 km, 125 Zähler"
    std::string drop;            // at its far end: "9,984375 V"
    std::string verdict;         // "möglich bis 300 Bits/s"
};

struct BusDiagram {
    std::string title; // "Bus Nord"
    // The bus's figures in one line each: the farthest segment and its drop, the capacitance,
    // the highest rate.
    std::vector<std::string> figures;
    std::vector<DiagramSegment> segments; // parents before their children
    std::size_t columns = 0;              // the deepest segment's column + 1
    std::size_t lanes = 0;
};

// The diagram of a judged bus (judgement.judged()) of those rows.
//   busDiagram("Nord", the worked example, its judgement, ',')
//     -> Stamm lane 0 column 0, Ast A lane 0 column 1, Ast B lane 1 column 1 from lane 0;
//        Stamm and Ast B farthest; every segment "möglich bis 300 Bits/s"
BusDiagram busDiagram(std::string_view busName, const std::vector<BusRow> &rows,
                      const BusJudgement &judgement, char separator);

} // namespace plan
