#pragma once
// A second implementation of StrToFloat and FloatToStr, written from the algorithms' text on
// the exact model of extended (exact_extended.h) and GMP integers, with no floating-point
// arithmetic at all. The differential test and the fuzzers hold the product's conversions
// against it; where the two disagree, one of them is wrong.
//
// Every rounded step of the product is a rounded step here too:
//   - the digit accumulator: times 10, then plus the digit, each rounded to extended;
//   - the scaling by 10^e, |e| = i + 32j + 512k: by the extended nearest 10^i, then 10^(32j),
//     then 10^(512k), each rounded to extended (subnormal results included);
//   - FloatToStr's 18 digits: the same scaling, rounded to an integer ties to even.

#include <optional>
#include <string>
#include <string_view>

#include "tests/reference/exact_extended.h"

namespace reference {

// The extended value nearest to 10^n, 0 <= n <= 4608, from the exact integer 10^n.
ExactExtended nearestPowerOfTen(int n);

// value x 10^e (e > 0) or value / 10^-e (e < 0) in the three rounded steps; |e| <= 5119.
ExactExtended scaleByPowerOfTen(const ExactExtended &value, int e);

// The text read as StrToFloat reads it, or nullopt where StrToFloat rejects it.
std::optional<ExactExtended> strToFloat(std::string_view text, char separator);

// The text FloatToStr writes for the value.
std::string floatToStr(const ExactExtended &value, char separator);

} // namespace reference
