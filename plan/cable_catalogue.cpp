/*
 * Reads the cable catalogue through the shared catalogue-file helpers. readEntry checks one row
 * and builds a CableEntry or a reason, and readCatalogue binds the origin to it. The source
 * functions find the installed file and the user's file from the environment. loadCatalogue layers
 * the user's entries over the shipped ones, using the compiled-in text when no installed file
 * exists.
 */
#include "plan/cable_catalogue.h"

#include <array>
#include <cstdlib>

#include "bus/arithmetic.h"
#include "bus/conversions.h"

namespace plan {

namespace detail {
// Written by cmake/embed_catalogue.cmake from plan/cables.csv.
extern const std::string_view kShippedCatalogue;
extern const std::string_view kInstalledCataloguePath;
} // namespace detail

namespace {

// The order must match kColumnNames. Passing Note as the needed count makes the first six columns
// required and leaves only note optional.
enum Column : std::size_t {
    Designation,
    Resistance,
    Basis,
    Loop,
    Capacitance,
    Source,
    Note,
    kColumns,
};
constexpr std::array<std::string_view, kColumns> kColumnNames{"designation",
                                                              "resistance_ohm_per_km",
                                                              "basis",
                                                              "loop_ohm_per_km",
                                                              "capacitance_nf_per_km",
                                                              "source",
                                                              "note"};

// A figure of the catalogue: a number above zero in its dialect.
std::optional<bus::Extended> figure(std::string_view text)
{
    // The figure is parsed with ',' as the decimal mark. Zero, negative and unreadable text all
    // give nullopt, so "0" is refused.
    const auto value = bus::tryStrToFloat(text, kCatalogueSeparator);
    return value && *value > 0 ? value : std::nullopt;
}

// The entry of a row, or why it cannot be one.
std::variant<CableEntry, std::string>
readEntry(const CatalogueHeader &at, std::vector<std::string> &cells, std::string_view origin)
{
    // Cells are moved out, so each column is read only once. An absent optional column yields an
    // empty string.
    const auto cell = [&](Column column) {
        return at[column] ? std::move(cells[*at[column]]) : std::string();
    };
    CableEntry entry;
    entry.designation = cell(Designation);
    entry.resistance = cell(Resistance);
    const std::string basis = cell(Basis);
    entry.loopOhmPerKm = cell(Loop);
    entry.capacitanceNfPerKm = cell(Capacitance);
    entry.source = cell(Source);
    entry.note = cell(Note);
    entry.origin = origin;

    // A designation of only spaces or tabs folds to empty and is refused.
    if (foldDesignation(entry.designation).empty())
        return std::string("no designation");
    const std::string of = " of " + entry.designation;
    const std::pair<Column, const std::string *> figures[] = {
        {Resistance, &entry.resistance},
        {Loop, &entry.loopOhmPerKm},
        {Capacitance, &entry.capacitanceNfPerKm}};
    // The figures are checked in a fixed order (resistance, loop, capacitance), and the first one
    // that fails is reported.
    for (const auto &[column, text] : figures) {
        if (!figure(*text))
            return std::string(kColumnNames[column]) + " '" + *text + "'" + of +
                   " is no number above 0 with the decimal mark ','";
    }
    // The basis must be written exactly: "Loop" or "conductor " is refused.
    if (basis == "conductor")
        entry.basis = ResistanceBasis::Conductor;
    else if (basis == "loop")
        entry.basis = ResistanceBasis::Loop;
    else
        return "the basis '" + basis + "'" + of + " is neither conductor nor loop";
    // The loop runs out and back: twice a conductor's figure (doubling is exact).
    const bus::Extended published = *figure(entry.resistance);
    const bus::Extended loop = *figure(entry.loopOhmPerKm);
    // The parsed values are compared, not the texts. With conductor 37, loop 74 agrees because 74
    // == 2*37. A loop basis needs the two to be equal, so "74,0" still matches "74".
    const bool agrees =
        entry.basis == ResistanceBasis::Loop ? loop == published : loop == 2 * published;
    if (!agrees) {
        return "loop_ohm_per_km " + entry.loopOhmPerKm + of + " is not " +
               (entry.basis == ResistanceBasis::Loop ? "the published " : "twice the published ") +
               entry.resistance;
    }
    // Only the source is required to be non-empty; note is never checked.
    if (entry.source.empty())
        return "no source" + of;
    return entry;
}

} // namespace

std::string_view basisKey(ResistanceBasis basis)
{
    return basis == ResistanceBasis::Conductor ? "conductor" : "loop";
}

std::variant<std::vector<CableEntry>, std::string> readCatalogue(std::string_view text,
                                                                 std::string_view origin)
{
    return readCatalogueFile<CableEntry>(
        text, kColumnNames, Note, [&](const CatalogueHeader &at, std::vector<std::string> &cells) {
            return readEntry(at, cells, origin);
        });
}

std::string userCataloguePath(const char *xdgConfigHome, const char *home)
{
    return userCatalogueFile(xdgConfigHome, home, "cables.csv");
}

CatalogueSources catalogueSources(const char *xdgConfigHome, const char *home)
{
    return catalogueSourcesAt(detail::kInstalledCataloguePath, xdgConfigHome, home, "cables.csv");
}

CatalogueSources catalogueSources()
{
    // getenv may return nullptr; userCatalogueFile then falls back to HOME or gives an empty path.
    return catalogueSources(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::variant<CableCatalogue, std::string> loadCatalogue(const CatalogueSources &sources)
{
    // The compiled-in text is used only when sources.shipped is empty.
    return loadCatalogueOf<CableCatalogue>(sources, detail::kShippedCatalogue, readCatalogue);
}

} // namespace plan
