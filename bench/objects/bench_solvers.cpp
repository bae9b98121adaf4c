// The polynomial solvers on typical factors, and the largest expansion of a general solution that
// an interval may ask for (every value is checked against the earlier ones before it is listed).
#include "expression/mexpression.h"
#include "objects/mexpressionsolvers.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"

#include <benchmark/benchmark.h>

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

} // namespace
