// Values no worksheet asks for but a damaged data set could hold: infinities, not-a-number, values
// beyond the int range and tiny ones.  Every statistic, fit and chart either answers or refuses;
// nothing crashes or overflows (the sanitizers watch).
#include "Common/statistics/mboxwhiskersplot.h"
#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mregression.h"
#include "Common/statistics/mtablecharts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace test_hostilevalues {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(HostileValues, NothingCrashes)
{
    const MDataSet sets[] = {
        {1, 2, kNan, 4, 5},
        {1, kInf, 3, 4},
        {-kInf, 0, 1, 2},
        {1e300, -1e300, 5, 6},
        {3e9, 4e9, 5e9, 6e9, 7e9},
        {1e-300, 2e-300, 3e-300, 4e-300},
        {-5, -5, -5, -5, -5},
        {2147483647.0, -2147483648.0, 0, 1},
    };
    EXPECT_TRUE(isChartable(sets[6]));
    EXPECT_FALSE(isChartable(sets[4]));
    for (const MDataSet& s : sets) {
        (void)s.mean();
        (void)s.quartile(1);
        (void)s.modes();
        (void)s.frequencies();
        (void)s.resolution();
        (void)s.summaryHash();
        int a, b, c, d, e;
        s.duplicateKey(a, b, c, d, e);
        (void)MLinearRegression(&s, nullptr).rSquared();
        (void)MQuadraticRegression(&s, nullptr).model();
        (void)MExponentialRegression(&s, nullptr).rSquared();
        (void)MLogarithmicRegression(&s, &s).rSquared();

        // Values beyond a billion or not finite are refused, not drawn on a broken window.
        const bool drawable = isChartable(s);
        MBoxWhiskersPlot box(&s);
        EXPECT_EQ(box.build(), drawable);
        MDotPlot dots(&s);
        (void)dots.suggestedWidth();
        (void)dots.willBeCrowded();
        EXPECT_EQ(dots.build(), drawable);
        MRealWorldData data;
        data.values = s;
        MBarGraph bars(&data, Qt::blue);
        (void)bars.suggestedHeight();
        (void)bars.willValuesFitTicks();
        bars.build();
        MLineGraphChart line(&data, Qt::blue);
        (void)line.suggestedHeight();
        line.build();
        MScatterPlot scatter(&s, &s, Qt::black);
        EXPECT_EQ(scatter.build(), drawable);
        MStemAndLeafPlot stem(&s);
        (void)stem.isUnsuitable();
        stem.build();
        MFrequencyTable table(&s);
        EXPECT_EQ(table.build(), drawable);
        MDataList list(&s);
        list.layoutToWidth(2.75);
    }
    SUCCEED();
}

} // namespace test_hostilevalues
