// Curves on the coordinate plane as a teacher checks them: the sampled points lie on the function,
// nothing leaves the window, pieces end at jumps and poles, arrowheads stand where the curve runs
// off, holes and asymptotes are where the function has them, and the recentred plane plots data
// in their real coordinates.
#include "graphs/mgeometrygraph.h"
#include "graphs/mrecenterablegeometrygraph.h"

#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/msimplecircle.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "notation/mlabel.h"
#include "objects/mrealinterval.h"
#include "values/mpoint.h"

#include "../figures/figuretest.h"
#include "graphtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace test_curveplot {

using graphtest::all;
using graphtest::childNames;
using graphtest::pieces;

namespace {

// The standard worksheet plane: -10..10 both ways, 2 inches square (144 layout units per unit).
MGeometryGraph plane(int xStyle = 1)
{
    return MGeometryGraph(-10, 10, -10, 10, 2880, 2880, false, false, false, false, "G", xStyle, 1, false);
}

bool onEdge(const MGeometryGraph& g, const MPoint& p)
{
    const double e = 1e-9;
    return std::fabs(p.x - g.xMin()) < e || std::fabs(p.x - g.xMax()) < e || std::fabs(p.y - g.yMin()) < e
        || std::fabs(p.y - g.yMax()) < e;
}

// Every point inside the window; every point off the window's edge on the function itself (points on
// the edge may be clipped crossings between two samples).
void expectOnCurveAndInside(
    const MGeometryGraph& g, const MShape& curve, const MExpression& f, const char* what)
{
    for (const auto& piece : pieces(g, curve)) {
        for (const MPoint& p : piece) {
            EXPECT_TRUE(p.x >= g.xMin() - 1e-9 && p.x <= g.xMax() + 1e-9 && p.y >= g.yMin() - 1e-9
                && p.y <= g.yMax() + 1e-9)
                << what << " (" << p.x << ", " << p.y << ")";
            if (onEdge(g, p))
                continue;
            double v = 0;
            ASSERT_TRUE(f.evaluate(v, 'x', p.x)) << what << " at " << p.x;
            EXPECT_NEAR(p.y, v, 1e-9 * std::max(1.0, std::fabs(v))) << what << " at " << p.x;
        }
    }
}

int arrowheads(const MShape& s)
{
    return int(all<MSimplePolygon>(s).size());
}

} // namespace

TEST(CurvePlot, LineRunsCornerToCornerAsTwoPoints)
{
    MGeometryGraph g = plane();
    MShape* c = g.plotExpression(MExpression("x"), 0xFF0000, 0xFF, true, false, false, false, 0, nullptr);
    ASSERT_TRUE(c);
    EXPECT_STREQ(c->name().constData(), "Curve");
    const auto ps = pieces(g, *c);
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0], std::vector<MPoint>({MPoint(-10, -10), MPoint(10, 10)}));
    EXPECT_EQ(arrowheads(*c), 2);
    // Recoloured as a whole: the line, its arrowheads.
    for (MGeometryElement* e : all<MGeometryElement>(*c))
        EXPECT_EQ(e->style.colorValue(), 0xFF0000) << e->name().constData();
    auto* line = all<MSimplePolyLine>(*c).front();
    EXPECT_EQ(line->style.width(), 20);
}

TEST(CurvePlot, ReciprocalHasTwoPiecesLeavingTheWindow)
{
    MGeometryGraph g = plane();
    const MExpression f("1/x");
    MShape* c = g.plotExpression(f, 0, 0xFF, true, false, true, true, 0, nullptr);
    ASSERT_TRUE(c);
    const auto ps = pieces(g, *c);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[0].front(), MPoint(-10, -0.1));
    EXPECT_DOUBLE_EQ(ps[0].back().y, -10);
    EXPECT_DOUBLE_EQ(ps[1].front().y, 10);
    EXPECT_EQ(ps[1].back(), MPoint(10, 0.1));
    EXPECT_EQ(arrowheads(*c), 4);
    expectOnCurveAndInside(g, *c, f, "1/x");
    // The curve first, then the asymptotes, after the graph's own children.
    EXPECT_EQ(childNames(g),
        std::vector<std::string>(
            {"G X-Axis Group", "G Y-Axis Group", "Curve", "Discontinuities", "Horizontal Asymptote Group"}));
    auto* marks = dynamic_cast<MShape*>(g.findChildByName("Discontinuities"));
    ASSERT_TRUE(marks);
    auto lines = all<MLineSegment>(*marks);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->startPoint(), MPoint(0, -1440));
    EXPECT_EQ(lines[0]->endPoint(), MPoint(0, 1440));
    EXPECT_EQ(lines[0]->segment()->style.styleBits() & 0xF, 1);
    EXPECT_EQ(lines[0]->segment()->style.width(), 16);
    EXPECT_EQ(lines[0]->segment()->style.colorValue(), 0xFF);
    EXPECT_EQ(arrowheads(*lines[0]), 2);
    auto* h = dynamic_cast<MLineSegment*>(g.findChildByName("Horizontal Asymptote Group"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->startPoint(), MPoint(-1440, 0));
    EXPECT_EQ(h->endPoint(), MPoint(1440, 0));
}

TEST(CurvePlot, SquareRootStartsAtTheOriginWithoutArrow)
{
    MGeometryGraph g = plane();
    const MExpression f("sqrt(x)");
    MShape* c = g.plotExpression(f, 0, 0, true, false, false, false, 0, nullptr);
    ASSERT_TRUE(c);
    const auto ps = pieces(g, *c);
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].front(), MPoint(0, 0));
    EXPECT_EQ(ps[0].back().x, 10);
    EXPECT_NEAR(ps[0].back().y, std::sqrt(10.0), 1e-12);
    // Only the end at the right edge runs off.
    EXPECT_EQ(arrowheads(*c), 1);
    expectOnCurveAndInside(g, *c, f, "sqrt");
}

TEST(CurvePlot, FloorEndsAtEveryJumpWithMarks)
{
    MGeometryGraph g = plane();
    const MExpression f("int(x)");
    MShape* c = g.plotExpression(f, 0, 0xFF, true, true, false, false, 0, nullptr);
    ASSERT_TRUE(c);
    const auto ps = pieces(g, *c);
    ASSERT_EQ(ps.size(), 20u);
    for (int k = -10; k < 10; ++k) {
        const auto& p = ps[size_t(k + 10)];
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p.front(), MPoint(k, k));
        EXPECT_EQ(p.back().y, k);
        EXPECT_GT(p.back().x, k + 0.99);
        EXPECT_LT(p.back().x, k + 1);
    }
    // A greatest-integer curve never gets arrowheads.
    EXPECT_EQ(arrowheads(*c), 0);
    // Each jump: an open circle at the end of the step left of it, a filled dot where the next starts.
    int openMarks = 0, filledMarks = 0;
    for (int i = 0; i < g.childCount(); ++i) {
        MGeometryElement* e = g.childAt(i);
        if (auto* s = dynamic_cast<MShape*>(e);
            s && s->name().isEmpty() && all<MSimpleCircle>(*s).size() == 1)
            ++openMarks;
        if (auto* d = dynamic_cast<MPointElement*>(e)) {
            ++filledMarks;
            EXPECT_EQ(d->style.colorValue(), 0xFF);
        }
    }
    EXPECT_EQ(openMarks, 20);
    EXPECT_EQ(filledMarks, 20);
    expectOnCurveAndInside(g, *c, f, "floor");
}

TEST(CurvePlot, ConstantsVerticalSamplingStepsAndDomains)
{
    MGeometryGraph g = plane();
    MShape* c = g.plotExpression(MExpression(3), 0, 0, true, false, false, false, 0, nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(pieces(g, *c), std::vector<std::vector<MPoint>>({{MPoint(-10, 3), MPoint(10, 3)}}));

    // x = y^3 / 200 sampled along y.
    MGeometryGraph h = plane();
    MShape* side = h.plotExpression(MExpression("y^3/200"), 0, 0, false, false, false, false, 0, nullptr);
    ASSERT_TRUE(side);
    const auto sp = pieces(h, *side);
    ASSERT_EQ(sp.size(), 1u);
    EXPECT_EQ(sp[0].front().y, -10);
    EXPECT_EQ(sp[0].back().y, 10);
    for (const MPoint& p : sp[0])
        EXPECT_NEAR(p.x, p.y * p.y * p.y / 200, 1e-9);

    // A domain limits the samples, and the last lands on its end, not one step past it.
    MGeometryGraph d = plane();
    const MRealInterval domain(2, true, 5, true);
    MShape* part = d.plotExpression(MExpression("x^2/4"), 0, 0, true, false, false, false, 0.5, &domain);
    ASSERT_TRUE(part);
    const auto dp = pieces(d, *part);
    ASSERT_EQ(dp.size(), 1u);
    EXPECT_EQ(dp[0].front(), MPoint(2, 1));
    EXPECT_EQ(dp[0].back(), MPoint(5, 6.25));
    // minStep 0.5 over the pitch step 0.097: seven samples 2, 2.5, ..., 5, all kept on a curve.
    EXPECT_EQ(dp[0].size(), 7u);
    const MRealInterval odd(2, true, 4.3, true);
    MShape* cut = d.plotExpression(MExpression("x"), 0, 0, true, false, false, false, 0.5, &odd);
    ASSERT_TRUE(cut);
    EXPECT_DOUBLE_EQ(pieces(d, *cut)[0].back().x, 4.3);

    EXPECT_EQ(d.plotExpression(MExpression("x*y"), 0, 0, true, false, false, false, 0, nullptr), nullptr);
    const MRealInterval outside(20, true, 30, true);
    EXPECT_EQ(d.plotExpression(MExpression("x"), 0, 0, true, false, false, false, 0, &outside), nullptr);
}

TEST(CurvePlot, SamplesSnapToNiceValues)
{
    MGeometryGraph g = plane();
    double t = 0.15, prev = 0;
    g.advanceSample(t, prev, 0.097, true);
    EXPECT_EQ(prev, 0.15);
    EXPECT_DOUBLE_EQ(t, 0.2); // 0.247 would jump over 0.2
    g.advanceSample(t, prev, 0.097, true);
    EXPECT_DOUBLE_EQ(t, 0.297);
    // Too large a step for every nice value: no snapping.
    t = 0.3;
    g.advanceSample(t, prev, 6, true);
    EXPECT_DOUBLE_EQ(t, 6.3);
    MGeometryGraph pi = plane(3);
    t = 1.5;
    pi.advanceSample(t, prev, 0.2, true);
    EXPECT_DOUBLE_EQ(t, M_PI / 2);
    // Clipping takes the edges in order x = xmin, x = xmax, y = ymax, y = ymin.
    double x = 0, y = 0;
    EXPECT_TRUE(g.clipToWindowEdge(9, 9, 11, 13, x, y));
    EXPECT_EQ(MPoint(x, y), MPoint(10, 11));
    EXPECT_FALSE(g.clipToWindowEdge(0, 0, 1, 1, x, y));
    EXPECT_TRUE(g.isNearWindowEdge(MPoint(9, 0), 180));
    EXPECT_FALSE(g.isNearWindowEdge(MPoint(8.7, 0), 180));
}

TEST(CurvePlot, LinesFromCoefficients)
{
    MGeometryGraph g = plane();
    MShape* v = g.plotLine(2, 0, 6, 0xFF, 0, nullptr);
    ASSERT_TRUE(v);
    EXPECT_EQ(pieces(g, *v), std::vector<std::vector<MPoint>>({{MPoint(3, -10), MPoint(3, 10)}}));
    MShape* s = g.plotLine(1, 2, 4, 0xFF, 0, nullptr); // y = 2 - x / 2
    ASSERT_TRUE(s);
    EXPECT_EQ(pieces(g, *s), std::vector<std::vector<MPoint>>({{MPoint(-10, 7), MPoint(10, -3)}}));
    EXPECT_EQ(g.plotLine(0, 0, 5, 0xFF, 0, nullptr), nullptr);
}

struct DiscontinuityCase
{
    const char* f;
    int xmin, xmax;
    bool holes, poles;
    const MRealInterval* domain;
    std::vector<double> asymptotes; // x of each dashed vertical line
    std::vector<MPoint> openCircles;
};

TEST(CurvePlot, DiscontinuitiesTable)
{
    const MRealInterval zeroToFive(0, true, 5, true);
    const DiscontinuityCase cases[] = {
        {"1/(x-2)", -10, 10, false, true, nullptr, {2}, {}},
        {"(x^2-4)/(x-2)", -10, 10, true, true, nullptr, {}, {MPoint(2, 4)}},
        {"1/(x-12)", -10, 10, true, true, nullptr, {}, {}},
        {"1/(x-10)", -10, 10, true, true, nullptr, {10}, {}},
        {"(x+1)/((x+1)(x-3)(x+6))", -10, 10, true, true, nullptr, {3, -6}, {MPoint(-1, -0.05)}},
        {"(x+1)/((x+1)(x-3)(x+6))", -10, 10, true, true, &zeroToFive, {3}, {}},
        {"1/(x-2)", -10, 10, false, false, nullptr, {}, {}},
    };
    for (const DiscontinuityCase& c : cases) {
        MGeometryGraph g(c.xmin, c.xmax, -10, 10, 2880, 2880, false, false, false, false, "G", 1, 1, false);
        std::unique_ptr<MShape> marks(
            g.plotDiscontinuities(MExpression(c.f), 0xFF, true, c.holes, c.poles, c.domain));
        if (c.asymptotes.empty() && c.openCircles.empty()) {
            EXPECT_EQ(marks, nullptr) << c.f;
            continue;
        }
        ASSERT_TRUE(marks) << c.f;
        std::vector<double> xs;
        for (MLineSegment* l : all<MLineSegment>(*marks))
            xs.push_back(l->startPoint().x / 144);
        std::sort(xs.begin(), xs.end());
        std::vector<double> want = c.asymptotes;
        std::sort(want.begin(), want.end());
        ASSERT_EQ(xs.size(), want.size()) << c.f;
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], want[i], 1e-9) << c.f;
        auto circles = all<MSimpleCircle>(*marks);
        ASSERT_EQ(circles.size(), c.openCircles.size()) << c.f;
        for (size_t i = 0; i < circles.size(); ++i) {
            EXPECT_NEAR(circles[i]->centre().x / 144, c.openCircles[i].x, 1e-6) << c.f;
            EXPECT_NEAR(circles[i]->centre().y / 144, c.openCircles[i].y, 1e-6) << c.f;
        }
        // The group is handed over, not added.
        EXPECT_EQ(g.childCount(), 2);
    }
}

TEST(CurvePlot, HorizontalAsymptoteOnlyInsideTheWindow)
{
    MGeometryGraph g(-10, 10, -1, 2, 2880, 2880, false, false, false, false, "G", 1, 1, false);
    EXPECT_EQ(g.plotHorizontalAsymptote(MExpression("(x^2+1)/(x-1)"), 0, true), nullptr);
    EXPECT_EQ(g.plotHorizontalAsymptote(MExpression("3x^2/(x^2+1)"), 0, true), nullptr);
    std::unique_ptr<MShape> one(g.plotHorizontalAsymptote(MExpression("(x^2)/(x^2+1)"), 0, true));
    ASSERT_TRUE(one);
    auto* line = dynamic_cast<MLineSegment*>(one.get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->startPoint(), MPoint(-1440, 960));
    EXPECT_STREQ(line->segment()->name().constData(), "Horizontal Asymptote");
}

TEST(CurvePlot, TangentInRadiansOnAPiPlane)
{
    MGeometryGraph g(-7, 7, -5, 5, 2880, 4032, false, true, false, true, "T", 3, 1, false);
    MExpression f("tan(x)");
    MShape* c = g.plotExpression(f, 0, 0xFF, true, true, true, false, 0, nullptr);
    ASSERT_TRUE(c);
    // Four poles at odd multiples of pi/2 within -7..7, so five pieces.
    EXPECT_EQ(pieces(g, *c).size(), 5u);
    auto* marks = dynamic_cast<MShape*>(g.findChildByName("Discontinuities"));
    ASSERT_TRUE(marks);
    std::vector<double> poles;
    for (MLineSegment* l : all<MLineSegment>(*marks))
        poles.push_back(l->startPoint().x / g.xScale());
    std::sort(poles.begin(), poles.end());
    ASSERT_EQ(poles.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(poles[i], (2.0 * i - 3) * M_PI / 2, 1e-9);
    f.setDisplayOption(MExpression::Radians);
    expectOnCurveAndInside(g, *c, f, "tan");
}

TEST(CurvePlot, ReciprocalTrigFunctionsBreakAtTheirPoles)
{
    struct Case
    {
        const char* text;
        // Poles at (first + k) * pi / 2 for k = 0, 2, 4, ...
        int firstHalfTurns;
        size_t poles;
    };
    // Within -7..7: odd multiples of pi/2 for sec, multiples of pi for csc and cot.
    const Case cases[] = {{"sec(x)", -3, 4}, {"csc(x)", -4, 5}, {"cot(x)", -4, 5}};
    for (const Case& c : cases) {
        MGeometryGraph g(-7, 7, -5, 5, 2880, 4032, false, true, false, true, "T", 3, 1, false);
        MExpression f(c.text);
        MShape* curve = g.plotExpression(f, 0, 0xFF, true, true, true, false, 0, nullptr);
        ASSERT_TRUE(curve) << c.text;
        EXPECT_EQ(pieces(g, *curve).size(), c.poles + 1) << c.text;
        auto* marks = dynamic_cast<MShape*>(g.findChildByName("Discontinuities"));
        ASSERT_TRUE(marks) << c.text;
        std::vector<double> poles;
        for (MLineSegment* l : all<MLineSegment>(*marks))
            poles.push_back(l->startPoint().x / g.xScale());
        std::sort(poles.begin(), poles.end());
        ASSERT_EQ(poles.size(), c.poles) << c.text;
        for (size_t i = 0; i < poles.size(); ++i)
            EXPECT_NEAR(poles[i], (c.firstHalfTurns + 2.0 * i) * M_PI / 2, 1e-9) << c.text;
        f.setDisplayOption(MExpression::Radians);
        expectOnCurveAndInside(g, *curve, f, c.text);
    }
}

TEST(RecentredPlane, DataFarFromZeroMovesTheOrigin)
{
    MRecenterableGeometryGraph g(100, 120, 0, 10, 2880, 4320, false, true, false, true, "S", 1, 1, false);
    EXPECT_DOUBLE_EQ(g.xShift(), -98);
    EXPECT_EQ(g.xMin(), 0);
    EXPECT_EQ(g.xMax(), 24);
    EXPECT_EQ(g.yShift(), 0);
    // The x labels show real values, none at 98 where the y axis stands.
    std::vector<std::string> xs;
    for (MLabel* l : all<MLabel>(g))
        if (l->name().find(" x = ") > 0)
            xs.emplace_back(l->name().constData());
    ASSERT_FALSE(xs.empty());
    for (const std::string& n : xs) {
        const double v = std::atof(n.c_str() + 6);
        EXPECT_GT(v, 98) << n;
        EXPECT_LE(v, 122) << n;
    }
    EXPECT_EQ(std::find(xs.begin(), xs.end(), "S x = 98 Label"), xs.end());
    // A data point lands at its shifted place; the window test takes real coordinates.
    auto* dot = dynamic_cast<MPointElement*>(g.addPoint(MPoint(100, 5)));
    ASSERT_TRUE(dot);
    EXPECT_DOUBLE_EQ(dot->position().x, 2 * 180);
    EXPECT_FALSE(g.containsXY(97, 5));
    EXPECT_TRUE(g.containsXY(122, 5));
    // The x axis has no zero here: a plain grey line without arrowheads.
    ASSERT_TRUE(g.findXAxis());
    EXPECT_EQ(all<MSimplePolygon>(*g.findXAxis()).size(), 0u);
    EXPECT_EQ(dynamic_cast<MLineSegment*>(g.findXAxis())->segment()->style.width(), 8);
}

TEST(RecentredPlane, WindowsThatKeepTheOrigin)
{
    struct Case
    {
        double lo, hi;
        int xmin, xmax;
    };
    const Case cases[] = {{2, 50, 0, 55}, {-50, -2, -55, 0}, {-3, 7, -3, 7}};
    for (const Case& c : cases) {
        MRecenterableGeometryGraph g(
            c.lo, c.hi, 0, 10, 2880, 2880, false, true, false, true, "S", 1, 1, false);
        EXPECT_EQ(g.xShift(), 0) << c.lo;
        EXPECT_EQ(g.xMin(), c.xmin) << c.lo;
        EXPECT_EQ(g.xMax(), c.xmax) << c.lo;
    }
    MRecenterableGeometryGraph kept(2, 50, 0, 10, 2880, 2880, false, true, false, true, "S", 1, 1, false);
    EXPECT_GT(all<MSimplePolygon>(*kept.findXAxis()).size(), 0u);
}

TEST(RecentredPlane, DegenerateDataAndNoGridStillChooseAWindow)
{
    // A single value on a multiple of the spacing, and the grid off: both settle on a window.
    for (bool grid : {true, false}) {
        MRecenterableGeometryGraph g(
            100, 100, 40, 40, 2880, 2880, false, grid, false, true, "S", 1, 1, false);
        EXPECT_LT(g.xMin(), g.xMax());
        EXPECT_LT(g.yMin(), g.yMax());
        EXPECT_TRUE(g.containsXY(100, 40));
        // The shifted axes are labelled with real values whether or not the grid is drawn.
        // (Here the window is 0..1 and the labels read 100.4 and 100.8.)
        EXPECT_TRUE(g.findChildByName("S x = 100.4 Label")) << grid;
        EXPECT_TRUE(g.findChildByName("S y = 40.2 Label")) << grid;
    }
    MRecenterableGeometryGraph bad(
        std::nan(""), 3, 0, HUGE_VAL, 2880, 2880, false, true, false, true, "S", 1, 1, false);
    EXPECT_LT(bad.xMin(), bad.xMax());
}

TEST(RecentredPlane, CurvesUseRealCoordinatesAndLeaveTheDomainAlone)
{
    MRecenterableGeometryGraph g(100, 120, 50, 70, 2880, 4320, false, true, false, true, "S", 1, 1, false);
    ASSERT_NE(g.xShift(), 0);
    ASSERT_NE(g.yShift(), 0);
    const MRealInterval domain(105, true, 115, true);
    MShape* c = g.plotExpression(MExpression("x - 45"), 0, 0, true, false, false, false, 0, &domain);
    ASSERT_TRUE(c);
    EXPECT_EQ(domain.low, 105);
    EXPECT_EQ(domain.high, 115);
    auto ps = pieces(g, *c);
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_NEAR(ps[0].front().x, 105, 1e-9);
    EXPECT_NEAR(ps[0].front().y, 60, 1e-9);
    EXPECT_NEAR(ps[0].back().x, 115, 1e-9);
    EXPECT_NEAR(ps[0].back().y, 70, 1e-9);
    // The same record again: the same curve, not one shifted twice.
    MShape* again = g.plotExpression(MExpression("x - 45"), 0, 0, true, false, false, false, 0, &domain);
    ASSERT_TRUE(again);
    EXPECT_EQ(pieces(g, *again), ps);
    EXPECT_TRUE(g.plotExpression(MExpression(60), 0, 0, true, false, false, false, 0, nullptr));

    // Stored, it is a plain coordinate plane with the same children.
    auto back = figuretest::roundTrip(static_cast<const MGeometryGraph&>(g));
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->runtimeClass()->name(), "MGeometryGraph");
    EXPECT_EQ(back->childCount(), g.childCount());
    EXPECT_TRUE(back->isSameFigure(g));
}

TEST(CurvePlot, FarWindowsAndTinyDomainsEnd)
{
    // Positions near two billion, a domain a trillionth wide and a step of almost nothing.
    MGeometryGraph far(
        2000000000 - 10, 2000000000, 0, 10, 1440, 1440, false, false, false, false, "F", 1, 1, false);
    EXPECT_TRUE(far.plotExpression(
        MExpression("sqrt(x - 1999999990)"), 0, 0, true, true, true, true, 1e-300, nullptr));
    const MRealInterval sliver(1999999995, true, 1999999995 + 1e-6, true);
    far.plotExpression(MExpression("x - 1999999990"), 0, 0, true, false, false, false, 1e-300, &sliver);
    double t = 0, v = 0;
    EXPECT_FALSE(far.refineCurveStart(MExpression("sqrt(x - 1999999995)"), 1999999995, 0, t, v, 1e-7, true));
}

TEST(CurvePlot, BoundaryStyleAndShapesInGraphUnits)
{
    MShape arrows("a"), curves("c");
    arrows.addChild(new MSimplePolygon(true, "h"))->style = MElementStyle(0xFF, 10, 0);
    curves.addChild(new MSimplePolyLine("l"))->style = MElementStyle(0xFF00, 12, 0);
    MGeometryGraph::styleBoundary(&arrows, &curves, true);
    EXPECT_EQ(arrows.childAt(0)->style.width(), 25);
    EXPECT_EQ(arrows.childAt(0)->style.colorValue(), 0xFF);
    EXPECT_EQ(curves.childAt(0)->style.width(), 30);
    EXPECT_EQ(curves.childAt(0)->style.colorValue(), 0xFF00);
    EXPECT_EQ(curves.childAt(0)->style.styleBits() & 0xF, 7);
    MGeometryGraph::styleBoundary(nullptr, nullptr, false);

    // Built in graph units and scaled by the plane itself, without the recentring shift.
    MRecenterableGeometryGraph g(100, 120, 0, 10, 2880, 4320, false, true, false, true, "S", 1, 1, false);
    auto* dot = dynamic_cast<MPointElement*>(g.addInGraphUnits(new MPointElement(MPoint(2, 1))));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->position(), MPoint(2 * g.xScale(), g.yScale()));
    // An open point takes real coordinates like every other operation of the recentred plane.
    MShape* open = g.addOpenPoint(MPoint(101, 5), 0xFF);
    ASSERT_TRUE(open);
    EXPECT_NEAR(all<MSimpleCircle>(*open).front()->centre().x, 3 * g.xScale(), 1e-9);
    EXPECT_EQ(g.addOpenPoint(MPoint(5, 5), 0xFF), nullptr);
}

} // namespace test_curveplot
