// SymPy judges the plotted curves: every sampled point inside the window lies on the function at the
// same x, and the holes and vertical asymptotes the plane marks are where SymPy finds them.  The
// corpus is what worksheets graph: polynomials, 1/x and other rational functions, square roots,
// floor, tan in radians, and the pieces of a piecewise function over their domains.
#include "graphs/mgeometrygraph.h"

#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "figures/msimplecircle.h"
#include "objects/mrealinterval.h"

#include "graphtest.h"
#include "oraclesupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace test_curveplot_oracle {

using graphtest::all;
using graphtest::pieces;

namespace {

struct Function
{
    const char* program; // linear text
    const char* sympy;
    int xLabelStyle;
    bool hasDomain;
    double low, high;
};

const Function kCorpus[] = {
    {"x^3 - 3x", "x**3 - 3*x", 1, false, 0, 0},
    {"2x^2 - 3x + 1", "2*x**2 - 3*x + 1", 1, false, 0, 0},
    {"-x^4/100 + x^2/4", "-x**4/100 + x**2/4", 1, false, 0, 0},
    {"1/x", "1/x", 1, false, 0, 0},
    {"1/((x+3)(x-1))", "1/((x+3)*(x-1))", 1, false, 0, 0},
    {"(x+1)/((x+1)(x-3))", "(x+1)/((x+1)*(x-3))", 1, false, 0, 0},
    {"(x^2-4)/(x-2)", "(x**2-4)/(x-2)", 1, false, 0, 0},
    {"(2x^2+1)/(x^2-9)", "(2*x**2+1)/(x**2-9)", 1, false, 0, 0},
    {"sqrt(x)", "sqrt(x)", 1, false, 0, 0},
    {"sqrt(4 - x) - 2", "sqrt(4 - x) - 2", 1, false, 0, 0},
    {"int(x)", "floor(x)", 1, false, 0, 0},
    {"int(x/2) + 1", "floor(x/2) + 1", 1, false, 0, 0},
    {"tan(x)", "tan(x)", 3, false, 0, 0},
    {"2sin(x)", "2*sin(x)", 3, false, 0, 0},
    // Pieces of x + 3 if x < -1, x^2 if -1 <= x <= 2, 1 if x > 2.
    {"x + 3", "x + 3", 1, true, -10, -1},
    {"x^2", "x**2", 1, true, -1, 2},
    {"1", "1", 1, true, 2, 10},
};

std::string number(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

} // namespace

TEST(CurvePlotOracle, SamplesAndDiscontinuitiesAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not available";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    for (const Function& f : kCorpus) {
        MGeometryGraph g(
            -10, 10, -10, 10, 2880, 2880, false, false, false, false, "G", f.xLabelStyle, 1, false);
        const MRealInterval domain(f.low, true, f.high, true);
        MShape* curve = g.plotExpression(
            MExpression(f.program), 0, 0, true, false, false, false, 0, f.hasDomain ? &domain : nullptr);
        ASSERT_TRUE(curve) << f.program;
        int samples = 0;
        for (const auto& piece : pieces(g, *curve)) {
            for (const MPoint& p : piece) {
                // Points on the window's edge may be crossings between two samples.
                if (std::fabs(std::fabs(p.y) - 10) < 1e-9 || std::fabs(std::fabs(p.x) - 10) < 1e-9)
                    continue;
                oracle.cases() << "S\t" << f.sympy << "\t" << number(p.x) << "\t" << number(p.y) << "\n";
                ++samples;
                ++lines;
            }
        }
        EXPECT_GT(samples, 0) << f.program;
        if (f.hasDomain)
            continue;
        MExpression e(f.program);
        g.setAngleUnitFor(e, true);
        std::unique_ptr<MShape> marks(g.plotDiscontinuities(e, 0, true, true, true, nullptr));
        std::string holes, poles;
        if (marks) {
            for (MLineSegment* l : all<MLineSegment>(*marks))
                poles += (poles.empty() ? "" : ",") + number(l->startPoint().x / g.xScale());
            for (MSimpleCircle* c : all<MSimpleCircle>(*marks))
                holes += (holes.empty() ? "" : ",") + number(c->centre().x / g.xScale()) + ":"
                    + number(c->centre().y / g.yScale());
        }
        oracle.cases() << "D\t" << f.sympy << "\t-10\t10\t" << holes << "\t" << poles << "\n";
        ++lines;
    }
    const testsupport::OracleVerdict verdict = oracle.judge("check_graph_samples.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, lines));
}

} // namespace test_curveplot_oracle
