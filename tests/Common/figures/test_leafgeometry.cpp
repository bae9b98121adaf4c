// The geometry of each leaf: segment toolbox, curved leaves, point lists and their ordering keys.
#include "figures/mpointelement.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace test_leafgeometry {

namespace {
// Each coordinate is compared on its own, so the tolerance is absolute and per axis, not a
// distance. A miss is recorded without ending the test, and the checks after it still run.
void expectPoint(const MPoint& got, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, x, tol);
    EXPECT_NEAR(got.y, y, tol);
}
} // namespace

// One segment is changed step by step here, so each expected end builds on the steps before it:
// moving or removing an extension shifts the numbers further down.
TEST(SegmentGeometry, Measures)
{
    MSimpleLineSegment s(0, 0, 30, 40);
    expectPoint(s.midpoint(), 15, 20);
    EXPECT_DOUBLE_EQ(s.length(), 50);
    // The parameter is a fraction of the whole segment and isn't clamped to 0..1: 2 gives (2 * 30,
    // 2 * 40) = (60, 80), and -0.5 lands as far behind the start as the midpoint lies ahead of it.
    expectPoint(s.pointAt(2), 60, 80);
    expectPoint(s.pointAt(-0.5), -15, -20);
    // The vector (40, -30) is perpendicular to (30, 40), since 40 * 30 - 30 * 40 = 0. The foot of
    // the perpendicular is therefore the start point, and the distance is the vector's own length,
    // 50.
    EXPECT_NEAR(s.distanceToLine(MPoint(40, -30)), 50, 1e-9);
    EXPECT_NEAR(MSimpleLineSegment(0, 0, 10, 0).distanceToLine(MPoint(3, -4)), 4, 1e-12);
    // Zero length: the distance to the point.
    EXPECT_NEAR(MSimpleLineSegment(1, 1, 1, 1).distanceToLine(MPoint(4, 5)), 5, 1e-12);

    // Unit vector from start to end: 30 / 50 and 40 / 50. The two extensions below move an end by
    // a length measured along it.
    const MVector d = s.direction();
    EXPECT_NEAR(d.x, 0.6, 1e-12);
    EXPECT_NEAR(d.y, 0.8, 1e-12);
    // Ten units along (0.6, 0.8) add (6, 8) to the end (30, 40), which gives (36, 48).
    s.extendEnd(10);
    expectPoint(s.endPoint(), 36, 48);
    // A positive amount lengthens the segment, so -5 pulls the start inwards, from (0, 0) to (3,
    // 4).
    s.extendStart(-5);
    expectPoint(s.startPoint(), 3, 4);
    // A segment of no length has no direction to extend along, so both calls must leave its ends
    // in place instead of dividing by zero.
    MSimpleLineSegment dot(2, 2, 2, 2);
    dot.extendStart(10);
    dot.extendEnd(10);
    expectPoint(dot.startPoint(), 2, 2);
    expectPoint(dot.endPoint(), 2, 2);

    s.swapEnds();
    expectPoint(s.startPoint(), 36, 48);
    // Which end comes first doesn't count for equality, but a difference of 0.001 in one
    // coordinate does.
    EXPECT_TRUE(s.sameGeometry(MSimpleLineSegment(3, 4, 36, 48)));
    EXPECT_TRUE(s.sameGeometry(MSimpleLineSegment(36, 48, 3, 4)));
    EXPECT_FALSE(s.sameGeometry(MSimpleLineSegment(36, 48, 3, 4.001)));
}

TEST(SegmentGeometry, ReflectionAndSides)
{
    // The mirror is the infinite line through both ends. In the second case the point at height 7
    // lies beyond the segment, which stops at 5, and is still reflected.
    expectPoint(MSimpleLineSegment(0, 0, 1, 1).reflectPoint(MPoint(3, 0)), 0, 3);
    expectPoint(MSimpleLineSegment(0, 0, 0, 5).reflectPoint(MPoint(2, 7)), -2, 7);
    // A zero-length mirror reflects across the horizontal through its point.
    expectPoint(MSimpleLineSegment(3, 4, 3, 4).reflectPoint(MPoint(5, 7)), 5, 1);

    const MSimpleLineSegment east(0, 0, 10, 0);
    struct Row
    {
        double x, y;
        bool left;
    };
    // A point exactly on the line is not on the left, and this holds beyond the ends too, as at x
    // = -5 and x = 20. The side is judged against the infinite line, so (-5, 0.001) counts as
    // left.
    const Row rows[]
        = {{5, 1, true}, {5, -1, false}, {5, 0, false}, {-5, 0, false}, {-5, 0.001, true}, {20, 0, false}};
    for (const Row& row : rows)
        EXPECT_EQ(east.hasOnLeft(MPoint(row.x, row.y)), row.left) << row.x << "," << row.y;
    EXPECT_TRUE(MSimpleLineSegment(0, 0, 0, -10).hasOnLeft(MPoint(1, -5))); // heading south, east is left
}

TEST(SegmentGeometry, Crossings)
{
    // The coordinates x and y are read only when crosses is true; the zeros in the other rows are
    // fillers.
    struct Row
    {
        const char* what;
        MSimpleLineSegment a, b;
        bool crosses;
        double x, y;
    };
    // Vertical segments have no finite slope, so they appear as first argument, as second and as
    // both. A shared end counts as a crossing, while segments that lie on one line don't cross
    // even where they overlap. In the last row the lines y = x and y = 5 - x meet at (2.5, 2.5),
    // outside both segments.
    const Row rows[] = {
        {"diagonals", {0, 0, 10, 10}, {0, 10, 10, 0}, true, 5, 5},
        {"touching at an end", {0, 0, 10, 10}, {10, 10, 20, 0}, true, 10, 10},
        {"vertical through a horizontal", {5, -5, 5, 5}, {0, 0, 10, 0}, true, 5, 0},
        {"horizontal through a vertical", {0, 0, 10, 0}, {5, -5, 5, 5}, true, 5, 0},
        {"vertical short of the other", {5, 1, 5, 5}, {0, 0, 10, 0}, false, 0, 0},
        {"two verticals on one line", {1, 0, 1, 10}, {1, 5, 1, 20}, false, 0, 0},
        {"overlapping on one slope", {0, 0, 10, 10}, {5, 5, 20, 20}, false, 0, 0},
        {"parallel", {0, 0, 10, 10}, {0, 1, 10, 11}, false, 0, 0},
        {"lines cross outside", {0, 0, 1, 1}, {5, 0, 6, -1}, false, 0, 0},
    };
    for (const Row& row : rows) {
        MPoint out;
        EXPECT_EQ(intersectSegments(row.a, row.b, out), row.crosses) << row.what;
        if (row.crosses)
            expectPoint(out, row.x, row.y);
    }
}

TEST(SegmentGeometry, KeyIgnoresDirectionAndSnapsCopies)
{
    MSimpleLineSegment ab(1.4, 2.6, 3, 4);
    // The ends are rounded to (1, 3) and (3, 4), giving 100003 + 300004 = 400007. The key is a
    // plain sum over both ends, so exchanging them can't change it.
    EXPECT_EQ(ab.orderingKey(), 100000 * 1 + 3 + 100000 * 3 + 4);
    EXPECT_EQ(MSimpleLineSegment(3, 4, 1.4, 2.6).orderingKey(), ab.orderingKey());
    // Computing the key must round copies only; the stored start keeps its fractions.
    expectPoint(ab.startPoint(), 1.4, 2.6);
    // Far out the key saturates deterministically instead of overflowing.
    EXPECT_EQ(MSimpleLineSegment(1e6, 0, 1e6, 0).orderingKey(), INT_MAX);
}

TEST(CurvedLeaves, CircleKeyAndEquality)
{
    // The half in -2.5 goes to -2, not to -3. Rounding halves away from zero, as std::round does,
    // would give a different key here.
    MSimpleCircle c(1.5, -2.5, 10.4);
    // Centre snapped to (2, -2): 10 + 913 * -2 + 1710003 * 2.
    EXPECT_EQ(c.orderingKey(), 10 - 1826 + 3420006);
    EXPECT_TRUE(c.sameGeometry(MSimpleCircle(MPoint(1.5, -2.5), 10.4)));
    // Equality is much finer than the key: a radius that differs by 1e-7 makes another circle,
    // though both radii round to 10. Equal keys therefore don't prove equal geometry.
    EXPECT_FALSE(c.sameGeometry(MSimpleCircle(1.5, -2.5, 10.4000001)));
}

TEST(CurvedLeaves, EllipseConstructionAndTangent)
{
    // The lengths passed are full axes, so the half axes are 200 and 100. The outline has 13
    // points, running from the left end over the top and back; 0, 3, 6 and 9 lie on the ellipse,
    // 12 repeats 0 to close it, and the rest are control points.
    auto e = MSimpleEllipse::create(MPoint(0, 0), 400, 200);
    expectPoint(e->pointAt(0), -200, 0);
    expectPoint(e->pointAt(3), 0, 100);
    expectPoint(e->pointAt(6), 200, 0);
    expectPoint(e->pointAt(9), 0, -100);
    expectPoint(e->pointAt(12), -200, 0);
    // A control arm is k times the full axis: 0.27614 * 200 = 55.23 above the left end. Taking k
    // of the half axis would give only half the arm and flatten the curve.
    expectPoint(e->pointAt(1), -200, 0.2761423749153967 * 200);
    EXPECT_DOUBLE_EQ(e->horizontalAxisLength(), 400);
    EXPECT_DOUBLE_EQ(e->verticalAxisLength(), 200);
    expectPoint(e->centre(), 0, 0);
    // k is half of the quarter-circle constant 4 (sqrt 2 - 1) / 3.
    EXPECT_NEAR(2 * MSimpleEllipse::kQuarterArm, 4 * (std::sqrt(2.0) - 1) / 3, 1e-15);

    auto moved = MSimpleEllipse::create(MPoint(10.6, -3.2), 40, 80);
    // dB = 40, dA = 80, centre snapped to (11, -3).
    EXPECT_EQ(moved->orderingKey(), 40 + 337 * 80 + 91700 * -3 + 177000310 * 11);
    EXPECT_TRUE(e->sameGeometry(*MSimpleEllipse::create(MPoint(0, 0), 400, 200)));
    // Both ellipses have the same centre and the same pair of lengths, but which length is
    // horizontal matters.
    EXPECT_FALSE(e->sameGeometry(*MSimpleEllipse::create(MPoint(0, 0), 200, 400)));

    // From (0, 300) the tangents touch x^2/200^2 + y^2/100^2 = 1 at y = 100^2/300.
    MVector touch;
    // Starts at a value the exact comparison with 0 below can't accept, so that check passes only
    // if the call writes the residual.
    double residual = -1;
    EXPECT_TRUE(e->tangentPoint(1, MPoint(0, 300), &touch, &residual));
    EXPECT_EQ(residual, 0);
    // The tangent condition gives y / 100 = 100 / 300, hence y = 33.3 and x = 200 * sqrt(1 - 1 /
    // 9) = 188.6. The tolerance of 1.5 units accepts an approximate point of contact.
    EXPECT_NEAR(touch.y, 10000.0 / 300, 1.5);
    EXPECT_NEAR(touch.x, 200 * std::sqrt(1 - 1.0 / 9), 1.5);
    // The other index must give the other tangent, the one touching on the left, so only the sign
    // of x is checked.
    EXPECT_TRUE(e->tangentPoint(2, MPoint(0, 300), &touch, &residual));
    EXPECT_LT(touch.x, 0);
    // Indices 0 and 5 are refused. The null outputs are tried only with a refused index, so this
    // shows nothing about passing null with an accepted one.
    EXPECT_FALSE(e->tangentPoint(0, MPoint(0, 300), &touch, &residual));
    EXPECT_FALSE(e->tangentPoint(5, MPoint(0, 300), nullptr, nullptr));
}

TEST(CurvedLeaves, ArcAnglesEqualityAndKey)
{
    // Angles are in degrees; wantStart and wantEnd are the values the arc reports after
    // normalising what it was given.
    struct Row
    {
        double start, end;
        MSimpleArc::Span span;
        double wantStart, wantEnd;
    };
    // The start is brought into the range above -180 up to 180, and the end follows it by less
    // than a full turn: 350..10 becomes -10..10, and -540 becomes 180. AtMostHalfTurn takes the
    // other side when the span exceeds 180: 0..270 spans 270, so the arc from 270 to 360 is kept,
    // as -90..0.
    const Row rows[] = {
        {0, 270, MSimpleArc::Span::AtMostHalfTurn, -90, 0},
        {0, 270, MSimpleArc::Span::AsGiven, 0, 270},
        {350, 10, MSimpleArc::Span::AsGiven, -10, 10},
        {90, 0, MSimpleArc::Span::AsGiven, 90, 360},
        {90, 0, MSimpleArc::Span::AtMostHalfTurn, 0, 90},
        {-540, 180, MSimpleArc::Span::AsGiven, 180, 180},
    };
    for (const Row& row : rows) {
        auto arc = MSimpleArc::create(MPoint(0, 0), 10, row.start, row.end, row.span);
        EXPECT_DOUBLE_EQ(arc->startAngle(), row.wantStart) << row.start << " " << row.end;
        EXPECT_DOUBLE_EQ(arc->endAngle(), row.wantEnd) << row.start << " " << row.end;
    }

    auto arc = MSimpleArc::create(MPoint(0, 0), 100, 0, 90, MSimpleArc::Span::AsGiven);
    // Mirroring in the vertical axis sends an angle w to 180 - w, so 0 becomes 180 and 90 stays.
    // The orientation is reversed, so the ends must exchange roles; otherwise the arc would run
    // the long way from 180 to 450.
    arc->reflect(MSimpleLineSegment(0, 0, 0, 1));
    EXPECT_NEAR(arc->startAngle(), 90, 1e-9);
    EXPECT_NEAR(arc->endAngle(), 180, 1e-9);

    MPoint a, b;
    arc->endPoints(a, b);
    expectPoint(a, 0, 100);
    expectPoint(b, -100, 0);
    // Reversing keeps the centre and takes the rest of the circle: it starts at the old end, 180,
    // and finishes at the old start one turn later, 90 + 360 = 450.
    arc->reverse();
    EXPECT_NEAR(arc->startAngle(), 180, 1e-9);
    EXPECT_NEAR(arc->endAngle(), 450, 1e-9);

    auto small = MSimpleArc::create(MPoint(3, 3), 100, 20, 130, MSimpleArc::Span::AsGiven);
    auto large = MSimpleArc::create(MPoint(3, 3), 300, 20, 130, MSimpleArc::Span::AsGiven);
    EXPECT_TRUE(small->sameGeometry(*large)); // concentric marks of one angle
    EXPECT_FALSE(
        small->sameGeometry(*MSimpleArc::create(MPoint(3, 3), 100, 20, 131, MSimpleArc::Span::AsGiven)));
    // This is 340 + 390 - 1900 = -1170. The radius counts here although sameGeometry ignores it,
    // so two arcs that compare equal can have different keys.
    EXPECT_EQ(small->orderingKey(), 17 * 20 + 3 * 130 - 19 * 100);
    // No centre in the key.
    EXPECT_EQ(MSimpleArc::create(MPoint(-50, 9), 100, 20, 130, MSimpleArc::Span::AsGiven)->orderingKey(),
        small->orderingKey());
}

TEST(PointLists, RegularPolygonAndKeys)
{
    // The second argument is the side length: the corners (0, 0), (50, 86.6) and (100, 0) are 100
    // apart. The first corner sits at the origin.
    auto tri = MSimplePolygon::regular(3, 100);
    ASSERT_EQ(tri->pointCount(), 3);
    MVector v;
    ASSERT_TRUE(tri->pointAt(0, v));
    expectPoint(MPoint(v), 0, 0);
    ASSERT_TRUE(tri->pointAt(1, v));
    expectPoint(MPoint(v), 50, 86.60254037844386, 1e-9);
    ASSERT_TRUE(tri->pointAt(2, v));
    expectPoint(MPoint(v), 100, 0, 1e-9);
    // A marker value: a lookup with an index outside the list must return false and leave the
    // output untouched.
    v.set(7, 7);
    EXPECT_FALSE(tri->pointAt(3, v));
    EXPECT_FALSE(tri->pointAt(-1, v));
    EXPECT_EQ(v.x, 7);
    // A corner count of zero or less gives an empty polygon rather than an error.
    EXPECT_EQ(MSimplePolygon::regular(0, 100)->pointCount(), 0);
    EXPECT_EQ(MSimplePolygon::regular(-3, 100)->pointCount(), 0);

    // The key works on rounded copies: the stored vertex stays where it was.
    MSimplePolygon p;
    p.addPoint(10.4, 20.6);
    p.addPoint(MPoint(-3, 5));
    const qint32 key = p.orderingKey();
    MVector first;
    p.pointAt(0, first);
    expectPoint(MPoint(first), 10.4, 20.6);
    MSimplePolygon rounded;
    rounded.addPoint(10, 21);
    rounded.addPoint(-3, 5);
    EXPECT_EQ(key, rounded.orderingKey());
    // The count times 110117 is combined by exclusive or with one number for each rounded vertex.
    // The order of the vertices drops out, in step with sameGeometry below. The arithmetic is
    // unsigned because -3 gives a negative term, which has to wrap modulo 2^32.
    const quint32 h = (2u * 110117u) ^ quint32(214700 * 10 + 21) ^ quint32(214700 * -3 + 5);
    EXPECT_EQ(key, qint32(h));
    // Filling flips each bit of the key, so an outline and a filled polygon with the same vertices
    // get different keys.
    p.setFilled(true);
    EXPECT_EQ(p.orderingKey(), ~key);

    // Same vertices in any order; filling not compared.
    MSimplePolygon q(true);
    q.addPoint(-3, 5);
    q.addPoint(10.4, 20.6);
    EXPECT_TRUE(p.sameGeometry(q));
    // One additional vertex is enough to make the polygons differ, even though p's vertices are
    // all still in q.
    q.addPoint(0, 0);
    EXPECT_FALSE(p.sameGeometry(q));
}

TEST(PointLists, PolylineStraightVerticesAndMoves)
{
    MSimplePolyLine line;
    for (const MPoint& p : {MPoint(0, 0), MPoint(50, 0.1), MPoint(100, 0), MPoint(100, 100)})
        line.appendPoint(p);
    // The limit is an angle in degrees, and flatter vertices go. At (50, 0.1) the sides slope by
    // 0.115 degrees each, which leaves an angle of about 179.8, above 179. At (100, 0) the angle
    // is 90, so that vertex stays.
    line.removeStraightVertices(179);
    ASSERT_EQ(line.pointCount(), 3);
    expectPoint(line.points()[1], 100, 0);

    // A sampled straight line keeps only its ends.
    MSimplePolyLine straight;
    for (int i = 0; i <= 200; ++i)
        straight.appendPoint(MPoint(i * 0.1, i * 0.1));
    straight.removeStraightVertices(179.5);
    ASSERT_EQ(straight.pointCount(), 2);
    expectPoint(straight.points()[1], 20, 20);

    // Each candidate is tested against the last point kept: a slow bend is not erased whole.
    MSimplePolyLine arc;
    // Neighbouring chords turn by 1 degree, so the angle at each inner point is 179, above the
    // limit of 178. A test against direct neighbours alone would drop all 89 of them and leave a
    // straight line.
    for (int k = 0; k <= 90; ++k)
        arc.appendPoint(MPoint(1000 * std::cos(k * M_PI / 180), 1000 * std::sin(k * M_PI / 180)));
    arc.removeStraightVertices(178);
    EXPECT_GT(arc.pointCount(), 2);
    EXPECT_LT(arc.pointCount(), 91);

    MSimplePolyLine source, target;
    for (const MPoint& p : {MPoint(1, 0), MPoint(2, 0), MPoint(3, 0)})
        source.appendPoint(p);
    target.appendPoint(MPoint(9, 9));
    // The points are appended behind those the target already has, last one first because of the
    // true, and the source ends up empty.
    source.moveAllPointsTo(target, true);
    EXPECT_EQ(source.pointCount(), 0);
    ASSERT_EQ(target.pointCount(), 4);
    expectPoint(target.points()[1], 3, 0);
    expectPoint(target.points()[3], 1, 0);
    // Moving a list into itself must change nothing: appending would double the points, and
    // emptying the source afterwards would lose them.
    target.moveAllPointsTo(target, false);
    EXPECT_EQ(target.pointCount(), 4);

    MVector end;
    // The source was emptied by the move above, so it has neither a first nor a last point to
    // give.
    EXPECT_FALSE(source.firstPoint(end));
    EXPECT_FALSE(source.lastPoint(end));
    ASSERT_TRUE(target.lastPoint(end));
    EXPECT_EQ(end.x, 1);
    ASSERT_TRUE(target.firstPoint(end));
    EXPECT_EQ(end.x, 9);

    MSimplePolyLine forward, backward, shuffled;
    for (const MPoint& p : {MPoint(0, 0), MPoint(1, 5), MPoint(2, 0)})
        forward.appendPoint(p);
    for (const MPoint& p : {MPoint(2, 0), MPoint(1, 5), MPoint(0, 0)})
        backward.appendPoint(p);
    for (const MPoint& p : {MPoint(1, 5), MPoint(0, 0), MPoint(2, 0)})
        shuffled.appendPoint(p);
    // A polyline equals itself run backwards, but unlike a polygon it isn't compared as an
    // unordered set: the shuffled vertices draw another path.
    EXPECT_TRUE(forward.sameGeometry(backward));
    EXPECT_FALSE(forward.sameGeometry(shuffled));
}

TEST(PointLists, PolylinePaintCacheOnlyGrows)
{
    // The image is declared before the painter so that it outlives it; a QPainter must be gone
    // before its paint device is destroyed. The pixels are left unset, which is harmless because
    // none is read.
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    MSimplePolyLine line;
    line.appendPoint(MPoint(0, 0));
    line.paint(&painter, nullptr, false);
    EXPECT_EQ(line.paintCacheCapacity(), 0); // one point paints nothing
    line.appendPoint(MPoint(5, 5));
    line.appendPoint(MPoint(9, 0));
    line.paint(&painter, nullptr, false);
    EXPECT_EQ(line.paintCacheCapacity(), 3);
    // Clearing the points keeps the buffer: two points are painted next, and the capacity stays at
    // 3 instead of shrinking.
    line.clearPoints();
    line.appendPoint(MPoint(0, 0));
    line.appendPoint(MPoint(1, 1));
    line.paint(&painter, nullptr, false);
    EXPECT_EQ(line.paintCacheCapacity(), 3);
    line.paint(&painter, nullptr, true);
    // The copy takes over the points but not the buffer, so it starts at capacity 0.
    const MSimplePolyLine copy(line);
    EXPECT_EQ(copy.paintCacheCapacity(), 0);
    EXPECT_EQ(copy.pointCount(), 2);
}

TEST(PointLists, BezierCountsAndCurves)
{
    MSimpleBezierFigure b;
    EXPECT_EQ(b.pieceCount(), 0);
    EXPECT_EQ(b.anchorCount(), 0);
    // Continuing needs an existing end to start from, so on an empty figure the call adds nothing.
    b.continueCurve(MPoint(1, 1), MPoint(2, 2), MPoint(3, 3));
    EXPECT_EQ(b.pointCount(), 0);
    b.addCurve(MPoint(0, 0), MPoint(10, 20), MPoint(80, 20), MPoint(100, 0));
    // The given start is taken to be the current end.
    b.addCurve(MPoint(90, 0), MPoint(120, -20), MPoint(150, -20), MPoint(170, 0));
    // The first curve stores 4 points and the second only 3, as its start (90, 0) is dropped in
    // favour of the end (100, 0). The seven points make (7 - 1) / 3 = 2 pieces, with 3 anchors.
    ASSERT_EQ(b.pointCount(), 7);
    expectPoint(b.pointAt(4), 120, -20);
    EXPECT_EQ(b.pieceCount(), 2);
    EXPECT_EQ(b.anchorCount(), 3);
    // An index outside the list yields the origin instead of failing.
    expectPoint(b.pointAt(7), 0, 0);
    expectPoint(b.pointAt(-1), 0, 0);
    expectPoint(b.firstPoint(), 0, 0);

    struct Row
    {
        int count, usable, pieces, anchors;
    };
    // A count that leaves 2 when divided by 3 loses its last point: 2 becomes 1 and 5 becomes 4.
    // Pieces are (usable - 1) / 3 in whole numbers, so 6 points still make one piece, and anchors
    // are one more than pieces.
    const Row rows[]
        = {{1, 1, 0, 1}, {2, 1, 0, 1}, {3, 3, 0, 1}, {4, 4, 1, 2}, {5, 4, 1, 2}, {6, 6, 1, 2}, {7, 7, 2, 3}};
    for (const Row& row : rows) {
        MSimpleBezierFigure c;
        MSimplePolyLine pts;
        for (int i = 0; i < row.count; ++i)
            pts.appendPoint(MPoint(i * 10, i % 2 * 10));
        // The points come from a polyline because addCurve and continueCurve add three or four at
        // a time and can't produce each of these counts.
        pts.moveAllPointsTo(c, false);
        EXPECT_EQ(c.usablePointCount(), row.usable) << row.count;
        EXPECT_EQ(c.pieceCount(), row.pieces) << row.count;
        EXPECT_EQ(c.anchorCount(), row.anchors) << row.count;
        // For a count of 2, index 1 is stored as (10, 10) but not usable, so the origin comes back
        // here too.
        expectPoint(c.pointAt(row.usable), 0, 0);
        // Lists too short for a piece are bounded by their points and paint nothing harmful.
        int l, r, bo, t;
        ASSERT_TRUE(c.bounds(0, 0, &l, &r, &bo, &t, false)) << row.count;
        EXPECT_EQ(l, 0);
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        c.paint(&painter, nullptr, false);
    }

    // Key: usable count plus twice the element key of the bounds.
    const MIntRect r = b.boundingRect();
    // The inner products are int arithmetic, which works because the left edge is 0; a left edge
    // above 208 would overflow in this expectation. Only the doubling and the count are added
    // unsigned.
    EXPECT_EQ(b.orderingKey(),
        qint32(7u + 2u * quint32(10300000 * r.left + 115000 * r.bottom + 7000 * r.right + r.top)));

    MSimpleBezierFigure reversed;
    const std::vector<MPoint> pts = b.usablePoints();
    // The same path from its far end: the joint pts[3] is given once, as the end of the first
    // piece, and the second piece starts from it.
    reversed.addCurve(pts[6], pts[5], pts[4], pts[3]);
    reversed.continueCurve(pts[2], pts[1], pts[0]);
    EXPECT_TRUE(b.sameGeometry(reversed));
}

TEST(PointLists, DotKeyAndSize)
{
    MPointElement dot(1.5, 2.4);
    EXPECT_EQ(dot.orderingKey(), 190000 * 2 + 3 * 2);
    EXPECT_EQ(dot.style.width(), 72);
    EXPECT_EQ(dot.style.styleBits(), 0x2000);
    EXPECT_EQ(MPointElement(MPoint(1, 1)).style.width(), 72);
    // A negative width would turn the box inside out, so the size bottoms out at 1 by 1.
    dot.style.setWidth(-8);
    EXPECT_EQ(dot.size(), MIntPoint(1, 1)); // never an inverted box
    // The width is still -8 here while the other dot has the default 72, so the style takes no
    // part in the comparison.
    EXPECT_TRUE(dot.sameGeometry(MPointElement(1.5, 2.4)));
    expectPoint(dot.position(), 1.5, 2.4);
}

TEST(PointLists, CopiesAreDeep)
{
    std::vector<std::unique_ptr<MGeometryElement>> originals;
    originals.push_back(std::make_unique<MSimpleLineSegment>(1, 2, 3, 4, "s"));
    originals.push_back(std::make_unique<MSimpleCircle>(1, 2, 3, "c"));
    originals.push_back(MSimpleEllipse::create(MPoint(1, 2), 30, 40, "e"));
    originals.push_back(MSimpleArc::create(MPoint(1, 2), 3, 10, 50, MSimpleArc::Span::AsGiven, "a"));
    originals.push_back(MSimplePolygon::regular(4, 10, true, "p"));
    auto line = std::make_unique<MSimplePolyLine>("l");
    line->appendPoint(MPoint(0, 0));
    line->appendPoint(MPoint(5, 5));
    originals.push_back(std::move(line));
    auto curve = std::make_unique<MSimpleBezierFigure>("b");
    curve->addCurve(MPoint(0, 0), MPoint(1, 1), MPoint(2, 1), MPoint(3, 0));
    originals.push_back(std::move(curve));
    originals.push_back(std::make_unique<MPointElement>(7, 8, "d"));

    for (auto& original : originals) {
        // Set before copying and different from the defaults, so a copy that merely kept its
        // default style would be noticed.
        original->style = MElementStyle(0x010203, 11, 2);
        std::unique_ptr<MGeometryElement> copy;
        // Copying needs the concrete class, since the list holds base pointers. A dynamic_cast
        // also succeeds for derived classes, so if one of these classes is ever derived from
        // another, the derived one must be tested first or its copy is sliced.
        if (auto* s = dynamic_cast<MSimpleLineSegment*>(original.get()))
            copy = std::make_unique<MSimpleLineSegment>(*s);
        else if (auto* c = dynamic_cast<MSimpleCircle*>(original.get()))
            copy = std::make_unique<MSimpleCircle>(*c);
        else if (auto* e = dynamic_cast<MSimpleEllipse*>(original.get()))
            copy = std::make_unique<MSimpleEllipse>(*e);
        else if (auto* a = dynamic_cast<MSimpleArc*>(original.get()))
            copy = std::make_unique<MSimpleArc>(*a);
        else if (auto* p = dynamic_cast<MSimplePolygon*>(original.get()))
            copy = std::make_unique<MSimplePolygon>(*p);
        else if (auto* l = dynamic_cast<MSimplePolyLine*>(original.get()))
            copy = std::make_unique<MSimplePolyLine>(*l);
        else if (auto* b = dynamic_cast<MSimpleBezierFigure*>(original.get()))
            copy = std::make_unique<MSimpleBezierFigure>(*b);
        else if (auto* d = dynamic_cast<MPointElement*>(original.get()))
            copy = std::make_unique<MPointElement>(*d);
        // A class added to the list but not to the chain above leaves the copy null, and this
        // stops the test before it is dereferenced.
        ASSERT_TRUE(copy);
        const char* what = original->name().constData();
        EXPECT_TRUE(copy->hasName(original->name())) << what;
        EXPECT_TRUE(copy->style.equals(original->style)) << what;
        EXPECT_EQ(copy->orderingKey(), original->orderingKey()) << what;
        // Moving the copy leaves the original where it was.
        const MIntRect before = original->boundingRect();
        // A shift of 100 is far more than rounding to whole units can hide, so the copy's
        // rectangle has to change while the original's must not.
        copy->translate(100, 100);
        EXPECT_EQ(original->boundingRect(), before) << what;
        EXPECT_NE(copy->boundingRect(), before) << what;
    }
}

} // namespace test_leafgeometry
