// Shaded inequalities and systems: the tree of named groups, the number of band polygons, and the
// window shaded when the boundary lies outside it but its side covers it.
#include "graphs/minequalityplot.h"

#include "expression/mexpression.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "graphs/mgeometrygraph.h"
#include "objects/minequality.h"

#include "goldenimage.h"
#include "graphtest.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_inequalityplot {

namespace {

// Only the top of the window can vary. The parabola case lowers it to 5; the other limits stay at
// 10 units from the origin.
std::unique_ptr<MGeometryGraph> plane(int top = 10)
{
    return std::make_unique<MGeometryGraph>(
        -10, 10, -10, top, 2880, 2880, true, true, false, true, "G", 1, 1, false);
}

// Returns null for a null group as well as for one without a "Shading" child, so callers need no
// check of their own.
MShape* shadingOf(MShape* group)
{
    return group ? dynamic_cast<MShape*>(group->findChildByName("Shading")) : nullptr;
}

// Returns -1 when there is no shading group and 0 when the group exists but is empty. The system
// tests need that difference, since an empty region still has its group.
int bands(MShape* group)
{
    MShape* s = shadingOf(group);
    return s ? int(graphtest::all<MSimplePolygon>(*s).size()) : -1;
}

// Fixes every argument but the text, so that cases differ only in the inequality and the window.
MShape* inequality(MGeometryGraph& g, const char* text)
{
    return plotInequality(g, MInequality(text), 0xFF0000, 0xFF0000, 0x323232, 50, true, true, true, 0.01);
}

} // namespace

// Checks each inequality's group tree, the number of filled bands and the line style of its
// boundary.
TEST(InequalityPlot, BandCountsAndBoundaries)
{
    struct Case
    {
        const char* text;
        int top;
        bool drawn;
        int bands;
        bool dashed;
    };
    // Strict signs give a dashed boundary and "<=" a solid one. The region above 1/x needs two
    // bands because the curve breaks at x = 0. "2x + 3y < 6" is not drawn because neither side is
    // a lone variable, and "<>" does not name one side to shade. The band count and dash flag of
    // undrawn rows are never read.
    const Case cases[] = {
        {"y < x", 10, true, 1, true},
        {"x + 1 > y", 10, true, 1, true},
        {"y <= 2", 10, true, 1, false},
        {"y < 2", 10, true, 1, true},
        {"x > 4", 10, true, 1, true},
        {"4 < x", 10, true, 1, true},
        {"X > 4", 10, true, 1, true},
        {"Y < 1", 10, true, 1, true},
        {"y > x^2", 5, true, 1, true},
        {"y > 1/x", 10, true, 2, true},
        // The boundary is off the window but every point of it satisfies the inequality.
        {"y < 20", 10, true, 1, true},
        {"y > 20", 10, false, 0, true},
        {"2x + 3y < 6", 10, false, 0, true},
        {"y <> x", 10, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto g = plane(c.top);
        const int before = g->childCount();
        MShape* group = inequality(*g, c.text);
        ASSERT_EQ(group != nullptr, c.drawn);
        if (!group) {
            // A refused inequality must leave the graph as it was, without a boundary that has no
            // shading.
            EXPECT_EQ(g->childCount(), before);
            continue;
        }
        // The order counts as well as the names, because the boundary is fetched below as child 0.
        EXPECT_EQ(graphtest::childNames(*group), (std::vector<std::string> {"Boundary", "Shading"}));
        EXPECT_EQ(bands(group), c.bands);
        auto* boundary = dynamic_cast<MShape*>(group->childAt(0));
        ASSERT_TRUE(boundary);
        EXPECT_EQ(graphtest::childNames(*boundary),
            (std::vector<std::string> {"Curve Group", "Arrowhead Group", "Point Elements Group"}));
        auto* curves = dynamic_cast<MShape*>(boundary->childAt(0));
        for (MSimplePolyLine* line : graphtest::all<MSimplePolyLine>(*curves)) {
            EXPECT_EQ(line->style.width(), 30);
            // The line style sits in the low four bits of the style word, so the other bits are
            // masked off before comparing.
            EXPECT_EQ((line->style.styleBits() & 0xF) == MElementStyle::BigDashLine, c.dashed);
        }
        for (MSimplePolygon* band : graphtest::all<MSimplePolygon>(*shadingOf(group))) {
            EXPECT_TRUE(band->isFilled());
            EXPECT_EQ(band->style.width(), 0);
        }
    }
}

// The region below y = x is a triangle with corners (-10, -10), (10, 10) and (10, -10). A limit of
// five points shows that the samples along the straight edges were dropped.
TEST(InequalityPlot, StraightEdgesKeepOnlyTheirCorners)
{
    auto g = plane();
    MShape* group = inequality(*g, "y < x");
    auto polys = graphtest::all<MSimplePolygon>(*shadingOf(group));
    ASSERT_EQ(polys.size(), 1u);
    // Upper edge along y = x from (-10, -10) to (10, 10); the lower edge along the window's bottom.
    EXPECT_LE(polys[0]->pointCount(), 5);
    int l = 0, r = 0, b = 0, t = 0;
    ASSERT_TRUE(polys[0]->bounds(0, 0, &l, &r, &b, &t, false));
    EXPECT_NEAR(l / g->xScale(), -10, 0.05);
    EXPECT_NEAR(r / g->xScale(), 10, 0.05);
    EXPECT_NEAR(t / g->yScale(), 10, 0.05);
}

// Covers the shading functions directly, mostly the input for which they must return null.
TEST(InequalityPlot, ShadingOperations)
{
    auto g = plane();
    // Both curves outside the window: every sample clamps to it and one band covers the window.
    MShape* s = shadeBetweenCurves(*g, MExpression("20"), MExpression("-20"), -10, 10, 1, 0, 64);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->childCount(), 1);
    // The range from 3 to 3 has no width, so there is nothing to shade.
    EXPECT_FALSE(shadeBetweenCurves(*g, MExpression("x"), MExpression("x+1"), 3, 3, 1, 0, 64));
    // A range wholly outside the window shades nothing.
    EXPECT_FALSE(shadeBetweenCurves(*g, MExpression("x"), MExpression("x+1"), 20, 30, 1, 0, 64));
    // The extra variable z keeps the first curve from being a function of x alone, so it cannot be
    // sampled.
    EXPECT_FALSE(shadeBetweenCurves(*g, MExpression("x*z"), MExpression("x"), -10, 10, 1, 0, 64));
    const MExpression bounds[] = {MExpression("x"), MExpression("4")};
    // Both bounds, x and 4, are plain functions, so the refusal has to come from the codes in this
    // array.
    const int bad[] = {1, 2};
    EXPECT_FALSE(shadeIntersection(*g, bounds, bad, 2, -10, 10, 1, 0, 50));
}

// Separates a system that cannot be drawn, which returns null, from one whose region is empty,
// which still gets its curves and an empty shading group.
TEST(InequalitySystem, Regions)
{
    struct Case
    {
        std::vector<const char*> inequalities;
        bool drawn;
        int bands;
        std::vector<std::string> curves;
        double left, right;
    };
    // The left and right limits come from where the boundaries meet: x^2 = 4 gives -2 and 2, and y
    // = x reaches 4 at x = 4. With "y < 20" the first boundary lies off the window and has no
    // curve, yet the second keeps its own number in its name. One inequality that cannot be
    // plotted, such as "2x + y < 3", rejects the whole system.
    const Case cases[] = {
        {{"y > x", "y < 4"}, true, 1, {"Boundary 1 Curve", "Boundary 2 Curve"}, -10, 4},
        {{"y >= x^2", "y <= 4"}, true, 1, {"Boundary 1 Curve", "Boundary 2 Curve"}, -2, 2},
        {{"x > 1", "x < 4"}, true, 1, {"Boundary 1 Curve", "Boundary 2 Curve"}, 1, 4},
        {{"4 > x", "y < 2"}, true, 1, {"Boundary 1 Curve", "Boundary 2 Curve"}, -10, 4},
        {{"x > 5", "x < 2"}, true, 0, {"Boundary 1 Curve", "Boundary 2 Curve"}, 0, 0},
        {{"y < x", "y > x + 1"}, true, 0, {"Boundary 1 Curve", "Boundary 2 Curve"}, 0, 0},
        {{"y < 20", "y > x"}, true, 1, {"Boundary 2 Curve"}, -10, 10},
        {{"y < x", "2x + y < 3"}, false, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inequalities[0]);
        auto g = plane();
        std::vector<MInequality> list;
        for (const char* t : c.inequalities)
            list.emplace_back(t);
        const int before = g->childCount();
        MShape* system = plotSystem(
            *g, list.data(), int(list.size()), 0xAA, 0xAA, 0xAA, 50, true, true, true, 0.01, true);
        ASSERT_EQ(system != nullptr, c.drawn);
        if (!system) {
            EXPECT_EQ(g->childCount(), before);
            continue;
        }
        EXPECT_EQ(graphtest::childNames(*system),
            (std::vector<std::string> {"Curve Group", "Arrowhead Group", "Shading"}));
        EXPECT_EQ(graphtest::childNames(*dynamic_cast<MShape*>(system->childAt(0))), c.curves);
        EXPECT_EQ(bands(system), c.bands);
        // The extent is measured only when there is a band, as an empty region has no left or
        // right edge.
        if (c.bands == 1) {
            int l = 0, r = 0, b = 0, t = 0;
            ASSERT_TRUE(shadingOf(system)->bounds(0, 0, &l, &r, &b, &t, false));
            EXPECT_NEAR(l / g->xScale(), c.left, 0.02);
            EXPECT_NEAR(r / g->xScale(), c.right, 0.02);
        }
    }
}

// The shaded region lies between the parabola and the line, which cross where x^2 - x - 5 = 0, at
// about x = -1.79 and x = 2.79.
TEST(InequalitySystem, GoldenImage)
{
    auto g = std::make_unique<MGeometryGraph>(
        -6, 6, -6, 6, 2880, 2880, true, true, false, true, "S", 1, 1, true);
    const MInequality list[] = {MInequality("y >= x^2 - 4"), MInequality("y < x + 1")};
    ASSERT_TRUE(plotSystem(*g, list, 2, 0xAA0000, 0xAA0000, 0xAA0000, 50, true, true, true, 0.01, true));
    constexpr double scale = 0.1;
    constexpr int margin = 300;
    const MIntRect box = g->boundingRect();
    // Rounding up keeps the far margin from losing part of a pixel.
    const int w = int(std::ceil((box.right - box.left + 2 * margin) * scale));
    const int h = int(std::ceil((box.top - box.bottom + 2 * margin) * scale));
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is compared, so all drawing has been
        // finished on it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The negative height turns the y axis upwards to match the graph. Width and height are
        // worked back from the rounded pixel size, which keeps the scale the same in both
        // directions.
        painter.setWindow(QRect(box.left - margin, box.top + margin, int(w / scale), -int(h / scale)));
        painter.setViewport(0, 0, w, h);
        g->paint(&painter, nullptr, false);
    }
    QString message;
    EXPECT_TRUE(testsupport::matchesGolden(
        image, testsupport::sourceDir() + "/tests/Common/graphs/golden/shaded_system.png", &message))
        << message.toStdString();
}

} // namespace test_inequalityplot
