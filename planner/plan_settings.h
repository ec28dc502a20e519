#pragma once
// What the plant is judged by beside its rows and the decimal separator: the options that
// `mbuscalc plan` takes for the same, as the window's Einstellungen menu sets them and QSettings
// keeps them. The form names them as the command line's options, so that the plan it documents
// can be made again from the command line:
//
//   {unit loads 40, check cables}  ->  --decimal-separator=, --master-ul=40 --check-cables
//   {master Relay W60, fault 2.5}  ->  --decimal-separator=, --master=Relay W60 --fault-ma=2,5

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bus/arithmetic.h"

namespace planner {

struct PlanSettings {
    // The master's unit loads for every segment whose master_ul cell is empty (--master-ul).
    std::optional<std::int32_t> masterUnitLoads;
    // Each filled R or C that is not the catalogue's figure noted (--check-cables).
    bool checkCables = false;
    // The commissioning figures as columns of their own (--commissioning).
    bool commissioning = false;
    // The master of every bus and lone segment whose Mastertyp cell is empty (--master): a
    // designation of the master catalogue; empty: the window's rules, as without masters.
    std::string master = {};
    // The current of one shorted slave at the farthest meters, mA (--fault-ma): a decimal from
    // 0 with '.' as its mark, whatever separator the plant is judged with; empty: none.
    std::string faultMa = {};

    bool operator==(const PlanSettings &) const = default;
};

// The command line's options for the separator and the settings, in the order the plan
// command's form names them:
//   commandLineOptions({40, true, true}, ',')
//     -> {"--decimal-separator=,", "--master-ul=40", "--check-cables", "--commissioning"}
//   commandLineOptions({.master = "Relay W60", .faultMa = "2.5"}, ',')
//     -> {"--decimal-separator=,", "--master=Relay W60", "--fault-ma=2,5"}
std::vector<std::string> commandLineOptions(const PlanSettings &settings, char separator);

// The fault current of the settings in mA: 0 where none is set or the text is no decimal from 0.
bus::Extended faultMaOf(const PlanSettings &settings);

// The settings as QSettings keeps them (under "plan/"); the defaults where none are kept, no
// master's capacity where the one kept is no whole number from 0, and no fault current where the
// one kept is no decimal from 0.
PlanSettings loadPlanSettings();
void storePlanSettings(const PlanSettings &settings);

} // namespace planner
