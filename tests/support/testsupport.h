#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QString>

namespace testsupport {

// "FF 7F 00" or "ff7f00" -> bytes; spaces are ignored.
QByteArray fromHex(const char* hex);
// Bytes -> "FF 7F 00", for readable failure messages.
QString toHex(const QByteArray& bytes);
// Root of the source tree (for fixtures kept beside the tests).
QString sourceDir();

} // namespace testsupport
