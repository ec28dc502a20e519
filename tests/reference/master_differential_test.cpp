// A named master's steps (plan/master_rules.h) held against the same steps in exact rationals
// (GMP), each rounded here on its own to extended, ties to even: the product's result must be
// the reference's to the bit, and its text the reference's text. The masters are the shipped
// catalogue's, so that the rules are checked on the figures the program ships.

#include <cstdint>
#include <optional>
#include <string>

#include <gmpxx.h>
#include <gtest/gtest.h>

#include "bus/conversions.h"
#include "plan/master_catalogue.h"
#include "plan/master_rules.h"
#include "tests/plan/shipped_catalogues.h"
#include "tests/reference/exact_rational.h"

namespace {

using reference::exactOf;
using reference::toExtended;

// A failure of a step, by name: "overflow" or "zero divide".
struct Failure {
    std::string name;
};

// Stands for one rounded extended operation of the product. A value that rounds beyond the range
// aborts the whole reference computation as an overflow, which check catches.
mpq_class ext(const mpq_class &exact)
{
    const auto value = reference::rounded(exact, reference::kExtendedFormat);
    if (!value)
        throw Failure{"overflow"};
    return *value;
}

// A zero divisor becomes the zero-divide failure before GMP division is reached. For a non-zero
// divisor only the quotient's rounding can fail.
mpq_class quotient(const mpq_class &a, const mpq_class &b)
{
    if (b == 0)
        throw Failure{"zero divide"};
    return ext(a / b);
}

// Toward zero. The length of the negative case, -0,833, keeps -833 thousandths, where flooring
// would move it one thousandth lower.
mpz_class truncated(const mpq_class &value)
{
    return value.get_num() / value.get_den(); // mpz division truncates toward zero
}

mpz_class floored(const mpq_class &value)
{
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), value.get_num_mpz_t(), value.get_den_mpz_t());
    return whole;
}

// Built from the double 0.0015, so the rational is that double's binary value, slightly above
// 3/2000. Several expected counts and lengths below turn on this excess.
const mpq_class kAmpsPerMeter(0.0015); // the double, exactly

struct Master {
    mpq_class space, ri;
};

// Both figures convert exactly from the long double values the product reads, so the reference
// starts from the same bits.
Master exactMaster(const plan::MasterFigures &f)
{
    return {exactOf(f.spaceV), exactOf(f.riOhm)};
}

// Steps 1 to 6: idle, drawn and U.
struct Budget {
    mpq_class idle, fault, drawn, volts;
};

// Each ext call is one rounded operation of the product, in the same order: idle = n x 0.0015,
// fault = mA / 1000, drawn = idle + fault, then U = (space - 12) - Ri x drawn. Regrouping the
// steps would move the rounding points and could change the last bit.
Budget referenceBudget(const Master &m, std::int32_t n, const mpq_class &faultMa)
{
    Budget b;
    // n is an int32, so mpq_class(n) is exact even at 2147483647.
    b.idle = ext(mpq_class(n) * kAmpsPerMeter);
    b.fault = quotient(faultMa, 1000);
    b.drawn = ext(b.idle + b.fault);
    const mpq_class headroom = ext(m.space - 12);
    const mpq_class inner = ext(m.ri * b.drawn);
    b.volts = ext(headroom - inner);
    return b;
}

mpq_class referenceLength(const Master &m, const mpq_class &r, std::int32_t n, bool even,
                          const mpq_class &faultMa)
{
    const Budget b = referenceBudget(m, n, faultMa);
    mpq_class perOhm;
    // Distribution::End divides U by the drawn current. Distribution::Even sets twice U against (n
    // + 1) x 0.0015 plus twice the fault current.
    if (!even) {
        perOhm = quotient(b.volts, b.drawn);
    } else {
        const mpq_class spaced = ext(ext(mpq_class(n) + 1) * kAmpsPerMeter);
        const mpq_class drawn = ext(spaced + 2 * b.fault);
        perOhm = quotient(2 * b.volts, drawn);
    }
    // A zero r, or a zero drawn current with no meters and no fault, becomes the zero-divide
    // failure. An r as small as 1E-4940 makes this quotient overflow.
    const mpq_class l0 = quotient(perOhm, r);
    // The length is taken in thousandths and truncated toward zero. It is then scaled back by the
    // rounded, inexact 0.001, which is one more rounding.
    const mpz_class metres = truncated(ext(l0 * 1000));
    const mpq_class kmPerMetre = ext(mpq_class(1, 1000));
    return ext(mpq_class(metres) * kmPerMetre);
}

mpq_class referenceCount(const Master &m, const mpq_class &r, const mpq_class &l, bool even,
                         const mpq_class &faultMa)
{
    // The loop resistance r x l plus Ri is the path that carries the fault current and the meters'
    // current.
    const mpq_class loop = ext(r * l);
    const mpq_class path = ext(loop + m.ri);
    const mpq_class fault = quotient(faultMa, 1000);
    const mpq_class headroom = ext(m.space - 12);
    // left is the headroom minus the fault current's drop across path. It can be negative, which
    // makes the count negative.
    const mpq_class left = ext(headroom - ext(fault * path));
    mpq_class count;
    // End divides left by 0.0015 x path. Even sets 2 x left minus the loop's own drop against
    // (loop + 2 Ri) x 0.0015.
    if (!even) {
        count = quotient(left, ext(kAmpsPerMeter * path));
    } else {
        const mpq_class first = ext(loop * kAmpsPerMeter);
        const mpq_class over = ext(2 * left - first);
        const mpq_class spread = ext(loop + 2 * m.ri);
        count = quotient(over, ext(spread * kAmpsPerMeter));
    }
    // Floored only after the last rounded division, so a quotient that rounds just below a whole
    // number gives the lower count, as the 140 Ohm case shows.
    return mpq_class(floored(count));
}

// One table row serves both length and count tests. text holds either the expected answer text or
// a failure name.
struct Case {
    const char *name;
    const char *master;
    const char *resistance;
    const char *third; // N for the length, L for the count
    bool even;
    long double faultMa;
    const char *text; // the answer's text, or the failure's name
};

// Runs the reference. A Failure leaves value empty and makes the failure's name the expected text.
// The product must then report an error whose message maps to that name. Otherwise it must succeed
// with the same value to the bit and the same text. The row's own text is checked against the
// reference as well, so each table entry records what the reference computes.
template <typename Reference>
void check(const Case &c, const plan::SpreadAnswer &product, Reference &&reference)
{
    std::string expected;
    std::optional<mpq_class> value;
    try {
        value = reference();
        // value is set only when reference() returns, so an empty value marks a failure.
        expected = reference::referenceText(*value, false);
    } catch (const Failure &failure) {
        expected = failure.name;
    }
    if (!value) {
        // ASSERT returns from check on a wrong status, so the comparisons below never run on an
        // outcome of the wrong kind.
        ASSERT_EQ(product.outcome.status, bus::Status::Error);
        EXPECT_EQ(reference::failureName(product.outcome.message), expected);
    } else {
        ASSERT_EQ(product.outcome.status, bus::Status::Ok) << product.outcome.message;
        // Exact equality, with no tolerance: the product must round every step as the reference
        // does.
        EXPECT_EQ(product.value, toExtended(*value));
        EXPECT_EQ(product.text, expected);
    }
    EXPECT_EQ(c.text, expected);
}

// Compares all three intermediates, not only U, so a mismatch shows which step diverged. The volts
// text is checked with the product's own FloatToStr.
TEST(MasterDifferential, BudgetToTheBit)
{
    struct BudgetCase {
        const char *name;
        const char *master;
        std::int32_t meters;
        long double faultMa;
        const char *volts;
    };
    const BudgetCase cases[] = {
        {"W60, 60 meters: 25,5 - 12 - 15 x 0,09", "Relay W60", 60, 0, "12,15"},
        {"W60, 6 meters and a shorted slave", "Relay W60", 6, 100, "11,865"},
        {"MBUSD: no Ri, 24 - 12", "Wieland MBUSD", 30, 0, "12"},
        {"PN/M-Bus LINK at its lowest supply", "Siemens PN/M-Bus LINK", 40, 0, "8,4"},
        {"the window's entry: its 16 V", "Standard", 250, 0, "16"},
        {"Ri takes more than the headroom", "PiiGAB 900S", 120, 0, "-3"},
        {"the most meters of 32 bits", "Relay W60", 2147483647, 0, "-48318368,5575"},
    };
    for (const BudgetCase &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::MasterFigures &f = shipped::master(c.master).figures;
        const plan::MasterBudget product = plan::masterBudget(f, c.meters, c.faultMa);
        // The fault current goes through exactOf, so the reference sees the same long double the
        // product receives.
        const Budget expected = referenceBudget(exactMaster(f), c.meters, exactOf(c.faultMa));
        EXPECT_EQ(product.idleAmps, toExtended(expected.idle));
        EXPECT_EQ(product.drawnAmps, toExtended(expected.drawn));
        EXPECT_EQ(product.volts, toExtended(expected.volts));
        EXPECT_EQ(bus::FloatToStr(product.volts, ','), c.volts);
    }
}

TEST(MasterDifferential, LengthToTheBit)
{
    const Case cases[] = {
        {"W60, 60 meters on 71 Ohm/km: 1,9 km hold, 1,91 km do not", "Relay W60", "71", "60", false,
         0, "1,901"},
        {"W60, spread evenly: twice U", "Relay W60", "71", "60", true, 0, "3,74"},
        {"W60, 6 meters and a shorted slave", "Relay W60", "71", "6", false, 100, "1,533"},
        {"W60, spread, the shorted slave at the far end", "Relay W60", "71", "6", true, 100,
         "1,587"},
        {"MBUSD, 30 meters", "Wieland MBUSD", "71", "30", false, 0, "3,755"},
        // 8,4 V for 40 meters are 140 Ohm of loop in decimals; the double 0.0015 lies a little
        // above 1,5 mA, so 140 Ohm/km for 1 km are a little beyond, as in the pages' own rule.
        {"PN/M-Bus LINK: 140 Ohm of loop for 40 meters", "Siemens PN/M-Bus LINK", "140", "40",
         false, 0, "0,999"},
        {"PN/M-Bus LINK: 139 Ohm of loop for 40 meters", "Siemens PN/M-Bus LINK", "139", "40",
         false, 0, "1,007"},
        {"the Siemens master, 100 meters on 20 Ohm/km", "Siemens WZC-P250", "20", "100", false, 0,
         "5,333"},
        {"the window's entry is the length page", "Standard", "75", "50", false, 0, "2,844"},
        {"no budget left: a negative length", "PiiGAB 900S", "20", "120", false, 0, "-0,833"},
        {"the most meters of 32 bits", "Standard", "0,000001", "2147483647", false, 0, "4,967"},
        {"no meters and no fault: no current", "Relay W60", "71", "0", false, 0, "zero divide"},
        {"no meters but a shorted slave", "Relay W60", "71", "0", false, 100, "1,69"},
        {"no resistance", "Relay W60", "0", "60", false, 0, "zero divide"},
        {"a length beyond the range", "Relay W60", "1E-4940", "60", false, 0, "overflow"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::MasterFigures &f = shipped::master(c.master).figures;
        const auto distribution = c.even ? plan::Distribution::Even : plan::Distribution::End;
        const auto product =
            plan::masterLength(f, c.resistance, c.third, distribution, c.faultMa, ',');
        // The lambda captures c and f by reference and runs inside check within this iteration.
        // Every resistance and third in the table must parse, because the optional results are
        // dereferenced.
        check(c, product, [&] {
            // For the length, third is a meter count parsed as an integer.
            return referenceLength(exactMaster(f), exactOf(*bus::tryStrToFloat(c.resistance, ',')),
                                   *bus::tryStrToInt(c.third), c.even, exactOf(c.faultMa));
        });
    }
}

TEST(MasterDifferential, CountToTheBit)
{
    const Case cases[] = {
        {"PN/M-Bus LINK: 140 Ohm, just beyond for 40 meters", "Siemens PN/M-Bus LINK", "140", "1",
         false, 0, "39"},
        {"PN/M-Bus LINK: 139 Ohm hold 40 meters", "Siemens PN/M-Bus LINK", "139", "1", false, 0,
         "40"},
        {"W60 on 1,9 km: Ri counts for every meter", "Relay W60", "71", "1,9", false, 0, "60"},
        {"W60 on 1,91 km", "Relay W60", "71", "1,91", false, 0, "59"},
        {"W60 spread on 1,9 km", "Relay W60", "71", "1,9", true, 0, "108"},
        {"W60 with a shorted slave", "Relay W60", "71", "1", false, 100, "37"},
        {"MBUSD on 1 km", "Wieland MBUSD", "71", "1", false, 0, "112"},
        {"the window's entry on 2 km", "Standard", "75", "2", false, 0, "71"},
        {"the window's entry spread on 2 km", "Standard", "75", "2", true, 0, "141"},
        {"no cable, no Ri", "Standard", "75", "0", false, 0, "zero divide"},
        {"no cable, but Ri: 600 meters, but for the double 0.0015", "Relay W60", "75", "0", false,
         0, "599"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::MasterFigures &f = shipped::master(c.master).figures;
        const auto distribution = c.even ? plan::Distribution::Even : plan::Distribution::End;
        const auto product =
            plan::masterCount(f, c.resistance, c.third, distribution, c.faultMa, ',');
        check(c, product, [&] {
            // For the count, third is a length parsed as a decimal with the same separator as the
            // resistance.
            return referenceCount(exactMaster(f), exactOf(*bus::tryStrToFloat(c.resistance, ',')),
                                  exactOf(*bus::tryStrToFloat(c.third, ',')), c.even,
                                  exactOf(c.faultMa));
        });
    }
}

} // namespace
