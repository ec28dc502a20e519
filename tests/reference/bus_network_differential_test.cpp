// A bus's steps (plan/bus_network.h) held against the same steps in exact rationals (GMP),
// each rounded here on its own to extended, ties to even: every segment's current, drop and
// drop at its far end, the farthest, the capacitance and the margins must be the reference's
// to the bit. The reference finds its tree its own way (names in an ordered map, each row's
// depth up its path to the master, the rows taken by their depth, the meters in 128 bits), so
// that it shares no walk with the product. The inputs are the values StrToFloat reads, which
// the conversions' own differential test holds.

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gmpxx.h>
#include <gtest/gtest.h>

#include "bus/computations.h"
#include "bus/conversions.h"
#include "plan/bus_network.h"
#include "tests/reference/exact_rational.h"

namespace {

using reference::kExtendedFormat;
using reference::rounded;

__extension__ typedef __int128 Int128;

// Every value here stays inside the extended range: a step beyond it fails the test.
mpq_class step(const mpq_class &exact)
{
    const std::optional<mpq_class> value = rounded(exact, kExtendedFormat);
    EXPECT_TRUE(value) << "beyond the extended range";
    return value.value_or(0);
}

struct Expected {
    std::vector<Int128> through; // the meters through each segment
    std::vector<mpq_class> current, drop, pathDrop;
    std::size_t farthest = 0;
    mpq_class capacitance, marginV;
    Int128 meters = 0;
};

Expected referenceBus(const std::vector<plan::BusRow> &rows)
{
    const std::size_t count = rows.size();
    std::map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < count; ++i)
        byName[rows[i].name] = i;
    std::vector<std::optional<std::size_t>> parent(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!rows[i].parent.empty())
            parent[i] = byName.at(rows[i].parent);

    Expected e;
    std::vector<Int128> own(count);
    std::vector<Int128> &through = e.through;
    through.assign(count, 0);
    // Each row's depth: up its path to the first row of known depth, then back down it.
    std::vector<std::optional<std::size_t>> depth(count);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<std::size_t> up = i;
        while (up && !depth[*up]) {
            path.push_back(*up);
            up = parent[*up];
        }
        std::size_t d = up ? *depth[*up] + 1 : 0;
        for (auto on = path.rbegin(); on != path.rend(); ++on)
            depth[*on] = d++;
        path.clear();
    }
    std::vector<std::size_t> byDepth(count);
    for (std::size_t i = 0; i < count; ++i)
        byDepth[i] = i;
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [&](std::size_t a, std::size_t b) { return *depth[a] < *depth[b]; });
    // The meters through each row, the deepest rows first.
    for (std::size_t i = 0; i < count; ++i) {
        own[i] = bus::StrToInt(rows[i].meters);
        e.meters += own[i];
        through[i] = own[i];
    }
    for (auto at = byDepth.rbegin(); at != byDepth.rend(); ++at)
        if (parent[*at])
            through[*parent[*at]] += through[*at];

    const mpq_class amps(0.0015); // the double, exactly
    const auto rational = [](Int128 n) {
        mpz_class z(static_cast<long>(n >> 62));
        z <<= 62;
        z += static_cast<unsigned long>(n & ((Int128(1) << 62) - 1));
        return mpq_class(z);
    };
    const auto read = [](const std::string &text) {
        return reference::exactOf(bus::StrToFloat(text, ','));
    };
    e.current.resize(count);
    e.drop.resize(count);
    e.pathDrop.resize(count);
    for (const std::size_t i : byDepth) {
        const mpq_class cable = step(read(rows[i].resistance) * read(rows[i].length));
        e.current[i] = step(rational(through[i]) * amps);
        const mpq_class below = step(rational(through[i] - own[i]) * amps);
        if (own[i] == 0) {
            e.drop[i] = step(cable * below);
        } else if (rows[i].distribution == plan::Distribution::Even) {
            const mpq_class half = step(step(step(rational(own[i]) + 1) * amps) / 2);
            e.drop[i] = step(cable * step(below + half));
        } else {
            e.drop[i] = step(cable * e.current[i]);
        }
        e.pathDrop[i] = parent[i] ? step(e.pathDrop[*parent[i]] + e.drop[i]) : e.drop[i];
    }
    for (std::size_t i = 1; i < count; ++i)
        if (e.pathDrop[i] > e.pathDrop[e.farthest])
            e.farthest = i;
    e.marginV = step(16 - e.pathDrop[e.farthest]);
    e.capacitance = 0;
    for (const plan::BusRow &row : rows)
        e.capacitance = step(e.capacitance + step(read(row.capacitance) * read(row.length)));
    e.capacitance = step(e.capacitance + rational(e.meters));
    return e;
}

void check(const std::vector<plan::BusRow> &rows)
{
    const plan::BusJudgement bus = plan::judgeBus(rows, ',');
    ASSERT_TRUE(bus.judged()) << (bus.error ? plan::busErrorText(*bus.error, rows) : "lone");
    const Expected e = referenceBus(rows);
    using reference::toExtended;
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < rows.size() && mismatches < 5; ++i) {
        const plan::BusSegment &s = bus.segments[i];
        const bool same = s.current == toExtended(e.current[i]) &&
                          s.drop == toExtended(e.drop[i]) &&
                          s.pathDrop == toExtended(e.pathDrop[i]) &&
                          static_cast<Int128>(s.metersThrough) == e.through[i];
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << rows[i].name << ": current " << bus::FloatToStr(s.current, ',')
                          << ", drop " << bus::FloatToStr(s.drop, ',') << ", at its end "
                          << bus::FloatToStr(s.pathDrop, ',');
        }
    }
    EXPECT_EQ(bus.farthest, e.farthest);
    EXPECT_EQ(bus.farthestDrop, toExtended(e.pathDrop[e.farthest]));
    EXPECT_EQ(bus.marginV, toExtended(e.marginV));
    EXPECT_EQ(bus.capacitanceNf, toExtended(e.capacitance));
    EXPECT_EQ(static_cast<Int128>(bus.meters), e.meters);
    for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
        const mpq_class budget(static_cast<long>(bus::kRates[r].budgetNf));
        EXPECT_EQ(bus.rates[r].marginNf, toExtended(step(budget - e.capacitance)));
    }
}

// Texts as a planner types them, from a fixed seed.
class Rows {
public:
    explicit Rows(unsigned seed) : m_random(seed) {}

    std::string decimal(int wholeFrom, int wholeTo, int fractionDigits)
    {
        std::string text = std::to_string(uniform(wholeFrom, wholeTo));
        if (fractionDigits > 0) {
            text += ',';
            for (int d = 0; d < fractionDigits; ++d)
                text += static_cast<char>('0' + uniform(0, 9));
        }
        return text;
    }

    plan::BusRow row(std::size_t i, std::string parent, std::int32_t meters)
    {
        plan::BusRow r;
        r.line = i + 2;
        r.name = "S" + std::to_string(i);
        r.parent = std::move(parent);
        r.resistance = decimal(5, 150, 2);
        r.capacitance = decimal(30, 150, 1);
        r.length = decimal(0, 0, 3);
        r.meters = std::to_string(meters);
        return r;
    }

    int uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }

    void shuffle(std::vector<plan::BusRow> &rows)
    {
        std::shuffle(rows.begin(), rows.end(), m_random);
    }

private:
    std::mt19937 m_random;
};

TEST(BusNetworkDifferential, AChainOfTenThousandSegments)
{
    Rows make(1);
    std::vector<plan::BusRow> rows;
    for (std::size_t i = 0; i < 10000; ++i)
        rows.push_back(make.row(i, i == 0 ? "" : "S" + std::to_string(i - 1), make.uniform(0, 3)));
    check(rows);
    // The same chain in no order at all: the walk, not the file, finds the path.
    make.shuffle(rows);
    check(rows);
}

TEST(BusNetworkDifferential, AStarOfAThousandBranches)
{
    Rows make(2);
    std::vector<plan::BusRow> rows{make.row(0, "", 0)};
    for (std::size_t i = 1; i <= 1000; ++i) {
        rows.push_back(make.row(i, "S0", make.uniform(1, 250)));
        if (i % 3 == 0)
            rows.back().distribution = plan::Distribution::Even;
    }
    check(rows);
}

TEST(BusNetworkDifferential, MixedDistributionsOnATreeOfItsOwn)
{
    Rows make(3);
    std::vector<plan::BusRow> rows;
    for (std::size_t i = 0; i < 2000; ++i) {
        const bool root = i == 0 || make.uniform(0, 99) == 0;
        const std::string parent =
            root ? "" : "S" + std::to_string(make.uniform(0, static_cast<int>(i) - 1));
        const int meters = make.uniform(0, 4) == 0 ? 0 : make.uniform(1, 60);
        rows.push_back(make.row(i, parent, meters));
        if (make.uniform(0, 1) == 1)
            rows.back().distribution = plan::Distribution::Even;
    }
    make.shuffle(rows);
    check(rows);
}

TEST(BusNetworkDifferential, SumsOfMetersBeyondThirtyTwoBits)
{
    Rows make(4);
    std::vector<plan::BusRow> rows;
    for (std::size_t i = 0; i < 12; ++i) {
        rows.push_back(make.row(i, i < 2 ? "" : "S" + std::to_string(i / 2 - 1), 2147483647));
        rows.back().resistance = "0,000001";
        rows.back().length = "0,001";
        if (i % 2 == 1)
            rows.back().distribution = plan::Distribution::Even;
    }
    check(rows);
    EXPECT_GT(plan::judgeBus(rows, ',').segments[0].metersThrough, std::int64_t{1} << 32);
}

} // namespace
