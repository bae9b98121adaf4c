// The parabola: validity (a divisor of 0 is no parabola), the constructions, the vertex, focus and
// the two written forms, the window tests and the one-piece curve.
#include "graphs/mparabola.h"

#include "figures/mbezierfigure.h"
#include "figures/msimplebezierfigure.h"

#include "conictest.h"

#include <cmath>

#include <gtest/gtest.h>

namespace test_mconicparabola {

using namespace conictest;

namespace {

// y = x^2 and friends, by A, B, C, D, E.
std::unique_ptr<MParabola> parabola(const char* a, const char* b, const char* c, const char* d, const char* e)
{
    return loaded<MParabola>(a, b, c, d, e);
}

MPoint bezierAt(const MSimpleBezierFigure& curve, double t)
{
    const MPoint p0 = curve.pointAt(0), c1 = curve.pointAt(1), c2 = curve.pointAt(2), p3 = curve.pointAt(3);
    const double u = 1 - t;
    return MPoint(u * u * u * p0.x + 3 * t * u * u * c1.x + 3 * t * t * u * c2.x + t * t * t * p3.x,
        u * u * u * p0.y + 3 * t * u * u * c1.y + 3 * t * t * u * c2.y + t * t * t * p3.y);
}

} // namespace

TEST(ConicParabola, Validity)
{
    struct Case
    {
        std::array<const char*, 5> c;
        bool valid, vertical;
    };
    const Case cases[] = {
        {{"1", "0", "0", "-1", "0"}, true, true}, // y = x^2
        {{"0", "-1", "1", "0", "0"}, true, false}, // x = y^2
        {{"0", "0", "0", "-1", "0"}, false, false}, // a line
        // A square with nothing to divide by: no parabola (the formulas would divide by 0).
        {{"1", "0", "0", "0", "-4"}, false, true},
        {{"0", "0", "1", "0", "-4"}, false, false},
        // Both squares: a conic of another class.
        {{"1", "0", "1", "-1", "0"}, false, false},
        {{"1", "0", "0", "y", "0"}, false, true},
    };
    for (const Case& k : cases) {
        auto p = parabola(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4]);
        EXPECT_EQ(p->isValid(), k.valid) << k.c[0] << " " << k.c[2] << " " << k.c[3];
        EXPECT_EQ(p->isVertical(), k.vertical) << k.c[0] << " " << k.c[2] << " " << k.c[3];
        // An invalid parabola answers every request without dividing by 0.
        if (!k.valid) {
            MEquation eq("x = 3");
            p->standardEquation(eq);
            EXPECT_EQ(text(eq), "0 = 0");
            p->explicitEquation(eq);
            EXPECT_EQ(text(eq), "0 = 0");
            MOrderedPair v(MExpression(5), MExpression(5));
            p->vertex(v);
            EXPECT_EQ(text(v), "(0, 0)");
            EXPECT_FALSE(p->fitsInWindow(100));
            EXPECT_FALSE(p->drawCurve(MConicCanvas {-10, 10, -10, 10, nullptr}).shape);
            double x1 = 7, x2 = 7;
            p->xValuesAtY(1, x1, x2);
            EXPECT_EQ(x1, 7);
            EXPECT_EQ(x2, 7);
        }
        EXPECT_EQ(text(p->eccentricity()), "1");
    }
}

TEST(ConicParabola, FromVertexAndPoint)
{
    MParabola p;
    ASSERT_TRUE(p.setFromVertexAndPoint(MPoint(1, 2), MPoint(0, 5)));
    // Real numbers from the solve, exact 0 and -1 for the y terms.
    EXPECT_TRUE(p.coefX2() == MExpression(3.0));
    EXPECT_TRUE(p.coefX() == MExpression(-6.0));
    EXPECT_TRUE(p.coefConst() == MExpression(5.0));
    EXPECT_EQ(text(p.coefY2()), "0");
    EXPECT_EQ(text(p.coefY()), "-1");
    MEquation eq;
    p.explicitEquation(eq);
    EXPECT_EQ(text(eq), "y = 3x^2 - 6x + 5");
    p.standardEquation(eq);
    EXPECT_EQ(text(eq), "y = (3 ((x - 1) ^ 2)) + 2");
    MOrderedPair v;
    p.vertex(v);
    EXPECT_EQ(text(v), "(1, 2)");
    EXPECT_TRUE(p.opensUpward());

    // On the axis: two distinct x values only; nothing changes.
    const QByteArray before = testsupport::storeRecord(p);
    EXPECT_FALSE(p.setFromVertexAndPoint(MPoint(1, 2), MPoint(1, 7)));
    EXPECT_EQ(testsupport::storeRecord(p), before);
    EXPECT_FALSE(p.fitThroughPoints(MPoint(0, 0), MPoint(1, 1), MPoint(0, 2)));
    EXPECT_FALSE(p.fitThroughPoints(MPoint(0, 0), MPoint(1e308, 1), MPoint(-1e308, 2)));
    EXPECT_EQ(testsupport::storeRecord(p), before);

    // Three points of y = -x^2/2 + x + 4.
    ASSERT_TRUE(p.fitThroughPoints(MPoint(0, 4), MPoint(2, 4), MPoint(4, 0)));
    double a = 0, b = 0, c = 0;
    ASSERT_TRUE(p.coefX2().evaluate(a) && p.coefX().evaluate(b) && p.coefConst().evaluate(c));
    EXPECT_NEAR(a, -0.5, 1e-12);
    EXPECT_NEAR(b, 1, 1e-12);
    EXPECT_NEAR(c, 4, 1e-12);
    // The values the curve is drawn from follow the new coefficients.
    EXPECT_NEAR(p.yAt(4), 0, 1e-12);
    EXPECT_NEAR(p.yAt(1), 4.5, 1e-12);
}

TEST(ConicParabola, WrittenForms)
{
    struct Case
    {
        std::array<const char*, 5> c;
        const char* vertexForm;
        const char* explicitForm;
        const char* vertex;
        const char* focus;
        const char* directrix;
    };
    const Case cases[] = {
        // A vertex on the y axis writes no squared difference.
        {{"2", "0", "0", "-1", "1"}, "y = 2x^2 + 1", "y = 2x^2 + 1", "(0, 1)", "(0, 9 / 8)", "y = 7 / 8"},
        // a = 1 writes no factor.
        {{"1", "-2", "0", "-1", "1"}, "y = (x - 1) ^ 2", "y = x^2 - 2x + 1", "(1, 0)", "(1, 1 / 4)",
            "y = -1 / 4"},
        {{"0", "-1", "1", "0", "0"}, "x = y^2", "x = y^2", "(0, 0)", "(1 / 4, 0)", "x = -1 / 4"},
        {{"0", "2", "3", "-6", "1"}, "x = ((-3 / 2) ((y - 1) ^ 2)) + 1",
            "x = ((-3 / 2) * y^2) + 3y + (-1 / 2)", "(1, 1)", "(5 / 6, 1)", "x = 7 / 6"},
        {{"-1", "0", "0", "-1", "0"}, "y = -x^2", "y = -x^2", "(0, 0)", "(0, -1 / 4)", "y = 1 / 4"},
    };
    for (const Case& k : cases) {
        auto p = parabola(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4]);
        MEquation eq;
        p->standardEquation(eq);
        EXPECT_EQ(text(eq), k.vertexForm) << k.vertexForm;
        p->explicitEquation(eq);
        EXPECT_EQ(text(eq), k.explicitForm) << k.vertexForm;
        MOrderedPair v;
        p->vertex(v);
        EXPECT_EQ(text(v), k.vertex) << k.vertexForm;
        p->focus(v);
        EXPECT_EQ(text(v), k.focus) << k.vertexForm;
        p->directrix(eq);
        EXPECT_EQ(text(eq), k.directrix) << k.vertexForm;
    }
}

TEST(ConicParabola, OpeningsAndValues)
{
    auto up = parabola("1", "0", "0", "-1", "0");
    auto down = parabola("-1", "0", "0", "-1", "0");
    auto right = parabola("0", "-1", "1", "0", "0");
    auto left = parabola("0", "1", "1", "0", "0");
    EXPECT_TRUE(up->opensUpward());
    EXPECT_FALSE(down->opensUpward());
    EXPECT_TRUE(right->opensRightward());
    EXPECT_FALSE(left->opensRightward());
    EXPECT_FALSE(up->opensRightward());
    EXPECT_DOUBLE_EQ(up->yAt(3), 9);
    EXPECT_DOUBLE_EQ(left->xAt(3), -9);
    double x1 = 0, x2 = 0;
    up->xValuesAtY(4, x1, x2);
    EXPECT_DOUBLE_EQ(std::min(x1, x2), -2);
    EXPECT_DOUBLE_EQ(std::max(x1, x2), 2);
    x1 = x2 = 5;
    up->xValuesAtY(-1, x1, x2); // no real root: untouched
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(x2, 5);
}

TEST(ConicParabola, FitsInWindow)
{
    struct Case
    {
        std::array<const char*, 5> c;
        int half;
        bool fits;
    };
    const Case cases[] = {
        {{"1", "0", "0", "-1", "0"}, 5, true}, // (+-2, 4) inside
        {{"1", "0", "0", "-1", "0"}, 3, false}, // 4 > 3
        {{"-1", "0", "0", "-1", "0"}, 5, true},
        {{"-1", "0", "0", "-1", "0"}, 3, false},
        {{"0", "-1", "1", "0", "0"}, 5, true},
        {{"0", "-1", "1", "0", "0"}, 3, false},
        {{"0", "1", "1", "0", "0"}, 5, true},
        {{"0", "1", "1", "0", "0"}, 3, false},
        // Two units either side of the vertex must be inside: vertex x = 3 in -4..4.
        {{"1", "-6", "0", "-1", "9"}, 4, false},
        {{"1", "-6", "0", "-1", "9"}, 5, true},
        // The vertex (0, 6) itself is outside.
        {{"1", "0", "0", "-1", "6"}, 5, false},
    };
    for (const Case& k : cases) {
        auto p = parabola(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4]);
        EXPECT_EQ(p->fitsInWindow(k.half), k.fits) << k.c[0] << k.c[1] << k.c[2] << " half " << k.half;
    }
}

TEST(ConicParabola, OnePieceFromEdgeToEdge)
{
    struct Case
    {
        MConicCanvas canvas;
        double s1, s2; // the ends of the sampled range
    };
    const Case cases[] = {
        // Meets the top edge at +-sqrt 5.
        {{-3, 3, -1, 5, nullptr}, -std::sqrt(5.0), std::sqrt(5.0)},
        // The edge roots lie outside: clamped to the sides.
        {{-1, 1, -1, 5, nullptr}, -1, 1},
    };
    auto p = parabola("1", "0", "0", "-1", "0");
    for (const Case& k : cases) {
        MConicDrawing d = p->drawCurve(k.canvas);
        ASSERT_TRUE(d.shape);
        auto* figure = dynamic_cast<MBezierFigure*>(d.shape.get());
        ASSERT_TRUE(figure);
        // The figure's naming rule: the group is "Parabola Group", its curve "Parabola".
        EXPECT_EQ(figure->name().toQString().toStdString(), "Parabola Group");
        EXPECT_EQ(figure->curve()->name().toQString().toStdString(), "Parabola");
        ASSERT_EQ(figure->pieceCount(), 1);
        const MSimpleBezierFigure& curve = *figure->curve();
        // The samples at 0, 0.35, 0.65 and 1 of the range lie on the curve at those parameters: one
        // cubic reproduces a quadratic exactly.
        for (double t : {0.0, 0.35, 0.65, 1.0}) {
            const double x = (1 - t) * k.s1 + t * k.s2;
            const MPoint at = bezierAt(curve, t);
            EXPECT_NEAR(at.x, x, 1e-9) << t;
            EXPECT_NEAR(at.y, x * x, 1e-9) << t;
        }
        // Curve, start arrow, end arrow, all blue and 20 wide.
        ASSERT_EQ(figure->childCount(), 3);
        for (int i = 0; i < figure->childCount(); ++i) {
            EXPECT_EQ(figure->childAt(i)->style.colorValue(), 0xFF0000);
            EXPECT_EQ(figure->childAt(i)->style.width(), 20);
        }
    }
    // -0.6708 and 0.6708 are the inner samples of the first window.
    EXPECT_NEAR(0.65 * -std::sqrt(5.0) + 0.35 * std::sqrt(5.0), -0.6708, 1e-4);

    // A vertex outside the window draws nothing, even with part of the curve visible.
    EXPECT_FALSE(parabola("1", "0", "0", "-1", "-2")->drawCurve(MConicCanvas {-3, 3, -1, 5, nullptr}).shape);
    // The conversion to layout units runs before the arrows are added.
    int conversions = 0;
    MConicCanvas counting {-3, 3, -1, 5, [&](MGeometryElement& e) {
                               ++conversions;
                               e.scale(1440);
                               EXPECT_EQ(static_cast<MShape&>(e).childCount(), 1);
                           }};
    MConicDrawing d = p->drawCurve(counting);
    ASSERT_TRUE(d.shape);
    EXPECT_EQ(conversions, 1);
    EXPECT_NEAR(static_cast<MBezierFigure*>(d.shape.get())->curve()->pointAt(0).y, 5 * 1440, 1e-6);

    // A horizontal parabola opening left runs between the roots on the left edge.
    auto left = parabola("0", "1", "1", "0", "0"); // x = -y^2
    d = left->drawCurve(MConicCanvas {-5, 1, -3, 3, nullptr});
    ASSERT_TRUE(d.shape);
    const MSimpleBezierFigure& curve = *static_cast<MBezierFigure*>(d.shape.get())->curve();
    EXPECT_NEAR(curve.pointAt(0).x, -5, 1e-9);
    EXPECT_NEAR(curve.pointAt(0).y, -std::sqrt(5.0), 1e-9);
    EXPECT_NEAR(curve.pointAt(3).y, std::sqrt(5.0), 1e-9);
}

} // namespace test_mconicparabola
