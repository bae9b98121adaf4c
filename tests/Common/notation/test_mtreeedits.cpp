// Node edits, structural predicates, whole-tree edits and the node builders.

#include "../expression/coretrees.h"

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"

#include <gtest/gtest.h>

namespace test_mtreeedits {

using namespace coretrees;

namespace {

MExpression absOf(const MExpression& e)
{
    return node(MExpression::Absolute, {e});
}

// The index goes in as child 0 and the radicand as child 1, the same order that makeSqrt() is
// expected to produce as "Root(2, x)" in the builder test.
MExpression rootOf(int index, const MExpression& e)
{
    return node(MExpression::Root, {num(index), e});
}

} // namespace

TEST(NodeEdits, CoefficientEdits)
{
    // The same two terms are put in a sum and in a product, since the call treats them
    // differently: a sum keeps its coefficients, while in a product each factor drops to
    // coefficient 1.
    MExpression s = sum({leaf("3x"), leaf("2y")});
    s.setUnitCoefficients();
    EXPECT_EQ(shape(s), "Sum(3x, 2y)");
    MExpression p = prod({leaf("3x"), leaf("2y")});
    p.setUnitCoefficients();
    EXPECT_EQ(shape(p), "Product(x, y)");
    // The 2 and the sign both go, but the i stays: it counts as part of what the coefficient
    // multiplies.
    MExpression imaginary = leaf("-2i");
    imaginary.setUnitCoefficients();
    EXPECT_EQ(shape(imaginary), "i");

    // The counterpart of setUnitCoefficients(): 3x is cut down to 3, and the sine, which brings no
    // number of its own, becomes 1, so the product keeps its two children.
    MExpression k = prod({leaf("3x"), node(MExpression::Sin, {leaf("y")})});
    k.keepNumericCoefficients();
    EXPECT_EQ(shape(k), "Product(3, 1)");

    // The sign change goes down into the first term and there into the numerator, turning 2x/3
    // into -2x/3. The 1 is untouched, so this is not a negation of the whole sum.
    MExpression n = sum({quot(leaf("2x"), num(3)), num(1)});
    n.negateFirstCoefficient();
    EXPECT_EQ(shape(n), "Sum(Quotient(-2x, 3), 1)");

    EXPECT_TRUE(haveSameVariablePart(leaf("3xxy"), leaf("-5xxy")));
    EXPECT_FALSE(haveSameVariablePart(leaf("3x"), leaf("3y")));

    // With true as the second argument the state also reaches nested nodes: the checks look at the
    // inner product and at a leaf two levels down. The normalised flag of each leaf's term follows
    // the state, set by NormalB and cleared again by NormalRaw.
    MExpression tree = sum({leaf("x"), prod({num(2), leaf("y")})});
    tree.setNormalFormState(MExpression::NormalB, true);
    EXPECT_EQ(tree.child(1)->normalFormState(), MExpression::NormalB);
    EXPECT_TRUE(tree.child(1)->child(1)->term().isNormalized());
    tree.setNormalFormState(MExpression::NormalRaw, true);
    EXPECT_FALSE(tree.child(0)->term().isNormalized());

    MExpression hoist = sum({leaf("a"), leaf("b")});
    hoist.hoistChild(5); // out of range: nothing
    EXPECT_EQ(shape(hoist), "Sum(a, b)");
    // The node is replaced by its own child, so the rest of the sum (here a) is gone afterwards.
    hoist.hoistChild(1);
    EXPECT_EQ(shape(hoist), "b");
}

TEST(NodePredicates, SignsAndValues)
{
    // A false in this table means that the sign is not certain, not that the value is negative.
    // |x| - 1 is 4 at x = 5 but -1 at x = 0, so it has to be false; an even power, an even root
    // and a power of 2 are at least 0 for real x.
    struct Row
    {
        MExpression tree;
        bool nonNegative;
    };
    const MExpression x = leaf("x");
    const Row signs[] = {
        {power(x, num(2)), true},
        {power(x, num(3)), false},
        {sum({absOf(x), num(-1)}), false},
        {rootOf(3, x), false},
        {rootOf(4, x), true},
        {power(num(2), x), true},
        {leaf("4xx"), true},
        {leaf("-4xx"), false},
    };
    for (const Row& row : signs)
        EXPECT_EQ(row.tree.isNonNegative(), row.nonNegative) << shape(row.tree);

    // Quotients of numbers are judged by value: 6/3 is 2, 7/2 is 3.5. GreatestInteger passes
    // whatever it holds, and 2x fails because x itself may be a fraction.
    EXPECT_TRUE(quot(num(6), num(3)).isIntegerValued());
    EXPECT_FALSE(quot(num(7), num(2)).isIntegerValued());
    EXPECT_TRUE(node(MExpression::GreatestInteger, {quot(x, num(2))}).isIntegerValued());
    EXPECT_FALSE(leaf("2x").isIntegerValued());

    EXPECT_TRUE(quot(quot(num(1), x), num(2)).hasConstantDenominatorsAndExponents());
    EXPECT_FALSE(quot(num(2), x).hasConstantDenominatorsAndExponents());
    EXPECT_TRUE(sum({power(x, num(2)), x}).isPolynomialForm());
    EXPECT_FALSE(quot(num(1), x).isPolynomialForm());

    // x^2 - 4 is 4 - 4 = 0 at 2 and 9 - 4 = 5 at 3. The last argument matches the number of
    // letters in the string, and with the two letters "xy" the answer is expected to be false even
    // though x = 2 is a zero.
    const MExpression square = sum({power(x, num(2)), num(-4)});
    EXPECT_TRUE(square.vanishesAt(MNumber(2), "x", 1));
    EXPECT_FALSE(square.vanishesAt(MNumber(3), "x", 1));
    EXPECT_FALSE(square.vanishesAt(MNumber(2), "xy", 2));

    // The search for the leading sign enters a numerator, so -x/2 counts, but it stops at a
    // function: the minus inside sin(-x) is not the sign of the term.
    EXPECT_TRUE(sum({quot(leaf("-x"), num(2)), num(1)}).startsWithNegativeCoefficient());
    EXPECT_FALSE(sum({node(MExpression::Sin, {leaf("-x")}), num(1)}).startsWithNegativeCoefficient());
    EXPECT_TRUE(sum({rootOf(2, x), num(1)}).hasOnlySquareRoots());
    EXPECT_FALSE(sum({rootOf(3, x), num(1)}).hasOnlySquareRoots());
    EXPECT_TRUE(power(x, num(-2)).hasNegativeExponent());
    EXPECT_FALSE(power(x, num(2)).hasNegativeExponent());
    // The same leaf gets two answers: isConstantLeaf() accepts pi with both flags set, while
    // isRealConstantLeaf() does not.
    EXPECT_TRUE(leaf("pi").isConstantLeaf(true, true));
    EXPECT_FALSE(leaf("pi").isRealConstantLeaf()); // pi is a variable here
    // The product sits one level down inside a sum, and one factor that is a sum is enough.
    EXPECT_TRUE(sum({num(1), prod({x, sum({x, num(1)})})}).hasProductOfSums());
    // Order is part of the condition: x^2 + 3x + 1 falls in degree, while 1 + 3x rises and is
    // refused although its coefficients are integers too.
    EXPECT_TRUE(sum({leaf("xx"), leaf("3x"), num(1)}).isIntegerPolynomialDescending());
    EXPECT_FALSE(sum({num(1), leaf("3x")}).isIntegerPolynomialDescending());
    EXPECT_TRUE(leaf("x1").containsVariableLetter('y') == false);
    EXPECT_TRUE(sum({num(1), leaf("3x")}).containsVariableLetter('x'));

    MExpression found;
    const MExpression withSines
        = sum({node(MExpression::Sin, {num(1)}), node(MExpression::Sin, {x}), node(MExpression::Cos, {x})});
    // With true, nodes that hold no variable are passed over, so Sin(1) is skipped and Sin(x) is
    // found; with false the first sine in child order wins. ASSERT is used because the next line
    // reads the result.
    ASSERT_TRUE(withSines.findKind(MExpression::Sin, found, true));
    EXPECT_EQ(shape(found), "Sin(x)");
    EXPECT_TRUE(withSines.findKind(MExpression::Sin, found, false));
    EXPECT_EQ(shape(found), "Sin(1)");
    EXPECT_FALSE(withSines.findKind(MExpression::Tan, found, false));
    EXPECT_TRUE(withSines.containsTrig());
}

// Real and free of roots once roots and powers are simplified; pi and e only where allowed.
TEST(NodePredicates, RealWithoutRoots)
{
    const MExpression x = leaf("x");
    // The two flags differ just in the rows with pi or e. Powers are judged by their value: i^2 is
    // -1 and passes, i^3 is -i and does not. A root inside a function argument still counts, so
    // the sine of sqrt(3) fails.
    const struct
    {
        MExpression tree;
        bool strict; // pi and e not allowed
        bool withPiAndE;
    } rows[] = {
        {leaf("3x"), true, true},
        {leaf("2i"), false, false},
        {leaf("pi"), false, true},
        {leaf("2e"), false, true},
        {sqrtOf(num(4)), true, true},
        {sqrtOf(num(2)), false, false},
        {sqrtOf(num(-4)), false, false}, // 2i
        {prod({num(3), sqrtOf(num(9))}), true, true},
        {sum({x, sqrtOf(num(8))}), false, false},
        {power(num(8), frac(1, 3)), true, true}, // the cube root of 8 is 2
        {power(num(2), frac(1, 2)), false, false},
        {power(sum({x, num(1)}), num(2)), true, true},
        {power(leaf("i"), num(2)), true, true},
        {power(leaf("i"), num(3)), false, false},
        {power(leaf("pi"), num(2)), false, true},
        {power(num(2), x), true, true},
        {node(MExpression::Sin, {sqrtOf(num(3))}), false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.tree.isRealWithoutRoots(false), row.strict) << shape(row.tree);
        EXPECT_EQ(row.tree.isRealWithoutRoots(true), row.withPiAndE) << shape(row.tree);
    }

    const MExpression withSines = sum({node(MExpression::Sin, {num(1)}), node(MExpression::Cos, {x})});
    // The last argument works as in findKind(): with true, Sin(1) does not count because it holds
    // no variable, while Cos(x) does.
    EXPECT_TRUE(withSines.containsNode(MExpression::Sin, false));
    EXPECT_FALSE(withSines.containsNode(MExpression::Sin, true));
    EXPECT_TRUE(withSines.containsNode(MExpression::Cos, true));
    EXPECT_FALSE(withSines.containsNode(MExpression::Tan, false));
    EXPECT_FALSE(withSines.isExpressionVector());
    EXPECT_EQ(withSines.expressionVector(), nullptr);
}

TEST(NodePredicates, SwapAndSameSign)
{
    MExpression a = sum({leaf("x"), num(1)});
    MExpression b = leaf("3y");
    // The display option is set on one side, so that the swap can be seen to carry the style along
    // with the tree; the other side ends up with the stacked style that a had from the start.
    b.setDisplayOption(MExpression::QuotientInline);
    swapExpressions(a, b);
    EXPECT_EQ(shape(a), "3y");
    EXPECT_EQ(a.quotientStyle(), MExpression::QuotientInline);
    EXPECT_EQ(shape(b), "Sum(x, 1)");
    EXPECT_EQ(b.quotientStyle(), MExpression::QuotientStacked);
    // Swapping a tree with itself must leave it whole rather than empty it.
    swapExpressions(a, a);
    EXPECT_EQ(shape(a), "3y");

    // Signs are compared by value: 1 + -1 is 0 and so matches 0, while 0 and 1 differ because zero
    // is a sign of its own. If a side has no value, as with 1/0, the answer is false. Both
    // argument orders are tried below.
    const struct
    {
        MExpression a, b;
        bool same;
    } rows[] = {
        {num(2), sqrtOf(num(3)), true},
        {num(-2), quot(num(-1), num(3)), true},
        {num(2), num(-2), false},
        {num(0), sum({num(1), num(-1)}), true},
        {num(0), num(1), false},
        {leaf("x"), num(1), false}, // no value without a bound letter
        {num(1), quot(num(1), num(0)), false},
        {leaf("pi"), leaf("e"), true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(expressionsHaveSameSign(row.a, row.b), row.same) << shape(row.a) << " / " << shape(row.b);
        EXPECT_EQ(expressionsHaveSameSign(row.b, row.a), row.same) << shape(row.b) << " / " << shape(row.a);
    }
}

TEST(TreeEdits, SubstituteAndReplace)
{
    // A squared x becomes a power of the new value, 3 times 2^2, and is not multiplied out to 12;
    // a lone x is simply replaced by 2.
    MExpression e = sum({leaf("3xx"), leaf("x")});
    e.substitute('x', num(2), true);
    EXPECT_EQ(shape(e), "Sum(Product(3, Power(2, 2)), 2)");

    MExpression inverse(MTerm(MNumber(1), MVariableEntry('x', -1)));
    inverse.substitute('x', num(2), true);
    // Compared by value, which leaves open what form the tree takes for a negative power. The
    // value means nothing if evaluate() fails, hence the ASSERT.
    double value = 0.0;
    ASSERT_TRUE(inverse.evaluate(value));
    EXPECT_DOUBLE_EQ(value, 0.5); // 1/x at 2, not 2

    MExpression subscripted = leaf("x1");
    subscripted.substitute('x', num(2), true);
    EXPECT_EQ(shape(subscripted), "x1"); // x with subscript 1 is a variable of its own

    // The pattern is taken out of a higher power as often as it fits: 5 = 2 + 2 + 1, so 3x^5 gives
    // two factors u and leaves one x with the coefficient.
    MExpression powers = sum({MExpression(MTerm(MNumber(3), MVariableEntry('x', 5))), leaf("xx")});
    EXPECT_TRUE(powers.replaceAll(leaf("xx"), leaf("u")));
    EXPECT_EQ(shape(powers), "Sum(Product(3x, u, u), u)");

    // A pattern of 1 matches the separate term 1, not the unwritten coefficient of x. The sum
    // without such a term therefore reports that nothing was replaced.
    MExpression ones = sum({leaf("x"), num(1), leaf("2x")});
    EXPECT_TRUE(ones.replaceAll(num(1), leaf("y")));
    EXPECT_EQ(shape(ones), "Sum(x, y, 2x)");
    MExpression none = sum({leaf("x"), leaf("2x")});
    EXPECT_FALSE(none.replaceAll(num(1), leaf("y")));

    MExpression out;
    // x/(x - 1) has the denominator 0 at 1, so the substitution is refused, yet the output is
    // still filled in. At 2 it is 2/1 and valid.
    const MExpression pole = quot(leaf("x"), sum({leaf("x"), num(-1)}));
    EXPECT_FALSE(pole.substitutionIsValid(leaf("x"), num(1), out));
    EXPECT_EQ(shape(out), "Quotient(1, Sum(1, -1))"); // left as replaced, not simplified
    EXPECT_TRUE(pole.substitutionIsValid(leaf("x"), num(2), out));
}

TEST(TreeEdits, SplitDivideRoundSort)
{
    MExpression with, rest;
    // The terms without x come back with their signs turned, as if moved across an equals sign: 3x
    // + 2 - y = 0 becomes 3x = -2 + y.
    ASSERT_TRUE(sum({leaf("3x"), num(2), leaf("-y")}).splitByVariable('x', with, rest));
    EXPECT_EQ(shape(with), "3x");
    EXPECT_EQ(shape(rest), "Sum(-2, y)");
    // With no x at all the x part is 0, and the number is handed back as it stands.
    ASSERT_TRUE(num(5).splitByVariable('x', with, rest));
    EXPECT_EQ(shape(with), "0");
    EXPECT_EQ(shape(rest), "5");
    EXPECT_FALSE(sum({leaf("x"), power(leaf("x"), num(2))}).splitByVariable('x', with, rest));

    // The output is preset to 9 so that a refused division can be seen to leave it alone. 4xx and
    // 6x over 2x give 2x and 3, but 6 holds no x to divide out, which fails the whole call.
    MExpression out = num(9);
    ASSERT_TRUE(sum({leaf("4xx"), leaf("6x")}).divideTermsBy(MTerm("2x"), out));
    EXPECT_EQ(shape(out), "Sum(2x, 3)");
    out = num(9);
    EXPECT_FALSE(sum({leaf("4xx"), num(6)}).divideTermsBy(MTerm("2x"), out));
    EXPECT_EQ(shape(out), "9");

    MExpression twoThirds = quot(num(2), num(3));
    // The argument is the scale, not a number of digits: 0.6667 times 100 rounds to 67, giving
    // 0.67. An x without a value cannot be rounded.
    ASSERT_TRUE(twoThirds.roundTo(100));
    EXPECT_EQ(shape(twoThirds), "0.67");
    MExpression unbound = leaf("x");
    EXPECT_FALSE(unbound.roundTo(100));

    MExpression terms = sum({num(3), leaf("xx"), leaf("2x")});
    // In these calls 501 sorts by falling powers, 500 by rising ones, and 502 is refused.
    EXPECT_FALSE(terms.sortTermsByPowerOf('x', 502));
    ASSERT_TRUE(terms.sortTermsByPowerOf('x', 501));
    EXPECT_EQ(shape(terms), "Sum(xx, 2x, 3)");
    ASSERT_TRUE(terms.sortTermsByPowerOf('x', 500));
    EXPECT_EQ(shape(terms), "Sum(3, 2x, xx)");
    // No letter is passed here; the order follows the y found in the terms, and a sum of plain
    // numbers is refused because it has none.
    MExpression byFirst = sum({leaf("y"), leaf("yyy"), num(1)});
    ASSERT_TRUE(byFirst.sortTermsByPower(501));
    EXPECT_EQ(shape(byFirst), "Sum(yyy, y, 1)");
    MExpression constants = sum({num(1), num(2)});
    EXPECT_FALSE(constants.sortTermsByPower(501));

    MExpression factored;
    ASSERT_TRUE(leaf("12").primeFactorization(factored, true));
    EXPECT_EQ(shape(factored), "Product(Power(2, 2), 3)");
    EXPECT_FALSE(leaf("1.5").primeFactorization(factored, true));

    struct LogRow
    {
        MExpression tree, base;
        const char* log; // nullptr: no exact logarithm
    };
    // Exponents add over a product and subtract over a quotient: x^3 times sqrt(x) gives 3 + 1/2 =
    // 7/2, and x^2 over sqrt(x) gives 2 - 1/2 = 3/2. One factor that is no power of the base, such
    // as the sine, leaves the whole product without an exact logarithm.
    const LogRow logs[] = {
        {num(1), leaf("x"), "0"},
        {num(8), num(2), "3"},
        {prod({power(leaf("x"), num(3)), sqrtOf(leaf("x"))}), leaf("x"), "Quotient(7, 2)"},
        {quot(leaf("xx"), sqrtOf(leaf("x"))), leaf("x"), "Quotient(3, 2)"},
        {node(MExpression::Sin, {leaf("x")}), leaf("x"), nullptr},
        {prod({leaf("x"), node(MExpression::Sin, {leaf("x")})}), leaf("x"), nullptr},
    };
    for (const LogRow& row : logs) {
        MExpression log = num(99);
        const bool ok = row.tree.logToBase(row.base, log);
        EXPECT_EQ(ok, row.log != nullptr) << shape(row.tree);
        // EXPECT_EQ above does not stop the test, so a wrong success must not lead to a comparison
        // with a null text.
        if (ok && row.log)
            EXPECT_EQ(shape(log), row.log) << shape(row.tree);
    }

    MExpression d = leaf("x");
    d -= num(1);
    EXPECT_EQ(shape(d), shape(leaf("x") - num(1)));
}

TEST(NodeBuilders, KindsAndChildren)
{
    // One output is reused for every builder, so each also has to replace whatever tree it finds
    // there.
    MExpression out = num(7);
    makeLimit(out, leaf("x"), num(0), leaf("x"), 0);
    EXPECT_EQ(shape(out), "Limit(x, 0, x)");
    // A direction other than 0 adds a fourth child, which is what marks the limit as one-sided;
    // with 0 there are just three.
    makeLimit(out, leaf("x"), num(0), leaf("x"), -1);
    EXPECT_EQ(shape(out), "Limit(x, 0, x, -1)");
    EXPECT_TRUE(out.isLimitFromLeft());
    makeSqrt(out, leaf("x"));
    EXPECT_EQ(shape(out), "Root(2, x)");
    EXPECT_EQ(out.normalFormState(), MExpression::NormalRaw);
    makeLog(out, num(2), leaf("x"));
    EXPECT_EQ(shape(out), "Log(2, x)");
    makeAbs(out, leaf("x"));
    EXPECT_EQ(shape(out), "Absolute(x)");
    makeComposition(out, leaf("f"), leaf("g"));
    EXPECT_EQ(shape(out), "Composition(f, g)");
    makeDerivative(out, leaf("y"), leaf("x"), 2);
    EXPECT_EQ(shape(out), "LeibnizNotation(2, y, x)");
    // A plain 0 as the argument stands for no argument, so it is left out of the children; x is
    // kept as a third child.
    makeLagrangeDerivativeN(out, leaf("f"), num(0), 1);
    EXPECT_EQ(shape(out), "PrimeNotation(1, f)");
    makeLagrangeDerivativeN(out, leaf("f"), leaf("x"), 1);
    EXPECT_EQ(shape(out), "PrimeNotation(1, f, x)");
    // The operand may be the output itself.
    makeAbs(out, out);
    // A builder that overwrote its output before taking the operand would lose the prime notation
    // here.
    EXPECT_EQ(shape(out), "Absolute(PrimeNotation(1, f, x))");
}

} // namespace test_mtreeedits
