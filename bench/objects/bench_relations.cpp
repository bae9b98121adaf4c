// The equation solver on the shapes the topics ask most (linear, quadratic, a factored product with
// a repeated factor, a rational equation whose poles leave the answer, a radical equation with an
// extraneous root), the linear inequality solver, and reading relation texts.
#include "objects/mbinaryrelation.h"
#include "objects/mcompoundinequality.h"
#include "objects/minequality.h"
#include "objects/msolutionset.h"

#include <benchmark/benchmark.h>

namespace bench_objects_relations {

namespace {

const char* const kEquations[] = {
    "2x + 3x = 10",
    "x^2 - 5x + 6 = 0",
    "(x-1)^2*(x+2) = 0",
    "1/(x-2) + 1/x = 5",
    "sqrt(x+7) = x + 1",
};

void BM_SolveEquation(benchmark::State& state)
{
    const MEquation e(kEquations[state.range(0)]);
    state.SetLabel(kEquations[state.range(0)]);
    for (auto _ : state) {
        MSolutionSet s;
        benchmark::DoNotOptimize(e.solve(s));
        benchmark::DoNotOptimize(s.count());
    }
}
BENCHMARK(BM_SolveEquation)->DenseRange(0, 4);

void BM_SolveLinearInequality(benchmark::State& state)
{
    const MInequality q("(3x + 1)/(-2) < 5x - 4");
    for (auto _ : state) {
        MInequality out;
        benchmark::DoNotOptimize(q.solve(out));
    }
}
BENCHMARK(BM_SolveLinearInequality);

void BM_ReadRelationTexts(benchmark::State& state)
{
    for (auto _ : state) {
        const MEquation e("2x + 3 = 7");
        const MInequality q("x <= 3");
        const MCompoundInequality c {CString("1 < x <= 5")};
        benchmark::DoNotOptimize(e.isIllegal());
        benchmark::DoNotOptimize(q.isValid());
        benchmark::DoNotOptimize(c.isValid());
    }
}
BENCHMARK(BM_ReadRelationTexts);

} // namespace

} // namespace bench_objects_relations
