#pragma once
// The plan command's answer in each of its formats: as each segment is judged, its row goes to
// the writer; at the end, the plant's verdict.
//   text  an aligned table for a terminal (written at the end: the widths need every row)
//   csv   one row a segment under plan::planColumns, streamed in the sweep's dialect
//   json  one object a segment under the same keys, then {"plant":{...}}, streamed

#include <memory>
#include <string>
#include <vector>

#include "files/output.h"
#include "plan/plant.h"

namespace cli {

enum class PlanFormat { Text, Csv, Json };

class PlanWriter {
public:
    virtual ~PlanWriter() = default;
    virtual void begin(const std::vector<std::string> &columns) = 0;
    // cells are plan::planCells(judged).
    virtual void segment(const plan::JudgedSegment &judged,
                         const std::vector<std::string> &cells) = 0;
    virtual void end(const plan::PlantVerdict &plant) = 0;
};

std::unique_ptr<PlanWriter> planWriter(PlanFormat format, files::Output &out, char separator);

} // namespace cli
