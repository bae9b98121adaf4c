#include "foundation/numbers/mrandomdraws.h"

#include "foundation/numbers/mrandom.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

const MPythagoreanTriple kTriples[] = {{3, 4, 5}, {5, 12, 13}, {7, 24, 25}, {8, 15, 17}, {9, 40, 41},
    {11, 60, 61}, {12, 35, 37}, {13, 84, 85}, {15, 112, 113}, {16, 63, 65}, {17, 144, 145}, {19, 180, 181},
    {20, 21, 29}, {20, 99, 101}, {21, 220, 221}, {23, 264, 265}, {24, 143, 145}, {25, 312, 313},
    {27, 364, 365}, {28, 45, 53}, {28, 195, 197}, {29, 420, 421}, {31, 480, 481}, {32, 255, 257},
    {33, 56, 65}, {33, 544, 545}, {35, 612, 613}, {36, 77, 85}, {36, 323, 325}, {37, 684, 685}, {39, 80, 89},
    {39, 760, 761}, {40, 399, 401}, {41, 840, 841}, {43, 924, 925}, {44, 117, 125}, {44, 483, 485},
    {48, 55, 73}, {48, 575, 577}, {51, 140, 149}, {52, 165, 173}, {52, 675, 677}, {56, 783, 785},
    {57, 176, 185}, {60, 91, 109}, {60, 221, 229}, {60, 899, 901}, {65, 72, 97}};
constexpr int kTripleCount = sizeof(kTriples) / sizeof(kTriples[0]);
static_assert(kTripleCount == 48, "primitive triple table");

// Truncation toward zero into 32 bits; a value outside the int range (or NaN) gives INT_MIN, so large
// inputs still produce a fixed result instead of undefined behaviour.
std::int32_t truncate32(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return INT_MIN;
    return static_cast<std::int32_t>(x);
}

// 32-bit multiplication that wraps around instead of overflowing.
std::int32_t wrappingTimes(std::int32_t v, std::uint32_t k)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) * k);
}

std::int64_t magnitude(std::int32_t v)
{
    return v < 0 ? -static_cast<std::int64_t>(v) : v;
}

} // namespace

const MPythagoreanTriple* pythagoreanTriples(int& count)
{
    count = kTripleCount;
    return kTriples;
}

void pickPythagoreanTriple(int& shorterLeg, int& longerLeg, int& hypotenuse, int largestSide)
{
    int qualifying = 0;
    for (const MPythagoreanTriple& t : kTriples) {
        if (t.c <= largestSide) // c is the largest side
            ++qualifying;
    }
    if (qualifying == 0)
        return;
    const int k = qualifying == 1 ? 1 : programRand() % qualifying + 1;
    int seen = 0;
    for (const MPythagoreanTriple& t : kTriples) {
        if (t.c <= largestSide && ++seen == k) {
            shorterLeg = t.a;
            longerLeg = t.b;
            hypotenuse = t.c;
            return;
        }
    }
}

double randomNormal(double spread, double mean, double step)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += programRand() % 256;
    // Twelve uniform 0 ... 255 draws: mean 1530, variance 12 * (256^2 - 1) / 12 = 65535, close to 65024.
    const double z = (sum - 1530) / std::sqrt(65024.0);
    const double v = mean + spread * z;
    if (step == 0)
        return v;
    // Rounded in doubles, so a large quotient is not clipped to the int range.
    return step * std::round(v / step);
}

double seededFraction(double a)
{
    const std::int32_t b = truncate32(a);
    const std::int64_t c = magnitude(wrappingTimes(b, 17) & b) % 19;
    const std::int64_t d = magnitude(b ^ wrappingTimes(b, 19)) % 17;
    const std::int64_t e = magnitude(truncate32(5 * a * a)) % 13;
    const std::int64_t f = magnitude(truncate32(a * a * a)) % 17;
    const std::int64_t g = std::min(std::max(c, d), std::max(e, f));
    const std::int64_t x = magnitude(truncate32(a * (static_cast<double>(g) + a))) % 51;
    const double h = std::log(std::exp(static_cast<double>(x)) + std::fabs(101 * a));
    const std::int32_t l = truncate32(h * (3 * a + 1559) + static_cast<double>(g));
    return static_cast<double>(magnitude(l) % 7001) / 7000.0;
}

int risingRandomInRange(int start, int end)
{
    if (end < start)
        return 0;
    if (end == start)
        return start;
    const std::uint64_t n = static_cast<std::uint64_t>(static_cast<std::int64_t>(end) - start) + 1;
    const std::uint64_t total = n * (n + 1) / 2; // at most about 2^63
    std::uint64_t u;
    if (total <= 0xFFFFFFFFull) {
        u = statisticsDrawBelow(static_cast<quint32>(total));
    } else {
        // Ranges of more than 92681 values: two outputs make one 64-bit draw under the same rule.
        MLockedEngine lock = lockStatisticsEngine();
        const std::uint64_t limit = (UINT64_MAX / total) * total;
        auto draw64 = [&lock] {
            const std::uint64_t high = lock.next();
            return (high << 32) | lock.next();
        };
        std::uint64_t x = draw64();
        for (int i = 0; i < 64 && x > limit; ++i)
            x = draw64();
        u = x % total;
    }
    // The smallest j with (j + 1)(j + 2) / 2 > u: estimate from the root, then settle exactly.
    auto cumulative = [](std::uint64_t j) { return (j + 1) * (j + 2) / 2; };
    std::uint64_t j
        = static_cast<std::uint64_t>(std::max(0.0, (std::sqrt(8.0 * (static_cast<double>(u) + 1)) - 3) / 2));
    while (j > 0 && cumulative(j - 1) > u)
        --j;
    while (cumulative(j) <= u)
        ++j;
    return static_cast<int>(static_cast<std::int64_t>(start) + static_cast<std::int64_t>(j));
}
