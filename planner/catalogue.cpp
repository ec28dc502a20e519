#include "planner/catalogue.h"

#include <variant>

namespace planner {

CatalogueInForce loadCatalogueInForce(const plan::CatalogueSources &sources)
{
    CatalogueInForce loaded;
    auto all = plan::loadCatalogue(sources);
    if (auto *catalogue = std::get_if<plan::CableCatalogue>(&all)) {
        loaded.catalogue = std::move(*catalogue);
        return loaded;
    }
    loaded.problem = std::get<std::string>(all);
    // The shipped entries still stand where only the user's file is wrong.
    if (auto shipped = plan::loadCatalogue({sources.shipped, {}});
        auto *catalogue = std::get_if<plan::CableCatalogue>(&shipped))
        loaded.catalogue = std::move(*catalogue);
    return loaded;
}

plan::CableCatalogue shippedCatalogue()
{
    return loadCatalogueInForce({plan::catalogueSources().shipped, {}}).catalogue;
}

std::string entryLine(const plan::CableEntry &entry, char separator)
{
    std::string line = plan::inSeparator(entry.loopOhmPerKm, separator) + " Ohm/km Schleife";
    if (entry.basis == plan::ResistanceBasis::Conductor)
        line += " (" + plan::inSeparator(entry.resistance, separator) + " je Leiter)";
    line +=
        ", " + plan::inSeparator(entry.capacitanceNfPerKm, separator) + " nF/km – " + entry.source;
    return line;
}

std::string entryDetails(const plan::CableEntry &entry, char separator)
{
    std::string details = entry.designation + ": " + entryLine(entry, separator);
    if (!entry.note.empty())
        details += "\nHinweis: " + entry.note;
    if (entry.origin != plan::kCompiledIn)
        details += "\nAus " + entry.origin;
    return details;
}

} // namespace planner
