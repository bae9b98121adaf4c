// The transform dispatcher through its one entry: preparation, presets, restore, the depth budget
// and the exponent forms.

#include "passhelpers.h"
#include "sympytext.h"

#include "values/mtransformoptions.h"

#include <gtest/gtest.h>

#include <iterator>

namespace test_dispatcher {

using namespace passtest;

namespace {

// An invalid tree becomes a fixed word, so a failed transform shows up as a readable mismatch and
// never reaches sympyText().
std::string shown(const MExpression& e)
{
    return e.isValid() ? sympyText(e) : "ILLEGAL";
}

// One leaf with the fraction inside its coefficient, not a quotient node. It shows whether a
// code's preparation splits such leaves: the text is (Rational(3,4)*x) if it stays whole and
// ((3*x))/((4)) if it is split.
MExpression threeQuartersX()
{
    return MExpression(MTerm(MNumber(3, 4, false, false), MVariableEntry('x', 1)));
}

} // namespace

// Each row builds a tree, transforms it in place and checks both the return value and the shape
// left behind. The text keeps the nesting visible, so two forms of equal value still differ.
TEST(DispatcherTable, EdgeCasesThroughTransform)
{
    const MExpression x = v('x');
    struct Case
    {
        // Begins with the numeric code, or says that it is unlisted, and is printed when the row
        // fails.
        const char* name;
        MTransformOp code;
        // A function rather than a finished tree, so the row's tree is built only when its turn
        // comes. Most of the lambdas hold x by reference, which is fine as long as the table stays
        // inside this test.
        std::function<MExpression()> build;
        // Brackets tell leaves from nodes: (6*x*y) is a single term leaf, while ((3*x)*(2*y)) is a
        // product node with two leaves.
        const char* expected;
        // True in every row, even for the unlisted code 999 and for 632 on a sum, which it leaves
        // as it was. The return value therefore does not say whether the tree changed.
        bool accepted;
    };
    // Several rows work as pairs on one input. For (x+1)/x^2, 644 gives 1/x + 1/x^2 and 646 gives
    // x^-1 + x^-2; for 1/sqrt(2), 671 keeps the root below and 601 moves it up. In the 670 row the
    // exponents 1/2 - 2 give -3/2, written as 1 over x^(3/2). In the second 632 row the numerator
    // 2*(x*3) becomes 6x while the equal denominator keeps its nesting, so nothing cancels.
    const Case cases[] = {
        {"605 keeps fraction coefficients", MTransformOp::TidyLeaves, threeQuartersX, "(Rational(3,4)*x)",
            true},
        {"645 only splits them", static_cast<MTransformOp>(645), threeQuartersX, "((3*x))/((4))", true},
        {"an unlisted code only splits them", static_cast<MTransformOp>(999), threeQuartersX, "((3*x))/((4))",
            true},
        {"710 splits before dropping identities", MTransformOp::DropIdentities, threeQuartersX,
            "((3*x))/((4))", true},
        {"600 splits and simplifies", MTransformOp::ExpandedForm, threeQuartersX, "((3*x))/((4))", true},
        {"600 cancels equal parts whose signs were flipped", MTransformOp::ExpandedForm,
            [&] { return (n(3) - n(3) * x) / (n(3) - n(3) * x); }, "(1)", true},
        {"603 divides through the monomial split", MTransformOp::ExpandedFormWithDivision,
            [&] { return (n(2) * x + n(4)) / n(2); }, "((1*x) + (2))", true},
        {"642 writes 1/x^2 as x^-2", MTransformOp::NegativeExponentsKeepingSums,
            [&] { return n(1) / (x ^ n(2)); }, "((1*x))**((-2))", true},
        {"641 writes x^-2 as 1/x^2", MTransformOp::PositiveExponentsKeepingSums, [&] { return x ^ n(-2); },
            "((1))/((1*x**(2)))", true},
        {"643 turns roots of variables into powers", MTransformOp::PositiveExponents,
            [&] { return root(n(2), x) * x; }, "((1*x))**(((3))/((2)))", true},
        {"644 splits a quotient over its sum", MTransformOp::PositiveExponentsSplitOverTerms,
            [&] { return (x + n(1)) / (x ^ n(2)); }, "(((1))/((1*x)) + ((1))/((1*x**(2))))", true},
        {"646 moves denominators up without splitting", MTransformOp::NegativeExponents,
            [&] { return (x + n(1)) / (x ^ n(2)); }, "(((1*x))**((-1)) + ((1*x))**((-2)))", true},
        {"670 without roots", MTransformOp::ExponentFormWithoutRoots,
            [&] { return root(n(2), x) / (x ^ n(2)); }, "((1))/(((1*x))**((Rational(3,2))))", true},
        {"610 splits, then tidies", MTransformOp::Normalize, threeQuartersX, "((3*x))/((4))", true},
        {"632 on a non-quotient does nothing", MTransformOp::ArrangeNumeratorFactors,
            [&] { return x + n(1); }, "((1*x) + (1))", true},
        {"632 arranges only the numerator", MTransformOp::ArrangeNumeratorFactors,
            [&] { return (n(2) * (x * n(3))) / (n(2) * (x * n(3))); }, "((6*x))/(((2)*((1*x)*(3))))", true},
        {"630 keeps one constant with each variable factor", MTransformOp::ArrangeFactors,
            [&] { return x * n(3) * (v('y') * n(2)); }, "((3*x)*(2*y))", true},
        {"631 multiplies the term factors", MTransformOp::ArrangeFactorsMultiplyingTerms,
            [&] { return x * n(3) * (v('y') * n(2)); }, "(6*x*y)", true},
        {"660 removes a double negation", MTransformOp::RemoveDoubleNegation, [&] { return -(-(x + n(1))); },
            "((1*x) + (1))", true},
        {"601 gathers equal factors", MTransformOp::FactoredForm, [&] { return (x + n(1)) * (x + n(1)); },
            "(((1*x) + (1)))**((2))", true},
        {"601 factors a difference of squares", MTransformOp::FactoredForm, [&] { return (x ^ n(2)) - n(1); },
            "(((1*x) + (-1))*((1*x) + (1)))", true},
        {"671 factors without rationalising", MTransformOp::FactoredFormNoRationalizing,
            [&] { return n(1) / root(n(2), n(2)); }, "((1))/(root((2), (2)))", true},
        {"601 rationalises", MTransformOp::FactoredForm, [&] { return n(1) / root(n(2), n(2)); },
            "(root((2), (2)))/((2))", true},
        {"604 keeps the factored form when it is shortest", MTransformOp::ShortestForm,
            [&] { return (x + n(1)) * (x + n(1)); }, "(((1*x) + (1)))**((2))", true},
        {"604 keeps 600 on a tie", MTransformOp::ShortestForm, [&] { return x + n(1); }, "((1*x) + (1))",
            true},
        {"606 tidies products", MTransformOp::TidyProducts, [&] { return x * (n(1) * (v('y') * n(2))); },
            "(2*x*y)", true},
        {"700 normalises leaves", MTransformOp::NormalizeLeaves, threeQuartersX, "((3*x))/((4))", true},
    };
    for (const Case& c : cases) {
        MExpression e = c.build();
        // EXPECT rather than ASSERT, so one wrong row does not hide the results of the rows after
        // it.
        EXPECT_EQ(e.transform(c.code), c.accepted) << c.name;
        EXPECT_EQ(shown(e), c.expected) << c.name;
    }
}

// Runs each code on two copies of one tree, with no record and with a freshly made one, and asks
// for identical results. A default changed in only one of the two paths shows up here.
TEST(DispatcherTable, NullRecordActsAsDefaults)
{
    const MExpression x = v('x');
    // Stands for (sqrt(x^2) + 1/x) / (x + 1): an even root, an inner quotient and a sum below the
    // line give the options on roots, quotients and distribution something to act on.
    const MExpression tree = (root(n(2), x ^ n(2)) + n(1) / x) / (x + n(1));
    for (MTransformOp code : {MTransformOp::ExpandedForm, MTransformOp::ExpandedFormWithDivision,
             MTransformOp::ExpandedFormWithExponentRules, MTransformOp::PositiveExponentsKeepingSums,
             MTransformOp::NegativeExponentsKeepingSums, MTransformOp::PositiveExponents,
             MTransformOp::PositiveExponentsSplitOverTerms, MTransformOp::NegativeExponents,
             MTransformOp::NegativeExponentsSplitOverTerms, MTransformOp::ExponentFormWithoutRoots,
             MTransformOp::DropIdentities, static_cast<MTransformOp>(999)}) {
        MExpression a(tree), b(tree);
        // A new record for each code, because transform() writes its presets into the record it is
        // given and they would carry over to the next code.
        MTransformOptions defaults;
        a.transform(code, nullptr);
        b.transform(code, &defaults);
        // Two trees that both failed count as agreeing, so this test alone does not show that a
        // code succeeds on the tree.
        EXPECT_TRUE(a.isIdenticalTo(b) || (!a.isValid() && !b.isValid())) << transformCode(code);
    }
}

// The presets a code writes remain in the caller's record after transform() returns. A caller that
// reuses one record for several codes starts the next with these values.
TEST(DispatcherTable, PresetsStayInTheCallersRecord)
{
    struct Preset
    {
        MTransformOp code;
        std::function<void(const MTransformOptions&)> check;
    };
    const Preset presets[] = {
        {MTransformOp::ExpandedFormWithExponentRules,
            [](const MTransformOptions& o) {
                EXPECT_EQ(o.exponentsToRoots, 0);
                EXPECT_EQ(o.distributeOverProducts, 1);
                EXPECT_EQ(o.distributeOverTerms, 1);
                EXPECT_EQ(o.separateQuotientParts, 1);
                // 600 is the numeric code of ExpandedForm, held here as a plain number.
                EXPECT_EQ(o.exponentOperation, 600);
                EXPECT_EQ(o.quotientStep, 1);
            }},
        {MTransformOp::FactoredFormNoRationalizing,
            [](const MTransformOptions& o) {
                EXPECT_EQ(o.quotientStep, 0);
                EXPECT_EQ(o.absForEvenRoots, 0);
                EXPECT_EQ(o.factoringOption, 0);
                EXPECT_EQ(o.expandPowersOfSums, 1);
            }},
        {MTransformOp::FactoredExponentForm,
            [](const MTransformOptions& o) {
                // Differs from the preset before it only in expandPowersOfSums, which is 0 here
                // and 1 there.
                EXPECT_EQ(o.quotientStep, 0);
                EXPECT_EQ(o.absForEvenRoots, 0);
                EXPECT_EQ(o.factoringOption, 0);
                EXPECT_EQ(o.expandPowersOfSums, 0);
            }},
    };
    for (const Preset& p : presets) {
        MTransformOptions o;
        o.quotientStep = 7; // 607 must write 1 over it
        MExpression e = v('x') + n(1);
        e.transform(p.code, &o);
        // The checks sit in lambdas that do not know the code, so the trace adds it to their
        // failure messages.
        SCOPED_TRACE(transformCode(p.code));
        p.check(o);
    }
    for (MTransformOp code :
        {MTransformOp::PositiveExponentsKeepingSums, MTransformOp::NegativeExponentsKeepingSums,
            MTransformOp::PositiveExponents, MTransformOp::PositiveExponentsSplitOverTerms,
            MTransformOp::NegativeExponents, MTransformOp::NegativeExponentsSplitOverTerms}) {
        // These six forms share one preset, checked on a new record each time so that no value can
        // come from the code before.
        MTransformOptions o;
        MExpression e = v('x') / (v('x') + n(1));
        EXPECT_TRUE(e.transform(code, &o));
        EXPECT_EQ(o.absForEvenRoots, 0) << transformCode(code);
        EXPECT_EQ(o.quotientStep, 0) << transformCode(code);
        EXPECT_EQ(o.expandPowersOfSums, 1) << transformCode(code);
    }
    // 645 is no exponent form: the record is left alone.
    MTransformOptions untouched;
    MExpression e = v('x');
    e.transform(static_cast<MTransformOp>(645), &untouched);
    // Compares whole records, so a write to any field that operator== covers fails the test.
    EXPECT_EQ(untouched, MTransformOptions());
}

// An exhausted budget must end in an invalid tree, not in a half simplified one that looks like a
// result.
TEST(DispatcherTable, DepthBudgetZero)
{
    const MExpression x = v('x');
    for (MTransformOp code : {MTransformOp::ExpandedForm, MTransformOp::ExpandedFormWithDivision,
             MTransformOp::ExpandedFormWithExponentRules}) {
        MTransformOptions zero;
        zero.budget = 0;
        MExpression e = x + n(1);
        e.transform(code, &zero);
        EXPECT_FALSE(e.isValid()) << transformCode(code);
    }
    // A root already in the expanded state is left alone, but its fraction coefficient is still
    // split by the preparation, which makes it raw: the budget then ends it.
    MTransformOptions zero;
    zero.budget = 0;
    MExpression done(7);
    done.transform(MTransformOp::ExpandedForm, &zero);
    // With nothing left to do, the integer comes through even though the budget is zero.
    EXPECT_TRUE(done.equalsInteger(7));
    MExpression fraction = threeQuartersX();
    // Declares the leaf already expanded by hand. Had it started raw, its failure would say
    // nothing about the preparation having made it raw again.
    fraction.setNormalFormState(MExpression::NormalA);
    fraction.transform(MTransformOp::ExpandedForm, &zero);
    EXPECT_FALSE(fraction.isValid());
}

TEST(DispatcherTable, AngleUnitRestore)
{
    const MExpression x = v('x');
    // The later trees have factors that collecting turns into new powers, sin(x)^2, at the root
    // and inside; the new nodes take the unit too.
    const auto f = [&](int kind) { return MExpression(kind, new MExpression(x), nullptr); };
    // One-argument functions take a null second child.
    const MExpression sinX = f(MExpression::Sin), cosX = f(MExpression::Cos);
    // The index into this list is printed on failure. The first tree has no trigonometric
    // function; the last holds sin(x)^2 beside sin(x), so collecting has powers 2 and 1 to join.
    const MExpression trees[] = {root(n(2), x) / (x ^ n(2)) + (x + n(1)) / x, product({sinX, sinX}),
        product({sinX, sinX, x}) + cosX, (product({sinX, sinX}) + n(1)) / product({cosX, cosX}),
        product({v('x', 2), pw(sinX, n(2)), sinX})};
    int which = 0;
    // Holds which by reference, so the loop variable below selects the tree, and each call returns
    // a fresh copy for transform() to change.
    auto radiansTree = [&] {
        MExpression e = trees[which];
        e.setDisplayOption(MExpression::Radians, true);
        return e;
    };
    auto allRadians = [](const MExpression& e) {
        bool all = true;
        // A std::function, since a lambda cannot call itself by name. Its parameter n is the node
        // here and hides the number builder n().
        std::function<void(const MExpression&)> walk = [&](const MExpression& n) {
            all = all && n.angleUnit() == MExpression::Radians;
            for (int i = 0; i < n.childCount(); ++i)
                walk(*n.child(i));
        };
        walk(e);
        return all;
    };
    // 600, 601 and 603 restore over the whole tree.
    for (which = 0; which < int(std::size(trees)); ++which) {
        for (MTransformOp code : {MTransformOp::ExpandedForm, MTransformOp::ExpandedFormWithDivision,
                 MTransformOp::FactoredForm}) {
            MExpression e = radiansTree();
            e.transform(code);
            EXPECT_TRUE(e.isValid()) << transformCode(code) << " " << which;
            EXPECT_TRUE(allRadians(e)) << transformCode(code) << " " << which;
        }
    }
    // The loop leaves which one past the last tree, so radiansTree() would read beyond the array
    // without this reset.
    which = 0;
    // 670 writes it back into the root only.
    MExpression e670 = radiansTree();
    e670.transform(MTransformOp::ExponentFormWithoutRoots);
    EXPECT_EQ(e670.angleUnit(), int(MExpression::Radians));
    // Checked after the root, so a false here must come from a node further down. Restoring the
    // unit over the whole tree in 670 would make this line fail.
    EXPECT_FALSE(allRadians(e670));
}

// The state decides whether a later transform works on a node again, so a form that left finished
// marks behind could make the next code skip it.
TEST(DispatcherTable, ExponentFormsLeaveEveryNodeRaw)
{
    MExpression e = (v('x') + n(1)) / (v('x') ^ n(2));
    e.transform(MTransformOp::NegativeExponentsKeepingSums);
    // Visits the children first and stops at the first node that is not raw; one such node
    // anywhere makes the whole tree fail.
    std::function<bool(const MExpression&)> raw = [&](const MExpression& n) {
        for (int i = 0; i < n.childCount(); ++i)
            if (!raw(*n.child(i)))
                return false;
        return n.normalFormState() == MExpression::NormalRaw;
    };
    EXPECT_TRUE(raw(e));
    // After 600 the simplifier's nodes are in its state.
    MExpression f = (v('x') + n(1)) ^ n(2);
    f.transform(MTransformOp::ExpandedForm);
    // Only the root is checked here, unlike the walk over every node above.
    EXPECT_EQ(f.normalFormState(), int(MExpression::NormalA));
}

} // namespace test_dispatcher
