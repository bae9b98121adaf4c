// Cost of the exact-number operations that question generation runs for every candidate:
// sums, products, comparisons, and writing the markup of the answers.
#include "values/mnumber.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench_values_mnumber {

namespace {

// A fixed spread of operands: integers, proper and improper fractions, mixed numbers and reals.
std::vector<MNumber> operands()
{
    std::vector<MNumber> out;
    // The remainder of i by 5 picks the kind: i = 1 gives 1/8, 2 gives -26/6, 3 gives 38/4 as a
    // mixed number, 4 gives -1.52 and 5 gives -715. No i from 1 to 64 yields zero, which the
    // division benchmark relies on when it uses these values as divisors.
    for (int i = 1; i <= 64; ++i) {
        switch (i % 5) {
        case 0:
            out.emplace_back(i * 37 - 900);
            break;
        case 1:
            out.emplace_back(MNumber(i, i + 7, false, false));
            break;
        case 2:
            out.emplace_back(MNumber(-(i * 13), 6, false, false));
            break;
        case 3:
            out.emplace_back(MNumber(i * 11 + 5, 4, true, false));
            break;
        default:
            out.emplace_back(i * 0.37 - 3.0);
            break;
        }
        out.back().reduce();
    }
    return out;
}

void BM_AddNumbers(benchmark::State& state)
{
    const std::vector<MNumber> v = operands();
    size_t i = 0;
    MNumber out;
    for (auto _ : state) {
        // The second index steps by 7, which shares no factor with 64, so both operands run
        // through the whole table and the pairs repeat after 64 rounds: 0 with 3, 1 with 10, and
        // so on. The result object is reused, so constructing it is not timed.
        benchmark::DoNotOptimize(addNumbers(v[i % v.size()], v[(i * 7 + 3) % v.size()], out));
        benchmark::DoNotOptimize(out);
        ++i;
    }
}
BENCHMARK(BM_AddNumbers);

void BM_AddFractions(benchmark::State& state)
{
    // Unlike denominators force a common one: 15/36 - 14/36 = 1/36.
    const MNumber a(5, 12, false, false), b(-7, 18, false, false);
    MNumber out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(addNumbers(a, b, out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_AddFractions);

void BM_MultiplyNumbers(benchmark::State& state)
{
    const std::vector<MNumber> v = operands();
    size_t i = 0;
    for (auto _ : state) {
        // The product is a new object in each round, so its construction and destruction are timed
        // too.
        MNumber p = v[i % v.size()] * v[(i * 5 + 1) % v.size()];
        benchmark::DoNotOptimize(p);
        ++i;
    }
}
BENCHMARK(BM_MultiplyNumbers);

void BM_DivideNumbers(benchmark::State& state)
{
    const std::vector<MNumber> v = operands();
    size_t i = 0;
    for (auto _ : state) {
        MNumber q = v[i % v.size()] / v[(i * 3 + 2) % v.size()];
        benchmark::DoNotOptimize(q);
        ++i;
    }
}
BENCHMARK(BM_DivideNumbers);

void BM_CompareNumbers(benchmark::State& state)
{
    const std::vector<MNumber> v = operands();
    size_t i = 0;
    for (auto _ : state) {
        const MNumber& a = v[i % v.size()];
        const MNumber& b = v[(i * 11 + 5) % v.size()];
        // Each round makes two comparisons, so the reported time covers the pair. The indices i
        // and 11i + 5 never meet modulo 64, so no operand is compared with itself.
        benchmark::DoNotOptimize(a == b);
        benchmark::DoNotOptimize(a < b);
        ++i;
    }
}
BENCHMARK(BM_CompareNumbers);

void BM_Hash(benchmark::State& state)
{
    const std::vector<MNumber> v = operands();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v[i % v.size()].hash());
        ++i;
    }
}
BENCHMARK(BM_Hash);

void BM_Markup(benchmark::State& state)
{
    // The benchmark argument is the numeric value of the enum, so the Arg values below must follow
    // its order.
    const auto format = static_cast<MarkupFormat>(state.range(0));
    const std::vector<MNumber> v = operands();
    size_t i = 0;
    for (auto _ : state) {
        CString m = v[i % v.size()].writeMarkup(format, false, false);
        benchmark::DoNotOptimize(m);
        ++i;
    }
}
BENCHMARK(BM_Markup)->Arg(0)->Arg(1)->ArgName("format");

void BM_Text(benchmark::State& state)
{
    const std::vector<MNumber> v = operands();
    size_t i = 0;
    for (auto _ : state) {
        CString t = v[i % v.size()].text();
        benchmark::DoNotOptimize(t);
        ++i;
    }
}
BENCHMARK(BM_Text);

} // namespace

} // namespace bench_values_mnumber
