#pragma once
// A bus with branches: the segments that one master port (or one repeater output) feeds,
// judged together. Each segment begins at the master or at the far end of its parent; the
// meters of the whole tree draw their current through every segment between them and the
// master, and the capacitance of every cable and meter of the bus counts against one budget.
//
// In the core's arithmetic (bus/arithmetic.h), one checked operation a step, each rounded once
// to extended, in this order:
//   1  for each row, in the file's order: r, c, l ← StrToFloat(R), StrToFloat(C), StrToFloat(L)
//      (in extended, as the length page reads R and C), n ← StrToInt(N)
//   2  below_e ← the sum of n over every segment under e, in 64-bit integers (exact, so sums
//      beyond 32 bits stay whole), converted to extended exactly
//   3  I_e ← (n_e + below_e) × 0.0015          the current through e (the double nearest
//      I_below ← below_e × 0.0015             0.0015, as the pages use it)
//   4  cable_e ← r_e × l_e
//      drop_e ← cable_e × I_e                 meters at e's far end
//      drop_e ← cable_e × (I_below + ((n_e + 1) × 0.0015) ÷ 2)
//                                             meters spread evenly along e (n_e equal meters
//                                             at equal spacing, the last at its far end)
//      drop_e ← cable_e × I_below             no meters of its own, whatever its distribution
//   5  D_e ← D_parent + drop_e                 summed from the master down the path to e
//      (D of a segment at the master is its own drop)
//   6  the farthest: the largest D_e, the first in the file's order on a tie; the supply holds
//      where it is at most 16 V
//   7  capacitance ← ((0 + c_1 × l_1) + c_2 × l_2) + ...  in the file's order, then + the bus's
//      meters (their 64-bit sum, converted exactly); against 1000, 300 and 100 nF
//   8  the master: the bus's meters against master_ul, where the bus has one (0: the master
//      limits every meter); none given, no master rule
//   9  at each rate the bus works where every rule holds. The limiting rule is the first that
//      fails in the order supply, capacitance, master; where none fails, the one with the least
//      share left, (budget − used) ÷ budget (a master of 0 unit loads has none left), ties in
//      the same order
//  10  margins: 16 − the farthest drop (V); the budget − the capacitance (nF) at each rate; the
//      master's unit loads − the meters, where there is a master
//
// The worked example, 71 Ohm/km and 120 nF/km, 125 meters at the far end of each branch:
//   Stamm  (at the master)  L 0,3   N 0    I 0,375 A   drop 7,9875 V    D 7,9875 V
//   Ast A  (from Stamm)     L 0,1   N 125  I 0,1875 A  drop 1,33125 V   D 9,31875 V
//   Ast B  (from Stamm)     L 0,15  N 125  I 0,1875 A  drop 1,996875 V  D 9,984375 V
//   -> farthest Ast B, 9,984375 V: the supply holds (margin 6,015625 V);
//      capacitance 0,55 km × 120 + 250 = 316 nF: 300 Bits/s works (limit Versorgung, the least
//      share left), 2400 and 9600 Bits/s fail by the capacitance; highest 300 Bits/s.
//   The same with Ast B spread evenly: its drop is 71 × 0,15 × (0,0015 × 126 ÷ 2) = 1,006425 V,
//   D 8,993925 V; Ast A is then the farthest at 9,31875 V.
//
// What cannot be judged is a value, the bus's problem, and stands for every row of the bus:
// a row the reader could not read or whose R, C, L or N text does not read (the conversion's
// message), R, C, L or N below zero, two rows of one name, rows that give different master_ul,
// rows judged on different masters (one master feeds a bus), a parent that names no row of the bus,
// a circle of parents, and a figure beyond the extended range. Checked in that order (a row's
// reading and its values row by row, then each of the others over all rows, in the file's order);
// the first problem found is the bus's. The tree is walked with explicit lists, never by recursion,
// so a chain of any depth is judged in time and stack linear in its rows.
//
// A bus of one row is not judged here: its row is a lone segment, judged by plan/verdict.h
// exactly as before (BusJudgement::lone). The two rules may disagree at the boundary: the
// length page truncates its longest cable to whole metres before the planned length is held
// against it, where the network rule holds the drop itself against 16 V. A cable beyond the
// page's last whole metre but within the supply's exact limit (the page allows 2,844 km for 50
// meters on 75 Ohm/km, the supply 2,8444... km) would pass as a branch and fails as a row.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bus/arithmetic.h"
#include "bus/computations.h"
#include "plan/judging_note.h"
#include "plan/verdict.h"

namespace plan {

// One row of a bus: its segment's texts as the plant file holds them (R and C filled from the
// cable catalogue where the file names a cable), and its rules.
struct BusRow {
    std::size_t line = 0;    // where the row stands in the file, for the messages
    std::string name;        // the segment's name, unique within its bus
    std::string parent;      // the segment at whose far end this one begins; empty: the master
    std::string cable;       // its designation, shown only
    std::string resistance;  // R, Ohm/km (loop)
    std::string capacitance; // C, nF/km
    std::string meters;      // N
    std::string length;      // L, km
    Distribution distribution = Distribution::End;
    std::optional<std::int32_t> masterUnitLoads; // none: no master rule from this row
    // The designation of the master the row names, or where it names none the one it is judged
    // on by default; empty where masters are not read. All rows of a bus name the same.
    std::string master;
    std::string rowError;       // set where the reader could not read the row
    std::string germanRowError; // the same in German, where the reader gave it as a value
};

// Why a bus cannot be judged.
enum class BusProblem {
    UnreadableRow,            // the reader's reason, or a text that does not read
    Negative,                 // R, C, L or N below zero
    DuplicateName,            // a second row of the same name
    DifferentMasterUnitLoads, // a row's master_ul differs from the first row that gives one
    DifferentMaster,          // a row's master differs from the first row's
    UnknownParent,            // the parent names no row of the bus
    Circle,                   // the row's parents lead back to it
    Arithmetic,               // a figure beyond the extended range
};

// A problem and where it stands: the row (into the bus's rows) and the figures that say why.
struct BusError {
    BusProblem problem = BusProblem::UnreadableRow;
    std::size_t row = 0;
    std::string column; // "R", "C", "L" or "N" for UnreadableRow (a text) and Negative
    // The reader's reason or the conversion's message (UnreadableRow); the failure as the error
    // box shows it (Arithmetic).
    std::string message;
    // DuplicateName, DifferentMasterUnitLoads, DifferentMaster: the earlier row
    std::size_t otherRow = 0;
};

// The error in the command line's words, the row named by its line:
//   "line 7 cannot be read: 'x' n'est pas une valeur en virgule flottante correcte (R)"
//   "line 4: L is below zero", "line 5: the segment 'Ast A' stands twice (line 3)",
//   "line 6: master_ul differs from line 2", "line 7: no segment 'Stam' in the bus",
//   "line 6: master 'Relay W60' differs from 'Standard' of line 2",
//   "line 8: its parents lead back to it", "line 9: Débordement en virgule flottante."
// or in German for the window and the form (a reader's reason and a computation's message
// stay as they come):
//   "Zeile 4: L ist kleiner als null", "Zeile 5: das Segment 'Ast A' steht zweimal (Zeile 3)",
//   "Zeile 6: Master 'Relay W60' weicht von 'Standard' in Zeile 2 ab"
std::string busErrorText(const BusError &error, const std::vector<BusRow> &rows,
                         Wording wording = Wording::English);

// One segment of a judged bus, in the order of the rows.
struct BusSegment {
    std::optional<std::size_t> parent; // into the rows; none: at the master
    std::size_t depth = 0;             // segments between it and the master
    std::int32_t meters = 0;           // its own N
    std::int64_t metersThrough = 0;    // its N and the N of every segment below it
    bus::Extended current = 0;         // through it, A
    bus::Extended drop = 0;            // along it, V
    bus::Extended pathDrop = 0;        // at its far end, from the master, V
};

// The bus at one rate.
struct BusRate {
    const bus::Rate *rate = nullptr;
    bool works = false;
    Limit limit = Limit::Supply; // Supply, Capacitance or Master
    bus::Extended marginNf = 0;  // the budget − the bus's capacitance
};

struct BusJudgement {
    // A bus of one row without a problem: judge it with judgeSegment, as a lone segment. (A
    // bus of no rows is lone too: there is nothing to judge.)
    bool lone = false;
    std::optional<BusError> error; // where set, nothing below is
    std::vector<BusSegment> segments;
    // Parents before their children, children in the file's order: the walk from the master.
    std::vector<std::size_t> order;
    std::size_t farthest = 0; // into the rows
    std::int64_t meters = 0;  // of the whole bus
    bus::Extended farthestDrop = 0;
    bool supplyHolds = false;
    bus::Extended marginV = 0;
    bus::Extended capacitanceNf = 0;
    std::optional<std::int32_t> masterUnitLoads;
    std::optional<std::int64_t> marginMeters; // the master's unit loads − the meters
    std::array<BusRate, 3> rates;             // in the order of bus::kRates
    const bus::Rate *highestRate = nullptr;   // nullptr: no rate, or not judged

    bool judged() const { return !lone && !error; }
    // The rate a one-line summary shows: the highest rate, or where there is none the lowest,
    // as SegmentVerdict::shownRate. Only where judged().
    const BusRate &shownRate() const
    {
        for (const BusRate &at : rates)
            if (at.rate == highestRate)
                return at;
        return rates[0];
    }
};

// Judges the rows of one bus, the separator that of the texts. masterUnitLoads stands for every
// row that gives none (the command's --master-ul).
//   judgeBus(the worked example above, ',') -> farthest Ast B, 9,984375 V; 316 nF;
//     highest 300 Bits/s
//   judgeBus({one row at the master}, ',') -> lone
//   judgeBus({"A" from "B", "B" from "A"}, ',') -> error Circle at the first row
BusJudgement judgeBus(const std::vector<BusRow> &rows, char separator,
                      std::optional<std::int32_t> masterUnitLoads = std::nullopt);

} // namespace plan
