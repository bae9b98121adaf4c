/*
 * Keeps typed, named values in a list and writes them to an archive or reads them back. The put
 * methods append datums that hold a key, a type and a variant value; the get and take methods
 * search the list for a matching key and type. Storing writes a version, a count and then the
 * records of the non-empty datums, and loading clears the list and rebuilds it from such records.
 * OBJECT values go through an inner archive in a length-prefixed block, so both directions can
 * recurse, and per-thread counters bound the depth. Taking a value empties its datum but leaves it
 * in the list.
 */
#include "foundation/objects/mserializabledata.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mobjectcopy.h"
#include "foundation/program/mlogfile.h"

#include <QBuffer>
#include <QLocale>

#include <climits>
#include <cstdarg>

namespace {

// OBJECT values nest archives inside archives; each archive caps its own depth, so this caps
// the chain of archives and with it the stack a crafted document can use.
constexpr int maxNestedValueDepth = archivelimits::maxNestedValueDepth;
// Datum version, type and a one-byte key prefix.
constexpr qint64 smallestDatumBytes = 9;
// Stands for an invalid date and time. As an int64 it is 4294967295, low half all ones and high
// half 0, and loadSerializableDatum turns exactly that value back into an invalid QDateTime.
constexpr quint32 nullDateTimeSeconds = 0xFFFFFFFFu;

// Indentation of this thread's trace lines, three spaces per level.  The log's own line prefix
// is shared by every thread, and generation threads store and load concurrently, so the nesting
// is kept per thread and put into the message instead.
thread_local int t_traceDepth = 0;
// Changed through NestedValueGuard: the number of OBJECT values this thread is loading one inside
// another, whichever archive each of them uses.
thread_local int t_nestedValueDepth = 0;
// Kept apart for the writer: what it lets through, the reader's count takes back.
thread_local int t_nestedStoreDepth = 0;

// False when there is no program log. Callers also use it to avoid building trace arguments that
// would be dropped.
bool traceEnabled(qint32 level)
{
    MLogFile* log = programLog();
    return log && level >= log->minimumLevel();
}

// Puts the indentation into the message: at depth 2 a 10-character message reserves 2 * 3 + 10 + 1
// = 17 bytes and starts with six spaces. The level is tested first, so a message below the log's
// minimum costs no formatting.
void trace(qint32 level, const char* format, ...) KELBOR_PRINTF(2, 3);
void trace(qint32 level, const char* format, ...)
{
    if (!traceEnabled(level))
        return;
    va_list args;
    va_start(args, format);
    const CString message = formatC(format, args);
    va_end(args);
    CString line;
    line.reserve(t_traceDepth * 3 + message.length() + 1);
    for (int i = 0; i < t_traceDepth; ++i)
        line.append("   ");
    line.append(message);
    if (MLogFile* log = programLog())
        log->add(level, line, false);
}

// Scope object for one level of trace indentation. The destructor takes the level back also when
// an archive exception leaves the scope, so later lines of the thread keep their depth.
class TraceIndent
{
public:
    TraceIndent() { ++t_traceDepth; }
    ~TraceIndent() { --t_traceDepth; }
    TraceIndent(const TraceIndent&) = delete;
    TraceIndent& operator=(const TraceIndent&) = delete;
};

// Counts one nested OBJECT value for as long as the guard lives, by default on the reader's
// counter; storeDatum passes the writer's.
class NestedValueGuard
{
public:
    explicit NestedValueGuard(int& depth = t_nestedValueDepth)
        : m_depth(depth)
    {
        // The test comes before the increment because a constructor that throws gets no destructor
        // call: a refused level leaves the counter as it was.
        if (m_depth >= maxNestedValueDepth)
            MArchiveTooDeep().raise();
        ++m_depth;
    }
    ~NestedValueGuard() { --m_depth; }
    NestedValueGuard(const NestedValueGuard&) = delete;
    NestedValueGuard& operator=(const NestedValueGuard&) = delete;

private:
    int& m_depth;
};

// Called after a group of reads rather than after each one, so that a version, type or count from
// a cut-off archive raises before it is acted on.
void requireData(const CArchive& ar)
{
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
}

// The caller owns the buffer. It is filled while still closed, as an open QBuffer ignores setData,
// and its position is then at the first byte.
QBuffer* newOpenBuffer(const QByteArray& bytes)
{
    QBuffer* buffer = new QBuffer;
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

// An OBJECT value's bytes, open for reading.  Read from memory they are a view of the outer bytes,
// which outlive the value's load: the assignment's sets are one such value, and a copy would hold
// the whole payload twice.  From other devices, a copy.
std::unique_ptr<QBuffer> nestedBlock(CArchive& ar)
{
    // Only a QBuffer opened just for reading qualifies for a view. The bytes of one that is also
    // writable, like the buffer in cloneObject, could change or move under the view, so it takes
    // the copying path.
    auto* memory = qobject_cast<QBuffer*>(ar.device());
    if (!memory || !memory->isReadable() || memory->isWritable()) {
        QBuffer* raw = nullptr;
        readByteBlock(ar, raw);
        std::unique_ptr<QBuffer> block(raw);
        // readByteBlock leaves the position behind the last byte it wrote, and the inner archive
        // must start at the first.
        block->seek(0);
        return block;
    }
    const qint64 n = ar.readInt64();
    // The same bounds as a copied block.
    if (ar.hasReadPastEnd() || n < 0 || n > ar.bytesLeft() || n > archivelimits::maxBlockBytes)
        MArchiveEndOfFile().raise();
    ar.device();
    // The length has been read, so this is the payload's first byte. With start 40 and n 100 the
    // view covers bytes 40 to 139, and the outer device goes on at 140.
    const qint64 start = memory->pos();
    auto block = std::make_unique<QBuffer>();
    // fromRawData copies nothing: the block points into memory's bytes and must be gone before
    // they are changed or freed.
    block->setData(QByteArray::fromRawData(memory->data().constData() + start, int(n)));
    block->open(QIODevice::ReadOnly);
    memory->seek(start + n);
    return block;
}

// Deletes a list together with its elements, also for classes derived from CObList. The elements
// go first, while the list still has their pointers.
void deleteOwnedObject(CObject* object)
{
    if (!object)
        return;
    if (CObList* list = dynamic_cast<CObList*>(object))
        list->deleteAllElements();
    delete object;
}

} // namespace

// ---- MSerializableData ----

MSerializableData::MSerializableData() = default;

// Takes a pointer inside value as it is, without copying the buffer or object; owns decides
// whether releaseValue deletes it. For the other kinds of value the flag makes no difference.
MSerializableData::MSerializableData(qint32 type, const CString& key, Value value, bool owns)
    : m_type(type)
    , m_ownsValue(owns ? 1 : 0)
    , m_key(key)
    , m_value(std::move(value))
{
}

MSerializableData::~MSerializableData()
{
    releaseValue();
}

// Deletes nothing: a pointer still held here must already have been deleted, handed out or belong
// to someone else. EmptyType makes searches miss the datum and store leave it out.
void MSerializableData::becomeEmpty()
{
    m_type = EmptyType;
    m_ownsValue = 1;
    m_key.empty();
    m_value = std::monostate();
}

// Deletes a buffer or object the datum owns and merely drops the pointer to one it does not own.
// The datum is empty afterwards, so a second call, such as the destructor's, finds nothing to
// delete.
void MSerializableData::releaseValue()
{
    if (m_ownsValue) {
        if (QBuffer* const* buffer = std::get_if<QBuffer*>(&m_value))
            delete *buffer;
        else if (CObject* const* object = std::get_if<CObject*>(&m_value))
            deleteOwnedObject(*object);
    }
    becomeEmpty();
}

// Hands out the pointer without looking at m_ownsValue, so the caller must know whether it may
// keep it; takeBuffer tests that first. The pointer is read before the value is reset, and the
// datum's destructor then has nothing to delete.
QBuffer* MSerializableData::takeBufferValue()
{
    QBuffer* const* buffer = std::get_if<QBuffer*>(&m_value);
    QBuffer* result = buffer ? *buffer : nullptr;
    m_value = std::monostate();
    becomeEmpty();
    return result;
}

// The same for an object: the pointer moves out with nothing deleted, and a list keeps its
// elements.
CObject* MSerializableData::takeObjectValue()
{
    CObject* const* object = std::get_if<CObject*>(&m_value);
    CObject* result = object ? *object : nullptr;
    m_value = std::monostate();
    becomeEmpty();
    return result;
}

// INT, LONG, LONG LONG and BOOL values share the qint64 alternative; this returns its low 32 bits,
// and 0 for a value of another kind. The other value getters likewise give a default instead of
// raising.
qint32 MSerializableData::intValue() const
{
    const qint64* value = std::get_if<qint64>(&m_value);
    return value ? qint32(*value) : 0;
}

qint64 MSerializableData::longLongValue() const
{
    const qint64* value = std::get_if<qint64>(&m_value);
    return value ? *value : 0;
}

double MSerializableData::doubleValue() const
{
    const double* value = std::get_if<double>(&m_value);
    return value ? *value : 0.0;
}

// Tests all 64 bits: 4294967296 is true here, while intValue would cut it to 0.
bool MSerializableData::boolValue() const
{
    return longLongValue() != 0;
}

CString MSerializableData::stringValue() const
{
    const CString* value = std::get_if<CString>(&m_value);
    return value ? *value : CString();
}

MIntRect MSerializableData::rectValue() const
{
    const MIntRect* value = std::get_if<MIntRect>(&m_value);
    return value ? *value : MIntRect();
}

MIntPoint MSerializableData::pairValue() const
{
    const MIntPoint* value = std::get_if<MIntPoint>(&m_value);
    return value ? *value : MIntPoint();
}

// A loaded date stays a StoredSeconds until it is asked for and becomes local time here. The
// seconds are unsigned, so they reach past 2038, up to the year 2106. A QDateTime set by
// putDateTime is returned unchanged.
QDateTime MSerializableData::dateTimeValue() const
{
    if (const StoredSeconds* stored = std::get_if<StoredSeconds>(&m_value))
        return QDateTime::fromSecsSinceEpoch(qint64(stored->seconds), Qt::LocalTime);
    const QDateTime* value = std::get_if<QDateTime>(&m_value);
    return value ? *value : QDateTime();
}

QBuffer* MSerializableData::bufferValue() const
{
    QBuffer* const* value = std::get_if<QBuffer*>(&m_value);
    return value ? *value : nullptr;
}

CObject* MSerializableData::objectValue() const
{
    CObject* const* value = std::get_if<CObject*>(&m_value);
    return value ? *value : nullptr;
}

// Writes one record: version 1, type, key, then the value in the layout of its type. False means
// that nothing was written, because the archive is loading, the datum is empty or the type is
// unknown.
bool MSerializableData::storeDatum(CArchive& ar) const
{
    if (!ar.isStoring() || m_type == EmptyType)
        return false;
    const char* key = m_key.constData();
    // The type is checked in a switch of its own, before the first byte goes out, so an unknown
    // type cannot leave a header without a value in the archive. A new type must be added here, in
    // the switch below and in loadSerializableDatum.
    switch (m_type) {
    case IntType:
    case StringType:
    case DoubleType:
    case RectType:
    case SizeType:
    case BufferType:
    case ObjectType:
    case DateTimeType:
    case LongLongType:
    case LongType:
    case PointType:
    case BoolType:
        break;
    default:
        trace(MLogFile::Warning, "Helper - Storing datum - ERROR unknown type (%i), name = %s", int(m_type),
            key);
        return false;
    }

    ar.writeInt32(1);
    ar.writeInt32(m_type);
    ar.writeString(m_key);
    switch (m_type) {
    case IntType:
    case LongType: {
        const qint32 value = intValue();
        if (m_type == IntType)
            trace(MLogFile::Debug, "Helper - Storing datum {INT %s = %i}", key, int(value));
        else
            trace(MLogFile::Debug, "Helper - Storing datum {LONG %s = %i}", key, int(value));
        ar.writeInt32(value);
        break;
    }
    case StringType: {
        // A pointer to the held text saves the copy stringValue would make; empty has to live as
        // long as the reference that may be bound to it.
        const CString* text = std::get_if<CString>(&m_value);
        const CString empty;
        const CString& value = text ? *text : empty;
        trace(MLogFile::Debug, "Helper - Storing datum {STRING %s = '%s'}", key, value.constData());
        ar.writeString(value);
        break;
    }
    case DoubleType:
        trace(MLogFile::Debug, "Helper - Storing datum {DOUBLE %s = %g}", key, doubleValue());
        ar.writeDouble(doubleValue());
        break;
    case RectType: {
        const MIntRect rect = rectValue();
        trace(MLogFile::Debug, "Helper - Storing datum {RECT %s = {t:%i, b:%i, l:%i, r:%i}}", key,
            int(rect.top), int(rect.bottom), int(rect.left), int(rect.right));
        // The archive order is top, bottom, left, right, unlike the left, top, right, bottom order
        // of MIntRect's constructor. The loader must read in this same order.
        ar.writeInt32(rect.top);
        ar.writeInt32(rect.bottom);
        ar.writeInt32(rect.left);
        ar.writeInt32(rect.right);
        break;
    }
    case SizeType: {
        const MIntPoint size = pairValue();
        trace(MLogFile::Debug, "Helper - Storing datum {SIZE %s = {%i x %i}}", key, int(size.x), int(size.y));
        // SIZE and POINT have the same two-number layout; only the type number in front tells them
        // apart.
        ar.writeInt32(size.x);
        ar.writeInt32(size.y);
        break;
    }
    case PointType: {
        const MIntPoint point = pairValue();
        trace(
            MLogFile::Debug, "Helper - Storing datum {POINT %s = (%i, %i)}", key, int(point.x), int(point.y));
        ar.writeInt32(point.x);
        ar.writeInt32(point.y);
        break;
    }
    case BufferType: {
        const QBuffer* buffer = bufferValue();
        trace(MLogFile::Debug, "Helper - Storing datum {BUFFER %s of %lli bytes}", key,
            static_cast<long long>(buffer ? buffer->data().size() : 0));
        writeByteBlock(ar, buffer);
        break;
    }
    case ObjectType: {
        trace(MLogFile::Debug, "Helper - Storing datum {OBJECT %s going in buffer}", key);
        // Taken before the inner archive is made, so nesting that is too deep raises before the
        // object is serialized. Both guards last to the end of the case and cover the values
        // stored inside.
        NestedValueGuard depth(t_nestedStoreDepth);
        TraceIndent indent;
        // Its own archive, so references inside never point outside the value and it can be skipped.
        QBuffer nested;
        nested.open(QIODevice::ReadWrite);
        {
            CArchive inner(&nested, CArchive::Storing);
            inner.writeInt32(1);
            CObList::writeOwned(inner, objectValue());
            inner.detachDevice();
        }
        writeByteBlock(ar, &nested);
        break;
    }
    case DateTimeType: {
        // Formatting a date by the system locale is work only the log needs, so it is skipped when
        // Debug lines are off.
        if (traceEnabled(MLogFile::Debug)) {
            const CString text(QLocale::system().toString(dateTimeValue(), QLocale::ShortFormat));
            trace(MLogFile::Debug, "Helper - Storing datum {DATETIME %s = %s}", key, text.constData());
        }
        // Low half: the seconds as an unsigned 32-bit number, high half 0.
        quint32 seconds;
        // Seconds that came from an archive are written back unchanged, with no trip through local
        // time. A QDateTime is cut to whole seconds and to their low 32 bits, so milliseconds are
        // lost.
        if (const StoredSeconds* stored = std::get_if<StoredSeconds>(&m_value)) {
            seconds = stored->seconds;
        } else {
            const QDateTime value = dateTimeValue();
            seconds = value.isValid() ? quint32(quint64(value.toSecsSinceEpoch())) : nullDateTimeSeconds;
        }
        ar.writeInt64(qint64(quint64(seconds)));
        break;
    }
    case LongLongType:
        trace(MLogFile::Debug, "Helper - Storing datum {LONG LONG %s = %lli}", key,
            static_cast<long long>(longLongValue()));
        ar.writeInt64(longLongValue());
        break;
    case BoolType:
        trace(MLogFile::Debug, "Helper - Storing datum {bool %s = %i}", key, boolValue() ? 1 : 0);
        ar.writeInt8(boolValue() ? 1 : 0);
        break;
    }
    return true;
}

// Serves the loader's trace line, which names the type before it is known whether it can be read;
// an unlisted number therefore gets a text of its own instead of an error.
CString serializableTypeName(qint32 type)
{
    switch (type) {
    case MSerializableData::IntType:
        return "INT";
    case MSerializableData::StringType:
        return "STRING";
    case MSerializableData::DoubleType:
        return "DOUBLE";
    case MSerializableData::RectType:
        return "RECT";
    case MSerializableData::SizeType:
        return "SIZE";
    case MSerializableData::BufferType:
        return "BUFFER";
    case MSerializableData::ObjectType:
        return "OBJECT";
    case MSerializableData::DateTimeType:
        return "DATETIME";
    case MSerializableData::LongLongType:
        return "LONG LONG";
    case MSerializableData::LongType:
        return "LONG";
    case MSerializableData::PointType:
        return "POINT";
    case MSerializableData::BoolType:
        return "BOOL";
    default: {
        CString name;
        name.format("Unknown (%i)", int(type));
        return name;
    }
    }
}

// INT_MAX leaves a STRING value without a tighter limit of its own.
std::unique_ptr<MSerializableData> loadSerializableDatum(CArchive& ar)
{
    return loadSerializableDatum(ar, INT_MAX);
}

// Reads one record written by storeDatum. The result is null for an archive that is not loading, a
// version other than 1 or an unlisted type, while a cut-off record raises MArchiveEndOfFile.
// maxStringBytes applies to a STRING value.
std::unique_ptr<MSerializableData> loadSerializableDatum(CArchive& ar, int maxStringBytes)
{
    using Data = MSerializableData;
    if (!ar.isLoading())
        return nullptr;
    trace(MLogFile::Debug, "Loading datum");
    const qint32 version = ar.readInt32();
    requireData(ar);
    if (version != 1) {
        trace(MLogFile::Warning, "%s: Can't load datum because version (%i) is not 1",
            "loadSerializableDatum", int(version));
        return nullptr;
    }
    const qint32 type = ar.readInt32();
    CString key;
    ar.readString(key);
    // Type and key are checked together, before the type selects a layout.
    requireData(ar);
    if (traceEnabled(MLogFile::Debug))
        trace(MLogFile::Debug, "Loading {%s, %s}", serializableTypeName(type).constData(), key.constData());

    Data::Value value;
    switch (type) {
    case Data::IntType:
    case Data::LongType:
        // Widened to qint64, the alternative that intValue and longLongValue look for.
        value = qint64(ar.readInt32());
        break;
    case Data::StringType: {
        CString text;
        ar.readString(text, maxStringBytes);
        value = std::move(text);
        break;
    }
    case Data::DoubleType:
        value = ar.readDouble();
        break;
    case Data::RectType: {
        // Each number gets a statement of its own because the order in which constructor arguments
        // are evaluated is not fixed, and the archive gives top and bottom before left and right.
        const qint32 top = ar.readInt32();
        const qint32 bottom = ar.readInt32();
        const qint32 left = ar.readInt32();
        const qint32 right = ar.readInt32();
        value = MIntRect(left, top, right, bottom);
        break;
    }
    case Data::SizeType:
    case Data::PointType: {
        const qint32 first = ar.readInt32();
        const qint32 second = ar.readInt32();
        value = MIntPoint(first, second);
        break;
    }
    case Data::BufferType: {
        QBuffer* buffer = nullptr;
        readByteBlock(ar, buffer);
        // The block was just written into the buffer, so the position stands at its end.
        buffer->seek(0);
        value = buffer;
        break;
    }
    case Data::ObjectType: {
        // After this the outer archive is past the value. The block is declared before the inner
        // archive so that it outlives it, and the guard stands before the first read inside.
        std::unique_ptr<QBuffer> block = nestedBlock(ar);
        NestedValueGuard depth;
        TraceIndent indent;
        CArchive inner(block.get(), CArchive::Loading);
        // Steps over the 1 that storeDatum writes in front of the object.
        inner.readInt32();
        CObject* object;
        {
            // The datum deletes the list's elements with it, so each must be its own object.
            CObList::OwningLoad owning(inner);
            object = inner.readOwnedObject();
        }
        inner.detachDevice();
        value = object;
        break;
    }
    case Data::DateTimeType: {
        // Only all ones in the low half with a zero high half mean no date. Otherwise the low half
        // is kept as seconds: a stored 3600 is one hour after the start of 1970 in UTC.
        const quint64 stored = quint64(ar.readInt64());
        const quint32 low = quint32(stored & 0xFFFFFFFFu);
        const quint32 high = quint32(stored >> 32);
        if (low == nullDateTimeSeconds && high == 0)
            value = QDateTime();
        else
            value = Data::StoredSeconds {low};
        break;
    }
    case Data::LongLongType:
        value = ar.readInt64();
        break;
    case Data::BoolType:
        // The cast to quint8 makes the byte 0xFF 255 instead of -1; boolValue takes either as
        // true.
        value = qint64(quint8(ar.readInt8()));
        break;
    default: {
        // A type of a later format: a length and that many bytes, passed over.
        const qint64 n = ar.readInt64();
        requireData(ar);
        if (!ar.skipRaw(n))
            MArchiveEndOfFile().raise();
        // The archive now stands behind the record, so load can leave this datum out and go on
        // with the next.
        return nullptr;
    }
    }
    // The datum owns the value before the last check, so if the reads above ran past the end,
    // unwinding deletes a buffer or object made on the way.
    std::unique_ptr<Data> datum(new Data(type, key, std::move(value), true));
    requireData(ar);
    return datum;
}

// ---- MSerializeHelper ----

MSerializeHelper::~MSerializeHelper()
{
    clear();
}

// nextValue moves pos on before the datum is deleted, and removeAll then drops the pointers to the
// deleted datums. Buffers and objects go with the datums that own them; borrowed ones stay alive.
void MSerializeHelper::clear()
{
    for (ListPosition pos = headPosition(); pos;)
        delete static_cast<MSerializableData*>(nextValue(pos));
    removeAll();
}

// The list keeps the new datum until clear. Keys are not checked for duplicates: a second datum
// with the same key and type is kept and stored too, but a search returns the first.
void MSerializeHelper::appendDatum(qint32 type, const CString& key, MSerializableData::Value value, bool owns)
{
    append(new MSerializableData(type, key, std::move(value), owns));
}

void MSerializeHelper::putInt(const CString& key, qint32 value)
{
    appendDatum(MSerializableData::IntType, key, qint64(value), true);
}

void MSerializeHelper::putString(const CString& key, const CString& value)
{
    appendDatum(MSerializableData::StringType, key, value, true);
}

void MSerializeHelper::putRect(const CString& key, qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    appendDatum(MSerializableData::RectType, key, MIntRect(left, top, right, bottom), true);
}

void MSerializeHelper::putSize(const CString& key, qint32 width, qint32 height)
{
    appendDatum(MSerializableData::SizeType, key, MIntPoint(width, height), true);
}

// The date is held as given and cut to whole seconds only in storeDatum, so until a store and load
// getDateTime returns it in full.
void MSerializeHelper::putDateTime(const CString& key, const QDateTime& value)
{
    appendDatum(MSerializableData::DateTimeType, key, value, true);
}

// Kept as the number 1 or 0, since boolValue tests the integer alternative.
void MSerializeHelper::putBool(const CString& key, bool value)
{
    appendDatum(MSerializableData::BoolType, key, qint64(value ? 1 : 0), true);
}

// Without copy the helper takes over the caller's buffer and deletes it later, so the caller must
// not; with copy the caller keeps its own.
void MSerializeHelper::putBuffer(const CString& key, QBuffer* buffer, bool copy)
{
    QBuffer* held = copy ? copyBuffer(buffer) : buffer;
    // Reached only without copy, as copyBuffer returns an empty buffer for null. A datum made here
    // thus starts with a real buffer.
    if (!held)
        held = newOpenBuffer(QByteArray());
    appendDatum(MSerializableData::BufferType, key, held, true);
}

void MSerializeHelper::putBytes(const CString& key, const QByteArray& bytes)
{
    appendDatum(MSerializableData::BufferType, key, newOpenBuffer(bytes), true);
}

// With copy the datum gets a deep clone and owns is not looked at. Otherwise it holds the caller's
// pointer: owns true lets the helper delete the object, owns false requires the object to live as
// long as the helper may still store or return it.
void MSerializeHelper::putObject(const CString& key, CObject* object, bool copy, bool owns)
{
    if (copy) {
        // The copy is the datum's own; nobody else could ever delete it.
        std::unique_ptr<CObject> clone(cloneObject(object));
        // The smart pointer lets go only once the datum is in the list, so an exception while
        // appending still frees the copy.
        appendDatum(MSerializableData::ObjectType, key, clone.get(), true);
        clone.release();
        return;
    }
    appendDatum(MSerializableData::ObjectType, key, object, owns);
}

// Both key and type must match, so an INT and a STRING may share a key. Of duplicates the first in
// the list wins; once its value has been taken it no longer matches, and the next one is found.
MSerializableData* MSerializeHelper::findMutable(const char* key, qint32 type) const
{
    if (!key)
        return nullptr;
    // The list holds only datums: every put appends one.
    for (ListPosition pos = headPosition(); pos;) {
        MSerializableData* datum = static_cast<MSerializableData*>(nextValue(pos));
        if (datum->m_type == type && datum->m_key.equals(key))
            return datum;
    }
    return nullptr;
}

const MSerializableData* MSerializeHelper::findDatum(const char* key, qint32 type) const
{
    return findMutable(key, type);
}

// Leaves value untouched when no INT datum has the key, so a caller can set a default beforehand.
// The type must match exactly: a LONG is not found. The getters below work the same way.
bool MSerializeHelper::getInt(const char* key, qint32& value) const
{
    const MSerializableData* datum = findDatum(key, MSerializableData::IntType);
    if (!datum)
        return false;
    value = datum->intValue();
    return true;
}

bool MSerializeHelper::getString(const char* key, CString& value) const
{
    const MSerializableData* datum = findDatum(key, MSerializableData::StringType);
    if (!datum)
        return false;
    value = datum->stringValue();
    return true;
}

bool MSerializeHelper::getRect(const char* key, MIntRect& value) const
{
    const MSerializableData* datum = findDatum(key, MSerializableData::RectType);
    if (!datum)
        return false;
    value = datum->rectValue();
    return true;
}

// A POINT under the same key is not found, although both types hold a MIntPoint.
bool MSerializeHelper::getSize(const char* key, qint32& width, qint32& height) const
{
    const MSerializableData* datum = findDatum(key, MSerializableData::SizeType);
    if (!datum)
        return false;
    const MIntPoint size = datum->pairValue();
    width = size.x;
    height = size.y;
    return true;
}

bool MSerializeHelper::getDateTime(const char* key, QDateTime& value) const
{
    const MSerializableData* datum = findDatum(key, MSerializableData::DateTimeType);
    if (!datum)
        return false;
    value = datum->dateTimeValue();
    return true;
}

bool MSerializeHelper::getBool(const char* key, bool& value) const
{
    const MSerializableData* datum = findDatum(key, MSerializableData::BoolType);
    if (!datum)
        return false;
    value = datum->boolValue();
    return true;
}

// The caller owns the result. With take an owned buffer moves out and its datum becomes empty, so
// a second call finds nothing unless the key occurs twice. Without take, or when the datum only
// borrows the buffer, a copy is returned and the datum stays as it was.
QBuffer* MSerializeHelper::takeBuffer(const char* key, bool take)
{
    MSerializableData* datum = findMutable(key, MSerializableData::BufferType);
    if (!datum)
        return nullptr;
    if (!take)
        return copyBuffer(datum->bufferValue());
    if (!datum->ownsValue())
        return copyBuffer(datum->bufferValue());
    return datum->takeBufferValue();
}

bool MSerializeHelper::getBytes(const char* key, QByteArray& bytes, bool take)
{
    MSerializableData* datum = findMutable(key, MSerializableData::BufferType);
    if (!datum)
        return false;
    const QBuffer* buffer = datum->bufferValue();
    // A QByteArray shares its data by reference count, so bytes keeps its content after
    // releaseValue deletes the buffer below.
    bytes = buffer ? buffer->data() : QByteArray();
    if (take)
        datum->releaseValue();
    return true;
}

// Without take the result is a deep clone and the datum stays. With take the datum's own object
// moves out, and later searches and stores pass the datum over. Null means that no OBJECT has the
// key or that its value is null.
CObject* MSerializeHelper::takeObjectList(const char* key, bool take)
{
    MSerializableData* datum = findMutable(key, MSerializableData::ObjectType);
    if (!datum)
        return nullptr;
    if (!take)
        return cloneObject(datum->objectValue());
    return datum->takeObjectValue();
}

// Goes through the list twice, because the count stands in front of the records; the list must not
// change between the two loops.
bool MSerializeHelper::store(CArchive& ar) const
{
    if (!ar.isStoring())
        return false;
    // An emptied datum writes no record, so it must not be counted either: a count above the
    // records written would make a reader take whatever follows for datums.
    qint32 stored = 0;
    for (ListPosition pos = headPosition(); pos;) {
        if (!static_cast<const MSerializableData*>(nextValue(pos))->isEmpty())
            ++stored;
    }
    trace(MLogFile::Debug, "Helper - Storing %i elements", int(stored));
    {
        TraceIndent indent;
        ar.writeInt32(1);
        ar.writeInt32(stored);
        for (ListPosition pos = headPosition(); pos;)
            static_cast<const MSerializableData*>(nextValue(pos))->storeDatum(ar);
    }
    trace(MLogFile::Debug, "Helper - Finished storing");
    return true;
}

bool MSerializeHelper::load(CArchive& ar)
{
    return load(ar, INT_MAX);
}

// Replaces the content: the list is cleared before the version is read, so it is empty after a
// refused version. If a record raises, the datums loaded before it stay in the list until clear or
// the destructor.
bool MSerializeHelper::load(CArchive& ar, int maxStringBytes)
{
    if (!ar.isLoading())
        return false;
    trace(MLogFile::Debug, "Helper - Loading - Begin");
    {
        TraceIndent indent;
        clear();
        const qint32 version = ar.readInt32();
        requireData(ar);
        if (version != 1) {
            trace(MLogFile::Warning, "%s: Can't load data because version is %i", "MSerializeHelper::load",
                int(version));
            return false;
        }
        const qint32 count = ar.readInt32();
        requireData(ar);
        // Checked with the least size of a record, so a count of 1000 asks for 9000 bytes before
        // the loop makes its first datum.
        ar.requireItems(count, smallestDatumBytes);
        for (qint32 i = 0; i < count; ++i) {
            std::unique_ptr<MSerializableData> datum = loadSerializableDatum(ar, maxStringBytes);
            // A null datum gets no entry, so the list may end up shorter than count.
            if (datum)
                append(datum.release());
        }
    }
    trace(MLogFile::Debug, "Helper - Loading - Finished");
    return true;
}
