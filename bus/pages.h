#pragma once
// The two pages of the calculator, each described once: its name, its inputs, its result
// fields in the order they are written (with the window's label and unit and the companion's
// key), and its computation. The window, the batch answers, the text output, sweeps, charts
// and reports all read their knowledge of a page from here. A new result field needs its
// bus::Field, a row in its page's table, the computation's write, and in the window a TEdit
// member of TForm1 and a row of its layout table (ui/unit1.cpp).

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "bus/computations.h"

namespace bus {

enum class Page {
    Length, // "Berechnung der Länge": R, C, N
    Count,  // "Berechnung der Zähleranzahl": R, C, L
};

// A field the user types into.
struct InputField {
    std::string_view name;        // the window's field, e.g. "Edit1"
    std::string_view key;         // the key of a batch request, e.g. "R"
    std::string_view label;       // the window's label beside the field, e.g. "Kabelwiderstand"
    std::string_view unit;        // the window's unit after the field, e.g. "Ohm/km"; or empty
    std::string_view defaultText; // what the field holds at start, e.g. "75"
};

// A field a computation writes.
struct ResultField {
    Field field;
    std::string_view name;  // the window's field, e.g. "Edit4"
    std::string_view key;   // the key of a batch answer and a CSV column, e.g. "max_length_km"
    std::string_view label; // the window's label beside the field, e.g. "Max. Kabellänge:"
    std::string_view unit;  // the window's unit after the field, e.g. "km"; or empty
};

using Computation = void (*)(const Inputs &, char, ResultSink &);

struct PageDescription {
    Page page;
    std::string_view name;                // the command and the batch request's "page"
    std::string_view title;               // the caption of the page's tab
    std::array<InputField, 3> inputs;     // R and C, shared by both pages, then the page's own
    std::span<const ResultField> results; // in the order the computation writes them
    std::size_t summaryStart;             // results from here on form the summary column
    Computation compute;

    // The position of a field among results, or results.size() where the page has none.
    constexpr std::size_t indexOf(Field field) const
    {
        std::size_t i = 0;
        while (i < results.size() && results[i].field != field)
            ++i;
        return i;
    }
};

inline constexpr InputField kResistance{"Edit1", "R", "Kabelwiderstand", "Ohm/km", "75"};
inline constexpr InputField kCapacitance{"Edit2", "C", "Kabelkapazität", "nF/km", "50"};

// The caption above each page's summary column.
inline constexpr std::string_view kSummaryCaption = "Zusammenfassung:";

// The summary fields carry the labels of the window's summary column, so the length page has
// "Max. Kabellänge:" twice, as the window has.
inline constexpr ResultField kLengthResults[] = {
    {Field::Edit4, "Edit4", "max_length_km", "Max. Kabellänge:", "km"},
    {Field::Edit5, "Edit5", "total_capacitance_nf", "Gesamtkapazität:", "nF"},
    {Field::Edit13, "Edit13", "length_300_km", "Länge bei 300 Bits/s max.:", "km"},
    {Field::Edit14, "Edit14", "length_2400_km", "Länge bei 2400 Bits/s max.:", "km"},
    {Field::Edit15, "Edit15", "length_9600_km", "Länge bei 9600 Bits/s max.:", "km"},
    {Field::Edit6, "Edit6", "meters", "Anzahl der Zähler:", ""},
    {Field::Edit16, "Edit16", "baud", "Max. Baudrate:", "Bits/s"},
    {Field::Edit17, "Edit17", "summary_length_km", "Max. Kabellänge:", "km"},
};

inline constexpr ResultField kCountResults[] = {
    {Field::Edit19, "Edit19", "max_meters", "Anzahl:", ""},
    {Field::Edit7, "Edit7", "meters_300", "300 Bits/s", ""},
    {Field::Edit8, "Edit8", "meters_2400", "2400 Bits/s", ""},
    {Field::Edit9, "Edit9", "meters_9600", "9600 Bits/s", ""},
    {Field::Edit10, "Edit10", "length_km", "Kabellänge:", "km"},
    {Field::Edit11, "Edit11", "baud", "Max. Baudrate:", "Bits/s"},
    {Field::Edit12, "Edit12", "summary_meters", "Max. Anzahl Zähler:", ""},
};

inline constexpr PageDescription kLengthPage{
    Page::Length,
    "length",
    "Berechnung der Länge",
    {kResistance, kCapacitance, {"Edit3", "N", "Anzahl der Zähler:", "", "50"}},
    kLengthResults,
    5,
    cableLength};

inline constexpr PageDescription kCountPage{
    Page::Count,
    "count",
    "Berechnung der Zähleranzahl",
    {kResistance, kCapacitance, {"Edit18", "L", "Kabellänge:", "km", "2"}},
    kCountResults,
    4,
    meterCount};

inline constexpr std::array<const PageDescription *, 2> kPages{&kLengthPage, &kCountPage};

constexpr const PageDescription &describe(Page page)
{
    return page == Page::Length ? kLengthPage : kCountPage;
}

// The page of that name ("length" or "count"), or nullptr.
constexpr const PageDescription *findPage(std::string_view name)
{
    for (const PageDescription *page : kPages)
        if (page->name == name)
            return page;
    return nullptr;
}

// The description of a result field of either page.
constexpr const ResultField &resultField(Field field)
{
    for (const PageDescription *page : kPages)
        if (const std::size_t i = page->indexOf(field); i < page->results.size())
            return page->results[i];
    return kLengthResults[0]; // unreachable: every field belongs to a page
}

// How one run of a page ended.
enum class Status {
    Ok,      // every result written
    Missing, // an empty text: nothing computed
    Error,   // a failure part-way: the results before it written
};

// The status as the JSON and CSV outputs name it: "ok", "missing" or "error".
constexpr std::string_view statusName(Status status)
{
    switch (status) {
    case Status::Ok:
        return "ok";
    case Status::Missing:
        return "missing";
    case Status::Error:
        break;
    }
    return "error";
}

struct Outcome {
    Status status = Status::Ok;
    std::string message; // "Manque paramètres", or the failure as the error box shows it
};

// Runs the page's computation the way its button does: an empty text is "Manque paramètres"
// and nothing is computed; otherwise each result goes to the sink as it is computed, and a
// failure ends the run with its message and the final period the error box adds.
//   runPage(kLengthPage, {"75", "0", "50"}, ',', sink)
//     -> sink gets Edit4 "2,844"; {Error, "Division par zéro en virgule flottante."}
Outcome runPage(const PageDescription &page, const Inputs &inputs, char separator,
                ResultSink &sink);

} // namespace bus
