#pragma once
// A problem found while reading a plant file, as a value: what it is, where it stands and its
// figures. The front ends word it: the command line in English (englishText, as its answers
// have always read), the plant window and the documentation form in German (germanText).
//   {ReadFault::CellKind, 0, "F7", 0, 0, {}, files::CellKind::Date}
//     englishText -> "cell F7 holds a date",  germanText -> "Zelle F7 enthält ein Datum"
//   {ReadFault::RowWidth, 3, {}, 2, 5}
//     englishText -> "line 3 has 2 cells where the header has 5"
//     germanText  -> "Zeile 3 hat 2 Zellen, die Kopfzeile hat 5"
//   {ReadFault::OpenQuote, 3, ... firstLine 3, lastLine 5}
//     englishText -> "line 3 opens a quote that is never closed"
//     germanText  -> "Zeilen 3–5 wurden nicht gelesen: Zeile 3 öffnet ein Anführungszeichen,
//                     das nie geschlossen wird"
// A problem the readers below plan/ name in their own words (a limit, the system's reason) is
// Other, its English text kept as it is in both.

#include <cstddef>
#include <string>

#include "files/sheet.h"

namespace plan {

enum class ReadFault {
    RowWidth,          // line: the row's; count: its cells; limit: the header's
    CellKind,          // cell holds a kind of cell its column cannot take
    CellOutside,       // cell lies outside the header's limit columns
    InvalidBytes,      // line holds bytes that are no valid text in what (the encoding's name)
    OpenQuote,         // line opens a quote that is never closed; its row took firstLine to
                       // lastLine into it, where it took more than one line
    Uncomputed,        // cell holds a formula never computed
    OldWorkbook,       // the file is an .xls
    EncryptedWorkbook, // the file is a workbook saved with a password
    ExcelXml,          // the file is Excel's XML spreadsheet of 2003
    Damaged,           // the file is a damaged or cut archive; what: the reason in English
    // The header, at line (a sheet's row where inSheet), shown as it reads where shown is set,
    // with the separators' hint where separators is:
    NoColumn,    // what: the column's key
    ColumnTwice, // what: the name that stands twice
    NoHeader,    // none at all; what: the sheet's name where inSheet
    HeaderBytes, // it holds bytes that are no valid text in what (the encoding's name)
    Other,       // what: the English text
};

struct ReadProblem {
    ReadFault fault = ReadFault::Other;
    std::size_t line = 0;
    std::string cell; // "F7"
    std::size_t count = 0;
    std::size_t limit = 0;
    std::string what;
    files::CellKind kind = files::CellKind::Empty;
    bool inSheet = false;
    std::string shown = {};
    bool separators = false;
    std::size_t firstLine = 0; // the lines that did not become a row, where they are more than
    std::size_t lastLine = 0;  // the one named (OpenQuote)
};

std::string englishText(const ReadProblem &problem);
std::string germanText(const ReadProblem &problem);

} // namespace plan
