// Polynomial degree, coefficients and factors, the linear, quadratic and two-term solvers, and the
// function queries (asymptote, substitution, evaluation, discontinuities).

#include "notation/mlineartext.h"
#include "objects/mbinaryrelation.h"
#include "objects/mexpressionsolvers.h"
#include "sympytext.h"

#include "expression/mexpression.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"
#include "oraclesupport.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace test_solvers {

namespace {

// Keeps the expression as parsed, for tests where the unsimplified shape matters. The next helper
// is for solvers that should see collected terms.
MExpression ex(const char* text)
{
    return MExpression(text);
}

MExpression simplified(const char* text)
{
    MExpression e(text);
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

// The solutions' values, in list order (NaN for one without a real value).
std::vector<double> values(const MSolutionSet& s)
{
    std::vector<double> out;
    for (int i = 0; i < s.count(); ++i) {
        // Set afresh for each solution, so that one without a real value leaves NaN in its place.
        // The list then keeps its length, and NaN compares unequal to any expected number.
        double v = std::nan("");
        s.solution(i)->evaluate(v);
        out.push_back(v);
    }
    return out;
}

} // namespace

TEST(SolverDegree, DegreesOfShapes)
{
    // The two flags say whether pi and e count as numbers; otherwise they are letters like x. A
    // degree of -1 means that the expression is no polynomial.
    struct Row
    {
        const char* text;
        bool pi;
        int degree;
        bool e = false;
    };
    // Degrees add over the factors and count every letter: 3x^2*y gives 2 + 1 = 3, and pi*x gives
    // 2 while pi is a letter but 1 once it is a number. A power multiplies, so (x^2 + 1)^70 gives
    // 2 * 70 = 140.
    const std::vector<Row> rows = {
        {"3x^2*y", false, 3},
        {"3x^2y", false, -1}, // x to the power 2y
        {"x/(x+1)", false, -1},
        {"sqrt(2)x", false, 1},
        {"7", false, 0},
        {"sqrt(2)+1/3", false, 0},
        {"pi*x", true, 1},
        {"pi*x", false, 2},
        {"x^3/4 - x", false, 3},
        {"(x+1)(x-1)x", false, 3},
        {"sin(x)", false, -1},
        {"2^x", false, -1},
        {"x^(-2)", false, -1},
        {"e*x", false, 1},
        // Pi and e as numbers: factors become 1, but never a base or an exponent with the variable.
        {"e^(x-1) - e", true, -1, true},
        {"e^x", true, -1, true},
        {"x^e", true, -1, true},
        {"x - ln(3)", true, 1, true},
        {"(x + e)^2", true, 2, true},
        {"e^2*x^2 + pi*x", true, 2, true},
        {"sqrt(pi)*x", true, 1, true},
        // Above 64 a power stays a power node; a term that is no polynomial spoils the sum.
        {"x^65 - 1", false, 65},
        {"(x^2 + 1)^70", false, 140},
        {"x^(1/2) + 1", false, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ex(row.text).degree(row.pi, row.e), row.degree)
            << row.text << (row.pi ? " (pi constant)" : "") << (row.e ? " (e constant)" : "");
}

TEST(SolverDegree, CoefficientsStayUnsimplified)
{
    const MExpression p = ex("3x^2+5x-7");
    MExpression c;
    // The result is written into the first argument and also returned, as later checks use it. The
    // same object serves for several degrees, so each call has to replace what was there.
    p.coefficientOfDegree(c, 1, false, false);
    // The coefficient of 5x comes back as the sum 0 + 5, not as the number 5. A caller must
    // compare by value or simplify it before looking at its kind.
    ASSERT_EQ(c.kind(), MExpression::Sum);
    ASSERT_EQ(c.childCount(), 2);
    EXPECT_TRUE(c.child(0)->equalsInteger(0));
    EXPECT_TRUE(c.child(1)->equalsInteger(5));
    p.coefficientOfDegree(c, 0, false, false);
    EXPECT_TRUE(c == MExpression(-7));
    EXPECT_EQ(c.kind(), MExpression::Sum);
    p.coefficientOfDegree(c, 2, false, false);
    EXPECT_TRUE(c == MExpression(3));
    // A degree that does not occur gives 0, and so does a negative one.
    p.coefficientOfDegree(c, 3, false, false);
    EXPECT_TRUE(c == MExpression(0));
    EXPECT_TRUE(p.coefficientOfDegree(c, -1, false, false).equalsInteger(0));

    // A product of that degree is its own coefficient; pi counts as a number when asked.
    const MExpression product = ex("3x*x");
    // The result still contains x here. A caller that needs a number has to expand first, after
    // which 3x*x is 3x^2 with the coefficient 3.
    EXPECT_TRUE(product.coefficientOfDegree(c, 2, false, false).isIdenticalTo(product));
    EXPECT_TRUE(ex("pi*x + 2").coefficientOfDegree(c, 1, true, true) == ex("pi"));
    // With pi taken as a letter, 2pi*x has degree 2, so the coefficient asked for is the plain
    // number 2.
    EXPECT_TRUE(simplified("2pi*x").coefficientOfDegree(c, 2, false, false) == MExpression(2));
}

TEST(SolverDegree, FactorsOfPowers)
{
    MExpression e = ex("(x-1)^2(x+2)");
    e.transform(MTransformOp::FactoredForm);
    // Factors count with their multiplicity: (x-1)^2 gives two and x+2 one, 3 in all.
    EXPECT_EQ(e.factorCount(), 3);
    std::vector<MExpression> parts;
    e.factors(parts);
    ASSERT_EQ(parts.size(), 3u);
    // Counting the matches keeps the test independent of the order in which the factors are
    // listed.
    int ones = 0;
    for (const MExpression& f : parts)
        ones += f == ex("x-1") ? 1 : 0;
    EXPECT_EQ(ones, 2);
    EXPECT_EQ(ex("x+1").factorCount(), 1);
    EXPECT_EQ(ex("|x+1|^2").factorCount(), 1) << "absolute values stay powers";
}

TEST(SolverPolynomial, LinearQuadraticBinomial)
{
    struct Row
    {
        const char* text;
        int which; // 1 linear, 2 quadratic, 3 binomial
        // The linear solver answers with an int, 0 for a refusal and 1 or 2 in the solved rows.
        // The other two answer true or false, mapped to 1 and 0 below.
        int result;
        std::vector<double> expected;
    };
    // A result of 1 with no expected values means solved without a real root, as for x^4+16. A
    // result of 0 means that the shape does not fit the solver, as for x+1 given to the quadratic
    // one. Order counts: x^2-5x+6 gives (5 + 1)/2 = 3 before (5 - 1)/2 = 2, and a zero
    // discriminant gives a single root.
    const std::vector<Row> rows = {
        {"-2x+6", 1, 2, {3}},
        {"4x-2", 1, 1, {0.5}},
        {"x", 1, 1, {0}},
        {"x^2", 1, 0, {}},
        {"x^2-5x+6", 2, 1, {3, 2}},
        {"x^2-2x+1", 2, 1, {1}},
        {"2x^2-3", 2, 1, {std::sqrt(1.5), -std::sqrt(1.5)}},
        {"x^2", 2, 1, {0}},
        {"x+1", 2, 0, {}},
        {"x^3-8", 3, 1, {2}},
        {"x^4-16", 3, 1, {2, -2}},
        {"3x^2-12", 3, 1, {2, -2}},
        {"x^3+27", 3, 1, {-3}},
        // An even power equal to a negative number: no real root, rather than root(4, -16).
        {"x^4+16", 3, 1, {}},
        {"x^100+3", 3, 1, {}},
        {"x^101+3", 3, 1, {-std::pow(3.0, 1.0 / 101)}},
        {"x^2+x", 3, 0, {}},
        {"x^2-2x+1", 3, 0, {}},
    };
    for (const Row& row : rows) {
        MSolutionSet out;
        const MExpression e = simplified(row.text);
        int result = 0;
        switch (row.which) {
        case 1:
            result = solveLinear(e, out);
            break;
        case 2:
            result = solveQuadratic(e, out) ? 1 : 0;
            break;
        default:
            result = solveBinomial(e, out) ? 1 : 0;
        }
        EXPECT_EQ(result, row.result) << row.text;
        const std::vector<double> got = values(out);
        // The loop below indexes both lists by the length of the first, so unequal lengths must
        // stop the test here.
        ASSERT_EQ(got.size(), row.expected.size()) << row.text;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], row.expected[i], 1e-12) << row.text << " solution " << i;
    }

    // A factor as the factored form leaves it: the coefficients are read multiplied out, never with
    // the variable still in them.
    MSolutionSet unexpanded;
    // Multiplied by 4 and collected, this is x^2 - 10x + 9 = 0 with the roots 1 and 9.
    ASSERT_TRUE(solveQuadratic(ex("x - ((x - 3)/2)^2"), unexpanded));
    std::vector<double> roots = values(unexpanded);
    // The leading coefficient is negative in this form, so the test sorts the roots instead of
    // relying on which comes first.
    std::sort(roots.begin(), roots.end());
    EXPECT_EQ(roots, (std::vector<double> {1, 9}));
    MSolutionSet high;
    ASSERT_TRUE(solveBinomial(simplified("x^65 - 32"), high));
    ASSERT_EQ(high.count(), 1);
    // Compared as an expression rather than as a number: a degree above 64 must still give the
    // exact root.
    EXPECT_TRUE(*high.solution(0) == ex("root(65, 32)"));

    // Exact forms: 1/2 stays a fraction, the irrational roots keep their radical.
    MSolutionSet half;
    solveLinear(simplified("4x-2"), half);
    EXPECT_TRUE(*half.solution(0) == ex("1/2"));
    MSolutionSet irrational;
    solveQuadratic(simplified("x^2-2"), irrational);
    ASSERT_EQ(irrational.count(), 2);
    EXPECT_TRUE(*irrational.solution(0) == ex("sqrt(2)"));
    EXPECT_TRUE(irrational.containsKind(MExpression::Root));

    // A negative discriminant still gives two solutions; the set can drop them.
    MSolutionSet complex;
    EXPECT_TRUE(solveQuadratic(simplified("x^2+1"), complex));
    // The solver itself reports the complex pair and leaves it to the caller to ask for real
    // solutions alone.
    EXPECT_EQ(complex.count(), 2);
    complex.removeImaginary();
    EXPECT_TRUE(complex.isEmpty());

    // Solutions are added to what the set holds, merged where equal.
    MSolutionSet both;
    solveLinear(simplified("x-2"), both);
    solveQuadratic(simplified("x^2-5x+6"), both);
    // The linear solver puts 2 in first. The quadratic one then finds 3 and 2, of which just 3 is
    // new, so the list reads 2, 3 rather than 3, 2.
    EXPECT_EQ(values(both), (std::vector<double> {2, 3}));
}

TEST(SolverQueries, AsymptoteSubstitutionEvaluation)
{
    struct Row
    {
        const char* text;
        int result;
        const char* value;
    };
    // Equal degrees give the quotient of the leading coefficients, here 2/3, and a lower degree on
    // top gives 0. A higher degree on top and a constant both answer -1. The quotient with a sine
    // is no quotient of polynomials and answers 0, which is a different result from -1.
    for (const Row& row :
        {Row {"(2x^2+1)/(3x^2-x)", 1, "2/3"}, Row {"x/(x^2+1)", 1, "0"}, Row {"(x^3+1)/x", -1, nullptr},
            Row {"5", -1, nullptr}, Row {"(pi*x+1)/(2x)", 1, "pi/2"}, Row {"sin(x)/x", 0, nullptr}}) {
        // Starts at 99, a value that no row expects, so an asymptote that was reported but never
        // written would show.
        MExpression out(99);
        EXPECT_EQ(ex(row.text).horizontalAsymptote(out), row.result) << row.text;
        if (row.value)
            EXPECT_TRUE(out == ex(row.value)) << row.text << " gave " << toLinearText(out).constData();
    }

    // The argument replaces the variable as a whole, so x^2 becomes (y+1)^2 and no x is left.
    const MExpression applied = ex("x^2+1").applyTo(ex("y+1"));
    EXPECT_TRUE(applied == ex("(y+1)^2+1"));
    EXPECT_TRUE(applied.hasVariable('y'));
    EXPECT_FALSE(applied.hasVariable('x'));
    // Two letters leave it unclear which one to replace, and the result is 0. With no variable, as
    // in the next check, the expression stays as it is.
    EXPECT_TRUE(ex("x+y").applyTo(ex("2")).equalsInteger(0));
    EXPECT_TRUE(ex("pi+e").applyTo(ex("2")) == ex("pi+e"));

    double v = 0;
    EXPECT_TRUE(ex("x^2").evaluateAt(3, v));
    EXPECT_EQ(v, 9);
    // Without a named letter the single variable takes the value, whatever it is called. An
    // expression without a variable gives its own value, and one with two variables is refused.
    EXPECT_TRUE(ex("y^2+pi").evaluateAt(2, v));
    EXPECT_NEAR(v, 4 + M_PI, 1e-12);
    EXPECT_TRUE(ex("5").evaluateAt(2, v));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(ex("x+y").evaluateAt(2, v));
    EXPECT_TRUE(ex("x+y").evaluateAt(2, v, 'x') == false) << "y stays unbound";
    EXPECT_TRUE(ex("t*3").evaluateAt(2, v, 't'));
    EXPECT_EQ(v, 6);
}

TEST(SolverQueries, Discontinuities)
{
    struct Row
    {
        const char* text;
        std::vector<double> removable;
        std::vector<double> nonRemovable;
    };
    // A zero of the bottom that the top cancels is removable: in (x^2-4)/(x-2) the top is also 0
    // at 2. One that stays in the bottom is not. A bottom without real zeros is still a success,
    // with both lists empty.
    const std::vector<Row> rows = {
        {"(x-1)/((x-1)(x+2))", {1}, {-2}},
        {"1/x", {}, {0}},
        {"x/x", {0}, {}},
        {"(x^2-4)/(x-2)", {2}, {}},
        {"1/(x^2-9)", {}, {3, -3}},
        {"1/(x^2+1)", {}, {}},
    };
    for (const Row& row : rows) {
        MSolutionSet removable, nonRemovable;
        ASSERT_TRUE(findDiscontinuities(ex(row.text), removable, nonRemovable, nullptr)) << row.text;
        EXPECT_EQ(values(removable), row.removable) << row.text;
        EXPECT_EQ(values(nonRemovable), row.nonRemovable) << row.text;
        EXPECT_STREQ(removable.toBracketText().constData(),
            row.removable.empty() ? "None" : removable.toBracketText().constData());
    }
    MSolutionSet removable, nonRemovable;
    // The flags say whether each end belongs to the interval, so this is 0 excluded to 10
    // included. Of the two points 3 and -3 it keeps 3.
    const MRealInterval positive(0, false, 10, true);
    ASSERT_TRUE(findDiscontinuities(ex("1/(x^2-9)"), removable, nonRemovable, &positive));
    EXPECT_EQ(values(nonRemovable), (std::vector<double> {3}));

    // A constant writes nothing.
    MSolutionSet r2, n2;
    r2.addSolution(MExpression(7), 1);
    EXPECT_TRUE(findDiscontinuities(ex("2/3"), r2, n2, nullptr));
    // The 7 put in beforehand is still there: a constant neither adds points nor clears the set.
    EXPECT_EQ(r2.count(), 1);
}

// A few hundred generated polynomials: linear, quadratic with rational, irrational and complex
// roots, and binomials x^n - c; every solution set is judged against SymPy's roots.
TEST(SolverOracle, GeneratedPolynomialsAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    // A fixed seed makes a failure repeatable with the same build. The sequence of a standard
    // distribution is left to the library, so another one may generate other polynomials.
    std::mt19937 rng(3222);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Draws again until the number is not zero, so the range must hold at least one other number
    // or the loop would never end.
    const auto nonZero = [&pick](int lo, int hi) {
        int v = 0;
        while (v == 0)
            v = pick(lo, hi);
        return v;
    };
    // Has to match the number of lines written, since the verdict is checked against it at the
    // end.
    int cases = 0;
    {
        std::ofstream& out = oracle.cases();
        // Writes one line per case: the kind, the polynomial and the solutions joined by
        // semicolons, with tabs between the fields. Quadratics go out as C, because their complex
        // roots are kept, the linear and binomial cases as R. The polynomial is written from the
        // text as given, not from the expanded form that the solver receives, so a mistake in
        // expanding would show as well.
        const auto addCase = [&](const char* kind, const std::string& text, int which) {
            MExpression e(text.c_str());
            e.transform(MTransformOp::ExpandedForm);
            MSolutionSet s;
            const bool ok = which == 1 ? solveLinear(e, s) != 0
                : which == 2           ? solveQuadratic(e, s)
                                       : solveBinomial(e, s);
            out << kind << '\t' << sympyText(MExpression(text.c_str())) << '\t';
            for (int i = 0; ok && i < s.count(); ++i)
                out << (i ? ";" : "") << sympyText(*s.solution(i));
            // A refusal is written out rather than skipped, so it still counts as a case and
            // reaches the judge. A solved case without solutions leaves the field empty instead.
            out << (ok ? "" : "NOT SOLVED") << '\n';
            ++cases;
        };
        char buf[128];
        for (int i = 0; i < 80; ++i) {
            // The draws are function arguments, and the language leaves their order of evaluation
            // open, so the numbers may change places under another compiler. A negative constant
            // gives a text such as "3*x + -5", which the parser has to accept.
            std::snprintf(buf, sizeof buf, "%d*x + %d", nonZero(-12, 12), pick(-20, 20));
            addCase("R", buf, 1);
        }
        for (int i = 0; i < 80; ++i) {
            // k (q x - p)(s x - r): rational roots p/q and r/s.
            std::snprintf(buf, sizeof buf, "%d*(%d*x - %d)*(%d*x - %d)", nonZero(-3, 3), nonZero(1, 4),
                pick(-9, 9), nonZero(1, 4), pick(-9, 9));
            // The product is multiplied out before it becomes the case text, so solver and judge
            // both start from the plain quadratic. For instance 2*(1*x - 3)*(2*x - 1) becomes 4x^2
            // - 14x + 6, with the roots 3 and 1/2.
            MExpression expanded(buf);
            expanded.transform(MTransformOp::ExpandedForm);
            addCase("C", toLinearText(expanded).constData(), 2);
        }
        for (int i = 0; i < 80; ++i) {
            // The coefficients are free here, so the discriminant may be a square, another
            // positive number, zero or negative.
            std::snprintf(
                buf, sizeof buf, "%d*x^2 + %d*x + %d", nonZero(-5, 5), pick(-12, 12), pick(-12, 12));
            addCase("C", buf, 2);
        }
        for (int i = 0; i < 60; ++i) {
            const int n = pick(2, 6);
            const int a = nonZero(1, 4);
            // Even powers take a positive constant: the solver lists the real roots only.
            const int c = n % 2 == 0 ? nonZero(1, 100) : nonZero(-100, 100);
            // The roots are those of x^n = c/a, so a = 2, n = 2 and c = 8 give 2 and -2. The
            // constant is never 0, which keeps two terms in every case.
            std::snprintf(buf, sizeof buf, "%d*x^%d - %d", a, n, c);
            addCase("R", buf, 3);
        }
    }
    // Called once every case is in the file, as the script judges them all in one run.
    const testsupport::OracleVerdict verdict = oracle.judge("check_solvers.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, cases));
}

namespace {

// The values in [0, 360) (or [0, 2 pi)) of general solutions, in the order the expansion gives.
std::vector<double> turnValues(const MSolutionSet& general, bool degrees)
{
    MSolutionSet inside;
    // The start of the turn belongs to it and the end does not, so an angle of 0 is not listed
    // again as 360. This is an EXPECT because ASSERT may stand only in a function that returns
    // void.
    EXPECT_TRUE(general.restrictToInterval(0, true, degrees ? 360 : 2 * M_PI, false, inside));
    return values(inside);
}

void expectNear(const std::vector<double>& got, const std::vector<double>& expected, const char* what)
{
    // A mismatch leaves just this helper, which protects the indexing below; the calling test goes
    // on with its next row.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << what << " value " << i;
}

} // namespace

TEST(SolverIsolation, IsolateAndContain)
{
    // The second argument goes in as the value that the expression equals and comes out as what
    // the target equals. A successful call overwrites it, so it is set to v again before each one.
    MExpression v = ex("v");
    // The target stands both above and below the bar, so undoing one operation after another
    // cannot free it.
    EXPECT_EQ(ex("x/(x+1)").isolate(ex("x"), v), 0);
    v = ex("v");
    // From (x+1)/3 = v follows x + 1 = 3v and so x = 3v - 1.
    ASSERT_EQ(ex("(x+1)/3").isolate(ex("x"), v), 1);
    EXPECT_TRUE(v == ex("3v-1")) << toLinearText(v).constData();
    v = ex("v");
    ASSERT_EQ(ex("2x+3").isolate(ex("x"), v), 1);
    EXPECT_TRUE(v == ex("(v-3)/2"));
    v = ex("v");
    ASSERT_EQ(ex("4/(x-1)").isolate(ex("x"), v), 1);
    EXPECT_TRUE(v == ex("4/v+1"));
    v = ex("v");
    // A sine is not undone here, so x inside it cannot be reached. The whole sin(x) can itself be
    // the target, as the next check shows.
    EXPECT_EQ(ex("sin(x)").isolate(ex("x"), v), 0);
    EXPECT_EQ(ex("sin(x)").isolate(ex("sin(x)"), v), 1);

    EXPECT_TRUE(ex("3x^2*y").contains(ex("x")));
    EXPECT_TRUE(ex("2sqrt(x+1)-3").contains(ex("sqrt(x+1)")));
    // Parts are compared as wholes: the radicand is x + 1, so sqrt(x) is not found although x
    // occurs in the expression.
    EXPECT_FALSE(ex("2sqrt(x+1)-3").contains(ex("sqrt(x)")));
    EXPECT_FALSE(ex("y+1").contains(ex("x")));
}

TEST(SolverIsolation, RadicalExponentialLogarithmic)
{
    // One set serves all the calls. Unlike the polynomial solvers, which add to a set, these
    // replace its content, and a refusal leaves it empty.
    MSolutionSet out;
    ASSERT_TRUE(solveRadical(simplified("sqrt(x+1)-3"), out));
    EXPECT_EQ(values(out), (std::vector<double> {8}));
    ASSERT_TRUE(solveExponential(simplified("2^x-8"), out));
    EXPECT_EQ(values(out), (std::vector<double> {3}));
    ASSERT_TRUE(solveExponential(ex("3*2^x-24"), out));
    EXPECT_EQ(values(out), (std::vector<double> {3}));
    EXPECT_FALSE(solveRadical(ex("x+1"), out));
    EXPECT_TRUE(out.isEmpty());

    // The logarithms merge first; the extraneous -2 is left for the equation's check.
    MExpression logs = ex("log(2, x) + log(2, x-2) - 3");
    // Merged, the equation is x(x-2) = 2^3, so x^2 - 2x - 8 = 0 with the roots 4 and -2. At -2 the
    // original logarithms have no real value, so a caller must check the solutions against its own
    // equation.
    ASSERT_TRUE(solveLogarithmic(logs, out));
    std::vector<double> v = values(out);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<double> {-2, 4}));

    MExpression sum = ex("log(2, x) + log(2, x-2) + log(3, x)");
    // Logarithms merge just within one base: the two of base 2 become one and that of base 3
    // stays, which leaves two terms. The result says whether anything changed.
    EXPECT_TRUE(sum.combineLogarithms());
    EXPECT_EQ(sum.childCount(), 2);
    EXPECT_TRUE(*sum.child(0) == ex("log(2, x(x-2))"));
    MExpression product = ex("2log(3, x)");
    EXPECT_TRUE(product.combineLogarithms());
    // A number in front of a logarithm moves inside as a power of its argument.
    EXPECT_TRUE(product == ex("log(3, x^2)"));
    MExpression plain = ex("x+1");
    EXPECT_FALSE(plain.combineLogarithms());
}

TEST(SolverIsolation, TrigonometricGeneralSolutions)
{
    struct Row
    {
        const char* text;
        bool degrees;
        std::vector<double> turn;
    };
    // The expected angles follow the order of the general solutions, not their size. For sin(2x) =
    // 1/2, 2x = 30 + 360n gives 15 and 195, then 2x = 150 + 360n gives 75 and 255. In 4cos(x)^3 +
    // 4 the cosine must be -1, which leaves 180 alone.
    const std::vector<Row> rows = {
        {"2sin(x)-1", true, {30, 150}},
        {"2sin(x)-1", false, {M_PI / 6, 5 * M_PI / 6}},
        {"sin(x)", true, {0, 180}},
        {"cos(x)", true, {90, 270}},
        {"cos(x)-1", true, {0}},
        {"cos(x)+1", true, {180}},
        {"sin(x)+1", true, {270}},
        {"tan(x)+1", true, {135, 315}},
        {"sin(x)^2-1/4", true, {30, 150, 210, 330}},
        {"sin(2x)-1/2", true, {15, 195, 75, 255}},
        {"4cos(x)^3+4", true, {180}},
        {"sin(x)-0.3", true, {std::asin(0.3) * 180 / M_PI, 180 - std::asin(0.3) * 180 / M_PI}},
    };
    for (const Row& row : rows) {
        MSolutionSet out;
        ASSERT_TRUE(solveTrigonometric(ex(row.text), out, row.degrees)) << row.text;
        expectNear(turnValues(out, row.degrees), row.turn, row.text);
        // Each solution has to carry the whole-number parameter; without it the solution would be
        // one angle, not the whole family.
        for (int i = 0; i < out.count(); ++i)
            EXPECT_TRUE(out.solution(i)->hasVariable('n')) << row.text;
    }

    MSolutionSet none = MSolutionSet();
    // A square equal to -1 is solved with an empty result. The sine of x^2 in the check further
    // down is refused instead, since its argument is not linear.
    EXPECT_TRUE(solveTrigonometric(ex("sin(x)^2+1"), none, true));
    EXPECT_TRUE(none.isEmpty());
    MSolutionSet out;
    EXPECT_FALSE(solveTrigonometric(ex("sin(x^2)-1"), out, true));
    // No angle has sine 2 or cosine -3/2: solved, with no solution.
    for (const char* outside : {"sin(x)-2", "2cos(3x+1)+3", "sin(x)^2-4"}) {
        // The extra 99 shows that an equation without solutions clears the set instead of leaving
        // old content to pass for an answer.
        out.addSolution(ex("99"));
        EXPECT_TRUE(solveTrigonometric(ex(outside), out, true)) << outside;
        EXPECT_TRUE(out.isEmpty()) << outside;
    }
    EXPECT_FALSE(solveTrigonometric(ex("x+1"), out, true));
    // The parameter letter avoids the letters of the factor.
    ASSERT_TRUE(solveTrigonometric(ex("sin(n)-1"), out, true));
    ASSERT_EQ(out.count(), 1);
    EXPECT_TRUE(out.solution(0)->hasVariable('m'));
}

TEST(SolverEntryPoints, BasicTrigonometricEquations)
{
    struct Row
    {
        int function;
        const char* value;
        bool degrees;
        int places;
        const char* answer; // null: nothing stored
        bool error = false;
    };
    // The answers show code 0 as sine, 1 as cosine, 2 as tangent and 5 as cotangent. Families half
    // a turn apart are merged, so a cosine of 0 gives 90 + 180n rather than 90 + 360n and 270 +
    // 360n.
    const Row rows[] = {
        {0, "1/2", true, 0, "{30 + 360n, 150 + 360n}"},
        {0, "1/2", false, 0, "{(PI / 6) + 2PI*n, (5PI / 6) + 2PI*n}"},
        {0, "0", true, 0, "{180n}"},
        {1, "0", true, 0, "{90 + 180n}"},
        {1, "1", true, 0, "{360n}"},
        {1, "-1", true, 0, "{180 + 360n}"},
        {0, "-1", true, 0, "{270 + 360n}"},
        {2, "-1", true, 0, "{315 + 180n}"},
        {5, "sqrt(3)", false, 0, "{(PI / 6) + PI*n}"},
        {0, "0.3", true, 0, "{17.4576031237 + 360n, 162.542396876 + 360n}"},
        // Rounded only when asked.
        {0, "0.3", true, 2, "{17.46 + 360n, 162.54 + 360n}"},
        {1, "0.3", false, 3, "{1.266 + 2PI*n, 5.017 + 2PI*n}"},
        // Outside the range: no solution, no error; a bad code or a value without a number: error.
        {0, "2", true, 0, nullptr},
        {4, "1/2", true, 0, nullptr},
        {6, "1/2", true, 0, nullptr, true},
        {0, "y", true, 0, nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.function) + " " + row.value);
        MSolutionSet set;
        set.addSolution(MExpression(99), 1);
        // Starts as the opposite of what the row expects, so the solver has to write the flag on
        // success as well as on failure.
        bool error = !row.error;
        const bool stored
            = solveBasicTrigEquation(row.function, ex(row.value), &set, row.degrees, row.places, 'n', &error);
        EXPECT_EQ(error, row.error);
        if (!row.answer) {
            EXPECT_FALSE(stored);
            // When nothing is stored, the set keeps its old content, so a caller must look at the
            // result and not at the set.
            EXPECT_STREQ(set.toText().constData(), "{99}");
            continue;
        }
        ASSERT_TRUE(stored);
        // The 99 is gone from the text, so stored solutions replace the old content instead of
        // joining it.
        EXPECT_STREQ(set.toText().constData(), row.answer);
    }
}

TEST(SolverEntryPoints, RootsUndefinedPointsAndBars)
{
    MSolutionSet roots;
    ASSERT_TRUE(solveRoots(ex("x^2 - 5x + 6"), roots, nullptr));
    EXPECT_EQ(values(roots), (std::vector<double> {3, 2}));
    const MRealInterval upToTwo(-10, true, 2.5, true);
    // The interval runs from -10 to 2.5, which drops the root 3. The 3 and 2 of the earlier call
    // must not linger either.
    ASSERT_TRUE(solveRoots(ex("x^2 - 5x + 6"), roots, &upToTwo));
    EXPECT_EQ(values(roots), (std::vector<double> {2}));
    roots.addSolution(MExpression(99), 1);
    EXPECT_FALSE(solveRoots(ex("x + y"), roots, nullptr));
    // The set held 2 and the added 99 before the refused call, hence a count of 2.
    EXPECT_EQ(roots.count(), 2) << "a refusal leaves the set as it was";

    struct Row
    {
        const char* text;
        std::vector<double> points;
    };
    // Every bottom that can be zero contributes a point, here 2 and 0. The power x^x is undefined
    // at 0 without any bar, and x^2 + 1 has no real zero.
    const std::vector<Row> undefined = {
        {"1/(x-2) + 1/x", {2, 0}},
        {"x^x", {0}},
        {"x^2", {}},
        {"x + 1", {}},
        {"1/(x^2 + 1)", {}},
    };
    for (const Row& row : undefined) {
        MSolutionSet out;
        // Put in to show that the search replaces the content of the set; the 99 must not appear
        // among the points.
        out.addSolution(MExpression(99), 1);
        EXPECT_EQ(values(undefinedPoints(ex(row.text), out, nullptr)), row.points) << row.text;
    }
    MSolutionSet inside;
    const MRealInterval positive(0.5, true, 10, true);
    EXPECT_EQ(values(undefinedPoints(ex("1/(x-2) + 1/x"), inside, &positive)), (std::vector<double> {2}));

    // Both signs of the bars, each kept only where the argument has the sign it assumed.
    const std::vector<Row> bars = {
        {"abs(x - 1) - 3", {4, -2}},
        {"abs(x) + 1", {}},
        {"abs(x) - 2x + 3", {3}},
        {"abs(2x + 1) - x - 5", {4, -2}},
    };
    for (const Row& row : bars) {
        MSolutionSet out;
        ASSERT_TRUE(solveWithAbsoluteValue(ex(row.text), out)) << row.text;
        EXPECT_EQ(values(out), row.points) << row.text;
    }
    MSolutionSet untouched;
    untouched.addSolution(MExpression(99), 1);
    EXPECT_FALSE(solveWithAbsoluteValue(ex("x"), untouched));
    // With the minus sign everything cancels to 0 = 0, so a whole ray of numbers solves it, and no
    // list of solutions can hold that.
    EXPECT_FALSE(solveWithAbsoluteValue(ex("abs(2x - 1) + 2x - 1"), untouched)) << "true for all x <= 1/2";
    // Both refusals must leave the set alone, while an equation that is solved without solutions,
    // such as |x| + 1, returns true.
    EXPECT_EQ(values(untouched), (std::vector<double> {99}));
}

// Linear equations of integer terms in one letter, the topics' kind, as the solver answers them:
// the letter may be any, the root a fraction, and what only the general path can take (a square
// that cancels, a letter on one side that cancels, a root past 32 bits, pi) still has its answer.
TEST(SolverEntryPoints, IntegerLinearEquations)
{
    // In the first row -4x - 4 + 2x - 4 = -x + 1 becomes -2x - 8 = -x + 1, so x = -9. Further
    // down, 11x + 2147483647x makes 2147483658x, more than a signed 32-bit number holds, and the
    // fraction must still be exact.
    const struct
    {
        const char* equation;
        const char* answer;
    } rows[] = {
        {"-4(x+1)+2(x-2) = -x+1", "{-9}"},
        {"3(y-2) = y + 4", "{5}"},
        {"6 = 4x", "{3 / 2}"},
        {"-2x + 3x = 2x + 11x - 6", "{1 / 2}"},
        {"5(2(x - 1) + 3) = 0", "{-1 / 2}"},
        {"x - x - 7 = x", "{-7}"},
        {"x^2 + x = x^2 + 2", "{2}"},
        {"x + 1 = x + 3", "NO SOLUTIONS"},
        {"2147483647x = 1", "{1 / 2147483647}"},
        {"pi x = 2", "{2 / PI}"},
        // Coefficients that leave 32 bits keep the root exact.
        {"11x = -2147483647x - 11", "{-11 / 2147483658}"},
        {"3000000000x = 7", "{7 / 3000000000}"},
        {"4294967296x + 6 = 0", "{-3 / 2147483648}"},
        {"2147483648x = -4294967296", "{-2}"},
    };
    for (const auto& row : rows) {
        MSolutionSet out;
        // Returns true for a contradiction as well, so x + 1 = x + 3 counts as solved, and the
        // text of the set is what says that there is no solution.
        ASSERT_TRUE(MEquation(row.equation).solve(out)) << row.equation;
        EXPECT_STREQ(out.toText().constData(), row.answer) << row.equation;
    }
}

// Linear equations with number bottoms and fraction coefficients are solved from their collected
// coefficients too: signs and nested bars must come out as the factored form gives them, and what
// the elimination cannot take (a zero bottom, the letter below a bar, parts past 32 bits) keeps the
// general answer.
TEST(SolverEntryPoints, RationalLinearEquations)
{
    // For -x/7 + 1/2 = 2x/3 the letter collects to 2/3 + 1/7 = 17/21, so x = (1/2) * (21/17) =
    // 21/34. In the nested rows the place of the bar decides: (x/2)/3 = 1 gives 6, but x/(2/3) = 1
    // gives 2/3.
    const struct
    {
        const char* equation;
        const char* answer;
    } rows[] = {
        {"x/9 - 9 = -2", "{63}"},
        {"x/-3 = 2", "{-6}"},
        {"(3x)/4 = x/2 + 1", "{4}"},
        {"x/2 + 1/3 = 0", "{-2 / 3}"},
        {"-x/7 + 1/2 = 2x/3", "{21 / 34}"},
        {"2(x/3 - 1/4) = x/6", "{1}"},
        {"(x/2)/3 = 1", "{6}"},
        {"x/(2/3) = 1", "{2 / 3}"},
        {"y/5 + 2 = 3", "{5}"},
        {"x/4 = x/4 + 1", "NO SOLUTIONS"},
        {"x/0 + 1 = 2", "NO SOLUTIONS"},
        {"1/x + 1 = 2", "{1}"},
        {"x/3 = 2147483647", "{6442450941}"},
    };
    for (const auto& row : rows) {
        MSolutionSet out;
        // A zero bottom is no refusal either: x/0 + 1 = 2 has to return true with an empty set.
        ASSERT_TRUE(MEquation(row.equation).solve(out)) << row.equation;
        EXPECT_STREQ(out.toText().constData(), row.answer) << row.equation;
    }
}

} // namespace test_solvers
