// The equation and inequality solvers: the edge cases of the factor walk, the candidate check and
// the undefined values, then a few hundred seeded equations (polynomial, rational, exponential with
// base e, radical, high binomial) and inequalities judged by SymPy.

#include "objects/mbinaryrelation.h"
#include "objects/minequality.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"

#include "expression/mexpression.h"
#include "oraclesupport.h"
#include "sympytext.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_mrelationsolve {

namespace {

MExpression rx(const char* text)
{
    MExpression e(text);
    e.transform(MTransformOp::TidyLeaves);
    return e;
}

std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

} // namespace

TEST(RelationsSolve, FactorWalkIdentitiesAndExclusions)
{
    struct Row
    {
        const char* equation;
        bool multiplicities;
        const char* answer; // the set's plain text
    };
    const Row rows[] = {
        {"2x + 3x = 10", false, "{2}"},
        {"x + 1 = x + 1", false, "{ All real numbers. }"},
        {"x = x + 1", false, "NO SOLUTIONS"},
        {"x/x = 1", false, "All reals except {0}"},
        {"(x-1)^2*(x+2) = 0", true, "{1 mult. 2, -2}"},
        {"(x-1)^2*(x+2) = 0", false, "{1, -2}"},
        {"5x^3 = 0", true, "{0 mult. 3}"},
        {"x^2 - 5x + 6 = 0", false, "{3, 2}"},
        // A denominator's zero is not a solution even where the numerators agree.
        {"x/(x-1) = 1/(x-1)", false, "NO SOLUTIONS"},
        {"(x^2-4)/(x-2) = 0", false, "{-2}"},
        {"1/(x-2) + 1/x = 0", false, "{1}"},
        {"3 = 3", false, nullptr},
        {"x + y = 1", false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.equation);
        const MEquation e(row.equation);
        ASSERT_FALSE(e.isIllegal());
        MSolutionSet s;
        s.setKeepMultiplicities(row.multiplicities);
        s.addSolution(rx("99"));
        if (!row.answer) {
            // No variable or two: false and the set as it was.
            EXPECT_FALSE(e.solve(s));
            EXPECT_EQ(text(s.toText()), "{99}");
            continue;
        }
        EXPECT_TRUE(e.solve(s));
        EXPECT_EQ(text(s.toText()), row.answer);
    }
}

TEST(RelationsSolve, ExcludedValuesOfBothSides)
{
    struct Row
    {
        const char* equation;
        const char* excluded;
    };
    const Row rows[] = {
        {"1/(x-2) + 1/x = 5", "{2, 0}"},
        {"x^2 = 1/(x+3)", "{-3}"},
        {"x^x = 1", "{0}"},
        {"x^2 + 1 = 3x", "NO SOLUTIONS"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.equation);
        EXPECT_EQ(text(MEquation(row.equation).excludedValues().toText()), row.excluded);
    }
}

TEST(RelationsSolve, CheckSolutionsRejectsWhatDoesNotFit)
{
    // Squaring sqrt(x) = x - 2 brings in 1, where the root side is 1 and the other side -1.
    const MEquation e("sqrt(x) = x - 2");
    MSolutionSet candidates;
    candidates.addSolution(rx("4"));
    candidates.addSolution(rx("1"));
    MSolutionSet rejected;
    rejected.addSolution(rx("7"));
    ASSERT_TRUE(e.checkSolutions(candidates, rejected));
    EXPECT_EQ(text(rejected.toText()), "{1}");

    // Exact roots far from 1 survive the check of their values.
    const MEquation big("x^2 = 2000000");
    MSolutionSet roots;
    ASSERT_TRUE(big.solve(roots));
    MSolutionSet none;
    ASSERT_TRUE(big.checkSolutions(roots, none));
    EXPECT_TRUE(none.isEmpty()) << text(none.toText());

    // A candidate at which a side is undefined is rejected.
    MSolutionSet atPole;
    atPole.addSolution(rx("0"));
    ASSERT_TRUE(MEquation("1/x = 1").checkSolutions(atPole, rejected));
    EXPECT_EQ(rejected.count(), 1);

    // Only lists are checked, and only with one variable.
    MSolutionSet all;
    all.setState(MSolutionSet::AllReals);
    EXPECT_FALSE(e.checkSolutions(all, rejected));
    EXPECT_FALSE(MEquation("x = y").checkSolutions(candidates, rejected));
    EXPECT_TRUE(rejected.isEmpty());
}

TEST(RelationsSolve, SolveForOneLetter)
{
    struct Row
    {
        const char* equation;
        char letter;
        const char* result; // null: cannot isolate
    };
    const Row rows[] = {
        {"3x^2 = 12", 'x', "x^2 = 4"},
        {"3x + 2x^2 = 5", 'x', nullptr},
        {"2x + 4y = 8", 'y', "y = -x/2 + 2"},
        {"x/2 = y/3", 'x', "x = 2y/3"},
        {"y = 5", 'x', nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.equation);
        MEquation out(rx("7"), rx("7"));
        const int r = MEquation(row.equation).solveFor(row.letter, out, MTransformOp::ExpandedForm);
        if (!row.result) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(text(out.toText()), "7 = 7");
            continue;
        }
        ASSERT_EQ(r, 1);
        EXPECT_TRUE(out == MEquation(row.result)) << text(out.toText());
    }
}

TEST(RelationsSolve, LinearInequalities)
{
    struct Row
    {
        const char* inequality;
        const char* answer; // null: not solved
    };
    const Row rows[] = {
        {"3 - 2x < 7", "x > -2"},
        {"x/4 >= 1", "x >= 4"},
        {"-2x >= 6", "x <= -3"},
        {"5 > x + 1", "x < 4"},
        {"x + 1 <> 3", "x <> 2"},
        {"(x+1)/(-2) < 1", "x > -3"},
        {"x^2 < 4", nullptr},
        {"1/x < 4", nullptr},
        {"x + y < 1", nullptr},
        {"3 < 4", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inequality);
        const MInequality q(row.inequality);
        ASSERT_TRUE(q.isValid());
        MInequality out("z < 9");
        const bool solved = q.solve(out);
        if (!row.answer) {
            EXPECT_FALSE(solved);
            EXPECT_EQ(text(out.toText()), "z < 9");
            continue;
        }
        ASSERT_TRUE(solved);
        EXPECT_TRUE(out == MInequality(row.answer)) << text(out.toText());
    }
}

TEST(RelationsSolve, TranscendentalFactorsKeepOnlyTrueRoots)
{
    struct Row
    {
        const char* equation;
        const char* answer;
    };
    const Row rows[] = {
        // Squaring brings in 1 and -3, where the root side is positive and the other negative.
        {"sqrt(x) = x - 2", "{4}"},
        {"sqrt(x+7) = x + 1", "{2}"},
        {"abs(x - 1) = 3", "{4, -2}"},
        // Dropping the bars gives -4 and 2; at -4 the right side is negative.
        {"abs(2x+1) = x + 5", "{4, -2}"},
        {"abs(x) = -2", "NO SOLUTIONS"},
        {"log(2, x) + log(2, x - 2) = 3", "{4}"},
        {"2^x = 8", "{3}"},
        {"1/x = x", "{1, -1}"},
        // General solutions cannot be checked by value and stay.
        {"2sin(x) - 1 = 0", "{30 + 360n, 150 + 360n}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.equation);
        const MEquation e(row.equation);
        ASSERT_FALSE(e.isIllegal());
        MSolutionSet s;
        EXPECT_TRUE(e.solve(s));
        EXPECT_EQ(text(s.toText()), row.answer);
    }

    // A domain turns general solutions into the values inside it.
    const MEquation t("2sin(x) - 1 = 0");
    MSolutionSet inDomain;
    const MRealInterval domain(0, true, 720, true);
    ASSERT_TRUE(t.solve(inDomain, &domain));
    ASSERT_EQ(inDomain.count(), 4);
    const double expected[] = {30, 390, 150, 510};
    for (int i = 0; i < 4; ++i) {
        double v = 0;
        ASSERT_TRUE(inDomain.solution(i)->evaluate(v));
        EXPECT_NEAR(v, expected[i], 1e-9);
    }
}

namespace {

struct AnswerRow
{
    const char* equation;
    const char* answer; // the set's plain text; null: refused, the set as it was
    bool multiplicities = false;
};

void expectAnswers(const std::vector<AnswerRow>& rows)
{
    for (const AnswerRow& row : rows) {
        SCOPED_TRACE(row.equation);
        const MEquation e(row.equation);
        ASSERT_FALSE(e.isIllegal());
        MSolutionSet s;
        s.setKeepMultiplicities(row.multiplicities);
        s.addSolution(rx("99"));
        const bool solved = e.solve(s);
        if (!row.answer) {
            // A solver that cannot give the whole answer says so; it never claims "no solution".
            EXPECT_FALSE(solved) << text(s.toText());
            continue;
        }
        EXPECT_TRUE(solved);
        EXPECT_EQ(text(s.toText()), row.answer);
    }
}

} // namespace

// e is a number only as a factor: as the base of a power or of a logarithm it is no 1.
TEST(RelationsSolve, EulersNumberAsABase)
{
    struct Row
    {
        const char* equation;
        std::vector<double> values;
    };
    const Row rows[] = {
        {"e^(x - 1) = e^1", {2}},
        {"e^x = 3", {std::log(3.0)}},
        {"2e^x = 6", {std::log(3.0)}},
        {"x = ln(3)", {std::log(3.0)}},
        {"e^(2x) = e", {0.5}},
        {"ln(x) = 2", {std::exp(2.0)}},
        {"ln(x) = -5/3", {std::exp(-5.0 / 3)}},
        {"3ln(x) + 6 = 1", {std::exp(-5.0 / 3)}},
        {"e x = 2", {2 / std::exp(1.0)}},
        // e as a coefficient of a quadratic or a binomial stays a number.
        {"e x^2 = 1", {std::exp(-0.5), -std::exp(-0.5)}},
        {"x^3 = e^5", {std::exp(5.0 / 3)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.equation);
        MSolutionSet s;
        ASSERT_TRUE(MEquation(row.equation).solve(s)) << text(s.toText());
        ASSERT_EQ(s.count(), int(row.values.size())) << text(s.toText());
        for (int i = 0; i < s.count(); ++i) {
            double v = 0;
            ASSERT_TRUE(s.solution(i)->evaluate(v)) << text(s.toText());
            EXPECT_NEAR(v, row.values[size_t(i)], 1e-12);
        }
    }
}

// Isolating the root of sqrt(4p) + 3 = p squares a quotient; what the factored form leaves of it
// is a quadratic only once multiplied out.
TEST(RelationsSolve, RadicalsWithCoefficients)
{
    expectAnswers({
        {"sqrt(4p) + 3 = p", "{9}"},
        {"2sqrt(x) + 3 = x", "{9}"},
        {"3sqrt(x-1) = x - 1", "{1, 10}"},
        {"5 - 2sqrt(x) = x - 3", "{4}"},
        {"x = ((x-3)/2)^2", "{1, 9}"},
    });
}

// Powers above 64 stay power nodes: their degree is still the exponent's.
TEST(RelationsSolve, HighPowersKeepTheirDegree)
{
    expectAnswers({
        {"x^65 = 1", "{1}"},
        {"x^100 = 1", "{1, -1}"},
        {"x^100 = -3", "NO SOLUTIONS"},
        {"x^999 = 1", "{1}"},
        {"x^65535 = 1", "{1}"},
        {"2x^65 = -2", "{-1}"},
        {"x^2147483648 = 0", "{0}"},
        {"(x-1)^70 = 0", "{1 mult. 70}", true},
        // A multiplicity beyond the int range cannot be written down.
        {"x^2147483648 = 0", nullptr, true},
        {"x^2147483648 = 1", nullptr},
        {"(x+1)^(3/2) = 8", nullptr},
    });
}

// A typed decimal names an exact fraction: the answers are the fractions, not values rounded to
// twelve digits, and the relation still turns round for a negative coefficient.
TEST(RelationsSolve, DecimalCoefficientsSolveExactly)
{
    struct Row
    {
        const char* relation;
        const char* answer; // the solution's text
    };
    const Row inequalities[] = {
        {"0.3x < 1", "x < 10 / 3"},
        {"-0.3x <= 1", "x >= -10 / 3"},
        {"1.5x + 0.25 > 2", "x > 7 / 6"},
        {"0.125x >= 0.1", "x >= 4 / 5"},
        {"x/0.7 < 2", "x < 7 / 5"},
    };
    for (const Row& row : inequalities) {
        SCOPED_TRACE(row.relation);
        MInequality out;
        ASSERT_TRUE(MInequality(row.relation).solve(out));
        EXPECT_EQ(text(out.toText()), row.answer);
    }
    const Row equations[] = {
        {"0.3x = 1", "{10 / 3}"},
        {"1.2x - 0.7 = 0.1x", "{7 / 11}"},
        {"0.5x^2 = 0.02", "{1 / 5, -1 / 5}"},
    };
    for (const Row& row : equations) {
        SCOPED_TRACE(row.relation);
        MSolutionSet s;
        ASSERT_TRUE(MEquation(row.relation).solve(s));
        EXPECT_EQ(text(s.toText()), row.answer);
    }
    // Solving for a letter, as the substitution of a system does.
    MEquation y;
    ASSERT_EQ(MEquation("0.3x + y = 1").solveFor('y', y, MTransformOp::ExpandedForm), 1);
    MEquation x;
    MEquation substituted("x - y = 0");
    MExpression left = substituted.leftRef();
    left.substitute('y', y.rightRef(), true);
    ASSERT_EQ(MEquation(left, MExpression(0)).solveFor('x', x, MTransformOp::ExpandedForm), 1);
    EXPECT_EQ(text(x.toText()), "x = 10 / 13");
    // The equations keep the numbers they were given.
    EXPECT_EQ(text(MEquation("0.3x = 1").toText()), "0.3x = 1");
}

// Shapes a topic asks that once found no method: a binomial of odd or even degree, a function with
// a value outside its range, equal powers of e, and an even power that no real number reaches.
TEST(RelationsSolve, EquationsOnceRefused)
{
    expectAnswers({
        {"2x^5 = 486", "{3}"},
        {"-2x^5 = 486", "{-3}"},
        {"2x^6 + 5 = 3", "NO SOLUTIONS"},
        {"x^6 + 1 = 0", "NO SOLUTIONS"},
        {"2sin(x) = 4", "NO SOLUTIONS"},
        {"3cos(x) + 7 = 2", "NO SOLUTIONS"},
        {"e^(2x) = e^(x+1)", "{1}"},
        {"e^(3x - 2) = e^(x + 4)", "{3}"},
        {"2^(2x) = 2^(x + 3)", "{3}"},
    });
}

// Each sign of the bars holds only where the argument has that sign.
TEST(RelationsSolve, AbsoluteValueCasesKeepTheirSign)
{
    expectAnswers({
        // The negative case is an identity, but only for m <= 1/2: no set holds that.
        {"abs(2m-1) = -2m+1", nullptr},
        {"abs(x) = x", nullptr},
        {"abs(x^2+1) = x^2+1", "{ All real numbers. }"},
        {"abs(x) + 1 = 0", "NO SOLUTIONS"},
        {"abs(x) = 2x - 3", "{3}"},
        {"abs(abs(x) - 1) = 2", "{3, -3}"},
        {"abs(x - 1) = 3", "{4, -2}"},
    });
}

// ---- Seeded cases judged by SymPy ----------------------------------------------------------------

namespace {

// One equation or inequality in two spellings: ours (linear text) and SymPy's.
struct Case
{
    std::string family;
    std::string ours;
    std::string lhs;
    std::string rhs;
};

class CaseMaker
{
public:
    explicit CaseMaker(unsigned seed)
        : m_rng(seed)
    {
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    int nonZero(int lo, int hi)
    {
        int v = 0;
        for (int i = 0; i < 100 && v == 0; ++i)
            v = pick(lo, hi);
        return v == 0 ? 1 : v;
    }

    // (x - r) in both spellings.
    static std::string shifted(int r)
    {
        std::ostringstream s;
        s << "(x " << (r < 0 ? "+ " : "- ") << std::abs(r) << ")";
        return s.str();
    }
    // " + k" or " - k", the same in both spellings.
    static std::string plus(int k)
    {
        std::ostringstream s;
        s << (k < 0 ? " - " : " + ") << std::abs(k);
        return s.str();
    }

    Case make(int family)
    {
        std::ostringstream ours, lhs, rhs;
        switch (family) {
        case 0: { // linear on both sides, identities and contradictions among them
            const int a = nonZero(-5, 5), b = pick(-9, 9), c = pick(0, 3) == 0 ? a : pick(-5, 5),
                      d = pick(-9, 9);
            ours << a << "x + " << b << " = " << c << "x + " << d;
            lhs << a << "*x + " << b;
            rhs << c << "*x + " << d;
            return {"linear", ours.str(), lhs.str(), rhs.str()};
        }
        case 1: { // quadratic from its roots, or with random coefficients
            if (pick(0, 1)) {
                const int k = nonZero(-3, 3), r = pick(-6, 6), s = pick(-6, 6);
                ours << k << "*" << shifted(r) << "*" << shifted(s) << " = 0";
                lhs << k << "*" << shifted(r) << "*" << shifted(s);
            } else {
                const int a = nonZero(-4, 4), b = pick(-9, 9), c = pick(-9, 9);
                ours << a << "x^2 + " << b << "x + " << c << " = 0";
                lhs << a << "*x**2 + " << b << "*x + " << c;
            }
            return {"quadratic", ours.str(), lhs.str(), "0"};
        }
        case 2: { // factored products with repeated factors
            const int r = pick(-5, 5), s = pick(-5, 5), m = pick(1, 3), p = nonZero(-3, 3), q = pick(-6, 6);
            ours << shifted(r) << "^" << m << "*" << shifted(s) << "*(" << p << "x + " << q << ") = 0";
            lhs << shifted(r) << "**" << m << "*" << shifted(s) << "*(" << p << "*x + " << q << ")";
            return {"factored", ours.str(), lhs.str(), "0"};
        }
        case 4: { // exponentials and logarithms with base e
            const int a = nonZero(-4, 4), b = nonZero(-3, 3), c = pick(-4, 4), d = pick(-6, 6),
                      f = pick(-9, 9), k = pick(-3, 3);
            switch (pick(0, 3)) {
            case 0:
                ours << a << "*e^(" << b << "x" << plus(c) << ")" << plus(d) << " = " << f;
                lhs << a << "*exp(" << b << "*x" << plus(c) << ")" << plus(d);
                rhs << f;
                break;
            case 1:
                ours << "e^(" << b << "x" << plus(c) << ") = e^(" << k << ")";
                lhs << "exp(" << b << "*x" << plus(c) << ")";
                rhs << "exp(" << k << ")";
                break;
            case 2:
                ours << "ln(" << b << "x" << plus(c) << ") = " << k;
                lhs << "log(" << b << "*x" << plus(c) << ")";
                rhs << k;
                break;
            default:
                ours << a << "*ln(x)" << plus(d) << " = " << f;
                lhs << a << "*log(x)" << plus(d);
                rhs << f;
                break;
            }
            return {"exponential", ours.str(), lhs.str(), rhs.str()};
        }
        case 5: { // a root with coefficients inside and out, a linear side
            const int a = nonZero(-3, 3), b = nonZero(-4, 4), c = pick(-6, 6), d = pick(-6, 6),
                      e = pick(-2, 2), f = pick(-6, 6);
            ours << a << "*sqrt(" << b << "x" << plus(c) << ")" << plus(d) << " = " << e << "x" << plus(f);
            lhs << a << "*sqrt(" << b << "*x" << plus(c) << ")" << plus(d);
            rhs << e << "*x" << plus(f);
            return {"radical", ours.str(), lhs.str(), rhs.str()};
        }
        case 6: { // a x^n + c = d with n above the repeated-factor bound
            const int exponents[] = {999, 65535};
            const int n = pick(0, 9) == 0 ? exponents[pick(0, 1)] : pick(65, 160);
            const int a = nonZero(-4, 4), c = pick(-9, 9), d = pick(-9, 9);
            ours << a << "x^" << n << plus(c) << " = " << d;
            lhs << a << "*x**" << n << plus(c);
            rhs << d;
            return {"binomial", ours.str(), lhs.str(), rhs.str()};
        }
        default: { // rational: poles leave the answer
            // SymPy cancels a common factor before solving, so the two shifts differ where a
            // factor could cancel; the pole of a cancelled factor is checked by the table above.
            const int r = pick(-5, 5), k = pick(-4, 4);
            int s = pick(-5, 5);
            if (s == r)
                s = r + pick(1, 3);
            switch (pick(0, 2)) {
            case 0:
                ours << shifted(r) << "/" << shifted(s) << " = " << k;
                lhs << shifted(r) << "/" << shifted(s);
                rhs << k;
                break;
            case 1:
                ours << shifted(r) << "*" << shifted(s) << "/" << shifted(r) << " = 0";
                lhs << shifted(r) << "*" << shifted(s) << "/" << shifted(r);
                rhs << 0;
                break;
            default:
                ours << "1/" << shifted(r) << " + 1/" << shifted(s) << " = " << k;
                lhs << "1/" << shifted(r) << " + 1/" << shifted(s);
                rhs << k;
                break;
            }
            return {"rational", ours.str(), lhs.str(), rhs.str()};
        }
        }
    }

private:
    std::mt19937 m_rng;
};

std::string decimals(const MSolutionSet& s)
{
    std::ostringstream out;
    out.precision(17);
    MExpression v;
    for (int i = 0; s.solutionAt(i, v); ++i) {
        double d = 0;
        if (!v.evaluate(d))
            return "UNEVALUATED";
        out << (i ? "," : "") << d;
    }
    return out.str();
}

} // namespace

TEST(RelationsSolve, SeededAnswersAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    {
        std::ofstream& out = oracle.cases();
        CaseMaker maker(5102);
        // Polynomial and rational families, then e as a base, roots with coefficients and high
        // binomials from a stream of their own.
        CaseMaker transcendental(5103);
        for (int i = 0; i < 336; ++i) {
            const Case c = i < 240 ? maker.make(i % 4) : transcendental.make(4 + i % 3);
            const MEquation e(c.ours.c_str());
            EXPECT_FALSE(e.isIllegal()) << c.ours;
            MSolutionSet s;
            const bool solved = e.solve(s);
            s.removeImaginary();
            const char* state = !solved                     ? "FAILED"
                : s.state() == MSolutionSet::AllReals       ? "ALL"
                : s.state() == MSolutionSet::AllRealsExcept ? "ALLEXCEPT"
                                                            : "LIST";
            out << "E\t" << c.family << '\t' << c.lhs << '\t' << c.rhs << '\t' << state << '\t' << decimals(s)
                << '\n';
            ++lines;
        }
        const char* ops[] = {"<", "<=", ">", ">="};
        for (int i = 0; i < 80; ++i) {
            const int a = maker.nonZero(-6, 6), b = maker.pick(-9, 9), c = maker.pick(-6, 6),
                      d = maker.pick(-9, 9);
            const int den = maker.nonZero(-4, 4);
            if (a == c * den)
                continue;
            const char* op = ops[i % 4];
            std::ostringstream ours, lhs, rhs;
            ours << "(" << a << "x + " << b << ")/" << den << " " << op << " " << c << "x + " << d;
            lhs << "(" << a << "*x + " << b << ")/" << den;
            rhs << c << "*x + " << d;
            const MInequality q(ours.str().c_str());
            MInequality answer;
            std::string ourOp = "FAILED";
            std::string value = "0";
            if (q.solve(answer)) {
                ourOp = MInequality::bracketSign(answer.relationCode());
                double v = 0;
                std::ostringstream vs;
                vs.precision(17);
                if (answer.leftRef() == MExpression("x") && answer.rightRef().evaluate(v))
                    vs << v;
                else
                    vs << "nan";
                value = vs.str();
            }
            out << "I\tlinear\t" << lhs.str() << '\t' << op << '\t' << rhs.str() << '\t' << ourOp << '\t'
                << value << '\n';
            ++lines;
        }
        // The shapes that once found no method (binomials of degree 3 to 8, a function with a value
        // outside its range, powers of one base on both sides), and decimal coefficients, whose
        // answers are judged as the exact fractions the decimals name.
        std::mt19937 rng(5104);
        const auto pick
            = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
        const auto nonZero = [&](int low, int high) {
            int v = 0;
            while (v == 0)
                v = pick(low, high);
            return v;
        };
        const auto decimal = [&]() {
            std::ostringstream d;
            const int n = pick(-99, 99);
            d << (n < 0 ? "-" : "") << std::abs(n) / 10 << '.' << std::abs(n) % 10;
            return d.str();
        };
        for (int i = 0; i < 200; ++i) {
            std::ostringstream ours, lhs, rhs;
            const char* family = "refused";
            switch (i % 5) {
            case 0: { // a x^n + c = d, often a perfect power
                const int n = pick(3, 8), a = nonZero(-3, 3), c = pick(-9, 9), r = pick(-3, 3);
                long long d = c;
                if (pick(0, 1)) {
                    long long p = a;
                    for (int k = 0; k < n; ++k)
                        p *= r;
                    d += p;
                } else {
                    d = pick(-20, 20);
                }
                ours << a << "x^" << n << " + " << c << " = " << d;
                lhs << a << "*x**" << n << " + " << c;
                rhs << d;
                break;
            }
            case 1: { // k f(x) + c = d with (d - c) / k outside [-1, 1]
                const char* f = pick(0, 1) ? "sin" : "cos";
                const int k = nonZero(-4, 4), c = pick(-5, 5);
                const int d = c + (pick(0, 1) ? 1 : -1) * (std::abs(k) + pick(1, 6));
                ours << k << f << "(x) + " << c << " = " << d;
                lhs << k << "*" << f << "(x) + " << c;
                rhs << d;
                break;
            }
            case 2: { // b^(a x + p) = b^(c x + q)
                int a = nonZero(-4, 4), c = nonZero(-4, 4);
                if (a == c)
                    c = a + 1;
                const int p = pick(-6, 6), q = pick(-6, 6);
                const bool euler = pick(0, 1);
                const char* base = euler ? "e" : "2";
                ours << base << "^(" << a << "x + " << p << ") = " << base << "^(" << c << "x + " << q << ")";
                const char* sb = euler ? "E" : "2";
                lhs << sb << "**(" << a << "*x + " << p << ")";
                rhs << sb << "**(" << c << "*x + " << q << ")";
                break;
            }
            default: { // decimals: a x + b = c x + d, or the inequality
                family = "decimal";
                std::string a = decimal(), b = decimal(), c = decimal(), d = decimal();
                if (a == c)
                    c = a == "1.5" ? "2.5" : "1.5";
                ours << a << "x + " << b << (i % 5 == 3 ? " = " : " < ") << c << "x + " << d;
                lhs << a << "*x + " << b;
                rhs << c << "*x + " << d;
                if (i % 5 == 4) {
                    const MInequality q(ours.str().c_str());
                    MInequality answer;
                    std::string op = "FAILED", value = "0";
                    if (q.solve(answer) && answer.leftRef() == MExpression("x")) {
                        op = MInequality::bracketSign(answer.relationCode());
                        value = sympyText(answer.rightRef());
                    }
                    out << "IX\t" << family << '\t' << lhs.str() << "\t<\t" << rhs.str() << '\t' << op << '\t'
                        << value << '\n';
                    ++lines;
                    continue;
                }
                break;
            }
            }
            const MEquation e(ours.str().c_str());
            EXPECT_FALSE(e.isIllegal()) << ours.str();
            MSolutionSet s;
            const bool solved = e.solve(s);
            s.removeImaginary();
            if (std::string(family) == "decimal") {
                std::string values;
                for (int k = 0; k < s.count(); ++k)
                    values += (k ? ";" : "") + sympyText(*s.solution(k));
                out << "EX\t" << family << '\t' << lhs.str() << '\t' << rhs.str() << '\t'
                    << (solved && s.state() == MSolutionSet::List ? "LIST" : "FAILED") << '\t' << values
                    << '\n';
            } else {
                out << "E\t" << family << '\t' << lhs.str() << '\t' << rhs.str() << '\t'
                    << (solved && s.state() == MSolutionSet::List ? "LIST" : "FAILED") << '\t' << decimals(s)
                    << '\n';
            }
            ++lines;
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_solveset.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, lines));
}

} // namespace test_mrelationsolve
