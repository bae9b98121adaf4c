// The helpers a topic calls for every question: a weighted choice, a nearby wrong value (several per
// multiple-choice question) and a random polygon (the costliest figure maker: it tests the outline for
// crossings after every vertex).
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mnearbyvalues.h"
#include "framework/helpers/mrandomchoice.h"
#include "framework/helpers/mrandomfigures.h"
#include "planefigures/mpolygon.h"

#include <benchmark/benchmark.h>

namespace bench_framework_helpers {

namespace {

void BM_WeightedChoiceFour(benchmark::State& state)
{
    seedRandom(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(weightedChoice(10, 20, 30, 40, 1, 2, 3, 4));
}
BENCHMARK(BM_WeightedChoiceFour);

void BM_WeightedChoiceEight(benchmark::State& state)
{
    seedRandom(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(weightedChoice(5, 10, 15, 20, 25, 30, 35, 40, 1, 2, 3, 4, 5, 6, 7, 8));
}
BENCHMARK(BM_WeightedChoiceEight);

void BM_WeightedRandomIndex(benchmark::State& state)
{
    const unsigned weights[] = {1, 4, 9, 16, 25, 36, 49, 64};
    seedStatisticsEngine(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(weightedRandomIndex(weights, 8));
}
BENCHMARK(BM_WeightedRandomIndex);

// Square-root estimates: steps of 1 and of a tenth.
void BM_NearbyValue(benchmark::State& state)
{
    const double step = state.range(0) == 0 ? 1 : 0.1;
    seedRandom(7);
    double v = 10;
    for (auto _ : state) {
        benchmark::DoNotOptimize(randomNearbyValue(v, step, 0.3, 0.1, 9999999999.0, false, 0, 4));
        v = v > 500 ? 10 : v + 1.7;
    }
}
BENCHMARK(BM_NearbyValue)->Arg(0)->Arg(1);

void BM_JitteredNearbyValue(benchmark::State& state)
{
    seedRandom(7);
    double v = 40;
    for (auto _ : state) {
        benchmark::DoNotOptimize(randomJitteredNearbyValue(v, 2, 0.5, 0.25, 0, 9999999999.0, 0, 4));
        v = v > 400 ? 40 : v + 3.3;
    }
}
BENCHMARK(BM_JitteredNearbyValue);

void BM_RandomPolygon(benchmark::State& state)
{
    const int sides = int(state.range(0));
    seedRandom(7);
    for (auto _ : state) {
        auto polygon = randomPolygon(sides, 720, 2880, 144, "Figure");
        benchmark::DoNotOptimize(polygon.get());
    }
}
BENCHMARK(BM_RandomPolygon)->Arg(3)->Arg(5)->Arg(8);

} // namespace

} // namespace bench_framework_helpers
