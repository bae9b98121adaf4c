// Polynomial factoring: the strategies through the factored simplifier, the coefficient routes of
// quadratics and cubics, common factors of expressions, and the bounds that keep typed input cheap.

#include "notation/mlineartext.h"
#include "sympytext.h"

#include "expression/mexpression.h"
#include "expression/polynomial/mfactor.h"
#include "expression/polynomial/mintegerpolynomial.h"
#include "foundation/objects/clists.h"
#include "foundation/text/cstring.h"
#include "oraclesupport.h"
#include "testsupport.h"
#include "values/mtransformoptions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace test_mfactor {

namespace {

// An invalid expression becomes a fixed word, so a table row can expect that outcome and a failing
// comparison still prints something readable.
std::string text(const MExpression& e)
{
    return e.isValid() ? std::string(toLinearText(e).constData()) : "ILLEGAL";
}

std::string factored(const char* input, MTransformOptions* options = nullptr)
{
    MExpression e(input);
    // The simplifier leaves a tree alone when it already carries its normal form, so the tree is
    // marked raw first to make sure the work is really done.
    e.markRaw();
    e.simplifyFactored(options);
    return text(e);
}

// The reader's tree brought to sums of term leaves, the shape the strategies work on.
MExpression expanded(const char* input)
{
    MExpression e(input);
    e.markRaw();
    e.simplifyExpanded(nullptr);
    return e;
}

// Letter 0 stands for a plain number, and the power is then ignored. Building the leaf directly
// lets a test use a fraction coefficient without going through the reader.
MExpression leafOf(const MNumber& c, char letter = 0, int power = 0)
{
    return letter ? MExpression(MTerm(c, MVariableEntry(letter, power))) : MExpression(MTerm(c));
}

} // namespace

TEST(Factor, FactoredFormOfSums)
{
    // With this option at 0, x^4 + 4 stays a sum. By default it splits, because x^4 + 4 = (x^2 +
    // 2)^2 - (2x)^2, which needs a middle term added and taken away again.
    MTransformOptions noMiddle;
    noMiddle.factoringOption = 0;
    MTransformOptions noRationalizing;
    // With this step at 0 a root may stay in the denominator: 1/sqrt(2) keeps its form instead of
    // becoming sqrt(2)/2.
    noRationalizing.quotientStep = 0;
    struct Row
    {
        const char* input;
        MTransformOptions* options;
        const char* expected;
    };
    // Expected texts pin the order of the factors as well as their values. The size bound counts
    // after the common content is out: 20000x^2 + 10000 leaves the small 2x^2 + 1, while 10007 and
    // 10009 share no divisor and stay large.
    const Row rows[] = {
        {"6*x^2+12*x", nullptr, "6x (x + 2)"},
        {"x^4-5*x^2+4", nullptr, "(x - 2) (x + 2) (x - 1) (x + 1)"},
        {"x^4+4", nullptr, "(x^2 + 2x + 2) (x^2 - 2x + 2)"},
        {"x^4+4", &noMiddle, "x^4 + 4"},
        {"8*x^3+27*y^3", nullptr, "(2x + 3y) (4x^2 - 6xy + 9y^2)"},
        {"x^2-4*y^2", nullptr, "(x - 2y) (x + 2y)"},
        {"x^2+5*x*y+6*y^2", nullptr, "(x + 3y) (x + 2y)"},
        {"x*y+2*x+3*y+6", nullptr, "(y + 2) (x + 3)"},
        {"2*x^2*y+4*x*y^2", nullptr, "2xy (x + 2y)"},
        {"20000*x^2+10000", nullptr, "10000 (2x^2 + 1)"},
        {"10000*x^2-10000", nullptr, "10000 (x - 1) (x + 1)"},
        // Above the bound once the content is out: no search, the sum stays.
        {"10007*x^2+10009", nullptr, "10007x^2 + 10009"},
        {"x^2-1", nullptr, "(x - 1) (x + 1)"},
        {"x^2+2*x+1", nullptr, "(x + 1) ^ 2"},
        {"x^2+1", nullptr, "x^2 + 1"},
        {"x^2+x+1", nullptr, "x^2 + x + 1"},
        {"-x^2-2*x-1", nullptr, "(x + 1) (-x - 1)"},
        {"x+0", nullptr, "x"},
        {"(-1)*(-1)*x", nullptr, "x"},
        {"1/sqrt(2)", nullptr, "root(2, 2) / 2"},
        {"1/(1+sqrt(2))", nullptr, "-1 + root(2, 2)"},
        {"1/sqrt(2)", &noRationalizing, "1 / root(2, 2)"},
        {"1/(1+sqrt(2))", &noRationalizing, "1 / (1 + root(2, 2))"},
    };
    for (const Row& row : rows) {
        // The simplifier takes the options by mutable pointer, and two rows share noRationalizing.
        // Each run therefore gets its own copy, so nothing written during one row can reach the
        // next.
        MTransformOptions copy;
        // The assignment yields a reference to copy, so the pointer is to the copy and not to the
        // shared object. Rows without options pass null, which selects the default behaviour.
        MTransformOptions* options = row.options ? &(copy = *row.options) : nullptr;
        EXPECT_EQ(factored(row.input, options), row.expected) << row.input;
    }
}

TEST(Factor, LimitsAndDerivativesStayAsWritten)
{
    // On its own this sum would become (x - 1) (x + 1), so an unchanged tree below shows that the
    // surrounding node kept the factoring out.
    const MExpression sum("x^2-1");
    MExpression limit(MExpression::Limit, new MExpression(sum), new MExpression(MTerm('x', 1)));
    limit.appendChild(new MExpression(1));
    MExpression leibniz(MExpression::LeibnizNotation, new MExpression(10), new MExpression(sum));
    leibniz.appendChild(new MExpression(MTerm('x', 1)));
    for (MExpression* e : {&limit, &leibniz}) {
        const MExpression before(*e);
        e->markRaw();
        e->simplifyFactored(nullptr);
        EXPECT_TRUE(e->isIdenticalTo(before)) << text(*e);
    }
}

TEST(Factor, ZeroChildren)
{
    // These trees go to factor directly, without a simplifying pass in front, so factor itself has
    // to cope with the zero child. In a sum the zero drops out and the remaining term stands
    // alone.
    MExpression sum(MExpression(MTerm('x', 2)) + MExpression(0));
    sum.factor(nullptr);
    EXPECT_EQ(text(sum), "x^2");

    // A zero denominator has no value, so the node turns illegal in place; no error is returned to
    // the caller.
    MExpression byZero(MExpression::Quotient, new MExpression(MTerm('x', 1)), new MExpression(0));
    byZero.factor(nullptr);
    EXPECT_EQ(byZero.kind(), MExpression::Illegal);

    MExpression timesZero(MExpression::Product, new MExpression(MTerm('x', 1)), new MExpression(0));
    timesZero.factor(nullptr);
    EXPECT_TRUE(timesZero.equalsInteger(0));
}

TEST(Factor, IntegerStepRefusesWhatIsNotAPolynomialInOneLetter)
{
    // Each input breaks a different condition: a second letter, a letter under a root, an
    // imaginary coefficient, and a letter in the exponent.
    const char* refused[] = {"x^2+2*x*y+y^2", "sqrt(x)+1", "x^2+i", "2^x+1"};
    for (const char* input : refused) {
        MExpression e = expanded(input);
        const MExpression before(e);
        EXPECT_FALSE(e.factorIntegerPolynomial(10000, nullptr)) << input;
        // A refusal must leave the tree untouched, because another strategy may then be tried on
        // the same expression.
        EXPECT_TRUE(e.isIdenticalTo(before)) << input;
    }
    // Accepted without factors: true, and nothing changes.
    MExpression irreducible = expanded("x^2+1");
    const MExpression before(irreducible);
    EXPECT_TRUE(irreducible.factorIntegerPolynomial(10000, nullptr));
    EXPECT_TRUE(irreducible.isIdenticalTo(before));
}

TEST(Factor, RationalRootsOfHigherDegree)
{
    // Called on its own it finds the roots 1, 2, -1, -2 in candidate order.
    MExpression e = expanded("x^4-5*x^2+4");
    // The first argument is the degree of the polynomial. The full simplifier writes (x - 2) (x +
    // 2) (x - 1) (x + 1) for the same input, so the order expected here belongs to this search
    // alone.
    EXPECT_TRUE(e.factorByRationalRoots(4, nullptr));
    EXPECT_EQ(text(e), "(x - 1) (x - 2) (x + 1) (x + 2)");

    // Large candidates overflow 64 bits on the way; they are not roots and the search goes on.
    MExpression wide = expanded("(x+2)*(x+10)*(x+4)*(x+11)*(x+11)");
    // The constant term is 2 * 10 * 4 * 11 * 11 = 9680, and 9680 to the fifth is about 8.5e19,
    // past the signed 64-bit limit of about 9.2e18. The root -11 occurs twice, so its factor must
    // come back as a power.
    EXPECT_TRUE(wide.factorByRationalRoots(5, nullptr));
    EXPECT_EQ(text(wide), "(x + 2) (x + 4) (x + 10) ((x + 11) ^ 2)");

    // Fraction coefficients have only the divisors 1 and -1: (x - 1)(x + 1) and the rest.
    MExpression half = leafOf(MNumber(1, 2, false, false), 'x', 4) + leafOf(MNumber(-1, 2, false, false));
    ASSERT_TRUE(half.factorByRationalRoots(4, nullptr));
    // The factors are multiplied out again and compared with the input, so the test does not fix
    // where the factor 1/2 ends up.
    MExpression back(half);
    back.markRaw();
    back.simplifyExpanded(nullptr);
    MExpression input = leafOf(MNumber(1, 2, false, false), 'x', 4) + leafOf(MNumber(-1, 2, false, false));
    EXPECT_TRUE(back == input) << text(half);
    // The comparison above would also hold for a sum that was never split, so the kind is checked
    // as well.
    EXPECT_EQ(half.kind(), MExpression::Product) << text(half);

    // Degree 3 or below, or two letters: the search does not run.
    MExpression cubic = expanded("x^3-1");
    // x^3 - 1 has the rational root 1, so false here comes from the degree limit and not from a
    // search that found nothing.
    EXPECT_FALSE(cubic.factorByRationalRoots(3, nullptr));
    MExpression two = expanded("x^4-y^4");
    EXPECT_FALSE(two.factorByRationalRoots(4, nullptr));
}

TEST(Factor, GroupingNeedsTwoLetters)
{
    // The six terms are (a + b)(x + y + z) multiplied out, so groups of two or of three terms
    // share a factor.
    MExpression six = expanded("a*x+a*y+a*z+b*x+b*y+b*z");
    ASSERT_TRUE(six.factorByGrouping());
    MExpression back(six);
    back.markRaw();
    back.simplifyExpanded(nullptr);
    // Comparing the expanded product leaves the order of the factors open; the kind check after it
    // makes sure that a split really happened.
    EXPECT_TRUE(back == MExpression("a*x+a*y+a*z+b*x+b*y+b*z")) << text(six);
    EXPECT_EQ(six.kind(), MExpression::Product);

    // This would group as x^2 (x + 1) + (x + 1), yet it is refused because it has a single letter.
    MExpression one = expanded("x^3+x^2+x+1");
    EXPECT_FALSE(one.factorByGrouping());
}

TEST(Factor, SplitCubicOverIntegers)
{
    struct Row
    {
        int a, b, c, d;
        bool found;
    };
    // Found means that some split into a linear and a quadratic factor exists, even if the
    // quadratic splits further: 1, -6, 11, -6 has the roots 1, 2 and 3 and still counts. A leading
    // zero is refused, since the input is then no cubic.
    const Row rows[] = {
        {8, 0, 0, 27, true}, // (2x + 3)(4x^2 - 6x + 9)
        {1, -6, 11, -6, true}, {2, 0, 0, 16, true}, // content 2 goes with the linear factor
        {2, 3, 1, 0, true}, // x itself is the factor, not 0x + 0
        {1, 0, 0, 2, false}, {0, 1, 2, 1, false}, {0, 0, 0, 0, false},
        {10000, 0, 0, 1, false}, // at the bound: no search
    };
    for (const Row& row : rows) {
        int p = 0, q = 0, r = 0, s = 0, t = 0;
        const bool found = splitCubicOverIntegers(row.a, row.b, row.c, row.d, p, q, r, s, t);
        EXPECT_EQ(found, row.found) << row.a << " " << row.b << " " << row.c << " " << row.d;
        if (!found)
            continue;
        EXPECT_FALSE(p == 0 && q == 0);
        // These are the coefficients of (px + q)(rx^2 + sx + t) from x^3 downwards. For 8, 0, 0,
        // 27 with 2, 3, 4, -6, 9 they give 2*4 = 8, 2*(-6) + 3*4 = 0, 2*9 + 3*(-6) = 0 and 3*9 =
        // 27. Checking the products leaves the choice among equal splits open.
        EXPECT_EQ(p * r, row.a);
        EXPECT_EQ(p * s + q * r, row.b);
        EXPECT_EQ(p * t + q * s, row.c);
        EXPECT_EQ(q * t, row.d);
    }
    MNumber p, q, r, s, t;
    // The number version accepts x (2x^2 + 3x + 1) although the quadratic is (2x + 1)(x + 1). The
    // next test expects factorCubicOverIntegers to refuse the same cubic.
    ASSERT_TRUE(factorCubic(MNumber(2), MNumber(3), MNumber(1), MNumber(0), &p, &q, &r, &s, &t));
    EXPECT_TRUE(p.isInteger(1) && q.isZero() && r.isInteger(2) && s.isInteger(3) && t.isInteger(1));
    // Not all integers: the pair search finds (x/2 + 1)(x² - 2x + 4).
    ASSERT_TRUE(
        factorCubic(MNumber(1, 2, false, false), MNumber(0), MNumber(0), MNumber(4), &p, &q, &r, &s, &t));
    // Multiplied out, the x^2 terms -1 and 1 cancel and so do the x terms 2 and -2, which leaves
    // x^3/2 + 4.
    EXPECT_TRUE(p == MNumber(1, 2, false, false) && q.isInteger(1) && r.isInteger(1) && s.isInteger(-2)
        && t.isInteger(4));
}

// Only a split that is the whole factorisation: one linear factor and an irreducible quadratic.
TEST(Factor, CubicOverIntegersIsTheWholeSplit)
{
    struct Row
    {
        MNumber a, b, c, d;
        bool found;
        int p, q, r, s, t;
    };
    const MNumber half(1, 2, false, false);
    // Content stays with the linear factor: 2x^3 - 2 gives (2x - 2)(x^2 + x + 1), not 2 in front
    // or inside the quadratic. Rows that are not found fill the last five columns with zeros that
    // are never compared.
    const Row rows[] = {
        {MNumber(1), MNumber(0), MNumber(0), MNumber(-1), true, 1, -1, 1, 1, 1},
        {MNumber(2), MNumber(0), MNumber(0), MNumber(-2), true, 2, -2, 1, 1, 1}, // content with the linear
        {MNumber(8), MNumber(0), MNumber(0), MNumber(27), true, 2, 3, 4, -6, 9},
        {MNumber(1), MNumber(1), MNumber(1), MNumber(0), true, 1, 0, 1, 1, 1}, // x(x^2 + x + 1)
        {MNumber(3), MNumber(3), MNumber(3), MNumber(0), true, 3, 0, 1, 1, 1},
        {MNumber(1), MNumber(-6), MNumber(11), MNumber(-6), false, 0, 0, 0, 0, 0}, // three linear factors
        {MNumber(2), MNumber(3), MNumber(1), MNumber(0), false, 0, 0, 0, 0, 0}, // x(2x + 1)(x + 1)
        {MNumber(1), MNumber(2), MNumber(0), MNumber(0), false, 0, 0, 0, 0, 0}, // x^2 (x + 2)
        {MNumber(1), MNumber(0), MNumber(0), MNumber(2), false, 0, 0, 0, 0, 0}, // no rational root
        {MNumber(0), MNumber(1), MNumber(2), MNumber(1), false, 0, 0, 0, 0, 0}, // not a cubic
    };
    for (const Row& row : rows) {
        // The value 7 occurs in no expected result, so it shows whether a refused call wrote to
        // its outputs. They must keep their old values when the function returns false.
        MNumber p(7), q(7), r(7), s(7), t(7);
        const bool found = factorCubicOverIntegers(row.a, row.b, row.c, row.d, &p, &q, &r, &s, &t);
        EXPECT_EQ(found, row.found) << row.a.value() << " " << row.b.value() << " " << row.c.value() << " "
                                    << row.d.value();
        if (!found) {
            EXPECT_TRUE(
                p.isInteger(7) && q.isInteger(7) && r.isInteger(7) && s.isInteger(7) && t.isInteger(7));
            continue;
        }
        EXPECT_TRUE(p.isInteger(row.p) && q.isInteger(row.q) && r.isInteger(row.r) && s.isInteger(row.s)
            && t.isInteger(row.t))
            << p.value() << " " << q.value() << " | " << r.value() << " " << s.value() << " " << t.value();
    }
    // A fraction goes to the general split: (x/2 + 1)(x^2 - 2x + 4).
    MNumber p, q, r, s, t;
    ASSERT_TRUE(factorCubicOverIntegers(half, MNumber(0), MNumber(0), MNumber(4), &p, &q, &r, &s, &t));
    EXPECT_TRUE(p == half && q.isInteger(1) && r.isInteger(1) && s.isInteger(-2) && t.isInteger(4));
}

TEST(Factor, QuadraticOverIntegers)
{
    struct Row
    {
        int a, b, c;
        bool found;
        int p, q, r, s;
    };
    // The expected numbers are p, q, r, s of (px + q)(rx + s), in that order. For 2, 6, 4 this is
    // (2x + 4)(x + 1). In the last row 10000x^2 - 1 would be (100x - 1)(100x + 1), so false there
    // comes from the size of the coefficient and not from missing roots.
    const Row rows[] = {
        {1, 5, 6, true, 1, 3, 1, 2},
        {2, 6, 4, true, 2, 4, 1, 1}, // the content 2 goes into the linear factor found
        {2, 4, 0, false, 0, 0, 0, 0}, // 2x(x + 2): no linear factor after the monomial
        {1, 0, 1, false, 0, 0, 0, 0},
        {4, 0, -9, true, 2, -3, 2, 3},
        {0, 2, 1, false, 0, 0, 0, 0},
        {10000, 0, -1, false, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        MNumber p, q, r, s;
        const bool found = factorQuadratic(MNumber(row.a), MNumber(row.b), MNumber(row.c), &p, &q, &r, &s);
        // A mismatch ends the test here, because the output numbers mean nothing unless a split
        // was found. Unlike the integer cubic test, this one fixes which factor comes first.
        ASSERT_EQ(found, row.found) << row.a << " " << row.b << " " << row.c;
        if (!found)
            continue;
        EXPECT_EQ(p.integer(), row.p);
        EXPECT_EQ(q.integer(), row.q);
        EXPECT_EQ(r.integer(), row.r);
        EXPECT_EQ(s.integer(), row.s);
    }
}

TEST(Factor, SignsOfFactorListsKeepTheProduct)
{
    // Coefficients are listed from the constant upwards, so {1, -1} is 1 - x. The flag selects
    // whether the constant or the leading coefficient should become positive.
    auto run = [](std::vector<std::vector<int>> input, bool byConstant) {
        CPtrList list;
        for (auto& c : input)
            list.append(new MIntegerPolynomial(c));
        normalizeFactorSigns(list, byConstant);
        std::string out;
        while (!list.isEmpty()) {
            // The list holds plain pointers, so each polynomial taken out has to be deleted here.
            // Reading coefficients 0 and 1 is enough, as the inputs are all linear.
            auto* f = static_cast<MIntegerPolynomial*>(list.takeFirst());
            out += std::to_string(f->coefficient(0)) + "," + std::to_string(f->coefficient(1)) + ";";
            delete f;
        }
        return out;
    };
    // Two flips cancel: (1 - x)(2 - x) equals (x - 1)(x - 2). In the next case only 1 - x leads
    // with a minus, and flipping it alone would negate the product, so the list stays as it was.
    EXPECT_EQ(run({{1, -1}, {2, -1}}, false), "-1,1;-2,1;");
    EXPECT_EQ(run({{1, -1}, {2, 1}}, false), "1,-1;2,1;");
    EXPECT_EQ(run({{-1, 1}, {-2, 1}}, true), "1,-1;2,-1;");
}

TEST(Factor, CommonFactorOfExpressions)
{
    const MExpression x(MTerm('x', 1)), n(MTerm('n', 1));
    const MExpression base = x + MExpression(1);
    // Both powers share the base x + 1, and the exponents n and n + 2 differ by a plain number, so
    // the smaller one, n, gives the common factor.
    const MExpression a = base ^ n;
    const MExpression b = base ^ (n + MExpression(2));
    MExpression g;
    expressionGcd(g, a, b);
    g.markRaw();
    g.simplifyFactored(nullptr);
    EXPECT_EQ(text(g), "(x + 1) ^ n");

    MExpression terms;
    // The whole numbers give gcd(12, 18) = 6, and each letter takes its lower power: x from x^2
    // and x, y from y and y^3.
    expressionGcd(terms, expanded("12*x^2*y"), expanded("18*x*y^3"));
    EXPECT_EQ(text(terms), "6xy");

    MExpression signs;
    // a - b and b - a differ only in sign and count as the same factor. The result takes the form
    // found in the first argument.
    expressionGcd(signs, MExpression("3*(a-b)"), MExpression("x*(b-a)"));
    EXPECT_EQ(text(signs), "a - b");

    MExpression h;
    // The two exponents can be ordered although n is unknown, because their difference is the
    // number 1.
    ASSERT_TRUE(minimumExponent(n + MExpression(2), n + MExpression(3), h));
    EXPECT_EQ(text(h), "n + 2");
    ASSERT_TRUE(minimumExponent(MExpression(2), MExpression(5), h));
    EXPECT_EQ(text(h), "2");
    // The difference n - x is no number, so neither exponent can be called the smaller one and the
    // call reports failure.
    EXPECT_FALSE(minimumExponent(n, x, h));
}

// Numbers built from roots: factors apart in size share nothing but the whole numbers' divisor,
// while a factor equal up to sign in another form, or the same root, is still found.
TEST(Factor, CommonFactorOfRootNumbers)
{
    // A root is not taken out of a whole number: 6 and 4 sqrt(2) share only 2, although 6 is also
    // 3 * sqrt(2) * sqrt(2). Whole and root parts combine in 2 sqrt(2) sqrt(3) against 4 sqrt(3),
    // where gcd(2, 4) = 2 and the shared sqrt(3) give 2 sqrt(3).
    const struct
    {
        const char* a;
        const char* b;
        const char* gcd;
    } cases[] = {
        {"4*sqrt(2)", "6*sqrt(3)", "2"},
        {"6", "4*sqrt(2)", "2"},
        {"4*sqrt(2-sqrt(2))", "-sqrt(2+sqrt(2))", "1"},
        {"6*sqrt(3)", "-4*sqrt(3)", "2 * root(2, 3)"},
        {"2*sqrt(2)*sqrt(3)", "4*sqrt(3)", "2 * root(2, 3)"},
        {"3*(1+sqrt(2))", "sqrt(2)*(1+sqrt(2))", "1 + root(2, 2)"},
        {"5*(2-sqrt(3))", "(sqrt(3)-2)*sqrt(5)", "2 + (-1 * root(2, 3))"},
        {"-3*(sqrt(6)-sqrt(2))", "2*(sqrt(2)-sqrt(6))*sqrt(7)", "root(2, 6) + (-1 * root(2, 2))"},
    };
    for (const auto& c : cases) {
        MExpression g;
        expressionGcd(g, MExpression(c.a), MExpression(c.b));
        // The result is printed without simplifying it first, so the expected texts follow the
        // tree as expressionGcd builds it, including forms such as 2 + (-1 * root(2, 3)).
        EXPECT_EQ(text(g), c.gcd) << c.a << " and " << c.b;
    }
}

TEST(Factor, FactorListCountsPowers)
{
    const auto list = MExpression("x^3-x^2-x+1").factorList(); // (x - 1)^2 (x + 1)
    ASSERT_EQ(list.size(), 3u);
    int ones = 0;
    // Repeated factors appear once per power. The loop counts x - 1 by its text, so the order of
    // the list does not matter.
    for (const auto& f : list)
        ones += text(*f) == "x - 1" ? 1 : 0;
    EXPECT_EQ(ones, 2);
    // The quotient counts as a single entry; the power in its denominator is not counted out.
    EXPECT_TRUE(MExpression("1/x^2").factorList().size() == 1u);
    // A huge power is one factor, not a hundred thousand copies.
    const MExpression big = (MExpression("x+1") ^ MExpression(100000));
    EXPECT_EQ(big.factorList().size(), 1u);
}

namespace {

// Products of small random factors, multiplied out: the inputs the factoring must recover.
class FactorCaseMaker
{
public:
    // A fixed seed repeats the engine's numbers, but the standard leaves the algorithm of
    // uniform_int_distribution open, so another standard library can produce other cases.
    explicit FactorCaseMaker(unsigned seed)
        : m_rng(seed)
    {
    }

    // A family name and the expanded input.
    std::pair<const char*, MExpression> make()
    {
        const char* family = nullptr;
        MExpression product = content();
        // Two of the six values lead to the one-letter family, so it comes up about twice as often
        // as each of the others.
        switch (pick(0, 5)) {
        case 5:
            // Beyond the strategies: these are expected to stop early.
            family = "trinomials";
            product = product * (linear('x', 'y') + MExpression(pick(1, 5)))
                * (linear('x', 'y') + MExpression(pick(1, 5) * sign()));
            break;
        case 0:
        case 1:
            family = "one letter";
            // Up to four factors of degree four or less, with a possible x from the content, give
            // a degree of at most 17.
            for (int i = pick(1, 4); i > 0; --i)
                product = product * oneLetterFactor();
            break;
        case 2:
            family = "two squares";
            product = product * linear('x', 'y') * linear('x', 'y');
            break;
        case 3: {
            family = "cubes";
            const int a = pick(1, 4), b = pick(1, 4) * sign();
            // Both coefficients are cubes, so the sum is (ax)^3 + (by)^3; a negative b makes it a
            // difference of cubes. With a = 2 and b = 3 it is 8x^3 + 27y^3.
            product = product * (term(a * a * a, 'x', 3) + term(b * b * b, 'y', 3));
            break;
        }
        default:
            family = "grouping";
            // The product has a letter of its own in each factor and expands to four terms, for
            // example (x + 3)(y + 2) to xy + 2x + 3y + 6.
            product = product * (term(pick(1, 3), 'x', 1) + MExpression(pick(1, 6) * sign()))
                * (term(1, 'y', 1) + MExpression(pick(1, 6) * sign()));
            break;
        }
        product.markRaw();
        // Expanding removes the factored shape, so the factoring has to find it again from the
        // terms alone.
        product.simplifyExpanded(nullptr);
        return {family, product};
    }

private:
    // Every draw advances the one shared engine, so adding or removing a draw anywhere changes all
    // the cases that follow it.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    int sign() { return pick(0, 1) ? 1 : -1; }
    static MExpression term(int c, char letter, int power)
    {
        // Power 0 becomes a plain number, so no leaf carries a letter to the power zero.
        return power == 0 ? MExpression(c) : MExpression(MTerm(MNumber(c), MVariableEntry(letter, power)));
    }
    // About one case in three gets a common factor, a number from 2 to 6 with or without an x; the
    // others are multiplied by 1.
    MExpression content() { return pick(0, 2) == 0 ? term(pick(2, 6), 'x', pick(0, 1)) : MExpression(1); }
    MExpression linear(char a, char b) { return term(pick(1, 4), a, 1) + term(pick(1, 5) * sign(), b, 1); }
    MExpression oneLetterFactor()
    {
        // The factors need not be irreducible: x^2 + 3x + 2 may be drawn as one factor and splits
        // further. Among x^4 + 4, x^4 + 8 and x^4 + 12 only the first splits over the integers.
        switch (pick(0, 3)) {
        case 0:
            return term(pick(1, 3), 'x', 1) + MExpression(pick(1, 9) * sign());
        case 1:
            return term(1, 'x', 2) + MExpression(pick(1, 9));
        case 2:
            return term(1, 'x', 2) + term(pick(-3, 3), 'x', 1) + MExpression(pick(-5, 5));
        default:
            return term(1, 'x', 4) + MExpression(pick(1, 3) * 4);
        }
    }

    std::mt19937 m_rng;
};

} // namespace

TEST(FactorOracle, RandomProductsComeBackWhole)
{
    const int cases = testsupport::oracleCaseCount("KELBOR_ORACLE_CASES", 300);
    FactorCaseMaker maker(220);
    testsupport::OracleRun oracle("factor.txt");
    ASSERT_TRUE(oracle.isValid());
    {
        std::ofstream& out = oracle.cases();
        for (int i = 0; i < cases; ++i) {
            auto [family, input] = maker.make();
            // A draw can collapse to one term, for instance x^2 + 0x + 0 with content 1. Such a
            // case has no sum to factor and is left out, so fewer than the requested cases may be
            // written.
            if (input.kind() != MExpression::Sum)
                continue;
            MExpression result(input);
            result.markRaw();
            result.simplifyFactored(nullptr);
            ASSERT_TRUE(result.isValid()) << sympyText(input);
            // One case per line with tabs between family, input and result; the input goes along
            // so that the script can compare the two.
            out << family << '\t' << sympyText(input) << '\t' << sympyText(result) << '\n';
        }
    }
    // The loop above has already required every result to be valid, so that much is tested without
    // sympy too. Only the script's judgement is skipped.
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const testsupport::OracleVerdict verdict = oracle.judge("check_factor.py", true);
    EXPECT_TRUE(testsupport::judgedRight(verdict));
    // A run that compared very little must not pass: with 300 cases, more than 150 have to be
    // checked.
    EXPECT_GT(verdict.checked(), cases / 2);
}

TEST(FactorBounds, LongSearchesAreRefusedByDegreeToo)
{
    // 720720 has 240 divisors: a quadratic may search them, a degree-900 polynomial may not.
    std::vector<int> high(901, 0);
    // The index is the power of x, so this is 720720x^900 + x + 720720. With 240 divisors at each
    // end there are 57600 pairs of numerator and denominator even before signs, each to be tried
    // on a polynomial of degree 900.
    high[0] = 720720;
    // The coefficient 1 keeps the content at 1. Without it 720720 would divide everything, and the
    // x^900 + 1 left over would have very few candidates.
    high[1] = 1;
    high[900] = 720720;
    MIntegerPolynomial big(high);
    CPtrList found;
    // The refusal must leave no partial work behind: the list stays empty and the polynomial keeps
    // its degree. The same list is then used for the small case.
    EXPECT_FALSE(big.extractLinearFactors(found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(big.degree(), 900);

    MIntegerPolynomial small(720720, 1441440, 720720); // 720720 (x + 1)^2
    EXPECT_TRUE(small.extractLinearFactors(found));
    EXPECT_FALSE(found.isEmpty());
    // The factors belong to the caller once they are in the list, so they are taken out and
    // deleted here.
    while (!found.isEmpty())
        delete static_cast<MIntegerPolynomial*>(found.takeFirst());
}

} // namespace test_mfactor
