/*
 * Converts x87 extended bit patterns to and from ExactExtended, and multiplies, divides and rounds
 * such values to integers in 128-bit integer arithmetic. Each arithmetic operation forms its exact
 * result, or for divide a quotient with two extra bits and a sticky flag, and passes it to
 * roundExact. roundExact chooses the exponent of the last bit, rounds through shiftRightRounded
 * and turns overflow into infinity and underflow into zero. fromBits rejects encodings that no
 * operation produces, so each value it returns meets the normal/subnormal layout that toLongDouble
 * inverts.
 */
#include "tests/reference/exact_extended.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace reference {

namespace {

constexpr int kExponentBias = 16383;
constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

// The last significand bit of a normal value with biased exponent e lies at e - 16446.
constexpr int kBiasedToLastBit = kExponentBias + 63;

// A broken precondition or an invalid encoding throws std::logic_error instead of yielding a
// value, so a test sees it as an exception.
void requireThat(bool condition, const char *what)
{
    if (!condition)
        throw std::logic_error(what);
}

} // namespace

ExactExtended zero(bool negative)
{
    return {ExactExtended::Kind::Zero, negative, 0, 0};
}

ExactExtended infinity(bool negative)
{
    return {ExactExtended::Kind::Infinite, negative, 0, 0};
}

// Returns one more than the index of the highest set bit, and 0 for 0. Example: 2^64 has high word
// 1, giving 64 + 1 = 65.
int bitWidth(Uint128 n)
{
    const auto high = static_cast<std::uint64_t>(n >> 64);
    if (high != 0)
        return 64 + static_cast<int>(std::bit_width(high));
    return static_cast<int>(std::bit_width(static_cast<std::uint64_t>(n)));
}

ExactExtended fromBits(std::uint16_t signAndExponent, std::uint64_t significand)
{
    const bool negative = (signAndExponent >> 15) != 0;
    const int biased = signAndExponent & kExponentMask;
    // Biased 0x7FFF holds infinities and NaNs. Both need the explicit leading bit, and a zero
    // fraction below that bit means infinity.
    if (biased == kExponentMask) {
        requireThat((significand & kLeadingBit) != 0, "pseudo-infinity or pseudo-NaN");
        if ((significand << 1) == 0)
            return infinity(negative);
        return {ExactExtended::Kind::NaN, negative, 0, 0};
    }
    if (biased == 0) {
        // Subnormal; a set leading bit would be a pseudo-denormal, which no operation yields.
        requireThat((significand & kLeadingBit) == 0, "pseudo-denormal");
        if (significand == 0)
            return zero(negative);
        return {ExactExtended::Kind::Finite, negative, significand, kLowestExponent};
    }
    requireThat((significand & kLeadingBit) != 0, "unnormal");
    // Example: 1.0 has biased 16383 and significand 2^63, so exponent = 16383 - 16446 = -63 and
    // 2^63 x 2^-63 = 1.
    return {ExactExtended::Kind::Finite, negative, significand, biased - kBiasedToLastBit};
}

// Takes the first ten bytes in host order as the x87 layout: eight bytes of significand, then two
// of sign and exponent. Any further padding bytes are ignored.
ExactExtended fromLongDouble(long double value)
{
    static_assert(sizeof(long double) >= 10);
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    return fromBits(signAndExponent, significand);
}

long double toLongDouble(const ExactExtended &value)
{
    std::uint64_t significand = 0;
    int biased = 0;
    switch (value.kind) {
    case ExactExtended::Kind::Zero:
        break;
    case ExactExtended::Kind::Infinite:
        biased = kExponentMask;
        significand = kLeadingBit;
        break;
    case ExactExtended::Kind::NaN:
        biased = kExponentMask;
        // A NaN is written back as a quiet NaN with the top two bits set. Only its sign survives,
        // because ExactExtended stores no payload.
        significand = kLeadingBit | (kLeadingBit >> 1);
        break;
    case ExactExtended::Kind::Finite:
        significand = value.significand;
        // Inverts fromBits. A normal value adds 16446 to its exponent; a subnormal, with bit 63
        // clear, gets biased 0; the smallest normals, with exponent kLowestExponent and bit 63
        // set, get biased 1.
        biased = value.isSubnormal() ? 0 : value.exponent + kBiasedToLastBit;
        break;
    }
    const auto signAndExponent =
        static_cast<std::uint16_t>((value.negative ? 0x8000 : 0) | static_cast<unsigned>(biased));
    // Zero-filled so that padding bytes past the ten written are zero.
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

Uint128 shiftRightRounded(Uint128 n, int shift, bool sticky)
{
    if (shift <= 0) {
        requireThat(!sticky, "sticky bits without a rounding position");
        return n << -shift;
    }
    // Beyond 128 places the value is below 2^127 x 2^-128, under half a unit.
    if (shift > 128)
        return 0;
    const Uint128 kept = shift == 128 ? 0 : n >> shift;
    // At shift 128 all of n is discarded and half is 2^127.
    const Uint128 rest = shift == 128 ? n : n & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    // Ties go to even unless sticky shows that the true value is above the midpoint. Example: n =
    // 11 with shift 2 keeps 2, rest 3 > half 2, so the result is 3. n = 10 keeps 2 with rest
    // exactly 2 and stays at the even 2.
    const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
    return kept + (up ? 1 : 0);
}

ExactExtended roundExact(bool negative, Uint128 magnitude, int exponent, bool sticky)
{
    requireThat(magnitude != 0, "rounding a zero magnitude");
    const int top = bitWidth(magnitude) - 1 + exponent;
    // last is the exponent of the result's last bit: 63 below the top bit, but never below
    // kLowestExponent, so tiny results keep fewer bits as subnormals.
    int last = std::max(top - 63, kLowestExponent);
    // Example 3 x 0.5: the magnitude is 3 x 2^125 with exponent -126, so top = 0 and last = -63.
    // The shift of 63 leaves 3 x 2^62, which is 1.5.
    Uint128 significand = shiftRightRounded(magnitude, last - exponent, sticky);
    if (significand >> 64 != 0) {
        // Rounded up to 2^64: one bit more, exactly.
        significand >>= 1;
        ++last;
    }
    // Tested after the carry, so a value that rounds up past the largest finite value becomes
    // infinity.
    if (last > kHighestExponent)
        return infinity(negative);
    if (significand == 0)
        return zero(negative);
    return {ExactExtended::Kind::Finite, negative, static_cast<std::uint64_t>(significand), last};
}

ExactExtended multiply(const ExactExtended &a, const ExactExtended &b)
{
    requireThat(a.isFinite() && b.isFinite(), "multiply needs finite operands");
    const bool negative = a.negative != b.negative;
    if (a.kind == ExactExtended::Kind::Zero || b.kind == ExactExtended::Kind::Zero)
        return zero(negative);
    // Two 64-bit significands multiply to at most 128 bits exactly, so one rounding suffices.
    const Uint128 product = Uint128{a.significand} * b.significand;
    return roundExact(negative, product, a.exponent + b.exponent, false);
}

ExactExtended divide(const ExactExtended &a, const ExactExtended &b)
{
    requireThat(a.isFinite() && b.kind == ExactExtended::Kind::Finite,
                "divide needs finite operands and a non-zero divisor");
    const bool negative = a.negative != b.negative;
    if (a.kind == ExactExtended::Kind::Zero)
        return zero(negative);
    // Both significands with bit 63 set, so the quotient has 64 or 65 bits; two more bits and
    // the remainder decide the rounding.
    const int shiftA = std::countl_zero(a.significand);
    const int shiftB = std::countl_zero(b.significand);
    const std::uint64_t dividend = a.significand << shiftA;
    const std::uint64_t divisor = b.significand << shiftB;
    // Both operands are normalised into [2^63, 2^64), so the quotient lies between 2^63 and 2^65.
    const Uint128 quotient = (Uint128{dividend} << 64) / divisor;
    const Uint128 remainder = (Uint128{dividend} << 64) % divisor;
    const Uint128 extended = (quotient << 2) | ((remainder << 2) / divisor);
    const bool sticky = (remainder << 2) % divisor != 0;
    // a/b equals dividend x 2^64 / divisor x 2^((a.exponent - shiftA) - (b.exponent - shiftB) -
    // 64), and the two appended bits subtract 2 more.
    const int exponent = (a.exponent - shiftA) - (b.exponent - shiftB) - 66;
    return roundExact(negative, extended, exponent, sticky);
}

Uint128 roundToInteger(const ExactExtended &value)
{
    requireThat(value.isFinite() && !value.negative, "integer rounding of a negative value");
    if (value.kind == ExactExtended::Kind::Zero)
        return 0;
    requireThat(bitWidth(value.significand) + value.exponent <= 100, "integer beyond 2^100");
    // A negative exponent becomes a right shift rounded ties-to-even. A non-negative exponent
    // becomes an exact left shift, which the 2^100 bound keeps within 128 bits.
    return shiftRightRounded(value.significand, -value.exponent, false);
}

} // namespace reference
