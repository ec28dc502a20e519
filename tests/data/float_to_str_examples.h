/*
 * Pairs each named long-double value with the text it must format to. The entries run from plain
 * decimals and their rounding, through the switch to exponent form around fifteen digits and below
 * 0.0001, to zero, subnormals, the normal limits, infinities and NaN.
 */
#pragma once
// The documented texts of FloatToStr, with ',' as the separator: the core's conversions and the
// independent reference implementation are both held against this one table.

#include <limits>

#include "bus/arithmetic.h"

namespace testing_support {

struct FloatToStrExample {
    const char *name;
    bus::Extended value;
    const char *text; // with ',' as separator
};

// The examples built from this constant check that the rounded product 2844 * kKmPerMetre still
// reads 2,844, and that 50 + 50 times it reads 192,2.
inline constexpr bus::Extended kKmPerMetre = 0x1.0624dd2f1a9fbe76p-10L; // nearest 0.001

// Two traced cases: 999999999999999.5 rounded to fifteen significant digits becomes
// 1000000000000000, which has sixteen digits and is therefore written 1E15. In 1234567890123.125,
// the thirteen integer digits leave two decimals, and the tie .125 becomes .13.
inline const FloatToStrExample kFloatToStrExamples[] = {
    {"step 6 for m = 2844", 2844 * kKmPerMetre, "2,844"},
    {"50 + 50 x that", 50 + 50 * (2844 * kKmPerMetre), "192,2"},
    {"integer", 19, "19"},
    {"integer with trailing zeros", 900, "900"},
    {"one third", 1.0L / 3, "0,333333333333333"},
    {"two thirds", 2.0L / 3, "0,666666666666667"},
    {"single 2.1 widened", static_cast<bus::Extended>(2.1f), "2,09999990463257"},
    {"negative", -2.5L, "-2,5"},
    {"smallest fixed", 0.0001L, "0,0001"},
    {"largest scientific below", 0.00001L, "1E-5"},
    {"negative scientific", -0.000001L, "-1E-6"},
    {"fifteen nines", 999999999999999.0L, "999999999999999"},
    {"fifteen nines and a half carry", 999999999999999.5L, "1E15"},
    {"sixteen digits", 1234567890123456.0L, "1,23456789012346E15"},
    {"large", 1.5e300L, "1,5E300"},
    {"tie rounds away from zero", 1234567890123.125L, "1234567890123,13"},
    // Limits and special values.
    {"zero", 0.0L, "0"},
    {"negative zero", -0.0L, "0"},
    {"subnormal", std::numeric_limits<bus::Extended>::denorm_min(), "0"},
    {"largest subnormal",
     std::numeric_limits<bus::Extended>::min() - std::numeric_limits<bus::Extended>::denorm_min(),
     "0"},
    {"smallest normal", std::numeric_limits<bus::Extended>::min(), "3,36210314311209E-4932"},
    {"largest finite", std::numeric_limits<bus::Extended>::max(), "1,18973149535723E4932"},
    {"infinity", std::numeric_limits<bus::Extended>::infinity(), "INF"},
    {"negative infinity", -std::numeric_limits<bus::Extended>::infinity(), "-INF"},
    {"nan", std::numeric_limits<bus::Extended>::quiet_NaN(), "NAN"},
};

} // namespace testing_support
