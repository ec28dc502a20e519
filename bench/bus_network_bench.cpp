// A bus of 1,000 segments judged whole, judged again after one edit (one row's length typed
// anew, as the plant window's edit re-judges the bus it touches), and laid out for its diagram.
// The tree: a trunk, ten risers from its far end, each with a chain of floors and a branch off
// every floor, the meters spread evenly on every other branch. The same bus judged on a named
// master with its own capacitance rule, without and with a fault current (each far end's loop).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "plan/bus_diagram.h"
#include "plan/bus_master.h"
#include "plan/bus_network.h"
#include "plan/master_catalogue.h"

namespace {

plan::BusRow row(std::string name, std::string parent, std::string length, int meters)
{
    plan::BusRow r;
    r.name = std::move(name);
    r.parent = std::move(parent);
    r.resistance = "72";
    r.capacitance = "120";
    r.length = std::move(length);
    r.meters = std::to_string(meters);
    return r;
}

std::vector<plan::BusRow> building()
{
    std::vector<plan::BusRow> rows{row("Stamm", "", "0,05", 0)};
    for (int riser = 0; riser < 10; ++riser) {
        std::string below = "Stamm";
        for (int floor = 0; floor < 50 && rows.size() < 1000; ++floor) {
            const std::string name = "S" + std::to_string(riser) + "-" + std::to_string(floor);
            rows.push_back(row(name, below, "0,003", 0));
            rows.push_back(row(name + " Ast", name, "0,012", 4));
            if (floor % 2 == 1)
                rows.back().distribution = plan::Distribution::Even;
            below = name;
        }
    }
    rows.resize(1000);
    return rows;
}

void judgeBus(benchmark::State &state)
{
    const std::vector<plan::BusRow> rows = building();
    for (auto _ : state)
        benchmark::DoNotOptimize(plan::judgeBus(rows, ','));
}
BENCHMARK(judgeBus)->Unit(benchmark::kMicrosecond);

void rejudgeAfterOneEdit(benchmark::State &state)
{
    std::vector<plan::BusRow> rows = building();
    const char *lengths[] = {"0,012", "0,013"};
    std::size_t edits = 0;
    for (auto _ : state) {
        rows[500].length = lengths[++edits % 2];
        benchmark::DoNotOptimize(plan::judgeBus(rows, ','));
    }
}
BENCHMARK(rejudgeAfterOneEdit)->Unit(benchmark::kMicrosecond);

void layOutDiagram(benchmark::State &state)
{
    const std::vector<plan::BusRow> rows = building();
    const plan::BusJudgement judgement = plan::judgeBus(rows, ',');
    for (auto _ : state)
        benchmark::DoNotOptimize(plan::busDiagram("Haus", rows, judgement, ','));
}
BENCHMARK(layOutDiagram)->Unit(benchmark::kMicrosecond);

void judgeBusOnMaster(benchmark::State &state)
{
    const std::vector<plan::BusRow> rows = building();
    const auto masters = std::get<plan::MasterCatalogue>(plan::loadMasterCatalogue({}));
    const plan::MasterEntry &master = *masters.find("Siemens WZC-P250");
    const bus::Extended faultMa = static_cast<bus::Extended>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(plan::judgeBusWithMaster(rows, ',', master, {}, faultMa));
}
BENCHMARK(judgeBusOnMaster)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
