#include "planner/plant_document.h"

#include <algorithm>
#include <string_view>

namespace planner {

namespace {

// A column's name as plan::readPlantHeader reads it: spaces around it dropped, and in the
// first column a byte order mark.
std::string_view columnName(std::string_view cell, std::size_t at)
{
    const auto trim = [](std::string_view name) {
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        return name;
    };
    std::string_view name = trim(cell);
    if (at == 0 && name.starts_with("\xEF\xBB\xBF"))
        name = trim(name.substr(3));
    return name;
}

std::optional<std::size_t> findColumn(const std::vector<std::string> &header, std::string_view key)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        if (columnName(header[i], i) == key)
            return i;
    return std::nullopt;
}

} // namespace

PlantDocument documentFor(std::vector<std::string> fileHeader)
{
    PlantDocument document;
    document.fileColumns = fileHeader.size();
    document.header = std::move(fileHeader);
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
    document.rows.push_back(newRow(document, 1));
    return document;
}

std::array<std::size_t, kInputColumnCount> inputPositions(const PlantDocument &document)
{
    std::array<std::size_t, kInputColumnCount> positions{};
    for (std::size_t c = 0; c < kInputColumnCount; ++c)
        positions[c] = findColumn(document.header, kInputColumns[c].key).value_or(0);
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
    row[positions[0]] = newSegmentName(number);
    return row;
}

std::vector<std::size_t> writtenColumns(const PlantDocument &document)
{
    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < document.header.size(); ++i) {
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
