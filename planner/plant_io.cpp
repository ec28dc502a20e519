#include "planner/plant_io.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "files/csv_writer.h"
#include "files/write_file.h"
#include "plan/plant_file.h"

namespace planner {

namespace {

// The row's cells back in the file's order, from what the reader handed out.
Row cellsOf(const plan::PlantColumns &columns, plan::PlantSegment &&segment)
{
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
    for (std::size_t m = 0; m < columns.measured.size(); ++m)
        if (columns.measured[m] && segment.measured[m])
            cells[*columns.measured[m]] = std::move(*segment.measured[m]);
    // The remarks are among the passed-through cells.
    for (std::size_t i = 0; i < columns.passed.size() && i < segment.passed.size(); ++i)
        cells[columns.passed[i]] = std::move(segment.passed[i]);
    return cells;
}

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
    plan::PlantFile file(path, separator);
    if (file.openError() != 0) {
        opened.error = std::strerror(file.openError());
        return opened;
    }
    if (!file.readHeader()) {
        opened.error =
            plan::germanText(file.readError() != 0 ? file.readFault() : file.headerFault());
        return opened;
    }
    opened.document = documentFor(file.headerCells());
    opened.readAs.format = file.format();
    if (file.format() == plan::PlantFormat::Csv) {
        opened.readAs.encoding = file.encoding();
        opened.readAs.delimiter = file.delimiter();
    }
    const plan::PlantColumns &columns = file.columns();
    plan::PlantSegment segment;
    while (file.next(segment)) {
        if (!segment.rowError.empty()) {
            opened.skipped.push_back(segment.rowProblem ? plan::germanText(*segment.rowProblem)
                                                        : std::move(segment.rowError));
            continue;
        }
        Row cells = cellsOf(columns, std::move(segment));
        cells.resize(opened.document.header.size());
        opened.document.rows.push_back(std::move(cells));
    }
    if (file.readError() != 0)
        opened.skipped.push_back("Lesen endete nach Zeile " + std::to_string(segment.line) + ": " +
                                 plan::germanText(file.readFault()));
    opened.opened = true;
    return opened;
}

int savePlant(const std::string &path, const PlantDocument &document, char separator,
              std::optional<char> delimiter)
{
    const std::vector<std::size_t> columns = writtenColumns(document);
    return files::writeFile(path, [&](files::Output &out) {
        files::CsvWriter csv(out, delimiter.value_or(files::csvDelimiter(separator)));
        const auto row = [&](const std::vector<std::string> &cells) {
            for (const std::size_t c : columns)
                csv.cell(c < cells.size() ? std::string_view(cells[c]) : std::string_view());
            return csv.endRow();
        };
        if (!row(document.header))
            return false;
        for (const Row &cells : document.rows)
            if (!row(cells))
                return false;
        return csv.flush();
    });
}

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
    if (suffix == "tsv" || suffix == "tab")
        return '\t';
    return readWith;
}

} // namespace planner
