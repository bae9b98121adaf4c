// The work budget of the simplifiers and the equation solver: trees whose work doubles with every
// level end in a refusal after a bounded number of steps, ordinary ones stay far below it, and a
// spent budget ends with the call that spent it.
#include "archivesupport.h"
#include "expression/simplify/mworkbudget.h"

#include "expression/mexpression.h"
#include "objects/mbinaryrelation.h"
#include "objects/msolutionset.h"
#include "oraclesupport.h"
#include "sympytext.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_workbudget {

namespace {

// 1/(1+1/(1+...1/(1+innermost))).
std::string continuedFraction(int levels, const char* innermost = "x")
{
    std::string s = innermost;
    for (int i = 0; i < levels; ++i)
        s = "1/(1+" + s + ")";
    return s;
}

// x^(x^(...x^2)).
std::string powerTower(int levels)
{
    std::string s = "2";
    for (int i = 0; i < levels; ++i)
        s = "x^(" + s + ")";
    return s;
}

// A budget far below the real one, so that the refusals come quickly under the sanitizers; the
// largest ordinary equation below takes about half of it.
constexpr long kTestSteps = 30000;
// A refused call stops within a few steps of its budget: what is under way unwinds at once.
constexpr long mostSteps(long budget)
{
    return budget + budget / 50;
}

std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

} // namespace

TEST(WorkBudget, EquationsWhoseWorkDoublesPerLevelAreRefused)
{
    const std::string equations[] = {
        continuedFraction(16) + " = 2",
        continuedFraction(40) + " = 2",
        powerTower(16) + " = 0",
        powerTower(40) + " = 0",
    };
    const MWorkBudget::Limit limit(kTestSteps);
    for (const std::string& equation : equations) {
        SCOPED_TRACE(equation.substr(0, 40));
        const MEquation e(equation.c_str());
        ASSERT_FALSE(e.isIllegal());
        MSolutionSet s;
        EXPECT_FALSE(e.solve(s));
        EXPECT_GT(MWorkBudget::steps(), kTestSteps) << "refused by the budget";
        EXPECT_LE(MWorkBudget::steps(), mostSteps(kTestSteps));
    }
}

// A refusal after the solver has started must not read as "no solutions" in text, on the page, in
// comparisons or in a stored record; a set solved afterwards reads as usual.
TEST(WorkBudget, ARefusedSolveNeverReadsAsAnEmptySet)
{
    const MWorkBudget::Limit limit(kTestSteps);
    for (const int levels : {16, 18}) {
        SCOPED_TRACE(levels);
        const MEquation e((continuedFraction(levels) + " = 2").c_str());
        MSolutionSet s;
        ASSERT_FALSE(e.solve(s));
        EXPECT_TRUE(s.isRefused());
        EXPECT_FALSE(s.isEmpty());
        EXPECT_EQ(text(s.toText()), "NOT SOLVED");
        EXPECT_EQ(text(s.toBracketText()), "Not solved.");
        EXPECT_EQ(text(s.delimitedMarkup(DelimitedForm::Latex)), "Not solved.");
        EXPECT_FALSE(s.hasMarkup(MarkupFormat::Latex));
        EXPECT_NE(s, MSolutionSet());
        const MSolutionSet back = testsupport::roundTrip(s, writeSolutionSet, readSolutionSet);
        EXPECT_TRUE(back.isRefused());
        EXPECT_EQ(text(back.toText()), "NOT SOLVED");

        ASSERT_TRUE(MEquation("2x + 3 = 7").solve(s));
        EXPECT_FALSE(s.isRefused());
        EXPECT_EQ(text(s.toText()), "{2}");
    }
}

TEST(WorkBudget, AnIllegalNodeRefusesTheEquationAtOnce)
{
    MExpression bad;
    bad.clear();
    const MEquation e(MExpression(powerTower(16).c_str()) + bad, MExpression(0));
    MSolutionSet s;
    s.addSolution(MExpression(99), 1);
    EXPECT_FALSE(e.solve(s));
    EXPECT_EQ(MWorkBudget::steps(), 1);
    EXPECT_EQ(text(s.toText()), "{99}") << "the set as it was";
}

TEST(WorkBudget, TransformsOfADeepFractionGiveTheRightFormOrTheIllegalNode)
{
    const MWorkBudget::Limit limit(kTestSteps);
    for (int levels : {4, 18}) {
        const MExpression original(continuedFraction(levels).c_str());
        double expected = 0.0;
        ASSERT_TRUE(original.evaluate(expected, 'x', 0.3));
        for (MTransformOp op :
            {MTransformOp::ExpandedForm, MTransformOp::FactoredForm, MTransformOp::ShortestForm}) {
            SCOPED_TRACE(testing::Message() << levels << " levels, " << transformCode(op));
            MExpression e(original);
            e.transform(op);
            EXPECT_LE(MWorkBudget::steps(), mostSteps(kTestSteps));
            double value = 0.0;
            if (levels == 4)
                ASSERT_TRUE(e.isValid());
            if (e.isValid()) {
                ASSERT_TRUE(e.evaluate(value, 'x', 0.3));
                EXPECT_NEAR(value, expected, 1e-9);
            } else {
                EXPECT_GT(MWorkBudget::steps(), kTestSteps) << "refused by the budget";
            }
        }
    }
}

// Folded from the innermost quotient out, deep continued fractions are small: their expanded and
// factored forms are one quotient under the ordinary budget.
TEST(WorkBudget, DeepContinuedFractionsHaveTheirForms)
{
    for (int levels : {6, 14, 20}) {
        const MExpression original(continuedFraction(levels).c_str());
        for (MTransformOp op : {MTransformOp::ExpandedForm, MTransformOp::FactoredForm}) {
            SCOPED_TRACE(testing::Message() << levels << " levels, " << transformCode(op));
            MExpression e(original);
            e.transform(op);
            ASSERT_TRUE(e.isValid());
            EXPECT_EQ(e.kind(), MExpression::Quotient);
            for (double x0 : {0.3, 2.5}) {
                double want = 0.0, got = 0.0;
                ASSERT_TRUE(original.evaluate(want, 'x', x0));
                ASSERT_TRUE(e.evaluate(got, 'x', x0));
                EXPECT_NEAR(got, want, 1e-12);
            }
        }
    }
}

TEST(WorkBudget, ADerivativeOfAThousandFactorsIsRightAndItsSimplificationBounded)
{
    // x (1+x) x (1+x) ...: at x = 1 the product is 2^500 and its derivative 2^500 (500/1 + 500/2).
    MExpression p(MExpression::Product, new MExpression(MTerm('x', 1)), new MExpression("1+x"));
    for (int i = 2; i < 1000; ++i)
        p.appendChild(i % 2 == 0 ? new MExpression(MTerm('x', 1)) : new MExpression("1+x"));
    MExpression d(p);
    ASSERT_TRUE(d.differentiate('x', 0));
    double value = 0.0;
    ASSERT_TRUE(d.evaluate(value, 'x', 1.0));
    const double expected = std::ldexp(750.0, 500);
    EXPECT_NEAR(value / expected, 1.0, 1e-9);

    d.transform(MTransformOp::ExpandedForm);
    EXPECT_LE(MWorkBudget::steps(), mostSteps(MWorkBudget::kMaxSteps));
    if (d.isValid()) {
        ASSERT_TRUE(d.evaluate(value, 'x', 1.0));
        EXPECT_NEAR(value / expected, 1.0, 1e-9);
    }
}

TEST(WorkBudget, OrdinaryWorkStaysFarBelowTheBudgetAndASpentOneEndsWithItsCall)
{
    struct Row
    {
        std::string equation;
        const char* answer;
    };
    const Row rows[] = {
        {continuedFraction(4) + " = 2", "{-7 / 4}"},
        {"2x + 3 = 7", "{2}"},
        {"x^2 - 5x + 6 = 0", "{3, 2}"},
    };
    // Each ordinary equation right after one that spent the whole budget on this thread.
    const MWorkBudget::Limit limit(kTestSteps);
    const MEquation hostile((continuedFraction(16) + " = 2").c_str());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.equation);
        MSolutionSet spent;
        ASSERT_FALSE(hostile.solve(spent));
        MSolutionSet s;
        ASSERT_TRUE(MEquation(row.equation.c_str()).solve(s));
        EXPECT_EQ(text(s.toText()), row.answer);
        EXPECT_LT(MWorkBudget::steps(), kTestSteps);
    }
}

// Deep continued fractions are small: folded from the innermost quotient out they solve exactly
// with a fifth of the budget, and their inner poles stay excluded.
TEST(WorkBudget, DeepContinuedFractionEquationsSolveExactly)
{
    struct Row
    {
        const char* innermost;
        const char* sympyInnermost;
        const char* right;
        int levels;
        const char* answer; // null: judged by SymPy only
    };
    const Row rows[] = {
        {"x", "x", "2", 10, "{-123 / 76}"},
        {"x", "x", "2", 14, "{-843 / 521}"},
        {"x", "x", "2", 20, "{-15127 / 9349}"},
        // Every root of the folded form is a pole of an inner fraction.
        {"x", "x", "1/2", 14, "NO SOLUTIONS"},
        {"2x-1", "2*x-1", "3/5", 10, nullptr},
        {"2x-1", "2*x-1", "3/5", 20, nullptr},
    };
    const MWorkBudget::Limit limit(MWorkBudget::kMaxSteps / 5);
    const bool sympy = testsupport::sympyAvailable();
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    for (const Row& row : rows) {
        const std::string equation = continuedFraction(row.levels, row.innermost) + " = " + row.right;
        SCOPED_TRACE(equation);
        MSolutionSet s;
        ASSERT_TRUE(MEquation(equation.c_str()).solve(s));
        EXPECT_FALSE(s.isRefused());
        if (row.answer)
            EXPECT_EQ(text(s.toText()), row.answer);
        std::string values;
        for (int k = 0; k < s.count(); ++k)
            values += (k ? ";" : "") + sympyText(*s.solution(k));
        oracle.cases() << "EX\tcontinued\t" << continuedFraction(row.levels, row.sympyInnermost) << '\t'
                       << row.right << "\tLIST\t" << values << '\n';
    }
    if (sympy) {
        const testsupport::OracleVerdict verdict = oracle.judge("check_solveset.py");
        EXPECT_TRUE(testsupport::judgedRight(verdict, int(std::size(rows))));
    }

    // Folding costs each level a few hundred steps: a far deeper fraction still runs into a budget.
    const MWorkBudget::Limit tight(kTestSteps);
    const MEquation deep((continuedFraction(45) + " = 2").c_str());
    ASSERT_FALSE(deep.isIllegal());
    MSolutionSet refused;
    EXPECT_FALSE(deep.solve(refused));
    EXPECT_TRUE(refused.isRefused());
    EXPECT_EQ(text(refused.toText()), "NOT SOLVED");
    EXPECT_GT(MWorkBudget::steps(), kTestSteps) << "refused by the budget";
    EXPECT_LE(MWorkBudget::steps(), mostSteps(kTestSteps));
}

// A budget that runs out inside the merge of two like radicals leaves the factored form's refusal
// where the common root goes; the merge hands it on instead of reading it as a product (the
// first, a drawn tree, crashed equality at some budgets).
TEST(WorkBudget, LikeRadicalsMergedAsTheBudgetRunsOutGiveTheRefusal)
{
    const char* const drawn[] = {"-3sqrt(90)+8-3sqrt(5)+5sqrt(160)", "sqrt(8)+sqrt(18)-sqrt(50)+2sqrt(3)"};
    for (const char* text : drawn) {
        SCOPED_TRACE(text);
        const MExpression input(text);
        ASSERT_TRUE(input.isValid());
        MExpression expanded(input);
        expanded.transform(MTransformOp::ExpandedForm);
        ASSERT_TRUE(expanded.isLegal());
        const long full = MWorkBudget::steps();
        EXPECT_TRUE(input == expanded);
        const long compared = MWorkBudget::steps();
        for (long limit = 1; limit <= std::max(full, compared) + 1; ++limit) {
            const MWorkBudget::Limit tight(limit);
            MExpression again(input);
            again.transform(MTransformOp::ExpandedForm);
            if (limit > full)
                EXPECT_TRUE(again.isIdenticalTo(expanded)) << limit;
            const bool same = input == expanded;
            if (limit > compared)
                EXPECT_TRUE(same) << limit;
        }
    }
}

// Steps bound time, not memory: this drawn tree's derivative, in expanded form, brings its fractions
// over one bar and multiplies out copies of the factors in few steps, and grew past 16 GB.  Past its
// node bound a call ends as a spent budget does; nodes alive before the call do not count, and the
// next call starts afresh.
TEST(WorkBudget, ACallWhoseTreesOutgrowTheNodeBoundEndsAsASpentBudget)
{
    const char* const drawn
        = "((3)*(9xy)+(-1)^3+7x-2y)/(-3x-9)+((-6/(3x-6)+7x+7xy)^3)*((-2(3x^2))*(2/"
          "(4x-4)+7y)*(-3-6-5xy))*(((6xy)/(-7x+9))*((-9/(-2x-9))*(3/(-5x-9))*(6/(-6x-7))))+6(9y)+(3xy)/"
          "(1x-7)+6x^4-1x^4+2x-5/(9x-4)+((4)/(-5x+6))*((2x)/(-6x-6))*(-6/(-3x-7)-7+6y)+(1y)^2+2x^2+3x-2xy+7/"
          "(9x-7)-5/(-4x-5)+(-7y)/(4x-9)+(-6/(-9x+9)+9+2/(8x+7))*((4x)*(-5y))+(6x^2)*(4)+9/(-8x-6)-6xy+2/"
          "(9x-8)+9+8x^4+6(9/(3x+3))+6((-6/(8x-8))/(8x-7))-5(5x^4+4+5x^4)+(((9x)/(2x-3))*(5x+5x^3-2x)*((5/"
          "(-9x-1))^3))*(9(3(-7y)))";
    const char* const ordinary[] = {"(x+1)^3*(x-2)", "3/(x-1)+x/(x+2)", "(2x-1)/(4x^2-1)"};
    std::vector<MExpression> expected;
    std::vector<long> expectedSteps;
    for (const char* text : ordinary) {
        MExpression e(text);
        e.transform(MTransformOp::ExpandedForm);
        expected.push_back(e);
        expectedSteps.push_back(MWorkBudget::steps());
    }
    const MWorkBudget::NodeLimit bound(200000);
    MExpression d(drawn);
    ASSERT_TRUE(d.differentiate('x', 0));
    // More nodes than the bound, alive while the calls run.
    const std::vector<MExpression> held(1000, d);
    d.transform(MTransformOp::ExpandedForm);
    EXPECT_FALSE(d.isLegal());
    EXPECT_GT(MWorkBudget::steps(), MWorkBudget::kMaxSteps) << "refused as a spent budget";
    EXPECT_LE(MWorkBudget::steps(), mostSteps(MWorkBudget::kMaxSteps));
    for (size_t i = 0; i < std::size(ordinary); ++i) {
        SCOPED_TRACE(ordinary[i]);
        MExpression e(ordinary[i]);
        e.transform(MTransformOp::ExpandedForm);
        EXPECT_TRUE(e.isIdenticalTo(expected[i]));
        EXPECT_EQ(MWorkBudget::steps(), expectedSteps[i]);
    }
}

} // namespace test_workbudget
