// Derivatives as a question generator asks for them: the right one simplified, and a wrong one by
// an error mode (which also works out the right one to make sure it differs).
#include "expression/mexpression.h"
#include "expression/simplify/mworkbudget.h"
#include "foundation/numbers/mrandom.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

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

// The seed of this run: KELBOR_BENCH_SEED repeats one; without it each run draws its own, so that
// no sum is one the engine was tuned on.
unsigned runSeed()
{
    static const unsigned seed = [] {
        const char* given = std::getenv("KELBOR_BENCH_SEED");
        const unsigned v = given ? unsigned(std::strtoul(given, nullptr, 10)) : std::random_device()();
        std::fprintf(stderr, "sums drawn from seed %u (KELBOR_BENCH_SEED repeats it)\n", v);
        return v;
    }();
    return seed;
}

// n terms k e^(ax) and k ln(ax+b), the kinds taking turns, every number drawn.
std::string expLogSum(int n, std::mt19937& rng)
{
    const auto in = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto nonZero = [&in](int lo, int hi) {
        for (;;)
            if (const int v = in(lo, hi))
                return v;
    };
    std::string text;
    for (int i = 0; i < n; ++i) {
        const int k = nonZero(-9, 9);
        if (i)
            text += k < 0 ? " - " : " + ";
        else if (k < 0)
            text += "-";
        text += std::to_string(k < 0 ? -k : k);
        if (i % 2 == 0)
            text += "e^(" + std::to_string(nonZero(-5, 5)) + "x)";
        else
            text += "ln(" + std::to_string(in(1, 9)) + "x+" + std::to_string(in(1, 9)) + ")";
    }
    return text;
}

// Over one bar, the expanded form of such a sum multiplies out every linear bottom of the
// logarithms' derivatives, so its tree grows much faster than n, and past about 28 terms the work
// budget refuses it: what the larger sums measure is the time each counted step takes, which must not
// grow with the size of the parts compared across the bar.
void BM_DerivativeOfExpLogSum(benchmark::State& state)
{
    std::mt19937 rng(runSeed() + unsigned(state.range(0)));
    const MExpression f(expLogSum(int(state.range(0)), rng).c_str());
    bool refused = false;
    for (auto _ : state) {
        MExpression d(f);
        d.differentiate('x', 0);
        d.transform(MTransformOp::ExpandedForm);
        refused = !d.isLegal();
        benchmark::DoNotOptimize(d);
    }
    state.counters["steps"] = double(MWorkBudget::steps());
    state.counters["refused"] = refused ? 1 : 0;
}
BENCHMARK(BM_DerivativeOfExpLogSum)->Arg(4)->Arg(8)->Arg(16)->Arg(24)->Arg(33)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_expression_differentiate
