// Statistics and regressions on 10, 100 and 10,000 values, and the weighted draw on a wide grid (a
// normal density over 40,001 points, as the widest samples worksheets ask for).  One iteration is
// one whole computation from the values.
#include "Common/statistics/mdataset.h"
#include "Common/statistics/mregression.h"
#include "foundation/numbers/mrandom.h"

#include <cmath>

#include <benchmark/benchmark.h>

namespace bench_statistics_statistics {

namespace {

MDataSet values(int n)
{
    seedRandom(5);
    MDataSet s;
    s.appendNormalValues(n, 500, 120, 0.1);
    // Lifts every value to at least 1, so the logarithmic fit never meets zero or a negative x.
    for (double& v : s)
        v = std::fabs(v) + 1;
    return s;
}

// One iteration computes all seven results, so the time is their sum; DoNotOptimize keeps the
// unused ones from being dropped.
void BM_Summary(benchmark::State& state)
{
    const MDataSet s = values(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.mean());
        benchmark::DoNotOptimize(s.standardDeviation());
        benchmark::DoNotOptimize(s.quartile(1));
        benchmark::DoNotOptimize(s.quartile(3));
        benchmark::DoNotOptimize(s.modes());
        benchmark::DoNotOptimize(s.frequencies());
        benchmark::DoNotOptimize(s.summaryHash());
    }
}
BENCHMARK(BM_Summary)->Arg(10)->Arg(100)->Arg(10000);

// The data is made once outside the loop, and the model is constructed inside it because the fit
// is what is timed.
template <class Model> void BM_Fit(benchmark::State& state)
{
    const MDataSet x = values(int(state.range(0)));
    MDataSet y;
    // A line plus a remainder from 0 up to 5, so the fit is close but not exact, and y stays
    // positive for the exponential model: v = 10 gives 30 + 40 + 3 = 73.
    for (double v : x)
        y.append(3 * v + 40 + std::fmod(v * 7.3, 5.0));
    for (auto _ : state) {
        const Model model(&y, &x);
        benchmark::DoNotOptimize(model.rSquared());
    }
}
BENCHMARK_TEMPLATE(BM_Fit, MLinearRegression)->Arg(10)->Arg(100)->Arg(10000);
BENCHMARK_TEMPLATE(BM_Fit, MQuadraticRegression)->Arg(10)->Arg(100)->Arg(10000);
BENCHMARK_TEMPLATE(BM_Fit, MExponentialRegression)->Arg(10)->Arg(100)->Arg(10000);
BENCHMARK_TEMPLATE(BM_Fit, MLogarithmicRegression)->Arg(10)->Arg(100)->Arg(10000);

void BM_WeightedDraw(benchmark::State& state)
{
    // Seeded once, so later iterations carry on from the engine's state; the set is new each time
    // and does not grow.
    seedStatisticsEngine(1);
    for (auto _ : state) {
        MDataSet s;
        s.appendNormalDensityValues(30, 0, 2000, 1);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_WeightedDraw)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_statistics_statistics
