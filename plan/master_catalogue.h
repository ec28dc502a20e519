#pragma once
// The master catalogue: masters by designation, with the figures their rules take from them
// (plan/master_rules.h) and the source of each entry's figures, beside the cable catalogue and
// in its dialect: ';' between cells, ',' as the decimal mark, a header naming the columns in
// any order:
//   designation;unit_loads;space_v;ri_ohm;rated_ma;cutoff_ma;warning_ma;reply_ma;master_nf;
//   slave_nf;budget_300_nf;budget_2400_nf;budget_9600_nf;source;note
//   Relay W60;60;25,5;15;90;130;90;20;;;;;;Relay, Handbuch MR004, S. 6;Space-Pegel: ...
// Each entry is checked when it is read:
//   designation, source  not empty
//   space_v              the lowest space voltage at no load, above 12 V (the slave's) and at
//                        most 42 V
//   ri_ohm               the internal resistance, 0 to 1000 Ohm (0 where none is published)
//   unit_loads           empty (no limit) or a whole number of 1 to 10000
//   rated_ma             empty (no current rule) or above 0 and at most 10000 mA: the current
//                        the master delivers for its unit loads
//   cutoff_ma            empty (none published) or above 0 and at most 10000 mA, not below the
//                        rated and the warning current: where the master cuts off or limits
//   warning_ma           empty or above 0 and at most 10000 mA: where it warns
//   reply_ma             what a replying slave draws more, 0 to 1000 mA; needed where a rated
//                        or cut-off current is given
//   master_nf ...        the master's own capacitance rule: its own nF, nF a slave and the
//   budget_9600_nf       budget at each rate; all five empty (the window's rule) or all five
//                        numbers, the budgets above 0, the others not below 0
//   note                 (optional) how the figures were read from the source
// The shipped catalogue (plan/masters.csv) is installed beside cables.csv and compiled in; the
// user's own masters.csv beside the user's cables.csv adds entries, and one of the same
// designation (folded as plan::foldDesignation folds) replaces the shipped entry.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bus/arithmetic.h"
#include "plan/catalogue_file.h"

namespace plan {

// The master's own capacitance rule: its own nF and nF a slave count against the budget at
// each rate, in the order of bus::kRates.
struct MasterCapacitance {
    bus::Extended masterNf = 0;
    bus::Extended slaveNf = 0;
    std::array<bus::Extended, 3> budgetNf{};
};

// An entry's figures as numbers, read with StrToFloat in the catalogue's dialect.
struct MasterFigures {
    std::optional<std::int32_t> unitLoads;
    bus::Extended spaceV = 0;
    bus::Extended riOhm = 0;
    std::optional<bus::Extended> ratedMa, cutoffMa, warningMa;
    bus::Extended replyMa = 0;
    std::optional<MasterCapacitance> capacitance; // none: the window's rule
};

struct MasterEntry {
    std::string designation;
    // The texts as the file writes them, in the order of kMasterColumns after the designation
    // (unit_loads ... budget_9600_nf).
    std::array<std::string, 12> figureTexts;
    MasterFigures figures;
    std::string source;
    std::string note;
    std::string origin; // the file it was read from, or kCompiledIn
};

// The catalogue's columns, in the shipped file's order.
inline constexpr std::array<std::string_view, 15> kMasterColumns{
    "designation",   "unit_loads",     "space_v",        "ri_ohm",    "rated_ma",
    "cutoff_ma",     "warning_ma",     "reply_ma",       "master_nf", "slave_nf",
    "budget_300_nf", "budget_2400_nf", "budget_9600_nf", "source",    "note"};

// The designation of the window's rules, the default master.
inline constexpr std::string_view kDefaultMaster = "Standard";

// Whether the figures are exactly the window's rules: 28 V, no Ri, no unit loads, no current
// rule, 0 nF for the master and 1 nF a meter against 1000/300/100 nF. Such a master is judged by
// the window's pages themselves (plan/master_rules.h).
bool isWindowRules(const MasterFigures &figures);

// One catalogue file's entries, or why the file cannot be used, with the line: "line 4:
// space_v '12' of Own is not above 12 V", "line 1: no column 'ri_ohm'". A designation may stand
// once.
std::variant<std::vector<MasterEntry>, std::string> readMasterCatalogue(std::string_view text,
                                                                        std::string_view origin);

// Masters by designation (plan/catalogue_file.h).
class MasterCatalogue : public CatalogueOf<MasterEntry> {
public:
    // The window's rules, the master of a bus that names none: kDefaultMaster's entry.
    const MasterEntry *defaultMaster() const { return find(kDefaultMaster); }
};

// The user's file: masters.csv beside the user's cables.csv (plan::userCataloguePath); empty
// where that is.
//   userMasterCataloguePath("/x", "/home/u") -> "/x/mbusplan/masters.csv"
std::string userMasterCataloguePath(const char *xdgConfigHome, const char *home);

// The installed shipped file where it is there (else the compiled-in copy), and the user's
// file; the second for the environment's $XDG_CONFIG_HOME and $HOME.
CatalogueSources masterCatalogueSources(const char *xdgConfigHome, const char *home);
CatalogueSources masterCatalogueSources();

// The shipped catalogue, then the user's file over it; or why one cannot be used: "<path> line
// 3: ...", "cannot read <path>: Permission denied". A user's file that is not there is none.
std::variant<MasterCatalogue, std::string> loadMasterCatalogue(const CatalogueSources &sources);

} // namespace plan
