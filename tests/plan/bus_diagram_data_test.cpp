// Where the diagram of a bus puts its segments (columns, lanes, the point each starts from),
// which of them lie on the path to the farthest, and what each says.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plan/bus_diagram.h"
#include "plan/bus_network.h"
#include "tests/plan/bus_rows.h"

namespace {

using bus_rows::row;
using plan::BusRow;

// These are the expected placements. column counts segments from the master, and fromLane is the
// lane of the point the segment starts from. farthest marks a segment on the path to the farthest
// meters.
struct Placed {
    const char *name;
    std::size_t column, lane, fromLane;
    bool farthest;
};

// placed follows the diagram's order, not the order of the rows.
struct Case {
    const char *name;
    std::vector<BusRow> rows;
    std::vector<Placed> placed; // in the diagram's order
    std::size_t columns, lanes;
};

TEST(BusDiagramData, PlacesEachBranchBelowWhatIsDrawn)
{
    // row takes a name, a parent ("" means at the master), a length in km and a meter count. The
    // second case gives children before their parents. Its order R, B, A1, A2, A shows each branch
    // placed with all its descendants before the next sibling, so A drops to lane 2, below both of
    // B's lanes.
    const Case cases[] = {
        {"the worked example: the second branch drops from the trunk's end",
         {row("Stamm", "", "0,3", "0"), row("Ast A", "Stamm", "0,1", "125"),
          row("Ast B", "Stamm", "0,15", "125")},
         {{"Stamm", 0, 0, 0, true}, {"Ast A", 1, 0, 0, false}, {"Ast B", 1, 1, 0, true}},
         2,
         2},
        {"a later branch goes below the whole of the earlier one",
         {row("B", "R", "0,1", "1"), row("R", "", "0,1", "1"), row("A", "R", "0,1", "1"),
          row("A1", "B", "0,1", "1"), row("A2", "B", "0,3", "1")},
         {{"R", 0, 0, 0, true},
          {"B", 1, 0, 0, true},
          {"A1", 2, 0, 0, false},
          {"A2", 2, 1, 0, true},
          {"A", 1, 2, 0, false}},
         3,
         3},
        {"two segments at the master",
         {row("Nord", "", "0,1", "10"), row("Süd", "", "0,2", "10"),
          row("Süd 1", "Süd", "0,1", "10")},
         {{"Nord", 0, 0, 0, false}, {"Süd", 0, 1, 0, true}, {"Süd 1", 1, 1, 1, true}},
         2,
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::BusJudgement judgement = plan::judgeBus(c.rows, ',');
        ASSERT_TRUE(judgement.judged());
        // The first argument becomes the diagram title, shown in the next test as "Bus Nord".
        const plan::BusDiagram diagram = plan::busDiagram("Nord", c.rows, judgement, ',');
        ASSERT_EQ(diagram.segments.size(), c.placed.size());
        for (std::size_t i = 0; i < c.placed.size(); ++i) {
            const plan::DiagramSegment &shown = diagram.segments[i];
            const Placed &expected = c.placed[i];
            SCOPED_TRACE(expected.name);
            EXPECT_EQ(shown.name, expected.name);
            // shown.row is an index into the rows as given, and it must point back to the same
            // name.
            EXPECT_EQ(c.rows[shown.row].name, expected.name);
            EXPECT_EQ(shown.column, expected.column);
            EXPECT_EQ(shown.lane, expected.lane);
            EXPECT_EQ(shown.fromLane, expected.fromLane);
            // A segment counts as at the master exactly when it sits in column 0. In the third
            // case that holds for two segments.
            EXPECT_EQ(shown.atMaster, expected.column == 0);
            EXPECT_EQ(shown.farthest, expected.farthest);
        }
        EXPECT_EQ(diagram.columns, c.columns);
        EXPECT_EQ(diagram.lanes, c.lanes);
    }
}

// Ast B's 9,984375 V drop leaves 16 − 9,984375 = 6,015625 V of reserve. Without a cable name, the
// cable text is built from its resistance and capacitance per km.
TEST(BusDiagramData, SaysTheFiguresOfEachSegmentAndTheBus)
{
    const std::vector<BusRow> rows{row("Stamm", "", "0,3", "0"),
                                   row("Ast A", "Stamm", "0,1", "125"),
                                   row("Ast B", "Stamm", "0,15", "125")};
    const plan::BusDiagram diagram = plan::busDiagram("Nord", rows, plan::judgeBus(rows, ','), ',');
    EXPECT_EQ(diagram.title, "Bus Nord");
    const plan::DiagramSegment &astB = diagram.segments[2];
    EXPECT_EQ(astB.cable, "71 Ohm/km, 120 nF/km");
    EXPECT_EQ(astB.lengthAndMeters, "0,15 km, 125 Zähler");
    EXPECT_EQ(astB.drop, "9,984375 V");
    EXPECT_EQ(astB.verdict, "möglich bis 300 Bits/s");
    EXPECT_TRUE(astB.works);
    EXPECT_EQ(
        diagram.figures,
        (std::vector<std::string>{"Am weitesten: Ast B, 9,984375 V (Reserve 6,015625 V)",
                                  "Kapazität: 316 nF, 250 Zähler", "Bus: möglich bis 300 Bits/s"}));
}

// Both segments use 50 Ohm/km. The farthest drop of 22,5 V is 6,5 V over the 16 V limit. The 200
// meters exceed the 150 unit loads by 50. A named cable is shown by name.
TEST(BusDiagramData, SaysWhereTheBusFails)
{
    std::vector<BusRow> rows{row("Steig", "", "1", "100"), row("Etage", "Steig", "1", "100")};
    for (BusRow &r : rows)
        r.resistance = "50";
    rows[0].cable = "J-Y(St)Y 2x2x0,8";
    rows[1].masterUnitLoads = 150;
    const plan::BusDiagram diagram = plan::busDiagram("Ost", rows, plan::judgeBus(rows, ','), ',');
    EXPECT_EQ(diagram.segments[0].cable, "J-Y(St)Y 2x2x0,8");
    EXPECT_EQ(diagram.segments[0].verdict, "nicht möglich – Versorgung");
    EXPECT_EQ(diagram.segments[1].verdict, "Versorgung: 22,5 V über 16 V");
    for (const plan::DiagramSegment &segment : diagram.segments)
        EXPECT_FALSE(segment.works);
    EXPECT_EQ(diagram.figures[0], "Am weitesten: Etage, 22,5 V (6,5 V über der Grenze)");
    EXPECT_EQ(diagram.figures[2], "Master: 150 Lasteinheiten, 50 Zähler zu viel");
    EXPECT_EQ(diagram.figures[3], "Bus: nicht möglich – Versorgung");
}

// Each segment hangs from the one before it, and only the last has a meter. The 10,000-deep chain
// must lie in a single lane across 10,000 columns.
TEST(BusDiagramData, AChainOfTenThousandInOneLane)
{
    std::vector<BusRow> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back(
            row("S" + std::to_string(i), i == 0 ? "" : "S" + std::to_string(i - 1), "0,001", "0"));
    rows.back().meters = "1";
    const plan::BusDiagram diagram =
        plan::busDiagram("Kette", rows, plan::judgeBus(rows, ','), ',');
    EXPECT_EQ(diagram.columns, 10000u);
    EXPECT_EQ(diagram.lanes, 1u);
    EXPECT_EQ(diagram.segments.back().column, 9999u);
}

} // namespace
