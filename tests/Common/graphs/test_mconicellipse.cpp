// The ellipse and the circle given as conics: validity, exact quantities and forms of the worked
// cases, the window tests and the one closed curve drawn only when it fits whole.
#include "graphs/mconiccircle.h"
#include "graphs/mellipse.h"

#include "figures/msimpleellipse.h"

#include "conictest.h"

#include <gtest/gtest.h>

namespace test_mconicellipse {

using namespace conictest;

// The five strings are the coefficients of x^2, x, y^2 and y, then the constant. Results are
// compared as text, so the exact form matters as well as the value: root(2, 5) must not turn into
// a decimal.
TEST(ConicEllipse, WorkedCases)
{
    struct Case
    {
        std::array<const char*, 5> c;
        bool majorHorizontal;
        const char *xDen, *yDen, *focal, *centre, *v1, *v2, *f1, *f2, *equation, *ecc;
    };
    // In the first row 4x^2 + 9y^2 = 36, so the denominators are 36 / 4 = 9 and 36 / 9 = 4. The
    // larger one lies under x, which makes the major axis horizontal. The focal distance is the
    // root of 9 - 4 = 5, and dividing it by the half axis 3 gives the eccentricity.
    const Case cases[] = {
        {{"4", "0", "9", "0", "-36"}, true, "9", "4", "root(2, 5)", "(0, 0)", "(3, 0)", "(-3, 0)",
            "(root(2, 5), 0)", "(-1 * root(2, 5), 0)", "(((x) ^ 2) / 9) + (((y) ^ 2) / 4) = 1",
            "root(2, 5) / 3"},
        {{"9", "0", "4", "0", "-36"}, false, "4", "9", "root(2, 5)", "(0, 0)", "(0, 3)", "(0, -3)",
            "(0, root(2, 5))", "(0, -1 * root(2, 5))", "(((x) ^ 2) / 4) + (((y) ^ 2) / 9) = 1",
            "root(2, 5) / 3"},
        // Centre (1, -2): 4(x - 1)^2 + 9(y + 2)^2 = 36.
        {{"4", "-8", "9", "36", "4"}, true, "9", "4", "root(2, 5)", "(1, -2)", "(4, -2)", "(-2, -2)",
            "(1 + root(2, 5), -2)", "(1 + (-1 * root(2, 5)), -2)",
            "(((x - 1) ^ 2) / 9) + (((y + 2) ^ 2) / 4) = 1", "root(2, 5) / 3"},
        // A circle stored as an ellipse: equal denominators, vertical by the tie, eccentricity 0.
        {{"2", "0", "2", "0", "-8"}, false, "4", "4", "0", "(0, 0)", "(0, 2)", "(0, -2)", "(0, 0)", "(0, 0)",
            "(((x) ^ 2) / 4) + (((y) ^ 2) / 4) = 1", "0"},
        // A denominator of 1 is not written.
        {{"1", "0", "4", "0", "-4"}, true, "4", "1", "root(2, 3)", "(0, 0)", "(2, 0)", "(-2, 0)",
            "(root(2, 3), 0)", "(-1 * root(2, 3), 0)", "(((x) ^ 2) / 4) + ((y) ^ 2) = 1", "root(2, 3) / 2"},
    };
    for (const Case& k : cases) {
        auto e = loaded<MEllipse>(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4]);
        const char* what = k.equation;
        ASSERT_TRUE(e->isValid()) << what;
        EXPECT_EQ(e->isMajorAxisHorizontal(), k.majorHorizontal) << what;
        EXPECT_EQ(text(e->xDenominator()), k.xDen) << what;
        EXPECT_EQ(text(e->yDenominator()), k.yDen) << what;
        EXPECT_EQ(text(e->focalDistance()), k.focal) << what;
        MOrderedPair c, v1, v2;
        e->centre(c);
        EXPECT_EQ(text(c), k.centre) << what;
        // The vertex on the positive side of the centre comes first, to the right or above, and
        // the foci follow the same order.
        e->vertices(v1, v2);
        EXPECT_EQ(text(v1), k.v1) << what;
        EXPECT_EQ(text(v2), k.v2) << what;
        // The same two pairs are used again, so the vertices have to be checked before this call
        // overwrites them.
        e->foci(v1, v2);
        EXPECT_EQ(text(v1), k.f1) << what;
        EXPECT_EQ(text(v2), k.f2) << what;
        MEquation eq;
        e->standardEquation(eq);
        EXPECT_EQ(text(eq), k.equation) << what;
        EXPECT_EQ(text(e->eccentricity()), k.ecc) << what;
        int k1 = 0, k2 = 0, k3 = 0; // the base key
        e->numericKey(k1, k2, k3);
        // The third part of the key is the constant term times 1000, so -36 gives -36000.
        EXPECT_EQ(k3, 1000 * std::atoi(k.c[4])) << what;
    }
}

// An invalid ellipse must still answer every query with a fixed result: the equation 0 = 0,
// eccentricity -1, no fit and no shape.
TEST(ConicEllipse, InvalidEllipses)
{
    // The last two rows have no y^2 term and a coefficient that is a letter, so neither yields
    // numeric denominators.
    const std::array<const char*, 5> cases[] = {
        {"4", "0", "9", "0", "36"}, // no real points: the x denominator is -9
        {"4", "0", "9", "0", "0"}, // a single point: N = 0
        {"1", "0", "-1", "0", "-1"}, // signs differ
        {"0", "0", "4", "1", "0"}, // A = 0
        {"4", "0", "0", "1", "0"},
        {"4", "0", "9", "t", "-36"},
    };
    for (const auto& c : cases) {
        auto e = loaded<MEllipse>(c[0], c[1], c[2], c[3], c[4]);
        EXPECT_FALSE(e->isValid()) << c[0] << c[2] << c[4];
        // Starting from a different equation shows that the call really writes 0 = 0 and does not
        // just leave its argument alone.
        MEquation eq("x = 1");
        e->standardEquation(eq);
        EXPECT_EQ(text(eq), "0 = 0");
        EXPECT_EQ(text(e->eccentricity()), text(-MExpression(1)));
        EXPECT_FALSE(e->fitsInWindow(1000));
        // The canvas is large, so the missing shape comes from the invalid coefficients and not
        // from a lack of room.
        EXPECT_FALSE(e->drawCurve(MConicCanvas {-100, 100, -100, 100, nullptr}).shape);
    }
}

// The window test asks for one unit to spare around the curve, while drawing accepts a canvas that
// the curve just touches.
TEST(ConicEllipse, FitsAndDrawsOnlyWhole)
{
    auto e = loaded<MEllipse>("4", "0", "9", "0", "-36");
    EXPECT_TRUE(e->fitsInWindow(4)); // 3 + 1 = 4 <= 4
    EXPECT_FALSE(e->fitsInWindow(3));
    // The canvas limits are left, right, bottom and top. The ellipse reaches exactly -3 and 3
    // across.
    MConicDrawing d = e->drawCurve(MConicCanvas {-3, 3, -3, 3, nullptr});
    ASSERT_TRUE(d.shape);
    EXPECT_TRUE(d.shape->name().isEmpty());
    ASSERT_EQ(d.shape->childCount(), 1);
    auto* drawn = d.shape->childAtAs<MSimpleEllipse>(0);
    ASSERT_TRUE(drawn);
    // These are whole axes, twice the roots of the denominators: 2 * 3 = 6 and 2 * 2 = 4.
    EXPECT_NEAR(drawn->horizontalAxisLength(), 6, 1e-12);
    EXPECT_NEAR(drawn->verticalAxisLength(), 4, 1e-12);
    EXPECT_EQ(drawn->style.colorValue(), 0xFF0000);
    EXPECT_EQ(drawn->style.width(), 20);
    EXPECT_TRUE(drawn->name().isEmpty());
    // Narrowing the canvas to -2..2 cuts both ends off, and the result is no shape at all, not a
    // clipped one.
    EXPECT_FALSE(e->drawCurve(MConicCanvas {-2, 2, -3, 3, nullptr}).shape);
}

// Completing the square on x^2 - 4x + y^2 + 6y - 12 = 0 gives centre (2, -3) and squared radius 12
// + 4 + 9 = 25.
TEST(ConicCircle, WorkedCases)
{
    struct Case
    {
        std::array<const char*, 5> c;
        const char *centre, *r2, *r, *equation;
    };
    // The second row is divided through by its leading 2, so 8 becomes a squared radius of 4. In
    // the third the radius stays exact as root(2, 2).
    const Case cases[] = {
        {{"1", "-4", "1", "6", "-12"}, "(2, -3)", "25", "5", "((x - 2) ^ 2) + ((y + 3) ^ 2) = 25"},
        {{"2", "0", "2", "0", "-8"}, "(0, 0)", "4", "2", "((x) ^ 2) + ((y) ^ 2) = 4"},
        {{"1", "0", "1", "0", "-2"}, "(0, 0)", "2", "root(2, 2)", "((x) ^ 2) + ((y) ^ 2) = 2"},
    };
    for (const Case& k : cases) {
        auto c = loaded<MConicCircle>(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4]);
        ASSERT_TRUE(c->isValid()) << k.equation;
        MOrderedPair centre;
        c->centre(centre);
        EXPECT_EQ(text(centre), k.centre);
        EXPECT_EQ(text(c->radiusSquared()), k.r2);
        EXPECT_EQ(text(c->radius()), k.r);
        MEquation eq;
        c->standardEquation(eq);
        EXPECT_EQ(text(eq), k.equation);
        EXPECT_EQ(text(c->eccentricity()), "0");
    }
    // The last row has no square terms at all, so it describes a line.
    const std::array<const char*, 5> invalid[] = {
        {"1", "0", "2", "0", "-1"}, // A != C
        {"1", "0", "1", "0", "1"}, // squared radius -1
        {"1", "0", "1", "0", "0"}, // squared radius 0
        {"0", "1", "0", "1", "0"},
    };
    for (const auto& k : invalid) {
        auto c = loaded<MConicCircle>(k[0], k[1], k[2], k[3], k[4]);
        EXPECT_FALSE(c->isValid()) << k[0] << k[2] << k[4];
        MEquation eq("x = 1");
        c->standardEquation(eq);
        EXPECT_EQ(text(eq), "0 = 0");
        // An invalid circle still reports eccentricity 0, unlike an invalid ellipse, which reports
        // -1. This value therefore cannot be used to detect a bad circle.
        EXPECT_EQ(text(c->eccentricity()), "0");
        EXPECT_FALSE(c->fitsInWindow(1000));
        EXPECT_FALSE(c->drawCurve(MConicCanvas {-100, 100, -100, 100, nullptr}).shape);
    }
}

// The circle has centre (2, -3) and radius 5, so it spans x from -3 to 7 and y from -8 to 2.
TEST(ConicCircle, FitsAndDrawsOnlyWhole)
{
    auto c = loaded<MConicCircle>("1", "-4", "1", "6", "-12");
    EXPECT_FALSE(c->fitsInWindow(8)); // k - 6 = -9 < -8
    EXPECT_TRUE(c->fitsInWindow(9));
    // All four sides touch.
    MConicDrawing d = c->drawCurve(MConicCanvas {-3, 7, -8, 2, nullptr});
    ASSERT_TRUE(d.shape);
    auto* drawn = d.shape->childAtAs<MSimpleEllipse>(0);
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(drawn->centre().x, 2, 1e-12);
    EXPECT_NEAR(drawn->centre().y, -3, 1e-12);
    EXPECT_NEAR(drawn->horizontalAxisLength(), 10, 1e-12);
    EXPECT_NEAR(drawn->verticalAxisLength(), 10, 1e-12);
    // Raising the bottom from -8 to -7 cuts off the lowest part, and that one side is enough to
    // stop the drawing.
    EXPECT_FALSE(c->drawCurve(MConicCanvas {-3, 7, -7, 2, nullptr}).shape);
}

} // namespace test_mconicellipse
