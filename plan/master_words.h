#pragma once
// A named master in words, for the documents that name it (the plant's form, a bus's page): its
// figures as the catalogue gives them, their source, and the voltage budget its space level
// leaves at the planned number of meters, each step said (plan/master_rules.h, steps 1 to 6).
//
//   masterLines(Relay W60, 60 meters, no fault, ',') ->
//     "Master: Relay W60 (60 Lasteinheiten)"
//     "Ruhespannung (Space, ohne Last) 25,5 V; Innenwiderstand 15 Ohm"
//     "Nennstrom 90 mA; Abschaltung 130 mA; Warnung 90 mA; Antwortstrom 20 mA"
//     "Kapazität: wie im Fenster (1 nF je Zähler; 1000 / 300 / 100 nF)"
//     "Quelle: Relay, Handbuch MR004, S. 6"
//     "Budget bei 60 Zählern: U = 25,5 V − 12 V − 15 Ohm · 0,09 A = 12,15 V"

#include <cstdint>
#include <string>
#include <vector>

#include "bus/arithmetic.h"
#include "plan/master_catalogue.h"

namespace plan {

// The lines naming the master and its figures for so many meters (the fault current in mA at
// the farthest meters, 0 for none); a budget beyond the extended range, or meters beyond 32
// bits, leave the budget's line out.
std::vector<std::string> masterLines(const MasterEntry &master, std::int64_t meters,
                                     bus::Extended faultMa, char separator);

} // namespace plan
