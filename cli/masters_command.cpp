// mbuscalc masters: the master catalogue in force, every entry with its figures and its source,
// as an aligned table or as a catalogue file to start one's own from.

#include <string>
#include <vector>

#include "cli/catalogue_command.h"
#include "cli/command.h"
#include "cli/text_output.h"
#include "files/csv_writer.h"
#include "plan/master_catalogue.h"

namespace cli {

namespace {

// The figure texts of an entry by their column's name.
const std::string &figure(const plan::MasterEntry &entry, std::string_view column)
{
    // Starts at 1 because column 0 of kMasterColumns is the designation, which figureTexts does
    // not hold; the text of the column found at `at` therefore sits at at - 1.
    std::size_t at = 1;
    while (plan::kMasterColumns[at] != column)
        ++at;
    return entry.figureTexts[at - 1];
}

// A figure in the separator in force, or "–" where the entry has none.
std::string shown(const plan::MasterEntry &entry, std::string_view column, char separator)
{
    // An empty figure text means the entry gives no such figure and is shown as a dash; any other
    // text goes through plan::inSeparator for the separator in force.
    const std::string &text = figure(entry, column);
    return text.empty() ? "–" : plan::inSeparator(text, separator);
}

// The master's own capacitance rule in short, or the window's.
std::string capacitanceRule(const plan::MasterEntry &entry, char separator)
{
    // Without figures of its own the entry falls under the window's rule, shown as fixed text: 1
    // nF a meter and the budgets at 300, 2400 and 9600 Bit/s.
    if (!entry.figures.capacitance)
        return "1 nF/Zähler; 1000/300/100";
    // Example: with master_nf 10, slave_nf 1 and budgets 1000, 300 and 100, this gives "10 nF + 1
    // nF/Zähler; 1000/300/100".
    return shown(entry, "master_nf", separator) + " nF + " + shown(entry, "slave_nf", separator) +
           " nF/Zähler; " + shown(entry, "budget_300_nf", separator) + "/" +
           shown(entry, "budget_2400_nf", separator) + "/" +
           shown(entry, "budget_9600_nf", separator);
}

// The entries as a table, then how each entry's figures were read, then the files read.
void writeMasterTable(const plan::MasterCatalogue &catalogue, char separator, files::Output &out)
{
    // The header row comes first; every row pushed below must have the same eleven cells in this
    // order.
    std::vector<std::vector<std::string>> rows{
        {"Master", "Lasten", "Space (V)", "Ri (Ohm)", "Nenn (mA)", "Abschalt (mA)", "Warn (mA)",
         "Antwort (mA)", "Kapazität (nF)", "Katalog", "Quelle"}};
    std::string notes;
    for (const plan::MasterEntry &entry : catalogue.entries()) {
        std::string name = entry.designation;
        // Both sides go through plan::foldDesignation, so the default master is marked however its
        // designation is written in the catalogue.
        if (plan::foldDesignation(name) == plan::foldDesignation(plan::kDefaultMaster))
            name += " (Vorgabe)";
        rows.push_back({name, shown(entry, "unit_loads", separator),
                        shown(entry, "space_v", separator), shown(entry, "ri_ohm", separator),
                        shown(entry, "rated_ma", separator), shown(entry, "cutoff_ma", separator),
                        shown(entry, "warning_ma", separator), shown(entry, "reply_ma", separator),
                        capacitanceRule(entry, separator),
                        originName(entry.origin, catalogue.files()), entry.source});
        // Only entries with a note add a footer line, indented by two spaces and headed by the
        // designation.
        if (!entry.note.empty())
            notes += "  " + entry.designation + ": " + entry.note + '\n';
    }
    writeAlignedTable(rows, out);
    out.write(catalogueFooter(notes, catalogue.files()));
}

// The entries in the catalogue's own dialect, under its own columns.
void writeMasterCatalogue(const plan::MasterCatalogue &catalogue, files::Output &out)
{
    // The delimiter follows plan::kCatalogueSeparator, not the user's --decimal-separator, so the
    // written file keeps the catalogue's own dialect.
    files::CsvWriter csv(out, files::csvDelimiter(plan::kCatalogueSeparator));
    // The header is the catalogue's column names, in the order each row's cells follow:
    // designation, the figure texts, source, note.
    for (const std::string_view name : plan::kMasterColumns)
        csv.cell(name);
    csv.endRow();
    for (const plan::MasterEntry &entry : catalogue.entries()) {
        csv.cell(entry.designation);
        // The figure texts are written as they were read, not through inSeparator, so a missing
        // figure stays an empty cell and the file reads back unchanged.
        for (const std::string &text : entry.figureTexts)
            csv.cell(text);
        csv.cell(entry.source);
        csv.cell(entry.note);
        csv.endRow();
    }
    // The writer may still hold cells; they reach the output only with this flush.
    csv.flush();
}

// The same sources as loadNamedMaster uses; the result is either the catalogue or the reason it
// could not be read.
std::variant<plan::MasterCatalogue, std::string> loadMasters()
{
    return plan::loadMasterCatalogue(plan::masterCatalogueSources());
}

int runMasters(const Arguments &arguments)
{
    // The loader and both writers go to runCatalogueCommand together with the arguments and the
    // command's name.
    return runCatalogueCommand(arguments, "masters", loadMasters, writeMasterTable,
                               writeMasterCatalogue);
}

// Only the text table takes the separator; the CSV writer always uses the catalogue's own, so
// --decimal-separator has no effect with --format csv.
constexpr Option kMastersOptions[] = {kSeparatorOption,
                                      {"format", "FORMAT",
                                       "text (an aligned table, the default), or csv: the entries\n"
                                       "as a catalogue file, to begin one's own from"}};

} // namespace

// Name, usage line, one-line summary, long help, options and run function, in that order.
const Command kMastersCommand{
    "masters",
    "masters [--decimal-separator=C] [--format text|csv]",
    "the master catalogue: every master by name with its figures and source",
    "Lists the masters by name with the figures their rules take: the unit loads, the lowest\n"
    "space voltage at no load (the farthest slave needs 12 V of it), the internal resistance,\n"
    "the rated current, the current at which the master cuts off and the one at which it\n"
    "warns, what a replying slave draws more, the master's own capacitance rule (its own nF,\n"
    "nF a meter, the budgets at 300/2400/9600 Bit/s) or the window's, the catalogue it comes\n"
    "from and the source of its figures; the notes say how each entry's figures were read.\n"
    "Standard, the default, holds the window's rules: 28 V less 12 V gives its 16 V. The\n"
    "shipped catalogue is installed as share/mbusplan/masters.csv (and compiled in); entries of\n"
    "$XDG_CONFIG_HOME/mbusplan/masters.csv (default ~/.config/mbusplan/masters.csv) are added,\n"
    "and replace a shipped one of the same name. The catalogue is CSV with ';' between cells\n"
    "and ',' as the decimal mark, as the cable catalogue.\n",
    kMastersOptions,
    runMasters};

} // namespace cli
