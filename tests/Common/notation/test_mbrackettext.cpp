// Bracket text of expressions: the per-kind forms, the finishing rules and reading it back.
#include "expression/mexpression.h"
#include "notation/mbrackettext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Checks the strings that toBracketText writes into the caller's CString and that
// finishBracketText makes from ready text. Three tests pin exact spelling, while the last parses
// the text again and compares values at x = 3, so a changed spelling can fail the former and still
// pass the latter. Writing can also alter the tree itself, which the fraction test relies on.
TEST(BracketTextWriter, Forms)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"x^2", "(x) ^ 2"},
        {"x-3", "x - 3"},
        {"2(x+1)", "2 (x + 1)"},
        {"x", "x"},
        {"abs(x)^2", "abs(x) ^ 2"},
        {"2^x", "2 ^ x"},
        {"(-2)^x", "(-2) ^ x"},
        {"x^sin(x)", "(x) ^ (sin(x))"},
        {"sqrt(x)", "root(2, x)"},
        {"ln(x)", "log(e, x)"},
        {"arccot(x)", "acot(x)"},
        {"compose(f, g)", "compose(f, g)"},
        {"int(x)+factorial(3)", "int(x) + factorial(3)"},
        {"lim(x, 0, 1/x, -1)", "lim(as [ x ] approaches [ 0 ] from the left of [ 1 / x ])"},
        {"lim(x, 2, x^2)", "lim(as [ x ] approaches [ 2 ] of [ (x) ^ 2 ])"},
        {"x|y", "# Illegal expression-Error 86 # "},
    };
    for (const auto& c : cases) {
        MExpression e(c.in);
        CString out;
        EXPECT_STREQ(e.toBracketText(out).constData(), c.out) << c.in;
    }
    // The same x gives plain "x" in the table above; these arguments put it in square brackets.
    MExpression e("x");
    CString out;
    EXPECT_STREQ(e.toBracketText(out, true, 0).constData(), "[ x ]");
}

TEST(BracketTextWriter, FinishingRules)
{
    // The outer pair goes, and "+ -3" turns into "- 3".
    EXPECT_STREQ(finishBracketText(CString("(x + -3)")).constData(), "x - 3");
    EXPECT_STREQ(finishBracketText(CString("(a * (b))")).constData(), "a (b)");
    // Unlike "a * (b)", a closing square bracket before the star keeps it.
    EXPECT_STREQ(finishBracketText(CString("[ a ] * (b)")).constData(), "[ a ] * (b)");
    EXPECT_STREQ(finishBracketText(CString("* (b) + c")).constData(), "(b) + c");
    EXPECT_STREQ(finishBracketText(CString("a* (b)")).constData(), "a* (b)");
    // The first and last parentheses belong to different pairs, so stripping them would leave
    // "a)(b".
    EXPECT_STREQ(finishBracketText(CString("(a)(b)")).constData(), "(a)(b)");
}

TEST(BracketTextWriter, SplitsFractionLeavesAndKeepsThem)
{
    // One term leaf holding the fraction 1/2, not a quotient node.
    MExpression half(MTerm(MNumber(1, 2, false, false)));
    MExpression e(MExpression::Product, new MExpression(half), new MExpression("x"));
    CString out;
    e.toBracketText(out);
    EXPECT_STREQ(out.constData(), "(1 / 2) * x");
    EXPECT_EQ(e.child(0)->kind(), MExpression::Quotient);
    // False means no fraction leaf was left to split after the writing.
    EXPECT_TRUE(e.fractionLeavesToQuotients() == false);
}

TEST(BracketTextWriter, ReadsBackWithTheSameValue)
{
    for (const char* t : {"2x^2 - 3x + 1", "(x+1)/(x-1)", "abs(x - 5)", "root(3, x) * log(2, x)", "-x^2",
             "2^3^2", "sin(x)^2 + cos(x)^2", "perm(5, 2) + comb(6, 3) + factorial(x)"}) {
        MExpression e(t);
        CString out;
        e.toBracketText(out);
        const MExpression back(out.constData());
        ASSERT_TRUE(back.isValid()) << t << " -> " << out.constData();
        double a = 0.0;
        double b = 0.0;
        ASSERT_TRUE(e.evaluate(a, 'x', 3.0)) << t;
        ASSERT_TRUE(back.evaluate(b, 'x', 3.0)) << out.constData();
        // The tolerance is relative above 1: 2x^2 - 3x + 1 is 10 at x = 3, which allows 1e-8.
        EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(a))) << t << " -> " << out.constData();
    }
    // The limit phrase reads back, side included.
    MExpression limit("lim(x, 0, 1/x, 1)");
    CString out;
    limit.toBracketText(out);
    const MExpression back(out.constData());
    EXPECT_TRUE(back.isLimitFromRight()) << out.constData();
}

} // namespace
