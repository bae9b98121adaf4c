#pragma once
// The archive as copier: deep copies of stored objects, an object's fields as bytes, and byte
// blocks (int64 length, then the bytes) that move whole buffers through archives.
#include <QByteArray>

class CArchive;
class CObject;
class QBuffer;

// Deep copy by storing the object into a memory buffer and loading it back: everything reachable
// through the references its Serialize writes is copied, and references shared inside the graph
// stay shared.  The caller owns the result; null for null.  Archive exceptions pass through, and
// nothing made by a failed load is left behind.
CObject* cloneObject(const CObject* object);

// cloneObject for a caller that knows the type; the copy has the source's class.
template <class T> T* cloneObjectOf(const T* object)
{
    return static_cast<T*>(cloneObject(object));
}

// The object's own Serialize into a storing archive, with no class reference in front: only a
// Serialize of the same class can read the bytes back.  With compress, qCompress at the level
// (-1 is zlib's default), so the bytes start with their big-endian uncompressed length.
QByteArray serializeToBytes(CObject& object, bool compress = false, int level = -1);

// Reads a byte block into *buffer at its position, creating the buffer (caller owns) when it is
// null and opening it for reading and writing when it is closed.  A length that is negative or
// longer than the data left raises MArchiveEndOfFile before anything is made or copied.
void readByteBlock(CArchive& ar, QBuffer*& buffer);
// Writes the buffer's whole content as a byte block (its position is not touched); null writes an
// empty block.
void writeByteBlock(CArchive& ar, const QBuffer* buffer);

// A new buffer (caller owns) with a copy of the source's bytes, open for reading and writing.
QBuffer* copyBuffer(const QBuffer* source);

CArchive& operator>>(CArchive& ar, QBuffer*& buffer);
CArchive& operator<<(CArchive& ar, const QBuffer* buffer);
