/*
 * Models StrToFloat and FloatToStr on ExactExtended values, so text conversions can be checked
 * against exact integer arithmetic. Parsing accumulates decimal digits in a GMP integer rounded to
 * 64 significant bits after every step. It then applies the decimal exponent with
 * scaleByPowerOfTen, which splits the exponent into at most three factors from a lazily filled,
 * function-static cache and rounds once per factor. Formatting scales the value to an 18-digit
 * integer, rounds that to 15 significant digits and lays them out in fixed or E notation.
 */
#include "tests/reference/reference_conversions.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include <gmpxx.h>

namespace reference {

namespace {

constexpr int kLargestTablePower = 4608; // 512 x 9
// With n % 32 up to 31, (n / 32 % 16) x 32 up to 480 and (n / 512) x 512 up to 4608, one scale
// covers 0 to 5119.
constexpr int kLargestScale = 5119;      // 31 + 32 x 15 + 512 x 9
constexpr int kZeroScale = -5120;        // at and below this StrToFloat gives zero
// Exponent digits are read only while the value read so far is below this.
constexpr long kExponentReadLimit = 500;
// Every integer of at most 16384 bits that has been rounded to 64 significant bits is finite.
constexpr std::size_t kFiniteIntegerBits = 16384;

void requireThat(bool condition, const char *what)
{
    if (!condition)
        throw std::logic_error(what);
}

std::size_t bitLength(const mpz_class &x)
{
    return x == 0 ? 0 : mpz_sizeinbase(x.get_mpz_t(), 2);
}

// Rounds a non-negative integer to 64 significant bits, ties to even. False where the rounded
// value lies beyond the largest finite extended value.
bool roundIntegerToExtended(mpz_class &x)
{
    const std::size_t bits = bitLength(x);
    if (bits > 64) {
        const auto shift = static_cast<mp_bitcnt_t>(bits - 64);
        mpz_class kept;
        mpz_class rest;
        mpz_class half;
        mpz_fdiv_q_2exp(kept.get_mpz_t(), x.get_mpz_t(), shift);
        mpz_fdiv_r_2exp(rest.get_mpz_t(), x.get_mpz_t(), shift);
        mpz_setbit(half.get_mpz_t(), shift - 1);
        // Example: 2^64 + 1 has 65 bits, so shift = 1, kept = 2^63, rest = 1 = half. The tie keeps
        // the even 2^63, and x becomes 2^64.
        const int order = cmp(rest, half);
        if (order > 0 || (order == 0 && mpz_odd_p(kept.get_mpz_t())))
            ++kept;
        mpz_mul_2exp(x.get_mpz_t(), kept.get_mpz_t(), shift);
    }
    // Checked after rounding, so an integer that rounds up to 2^16384 is rejected.
    return bitLength(x) <= kFiniteIntegerBits;
}

// An integer of at most 64 significant bits, exactly.
ExactExtended fromInteger(const mpz_class &x)
{
    if (x == 0)
        return zero(false);
    const std::size_t bits = bitLength(x);
    const std::size_t shift = bits > 64 ? bits - 64 : 0;
    mpz_class top;
    mpz_fdiv_q_2exp(top.get_mpz_t(), x.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
    // The input already has at most 64 significant bits, so the bits shifted out are zero and
    // roundExact only places the exponent.
    const auto significand = static_cast<std::uint64_t>(mpz_get_ui(top.get_mpz_t()));
    static_assert(sizeof(unsigned long) == 8);
    const ExactExtended value = roundExact(false, significand, static_cast<int>(shift), false);
    requireThat(value.kind == ExactExtended::Kind::Finite, "integer beyond the extended range");
    return value;
}

std::string decimal(Uint128 n)
{
    std::string digits;
    // do-while, so zero yields "0" rather than an empty string.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        n /= 10;
    } while (n != 0);
    return digits;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

ExactExtended nearestPowerOfTen(int n)
{
    requireThat(n >= 0 && n <= kLargestTablePower, "power of ten outside the table");
    // Each entry is 10^n computed exactly by GMP and rounded once. It is built on first use and
    // kept for the rest of the run.
    static std::array<std::optional<ExactExtended>, kLargestTablePower + 1> cache;
    auto &entry = cache[static_cast<std::size_t>(n)];
    if (!entry) {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(n));
        requireThat(roundIntegerToExtended(power), "power of ten beyond the range");
        entry = fromInteger(power);
    }
    return *entry;
}

ExactExtended scaleByPowerOfTen(const ExactExtended &value, int e)
{
    requireThat(e >= -kLargestScale && e <= kLargestScale, "scale beyond 10^5119");
    const bool up = e > 0;
    const int n = up ? e : -e;
    // Example: e = 1000 gives i = 8, j = 15 and k = 1, and 8 + 480 + 512 = 1000.
    const int i = n % 32;
    const int j = n / 32 % 16;
    const int k = n / 512;
    // Each step is one rounded multiply or divide by the nearest extended power, so one scale
    // costs at most three roundings. The Infinite check also keeps multiply and divide, which
    // reject infinite operands, from being reached.
    const auto step = [up](const ExactExtended &x, int power) {
        // Each factor only grows (or shrinks) the value: once infinite it stays so.
        if (x.kind == ExactExtended::Kind::Infinite)
            return x;
        const ExactExtended factor = nearestPowerOfTen(power);
        return up ? multiply(x, factor) : divide(x, factor);
    };
    // Applied even when i is 0, where the factor is an exact 1 and the value does not change.
    ExactExtended x = step(value, i);
    if (j != 0)
        x = step(x, 32 * j);
    if (k != 0)
        x = step(x, 512 * k);
    return x;
}

std::optional<ExactExtended> strToFloat(std::string_view text, char separator)
{
    std::size_t at = 0;
    const auto has = [&](char c) { return at < text.size() && text[at] == c; };
    const auto hasDigit = [&] { return at < text.size() && isDigit(text[at]); };

    while (has(' '))
        ++at;
    const bool negative = has('-');
    if (negative || has('+'))
        ++at;

    mpz_class accumulator = 0;
    // Rounds after the multiply and again after adding the digit, as an extended accumulator
    // would. A rounding past the range rejects the text.
    const auto accumulate = [&](char digit) {
        accumulator *= 10;
        if (!roundIntegerToExtended(accumulator))
            return false;
        accumulator += digit - '0';
        return roundIntegerToExtended(accumulator);
    };
    long integerDigits = 0;
    for (; hasDigit(); ++at, ++integerDigits) {
        if (!accumulate(text[at]))
            return std::nullopt;
    }
    long fractionDigits = 0;
    const bool hasSeparator = has(separator);
    if (hasSeparator) {
        ++at;
        for (; hasDigit(); ++at, ++fractionDigits) {
            if (!accumulate(text[at]))
                return std::nullopt;
        }
    }
    // Needs an integer digit or a separator. A lone sign fails here, but a lone separator parses
    // as zero.
    if (integerDigits == 0 && !hasSeparator)
        return std::nullopt;

    long exponent = 0;
    if (has('E') || has('e')) {
        ++at;
        const bool negativeExponent = has('-');
        if (negativeExponent || has('+'))
            ++at;
        // Digits left over once the limit is reached fail the end-of-text check. Example: "1E5000"
        // stops at 500 with a '0' unread and is rejected.
        for (; exponent < kExponentReadLimit && hasDigit(); ++at)
            exponent = exponent * 10 + (text[at] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    while (has(' '))
        ++at;
    if (at != text.size())
        return std::nullopt;

    // exponent is at most 4999, and only e above kZeroScale is scaled, so scaleByPowerOfTen always
    // gets a value within ±5119.
    const long e = exponent - fractionDigits;
    ExactExtended value = zero(false);
    if (e > kZeroScale) {
        value = scaleByPowerOfTen(fromInteger(accumulator), static_cast<int>(e));
        if (value.kind == ExactExtended::Kind::Infinite)
            return std::nullopt;
    }
    // The sign is applied last, so "-0" yields a negative zero.
    value.negative = negative;
    return value;
}

std::string floatToStr(const ExactExtended &value, char separator)
{
    switch (value.kind) {
    case ExactExtended::Kind::NaN:
        return "NAN";
    case ExactExtended::Kind::Infinite:
        return value.negative ? "-INF" : "INF";
    case ExactExtended::Kind::Zero:
        return "0";
    case ExactExtended::Kind::Finite:
        break;
    }
    if (value.isSubnormal())
        return "0";

    const Uint128 lowest18 = Uint128{100'000'000'000'000'000};
    const Uint128 beyond18 = Uint128{1'000'000'000'000'000'000};
    ExactExtended magnitude = value;
    magnitude.negative = false;
    // e is a first guess at the decimal exponent, with the value in [10^(e-1), 10^e). Example: 1.5
    // has binaryExponent 0, so e = 1.
    const int binaryExponent = value.exponent + 63;
    // Right shift of a negative int floors (C++20).
    int e = ((19728 * binaryExponent) >> 16) + 1;
    // Scaling by 10^(18 - e) aims x at exactly 18 digits. A guess that is one off either way is
    // corrected below.
    Uint128 x = roundToInteger(scaleByPowerOfTen(magnitude, 18 - e));
    if (x >= beyond18) {
        const Uint128 quotient = x / 10;
        const Uint128 remainder = x % 10;
        // Drops the 19th digit with ties to even. Example: ...45 becomes ...4, and ...55 becomes
        // ...6.
        x = quotient + ((remainder > 5 || (remainder == 5 && (quotient & 1) != 0)) ? 1 : 0);
        ++e;
    } else if (x < lowest18) {
        --e;
        // Recomputed from the value rather than from x x 10, so the digits come from a single
        // scaling.
        x = roundToInteger(scaleByPowerOfTen(magnitude, 18 - e));
    }
    requireThat(x >= lowest18 && x < beyond18, "not 18 digits after the correction");

    const std::string digits = decimal(x);
    std::string kept = digits.substr(0, 15);
    // Rounds on the 16th digit alone. A carry through all nines, such as 999999999999999 followed
    // by 5, gives "1" and raises e.
    if (digits[15] >= '5') {
        std::size_t place = kept.size();
        while (place > 0 && kept[place - 1] == '9')
            kept[--place] = '0';
        if (place == 0) {
            kept = "1";
            ++e;
        } else {
            ++kept[place - 1];
        }
    }
    while (kept.size() > 1 && kept.back() == '0')
        kept.pop_back();
    const int k = static_cast<int>(kept.size());

    std::string text = value.negative ? "-" : "";
    // Fixed notation covers e from -3 to 15. Examples: "12" with e = 4 gives "1200", "15" with e =
    // 1 gives "1,5", and "1" with e = -2 gives "0,001".
    if (e >= -3 && e <= 15) {
        if (e >= 1 && k <= e) {
            text += kept + std::string(static_cast<std::size_t>(e - k), '0');
        } else if (e >= 1) {
            text += kept.substr(0, static_cast<std::size_t>(e));
            text += separator;
            text += kept.substr(static_cast<std::size_t>(e));
        } else {
            text += '0';
            text += separator;
            text += std::string(static_cast<std::size_t>(-e), '0');
            text += kept;
        }
    } else {
        text += kept[0];
        if (k > 1) {
            text += separator;
            text += kept.substr(1);
        }
        text += 'E';
        // Otherwise one digit before the separator and an exponent of e - 1. Example: 1.5 x 10^20
        // has e = 21 and becomes "1,5E20".
        text += std::to_string(e - 1);
    }
    return text;
}

} // namespace reference
