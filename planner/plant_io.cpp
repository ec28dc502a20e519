/*
 * Reads a plant file by streaming it once into a temporary copy while hashing its bytes, then
 * parsing that copy row by row through plan::PlantFile. Good rows are kept, and each bad row is
 * recorded with its reason and the number of lines it cost. Saving writes the document as CSV
 * through files::writeFile, passing the bytes through a DigestedOutput so that the SHA-256 covers
 * exactly what was handed on. The remaining functions choose the delimiter and the kind of save
 * from a path's suffix and from how the plant was read.
 */
#include "planner/plant_io.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <QCryptographicHash>
#include <fcntl.h>
#include <unistd.h>

#include "files/csv_writer.h"
#include "files/temporary_copy.h"
#include "files/write_file.h"
#include "files/zip_archive.h"
#include "plan/plant_file.h"

namespace planner {

namespace {

// The row's cells back in the file's order, from what the reader handed out.
Row cellsOf(const plan::PlantColumns &columns, plan::PlantSegment &&segment)
{
    // The row is sized to columns.count, so a cell whose optional column is absent stays empty. A
    // measured value lands only where both its column and the segment's value exist.
    Row cells(columns.count);
    cells[columns.segment] = std::move(segment.name);
    cells[columns.resistance] = std::move(segment.resistance);
    cells[columns.capacitance] = std::move(segment.capacitance);
    cells[columns.meters] = std::move(segment.meters);
    cells[columns.length] = std::move(segment.length);
    if (columns.cable)
        cells[*columns.cable] = std::move(segment.cable);
    if (columns.masterUnitLoads)
        cells[*columns.masterUnitLoads] = std::move(segment.masterUnitLoads);
    if (columns.distribution)
        cells[*columns.distribution] = std::move(segment.distribution);
    if (columns.master)
        cells[*columns.master] = std::move(segment.master);
    for (std::size_t m = 0; m < columns.measured.size(); ++m)
        if (columns.measured[m] && segment.measured[m])
            cells[*columns.measured[m]] = std::move(*segment.measured[m]);
    // The remarks are among the passed-through cells.
    for (std::size_t i = 0; i < columns.passed.size() && i < segment.passed.size(); ++i)
        cells[columns.passed[i]] = std::move(segment.passed[i]);
    return cells;
}

// Feeds the bytes to the hash by view, with the length given explicitly, so the text need not end
// in a null.
void add(QCryptographicHash &hash, std::string_view bytes)
{
    hash.addData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string hexOf(const QCryptographicHash &hash)
{
    return hash.result().toHex().toStdString();
}

// An output whose bytes are digested as they are written.
class DigestedOutput final : public files::Output {
public:
    DigestedOutput(files::Output &out, QCryptographicHash &hash) : m_out(out), m_hash(hash) {}
    // The bytes are digested only after the wrapped output has accepted them, so a failed write
    // adds nothing to the digest.
    bool write(std::string_view bytes) override
    {
        if (!m_out.write(bytes))
            return false;
        add(m_hash, bytes);
        return true;
    }
    int error() const override { return m_out.error(); }

private:
    files::Output &m_out;
    QCryptographicHash &m_hash;
};

// Searches for the last '.' or '/': where that is a slash, or neither appears, there is no suffix.
// The result is lower-cased, so "/p.d/anlage" gives "" and "anlage.CSV" gives "csv".
std::string suffixOf(const std::string &path)
{
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.')
        return {};
    std::string suffix = path.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return suffix;
}

} // namespace

OpenedPlant openPlant(const std::string &path, char separator)
{
    OpenedPlant opened;
    // A failed open reports the system's text for errno, and no digest is taken.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        opened.error = std::strerror(errno);
        return opened;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    files::FdInput input(fd);
    // Each chunk is hashed as it is copied, at most kMaxUnpackedBytes in all. The descriptor is
    // closed right after, because everything later reads only the copy.
    const files::TemporaryCopy copy(input, files::kMaxUnpackedBytes, files::TemporaryCopy::Named,
                                    [&](std::string_view bytes) { add(hash, bytes); });
    ::close(fd);
    // The checks run in order: a read error, then a file that is too large, then a copy that could
    // not be written. Only a file that passes all three gets a digest.
    if (copy.copied().readError != 0) {
        opened.error = std::strerror(copy.copied().readError);
        return opened;
    }
    if (copy.copied().tooLarge) {
        // The limit is shown in whole MiB: shifting right by 20 divides by 1048576 and rounds
        // down.
        opened.error = "it is larger than " + std::to_string(files::kMaxUnpackedBytes >> 20) +
                       " MiB, the most a plant file may be";
        return opened;
    }
    if (copy.writeError() != 0) {
        opened.error = "no copy to read: " + std::string(std::strerror(copy.writeError()));
        return opened;
    }
    opened.sha256 = hexOf(hash);
    plan::PlantFile file(copy.path(), separator);
    if (file.openError() != 0) {
        opened.error = std::strerror(file.openError());
        return opened;
    }
    // The reader's own reason: a limit passed, the damage found, a format it does not read.
    if (!file.readHeader()) {
        opened.error =
            plan::germanText(file.readError() != 0 ? file.readFault() : file.headerFault());
        return opened;
    }
    opened.document = documentFor(file.headerCells());
    opened.readAs.format = file.format();
    // Only CSV records an encoding and a delimiter; a spreadsheet keeps the defaults, UTF-8 and no
    // delimiter.
    if (file.format() == plan::PlantFormat::Csv) {
        opened.readAs.encoding = file.encoding();
        opened.readAs.delimiter = file.delimiter();
    }
    const plan::PlantColumns &columns = file.columns();
    plan::PlantSegment segment;
    while (file.next(segment)) {
        if (!segment.rowError.empty()) {
            const std::optional<plan::ReadProblem> &problem = segment.rowProblem;
            opened.linesLeftOut += problem && problem->lastLine > problem->firstLine
                                       ? problem->lastLine - problem->firstLine + 1
                                       : 1;
            opened.skipped.push_back(problem ? plan::germanText(*problem)
                                             : std::move(segment.rowError));
            continue;
        }
        Row cells = cellsOf(columns, std::move(segment));
        // Every row gets exactly as many cells as the header, padded or cut, so that positions
        // taken from the header are valid for it.
        cells.resize(opened.document.header.size());
        opened.document.rows.push_back(std::move(cells));
    }
    // A read failure ends the loop. It counts as one more line left out and is reported with the
    // line of the last segment handed out.
    if (file.readError() != 0) {
        ++opened.linesLeftOut;
        opened.skipped.push_back("Lesen endete nach Zeile " + std::to_string(segment.line) + ": " +
                                 plan::germanText(file.readFault()));
    }
    // Counts as opened even when rows were skipped; only the early returns above leave this false.
    opened.opened = true;
    return opened;
}

SavedPlant savePlant(const std::string &path, const PlantDocument &document, char separator,
                     std::optional<char> delimiter)
{
    SavedPlant saved;
    // An explicit delimiter wins; otherwise the one csvDelimiter pairs with the separator is used.
    saved.written.delimiter = delimiter.value_or(files::csvDelimiter(separator));
    const std::vector<std::size_t> columns = writtenColumns(document);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const int error = files::writeFile(path, [&](files::Output &file) {
        DigestedOutput out(file, hash);
        files::CsvWriter csv(out, *saved.written.delimiter);
        const auto row = [&](const std::vector<std::string> &cells) {
            // Cells follow writtenColumns' order. A position past the end of a shorter row writes
            // an empty cell.
            for (const std::size_t c : columns)
                csv.cell(c < cells.size() ? std::string_view(cells[c]) : std::string_view());
            return csv.endRow();
        };
        // Any failed row returns false from the callback, and writeFile then reports an error.
        if (!row(document.header))
            return false;
        for (const Row &cells : document.rows)
            if (!row(cells))
                return false;
        return csv.flush();
    });
    // The digest is taken only on success. On failure, sha256 stays empty and error holds the
    // system's text.
    saved.saved = error == 0;
    if (error != 0)
        saved.error = std::strerror(error);
    else
        saved.sha256 = hexOf(hash);
    return saved;
}

SavedPlant savePlantAs(const std::string &path, const PlantDocument &document, char separator,
                       const ReadAs &readAs)
{
    // A nullopt from savedDelimiter falls through to the delimiter that goes with the separator.
    return savePlant(path, document, separator, savedDelimiter(path, readAs.delimiter));
}

SaveOver saveOver(const std::string &path, const ReadAs &readAs, std::size_t linesLeftOut)
{
    // The conditions are tested from the gravest down. A UTF-8 CSV with no lines left out is the
    // only case that yields Write.
    if (path.empty() || readAs.format != plan::PlantFormat::Csv)
        return SaveOver::SaveAs;
    if (linesLeftOut > 0)
        return SaveOver::DropLines;
    if (readAs.encoding != files::Encoding::Utf8)
        return SaveOver::Recode;
    return SaveOver::Write;
}

// Case-insensitive through suffixOf, so "ANLAGE.XLSX" also counts.
bool spreadsheetName(const std::string &path)
{
    const std::string suffix = suffixOf(path);
    for (const char *sheet : {"xlsx", "xls", "ods", "fods"})
        if (suffix == sheet)
            return true;
    return false;
}

std::optional<char> savedDelimiter(const std::string &path, std::optional<char> readWith)
{
    const std::string suffix = suffixOf(path);
    // "anlage.TAB" gives a tab as well; any other suffix keeps the delimiter the file was read
    // with, which may be nullopt.
    if (suffix == "tsv" || suffix == "tab")
        return '\t';
    return readWith;
}

} // namespace planner
