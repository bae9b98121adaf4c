// The hyperbola: validity, the cached exact quantities and forms of the worked cases, its key and
// window tests, and the two traced branches with their ends on the right borders.
#include "graphs/mhyperbola.h"

#include "figures/mbezierfigure.h"
#include "figures/msimplebezierfigure.h"

#include "conictest.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace test_mconichyperbola {

using namespace conictest;

namespace {

std::unique_ptr<MHyperbola> hyperbola(
    const char* a, const char* b, const char* c, const char* d, const char* e)
{
    return loaded<MHyperbola>(a, b, c, d, e);
}

MBezierFigure* branch(const MShape& group, int i)
{
    return dynamic_cast<MBezierFigure*>(group.childAt(i));
}

MPoint firstPoint(const MBezierFigure& f)
{
    return f.curve()->pointAt(0);
}

MPoint lastPoint(const MBezierFigure& f)
{
    return f.curve()->pointAt(f.curve()->pointCount() - 1);
}

} // namespace

TEST(ConicHyperbola, WorkedCases)
{
    struct Case
    {
        std::array<const char*, 5> c;
        bool horizontal;
        const char *xDen, *yDen, *xSemi, *ySemi, *focal, *centre, *v1, *v2, *foci1, *foci2, *equation, *ecc;
    };
    const Case cases[] = {
        {{"9", "0", "-4", "0", "-36"}, true, "4", "9", "2", "3", "root(2, 13)", "(0, 0)", "(2, 0)", "(-2, 0)",
            "(root(2, 13), 0)", "(-1 * root(2, 13), 0)", "(((x) ^ 2) / 4) + (-1 (((y) ^ 2) / 9)) = 1",
            "root(2, 13) / 2"},
        {{"-9", "0", "4", "0", "-36"}, false, "4", "9", "2", "3", "root(2, 13)", "(0, 0)", "(0, 3)",
            "(0, -3)", "(0, root(2, 13))", "(0, -1 * root(2, 13))",
            "(((y) ^ 2) / 9) + (-1 (((x) ^ 2) / 4)) = 1", "root(2, 13) / 3"},
        // Centre (1, -2), both denominators 4: the shifts are written as sums.
        {{"1", "-2", "-1", "-4", "-7"}, true, "4", "4", "2", "2", "2 * root(2, 2)", "(1, -2)", "(3, -2)",
            "(-1, -2)", "(1 + (2 * root(2, 2)), -2)", "(1 + (-2 * root(2, 2)), -2)",
            "(((x - 1) ^ 2) / 4) + (-1 (((y + 2) ^ 2) / 4)) = 1", "root(2, 2)"},
        // A denominator of 1 is not written.
        {{"1", "0", "-4", "0", "-1"}, true, "1", "1 / 4", "1", "1 / 2", "root(2, 5) / 2", "(0, 0)", "(1, 0)",
            "(-1, 0)", "(root(2, 5) / 2, 0)", "((-1 * root(2, 5)) / 2, 0)",
            "((x) ^ 2) + (-1 (((y) ^ 2) / (1 / 4))) = 1", "root(2, 5) / 2"},
    };
    for (const Case& k : cases) {
        auto h = hyperbola(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4]);
        const char* what = k.equation;
        ASSERT_TRUE(h->isValid()) << what;
        EXPECT_EQ(h->isHorizontal(), k.horizontal) << what;
        EXPECT_EQ(text(h->xDenominator()), k.xDen) << what;
        EXPECT_EQ(text(h->yDenominator()), k.yDen) << what;
        EXPECT_EQ(text(h->xSemiAxis()), k.xSemi) << what;
        EXPECT_EQ(text(h->ySemiAxis()), k.ySemi) << what;
        EXPECT_EQ(text(h->focalDistance()), k.focal) << what;
        MOrderedPair c, v1, v2;
        h->centre(c);
        EXPECT_EQ(text(c), k.centre) << what;
        h->vertices(v1, v2);
        EXPECT_EQ(text(v1), k.v1) << what;
        EXPECT_EQ(text(v2), k.v2) << what;
        h->foci(v1, v2);
        EXPECT_EQ(text(v1), k.foci1) << what;
        EXPECT_EQ(text(v2), k.foci2) << what;
        MEquation eq;
        h->standardEquation(eq);
        EXPECT_EQ(text(eq), k.equation) << what;
        EXPECT_EQ(text(h->eccentricity()), k.ecc) << what;
        // A second request gives the same (cached) answer.
        EXPECT_EQ(text(h->xDenominator()), k.xDen) << what;
    }
}

TEST(ConicHyperbola, AsymptotesKeyAndWindowTests)
{
    auto h = hyperbola("9", "0", "-4", "0", "-36");
    MEquation rising, falling;
    h->asymptotes(rising, falling);
    EXPECT_EQ(text(rising), "y = 3x / 2");
    EXPECT_EQ(text(falling), "y = -3x / 2");
    int k1 = 0, k2 = 0, k3 = 0;
    h->numericKey(k1, k2, k3);
    EXPECT_EQ(k1, 40090);
    EXPECT_EQ(k2, 0);
    EXPECT_EQ(k3, 1);
    hyperbola("1", "-2", "-1", "-4", "-7")->numericKey(k1, k2, k3);
    EXPECT_EQ(k1, 40040);
    EXPECT_EQ(k2, 1000 - 20);
    EXPECT_EQ(k3, 1);
    // k + by = 5 is not below 5.
    EXPECT_FALSE(h->fitsInWindow(5));
    EXPECT_TRUE(h->fitsInWindow(6));
}

TEST(ConicHyperbola, InvalidHyperbolas)
{
    const std::array<const char*, 5> cases[] = {
        {"1", "0", "-1", "0", "0"}, // N = 0: two crossing lines
        {"4", "0", "9", "0", "-36"}, // same signs
        {"0", "0", "-4", "0", "-36"},
        {"9", "0", "0", "0", "-36"},
        {"9", "0", "-4", "0", "z"},
    };
    for (const auto& c : cases) {
        auto h = hyperbola(c[0], c[1], c[2], c[3], c[4]);
        EXPECT_FALSE(h->isValid()) << c[0] << c[2] << c[4];
        MEquation eq("x = 1");
        h->standardEquation(eq);
        EXPECT_EQ(text(eq), "0 = 0");
        EXPECT_EQ(text(h->eccentricity()), text(-MExpression(1)));
        MOrderedPair v1(MExpression(7), MExpression(7)), v2 = v1;
        h->vertices(v1, v2);
        EXPECT_EQ(text(v1), "(7, 7)");
        h->centre(v1);
        EXPECT_EQ(text(v1), "(0, 0)");
        EXPECT_FALSE(h->fitsInWindow(1000));
        EXPECT_FALSE(h->drawCurve(MConicCanvas {-10, 10, -10, 10, nullptr}).shape);
        MConicWindow w;
        EXPECT_FALSE(h->automaticWindow(w));
    }
}

TEST(ConicHyperbola, BranchesEndOnTheBorderTheyReachFirst)
{
    struct Case
    {
        const char* what;
        std::array<const char*, 5> c;
        MConicCanvas canvas;
        // Start and end of the first and of the second branch.
        MPoint firstFrom, firstTo, secondFrom, secondTo;
    };
    const double r20 = std::sqrt(20.0), r1125 = std::sqrt(11.25);
    const Case cases[] = {
        // Left branch upward, right branch downward, ends on the top and bottom edges.
        {"9x^2 - 4y^2 = 36 in -6..6", {"9", "0", "-4", "0", "-36"}, {-6, 6, -6, 6, nullptr}, {-r20, -6},
            {-r20, 6}, {r20, 6}, {r20, -6}},
        // Ends on the left and right edges.
        {"9x^2 - 4y^2 = 36 in -3..3 by -10..10", {"9", "0", "-4", "0", "-36"}, {-3, 3, -10, 10, nullptr},
            {-3, -r1125}, {-3, r1125}, {3, r1125}, {3, -r1125}},
        // The same curve stored with the opposite overall sign draws the same branches.
        {"-9x^2 + 4y^2 = -36", {"-9", "0", "4", "0", "36"}, {-6, 6, -6, 6, nullptr}, {-r20, -6}, {-r20, 6},
            {r20, 6}, {r20, -6}},
        // Mixed ends: the left branch leaves through the left edge, the right one through the top
        // edge and, the bottom crossing lying right of the window, through the right edge.
        {"9x^2 - 4y^2 = 36 in -3..6 by -10..4", {"9", "0", "-4", "0", "-36"}, {-3, 6, -10, 4, nullptr},
            {-3, -r1125}, {-3, r1125}, {10.0 / 3, 4}, {6, -std::sqrt(72.0)}},
        // Centre (1, -1), opening up and down, ends on the top and right, and bottom and right edges.
        {"-9(x - 1)^2 + 4(y + 1)^2 = 36", {"-9", "18", "4", "8", "-41"}, {-4, 5, -8, 6, nullptr},
            {1 - std::sqrt(160.0 / 9), 6}, {5, -1 + std::sqrt(45.0)}, {5, -1 - std::sqrt(45.0)},
            {1 - std::sqrt(160.0 / 9), -8}},
        // Opening up and down: upper branch left to right, lower branch right to left.
        {"4y^2 - 9x^2 = 36... as -9x^2 + 4y^2 - 36", {"-9", "0", "4", "0", "-36"}, {-6, 6, -6, 6, nullptr},
            {-std::sqrt(12.0), 6}, {std::sqrt(12.0), 6}, {std::sqrt(12.0), -6}, {-std::sqrt(12.0), -6}},
    };
    for (const Case& k : cases) {
        auto h = hyperbola(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4]);
        MConicDrawing d = h->drawCurve(k.canvas);
        ASSERT_TRUE(d.shape) << k.what;
        EXPECT_TRUE(d.shape->name().isEmpty()) << k.what;
        ASSERT_EQ(d.shape->childCount(), 2) << k.what;
        const MPoint want[2][2] = {{k.firstFrom, k.firstTo}, {k.secondFrom, k.secondTo}};
        for (int i = 0; i < 2; ++i) {
            MBezierFigure* b = branch(*d.shape, i);
            ASSERT_TRUE(b) << k.what;
            EXPECT_EQ(b->pieceCount(), 32) << k.what;
            EXPECT_EQ(b->curve()->pointCount(), 97) << k.what;
            EXPECT_EQ(b->childCount(), 3) << k.what; // the curve and two arrows
            EXPECT_NEAR(firstPoint(*b).x, want[i][0].x, 1e-9) << k.what << " branch " << i;
            EXPECT_NEAR(firstPoint(*b).y, want[i][0].y, 1e-9) << k.what << " branch " << i;
            EXPECT_NEAR(lastPoint(*b).x, want[i][1].x, 1e-9) << k.what << " branch " << i;
            EXPECT_NEAR(lastPoint(*b).y, want[i][1].y, 1e-9) << k.what << " branch " << i;
            // Every on-curve point lies on the hyperbola, and the midpoints of the pieces lie near it.
            double a, bb, c, dd, e;
            ASSERT_TRUE(h->coefX2().evaluate(a) && h->coefX().evaluate(bb) && h->coefY2().evaluate(c)
                && h->coefY().evaluate(dd) && h->coefConst().evaluate(e));
            const MSimpleBezierFigure& curve = *b->curve();
            for (int p = 0; p < curve.pointCount(); p += 3) {
                const MPoint q = curve.pointAt(p);
                EXPECT_NEAR(a * q.x * q.x + bb * q.x + c * q.y * q.y + dd * q.y + e, 0, 1e-7) << k.what << p;
            }
            for (int p = 0; p + 3 < curve.pointCount(); p += 3) {
                const MPoint p0 = curve.pointAt(p), c1 = curve.pointAt(p + 1), c2 = curve.pointAt(p + 2),
                             p3 = curve.pointAt(p + 3);
                const MPoint m(
                    (p0.x + 3 * c1.x + 3 * c2.x + p3.x) / 8, (p0.y + 3 * c1.y + 3 * c2.y + p3.y) / 8);
                EXPECT_NEAR(a * m.x * m.x + bb * m.x + c * m.y * m.y + dd * m.y + e, 0, 0.05) << k.what << p;
            }
            for (int j = 0; j < b->childCount(); ++j) {
                EXPECT_EQ(b->childAt(j)->style.colorValue(), 0xFF0000);
                EXPECT_EQ(b->childAt(j)->style.width(), 20);
            }
        }
    }
}

TEST(ConicHyperbola, NothingDrawnWithoutBothVerticesStrictlyInside)
{
    auto h = hyperbola("9", "0", "-4", "0", "-36");
    const MConicCanvas refused[] = {
        {-2, 2, -6, 6, nullptr}, // vertices on the border
        {-1, 6, -6, 6, nullptr}, // one vertex outside
        {-6, 6, 1, 6, nullptr}, // vertices below the window
    };
    for (const MConicCanvas& c : refused)
        EXPECT_FALSE(h->drawCurve(c).shape) << c.xmin << " " << c.ymin;
    // With both vertices inside, the window lines always cross the curve, however flat it is.
    auto flat = hyperbola("1", "0", "-100", "0", "-1");
    EXPECT_TRUE(flat->drawCurve(MConicCanvas {-3, 3, -3, 3, nullptr}).shape);
}

TEST(ConicHyperbola, BranchPiecesOfEqualExtent)
{
    auto h = hyperbola("9", "0", "-4", "0", "-36");
    std::unique_ptr<MBezierFigure> f = h->branchAlongY(6, 0, -6, true, MHyperbola::kTraceDepth);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pieceCount(), 32);
    // 16 pieces from -6 up to 0, then 16 up to 6: each spans 3/8 in y.
    for (int p = 0; p < 32; ++p)
        EXPECT_NEAR(f->curve()->pointAt(3 * (p + 1)).y - f->curve()->pointAt(3 * p).y, 0.375, 1e-12) << p;
    // A shallower limit gives fewer pieces: 2 at depth 4 (one split per half).
    EXPECT_EQ(h->branchAlongY(6, 0, -6, true, 4)->pieceCount(), 4);
    // However deep a caller asks, the work stays bounded.
    EXPECT_EQ(h->branchAlongY(6, 0, -6, true, INT_MAX)->pieceCount(), 1024);
    // A height or abscissa where the branch has no point gives no figure.
    auto vertical = hyperbola("-9", "0", "4", "0", "-36"); // no point with |y| < 3
    EXPECT_FALSE(vertical->branchAlongY(6, 0, -6, true, 8));
    ASSERT_TRUE(vertical->branchAlongX(6, 0, -6, true, 2));
    EXPECT_EQ(vertical->branchAlongX(6, 0, -6, true, 2)->pieceCount(), 2);
    EXPECT_FALSE(h->branchAlongX(1, 0, -1, true, 8)); // no point with |x| < 2
}

TEST(ConicHyperbola, OppositeOverallSignFitsTheSamePieces)
{
    // The tangent (2Cy + D, -2Ax - B) of -9x^2 + 4y^2 + 36 = 0 points against the travel: each piece
    // is still fitted to the curve, control points and all, exactly as for 9x^2 - 4y^2 - 36 = 0.
    const MConicCanvas canvas {-6, 6, -6, 6, nullptr};
    MConicDrawing plus = hyperbola("9", "0", "-4", "0", "-36")->drawCurve(canvas);
    MConicDrawing minus = hyperbola("-9", "0", "4", "0", "36")->drawCurve(canvas);
    ASSERT_TRUE(plus.shape && minus.shape);
    for (int i = 0; i < 2; ++i) {
        const MSimpleBezierFigure& a = *branch(*plus.shape, i)->curve();
        const MSimpleBezierFigure& b = *branch(*minus.shape, i)->curve();
        ASSERT_EQ(a.pointCount(), b.pointCount());
        for (int p = 0; p < a.pointCount(); ++p) {
            EXPECT_NEAR(a.pointAt(p).x, b.pointAt(p).x, 1e-12) << i << " " << p;
            EXPECT_NEAR(a.pointAt(p).y, b.pointAt(p).y, 1e-12) << i << " " << p;
        }
        // And the controls are not the chord's thirds: the pieces bend with the curve.
        const MPoint p0 = a.pointAt(0), c1 = a.pointAt(1), p3 = a.pointAt(3);
        EXPECT_GT(std::hypot(c1.x - (p0.x + (p3.x - p0.x) / 3), c1.y - (p0.y + (p3.y - p0.y) / 3)), 1e-6);
    }
}

} // namespace test_mconichyperbola
