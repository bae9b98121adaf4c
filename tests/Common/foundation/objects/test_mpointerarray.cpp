/*
 * Exercises a pointer array that keeps two pointers in inline slots and moves to an allocated
 * block when a third arrives. The fixture supplies eight nodes whose id equals their index; make()
 * turns a list of ids into an array, and ids() turns an array back into numbers, so contents are
 * compared as plain vectors. Capacity is checked beside contents, because growth, copy, move and
 * reserve each follow a different sizing rule. The last test uses heap nodes that log their
 * destruction, since deleteAll() frees what the array points to.
 */
#include "foundation/objects/mpointerarray.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace test_mpointerarray {

struct Node
{
    explicit Node(int id, std::vector<int>* log = nullptr, const MPointerArray<Node>* owner = nullptr)
        : id(id)
        , log(log)
        , owner(owner)
    {
    }
    virtual ~Node()
    {
        // With an owner, the entry packs the id and the count seen during destruction: id 3 with 3
        // pointers left logs 303. Without an owner just the id is logged.
        if (log != nullptr)
            log->push_back(owner != nullptr ? id * 100 + owner->count() : id);
    }
    int id;
    std::vector<int>* log;
    const MPointerArray<Node>* owner;
};

struct Derived : Node
{
    explicit Derived(int id, std::vector<int>* log)
        : Node(id, log)
    {
    }
    // Runs before the Node destructor, so deleting a Derived with id 2 through a Node pointer logs
    // -2, then 2. The log must not be null here, unlike in Node.
    ~Derived() override { log->push_back(-id); }
};

using Array = MPointerArray<Node>;

// Pointers that are never dereferenced; distinct addresses are all the array needs.
struct Fixture : ::testing::Test
{
    // These nodes belong to the fixture and have no log, so arrays filled from them must not call
    // deleteAll().
    Node n[8] = {Node(0), Node(1), Node(2), Node(3), Node(4), Node(5), Node(6), Node(7)};

    Array make(std::initializer_list<int> ids)
    {
        Array a;
        for (int id : ids)
            a.append(&n[id]);
        return a;
    }

    // An empty slot reads as -1, which no fixture node uses as its id.
    std::vector<int> ids(const Array& a)
    {
        std::vector<int> out;
        for (Node* p : a)
            out.push_back(p == nullptr ? -1 : p->id);
        return out;
    }
};

using MPointerArrayTest = Fixture;

TEST_F(MPointerArrayTest, GrowsFromInlineSlotsByFour)
{
    Array a;
    EXPECT_EQ(a.capacity(), 2);
    EXPECT_EQ(a.count(), 0);
    EXPECT_TRUE(a.isInline());
    EXPECT_EQ(a.append(&n[0]), 0);
    EXPECT_EQ(a.append(&n[1]), 1);
    EXPECT_TRUE(a.isInline()) << "two pointers must not allocate";
    EXPECT_EQ(a.append(&n[2]), 2);
    EXPECT_FALSE(a.isInline());
    EXPECT_EQ(a.capacity(), 6);
    EXPECT_EQ(ids(a), (std::vector<int> {0, 1, 2}));

    // The loop starts with 3 pointers in a capacity of 6. The appends that bring the count to 7
    // and 11 find the array full and add four: 6 to 10, then 10 to 14.
    const int expectedCapacity[] = {6, 6, 6, 10, 10, 10, 10, 14};
    for (int i = 0; i < 8; ++i) {
        a.append(&n[i % 8]);
        EXPECT_EQ(a.capacity(), expectedCapacity[i]) << "after " << a.count();
    }
}

TEST_F(MPointerArrayTest, CopiesAreShallowAndSized)
{
    Array five = make({0, 1, 2, 3, 4});
    const Array copy(five);
    // A copy is sized by the count: the source holds 5 pointers in a block of 6, the copy has room
    // for exactly 5.
    EXPECT_EQ(copy.capacity(), 5);
    EXPECT_EQ(ids(copy), ids(five));
    EXPECT_EQ(copy.at(4), &n[4]);

    Array two = make({5, 6, 7});
    two.removeAt(2); // on a block of 6 with two left
    const Array small(two);
    EXPECT_TRUE(small.isInline());
    EXPECT_EQ(small.capacity(), 2);
    EXPECT_EQ(ids(small), (std::vector<int> {5, 6}));

    Array assigned = make({7});
    assigned = five;
    EXPECT_EQ(ids(assigned), ids(five));
    // Self-assignment must not release or empty the storage before the pointers have been read
    // from it.
    assigned.assign(assigned); // self
    EXPECT_EQ(ids(assigned), ids(five));
}

TEST_F(MPointerArrayTest, MovesLeaveAnEmptyInlineSource)
{
    // The empty, one and two pointer contents stay inline, while four need a block, so both ways
    // of moving are covered.
    for (std::initializer_list<int> content : {std::initializer_list<int> {}, {1}, {1, 2}, {1, 2, 3, 4}}) {
        Array source = make(content);
        const std::vector<int> before = ids(source);
        // Read before the move, because the source falls back to the inline capacity of 2.
        const int capacity = source.capacity();

        Array moved(std::move(source));
        EXPECT_EQ(ids(moved), before);
        EXPECT_EQ(moved.capacity(), capacity);
        EXPECT_TRUE(source.isInline());
        EXPECT_EQ(source.capacity(), 2);
        EXPECT_EQ(source.count(), 0);
        source.append(&n[7]);
        EXPECT_EQ(ids(source), (std::vector<int> {7}));

        // Move assignment into arrays on either storage; the sanitizer catches a leaked block.
        for (std::initializer_list<int> target : {std::initializer_list<int> {5}, {5, 6, 7}}) {
            Array from = make(content);
            Array to = make(target);
            // Pointers from inline slots land in the target's own storage, whose room stays.
            const int room = from.isInline() ? to.capacity() : from.capacity();
            to = std::move(from);
            EXPECT_EQ(ids(to), before);
            EXPECT_EQ(to.capacity(), room);
            EXPECT_EQ(from.count(), 0);
            EXPECT_TRUE(from.isInline());
            // Three more appends force growth in some pairs: two pointers moved into an inline
            // target reach 5, beyond its room of 2.
            to.append(&n[0]);
            to.append(&n[0]);
            to.append(&n[0]);
            EXPECT_EQ(to.count(), static_cast<int>(before.size()) + 3);
        }
    }
    Array self = make({1, 2, 3});
    Array& alias = self;
    self = std::move(alias);
    EXPECT_EQ(ids(self), (std::vector<int> {1, 2, 3}));
}

TEST_F(MPointerArrayTest, ReserveIsExact)
{
    Array a = make({1});
    a.reserve(7);
    EXPECT_EQ(a.capacity(), 7);
    EXPECT_EQ(ids(a), (std::vector<int> {1}));
    // A request below the present capacity changes nothing; reserve does not shrink.
    a.reserve(3);
    EXPECT_EQ(a.capacity(), 7);
    a.reserve(9);
    EXPECT_EQ(a.capacity(), 9);
    EXPECT_EQ(a.at(0), &n[1]);

    Array b = make({0, 1});
    b.appendAll(b); // its own pointers, appended once
    EXPECT_EQ(ids(b), (std::vector<int> {0, 1, 0, 1}));
    // Two pointers plus two make exactly 4, where single appends would have grown from 2 to 6.
    EXPECT_EQ(b.capacity(), 4);
}

// Blocks are handed out by size: growing within a size, into the next one or past them, and a copy
// or a move of a grown array, must keep every slot up to the new capacity.
TEST_F(MPointerArrayTest, GrowthKeepsEverySlot)
{
    const std::vector<int> steps[] = {{3, 4}, {3, 5}, {4, 8}, {5, 9}, {8, 9}, {9, 20}, {3, 5, 8, 9, 30}};
    for (const std::vector<int>& capacities : steps) {
        Array a;
        std::vector<int> expected;
        for (int capacity : capacities) {
            a.reserve(capacity);
            EXPECT_EQ(a.capacity(), capacity);
            // Filling to the last slot before the next reserve means that a slot lost in growth
            // shows up in the comparison.
            while (a.count() < capacity) {
                const int id = a.count() % 8;
                a.append(&n[id]);
                expected.push_back(id);
            }
            EXPECT_EQ(ids(a), expected) << "at capacity " << capacity;
            const Array copy(a);
            EXPECT_EQ(ids(copy), expected);
            Array moved(std::move(a));
            // Moving out and back leaves the array usable for the next, larger capacity in the
            // row.
            a = std::move(moved);
            EXPECT_EQ(ids(a), expected);
        }
    }
}

TEST_F(MPointerArrayTest, RemovalsAndMoves)
{
    Array a = make({1, 2, 1, 3});
    EXPECT_TRUE(a.removeValue(&n[1])); // only the first of the two
    EXPECT_EQ(ids(a), (std::vector<int> {2, 1, 3}));
    EXPECT_FALSE(a.removeValue(&n[7]));
    EXPECT_FALSE(Array().removeValue(&n[0]));

    struct RemoveRow
    {
        int index;
        bool ok;
        std::vector<int> after;
    };
    // With three pointers, -1 and 3 are just outside the valid indices 0 to 2 and must leave the
    // array alone.
    const RemoveRow removals[] = {{-1, false, {0, 1, 2}}, {3, false, {0, 1, 2}}, {0, true, {1, 2}},
        {2, true, {0, 1}}, {1, true, {0, 2}}};
    for (const RemoveRow& r : removals) {
        Array b = make({0, 1, 2});
        EXPECT_EQ(b.removeAt(r.index), r.ok) << r.index;
        EXPECT_EQ(ids(b), r.after) << r.index;
    }

    struct FrontRow
    {
        int index;
        std::vector<int> after;
    };
    // Index 0 is already in front, and 5 and -1 are out of range, so the order stays. For 3, the
    // pointers ahead of it shift back by one and the one behind keeps its place.
    const FrontRow fronts[] = {{0, {0, 1, 2, 3, 4}}, {5, {0, 1, 2, 3, 4}}, {-1, {0, 1, 2, 3, 4}},
        {3, {3, 0, 1, 2, 4}}, {4, {4, 0, 1, 2, 3}}};
    for (const FrontRow& r : fronts) {
        Array b = make({0, 1, 2, 3, 4});
        b.moveToFront(r.index);
        EXPECT_EQ(ids(b), r.after) << r.index;
    }
}

TEST_F(MPointerArrayTest, SlotEditsAndCompaction)
{
    Array a = make({0, 1, 2, 3});
    EXPECT_EQ(a.replaceAt(1, &n[7]), &n[1]);
    EXPECT_EQ(a.replaceAt(4, &n[6]), nullptr);
    EXPECT_EQ(a.replaceAt(-1, &n[6]), nullptr);
    EXPECT_EQ(ids(a), (std::vector<int> {0, 7, 2, 3}));

    // Clearing a slot leaves a null and keeps the count, so later indices hold until compact()
    // closes the gaps in order. Index 9 is out of range and ignored.
    a.clearSlot(0);
    a.clearSlot(2);
    a.clearSlot(9);
    EXPECT_EQ(ids(a), (std::vector<int> {-1, 7, -1, 3}));
    EXPECT_EQ(a.at(0), nullptr);
    a.compact();
    EXPECT_EQ(ids(a), (std::vector<int> {7, 3}));
    EXPECT_EQ(a.at(2), nullptr);
    EXPECT_EQ(a.at(-1), nullptr);

    a.clear();
    EXPECT_EQ(a.count(), 0);
    // clear() keeps the block of 6 that the four appends had allocated.
    EXPECT_EQ(a.capacity(), 6);
}

TEST_F(MPointerArrayTest, DeleteAllGoesBackwardsThroughVirtualDestructors)
{
    std::vector<int> log;
    Array a;
    a.append(new Node(1, &log, &a));
    // The null slot logs nothing but still counts: the count falls 3, 2, 1, 0 as slots are dropped
    // before their pointers are deleted, hence 100 for node 1.
    a.append(nullptr);
    a.append(new Derived(2, &log));
    a.append(new Node(3, &log, &a));
    a.deleteAll();
    // Node 3 sees a count of 3 while it is destroyed; the derived part of node 2 runs first.
    EXPECT_EQ(log, (std::vector<int> {303, -2, 2, 100}));
    EXPECT_EQ(a.count(), 0);
    // A second call finds the array empty and must not delete the nodes again, so the log keeps
    // its four entries.
    a.deleteAll();
    EXPECT_EQ(log.size(), 4u);
}

} // namespace test_mpointerarray
