#include "planner/bus_figures.h"

#include <limits>

#include "bus/conversions.h"
#include "plan/catalogue_file.h"
#include "plan/master_rules.h"
#include "plan/verdict_words.h"

namespace planner {

namespace {

std::string volts(bus::Extended value, char separator)
{
    return bus::FloatToStr(value, separator) + " V";
}

} // namespace

std::vector<std::string> busFigureLines(const RowBus &bus, char separator)
{
    const plan::BusJudgement &judged = bus.judgement;
    std::vector<std::string> lines;
    lines.push_back("Bus " + bus.name + ": " + plan::segmentCount(bus.rows.size()) + ", " +
                    std::to_string(judged.meters) + " Zähler");
    if (!judged.judged())
        return lines;
    lines.push_back("Am weitesten: " + bus.rows[judged.farthest].name + ", " +
                    volts(judged.farthestDrop, separator) + " Spannungsabfall (Reserve " +
                    volts(judged.marginV, separator) + ")");
    lines.push_back("Kapazität: " + bus::FloatToStr(judged.capacitanceNf, separator) + " nF");
    // The rule that limits: at the highest rate where the bus works, else at the lowest.
    std::size_t at = 0;
    for (std::size_t r = 0; r < judged.rates.size(); ++r)
        if (judged.rates[r].rate == judged.highestRate)
            at = r;
    lines.push_back("Höchste Rate: " + std::string(plan::rateWords(judged.highestRate)) +
                    ", begrenzt durch " + std::string(plan::limitName(judged.rates[at].limit)));
    if (judged.masterUnitLoads)
        lines.push_back("Master: " + bus::IntToStr(*judged.masterUnitLoads) + " Lasteinheiten, " +
                        std::to_string(*judged.marginMeters) + " frei");
    const plan::BusSegment &own = judged.segments[bus.at];
    lines.push_back(
        "Dieses Segment: " + bus::FloatToStr(bus::multiply(own.current, 1000), separator) +
        " mA, " + volts(own.pathDrop, separator) + " am fernen Ende");
    return lines;
}

std::vector<std::string> budgetLines(const plan::MasterEntry &master, std::int64_t meters,
                                     bus::Extended faultMa, char separator)
{
    if (plan::isWindowRules(master.figures) || meters < 0 ||
        meters > std::numeric_limits<std::int32_t>::max())
        return {};
    const plan::MasterBudget budget =
        plan::masterBudget(master.figures, static_cast<std::int32_t>(meters), faultMa);
    const auto figure = [&](std::string_view column) {
        for (std::size_t c = 1; c < plan::kMasterColumns.size(); ++c)
            if (plan::kMasterColumns[c] == column)
                return plan::inSeparator(master.figureTexts[c - 1], separator);
        return std::string();
    };
    std::string steps = "Ruhepegel " + figure("space_v") + " V − 12 V";
    if (master.figures.riOhm != 0)
        steps += " − Ri " + figure("ri_ohm") + " Ohm × " +
                 bus::FloatToStr(budget.drawnAmps, separator) + " A";
    steps += " = " + volts(budget.volts, separator);
    std::string heading =
        master.designation + " (" + master.source + "), " + std::to_string(meters) + " Zähler";
    if (faultMa != 0)
        heading += ", Fehlerstrom " + bus::FloatToStr(faultMa, separator) + " mA";
    return {heading + ":", steps};
}

} // namespace planner
