// Buses with branches judged together: the worked example's figures by their text, the same
// bus with a branch spread evenly, the master's rule, a bus whose segments pass alone but
// fail together, a lone row, and every problem that stops a bus from being judged.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bus/conversions.h"
#include "plan/bus_network.h"
#include "plan/verdict.h"
#include "tests/plan/bus_rows.h"

namespace {

using bus_rows::row;
using bus_rows::workedExample;
using plan::BusProblem;
using plan::BusRow;
using plan::Distribution;
using plan::Limit;

// Figures are compared as the text bus::FloatToStr gives with a comma separator, so every
// expectation is written in that form, such as "6,015625".
std::string text(bus::Extended value)
{
    return bus::FloatToStr(value, ',');
}

// The expected answer for one rate: whether it works, which limit decides it, and the capacitance
// margin in nF.
struct RateCase {
    bool works;
    Limit limit;
    const char *marginNf;
};

// One bus and all its expected figures. The currents, drops and path drops follow the rows' order,
// not the order of the walk. The farthest entry is an index into rows.
struct Case {
    const char *name;
    std::vector<BusRow> rows;
    std::vector<const char *> currents, drops, pathDrops; // in the rows' order
    std::size_t farthest;
    const char *marginV;
    const char *capacitance;
    std::vector<RateCase> rates; // 300, 2400, 9600 Bit/s
    int highestBaud;             // 0: none
    // Passed to judgeBus as the command's master_ul. nullopt leaves the master to the rows; the
    // case that passes 0 expects a margin of −250, which is 0 unit loads less 250 meters.
    std::optional<std::int32_t> masterUnitLoads = std::nullopt;
    const char *marginMeters = nullptr; // nullptr: no master rule
};

// Single letters keep each case's three-rate table on one line.
constexpr Limit S = Limit::Supply;
constexpr Limit K = Limit::Capacitance;
constexpr Limit M = Limit::Master;

// Takes rows by value, so each case sets master_ul on its own copy of the worked example.
std::vector<BusRow> withMaster(std::vector<BusRow> rows, std::size_t at, std::int32_t unitLoads)
{
    rows[at].masterUnitLoads = unitLoads;
    return rows;
}

// Worked example: 250 meters at 1,5 mA give 0,375 A through the trunk's 71 × 0,3 = 21,3 Ohm, a
// drop of 7,9875 V. Ast B adds 0,1875 × 10,65 = 1,996875 V, for 9,984375 V in all. The margin is
// 16 − 9,984375 = 6,015625 V. The 316 nF are 120 × 0,55 = 66 nF of cable plus 250 for the meters,
// leaving 1000 − 316 = 684 nF at 300 Bit/s.
TEST(BusNetwork, JudgesTheTreeTogether)
{
    const Case cases[] = {
        {"the worked example: every meter's current along the trunk",
         workedExample(),
         {"0,375", "0,1875", "0,1875"},
         {"7,9875", "1,33125", "1,996875"},
         {"7,9875", "9,31875", "9,984375"},
         2,
         "6,015625",
         "316",
         {{true, S, "684"}, {false, K, "-16"}, {false, K, "-216"}},
         300},
        {"Ast B spread evenly: Ast A becomes the farthest",
         workedExample(Distribution::Even),
         {"0,375", "0,1875", "0,1875"},
         {"7,9875", "1,33125", "1,006425"},
         {"7,9875", "9,31875", "8,993925"},
         1,
         "6,68125",
         "316",
         {{true, S, "684"}, {false, K, "-16"}, {false, K, "-216"}},
         300},
        // A trunk spread evenly has no meters of its own: only the current through it drops.
        {"a trunk without meters drops the same, whatever its distribution",
         {row(2, "Stamm", "", "0,3", "0", Distribution::Even),
          row(3, "Ast A", "Stamm", "0,1", "125"), row(4, "Ast B", "Stamm", "0,15", "125")},
         {"0,375", "0,1875", "0,1875"},
         {"7,9875", "1,33125", "1,996875"},
         {"7,9875", "9,31875", "9,984375"},
         2,
         "6,015625",
         "316",
         {{true, S, "684"}, {false, K, "-16"}, {false, K, "-216"}},
         300},
        // 250 meters on 250 unit loads: nothing left of the master, the least share of all.
        {"a master with no unit load to spare limits where it holds",
         withMaster(workedExample(), 1, 250),
         {"0,375", "0,1875", "0,1875"},
         {"7,9875", "1,33125", "1,996875"},
         {"7,9875", "9,31875", "9,984375"},
         2,
         "6,015625",
         "316",
         {{true, M, "684"}, {false, K, "-16"}, {false, K, "-216"}},
         300,
         std::nullopt,
         "0"},
        {"a master one unit load short fails after the capacitance",
         withMaster(workedExample(), 0, 249),
         {"0,375", "0,1875", "0,1875"},
         {"7,9875", "1,33125", "1,996875"},
         {"7,9875", "9,31875", "9,984375"},
         2,
         "6,015625",
         "316",
         {{false, M, "684"}, {false, K, "-16"}, {false, K, "-216"}},
         0,
         std::nullopt,
         "-1"},
        {"the command's master where no row gives one",
         workedExample(),
         {"0,375", "0,1875", "0,1875"},
         {"7,9875", "1,33125", "1,996875"},
         {"7,9875", "9,31875", "9,984375"},
         2,
         "6,015625",
         "316",
         {{false, M, "684"}, {false, K, "-16"}, {false, K, "-216"}},
         0,
         0,
         "-250"},
        // Half of 1000 nF left and half of 200 unit loads: the capacitance comes first.
        {"a tie of shares goes to the rule named first",
         withMaster({[] {
                         // row() gives the cable figures; the lambda replaces them with 1 Ohm/km
                         // and 100 nF/km. Over 2 km each segment has 2 Ohm, so A drops 0,15 × 2 =
                         // 0,3 V and B drops 0,075 × 2 = 0,15 V.
                         BusRow r = row(5, "A", "", "2", "50");
                         r.resistance = "1";
                         r.capacitance = "100";
                         return r;
                     }(),
                     [] {
                         // B hangs from A, so A carries both segments' 100 meters. The margin is
                         // 16 − 0,45 = 15,55 V, and the 500 nF are 4 km × 100 nF plus 100 meters.
                         BusRow r = row(6, "B", "A", "2", "50");
                         r.resistance = "1";
                         r.capacitance = "100";
                         return r;
                     }()},
                    0, 200),
         {"0,15", "0,075"},
         {"0,3", "0,15"},
         {"0,3", "0,45"},
         1,
         "15,55",
         "500",
         {{true, K, "500"}, {false, K, "-200"}, {false, K, "-400"}},
         300,
         std::nullopt,
         "100"},
        // Each alone drops 7,5 V and holds 150 nF (2400 Bit/s); together the first carries
        // both segments' meters.
        {"segments that pass alone fail together by the supply",
         {[] {
              // 50 Ohm/km over 1 km carrying 200 meters at 1,5 mA: 0,3 × 50 = 15 V. Etage then
              // adds 7,5 V, giving 22,5 V, which is 6,5 V beyond the 16 V budget.
              BusRow r = row(5, "Steig", "", "1", "100");
              r.resistance = "50";
              r.capacitance = "50";
              return r;
          }(),
          [] {
              // Etage's 50 nF and 100 meters bring the bus to 300 nF, exactly the 2400 Bit/s
              // limit, so that rate's margin is 0.
              BusRow r = row(6, "Etage", "Steig", "1", "100");
              r.resistance = "50";
              r.capacitance = "50";
              return r;
          }()},
         {"0,3", "0,15"},
         {"15", "7,5"},
         {"15", "22,5"},
         1,
         "-6,5",
         "300",
         {{false, S, "700"}, {false, S, "0"}, {false, S, "-200"}},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // judgeBus gets the command's master_ul, which stands only for rows that give none.
        const plan::BusJudgement bus = plan::judgeBus(c.rows, ',', c.masterUnitLoads);
        ASSERT_TRUE(bus.judged());
        // One computed segment per row, indexed like the rows.
        ASSERT_EQ(bus.segments.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(c.rows[i].name);
            EXPECT_EQ(text(bus.segments[i].current), c.currents[i]);
            EXPECT_EQ(text(bus.segments[i].drop), c.drops[i]);
            EXPECT_EQ(text(bus.segments[i].pathDrop), c.pathDrops[i]);
        }
        EXPECT_EQ(bus.farthest, c.farthest);
        // The farthest drop must be the farthest row's own path drop, so it is checked against
        // that entry rather than a separate figure.
        EXPECT_EQ(text(bus.farthestDrop), c.pathDrops[c.farthest]);
        EXPECT_EQ(text(bus.marginV), c.marginV);
        EXPECT_EQ(text(bus.capacitanceNf), c.capacitance);
        // rates follows bus::kRates in order: 300, 2400 and 9600 Bit/s. Each entry points back
        // into that table.
        for (std::size_t r = 0; r < bus.rates.size(); ++r) {
            SCOPED_TRACE(bus::kRates[r].baud);
            EXPECT_EQ(bus.rates[r].rate, &bus::kRates[r]);
            EXPECT_EQ(bus.rates[r].works, c.rates[r].works);
            EXPECT_EQ(bus.rates[r].limit, c.rates[r].limit);
            EXPECT_EQ(text(bus.rates[r].marginNf), c.rates[r].marginNf);
        }
        // A null highestRate means no rate works; 0 stands for it in the cases.
        EXPECT_EQ(bus.highestRate ? bus.highestRate->baud : 0, c.highestBaud);
        // nullptr in a case means the bus may have no master margin at all.
        if (c.marginMeters == nullptr) {
            EXPECT_FALSE(bus.marginMeters);
        } else {
            ASSERT_TRUE(bus.marginMeters);
            EXPECT_EQ(std::to_string(*bus.marginMeters), c.marginMeters);
        }
    }
}

// Each segment reaches 2400 Bit/s alone. The worked example's bus reaches only 300, because
// judging the tree adds the currents and capacitances of all segments.
TEST(BusNetwork, TheSegmentsPassAlone)
{
    // Judged as rows of their own, as before buses: 2400 Bit/s each.
    const plan::Segment alone[] = {
        {"71", "120", "125", "0,1"}, {"71", "120", "125", "0,15"}, {"50", "50", "100", "1"}};
    for (const plan::Segment &segment : alone) {
        SCOPED_TRACE(segment.length);
        const plan::SegmentVerdict verdict = plan::judgeSegment(segment, ',');
        ASSERT_TRUE(verdict.judged());
        ASSERT_NE(verdict.highestRate, nullptr);
        EXPECT_EQ(verdict.highestRate->baud, 2400);
    }
    // The same cable figures as the first two segments, but joined under one trunk.
    EXPECT_EQ(plan::judgeBus(workedExample(), ',').highestRate->baud, 300);
}

// The rows are out of order, and Nord is a second root.
TEST(BusNetwork, WalksTheTreeFromTheMaster)
{
    // Rows out of order: a child before its parent, a second root.
    const std::vector<BusRow> rows{
        row(2, "Ast", "Stamm", "0,1", "1"), row(3, "Stamm", "", "0,1", "1"),
        row(4, "Zweig", "Ast", "0,1", "1"), row(5, "Nord", "", "0,1", "1")};
    // The walk itself reorders the rows, since no row order is required.
    const plan::BusJudgement bus = plan::judgeBus(rows, ',');
    ASSERT_TRUE(bus.judged());
    // The walk visits both roots before Ast and Ast before Zweig, so each parent comes before its
    // children.
    EXPECT_EQ(bus.order, (std::vector<std::size_t>{1, 3, 0, 2}));
    // Zweig sits under Ast under Stamm, at depth 2.
    EXPECT_EQ(bus.segments[2].depth, 2u);
    // Stamm carries its own meter and those of Ast and Zweig below it.
    EXPECT_EQ(bus.segments[1].metersThrough, 3);
    // Parents are given as row indices: Zweig's parent is Ast at row 0.
    EXPECT_EQ(bus.segments[2].parent, std::optional<std::size_t>(0));
    EXPECT_FALSE(bus.segments[3].parent);
    // Zweig is at the end of the only three-segment path, so it is the farthest.
    EXPECT_EQ(bus.farthest, 2u);
}

// Both branches are 0,1 km with 125 meters, so their path drops are equal. The earlier row, Ast A
// at index 1, is taken as the farthest.
TEST(BusNetwork, TheFarthestIsTheFirstOnATie)
{
    const std::vector<BusRow> rows{row(2, "Stamm", "", "0,3", "0"),
                                   row(3, "Ast A", "Stamm", "0,1", "125"),
                                   row(4, "Ast B", "Stamm", "0,1", "125")};
    EXPECT_EQ(plan::judgeBus(rows, ',').farthest, 1u);
}

TEST(BusNetwork, ALoneRowIsLeftToTheSegmentsOwnJudging)
{
    // A single row is marked lone, not judged as a bus, and this is no error.
    const plan::BusJudgement bus = plan::judgeBus({row(2, "S1", "", "0,3", "10")}, ',');
    EXPECT_TRUE(bus.lone);
    EXPECT_FALSE(bus.error);
    EXPECT_FALSE(bus.judged());
    // No rows at all count as lone too.
    EXPECT_TRUE(plan::judgeBus({}, ',').lone);
}

struct ErrorCase {
    const char *name;
    std::vector<BusRow> rows;
    BusProblem problem;
    std::size_t row;
    const char *text;
};

// A captureless lambda converts to the function pointer, and the change is made on a copy.
std::vector<BusRow> changed(std::vector<BusRow> rows, std::size_t at, void (*change)(BusRow &))
{
    change(rows[at]);
    return rows;
}

// Every row of the bus judged on one master.
std::vector<BusRow> namedMaster(std::vector<BusRow> rows, const char *designation)
{
    // Names one master on every row, so a case can change a single row to make them differ.
    for (BusRow &r : rows)
        r.master = designation;
    return rows;
}

TEST(BusNetwork, SaysWhyABusCannotBeJudged)
{
    // The readers' and conversions' messages are passed through as they come, which is why some
    // expected texts are in French.
    const ErrorCase cases[] = {
        {"a row the reader could not read",
         changed(workedExample(), 1, [](BusRow &r) { r.rowError = "the row has 10 cells"; }),
         BusProblem::UnreadableRow, 1, "line 3 cannot be read: the row has 10 cells"},
        {"a text that does not read",
         changed(workedExample(), 2, [](BusRow &r) { r.length = "0.15"; }),
         BusProblem::UnreadableRow, 2,
         "line 4 cannot be read: '0.15' n'est pas une valeur en virgule flottante correcte (L)"},
        {"a count that does not read",
         changed(workedExample(), 0, [](BusRow &r) { r.meters = ""; }), BusProblem::UnreadableRow,
         0, "line 2 cannot be read: '' n'est pas une valeur entière correcte (N)"},
        {"R below zero", changed(workedExample(), 1, [](BusRow &r) { r.resistance = "-71"; }),
         BusProblem::Negative, 1, "line 3: R is below zero"},
        {"C below zero", changed(workedExample(), 1, [](BusRow &r) { r.capacitance = "-1E-9"; }),
         BusProblem::Negative, 1, "line 3: C is below zero"},
        {"L below zero", changed(workedExample(), 2, [](BusRow &r) { r.length = "-0,15"; }),
         BusProblem::Negative, 2, "line 4: L is below zero"},
        {"N below zero", changed(workedExample(), 2, [](BusRow &r) { r.meters = "-1"; }),
         BusProblem::Negative, 2, "line 4: N is below zero"},
        {"two rows of one name", changed(workedExample(), 2, [](BusRow &r) { r.name = "Ast A"; }),
         BusProblem::DuplicateName, 2, "line 4: the segment 'Ast A' stands twice (line 3)"},
        {"different master_ul",
         changed(withMaster(workedExample(), 0, 250), 2, [](BusRow &r) { r.masterUnitLoads = 60; }),
         BusProblem::DifferentMasterUnitLoads, 2, "line 4: master_ul differs from line 2"},
        {"different masters",
         changed(namedMaster(workedExample(), "Standard"), 2,
                 [](BusRow &r) { r.master = "Relay W60"; }),
         BusProblem::DifferentMaster, 2,
         "line 4: master 'Relay W60' differs from 'Standard' of line 2"},
        {"a parent that names no row",
         changed(workedExample(), 2, [](BusRow &r) { r.parent = "Stam"; }),
         BusProblem::UnknownParent, 2, "line 4: no segment 'Stam' in the bus"},
        {"a segment its own parent",
         changed(workedExample(), 2, [](BusRow &r) { r.parent = "Ast B"; }), BusProblem::Circle, 2,
         "line 4: its parents lead back to it"},
        // The rows under a circle are no part of it: the circle's first row is named.
        {"a circle of two, with a row hanging from it",
         {row(2, "Stamm", "", "0,3", "0"), row(3, "Unter", "Ast B", "0,1", "1"),
          row(4, "Ast B", "Ast A", "0,1", "1"), row(5, "Ast A", "Ast B", "0,1", "1")},
         BusProblem::Circle,
         2,
         "line 4: its parents lead back to it"},
        {"a drop beyond the extended range",
         changed(workedExample(), 0,
                 [](BusRow &r) {
                     // Each value fits in the extended range, but R × L would be 1E5000, which is
                     // beyond it. The error is reported on row 0.
                     r.resistance = "1E4000";
                     r.length = "1E1000";
                 }),
         BusProblem::Arithmetic, 0, "line 2: Débordement en virgule flottante."},
        // Problems are found in the order of the header: the unreadable row comes first.
        {"the first problem in the order of the checks",
         changed(changed(workedExample(), 2, [](BusRow &r) { r.name = "Ast A"; }), 2,
                 [](BusRow &r) { r.meters = "x"; }),
         BusProblem::UnreadableRow, 2,
         "line 4 cannot be read: 'x' n'est pas une valeur entière correcte (N)"},
        {"a lone row's parent that names no row",
         {row(2, "S1", "Stamm", "0,3", "10")},
         BusProblem::UnknownParent,
         0,
         "line 2: no segment 'Stamm' in the bus"},
    };
    // Every problem stops the whole bus from being judged.
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::BusJudgement bus = plan::judgeBus(c.rows, ',');
        ASSERT_TRUE(bus.error);
        EXPECT_FALSE(bus.judged());
        // A bus with an error keeps no partial segment figures.
        EXPECT_TRUE(bus.segments.empty());
        EXPECT_EQ(bus.error->problem, c.problem);
        EXPECT_EQ(bus.error->row, c.row);
        // busErrorText needs the rows to turn the row index into a line number and to name the
        // conflicting row.
        EXPECT_EQ(plan::busErrorText(*bus.error, c.rows), c.text);
    }
}

// The same reasons in German, for the window and the form; a reader's reason where it gave one
// in German, a computation's message as it comes.
TEST(BusNetwork, SaysWhyInGerman)
{
    // Uses the same rows as the English cases, with the German wording.
    const struct {
        const char *name;
        std::vector<BusRow> rows;
        const char *text;
    } cases[] = {
        {"a row the reader could not read",
         changed(workedExample(), 1,
                 [](BusRow &r) {
                     // When the row carries a German reason, that reason is used instead of the
                     // English one.
                     r.rowError = "line 3 has 2 cells where the header has 5";
                     r.germanRowError = "Zeile 3 hat 2 Zellen, die Kopfzeile hat 5";
                 }),
         "Zeile 3 kann nicht gelesen werden: Zeile 3 hat 2 Zellen, die Kopfzeile hat 5"},
        {"a text that does not read",
         changed(workedExample(), 2, [](BusRow &r) { r.length = "0.15"; }),
         "Zeile 4 kann nicht gelesen werden: '0.15' n'est pas une valeur en virgule flottante "
         "correcte (L)"},
        {"L below zero", changed(workedExample(), 2, [](BusRow &r) { r.length = "-0,15"; }),
         "Zeile 4: L ist kleiner als null"},
        {"two rows of one name", changed(workedExample(), 2, [](BusRow &r) { r.name = "Ast A"; }),
         "Zeile 4: das Segment 'Ast A' steht zweimal (Zeile 3)"},
        {"different master_ul",
         changed(withMaster(workedExample(), 0, 250), 2, [](BusRow &r) { r.masterUnitLoads = 60; }),
         "Zeile 4: master_ul weicht von Zeile 2 ab"},
        {"different masters",
         changed(namedMaster(workedExample(), "Standard"), 1,
                 [](BusRow &r) { r.master = "Wieland MBUSD"; }),
         "Zeile 3: Master 'Wieland MBUSD' weicht von 'Standard' in Zeile 2 ab"},
        {"a parent that names no row",
         changed(workedExample(), 2, [](BusRow &r) { r.parent = "Stam"; }),
         "Zeile 4: kein Segment 'Stam' im Bus"},
        {"a segment its own parent",
         changed(workedExample(), 2, [](BusRow &r) { r.parent = "Ast B"; }),
         "Zeile 4: ihre Abzweige führen zu ihr zurück"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the wording is checked here. The problems and indices are checked by
        // SaysWhyABusCannotBeJudged.
        const plan::BusJudgement bus = plan::judgeBus(c.rows, ',');
        ASSERT_TRUE(bus.error);
        EXPECT_EQ(plan::busErrorText(*bus.error, c.rows, plan::Wording::German), c.text);
    }
}

} // namespace
