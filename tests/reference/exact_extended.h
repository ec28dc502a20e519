#pragma once
// An exact model of the x87 80-bit extended type in integers, for checking the product's
// conversions against arithmetic that shares nothing with the hardware's.
//
// A finite value is (-1)^negative x significand x 2^exponent with a significand of at most 64
// bits. Each operation forms its exact result in 128-bit integers and rounds it once: to
// nearest, ties to even, to 64 significant bits; below 2^-16382 to fewer bits (subnormals,
// whose last bit is 2^-16445, down to zero); beyond the largest finite value to infinity.
//   multiply(fromLongDouble(3), fromLongDouble(0.5L)) -> 1.5
//   divide(one, ten) -> 0xc.ccccccccccccccdp-7 (the extended nearest 0.1)

#include <cstdint>

namespace reference {

__extension__ typedef unsigned __int128 Uint128;

// Exponent of the last significand bit of every subnormal and of the smallest normals.
inline constexpr int kLowestExponent = -16445;
// Exponent of the last significand bit of the largest finite value, (2^64 - 1) x 2^16320.
inline constexpr int kHighestExponent = 16320;

struct ExactExtended {
    enum class Kind { Zero, Finite, Infinite, NaN };
    Kind kind = Kind::Zero;
    bool negative = false;
    // Finite only: non-zero; value = significand x 2^exponent, with bit 63 set and exponent in
    // [kLowestExponent, kHighestExponent] for normal values, and exponent == kLowestExponent
    // with bit 63 clear for subnormals.
    std::uint64_t significand = 0;
    int exponent = 0;

    bool isFinite() const { return kind == Kind::Zero || kind == Kind::Finite; }
    bool isSubnormal() const { return kind == Kind::Finite && (significand >> 63) == 0; }
    bool operator==(const ExactExtended &) const = default;
};

ExactExtended zero(bool negative);
ExactExtended infinity(bool negative);

// The value of an x87 bit pattern (the 16 bits of sign and biased exponent, then the 64 bits
// of significand with its explicit leading bit). Only valid encodings are accepted.
ExactExtended fromBits(std::uint16_t signAndExponent, std::uint64_t significand);
ExactExtended fromLongDouble(long double value);
long double toLongDouble(const ExactExtended &value);

// magnitude x 2^exponent, plus a positive amount below 2^exponent where sticky is set, rounded
// to extended. With sticky set, magnitude must carry at least one bit below the rounded result.
ExactExtended roundExact(bool negative, Uint128 magnitude, int exponent, bool sticky);

// Finite operands only; the divisor is non-zero.
ExactExtended multiply(const ExactExtended &a, const ExactExtended &b);
ExactExtended divide(const ExactExtended &a, const ExactExtended &b);

// A finite non-negative value below 2^100 rounded to an integer, ties to even.
Uint128 roundToInteger(const ExactExtended &value);

// n x 2^-shift rounded to an integer, ties to even; sticky adds a positive amount below one
// unit of n. A shift of zero or less shifts left (then sticky must be clear).
Uint128 shiftRightRounded(Uint128 n, int shift, bool sticky);

int bitWidth(Uint128 n);

} // namespace reference
