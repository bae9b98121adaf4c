// Quotient steps: cancelling across the fraction bar, merging and splitting quotients, mixed numbers
// and decimals. Shapes are read through the SymPy text; the values of the rewrites are judged by
// SymPy on a corpus of quotients.

#include "passhelpers.h"
#include "sympytext.h"

#include "expression/mexpression.h"
#include "oraclesupport.h"
#include "testsupport.h"
#include "values/msymbolcode.h"
#include "values/mtransformoptions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace test_mfractionsteps {

using namespace passtest;

namespace {

// Validity is tested first, so an illegal result compares against a fixed word and is not turned
// into SymPy text.
std::string shapeOf(const MExpression& e)
{
    return e.isValid() ? sympyText(e) : "ILLEGAL";
}

// Coefficient and letter share one term, so 2x built here is a single leaf and not a product.
// Several steps treat the two forms differently.
MExpression leaf(const MNumber& coefficient, char letter, int exponent = 1)
{
    return MExpression(MTerm(coefficient, MVariableEntry(letter, exponent)));
}

// Assembles the node directly from copies of both sides, so the input has exactly the shape a row
// asks for. Marking it raw keeps a step from taking it for finished.
MExpression quotient(const MExpression& a, const MExpression& b)
{
    MExpression q(MExpression::Quotient, new MExpression(a), new MExpression(b));
    q.markRaw();
    return q;
}

// The index comes first and the radicand second, which is why the tests below look at child(1) of
// a root.
MExpression sqrtOf(int radicand)
{
    return root(n(2), n(radicand));
}

// These are shared by all tests and const, so a test that needs to change one works on a copy, as
// the helpers do.
const MExpression x = v('x');
const MExpression y = v('y');
const MExpression z = v('z');
MExpression xPlus1()
{
    return x + n(1);
}
MExpression xMinus1()
{
    return x + n(-1);
}
// Written as 1 + (-1)x, this is the exact negative of x + (-1), although neither the order nor a
// single term agrees. The opposite-sides rules depend on recognising that.
MExpression oneMinusX()
{
    return n(1) + leaf(MNumber(-1), 'x');
}

// The tree is built by a function, so every row starts from a fresh expression that the step may
// change.
struct CancelRow
{
    const char* name;
    std::function<MExpression()> build;
    bool changed;
    const char* expected; // nullptr: the tree is unchanged
};

} // namespace

TEST(FractionCancel, EdgeCaseTable)
{
    // In the zero over zero row both sides are x - x. They are also equal, so the zero check has
    // to win over the rule that equal sides give 1.
    const CancelRow rows[] = {
        {"equal sides give 1", [] { return quotient(xPlus1(), xPlus1()); }, true, "(1)"},
        {"opposite sides give -1", [] { return quotient(xMinus1(), oneMinusX()); }, true, "(-1)"},
        {"zero over zero is illegal",
            [] { return quotient(x + leaf(MNumber(-1), 'x'), x + leaf(MNumber(-1), 'x')); }, true, "ILLEGAL"},
        {"term-leaf numerator is left alone", [] { return quotient(leaf(MNumber(2), 'x'), n(3)); }, false,
            nullptr},
        {"identical factors become 1 in place",
            [] {
                // The struck factor x + 1 turns into 1 and keeps its place in both products, so
                // the number of factors does not change.
                return quotient(product({n(2), xPlus1(), y}), product({xPlus1(), z}));
            },
            true, "(((2)*(1)*(1*y)))/(((1)*(1*z)))"},
        {"every numerator factor cancelled: tidied",
            [] {
                // The numerator is the shared factor itself, so 1 remains above, and the
                // denominator is reduced to plain z without a leftover 1.
                return quotient(xPlus1(), product({xPlus1(), z}));
            },
            true, "((1))/((1*z))"},
        {"every denominator factor cancelled: the quotient goes",
            [] {
                // With nothing left below, the fraction bar disappears and z replaces the
                // quotient.
                return quotient(product({xPlus1(), z}), product({xPlus1()}));
            },
            true, "(1*z)"},
        {"higher power above",
            [] {
                // The exponents are subtracted, 5 - 2 = 3, and the rest stays on the side with the
                // higher power. The other side gets a 1.
                return quotient(pw(xPlus1(), n(5)), product({pw(xPlus1(), n(2)), y}));
            },
            true, "((((1*x) + (1)))**((3)))/(((1)*(1*y)))"},
        {"higher power below",
            [] {
                // The same subtraction with the higher power below: the cube remains in the
                // denominator and 1 stands above.
                return quotient(pw(xPlus1(), n(2)), product({pw(xPlus1(), n(5)), y}));
            },
            true, "((1))/(((((1*x) + (1)))**((3))*(1*y)))"},
        {"single powers of one base", [] { return quotient(pw(x + y, n(4)), pw(x + y, n(1))); }, true,
            "((((1*x) + (1*y)))**((3)))/((1))"},
        {"opposite factor leaves -1 above",
            [] {
                // Since x - 1 = -(1 - x), the pair leaves -1 above and 1 below.
                return quotient(product({xMinus1(), y}), product({oneMinusX(), z}));
            },
            true, "(((-1)*(1*y)))/(((1)*(1*z)))"},
        {"nothing shared",
            [] {
                // Here x + 1 and x - 1 are neither equal nor opposite, and y differs from z, so
                // the step must report no change.
                return quotient(product({xPlus1(), y}), product({xMinus1(), z}));
            },
            false, nullptr},
        {"root radicands combined",
            [] {
                // √8 over √2 becomes √4 over √1. The resulting shape is checked by a separate test
                // further down.
                return quotient(product({n(3), sqrtOf(8)}), product({n(2), sqrtOf(2)}));
            },
            true, nullptr},
        {"negative radicand below keeps its root",
            [] {
                // Combining would change the value: √2/√-4 is about -0.707i, but √(2/-4) is about
                // +0.707i. The roots therefore stay apart.
                return quotient(product({n(3), sqrtOf(2)}), product({n(2), sqrtOf(-4)}));
            },
            false, nullptr},
    };
    for (const CancelRow& row : rows) {
        SCOPED_TRACE(row.name);
        MExpression e = row.build();
        // Taken before the step, because the step edits the tree in place and the unchanged rows
        // need something to compare with.
        const std::string before = shapeOf(e);
        EXPECT_EQ(e.cancelQuotientFactors(nullptr), row.changed);
        // A changed row without expected text only has its return value and its raw state checked
        // here.
        if (row.expected)
            EXPECT_EQ(shapeOf(e), row.expected);
        else if (!row.changed)
            EXPECT_EQ(shapeOf(e), before);
        // A rewritten tree must be raw again, or a later pass could skip it as already normalised.
        if (row.changed && e.isValid())
            EXPECT_EQ(e.normalFormState(), MExpression::NormalRaw);
    }
}

TEST(FractionCancel, RootRadicandsBecomeFourAndOne)
{
    MExpression e = quotient(product({n(3), sqrtOf(8)}), product({n(2), sqrtOf(2)}));
    ASSERT_TRUE(e.cancelQuotientFactors(nullptr));
    MExpression found;
    // The search starts in the denominator, so the root found is the one that held 2. Its radicand
    // must now be 1, because 8/2 = 4 went to the root above.
    ASSERT_TRUE(e.child(1)->findKind(MExpression::Root, found, false));
    EXPECT_TRUE(found.child(1)->equalsInteger(1));
    double value = 0.0;
    ASSERT_TRUE(e.evaluate(value));
    // 3·√4 / (2·√1) = 6/2 = 3, the same as the original 3·√8 / (2·√2).
    EXPECT_DOUBLE_EQ(value, 3.0);
}

TEST(FractionCancel, SeparateQuotientPartsStopsEverything)
{
    MTransformOptions options;
    // With this option set even the identical factor x + 1 must survive, and the step has to
    // report no change.
    options.separateQuotientParts = 1;
    MExpression e = quotient(product({xPlus1(), y}), product({xPlus1(), z}));
    const std::string before = shapeOf(e);
    EXPECT_FALSE(e.cancelQuotientFactors(&options));
    EXPECT_EQ(shapeOf(e), before);
}

TEST(FractionCancel, RepeatedCallsSettle)
{
    // A simplifier calls the step until it reports no change; struck-out 1s must not pair forever.
    MExpression e = quotient(product({n(2), xPlus1(), pw(y, n(3))}), product({xPlus1(), pw(y, n(2)), z}));
    int calls = 0;
    // The kind is tested first because a step may replace the quotient by something else. The
    // bound on calls ends the loop if the step never settles.
    while (e.kind() == MExpression::Quotient && e.cancelQuotientFactors(nullptr) && calls < 10)
        ++calls;
    EXPECT_LT(calls, 3);
}

TEST(FractionSteps, QuotientOfQuotientFlattens)
{
    // (x/2)/y becomes x/(2·y). In mode 0 the denominators are only placed side by side, not
    // multiplied out.
    MExpression e = quotient(quotient(x, n(2)), y);
    e.flattenQuotientOfQuotient(0, nullptr);
    EXPECT_EQ(shapeOf(e), "((1*x))/(((2)*(1*y)))");
    MExpression simplified = quotient(quotient(x, n(2)), n(3));
    // The expanded mode goes on to simplify: (x/2)/3 equals x/6 and the result is no longer raw.
    simplified.flattenQuotientOfQuotient(MExpression::ExpandedMode, nullptr);
    EXPECT_NE(simplified.normalFormState(), MExpression::NormalRaw);
    EXPECT_TRUE(simplified == x / n(6));
    MExpression plain = quotient(x, y);
    plain.flattenQuotientOfQuotient(MExpression::ExpandedMode, nullptr);
    EXPECT_EQ(shapeOf(plain), "((1*x))/((1*y))");
}

TEST(FractionSteps, DenominatorSignMovesUp)
{
    // x/(-3) becomes (-x)/3, with the sign stored in the coefficient of the x term and not as an
    // extra -1 factor.
    MExpression e = quotient(x, n(-3));
    e.moveDenominatorSign(nullptr);
    ASSERT_EQ(e.kind(), MExpression::Quotient);
    EXPECT_TRUE(e.child(1)->equalsInteger(3));
    EXPECT_TRUE(e.child(0)->isNegative());
    EXPECT_TRUE(*e.child(0) == leaf(MNumber(-1), 'x'));
    // A zero denominator stays for the zero rule.
    MExpression zero = quotient(x, n(0));
    zero.moveDenominatorSign(nullptr);
    EXPECT_EQ(shapeOf(zero), "((1*x))/((0))");
}

TEST(FractionSteps, ProductOfQuotientsMerges)
{
    // The two quotients are not neighbours, yet x/2 and y/3 must merge across z, which leaves two
    // factors. A second call finds only one quotient and returns false.
    MExpression e = product({quotient(x, n(2)), z, quotient(y, n(3))});
    ASSERT_TRUE(e.mergeTwoQuotientFactors());
    ASSERT_EQ(e.kind(), MExpression::Product);
    EXPECT_EQ(e.childCount(), 2);
    EXPECT_FALSE(e.mergeTwoQuotientFactors());
    EXPECT_TRUE(e == x * y * z / n(6));

    MExpression two = product({quotient(x, n(2)), quotient(y, n(3))});
    ASSERT_TRUE(two.mergeTwoQuotientFactors());
    EXPECT_EQ(two.kind(), MExpression::Quotient); // the single factor left is hoisted
}

TEST(FractionSteps, ProductBecomesQuotient)
{
    // Every factor moves to its side of one common bar: 2 · x/3 · y · 1/z = 2xy/(3z).
    MExpression e = product({n(2), quotient(x, n(3)), y, quotient(n(1), z)});
    ASSERT_TRUE(e.productToQuotient(0, nullptr));
    ASSERT_EQ(e.kind(), MExpression::Quotient);
    EXPECT_TRUE(e == n(2) * x * y / (n(3) * z));

    MExpression none = product({n(2), x});
    // The return value does not mean that something changed. A product without any quotient gives
    // true and keeps its shape, whereas an input that is not a product gives false.
    EXPECT_TRUE(none.productToQuotient(0, nullptr));
    EXPECT_EQ(shapeOf(none), "((2)*(1*x))");

    MExpression notProduct = quotient(x, n(2));
    EXPECT_FALSE(notProduct.productToQuotient(MExpression::ExpandedMode, nullptr));
}

TEST(FractionSteps, NumeratorSumsSplit)
{
    // (x + 2)/x splits into x/x + 2/x, and the first part must already be reduced to 1.
    MExpression e = quotient(x + n(2), x);
    ASSERT_TRUE(e.splitNumeratorSum(MTransformOp::ExpandedForm));
    ASSERT_EQ(e.kind(), MExpression::Sum);
    EXPECT_EQ(e.childCount(), 2);
    EXPECT_TRUE(e.child(0)->equalsInteger(1));
    EXPECT_TRUE(e == n(1) + n(2) / x);

    // Each part is divided by 2, so 5y over 2 carries the exact coefficient 5/2.
    MExpression t = quotient(x + leaf(MNumber(5), 'y'), n(2));
    ASSERT_TRUE(t.splitOverTermDenominator(nullptr));
    ASSERT_EQ(t.kind(), MExpression::Sum);
    EXPECT_TRUE(t == x / n(2) + leaf(MNumber(5, 2, false, false), 'y'));

    // A sum below the bar is refused by this step, just as a numerator with a single term is
    // refused by the other one.
    MExpression overSum = quotient(x + n(2), x + n(1));
    EXPECT_FALSE(overSum.splitOverTermDenominator(nullptr));
    MExpression single = quotient(x, n(2));
    EXPECT_FALSE(single.splitNumeratorSum(MTransformOp::ExpandedForm));
}

TEST(FractionSteps, ConstantDenominatorsSplit)
{
    struct Row
    {
        const char* name;
        std::function<MExpression()> build;
        bool includeProducts;
        const char* expected;
    };
    // The constant is split off without being reduced: 6x/4 becomes (6/4)·x and not (3/2)·x. The
    // flag decides whether a product above the bar is split too, while a single leaf is split
    // either way.
    const Row rows[] = {
        {"leaf over constant", [] { return quotient(leaf(MNumber(6), 'x'), n(4)); }, false,
            "(((6))/((4))*(1*x))"},
        {"product with the flag",
            [] {
                return quotient(product({n(6), x, y}), n(4));
            },
            true, "(((6))/((4))*(1*x)*(1*y))"},
        {"product without the flag",
            [] {
                return quotient(product({n(6), x, y}), n(4));
            },
            false, "(((6)*(1*x)*(1*y)))/((4))"},
        {"letter below stays", [] { return quotient(leaf(MNumber(6), 'x'), y); }, true, "((6*x))/((1*y))"},
        {"inside a sum", [] { return n(1) + quotient(leaf(MNumber(3), 'x'), n(2)); }, false,
            "((1) + (((3))/((2))*(1*x)))"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MExpression e = row.build();
        const MExpression before(e);
        // True is expected even for the rows whose shape stays the same, so the result cannot be
        // used to detect a rewrite.
        EXPECT_TRUE(e.splitConstantDenominators(row.includeProducts));
        EXPECT_EQ(shapeOf(e), row.expected);
        // The shape may differ from the copy made before the step, but the two must still compare
        // equal.
        EXPECT_TRUE(e == before);
    }
    // Pi stays with the letters, so the value is kept.
    MTerm piX(MNumber(3), MVariableEntry('x', 1));
    // Pi is stored like a letter, under its own symbol code, so it sits in the term next to x.
    piX.setVariable(MVariableEntry(static_cast<char>(SymbolPi), 1));
    MExpression e = quotient(MExpression(piX), n(2));
    e.splitConstantDenominators(false);
    double value = 0.0;
    ASSERT_TRUE(e.evaluate(value, 'x', 2.0));
    // 3·pi·x/2 at x = 2 is 3·pi. A pi lost or counted twice during the split would show up here.
    EXPECT_NEAR(value, 3.0 * M_PI, 1e-12);
}

TEST(FractionSteps, PartsOfAQuotient)
{
    MExpression q = quotient(x + n(1), y);
    MExpression part;
    // Both getters write a copy into the argument and leave the quotient whole, so the denominator
    // can still be read after the numerator.
    ASSERT_TRUE(q.numerator(part));
    EXPECT_TRUE(part.isIdenticalTo(xPlus1()));
    ASSERT_TRUE(q.denominator(part));
    EXPECT_TRUE(part.isIdenticalTo(y));
    MExpression other = x + n(1);
    EXPECT_FALSE(other.numerator(part));
    EXPECT_FALSE(other.denominator(part));
    q.keepNumerator();
    EXPECT_TRUE(q.isIdenticalTo(xPlus1()));
    // On anything but a quotient this call does nothing, unlike the getters, which report the
    // refusal by returning false.
    other.keepNumerator();
    EXPECT_TRUE(other.isIdenticalTo(xPlus1()));
}

TEST(FractionSteps, MixedNumbers)
{
    struct Row
    {
        int a, b;
        bool ok;
        int numerator, denominator;
    };
    // A mixed number needs a whole part and a remainder. 7/2 has both, while 2/7 has no whole part
    // and 5/0 has no value. For 7/-2 the sign moves into the numerator. The last row sits one
    // above the smallest 32-bit integer.
    const Row rows[] = {
        {7, 2, true, 7, 2},
        {2, 7, false, 0, 0},
        {-7, 2, true, -7, 2},
        {7, -2, true, -7, 2},
        {6, 3, false, 0, 0}, // no fractional part
        {5, 0, false, 0, 0},
        {-2147483647, 2, true, -2147483647, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.a) + "/" + std::to_string(row.b));
        const MExpression q = quotient(n(row.a), n(row.b));
        MExpression out;
        ASSERT_EQ(q.toMixedNumber(out), row.ok);
        // Refused rows stop here, so the zeros in their numerator and denominator columns are
        // never compared.
        if (!row.ok)
            continue;
        ASSERT_TRUE(out.isMixedNumberLeaf());
        EXPECT_EQ(out.term().coefficientRef().numerator(), row.numerator);
        EXPECT_EQ(out.term().coefficientRef().denominator(), row.denominator);
    }
    MExpression out;
    EXPECT_FALSE(quotient(x, n(2)).toMixedNumber(out));

    MExpression always = quotient(n(7), n(2)) + x;
    // With 100 the 7/2 inside the sum is converted and the sum becomes raw. With 0 the quotient
    // stays as it is.
    always.makeMixedNumbers(100);
    EXPECT_TRUE(always.child(0)->isMixedNumberLeaf());
    EXPECT_EQ(always.normalFormState(), MExpression::NormalRaw);
    MExpression never = quotient(n(7), n(2)) + x;
    never.makeMixedNumbers(0);
    EXPECT_EQ(never.child(0)->kind(), MExpression::Quotient);
}

TEST(FractionSteps, DecimalsBecomeFractions)
{
    // The ok flag says whether the input is acceptable, not whether it changed: an integer and an
    // integer quotient give true and keep their shape.
    struct Row
    {
        const char* name;
        MExpression input;
        bool ok;
        const char* expected;
    };
    MTerm halfPi(MNumber(0.5));
    halfPi.setVariable(MVariableEntry(static_cast<char>(SymbolPi), 1));
    // Decimals turn into reduced fractions, such as 0.75 = 3/4 and -0.2 = -1/5 with the sign
    // above. The value 3.5e12 is refused because it exceeds the largest int, 2147483647.
    const Row rows[] = {
        {"three quarters", MExpression(0.75), true, "((3))/((4))"},
        {"two and a half", MExpression(2.5), true, "((5))/((2))"},
        {"negative", MExpression(-0.2), true, "((-1))/((5))"},
        {"integer stays", n(3), true, "(3)"},
        {"integer quotient stays", quotient(n(3), n(4)), true, "((3))/((4))"},
        {"letters refused", leaf(MNumber(0.5), 'x'), false, "(0.5*x)"},
        {"imaginary refused", MExpression(MTerm(MNumber(0.5, true))), false, nullptr},
        {"fraction leaf refused", frac(1, 2), false, "(Rational(1,2))"},
        {"beyond the int range refused", MExpression(3.5e12), false, nullptr},
        {"no close fraction: powers of ten", MExpression(0.123456789123), true, nullptr},
        {"pi kept", MExpression(halfPi), true, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MExpression e(row.input);
        double before = 0.0;
        // Evaluated before the step and remembered, because an input with a free letter has no
        // numeric value to compare.
        const bool evaluates = row.input.evaluate(before);
        EXPECT_EQ(e.decimalToFraction(), row.ok);
        if (row.expected)
            EXPECT_EQ(shapeOf(e), row.expected);
        double after = 0.0;
        if (evaluates && row.ok) {
            ASSERT_TRUE(e.evaluate(after));
            // The tolerance is relative to the value, which leaves room for decimals that have no
            // exact small fraction. No evaluated row is zero, where this bound would shrink to
            // nothing.
            EXPECT_NEAR(after, before, 1e-9 * std::fabs(before));
            // The numerator must hold an exact number now. A quotient that still had a decimal
            // above the bar would pass the value check alone.
            if (e.kind() == MExpression::Quotient)
                EXPECT_NE(e.child(0)->term().coefficientRef().kind(), MNumber::Real);
        }
    }
}

TEST(FractionSteps, FactorListsRoundTrip)
{
    MExpression q = quotient(product({n(2), x}), product({y, z, n(3)}));
    const std::string before = shapeOf(q);
    MPointerArray<MExpression> top, bottom;
    // The factors are taken out of the tree and not copied, so the quotient has no children until
    // it is rebuilt.
    q.takeFractionFactors(top, bottom);
    EXPECT_EQ(q.childCount(), 0);
    ASSERT_EQ(top.count(), 2);
    ASSERT_EQ(bottom.count(), 3);
    EXPECT_TRUE(top.at(1)->isIdenticalTo(x));
    // Rebuilding hands the factors back and empties both lists. The text must match the original,
    // which also proves that the order was kept.
    q.buildFromFactors(top, bottom);
    EXPECT_EQ(shapeOf(q), before);
    EXPECT_TRUE(top.isEmpty() && bottom.isEmpty());

    struct Row
    {
        int topCount, bottomCount;
        const char* expected;
    };
    // An empty denominator list gives no fraction bar, an empty numerator list gives 1 above it,
    // and two empty lists give 1. A single factor is not wrapped in a product.
    const Row rows[] = {
        {0, 0, "(1)"},
        {1, 0, "(1*x)"},
        {2, 0, "((1*x)*(1*y))"},
        {0, 1, "((1))/((1*x))"},
        {2, 2, "(((1*x)*(1*y)))/(((1*x)*(1*y)))"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        MPointerArray<MExpression> a, b;
        // The factors are allocated here and passed on through the lists, x first and then y.
        for (int i = 0; i < row.topCount; ++i)
            a.append(new MExpression(i == 0 ? x : y));
        for (int i = 0; i < row.bottomCount; ++i)
            b.append(new MExpression(i == 0 ? x : y));
        MExpression e;
        e.buildFromFactors(a, b);
        EXPECT_EQ(shapeOf(e), row.expected);
    }
}

TEST(FractionSteps, FractionLeavesBecomeQuotients)
{
    // The letter stays with the numerator: (2/3)x becomes 2x over 3.
    MExpression twoThirdsX = leaf(MNumber(2, 3, false, false), 'x');
    ASSERT_TRUE(twoThirdsX.fractionLeavesToQuotients());
    EXPECT_EQ(shapeOf(twoThirdsX), "((2*x))/((3))");
    // An imaginary half keeps both its sign and its imaginary unit above the bar, as -i over 2.
    MExpression halfI(MTerm(MNumber(-1, 2, false, true)));
    ASSERT_TRUE(halfI.fractionLeavesToQuotients());
    EXPECT_TRUE(halfI == MExpression(MTerm(MNumber(-1, true))) / n(2));
    // A tree without fraction leaves must return false and keep its NormalA state, so a finished
    // tree is not marked for another pass.
    MExpression plain = x + n(2);
    plain.setNormalFormState(MExpression::NormalA);
    EXPECT_FALSE(plain.fractionLeavesToQuotients());
    EXPECT_EQ(plain.normalFormState(), MExpression::NormalA);
    // A parent of a rewritten leaf is raw again, so a simplifier does not skip it as finished.
    MExpression sum = x + frac(1, 2);
    sum.setNormalFormState(MExpression::NormalA);
    ASSERT_TRUE(sum.fractionLeavesToQuotients());
    EXPECT_EQ(sum.normalFormState(), MExpression::NormalRaw);
}

// Every rewrite keeps the value: SymPy compares input and output of each step on a corpus of quotients.
TEST(FractionSteps, RewritesKeepTheValueBySympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    // The list holds pairs that the steps must recognise: equal and opposite sums, different
    // powers of one base, a power with a letter as exponent, and two square roots.
    const std::vector<std::function<MExpression()>> factors = {[] { return xPlus1(); },
        [] { return xMinus1(); }, [] { return oneMinusX(); }, [] { return y; }, [] { return n(2); },
        [] { return n(-3); }, [] { return pw(xPlus1(), n(3)); }, [] { return pw(xPlus1(), n(2)); },
        [] { return pw(y, n(4)); }, [] { return pw(y, x); }, [] { return sqrtOf(8); },
        [] { return sqrtOf(2); }, [] { return x + y; }, [] { return leaf(MNumber(3), 'x'); }};
    const int count = int(factors.size());
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int cases = 0;
    {
        std::ofstream& out = oracle.cases();
        // Builds one side of the fraction from one to three factors. With 14 entries and steps of
        // 5, the picks within a side are always different entries. A single factor is returned
        // bare and not as a product with one child.
        auto side = [&](int seed, int size) {
            if (size == 1)
                return factors[size_t(seed % count)]();
            MExpression p;
            p.setKind(MExpression::Product);
            for (int k = 0; k < size; ++k)
                p.appendCopy(factors[size_t((seed + 5 * k) % count)]());
            p.markRaw();
            return p;
        };
        // Seeds vary the factors and the lengths of both sides. For seed 4 the numerator takes
        // entries 4 and 9, which are 2 and y^x, and the denominator takes entries 3 and 8, which
        // are y and y^4.
        for (int seed = 0; seed < 120; ++seed) {
            const MExpression input
                = quotient(side(seed, 1 + seed % 3), side(seed * 7 + 3, 1 + (seed / 3) % 3));
            const std::function<void(MExpression&)> steps[] = {
                [](MExpression& e) { e.cancelQuotientFactors(nullptr); },
                [](MExpression& e) { e.splitConstantDenominators(true); },
                [](MExpression& e) { e.moveDenominatorSign(nullptr); },
                [](MExpression& e) { e.flattenQuotientOfQuotient(MExpression::ExpandedMode, nullptr); },
            };
            for (const auto& step : steps) {
                // Every step gets its own copy of the input, so each recorded case shows the
                // effect of one step only.
                MExpression output(input);
                step(output);
                out << "E\t" << sympyText(input) << '\t' << shapeOf(output) << '\n';
                ++cases;
            }
            // The denominator runs from 1 to 5 and so is never zero. The product is copied before
            // the merge because the step changes it in place.
            MExpression merged = product({input, quotient(y, n(seed % 5 + 1)), x});
            const MExpression mergedInput(merged);
            merged.productToQuotient(0, nullptr);
            out << "E\t" << sympyText(mergedInput) << '\t' << shapeOf(merged) << '\n';
            ++cases;
        }
    }
    // Judged once after all cases are written: 120 seeds with four single steps and one merge each
    // make 600.
    const testsupport::OracleVerdict verdict = oracle.judge("check_expanded.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, cases));
}

} // namespace test_mfractionsteps
