// Cost of reading and writing linear text: 10,000 typical texts of question generators per
// iteration; the items-per-second counter gives the time per expression.
#include "expression/mexpression.h"
#include "notation/mlineartext.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace bench_notation_lineartext {

namespace {

std::vector<std::string> sampleTexts()
{
    static const char* const kPieces[]
        = {"2x^2", "-3x", "+ 1", "(x+1)(x-1)", "sqrt(9)", "/(2x-4)", "sin(x)^2", "ln(x)", "+ root(3, 8)",
            "-2^2", "* (x + 5)", "+ 7/3", "- 0.25x", "+ log(2, x)", "+ abs(x - 3)"};
    // The fixed seed gives the same texts on every run. Taking remainders of the raw engine
    // output, rather than using a standard distribution, also keeps them the same across standard
    // libraries.
    std::mt19937 engine(42);
    std::vector<std::string> texts;
    texts.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        // The leading x gives a left operand to pieces that open with an operator: "/(2x-4)"
        // becomes "x/(2x-4)". One to five pieces follow, with no separator added.
        std::string t = "x";
        const int n = 1 + int(engine() % 5);
        for (int k = 0; k < n; ++k)
            t += kPieces[engine() % (sizeof kPieces / sizeof kPieces[0])];
        texts.push_back(t);
    }
    return texts;
}

void BM_ReadLinearText(benchmark::State& state)
{
    const std::vector<std::string> texts = sampleTexts();
    for (auto _ : state) {
        for (const std::string& t : texts) {
            // The tree is also destroyed inside the loop, so the time covers building and freeing
            // it.
            MExpression e(t.c_str());
            benchmark::DoNotOptimize(e);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(texts.size()));
}
BENCHMARK(BM_ReadLinearText)->Unit(benchmark::kMillisecond);

void BM_WriteLinearText(benchmark::State& state)
{
    std::vector<MExpression> trees;
    // Parsing happens here, before the timed loop, so that only the writing is measured.
    for (const std::string& t : sampleTexts())
        trees.emplace_back(t.c_str());
    for (auto _ : state) {
        for (const MExpression& e : trees)
            benchmark::DoNotOptimize(toLinearText(e));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(trees.size()));
}
BENCHMARK(BM_WriteLinearText)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_notation_lineartext
