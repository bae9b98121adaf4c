// The markup of a question set: 100 expressions of mixed kinds, written as LaTeX and AsciiMath.
#include "notation/mexpressionmarkup.h"
#include "values/mmarkup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace bench_notation_expressionmarkup {

namespace {

using K = MExpression;

MExpression* leaf(const char* term)
{
    return new MExpression(MTerm(term));
}

MExpression* node(int kind, MExpression* a, MExpression* b = nullptr)
{
    return new MExpression(kind, a, b);
}

// One question's answer: (3x + 1)/(x - 2) + sin^2 x * sqrt(x + 1) - log_2 x.
MExpression* question(int i)
{
    auto* sum = node(K::Sum,
        node(K::Quotient, node(K::Sum, leaf("3x"), new MExpression(MTerm(i % 7 + 1))),
            node(K::Sum, leaf("x"), new MExpression(MTerm(-2)))),
        node(K::Product, node(K::Power, node(K::Sin, leaf("x")), new MExpression(MTerm(2))),
            node(K::Root, new MExpression(MTerm(2)), node(K::Sum, leaf("x"), new MExpression(MTerm(1))))));
    sum->appendChild(node(K::Log, new MExpression(MTerm(2)), leaf("-x")));
    return sum;
}

void BM_QuestionSetMarkup(benchmark::State& state)
{
    initAsciiMathSymbols();
    std::vector<std::unique_ptr<MExpression>> set;
    for (int i = 0; i < 100; ++i)
        set.emplace_back(question(i));
    for (auto _ : state) {
        for (const auto& e : set) {
            benchmark::DoNotOptimize(e->markup(MarkupFormat::Latex));
            benchmark::DoNotOptimize(e->markup(MarkupFormat::AsciiMath));
        }
    }
}
BENCHMARK(BM_QuestionSetMarkup);

// One sum of n terms 2x^4 + 3x^5 + ...: the text grows piece by piece, in linear time.
void BM_LongSumLatex(benchmark::State& state)
{
    MExpression sum(K::Sum, leaf("x"), new MExpression(MTerm(1)));
    for (int i = 2; i < state.range(0); ++i)
        sum.appendChild(new MExpression((std::to_string(i) + "x^" + std::to_string(i % 9 + 2)).c_str()));
    for (auto _ : state)
        benchmark::DoNotOptimize(sum.markup(MarkupFormat::Latex));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongSumLatex)->RangeMultiplier(2)->Range(5000, 40000)->Complexity(benchmark::oN);

} // namespace

} // namespace bench_notation_expressionmarkup
