#pragma once
// A whole plant: one planned segment a row of a plant file (CSV, .xlsx or .ods, read by
// plan/plant_file.h), each judged (plan/verdict.h), and the plant's verdict, which its weakest
// segment governs.
//
//   segment;cable;R;C;N;L;remarks          (columns in any order; the others of kPlantColumns
//   S1;J-Y(St)Y 2x2x0,8;75;50;50;2;Keller   optional, unknown ones passed through)
//
// Each cell is a text as a field of the window would hold it. A row that cannot be read (too
// few or too many cells) is answered with its reason and the next row is read; a header that
// is missing, lacks a column or names one twice makes the file unusable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plan/cable_catalogue.h"
#include "plan/commissioning.h"
#include "plan/judging_note.h"
#include "plan/master_catalogue.h"
#include "plan/master_rules.h"
#include "plan/read_problem.h"
#include "plan/verdict.h"

namespace plan {

// What a cell of a column holds.
enum class CellKind {
    Text,
    Decimal, // read with StrToFloat and the decimal separator
    Integer, // read with StrToInt
    Choice,  // one of a few words
};

// A column the plant file may have.
struct PlantColumn {
    std::string_view key;     // its name in the file's header: "R"
    std::string_view heading; // the plant window's heading: "R (Ohm/km)"
    CellKind kind;
    bool required;
    // Other German names a header may give it ("Länge"), empty where fewer; none is another
    // column's key or heading.
    std::array<std::string_view, 3> aliases = {};
};

// Every column the plan reads, in the order the window shows them. The numeric ones (Decimal,
// Integer) hold numbers as a field would: a reader of a spreadsheet takes their cells as text
// and refuses a date or a truth value there.
inline constexpr PlantColumn kPlantColumns[] = {
    {"segment", "Segment", CellKind::Text, true, {"Name", "Segmentname", "Strang"}},
    {"cable", "Kabel", CellKind::Text, false, {"Kabeltyp", "Leitung", "Kabelbezeichnung"}},
    {"R", "R (Ohm/km)", CellKind::Decimal, true, {"Widerstand", "Kabelwiderstand"}},
    {"C", "C (nF/km)", CellKind::Decimal, true, {"Kapazität", "Kabelkapazität"}},
    {"N", "N", CellKind::Integer, true, {"N (Zähler)", "Zähler", "Anzahl Zähler"}},
    {"L", "L (km)", CellKind::Decimal, true, {"Länge", "Kabellänge"}},
    {"remarks", "Bemerkungen", CellKind::Text, false, {"Bemerkung", "Kommentar", "Notiz"}},
    {"master_ul", "Master (Lasteinheiten)", CellKind::Integer, false, {"Lasteinheiten"}},
    {"distribution", "Verteilung", CellKind::Choice, false},
    {"measured_loop_ohm", "Schleife gemessen (Ohm)", CellKind::Decimal, false},
    {"measured_idle_ma", "Ruhestrom gemessen (mA)", CellKind::Decimal, false},
    {"measured_voltage_v", "Spannungsabfall gemessen (V)", CellKind::Decimal, false},
    {"bus", "Bus", CellKind::Text, false},
    {"parent", "Abzweig von", CellKind::Text, false},
    {"master", "Mastertyp", CellKind::Text, false}, // a designation of the master catalogue
};

// The column of that name, or nullptr.
const PlantColumn *findPlantColumn(std::string_view key);

// Whether the column of that name holds numbers (Decimal or Integer).
bool isNumericPlantColumn(std::string_view key);

// Where each column stands in the file's rows.
struct PlantColumns {
    std::size_t count = 0; // cells a row has
    std::size_t segment = 0, resistance = 0, capacitance = 0, meters = 0, length = 0;
    std::optional<std::size_t> cable, remarks, masterUnitLoads, distribution;
    std::optional<std::size_t> master;                  // the master's designation
    std::array<std::optional<std::size_t>, 3> measured; // in the order of kMeasured
    std::vector<std::size_t> passed;                    // every other column, in the file's order
    std::vector<std::string> passedNames;               // their names
    // The header is one of the plan's own answers (it has highest_rate, status and message):
    // its result columns are not passed through again, and its verdict row is no segment.
    bool answer = false;
    std::optional<std::size_t> bus, parent; // the segment's bus and its branch point
};

// A header cell's name as columns are matched by it: spaces around it dropped and a run of
// them inside one ' ' (any Unicode space, and a byte order mark), letters in lower case (ASCII's
// and Latin-1's):
//   foldedColumnName(" R (Ohm/km)\u00A0") -> "r (ohm/km)",  foldedColumnName("LÄNGE") -> "länge"
std::string foldedColumnName(std::string_view cell);

// Where each column of kPlantColumns stands among a header's cells, nullopt where no cell names
// it. A cell names a column by its key as written (spaces around it and a first cell's byte
// order mark aside), else by its key, heading or an alias once folded (foldedColumnName): the
// first of these three that some cell gives wins, so that a file with both L and Länge reads
// L and passes Länge through. Where two cells name a column alike, the first.
using PlantColumnPositions = std::array<std::optional<std::size_t>, std::size(kPlantColumns)>;
PlantColumnPositions plantColumnPositions(const std::vector<std::string> &cells);

// The columns of a header (plantColumnPositions), or why the header is unusable: "no column
// 'L'", "the column 'R' stands twice" (also where "Länge" and "LÄNGE" name L). Empty cells are
// no error: their columns pass through under an empty name.
std::variant<PlantColumns, std::string> readPlantHeader(const std::vector<std::string> &cells);
// The same, its problem a value (ReadFault::NoColumn or ColumnTwice, the name in what) for the
// reader to place and a front end to word.
std::variant<PlantColumns, ReadProblem> plantHeader(const std::vector<std::string> &cells);

// Where the columns stand that the plan reads as numbers (R, C, N, L, master_ul, the measured
// values: the numeric ones of kPlantColumns), in which a spreadsheet's date, time, boolean or
// error cell makes the row unreadable.
std::vector<std::size_t> numericColumns(const PlantColumns &columns);

// One row of the plant file.
struct PlantSegment {
    std::size_t line = 0; // where the row begins in the file
    std::string name, cable, remarks;
    std::string resistance, capacitance, meters, length;
    std::string masterUnitLoads, distribution; // empty where the file has no such column
    std::string master;                        // a designation of the master catalogue
    // The measured texts, in the order of kMeasured; nullopt where the file has no such column.
    std::array<std::optional<std::string>, 3> measured;
    std::vector<std::string> passed;       // the passed-through cells, as PlantColumns::passed
    std::string rowError;                  // set where the row could not be read
    std::optional<ReadProblem> rowProblem; // and why, as a value: rowError is its English text
    std::string bus, parent;               // empty where the file has no such column
};

// Sets the row's problem and its English text.
void setRowProblem(PlantSegment &segment, ReadProblem problem);

// Whether a row of an answer read back is the plant's verdict row that the .xlsx answer ends
// with: "Anlage" without R, C, N or L.
bool isVerdictRow(const PlantSegment &segment);

// The row's cells under the columns; a row of the wrong width gets its reason and keeps what
// cells it has (the segment's name where there is one).
PlantSegment readPlantRow(const PlantColumns &columns, std::vector<std::string> &&cells,
                          std::size_t line);

// What judging a plant takes beside its file.
struct PlantOptions {
    // Cables by designation: a cable cell that names an entry fills the row's empty R and C
    // cells with its loop resistance and capacitance (in the separator in force). None: the
    // cable is a name only.
    const CableCatalogue *catalogue = nullptr;
    // Notes in the row's message each filled R or C that is not the catalogue's figure, and a
    // cable the catalogue does not hold.
    bool checkCables = false;
    // The master's capacity for every segment whose master_ul cell is empty or missing.
    std::optional<std::int32_t> masterUnitLoads;
    // The commissioning figures for every segment (they are computed anyway where the file
    // has a measured column).
    bool commissioning = false;
    // Masters by designation, for the rows whose master cell names one (none: the master cells
    // are not read, as by a front end that does not judge by masters yet), and the master of
    // every row whose master cell is empty or missing (none: the window's rules, as before
    // masters had figures).
    const MasterCatalogue *masters = nullptr;
    const MasterEntry *master = nullptr;
    // The current of one shorted slave at the farthest meters, mA, finite and at least 0; on a
    // row without a named master it is drawn from the window's entry (kDefaultMaster).
    bus::Extended faultMa = 0;
};

// The figures of a row of a bus of two or more segments (plan/plant_buses.h), as FloatToStr
// writes them; the rates, the highest rate, the status and the message of such a row are its
// bus's.
struct BusCells {
    std::string currentMa;                                       // through the segment
    std::string pathDropV;                                       // at its far end
    std::string meters, dropV, farthest, capacitanceNf, marginV; // the bus's
    std::array<std::string, 3> marginNf;                         // in the order of bus::kRates
    bool first = false; // the bus's first row in the file: the plant's verdict counts the bus there
    // Where the bus cannot be judged, why in German ("Bus Nord: Zeile 7: …"), as judgedMessage
    // words it for the window and the form; the message has it in English.
    std::string germanProblem;
};

// A segment and its verdict: the status ok, missing or error, and the message: the failure's
// where there is one, then the notes, "; " between them, in English (judgedMessage words it
// in German).
struct JudgedSegment {
    PlantSegment segment; // its R and C as filled from the catalogue
    SegmentVerdict verdict;
    bus::Status status = bus::Status::Ok;
    std::string message;
    // The same as values: a master_ul or distribution that could not be read, and the notes.
    std::optional<JudgingNote> problem;
    std::vector<JudgingNote> notes;
    // Where the row was judged on a named master (or with a fault current): its rules' verdict,
    // whose rates and highest rate stand in verdict too (its pages moved into verdict).
    std::optional<MasterVerdict> master;
    // Where asked (PlantOptions::commissioning, or a measured column) and judged.
    std::optional<CommissioningFigures> commissioning;
    std::array<Comparison, 3> measured; // in the order of kMeasured
    std::optional<BusCells> bus;        // a row of a bus of two or more segments
};

// Fills the row from the catalogue, reads its master_ul (a whole number from 0, as StrToInt
// reads it; empty: the option's) and distribution ("end" or "even"; empty: end), judges it
// (on the master its master cell or the option names by plan::judgeWithMaster, else by the
// window's pages), and compares what was measured. A master_ul or distribution it cannot read,
// or a master the catalogue does not hold, makes the row an error, as a row of the wrong width
// is:
//   "master_ul '-1' is no number of unit loads (a whole number from 0)"
//   "distribution 'evenly' is neither end nor even"
//   "master 'W 60' is not in the master catalogue"
// The master's current warnings are notes of the row (JudgingNote::Kind::MasterCurrent).
// A measured text that is no number is noted in the message, and the segment judged.
// For a row of a bus of two or more segments, whose bus's verdict takes the place of the row's
// own (plan/plant_buses.h), RowJudging::Pages judges what the row keeps of its own: R and C from
// the catalogue and its notes, its master_ul, distribution and master, its pages and their
// results, its master's budget and current; no verdict at the rates of the window's, no
// commissioning figures or measurements, no current warnings.
enum class RowJudging { Whole, Pages };
JudgedSegment judgePlantSegment(PlantSegment segment, char separator,
                                const PlantOptions &options = {},
                                RowJudging judging = RowJudging::Whole);

// The row's message in words: the reader's reason for a row it could not read (in German from
// its problem, plan/read_problem.h), a computation's message as it stands, the problem and the
// notes worded; English is message.
std::string judgedMessage(const JudgedSegment &judged, Wording wording);

// A named master's current warnings as a row's note: the English sentence without its final
// period, the German made by judgedMessage from the row's master verdict; an empty note where
// there are none. German is not made for every row of a plant the command line answers.
JudgingNote masterCurrentRowNote(const MasterVerdict &master, char separator);

// The commissioning sheet of a judged row: its figures as judging computed them (computed here
// where judging was not asked for them), what was measured beside them; for a row that could
// not be judged, the checks alone, without figures or measurements.
CommissioningSheet commissioningSheet(const JudgedSegment &judged, char separator);

// What one segment counts for in the plant's verdict.
struct SegmentStanding {
    bool judged = false;         // its status is ok
    bool hasRate = false;        // it works at some rate
    std::array<bool, 3> works{}; // at each rate of bus::kRates: judged and works there

    bool operator==(const SegmentStanding &) const = default;
};

SegmentStanding standingOf(const JudgedSegment &judged);

// The plant's verdict from counts, which segments enter and leave (the plant window keeps one
// as its rows change, so that an edit costs one segment out and one in):
//   highest rate  the highest rate at which every segment works; none without segments
//   next rate     the lowest rate above it (above none: the lowest of all) at which some
//                 segment fails: the segments failing there are the ones to re-size
// Rates need not work from the lowest up (with a negative capacitance the higher rates allow
// the longer cables), so each rate is asked on its own.
class PlantTally {
public:
    void add(const SegmentStanding &segment);
    void remove(const SegmentStanding &segment);

    // nullptr where there is none.
    const bus::Rate *highestRate() const;
    const bus::Rate *nextRate() const;
    // Where they stand in bus::kRates.
    std::optional<std::size_t> highestIndex() const;
    std::optional<std::size_t> nextIndex() const;

    std::size_t segments() const { return m_segments; }
    // The segments whose status is ok.
    std::size_t judged() const { return m_judged; }
    // The segments that work at no rate or cannot be judged.
    std::size_t withoutRate() const { return m_withoutRate; }
    // The segments that fail at nextRate(), 0 where there is none.
    std::size_t failingAtNext() const;

private:
    std::size_t m_segments = 0;
    std::size_t m_judged = 0;
    std::size_t m_withoutRate = 0;
    std::array<std::size_t, 3> m_failingAt{};
};

// The plant's verdict, gathered one segment at a time, with the names of the first segments
// that fail at its next rate: at most kFailingNames of them, so that a plant of any size costs
// its counts and a bounded list (the tally counts the rest).
class PlantVerdict {
public:
    static constexpr std::size_t kFailingNames = 100;

public:
    // A row of a bus of two or more segments counts as its bus, named by the bus, at its first
    // row; its other rows count for nothing.
    void add(const JudgedSegment &judged);

    const PlantTally &tally() const { return m_tally; }
    // The highest rate at which every segment works; nullptr where there is none (or no
    // segment).
    const bus::Rate *highestRate() const { return m_tally.highestRate(); }
    // The rate the failing segments fail at; nullptr where none does.
    const bus::Rate *nextRate() const { return m_tally.nextRate(); }
    // The names of the first kFailingNames segments that fail at nextRate(), in the file's
    // order; tally().failingAtNext() says how many fail.
    const std::vector<std::string> &failing() const;
    // As failing(), of the judged segments alone, and the names of the first kFailingNames
    // segments that cannot be judged (which fail at every rate in the tally): words that say
    // "fails" name the first, not the second.
    const std::vector<std::string> &failingJudged() const;
    const std::vector<std::string> &unjudged() const { return m_unjudged; }
    std::size_t segments() const { return m_tally.segments(); }
    // Whether every segment works at some rate (the plan's exit status).
    bool everySegmentHasARate() const { return m_tally.withoutRate() == 0; }

private:
    PlantTally m_tally;
    // The first failing segments' names at each rate.
    std::array<std::vector<std::string>, 3> m_failingAt;
    std::array<std::vector<std::string>, 3> m_failingJudgedAt;
    std::vector<std::string> m_unjudged;
    static const std::vector<std::string> kNoNames;
};

// The columns an answer has beyond today's: what the file and the options bring.
struct PlanLayout {
    bool master = false;            // master_ul: the file's column or the option
    bool distribution = false;      // the file's column
    bool commissioning = false;     // the option, or a measured column
    std::array<bool, 3> measured{}; // each measured column the file has
    bool bus = false;               // the file's bus or parent column
    bool namedMaster = false;       // master: the file's column, --master or --fault-ma

    bool operator==(const PlanLayout &) const = default;
};

PlanLayout planLayout(const PlantColumns &columns, const PlantOptions &options);

} // namespace plan
