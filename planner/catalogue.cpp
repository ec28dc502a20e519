#include "planner/catalogue.h"

#include <variant>

namespace planner {

namespace {

CatalogueInForce load()
{
    CatalogueInForce loaded;
    const plan::CatalogueSources sources = plan::catalogueSources();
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

} // namespace

const CatalogueInForce &catalogueInForce()
{
    static const CatalogueInForce loaded = load();
    return loaded;
}

} // namespace planner
