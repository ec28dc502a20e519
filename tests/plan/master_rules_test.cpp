// A segment judged on a named master: the figures the masters' rules are built for, each from
// the shipped catalogue, and the window's entry, which is the pages themselves.

#include <string>

#include <gtest/gtest.h>

#include "bus/conversions.h"
#include "plan/master_catalogue.h"
#include "plan/master_rules.h"
#include "tests/plan/shipped_catalogues.h"

namespace {

using shipped::master;

// A rate's verdict in short: "ja, Versorgung, 1,901", "nein, Master (Strom), -".
std::string shortly(const plan::MasterRate &rate)
{
    return std::string(rate.works ? "ja, " : "nein, ") +
           std::string(plan::masterLimitName(rate.limit)) + ", " +
           (rate.possible ? rate.longestKm() : "-");
}

TEST(MasterRules, TheMastersOwnFigures)
{
    struct Case {
        const char *name;
        const char *master;
        plan::Segment segment; // R, C, N, L
        plan::Distribution distribution;
        long double faultMa;
        const char *budgetV, *currentMa, *marginMa;
        std::array<const char *, 3> rates; // 300, 2400, 9600
        const char *note;
    };
    using plan::Distribution;
    const Case cases[] = {
        {"W60, 60 meters, 1,9 km: works, the warning current reached",
         "Relay W60",
         {"71", "120", "60", "1,9"},
         Distribution::End,
         0,
         "12,15",
         "90",
         "0",
         {"ja, Versorgung, 1,901", "ja, Versorgung, 1,901", "nein, Kapazität, 0,333333333333333"},
         "Der Master warnt ab 90 mA (90 mA im Ruhezustand); mit einer Antwort 110 mA, über "
         "seinen 90 mA Nennstrom."},
        {"W60, 60 meters, 1,91 km: too long",
         "Relay W60",
         {"71", "120", "60", "1,91"},
         Distribution::End,
         0,
         "12,15",
         "90",
         "0",
         {"nein, Versorgung, 1,901", "nein, Versorgung, 1,901",
          "nein, Kapazität, 0,333333333333333"},
         "Der Master warnt ab 90 mA (90 mA im Ruhezustand); mit einer Antwort 110 mA, über "
         "seinen 90 mA Nennstrom."},
        {"W60 with a shorted slave of 100 mA: 6 meters, 129 mA of 130",
         "Relay W60",
         {"71", "120", "6", "1"},
         Distribution::End,
         100,
         "11,865",
         "9",
         "1",
         {"ja, Versorgung, 1,533", "ja, Versorgung, 1,533", "nein, Kapazität, 0,783333333333333"},
         "Der Master warnt ab 90 mA (109 mA mit dem Fehlerstrom); mit einer Antwort 129 mA, über "
         "seinen 90 mA Nennstrom."},
        {"W60 with a shorted slave: 7 meters, 130,5 mA",
         "Relay W60",
         {"71", "120", "7", "1"},
         Distribution::End,
         100,
         "11,8425",
         "10,5",
         "-0,5",
         {"nein, Master (Strom), -", "nein, Master (Strom), -", "nein, Master (Strom), -"},
         "Mit einer Antwort 130,5 mA, über seine 130 mA Abschaltgrenze."},
        {"MBUSD, 30 meters: a reply above its rated current",
         "Wieland MBUSD",
         {"71", "120", "30", "1"},
         Distribution::End,
         0,
         "12",
         "45",
         "0",
         {"ja, Versorgung, 3,755", "ja, Kapazität, 2,25", "nein, Kapazität, 0,583333333333333"},
         "Mit einer Antwort 65 mA, über seinen 45 mA Nennstrom."},
        {"MBUSD, 31 meters: more than its unit loads",
         "Wieland MBUSD",
         {"71", "120", "31", "1"},
         Distribution::End,
         0,
         "12",
         "46,5",
         "-1,5",
         {"nein, Master, -", "nein, Master, -", "nein, Master, -"},
         "46,5 mA im Ruhezustand, über seinen 45 mA Nennstrom."},
        {"the Siemens capacitance rule: 370 nF hold at 9600 Bit/s",
         "Siemens WZC-P250",
         {"20", "120", "100", "1"},
         Distribution::End,
         0,
         "16",
         "150",
         "225",
         {"ja, Versorgung, 5,333", "ja, Versorgung, 5,333", "ja, Kapazität (Master), 1,1"},
         ""},
        {"W60, spread evenly: twice the budget",
         "Relay W60",
         {"71", "120", "60", "1,9"},
         Distribution::Even,
         0,
         "12,15",
         "90",
         "0",
         {"ja, Versorgung (verteilt), 3,74", "ja, Kapazität, 2",
          "nein, Kapazität, 0,333333333333333"},
         "Der Master warnt ab 90 mA (90 mA im Ruhezustand); mit einer Antwort 110 mA, über "
         "seinen 90 mA Nennstrom."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::MasterVerdict verdict = plan::judgeWithMaster(
            c.segment, ',', master(c.master), {c.distribution, std::nullopt}, c.faultMa);
        ASSERT_TRUE(verdict.judged()) << verdict.outcome.message;
        EXPECT_FALSE(verdict.windowRules);
        EXPECT_EQ(verdict.budgetV(), c.budgetV);
        EXPECT_EQ(verdict.masterCurrentMa(), c.currentMa);
        EXPECT_EQ(verdict.currentMarginMa(), c.marginMa);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(shortly(verdict.rates[i]), c.rates[i]) << i;
        EXPECT_EQ(plan::masterCurrentNote(verdict, ','), c.note);
    }
}

// 8,4 V for the 40 unit loads of a PN/M-Bus LINK: at most 140 Ohm of loop.
TEST(MasterRules, TheLinksLoop)
{
    const plan::MasterBudget budget =
        plan::masterBudget(master("Siemens PN/M-Bus LINK").figures, 40, 0);
    EXPECT_EQ(bus::FloatToStr(budget.volts, ','), "8,4");
    EXPECT_EQ(bus::FloatToStr(bus::divide(budget.volts, budget.idleAmps), ','), "140");
}

// The window's rule for the Siemens case: (100 - 100) / 120 = 0 km at 9600 Bit/s.
TEST(MasterRules, TheWindowsCapacitanceRuleFailsTheSiemensCase)
{
    const auto verdict = plan::judgeSegment({"20", "120", "100", "1"}, ',');
    EXPECT_FALSE(verdict.rates[2].works);
    EXPECT_EQ(verdict.rates[2].longestKm(), "0");
}

// The window's entry hands back the pages' verdict and computes nothing of its own, whatever
// the segment's own rules, and names its budget of 16 V where the pages judged the segment;
// with a fault it is judged by the rules above, at 16 V.
TEST(MasterRules, TheWindowsEntryIsThePages)
{
    const plan::MasterEntry &standard = *shipped::masters().defaultMaster();
    struct Case {
        const char *name;
        plan::Segment segment;
        plan::SegmentRules rules;
    };
    const Case cases[] = {
        {"works at 2400", {"75", "50", "50", "2"}, {}},
        {"spread evenly", {"75", "50", "50", "2"}, {plan::Distribution::Even, std::nullopt}},
        {"a master_ul of the segment", {"75", "50", "50", "2"}, {plan::Distribution::End, 40}},
        {"a failing page", {"75", "0", "50", "2"}, {}},
        {"a missing text", {"75", "", "50", "2"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto pages = plan::judgeSegment(c.segment, ',', c.rules);
        const auto verdict = plan::judgeWithMaster(c.segment, ',', standard, c.rules);
        EXPECT_TRUE(verdict.windowRules);
        EXPECT_EQ(verdict.outcome.status, pages.outcome.status);
        EXPECT_EQ(verdict.outcome.message, pages.outcome.message);
        EXPECT_EQ(verdict.pages.highestRate, pages.highestRate);
        for (std::size_t i = 0; pages.judged() && i < 3; ++i) {
            EXPECT_EQ(verdict.pages.rates[i].works, pages.rates[i].works);
            EXPECT_EQ(verdict.pages.rates[i].limit, pages.rates[i].limit);
            EXPECT_EQ(verdict.pages.rates[i].marginKm, pages.rates[i].marginKm);
            EXPECT_EQ(verdict.pages.rates[i].marginMeters, pages.rates[i].marginMeters);
        }
        EXPECT_EQ(verdict.budgetV(), pages.judged() ? "16" : "");
        EXPECT_EQ(plan::masterCurrentNote(verdict, ','), "");
    }
    const auto faulted = plan::judgeWithMaster({"75", "50", "50", "2"}, ',', standard, {}, 100);
    EXPECT_FALSE(faulted.windowRules);
    EXPECT_EQ(faulted.budgetV(), "16");
    EXPECT_EQ(faulted.masterCurrentMa(), "");         // no current published
    EXPECT_EQ(faulted.rates[0].longestKm(), "1,219"); // 16 / 0,175 / 75
}

// A master's lengths are held against L as their texts read back, as the pages hold theirs:
// on the window's entry with a fault, where the capacitance limits, the rate's length and its
// margin are the pages' own texts (1,66666666666667 km, less 1 km: 0,66666666666667, where the
// length in extended would leave 0,666666666666667).
TEST(MasterRules, LengthsAsTheirTextsReadBack)
{
    const plan::MasterEntry &standard = *shipped::masters().defaultMaster();
    struct Case {
        const char *name;
        const plan::MasterEntry &master;
        plan::Segment segment;
        long double faultMa;
        std::size_t rate;
        const char *longest, *margin;
    };
    const Case cases[] = {
        {"the window's rule at 9600 Bit/s",
         standard,
         {"1", "30", "50", "1"},
         100,
         2,
         "1,66666666666667",
         "0,66666666666667"},
        {"the window's rule at 2400 Bit/s",
         standard,
         {"1", "30", "50", "1"},
         100,
         1,
         "8,33333333333333",
         "7,33333333333333"},
        {"the supply's whole metres",
         master("Relay W60"),
         {"71", "120", "60", "1,9"},
         0,
         0,
         "1,901",
         "0,001"},
        {"the master's own capacitance rule",
         master("Siemens WZC-P250"),
         {"1", "30", "50", "1"},
         0,
         2,
         "5,23333333333333",
         "4,23333333333333"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto verdict = plan::judgeWithMaster(c.segment, ',', c.master, {}, c.faultMa);
        ASSERT_TRUE(verdict.judged());
        EXPECT_EQ(verdict.rates[c.rate].longestKm(), c.longest);
        EXPECT_EQ(verdict.rates[c.rate].marginKm(), c.margin);
    }
    // Where the window's rule limits, the margin is the pages' own.
    const auto pages = plan::judgeSegment({"1", "30", "50", "1"}, ',');
    const auto faulted = plan::judgeWithMaster({"1", "30", "50", "1"}, ',', standard, {}, 100);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(faulted.rates[i].marginKm(), pages.rates[i].marginKm) << i;
}

// The margins: km left at each rate, as the pages' margins are written.
TEST(MasterRules, Margins)
{
    const auto verdict =
        plan::judgeWithMaster({"71", "120", "60", "1,9"}, ',', master("Relay W60"));
    EXPECT_EQ(verdict.rates[0].marginKm(), "0,001");
    EXPECT_EQ(verdict.rates[2].marginKm(), "-1,56666666666667");
    EXPECT_EQ(verdict.highestRate, &bus::kRates[1]);
}

// A segment of the master's unit loads that the master_ul cell lowers.
TEST(MasterRules, AMasterUlCellWinsForTheUnitLoads)
{
    const auto verdict = plan::judgeWithMaster({"71", "120", "30", "1"}, ',', master("Relay W60"),
                                               {plan::Distribution::End, 20});
    ASSERT_TRUE(verdict.judged());
    EXPECT_EQ(verdict.rates[0].limit, plan::MasterLimit::UnitLoads);
    EXPECT_EQ(verdict.highestRate, nullptr);
    // The pages' limits see the cell's unit loads too (their rates are the master's to judge).
    ASSERT_TRUE(verdict.pages.limits.has_value());
    EXPECT_EQ((*verdict.pages.limits)[0].limit, plan::Limit::Master);
}

// A current's text is FloatToStr's, whole and half milliamps by their short way included: the
// signs, zero of either sign, the ends of 32 bits and values beyond them, and currents that are
// no half milliamp (a fault current of a quarter, a thousandth).
TEST(MasterRules, CurrentTextsAreFloatToStrs)
{
    const bus::Extended cases[] = {
        0.0L,   -0.0L,   0.5L,  -0.5L,         1.5L,           -1.5L,      90,          -90,
        130.5L, -129.5L, 375,   1073741823.5L, -1073741823.5L, 1073741824, -1073741824, 2147483647,
        1e15L,  1e300L,  0.25L, 0.001L,        -20.75L,        1e-5L};
    for (const bus::Extended ma : cases)
        for (const char separator : {',', '.'})
            EXPECT_EQ(plan::detail::milliampText(ma, separator), bus::FloatToStr(ma, separator))
                << static_cast<double>(ma);
    // Every count of meters a plant has, idle and as a margin below a whole rated current.
    for (std::int32_t n = -1000; n <= 100000; ++n)
        for (const bus::Extended ma : {n * 1.5L, 375 - n * 1.5L, n + 20.0L})
            ASSERT_EQ(plan::detail::milliampText(ma, ','), bus::FloatToStr(ma, ',')) << n;
}

} // namespace
