#pragma once
// Plant files in and out of the window. Reading goes through plan::PlantFile, the one reader of
// plant files, so that the window opens whatever the plan command reads (CSV in its encodings
// and separators, .xlsx, .ods); writing is CSV in the plan's dialect (files/csv_writer.h),
// UTF-8, through the all-or-nothing writer: a failure leaves an earlier file as it was. Both
// take the SHA-256 of the bytes read or written, which the form names: as the plan command
// does, the file is copied once as it is read (files/temporary_copy.h) and the copy is judged,
// so that the digest is that of exactly the bytes the window shows.

#include <optional>
#include <string>
#include <vector>

#include "files/text_encoding.h"
#include "plan/plant_file.h"
#include "planner/plant_document.h"

namespace planner {

// How a plant file was read, as plan::PlantFile reports it.
struct ReadAs {
    plan::PlantFormat format = plan::PlantFormat::Csv;
    files::Encoding encoding = files::Encoding::Utf8; // of a CSV file
    std::optional<char> delimiter;                    // a CSV file's cells' separator

    bool operator==(const ReadAs &) const = default;
};

struct OpenedPlant {
    bool opened = false;    // false: nothing usable; error says why
    std::string error;      // the reader's reason: "No such file or directory", "line 1: no
                            // column 'R'", "line 2 is longer than 1 MiB, the most a row may be"
    std::string sha256;     // of the bytes read, in lower-case hexadecimal
    PlantDocument document; // where opened
    ReadAs readAs;          // where opened
    // Each line that could not be read, with why, in the order of the file ("Zeile 4 hat 3
    // Zellen, die Kopfzeile hat 7"), and a failure that ended reading part-way.
    std::vector<std::string> skipped;
    // The lines of the file that did not become a row: one for each of skipped, but all the
    // lines a quote never closed took into its row ("Zeilen 3–5 wurden nicht gelesen: …").
    std::size_t linesLeftOut = 0;
};

// Reads a plant file with the cells separated as the separator asks (plan::PlantFile). A row
// that cannot be read is left out and named in skipped; the rows read before a failure of
// reading are kept. Every cell of a row comes back in its column, the columns the plan reads
// and those it passes through alike.
OpenedPlant openPlant(const std::string &path, char separator);

struct SavedPlant {
    bool saved = false; // false: nothing written; error says why
    std::string error;  // the system's reason: "No space left on device", "File too large"
    ReadAs written;     // where saved: how the file reads now, UTF-8 CSV with its delimiter
    std::string sha256; // where saved: of the bytes written, in lower-case hexadecimal
};

// Writes the document as a plant file, UTF-8 CSV with the delimiter given, or where none is
// given the one that goes with the separator: the header's cells as they came, then each row
// (writtenColumns). A failure leaves an earlier file as it was.
SavedPlant savePlant(const std::string &path, const PlantDocument &document, char separator,
                     std::optional<char> delimiter = std::nullopt);

// Saves a plant read as readAs under the name path: with the delimiter savedDelimiter gives for
// the name and how it was read, else the one that goes with the separator.
//   a plant read with ',' saved as "anlage.csv" -> written.delimiter ','
//   the same saved as "anlage.tsv"              -> '\t'
//   a new plant with the separator ','          -> ';'
SavedPlant savePlantAs(const std::string &path, const PlantDocument &document, char separator,
                       const ReadAs &readAs);

// What saving the window's file (not under another name) comes to, the gravest question first.
enum class SaveOver {
    Write,     // write it back as it was read
    SaveAs,    // there is no file yet, or it is a spreadsheet, never written over as CSV
    DropLines, // lines of it were left out on opening (linesLeftOut): writing over drops them
    Recode,    // it is CSV in another encoding: writing it over makes it UTF-8
};
//   saveOver("", {})                                       -> SaveAs
//   saveOver("/p/a.xlsx", {PlantFormat::Xlsx})             -> SaveAs
//   saveOver("/p/a.csv", {Csv, Encoding::Utf8}, 2)         -> DropLines
//   saveOver("/p/a.csv", {Csv, Encoding::Windows1252})     -> Recode
SaveOver saveOver(const std::string &path, const ReadAs &readAs, std::size_t linesLeftOut = 0);

// Whether a file of that name would be one of a spreadsheet's own formats, which the window
// does not write (it writes CSV).
//   spreadsheetName("anlage.xlsx") -> true, spreadsheetName("anlage.csv") -> false
bool spreadsheetName(const std::string &path);

// The delimiter a plant saved under that name gets: a tab for a name on .tsv or .tab, as such
// a name promises; otherwise the one the plant was read with, if any.
//   savedDelimiter("anlage.tsv", ';') -> '\t', savedDelimiter("anlage.csv", ',') -> ','
std::optional<char> savedDelimiter(const std::string &path, std::optional<char> readWith);

} // namespace planner
