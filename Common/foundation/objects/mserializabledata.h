#pragma once
// Keyed typed values: a bag of named datums that a class writes into its archive instead of a
// fixed run of fields.  Each datum carries its key and type in the stream, so a reader takes what
// it knows by key, ignores the rest and skips value types it does not know.
//
//     MSerializeHelper helper;                       // storing
//     helper.putInt("ColumnCount", m_columns);
//     helper.store(ar);
//
//     MSerializeHelper helper;                       // loading
//     helper.load(ar);
//     helper.getInt("ColumnCount", m_columns);       // keeps the default when absent
//
// Records (all integers little-endian):
//     helper: int32 1, int32 count, count datums
//     datum:  int32 1, int32 type, key (string form), value by type
// The values come from document files: every length and count is checked against the data left,
// an unknown type is skipped by its int64 length, and nested OBJECT values load through their own
// archive with a bounded depth.
#include "foundation/objects/clists.h"
#include "foundation/objects/cobject.h"
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"

#include <QByteArray>
#include <QDateTime>

#include <memory>
#include <variant>

class CArchive;
class QBuffer;

class MSerializableData : public CObject
{
public:
    enum Type : qint32 {
        EmptyType = 0, // a datum whose value was taken away
        IntType = 12001,
        StringType = 12002,
        DoubleType = 12003,
        RectType = 12004,
        SizeType = 12005,
        BufferType = 12006,
        ObjectType = 12007,
        DateTimeType = 12008,
        LongLongType = 12009,
        LongType = 12010,
        PointType = 12011,
        BoolType = 12012,
    };

    // An empty datum (type 0, owning, no value).
    MSerializableData();
    ~MSerializableData() override;
    MSerializableData(const MSerializableData&) = delete;
    MSerializableData& operator=(const MSerializableData&) = delete;

    qint32 type() const { return m_type; }
    const CString& key() const { return m_key; }
    bool ownsValue() const { return m_ownsValue != 0; }
    bool isEmpty() const { return m_type == EmptyType; }

    // Values, read by type; each gives its zero value for a datum of another type.
    qint32 intValue() const; // INT, LONG
    qint64 longLongValue() const; // LONG LONG (and the narrower integers)
    double doubleValue() const; // DOUBLE
    bool boolValue() const; // BOOL
    CString stringValue() const; // STRING
    MIntRect rectValue() const; // RECT
    MIntPoint pairValue() const; // SIZE (width, height), POINT (x, y)
    QDateTime dateTimeValue() const; // DATETIME
    QBuffer* bufferValue() const; // BUFFER, still the datum's
    CObject* objectValue() const; // OBJECT, still the datum's when it owns it

    // One datum record; false (nothing written) for an empty datum or a loading archive.
    bool storeDatum(CArchive& ar) const;
    // Deletes an owned value as its type requires (a list value's elements too), then empties the datum.
    void releaseValue();

private:
    friend class MSerializeHelper;
    friend std::unique_ptr<MSerializableData> loadSerializableDatum(CArchive& ar);
    friend std::unique_ptr<MSerializableData> loadSerializableDatum(CArchive& ar, int maxStringBytes);

    // A loaded DATETIME keeps its stored seconds: making the local time costs a look at the zone
    // (which may mean reading the zone file), so it is made only when the value is asked for.
    struct StoredSeconds
    {
        quint32 seconds;
    };
    using Value = std::variant<std::monostate, qint64, double, CString, MIntRect, MIntPoint, QDateTime,
        StoredSeconds, QBuffer*, CObject*>;

    MSerializableData(qint32 type, const CString& key, Value value, bool owns);
    // Hands the pointer over and empties the datum.
    QBuffer* takeBufferValue();
    CObject* takeObjectValue();
    void becomeEmpty();

    qint32 m_type = EmptyType;
    qint32 m_ownsValue = 1;
    CString m_key;
    Value m_value;
};

// "INT", "STRING", ... for the type codes; "Unknown (0)" and "Unknown (%i)" otherwise.
CString serializableTypeName(qint32 type);

// Reads one datum record.  Null for a version other than 1 (logged) and for a type this program
// does not know (its value is skipped).  Damaged data raises an MArchiveException.
std::unique_ptr<MSerializableData> loadSerializableDatum(CArchive& ar);
// String values keep at most maxStringBytes bytes; the rest is passed over unread.
std::unique_ptr<MSerializableData> loadSerializableDatum(CArchive& ar, int maxStringBytes);

// The bag: a list of datums that it owns.  Puts append even when the key exists; gets find the
// first datum of the asked type with the key, in list order, and leave the output alone (false)
// when there is none.
class MSerializeHelper : public CObList
{
public:
    MSerializeHelper() = default;
    ~MSerializeHelper() override;

    // Deletes every datum.
    void clear();

    void putInt(const CString& key, qint32 value);
    void putString(const CString& key, const CString& value);
    void putRect(const CString& key, qint32 left, qint32 top, qint32 right, qint32 bottom);
    void putSize(const CString& key, qint32 width, qint32 height);
    void putDateTime(const CString& key, const QDateTime& value);
    void putBool(const CString& key, bool value);
    // With copy, the datum gets its own copy; without, it takes the buffer over (null gives an
    // empty buffer).
    void putBuffer(const CString& key, QBuffer* buffer, bool copy);
    void putBytes(const CString& key, const QByteArray& bytes);
    // With copy, a deep copy (cloneObject) that the datum always owns; without, the object itself,
    // deleted with the datum when owns is set.
    void putObject(const CString& key, CObject* object, bool copy, bool owns);

    bool getInt(const char* key, qint32& value) const;
    bool getString(const char* key, CString& value) const;
    bool getRect(const char* key, MIntRect& value) const;
    bool getSize(const char* key, qint32& width, qint32& height) const;
    bool getDateTime(const char* key, QDateTime& value) const;
    bool getBool(const char* key, bool& value) const;

    // With take, the datum's own buffer (the datum is emptied); without, a copy open for reading
    // and writing.  The caller owns the result; null when there is no such datum.
    QBuffer* takeBuffer(const char* key, bool take);
    bool getBytes(const char* key, QByteArray& bytes, bool take);
    // With take, the datum's object (the datum is emptied); without, a deep copy.  The caller owns
    // the result; null when there is no such datum or it holds no object.
    CObject* takeObjectList(const char* key, bool take);

    // The first datum of the type with the key, or null.
    const MSerializableData* findDatum(const char* key, qint32 type) const;

    // Writes the helper record; only the datums that still hold a value are counted and written.
    // False for a loading archive.
    bool store(CArchive& ar) const;
    // Replaces the content with the record read; false (logged) for a loading version other than 1
    // or a storing archive.  Damaged data raises an MArchiveException.
    bool load(CArchive& ar);
    // As load, string values kept to at most maxStringBytes bytes each as they are read.
    bool load(CArchive& ar, int maxStringBytes);

private:
    MSerializableData* findMutable(const char* key, qint32 type) const;
    void appendDatum(qint32 type, const CString& key, MSerializableData::Value value, bool owns);
};
