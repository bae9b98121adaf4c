// The integer line on a coordinate plane: slope-intercept lines sampled along x, vertical lines
// along y, and nothing for 0 x + 0 y = C.
#include "graphs/mlinearequationgraph.h"

#include "graphs/mgeometrygraph.h"
#include "objects/mlinearequation.h"

#include "graphtest.h"

#include <QColor>

#include <memory>

#include <gtest/gtest.h>

namespace test_linearequationgraph {

namespace {

std::unique_ptr<MGeometryGraph> plane()
{
    return std::make_unique<MGeometryGraph>(
        -10, 10, -10, 10, 2880, 2880, true, true, false, true, "G", 1, 1, false);
}

} // namespace

// Each row gives a, b and c of ax + by = c and the ends of the line inside the window. For -2x + y
// = 1, y = 2x + 1 runs from (-5.5, -10) to (4.5, 10).
TEST(LinearEquationGraph, Lines)
{
    struct Case
    {
        int a, b, c;
        bool drawn;
        double x1, y1, x2, y2;
    };
    // With b = 0 the line is vertical: 2x = 6 gives x = 3. The last two rows draw nothing, as 0 =
    // 5 has no solutions and x = 30 is outside the window. Their coordinates are not read.
    const Case cases[] = {
        {2, 0, 6, true, 3, -10, 3, 10},
        {-2, 1, 1, true, -5.5, -10, 4.5, 10},
        {0, 2, 6, true, -10, 3, 10, 3},
        {0, 0, 5, false, 0, 0, 0, 0},
        {1, 0, 30, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "x + " << c.b << "y = " << c.c);
        auto g = plane();
        MShape* curve
            = plotLinearEquation(*g, MLinearEquation(c.a, c.b, c.c, false), 0x00AA00, 0.01, nullptr);
        ASSERT_EQ(curve != nullptr, c.drawn);
        if (!curve)
            continue;
        const auto pieces = graphtest::pieces(*g, *curve);
        // The sampled line must come out unbroken, since the ends are read from this one piece.
        ASSERT_EQ(pieces.size(), 1u);
        MPoint first = pieces[0].front(), last = pieces[0].back();
        // The direction of sampling is not part of the test. The ends are put in order from left
        // to right, or from bottom to top for a vertical line.
        if (first.x > last.x || (first.x == last.x && first.y > last.y))
            std::swap(first, last);
        EXPECT_NEAR(first.x, c.x1, 1e-6);
        EXPECT_NEAR(first.y, c.y1, 1e-6);
        EXPECT_NEAR(last.x, c.x2, 1e-6);
        EXPECT_NEAR(last.y, c.y2, 1e-6);
    }
}

// The colour 0x0000FF has red in its lowest byte, so the curve must be pure red.
TEST(LinearEquationGraph, MadeGraphKeepsTheColourAndIsReturnedEmpty)
{
    auto g = makeLinearEquationGraph(MLinearEquation(-1, 1, 2, false), -10, 10, -10, 10, 2880, 2880, true,
        true, false, true, "L", 0x0000FF);
    ASSERT_TRUE(g);
    auto* curve = dynamic_cast<MShape*>(g->findChildByName("Curve"));
    ASSERT_TRUE(curve);
    for (MSimplePolyLine* line : graphtest::all<MSimplePolyLine>(*curve))
        EXPECT_EQ(line->style.color(), QColor(0xFF, 0, 0));
    // 0 = 1 has no line, but the caller still receives a graph, only without a "Curve" child.
    auto none = makeLinearEquationGraph(MLinearEquation(0, 0, 1, false), -10, 10, -10, 10, 2880, 2880, true,
        true, false, true, "L", 0x0000FF);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->findChildByName("Curve"));
}

} // namespace test_linearequationgraph
