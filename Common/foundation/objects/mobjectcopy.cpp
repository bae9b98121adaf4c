/*
 * Moves stored objects through memory buffers: cloneObject stores into one and loads back from it,
 * while serializeToBytes keeps the bytes, compressed if asked. The byte block functions carry a
 * whole QBuffer through an archive as a length and its bytes, and the stream operators only
 * forward to them.
 */
#include "foundation/objects/mobjectcopy.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/cobject.h"
#include "foundation/objects/mexception.h"

#include <QBuffer>

#include <climits>
#include <memory>

namespace {

constexpr qint64 blockStep = 2048;
// A QByteArray holds at most this much, so the writer never makes a longer one.
constexpr qint64 largestBlock = archivelimits::maxBlockBytes;

} // namespace

CObject* cloneObject(const CObject* object)
{
    if (!object)
        return nullptr;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        CArchive out(&buffer, CArchive::Storing);
        out.writeOwnedObject(object);
        out.detachDevice();
    }
    // The scope above has ended the storing archive; loading has to start at the first byte.
    buffer.seek(0);
    CArchive in(&buffer, CArchive::Loading);
    // The archive frees an object whose load fails, with what that object made.
    CObject* copy = in.readOwnedObject();
    in.detachDevice();
    return copy;
}

QByteArray serializeToBytes(CObject& object, bool compress, int level)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive out(&buffer, CArchive::Storing);
        object.Serialize(out);
        out.detachDevice();
    }
    buffer.close();
    if (compress)
        return qCompress(buffer.data(), level);
    return buffer.data();
}

void readByteBlock(CArchive& ar, QBuffer*& buffer)
{
    const qint64 n = ar.readInt64();
    if (ar.hasReadPastEnd() || n < 0 || n > ar.bytesLeft() || n > largestBlock)
        MArchiveEndOfFile().raise();

    // Holds a new buffer until all its bytes are in, so the caller's pointer stays null when a
    // read raises.
    std::unique_ptr<QBuffer> made;
    QBuffer* target = buffer;
    if (!target) {
        made.reset(new QBuffer);
        made->open(QIODevice::ReadWrite);
        made->buffer().reserve(int(n));
        target = made.get();
    } else if (!target->isOpen()) {
        target->open(QIODevice::ReadWrite);
    }

    char block[blockStep];
    // Full reads of a 5000-byte block take steps of 2048, 2048 and 904 bytes.
    for (qint64 copied = 0; copied < n;) {
        const int want = int(qMin(n - copied, blockStep));
        const int got = ar.readRaw(block, want);
        if (got <= 0)
            MArchiveEndOfFile().raise();
        target->write(block, got);
        copied += got;
    }
    if (made)
        buffer = made.release();
}

void writeByteBlock(CArchive& ar, const QBuffer* buffer)
{
    // Reading this back gives an empty buffer, not null.
    if (!buffer) {
        ar.writeInt64(0);
        return;
    }
    const QByteArray& bytes = buffer->data();
    ar.writeInt64(bytes.size());
    ar.writeRaw(bytes.constData(), bytes.size());
}

QBuffer* copyBuffer(const QBuffer* source)
{
    // setData comes before open, because a QBuffer ignores it while open.
    QBuffer* copy = new QBuffer;
    if (source)
        copy->setData(source->data());
    copy->open(QIODevice::ReadWrite);
    return copy;
}

CArchive& operator>>(CArchive& ar, QBuffer*& buffer)
{
    readByteBlock(ar, buffer);
    return ar;
}

CArchive& operator<<(CArchive& ar, const QBuffer* buffer)
{
    writeByteBlock(ar, buffer);
    return ar;
}
