// The circle figure's centre, radii and diameters and the curve figure's arrows, control display and
// label directions, with the records that refuse a wrong first child.
#include "figures/mbezierfigure.h"
#include "figures/mcircle.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/objects/mexception.h"
#include "values/mgeometryutil.h"

#include "figuretest.h"

#include <cmath>

#include <gtest/gtest.h>

namespace test_curvefigures {

using namespace figuretest;

namespace {

void expectNear(const MPoint& got, double x, double y, const std::string& what)
{
    EXPECT_NEAR(got.x, x, 1e-9) << what;
    EXPECT_NEAR(got.y, y, 1e-9) << what;
}

// The arrowhead's axis: from its notch to its tip.
MVector arrowAxis(const MSimplePolygon* head)
{
    MVector tip, notch;
    EXPECT_TRUE(head && head->pointAt(0, tip) && head->pointAt(3, notch));
    return (tip - notch).unit();
}

} // namespace

TEST(CircleFigureParts, CentreRadiusAndDiameter)
{
    MCircle circle(0, 0, 100, "c");
    const MPointElement* centre = circle.addCenter();
    EXPECT_EQ(centre->name(), CString("c Group Center"));
    EXPECT_EQ(centre->position(), MPoint(0, 0));
    EXPECT_EQ(circle.addCenter("O")->name(), CString("O"));
    const MLineSegment* radius = circle.addRadius(0, "r");
    EXPECT_EQ(radius->name(), CString("r Group"));
    expectNear(radius->startPoint(), 0, 0, "radius start");
    expectNear(radius->endPoint(), 100, 0, "radius end");
    const MLineSegment* diameter = circle.addDiameter(90, "d");
    expectNear(diameter->startPoint(), 0, -100, "diameter start");
    expectNear(diameter->endPoint(), 0, 100, "diameter end");
    expectNear(circle.pointAt(180), -100, 0, "point at 180");
    EXPECT_EQ(circle.childCount(), 5);

    // Without a circle the parts still come, at the origin with radius 0.
    MCircle none("x");
    delete none.takeChildAt(0).release();
    EXPECT_FALSE(none.hasCircle());
    expectNear(none.addRadius(45, "r")->endPoint(), 0, 0, "no circle");

    // A loaded figure whose first child is no circle is refused.
    const QByteArray lineFirst = newClass("MCircle") + elementPart("c Group") + i32(2) + i16(1)
        + newClass("MSimpleLineSegment") + elementPart("c") + i32(1) + pointPart(0, 0) + pointPart(1, 0)
        + i32(1) + i32(1);
    EXPECT_THROW(load(lineFirst), MArchiveUnexpectedClass);
}

TEST(CurveFigureParts, ArrowsFollowTheCurve)
{
    MBezierFigure curve("k");
    EXPECT_EQ(curve.addStartArrow(1), nullptr);
    EXPECT_EQ(curve.addEndArrow(1), nullptr);
    curve.addCurve(MPoint(0, 0), MPoint(0, 100), MPoint(100, 200), MPoint(200, 200));
    const MSimplePolygon* start = curve.addStartArrow(1);
    EXPECT_EQ(start->name(), CString("k Group Start Arrow"));
    const MVector s = arrowAxis(start);
    EXPECT_NEAR(s.x, 0, 1e-9);
    EXPECT_NEAR(s.y, -1, 1e-9);
    double dx = 0, dy = 0;
    cubicBezierDerivative(MPoint(0, 0), MPoint(0, 100), MPoint(100, 200), MPoint(200, 200), 0.8, dx, dy);
    const MVector e = arrowAxis(curve.addEndArrow(1));
    EXPECT_NEAR(e.x, MVector(dx, dy).unit().x, 1e-9);
    EXPECT_NEAR(e.y, MVector(dx, dy).unit().y, 1e-9);
    EXPECT_EQ(curve.childAt(2)->name(), CString("k Group End Arrow"));

    // A first control on the start point: the direction comes from the derivative at 0.1.
    MBezierFigure flat("f");
    flat.addCurve(MPoint(0, 0), MPoint(0, 0), MPoint(100, 100), MPoint(200, 0));
    cubicBezierDerivative(MPoint(0, 0), MPoint(0, 0), MPoint(100, 100), MPoint(200, 0), 0.1, dx, dy);
    const MVector f = arrowAxis(flat.addStartArrow(1));
    EXPECT_NEAR(f.x, -MVector(dx, dy).unit().x, 1e-9);
    EXPECT_NEAR(f.y, -MVector(dx, dy).unit().y, 1e-9);
}

TEST(CurveFigureParts, ControlPointDisplayOrder)
{
    MBezierFigure curve("k");
    curve.showControlPoints();
    EXPECT_EQ(curve.childCount(), 1);
    curve.addCurve(MPoint(0, 0), MPoint(10, 30), MPoint(20, 30), MPoint(30, 0));
    curve.showControlPoints();
    ASSERT_EQ(curve.childCount(), 7);
    const char* kinds[] = {"MPointElement", "MPointElement", "MPointElement", "MSimpleLineSegment",
        "MSimpleLineSegment", "MPointElement"};
    const int widths[] = {90, 60, 60, 10, 10, 90};
    for (int i = 0; i < 6; ++i) {
        const MGeometryElement* e = curve.childAt(i + 1);
        EXPECT_EQ(e->runtimeClass()->className(), QByteArray(kinds[i])) << i;
        EXPECT_EQ(e->style.width(), widths[i]) << i;
        EXPECT_TRUE(e->name().isEmpty());
    }
    EXPECT_EQ(curve.childAt(2)->style.colorValue(), 0x00FF00);
    EXPECT_EQ(curve.childAt(4)->style.styleBits(), 0x2201);
    EXPECT_EQ(curve.childAtAs<MPointElement>(6)->position(), MPoint(30, 0));
}

TEST(CurveFigureParts, LabelDirectionsAtOnCurvePoints)
{
    MBezierFigure curve("k");
    MPoint at;
    MVector d;
    EXPECT_FALSE(curve.anchorLabelDirection(0, at, d));
    // A bend at (200, 200): arriving level, leaving down at 45 degrees.
    curve.addCurve(MPoint(0, 0), MPoint(0, 100), MPoint(100, 200), MPoint(200, 200));
    curve.continueCurve(MPoint(300, 100), MPoint(400, 100), MPoint(400, 0));
    // A straight run through the last joint.
    curve.continueCurve(MPoint(400, -100), MPoint(400, -200), MPoint(400, -300));
    EXPECT_EQ(curve.anchorCount(), 4);
    ASSERT_TRUE(curve.anchorLabelDirection(0, at, d));
    expectNear(MPoint(d), 0, -100, "first: back along the first arm");
    ASSERT_TRUE(curve.anchorLabelDirection(1, at, d));
    expectNear(at, 200, 200, "anchor 1");
    EXPECT_NEAR(d.unit().x, std::sin(M_PI / 8), 1e-9);
    EXPECT_NEAR(d.unit().y, std::cos(M_PI / 8), 1e-9);
    ASSERT_TRUE(curve.anchorLabelDirection(2, at, d));
    expectNear(MPoint(d.unit()), -1, 0, "across the straight run");
    ASSERT_TRUE(curve.anchorLabelDirection(3, at, d));
    expectNear(MPoint(d), 0, -100, "last: beyond the last arm");
    EXPECT_FALSE(curve.anchorLabelDirection(4, at, d));
    EXPECT_FALSE(curve.anchorLabelDirection(-1, at, d));
}

// A plain shape made from a figure (as a copy of a composite gives one) becomes the figure again:
// a deep copy whose child 0 is the primitive, parts and name kept; a shape whose first child is of
// another class gives a figure without its primitive.
TEST(FiguresFromShapes, CircleAndCurveTakeChildZero)
{
    MCircle circle(0, 0, 100, "c");
    circle.addRadius(0, "r");
    const MShape plainCircle(static_cast<const MShape&>(circle));
    MCircle back(plainCircle);
    EXPECT_EQ(back.name(), CString("c Group"));
    ASSERT_EQ(back.childCount(), 2);
    ASSERT_TRUE(back.hasCircle());
    EXPECT_EQ(back.circle(), back.childAt(0));
    EXPECT_NE(back.circle(), plainCircle.childAt(0));
    expectNear(back.pointAt(90), 0, 100, "point at 90");
    EXPECT_EQ(back.addCenter()->name(), CString("c Group Center"));
    EXPECT_EQ(plainCircle.childCount(), 2);

    MBezierFigure curve("k");
    curve.addCurve(MPoint(0, 0), MPoint(0, 100), MPoint(100, 200), MPoint(200, 200));
    curve.addEndArrow(1);
    const MShape plainCurve(static_cast<const MShape&>(curve));
    MBezierFigure again(plainCurve);
    EXPECT_EQ(again.name(), CString("k Group"));
    ASSERT_EQ(again.curve(), again.childAt(0));
    EXPECT_EQ(again.pieceCount(), 1);
    EXPECT_EQ(again.childCount(), 2);
    again.clear();
    EXPECT_EQ(curve.pieceCount(), 1);

    // assignShape replaces what the figure held, children and name.
    MBezierFigure other("o");
    other.addCurve(MPoint(0, 0), MPoint(1, 1), MPoint(2, 2), MPoint(3, 3));
    other.continueCurve(MPoint(4, 4), MPoint(5, 5), MPoint(6, 6));
    other.assignShape(plainCurve);
    EXPECT_EQ(other.name(), CString("k Group"));
    EXPECT_EQ(other.pieceCount(), 1);
    EXPECT_EQ(other.childCount(), 2);

    const MShape wrong(new MSimpleLineSegment(MPoint(0, 0), MPoint(1, 0)), "w");
    EXPECT_FALSE(MCircle(wrong).hasCircle());
    EXPECT_EQ(MBezierFigure(wrong).curve(), nullptr);
    EXPECT_EQ(MBezierFigure(wrong).pieceCount(), 0);
}

} // namespace test_curvefigures
