// bus's StrToFloat and FloatToStr held against the second implementation in tests/reference,
// which repeats every rounded step in exact integer arithmetic, over a few hundred thousand
// values across the whole extended range and texts around the grammar's limits.
//
// The exact model is first held against the hardware's own operations and the reference
// against the documented examples, so that agreement below means agreement with the rules and
// not two copies of one mistake. MBUS_DIFFERENTIAL_SCALE=<n> multiplies the random sweeps.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "bus/conversions.h"
#include "tests/data/float_to_str_examples.h"
#include "tests/reference/exact_extended.h"
#include "tests/reference/reference_conversions.h"

namespace {

using bus::Extended;
using reference::ExactExtended;
// This is the direction withNeighbours steps toward, so that nextafter moves one representable
// value up or down.
constexpr auto kInfinity = std::numeric_limits<Extended>::infinity();

// Unset, non-numeric or non-positive values give 1, since atoi yields 0 for text it cannot read. A
// value of 4 runs RandomBitPatterns over 240,000 values.
int sweepScale()
{
    const char *text = std::getenv("MBUS_DIFFERENTIAL_SCALE");
    const int scale = text ? std::atoi(text) : 1;
    return scale > 0 ? scale : 1;
}

// %La prints the value in hexadecimal with every bit, so a reported difference names the exact
// extended and not a rounded decimal.
std::string hexOf(Extended v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", v);
    return buffer;
}

// Texts over 60 bytes are cut, with their full length added, since ManyDigits builds texts of
// thousands of digits.
std::string shortened(std::string_view text)
{
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown)
        return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kShown)) + "...' (" + std::to_string(text.size()) +
           " bytes)";
}

// Counts the values of one sweep and keeps the first few disagreements.
class Sweep {
public:
    explicit Sweep(std::string name) : m_name(std::move(name)) {}
    // The verdict comes when the sweep leaves scope at the end of its test. The counts print to
    // standard output even on success, and a failure lists the kept examples. Copies are deleted
    // so that no second destructor reports the same counts.
    ~Sweep()
    {
        std::printf("%s: %zu checked, %zu differences\n", m_name.c_str(), m_checked, m_differences);
        std::string examples;
        for (const auto &e : m_examples)
            examples += "\n  " + e;
        EXPECT_EQ(m_differences, 0u) << m_name << examples;
    }
    Sweep(const Sweep &) = delete;
    Sweep &operator=(const Sweep &) = delete;

    // Compares the product's text byte for byte with the reference formatter's text for the
    // exactly decoded value.
    void format(Extended v, char separator)
    {
        ++m_checked;
        const std::string product = bus::FloatToStr(v, separator);
        const std::string expected = reference::floatToStr(reference::fromLongDouble(v), separator);
        if (product != expected)
            difference(hexOf(v) + ": bus " + product + ", reference " + expected);
    }

    // Acceptance must agree first, and the values are compared as exact extended values only when
    // both sides accept. A text accepted by one side alone is reported with the product's value or
    // its rejection.
    void parse(std::string_view text, char separator)
    {
        ++m_checked;
        const auto product = bus::tryStrToFloat(text, separator);
        const auto expected = reference::strToFloat(text, separator);
        if (product.has_value() != expected.has_value()) {
            difference(shortened(text) + ": bus " + (product ? hexOf(*product) : "rejects") +
                       ", reference " + (expected ? "accepts" : "rejects"));
        } else if (product && reference::fromLongDouble(*product) != *expected) {
            difference(shortened(text) + ": bus " + hexOf(*product) + ", reference " +
                       hexOf(reference::toLongDouble(*expected)));
        }
    }

    // FloatToStr of the value, then StrToFloat of that text.
    void formatAndReadBack(Extended v, char separator)
    {
        // The text read back is the product's own, so the reference parser is held on exactly what
        // FloatToStr writes; neither side is required to give v back.
        format(v, separator);
        parse(bus::FloatToStr(v, separator), separator);
    }

private:
    // Every difference counts, but only the first 20 are kept for the message.
    void difference(std::string what)
    {
        if (++m_differences <= 20)
            m_examples.push_back(std::move(what));
    }

    std::string m_name;
    std::size_t m_checked = 0;
    std::size_t m_differences = 0;
    std::vector<std::string> m_examples;
};

// Builds an extended from its 16-bit sign-and-exponent word and its 64-bit significand, through
// the reference's encoder.
Extended fromBits(std::uint16_t signAndExponent, std::uint64_t significand)
{
    return reference::toLongDouble(reference::fromBits(signAndExponent, significand));
}

// A valid encoding with any sign, exponent and fraction: subnormals where the exponent is 0.
Extended randomExtended(std::mt19937_64 &random)
{
    // The biased exponent stays below 32767, so no infinity or NaN arises. The shift clears the
    // top significand bit, and normal exponents set it as the format's explicit integer bit.
    // Exponent 0 keeps it clear, which gives subnormals or zero; 0x8000 is the sign bit.
    const auto biased = static_cast<std::uint16_t>(random() % 32767);
    const bool negative = random() % 2 != 0;
    std::uint64_t significand = random() >> 1;
    if (biased != 0)
        significand |= std::uint64_t{1} << 63;
    return fromBits(static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0)), significand);
}

// The sweeps rest on strtold rounding the decimal text to the nearest extended.
Extended nearest(const std::string &decimal)
{
    return std::strtold(decimal.c_str(), nullptr); // glibc rounds correctly
}

// With leadingNonZero the first digit is 1 to 9 and the others 0 to 9; a count of 0 gives an empty
// string.
std::string randomDigits(std::mt19937_64 &random, std::size_t count, bool leadingNonZero)
{
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) {
        const auto lowest = (i == 0 && leadingNonZero) ? 1u : 0u;
        digits += static_cast<char>('0' + lowest + random() % (10 - lowest));
    }
    return digits;
}

int uniform(std::mt19937_64 &random, int lowest, int highest)
{
    return std::uniform_int_distribution<int>(lowest, highest)(random);
}

// v and its neighbours up to `ulps` steps either side.
template <typename Check> void withNeighbours(Extended v, int ulps, Check check)
{
    // Checks 2·ulps + 1 values in all. At the largest finite value each upward step is infinity,
    // which is then checked too.
    check(v);
    Extended below = v;
    Extended above = v;
    for (int i = 0; i < ulps; ++i) {
        below = std::nextafter(below, -kInfinity);
        above = std::nextafter(above, kInfinity);
        check(below);
        check(above);
    }
}

// --- the exact model and the reference on their own --------------------------------------

TEST(ExactExtended, AgreesWithTheHardwareOnRandomOperations)
{
    // Operands from the whole range and from near 1, so that products and quotients land
    // everywhere: normal, subnormal, zero and infinite.
    std::mt19937_64 random(1);
    std::size_t differences = 0;
    for (int n = 0; n < 200'000; ++n) {
        Extended a = randomExtended(random);
        Extended b = randomExtended(random);
        // Half the divisors are 1 plus a 53-bit fraction, scaled by 2^-80 to 2^80, so these
        // quotients stay near the dividend while the other half span the whole range.
        if (n % 2 == 0)
            b = std::ldexp(1 + std::ldexp(static_cast<Extended>(random() >> 11), -53),
                           uniform(random, -80, 80));
        const auto exactA = reference::fromLongDouble(a);
        const auto exactB = reference::fromLongDouble(b);
        const Extended product = a * b;
        const Extended quotient = a / b;
        // Both operations must match the hardware result as exact values. The count covers every
        // failing pair, but only the first 10 are reported.
        if (reference::multiply(exactA, exactB) != reference::fromLongDouble(product) ||
            reference::divide(exactA, exactB) != reference::fromLongDouble(quotient)) {
            if (++differences <= 10)
                ADD_FAILURE() << hexOf(a) << " and " << hexOf(b);
        }
    }
    EXPECT_EQ(differences, 0u);
}

TEST(ExactExtended, RoundsSubnormalsAndTiesToEven)
{
    constexpr auto lim = std::numeric_limits<Extended>{};
    const auto one = reference::fromLongDouble(1);
    const auto ten = reference::fromLongDouble(10);
    // One divided by ten must round to the nearest extended to a tenth.
    EXPECT_EQ(reference::toLongDouble(reference::divide(one, ten)), 0xc.ccccccccccccccdp-7L);
    // Half the smallest subnormal is a tie: to even, zero. Three halves: up, to two.
    const auto half = reference::fromLongDouble(0.5L);
    const auto smallest = reference::fromLongDouble(lim.denorm_min());
    EXPECT_EQ(reference::multiply(smallest, half).kind, ExactExtended::Kind::Zero);
    EXPECT_EQ(reference::toLongDouble(
                  reference::multiply(reference::fromLongDouble(3 * lim.denorm_min()), half)),
              2 * lim.denorm_min());
    // The largest finite value times ten overflows to infinity.
    EXPECT_EQ(reference::multiply(reference::fromLongDouble(lim.max()), ten).kind,
              ExactExtended::Kind::Infinite);
    // (2^64 - 1) + 1/2 is a tie between 2^64 - 1 (odd) and 2^64: up.
    EXPECT_EQ(reference::roundExact(false, (reference::Uint128{1} << 65) - 1, -1, false),
              reference::fromLongDouble(0x1p64L));
}

TEST(ExactExtended, PowersOfTenAreTheNearest)
{
    // 10^27 is 5^27 · 2^27, and 5^27 fits in 64 bits, so it is exact. 10^28 needs 5^28, which does
    // not fit, so the first rounded power is checked too.
    EXPECT_EQ(reference::toLongDouble(reference::nearestPowerOfTen(27)), 1e27L);
    EXPECT_EQ(reference::toLongDouble(reference::nearestPowerOfTen(28)), 1e28L);
    EXPECT_EQ(reference::toLongDouble(reference::nearestPowerOfTen(4608)), 1e4608L);
}

TEST(ReferenceConversions, FloatToStrGivesTheDocumentedTexts)
{
    // The reference formatter must reproduce each documented example text with a comma separator.
    for (const auto &c : testing_support::kFloatToStrExamples) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reference::floatToStr(reference::fromLongDouble(c.value), ','), c.text);
    }
}

struct ParseCase {
    const char *name;
    const char *text;
    Extended value; // ignored where rejected
    // Because it defaults to true, accepted cases can leave it out.
    bool accepted = true;
};

TEST(ReferenceConversions, StrToFloatFollowsTheGrammar)
{
    const ParseCase cases[] = {
        {"spaces either side", "  75  ", 75},
        {"one tenth is the nearest extended", "0,1", 0.1L},
        {"lone separator is zero", ",", 0},
        {"sign and separator is negative zero", "-,", -0.0L},
        {"separator and exponent is zero", ",E5", 0},
        {"exponent letter alone means 0", "7E", 7},
        {"exponent sign alone means 0", "7e-", 7},
        {"exponent 4999 is read whole", "1E-4999", 0},
        {"nineteen digits are exact", "1234567890123456789", 1234567890123456789.0L},
        {"rejected: exponent of 5000 leaves a digit", "1E5000", 0, false},
        {"rejected: beyond the range", "1,2E4932", 0, false},
        {"rejected: other separator", "0.5", 0, false},
        {"rejected: tab", "\t5", 0, false},
        {"rejected: only spaces", "   ", 0, false},
        {"rejected: lone sign", "-", 0, false},
        {"rejected: starts with the exponent", "E5", 0, false},
        {"rejected: inner space", "1 5", 0, false},
        {"rejected: empty", "", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = reference::strToFloat(c.text, ',');
        // A mismatch in acceptance ends the test, since the value comparison would otherwise read
        // an empty result.
        ASSERT_EQ(value.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(*value, reference::fromLongDouble(c.value));
        }
    }
    // A value this small is accepted as a subnormal rather than flushed to zero.
    const auto tiny = reference::strToFloat("1E-4940", ',');
    ASSERT_TRUE(tiny);
    EXPECT_TRUE(tiny->isSubnormal());
}

// --- FloatToStr, and StrToFloat of what it writes ---------------------------------------

TEST(Differential, PowersOfTwoAndTheirNeighbours)
{
    Sweep sweep("powers of two");
    const auto check = [&](Extended v) {
        sweep.formatAndReadBack(v, ',');
        sweep.formatAndReadBack(-v, '.');
    };
    // Every power from 2^-16445, the smallest subnormal, to 2^16383, the largest exponent, with
    // one neighbour each side and three on every 97th. Each value runs positive with a comma and
    // negated with a period, so both separators and both signs are covered.
    for (int b = -16445; b <= 16383; ++b)
        withNeighbours(std::ldexp(Extended{1}, b), b % 97 == 0 ? 3 : 1, check);
}

TEST(Differential, PowersOfTenAndTheirNeighbours)
{
    Sweep sweep("powers of ten");
    // Each decimal power the loop spans, rounded to the nearest extended by strtold, and two steps
    // either side of it.
    for (int n = -4951; n <= 4932; ++n) {
        withNeighbours(nearest("1e" + std::to_string(n)), 2,
                       [&](Extended v) { sweep.formatAndReadBack(v, ','); });
    }
}

TEST(Differential, RandomBitPatterns)
{
    Sweep sweep("random bit patterns");
    std::mt19937_64 random(2);
    // One value in eight uses a period as separator.
    for (int n = 0; n < 60'000 * sweepScale(); ++n)
        sweep.formatAndReadBack(randomExtended(random), n % 8 == 0 ? '.' : ',');
}

TEST(Differential, AroundTheSixteenthDigitBoundaries)
{
    // Halfway between two 15-digit decimals, where the 16th digit alone decides: the nearest
    // extended and a few steps either side, at decimal exponents across the whole range.
    Sweep sweep("16th-digit boundaries");
    std::mt19937_64 random(3);
    const auto check = [&](Extended v) { sweep.formatAndReadBack(v, ','); };
    for (int n = 0; n < 15'000 * sweepScale(); ++n) {
        // Fifteen digits with a nonzero lead, followed by 5. Every 50th draw uses fifteen nines,
        // where rounding up carries into a sixteenth digit.
        const std::string digits =
            n % 50 == 0 ? std::string(15, '9') : randomDigits(random, 15, true);
        const int exponent = uniform(random, -4946, 4916);
        withNeighbours(nearest(digits + "5e" + std::to_string(exponent)), 2, check);
    }
}

TEST(Differential, AroundTheEighteenthDigitTies)
{
    // Values whose 18 digits are a tie (the integer rounding of FloatToStr's step 2), and
    // digits 16 to 18 of 499.5 and 500, which the 16th digit then rounds up.
    Sweep sweep("18th-digit ties");
    std::mt19937_64 random(4);
    const auto check = [&](Extended v) { sweep.formatAndReadBack(v, ','); };
    for (int n = 0; n < 10'000 * sweepScale(); ++n) {
        const int exponent = uniform(random, -4949, 4913);
        const std::string e = "e" + std::to_string(exponent);
        // Eighteen random digits and a trailing 5 make a tie at the eighteenth digit.
        withNeighbours(nearest(randomDigits(random, 18, true) + "5" + e), 1, check);
        const std::string fifteen = randomDigits(random, 15, true);
        withNeighbours(nearest(fifteen + "4995" + e), 1, check);
        // With d standing for the fifteen digits, d500 at exponent+1 equals d5000 at the exponent,
        // the same magnitude as the 4995 case. For exponent 7, "d500e8" is "d5000e7". e.substr(0,
        // 1) is just the letter e.
        withNeighbours(nearest(fifteen + "500" + e.substr(0, 1) + std::to_string(exponent + 1)), 1,
                       check);
    }
}

TEST(Differential, WidenedSingleAndDoubleValuesAndSmallIntegers)
{
    // What the computations format: counts floored from single precision, lengths.
    Sweep sweep("widened float, double and integers");
    std::mt19937_64 random(5);
    for (int n = 0; n < 20'000 * sweepScale(); ++n) {
        float f;
        double d;
        // Random bits are reinterpreted as a float and a double, and non-finite patterns are
        // skipped. The float is formatted widened, and also floored as a double to an integer.
        const auto floatBits = static_cast<std::uint32_t>(random());
        const auto doubleBits = static_cast<std::uint64_t>(random());
        std::memcpy(&f, &floatBits, sizeof f);
        std::memcpy(&d, &doubleBits, sizeof d);
        if (std::isfinite(f)) {
            sweep.formatAndReadBack(f, ',');
            sweep.formatAndReadBack(std::floor(static_cast<double>(f)), ',');
        }
        if (std::isfinite(d))
            sweep.formatAndReadBack(d, ',');
    }
    // Every integer from -3000 to 3000.
    for (int i = -3000; i <= 3000; ++i)
        sweep.formatAndReadBack(i, ',');
}

TEST(Differential, SubnormalsAndTheSmallestNormals)
{
    Sweep sweep("subnormals");
    std::mt19937_64 random(6);
    constexpr auto lim = std::numeric_limits<Extended>{};
    // Two hundred steps below the smallest normal run through the largest subnormals.
    withNeighbours(lim.min(), 200, [&](Extended v) { sweep.formatAndReadBack(v, ','); });
    withNeighbours(lim.max(), 200, [&](Extended v) { sweep.formatAndReadBack(v, ','); });
    // Exponent word 0, so each value is a positive subnormal or zero, its significand cut to
    // between 1 and 63 bits.
    for (int n = 0; n < 5'000 * sweepScale(); ++n)
        sweep.formatAndReadBack(fromBits(0, random() >> uniform(random, 1, 63)), ',');
}

TEST(Differential, SpecialValues)
{
    Sweep sweep("special values");
    // These are only formatted and are not read back.
    for (const Extended v :
         {0.0L, -0.0L, kInfinity, -kInfinity, std::numeric_limits<Extended>::quiet_NaN()})
        sweep.format(v, ',');
}

// --- StrToFloat on generated texts ------------------------------------------------------

std::string randomNumberText(std::mt19937_64 &random, char separator)
{
    // One text in eight opens with 0 to 2 spaces, and a quarter take '-' and a quarter '+'.
    // Digits, fraction and exponent may each be empty, so lone signs, lone separators and bare
    // exponent letters reach the parser too.
    std::string text(static_cast<std::size_t>(random() % 8 == 0 ? random() % 3 : 0), ' ');
    switch (random() % 4) {
    case 0:
        text += '-';
        break;
    case 1:
        text += '+';
        break;
    default:
        break;
    }
    text += randomDigits(random, random() % 26, random() % 2 != 0);
    if (random() % 3 != 0) {
        text += separator;
        text += randomDigits(random, random() % 26, false);
    }
    if (random() % 3 != 0) {
        text += random() % 2 ? 'E' : 'e';
        if (random() % 2)
            text += random() % 2 ? '-' : '+';
        // Half the exponents reach up to 30, a quarter up to 5200 and a quarter up to 330. A
        // quarter of all are then redrawn from 4890 to 4999, and one in five gets up to three
        // leading zeros.
        int limit = 30;
        switch (random() % 4) {
        case 0:
            limit = 5200;
            break;
        case 1:
            limit = 330;
            break;
        default:
            break;
        }
        int exponent = uniform(random, 0, limit);
        if (random() % 4 == 0)
            exponent = uniform(random, 4890, 4999);
        text += std::string(random() % 5 == 0 ? random() % 4 : 0, '0');
        text += std::to_string(exponent);
    }
    text += std::string(random() % 8 == 0 ? random() % 3 : 0, ' ');
    return text;
}

TEST(Differential, RandomNumberTexts)
{
    Sweep sweep("random number texts");
    std::mt19937_64 random(7);
    for (int n = 0; n < 80'000 * sweepScale(); ++n) {
        // Every fourth text uses a period.
        const char separator = n % 4 == 0 ? '.' : ',';
        sweep.parse(randomNumberText(random, separator), separator);
    }
}

TEST(Differential, ExponentsNearTheLimits)
{
    Sweep sweep("exponents near the limits");
    std::mt19937_64 random(8);
    for (int n = 0; n < 10'000 * sweepScale(); ++n) {
        // One to 22 digits with a nonzero lead.
        const std::string mantissa = randomDigits(random, uniform(random, 1, 22), true);
        // Largest values, and the smallest down to subnormals and zero.
        sweep.parse(mantissa + "E" + std::to_string(uniform(random, 4900, 4935)), ',');
        sweep.parse(mantissa + "E-" + std::to_string(uniform(random, 4905, 4999)), ',');
        // Fraction digits bring e = exponent - fraction digits around -5120, where the value
        // becomes zero without scaling.
        const int fraction = uniform(random, 121, 260);
        const int e = uniform(random, -5124, -5116);
        // The written exponent is -e - fraction, so the digits read as an integer are scaled by
        // 10^e. With 200 fraction digits and e = -5120, the text ends in E-4920.
        sweep.parse("0," + randomDigits(random, static_cast<std::size_t>(fraction), true) + "E-" +
                        std::to_string(-e - fraction),
                    ',');
        // A long exponent: read up to 4999, or the digit that reaches 500 is the last read.
        sweep.parse("1E" + std::string(static_cast<std::size_t>(uniform(random, 0, 30)), '0') +
                        std::to_string(uniform(random, 4990, 50100)),
                    ',');
    }
}

TEST(Differential, ManyDigits)
{
    // Long digit strings: the accumulator's rounding over thousands of steps, and its overflow
    // at about 4933 significant digits.
    Sweep sweep("many digits");
    std::mt19937_64 random(9);
    // Lengths run from 20 to 5200, and every third number may begin with a zero. The separator
    // goes anywhere, ends included, and each number is read plain, then with a negative exponent
    // and then with a positive one.
    for (int n = 0; n < 300 * sweepScale(); ++n) {
        const auto length = static_cast<std::size_t>(uniform(random, 20, 5200));
        const std::string digits = randomDigits(random, length, n % 3 != 0);
        const auto point = static_cast<std::size_t>(random() % (length + 1));
        const std::string number = digits.substr(0, point) + "," + digits.substr(point);
        sweep.parse(number, ',');
        sweep.parse(number + "E-" + std::to_string(uniform(random, 0, 4999)), ',');
        sweep.parse(number + "E" + std::to_string(uniform(random, 0, 200)), ',');
    }
}

TEST(Differential, GrammarCorners)
{
    // Short texts over the grammar's alphabet and a few characters beyond it.
    Sweep sweep("grammar corners");
    std::mt19937_64 random(10);
    // Besides the grammar's characters, the alphabet holds a tab and an x, and lengths 0 to 9
    // include the empty text. The separator alternates between comma and period, so each also
    // stands as a foreign character in the other half.
    constexpr std::string_view alphabet = " +-0123456789,.Ee\tx";
    for (int n = 0; n < 50'000 * sweepScale(); ++n) {
        std::string text;
        const auto length = random() % 10;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        sweep.parse(text, n % 2 ? ',' : '.');
    }
}

} // namespace
