#include "plan/plan_options.h"

#include "bus/conversions.h"

namespace plan {

std::optional<std::int32_t> masterUnitLoadsOf(std::string_view text)
{
    const std::optional<std::int32_t> unitLoads = bus::tryStrToInt(text);
    if (!unitLoads || *unitLoads < 0)
        return std::nullopt;
    return unitLoads;
}

std::vector<std::string> commandLine(const PlantOptions &options, char separator)
{
    std::vector<std::string> line{"--decimal-separator=" + std::string(1, separator)};
    if (options.masterUnitLoads)
        line.push_back("--master-ul=" + bus::IntToStr(*options.masterUnitLoads));
    if (options.checkCables)
        line.emplace_back("--check-cables");
    if (options.commissioning)
        line.emplace_back("--commissioning");
    return line;
}

} // namespace plan
