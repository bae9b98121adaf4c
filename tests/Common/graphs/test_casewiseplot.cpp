// Piecewise functions on the plane: each piece over its condition's interval, open and filled dots
// at the ends, none where the pieces join.
#include "graphs/mcasewiseplot.h"

#include "expression/mexpression.h"
#include "figures/mpointelement.h"
#include "figures/msimplecircle.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mmathlist.h"
#include "objects/mcasewisefunction.h"

#include "graphtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace test_casewiseplot {

using graphtest::all;
using graphtest::pieces;

namespace {

MGeometryGraph plane()
{
    return MGeometryGraph(-10, 10, -10, 10, 2880, 2880, false, false, false, false, "G", 1, 1, false);
}

struct Dots
{
    std::vector<MPoint> open, filled;
};

bool near(const MPoint& a, const MPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
}

// The graph's own dots (not the curve's), in graph units.
Dots dotsOf(const MGeometryGraph& g)
{
    Dots d;
    for (int i = 0; i < g.childCount(); ++i) {
        MGeometryElement* e = g.childAt(i);
        if (auto* dot = dynamic_cast<MPointElement*>(e)) {
            MPoint p = dot->position();
            d.filled.push_back(g.pointToGraph(p));
        } else if (auto* s = dynamic_cast<MShape*>(e); s && s->name().isEmpty()) {
            for (MSimpleCircle* c : all<MSimpleCircle>(*s)) {
                MPoint p = c->centre();
                d.open.push_back(g.pointToGraph(p));
            }
        }
    }
    return d;
}

std::vector<MPoint> curvePoints(const MGeometryGraph& g)
{
    std::vector<MPoint> out;
    for (int i = 0; i < g.childCount(); ++i)
        if (auto* s = dynamic_cast<MShape*>(g.childAt(i)); s && s->name().equals("Curve"))
            for (const auto& piece : pieces(g, *s))
                out.insert(out.end(), piece.begin(), piece.end());
    return out;
}

MPiecewiseFunction parsed(const char* text)
{
    MPiecewiseFunction f;
    EXPECT_TRUE(f.parse(text)) << text;
    return f;
}

} // namespace

TEST(PiecewisePlot, JoinsAndJumps)
{
    struct Case
    {
        const char* text;
        std::vector<MPoint> open, filled;
    };
    const Case cases[] = {
        // Continuous where they meet: the open end of one and the closed end of the other cancel.
        {"[piecewise function [x+1] if [x < 0], [1] if [x >= 0]]", {}, {}},
        {"[piecewise function [x] if [x < 0], [5] if [x >= 0]]", {MPoint(0, 0)}, {MPoint(0, 5)}},
        {"[piecewise function [x] if [x <= 1], [x+3] if [x > 1]]", {MPoint(1, 4)}, {MPoint(1, 1)}},
        // A single point given by an equation, and a piece that leaves one value out.
        {"[piecewise function [3] if [x = 2], [x] if [x <> 2]]", {MPoint(2, 2)}, {MPoint(2, 3)}},
        // A hole of the piece itself is an open dot at its limit.
        {"[piecewise function [(x^2-1)/(x-1)] if [x >= 1]]", {MPoint(1, 2)}, {}},
        // Between two bounds, and outside them.
        {"[piecewise function [x^2] if [-2 <= x < 1]]", {MPoint(1, 1)}, {MPoint(-2, 4)}},
        {"[piecewise function [x] if [x < -1 or x >= 1]]", {MPoint(-1, -1)}, {MPoint(1, 1)}},
    };
    for (const Case& c : cases) {
        MGeometryGraph g = plane();
        drawOnGraph(parsed(c.text), g, 0xFF);
        const Dots d = dotsOf(g);
        ASSERT_EQ(d.open.size(), c.open.size()) << c.text;
        for (size_t i = 0; i < d.open.size(); ++i)
            EXPECT_TRUE(near(d.open[i], c.open[i]))
                << c.text << " open " << d.open[i].x << "," << d.open[i].y;
        ASSERT_EQ(d.filled.size(), c.filled.size()) << c.text;
        for (size_t i = 0; i < d.filled.size(); ++i)
            EXPECT_TRUE(near(d.filled[i], c.filled[i])) << c.text << " filled " << d.filled[i].x;
    }
}

TEST(PiecewisePlot, PiecesStayWithinTheirIntervals)
{
    MGeometryGraph g = plane();
    const MPiecewiseFunction f = parsed("[piecewise function [x^2/4] if [x < -2], [x] if [x >= 3]]");
    drawOnGraph(f, g, 0xFF);
    const std::vector<MPoint> pts = curvePoints(g);
    ASSERT_FALSE(pts.empty());
    for (const MPoint& p : pts) {
        // Never in the gap, and the second piece's samples never run past its end either.
        EXPECT_TRUE(p.x <= -2 + 1e-9 || p.x >= 3 - 1e-9) << p.x;
        if (std::fabs(std::fabs(p.y) - 10) < 1e-9)
            continue; // clipped where the curve leaves the window
        if (p.x <= -2 + 1e-9)
            EXPECT_NEAR(p.y, p.x * p.x / 4, 1e-9);
        else
            EXPECT_NEAR(p.y, p.x, 1e-9);
    }
    EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [](const MPoint& p) { return near(p, MPoint(-2, 1)); }));
    EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [](const MPoint& p) { return near(p, MPoint(3, 3)); }));
    const Dots d = dotsOf(g);
    EXPECT_EQ(d.open.size(), 1u);
    EXPECT_EQ(d.filled.size(), 1u);
}

TEST(PiecewisePlot, ConditionsItCannotReadPlotNothing)
{
    MGeometryGraph g = plane();
    const int axes = g.childCount();
    std::vector<MPoint> open, closed;
    MMathList condition;
    condition.setBracketText("[x + y < 2]", 8640, nullptr);
    EXPECT_FALSE(plotPiece(g, MExpression("x"), condition, open, closed, 0));
    MMathList empty;
    EXPECT_FALSE(plotPiece(g, MExpression("x"), empty, open, closed, 0));
    EXPECT_EQ(g.childCount(), axes);
    // A condition whose interval misses the window draws nothing and is still handled.
    MMathList far;
    far.setBracketText("[x > 20]", 8640, nullptr);
    EXPECT_TRUE(plotPiece(g, MExpression("x"), far, open, closed, 0));
    EXPECT_EQ(g.childCount(), axes);
}

} // namespace test_casewiseplot
