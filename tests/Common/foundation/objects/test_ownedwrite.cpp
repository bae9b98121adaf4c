// Owned fields and owned lists are written in full, never as back-references: a temporary stored
// and freed earlier in the session may leave its address in the archive's map, and the next
// object at that address would otherwise be written as a reference the owning reader refuses.
// The reuse is made certain here by a class whose objects live in a small pool of fixed slots.
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"

#include "archivesupport.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include <gtest/gtest.h>

namespace test_ownedwrite {

using testsupport::loadBytes;
using testsupport::storeBytes;

namespace ownedwritetest {

// The lowest free slot: an object made right after one is freed takes its address.
constexpr int kSlots = 8;
constexpr size_t kSlotSize = 64;
alignas(std::max_align_t) unsigned char g_slots[kSlots][kSlotSize];
bool g_taken[kSlots] = {};

class TSlotPoint : public CObject
{
    KELBOR_DECLARE_SERIAL(TSlotPoint)
    explicit TSlotPoint(qint32 xValue = 0)
        : x(xValue)
    {
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring())
            ar.writeInt32(x);
        else
            x = ar.readInt32();
    }
    static void* operator new(size_t size)
    {
        if (size > kSlotSize)
            throw std::bad_alloc();
        for (int i = 0; i < kSlots; ++i) {
            if (!g_taken[i]) {
                g_taken[i] = true;
                return g_slots[i];
            }
        }
        throw std::bad_alloc();
    }
    static void operator delete(void* pointer)
    {
        for (int i = 0; i < kSlots; ++i)
            if (pointer == g_slots[i])
                g_taken[i] = false;
    }
    qint32 x;
};

KELBOR_IMPLEMENT_SERIAL(TSlotPoint, CObject, 1)

int slotsTaken()
{
    int n = 0;
    for (bool taken : g_taken)
        n += taken ? 1 : 0;
    return n;
}

} // namespace ownedwritetest

using namespace ownedwritetest;

namespace {

using ObjectWriter = std::function<void(CArchive&, const CObject*)>;

const ObjectWriter kPlainWrite = [](CArchive& ar, const CObject* object) { ar.writeObject(object); };
const ObjectWriter kOwnedWrite = [](CArchive& ar, const CObject* object) { ar.writeOwnedObject(object); };
// The list in full, but its elements as a list stored for sharing writes them.
const ObjectWriter kOwnedListOnly = kOwnedWrite;
const ObjectWriter kOwnedListWrite
    = [](CArchive& ar, const CObject* object) { CObList::writeOwned(ar, object); };

constexpr int kTemporaries = 3;

// Each temporary is stored and freed before the next is made, so all take one slot.
QByteArray storeTemporaryPoints(const ObjectWriter& write)
{
    return storeBytes([&](CArchive& ar) {
        for (int i = 0; i < kTemporaries; ++i) {
            std::unique_ptr<TSlotPoint> temporary(new TSlotPoint(10 + i));
            EXPECT_EQ(static_cast<void*>(temporary.get()), static_cast<void*>(g_slots[0]));
            write(ar, temporary.get());
        }
    });
}

std::vector<qint32> loadOwnedPoints(const QByteArray& bytes)
{
    std::vector<qint32> values;
    loadBytes(bytes, [&](CArchive& ar) {
        for (int i = 0; i < kTemporaries; ++i) {
            std::unique_ptr<TSlotPoint> point(ar.readObjectOf<TSlotPoint>());
            ASSERT_TRUE(point);
            values.push_back(point->x);
        }
    });
    return values;
}

// A temporary list per round, each holding one temporary point in the same slot.
QByteArray storeTemporaryLists(const ObjectWriter& write)
{
    return storeBytes([&](CArchive& ar) {
        for (int i = 0; i < kTemporaries; ++i) {
            auto list = std::make_unique<CObList>();
            list->append(new TSlotPoint(20 + i));
            write(ar, list.get());
            list->deleteAllElements();
        }
    });
}

std::vector<qint32> loadOwnedLists(const QByteArray& bytes)
{
    std::vector<qint32> values;
    loadBytes(bytes, [&](CArchive& ar) {
        for (int i = 0; i < kTemporaries; ++i) {
            CObject* object;
            {
                CObList::OwningLoad owning(ar);
                object = ar.readOwnedObject(CObList::staticRuntimeClass());
            }
            std::unique_ptr<CObList> list(static_cast<CObList*>(object));
            ASSERT_TRUE(list);
            for (ListPosition pos = list->headPosition(); pos;)
                values.push_back(static_cast<TSlotPoint*>(list->nextValue(pos))->x);
            list->deleteAllElements();
        }
    });
    return values;
}

} // namespace

TEST(OwnedWrite, TemporaryPointAtAReusedAddress)
{
    // Written for sharing, the second and third temporaries become back-references to the first.
    EXPECT_THROW(loadOwnedPoints(storeTemporaryPoints(kPlainWrite)), MArchiveBadIndex);
    EXPECT_EQ(loadOwnedPoints(storeTemporaryPoints(kOwnedWrite)), (std::vector<qint32> {10, 11, 12}));
    EXPECT_EQ(slotsTaken(), 0);
}

TEST(OwnedWrite, TemporaryListAtAReusedAddress)
{
    struct Row
    {
        const char* name;
        const ObjectWriter* write;
        bool loads;
    };
    const Row rows[] = {
        {"lists and elements shared", &kPlainWrite, false},
        {"lists owned, elements shared", &kOwnedListOnly, false},
        {"lists and elements owned", &kOwnedListWrite, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = storeTemporaryLists(*row.write);
        if (row.loads)
            EXPECT_EQ(loadOwnedLists(bytes), (std::vector<qint32> {20, 21, 22}));
        else
            EXPECT_THROW(loadOwnedLists(bytes), MArchiveBadIndex);
        EXPECT_EQ(slotsTaken(), 0);
    }
}

TEST(OwnedWrite, NestedOwnedListsAreOwnedAllTheWayDown)
{
    // A temporary point frees slot 0 before the lists are made; the first inner list's point takes
    // it.  A list inside an owned list is owned too, so that point is written in full.
    const auto store = [](const ObjectWriter& write) {
        return storeBytes([&](CArchive& ar) {
            {
                std::unique_ptr<TSlotPoint> temporary(new TSlotPoint(1));
                ar.writeObject(temporary.get());
            }
            CObList outer;
            for (int i = 0; i < kTemporaries; ++i) {
                auto* inner = new CObList;
                inner->append(new TSlotPoint(30 + i));
                outer.append(inner);
            }
            EXPECT_EQ(static_cast<void*>(static_cast<CObList*>(outer.head())->head()),
                static_cast<void*>(g_slots[0]));
            write(ar, &outer);
            outer.deleteAllElements();
        });
    };
    const auto load = [](const QByteArray& bytes) {
        std::vector<qint32> values;
        loadBytes(bytes, [&](CArchive& ar) {
            std::unique_ptr<TSlotPoint> temporary(ar.readObjectOf<TSlotPoint>());
            CObject* object;
            {
                CObList::OwningLoad owning(ar);
                object = ar.readOwnedObject(CObList::staticRuntimeClass());
            }
            std::unique_ptr<CObList> outer(static_cast<CObList*>(object));
            for (ListPosition pos = outer->headPosition(); pos;) {
                auto* inner = static_cast<CObList*>(outer->nextValue(pos));
                ASSERT_EQ(inner->count(), 1);
                values.push_back(static_cast<TSlotPoint*>(inner->head())->x);
            }
            outer->deleteAllElements();
        });
        return values;
    };
    EXPECT_THROW(load(store(kOwnedListOnly)), MArchiveBadIndex);
    EXPECT_EQ(load(store(kOwnedListWrite)), (std::vector<qint32> {30, 31, 32}));
    EXPECT_EQ(slotsTaken(), 0);
}

TEST(OwnedWrite, SharedLinkStaysABackReferenceToTheNewObject)
{
    // A temporary stored for sharing and freed; a new point at its address stored as owned, then
    // linked from a shared field: the link names the new point, not the freed one.
    const QByteArray bytes = storeBytes([](CArchive& ar) {
        {
            std::unique_ptr<TSlotPoint> temporary(new TSlotPoint(1));
            ar.writeObject(temporary.get());
        }
        std::unique_ptr<TSlotPoint> owned(new TSlotPoint(2));
        ar.writeOwnedObject(owned.get());
        ar.writeObject(owned.get());
    });
    // Class record at 1, the temporary at 2, the owned point at 3; the link is object index 3.
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(bytes.right(2), QByteArray::fromHex("0300"));
    loadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<TSlotPoint> temporary(ar.readObjectOf<TSlotPoint>());
        std::unique_ptr<TSlotPoint> owned(ar.readObjectOf<TSlotPoint>());
        TSlotPoint* link = ar.readSharedObjectOf<TSlotPoint>();
        ASSERT_TRUE(temporary && owned);
        EXPECT_EQ(temporary->x, 1);
        EXPECT_EQ(owned->x, 2);
        EXPECT_EQ(link, owned.get());
    });
    EXPECT_EQ(slotsTaken(), 0);
}

TEST(OwnedWrite, FreshObjectsGiveTheSameBytesEitherWay)
{
    // Without a reused address the owned writers change nothing in the file.
    const auto store = [](const ObjectWriter& write) {
        return storeBytes([&](CArchive& ar) {
            CObList outer;
            auto* inner = new CObList;
            inner->append(new TSlotPoint(5));
            inner->append(nullptr);
            outer.append(inner);
            outer.append(new TSlotPoint(6));
            write(ar, &outer);
            write(ar, nullptr);
            outer.deleteAllElements();
        });
    };
    const QByteArray plain = store(kPlainWrite);
    EXPECT_EQ(store(kOwnedWrite), plain);
    EXPECT_EQ(store(kOwnedListWrite), plain);
    EXPECT_EQ(slotsTaken(), 0);
}

} // namespace test_ownedwrite
