// The polygon figure: building, numbering, measures, the reflex and self-intersection tests (against
// independent checks over many seeded polygons), placement, reflection and the stored record.
#include "planefigures/mpolygon.h"

#include "figures/mfiguredata.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/objects/mexception.h"

#include "../figures/figuretest.h"
#include "testsupport.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace test_mpolygon {

using namespace figuretest;
using testsupport::toHex;

namespace {

// Goes through addVertex point by point, so the tests also exercise how a polygon grows. List
// convex outlines clockwise: the interior is meant to be on the right of the sides.
std::unique_ptr<MPolygon> polygonOf(std::initializer_list<MPoint> points, const char* name = "P")
{
    auto p = std::make_unique<MPolygon>(name);
    for (const MPoint& v : points)
        p->addVertex(v);
    return p;
}

// The same for points held in a vector, as the tables and the seeded polygons have them.
std::unique_ptr<MPolygon> polygonOf(const std::vector<MPoint>& points)
{
    auto p = std::make_unique<MPolygon>("P");
    for (const MPoint& v : points)
        p->addVertex(v);
    return p;
}

void expectVertices(const MPolygon& p, std::vector<MPoint> want, const std::string& what)
{
    // A wrong count leaves this helper at once, before want is read past its end, but the calling
    // test goes on.
    ASSERT_EQ(p.vertexCount(), int(want.size())) << what;
    for (int i = 1; i <= p.vertexCount(); ++i) {
        // Vertices count from 1 and the vector from 0.
        EXPECT_NEAR(p.vertex(i).x, want[size_t(i - 1)].x, 1e-6) << what << " vertex " << i;
        EXPECT_NEAR(p.vertex(i).y, want[size_t(i - 1)].y, 1e-6) << what << " vertex " << i;
    }
}

// Every side ends where some other side starts: the outline is closed.
void expectClosed(const MPolygon& p, const std::string& what)
{
    for (int i = 1; i <= p.vertexCount(); ++i) {
        bool joined = false;
        // Looks for a matching start among all other sides instead of taking side i + 1, since
        // after a reflection the next side along the outline is the one numbered before.
        for (int j = 1; j <= p.vertexCount(); ++j)
            joined = joined || (j != i && p.side(i)->endPoint() == p.side(j)->startPoint());
        EXPECT_TRUE(joined) << what << " side " << i;
    }
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the way from o to a.
// For (0, 0), (1, 0), (0, 1) it is 1.
double cross(const MPoint& o, const MPoint& a, const MPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Proper crossing of two segments by orientations, written without the figure code.
bool segmentsCross(const MPoint& a, const MPoint& b, const MPoint& c, const MPoint& d)
{
    // The first two values tell on which sides of line cd the points a and b lie, the other two do
    // the same for c and d about ab. A zero counts as not positive, so touching pairs need to be
    // sorted out beforehand with closestCall.
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// The smallest orientation value of any pair's end points, relative to the squared lengths: near 0
// means a touching or nearly parallel pair that no exact answer should be asked about.
double closestCall(const std::vector<MPoint>& v)
{
    const size_t n = v.size();
    double least = 1e300;
    // Starts at i + 2 because neighbouring sides share a vertex and would always give 0. Fewer
    // than four points leave no pair, and 1e300 is returned.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The first and the last side are neighbours too.
            if (i == 0 && j == n - 1)
                continue;
            const MPoint a = v[i], b = v[(i + 1) % n], c = v[j], d = v[(j + 1) % n];
            // Dividing by both lengths makes the value independent of scale, so one limit suits
            // short and long sides.
            const double scale = distanceBetween(a, b) * distanceBetween(c, d);
            for (double x : {cross(c, d, a), cross(c, d, b), cross(a, b, c), cross(a, b, d)})
                least = std::min(least, std::fabs(x) / scale);
        }
    return least;
}

} // namespace

TEST(Polygon, RegularPolygonAndItsMeasures)
{
    const MPolygon square(4, 100, "S");
    // Built from the origin, going up first and then clockwise, with sides of length 100.
    expectVertices(square, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, "square");
    EXPECT_DOUBLE_EQ(square.perimeter(), 400);
    EXPECT_NEAR(square.area(), 10000, 1e-6);
    EXPECT_NEAR(square.centroid().x, 50, 1e-9);
    EXPECT_NEAR(square.centroid().y, 50, 1e-9);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(square.interiorAngle(i), 90, 1e-9);
    EXPECT_EQ(square.side(0), nullptr);
    EXPECT_EQ(square.side(5), nullptr);
    // An index out of range gives a null side but a default point as vertex. vertexAt tells the
    // two cases apart: it answers false and leaves its output alone.
    EXPECT_EQ(square.vertex(5), MPoint());
    MPoint out(7, 7);
    EXPECT_FALSE(square.vertexAt(0, out));
    EXPECT_EQ(out, MPoint(7, 7));
    EXPECT_EQ(MPolygon(0, 100, "none").vertexCount(), 0);
}

TEST(Polygon, VerticesGoBetweenTheLastAndTheFirst)
{
    MPolygon p("T");
    p.addVertex(MPoint(0, 0));
    ASSERT_EQ(p.vertexCount(), 1);
    // The first vertex already makes a side, from the point to itself, so the vertex count and the
    // side count agree from the start.
    EXPECT_EQ(p.side(1)->length(), 0);
    EXPECT_EQ(p.side(1)->name(), CString("T Side 1 Group"));
    // Each further vertex takes over the end of the closing side, and a new side leads from it
    // back to vertex 1.
    p.addVertex(MPoint(0, 100));
    p.addVertex(MPoint(100, 0));
    expectVertices(p, {{0, 0}, {0, 100}, {100, 0}}, "triangle");
    const char* names[] = {"T Side 1", "T Side 2", "T Side 3"};
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(p.side(i)->segment()->name(), CString(names[i - 1]));
    EXPECT_EQ(p.side(3)->endPoint(), MPoint(0, 0));
    // Decorations come after the sides; a new vertex still goes among the sides.
    p.addChild(std::make_unique<MPointElement>(5, 5));
    // The new side goes in at child index 3, before the dot, which moves to index 4. side(i)
    // relies on the sides coming first among the children.
    p.addVertex(MPoint(50, -50));
    EXPECT_EQ(p.childAtAs<MLineSegment>(3), p.side(4));
    EXPECT_NE(p.childAtAs<MPointElement>(4), nullptr);
    expectClosed(p, "four");

    MSimplePolygon points;
    points.addPoint(1, 1);
    points.addPoint(2, 5);
    points.addPoint(4, 1);
    p.setFromSimplePolygon(points);
    expectVertices(p, {{1, 1}, {2, 5}, {4, 1}}, "from points");
    // The four old sides are replaced by three, and the dot stays: 3 + 1 = 4.
    EXPECT_EQ(p.childCount(), 4);
    p.deleteSides();
    EXPECT_EQ(p.vertexCount(), 0);
    // Only the sides go; the decoration remains.
    EXPECT_EQ(p.childCount(), 1);
}

TEST(Polygon, MeasureTable)
{
    struct Row
    {
        const char* what;
        std::vector<MPoint> v;
        double area, perimeter;
        // Indexes start from 1, and a tie goes to the lowest. In 3-4-5 the sides measure 400, 500
        // and 300, so side 2 is longest and side 3 shortest; vertices 1 and 2 share the left edge,
        // and 1 is wanted.
        int longest, shortest, left, right, top, bottom, largestAngle;
    };
    const Row rows[] = {
        {"3-4-5", {{0, 0}, {0, 400}, {300, 0}}, 60000, 1200, 2, 3, 1, 3, 2, 1, 1},
        {"square ties to the lower number", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 4, 1, 1, 1, 3, 2, 1, 1},
        // Not star-shaped from vertex 1: the fan from it would count the notch twice.
        {"notched", {{0, 0}, {0, 300}, {100, 300}, {100, 100}, {200, 100}, {200, 300}, {300, 300}, {300, 0}},
            70000, 1600, 1, 2, 1, 7, 2, 1, 1},
    };
    for (const Row& row : rows) {
        const auto p = polygonOf(row.v);
        EXPECT_NEAR(p->area(), row.area, 1e-6) << row.what;
        EXPECT_NEAR(p->perimeter(), row.perimeter, 1e-6) << row.what;
        EXPECT_EQ(p->longestSideIndex(), row.longest) << row.what;
        EXPECT_EQ(p->shortestSideIndex(), row.shortest) << row.what;
        EXPECT_EQ(p->leftmostVertex(), row.left) << row.what;
        EXPECT_EQ(p->rightmostVertex(), row.right) << row.what;
        EXPECT_EQ(p->topVertex(), row.top) << row.what;
        EXPECT_EQ(p->bottomVertex(), row.bottom) << row.what;
        // In the notched shape the inward corners 4 and 5 do not win with 270 degrees: vertex 1 is
        // wanted, the first of corners that all count as 90.
        EXPECT_EQ(p->largestAngleVertex(), row.largestAngle) << row.what;
    }
    // An empty polygon still answers index 1, so an index alone does not prove that there is such
    // a side.
    EXPECT_EQ(MPolygon("e").longestSideIndex(), 1);
    EXPECT_EQ(MPolygon("e").shortestSideLength(), 0);
    EXPECT_EQ(MPolygon("e").area(), 0);
    // Two vertices make a way there and back, which encloses nothing.
    EXPECT_EQ(polygonOf({{0, 0}, {5, 5}})->area(), 0);
}

TEST(Polygon, ExtremeReflexAndCrossingCases)
{
    // Puts vertex 2 at 1000 from the origin in the direction of 15 degrees, which makes the corner
    // at vertex 1 exactly that wide.
    const double s15 = std::sin(15 * M_PI / 180), c15 = std::cos(15 * M_PI / 180);
    struct Row
    {
        const char* what;
        std::vector<MPoint> v;
        // A corner is extreme below 20 degrees or within 10 of a straight angle. A rise of 4.5
        // degrees on both sides leaves 180 - 9 = 171 at the top. In the triangle the 4.5-degree
        // corners are extreme as well; the row "alone" has 90 and 94.5 instead.
        bool extreme, reflex, crossing;
        int reflexVertex; // 0: none
    };
    const Row rows[] = {
        {"15-degree corner", {{0, 0}, {1000 * c15, 1000 * s15}, {1000, 0}}, true, false, false, 0},
        {"171-degree corner", {{0, 0}, {500, 500 * std::tan(4.5 * M_PI / 180)}, {1000, 0}}, true, false,
            false, 0},
        {"171-degree corner alone",
            {{0, 0}, {0, 1000}, {500, 1000 + 500 * std::tan(4.5 * M_PI / 180)}, {1000, 1000}, {1000, 0}},
            true, false, false, 0},
        {"equilateral", {{0, 0}, {500, 866.0254}, {1000, 0}}, false, false, false, 0},
        {"convex quadrilateral", {{0, 0}, {0, 100}, {100, 120}, {100, 0}}, false, false, false, 0},
        {"inward corner", {{0, 0}, {0, 100}, {30, 30}, {100, 0}}, false, true, false, 3},
        {"bow tie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, false, true, true, 4},
    };
    for (const Row& row : rows) {
        const auto p = polygonOf(row.v);
        EXPECT_EQ(p->hasExtremeAngle(20, 10), row.extreme) << row.what;
        // For the bow tie a turn to the left at vertex 4 is enough: reflex is judged corner by
        // corner, even where the outline crosses itself.
        EXPECT_EQ(p->hasReflexVertex(), row.reflex) << row.what;
        EXPECT_EQ(p->isSelfIntersecting(), row.crossing) << row.what;
        if (row.reflexVertex)
            EXPECT_TRUE(p->isReflexVertex(row.reflexVertex)) << row.what;
    }
    const auto concave = polygonOf({{0, 0}, {0, 100}, {30, 30}, {100, 0}});
    EXPECT_TRUE(concave->containsPoint(MPoint(10, 10)));
    EXPECT_FALSE(concave->containsPoint(MPoint(-1, 50)));
    // Set to -1 beforehand so that a key which was not written can be seen.
    int k1 = -1, k2 = -1, k3 = -1;
    concave->vertexKeys(k1, k2, k3);
    EXPECT_EQ(k1, 0);
    EXPECT_EQ(k2, 100);
    // A key is 100 * x + y of one of the first three vertices: (30, 30) gives 3030.
    EXPECT_EQ(k3, 3030);
    int only1 = -1, only2 = -1, only3 = -1;
    polygonOf({{2.6, 1.2}})->vertexKeys(only1, only2, only3);
    // Coordinates are rounded first: (2.6, 1.2) becomes (3, 1), hence 301. The second key keeps
    // its -1, as there is no second vertex.
    EXPECT_EQ(only1, 301);
    EXPECT_EQ(only2, -1);
}

TEST(Polygon, SeededPolygonsAgreeWithIndependentChecks)
{
    // The fixed seed makes a failing trial come back on the next run, so the trial number in the
    // message is enough to find it.
    std::mt19937 rng(2023);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    int crossingSeen = 0, reflexSeen = 0, asked = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // Four to eight vertices in turn; a triangle has no two sides that could cross.
        const int n = 4 + trial % 5;
        std::vector<MPoint> v;
        for (int i = 0; i < n; ++i)
            v.emplace_back(coordinate(rng), coordinate(rng));
        // Near-touching sides are left out, since rounding could make the figure and the check
        // here disagree on them.
        if (closestCall(v) < 1e-6)
            continue;
        ++asked;
        const auto p = polygonOf(v);
        bool crosses = false;
        for (int i = 0; i < n && !crosses; ++i)
            for (int j = i + 2; j < n && !crosses; ++j)
                if (!(i == 0 && j == n - 1))
                    crosses
                        = segmentsCross(v[size_t(i)], v[size_t(i + 1)], v[size_t(j)], v[size_t((j + 1) % n)]);
        EXPECT_EQ(p->isSelfIntersecting(), crosses) << "trial " << trial;
        crossingSeen += crosses;
        // Reflex: a left turn where the polygon means to turn right.
        for (int i = 1; i <= n; ++i) {
            // The neighbours of vertex i, which is v[i - 1]. For i = 1 and n = 4 the one before is
            // v[3].
            const MPoint a = v[size_t((i + n - 2) % n)], b = v[size_t(i - 1)], c = v[size_t(i % n)];
            // The interior is meant to be on the right, so a left turn is a reflex corner whatever
            // the rest of the outline does. A convex outline listed counterclockwise would
            // therefore be reflex at its corners.
            const bool leftTurn = cross(a, b, c) > 0;
            EXPECT_EQ(p->isReflexVertex(i), leftTurn) << "trial " << trial << " vertex " << i;
            reflexSeen += leftTurn;
        }
        // The shoelace area against the sum of signed trapezoids.
        double twice = 0;
        for (int i = 0; i < n; ++i)
            twice
                += (v[size_t(i)].x - v[size_t((i + 1) % n)].x) * (v[size_t(i)].y + v[size_t((i + 1) % n)].y);
        // The tolerance grows with the area, and the constant part keeps it above zero when the
        // signed parts cancel.
        EXPECT_NEAR(p->area(), std::fabs(twice) / 2, 1e-6 * std::fabs(twice) + 1e-6);
    }
    // Guards against an empty success: if the filter dropped too much, or hardly any polygon
    // crossed itself, the comparisons above would prove little.
    EXPECT_GT(asked, 2900);
    EXPECT_GT(crossingSeen, 500);
    EXPECT_GT(reflexSeen, 1000);
}

TEST(Polygon, PlacementAndSnapping)
{
    auto square = polygonOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    square->levelSide(1);
    const MLineSegment* s1 = square->side(1);
    // Levelled, the side runs to the left. Its right is then upwards, so the polygon stands on
    // this side, as the bounding box check confirms.
    EXPECT_NEAR(s1->direction().x, -1, 1e-9);
    EXPECT_NEAR(s1->direction().y, 0, 1e-9);
    EXPECT_NEAR(square->vertex(1).y, square->boundingRect().bottom, 1);
    square->centerAtOrigin();
    EXPECT_NEAR(square->centroid().x, 0, 1e-9);
    EXPECT_NEAR(square->centroid().y, 0, 1e-9);

    auto collide = polygonOf({{10, 0}, {40, 0}, {0, 90}});
    // Both (10, 0) and (40, 0) go to (0, 0). The answer is false, yet the vertices have been
    // moved, so a caller who wants the old polygon must keep a copy.
    EXPECT_FALSE(collide->snapVerticesToGrid(100, 100));
    expectVertices(*collide, {{0, 0}, {0, 0}, {0, 100}}, "snapped");
    auto apart = polygonOf({{10, 0}, {40, 260}, {190, 90}});
    // The vertices go to (0, 0), (0, 300) and (200, 100), which are all different.
    EXPECT_TRUE(apart->snapVerticesToGrid(100, 100));
    expectClosed(*apart, "snapped apart");
}

TEST(Polygon, ReflectionKeepsTheInteriorOnTheRight)
{
    auto square = polygonOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    // The segment only gives the mirror line, here the y axis.
    square->reflect(MSimpleLineSegment(0, 0, 0, 2000));
    // Vertex 1 is the image of the former vertex 2.
    expectVertices(*square, {{0, 100}, {-100, 100}, {-100, 0}, {0, 0}}, "reflected square");
    // Mirroring alone would put the interior on the left, so each side is also turned round. Side
    // 1 now runs from (0, 100) to (0, 0), where side 4 starts: the numbers go against the
    // direction of the outline.
    expectClosed(*square, "reflected square");
    EXPECT_NEAR(square->area(), 10000, 1e-6);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(square->isReflexVertex(i));
        // Interior on the right of every side.
        EXPECT_FALSE(square->side(i)->hasOnLeft(MPoint(-50, 50)));
    }
    EXPECT_TRUE(square->containsPoint(MPoint(-50, 50)));

    // The walks from side to side hold on a reflected polygon: moving a vertex keeps the outline
    // closed, the inward corner stays reflex, and a new vertex closes too.
    auto notch = polygonOf({{0, 0}, {0, 100}, {30, 30}, {100, 0}});
    notch->reflect(MSimpleLineSegment(0, 0, 2000, 0));
    EXPECT_TRUE(notch->hasReflexVertex());
    // The reflection shifts the vertex numbers, so the inward corner is searched for and then
    // known by its place, (30, -30).
    int reflexAt = 0;
    for (int i = 1; i <= 4; ++i)
        if (notch->isReflexVertex(i))
            reflexAt = i;
    EXPECT_EQ(notch->vertex(reflexAt), MPoint(30, -30));
    // A vertex is the start of one side and the end of another. Both have to move, and on a
    // reflected polygon the other one is not the side numbered before.
    notch->setVertex(1, MPoint(0, -120));
    expectClosed(*notch, "moved vertex");
    // The point lies outside the edge between (0, 0) and (0, -120), so putting it there crosses
    // nothing; between other vertices it could.
    notch->addVertex(MPoint(-20, -20));
    EXPECT_EQ(notch->vertexCount(), 5);
    expectClosed(*notch, "added vertex");
    EXPECT_FALSE(notch->isSelfIntersecting());
}

TEST(PolygonRecord, BytesRoundTripAndRefusals)
{
    auto p = polygonOf({{1, 2}, {3, 4}});
    // A class is written by name once and by number afterwards. Classes and objects share one
    // count: MPolygon is 1 and its object 2, MLineSegment 3 and its first object 4,
    // MSimpleLineSegment 5. Hence classRef(3) and classRef(5) for the second side.
    const QByteArray sides = newClass("MLineSegment") + elementPart("P Side 1 Group") + i32(2) + i16(1)
        + newClass("MSimpleLineSegment") + elementPart("P Side 1") + i32(1) + pointPart(1, 2)
        + pointPart(3, 4) + i32(1) + i32(1) + classRef(3) + elementPart("P Side 2 Group") + i32(2) + i16(1)
        + classRef(5) + elementPart("P Side 2") + i32(1) + pointPart(3, 4) + pointPart(1, 2) + i32(1)
        + i32(1);
    // The child count comes before the sides, and the record ends with its version and the vertex
    // count.
    const QByteArray bytes
        = newClass("MPolygon") + elementPart("P") + i32(2) + i16(2) + sides + i32(1) + i32(1) + i32(2);
    EXPECT_EQ(toHex(store(p.get())), toHex(bytes));
    auto back = roundTrip(*p);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->vertexCount(), 2);
    EXPECT_EQ(back->vertex(2), MPoint(3, 4));
    // Storing the loaded figure again must give the same bytes, which also catches fields that
    // have no accessor checked here.
    EXPECT_EQ(store(back.get()), bytes);

    struct Refusal
    {
        const char* what;
        QByteArray bytes;
        // Chooses the exception: a count that cannot be right is a data error, a child of another
        // type an unexpected class.
        bool wrongClass;
    };
    // Stops before the child count, so that each row can give its own children and vertex count.
    const QByteArray head = newClass("MPolygon") + elementPart("P") + i32(2);
    const Refusal refusals[] = {
        {"more vertices than children", head + i16(2) + sides + i32(1) + i32(1) + i32(3), false},
        {"a negative count", head + i16(2) + sides + i32(1) + i32(1) + i32(-1), false},
        {"a dot counted as a side",
            head + i16(3) + sides + newClass("MPointElement") + elementPart("d", 0, 72) + i32(1)
                + pointPart(0, 0) + i32(1) + i32(1) + i32(3),
            true},
    };
    for (const Refusal& r : refusals) {
        if (r.wrongClass)
            EXPECT_THROW(load(r.bytes), MArchiveUnexpectedClass) << r.what;
        else
            EXPECT_THROW(load(r.bytes), MFigureDataError) << r.what;
    }
    QByteArray future = bytes;
    // The last four bytes are the vertex count and the four before them the version. Raising it
    // from 1 to 2 makes the record look newer than the reader.
    future.replace(future.size() - 8, 4, i32(2));
    EXPECT_THROW(load(future), MLoadingFutureVersionException);
}

} // namespace test_mpolygon
