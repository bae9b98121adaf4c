/*
 * Checks the higher-level draws: Pythagorean triples, normal values, seeded fractions and
 * rising-weight integers. Triples and normal values come from the calling thread's sequence, set
 * by seedRandom, while the rising draws come from the statistics engine, set by
 * seedStatisticsEngine. Tests that draw seed first, which makes their statistical tolerances
 * repeatable. Where a call must consume nothing, the next value is compared with the first one
 * that the same seed gives.
 */
#include "foundation/numbers/mrandomdraws.h"

#include "foundation/numbers/mrandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace test_mrandomdraws {

namespace {

using Triple = std::tuple<int, int, int>;

Triple tripleOf(const MPythagoreanTriple& t)
{
    return {t.a, t.b, t.c};
}

// True when the next value of the calling thread's sequence is what a fresh seed gives first, i.e. the
// call under test drew nothing.
bool nothingDrawnSince(unsigned seed)
{
    // The pending value must be taken before reseeding, which discards the position. It only
    // proves something if the caller seeded with this same value just before the call under test.
    const int next = programRand();
    seedRandom(seed);
    return programRand() == next;
}

} // namespace

TEST(MRandomDraws, TripleTableHoldsEveryPrimitiveTriple)
{
    std::vector<Triple> computed;
    // The shorter leg stops at 65, so the listing is not every primitive triple below 1000: 68,
    // 285, 293 falls outside it.
    for (int a = 1; a <= 65; ++a) {
        for (int b = a + 1; b < 1000; ++b) {
            const int c2 = a * a + b * b;
            const int c = static_cast<int>(std::lround(std::sqrt(static_cast<double>(c2))));
            // The rounded root is only a candidate; squaring it in integers decides. 6, 8 gives
            // 100 and root 10, but gcd 2 drops it as a multiple of 3, 4, 5.
            if (c < 1000 && c * c == c2 && std::gcd(a, b) == 1)
                computed.emplace_back(a, b, c);
        }
    }
    int count = 0;
    const MPythagoreanTriple* table = pythagoreanTriples(count);
    std::vector<Triple> listed;
    for (int i = 0; i < count; ++i)
        listed.push_back(tripleOf(table[i]));
    EXPECT_EQ(count, 48);
    EXPECT_EQ(listed, computed); // same rows in the same order (by a, then b)
}

TEST(MRandomDraws, TripleLimitEdges)
{
    // No triple has a hypotenuse of 4 or less, so these markers must come back untouched.
    int a = -1;
    int b = -1;
    int c = -1;
    seedRandom(8);
    pickPythagoreanTriple(a, b, c, 4);
    EXPECT_EQ(Triple(a, b, c), Triple(-1, -1, -1));
    EXPECT_TRUE(nothingDrawnSince(8));

    // 5 shows that the limit is inclusive; 12 is the last limit before 5, 12, 13 also qualifies.
    for (int limit : {5, 12}) {
        seedRandom(8);
        pickPythagoreanTriple(a, b, c, limit);
        EXPECT_EQ(Triple(a, b, c), Triple(3, 4, 5)) << limit;
        EXPECT_TRUE(nothingDrawnSince(8)) << "one qualifying row needs no draw";
    }
}

TEST(MRandomDraws, TripleDrawsReachEveryQualifyingRow)
{
    int count = 0;
    const MPythagoreanTriple* table = pythagoreanTriples(count);
    seedRandom(2718);
    for (int limit : {29, 100, 1000}) {
        std::set<Triple> expected;
        for (int i = 0; i < count; ++i) {
            if (table[i].c <= limit)
                expected.insert(tripleOf(table[i]));
        }
        std::set<Triple> seen;
        for (int i = 0; i < 5000; ++i) {
            int a = 0;
            int b = 0;
            int c = 0;
            pickPythagoreanTriple(a, b, c, limit);
            ASSERT_EQ(expected.count(Triple(a, b, c)), 1u) << a << " " << b << " " << c << " limit " << limit;
            seen.emplace(a, b, c);
        }
        // The assertion in the loop catches rows over the limit; this comparison catches rows
        // never drawn. With 48 rows, 5000 even draws average about 104 each.
        EXPECT_EQ(seen, expected) << limit;
    }
}

TEST(MRandomDraws, NormalValues)
{
    seedRandom(44);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(randomNormal(0, 50, 5), 50);
        const double v = randomNormal(10, 50, 1);
        ASSERT_EQ(v, std::round(v));
        const double half = randomNormal(3, 1, 0.5);
        ASSERT_EQ(half * 2, std::round(half * 2));
    }

    // Twelve draws each, always, so the sequence after a call does not depend on its arguments.
    seedRandom(45);
    randomNormal(0, 50, 5);
    const int afterZeroSpread = programRand();
    seedRandom(45);
    randomNormal(100, -3, 0.25);
    EXPECT_EQ(programRand(), afterZeroSpread);

    seedRandom(46);
    double sum = 0;
    double squares = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double v = randomNormal(10, 50, 0.01);
        sum += v;
        squares += v * v;
    }
    const double mean = sum / n;
    // Variance is the mean square minus the squared mean. The mean's standard error is 10 /
    // sqrt(20000), about 0.07, so 0.4 leaves ample room.
    const double sd = std::sqrt(squares / n - mean * mean);
    EXPECT_NEAR(mean, 50, 0.4);
    EXPECT_NEAR(sd, 10, 0.4);

    // Wide spreads are rounded without being clipped to the int range.
    bool beyondInt = false;
    for (int i = 0; i < 200; ++i) {
        const double v = randomNormal(1e12, 0, 1);
        ASSERT_EQ(v, std::round(v));
        beyondInt |= std::fabs(v) > 2147483647.0;
    }
    EXPECT_TRUE(beyondInt);
    // Dividing by a step of 0 would give infinity or NaN.
    EXPECT_TRUE(std::isfinite(randomNormal(1, 2, 0)));
}

TEST(MRandomDraws, SeededFractionValues)
{
    // Computed once with Python from the stated integer steps.
    const double rows[][2] = {
        {0, 0.0},
        {1, 0.04557142857142857},
        {2.5, 0.4625714285714286},
        {-3, 0.6508571428571429},
        {7, 0.418},
        {10.75, 0.6374285714285715},
        {100, 0.8261428571428572},
        {-1000, 0.17385714285714285},
        {0.001, 0.02142857142857143},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(seededFraction(r[0]), r[1]) << r[0];
}

TEST(MRandomDraws, SeededFractionIsDefinedEverywhere)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double inputs[] = {1234.5, 5000, -70000.25, 3e9, -3e9, 1e300, -1e300, inf, -inf, std::nan(""),
        2147483647.0, -2147483648.0, 1e-300};
    for (double a : inputs) {
        const double first = seededFraction(a);
        EXPECT_GE(first, 0.0) << a;
        EXPECT_LE(first, 1.0) << a;
        // NaN never equals itself, so this also fails if a NaN comes back.
        EXPECT_EQ(seededFraction(a), first) << a;
    }
    // 0.125 is exact in binary, so the loop lands exactly on 50.
    for (double a = -50; a <= 50; a += 0.125) {
        const double v = seededFraction(a);
        ASSERT_GE(v, 0.0) << a;
        ASSERT_LE(v, 1.0) << a;
    }
}

TEST(MRandomDraws, RisingRandomEdges)
{
    seedStatisticsEngine(5u);
    EXPECT_EQ(risingRandomInRange(3, 3), 3);
    EXPECT_EQ(risingRandomInRange(5, 2), 0);
    std::mt19937 reference(5u);
    EXPECT_EQ(lockStatisticsEngine().next(), static_cast<quint32>(reference())) << "a fixed result drew";
}

TEST(MRandomDraws, RisingRandomWeights)
{
    seedStatisticsEngine(20240601u);
    std::map<int, int> counts;
    const int n = 40000;
    for (int i = 0; i < n; ++i)
        ++counts[risingRandomInRange(1, 4)];
    // Checked first because counts[v] below would insert a missing value as 0.
    ASSERT_EQ(counts.size(), 4u);
    // The weights 1, 2, 3, 4 total 10, so 3 should take 0.3 of the draws.
    for (int v = 1; v <= 4; ++v)
        EXPECT_NEAR(counts[v] / double(n), v / 10.0, 0.015) << v;
}

TEST(MRandomDraws, RisingRandomWideRanges)
{
    // Here the total is 200001 * 200002 / 2 = 20000300001, against 4294967296 for 2^32.
    seedStatisticsEngine(9u);
    // More than 92681 values: the weight total no longer fits in 32 bits.
    const int hi = 200000;
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const int v = risingRandomInRange(0, hi);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, hi);
        sum += v;
    }
    // With weights j + 1 the mean of j is close to two thirds of the range.
    EXPECT_NEAR(sum / n / hi, 2.0 / 3.0, 0.01);

    for (int i = 0; i < 100; ++i) {
        const int v = risingRandomInRange(INT_MIN, INT_MAX);
        (void)v; // any int; the draw must simply end without overflow
        // Sits at the top of int, where stepping one past the upper bound would overflow.
        const int w = risingRandomInRange(INT_MAX - 1, INT_MAX);
        ASSERT_TRUE(w == INT_MAX - 1 || w == INT_MAX);
    }
}

} // namespace test_mrandomdraws
