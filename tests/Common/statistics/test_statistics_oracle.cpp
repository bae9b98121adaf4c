// Python's statistics module, NumPy and SciPy recompute every statistic and every regression from
// seeded samples, and judge the shapes of the random draws.
#include "Common/statistics/mdataset.h"
#include "Common/statistics/mregression.h"

#include "foundation/numbers/mrandom.h"

#include "oraclesupport.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace test_statistics_oracle {

namespace {

// The shell returns 0 when all three imports succeed. The static local runs that command once per
// process, so the three tests share a single Python start and get the same answer.
bool judgesAvailable()
{
    static const bool available
        = std::system("python3 -c 'import statistics, numpy, scipy' >/dev/null 2>&1") == 0;
    return available;
}

// Seventeen significant digits bring a finite double back bit for bit, so Python judges the value
// that C++ holds and not a rounded neighbour. The longest output is 24 characters, as in
// -1.7976931348623157e+308, which fits the buffer with its terminator.
std::string number(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Values are separated by one space, with none before the first. An empty set gives an empty
// string, so a data set without modes or outliers leaves its field between the bars empty.
std::string list(const MDataSet& values)
{
    std::string out;
    for (double v : values)
        out += (out.empty() ? "" : " ") + number(v);
    return out;
}

std::string script()
{
    return (testsupport::sourceDir() + "/tests/Common/statistics/check_statistics.py").toStdString();
}

// Samples of the kinds worksheets use: whole numbers with repeats, tenths, a wide spread, outliers.
MDataSet sample(int kind, int n)
{
    MDataSet s;
    // The remainder lets a test pass its loop counter straight in: c = 5 gives kind 1, the normal
    // draw.
    switch (kind % 4) {
    case 0:
        s.appendUniformValues(n, 1, 20, 1);
        break;
    case 1:
        s.appendNormalValues(n, 50, 12, 0.1);
        break;
    case 2:
        s.appendRightSkewedValuesBySpread(n, 300, 80, 5);
        break;
    // The appended 95 lies far above the 10 to 30 draw and makes this sample one value longer than
    // n.
    default:
        s.appendUniformValues(n, 10, 30, 1);
        s.append(95);
        break;
    }
    return s;
}

} // namespace

TEST(StatisticsOracle, EveryStatisticAgreesWithPython)
{
    if (!judgesAvailable())
        GTEST_SKIP() << "python3 with NumPy and SciPy is not available";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    // Both seeds are set before the first draw, so each run judges the same 120 samples.
    seedRandom(2024);
    seedStatisticsEngine(2024);
    int lines = 0;
    for (int c = 0; c < 120; ++c) {
        // Sizes run from 2 to 38. As 37 and 4 share no factor, no pair of size and kind comes
        // twice within 120 rounds.
        const MDataSet s = sample(c, 2 + c % 37);
        oracle.cases() << "stats|" << list(s) << '|' << number(s.mean()) << ' ' << number(s.variance()) << ' '
                       << number(s.standardDeviation()) << ' ' << number(s.median()) << ' '
                       << number(s.quartile(1)) << ' ' << number(s.quartile(3)) << ' '
                       << number(s.interquartileRange()) << ' ' << number(s.meanAbsoluteDeviation()) << ' '
                       << number(s.range()) << '|' << list(s.modes()) << '|'
                       << list(s.outliers(true, s.quartile(1), s.quartile(3))) << '\n';
        // Nine single numbers, the modes and the outliers make 11 verdicts per record, 1320 in
        // all. A statistic added to the record must raise this count too.
        lines += 11;
    }
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(script()), lines));
}

TEST(StatisticsOracle, EveryRegressionAgreesWithNumpyAndScipy)
{
    if (!judgesAvailable())
        GTEST_SKIP() << "python3 with NumPy and SciPy is not available";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    seedRandom(77);
    int lines = 0;
    const char* kinds[] = {"linear", "quadratic", "exponential", "logarithmic"};
    for (int c = 0; c < 80; ++c) {
        const int kind = c % 4;
        const int n = 4 + c % 11;
        MDataSet x;
        x.appendNormalValues(n, 20, 8, 0.5);
        // The truths below take log(v), so x has to be positive; after this it is at least 0.5.
        for (double& v : x)
            v = std::fabs(v) + 0.5;
        // Some lines and parabolas over calendar years: far from 0, where the normal equations in x
        // itself lose every digit.
        const double shift = (c / 4) % 3 == 2 && kind <= 1 ? 1990 : 0;
        MDataSet y;
        for (double v : x) {
            const double truth[]
                = {3 * v - 7, 0.5 * v * v - 4 * v + 2, 40 * std::pow(1.08, v), 5 + 9 * std::log(v)};
            y.append(truth[kind]);
        }
        // The shift comes after y is computed, so the true curve is written in the small x and
        // merely moves sideways. The first shifted rounds are c = 8 and c = 9: 8 / 4 = 2 and 2 % 3
        // = 2.
        for (double& v : x)
            v += shift;
        y.addNoise(kind == 2 ? 4 : 2, 0.01, kind == 2 ? 0.5 : -1e9, 100);
        // The model owns the regression, while the typed pointers in the cases reach coefficients
        // that the base pointer is not used for. It is declared after x and y, whose addresses it
        // receives, so it is destroyed before them.
        std::unique_ptr<MRegression> model;
        std::string coefficients;
        switch (kind) {
        case 0:
        case 1: {
            auto* p = kind == 0 ? static_cast<MPolynomialRegression*>(new MLinearRegression(&y, &x))
                                : new MQuadraticRegression(&y, &x);
            model.reset(p);
            for (double v : p->copyCoefficients())
                coefficients += ' ' + number(v);
            break;
        }
        case 2: {
            auto* e = new MExponentialRegression(&y, &x);
            model.reset(e);
            coefficients = ' ' + number(e->a()) + ' ' + number(e->b());
            break;
        }
        default: {
            auto* l = new MLogarithmicRegression(&y, &x);
            model.reset(l);
            coefficients = ' ' + number(l->a()) + ' ' + number(l->b());
            break;
        }
        }
        // Each coefficient already starts with a space, so the text follows the fitted flag
        // directly, as in "1 3 -7".
        oracle.cases() << "fit|" << kinds[kind] << '|' << list(x) << '|' << list(y) << '|'
                       << (model->fitted() ? 1 : 0) << coefficients << '|' << number(model->rSquared())
                       << '\n';
        // With 20 rounds of each kind the total is 20 * (5 + 5 + 4 + 4) = 360.
        lines += kind == 0 ? 5 : (kind == 1 ? 5 : 4);
    }
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(script()), lines));
}

TEST(StatisticsOracle, RandomDrawsHaveTheirDistributions)
{
    if (!judgesAvailable())
        GTEST_SKIP() << "python3 with NumPy and SciPy is not available";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    seedStatisticsEngine(99);
    int lines = 0;
    for (int round = 0; round < 3; ++round) {
        MDataSet u;
        ASSERT_TRUE(u.appendUniformValues(3000, 1, 12, 1));
        oracle.cases() << "sample|uniform|1 12|" << list(u) << '\n';
        lines += 2;
        const double beta = 6.0 + round;
        MDataSet normal, right, left;
        ASSERT_TRUE(normal.appendNormalDensityValues(3000, 40, beta, 1));
        ASSERT_TRUE(right.appendRightSkewedValues(3000, 40, beta, 1));
        ASSERT_TRUE(left.appendLeftSkewedValues(3000, 40, beta, 1));
        oracle.cases() << "sample|normal|40 " << number(beta) << '|' << list(normal) << '\n';
        oracle.cases() << "sample|right|40 " << number(beta) << '|' << list(right) << '\n';
        oracle.cases() << "sample|left|40 " << number(beta) << '|' << list(left) << '\n';
        // Twelve verdicts cover the three records above. With the uniform record's two, a round
        // has 14 and the test 42.
        lines += 12;
    }
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(script()), lines));
}

} // namespace test_statistics_oracle
