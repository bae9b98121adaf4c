// Linear text that the writer gives must read back as the same maths: for hand-made shapes where
// the pre-pass could cut a leaf apart, and for the engine's own results over the random-tree corpus.
#include "expression/mexpression.h"
#include "notation/mlineartext.h"
#include "values/mnumber.h"
#include "values/mterm.h"
#include "values/mtransformop.h"

#include "randomtrees.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace test_lineartextroundtrip {

namespace {

bool undefined(const MExpression& e)
{
    MExpression simplified(e);
    simplified.transform(MTransformOp::ExpandedForm);
    return !simplified.isValid();
}

// The text keeps twelve significant digits of an approximate real (0.669432950082 of
// 0.66943295008217): the engine's result is compared as its text holds it.
void roundRealsToTheirText(MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf) {
        const MNumber& c = e.term().coefficientRef();
        if (c.kind() == MNumber::Real && !c.isWideWhole()) {
            MNumber printed(std::strtod(c.text().constData(), nullptr));
            if (c.isImaginary())
                printed.setImaginary();
            MTerm term(e.term());
            term.setCoefficient(printed);
            e.setTerm(term);
        }
        return;
    }
    for (int i = 0; i < e.childCount(); ++i)
        roundRealsToTheirText(*e.child(i));
}

MExpression* leaf(const char* text)
{
    return new MExpression(MTerm(text));
}

MExpression* node(int kind, MExpression* a, MExpression* b)
{
    return new MExpression(kind, a, b);
}

// Values at a point where none of the hand-made shapes divides by zero.
void expectSameValue(const MExpression& tree, const char* name)
{
    const CString text = toLinearText(tree);
    const MExpression back(text.constData());
    ASSERT_TRUE(back.isValid()) << name << ": " << text.constData();
    for (const char letter : {'t', 'x'}) {
        double want = 0.0, got = 0.0;
        if (!tree.evaluate(want, letter, 2.0))
            continue;
        ASSERT_TRUE(back.evaluate(got, letter, 2.0)) << name << ": " << text.constData();
        EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << name << ": " << text.constData();
    }
    EXPECT_TRUE(back == tree) << name << ": " << text.constData() << " reads as "
                              << toLinearText(back).constData();
}

TEST(LinearTextRoundTrip, LeavesThatThePrePassWouldCutKeepTheirBrackets)
{
    struct Row
    {
        const char* name;
        MExpression* tree;
    };
    const Row rows[] = {
        // The division result of (15t^4 + 20t^3 - 5t^2 + 2) / (5t^2): 2 / (5t^2), not (2/5)t^2.
        {"term denominator with a power", node(MExpression::Quotient, leaf("2"), leaf("5tt"))},
        {"negative term denominator", node(MExpression::Quotient, leaf("2"), leaf("-5tt"))},
        {"derivative ending in / 3x^3", node(MExpression::Quotient, leaf("-4"), leaf("3xxx"))},
        {"subscripted denominator to a power", node(MExpression::Quotient, leaf("1"), leaf("x_1x_1"))},
        {"subscripted exponent beside a letter", node(MExpression::Power, leaf("2"), leaf("x_1y"))},
        {"base 2pi", node(MExpression::Power, leaf("2pi"), leaf("2"))},
        {"base 3e", node(MExpression::Power, leaf("3e"), leaf("2"))},
        {"subscripted leaf to a power", leaf("x_1x_1")},
        {"lettered subscript to a power", leaf("x_tx_t")},
        {"coefficient before a subscripted power", leaf("4x_[n+1]x_[n+1]x_[n+1]")},
        {"negative subscripted power", leaf("-x_1x_1")},
    };
    for (const Row& row : rows) {
        MExpression tree(*row.tree);
        delete row.tree;
        tree.markRaw();
        expectSameValue(tree, row.name);
    }
}

TEST(LinearTextRoundTrip, DivisionResultReadsBackToItsValue)
{
    MExpression division("(15t^4+20t^3-5t^2+2)/(5t^2)");
    ASSERT_TRUE(division.transform(MTransformOp::ExpandedFormWithDivision));
    const CString text = toLinearText(division);
    const MExpression back(text.constData());
    double got = 0.0;
    ASSERT_TRUE(back.evaluate(got, 't', 2.0)) << text.constData();
    // 3*4 + 8 - 1 + 2/20
    EXPECT_NEAR(got, 19.1, 1e-12) << text.constData();
}

// A subscript read from text is simplified at once, as the engine keeps its own: tidied as teacher
// text is, the read term writes, hashes and compares as the one typed in normal form.
TEST(LinearTextRoundTrip, SubscriptsAreSimplifiedWhenRead)
{
    struct Row
    {
        const char* typed;
        const char* normal;
    };
    const Row rows[] = {
        {"x_[2+1]", "x_3"},
        {"x_[n+n]", "x_[2n]"},
        {"5x_[n*n]", "5x_[n^2]"},
        {"x_[2+1]x_3", "x_[3]x_[3]"},
        {"a_[k+1-1]b", "a_[k]b"},
    };
    for (const Row& row : rows) {
        MExpression typed(row.typed);
        MExpression normal(row.normal);
        ASSERT_TRUE(typed.isValid()) << row.typed;
        typed.transform(MTransformOp::TidyLeaves);
        normal.transform(MTransformOp::TidyLeaves);
        EXPECT_STREQ(toLinearText(typed).constData(), toLinearText(normal).constData()) << row.typed;
        EXPECT_EQ(typed.hash(), normal.hash()) << row.typed;
        EXPECT_TRUE(typed == normal) << row.typed;
    }
}

// What the engine makes from the corpus (expanded, divided, factored) is what the writer meets most.
TEST(LinearTextRoundTrip, EngineResultsOverTheRandomCorpusReadBack)
{
    testsupport::RandomTrees::Kinds kinds;
    kinds.limits = false;
    kinds.fractionLeaves = false;
    testsupport::RandomTrees trees(20270301, kinds);
    const int count = testsupport::randomTreeCount(200);
    const MTransformOp operations[]
        = {MTransformOp::ExpandedForm, MTransformOp::ExpandedFormWithDivision, MTransformOp::FactoredForm};
    int failures = 0;
    int checked = 0;
    int withSubscripts = 0;
    for (int i = 0; i < count && failures < 20; ++i) {
        const MExpression tree = trees.tree(3);
        for (const MTransformOp op : operations) {
            MExpression e(tree);
            e.transform(op);
            if (!e.isValid())
                continue;
            const CString text = toLinearText(e);
            ++checked;
            withSubscripts += text.find("_[") >= 0 ? 1 : 0;
            const MExpression back(text.constData());
            MExpression printed(e);
            roundRealsToTheirText(printed);
            const bool same = back.isValid() && (back == printed || (undefined(e) && undefined(back)));
            EXPECT_TRUE(same) << "tree " << i << " after " << int(op) << ": " << text.constData()
                              << "\n  reads as " << toLinearText(back).constData();
            failures += same ? 0 : 1;
        }
    }
    EXPECT_GT(checked, count / 2);
    EXPECT_GT(withSubscripts, 0);
}

} // namespace

} // namespace test_lineartextroundtrip
