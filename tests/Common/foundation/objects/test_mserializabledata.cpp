// Keyed typed values: byte-exact records, lookups, taking values out, and damaged input.
#include "foundation/objects/carchive.h"
#include "foundation/objects/clists.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/program/mlogfile.h"

#include "archivesupport.h"
#include "testsupport.h"
#include "xpoint.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace test_mserializabledata {

using testsupport::fromHex;
using testsupport::toHex;

namespace keyedtest {

// A class that keeps its settings in keyed values, as documents and question sets do.
class XHolder : public CObject
{
    KELBOR_DECLARE_SERIAL(XHolder)
public:
    // Writes an int32 before the helper's own record. Loading reads that number and drops it, but
    // must consume it so that the helper starts at its own version field.
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar << qint32(1);
            helper.store(ar);
        } else {
            ar.readInt32();
            helper.load(ar);
        }
    }
    MSerializeHelper helper;
};

KELBOR_IMPLEMENT_SERIAL(XHolder, CObject, 1)

// Owns one child object: nests objects within one archive.  forged more nests are written around
// the child as bare headers, for records deeper than the writer stores.
class XNest : public CObject
{
    KELBOR_DECLARE_SERIAL(XNest)
public:
    // Deletes the whole chain below it, as each nested child deletes its own child in turn.
    ~XNest() override { delete child; }
    void Serialize(CArchive& ar) override
    {
        if (ar.isStoring()) {
            ar << qint32(1);
            // Each round writes what a real XNest would put in front of its child: the class
            // header and the int32. With forged at 2, the bytes equal those of two further nests,
            // without the writer descending into them.
            for (int i = 0; i < forged; ++i) {
                ar.WriteClass(XNest::staticRuntimeClass());
                ar << qint32(1);
            }
            ar.writeObject(child);
        } else {
            ar.readInt32();
            // The nest takes ownership of the loaded object, and its destructor frees it. Forged
            // headers come back as real XNest objects here.
            child = ar.readOwnedObject();
        }
    }
    CObject* child = nullptr;
    int forged = 0;
};

KELBOR_IMPLEMENT_SERIAL(XNest, CObject, 1)

} // namespace keyedtest

using namespace keyedtest;

namespace {

using testsupport::storeBytes;

// The store must report success, so a test that compares the bytes also fails when store() returns
// false. Exceptions pass through to the caller.
QByteArray storedHelper(const MSerializeHelper& helper)
{
    return storeBytes([&](CArchive& ar) { EXPECT_TRUE(helper.store(ar)); });
}

// Loads the bytes into the helper; returns what load returned.  Exceptions pass.
bool loadHelper(MSerializeHelper& helper, const QByteArray& bytes, qint64* bytesLeft = nullptr)
{
    bool ok = false;
    // The number of unread bytes shows whether the load stopped exactly at the end of the record.
    // If the load throws, neither bytesLeft nor a return value is delivered.
    const qint64 left = testsupport::loadBytes(bytes, [&](CArchive& ar) { ok = helper.load(ar); });
    if (bytesLeft)
        *bytesLeft = left;
    return ok;
}

// A helper record around datum records.
QByteArray helperRecord(int count, const QByteArray& datums)
{
    QByteArray bytes = fromHex("01 00 00 00");
    // The count is written low byte first and is not compared with the datums given, so tests can
    // announce more than they supply. A count of -1 becomes FF FF FF FF.
    const quint32 n = quint32(count);
    bytes.append(char(n & 0xFF))
        .append(char((n >> 8) & 0xFF))
        .append(char((n >> 16) & 0xFF))
        .append(char(n >> 24));
    return bytes + datums;
}

// The second point is shorter than the first because its class has already been named in the same
// archive: a two-byte reference stands in for the class name.
const char* const listOfTwoPoints = "01 00 00 00"
                                    "FF FF 00 00 07 00 43 4F 62 4C 69 73 74 02 00"
                                    "FF FF 01 00 06 00 58 50 6F 69 6E 74 01 00 00 00 01 00 00 00 02 00 00 00"
                                    "03 80 01 00 00 00 03 00 00 00 04 00 00 00";

} // namespace

// Sends the program log to a temporary folder so that tests can read what was logged, and checks
// after each test that the number of live points is back at zero. Tests whose points live on the
// stack satisfy this too, since their locals are gone before TearDown runs.
class KeyedValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        XPoint::alive = 0;
        ASSERT_TRUE(m_dir.isValid());
        // The old path is kept before it is replaced, because the log object is shared by the
        // whole program and TearDown must put it back.
        m_savedPath = programLog()->path;
        programLog()->path = CString(m_dir.filePath("keyed.log"));
    }
    void TearDown() override
    {
        programLog()->path = m_savedPath;
        EXPECT_EQ(XPoint::alive, 0) << "points leaked or freed twice";
    }
    // Gives empty bytes when the file cannot be opened, so a check for a message fails instead of
    // passing when nothing was logged.
    QByteArray logText() const
    {
        QFile file(m_dir.filePath("keyed.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    CString m_savedPath;
};

TEST_F(KeyedValues, StoredRecordsAreByteExact)
{
    // One row per kind of value: fill puts it into an empty helper, and count and datums describe
    // the record that must come out.
    struct Row
    {
        const char* name;
        std::function<void(MSerializeHelper&)> fill;
        int count;
        const char* datums;
    };
    // Each datum is a version, a type code, a key with its length in front, and the value, low
    // bytes first. For INT, E1 2E 00 00 is 12001, the code listed under that name further down.
    // The RECT arguments 1, 2, 3, 4 come out as 2, 4, 1, 3, since the stored order differs from
    // the argument order.
    const Row rows[] = {
        {"empty", [](MSerializeHelper&) {}, 0, ""},
        {"INT", [](MSerializeHelper& h) { h.putInt("a", 5); }, 1,
            "01 00 00 00 E1 2E 00 00 01 61 05 00 00 00"},
        {"STRING", [](MSerializeHelper& h) { h.putString("s", "hi"); }, 1,
            "01 00 00 00 E2 2E 00 00 01 73 02 68 69"},
        {"RECT top, bottom, left, right", [](MSerializeHelper& h) { h.putRect("r", 1, 2, 3, 4); }, 1,
            "01 00 00 00 E4 2E 00 00 01 72 02 00 00 00 04 00 00 00 01 00 00 00 03 00 00 00"},
        {"SIZE", [](MSerializeHelper& h) { h.putSize("z", 640, 480); }, 1,
            "01 00 00 00 E5 2E 00 00 01 7A 80 02 00 00 E0 01 00 00"},
        {"BOOL", [](MSerializeHelper& h) { h.putBool("b", true); }, 1, "01 00 00 00 EC 2E 00 00 01 62 01"},
        {"null DATETIME", [](MSerializeHelper& h) { h.putDateTime("d", QDateTime()); }, 1,
            "01 00 00 00 E8 2E 00 00 01 64 FF FF FF FF 00 00 00 00"},
        {"DATETIME",
            [](MSerializeHelper& h) {
                // A fixed UTC moment makes the bytes independent of the machine's zone: 1000000000
                // is 0x3B9ACA00, stored as 00 CA 9A 3B.
                h.putDateTime("d", QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC));
            },
            1, "01 00 00 00 E8 2E 00 00 01 64 00 CA 9A 3B 00 00 00 00"},
        {"BUFFER", [](MSerializeHelper& h) { h.putBytes("f", "xyz"); }, 1,
            "01 00 00 00 E6 2E 00 00 01 66 03 00 00 00 00 00 00 00 78 79 7A"},
        {"duplicate key",
            [](MSerializeHelper& h) {
                // Putting a key again adds a second datum and does not replace the first, so the
                // record announces two.
                h.putInt("k", 1);
                h.putInt("k", 2);
            },
            2, "01 00 00 00 E1 2E 00 00 01 6B 01 00 00 00 01 00 00 00 E1 2E 00 00 01 6B 02 00 00 00"},
    };
    for (const Row& row : rows) {
        MSerializeHelper helper;
        row.fill(helper);
        // Comparing hex text lets a failure show the differing bytes in readable form.
        EXPECT_EQ(toHex(storedHelper(helper)), toHex(helperRecord(row.count, fromHex(row.datums))))
            << row.name;
    }
}

// The OBJECT value is its own archive inside a byte block: int32 1, then the object reference.
TEST_F(KeyedValues, ObjectValueIsANestedArchive)
{
    // The points live on the stack, so nothing may delete the list's elements in the storing half
    // of the test.
    XPoint first(1, 2);
    XPoint second(3, 4);
    auto* list = new CObList;
    list->append(&first);
    list->append(&second);
    MSerializeHelper helper;
    // The first flag asks the datum to keep a copy, the second to own the object. With both false
    // the list is merely borrowed and must stay alive until the helper has been stored.
    helper.putObject("o", list, false, false);
    // The block length 0x39 is 57 bytes: 4 for the leading int32, 15 for the list header and its
    // count, 24 for the first point and 14 for the second.
    const QByteArray expected = helperRecord(
        1, fromHex("01 00 00 00 E7 2E 00 00 01 6F 39 00 00 00 00 00 00 00") + fromHex(listOfTwoPoints));
    EXPECT_EQ(toHex(storedHelper(helper)), toHex(expected));
    // Deleting a CObList leaves its elements alone, so the stack points survive this.
    delete list;

    MSerializeHelper loaded;
    ASSERT_TRUE(loadHelper(loaded, expected));
    std::unique_ptr<CObject> object(loaded.takeObjectList("o", true));
    auto* copy = dynamic_cast<CObList*>(object.get());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->count(), 2);
    EXPECT_EQ(dynamic_cast<XPoint*>(copy->tail())->y, 4);
    // The first call took the object out, so a second one finds nothing under the key.
    EXPECT_EQ(loaded.takeObjectList("o", true), nullptr);
    // The smart pointer frees just the list, so the loaded points must be deleted while the list
    // still exists.
    copy->deleteAllElements();
}

TEST_F(KeyedValues, EveryTypeRoundTrips)
{
    // The 3000 bytes run through all 256 values again and again, zero included, so a value treated
    // as text would come back cut short.
    QByteArray big(3000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i);
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000);

    MSerializeHelper helper;
    helper.putInt("int", -7);
    helper.putString("text", "caf\xC3\xA9");
    helper.putRect("rect", -1, 2, -3, 4);
    helper.putSize("size", 11, 22);
    helper.putDateTime("when", when);
    helper.putDateTime("never", QDateTime());
    helper.putBool("yes", true);
    helper.putBool("no", false);
    helper.putBytes("bytes", big);
    auto* list = new CObList;
    list->append(new XPoint(5, 6));
    // A null element must keep its place in the list and come back as null.
    list->append(nullptr);
    // Ownership goes to the datum, which frees the list together with its points when the helper
    // is destroyed.
    helper.putObject("list", list, false, true);

    MSerializeHelper loaded;
    ASSERT_TRUE(loadHelper(loaded, storedHelper(helper)));
    EXPECT_EQ(loaded.count(), helper.count());
    qint32 i = 0;
    EXPECT_TRUE(loaded.getInt("int", i));
    EXPECT_EQ(i, -7);
    CString text;
    EXPECT_TRUE(loaded.getString("text", text));
    EXPECT_EQ(text, "caf\xC3\xA9");
    MIntRect rect;
    EXPECT_TRUE(loaded.getRect("rect", rect));
    EXPECT_EQ(rect, MIntRect(-1, 2, -3, 4));
    qint32 w = 0, h = 0;
    EXPECT_TRUE(loaded.getSize("size", w, h));
    EXPECT_EQ(w, 11);
    EXPECT_EQ(h, 22);
    QDateTime dateTime;
    EXPECT_TRUE(loaded.getDateTime("when", dateTime));
    EXPECT_EQ(dateTime.toSecsSinceEpoch(), when.toSecsSinceEpoch());
    // A null time is still a stored value: the get succeeds and hands back an invalid QDateTime.
    // That differs from a missing key, where the get returns false.
    EXPECT_TRUE(loaded.getDateTime("never", dateTime));
    EXPECT_FALSE(dateTime.isValid());
    // Both start as the opposite of the expected value, so a get that returned true without
    // writing would be noticed.
    bool yes = false, no = true;
    EXPECT_TRUE(loaded.getBool("yes", yes));
    EXPECT_TRUE(loaded.getBool("no", no));
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    QByteArray bytes;
    EXPECT_TRUE(loaded.getBytes("bytes", bytes, false));
    EXPECT_EQ(bytes, big);
    // Passing false yields a separate copy and leaves the datum's own list in place. The copied
    // points therefore need deleting here, while the helper frees its own.
    std::unique_ptr<CObject> copy(loaded.takeObjectList("list", false));
    auto* copiedList = dynamic_cast<CObList*>(copy.get());
    ASSERT_TRUE(copiedList);
    ASSERT_EQ(copiedList->count(), 2);
    EXPECT_EQ(dynamic_cast<XPoint*>(copiedList->head())->x, 5);
    EXPECT_EQ(copiedList->tail(), nullptr);
    copiedList->deleteAllElements();
}

// DOUBLE, LONG LONG, LONG and POINT are only ever read.
TEST_F(KeyedValues, LoaderOnlyTypesAreRead)
{
    // The records are written out by hand and the values fetched through findDatum(), which needs
    // both the key and the type.
    const QByteArray bytes = helperRecord(4,
        fromHex("01 00 00 00 E3 2E 00 00 01 64 00 00 00 00 00 00 F8 3F"
                "01 00 00 00 E9 2E 00 00 01 71 FE FF FF FF FF FF FF FF"
                "01 00 00 00 EA 2E 00 00 01 6C 09 00 00 00"
                "01 00 00 00 EB 2E 00 00 01 70 03 00 00 00 FC FF FF FF"));
    MSerializeHelper helper;
    ASSERT_TRUE(loadHelper(helper, bytes));
    ASSERT_EQ(helper.count(), 4);
    const MSerializableData* d = helper.findDatum("d", MSerializableData::DoubleType);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->doubleValue(), 1.5);
    const MSerializableData* q = helper.findDatum("q", MSerializableData::LongLongType);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->longLongValue(), -2);
    // A LONG takes four bytes in the record, like an INT, and is read through the same intValue()
    // accessor.
    const MSerializableData* l = helper.findDatum("l", MSerializableData::LongType);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->intValue(), 9);
    const MSerializableData* p = helper.findDatum("p", MSerializableData::PointType);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pairValue(), MIntPoint(3, -4));
    // Stored again, they give the same bytes.
    EXPECT_EQ(toHex(storedHelper(helper)), toHex(bytes));
}

TEST_F(KeyedValues, GetsFindTheFirstMatchOfTypeAndKey)
{
    MSerializeHelper helper;
    // Both values stay in the helper under one key; the lookup returns the one put first.
    helper.putInt("k", 1);
    helper.putInt("k", 2);
    helper.putString("s", "text");
    qint32 value = -1;
    EXPECT_TRUE(helper.getInt("k", value));
    EXPECT_EQ(value, 1);

    struct Row
    {
        const char* name;
        std::function<bool()> get;
    };
    // The three outputs start with recognisable values, because a failed get must leave its output
    // argument as it was.
    qint32 untouched = 77;
    CString text("kept");
    bool flag = true;
    // Type and key must both match, and the key comparison is case sensitive. A null key counts as
    // a miss like any absent one.
    const Row misses[] = {
        {"right key, other type", [&] { return helper.getInt("s", untouched); }},
        {"other type, right key", [&] { return helper.getString("k", text); }},
        {"key differs in case", [&] { return helper.getInt("K", untouched); }},
        {"absent key", [&] { return helper.getBool("nothing", flag); }},
        {"null key", [&] { return helper.getInt(nullptr, untouched); }},
    };
    for (const Row& row : misses)
        EXPECT_FALSE(row.get()) << row.name;
    EXPECT_EQ(untouched, 77);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(flag);
}

TEST_F(KeyedValues, UnknownTypeIsSkippedByItsLength)
{
    // The first datum has the type code 12099, which has no name, followed by a 64-bit length of 3
    // and three bytes. The length lets the loader step over it and reach the INT behind it. Four
    // further bytes stand after the helper's record.
    const QByteArray bytes = helperRecord(2,
        fromHex("01 00 00 00 43 2F 00 00 01 75 03 00 00 00 00 00 00 00 41 42 43"
                "01 00 00 00 E1 2E 00 00 01 61 05 00 00 00")
            + fromHex("DD CC BB AA"));
    MSerializeHelper helper;
    qint64 left = -1;
    ASSERT_TRUE(loadHelper(helper, bytes, &left));
    // The record announces two datums, but the skipped one leaves no entry behind.
    EXPECT_EQ(helper.count(), 1);
    qint32 value = 0;
    EXPECT_TRUE(helper.getInt("a", value));
    EXPECT_EQ(value, 5);
    // Nothing beyond the helper was read.
    EXPECT_EQ(left, 4);
}

TEST_F(KeyedValues, WrongVersionsAreRefusedAndLogged)
{
    MSerializeHelper helper;
    // Put in beforehand to show that a load refused for its version still drops the earlier
    // contents.
    helper.putInt("old", 1);
    EXPECT_FALSE(loadHelper(helper, fromHex("02 00 00 00 00 00 00 00")));
    EXPECT_EQ(helper.count(), 0);
    EXPECT_TRUE(logText().contains("MSerializeHelper::load: Can't load data because version is 2"));

    // A datum of another version is dropped; the helper still loads.
    ASSERT_TRUE(loadHelper(helper, helperRecord(1, fromHex("03 00 00 00 E1 2E 00 00 01 61 05 00 00 00"))));
    // The record announced one datum, yet the helper ends up empty although the load returned
    // true.
    EXPECT_EQ(helper.count(), 0);
    EXPECT_TRUE(logText().contains("loadSerializableDatum: Can't load datum because version (3) is not 1"));
}

TEST_F(KeyedValues, WrongArchiveModeDoesNothing)
{
    MSerializeHelper helper;
    helper.putInt("a", 1);
    QBuffer buffer;
    // Open for both directions, so that a refusal comes from the archive's mode and not from the
    // device.
    buffer.open(QIODevice::ReadWrite);
    CArchive storing(&buffer, CArchive::Storing);
    EXPECT_FALSE(helper.load(storing));
    // In contrast to a refused version, a load from a storing archive keeps the values already
    // present.
    EXPECT_EQ(helper.count(), 1);
    EXPECT_EQ(loadSerializableDatum(storing), nullptr);
    storing.detachDevice();
    CArchive loading(&buffer, CArchive::Loading);
    EXPECT_FALSE(helper.store(loading));
    loading.detachDevice();
    // Neither the refused load nor the refused store may have written a byte, not even a version.
    EXPECT_EQ(buffer.size(), 0);
}

// A value taken out leaves an emptied datum, which must not be counted when the helper is
// stored again: otherwise the reader takes the bytes after the helper for a datum.
TEST_F(KeyedValues, TakenValuesAreLeftOutOfTheCount)
{
    MSerializeHelper helper;
    helper.putBytes("buffer", "abc");
    helper.putObject("object", new XPoint(1, 2), false, true);
    helper.putBytes("bytes", "de");
    helper.putInt("kept", 9);

    // Passing true hands the datum's own buffer to the caller, who must delete it.
    QBuffer* buffer = helper.takeBuffer("buffer", true);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->data(), QByteArray("abc"));
    delete buffer;
    EXPECT_EQ(helper.takeBuffer("buffer", true), nullptr);
    // Despite its name, takeObjectList() also hands out an object that is not a list.
    std::unique_ptr<CObject> object(helper.takeObjectList("object", true));
    EXPECT_TRUE(dynamic_cast<XPoint*>(object.get()));
    QByteArray bytes;
    // For getBytes() the last argument decides as well: true empties the datum, so the same call
    // fails the second time.
    EXPECT_TRUE(helper.getBytes("bytes", bytes, true));
    EXPECT_EQ(bytes, QByteArray("de"));
    EXPECT_FALSE(helper.getBytes("bytes", bytes, true));

    // Four values were put and three taken out, so the record must announce one datum and hold
    // just the INT.
    const QByteArray record = storedHelper(helper);
    EXPECT_EQ(
        toHex(record), toHex(helperRecord(1, fromHex("01 00 00 00 E1 2E 00 00 04 6B 65 70 74 09 00 00 00"))));
    MSerializeHelper loaded;
    qint64 left = -1;
    // The four extra bytes stand for whatever follows a helper in a real archive. They must remain
    // unread, which holds only if the count matches the datums written.
    ASSERT_TRUE(loadHelper(loaded, record + fromHex("01 02 03 04"), &left));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(left, 4);
}

TEST_F(KeyedValues, CopiesLeaveTheDatumAlone)
{
    MSerializeHelper helper;
    helper.putBytes("b", "bytes");
    auto* point = new XPoint(3, 4);
    // The first flag makes the datum copy the point, so the caller still owns the original and
    // deletes it below.
    helper.putObject("o", point, true, false);
    // The datum holds its own copy, and frees it with itself.
    EXPECT_EQ(XPoint::alive, 2);
    delete point;

    std::unique_ptr<QBuffer> copy(helper.takeBuffer("b", false));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isOpen());
    // Changing the copy must not reach the datum, which still returns the original bytes
    // afterwards.
    copy->buffer().append("!");
    QByteArray bytes;
    EXPECT_TRUE(helper.getBytes("b", bytes, false));
    EXPECT_EQ(bytes, QByteArray("bytes"));
    std::unique_ptr<CObject> objectCopy(helper.takeObjectList("o", false));
    EXPECT_EQ(dynamic_cast<XPoint*>(objectCopy.get())->x, 3);
    // Taking a copy of the object leaves its datum in place.
    EXPECT_NE(helper.findDatum("o", MSerializableData::ObjectType), nullptr);
}

TEST_F(KeyedValues, OwnershipOfObjectsFollowsTheFlag)
{
    // Declared outside the inner scope, so it outlives the helper that borrows it.
    XPoint onStack(1, 1);
    {
        MSerializeHelper helper;
        helper.putObject("borrowed", &onStack, false, false);
        auto* list = new CObList;
        list->append(new XPoint);
        list->append(new XPoint);
        helper.putObject("owned", list, false, true);
        // One point on the stack and two in the list; borrowing the first did not create another.
        EXPECT_EQ(XPoint::alive, 3);
    }
    // The owned list went with its elements; the borrowed point stayed.
    EXPECT_EQ(XPoint::alive, 1);
}

// Uses no fixture, as it neither writes to the log nor creates points.
TEST(SerializableTypeName, NamesEveryCode)
{
    // The codes run without a gap from 12001 to 12012. Other numbers, zero and negative ones
    // included, give a text containing the number itself.
    const struct
    {
        qint32 code;
        const char* name;
    } rows[] = {
        {12001, "INT"},
        {12002, "STRING"},
        {12003, "DOUBLE"},
        {12004, "RECT"},
        {12005, "SIZE"},
        {12006, "BUFFER"},
        {12007, "OBJECT"},
        {12008, "DATETIME"},
        {12009, "LONG LONG"},
        {12010, "LONG"},
        {12011, "POINT"},
        {12012, "BOOL"},
        {0, "Unknown (0)"},
        {12099, "Unknown (12099)"},
        {-5, "Unknown (-5)"},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(serializableTypeName(row.code).constData(), row.name);
}

// Damaged or hostile records raise the archive's exceptions, never read beyond the data, and
// leave nothing behind.
TEST_F(KeyedValues, DamagedRecordsRaise)
{
    const QByteArray datumHead = fromHex("01 00 00 00");
    // Puts the header of an OBJECT datum with the key "o" in front of a block, followed by the
    // block's true size as eight bytes, low byte first. Damage inside the block thus reaches the
    // nested archive while the outer length stays correct.
    auto objectDatum = [](const QByteArray& block) {
        QByteArray bytes = fromHex("01 00 00 00 E7 2E 00 00 01 6F");
        const qint64 n = block.size();
        for (int i = 0; i < 8; ++i)
            bytes.append(char((quint64(n) >> (8 * i)) & 0xFF));
        return bytes + block;
    };
    const QByteArray twoPoints = fromHex(listOfTwoPoints);
    struct Row
    {
        const char* name;
        QByteArray bytes;
        std::function<void(MSerializeHelper&, const QByteArray&)> expectThrow;
    };
    // The argument serves only to name an exception type, which decltype picks up. The returned
    // function then expects exactly that type, or one derived from it, from the load.
    auto raises = [](auto exceptionTag) {
        using E = decltype(exceptionTag);
        return [](MSerializeHelper& helper, const QByteArray& bytes) {
            EXPECT_THROW(loadHelper(helper, bytes), E);
        };
    };
    // The rows cut or falsify one field at a time. The OBJECT datum for two points has 10 bytes of
    // header, 8 of length and 57 of content; left(40) keeps 22 content bytes, so the outer data
    // runs out. Dropping 13 bytes before wrapping leaves 44 with a matching length, so the nested
    // archive runs out inside the second point. The last two rows refer back to an object already
    // in the archive, which a list of owned elements must not accept.
    const Row rows[] = {
        {"no data at all", QByteArray(), raises(MArchiveEndOfFile())},
        {"cut inside the count", fromHex("01 00 00 00 01 00"), raises(MArchiveEndOfFile())},
        {"count beyond the data", helperRecord(0x7FFFFFFF, QByteArray(64, '\0')),
            raises(MArchiveEndOfFile())},
        {"negative count", helperRecord(-1, QByteArray(64, '\0')), raises(MArchiveEndOfFile())},
        {"more datums announced than present",
            helperRecord(
                3, fromHex("01 00 00 00 E1 2E 00 00 01 61 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00")),
            raises(MArchiveEndOfFile())},
        {"cut inside a datum header", helperRecord(1, fromHex("01 00 00 00 E1 2E")),
            raises(MArchiveEndOfFile())},
        {"cut inside an INT", helperRecord(1, fromHex("01 00 00 00 E1 2E 00 00 01 61 05 00")),
            raises(MArchiveEndOfFile())},
        {"cut inside a RECT",
            helperRecord(1, fromHex("01 00 00 00 E4 2E 00 00 01 72 02 00 00 00 04 00 00 00")),
            raises(MArchiveEndOfFile())},
        {"unknown type longer than the data",
            helperRecord(
                1, fromHex("01 00 00 00 43 2F 00 00 01 75 10 00 00 00 00 00 00 00 41 42 43 44 45 46 47")),
            raises(MArchiveEndOfFile())},
        {"unknown type with a negative length",
            helperRecord(
                1, fromHex("01 00 00 00 43 2F 00 00 01 75 FF FF FF FF FF FF FF FF 41 42 43 44 45 46 47")),
            raises(MArchiveEndOfFile())},
        {"BUFFER announcing 2^62 bytes",
            helperRecord(
                1, fromHex("01 00 00 00 E6 2E 00 00 01 66 00 00 00 00 00 00 00 40 78 79 7A 00 00 00 00")),
            raises(MArchiveEndOfFile())},
        {"OBJECT block longer than the data", helperRecord(1, objectDatum(twoPoints).left(40)),
            raises(MArchiveEndOfFile())},
        {"OBJECT holding a cut list", helperRecord(1, objectDatum(twoPoints.left(twoPoints.size() - 13))),
            raises(MArchiveEndOfFile())},
        {"OBJECT of an unknown class",
            helperRecord(
                1, objectDatum(fromHex("01 00 00 00 FF FF 01 00 06 00 4E 6F 43 6C 61 73 01 00 00 00"))),
            raises(MArchiveUnknownClass())},
        {"OBJECT list holding one point twice",
            helperRecord(1,
                objectDatum(fromHex("01 00 00 00 FF FF 00 00 07 00 43 4F 62 4C 69 73 74 02 00"
                                    "FF FF 01 00 06 00 58 50 6F 69 6E 74 01 00 00 00 01 00 00 00 02 00 00 00"
                                    "04 00"))),
            raises(MArchiveBadIndex())},
        {"OBJECT list holding itself",
            helperRecord(
                1, objectDatum(fromHex("01 00 00 00 FF FF 00 00 07 00 43 4F 62 4C 69 73 74 01 00 02 00"))),
            raises(MArchiveBadIndex())},
    };
    for (const Row& row : rows) {
        MSerializeHelper helper;
        SCOPED_TRACE(row.name);
        row.expectThrow(helper, row.bytes);
        // Checked inside the loop, so that points left over after an exception are reported with
        // the row that caused them.
        EXPECT_EQ(XPoint::alive, 0);
    }
}

// OBJECT values nest archives in archives; the chain is capped, so a crafted document cannot
// use up the stack.
TEST_F(KeyedValues, NestedObjectValuesAreCapped)
{
    // Builds a helper whose "next" value holds a holder, whose helper holds the next one, and so
    // on. The innermost helper carries the number of levels as an INT, so a reader can tell that
    // it reached the bottom.
    auto chain = [](int levels) {
        auto top = std::make_unique<MSerializeHelper>();
        MSerializeHelper* current = top.get();
        for (int i = 0; i < levels; ++i) {
            auto* holder = new XHolder;
            // Each helper owns the holder below it, so destroying the top one frees the whole
            // chain.
            current->putObject("next", holder, false, true);
            current = &holder->helper;
        }
        current->putInt("depth", levels);
        return storedHelper(*top);
    };
    MSerializeHelper helper;
    ASSERT_TRUE(loadHelper(helper, chain(8)));
    const MSerializeHelper* level = &helper;
    int depth = 0;
    // Follows the values in place without taking them out, so the loaded helper still owns each
    // level. The walk ends at the helper without a "next" value.
    while (const MSerializableData* next = level->findDatum("next", MSerializableData::ObjectType)) {
        auto* holder = dynamic_cast<XHolder*>(next->objectValue());
        ASSERT_TRUE(holder);
        level = &holder->helper;
        ++depth;
    }
    EXPECT_EQ(depth, 8);
    qint32 stored = 0;
    EXPECT_TRUE(level->getInt("depth", stored));
    EXPECT_EQ(stored, 8);

    MSerializeHelper deeper;
    // The record is built inside the checked statement, so the exception may come from storing
    // nine levels as well as from loading them.
    EXPECT_THROW(loadHelper(deeper, chain(9)), MArchiveTooDeep);
}

namespace {

// holders keyed-value levels, each an OBJECT value holding a chain of nests objects around the
// next level: holders * (nests + 1) objects deep in all.  Forged, each chain is one nest that
// writes the others as headers.
std::unique_ptr<MSerializeHelper> nestedHelper(int holders, int nests, bool forge)
{
    auto top = std::make_unique<MSerializeHelper>();
    MSerializeHelper* current = top.get();
    for (int level = 0; level < holders; ++level) {
        auto* holder = new XHolder;
        // The chain is wrapped from the inside out: the holder is innermost, and the last nest
        // made becomes the object that is put into the helper.
        CObject* outer = holder;
        // When forging, at most one real nest is made, and none if nests is 0.
        for (int i = 0; i < (forge ? qMin(nests, 1) : nests); ++i) {
            auto* nest = new XNest;
            nest->child = outer;
            // The one real nest accounts for itself and writes the others as headers: for nests =
            // 3 it forges 2. Real chains forge none, since every nest is there as an object.
            nest->forged = forge ? nests - 1 : 0;
            outer = nest;
        }
        current->putObject("next", outer, false, true);
        // The next level goes into the holder's helper, so its value lies within all the nests
        // around that holder.
        current = &holder->helper;
    }
    current->putInt("depth", holders);
    return top;
}

// Forges the nests so that the writer's own object depth stays small; records deeper than it would
// agree to store can then be produced for the reader.
QByteArray nestedRecord(int holders, int nests)
{
    return storedHelper(*nestedHelper(holders, nests, true));
}

// Runs the load on a thread whose stack is small enough that a few thousand levels would overrun
// it; true when it raised MArchiveTooDeep, false when it loaded.
bool loadsOnSmallStack(const QByteArray& bytes, uint stackBytes, bool* otherFailure)
{
    bool tooDeep = false;
    *otherFailure = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        // An exception must not leave the thread's function, as that would end the program. Both
        // outcomes are therefore carried out through variables.
        try {
            MSerializeHelper helper;
            loadHelper(helper, bytes);
        } catch (const MArchiveTooDeep&) {
            tooDeep = true;
        } catch (...) {
            *otherFailure = true;
        }
    }));
    // Takes effect only if set before the thread starts.
    thread->setStackSize(stackBytes);
    thread->start();
    // The lambda refers to local variables, so the function may not return, nor read the results,
    // until the thread has finished.
    thread->wait();
    return tooDeep;
}

} // namespace

// Each archive bounds its own nesting, but an OBJECT value loads through an archive of its own,
// so a crafted record could nest archive in archive up to the keyed-value limit, each nearly full:
// some two thousand levels.  The bound holds per thread over all of them.
TEST_F(KeyedValues, NestingIsBoundedAcrossNestedArchives)
{
    // 512 KB: what the program's worker threads may be given, and less than two thousand levels
    // take even without sanitizers.
    constexpr uint stackBytes = 512 * 1024;
    // The depth of a row is holders * (nests + 1). The first gives 8 * 4 = 32 objects; the second
    // reaches maxThreadObjectDepth in one archive and the third splits it over two. The fourth
    // adds one nest to each archive and so passes the limit.
    struct Row
    {
        const char* name;
        int holders;
        int nests;
        bool refused;
    } rows[] = {
        {"eight keyed levels", 8, 3, false},
        {"one archive at its limit", 1, CArchive::maxThreadObjectDepth - 1, false},
        {"the thread's limit over two archives", 2, CArchive::maxThreadObjectDepth / 2 - 1, false},
        {"one level beyond it", 2, CArchive::maxThreadObjectDepth / 2, true},
        {"eight archives nearly full", 8, CArchive::maxObjectDepth - 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Built on the test's own thread; only the load has to manage with the small stack.
        const QByteArray bytes = nestedRecord(row.holders, row.nests);
        bool otherFailure = false;
        EXPECT_EQ(loadsOnSmallStack(bytes, stackBytes, &otherFailure), row.refused);
        // Keeps another exception from passing as a successful load, since the function returns
        // false in that case too.
        EXPECT_FALSE(otherFailure);
        EXPECT_EQ(XPoint::alive, 0);
    }
}

// The writer keeps the same bounds over nested archives: what it stores reads back, and it
// refuses what the reader would refuse instead of writing it.
TEST_F(KeyedValues, TheWriterKeepsTheReadersBoundsAcrossNestedArchives)
{
    // With nests at 0, the second row is only nine objects deep, far fewer than the 32 of the
    // first, so it is the limit on keyed levels that refuses it.
    struct Row
    {
        const char* name;
        int holders;
        int nests;
        bool refused;
    } rows[] = {
        {"eight keyed levels", 8, 3, false},
        {"nine keyed levels", 9, 0, true},
        {"the thread's limit over two archives", 2, CArchive::maxThreadObjectDepth / 2 - 1, false},
        {"one level beyond it", 2, CArchive::maxThreadObjectDepth / 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made of real nests without forged headers, so the writer has to descend through every
        // level and meet its own limits.
        const std::unique_ptr<MSerializeHelper> helper = nestedHelper(row.holders, row.nests, false);
        if (row.refused) {
            EXPECT_THROW(storedHelper(*helper), MArchiveTooDeep);
            continue;
        }
        const QByteArray bytes = storedHelper(*helper);
        // Also shows that forged headers match real nests byte for byte, on which the small stack
        // test relies.
        EXPECT_EQ(bytes, nestedRecord(row.holders, row.nests));
        MSerializeHelper read;
        EXPECT_TRUE(loadHelper(read, bytes));
    }
}

// Loaded DATETIME values are the stored seconds in local time, and they store back byte for byte,
// whatever the zone: the local time is made when asked for, not once per value loaded.
TEST_F(KeyedValues, DateTimesLoadAsLocalTimeAndStoreBackUnchanged)
{
    // 1,000,000,000 s; null; 0xFFFFFFFF with a high half (not null: read by its low half); 0.
    const QByteArray record = helperRecord(4,
        fromHex("01 00 00 00 E8 2E 00 00 01 61 00 CA 9A 3B 00 00 00 00"
                "01 00 00 00 E8 2E 00 00 01 62 FF FF FF FF 00 00 00 00"
                "01 00 00 00 E8 2E 00 00 01 63 FF FF FF FF 01 00 00 00"
                "01 00 00 00 E8 2E 00 00 01 64 00 00 00 00 00 00 00 00"));
    MSerializeHelper helper;
    ASSERT_TRUE(loadHelper(helper, record));
    // The value 0 is a valid time, the start of the epoch, and must not be taken for null; -1
    // marks the null row in this table only.
    struct Row
    {
        const char* key;
        qint64 seconds; // -1: null
    } rows[] = {{"a", 1000000000}, {"b", -1}, {"c", 0xFFFFFFFFll}, {"d", 0}};
    for (const Row& row : rows) {
        QDateTime value;
        ASSERT_TRUE(helper.getDateTime(row.key, value)) << row.key;
        if (row.seconds < 0) {
            EXPECT_FALSE(value.isValid()) << row.key;
            continue;
        }
        EXPECT_EQ(value.timeSpec(), Qt::LocalTime) << row.key;
        EXPECT_EQ(value, QDateTime::fromSecsSinceEpoch(row.seconds, Qt::LocalTime)) << row.key;
        // Seconds since the epoch do not depend on the zone, so this holds wherever the test runs.
        EXPECT_EQ(value.toSecsSinceEpoch(), row.seconds) << row.key;
    }
    // The high half is not kept: 0xFFFFFFFF comes back as the seconds alone.
    QByteArray expected = record;
    // A datum here takes 18 bytes: 4 for the version, 4 for the type, 2 for the key and 8 for the
    // value. Going back over the last datum and four bytes more reaches the first byte of the high
    // half of "c", the 01 that becomes 0.
    expected[int(expected.size()) - 18 - 4] = 0;
    EXPECT_EQ(toHex(storedHelper(helper)), toHex(expected));
}

} // namespace test_mserializabledata
