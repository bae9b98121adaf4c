#include "foundation/objects/carchive.h"

#include "foundation/painting/mintrect.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr qint32 mapLimit = archivelimits::maxMapEntries;
constexpr quint16 newClassTag = 0xFFFF;
constexpr quint16 wideTag = 0x7FFF;
// Bytes held before they go to the device, and read ahead of it from devices other than QBuffer.
constexpr int outBlock = 16 * 1024;
constexpr int inBlock = 16 * 1024;
// Kept from one archive to the next on a thread up to this many slots or entries (16 bytes each).
constexpr quint32 largestSpare = 1u << 17;

// Object reads in progress on this thread, over every archive: an object value of keyed values
// loads through an archive of its own inside the outer one.
thread_local int t_threadDepth = 0;
// The same for object writes, and the most the reader will need of its bound for what was written
// since storedDepth last asked: one more than the objects open at any reference.  Counted apart
// from the reads: a copy stored while a document loads nests in no record.
thread_local int t_threadStoreDepth = 0;
thread_local int t_storeDepthReached = 0;

// One more object record open for writing, in this archive and on this thread.
class StoreLevel
{
public:
    explicit StoreLevel(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
        ++t_threadStoreDepth;
    }
    ~StoreLevel()
    {
        --t_threadStoreDepth;
        --m_depth;
    }
    StoreLevel(const StoreLevel&) = delete;
    StoreLevel& operator=(const StoreLevel&) = delete;

private:
    int& m_depth;
};

// The length of a cut UTF-8 text without the character the cut left incomplete at its end.  A
// text that is no UTF-8 before that point (Windows-1252) keeps every byte.
int wholeCharacterLength(const char* bytes, int length)
{
    int lead = length - 1;
    while (lead > 0 && lead > length - 4 && (static_cast<unsigned char>(bytes[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead < 0)
        return length;
    const unsigned char c = static_cast<unsigned char>(bytes[lead]);
    const int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    const bool incomplete = (c & 0xC0) != 0x80 && length - lead < need;
    return incomplete && CString::isValidUtf8(bytes, lead) ? lead : length;
}

bool hasHighByte(const char* bytes, int length)
{
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word & 0x8080808080808080ull)
            return true;
    }
    for (; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return true;
    return false;
}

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

CArchive::~CArchive()
{
    if (m_device)
        handOver();
    giveBackStoreMap(std::move(m_storeSlots), m_storeMask + 1, m_storeGeneration);
    std::vector<LoadedEntry>& spare = spareLoaded();
    if (m_loaded.capacity() > spare.capacity() && m_loaded.capacity() <= largestSpare)
        spare.swap(m_loaded);
}

void CArchive::detachDevice()
{
    if (m_device)
        handOver();
    m_stream.setDevice(nullptr);
    m_device = nullptr;
    m_mode = Detached;
}

QIODevice* CArchive::device() const
{
    if (m_device)
        const_cast<CArchive*>(this)->handOver();
    return m_device;
}

QDataStream& CArchive::stream()
{
    if (m_device)
        handOver();
    return m_stream;
}

void CArchive::wrongMode()
{
    MArchiveWrongMode().raise();
    std::abort();
}

// ---- the device ----

void CArchive::flushOut()
{
    if (m_outSize == 0)
        return;
    const int size = m_outSize;
    m_outSize = 0;
    if (!m_device || m_device->write(m_out.get(), size) != size)
        m_stream.setStatus(QDataStream::WriteFailed);
}

void CArchive::putBytesSlow(const void* bytes, int count)
{
    if (!m_out) {
        m_out.reset(new char[outBlock]);
        m_outCapacity = outBlock;
    }
    flushOut();
    if (count > m_outCapacity) {
        if (!m_device || m_device->write(static_cast<const char*>(bytes), count) != count)
            m_stream.setStatus(QDataStream::WriteFailed);
        return;
    }
    std::memcpy(m_out.get(), bytes, size_t(count));
    m_outSize = count;
}

qint64 CArchive::logicalReadPos() const
{
    return m_windowPos + (m_readCur - m_readBegin);
}

void CArchive::handOver()
{
    flushOut();
    // A device closed behind the archive's back has no position to take.
    if (m_source != NoWindow && !m_device->isOpen())
        m_source = NoWindow;
    switch (m_source) {
    case NoWindow:
        break;
    case BufferWindow:
        m_device->seek(logicalReadPos());
        break;
    case ChunkWindow:
        // Only random-access devices are read ahead.
        if (m_readCur != m_readEnd)
            m_device->seek(logicalReadPos());
        break;
    }
    m_source = NoWindow;
    m_readBegin = m_readCur = m_readEnd = nullptr;
    m_windowPos = 0;
}

bool CArchive::refill(int wanted)
{
    if (!m_device)
        return false;
    if (m_source == BufferWindow) {
        // The buffer may have grown since the window was taken.
        const QByteArray& data = static_cast<QBuffer*>(m_device)->data();
        const qint64 pos = logicalReadPos();
        if (pos >= data.size())
            return false;
        m_readBegin = m_readCur = data.constData() + pos;
        m_readEnd = data.constData() + data.size();
        m_windowPos = pos;
        return true;
    }
    if (m_source == NoWindow) {
        QBuffer* memory = qobject_cast<QBuffer*>(m_device);
        if (memory && memory->isReadable()) {
            const QByteArray& data = memory->data();
            const qint64 pos = memory->pos();
            if (pos >= data.size())
                return false;
            m_source = BufferWindow;
            m_readBegin = m_readCur = data.constData() + pos;
            m_readEnd = data.constData() + data.size();
            m_windowPos = pos;
            return true;
        }
    }
    if (!m_in)
        m_in.reset(new char[inBlock]);
    // A sequential device cannot take back what was read ahead, so it gets only what is asked.
    const bool sequential = m_device->isSequential();
    const int ask = sequential ? qMin(wanted, inBlock) : inBlock;
    const qint64 got = m_device->read(m_in.get(), ask);
    if (got <= 0)
        return false;
    m_source = ChunkWindow;
    m_readBegin = m_readCur = m_in.get();
    m_readEnd = m_in.get() + got;
    m_windowPos = sequential ? 0 : m_device->pos() - got;
    return true;
}

int CArchive::readSlow(void* buffer, int count)
{
    char* out = static_cast<char*>(buffer);
    int got = 0;
    for (;;) {
        const int take = int(qMin<qptrdiff>(m_readEnd - m_readCur, count - got));
        if (take > 0) {
            std::memcpy(out + got, m_readCur, size_t(take));
            m_readCur += take;
            got += take;
        }
        // Every round takes at least one byte or stops.
        if (got == count || !refill(count - got))
            break;
    }
    if (got < count)
        m_readPastEnd = true;
    return got;
}

qint64 CArchive::bytesLeft() const
{
    if (!m_device)
        return 0;
    const qint64 held = m_readEnd - m_readCur;
    if (m_source == BufferWindow)
        return qMax<qint64>(0, static_cast<QBuffer*>(m_device)->data().size() - logicalReadPos());
    return held + qMax<qint64>(0, m_device->bytesAvailable());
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

// ---- primitives ----

int CArchive::readRaw(void* buffer, int count)
{
    if (count <= 0)
        return 0;
    if (m_readEnd - m_readCur >= count) {
        std::memcpy(buffer, m_readCur, size_t(count));
        m_readCur += count;
        return count;
    }
    return readSlow(buffer, count);
}

bool CArchive::skipRaw(qint64 count)
{
    if (count < 0 || count > bytesLeft())
        return false;
    const qint64 held = m_readEnd - m_readCur;
    if (count <= held) {
        m_readCur += count;
        return true;
    }
    handOver();
    return m_device->seek(m_device->pos() + count);
}

bool CArchive::peekInt16(quint16* value)
{
    if (m_readEnd - m_readCur < 2) {
        handOver();
        uchar bytes[2] = {0, 0};
        if (!m_device || m_device->peek(reinterpret_cast<char*>(bytes), 2) != 2)
            return false;
        *value = quint16(bytes[0] | (bytes[1] << 8));
        return true;
    }
    *value = qFromLittleEndian<quint16>(m_readCur);
    return true;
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
    readString(text, INT_MAX);
}

void CArchive::readString(CString& text, int maxBytes)
{
    const int stored = readStringLength();
    const int announced = qMin(stored, qMax(maxBytes, 0));
    text.m_locked = false;
    // The prefix comes from the data: never allocate more than the device can still deliver.
    const int length
        = announced <= m_readEnd - m_readCur ? announced : int(qMin<qint64>(announced, bytesLeft()));
    int got = 0;
    if (length <= 0) {
        text.empty();
    } else {
        if (text.m_capacity < length + 1) {
            text.releaseBuffer();
            text.growTo(length + 1);
        }
        got = readRaw(text.m_data, length);
    }
    if (got == length && stored > announced) {
        // A text that runs past the data is damaged, as it is when read whole.
        if (!skipRaw(qint64(stored) - announced)) {
            skipRaw(bytesLeft());
            m_readPastEnd = true;
        }
        // Half a character would make a UTF-8 text look like an older encoding below.
        got = wholeCharacterLength(text.m_data, got);
    }
    if (length <= 0)
        return;
    text.m_length = got;
    text.m_data[got] = 0;
    // Texts of older documents may be Windows-1252; plain ASCII needs no closer look.
    if (hasHighByte(text.m_data, got))
        text.repairLegacyEncoding();
}

// ---- the map ----

void CArchive::ensureMap()
{
    if (m_mapCount > 0)
        return;
    if (!isStoring()) {
        m_loaded.swap(spareLoaded());
        m_loaded.clear();
        m_loaded.push_back({nullptr, NullEntry});
    }
    m_mapCount = 1;
}

void CArchive::checkMapSpace() const
{
    if (m_mapCount >= mapLimit)
        MArchiveMapFull().raise();
}

namespace {

// Fibonacci hashing: the top bits of the product, which spread evenly-spaced heap pointers
// (objects allocated one after another) over the whole table.
inline quint32 slotOf(const void* key, int shift)
{
    return quint32((quint64(quintptr(key)) * 0x9E3779B97F4A7C15ull) >> shift);
}

} // namespace

CArchive::SpareStoreMap& CArchive::spareStoreMap()
{
    thread_local SpareStoreMap spare;
    return spare;
}

std::vector<CArchive::LoadedEntry>& CArchive::spareLoaded()
{
    thread_local std::vector<LoadedEntry> spare;
    return spare;
}

void CArchive::giveBackStoreMap(std::unique_ptr<StoreSlot[]> table, quint32 size, quint32 generation)
{
    SpareStoreMap& spare = spareStoreMap();
    if (table && size <= largestSpare && size > spare.size) {
        spare.table = std::move(table);
        spare.size = size;
        spare.generation = generation;
    }
}

void CArchive::takeStoreMap()
{
    SpareStoreMap& spare = spareStoreMap();
    quint32 size = 256;
    if (spare.table) {
        m_storeSlots = std::move(spare.table);
        size = spare.size;
        m_storeGeneration = spare.generation + 1;
        spare = SpareStoreMap();
        if (m_storeGeneration == 0) {
            std::fill(m_storeSlots.get(), m_storeSlots.get() + size, StoreSlot {nullptr, 0, 0});
            m_storeGeneration = 1;
        }
    } else {
        m_storeSlots.reset(new StoreSlot[size]());
        m_storeGeneration = 1;
    }
    m_storeMask = size - 1;
    m_storeShift = 64;
    for (quint32 n = size; n > 1; n >>= 1)
        --m_storeShift;
    m_storeUsed = 0;
}

qint32 CArchive::findStored(const void* key) const
{
    if (!key)
        return 0;
    if (!m_storeSlots)
        return -1;
    for (quint32 i = slotOf(key, m_storeShift);; i = (i + 1) & m_storeMask) {
        const StoreSlot& slot = m_storeSlots[i];
        if (slot.generation != m_storeGeneration)
            return -1;
        if (slot.key == key)
            return slot.index;
    }
}

void CArchive::growStoreMap()
{
    const quint32 oldSize = m_storeMask + 1;
    const quint32 oldGeneration = m_storeGeneration;
    const quint32 newSize = oldSize * 2;
    std::unique_ptr<StoreSlot[]> old = std::move(m_storeSlots);
    m_storeSlots.reset(new StoreSlot[newSize]());
    m_storeGeneration = 1;
    m_storeMask = newSize - 1;
    --m_storeShift;
    for (quint32 i = 0; i < oldSize; ++i) {
        if (old[i].generation != oldGeneration)
            continue;
        quint32 j = slotOf(old[i].key, m_storeShift);
        while (m_storeSlots[j].generation == m_storeGeneration)
            j = (j + 1) & m_storeMask;
        m_storeSlots[j] = {old[i].key, old[i].index, m_storeGeneration};
    }
    giveBackStoreMap(std::move(old), oldSize, oldGeneration);
}

void CArchive::insertStored(const void* key, qint32 index)
{
    // Null stays at index 0, the only index a reader knows as null; a new index given to it is
    // still used up, so both sides keep counting alike.
    if (!key)
        return;
    if (!m_storeSlots)
        takeStoreMap();
    // At most three quarters full, so probe runs stay short.
    if (quint64(m_storeUsed + 1) * 4 > quint64(m_storeMask + 1) * 3)
        growStoreMap();
    for (quint32 i = slotOf(key, m_storeShift);; i = (i + 1) & m_storeMask) {
        StoreSlot& slot = m_storeSlots[i];
        if (slot.generation != m_storeGeneration) {
            slot = {key, index, m_storeGeneration};
            ++m_storeUsed;
            return;
        }
        if (slot.key == key) {
            slot.index = index;
            return;
        }
    }
}

void CArchive::mapObject(const void* pointer)
{
    ensureMap();
    checkMapSpace();
    if (isStoring())
        insertStored(pointer, m_mapCount);
    else
        m_loaded.push_back({const_cast<void*>(pointer), pointer ? ObjectEntry : NullEntry});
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
    checkWriteDepth();
    ensureMap();
    const qint32 known = findStored(object);
    if (known >= 0) {
        writeIndexTag(known, false);
        return;
    }
    writeNewObject(object);
}

void CArchive::writeOwnedObject(const CObject* object)
{
    requireMode(true);
    checkWriteDepth();
    ensureMap();
    if (!object) {
        writeIndexTag(0, false);
        return;
    }
    writeNewObject(object);
}

void CArchive::checkWriteDepth() const
{
    if (m_depth >= maxObjectDepth || t_threadStoreDepth >= maxThreadObjectDepth)
        MArchiveTooDeep().raise();
    t_storeDepthReached = std::max(t_storeDepthReached, t_threadStoreDepth + 1);
}

void CArchive::writeNewObject(const CObject* object)
{
    WriteClass(object->runtimeClass());
    checkMapSpace();
    // Mapped before its fields, so a reference back to it from inside is an index.  A stale entry
    // for the same address is replaced: the reader gives this record the next index too.
    insertStored(object, m_mapCount++);
    StoreLevel level(m_depth);
    const_cast<CObject*>(object)->Serialize(*this);
}

int CArchive::storedDepth(const CObject* object)
{
    const int outer = t_storeDepthReached;
    t_storeDepthReached = t_threadStoreDepth;
    int depth;
    try {
        QBuffer scratch;
        scratch.open(QIODevice::WriteOnly);
        CArchive ar(&scratch, Storing);
        ar.writeOwnedObject(object);
        ar.detachDevice();
        depth = t_storeDepthReached - t_threadStoreDepth;
    } catch (const MArchiveTooDeep&) {
        depth = maxThreadObjectDepth + 1;
    } catch (...) {
        t_storeDepthReached = std::max(outer, t_storeDepthReached);
        throw;
    }
    t_storeDepthReached = std::max(outer, t_storeDepthReached);
    return depth;
}

void CArchive::WriteClass(const CRuntimeClass* record)
{
    requireMode(true);
    if (record && record == m_lastClass) {
        writeIndexTag(m_lastClassIndex, true);
        return;
    }
    if (!record)
        MArchiveNullClass().raise();
    if (!record->isStorable())
        MArchiveInvalidSchema().raise();
    ensureMap();
    qint32 index = findStored(record);
    if (index >= 0) {
        writeIndexTag(index, true);
    } else {
        checkMapSpace();
        writeInt16(qint16(newClassTag));
        record->store(*this);
        index = m_mapCount++;
        insertStored(record, index);
    }
    m_lastClass = record;
    m_lastClassIndex = index;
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
        m_loaded.push_back({record, ClassEntry});
        ++m_mapCount;
    } else {
        const qint32 index = value & 0x7FFFFFFF;
        if (index == 0 || size_t(index) >= m_loaded.size())
            MArchiveInvalidIndex().raise();
        if (m_loaded[size_t(index)].kind != ClassEntry)
            MArchiveBadIndex().raise();
        record = static_cast<CRuntimeClass*>(m_loaded[size_t(index)].pointer);
        storedSchema = quint32(record->schema() & 0x7FFFFFFF);
        if (!m_loadedSchemas.isEmpty())
            storedSchema = m_loadedSchemas.value(record, storedSchema);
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
    if (m_depth >= maxObjectDepth || t_threadDepth >= maxThreadObjectDepth)
        MArchiveTooDeep().raise();

    quint32 schema = 0;
    qint32 objectIndex = -1;
    CRuntimeClass* record = readClass(required, &schema, &objectIndex);

    if (!record) {
        if (size_t(objectIndex) >= m_loaded.size())
            MArchiveInvalidIndex().raise();
        const LoadedEntry& entry = m_loaded[size_t(objectIndex)];
        if (entry.kind == ClassEntry)
            MArchiveBadIndex().raise();
        // An owner cannot share: two owners would delete the object twice.
        if (owned && objectIndex != 0)
            MArchiveBadIndex().raise();
        CObject* object = static_cast<CObject*>(entry.pointer);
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
    const size_t index = m_loaded.size();
    m_loaded.push_back({object, ObjectEntry});
    ++m_mapCount;

    const int savedSchema = m_currentSchema;
    m_currentSchema = int(schema);
    ++m_depth;
    ++t_threadDepth;
    try {
        object->Serialize(*this);
        // Checked once here, so no class's Serialize has to: an object cut short by the end
        // of the data is refused rather than handed on half-filled with zeros.
        if (hasReadPastEnd())
            MArchiveEndOfFile().raise();
    } catch (...) {
        // Nobody else has this object yet: release it (and what it owns) here.
        --t_threadDepth;
        --m_depth;
        m_currentSchema = savedSchema;
        m_loaded[index].pointer = nullptr;
        delete object;
        throw;
    }
    --t_threadDepth;
    --m_depth;
    m_currentSchema = savedSchema;
    m_lastReadWasFresh = true;
    return object;
}

void CArchive::rejectObject(CObject* object, bool owned)
{
    if (owned || m_lastReadWasFresh) {
        for (size_t i = m_loaded.size() - 1; i > 0; --i)
            if (m_loaded[i].pointer == object) {
                m_loaded[i].pointer = nullptr;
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

CArchive& operator<<(CArchive& ar, const MIntPoint& point)
{
    ar.writeInt32(point.x);
    ar.writeInt32(point.y);
    return ar;
}

CArchive& operator>>(CArchive& ar, MIntPoint& point)
{
    point.x = ar.readInt32();
    point.y = ar.readInt32();
    return ar;
}

CArchive& operator<<(CArchive& ar, const MIntRect& rect)
{
    ar.writeInt32(rect.left);
    ar.writeInt32(rect.top);
    ar.writeInt32(rect.right);
    ar.writeInt32(rect.bottom);
    return ar;
}

CArchive& operator>>(CArchive& ar, MIntRect& rect)
{
    rect.left = ar.readInt32();
    rect.top = ar.readInt32();
    rect.right = ar.readInt32();
    rect.bottom = ar.readInt32();
    return ar;
}
