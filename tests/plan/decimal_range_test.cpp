// Exact decimal steps for the sweeps: each value is an integer count of the finest place.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plan/decimal_range.h"

namespace {

// Renders every index from 0 to count() - 1 through text(), so the whole range is compared as
// strings.
std::vector<std::string> texts(const plan::DecimalRange &range, char separator)
{
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < range.count(); ++i)
        out.push_back(range.text(i, separator));
    return out;
}

TEST(DecimalRange, StepsExactly)
{
    // The arguments are "start..end:step", the decimal mark, the largest count allowed, and
    // whether a step is required. Here (20 - 0,05) / 0,05 + 1 = 400 values, and index 199 is 200 ×
    // 0,05 = 10.
    const auto range = plan::DecimalRange::parse("0,05..20:0,05", ',', 1'000'000, true);
    ASSERT_TRUE(range);
    ASSERT_EQ(range->count(), 400);
    const auto all = texts(*range, ',');
    EXPECT_EQ(all[0], "0,05");
    EXPECT_EQ(all[1], "0,1");
    EXPECT_EQ(all[2], "0,15");
    // Each value is index × step counted in hundredths and then printed, so no binary rounding
    // shows.
    EXPECT_EQ(all[5], "0,3"); // 0.05 * 6 in binary would print 0,30000000000000004
    EXPECT_EQ(all[199], "10");
    EXPECT_EQ(all[399], "20");
}

TEST(DecimalRange, Forms)
{
    struct Case {
        const char *name;
        const char *text;
        char separator;
        bool stepRequired;
        // An empty list marks a text that parse must refuse with nullopt, checked at the ASSERT
        // below.
        std::vector<std::string> values; // empty: rejected
    };
    // Without a required step, the step is 1. The last value is the largest on a step at or below
    // the end (1..6:2 stops at 5). The finest place among the bounds and the step sets the unit,
    // e.g. 1..1,2:0,05 counts hundredths.
    const Case cases[] = {
        {"meters without a step", "1..3", ',', false, {"1", "2", "3"}},
        {"meters with a step", "10..30:10", ',', false, {"10", "20", "30"}},
        {"last value not on a step", "1..6:2", ',', false, {"1", "3", "5"}},
        {"single value", "5..5", ',', false, {"5"}},
        {"negative start", "-0.5..0.5:0.5", '.', true, {"-0.5", "0", "0.5"}},
        {"finer step than the bounds",
         "1..1,2:0,05",
         ',',
         true,
         {"1", "1,05", "1,1", "1,15", "1,2"}},
        {"rejected: step required", "1..3", ',', true, {}},
        {"rejected: zero step", "1..3:0", ',', false, {}},
        {"rejected: negative step", "3..1:-1", ',', false, {}},
        {"rejected: reversed", "3..1", ',', false, {}},
        {"rejected: wrong separator", "0.5..1:0.5", ',', true, {}},
        {"rejected: no dots", "1-3", ',', false, {}},
        {"rejected: empty bound", "..3", ',', false, {}},
        {"rejected: too many digits", "1..1234567890123456789", ',', false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto range =
            plan::DecimalRange::parse(c.text, c.separator, 1'000'000, c.stepRequired);
        ASSERT_EQ(range.has_value(), !c.values.empty());
        if (range) {
            EXPECT_EQ(texts(*range, c.separator), c.values);
        }
    }
}

TEST(DecimalRange, RefusesMoreValuesThanAllowed)
{
    // The limit is inclusive: exactly 1'000'000 values pass, one more is refused, and so is a span
    // far beyond it.
    EXPECT_TRUE(plan::DecimalRange::parse("1..1000000", ',', 1'000'000, false));
    EXPECT_FALSE(plan::DecimalRange::parse("1..1000001", ',', 1'000'000, false));
    EXPECT_FALSE(plan::DecimalRange::parse("0..999999999999999999:1", ',', 1'000'000, false));
}

} // namespace
