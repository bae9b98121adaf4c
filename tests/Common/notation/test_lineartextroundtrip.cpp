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
#include <string>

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
        if (c.kind() == MNumber::Real && !c.isWideExact()) {
            const double value = std::strtod(c.text().constData(), nullptr);
            // Whole digits past 32 bits read back as the exact whole number they write.
            MNumber printed = value == std::floor(value) && std::fabs(value) < 9007199254740992.0
                ? MNumber::wholeNumber(qint64(value))
                : MNumber(value);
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

MExpression* fraction(int numerator, int denominator)
{
    return new MExpression(MTerm(MNumber(numerator, denominator, false, false)));
}

MExpression* mixed(int numerator, int denominator)
{
    return new MExpression(MTerm(MNumber(numerator, denominator, true, false)));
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
        // A fraction or mixed number is cut at its "/" or its space: 5/4 ^ 3 would read as 5/64.
        {"fraction base", node(MExpression::Power, fraction(5, 4), leaf("3"))},
        {"mixed-number exponent", node(MExpression::Power, leaf("x"), mixed(14, 3))},
        {"fraction denominator", node(MExpression::Quotient, leaf("7"), fraction(6, 5))},
        {"mixed-number denominator", node(MExpression::Quotient, leaf("t"), mixed(7, 2))},
        {"fraction under a root's exponent", node(MExpression::Power, leaf("2"), fraction(1, 3))},
        {"fraction before a letter", new MExpression(MTerm("x") * MTerm(MNumber(2, 3, false, false)))},
        {"negative fraction before i", new MExpression(MTerm(MNumber(-2, 3, false, true)))},
        // Reals that "%g" writes with an exponent, which the reader takes for the constant e.
        {"large real", new MExpression(MTerm(MNumber(2.5e12)))},
        {"small real times x", new MExpression(MTerm("x") * MTerm(MNumber(-3.25e-7)))},
    };
    for (const Row& row : rows) {
        MExpression tree(*row.tree);
        delete row.tree;
        tree.markRaw();
        expectSameValue(tree, row.name);
    }
}

// The writer's mixed number, which the reader's steps would make a sum of, reads back as the mixed
// number wherever it stands, and writes the same text again; typed text with signs keeps its shape.
TEST(LinearTextRoundTrip, MixedNumbersReadBackAsMixedNumbers)
{
    struct Row
    {
        const char* name;
        MExpression* tree;
        const char* text;
    };
    const Row rows[] = {
        {"alone", mixed(7, 3), "2 1/3"},
        {"negative", new MExpression(MTerm(MNumber(-14, 3, true, false))), "-4 2/3"},
        {"in a sum", node(MExpression::Sum, leaf("x"), mixed(11, 3)), "x + 3 2/3"},
        {"subtracted",
            node(MExpression::Sum, leaf("x"), new MExpression(MTerm(MNumber(-11, 3, true, false)))),
            "x - 3 2/3"},
        {"before a group",
            node(MExpression::Product, mixed(7, 3), node(MExpression::Sum, leaf("x"), leaf("1"))),
            "2 1/3 (x + 1)"},
        {"in a call", new MExpression(MExpression::Factorial, mixed(8, 3), nullptr), "factorial(2 2/3)"},
        {"base", node(MExpression::Power, mixed(7, 3), leaf("2")), "(2 1/3) ^ 2"},
        {"denominator", node(MExpression::Quotient, leaf("t"), mixed(7, 2)), "t / (3 1/2)"},
    };
    for (const Row& row : rows) {
        MExpression tree(*row.tree);
        delete row.tree;
        tree.markRaw();
        EXPECT_STREQ(toLinearText(tree).constData(), row.text) << row.name;
        CString written, again;
        writeLinearText(tree, written);
        for (const char* text : {row.text, written.constData()}) {
            const MExpression back(text);
            ASSERT_TRUE(back.isValid()) << row.name << ": " << text;
            EXPECT_TRUE(back.isIdenticalTo(tree))
                << row.name << ": " << text << " reads as " << toLinearText(back).constData();
            writeLinearText(back, again);
            EXPECT_STREQ(again.constData(), written.constData()) << row.name;
        }
    }
    // What a teacher types with a sign between the parts is the sum, as before.
    const MExpression sum("2 + 1/3");
    EXPECT_EQ(sum.kind(), MExpression::Sum);
    EXPECT_STREQ(toLinearText(sum).constData(), "2 + (1 / 3)");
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
    // Every kind of leaf is drawn by the round trips below; the engine's own results stay with the
    // leaves it was judged on.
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

// What a round trip of one tree's text comes to.
enum class Trip { Same, Unread, Misread, Moving, Drifting };

// The engine's equality does not see through every shape the reader makes of a leaf (factorial(2/2)
// against the factorial of the quotient 2 / 2), so values that both trees give with one letter bound
// decide too.
bool sameValues(const MExpression& a, const MExpression& b)
{
    bool compared = false;
    for (const char letter : {'x', 'y', 'n', 't'}) {
        double u = 0.0, v = 0.0;
        const bool hasU = a.evaluate(u, letter, 0.7);
        if (hasU != b.evaluate(v, letter, 0.7))
            return false;
        if (!hasU)
            continue;
        if (std::fabs(u - v) > 1e-9 * std::max(1.0, std::fabs(u)))
            return false;
        compared = true;
    }
    return compared;
}

Trip roundTrip(const MExpression& e)
{
    CString text;
    writeLinearText(e, text);
    const MExpression back(text.constData());
    if (!back.isValid())
        return Trip::Unread;
    // Compared with its leaves tidied, as the engine compares trees it made itself.
    MExpression printed(e);
    printed.transform(MTransformOp::TidyLeaves);
    roundRealsToTheirText(printed);
    if (!(back == printed || (undefined(e) && undefined(back)) || sameValues(printed, back)))
        return Trip::Misread;
    CString again;
    writeLinearText(back, again);
    // The tidied text a teacher sees reads back to the same text as well.
    const MExpression tidied(toLinearText(e).constData());
    if (again == text && toLinearText(tidied) == toLinearText(back))
        return Trip::Same;
    // What the reader made of the text is what a second trip starts from: it stays put.
    CString third;
    writeLinearText(MExpression(again.constData()), third);
    const MExpression retidied(toLinearText(back).constData());
    if (third != again || toLinearText(retidied) != toLinearText(back))
        return Trip::Drifting;
    return Trip::Moving;
}

// The deepest part of a failing tree that fails the same way, for the message.
const MExpression& culprit(const MExpression& e, Trip trip)
{
    for (int i = 0; i < e.childCount(); ++i)
        if (const MExpression* c = e.child(i); c && roundTrip(*c) == trip)
            return culprit(*c, trip);
    return e;
}

struct RoundTrips
{
    int tried = 0;
    int counts[5] = {};
    std::string examples;

    void check(const MExpression& e)
    {
        ++tried;
        const Trip trip = roundTrip(e);
        if (trip == Trip::Same || counts[int(trip)]++ >= 6)
            return;
        static const char* const kNames[]
            = {"", "not read", "another value", "another text", "text that moves again"};
        CString text;
        writeLinearText(culprit(e, trip), text);
        CString again;
        writeLinearText(MExpression(text.constData()), again);
        examples += std::string(kNames[int(trip)]) + ": " + text.constData() + "\n    reads as "
            + again.constData() + "\n";
    }
    int failed() const { return counts[1] + counts[2] + counts[3] + counts[4]; }
};

// Every kind of leaf the engine makes, as the generator makes it and as the engine tidies it: the
// text reads back as the same value, and what it reads as writes the same text again.
TEST(LinearTextRoundTrip, RandomTreesReadBackAndWriteTheirTextAgain)
{
    testsupport::RandomTrees::Kinds kinds;
    kinds.numberLeaves = true;
    testsupport::RandomTrees trees(20270302, kinds);
    const int count = testsupport::randomTreeCount(400);
    RoundTrips trips;
    for (int i = 0; i < count; ++i) {
        MExpression e = trees.tree(3);
        trips.check(e);
        e.transform(MTransformOp::TidyLeaves);
        trips.check(e);
    }
    // Every text reads back, as the same value, and what it reads as is a fixed point: its text
    // reads back as itself.  A leaf whose text the reader cuts apart (5x^2 as 5 times x^2, 2/3 as a
    // quotient) writes other text on its first trip only, and is counted in the message.
    EXPECT_EQ(trips.counts[1] + trips.counts[2] + trips.counts[4], 0)
        << trips.tried << " trees: " << trips.counts[1] << " not read, " << trips.counts[2]
        << " another value, " << trips.counts[3] << " another text, " << trips.counts[4] << " moving again\n"
        << trips.examples;
}

} // namespace

} // namespace test_lineartextroundtrip
