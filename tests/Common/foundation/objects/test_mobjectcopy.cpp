// Deep copies through the archive, an object's fields as bytes, and byte blocks.
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mobjectcopy.h"

#include "archivesupport.h"
#include "testsupport.h"

#include <QBuffer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <zlib.h>

namespace test_mobjectcopy {

using testsupport::fromHex;
using testsupport::toHex;

namespace copytest {

// Counts its live instances, so the tests can see leaks and double deletes. The destructor leaves
// the linked item alone, since whoever holds that item frees it.
class XItem : public CObject
{
    KELBOR_DECLARE_SERIAL(XItem)
public:
    XItem() { ++alive; }
    XItem(const char* nameText, qint32 number)
        : name(nameText)
        , value(number)
    {
        ++alive;
    }
    ~XItem() override { --alive; }
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar << qint32(1) << name << value;
            ar.writeObject(link);
        } else {
            qint32 version = 0;
            ar >> version >> name >> value;
            // The link may lead to an item that something else owns, or to this very item while it
            // is still being read, so it is read as a shared object. The field order must match
            // the storing branch.
            link = ar.readSharedObjectOf<XItem>();
        }
    }
    CString name;
    qint32 value = 0;
    // Not owned: may point at itself or at a sibling.
    XItem* link = nullptr;
    static int alive;
};
int XItem::alive = 0;

// Reads more than it writes, as a class with a mismatched Serialize would.
class XFaulty : public CObject
{
    KELBOR_DECLARE_SERIAL(XFaulty)
public:
    void Serialize(CArchive& ar) override
    {
        // Stores four bytes but asks for an object behind them on loading. As the last thing in
        // the archive this runs past the end.
        if (ar.isStoring()) {
            ar << qint32(1);
        } else {
            ar.readInt32();
            delete ar.readObject();
        }
    }
};

// Stored by a later release.
class XFuture : public CObject
{
    KELBOR_DECLARE_SERIAL(XFuture)
public:
    void Serialize(CArchive& ar) override
    {
        // Writes version 2 but accepts nothing above 1, so its own bytes look like those of a
        // newer release when they are loaded.
        if (ar.isStoring()) {
            ar << qint32(2);
        } else if (ar.readInt32() > 1) {
            throwFutureVersion();
        }
    }
};

class XVersionOnly : public CObject
{
    KELBOR_DECLARE_SERIAL(XVersionOnly)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring())
            ar << qint32(1);
        else
            ar.readInt32();
    }
};

KELBOR_IMPLEMENT_SERIAL(XItem, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(XFaulty, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(XFuture, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(XVersionOnly, CObject, 1)

} // namespace copytest

using namespace copytest;

class ItemCount : public ::testing::Test
{
protected:
    void SetUp() override { XItem::alive = 0; }
    void TearDown() override { EXPECT_EQ(XItem::alive, 0) << "items leaked or freed twice"; }
};

namespace {

using testsupport::loadBytes;
using testsupport::storeBytes;

QByteArray zlibInflate(const QByteArray& stream, int expectedSize)
{
    QByteArray out(expectedSize, '\0');
    // uncompress takes the room available in this variable and returns the number of bytes
    // produced in it. A stream that needs more than expectedSize is an error, and the text
    // returned then cannot match the expected bytes.
    uLongf outSize = uLongf(expectedSize);
    const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize,
        reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size()));
    if (rc != Z_OK)
        return QByteArray("zlib error");
    out.resize(int(outSize));
    return out;
}

} // namespace

TEST(CloneObject, NullGivesNull)
{
    EXPECT_EQ(cloneObject(nullptr), nullptr);
}

TEST_F(ItemCount, CopyIsDeepAndIndependent)
{
    XItem source("first", 42);
    std::unique_ptr<XItem> copy(cloneObjectOf(&source));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), &source);
    EXPECT_EQ(copy->name, "first");
    EXPECT_EQ(copy->value, 42);
    copy->name.append(" changed");
    EXPECT_EQ(source.name, "first");
}

TEST_F(ItemCount, SharedNodesStayShared)
{
    XItem item("shared", 1);
    CObList list;
    list.append(&item);
    list.append(&item);
    std::unique_ptr<CObList> copy(cloneObjectOf(&list));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->count(), 2);
    // The item stands in the list twice and must be copied once. The live count of 2 is the source
    // item plus that one copy.
    EXPECT_EQ(copy->head(), copy->tail());
    EXPECT_NE(copy->head(), &item);
    EXPECT_EQ(XItem::alive, 2);
    copy->deleteAllElements();
}

TEST_F(ItemCount, ReferencesInsideTheGraphPointIntoTheCopy)
{
    XItem a("a", 1);
    XItem b("b", 2);
    // An item linked to itself meets its own reference while its fields are still being read, so
    // the new object has to be known to the archive before that. The second item's link must lead
    // to the copied first item, not to the source.
    a.link = &a;
    b.link = &a;
    CObList list;
    list.append(&a);
    list.append(&b);
    std::unique_ptr<CObList> copy(cloneObjectOf(&list));
    ASSERT_TRUE(copy);
    auto* ca = dynamic_cast<XItem*>(copy->head());
    auto* cb = dynamic_cast<XItem*>(copy->tail());
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->link, ca);
    EXPECT_EQ(cb->link, ca);
    copy->deleteAllElements();
}

// A load that fails part way frees everything it made; the exception reaches the caller.
TEST_F(ItemCount, FailedLoadLeavesNothingBehind)
{
    XItem first("first", 1);
    XItem second("second", 2);
    XFaulty faulty;
    XFuture future;
    CObList faultyList;
    faultyList.append(&first);
    faultyList.append(&second);
    // The faulty object comes last, so two items are already built when the read runs off the end.
    // The count of 2 afterwards is the two source items.
    faultyList.append(&faulty);
    CObList futureList;
    futureList.append(&first);
    futureList.append(&future);

    EXPECT_THROW(delete cloneObject(&faultyList), MArchiveEndOfFile);
    EXPECT_EQ(XItem::alive, 2);
    // The class's own exception must arrive unchanged, not turned into an archive exception.
    EXPECT_THROW(delete cloneObject(&futureList), MLoadingFutureVersionException);
    EXPECT_EQ(XItem::alive, 2);
    EXPECT_THROW(delete cloneObject(&faulty), MArchiveEndOfFile);
}

// An object of a class without its own record is stored as a CObject, which cannot be made.
TEST(CloneObject, UnregisteredClassRaises)
{
    // Storing succeeds; the failure comes on loading, because the CObject record has no factory.
    CObject plain;
    EXPECT_THROW(delete cloneObject(&plain), MArchiveCreateObjectFailed);
}

TEST(SerializeToBytes, WritesOnlyTheFields)
{
    XVersionOnly object;
    EXPECT_EQ(toHex(serializeToBytes(object)), "01 00 00 00");
    // The 14 bytes are the version in four, the length 03 and the letters abc, the value 7 in
    // four, and 00 00 for the null link. No class record precedes them.
    XItem item("abc", 7);
    EXPECT_EQ(toHex(serializeToBytes(item)), "01 00 00 00 03 61 62 63 07 00 00 00 00 00");
}

// qCompress frames a zlib stream with the big-endian uncompressed length.
TEST(SerializeToBytes, CompressedBytesInflateBack)
{
    XItem item("a longer name that repeats, repeats, repeats, repeats", 123456);
    const QByteArray plain = serializeToBytes(item);
    // Level -1 is zlib's default, 0 stores without compressing, 1 is the fastest and 9 packs
    // tightest.
    for (int level : {-1, 0, 1, 9}) {
        const QByteArray packed = serializeToBytes(item, true, level);
        EXPECT_EQ(qUncompress(packed), plain) << level;
        ASSERT_GT(packed.size(), 4);
        // Each byte goes through quint8 first. Where char is signed, a byte from 0x80 up would
        // otherwise be sign-extended and spoil the sum.
        const quint32 length = (quint32(quint8(packed[0])) << 24) | (quint32(quint8(packed[1])) << 16)
            | (quint32(quint8(packed[2])) << 8) | quint32(quint8(packed[3]));
        EXPECT_EQ(length, quint32(plain.size())) << level;
        EXPECT_EQ(zlibInflate(packed.mid(4), plain.size()), plain) << level;
    }
}

TEST(ReadByteBlock, ReadsIntoANewOrAGivenBuffer)
{
    // n = 0 still makes a buffer.
    loadBytes(fromHex("00 00 00 00 00 00 00 00"), [](CArchive& ar) {
        // A null pointer asks for a new buffer, which the caller then owns. An empty block still
        // gives an open buffer, not null.
        QBuffer* buffer = nullptr;
        readByteBlock(ar, buffer);
        ASSERT_NE(buffer, nullptr);
        EXPECT_TRUE(buffer->isOpen());
        EXPECT_TRUE(buffer->isWritable());
        EXPECT_TRUE(buffer->data().isEmpty());
        delete buffer;
    });
    // A given closed buffer is opened and written at its position.
    loadBytes(fromHex("03 00 00 00 00 00 00 00 41 42 43"), [](CArchive& ar) {
        QBuffer given;
        QBuffer* target = &given;
        readByteBlock(ar, target);
        EXPECT_EQ(target, &given);
        EXPECT_EQ(given.data(), QByteArray("ABC"));
        // The position stays behind the bytes written, so reading them back through the device
        // needs a seek first.
        EXPECT_EQ(given.pos(), 3);
    });
    // Longer than one copying step.
    QByteArray big(5000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    loadBytes(storeBytes([&](CArchive& ar) {
        // A block is its length as a 64-bit number, followed by the raw bytes.
        ar.writeInt64(big.size());
        ar.writeRaw(big.constData(), big.size());
    }),
        [&](CArchive& ar) {
            QBuffer* buffer = nullptr;
            ar >> buffer;
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(buffer->data(), big);
            delete buffer;
        });
}

TEST(ReadByteBlock, DamagedLengthsRaiseBeforeMakingAnything)
{
    // The first row claims four bytes and has three. The second claims 2^63 - 1, so the length
    // must be checked against what is left before any memory is taken for it. The third reads as
    // -1.
    const char* rows[] = {
        "04 00 00 00 00 00 00 00 41 42 43", // one byte short
        "FF FF FF FF FF FF FF 7F 41", // far beyond the data
        "FF FF FF FF FF FF FF FF", // negative
        "03 00 00", // the length itself is cut
    };
    for (const char* hex : rows) {
        loadBytes(fromHex(hex), [&](CArchive& ar) {
            QBuffer* buffer = nullptr;
            EXPECT_THROW(readByteBlock(ar, buffer), MArchiveEndOfFile) << hex;
            // The pointer must still be null after the exception, so the caller has nothing to
            // free.
            EXPECT_EQ(buffer, nullptr) << hex;
        });
    }
}

TEST(ByteBlocks, RoundTripWithoutMovingTheSource)
{
    QBuffer source;
    source.setData(QByteArray("payload"));
    source.open(QIODevice::ReadWrite);
    // Set off the start on purpose: the whole payload must be written, not just the part behind
    // position 3, and the position must be the same afterwards.
    source.seek(3);
    const QByteArray bytes = storeBytes([&](CArchive& ar) {
        ar << &source;
        // A null buffer is stored as length zero, so it comes back as an empty buffer rather than
        // as null.
        ar << static_cast<const QBuffer*>(nullptr);
    });
    EXPECT_EQ(source.pos(), 3);
    EXPECT_EQ(toHex(bytes), "07 00 00 00 00 00 00 00 70 61 79 6C 6F 61 64 00 00 00 00 00 00 00 00");
    loadBytes(bytes, [](CArchive& ar) {
        QBuffer* first = nullptr;
        QBuffer* second = nullptr;
        ar >> first >> second;
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->data(), QByteArray("payload"));
        EXPECT_TRUE(second->data().isEmpty());
        delete first;
        delete second;
    });
}

TEST(CopyBuffer, CopiesTheBytesIntoAnOpenBuffer)
{
    QBuffer source;
    source.setData(QByteArray("bytes"));
    // The source has not been opened; its bytes are copied all the same.
    std::unique_ptr<QBuffer> copy(copyBuffer(&source));
    EXPECT_EQ(copy->data(), QByteArray("bytes"));
    EXPECT_TRUE(copy->isOpen());
    EXPECT_TRUE(copy->isReadable() && copy->isWritable());
    copy->seek(0);
    // Overwrites the first letter in the copy, which would show in the source if the two shared
    // their data.
    copy->write("B");
    EXPECT_EQ(source.data(), QByteArray("bytes"));
    // A null source gives an empty buffer, so the caller always gets one to free.
    std::unique_ptr<QBuffer> empty(copyBuffer(nullptr));
    EXPECT_TRUE(empty->data().isEmpty());
}

} // namespace test_mobjectcopy
