#include "plan/master_catalogue.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "bus/conversions.h"
#include "files/csv_reader.h"
#include "files/csv_writer.h"

namespace plan {

namespace detail {
// Written by cmake/embed_catalogue.cmake from plan/masters.csv.
extern const std::string_view kMasterCatalogue;
extern const std::string_view kInstalledMasterCataloguePath;
} // namespace detail

namespace {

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
static_assert(kColumns == kMasterColumns.size());

using Header = std::array<std::optional<std::size_t>, kColumns>;

std::string atLine(std::size_t line, std::string_view what)
{
    return "line " + std::to_string(line) + ": " + std::string(what);
}

std::variant<Header, std::string> readHeader(const std::vector<std::string> &cells)
{
    Header at;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string_view name = cells[i];
        if (i == 0 && name.starts_with("\xEF\xBB\xBF"))
            name.remove_prefix(3);
        std::size_t column = 0;
        while (column < kColumns && kMasterColumns[column] != name)
            ++column;
        if (column == kColumns)
            return "unknown column '" + std::string(name) + "'";
        if (at[column])
            return "the column '" + std::string(name) + "' stands twice";
        at[column] = i;
    }
    for (std::size_t column = 0; column < Note; ++column)
        if (!at[column])
            return "no column '" + std::string(kMasterColumns[column]) + "'";
    return at;
}

// A figure's range, as the check's message words it.
struct Range {
    bus::Extended low;
    bool lowIncluded;
    bus::Extended high;
    std::string_view words; // "a number above 0 and at most 10000"
};
constexpr Range kCurrentRange{0, false, 10000, "a number above 0 and at most 10000"};
constexpr Range kBudgetRange{0, false, 1e9L, "a number above 0 and at most 1E9"};
constexpr Range kShareRange{0, true, 1e9L, "a number of 0 to 1E9"};

class EntryReader {
public:
    EntryReader(const Header &at, std::vector<std::string> &cells, std::string_view origin)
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

    std::variant<MasterEntry, std::string> read()
    {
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
        if ((f.ratedMa || f.cutoffMa) && !*reply)
            return fault(ReplyMa, "is needed where a rated or cut-off current is given");
        f.replyMa = reply->value_or(0);
        if (f.cutoffMa && f.ratedMa && *f.cutoffMa < *f.ratedMa)
            return fault(CutoffMa, "is below rated_ma " + m_cells[RatedMa]);
        if (f.cutoffMa && f.warningMa && *f.cutoffMa < *f.warningMa)
            return fault(CutoffMa, "is below warning_ma " + m_cells[WarningMa]);

        // All five of the capacitance rule, or none.
        bool any = false;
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
                const auto budget = number(Budget300 + rate, kBudgetRange, true);
                if (!budget)
                    return m_problem;
                rule.budgetNf[rate] = **budget;
            }
            f.capacitance = rule;
        }
        if (m_entry.source.empty())
            return "no source of " + m_entry.designation;
        return std::move(m_entry);
    }

private:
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

    std::array<std::string, kColumns> m_cells;
    MasterEntry m_entry;
    std::string m_problem;
};

struct FileText {
    int error = 0; // errno; ENOENT where the file is not there
    std::string text;
};

FileText readWhole(const std::string &path)
{
    FileText file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    char block[1 << 14];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            file.error = errno;
        if (got <= 0)
            break;
        file.text.append(block, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return file;
}

} // namespace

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
    files::CsvReader reader(text, files::csvDelimiter(kCatalogueSeparator));
    std::vector<std::string> cells;
    std::optional<Header> header;
    std::size_t headerCells = 0;
    std::vector<MasterEntry> entries;
    std::unordered_map<std::string, std::size_t> lines; // folded designation -> its line
    while (reader.next(cells)) {
        if (reader.blank())
            continue;
        const std::size_t line = reader.line();
        if (!header) {
            auto read = readHeader(cells);
            if (const auto *reason = std::get_if<std::string>(&read))
                return atLine(line, *reason);
            header = std::get<0>(read);
            headerCells = cells.size();
            continue;
        }
        if (reader.unterminated())
            return atLine(reader.quoteLine(), "a quote opens that is never closed");
        if (cells.size() != headerCells) {
            return atLine(line, "the row has " + std::to_string(cells.size()) +
                                    " cells where the header has " + std::to_string(headerCells));
        }
        auto entry = EntryReader(*header, cells, origin).read();
        if (const auto *reason = std::get_if<std::string>(&entry))
            return atLine(line, *reason);
        MasterEntry &read = std::get<MasterEntry>(entry);
        const auto [before, fresh] = lines.emplace(foldDesignation(read.designation), line);
        if (!fresh) {
            return atLine(line, "'" + read.designation + "' stands on line " +
                                    std::to_string(before->second) + " already");
        }
        entries.push_back(std::move(read));
    }
    if (!header)
        return atLine(std::max<std::size_t>(reader.line(), 1), "no header");
    return entries;
}

void MasterCatalogue::add(std::vector<MasterEntry> entries, std::string origin)
{
    m_files.push_back({std::move(origin), entries.size()});
    for (MasterEntry &entry : entries) {
        const auto [at, fresh] = m_index.emplace(foldDesignation(entry.designation), 0);
        if (fresh) {
            at->second = m_entries.size();
            m_entries.push_back(std::move(entry));
        } else {
            m_entries[at->second] = std::move(entry);
        }
    }
}

const MasterEntry *MasterCatalogue::find(std::string_view designation) const
{
    const auto at = m_index.find(foldDesignation(designation));
    return at != m_index.end() ? &m_entries[at->second] : nullptr;
}

std::string userMasterCataloguePath(const char *xdgConfigHome, const char *home)
{
    const std::string cables = userCataloguePath(xdgConfigHome, home);
    if (cables.empty())
        return {};
    return std::filesystem::path(cables).replace_filename("masters.csv").string();
}

CatalogueSources masterCatalogueSources(const char *xdgConfigHome, const char *home)
{
    CatalogueSources sources;
    const std::string installed(detail::kInstalledMasterCataloguePath);
    if (::access(installed.c_str(), F_OK) == 0)
        sources.shipped = installed;
    sources.user = userMasterCataloguePath(xdgConfigHome, home);
    return sources;
}

CatalogueSources masterCatalogueSources()
{
    return masterCatalogueSources(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::variant<MasterCatalogue, std::string> loadMasterCatalogue(const CatalogueSources &sources)
{
    MasterCatalogue catalogue;
    const auto addFile = [&](std::string_view text, const std::string &origin) -> std::string {
        auto read = readMasterCatalogue(text, origin);
        if (auto *reason = std::get_if<std::string>(&read))
            return origin + " " + *reason;
        catalogue.add(std::get<std::vector<MasterEntry>>(std::move(read)), origin);
        return {};
    };
    std::string problem;
    if (sources.shipped.empty()) {
        problem = addFile(detail::kMasterCatalogue, std::string(kCompiledIn));
    } else {
        const FileText shipped = readWhole(sources.shipped);
        if (shipped.error != 0)
            return "cannot read " + sources.shipped + ": " + std::strerror(shipped.error);
        problem = addFile(shipped.text, sources.shipped);
    }
    if (!problem.empty())
        return problem;
    if (sources.user.empty())
        return catalogue;
    const FileText user = readWhole(sources.user);
    if (user.error == ENOENT)
        return catalogue;
    if (user.error != 0)
        return "cannot read " + sources.user + ": " + std::strerror(user.error);
    problem = addFile(user.text, sources.user);
    if (!problem.empty())
        return problem;
    return catalogue;
}

} // namespace plan
