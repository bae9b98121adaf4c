#pragma once
// CArchive: writes a graph of CObjects to a byte stream and reads it back.  Each object is a
// reference: the first time, its class and its own Serialize; later, a small index.
//
// Loading is hardened for damaged or hostile documents:
//  - structural reads (tags, class records, element counts) raise MArchiveEndOfFile when the
//    data ends inside them, and counts and string lengths are bounded by the bytes left;
//  - object reads nest at most maxObjectDepth levels (MArchiveTooDeep beyond);
//  - an object whose Serialize throws is deleted before the exception leaves readObject, and
//    its map entry becomes null;
//  - readers that expect a class use readObjectOf<T>() (a fresh object of T or a subclass, or
//    null); a stored object of another class, or a back-reference to an object read earlier,
//    raises instead of being cast.  readSharedObjectOf<T>() also accepts back-references for
//    the rare field that points at an object owned elsewhere.
// Plain primitives keep QDataStream's rule: past the end they read 0 and raise nothing.
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"
#include "foundation/objects/mexception.h"

#include <QDataStream>
#include <QHash>
#include <QVector>

class QIODevice;

class CArchive : public CObject
{
public:
    enum Mode { Storing = 0, Loading = 1, Detached = 2 };
    static constexpr int maxObjectDepth = 256;

    // The device must already be open; nothing is written or read.
    CArchive(QIODevice* device, int mode);
    ~CArchive() override;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    void detachDevice();
    int mode() const { return m_mode; }
    bool isStoring() const { return m_mode == Storing; }
    bool isLoading() const { return m_mode != Storing; }
    QIODevice* device() const { return m_device; }
    // The underlying stream (version 13, little-endian, double precision).
    QDataStream& stream() { return m_stream; }
    // Schema of the object being loaded as the document stores it; -1 outside a load.
    int currentSchema() const { return m_currentSchema; }

    // Bytes the device still holds for reading (0 when detached).
    qint64 bytesLeft() const;
    // True once a read ran past the end of the data.
    bool hasReadPastEnd() const { return m_stream.status() != QDataStream::Ok; }
    // Raises MArchiveEndOfFile unless count items of at least bytesPerItem bytes each can
    // still follow.  For loops driven by a stored count that readElementCount does not read.
    void requireItems(qint64 count, qint64 bytesPerItem = 1) const;

    // Primitives: no mode check.
    void writeInt8(qint8 value) { m_stream << value; }
    qint8 readInt8();
    void writeBool(bool value) { m_stream << quint8(value ? 1 : 0); }
    bool readBool();
    void writeInt16(qint16 value) { m_stream << value; }
    qint16 readInt16();
    void writeInt32(qint32 value) { m_stream << value; }
    qint32 readInt32();
    // Reads an int32 into another 32-bit type such as an enum.
    template <class T> void readLong(T& value)
    {
        static_assert(sizeof(T) == 4, "readLong reads 32-bit values");
        value = static_cast<T>(readInt32());
    }
    void writeInt64(qint64 value) { m_stream << value; }
    qint64 readInt64();
    void writeDouble(double value) { m_stream << value; }
    double readDouble();
    void writeRaw(const void* bytes, int count);
    int readRaw(void* buffer, int count);
    // uint16 below 0xFFFF, else uint16 0xFFFF and int32.
    void writeElementCount(qint64 count);
    // Raises MArchiveEndOfFile when the data ends or the count exceeds the bytes left.
    int readElementCount();
    // Strings: length prefix (1, 3 or 7 bytes), then the bytes; reading repairs Windows-1252.
    void writeStringLength(int length);
    int readStringLength();
    void writeString(const CString& text);
    void readString(CString& text);

    // Objects.
    void writeObject(const CObject* object);
    // required: null, or a class the object must be or derive from (MArchiveUnexpectedClass).
    CObject* readObject(const CRuntimeClass* required = nullptr);
    // As readObject, but a back-reference to an object read earlier raises MArchiveBadIndex:
    // the object returned is new, so the caller may own it.
    CObject* readOwnedObject(const CRuntimeClass* required = nullptr);
    // The class is checked against T's record before anything is made (so a wrong object and
    // whatever it would load are never created), and by dynamic_cast afterwards.
    template <class T> T* readObjectOf() { return checkedCast<T>(readOwnedObject(recordOf<T>(0)), true); }
    template <class T> T* readSharedObjectOf() { return checkedCast<T>(readObject(recordOf<T>(0)), false); }

    void WriteClass(const CRuntimeClass* record);
    CRuntimeClass* readClass(const CRuntimeClass* required, quint32* schema, qint32* objectIndex);
    void mapObject(const void* pointer);
    void checkMapSpace() const;
    int mapCount() const { return m_mapCount; }

private:
    enum Kind : quint8 { NullEntry = 0, ClassEntry = 1, ObjectEntry = 2 };
    // T's own record when it has one (classes made with the KELBOR_ macros), else null.
    template <class T> static auto recordOf(int) -> decltype(T::staticRuntimeClass())
    {
        return T::staticRuntimeClass();
    }
    template <class T> static CRuntimeClass* recordOf(long) { return nullptr; }
    template <class T> T* checkedCast(CObject* object, bool owned)
    {
        if (!object)
            return nullptr;
        if (T* typed = dynamic_cast<T*>(object))
            return typed;
        rejectObject(object, owned);
        return nullptr;
    }
    // Raises MArchiveUnexpectedClass; deletes the object first when the caller would have owned it.
    [[noreturn]] void rejectObject(CObject* object, bool owned);
    CObject* readObjectImpl(const CRuntimeClass* required, bool owned);
    void ensureMap();
    void writeIndexTag(qint32 index, bool isClass);
    void requireMode(bool storing) const;
    void requireData() const;

    int m_mode;
    qint32 m_mapCount = 0;
    int m_currentSchema = -1;
    int m_depth = 0;
    bool m_lastReadWasFresh = false;
    QHash<const void*, qint32> m_storeMap;
    QVector<void*> m_loadedPointers;
    QVector<quint8> m_loadedKinds;
    QHash<const CRuntimeClass*, quint32> m_loadedSchemas;
    QIODevice* m_device;
    QDataStream m_stream;
};

// Operators for the common field kinds.
CArchive& operator<<(CArchive& ar, const CObject* object);
CArchive& operator>>(CArchive& ar, CObject*& object);
CArchive& operator<<(CArchive& ar, const CString& text);
CArchive& operator>>(CArchive& ar, CString& text);
// Without this, a string literal would convert to bool.
CArchive& operator<<(CArchive& ar, const char* text);
inline CArchive& operator<<(CArchive& ar, bool value)
{
    ar.writeBool(value);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, bool& value)
{
    value = ar.readBool();
    return ar;
}
// A char is one byte, as a qint8 (it would otherwise promote to int32).
inline CArchive& operator<<(CArchive& ar, char value)
{
    ar.writeInt8(qint8(value));
    return ar;
}
inline CArchive& operator>>(CArchive& ar, char& value)
{
    value = char(ar.readInt8());
    return ar;
}
inline CArchive& operator<<(CArchive& ar, qint8 value)
{
    ar.writeInt8(value);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, qint8& value)
{
    value = ar.readInt8();
    return ar;
}
inline CArchive& operator<<(CArchive& ar, quint8 value)
{
    ar.writeInt8(qint8(value));
    return ar;
}
inline CArchive& operator>>(CArchive& ar, quint8& value)
{
    value = quint8(ar.readInt8());
    return ar;
}
inline CArchive& operator<<(CArchive& ar, qint16 value)
{
    ar.writeInt16(value);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, qint16& value)
{
    value = ar.readInt16();
    return ar;
}
inline CArchive& operator<<(CArchive& ar, quint16 value)
{
    ar.writeInt16(qint16(value));
    return ar;
}
inline CArchive& operator>>(CArchive& ar, quint16& value)
{
    value = quint16(ar.readInt16());
    return ar;
}
inline CArchive& operator<<(CArchive& ar, qint32 value)
{
    ar.writeInt32(value);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, qint32& value)
{
    value = ar.readInt32();
    return ar;
}
inline CArchive& operator<<(CArchive& ar, quint32 value)
{
    ar.writeInt32(qint32(value));
    return ar;
}
inline CArchive& operator>>(CArchive& ar, quint32& value)
{
    value = quint32(ar.readInt32());
    return ar;
}
inline CArchive& operator<<(CArchive& ar, qint64 value)
{
    ar.writeInt64(value);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, qint64& value)
{
    value = ar.readInt64();
    return ar;
}
inline CArchive& operator<<(CArchive& ar, quint64 value)
{
    ar.writeInt64(qint64(value));
    return ar;
}
inline CArchive& operator>>(CArchive& ar, quint64& value)
{
    value = quint64(ar.readInt64());
    return ar;
}
inline CArchive& operator<<(CArchive& ar, double value)
{
    ar.writeDouble(value);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, double& value)
{
    value = ar.readDouble();
    return ar;
}
