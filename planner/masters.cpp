/*
 * Loads the master catalogue and turns each of its entries into the Mastertyp list's second line
 * and tool tip. Loading goes through plan::catalogueOrShipped, which falls back to the shipped
 * masters and records in problem why the user's file was dropped. masterLine finds each figure by
 * its column key through figure(), so the order of plan::kMasterColumns decides which text is
 * read, and masterDetails wraps that line with entryTip.
 */
#include "planner/masters.h"

#include <cstddef>

#include "plan/catalogue_file.h"

namespace planner {

namespace {

// Where a figure stands among MasterEntry::figureTexts (kMasterColumns after the designation).
std::size_t figure(std::string_view column)
{
    // Starts at 1 because column 0 is the designation, which figureTexts does not hold: a key at
    // kMasterColumns[3] is figureTexts[2].
    for (std::size_t c = 1; c < plan::kMasterColumns.size(); ++c)
        if (plan::kMasterColumns[c] == column)
            return c - 1;
    // A key that is not among the columns gives index 0, the first figure.
    return 0;
}

} // namespace

MastersInForce loadMastersInForce(const plan::CatalogueSources &sources)
{
    MastersInForce loaded;
    loaded.catalogue = plan::catalogueOrShipped<plan::MasterCatalogue>(
        [](const plan::CatalogueSources &from) { return plan::loadMasterCatalogue(from); }, sources,
        loaded.problem);
    return loaded;
}

plan::MasterCatalogue shippedMasters()
{
    // The user's source is left empty, so only the shipped file is read.
    return loadMastersInForce({plan::masterCatalogueSources().shipped, {}}).catalogue;
}

std::string masterLine(const plan::MasterEntry &entry, char separator)
{
    const auto text = [&](std::string_view column) {
        return plan::inSeparator(entry.figureTexts[figure(column)], separator);
    };
    std::string line;
    if (!entry.figureTexts[figure("unit_loads")].empty())
        line += text("unit_loads") + " Lasteinheiten, ";
    line += "Ruhepegel " + text("space_v") + " V";
    // Ri is chosen by the parsed figure, not its text: a resistance of 0 reads ", ohne Ri".
    line += entry.figures.riOhm != 0 ? ", Ri " + text("ri_ohm") + " Ohm" : ", ohne Ri";
    if (!entry.figureTexts[figure("rated_ma")].empty())
        line += ", Nennstrom " + text("rated_ma") + " mA";
    if (!entry.figureTexts[figure("cutoff_ma")].empty())
        line += ", Abschaltung " + text("cutoff_ma") + " mA";
    return line + " – " + entry.source;
}

std::string masterDetails(const plan::MasterEntry &entry, char separator)
{
    return entryTip(entry, masterLine(entry, separator));
}

} // namespace planner
