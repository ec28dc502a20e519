#pragma once
// Plant files in and out of the window. Reading goes through plan::PlantFile, the one reader of
// plant files, so that the window opens whatever the plan command reads; writing is CSV in the
// plan's dialect (files/csv_writer.h), UTF-8, through the all-or-nothing writer: a failure
// leaves an earlier file as it was.

#include <string>
#include <vector>

#include "planner/plant_document.h"

namespace planner {

struct OpenedPlant {
    bool opened = false;    // false: nothing usable; error says why
    std::string error;      // "cannot read x.csv: No such file", "line 1: no column 'R'"
    PlantDocument document; // where opened
    // Each line that could not be read, with why, in the order of the file ("line 4 has 3
    // cells where the header has 7"), and a failure that ended reading part-way.
    std::vector<std::string> skipped;
};

// Reads a plant file with the cells separated as the separator asks (plan::PlantFile). A row
// that cannot be read is left out and named in skipped; the rows read before a failure of
// reading are kept.
OpenedPlant openPlant(const std::string &path, char separator);

// Writes the document as a plant file, CSV with the delimiter that goes with the separator: the
// header's cells as they came, then each row (writtenColumns). Returns 0, or the errno of the
// failure; a failure leaves an earlier file as it was.
int savePlant(const std::string &path, const PlantDocument &document, char separator);

// Whether a file of that name is written over when saved, rather than saved under another
// name: a plant read from a spreadsheet's own format is never written over as CSV.
//   writesInPlace("anlage.csv") -> true, writesInPlace("anlage.xlsx") -> false
bool writesInPlace(const std::string &path);

} // namespace planner
