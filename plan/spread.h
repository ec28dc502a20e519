#pragma once
// Meters spread evenly along the cable: N equal meters at equal spacing, the last at the far
// end. The current in the cable falls by one meter's share after each meter, so the supply's
// drop is I·R·L·(N+1)/2 instead of the far end's N·I·R·L, and the supply allows 2N/(N+1)
// times the far-end length. Both answers run in the core's arithmetic (bus/arithmetic.h), one
// checked operation a step, each rounded once to extended, like the window's pages:
//
//   length, for R and N:
//     1  r ← StrToFloat(R), n ← StrToInt(N)
//     2  m ← n + 1                          in extended: exact, for N = 2147483647 too
//     3  current ← m × 0.0015               the double nearest 0.0015, as the pages use it
//     4  perOhm ← 32 ÷ current              twice the supply's 16 V: the drop's factor 1/2
//     5  L0 ← perOhm ÷ r
//     6  metres ← trunc(L0 × 1000)          the length page's whole metres
//     7  km ← metres × 0.001                the extended nearest 0.001, as the length page
//   count, for R and L:
//     1  r, l ← StrToFloat(R), StrToFloat(L), each stored in single precision
//     2  Nmax ← 32 ÷ ((r × l) × 0.0015) − 1 in extended, then stored in single precision
//     3  shown floored, as the count page shows its counts
//
// They run after the far-end page has run to its end on the same texts (the length page for
// R and N, the count page for R and L), so every rejected text and every failure the pages
// know stays the page's. What is left to fail here: N = -1 (m is 0: EZeroDivide), and results
// up to twice the far end's beyond the range (EOverflow).
//   spreadLength("75", "50", ',') -> "5,577" km  (the far end: "2,844")
//   spreadLength("75", "1", ',')  -> "142,222" km (one meter: the far end's)
//   spreadCount("75", "2", ',')   -> "141"       (the far end: "71")

#include <string>
#include <string_view>

#include "bus/arithmetic.h"
#include "bus/pages.h"

namespace plan {

// One answer of the spread supply: Ok with its text, or Error with the message as the error
// box shows it (and no text).
struct SpreadAnswer {
    bus::Outcome outcome;
    std::string text;       // km as FloatToStr writes it, or the count floored
    bus::Extended value{0}; // km, or the count as stored in single precision (before flooring)
};

// The longest cable for N meters spread evenly, in whole metres.
SpreadAnswer spreadLength(std::string_view resistance, std::string_view meters, char separator);

// The most meters spread evenly along a cable of length L.
SpreadAnswer spreadCount(std::string_view resistance, std::string_view length, char separator);

} // namespace plan
