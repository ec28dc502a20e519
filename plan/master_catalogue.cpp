/*
 * Reads and checks the masters catalogue, one row at a time. readMasterCatalogue passes
 * readCatalogueFile a callback that gets the header's column map and a row's cells. For each call
 * it builds an EntryReader, which moves the row's cells into column order. read() then checks each
 * figure in a fixed order and returns either a finished MasterEntry or one message naming the
 * column, its text and the designation. loadMasterCatalogue hands the compiled-in text and the
 * file sources to loadCatalogueOf with this reader. isWindowRules recognises figures equal to the
 * window's own rules.
 */
#include "plan/master_catalogue.h"

#include <cstdlib>

#include "bus/conversions.h"

namespace plan {

namespace detail {
// Written by cmake/embed_catalogue.cmake from plan/masters.csv.
extern const std::string_view kMasterCatalogue;
extern const std::string_view kInstalledMasterCataloguePath;
} // namespace detail

namespace {

// Indexes both kMasterColumns and m_cells, so its order must match kMasterColumns. figureTexts and
// the capacitance loops rely on UnitLoads to Budget9600 being contiguous: twelve columns, of which
// the last five are MasterNf to Budget9600.
enum Column : std::size_t {
    Designation,
    UnitLoads,
    SpaceV,
    RiOhm,
    RatedMa,
    CutoffMa,
    WarningMa,
    ReplyMa,
    MasterNf,
    SlaveNf,
    Budget300,
    Budget2400,
    Budget9600,
    Source,
    Note,
    kColumns,
};
// Adding a column to kMasterColumns without adding it here stops the build.
static_assert(kColumns == kMasterColumns.size());

// A figure's range, as the check's message words it.
struct Range {
    bus::Extended low;
    bool lowIncluded;
    bus::Extended high;
    std::string_view words; // "a number above 0 and at most 10000"
};
// The current range excludes 0 and the share range includes it: a cell "0" fails as rated_ma but
// passes as master_nf; "10000,5" fails both current checks by exceeding the high end.
constexpr Range kCurrentRange{0, false, 10000, "a number above 0 and at most 10000"};
constexpr Range kBudgetRange{0, false, 1e9L, "a number above 0 and at most 1E9"};
constexpr Range kShareRange{0, true, 1e9L, "a number of 0 to 1E9"};

class EntryReader {
public:
    // at[column] is an optional position in the row; a column missing from the header reads as an
    // empty cell. The row's strings are moved out, leaving cells holding moved-from strings.
    // figureTexts keeps the raw texts at column − UnitLoads, so unit_loads is at 0 and
    // budget_9600_nf at 11.
    EntryReader(const CatalogueHeader &at, std::vector<std::string> &cells, std::string_view origin)
    {
        for (std::size_t column = 0; column < kColumns; ++column)
            m_cells[column] = at[column] ? std::move(cells[*at[column]]) : std::string();
        m_entry.designation = m_cells[Designation];
        m_entry.source = m_cells[Source];
        m_entry.note = m_cells[Note];
        m_entry.origin = origin;
        for (std::size_t column = UnitLoads; column <= Budget9600; ++column)
            m_entry.figureTexts[column - UnitLoads] = m_cells[column];
    }

    // The checks run in a fixed order and stop at the first fault: designation, space_v, ri_ohm,
    // unit_loads, the currents, the capacitance rule, then source. A row with a bad figure and no
    // source therefore reports the figure.
    std::variant<MasterEntry, std::string> read()
    {
        // The designation is checked after folding, so one that folds to nothing counts as
        // missing.
        if (foldDesignation(m_entry.designation).empty())
            return std::string("no designation");
        MasterFigures &f = m_entry.figures;
        const std::string &space = m_cells[SpaceV];
        const auto spaceV = bus::tryStrToFloat(space, kCatalogueSeparator);
        if (!spaceV)
            return fault(SpaceV, "is no number with the decimal mark ','");
        // The farthest slave needs 12 V in the space state: the budget is what is above.
        if (!(*spaceV > 12))
            return fault(SpaceV, "is not above 12 V");
        if (*spaceV > 42)
            return fault(SpaceV, "is above 42 V");
        f.spaceV = *spaceV;
        // ri_ohm is needed, so an empty cell is a fault, while 0 is allowed. A set outer optional
        // always holds a value here.
        const auto ri = number(RiOhm, {0, true, 1000, "a number of 0 to 1000"}, true);
        if (!ri)
            return m_problem;
        f.riOhm = **ri;

        if (!m_cells[UnitLoads].empty()) {
            const auto loads = bus::tryStrToInt(m_cells[UnitLoads]);
            if (!loads || *loads < 1 || *loads > 10000)
                return fault(UnitLoads, "is no whole number of 1 to 10000");
            f.unitLoads = *loads;
        }
        // Each figure is read only if the one before it passed, so m_problem keeps the first
        // fault. Because reply is set only when all four passed, testing reply alone covers all
        // four. An empty inner optional means an empty cell.
        const auto rated = number(RatedMa, kCurrentRange, false);
        const auto cutoff = rated ? number(CutoffMa, kCurrentRange, false) : std::nullopt;
        const auto warning = cutoff ? number(WarningMa, kCurrentRange, false) : std::nullopt;
        const auto reply = warning
                               ? number(ReplyMa, {0, true, 1000, "a number of 0 to 1000"}, false)
                               : std::nullopt;
        if (!reply)
            return m_problem;
        f.ratedMa = *rated;
        f.cutoffMa = *cutoff;
        f.warningMa = *warning;
        // Example: rated_ma 90 with reply_ma empty gives "reply_ma '' of X is needed where a rated
        // or cut-off current is given".
        if ((f.ratedMa || f.cutoffMa) && !*reply)
            return fault(ReplyMa, "is needed where a rated or cut-off current is given");
        // With neither a rated nor a cut-off current given, an empty reply_ma becomes 0.
        f.replyMa = reply->value_or(0);
        // Both figures are compared only where both are published. Example: cutoff 80 and rated 90
        // gives "cutoff_ma '80' of X is below rated_ma 90".
        if (f.cutoffMa && f.ratedMa && *f.cutoffMa < *f.ratedMa)
            return fault(CutoffMa, "is below rated_ma " + m_cells[RatedMa]);
        if (f.cutoffMa && f.warningMa && *f.cutoffMa < *f.warningMa)
            return fault(CutoffMa, "is below warning_ma " + m_cells[WarningMa]);

        // All five of the capacitance rule, or none.
        bool any = false;
        // Any filled cell among these five makes all five needed, so one filled cell and four
        // empty ones report the first empty column.
        for (std::size_t column = MasterNf; column <= Budget9600; ++column)
            any = any || !m_cells[column].empty();
        if (any) {
            MasterCapacitance rule;
            const auto master = number(MasterNf, kShareRange, true);
            const auto slave = master ? number(SlaveNf, kShareRange, true) : std::nullopt;
            if (!slave)
                return m_problem;
            rule.masterNf = **master;
            rule.slaveNf = **slave;
            for (std::size_t rate = 0; rate < 3; ++rate) {
                // Budget300 + rate walks the budget columns in the order 300, 2400, 9600.
                // kBudgetRange rejects a zero budget.
                const auto budget = number(Budget300 + rate, kBudgetRange, true);
                if (!budget)
                    return m_problem;
                rule.budgetNf[rate] = **budget;
            }
            f.capacitance = rule;
        }
        // This message has no column prefix, unlike those that fault builds.
        if (m_entry.source.empty())
            return "no source of " + m_entry.designation;
        return std::move(m_entry);
    }

private:
    // Builds "<column> '<text>' of <designation> <what>", for example "space_v '12' of Own is not
    // above 12 V". It stores the result so callers of number can return m_problem after a nullopt.
    std::string fault(std::size_t column, std::string_view what)
    {
        m_problem = std::string(kMasterColumns[column]) + " '" + m_cells[column] + "' of " +
                    m_entry.designation + " " + std::string(what);
        return m_problem;
    }

    // The figure of a column: nullopt after a fault; an empty optional inside where the cell is
    // empty and may be.
    std::optional<std::optional<bus::Extended>> number(std::size_t column, const Range &range,
                                                       bool needed)
    {
        const std::string &text = m_cells[column];
        // An empty cell that is needed falls through to tryStrToFloat, fails there and is reported
        // with the range's words.
        if (text.empty() && !needed)
            return std::optional<bus::Extended>();
        const auto value = bus::tryStrToFloat(text, kCatalogueSeparator);
        const bool above = value && (range.lowIncluded ? *value >= range.low : *value > range.low);
        if (!above || *value > range.high) {
            fault(column, "is not " + std::string(range.words) + " with the decimal mark ','");
            return std::nullopt;
        }
        return std::optional<bus::Extended>(*value);
    }

    // m_cells holds all fifteen cells by Column; m_problem holds the last fault's message.
    std::array<std::string, kColumns> m_cells;
    MasterEntry m_entry;
    std::string m_problem;
};

} // namespace

// Compares by exact equality: any unit loads, any current figure, a missing capacitance rule or a
// different figure gives false. replyMa is not compared.
bool isWindowRules(const MasterFigures &figures)
{
    if (figures.spaceV != 28 || figures.riOhm != 0 || figures.unitLoads || figures.ratedMa ||
        figures.cutoffMa || figures.warningMa || !figures.capacitance)
        return false;
    const MasterCapacitance &c = *figures.capacitance;
    return c.masterNf == 0 && c.slaveNf == 1 && c.budgetNf[0] == 1000 && c.budgetNf[1] == 300 &&
           c.budgetNf[2] == 100;
}

std::variant<std::vector<MasterEntry>, std::string> readMasterCatalogue(std::string_view text,
                                                                        std::string_view origin)
{
    return readCatalogueFile<MasterEntry>(
        text, kMasterColumns, Note,
        [&](const CatalogueHeader &at, std::vector<std::string> &cells) {
            // origin is captured by reference and copied into every entry read.
            return EntryReader(at, cells, origin).read();
        });
}

std::string userMasterCataloguePath(const char *xdgConfigHome, const char *home)
{
    return userCatalogueFile(xdgConfigHome, home, "masters.csv");
}

CatalogueSources masterCatalogueSources(const char *xdgConfigHome, const char *home)
{
    return catalogueSourcesAt(detail::kInstalledMasterCataloguePath, xdgConfigHome, home,
                              "masters.csv");
}

CatalogueSources masterCatalogueSources()
{
    // Either variable may be unset; std::getenv then returns null, and that is passed on as it is.
    return masterCatalogueSources(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::variant<MasterCatalogue, std::string> loadMasterCatalogue(const CatalogueSources &sources)
{
    return loadCatalogueOf<MasterCatalogue>(sources, detail::kMasterCatalogue, readMasterCatalogue);
}

} // namespace plan
