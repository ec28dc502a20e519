#pragma once
// The plan command's answer in each of its formats: as each segment is judged, its row goes to
// the writer; at the end, the plant's verdict.
// Each writer takes its columns from the one table of the answer (plan/answer_columns.h).
//   text  an aligned table for a terminal (written at the end: the widths need every row; past
//         a few thousand rows they wait in a temporary file)
//   csv   one row a segment under plan::planColumns, streamed in the sweep's dialect
//   json  one object a segment under the same keys, then {"plant":{...}}, streamed
//   xlsx  a workbook: the sheet "Anlage" with the csv's rows, the verdict's cells coloured as
//         on the plant's form, and a last row with the plant's verdict; where the plant has
//         buses of two or more segments, a second sheet "Busse", a row a bus (written to a
//         named file)
// The text table and the workbook add the buses (plan/bus_summary.h) after the rows: the text
// below its table, the workbook on a sheet of its own, so that its first sheet still reads back
// as a plant file (its rows and its verdict row) and the buses' columns need no room there.

#include <memory>
#include <string>
#include <vector>

#include "files/output.h"
#include "files/xlsx_writer.h"
#include "plan/answer_columns.h"
#include "plan/plant.h"

namespace plan {
class BusSummaries;
} // namespace plan

namespace cli {

enum class PlanFormat { Text, Csv, Json, Xlsx };

class PlanWriter {
public:
    virtual ~PlanWriter() = default;
    virtual void begin(const plan::PlanLayout &layout, const plan::PlantColumns &columns) = 0;
    virtual void segment(const plan::JudgedSegment &judged) = 0;
    // False where the answer could not be written whole.
    virtual bool end(const plan::PlantVerdict &plant) = 0;
};

// The writer of text, csv or json.
std::unique_ptr<PlanWriter> planWriter(PlanFormat format, files::Output &out, char separator);

// The xlsx answer, to the file of that name. A result (R, C, N, L, a page's result, a margin)
// is a number cell where its text reads back from its double exactly, shown with the text's
// decimals ("0,416666666666667" keeps its 15); any other cell is a text cell.
class XlsxPlanWriter final : public PlanWriter {
public:
    XlsxPlanWriter(const std::string &path, char separator);
    ~XlsxPlanWriter() override;
    void begin(const plan::PlanLayout &layout, const plan::PlantColumns &columns) override;
    void segment(const plan::JudgedSegment &judged) override;
    bool end(const plan::PlantVerdict &plant) override;
    // Why the workbook could not be written, once end() is done; empty where it was.
    const std::string &problem() const;
    // The texts cut to fit their cells.
    const std::vector<std::string> &cuts() const;

private:
    // A cell: a number cell where it may be one and its text reads back exactly.
    void cell(std::size_t row, std::size_t column, const std::string &text, bool number,
              files::CellColours colours);
    void busSheet();

    std::unique_ptr<files::XlsxWriter> m_sheet;
    char m_separator;
    std::unique_ptr<plan::BusSummaries> m_buses;
    std::vector<plan::PlacedColumn> m_columns;
    std::vector<std::string> m_cells;
    std::size_t m_row = 0;
};

} // namespace cli
