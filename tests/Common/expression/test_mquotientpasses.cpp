// Polynomial division, cancellation across the fraction bar and negative exponents, through the
// passes themselves and through operation 603, judged by SymPy's div on seeded random quotients.
// KELBOR_ORACLE_CASES sets the oracle's count (a developer run uses 100000).

#include "passhelpers.h"
#include "sympytext.h"

#include "expression/simplify/mquotientpasses.h"
#include "oraclesupport.h"
#include "testsupport.h"
#include "values/mtransformoptions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

namespace test_mquotientpasses {

using namespace passtest;

namespace {

// An invalid tree has no text worth comparing, so it becomes a fixed word that shows up in a
// failure message as an ordinary mismatch.
std::string textOf(const MExpression& e)
{
    return e.isValid() ? sympyText(e) : "ILLEGAL";
}

// The tree is held as a builder because the passes rewrite their operand in place. The builders
// capture the test's letters by reference, so they must run while those letters are in scope.
struct Row
{
    const char* name;
    std::function<MExpression()> build;
    const char* expected;
};

// Coefficient and letter power sit together in one term, without going through the multiplication
// operator, so rows can test the passes on that shape directly.
MExpression leaf(int coefficient, char letter, int exponent)
{
    return MExpression(MTerm(MNumber(coefficient), MVariableEntry(letter, exponent)));
}

} // namespace

TEST(QuotientDivision, Operation603Table)
{
    const MExpression x = v('x'), y = v('y');
    // Results are compared as text, so the order and form of the terms count, not just the value.
    // In the rational row, 2x^3 + 1 over 2x + 1 gives x^2, which leaves -x^2 + 1; then -x/2 leaves
    // x/2 + 1; then 1/4 leaves 3/4, which stays over the divisor.
    const Row rows[] = {
        {"exact", [&] { return ((x ^ n(2)) + n(3) * x + n(2)) / (x + n(1)); }, "((1*x) + (2))"},
        {"with remainder", [&] { return ((x ^ n(2)) + n(1)) / (x + n(1)); },
            "((1*x) + (-1) + ((2))/(((1*x) + (1))))"},
        {"monomial split", [&] { return (n(2) * x + n(4)) / n(2); }, "((1*x) + (2))"},
        {"monomial split with letters", [&] { return ((x ^ n(2)) + n(2) * x) / v('x', 2); },
            "((1) + ((2))/((1*x)))"},
        {"rational quotient", [&] { return (n(2) * (x ^ n(3)) + n(1)) / (n(2) * x + n(1)); },
            "((1*x**(2)) + (Rational(-1,2)*x) + (Rational(1,4)) + ((Rational(3,4)))/(((2*x) + (1))))"},
        {"numerator of lower degree stays", [&] { return ((x ^ n(2)) + n(1)) / ((x ^ n(3)) + n(1)); },
            "(((1*x**(2)) + (1)))/(((1*x**(3)) + (1)))"},
        {"second letter does not divide", [&] { return ((x ^ n(2)) + y) / (x + n(1)); },
            "(((1*x**(2)) + (1*y)))/(((1*x) + (1)))"},
        {"root is no polynomial", [&] { return (root(n(2), x) + n(1)) / (x + n(1)); },
            "((root((1*x), (2)) + (1)))/(((1*x) + (1)))"},
        {"equal parts written apart", [&] { return (n(3) - n(3) * x) / (leaf(-3, 'x', 1) + n(3)); }, "(1)"},
        {"two letters divide", [&] { return ((x ^ n(2)) - (y ^ n(2))) / (x - y); }, "((1*x) + (1*y))"},
    };
    for (const Row& row : rows) {
        MExpression e = row.build();
        // The transform reports true for the rows that stay undivided as well, so only the text
        // below tells whether a division took place.
        EXPECT_TRUE(e.transform(MTransformOp::ExpandedFormWithDivision)) << row.name;
        EXPECT_EQ(textOf(e), row.expected) << row.name;
    }
}

TEST(QuotientDivision, RefusalsLeaveOutputsAlone)
{
    const MExpression x = v('x');
    // Two different, recognisable values: if a refused call wrote to either output, the checks
    // after the calls would see it.
    MExpression q(7), r(8);
    // A single term leaf is no divisor with terms; a root is no polynomial; lower degree refuses.
    EXPECT_FALSE(polynomialDivide((x ^ n(2)) + n(1), v('x', 1), q, r));
    EXPECT_FALSE(polynomialDivide(root(n(2), x) + n(1), x + n(1), q, r));
    EXPECT_FALSE(polynomialDivide(x + n(1), (x ^ n(2)) + n(1), q, r));
    EXPECT_TRUE(q.equalsInteger(7));
    EXPECT_TRUE(r.equalsInteger(8));
}

TEST(QuotientDivision, HugeDegreesComeBackUndivided)
{
    const MExpression x = v('x');
    // Each would write a quotient of a million terms: refused at once, the quotient kept.
    for (MExpression e : {(x ^ n(1000000)) / (x + n(1)), (x ^ n(1000000000)) / (x + n(1)),
             ((x + n(1)) ^ n(999999)) / (x + n(2)), (n(2) ^ n(1000000)) / (x + n(1))}) {
        // Leaving the quotient alone still counts as success. The loop takes each tree by value
        // because the elements of an initializer list are const and the transform changes its
        // operand.
        ASSERT_TRUE(e.transform(MTransformOp::ExpandedFormWithDivision));
        EXPECT_TRUE(e.isValid());
        // A division with a remainder would put a sum at the top, so the kind is enough to show
        // that nothing was divided.
        EXPECT_EQ(e.kind(), MExpression::Quotient);
    }
}

TEST(QuotientCancel, VariantsAndSigns)
{
    const MExpression x = v('x');
    // Variant 1 writes the net power above the bar, variant 2 writes it below with the exponent
    // negated: x^5/x^2 has 5 - 2 = 3, giving x^3 or 1/x^(-3).
    struct CancelRow
    {
        const char* name;
        std::function<MExpression()> build;
        const char* variant1;
        const char* variant2;
    };
    // Opposite bases cancel with a sign of -1 to the exponent: -1 for a cube, 1 for a square.
    // Where no power is left over, both variants agree. Number coefficients stay on their own
    // side, so x^2 over 3x^5 keeps the 3 below in both.
    const CancelRow rows[] = {
        {"x^5/x^2", [&] { return pw(x, n(5)) / pw(x, n(2)); }, "((1*x))**((3))", "((1))/(((1*x))**((-3)))"},
        {"x^2/x^5", [&] { return pw(x, n(2)) / pw(x, n(5)); }, "((1*x))**((-3))", "((1))/(((1*x))**((3)))"},
        {"(-x)^3/x^3 odd sign", [&] { return pw(-x, n(3)) / pw(x, n(3)); }, "(-1)", "(-1)"},
        {"(-x)^2/x^2 even sign", [&] { return pw(-x, n(2)) / pw(x, n(2)); }, "(1)", "(1)"},
        {"power over its base", [&] { return pw(x + n(1), n(3)) / (x + n(1)); }, "(((1*x) + (1)))**((2))",
            "((1))/((((1*x) + (1)))**((-2)))"},
        {"power over a term leaf", [&] { return pw(x, n(2)) / leaf(3, 'x', 5); }, "(((1*x))**((-3)))/((3))",
            "((1))/(((3)*((1*x))**((3))))"},
        {"term leaf over a power", [&] { return leaf(6, 'x', 3) / pw(x, n(2)); }, "((6)*(1*x))",
            "((6))/(((1*x))**((-1)))"},
        {"opposite factors",
            [&] {
                // x - 1 is -1 times 1 - x, so the pair cancels to -1 and x + 1 remains.
                return product({x + n(1), x - n(1)}) / (n(1) - x);
            },
            "((-1)*((1*x) + (1)))", "((-1)*((1*x) + (1)))"},
    };
    for (const CancelRow& row : rows) {
        for (int variant : {1, 2}) {
            // Each variant needs a new tree, since the first call has already cancelled the
            // factors.
            MExpression e = row.build();
            EXPECT_TRUE(e.cancelCommonFactors(MTransformOp::ExpandedForm, variant, nullptr)) << row.name;
            EXPECT_EQ(textOf(e), variant == 1 ? row.variant1 : row.variant2)
                << row.name << " variant " << variant;
        }
    }
    // Nothing in common: false, and the tree is the same tree.
    MExpression none = product({x + n(1), v('y')}) / (x + n(2));
    const MExpression before(none);
    EXPECT_FALSE(none.cancelCommonFactors(MTransformOp::ExpandedForm, 1, nullptr));
    // This compares the trees as they stand. The equality operator also accepts different forms of
    // one value and would miss a rewrite.
    EXPECT_TRUE(none.isIdenticalTo(before));
    // Quotients inside other nodes are reached too.
    MExpression nested = MExpression(MExpression::Sin, new MExpression(pw(x, n(3)) / x), nullptr);
    EXPECT_TRUE(nested.cancelCommonFactors(MTransformOp::ExpandedForm, 1, nullptr));
    EXPECT_EQ(textOf(nested), "sin(((1*x))**((2))*pi/180)");
}

TEST(QuotientCancel, NegativeExponentsMove)
{
    const MExpression x = v('x'), y = v('y');
    struct MoveRow
    {
        const char* name;
        std::function<MExpression()> build;
        const char* variant1;
        const char* variant2;
    };
    // Variant 1 moves powers across the bar until their exponents are positive; variant 2 brings
    // powers up from below with negated exponents. For (x + 1)/(2x^2), variant 2 divides each term
    // by x^2, giving x^(1-2) + x^(-2), and leaves the 2 below.
    const MoveRow rows[] = {
        {"product",
            [&] {
                return product({pw(x, n(-2)), y});
            },
            "((1*y))/(((1*x))**((2)))", "(((1*x))**((-2))*(1*y))"},
        {"power", [&] { return pw(x, n(-2)); }, "((1))/(((1*x))**((2)))", "((1*x))**((-2))"},
        {"term leaf below", [&] { return n(1) / v('x', 2); }, "((1))/((1*x**(2)))", "((1*x))**((-2))"},
        {"both ways", [&] { return pw(x, n(-1)) / pw(y, n(-2)); }, "(((1*y))**((2)))/(((1*x))**((1)))",
            "(((1*x))**((-1))*((1*y))**((2)))"},
        {"sum over a monomial", [&] { return (x + n(1)) / leaf(2, 'x', 2); }, "(((1*x) + (1)))/((2*x**(2)))",
            "((((1*x))**((-1)) + ((1*x))**((-2))))/((2))"},
    };
    for (const MoveRow& row : rows) {
        for (int variant : {1, 2}) {
            MExpression e = row.build();
            // The return value is not checked: some rows already have the form a variant asks for,
            // such as x^(-2) under variant 2, and must come back unchanged.
            e.moveNegativeExponents(MTransformOp::ExpandedForm, variant, nullptr);
            EXPECT_EQ(textOf(e), variant == 1 ? row.variant1 : row.variant2)
                << row.name << " variant " << variant;
        }
    }
}

TEST(QuotientHelpers, CoefficientsFactorListsAndMultiples)
{
    const MExpression x = v('x'), y = v('y');
    MExpression q = leaf(6, 'x', 1) / leaf(4, 'y', 1);
    // 6 and 4 share the factor 2, so 6x/4y becomes 3x/2y; the letters are not touched.
    EXPECT_TRUE(q.reduceCoefficients());
    EXPECT_EQ(textOf(q), "((3*x))/((2*y))");
    MExpression sum = (x + n(1)) / (x + n(2));
    EXPECT_FALSE(sum.reduceCoefficients());

    // The first term leaf takes the sign; without one a -1 goes in front.
    MPointerArray<MExpression> factors;
    factors.append(new MExpression(x + n(1)));
    factors.append(new MExpression(leaf(3, 'y', 1)));
    negateFactorList(factors);
    EXPECT_EQ(textOf(*factors.at(1)), "(-3*y)");
    // With the term leaf gone only the sum is left, which sets up the second negation, where no
    // factor can take the sign.
    factors.deleteAt(1);
    factors.deleteAt(5); // outside: nothing
    factors.deleteAt(-1);
    ASSERT_EQ(factors.count(), 1);
    negateFactorList(factors);
    // The -1 goes in as a factor of its own at index 0, so the list grows by one.
    ASSERT_EQ(factors.count(), 2);
    EXPECT_TRUE(factors.at(0)->equalsInteger(-1));
    factors.deleteAll();

    struct LcmRow
    {
        MExpression a, b;
        const char* expected;
    };
    // Shared factors count once: (x + 1)^2 and (x + 1)(x - 1) give (x + 1)^2 (x - 1), which is x^3
    // + x^2 - x - 1. For -4 and 6 the result is -12, so a negative sign is not dropped.
    const LcmRow rows[] = {
        {(x ^ n(2)) - n(1), x + n(1), "((1*x**(2)) + (-1))"},
        {x, y, "(1*x*y)"},
        {(x ^ n(2)) + n(2) * x + n(1), (x ^ n(2)) - n(1), "((1*x**(3)) + (-1*x) + (1*x**(2)) + (-1))"},
        {n(2) * x + n(1), n(4) * x + n(2), "((4*x) + (2))"},
        // Numbers and monomials share their common number too.
        {n(8), n(12), "(24)"},
        {n(6) * x, n(4) * (x ^ n(2)), "(12*x**(2))"},
        {n(-4), n(6), "(-12)"},
    };
    for (const LcmRow& row : rows) {
        MExpression out;
        EXPECT_EQ(textOf(leastCommonMultiple(out, row.a, row.b)), row.expected);
    }
}

namespace {

// Sum of c_k x^k in a shuffled order, so the division has to sort.
MExpression randomPolynomial(std::mt19937& rng, int degree, bool allowGaps)
{
    std::uniform_int_distribution<int> coefficient(-9, 9);
    std::vector<MExpression> terms;
    for (int k = 0; k <= degree; ++k) {
        int c = coefficient(rng);
        // The leading coefficient is redrawn until it is nonzero, so the degree is exactly the one
        // asked for. Without gaps the constant is redrawn too; the middle terms may still vanish.
        if (k == degree || (!allowGaps && k == 0))
            while (c == 0)
                c = coefficient(rng);
        if (c != 0)
            terms.push_back(k == 0 ? MExpression(c) : leaf(c, 'x', k));
    }
    std::shuffle(terms.begin(), terms.end(), rng);
    // The leading term is never zero, so the list has at least one entry here.
    MExpression sum = terms[0];
    for (size_t i = 1; i < terms.size(); ++i)
        sum += terms[i];
    return sum;
}

} // namespace

TEST(QuotientDivisionOracle, AgreesWithSympyDiv)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const int cases = testsupport::oracleCaseCount("KELBOR_ORACLE_CASES", 300);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    {
        std::ofstream& out = oracle.cases();
        // The fixed seed repeats the same cases on each run with one standard library; another
        // library may draw and shuffle differently. Adding or reordering draws changes the cases
        // that follow.
        std::mt19937 rng(603);
        for (int i = 0; i < cases; ++i) {
            const int divisorDegree = std::uniform_int_distribution<int>(1, 3)(rng);
            // Adding to the divisor's degree keeps the dividend from being of lower degree, which
            // the division would refuse. Dividends reach degree 7 at most.
            const int dividendDegree = divisorDegree + std::uniform_int_distribution<int>(0, 4)(rng);
            const MExpression f = randomPolynomial(rng, dividendDegree, true);
            // The divisor keeps a constant term, so it always has two terms or more.
            const MExpression g = randomPolynomial(rng, divisorDegree, false);
            MExpression q, r;
            ASSERT_TRUE(polynomialDivide(f, g, q, r)) << sympyText(f) << " / " << sympyText(g);
            // A D line holds dividend, divisor, quotient and remainder, separated by tabs, so the
            // division's two outputs can be judged separately.
            out << "D\t" << sympyText(f) << '\t' << sympyText(g) << '\t' << sympyText(q) << '\t'
                << sympyText(r) << '\n';
            // The same pair goes through the whole transform, and a T line pairs the quotient as
            // given with the result.
            MExpression whole = f / g;
            ASSERT_TRUE(whole.transform(MTransformOp::ExpandedFormWithDivision));
            out << "T\t(" << sympyText(f) << ")/(" << sympyText(g) << ")\t" << textOf(whole) << '\n';
            lines += 2;
        }
    }
    const testsupport::OracleVerdict verdict = oracle.judge("check_division.py");
    // The verdict is checked against the number of lines written, two per case, so 300 cases
    // expect 600.
    EXPECT_TRUE(testsupport::judgedRight(verdict, lines));
}

} // namespace test_mquotientpasses
