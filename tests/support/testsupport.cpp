/*
 * Converts between bytes and hex text, and locates the source tree.
 */
#include "testsupport.h"
#include "testpaths.h"

#include <QDir>

namespace testsupport {

QByteArray fromHex(const char* hex)
{
    QByteArray compact(hex);
    compact.replace(' ', "");
    return QByteArray::fromHex(compact);
}

QString toHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString sourceDir()
{
    // A non-empty environment variable wins over the path compiled in, which serves runs without
    // it.
    const QByteArray env = qgetenv("KELBOR_SOURCE_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(KELBOR_SOURCE_DIR_FALLBACK);
}

} // namespace testsupport
