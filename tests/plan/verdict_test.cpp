// Planned segments with known verdicts: working at every rate, at 300 Bit/s only, at none; a
// tie between the two lengths; failing computations; a negative length at a rate; the
// master's capacity and meters spread evenly on top.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plan/verdict.h"

namespace {

using plan::Limit;

// Expected verdict at one rate. A marginMeters of "..." skips that check, and possible is false
// where no length at all is allowed at the rate or where the master stops every rate.
struct RateCase {
    bool works;
    Limit limit;
    const char *longestKm;
    const char *marginKm;
    const char *marginMeters;
    bool possible = true;
};

struct Case {
    const char *name;
    plan::Segment segment;       // typed with ','
    std::vector<RateCase> rates; // 300, 2400, 9600 Bit/s; empty where the segment has a failure
    int highestBaud = 0;         // 0: none
    std::string message = {};    // the failure's, as the error box shows it
    // The plain table uses the default rules. The master and spread tests set a distribution and,
    // where given, the unit loads the master supplies.
    plan::SegmentRules rules = {};
};

// One-letter names keep each expected rate on one line of the tables.
constexpr Limit S = Limit::Supply;
constexpr Limit K = Limit::Capacitance;
constexpr Limit M = Limit::Master;
constexpr Limit V = Limit::SpreadSupply;
constexpr auto kEven = plan::Distribution::Even;
constexpr auto kEnd = plan::Distribution::End;

// Judges the segment with ',' as separator and the case's rules. An empty rates list means a
// failure is expected, so only the unjudged state and the error message are checked.
void expectVerdicts(const Case &c)
{
    SCOPED_TRACE(c.name);
    const plan::SegmentVerdict verdict = plan::judgeSegment(c.segment, ',', c.rules);
    // A null highestRate counts as baud 0, the value the cases use for no working rate.
    EXPECT_EQ(verdict.highestRate == nullptr ? 0 : verdict.highestRate->baud, c.highestBaud);
    if (c.rates.empty()) {
        EXPECT_FALSE(verdict.judged());
        EXPECT_EQ(verdict.outcome.message, c.message);
        return;
    }
    // ASSERT stops here on an unjudged segment before rates is indexed, and prints its failure
    // message.
    ASSERT_TRUE(verdict.judged()) << verdict.outcome.message;
    for (std::size_t i = 0; i < c.rates.size(); ++i) {
        SCOPED_TRACE(std::string(verdict.rates[i].rate->label));
        const RateCase &expected = c.rates[i];
        const plan::RateVerdict &at = verdict.rates[i];
        EXPECT_EQ(at.works, expected.works);
        EXPECT_EQ(at.limit, expected.limit);
        EXPECT_EQ(at.possible, expected.possible);
        EXPECT_EQ(at.longestKm(), expected.longestKm);
        EXPECT_EQ(at.marginKm, expected.marginKm);
        if (std::string_view(expected.marginMeters) != "...") {
            EXPECT_EQ(at.marginMeters, expected.marginMeters);
        }
    }
}

TEST(Verdict, Table)
{
    // In the first row the supply allows 14,222 km against rate lengths 19,8, 5,8 and 1,8, so the
    // supply limits at 300 Bit/s and the capacitance at the other rates. Each margin is the
    // shorter length less L: 14,222 - 0,5 = 13,722. With R 42,6666 the supply and the 2400 length
    // both give 5, and the limit is the supply. A negative L gives positive margins yet works
    // nowhere, and a length typed with '.' is rejected because the separator is ','.
    const Case cases[] = {
        // Edit4 14,222, the rates' lengths 19,8 5,8 1,8; Edit19 284, the rates' meters 975 275 75.
        {"works at every rate",
         {"75", "50", "10", "0,5"},
         {{true, S, "14,222", "13,722", "274"},
          {true, K, "5,8", "5,3", "265"},
          {true, K, "1,8", "1,3", "65"}},
         9600},
        {"works at 300 Bit/s only",
         {"75", "50", "10", "10"},
         {{true, S, "14,222", "4,222", "4"},
          {false, K, "5,8", "-4,2", "-210"},
          {false, K, "1,8", "-8,2", "-410"}},
         300},
        {"the defaults: 2400 Bit/s, the supply limiting",
         {"75", "50", "50", "2"},
         {{true, S, "2,844", "0,844", "21"},
          {true, S, "2,844", "0,844", "21"},
          {false, K, "1", "-1", "-50"}},
         2400},
        {"works at no rate",
         {"75", "50", "50", "3"},
         {{false, S, "2,844", "-0,156", "-3"},
          {false, S, "2,844", "-0,156", "-3"},
          {false, K, "1", "-2", "-100"}},
         0},
        // Edit4 is 5 for R 42,6666 and 50 meters, as is the length at 2400 Bit/s.
        {"a tie goes to the supply",
         {"42,6666", "50", "50", "5"},
         {{true, S, "5", "0", "0"}, {true, S, "5", "0", "0"}, {false, K, "1", "-4", "-200"}},
         2400},
        // At 9600 Bit/s 150 meters alone hold more than 100 nF.
        {"a negative length at a rate",
         {"75", "50", "150", "0,5"},
         {{true, S, "0,948", "0,448", "134"},
          {true, S, "0,948", "0,448", "125"},
          {false, K, "-1", "-1,5", "-75", false}},
         2400},
        // Shorter than every limit, but no cable: it works nowhere.
        {"a negative length",
         {"75", "50", "50", "-1"},
         {{false, S, "2,844", "3,844", "..."},
          {false, S, "2,844", "3,844", "..."},
          {false, K, "1", "2", "..."}},
         0},
        {"C = 0 fails after Edit4",
         {"75", "0", "50", "2"},
         {},
         0,
         "Division par zéro en virgule flottante."},
        {"a rejected length",
         {"75", "50", "50", "2.0"},
         {},
         0,
         "'2.0' n'est pas une valeur en virgule flottante correcte."},
        {"a missing length", {"75", "50", "50", ""}, {}, 0, "Manque paramètres"},
    };
    for (const Case &c : cases)
        expectVerdicts(c);
}

// The defaults (2,844 km by the supply, 71 meters on 2 km) with a master, spread evenly
// (5,577 km, 141 meters on 2 km), and both.
TEST(Verdict, MasterAndSpreadRules)
{
    // With {kEnd, 50} and N 50 the master's unit loads are used up, so the meters free fall to 0;
    // with 49, every rate fails on the master at -1. With a master of 60 and N 10, the meters free
    // become 50 at every rate, below the 65 or more that the rates alone leave. Spreading evenly
    // lets the supply reach 5,577 km, so at 2400 the capacitance's 5 km limits instead. A spread
    // master of 45 for N 50 gives -5 at every rate. The last three rows fail in the spread length,
    // the count page or the length page, each with its own message.
    const Case cases[] = {
        {"a master of exactly N unit loads works, with no meter free",
         {"75", "50", "50", "2"},
         {{true, S, "2,844", "0,844", "0"},
          {true, S, "2,844", "0,844", "0"},
          {false, K, "1", "-1", "-50"}},
         2400,
         {},
         {kEnd, 50}},
        {"one unit load short: Master at every rate",
         {"75", "50", "50", "2"},
         {{false, M, "2,844", "0,844", "-1", false},
          {false, M, "2,844", "0,844", "-1", false},
          {false, M, "1", "-1", "-1", false}},
         0,
         {},
         {kEnd, 49}},
        {"a small master ahead of a rate no segment reaches",
         {"75", "50", "150", "0,5"},
         {{false, M, "0,948", "0,448", "-90", false},
          {false, M, "0,948", "0,448", "-90", false},
          {false, M, "-1", "-1,5", "-90", false}},
         0,
         {},
         {kEnd, 60}},
        {"a master with room: the meters free are the master's",
         {"75", "50", "10", "0,5"},
         {{true, S, "14,222", "13,722", "50"},
          {true, K, "5,8", "5,3", "50"},
          {true, K, "1,8", "1,3", "50"}},
         9600,
         {},
         {kEnd, 60}},
        {"spread evenly: the spread supply limits at 300 Bit/s",
         {"75", "50", "50", "2"},
         {{true, V, "5,577", "3,577", "91"},
          {true, K, "5", "3", "91"},
          {false, K, "1", "-1", "-50"}},
         2400,
         {},
         {kEven, {}}},
        {"spread evenly, a length the far end would not allow",
         {"75", "50", "50", "4"},
         {{true, V, "5,577", "1,577", "20"},
          {true, K, "5", "1", "20"},
          {false, K, "1", "-3", "-150"}},
         2400,
         {},
         {kEven, {}}},
        {"one meter spread: the far end's length, 142,222 km",
         {"75", "0,5", "1", "100"},
         {{true, V, "142,222", "42,222", "0"},
          {true, V, "142,222", "42,222", "0"},
          {true, V, "142,222", "42,222", "0"}},
         9600,
         {},
         {kEven, {}}},
        {"spread evenly and a master",
         {"75", "50", "50", "2"},
         {{false, M, "5,577", "3,577", "-5", false},
          {false, M, "5", "3", "-5", false},
          {false, M, "1", "-1", "-5", false}},
         0,
         {},
         {kEven, 45}},
        {"N = -1 spread: no current, the spread length's failure",
         {"75", "50", "-1", "2"},
         {},
         0,
         "Division par zéro en virgule flottante.",
         {kEven, {}}},
        {"the count page's failure stays the page's",
         {"75", "50", "50", "0"},
         {},
         0,
         "Division par zéro en virgule flottante.",
         {kEven, {}}},
        {"the length page's failure stays the page's",
         {"75", "50", "x", "2"},
         {},
         0,
         "'x' n'est pas une valeur entière correcte.",
         {kEven, 10}},
    };
    for (const Case &c : cases)
        expectVerdicts(c);
}

// The pages alone, for a caller with rules of its own: the pages, the spread supply, the
// outcome and the limits as the whole verdict has them, and no rate judged.
TEST(Verdict, PagesAndLimitsAlone)
{
    // Judging::PagesAndLimits must agree with the whole verdict on outcome, written pages, spread
    // length and limits, yet leave every rate unjudged.
    const struct {
        const char *name;
        plan::Segment segment;
        plan::SegmentRules rules;
    } cases[] = {
        {"works at 2400", {"75", "50", "50", "2"}, {}},
        {"spread evenly", {"75", "50", "50", "2"}, {kEven, {}}},
        {"more meters than the master supplies", {"75", "50", "50", "2"}, {kEnd, 40}},
        {"a page that fails", {"75", "50", "0", "2"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = plan::judgeSegment(c.segment, ',', c.rules);
        const auto pages =
            plan::judgeSegment(c.segment, ',', c.rules, plan::Judging::PagesAndLimits);
        EXPECT_EQ(pages.outcome.status, whole.outcome.status);
        EXPECT_EQ(pages.outcome.message, whole.outcome.message);
        EXPECT_EQ(pages.lengthPage.written(), whole.lengthPage.written());
        EXPECT_EQ(pages.countPage.written(), whole.countPage.written());
        EXPECT_EQ(pages.spreadLength.has_value(), whole.spreadLength.has_value());
        ASSERT_EQ(pages.limits.has_value(), whole.limits.has_value());
        // Three limits are compared, one per rate, and only when both verdicts have them.
        for (std::size_t i = 0; pages.limits && i < 3; ++i) {
            EXPECT_EQ((*pages.limits)[i].limit, (*whole.limits)[i].limit);
            EXPECT_EQ((*pages.limits)[i].longestKm(), (*whole.limits)[i].longestKm());
        }
        // No rate is judged: there is no highest rate, and each RateVerdict keeps a null rate and
        // empty margins.
        EXPECT_EQ(pages.highestRate, nullptr);
        for (const plan::RateVerdict &rate : pages.rates) {
            EXPECT_EQ(rate.rate, nullptr);
            EXPECT_TRUE(rate.marginKm.empty());
            EXPECT_TRUE(rate.marginMeters.empty());
        }
    }
}

TEST(Verdict, Sentences)
{
    // rates[1] is 2400 Bit/s and rates[2] is 9600 Bit/s: the first sentence works and gives the
    // reserve, the second fails and gives the excess length and meters.
    const plan::SegmentVerdict defaults = plan::judgeSegment({"75", "50", "50", "2"}, ',');
    EXPECT_EQ(plan::verdictSentence(defaults.rates[1]),
              "2400 Bits/s: möglich – die Versorgung erlaubt 2,844 km; Reserve 0,844 km, 21 "
              "Zähler frei.");
    EXPECT_EQ(plan::verdictSentence(defaults.rates[2]),
              "9600 Bits/s: nicht möglich – die Kapazität erlaubt 1 km; 1 km zu lang, 50 Zähler "
              "zu viel.");
    // With 150 meters the allowed length at 9600 Bit/s is negative, so the sentence says no
    // segment is possible instead of giving a length.
    const plan::SegmentVerdict crowded = plan::judgeSegment({"75", "50", "150", "0,5"}, ',');
    EXPECT_EQ(plan::verdictSentence(crowded.rates[2]),
              "9600 Bits/s: kein Segment möglich – die Kapazität lässt keine Länge zu.");
    const plan::SegmentVerdict spread =
        plan::judgeSegment({"75", "50", "50", "2"}, ',', {kEven, {}});
    // The spread supply is marked as distributed in the sentence.
    EXPECT_EQ(plan::verdictSentence(spread.rates[0]),
              "300 Bits/s: möglich – die Versorgung (verteilt) erlaubt 5,577 km; Reserve 3,577 km, "
              "91 Zähler frei.");
    // With a master of 40 for 50 meters, the sentence names the master and the 10 meters too many,
    // not a length.
    const plan::SegmentVerdict small = plan::judgeSegment({"75", "50", "50", "2"}, ',', {kEnd, 40});
    EXPECT_EQ(plan::verdictSentence(small.rates[0]),
              "300 Bits/s: nicht möglich – der Master speist 40 Lasteinheiten; 10 Zähler zu viel.");
    // One unit load takes the singular form.
    const plan::SegmentVerdict single = plan::judgeSegment({"75", "50", "2", "2"}, ',', {kEnd, 1});
    EXPECT_EQ(plan::verdictSentence(single.rates[2]),
              "9600 Bits/s: nicht möglich – der Master speist 1 Lasteinheit; 1 Zähler zu viel.");
}

} // namespace
