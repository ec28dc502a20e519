#pragma once
// Whether a planned segment works: one cable (R, C) carrying N meters over L km, judged at each
// transmission rate from both pages' results exactly as the window shows them.
//
//   the length page for (R, C, N): Edit4, the supply's length, and the length at each rate
//   the count page for (R, C, L):  Edit19, the supply's meters, and the meters at each rate
//   at rate r: works        L <= Edit4 and L <= the length at r (and L >= 0: a negative
//                           length is no plan)
//              limit        the smaller of the two lengths: Versorgung (supply) where Edit4 is
//                           (ties too), otherwise Kapazität (capacitance)
//              margins      km left:     min(Edit4, length at r) - L
//                           meters left: min(Edit19, meters at r) - N
//   highest rate            the highest rate at which the segment works, or none
// Every number is a result text read back with StrToFloat and the same separator (L and N too,
// as the fields would read them), and every margin a text as FloatToStr gives it. A failed
// computation or a missing input gives its message in place of a verdict.

#include <array>
#include <string>
#include <string_view>

#include "bus/pages.h"
#include "plan/page_answer.h"

namespace plan {

// A planned segment's four texts, as the window's fields would hold them.
struct Segment {
    std::string_view resistance;  // R, Ohm/km
    std::string_view capacitance; // C, nF/km
    std::string_view meters;      // N
    std::string_view length;      // L, km
};

// The rule that limits a segment at a rate.
enum class Limit { Supply, Capacitance };

// "Versorgung" or "Kapazität", as the verdicts name the rules.
std::string_view limitName(Limit limit);

struct RateVerdict {
    const bus::Rate *rate = nullptr;
    bool works = false;
    Limit limit = Limit::Supply;
    // False where the limiting length is below zero: at this rate no segment is possible at
    // all, and the length is never shown as a limit.
    bool possible = true;
    std::string longestKm;    // min(Edit4, length at r): the longest cable at this rate
    std::string marginKm;     // longestKm - L
    std::string marginMeters; // min(Edit19, meters at r) - N
};

struct SegmentVerdict {
    PageAnswer lengthPage; // for (R, C, N)
    PageAnswer countPage;  // for (R, C, L)
    // Ok, or the first failure of the two pages (the length page's first) with its message.
    bus::Outcome outcome;
    std::array<RateVerdict, 3> rates;       // in the order of bus::kRates; set where outcome is Ok
    const bus::Rate *highestRate = nullptr; // nullptr: no rate, or a failure

    bool judged() const { return outcome.status == bus::Status::Ok; }
};

// Runs both pages for the segment and judges it at every rate.
//   judgeSegment({"75", "50", "50", "2"}, ',')
//     -> 300 and 2400 Bits/s work (Versorgung, longest 2,844 km; margins 0,844 km and 21),
//        9600 Bits/s fails (Kapazität, longest 1 km; margins -1 km and -50); highest 2400
SegmentVerdict judgeSegment(const Segment &segment, char separator);

// The verdict at one rate as one German sentence, for the reports.
//   "2400 Bits/s: möglich – die Versorgung erlaubt 2,844 km; Reserve 0,844 km, 21 Zähler frei."
//   "9600 Bits/s: nicht möglich – die Kapazität erlaubt 1 km; 1 km zu lang, 50 Zähler zu viel."
//   "9600 Bits/s: kein Segment möglich – die Kapazität lässt keine Länge zu."
std::string verdictSentence(const RateVerdict &verdict);

} // namespace plan
