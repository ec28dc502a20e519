/*
 * Helpers the catalogue commands share: naming where an entry comes from, the footer under the
 * table, and checking a catalogue command's arguments.
 */
#include "cli/catalogue_command.h"

namespace cli {

std::string originName(const std::string &origin, const std::vector<plan::CatalogueFile> &files)
{
    if (origin == plan::kCompiledIn)
        return "eingebaut";
    // files must hold at least one file. Any origin other than the first file's is the user's.
    return origin == files.front().origin ? "installiert" : "eigene Datei";
}

std::string catalogueFooter(const std::string &notes, const std::vector<plan::CatalogueFile> &files)
{
    std::string text;
    if (!notes.empty())
        text += "\nHinweise:\n" + notes;
    text += "\nKatalog: ";
    for (const plan::CatalogueFile &file : files) {
        // Comparing addresses puts "; " between files but not before the first.
        if (&file != &files.front())
            text += "; ";
        // Exactly one entry reads "Eintrag"; any other count, zero included, reads "Einträge".
        text += file.origin + " (" + std::to_string(file.entries) +
                (file.entries == 1 ? " Eintrag)" : " Einträge)");
    }
    return text + '\n';
}

namespace detail {

std::optional<std::pair<char, bool>> catalogueArguments(const Arguments &arguments,
                                                        std::string_view name)
{
    if (!arguments.texts().empty()) {
        usageError(std::string(name) + " takes no texts");
        return std::nullopt;
    }
    const std::string *format = arguments.value("format");
    if (format != nullptr && *format != "text" && *format != "csv") {
        usageError("--format takes text or csv");
        return std::nullopt;
    }
    // The format is checked before the separator, so a bad --format is reported first.
    const auto separator = decimalSeparator(arguments);
    if (!separator)
        return std::nullopt;
    return std::pair{*separator, format != nullptr && *format == "csv"};
}

} // namespace detail

} // namespace cli
