/*
 * Builds the German lines that describe a catalogue master for a plan document, in a fixed order:
 * designation with its unit-load limit, space voltage and internal resistance, the currents, the
 * capacitance figures or the window's defaults, and the source. The last line is the voltage
 * budget that masterBudget computes for the given meter count. Every number goes through
 * FloatToStr with the caller's separator. The budget line is left out when the count lies outside
 * 0 to INT32_MAX, or when masterBudget throws a bus::Exception.
 */
#include "plan/master_words.h"

#include <limits>

#include "bus/conversions.h"
#include "bus/exceptions.h"
#include "plan/master_rules.h"

namespace plan {

namespace {

// Every figure passes through here, so all lines share the one decimal separator.
std::string number(bus::Extended value, char separator)
{
    return bus::FloatToStr(value, separator);
}

std::string current(const std::optional<bus::Extended> &ma, char separator)
{
    // A figure the catalogue does not give prints as a dash; a given one carries its unit, as 90
    // becomes "90 mA".
    return ma ? number(*ma, separator) + " mA" : std::string("–");
}

} // namespace

std::vector<std::string> masterLines(const MasterEntry &master, std::int64_t meters,
                                     bus::Extended faultMa, char separator)
{
    const MasterFigures &m = master.figures;
    std::vector<std::string> lines;
    // An empty unitLoads means the master sets no limit, and the line says so instead of showing a
    // count.
    lines.push_back("Master: " + master.designation +
                    (m.unitLoads ? " (" + std::to_string(*m.unitLoads) + " Lasteinheiten)"
                                 : std::string(" (Lasteinheiten: keine Grenze)")));
    lines.push_back("Ruhespannung (Space, ohne Last) " + number(m.spaceV, separator) +
                    " V; Innenwiderstand " + number(m.riOhm, separator) + " Ohm");
    lines.push_back("Nennstrom " + current(m.ratedMa, separator) + "; Abschaltung " +
                    current(m.cutoffMa, separator) + "; Warnung " +
                    current(m.warningMa, separator) + "; Antwortstrom " +
                    number(m.replyMa, separator) + " mA");
    if (m.capacitance) {
        const MasterCapacitance &c = *m.capacitance;
        // The three budgets are read in rate order, matching the 300 / 2400 / 9600 wording at the
        // end of the line.
        lines.push_back("Kapazität nach dem Master: " + number(c.masterNf, separator) + " nF + " +
                        number(c.slaveNf, separator) + " nF je Zähler gegen " +
                        number(c.budgetNf[0], separator) + " / " +
                        number(c.budgetNf[1], separator) + " / " +
                        number(c.budgetNf[2], separator) + " nF bei 300 / 2400 / 9600 Bits/s");
    } else {
        lines.push_back("Kapazität: wie im Fenster (1 nF je Zähler; 1000 / 300 / 100 nF)");
    }
    lines.push_back("Quelle: " + master.source);
    // The cast below needs a count that fits 32 bits; a negative or larger count ends the list at
    // the source line.
    if (meters < 0 || meters > std::numeric_limits<std::int32_t>::max())
        return lines;
    try {
        // masterBudget may throw; the catch below then drops only this line and keeps the rest.
        const MasterBudget budget = masterBudget(m, static_cast<std::int32_t>(meters), faultMa);
        std::string line = "Budget bei " + std::to_string(meters) +
                           " Zählern: U = " + number(m.spaceV, separator) + " V − " +
                           number(kSlaveSpaceVolts, separator) + " V − " +
                           number(m.riOhm, separator) + " Ohm · " +
                           number(budget.drawnAmps, separator) + " A";
        // The fault term is written only when a fault current was asked, so a plain budget reads
        // without it.
        if (faultMa != 0)
            line += " (mit " + number(faultMa, separator) + " mA Fehlerstrom)";
        // The result is appended after the spelled-out formula, as the header's 25,5 − 12 − 15 ·
        // 0,09 gives 12,15 V.
        lines.push_back(line + " = " + number(budget.volts, separator) + " V");
    } catch (const bus::Exception &) {
        // A budget beyond the range says nothing a planner can use.
    }
    return lines;
}

} // namespace plan
