/*
 * Builds and reads PlantDocument. documentFor appends the shown columns a file lacks after its
 * own, and inputPositions maps each kInputColumns entry to its cell. newRow fills a row with the
 * defaults, and writtenColumns picks the columns the file gets. Column lookup goes through
 * plan::plantColumnPositions, so header names match as the plant reader matches them.
 */
#include "planner/plant_document.h"

#include <algorithm>
#include <string_view>

namespace planner {

namespace {

// Where the shown column of that key stands, found as plan::readPlantHeader finds it.
std::optional<std::size_t> findColumn(const std::vector<std::string> &header, std::string_view key)
{
    // The key's place in plan::kPlantColumns is its pointer distance from the start, and that
    // place indexes the positions found for the header.
    return plan::plantColumnPositions(
        header)[static_cast<std::size_t>(plan::findPlantColumn(key) - plan::kPlantColumns)];
}

} // namespace

PlantDocument documentFor(std::vector<std::string> fileHeader)
{
    PlantDocument document;
    document.fileColumns = fileHeader.size();
    document.header = std::move(fileHeader);
    // Only absent columns are added, in kInputColumns order, after the file's own, which
    // fileColumns already counts.
    for (const InputColumn &column : kInputColumns)
        if (!findColumn(document.header, column.key))
            document.header.emplace_back(column.key);
    return document;
}

PlantDocument newPlant()
{
    PlantDocument document = documentFor({});
    // Written always: the columns from the segment to its remarks; the plant's own rules (the
    // master, the distribution, what was measured) where a row has them.
    document.fileColumns = inputColumn("remarks") + 1;
    // Number 1 names the segment "S1".
    document.rows.push_back(newRow(document, 1));
    return document;
}

std::array<std::size_t, kInputColumnCount> inputPositions(const PlantDocument &document)
{
    const plan::PlantColumnPositions found = plan::plantColumnPositions(document.header);
    std::array<std::size_t, kInputColumnCount> positions{};
    for (std::size_t c = 0; c < kInputColumnCount; ++c)
        positions[c] = found[static_cast<std::size_t>(plan::findPlantColumn(kInputColumns[c].key) -
                                                      plan::kPlantColumns)]
                           .value_or(0);
    return positions;
}

std::string newSegmentName(std::size_t number)
{
    return "S" + std::to_string(number);
}

Row newRow(const PlantDocument &document, std::size_t number)
{
    Row row(document.header.size());
    const auto positions = inputPositions(document);
    for (std::size_t c = 0; c < kInputColumnCount; ++c)
        row[positions[c]] = kInputColumns[c].newText;
    // The first input column is the segment, and its name replaces whatever default it had.
    row[positions[0]] = newSegmentName(number);
    return row;
}

std::vector<std::size_t> writtenColumns(const PlantDocument &document)
{
    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < document.header.size(); ++i) {
        // A column is written when the file had it or when any row holds text in it; rows too
        // short to reach it count as empty.
        const bool used =
            i < document.fileColumns ||
            std::any_of(document.rows.begin(), document.rows.end(),
                        [&](const Row &row) { return i < row.size() && !row[i].empty(); });
        if (used)
            columns.push_back(i);
    }
    return columns;
}

} // namespace planner
