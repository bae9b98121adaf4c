// Sphere, cylinder and cone: the ellipses of the view, the sides that touch them, and the marks.
#include "solids/mcone.h"
#include "solids/mcylinder.h"
#include "solids/mpyramid.h"
#include "solids/msphere.h"

#include "figures/mbezierfigure.h"
#include "figures/msimpleellipse.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "values/mgeometryutil.h"

#include "solidtest.h"

#include <cmath>

#include <gtest/gtest.h>

namespace test_curvedsolids {

using namespace solidtest;

namespace {

// Signed distances of the ellipse's outline from the line: a tangent leaves them all on one side.
void expectTangent(const MSimpleEllipse& e, const MPoint& a, const MPoint& b, const char* what)
{
    // A unit direction makes the cross product below a true distance, so the limit at the end is
    // in the drawing's units whatever the length of a to b.
    const MVector d = MVector(a, b).unit();
    // Both extremes start at 0. If the outline stays on one side, one of them remains 0, and the
    // smaller of -lo and hi tells how far the line cuts into the ellipse.
    double lo = 0, hi = 0;
    // The outline is four cubic Bezier pieces. Piece q uses points 3q to 3q + 3, so neighbours
    // share an end point and the last index read is 12. Each piece is sampled at 201 values of t,
    // ends included.
    for (int q = 0; q < 4; ++q)
        for (int k = 0; k <= 200; ++k) {
            const double t = k / 200.0, u = 1 - t;
            const MPoint& p0 = e.pointAt(3 * q);
            const MPoint& p1 = e.pointAt(3 * q + 1);
            const MPoint& p2 = e.pointAt(3 * q + 2);
            const MPoint& p3 = e.pointAt(3 * q + 3);
            const double x
                = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
            const double y
                = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
            // Positive to the left of the direction from a to b and negative to the right. With a
            // at the origin and d = (1, 0), the point (5, 2) gives 1 * 2 - 0 * 5 = 2.
            const double side = d.x * (y - a.y) - d.y * (x - a.x);
            lo = qMin(lo, side);
            hi = qMax(hi, side);
        }
    // A few twips of the search's step.
    EXPECT_LT(qMin(-lo, hi), 3.0) << what;
}

} // namespace

TEST(Sphere, OutlineAndDashedRing)
{
    // At a tilt of 60 the ring keeps cos 60 = 0.5 of its height, so its vertical axis is 1000
    // against the outline's 2000. The outline is a full circle whatever the tilt.
    const MSphere s(1000, 60, "S");
    ASSERT_EQ(s.childCount(), 2);
    EXPECT_EQ(s.outline()->name(), CString("S Outline"));
    EXPECT_EQ(s.ring()->name(), CString("S Ring"));
    EXPECT_NEAR(s.outline()->horizontalAxisLength(), 2000, 1e-9);
    EXPECT_NEAR(s.outline()->verticalAxisLength(), 2000, 1e-9);
    EXPECT_NEAR(s.ring()->verticalAxisLength(), 2000 * std::cos(60 * M_PI / 180), 1e-9);
    EXPECT_TRUE(isHiddenStyle(s.ring()->style));
    EXPECT_FALSE(isHiddenStyle(s.outline()->style));
    // Seen edge on, the ring is flat.
    EXPECT_NEAR(MSphere(1000, 90, "S").ring()->verticalAxisLength(), 0, 1e-9);

    MSphere marked(1000, 60, "S");
    // Without an argument the radius takes its name from the sphere; the diameter below is given
    // "across" and uses it as it stands. The style is checked on both the line and its segment,
    // since each has its own.
    MLineSegment* r = marked.addRadius();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->segment()->name(), CString("S Radius"));
    EXPECT_TRUE(isRedDashed(r->style) && isRedDashed(r->segment()->style));
    EXPECT_EQ(r->startPoint(), MPoint(0, 0));
    EXPECT_EQ(r->endPoint(), MPoint(1000, 0));
    MLineSegment* d = marked.addDiameter("across");
    EXPECT_EQ(d->segment()->name(), CString("across"));
    EXPECT_NEAR(d->length(), 2000, 1e-9);
    // A default-built sphere has no drawing to mark, so the call returns null and callers have to
    // allow for that.
    EXPECT_EQ(MSphere().addRadius(), nullptr);
}

TEST(CurvedSolids, ATiltOfZeroIsChosen)
{
    // A tilt of 0 is a request to choose one, not a view from tilt 0. The choice is random, so the
    // seed keeps the run repeatable, and the checks ask for whole degrees from 50 to 80 in all
    // three solids.
    seedRandom(21);
    for (int k = 0; k < 100; ++k) {
        for (double tilt :
            {MSphere(500, 0, "").tilt(), MCylinder(800, 500, 0, "").tilt(), MCone(800, 500, 0, "").tilt()}) {
            EXPECT_GE(tilt, 50);
            EXPECT_LE(tilt, 80);
            EXPECT_EQ(tilt, std::round(tilt));
        }
    }
}

TEST(Cylinder, SidesTouchTheBaseAndMirrorEachOther)
{
    MCylinder c(1500, 800, 60, "C");
    ASSERT_EQ(c.childCount(), 4);
    EXPECT_EQ(c.base()->name(), CString("C Base"));
    EXPECT_EQ(c.top()->name(), CString("C Top"));
    EXPECT_EQ(c.leftSide()->segment()->name(), CString("C Left Side"));
    EXPECT_EQ(c.rightSide()->segment()->name(), CString("C Right Side"));
    // The top is the base shifted by the full height, not a projected one.
    for (int i = 0; i < MSimpleEllipse::kPointCount; ++i)
        EXPECT_EQ(c.top()->pointAt(i), c.base()->pointAt(i) + MVector(0, 1500)) << i;
    // The point where the left side meets the base. The left side runs upwards from it, while the
    // right side starts at the top and runs down, so the mirrored points appear in the opposite
    // order.
    const MPoint t = c.leftSide()->startPoint();
    EXPECT_EQ(c.leftSide()->endPoint(), t + MVector(0, 1500));
    EXPECT_EQ(c.rightSide()->startPoint(), MPoint(-t.x, t.y + 1500));
    EXPECT_EQ(c.rightSide()->endPoint(), MPoint(-t.x, t.y));
    // Vertical sides touch the base at its left and right ends.
    const MIntRect box = c.base()->boundingRect();
    // The margin of 3 takes up the whole-number bounding box and the fact that the touching point
    // is found by a search.
    EXPECT_NEAR(t.x, box.left, 3);
    EXPECT_FALSE(c.ellipsesTooClose());
    // Being too close is not a simple lower limit on the height: with radius 800 and tilt 60, a
    // height of 800 counts as too close, but 600 and 1500 do not.
    EXPECT_TRUE(MCylinder(800, 800, 60, "C").ellipsesTooClose());
    EXPECT_FALSE(MCylinder(600, 800, 60, "C").ellipsesTooClose());

    MLineSegment* r = c.addRadius();
    EXPECT_EQ(r->segment()->name(), CString("C Radius"));
    EXPECT_EQ(r->startPoint(), c.base()->centre());
    // Twelve steps lead round the outline, so points 0 and 6 are opposite ends. The radius ends at
    // point 6 and the diameter starts at point 0.
    EXPECT_EQ(r->endPoint(), c.base()->pointAt(6));
    EXPECT_EQ(c.addDiameter()->startPoint(), c.base()->pointAt(0));
    const MLabel h = makeItalicTextLabel("h", 12, 0);
    // The flag picks the side, true for the right and false for the left. The label becomes part
    // of that side and not a direct child of the cylinder.
    MLabel* onRight = c.addHeightLabel(h, true, 0, 40);
    ASSERT_NE(onRight, nullptr);
    EXPECT_TRUE(c.rightSide()->holdsElement(onRight));
    EXPECT_EQ(onRight->name(), CString("C Height Label"));
    EXPECT_TRUE(c.leftSide()->holdsElement(c.addHeightLabel(h, false, 0, 40)));
    // Nothing of a cylinder is dashed.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.childAt(i)->style.styleBits() & MElementStyle::PenStyleMask, 0) << i;
}

TEST(Cone, ApexAndTangentSides)
{
    struct Row
    {
        double height, radius, tilt;
        bool apexInside;
    };
    // Tall and short, steep and flat: the flat one puts the apex inside the base, where no tangent
    // exists and the best point found serves.
    const Row rows[]
        = {{2000, 800, 60, false}, {1500, 1000, 75, false}, {300, 1000, 70, true}, {800, 500, 50, false}};
    for (const Row& row : rows) {
        // Adds the row's height to each failure message, including those raised inside
        // expectTangent.
        SCOPED_TRACE(row.height);
        const MCone c(row.height, row.radius, row.tilt, "K");
        ASSERT_EQ(c.childCount(), 3);
        // The apex is the axis point at the full height, seen through the same projection as the
        // prisms. For the flat row, 300 sin 70 * 9000 / (9000 - 300 cos 70) puts it about 285 up,
        // low enough to fall within the base.
        const MPoint apex = projectRotatedXYZ(0, 0, row.height, 0, row.tilt, 0);
        EXPECT_EQ(c.apex(), apex);
        EXPECT_EQ(c.rightSide()->startPoint(), apex);
        const MPoint t = c.rightSide()->endPoint();
        // The right side runs from the apex to the base and the left side from the base to the
        // apex, so the left one starts at the mirror image of the right one's end.
        EXPECT_EQ(c.leftSide()->startPoint(), MPoint(-t.x, t.y));
        if (!row.apexInside) {
            expectTangent(*c.base(), apex, t, "right side");
            expectTangent(*c.base(), apex, c.leftSide()->startPoint(), "left side");
        }
        // The pyramid's query also takes a cone, and must agree with the table on which row has
        // its apex inside.
        EXPECT_EQ(MPyramid::isApexInBaseBounds(c), row.apexInside);
    }
}

TEST(Cone, AltitudeAndRadiusLabel)
{
    MCone c(2000, 800, 60, "K");
    MLineSegment* a = c.addAltitude(CString(), true, 1.0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->segment()->name(), CString("K Altitude"));
    EXPECT_TRUE(isRedDashed(a->segment()->style));
    EXPECT_EQ(a->startPoint(), c.baseCentre());
    EXPECT_EQ(a->endPoint(), c.apex());
    // The search by name returns a more general type, so the cast is needed to reach the children;
    // it gives null for a missing part as well as for one of another type.
    const auto* bracket = dynamic_cast<const MShape*>(c.findChildByName("K Bracket"));
    ASSERT_NE(bracket, nullptr);
    // Laid into the view, the bracket stays in the corner at the foot.
    ASSERT_EQ(bracket->childCount(), 2);
    // The bracket is made of two strokes. Both ends of each are measured from the foot of the
    // altitude, so a stroke projected away from the corner would fail.
    for (int i = 0; i < 2; ++i) {
        const auto* part = bracket->childAtAs<MSimpleLineSegment>(i);
        ASSERT_NE(part, nullptr);
        for (const MPoint& p : {part->startPoint(), part->endPoint()})
            EXPECT_LT(distanceBetween(p, c.baseCentre()), 210) << i;
    }

    const MLabel small = makeItalicTextLabel("r", 12, 0);
    MLabel* inside = c.addRadiusLabel(small);
    ASSERT_NE(inside, nullptr);
    // The line that holds the label is named with "Group" at its end. The short label fits, so it
    // sits on this radius line.
    const auto* radius = dynamic_cast<const MLineSegment*>(c.findChildByName("K Radius Group"));
    ASSERT_NE(radius, nullptr);
    EXPECT_TRUE(radius->holdsElement(inside));

    // A smaller base and a longer text: the label no longer fits on the radius, so it hangs on a
    // leader, a one-piece curve with an arrow at its start.
    MCone narrow(2000, 400, 60, "N");
    MLabel* hung = narrow.addRadiusLabel(makeItalicTextLabel("radius of the base", 12, 0));
    ASSERT_NE(hung, nullptr);
    // The leader has to be the last child added, since it is found here by position and not by
    // name.
    const auto* leader = narrow.childAtAs<MBezierFigure>(narrow.childCount() - 1);
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(leader->holdsElement(hung));
    EXPECT_EQ(leader->pieceCount(), 1);
    EXPECT_NE(leader->findChildByName("Group Start Arrow"), nullptr);

    // An empty cone answers with the origin for its centre, and the calls that add parts return
    // null because there is no base to attach them to.
    MCone empty;
    EXPECT_EQ(empty.baseCentre(), MPoint(0, 0));
    EXPECT_EQ(empty.addAltitude("a", true, 1), nullptr);
    EXPECT_EQ(empty.addRadiusLabel(small), nullptr);
}

TEST(CurvedSolids, NumbersThatAreNotFiniteDrawNothing)
{
    // The bad number is in the radius for the sphere and cylinder and in the height for the cone.
    // Every ordering comparison with a NaN is false, so a check such as "not above zero" written
    // as x <= 0 would let it through.
    EXPECT_EQ(MSphere(std::nan(""), 60, "").childCount(), 0);
    EXPECT_EQ(MCylinder(1000, HUGE_VAL, 60, "").childCount(), 0);
    EXPECT_EQ(MCone(std::nan(""), 500, 60, "").childCount(), 0);
}

} // namespace test_curvedsolids
