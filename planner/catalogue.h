#pragma once
// The cable catalogue the plant window judges by: the one `mbuscalc plan` reads (the shipped
// catalogue, then the user's own file in the XDG config folder over it), loaded by whoever starts
// the window and handed to it, and how its entries read in the Kabel column's list.

#include <string>

#include "plan/cable_catalogue.h"
#include "planner/masters.h"

namespace planner {

struct CatalogueInForce {
    // The catalogue; where the user's file cannot be read, the shipped one alone.
    plan::CableCatalogue catalogue;
    // Why the user's file was left out, e.g. "/home/u/.config/mbusplan/cables.csv line 3: ...";
    // empty where it was read or there is none.
    std::string problem;
    // The master catalogue beside it, loaded by whoever starts the window as the cables are
    // (loadMastersInForce); the shipped masters alone where nobody loads the user's.
    MastersInForce masters = {shippedMasters(), {}};
};

// Loads the catalogue from the sources, as the command line does (plan::loadCatalogue); where
// the user's file cannot be used, the shipped entries alone, and why.
//   loadCatalogueInForce(plan::catalogueSources()): the environment's, for the program
CatalogueInForce loadCatalogueInForce(const plan::CatalogueSources &sources);

// The shipped catalogue alone (the installed file, else the compiled-in copy).
plan::CableCatalogue shippedCatalogue();

// The second line of an entry, its figures with the separator in force:
//   "74 Ohm/km Schleife (37 je Leiter), 100 nF/km – Kamstrup, Anleitung M-Bus Master
//   MultiPort 250L, S. 16"
std::string entryLine(const plan::CableEntry &entry, char separator);

// The entry's tool tip: its designation, the line, and the note where sources disagree.
std::string entryDetails(const plan::CableEntry &entry, char separator);

} // namespace planner
