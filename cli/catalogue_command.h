#pragma once
// What `mbuscalc cables` and `mbuscalc masters` share: a catalogue in force listed as an
// aligned table (the entries, the notes on how their figures were read, the files read) or in
// the catalogue's own dialect, to begin one's own file from. Each command keeps its columns.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/command.h"
#include "cli/exit_status.h"
#include "cli/standard_output.h"
#include "files/output.h"
#include "plan/catalogue_file.h"

namespace cli {

// Where an entry of a catalogue comes from: "eingebaut" (compiled in), "installiert" (the
// first file read, the shipped one) or "eigene Datei" (the user's).
std::string originName(const std::string &origin, const std::vector<plan::CatalogueFile> &files);

// What follows a catalogue's table: its notes under "Hinweise:" where there are any (each
// "  designation: note" and a line end), then the files read:
//   "\nKatalog: eingebaut (12 Einträge); /home/a/.config/mbusplan/cables.csv (1 Eintrag)\n"
std::string catalogueFooter(const std::string &notes,
                            const std::vector<plan::CatalogueFile> &files);

// The catalogue command `name` on its arguments: no texts, --format text (the default) or csv,
// the decimal separator; the catalogue loaded, or its reason as a usage error; then the table
// with the separator, or the catalogue's own file. The exit status.
template <class Catalogue>
int runCatalogueCommand(const Arguments &arguments, std::string_view name,
                        std::variant<Catalogue, std::string> (*load)(),
                        void (*writeTable)(const Catalogue &, char separator, files::Output &),
                        void (*writeCsv)(const Catalogue &, files::Output &));

namespace detail {
// The arguments checked: the separator, and whether csv is asked; nullopt after a usage error
// was printed.
std::optional<std::pair<char, bool>> catalogueArguments(const Arguments &arguments,
                                                        std::string_view name);
} // namespace detail

template <class Catalogue>
int runCatalogueCommand(const Arguments &arguments, std::string_view name,
                        std::variant<Catalogue, std::string> (*load)(),
                        void (*writeTable)(const Catalogue &, char separator, files::Output &),
                        void (*writeCsv)(const Catalogue &, files::Output &))
{
    const auto asked = detail::catalogueArguments(arguments, name);
    if (!asked)
        return kExitUsage;
    auto loaded = load();
    if (const auto *reason = std::get_if<std::string>(&loaded))
        return usageError(*reason);
    const Catalogue &catalogue = std::get<Catalogue>(loaded);
    if (asked->second)
        writeCsv(catalogue, standardOutput());
    else
        writeTable(catalogue, asked->first, standardOutput());
    return finishOutput(kExitDone);
}

} // namespace cli
