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
// Every number is a result text read back with StrToFloat and the same separator (L and N too,
// as the fields would read them), and every margin a text as FloatToStr gives it. A failed
// computation or a missing input gives its message in place of a verdict.

#include <array>
#include <optional>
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

// What limits a cable for N meters at one rate: the length page's answer alone decides it.
struct RateLimit {
    const bus::Rate *rate = nullptr;
    Limit limit = Limit::Supply;
    bus::Extended longest = 0; // min(Edit4, the length at the rate), km
    std::string longestKm;     // the same as FloatToStr writes it
    // Whether any cable works at this rate: the longest is at least 0 km. Where it is below,
    // the meters alone are too many for the rate, and the length is never shown as a limit.
    bool possible = true;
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
// where the page did not run to its end.
//   rateLimits(answerPage(kLengthPage, {"75", "50", "50"}, ','), ',')
//     -> Supply 2,844 km, Supply 2,844 km, Capacitance 1 km
std::optional<std::array<RateLimit, 3>> rateLimits(const PageAnswer &lengthPage, char separator);

// The highest rate that is possible, or nullptr where none is.
const RateLimit *highestPossible(const std::array<RateLimit, 3> &limits);

struct RateVerdict : RateLimit {
    bool works = false;
    std::string marginKm;     // longestKm - L
    std::string marginMeters; // min(Edit19, meters at r) - N
};

struct SegmentVerdict {
    PageAnswer lengthPage; // for (R, C, N)
    PageAnswer countPage;  // for (R, C, L)
    // Ok, or the first failure of the two pages (the length page's first) with its message.
    bus::Outcome outcome;
    // In the order of bus::kRates: the limit for N meters (the RateLimit part) where limited(),
    // the segment's verdict (works and margins) where judged().
    std::array<RateVerdict, 3> rates;
    const bus::Rate *highestRate = nullptr; // nullptr: no rate, or a failure

    bool judged() const { return outcome.status == bus::Status::Ok; }
    // Whether the length page ran to its end, so that the limits for N meters are known, even
    // where the count page stopped.
    bool limited() const { return lengthPage.outcome().status == bus::Status::Ok; }
    // The rate a one-line summary shows: the highest rate, or where there is none the lowest
    // (how far the segment fails there). Only where judged().
    const RateVerdict &shownRate() const;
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

// How the answers name a rate: its baud, "300", "2400" or "9600".
std::string rateKey(const bus::Rate &rate);

} // namespace plan
