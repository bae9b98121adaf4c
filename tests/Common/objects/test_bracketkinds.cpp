/*
 * Checks that maths written in square brackets inside plain text survives a round trip through
 * MMathList. Text is parsed into a list of items, the items are compared by their kind numbers,
 * and the list is written back and parsed again to see that nothing changed. Other tests build the
 * objects directly, so that the writer is judged without the reader. The rest cover maths that
 * does not read, very deep nesting, and the queries that return a relation only when it is the
 * list's single item.
 */
#include "notation/mfancytext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcompoundinequality.h"
#include "objects/minequality.h"
#include "objects/morderedpair.h"
#include "objects/msolutionset.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace test_bracketkinds {

namespace {

std::string str(const CString& s)
{
    // The length is passed explicitly, so the copy does not stop at an embedded null character.
    return std::string(s.constData(), size_t(s.length()));
}

// The kinds of the list's items joined by ",".
std::string kinds(const MMathList& list)
{
    // The comma goes before every item but the first, so kinds 508, 208 and 508 give "508,208,508"
    // and an empty list gives an empty string.
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += (i ? "," : "") + std::to_string(list.itemAt(i)->kind());
    return out;
}

MExpression ex(const char* text)
{
    MExpression e(text);
    e.transform(MTransformOp::TidyLeaves);
    return e;
}

} // namespace

TEST(BracketKinds, MathsPartsBecomeTheirKinds)
{
    struct Case
    {
        const char* in;
        const char* kinds;
        // The canonical bracket text the list writes back; it must read back to itself.
        const char* written;
    };
    // Text around the brackets counts as items too: "Solve " and " for x." are the two 508s on
    // either side of the equation's 208. A null third field leaves the exact wording unchecked,
    // but the row still goes through the round trip.
    const Case cases[] = {
        {"Solve [2x+1 = 7] for x.", "508,208,508", "Solve [2x + 1 = 7] for x."},
        {"[x < 5]", "308", nullptr},
        {"[x <> 5]", "308", nullptr},
        {"[1 < x <= 5]", "808", nullptr},
        {"[x^2 ~= 3]", "1408", nullptr},
        {"Plot [(1, -2)].", "508,908,508", "Plot [(1, -2)]."},
        {"[(1, 2, 3)] and [(x, y)]", "1308,508,908", nullptr},
        // A piecewise function becomes its braced figure, which keeps its text for writing back.
        {"f is [piecewise function [x+1] if [x < 0], [1] if [x >= 0]].", "508,1208,508", nullptr},
        // Not maths: kept as typed, in the unread look, and written back unchanged.
        {"[2x = = 1]", "1108", "[2x = = 1]"},
        {"[(1, (2)]", "1108", "[(1, (2)]"},
        {"[(1, )]", "1108", "[(1, )]"},
    };
    for (const Case& c : cases) {
        MMathList list;
        list.parseBracketText(c.in);
        EXPECT_EQ(kinds(list), c.kinds) << c.in;
        EXPECT_TRUE(list.canWriteBracketText(true)) << c.in;
        const CString written = list.toBracketText();
        if (c.written)
            EXPECT_EQ(str(written), c.written) << c.in;
        MMathList again;
        again.parseBracketText(written);
        EXPECT_EQ(kinds(again), c.kinds) << str(written);
        // Writing must settle after one pass: "2x+1" gains its spaces the first time and must then
        // stay "2x + 1".
        EXPECT_EQ(str(again.toBracketText()), str(written));
        // Bounded by both counts, because a failed EXPECT above does not end the test and the
        // second list could be shorter.
        for (int i = 0; i < list.count() && i < again.count(); ++i)
            EXPECT_EQ(*again.itemAt(i), *list.itemAt(i)) << str(written);
    }
}

TEST(BracketKinds, WriterRowsOfTheMathsKinds)
{
    MSolutionSet set;
    set.addSolution(ex("2"));
    struct Case
    {
        MMathObject item;
        const char* written;
    };
    const Case cases[] = {
        {MMathObject(MEquation(ex("x"), ex("3"))), "[x = 3]"},
        {MMathObject(MInequality(ex("x"), MInequality::GreaterOrEqual, ex("1"))), "[x >= 1]"},
        {MMathObject(MApproximation(ex("x"), ex("1.41"))), "[x ~= 1.41]"},
        {MMathObject(MOrderedPair(ex("1"), ex("-2"))), "[(1, -2)]"},
        {MMathObject(MOrderedNTuple(ex("1"), ex("2"), ex("3"))), "[(1, 2, 3)]"},
        {MMathObject(MOrderedNTuple()), "[(Empty n-tuple)]"},
    };
    for (const Case& c : cases) {
        MMathList list(c.item);
        EXPECT_TRUE(list.canWriteBracketText(false)) << c.written;
        EXPECT_EQ(str(list.toBracketText()), c.written);
    }
    // The braces matter: with MMathObject(set) in parentheses this line would declare a function
    // called sets instead of a list. The expected text comes from the set itself, so this checks
    // that the list adds nothing to it.
    MMathList sets(MMathObject {set});
    EXPECT_TRUE(sets.canWriteBracketText(false));
    EXPECT_EQ(str(sets.toBracketText()), str(set.toBracketText()));
}

TEST(BracketKinds, ACompoundInequalityWritesOnlyWhenValid)
{
    const MCompoundInequality valid(ex("1"), MInequality::Less, ex("x"), MInequality::Less, ex("5"));
    EXPECT_TRUE(MMathList(MMathObject(valid)).canWriteBracketText(false));
    // Parts that are not inequalities: join 0, which the reader would not give back.
    const MCompoundInequality broken(CString("nonsense"));
    // Stops here if the text were accepted, since the refusals below only mean something for an
    // invalid object.
    ASSERT_FALSE(broken.isValid());
    EXPECT_FALSE(MMathObject(broken).canWriteBracketText());
    EXPECT_FALSE(MMathList(MMathObject(broken)).canWriteBracketText(true));
}

TEST(BracketKinds, DeeplyNestedRelationsAndTuplesAreKeptAsTyped)
{
    const std::string open(5000, '(');
    const std::string close(5000, ')');
    const char* bodies[] = {"x < %s1%s", "%s1%s = x", "x ~= %s1%s", "1, %s2%s", "(1, %s2%s)"};
    for (const char* body : bodies) {
        std::string maths = body;
        // Each search finds the first "%s" left. The opening brackets contain none, so the second
        // replacement lands on the closing place, and "x < %s1%s" becomes x < ((…1…)).
        maths.replace(maths.find("%s"), 2, open);
        maths.replace(maths.find("%s"), 2, close);
        const std::string text = "See [" + maths + "] here";
        MMathList list;
        list.parseBracketText(CString(text.c_str()));
        // The three items are "See ", the maths and " here"; the middle one's kind is deliberately
        // left open.
        ASSERT_EQ(list.count(), 3) << body;
        // Whatever the item became, it writes back as something that reads again.
        MMathList again;
        again.parseBracketText(list.toBracketText());
        EXPECT_EQ(again.count(), 3) << body;
    }
}

TEST(BracketKinds, SingleItemQueriesFindTheHeldRelation)
{
    // The returned pointer keeps the list alive until the end of the full expression, so each
    // query's result is compared while its list still exists.
    auto list = [](const char* text) {
        auto l = std::make_unique<MMathList>();
        l->parseBracketText(text);
        return l;
    };
    EXPECT_NE(list("[x + 1 = 3]")->singleEquation(), nullptr);
    EXPECT_NE(list("[x < 3]")->singleInequality(), nullptr);
    EXPECT_NE(list("[1 < x < 3]")->singleCompoundInequality(), nullptr);
    EXPECT_NE(list("[x ~= 3]")->singleApproximation(), nullptr);
    EXPECT_EQ(list("[x < 3]")->singleEquation(), nullptr);
    // The leading text is an item of its own, so the equation is no longer the single one.
    EXPECT_EQ(list("Solve [x + 1 = 3]")->singleEquation(), nullptr);
    EXPECT_EQ(list("")->singleEquation(), nullptr);
}

TEST(BracketKinds, MathsWhoseWrittenFormWouldNotReadIsKeptAsTyped)
{
    // The letters sort to "ilnT^3", where "ln" would start a logarithm that does not read.
    MMathList list;
    list.parseBracketText("[linT^3]");
    ASSERT_EQ(list.count(), 1);
    EXPECT_TRUE(list.itemAt(0)->hasUnreadBracketLook());
    EXPECT_EQ(std::string(list.toBracketText().constData()), "[linT^3]");
    // Ordinary maths with letter pairs still reads.
    MMathList fine;
    fine.parseBracketText("[sin(x) + ab]");
    ASSERT_EQ(fine.count(), 1);
    EXPECT_EQ(fine.itemAt(0)->kind(), MMathObject::Expression);
}

} // namespace test_bracketkinds
