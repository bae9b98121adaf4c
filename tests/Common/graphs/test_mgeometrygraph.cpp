// The coordinate plane: its window and conversions, its stored record, the axes, grid and tick
// labels that buildAxes names, points, and the edits that find those parts by name.
#include "graphs/mgeometrygraph.h"
#include "graphs/mgraphobject.h"
#include "notation/mmathobject.h"

#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "figures/mlineweight.h"
#include "figures/mpointelement.h"
#include "figures/msimplecircle.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/objects/mexception.h"
#include "notation/mlabel.h"
#include "notation/mlineartext.h"
#include "objects/morderedpair.h"
#include "values/mpoint.h"

#include "../figures/figuretest.h"
#include "graphtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace test_mgeometrygraph {

using namespace figuretest;
using graphtest::all;
using graphtest::childNames;

namespace {

template <class T> std::vector<std::string> leafNames(const MShape& shape)
{
    std::vector<std::string> out;
    for (T* e : all<T>(shape))
        out.emplace_back(e->name().constData());
    return out;
}

} // namespace

TEST(GeometryGraph, DefaultGraphHasNoWindowNoSpacingsAndConvertsToZero)
{
    MGeometryGraph g;
    int a = 1, b = 1, c = 1, d = 1;
    g.getWindow(a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({0, 0, 0, 0}));
    EXPECT_EQ(g.width(), 0.0);
    EXPECT_STREQ(g.xAxisName().constData(), "x");
    EXPECT_STREQ(g.yAxisName().constData(), "y");
    EXPECT_EQ(g.xLabelStyle(), 1);
    EXPECT_EQ(g.yLabelStyle(), 1);
    EXPECT_EQ(g.xTickSpacing(), -1.0);
    EXPECT_EQ(g.yTickSpacing(), -1.0);
    EXPECT_FALSE(g.isOnYTick(0.0));
    // An empty window divides by nothing: every conversion is 0, finite.
    MPoint p(3, 4);
    g.pointToGraph(p);
    EXPECT_EQ(p, MPoint(0, 0));
    EXPECT_EQ(g.xToDrawing(5), 0.0);
    EXPECT_EQ(g.plotCurve(MExpression("x"), 0, 14, true, 0, nullptr, false, 0), nullptr);
}

TEST(GeometryGraph, ConversionsScalePerAxis)
{
    MGeometryGraph g;
    g.setWindowAndSize(-10, 10, -5, 5, 1440, 2880);
    EXPECT_DOUBLE_EQ(g.xToDrawing(1), 144);
    EXPECT_DOUBLE_EQ(g.yToDrawing(1), 144);
    const MPoint q(2, -3);
    EXPECT_EQ(g.drawingPointOf(q), MPoint(288, -432));
    EXPECT_EQ(q, MPoint(2, -3));
    MVector v(1, 1);
    EXPECT_EQ(g.vectorToDrawing(v), MPoint(144, 144));
    EXPECT_EQ(v, MVector(144, 144));
    MPoint back(288, -432);
    EXPECT_EQ(g.pointToGraph(back), MPoint(2, -3));
    EXPECT_TRUE(g.containsXY(10, 5));
    EXPECT_TRUE(g.containsPoint(MPoint(-10, -5)));
    EXPECT_FALSE(g.containsXY(10.000001, 0));
    EXPECT_FALSE(g.containsXY(std::nan(""), 0));
    MPointElement dot(MPoint(2, 1));
    g.mapElementToDrawing(dot);
    EXPECT_EQ(dot.position(), MPoint(288, 144));
    g.mapElementToGraph(dot);
    EXPECT_EQ(dot.position(), MPoint(2, 1));
}

TEST(GeometryGraph, RecordHoldsSizeWindowAndNamesOnly)
{
    MGeometryGraph g("G");
    g.setWindowAndSize(-3, 4, -2, 5, 1000, 1500);
    g.setXAxisName("t");
    const QByteArray expected = newClass("MGeometryGraph") + elementPart("G") + i32(2) + i16(0) + i32(1)
        + i32(2) + f64(1500) + f64(1000) + i32(-3) + i32(4) + i32(-2) + i32(5) + str("t") + str("y");
    EXPECT_EQ(store(&g).toHex(), expected.toHex());

    MGeometryGraph built(-10, 10, -10, 10, 2880, 2880, true, true, false, true, "P", 3, 2, false);
    auto back = roundTrip(built);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->childCount(), built.childCount());
    EXPECT_TRUE(back->isSameFigure(built));
    EXPECT_EQ(back->xMax(), 10);
    EXPECT_EQ(back->width(), 2880);
    // Styles and spacings are not part of the record.
    EXPECT_EQ(back->xLabelStyle(), 1);
    EXPECT_EQ(back->xTickSpacing(), -1.0);
    EXPECT_EQ(store(back.get()), store(&built));
}

TEST(GeometryGraph, LoadingOlderNewerAndDamagedRecords)
{
    const QByteArray shape = newClass("MGeometryGraph") + elementPart("") + i32(2) + i16(0) + i32(1);
    auto old = load(shape + i32(1) + f64(10) + f64(20) + i32(0) + i32(1) + i32(0) + i32(2));
    auto* g = dynamic_cast<MGeometryGraph*>(old.get());
    ASSERT_TRUE(g);
    EXPECT_STREQ(g->xAxisName().constData(), "x");
    EXPECT_STREQ(g->yAxisName().constData(), "y");
    EXPECT_EQ(g->height(), 20);

    const QByteArray tail = i32(0) + i32(1) + i32(0) + i32(1) + str("x") + str("y");
    EXPECT_THROW(load(shape + i32(3) + f64(1) + f64(1) + tail), MLoadingFutureVersionException);
    // Sizes that would reach a division or an integer conversion as infinities.
    for (double bad : {std::nan(""), HUGE_VAL, -1.0})
        EXPECT_THROW(load(shape + i32(2) + f64(bad) + f64(1) + tail), MArchiveEndOfFile) << bad;
    EXPECT_THROW(load(shape + i32(2) + f64(1)), MArchiveEndOfFile);
    // An empty window loads (a new graph stores one) and plots nothing.
    auto empty = load(
        shape + i32(2) + f64(100) + f64(100) + i32(5) + i32(5) + i32(0) + i32(1) + str("x") + str("y"));
    auto* e = dynamic_cast<MGeometryGraph*>(empty.get());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->xScale(), 0.0);
    EXPECT_EQ(e->plotExpression(MExpression("x"), 0, 0, true, true, true, true, 0, nullptr), nullptr);
    EXPECT_EQ(e->addPoint(MPoint(5, 0)) != nullptr, true);
}

TEST(GeometryGraph, CopyKeepsEverythingTheRecordDropsToo)
{
    MGeometryGraph g(-10, 10, -10, 10, 2880, 2880, false, true, false, false, "G", 3, 1, false);
    MGeometryGraph copy(g);
    EXPECT_EQ(copy.xLabelStyle(), 3);
    EXPECT_EQ(copy.xTickSpacing(), g.xTickSpacing());
    EXPECT_EQ(copy.childCount(), g.childCount());
    EXPECT_STREQ(copy.name().constData(), "G");
    auto cloned = g.clone();
    EXPECT_TRUE(dynamic_cast<MGeometryGraph*>(cloned.get()));
}

struct SpacingCase
{
    double length, range;
    int style;
    bool wholeSteps;
    double step;
    const char* exact; // linear text of the exact step; null: not checked
};

TEST(GeometryGraph, TickSpacingTable)
{
    const double pi = M_PI;
    const SpacingCase cases[] = {
        {2880, 20, 1, false, 2, "2"}, // 144 per unit: 1 is too short, 2 fits
        {2880, 1, 1, false, 0.1, "1 / 10"},
        {2880, 1, 1, true, 1, "1"},
        {2880, 4, 1, false, 0.25, "1 / 4"}, // 720: 1/10 gives 72, 1/4 gives 180
        {2880, 8, 1, false, 0.5, "1 / 2"},
        {2880, 200, 1, false, 20, "20"}, // u = 100: u/5 = 20 gives 288
        {2880, 1000, 1, false, 100, "100"}, // 2.88 per unit: 20, 25 and 50 too short
        {2880, 600, 1, false, 50, "50"}, // 4.8: u/4 = 25 gives 120, u/2 = 50 gives 240
        {2880, 360, 2, false, 30, "30"},
        {2880, 36000, 2, false, 2880, "2880"}, // past the table: 720 doubled
        {2880, 7, 3, false, pi / 4, nullptr},
        {2880, 2, 3, false, pi / 12, nullptr},
        {2880, 100, 3, false, 2 * pi, nullptr}, // 28.8 per unit: pi gives 90, 2 pi 181
        {2880, 20, 7, false, 1, nullptr}, // unknown style
        {2880, 0, 1, false, 1, nullptr}, // no extent
        {0, 20, 1, false, 1, nullptr},
    };
    for (const SpacingCase& c : cases) {
        MExpression out;
        const double got = MGeometryGraph::tickSpacing(c.length, c.range, out, c.style, c.wholeSteps);
        EXPECT_NEAR(got, c.step, 1e-12) << c.length << " " << c.range << " style " << c.style;
        if (c.exact) {
            EXPECT_STREQ(toLinearText(out).constData(), c.exact) << c.range;
        }
    }
    MExpression pi4;
    MGeometryGraph::tickSpacing(2880, 7, pi4, 3, false);
    double v = 0;
    ASSERT_TRUE(pi4.evaluate(v));
    EXPECT_NEAR(v, pi / 4, 1e-15);
    EXPECT_STREQ(toLinearText(pi4).constData(), "PI / 4");
}

TEST(GeometryGraph, BuildAxesNamesEveryPartInOrder)
{
    MGeometryGraph g(-3, 3, -2, 2, 1920, 2880, true, true, false, true, "G", 1, 1, true);
    EXPECT_EQ(g.xGridSpacing(), 1.0);
    EXPECT_EQ(g.yGridSpacing(), 1.0);
    EXPECT_EQ(g.xFineSpacing(), -1.0);
    const std::vector<std::string> expected = {"G X-Axis Group", "G Y-Axis Group", "G x = -3", "G x = -2",
        "G x = -1", "G x = 1", "G x = 2", "G x = 3", "G y = -2", "G y = -1", "G y = 1", "G y = 2",
        "G x = -3 Label", "G x = -2 Label", "G x = -1 Label", "G x = 1 Label", "G x = 2 Label",
        "G x = 3 Label", "G y = -2 Label", "G y = -1 Label", "G y = 1 Label", "G y = 2 Label"};
    EXPECT_EQ(childNames(g), expected);
    ASSERT_TRUE(g.findXAxis());
    ASSERT_TRUE(g.findYAxis());
    EXPECT_EQ(leafNames<MLabel>(*g.findXAxis()), std::vector<std::string>({"G X-Axis Label"}));
    EXPECT_EQ(leafNames<MLabel>(*g.findYAxis()), std::vector<std::string>({"G Y-Axis Label"}));
    // Both axes overshoot the window by 170 on both sides and carry two arrowheads.
    auto* x = dynamic_cast<MLineSegment*>(g.findXAxis());
    ASSERT_TRUE(x);
    EXPECT_EQ(x->startPoint(), MPoint(-1440 - 170, 0));
    EXPECT_EQ(x->endPoint(), MPoint(1440 + 170, 0));
    EXPECT_EQ(all<MSimplePolygon>(*x).size(), 2u);
    EXPECT_EQ(x->segment()->style.width(), 14);
    // Grid lines span the window exactly; whole values are the strong grey.
    auto* line = dynamic_cast<MSimpleLineSegment*>(g.childAt(2));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->startPoint(), MPoint(-1440, -960));
    EXPECT_EQ(line->endPoint(), MPoint(-1440, 960));
    EXPECT_EQ(line->style.colorValue(), 0x646464);
    EXPECT_EQ(line->style.width(), 8);
    // Tick labels hang below the x axis and stand left of the y axis.
    auto* xl = dynamic_cast<MLabel*>(g.findChildByName("G x = 2 Label"));
    ASSERT_TRUE(xl);
    EXPECT_EQ(xl->anchor(), MPoint(960, -7));
    EXPECT_EQ(xl->alignment(), 12);
    auto* yl = dynamic_cast<MLabel*>(g.findChildByName("G y = -1 Label"));
    ASSERT_TRUE(yl);
    EXPECT_EQ(yl->anchor(), MPoint(-7, -480));
    EXPECT_EQ(yl->alignment(), 66);
}

TEST(GeometryGraph, EmptyNameGivesLeadingSpaceNamesTrimmed)
{
    MGeometryGraph g(0, 2, 0, 2, 960, 960, false, true, false, false, "", 1, 1, true);
    // Names are stored trimmed, so "%s x = %g" of an empty name reads "x = 1".
    EXPECT_EQ(childNames(g),
        std::vector<std::string>({"X-Axis Group", "Y-Axis Group", "x = 1", "x = 2", "y = 1", "y = 2"}));
    // A window that starts at 0: the axis starts at the origin, one arrowhead.
    auto* x = dynamic_cast<MLineSegment*>(g.childAt(0));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->startPoint(), MPoint(0, 0));
    EXPECT_EQ(x->endPoint(), MPoint(960 + 170, 0));
    EXPECT_EQ(all<MSimplePolygon>(*x).size(), 1u);
    // The edits that look for " x = " after the first character leave such a graph alone.
    g.removeFractionalXGridLines();
    EXPECT_EQ(g.childCount(), 6);
}

TEST(GeometryGraph, FineSpacingAndEqualScale)
{
    MGeometryGraph fine(0, 1, 0, 1, 2880, 2880, false, true, false, false, "F", 1, 1, false);
    EXPECT_EQ(fine.xGridSpacing(), 1.0);
    EXPECT_DOUBLE_EQ(fine.xFineSpacing(), 0.1);
    EXPECT_DOUBLE_EQ(fine.xTickSpacing(), 0.1);
    EXPECT_TRUE(fine.isOnYTick(0.3));
    EXPECT_FALSE(fine.isOnYTick(0.35));
    // Nine inner lines: the one at 0 is the axis.
    EXPECT_EQ(all<MSimpleLineSegment>(fine).size(), 2u + 10u + 10u);
    auto* light = dynamic_cast<MSimpleLineSegment*>(fine.findChildByName("F x = 0.5"));
    ASSERT_TRUE(light);
    EXPECT_EQ(light->style.colorValue(), 0xD2D2D2);

    MGeometryGraph eq(-10, 10, -5, 5, 2880, 2880, false, false, true, false, "E", 1, 1, false);
    EXPECT_EQ(eq.height(), 1440);
    EXPECT_EQ(eq.width(), 2880);
    EXPECT_EQ(eq.xGridSpacing(), -1.0);
}

TEST(GeometryGraph, DegreeAndPiLabels)
{
    MGeometryGraph deg(0, 360, -1, 1, 1440, 2880, false, false, false, true, "D", 2, 1, false);
    // Steps of 30 degrees, every fourth labelled: "120" then the degree sign.
    EXPECT_EQ(childNames(deg),
        std::vector<std::string>({"D X-Axis Group", "D Y-Axis Group", "D x = 120 Label", "D x = 240 Label",
            "D x = 360 Label", "D y = -1 Label", "D y = -0.5 Label", "D y = 0.5 Label", "D y = 1 Label"}));
    auto* l = dynamic_cast<MLabel*>(deg.findChildByName("D x = 120 Label"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->content().count(), 2);
    MGeometryGraph pi(0, 7, -2, 2, 1440, 2880, false, true, false, true, "P", 3, 1, false);
    EXPECT_NEAR(pi.xFineSpacing(), M_PI / 4, 1e-12);
    // Grid lines every pi/4 named by their decimal value; labels kept exact, every second one.
    EXPECT_TRUE(pi.findChildByName("P x = 0.785398"));
    std::vector<std::string> xs;
    for (MLabel* label : all<MLabel>(pi))
        if (label->name().find(" x = ") > 0)
            xs.emplace_back(label->name().constData());
    EXPECT_EQ(xs,
        std::vector<std::string>(
            {"P x = PI / 2 Label", "P x = PI Label", "P x = 3PI / 2 Label", "P x = 2PI Label"}));
}

TEST(GeometryGraph, GreysFollowTheLineWeightWithinRange)
{
    MLineWeightScope heavy(0.25);
    MGeometryGraph g(-2, 2, -2, 2, 1440, 1440, false, true, false, false, "G", 1, 1, true);
    auto* line = dynamic_cast<MSimpleLineSegment*>(g.findChildByName("G x = 1"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->style.colorValue(), 0xFFFFFF); // 100 / 0.25 = 400, kept to 255
}

TEST(GeometryGraph, HugeDrawingsAndWindowsStayBounded)
{
    // A few thousand steps per axis at most: the grid is skipped rather than drawn for days.
    MGeometryGraph g(
        -2000000000, 2000000000, -10, 10, 2880, 1e12, false, true, false, true, "H", 1, 1, false);
    EXPECT_LE(g.childCount(), 2 + 2 * MGeometryGraph::kMaxTicksPerAxis + 60);
    // Tenths near two billion have no int index: that axis gets neither grid lines nor labels.
    MGeometryGraph far(
        2000000000 - 1, 2000000000, 0, 1, 2880, 2880, false, true, false, true, "F", 1, 1, false);
    EXPECT_DOUBLE_EQ(far.xFineSpacing(), 0.1);
    EXPECT_FALSE(far.findChildByName("F x = 2e+09"));
    EXPECT_TRUE(far.findChildByName("F y = 0.5"));
}

TEST(GeometryGraph, PointsOnTheWindow)
{
    MGeometryGraph g(-10, 10, -10, 10, 2880, 2880, false, false, false, false, "G", 1, 1, false);
    const int n = g.childCount();
    MGeometryElement* corner = g.addPoint(MPoint(10, 10));
    ASSERT_TRUE(corner);
    EXPECT_EQ(dynamic_cast<MPointElement*>(corner)->position(), MPoint(1440, 1440));
    EXPECT_EQ(corner->style.width(), 72);
    EXPECT_EQ(g.addPoint(MPoint(10.001, 0)), nullptr);
    EXPECT_EQ(g.addOpenPoint(MPoint(11, 0), 0xFF), nullptr);
    EXPECT_EQ(g.childCount(), n + 1);

    MShape* open = g.addOpenPoint(MPoint(1, 2), 0xFF);
    ASSERT_TRUE(open);
    ASSERT_EQ(open->childCount(), 2);
    auto* cover = dynamic_cast<MPointElement*>(open->childAt(0));
    auto* ring = dynamic_cast<MSimpleCircle*>(open->childAt(1));
    ASSERT_TRUE(cover && ring);
    EXPECT_EQ(cover->position(), MPoint(144, 288));
    EXPECT_EQ(cover->style.width(), 80);
    EXPECT_EQ(cover->style.colorValue(), 0xFFFEFE);
    EXPECT_EQ(ring->style.width(), 20);
    EXPECT_EQ(ring->style.colorValue(), 0xFF);

    // Pi is the same number either way; sin 30 is read in the x axis's unit.
    MGeometryGraph piGraph(-10, 10, -10, 10, 2880, 2880, false, false, false, false, "P", 3, 1, false);
    const MOrderedPair half(MExpression("pi/2"), MExpression(1));
    auto* a = dynamic_cast<MPointElement*>(piGraph.plotPoint(half));
    auto* b = dynamic_cast<MPointElement*>(g.plotPoint(half));
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->position().x / 144, M_PI / 2, 1e-12);
    EXPECT_NEAR(b->position().x / 144, M_PI / 2, 1e-12);
    const MOrderedPair sine(MExpression(1), MExpression("sin(30)"));
    auto* deg = dynamic_cast<MPointElement*>(g.plotPoint(sine));
    auto* rad = dynamic_cast<MPointElement*>(piGraph.plotPoint(sine));
    ASSERT_TRUE(deg && rad);
    EXPECT_NEAR(deg->position().y / 144, 0.5, 1e-12);
    EXPECT_NEAR(rad->position().y / 144, std::sin(30.0), 1e-12);
    EXPECT_EQ(g.plotPoint(MOrderedPair(MExpression("x"), MExpression(1))), nullptr);
    EXPECT_TRUE(g.addOpenPointAt(MOrderedPair(MExpression("1/2"), MExpression(3)), 0));
    EXPECT_EQ(g.addOpenPointAt(MOrderedPair(MExpression("y"), MExpression(3)), 0), nullptr);
}

TEST(GeometryGraph, EditsFindPartsByName)
{
    MGeometryGraph g(-2, 2, -2, 2, 1440, 1440, true, true, false, true, "G", 1, 1, false);
    // 360 per unit: the step is 1/2, so the grid holds x = -2, -1.5, ..., 2 without 0.
    EXPECT_TRUE(g.findChildByName("G x = 1.5"));
    g.removeFractionalXGridLines();
    EXPECT_EQ(leafNames<MSimpleLineSegment>(g).size(), 2u + 4u + 8u);
    EXPECT_FALSE(g.findChildByName("G x = 1.5"));
    EXPECT_TRUE(g.findChildByName("G x = 2"));
    EXPECT_TRUE(g.findChildByName("G y = 1.5"));

    if (g.findChildByName("G x = 1.5 Label")) {
        g.removeFractionalXTickLabels();
        EXPECT_FALSE(g.findChildByName("G x = 1.5 Label"));
    }
    auto* h = dynamic_cast<MSimpleLineSegment*>(g.findChildByName("G y = 1"));
    ASSERT_TRUE(h);
    const MPoint before = h->startPoint();
    g.extendHorizontalGridLines(500, 0);
    EXPECT_EQ(h->startPoint(), MPoint(before.x - 500, before.y));

    MShape into("into");
    g.takeXTickLabels(&into);
    for (const std::string& n : childNames(into))
        EXPECT_NE(n.find("x = "), std::string::npos);
    // The axis name label is not a tick label.
    EXPECT_TRUE(g.findChildByName("G X-Axis Label"));
    g.takeXGridLines(nullptr);
    EXPECT_FALSE(g.findChildByName("G x = 1"));
    g.takeYTickLabels(nullptr);
    EXPECT_FALSE(g.findChildByName("G y = 1 Label"));
    g.removeAxisArrowheads();
    EXPECT_TRUE(all<MSimplePolygon>(g).empty());

    MGeometryGraph bare("B");
    bare.addChild(new MShape("Curve"));
    EXPECT_EQ(bare.findXAxis(), nullptr);
    bare.setWindowAndSize(-1, 1, -1, 1, 100, 100);
    bare.buildAxes(false, false, false, false, 1, 1, false);
    EXPECT_TRUE(bare.findXAxis());
    EXPECT_STREQ(bare.childAt(2)->name().constData(), "Curve");
}

TEST(GeometryGraph, SortingTakesByClassAndName)
{
    MShape tree("T");
    auto* sub = static_cast<MShape*>(tree.addChild(new MShape("S")));
    sub->addChild(new MSimpleLineSegment(0, 0, 1, 1, "G x = 1"));
    sub->addChild(new MSimpleLineSegment(0, 0, 1, 1, "G X = 2"));
    tree.addChild(new MPointElement(MPoint(1, 1), "dot"));
    MShape into;
    takeSegmentsNamed(tree, " x = ", true, &into);
    EXPECT_EQ(childNames(into), std::vector<std::string>({"G x = 1"}));
    takeSegmentsNamed(tree, " x = ", false, &into);
    EXPECT_EQ(childNames(into), std::vector<std::string>({"G x = 1", "G X = 2"}));
    // The emptied sub-shape stays.
    EXPECT_EQ(tree.childCount(), 2);
    takePointElements(tree, nullptr);
    EXPECT_EQ(tree.childCount(), 1);
}

TEST(GeometryGraph, HeldInAMathsContainerComesBackAsAPlane)
{
    auto g = std::make_unique<MGeometryGraph>(
        -5, 5, -5, 5, 1440, 1440, false, true, false, true, "Q", 1, 1, false);
    g->plotExpression(MExpression("x^2"), 0, 0, true, false, false, false, 0, nullptr);
    const int children = g->childCount();
    std::unique_ptr<MMathObject> held = makeGraphObject(std::move(g));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->kind(), MMathObject::ShapeKind);
    ASSERT_TRUE(heldGeometryGraph(*held));
    MMathObject loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(*held)), 0);
    MGeometryGraph* back = heldGeometryGraph(loaded);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->childCount(), children);
    EXPECT_EQ(back->xMax(), 5);
    const MMathObject copy(*held);
    EXPECT_TRUE(heldGeometryGraph(copy));
    EXPECT_EQ(heldGeometryGraph(MMathObject(MExpression(1))), nullptr);
    EXPECT_EQ(makeGraphObject(nullptr), nullptr);

    // Held directly, a plane is stored as its drawn shape: the children come back, the window not,
    // and nothing after the item is misread.
    MMathObject direct(
        new MGeometryGraph(-5, 5, -5, 5, 1440, 1440, false, true, false, true, "D", 1, 1, false));
    MMathObject shape;
    EXPECT_EQ(testsupport::loadRecord(shape, testsupport::storeRecord(direct)), 0);
    ASSERT_TRUE(shape.shape());
    EXPECT_EQ(shape.shape()->childCount(), direct.shape()->childCount());
    EXPECT_EQ(heldGeometryGraph(shape), nullptr);
}

TEST(GeometryGraph, WindowWithoutTheOriginStandsItsAxesOnTheNearestEdges)
{
    // x from 2 to 8: the y axis stands on x = 2 and the x axis starts there, without an arrowhead
    // on that side; y from -3 to 3 holds 0 as usual.
    MGeometryGraph g(2, 8, -3, 3, 1440, 1440, false, true, false, true, "N", 1, 1, true);
    auto* x = dynamic_cast<MLineSegment*>(g.findXAxis());
    auto* y = dynamic_cast<MLineSegment*>(g.findYAxis());
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->startPoint(), MPoint(2 * 240, 0));
    EXPECT_EQ(x->endPoint(), MPoint(8 * 240 + 170, 0));
    EXPECT_EQ(all<MSimplePolygon>(*x).size(), 1u);
    EXPECT_EQ(y->startPoint(), MPoint(2 * 240, -3 * 240 - 170));
    EXPECT_EQ(y->endPoint(), MPoint(2 * 240, 3 * 240 + 170));
    // No grid line or label where the y axis stands; the others as usual.
    EXPECT_FALSE(g.findChildByName("N x = 2"));
    EXPECT_TRUE(g.findChildByName("N x = 3"));
    EXPECT_FALSE(g.findChildByName("N x = 2 Label"));
    auto* label = dynamic_cast<MLabel*>(g.findChildByName("N y = 2 Label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->anchor(), MPoint(2 * 240 - 7, 480));
    // Nothing reaches back to the origin outside the window: labels stand just left of the axis.
    const MIntRect box = g.boundingRect();
    EXPECT_GT(box.left, 0);
}

} // namespace test_mgeometrygraph
