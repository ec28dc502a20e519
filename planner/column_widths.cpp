#include "planner/column_widths.h"

#include <array>

#include "planner/input_columns.h"

namespace planner {

namespace {

constexpr std::array<int, kInputColumnCount> kInputCharacters = [] {
    // The plant's own columns: as wide as their headings on two lines. The texts are counted
    // in digits, the widest characters of a plant's usual texts: a cable's designation of 16
    // characters ("J-Y(St)Y 2x2x0,8") takes the room of 13 digits. Narrow enough that at the
    // default size, with every optional column shown, the highest rate stands in view.
    std::array<int, kInputColumnCount> characters{};
    characters.fill(9);
    characters[inputColumn("N")] = 7;
    characters[inputColumn("segment")] = 10;
    characters[inputColumn("cable")] = 13;
    characters[inputColumn("remarks")] = 10;
    characters[inputColumn("parent")] = 10;
    characters[inputColumn("master")] = 13;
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
        return 10;
    case VerdictColumn::Kind::Figure:
        return 9;
    case VerdictColumn::Kind::Deviation:
        return 10;
    case VerdictColumn::Kind::Message:
        break;
    }
    // Beside the inputs, the rates' columns after it: the start of a message, whole in its tool
    // tip.
    return 24;
}

} // namespace

int columnCharacters(const PlantModel &model, int column)
{
    if (PlantModel::isInputColumn(column))
        return kInputCharacters[std::size_t(column)];
    return verdictCharacters(model.verdictColumn(column).kind);
}

} // namespace planner
