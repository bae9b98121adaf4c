// Mathematical equality, which rests on the expanded normal form, and the duplicate check a question
// set runs on its candidates: every new question compared with every one already accepted.
#include "expression/mexpression.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_expression_equality {

namespace {

// Teacher-scale questions: products of binomials, powers of binomials and sums of fractions.
CString questionText(int i)
{
    CString text;
    const int a = 1 + i % 7;
    const int b = 2 + i % 5;
    switch (i % 3) {
    case 0:
        text.format("(x+%d)(x-%d)(2x+%d)", a, b, a + b);
        break;
    case 1:
        text.format("(%dx-%d)^%d", a, b, 2 + i % 5);
        break;
    default:
        text.format("%d/(x+%d) + x/%d", a, b, a + b);
        break;
    }
    return text;
}

// Equal trees written differently: the product against its expansion.
void BM_EqualUnsimplified(benchmark::State& state)
{
    const MExpression product("(x+1)(x-2)(x+3)");
    const MExpression expanded("x^3+2x^2-5x-6");
    for (auto _ : state)
        benchmark::DoNotOptimize(product == expanded);
    state.SetItemsProcessed(state.iterations());
}

void BM_UnequalUnsimplified(benchmark::State& state)
{
    const MExpression left("(x+1)^4");
    const MExpression right("x^4+4x^3+6x^2+4x+2");
    for (auto _ : state)
        benchmark::DoNotOptimize(left == right);
    state.SetItemsProcessed(state.iterations());
}

// 50 questions, each compared with those before it (1,225 comparisons).
void BM_DuplicateCheckOf50(benchmark::State& state)
{
    std::vector<std::unique_ptr<MExpression>> questions;
    for (int i = 0; i < 50; ++i)
        questions.push_back(std::make_unique<MExpression>(questionText(i).constData()));
    for (auto _ : state) {
        int duplicates = 0;
        for (size_t i = 0; i < questions.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                duplicates += *questions[i] == *questions[j] ? 1 : 0;
        benchmark::DoNotOptimize(duplicates);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_EqualUnsimplified);
BENCHMARK(BM_UnequalUnsimplified);
BENCHMARK(BM_DuplicateCheckOf50)->Unit(benchmark::kMillisecond);

} // namespace bench_expression_equality
