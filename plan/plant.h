#pragma once
// A whole plant: one planned segment a row of a plant file (CSV, .xlsx or .ods, read by
// plan/plant_file.h), each judged (plan/verdict.h), and the plant's verdict, which its weakest
// segment governs.
//
//   segment;cable;R;C;N;L;remarks          (columns in any order; cable and remarks optional,
//   S1;J-Y(St)Y 2x2x0,8;75;50;50;2;Keller   others passed through)
//
// Each cell is a text as a field of the window would hold it. A row that cannot be read (too
// few or too many cells) is answered with its reason and the next row is read; a header that
// is missing, lacks a column or names one twice makes the file unusable.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plan/verdict.h"

namespace plan {

// Where each column stands in the file's rows.
struct PlantColumns {
    std::size_t count = 0; // cells a row has
    std::size_t segment = 0, resistance = 0, capacitance = 0, meters = 0, length = 0;
    std::optional<std::size_t> cable, remarks;
    std::vector<std::size_t> passed;      // every other column, in the file's order
    std::vector<std::string> passedNames; // their names
};

// The columns of a header (names compared after spaces around them are dropped), or why the
// header is unusable: "no column 'L'", "the column 'R' stands twice", "no header".
std::variant<PlantColumns, std::string> readPlantHeader(const std::vector<std::string> &cells);

// The columns the plan reads as numbers (R, C, N, L), where a spreadsheet's date, time,
// boolean or error cell makes the row unreadable. A column added that is read as a number
// belongs here.
std::vector<std::size_t> numericColumns(const PlantColumns &columns);

// One row of the plant file.
struct PlantSegment {
    std::size_t line = 0; // where the row begins in the file
    std::string name, cable, remarks;
    std::string resistance, capacitance, meters, length;
    std::vector<std::string> passed; // the passed-through cells, as PlantColumns::passed
    std::string rowError;            // set where the row could not be read
};

// The row's cells under the columns; a row of the wrong width gets its reason and keeps what
// cells it has (the segment's name where there is one).
PlantSegment readPlantRow(const PlantColumns &columns, std::vector<std::string> &&cells,
                          std::size_t line);

// A segment and its verdict: the status ok, missing or error, and the message.
struct JudgedSegment {
    PlantSegment segment;
    SegmentVerdict verdict;
    bus::Status status = bus::Status::Ok;
    std::string message;
};

JudgedSegment judgePlantSegment(PlantSegment segment, char separator);

// The plant's verdict, gathered one segment at a time: the highest rate at which every segment
// works, and the segments that fail at the rate above it (or at 300 Bit/s, where none is
// reached), which are the ones to re-size.
class PlantVerdict {
public:
    void add(const JudgedSegment &judged);

    // The highest rate at which every segment works; nullptr where there is none (or no
    // segment).
    const bus::Rate *highestRate() const;
    // The rate the failing segments fail at: the lowest above highestRate() (above none: the
    // lowest of all) at which some segment fails; nullptr where none does.
    const bus::Rate *nextRate() const;
    // The names of the segments that fail at nextRate(), in the file's order.
    std::vector<std::string> failing() const;
    std::size_t segments() const { return m_segments; }
    // Whether every segment works at some rate (the plan's exit status).
    bool everySegmentHasARate() const { return m_withoutRate == 0; }

private:
    std::optional<std::size_t> highestIndex() const;
    std::optional<std::size_t> nextIndex() const;

    std::size_t m_segments = 0;
    std::size_t m_withoutRate = 0;
    // The failing segments' names at each rate.
    std::array<std::vector<std::string>, 3> m_failingAt;
};

// The columns of the plan's answer, in order: segment, cable, R, C, N, L, the length page's
// keys, the count page's keys (each page's "baud" as length_baud and count_baud), per rate
// works_r, limit_r, margin_km_r, margin_meters_r, then highest_rate, status, message, then the
// passed-through columns (a name the answer already has gets "input_" before it).
std::vector<std::string> planColumns(const PlantColumns &columns);

// A judged segment's cells under planColumns(): the inputs as given, the results written (empty
// where a page stopped), "yes"/"no", the limiting rule and the margins per rate (empty where
// the segment could not be judged), the highest rate ("9600", "2400", "300" or empty), the
// status and the message.
std::vector<std::string> planCells(const JudgedSegment &judged);

} // namespace plan
