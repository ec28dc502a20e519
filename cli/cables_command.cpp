// mbuscalc cables: the cable catalogue in force, every entry with its figures and its source,
// as an aligned table or as a catalogue file to start one's own from.

#include <algorithm>
#include <string>
#include <vector>

#include "cli/catalogue_command.h"
#include "cli/command.h"
#include "cli/text_output.h"
#include "files/csv_writer.h"
#include "plan/cable_catalogue.h"

namespace cli {

namespace {

// The entries as a table, then the notes where sources disagree, then the files read.
void writeCatalogueTable(const plan::CableCatalogue &catalogue, char separator, files::Output &out)
{
    // The header row is the first row of the same table, so it is aligned with the entries.
    std::vector<std::vector<std::string>> rows{
        {"Kabel", "R (Ohm/km)", "Schleife (Ohm/km)", "C (nF/km)", "Katalog", "Quelle"}};
    std::string notes;
    for (const plan::CableEntry &entry : catalogue.entries()) {
        // The resistance is shown as published, in the chosen separator, with the word for its
        // basis. The loop column holds the value taken as R.
        rows.push_back(
            {entry.designation,
             plan::inSeparator(entry.resistance, separator) +
                 (entry.basis == plan::ResistanceBasis::Loop ? " Schleife" : " je Leiter"),
             plan::inSeparator(entry.loopOhmPerKm, separator),
             plan::inSeparator(entry.capacitanceNfPerKm, separator),
             originName(entry.origin, catalogue.files()), entry.source});
        // Only entries with a note add a line, indented two spaces, in the order of the entries.
        if (!entry.note.empty())
            notes += "  " + entry.designation + ": " + entry.note + '\n';
    }
    writeAlignedTable(rows, out);
    out.write(catalogueFooter(notes, catalogue.files()));
}

// The entries in the catalogue's own dialect, under its own columns.
void writeCatalogue(const plan::CableCatalogue &catalogue, files::Output &out)
{
    // The CSV uses the catalogue's own separator whatever --decimal-separator says, so the output
    // stays in the catalogue's dialect.
    files::CsvWriter csv(out, files::csvDelimiter(plan::kCatalogueSeparator));
    // These column keys must stay in the same order as the cells written for each entry below.
    for (const char *name : {"designation", "resistance_ohm_per_km", "basis", "loop_ohm_per_km",
                             "capacitance_nf_per_km", "source", "note"})
        csv.cell(name);
    csv.endRow();
    for (const plan::CableEntry &entry : catalogue.entries()) {
        // The basis is written as its key through basisKey. Every other cell is the entry's stored
        // text as it stands.
        for (const std::string_view cell :
             {std::string_view(entry.designation), std::string_view(entry.resistance),
              plan::basisKey(entry.basis), std::string_view(entry.loopOhmPerKm),
              std::string_view(entry.capacitanceNfPerKm), std::string_view(entry.source),
              std::string_view(entry.note)})
            csv.cell(cell);
        csv.endRow();
    }
    // The writer is flushed after the last row so every cell reaches out before the command
    // returns.
    csv.flush();
}

// Adapts loadCatalogue to the argument-less loader that runCatalogueCommand takes. It returns the
// catalogue, or the reason it could not be loaded.
std::variant<plan::CableCatalogue, std::string> loadCables()
{
    return plan::loadCatalogue(plan::catalogueSources());
}

int runCables(const Arguments &arguments)
{
    // The shared template checks the arguments, loads, and picks the table or the CSV writer.
    // Catalogue is deduced as plan::CableCatalogue.
    return runCatalogueCommand(arguments, "cables", loadCables, writeCatalogueTable,
                               writeCatalogue);
}

// --format is checked by catalogueArguments to be text or csv; the table is the default when it is
// absent.
constexpr Option kCablesOptions[] = {kSeparatorOption,
                                     {"format", "FORMAT",
                                      "text (an aligned table, the default), or csv: the entries\n"
                                      "as a catalogue file, to begin one's own from"}};

} // namespace

// Defined outside the anonymous namespace so the command list can name it, while the functions it
// points to stay private to this file.
const Command kCablesCommand{
    "cables",
    "cables [--decimal-separator=C] [--format text|csv]",
    "the cable catalogue: every cable by name with its figures and source",
    "Lists the cables that a plant file's cable column may name: each with its resistance as\n"
    "published (per conductor or for the loop), the loop resistance that the supply rule takes\n"
    "as R, its capacitance, the catalogue it comes from and the source of its figures. The\n"
    "shipped catalogue is installed as share/mbusplan/cables.csv (and compiled in); entries of\n"
    "$XDG_CONFIG_HOME/mbusplan/cables.csv (default ~/.config/mbusplan/cables.csv) are added,\n"
    "and replace a shipped one of the same name. Names match after folding case, spaces and\n"
    "the decimal mark. The catalogue is CSV with ';' between cells and ',' as the decimal mark.\n",
    kCablesOptions,
    runCables};

} // namespace cli
