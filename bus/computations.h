#pragma once
// The two computations of the calculator, from the input texts to the result texts.
//
//   texts of R, C and N (or L)
//     -> isMissing: an empty text means "Manque paramètres", and nothing is computed
//     -> cableLength / meterCount: StrToFloat / StrToInt, the arithmetic of bus/arithmetic.h,
//        FloatToStr / IntToStr, each result handed to the sink the moment it exists
//     -> the window writes it into its field, mbuscalc prints it or adds it to a JSON object.
// A failure (bus::Exception) ends the computation where it occurs; the results already
// handed over stay written, the later ones are never computed.

#include <array>
#include <cstdint>
#include <string_view>

#include "bus/arithmetic.h"

namespace bus {

// The result fields, named as the window names them, in the order the computations write them.
enum class Field {
    // "Berechnung der Länge"
    Edit4,  // supply-limited length, km
    Edit5,  // total capacitance, nF
    Edit13, // length at 300 Bit/s, km
    Edit14, // length at 2400 Bit/s, km
    Edit15, // length at 9600 Bit/s, km
    Edit6,  // number of meters
    Edit16, // baud rate of the summary
    Edit17, // summary length, km
    // "Berechnung der Zähleranzahl"
    Edit19, // meters the supply allows
    Edit7,  // meters at 300 Bit/s
    Edit8,  // meters at 2400 Bit/s
    Edit9,  // meters at 9600 Bit/s
    Edit10, // cable length, km
    Edit11, // baud rate of the summary
    Edit12, // summary count
};

// The three transmission rates. Each meter adds 1 nF to the cable's capacitance, and the
// total may reach the rate's budget.
struct Rate {
    int baud;               // 300
    std::string_view label; // "300 Bits/s", as the window names the rate
    std::int64_t budgetNf;  // 1000
    Field length;           // the longest cable at this rate (length page)
    Field count;            // the most meters at this rate (count page)
};

inline constexpr std::array<Rate, 3> kRates{{
    {300, "300 Bits/s", 1000, Field::Edit13, Field::Edit7},
    {2400, "2400 Bits/s", 300, Field::Edit14, Field::Edit8},
    {9600, "9600 Bits/s", 100, Field::Edit15, Field::Edit9},
}};

// The rate the summary of each page names, whatever the inputs.
inline constexpr std::string_view kSummaryBaud = "2400";

// The supply rule: every meter draws the current, and the drop along the cable may reach the
// budget. The current is the double nearest 0.0015 A (just above it), widened exactly.
inline constexpr float kSupplyVolts = 16.0f;
inline constexpr Extended kAmpsPerMeter = static_cast<Extended>(0.0015);

// Receives each result text as soon as it is computed.
class ResultSink {
public:
    virtual void write(Field field, std::string_view text) = 0;

protected:
    ~ResultSink() = default;
};

// The three input texts of a page: R and C are shared, the third is N (meters) on the length
// page and L (km) on the count page.
struct Inputs {
    std::string_view resistance;
    std::string_view capacitance;
    std::string_view third;
};

// The message shown instead of a computation when an input is missing.
inline constexpr std::string_view kMissingParameters = "Manque paramètres";

// True when any of the three texts is empty. Only the empty text counts: spaces are not missing.
constexpr bool isMissing(const Inputs &in)
{
    return in.resistance.empty() || in.capacitance.empty() || in.third.empty();
}

// The longest cable for N meters. Writes, in this order: Edit4, Edit5, Edit13, Edit14, Edit15,
// Edit6, Edit16, Edit17. In extended precision:
//   L0 = (16 / (N * 0.0015)) / R;  m = trunc(L0 * 1000);  L = m * 0.001 (-> Edit4)
//   Ctot = N + L * C;  L300/L2400/L9600 = (1000/300/100 - N) / C;  summary min(L, L2400).
// Raises EConvertError for a rejected text (R, C, N tried in that order), EZeroDivide for
// N = 0 or R = 0 (nothing written) or C = 0 (after Edit4), EOverflow where a result leaves the
// extended range. m has no integer range limit and the differences 1000 - N etc. are exact.
//   cableLength({"75", "50", "50"}, ',') -> "2,844", "192,2", "19", "5", "1", "50", "2400", "2,844"
void cableLength(const Inputs &in, char separator, ResultSink &sink);

// The most meters on a cable of length L. Writes, in this order: Edit19, Edit7, Edit8, Edit9,
// Edit10, Edit11, Edit12. R, C, L and every value derived from them are stored in single
// precision (the arithmetic itself runs in extended):
//   Nmax = 16 / ((R * L) * 0.0015);  N300/N2400/N9600 = 1000/300/100 - L * C;
//   counts shown floored; summary min(N2400, Nmax), not below 0; Edit10 shows L as stored.
// Every failure comes before the first write: EConvertError, EOverflow (an input, Nmax or a
// difference beyond single precision), EZeroDivide (R or L zero as floats).
//   meterCount({"75", "50", "2"}, ',') -> "71", "900", "200", "0", "2", "2400", "71"
void meterCount(const Inputs &in, char separator, ResultSink &sink);

} // namespace bus
