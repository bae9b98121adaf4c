// Sets of maths items: duplicates by mathematical equality, order of insertion, the combining
// operations (removeAll, addAll, intersection) and the refusal to be stored.
#include "objects/mmathset.h"

#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "notation/mmathobject.h"
#include "objects/morderedpair.h"

#include "archivesupport.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_mmathset {

namespace {

// Parses the text into an expression, so the item is of a mathematical kind; a CString passed to
// MMathObject makes a Text item instead.
MMathObject item(const char* linearText)
{
    return MMathObject(MExpression(linearText));
}

// Goes through add(), so a repeated text would be dropped and the set would come out shorter than
// the list.
MMathSet setOf(std::initializer_list<const char*> texts)
{
    MMathSet set;
    for (const char* t : texts)
        set.add(item(t));
    return set;
}

// The items' linear texts in order, for readable comparisons.
std::vector<std::string> texts(const MMathSet& set)
{
    std::vector<std::string> out;
    for (int i = 0; i < set.count(); ++i)
        out.push_back(set.itemAt(i)->text().constData());
    return out;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(MathSetItems, KeepsOneOfEqualItemsInInsertionOrder)
{
    MMathSet set;
    EXPECT_TRUE(set.add(item("x+1")));
    EXPECT_FALSE(set.add(item("x+1")));
    EXPECT_TRUE(set.add(item("3")));
    // Equality looks at the kind before the written form: the number 3 and the text "3" print
    // alike but are both kept, which makes the count 3.
    EXPECT_TRUE(set.add(MMathObject(CString("3")))); // text is another kind than the number 3
    EXPECT_FALSE(set.add(MMathObject(CString("3"))));
    EXPECT_EQ(set.count(), 3);
    EXPECT_EQ(set.itemAt(0)->text(), MMathObject(MExpression("x+1")).text());
    EXPECT_EQ(set.itemAt(2)->kind(), MMathObject::Text);
    // An index outside the set, on either side, yields null and not an error, so callers can test
    // the pointer.
    EXPECT_EQ(set.itemAt(3), nullptr);
    EXPECT_EQ(set.itemAt(-1), nullptr);
    EXPECT_TRUE(set.contains(item("x+1")));
    EXPECT_FALSE(set.contains(item("x+2")));
}

TEST(MathSetItems, PairsAreDuplicatesByValue)
{
    MMathSet set;
    EXPECT_TRUE(set.add(MMathObject(MOrderedPair(MExpression(0), MExpression(1)))));
    EXPECT_FALSE(set.add(MMathObject(MOrderedPair(MExpression(0), MExpression(1)))));
    // The order of coordinates counts: (1, 0) is a different point from (0, 1), although both hold
    // the same two numbers.
    EXPECT_TRUE(set.add(MMathObject(MOrderedPair(MExpression(1), MExpression(0)))));
    EXPECT_EQ(set.count(), 2);
}

TEST(MathSetItems, OwnsCopies)
{
    MMathSet set;
    {
        // The original dies at the end of this block. Finding the item afterwards shows that the
        // set holds its own copy and not a pointer to the argument.
        MMathObject local(MExpression("2x"));
        set.add(local);
    }
    ASSERT_EQ(set.count(), 1);
    EXPECT_TRUE(set.contains(item("2x")));

    // The copied set must have items of its own too, or clearing the source would empty it or
    // leave it with dangling pointers.
    MMathSet copy(set);
    set.clear();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(copy.count(), 1);
}

TEST(MathSetItems, TakeOutHandsOverTheFirstEqualItem)
{
    MMathSet set = setOf({"a", "b", "c"});
    // takeOut passes ownership to the caller and closes the gap, leaving the others in order. A
    // missing item gives null, where remove() reports false.
    std::unique_ptr<MMathObject> taken = set.takeOut(item("b"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, item("b"));
    EXPECT_EQ(texts(set), (Texts {"a", "c"}));
    EXPECT_EQ(set.takeOut(item("b")), nullptr);
    EXPECT_TRUE(set.remove(item("a")));
    EXPECT_FALSE(set.remove(item("a")));
    EXPECT_EQ(texts(set), (Texts {"c"}));
}

TEST(MathSetCombining, RemoveAllAddAllAndIntersection)
{
    struct Row
    {
        const char* name;
        // An initializer_list only refers to its elements. They live as long as the table because
        // the rows are braced in place.
        std::initializer_list<const char*> a;
        std::initializer_list<const char*> b;
        Texts removed; // a.removeAll(b)
        Texts added; // a.addAll(b)
        Texts common; // intersection(a, b)
    };
    const Row rows[] = {
        // The smaller set is walked, so its order wins.
        {"smaller second", {"A", "B", "C"}, {"C", "A"}, {"B"}, {"A", "B", "C"}, {"C", "A"}},
        {"tie walks the first", {"A", "B"}, {"B", "A"}, {}, {"A", "B"}, {"A", "B"}},
        {"other holds extra items", {"A", "B"}, {"B", "D", "E"}, {"A"}, {"A", "B", "D", "E"}, {"B"}},
        {"disjoint", {"A"}, {"B"}, {"A"}, {"A", "B"}, {}},
        {"empty other", {"A"}, {}, {"A"}, {"A"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MMathSet a = setOf(row.a);
        const MMathSet b = setOf(row.b);
        // removeAll and addAll change the set they are called on, so each works on a fresh copy
        // and a can serve all three operations.
        MMathSet removed(a);
        EXPECT_EQ(texts(removed.removeAll(b)), row.removed);
        MMathSet added(a);
        EXPECT_EQ(texts(added.addAll(b)), row.added);
        // Unlike the other two, intersection builds a new set. For {A, B, C} and {C, A} it walks
        // the second, shorter set and gives C, A; for two sets of equal size the order of a is
        // kept.
        EXPECT_EQ(texts(MMathSet::intersection(a, b)), row.common);
        EXPECT_EQ(texts(a), Texts(row.a.begin(), row.a.end())); // operands unchanged
    }
}

// Here the set being changed is also the one being read. A plain loop over the argument would skip
// items as removal shifts them, or read an item already deleted.
TEST(MathSetCombining, WithItselfEmptiesOrKeeps)
{
    MMathSet set = setOf({"A", "B", "C"});
    set.addAll(set);
    EXPECT_EQ(texts(set), (Texts {"A", "B", "C"}));
    EXPECT_EQ(texts(MMathSet::intersection(set, set)), (Texts {"A", "B", "C"}));
    set.removeAll(set);
    EXPECT_TRUE(set.isEmpty());
}

// Both directions must throw, and the failed load must not have cleared the set first: its one
// item is still there afterwards.
TEST(MathSetRecord, RefusesToBeStoredOrLoaded)
{
    MMathSet set = setOf({"A"});
    EXPECT_THROW(testsupport::storeBytes([&](CArchive& ar) { set.Serialize(ar); }), MArchiveException);
    EXPECT_THROW(
        testsupport::loadBytes(QByteArray(), [&](CArchive& ar) { set.Serialize(ar); }), MArchiveException);
    EXPECT_EQ(set.count(), 1);
}

} // namespace test_mmathset
