#pragma once
// Archive plumbing for the record tests: an archive over a buffer, in either direction.
#include "foundation/objects/carchive.h"

#include <QByteArray>

#include <functional>

namespace testsupport {

// The bytes that write puts on a storing archive over an empty buffer.
QByteArray storeBytes(const std::function<void(CArchive&)>& write);
// Runs read on a loading archive over a copy of the bytes and returns how many it left unread.
// Exceptions pass to the caller.
qint64 loadBytes(const QByteArray& bytes, const std::function<void(CArchive&)>& read);

// Stores value with write(ar, value) and reads the bytes back into a fresh T with read(ar, T&).
template <class T, class Write, class Read> T roundTrip(const T& value, Write write, Read read)
{
    const QByteArray bytes = storeBytes([&](CArchive& ar) { write(ar, value); });
    T loaded;
    loadBytes(bytes, [&](CArchive& ar) { read(ar, loaded); });
    return loaded;
}

} // namespace testsupport
