/*
 * Turns a ReadProblem into the sentence a front end shows, in English or German. englishText and
 * germanText switch on the fault and fill in its line, cell, counts and text; they hand the four
 * header faults to englishHeader or germanHeader. Other comes back as its what text, unchanged, in
 * both languages. The two languages differ in places: only the German names the lines an open
 * quote took in, and only the German words a damaged file itself, where the English returns what.
 * germanKind supplies the German for a cell's kind.
 */
#include "plan/read_problem.h"

namespace plan {

namespace {

// Gives the German phrase, with its article, for what a cell holds. Uncomputed, and any value
// outside the listed kinds, falls out of the switch to the phrase for a formula never computed.
std::string_view germanKind(files::CellKind kind)
{
    switch (kind) {
    case files::CellKind::Empty:
        return "nichts";
    case files::CellKind::Text:
        return "einen Text";
    case files::CellKind::Number:
        return "eine Zahl";
    case files::CellKind::Date:
        return "ein Datum";
    case files::CellKind::Time:
        return "eine Uhrzeit";
    case files::CellKind::Boolean:
        return "einen Wahrheitswert";
    case files::CellKind::Error:
        return "einen Fehlerwert";
    case files::CellKind::Uncomputed:
        break;
    }
    return "eine Formel, die das Programm, das die Datei schrieb, nie berechnet hat";
}

std::string englishHeader(const ReadProblem &p)
{
    // Without a place (line 0), the reason alone.
    const std::string at =
        p.line == 0 ? "" : (p.inSheet ? "row " : "line ") + std::to_string(p.line) + ": ";
    std::string text;
    switch (p.fault) {
    case ReadFault::NoColumn:
        text = at + "no column '" + p.what + "'";
        break;
    case ReadFault::ColumnTwice:
        return at + "the column '" + p.what + "' stands twice";
    case ReadFault::NoHeader:
        // For a sheet the message names the sheet held in what and leaves out the place.
        return p.inSheet ? "the sheet '" + p.what + "' holds no header" : at + "no header";
    // Called from englishText, the only fault left here is HeaderBytes, whose what names the
    // encoding.
    default:
        return at + "the header holds bytes that are no valid " + p.what;
    }
    if (!p.shown.empty())
        text += ": the header reads \"" + p.shown + "\"";
    if (p.separators)
        text += " (its cells separated by ';', ',' or a tab)";
    return text;
}

// Follows englishHeader case by case, but always calls the place Zeile, whether it is a line or a
// sheet's row.
std::string germanHeader(const ReadProblem &p)
{
    const std::string at = p.line == 0 ? "" : "Zeile " + std::to_string(p.line) + ": ";
    std::string text;
    switch (p.fault) {
    case ReadFault::NoColumn:
        text = at + "keine Spalte „" + p.what + "“";
        break;
    case ReadFault::ColumnTwice:
        return at + "die Spalte „" + p.what + "“ steht zweimal";
    case ReadFault::NoHeader:
        return p.inSheet ? "das Blatt „" + p.what + "“ hat keine Kopfzeile"
                         : at + "keine Kopfzeile";
    default:
        return at + "die Kopfzeile enthält Bytes, die kein gültiges " + p.what + " sind";
    }
    if (!p.shown.empty())
        text += ": die Kopfzeile lautet „" + p.shown + "“";
    if (p.separators)
        text += " (ihre Zellen getrennt durch „;“, „,“ oder einen Tabulator)";
    return text;
}

} // namespace

std::string englishText(const ReadProblem &p)
{
    // Built once for the row faults; the cell faults name p.cell instead, and the workbook faults
    // name no place at all.
    const std::string line = "line " + std::to_string(p.line);
    switch (p.fault) {
    case ReadFault::RowWidth:
        return line + " has " + std::to_string(p.count) + (p.count == 1 ? " cell" : " cells") +
               " where the header has " + std::to_string(p.limit);
    case ReadFault::CellKind:
        return "cell " + p.cell + " holds " + std::string(files::cellKindName(p.kind));
    case ReadFault::CellOutside:
        return "cell " + p.cell + " lies outside the header's " + std::to_string(p.limit) +
               " columns";
    case ReadFault::InvalidBytes:
        return line + " holds bytes that are no valid " + p.what;
    // In English an open quote names only the line it starts on, whatever firstLine and lastLine
    // hold.
    case ReadFault::OpenQuote:
        return line + " opens a quote that is never closed";
    case ReadFault::Uncomputed:
        return "cell " + p.cell + " holds " +
               std::string(files::cellKindName(files::CellKind::Uncomputed)) +
               ": open and save the file in a spreadsheet";
    case ReadFault::OldWorkbook:
        return "an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx, .ods or "
               "CSV";
    case ReadFault::EncryptedWorkbook:
        return "an encrypted workbook, which is not read: save it without a password";
    case ReadFault::ExcelXml:
        return "an Excel 2003 XML spreadsheet, which is not read: save it as .xlsx, .ods or CSV";
    case ReadFault::NoColumn:
    case ReadFault::ColumnTwice:
    case ReadFault::NoHeader:
    case ReadFault::HeaderBytes:
        return englishHeader(p);
    // A damaged file's what already holds its reason in English, so it falls through with Other to
    // be returned as it stands.
    case ReadFault::Damaged:
    case ReadFault::Other:
        break;
    }
    return p.what;
}

std::string germanText(const ReadProblem &p)
{
    const std::string line = "Zeile " + std::to_string(p.line);
    switch (p.fault) {
    case ReadFault::RowWidth:
        return line + " hat " + std::to_string(p.count) + (p.count == 1 ? " Zelle" : " Zellen") +
               ", die Kopfzeile hat " + std::to_string(p.limit);
    case ReadFault::CellKind:
        return "Zelle " + p.cell + " enthält " + std::string(germanKind(p.kind));
    case ReadFault::CellOutside:
        return "Zelle " + p.cell + " liegt außerhalb der " + std::to_string(p.limit) +
               " Spalten der Kopfzeile";
    case ReadFault::InvalidBytes:
        return line + " enthält Bytes, die kein gültiges " + p.what + " sind";
    case ReadFault::OpenQuote: {
        const std::string opens = line + " öffnet ein Anführungszeichen, das nie geschlossen wird";
        // Where the row took no more than one line, including when both are left at 0, only the
        // opening line is named; otherwise the range of lines not read comes first.
        if (p.lastLine <= p.firstLine)
            return opens;
        return "Zeilen " + std::to_string(p.firstLine) + "–" + std::to_string(p.lastLine) +
               " wurden nicht gelesen: " + opens;
    }
    case ReadFault::Uncomputed:
        return "Zelle " + p.cell + " enthält " + std::string(germanKind(p.kind)) +
               ": öffnen und speichern Sie die Datei in einer Tabellenkalkulation";
    case ReadFault::OldWorkbook:
        return "eine Excel-97-2003-Arbeitsmappe (.xls), die nicht gelesen wird: speichern Sie sie "
               "als .xlsx, .ods oder CSV";
    case ReadFault::EncryptedWorkbook:
        return "eine verschlüsselte Arbeitsmappe, die nicht gelesen wird: speichern Sie sie ohne "
               "Kennwort";
    case ReadFault::ExcelXml:
        return "eine Excel-2003-XML-Tabelle, die nicht gelesen wird: speichern Sie sie als .xlsx, "
               ".ods oder CSV";
    // Unlike the English, the German words a damaged file itself and leaves out the English reason
    // in what.
    case ReadFault::Damaged:
        return "eine beschädigte oder unvollständige Tabellendatei, die nicht gelesen wird";
    case ReadFault::NoColumn:
    case ReadFault::ColumnTwice:
    case ReadFault::NoHeader:
    case ReadFault::HeaderBytes:
        return germanHeader(p);
    // Other keeps its English text in the German answer too.
    case ReadFault::Other:
        break;
    }
    return p.what;
}

} // namespace plan
