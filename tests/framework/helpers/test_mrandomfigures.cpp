/*
 * Checks the random figure builders in two ways: exact results under fixed seeds, where a probe
 * also counts the draws, and properties that must hold over hundreds of seeds, such as side
 * lengths on the step grid and outlines that do not cross themselves. Small geometry helpers
 * recompute angles and crossings from plain vertex lists, so a polygon is judged without the
 * builder's own arithmetic. The fixed-seed cases depend on the order of the draws, so reordering
 * them in a builder breaks these tests even when its figures stay valid.
 */
#include "framework/helpers/mrandomfigures.h"

#include "drawprobe.h"
#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "planefigures/mpolygon.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mtriangle.h"
#include "values/mpoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_mrandomfigures {

namespace {

// An independent check of simplicity: two sides that are not neighbours share no point. Orientation
// tests with a tolerance, so touching counts as crossing.
double cross(const MPoint& o, const MPoint& a, const MPoint& b)
{
    // Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a
    // with y pointing up. For o (0,0), a (1,0) and b (0,1) it is 1.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int orientation(const MPoint& o, const MPoint& a, const MPoint& b)
{
    const double c = cross(o, a, b);
    // The tolerance applies to an area, not a distance. Nearly collinear points count as collinear
    // and fall through to the touching tests.
    return c > 1e-9 ? 1 : (c < -1e-9 ? -1 : 0);
}

// A bounding box test, so it is valid only for a p already found collinear with a and b.
bool onSegment(const MPoint& p, const MPoint& a, const MPoint& b)
{
    return std::min(a.x, b.x) - 1e-9 <= p.x && p.x <= std::max(a.x, b.x) + 1e-9
        && std::min(a.y, b.y) - 1e-9 <= p.y && p.y <= std::max(a.y, b.y) + 1e-9;
}

bool segmentsMeet(const MPoint& p1, const MPoint& p2, const MPoint& q1, const MPoint& q2)
{
    const int o1 = orientation(p1, p2, q1), o2 = orientation(p1, p2, q2);
    const int o3 = orientation(q1, q2, p1), o4 = orientation(q1, q2, p2);
    if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0)
        return true;
    // A zero orientation puts an end point on the other segment's line, and the box test decides
    // whether it lies on the segment itself. For (0,0)-(4,0) and (2,0)-(2,3), o1 is 0 and (2,0) is
    // inside the box, so they meet.
    return (o1 == 0 && onSegment(q1, p1, p2)) || (o2 == 0 && onSegment(q2, p1, p2))
        || (o3 == 0 && onSegment(p1, q1, q2)) || (o4 == 0 && onSegment(p2, q1, q2));
}

bool isSimple(const std::vector<MPoint>& v)
{
    const int n = int(v.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j) {
            // The first and last sides share vertex 0 and are neighbours too. A triangle therefore
            // has no pair left to test and passes.
            if (i == 0 && j == n - 1)
                continue;
            if (segmentsMeet(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n]))
                return false;
        }
    return true;
}

double angleAt(const MPoint& prev, const MPoint& p, const MPoint& next)
{
    const double ax = prev.x - p.x, ay = prev.y - p.y, bx = next.x - p.x, by = next.y - p.y;
    const double c = (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
    // Rounding can push the cosine just past 1 or -1, where acos gives NaN, hence the clamp. The
    // result lies in 0 to 180, so a reflex corner of 200 degrees reads as 160.
    return std::acos(std::max(-1.0, std::min(1.0, c))) * 180 / M_PI;
}

std::vector<MPoint> verticesOf(const MPolygon& p)
{
    std::vector<MPoint> v;
    for (int i = 1; i <= p.vertexCount(); ++i)
        v.push_back(p.vertex(i));
    return v;
}

} // namespace

TEST(RandomFigures, Rectangles)
{
    DrawProbe probe(1);
    auto square = randomRectangle(6, 6, 2, "R");
    ASSERT_TRUE(square);
    // Equal limits leave one possible length, so nothing is drawn.
    EXPECT_EQ(probe.draws(), 0);
    EXPECT_EQ(square->vertex(3), MPoint(6, 6));
    // Seed 1: height 1 + 41 % 10 = 2 steps, width 1 + 18467 % 10 = 8 steps of 3.
    probe.restart(1);
    auto r = randomRectangle(3, 30, 3, "R");
    EXPECT_EQ(probe.draws(), 2);
    EXPECT_EQ(r->vertex(2), MPoint(0, 6));
    EXPECT_EQ(r->vertex(3), MPoint(24, 6));
    EXPECT_EQ(r->name(), "R");
}

TEST(RandomFigures, TrianglesMeetTheirAngles)
{
    DrawProbe probe(1);
    // Just under 60, so that rounding in the angles of an equilateral triangle cannot make it miss
    // the limit.
    auto equilateral = randomTriangle(5, 5, 1, "T", 59.999);
    ASSERT_TRUE(equilateral);
    EXPECT_EQ(probe.draws(), 0);
    EXPECT_NEAR(equilateral->angle1(), 60, 1e-9);
    for (unsigned seed = 1; seed <= 200; ++seed) {
        seedRandom(seed);
        auto t = randomTriangle(2, 20, 2, "T", 25);
        ASSERT_TRUE(t) << seed;
        ASSERT_EQ(t->vertexCount(), 3);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_GE(t->interiorAngle(i), 25 - 1e-9);
            EXPECT_LE(t->interiorAngle(i), 155 + 1e-9);
            const double side = t->side(i)->length();
            EXPECT_NEAR(side / 2, std::round(side / 2), 1e-6) << side;
        }
    }
    // Worked from the rules by a separate model: the three sides as drawn, and the draws that took.
    struct Case
    {
        unsigned seed;
        double s1, s2, s3;
        int draws;
    };
    const Case cases[]
        = {{1, 10, 12, 12, 12}, {7, 10, 18, 20, 12}, {42, 14, 10, 20, 9}, {2026, 10, 18, 20, 3}};
    for (const Case& c : cases) {
        probe.restart(c.seed);
        auto t = randomTriangle(2, 20, 2, "T", 25);
        ASSERT_TRUE(t);
        EXPECT_EQ(probe.draws(), c.draws) << c.seed;
        EXPECT_NEAR(t->side(1)->length(), c.s1, 1e-9) << c.seed;
        EXPECT_NEAR(t->side(2)->length(), c.s2, 1e-9) << c.seed;
        EXPECT_NEAR(t->side(3)->length(), c.s3, 1e-9) << c.seed;
    }
    // Impossible asks end with null instead of drawing for ever.
    EXPECT_FALSE(randomTriangle(5, 5, 1, "T", 70));
    EXPECT_FALSE(randomTriangle(0, 0, 1, "T", 10));
}

TEST(RandomFigures, PolygonsAreSimpleWithTheirVertexCount)
{
    int made = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        // Cycles through 3 to 8 sides, with 50 seeds for each.
        const int sides = 3 + int(seed % 6);
        auto p = randomPolygon(sides, 4, 12, 2, "P");
        ASSERT_TRUE(p) << seed;
        ++made;
        const std::vector<MPoint> v = verticesOf(*p);
        ASSERT_EQ(int(v.size()), sides) << seed;
        EXPECT_TRUE(isSimple(v)) << seed;
        for (int i = 0; i < sides; ++i) {
            const double a = angleAt(v[(i + sides - 1) % sides], v[size_t(i)], v[(i + 1) % sides]);
            EXPECT_GE(a, 15 - 1e-6) << seed;
            EXPECT_LE(a, 165 + 1e-6) << seed;
        }
        // Every side but the last two is a drawn length; the closing two are the drawn radii.
        for (int i = 0; i < sides; ++i) {
            const double len = distanceBetween(v[size_t(i)], v[(i + 1) % sides]);
            EXPECT_NEAR(len / 2, std::round(len / 2), 1e-6) << seed << " side " << i;
            EXPECT_GE(len, 4 - 1e-6);
            EXPECT_LE(len, 12 + 1e-6);
        }
    }
    EXPECT_EQ(made, 300);
}

TEST(RandomFigures, TrianglePolygonsNeverRetryAVertex)
{
    // Each start draws a length and a turn for vertex 2 and two closing lengths, and a triangle's
    // outline cannot cross itself.
    for (unsigned seed = 1; seed <= 100; ++seed) {
        DrawProbe probe(seed);
        ASSERT_TRUE(randomPolygon(3, 2, 10, 1, "P"));
        EXPECT_EQ(probe.draws() % 4, 0) << seed;
    }
}

TEST(RandomFigures, ImpossiblePolygonsGiveNull)
{
    EXPECT_FALSE(randomPolygon(2, 1, 10, 1, "P"));
    EXPECT_FALSE(randomPolygon(5, 0, 0, 1, "P"));
}

TEST(RandomFigures, AngleRays)
{
    const MShape angle = makeAngle(90, 10, "Answer");
    ASSERT_EQ(angle.childCount(), 2);
    const auto* start = dynamic_cast<const MSimpleLineSegment*>(angle.childAt(0));
    const auto* end = dynamic_cast<const MSimpleLineSegment*>(angle.childAt(1));
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->name(), "Answer Angle Start Ray");
    EXPECT_EQ(end->name(), "Answer Angle End Ray");
    EXPECT_EQ(start->startPoint(), MPoint(0, 0));
    // The start ray lies on the positive x axis, and the end ray is turned from it by the given
    // angle, here 90 degrees, onto the positive y axis.
    EXPECT_EQ(start->endPoint(), MPoint(10, 0));
    EXPECT_EQ(end->startPoint(), MPoint(0, 0));
    EXPECT_EQ(end->endPoint(), MPoint(0, 10));
    EXPECT_EQ(angle.name(), "Answer");
}

TEST(RandomFigures, CircleIntersections)
{
    struct Case
    {
        double x1, y1, r1, x2, y2, r2;
        int count;
    };
    // Centres 10 apart with radii 5 and 5 touch from outside, and centres 2 apart with radii 5 and
    // 3 touch from inside, giving 1 each. Identical circles share endless points yet count as 0,
    // and so does a circle of radius 0, even with its centre on the other circle.
    const Case cases[] = {{0, 0, 5, 10, 0, 5, 1}, {0, 0, 5, 11, 0, 5, 0}, {0, 0, 5, 0, 0, 5, 0},
        {0, 0, 5, 8, 0, 5, 2}, {0, 0, 5, 0, 0, 3, 0}, {0, 0, 5, 2, 0, 3, 1}, {0, 0, 0, 5, 0, 5, 0}};
    for (const Case& c : cases) {
        MPoint a, b;
        EXPECT_EQ(circleIntersections(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, a, b), c.count)
            << c.x2 << " " << c.r2;
    }
    MPoint a, b;
    ASSERT_EQ(circleIntersections(0, 0, 5, 8, 0, 5, a, b), 2);
    // With equal radii the chord crosses halfway, at x = 4, and its half length is the root of 25
    // - 16, which is 3. The point with the larger y comes first.
    EXPECT_EQ(a, MPoint(4, 3));
    EXPECT_EQ(b, MPoint(4, -3));
    ASSERT_EQ(circleIntersections(1, 1, 5, 11, 1, 5, a, b), 1);
    EXPECT_EQ(a, MPoint(6, 1));
}

} // namespace test_mrandomfigures
