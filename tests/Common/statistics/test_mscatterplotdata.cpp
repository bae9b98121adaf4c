// Random scatter data: every accepted set keeps the invariants (positive values, a spread-out y
// range, few coinciding points) and shows the trend asked for in the direction asked for; sorting.
#include "Common/statistics/mscatterplotdata.h"

#include "Common/statistics/mregression.h"

#include "foundation/numbers/mrandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_mscatterplotdata {

namespace {

// The ratio limit keeps y spread out: values from 3 to 10 just pass, values from 4 to 10 do not.
// The text in what is appended to each failure message.
void expectAcceptable(const MScatterPlotData& d, const char* what)
{
    ASSERT_EQ(d.xValues.size(), d.yValues.size()) << what;
    EXPECT_GT(d.xValues.minimum(), 0) << what;
    EXPECT_GT(d.yValues.minimum(), 0) << what;
    EXPECT_LE(d.yValues.minimum() / d.yValues.maximum(), 0.3) << what;
    EXPECT_LE(d.yValues.maximum(), 21000000) << what;
    EXPECT_LE(d.countDuplicatePoints(), 2) << what;
}

} // namespace

TEST(ScatterPlotData, TrendsAndDirections)
{
    // Both random sources are seeded, so a failure can be repeated.
    seedRandom(31);
    seedStatisticsEngine(31);
    struct Case
    {
        // A direction of 1 rises, -1 falls, 0 asks for no trend, and 2 leaves the sign of the
        // slope unchecked. The kind is 0 for linear, 1 for quadratic and 2 for exponential.
        int direction, kind, points;
    };
    const Case cases[] = {{1, 0, 10}, {-1, 0, 6}, {2, 0, 14}, {1, 1, 10}, {-1, 1, 6}, {2, 1, 14}, {1, 2, 10},
        {-1, 2, 6}, {0, 0, 10}};
    for (const Case& c : cases) {
        for (int round = 0; round < 3; ++round) {
            MScatterPlotData d;
            d.pointCount = c.points;
            d.direction = c.direction;
            d.modelKind = c.kind;
            ASSERT_TRUE(d.generate()) << c.direction << " " << c.kind;
            expectAcceptable(d, "accepted set");
            EXPECT_EQ(d.xValues.size(), c.points);
            if (c.direction == 0) {
                EXPECT_TRUE(d.showsNoTrend());
                continue;
            }
            // The order must follow the numbering of kind, which indexes this array.
            const bool shown[] = {d.showsLinearTrend(), d.showsQuadraticTrend(), d.showsExponentialTrend()};
            EXPECT_TRUE(shown[c.kind]) << c.kind;
            if (c.kind == 0 && c.direction != 2) {
                const MLinearRegression line(&d.yValues, &d.xValues);
                EXPECT_EQ(line.copyCoefficients()[1] > 0, c.direction == 1);
            }
        }
    }
}

TEST(ScatterPlotData, ScalesAndPrecisions)
{
    seedRandom(4);
    seedStatisticsEngine(4);
    for (int i = 0; i < 12; ++i) {
        MScatterPlotData d;
        ASSERT_TRUE(d.generate());
        // With a scale of 10 and a precision of 2 the step is 10 / 10 = 1, so x is a whole number
        // up to 100.
        const double step = d.xScale / std::pow(10.0, d.xPrecision - 1);
        for (double x : d.xValues) {
            EXPECT_NEAR(x / step, std::round(x / step), 1e-6) << x << " on " << step;
            EXPECT_LE(x, 10 * d.xScale + 1e-9);
        }
    }
}

TEST(ScatterPlotData, Sorting)
{
    MScatterPlotData d;
    d.xValues = MDataSet {3, 1, 3, 2};
    d.yValues = MDataSet {9, 5, 4, 7};
    // Points with equal x are ordered by y, so (3, 4) comes before (3, 9) although it was entered
    // later.
    ASSERT_TRUE(d.sortByX());
    EXPECT_EQ(d.xValues, MDataSet({1, 2, 3, 3}));
    EXPECT_EQ(d.yValues, MDataSet({5, 7, 4, 9}));
    // Four x values against three y values cannot be paired, so the sort is refused.
    d.yValues.removeLast();
    EXPECT_FALSE(d.sortByX());
    d.xValues = MDataSet {1};
    d.yValues = MDataSet {2};
    EXPECT_TRUE(d.sortByX());
    d.xValues = MDataSet {1, 1, 1};
    d.yValues = MDataSet {2, 2, 2};
    // The first point counts along with its two repeats, so three coinciding points already exceed
    // the limit of 2 in expectAcceptable().
    EXPECT_EQ(d.countDuplicatePoints(), 3);
}

} // namespace test_mscatterplotdata
