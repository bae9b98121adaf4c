// Pointer lists, the storable object list and string arrays.
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"
#include "foundation/objects/mexception.h"

#include "archivesupport.h"
#include "testsupport.h"
#include "xpoint.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace test_clists {

using testsupport::fromHex;
using testsupport::toHex;

namespace liststest {

// A small stored class: version, then two int32.  Counts its live instances so tests can see
// that nothing leaks and nothing is freed twice.
// Owns the elements of its list, as owners of lists do.
class XOwner : public CObject
{
    KELBOR_DECLARE_SERIAL(XOwner)
public:
    // The list does not free its elements when it is destroyed, so its owner must. A load that
    // fails part way also ends in this destructor, so the list must not still hold elements that
    // the failed load has already freed.
    ~XOwner() override { items.deleteAllElements(); }
    void Serialize(CArchive& ar) override
    {
        // The version is written ahead of the list. On loading it is read and dropped, because the
        // list's own data starts behind it.
        if (ar.isStoring())
            ar << qint32(1);
        else
            ar.readInt32();
        items.Serialize(ar);
    }
    CObList items;
};

KELBOR_IMPLEMENT_SERIAL(XOwner, CObject, 1)

} // namespace liststest

using namespace liststest;

namespace {

using testsupport::loadBytes;
using testsupport::storeBytes;

// Reads one object from the bytes; the caller owns it.
CObject* loaded(const QByteArray& bytes)
{
    // When readObject throws, the exception passes through here and no pointer is returned. That
    // is why callers can write EXPECT_THROW(delete loaded(...)): the delete runs only if the load
    // unexpectedly succeeds.
    CObject* object = nullptr;
    loadBytes(bytes, [&](CArchive& ar) { object = ar.readObject(); });
    return object;
}

std::vector<void*> forwards(const CPtrList& list)
{
    std::vector<void*> out;
    // nextValue returns the element at pos and then moves pos on. Behind the tail pos becomes
    // null, which ends the loop; a null element does not end it.
    for (ListPosition pos = list.headPosition(); pos;)
        out.push_back(list.nextValue(pos));
    return out;
}

// Walks both ways, so a broken back link shows too.
void expectElements(const CPtrList& list, const std::vector<void*>& expected)
{
    EXPECT_EQ(list.count(), int(expected.size()));
    EXPECT_EQ(forwards(list), expected);
    std::vector<void*> backwards;
    for (ListPosition pos = list.tailPosition(); pos;)
        backwards.push_back(list.previousValue(pos));
    // The backward walk collects tail first, so it is turned round before it is compared with the
    // same expected order.
    EXPECT_EQ(std::vector<void*>(backwards.rbegin(), backwards.rend()), expected);
    EXPECT_EQ(list.isEmpty(), expected.empty());
}

// Only the addresses of these slots matter, as distinct values to store; the ints are not read. An
// index passed to p must stay within 0 to 7.
int slot[8];

void* p(int i)
{
    return &slot[i];
}

} // namespace

class XPointCount : public ::testing::Test
{
protected:
    // Starts from zero, so a count left wrong by one test does not spoil the next.
    void SetUp() override { XPoint::alive = 0; }
    // Runs after the test body has returned, so points on its stack are already gone and anything
    // but zero is a real mismatch.
    void TearDown() override { EXPECT_EQ(XPoint::alive, 0) << "points leaked or freed twice"; }
};

TEST(CPtrList, TakeFromAnEmptyListGivesNull)
{
    CPtrList list;
    EXPECT_EQ(list.takeFirst(), nullptr);
    EXPECT_EQ(list.takeLast(), nullptr);
    expectElements(list, {});
    EXPECT_EQ(list.headPosition(), nullptr);
    EXPECT_EQ(list.tailPosition(), nullptr);
}

TEST(CPtrList, PositionAtWalksFromTheNearerEnd)
{
    // Lengths one to seven give odd and even lists, so indexes on both sides of the middle and at
    // the middle itself are checked. For each length the first invalid index on either side, -1
    // and n, must give null.
    for (int n = 1; n <= 7; ++n) {
        CPtrList list;
        for (int i = 0; i < n; ++i)
            list.append(p(i));
        EXPECT_EQ(list.positionAt(-1), nullptr);
        EXPECT_EQ(list.positionAt(n), nullptr);
        EXPECT_EQ(list.positionAt(n - 1), list.tailPosition());
        EXPECT_EQ(list.positionAt(0), list.headPosition());
        for (int i = 0; i < n; ++i) {
            ListPosition pos = list.positionAt(i);
            ASSERT_NE(pos, nullptr);
            EXPECT_EQ(list.valueAt(pos), p(i)) << "index " << i << " of " << n;
        }
    }
}

TEST(CPtrList, InsertsAtBothEndsAndInside)
{
    CPtrList list;
    // The position is kept over the later inserts: adding neighbours before and behind an element
    // must not make its position invalid.
    ListPosition middle = list.append(p(2));
    ListPosition head = list.insertBefore(list.headPosition(), p(0));
    EXPECT_EQ(list.headPosition(), head);
    ListPosition tail = list.insertAfter(list.tailPosition(), p(4));
    EXPECT_EQ(list.tailPosition(), tail);
    list.insertBefore(middle, p(1));
    list.insertAfter(middle, p(3));
    expectElements(list, {p(0), p(1), p(2), p(3), p(4)});
    // Without a position: before means in front, after means behind.
    list.insertBefore(nullptr, p(5));
    list.insertAfter(nullptr, p(6));
    expectElements(list, {p(5), p(0), p(1), p(2), p(3), p(4), p(6)});
}

TEST(CPtrList, RemoveAtKeepsTheLinks)
{
    CPtrList list;
    for (int i = 0; i < 5; ++i)
        list.append(p(i));
    // Takes out an inner element, then the head, then the tail, since each case relinks different
    // neighbours. The two elements left are then taken from either end, so the list also passes
    // through the one-element case before it is empty.
    list.removeAt(list.positionAt(2));
    expectElements(list, {p(0), p(1), p(3), p(4)});
    list.removeAt(list.headPosition());
    expectElements(list, {p(1), p(3), p(4)});
    list.removeAt(list.tailPosition());
    expectElements(list, {p(1), p(3)});
    EXPECT_EQ(list.takeLast(), p(3));
    EXPECT_EQ(list.takeFirst(), p(1));
    expectElements(list, {});
}

TEST(CPtrList, FindStartsBehindTheStartPosition)
{
    CPtrList list;
    list.append(p(0));
    ListPosition second = list.append(p(1));
    list.append(nullptr);
    ListPosition fourth = list.append(p(1));
    // p(1) stands at indexes 1 and 3. Without a start the search begins at the head and finds
    // index 1; started from index 1 it skips that element and finds index 3. From the tail nothing
    // is left to look at, and the search does not wrap round to p(0) at the head. Null is an
    // ordinary value to search for, here at index 2.
    EXPECT_EQ(list.find(p(1)), second);
    EXPECT_EQ(list.find(p(1), second), fourth);
    EXPECT_EQ(list.find(p(1), list.tailPosition()), nullptr);
    EXPECT_EQ(list.find(p(0), list.tailPosition()), nullptr);
    EXPECT_EQ(list.find(p(5)), nullptr);
    EXPECT_EQ(list.find(nullptr), list.positionAt(2));
}

TEST(CPtrList, AppendAndPrependListsKeepOrder)
{
    CPtrList list;
    CPtrList other;
    list.append(p(2));
    other.append(p(0));
    other.append(p(1));
    // The other list goes in front as a block, so {0, 1} before {2} gives {0, 1, 2}, not {1, 0,
    // 2}. The source keeps its own elements, as the last check of this test shows.
    list.prependList(other);
    expectElements(list, {p(0), p(1), p(2)});
    list.appendList(other);
    expectElements(list, {p(0), p(1), p(2), p(0), p(1)});
    // A list joined to itself doubles once instead of chasing its own new tail.
    CPtrList self;
    self.append(p(3));
    self.append(p(4));
    self.appendList(self);
    expectElements(self, {p(3), p(4), p(3), p(4)});
    self.prependList(self);
    EXPECT_EQ(self.count(), 8);
    expectElements(other, {p(0), p(1)});
}

TEST(CPtrList, ReferencesWriteThrough)
{
    CPtrList list;
    list.append(p(0));
    list.append(p(1));
    ListPosition pos = list.headPosition();
    // nextRef refers to the element pos stood on and moves pos at the same time. The write
    // therefore lands in the head although pos is at the tail afterwards; previousRef does the
    // same in the other direction.
    list.nextRef(pos) = p(5);
    EXPECT_EQ(pos, list.tailPosition());
    list.previousRef(pos) = p(6);
    EXPECT_EQ(pos, list.headPosition());
    list.setAt(list.headPosition(), p(7));
    list.refAt(list.tailPosition()) = p(2);
    expectElements(list, {p(7), p(2)});
}

// A list of two points, then the first point again: the class record once, then back references.
TEST_F(XPointCount, ObListThenItsFirstElementAgainReadsBackAsTheSameObject)
{
    XPoint first(1, 2);
    XPoint second(3, 4);
    CObList list;
    list.append(&first);
    list.append(&second);
    const QByteArray bytes = storeBytes([&](CArchive& ar) {
        ar.writeObject(&list);
        ar.writeObject(&first);
    });
    // Classes and objects share one numbering from 1: the CObList class is 1, the list 2, the
    // XPoint class 3, the first point 4 and the second 5. FF FF starts a new class record with
    // schema, name length and name. The second point's tag 03 80 is 0x8003, the class bit plus
    // index 3, and the closing 04 00 refers to object 4, the first point.
    const QByteArray expected
        = fromHex("FF FF 00 00 07 00 43 4F 62 4C 69 73 74"
                  "02 00"
                  "FF FF 01 00 06 00 58 50 6F 69 6E 74 01 00 00 00 01 00 00 00 02 00 00 00"
                  "03 80 01 00 00 00 03 00 00 00 04 00 00 00"
                  "04 00");
    EXPECT_EQ(toHex(bytes), toHex(expected));

    std::unique_ptr<CObList> copy;
    CObject* again = nullptr;
    loadBytes(bytes, [&](CArchive& ar) {
        copy.reset(ar.readObjectOf<CObList>());
        again = ar.readObject();
    });
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->count(), 2);
    auto* a = dynamic_cast<XPoint*>(copy->head());
    auto* b = dynamic_cast<XPoint*>(copy->tail());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->x, 1);
    EXPECT_EQ(a->y, 2);
    EXPECT_EQ(b->x, 3);
    EXPECT_EQ(b->y, 4);
    // Equal pointers, not just equal fields: the reference must resolve to the object already
    // made. It therefore needs no delete of its own.
    EXPECT_EQ(again, a);
    // Has to come before the unique_ptr destroys the list, which would leave the loaded points
    // alive.
    copy->deleteAllElements();
}

TEST_F(XPointCount, NullElementsAndDuplicatesSurvive)
{
    XPoint point(5, 6);
    CObList list;
    list.append(nullptr);
    list.append(&point);
    list.append(&point);
    const QByteArray bytes = storeBytes([&](CArchive& ar) { ar.writeObject(&list); });
    // Null is the reference 00 00; the repeated point a back-reference to index 4.
    EXPECT_EQ(toHex(bytes.mid(13)),
        toHex(fromHex("03 00 00 00 FF FF 01 00 06 00 58 50 6F 69 6E 74"
                      "01 00 00 00 05 00 00 00 06 00 00 00 04 00")));
    std::unique_ptr<CObList> copy(dynamic_cast<CObList*>(loaded(bytes)));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->count(), 3);
    ListPosition pos = copy->headPosition();
    EXPECT_EQ(copy->nextValue(pos), nullptr);
    CObject* a = copy->nextValue(pos);
    CObject* b = copy->nextValue(pos);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    copy->deleteAllElements();
}

TEST_F(XPointCount, LoadingAppendsBehindExistingElements)
{
    XPoint kept(0, 0);
    XPoint point(7, 8);
    CObList source;
    source.append(&point);
    // Calling Serialize directly writes the fields without a class record, so the bytes begin with
    // the count.
    const QByteArray bytes = storeBytes([&](CArchive& ar) { source.Serialize(ar); });
    EXPECT_EQ(toHex(bytes.left(2)), "01 00");

    CObList target;
    target.append(&kept);
    loadBytes(bytes, [&](CArchive& ar) { target.Serialize(ar); });
    ASSERT_EQ(target.count(), 2);
    EXPECT_EQ(target.head(), &kept);
    auto* added = dynamic_cast<XPoint*>(target.tail());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->x, 7);
    // Only the loaded point is deleted. The other element lives on the stack, so deleteAllElements
    // would be wrong here.
    delete added;
}

TEST_F(XPointCount, RemoveAllLeavesTheObjectsAlive)
{
    CObList list;
    auto* point = new XPoint(1, 1);
    list.append(point);
    list.append(point);
    // Drops the entries but not the object behind them. It was listed twice and still counts as
    // one live point.
    list.removeAll();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(XPoint::alive, 1);
    delete point;
}

TEST_F(XPointCount, DeleteAllElementsFreesEachObjectOnce)
{
    auto* outer = new CObList;
    auto* inner = new CObList;
    auto* shared = new XPoint;
    // The shared point can be reached three times, twice from outer and once from inner, and both
    // lists lead back to outer. Freeing must visit the sublist too, yet delete the shared point
    // once, skip null and leave outer itself alive, since the test still reads its count and
    // deletes it.
    outer->append(shared);
    outer->append(shared);
    outer->append(nullptr);
    outer->append(outer);
    outer->append(inner);
    inner->append(shared);
    inner->append(new XPoint);
    inner->append(outer);
    EXPECT_EQ(XPoint::alive, 2);
    outer->deleteAllElements();
    EXPECT_EQ(outer->count(), 0);
    delete outer;
}

// Damaged lists: the archive raises, and what the load made is freed (the fixture checks).
TEST_F(XPointCount, DamagedListsRaiseAndFreeWhatTheyMade)
{
    const QByteArray listHead = fromHex("FF FF 00 00 07 00 43 4F 62 4C 69 73 74");
    const QByteArray point
        = fromHex("FF FF 01 00 06 00 58 50 6F 69 6E 74 01 00 00 00 05 00 00 00 06 00 00 00");
    struct Row
    {
        const char* name;
        QByteArray bytes;
    };
    // The point's bytes bring the map up to index 4, so the tag 09 80, class index 9, has nothing
    // to refer to. In the row before it the second tag has one of its two bytes.
    const Row rows[] = {
        {"count beyond the data", listHead + fromHex("FF FF FF FF FF 7F")},
        {"cut after the first element", listHead + fromHex("02 00") + point},
        {"cut inside the second tag", listHead + fromHex("03 00") + point + fromHex("03")},
        {"class index beyond the map", listHead + fromHex("02 00") + point + fromHex("09 80")},
    };
    for (const Row& row : rows) {
        EXPECT_THROW(delete loaded(row.bytes), MArchiveException) << row.name;
        EXPECT_EQ(XPoint::alive, 0) << row.name;
    }
}

// An owner whose list fails to load must not meet the objects that the failed load freed.
TEST_F(XPointCount, FailedLoadInsideAnOwnerFreesOnce)
{
    XOwner owner;
    owner.items.append(new XPoint(1, 2));
    owner.items.append(new XPoint(3, 4));
    QByteArray bytes = storeBytes([&](CArchive& ar) { ar.writeObject(&owner); });
    // The second point takes 14 bytes at the end: a two-byte class reference, the version and two
    // numbers. Cutting 13 leaves half of its tag, so the load fails with the owner and one
    // complete point already made. The two points still alive afterwards belong to the source
    // owner.
    bytes.chop(13);
    EXPECT_THROW(delete loaded(bytes), MArchiveEndOfFile);
    EXPECT_EQ(XPoint::alive, 2);
}

// Under an owning load every element must be an object of its own.
TEST_F(XPointCount, OwningLoadRefusesBackReferences)
{
    XPoint point(1, 2);
    CObList duplicate;
    duplicate.append(&point);
    duplicate.append(&point);
    CObList inner;
    inner.append(&point);
    CObList nested;
    nested.append(&point);
    nested.append(&inner);
    XPoint other(3, 4);
    CObList otherInner;
    otherInner.append(&other);
    CObList plain;
    plain.append(&point);
    plain.append(&otherInner);
    auto* self = new CObList;
    self->append(self);

    struct Row
    {
        const char* name;
        QByteArray bytes;
        bool refused;
    };
    // In the first three rows an object is met a second time and stored as a back-reference: the
    // same point twice, the list inside itself, and a point used by both the list and its sublist.
    // The last row also nests a list but repeats nothing, so it must load.
    const Row rows[] = {
        {"duplicate element", storeBytes([&](CArchive& ar) { ar.writeObject(&duplicate); }), true},
        {"list holding itself", storeBytes([&](CArchive& ar) { ar.writeObject(self); }), true},
        {"sublist sharing an element", storeBytes([&](CArchive& ar) { ar.writeObject(&nested); }), true},
        {"distinct elements and a sublist", storeBytes([&](CArchive& ar) { ar.writeObject(&plain); }), false},
    };
    // The rows hold finished bytes by now. Deleting the list does not touch its elements, so it
    // does not come back to itself.
    delete self;
    for (const Row& row : rows) {
        CObject* object = nullptr;
        auto load = [&] {
            loadBytes(row.bytes, [&](CArchive& ar) {
                // Stands in the same scope as the read, so that it is in force for the whole load,
                // sublists included.
                CObList::OwningLoad owning(ar);
                object = ar.readOwnedObject();
            });
        };
        if (row.refused) {
            EXPECT_THROW(load(), MArchiveBadIndex) << row.name;
        } else {
            ASSERT_NO_THROW(load()) << row.name;
            auto* list = dynamic_cast<CObList*>(object);
            ASSERT_TRUE(list) << row.name;
            EXPECT_EQ(list->count(), 2);
            // Frees the sublist and the point in it as well, which brings the count back to the
            // two source points.
            list->deleteAllElements();
            delete list;
        }
        EXPECT_EQ(XPoint::alive, 2) << row.name;
    }
}

TEST(CStringArray, AddReturnsTheIndex)
{
    CStringArray array;
    // add returns the index of the new string. Reading outside the array, at 3 or at -1, gives an
    // empty string instead of failing.
    EXPECT_EQ(array.add("first"), 0);
    EXPECT_EQ(array.add("second"), 1);
    array.append("third");
    ASSERT_EQ(array.count(), 3);
    EXPECT_EQ(array.at(1), "second");
    EXPECT_EQ(array[2], "third");
    EXPECT_TRUE(array.at(3).isEmpty());
    EXPECT_TRUE(array.at(-1).isEmpty());
}

TEST(CStringArray, ElementsAreIndependentCopies)
{
    CString text("alpha");
    CStringArray array;
    array.append(text);
    // Changing the source text after the append must not reach the stored string, nor may a change
    // in the copied array reach the first one.
    text.append("beta");
    EXPECT_EQ(array.at(0), "alpha");
    CStringArray copy(array);
    copy.setAt(0, "gamma");
    EXPECT_EQ(array.at(0), "alpha");
    EXPECT_EQ(copy.at(0), "gamma");
    copy.removeAt(0);
    EXPECT_TRUE(copy.isEmpty());
    array.removeAll();
    EXPECT_EQ(array.count(), 0);
}

} // namespace test_clists
