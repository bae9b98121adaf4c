// Conics on coordinate planes: the graphs they build, the windows those graphs get, the curve added
// in layout units, and a golden picture of a hyperbola with both branches.
//
// Golden images live in tests/Common/graphs/golden/.  To regenerate them after an intended change of
// the drawing, run scripts/regenerate-goldens.sh (it sets KELBOR_REGENERATE_GOLDEN=1).
#include "graphs/mconiccircle.h"
#include "graphs/mellipse.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mhyperbola.h"
#include "graphs/mparabola.h"
#include "graphs/mrecenterablegeometrygraph.h"

#include "figures/mbezierfigure.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimpleellipse.h"

#include "conictest.h"
#include "goldenimage.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace test_mconicgraph {

using namespace conictest;

namespace {

struct Window
{
    int xmin, xmax, ymin, ymax;
};

Window windowOf(const MGeometryGraph& g)
{
    Window w {};
    g.getWindow(w.xmin, w.xmax, w.ymin, w.ymax);
    return w;
}

// The graph painted on white at 0.1 pixel per twip, y up.
QImage paintGraph(const MGeometryGraph& graph)
{
    constexpr double kScale = 0.1;
    constexpr int kMargin = 200;
    const MIntRect box = graph.boundingRect();
    const int w = int(std::ceil((box.right - box.left + 2 * kMargin) * kScale));
    const int h = int(std::ceil((box.top - box.bottom + 2 * kMargin) * kScale));
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setWindow(QRect(box.left - kMargin, box.top + kMargin, int(w / kScale), -int(h / kScale)));
    painter.setViewport(0, 0, w, h);
    graph.paint(&painter, nullptr, false);
    return image;
}

} // namespace

TEST(ConicGraph, WindowsOfTheBuiltGraphs)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<MGeometryGraph>()> build;
        Window want;
    };
    auto hyperbola = loaded<MHyperbola>("9", "0", "-4", "0", "-36");
    auto parabola = loaded<MParabola>("1", "0", "0", "-1", "0");
    auto ellipse = loaded<MEllipse>("4", "0", "9", "0", "-36");
    auto circle = loaded<MConicCircle>("1", "-4", "1", "6", "-12");
    const Case cases[] = {
        {"hyperbola in the square of 8", [&] { return hyperbola->graphInSquareWindow(8, 2880); },
            {-8, 8, -8, 8}},
        {"hyperbola automatic", [&] { return hyperbola->autoGraph(2880); }, {-6, 6, -6, 6}},
        {"parabola automatic", [&] { return parabola->autoGraph(2880); }, {-3, 3, -1, 5}},
        {"ellipse automatic", [&] { return ellipse->autoGraph(2880); }, {-4, 4, -4, 4}},
        {"circle automatic", [&] { return circle->autoGraph(2880); }, {-4, 8, -9, 3}},
        {"circle in a window of its own",
            [&] { return circle->buildGraph(-3, 7, -8, 2, 1440, 2000, false, false, false, false); },
            {-3, 7, -8, 2}},
    };
    for (const Case& k : cases) {
        std::unique_ptr<MGeometryGraph> g = k.build();
        ASSERT_TRUE(g) << k.what;
        const Window w = windowOf(*g);
        EXPECT_EQ(w.xmin, k.want.xmin) << k.what;
        EXPECT_EQ(w.xmax, k.want.xmax) << k.what;
        EXPECT_EQ(w.ymin, k.want.ymin) << k.what;
        EXPECT_EQ(w.ymax, k.want.ymax) << k.what;
        // The curve is the last child, after the axes, grid and labels.
        ASSERT_GT(g->childCount(), 1) << k.what;
        const MGeometryElement* curve = g->childAt(g->childCount() - 1);
        EXPECT_TRUE(dynamic_cast<const MBezierFigure*>(curve) || curve->name().isEmpty()) << k.what;
    }
    EXPECT_EQ(hyperbola->graphInSquareWindow(5, 2880)->height(), 2880);
    EXPECT_EQ(hyperbola->graphInSquareWindow(5, 2880)->width(), 2880);
}

TEST(ConicGraph, NoGraphWithoutTheCurve)
{
    // Invalid conics, and curves the window cannot show, give no graph at all.
    EXPECT_FALSE(MParabola().autoGraph(2880));
    EXPECT_FALSE(MHyperbola().graphInSquareWindow(10, 2880));
    EXPECT_FALSE(MEllipse().buildGraph(-5, 5, -5, 5, 2880, 2880, true, true, true, true));
    EXPECT_FALSE(MConicCircle().autoGraph(2880));
    // The vertices (+-2, 0) lie on the border.
    EXPECT_FALSE(loaded<MHyperbola>("9", "0", "-4", "0", "-36")->graphInSquareWindow(2, 2880));
    EXPECT_FALSE(loaded<MEllipse>("4", "0", "9", "0", "-36")->graphInSquareWindow(2, 2880));
    EXPECT_FALSE(loaded<MHyperbola>("9", "0", "-4", "0", "-36")->drawInto(nullptr));
}

TEST(ConicGraph, CurvesAreAddedInLayoutUnits)
{
    MGeometryGraph graph(-6, 6, -6, 6, 2880, 2880, false, false, true, false, "");
    const double s = graph.xScale();
    ASSERT_GT(s, 0);
    const int before = graph.childCount();

    auto ellipse = loaded<MEllipse>("4", "0", "9", "0", "-36");
    MGeometryElement* e = ellipse->drawInto(&graph);
    ASSERT_TRUE(e);
    EXPECT_EQ(graph.childCount(), before + 1);
    EXPECT_EQ(graph.childAt(before), e);
    auto* drawn = static_cast<MShape*>(e)->childAtAs<MSimpleEllipse>(0);
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(drawn->horizontalAxisLength(), 6 * s, 1e-9);
    EXPECT_NEAR(drawn->verticalAxisLength(), 4 * graph.yScale(), 1e-9);

    auto hyperbola = loaded<MHyperbola>("9", "0", "-4", "0", "-36");
    MGeometryElement* h = hyperbola->drawInto(&graph);
    ASSERT_TRUE(h);
    EXPECT_EQ(graph.childCount(), before + 2);
    auto* left = static_cast<MShape*>(h)->childAtAs<MBezierFigure>(0);
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->curve()->pointAt(0).x, -std::sqrt(20.0) * s, 1e-6);
    EXPECT_NEAR(left->curve()->pointAt(0).y, -6 * graph.yScale(), 1e-6);

    // The graph does not depend on the conic.
    hyperbola.reset();
    ellipse.reset();
    EXPECT_EQ(graph.childCount(), before + 2);
    EXPECT_GT(graph.boundingRect().right, 0);

    // Refused curves add nothing.
    EXPECT_FALSE(loaded<MConicCircle>("1", "0", "1", "0", "-100")->drawInto(&graph));
    EXPECT_EQ(graph.childCount(), before + 2);
}

TEST(ConicGraph, RecentredPlanesTakeConicsInDataCoordinates)
{
    // Data from 100 to 120 by 40 to 60: both origins move.
    MRecenterableGeometryGraph graph(100, 120, 40, 60, 2880, 2880, false, true, true, true, "");
    ASSERT_TRUE(graph.xShift() != 0 && graph.yShift() != 0);
    // (x - 110)^2 + (y - 50)^2 = 9.
    auto circle = loaded<MConicCircle>("1", "-220", "1", "-100", "14591");
    auto* drawn = dynamic_cast<MShape*>(circle->drawInto(&graph));
    ASSERT_TRUE(drawn);
    const MPoint centre = drawn->childAtAs<MSimpleEllipse>(0)->centre();
    const MPoint want = graph.drawingPointOf(MPoint(110, 50));
    EXPECT_NEAR(centre.x, want.x, 1e-6);
    EXPECT_NEAR(centre.y, want.y, 1e-6);
    // y = (x - 110)^2 + 45: its vertex is inside the data window, its ends on the top edge.
    auto parabola = loaded<MParabola>("1", "-220", "0", "-1", "12145");
    auto* curve = dynamic_cast<MBezierFigure*>(parabola->drawInto(&graph));
    ASSERT_TRUE(curve);
    MPoint start = curve->curve()->pointAt(0);
    graph.pointToGraph(start);
    EXPECT_NEAR(start.y, graph.yMax() - graph.yShift(), 1e-6);
    EXPECT_NEAR(start.y, (start.x - 110) * (start.x - 110) + 45, 1e-6);
    // A circle inside the plain window but outside the data window is refused.
    EXPECT_FALSE(loaded<MConicCircle>("1", "0", "1", "0", "-1")->drawInto(&graph));
}

TEST(ConicGraph, EmptyPlanesTakeNothing)
{
    auto circle = loaded<MConicCircle>("1", "0", "1", "0", "-1");
    MGeometryGraph empty;
    EXPECT_FALSE(circle->drawInto(&empty));
    MGeometryGraph sizeless(-5, 5, -5, 5, 0, 0, false, false, false, false, "");
    const int axes = sizeless.childCount();
    EXPECT_FALSE(circle->drawInto(&sizeless));
    EXPECT_EQ(sizeless.childCount(), axes);
}

TEST(ConicGraph, HyperbolaPicture)
{
    auto hyperbola = loaded<MHyperbola>("9", "0", "-4", "0", "-36");
    std::unique_ptr<MGeometryGraph> graph = hyperbola->graphInSquareWindow(6, 2880);
    ASSERT_TRUE(graph);
    const QImage image = paintGraph(*graph);
    const QString path = testsupport::sourceDir() + "/tests/Common/graphs/golden/conic_hyperbola.png";
    QString message;
    EXPECT_TRUE(testsupport::matchesGolden(image, path, &message)) << message.toStdString();
    if (testsupport::regeneratingGoldens())
        GTEST_SKIP() << "golden image written";
    EXPECT_FALSE(testsupport::matchesGolden(testsupport::shifted(image, 3, 0), path, &message));
    // Without the curve the picture differs: the branches are in it.
    MGeometryGraph bare(-6, 6, -6, 6, 2880, 2880, true, true, true, true, "");
    EXPECT_FALSE(testsupport::matchesGolden(paintGraph(bare), path, &message));
}

} // namespace test_mconicgraph
