// Mathematical equality and the variable, term and degree queries on expression trees.

#include "../expression/coretrees.h"

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"
#include "foundation/text/cstring.h"

#include <gtest/gtest.h>

#include <string>

namespace test_queries {

using namespace coretrees;

namespace {

// The limit of x/|x| at 0: the quotient is -1 to the left of 0 and 1 to the right. Side -1 is from
// the left, 1 from the right and 0 two-sided, so the three limits must not be taken for one
// another.
MExpression limitOf(int side)
{
    MExpression out;
    makeLimit(out, leaf("x"), num(0), quot(leaf("x"), node(MExpression::Absolute, {leaf("x")})), side);
    return out;
}

// Builds the node without evaluating it, so the equality test has to find the value itself.
MExpression choose(int n, int k)
{
    return node(MExpression::Combinations, {num(n), num(k)});
}

} // namespace

// Equality here is mathematical and not structural: order, expansion, cancelling and rationalised
// roots make no difference. C(5, 2) and C(5, 3) are both 10 while C(5, 1) is 5. The unequal rows
// keep the comparison from passing by being too generous.
TEST(Equality, EqualAndUnequalPairsBothWays)
{
    struct Row
    {
        const char* name;
        MExpression a, b;
        bool equal;
    };
    const MExpression x = leaf("x");
    const Row rows[] = {
        {"x + 1 and 1 + x", sum({x, num(1)}), sum({num(1), x}), true},
        {"2(x + 1) and 2x + 2", prod({num(2), sum({x, num(1)})}), sum({leaf("2x"), num(2)}), true},
        {"(x^2 - 1)/(x - 1) and x + 1", quot(sum({leaf("xx"), num(-1)}), sum({x, num(-1)})), sum({x, num(1)}),
            true},
        {"the term 0x and 0", MExpression(MTerm(MNumber(0), MVariableEntry('x', 1))), num(0), true},
        {"x x and x^2", prod({x, x}), power(x, num(2)), true},
        {"2^(1/2) and root 2", power(num(2), frac(1, 2)), sqrtOf(num(2)), true},
        {"2^(1/2) and 2^(1/3)", power(num(2), frac(1, 2)), power(num(2), frac(1, 3)), false},
        {"1/root 3 and root 3/3", quot(num(1), sqrtOf(num(3))), quot(sqrtOf(num(3)), num(3)), true},
        {"1/root 3 and root 3/2", quot(num(1), sqrtOf(num(3))), quot(sqrtOf(num(3)), num(2)), false},
        {"C(5, 2) and C(5, 3)", choose(5, 2), choose(5, 3), true},
        {"C(5, 2) and C(5, 1)", choose(5, 2), choose(5, 1), false},
        {"limit from left and from right", limitOf(-1), limitOf(1), false},
        {"limit from left and itself", limitOf(-1), limitOf(-1), true},
        {"two-sided and one-sided limit", limitOf(0), limitOf(1), false},
        {"sin x and sin(x + 0)", node(MExpression::Sin, {x}), node(MExpression::Sin, {sum({x, num(0)})}),
            true},
        {"sin x and cos x", node(MExpression::Sin, {x}), node(MExpression::Cos, {x}), false},
        {"x + 1 and x + 2", sum({x, num(1)}), sum({x, num(2)}), false},
        {"x y and x + y", prod({x, leaf("y")}), sum({x, leaf("y")}), false},
    };
    for (const Row& row : rows) {
        // Both orders are checked because one operand could be simplified differently from the
        // other, and an equality that depended on the order would break its callers.
        EXPECT_EQ(row.a == row.b, row.equal) << row.name;
        EXPECT_EQ(row.b == row.a, row.equal) << row.name << " (swapped)";
        EXPECT_EQ(row.a != row.b, !row.equal) << row.name;
    }
}

// Logarithms with a rational value, as a teacher types them: log(9, 3) is 1/2.
TEST(Equality, ExactLogarithmsFromText)
{
    struct Row
    {
        const char* a;
        const char* b;
        bool equal;
    };
    // The first argument is the base. In the first row 4ln(e^2) is 8 and log(9, 3) is 1/2, which
    // leaves 15/2. In the last row log(4, 6) is about 1.29, close to 5/4 but not equal, so a rough
    // numeric match is not enough.
    const Row rows[] = {
        {"4ln(e^2) - log(9, 3)", "15/2", true},
        {"log(16, 4)", "1/2", true},
        {"log(5, 25)m + log(16, 4)", "2m + 1/2", true},
        {"log(9, 27)", "3/2", true},
        {"log(8, 1/2)", "-1/3", true},
        {"log(16, 4)", "1/3", false},
        {"log(4, 6)", "5/4", false},
    };
    for (const Row& row : rows) {
        const MExpression a(row.a), b(row.b);
        EXPECT_EQ(a == b, row.equal) << row.a << " and " << row.b;
        EXPECT_EQ(b == a, row.equal) << row.b << " and " << row.a;
    }
}

TEST(Equality, IllegalEqualsNothingAndOperandsStayAsTheyWere)
{
    // An illegal expression is not equal even to itself, so equality is not reflexive here. Code
    // that searches for an expression by comparing cannot find an illegal one.
    MExpression illegal(MExpression::Illegal, nullptr, nullptr);
    EXPECT_FALSE(illegal == illegal);
    EXPECT_FALSE(illegal == num(0));
    EXPECT_FALSE(quot(leaf("x"), num(0)) == quot(num(1), num(0))); // both undefined, still not equal

    const MExpression a = prod({num(2), sum({leaf("x"), num(1)})});
    const MExpression b = sum({num(2), leaf("2x")});
    // The pair is equal only after expanding 2(x + 1), so the comparison has to do real work. The
    // copies are compared and then held against the untouched originals, which shows that the work
    // leaves no trace in the operands.
    MExpression a2(a), b2(b);
    ASSERT_TRUE(a2 == b2);
    EXPECT_EQ(shape(a2), shape(a));
    EXPECT_EQ(shape(b2), shape(b));
    // The state is checked as well as the shape, since an operand marked as normalised would
    // mislead later steps.
    EXPECT_EQ(a2.normalFormState(), MExpression::NormalRaw);
}

TEST(ExpressionQueries, Variables)
{
    const MExpression pi = leaf("pi");
    const MExpression e = leaf("e");
    // Holds x, y, e and pi. All four count without exclusions, and with both flags set the
    // constants e and pi drop out, leaving 2. The letter string has no pi even when it includes e.
    const MExpression xy = sum({leaf("2x"), prod({leaf("y"), e}), pi, num(0)});
    EXPECT_EQ(xy.variableCount(false, false), 4);
    EXPECT_EQ(xy.variableCount(true, true), 2);
    EXPECT_EQ(xy.variableCount(true, false), 3);
    EXPECT_STREQ(xy.variableLetterString(false).constData(), "xye");
    EXPECT_STREQ(xy.variableLetterString(true).constData(), "xy");

    // The sole variable is the given fallback if there is none and 0 if there are several. The
    // constants e and pi do not count, and x with x^2 is still one variable.
    struct Row
    {
        MExpression tree;
        char sole;
    };
    const Row rows[] = {
        {num(3), '?'},
        {sum({leaf("x"), leaf("y")}), 0},
        {sum({leaf("2x"), pi}), 'x'},
        {sum({leaf("x"), leaf("xx")}), 'x'},
        {prod({e, pi}), '?'},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.tree.soleVariable('?'), row.sole) << shape(row.tree);

    MVariableEntry entry;
    // The entry comes back with exponent 1 although the term is 3x^2: it names the variable, not
    // the power. With the first flag off, e counts as a second variable and the query fails.
    EXPECT_TRUE(sum({leaf("3xx"), e}).singleVariableEntry(entry, true, true, true));
    EXPECT_EQ(entry.symbol(), 'x');
    EXPECT_EQ(entry.exponent(), 1);
    EXPECT_FALSE(sum({leaf("x"), e}).singleVariableEntry(entry, false, true, true));

    MExpression out;
    // The first term with a variable in tree order is taken, and its coefficient and power are
    // dropped: 3y^2 gives y. A tree without variables yields the fallback t.
    sum({num(4), leaf("3yy"), leaf("x")}).firstVariableTerm(out, MVariableEntry('t', 1));
    EXPECT_EQ(shape(out), "y");
    num(4).firstVariableTerm(out, MVariableEntry('t', 1));
    EXPECT_EQ(shape(out), "t");

    EXPECT_TRUE(sum({num(2), pi, e}).isConstant());
    // The imaginary unit does not count as constant here, unlike pi and e.
    EXPECT_FALSE(leaf("3i").isConstant());
    EXPECT_FALSE(sum({num(1), leaf("x")}).isConstant());
}

// Counts terms as they would be after expansion, so (x + 1)/2 has 2. An expression that is not a
// polynomial, such as sin(x) or 1/x, gives -1.
TEST(ExpressionQueries, TermCountAndDegreeOrder)
{
    struct Row
    {
        MExpression tree;
        int terms;
    };
    const Row rows[] = {
        {sum({leaf("xx"), leaf("3x"), num(1)}), 3},
        {node(MExpression::Sin, {leaf("x")}), -1},
        {quot(sum({leaf("x"), num(1)}), num(2)), 2},
        {leaf("5x"), 1},
        {prod({sum({leaf("x"), num(1)}), sum({leaf("x"), num(-1)})}), 2}, // x^2 - 1
        {quot(num(1), leaf("x")), -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.tree.countTerms(), row.terms) << shape(row.tree);

    MExpression s = sum({num(3), leaf("xx"), leaf("2x")});
    // Sorts the sum in place, highest degree first, and reports success. A product has no terms to
    // order and gives false.
    EXPECT_TRUE(s.sortByDegree());
    EXPECT_EQ(shape(s), "Sum(xx, 2x, 3)");
    MExpression p = prod({num(3), leaf("xx")});
    EXPECT_FALSE(p.sortByDegree());
}

TEST(ExpressionQueries, EndpointMarks)
{
    // (x - 2)/|x - 2| jumps at 2, where it is undefined.
    const MExpression shifted = sum({leaf("x"), num(-2)});
    const MExpression sign = quot(shifted, node(MExpression::Absolute, {shifted}));
    // Neither variable starts at a value that is expected later, so a mark that was not written
    // would show.
    int left = -1, right = -1;
    // The second argument says on which side of the jump the interval lies: with 0 the mark 2 is
    // on the right, with 4 it is on the left.
    EXPECT_TRUE(sign.classifyEndpoints(2.0, 0.0, 'x', left, right));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 2);
    EXPECT_TRUE(sign.classifyEndpoints(2.0, 4.0, 'x', left, right));
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 0);

    const MExpression floorX = node(MExpression::GreatestInteger, {leaf("x")});
    // Between 0.2 and 1.5 the greatest integer steps from 0 to 1 at x = 1. Between 0.2 and 0.7
    // there is no step, so the query returns false.
    EXPECT_TRUE(floorX.classifyEndpoints(0.2, 1.5, 'x', left, right));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    EXPECT_FALSE(floorX.classifyEndpoints(0.2, 0.7, 'x', left, right));

    // A pole is no jump: 1/(x - 2) grows past every bound next to 2.
    EXPECT_FALSE(quot(num(1), shifted).classifyEndpoints(0.0, 2.0, 'x', left, right));
}

TEST(Equality, ATreeEqualsItsOwnExpandedForm)
{
    // Transform 600 collects repeated factors, sin(x)^3, which the expanded form alone writes as a
    // product: a tree must still equal its own transformed copy, and the copy must still tell
    // unequal trees apart.
    for (const char* text : {"(sin(x) + root(2, 9))^3", "(-1 + x + 0/2) + (sin(x))^3", "(sin(-x) - 1)^3",
             "sin(x) sin(x) + root(2, 3) - 1", "(0.5x + sin(x))^2", "(x/4 + cos(x))^2",
             "x (sin(x))^2 tan(x)"}) {
        const MExpression tree(text);
        // The transform changes its object, so it is applied to a copy and the tree stays as
        // parsed for the comparisons.
        MExpression expanded(tree);
        expanded.transform(MTransformOp::ExpandedForm);
        EXPECT_TRUE(tree == expanded) << text;
        EXPECT_TRUE(expanded == tree) << text;
        // Adding 1 or doubling must break the equality. Without these two checks a comparison that
        // accepted everything would pass.
        EXPECT_FALSE(tree + MExpression(1) == expanded) << text;
        EXPECT_FALSE(MExpression(2) * tree == expanded) << text;
    }
}

} // namespace test_queries
