// The four text conversions: FloatToStr's documented examples (tests/data), the StrToFloat and
// StrToInt grammars with their corners, and the failures with their exact messages.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "bus/conversions.h"
#include "tests/data/float_to_str_examples.h"

namespace {

using bus::Extended;

// One FloatToStr expectation: a name for the trace, the value, and the exact text it must give.
struct FormatCase {
    const char *name;
    Extended value;
    const char *text; // with ',' as separator
};

TEST(FloatToStr, Examples)
{
    for (const auto &c : testing_support::kFloatToStrExamples) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bus::FloatToStr(c.value, ','), c.text);
    }
}

// The cases mark where the notation switches: 1E15, sixteen digits, already takes the exponent
// form, while a value rounding to fifteen digits stays fixed, and 120000 keeps its zeros written
// out rather than taking an exponent.
TEST(FloatToStr, Limits)
{
    // Small values keep the fixed form down to 0,001 at least, and 1E-4900 shows an exponent of
    // four digits printed whole.
    const FormatCase cases[] = {
        {"ten to the fifteen", 1e15L, "1E15"},
        {"just below ten to the fifteen", 999999999999999.4L, "999999999999999"},
        {"fixed with zeros filled", 120000.0L, "120000"},
        {"0.001", 0.001L, "0,001"},
        {"10^-4932 region", 1e-4900L, "1E-4900"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bus::FloatToStr(c.value, ','), c.text);
    }
}

// The separator only changes the decimal mark; the exponent keeps an upper-case E with no '+'
// sign, as 1.5E300 shows.
TEST(FloatToStr, UsesTheGivenSeparator)
{
    EXPECT_EQ(bus::FloatToStr(-2.5L, '.'), "-2.5");
    EXPECT_EQ(bus::FloatToStr(1.5e300L, '.'), "1.5E300");
}

// One StrToFloat expectation; accepted false means tryStrToFloat must give no value at all.
struct ParseCase {
    const char *name;
    const char *text;
    Extended value; // ignored where rejected
    bool accepted = true;
};

// The grammar as the cases pin it: only spaces are trimmed, then one optional sign, digits with an
// optional separator that may stand alone, and an exponent letter of either case whose digits may
// be missing, meaning 0. Values below the range read as zero, but an exponent of 5000 or more,
// either way, is rejected even for a single digit.
TEST(StrToFloat, Grammar)
{
    // A lone separator reads as zero, with or without an exponent, and "-," as negative zero,
    // which the sign check below tells apart.
    const ParseCase cases[] = {
        {"plain", "75", 75},
        {"leading and trailing spaces", "  75  ", 75},
        {"fraction", "0,5", 0.5L},
        {"one tenth is the nearest extended", "0,1", 0.1L},
        {"plus sign", "+2", 2},
        {"minus sign", "-2,5", -2.5L},
        {"lone separator is zero", ",", 0},
        {"sign and separator is zero", "-,", -0.0L},
        {"separator and exponent is zero", ",E5", 0},
        {"trailing separator", "5,", 5},
        {"leading separator", ",25", 0.25L},
        {"exponent", "1,5E2", 150},
        {"lower-case exponent with sign", "15e-1", 1.5L},
        {"exponent letter alone means 0", "7E", 7},
        {"exponent sign alone means 0", "7E+", 7},
        {"exponent with leading zeros", "1E0000000000002", 100},
        {"too small becomes zero", "1E-4999", 0},
        {"rejected: exponent of -5000 leaves a digit", "1E-5000", 0, false},
        {"rejected: beyond the range", "1,2E4932", 0, false},
        {"rejected: exponent of 5000 leaves a digit", "1E5000", 0, false},
        {"rejected: wrong separator", "0.5", 0, false},
        {"rejected: tab", "\t5", 0, false},
        {"rejected: trailing tab", "5\t", 0, false},
        {"rejected: only spaces", "   ", 0, false},
        {"rejected: lone sign", "-", 0, false},
        {"rejected: starts with the exponent", "E5", 0, false},
        {"rejected: second sign", "+-5", 0, false},
        {"rejected: second exponent sign", "5E+-1", 0, false},
        {"rejected: thousands separator", "1.000,5", 0, false},
        {"rejected: inner space", "1 5", 0, false},
        {"rejected: hex", "0x10", 0, false},
        {"rejected: inf", "inf", 0, false},
        {"rejected: nan", "nan", 0, false},
        {"rejected: empty", "", 0, false},
        {"rejected: non-ASCII digit", "\xd9\xa5", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = bus::tryStrToFloat(c.text, ',');
        // A fatal failure here returns from the test, ending the loop, so *value is never read
        // from an empty optional.
        ASSERT_EQ(value.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(*value, c.value);
            // EXPECT_EQ alone cannot tell -0.0 from 0.0, so the sign bit is compared too; the "-,"
            // case needs it.
            EXPECT_EQ(std::signbit(*value), std::signbit(c.value));
        }
    }
}

// Worked case for the first check: "0," then 100 zeros and a 1 is 10^-101, and 10^-101 times
// 10^4999 is 10^4898, so both texts must read alike.
TEST(StrToFloat, ExponentEdges)
{
    // Exponents up to 4999 are read whole, even where the fraction brings the value back.
    EXPECT_EQ(bus::tryStrToFloat("0," + std::string(100, '0') + "1E4999", ','),
              bus::tryStrToFloat("1E4898", ','));
    // At 10^-5120 and below the value is zero, without scaling.
    EXPECT_EQ(bus::tryStrToFloat("9," + std::string(200, '9') + "E-4920", ','), 0);
    // Too small for a normal value: subnormal, without a failure.
    const auto tiny = bus::tryStrToFloat("1E-4940", ',');
    // The test stops here when no value was read, so *tiny below always comes from a filled
    // optional.
    ASSERT_TRUE(tiny);
    EXPECT_GT(*tiny, 0);
    // min() is the smallest normal value, so a positive result below it is subnormal.
    EXPECT_LT(*tiny, std::numeric_limits<Extended>::min());
}

TEST(StrToFloat, SeparatorIsAParameter)
{
    EXPECT_EQ(bus::tryStrToFloat("0.5", '.'), 0.5L);
    // With '.' as separator the comma is an invalid character, just as '.' is with ','.
    EXPECT_FALSE(bus::tryStrToFloat("0,5", '.'));
}

TEST(StrToFloat, LongTexts)
{
    // Leading zeros never overflow the accumulator; significant digits beyond the range do.
    EXPECT_EQ(bus::tryStrToFloat(std::string(1'000'000, '0') + "75", ','), 75);
    // A million zeros after the separator put the 1 at 10^-1000001, far below the range, so the
    // text reads as zero instead of failing.
    EXPECT_EQ(bus::tryStrToFloat("0," + std::string(1'000'000, '0') + "1", ','), 0);
    // A 1 followed by 5000 zeros is 10^5000, beyond the range, so no value comes back.
    EXPECT_FALSE(bus::tryStrToFloat("1" + std::string(5000, '0'), ','));
    EXPECT_FALSE(bus::tryStrToFloat(std::string(1'000'000, '9'), ','));
    // A million bytes of junk are rejected like any short invalid text.
    EXPECT_FALSE(bus::tryStrToFloat(std::string(1'000'000, '#'), ','));
}

TEST(StrToFloat, RejectionQuotesTheWholeText)
{
    // Every byte of the text reaches the message, NUL included.
    try {
        // The string_view is built with an explicit length of 3 so that the NUL stays inside;
        // built from the literal alone it would end at the NUL.
        bus::StrToFloat(std::string_view("a\0b", 3), ',');
        FAIL() << "no exception";
    } catch (const bus::EConvertError &e) {
        // A C-string comparison would stop at the NUL, so the message is compared through
        // Message() against a std::string built with its length, 5 bytes for the quoted part.
        EXPECT_EQ(e.Message(),
                  std::string("'a\0b'", 5) + " n'est pas une valeur en virgule flottante correcte");
    }
    try {
        bus::StrToFloat("  abc ", ',');
        FAIL() << "no exception";
    } catch (const bus::EConvertError &e) {
        // The quoted text keeps its spaces: the trimming done for parsing does not reach the
        // message.
        EXPECT_STREQ(e.what(), "'  abc ' n'est pas une valeur en virgule flottante correcte");
    }
}

// One StrToInt expectation; value is a 32-bit integer, the range the grammar enforces.
struct IntCase {
    const char *name;
    const char *text;
    std::int32_t value; // ignored where rejected
    bool accepted = true;
};

// Decimal texts may take leading spaces and a sign but no trailing space; a hex text, marked by $,
// 0x, 0X, x or X, takes no sign and is read as 32 unsigned bits, so $FFFFFFFF is -1 and $80000000
// the smallest int.
TEST(StrToInt, Grammar)
{
    // The smallest value is written -2147483647 - 1 because 2147483648 does not fit an int before
    // it is negated.
    const IntCase cases[] = {
        {"plain", "50", 50},
        {"leading spaces", "   50", 50},
        {"signs", "-50", -50},
        {"plus", "+50", 50},
        {"largest", "2147483647", 2147483647},
        {"smallest", "-2147483648", -2147483647 - 1},
        {"leading zeros", "000000000000000000050", 50},
        {"dollar hex", "$32", 50},
        {"0x hex", "0x32", 50},
        {"0X hex upper digits", "0XfF", 255},
        {"x hex", "x32", 50},
        {"X hex", "X32", 50},
        {"hex all ones is -1", "$FFFFFFFF", -1},
        {"hex sign bit", "$80000000", -2147483647 - 1},
        {"hex leading zeros", "$000000000001", 1},
        {"rejected: trailing space", "50 ", 0, false},
        {"rejected: above the range", "2147483648", 0, false},
        {"rejected: below the range", "-2147483649", 0, false},
        {"rejected: hex beyond 32 bits", "$100000000", 0, false},
        {"rejected: sign before hex", "-$10", 0, false},
        {"rejected: plus before hex", "+0x10", 0, false},
        {"rejected: prefix alone", "0x", 0, false},
        {"rejected: dollar alone", "$", 0, false},
        {"rejected: decimal point", "50.0", 0, false},
        {"rejected: exponent", "5E1", 0, false},
        {"rejected: lone sign", "-", 0, false},
        {"rejected: only spaces", "  ", 0, false},
        {"rejected: tab", "\t5", 0, false},
        {"rejected: empty", "", 0, false},
        {"rejected: second sign", "--5", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = bus::tryStrToInt(c.text);
        ASSERT_EQ(value.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(*value, c.value);
        }
    }
}

TEST(StrToInt, RejectionQuotesTheWholeText)
{
    try {
        bus::StrToInt("50 ");
        FAIL() << "no exception";
    } catch (const bus::EConvertError &e) {
        // The whole text, trailing space included, is quoted between apostrophes, with the message
        // for an integer.
        EXPECT_STREQ(e.what(), "'50 ' n'est pas une valeur entière correcte");
    }
}

TEST(IntToStr, Values)
{
    EXPECT_EQ(bus::IntToStr(0), "0");
    EXPECT_EQ(bus::IntToStr(50), "50");
    // The smallest int prints with its sign, though its magnitude alone would not fit an int.
    EXPECT_EQ(bus::IntToStr(-2147483647 - 1), "-2147483648");
}

// readBack is the value FloatToStr's text reads back as, for either notation and both signs,
// lengths of whole metres among them.
TEST(FloatToStr, ReadBackIsTheTextReadBack)
{
    // Both notations and the switch between them, both zeros, values at the ends of the range,
    // infinity and the smallest subnormal.
    const bus::Extended cases[] = {0.0L,
                                   -0.0L,
                                   1.0L / 3,
                                   -2.0L / 3,
                                   1.901L,
                                   192.2L,
                                   0.0001L,
                                   0.00009999L,
                                   1e-5L,
                                   123456789012345.0L,
                                   999999999999999.5L,
                                   1e15L,
                                   1e16L,
                                   2.5e300L,
                                   -1e-300L,
                                   5e-4930L,
                                   1e4930L,
                                   std::numeric_limits<bus::Extended>::infinity(),
                                   std::numeric_limits<bus::Extended>::denorm_min()};
    // Equality alone takes -0.0 and 0.0 as the same, so the sign bits are compared as well.
    const auto same = [](bus::Extended a, bus::Extended b) {
        return a == b && std::signbit(a) == std::signbit(b);
    };
    for (const bus::Extended value : cases) {
        // Where FloatToStr's text is rejected, value_or makes the expected result the value
        // itself, so readBack must then give the value unchanged.
        const auto read = bus::tryStrToFloat(bus::FloatToStr(value, ','), ',').value_or(value);
        EXPECT_TRUE(same(bus::readBack(value), read)) << static_cast<double>(value);
    }
    for (std::int64_t metres = -2000; metres <= 200000; ++metres) {
        // Each metre count from -2000 to 200000 is turned into km by this factor, and each km is
        // tried as it is, divided by 7 and times 3.1: 202001 times 3, about 606,000 values, read
        // back with '.' as separator.
        const bus::Extended km = metres * 0x1.0624dd2f1a9fbe76p-10L;
        for (const bus::Extended value : {km, km / 7, km * 3.1L})
            ASSERT_TRUE(
                same(bus::readBack(value), *bus::tryStrToFloat(bus::FloatToStr(value, '.'), '.')))
                << metres;
    }
}

} // namespace
