/*
 * Loads the cable catalogue in force, falling back to the shipped one. It also writes a cable
 * entry's figures as the Kabel list's second line and tool tip.
 */
#include "planner/catalogue.h"

#include "plan/catalogue_file.h"

namespace planner {

CatalogueInForce loadCatalogueInForce(const plan::CatalogueSources &sources)
{
    CatalogueInForce loaded;
    // catalogueOrShipped runs the loader on the sources and writes why into loaded.problem where
    // it falls back. The masters keep their default, the shipped ones.
    loaded.catalogue = plan::catalogueOrShipped<plan::CableCatalogue>(
        [](const plan::CatalogueSources &from) { return plan::loadCatalogue(from); }, sources,
        loaded.problem);
    return loaded;
}

plan::CableCatalogue shippedCatalogue()
{
    // The shipped source with the second one left empty, so only the shipped entries are read.
    return loadCatalogueInForce({plan::catalogueSources().shipped, {}}).catalogue;
}

std::string entryLine(const plan::CableEntry &entry, char separator)
{
    std::string line = plan::inSeparator(entry.loopOhmPerKm, separator) + " Ohm/km Schleife";
    // Only an entry given per conductor adds its per-conductor figure after the loop figure.
    if (entry.basis == plan::ResistanceBasis::Conductor)
        line += " (" + plan::inSeparator(entry.resistance, separator) + " je Leiter)";
    line +=
        ", " + plan::inSeparator(entry.capacitanceNfPerKm, separator) + " nF/km – " + entry.source;
    return line;
}

std::string entryDetails(const plan::CableEntry &entry, char separator)
{
    return entryTip(entry, entryLine(entry, separator));
}

} // namespace planner
