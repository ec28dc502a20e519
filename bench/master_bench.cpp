// One segment judged on the window's pages alone, and on a named master of the catalogue (whose
// rules run after the pages), so that the cost of naming a master stays in view. The window's
// entry is judged by the pages themselves.

#include <benchmark/benchmark.h>

#include "plan/master_catalogue.h"
#include "plan/master_rules.h"

namespace {

const plan::Segment kSegment{"71", "120", "60", "1,9"};

const plan::MasterCatalogue &catalogue()
{
    static const plan::MasterCatalogue shipped =
        std::get<plan::MasterCatalogue>(plan::loadMasterCatalogue({}));
    return shipped;
}

void pagesAlone(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(plan::judgeSegment(kSegment, ','));
}
BENCHMARK(pagesAlone);

void onTheWindowsEntry(benchmark::State &state)
{
    const plan::MasterEntry &standard = *catalogue().defaultMaster();
    for (auto _ : state)
        benchmark::DoNotOptimize(plan::judgeWithMaster(kSegment, ',', standard));
}
BENCHMARK(onTheWindowsEntry);

void onANamedMaster(benchmark::State &state)
{
    const plan::MasterEntry &w60 = *catalogue().find("Relay W60");
    for (auto _ : state)
        benchmark::DoNotOptimize(plan::judgeWithMaster(kSegment, ',', w60));
}
BENCHMARK(onANamedMaster);

} // namespace
