// The polynomial solvers on typical factors, the largest expansion of a general solution that an
// interval may ask for (every value is checked against the earlier ones before it is listed), and
// equations that the work budget cuts short.
#include "expression/mexpression.h"
#include "objects/mbinaryrelation.h"
#include "objects/mexpressionsolvers.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench_objects_solvers {

namespace {

void BM_SolveQuadratic(benchmark::State& state)
{
    MExpression f(state.range(0) == 0 ? "x^2-5x+6" : "3x^2+7x-11");
    f.transform(MTransformOp::ExpandedForm);
    for (auto _ : state) {
        MSolutionSet out;
        benchmark::DoNotOptimize(solveQuadratic(f, out));
    }
}
BENCHMARK(BM_SolveQuadratic)->Arg(0)->Arg(1);

void BM_ExpandGeneralSolution(benchmark::State& state)
{
    const MExpression general("30+360n");
    const double high = 360.0 * double(state.range(0));
    for (auto _ : state) {
        MSolutionSet out;
        benchmark::DoNotOptimize(expandSolutionInInterval(general, MRealInterval(0, true, high, false), out));
    }
}
BENCHMARK(BM_ExpandGeneralSolution)->Arg(2)->Arg(100)->Arg(998);

void BM_TrigonometricFactor(benchmark::State& state)
{
    const MExpression f("2sin(x)^2-1");
    for (auto _ : state) {
        MSolutionSet out;
        benchmark::DoNotOptimize(solveTrigonometric(f, out, true));
    }
}
BENCHMARK(BM_TrigonometricFactor);

// Equations whose work doubles with every level: past a few levels the work budget refuses them,
// so the time levels off instead of doubling.
std::string nested(int kind, int levels)
{
    std::string s = kind == 0 ? "x" : "2";
    for (int i = 0; i < levels; ++i)
        s = kind == 0 ? "1/(1+" + s + ")" : "x^(" + s + ")";
    return s + (kind == 0 ? " = 2" : " = 0");
}

void BM_ContinuedFractionEquation(benchmark::State& state)
{
    const MEquation e(nested(0, int(state.range(0))).c_str());
    for (auto _ : state) {
        MSolutionSet out;
        benchmark::DoNotOptimize(e.solve(out));
    }
}
BENCHMARK(BM_ContinuedFractionEquation)->Arg(4)->Arg(8)->Arg(16)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_PowerTowerEquation(benchmark::State& state)
{
    const MEquation e(nested(1, int(state.range(0))).c_str());
    for (auto _ : state) {
        MSolutionSet out;
        benchmark::DoNotOptimize(e.solve(out));
    }
}
BENCHMARK(BM_PowerTowerEquation)->Arg(4)->Arg(8)->Arg(16)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_objects_solvers
