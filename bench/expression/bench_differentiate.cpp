// Derivatives as a question generator asks for them: the right one simplified, and a wrong one by
// an error mode (which also works out the right one to make sure it differs).
#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"

#include <benchmark/benchmark.h>

namespace {

const char* const kFunctions[]
    = {"x^3*sin(2x)", "(x^2+1)/(x-3)", "sqrt(x^2+1)*e^(2x)", "ln(x^2+1) + atan(3x)", "(2x+1)^4/(x+1)^2"};

void BM_RightDerivative(benchmark::State& state)
{
    const MExpression f(kFunctions[state.range(0)]);
    for (auto _ : state) {
        MExpression d(f);
        d.differentiate('x', 0);
        d.transform(MTransformOp::ExpandedForm);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_RightDerivative)->DenseRange(0, 4);

void BM_WrongDerivative(benchmark::State& state)
{
    const MExpression f(kFunctions[state.range(0)]);
    seedRandom(7);
    for (auto _ : state) {
        MExpression d(f);
        d.differentiate('x', 301);
        d.transform(MTransformOp::ExpandedForm);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_WrongDerivative)->DenseRange(0, 4);

// The ninth order is the deepest a Leibniz node is worked out to.
void BM_NinthLeibnizDerivative(benchmark::State& state)
{
    const MExpression f("leibniz(9, x^3*sin(2x)/(x+1), x)");
    for (auto _ : state) {
        MExpression d(f);
        d.transform(MTransformOp::ExpandedForm);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_NinthLeibnizDerivative);

} // namespace
