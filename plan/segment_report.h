#pragma once
// What the one-page segment report shows, as data for the drawing (draw/report.h): the
// segment's texts and verdict, both pages' results, for each rate the rule that limits and what
// the other rule leaves, the chart, and the rules used.

#include <array>
#include <string>
#include <string_view>

#include "plan/chart_data.h"
#include "plan/plant.h"
#include "plan/verdict.h"

namespace plan {

// At one rate, for N meters: which rule limits, and what the other one leaves.
struct RateNote {
    enum class Kind {
        Failed,       // the length page stopped: `text` is its message
        Supply,       // the supply limits: `text` is "Kapazität: 192,2 nF von 300 nF"
        SpreadSupply, // the supply for meters spread evenly limits: `text` as for Supply
        NoSegment,    // the meters alone hold more than the rate allows: `text` says so
        Capacitance,  // the capacitance limits at `rateKm`: `text` is "Versorgung: 50 von 142
                      // Zählern", what the supply (spread evenly where the meters are) allows
                      // on that shorter cable
        Master,       // more meters than the master supplies: `text` is "50 Zähler, 40
                      // Lasteinheiten; die Längen erlauben 2,844 km"
        Bus,          // a row of a bus of two or more segments: `limit` limits the bus, and
                      // `text` is where the bus stands by the other rule
    };
    const bus::Rate *rate = nullptr;
    Kind kind = Kind::Failed;
    Limit limit = Limit::Supply; // the bus's, for Kind::Bus
    std::string rateKm;          // the rate's length, where the capacitance limits
    std::string text;
};

struct SegmentReport {
    std::string resistance, capacitance, meters, length; // the texts as typed
    char separator = '.';
    SegmentVerdict verdict;
    std::array<RateNote, 3> notes; // in the order of bus::kRates
    ChartData chart;
    std::string bus, busMeters; // a row of a bus: the bus the notes are of, and its meters
};

// The report on a segment judged already (verdict is judgeSegment's for the four texts): runs
// the count page on each rate's length where the capacitance limits, and the chart's curves.
//   reportSegment({"75", "50", "50", "2"}, verdict, ',') -> notes
//     300 Bits/s:  Supply, "Kapazität: 192,2 nF von 1000 nF"
//     9600 Bits/s: Capacitance at "1", "Versorgung: 50 von 142 Zählern"
// With a named master (a row judged on it) the chart is drawn for that master.
SegmentReport reportSegment(const Segment &segment, SegmentVerdict verdict, char separator,
                            const ChartMaster &master = {});

// The report on a row of a judged bus of two or more segments (judged.bus holds the bus's
// figures, plan/plant_buses.h): the segment's own pages and chart as above, and for each rate
// the rule that limits the bus with where the bus stands by the other rule, the bus's figures
// as the plan's answers write them. Ast B of the worked example (plan/bus_network.h):
//     300 Bits/s:  Supply, "Kapazität des Busses: 316 nF, Reserve 684 nF"
//     2400 Bits/s: Capacitance, "Spannungsabfall bis Ast B: 9,984375 V, Reserve 6,015625 V"
// A bus limited by its master: "250 Zähler, 60 Lasteinheiten".
SegmentReport reportBusRow(const JudgedSegment &judged, char separator,
                           const ChartMaster &master = {});

// The same, judging the segment first by the rules given.
SegmentReport reportSegment(const Segment &segment, char separator, const SegmentRules &rules = {});

// The rules the results follow, worded from the core's own constants, in German; with a
// segment's own rules, those too.
std::string rulesText(const SegmentRules &rules = {});

// How a report names a segment's distribution: "alle am fernen Ende" or "gleichmäßig verteilt".
std::string distributionText(Distribution distribution);

} // namespace plan
