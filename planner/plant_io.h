#pragma once
// Plant files in and out of the window. Reading goes through plan::PlantFile, the one reader of
// plant files, so that the window opens whatever the plan command reads (CSV in its encodings
// and separators, .xlsx, .ods); writing is CSV in the plan's dialect (files/csv_writer.h),
// UTF-8, through the all-or-nothing writer: a failure leaves an earlier file as it was.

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
    std::string error;      // "cannot read x.csv: No such file", "line 1: no column 'R'"
    PlantDocument document; // where opened
    ReadAs readAs;          // where opened
    // Each line that could not be read, with why, in the order of the file ("line 4 has 3
    // cells where the header has 7"), and a failure that ended reading part-way.
    std::vector<std::string> skipped;
};

// Reads a plant file with the cells separated as the separator asks (plan::PlantFile). A row
// that cannot be read is left out and named in skipped; the rows read before a failure of
// reading are kept. Every cell of a row comes back in its column, the columns the plan reads
// and those it passes through alike.
OpenedPlant openPlant(const std::string &path, char separator);

// Writes the document as a plant file, CSV with the delimiter given, or where none is given the
// one that goes with the separator: the header's cells as they came, then each row
// (writtenColumns). Returns 0, or the errno of the failure; a failure leaves an earlier file as
// it was.
int savePlant(const std::string &path, const PlantDocument &document, char separator,
              std::optional<char> delimiter = std::nullopt);

// Whether a file of that name would be one of a spreadsheet's own formats, which the window
// does not write (it writes CSV).
//   spreadsheetName("anlage.xlsx") -> true, spreadsheetName("anlage.csv") -> false
bool spreadsheetName(const std::string &path);

// The delimiter a plant saved under that name gets: a tab for a name on .tsv or .tab, as such
// a name promises; otherwise the one the plant was read with, if any.
//   savedDelimiter("anlage.tsv", ';') -> '\t', savedDelimiter("anlage.csv", ',') -> ','
std::optional<char> savedDelimiter(const std::string &path, std::optional<char> readWith);

} // namespace planner
