#pragma once
// Exact rationals (GMP) rounded to a binary format on their own, ties to even: the reference
// side of the differential tests of judging, which hold each step of the product against the
// same step formed exactly and rounded once.
//   rounded(mpq_class(1, 3), kExtended) -> the extended nearest 1/3, exactly
//   toExtended(*rounded(mpq_class(1, 10), kExtended)) == 0.1L

#include <optional>

#include <gmpxx.h>

namespace reference {

// A binary floating-point format: significand bits, the exponent of the smallest subnormal's
// last bit, and the power of two at which it overflows.
struct Format {
    int digits;
    int lowestExponent;
    int overflowExponent;
};
inline constexpr Format kExtendedFormat{64, -16445, 16384};
inline constexpr Format kSingleFormat{24, -149, 128};

mpq_class powerOfTwo(long e);

// The exact value rounded to the format, ties to even; nullopt beyond its range (EOverflow).
std::optional<mpq_class> rounded(const mpq_class &exact, Format format);

// The exact value of an extended.
mpq_class exactOf(long double value);

// A value that extended holds exactly (a rounded one) as extended.
long double toExtended(const mpq_class &value);

} // namespace reference
