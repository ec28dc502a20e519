#include "cli/fields.h"

#include <array>
#include <cstddef>

namespace cli {

namespace {

using bus::Field;

// In the order of bus::Field. The summary fields carry the labels of the window's summary
// column, so the length page has "Max. Kabellänge:" twice, as the window has.
constexpr std::array<FieldNames, 15> kNames{{
    {Field::Edit4, "Max. Kabellänge:", "km", "max_length_km"},
    {Field::Edit5, "Gesamtkapazität:", "nF", "total_capacitance_nf"},
    {Field::Edit13, "Länge bei 300 Bits/s max.:", "km", "length_300_km"},
    {Field::Edit14, "Länge bei 2400 Bits/s max.:", "km", "length_2400_km"},
    {Field::Edit15, "Länge bei 9600 Bits/s max.:", "km", "length_9600_km"},
    {Field::Edit6, "Anzahl der Zähler:", "", "meters"},
    {Field::Edit16, "Max. Baudrate:", "Bits/s", "baud"},
    {Field::Edit17, "Max. Kabellänge:", "km", "summary_length_km"},
    {Field::Edit19, "Anzahl:", "", "max_meters"},
    {Field::Edit7, "300 Bits/s", "", "meters_300"},
    {Field::Edit8, "2400 Bits/s", "", "meters_2400"},
    {Field::Edit9, "9600 Bits/s", "", "meters_9600"},
    {Field::Edit10, "Kabellänge:", "km", "length_km"},
    {Field::Edit11, "Max. Baudrate:", "Bits/s", "baud"},
    {Field::Edit12, "Max. Anzahl Zähler:", "", "summary_meters"},
}};

constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (static_cast<std::size_t>(kNames[i].field) != i)
            return false;
    }
    return true;
}
static_assert(inEnumOrder(), "kNames must follow the order of bus::Field");

} // namespace

const FieldNames &namesOf(bus::Field field)
{
    return kNames[static_cast<std::size_t>(field)];
}

} // namespace cli
