#include "figures/mbezierfit.h"
#include "figures/msimplebezierfigure.h"

#include <cmath>

#include <gtest/gtest.h>

namespace test_mbezierfit {

namespace {

struct Cubic
{
    MPoint p0, c1, c2, p3;
    MPoint at(double t) const
    {
        const double s = 1 - t;
        const double a = s * s * s, b = 3 * t * s * s, c = 3 * t * t * s, d = t * t * t;
        return MPoint(a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y);
    }
    MVector derivative(double t) const
    {
        const double s = 1 - t;
        auto diff = [](const MPoint& a, const MPoint& b) { return MVector(a, b); };
        return diff(p0, c1) * (3 * s * s) + diff(c1, c2) * (6 * s * t) + diff(c2, p3) * (3 * t * t);
    }
};

void expectPoint(const MPoint& got, const MPoint& want, double tol, const char* what)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

// Same direction: parallel and pointing the same way.
void expectSameDirection(const MVector& got, const MVector& want, const char* what)
{
    const MVector a = got.unit(), b = want.unit();
    EXPECT_NEAR(a.x * b.y - a.y * b.x, 0, 1e-9) << what;
    EXPECT_GT(a.x * b.x + a.y * b.y, 0) << what;
}

} // namespace

TEST(BezierFit, QuarterCircleIsSymmetric)
{
    const double h = 100 / std::sqrt(2.0);
    MPoint p0, c1, c2, p3;
    ASSERT_TRUE(fitBezierWithTangents(
        MPoint(100, 0), MVector(0, 1), MPoint(h, h), MVector(-1, 0), MPoint(0, 100), &p0, &c1, &c2, &p3, -1));
    // The quarter-circle constant 4 (sqrt 2 - 1) / 3 times the radius, on both arms.
    const double kappa = 4 * (std::sqrt(2.0) - 1) / 3 * 100;
    expectPoint(c1, MPoint(100, kappa), 1e-9, "c1");
    expectPoint(c2, MPoint(kappa, 100), 1e-9, "c2");
    expectPoint(p0, MPoint(100, 0), 0, "p0");
    expectPoint(p3, MPoint(0, 100), 0, "p3");
    EXPECT_NEAR(kappa, 55.23, 0.01);
}

TEST(BezierFit, WithTangentsPassesThroughPointsAndTangents)
{
    const Cubic cubics[] = {
        {{0, 0}, {30, 80}, {120, 90}, {200, 10}},
        {{-50, 20}, {-50, 120}, {60, 160}, {90, 40}},
        {{10, 10}, {60, 10}, {100, 50}, {100, 100}},
    };
    for (const Cubic& k : cubics) {
        for (double t : {0.3, 0.5, 0.71}) {
            // With the parameter given, the piece is the original one.
            const MPoint m = k.at(t);
            MPoint p0, c1, c2, p3;
            ASSERT_TRUE(fitBezierWithTangents(
                k.p0, k.derivative(0), m, k.derivative(1) * 3.5, k.p3, &p0, &c1, &c2, &p3, t));
            expectPoint(c1, k.c1, 1e-7, "c1");
            expectPoint(c2, k.c2, 1e-7, "c2");
        }
        // By chord length: some other piece, but through the point at the chord parameter, along the
        // tangents.
        const MPoint m = k.at(0.4);
        MPoint p0, c1, c2, p3;
        if (!fitBezierWithTangents(k.p0, k.derivative(0), m, k.derivative(1), k.p3, &p0, &c1, &c2, &p3, 0))
            continue;
        const Cubic fitted {p0, c1, c2, p3};
        const double a = distanceBetween(k.p0, m), b = distanceBetween(m, k.p3);
        expectPoint(fitted.at(a / (a + b)), m, 1e-7, "through M");
        expectPoint(fitted.at(0), k.p0, 1e-12, "start");
        expectPoint(fitted.at(1), k.p3, 1e-12, "end");
        expectSameDirection(fitted.derivative(0), k.derivative(0), "start tangent");
        expectSameDirection(fitted.derivative(1), k.derivative(1), "end tangent");
    }
}

TEST(BezierFit, WithTangentsRefusals)
{
    MPoint untouched(-7, -7), c1 = untouched, c2 = untouched, p0 = untouched, p3 = untouched;
    // An arm would point backwards.
    EXPECT_FALSE(fitBezierWithTangents(MPoint(100, 0), MVector(0, 1), MPoint(20, 20), MVector(-1, 0),
        MPoint(0, 100), &p0, &c1, &c2, &p3, -1));
    // Parallel tangents: singular.
    EXPECT_FALSE(fitBezierWithTangents(
        MPoint(0, 0), MVector(1, 0), MPoint(50, 10), MVector(1, 0), MPoint(100, 0), &p0, &c1, &c2, &p3, 0.5));
    // Three equal points: no parameter.
    EXPECT_FALSE(fitBezierWithTangents(
        MPoint(5, 5), MVector(1, 0), MPoint(5, 5), MVector(0, 1), MPoint(5, 5), &p0, &c1, &c2, &p3, -1));
    // Zero tangent.
    EXPECT_FALSE(fitBezierWithTangents(
        MPoint(0, 0), MVector(0, 0), MPoint(50, 10), MVector(0, 1), MPoint(100, 0), &p0, &c1, &c2, &p3, 0.5));
    for (const MPoint& p : {p0, c1, c2, p3})
        expectPoint(p, untouched, 0, "outputs not written");
}

TEST(BezierFit, ThroughFourPoints)
{
    const Cubic k {{0, 0}, {40, 120}, {160, -60}, {200, 30}};
    MPoint p0, c1, c2, p3;
    ASSERT_TRUE(fitBezierThroughPoints(k.p0, k.at(0.25), k.at(0.6), k.p3, &p0, &c1, &c2, &p3, 0.25, 0.6));
    expectPoint(c1, k.c1, 1e-8, "c1");
    expectPoint(c2, k.c2, 1e-8, "c2");

    // Chord-length parameters: the piece runs through the four points at those parameters.
    const MPoint q1(30, 40), q2(80, 45);
    ASSERT_TRUE(fitBezierThroughPoints(MPoint(0, 0), q1, q2, MPoint(120, 0), &p0, &c1, &c2, &p3, 0, 2));
    const double d01 = distanceBetween(MPoint(0, 0), q1), d12 = distanceBetween(q1, q2);
    const double D = d01 + d12 + distanceBetween(q2, MPoint(120, 0));
    const Cubic fitted {p0, c1, c2, p3};
    expectPoint(fitted.at(d01 / D), q1, 1e-8, "q1");
    expectPoint(fitted.at((d01 + d12) / D), q2, 1e-8, "q2");

    // Four points on a line at equal spacing keep the control points on it.
    ASSERT_TRUE(fitBezierThroughPoints(
        MPoint(0, 0), MPoint(10, 20), MPoint(20, 40), MPoint(30, 60), &p0, &c1, &c2, &p3, -1, -1));
    EXPECT_NEAR(c1.y, 2 * c1.x, 1e-9);
    EXPECT_NEAR(c2.y, 2 * c2.x, 1e-9);

    MPoint untouched(3, 3);
    c1 = untouched;
    EXPECT_FALSE(fitBezierThroughPoints(
        MPoint(0, 0), MPoint(10, 20), MPoint(20, 40), MPoint(30, 60), &p0, &c1, &c2, &p3, 0.5, 0.5));
    expectPoint(c1, untouched, 0, "not written");
    // All four points equal: no chord parameters.
    EXPECT_FALSE(fitBezierThroughPoints(
        MPoint(1, 1), MPoint(1, 1), MPoint(1, 1), MPoint(1, 1), &p0, &c1, &c2, &p3, 0, 0));
}

TEST(BezierFit, UnfittedPiecesBecomeChords)
{
    MSimpleBezierFigure curve;
    const double h = 100 / std::sqrt(2.0);
    EXPECT_TRUE(
        curve.addFittedCurve(MPoint(100, 0), MVector(0, 1), MPoint(h, h), MVector(-1, 0), MPoint(0, 100)));
    // Spiral of radius 0 or a conic with its signs the other way round: the tangents cannot be met.
    EXPECT_FALSE(
        curve.addFittedCurve(MPoint(0, 100), MVector(0, 1), MPoint(-50, 0), MVector(0, 1), MPoint(-90, -60)));
    ASSERT_EQ(curve.pointCount(), 7);
    EXPECT_EQ(curve.pieceCount(), 2);
    // The stand-in runs straight along the chord at its thirds.
    const MPoint c1 = curve.pointAt(4), c2 = curve.pointAt(5);
    expectPoint(c1, MPoint(-30, 100 - 160.0 / 3), 1e-12, "c1");
    expectPoint(c2, MPoint(-60, -60 + 160.0 / 3), 1e-12, "c2");
    expectPoint(curve.pointAt(6), MPoint(-90, -60), 0, "end");
}

} // namespace test_mbezierfit
