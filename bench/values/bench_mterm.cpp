// Cost of the term operations that question generation runs for every candidate: collecting like
// terms, multiplying, comparing (normalised and raw operands) and writing markup.
#include "values/mmarkup.h"
#include "values/mterm.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench_values_mterm {

namespace {

std::vector<MTerm> sampleTerms(bool normalize)
{
    std::vector<MTerm> terms;
    // The samples mix repeated letters, decimals, a bare number and the same letters in a
    // different order, as in 5yx and -xy. Indices elsewhere wrap by the size of the list, so
    // samples can be added freely.
    for (const char* text : {"3xxy", "-2x", "5yx", "0.5xyz", "7", "-xy", "12ab", "2pix", "x1y", "4iix"}) {
        MTerm t(text);
        if (normalize)
            t.normalize();
        terms.push_back(t);
    }
    return terms;
}

void BM_AddLikeTerms(benchmark::State& state)
{
    const MTerm b = [] {
        MTerm t("3xxy");
        t.normalize();
        return t;
    }();
    for (auto _ : state) {
        // The sum goes into a, so a is made anew in each round; kept outside the loop it would go
        // on growing. Parsing and normalising it are therefore part of the measured time, while b
        // is prepared once.
        MTerm a("2xxy");
        a.normalize();
        benchmark::DoNotOptimize(addLikeTerm(a, b));
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AddLikeTerms);

void BM_Multiply(benchmark::State& state)
{
    const std::vector<MTerm> terms = sampleTerms(true);
    size_t i = 0;
    for (auto _ : state) {
        // Each term meets the one three places on, wrapping at the end: with ten terms, index 8 is
        // multiplied by index 1.
        const MTerm product = terms[i % terms.size()] * terms[(i + 3) % terms.size()];
        benchmark::DoNotOptimize(product);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Multiply);

// range(0): 1 compares normalised terms, 0 raw ones (each comparison then normalises copies).
void BM_Compare(benchmark::State& state)
{
    const std::vector<MTerm> terms = sampleTerms(state.range(0) != 0);
    for (auto _ : state) {
        // Every ordered pair is compared, a term with itself included: ten terms make 100
        // comparisons per round, which is the item count reported below.
        int equal = 0;
        for (const MTerm& a : terms)
            for (const MTerm& b : terms)
                equal += a == b;
        benchmark::DoNotOptimize(equal);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(terms.size() * terms.size()));
}
BENCHMARK(BM_Compare)->Arg(1)->Arg(0);

void BM_Hash(benchmark::State& state)
{
    const std::vector<MTerm> terms = sampleTerms(true);
    for (auto _ : state) {
        // Folding the hashes with XOR uses every one of them, so no call can be dropped as unused.
        quint32 h = 0;
        for (const MTerm& t : terms)
            h ^= t.hash();
        benchmark::DoNotOptimize(h);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(terms.size()));
}
BENCHMARK(BM_Hash);

// range(0): markup format, 0 LaTeX or 1 AsciiMath.
void BM_Markup(benchmark::State& state)
{
    // The symbols are set up before the loop, so their cost stays out of the timing.
    initAsciiMathSymbols();
    const std::vector<MTerm> terms = sampleTerms(true);
    const auto format = static_cast<MarkupFormat>(state.range(0));
    for (auto _ : state) {
        for (const MTerm& t : terms) {
            CString m = t.markup(format);
            benchmark::DoNotOptimize(m);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(terms.size()));
}
BENCHMARK(BM_Markup)->Arg(0)->Arg(1);

void BM_Parse(benchmark::State& state)
{
    for (auto _ : state) {
        // The term is not normalised here, so the time is that of parsing the text and destroying
        // the result.
        MTerm t("-12.5xxy_[n+1]z");
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_Parse);

} // namespace

} // namespace bench_values_mterm
