// The box-and-whisker plot, dot plot, bar graph, line graph and scatter plot: the named parts they
// build, where the data land, the crowding tests and size suggestions, and the model curve.
#include "Common/statistics/mboxwhiskersplot.h"
#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mregression.h"

#include "figures/mpointelement.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mlinegraph.h"
#include "notation/mlabel.h"

#include "charttest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test_charts {

using charttest::childNames;
using charttest::countOf;
using charttest::labelNamed;

namespace {

MShape* lineShape(const MChart& chart)
{
    return dynamic_cast<MShape*>(chart.findChildByName("Line Graph"));
}

template <class T> T* part(const MChart& chart, const char* name)
{
    return dynamic_cast<T*>(chart.findChildByName(name));
}

MRealWorldData data(std::initializer_list<double> values, QStringList labels = {})
{
    MRealWorldData d;
    d.values = MDataSet(values);
    d.title = "Rainfall";
    d.categoryHeader = "Month";
    d.valueHeader = "Millimetres";
    d.labels = labels;
    return d;
}

} // namespace

TEST(BoxPlot, QuartilesWhiskersAndOutliers)
{
    // q1 = 3.5, median 6.5, q3 = 9.5: the fence is 18.5.
    const MDataSet values {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 100};
    MBoxWhiskersPlot plot(&values);
    plot.widthInches = 5;
    ASSERT_TRUE(plot.build());
    MShape* line = lineShape(plot);
    ASSERT_TRUE(line);
    const MLineGraph numberLine(1, 100, 5);
    auto* median = part<MSimpleLineSegment>(plot, "Median");
    ASSERT_TRUE(median);
    auto* low = part<MPointElement>(plot, "Min Value");
    auto* high = part<MPointElement>(plot, "Max Value");
    ASSERT_TRUE(low && high);
    // Positions relative to the number line's start: the figure has been moved as a whole.
    const double x0 = low->position().x - numberLine.positionOf(1);
    EXPECT_NEAR(median->startPoint().x - x0, numberLine.positionOf(6.5), 1e-6);
    EXPECT_NEAR(high->position().x - x0, numberLine.positionOf(10), 1e-6) << "the whisker stops before 100";
    EXPECT_TRUE(part<MPointElement>(plot, "Outlier 1"));
    EXPECT_FALSE(part<MPointElement>(plot, "Outlier 2")) << "repeated outliers give one dot";

    MBoxWhiskersPlot unmarked(&values);
    unmarked.widthInches = 5;
    unmarked.markOutliers = 0;
    ASSERT_TRUE(unmarked.build());
    EXPECT_FALSE(part<MPointElement>(unmarked, "Outlier 1"));
    auto* far = part<MPointElement>(unmarked, "Max Value");
    auto* near = part<MPointElement>(unmarked, "Min Value");
    EXPECT_NEAR(
        far->position().x - near->position().x, numberLine.positionOf(100) - numberLine.positionOf(1), 1e-6);
}

TEST(BoxPlot, RefusalAndCrowding)
{
    const MDataSet three {1, 2, 3};
    MBoxWhiskersPlot refused(&three);
    EXPECT_FALSE(refused.build());
    EXPECT_EQ(refused.childCount(), 0);
    MBoxWhiskersPlot none(nullptr);
    EXPECT_FALSE(none.build());

    const MDataSet four {1, 2, 3, 4};
    MBoxWhiskersPlot roomy(&four);
    ASSERT_TRUE(roomy.build());
    EXPECT_FALSE(roomy.crowded);
    // Quartiles 2.2 and 2.8 around 2.5: each half gap truncates to 0 units.
    const MDataSet tight {2.1, 2.3, 2.4, 2.6, 2.7, 2.9};
    MBoxWhiskersPlot crowded(&tight);
    ASSERT_TRUE(crowded.build());
    EXPECT_TRUE(crowded.crowded);
    // Four equal whole values still get a number line to stand on.
    const MDataSet same {3, 3, 3, 3};
    MBoxWhiskersPlot flat(&same);
    EXPECT_TRUE(flat.build());
    EXPECT_TRUE(flat.crowded);
}

TEST(DotPlot, StacksAndCrowding)
{
    const MDataSet values {3, 5, 3, 3};
    MDotPlot plot(&values);
    ASSERT_TRUE(plot.build());
    MShape* line = lineShape(plot);
    ASSERT_TRUE(line);
    std::vector<MPoint> dots;
    for (int i = 0; i < line->childCount(); ++i) {
        if (auto* d = dynamic_cast<MPointElement*>(line->childAt(i)))
            dots.push_back(d->position());
    }
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[1].x, dots[0].x);
    EXPECT_EQ(dots[2].x, dots[0].x);
    EXPECT_NEAR(dots[1].y - dots[0].y, 225, 1e-9);
    EXPECT_NEAR(dots[2].y - dots[0].y, 450, 1e-9);
    EXPECT_NE(dots[3].x, dots[0].x);
    EXPECT_FALSE(plot.crowded);

    const MDataSet fours {4, 4};
    MDotPlot same(&fours);
    EXPECT_TRUE(same.willBeCrowded());
    ASSERT_TRUE(same.build());
    EXPECT_TRUE(same.crowded);

    const MDataSet wide {1, 10};
    MDotPlot sized(&wide);
    EXPECT_DOUBLE_EQ(sized.suggestedWidth(), 1.40625);
    sized.widthInches = 1.0; // 160 twips per unit
    EXPECT_TRUE(sized.willBeCrowded());
    sized.widthInches = 1.40625;
    EXPECT_FALSE(sized.willBeCrowded());
    const MDataSet empty;
    MDotPlot nothing(&empty);
    EXPECT_FALSE(nothing.build());
}

TEST(DotPlot, CategoryTextsReplaceTheNumbers)
{
    MRealWorldData d = data({1, 2, 2, 3}, {"one", "two", "three"});
    MDotPlot plot(&d);
    plot.categoryLabels = d.labels;
    ASSERT_TRUE(plot.build());
    const QStringList texts = charttest::labelTexts(plot);
    EXPECT_TRUE(texts.contains("two")) << texts.join(",").toStdString();
    EXPECT_FALSE(texts.contains("2"));
    ASSERT_TRUE(labelNamed(plot, "Chart Title Label"));
    EXPECT_TRUE(labelNamed(plot, "Horizontal Axis Label"));
}

TEST(BarGraph, BarsLabelsAndCrowding)
{
    MRealWorldData d = data({5, -2, 7}, {"Jan", "Feb", "Mar"});
    MBarGraph bars(&d, Qt::blue);
    ASSERT_TRUE(bars.build());
    const std::vector<std::string> names = childNames(bars);
    ASSERT_GE(names.size(), 4u);
    EXPECT_NE(std::find(names.begin(), names.end(), "Bars"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Category Labels"), names.end());
    auto* up = part<MSimplePolygon>(bars, "Bar 1");
    auto* down = part<MSimplePolygon>(bars, "Bar 2");
    ASSERT_TRUE(up && down);
    MVector a, b;
    ASSERT_TRUE(up->pointAt(0, a) && up->pointAt(1, b));
    EXPECT_GT(b.y, a.y);
    ASSERT_TRUE(down->pointAt(0, a) && down->pointAt(1, b));
    EXPECT_LT(b.y, a.y) << "a negative bar hangs below the axis";
    EXPECT_TRUE(labelNamed(bars, "Vertical Axis Label"));
    EXPECT_EQ(labelNamed(bars, "Vertical Axis Label")->rotation(), 90);
    EXPECT_FALSE(bars.crowded);

    struct Case
    {
        int count;
        bool crowded;
    };
    for (const Case& c : {Case {10, false}, Case {20, false}, Case {21, false}, Case {22, true}}) {
        MRealWorldData many;
        for (int i = 0; i < c.count; ++i)
            many.values.append(i % 2 ? 10 : 30 + i);
        MBarGraph g(&many, Qt::blue);
        EXPECT_EQ(g.willBeCrowded(), c.crowded) << c.count;
        ASSERT_TRUE(g.build());
        EXPECT_EQ(g.crowded, c.crowded) << c.count;
    }
    MRealWorldData flat = data({40, 44, 48, 42});
    EXPECT_TRUE(MBarGraph(&flat, Qt::blue).willBeCrowded());
    MRealWorldData oneChange = data({1, 1, 1, 1, 2});
    EXPECT_FALSE(MBarGraph(&oneChange, Qt::blue).willBeCrowded());
    MRealWorldData fewChanges = data({1, 1, 1, 1, 1, 2});
    EXPECT_TRUE(MBarGraph(&fewChanges, Qt::blue).willBeCrowded());

    MRealWorldData unlabelled = data({1, 2});
    unlabelled.categoryHeader = "";
    EXPECT_EQ(MBarGraph(&unlabelled, Qt::blue).horizontalAxisLabel, CString("Sample"));
    MRealWorldData tall = data({47, 3});
    EXPECT_DOUBLE_EQ(MBarGraph(&tall, Qt::blue).suggestedHeight(), 2.73125);
    MRealWorldData one = data({3});
    EXPECT_FALSE(MBarGraph(&one, Qt::blue).build());
}

TEST(BarGraph, LongCategoryLabelsAllTurn)
{
    MRealWorldData d = data({3, 5, 7, 2, 6}, {"A", "B", "An extraordinarily long category", "D", "E"});
    MBarGraph bars(&d, Qt::blue);
    ASSERT_TRUE(bars.build());
    for (int i = 1; i <= 5; ++i) {
        MLabel* l = labelNamed(bars, formatString("Category %i", i).constData());
        ASSERT_TRUE(l) << i;
        EXPECT_EQ(l->rotation(), 90) << i;
    }
}

TEST(LineGraph, PointsStayInsideTheWindow)
{
    // More labels than values: the window is 0 ... m - 1 and so are the points.
    MRealWorldData d = data({4, 8, 6}, {"a", "b", "c", "d"});
    MLineGraphChart chart(&d, Qt::blue);
    ASSERT_TRUE(chart.build());
    auto* curve = part<MSimplePolyLine>(chart, "Line Plot Curve 1");
    ASSERT_TRUE(curve);
    MVector first, last;
    ASSERT_TRUE(curve->firstPoint(first) && curve->lastPoint(last));
    const MIntRect axis = chart.findChildByName("Line Graph X-Axis")->boundingRect();
    EXPECT_GE(first.x, axis.left - 1);
    EXPECT_LE(last.x, axis.right - 170 + 1) << "the last point sits at x = m - 1, on the window";
    EXPECT_TRUE(part<MShape>(chart, "Line Plot 1 Dots"));
    EXPECT_TRUE(part<MPointElement>(chart, "Dot 3"));

    MRealWorldData twelve;
    QStringList months;
    for (int i = 0; i < 12; ++i) {
        twelve.values.append(10 + (i * 7) % 13);
        months << QString::number(i + 1);
    }
    twelve.labels = months;
    MLineGraphChart labelled(&twelve, Qt::blue);
    EXPECT_NEAR(labelled.suggestedWidth(), 12 * 200 / 1440.0, 1e-12);
    ASSERT_TRUE(labelled.build());
    EXPECT_EQ(labelled.xOffset, 1.0);
    twelve.labels.clear();
    MLineGraphChart bare(&twelve, Qt::blue);
    bare.widthInches = 0.4; // 48 twips a point
    EXPECT_TRUE(bare.willBeCrowded());
    ASSERT_TRUE(bare.build());
    EXPECT_TRUE(bare.crowded);
}

TEST(ScatterPlot, WindowsDotsAndModelCurve)
{
    MDataSet x, y;
    for (int i = 3; i <= 17; ++i) {
        x.append(i);
        y.append(120 + (i - 3) * 360 / 14.0);
    }
    MScatterPlot plot(&x, &y, Qt::black);
    ASSERT_TRUE(plot.build());
    ASSERT_TRUE(plot.graph);
    EXPECT_EQ(plot.graph->xMin(), 0);
    EXPECT_EQ(plot.graph->xMax(), 17);
    EXPECT_EQ(plot.graph->yMax(), 480);
    auto* dots = part<MShape>(plot, "Dots");
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->childCount(), 15);
    const MLinearRegression fit(&y, &x);
    MShape* curve = plot.plotModel(fit, 0xFF0000);
    ASSERT_TRUE(curve);
    EXPECT_TRUE(plot.holdsElement(curve));
    // The line runs through the dots: the first dot lies on the curve's span.
    const MIntRect c = curve->boundingRect();
    const MPoint firstDot = dynamic_cast<MPointElement*>(dots->childAt(0))->position();
    EXPECT_LE(c.left, firstDot.x + 1);
    EXPECT_GE(c.top, dynamic_cast<MPointElement*>(dots->childAt(14))->position().y - 1);

    const MDataSet unfitted {1};
    const MLinearRegression refused(&unfitted, nullptr);
    EXPECT_EQ(plot.plotModel(refused, 0xFF0000), nullptr);

    MScatterPlot fitted(&x, &y, Qt::black);
    fitted.fitXToData = true;
    ASSERT_TRUE(fitted.build());
    MDataSet nine = y;
    nine.removeLast();
    MScatterPlot unpaired(&x, &nine, Qt::black);
    EXPECT_FALSE(unpaired.build());
    EXPECT_EQ(unpaired.childCount(), 0);
}

TEST(ChartBase, TooFewCategoryTextsKeepTheNumbers)
{
    MRealWorldData d = data({3, 5, 7}, {"a", "b"});
    MBarGraph bars(&d, Qt::blue);
    ASSERT_TRUE(bars.build());
    EXPECT_FALSE(bars.findChildByName("Category Labels"));
    EXPECT_FALSE(labelNamed(bars, "Category 1"));
    const QStringList texts = charttest::labelTexts(bars);
    EXPECT_TRUE(texts.contains("1") && texts.contains("3")) << texts.join(",").toStdString();
}

TEST(ChartBase, TitlesLabelsAndTickFit)
{
    MRealWorldData d = data({1, 2});
    d.summaryTitle = "Summary";
    EXPECT_EQ(d.summaryChartTitle(), CString("Summary"));
    EXPECT_EQ(d.valueListTitle(), CString("Summary"));
    d.listTitle = "List";
    EXPECT_EQ(d.valueListTitle(), CString("List"));

    MChart chart(static_cast<const MDataSet*>(nullptr), "C");
    chart.setCategoryLabelsFromValues(MDataSet {1234.5, 0.1234567}, true);
    EXPECT_EQ(chart.categoryLabels, QStringList({"1,234.5", "0.1234567"}));
    chart.setCategoryLabelsFromValues(MDataSet {1234.5, 0.1234567}, false);
    EXPECT_EQ(chart.categoryLabels, QStringList({"1234.5", "0.123457"}));
    chart.addTitleLabel(nullptr);
    EXPECT_EQ(chart.childCount(), 0) << "no title, no label";

    MGeometryGraph spacing2(0, 10, 0, 10, 2880, 2880, false, true, false, true, "G", 1, 1, true);
    const MDataSet odd {3, 5, 7};
    if (spacing2.yTickSpacing() <= 2)
        EXPECT_TRUE(valuesFitTicks(&spacing2, &odd));
    const MDataSet halves {2.5, 4};
    MGeometryGraph unit(0, 5, 0, 5, 2880, 2880, false, true, false, true, "G", 1, 1, true);
    ASSERT_EQ(unit.yTickSpacing(), 1.0);
    EXPECT_FALSE(valuesFitTicks(&unit, &halves));
    MGeometryGraph coarse(0, 100, 0, 100, 1440, 1440, false, true, false, true, "G", 1, 1, true);
    if (coarse.yTickSpacing() >= 5)
        EXPECT_FALSE(valuesFitTicks(&coarse, &odd));
}

} // namespace test_charts
