// Triangles from their measures, their angles, altitudes and feet, and their record (own version
// first).
#include "planefigures/mtriangle.h"

#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "foundation/objects/mexception.h"

#include "../figures/figuretest.h"
#include "testsupport.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace test_mtriangle {

using namespace figuretest;
using testsupport::toHex;

namespace {

// Builds triangles from sides and angles and checks their corners, angles, altitudes and stored
// form. Vertex 1 is the origin, vertex 2 the apex and vertex 3 the far end of the base on the x
// axis; side k starts at vertex k and runs to the next, so side 3 leads back to vertex 1. Measures
// that make no triangle give a right triangle with legs of 100 instead of an error. The last test
// compares the stored bytes with those of a plain polygon that has the same content. expectVertex
// allows 0.01, enough for the rounded values in the tables.
void expectVertex(const MPoint& got, double x, double y, const std::string& what)
{
    EXPECT_NEAR(got.x, x, 0.01) << what;
    EXPECT_NEAR(got.y, y, 0.01) << what;
}

} // namespace

TEST(Triangle, ConstructorTable)
{
    struct Row
    {
        const char* what;
        // A function rather than a finished triangle, so each row's figure is built inside the
        // loop.
        std::function<std::unique_ptr<MTriangle>()> make;
        // Expected position of vertex 2.
        MPoint apex;
        // Expected x of vertex 3; its y must be 0.
        double base;
        // In degrees, at vertices 1, 2 and 3.
        double angle1, angle2, angle3;
    };
    // fromSides takes the base, the side from vertex 1 to the apex, then the side opposite vertex
    // 1. Sides 1, 2, 3 lie flat because 1 + 2 = 3, and 1, 2, 5 cannot close.
    // fromSidesAndAngle(100, 90, 50) puts the apex 50 straight above the origin, so the angle
    // there is atan(100 / 50) = 63.4349.
    const Row rows[] = {
        {"3-4-5 by sides", [] { return MTriangle::fromSides(300, 400, 500, "t"); }, MPoint(0, 400), 300, 90,
            36.8699, 53.1301},
        {"degenerate sides", [] { return MTriangle::fromSides(1, 2, 3, "t"); }, MPoint(0, 100), 100, 90, 45,
            45},
        {"impossible sides", [] { return MTriangle::fromSides(1, 2, 5, "t"); }, MPoint(0, 100), 100, 90, 45,
            45},
        {"two sides and the angle", [] { return MTriangle::fromSidesAndAngle(100, 90, 50, "t"); },
            MPoint(0, 50), 100, 90, 63.4349, 26.5651},
        {"side and two angles", [] { return MTriangle::fromSideAndAngles(1000, 60, 60, "t"); },
            MPoint(500, 866.0254), 1000, 60, 60, 60},
        {"no triangle has these angles", [] { return MTriangle::fromSideAndAngles(1000, 60, 0, "t"); },
            MPoint(0, 100), 100, 90, 45, 45},
    };
    for (const Row& row : rows) {
        const auto t = row.make();
        ASSERT_EQ(t->vertexCount(), 3) << row.what;
        expectVertex(t->vertex1(), 0, 0, row.what);
        expectVertex(t->vertex2(), row.apex.x, row.apex.y, row.what);
        expectVertex(t->vertex3(), row.base, 0, row.what);
        EXPECT_NEAR(t->angle1(), row.angle1, 1e-3) << row.what;
        EXPECT_NEAR(t->angle2(), row.angle2, 1e-3) << row.what;
        EXPECT_NEAR(t->angle3(), row.angle3, 1e-3) << row.what;
        // Much tighter than the checks above, since the sum does not depend on the rounded table
        // values.
        EXPECT_NEAR(t->angle1() + t->angle2() + t->angle3(), 180, 1e-9) << row.what;
        EXPECT_EQ(t->side1()->segment()->name(), CString("t Side 1"));
        EXPECT_EQ(t->side3()->segment()->name(), CString("t Side 3"));
    }
    const auto t = MTriangle::fromSides(300, 400, 500, "t");
    // Side 1 is the leg up to the apex, side 2 the hypotenuse and side 3 the base.
    EXPECT_DOUBLE_EQ(t->side1()->length(), 400);
    EXPECT_DOUBLE_EQ(t->side2()->length(), 500);
    EXPECT_DOUBLE_EQ(t->side3()->length(), 300);
    // 300 * 400 / 2.
    EXPECT_NEAR(t->area(), 60000, 1e-6);
    EXPECT_EQ(MTriangle("empty").area(), 0);
}

TEST(Triangle, AltitudesAndTheirFeet)
{
    struct Row
    {
        // Number of the vertex from which the altitude drops.
        int k;
        bool bracket;
        // When not 0, the altitude coincides with this side, and the side itself is returned
        // instead of a new line.
        int returnedSide; // 0: a perpendicular
        const char* bracketName; // null: none added
    };
    // The right angle is at vertex 1, so the altitudes from vertices 2 and 3 are the legs, sides 1
    // and 3. The altitude from vertex 1 is a real perpendicular onto the hypotenuse.
    const Row rows[] = {
        {2, false, 1, "t Angle 1 Right Angle Bracket"},
        {3, false, 3, nullptr},
        {3, true, 3, "t Angle 1 Right Angle Bracket"},
        {1, false, 0, nullptr},
        {1, true, 0, "t Point 1 Altitude Right Angle Bracket"},
    };
    for (const Row& row : rows) {
        auto t = MTriangle::fromSides(300, 400, 500, "t");
        MLineSegment* a = t->addAltitude(row.k, row.bracket);
        ASSERT_NE(a, nullptr) << row.k;
        if (row.returnedSide) {
            EXPECT_EQ(a, t->side(row.returnedSide)) << row.k;
        } else {
            EXPECT_EQ(a->name(), CString("t Point 1 Altitude Group"));
            expectVertex(a->startPoint(), 0, 0, "altitude start");
            // The foot is 400 * 400 / 500 = 320 from the apex, which is 0.64 of the hypotenuse: x
            // = 0.64 * 300 = 192 and y = 0.36 * 400 = 144.
            expectVertex(a->endPoint(), 192, 144, "altitude foot");
            // The perpendicular belongs to the side it stands on.
            EXPECT_TRUE(t->side2()->holdsElement(a));
        }
        if (row.bracketName)
            EXPECT_NE(t->findChildByName(row.bracketName), nullptr) << row.k << " " << row.bracketName;
        else
            EXPECT_EQ(t->findChildByName("t Angle 1 Right Angle Bracket"), nullptr) << row.k;
    }
    auto t = MTriangle::fromSides(300, 400, 500, "t");
    // Vertex numbers outside 1 to 3 give null.
    EXPECT_EQ(t->addAltitude(4, true), nullptr);
    EXPECT_EQ(t->addAltitude(0, true), nullptr);
    // The position counts from the start of the opposite side, here from vertex 2 along side 2:
    // 320 / 500.
    EXPECT_NEAR(t->altitudeFootPosition(1), 0.64, 1e-9);
    // The foot from the apex onto the base is vertex 1, the base's end.
    EXPECT_NEAR(t->altitudeFootPosition(2), 1, 1e-9);
    // The apex beyond vertex 3: the foot lies before the start of the base (side 3 runs from vertex 3).
    auto obtuse = MTriangle::fromSidesAndAngle(300, 30, 500, "o");
    // How far the apex reaches beyond vertex 3: 433.01 - 300 = 133.01.
    const double b = 500 * std::cos(M_PI / 6) - 300;
    EXPECT_NEAR(obtuse->altitudeFootPosition(2), -b / (b + b + 300), 1e-9);
    MLineSegment* outside = obtuse->addAltitude(2, true);
    ASSERT_NE(outside, nullptr);
    // The foot misses the base, so an extension of the base is added as a named child for the
    // altitude to stand on.
    EXPECT_NE(obtuse->findChildByName("o Point 2 Altitude Base Extension"), nullptr);
    EXPECT_EQ(MTriangle("empty").addAltitude(1, true), nullptr);

    // Reflected, the altitude still drops onto the side that does not touch the vertex.
    auto mirrored = MTriangle::fromSides(500, 400, 350, "m");
    // The mirror is the y axis. Reflection reverses the sense in which the vertices run, which
    // would expose a wrong match between vertices and opposite sides. Three different side lengths
    // keep symmetry from hiding it.
    mirrored->reflect(MSimpleLineSegment(0, 0, 0, 1000));
    for (int k = 1; k <= 3; ++k) {
        const MLineSegment* opposite = mirrored->oppositeSide(k);
        ASSERT_NE(opposite, nullptr) << k;
        EXPECT_FALSE(opposite->startPoint() == mirrored->vertex(k)) << k;
        EXPECT_FALSE(opposite->endPoint() == mirrored->vertex(k)) << k;
    }
    EXPECT_NEAR(mirrored->area(), MTriangle::fromSides(500, 400, 350, "x")->area(), 1e-6);
}

TEST(TriangleRecord, OwnVersionComesFirst)
{
    const auto t = MTriangle::fromSides(300, 400, 500, "t");
    const QByteArray bytes = store(t.get());
    // Copies just the polygon part of the triangle, so both records describe the same content.
    const MPolygon asPolygon(*t);
    QByteArray polygonBytes = store(&asPolygon);
    // The same fields after the class record, with the triangle's version 1 in front.
    const QByteArray polygonFields = polygonBytes.mid(newClass("MPolygon").size());
    EXPECT_EQ(toHex(bytes), toHex(newClass("MTriangle") + i32(1) + polygonFields));
    auto back = roundTrip(*t);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->vertexCount(), 3);
    EXPECT_TRUE(back->isSameFigure(*t));
    // Storing the loaded triangle again must give the same bytes, so nothing is lost or added on
    // the way.
    EXPECT_EQ(store(back.get()), bytes);
    QByteArray future = bytes;
    // The four bytes right after the class record are the triangle's own version; raising 1 to 2
    // must make loading throw.
    future.replace(newClass("MTriangle").size(), 4, i32(2));
    EXPECT_THROW(load(future), MLoadingFutureVersionException);
}

} // namespace test_mtriangle
