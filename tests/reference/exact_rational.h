#pragma once
// Exact rationals (GMP) rounded step by step as the product's arithmetic rounds: the tools of
// the differential tests that hold a computation's steps (plan/spread.h, plan/master_rules.h)
// against the same steps in exact arithmetic, each rounded here on its own to extended or
// single precision, ties to even.
//   rounded(mpq_class(1, 1000), kExtendedFormat) -> the extended nearest 0.001
//   toExtended(*rounded(mpq_class(3, 2), kExtendedFormat)) -> 1.5L

#include <optional>
#include <string>

#include <gmpxx.h>

namespace reference {

// A binary floating-point format: significand bits, the exponent of the smallest subnormal's
// last bit, and the power of two at which it overflows.
struct Format {
    int digits;
    int lowestExponent;
    int overflowExponent;
};
extern const Format kExtendedFormat;
extern const Format kSingleFormat;

mpq_class powerOfTwo(long e);

// The exact value rounded to the format, ties to even; nullopt beyond its range (EOverflow).
std::optional<mpq_class> rounded(const mpq_class &exact, Format format);

// The exact value of an extended.
mpq_class exactOf(long double value);

// A value that extended holds exactly (a rounded one) as extended.
long double toExtended(const mpq_class &value);

// The text an answer shows: the value as FloatToStr writes it with ',' (the reference's own
// floatToStr), a count floored first.
std::string referenceText(const mpq_class &value, bool floored);

// "zero divide" or "overflow" for the error box's message of the failure, the message itself
// otherwise.
std::string failureName(const std::string &message);

} // namespace reference
