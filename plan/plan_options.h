#pragma once
// The plan's options in one reading and one writing: the master's capacity as a cell, an option
// or a kept setting gives it, and the options in force as the plan command's options, as the
// documentation form names them from either program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/plant.h"

namespace plan {

// A master's capacity in unit loads: a whole number from 0, read as StrToInt reads it; nullopt
// for anything else.
//   masterUnitLoadsOf("40") -> 40,  masterUnitLoadsOf("040") -> 40,  masterUnitLoadsOf("0x28")
//   -> 40,  masterUnitLoadsOf("-1") -> nullopt,  masterUnitLoadsOf("") -> nullopt
std::optional<std::int32_t> masterUnitLoadsOf(std::string_view text);

// A fault current in mA: a finite decimal from 0, read as StrToFloat reads it with the
// separator; nullopt for anything else.
//   faultMaOf("100", ',') -> 100,  faultMaOf("2,5", ',') -> 2.5,  faultMaOf("-1", ',') -> nullopt,
//   faultMaOf("INF", ',') -> nullopt
std::optional<bus::Extended> faultMaOf(std::string_view text, char separator);

// The options in force as the plan command takes them, the separator first, a master's capacity
// as its number, a named master by its designation, a fault current with the separator:
//   commandLine({nullptr, true, 40, true}, ',')
//     -> {"--decimal-separator=,", "--master-ul=40", "--check-cables", "--commissioning"}
//   with the master Relay W60 and a fault of 2,5 mA
//     -> {"--decimal-separator=,", "--master=Relay W60", "--fault-ma=2,5"}
std::vector<std::string> commandLine(const PlantOptions &options, char separator);

} // namespace plan
