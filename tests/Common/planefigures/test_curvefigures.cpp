// Arc figures with their sides, spirals from quarter turns, and polyline figures with arrows; each
// refuses a stored first child of another class.
#include "planefigures/marc.h"
#include "planefigures/mpolyline.h"
#include "planefigures/mspiral.h"

#include "figures/mlinesegment.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/objects/mexception.h"

#include "../figures/figuretest.h"
#include "testsupport.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace test_curvefigures {

using namespace figuretest;
using testsupport::toHex;

namespace {

// The tolerance applies to x and y separately, so a point may be off by slightly more than it
// along a diagonal. The text in what is printed on failure and is the sole clue to which point was
// wrong when the call sits in a loop.
void expectNear(const MPoint& got, double x, double y, const std::string& what, double tolerance = 1e-9)
{
    EXPECT_NEAR(got.x, x, tolerance) << what;
    EXPECT_NEAR(got.y, y, tolerance) << what;
}

// Evaluates one cubic piece in Bernstein form. Neighbouring pieces share their joint, so piece 1
// uses points 3 to 6 and a curve of n pieces needs 3n + 1 points; piece must stay below that
// count. At t = 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8.
MPoint bezierAt(const MSimpleBezierFigure& c, int piece, double t)
{
    const MPoint p0 = c.pointAt(3 * piece), p1 = c.pointAt(3 * piece + 1), p2 = c.pointAt(3 * piece + 2),
                 p3 = c.pointAt(3 * piece + 3);
    const double u = 1 - t;
    return MPoint(u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
        u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y);
}

} // namespace

TEST(ArcFigure, SidesAndRecord)
{
    MArc arc(MPoint(0, 0), 100, 0, 90, false, "a");
    EXPECT_EQ(arc.name(), CString("a Group"));
    ASSERT_EQ(arc.arc(), arc.childAt(0));
    EXPECT_EQ(arc.arc()->name(), CString("a"));
    // Each side ends on the arc, which is what the two points below check: radius 100 at 0 degrees
    // gives (100, 0), and at 90 degrees (0, 100).
    const MLineSegment* start = arc.addStartSide();
    const MLineSegment* end = arc.addEndSide();
    EXPECT_EQ(start->segment()->name(), CString("a Group Start Side"));
    EXPECT_EQ(end->segment()->name(), CString("a Group End Side"));
    expectNear(start->endPoint(), 100, 0, "start side");
    expectNear(end->endPoint(), 0, 100, "end side");
    // With the flag set, the way from 0 to 270 is the short one, 360 - 270 = 90 degrees. The
    // stored angles come out ordered so that end minus start is +90, neither 270 nor negative.
    MArc half(MPoint(0, 0), 10, 0, 270, true, "h");
    EXPECT_DOUBLE_EQ(half.arc()->endAngle() - half.arc()->startAngle(), 90);

    // The factory's arc is replaced: exactly the three stored children, the first the arc.
    auto back = roundTrip(arc);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->childCount(), 3);
    EXPECT_EQ(back->arc(), back->childAt(0));
    EXPECT_DOUBLE_EQ(back->arc()->radius(), 100);
    EXPECT_EQ(store(back.get()), store(&arc));

    MArc none("n");
    // The taken child belongs to the caller, so it is deleted here. Without an arc there is
    // nothing to measure a side from, and addStartSide answers null. The segment added next then
    // lands in slot 0, where the loader expects the arc.
    delete none.takeChildAt(0).release();
    EXPECT_EQ(none.addStartSide(), nullptr);
    none.addChild(std::make_unique<MLineSegment>(0, 0, 1, 1, "x"));
    EXPECT_THROW(load(store(&none)), MArchiveUnexpectedClass);
}

TEST(SpiralFigure, QuarterTurnsAndBounds)
{
    // The radius grows evenly with the angle, 100 over 360 degrees, so each quarter turn adds 25.
    const MSpiral spiral(0, 360, 0, 100, "s");
    const MSimpleBezierFigure* c = spiral.curve();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(spiral.pieceCount(), 4);
    expectNear(c->pointAt(0), 0, 0, "start", 1e-6);
    // Joints after each quarter turn: radius 25 at 90 degrees is (0, 25), 50 at 180 is (-50, 0),
    // 75 at 270 is (0, -75) and 100 at 360 is (100, 0). Piece i ends at point 3(i + 1).
    const MPoint ends[] = {{0, 25}, {-50, 0}, {0, -75}, {100, 0}};
    for (int i = 0; i < 4; ++i)
        expectNear(c->pointAt(3 * (i + 1)), ends[i].x, ends[i].y, "piece end", 1e-6);
    // The pieces pass through the spiral's own midpoints.
    for (int i = 0; i < 4; ++i) {
        // The middle of piece 1, for example, is at 135 degrees with radius 37.5. A cubic can only
        // approximate a spiral between its ends, hence a tolerance of 0.5 here against 1e-6 at the
        // joints.
        const double a = (45 + 90 * i) * M_PI / 180, r = 12.5 + 25 * i;
        expectNear(bezierAt(*c, i, 0.5), r * std::cos(a), r * std::sin(a), "midpoint", 0.5);
    }

    // A clockwise quarter circle is one piece; 100 degrees is two (90 and 10).
    const MSpiral quarter(90, 0, 50, 50, "q");
    ASSERT_EQ(quarter.pieceCount(), 1);
    expectNear(quarter.curve()->pointAt(0), 0, 50, "quarter start", 1e-6);
    expectNear(quarter.curve()->pointAt(3), 50, 0, "quarter end", 1e-6);
    // Equal radii make the spiral a circle, so halfway through the quarter turn the point is at 45
    // degrees, about (35.36, 35.36). The fit is much closer than for a growing radius, and the
    // tolerance is tightened to match.
    expectNear(bezierAt(*quarter.curve(), 0, 0.5), 50 * M_SQRT1_2, 50 * M_SQRT1_2, "on the circle", 0.05);
    EXPECT_EQ(MSpiral(0, 100, 10, 10, "t").pieceCount(), 2);

    // Nothing is built for equal angles, a negative radius or values that are not numbers.
    const double inf = std::numeric_limits<double>::infinity();
    // Arguments are start angle, end angle, start radius, end radius. The curve child must exist
    // even when nothing is built, since the check dereferences curve() and expects zero points,
    // not null.
    for (const auto& args : std::vector<std::array<double, 4>> {
             {30, 30, 1, 2}, {0, 90, -1, 2}, {0, std::nan(""), 1, 2}, {0, inf, 1, 2}, {-inf, 0, 1, 1}})
        EXPECT_EQ(MSpiral(args[0], args[1], args[2], args[3], "x").curve()->pointCount(), 0);

    // A sweep from a teacher's text is capped before anything is built.
    const MSpiral huge(0, 1e9, 3, 3, "h");
    // Uncapped, 1e9 degrees would ask for more than 11 million quarter-turn pieces.
    EXPECT_EQ(huge.pieceCount(), int(MSpiral::kMaxSweepDegrees / 90));

    // Both radii 0: no piece can be fitted; the stand-in pieces are finite points, not garbage.
    const MSpiral dot(0, 180, 0, 0, "d");
    // The piece count follows from the sweep alone: 180 degrees is two quarter turns even when the
    // radii are 0.
    ASSERT_EQ(dot.pieceCount(), 2);
    for (const MPoint& p : dot.curve()->points())
        expectNear(p, 0, 0, "degenerate", 1e-9);

    auto back = roundTrip(spiral);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pieceCount(), 4);
    const QByteArray bytes = store(&spiral);
    EXPECT_EQ(toHex(store(back.get())), toHex(bytes));
    // The curve figure's record, then the spiral's own version.
    EXPECT_EQ(bytes.right(8), i32(1) + i32(1));
    QByteArray future = bytes;
    // The last four bytes hold the spiral's version, so overwriting them with 2 leaves the curve's
    // record intact and makes the spiral's own version check the one that throws.
    future.replace(future.size() - 4, 4, i32(2));
    EXPECT_THROW(load(future), MLoadingFutureVersionException);
}

TEST(PolyLineFigure, PointsArrowsAndRecord)
{
    MPolyLine line("p");
    EXPECT_EQ(line.name(), CString("p Group"));
    EXPECT_EQ(line.line()->name(), CString("p"));
    line.addPoint(MPoint(0, 0));
    // One point gives no direction for an arrow to point in, so the answer is null.
    EXPECT_EQ(line.addStartArrow(1), nullptr);
    line.addPoint(MPoint(100, 0));
    line.addPoint(MPoint(100, 100));
    EXPECT_EQ(line.pointCount(), 3);
    MVector first, last;
    ASSERT_TRUE(line.firstPoint(first));
    ASSERT_TRUE(line.lastPoint(last));
    EXPECT_EQ(last, MVector(100, 100));
    // Point 0 of an arrow is its tip, 17.5 beyond the line's end at size 1. The first segment runs
    // along +x, so the start tip lies backwards at -17.5; the last runs along +y, so the end tip
    // is at 100 + 17.5.
    const MSimplePolygon* start = line.addStartArrow(1);
    const MSimplePolygon* end = line.addEndArrow(1);
    MVector tip;
    ASSERT_TRUE(start->pointAt(0, tip));
    expectNear(MPoint(tip), -17.5, 0, "start tip");
    ASSERT_TRUE(end->pointAt(0, tip));
    expectNear(MPoint(tip), 100, 117.5, "end tip");
    EXPECT_TRUE(start->name().isEmpty());

    MPolyLine straight("s");
    for (int i = 0; i <= 10; ++i)
        straight.addPoint(MPoint(i * 10, i * 10));
    // The eleven points lie on one diagonal, so the nine inner vertices have angles of 180
    // degrees, above the 179.5 limit, and go. The two ends stay.
    straight.removeStraightVertices(179.5);
    EXPECT_EQ(straight.pointCount(), 2);

    auto back = roundTrip(line);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->line(), back->childAt(0));
    EXPECT_EQ(back->childCount(), 3);
    EXPECT_EQ(store(back.get()), store(&line));

    MPolyLine none("n");
    // With the polyline gone, addPoint has nowhere to put its point and does nothing, and the
    // queries report an empty line instead of failing.
    delete none.takeChildAt(0).release();
    none.addPoint(MPoint(1, 1));
    EXPECT_EQ(none.pointCount(), 0);
    EXPECT_FALSE(none.firstPoint(first));
    none.addChild(std::make_unique<MSimpleLineSegment>(0, 0, 1, 1));
    EXPECT_THROW(load(store(&none)), MArchiveUnexpectedClass);
}

// The plane figures made from a plain shape: deep copies whose child 0 is the primitive; a first
// child of another class leaves the figure without one.
TEST(FiguresFromShapes, ArcSpiralAndPolyLineTakeChildZero)
{
    MArc arc(MPoint(0, 0), 100, 0, 90, false, "a");
    arc.addStartSide();
    // The cast picks MShape's copy constructor, which keeps the name and children but drops the
    // derived class.
    const MShape plainArc(static_cast<const MShape&>(arc));
    MArc arcBack(plainArc);
    EXPECT_EQ(arcBack.name(), CString("a Group"));
    ASSERT_EQ(arcBack.arc(), arcBack.childAt(0));
    EXPECT_NE(arcBack.arc(), plainArc.childAt(0));
    EXPECT_EQ(arcBack.childCount(), 2);
    // The side is computed from the adopted arc, so this shows that the converted figure can still
    // be extended, under the same name prefix.
    const MLineSegment* end = arcBack.addEndSide();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->segment()->name(), CString("a Group End Side"));

    const MSpiral spiral(0, 360, 0, 100, "s");
    const MShape plainSpiral(static_cast<const MShape&>(spiral));
    MSpiral spiralBack(plainSpiral);
    EXPECT_EQ(spiralBack.name(), CString("s Group"));
    ASSERT_EQ(spiralBack.curve(), spiralBack.childAt(0));
    EXPECT_EQ(spiralBack.pieceCount(), 4);
    // Rebuilding replaces the old pieces: one remains, not five. The source keeps its four, which
    // proves that the curve was copied and not shared.
    spiralBack.buildSpiral(90, 0, 50, 50);
    EXPECT_EQ(spiralBack.pieceCount(), 1);
    EXPECT_EQ(spiral.pieceCount(), 4);

    MPolyLine line("p");
    line.addPoint(MPoint(0, 0));
    line.addPoint(MPoint(100, 0));
    const MShape plainLine(static_cast<const MShape&>(line));
    MPolyLine lineBack(plainLine);
    EXPECT_EQ(lineBack.name(), CString("p Group"));
    ASSERT_EQ(lineBack.line(), lineBack.childAt(0));
    lineBack.addPoint(MPoint(100, 100));
    EXPECT_EQ(lineBack.pointCount(), 3);
    EXPECT_EQ(line.pointCount(), 2);
    EXPECT_NE(lineBack.addEndArrow(1), nullptr);

    const MShape wrong(new MSimpleLineSegment(MPoint(0, 0), MPoint(1, 0)), "w");
    // Accessors answer null for a foreign first child, and the calls that depend on it answer null
    // or 0.
    EXPECT_EQ(MArc(wrong).arc(), nullptr);
    EXPECT_EQ(MArc(wrong).addStartSide(), nullptr);
    EXPECT_EQ(MSpiral(wrong).curve(), nullptr);
    EXPECT_EQ(MPolyLine(wrong).line(), nullptr);
    EXPECT_EQ(MPolyLine(wrong).pointCount(), 0);
}

} // namespace test_curvefigures
