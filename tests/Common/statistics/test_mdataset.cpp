// The descriptive statistics on small sets whose answers are known by hand, the empty set, and the
// random draws' grids, refusals and shapes.
#include "Common/statistics/mdataset.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_mdataset {

namespace {

constexpr double kU = MDataSet::kUndefined;

// Compares sizes first, so at() never runs past the end, then compares values in order. The failed
// size check leaves only this helper, and the calling test goes on. The message prints i - 1
// because the comparison has already advanced i.
void expectList(const MDataSet& got, std::initializer_list<double> want)
{
    ASSERT_EQ(got.size(), int(want.size()));
    int i = 0;
    for (double w : want)
        EXPECT_DOUBLE_EQ(got.at(i++), w) << "at " << i - 1;
}

} // namespace

TEST(DataSet, EmptySetGivesUndefinedStatisticsButZeroCounts)
{
    const MDataSet empty;
    for (double v : {empty.sum(), empty.mean(), empty.minimum(), empty.maximum(), empty.range(),
             empty.meanAbsoluteDeviation(), empty.variance(), empty.standardDeviation(), empty.median(),
             empty.quartile(1), empty.quartile(2), empty.quartile(3)})
        EXPECT_EQ(v, kU);
    // A count is a count: nothing is there 0 times, not -99 times.
    EXPECT_EQ(empty.countOf(3.0), 0);
    EXPECT_FALSE(empty.contains(0.0));
    EXPECT_TRUE(empty.allIntegers());
    // Not the undefined value: with both quartiles at -99 their difference is 0.
    EXPECT_EQ(empty.interquartileRange(), 0.0);
    expectList(empty.modes(), {kU});
    EXPECT_TRUE(empty.frequencies().isEmpty());
    EXPECT_TRUE(empty.outliers(true, 0, 0).isEmpty());
    // A resolution of -1 means that no step was found, and it differs from the undefined value
    // used by the other statistics.
    EXPECT_EQ(empty.resolution(), -1.0);
    int c, mn, mx, md, me, sd;
    empty.summaryCodes(c, mn, mx, md, me, sd);
    EXPECT_EQ(c, 0);
    // The count is coded as it is, while the other five are scaled by 100, so the undefined -99
    // becomes -9900.
    for (int code : {mn, mx, md, me, sd})
        EXPECT_EQ(code, -9900);
}

TEST(DataSet, OneValue)
{
    // The single value is the median and belongs to neither half, so both halves are empty and the
    // outer quartiles are undefined.
    const MDataSet one {7.5};
    EXPECT_EQ(one.quartile(1), kU);
    EXPECT_EQ(one.quartile(2), 7.5);
    EXPECT_EQ(one.quartile(3), kU);
    EXPECT_EQ(one.variance(), 0.0);
    // The fraction divides changes by the number of neighbouring pairs. One value has no pair, and
    // the expected answer is 0 rather than a division by zero.
    EXPECT_EQ(one.distinctFraction(), 0.0);
    expectList(one.modes(), {7.5});
}

TEST(DataSet, MeanVarianceDeviation)
{
    // The sum is 40 over 8 values, so the mean is 5. The squared deviations 9+1+1+1+0+0+4+16 add
    // up to 32, and 32 / 8 = 4.
    const MDataSet s {2, 4, 4, 4, 5, 5, 7, 9};
    EXPECT_DOUBLE_EQ(s.mean(), 5.0);
    EXPECT_DOUBLE_EQ(s.variance(), 4.0); // divided by n, not n - 1
    EXPECT_DOUBLE_EQ(s.standardDeviation(), 2.0);
    // The mean is 2.5 and the distances 1.5, 0.5, 0.5 and 1.5 add up to 4, which over four values
    // gives 1.
    EXPECT_DOUBLE_EQ(MDataSet({1, 2, 3, 4}).meanAbsoluteDeviation(), 1.0);
    EXPECT_DOUBLE_EQ(MDataSet({-3, 9, 5}).range(), 12.0);
}

TEST(DataSet, QuartilesByHalves)
{
    // Each case is the set 1 to n with its three quartiles. For n = 5 the median 3 is left out,
    // and the halves {1, 2} and {4, 5} have the medians 1.5 and 4.5.
    struct Case
    {
        int n;
        double q1, q2, q3;
    };
    // The middle value of an odd count belongs to neither half.
    const Case cases[]
        = {{7, 2, 4, 6}, {8, 2.5, 4.5, 6.5}, {5, 1.5, 3, 4.5}, {6, 2, 3.5, 5}, {2, 1, 1.5, 2}, {3, 1, 2, 3}};
    for (const Case& c : cases) {
        MDataSet s;
        // Descending input makes the test fail if a quartile is read by position without sorting
        // first.
        for (int v = c.n; v >= 1; --v) // unsorted on purpose
            s.append(v);
        EXPECT_DOUBLE_EQ(s.quartile(1), c.q1) << c.n;
        EXPECT_DOUBLE_EQ(s.quartile(2), c.q2) << c.n;
        EXPECT_DOUBLE_EQ(s.quartile(3), c.q3) << c.n;
        EXPECT_DOUBLE_EQ(s.interquartileRange(), c.q3 - c.q1) << c.n;
        EXPECT_DOUBLE_EQ(s.at(0), double(c.n)) << "the set itself stays unsorted";
    }
    // Only quartiles 1 to 3 exist. A number on either side of that range gives the undefined
    // value, both through the set and through the free function.
    EXPECT_EQ(MDataSet({1, 2, 3}).quartile(4), kU);
    EXPECT_EQ(quartileOfSorted(0, MDataSet {1, 2, 3, 4}), kU);
}

TEST(DataSet, OutliersBeyondTheFences)
{
    // The two numbers are the first and third quartile. Their distance is 3 and 1.5 times that is
    // 4.5, so the fences are 1.5 - 4.5 = -3 and 4.5 + 4.5 = 9, and 100 lies outside.
    expectList(MDataSet({1, 2, 3, 4, 100}).outliers(true, 1.5, 4.5), {100});
    // -3 and 9 lie on the fences 1.5 -/+ 4.5: not outliers.
    EXPECT_TRUE(MDataSet({-3, 9, 5}).outliers(true, 1.5, 4.5).isEmpty());
    // The same data with the flag off: the list stays empty even though 100 is beyond the fence.
    EXPECT_TRUE(MDataSet({1, 2, 3, 4, 100}).outliers(false, 1.5, 4.5).isEmpty());
    // Equal quartiles would put both fences on 1 and leave 100 outside, yet the expected list is
    // empty.
    EXPECT_TRUE(MDataSet({1, 100}).outliers(true, 1, 1).isEmpty());
    // Outliers are reported once per occurrence, so a repeated value appears repeatedly.
    expectList(MDataSet({100, 1, 2, 3, 100}).outliers(true, 1.5, 4.5), {100, 100});
}

TEST(DataSet, ModesAndFrequencies)
{
    // Modes come out in ascending order, whatever the order of the data, and ties are all listed.
    // When every value occurs once, as in the next case, all of them are modes.
    expectList(MDataSet({3, 1, 2, 2, 3}).modes(), {2, 3});
    expectList(MDataSet({1, 2, 3}).modes(), {1, 2, 3});
    expectList(MDataSet({5, 5, 5, 1}).modes(), {5});
    const QList<MValueFrequency> f = MDataSet({2, 1, 2}).frequencies();
    // Must stop the test on failure, because the lines below index both entries.
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].value, 1.0);
    EXPECT_EQ(f[0].count, 1);
    EXPECT_EQ(f[1].value, 2.0);
    EXPECT_EQ(f[1].count, 2);
    // Equal within the tolerance is one run.
    EXPECT_EQ(MDataSet({0.1 + 0.2, 0.3}).frequencies().size(), 1);
}

// A change is a neighbouring pair whose values differ, so order matters. {1, 1, 2, 2} has 1 change
// in 3 pairs, while the same values alternating have 3 in 3.
TEST(DataSet, ChangesInListOrder)
{
    EXPECT_EQ(MDataSet({1, 1, 2, 2}).changeCount(), 1);
    EXPECT_DOUBLE_EQ(MDataSet({1, 1, 2, 2}).distinctFraction(), 1.0 / 3.0);
    EXPECT_EQ(MDataSet({1, 2, 1, 2}).changeCount(), 3);
    EXPECT_DOUBLE_EQ(MDataSet({1, 2, 1, 2}).distinctFraction(), 1.0);
}

TEST(DataSet, Resolution)
{
    struct Case
    {
        double x, want;
    };
    // In these cases the last non-zero digit decides: a 2 keeps its own step (1200 gives 200), a 5
    // gives 5 or, in an ending of 25 or 75, 25 (125 gives 25), and others give the plain power of
    // ten (-40 gives 10). Zero gets a huge step, and 2.05 has none.
    const Case cases[] = {{0, 1e7}, {20, 20}, {30, 10}, {125, 25}, {15, 5}, {7, 1}, {3500, 500}, {1200, 200},
        {2.5, 0.5}, {1.75, 0.25}, {0.3, 0.1}, {2.05, -1}, {-40, 10}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(valueResolution(c.x), c.want) << c.x;
    // A set takes the smallest step among its members. Zero's huge step therefore never wins, and
    // {0, 20} keeps 20. One member without a step makes the whole set -1, wherever it stands.
    EXPECT_DOUBLE_EQ(MDataSet({20, 30}).resolution(), 10);
    EXPECT_DOUBLE_EQ(MDataSet({0, 20}).resolution(), 20);
    EXPECT_DOUBLE_EQ(MDataSet({2.5, 4}).resolution(), 0.5);
    EXPECT_DOUBLE_EQ(MDataSet({2.05, 4}).resolution(), -1);
    EXPECT_DOUBLE_EQ(MDataSet({4, 2.05}).resolution(), -1);
}

TEST(DataSet, SummaryCodesKeysAndHash)
{
    const MDataSet s {1, 2, 3};
    int c, mn, mx, md, me, sd;
    s.summaryCodes(c, mn, mx, md, me, sd);
    // Everything but the count is a value times 100, rounded. The deviation is the root of 2/3,
    // about 0.8165, hence 82.
    EXPECT_EQ((std::vector<int> {c, mn, mx, md, me, sd}), (std::vector<int> {3, 100, 300, 200, 200, 82}));
    int a, b, cc, d, e;
    s.duplicateKey(a, b, cc, d, e);
    // The first key number packs two codes: 3 * 10000 + 100 = 30100 holds the count and the
    // minimum. The other four codes follow unchanged.
    EXPECT_EQ((std::vector<int> {a, b, cc, d, e}), (std::vector<int> {30100, 300, 200, 200, 82}));
    EXPECT_EQ(s.summaryHash(), 1622082);
    // Large codes wrap in 32 bits instead of overflowing a signed int.
    MDataSet big {1e6, 2e6};
    (void)big.summaryHash();
}

TEST(DataSet, Removal)
{
    MDataSet s {1, 2, 1, 2, 3};
    // The result is the number of values taken out, not the number left. The first occurrence of
    // each value stays in its place.
    EXPECT_EQ(s.removeDuplicates(), 2);
    expectList(s, {1, 2, 3});
    MDataSet t {2, 1, 2};
    // Every occurrence of a listed value goes, so one listed value removes two entries here.
    EXPECT_EQ(t.removeAll(MDataSet {2}), 2);
    expectList(t, {1});
}

TEST(RandomData, UniformGridInsideTheInterval)
{
    // Fixed seeds make the draws repeatable, so the statistical bounds below can't fail by chance
    // from one run to the next.
    seedRandom(11);
    seedStatisticsEngine(11);
    MDataSet s;
    ASSERT_TRUE(s.appendUniformValues(600, 1, 3, 1));
    EXPECT_EQ(s.size(), 600);
    // About 200 of each are expected, and 150 leaves wide room for chance. The sum below then
    // shows that nothing off the grid was drawn.
    for (double v : {1.0, 2.0, 3.0})
        EXPECT_GT(s.countOf(v), 150) << v;
    EXPECT_EQ(s.countOf(1) + s.countOf(2) + s.countOf(3), 600);
    MDataSet t;
    // The grid consists of multiples of the step, not of steps counted from the lower end: 0.3 to
    // 2.7 yields 1 and 2, not 0.3, 1.3 and 2.3.
    ASSERT_TRUE(t.appendUniformValues(200, 0.3, 2.7, 1));
    EXPECT_EQ(t.countOf(1) + t.countOf(2), 200);
}

TEST(RandomData, RefusedDensitiesLeaveTheSetUnchanged)
{
    seedStatisticsEngine(3);
    struct Case
    {
        const char* density;
        double lo, hi, step;
    };
    const Case cases[] = {
        {"x - 5", 0, 10, 1}, // negative at some grid points
        {"0", 0, 10, 1}, // zero everywhere: no total to divide by
        {"x - 20", 0, 10, 1},
        {"1", 5, 4, 1}, // no grid point inside the interval
        {"1", 0.2, 0.8, 1},
    };
    for (const Case& c : cases) {
        // The one value already present shows that a refusal neither appends to the set nor clears
        // it.
        MDataSet s {42};
        EXPECT_FALSE(s.appendWeightedValues(5, MExpression(c.density), c.lo, c.hi, c.step)) << c.density;
        expectList(s, {42});
    }
    MDataSet s;
    // A deviation of 0 leaves no bell curve to draw from and is refused as well.
    EXPECT_FALSE(s.appendNormalDensityValues(5, 10, 0, 1));
    EXPECT_TRUE(s.isEmpty());
}

TEST(RandomData, ShapedDensitiesKeepTheirIntervalsAndTails)
{
    seedStatisticsEngine(5);
    MDataSet normal;
    ASSERT_TRUE(normal.appendNormalDensityValues(2000, 50, 10, 1));
    EXPECT_NEAR(normal.mean(), 50, 1.5);
    EXPECT_NEAR(normal.standardDeviation(), 10, 1.0);
    // The bounds are ten deviations either side of the mean, 50 - 100 and 50 + 100. The skewed
    // draw below is held to three: 50 - 30 and 50 + 30.
    EXPECT_GE(normal.minimum(), -50);
    EXPECT_LE(normal.maximum(), 150);

    MDataSet right;
    ASSERT_TRUE(right.appendRightSkewedValuesBySpread(2000, 50, 10, 1));
    EXPECT_GE(right.minimum(), 20);
    EXPECT_LE(right.maximum(), 80);
    EXPECT_GT(right.mean(), right.median()); // long tail above
    MDataSet left;
    // This call takes a scale instead of a deviation: 10 * sqrt(6) / pi, about 7.80, is the scale
    // at which a Gumbel distribution has a deviation of 10. The long tail lies below, so the mean
    // falls under the median.
    ASSERT_TRUE(left.appendLeftSkewedValues(2000, 50, 10 * std::sqrt(6.0) / 3.141592653589793, 1));
    EXPECT_LT(left.mean(), left.median());
    EXPECT_TRUE(left.allIntegers());
}

TEST(RandomData, Mapping)
{
    expectList(MDataSet({1, 2, 3}).mappedThrough(MExpression("x^2")), {1, 4, 9});
    // A value whose result is undefined is dropped, so the mapped set can be shorter than its
    // source. A second unknown leaves nothing to evaluate, and a constant still yields one result
    // per value.
    expectList(MDataSet({0, 1}).mappedThrough(MExpression("1/x")), {1});
    EXPECT_TRUE(MDataSet({1, 2}).mappedThrough(MExpression("x + y")).isEmpty());
    expectList(MDataSet({1, 2}).mappedThrough(MExpression("7")), {7, 7});
}

TEST(RandomData, NoiseJitterAndRounding)
{
    seedRandom(8);
    MDataSet s {10, 20, 30, 40};
    // With 0 as the last argument no value is touched, whatever the amount of noise.
    s.addNoise(5, 1, 0, 0);
    expectList(s, {10, 20, 30, 40});
    // The third argument is a floor: 10 starts below 15 and must still end at 15 or more. Results
    // here are whole numbers, while the smaller noise on h below lands on hundredths.
    s.addNoise(50, -1, 15, 100);
    for (double v : s) {
        EXPECT_GE(v, 15);
        EXPECT_TRUE(std::fabs(v - std::round(v)) < 1e-9) << v;
    }
    MDataSet h {10, 20};
    h.addNoise(5, -1, -1000, 100);
    for (double v : h)
        EXPECT_NEAR(v * 100, std::round(v * 100), 1e-6) << v;
    // Repeated because one draw could stay in range by luck. A jitter of 0.05 on 200 allows 10
    // either way, and the step of 1 rounds the result.
    for (int i = 0; i < 50; ++i) {
        MDataSet j {200};
        j.jitter(0.05, 1);
        EXPECT_GE(j[0], 190);
        EXPECT_LE(j[0], 210);
        EXPECT_EQ(j[0], std::round(j[0]));
    }
    MDataSet r {2.4};
    // Without any shift the rounding to the step still happens, so 2.4 becomes 2.
    r.jitter(0, 1);
    expectList(r, {2});
    MDataSet m {3, 4};
    m.multiplyByNoise(0);
    m.addNormalNoise(0, 0);
    expectList(m, {3, 4});
    MDataSet sig {1234.5, 0};
    // Two digits turn 1234.5 into 1200. Zero has no leading digit to count from and must stay 0.
    sig.roundToSignificantDigits(2);
    expectList(sig, {1200, 0});
}

TEST(RandomData, KeptTablesDrawLikeNewOnesAndTellTheirParametersApart)
{
    // The first draw builds the table, the second reads the kept one: the same engine state gives the
    // same values.  A kept table never serves another mean, deviation or step.
    struct Case
    {
        double mean, deviation, step;
    };
    // The last centre is off the grid, so it has a table of its own.
    const Case cases[] = {{8, 1, 0.25}, {30, 1, 0.25}, {30, 2, 0.25}, {30, 2, 1}, {30.1, 2, 1}};
    for (const Case& c : cases) {
        MDataSet first;
        for (int round = 0; round < 2; ++round) {
            // Reseeding in each round gives both draws the same engine state, and without it the
            // exact comparison below could not hold.
            seedStatisticsEngine(7);
            MDataSet named;
            ASSERT_TRUE(named.appendNormalDensityValues(2000, c.mean, c.deviation, c.step));
            if (round == 0)
                first = named;
            EXPECT_EQ(named, first) << c.mean << " " << c.deviation << " " << c.step;
            EXPECT_NEAR(named.mean(), c.mean, 0.2);
            // The tolerance grows with the deviation, for chance, and with the step, for the
            // coarseness of the grid: for deviation 2 and step 1 it is 0.3 + 0.5 = 0.8.
            EXPECT_NEAR(named.standardDeviation(), c.deviation, 0.15 * c.deviation + c.step / 2);
            // Holds for the centre 30.1 too: the centre may lie off the grid, the values may not.
            for (double v : named)
                ASSERT_DOUBLE_EQ(v / c.step, std::round(v / c.step));
        }
    }
    MDataSet refused;
    // Asked twice because the second call could meet something kept from the first: a refusal must
    // stay a refusal.
    EXPECT_FALSE(refused.appendLeftSkewedValues(3, 10, 0, 1));
    EXPECT_FALSE(refused.appendLeftSkewedValues(3, 10, 0, 1));
    EXPECT_TRUE(refused.isEmpty());
}

} // namespace test_mdataset
