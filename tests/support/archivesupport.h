#pragma once
// Archive plumbing for the record tests: an archive over a buffer, in either direction.
#include "foundation/objects/carchive.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace testsupport {

// The bytes that write puts on a storing archive over an empty buffer.
QByteArray storeBytes(const std::function<void(CArchive&)>& write);
// Runs read on a loading archive over a copy of the bytes and returns how many it left unread.
// Exceptions pass to the caller.
qint64 loadBytes(const QByteArray& bytes, const std::function<void(CArchive&)>& read);

// The record of a value that a pair of free functions stores: the bytes of write(ar, value).
template <class T, class Write> QByteArray storeValue(const T& value, Write write)
{
    return storeBytes([&](CArchive& ar) { write(ar, value); });
}
// Reads the bytes into value with read(ar, value); returns how many bytes it left unread.
template <class T, class Read> qint64 loadValue(T& value, const QByteArray& bytes, Read read)
{
    return loadBytes(bytes, [&](CArchive& ar) { read(ar, value); });
}

// Stores value with write(ar, value) and reads the bytes back into a fresh T with read(ar, T&).
template <class T, class Write, class Read> T roundTrip(const T& value, Write write, Read read)
{
    T loaded;
    loadValue(loaded, storeValue(value, write), read);
    return loaded;
}

// The record that object.Serialize(ar) writes.  Serialize serves both directions and so is not
// const, but storing leaves the object as it was.
template <class T> QByteArray storeRecord(const T& object)
{
    return storeBytes([&](CArchive& ar) { const_cast<T&>(object).Serialize(ar); });
}
// Reads the bytes into object with its Serialize; returns how many bytes it left unread.
template <class T> qint64 loadRecord(T& object, const QByteArray& bytes)
{
    return loadBytes(bytes, [&](CArchive& ar) { object.Serialize(ar); });
}

// An object graph as the document stores it: class record, then the object (writeObject).
QByteArray storeObject(const CObject* object);
// readObject over the bytes: null for a stored null.
std::unique_ptr<CObject> loadObject(const QByteArray& bytes);

} // namespace testsupport
