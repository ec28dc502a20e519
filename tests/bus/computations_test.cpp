// Both computations against their tables: every result text, the order of the writes, and
// which results stand written when a failure ends the computation.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bus/computations.h"
#include "tests/support/recording_sink.h"

namespace {

using bus::Field;

using testing_support::Failure;

struct Case {
    const char *name;
    bus::Inputs in;
    std::vector<std::string> texts; // the fields written, in the page's order
    Failure failure = Failure::None;
    std::string message = {};
};

const char *kZeroDivide = "Division par zéro en virgule flottante";
const char *kOverflow = "Débordement en virgule flottante";

template <std::size_t N>
void check(const Case &c, void (*compute)(const bus::Inputs &, char, bus::ResultSink &),
           const std::array<Field, N> &order)
{
    SCOPED_TRACE(c.name);
    const auto run = testing_support::record(compute, c.in, ',');
    const auto &[writes, failure, message] = run;
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(message, c.message);
    ASSERT_EQ(writes.size(), c.texts.size());
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
        EXPECT_EQ(writes[i].first, order[i]) << "write " << i;
        EXPECT_EQ(writes[i].second, c.texts[i]) << "write " << i;
    }
}

TEST(CableLength, Table)
{
    const Case cases[] = {
        {"the defaults",
         {"75", "50", "50"},
         {"2,844", "192,2", "19", "5", "1", "50", "2400", "2,844"}},
        {"one meter",
         {"75", "50", "1"},
         {"142,222", "7112,1", "19,98", "5,98", "1,98", "1", "2400", "5,98"}},
        {"299 meters",
         {"75", "50", "299"},
         {"0,475", "322,75", "14,02", "0,02", "-3,98", "299", "2400", "0,02"}},
        {"300 meters",
         {"75", "50", "300"},
         {"0,474", "323,7", "14", "0", "-4", "300", "2400", "0"}},
        {"1000 meters",
         {"75", "50", "1000"},
         {"0,142", "1007,1", "0", "-14", "-18", "1000", "2400", "-14"}},
        {"negative meters",
         {"75", "50", "-5"},
         {"-28,444", "-1427,2", "20,1", "6,1", "2,1", "-5", "2400", "-28,444"}},
        {"negative resistance",
         {"-75", "50", "50"},
         {"-2,844", "-92,2", "19", "5", "1", "50", "2400", "-2,844"}},
        {"thin cable",
         {"0,5", "120", "250"},
         {"85,333", "10489,96", "6,25", "0,416666666666667", "-1,25", "250", "2400",
          "0,416666666666667"}},
        {"hex meters",
         {"75", "50", "$32"},
         {"2,844", "192,2", "19", "5", "1", "50", "2400", "2,844"}},
        {"0x meters",
         {"75", "50", "0x32"},
         {"2,844", "192,2", "19", "5", "1", "50", "2400", "2,844"}},
        {"trailing space in R",
         {"75 ", "50", "50"},
         {"2,844", "192,2", "19", "5", "1", "50", "2400", "2,844"}},
        // Metre counts beyond 32 bits are kept whole (no wrap to 2076732,074).
        {"supply length beyond 32-bit metres",
         {"0,001", "50", "1"},
         {"10666666,666", "533333334,3", "19,98", "5,98", "1,98", "1", "2400", "5,98"}},
        // 1000 - N and the like are exact for N at the 32-bit limits.
        {"largest N",
         {"75", "50", "2147483647"},
         {"0", "2147483647", "-42949652,94", "-42949666,94", "-42949670,94", "2147483647", "2400",
          "-42949666,94"}},
        {"smallest N",
         {"75", "50", "-2147483648"},
         {"0", "-2147483648", "42949692,96", "42949678,96", "42949674,96", "-2147483648", "2400",
          "0"}},
    };
    for (const auto &c : cases)
        check(c, bus::cableLength, bus::kCableLengthFields);
}

TEST(CableLength, Failures)
{
    const Case cases[] = {
        {"R rejected",
         {"abc", "50", "50"},
         {},
         Failure::Convert,
         "'abc' n'est pas une valeur en virgule flottante correcte"},
        {"C rejected after a good R",
         {"75", "0.5", "x"},
         {},
         Failure::Convert,
         "'0.5' n'est pas une valeur en virgule flottante correcte"},
        {"only spaces are not missing",
         {"   ", "50", "50"},
         {},
         Failure::Convert,
         "'   ' n'est pas une valeur en virgule flottante correcte"},
        {"N with a trailing space",
         {"75", "50", "50 "},
         {},
         Failure::Convert,
         "'50 ' n'est pas une valeur entière correcte"},
        {"N as a decimal",
         {"75", "50", "50,0"},
         {},
         Failure::Convert,
         "'50,0' n'est pas une valeur entière correcte"},
        {"N as an exponent",
         {"75", "50", "5E1"},
         {},
         Failure::Convert,
         "'5E1' n'est pas une valeur entière correcte"},
        {"N beyond 32 bits",
         {"75", "50", "2147483648"},
         {},
         Failure::Convert,
         "'2147483648' n'est pas une valeur entière correcte"},
        {"N = 0", {"75", "50", "0"}, {}, Failure::ZeroDivide, kZeroDivide},
        {"R = 0", {"0", "50", "50"}, {}, Failure::ZeroDivide, kZeroDivide},
        {"R a lone separator", {",", "50", "50"}, {}, Failure::ZeroDivide, kZeroDivide},
        {"R negative zero", {"-0", "50", "50"}, {}, Failure::ZeroDivide, kZeroDivide},
        {"L0 beyond the range", {"1E-4930", "50", "50"}, {}, Failure::Overflow, kOverflow},
        {"L0 x 1000 beyond the range", {"1E-4929", "50", "50"}, {}, Failure::Overflow, kOverflow},
        {"C = 0", {"75", "0", "50"}, {"2,844"}, Failure::ZeroDivide, kZeroDivide},
        // 0 / 0 passes as a NaN; the failure is the next quotient's.
        {"C = 0 with 1000 meters",
         {"75", "0", "1000"},
         {"0,142"},
         Failure::ZeroDivide,
         kZeroDivide},
        {"L x C beyond the range", {"75", "1E4932", "50"}, {"2,844"}, Failure::Overflow, kOverflow},
        {"a quotient beyond the range",
         {"75", "1E-4930", "50"},
         {"2,844"},
         Failure::Overflow,
         kOverflow},
    };
    for (const auto &c : cases)
        check(c, bus::cableLength, bus::kCableLengthFields);
}

TEST(MeterCount, Table)
{
    const Case cases[] = {
        {"the defaults", {"75", "50", "2"}, {"71", "900", "200", "0", "2", "2400", "71"}},
        {"half a km", {"75", "50", "0,5"}, {"284", "975", "275", "75", "0,5", "2400", "275"}},
        {"one km", {"75", "50", "1"}, {"142", "950", "250", "50", "1", "2400", "142"}},
        {"2,1 km in single precision",
         {"75", "50", "2,1"},
         {"67", "895", "195", "-5", "2,09999990463257", "2400", "67"}},
        {"ten km", {"75", "50", "10"}, {"14", "500", "-200", "-400", "10", "2400", "0"}},
        {"no capacitance", {"75", "0", "2"}, {"71", "1000", "300", "100", "2", "2400", "71"}},
        {"160 Ohm", {"160", "50", "1"}, {"66", "950", "250", "50", "1", "2400", "66"}},
        {"negative resistance", {"-75", "50", "2"}, {"-72", "900", "200", "0", "2", "2400", "0"}},
        {"1,2 km at 45 nF/km",
         {"75", "45", "1,2"},
         {"118", "946", "246", "45", "1,20000004768372", "2400", "118"}},
        {"1,2 km at 150 nF/km",
         {"20", "150", "1,2"},
         {"444", "820", "119", "-81", "1,20000004768372", "2400", "119"}},
    };
    for (const auto &c : cases)
        check(c, bus::meterCount, bus::kMeterCountFields);
}

TEST(MeterCount, Failures)
{
    const Case cases[] = {
        {"L rejected",
         {"75", "50", "2.0"},
         {},
         Failure::Convert,
         "'2.0' n'est pas une valeur en virgule flottante correcte"},
        {"L = 0", {"75", "50", "0"}, {}, Failure::ZeroDivide, kZeroDivide},
        {"R = 0", {"0", "50", "2"}, {}, Failure::ZeroDivide, kZeroDivide},
        {"L rounds to zero in single precision",
         {"75", "50", "1E-46"},
         {},
         Failure::ZeroDivide,
         kZeroDivide},
        {"R beyond single precision", {"1E39", "50", "2"}, {}, Failure::Overflow, kOverflow},
        // Each value is stored before the next text is read.
        {"overflow before a later bad text",
         {"1E39", "abc", "2"},
         {},
         Failure::Overflow,
         kOverflow},
        {"Nmax beyond single precision",
         {"1E-20", "50", "1E-20"},
         {},
         Failure::Overflow,
         kOverflow},
        {"difference beyond single precision",
         {"75", "1E30", "1E30"},
         {},
         Failure::Overflow,
         kOverflow},
    };
    for (const auto &c : cases)
        check(c, bus::meterCount, bus::kMeterCountFields);
}

TEST(Inputs, OnlyTheEmptyTextIsMissing)
{
    EXPECT_TRUE(bus::isMissing({"", "50", "50"}));
    EXPECT_TRUE(bus::isMissing({"75", "", "50"}));
    EXPECT_TRUE(bus::isMissing({"75", "50", ""}));
    EXPECT_FALSE(bus::isMissing({" ", " ", " "}));
}

} // namespace
