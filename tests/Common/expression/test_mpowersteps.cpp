// The power and product rewriting steps one at a time: the shape each leaves, the value it keeps
// (checked at sample points on both sides of 0) and the bounds that keep large powers cheap.

#include "coretrees.h"
#include "oraclesupport.h"
#include "sympytext.h"
#include "testsupport.h"

#include "expression/mexpression.h"
#include "values/mtransformoptions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace test_mpowersteps {

using namespace coretrees;

namespace {

MExpression x()
{
    return leaf("x");
}
MExpression absOf(const MExpression& a)
{
    return node(MExpression::Absolute, {a});
}
// The child order matters: the base comes first, then the argument. Roots likewise put the index
// before the radicand.
MExpression logOf(const MExpression& base, const MExpression& argument)
{
    return node(MExpression::Log, {base, argument});
}
MExpression rootOf(int index, const MExpression& radicand)
{
    return node(MExpression::Root, {num(index), radicand});
}
MExpression xPlus1()
{
    return sum({x(), num(1)});
}
// Makes a decimal leaf, which the steps treat unlike an exact integer: in the table below 2.5^2
// folds to 6.25 while 2^3 stays a power.
MExpression realLeaf(double v)
{
    return MExpression(MTerm(MNumber(v)));
}

// Wherever the input has a value at a sample point, the output has the same value.
void expectSameValues(const MExpression& before, const MExpression& after, const std::string& what)
{
    // The points cover x < -1, where x+1 is negative, and -0.7, where x is negative but x+1 is
    // not, so a lost sign or missing absolute bars shows up in the values.
    for (double px : {-2.5, -0.7, 0.6, 1.9, 3.1}) {
        double a = 0.0, b = 0.0;
        // Points where the input has no value are skipped, so a step may give a value where there
        // was none, and an input without a value at any point passes without a comparison.
        if (!before.evaluate(a, 'x', px))
            continue;
        // A failed assertion leaves just this helper: the remaining points are skipped, but the
        // calling test goes on.
        ASSERT_TRUE(after.evaluate(b, 'x', px)) << what << " at x = " << px << ": " << shape(after);
        // The tolerance is relative for values above 1 in magnitude and absolute below that, so
        // results near 0 do not need impossible precision.
        EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(a)))
            << what << " at x = " << px << ": " << shape(after);
    }
}

// One step applied to one tree. The step changes its argument in place; a null shape would leave
// out the shape check and keep the comparison of values.
struct Row
{
    const char* what;
    MExpression input;
    std::function<void(MExpression&)> step;
    // Expected shape; "=" means unchanged.
    const char* shape;
};

} // namespace

// Runs each rewriting step alone on a small tree, through lambdas that give the steps one common
// signature. Rows that expect "=" matter as much as the others: they fix when a step must keep its
// hands off.
TEST(PowerSteps, EdgeCases)
{
    // Each options object departs from the defaults in the switches its rows need. The lambdas
    // below hold pointers or references to these locals, so the objects must live until the loop
    // over the rows is done.
    MTransformOptions noRoots;
    noRoots.exponentsToRoots = 0;
    MTransformOptions noSums;
    noSums.expandPowersOfSums = 0;
    MTransformOptions distribute;
    distribute.distributeOverProducts = 1;
    distribute.distributeOverTerms = 1;

    auto merge = [](MExpression& e) { e.mergeNestedPowers(nullptr); };
    auto fold = [](MExpression& e) { e.foldConstantPower(); };
    auto dropAbs = [](MExpression& e) { e.dropAbsUnderEvenPower(); };
    auto cancelLog = [](MExpression& e) { e.cancelPowerOfLog(); };
    auto toRoot
        = [](MTransformOptions* o) { return [o](MExpression& e) { e.rationalExponentToRoot(0, o); }; };
    auto reduceRoot = [](MExpression& e) { e.reduceRootPower(0, nullptr); };
    auto overQuotient = [](MExpression& e) { e.distributePowerOverQuotient(0, nullptr); };
    auto expandAll = [](MTransformOptions* o) { return [o](MExpression& e) { e.expandIntegerPower(0, o); }; };
    auto invert = [](MExpression& e) { e.invertNegativePower(0, nullptr); };
    auto overProduct = [&](MExpression& e) { e.distributePowerOverProduct(0, &distribute); };
    auto overTerm = [&](MExpression& e) { e.distributePowerOverTerm(0, &distribute); };
    auto absFactors = [](MExpression& e) { e.mergeEqualAbsFactors(0, nullptr); };

    // Some rows turn on signs. At x = -2.5, ((x+1)^2)^(1/2) is 1.5 while x+1 is -1.5, so merging
    // the exponents 2 and 1/2 into 1 needs the bars. |i|^2 is 1 but i^2 is -1, so those bars stay.
    // For (x/2)^-3 the quotient is turned over and the exponent becomes the product of -3 and -1,
    // which this step leaves unmultiplied.
    const Row rows[] = {
        {"((x+1)^2)^3", power(power(xPlus1(), num(2)), num(3)), merge, "Power(Sum(x, 1), 6)"},
        // The bars keep the value for x < -1, where (x+1)^1 would change sign.
        {"((x+1)^2)^(1/2)", power(power(xPlus1(), num(2)), frac(1, 2)), merge,
            "Power(Absolute(Sum(x, 1)), 1)"},
        {"((x+1)^3)^(1/3) needs no bars", power(power(xPlus1(), num(3)), frac(1, 3)), merge,
            "Power(Sum(x, 1), 1)"},
        {"(|x|^2)^(1/2) has its bars", power(power(absOf(x()), num(2)), frac(1, 2)), merge,
            "Power(Absolute(x), 1)"},
        {"(x^2)^3: a leaf is no power node", power(leaf("xx"), num(3)), merge, "="},
        {"2.5^2", power(realLeaf(2.5), num(2)), fold, "6.25"},
        {"2^3 stays exact", power(num(2), num(3)), fold, "="},
        {"log of decimals", logOf(realLeaf(2.5), realLeaf(6.25)), fold, "2"},
        {"(-2.5)^0.5 has no value", power(realLeaf(-2.5), realLeaf(0.5)), fold, "ILLEGAL"},
        {"x^2.5 has a variable", power(x(), realLeaf(2.5)), fold, "="},
        {"|x|^4", power(absOf(x()), num(4)), dropAbs, "Power(x, 4)"},
        {"|x|^3", power(absOf(x()), num(3)), dropAbs, "="},
        {"|i|^2 is not i^2", power(absOf(leaf("i")), num(2)), dropAbs, "="},
        {"2^(log_2 x)", power(num(2), logOf(num(2), x())), cancelLog, "x"},
        {"3^(log_2 x)", power(num(3), logOf(num(2), x())), cancelLog, "="},
        {"x^(1/2) without roots", power(x(), frac(1, 2)), toRoot(&noRoots), "="},
        {"x^(1/2)", power(x(), frac(1, 2)), toRoot(nullptr), "Root(2, x)"},
        {"x^(3/4)", power(x(), frac(3, 4)), toRoot(nullptr), "Root(4, xxx)"},
        {"x^(1/x) stays", power(x(), quot(num(1), x())), toRoot(nullptr), "="},
        {"(sqrt x)^4", power(rootOf(2, x()), num(4)), reduceRoot, "xx"},
        {"(x/2)^3", power(quot(x(), num(2)), num(3)), overQuotient, "Quotient(Power(x, 3), Power(2, 3))"},
        {"(x/2)^-3", power(quot(x(), num(2)), num(-3)), overQuotient,
            "Quotient(Power(2, Product(-3, -1)), Power(x, Product(-3, -1)))"},
        {"(x+1)^3 with sums kept", power(xPlus1(), num(3)), expandAll(&noSums), "="},
        {"(x+1)^1 with sums kept", power(xPlus1(), num(1)), expandAll(&noSums), "Sum(x, 1)"},
        {"|x|^2 is never a product", power(absOf(x()), num(2)), expandAll(nullptr), "="},
        {"(x+1)^65 above the bound", power(xPlus1(), num(65)), expandAll(nullptr), "="},
        {"1^100000 never loops", power(num(1), num(100000)), expandAll(nullptr), "="},
        {"(x+1)^3", power(xPlus1(), num(3)), expandAll(nullptr), "Sum(xxx, 3xx, 3x, 1)"},
        {"(2/x)^-2", power(quot(num(2), x()), num(-2)), invert, "Power(Quotient(x, 2), Product(-2, -1))"},
        {"(x+1)^-2", power(xPlus1(), num(-2)), invert, "Quotient(1, Power(Sum(x, 1), Product(-2, -1)))"},
        {"(x+1)^2 is not negative", power(xPlus1(), num(2)), invert, "="},
        {"(2x)^3 over the product", power(prod({num(2), x()}), num(3)), overProduct, "8xxx"},
        {"(3x^2)^(1/2) into the term", power(leaf("3xx"), frac(1, 2)), overTerm,
            "Product(Absolute(x), Root(2, 3))"},
        {"x^5 is left to the others", power(x(), num(5)), overTerm, "="},
        {"|x| |x| |x|", prod({absOf(x()), absOf(x()), absOf(x())}), absFactors, "Product(xx, Absolute(x))"},
        {"|x| |y| keep apart", prod({absOf(x()), absOf(leaf("y"))}), absFactors, "="},
    };
    for (const Row& row : rows) {
        // The step works on a copy, since row.input is still needed for both comparisons.
        MExpression e(row.input);
        row.step(e);
        // An unchanged tree is compared node by node with the input rather than through its text
        // form.
        if (row.shape && std::string(row.shape) == "=")
            EXPECT_TRUE(e.isIdenticalTo(row.input)) << row.what << ": " << shape(e);
        else if (row.shape)
            EXPECT_EQ(shape(e), row.shape) << row.what;
        if (e.isValid())
            expectSameValues(row.input, e, row.what);
    }
}

TEST(PowerSteps, MultinomialExpansionAgreesWithSympy)
{
    // Two and three terms, a second letter, and a base with a quotient in it, each raised to four
    // exponents: 16 cases for sympy.
    const MExpression bases[] = {xPlus1(), sum({x(), num(2), leaf("3xx")}), sum({x(), leaf("y"), num(-1)}),
        sum({quot(num(1), x()), x()})};
    std::vector<std::pair<MExpression, MExpression>> cases;
    for (const MExpression& base : bases) {
        for (int n : {2, 3, 5, 12}) {
            MExpression e = power(base, num(n));
            e.expandMultinomialPower(nullptr);
            // An expansion that silently did nothing would still be equal in value, and sympy
            // would accept it, so the change of kind is checked here.
            EXPECT_NE(e.kind(), MExpression::Power) << sympyText(base) << " to " << n;
            cases.emplace_back(power(base, num(n)), e);
        }
    }
    // 12 was expanded above for this same base; 13 is past the limit of the multinomial step and
    // leaves the tree as it was.
    MExpression thirteen = power(xPlus1(), num(13));
    thirteen.expandMultinomialPower(nullptr);
    EXPECT_TRUE(thirteen.isIdenticalTo(power(xPlus1(), num(13))));
    MTransformOptions noSums;
    noSums.expandPowersOfSums = 0;
    MExpression kept = power(xPlus1(), num(2));
    kept.expandMultinomialPower(&noSums);
    EXPECT_EQ(shape(kept), "Power(Sum(x, 1), 2)");
    MExpression twoPi = power(xPlus1(), leaf("2pi"));
    twoPi.expandMultinomialPower(nullptr);
    EXPECT_EQ(twoPi.kind(), MExpression::Power) << "2pi is no integer exponent";

    // The checks above need no Python and have run by now; only the comparison by sympy is
    // skipped.
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    for (const auto& c : cases)
        oracle.cases() << "E\t" << sympyText(c.first) << '\t' << sympyText(c.second) << '\n';
    const testsupport::OracleVerdict verdict = oracle.judge("check_expanded.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, static_cast<int>(cases.size())));
}

TEST(PowerSteps, LargePowersStayUnexpanded)
{
    // Twenty letters; e and i are constants.
    MExpression many;
    many.setKind(MExpression::Sum);
    for (const char c : std::string("abcdfghjklmnopqrsuvw"))
        many.appendChild(new MExpression(MTerm(c, 1)));
    many.markRaw();
    // The exponent alone does not decide. Twenty letters to the power 4 would give C(23, 4) = 8855
    // terms and to the power 12 C(31, 12) = 141120525, yet x+1 to the power 12 is expanded in the
    // test above. The last input has an exponent of 60, below the 64 copies allowed further down,
    // and still stays a power.
    const MExpression inputs[] = {power(many, num(12)), power(many, num(4)), power(x(), num(100000)),
        power(xPlus1(), num(999999)), power(prod({xPlus1(), sum({leaf("y"), num(2)})}), num(60))};
    for (const MExpression& input : inputs) {
        MExpression e(input);
        e.expandMultinomialPower(nullptr);
        // Both expansion steps run on the same copy, so the identity check that follows covers the
        // two of them.
        EXPECT_FALSE(e.expandIntegerPower(MExpression::ExpandedMode, nullptr)) << sympyText(input);
        EXPECT_TRUE(e.isIdenticalTo(input)) << sympyText(input);
    }
    // 64 copies is the last size that is expanded.
    MExpression small = power(x(), num(64));
    EXPECT_TRUE(small.expandIntegerPower(MExpression::ExpandedMode, nullptr));
    EXPECT_EQ(small.kind(), MExpression::TermLeaf) << shape(small);
    double v = 0.0;
    // A base close to 1 keeps the value small, about 1.89, so that the absolute tolerance of 1e-9
    // is meaningful.
    ASSERT_TRUE(small.evaluate(v, 'x', 1.01));
    EXPECT_NEAR(v, std::pow(1.01, 64), 1e-9);
}

TEST(PowerSteps, ProductSteps)
{
    // (x+1)^2 y (1+x)^3: the later power of the same base is absorbed.
    MExpression p = prod({power(xPlus1(), num(2)), leaf("y"), power(sum({num(1), x()}), num(3))});
    const MExpression before(p);
    // The return value counts the merges. x+1 and 1+x are the same base although their addends are
    // in another order, so the exponents 2 and 3 meet in the first child and y moves up to index
    // 1.
    EXPECT_EQ(p.mergePowersOfEqualBase(nullptr), 1);
    ASSERT_EQ(p.childCount(), 2) << shape(p);
    EXPECT_EQ(shape(*p.child(1)), "y");
    expectSameValues(before, p, "merged powers");
    // Equal exponents are not enough: x^2 and y^2 have different bases, so nothing merges.
    MExpression none = prod({power(x(), num(2)), power(leaf("y"), num(2))});
    EXPECT_EQ(none.mergePowersOfEqualBase(nullptr), 0);

    // |x|^4 |x| |x| stays apart from the bare |x| pair only by kind: the pair becomes x^2.
    MExpression pair = prod({absOf(xPlus1()), num(3), absOf(sum({num(1), x()}))});
    const MExpression pairBefore(pair);
    // For real x, |x+1| |1+x| is (x+1)^2, so the bars can go altogether; the number 3 between the
    // two factors does not keep them apart.
    EXPECT_TRUE(pair.mergeEqualAbsFactors(MExpression::ExpandedMode, nullptr));
    expectSameValues(pairBefore, pair, "|x+1| |1+x|");
    EXPECT_FALSE(pair.hasNodeOfKind(MExpression::Absolute)) << shape(pair);
    MExpression complex = prod({absOf(sum({x(), leaf("i")})), absOf(sum({x(), leaf("i")}))});
    // The two factors do merge, but |x+i|^2 is x^2+1 while (x+i)^2 is x^2+2ix-1, so the bars may
    // not be dropped here.
    EXPECT_TRUE(complex.mergeEqualAbsFactors(0, nullptr));
    EXPECT_TRUE(complex.hasNodeOfKind(MExpression::Absolute)) << "|z|^2 keeps its bars: " << shape(complex);

    // Simplifier B puts (x+1)(x+1) back as a power; constant and letter bases become leaves.
    MExpression tree = sum({prod({num(3), power(num(2), num(3))}), power(leaf("y"), num(2))});
    const MExpression treeBefore(tree);
    tree.expandIntegerPowers(nullptr);
    // The search goes through the whole tree, so both the 2^3 inside the product and y^2 must be
    // gone, not just a power at the top.
    EXPECT_FALSE(tree.hasNodeOfKind(MExpression::Power)) << shape(tree);
    expectSameValues(treeBefore, tree, "expanded powers");
}

TEST(PowerSteps, ExtractPowerOf)
{
    // One extraction: node is the tree searched, base and outer are the arguments, taken is the
    // power returned and left is what the tree becomes.
    struct Row
    {
        const char* what;
        MExpression node;
        MExpression base;
        MExpression outer;
        const char* taken; // nullptr: nothing taken
        const char* left; // nullptr: unchanged
    };
    // From 12x^2y the base 2x comes out twice: (2x)^2 = 4x^2, and 12x^2y / 4x^2 leaves 3y. In a
    // product the extracted factor leaves a 1 in its place, while a whole power that is taken
    // leaves just 1.
    const Row rows[] = {
        {"a power factor", prod({power(xPlus1(), num(3)), leaf("y")}), xPlus1(), num(2),
            "Power(Sum(x, 1), 3)", "Product(1, y)"},
        {"a power of an equal base", power(sum({num(1), x()}), num(2)), xPlus1(), num(1),
            "Power(Sum(1, x), 2)", "1"},
        {"another base", power(x(), num(2)), xPlus1(), num(1), nullptr, nullptr},
        {"from a leaf", leaf("12xxy"), leaf("2x"), num(1), "Power(2x, 2)", "3y"},
        {"x^-1 is never used up", MExpression(MTerm('x', -1)), x(), num(1), nullptr, nullptr},
        {"a decimal leaf", realLeaf(2.5), x(), num(1), nullptr, nullptr},
        {"a constant base", leaf("8xx"), num(2), num(1), nullptr, nullptr},
        {"an exponent 0 under a root", power(x(), num(0)), x(), frac(1, 2), nullptr, nullptr},
    };
    for (const Row& row : rows) {
        MExpression e(row.node);
        // The returned node belongs to the caller, hence the unique_ptr. What remains is written
        // back into e.
        std::unique_ptr<MExpression> taken(e.extractPowerOf(row.base, row.outer));
        if (row.taken) {
            ASSERT_TRUE(taken) << row.what;
            EXPECT_EQ(shape(*taken), row.taken) << row.what;
            // What was taken times what is left is what there was.
            expectSameValues(row.node, *taken * e, row.what);
        } else {
            EXPECT_FALSE(taken) << row.what;
        }
        // Where nothing is taken, the tree must come back untouched, not merely equal in value.
        if (row.left)
            EXPECT_EQ(shape(e), row.left) << row.what;
        else
            EXPECT_TRUE(e.isIdenticalTo(row.node)) << row.what << ": " << shape(e);
    }
}

TEST(PowerSteps, BinomialPowersPastTheIntCoefficients)
{
    // The coefficients pass the int range at n = 34; up to 2^53 they stay exact as reals, in the
    // multinomial theorem and in the repeated product alike (53 takes the repeated product).
    for (const int n : {33, 34, 40, 52, 53}) {
        for (const bool minusY : {false, true}) {
            MExpression e = power(minusY ? sum({x(), leaf("-y")}) : xPlus1(), num(n));
            ASSERT_TRUE(e.transform(MTransformOp::ExpandedForm));
            ASSERT_EQ(e.kind(), MExpression::Sum) << n;
            // No two terms share a power of x, so exactly n + 1 terms must remain.
            ASSERT_EQ(e.childCount(), n + 1) << n;
            quint64 binomial = 1;
            for (int k = 0; k <= n; ++k) {
                // Term k is C(n, k) x^(n-k) (-y)^k, highest power of x first.
                const MTerm& t = e.child(k)->term();
                const MNumber& c = t.coefficientRef();
                // With -y as the second term the odd powers carry the minus sign; with x+1 all
                // coefficients are positive.
                const double expected = (minusY && k % 2 == 1) ? -double(binomial) : double(binomial);
                EXPECT_EQ(c.value(), expected) << "n = " << n << ", k = " << k;
                // The number is real exactly where the int range is passed: for n = 34, C(34, 15)
                // = 1855967520 is still an integer, and C(34, 16) = 2203961430 is real.
                EXPECT_EQ(c.kind() == MNumber::Real, binomial > 2147483647u) << "n = " << n << ", k = " << k;
                EXPECT_EQ(t.exponentOf('x'), n - k) << "n = " << n << ", k = " << k;
                EXPECT_EQ(t.exponentOf('y'), minusY ? k : 0) << "n = " << n << ", k = " << k;
                // Steps from C(n, k) to C(n, k+1), as in 1, 33, 33 * 32 / 2 = 528. Multiplying
                // before dividing keeps the division exact, and the product stays below 10^17 for
                // n up to 53, well within 64 bits.
                binomial = binomial * quint64(n - k) / quint64(k + 1);
            }
        }
    }
}

} // namespace test_mpowersteps
