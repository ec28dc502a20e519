#pragma once
// The columns of the plan's answer, in one table: each column's key (CSV header, JSON key),
// its German heading (the text table), what kind of cell it holds, when it stands (the
// layout: the master's capacity, the distribution, the commissioning figures, a measured
// value), in which answers it stands, and how its cell is taken from a judged segment. The
// CSV, JSON Lines, text and workbook answers all read it; the German words of a verdict cell
// come from plan/verdict_words.h.
//
//   key          heading     kind     answers           cell
//   segment      Segment     Input    csv json xlsx txt the name
//   works_300    300 Bits/s  Works    csv json xlsx     "yes" / "no"
//   rate_300     300 Bits/s  Words    txt               "ja, Versorgung, 0,844 km"
//
// A column of a row of another kind (a bus) gets a table of its own with the same shape:
// AnswerColumn<Row> takes the row its cells are read from.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plan/plant.h"

namespace plan {

// The answers a column stands in, as bits.
enum AnswerSet : unsigned {
    kCsv = 1,
    kJson = 2,
    kXlsx = 4,
    kText = 8,
    kWindow = 16,                    // the plant window's verdict columns
    kForm = 32,                      // the summary table of the documentation form
    kMachine = kCsv | kJson | kXlsx, // the answers under the keys, with "yes" and "no"
};

// What a cell holds, for a writer that shows kinds differently (the workbook's number cells
// and colours).
enum class AnswerKind {
    Text,        // an input's text, a name
    Number,      // an input or a result that may be a number cell
    Choice,      // one of a few words, in a column as wide as a number's
    Works,       // whether the segment works at a rate
    Limit,       // the limiting rule
    Margin,      // a margin, a number
    HighestRate, // the highest rate
    Status,      // ok, missing, error
    Message,     // the failure and the notes
    Figure,      // a commissioning figure
    Measured,    // a measured text
    Deviation,   // whether it deviates
    Words,       // a verdict in German words
};

// When a column stands.
enum class Presence {
    Always,
    Master,        // the file's master_ul or the option
    NamedMaster,   // the file's master, --master or --fault-ma
    Distribution,  // the file's distribution
    Commissioning, // the option, or a measured column
    CommissioningAndDistribution,
    Measured,    // the measured column of the index the file has (commissioning with it)
    AnyMeasured, // any measured column
    Bus,         // the file's bus column
};

// How a column repeats: once, once a rate of bus::kRates ("works_" + "300"), or once a result
// of a page (the page's result keys, its "baud" as "length_baud" or "count_baud").
enum class Repeat { Once, Rates, LengthResults, CountResults };

template <class Row> struct AnswerColumn {
    std::string_view key;     // the key, or for Rates its prefix
    std::string_view heading; // German; for Rates before the baud ("Grenze bei 300"), empty:
                              // the rate's label
    AnswerKind kind;
    Presence presence;
    unsigned answers; // AnswerSet bits
    Repeat repeat = Repeat::Once;
    std::size_t index = 0; // the measured quantity of kMeasured, for Measured and Deviation
    // Writes the cell of the row into out (reused from the row before): for a repeated column
    // the rate's or result's position is `at`.
    void (*cell)(const Row &row, std::size_t at, std::string &out) = nullptr;
};

using SegmentColumn = AnswerColumn<JudgedSegment>;

// The segments' columns in the answers' order.
std::span<const SegmentColumn> segmentColumns();

// A column as it stands in one answer: the table's column, the rate's or result's position for
// a repeated one, its key and its heading.
struct PlacedColumn {
    const SegmentColumn *column = nullptr; // nullptr: a passed-through column
    std::size_t at = 0;                    // for a repeated column; for a passed one, its place
    std::string key;
    std::string heading;
};

// A column's heading at the rate or result `at`: "Grenze bei 300", "300 Bits/s", "Meldung".
std::string columnHeading(const SegmentColumn &column, std::size_t at);

// The columns of one answer (one bit of AnswerSet) for the layout, then the passed-through
// columns of the file (a key the answer already has gets "input_" before it; in the text table
// and the window they do not stand).
std::vector<PlacedColumn> placeColumns(unsigned answer, const PlanLayout &layout,
                                       const PlantColumns &columns);

// The cells of a judged segment under the placed columns, into cells whose strings are reused.
void answerCells(const JudgedSegment &judged, const std::vector<PlacedColumn> &columns,
                 std::vector<std::string> &cells);

// The keys of the CSV answer, in order: segment, cable, R, C, N, L, [master_ul], [master,
// budget_v, master_current_ma, current_margin_ma], [distribution], the length page's keys, the
// count page's keys (each page's "baud" as length_baud and count_baud), [even_max_length_km,
// even_max_meters], per rate works_r, limit_r, margin_km_r, margin_meters_r, then highest_rate,
// status, message, [loop_ohm, (measured_loop_ohm, deviates_loop_ohm), planned_capacitance_nf,
// idle_current_ma, (measured_idle_ma, deviates_idle_ma), drop_v, (even_drop_v),
// (measured_voltage_v, deviates_voltage_v)], then the passed-through columns (a name the answer
// already has gets "input_" before it). The bracketed ones stand where the layout has them: with
// the default layout the answer is as it was before the plant's own rules.
std::vector<std::string> planColumns(const PlantColumns &columns, const PlanLayout &layout = {});

// A judged segment's cells under planColumns() (its passed cells under as many passed
// columns): the inputs as given (R and C as filled, the master's capacity in force), the
// results written (empty where a page stopped), the spread supply's length and meters for an
// even segment, "yes"/"no", the limiting rule and the margins per rate (empty where the
// segment could not be judged), the highest rate ("9600", "2400", "300" or empty), the status
// and the message, the commissioning figures and what was measured ("yes"/"no" where it
// deviates more than 10 %, empty where not compared).
std::vector<std::string> planCells(const JudgedSegment &judged, const PlanLayout &layout = {});

} // namespace plan
