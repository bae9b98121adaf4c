#include "values/mgeometryutil.h"

#include <cmath>

#include <gtest/gtest.h>

namespace test_mgeometryutil {

namespace {

void expectPoint(const MPoint& actual, double x, double y, double tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, x, tolerance) << what;
    EXPECT_NEAR(actual.y, y, tolerance) << what;
}

TEST(GeometryUtil, RotationAndWeightedSums)
{
    expectPoint(rotatePoint(MPoint(1, 0), MPoint(0, 0), 90), 0, 1, 1e-12, "quarter turn");
    expectPoint(rotatePoint(MPoint(3, 2), MPoint(1, 1), 180), -1, 0, 1e-12, "half turn about (1, 1)");
    expectPoint(rotatePoint(MPoint(2, 1), MPoint(1, 1), -90), 1, 0, 1e-12, "clockwise");
    expectPoint(weightedPointSum(2.0, -1.0, MPoint(1, 2), MPoint(3, 5)), -1, -1, 0, "2A - B");
}

TEST(GeometryUtil, PerspectiveAndRotatedProjection)
{
    expectPoint(perspectiveProject(900, 0, 0), 900, 0, 0, "on the plane");
    expectPoint(perspectiveProject(900, 0, 4500), 1800, 0, 1e-9, "halfway to the viewer");
    expectPoint(perspectiveProject(900, 300, -9000), 450, 150, 1e-9, "behind the plane");
    expectPoint(projectRotatedPoint(MPoint(900, 300), 0, 0, 0), 900, 300, 0, "no rotation");
    // Turning about the x axis by 90 takes (0, 1, 0) to (0, 0, -1): it lands on the origin.
    expectPoint(projectRotatedPoint(MPoint(0, 1), 0, 90, 0), 0, 0, 1e-12, "x axis");
    // (0, 0, 1000) turned 90 about x becomes (0, 1000, 0).
    expectPoint(projectRotatedXYZ(0, 0, 400, 600, 90, 0), 0, 1000, 1e-9, "z offset");
    // (1000, 0, 0) turned 90 about y becomes (0, 0, -1000).
    expectPoint(projectRotatedXYZ(1000, 0, 0, 0, 0, 90), 0, 0, 1e-9, "y axis");
    // Both: (0, 1000, 0) -> x: (0, 0, -1000) -> y by 90: (-1000, 0, 0).
    expectPoint(projectRotatedXYZ(0, 1000, 0, 0, 90, 90), -1000, 0, 1e-9, "x then y");
}

TEST(GeometryUtil, SnapToGrid)
{
    struct
    {
        double v, g, expected;
    } const rows[] = {
        {0.5, 1, 1},
        {-0.5, 1, 0},
        {-1.5, 1, -1},
        {2.4, 1, 2},
        {2.6, 1, 3},
        {-2.6, 1, -3},
        {3, 1, 3},
        {-3, 1, -3},
        {0, 1, 0},
        {7, 5, 5},
        {7.5, 5, 10},
        {-7.5, 5, -5},
        {13, 0.5, 13},
        {1.3, 0.25, 1.25},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(snapToGrid(MPoint(row.v, row.v), row.g, row.g).x, row.expected)
            << row.v << " by " << row.g;
    const MPoint mixed = snapToGrid(MPoint(7, 7), 5, 2);
    expectPoint(mixed, 5, 8, 0, "own spacing per axis");
    expectPoint(snapToGrid(MPoint(1.7, -2.2), 0, 0), 1.7, -2.2, 0, "no grid");
}

TEST(GeometryUtil, BezierDerivativeAndBounds)
{
    const MPoint p0(0, 0), p1(0, 100), p2(100, 100), p3(100, 0);
    double dx, dy;
    cubicBezierDerivative(p0, p1, p2, p3, 0.0, dx, dy);
    EXPECT_DOUBLE_EQ(dx, 0);
    EXPECT_DOUBLE_EQ(dy, 300);
    cubicBezierDerivative(p0, p1, p2, p3, 0.5, dx, dy);
    EXPECT_DOUBLE_EQ(dx, 150);
    EXPECT_DOUBLE_EQ(dy, 0);
    cubicBezierDerivative(p0, p1, p2, p3, 1.0, dx, dy);
    EXPECT_DOUBLE_EQ(dx, 0);
    EXPECT_DOUBLE_EQ(dy, -300);

    double minX, maxX, minY, maxY;
    cubicBezierBounds(p0, p1, p2, p3, minX, maxX, minY, maxY, 10);
    EXPECT_DOUBLE_EQ(minX, 0);
    EXPECT_DOUBLE_EQ(maxX, 100);
    EXPECT_DOUBLE_EQ(minY, 0);
    EXPECT_NEAR(maxY, 75, 1e-9) << "the top of the arch is sampled at t = 0.5";
    // Both end points are always inside, even without samples.
    cubicBezierBounds(MPoint(5, 5), p1, p2, MPoint(-3, 9), minX, maxX, minY, maxY, 0);
    EXPECT_DOUBLE_EQ(minX, -3);
    EXPECT_DOUBLE_EQ(maxX, 5);
    EXPECT_DOUBLE_EQ(minY, 5);
    EXPECT_DOUBLE_EQ(maxY, 9);
    // A sample count too large for the step to move t must still end.
    cubicBezierBounds(p0, p1, p2, p3, minX, maxX, minY, maxY, 1e300);
    EXPECT_NEAR(maxY, 75, 1e-6);
}

TEST(GeometryUtil, VectorCombination)
{
    double s = -7, t = -7;
    EXPECT_FALSE(solveVectorCombination(MVector(1, 0), MVector(2, 0), MVector(3, 4), s, t));
    EXPECT_EQ(s, -7);
    EXPECT_EQ(t, -7);
    ASSERT_TRUE(solveVectorCombination(MVector(1, 0), MVector(0, 1), MVector(3, 4), s, t));
    EXPECT_DOUBLE_EQ(s, 3);
    EXPECT_DOUBLE_EQ(t, 4);
    ASSERT_TRUE(solveVectorCombination(MVector(1, 1), MVector(1, -1), MVector(5, 1), s, t));
    EXPECT_DOUBLE_EQ(s, 3);
    EXPECT_DOUBLE_EQ(t, 2);
}

TEST(GeometryUtil, HalfHypotenuse)
{
    EXPECT_DOUBLE_EQ(halfHypotenuse(3, 4), 2.5);
    EXPECT_DOUBLE_EQ(halfHypotenuse(-6, 8), 5);
    // 50000 squared does not fit in 32 bits.
    EXPECT_DOUBLE_EQ(halfHypotenuse(30000, 50000), std::sqrt(9e8 + 2.5e9) / 2);
}

TEST(GeometryUtil, Angles)
{
    struct
    {
        double start, end, expected;
    } const rows[] = {{170, -170, 20}, {-170, 170, 20}, {0, 90, 90}, {90, 0, 90}, {0, 180, 180},
        {10, 350, 20}, {720, 45, 45}, {-90, 90, 180}, {30, 30, 0}};
    for (const auto& row : rows)
        EXPECT_NEAR(angleBetweenDirections(row.start, row.end), row.expected, 1e-9)
            << row.start << " " << row.end;
    EXPECT_NEAR(angleAtVertex(MPoint(1, 0), MPoint(0, 0), MPoint(0, 1)), 90, 1e-12);
    EXPECT_NEAR(angleAtVertex(MPoint(0, 1), MPoint(0, 0), MPoint(1, 0)), 90, 1e-12);
    EXPECT_NEAR(angleAtVertex(MPoint(2, 1), MPoint(1, 1), MPoint(0, 2)), 135, 1e-12);
}

TEST(GeometryUtil, AngleBisector)
{
    struct
    {
        MPoint a, v, b;
        bool reflex;
        double angle;
    } const rows[] = {
        {{1, 0}, {0, 0}, {0, 1}, false, 45},
        {{1, 0}, {0, 0}, {0, 1}, true, 225 - 360},
        {{0, 1}, {0, 0}, {1, 0}, false, 45},
        {{0, 1}, {0, 0}, {1, 0}, true, -135},
        {{5, 5}, {4, 4}, {4, 6}, false, 67.5},
        // A straight angle: counter-clockwise from VA.
        {{1, 0}, {0, 0}, {-1, 0}, false, 90},
        {{-1, 0}, {0, 0}, {1, 0}, false, -90},
    };
    for (const auto& row : rows) {
        const MVector bisector = angleBisector(row.a, row.v, row.b, row.reflex);
        EXPECT_NEAR(bisector.length(), 1, 1e-12);
        EXPECT_NEAR(bisector.angle(), row.angle, 1e-9) << row.a.x << "," << row.a.y << " at " << row.v.x
                                                       << "," << row.v.y << (row.reflex ? " reflex" : "");
    }
    const MVector diagonal = angleBisector(MPoint(1, 0), MPoint(0, 0), MPoint(0, 1), false);
    EXPECT_NEAR(diagonal.x, std::cos(M_PI / 4), 1e-12);
    EXPECT_NEAR(diagonal.y, std::sin(M_PI / 4), 1e-12);
}

// The label box touches both rays with the corners the quadrant table names and lies inside the angle.
TEST(GeometryUtil, AngleLabelPosition)
{
    // A right angle at the origin, rays along +x and +y: the box's lower left corner sits in the corner.
    const MPoint right = angleLabelPosition(MPoint(1000, 0), MPoint(0, 0), MPoint(0, 1000), 200, 100, false);
    expectPoint(right, 100, 50, 1e-6, "right angle");
    // The rays given the other way round give the same place.
    expectPoint(angleLabelPosition(MPoint(0, 1000), MPoint(0, 0), MPoint(1000, 0), 200, 100, false), 100, 50,
        1e-6, "swapped rays");
    // A 45-degree angle: the box rests on the x axis with its upper left corner on the diagonal.
    const MPoint narrow
        = angleLabelPosition(MPoint(1000, 0), MPoint(0, 0), MPoint(1000, 1000), 200, 100, false);
    expectPoint(narrow, 100 + 100, 50, 1e-6, "45 degrees");
    // Outside a right angle: the box sits in the opposite quadrant, away from both rays.
    const MPoint outside = angleLabelPosition(MPoint(1000, 0), MPoint(0, 0), MPoint(0, 1000), 200, 100, true);
    EXPECT_LT(outside.x, 0);
    EXPECT_LT(outside.y, 0);
    // A straight or zero angle has no room: the label goes to the vertex instead of to infinity.
    const MPoint flat = angleLabelPosition(MPoint(1000, 0), MPoint(0, 0), MPoint(2000, 0), 200, 100, false);
    EXPECT_TRUE(std::isfinite(flat.x) && std::isfinite(flat.y));
}

TEST(GeometryUtil, SwapVectors)
{
    MVector a(1, 2), b(3, 4);
    swapVectors(a, b);
    EXPECT_EQ(a.x, 3);
    EXPECT_EQ(a.y, 4);
    EXPECT_EQ(b.x, 1);
    EXPECT_EQ(b.y, 2);
}

TEST(MGeometryUtil, PointFormsOfTheNumericHelpers)
{
    const MPoint m = midpoint(MPoint(-2, 3), MPoint(4, 8));
    EXPECT_DOUBLE_EQ(m.x, 1);
    EXPECT_DOUBLE_EQ(m.y, 5.5);

    MPoint found;
    double best = -1;
    EXPECT_TRUE(bezierTangentPointFrom(
        MPoint(0, 0), MPoint(0, 2), MPoint(2, 2), MPoint(2, 0), MPoint(5, 1.5), found, best));
    EXPECT_NEAR(found.x, 1, 0.02);
    EXPECT_NEAR(found.y, 1.5, 0.01);
}

} // namespace

} // namespace test_mgeometryutil
