// The spread supply's steps (plan/spread.h) held against the same steps in exact rationals
// (GMP), each rounded here on its own to extended or single precision, ties to even: the
// product's result must be the reference's to the bit, and its text the reference's text
// (reference::floatToStr). The inputs are the values StrToFloat reads, which the conversions'
// own differential test holds; the constants are derived here from their decimal definitions.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <gmpxx.h>
#include <gtest/gtest.h>

#include "bus/computations.h"
#include "bus/conversions.h"
#include "plan/spread.h"
#include "tests/reference/exact_rational.h"

namespace {

using reference::exactOf;
using reference::failureName;
using reference::referenceText;
using reference::rounded;
using reference::toExtended;
const reference::Format kExtended = reference::kExtendedFormat;
const reference::Format kSingle = reference::kSingleFormat;

// The reference's answer: a value, or the failure by name.
struct Expected {
    std::optional<mpq_class> value;
    std::string failure; // "overflow" or "zero divide" where value is empty
};

Expected overflow()
{
    return {std::nullopt, "overflow"};
}

// The spread length's steps, each rounded to extended.
Expected referenceLength(long double r, std::int32_t n)
{
    const mpq_class ampsPerMeter(0.0015); // the double, exactly
    const mpq_class kmPerMetre = *rounded(mpq_class(1, 1000), kExtended);
    const mpq_class spaced = *rounded(mpq_class(n) + 1, kExtended);
    const auto current = rounded(spaced * ampsPerMeter, kExtended);
    if (*current == 0)
        return {std::nullopt, "zero divide"};
    const auto perOhm = rounded(mpq_class(32) / *current, kExtended);
    if (!perOhm)
        return overflow();
    if (r == 0)
        return {std::nullopt, "zero divide"};
    const auto l0 = rounded(*perOhm / exactOf(r), kExtended);
    if (!l0)
        return overflow();
    const auto scaled = rounded(*l0 * 1000, kExtended);
    if (!scaled)
        return overflow();
    const mpz_class metres = scaled->get_num() / scaled->get_den(); // truncates toward zero
    const auto km = rounded(mpq_class(metres) * kmPerMetre, kExtended);
    return km ? Expected{km, ""} : overflow();
}

// The spread count's steps: R and L stored single, the arithmetic in extended, the count
// stored single.
Expected referenceCount(long double r, long double l)
{
    const auto rs = rounded(exactOf(r), kSingle);
    const auto ls = rounded(exactOf(l), kSingle);
    if (!rs || !ls)
        return overflow();
    const auto cable = rounded(*rs * *ls, kExtended);
    const auto current = rounded(*cable * mpq_class(0.0015), kExtended);
    if (*current == 0)
        return {std::nullopt, "zero divide"};
    const auto perMeter = rounded(mpq_class(32) / *current, kExtended);
    if (!perMeter)
        return overflow();
    const auto count = rounded(*rounded(*perMeter - 1, kExtended), kSingle);
    return count ? Expected{count, ""} : overflow();
}

struct Case {
    const char *name;
    const char *resistance;
    const char *third; // N for the length, L for the count
    const char *text;  // the answer's text, or the failure's name
};

void check(const Case &c, const plan::SpreadAnswer &product, const Expected &expected, bool floored)
{
    if (!expected.value) {
        EXPECT_EQ(product.outcome.status, bus::Status::Error);
        EXPECT_EQ(failureName(product.outcome.message), expected.failure);
        EXPECT_EQ(c.text, expected.failure);
        return;
    }
    ASSERT_EQ(product.outcome.status, bus::Status::Ok) << product.outcome.message;
    EXPECT_EQ(product.value, toExtended(*expected.value));
    EXPECT_EQ(product.text, referenceText(*expected.value, floored));
    EXPECT_EQ(product.text, c.text);
}

TEST(SpreadDifferential, LengthToTheBit)
{
    const Case cases[] = {
        {"the header's example", "75", "50", "5,577"},
        {"one meter: the far end's length", "75", "1", "142,222"},
        {"two meters: four thirds of the far end", "75", "2", "94,814"},
        {"a short cable in metres", "130", "250", "0,653"},
        {"the metres are cut, not rounded", "600", "10000", "0,003"},
        {"below a metre: 0 km", "1000", "2000000", "0"},
        // N + 1 = 2^31 needs more than 32 bits; the current is exact in extended.
        {"N + 1 beyond 32 bits", "0,000001", "2147483647", "9,934"},
        {"a very thin cable and the most meters", "1E-12", "2147483647", "9934107,462"},
        {"negative meters spread back", "75", "-5", "-71,111"},
        {"N = -1: no current, no length", "75", "-1", "zero divide"},
        {"negative resistance", "-75", "50", "-5,577"},
        // The far end for these texts fits the range; twice its length does not.
        {"twice the far end beyond the range", "5E-4926", "2", "overflow"},
        {"a resistance near the largest", "1E4900", "50", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto product = plan::spreadLength(c.resistance, c.third, ',');
        check(c, product,
              referenceLength(*bus::tryStrToFloat(c.resistance, ','), *bus::tryStrToInt(c.third)),
              false);
    }
}

TEST(SpreadDifferential, CountToTheBit)
{
    const Case cases[] = {
        {"count: the header's example", "75", "2", "141"},
        {"count: a long cable leaves less than one meter", "75", "1000", "-1"},
        {"count: half a km", "75", "0,5", "567"},
        {"count: a fraction rounded in single precision", "37", "0,123", "4686"},
        {"count: a thin cable, the count rounded to single", "0,001", "0,001", "21333331968"},
        {"count: twice the far end beyond single precision", "5E-35", "1", "overflow"},
        {"count: negative length", "75", "-2", "-144"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto product = plan::spreadCount(c.resistance, c.third, ',');
        check(c, product,
              referenceCount(*bus::tryStrToFloat(c.resistance, ','),
                             *bus::tryStrToFloat(c.third, ',')),
              true);
    }
}

// One meter spread is a meter at the far end: the spread length is the length page's Edit4,
// which also holds the whole metres' constants alike.
TEST(SpreadDifferential, OneMeterIsTheFarEnd)
{
    for (const char *r : {"75", "0,5", "37,5", "1E-10", "123456,789", "3"}) {
        SCOPED_TRACE(r);
        plan::SpreadAnswer spread = plan::spreadLength(r, "1", ',');
        struct Sink final : bus::ResultSink {
            std::string edit4;
            void write(bus::Field field, std::string_view text) override
            {
                if (field == bus::Field::Edit4)
                    edit4 = text;
            }
        } sink;
        bus::runPage(bus::kLengthPage, {r, "50", "1"}, ',', sink);
        EXPECT_EQ(spread.text, sink.edit4);
    }
}

} // namespace
