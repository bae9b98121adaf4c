#pragma once
// CArchive: writes a graph of CObjects to a byte stream and reads it back.  Each object is a
// reference: the first time, its class and its own Serialize; later, a small index.
//
// Loading is hardened for damaged or hostile documents:
//  - structural reads (tags, class records, element counts) raise MArchiveEndOfFile when the
//    data ends inside them, and counts and string lengths are bounded by the bytes left;
//  - object reads nest at most maxObjectDepth levels in one archive and maxThreadObjectDepth
//    on one thread over all its archives (MArchiveTooDeep beyond); writes keep the same bounds
//    (marchivelimits.h), so a record that stores is one that reads;
//  - an object whose Serialize throws is deleted before the exception leaves readObject, and
//    its map entry becomes null;
//  - readers that expect a class use readObjectOf<T>() (a fresh object of T or a subclass, or
//    null); a stored object of another class, or a back-reference to an object read earlier,
//    raises instead of being cast.  readSharedObjectOf<T>() also accepts back-references for
//    the rare field that points at an object owned elsewhere.  Writers of owned fields use
//    writeOwnedObject, which never writes a back-reference.
// Plain primitives keep QDataStream's rule: past the end they read 0 and raise nothing.  They are
// read and written here, not through the stream: over a QBuffer the archive reads the buffer's own
// bytes, and it writes through a block of its own that goes to the device when full, on
// detachDevice(), on destruction, and when the device or the stream is asked for.
#include "foundation/objects/cobject.h"
#include "foundation/objects/marchivelimits.h"
#include "foundation/objects/mexception.h"
#include "foundation/text/cstring.h"

#include <QDataStream>
#include <QHash>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>

class MIntPoint;
class MIntRect;
class QIODevice;

class CArchive : public CObject
{
public:
    enum Mode { Storing = 0, Loading = 1, Detached = 2 };
    // Per archive, and per thread across archives nested in one another (keyed values hold
    // archives inside archives): the stack a document can make the loader use is bounded.
    static constexpr int maxObjectDepth = archivelimits::maxObjectDepth;
    static constexpr int maxThreadObjectDepth = archivelimits::maxThreadObjectDepth;

    // The device must already be open; nothing is written or read.
    CArchive(QIODevice* device, int mode);
    // Writes what is still held for the device (when not detached); the device stays open.
    ~CArchive() override;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    void detachDevice();
    int mode() const { return m_mode; }
    bool isStoring() const { return m_mode == Storing; }
    bool isLoading() const { return m_mode != Storing; }
    // The archive writes through a buffer of its own and reads ahead of the device.  Asking for
    // the device or the stream first hands the position over: what is held is written, and the
    // device is moved back to the byte the archive reads next.  Ask again after using them.
    QIODevice* device() const;
    // The underlying stream (version 13, little-endian, double precision); see device().
    QDataStream& stream();
    // Schema of the object being loaded as the document stores it; -1 outside a load.
    int currentSchema() const { return m_currentSchema; }

    // Bytes the device still holds for reading (0 when detached).
    qint64 bytesLeft() const;
    // True once a read ran past the end of the data.
    bool hasReadPastEnd() const { return m_readPastEnd || m_stream.status() != QDataStream::Ok; }
    // Raises MArchiveEndOfFile unless count items of at least bytesPerItem bytes each can
    // still follow.  For loops driven by a stored count that readElementCount does not read.
    void requireItems(qint64 count, qint64 bytesPerItem = 1) const;

    // Primitives: no mode check, little-endian.
    void writeInt8(qint8 value) { put(value); }
    qint8 readInt8() { return get<qint8>(); }
    void writeBool(bool value) { put(quint8(value ? 1 : 0)); }
    bool readBool() { return get<quint8>() != 0; }
    void writeInt16(qint16 value) { put(value); }
    qint16 readInt16() { return get<qint16>(); }
    void writeInt32(qint32 value) { put(value); }
    qint32 readInt32() { return get<qint32>(); }
    // Reads an int32 into another 32-bit type such as an enum.
    template <class T> void readLong(T& value)
    {
        static_assert(sizeof(T) == 4, "readLong reads 32-bit values");
        value = static_cast<T>(readInt32());
    }
    void writeInt64(qint64 value) { put(value); }
    qint64 readInt64() { return get<qint64>(); }
    // IEEE 754 binary64.
    void writeDouble(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        put(bits);
    }
    double readDouble()
    {
        const quint64 bits = get<quint64>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void writeRaw(const void* bytes, int count)
    {
        if (count > 0)
            putBytes(bytes, count);
    }
    // Returns the number of bytes read; fewer than count marks the archive as read past the end.
    int readRaw(void* buffer, int count);
    // Passes over count bytes; false (nothing passed) when fewer are left.
    bool skipRaw(qint64 count);
    // The next two bytes as a little-endian uint16, without reading them; false when the data
    // holds fewer.
    bool peekInt16(quint16* value);
    // uint16 below 0xFFFF, else uint16 0xFFFF and int32.
    void writeElementCount(qint64 count);
    // Raises MArchiveEndOfFile when the data ends or the count exceeds the bytes left.
    int readElementCount();
    // Strings: length prefix (1, 3 or 7 bytes), then the bytes; reading repairs Windows-1252.
    void writeStringLength(int length);
    int readStringLength();
    void writeString(const CString& text);
    void readString(CString& text);
    // Keeps at most maxBytes bytes of the stored text, ending on a whole UTF-8 character, and passes
    // over the rest unread, so a text of hundreds of megabytes costs no more than its kept part.
    void readString(CString& text, int maxBytes);

    // Objects.  writeObject writes a back-reference when the address was stored before; for
    // shared fields, read with readObject or readSharedObjectOf.
    void writeObject(const CObject* object);
    // For fields and lists whose reader owns what it reads (readObjectOf, readOwnedObject): the
    // full record every time, never a back-reference.  A temporary stored and freed earlier in
    // the session may have left its address in the map; the address then names the new object.
    void writeOwnedObject(const CObject* object);
    // required: null, or a class the object must be or derive from (MArchiveUnexpectedClass).
    CObject* readObject(const CRuntimeClass* required = nullptr);
    // As readObject, but a back-reference to an object read earlier raises MArchiveBadIndex:
    // the object returned is new, so the caller may own it.
    CObject* readOwnedObject(const CRuntimeClass* required = nullptr);
    // The class is checked against T's record before anything is made (so a wrong object and
    // whatever it would load are never created), and by dynamic_cast afterwards.
    template <class T> T* readObjectOf() { return checkedCast<T>(readOwnedObject(recordOf<T>(0)), true); }
    template <class T> T* readSharedObjectOf() { return checkedCast<T>(readObject(recordOf<T>(0)), false); }

    // Levels of objects the record of object takes when stored on its own, over the archives
    // nested inside it: a reader needs this much of maxThreadObjectDepth (the deepest object, or
    // one more than the objects around the deepest reference, null included).  A record too deep
    // to store gives maxThreadObjectDepth + 1; other failures of its Serialize pass through.
    static int storedDepth(const CObject* object);

    void WriteClass(const CRuntimeClass* record);
    CRuntimeClass* readClass(const CRuntimeClass* required, quint32* schema, qint32* objectIndex);
    void mapObject(const void* pointer);
    void checkMapSpace() const;
    int mapCount() const { return m_mapCount; }

private:
    enum Kind : quint8 { NullEntry = 0, ClassEntry = 1, ObjectEntry = 2 };
    struct LoadedEntry
    {
        void* pointer;
        Kind kind;
    };
    // Open addressing on the pointer: one block for the whole map, no node per entry.  Null is
    // never entered; it is index 0 by definition.
    // A slot is taken when its generation is the map's: a map kept from an earlier archive on the
    // thread is used again without clearing it.
    struct StoreSlot
    {
        const void* key;
        qint32 index;
        quint32 generation;
    };
    // Each thread keeps the largest map and entry list of its last archives for the next one, so
    // an archive of many objects neither frees nor grows them again (fresh memory is slow to touch).
    struct SpareStoreMap
    {
        std::unique_ptr<StoreSlot[]> table;
        quint32 size = 0;
        quint32 generation = 0;
    };
    static SpareStoreMap& spareStoreMap();
    static std::vector<LoadedEntry>& spareLoaded();
    void takeStoreMap();
    void giveBackStoreMap(std::unique_ptr<StoreSlot[]> table, quint32 size, quint32 generation);
    // What the read window points into.
    enum Source : quint8 { NoWindow, BufferWindow, ChunkWindow };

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

    template <class T> void put(T value)
    {
        value = qToLittleEndian(value);
        putBytes(&value, int(sizeof value));
    }
    void putBytes(const void* bytes, int count)
    {
        if (count <= m_outCapacity - m_outSize) {
            std::memcpy(m_out.get() + m_outSize, bytes, size_t(count));
            m_outSize += count;
        } else {
            putBytesSlow(bytes, count);
        }
    }
    void putBytesSlow(const void* bytes, int count);
    void flushOut();
    template <class T> T get()
    {
        T value;
        if (m_readEnd - m_readCur >= qptrdiff(sizeof value)) {
            std::memcpy(&value, m_readCur, sizeof value);
            m_readCur += sizeof value;
            return qFromLittleEndian(value);
        }
        if (readSlow(&value, int(sizeof value)) != int(sizeof value))
            return T(0);
        return qFromLittleEndian(value);
    }
    int readSlow(void* buffer, int count);
    bool refill(int wanted);
    // Gives the position back to the device: held bytes written, read-ahead undone.
    void handOver();
    qint64 logicalReadPos() const;

    // Raises MArchiveUnexpectedClass; deletes the object first when the caller would have owned it.
    [[noreturn]] void rejectObject(CObject* object, bool owned);
    CObject* readObjectImpl(const CRuntimeClass* required, bool owned);
    void writeNewObject(const CObject* object);
    // Raises MArchiveTooDeep where the reader would: before any object reference, null included.
    void checkWriteDepth() const;
    void ensureMap();
    void writeIndexTag(qint32 index, bool isClass);
    void requireMode(bool storing) const
    {
        if (isStoring() != storing)
            wrongMode();
    }
    [[noreturn]] static void wrongMode();
    void requireData() const;
    qint32 findStored(const void* key) const;
    void insertStored(const void* key, qint32 index);
    void growStoreMap();

    int m_mode;
    qint32 m_mapCount = 0;
    int m_currentSchema = -1;
    int m_depth = 0;
    bool m_lastReadWasFresh = false;
    bool m_readPastEnd = false;
    Source m_source = NoWindow;

    std::unique_ptr<StoreSlot[]> m_storeSlots;
    quint32 m_storeMask = 0;
    quint32 m_storeGeneration = 0;
    int m_storeShift = 64;
    qint32 m_storeUsed = 0;
    // Objects of one class usually follow one another: their record's index is kept at hand.
    const CRuntimeClass* m_lastClass = nullptr;
    qint32 m_lastClassIndex = 0;
    std::vector<LoadedEntry> m_loaded;
    QHash<const CRuntimeClass*, quint32> m_loadedSchemas;

    // Bytes written and not yet given to the device.
    std::unique_ptr<char[]> m_out;
    int m_outSize = 0;
    int m_outCapacity = 0;
    // The bytes the next reads take: m_readCur up to m_readEnd.  Over a QBuffer they lie in its
    // own array (m_windowPos is the device position of m_readBegin); over other devices in m_in.
    const char* m_readBegin = nullptr;
    const char* m_readCur = nullptr;
    const char* m_readEnd = nullptr;
    qint64 m_windowPos = 0;
    std::unique_ptr<char[]> m_in;

    QIODevice* m_device;
    QDataStream m_stream;
};

// Operators for the common field kinds.
CArchive& operator<<(CArchive& ar, const CObject* object);
CArchive& operator>>(CArchive& ar, CObject*& object);
CArchive& operator<<(CArchive& ar, const CString& text);
CArchive& operator>>(CArchive& ar, CString& text);
// Bare int32 values: x, y; left, top, right, bottom.
CArchive& operator<<(CArchive& ar, const MIntPoint& point);
CArchive& operator>>(CArchive& ar, MIntPoint& point);
CArchive& operator<<(CArchive& ar, const MIntRect& rect);
CArchive& operator>>(CArchive& ar, MIntRect& rect);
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
