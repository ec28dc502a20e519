// The floating-point rules: which operations fail, with which class, and which pass silently.

#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "bus/arithmetic.h"

namespace {

using bus::Extended;
constexpr auto kMax = std::numeric_limits<Extended>::max();
constexpr auto kMin = std::numeric_limits<Extended>::min();

TEST(Arithmetic, DivisionByZero)
{
    EXPECT_THROW(bus::divide(1, 0), bus::EZeroDivide);
    // A negative zero divisor counts as zero too.
    EXPECT_THROW(bus::divide(-1, -0.0L), bus::EZeroDivide);
    // Zero divided by zero throws no EZeroDivide: the result is a NaN.
    EXPECT_TRUE(std::isnan(bus::divide(0, 0)));
}

TEST(Arithmetic, OverflowFailsUnderflowDoesNot)
{
    EXPECT_THROW(bus::multiply(kMax, 2), bus::EOverflow);
    EXPECT_THROW(bus::divide(kMax, 0.5L), bus::EOverflow);
    EXPECT_THROW(bus::add(kMax, kMax), bus::EOverflow);
    EXPECT_THROW(bus::subtract(-kMax, kMax), bus::EOverflow);
    // Halving the smallest normal value gives a subnormal, returned exactly with no underflow
    // failure.
    EXPECT_EQ(bus::multiply(kMin, 0.5L), kMin / 2); // subnormal
    EXPECT_EQ(bus::divide(kMin, kMax), 0);
}

TEST(Arithmetic, StoreSingleRoundsAndFailsBeyondTheRange)
{
    // Values just below this threshold round to plus or minus FLT_MAX; the threshold itself, of
    // either sign, throws EOverflow.
    const Extended halfway = bus::kSingleOverflowThreshold;
    EXPECT_EQ(bus::storeSingle(FLT_MAX), FLT_MAX);
    EXPECT_EQ(bus::storeSingle(std::nextafter(halfway, 0.0L)), FLT_MAX);
    EXPECT_EQ(bus::storeSingle(-std::nextafter(halfway, 0.0L)), -FLT_MAX);
    EXPECT_THROW(bus::storeSingle(halfway), bus::EOverflow);
    EXPECT_THROW(bus::storeSingle(-halfway), bus::EOverflow);
    // 2.1 is rounded to the nearest float, the same value the literal 2.1f has.
    EXPECT_EQ(bus::storeSingle(2.1L), 2.1f);
    EXPECT_EQ(bus::storeSingle(1e-46L), 0.0f); // below half the smallest subnormal
}

} // namespace
