#pragma once
// Whether a planned segment works: one cable (R, C) carrying N meters over L km, judged at each
// transmission rate from both pages' results exactly as the window shows them. Every output
// that shows a verdict (the plan's answers, the chart's marker, the reports and the form) takes
// it from here; nothing else compares the lengths.
//
//   the length page for (R, C, N): Edit4, the supply's length, and the length at each rate
//   the count page for (R, C, L):  Edit19, the supply's meters, and the meters at each rate
//   at rate r: limit        the smaller of the two lengths: Versorgung (supply) where Edit4 is
//                           (ties too), otherwise Kapazität (capacitance)
//              longest      min(Edit4, length at r)
//              possible     longest >= 0: some cable, if only one of 0 km, works at r
//              works        0 <= L <= longest (a negative length is no plan)
//              margins      km left:     longest - L
//                           meters left: min(Edit19, meters at r) - N
//   highest rate            the highest rate at which the segment works, or none
// Two rules of the plant come on top where a segment has them (SegmentRules):
//   meters spread evenly    the spread supply (plan/spread.h) stands in for Edit4 and Edit19,
//                           its limit named Versorgung (verteilt)
//   the master's capacity   where N exceeds the unit loads the master port supplies, the
//                           segment works at no rate, the limit Master at each, its meters'
//                           margin capacity - N; otherwise the meters left are at most
//                           capacity - N too
// Every number is a result text read back with StrToFloat and the same separator (L and N too,
// as the fields would read them), and every margin a text as FloatToStr gives it. A failed
// computation or a missing input gives its message in place of a verdict.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bus/pages.h"
#include "plan/page_answer.h"
#include "plan/reader_numbers.h"
#include "plan/spread.h"

namespace plan {

// A planned segment's four texts, as the window's fields would hold them.
struct Segment {
    std::string_view resistance;  // R, Ohm/km
    std::string_view capacitance; // C, nF/km
    std::string_view meters;      // N
    std::string_view length;      // L, km
};

// The rule that limits a segment at a rate.
enum class Limit {
    Supply,       // the far end's supply: Edit4
    Capacitance,  // the rate's length
    Master,       // more meters than the master port supplies
    SpreadSupply, // the supply for meters spread evenly
    // A named master's own rules (plan/master_rules.h):
    MasterCapacitance, // its capacitance rule
    MasterCurrent,     // the current it delivers, no length possible
};

// "Versorgung", "Kapazität", "Master", "Versorgung (verteilt)", "Kapazität (Master)" or
// "Master (Strom)", as the verdicts name the rules.
std::string_view limitName(Limit limit);

// How the meters of a segment stand along its cable.
enum class Distribution {
    End,  // all at the far end: the window's rule
    Even, // N equal meters at equal spacing, the last at the far end
};

// "end" or "even", as a plant file names it.
std::string_view distributionKey(Distribution distribution);
// The distribution a plant file's text names, exactly "end" or "even"; nullopt otherwise.
std::optional<Distribution> parseDistribution(std::string_view text);

// What a segment is judged by beyond the window's two rules.
struct SegmentRules {
    Distribution distribution = Distribution::End;
    // The unit loads the master port or repeater feeding the segment supplies (one unit load is
    // one meter's current of the supply rule); none: no limit of the master's.
    std::optional<std::int32_t> masterUnitLoads;

    bool operator==(const SegmentRules &) const = default;
};

// What limits a cable for N meters at one rate: the length page's answer alone decides it.
struct RateLimit {
    const bus::Rate *rate = nullptr;
    Limit limit = Limit::Supply;
    bus::Extended longest = 0; // min(Edit4, the length at the rate), km
    bus::Extended rateKm = 0;  // the length at the rate alone, as its text reads back
    char separator = '.';      // of the texts the longest was read from
    // Whether any cable works at this rate: the longest is at least 0 km, and the master
    // supplies the meters. Where the longest is below, the meters alone are too many for the
    // rate, and the length is never shown as a limit.
    bool possible = true;
    std::int32_t masterUnitLoads = 0; // the master's capacity, where the limit is Master

    // The longest as FloatToStr writes it with the separator: made when a sentence or a label
    // asks, not for each segment of a plant whose answer does not show it.
    std::string longestKm() const;
};

// The one rule: which of the supply's length and a rate's length limits, and whether any
// segment is possible, for lengths as the length page's texts read back.
//   limitAt(2.844, 5)  -> Supply, longest 2.844, possible
//   limitAt(2.844, 1)  -> Capacitance, longest 1, possible
//   limitAt(0.474, 0)  -> Capacitance, longest 0, possible (a cable of 0 km)
//   limitAt(0.948, -1) -> Capacitance, longest -1, not possible
//   limitAt(5, 5)      -> Supply (a tie goes to the supply)
RateLimit limitAt(bus::Extended supplyKm, bus::Extended rateKm);

// The limit at each rate for the length page's answer, in the order of bus::kRates; nullopt
// where the page did not run to its end. With meters spread evenly, `spread` is spreadLength
// for the same R and N, and must have succeeded: its length stands in for Edit4, limitAt
// decides, and the supply's limit is SpreadSupply. A master that supplies fewer unit loads than
// the page's N is the limit at every rate, where no rate is possible.
//   rateLimits(answerPage(kLengthPage, {"75", "50", "50"}, ','), ',')
//     -> Supply 2,844 km, Supply 2,844 km, Capacitance 1 km
//   the same with {Even} and spreadLength("75", "50", ',')
//     -> SpreadSupply 5,577 km at 300 Bits/s, Capacitance 5 km and 1 km
//   the same with a master of 40 unit loads -> Master at every rate, none possible
std::optional<std::array<RateLimit, 3>> rateLimits(const PageAnswer &lengthPage, char separator,
                                                   const SegmentRules &rules = {},
                                                   const SpreadAnswer *spread = nullptr);

// The highest rate that is possible, or nullptr where none is.
const RateLimit *highestPossible(const std::array<RateLimit, 3> &limits);

struct RateVerdict : RateLimit {
    bool works = false;
    std::string marginKm;     // longest - L
    std::string marginMeters; // min(Edit19, meters at r) - N
    // For a row of a bus of two or more segments (plan/plant_buses.h), judged as its bus: the
    // bus's margin at the rule that limits it, "6,015625 V" (the supply) or "-16 nF" (the
    // capacitance); empty for a lone segment and where the master limits.
    std::string busMargin;
};

struct SegmentVerdict {
    PageAnswer lengthPage; // for (R, C, N)
    PageAnswer countPage;  // for (R, C, L)
    SegmentRules rules;
    // For meters spread evenly: the spread supply's length for (R, N), where the length page
    // ran to its end, and its meters for (R, L), where the count page did.
    std::optional<SpreadAnswer> spreadLength, spreadCount;
    // Ok, or the first failure in the order: the length page, the spread length, the count
    // page, the spread count; with its message.
    bus::Outcome outcome;
    // The limits for N meters, where the length page ran to its end (even when the count page
    // did not).
    std::optional<std::array<RateLimit, 3>> limits;
    std::array<RateVerdict, 3> rates;       // in the order of bus::kRates; set where judged()
    const bus::Rate *highestRate = nullptr; // nullptr: no rate, or a failure

    bool judged() const { return outcome.status == bus::Status::Ok; }
    // The rate a one-line summary shows: the highest rate, or where there is none the lowest
    // (how far the segment fails there). Only where judged().
    const RateVerdict &shownRate() const;
};

// How much of a verdict judgeSegment makes. A caller that judges the rates by rules of its
// own (a named master's, a bus's) takes the pages alone and writes no margin of the window's
// that it would replace.
enum class Judging {
    Whole, // the pages, the limits and every rate's verdict with its margins
    // The pages (and the spread supply), the outcome and the limits; the rates stay as a
    // RateVerdict is made and highestRate nullptr.
    PagesAndLimits,
};

// Runs both pages for the segment (and for meters spread evenly the spread supply after each)
// and judges it at every rate.
//   judgeSegment({"75", "50", "50", "2"}, ',')
//     -> 300 and 2400 Bits/s work (Versorgung, longest 2,844 km; margins 0,844 km and 21),
//        9600 Bits/s fails (Kapazität, longest 1 km; margins -1 km and -50); highest 2400
//   judgeSegment({"75", "50", "50", "2"}, ',', {Distribution::Even})
//     -> 300 Bits/s works (Versorgung (verteilt), 5,577 km; margins 3,577 km and 91),
//        2400 Bits/s works (Kapazität, 5 km; margins 3 km and 91); highest 2400
//   judgeSegment({"75", "50", "50", "2"}, ',', {Distribution::End, 40})
//     -> no rate: Master at each, margins 0,844 km, 0,844 km, -1 km and -10 meters
SegmentVerdict judgeSegment(const Segment &segment, char separator, const SegmentRules &rules = {},
                            Judging judging = Judging::Whole);

// The verdict at one rate as one German sentence, for the reports.
//   "2400 Bits/s: möglich – die Versorgung erlaubt 2,844 km; Reserve 0,844 km, 21 Zähler frei."
//   "9600 Bits/s: nicht möglich – die Kapazität erlaubt 1 km; 1 km zu lang, 50 Zähler zu viel."
//   "9600 Bits/s: kein Segment möglich – die Kapazität lässt keine Länge zu."
//   "300 Bits/s: möglich – die Versorgung (verteilt) erlaubt 5,577 km; Reserve 3,577 km, 91
//    Zähler frei."
//   "300 Bits/s: nicht möglich – der Master speist 40 Lasteinheiten; 10 Zähler zu viel."
// For readers the lengths to the metre and the meters whole, each rounded toward less room
// (plan/reader_numbers.h): for judgeSegment({"20", "120", "60", "2"}, ',') at 300 Bits/s
//   "300 Bits/s: möglich – die Kapazität erlaubt 7,833 km; Reserve 5,833 km, 206 Zähler frei."
//   where the exact sentence has 7,83333333333333 km and 5,83333333333333 km
std::string verdictSentence(const RateVerdict &verdict, Numbers numbers = Numbers::Exact);

// A bus's margin with its unit in the sentences' words:
//   marginWords("6,015625 V") -> "Reserve 6,015625 V"
//   marginWords("-16 nF")     -> "16 nF über der Grenze"
std::string marginWords(std::string_view margin);

// A bus's master and the meters its unit loads leave:
//   masterRoomWords(250, 0)   -> "250 Lasteinheiten, 0 frei"
//   masterRoomWords(60, -190) -> "60 Lasteinheiten, 190 Zähler zu viel"
std::string masterRoomWords(std::int32_t unitLoads, std::int64_t left);

// How the answers name a rate: its baud, "300", "2400" or "9600".
std::string rateKey(const bus::Rate &rate);

} // namespace plan
