// The numeric arrangement steps of products, each step on its own: the shape it leaves and the value
// it keeps.

#include "coretrees.h"

#include "expression/mexpression.h"

#include <gtest/gtest.h>

#include <functional>

namespace test_numericarrangement {

using namespace coretrees;

namespace {

// One case of a table. The input doubles as the reference for the value check, and expected is the
// text shape() gives for the tree after the step, so factor order and nesting count too.
struct ArrangeRow
{
    const char* name;
    MExpression input;
    // Must hold a callable: the runner calls it without a check, and an empty std::function would
    // throw.
    std::function<void(MExpression&)> step;
    std::string expected;
};

// Runs each row through both checks. They are EXPECT checks, so a failing row is reported under
// its name and the rows after it still run.
void runArrangeRows(const std::vector<ArrangeRow>& rows)
{
    for (const ArrangeRow& row : rows) {
        // The step changes its argument in place, so it gets a copy; row.input has to stay as it
        // was for the value comparison below.
        MExpression e(row.input);
        row.step(e);
        EXPECT_EQ(shape(e), row.expected) << row.name;
        // This relies on == comparing values rather than trees: 3 * x * 2 has to equal 6x although
        // the shapes differ.
        EXPECT_TRUE(e == row.input) << row.name << ": the value changed";
    }
}

// These wrappers give the steps one common signature and drop any result, so a return value has to
// be tested by a direct call.
const auto mergeNumbers = [](MExpression& e) { e.mergeNumericFactors(); };
const auto mergeFractions = [](MExpression& e) { e.mergeNumericFractions(); };
const auto absorbNumbers = [](MExpression& e) { e.absorbNumericFactorsIntoFraction(); };
const auto absorbFraction = [](MExpression& e) { e.absorbFractionIntoQuotient(); };
const auto quotientsFirst = [](MExpression& e) { e.moveQuotientFactorsFirst(); };

// The flag true makes the number imaginary, so this leaf prints as i; MNumber(3, true) in a later
// row is 3i in the same way.
MExpression imaginaryUnit()
{
    return MExpression(MTerm(MNumber(1, true)));
}

} // namespace

// The numbers are multiplied together and go into the variable leaf if there is exactly one: 3 * 2
// gives 6x. With x and y both present the 6 stays a factor in front. A root over y doesn't count
// as a variable leaf, so x still takes the number there. Only a -1 in first place is kept apart as
// the sign; a later one is multiplied in, -1 * 4 giving -4x.
TEST(NumericArrangement, MergeNumericFactors)
{
    runArrangeRows({
        {"into the single variable leaf", prod({num(3), leaf("x"), num(2)}), mergeNumbers, "6x"},
        {"a leading -1 stays the sign", prod({num(-1), num(3), leaf("x"), num(2)}), mergeNumbers,
            "Product(-1, 6x)"},
        {"a -1 later is an ordinary number", prod({leaf("x"), num(-1), num(4)}), mergeNumbers, "-4x"},
        {"two variable leaves keep the number apart", prod({num(3), leaf("x"), num(2), leaf("y")}),
            mergeNumbers, "Product(6, x, y)"},
        {"only the leading -1: nothing", prod({num(-1), leaf("x"), leaf("y")}), mergeNumbers,
            "Product(-1, x, y)"},
        {"a bare i is neither number nor variable leaf", prod({num(2), imaginaryUnit(), leaf("x"), num(5)}),
            mergeNumbers, "Product(i, 10x)"},
        {"other factors do not stop the leaf", prod({num(2), leaf("x"), sqrtOf(leaf("y")), num(3)}),
            mergeNumbers, "Product(6x, Root(2, y))"},
        {"a sum is left alone", sum({num(2), num(3)}), mergeNumbers, "Sum(2, 3)"},
    });
}

// In the second row 2/3 * 3/4 is 6/12, reduced to 1/2, and stands ahead of x. When the merged
// fraction is the only factor left, the product around it goes away.
TEST(NumericArrangement, MergeNumericFractions)
{
    runArrangeRows({
        {"two fractions become one", prod({quot(num(2), num(3)), quot(num(5), num(7))}), mergeFractions,
            "Quotient(10, 21)"},
        {"the merged fraction is reduced", prod({quot(num(2), num(3)), leaf("x"), quot(num(3), num(4))}),
            mergeFractions, "Product(Quotient(1, 2), x)"},
        {"a term quotient is not numeric", prod({quot(num(2), num(3)), quot(leaf("x"), num(5))}),
            mergeFractions, "Product(Quotient(2, 3), Quotient(x, 5))"},
    });
}

// A separate number is taken before a leaf's coefficient, and one call takes just one: 5 makes 2/3
// into 10/3 while 7 stays behind. From 3i * x only the real 3 moves, giving 6/7 and leaving ix.
// The target needs a numeric numerator only, so 2/x * 3 becomes 6/x.
TEST(NumericArrangement, AbsorbNumericFactorsIntoFraction)
{
    runArrangeRows({
        {"the number goes into the numerator", prod({quot(num(2), num(3)), num(5), leaf("x")}), absorbNumbers,
            "Product(Quotient(10, 3), x)"},
        {"one number per call", prod({quot(num(2), num(3)), num(5), leaf("x"), num(7)}), absorbNumbers,
            "Product(Quotient(10, 3), x, 7)"},
        {"else the coefficient of the one variable leaf", prod({quot(num(2), num(3)), leaf("5x")}),
            absorbNumbers, "Product(Quotient(10, 3), x)"},
        {"the imaginary unit stays with the variables",
            prod({quot(num(2), num(7)), MExpression(MTerm(MNumber(3, true)) * MTerm("x"))}), absorbNumbers,
            "Product(Quotient(6, 7), ix)"},
        {"a quotient with a numeric numerator is the target", prod({quot(num(2), leaf("x")), num(3)}),
            absorbNumbers, "Quotient(6, x)"},
        {"two variable leaves and no number: nothing", prod({quot(num(2), num(3)), leaf("5x"), leaf("y")}),
            absorbNumbers, "Product(Quotient(2, 3), 5x, y)"},
        {"no fraction: nothing", prod({num(3), leaf("x")}), absorbNumbers, "Product(3, x)"},
    });
}

// The step needs exactly one numeric fraction and one term quotient; a second of either kind
// leaves the product as it was. For 2/3 * 6x/5y, the 3 cancels against the 6, leaving 2 * 2x over
// 5y, which is 4x/5y.
TEST(NumericArrangement, AbsorbFractionIntoQuotient)
{
    runArrangeRows({
        {"numerators and denominators multiplied", prod({quot(num(2), num(3)), quot(leaf("x"), leaf("y"))}),
            absorbFraction, "Quotient(2x, 3y)"},
        {"crosswise reduced first", prod({quot(num(2), num(3)), quot(leaf("6x"), leaf("5y"))}),
            absorbFraction, "Quotient(4x, 5y)"},
        {"the other factors stay", prod({leaf("z"), quot(num(2), num(3)), quot(leaf("x"), leaf("y"))}),
            absorbFraction, "Product(z, Quotient(2x, 3y))"},
        {"a second numeric fraction stops it",
            prod({quot(num(2), num(3)), quot(leaf("x"), leaf("y")), quot(num(5), num(7))}), absorbFraction,
            "Product(Quotient(2, 3), Quotient(x, y), Quotient(5, 7))"},
        {"a second term quotient stops it",
            prod({quot(num(2), num(3)), quot(leaf("x"), leaf("y")), quot(leaf("a"), leaf("b"))}),
            absorbFraction, "Product(Quotient(2, 3), Quotient(x, y), Quotient(a, b))"},
    });
}

TEST(NumericArrangement, MoveQuotientFactorsFirst)
{
    runArrangeRows({
        {"both groups keep their order",
            prod({leaf("x"), quot(leaf("a"), leaf("b")), leaf("y"), quot(leaf("c"), leaf("d"))}),
            quotientsFirst, "Product(Quotient(a, b), Quotient(c, d), x, y)"},
    });
    // Called directly because the wrapper drops the result. Nothing has to move here, yet true is
    // expected, so true doesn't mean that the order changed; the bare quotient below, which is no
    // product, gives false.
    MExpression inOrder = prod({quot(leaf("a"), leaf("b")), leaf("x")});
    EXPECT_TRUE(inOrder.moveQuotientFactorsFirst());
    MExpression notProduct = quot(leaf("a"), leaf("b"));
    EXPECT_FALSE(notProduct.moveQuotientFactorsFirst());
}

} // namespace test_numericarrangement
