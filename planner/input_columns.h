#pragma once
// The columns of a plant that the window shows and the user types into, in the order it shows
// them: each names the plant file's column it stands for (plan/plant.h), its heading, and what
// a new row holds in it. A column the plant file reads (plan::readPlantHeader) joins the window
// by one row here; the rest of the window finds it through this table.

#include <array>
#include <cstddef>
#include <string_view>

#include "bus/pages.h"

namespace planner {

struct InputColumn {
    std::string_view key;         // the plant file's column, e.g. "R"
    std::string_view heading;     // the window's heading, e.g. "R (Ohm/km)"
    std::string_view newText;     // a new row's text; for the segment see newSegmentName
    std::string_view description; // what the cell holds, for assistive technology
};

// clang-format off
inline constexpr std::array<InputColumn, 7> kInputColumns{{
    {"segment", "Segment", "", "Name des Segments"},
    {"cable", "Kabel", "", "Kabeltyp"},
    {"R", "R (Ohm/km)", bus::kResistance.defaultText, "Kabelwiderstand in Ohm/km"},
    {"C", "C (nF/km)", bus::kCapacitance.defaultText, "Kabelkapazität in nF/km"},
    {"N", "N", bus::kLengthPage.inputs[2].defaultText, "Anzahl der Zähler"},
    {"L", "L (km)", bus::kCountPage.inputs[2].defaultText, "Kabellänge in km"},
    {"remarks", "Bemerkungen", "", "Bemerkungen"},
}};
// clang-format on

inline constexpr std::size_t kInputColumnCount = kInputColumns.size();
// A new row is named in the first; the segments failing are named by it.
static_assert(kInputColumns[0].key == "segment");

} // namespace planner
