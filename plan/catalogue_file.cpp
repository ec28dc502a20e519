/*
 * Holds what every catalogue format shares. readWhole reads a file whole, up to a size limit,
 * through POSIX open and a copy loop. readCatalogueRows takes the first non-blank row as the
 * header, checks each later row's cell count and hands the row to a callback. It rejects a
 * designation whose folded form already stood, and reports the first fault with its line.
 * loadCatalogueFiles feeds the shipped text, then the user's file, to one add callback and stops
 * at the first problem.
 */
#include "plan/catalogue_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "files/csv_reader.h"
#include "files/csv_writer.h"
#include "files/input.h"
#include "files/temporary_copy.h"

namespace plan {

namespace {

std::string atLine(std::size_t line, std::string_view what)
{
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// Where each column stands, or why the header cannot be used.
std::variant<CatalogueHeader, std::string> readHeader(const std::vector<std::string> &cells,
                                                      std::span<const std::string_view> columns,
                                                      std::size_t needed)
{
    // There is one slot per catalogue column, each holding the index of the cell that carries it.
    CatalogueHeader at(columns.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string_view name = cells[i];
        // A fixed three-byte prefix is dropped from the first header cell only.
        if (i == 0 && name.starts_with("\xEF\xBB\xBF"))
            name.remove_prefix(3);
        std::size_t column = 0;
        while (column < columns.size() && columns[column] != name)
            ++column;
        // Any header cell that is not a catalogue column is refused, so a file cannot carry extra
        // columns.
        if (column == columns.size())
            return "unknown column '" + std::string(name) + "'";
        if (at[column])
            return "the column '" + std::string(name) + "' stands twice";
        at[column] = i;
    }
    // Only the first needed columns must be present; the rest may stay empty.
    for (std::size_t column = 0; column < needed; ++column)
        if (!at[column])
            return "no column '" + std::string(columns[column]) + "'";
    return at;
}

// A catalogue is a few kilobytes; a file far larger is no catalogue (or a device that never
// ends).
constexpr std::uint64_t kMostCatalogueBytes = 16u << 20;

// An error of 0 means text holds the whole file.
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
    // Chunks are appended until end of file or until the limit of 16u << 20 bytes, that is 16 MiB,
    // is passed.
    files::FdInput input(fd);
    const files::Copied copied =
        files::copyInput(input, kMostCatalogueBytes, [&](std::string_view bytes) {
            file.text += bytes;
            return true;
        });
    ::close(fd);
    // A read error wins over the size limit. EFBIG keeps error non-zero and distinct from ENOENT,
    // so an oversized user file is still reported.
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

std::string foldDesignation(std::string_view designation)
{
    std::string folded;
    folded.reserve(designation.size());
    for (const char c : designation) {
        // Only ASCII A to Z are lowered; other bytes, such as parts of multibyte letters, pass
        // unchanged: "NYM 3x1,5" becomes "nym3x1.5".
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
    // Every ',' is replaced, so the text must be a catalogue number and not a free sentence.
    for (char &c : text)
        if (c == kCatalogueSeparator)
            c = separator;
    return text;
}

std::string userCatalogueFile(const char *xdgConfigHome, const char *home, std::string_view name)
{
    std::string folder;
    // XDG_CONFIG_HOME counts only when it starts with '/'; a relative value falls through to HOME.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        folder = xdgConfigHome;
    else if (home != nullptr && home[0] != '\0')
        folder = std::string(home) + "/.config";
    else
        return {};
    return folder + "/mbusplan/" + std::string(name);
}

CatalogueSources catalogueSourcesAt(std::string_view installed, const char *xdgConfigHome,
                                    const char *home, std::string_view name)
{
    CatalogueSources sources;
    const std::string path(installed);
    // Only existence is checked here; an installed file that cannot be read fails later, in
    // readWhole.
    if (::access(path.c_str(), F_OK) == 0)
        sources.shipped = path;
    sources.user = userCatalogueFile(xdgConfigHome, home, name);
    return sources;
}

std::string readCatalogueRows(std::string_view text, std::span<const std::string_view> columns,
                              std::size_t needed, const CatalogueRow &row)
{
    files::CsvReader reader(text, files::csvDelimiter(kCatalogueSeparator));
    std::vector<std::string> cells;
    std::optional<CatalogueHeader> header;
    std::size_t headerCells = 0;
    std::unordered_map<std::string, std::size_t> lines; // folded designation -> its line
    std::string read;
    while (reader.next(cells)) {
        // Blank lines are skipped before the header too, so the header is the first non-blank row.
        if (reader.blank())
            continue;
        const std::size_t line = reader.line();
        if (!header) {
            auto at = readHeader(cells, columns, needed);
            if (const auto *reason = std::get_if<std::string>(&at))
                return atLine(line, *reason);
            header = std::get<0>(std::move(at));
            headerCells = cells.size();
            continue;
        }
        // The reported line is where the open quote began, not where reading stopped.
        if (reader.unterminated())
            return atLine(reader.quoteLine(), "a quote opens that is never closed");
        // Every data row must have exactly as many cells as the header, optional columns included.
        if (cells.size() != headerCells) {
            return atLine(line, "the row has " + std::to_string(cells.size()) +
                                    " cells where the header has " + std::to_string(headerCells));
        }
        if (!row(*header, cells, read))
            return atLine(line, read);
        // Duplicates are found by folded designation, so "2x0,8" and "2X0.8" clash. The whole file
        // is then refused.
        const auto [before, fresh] = lines.emplace(foldDesignation(read), line);
        if (!fresh) {
            return atLine(line, "'" + read + "' stands on line " + std::to_string(before->second) +
                                    " already");
        }
    }
    if (!header)
        return atLine(std::max<std::size_t>(reader.line(), 1), "no header");
    return {};
}

std::string loadCatalogueFiles(
    const CatalogueSources &sources, std::string_view compiledIn,
    const std::function<std::string(std::string_view text, const std::string &origin)> &add)
{
    std::string problem;
    // Without an installed file, the compiled-in text is read under the origin kCompiledIn.
    if (sources.shipped.empty()) {
        problem = add(compiledIn, std::string(kCompiledIn));
    } else {
        const FileText shipped = readWhole(sources.shipped);
        // An installed file that exists but cannot be read is an error; it does not fall back to
        // the compiled-in copy.
        if (shipped.error != 0)
            return "cannot read " + sources.shipped + ": " + shipped.problem;
        problem = add(shipped.text, sources.shipped);
    }
    // A problem in the shipped text stops before the user's file is touched.
    if (!problem.empty() || sources.user.empty())
        return problem;
    const FileText user = readWhole(sources.user);
    // A user file that is not there is not an error: the shipped entries alone stand.
    if (user.error == ENOENT)
        return {};
    if (user.error != 0)
        return "cannot read " + sources.user + ": " + user.problem;
    return add(user.text, sources.user);
}

} // namespace plan
