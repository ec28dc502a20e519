/*
 * Rounds GMP rationals to a binary format one operation at a time, and carries values between long
 * double and exact rationals. rounded models one ties-to-even rounding, including subnormals and
 * overflow. exactOf and toExtended cross the long double boundary without loss. referenceText and
 * failureName give the text a test compares against.
 */
#include "tests/reference/exact_rational.h"

#include <cmath>
#include <cstdlib>

#include "tests/reference/exact_extended.h"
#include "tests/reference/reference_conversions.h"

namespace reference {

// Extended overflows at 2^16384, the first power of two above (2^64 - 1) x 2^16320.
const Format kExtendedFormat{64, kLowestExponent, 16384};
const Format kSingleFormat{24, -149, 128};

mpq_class powerOfTwo(long e)
{
    mpz_class p = 1;
    // Builds 2^|e| as an integer and inverts it for negative e, so the result is exact for any e.
    mpz_mul_2exp(p.get_mpz_t(), p.get_mpz_t(), static_cast<mp_bitcnt_t>(std::labs(e)));
    return e >= 0 ? mpq_class(p) : mpq_class(mpz_class(1), p);
}

std::optional<mpq_class> rounded(const mpq_class &exact, Format format)
{
    if (exact == 0)
        return exact;
    const bool negative = exact < 0;
    const mpq_class magnitude = abs(exact);
    // 2^e <= magnitude < 2^(e+1)
    long e = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 2)) -
             static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 2));
    while (magnitude < powerOfTwo(e))
        --e;
    while (magnitude >= powerOfTwo(e + 1))
        ++e;
    // quantum is the exponent of the last kept bit, digits - 1 below the top bit or the subnormal
    // floor. Example: 3/2 has e = 0 and quantum -63; scaled = 1.5 x 2^63 is whole, rest is 0, and
    // the result is 3/2.
    const long quantum = std::max<long>(e - (format.digits - 1), format.lowestExponent);
    const mpq_class scaled = magnitude / powerOfTwo(quantum);
    mpz_class whole = scaled.get_num() / scaled.get_den(); // floor: scaled > 0
    const mpq_class rest = scaled - mpq_class(whole);
    if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && mpz_odd_p(whole.get_mpz_t())))
        ++whole;
    const mpq_class result = mpq_class(whole) * powerOfTwo(quantum);
    // Checked after rounding, so a value that rounds up to 2^overflowExponent also overflows.
    if (result >= powerOfTwo(format.overflowExponent))
        return std::nullopt;
    return negative ? mpq_class(-result) : result;
}

mpq_class exactOf(long double value)
{
    const ExactExtended exact = fromLongDouble(value);
    if (exact.kind == ExactExtended::Kind::Zero)
        return 0;
    mpz_class significand;
    mpz_set_ui(significand.get_mpz_t(), exact.significand); // unsigned long: 64 bits here
    const mpq_class magnitude = mpq_class(significand) * powerOfTwo(exact.exponent);
    return exact.negative ? mpq_class(-magnitude) : magnitude;
}

long double toExtended(const mpq_class &value)
{
    if (value == 0)
        return 0;
    // |value| = m x 2^e with m odd, at most 64 bits; the denominator is a power of two.
    mpz_class m = abs(value.get_num());
    const auto zeros = static_cast<long>(mpz_scan1(m.get_mpz_t(), 0));
    mpz_fdiv_q_2exp(m.get_mpz_t(), m.get_mpz_t(), static_cast<mp_bitcnt_t>(zeros));
    // In canonical form the denominator of such a value is a power of two, so its bit length minus
    // one is its exponent. Example: 3/2 gives m = 3 and e = -1, and ldexp(3, -1) = 1.5.
    const long e = zeros - static_cast<long>(mpz_sizeinbase(value.get_den_mpz_t(), 2) - 1);
    const long double magnitude =
        std::ldexp(static_cast<long double>(m.get_ui()), static_cast<int>(e));
    return value < 0 ? -magnitude : magnitude;
}

std::string referenceText(const mpq_class &value, bool floored)
{
    mpq_class shown = value;
    // A count is floored before formatting. Its text goes through the same extended value and
    // floatToStr as any other answer.
    if (floored) {
        mpz_class whole;
        mpz_fdiv_q(whole.get_mpz_t(), value.get_num_mpz_t(), value.get_den_mpz_t());
        shown = whole;
    }
    return floatToStr(fromLongDouble(toExtended(shown)), ',');
}

// Maps the two error messages the product shows to the names that Failure uses. Any other message
// passes through unchanged, so a mismatch still shows in the test output.
std::string failureName(const std::string &message)
{
    if (message == "Division par zéro en virgule flottante.")
        return "zero divide";
    if (message == "Débordement en virgule flottante.")
        return "overflow";
    return message;
}

} // namespace reference
