/*
 * Runs a caller's function on an archive over an in-memory buffer, and builds storing and loading
 * of whole objects on those two runs.
 */
#include "archivesupport.h"

#include <QBuffer>

namespace testsupport {

QByteArray storeBytes(const std::function<void(CArchive&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::Storing);
    write(ar);
    ar.detachDevice();
    return bytes;
}

qint64 loadBytes(const QByteArray& bytes, const std::function<void(CArchive&)>& read)
{
    // QBuffer wants a pointer to a non-const array, so it gets a local copy.
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    read(ar);
    // Counted before the archive lets go of its buffer; an exception from read skips this.
    const qint64 left = ar.bytesLeft();
    ar.detachDevice();
    return left;
}

QByteArray storeObject(const CObject* object)
{
    return storeBytes([&](CArchive& ar) { ar.writeObject(object); });
}

std::unique_ptr<CObject> loadObject(const QByteArray& bytes)
{
    std::unique_ptr<CObject> object;
    // The unique_ptr takes ownership of the object read; the unread count is dropped.
    loadBytes(bytes, [&](CArchive& ar) { object.reset(ar.readObject()); });
    return object;
}

} // namespace testsupport
