// A bus's steps on a named master (plan/bus_master.h) held against the same steps in exact
// rationals (GMP), each rounded here on its own to extended, ties to even: the budget, each
// segment's loop and its drop with the fault, the worst of them, margin_v, the capacitance by
// the master's rule and its margins, and the current rule must be the reference's to the bit.
// The drops at the far ends (D_e) are judgeBus's, which bus_network_differential_test holds;
// the reference walks the tree its own way (each row's loop up its path to the master). The
// masters are the shipped catalogue's.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gmpxx.h>
#include <gtest/gtest.h>

#include "bus/computations.h"
#include "bus/conversions.h"
#include "plan/bus_master.h"
#include "plan/master_catalogue.h"
#include "tests/plan/shipped_catalogues.h"
#include "tests/reference/exact_rational.h"

namespace {

using reference::exactOf;
using reference::toExtended;

// Rounds an exact rational to extended, ties to even; a value outside the range records a failure
// and returns 0 so that check goes on. Each step below wraps every single operation in this, so
// the nesting fixes the order of roundings the product must match.
mpq_class ext(const mpq_class &exact)
{
    const std::optional<mpq_class> value = reference::rounded(exact, reference::kExtendedFormat);
    EXPECT_TRUE(value) << "beyond the extended range";
    return value.value_or(0);
}

// This is slightly off from 3/2000, so idle in amps is not exactly the current rule's idleMa
// divided by 1000, since idleMa takes exactly 3/2 per meter.
const mpq_class kAmpsPerMeter(0.0015); // the double, exactly

// Parses through the product's own StrToFloat, so both sides start from the same extended inputs
// and only the arithmetic after reading is redone here.
mpq_class read(const std::string &text)
{
    return exactOf(bus::StrToFloat(text, ','));
}

// Rows must form a tree of unique names whose parents are named rows; an unknown parent makes
// byName.at throw. The asserts end this call when the bus could not be judged.
void check(const std::vector<plan::BusRow> &rows, const plan::MasterEntry &master,
           long double faultMa)
{
    SCOPED_TRACE(master.designation + ", fault " + std::to_string(static_cast<double>(faultMa)));
    const plan::BusMasterJudgement judged =
        plan::judgeBusWithMaster(rows, ',', master, {}, faultMa);
    ASSERT_TRUE(judged.bus.judged());
    ASSERT_FALSE(judged.windowRules);
    const plan::MasterFigures &f = master.figures;
    const std::size_t count = rows.size();

    // For example, 100 meters and a 30 mA fault draw about 0.15 + 0.03 = 0.18 A; with spaceV 24
    // and riOhm 2 the budget is about 12 − 0.36 = 11.64 V, each step rounded on its own.
    long meters = 0;
    for (const plan::BusRow &row : rows)
        meters += bus::StrToInt(row.meters);
    const mpq_class m(meters);
    const mpq_class fault = ext(exactOf(faultMa) / 1000);
    const mpq_class idle = ext(m * kAmpsPerMeter);
    const mpq_class drawn = ext(idle + fault);
    const mpq_class headroom = ext(exactOf(f.spaceV) - 12);
    const mpq_class volts = ext(headroom - ext(exactOf(f.riOhm) * drawn));
    EXPECT_EQ(judged.budget.volts, toExtended(volts));
    EXPECT_EQ(judged.budget.drawnAmps, toExtended(drawn));

    // Each row's loop, from the master down its path, the parents found by name.
    std::map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < count; ++i)
        byName[rows[i].name] = i;
    // A row with an empty parent hangs on the master, and no row index reaches this value.
    constexpr std::size_t kMaster = static_cast<std::size_t>(-1);
    std::vector<std::size_t> parent(count, kMaster);
    for (std::size_t i = 0; i < count; ++i)
        if (!rows[i].parent.empty())
            parent[i] = byName.at(rows[i].parent);
    std::vector<std::optional<mpq_class>> loop(count);
    std::vector<std::size_t> path;
    // Climbs from row i to the master or to the first row whose loop is known, then fills the path
    // top down, so each parent's loop exists before its child adds its cable. For S0 ← S1 ← S2
    // taken from S2, the path 2, 1, 0 fills as 0, 1, 2.
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t at = i; at != kMaster && !loop[at]; at = parent[at])
            path.push_back(at);
        for (auto on = path.rbegin(); on != path.rend(); ++on) {
            // A row's loop is its parent's loop plus its own cable, so it sums the cables between
            // it and the master.
            const mpq_class cable = ext(read(rows[*on].resistance) * read(rows[*on].length));
            loop[*on] = parent[*on] == kMaster ? cable : ext(*loop[parent[*on]] + cable);
        }
        path.clear();
    }
    std::size_t worst = 0;
    mpq_class worstDrop;
    for (std::size_t i = 0; i < count; ++i) {
        // With a fault, the fault current through the row's loop adds fault times loop to the
        // product's own drop at the row's end.
        const mpq_class drop =
            faultMa == 0 ? exactOf(judged.bus.segments[i].pathDrop)
                         : ext(exactOf(judged.bus.segments[i].pathDrop) + ext(fault * *loop[i]));
        // Only a strictly larger drop takes over, so among equal drops the lowest index is the
        // worst.
        if (i == 0 || drop > worstDrop) {
            worst = i;
            worstDrop = drop;
        }
    }
    EXPECT_EQ(judged.worst, worst);
    EXPECT_EQ(judged.worstDropV, toExtended(worstDrop));
    EXPECT_EQ(judged.bus.marginV, toExtended(ext(volts - worstDrop)));
    EXPECT_EQ(judged.bus.supplyHolds, worstDrop <= volts);

    // This applies only to a master with its own capacitance figures and no window rules. Cable
    // capacitance times length, plus the master's nanofarads and the slave nanofarads per meter,
    // gives one figure for every rate.
    if (f.capacitance && !plan::isWindowRules(f)) {
        mpq_class cables = 0;
        for (const plan::BusRow &row : rows)
            cables = ext(cables + ext(read(row.capacitance) * read(row.length)));
        const mpq_class own =
            ext(exactOf(f.capacitance->masterNf) + ext(exactOf(f.capacitance->slaveNf) * m));
        const mpq_class used = ext(own + cables);
        for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
            EXPECT_EQ(judged.capacitanceNf[r], toExtended(used));
            EXPECT_EQ(judged.bus.rates[r].marginNf,
                      toExtended(ext(exactOf(f.capacitance->budgetNf[r]) - used)));
        }
    } else {
        for (std::size_t r = 0; r < bus::kRates.size(); ++r)
            EXPECT_EQ(judged.capacitanceNf[r], judged.bus.capacitanceNf);
    }

    // Milliamps at exactly 3/2 per meter, so 10 meters idle at 15 mA.
    const mpq_class idleMa = ext(m * mpq_class(3, 2));
    const mpq_class replying = ext(ext(idleMa + exactOf(faultMa)) + exactOf(f.replyMa));
    EXPECT_EQ(judged.current.idleMa, toExtended(idleMa));
    EXPECT_EQ(judged.current.replyingMa, toExtended(replying));
    // A missing rated or cutoff figure sets no limit on its current.
    bool holds = true;
    if (f.ratedMa)
        holds = idleMa <= exactOf(*f.ratedMa);
    if (f.cutoffMa)
        holds = holds && replying <= exactOf(*f.cutoffMa);
    EXPECT_EQ(judged.current.holds, holds);
}

// Trees of random shape and texts as a planner types them, from a fixed seed.
std::vector<plan::BusRow> randomBus(std::mt19937 &random, std::size_t count)
{
    const auto uniform = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    const auto decimal = [&](int from, int to, int digits) {
        std::string text = std::to_string(uniform(from, to)) + ',';
        for (int d = 0; d < digits; ++d)
            text += static_cast<char>('0' + uniform(0, 9));
        return text;
    };
    std::vector<plan::BusRow> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        plan::BusRow &r = rows[i];
        r.line = i + 2;
        r.name = "S" + std::to_string(i);
        // Each parent is an earlier row, so S0 roots a tree without cycles.
        if (i > 0)
            r.parent = "S" + std::to_string(uniform(0, static_cast<int>(i) - 1));
        r.resistance = decimal(5, 150, 2);
        r.capacitance = decimal(30, 150, 1);
        // Lengths are 0 with three decimals, below one.
        r.length = decimal(0, 0, 3);
        // A quarter of the rows carry no meters; the rest carry 1 to 40.
        r.meters = std::to_string(uniform(0, 3) == 0 ? 0 : uniform(1, 40));
        r.distribution = uniform(0, 1) ? plan::Distribution::Even : plan::Distribution::End;
    }
    return rows;
}

TEST(BusMasterDifferential, RandomTreesOnEveryMaster)
{
    std::mt19937 random(2026);
    const long double faults[] = {0, 100, 12.5L, 0.1L};
    // Forty trees of 2, 5, 8 and so on up to 119 rows. Masters with window rules are judged only
    // under a fault.
    for (int tree = 0; tree < 40; ++tree) {
        const std::vector<plan::BusRow> rows =
            randomBus(random, static_cast<std::size_t>(2 + tree * 3));
        for (const plan::MasterEntry &master : shipped::masters().entries())
            for (const long double fault : faults)
                if (!plan::isWindowRules(master.figures) || fault != 0)
                    check(rows, master, fault);
    }
}

TEST(BusMasterDifferential, AChainAndAStar)
{
    const auto row = [](std::size_t i, std::string name, std::string parent, const char *r,
                        const char *c, std::string meters, const char *l) {
        plan::BusRow made;
        made.line = i + 2;
        made.name = std::move(name);
        made.parent = std::move(parent);
        made.resistance = r;
        made.capacitance = c;
        made.meters = std::move(meters);
        made.length = l;
        return made;
    };
    std::vector<plan::BusRow> chain, star;
    // A chain of 2000 rows with one meter each, and a star of 1000 rows on A0 in which every
    // seventh row, A0 included, has none. find must know each designation.
    for (std::size_t i = 0; i < 2000; ++i)
        chain.push_back(row(i, "K" + std::to_string(i), i ? "K" + std::to_string(i - 1) : "", "1,7",
                            "77,5", "1", "0,013"));
    for (std::size_t i = 0; i < 1000; ++i)
        star.push_back(row(i, "A" + std::to_string(i), i ? "A0" : "", "23,4", "90",
                           i % 7 == 0 ? "0" : "3", "0,2"));
    for (const char *designation : {"Siemens WZC-P250", "Relay W60", "Standard"}) {
        check(chain, *shipped::masters().find(designation), 30);
        check(star, *shipped::masters().find(designation), 30);
    }
}

} // namespace
