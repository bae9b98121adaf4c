#pragma once
// Helpers shared by the figure tests: archive round trips and a small encoder that writes stored
// records field by field from their layout, independent of the code under test.
#include "foundation/objects/carchive.h"

#include "archivesupport.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace figuretest {

// The figure tests' short names for whole-object records.
inline QByteArray store(const CObject* object)
{
    return testsupport::storeObject(object);
}
inline std::unique_ptr<CObject> load(const QByteArray& bytes)
{
    return testsupport::loadObject(bytes);
}

template <class T> std::unique_ptr<T> roundTrip(const T& object)
{
    std::unique_ptr<CObject> back = load(store(&object));
    T* typed = dynamic_cast<T*>(back.get());
    if (!typed)
        return nullptr;
    back.release();
    return std::unique_ptr<T>(typed);
}

// Little-endian field encoders.
inline QByteArray i16(int v)
{
    char b[2];
    qToLittleEndian(qint16(v), b);
    return QByteArray(b, 2);
}
inline QByteArray i32(qint64 v)
{
    char b[4];
    qToLittleEndian(qint32(quint32(v)), b);
    return QByteArray(b, 4);
}
inline QByteArray f64(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char b[8];
    qToLittleEndian(bits, b);
    return QByteArray(b, 8);
}
// A short archive string: one length byte, then the bytes.
inline QByteArray str(const char* text)
{
    const int n = int(std::strlen(text));
    return QByteArray(1, char(n)) + QByteArray(text, n);
}
// A class record seen for the first time: new-class tag, schema, name length, name.
inline QByteArray newClass(const char* name, int schema = 1)
{
    return i16(-1) + i16(schema) + i16(int(std::strlen(name))) + QByteArray(name);
}
// A class seen before, by its map index.
inline QByteArray classRef(int index)
{
    return i16(0x8000 | index);
}
// The element record: version 1, name, style version 2 (colour, width, bits, alpha).
inline QByteArray elementPart(
    const char* name, int colour = 0, int width = 10, int bits = 0x2000, int alpha = 255)
{
    return i32(1) + str(name) + i32(2) + i32(colour) + i32(width) + i32(bits) + i32(alpha);
}
// A point record: version 1, x, y.
inline QByteArray pointPart(double x, double y)
{
    return i32(1) + f64(x) + f64(y);
}

} // namespace figuretest
