// The graph command language: each line either draws what it says or gives its fixed message, and
// plain maths falls through to the maths-object plotter.
#include "graphs/mgraphcommands.h"

#include "figures/mlinesegment.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/minequalityplot.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "planefigures/mspiral.h"

#include "graphtest.h"

#include <QColor>

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace test_graphcommands {

namespace {

// Each call builds a new graph over -10..10 on both axes, so a child count taken in one case never
// includes another case's shapes. The expected results lean on these limits: a line ending at x =
// 10 is accepted because it touches the edge, while a circle about (9, 0) with radius 3 would
// reach x = 12 and is refused.
std::unique_ptr<MGeometryGraph> window10()
{
    return std::make_unique<MGeometryGraph>(
        -10, 10, -10, 10, 2880, 2880, true, true, false, true, "G", 1, 1, false);
}

// One command line with its expected outcome. The error text is compared in full, line breaks
// included, so rewording a message means changing its row here.
struct Row
{
    const char* line;
    // An empty string means that the error must be empty after the call. It does not mean that
    // something was drawn: "foo(1, 2)" expects no error and no element.
    const char* error;
    // Name of the top element's first child's class, or "" for no result.
    bool drawn;
    // Children the graph gains (-1: do not check).
    int added;
};

// Several rows pin down how a command is recognised. "circles(" still draws a circle and "CIRCLE("
// ignores case, while "arcsin(x)" is taken for arc and gets its usage message. The function and
// piecewise rows expect no returned element although those commands do draw, so their child count
// is left unchecked here and tested on its own below.
const Row kRows[] = {
    {"circle(0, 0, 3)", "", true, 1},
    {"CIRCLE(0, 0, 3)", "", true, 1},
    {"circles(0, 0, 3)", "", true, 1},
    {"circle(0, 0, sqrt(2))", "", true, 1},
    {"circle(0, 0)", "circle(xCenter, yCenter, radius)\nExactly three values required.", false, 0},
    {"circle(0, 0, 3", "circle(xCenter, yCenter, radius)\nExactly three values required.", false, 0},
    {"circle(0, r)", "circle(xCenter, yCenter, radius)\nExactly three values required.", false, 0},
    {"circle(0, 0, r)", "Could not approximate r", false, 0},
    {"circle(0, 0, 0)", "Radius must be positive", false, 0},
    {"circle(20, 0, 3)", "Center is not on graph", false, 0},
    {"circle(9, 0, 3)", "Circle goes off graph", false, 0},
    {"circle(10, 10, 1)", "Circle goes off graph", false, 0},
    {"circle(0, 0, 1/0)", "Could not approximate 1 / 0", false, 0},
    {"line(0, 0, 10, 0)", "", true, 1},
    {"line(0, 0, 11, 0)", "Second point is not on graph", false, 0},
    {"line(-11, 0, 1, 0)", "First point is not on graph", false, 0},
    {"line(1, 2, 3)", "line(x1, y1, x2, y2)\nExactly four values required.", false, 0},
    {"rect(0, 0, 3, 4)", "", true, 1},
    {"rect(0, 0, 3)", "rect(xCorner1, yCorner1, xCorner2, yCorner2)\nExactly four values required.", false,
        0},
    {"triangle(0, 0, 3, 0, 0, 4)", "", true, 1},
    {"triangle(0, 0, 3, 0, 0, 40)", "Third point is not on graph", false, 0},
    {"triangle(0, 0)", "triangle(x1, y1, x2, y2, x3, y3)\nExactly six values required.", false, 0},
    {"ellipse(0, 0, 3, 2)", "", true, 1},
    {"ellipse(0, 0, 3, 0)", "Radii must be positive", false, 0},
    {"ellipse(0, 0, 3, 12)", "Ellipse goes off graph", false, 0},
    {"ellipse(0, 0, 3)", "ellipse(xCenter, yCenter, xRadius, yRadius)\nExactly four values required.", false,
        0},
    {"arc(0, 0, 3, 0, 90)", "", true, 1},
    {"arc(0, 0, 20, 0, 90)", "Arc goes off graph", false, 0},
    {"arc(0, 0, -1, 0, 90)", "Radius must be positive", false, 0},
    {"arc(0, 0, 3, 0, 1000000000)", "", true, 1},
    {"arcsin(x)", "arc(xCenter, yCenter, radius, startAngle, endAngle)\nExactly five values required.", false,
        0},
    {"arctan(x)", "arc(xCenter, yCenter, radius, startAngle, endAngle)\nExactly five values required.", false,
        0},
    {"foo(1, 2)", "", false, 0},
    {"system(y > x)", "system(inequality1, inequality2, ...)\nTwo or more inequalities required.", false, 0},
    {"system(y > x, y <)", "' y <' contains an error", false, 0},
    {"system(y > x", "system(inequality1, inequality2, ...)", false, 0},
    {"System(y > x, y < 4)", "", true, -1},
    {"system(y > x, 2x + y < 3)",
        "Unable to draw that system.\nBoundaries must be functions of x or vertical lines like x < 4.", false,
        0},
    {"function(x^2, 3)", "function(expression, domain)", false, 0},
    {"function(x^2, -2 < x < 3)", "", false, -1},
    {"ShadeBetween(x^2, x)", "", true, 1},
    {"ShadeBetween(x^2, x, 1, 0)", "", true, 1},
    {"ShadeBetween(x^2, x, 1)",
        "ShadeBetween(func1, func2, [start, stop])\nExactly two expressions/equations required.  Start and "
        "stop are "
        "optional.",
        false, 0},
    {"ShadeBetween(y = x^2, x = y^2)", "Both parts must be a function of x, or both a function of y", false,
        0},
    {"ShadeBetween(x*z, x)", "Too many variables", false, 0},
    {"ShadeBetween(x, x*z)", "Too many variables", false, 0},
    {"ShadeBetween(x, y = x*z)", "Too many variables in second parameter", false, 0},
    {"ShadeBetween(x, x + 1, 3, 3)", "Unable to shade that system", false, 0},
    {"ShadeBetween(x, x + 1, 0, q)", "Could not approximate 'q'", false, 0},
    {"shadebetween(x", "ShadeBetween(func1, func2, [start, stop])", false, 0},
    {"piecewise [x+1] if [x < 0], [x^2] if [x >= 0]", "", false, -1},
    {"[piecewise function [x] if [x < 1]]", "", false, -1},
    {"piecewise", "piecewise [func1] if [cond1], [func2] if [cond2], ...", false, 0},
    {"sin(x)", "", true, -1},
    {"(3, 4)", "", true, 1},
    {"(3, 4, 5)", "", false, 0},
    {"x^2 + y^2 = 25", "", false, 0},
    {"y < 2x + 1", "", true, -1},
    {"hello there", "", false, 0},
    {"", "", false, 0},
};

} // namespace

// Runs every row on its own graph and compares the error text, whether an element came back, and
// how many children the graph gained.
TEST(GraphCommands, TableOfLines)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.line);
        auto g = window10();
        // The starting count is taken from the graph itself, so the test does not depend on how
        // many children an empty graph already has.
        const int before = g->childCount();
        // The old text must be gone after the call. A command that succeeded but left the string
        // alone would fail every row that expects "".
        CString error("stale");
        MGeometryElement* drawn = runCommand(*g, row.line, 0x00AA00, 1.0, "Mine", error);
        EXPECT_EQ(std::string(error.constData()), row.error);
        EXPECT_EQ(drawn != nullptr, row.drawn);
        // A negative count marks rows where the number of new children is not fixed, such as a
        // curve that may be drawn in several pieces.
        if (row.added >= 0)
            EXPECT_EQ(g->childCount() - before, row.added);
        // The returned pointer has to refer to an element that the graph holds, not to one that
        // was built and left detached.
        if (drawn)
            EXPECT_TRUE(g->holdsElement(drawn));
    }
}

// These two commands can add several pieces, so they return null even on success. Success shows
// only in the empty error and the larger child count.
TEST(GraphCommands, FunctionAndPiecewiseAddOnlyNewPieces)
{
    for (const char* line : {"function(x^2, -2 < x < 3)", "piecewise [x+1] if [x < 0], [x^2] if [x >= 0]"}) {
        SCOPED_TRACE(line);
        auto g = window10();
        const int before = g->childCount();
        CString error;
        EXPECT_EQ(runCommand(*g, line, 0xAA, 1.0, "", error), nullptr);
        EXPECT_TRUE(error.isEmpty());
        const int after = g->childCount();
        // Only growth is required, since the number of pieces depends on how the curve is split.
        EXPECT_GT(after, before);
        EXPECT_TRUE(g->findChildByName("Curve"));
        // The same line again adds pieces that equal the ones drawn; they are left out.
        runCommand(*g, line, 0xAA, 1.0, "", error);
        EXPECT_EQ(g->childCount(), after);
    }
    // Exact case: this is plain maths, not the function command.
    auto g = window10();
    CString error;
    // With a capital F the line must not give the usage message of the function command. Only the
    // empty error is checked, so what gets drawn is left open.
    runCommand(*g, "Function(x^2, -2 < x < 3)", 0xAA, 1.0, "", error);
    EXPECT_TRUE(error.isEmpty());
}

// Checks that a shape given in graph units ends up with the right size after scaling, by dividing
// the element's own lengths by the graph's scale.
TEST(GraphCommands, ShapeLeavesInGraphUnits)
{
    auto g = window10();
    CString error;
    MGeometryElement* drawn = runCommand(*g, "circle(0, 0, 3)", 0x00AA00, 2.0, "Mine", error);
    ASSERT_TRUE(drawn);
    auto* wrapper = dynamic_cast<MShape*>(drawn);
    ASSERT_TRUE(wrapper);
    // The wrapper bears the graph's name, not the element name.
    EXPECT_STREQ(wrapper->name().constData(), "G");
    auto* ellipse = wrapper->childAtAs<MSimpleEllipse>(0);
    ASSERT_TRUE(ellipse);
    // The axis length is the whole diameter, so radius 3 gives 2 * 3 = 6 units.
    EXPECT_NEAR(ellipse->horizontalAxisLength() / g->xScale(), 6.0, 1e-9);
    EXPECT_NEAR(ellipse->verticalAxisLength() / g->yScale(), 6.0, 1e-9);
    // The base width is 20, and the factor 2.0 passed above doubles it to 40.
    EXPECT_EQ(ellipse->style.width(), 40);

    // An arc comes back as the spiral itself, without the wrapper shape that the circle has.
    MGeometryElement* arc = runCommand(*g, "arc(0, 0, 3, 0, 90)", 0x00AA00, 1.0, "Mine", error);
    ASSERT_TRUE(dynamic_cast<MSpiral*>(arc));
    int l = 0, r = 0, b = 0, t = 0;
    // The quarter turn from 0 to 90 degrees with radius 3 covers x from 0 to 3 and rises to y = 3.
    // Bounds are whole numbers, hence the wider tolerance than for the ellipse above.
    ASSERT_TRUE(arc->bounds(0, 0, &l, &r, &b, &t, false));
    EXPECT_NEAR(l / g->xScale(), 0.0, 0.05);
    EXPECT_NEAR(r / g->xScale(), 3.0, 0.05);
    EXPECT_NEAR(t / g->yScale(), 3.0, 0.05);
}

// Uncapped, a sweep of 1000000000 degrees would be over 11 million quarter turns. The limit allows
// one leaf for each 90 degrees of the maximum sweep and two more.
TEST(GraphCommands, HugeSweepIsCappedBeforeBuilding)
{
    auto g = window10();
    CString error;
    auto* arc = dynamic_cast<MSpiral*>(runCommand(*g, "arc(0, 0, 3, 0, 1000000000)", 0, 1.0, "", error));
    ASSERT_TRUE(arc);
    EXPECT_LE(arc->leafCount(), int(MSpiral::kMaxSweepDegrees / 90) + 2);
    // A NaN never reaches a command: it has no value.
    std::vector<double> values;
    // The fifth argument is 0/0. The call must return 5 and leave the list empty, so the four good
    // values before it are not handed on either.
    EXPECT_EQ(parseNumericCall("arc(0, 0, 3, 0, 0/0)", values, error, 90), 5);
    EXPECT_TRUE(values.empty());
}

// The width is 20 times the factor, with the extremes held in range: NaN counts as 1 and gives 20,
// 1e300 stops at 400, and a negative factor gives 0.
TEST(GraphCommands, WidthFactorBounded)
{
    struct Case
    {
        double factor;
        int width;
    };
    const Case cases[] = {{2.0, 40}, {std::nan(""), 20}, {1e300, 400}, {-3.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        auto g = window10();
        CString error;
        auto* drawn = dynamic_cast<MShape*>(runCommand(*g, "line(0, 0, 1, 1)", 0, c.factor, "", error));
        ASSERT_TRUE(drawn);
        // The width is set on the line inside the wrapper, so the child's style is the one to
        // read.
        EXPECT_EQ(drawn->childAt(0)->style.width(), c.width);
    }
}

// A point goes through the maths-object plotter, which gives the wrapper the name passed in. The
// circle command differs here, as its wrapper bears the graph's name.
TEST(GraphCommands, PlainMathsNamedAndColoured)
{
    auto g = window10();
    CString error;
    auto* point = dynamic_cast<MShape*>(runCommand(*g, "(3, 4)", 0x123456, 1.0, "P", error));
    ASSERT_TRUE(point);
    EXPECT_STREQ(point->name().constData(), "P");
    ASSERT_EQ(point->childCount(), 1);
    // Colours are packed with red in the lowest byte, so 0x123456 means red 0x56, green 0x34 and
    // blue 0x12.
    const QColor c = point->childAt(0)->style.color();
    EXPECT_EQ(c.red(), 0x56);
    EXPECT_EQ(c.green(), 0x34);
    EXPECT_EQ(c.blue(), 0x12);
}

// Calls the line plotter directly and compares the ends of the segment with the points where the
// line meets the window.
TEST(GraphCommands, EquationLines)
{
    struct Case
    {
        const char* equation;
        bool drawn;
        double x1, y1, x2, y2;
    };
    // For 2x + 1 = y, the line meets y = -10 at x = -5.5 and y = 10 at x = 4.5. The line x - y +
    // 20 = 0 touches the window only at the corner (-10, 10), and a single point gives no segment.
    // Curves and equations with a third variable give none either.
    const Case cases[] = {
        {"x + y = 10", true, 0, 10, 10, 0},
        {"2x + 1 = y", true, -5.5, -10, 4.5, 10},
        {"3 = x", true, 3, -10, 3, 10},
        {"6 = 2y", true, -10, 3, 10, 3},
        {"12 = x", false, 0, 0, 0, 0},
        {"x - y + 20 = 0", false, 0, 0, 0, 0},
        {"x^2 + y^2 = 25", false, 0, 0, 0, 0},
        {"x + y + z = 1", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equation);
        auto g = window10();
        MLineSegment* line = plotEquationLine(*g, MEquation(c.equation));
        ASSERT_EQ(line != nullptr, c.drawn);
        if (!line)
            continue;
        const MSimpleLineSegment* s = line->segment();
        ASSERT_TRUE(s);
        MPoint a = s->startPoint(), b = s->endPoint();
        // The conversion changes the point in place, from element coordinates to graph units. The
        // ends are compared in order, so a plotter that swapped start and end would fail.
        g->pointToGraph(a);
        g->pointToGraph(b);
        EXPECT_NEAR(a.x, c.x1, 1e-9);
        EXPECT_NEAR(a.y, c.y1, 1e-9);
        EXPECT_NEAR(b.x, c.x2, 1e-9);
        EXPECT_NEAR(b.y, c.y2, 1e-9);
    }
}

} // namespace test_graphcommands
