// Polynomial factoring at the edge of what the strategies accept (coefficients just under the
// bound of 10000), the rational-root search on its own, and a large multinomial expansion through
// the expanded normal form for scale.
#include "expression/mexpression.h"
#include "values/mtransformoptions.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench_expression_factor {

namespace {

MExpression x()
{
    return MExpression(MTerm('x', 1));
}

// (x + r1)(x + r2)... multiplied out: degree 4 to 8, the largest coefficient just under 10000.
MExpression expandedProduct(int degree)
{
    static const std::vector<std::vector<int>> roots = {{10, 10, 9, -11}, {2, 10, 4, 11, 11},
        {-11, 2, 4, -7, 2, 7}, {5, 5, -3, -11, 1, -1, 11}, {3, -1, 10, -6, 1, 4, -1, 9}};
    MExpression product(1);
    for (const int r : roots[static_cast<size_t>(degree - 4)])
        product = product * (x() + MExpression(r));
    product.markRaw();
    product.simplifyExpanded(nullptr);
    return product;
}

void BM_FactorIntegerPolynomial(benchmark::State& state)
{
    const MExpression input = expandedProduct(int(state.range(0)));
    double largest = 0;
    input.largestNumber(largest);
    for (auto _ : state) {
        MExpression e(input);
        e.markRaw();
        e.simplifyFactored(nullptr);
        benchmark::DoNotOptimize(e.childCount());
    }
    state.counters["largest"] = largest;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FactorIntegerPolynomial)->DenseRange(4, 8);

// The search by itself on the same sums, without the strategies that run before it.
void BM_FactorByRationalRoots(benchmark::State& state)
{
    const MExpression input = expandedProduct(int(state.range(0)));
    for (auto _ : state) {
        MExpression e(input);
        e.markRaw();
        benchmark::DoNotOptimize(e.factorByRationalRoots(int(state.range(0)), nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FactorByRationalRoots)->DenseRange(4, 8);

// A sum of six letters to the 12th power (6188 terms) and to the 6th (462 terms); e is the
// constant, so the letters skip it.
void BM_MultinomialExpansion(benchmark::State& state)
{
    MExpression sum(MTerm('a', 1));
    for (const char letter : {'b', 'c', 'd', 'f', 'g'})
        sum = sum + MExpression(MTerm(letter, 1));
    const MExpression power = sum ^ MExpression(int(state.range(0)));
    int terms = 0;
    for (auto _ : state) {
        MExpression e(power);
        e.markRaw();
        e.transform(MTransformOp::ExpandedForm);
        terms = e.childCount();
        benchmark::DoNotOptimize(terms);
    }
    state.counters["terms"] = terms;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MultinomialExpansion)->Arg(6)->Arg(12);

} // namespace

} // namespace bench_expression_factor
