// Data values are decimals: every rounding of one that a key prints goes by the decimal a reader
// sees, halves included, never by the binary neighbour of it.  The stems and leaves of every built
// data set at every leaf unit a plot of it chooses are read back and compared with a rounding done
// here on the printed digits; the exact ratios are checked where a double rounds the other way.
#include "Common/statistics/mdataset.h"
#include "Common/statistics/mexactratio.h"
#include "Common/statistics/mrealworlddata.h"
#include "Common/statistics/mregression.h"
#include "Common/statistics/mtablecharts.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/mnumberdisplay.h"

#include "charttest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>

// Failures print the text of a number, not its bytes.
static void PrintTo(const CString& text, std::ostream* os)
{
    *os << '"' << text.constData() << '"';
}

namespace test_decimalrounding {

using charttest::labelText;

namespace {

// The printed text of a value as digits and a power of ten: "2.55" is 255 and -2.
bool digitsOf(const QString& text, qint64& mantissa, int& exponent)
{
    QString s = text;
    s.remove(',');
    int e = 0;
    const int at = s.indexOf('e');
    if (at >= 0) {
        e = s.mid(at + 1).toInt();
        s = s.left(at);
    }
    const bool negative = s.startsWith('-');
    if (negative)
        s = s.mid(1);
    const int point = s.indexOf('.');
    if (point >= 0) {
        e -= s.size() - point - 1;
        s.remove(point, 1);
    }
    bool ok = false;
    mantissa = s.toLongLong(&ok);
    if (negative)
        mantissa = -mantissa;
    exponent = e;
    return ok;
}

// The printed value in units of 10^unitExponent, rounded half away from zero on its digits.
qint64 unitsByHand(const QString& text, int unitExponent)
{
    qint64 m = 0;
    int e = 0;
    EXPECT_TRUE(digitsOf(text, m, e)) << text.toStdString();
    if (e >= unitExponent) {
        for (int i = e; i > unitExponent; --i)
            m *= 10;
        return m;
    }
    qint64 divisor = 1;
    for (int i = e; i < unitExponent; ++i)
        divisor *= 10;
    const qint64 q = m / divisor, r = m % divisor;
    return 2 * std::llabs(r) >= divisor ? q + (m < 0 ? -1 : 1) : q;
}

// Stem key as the plot orders its rows: -1 for "-0", -2 for "-1".
qint64 stemKeyOf(qint64 units)
{
    return units >= 0 ? units / 10 : -((-units) / 10) - 1;
}

// The leaf rows of a built plot, lowest stem first: the table's rows below the header, read by
// where their labels stand (a row whose leaves are empty has only its stem's label).
std::vector<QString> leafRows(const MStemAndLeafPlot& plot)
{
    struct Cell
    {
        double y, x;
        QString text;
    };
    std::vector<Cell> cells;
    for (MLabel* l : collectLabels(plot)) {
        if (l->name() == CString("Key") || l->name() == CString("Chart Title Label"))
            continue;
        cells.push_back({l->anchor().y, l->anchor().x, labelText(*l)});
    }
    // Top first.  A row's labels stand within a few twips of one height (a stem written as text
    // sits a little off the numbers), rows a line apart; in a row the stem is left of the leaves.
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.y > b.y; });
    std::vector<std::vector<Cell>> rows;
    for (const Cell& c : cells) {
        if (rows.empty() || std::abs(rows.back().front().y - c.y) > 100)
            rows.emplace_back();
        rows.back().push_back(c);
    }
    std::vector<QString> leaves;
    for (size_t r = 1; r < rows.size(); ++r) {
        std::sort(rows[r].begin(), rows[r].end(), [](const Cell& a, const Cell& b) { return a.x < b.x; });
        leaves.push_back(rows[r].size() > 1 ? rows[r].back().text : QString());
    }
    return leaves;
}

int exponentOf(double unit)
{
    return int(std::lround(std::log10(unit)));
}

struct Checked
{
    int plots = 0;
    int values = 0;
    int halves = 0;
};

// Builds the plot of values at unit and compares every stem's leaves with the hand rounding.
void expectLeavesByHand(const MDataSet& values, double unit, const std::string& what, Checked& checked)
{
    MStemAndLeafPlot plot(&values);
    plot.leafUnit = unit;
    if (!plot.build())
        return; // more stems than a plot draws at this unit
    const int u = exponentOf(unit);
    std::map<qint64, std::vector<int>> byStem;
    qint64 lowest = 0;
    bool first = true;
    for (double v : values.sorted()) {
        const QString printed = formatDecimal(v, false).toQString();
        const qint64 units = unitsByHand(printed, u);
        qint64 m = 0;
        int e = 0;
        digitsOf(printed, m, e);
        // A printed value exactly halfway between two leaves.
        if (e < u && u - e <= 18) {
            qint64 d = 1;
            for (int i = e; i < u; ++i)
                d *= 10;
            checked.halves += 2 * std::llabs(m % d) == d ? 1 : 0;
        }
        const qint64 key = stemKeyOf(units);
        if (first || key < lowest)
            lowest = key;
        first = false;
        byStem[key].push_back(int(std::llabs(units) % 10));
        ++checked.values;
    }
    const std::vector<QString> rows = leafRows(plot);
    for (const auto& [key, leaves] : byStem) {
        QStringList want;
        for (int leaf : leaves)
            want << QString::number(leaf);
        const size_t row = size_t(key - lowest);
        ASSERT_LT(row, rows.size()) << what;
        EXPECT_EQ(rows[row], want.join(' ')) << what << " unit " << unit << " stem key " << key;
    }
    ++checked.plots;
}

} // namespace

TEST(DecimalRounding, HalvesBetweenTwoLeavesRoundUpAsPrinted)
{
    // Micronesia's 2.55 at a leaf unit of 0.1 is 2|6 by hand, as 2.05 is 2|1 and 2.45 is 2|5.
    const MDataSet values {2.05, 2.3, 2.45, 2.55, 2.6, 3.15, 3.4, 3.95, 4.25, 4.35};
    MStemAndLeafPlot plot(&values);
    plot.leafUnit = 0.1;
    ASSERT_TRUE(plot.build());
    const std::vector<QString> rows = leafRows(plot);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QString("1 3 5 6 6"));
    EXPECT_EQ(rows[1], QString("2 4"));
    EXPECT_EQ(rows[2], QString("0 3 4"));
    // Negative halves go away from zero too.
    const MDataSet negative {-2.55, -1.05, 0.15, 1.25, 2.35};
    MStemAndLeafPlot signs(&negative);
    signs.leafUnit = 0.1;
    ASSERT_TRUE(signs.build());
    const std::vector<QString> signed_ = leafRows(signs);
    ASSERT_EQ(signed_.size(), 6u); // -2, -1, -0, 0, 1, 2
    EXPECT_EQ(signed_[0], QString("6"));
    EXPECT_EQ(signed_[1], QString("1"));
    EXPECT_EQ(signed_[3], QString("2"));
    EXPECT_EQ(signed_[4], QString("3"));
    EXPECT_EQ(signed_[5], QString("4"));
}

TEST(DecimalRounding, EveryDataSetAtEveryLeafUnitItsPlotsChoose)
{
    seedRandom(9401);
    seedStatisticsEngine(9401);
    Checked checked;
    for (int id : MRealWorldData::availableIds()) {
        MRealWorldData whole;
        if (!whole.build(id, 40) || whole.values.size() < 2)
            continue;
        // The units of the whole set and of samples as the topics draw them (9 to 23 rows).
        std::set<double> units;
        units.insert(MStemAndLeafPlot(&whole.values).chooseLeafUnit());
        for (int count : {9, 16, 23}) {
            for (int draw = 0; draw < 3; ++draw) {
                MRealWorldData sample;
                if (MRealWorldData::isTimeSeriesId(id))
                    sample.chooseTimeSeries(count, id);
                else
                    sample.chooseSample(count, 100, id);
                if (sample.values.size() >= 2)
                    units.insert(MStemAndLeafPlot(&sample.values).chooseLeafUnit());
            }
        }
        units.erase(0.0);
        for (double unit : units) {
            expectLeavesByHand(whole.values, unit, whole.title.constData(), checked);
            // One unit finer as well: the digits a finer plot cuts at.
            expectLeavesByHand(whole.values, unit / 10, whole.title.constData(), checked);
        }
    }
    EXPECT_GT(checked.plots, 40);
    EXPECT_GT(checked.values, 2000);
    EXPECT_GT(checked.halves, 50) << "the table holds values halfway between two leaves";
}

TEST(DecimalRounding, DataSetRoundingFollowsTheDecimals)
{
    struct Case
    {
        double value;
        double step;
        double rounded;
    };
    const Case cases[] = {
        {2.55, 0.1, 2.6},
        {2.05, 0.1, 2.1},
        {-2.55, 0.1, -2.6},
        {1.005, 0.01, 1.01},
        {0.285, 0.01, 0.29},
        {1234.5, 1, 1235},
        {8.45, 0.1, 8.5},
        {2.44, 0.1, 2.4},
        {0.35, 0.5, 0.5},
        {1.5e-7, 1e-7, 2e-7},
    };
    for (const Case& c : cases) {
        MDataSet values {c.value};
        values.roundToMultiple(c.step);
        EXPECT_EQ(formatDecimal(values.first(), false), formatDecimal(c.rounded, false).constData())
            << c.value << " to " << c.step;
        EXPECT_EQ(
            formatDecimal(roundDecimalToMultiple(c.value, c.step), false), formatDecimal(c.rounded, false));
    }
    // A value no short decimal names is rounded as the double it is.
    EXPECT_DOUBLE_EQ(roundDecimalToMultiple(1.0 / 3.0, 0.1), roundToMultiple(1.0 / 3.0, 0.1));
}

TEST(DecimalRounding, ExactRatiosKeepTheRuleOfTheHalf)
{
    // roundToScale's half is 0.500001: applied to the exact value, 1.00499999 goes up to 1.01, and
    // 1.0049998 stays 1.
    struct Case
    {
        const char* value;
        int scale;
        const char* rounded;
    };
    const Case cases[] = {
        {"1.00499999", 100, "1.01"},
        {"1.0049998", 100, "1"},
        {"2.125", 100, "2.13"},
        {"-2.125", 100, "-2.13"},
        {"0.7649999", 10, "0.8"},
        {"2.345", 100, "2.35"},
        {"1.015", 100, "1.02"},
    };
    for (const Case& c : cases) {
        const MExactRatio exact = MExactRatio::ofDecimal(std::strtod(c.value, nullptr));
        ASSERT_TRUE(exact.isValid()) << c.value;
        EXPECT_EQ(formatDecimal(exact.roundedToScale(c.scale).toDouble(), false), CString(c.rounded))
            << c.value;
    }
    // Significant digits: 1.25 to two is 1.3, 0.0145 to two is 0.015.
    EXPECT_EQ(formatDecimal(MExactRatio::ofDecimal(1.25).roundedToSignificantDigits(2).toDouble(), false),
        CString("1.3"));
    EXPECT_EQ(formatDecimal(MExactRatio::ofDecimal(0.0145).roundedToSignificantDigits(2).toDouble(), false),
        CString("0.015"));
    EXPECT_EQ(formatDecimal(MExactRatio::ofDecimal(-995).roundedToSignificantDigits(2).toDouble(), false),
        CString("-1,000"));
    EXPECT_FALSE(MExactRatio::ofDecimal(1.0 / 3.0).isValid());
    EXPECT_FALSE((MExactRatio(1) / MExactRatio(qint64(0))).isValid());
}

TEST(DecimalRounding, MeansAndDeviationsAreTheDecimalsOnes)
{
    // Means whose hundredths the binary sum puts below the half: 1.005, 1.015 and 1.045 are decimal
    // halves, and 0.285 + 0.285 over 2 as well.
    struct Case
    {
        MDataSet values;
        const char* mean;
        const char* deviation;
    };
    const Case cases[] = {
        {{1.005, 1.005}, "1.01", "0"},
        {{0.285, 0.285, 0.285}, "0.29", "0"},
        {{1.0, 1.09}, "1.05", "0.05"}, // 1.045 and 0.045 exactly
        {{2.5, 2.6, 2.7, 2.8}, "2.65", "0.1"},
        {{0.1, 0.2, 0.4}, "0.23", "0.11"},
        {{4.35, 4.36, 4.37, 4.38, 4.39, 4.4}, "4.38", "0.02"},
        // On the rule's own half: 0.499999 hundredths and 0.500001 make a whole one.
        {{1.00499999, 1.00499999, 1.00499999}, "1.01", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatDecimal(roundToScaleExactly(c.values.exactMean(), c.values.mean(), 100), false),
            CString(c.mean));
        EXPECT_EQ(formatDecimal(roundToScaleExactly(c.values.exactMeanAbsoluteDeviation(),
                                    c.values.meanAbsoluteDeviation(), 100),
                      false),
            CString(c.deviation));
    }
}

TEST(DecimalRounding, FittedCoefficientsRoundFromTheExactFit)
{
    // The points (0, 1.25), (1, 2.5), (2, 3.75) lie on y = 1.25x + 1.25: to two significant digits
    // both coefficients are 1.3, wherever the binary fit lands beside 1.25.
    const MDataSet x {0, 1, 2, 3};
    const MDataSet y {1.25, 2.5, 3.75, 5};
    const MLinearRegression line(&y, &x);
    ASSERT_TRUE(line.fitted());
    const QVector<double> c = line.coefficientsToSignificantDigits(2);
    EXPECT_EQ(formatDecimal(c.at(0), false), CString("1.3"));
    EXPECT_EQ(formatDecimal(c.at(1), false), CString("1.3"));
    QVector<MExactRatio> exact;
    ASSERT_TRUE(line.exactCoefficients(exact));
    EXPECT_EQ(exact.at(1).compare(MExactRatio::ofDecimal(1.25)), 0);
    // y = 0.1x + 0.145 at x = 1..4: the intercept 0.145 to two digits is 0.15.
    const MDataSet x2 {1, 2, 3, 4};
    const MDataSet y2 {0.245, 0.345, 0.445, 0.545};
    const MLinearRegression second(&y2, &x2);
    EXPECT_EQ(formatDecimal(second.coefficientsToSignificantDigits(2).at(0), false), CString("0.15"));
    // A quadratic through exact decimals as well: y = 0.5x^2 + 0.25 to one digit is 0.5x^2 + 0.3.
    const MDataSet x3 {0, 1, 2, 3};
    const MDataSet y3 {0.25, 0.75, 2.25, 4.75};
    const MQuadraticRegression parabola(&y3, &x3);
    const QVector<double> q = parabola.coefficientsToSignificantDigits(1);
    EXPECT_EQ(formatDecimal(q.at(0), false), CString("0.3"));
    EXPECT_EQ(formatDecimal(q.at(2), false), CString("0.5"));
}

} // namespace test_decimalrounding
