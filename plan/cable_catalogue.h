#pragma once
// The cable catalogue: cables by designation, with the figures the two rules take from a cable
// (its loop resistance in Ohm/km for the supply, its capacitance in nF/km) and the source of
// each entry's figures.
//
// A catalogue is CSV in one dialect, whatever the locale: ';' between cells, ',' as the decimal
// mark (files/csv_reader.h), a header naming the columns in any order:
//   designation;resistance_ohm_per_km;basis;loop_ohm_per_km;capacitance_nf_per_km;source;note
//   J-Y(St)Y 2x0,8;37;conductor;74;100;Kamstrup, Anleitung M-Bus Master MultiPort 250L, S. 16;
// resistance_ohm_per_km is the figure as published, per conductor or for the loop as basis
// says; loop_ohm_per_km is what the supply rule takes as R, its drop running out and back over
// both conductors: the published figure where it is the loop's, twice it where it is a
// conductor's. note (optional) says, where sources disagree, which figure is shipped and why.
//
// The shipped catalogue (plan/cables.csv) is installed under the data folder and compiled in:
// the installed file is read where it is there, the compiled-in copy otherwise (a program run
// from the build tree). The user's own file in the XDG config folder adds entries, and an
// entry of the same designation there replaces the shipped one.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plan/catalogue_file.h"

namespace plan {

enum class ResistanceBasis { Conductor, Loop };

struct CableEntry {
    std::string designation; // as the file writes it: "J-Y(St)Y 2x0,8"
    std::string resistance;  // as published: "37" (in the catalogue's dialect)
    ResistanceBasis basis = ResistanceBasis::Loop;
    std::string loopOhmPerKm;       // "74": R for the supply rule
    std::string capacitanceNfPerKm; // "100"
    std::string source;
    std::string note;
    std::string origin; // the file it was read from, or kCompiledIn
};

// "conductor" or "loop", as the catalogue names a basis.
std::string_view basisKey(ResistanceBasis basis);

// One catalogue file's entries, or why the file cannot be used, with the line: "line 3: the
// basis 'both' is neither conductor nor loop", "line 1: no column 'source'". Each entry needs a
// designation, its three figures as numbers above zero in the catalogue's dialect, a basis
// whose loop figure agrees with the published one (equal, or twice a conductor's), and a
// source; a designation may stand once.
std::variant<std::vector<CableEntry>, std::string> readCatalogue(std::string_view text,
                                                                 std::string_view origin);

// Cables by designation (plan/catalogue_file.h): the shipped ones in their file's order, then
// the user's new ones.
class CableCatalogue : public CatalogueOf<CableEntry> {};

// The user's file: $XDG_CONFIG_HOME/mbusplan/cables.csv, or $HOME/.config/mbusplan/cables.csv
// where XDG_CONFIG_HOME is unset, empty or not an absolute path; empty where neither is set.
//   userCataloguePath("/x", "/home/u") -> "/x/mbusplan/cables.csv"
//   userCataloguePath(nullptr, "/home/u") -> "/home/u/.config/mbusplan/cables.csv"
std::string userCataloguePath(const char *xdgConfigHome, const char *home);

// The installed shipped file where it is there (else the compiled-in copy), and the user's file.
CatalogueSources catalogueSources(const char *xdgConfigHome, const char *home);
// The same for the environment's $XDG_CONFIG_HOME and $HOME: where the command line and the
// plant window read the catalogue.
CatalogueSources catalogueSources();

// The shipped catalogue, then the user's file over it; or why one cannot be used: "<path> line
// 3: ...", "cannot read <path>: Permission denied".
std::variant<CableCatalogue, std::string> loadCatalogue(const CatalogueSources &sources);

} // namespace plan
