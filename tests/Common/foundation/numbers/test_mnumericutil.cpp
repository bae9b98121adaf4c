#include "foundation/numbers/mnumericutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <vector>

namespace test_mnumericutil {

namespace {

// Oracle tables below were computed once with Python (pow with a modulus, trial division).
struct PowModRow
{
    quint32 base;
    int exponent;
    quint32 modulus;
    quint32 expected;
};

const PowModRow kPowModRows[] = {
    {0u, 0, 1u, 0u},
    {0u, 0, 7u, 0u},
    {0u, 0, 1000000007u, 0u},
    {0u, 0, 4294967291u, 0u},
    {0u, 1, 1u, 0u},
    {0u, 1, 7u, 0u},
    {0u, 1, 1000000007u, 0u},
    {0u, 1, 4294967291u, 0u},
    {0u, 5, 1u, 0u},
    {0u, 5, 7u, 0u},
    {0u, 5, 1000000007u, 0u},
    {0u, 5, 4294967291u, 0u},
    {0u, 1000, 1u, 0u},
    {0u, 1000, 7u, 0u},
    {0u, 1000, 1000000007u, 0u},
    {0u, 1000, 4294967291u, 0u},
    {0u, INT_MAX, 1u, 0u},
    {0u, INT_MAX, 7u, 0u},
    {0u, INT_MAX, 1000000007u, 0u},
    {0u, INT_MAX, 4294967291u, 0u},
    {0u, -1, 1u, 0u},
    {0u, -1, 7u, 0u},
    {0u, -1, 1000000007u, 0u},
    {0u, -1, 4294967291u, 0u},
    {1u, 0, 1u, 0u},
    {1u, 0, 7u, 1u},
    {1u, 0, 1000000007u, 1u},
    {1u, 0, 4294967291u, 1u},
    {1u, 1, 1u, 0u},
    {1u, 1, 7u, 1u},
    {1u, 1, 1000000007u, 1u},
    {1u, 1, 4294967291u, 1u},
    {1u, 5, 1u, 0u},
    {1u, 5, 7u, 1u},
    {1u, 5, 1000000007u, 1u},
    {1u, 5, 4294967291u, 1u},
    {1u, 1000, 1u, 0u},
    {1u, 1000, 7u, 1u},
    {1u, 1000, 1000000007u, 1u},
    {1u, 1000, 4294967291u, 1u},
    {1u, INT_MAX, 1u, 0u},
    {1u, INT_MAX, 7u, 1u},
    {1u, INT_MAX, 1000000007u, 1u},
    {1u, INT_MAX, 4294967291u, 1u},
    {1u, -1, 1u, 0u},
    {1u, -1, 7u, 1u},
    {1u, -1, 1000000007u, 1u},
    {1u, -1, 4294967291u, 1u},
    {2u, 0, 1u, 0u},
    {2u, 0, 7u, 1u},
    {2u, 0, 1000000007u, 1u},
    {2u, 0, 4294967291u, 1u},
    {2u, 1, 1u, 0u},
    {2u, 1, 7u, 2u},
    {2u, 1, 1000000007u, 2u},
    {2u, 1, 4294967291u, 2u},
    {2u, 5, 1u, 0u},
    {2u, 5, 7u, 4u},
    {2u, 5, 1000000007u, 32u},
    {2u, 5, 4294967291u, 32u},
    {2u, 1000, 1u, 0u},
    {2u, 1000, 7u, 2u},
    {2u, 1000, 1000000007u, 688423210u},
    {2u, 1000, 4294967291u, 2414890854u},
    {2u, INT_MAX, 1u, 0u},
    {2u, INT_MAX, 7u, 2u},
    {2u, INT_MAX, 1000000007u, 914893544u},
    {2u, INT_MAX, 4294967291u, 4294967287u},
    {2u, -1, 1u, 0u},
    {2u, -1, 7u, 1u},
    {2u, -1, 1000000007u, 987337205u},
    {2u, -1, 4294967291u, 32u},
    {7u, 0, 1u, 0u},
    {7u, 0, 7u, 0u},
    {7u, 0, 1000000007u, 1u},
    {7u, 0, 4294967291u, 1u},
    {7u, 1, 1u, 0u},
    {7u, 1, 7u, 0u},
    {7u, 1, 1000000007u, 7u},
    {7u, 1, 4294967291u, 7u},
    {7u, 5, 1u, 0u},
    {7u, 5, 7u, 0u},
    {7u, 5, 1000000007u, 16807u},
    {7u, 5, 4294967291u, 16807u},
    {7u, 1000, 1u, 0u},
    {7u, 1000, 7u, 0u},
    {7u, 1000, 1000000007u, 224787023u},
    {7u, 1000, 4294967291u, 406150345u},
    {7u, INT_MAX, 1u, 0u},
    {7u, INT_MAX, 7u, 0u},
    {7u, INT_MAX, 1000000007u, 911385904u},
    {7u, INT_MAX, 4294967291u, 49u},
    {7u, -1, 1u, 0u},
    {7u, -1, 7u, 0u},
    {7u, -1, 1000000007u, 368691765u},
    {7u, -1, 4294967291u, 16807u},
    {12345u, 0, 1u, 0u},
    {12345u, 0, 7u, 1u},
    {12345u, 0, 1000000007u, 1u},
    {12345u, 0, 4294967291u, 1u},
    {12345u, 1, 1u, 0u},
    {12345u, 1, 7u, 4u},
    {12345u, 1, 1000000007u, 12345u},
    {12345u, 1, 4294967291u, 12345u},
    {12345u, 5, 1u, 0u},
    {12345u, 5, 7u, 2u},
    {12345u, 5, 1000000007u, 607110006u},
    {12345u, 5, 4294967291u, 3324828172u},
    {12345u, 1000, 1u, 0u},
    {12345u, 1000, 7u, 4u},
    {12345u, 1000, 1000000007u, 249612481u},
    {12345u, 1000, 4294967291u, 2842931303u},
    {12345u, INT_MAX, 1u, 0u},
    {12345u, INT_MAX, 7u, 4u},
    {12345u, INT_MAX, 1000000007u, 878916709u},
    {12345u, INT_MAX, 4294967291u, 4142568266u},
    {12345u, -1, 1u, 0u},
    {12345u, -1, 7u, 1u},
    {12345u, -1, 1000000007u, 559176063u},
    {12345u, -1, 4294967291u, 3324828172u},
    {4294967290u, 0, 1u, 0u},
    {4294967290u, 0, 7u, 1u},
    {4294967290u, 0, 1000000007u, 1u},
    {4294967290u, 0, 4294967291u, 1u},
    {4294967290u, 1, 1u, 0u},
    {4294967290u, 1, 7u, 5u},
    {4294967290u, 1, 1000000007u, 294967262u},
    {4294967290u, 1, 4294967291u, 4294967290u},
    {4294967290u, 5, 1u, 0u},
    {4294967290u, 5, 7u, 3u},
    {4294967290u, 5, 1000000007u, 818145181u},
    {4294967290u, 5, 4294967291u, 4294967290u},
    {4294967290u, 1000, 1u, 0u},
    {4294967290u, 1000, 7u, 2u},
    {4294967290u, 1000, 1000000007u, 432309653u},
    {4294967290u, 1000, 4294967291u, 1u},
    {4294967290u, INT_MAX, 1u, 0u},
    {4294967290u, INT_MAX, 7u, 5u},
    {4294967290u, INT_MAX, 1000000007u, 724982074u},
    {4294967290u, INT_MAX, 4294967291u, 4294967290u},
    {4294967290u, -1, 1u, 0u},
    {4294967290u, -1, 7u, 6u},
    {4294967290u, -1, 1000000007u, 223559574u},
    {4294967290u, -1, 4294967291u, 4294967290u},
};
const int kNextPrimeRows[][2] = {
    {-100, 2},
    {-1, 2},
    {0, 2},
    {1, 2},
    {2, 3},
    {3, 5},
    {4, 5},
    {5, 7},
    {6, 7},
    {7, 11},
    {8, 11},
    {13, 17},
    {14, 17},
    {23, 29},
    {24, 29},
    {28, 29},
    {29, 31},
    {30, 31},
    {113, 127},
    {114, 127},
    {839, 853},
    {840, 853},
    {841, 853},
    {842, 853},
    {1000, 1009},
    {7919, 7927},
    {65536, 65537},
    {1000000, 1000003},
    {2147117568, 2147117617},
    {2147483347, 2147483353},
    {2147483627, 2147483629},
    {2147483628, 2147483629},
    {2147483646, 2147483647},
};

} // namespace

TEST(MNumericUtil, SameSignTable)
{
    struct Row
    {
        double a;
        double b;
        bool same;
    };
    const Row rows[] = {{-1, -5, true}, {2, 0.5, true}, {-1, 1, false}, {0, 0, true}, {1e-15, -1e-15, true},
        {0, 1, false}, {-1e-15, 1, false}};
    for (const Row& r : rows)
        EXPECT_EQ(haveSameSign(r.a, r.b), r.same) << r.a << ", " << r.b;
}

TEST(MNumericUtil, SolveQuadraticTable)
{
    struct Row
    {
        double a;
        double b;
        double c;
        int count;
        double root1;
        double root2;
    };
    const double untouched = -12345;
    const Row rows[] = {
        {1, -2, 1, 1, 1, 1}, {1, 0, 1, 0, untouched, untouched}, {0, 2, 1, 0, untouched, untouched},
        {1e-20, 1, 1, 0, untouched, untouched}, // a approximately 0
        {1, -3, 2, 2, 2, 1}, {2, 0, -8, 2, 2, -2}, {-1, 0, 4, 2, -2, 2}, // a < 0 swaps the order
    };
    for (const Row& r : rows) {
        double x1 = untouched;
        double x2 = untouched;
        EXPECT_EQ(solveQuadratic(x1, x2, r.a, r.b, r.c), r.count) << r.a << " " << r.b << " " << r.c;
        EXPECT_DOUBLE_EQ(x1, r.root1);
        EXPECT_DOUBLE_EQ(x2, r.root2);
    }
}

TEST(MNumericUtil, BalanceWindowRangesTable)
{
    struct Row
    {
        int in[4];
        int out[4];
    };
    // clang-format off
    const Row rows[] = {
        {{2, 5, 0, 10}, {-3, 7, -1, 10}}, // widths 10 and 11 differ by 1
        {{-5, 5, -5, 5}, {-5, 5, -5, 5}},
        {{-1, 1, -100, 100}, {-100, 100, -100, 100}},
        {{-10, 10, 3, 4}, {-10, 10, -8, 11}}, // y becomes -1..4 first
        {{0, 0, 0, 0}, {-1, 1, -1, 1}},
        {{INT_MIN, INT_MAX, -1, 1}, {INT_MIN, INT_MAX, -2147483647, 2147483647}}, // no hang, no overflow
    };
    // clang-format on
    for (const Row& r : rows) {
        int v[4] = {r.in[0], r.in[1], r.in[2], r.in[3]};
        balanceWindowRanges(v[0], v[1], v[2], v[3]);
        EXPECT_EQ(std::vector<int>(v, v + 4), std::vector<int>(r.out, r.out + 4))
            << r.in[0] << ".." << r.in[1];
    }
}

TEST(MNumericUtil, AngleRanges)
{
    const double signedRows[][2]
        = {{540, 180}, {-190, 170}, {180, 180}, {-180, 180}, {181, -179}, {0, 0}, {360, 0}, {-90, -90}};
    for (const auto& r : signedRows)
        EXPECT_DOUBLE_EQ(signedDegrees(r[0]), r[1]) << r[0];

    const double rangeRows[][4]
        = {{170, -170, 170, 190}, {10, 20, 10, 20}, {350, 10, -10, 10}, {90, 90, 90, 90}};
    for (const auto& r : rangeRows) {
        double start = r[0];
        double end = r[1];
        normalizeAngleRange(start, end);
        EXPECT_DOUBLE_EQ(start, r[2]) << r[0] << ", " << r[1];
        EXPECT_DOUBLE_EQ(end, r[3]) << r[0] << ", " << r[1];
    }

    const double arcRows[][2] = {{90, 170}, {30, 381.97186342054886}, {5, 600}, {0, 600}, {100, 170}};
    for (const auto& r : arcRows)
        EXPECT_NEAR(angleArcRadius(r[0]), r[1], 1e-9) << r[0];
}

TEST(MNumericUtil, ValueGranularityTable)
{
    const double rows[][2] = {
        {300, 100},
        {20, 20},
        {12, 2},
        {2500, 2500},
        {35, 5},
        {7, 1},
        {125, 25},
        {22, 2},
        {-300, 100},
        {3e10, 1e10}, // beyond the int range
        {0, 1e7},
        {1e-14, 1e7},
        {2.5, 0.5},
        {1.75, 0.25},
        {0.3, 0.1},
        {12.000000000001, 2}, // near a whole number
        {0.123, -1},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(valueGranularity(r[0]), r[1]) << r[0];
}

TEST(MNumericUtil, BitsAndFiniteness)
{
    const quint32 rows[][3] = {{0x12345678u, 4, 0x81234567u}, {0x12345678u, 0, 0x12345678u},
        {0x12345678u, 32, 0x12345678u}, {0x12345678u, 36, 0x81234567u}, {0x80000001u, 1, 0xC0000000u}};
    for (const auto& r : rows)
        EXPECT_EQ(rotateRight32(r[0], static_cast<int>(r[1])), r[2]) << r[0] << " by " << r[1];
    EXPECT_EQ(rotateRight32(1u, -1), 2u); // -1 modulo 32 is 31

    EXPECT_TRUE(isFiniteDouble(1e308));
    EXPECT_FALSE(isFiniteDouble(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(isFiniteDouble(std::nan("")));
}

TEST(MNumericUtil, PowModAgainstOracle)
{
    for (const PowModRow& r : kPowModRows)
        EXPECT_EQ(powMod(r.base, r.exponent, r.modulus), r.expected)
            << r.base << "^" << r.exponent << " mod " << r.modulus;
    EXPECT_EQ(powMod(3, 0, 7), 1u);
    EXPECT_EQ(powMod(0, 0, 7), 0u); // a base of 0 or 1 is returned as it is
    EXPECT_EQ(powMod(5, 3, 0), 0u); // no division by zero
}

TEST(MNumericUtil, NextPrimeAgainstOracle)
{
    for (const auto& r : kNextPrimeRows)
        EXPECT_EQ(nextPrime(r[0]), r[1]) << r[0];
    EXPECT_EQ(nextPrime(INT_MAX), 0); // nothing above it fits
}

TEST(MNumericUtil, BinarySearchTable)
{
    const int values[] = {-5, 0, 3, 3, 9, 12};
    for (int key : {-5, 0, 3, 9, 12}) {
        const int i = binarySearch(values, 6, key);
        ASSERT_GE(i, 0) << key;
        EXPECT_EQ(values[i], key);
    }
    for (int key : {-6, 1, 10, 13, INT_MIN, INT_MAX})
        EXPECT_EQ(binarySearch(values, 6, key), -1) << key;
    EXPECT_EQ(binarySearch(values, 0, 3), -1);
    EXPECT_EQ(binarySearch(nullptr, 0, 3), -1);

    std::vector<int> evens;
    for (int i = 0; i < 1000; ++i)
        evens.push_back(2 * i);
    for (int key = -1; key <= 2000; ++key) {
        const int i = binarySearch(evens.data(), 1000, key);
        EXPECT_EQ(i, key >= 0 && key % 2 == 0 && key < 2000 ? key / 2 : -1) << key;
    }
}

TEST(MNumericUtil, SortDescendingSurvivesExtremes)
{
    // second - first overflows for these and would sort them wrongly.
    int values[] = {INT_MIN, 5, INT_MAX, -3, 0, INT_MAX - 1, INT_MIN + 1, 5};
    sortDescending(values, 8);
    const int expected[] = {INT_MAX, INT_MAX - 1, 5, 5, 0, -3, INT_MIN + 1, INT_MIN};
    EXPECT_TRUE(std::equal(std::begin(values), std::end(values), std::begin(expected)));
    sortDescending(values, 0);
    sortDescending(nullptr, 0);
}

TEST(MNumericUtil, BezierTangentSearch)
{
    // An arch from (0, 0) to (2, 0), highest at (1, 1.5) for t = 0.5 with a horizontal tangent.
    const QPointF p0(0, 0), p1(0, 2), p2(2, 2), p3(2, 0);
    QPointF found(-1, -1);
    double best = -1;
    EXPECT_TRUE(bezierTangentPointFrom(p0, p1, p2, p3, QPointF(5, 1.5), found, best));
    EXPECT_EQ(best, 0);
    EXPECT_NEAR(found.x(), 1, 0.02);
    EXPECT_NEAR(found.y(), 1.5, 0.01);

    // The vertical tangent at the start passes through any point straight above it.
    EXPECT_TRUE(bezierTangentPointFrom(p0, p1, p2, p3, QPointF(0, 5), found, best));
    EXPECT_EQ(found, QPointF(0, 0));

    // No tangent of the arch reaches a point under it: the closest candidate comes back.
    found = QPointF(-1, -1);
    EXPECT_FALSE(bezierTangentPointFrom(p0, p1, p2, p3, QPointF(1, 0.5), found, best));
    EXPECT_GT(best, 0.01);
    EXPECT_LT(best, 100000);
    EXPECT_NE(found, QPointF(-1, -1));

    // A curve collapsed to a point records nothing and leaves the found point alone.
    found = QPointF(-1, -1);
    EXPECT_FALSE(bezierTangentPointFrom(p0, p0, p0, p0, QPointF(5, 5), found, best));
    EXPECT_EQ(best, 100000);
    EXPECT_EQ(found, QPointF(-1, -1));
}

} // namespace test_mnumericutil
