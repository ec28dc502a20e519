#pragma once
// What every catalogue file shares, whatever its entries: the dialect (';' between cells, ','
// as the decimal mark, whatever the locale), the whole file read within a limit, a header
// naming the columns in any order, the rows read line by line with "line N: ..." for the first
// that cannot be used, a designation once a file, and the files added over each other, an entry
// of the same designation replacing the one before it in its place. A catalogue is read from
// its shipped file (installed under the data folder, or the compiled-in copy where it is not
// there), then from the user's file of the same name in the XDG config folder.
//
// A catalogue gives only its columns and its entry's checks:
//   auto read = readCatalogueFile<CableEntry>(text, kColumnNames, Note, readEntry);
//   auto loaded = loadCatalogueOf<CableCatalogue>(sources, compiledIn, readCatalogue);

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace plan {

// The catalogue's decimal mark; its cells are separated by ';'.
inline constexpr char kCatalogueSeparator = ',';

// The origin of the compiled-in copy of a shipped catalogue.
inline constexpr std::string_view kCompiledIn = "eingebaut";

// A designation folded for matching: ASCII letters in lower case, spaces and tabs dropped, the
// decimal mark ',' as '.'. Two designations match where their folded texts are equal.
//   foldDesignation("J-Y(St)Y 2x0,8") -> "j-y(st)y2x0.8"
//   foldDesignation("j-y(st)y 2X0.8") -> "j-y(st)y2x0.8"
std::string foldDesignation(std::string_view designation);

// A number of the catalogue written with the decimal separator in force, as a field would hold
// it.
//   inSeparator("13,3", '.') -> "13.3",  inSeparator("74", '.') -> "74"
std::string inSeparator(std::string_view catalogueNumber, char separator);

// How many entries a file gave.
struct CatalogueFile {
    std::string origin; // the path, or kCompiledIn
    std::size_t entries = 0;
};

// Where a catalogue is read from.
struct CatalogueSources {
    std::string shipped; // the installed file; empty: the compiled-in copy
    std::string user;    // the user's own file; empty: none. A file that is not there is none.
};

// A catalogue in force: the sources' entries, or where the user's file cannot be read, the
// shipped entries alone and the reason, so that a fault in the user's file costs none of ours.
// load is the catalogue's loader (loadCatalogue, loadMasterCatalogue), which returns the
// catalogue or the reason.
template <class Catalogue, class Load>
Catalogue catalogueOrShipped(Load load, const CatalogueSources &sources, std::string &problem)
{
    auto all = load(sources);
    if (auto *catalogue = std::get_if<Catalogue>(&all))
        return std::move(*catalogue);
    problem = std::get<std::string>(all);
    auto shipped = load(CatalogueSources{sources.shipped, {}});
    if (auto *catalogue = std::get_if<Catalogue>(&shipped))
        return std::move(*catalogue);
    return {};
}

// The user's file of the name: $XDG_CONFIG_HOME/mbusplan/<name>, or
// $HOME/.config/mbusplan/<name> where XDG_CONFIG_HOME is unset, empty or not an absolute path;
// empty where neither is set.
//   userCatalogueFile("/x", "/home/u", "masters.csv") -> "/x/mbusplan/masters.csv"
std::string userCatalogueFile(const char *xdgConfigHome, const char *home, std::string_view name);

// The installed file where it is there (else the compiled-in copy), and the user's file of the
// name.
CatalogueSources catalogueSourcesAt(std::string_view installed, const char *xdgConfigHome,
                                    const char *home, std::string_view name);

// Where each column stands in a file's rows, in the order of the catalogue's column names: the
// cell's index, none where the file leaves an optional column out.
using CatalogueHeader = std::vector<std::optional<std::size_t>>;

// Reads one row of a file: true where it is an entry, which is kept and whose designation goes
// to out; false where it is none, with why in out. The cells may be moved from.
using CatalogueRow = std::function<bool(const CatalogueHeader &at, std::vector<std::string> &cells,
                                        std::string &out)>;

// Reads a file's header and hands each row after it to row, in order. The first `needed` of
// the column names must stand in the header, the others may. Why the file cannot be used, with
// the line ("line 1: no column 'source'", "line 4: 'X' stands on line 2 already"), or empty.
std::string readCatalogueRows(std::string_view text, std::span<const std::string_view> columns,
                              std::size_t needed, const CatalogueRow &row);

// One file's entries, each read from its row by readEntry(at, cells) ->
// std::variant<Entry, std::string>; or why the file cannot be used, with the line.
template <class Entry, class ReadEntry>
std::variant<std::vector<Entry>, std::string>
readCatalogueFile(std::string_view text, std::span<const std::string_view> columns,
                  std::size_t needed, ReadEntry readEntry)
{
    std::vector<Entry> entries;
    std::string problem = readCatalogueRows(
        text, columns, needed,
        [&](const CatalogueHeader &at, std::vector<std::string> &cells, std::string &out) {
            auto entry = readEntry(at, cells);
            if (auto *reason = std::get_if<std::string>(&entry)) {
                out = std::move(*reason);
                return false;
            }
            entries.push_back(std::get<Entry>(std::move(entry)));
            out = entries.back().designation;
            return true;
        });
    if (!problem.empty())
        return problem;
    return entries;
}

// Entries by designation, from the files added in order.
template <class Entry> class CatalogueOf {
public:
    // Adds one file's entries: an entry whose designation matches one there already replaces
    // it in its place, the others go to the end.
    void add(std::vector<Entry> entries, std::string origin)
    {
        m_files.push_back({std::move(origin), entries.size()});
        for (Entry &entry : entries) {
            const auto [at, fresh] = m_index.emplace(foldDesignation(entry.designation), 0);
            if (fresh) {
                at->second = m_entries.size();
                m_entries.push_back(std::move(entry));
            } else {
                m_entries[at->second] = std::move(entry);
            }
        }
    }

    // The entry the designation matches, or nullptr.
    const Entry *find(std::string_view designation) const
    {
        const auto at = m_index.find(foldDesignation(designation));
        return at != m_index.end() ? &m_entries[at->second] : nullptr;
    }
    // Every entry: the shipped ones in their file's order, then the user's new ones.
    const std::vector<Entry> &entries() const { return m_entries; }
    // The files read, in order.
    const std::vector<CatalogueFile> &files() const { return m_files; }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index; // folded designation -> entry
    std::vector<CatalogueFile> m_files;
};

// Hands the shipped file's text (compiledIn where sources.shipped is empty), then the user's
// file's where it is there, to add with its origin. Why one cannot be used ("cannot read
// <path>: Permission denied", or what add returns), or empty.
std::string loadCatalogueFiles(
    const CatalogueSources &sources, std::string_view compiledIn,
    const std::function<std::string(std::string_view text, const std::string &origin)> &add);

// The shipped catalogue, then the user's file over it, each file's entries read by
// read(text, origin) -> std::variant<std::vector<Entry>, std::string>; or why one cannot be
// used: "<path> line 3: ...", "cannot read <path>: Permission denied".
template <class Catalogue, class Read>
std::variant<Catalogue, std::string> loadCatalogueOf(const CatalogueSources &sources,
                                                     std::string_view compiledIn, Read read)
{
    Catalogue catalogue;
    std::string problem = loadCatalogueFiles(
        sources, compiledIn, [&](std::string_view text, const std::string &origin) -> std::string {
            auto entries = read(text, origin);
            if (auto *reason = std::get_if<std::string>(&entries))
                return origin + " " + *reason;
            catalogue.add(std::get<0>(std::move(entries)), origin);
            return {};
        });
    if (!problem.empty())
        return problem;
    return catalogue;
}

} // namespace plan
