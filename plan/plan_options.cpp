/*
 * Reads the master's unit-load capacity and a fault current from text, and writes the options in
 * force back as plan command arguments. The readers reject any value the plan cannot use. The
 * writer leaves out every option that is still at its default.
 */
#include "plan/plan_options.h"

#include <cmath>

#include "bus/conversions.h"

namespace plan {

std::optional<std::int32_t> masterUnitLoadsOf(std::string_view text)
{
    const std::optional<std::int32_t> unitLoads = bus::tryStrToInt(text);
    // A negative capacity is rejected, but 0 is accepted as a capacity.
    if (!unitLoads || *unitLoads < 0)
        return std::nullopt;
    return unitLoads;
}

std::optional<bus::Extended> faultMaOf(std::string_view text, char separator)
{
    const std::optional<bus::Extended> value = bus::tryStrToFloat(text, separator);
    // NaN and infinities are rejected along with negatives, so only finite currents from 0 reach
    // the plan.
    if (!value || !std::isfinite(*value) || *value < 0)
        return std::nullopt;
    // -0 is 0: no fault asked.
    return *value == 0 ? 0 : *value;
}

std::vector<std::string> commandLine(const PlantOptions &options, char separator)
{
    // The separator is always written, even when no other option is set.
    std::vector<std::string> line{"--decimal-separator=" + std::string(1, separator)};
    if (options.masterUnitLoads)
        line.push_back("--master-ul=" + bus::IntToStr(*options.masterUnitLoads));
    if (options.master != nullptr)
        line.push_back("--master=" + options.master->designation);
    // A zero fault means none was asked, so the option is omitted.
    if (options.faultMa != 0)
        line.push_back("--fault-ma=" + bus::FloatToStr(options.faultMa, separator));
    if (options.checkCables)
        line.emplace_back("--check-cables");
    if (options.commissioning)
        line.emplace_back("--commissioning");
    return line;
}

} // namespace plan
