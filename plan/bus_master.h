#pragma once
// A bus of two or more segments (plan/bus_network.h) judged on a named master
// (plan/master_catalogue.h): the budget its space level leaves the cables, the current it
// delivers and its own capacitance rule, in place of the window's 16 V, no current rule and
// 1 nF a meter against 1000/300/100 nF. In the core's arithmetic (bus/arithmetic.h), one
// checked operation a step, each rounded once to extended, after judgeBus's steps 1 to 8:
//   the unit loads: a master_ul of the bus's rows first, else the option's, else the master's
//   (judgeBus's step 8 with that fallback)
//   the budget, for the bus's meters m (their 64-bit sum, converted exactly) and a fault
//   current X in mA (one shorted slave, drawn at the farthest meters; 0 where none is asked):
//     1  idle ← m × 0.0015                    the double nearest 0.0015, as the pages use it
//     2  fault ← X ÷ 1000
//     3  drawn ← idle + fault
//     4  headroom ← space − 12                the farthest slave needs 12 V in the space state
//     5  inner ← Ri × drawn                   the drop inside the master
//     6  U ← headroom − inner
//   the voltage, with X = 0: the bus's farthest drop D (judgeBus's step 6) against U. With a
//   fault, the shorted slave may sit at the far end of any segment, and its current flows along
//   the loop from the master to it, so every segment e is asked (in the walk from the master):
//     7  loop_e ← loop_parent + r_e × l_e     (a segment at the master: r_e × l_e)
//     8  F_e ← D_e + fault × loop_e
//     9  the worst: the largest F_e, the first in the file's order on a tie
//   and the supply holds where the worst is at most U; margin_v ← U − the worst.
//   (A fault at e raises the drop at any other far end f by fault × the loop the two paths
//   share, never more than fault × loop_f: the largest F_e is the worst drop anywhere.)
//   the current, in mA (each meter 1,5 mA, exact in extended for every sum of 64 bits' meters
//   below 2^62, as plan/master_rules.h has it for a lone segment):
//    10  idle ← m × 1.5,  drawn ← idle + X,  replying ← drawn + reply
//        holds where idle ≤ rated and replying ≤ cut-off (each where published); warns where
//        drawn reaches the warning current or replying exceeds the rated current
//   the capacitance, where the master has its own rule, at each rate:
//    11  cables ← ((0 + c_1 × l_1) + c_2 × l_2) + ...   in the file's order
//    12  used ← (own + slave × m) + cables     against the master's budget, limit
//                                             "Kapazität (Master)"
//   else the window's: judgeBus's capacitance against 1000/300/100 nF, limit "Kapazität".
//   at each rate: where the meters exceed the unit loads (limit "Master") or the current rule
//   fails (limit "Master (Strom)"), no rate is possible, as for a lone segment; otherwise the
//   bus works where the supply and the capacitance hold. The limit is the first that fails,
//   supply then capacitance; where none fails, the one with the least share left, (budget −
//   used) ÷ budget, in the order supply, capacitance, master (judgeBus's step 9).
// bus_drop_v and bus_farthest stay the idle drop and its segment, the figures to measure at
// commissioning, and bus_capacitance_nf the cables' and meters' 1 nF each (what a bridge
// measures); margin_v is the budget less the worst drop, the fault's included, and
// margin_nf_<rate> the budget less what the rule in force counts (the master's own nF too).
//
// The window's own entry (isWindowRules) with no fault is judged by judgeBus itself: its
// judgement is handed back as it is, so that every bus answer stays judgeBus's to the bit.
//
// The worked example, 71 Ohm/km and 120 nF/km, 0,3 km trunk, Ast A 0,1 km and Ast B 0,15 km of
// 125 meters each (farthest Ast B, 9,984375 V; 316 nF):
//   Standard: judgeBus's answer, 300 Bits/s at most
//   Relay W60 (60 unit loads): 250 meters exceed them: no rate, limit "Master"
//   Kamstrup MultiPort 250L (28 V, no Ri, rated 375 mA, cut-off 500 mA, reply 20 mA): U = 16 V,
//     margin 6,015625 V; 375 mA idle, 395 mA replying: above the rated 375 mA (a warning),
//     under the cut-off; current margin 0 mA; the window's capacitance: 300 Bits/s at most
//   Siemens WZC-P250 (28 V, rated 375 mA, cut-off 470 mA, 200 nF + 0,5 nF a slave against
//     12222/1528/382 nF): 200 + 125 + 66 = 391 nF: 300 and 2400 Bits/s work, 9600 fails by
//     "Kapazität (Master)"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "bus/arithmetic.h"
#include "plan/bus_network.h"
#include "plan/master_catalogue.h"
#include "plan/master_rules.h"

namespace plan {

struct BusMasterJudgement {
    // judgeBus's judgement, its supply, margin_v, rates and highest rate on the master's rules
    // (as judgeBus gave them for the window's entry without a fault).
    BusJudgement bus;
    const MasterEntry *master = nullptr;
    bool windowRules = false; // judged by judgeBus alone: nothing below is set
    MasterBudget budget;      // steps 1 to 6
    MasterCurrent current;    // step 10
    std::size_t worst = 0;    // step 9, into the rows: the idle farthest where X = 0
    bus::Extended worstDropV = 0;
    std::array<bus::Extended, 3> capacitanceNf{}; // held against each rate's budget

    // The master's figures as a row's answers and notes read them (budget_v,
    // master_current_ma, current_margin_ma, the current's warnings): where the bus is judged.
    MasterVerdict verdict(char separator) const;
};

// Judges the rows of one bus on the master, the separator that of the texts. masterUnitLoads
// stands for every row that gives none (the command's --master-ul); none given, the master's
// unit loads. faultMa is a finite current of at least 0 mA. A bus that judgeBus finds lone or
// cannot judge comes back as judgeBus gave it.
//   judgeBusWithMaster(the worked example, ',', Relay W60) -> no rate, limit Master
//   judgeBusWithMaster(the worked example, ',', Kamstrup MultiPort 250L) -> budget 16 V,
//     margin_v 6,015625, 300 Bits/s at most
BusMasterJudgement judgeBusWithMaster(const std::vector<BusRow> &rows, char separator,
                                      const MasterEntry &master,
                                      std::optional<std::int32_t> masterUnitLoads = std::nullopt,
                                      bus::Extended faultMa = 0);

} // namespace plan
