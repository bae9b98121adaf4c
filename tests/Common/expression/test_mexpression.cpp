/*
 * Builds small expression trees and checks their structure, copying, identity and queries
 * directly, without printing formulas. Trees come from the operators or from helpers that can make
 * a node of any kind, and they are mostly compared by a string of node kinds, where 14 is a leaf,
 * 10 a sum, 11 a product, 12 a quotient and 13 a power. The operators do no algebra and return raw
 * nodes, so a shape shows exactly what was wrapped. The normal form state travels with a node, and
 * several tests set it by hand to see which operations keep it. Every test makes its own trees, so
 * their order does not matter.
 */
#include "expression/mexpression.h"

#include "expression/mmathconstants.h"
#include "expression/polynomial/mintegerpolynomial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace test_mexpression {

namespace {

// The whole text becomes one term, so leaf("2xy") is a single node. Products of separate nodes
// have to be written with the operator.
MExpression leaf(const char* text)
{
    return MExpression(MTerm(text));
}

// c pi, the symbol (term text reads "pi" after a letter as p times i).
MExpression pi(int c = 1)
{
    return MExpression(MTerm(SymbolPi, 1, c));
}

// Makes nodes that the operators cannot, such as functions, a sum with one child or a limit with
// three or four. Nothing here checks the number of children against the kind.
MExpression node(int kind, std::initializer_list<MExpression> children)
{
    MExpression e;
    e.setKind(kind);
    for (const MExpression& c : children)
        e.appendCopy(c);
    // The node started as the default zero, whose state is NormalA. Marking it raw keeps the
    // finished tree from claiming to be simplified.
    e.markRaw();
    return e;
}

// Kinds of the node and its children, "11[14,10[14,14]]", for comparing shapes.
std::string shape(const MExpression& e)
{
    std::string s = std::to_string(e.kind());
    // A leaf prints its kind without brackets, which also ends the recursion.
    if (e.childCount() == 0)
        return s;
    s += '[';
    for (int i = 0; i < e.childCount(); ++i) {
        if (i)
            s += ',';
        // The child pointer is dereferenced, so a tree with an emptied slot must not be passed in.
        // The test for such slots reads child() itself.
        s += shape(*e.child(i));
    }
    return s + ']';
}

// Used for the default node and for the shared integer constants, so an option changed on one of
// those constants would show up here.
void expectDefaultOptions(const MExpression& e)
{
    EXPECT_EQ(e.quotientStyle(), MExpression::QuotientStacked);
    EXPECT_EQ(e.displayOption2(), MExpression::ProductDot);
    EXPECT_EQ(e.displayOption3(), MExpression::NegativeConstantsPlain);
    EXPECT_EQ(e.displayOption4(), MExpression::ImaginaryPlain);
    EXPECT_EQ(e.angleUnit(), MExpression::Degrees);
}

TEST(ExprNode, KindListHasThirtySevenKindsWithTheirArities)
{
    int valid = 0;
    // The scan has to cover the whole range of kind numbers, from the negative -99 up to 46. A new
    // kind outside -100 to 99 would not be counted.
    for (int k = -100; k < 100; ++k)
        valid += MExpression::isValidKind(k) ? 1 : 0;
    EXPECT_EQ(valid, MExpression::kindCount);
    // An arity of -1 stands for kinds without a fixed number of children, such as sums, products
    // and the limit 29, which appears below with three and with four. Leaf-like kinds have 0.
    const struct
    {
        int kind;
        int arity;
    } rows[] = {{-99, 0}, {10, -1}, {11, -1}, {29, -1}, {30, -1}, {32, -1}, {33, 3}, {12, 2}, {13, 2},
        {16, 2}, {17, 2}, {40, 2}, {41, 2}, {15, 1}, {20, 1}, {28, 1}, {34, 1}, {36, 1}, {38, 1}, {39, 1},
        {45, 1}, {14, 0}, {18, 0}, {19, 0}, {31, 0}, {37, 0}, {42, 0}, {44, 0}, {46, 0}, {0, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(MExpression::storedArity(r.kind), r.arity) << r.kind;
    EXPECT_STREQ(MExpression::kindName(12), "Quotient");
    // A number that is no kind still gets a printable name instead of a null pointer.
    EXPECT_STREQ(MExpression::kindName(7), "?");
}

TEST(ExprNode, Constructors)
{
    // A default node is a usable zero leaf in finished state, not an illegal node. Asking it for a
    // child outside the range gives null.
    const MExpression d;
    EXPECT_EQ(d.kind(), 14);
    EXPECT_TRUE(d.equalsInteger(0));
    EXPECT_EQ(d.normalFormState(), MExpression::NormalA);
    EXPECT_FALSE(d.isSizeCached());
    EXPECT_EQ(d.childCount(), 0);
    EXPECT_EQ(d.child(-1), nullptr);
    EXPECT_EQ(d.child(0), nullptr);
    expectDefaultOptions(d);

    // Integers start finished, while terms and fractions start raw. Even 3/4, already in lowest
    // terms, is raw: the constructor does not look at whether there is anything left to simplify.
    EXPECT_EQ(MExpression(7).normalFormState(), MExpression::NormalA);
    EXPECT_TRUE(MExpression(7).equalsInteger(7));
    EXPECT_EQ(MExpression(MTerm("3x")).normalFormState(), MExpression::NormalRaw);
    EXPECT_EQ(MExpression(MNumber(3, 4, false, false)).normalFormState(), MExpression::NormalRaw);

    // A real that is integral becomes the integer; a non-finite value is the illegal node.
    EXPECT_TRUE(MExpression(4.0).equalsInteger(4));
    EXPECT_EQ(MExpression(4.0).normalFormState(), MExpression::NormalA);
    EXPECT_EQ(MExpression(2.5).term().coefficientRef().kind(), MNumber::Real);
    for (double bad :
        {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        const MExpression e(bad);
        EXPECT_FALSE(e.isLegal());
        EXPECT_EQ(e.normalFormState(), MExpression::NormalRaw);
    }

    // The new quotient is raw although its numerator 1 is finished, so the state of a child is not
    // taken over by the parent.
    const MExpression q(MExpression::Quotient, new MExpression(1), new MExpression(MTerm("x")));
    EXPECT_EQ(shape(q), "12[14,14]");
    EXPECT_EQ(q.normalFormState(), MExpression::NormalRaw);
}

TEST(ExprNode, Constants)
{
    const struct
    {
        const MExpression& e;
        int value;
    } ints[] = {{expressionZero(), 0}, {expressionOne(), 1}, {expressionTwo(), 2}, {expressionThree(), 3},
        {expressionFour(), 4}, {expressionTen(), 10}, {expressionMinusOne(), -1}};
    for (const auto& r : ints) {
        EXPECT_TRUE(r.e.equalsInteger(r.value));
        EXPECT_EQ(r.e.normalFormState(), MExpression::NormalA);
        expectDefaultOptions(r.e);
    }
    // Unlike the integer constants, i and e are raw nodes, so code that relies on the finished
    // state cannot treat all shared constants alike.
    EXPECT_TRUE(expressionI().term().coefficientRef().isImaginaryUnit());
    EXPECT_EQ(expressionI().normalFormState(), MExpression::NormalRaw);
    EXPECT_EQ(expressionE().term().symbols(), QByteArray("e"));
    EXPECT_EQ(expressionE().normalFormState(), MExpression::NormalRaw);
    EXPECT_TRUE(termMinusOne() == MTerm(-1));
    EXPECT_EQ(termZero().normalFormFlag(), 40);
}

TEST(ExprNode, FromIntegerPolynomial)
{
    // The index in the vector is the exponent. With all coefficients zero no term is left, and the
    // result is the leaf 0 instead of an empty sum.
    EXPECT_EQ(shape(MExpression(MIntegerPolynomial(std::vector<int> {0, 0, 0}), 'x', false)), "14");
    EXPECT_TRUE(MExpression(MIntegerPolynomial(std::vector<int> {0, 0, 0}), 'x', false).equalsInteger(0));

    // Only index 3 is filled, which gives 5x^3. A single term comes back as a leaf and not as a
    // sum with one child.
    const MExpression single(MIntegerPolynomial(std::vector<int> {0, 0, 0, 5}), 'x', false);
    EXPECT_EQ(shape(single), "14");
    EXPECT_TRUE(single.term() == MTerm("5xxx"));
    EXPECT_TRUE(MExpression(MIntegerPolynomial(std::vector<int> {-6}), 'x', true).equalsInteger(-6));

    // 3x^2 - 4: no child for the zero coefficient.
    const MIntegerPolynomial p(std::vector<int> {-4, 0, 3});
    // The last argument chooses the order of the terms: false puts the highest power first, true
    // the lowest. Both the sum and its leaves are created finished, so no simplification is needed
    // afterwards.
    const MExpression down(p, 'x', false);
    ASSERT_EQ(shape(down), "10[14,14]");
    EXPECT_TRUE(down.child(0)->term() == MTerm("3xx"));
    EXPECT_TRUE(down.child(1)->equalsInteger(-4));
    EXPECT_EQ(down.child(0)->normalFormState(), MExpression::NormalA);
    EXPECT_EQ(down.normalFormState(), MExpression::NormalA);
    const MExpression up(p, 't', true);
    EXPECT_TRUE(up.child(0)->equalsInteger(-4));
    EXPECT_TRUE(up.child(1)->term() == MTerm("3tt"));
    EXPECT_TRUE(up.isIntegerPolynomialAscending());
    EXPECT_FALSE(down.isIntegerPolynomialAscending());
}

TEST(ExprNode, BuildersWrapCopiesWithoutAlgebra)
{
    MExpression a = leaf("a");
    // Gives one operand an option that differs from the default, so the checks below can tell
    // whether a builder takes it over for the new node.
    a.setDisplayOption(MExpression::QuotientInline);
    const MExpression b = leaf("b");
    const MExpression c = leaf("c");
    // Negation is a product with -1, and a difference is a sum with such a product, hence
    // 10[14,11[14,14]]. Even a - 3 is not folded to a + (-3), and a + b + c nests to the left.
    const struct
    {
        MExpression built;
        const char* shape;
    } rows[] = {{a + b, "10[14,14]"}, {-a, "11[14,14]"}, {a - b, "10[14,11[14,14]]"}, {a * b, "11[14,14]"},
        {a / b, "12[14,14]"}, {a ^ b, "13[14,14]"}, {a + b + c, "10[10[14,14],14]"},
        {a - MExpression(3), "10[14,11[14,14]]"}};
    for (const auto& r : rows) {
        EXPECT_EQ(shape(r.built), r.shape);
        EXPECT_EQ(r.built.normalFormState(), MExpression::NormalRaw);
        // The default node's options, not the operands'.
        EXPECT_EQ(r.built.quotientStyle(), MExpression::QuotientStacked);
    }
    const MExpression neg = -a;
    EXPECT_TRUE(neg.child(0)->equalsInteger(-1));
    EXPECT_EQ(neg.child(0)->normalFormState(), MExpression::NormalA);
    // The wrapped copy keeps its own options even though the node around it has the default ones.
    EXPECT_EQ(neg.child(1)->quotientStyle(), MExpression::QuotientInline);
    const MExpression diff = a - MExpression(3);
    EXPECT_TRUE(diff.child(1)->child(1)->equalsInteger(3));
}

TEST(ExprNode, InPlaceBuilders)
{
    MExpression p(2);
    p.setDisplayOption(MExpression::QuotientStackedLeaves, true);
    // The left side is a leaf, so it is wrapped into a new product that keeps its options. The
    // next multiplication finds a product already there and appends to it, giving three children
    // instead of a nested product.
    p *= leaf("x");
    EXPECT_EQ(shape(p), "11[14,14]");
    EXPECT_EQ(p.quotientStyle(), MExpression::QuotientStackedLeaves);
    EXPECT_TRUE(p.child(0)->equalsInteger(2));
    p *= leaf("y");
    EXPECT_EQ(shape(p), "11[14,14,14]");
    EXPECT_EQ(p.normalFormState(), MExpression::NormalRaw);
    // The operand has to be copied before the append changes the node. The result is the three old
    // children plus one nested product holding copies of them.
    p *= p; // the operand is the node itself
    EXPECT_EQ(shape(p), "11[14,14,14,11[14,14,14]]");

    MExpression s = leaf("x");
    s += leaf("y");
    // Addition in place wraps every time, so the sum nests where the product above grew flat.
    s += leaf("z");
    EXPECT_EQ(shape(s), "10[10[14,14],14]");
    s /= MExpression(2);
    EXPECT_EQ(shape(s), "12[10[10[14,14],14],14]");
    // The operand is the 2 inside the quotient that is being wrapped. It must be copied before the
    // children move, or the reference would no longer point at it.
    s += *s.child(1); // an operand inside the node
    EXPECT_EQ(shape(s), "10[12[10[10[14,14],14],14],14]");
}

// replaceChild may leave a slot empty; copying such a tree keeps the slot empty instead of reading
// through it, and so does the fraction-leaf rewrite of the bracket writer.
TEST(ExprNode, EmptiedChildSlotSurvivesCopies)
{
    MExpression e
        = node(MExpression::Sum, {leaf("a"), MExpression(MTerm(MNumber(1, 2, false, false))), leaf("c")});
    // Empties the first slot without removing it, so the count stays at 3 and the later children
    // keep their indexes.
    e.replaceChild(0, nullptr);
    const MExpression copy(e);
    ASSERT_EQ(copy.childCount(), 3);
    EXPECT_EQ(copy.child(0), nullptr);
    EXPECT_TRUE(copy.child(2)->term() == MTerm("c"));
    MExpression assigned;
    assigned = e;
    EXPECT_EQ(assigned.child(0), nullptr);
    // Reports true because the leaf 1/2 in the second slot was turned into a quotient; the empty
    // slot before it is passed over.
    EXPECT_TRUE(assigned.fractionLeavesToQuotients());
    EXPECT_EQ(assigned.child(1)->kind(), MExpression::Quotient);
}

TEST(ExprNode, CopyMoveAndTakeOver)
{
    // Builds (x+1)/y with a non-default unit and a state set by hand, so that a copy which dropped
    // either of them would be noticed.
    MExpression e = (leaf("x") + MExpression(1)) / leaf("y");
    e.setDisplayOption(MExpression::Radians);
    e.setNormalFormState(MExpression::NormalB);
    const MExpression copy(e);
    EXPECT_TRUE(copy.isIdenticalTo(e));
    EXPECT_EQ(copy.angleUnit(), MExpression::Radians);
    EXPECT_EQ(copy.child(0)->angleUnit(), MExpression::Radians);
    EXPECT_EQ(copy.normalFormState(), MExpression::NormalB);
    // The child pointers must differ: a copy owns its own subtree, so changing or destroying one
    // tree leaves the other intact.
    EXPECT_NE(copy.child(0), e.child(0));

    MExpression moved(std::move(e));
    EXPECT_EQ(shape(moved), "12[10[14,14],14]");
    EXPECT_EQ(e.kind(), 12); // the source keeps its kind but has no children
    EXPECT_EQ(e.childCount(), 0);

    // Assigning a node from inside itself.
    MExpression inner = moved;
    // The source belongs to the tree being replaced. Releasing the old children before the source
    // is saved would destroy it, and the same holds for the move and for takeOver below.
    inner = *inner.child(0);
    EXPECT_EQ(shape(inner), "10[14,14]");
    inner = inner;
    EXPECT_EQ(shape(inner), "10[14,14]");
    MExpression fromChild = moved;
    fromChild = std::move(*fromChild.child(0));
    EXPECT_EQ(shape(fromChild), "10[14,14]");
    MExpression over = moved;
    over.takeOver(*over.child(1));
    EXPECT_EQ(shape(over), "14");
    EXPECT_TRUE(over.term() == MTerm("y"));

    // copyInto appends to what the target has; assignment replaces it.
    MExpression target = leaf("a") + leaf("b");
    // The kind is overwritten with that of the source while the two old children remain, which
    // gives the otherwise odd leaf kind with children. A target that should hold only the source
    // has to be empty beforehand.
    leaf("c").copyInto(target);
    EXPECT_EQ(shape(target), "14[14,14]");
    target = leaf("c");
    EXPECT_EQ(shape(target), "14");

    // clear keeps options and term.
    MExpression cleared = moved;
    // Set to a value other than the default, so the last check proves that clear keeps the options
    // and does not merely reset them.
    cleared.setDisplayOption(MExpression::ProductCross);
    cleared.clear();
    EXPECT_FALSE(cleared.isLegal());
    EXPECT_EQ(cleared.childCount(), 0);
    EXPECT_EQ(cleared.normalFormState(), MExpression::NormalRaw);
    EXPECT_EQ(cleared.displayOption2(), MExpression::ProductCross);
}

// ---------------------------------------------------------------------------------------------
// Queries

TEST(ExprQuery, Identity)
{
    // An illegal node is not identical even to itself, much as NaN is not equal to NaN. Callers
    // cannot use identity to detect illegal results.
    const MExpression illegal(MExpression::Illegal, nullptr, nullptr);
    EXPECT_FALSE(illegal.isIdenticalTo(illegal));
    EXPECT_FALSE(illegal.isLegal());
    // Between nodes both order and kind count, so x + 2y differs from 2y + x. Inside a single leaf
    // the order of letters does not matter, and yx matches xy.
    const MExpression a = leaf("x") + leaf("2y");
    EXPECT_TRUE(a.isIdenticalTo(leaf("x") + leaf("2y")));
    EXPECT_FALSE(a.isIdenticalTo(leaf("2y") + leaf("x")));
    EXPECT_FALSE(a.isIdenticalTo(leaf("x") * leaf("2y")));
    EXPECT_TRUE(MExpression(MTerm("yx")).isIdenticalTo(MExpression(MTerm("xy"))));
    // Deeper than the small-tree comparison goes: the differing leaves lie below where it stops.
    auto nested = [](MExpression e, int depth) {
        // Every round adds a sum and an absolute value around the expression, so a depth of 40
        // puts the original 80 levels below the top.
        for (int i = 0; i < depth; ++i)
            e = MExpression(MExpression::Absolute, new MExpression(std::move(e) + leaf("1")), nullptr);
        return e;
    };
    EXPECT_TRUE(nested(a, 40).isIdenticalTo(nested(a, 40)));
    EXPECT_FALSE(nested(a, 40).isIdenticalTo(nested(leaf("x") + leaf("3y"), 40)));
    EXPECT_FALSE(nested(a, 40).isIdenticalTo(nested(a, 41)));
    // The sum itself has a proper kind, so isValid has to look into the children to find the
    // illegal one.
    EXPECT_FALSE((a + illegal).isValid());
    EXPECT_TRUE(a.isValid());
}

// A raw leaf against a normalised one: identical when the terms are, whether normalising the raw
// one changes it (repeated letters, zero powers, i, a zero or fractional coefficient) or not.
TEST(ExprQuery, IdentityOfRawAgainstNormalisedLeaves)
{
    // Describes a term entry by entry. There is room for three letters; exponents not given are
    // zero-filled, and only as many are read as there are symbols.
    struct Letters
    {
        int numerator, denominator;
        const char* symbols; // one letter per entry
        int exponents[3];
    };
    // Writes the entries straight into the term, so that repeated letters, zero exponents and
    // unreduced fractions stay as given.
    auto build = [](const Letters& l) {
        MTerm t(
            l.denominator == 1 ? MNumber(l.numerator) : MNumber(l.numerator, l.denominator, false, false));
        for (int i = 0; l.symbols[i]; ++i)
            t.variablesRef().append(MVariableEntry(l.symbols[i], l.exponents[i]));
        // Both the variable list and the term carry a mark, and both are cleared so that neither
        // claims an order or reduction the entries may not have.
        t.variablesRef().setNormalized(false);
        t.markRaw();
        return t;
    };
    struct Case
    {
        Letters raw, normal;
        bool same;
    };
    // Some of the matches: x x is x^2, 3x^0 is 3, i i is -1, 0x is 0 and 6/4 is 3/2. The pairs
    // marked false differ in just one respect, such as 2i against 2, so a comparison that skips it
    // fails here.
    const Case cases[] = {
        {{3, 1, "x", {1}}, {3, 1, "x", {1}}, true},
        {{-2, 1, "yx", {1, 1}}, {-2, 1, "xy", {1, 1}}, true},
        {{3, 1, "x", {1}}, {4, 1, "x", {1}}, false},
        {{3, 1, "x", {1}}, {3, 1, "y", {1}}, false},
        {{3, 1, "x", {1}}, {3, 1, "x", {2}}, false},
        {{1, 1, "x", {1}}, {1, 1, "xy", {1, 1}}, false},
        {{1, 1, "xy", {1, 1}}, {1, 1, "x", {1}}, false},
        {{1, 1, "xx", {1, 1}}, {1, 1, "x", {2}}, true},
        {{1, 1, "xx", {1, 1}}, {1, 1, "x", {1}}, false},
        {{3, 1, "xy", {0, 1}}, {3, 1, "y", {1}}, true},
        {{3, 1, "x", {0}}, {3, 1, "", {}}, true},
        {{1, 1, "ii", {1, 1}}, {-1, 1, "", {}}, true},
        {{2, 1, "i", {1}}, {2, 1, "", {}}, false},
        {{0, 1, "x", {1}}, {0, 1, "", {}}, true},
        {{6, 4, "x", {1}}, {3, 2, "x", {1}}, true},
        {{4, 2, "x", {1}}, {2, 1, "x", {1}}, true},
        {{5, 1, "", {}}, {5, 1, "", {}}, true},
        {{5, 1, "", {}}, {-5, 1, "", {}}, false},
        {{0, 1, "", {}}, {0, 1, "", {}}, true},
        {{2, 1, "x", {-1}}, {2, 1, "x", {-1}}, true},
        {{2, 1, "x", {-1}}, {2, 1, "x", {1}}, false},
        {{1, 1, "i", {1}}, {1, 1, "i", {1}}, true},
    };
    for (const Case& c : cases) {
        MTerm normal = build(c.normal);
        normal.normalize();
        const MExpression raw(build(c.raw));
        // Makes sure the left side is still raw. Otherwise the case would compare two normalised
        // leaves and pass without testing what it is meant to.
        ASSERT_FALSE(raw.term().isNormalized()) << c.raw.symbols;
        EXPECT_EQ(raw.isIdenticalTo(MExpression(normal)), c.same)
            << c.raw.symbols << " ~ " << c.normal.symbols;
        // Checked in both directions, because the raw leaf may be on either side and the answer
        // must not depend on that.
        EXPECT_EQ(MExpression(normal).isIdenticalTo(raw), c.same)
            << c.normal.symbols << " ~ " << c.raw.symbols;
        // The same leaves again below a product, since children may be compared along another path
        // than the top node.
        const MExpression x(MExpression::Product, new MExpression(raw), new MExpression(2));
        const MExpression y(MExpression::Product, new MExpression(normal), new MExpression(2));
        EXPECT_EQ(x.isIdenticalTo(y), c.same) << c.raw.symbols << " ~ " << c.normal.symbols << " as children";
    }
    // The same whole number, once imaginary: different leaves.
    MTerm imaginary("3ix");
    // Normalising moves the i into the coefficient. Both leaves then have the number 3 and the
    // letter x, and only the imaginary mark keeps 3ix apart from 3x.
    imaginary.normalize();
    ASSERT_TRUE(imaginary.coefficientRef().isImaginary());
    const MExpression raw(build({3, 1, "x", {1}}));
    EXPECT_FALSE(raw.isIdenticalTo(MExpression(imaginary)));
    EXPECT_FALSE(MExpression(imaginary).isIdenticalTo(raw));
}

TEST(ExprQuery, IdentityOfNormalisedLeaves)
{
    struct Case
    {
        const char *a, *b;
        bool same;
    };
    const Case cases[] = {
        {"3", "3", true},
        {"3", "-3", false},
        {"3", "3i", false},
        {"3i", "3i", true},
        {"3", "3x", false},
        {"2x", "2x", true},
        {"2x", "2y", false},
        {"2x", "2x^2", false},
        {"2xy", "2yx", true},
        {"2x", "3x", false},
    };
    for (const Case& c : cases) {
        MTerm a(c.a), b(c.b);
        a.normalize();
        b.normalize();
        // Both terms must be normalised first, because this test is about the comparison that can
        // rely on that.
        ASSERT_TRUE(a.isNormalized() && b.isNormalized()) << c.a << " ~ " << c.b;
        EXPECT_EQ(MExpression(a).isIdenticalTo(MExpression(b)), c.same) << c.a << " ~ " << c.b;
        // The term's own equality must give the same answer as the identity of the nodes that hold
        // the terms.
        EXPECT_EQ(a == b, c.same) << c.a << " ~ " << c.b;
        // The same leaves as children, which the walk compares on its own way.
        const MExpression x(MExpression::Sum, new MExpression(a), new MExpression(1));
        const MExpression y(MExpression::Sum, new MExpression(b), new MExpression(1));
        EXPECT_EQ(x.isIdenticalTo(y), c.same) << c.a << " ~ " << c.b << " as children";
    }
}

TEST(ExprQuery, Complexity)
{
    // A leaf counts its letters, plus one for a coefficient other than 1: x is 1 and 3x is 2. An
    // inner node adds 1 to its children, so x + 1 is 1 + 1 + 1 = 3.
    EXPECT_EQ(MExpression(1).complexity(), 1);
    EXPECT_EQ(leaf("3x").complexity(), 2);
    EXPECT_EQ((leaf("x") + MExpression(1)).complexity(), 3);
    EXPECT_EQ((pi() * leaf("xe")).complexity(), 1 + 1 + 2);
    EXPECT_EQ(MExpression(MTerm("2pi")).complexity(), 2);
}

TEST(ExprQuery, LeavesAndNumbers)
{
    int n = 0;
    // The return value says whether the leaf is a whole number, and the number itself comes back
    // through n. A letter, pi or a decimal makes it refuse.
    EXPECT_TRUE(MExpression(-5).toInteger(n));
    EXPECT_EQ(n, -5);
    EXPECT_FALSE(leaf("5x").toInteger(n));
    EXPECT_FALSE(pi(5).toInteger(n));
    EXPECT_FALSE(MExpression(MNumber(5, true)).toInteger(n));
    EXPECT_FALSE(MExpression(2.5).toInteger(n));
    // A raw i times i is -1: the value of the normal form, not the stored coefficient.
    EXPECT_TRUE(leaf("10ii").toInteger(n));
    EXPECT_EQ(n, -10);
    // i i i is -i, so the term has the value -3i and is no integer, although the stored
    // coefficient is 3.
    EXPECT_FALSE(leaf("3iii").toInteger(n));
    // The unreduced 6/3 is accepted with the value 2. For 4x this call gives the coefficient 4,
    // where toInteger would refuse because of the letter.
    EXPECT_TRUE(MExpression(MNumber(6, 3, false, false)).coefficientAsInteger(n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(leaf("4x").coefficientAsInteger(n));
    EXPECT_TRUE(MExpression(MNumber(7, 2, true, false)).isMixedNumberLeaf());

    EXPECT_TRUE(pi().isConstantLeaf(true, false));
    EXPECT_FALSE(pi().isConstantLeaf(false, false));

    // The sign is read from the first factor of a product and from the numerator of a quotient. A
    // sum does not count as negative because one of its terms is.
    EXPECT_TRUE((MExpression(-2) * leaf("x")).isNegative());
    EXPECT_TRUE((leaf("-x") / leaf("y")).isNegative());
    EXPECT_FALSE((leaf("x") + MExpression(-1)).isNegative());

    EXPECT_TRUE((leaf("x") * MExpression(3)).startsWithUnitVariable());
    EXPECT_FALSE((leaf("2x") * MExpression(3)).startsWithUnitVariable());
    // The check follows the last factor down into the nested product and finds pi there. The
    // factor i at the end does not count, as it is not real.
    EXPECT_TRUE((leaf("x") * (leaf("y") * pi())).endsWithRealConstant());
    EXPECT_FALSE((leaf("x") * leaf("i")).endsWithRealConstant());

    EXPECT_TRUE((MExpression(3) / pi(2)).isConstantFraction());
    // Only a factor of -1 passes as a sign. With 2 in front, the expression is an ordinary product
    // and no longer a signed fraction.
    EXPECT_TRUE((MExpression(-1) * (MExpression(3) / MExpression(4))).isSignedConstantFraction());
    EXPECT_FALSE((MExpression(2) * (MExpression(3) / MExpression(4))).isSignedConstantFraction());

    EXPECT_TRUE(leaf("x").isPlainVariable(false, false));
    EXPECT_FALSE(pi().isPlainVariable(false, false));
    EXPECT_FALSE(leaf("2x").isPlainVariable(false, false));
    // The two letters are still separate entries in one leaf, which is not a plain variable. The
    // first flag decides whether i counts as one.
    EXPECT_FALSE(leaf("xx").isPlainVariable(false, false));
    EXPECT_TRUE(leaf("i").isPlainVariable(true, false));
    EXPECT_FALSE(leaf("i").isPlainVariable(false, false));

    // needsParentheses: -2 yes, 2 no, x no, 2x yes, i no.
    const struct
    {
        MExpression e;
        bool needs;
    } rows[] = {{MExpression(-2), true}, {MExpression(2), false}, {leaf("x"), false}, {leaf("2x"), true},
        {leaf("xx"), true}, {leaf("i"), false}, {leaf("2i"), true},
        {MExpression(MNumber(7, 2, true, false)), true}, {node(15, {leaf("x")}), false},
        {leaf("x") + leaf("y"), true}};
    for (const auto& r : rows)
        EXPECT_EQ(r.e.needsParentheses(), r.needs) << shape(r.e);
}

TEST(ExprQuery, Variables)
{
    const MExpression e = leaf("2x") * leaf("e") + node(20, {leaf("3y") * pi()});
    EXPECT_TRUE(e.hasVariables(false));
    EXPECT_TRUE(leaf("e").hasVariables(false));
    EXPECT_FALSE(leaf("3i").hasVariables(false));
    EXPECT_TRUE(leaf("3i").hasVariables(true));
    EXPECT_TRUE(leaf("3i").hasImaginary());
    // hasVariables counts the letter e, as checked above, but asking for 'e' by name says no,
    // because there it is taken as the constant. The two calls cannot replace each other.
    EXPECT_FALSE(e.hasVariable('e'));
    EXPECT_TRUE(e.hasVariable('x'));
    EXPECT_TRUE(e.hasVariable('y'));
    EXPECT_FALSE(e.hasVariable('z'));
    // The first flag leaves out the constant e. Letters come in the order they are first met in
    // the tree, including those inside the sine, so the second call gives x, e, y.
    EXPECT_EQ(e.variableLetters(true, true), QByteArray("xy"));
    EXPECT_EQ(e.variableLetters(false, true), QByteArray("xey"));
    // Two variables occur, x and y, so there is no single one and the result is 0. In the next
    // line e does not count beside x, which leaves x as the answer.
    EXPECT_EQ(e.singleVariable(), 0);
    EXPECT_EQ((leaf("3x") + leaf("xe")).singleVariable(), 'x');
    EXPECT_TRUE(e.containsVariableOf(leaf("y")));
    // x and y both occur in the expression, yet the two-letter term gives false. The call does not
    // mean that all letters of the argument are present.
    EXPECT_FALSE(e.containsVariableOf(leaf("xy")));
    EXPECT_EQ((leaf("x") + leaf("2xy") + MExpression(3)).countTermsWithVariable('x'), 2);
    EXPECT_TRUE(MExpression(0).variablePart(false, false) == MTerm(1));

    const MExpression nm = leaf("n") * leaf("m");
    // Both candidates are taken, so the result is 2 and not a letter. Code that uses the result as
    // a name has to allow for this.
    EXPECT_EQ(nm.firstAbsentLetter("nm"), 2);
    EXPECT_EQ(nm.firstAbsentLetter("nmabdhrck"), 'a');

    EXPECT_TRUE((leaf("2") ^ leaf("x")).hasVariableExponent());
    // The exponent e counts as a constant here, so only a true variable such as x or n makes a
    // variable exponent.
    EXPECT_FALSE((leaf("x") ^ leaf("e")).hasVariableExponent());
    EXPECT_TRUE((MExpression(1) + (leaf("2") ^ leaf("n"))).hasVariableExponent());
    EXPECT_FALSE(leaf("x").hasVariableExponent());
}

TEST(ExprQuery, StructureAndFunctionNodes)
{
    const MExpression sinx = node(20, {leaf("x")});
    // Builds x (sin x + |cos y|), where 20 is the sine, 21 the cosine and 15 the absolute value.
    // The functions lie at different depths, so the queries must descend to find them.
    const MExpression e = leaf("x") * (sinx + node(15, {node(21, {leaf("y")})}));
    EXPECT_TRUE(e.hasNodeOfKind(21));
    EXPECT_FALSE(e.hasNodeOfKind(22));
    EXPECT_TRUE(e.containsFunctionNode());
    EXPECT_FALSE((leaf("x") + MExpression(1)).containsFunctionNode());
    MPointerArray<MExpression> found;
    e.collectFunctionNodes(found);
    ASSERT_EQ(found.count(), 2); // sin x and the absolute value, not the cos inside it
    EXPECT_EQ(found[0]->kind(), 20);
    EXPECT_EQ(found[1]->kind(), 15);

    // With nothing but leaves below, the sum reports the leaf kind 14, while a leaf without
    // children reports 0. Neither value stands for a non-leaf child.
    EXPECT_EQ((leaf("x") + leaf("y")).firstNonLeafChildKind(), 14);
    EXPECT_EQ(leaf("x").firstNonLeafChildKind(), 0);
    EXPECT_EQ(e.firstNonLeafChildKind(), 10);
    EXPECT_EQ(e.firstNonLeafGrandchildKind(), 20);

    // Filled with something else first, so the shape check shows that a successful search replaces
    // the old content.
    MExpression out = leaf("q");
    EXPECT_TRUE(e.findKindOrPowerOfKind(21, out));
    EXPECT_EQ(shape(out), "21[14]");
    const MExpression pow = MExpression(2) + (sinx ^ MExpression(2));
    EXPECT_TRUE(pow.findKindOrPowerOfKind(20, out));
    // The sine is the base of a power, so the search returns the whole power sin(x)^2 and not the
    // sine alone.
    EXPECT_EQ(shape(out), "13[20[14],14]");
    EXPECT_FALSE(pow.findKindOrPowerOfKind(17, out));
    EXPECT_TRUE(pow.findKindOrPowerOfKind(13, out));
    EXPECT_TRUE(out.findKindOrPowerOfKind(20, out)); // out is its own source
    EXPECT_EQ(shape(out), "13[20[14],14]");
}

TEST(ExprQuery, AngleUnitAndQuotientStyle)
{
    MExpression twoPi = pi(2);
    // A multiple of pi is a natural constant only when angles are in radians. In the default
    // degrees 2pi does not qualify.
    EXPECT_FALSE(twoPi.isConstantInAngleUnit());
    twoPi.setDisplayOption(MExpression::Radians);
    EXPECT_TRUE(twoPi.isConstantInAngleUnit());
    EXPECT_FALSE(MExpression(leaf("2e")).isConstantInAngleUnit());

    MExpression q = MExpression(1) / MExpression(MNumber(7, 2, true, false));
    EXPECT_TRUE(q.isStackedQuotient());
    // The second argument limits the option to this node. In this style the mixed number in the
    // denominator prevents stacking, while 1/x with the same style is still stacked.
    q.setDisplayOption(MExpression::QuotientStackedLeaves, true);
    EXPECT_FALSE(q.isStackedQuotient());
    MExpression plain = MExpression(1) / leaf("x");
    plain.setDisplayOption(MExpression::QuotientStackedLeaves, true);
    EXPECT_TRUE(plain.isStackedQuotient());
    plain.setDisplayOption(MExpression::QuotientInline, true);
    EXPECT_FALSE(plain.isStackedQuotient());
}

TEST(ExprQuery, SetDisplayOption)
{
    MExpression e = leaf("x") + MExpression(1) / leaf("y");
    // An unknown option number is refused and nothing changes. False alone does not prove that,
    // though: the angle unit below is applied to the whole tree and still reported as false.
    EXPECT_FALSE(e.setDisplayOption(150));
    EXPECT_EQ(e.quotientStyle(), MExpression::QuotientStacked);
    EXPECT_FALSE(e.setDisplayOption(MExpression::Radians)); // applied, but reported false
    EXPECT_EQ(e.child(1)->child(1)->angleUnit(), MExpression::Radians);
    // With true only this node changes and the child keeps its dot. Without it, as in the next
    // call, the option reaches the grandchildren.
    EXPECT_TRUE(e.setDisplayOption(MExpression::ProductParenthesized, true));
    EXPECT_EQ(e.displayOption2(), MExpression::ProductParenthesized);
    EXPECT_EQ(e.child(0)->displayOption2(), MExpression::ProductDot);
    EXPECT_TRUE(e.setDisplayOption(MExpression::ImaginaryParenthesized));
    EXPECT_EQ(e.child(1)->child(0)->displayOption4(), MExpression::ImaginaryParenthesized);
    MExpression m;
    m.setKind(MExpression::Matrix);
    // A matrix answers false as well, although the option has been set, as the next check shows.
    EXPECT_FALSE(m.setDisplayOption(MExpression::QuotientInline));
    EXPECT_EQ(m.quotientStyle(), MExpression::QuotientInline);
}

TEST(ExprQuery, Limits)
{
    // The side of a limit is held in an optional fourth child: -1 means from the left and 1 from
    // the right. Without it, or with another value such as 5, the limit is two-sided.
    const MExpression base = node(29, {leaf("x"), MExpression(0), leaf("x")});
    MExpression left = base;
    left.appendCopy(MExpression(-1));
    MExpression right = base;
    right.appendCopy(MExpression(1));
    MExpression other = base;
    other.appendCopy(MExpression(5));
    EXPECT_TRUE(left.isLimitFromLeft());
    EXPECT_FALSE(left.isTwoSidedLimit());
    EXPECT_TRUE(right.isLimitFromRight());
    EXPECT_TRUE(base.isTwoSidedLimit());
    EXPECT_TRUE(other.isTwoSidedLimit());
    // The sides are compared by meaning and not by the stored child: one limit has no fourth child
    // and the other has 5, and both are two-sided.
    EXPECT_TRUE(limitsHaveSameSide(base, other));
    EXPECT_FALSE(limitsHaveSameSide(left, right));
    EXPECT_TRUE(limitsHaveSameSide(left, left));
    EXPECT_FALSE(leaf("x").isTwoSidedLimit());
}

TEST(ExprQuery, Flatten)
{
    // Nested nodes of the same kind are merged into their parent, giving one sum of three and one
    // product of three. The product stays inside the sum because the kinds differ.
    MExpression e = (leaf("a") + leaf("b")) + (leaf("c") * (leaf("d") * leaf("e")));
    e.flatten();
    EXPECT_EQ(shape(e), "10[14,14,11[14,14,14]]");
    // Both outer nodes have just one child, so they are dropped and the inner sum takes their
    // place.
    MExpression one = node(10, {node(11, {leaf("x") + leaf("y")})});
    one.setDisplayOption(MExpression::QuotientInline, true);
    one.flatten();
    EXPECT_EQ(shape(one), "10[14,14]");
    EXPECT_EQ(one.normalFormState(), MExpression::NormalRaw);
    // A quotient is not merged with anything, but the sum with one child in its numerator is still
    // replaced by that child.
    MExpression q = node(12, {node(10, {leaf("x")}), leaf("y")});
    q.flatten();
    EXPECT_EQ(shape(q), "12[14,14]");
    // A tree with nothing to merge keeps its state as well as its shape.
    MExpression flat = leaf("a") + (leaf("b") * leaf("c"));
    flat.setNormalFormState(MExpression::NormalA);
    flat.flatten();
    EXPECT_EQ(shape(flat), "10[14,11[14,14]]");
    EXPECT_EQ(flat.normalFormState(), MExpression::NormalA);
}

TEST(ExprNames, FunctionNamesAndTrigTables)
{
    for (const char* w : {"log", "Log", "LOG", "det", "vector", "arccot", "norm", "int"})
        EXPECT_TRUE(isFunctionName(w)) << w;
    for (const char* w : {"logs", "", "lo", "sinh", "pi"})
        EXPECT_FALSE(isFunctionName(w)) << w;
    // The name must be followed directly by the opening bracket, in upper or lower case. The
    // closing bracket is not needed, as "Sqrt(2" shows.
    for (const char* t :
        {"sin(x)", "SIN(x)", "Sqrt(2", "log(", "abs()", "factorial(3)", "FacTorial(3)", "ln(x)"})
        EXPECT_TRUE(startsWithFunctionCall(t)) << t;
    // One literal is split in two because a hex escape takes in all hex digits that follow, and
    // the c would become part of it. The byte outside ASCII must simply not match a letter.
    for (const char* t : {"log (x)", "logs(x)", "sin", "", "xsin(x)", "lo(x)", "l(x)", "(x)", "factorials(3)",
             "arcsinhx(x)", "sec2(x)",
             "s\xe9"
             "c(x)"})
        EXPECT_FALSE(startsWithFunctionCall(t)) << t;
    EXPECT_FALSE(startsWithFunctionCall(nullptr));

    // A function and its inverse share one index, and other kinds give -1. The index does not
    // follow the kind numbers: 23 has index 4 and 24 has index 3, so it must not be computed by
    // subtraction.
    const int index[][2] = {{20, 0}, {26, 0}, {21, 1}, {27, 1}, {22, 2}, {28, 2}, {23, 4}, {34, 4}, {24, 3},
        {35, 3}, {25, 5}, {36, 5}, {29, -1}, {14, -1}};
    for (const auto& r : index)
        EXPECT_EQ(trigNameIndex(r[0]), r[1]) << r[0];
    EXPECT_STREQ(trigFunctionName(trigNameIndex(23)), "sec");
    EXPECT_STREQ(trigFunctionName(trigNameIndex(35)), "csc");
    // Applied twice, the mapping returns to the start, 23 to 34 and back. A kind without an
    // inverse, such as 29, gives 0.
    EXPECT_EQ(MExpression::inverseTrigKind(MExpression::inverseTrigKind(23)), 23);
    EXPECT_EQ(MExpression::inverseTrigKind(23), 34);
    EXPECT_EQ(MExpression::inverseTrigKind(36), 25);
    EXPECT_EQ(MExpression::inverseTrigKind(29), 0);
    const MExpression sinx = node(20, {leaf("x")});
    EXPECT_TRUE(sinx.isTrigKind());
    EXPECT_TRUE(sinx.isTrigKind(25));
    // 26 is the inverse of the sine kind 20, and inverses do not count as trigonometric kinds in
    // this query.
    EXPECT_FALSE(sinx.isTrigKind(26));
}

} // namespace

// This layer's tests link no notation layer, so no printer is installed: drawing is a build fault.
TEST(ExprNode, DrawingWithoutAnInstalledPrinterAssertsInADebugBuild)
{
    const MExpression e(3);
    MIntPoint at;
    // In a build without assertions this macro just runs the statement, so there draw has to
    // return normally even with no printer and a null first argument.
    EXPECT_DEBUG_DEATH(e.draw(nullptr, at, 1), "no printer installed");
}

} // namespace test_mexpression
