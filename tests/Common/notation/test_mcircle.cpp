// The circle and curve figures: their primitives, the circle's centre dot, style passed down the
// tree, and both through the archive.
#include "figures/mbezierfigure.h"
#include "figures/mcircle.h"
#include "figures/mpointelement.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimplelinesegment.h"
#include "foundation/objects/mexception.h"
#include "notation/mlabel.h"

#include "../figures/figuretest.h"

#include <gtest/gtest.h>

namespace test_mcircle {

using namespace figuretest;

// Builds circle and curve groups and checks their children, geometry, style and stored bytes. Each
// group's main primitive is child 0, and later children such as dots, labels and shapes follow it.
// A style set on the group reaches the children through applyStyleToChildren, so the order of that
// call and addChild matters. The archive tests load a stored figure, store it again and compare
// the bytes.
TEST(CircleFigure, CircleAndItsCentreDot)
{
    MCircle circle(-79, 83, 75, "c");
    EXPECT_EQ(circle.name(), CString("c Group"));
    ASSERT_TRUE(circle.hasCircle());
    ASSERT_EQ(circle.circle(), circle.childAt(0));
    EXPECT_EQ(circle.circle()->name(), CString("c"));
    EXPECT_EQ(circle.center(), MPoint(-79, 83));
    EXPECT_DOUBLE_EQ(circle.circle()->radius(), 75);
    EXPECT_EQ(circle.centerElement(), nullptr);

    // A dot elsewhere is no centre; the first one on the centre is.
    circle.addChild(std::make_unique<MPointElement>(0, 0));
    EXPECT_EQ(circle.centerElement(), nullptr);
    // The figure takes ownership; the raw pointer is kept to check identity after the second dot
    // and the move.
    auto* dot = circle.addChild(std::make_unique<MPointElement>(-79, 83));
    circle.addChild(std::make_unique<MPointElement>(-79, 83, "second"));
    EXPECT_EQ(circle.centerElement(), dot);
    circle.translate(10, -3);
    EXPECT_EQ(circle.centerElement(), dot);
    // Circle and dot move together, so the dot still matches the centre: -79 + 10 = -69 and 83 - 3
    // = 80.
    EXPECT_EQ(dot->position(), MPoint(-69, 80));

    // The loader's figure has a circle of radius 0 at the origin.
    const MCircle blank;
    ASSERT_TRUE(blank.hasCircle());
    EXPECT_EQ(blank.center(), MPoint());
}

TEST(CircleFigure, StyleReachesEveryElement)
{
    MCircle circle(0, 0, 100, "c");
    // A shape with a segment of its own adds a second level, so passing style to direct children
    // alone would fail.
    auto inner = std::make_unique<MShape>(new MSimpleLineSegment(0, 0, 1, 1), "inner");
    MShape* innerRaw = circle.addChild(std::move(inner));
    circle.style.setWidth(8);
    circle.style.setColor(0x123456);
    circle.applyStyleToChildren();
    EXPECT_EQ(circle.circle()->style.width(), 8);
    EXPECT_EQ(innerRaw->style.width(), 8);
    EXPECT_EQ(innerRaw->childAt(0)->style.width(), 8);
    EXPECT_EQ(innerRaw->childAt(0)->style.colorValue(), 0x123456);
}

TEST(CircleFigure, LoadedFigureHoldsExactlyTheStoredChildren)
{
    MCircle circle(-79, 83, 75, "");
    circle.style.setWidth(8);
    // Must run before the dot is added: afterwards it would overwrite the dot's width 12 with 8,
    // and the loaded figure could not show that each child keeps its own style.
    circle.applyStyleToChildren();
    auto dot = std::make_unique<MPointElement>(-79, 83);
    dot->style.setWidth(12);
    circle.addChild(std::move(dot));
    circle.addChild(std::make_unique<MLabel>("O", MPoint(0, 0), 0x11));

    auto back = roundTrip(circle);
    ASSERT_NE(back, nullptr);
    // The factory's own circle is gone: three children, the first the stored circle.
    ASSERT_EQ(back->childCount(), 3);
    ASSERT_EQ(back->circle(), back->childAt(0));
    EXPECT_EQ(back->circle()->style.width(), 8);
    EXPECT_EQ(back->center(), MPoint(-79, 83));
    ASSERT_NE(back->centerElement(), nullptr);
    EXPECT_EQ(back->centerElement()->style.width(), 12);
    // Equal bytes also cover stored fields that have no check of their own here.
    EXPECT_EQ(store(back.get()), store(&circle));

    QByteArray future = store(&circle);
    // Overwrites the last four bytes of the record with 2, which the loader must refuse as a
    // version newer than it knows.
    future.replace(future.size() - 4, 4, i32(2));
    EXPECT_THROW(load(future), MLoadingFutureVersionException);
}

TEST(CurveFigure, PiecesAndRecord)
{
    MBezierFigure curve("arc");
    EXPECT_EQ(curve.name(), CString("arc Group"));
    ASSERT_EQ(curve.curve(), curve.childAt(0));
    EXPECT_EQ(curve.curve()->name(), CString("arc"));
    EXPECT_EQ(curve.pieceCount(), 0);
    curve.addCurve(MPoint(0, 182), MPoint(60, 215), MPoint(140, 215), MPoint(200, 182));
    EXPECT_EQ(curve.pieceCount(), 1);
    // One piece is a start point, two controls and an end point.
    EXPECT_EQ(curve.curve()->pointCount(), 4);
    // The cap rises to its middle: 3/4 of the way from the ends to the controls.
    const MIntRect box = curve.boundingRect();
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 200);
    EXPECT_EQ(box.bottom, 182);
    // At the middle the height is (182 + 3 * 215 + 3 * 215 + 182) / 8 = 206.75; a box around the
    // control points would give 215 and fail. The margin of 1 allows for whole-number edges.
    EXPECT_NEAR(box.top, 182 + 0.75 * 33, 1);
    curve.addChild(std::make_unique<MLabel>("AB", MPoint(0, 0), 0x11));

    auto back = roundTrip(curve);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->childCount(), 2);
    ASSERT_EQ(back->curve(), back->childAt(0));
    EXPECT_EQ(back->pieceCount(), 1);
    // Index 3 is the end point of the only piece.
    EXPECT_EQ(back->curve()->pointAt(3), MPoint(200, 182));
    EXPECT_EQ(store(back.get()), store(&curve));

    QByteArray future = store(&curve);
    future.replace(future.size() - 4, 4, i32(2));
    EXPECT_THROW(load(future), MLoadingFutureVersionException);
}

} // namespace test_mcircle
