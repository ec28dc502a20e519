#pragma once
// A plant as the window holds it: the plant file's header and rows, every cell the text as read
// or typed, in the file's column order. Columns the window does not show stay in their place
// and go back into the file as they came. A shown column the file lacks (kInputColumns) is
// added at the end, and written only where some row holds a text in it.
//
//   header  segment;R;C;N;L;floor;cable;remarks   (cable and remarks added: the file lacked them)
//   row     S1;75;50;50;2;3;;

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "plan/plant.h"
#include "planner/input_columns.h"

namespace planner {

using Row = std::vector<std::string>;

struct PlantDocument {
    std::vector<std::string> header;
    std::size_t fileColumns = 0; // the columns the file had; the rest were added
    std::vector<Row> rows;
};

// A new plant: every shown column, and one row of the window's defaults. Its file has the
// columns from segment to remarks, and each of the others where a row holds a text in it.
PlantDocument newPlant();

// A document for the header of a plant file (which plan::readPlantHeader accepts), with the
// shown columns it lacks added; no rows.
PlantDocument documentFor(std::vector<std::string> fileHeader);

// Where each shown column stands in the document's cells, in the order of kInputColumns.
// Names are compared as plan::readPlantHeader compares them.
std::array<std::size_t, kInputColumnCount> inputPositions(const PlantDocument &document);

// A new row: the defaults of kInputColumns, the segment named by newSegmentName, the other
// cells empty.
Row newRow(const PlantDocument &document, std::size_t number);
// "S1", "S2", ...: the name a new row gets, from its number in the plant.
std::string newSegmentName(std::size_t number);

// The columns of the plant file as it will be written: the file's own, then each added one in
// which some row holds a text.
std::vector<std::size_t> writtenColumns(const PlantDocument &document);

} // namespace planner
