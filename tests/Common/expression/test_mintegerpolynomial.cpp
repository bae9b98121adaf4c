/*
 * Checks integer polynomials of one letter: evaluation, division by linear and quadratic factors,
 * splitting off content, divisor lists, factoring, and reading from an expression tree. Factoring
 * works in place: found factors go to a pointer list as new objects and the polynomial shrinks to
 * the cofactor, so the tests drain the list into coefficient vectors and read the polynomial
 * afterwards. Vectors run from the constant term up, while the constructor that takes separate
 * ints runs from the highest power down. The random test multiplies cofactor and factors back
 * together, then has sympy judge the same factorings.
 */
#include "expression/mexpression.h"
#include "expression/polynomial/mintegerpolynomial.h"
#include "foundation/objects/clists.h"

#include "oraclesupport.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include <climits>
#include <string>
#include <vector>

namespace test_mintegerpolynomial {

namespace {

using Coeffs = std::vector<int>; // lowest power first

Coeffs coeffsOf(const MIntegerPolynomial& p)
{
    Coeffs out;
    for (int i = 0; i <= p.degree(); ++i)
        out.push_back(p.coefficient(i));
    return out;
}

// Takes the factors out of the list (deleting them) as coefficient vectors, in list order.
std::vector<Coeffs> drain(CPtrList& list)
{
    std::vector<Coeffs> out;
    while (!list.isEmpty()) {
        // The cast is unchecked, so the list may hold nothing but MIntegerPolynomial objects.
        // takeFirst hands over the pointer, and the emptied list can be used again by the caller.
        auto* f = static_cast<MIntegerPolynomial*>(list.takeFirst());
        out.push_back(coeffsOf(*f));
        delete f;
    }
    return out;
}

// Joins the factors into one string, so a comparison covers their number and order as well: {{2},
// {1, 1}} becomes "(2)(1,1)", and no factors give "".
std::string show(const std::vector<Coeffs>& factors)
{
    std::string s;
    for (const Coeffs& f : factors) {
        s += "(";
        for (size_t i = 0; i < f.size(); ++i)
            s += (i ? "," : "") + std::to_string(f[i]);
        s += ")";
    }
    return s;
}

// One row of the factoring table: factors holds what must land in the list, in that order, and
// cofactor what the polynomial itself must be afterwards. Their product is the input, as in
// 6x^2-x-2 = (3x-2)(2x+1).
struct FactorCase
{
    const char* name;
    Coeffs input;
    int bound;
    int allowMiddleTerm;
    std::vector<Coeffs> factors;
    Coeffs cofactor;
};

} // namespace

TEST(IntPoly, FactorTable)
{
    const FactorCase cases[] = {
        {"6x^2+12x: content 6x", {0, 12, 6}, 10000, 1, {{0, 6}}, {2, 1}},
        {"x^4-5x^2+4 as quadratic in x^2", {4, 0, -5, 0, 1}, 10000, 1, {{-2, 1}, {2, 1}, {-1, 1}, {1, 1}},
            {1}},
        {"2x^2+4x+2: content, then x+1", {2, 4, 2}, 10000, 1, {{2}, {1, 1}}, {1, 1}},
        {"x^4+4 with middle terms", {4, 0, 0, 0, 1}, 10000, 1, {{2, 2, 1}}, {2, -2, 1}},
        {"x^4+4 without middle terms", {4, 0, 0, 0, 1}, 10000, 0, {}, {4, 0, 0, 0, 1}},
        {"x^2+x+1: negative discriminant", {1, 1, 1}, 10000, 1, {}, {1, 1, 1}},
        {"20000x^2+10000: content first, then searched", {10000, 0, 20000}, 10000, 1, {{10000}}, {1, 0, 2}},
        {"x^2-20000: above the bound, no search", {-20000, 0, 1}, 10000, 1, {}, {-20000, 0, 1}},
        {"x^2-20000: bound off", {-20000, 0, 1}, 0, 1, {}, {-20000, 0, 1}},
        {"x^2-10000 at bound off finds roots", {-10000, 0, 1}, 0, 1, {{-100, 1}}, {100, 1}},
        {"single term 5x^3 untouched", {0, 0, 0, 5}, 10000, 1, {}, {0, 0, 0, 5}},
        {"6x^2-x-2: rational roots by denominator", {-2, -1, 6}, 10000, 1, {{-2, 3}}, {1, 2}},
        {"x^3-1: root 1, quadratic left", {-1, 0, 0, 1}, 10000, 1, {{-1, 1}}, {1, 1, 1}},
        {"(x^2+1)(x^2+x+2): quadratic factor", {2, 1, 3, 1, 1}, 10000, 1, {{1, 0, 1}}, {2, 1, 1}},
        {"-x^2+4: sign stays in P", {4, 0, -1}, 10000, 1, {{-2, 1}}, {-2, -1}},
    };
    for (const FactorCase& c : cases) {
        MIntegerPolynomial p(c.input);
        CPtrList factors;
        // True is expected in the rows without a factor too, so the return value does not tell
        // whether something was found.
        EXPECT_TRUE(p.factor(factors, c.bound, c.allowMiddleTerm));
        EXPECT_EQ(show(drain(factors)), show(c.factors)) << c.name;
        EXPECT_EQ(coeffsOf(p), c.cofactor) << c.name;
    }
}

TEST(IntPoly, Evaluate)
{
    struct Row
    {
        Coeffs p;
        int x;
        bool ok;
        int value;
    };
    // Results are accepted up to 2147483645 in magnitude, a little inside the int range. So x-1 at
    // INT_MIN + 1 fails although its value, -2147483648, would still fit an int.
    const Row rows[] = {
        {{7}, 123456, true, 7}, {{-1, 2, 3}, 2, true, 15}, {{0, 0, 1}, 46340, true, 46340 * 46340},
        {{0, 0, 1}, 46341, false, 0}, // 2147488281
        {{2147483645}, 0, true, 2147483645}, // the edge of the range
        {{2147483646}, 0, false, 0}, // just past it
        {{-2147483645, 1}, 0, true, -2147483645}, {{-1, 1}, INT_MIN + 1, false, 0},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
            2, false, 0},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, false,
            0}, // would wrap in 32 bits
    };
    for (const Row& r : rows) {
        // No row expects -99, so a write to out by a failing call would show.
        int out = -99;
        EXPECT_EQ(MIntegerPolynomial(r.p).evaluate(r.x, out), r.ok) << r.x;
        EXPECT_EQ(out, r.ok ? r.value : -99) << "failed evaluation leaves out untouched";
    }
}

TEST(IntPoly, ConstructorsAndQueries)
{
    // Leading zeros do not count towards the degree: (0, 3, 5) is 3x+5, of degree 1.
    EXPECT_EQ(MIntegerPolynomial(0, 5).degree(), 0);
    EXPECT_EQ(MIntegerPolynomial(0, 0, 5).degree(), 0);
    EXPECT_EQ(MIntegerPolynomial(0, 3, 5).degree(), 1);
    EXPECT_EQ(MIntegerPolynomial(0, 2, 3, 5).degree(), 2);
    const MIntegerPolynomial cubic(2, 0, -3, 1);
    EXPECT_EQ(cubic.degree(), 3);
    EXPECT_EQ(cubic.coefficient(5), 0);
    EXPECT_EQ(cubic.coefficient(-1), 0);
    EXPECT_EQ(cubic.coefficient(1), -3);
    EXPECT_EQ(cubic.termCount(), 3);
    // A single int is a number of coefficients, not a constant: 4 gives degree 3, and 0 or less
    // gives an invalid polynomial. A constant has to be built from a vector, such as Coeffs {5}.
    EXPECT_FALSE(MIntegerPolynomial(0).isValid());
    EXPECT_FALSE(MIntegerPolynomial(-4).isValid());
    EXPECT_FALSE(MIntegerPolynomial().isValid());
    EXPECT_EQ(MIntegerPolynomial(4).degree(), 3);
    EXPECT_TRUE(MIntegerPolynomial(-1, 0, 2).leadingNegative());
    EXPECT_FALSE(MIntegerPolynomial(-1, 0, 2).constantNegative());
    // INT_MIN has no positive counterpart in int, so negate must refuse and leave the coefficients
    // as they were.
    MIntegerPolynomial n(Coeffs {INT_MIN, 1});
    EXPECT_FALSE(n.negate());
    EXPECT_EQ(n.coefficient(0), INT_MIN);
    MIntegerPolynomial m(1, -2, 3);
    EXPECT_TRUE(m.negate());
    EXPECT_EQ(coeffsOf(m), (Coeffs {-3, 2, -1}));
    // The comparison is strict and goes by magnitude: -9999 is below 10000, -10000 is not.
    EXPECT_TRUE(MIntegerPolynomial(9999, -9999).coefficientsBelow(10000));
    EXPECT_FALSE(MIntegerPolynomial(1, -10000).coefficientsBelow(10000));
}

TEST(IntPoly, DivisionTests)
{
    const MIntegerPolynomial p(Coeffs {-2, -1, 6}); // (2x+1)(3x-2)
    // The arguments (a, b) stand for the factor ax - b, so (3, 2) is 3x-2 and (2, -1) is 2x+1.
    EXPECT_TRUE(p.hasLinearFactor(3, 2));
    EXPECT_TRUE(p.hasLinearFactor(2, -1));
    EXPECT_FALSE(p.hasLinearFactor(2, 1));
    EXPECT_FALSE(p.hasLinearFactor(0, 1));
    EXPECT_FALSE(p.hasLinearFactor(4, 1)); // lc not divisible
    EXPECT_FALSE(MIntegerPolynomial(Coeffs {INT_MIN, 0, 1}).hasLinearFactor(1, 0));
    // The quotient's first coefficient must be in range too.
    EXPECT_FALSE(MIntegerPolynomial(Coeffs {0, 2147483646, 2147483646}).hasLinearFactor(1, -1));

    // This is (x^2+1)(x^2+x+2). Quadratic factors are passed highest power first, so (1, 1, 2)
    // means x^2+x+2.
    MIntegerPolynomial q(Coeffs {2, 1, 3, 1, 1});
    EXPECT_TRUE(q.hasQuadraticFactor(1, 0, 1));
    EXPECT_FALSE(q.hasQuadraticFactor(1, 1, 1));
    EXPECT_FALSE(MIntegerPolynomial(1, 1).hasQuadraticFactor(1, 0, 1));
    // Extraction returns the factor as a new object that the caller deletes, and leaves the
    // quotient in q.
    MIntegerPolynomial* f = q.extractQuadraticFactor(1, 1, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(coeffsOf(*f), (Coeffs {2, 1, 1}));
    EXPECT_EQ(coeffsOf(q), (Coeffs {1, 0, 1}));
    delete f;

    MIntegerPolynomial r(Coeffs {-6, 11, -6, 1}); // (x-1)(x-2)(x-3)
    EXPECT_EQ(r.divideByRoot(4), nullptr);
    // Dividing by the root 2 returns x-2 and leaves (x-1)(x-3) = x^2-4x+3 in r. The failed try
    // with 4 before it must not have changed r, or this result would differ.
    MIntegerPolynomial* g = r.divideByRoot(2);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(coeffsOf(*g), (Coeffs {-2, 1}));
    EXPECT_EQ(coeffsOf(r), (Coeffs {3, -4, 1}));
    delete g;
    MIntegerPolynomial* h = r.extractLinearFactor(0, 3);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(MIntegerPolynomial(Coeffs {5}).divideByRoot(0), nullptr);
}

TEST(IntPoly, ContentAndDivisors)
{
    // The content takes the common number and the common power of x together: 9x^4-6x^2 =
    // 3x^2(3x^2-2).
    MIntegerPolynomial p(Coeffs {0, 0, -6, 0, 9});
    CPtrList list;
    EXPECT_TRUE(p.extractContent(list));
    EXPECT_EQ(show(drain(list)), "(0,0,3)");
    EXPECT_EQ(coeffsOf(p), (Coeffs {-2, 0, 3}));
    MIntegerPolynomial unit(Coeffs {1, 4, 6});
    EXPECT_FALSE(unit.extractContent(list));

    using D = std::vector<std::int64_t>;
    // Divisors come in ascending order and ignore the sign of the argument; 0 yields an empty
    // list, and the root of a square appears once, as 7 does for 49. The signed list puts the
    // positive divisors first.
    EXPECT_EQ(MIntegerPolynomial::positiveDivisors(0), D {});
    EXPECT_EQ(MIntegerPolynomial::positiveDivisors(1), D {1});
    EXPECT_EQ(MIntegerPolynomial::positiveDivisors(-12), (D {1, 2, 3, 4, 6, 12}));
    EXPECT_EQ(MIntegerPolynomial::positiveDivisors(49), (D {1, 7, 49}));
    EXPECT_EQ(MIntegerPolynomial::signedDivisors(6), (D {1, 2, 3, 6, -1, -2, -3, -6}));
    EXPECT_EQ(MIntegerPolynomial::positiveDivisors(2147483647), (D {1, 2147483647}));
    // The magnitude of INT_MIN is 2^31, whose divisors are 2^0 to 2^31, 32 in all. The largest
    // does not fit an int, hence the 64-bit elements.
    EXPECT_EQ(MIntegerPolynomial::positiveDivisors(INT_MIN).size(), 32u);
}

// Coefficients near the int limits must neither wrap nor run unbounded.
TEST(IntPoly, LargeCoefficientsStayBounded)
{
    const Coeffs inputs[] = {
        {2147483645, 0, 0, 0, 2147483645}, {-2147483645, 7, 2147483645}, {INT_MIN, 0, 0, 1},
        {2095133040, 1, 0, 0, 2095133040}, // many divisors at both ends
    };
    for (const Coeffs& c : inputs) {
        // Each input runs with the search bound off (0) and on. Only completion and a valid
        // cofactor are checked here, not the factors.
        for (int bound : {0, 10000}) {
            MIntegerPolynomial p(c);
            CPtrList list;
            EXPECT_TRUE(p.factor(list, bound, 1));
            drain(list);
            EXPECT_TRUE(p.isValid());
        }
    }
}

namespace {

// Builds a Sum node with one leaf for each term text, where "3xx" is 3x^2. The caller deletes the
// tree.
MExpression* sumOf(std::initializer_list<const char*> terms)
{
    auto* s = new MExpression();
    s->setKind(MExpression::Sum);
    for (const char* t : terms)
        s->appendChild(new MExpression(MTerm(t)));
    return s;
}

} // namespace

TEST(IntPoly, FromExpression)
{
    struct Row
    {
        const char* name;
        MExpression* e;
        int minTerms;
        Coeffs coeffs; // empty: invalid
    };
    // Equal powers are added up, so 3x^2 - 4 + 2x^2 reads as 5x^2 - 4. In the last row the added
    // coefficient would be 4000000000, past the int range, and the polynomial is invalid. The loop
    // below deletes each tree.
    const Row rows[] = {
        {"3x^2 - 4 + 2x^2", sumOf({"3xx", "-4", "2xx"}), 2, {-4, 0, 5}},
        {"too few terms", sumOf({"3xx", "-4"}), 3, {}},
        {"two letters", sumOf({"3xx", "y"}), 2, {}},
        {"single leaf", new MExpression(MTerm("7xxx")), 1, {0, 0, 0, 7}},
        {"single leaf refused at minTerms 2", new MExpression(MTerm("7xxx")), 2, {}},
        {"constant leaf", new MExpression(MTerm(-6)), 1, {-6}},
        {"fraction coefficient", new MExpression(MTerm(MNumber(1, 2, false, false))), 1, {}},
        {"imaginary coefficient", new MExpression(MTerm(MNumber(3, true))), 1, {}},
        {"large coefficient in range", sumOf({"2000000000x", "-1"}), 2, {-1, 2000000000}},
        {"equal powers overflow", sumOf({"2000000000x", "2000000000x"}), 2, {}},
    };
    for (const Row& r : rows) {
        const MIntegerPolynomial p(*r.e, r.minTerms);
        EXPECT_EQ(p.isValid(), !r.coeffs.empty()) << r.name;
        if (p.isValid())
            EXPECT_EQ(coeffsOf(p), r.coeffs) << r.name;
        delete r.e;
    }
}

namespace {

// Adds a[i] * b[j] to the coefficient of power i + j. Both vectors must be non-empty, and the sums
// are plain int, so the inputs must stay small.
Coeffs multiply(const Coeffs& a, const Coeffs& b)
{
    Coeffs out(a.size() + b.size() - 1, 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            out[i + j] += a[i] * b[j];
    return out;
}

// Products of small random factors (so that there is something to find), and some dense ones.
Coeffs randomPolynomial(std::mt19937& rng)
{
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    if (pick(0, 4) == 0) {
        Coeffs dense(static_cast<size_t>(pick(2, 6)));
        for (int& c : dense)
            c = pick(-30, 30);
        // The last entry is the leading coefficient; a 0 there would lower the degree.
        if (dense.back() == 0)
            dense.back() = 1;
        return dense;
    }
    // Starts from a constant of 1 to 3 with random sign. A factor multiplies the sum of the
    // absolute coefficients by at most 9 + 4 = 13, so four factors stay within 3 * 13^4 = 85683,
    // far from the int limits.
    Coeffs p {pick(1, 3) * (pick(0, 1) ? 1 : -1)};
    const int count = pick(1, 4);
    for (int i = 0; i < count; ++i) {
        switch (pick(0, 3)) {
        case 0:
            p = multiply(p, {pick(-9, 9), pick(1, 4)});
            break;
        case 1:
            p = multiply(p, {pick(-9, 9), 1});
            break;
        case 2:
            p = multiply(p, {pick(1, 9), 0, 1});
            break;
        default:
            p = multiply(p, {pick(-5, 5), pick(-3, 3), pick(1, 2)});
            break;
        }
    }
    return p;
}

std::string csv(const Coeffs& c)
{
    std::string s;
    for (size_t i = 0; i < c.size(); ++i)
        s += (i ? "," : "") + std::to_string(c[i]);
    return s;
}

} // namespace

TEST(IntPoly, RandomFactoringsMultiplyBack)
{
    const int cases = testsupport::oracleCaseCount("KELBOR_ORACLE_CASES", 300);
    // The fixed seed repeats the same cases on each run with the same standard library.
    std::mt19937 rng(221);
    testsupport::OracleRun oracle("intpoly.txt");
    ASSERT_TRUE(oracle.isValid());
    {
        std::ofstream& out = oracle.cases();
        for (int i = 0; i < cases; ++i) {
            const Coeffs input = randomPolynomial(rng);
            MIntegerPolynomial p(input);
            CPtrList list;
            // Odd cases allow middle terms, even cases do not.
            ASSERT_TRUE(p.factor(list, MIntegerPolynomial::kCoefficientBound, i % 2));
            const std::vector<Coeffs> factors = drain(list);
            Coeffs product = coeffsOf(p);
            std::string found;
            for (const Coeffs& f : factors) {
                EXPECT_NE(f.back(), 0) << csv(input);
                product = multiply(product, f);
                found += (found.empty() ? "" : ";") + csv(f);
            }
            // Both sides pass through the same constructor, so they are compared in the same form.
            MIntegerPolynomial trimmed(product);
            EXPECT_EQ(coeffsOf(trimmed), coeffsOf(MIntegerPolynomial(input))) << csv(input);
            // One tab-separated line per case: input, factors joined by semicolons, cofactor.
            out << "F\t" << csv(input) << '\t' << found << '\t' << csv(coeffsOf(p)) << '\n';
        }
    }
    // The multiply-back checks have already run; a skip leaves out just the sympy verdict.
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const testsupport::OracleVerdict verdict = oracle.judge("check_intpoly.py");
    std::printf("sympy integer factoring: checked %d wrong %d stopped early %d\n", verdict.checked(),
        verdict.wrong(), verdict.count("stops"));
    EXPECT_TRUE(testsupport::judgedRight(verdict, cases));
}

TEST(IntPoly, ProductOfFactors)
{
    MPointerArray<MExpression> none;
    MExpression* one = productOfFactors(none);
    EXPECT_TRUE(one->equalsInteger(1));
    delete one;

    MPointerArray<MExpression> single;
    auto* x = new MExpression(MTerm("x"));
    single.append(x);
    // A single factor is returned itself, not wrapped or copied, so x is deleted exactly once
    // below.
    EXPECT_EQ(productOfFactors(single), x);
    delete x;

    MPointerArray<MExpression> two;
    auto* a = new MExpression(MTerm("2x"));
    auto* b = new MExpression(MTerm(3));
    two.append(a);
    two.append(b);
    MExpression* p = productOfFactors(two);
    ASSERT_EQ(p->kind(), MExpression::Product);
    ASSERT_EQ(p->childCount(), 2);
    EXPECT_EQ(p->child(0), a);
    EXPECT_EQ(p->child(1), b);
    delete p; // owns a and b now
}

} // namespace test_mintegerpolynomial
