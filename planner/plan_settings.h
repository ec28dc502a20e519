#pragma once
// What the plant is judged by beside its rows and the decimal separator: the options that
// `mbuscalc plan` takes for the same, as the window's Einstellungen menu sets them and QSettings
// keeps them. The form names them as the command line's options, so that the plan it documents
// can be made again from the command line:
//
//   {unit loads 40, check cables}  ->  --decimal-separator=, --master-ul=40 --check-cables

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace planner {

struct PlanSettings {
    // The master's unit loads for every segment whose master_ul cell is empty (--master-ul).
    std::optional<std::int32_t> masterUnitLoads;
    // Each filled R or C that is not the catalogue's figure noted (--check-cables).
    bool checkCables = false;
    // The commissioning figures as columns of their own (--commissioning).
    bool commissioning = false;

    bool operator==(const PlanSettings &) const = default;
};

// The command line's options for the separator and the settings, in the order the plan
// command's form names them:
//   commandLineOptions({40, true, true}, ',')
//     -> {"--decimal-separator=,", "--master-ul=40", "--check-cables", "--commissioning"}
std::vector<std::string> commandLineOptions(const PlanSettings &settings, char separator);

// The settings as QSettings keeps them (under "plan/"); the defaults where none are kept, and
// no master's capacity where the one kept is no whole number from 0.
PlanSettings loadPlanSettings();
void storePlanSettings(const PlanSettings &settings);

} // namespace planner
