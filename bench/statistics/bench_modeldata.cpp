// Generating the data of the scatter-plot and real-world model questions: one accepted set of
// scatter data for each trend and point count, and one accepted real-world set for each number of
// the catalogue.  Rejected attempts are part of the cost; one iteration is one accepted set.
#include "Common/statistics/mrealworldscatterplotdata.h"
#include "Common/statistics/mscatterplotdata.h"
#include "foundation/numbers/mrandom.h"

#include <benchmark/benchmark.h>

namespace bench_statistics_modeldata {

namespace {

void BM_ScatterData(benchmark::State& state)
{
    seedRandom(9);
    seedStatisticsEngine(9);
    MScatterPlotData data;
    data.pointCount = int(state.range(1));
    data.direction = state.range(0) < 0 ? 0 : 1;
    data.modelKind = state.range(0) < 0 ? 0 : int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(data.generate());
}
BENCHMARK(BM_ScatterData)
    ->ArgsProduct({{-1, 0, 1, 2}, {6, 10, 14}})
    ->ArgNames({"kind", "points"})
    ->Unit(benchmark::kMillisecond);

void BM_RealWorldSet(benchmark::State& state)
{
    seedRandom(3);
    seedStatisticsEngine(3);
    MRealWorldScatterPlotData data;
    const int id = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(data.generateSet(6, id / 100 - 1, id));
}
BENCHMARK(BM_RealWorldSet)
    ->Arg(101)
    ->Arg(102)
    ->Arg(103)
    ->Arg(104)
    ->Arg(105)
    ->Arg(106)
    ->Arg(107)
    ->Arg(108)
    ->Arg(109)
    ->Arg(201)
    ->Arg(202)
    ->Arg(203)
    ->Arg(204)
    ->Arg(205)
    ->Arg(206)
    ->Arg(207)
    ->Arg(301)
    ->Arg(302)
    ->Arg(303)
    ->Arg(304)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_statistics_modeldata
