// Derivatives as a question generator asks for them: the right one simplified, and a wrong one by
// an error mode (which also works out the right one to make sure it differs).
#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"

#include <benchmark/benchmark.h>

namespace bench_expression_differentiate {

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

// x (1+x) x (1+x) ... with n factors.
MExpression longProduct(int n)
{
    MExpression p(MExpression::Product, new MExpression(MTerm('x', 1)), new MExpression("1+x"));
    for (int i = 2; i < n; ++i)
        p.appendChild(i % 2 == 0 ? new MExpression(MTerm('x', 1)) : new MExpression("1+x"));
    return p;
}

// The product rule nests the derivative of the other factors once per factor, so its tree holds
// about n^2/2 factors: building it must cost no more than that.
void BM_DerivativeOfLongProduct(benchmark::State& state)
{
    const MExpression p = longProduct(int(state.range(0)));
    for (auto _ : state) {
        MExpression d(p);
        d.differentiate('x', 0);
        benchmark::DoNotOptimize(d);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DerivativeOfLongProduct)->RangeMultiplier(2)->Range(125, 1000)->Complexity(benchmark::oNSquared);

// Simplified as well: bounded by the simplifiers' nesting and work budgets.
void BM_SimplifiedDerivativeOfLongProduct(benchmark::State& state)
{
    const MExpression p = longProduct(int(state.range(0)));
    for (auto _ : state) {
        MExpression d(p);
        d.differentiate('x', 0);
        d.transform(MTransformOp::ExpandedForm);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_SimplifiedDerivativeOfLongProduct)->Arg(125)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_expression_differentiate
