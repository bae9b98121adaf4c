// Cost per expression of the tree operations every question generator runs on each candidate:
// building, copying, hashing and evaluating trees of about 50 and 500 nodes.
#include "expression/mexpression.h"

#include <benchmark/benchmark.h>

namespace bench_expression_expression {

namespace {

// A polynomial-like tree: terms a_k x^k / (k + 1) with a sine now and then, until it has about
// nodes nodes.
MExpression buildTree(int nodes)
{
    MExpression sum;
    sum.setKind(MExpression::Sum);
    int count = 1;
    for (int k = 1; count < nodes; ++k) {
        MExpression term
            = MExpression(MTerm(MNumber(k), MVariableEntry('x', 1 + k % 4))) / MExpression(k + 1);
        if (k % 3 == 0) {
            MExpression s;
            s.setKind(MExpression::Sin);
            s.appendCopy(MExpression(MTerm("x")) * MExpression(k));
            term *= s;
        }
        count += k % 3 == 0 ? 9 : 4;
        sum.appendCopy(term);
    }
    sum.markRaw();
    return sum;
}

void BM_Build(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildTree(static_cast<int>(state.range(0))));
    state.SetItemsProcessed(state.iterations());
}

void BM_Copy(benchmark::State& state)
{
    const MExpression tree = buildTree(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MExpression copy(tree);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Hash(benchmark::State& state)
{
    const MExpression tree = buildTree(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.hash());
    state.SetItemsProcessed(state.iterations());
}

void BM_Evaluate(benchmark::State& state)
{
    const MExpression tree = buildTree(static_cast<int>(state.range(0)));
    double x = 0.25;
    for (auto _ : state) {
        double v = 0;
        benchmark::DoNotOptimize(tree.evaluate(v, 'x', x));
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_Build)->Arg(50)->Arg(500);
BENCHMARK(BM_Copy)->Arg(50)->Arg(500);
BENCHMARK(BM_Hash)->Arg(50)->Arg(500);
BENCHMARK(BM_Evaluate)->Arg(50)->Arg(500);

} // namespace bench_expression_expression
