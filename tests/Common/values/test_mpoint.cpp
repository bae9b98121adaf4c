/*
 * Checks stored bytes, loading and arithmetic of MPoint and MVector. The two hex fixtures serve
 * both directions: objects must store to exactly these bytes, and the bytes must load back to the
 * same coordinates. Damaged and newer records are cut or varied from the same layout. Since == on
 * points and vectors accepts tiny differences, tests that need exact values compare x and y one by
 * one.
 */
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "values/mpoint.h"

#include "archivesupport.h"
#include "testsupport.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace test_mpoint {

using testsupport::fromHex;
using testsupport::loadObject;
using testsupport::storeObject;
using testsupport::toHex;

namespace {

// Class record "MPoint" (schema 1), version 1, x = 1.5, y = -2.
const char* const kPointRecord = "FF FF 01 00 06 00 4D 50 6F 69 6E 74  01 00 00 00"
                                 "00 00 00 00 00 00 F8 3F  00 00 00 00 00 00 00 C0";
// Class record "MVector", version 1, x = 0.25, y = 1e300.
const char* const kVectorRecord = "FF FF 01 00 07 00 4D 56 65 63 74 6F 72  01 00 00 00"
                                  "00 00 00 00 00 00 D0 3F  9C 75 00 88 3C E4 37 7E";

TEST(MPoint, RecordsAndRegistration)
{
    EXPECT_STREQ(MPoint::staticRuntimeClass()->name(), "MPoint");
    EXPECT_STREQ(MVector::staticRuntimeClass()->name(), "MVector");
    EXPECT_EQ(MPoint().runtimeClass(), MPoint::staticRuntimeClass());
    EXPECT_EQ(MVector().runtimeClass(), MVector::staticRuntimeClass());
}

TEST(MPoint, StoredBytes)
{
    const MPoint point(1.5, -2);
    // Passing the fixture through fromHex and toHex gives both sides the same spacing, so only the
    // bytes are compared and a failure prints as readable hex.
    EXPECT_EQ(toHex(storeObject(&point)), toHex(fromHex(kPointRecord)));
    const MVector vector(0.25, 1e300);
    EXPECT_EQ(toHex(storeObject(&vector)), toHex(fromHex(kVectorRecord)));
}

TEST(MPoint, LoadsFixturesAndRoundTrips)
{
    std::unique_ptr<CObject> object = loadObject(fromHex(kPointRecord));
    auto* point = dynamic_cast<MPoint*>(object.get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->x, 1.5);
    EXPECT_EQ(point->y, -2);

    // Assigning here destroys the loaded MPoint, so point dangles from now on and its checks must
    // come first.
    object = loadObject(fromHex(kVectorRecord));
    auto* vector = dynamic_cast<MVector*>(object.get());
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->x, 0.25);
    EXPECT_EQ(vector->y, 1e300);

    // Values that a careless conversion would lose: negative zero, a subnormal 1e-310 and a number
    // near the top of the double range.
    for (const MPoint& p : {MPoint(0, 0), MPoint(-0.0, 3.14159), MPoint(1e-310, -1e308)}) {
        object = loadObject(storeObject(&p));
        auto* back = dynamic_cast<MPoint*>(object.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->x, p.x);
        // -0.0 == 0.0 holds, so only the sign bit shows whether negative zero survived.
        EXPECT_EQ(std::signbit(back->x), std::signbit(p.x));
        EXPECT_EQ(back->y, p.y);
    }
}

TEST(MPoint, VersionsAndDamagedRecords)
{
    // Version 0 is read like version 1.
    std::unique_ptr<CObject> old(loadObject(fromHex("FF FF 01 00 06 00 4D 50 6F 69 6E 74  00 00 00 00"
                                                    "00 00 00 00 00 00 F0 3F  00 00 00 00 00 00 00 40")));
    ASSERT_NE(dynamic_cast<MPoint*>(old.get()), nullptr);
    EXPECT_EQ(static_cast<MPoint*>(old.get())->y, 2.0);

    // The record is complete and differs only in its version, 2, so the version alone must cause
    // the exception.
    EXPECT_THROW(loadObject(fromHex("FF FF 01 00 06 00 4D 50 6F 69 6E 74  02 00 00 00"
                                    "00 00 00 00 00 00 F0 3F  00 00 00 00 00 00 00 40")),
        MLoadingFutureVersionException);
    // The header and name take 13 bytes and the version ends at 17, so the cut at 17 leaves no
    // byte of x; x ends at 25 and y at 33.
    const QByteArray whole = fromHex(kVectorRecord);
    // Cut inside the version, inside x, inside y.
    for (int cut : {15, 17, 22, 29, whole.size() - 1})
        EXPECT_THROW(loadObject(whole.left(cut)), MArchiveException) << "cut at " << cut;
}

TEST(MPoint, PointOperations)
{
    const MPoint p(2, 3);
    const MVector v(0.5, -1);
    const MPoint moved = p + v;
    EXPECT_EQ(moved.x, 2.5);
    EXPECT_EQ(moved.y, 2);
    EXPECT_TRUE(p - v == MPoint(1.5, 4));
    EXPECT_TRUE(MPoint(p, v) == moved);
    EXPECT_TRUE(MPoint(v) == MPoint(0.5, -1));
    EXPECT_TRUE(MPoint(QPointF(7, 8)) == MPoint(7, 8));
    EXPECT_EQ(p.toQPointF(), QPointF(2, 3));
    // 0.1 + 0.2 is not exactly 0.3 in doubles, yet the points must be equal. The tolerance lies
    // between 1e-15, which is ignored, and 1e-9, which counts as different.
    EXPECT_TRUE(MPoint(0.1 + 0.2, 1) == MPoint(0.3, 1));
    EXPECT_TRUE(MPoint(1 + 1e-15, 0) == MPoint(1, 0));
    EXPECT_FALSE(MPoint(1 + 1e-9, 0) == MPoint(1, 0));

    // Conversion to int drops the fraction towards zero, so -2.9 gives -2 and not -3. Values
    // beyond the int range stop at its limits, and NaN becomes 0. The lowest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int.
    struct
    {
        double x, y;
        MIntPoint expected;
    } const truncations[] = {{2.9, -2.9, {2, -2}}, {-0.5, 0.5, {0, 0}},
        {1e12, -1e12, {2147483647, -2147483647 - 1}}, {NAN, 4, {0, 4}}};
    for (const auto& row : truncations)
        EXPECT_EQ(MPoint(row.x, row.y).toIntPoint(), row.expected) << row.x << "," << row.y;

    MPoint a(1, 2), b(3, 4);
    swapPoints(a, b);
    EXPECT_TRUE(a == MPoint(3, 4));
    EXPECT_TRUE(b == MPoint(1, 2));
    EXPECT_DOUBLE_EQ(distanceBetween(MPoint(1, 1), MPoint(4, 5)), 5);
}

TEST(MVector, UnitVectorFromAngle)
{
    // Angles are in degrees, with 90 pointing to positive y, and may lie outside one turn: 450
    // equals 90, and -720 + 60 equals 60.
    struct
    {
        double degrees, x, y;
    } const rows[] = {
        {0, 1, 0},
        {90, 0, 1},
        {-270, 0, 1},
        {-90, 0, -1},
        {270, 0, -1},
        {180, -1, 0},
        {-180, -1, 0},
        {45, M_SQRT1_2, M_SQRT1_2},
        {135, -M_SQRT1_2, M_SQRT1_2},
        {-135, -M_SQRT1_2, -M_SQRT1_2},
        {450, 0, 1},
        {30, std::sqrt(3) / 2, 0.5},
        {-720 + 60, 0.5, std::sqrt(3) / 2},
    };
    for (const auto& row : rows) {
        const MVector v(row.degrees);
        EXPECT_NEAR(v.x, row.x, 1e-12) << row.degrees;
        EXPECT_NEAR(v.y, row.y, 1e-12) << row.degrees;
    }
    // Exact at the vertical directions.
    EXPECT_EQ(MVector(90.0).x, 0.0);
    // Sine and cosine of a rounded pi/2 leave about 6e-17 in x, so these checks use no tolerance,
    // unlike the table above.
    EXPECT_EQ(MVector(90.0).y, 1.0);
    EXPECT_EQ(MVector(-270.0).y, 1.0);
}

TEST(MVector, Arithmetic)
{
    MVector v(3, 4);
    EXPECT_EQ(v.length(), 5);
    EXPECT_TRUE(v.unit() == MVector(0.6, 0.8));
    EXPECT_TRUE(MVector(0, 0).unit() == MVector(0, 0));
    // A length this small counts as zero, so the result is the zero vector and not (1, 0).
    EXPECT_EQ(MVector(1e-300, 0).unit().x, 0.0);
    EXPECT_TRUE(v * 2 == MVector(6, 8));
    EXPECT_TRUE(v / 2 == MVector(1.5, 2));
    // Dividing by a number this close to zero leaves the vector as it was instead of giving huge
    // coordinates.
    const MVector unchanged = MVector(2, 4) / 1e-20;
    EXPECT_EQ(unchanged.x, 2);
    EXPECT_EQ(unchanged.y, 4);
    EXPECT_TRUE(-v == MVector(-3, -4));
    EXPECT_TRUE(v + MVector(1, 1) == MVector(4, 5));
    // The steps build on each other: (3, 4) becomes (4, 5), then (4, 3), then (2, 1.5).
    v += MVector(1, 1);
    v -= MVector(0, 2);
    v *= 0.5;
    EXPECT_TRUE(v == MVector(2, 1.5));
    v.swapCoordinates();
    EXPECT_TRUE(v == MVector(1.5, 2));
    v.set(7, 8);
    EXPECT_TRUE(v == MVector(7, 8));
    v = MPoint(9, 10);
    EXPECT_TRUE(v == MVector(9, 10));
    EXPECT_TRUE(MVector(MPoint(1, 1), MPoint(4, -1)) == MVector(3, -2));
    // != follows the same tolerance as ==, so a difference of 1e-15 does not count but 1e-6 does.
    EXPECT_FALSE(MVector(1, 0) != MVector(1 + 1e-15, 0));
    EXPECT_TRUE(MVector(1, 0) != MVector(1, 1e-6));
}

TEST(MVector, AnglesAndRotation)
{
    EXPECT_DOUBLE_EQ(MVector(0, 1).angle(), 90);
    EXPECT_DOUBLE_EQ(MVector(-1, 0).angle(), 180);
    EXPECT_DOUBLE_EQ(MVector(0, -2).angle(), -90);
    const MVector r = MVector(1, 0).rotated(90);
    EXPECT_NEAR(r.x, 0, 1e-15);
    EXPECT_NEAR(r.y, 1, 1e-15);
    const MVector back = MVector(2, 1).rotated(-30).rotated(30);
    EXPECT_TRUE(back == MVector(2, 1));

    // The angle has no sign and never passes 180. In the last row the directions are 135 and -135
    // degrees, 270 apart, and the answer is the shorter way round, 90.
    struct
    {
        MVector a, b;
        double expected;
    } const rows[] = {
        {{1, 0}, {0, -1}, 90},
        {{1, 0}, {0, 1}, 90},
        {{1, 0}, {-1, 0}, 180},
        {{-1, 0}, {1, 0}, 180},
        {{1, 1}, {1, 1}, 0},
        {{1, 0}, {1, 1}, 45},
        {{-1, 1}, {-1, -1}, 90},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(angleBetweenVectors(row.a, row.b), row.expected, 1e-12) << row.a.x << "," << row.a.y;
    // The true angle is about 179.994, so a result rounded up to 180 would fail.
    const double nearlyStraight = angleBetweenVectors(MVector(1, 0), MVector(-1, -0.0001));
    EXPECT_LT(nearlyStraight, 180);
    EXPECT_GT(nearlyStraight, 179.99);
    // Points count as position vectors.
    EXPECT_NEAR(angleBetweenVectors(MPoint(2, 0), MPoint(0, 5)), 90, 1e-12);
}

} // namespace

} // namespace test_mpoint
