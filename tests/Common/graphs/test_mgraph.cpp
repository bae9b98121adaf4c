// The printable graph and its features: pens, expressions, comparisons, answer colours, the integer
// layout of the plot, stored records, and what painting asks of the device.
#include "expression/mexpression.h"
#include "figures/mlineweight.h"
#include "foundation/objects/mexception.h"
#include "graphs/mgraph.h"
#include "graphs/mgraphfeature.h"
#include "objects/mlinearequation.h"
#include "objects/morderedpair.h"

#include "archivesupport.h"
#include "recordingdevice.h"
#include "testsupport.h"

#include <QPainter>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace test_mgraph {

using testsupport::fromHex;
using testsupport::toHex;

namespace {

MGraphPoint point(int x, int y)
{
    return MGraphPoint(MOrderedPair(MExpression(x), MExpression(y)), 0xFF0000, 18, 10);
}

// What the engine saw, copied out of it.
struct Recorded
{
    QStringList calls;
    QVector<QRectF> ellipses;
    QVector<QPainterPath> paths;
    QVector<QPen> pens;
    std::vector<testsupport::RecordedText> texts;
};

Recorded paintRecorded(const MGraph& g)
{
    testsupport::RecordingDevice device(6000);
    {
        QPainter painter(&device);
        g.paintGraph(&painter, MIntPoint(0, 0), false);
    }
    const testsupport::RecordingEngine& e = device.engine;
    return Recorded {e.calls, e.ellipses, e.paths, e.pens, e.texts};
}

} // namespace

TEST(GraphFeatures, PensBrushesAndStyles)
{
    const MGraphFeature plain;
    const QPen pen = plain.pen();
    EXPECT_EQ(pen.color(), QColor(0, 0, 255));
    EXPECT_EQ(pen.width(), 18);
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
    EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);
    EXPECT_EQ(plain.brush().style(), Qt::SolidPattern);
    const MGraphFeature dashed(0x00FF00, 10, 20);
    EXPECT_EQ(dashed.pen().style(), Qt::DashLine);
    EXPECT_EQ(dashed.brush().style(), Qt::CrossPattern);
    EXPECT_EQ(dashed.pen().color(), QColor(0, 255, 0));

    EXPECT_EQ(MVerticalLine(3.0, 0, 25, 10, 50).style(), 20);
    EXPECT_EQ(MVerticalLine(3.0, 0, 25, 10, 40).style(), 20);
    EXPECT_EQ(MVerticalLine(3.0, 0, 25, 10, 60).style(), 10);
}

TEST(GraphFeatures, FunctionsTheirVariablesAndValues)
{
    MGraphFunction f;
    EXPECT_FALSE(f.setExpression(MExpression("x+y")));
    EXPECT_TRUE(f.expression().equalsInteger(1));
    EXPECT_EQ(f.relation(), 90);
    const MGraphFunction g(MExpression("x+y"), 0, 18, 10, 70);
    EXPECT_TRUE(g.expression().equalsInteger(1));
    EXPECT_EQ(g.relation(), 70);

    const MGraphFunction constant(MExpression(4), 0, 18, 10, 90);
    EXPECT_EQ(constant.variable(), 0);
    double v = 0;
    ASSERT_TRUE(constant.valueAt(-3.5, v));
    EXPECT_EQ(v, 4);

    const MGraphFunction recip(MExpression("1/x"), 0, 18, 10, 90);
    EXPECT_EQ(recip.variable(), 'x');
    double out = 123;
    EXPECT_FALSE(recip.valueAt(0, out));
    EXPECT_EQ(out, 123);
    ASSERT_TRUE(recip.valueAt(4, out));
    EXPECT_DOUBLE_EQ(out, 0.25);

    const MGraphFunction withPi(MExpression("pi*t"), 0, 18, 10, 90);
    EXPECT_EQ(withPi.variable(), 't');

    EXPECT_TRUE(MGraphFunction(MExpression("t^2"), 0, 1, 10, 90)
                    .sameFunction(MGraphFunction(MExpression("x^2"), 5, 9, 20, 90)));
    EXPECT_FALSE(MGraphFunction(MExpression("x^2"), 0, 1, 10, 50)
                     .sameFunction(MGraphFunction(MExpression("x^2"), 0, 1, 10, 70)));
}

TEST(Graph, FeatureComparison)
{
    MGraph a, b;
    EXPECT_TRUE(a.sameFeatures(b));
    a.addVerticalLine(MVerticalLine(2, 0, 18, 10, 40));
    b.addVerticalLine(MVerticalLine(2, 0xFF, 18, 10, 90));
    EXPECT_TRUE(a.sameFeatures(b));

    MGraph c, d;
    c.addPoint(point(1, 1));
    c.addPoint(point(1, 1));
    d.addPoint(point(1, 1));
    d.addPoint(point(2, 2));
    EXPECT_TRUE(c.sameFeatures(d));
    EXPECT_FALSE(d.sameFeatures(c));

    MGraph e;
    e.addFunction(MGraphFunction(MExpression("x^2"), 0, 18, 10, 90));
    EXPECT_FALSE(e.sameFeatures(MGraph()));
}

TEST(Graph, AnswerColoursAndCopies)
{
    MGraph g;
    g.addFunction(MGraphFunction(MExpression("x"), 0, 18, 10, 90));
    g.addVerticalLine(MVerticalLine(1, 0, 18, 10, 90));
    g.addPoint(point(0, 0));
    g.setAnswerColouring(true);
    EXPECT_EQ(g.functions()[0]->colour(), 0x0A0AFF);
    EXPECT_EQ(g.verticalLines()[0]->colour(), 0x0505F0);
    EXPECT_EQ(g.points()[0]->colour(), 0x0000FF);
    EXPECT_EQ(g.shadeColour(), 0xC8C8FF);
    g.functions()[0]->setColour(7);
    g.setAnswerColouring(true); // no change: no recolouring
    EXPECT_EQ(g.functions()[0]->colour(), 7);
    g.setAnswerColouring(false);
    EXPECT_EQ(g.functions()[0]->colour(), 7);

    MGraph copy(g);
    EXPECT_EQ(copy.functions().size(), 1u);
    EXPECT_NE(copy.functions()[0].get(), g.functions()[0].get());
    EXPECT_EQ(copy.shadeColour(), 0xC8C8FF);
    copy = copy; // self-assignment keeps the features
    EXPECT_EQ(copy.points().size(), 1u);

    MGraph blank(-3, 3, -3, 3, 2, 2);
    blank.copyFeaturesFrom(g);
    EXPECT_EQ(blank.xmin(), -3);
    EXPECT_EQ(blank.verticalLines().size(), 1u);
}

TEST(Graph, LinearEquationsBecomeFeatures)
{
    MGraph g;
    g.addLinearEquation(MLinearEquation(2, 4, 8, false));
    ASSERT_EQ(g.functions().size(), 1u);
    double v = 0;
    ASSERT_TRUE(g.functions()[0]->valueAt(2, v));
    EXPECT_DOUBLE_EQ(v, 1.0); // y = -x/2 + 2
    EXPECT_EQ(g.functions()[0]->colour(), 0xD20000);
    EXPECT_EQ(g.functions()[0]->width(), 25);
    g.addLinearEquation(MLinearEquation(3, 0, 6, false));
    ASSERT_EQ(g.verticalLines().size(), 1u);
    EXPECT_EQ(g.verticalLines()[0]->x(), 2.0);
    // No x and no y: no line to add.
    g.addLinearEquation(MLinearEquation(0, 0, 5, false));
    EXPECT_EQ(g.functions().size() + g.verticalLines().size(), 2u);
}

TEST(GraphLayout, TickStepTable)
{
    const struct
    {
        double inches;
        qint64 range;
        int step;
    } rows[] = {
        {3, 10, 1},
        {3, 200, 10},
        {5, 20, 1},
        {2, 20, 2},
        {3, 100, 5},
        {1, 1000, 200},
        {0.5, 2000000000LL, 500000000},
        // Lengths and ranges that give no ticks give the step 1, never a loop.
        {0, 10, 1},
        {-1, 10, 1},
        {std::nan(""), 10, 1},
        {3, 0, 1},
        // The largest power of ten an int holds ends the search.
        {1e-9, 4294967295LL, 1000000000},
    };
    for (const auto& r : rows)
        EXPECT_EQ(printableTickStep(r.inches, r.range), r.step) << r.inches << " " << r.range;
}

TEST(GraphLayout, BoxSizesAndWhatCanPaint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        int xmin, xmax, ymin, ymax;
        double h, w;
        int boxW, boxH;
    } rows[] = {
        {-5, 5, -5, 5, 3, 3, 4820, 4820},
        {0, 10, 0, 6, 1.5, 2.5, 4100, 2660},
        {1, 10, -5, 5, 3, 3, 0, 0},
        {-5, 5, 1, 5, 3, 3, 0, 0},
        {5, -5, -5, 5, 3, 3, 0, 0},
        {-5, 5, -5, 5, 0, 3, 0, 0},
        {-5, 5, -5, 5, 3, nan, 0, 0},
        {-5, 5, -5, 5, inf, 3, 0, 0},
        {-5, 5, -5, 5, 3, 1e12, 0, 0},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1, 1, 1, 1, 1940, 1940},
    };
    for (const auto& r : rows) {
        const MGraph g(r.xmin, r.xmax, r.ymin, r.ymax, r.h, r.w);
        const MIntPoint size = g.paintGraph(nullptr, MIntPoint(0, 0), true);
        EXPECT_EQ(size.x, r.boxW) << r.xmin << " " << r.xmax << " " << r.w;
        EXPECT_EQ(size.y, r.boxH) << r.xmin << " " << r.xmax << " " << r.h;
        // Painting a graph that cannot paint asks nothing of the device.
        if (r.boxW == 0) {
            EXPECT_TRUE(paintRecorded(g).calls.isEmpty());
        }
    }
    int xs = 0, ys = 0;
    MGraph(-100, 100, -10, 10, 5, 3).tickSteps(xs, ys);
    EXPECT_EQ(xs, 10);
    EXPECT_EQ(ys, 1);
    MIntPoint at(100, 200);
    const MBoxSize box = MGraph().draw(nullptr, at, 1);
    EXPECT_EQ(box.width(), 4820);
    EXPECT_EQ(box.depth(), 4820);
    EXPECT_EQ(at.x, 100);
}

TEST(GraphLayout, PlotFrameTable)
{
    const struct
    {
        int xmin, xmax, ymin, ymax;
        double h, w;
        qint64 right, bottom, yAxisX, xAxisY, xFirst, xLast, yFirst, yLast;
    } rows[] = {
        // -5 ... 5 on 3 x 3 inches: the axes cross at the middle of the 4820 box.
        {-5, 5, -5, 5, 3, 3, 4570, -4570, 2410, -2410, -5, 5, -5, 5},
        // The origin on the border.
        {0, 10, 0, 6, 1.5, 2.5, 3850, -2410, 250, -2410, 0, 10, 0, 6},
        // Ticks every 10 over -100 ... 100; the first and last ticks truncate toward zero.
        {-95, 105, -7, 3, 2, 3, 4570, -3130, 250 + 95 * 4320 / 200, -250 - 3 * 2880 / 10, -90, 100, -7, 3},
    };
    for (const auto& r : rows) {
        const MGraph g(r.xmin, r.xmax, r.ymin, r.ymax, r.h, r.w);
        ASSERT_TRUE(g.canPaint());
        const MGraph::PlotFrame f = g.plotFrame(MIntPoint(0, 0));
        EXPECT_EQ(f.left, 250);
        EXPECT_EQ(f.top, -250);
        EXPECT_EQ(f.right, r.right) << r.xmin;
        EXPECT_EQ(f.bottom, r.bottom) << r.xmin;
        EXPECT_EQ(f.yAxisX, r.yAxisX) << r.xmin;
        EXPECT_EQ(f.xAxisY, r.xAxisY) << r.xmin;
        EXPECT_EQ(f.xFirst, r.xFirst) << r.xmin;
        EXPECT_EQ(f.xLast, r.xLast) << r.xmin;
        EXPECT_EQ(f.yFirst, r.yFirst) << r.xmin;
        EXPECT_EQ(f.yLast, r.yLast) << r.xmin;
    }
    // The origin handed in moves everything.
    const MGraph::PlotFrame moved = MGraph().plotFrame(MIntPoint(100, -300));
    EXPECT_EQ(moved.yAxisX, 2510);
    EXPECT_EQ(moved.xAxisY, -2710);
    EXPECT_EQ(moved.X(-5, -5), 350);
    EXPECT_EQ(moved.Y(5, -5), -550);
}

TEST(GraphLayout, GridLinesAndNumbers)
{
    const MGraph g; // -5 ... 5 on 3 x 3 inches
    const Recorded e = paintRecorded(g);
    // Grid: every tick but 0 on both axes.
    int greyLines = 0;
    for (int i = 0; i < e.pens.size(); ++i)
        if (e.pens[i].color() == QColor(130, 130, 130))
            ++greyLines;
    EXPECT_EQ(greyLines, 20);

    // Numbers: -5 ... 5 on the x axis (0 once, left of the y axis), -5 ... 5 but 0 on the y axis.
    QStringList texts;
    for (const auto& t : e.texts)
        texts << t.text;
    EXPECT_EQ(texts.size(), 21) << texts.join(",").toStdString();
    EXPECT_EQ(texts.count("0"), 1);
    EXPECT_EQ(texts.count("5"), 2);
    EXPECT_EQ(texts.count("-1"), 2);
    for (const auto& t : e.texts)
        EXPECT_EQ(t.colour, QColor(60, 60, 60));

    MGraph answer;
    answer.setAnswerColouring(true);
    for (const auto& t : paintRecorded(answer).texts)
        EXPECT_EQ(t.colour, QColor(200, 10, 10));

    MGraph bare;
    bare.setShowGrid(false);
    bare.setShowNumbers(false);
    EXPECT_TRUE(paintRecorded(bare).texts.empty());
}

TEST(GraphLayout, GridPenLevelsStayInRange)
{
    const MGraph g;
    EXPECT_EQ(g.gridPen().color(), QColor(130, 130, 130));
    EXPECT_EQ(g.gridPen().capStyle(), Qt::SquareCap);
    {
        MLineWeightScope thin(0.25);
        EXPECT_EQ(g.gridPen().color(), QColor(255, 255, 255));
        EXPECT_DOUBLE_EQ(g.gridPen().widthF(), 2.0);
    }
    MGraph a;
    a.setAnswerColouring(true);
    EXPECT_EQ(a.gridPen().color(), QColor(180, 4, 4));
}

TEST(GraphPainting, CurvesShadingAndPoints)
{
    MGraph g;
    g.setShowGrid(false);
    g.setShowNumbers(false);
    g.addFunction(MGraphFunction(MExpression("x"), 0x0000FF, 18, 10, 50));
    const Recorded e = paintRecorded(g);
    // The shaded region is filled with the shade colour, above y = x: it touches the top-left corner
    // (250, 250) and not the bottom-right one.
    // The fill is the first thing painted.
    ASSERT_FALSE(e.paths.isEmpty());
    ASSERT_EQ(e.calls.value(0), "path");
    EXPECT_TRUE(e.paths[0].contains(QPointF(400, -400)));
    EXPECT_TRUE(e.paths[0].contains(QPointF(2400, -1000)));
    EXPECT_FALSE(e.paths[0].contains(QPointF(4500, -4500)));
    EXPECT_FALSE(e.paths[0].contains(QPointF(2600, -2500)));
    // The strict relation dashes the curve.
    bool dashed = false;
    for (const QPen& pen : e.pens)
        if (pen.color() == QColor(255, 0, 0) && pen.style() == Qt::DashLine)
            dashed = true;
    EXPECT_TRUE(dashed);

    // Points whose coordinates have no value are passed over; far points do not overflow.
    MGraph p;
    p.addPoint(point(1, 1));
    p.addPoint(MGraphPoint(MOrderedPair(MExpression("1/0"), MExpression(1)), 0, 18, 10));
    p.addPoint(MGraphPoint(MOrderedPair(MExpression(1e300), MExpression(1)), 0, 18, 10));
    const Recorded pe = paintRecorded(p);
    ASSERT_EQ(pe.ellipses.size(), 1);
    // Centre (trunc(6 * 4320) / 10 + 251, -(trunc(4 * 4320) / 10) - 251).
    EXPECT_EQ(pe.ellipses[0].center(), QPointF(2592 + 251, -(1728 + 251)));
}

// The stroked curve lies on the function and inside the plot area: every vertex maps back to a point
// of the curve (to the truncation of one twip) or to the clamped point where it leaves the window.
TEST(GraphPainting, CurveVerticesLieOnTheFunction)
{
    const char* corpus[] = {"x", "x^2/2-3", "1/x", "sqrt(x+4)", "x^3/10-x", "2-abs(x)"};
    for (const char* text : corpus) {
        MGraph g;
        g.setShowGrid(false);
        g.setShowNumbers(false);
        const MGraphFunction f(MExpression(text), 0x00AA00, 18, 10, 90);
        g.addFunction(f);
        const Recorded e = paintRecorded(g);
        // The curve is the one path stroked in the function's colour.
        int pathIndex = -1, paths = 0;
        for (int i = 0; i < e.calls.size(); ++i) {
            if (e.calls[i] != "path")
                continue;
            if (e.pens.value(i).color() == QColor(0, 0xAA, 0))
                pathIndex = paths;
            ++paths;
        }
        ASSERT_GE(pathIndex, 0) << text;
        const QPainterPath& curve = e.paths[pathIndex];
        int vertices = 0;
        for (int k = 0; k < curve.elementCount(); ++k) {
            const QPainterPath::Element el = curve.elementAt(k);
            ASSERT_GE(el.x, 250 - 0.5) << text;
            ASSERT_LE(el.x, 4570 + 0.5) << text;
            ASSERT_LE(el.y, -250 + 0.5) << text;
            ASSERT_GE(el.y, -4570 - 0.5) << text;
            const double gx = -5 + (el.x - 250) / 432.0;
            const double gy = 5 - (-el.y - 250) / 432.0;
            double want = 0;
            // Each vertex was sampled at most one twip to the right of where it is drawn.
            bool near = false;
            for (double dx : {0.0, 1 / 432.0}) {
                if (!f.valueAt(gx + dx, want))
                    continue;
                const double clamped = std::max(-5.0, std::min(5.0, want));
                near = near || std::fabs(clamped - gy) <= 2.0 / 432 + 0.03;
            }
            EXPECT_TRUE(near) << text << " at " << gx << ", " << gy;
            ++vertices;
        }
        EXPECT_GT(vertices, 100) << text;
    }
}

// Where a curve comes back after samples without a value, its shading starts one sample (1/96 inch)
// to the left, not one sample's worth of graph units scaled by the plot width (ten times as far here).
TEST(GraphPainting, ShadingResumesOneSampleLeft)
{
    MGraph g;
    g.setShowGrid(false);
    g.setShowNumbers(false);
    g.addFunction(MGraphFunction(MExpression("sqrt(x^2-1)"), 0x0000FF, 18, 10, 60));
    const Recorded e = paintRecorded(g);
    ASSERT_EQ(e.calls.value(0), "path");
    // (0.75, -4) lies in the gap (-1, 1) where the curve has no values.
    EXPECT_FALSE(e.paths[0].contains(QPointF(250 + 5.75 * 432, -(250 + 9 * 432))));
    // (3, -4) lies below the curve.
    EXPECT_TRUE(e.paths[0].contains(QPointF(250 + 8 * 432, -(250 + 9 * 432))));
}

TEST(GraphPainting, FirstSampleWithoutValue)
{
    // sqrt(x + 4) has no value before x = -4: those samples, having no earlier value to hold, draw and
    // shade nothing; the curve and its shading start where it has values.
    MGraph g;
    g.setShowGrid(false);
    g.setShowNumbers(false);
    g.addFunction(MGraphFunction(MExpression("sqrt(x+4)"), 0x0000FF, 18, 10, 60));
    const Recorded e = paintRecorded(g);
    ASSERT_EQ(e.calls.value(0), "path");
    EXPECT_FALSE(e.paths[0].contains(QPointF(250 + 216, -(250 + 2160 + 500)))) << "shading without values";
    // Below the curve at x = -2 (y = 1.41): shaded.
    EXPECT_TRUE(e.paths[0].contains(QPointF(250 + 3 * 432, -(250 + 2160 + 100))));
}

TEST(GraphRecords, GoldenBytesAndRoundTrips)
{
    const MGraph plain;
    const QByteArray bytes = testsupport::storeRecord(plain);
    EXPECT_EQ(toHex(bytes),
        toHex(fromHex("01000000 FBFFFFFF 05000000 FBFFFFFF 05000000 0000000000000840 0000000000000840"
                      "01000000 01000000 0000 0000 0000")));

    MGraph g(0, 10, 0, 6, 1.5, 2.5);
    g.setShowNumbers(false);
    g.setAnswerColouring(true);
    g.setShadeColour(0x123456);
    g.addFunction(MGraphFunction(MExpression("t^2-1"), 0x11, 20, 20, 70));
    g.addVerticalLine(MVerticalLine(2.5, 0x22, 30, 10, 40));
    g.addPoint(point(3, -2));
    const QByteArray gb = testsupport::storeRecord(g);
    // The window and then height before width.
    EXPECT_EQ(toHex(gb.left(36)),
        toHex(fromHex("01000000 00000000 0A000000 00000000 06000000 000000000000F83F 0000000000000440")));
    MGraph back;
    EXPECT_EQ(testsupport::loadRecord(back, gb), 0);
    EXPECT_EQ(back.ymax(), 6);
    EXPECT_EQ(back.heightInches(), 1.5);
    EXPECT_EQ(back.widthInches(), 2.5);
    EXPECT_FALSE(back.showNumbers());
    EXPECT_FALSE(back.answerColouring()); // not stored
    EXPECT_EQ(back.shadeColour(), 0xDCDCDC);
    EXPECT_TRUE(back.sameFeatures(g) && g.sameFeatures(back));
    EXPECT_EQ(back.functions()[0]->variable(), 't');
    EXPECT_EQ(back.functions()[0]->relation(), 70);
    EXPECT_EQ(back.verticalLines()[0]->style(), 20);
    EXPECT_EQ(toHex(testsupport::storeRecord(back)), toHex(gb));

    auto loaded = testsupport::loadObject(testsupport::storeObject(&g));
    ASSERT_NE(dynamic_cast<MGraph*>(loaded.get()), nullptr);
}

TEST(GraphRecords, FeatureRecords)
{
    const MVerticalLine line;
    EXPECT_EQ(toHex(testsupport::storeRecord(line)),
        toHex(fromHex("01000000 0000FF00 12000000 0A000000 01000000 000000000000F0BF 5A000000")));
    MVerticalLine back(9, 9, 9, 9, 9);
    testsupport::loadRecord(back, testsupport::storeRecord(line));
    EXPECT_EQ(back.x(), -1.0);
    EXPECT_EQ(back.relation(), 90);

    // The function's letter is one byte after the expression.
    const MGraphFunction f(MExpression(3), 0, 18, 10, 90);
    const QByteArray fb = testsupport::storeRecord(f);
    EXPECT_EQ(toHex(fb.right(5)), toHex(fromHex("00 5A000000")));

    EXPECT_THROW(testsupport::loadRecord(back, fromHex("02000000 00000000 00000000 00000000")),
        MLoadingFutureVersionException);
    MGraph g;
    EXPECT_THROW(testsupport::loadRecord(g, fromHex("02000000")), MLoadingFutureVersionException);
    // A list count beyond the bytes left is refused, not allocated.
    MGraph cut;
    EXPECT_ANY_THROW(testsupport::loadRecord(cut,
        fromHex("01000000 FBFFFFFF 05000000 FBFFFFFF 05000000 0000000000000840 0000000000000840"
                "01000000 01000000 FFFF")));
}

} // namespace test_mgraph
