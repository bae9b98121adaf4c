// The factored normal form: products kept, quotients reduced and rationalised, signs balanced.

#include "expression/mexpression.h"
#include "expression/polynomial/mfactor.h"
#include "foundation/text/cstring.h"
#include "notation/mlineartext.h"
#include "values/mtransformoptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace test_mfactoredform {

namespace {

std::string shown(const MExpression& e)
{
    return e.isValid() ? std::string(toLinearText(e).constData()) : "ILLEGAL";
}

std::string simplified(const char* input, MTransformOptions* options = nullptr)
{
    MExpression e(input);
    e.markRaw();
    e.simplifyFactored(options);
    return shown(e);
}

MExpression productOf(std::initializer_list<MExpression> factors)
{
    // The product starts without children and receives copies one by one, with no simplifying in
    // between. Factors such as a repeated -1 therefore reach the method under test exactly as
    // given.
    MExpression p(MExpression::Product, nullptr, nullptr);
    for (const MExpression& f : factors)
        p.appendCopy(f);
    p.markRaw();
    return p;
}

} // namespace

TEST(FactoredForm, ProductsAndQuotients)
{
    struct Row
    {
        const char* input;
        const char* expected;
    };
    // The first argument of root is the index, so 2/root(3,2) is 2 over the cube root of 2, which
    // is the cube root of 4. The last row must keep its root: at x = -3 the root of (x + 1)^2 is
    // 2, while x + 1 is -2.
    const Row rows[] = {
        {"(x+1)*(x-1)", "(x + 1) (x - 1)"},
        {"(x+1)*(x+1)*3", "3 ((x + 1) ^ 2)"},
        {"(-1)*(a-b)", "-a + b"},
        {"(x^2-1)/(x-1)", "x + 1"},
        {"(x^2-1)/(1-x)", "-x - 1"},
        {"(2*x+4)/2", "x + 2"},
        {"(x+1)/(x+1)", "1"},
        {"x/(-2)", "-x / 2"},
        {"1/(x/y)", "y / x"},
        {"(x/y)/z", "x / yz"},
        {"x/0", "ILLEGAL"},
        {"0/(x+1)", "0"},
        {"(x+1)^(-2)", "1 / ((x + 1) ^ 2)"},
        {"((x+1)^2)^3", "(x + 1) ^ 6"},
        {"(x^2+2*x+1)^0", "1"},
        {"2/root(3,2)", "root(3, 4)"},
        {"1/(2*sqrt(3))", "root(2, 3) / 6"},
        {"1/(sqrt(2)+sqrt(3))", "(-1 * root(2, 2)) + root(2, 3)"},
        {"sqrt(12)", "2 * root(2, 3)"},
        {"sqrt(x^2+2*x+1)", "root(2, ((x + 1) ^ 2))"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(simplified(row.input), row.expected) << row.input;
}

TEST(FactoredForm, AnUndefinedPartLeavesNoValueToZero)
{
    // A zero factor or numerator must not hide an undefined part: the expanded form agrees.
    for (const char* input : {"0*(1/0)", "0/(1/0)", "0/((2x*y)/(0*x^3))", "x/(1/0)", "0*abs(1/0)",
             "0*sin(1/0)", "0*sqrt(1/0)", "0*log(2, 1/0)", "0*(x + 1/0)", "(1/0)^0", "0*arcsin(1/0)"}) {
        // The undefined part may show only after some work: in (2x*y)/(0*x^3) the denominator
        // first has to collapse to zero. An exponent of 0 must not turn 1/0 into 1 either.
        EXPECT_EQ(simplified(input), "ILLEGAL") << input;
        // The expanded form starts from a fresh parse, so it cannot simply inherit the illegal
        // result of the factored run.
        MExpression a(input);
        a.markRaw();
        a.simplifyExpanded(nullptr);
        EXPECT_EQ(shown(a), "ILLEGAL") << input;
    }
}

TEST(FactoredForm, ResultsCarryTheFactoredState)
{
    MExpression e("x^2-1");
    e.markRaw();
    e.simplifyFactored(nullptr);
    EXPECT_EQ(e.normalFormState(), MExpression::NormalB);
    // The second call comes without markRaw and therefore meets a tree that still carries the
    // factored state.
    const MExpression once(e);
    e.simplifyFactored(nullptr); // state 852: nothing to do
    EXPECT_TRUE(e.isIdenticalTo(once));
}

TEST(FactoredForm, BudgetZeroGivesTheIllegalNode)
{
    MTransformOptions spent;
    // With nothing left to spend, the whole expression ends as an illegal node; it is not handed
    // back unsimplified, so callers have to check for that kind.
    spent.budget = 0;
    MExpression e("x^2-1");
    e.markRaw();
    e.simplifyFactored(&spent);
    EXPECT_EQ(e.kind(), MExpression::Illegal);

    MTransformOptions some;
    // The budget limits nesting, not the total work, so a finished run leaves it at 50 and the
    // same options object can serve another call.
    some.budget = 50;
    MExpression f("x^2-1");
    f.markRaw();
    f.simplifyFactored(&some);
    EXPECT_EQ(shown(f), "(x - 1) (x + 1)");
    EXPECT_EQ(some.budget, 50); // every level taken is given back
}

TEST(FactoredForm, BalanceSigns)
{
    const MExpression m(-1), x(MTerm('x', 1)), a(MTerm('a', 1)), b(MTerm('b', 1));
    struct Row
    {
        MExpression product;
        bool changed;
        const char* expected;
    };
    // Pairs of -1 cancel, and the one left over from an odd count carries the sign: three of them
    // with x and a give -xa. A product without any -1 reports no change.
    const Row rows[] = {
        {productOf({m, m, x}), true, "x"},
        {productOf({m, m}), true, "1"},
        {productOf({x, m}), true, "-x"},
        {productOf({m, m, m, x, a}), true, "-xa"},
        {productOf({m, a - b}), true, "-a + b"},
        {productOf({x, a}), false, "xa"},
    };
    for (const Row& row : rows) {
        MExpression p(row.product);
        EXPECT_EQ(p.balanceSigns(nullptr), row.changed) << shown(row.product);
        // Only the value is compared, through the expanded form, so the rows do not depend on
        // whether the sign was folded into a factor or kept as a factor -1.
        MExpression value(p);
        value.markRaw();
        value.simplifyExpanded(nullptr);
        EXPECT_EQ(shown(value), row.expected) << shown(row.product);
    }
    // An odd -1 among more factors goes to the front and stays a factor.
    MExpression p = productOf({x, a, m});
    p.balanceSigns(nullptr);
    ASSERT_EQ(p.kind(), MExpression::Product);
    EXPECT_TRUE(p.child(0)->equalsInteger(-1));
}

TEST(FactoredForm, RationalizingFactors)
{
    struct Row
    {
        const char* denominator;
        bool found;
        const char* factor;
    };
    // Factor times denominator is free of roots: the cube roots of 2 and 4 give 2, those of x and
    // x^2 give x, and (1 + sqrt(2))(1 - sqrt(2)) gives -1. For 1 plus the cube root of 2, changing
    // the sign would only lead to 1 minus the cube root of 4, so it is refused.
    const Row rows[] = {
        {"sqrt(2)", true, "root(2, 2)"},
        {"root(3,2)", true, "root(3, 4)"},
        {"root(3,x)", true, "root(3, x^2)"},
        {"1+sqrt(2)", true, "1 + (-1 * root(2, 2))"},
        {"x+1", false, ""},
        {"1+sqrt(2)+sqrt(3)", false, ""},
        {"1+root(3,2)", false, ""},
    };
    for (const Row& row : rows) {
        MExpression f;
        const bool found = rationalizingFactor(MExpression(row.denominator), f, nullptr);
        EXPECT_EQ(found, row.found) << row.denominator;
        // The factor is read only after a success; on a refusal there is no result to compare.
        if (found && row.found) {
            MExpression value(f);
            value.markRaw();
            value.simplifyExpanded(nullptr);
            EXPECT_EQ(shown(value), row.factor) << row.denominator;
        }
    }
}

TEST(FactoredForm, DenominatorThatStaysIrrationalKeepsItsQuotient)
{
    // Three roots have no one-step factor; the quotient is kept as it is, never made illegal.
    MExpression e("1/(1+sqrt(2)+sqrt(3))");
    e.markRaw();
    e.simplifyFactored(nullptr);
    EXPECT_TRUE(e.isValid());
    // One sign change would not be enough: (1 + sqrt(2) + sqrt(3))(1 + sqrt(2) - sqrt(3)) = 2
    // sqrt(2), which still holds a root.
    EXPECT_EQ(e.kind(), MExpression::Quotient);
    double value = 0;
    ASSERT_TRUE(e.evaluate(value));
    EXPECT_NEAR(value, 1.0 / (1.0 + std::sqrt(2.0) + std::sqrt(3.0)), 1e-12);
}

namespace {

// Small random trees in x: sums, products, quotients, integer powers and square roots of leaves.
class FactoredTreeMaker
{
public:
    explicit FactoredTreeMaker(unsigned seed)
        : m_rng(seed)
    {
    }

    // Depth 0 forces a leaf, and every other branch passes on a smaller depth, so the recursion
    // ends. Above that, two of the seven picks also give a leaf.
    MExpression make(int depth)
    {
        switch (depth <= 0 ? 0 : pick(0, 6)) {
        case 0:
        case 1:
            return leaf();
        case 2: {
            // C++ does not fix which operand is built first, and both draw from the same engine,
            // so the same seed may give other trees with another compiler.
            MExpression s = make(depth - 1) + make(depth - 1);
            return pick(0, 1) ? s + make(depth - 1) : s;
        }
        case 3:
            return make(depth - 1) * make(depth - 1);
        case 4:
            return make(depth - 1) / make(depth - 1);
        case 5:
            // Negative exponents and zero bases can meet, so some trees have no value; the test
            // skips them when it evaluates the input.
            return make(depth - 1) ^ MExpression(pick(-2, 3));
        default:
            // Roots are taken of whole numbers from 2 to 12 only, so they are real; 4 and 9 also
            // exercise roots that come out whole.
            return MExpression(
                MExpression::Root, new MExpression(2), new MExpression(MExpression(pick(2, 12))));
        }
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    MExpression leaf()
    {
        const int c = pick(-6, 6);
        // A plain 0 is allowed and leads to zero factors and zero denominators. In a term the 0 is
        // replaced by 1, so a leaf meant to hold x does not vanish.
        return pick(0, 1) ? MExpression(c)
                          : MExpression(MTerm(MNumber(c == 0 ? 1 : c), MVariableEntry('x', pick(1, 3))));
    }

    std::mt19937 m_rng;
};

} // namespace

TEST(FactoredForm, RandomTreesKeepTheirValue)
{
    FactoredTreeMaker maker(203);
    int compared = 0;
    for (int i = 0; i < 400; ++i) {
        const MExpression input = maker.make(3);
        MExpression result(input);
        result.markRaw();
        result.simplifyFactored(nullptr);
        for (const double at : {0.7, -1.3, 2.1}) {
            double before = 0, after = 0;
            // The check runs one way: where the input has no value the point is skipped, since
            // cancelling may define the result there, as in (x^2 - 1)/(x - 1) at x = 1. Where the
            // input has a value, the result must have one too.
            if (!input.evaluate(before, 'x', at))
                continue;
            ASSERT_TRUE(result.evaluate(after, 'x', at)) << shown(input) << " -> " << shown(result);
            // The tolerance is relative for large values and absolute below 1: a value of 5000 may
            // be off by 5e-6, a value of 0.01 by 1e-9.
            EXPECT_NEAR(after, before, 1e-9 * std::max(1.0, std::fabs(before)))
                << shown(input) << " -> " << shown(result);
            ++compared;
        }
    }
    // At most 400 * 3 = 1200 comparisons are possible. Requiring more than 400 keeps the test from
    // passing when nearly every point was skipped.
    EXPECT_GT(compared, 400);
}

TEST(FactoredForm, PowersOfOneBaseDivideByTheirExponents)
{
    // 9^(a+t) - 9^t factors to 9^t (9^(a+t)/9^t - 1) unless the exponents are subtracted; left as a
    // fraction, the expanded copy added it back into the sum for ever.
    struct Row
    {
        const char* input;
        const char* expected;
    };
    // The exponents are subtracted as expressions: 2x - x = x gives the inner 3^x, and a - (a + t)
    // = -t puts 9^t into the denominator. For 2^(x+1) - 2^x the remaining factor is 2 - 1 = 1 and
    // disappears.
    const Row rows[] = {
        {"9^(a+t) - 9^t", "(9 ^ t) ((9 ^ a) - 1)"},
        {"9^(a+t) / 9^t", "9 ^ a"},
        {"9^a / 9^(a+t)", "1 / (9 ^ t)"},
        {"2^(x+1) - 2^x", "2 ^ x"},
        {"e^(x+1) - e^x", "((e) ^ x) (e - 1)"},
        {"3^(2x) - 3^x", "(3 ^ x) ((3 ^ x) - 1)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(simplified(row.input), row.expected) << row.input;
}

TEST(FactoredForm, NestingBeyondTheBoundEndsInTheIllegalNode)
{
    // Each simplifier call nests one deeper per level of this tree; past the bound the whole tree
    // unwinds to the illegal node instead of running off the stack.
    MExpression deep(MExpression(1) + MExpression("x"));
    // Two rounds give x / (x / (1 + x)), which equals 1 + x for nonzero x, so an even count keeps
    // a plain value. The illegal result therefore comes from the depth alone.
    for (int i = 0; i < 1500; ++i)
        deep = MExpression("x") / deep;
    MExpression factored(deep);
    factored.markRaw();
    factored.simplifyFactored(nullptr);
    EXPECT_EQ(shown(factored), "ILLEGAL");
    MExpression expanded(deep);
    expanded.markRaw();
    expanded.simplifyExpanded(nullptr);
    EXPECT_EQ(shown(expanded), "ILLEGAL");
    // The thread's simplifications work again afterwards.
    EXPECT_EQ(simplified("(x^2-1)/(x-1)"), "x + 1");
}

} // namespace test_mfactoredform
