#pragma once
// The cable catalogue the plant window judges by: the one `mbuscalc plan` reads (the shipped
// catalogue, then the user's own file in the XDG config folder over it), loaded once.

#include <optional>
#include <string>

#include "plan/cable_catalogue.h"

namespace planner {

struct CatalogueInForce {
    // The catalogue; where the user's file cannot be read, the shipped one alone.
    plan::CableCatalogue catalogue;
    // Why the user's file was left out, e.g. "/home/u/.config/mbusplan/cables.csv line 3: ...";
    // empty where it was read or there is none.
    std::string problem;
};

// Loaded on the first call, from $XDG_CONFIG_HOME (or $HOME/.config) as the command line does.
const CatalogueInForce &catalogueInForce();

} // namespace planner
