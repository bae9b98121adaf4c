// The transform dispatcher through its one entry: preparation, presets, restore, the depth budget
// and the exponent forms.

#include "passhelpers.h"
#include "sympytext.h"

#include "values/mtransformoptions.h"

#include <gtest/gtest.h>

using namespace passtest;

namespace {

std::string shown(const MExpression& e)
{
    return e.isValid() ? sympyText(e) : "ILLEGAL";
}

MExpression threeQuartersX()
{
    return MExpression(MTerm(MNumber(3, 4, false, false), MVariableEntry('x', 1)));
}

} // namespace

TEST(DispatcherTable, EdgeCasesThroughTransform)
{
    const MExpression x = v('x');
    struct Case
    {
        const char* name;
        int code;
        std::function<MExpression()> build;
        const char* expected;
        bool accepted;
    };
    const Case cases[] = {
        {"605 keeps fraction coefficients", 605, threeQuartersX, "(Rational(3,4)*x)", true},
        {"645 only splits them", 645, threeQuartersX, "((3*x))/((4))", true},
        {"an unlisted code only splits them", 999, threeQuartersX, "((3*x))/((4))", true},
        {"710 splits before dropping identities", 710, threeQuartersX, "((3*x))/((4))", true},
        {"600 splits and simplifies", 600, threeQuartersX, "((3*x))/((4))", true},
        {"600 cancels equal parts whose signs were flipped", 600,
            [&] { return (n(3) - n(3) * x) / (n(3) - n(3) * x); }, "(1)", true},
        {"603 divides through the monomial split", 603, [&] { return (n(2) * x + n(4)) / n(2); },
            "((1*x) + (2))", true},
        {"642 writes 1/x^2 as x^-2", 642, [&] { return n(1) / (x ^ n(2)); }, "((1*x))**((-2))", true},
        {"641 writes x^-2 as 1/x^2", 641, [&] { return x ^ n(-2); }, "((1))/((1*x**(2)))", true},
        {"643 turns roots of variables into powers", 643, [&] { return root(n(2), x) * x; },
            "((1*x))**(((3))/((2)))", true},
        {"644 splits a quotient over its sum", 644, [&] { return (x + n(1)) / (x ^ n(2)); },
            "(((1))/((1*x)) + ((1))/((1*x**(2))))", true},
        {"646 moves denominators up without splitting", 646, [&] { return (x + n(1)) / (x ^ n(2)); },
            "(((1*x))**((-1)) + ((1*x))**((-2)))", true},
        {"670 without roots", 670, [&] { return root(n(2), x) / (x ^ n(2)); },
            "((1))/(((1*x))**((Rational(3,2))))", true},
        {"610 splits, then tidies", 610, threeQuartersX, "((3*x))/((4))", true},
        {"632 on a non-quotient does nothing", 632, [&] { return x + n(1); }, "((1*x) + (1))", true},
        {"632 arranges only the numerator", 632, [&] { return (n(2) * (x * n(3))) / (n(2) * (x * n(3))); },
            "((6*x))/(((2)*((1*x)*(3))))", true},
        {"630 keeps one constant with each variable factor", 630, [&] { return x * n(3) * (v('y') * n(2)); },
            "((3*x)*(2*y))", true},
        {"631 multiplies the term factors", 631, [&] { return x * n(3) * (v('y') * n(2)); }, "(6*x*y)", true},
        {"660 removes a double negation", 660, [&] { return -(-(x + n(1))); }, "((1*x) + (1))", true},
        {"601 gathers equal factors", 601, [&] { return (x + n(1)) * (x + n(1)); }, "(((1*x) + (1)))**((2))",
            true},
        {"601 factors a difference of squares", 601, [&] { return (x ^ n(2)) - n(1); },
            "(((1*x) + (-1))*((1*x) + (1)))", true},
        {"671 factors without rationalising", 671, [&] { return n(1) / root(n(2), n(2)); },
            "((1))/(root((2), (2)))", true},
        {"601 rationalises", 601, [&] { return n(1) / root(n(2), n(2)); }, "(root((2), (2)))/((2))", true},
        {"604 keeps the factored form when it is shortest", 604, [&] { return (x + n(1)) * (x + n(1)); },
            "(((1*x) + (1)))**((2))", true},
        {"604 keeps 600 on a tie", 604, [&] { return x + n(1); }, "((1*x) + (1))", true},
        {"606 tidies products", 606, [&] { return x * (n(1) * (v('y') * n(2))); }, "(2*x*y)", true},
        {"700 normalises leaves", 700, threeQuartersX, "((3*x))/((4))", true},
    };
    for (const Case& c : cases) {
        MExpression e = c.build();
        EXPECT_EQ(e.transform(c.code), c.accepted) << c.name;
        EXPECT_EQ(shown(e), c.expected) << c.name;
    }
}

TEST(DispatcherTable, NullRecordActsAsDefaults)
{
    const MExpression x = v('x');
    const MExpression tree = (root(n(2), x ^ n(2)) + n(1) / x) / (x + n(1));
    for (int code : {600, 603, 607, 641, 642, 643, 644, 646, 647, 670, 710, 999}) {
        MExpression a(tree), b(tree);
        MTransformOptions defaults;
        a.transform(code, nullptr);
        b.transform(code, &defaults);
        EXPECT_TRUE(a.isIdenticalTo(b) || (!a.isValid() && !b.isValid())) << code;
    }
}

TEST(DispatcherTable, PresetsStayInTheCallersRecord)
{
    struct Preset
    {
        int code;
        std::function<void(const MTransformOptions&)> check;
    };
    const Preset presets[] = {
        {607,
            [](const MTransformOptions& o) {
                EXPECT_EQ(o.exponentsToRoots, 0);
                EXPECT_EQ(o.distributeOverProducts, 1);
                EXPECT_EQ(o.distributeOverTerms, 1);
                EXPECT_EQ(o.separateQuotientParts, 1);
                EXPECT_EQ(o.exponentOperation, 600);
                EXPECT_EQ(o.quotientStep, 1);
            }},
        {671,
            [](const MTransformOptions& o) {
                EXPECT_EQ(o.quotientStep, 0);
                EXPECT_EQ(o.absForEvenRoots, 0);
                EXPECT_EQ(o.factoringOption, 0);
                EXPECT_EQ(o.expandPowersOfSums, 1);
            }},
        {672,
            [](const MTransformOptions& o) {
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
        SCOPED_TRACE(p.code);
        p.check(o);
    }
    for (int code : {641, 642, 643, 644, 646, 647}) {
        MTransformOptions o;
        MExpression e = v('x') / (v('x') + n(1));
        EXPECT_TRUE(e.transform(code, &o));
        EXPECT_EQ(o.absForEvenRoots, 0) << code;
        EXPECT_EQ(o.quotientStep, 0) << code;
        EXPECT_EQ(o.expandPowersOfSums, 1) << code;
    }
    // 645 is no exponent form: the record is left alone.
    MTransformOptions untouched;
    MExpression e = v('x');
    e.transform(645, &untouched);
    EXPECT_EQ(untouched, MTransformOptions());
}

TEST(DispatcherTable, DepthBudgetZero)
{
    const MExpression x = v('x');
    for (int code : {600, 603, 607}) {
        MTransformOptions zero;
        zero.budget = 0;
        MExpression e = x + n(1);
        e.transform(code, &zero);
        EXPECT_FALSE(e.isValid()) << code;
    }
    // A root already in the expanded state is left alone, but its fraction coefficient is still
    // split by the preparation, which makes it raw: the budget then ends it.
    MTransformOptions zero;
    zero.budget = 0;
    MExpression done(7);
    done.transform(600, &zero);
    EXPECT_TRUE(done.equalsInteger(7));
    MExpression fraction = threeQuartersX();
    fraction.setNormalFormState(MExpression::NormalA);
    fraction.transform(600, &zero);
    EXPECT_FALSE(fraction.isValid());
}

TEST(DispatcherTable, AngleUnitRestore)
{
    const MExpression x = v('x');
    auto radiansTree = [&] {
        MExpression e = root(n(2), x) / (x ^ n(2)) + (x + n(1)) / x;
        e.setDisplayOption(MExpression::Radians, true);
        return e;
    };
    auto allRadians = [](const MExpression& e) {
        bool all = true;
        std::function<void(const MExpression&)> walk = [&](const MExpression& n) {
            all = all && n.angleUnit() == MExpression::Radians;
            for (int i = 0; i < n.childCount(); ++i)
                walk(*n.child(i));
        };
        walk(e);
        return all;
    };
    // 600 and 603 restore over the whole tree.
    for (int code : {600, 603}) {
        MExpression e = radiansTree();
        e.transform(code);
        EXPECT_TRUE(allRadians(e)) << code;
    }
    // 670 writes it back into the root only.
    MExpression e670 = radiansTree();
    e670.transform(670);
    EXPECT_EQ(e670.angleUnit(), int(MExpression::Radians));
    EXPECT_FALSE(allRadians(e670));
}

TEST(DispatcherTable, ExponentFormsLeaveEveryNodeRaw)
{
    MExpression e = (v('x') + n(1)) / (v('x') ^ n(2));
    e.transform(642);
    std::function<bool(const MExpression&)> raw = [&](const MExpression& n) {
        for (int i = 0; i < n.childCount(); ++i)
            if (!raw(*n.child(i)))
                return false;
        return n.normalFormState() == MExpression::NormalRaw;
    };
    EXPECT_TRUE(raw(e));
    // After 600 the simplifier's nodes are in its state.
    MExpression f = (v('x') + n(1)) ^ n(2);
    f.transform(600);
    EXPECT_EQ(f.normalFormState(), int(MExpression::NormalA));
}
