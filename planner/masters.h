#pragma once
// The master catalogue the plant window judges by: the one `mbuscalc plan` reads (the shipped
// masters, then the user's masters.csv in the XDG config folder over them), loaded by whoever
// starts the window and handed to it beside the cable catalogue, and how its entries read in the
// Mastertyp column's list.

#include <string>

#include "plan/catalogue_file.h"
#include "plan/master_catalogue.h"

namespace planner {

struct MastersInForce {
    // The catalogue; where the user's file cannot be read, the shipped one alone.
    plan::MasterCatalogue catalogue;
    // Why the user's file was left out, e.g. "/home/u/.config/mbusplan/masters.csv line 3: ...";
    // empty where it was read or there is none.
    std::string problem;
};

// Loads the masters from the sources, as the command line does (plan::loadMasterCatalogue);
// where the user's file cannot be used, the shipped entries alone, and why.
//   loadMastersInForce(plan::masterCatalogueSources()): the environment's, for the program
MastersInForce loadMastersInForce(const plan::CatalogueSources &sources);

// The shipped masters alone (the installed file, else the compiled-in copy).
plan::MasterCatalogue shippedMasters();

// The second line of an entry, its figures as the catalogue writes them, with the separator in
// force:
//   "60 Lasteinheiten, Ruhepegel 25,5 V, Ri 15 Ohm, Nennstrom 90 mA – Relay, Handbuch MR004, S. 6"
//   "Ruhepegel 28 V, ohne Ri – ..." for the window's rules
std::string masterLine(const plan::MasterEntry &entry, char separator);

// The entry's tool tip: its designation, the line, its note, and the file it came from where
// that is the user's.
std::string masterDetails(const plan::MasterEntry &entry, char separator);

// A catalogue entry's tool tip, a cable's or a master's: "designation: line", then its note
// and the user's file it came from.
template <class Entry> std::string entryTip(const Entry &entry, const std::string &line)
{
    std::string tip = entry.designation + ": " + line;
    if (!entry.note.empty())
        tip += "\nHinweis: " + entry.note;
    if (entry.origin != plan::kCompiledIn)
        tip += "\nAus " + entry.origin;
    return tip;
}

} // namespace planner
