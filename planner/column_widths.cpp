#include "planner/column_widths.h"

#include <array>

#include "planner/input_columns.h"

namespace planner {

namespace {

constexpr std::array<int, kInputColumnCount> kInputCharacters = [] {
    // The plant's own columns: as wide as their headings on two lines.
    std::array<int, kInputColumnCount> characters{};
    characters.fill(9);
    characters[inputColumn("N")] = 7;
    characters[inputColumn("segment")] = 12;
    characters[inputColumn("cable")] = 16;
    characters[inputColumn("remarks")] = 16;
    characters[inputColumn("parent")] = 12;
    characters[inputColumn("master")] = 16;
    return characters;
}();

int verdictCharacters(VerdictColumn::Kind kind)
{
    switch (kind) {
    case VerdictColumn::Kind::Works:
        return 9;
    case VerdictColumn::Kind::Limit:
        return 12;
    case VerdictColumn::Kind::Margin:
        return 19;
    case VerdictColumn::Kind::HighestRate:
        return 11;
    case VerdictColumn::Kind::Figure:
        return 9;
    case VerdictColumn::Kind::Deviation:
        return 10;
    case VerdictColumn::Kind::Message:
        break;
    }
    return 40;
}

} // namespace

int columnCharacters(const PlantModel &model, int column)
{
    if (PlantModel::isInputColumn(column))
        return kInputCharacters[std::size_t(column)];
    return verdictCharacters(model.verdictColumn(column).kind);
}

} // namespace planner
