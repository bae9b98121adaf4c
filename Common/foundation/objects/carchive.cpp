#include "foundation/objects/carchive.h"

#include <QIODevice>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr qint32 mapLimit = 0x3FFFFFFE;
constexpr quint16 newClassTag = 0xFFFF;
constexpr quint16 wideTag = 0x7FFF;

} // namespace

CArchive::CArchive(QIODevice* device, int mode)
    : m_mode(mode == Storing ? Storing : Loading)
    , m_device(device)
    , m_stream(device)
{
    m_stream.setVersion(QDataStream::Qt_5_0);
    m_stream.setByteOrder(QDataStream::LittleEndian);
    m_stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

CArchive::~CArchive() = default;

void CArchive::detachDevice()
{
    m_stream.setDevice(nullptr);
    m_device = nullptr;
    m_mode = Detached;
}

qint64 CArchive::bytesLeft() const
{
    return m_device ? qMax<qint64>(0, m_device->bytesAvailable()) : 0;
}

void CArchive::requireItems(qint64 count, qint64 bytesPerItem) const
{
    if (bytesPerItem < 1)
        bytesPerItem = 1;
    if (count < 0 || count > bytesLeft() / bytesPerItem)
        MArchiveEndOfFile().raise();
}

void CArchive::requireData() const
{
    // Without a device (detached) the stream reads zeros without saying so.
    if (!m_device || hasReadPastEnd())
        MArchiveEndOfFile().raise();
}

void CArchive::requireMode(bool storing) const
{
    if (isStoring() != storing)
        MArchiveWrongMode().raise();
}

// ---- primitives ----

qint8 CArchive::readInt8()
{
    qint8 value = 0;
    m_stream >> value;
    return value;
}

bool CArchive::readBool()
{
    quint8 value = 0;
    m_stream >> value;
    return value != 0;
}

qint16 CArchive::readInt16()
{
    qint16 value = 0;
    m_stream >> value;
    return value;
}

qint32 CArchive::readInt32()
{
    qint32 value = 0;
    m_stream >> value;
    return value;
}

qint64 CArchive::readInt64()
{
    qint64 value = 0;
    m_stream >> value;
    return value;
}

double CArchive::readDouble()
{
    double value = 0;
    m_stream >> value;
    return value;
}

void CArchive::writeRaw(const void* bytes, int count)
{
    if (count > 0)
        m_stream.writeRawData(static_cast<const char*>(bytes), count);
}

int CArchive::readRaw(void* buffer, int count)
{
    if (count <= 0)
        return 0;
    const int got = m_stream.readRawData(static_cast<char*>(buffer), count);
    return qMax(got, 0);
}

void CArchive::writeElementCount(qint64 count)
{
    Q_ASSERT(count >= 0 && count <= INT_MAX);
    if (count < 0xFFFF) {
        writeInt16(qint16(quint16(count)));
    } else {
        writeInt16(qint16(newClassTag));
        writeInt32(qint32(count));
    }
}

int CArchive::readElementCount()
{
    requireData();
    const quint16 narrow = quint16(readInt16());
    qint64 count = narrow;
    if (narrow == 0xFFFF)
        count = readInt32();
    requireData();
    // Every element takes at least one byte, so a larger count is damage, not data.
    requireItems(count);
    return int(count);
}

void CArchive::writeStringLength(int length)
{
    if (length < 255) {
        writeInt8(qint8(quint8(length)));
    } else if (length < 0xFFFE) {
        writeInt8(qint8(0xFF));
        writeInt16(qint16(quint16(length)));
    } else {
        writeInt8(qint8(0xFF));
        writeInt16(qint16(0xFFFF));
        writeInt32(length);
    }
}

int CArchive::readStringLength()
{
    const quint8 first = quint8(readInt8());
    if (first != 0xFF)
        return first;
    const quint16 word = quint16(readInt16());
    if (word == 0xFFFE)
        return 0;
    if (word != 0xFFFF)
        return word;
    const qint32 wide = readInt32();
    return wide < 0 ? 0 : wide;
}

void CArchive::writeString(const CString& text)
{
    writeStringLength(text.length());
    writeRaw(text.constData(), text.length());
}

void CArchive::readString(CString& text)
{
    const int announced = readStringLength();
    text.m_locked = false;
    // The prefix comes from the data: never allocate more than the device can still deliver.
    const int length = int(qMin<qint64>(announced, bytesLeft()));
    if (length <= 0) {
        text.empty();
        return;
    }
    if (text.m_capacity < length + 1) {
        text.releaseBuffer();
        text.growTo(length + 1);
    }
    const int got = readRaw(text.m_data, length);
    text.m_length = got;
    text.m_data[got] = 0;
    text.repairLegacyEncoding();
}

// ---- the map ----

void CArchive::ensureMap()
{
    if (m_mapCount > 0)
        return;
    if (isStoring()) {
        m_storeMap.insert(nullptr, 0);
    } else {
        m_loadedPointers.append(nullptr);
        m_loadedKinds.append(NullEntry);
    }
    m_mapCount = 1;
}

void CArchive::checkMapSpace() const
{
    if (m_mapCount >= mapLimit)
        MArchiveMapFull().raise();
}

void CArchive::mapObject(const void* pointer)
{
    ensureMap();
    checkMapSpace();
    if (isStoring()) {
        m_storeMap.insert(pointer, m_mapCount);
    } else {
        m_loadedPointers.append(const_cast<void*>(pointer));
        m_loadedKinds.append(pointer ? ObjectEntry : NullEntry);
    }
    ++m_mapCount;
}

void CArchive::writeIndexTag(qint32 index, bool isClass)
{
    if (index < wideTag) {
        writeInt16(qint16(quint16(isClass ? (0x8000 | index) : index)));
    } else {
        writeInt16(qint16(wideTag));
        writeInt32(isClass ? qint32(0x80000000u | quint32(index)) : index);
    }
}

// ---- writing ----

void CArchive::writeObject(const CObject* object)
{
    requireMode(true);
    ensureMap();
    const auto known = m_storeMap.constFind(object);
    if (known != m_storeMap.constEnd()) {
        writeIndexTag(known.value(), false);
        return;
    }
    WriteClass(object->runtimeClass());
    checkMapSpace();
    // Mapped before its fields, so a reference back to it from inside is an index.
    m_storeMap.insert(object, m_mapCount++);
    const_cast<CObject*>(object)->Serialize(*this);
}

void CArchive::WriteClass(const CRuntimeClass* record)
{
    requireMode(true);
    if (!record)
        MArchiveNullClass().raise();
    if (!record->isStorable())
        MArchiveInvalidSchema().raise();
    ensureMap();
    const auto known = m_storeMap.constFind(record);
    if (known != m_storeMap.constEnd()) {
        writeIndexTag(known.value(), true);
        return;
    }
    checkMapSpace();
    writeInt16(qint16(newClassTag));
    record->store(*this);
    m_storeMap.insert(record, m_mapCount++);
}

// ---- reading ----

CRuntimeClass* CArchive::readClass(const CRuntimeClass* required, quint32* schema, qint32* objectIndex)
{
    requireMode(false);
    if (required && !required->isStorable())
        MArchiveInvalidSchema().raise();
    ensureMap();

    requireData();
    const quint16 tag = quint16(readInt16());
    qint32 value;
    if (tag == wideTag)
        value = readInt32();
    else
        value = tag < 0x8000 ? qint32(tag) : qint32(0x80000000u | (tag & 0x7FFFu));
    // A reference cut short is damage; without this a loop would read nulls past the end.
    requireData();

    if (value >= 0) {
        if (!objectIndex)
            MArchiveUnexpectedTagType().raise();
        *objectIndex = value;
        return nullptr;
    }

    CRuntimeClass* record = nullptr;
    quint32 storedSchema = 0;
    if (tag == newClassTag) {
        record = CRuntimeClass::load(*this, &storedSchema);
        if (!record)
            MArchiveUnknownClass().raise();
        if (quint32(record->schema() & 0x7FFFFFFF) != storedSchema) {
            if (!record->isVersionable())
                MArchiveUnknownSchema().raise();
            m_loadedSchemas.insert(record, storedSchema);
        }
        checkMapSpace();
        m_loadedPointers.append(record);
        m_loadedKinds.append(ClassEntry);
        ++m_mapCount;
    } else {
        const qint32 index = value & 0x7FFFFFFF;
        if (index == 0 || index >= m_loadedPointers.size())
            MArchiveInvalidIndex().raise();
        if (m_loadedKinds.at(index) != ClassEntry)
            MArchiveBadIndex().raise();
        record = static_cast<CRuntimeClass*>(m_loadedPointers.at(index));
        storedSchema = m_loadedSchemas.value(record, quint32(record->schema() & 0x7FFFFFFF));
    }
    if (schema)
        *schema = storedSchema;
    if (objectIndex)
        *objectIndex = value;
    return record;
}

CObject* CArchive::readObject(const CRuntimeClass* required)
{
    return readObjectImpl(required, false);
}

CObject* CArchive::readOwnedObject(const CRuntimeClass* required)
{
    return readObjectImpl(required, true);
}

CObject* CArchive::readObjectImpl(const CRuntimeClass* required, bool owned)
{
    requireMode(false);
    m_lastReadWasFresh = false;
    if (m_depth >= maxObjectDepth)
        MArchiveTooDeep().raise();

    quint32 schema = 0;
    qint32 objectIndex = -1;
    CRuntimeClass* record = readClass(required, &schema, &objectIndex);

    if (!record) {
        if (objectIndex >= m_loadedPointers.size())
            MArchiveInvalidIndex().raise();
        if (m_loadedKinds.at(objectIndex) == ClassEntry)
            MArchiveBadIndex().raise();
        // An owner cannot share: two owners would delete the object twice.
        if (owned && objectIndex != 0)
            MArchiveBadIndex().raise();
        CObject* object = static_cast<CObject*>(m_loadedPointers.at(objectIndex));
        if (required && object && !object->isKindOf(required))
            MArchiveUnexpectedClass().raise();
        return object;
    }

    // Refuse a wrong class before anything of it is made.
    if (required && !record->isDerivedFrom(required))
        MArchiveUnexpectedClass().raise();
    checkMapSpace();
    CObject* object = record->createObject();
    if (!object)
        MArchiveCreateObjectFailed().raise();
    const int index = m_loadedPointers.size();
    m_loadedPointers.append(object);
    m_loadedKinds.append(ObjectEntry);
    ++m_mapCount;

    const int savedSchema = m_currentSchema;
    m_currentSchema = int(schema);
    ++m_depth;
    try {
        object->Serialize(*this);
        // Checked once here, so no class's Serialize has to: an object cut short by the end
        // of the data is refused rather than handed on half-filled with zeros.
        if (hasReadPastEnd())
            MArchiveEndOfFile().raise();
    } catch (...) {
        // Nobody else has this object yet: release it (and what it owns) here.
        --m_depth;
        m_currentSchema = savedSchema;
        m_loadedPointers[index] = nullptr;
        delete object;
        throw;
    }
    --m_depth;
    m_currentSchema = savedSchema;
    m_lastReadWasFresh = true;
    return object;
}

void CArchive::rejectObject(CObject* object, bool owned)
{
    if (owned || m_lastReadWasFresh) {
        for (int i = m_loadedPointers.size() - 1; i > 0; --i)
            if (m_loadedPointers.at(i) == object) {
                m_loadedPointers[i] = nullptr;
                break;
            }
        delete object;
    }
    MArchiveUnexpectedClass().raise();
    std::abort();
}

// ---- operators ----

CArchive& operator<<(CArchive& ar, const CObject* object)
{
    ar.writeObject(object);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& object)
{
    object = ar.readObject(nullptr);
    return ar;
}

CArchive& operator<<(CArchive& ar, const CString& text)
{
    ar.writeString(text);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& text)
{
    ar.readString(text);
    return ar;
}

CArchive& operator<<(CArchive& ar, const char* text)
{
    ar.writeString(CString(text));
    return ar;
}
