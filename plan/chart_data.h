#pragma once
// What the planning chart shows: cable length against the number of meters for one cable, as
// data for the drawing (draw/chart.h), which only lays it out and paints it.
//
// Every point is a result text of the length page for that number of meters, read back with
// the same conversion as a typed field, so the chart shows what the window shows. On the
// curves stand the regions in which a segment works at each rate, the places where the supply
// and a rate swap as the rule that limits, and, where asked, the planned number of meters and
// the planned length with the verdict on them (plan/verdict.h). A segment's own rules add to
// it: for meters spread evenly the spread supply's curve (plan/spread.h) beside the far end's,
// which then bounds the regions; for a master's capacity a line at that number of meters,
// beyond which no region reaches.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/master_rules.h"
#include "plan/verdict.h"

namespace plan {

// What a curve stands for; the drawing gives each its colour and dash pattern.
enum class CurveKind {
    Supply,       // Edit4, the supply's length
    Rate,         // the length at a rate
    SpreadSupply, // the supply's length for meters spread evenly
};

// One curve: a value per number of meters 1..M, nullopt where the point is left out
// (the computation failed there, or the value is negative).
struct Curve {
    CurveKind kind = CurveKind::Supply;
    std::size_t rate = 0; // into bus::kRates, for CurveKind::Rate
    std::string name;     // "Versorgung (16 V)", "2400 Bits/s", "Versorgung (16 V, verteilt)"
    std::vector<std::optional<double>> points; // index 0 is one meter
};

// Where a segment works at one rate: below the supply (spread evenly where the meters are) and
// below the rate's length, up to the master's capacity.
struct Region {
    std::size_t rate = 0;                   // into bus::kRates
    std::string name;                       // the rate, "2400 Bits/s"
    std::vector<std::optional<double>> top; // min(supply, rate's length) per N; nullopt: none
};

// A place where the supply curve and a rate's line swap order along N, so that the other rule
// limits from there on: the first number of meters of the new order.
struct Crossing {
    std::size_t rate = 0; // into bus::kRates
    int meters = 0;
    double km = 0; // the supply's length at those meters (spread evenly where the meters are)
};

// A named master the chart is drawn for (plan/master_rules.h). Its supply curve is the longest
// cable within its budget U for each N (masterLength), which falls faster than the window's
// 16 V curve where Ri is not 0; the rates' curves follow its own capacitance rule where it has
// one; no region reaches beyond its unit loads or where its current rule fails; the curve's
// name and the title name it. None, or the window's own entry without a fault current: the
// window's rules, today's chart.
struct ChartMaster {
    const MasterEntry *entry = nullptr;
    bus::Extended faultMa = 0;

    bool named() const;
};

// The horizontal axis's default and largest last number of meters.
inline constexpr int kDefaultChartMeters = 250;
inline constexpr int kMaxChartMeters = 100000;

struct ChartData {
    std::string title;                   // "75 Ohm/km, 50 nF/km"[", Master W60"]
    char separator = '.';                // for the axis numbers
    int metersMax = kDefaultChartMeters; // the horizontal axis runs 1..metersMax
    std::vector<Curve> curves;           // supply, 300, 2400, 9600 Bit/s[, spread supply]
    std::vector<Region> regions;         // 300, 2400, 9600 Bit/s: each inside the one before
    std::vector<Crossing> crossings;     // in the order of the rates, then of N
    std::optional<double> plannedKm;     // the planned length, drawn across the chart
    std::string plannedText;             // its label, or why there is no line
    std::optional<int> marker;           // the meters to mark
    std::optional<double> markerKm;      // the marker's point on its line
    std::string markerText;              // written beside the marker
    std::optional<int> masterUnitLoads;  // the master's capacity, drawn as a line
    std::string masterText;              // its label: "Master: 40 Lasteinheiten"
};

// The supply rule's name in the legend and the report: "Versorgung (16 V)"; for a named master
// "Versorgung (Master Relay W60)".
std::string supplyName();
std::string supplyName(const ChartMaster &master);
// The same for meters spread evenly: "Versorgung (16 V, verteilt)".
std::string spreadSupplyName();

// Runs the length page for 1..metersMax meters with the cable's texts (metersMax is raised to
// the marker where that lies beyond it).
// The marker's label names the rule that limits and the highest rate:
//   without a length, the highest rate at which any cable of N meters is possible (its longest
//   cable at least 0 km), the rule at that rate and its longest cable, the point on the
//   marker's line;
//     chartData("75", "50", ',', 250, 50) -> "50 Zähler: bis 9600 Bits/s möglich, begrenzt
//     durch die Kapazität (höchstens 1 km)", point at 1 km
//   with a length, a text read like the count page's field: the segment's verdict
//   (plan::judgeSegment on R, C, N, L), the point at (N, L), and L as a line;
//     chartData("75", "50", ',', 250, 50, "2") -> "50 Zähler, 2 km: bis 2400 Bits/s möglich,
//     begrenzt durch die Versorgung (höchstens 2,844 km)", plannedText "geplant: 2 km"
//   a failure, or a length no rate allows, is said in the label in place of the rate:
//     "50 Zähler, 3 km: bei keiner Baudrate möglich, begrenzt durch die Versorgung (höchstens
//     2,844 km)"; "50 Zähler, 2.0 km: '2.0' n'est pas une valeur en virgule flottante
//     correcte."
// A length that is rejected draws no line, and plannedText holds the message. The longest cable
// a label names is shown to the metre, rounded down (plan/reader_numbers.h):
//     chartData("20", "120", ',', 250, 60) -> "60 Zähler: bis 9600 Bits/s möglich, begrenzt
//     durch die Kapazität (höchstens 0,333 km)", where the rate's length is 0,333333333333333
// With rules, the segment's own: the spread supply's curve, the master's line, and the
// verdicts by them;
//     chartData("75", "50", ',', 250, 50, {}, {Distribution::End, 40}) -> "50 Zähler: bei
//     keiner Baudrate möglich: der Master speist nur 40 Lasteinheiten", masterText "Master: 40
//     Lasteinheiten"
// With a named master the marker's label is the segment's verdict on it (judgePlantSegment with
// the master); for N meters alone, the highest rate at which any cable is possible on it.
ChartData chartData(std::string_view resistance, std::string_view capacitance, char separator,
                    int metersMax, std::optional<int> marker,
                    std::optional<std::string_view> length = std::nullopt,
                    const SegmentRules &rules = {}, const ChartMaster &master = {});

// The same for a segment already judged: the marker at N meters on L km takes its label from
// the verdict given, which must be judgeSegment's for R, C, N and L (its rules are the
// chart's); with a named master, the verdict on that master (a judged row's verdict).
ChartData chartData(std::string_view resistance, std::string_view capacitance, char separator,
                    int metersMax, int marker, std::string_view length,
                    const SegmentVerdict &verdict, const ChartMaster &master = {});

} // namespace plan
