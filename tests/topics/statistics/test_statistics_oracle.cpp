// An outside checker of the statistics questions.  Centre and spread: the numbers are read back from
// the printed data list (its labels, as a student reads them), or from the drawn chart (dots against
// the number line's numbers, stems and leaves with their key, bar tops and line points against the
// value axis, the rows of a frequency table), and Python rebuilds the key from them with exact
// fractions; the choices must be distinct and written like the key.  Visualizing data: the chart of
// every choice is read back the same way and the key's must show the printed data, no wrong one.
#include "oraclesupport.h"
#include "testsupport.h"

#include "Common/statistics/mboxwhiskersplot.h"
#include "Common/statistics/mchart.h"
#include "figures/mpointelement.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mexpquestion.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "topics/statistics/mcenterandspreadgenerator.h"
#include "topics/statistics/mrepresentingdatagenerator.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>
#include <string>

namespace test_statistics_oracle {

namespace {

using S = MCenterAndSpreadSettings;

int caseCount()
{
    return testsupport::oracleCaseCount("KELBOR_TOPICS_ORACLE_COUNT", 18);
}

std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// The rows of a flowed answer one after the other, as they read.
std::string printed(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (const MVerticalList* rows = item->verticalList()) {
            for (int r = 0; r < rows->lineCount(); ++r)
                out += printed(*rows->lineAt(r));
        } else {
            out += text(item->text());
        }
    }
    return out;
}

QJsonArray pointsOf(const std::vector<MPoint>& points)
{
    QJsonArray out;
    for (const MPoint& p : points)
        out.append(QJsonArray {p.x, p.y});
    return out;
}

// What the figure draws, leaf by leaf in twips (y up): texts at their anchors with their alignment,
// dots, polygons and segments with their line widths, polylines.  Names are left out: a student sees
// none.
void collectDrawing(const MShape& shape, QJsonArray& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* inner = dynamic_cast<const MShape*>(e)) {
            collectDrawing(*inner, out);
        } else if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            out.append(QJsonObject {{"k", "T"}, {"x", label->anchor().x}, {"y", label->anchor().y},
                {"a", label->alignment()}, {"r", label->rotation()},
                {"t", QString::fromStdString(printed(label->content()))}});
        } else if (const auto* dot = dynamic_cast<const MPointElement*>(e)) {
            out.append(QJsonObject {{"k", "D"}, {"x", dot->position().x}, {"y", dot->position().y}});
        } else if (const auto* polygon = dynamic_cast<const MSimplePolygon*>(e)) {
            out.append(
                QJsonObject {{"k", "P"}, {"p", pointsOf(polygon->points())}, {"w", polygon->style.width()}});
        } else if (const auto* segment = dynamic_cast<const MSimpleLineSegment*>(e)) {
            out.append(QJsonObject {{"k", "L"}, {"p", pointsOf({segment->startPoint(), segment->endPoint()})},
                {"w", segment->style.width()}});
        } else if (const auto* polyline = dynamic_cast<const MSimplePolyLine*>(e)) {
            out.append(QJsonObject {{"k", "C"}, {"p", pointsOf(polyline->points())}});
        }
    }
}

// The figure of the list's first item as one field of a case line.
std::string drawing(const MMathList& list)
{
    const MMathObject* item = list.itemAt(0);
    const MShape* figure = item ? item->shape() : nullptr;
    if (!figure)
        return "-";
    QJsonArray out;
    collectDrawing(*figure, out);
    return QJsonDocument(out).toJson(QJsonDocument::Compact).toBase64().toStdString();
}

// The numbers the figure prints, in drawing order: every label that reads as a number.
std::string printedNumbers(const MExpQuestion& q)
{
    const MMathObject* item = q.problemRef().itemAt(0);
    const MShape* figure = item ? item->shape() : nullptr;
    if (!figure)
        return std::string();
    MShape copy(*figure);
    MShape labels;
    extractLabels(copy, &labels);
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    std::string out;
    for (int i = 0; i < labels.childCount(); ++i) {
        const auto* label = labels.childAtAs<MLabel>(i);
        if (!label)
            continue;
        const std::string t = printed(label->content());
        if (number.match(QString::fromStdString(t)).hasMatch())
            out += (out.empty() ? "" : ";") + t;
    }
    return out;
}

} // namespace

TEST(StatisticsOracle, CenterAndSpreadKeysAgreeWithThePrintedData)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 is not available";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const std::vector<std::vector<int>> measureSets
        = {{S::Mode}, {S::Median}, {S::Mean}, {S::Range}, {S::LowerQuartile, S::UpperQuartile},
            {S::InterquartileRange}, {S::MeanAbsoluteDeviation}, {S::Median, S::Mean},
            {S::Mode, S::Median, S::Mean, S::Range, S::LowerQuartile, S::UpperQuartile, S::InterquartileRange,
                S::MeanAbsoluteDeviation}};
    const int n = caseCount();
    int cases = 0;
    for (int c = 0; c < n; ++c) {
        MCenterAndSpreadGeneratorQMR set;
        const std::vector<int>& measures = measureSets[size_t(c) % measureSets.size()];
        for (int i = 0; i < S::kMeasureCount; ++i)
            set.m_bFind[i] = 0;
        for (int m : measures)
            set.m_bFind[m] = 1;
        for (int i = 0; i < S::kGivenCount; ++i)
            set.m_bGiven[i] = i == (c / 9) % 2 ? 1 : 0; // the list of numbers or the table of values
        set.m_nDataSize = c % 3;
        set.m_bSortData = (c / 18) % 2;
        seedRandom(unsigned(9000 + c));
        seedStatisticsEngine(quint32(9000 + c));
        std::unique_ptr<MQuestion> made(set.generateQuestion());
        auto* q = dynamic_cast<MExpQuestion*>(made.get());
        ASSERT_NE(q, nullptr);
        ASSERT_FALSE(q->hasInvalidContent()) << "case " << c;
        std::string line = "cs|";
        for (int m : measures)
            line += std::to_string(m) + " ";
        line += "|" + printedNumbers(*q) + "|" + printed(q->choiceRef(q->correctIndex()));
        for (int i = 0; i < 5; ++i)
            line += "|" + printed(q->choiceRef(i));
        oracle.cases() << line << '\n';
        ++cases;
    }
    oracle.keepCasesWhereAsked();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(
        (testsupport::sourceDir() + "/tests/topics/statistics/check_centerandspread.py").toStdString())));
    EXPECT_GT(cases, 0);
}

TEST(StatisticsOracle, CenterAndSpreadKeysAgreeWithTheDrawnCharts)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 is not available";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const std::vector<std::vector<int>> measureSets = {{S::Median}, {S::Mode, S::Mean}, {S::Range},
        {S::LowerQuartile, S::UpperQuartile, S::InterquartileRange}, {S::Median, S::MeanAbsoluteDeviation}};
    const int charts[] = {S::DotPlot, S::StemAndLeafPlot, S::BarGraph, S::LineGraph, S::FrequencyTable};
    const int n = caseCount();
    int cases = 0;
    for (int chart : charts) {
        for (int c = 0; c < n; ++c) {
            MCenterAndSpreadGeneratorQMR set;
            const std::vector<int>& measures = measureSets[size_t(c) % measureSets.size()];
            for (int i = 0; i < S::kMeasureCount; ++i)
                set.m_bFind[i] = 0;
            for (int m : measures)
                set.m_bFind[m] = 1;
            for (int i = 0; i < S::kGivenCount; ++i)
                set.m_bGiven[i] = i == chart ? 1 : 0;
            set.m_nDataSize = c % 3;
            seedRandom(unsigned(7000 + 100 * chart + c));
            seedStatisticsEngine(quint32(7000 + 100 * chart + c));
            std::unique_ptr<MQuestion> made(set.generateQuestion());
            auto* q = dynamic_cast<MExpQuestion*>(made.get());
            ASSERT_NE(q, nullptr);
            ASSERT_FALSE(q->hasInvalidContent()) << "chart " << chart << " case " << c;
            std::string line = "chart|" + std::to_string(chart) + "|";
            for (int m : measures)
                line += std::to_string(m) + " ";
            line += "|" + drawing(q->problemRef()) + "|" + printed(q->choiceRef(q->correctIndex()));
            for (int i = 0; i < 5; ++i)
                line += "|" + printed(q->choiceRef(i));
            oracle.cases() << line << '\n';
            ++cases;
        }
    }
    oracle.keepCasesWhereAsked();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(
        (testsupport::sourceDir() + "/tests/topics/statistics/check_centerandspread.py").toStdString())));
    EXPECT_GT(cases, 0);
}

TEST(StatisticsOracle, VisualizingDataKeysDrawThePrintedData)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 is not available";
    using R = MRepresentingDataSettings;
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const int n = caseCount();
    int cases = 0;
    for (int kind : {R::DotPlot, R::StemAndLeafPlot, R::BoxAndWhiskerPlot}) {
        for (int c = 0; c < n; ++c) {
            MRepresentingDataGeneratorQMR set;
            set.m_nChartKind = kind;
            set.m_nDataSize = c % 3;
            set.m_nDataPresentation = (c / 3) % 3;
            set.m_bSortData = (c / 9) % 2;
            seedRandom(unsigned(8000 + 100 * kind + c));
            seedStatisticsEngine(quint32(8000 + 100 * kind + c));
            std::unique_ptr<MQuestion> made(set.generateQuestion());
            auto* q = dynamic_cast<MExpQuestion*>(made.get());
            ASSERT_NE(q, nullptr);
            ASSERT_FALSE(q->hasInvalidContent()) << "kind " << kind << " case " << c;
            std::string line = "vis|" + std::to_string(kind) + "|" + printedNumbers(*q) + "|"
                + std::to_string(q->correctIndex());
            for (int i = 0; i < 5; ++i)
                line += "|" + drawing(q->choiceRef(i));
            oracle.cases() << line << '\n';
            ++cases;
        }
    }
    oracle.keepCasesWhereAsked();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(
        (testsupport::sourceDir() + "/tests/topics/statistics/check_centerandspread.py").toStdString())));
    EXPECT_GT(cases, 0);
}

// A median on a quartile lies on an edge of the box: drawn like the box's own edge it reads as
// missing, and the checker must say so; reaching out of the box and drawn heavier, it shows.
TEST(StatisticsOracle, BoxPlotMediansShowOnAnEdgeOfTheBox)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 is not available";
    // Q1 = 2 and the median 2: the median on the box's left edge.
    MDataSet values;
    for (double v : {2.0, 2.0, 2.0, 2.0, 2.0, 5.0, 7.0, 9.0})
        values << v;
    struct Case
    {
        int reach, width;
        bool shows;
    };
    const Case cases[] = {{0, MElementStyle::kDefaultWidth, false},
        {MBoxWhiskersPlot(&values).medianReach, MBoxWhiskersPlot(&values).medianWidth, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reach);
        MBoxWhiskersPlot plot(&values);
        plot.medianReach = c.reach;
        plot.medianWidth = c.width;
        ASSERT_TRUE(plot.build());
        MMathList drawn;
        drawn.appendShape(new MShape(plot));
        testsupport::OracleRun oracle;
        ASSERT_TRUE(oracle.isValid());
        oracle.cases() << "vis|2|2;2;2;2;2;5;7;9|0|" << drawing(drawn) << '\n';
        const testsupport::OracleVerdict verdict = oracle.judgeWith(
            (testsupport::sourceDir() + "/tests/topics/statistics/check_centerandspread.py").toStdString());
        EXPECT_EQ(verdict.wrongLines.find("median on an edge of the box") == std::string::npos, c.shows)
            << verdict.wrongLines;
    }
}

} // namespace test_statistics_oracle
