// The real-world model sets: every catalogued set generates data that pass every check, with its
// texts, question values, units, data table and scatter plot; the fitted models agree with NumPy.
#include "Common/statistics/mrealworldscatterplotdata.h"

#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mtablecharts.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mmathobject.h"

#include "oraclesupport.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_mrealworldscatterplotdata {

namespace {

// The hundreds digit gives the kind: id / 100 - 1 is 0 for linear, 1 for quadratic and 2 for
// exponential sets. The tests pass that kind along with the number.
const int kAllSets[]
    = {101, 102, 103, 104, 105, 106, 107, 108, 109, 201, 202, 203, 204, 205, 206, 207, 301, 302, 303, 304};

// Puts a bar after every item, so an expected string also fixes where one item ends and the next
// begins: "2|nd|" is two items, and a final sentence ends in ".|".
QString texts(const MMathList& list)
{
    QString out;
    for (int i = 0; i < list.count(); ++i)
        out += list.itemAt(i)->text().toQString() + "|";
    return out;
}

// The tolerance is measured in steps, not in units of v, so it suits small and large steps alike.
// A step of 0 yields false, since the comparison then involves not-a-number.
bool isMultiple(double v, double step)
{
    return std::fabs(v / step - std::round(v / step)) < 1e-6;
}

// Seventeen significant digits bring a double back exactly, so the checking script works on the
// same values as the C++ code. The longest such text fits the buffer easily.
std::string number(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

} // namespace

TEST(RealWorldSets, EveryCataloguedSetPassesItsChecks)
{
    seedRandom(48);
    seedStatisticsEngine(48);
    // One object serves all the sets in turn, so a field left over from the previous set would
    // show up, such as a slope meaning in a set that should have none.
    MRealWorldScatterPlotData d;
    for (int id : kAllSets) {
        const int kind = id / 100 - 1;
        ASSERT_TRUE(d.generateSet(6, kind, id)) << id;
        EXPECT_EQ(d.setId, id);
        ASSERT_EQ(d.xValues.size(), 6) << id;
        ASSERT_EQ(d.yValues.size(), 6) << id;
        // A copy, because removeDuplicates changes the set it is called on. A result of 0 means
        // that all x values differ.
        MDataSet distinct = d.xValues;
        EXPECT_EQ(distinct.removeDuplicates(), 0) << id;
        // The asked values must not be in the data, or the answer could be read straight from the
        // table.
        EXPECT_FALSE(d.xValues.contains(d.interpolationX)) << id;
        EXPECT_FALSE(d.xValues.contains(d.extrapolationX)) << id;
        EXPECT_FALSE(d.yValues.contains(d.inverseY)) << id;
        EXPECT_GE(d.interpolationY, 0) << id;
        EXPECT_GE(d.extrapolationY, 0) << id;
        EXPECT_FALSE(d.inverseAnswers.isEmpty()) << id;
        EXPECT_TRUE(d.fittedModel.isValid()) << id;
        EXPECT_FALSE(d.title.isEmpty()) << id;
        EXPECT_FALSE(d.interceptMeaning.isEmpty()) << id;
        for (const CString& w : d.wrongMeanings)
            EXPECT_FALSE(w.isEmpty()) << id;
        EXPECT_EQ(d.introText.count(), 7) << id;
        EXPECT_EQ(d.modelText.count(), 7) << id;
        EXPECT_EQ(d.dataIntroText.count(), 1) << id;
        // A percent sign left here would be a blank that was never filled. The data sentence below
        // is checked only for an unfilled "%s".
        EXPECT_FALSE(texts(d.introText).contains("%")) << id << texts(d.introText).toStdString();
        EXPECT_FALSE(texts(d.dataIntroText).contains("%s")) << id;
        EXPECT_FALSE(d.interpolationQuestion.toQString().contains("%")) << id;
        // The sets that share a linear set's builder share its slope meaning.
        const bool linearMeaning = id < 200 || id == 201 || id == 204 || id == 205 || id == 302;
        // Checks both directions: the listed sets must have a slope meaning, and all the others
        // must have none.
        EXPECT_EQ(!d.slopeMeaning.isEmpty(), linearMeaning) << id;
        // The answers lie on their steps and the inverse answers in the kept domain.
        EXPECT_TRUE(isMultiple(d.interpolationY, d.answerStep)) << id;
        EXPECT_TRUE(isMultiple(d.extrapolationX, d.xStep)) << id;
        for (double v : d.inverseAnswers)
            EXPECT_TRUE(isMultiple(v, d.solutionStep)) << id << " " << v;
    }
}

TEST(RealWorldSets, SetSpecificRules)
{
    seedRandom(7);
    seedStatisticsEngine(7);
    MRealWorldScatterPlotData d;
    // Several rounds, since each call draws new data and a rule could hold once by chance.
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(d.generateSet(6, 0, 101));
        EXPECT_GE(d.extrapolationX, 6.5);
        EXPECT_LE(d.extrapolationX, 7.5);
        EXPECT_TRUE(isMultiple(d.extrapolationX, 0.05));
        ASSERT_TRUE(d.generateSet(6, 1, 205));
        EXPECT_GE(d.interpolationY, 1000);
        EXPECT_GE(d.extrapolationY, 1000);
        ASSERT_TRUE(d.generateSet(6, 2, 303));
        // This set mixes two scales: the question names a calendar year, while the data count from
        // 1900. The year 1860 is therefore -40 in the model.
        EXPECT_GE(d.extrapolationX, 1860);
        EXPECT_LE(d.extrapolationX, 1890);
        EXPECT_LE(d.xValues.maximum(), 100) << "the data count years since 1900";
        ASSERT_TRUE(d.generateSet(6, 1, 207));
        MExpression c2;
        double a2 = 0;
        // The coefficient arrives as an expression and has to be evaluated before it can be
        // compared.
        d.fittedModel.coefficientOfDegree(c2, 2, false, false);
        ASSERT_TRUE(c2.evaluate(a2));
        EXPECT_GE(a2, 0.001);
        ASSERT_TRUE(d.generateSet(6, 0, 108));
        const QString sentence = texts(d.dataIntroText);
        // The space before "he" matters: "she collected" also contains "he collected".
        EXPECT_TRUE(sentence.contains(" she collected") || sentence.contains(" he collected"))
            << sentence.toStdString();
        const QString model = texts(d.modelText);
        EXPECT_TRUE(model.endsWith(" her sample.|") || model.endsWith(" his sample.|"))
            << model.toStdString();
        ASSERT_TRUE(d.generateSet(6, 0, 107));
        EXPECT_TRUE(texts(d.introText).contains(" in ")) << texts(d.introText).toStdString();
    }
    for (int kind = 0; kind < 3; ++kind) {
        for (int round = 0; round < 5; ++round) {
            // Set number 0 lets the generator choose a set of the given kind, and the hundreds
            // digit of the chosen number must match that kind.
            ASSERT_TRUE(d.generateSet(6, kind, 0));
            EXPECT_EQ(d.setId / 100, kind + 1);
        }
    }
    EXPECT_FALSE(d.generateSet(6, 0, 110))
        << "a number outside the catalogue is refused, not retried for ever";
    EXPECT_FALSE(d.generateSet(6, 0, 999));
}

// The blanks of a recipe's texts take the numbers and names in turn; "%%" is a percent sign, and a
// name is put in as it is, whatever it holds.
TEST(RealWorldSets, TextBlanksTakeNumbersAndNamesAsTheyAre)
{
    seedRandom(11);
    seedStatisticsEngine(11);
    MRealWorldScatterPlotData d;
    ASSERT_TRUE(d.generateSet(6, 0, 109));
    const QString inverse = d.inverseQuestion.toQString();
    EXPECT_TRUE(inverse.contains(QRegularExpression(QStringLiteral("with an? [0-9.]+% chance of winning"))))
        << inverse.toStdString();

    // The name holds text that looks like blanks. If the filled sentence were scanned again, the
    // "%s" would swallow the next value and "%%" would shrink to a single sign.
    MRealWorldScatterPlotData::setPersonNamer([](CString& name, CString& subject, CString& possessive) {
        name = "Ana%s%g%%";
        subject = "she";
        possessive = "her";
    });
    ASSERT_TRUE(d.generateSet(6, 0, 108));
    const QString coins = texts(d.dataIntroText);
    ASSERT_TRUE(d.generateSet(6, 2, 301));
    const QString investment = texts(d.introText);
    // The namer belongs to the class, not to d, so it would outlive this test and put its name
    // into the texts of later ones.
    MRealWorldScatterPlotData::setPersonNamer(nullptr);
    EXPECT_TRUE(coins.startsWith("Ana%s%g%% collects coins.  Over a three-year period she collected 1,000"))
        << coins.toStdString();
    EXPECT_TRUE(investment.startsWith("The value of Ana%s%g%%'s investment")) << investment.toStdString();
}

TEST(RealWorldSets, ValuesWithUnits)
{
    MRealWorldScatterPlotData d;
    // The units depend on the set number alone, so assigning it is enough and no data need be
    // generated.
    d.setId = 109;
    EXPECT_EQ(texts(d.xValueWithUnit(2)), QString("2|nd|"));
    // Twelve ends in 2 but takes "th", unlike the 2 above.
    EXPECT_EQ(texts(d.xValueWithUnit(12)), QString("12|th|"));
    d.setId = 207;
    EXPECT_EQ(texts(d.xValueWithUnit(1)), QString("1| appearance|"));
    EXPECT_EQ(texts(d.xValueWithUnit(2)), QString("2| appearances|"));
    EXPECT_EQ(texts(d.yValueWithUnit(1)), QString("1| championship|"));
    d.setId = 102;
    // Money is rounded to whole dollars, while the yield of set 107 below keeps its decimal. Both
    // get thousands commas.
    EXPECT_EQ(texts(d.yValueWithUnit(1234.6)), QString("$|1,235|"));
    d.setId = 105;
    EXPECT_EQ(texts(d.xValueWithUnit(70)), QString("70|°F|"));
    d.setId = 107;
    EXPECT_EQ(texts(d.yValueWithUnit(4521.5)), QString("4,521.5| kg/ha|"));
    // A number that belongs to no set gives the bare value without a unit.
    d.setId = 0;
    EXPECT_EQ(texts(d.yValueWithUnit(3)), QString("3|"));
}

TEST(RealWorldSets, DataTableAndScatterPlot)
{
    seedRandom(12);
    seedStatisticsEngine(12);
    MRealWorldScatterPlotData d;
    ASSERT_TRUE(d.generateSet(6, 0, 104));
    // The cast gives the null argument a definite pointer type. The list starts without data and
    // is filled by buildDataList.
    MDataList list(static_cast<const MDataSet*>(nullptr));
    d.buildDataList(list, false, 1);
    EXPECT_GT(list.childCount(), 0);
    ASSERT_EQ(list.categoryLabels.size(), 6);
    EXPECT_FALSE(list.categoryLabels.at(0).contains(",")) << "years without thousands commas";
    // Starts with no data sets at all; buildScatterPlot supplies the points, the title and the
    // rest.
    MScatterPlot plot(nullptr, nullptr, Qt::black);
    d.buildScatterPlot(plot, true);
    EXPECT_TRUE(plot.findChildByName("Dots"));
    EXPECT_TRUE(plot.findChildByName("Chart Title Label"));
    EXPECT_GT(plot.childCount(), 4);
}

TEST(RealWorldSets, FittedModelsAgreeWithNumpy)
{
    // The command succeeds only if Python starts and both modules load. Otherwise the test is
    // skipped, because there is nothing to compare with.
    if (std::system("python3 -c 'import numpy, scipy' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with NumPy and SciPy is not available";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    seedRandom(2026);
    seedStatisticsEngine(2026);
    MRealWorldScatterPlotData d;
    int lines = 0;
    const char* kinds[] = {"linear", "quadratic", "exponential"};
    for (int id : kAllSets) {
        ASSERT_TRUE(d.generateSet(6, id / 100 - 1, id));
        // Each set becomes one line of fields split by bars: kind, x values, y values, coefficient
        // digits, and probe pairs of x and model value. The numbers within a field are split by
        // spaces.
        std::string xs, ys, probes;
        for (double v : d.xValues)
            xs += number(v) + ' ';
        for (double v : d.yValues)
            ys += number(v) + ' ';
        // The rounded model at the data's ends and at the question's x.
        for (double x : {d.xValues.first(), d.xValues.last(), d.interpolationX - (id == 303 ? 1900 : 0)}) {
            double v = 0;
            ASSERT_TRUE(d.fittedModel.evaluateAt(x, v, 'x'));
            probes += number(x) + ' ' + number(v) + ' ';
        }
        oracle.cases() << "model|" << kinds[id / 100 - 1] << '|' << xs << '|' << ys << '|'
                       << d.coefficientDigits << '|' << probes << '\n';
        // Three results are expected for each set, 60 for the twenty sets, and the total is handed
        // to the final check along with the script's output.
        lines += 3;
    }
    const std::string script
        = (testsupport::sourceDir() + "/tests/Common/statistics/check_statistics.py").toStdString();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(script), lines));
}

} // namespace test_mrealworldscatterplotdata
