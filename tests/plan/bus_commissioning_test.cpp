// What a technician checks on a bus, and a named master in words: the figures of each row
// measured from the master (the loop summed down the path, in a star and a chain given in the
// rows' reverse order), the bus's sheet with the voltage to measure at the farthest meters, and
// the examples of plan/master_words.h, and why a bus cannot be judged in German.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plan/bus_commissioning.h"
#include "plan/master_words.h"
#include "tests/plan/bus_rows.h"

namespace {

using bus_rows::row;
using bus_rows::workedExample;
using plan::BusRow;

// Relay W60 as the catalogue reads it: 38,5 V less the 13 V step, 15 Ohm, 90/130/90/20 mA.
plan::MasterEntry relayW60()
{
    plan::MasterEntry master;
    master.designation = "Relay W60";
    master.figures.unitLoads = 60;
    master.figures.spaceV = 25.5L;
    master.figures.riOhm = 15;
    master.figures.ratedMa = 90;
    master.figures.cutoffMa = 130;
    master.figures.warningMa = 90;
    master.figures.replyMa = 20;
    master.source = "Relay, Handbuch MR004, S. 6";
    return master;
}

TEST(BusCommissioning, FiguresOfEachRow)
{
    struct Expected {
        std::string loop, capacitance, idle, drop;
    };
    struct Case {
        const char *name;
        std::vector<BusRow> rows;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"the worked example",
         workedExample(),
         {{"21,3", "316", "375", "7,9875"},
          {"28,4", "316", "187,5", "9,31875"},
          {"31,95", "316", "187,5", "9,984375"}}},
        // The children stand before their parents in the file: the loops still add from the
        // master down. 71 × 0,1 = 7,1 Ohm a segment.
        {"a chain given backwards",
         {row(2, "C", "B", "0,1", "10"), row(3, "B", "A", "0,1", "10"),
          row(4, "A", "", "0,1", "10")},
         {{"21,3", "66", "15", "0,639"},
          {"14,2", "66", "30", "0,5325"},
          {"7,1", "66", "45", "0,3195"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::BusJudgement judgement = plan::judgeBus(c.rows, ',');
        ASSERT_TRUE(judgement.judged());
        const auto figures = plan::busCommissioningFigures(c.rows, judgement, ',');
        ASSERT_EQ(figures.size(), c.expected.size());
        for (std::size_t i = 0; i < figures.size(); ++i) {
            SCOPED_TRACE(c.rows[i].name);
            EXPECT_EQ(figures[i].outcome.status, bus::Status::Ok);
            EXPECT_EQ(figures[i].loopOhm, c.expected[i].loop);
            EXPECT_EQ(figures[i].capacitanceNf, c.expected[i].capacitance);
            EXPECT_EQ(figures[i].idleMa, c.expected[i].idle);
            EXPECT_EQ(figures[i].dropV, c.expected[i].drop);
            EXPECT_EQ(figures[i].spreadDropV, "");
        }
    }
}

// The bus's sheet: the farthest path, the idle current at the terminals; with a master, the
// voltage at the farthest meters step by step, without one none.
TEST(BusCommissioning, SheetOfTheBus)
{
    const std::vector<BusRow> rows = workedExample();
    const plan::BusJudgement judgement = plan::judgeBus(rows, ',');
    const plan::MasterEntry w60 = relayW60();
    struct Case {
        const char *name;
        const plan::MasterEntry *master;
        std::vector<std::string> voltage;
    };
    const Case cases[] = {
        {"the window's rules", nullptr, {}},
        // 25,5 − 15 × 0,375 = 19,875 V at the terminals, − 9,984375 V at Ast B.
        {"Relay W60", &w60, {"25,5 V", "5,625 V", "19,875 V", "9,984375 V", "9,890625 V"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::BusSheet sheet = plan::busSheet(rows, judgement, c.master, ',');
        std::vector<std::string> planned;
        for (const plan::SheetLine &line : sheet.lines)
            planned.push_back(line.planned);
        EXPECT_EQ(planned,
                  (std::vector<std::string>{"31,95 Ohm", "316 nF", "375 mA", "9,984375 V"}));
        std::vector<std::string> voltage;
        for (const plan::VoltageStep &step : sheet.voltage)
            voltage.push_back(step.value);
        EXPECT_EQ(voltage, c.voltage);
    }
}

// The header's example of plan/master_words.h, and a fault current in the budget.
TEST(MasterWords, Lines)
{
    const plan::MasterEntry w60 = relayW60();
    EXPECT_EQ(plan::masterLines(w60, 60, 0, ','),
              (std::vector<std::string>{
                  "Master: Relay W60 (60 Lasteinheiten)",
                  "Ruhespannung (Space, ohne Last) 25,5 V; Innenwiderstand 15 Ohm",
                  "Nennstrom 90 mA; Abschaltung 130 mA; Warnung 90 mA; Antwortstrom 20 mA",
                  "Kapazität: wie im Fenster (1 nF je Zähler; 1000 / 300 / 100 nF)",
                  "Quelle: Relay, Handbuch MR004, S. 6",
                  "Budget bei 60 Zählern: U = 25,5 V − 12 V − 15 Ohm · 0,09 A = 12,15 V"}));
    // 6 meters and one shorted slave of 100 mA: 0,109 A through Ri.
    EXPECT_EQ(plan::masterLines(w60, 6, 100, ',').back(),
              "Budget bei 6 Zählern: U = 25,5 V − 12 V − 15 Ohm · 0,109 A (mit 100 mA "
              "Fehlerstrom) = 11,865 V");
    // Meters beyond 32 bits: no budget line.
    EXPECT_EQ(plan::masterLines(w60, std::int64_t{1} << 40, 0, ',').size(), 5u);
}

} // namespace
