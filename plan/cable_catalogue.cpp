#include "plan/cable_catalogue.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "bus/arithmetic.h"
#include "bus/conversions.h"
#include "files/csv_reader.h"
#include "files/csv_writer.h"
#include "files/input.h"
#include "files/temporary_copy.h"

namespace plan {

namespace detail {
// Written by cmake/embed_catalogue.cmake from plan/cables.csv.
extern const std::string_view kShippedCatalogue;
extern const std::string_view kInstalledCataloguePath;
} // namespace detail

namespace {

enum Column : std::size_t {
    Designation,
    Resistance,
    Basis,
    Loop,
    Capacitance,
    Source,
    Note,
    kColumns,
};
constexpr std::array<std::string_view, kColumns> kColumnNames{"designation",
                                                              "resistance_ohm_per_km",
                                                              "basis",
                                                              "loop_ohm_per_km",
                                                              "capacitance_nf_per_km",
                                                              "source",
                                                              "note"};

std::string atLine(std::size_t line, std::string_view what)
{
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// Where each column stands, or why the header cannot be used.
std::variant<std::array<std::optional<std::size_t>, kColumns>, std::string>
readHeader(const std::vector<std::string> &cells)
{
    std::array<std::optional<std::size_t>, kColumns> at;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string_view name = cells[i];
        if (i == 0 && name.starts_with("\xEF\xBB\xBF"))
            name.remove_prefix(3);
        std::size_t column = 0;
        while (column < kColumns && kColumnNames[column] != name)
            ++column;
        if (column == kColumns)
            return "unknown column '" + std::string(name) + "'";
        if (at[column])
            return "the column '" + std::string(name) + "' stands twice";
        at[column] = i;
    }
    for (std::size_t column = 0; column < Note; ++column)
        if (!at[column])
            return "no column '" + std::string(kColumnNames[column]) + "'";
    return at;
}

// A figure of the catalogue: a number above zero in its dialect.
std::optional<bus::Extended> figure(std::string_view text)
{
    const auto value = bus::tryStrToFloat(text, kCatalogueSeparator);
    return value && *value > 0 ? value : std::nullopt;
}

// The entry of a row, or why it cannot be one.
std::variant<CableEntry, std::string>
readEntry(const std::array<std::optional<std::size_t>, kColumns> &at,
          std::vector<std::string> &cells, std::string_view origin)
{
    const auto cell = [&](Column column) {
        return at[column] ? std::move(cells[*at[column]]) : std::string();
    };
    CableEntry entry;
    entry.designation = cell(Designation);
    entry.resistance = cell(Resistance);
    const std::string basis = cell(Basis);
    entry.loopOhmPerKm = cell(Loop);
    entry.capacitanceNfPerKm = cell(Capacitance);
    entry.source = cell(Source);
    entry.note = cell(Note);
    entry.origin = origin;

    if (foldDesignation(entry.designation).empty())
        return std::string("no designation");
    const std::string of = " of " + entry.designation;
    const std::pair<Column, const std::string *> figures[] = {
        {Resistance, &entry.resistance},
        {Loop, &entry.loopOhmPerKm},
        {Capacitance, &entry.capacitanceNfPerKm}};
    for (const auto &[column, text] : figures) {
        if (!figure(*text))
            return std::string(kColumnNames[column]) + " '" + *text + "'" + of +
                   " is no number above 0 with the decimal mark ','";
    }
    if (basis == "conductor")
        entry.basis = ResistanceBasis::Conductor;
    else if (basis == "loop")
        entry.basis = ResistanceBasis::Loop;
    else
        return "the basis '" + basis + "'" + of + " is neither conductor nor loop";
    // The loop runs out and back: twice a conductor's figure (doubling is exact).
    const bus::Extended published = *figure(entry.resistance);
    const bus::Extended loop = *figure(entry.loopOhmPerKm);
    const bool agrees =
        entry.basis == ResistanceBasis::Loop ? loop == published : loop == 2 * published;
    if (!agrees) {
        return "loop_ohm_per_km " + entry.loopOhmPerKm + of + " is not " +
               (entry.basis == ResistanceBasis::Loop ? "the published " : "twice the published ") +
               entry.resistance;
    }
    if (entry.source.empty())
        return "no source" + of;
    return entry;
}

// A catalogue is a few kilobytes; a file far larger is no catalogue (or a device that never
// ends).
constexpr std::uint64_t kMostCatalogueBytes = 16u << 20;

struct FileText {
    int error = 0;       // errno; ENOENT where the file is not there
    std::string problem; // why it cannot be read, to follow "cannot read <path>: "
    std::string text;
};

FileText readWhole(const std::string &path)
{
    FileText file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.error = errno;
        file.problem = std::strerror(file.error);
        return file;
    }
    files::FdInput input(fd);
    const files::Copied copied =
        files::copyInput(input, kMostCatalogueBytes, [&](std::string_view bytes) {
            file.text += bytes;
            return true;
        });
    ::close(fd);
    if (copied.readError != 0) {
        file.error = copied.readError;
        file.problem = std::strerror(file.error);
    } else if (copied.tooLarge) {
        file.error = EFBIG;
        file.problem = "it is larger than " + std::to_string(kMostCatalogueBytes >> 20) +
                       " MiB, the most a catalogue may be";
    }
    return file;
}

} // namespace

std::string_view basisKey(ResistanceBasis basis)
{
    return basis == ResistanceBasis::Conductor ? "conductor" : "loop";
}

std::string foldDesignation(std::string_view designation)
{
    std::string folded;
    folded.reserve(designation.size());
    for (const char c : designation) {
        if (c == ' ' || c == '\t')
            continue;
        if (c == ',')
            folded += '.';
        else if (c >= 'A' && c <= 'Z')
            folded += static_cast<char>(c - 'A' + 'a');
        else
            folded += c;
    }
    return folded;
}

std::string inSeparator(std::string_view catalogueNumber, char separator)
{
    std::string text(catalogueNumber);
    for (char &c : text)
        if (c == kCatalogueSeparator)
            c = separator;
    return text;
}

std::variant<std::vector<CableEntry>, std::string> readCatalogue(std::string_view text,
                                                                 std::string_view origin)
{
    files::CsvReader reader(text, files::csvDelimiter(kCatalogueSeparator));
    std::vector<std::string> cells;
    std::optional<std::array<std::optional<std::size_t>, kColumns>> header;
    std::size_t headerCells = 0;
    std::vector<CableEntry> entries;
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
        auto entry = readEntry(*header, cells, origin);
        if (const auto *reason = std::get_if<std::string>(&entry))
            return atLine(line, *reason);
        CableEntry &read = std::get<CableEntry>(entry);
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

void CableCatalogue::add(std::vector<CableEntry> entries, std::string origin)
{
    m_files.push_back({std::move(origin), entries.size()});
    for (CableEntry &entry : entries) {
        const auto [at, fresh] = m_index.emplace(foldDesignation(entry.designation), 0);
        if (fresh) {
            at->second = m_entries.size();
            m_entries.push_back(std::move(entry));
        } else {
            m_entries[at->second] = std::move(entry);
        }
    }
}

const CableEntry *CableCatalogue::find(std::string_view designation) const
{
    const auto at = m_index.find(foldDesignation(designation));
    return at != m_index.end() ? &m_entries[at->second] : nullptr;
}

std::string userCataloguePath(const char *xdgConfigHome, const char *home)
{
    std::string folder;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        folder = xdgConfigHome;
    else if (home != nullptr && home[0] != '\0')
        folder = std::string(home) + "/.config";
    else
        return {};
    return folder + "/mbusplan/cables.csv";
}

CatalogueSources catalogueSources(const char *xdgConfigHome, const char *home)
{
    CatalogueSources sources;
    const std::string installed(detail::kInstalledCataloguePath);
    if (::access(installed.c_str(), F_OK) == 0)
        sources.shipped = installed;
    sources.user = userCataloguePath(xdgConfigHome, home);
    return sources;
}

CatalogueSources catalogueSources()
{
    return catalogueSources(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::variant<CableCatalogue, std::string> loadCatalogue(const CatalogueSources &sources)
{
    CableCatalogue catalogue;
    const auto addFile = [&](std::string_view text, const std::string &origin) -> std::string {
        auto read = readCatalogue(text, origin);
        if (auto *reason = std::get_if<std::string>(&read))
            return origin + " " + *reason;
        catalogue.add(std::get<std::vector<CableEntry>>(std::move(read)), origin);
        return {};
    };
    std::string problem;
    if (sources.shipped.empty()) {
        problem = addFile(detail::kShippedCatalogue, std::string(kCompiledIn));
    } else {
        const FileText shipped = readWhole(sources.shipped);
        if (shipped.error != 0)
            return "cannot read " + sources.shipped + ": " + shipped.problem;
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
        return "cannot read " + sources.user + ": " + user.problem;
    problem = addFile(user.text, sources.user);
    if (!problem.empty())
        return problem;
    return catalogue;
}

} // namespace plan
