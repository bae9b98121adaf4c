// The transform entry on a fixed corpus of teacher-scale trees: the expanded normal form (600), the
// division form (603) and two exponent forms, with equality on unsimplified trees and the duplicate
// check a question set runs on 50 candidates.
#include "expression/mexpression.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_expression_transform {

namespace {

// Products of two or three binomials, powers of binomials up to 6, sums of fractions with letters.
std::vector<CString> corpusTexts()
{
    std::vector<CString> texts;
    for (int i = 0; i < 24; ++i) {
        CString text;
        // Since a runs 1 to 7 and b 2 to 6, no coefficient, shift or numeric denominator below
        // comes out zero. For i = 5, a is 6 and b is 2, giving (x+6)(2x-2)(x+8).
        const int a = 1 + i % 7;
        const int b = 2 + i % 5;
        switch (i % 4) {
        case 0:
            text.format("(x+%d)(x-%d)", a, b);
            break;
        case 1:
            text.format("(x+%d)(2x-%d)(x+%d)", a, b, a + b);
            break;
        case 2:
            // The exponent equals b, so it stays within 2 to 6: i = 6 gives (7x-3)^3.
            text.format("(%dx-%d)^%d", a, b, 2 + i % 5);
            break;
        default:
            text.format("%d/(x+%d) + x/%d - 1/x", a, b, a + b);
            break;
        }
        texts.push_back(text);
    }
    return texts;
}

std::vector<MExpression> corpus()
{
    std::vector<MExpression> trees;
    for (const CString& text : corpusTexts())
        trees.emplace_back(text.constData());
    return trees;
}

// Times one transform code over all the trees. They arrive already parsed, so parsing stays
// outside the measurement.
void runCode(benchmark::State& state, const std::vector<MExpression>& trees, MTransformOp code)
{
    for (auto _ : state) {
        for (const MExpression& tree : trees) {
            // The transform changes its tree in place, so each pass needs a fresh copy; the
            // copying is timed too.
            MExpression e(tree);
            e.transform(code);
            benchmark::DoNotOptimize(e.kind());
        }
    }
    // An item is one tree, not one pass, which keeps rates comparable between the 24-tree corpus
    // and the 12 division trees.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trees.size()));
}

void BM_Transform600(benchmark::State& state)
{
    runCode(state, corpus(), MTransformOp::ExpandedForm);
}

void BM_Transform603Division(benchmark::State& state)
{
    std::vector<MExpression> trees;
    for (int i = 0; i < 12; ++i) {
        CString text;
        // Degrees run 3 to 6 over x + 1 to x + 3. The constant goes from -5 to 6, so i = 0 reads
        // (x^3 + 1x^2 - 2x + -5)/(x + 1).
        text.format("(x^%d + %dx^2 - %dx + %d)/(x + %d)", 3 + i % 4, i + 1, i + 2, i - 5, 1 + i % 3);
        trees.emplace_back(text.constData());
    }
    runCode(state, trees, MTransformOp::ExpandedFormWithDivision);
}

void BM_Transform642NegativeExponents(benchmark::State& state)
{
    runCode(state, corpus(), MTransformOp::NegativeExponentsKeepingSums);
}

void BM_Transform670ExponentForm(benchmark::State& state)
{
    runCode(state, corpus(), MTransformOp::ExponentFormWithoutRoots);
}

void BM_EqualityUnsimplified(benchmark::State& state)
{
    const MExpression product("(x+1)(x-2)(x+3)");
    const MExpression expanded("x^3+2x^2-5x-6");
    for (auto _ : state)
        benchmark::DoNotOptimize(product == expanded);
    state.SetItemsProcessed(state.iterations());
}

// 50 questions, each compared with those before it (1,225 comparisons).
void BM_DuplicateCheckOf50(benchmark::State& state)
{
    const std::vector<CString> texts = corpusTexts();
    std::vector<std::unique_ptr<MExpression>> questions;
    for (int i = 0; i < 50; ++i) {
        CString text = texts[static_cast<size_t>(i) % texts.size()];
        // The 24 texts run out before 50, so later rounds add a suffix to differ from the first.
        // Questions 48 and 49 repeat 24 and 25 exactly, so there are real duplicates to find.
        if (i >= static_cast<int>(texts.size()))
            text += i % 2 ? "+1" : "-x";
        questions.push_back(std::make_unique<MExpression>(text.constData()));
    }
    for (auto _ : state) {
        int duplicates = 0;
        for (size_t i = 0; i < questions.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                duplicates += *questions[i] == *questions[j] ? 1 : 0;
        benchmark::DoNotOptimize(duplicates);
    }
    // 1225 is 50 * 49 / 2, so it must change together with the question count above.
    state.SetItemsProcessed(state.iterations() * 1225);
}

} // namespace

BENCHMARK(BM_Transform600);
BENCHMARK(BM_Transform603Division);
BENCHMARK(BM_Transform642NegativeExponents);
BENCHMARK(BM_Transform670ExponentForm);
BENCHMARK(BM_EqualityUnsimplified);
BENCHMARK(BM_DuplicateCheckOf50);

} // namespace bench_expression_transform
