#pragma once
// The rules of a named master (plan/master_catalogue.h) for a lone segment: the voltage its
// space level leaves the cable, the current it delivers, and its own capacitance rule, in the
// core's arithmetic (bus/arithmetic.h), one checked operation a step, each rounded once to
// extended. The texts are read as the length page reads them: R, C and L with StrToFloat (in
// extended, also L), N with StrToInt; a fault current X in mA (drawn at the farthest meters by
// one shorted slave) is 0 where none is asked.
//
//   the budget, for N meters:
//     1  idle ← n × 0.0015                    the double nearest 0.0015, as the pages use it
//     2  fault ← X ÷ 1000
//     3  drawn ← idle + fault                 what flows to the farthest meters
//     4  headroom ← space − 12                the farthest slave needs 12 V in the space state
//     5  inner ← Ri × drawn                   the drop inside the master
//     6  U ← headroom − inner
//   the longest cable for N meters, at the far end:
//     7  perOhm ← U ÷ drawn                   with no fault: U ÷ (N × 0.0015), as the length
//     8  L0 ← perOhm ÷ r                      page's 16 ÷ (N × 0.0015)
//     9  metres ← trunc(L0 × 1000)            the length page's steps 5 and 6: whole metres,
//    10  km ← metres × 0.001                  km per metre the extended nearest 0.001
//   the same for N meters spread evenly (the fault still at the far end):
//     7  spaced ← (n + 1) × 0.0015
//     8  drawn ← spaced + 2 × fault           doubling is exact
//     9  perOhm ← (2 × U) ÷ drawn             2 × U where the spread rule has 32
//    10  L0, metres, km as 8 to 10 above
//   the most meters on a cable of length L, floored, N ≤ (space − 12) ÷ (0.0015 × (R × L + Ri))
//   with no fault (L in extended, where the count page stores it in single precision):
//     1  loop ← r × l,  path ← loop + Ri
//     2  left ← (space − 12) − fault × path
//     3  perMeter ← 0.0015 × path
//     4  N ← floor(left ÷ perMeter)
//   spread evenly, the drop 0.0015 × (R × L × (N + 1) ÷ 2 + Ri × N) solved for N:
//     3  over ← 2 × left − loop × 0.0015
//     4  perMeter ← (loop + 2 × Ri) × 0.0015
//     5  N ← floor(over ÷ perMeter)            with no Ri: 2 × left ÷ (0.0015 × R × L) − 1
//   the current, in mA, where each meter draws 1,5 mA (exact in extended for every N of 32
//   bits, so that 60 unit loads are 90 mA and meet a published 90 mA to the bit; the supply's
//   0.0015 A is a double a little above 1,5 mA):
//     idle ← n × 1.5,  drawn ← idle + X,  replying ← drawn + reply
//     holds where idle ≤ rated and replying ≤ cut-off (each where published); otherwise the
//     segment works at no rate, limit "Master (Strom)". The fault counts against the cut-off,
//     the current at which a master stops, not against the rated one, which is the current
//     for its unit loads: a W60 of 60 unit loads holds 6 meters and one shorted slave of
//     100 mA (9 + 100 + 20 = 129 mA of 130), not 7 (130,5 mA).
//     warns where drawn reaches the warning current (the lowest at which the master may warn)
//     or replying exceeds the rated current: a warning, not a failure.
//   the capacitance, where the master has its own rule, at each rate:
//     longest ← ((budget − own) − slave × n) ÷ C    limit "Kapazität (Master)"
//   else the window's (budget − N) ÷ C, limit "Kapazität": the length page's own result.
//   Every length is held against L, and its margin taken, as its text reads back (FloatToStr,
//   then StrToFloat with the same separator), as the pages hold theirs: 1,66666666666667 km
//   less 1 km leaves 0,66666666666667, not the 0,666666666666667 of the length in extended.
// At each rate the unit loads (a master_ul of the segment first, else the master's) and the
// current rule decide first: where either fails, no rate is possible. Otherwise the smaller
// of the supply's and the capacitance's lengths limits (a tie goes to the supply), as
// plan::limitAt decides for the window's rules; the segment works where 0 ≤ L ≤ longest.
//
// The window's own entry (isWindowRules) with no fault is judged by the window's pages
// themselves: judgeWithMaster hands back plan::judgeSegment's verdict and computes nothing of
// its own but the budget it names (16 V), so that every answer stays the pages' to the bit. On
// every other master the pages run without their rates (plan::Judging::PagesAndLimits): the
// master's rates take their place, and the window's margins are never written.
//   Relay W60, 60 meters: U = 25,5 − 12 − 15 × 0,09 = 12,15 V; 71 Ohm/km: 1,901 km; 90 mA
//     idle reach its 90 mA warning, 110 mA replying are above its 90 mA rated current
//   Wieland MBUSD, 30 meters: U = 12 V; 45 mA idle, 65 mA replying under its 100 mA overload
//   Siemens PN/M-Bus LINK, 40 meters: U = 8,4 V: 8,4 ÷ 0,06 = 140 Ohm of loop

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bus/arithmetic.h"
#include "bus/pages.h"
#include "plan/judging_note.h"
#include "plan/master_catalogue.h"
#include "plan/spread.h"
#include "plan/verdict.h"

namespace plan {

// The voltage the farthest slave needs in the space state.
inline constexpr bus::Extended kSlaveSpaceVolts = 12;

// Steps 1 to 6: the budget for N meters, a lone segment's or a bus's (its 64-bit sum, exact in
// extended).
struct MasterBudget {
    bus::Extended idleAmps = 0;
    bus::Extended drawnAmps = 0; // idle and the fault
    bus::Extended volts = 0;     // U
};
MasterBudget masterBudget(const MasterFigures &master, bus::Extended meters, bus::Extended faultMa);

// The longest cable for N meters, in whole metres, within the master's budget; Ok with the km
// as FloatToStr writes them, or Error with the message as the error box shows it. Fails as the
// length page does (rejected texts, N = 0 or R = 0: EZeroDivide), or where a result leaves the
// range.
//   masterLength(W60, "71", "60", End, 0, ',') -> "1,901"
SpreadAnswer masterLength(const MasterFigures &master, std::string_view resistance,
                          std::string_view meters, Distribution distribution, bus::Extended faultMa,
                          char separator);

// The most meters on a cable of length L within the master's budget, floored.
//   masterCount(PN/M-Bus LINK, "139", "1", End, 0, ',') -> "40"
//   masterCount(PN/M-Bus LINK, "140", "1", End, 0, ',') -> "39" (the double 0.0015 is a little
//     above 1,5 mA: 8,4 V ÷ 60 mA = 140 Ohm is just beyond)
SpreadAnswer masterCount(const MasterFigures &master, std::string_view resistance,
                         std::string_view length, Distribution distribution, bus::Extended faultMa,
                         char separator);

// The current rule for N meters.
struct MasterCurrent {
    bus::Extended idleMa = 0;     // n × 1.5
    bus::Extended drawnMa = 0;    // idle and the fault
    bus::Extended replyingMa = 0; // drawn and one reply
    bool holds = true;            // idle ≤ rated and replying ≤ cut-off
    bool warns = false;           // drawn reaches the warning current
    bool replyAboveRated = false; // replying exceeds the rated current
    // The least of rated − idle and cut-off − replying, where either is published.
    std::optional<bus::Extended> marginMa;
};
MasterCurrent masterCurrent(const MasterFigures &master, bus::Extended meters,
                            bus::Extended faultMa);

namespace detail {
// A current in mA as FloatToStr writes it. The currents of the rules are mostly whole or half
// milliamps (1,5 mA a meter, the makers' whole figures), and those are written as IntToStr
// writes their whole part, with ",5" where there is a half: the same text, without
// FloatToStr's scaling.
//   milliampText(90, ',') -> "90",  milliampText(-0.5, ',') -> "-0,5",
//   milliampText(130.25, ',') -> "130,25" (by FloatToStr)
std::string milliampText(bus::Extended milliamps, char separator);
// The km of masterLength for R and N as read: steps 1 to 10.
bus::Extended masterKm(const MasterFigures &master, bus::Extended r, std::int32_t n,
                       Distribution distribution, bus::Extended faultMa);
// The count of masterCount for R and L as read, floored.
bus::Extended masterMeterCount(const MasterFigures &master, bus::Extended r, bus::Extended l,
                               Distribution distribution, bus::Extended faultMa);
} // namespace detail

// The rules that limit a segment on a named master.
enum class MasterLimit {
    Supply,            // the budget U, meters at the far end
    SpreadSupply,      // the budget U, meters spread evenly
    Capacitance,       // the window's capacitance rule
    MasterCapacitance, // the master's own
    UnitLoads,         // more meters than the master supplies
    Current,           // the current rule
};

// "Versorgung", "Versorgung (verteilt)", "Kapazität", "Kapazität (Master)", "Master" or
// "Master (Strom)".
std::string_view masterLimitName(MasterLimit limit);

struct MasterRate {
    const bus::Rate *rate = nullptr;
    MasterLimit limit = MasterLimit::Supply;
    bus::Extended longest = 0; // km
    bus::Extended margin = 0;  // longest − L, km
    bool possible = true;      // some cable works: the meters and their current are held
    bool works = false;        // 0 ≤ L ≤ longest, where possible
    char separator = '.';      // of the segment's texts

    // As FloatToStr writes them with the separator: made where an answer shows them, not for
    // each segment of a plant.
    std::string longestKm() const;
    std::string marginKm() const;
};

struct MasterVerdict {
    const MasterEntry *master = nullptr;
    // Judged by the window's pages alone: pages is the whole answer, the rest stays empty.
    bool windowRules = false;
    SegmentVerdict pages; // the window's pages for the segment, its own rules included
    bus::Outcome outcome; // the pages' failure, else one of the master's rules
    MasterBudget budget;
    MasterCurrent current;
    std::array<MasterRate, 3> rates; // in the order of bus::kRates, where judged
    // The most meters the master's rules allow on the segment's L at each rate, where judged:
    // the least of the supply's (masterCount), the unit loads' (the segment's or the master's),
    // the current's (rated ÷ 1,5 mA, and (cut-off − fault − reply) ÷ 1,5 mA, each floored) and
    // the capacitance's (its own rule's or the window's, floored); nullopt where one leaves the
    // range.
    std::optional<std::array<bus::Extended, 3>> mostMeters;
    const bus::Rate *highestRate = nullptr;
    char separator = '.';
    std::int32_t meters = 0; // N as the pages read it, where judged

    bool judged() const { return outcome.status == bus::Status::Ok; }
    // As the answers show them, where judged by the master's rules: U in V, the idle current
    // and its margin in mA (empty where the master publishes no current).
    std::string budgetV() const;
    std::string masterCurrentMa() const;
    std::string currentMarginMa() const;
};

// Judges a segment on the named master: the pages first (plan::judgeSegment, with the unit
// loads of the rules or else the master's), then, where they ran to their end, the master's
// rules above at every rate. faultMa is a finite current of at least 0 mA (the reader of the
// option or cell checks it). This is the one call a plant's row makes for a named master.
//   judgeWithMaster({"71", "120", "60", "1,9"}, ',', W60, {}) -> works at 300 and 2400 Bits/s
//     (Versorgung, 1,901 km); budgetV() "12,15", masterCurrentMa() "90", currentMarginMa() "0"
MasterVerdict judgeWithMaster(const Segment &segment, char separator, const MasterEntry &master,
                              const SegmentRules &rules = {}, bus::Extended faultMa = 0);

// A sentence for the row's message on the current rule: why it fails, or what it warns of, or
// empty where it holds without a warning (and for the window's entry); in German, or in
// English for the command line's messages ("With a reply 130,5 mA, above its 130 mA cut-off.").
//   "Der Master warnt ab 90 mA (90 mA im Ruhezustand); mit einer Antwort 110 mA, über seinen
//    90 mA Nennstrom."
//   "Mit einer Antwort 130,5 mA, über seine 130 mA Abschaltgrenze."
//   "46,5 mA im Ruhezustand, über seinen 45 mA Nennstrom."
std::string masterCurrentNote(const MasterVerdict &verdict, char separator,
                              Wording wording = Wording::German);

} // namespace plan
