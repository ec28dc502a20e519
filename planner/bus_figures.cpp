/*
 * Builds the German lines of a row's bus for the segment's detail. A headline comes first, with
 * the counts of segments and meters. Only for a judged bus do more lines follow: the farthest drop
 * and its margin, the capacitance, and the highest rate with its limit. Then come the master's
 * room where there is one, and last the row's own segment.
 */
#include "planner/bus_figures.h"

#include <limits>

#include "bus/conversions.h"
#include "plan/catalogue_file.h"
#include "plan/master_rules.h"
#include "plan/verdict.h"
#include "plan/verdict_words.h"

namespace planner {

namespace {

std::string volts(bus::Extended value, char separator)
{
    return bus::FloatToStr(value, separator) + " V";
}

} // namespace

std::vector<std::string> busFigureLines(const RowBus &row, char separator)
{
    const plan::PlantBuses::Bus &bus = *row.bus;
    const plan::BusJudgement &judged = bus.judgement;
    std::vector<std::string> lines;
    lines.push_back("Bus " + bus.name + ": " + plan::segmentCount(bus.rows.size()) + ", " +
                    std::to_string(judged.meters) + " Zähler");
    // A bus that cannot be judged has no figures to read, so it returns its headline alone.
    if (!judged.judged())
        return lines;
    lines.push_back("Am weitesten: " + bus.rows[judged.farthest].name + ", " +
                    volts(judged.farthestDrop, separator) + " Spannungsabfall (" +
                    plan::marginWords(volts(judged.marginV, separator)) + ")");
    lines.push_back("Kapazität: " + bus::FloatToStr(judged.capacitanceNf, separator) + " nF");
    // The rule that limits: at the highest rate where the bus works, else at the lowest.
    lines.push_back("Höchste Rate: " + std::string(plan::rateWords(judged.highestRate)) +
                    ", begrenzt durch " + std::string(plan::limitName(judged.shownRate().limit)));
    // The master's line appears only where there are unit loads for it, with the margin of meters
    // read beside them.
    if (judged.masterUnitLoads)
        lines.push_back("Master: " +
                        plan::masterRoomWords(*judged.masterUnitLoads, *judged.marginMeters));
    const plan::BusSegment &own = judged.segments[row.at];
    // The segment's current times 1000, written in mA: 0,375 becomes "375 mA".
    lines.push_back(
        "Dieses Segment: " + bus::FloatToStr(bus::multiply(own.current, 1000), separator) +
        " mA, " + volts(own.pathDrop, separator) + " am fernen Ende");
    return lines;
}

} // namespace planner
