#pragma once
// The columns of a plant that the window shows and the user types into, in the order it shows
// them: each names the plant file's column it stands for (plan/plant.h), its heading, and what
// a new row holds in it. A column the plant file reads (plan::readPlantHeader) joins the window
// by one row here; the rest of the window finds it through this table.

#include <array>
#include <cstddef>
#include <string_view>

#include "bus/pages.h"
#include "plan/plant.h"

namespace planner {

struct InputColumn {
    std::string_view key;         // the plant file's column, e.g. "R"
    std::string_view heading;     // the window's heading, e.g. "R (Ohm/km)"
    std::string_view newText;     // a new row's text; for the segment see newSegmentName
    std::string_view description; // what the cell holds, for assistive technology
    // Shown where the plant uses it (the file has the column, or a row a text in it) or where
    // the user asks for it (Ansicht > Spalten), so that the verdict stays beside the inputs.
    bool optional = false;
};

// The heading plan/plant.h gives a column of the plant file; a key it lacks does not compile.
consteval std::string_view plantHeading(std::string_view key)
{
    for (const plan::PlantColumn &column : plan::kPlantColumns)
        if (column.key == key)
            return column.heading;
    throw "no column of the plant file";
}

// clang-format off
inline constexpr std::array<InputColumn, 15> kInputColumns{{
    {"segment", plantHeading("segment"), "", "Name des Segments"},
    {"cable", plantHeading("cable"), "", "Kabeltyp, eine Bezeichnung des Kabelkatalogs oder ein eigener Name"},
    {"R", plantHeading("R"), bus::kResistance.defaultText, "Kabelwiderstand in Ohm/km"},
    {"C", plantHeading("C"), bus::kCapacitance.defaultText, "Kabelkapazität in nF/km"},
    {"N", plantHeading("N"), bus::kLengthPage.inputs[2].defaultText, "Anzahl der Zähler"},
    {"L", plantHeading("L"), bus::kCountPage.inputs[2].defaultText, "Kabellänge in km"},
    {"remarks", plantHeading("remarks"), "", "Bemerkungen"},
    {"master_ul", plantHeading("master_ul"), "",
     "Lasteinheiten, die der Master des Segments speist; leer: die Einstellung", true},
    {"distribution", plantHeading("distribution"), "",
     "Verteilung der Zähler: end (alle am fernen Ende, leer ebenso) oder even (gleichmäßig)", true},
    {"measured_loop_ohm", plantHeading("measured_loop_ohm"), "",
     "Gemessener Schleifenwiderstand in Ohm", true},
    {"measured_idle_ma", plantHeading("measured_idle_ma"), "", "Gemessener Ruhestrom in mA", true},
    {"measured_voltage_v", plantHeading("measured_voltage_v"), "",
     "Gemessener Spannungsabfall am fernen Ende in V", true},
    {"bus", plantHeading("bus"), "",
     "Bus des Segments: Zeilen mit demselben Bus werden zusammen beurteilt; leer: ein Bus für sich", true},
    {"parent", plantHeading("parent"), "",
     "Segment desselben Busses, an dessen fernem Ende dieses beginnt; leer: am Master", true},
    {"master", plantHeading("master"), "",
     "Mastertyp, eine Bezeichnung des Masterkatalogs; leer: die Einstellung", true},
}};
// clang-format on

inline constexpr std::size_t kInputColumnCount = kInputColumns.size();
// A new row is named in the first; the segments failing are named by it.
static_assert(kInputColumns[0].key == "segment");

// The plant file's columns the window keeps as the file has them without showing them: none,
// since it judges buses and masters; a column the plan reads before the window does stands here.
inline constexpr std::array<std::string_view, 0> kKeptNotShown{};

// Every column the plan reads is shown, so that the window keeps and edits it, or kept.
consteval bool showsEveryPlantColumn()
{
    for (const plan::PlantColumn &column : plan::kPlantColumns) {
        bool shown = false;
        for (const std::string_view kept : kKeptNotShown)
            shown = shown || kept == column.key;
        for (const InputColumn &input : kInputColumns)
            shown = shown || input.key == column.key;
        if (!shown)
            return false;
    }
    return true;
}
static_assert(showsEveryPlantColumn());

// Where the column of that key stands among the shown input columns.
consteval std::size_t inputColumn(std::string_view key)
{
    for (std::size_t c = 0; c < kInputColumnCount; ++c)
        if (kInputColumns[c].key == key)
            return c;
    throw "no shown input column";
}

} // namespace planner
