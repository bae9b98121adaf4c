// Cost of the random draws that question generation makes by the thousand: randomInt on the calling
// thread's sequence, and the two locked-engine paths (shuffleInts with one lock per swap, and the
// statistics engine's bounded draw). std::shuffle on a private engine is the lock-free peer.
#include "foundation/numbers/mrandom.h"
#include "foundation/numbers/mrandomdraws.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace bench_foundation_random {

static void BM_RandomInt(benchmark::State& state)
{
    seedRandom(1u);
    for (auto _ : state)
        benchmark::DoNotOptimize(randomInt(-20, 20));
}
BENCHMARK(BM_RandomInt);

static void BM_RandomIntExcludeZero(benchmark::State& state)
{
    seedRandom(1u);
    for (auto _ : state)
        benchmark::DoNotOptimize(randomInt(-1, 1, true));
}
BENCHMARK(BM_RandomIntExcludeZero);

static void BM_ShuffleInts(benchmark::State& state)
{
    std::vector<int> values(static_cast<size_t>(state.range(0)));
    std::iota(values.begin(), values.end(), 0);
    seedShuffleEngine(1u);
    for (auto _ : state) {
        shuffleInts(values.data(), static_cast<int>(values.size()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Question orders (4 to 30) and larger index sets; Threads(4) shows the cost of sharing the lock.
BENCHMARK(BM_ShuffleInts)->Arg(4)->Arg(30)->Arg(1000);
BENCHMARK(BM_ShuffleInts)->Arg(30)->Threads(4);

static void BM_StdShufflePeer(benchmark::State& state)
{
    std::vector<int> values(static_cast<size_t>(state.range(0)));
    std::iota(values.begin(), values.end(), 0);
    std::mt19937 engine(1u);
    for (auto _ : state) {
        std::shuffle(values.begin(), values.end(), engine);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdShufflePeer)->Arg(4)->Arg(30)->Arg(1000);

static void BM_StatisticsDraw(benchmark::State& state)
{
    seedStatisticsEngine(1u);
    for (auto _ : state)
        benchmark::DoNotOptimize(statisticsDrawBelow(3000000000u)); // about 30 % rejections
}
BENCHMARK(BM_StatisticsDraw);
BENCHMARK(BM_StatisticsDraw)->Threads(4);

static void BM_RisingRandomInRange(benchmark::State& state)
{
    seedStatisticsEngine(1u);
    const int hi = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(risingRandomInRange(0, hi));
}
BENCHMARK(BM_RisingRandomInRange)->Arg(10)->Arg(1000000);

} // namespace bench_foundation_random
