// Factor arrangement, identity removal, double negation and the canonical normalisation steps.

#include "coretrees.h"

#include "expression/mexpression.h"

#include <gtest/gtest.h>

#include <functional>

namespace test_mfactorarrangement {

using namespace coretrees;

namespace {

// One table row: the step edits a copy of the input in place, and the expected text is the shape
// of the whole tree afterwards. A return value of the step is not looked at here.
struct StepRow
{
    const char* name;
    MExpression input;
    std::function<void(MExpression&)> step;
    std::string expected;
};

void runRows(const std::vector<StepRow>& rows)
{
    for (const StepRow& row : rows) {
        // The rows are const and the steps modify their argument, so each one works on a copy. A
        // failing row is reported by name and the remaining rows still run.
        MExpression e(row.input);
        row.step(e);
        EXPECT_EQ(shape(e), row.expected) << row.name;
    }
}

// The flag is captured by value because the returned lambda outlives this call. With true, 2·x·3·y
// collapses into the single term 6xy. With false only the numbers are gathered, giving Product(6,
// x, y).
auto arrange(bool multiply)
{
    return [multiply](MExpression& e) { e.arrangeFactors(multiply); };
}

} // namespace

TEST(FactorArrangement, ProductsGatherOneCoefficient)
{
    // Touches the numerator only and leaves anything that is not a quotient alone. This is why the
    // same product 2·x·3 becomes 6x above a fraction bar but stays as it is when it stands by
    // itself.
    const auto onNumerator = [](MExpression& e) {
        if (e.kind() == MExpression::Quotient)
            e.child(0)->arrangeFactors(false);
    };
    // The fraction rows can be checked by hand: 2/3 · 3/4 = 6/12 = 1/2, 2/3 · x/4 = 2x/12 = x/6,
    // and 6/(4x) = 3/(2x). In the sign row 3 and 2 combine to 6 and join x, while the leading -1
    // remains a factor of its own.
    runRows({
        {"2(1/3)x keeps one fraction", prod({num(2), quot(num(1), num(3)), leaf("x")}), arrange(false),
            "Product(Quotient(2, 3), x)"},
        {"all term factors multiplied", prod({num(2), leaf("x"), num(3), leaf("y")}), arrange(true), "6xy"},
        {"constants only, terms apart", prod({num(2), leaf("x"), num(3), leaf("y")}), arrange(false),
            "Product(6, x, y)"},
        {"c times one variable term", prod({num(2), leaf("x"), num(3)}), arrange(false), "6x"},
        {"a leading -1 stays the sign", prod({num(-1), num(3), leaf("x"), num(2)}), arrange(false),
            "Product(-1, 6x)"},
        {"fractions merge and reduce", prod({quot(num(2), num(3)), leaf("x"), quot(num(3), num(4))}),
            arrange(false), "Product(Quotient(1, 2), x)"},
        {"fraction into a term quotient", prod({quot(num(2), num(3)), quot(leaf("x"), num(4))}),
            arrange(false), "Quotient(x, 6)"},
        {"the one variable leaf takes the number", prod({num(2), leaf("x"), sqrtOf(leaf("y"))}),
            arrange(false), "Product(2x, Root(2, y))"},
        {"quotient factors move first", prod({sqrtOf(leaf("x")), leaf("y"), quot(leaf("a"), leaf("b"))}),
            arrange(false), "Product(Quotient(a, b), y, Root(2, x))"},
        {"632 arranges the numerator only", quot(prod({num(2), leaf("x"), num(3)}), leaf("y")), onNumerator,
            "Quotient(6x, y)"},
        {"632 on a non-quotient does nothing", prod({num(2), leaf("x"), num(3)}), onNumerator,
            "Product(2, x, 3)"},
        {"constant quotient reduced", quot(num(6), prod({num(4), leaf("x")})), arrange(false),
            "Quotient(3, 2x)"},
        {"nested products merge first", prod({num(2), prod({num(3), leaf("x")})}), arrange(false), "6x"},
    });
}

TEST(FactorArrangement, DropIdentities)
{
    // The nested row needs the children handled before their parent: x + 0 gives x, then x^1 gives
    // x, then the outer x + 0 gives x. A number joins a term only when that term's coefficient is
    // 1, so 3 · 2x keeps two factors.
    const auto drop = [](MExpression& e) { e.dropIdentities(); };
    runRows({
        {"x + 0", sum({leaf("x"), num(0)}), drop, "x"},
        {"1 x", prod({num(1), leaf("x")}), drop, "x"},
        {"x^1", power(leaf("x"), num(1)), drop, "x"},
        {"0 + 0 keeps one 0", sum({num(0), num(0)}), drop, "0"},
        {"3 x becomes the term", prod({num(3), leaf("x")}), drop, "3x"},
        {"1 1 is 1", prod({num(1), num(1)}), drop, "1"},
        {"x/1", quot(leaf("x"), num(1)), drop, "x"},
        {"nested: (x + 0)^1 + 0", sum({power(sum({leaf("x"), num(0)}), num(1)), num(0)}), drop, "x"},
        {"3 times 2x is not a unit-coefficient pair", prod({num(3), leaf("2x")}), drop, "Product(3, 2x)"},
        {"x^0 is not an identity here", power(leaf("x"), num(0)), drop, "Power(x, 0)"},
    });
}

TEST(FactorArrangement, RemoveDoubleNegation)
{
    // Two minus signs cancel whether they are separate -1 factors, part of a term's coefficient or
    // spread over nested products. When one factor is left it takes the place of the product, as
    // in -1 · -x, which becomes x.
    const auto remove = [](MExpression& e) { e.removeDoubleNegation(); };
    runRows({
        {"-1 times -x", prod({num(-1), leaf("-x")}), remove, "x"},
        {"(-1)(-1)x", prod({num(-1), num(-1), leaf("x")}), remove, "x"},
        {"-(-(a b))", prod({num(-1), prod({num(-1), leaf("a"), leaf("b")})}), remove, "Product(a, b)"},
        {"-1 times positive stays", prod({num(-1), leaf("x")}), remove, "Product(-1, x)"},
        {"inside a sum", sum({leaf("y"), prod({num(-1), leaf("-2x")})}), remove, "Sum(y, 2x)"},
    });
    MExpression unchanged = prod({num(-1), leaf("x")});
    // The return value reports whether anything was rewritten, so a lone minus sign has to give
    // false.
    EXPECT_FALSE(unchanged.removeDoubleNegation());
}

TEST(CanonicalSteps, ZeroUnitAndPowerRules)
{
    // Of the four steps here, this one runs the whole normalisation, while the others each apply a
    // single rule. The rows name which of them is used.
    const auto canon = [](MExpression& e) { e.normalizeTree(); };
    // Zero as a base depends on the exponent: 0^5 is 0, while 0^0 and 0^-1 become illegal. With x
    // as exponent the sign is unknown, so the power must stay.
    const auto powers = [](MExpression& e) { e.applyPowerIdentities(); };
    // Divides only when a decimal is involved: 2.5/2 becomes 1.25, but 5/2 is left as an exact
    // quotient. A denominator with pi also blocks the division.
    const auto divide = [](MExpression& e) { e.divideConstants(); };
    // Removes the trailing 1 and leaves the leading one in place, so 1·x·1 ends as Product(1, x)
    // and not as x.
    const auto unit = [](MExpression& e) { e.dropUnitFactors(); };
    runRows({
        {"x + 0 + 0", sum({leaf("x"), num(0), num(0)}), canon, "x"},
        {"like terms", sum({leaf("2x"), leaf("y"), leaf("3x")}), canon, "Sum(5x, y)"},
        {"x - x is 0", sum({leaf("x"), leaf("-x")}), canon, "0"},
        {"0/0", quot(num(0), num(0)), canon, "ILLEGAL"},
        {"x/0", quot(leaf("x"), num(0)), canon, "ILLEGAL"},
        {"0/x", quot(num(0), leaf("x")), canon, "0"},
        {"0 times a sum", prod({sum({leaf("x"), num(1)}), num(0)}), canon, "0"},
        {"nested product merged", prod({num(2), prod({leaf("x"), num(3)}), num(1)}), canon, "6x"},
        {"0^0", power(num(0), num(0)), powers, "ILLEGAL"},
        {"x^0", power(leaf("x"), num(0)), powers, "1"},
        {"0^5", power(num(0), num(5)), powers, "0"},
        {"0^-1 divides by zero", power(num(0), num(-1)), powers, "ILLEGAL"},
        {"0^x has no known sign", power(num(0), leaf("x")), powers, "Power(0, x)"},
        {"1^x", power(num(1), leaf("x")), powers, "1"},
        {"x^1", power(leaf("x"), num(1)), powers, "x"},
        {"2.5/2", quot(leaf("2.5"), num(2)), divide, "1.25"},
        {"5/2 stays exact", quot(num(5), num(2)), divide, "Quotient(5, 2)"},
        {"2.5/pi stays", quot(leaf("2.5"), leaf("pi")), divide, "Quotient(2.5, PI)"},
        {"1 x 1 drops the last 1", prod({num(1), leaf("x"), num(1)}), unit, "Product(1, x)"},
    });
}

TEST(CanonicalSteps, TidyAndOrderProducts)
{
    // Combines the coefficients and puts the resulting term in front: (a + b) · 2x · 1 · 3 becomes
    // 6x · (a + b). A product reduced to one factor is replaced by that factor.
    const auto tidy = [](MExpression& e) { e.tidyProducts(); };
    // Sorts by sort of factor: the plain number first, then the root, the sum and the logarithm,
    // whatever order they came in.
    const auto order = [](MExpression& e) { e.orderSpecialFactors(); };
    // The terms 2x and 3y stand on both sides of a sum, and their product 6xy takes the place of
    // the first one.
    const auto merge = [](MExpression& e) { e.multiplyTermFactors(); };
    const MExpression logx = node(MExpression::Log, {num(10), leaf("x")});
    runRows({
        {"order roots, sums, logs", prod({logx, sqrtOf(leaf("x")), sum({leaf("a"), leaf("b")}), num(2)}),
            order, "Product(2, Root(2, x), Sum(a, b), Log(10, x))"},
        {"term factors merge around others", prod({leaf("2x"), sum({leaf("a"), leaf("b")}), leaf("3y")}),
            merge, "Product(6xy, Sum(a, b))"},
        {"tidy: coefficient first", prod({sum({leaf("a"), leaf("b")}), leaf("2x"), num(1), leaf("3")}), tidy,
            "Product(6x, Sum(a, b))"},
        {"tidy: one factor left", prod({leaf("x"), num(1)}), tidy, "x"},
    });
}

TEST(CanonicalSteps, LeavesAndFlatteningKeepOrder)
{
    // Sums are nested three deep here, so a single merge and a full flattening give different
    // results.
    MExpression e = sum({sum({leaf("a"), sum({leaf("b"), leaf("c")})}), leaf("d")});
    e.mergeNested();
    EXPECT_EQ(shape(e), "Sum(a, Sum(b, c), d)"); // one level only
    // The full normalisation removes the remaining level and must keep the order a, b, c, d. It
    // also leaves the root raw, as the state check below expects.
    e.normalizeTree();
    EXPECT_EQ(shape(e), "Sum(a, b, c, d)");
    EXPECT_EQ(e.normalFormState(), MExpression::NormalRaw);

    MExpression leaves = sum({leaf("xx"), prod({leaf("yxy"), num(2)})});
    leaves.setNormalFormState(MExpression::NormalA, true);
    // Clearing the flags by hand gives the step work to do at two depths, a direct child and a
    // leaf inside the product.
    leaves.child(0)->termRef().setNormalized(false);
    leaves.child(1)->child(0)->termRef().setNormalized(false);
    leaves.normalizeLeaves();
    EXPECT_TRUE(leaves.child(0)->term().isNormalized());
    EXPECT_TRUE(leaves.child(1)->child(0)->term().isNormalized());
    EXPECT_EQ(leaves.child(0)->term().variables().count(), 1); // x x merged into x^2
    // The letters y, x, y combine to x·y^2 although the two y are not neighbours.
    EXPECT_EQ(leaves.child(1)->child(0)->term().exponentOf('y'), 2);
    // A leaf whose term has been normalised is expected to be raw afterwards, even though the tree
    // was marked NormalA before.
    EXPECT_EQ(leaves.child(1)->child(0)->normalFormState(), MExpression::NormalRaw);
}

} // namespace test_mfactorarrangement
