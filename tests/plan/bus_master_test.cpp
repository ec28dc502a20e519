// Buses judged on a named master of the shipped catalogue: the worked example on the window's
// entry (judgeBus's answer to the bit), on a master of too few unit loads, on masters of 250
// unit loads with and without their own capacitance rule, on a master whose budget the bus
// exceeds where the window's 16 V hold it, and a fault current along the worst path.

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bus/conversions.h"
#include "plan/bus_master.h"
#include "plan/master_catalogue.h"
#include "plan/master_rules.h"
#include "plan/plant_buses.h"
#include "tests/plan/bus_rows.h"
#include "tests/plan/shipped_catalogues.h"

namespace {

using shipped::master;

using bus_rows::row;
using plan::BusRow;
using plan::Limit;

// 71 Ohm/km, 120 nF/km: a 0,3 km trunk and two branches with meters at their far ends.
std::vector<BusRow> branches(const char *astA, const char *astB)
{
    return {row(2, "Stamm", "", "0,3", "0"), row(3, "Ast A", "Stamm", "0,1", astA),
            row(4, "Ast B", "Stamm", "0,15", astB)};
}

std::string text(bus::Extended value)
{
    return bus::FloatToStr(value, ',');
}

// A rate in short: "ja, Versorgung", "nein, Master (Strom)".
std::string shortly(const plan::BusRate &rate)
{
    return std::string(rate.works ? "ja, " : "nein, ") + std::string(plan::limitName(rate.limit));
}

TEST(BusMaster, TheWindowsEntryIsJudgeBusItself)
{
    for (const auto &rows : {branches("125", "125"), branches("3", "200")}) {
        const plan::BusJudgement today = plan::judgeBus(rows, ',');
        const plan::BusMasterJudgement onStandard =
            plan::judgeBusWithMaster(rows, ',', master("Standard"));
        EXPECT_TRUE(onStandard.windowRules);
        const plan::BusJudgement &bus = onStandard.bus;
        EXPECT_EQ(bus.marginV, today.marginV);
        EXPECT_EQ(bus.supplyHolds, today.supplyHolds);
        EXPECT_EQ(bus.capacitanceNf, today.capacitanceNf);
        EXPECT_EQ(bus.highestRate, today.highestRate);
        EXPECT_EQ(bus.masterUnitLoads, today.masterUnitLoads);
        for (std::size_t r = 0; r < today.rates.size(); ++r) {
            EXPECT_EQ(bus.rates[r].works, today.rates[r].works);
            EXPECT_EQ(bus.rates[r].limit, today.rates[r].limit);
            EXPECT_EQ(bus.rates[r].marginNf, today.rates[r].marginNf);
        }
        // Its verdict names the window's 16 V as a lone row's on the window's entry does.
        EXPECT_EQ(onStandard.verdict(',').budgetV(), "16");
        EXPECT_EQ(onStandard.verdict(',').masterCurrentMa(), "");
    }
}

TEST(BusMaster, TheMastersOwnFigures)
{
    struct Case {
        const char *name;
        const char *master;
        std::vector<BusRow> rows;
        long double faultMa;
        const char *budgetV, *marginV, *currentMa, *marginMa;
        std::array<const char *, 3> rates; // 300, 2400, 9600
        std::array<const char *, 3> marginNf;
        const char *worst;
        const char *note;
    };
    const Case cases[] = {
        // 250 meters of a 60-load master: no rate, by its unit loads before its current.
        {"worked example on Relay W60: 250 meters exceed its 60 unit loads",
         "Relay W60",
         branches("125", "125"),
         0,
         "7,875", // 25,5 − 12 − 15 × 0,375
         "-2,109375",
         "375",
         "-285", // 90 − 375
         {"nein, Master", "nein, Master", "nein, Master"},
         {"684", "-16", "-216"},
         "Ast B",
         "375 mA idle, above its 90 mA rated current."},
        // 28 V and no Ri: 16 V as the window's; the window's capacitance rule; 250 meters
        // use all 250 unit loads, which is the least share left where the rule holds.
        {"worked example on Kamstrup MultiPort 250L",
         "Kamstrup MultiPort 250L",
         branches("125", "125"),
         0,
         "16",
         "6,015625",
         "375",
         "0",
         {"ja, Master", "nein, Kapazität", "nein, Kapazität"},
         {"684", "-16", "-216"},
         "Ast B",
         "With a reply 395 mA, above its 375 mA rated current."},
        // Its own capacitance rule: 200 + 0,5 × 250 + 66 = 391 nF of 12222/1528/382.
        {"worked example on Siemens WZC-P250: 2400 Bits/s by its own rule",
         "Siemens WZC-P250",
         branches("125", "125"),
         0,
         "16",
         "6,015625",
         "375",
         "0",
         {"ja, Master", "ja, Master", "nein, Kapazität (Master)"},
         {"11831", "1137", "-9"},
         "Ast B",
         "With a reply 395 mA, above its 375 mA rated current."},
        // 18 V of space leave 6 V: the 9,984375 V that the window's 16 V hold fail here.
        {"worked example on Siemens WTX631: beyond its 6 V",
         "Siemens WTX631",
         branches("125", "125"),
         0,
         "6",
         "-3,984375",
         "375",
         "0",
         {"nein, Versorgung", "nein, Versorgung", "nein, Versorgung"},
         {"11831", "1137", "-9"},
         "Ast B",
         "With a reply 395 mA, above its 375 mA rated current."},
        // U = 25,5 − 12 − 15 × (0,009 + 0,1) = 11,865 V; the fault along Ast B's 31,95 Ohm
        // of loop: 0,239625 + 3,195 = 3,434625 V; 9 + 100 + 20 = 129 mA of the 130 mA cut-off.
        {"six meters on Relay W60 with a fault of 100 mA",
         "Relay W60",
         branches("3", "3"),
         100,
         "11,865",
         "8,430375",
         "9",
         "1",
         {"ja, Versorgung", "ja, Versorgung", "ja, Kapazität"},
         {"928", "228", "28"},
         "Ast B",
         "The master warns from 90 mA (109 mA with the fault current); with a reply 129 mA, "
         "above its 90 mA rated current."},
        // 10,5 + 100 + 20 = 130,5 mA: above the cut-off.
        {"seven meters on Relay W60 with a fault of 100 mA",
         "Relay W60",
         branches("3", "4"),
         100,
         "11,8425",
         "8,35995",
         "10,5",
         "-0,5",
         {"nein, Master (Strom)", "nein, Master (Strom)", "nein, Master (Strom)"},
         {"927", "227", "27"},
         "Ast B",
         "With a reply 130,5 mA, above its 130 mA cut-off."},
        // Standard has no current rule, but a fault is the master's rule: 41 meters, U = 16 V.
        // Idle, Ast A is the farthest (1,30995 + 7,1 × 0,06 = 1,73595 V against Ast B's
        // 1,30995 + 56,8 × 0,0015 = 1,39515 V); the shorted slave at the end of Ast B's longer
        // loop is worse: 1,39515 + 78,1 × 0,1 = 9,20515 V against Ast A's 4,57595 V.
        {"a fault on Standard: the worst path is not the idle farthest",
         "Standard",
         {row(2, "Stamm", "", "0,3", "0"), row(3, "Ast A", "Stamm", "0,1", "40"),
          row(4, "Ast B", "Stamm", "0,8", "1")},
         100,
         "16",
         "6,79485",
         "",
         "",
         {"ja, Versorgung", "ja, Kapazität", "nein, Kapazität"},
         {"815", "115", "-85"},
         "Ast B",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const plan::BusMasterJudgement judged =
            plan::judgeBusWithMaster(c.rows, ',', master(c.master), std::nullopt, c.faultMa);
        ASSERT_TRUE(judged.bus.judged());
        EXPECT_FALSE(judged.windowRules);
        const plan::MasterVerdict verdict = judged.verdict(',');
        EXPECT_EQ(verdict.budgetV(), c.budgetV);
        EXPECT_EQ(text(judged.bus.marginV), c.marginV);
        EXPECT_EQ(verdict.masterCurrentMa(), c.currentMa);
        EXPECT_EQ(verdict.currentMarginMa(), c.marginMa);
        for (std::size_t r = 0; r < c.rates.size(); ++r) {
            EXPECT_EQ(shortly(judged.bus.rates[r]), c.rates[r]) << r;
            EXPECT_EQ(text(judged.bus.rates[r].marginNf), c.marginNf[r]) << r;
        }
        EXPECT_EQ(c.rows[judged.worst].name, c.worst);
        EXPECT_EQ(plan::masterCurrentNote(verdict, ',', plan::Wording::English), c.note);
    }
}

TEST(BusMaster, TheUnitLoadsOfTheRowsComeFirst)
{
    // A master_ul of 300 on a row lifts the W60's 60: its current rule still stops 250 meters.
    std::vector<BusRow> rows = branches("125", "125");
    rows[1].masterUnitLoads = 300;
    const plan::BusMasterJudgement judged =
        plan::judgeBusWithMaster(rows, ',', master("Relay W60"));
    EXPECT_EQ(judged.bus.masterUnitLoads, 300);
    EXPECT_EQ(shortly(judged.bus.rates[0]), "nein, Master (Strom)");
    // The option stands for the rows that give none, before the master's own.
    const plan::BusMasterJudgement option =
        plan::judgeBusWithMaster(branches("10", "10"), ',', master("Relay W60"), 15);
    EXPECT_EQ(option.bus.masterUnitLoads, 15);
    EXPECT_EQ(shortly(option.bus.rates[0]), "nein, Master");
}

TEST(BusMaster, ABusThatCannotBeJudgedStaysJudgeBuss)
{
    std::vector<BusRow> rows = branches("125", "125");
    rows[2].parent = "Stam";
    const plan::BusMasterJudgement judged =
        plan::judgeBusWithMaster(rows, ',', master("Relay W60"));
    ASSERT_TRUE(judged.bus.error);
    EXPECT_EQ(plan::busErrorText(*judged.bus.error, rows), "line 4: no segment 'Stam' in the bus");
    EXPECT_EQ(judged.verdict(',').budgetV(), "");
}

} // namespace

// The plant's rows of a bus take their master from their master cells, else the option.
std::vector<plan::JudgedSegment> judgedPlant(const std::vector<const char *> &masters,
                                             const plan::PlantOptions &options)
{
    std::deque<plan::PlantSegment> rows;
    const std::vector<BusRow> bus = branches("125", "125");
    for (std::size_t i = 0; i < bus.size(); ++i) {
        plan::PlantSegment &s = rows.emplace_back();
        s.line = bus[i].line;
        s.name = bus[i].name;
        s.bus = "Nord";
        s.parent = bus[i].parent;
        s.resistance = bus[i].resistance;
        s.capacitance = bus[i].capacitance;
        s.meters = bus[i].meters;
        s.length = bus[i].length;
        s.master = masters[i];
    }
    const plan::PlantBuses buses(rows, ',', options);
    std::vector<plan::JudgedSegment> judged;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        judged.push_back(plan::judgePlantSegment(rows[i], ',', options));
        buses.apply(i, judged.back());
    }
    return judged;
}

TEST(BusMaster, ThePlantsBusesOnTheirMaster)
{
    plan::PlantOptions options;
    options.masters = &shipped::masters();
    struct Case {
        const char *name;
        std::vector<const char *> masters; // the rows' cells
        const plan::MasterEntry *option;
        const char *message, *budgetV, *currentMa;
        int highest; // Bits/s, 0: none
    };
    const Case cases[] = {
        {"none named: the window's rules", {"", "", ""}, nullptr, "", "", "", 300},
        {"the window's entry named on one row", {"", "standard", ""}, nullptr, "", "16", "", 300},
        {"Relay W60 on every row",
         {"Relay W60", "Relay W60", "Relay W60"},
         nullptr,
         "375 mA idle, above its 90 mA rated current",
         "7,875",
         "375",
         0},
        {"Siemens WZC-P250 by the option",
         {"", "", ""},
         &master("Siemens WZC-P250"),
         "With a reply 395 mA, above its 375 mA rated current",
         "16",
         "375",
         2400},
        {"rows on different masters",
         {"Relay W60", "", "Wieland MBUSD"},
         nullptr,
         "bus Nord: line 3: master 'Standard' differs from 'Relay W60' of line 2",
         "",
         "",
         0},
        {"a master the catalogue does not hold",
         {"", "W 60", ""},
         nullptr,
         "bus Nord: line 3 cannot be read: master 'W 60' is not in the master catalogue",
         "",
         "",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        options.master = c.option;
        for (const plan::JudgedSegment &judged : judgedPlant(c.masters, options)) {
            SCOPED_TRACE(judged.segment.name);
            EXPECT_EQ(judged.message, c.message);
            EXPECT_EQ(judged.verdict.highestRate ? judged.verdict.highestRate->baud : 0, c.highest);
            // The answers show the master's figures where the row is judged.
            const bool named = judged.master && judged.status == bus::Status::Ok;
            EXPECT_EQ(named ? judged.master->budgetV() : "", c.budgetV);
            EXPECT_EQ(named ? judged.master->masterCurrentMa() : "", c.currentMa);
        }
    }
}
