// Coordinate planes painted offscreen and compared with committed pictures: a parabola with grid and
// labels, 1/x with its asymptotes, tan x in radians on a plane labelled in multiples of pi, and a
// piecewise function with its end dots, and a recentred plane of data far from 0.
//
// The pictures live in tests/Common/graphs/golden/.  To regenerate them after an intended change of
// the drawing, run scripts/regenerate-goldens.sh (it sets KELBOR_REGENERATE_GOLDEN=1).
#include "graphs/mcasewiseplot.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/minequalityplot.h"
#include "graphs/mrecenterablegeometrygraph.h"

#include "expression/mexpression.h"
#include "objects/mcasewisefunction.h"
#include "values/mpoint.h"

#include "goldenimage.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace test_coordinateplanepictures {

namespace {

// The window of the graph plus a margin, 0.1 pixel per twip, y up, white ground.
QImage paint(const MGeometryGraph& g)
{
    constexpr double scale = 0.1;
    constexpr int margin = 300;
    const MIntRect box = g.boundingRect();
    const int w = int(std::ceil((box.right - box.left + 2 * margin) * scale));
    const int h = int(std::ceil((box.top - box.bottom + 2 * margin) * scale));
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setWindow(QRect(box.left - margin, box.top + margin, int(w / scale), -int(h / scale)));
    painter.setViewport(0, 0, w, h);
    g.paint(&painter, nullptr, false);
    return image;
}

std::unique_ptr<MGeometryGraph> parabola()
{
    auto g = std::make_unique<MGeometryGraph>(
        -5, 5, -3, 7, 2880, 2880, true, true, false, true, "P", 1, 1, false);
    g->plotExpression(MExpression("x^2 - 2"), 0xAA0000, 0xFF, true, false, false, false, 0, nullptr);
    return g;
}

std::unique_ptr<MGeometryGraph> reciprocal()
{
    auto g = std::make_unique<MGeometryGraph>(
        -6, 6, -6, 6, 2880, 2880, true, true, false, true, "R", 1, 1, true);
    g->plotExpression(MExpression("1/(x-1) + 2"), 0xAA0000, 0x0000FF, true, true, true, true, 0, nullptr);
    return g;
}

std::unique_ptr<MGeometryGraph> tangent()
{
    auto g = std::make_unique<MGeometryGraph>(
        -7, 7, -4, 4, 2304, 4032, true, true, false, true, "T", 3, 1, true);
    g->plotExpression(MExpression("tan(x)"), 0x008800, 0x0000FF, true, true, true, false, 0, nullptr);
    return g;
}

std::unique_ptr<MGeometryGraph> piecewise()
{
    auto g = std::make_unique<MGeometryGraph>(
        -5, 5, -5, 5, 2880, 2880, true, true, false, true, "W", 1, 1, true);
    MPiecewiseFunction f;
    f.parse("[piecewise function [x+3] if [x < -1], [x^2] if [-1 <= x <= 2], [1] if [x > 2]]");
    drawOnGraph(f, *g, 0xAA0000);
    return g;
}

// The region below a piecewise function, shaded piece by piece over each piece's domain.
std::unique_ptr<MGeometryGraph> shadedPiecewise()
{
    std::unique_ptr<MGeometryGraph> g = piecewise();
    const struct
    {
        const char* piece;
        double lo;
        double hi;
    } pieces[] = {{"x+3", -5, -1}, {"x^2", -1, 2}, {"1", 2, 5}};
    for (const auto& p : pieces)
        shadeBeyondCurve(*g, MExpression(p.piece), 1, p.lo, p.hi, 1, 0x3366CC, 90);
    return g;
}

struct Golden
{
    const char* name;
    std::function<std::unique_ptr<MGeometryGraph>()> make;
};
const Golden kGoldens[] = {
    {"parabola_grid_labels", parabola},
    {"reciprocal_asymptotes", reciprocal},
    {"tangent_pi_labels", tangent},
    {"casewise_dots", piecewise},
    {"casewise_shaded", shadedPiecewise},
};

QString goldenPath(const char* name)
{
    return testsupport::sourceDir() + "/tests/Common/graphs/golden/" + name + ".png";
}

} // namespace

TEST(CoordinatePlanePictures, GoldenImages)
{
    for (const Golden& g : kGoldens) {
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(paint(*g.make()), goldenPath(g.name), &message))
            << g.name << ": " << message.toStdString();
    }
    if (testsupport::regeneratingGoldens())
        GTEST_SKIP() << "golden images written";
    QString message;
    EXPECT_FALSE(testsupport::matchesGolden(
        testsupport::shifted(paint(*kGoldens[0].make()), 3, 0), goldenPath(kGoldens[0].name), &message));
}

TEST(CoordinatePlanePictures, RecentredScatterPlane)
{
    // Data far from 0 on both axes: grey axes without arrowheads, real values on the labels, the
    // points and the line given in data coordinates.
    MRecenterableGeometryGraph g(100, 120, 50, 70, 2880, 4320, true, true, false, true, "S", 1, 1, false);
    for (double x : {101.0, 104.0, 108.0, 113.0, 119.0})
        g.addPoint(MPoint(x, x - 50 + std::sin(x)));
    g.plotExpression(MExpression("x - 50"), 0xFF, 0, true, false, false, false, 0, nullptr);
    QString message;
    EXPECT_TRUE(testsupport::matchesGolden(paint(g), goldenPath("recentred_scatter"), &message))
        << message.toStdString();
}

TEST(CoordinatePlanePictures, CurvesInkOnlyTheWindow)
{
    // Each curve painted alone: its ink stays within the window, widened only by the line's half
    // width and the arrowheads standing beyond the ends (1.75 widths and the 64-unit head).
    for (const Golden& g : kGoldens) {
        auto graph = g.make();
        auto* curve = dynamic_cast<MShape*>(graph->findChildByName("Curve"));
        ASSERT_TRUE(curve) << g.name;
        constexpr double scale = 0.1;
        constexpr int margin = 400;
        const MPoint low = graph->drawingPointOf(MPoint(graph->xMin(), graph->yMin()));
        const MPoint high = graph->drawingPointOf(MPoint(graph->xMax(), graph->yMax()));
        const int w = int((high.x - low.x + 2 * margin) * scale),
                  h = int((high.y - low.y + 2 * margin) * scale);
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setWindow(
                QRect(int(low.x) - margin, int(high.y) + margin, int(w / scale), -int(h / scale)));
            painter.setViewport(0, 0, w, h);
            curve->paint(&painter, nullptr, false);
        }
        const int slack = int((margin - 120) * scale);
        int stray = 0, inked = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (image.pixel(x, y) == qRgb(255, 255, 255))
                    continue;
                ++inked;
                stray += x < slack || x >= w - slack || y < slack || y >= h - slack;
            }
        EXPECT_GT(inked, 100) << g.name;
        EXPECT_EQ(stray, 0) << g.name;
    }
}

} // namespace test_coordinateplanepictures
