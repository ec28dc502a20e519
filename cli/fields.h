#pragma once
// How mbuscalc names each result field: the window's label and unit for the text output, and
// the key of the JSON output. One table, shared by both outputs.

#include <string_view>

#include "bus/computations.h"

namespace cli {

struct FieldNames {
    bus::Field field;
    std::string_view label; // the window's label beside the field, e.g. "Max. Kabellänge:"
    std::string_view unit;  // the window's unit after the field, e.g. "km"; empty where none
    std::string_view key;   // the JSON key, e.g. "max_length_km"
};

// The names of a result field.
//   namesOf(bus::Field::Edit4) -> {Edit4, "Max. Kabellänge:", "km", "max_length_km"}
const FieldNames &namesOf(bus::Field field);

} // namespace cli
