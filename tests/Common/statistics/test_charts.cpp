// The box-and-whisker plot, dot plot, bar graph, line graph and scatter plot: the named parts they
// build, where the data land, the crowding tests and size suggestions, and the model curve.
#include "Common/statistics/mboxwhiskersplot.h"
#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mrealworldscatterplotdata.h"
#include "Common/statistics/mregression.h"

#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/numbers/mrandom.h"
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

// Builds charts from small data sets, finds their parts by name and checks where they stand. A
// test makes the data, constructs a chart on their address, sets sizes and flags, and only then
// calls build(), which returns false for data it cannot draw. Crowding is asked twice:
// willBeCrowded() forecasts it before building, and the crowded field holds the verdict
// afterwards. Positions are compared with one another or with a separate ruler, since a finished
// figure may have been moved. The last tests check the label and title helpers and the tick fit
// without building a chart.
MShape* lineShape(const MChart& chart)
{
    return dynamic_cast<MShape*>(chart.findChildByName("Line Graph"));
}

// Null means either that no part has the name or that the part is of another type, so one check
// covers both before the pointer is used.
template <class T> T* part(const MChart& chart, const char* name)
{
    return dynamic_cast<T*>(chart.findChildByName(name));
}

// Charts take the address of the result, so callers keep it in a local declared before the chart.
// With no labels given the list is empty, and a chart has only numbers to print for its
// categories.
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

// The quartile gap is 9.5 - 3.5 = 6, and 1.5 times that is 9, which puts the upper fence at 9.5 +
// 9 = 18.5. Both values of 100 lie beyond it, so the whisker ends at 10, the largest value inside.
TEST(BoxPlot, QuartilesWhiskersAndOutliers)
{
    // q1 = 3.5, median 6.5, q3 = 9.5: the fence is 18.5.
    const MDataSet values {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 100};
    MBoxWhiskersPlot plot(&values);
    plot.widthInches = 5;
    ASSERT_TRUE(plot.build());
    MShape* line = lineShape(plot);
    ASSERT_TRUE(line);
    // A ruler only, never added to the plot: it covers the data's span, 1 to 100, at the plot's
    // width of 5 inches, so its positionOf() gives the distances to expect.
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
    // With marking off there is no fence, and the upper whisker runs to the largest value, 100.
    unmarked.markOutliers = 0;
    ASSERT_TRUE(unmarked.build());
    EXPECT_FALSE(part<MPointElement>(unmarked, "Outlier 1"));
    auto* far = part<MPointElement>(unmarked, "Max Value");
    auto* near = part<MPointElement>(unmarked, "Min Value");
    // The difference between the two whisker ends is the same wherever the figure has been moved,
    // so no start position is needed here.
    EXPECT_NEAR(
        far->position().x - near->position().x, numberLine.positionOf(100) - numberLine.positionOf(1), 1e-6);
}

TEST(BoxPlot, RefusalAndCrowding)
{
    // Three values are one too few for a box plot; the four further down are enough.
    const MDataSet three {1, 2, 3};
    MBoxWhiskersPlot refused(&three);
    EXPECT_FALSE(refused.build());
    // A refused build leaves the chart empty, not half drawn.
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
    // With equal values the quartiles and the median fall on one point. That counts as crowded but
    // is no reason to refuse.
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
    // Dots are direct children of the number line, gathered in the order they were added.
    for (int i = 0; i < line->childCount(); ++i) {
        if (auto* d = dynamic_cast<MPointElement*>(line->childAt(i)))
            dots.push_back(d->position());
    }
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[1].x, dots[0].x);
    EXPECT_EQ(dots[2].x, dots[0].x);
    EXPECT_NEAR(dots[1].y - dots[0].y, 225, 1e-9);
    EXPECT_NEAR(dots[2].y - dots[0].y, 450, 1e-9);
    // The 5 comes second in the data but its dot comes last: dots are added value by value, with
    // the three 3s stacked first. The indices in these checks rely on that order.
    EXPECT_NE(dots[3].x, dots[0].x);
    EXPECT_FALSE(plot.crowded);

    const MDataSet fours {4, 4};
    // A single distinct value leaves no distance between columns to measure, and it is reported as
    // crowded both before and after building.
    MDotPlot same(&fours);
    EXPECT_TRUE(same.willBeCrowded());
    ASSERT_TRUE(same.build());
    EXPECT_TRUE(same.crowded);

    const MDataSet wide {1, 10};
    MDotPlot sized(&wide);
    // From 1 to 10 there are 9 units, and 9 * 225 = 2025 twips, which is 1.40625 inches. The 225
    // is also the height step of stacked dots, so at this width neighbouring columns stand as far
    // apart as dots in a stack.
    EXPECT_DOUBLE_EQ(sized.suggestedWidth(), 1.40625);
    sized.widthInches = 1.0; // 160 twips per unit
    EXPECT_TRUE(sized.willBeCrowded());
    sized.widthInches = 1.40625;
    // At exactly 225 twips per unit the plot is not crowded; the limit itself is allowed.
    EXPECT_FALSE(sized.willBeCrowded());
    const MDataSet empty;
    MDotPlot nothing(&empty);
    EXPECT_FALSE(nothing.build());
}

TEST(DotPlot, CategoryTextsReplaceTheNumbers)
{
    MRealWorldData d = data({1, 2, 2, 3}, {"one", "two", "three"});
    MDotPlot plot(&d);
    // The texts must be in place before build(). There are three for the values 1, 2 and 3, so the
    // repeated 2 shares one text.
    plot.categoryLabels = d.labels;
    ASSERT_TRUE(plot.build());
    const QStringList texts = charttest::labelTexts(plot);
    EXPECT_TRUE(texts.contains("two")) << texts.join(",").toStdString();
    EXPECT_FALSE(texts.contains("2"));
    // Neither text was set on the plot; the title and the axis label come from the data's own
    // title and headers.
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
    // Point 0 is the bar's end on the axis and point 1 the end at its value, with y growing
    // upwards, so comparing the two tells which way the bar goes.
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
        // The verdict expected both from the forecast and from the built chart, which have to
        // agree.
        bool crowded;
    };
    for (const Case& c : {Case {10, false}, Case {20, false}, Case {21, false}, Case {22, true}}) {
        MRealWorldData many;
        // Gives 30, 10, 32, 10, 34 and so on: neighbours always differ and the heights vary
        // widely, so only the number of bars can decide. At the default width 21 bars still pass
        // and 22 do not.
        for (int i = 0; i < c.count; ++i)
            many.values.append(i % 2 ? 10 : 30 + i);
        MBarGraph g(&many, Qt::blue);
        EXPECT_EQ(g.willBeCrowded(), c.crowded) << c.count;
        ASSERT_TRUE(g.build());
        EXPECT_EQ(g.crowded, c.crowded) << c.count;
    }
    // Four bars are far below the count limit, but heights of 40 to 48 differ too little to tell
    // apart easily, which is also reported as crowding.
    MRealWorldData flat = data({40, 44, 48, 42});
    EXPECT_TRUE(MBarGraph(&flat, Qt::blue).willBeCrowded());
    // Repeats count as well: one change among five values passes, while one more repeated 1,
    // making six values, turns the verdict.
    MRealWorldData oneChange = data({1, 1, 1, 1, 2});
    EXPECT_FALSE(MBarGraph(&oneChange, Qt::blue).willBeCrowded());
    MRealWorldData fewChanges = data({1, 1, 1, 1, 1, 2});
    EXPECT_TRUE(MBarGraph(&fewChanges, Qt::blue).willBeCrowded());

    MRealWorldData unlabelled = data({1, 2});
    unlabelled.categoryHeader = "";
    // An empty category header falls back to "Sample", and the constructor already does this,
    // before any build.
    EXPECT_EQ(MBarGraph(&unlabelled, Qt::blue).horizontalAxisLabel, CString("Sample"));
    MRealWorldData tall = data({47, 3});
    EXPECT_DOUBLE_EQ(MBarGraph(&tall, Qt::blue).suggestedHeight(), 2.73125);
    // One value alone makes no bar graph, so build() refuses it.
    MRealWorldData one = data({3});
    EXPECT_FALSE(MBarGraph(&one, Qt::blue).build());
}

TEST(BarGraph, LongCategoryLabelsAllTurn)
{
    // Only the third text is too long to lie flat, yet the other four must turn with it so that
    // the row reads one way. The parts are named from 1, not 0.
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
    // One unit of slack, because the bounding box is in whole numbers while the points are not.
    EXPECT_GE(first.x, axis.left - 1);
    EXPECT_LE(last.x, axis.right - 170 + 1) << "the last point sits at x = m - 1, on the window";
    EXPECT_TRUE(part<MShape>(chart, "Line Plot 1 Dots"));
    EXPECT_TRUE(part<MPointElement>(chart, "Dot 3"));

    MRealWorldData twelve;
    QStringList months;
    for (int i = 0; i < 12; ++i) {
        // Gives 10, 17, 11, 18, 12 and so on up to 22, twelve different values that rise and fall
        // in turn.
        twelve.values.append(10 + (i * 7) % 13);
        months << QString::number(i + 1);
    }
    twelve.labels = months;
    MLineGraphChart labelled(&twelve, Qt::blue);
    // Each of the twelve labels is allowed 200 twips, and 1440 twips make an inch, so the
    // suggestion is 2400 / 1440, about 1.67 inches.
    EXPECT_NEAR(labelled.suggestedWidth(), 12 * 200 / 1440.0, 1e-12);
    ASSERT_TRUE(labelled.build());
    // The first point stands at 0 in the window while its label reads 1; after build() the offset
    // is that difference.
    EXPECT_EQ(labelled.xOffset, 1.0);
    // The labels are cleared in the shared data only after the last check on the labelled chart,
    // and the next chart is constructed afterwards so that it starts without them.
    twelve.labels.clear();
    MLineGraphChart bare(&twelve, Qt::blue);
    // 0.4 inch is 576 twips, and 576 / 12 points gives the 48.
    bare.widthInches = 0.4; // 48 twips a point
    EXPECT_TRUE(bare.willBeCrowded());
    ASSERT_TRUE(bare.build());
    EXPECT_TRUE(bare.crowded);
}

// The values printed beside the points keep clear of the axes and the numbers beyond them: the
// first point stands on the vertical axis and prints to its right, and a text that would still
// reach the axis (a rise too close to it) counts as a collision, forecast and measured.
TEST(LineGraph, PrintedValuesKeepClearOfTheAxes)
{
    struct Case
    {
        // An initializer_list only refers to its numbers. They stay alive here because cases is
        // filled in place by braces; a Case copied to outlive cases would refer to numbers that
        // are gone.
        std::initializer_list<double> values;
        double widthInches;
        bool collides;
    };
    const Case cases[]
        = {{{5.6, 4.1, 4.9, 3.2, 4.4, 2.8}, 2.0, false}, {{2.6, 5.1, 3.9, 6.2, 4.4, 7.3}, 2.0, false},
            {{5.5, 5.5, 4.1, 6.9, 3.3, 6.1}, 2.0, false}, {{1.25, 4.75, 8.5, 3.25, 9.75, 2.5}, 0.75, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<double>(c.values)));
        QStringList years;
        // As many labels as values, six years from 1974 to 1979.
        for (int i = 0; i < int(c.values.size()); ++i)
            years << QString::number(1974 + i);
        MRealWorldData d = data(c.values, years);
        MLineGraphChart chart(&d, Qt::blue);
        chart.widthInches = c.widthInches;
        chart.heightInches = 2.0;
        chart.labelValues = true;
        // The forecast is asked before build() and the measurement after it, from the labels as
        // placed. Both must give the same answer, so a change to the label placement has to be
        // made in the forecast as well.
        EXPECT_EQ(chart.willValueLabelsCollide(), c.collides);
        ASSERT_TRUE(chart.build());
        EXPECT_EQ(chart.valueLabelsCollide(), c.collides);
        // Where a collision is expected, the clearance checked below cannot be asked for.
        if (c.collides)
            continue;
        const MIntRect axis = chart.findChildByName("Line Graph Y-Axis")->boundingRect();
        auto* texts = part<MShape>(chart, "Line Plot 1 Values");
        ASSERT_TRUE(texts);
        for (MLabel* label : collectLabels(*texts)) {
            int left = 0, right = 0, bottom = 0, top = 0;
            ASSERT_TRUE(label->bounds(0, 0, &left, &right, &bottom, &top, true));
            // Strictly greater, so a text that merely touches the axis group fails. The axis box
            // is taken whole, not just its line.
            EXPECT_GT(left, axis.right) << charttest::labelText(*label).toStdString();
        }
    }
}

TEST(ScatterPlot, WindowsDotsAndModelCurve)
{
    MDataSet x, y;
    for (int i = 3; i <= 17; ++i) {
        x.append(i);
        // The points lie on a straight line from (3, 120) to (17, 480). The product is formed in
        // whole numbers before the division, so the last value is 14 * 360 / 14 = 480 exactly, and
        // yMax() can be compared without a tolerance.
        y.append(120 + (i - 3) * 360 / 14.0);
    }
    MScatterPlot plot(&x, &y, Qt::black);
    ASSERT_TRUE(plot.build());
    ASSERT_TRUE(plot.graph);
    // The data begin at 3, but without fitXToData the window starts at 0; it ends at the largest
    // x, 17.
    EXPECT_EQ(plot.graph->xMin(), 0);
    EXPECT_EQ(plot.graph->xMax(), 17);
    EXPECT_EQ(plot.graph->yMax(), 480);
    auto* dots = part<MShape>(plot, "Dots");
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->childCount(), 15);
    const MLinearRegression fit(&y, &x);
    MShape* curve = plot.plotModel(fit, 0xFF0000);
    ASSERT_TRUE(curve);
    // The curve that is returned is already part of the plot, so the caller gets it to look at and
    // not to delete.
    EXPECT_TRUE(plot.holdsElement(curve));
    // The line runs through the dots: the first dot lies on the curve's span.
    const MIntRect c = curve->boundingRect();
    const MPoint firstDot = dynamic_cast<MPointElement*>(dots->childAt(0))->position();
    EXPECT_LE(c.left, firstDot.x + 1);
    // The y axis grows upwards, so the top of the curve's box must reach the last and highest dot,
    // with one unit of slack.
    EXPECT_GE(c.top, dynamic_cast<MPointElement*>(dots->childAt(14))->position().y - 1);

    // One value without any x cannot be fitted. plotModel() answers such a model with null, so its
    // result needs a check before use.
    const MDataSet unfitted {1};
    const MLinearRegression refused(&unfitted, nullptr);
    EXPECT_EQ(plot.plotModel(refused, 0xFF0000), nullptr);

    MScatterPlot fitted(&x, &y, Qt::black);
    fitted.fitXToData = true;
    ASSERT_TRUE(fitted.build());
    MDataSet nine = y;
    // In spite of its name the list now holds 14 values, one fewer than x. With one point left
    // unpaired, build() refuses and adds no parts.
    nine.removeLast();
    MScatterPlot unpaired(&x, &nine, Qt::black);
    EXPECT_FALSE(unpaired.build());
    EXPECT_EQ(unpaired.childCount(), 0);
}

// Every axis of a built scatter plot of x and y prints at least two numbers, each where its value
// lies on the drawing's scale (found from the first and last points).
static void expectReadableAxes(const MScatterPlot& plot, const MDataSet& x, const MDataSet& y)
{
    // An axis moved onto its data is drawn as a group of its own.
    auto axisAt = [&](const char* name) {
        // The name is looked for anywhere in the child's name, so an axis wrapped in a group with
        // a longer name is still found. The first match wins.
        for (int i = 0; i < plot.childCount(); ++i)
            if (plot.childAt(i)->name().find(name) >= 0)
                return plot.childAt(i)->boundingRect();
        // The failure is recorded but does not stop the test, so an empty box is returned for the
        // code that follows.
        ADD_FAILURE() << "no " << name;
        return MIntRect();
    };
    auto* dots = part<MShape>(plot, "Dots");
    ASSERT_TRUE(dots);
    const double axisY = axisAt("X-Axis").centerY(), axisX = axisAt("Y-Axis").centerX();
    // The first and last points set the scale, and the formulas below divide by the differences
    // between them. Callers must pass data whose two end points differ in both x and y.
    const int n = x.size() - 1;
    const MPoint first = dynamic_cast<MPointElement*>(dots->childAt(0))->position();
    const MPoint last = dynamic_cast<MPointElement*>(dots->childAt(n))->position();
    // Runs a straight line through the two end dots. With x from 1997 to 2002 and those dots drawn
    // at 100 and 600, the value 1999 belongs at 100 + 2 * 500 / 5 = 300.
    auto drawnX
        = [&](double v) { return first.x + (v - x.at(0)) * (last.x - first.x) / (x.at(n) - x.at(0)); };
    auto drawnY
        = [&](double v) { return first.y + (v - y.at(0)) * (last.y - first.y) / (y.at(n) - y.at(0)); };
    int alongX = 0, alongY = 0;
    for (MLabel* label : collectLabels(plot)) {
        QString t = charttest::labelText(*label);
        t.remove(QLatin1Char(','));
        bool number = false;
        const double v = t.toDouble(&number);
        // Titles and axis names are labels too; whatever does not read as a number is passed over.
        if (!number)
            continue;
        const MPoint a = label->anchor();
        // A number belongs to the horizontal axis when it hangs less than 120 below it and starts
        // no more than 10 to the left of the vertical one. That slack keeps the number at the
        // corner in the count.
        if (a.y < axisY && axisY - a.y < 120 && a.x >= axisX - 10) {
            ++alongX;
            EXPECT_NEAR(a.x, drawnX(v), 30) << "x number " << t.toStdString();
        }
        // The same test turned on its side: less than 120 to the left of the vertical axis, and no
        // more than 10 below the horizontal one.
        if (a.x < axisX && axisX - a.x < 120 && a.y >= axisY - 10) {
            ++alongY;
            EXPECT_NEAR(a.y, drawnY(v), 30) << "y number " << t.toStdString();
        }
    }
    EXPECT_GE(alongX, 2);
    EXPECT_GE(alongY, 2);
}

// On data far from 0 the axes start at the data, and the corner's number is that start, never a 0
// the axes do not reach: the model plots of the real-world sets, and points by hand.
TEST(ScatterPlot, EveryAxisPrintsTwoNumbersWhereTheirValuesLie)
{
    struct Case
    {
        int points;
        double x0, xStep, y0, yStep;
        // Whether each axis starts at its data or at 0. The cases cover both flags on, both off,
        // and each one on alone.
        bool fitX, fitY;
    };
    const Case cases[] = {{6, 1997, 1, 100000, 9000, true, true}, {6, 1997, 1, 50, 9000, true, true},
        {6, 2000, 2.8, 100000, 9000, true, true}, {15, 2000, 1, 100000, 3000, true, true},
        {15, 3, 1, 120, 25, false, false}, {6, 2000, 2.8, 0, 30, true, false},
        {6, 0, 2, 100000, 9000, false, true}, {6, 1990, 2, 40, 1.5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x0) + ", " + std::to_string(c.y0));
        MDataSet x, y;
        for (int i = 0; i < c.points; ++i) {
            x.append(c.x0 + i * c.xStep);
            // The last term lifts the points off a straight line: for a start of 50 and a step of
            // 9000 they are 50, 13550, 27050, 27050 and so on. The values never fall and the last
            // is the highest, so the end points differ, as expectReadableAxes() needs.
            y.append(c.y0 + i * c.yStep + (i % 3) * c.yStep / 2);
        }
        MScatterPlot plot(&x, &y, Qt::black);
        // A small square leaves room for few ticks, which makes two numbers on each axis the
        // hardest to get.
        plot.widthInches = plot.heightInches = 1.3;
        plot.fitXToData = c.fitX;
        plot.fitYToData = c.fitY;
        ASSERT_TRUE(plot.build());
        expectReadableAxes(plot, x, y);
    }
    // Any set, and the marriage licenses of 2000 to 2014 (100,000 to 145,000 a year).
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        // Both generators are seeded, so a failing seed named in the trace gives the same data
        // again when it is run alone.
        seedRandom(seed);
        seedStatisticsEngine(seed);
        MRealWorldScatterPlotData data;
        // A seed for which no set can be made is passed over, not counted as a failure.
        if (!data.generateSet(6, 0, seed % 2 == 0 ? 104 : 0))
            continue;
        MScatterPlot plot(&data.xValues, &data.yValues, Qt::black);
        // Here the data object sets up and builds the plot, so there is no call of build().
        data.buildScatterPlot(plot, false);
        expectReadableAxes(plot, data.xValues, data.yValues);
    }
}

TEST(ChartBase, TooFewCategoryTextsKeepTheNumbers)
{
    // Two texts for three values: a partial set is dropped as a whole and the bars are numbered 1
    // to 3, so no bar is left without a name.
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
    // The summary title wins over the plain title "Rainfall", and it also heads the value list
    // until a list title of its own is set.
    d.summaryTitle = "Summary";
    EXPECT_EQ(d.summaryChartTitle(), CString("Summary"));
    EXPECT_EQ(d.valueListTitle(), CString("Summary"));
    d.listTitle = "List";
    EXPECT_EQ(d.valueListTitle(), CString("List"));

    // The cast names the constructor that takes a data set, since a bare nullptr has no pointer
    // type of its own. The chart has no data, which the helpers called here do not need.
    MChart chart(static_cast<const MDataSet*>(nullptr), "C");
    chart.setCategoryLabelsFromValues(MDataSet {1234.5, 0.1234567}, true);
    EXPECT_EQ(chart.categoryLabels, QStringList({"1,234.5", "0.1234567"}));
    // With the flag off the grouping comma goes and the digits are cut to six, so 0.1234567
    // becomes 0.123457. The second call replaces the earlier texts and does not add to them.
    chart.setCategoryLabelsFromValues(MDataSet {1234.5, 0.1234567}, false);
    EXPECT_EQ(chart.categoryLabels, QStringList({"1234.5", "0.123457"}));
    chart.addTitleLabel(nullptr);
    EXPECT_EQ(chart.childCount(), 0) << "no title, no label";

    MGeometryGraph spacing2(0, 10, 0, 10, 2880, 2880, false, true, false, true, "G", 1, 1, true);
    const MDataSet odd {3, 5, 7};
    // The graph picks its own tick spacing, so the check applies only where the spacing suits it.
    // At a spacing of 2 the odd values lie midway between ticks and still count as fitting.
    if (spacing2.yTickSpacing() <= 2)
        EXPECT_TRUE(valuesFitTicks(&spacing2, &odd));
    const MDataSet halves {2.5, 4};
    MGeometryGraph unit(0, 5, 0, 5, 2880, 2880, false, true, false, true, "G", 1, 1, true);
    // The next check has a meaning only at a spacing of exactly 1, where 2.5 falls between two
    // ticks and one such value is enough to say no.
    ASSERT_EQ(unit.yTickSpacing(), 1.0);
    EXPECT_FALSE(valuesFitTicks(&unit, &halves));
    MGeometryGraph coarse(0, 100, 0, 100, 1440, 1440, false, true, false, true, "G", 1, 1, true);
    // With ticks 5 or more apart, 3 and 7 lie neither on a tick nor halfway between two, so the
    // set does not fit.
    if (coarse.yTickSpacing() >= 5)
        EXPECT_FALSE(valuesFitTicks(&coarse, &odd));
}

} // namespace test_charts
