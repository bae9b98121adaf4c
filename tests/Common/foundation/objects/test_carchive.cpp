// CArchive: the byte format of references, classes, counts and primitives, round trips, and
// the behaviour on damaged or hostile data (right exception, nothing leaked or cast).
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"
#include "foundation/painting/mintrect.h"

#include "archivesupport.h"
#include "testsupport.h"

#include <QBuffer>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace test_carchive {

using testsupport::fromHex;
using testsupport::toHex;

namespace archivetest {

// Live test objects; every test ends with none left.
int g_live = 0;

struct Counted
{
    Counted() { ++g_live; }
    Counted(const Counted&) { ++g_live; }
    ~Counted() { --g_live; }
};

class TPoint : public CObject, Counted
{
    KELBOR_DECLARE_SERIAL(TPoint)
    explicit TPoint(qint32 xValue = 0)
        : x(xValue)
    {
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar.writeInt32(1);
            ar.writeInt32(x);
        } else {
            if (ar.readInt32() > 1)
                throwFutureVersion();
            x = ar.readInt32();
        }
    }
    qint32 x;
};

class TDerivedPoint : public TPoint
{
    KELBOR_DECLARE_SERIAL(TDerivedPoint)
    void Serialize(CArchive& ar) override
    {
        TPoint::Serialize(ar);
        if (ar.isStoring())
            ar.writeInt32(1);
        else
            ar.readInt32();
    }
};

// Schema 0 and a seven-letter name, like the program's own list class.
class TObList : public CObject, Counted
{
    KELBOR_DECLARE_SERIAL(TObList)
    ~TObList() override
    {
        // Test lists own their elements once each (a list may hold one object twice).
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
        for (CObject* item : items)
            if (item != this)
                delete item;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar.writeElementCount(items.size());
            for (CObject* item : items)
                ar.writeObject(item);
        } else {
            const int n = ar.readElementCount();
            for (int i = 0; i < n; ++i)
                items.append(ar.readObject());
        }
    }
    QVector<CObject*> items;
};

// A node that refers to another without owning it.
class TNode : public CObject, Counted
{
    KELBOR_DECLARE_SERIAL(TNode)
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar.writeInt32(1);
            ar.writeInt32(value);
            ar.writeObject(next);
        } else {
            ar.readInt32();
            value = ar.readInt32();
            next = ar.readObject();
        }
    }
    qint32 value = 0;
    CObject* next = nullptr;
};

// Owns one child of any class.
class TBox : public CObject, Counted
{
    KELBOR_DECLARE_SERIAL(TBox)
    ~TBox() override { delete child; }
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar.writeInt32(1);
            ar.writeObject(child);
        } else {
            ar.readInt32();
            child = ar.readOwnedObject();
        }
    }
    CObject* child = nullptr;
};

// Owns two points, read with the checked read.
class TPointPair : public CObject, Counted
{
    KELBOR_DECLARE_SERIAL(TPointPair)
    ~TPointPair() override
    {
        if (second != first)
            delete second;
        delete first;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar.writeInt32(1);
            ar.writeObject(first);
            ar.writeObject(second);
        } else {
            ar.readInt32();
            first = ar.readObjectOf<TPoint>();
            second = ar.readObjectOf<TPoint>();
        }
    }
    CObject* first = nullptr;
    CObject* second = nullptr;
};

class TEmpty : public CObject, Counted
{
    KELBOR_DECLARE_SERIAL(TEmpty)
    void Serialize(CArchive&) override { }
};

class TNoFactory : public CObject
{
    KELBOR_DECLARE_DYNAMIC(TNoFactory)
};

class TUnstorable : public CObject
{
    KELBOR_DECLARE_SERIAL(TUnstorable)
};

class TVersionable : public CObject, Counted
{
    KELBOR_DECLARE_SERIAL(TVersionable)
    void Serialize(CArchive& ar) override { seenSchemas.push_back(ar.currentSchema()); }
    static std::vector<int> seenSchemas;
};
std::vector<int> TVersionable::seenSchemas;

// The loader of the fuzz target (fuzz/fuzz_archive.cpp), so its findings replay here.
class FuzzNode : public CObject, Counted
{
    KELBOR_DECLARE_SERIAL(FuzzNode)
    ~FuzzNode() override
    {
        delete child;
        releaseObject(any);
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring())
            return;
        if (ar.readInt32() > 1)
            throwFutureVersion();
        ar.readString(name);
        value = ar.readInt32();
        ratio = ar.readDouble();
        const int n = ar.readElementCount();
        ar.requireItems(n, 2);
        for (int i = 0; i < n; ++i)
            values.append(ar.readInt16());
        child = ar.readObjectOf<FuzzNode>();
        CObList::OwningLoad owning(ar);
        any = ar.readOwnedObject();
    }
    static void releaseObject(CObject* object)
    {
        if (auto* list = dynamic_cast<CObList*>(object))
            list->deleteAllElements();
        delete object;
    }
    CString name;
    qint32 value = 0;
    double ratio = 0;
    QVector<qint16> values;
    FuzzNode* child = nullptr;
    CObject* any = nullptr;
};

KELBOR_IMPLEMENT_SERIAL(FuzzNode, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(TPoint, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(TDerivedPoint, TPoint, 1)
KELBOR_IMPLEMENT_SERIAL(TObList, CObject, 0)
KELBOR_IMPLEMENT_SERIAL(TNode, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(TBox, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(TPointPair, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(TEmpty, CObject, 1)
KELBOR_IMPLEMENT_DYNAMIC(TNoFactory, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(TUnstorable, CObject, 0xFFFF)
KELBOR_IMPLEMENT_SERIAL(TVersionable, CObject, qint32(0x80000001u))

// Names at the stored-name limit and one past it.
CRuntimeClass g_name63(std::string(63, 'N').c_str(), "CObject", &TEmpty::createInstance, 1);
CRuntimeClass g_name64(std::string(64, 'N').c_str(), "CObject", &TEmpty::createInstance, 1);

} // namespace archivetest

using namespace archivetest;

namespace {

QByteArray hexName(const char* name)
{
    return QByteArray(name).toHex(' ');
}

using testsupport::loadBytes;
using testsupport::storeBytes;

// Reads objects from the bytes until the data ends; true when exactly E was raised.  Whatever
// was read is deleted at once (the fixtures hold no references back to it).
template <class E> bool throwsOn(const QByteArray& bytes)
{
    bool raised = false;
    loadBytes(bytes, [&](CArchive& ar) {
        try {
            int reads = 0;
            do
                delete ar.readObject();
            while (ar.bytesLeft() > 0 && ++reads < 100);
        } catch (const E&) {
            raised = true;
        } catch (const std::exception& other) {
            ADD_FAILURE() << "other exception: " << other.what();
        }
    });
    return raised;
}

} // namespace

class ArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { g_live = 0; }
    void TearDown() override { EXPECT_EQ(g_live, 0) << "test objects leaked or were freed twice"; }
};

TEST_F(ArchiveTest, ListThenItsFirstPointAgainStoresClassAndObjectBackReferences)
{
    auto* list = new TObList;
    auto* p1 = new TPoint(10);
    auto* p2 = new TPoint(20);
    list->items = {p1, p2};
    const QByteArray bytes = storeBytes([&](CArchive& ar) {
        ar.writeObject(list);
        ar.writeObject(p1);
    });
    const QByteArray expected
        = fromHex(QByteArray("FF FF 00 00 07 00 " + hexName("TObList") + " 02 00" + " FF FF 01 00 06 00 "
            + hexName("TPoint") + " 01 00 00 00 0A 00 00 00" + " 03 80 01 00 00 00 14 00 00 00" + " 04 00")
                      .constData());
    EXPECT_EQ(toHex(bytes), toHex(expected));
    delete list;

    loadBytes(bytes, [&](CArchive& ar) {
        std::unique_ptr<CObject> read(ar.readObject());
        auto* loaded = dynamic_cast<TObList*>(read.get());
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->items.size(), 2);
        auto* first = dynamic_cast<TPoint*>(loaded->items[0]);
        auto* second = dynamic_cast<TPoint*>(loaded->items[1]);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->x, 10);
        EXPECT_EQ(second->x, 20);
        EXPECT_NE(first, second);
        EXPECT_EQ(ar.readObject(), first);
        EXPECT_EQ(ar.mapCount(), 6);
    });
}

TEST_F(ArchiveTest, NullReferenceCreatesTheMap)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::Storing);
        EXPECT_EQ(ar.mapCount(), 0);
        ar.writeObject(nullptr);
        EXPECT_EQ(ar.mapCount(), 1);
        ar.detachDevice();
        EXPECT_EQ(ar.mode(), CArchive::Detached);
        EXPECT_EQ(ar.device(), nullptr);
    }
    EXPECT_EQ(toHex(bytes), QStringLiteral("00 00"));
    loadBytes(bytes, [](CArchive& ar) { EXPECT_EQ(ar.readObject(), nullptr); });
}

// Mapping null first still makes the map with null at 0; the entry it adds takes index 1 without
// moving null off 0, on both sides.
TEST_F(ArchiveTest, MappingNullFirstKeepsNullAtZero)
{
    auto* point = new TPoint(3);
    const QByteArray bytes = storeBytes([&](CArchive& ar) {
        ar.mapObject(nullptr);
        EXPECT_EQ(ar.mapCount(), 2);
        ar.writeObject(nullptr);
        ar.writeObject(point);
        ar.writeObject(point);
    });
    delete point;
    EXPECT_EQ(toHex(bytes),
        toHex(fromHex(
            QByteArray("00 00 FF FF 01 00 06 00 " + hexName("TPoint") + " 01 00 00 00 03 00 00 00 03 00")
                .constData())));
    loadBytes(bytes, [](CArchive& ar) {
        ar.mapObject(nullptr);
        EXPECT_EQ(ar.readObject(), nullptr);
        std::unique_ptr<CObject> read(ar.readObject());
        ASSERT_NE(dynamic_cast<TPoint*>(read.get()), nullptr);
        EXPECT_EQ(ar.readObject(), read.get());
    });
}

TEST_F(ArchiveTest, SharedAndSelfReferencesSurvive)
{
    auto* point = new TPoint(7);
    auto* node = new TNode;
    node->value = 3;
    node->next = node;
    const QByteArray bytes = storeBytes([&](CArchive& ar) {
        ar.writeObject(point);
        ar.writeObject(point);
        ar.writeObject(node);
    });
    // The point's fields appear once; the node's reference to itself is its index (4).
    EXPECT_EQ(toHex(bytes),
        toHex(fromHex(QByteArray("FF FF 01 00 06 00 " + hexName("TPoint") + " 01 00 00 00 07 00 00 00 02 00"
            + " FF FF 01 00 05 00 " + hexName("TNode") + " 01 00 00 00 03 00 00 00 04 00")
                          .constData())));
    delete point;
    delete node;

    loadBytes(bytes, [](CArchive& ar) {
        CObject* a = ar.readObject();
        CObject* b = ar.readObject();
        std::unique_ptr<CObject> owner(a);
        EXPECT_EQ(a, b);
        std::unique_ptr<CObject> nodeObject(ar.readObject());
        auto* loaded = dynamic_cast<TNode*>(nodeObject.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->next, loaded);
        EXPECT_EQ(loaded->value, 3);
    });
}

namespace {

// A list of empty objects whose last one gets the given map index, so references around the
// 0x7FFF boundary can be written: list class 1, list 2, element class 3, elements from 4.
TObList* listEndingAtIndex(int lastIndex)
{
    auto* list = new TObList;
    for (int i = 4; i <= lastIndex; ++i)
        list->items.append(new TEmpty);
    return list;
}

} // namespace

TEST_F(ArchiveTest, WideObjectIndices)
{
    TObList* list = listEndingAtIndex(0x7FFF);
    const QByteArray bytes = storeBytes([&](CArchive& ar) {
        ar.writeObject(list);
        ar.writeObject(list->items[0x7FFE - 4]);
        ar.writeObject(list->items[0x7FFF - 4]);
    });
    EXPECT_EQ(toHex(bytes.right(8)), QStringLiteral("FE 7F FF 7F FF 7F 00 00"));
    delete list;

    loadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> read(ar.readObject());
        auto* loaded = dynamic_cast<TObList*>(read.get());
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->items.size(), 0x7FFF - 3);
        EXPECT_EQ(ar.readObject(), loaded->items[0x7FFE - 4]);
        EXPECT_EQ(ar.readObject(), loaded->items[0x7FFF - 4]);
    });
}

TEST_F(ArchiveTest, WideClassIndex)
{
    TObList* list = listEndingAtIndex(0x7FFE);
    auto* p1 = new TPoint(1);
    auto* p2 = new TPoint(2);
    const QByteArray bytes = storeBytes([&](CArchive& ar) {
        ar.writeObject(list);
        ar.writeObject(p1); // its class takes 0x7FFF, the point 0x8000
        ar.writeObject(p2);
        ar.writeObject(p1);
    });
    EXPECT_EQ(toHex(bytes.right(20)),
        QStringLiteral("FF 7F FF 7F 00 80 01 00 00 00 02 00 00 00 FF 7F 00 80 00 00"));
    delete list;
    delete p1;
    delete p2;

    loadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> read(ar.readObject());
        std::unique_ptr<CObject> first(ar.readObject());
        std::unique_ptr<CObject> second(ar.readObject());
        auto* a = dynamic_cast<TPoint*>(first.get());
        auto* b = dynamic_cast<TPoint*>(second.get());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->x, 1);
        EXPECT_EQ(b->x, 2);
        EXPECT_EQ(ar.readObject(), a);
    });
}

TEST_F(ArchiveTest, ElementCounts)
{
    struct Row
    {
        qint64 count;
        const char* hex;
    } rows[] = {{0, "00 00"}, {1, "01 00"}, {65534, "FE FF"}, {65535, "FF FF FF FF 00 00"},
        {70000, "FF FF 70 11 01 00"}};
    for (const Row& row : rows) {
        const QByteArray bytes = storeBytes([&](CArchive& ar) { ar.writeElementCount(row.count); });
        EXPECT_EQ(toHex(bytes), toHex(fromHex(row.hex))) << row.count;
        // Followed by one byte per element, the count reads back.
        loadBytes(bytes + QByteArray(int(row.count), 'x'),
            [&](CArchive& ar) { EXPECT_EQ(ar.readElementCount(), row.count); });
    }
}

TEST_F(ArchiveTest, CountsBeyondTheDataAreRefused)
{
    const char* rows[] = {"05 00 01 02", "FF FF FF FF FF 7F", "FF FF FF FF FF FF", "FF FF 01", "01", ""};
    for (const char* hex : rows)
        loadBytes(fromHex(hex),
            [&](CArchive& ar) { EXPECT_THROW(ar.readElementCount(), MArchiveEndOfFile) << hex; });
    loadBytes(fromHex("08 00 01 02 03 04 05 06 07 08"), [](CArchive& ar) {
        EXPECT_EQ(ar.readElementCount(), 8);
        EXPECT_EQ(ar.bytesLeft(), 8);
        EXPECT_NO_THROW(ar.requireItems(2, 4));
        EXPECT_THROW(ar.requireItems(3, 4), MArchiveEndOfFile);
        EXPECT_THROW(ar.requireItems(-1), MArchiveEndOfFile);
    });
}

TEST_F(ArchiveTest, Primitives)
{
    struct Row
    {
        std::function<void(CArchive&)> write;
        const char* hex;
    } rows[] = {
        {[](CArchive& ar) { ar.writeInt8(-1); }, "FF"},
        {[](CArchive& ar) { ar.writeBool(true); }, "01"},
        {[](CArchive& ar) { ar << false; }, "00"},
        {[](CArchive& ar) { ar.writeInt16(0x1234); }, "34 12"},
        {[](CArchive& ar) { ar << quint16(0xFFFE); }, "FE FF"},
        {[](CArchive& ar) { ar.writeInt32(-2); }, "FE FF FF FF"},
        {[](CArchive& ar) { ar << quint32(0x01020304); }, "04 03 02 01"},
        {[](CArchive& ar) { ar.writeInt64(0x0102030405060708LL); }, "08 07 06 05 04 03 02 01"},
        {[](CArchive& ar) { ar.writeDouble(1.0); }, "00 00 00 00 00 00 F0 3F"},
        {[](CArchive& ar) { ar << 0.1; }, "9A 99 99 99 99 99 B9 3F"},
        {[](CArchive& ar) { ar << 'A'; }, "41"},
        {[](CArchive& ar) { ar << "ab"; }, "02 61 62"},
        {[](CArchive& ar) { ar.writeRaw("xyz", 3); }, "78 79 7A"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(toHex(storeBytes(row.write)), toHex(fromHex(row.hex))) << row.hex;

    loadBytes(fromHex("FF 02 34 12 FE FF FF FF 08 07 06 05 04 03 02 01 00 00 00 00 00 00 F0 3F 78 79"),
        [](CArchive& ar) {
            EXPECT_EQ(ar.readInt8(), -1);
            EXPECT_TRUE(ar.readBool()); // any non-zero byte
            EXPECT_EQ(ar.readInt16(), 0x1234);
            qint32 value = 0;
            ar.readLong(value);
            EXPECT_EQ(value, -2);
            EXPECT_EQ(ar.readInt64(), 0x0102030405060708LL);
            EXPECT_EQ(ar.readDouble(), 1.0);
            char raw[4] = {};
            EXPECT_EQ(ar.readRaw(raw, 4), 2);
            EXPECT_EQ(std::string(raw), "xy");
            // Past the end plain values read as 0 and raise nothing.
            EXPECT_EQ(ar.readInt32(), 0);
            EXPECT_EQ(ar.readDouble(), 0.0);
            EXPECT_TRUE(ar.hasReadPastEnd());
        });
}

// A capped read keeps a whole-character prefix and leaves the archive after the stored text, so
// what follows reads as it would after a whole read.
TEST_F(ArchiveTest, CappedStringReadKeepsWholeCharactersAndPassesOverTheRest)
{
    struct Case
    {
        const char* name;
        QByteArray stored;
        int maxBytes;
        QByteArray kept;
    };
    const QByteArray long300 = QByteArray(300, 'b'); // a 3-byte length prefix
    const Case cases[] = {
        {"shorter than the cap", "abc", 10, "abc"},
        {"at the cap", "abcd", 4, "abcd"},
        {"cut", "abcdef", 2, "ab"},
        {"cap 0", "abc", 0, ""},
        {"long prefix cut", long300, 5, "bbbbb"},
        {"cut inside a 2-byte character", "a\xC3\xA9\xC3\xA9", 4, "a\xC3\xA9"},
        {"cut inside a 3-byte character", "\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},
        {"cut inside a 4-byte character", "a\xF0\x9D\x91\xA5", 4, "a"},
        {"cut after a whole character", "\xC3\xA9\xC3\xA9", 2, "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = storeBytes([&](CArchive& ar) {
            ar.writeString(CString(c.stored));
            ar.writeInt32(0x11223344);
        });
        loadBytes(bytes, [&](CArchive& ar) {
            CString text("old");
            ar.readString(text, c.maxBytes);
            EXPECT_EQ(text.toByteArray(), c.kept) << c.name;
            EXPECT_EQ(ar.readInt32(), 0x11223344) << c.name;
            EXPECT_FALSE(ar.hasReadPastEnd()) << c.name;
        });
    }
    // An older encoding cut short is still repaired as before, its last byte kept.
    loadBytes(storeBytes([](CArchive& ar) { ar.writeString(CString(QByteArray("caf\xE9 \xE9t\xE9"))); }),
        [](CArchive& ar) {
            CString text;
            ar.readString(text, 6);
            EXPECT_EQ(text.toByteArray(), QByteArray("caf\xC3\xA9 \xC3\xA9"));
        });
    // A text announced longer than the data is damage, cut or not.
    QByteArray truncated = storeBytes([&](CArchive& ar) { ar.writeString(CString(long300)); });
    truncated.chop(10);
    loadBytes(truncated, [](CArchive& ar) {
        CString text;
        ar.readString(text, 5);
        EXPECT_TRUE(ar.hasReadPastEnd());
    });
}

TEST_F(ArchiveTest, IntPointsAndRectsAreBareInt32s)
{
    const MIntPoint point(-2, 0x01020304);
    const MIntRect rect(1, 2, 3, 4);
    const QByteArray bytes = storeBytes([&](CArchive& ar) { ar << point << rect; });
    EXPECT_EQ(toHex(bytes),
        toHex(fromHex("FE FF FF FF 04 03 02 01"
                      " 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00")));
    loadBytes(bytes, [&](CArchive& ar) {
        MIntPoint readPoint;
        MIntRect readRect;
        ar >> readPoint >> readRect;
        EXPECT_EQ(readPoint, point);
        EXPECT_EQ(readRect, rect);
        EXPECT_FALSE(ar.hasReadPastEnd());
        // Cut short: the missing edges read as 0.
        ar >> readRect;
        EXPECT_EQ(readRect, MIntRect());
    });
}

TEST_F(ArchiveTest, ClassNameLengthLimit)
{
    const std::string name63(63, 'N');
    const std::string name64(64, 'N');
    const QByteArray ok = fromHex("FF FF 01 00 3F 00") + QByteArray(name63.c_str());
    loadBytes(ok, [](CArchive& ar) {
        std::unique_ptr<CObject> read(ar.readObject());
        EXPECT_NE(dynamic_cast<TEmpty*>(read.get()), nullptr);
    });
    EXPECT_TRUE(throwsOn<MArchiveUnknownClass>(fromHex("FF FF 01 00 40 00") + QByteArray(name64.c_str())));
}

TEST_F(ArchiveTest, DamagedDataRaisesTheRightException)
{
    const QByteArray point = "FF FF 01 00 06 00 " + hexName("TPoint") + " 01 00 00 00 05 00 00 00";
    struct Row
    {
        const char* what;
        QByteArray hex;
        bool (*raises)(const QByteArray&);
    } rows[] = {
        {"no data", "", &throwsOn<MArchiveEndOfFile>},
        {"cut tag", "FF", &throwsOn<MArchiveEndOfFile>},
        {"cut wide tag", "FF 7F 01", &throwsOn<MArchiveEndOfFile>},
        {"cut class record", "FF FF 01 00", &throwsOn<MArchiveUnknownClass>},
        {"cut class name", "FF FF 01 00 06 00 54 50 6F", &throwsOn<MArchiveUnknownClass>},
        {"unknown class", "FF FF 01 00 06 00 " + hexName("TNoSuch"), &throwsOn<MArchiveUnknownClass>},
        {"name differing in case", "FF FF 01 00 06 00 " + hexName("tpoint"), &throwsOn<MArchiveUnknownClass>},
        {"NUL inside the name", "FF FF 01 00 06 00 54 50 00 69 6E 74", &throwsOn<MArchiveUnknownClass>},
        {"schema other than the record's", "FF FF 02 00 06 00 " + hexName("TPoint"),
            &throwsOn<MArchiveUnknownSchema>},
        {"class index 0", "00 80", &throwsOn<MArchiveInvalidIndex>},
        {"class index beyond the map", "05 80", &throwsOn<MArchiveInvalidIndex>},
        {"object index beyond the map", "05 00", &throwsOn<MArchiveInvalidIndex>},
        {"wide index of all ones", "FF 7F FF FF FF FF", &throwsOn<MArchiveInvalidIndex>},
        {"object tag naming a class", point + " 01 00", &throwsOn<MArchiveBadIndex>},
        {"class tag naming an object", point + " 02 80", &throwsOn<MArchiveBadIndex>},
        {"class without factory", "FF FF 01 00 0A 00 " + hexName("TNoFactory"),
            &throwsOn<MArchiveCreateObjectFailed>},
        {"CObject itself", "FF FF FF FF 07 00 " + hexName("CObject"), &throwsOn<MArchiveCreateObjectFailed>},
        {"newer class version", "FF FF 01 00 06 00 " + hexName("TPoint") + " 02 00 00 00",
            &throwsOn<MLoadingFutureVersionException>},
        {"list count beyond the data", "FF FF 00 00 07 00 " + hexName("TObList") + " 10 27 00 00",
            &throwsOn<MArchiveEndOfFile>},
        {"object fields cut short", "FF FF 01 00 06 00 " + hexName("TPoint") + " 01 00 00 00 05 00",
            &throwsOn<MArchiveEndOfFile>},
        {"list cut after its first element", "FF FF 00 00 07 00 " + hexName("TObList") + " 03 00 " + point,
            &throwsOn<MArchiveEndOfFile>},
    };
    for (const Row& row : rows) {
        g_live = 0;
        EXPECT_TRUE(row.raises(fromHex(row.hex.constData()))) << row.what;
        EXPECT_EQ(g_live, 0) << row.what;
    }
}

TEST_F(ArchiveTest, ModeAndSchemaErrors)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TPoint point;
    {
        CArchive loading(&buffer, CArchive::Loading);
        EXPECT_THROW(loading.writeObject(&point), MArchiveWrongMode);
        EXPECT_THROW(loading.WriteClass(&TPoint::classRecord), MArchiveWrongMode);
    }
    {
        CArchive storing(&buffer, CArchive::Storing);
        EXPECT_THROW(storing.readObject(), MArchiveWrongMode);
        EXPECT_THROW(storing.WriteClass(nullptr), MArchiveNullClass);
        TUnstorable unstorable;
        EXPECT_THROW(storing.writeObject(&unstorable), MArchiveInvalidSchema);
    }
    loadBytes(fromHex("02 00"),
        [](CArchive& ar) { EXPECT_THROW(ar.readObject(&TUnstorable::classRecord), MArchiveInvalidSchema); });
    loadBytes(fromHex("02 00"), [](CArchive& ar) {
        quint32 schema = 0;
        EXPECT_THROW(ar.readClass(nullptr, &schema, nullptr), MArchiveUnexpectedTagType);
    });
    // After detaching there is nothing to read from.
    loadBytes(fromHex("02 00"), [](CArchive& ar) {
        ar.detachDevice();
        EXPECT_THROW(ar.readObject(), MArchiveEndOfFile);
        EXPECT_THROW(ar.readElementCount(), MArchiveEndOfFile);
    });
    // A plain CObject is written under its own name and cannot come back.
    CObject plain;
    const QByteArray stored = storeBytes([&](CArchive& ar) { ar.writeObject(&plain); });
    EXPECT_EQ(
        toHex(stored), toHex(fromHex(QByteArray("FF FF FF FF 07 00 " + hexName("CObject")).constData())));
}

TEST_F(ArchiveTest, VersionableClassKeepsTheStoredSchema)
{
    TVersionable::seenSchemas.clear();
    const QByteArray bytes
        = fromHex(QByteArray("FF FF 05 00 0C 00 " + hexName("TVersionable") + " 01 80").constData());
    loadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> a(ar.readObject());
        std::unique_ptr<CObject> b(ar.readObject());
        EXPECT_NE(a, nullptr);
        EXPECT_NE(b, nullptr);
        EXPECT_EQ(ar.currentSchema(), -1);
    });
    EXPECT_EQ(TVersionable::seenSchemas, (std::vector<int> {5, 5}));
}

TEST_F(ArchiveTest, CheckedReadsRefuseOtherClasses)
{
    // A pair whose first field holds a node instead of a point.
    auto* pair = new TPointPair;
    pair->first = new TNode;
    QByteArray bytes = storeBytes([&](CArchive& ar) { ar.writeObject(pair); });
    delete pair;
    EXPECT_TRUE(throwsOn<MArchiveUnexpectedClass>(bytes));
    EXPECT_EQ(g_live, 0);

    // A subclass is accepted.
    pair = new TPointPair;
    pair->first = new TDerivedPoint;
    pair->second = new TPoint(4);
    bytes = storeBytes([&](CArchive& ar) { ar.writeObject(pair); });
    delete pair;
    loadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<TPointPair> read(ar.readObjectOf<TPointPair>());
        ASSERT_NE(read, nullptr);
        EXPECT_NE(dynamic_cast<TDerivedPoint*>(read->first), nullptr);
        EXPECT_EQ(static_cast<TPoint*>(read->second)->x, 4);
    });

    // Two owners of one object: the second reference is refused, nothing is freed twice.
    pair = new TPointPair;
    pair->first = new TPoint(1);
    pair->second = pair->first;
    bytes = storeBytes([&](CArchive& ar) { ar.writeObject(pair); });
    delete pair;
    EXPECT_TRUE(throwsOn<MArchiveBadIndex>(bytes));
    EXPECT_EQ(g_live, 0);

    // The required-class form checks before anything is made.
    auto* node = new TNode;
    bytes = storeBytes([&](CArchive& ar) { ar.writeObject(node); });
    delete node;
    loadBytes(bytes, [](CArchive& ar) {
        EXPECT_THROW(ar.readObject(&TPoint::classRecord), MArchiveUnexpectedClass);
        EXPECT_EQ(g_live, 0);
    });
    auto* derived = new TDerivedPoint;
    bytes = storeBytes([&](CArchive& ar) {
        ar.writeObject(derived);
        ar.writeObject(derived);
    });
    delete derived;
    loadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> read(ar.readObject(&TPoint::classRecord));
        EXPECT_NE(read, nullptr);
        // A shared read may return the earlier object, but still of the right class.
        EXPECT_EQ(ar.readSharedObjectOf<TPoint>(), read.get());
    });
    loadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<TPoint> read(ar.readObjectOf<TPoint>());
        EXPECT_THROW(ar.readSharedObjectOf<TNode>(), MArchiveUnexpectedClass);
        EXPECT_EQ(g_live, 1); // the earlier object is left to its owner
    });
    // A fresh object of the wrong class from a shared read is not left behind either.
    bytes = storeBytes([](CArchive& ar) {
        TPoint p;
        ar.writeObject(&p);
    });
    loadBytes(
        bytes, [](CArchive& ar) { EXPECT_THROW(ar.readSharedObjectOf<TNode>(), MArchiveUnexpectedClass); });
}

namespace {

// depth boxes, each holding the next, around a point.
std::unique_ptr<TBox> chainOfBoxes(int depth)
{
    auto top = std::make_unique<TBox>();
    TBox* current = top.get();
    for (int i = 1; i < depth; ++i) {
        auto* inner = new TBox;
        current->child = inner;
        current = inner;
    }
    current->child = new TPoint(9);
    return top;
}

// The bytes of such a chain, written a box header at a time: the writer refuses to store the
// chain itself that deep, and the reader must still refuse the record when it meets one.
QByteArray forgedChainOfBoxes(int depth)
{
    return storeBytes([&](CArchive& ar) {
        for (int i = 0; i < depth; ++i) {
            ar.WriteClass(TBox::staticRuntimeClass());
            ar.writeInt32(1);
        }
        TPoint point(9);
        ar.writeObject(&point);
    });
}

} // namespace

TEST_F(ArchiveTest, NestingDepthIsBounded)
{
    // depth boxes plus the point inside them: maxObjectDepth levels store and load.
    const std::unique_ptr<TBox> deepest = chainOfBoxes(CArchive::maxObjectDepth - 1);
    const QByteArray stored = storeBytes([&](CArchive& ar) { ar.writeObject(deepest.get()); });
    EXPECT_EQ(stored, forgedChainOfBoxes(CArchive::maxObjectDepth - 1));
    loadBytes(stored, [](CArchive& ar) {
        std::unique_ptr<CObject> read(ar.readObject());
        EXPECT_NE(read, nullptr);
    });
    EXPECT_EQ(CArchive::storedDepth(deepest.get()), CArchive::maxObjectDepth);
    EXPECT_TRUE(throwsOn<MArchiveTooDeep>(forgedChainOfBoxes(CArchive::maxObjectDepth)));
    EXPECT_TRUE(throwsOn<MArchiveTooDeep>(forgedChainOfBoxes(1000)));
}

// What the reader would refuse, the writer refuses to write, owned, shared or null alike: a
// record too deep to read never reaches a file.
TEST_F(ArchiveTest, TheWriterKeepsTheReadersDepth)
{
    const std::unique_ptr<TBox> tooDeep = chainOfBoxes(CArchive::maxObjectDepth);
    for (bool owned : {false, true}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::Storing);
        EXPECT_THROW(
            owned ? ar.writeOwnedObject(tooDeep.get()) : ar.writeObject(tooDeep.get()), MArchiveTooDeep)
            << owned;
        ar.detachDevice();
    }
    EXPECT_EQ(CArchive::storedDepth(tooDeep.get()), CArchive::maxThreadObjectDepth + 1);
    // The last box holds nothing: at the limit a null is still a reference the reader checks.
    TBox* last = tooDeep.get();
    while (dynamic_cast<TBox*>(last->child))
        last = static_cast<TBox*>(last->child);
    delete last->child;
    last->child = nullptr;
    EXPECT_EQ(CArchive::storedDepth(tooDeep.get()), CArchive::maxThreadObjectDepth + 1);
    EXPECT_EQ(CArchive::storedDepth(tooDeep->child), CArchive::maxThreadObjectDepth);
    EXPECT_EQ(g_live, CArchive::maxObjectDepth);
}

TEST_F(ArchiveTest, FailedLoadReleasesWhatItMade)
{
    // Box, box, point of a newer version: the inner objects are made, then the failure unwinds.
    QByteArray bytes = forgedChainOfBoxes(3);
    const int versionAt = bytes.size() - 8;
    bytes[versionAt] = 2;
    EXPECT_TRUE(throwsOn<MLoadingFutureVersionException>(bytes));
    EXPECT_EQ(g_live, 0);

    // A list whose third element is damaged: the two already read go with the list.
    auto* list = new TObList;
    list->items = {new TPoint(1), new TPoint(2), new TPoint(3)};
    bytes = storeBytes([&](CArchive& ar) { ar.writeObject(list); });
    delete list;
    bytes.chop(8);
    bytes.append(fromHex("07 00 00 00 03 00 00 00")); // the third point claims a newer version
    EXPECT_TRUE(throwsOn<MLoadingFutureVersionException>(bytes));
    EXPECT_EQ(g_live, 0);
}

TEST_F(ArchiveTest, MapEntriesOfFailedObjectsBecomeNull)
{
    // Box holding a point of a newer version, read inside a try; the box was index 2.
    QByteArray bytes = forgedChainOfBoxes(1);
    bytes[bytes.size() - 8] = 2;
    bytes.append(fromHex("02 00"));
    loadBytes(bytes, [](CArchive& ar) {
        EXPECT_THROW(ar.readObject(), MLoadingFutureVersionException);
        EXPECT_EQ(g_live, 0);
        char skipped[4];
        ar.readRaw(skipped, 4); // the point's x
        // A reference to the box that was released gives null, not a dangling pointer.
        EXPECT_EQ(ar.readObject(), nullptr);
    });
}

TEST_F(ArchiveTest, CheckedReadRefusesAListBeforeLoadingIt)
{
    // A pair whose first point is a list of points.  The list would load its elements and then,
    // refused, free only itself (lists do not own): the class is checked before it is made.
    const QByteArray bytes = fromHex(QByteArray("FF FF 01 00 0A 00 " + hexName("TPointPair") + " 01 00 00 00"
        + " FF FF 00 00 07 00 " + hexName("CObList") + " 01 00" + " FF FF 01 00 06 00 " + hexName("TPoint")
        + " 01 00 00 00 05 00 00 00 00 00")
                                         .constData());
    EXPECT_TRUE(throwsOn<MArchiveUnexpectedClass>(bytes));
    EXPECT_EQ(g_live, 0);
}

// Inputs the fuzz target found; each must load or fail cleanly, freeing everything.
TEST_F(ArchiveTest, FuzzFindings)
{
    const char* findings[] = {
        // A list standing where a FuzzNode child is expected leaked the list's elements.
        "FF FF 01 00 08 00 46 75 7A 7A 4E 6F 64 65 01 00 00 00 03 74 F2 70 03 45 00 00 00 00 00 00 00 00 E0 "
        "3F 01 "
        "00 04 00 FF FF 00 00 07 00 43 4F 62 4C 69 73 74 03 00 00 00 FF FF 01 00 08 00 46 75 7A 7A 4E 6F 64 "
        "65 01 "
        "00 00 00 02 00 43 00 00 18 60 00 B0 03 54 00 00 00 00 00 00 FF FF 01 00 08 00 46 75 7A 7A 4E 6F 64 "
        "65 01 "
        "00 00 00 03 74 6F 70 03 00 00 00 00 00 00 04 00 00 00 3F 09 00 04 00 01 80 01 00 00 00 05 63 68 00 "
        "00 00 "
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 4F 00 46 75 7A 00 C3 05 A9 00 "
        "00 00 "
        "15 65 69 73 3F 00 00 00 00 00 00 02 80 01 01 FB 9C 97 69 6C 64 00 00 FE FF FF FF 00 01",
    };
    for (const char* hex : findings) {
        g_live = 0;
        loadBytes(fromHex(hex), [](CArchive& ar) {
            try {
                for (int i = 0; i < 4 && ar.bytesLeft() > 0; ++i) {
                    CObList::OwningLoad owning(ar);
                    FuzzNode::releaseObject(ar.readOwnedObject());
                }
            } catch (const MArchiveException&) {
            } catch (const MLoadingFutureVersionException&) {
            }
        });
        EXPECT_EQ(g_live, 0) << hex;
    }
}

namespace {

// Hands out its bytes a few at a time and cannot seek, like a pipe or a socket.
class TrickleDevice : public QIODevice
{
public:
    explicit TrickleDevice(const QByteArray& bytes)
        : m_bytes(bytes)
    {
        open(QIODevice::ReadWrite);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_pos + QIODevice::bytesAvailable(); }
    QByteArray written;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(qMin<qint64>(maxSize, 7), m_bytes.size() - m_pos);
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char* data, qint64 size) override
    {
        written.append(data, int(size));
        return size;
    }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

// A list of points long enough to cross the archive's read-ahead blocks, and four bytes after it.
QByteArray longListAndATail(int points)
{
    auto* list = new TObList;
    for (int i = 0; i < points; ++i)
        list->items.append(new TPoint(i));
    QByteArray bytes = storeBytes([&](CArchive& ar) {
        ar.writeObject(list);
        ar.writeObject(list->items[points / 2]);
    });
    delete list;
    return bytes + "tail";
}

void expectLongList(CArchive& ar, int points)
{
    std::unique_ptr<CObject> read(ar.readObject());
    auto* list = dynamic_cast<TObList*>(read.get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), points);
    for (int i = 0; i < points; ++i)
        ASSERT_EQ(static_cast<TPoint*>(list->items[i])->x, i);
    EXPECT_EQ(ar.readObject(), list->items[points / 2]);
    EXPECT_EQ(ar.bytesLeft(), 4);
}

} // namespace

// The archive reads ahead of the device and writes through a block of its own; whatever the
// device, the objects are the same and the device is left just behind what the archive took.
TEST_F(ArchiveTest, EveryKindOfDeviceReadsAndWritesTheSame)
{
    constexpr int points = 3000; // about 30 KB
    const QByteArray bytes = longListAndATail(points);

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(bytes);
    file.seek(0);
    {
        CArchive ar(&file, CArchive::Loading);
        expectLongList(ar, points);
        ar.detachDevice();
    }
    EXPECT_EQ(file.read(4), QByteArray("tail"));

    TrickleDevice trickle(bytes);
    {
        CArchive ar(&trickle, CArchive::Loading);
        expectLongList(ar, points);
        ar.detachDevice();
    }
    EXPECT_EQ(trickle.read(4), QByteArray("tail"));

    // Writing: nothing is lost on a device that takes any amount.
    {
        auto* list = new TObList;
        for (int i = 0; i < points; ++i)
            list->items.append(new TPoint(i));
        CArchive ar(&trickle, CArchive::Storing);
        ar.writeObject(list);
        ar.writeObject(list->items[points / 2]);
        ar.detachDevice();
        delete list;
    }
    EXPECT_EQ(toHex(trickle.written + "tail"), toHex(bytes));
}

// Asking for the device hands the position over both ways, so a caller may read or write the
// device between archive operations.
TEST_F(ArchiveTest, TheDeviceTakesOverWhereTheArchiveIs)
{
    QByteArray stored;
    {
        QBuffer buffer(&stored);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::Storing);
        ar.writeInt32(1);
        ar.device()->write("xy");
        ar.writeInt16(2);
        // Not detached: the destructor writes what is held.
    }
    EXPECT_EQ(toHex(stored), QStringLiteral("01 00 00 00 78 79 02 00"));

    loadBytes(stored, [](CArchive& ar) {
        EXPECT_EQ(ar.readInt32(), 1);
        EXPECT_EQ(ar.device()->read(1), QByteArray("x"));
        EXPECT_EQ(ar.bytesLeft(), 3);
        EXPECT_TRUE(ar.skipRaw(1));
        quint16 peeked = 0;
        EXPECT_TRUE(ar.peekInt16(&peeked));
        EXPECT_EQ(peeked, 2);
        EXPECT_EQ(ar.device()->pos(), 6);
        EXPECT_EQ(ar.readInt16(), 2);
        EXPECT_FALSE(ar.peekInt16(&peeked));
        EXPECT_FALSE(ar.skipRaw(1));
        EXPECT_FALSE(ar.hasReadPastEnd());
        EXPECT_EQ(ar.device()->pos(), 8);
    });
}

} // namespace test_carchive
