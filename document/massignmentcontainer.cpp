#include "document/massignmentcontainer.h"

#include "foundation/bytes/mbytes.h"
#include "foundation/objects/carchive.h"

#include <QCoreApplication>
#include <QtEndian>

namespace MAssignmentContainer {

namespace {

QString trDoc(const char* text)
{
    return QCoreApplication::translate("MDocument", text);
}

quint16 checksum(const QByteArray& bytes)
{
    return qChecksum(bytes.constData(), uint(bytes.size()));
}

} // namespace

void write(CArchive& ar, const QByteArray& block)
{
    ar.writeInt32(magic1);
    ar.writeInt32(magic2);
    ar.writeInt32(magic3);
    ar.writeInt32(magic4);
    ar.writeInt32(currentVersion);
    ar.writeInt32(2);
    ar.writeInt16(qint16(checksum(block)));
    ar.writeInt32(block.size());
    ar.writeRaw(block.constData(), block.size());
}

ReadResult read(CArchive& ar)
{
    ReadResult result;
    const qint32 m1 = ar.readInt32();
    const qint32 m2 = ar.readInt32();
    const qint32 m3 = ar.readInt32();
    const qint32 m4 = ar.readInt32();
    if (m1 != magic1 || m2 != magic2 || m3 != magic3 || m4 != magic4) {
        // Every assignment begins with the first: after it, other numbers are damage.
        result.outcome = m1 == magic1 ? Outcome::WrongChecksum : Outcome::BadMagic;
        return result;
    }
    // A file that ends inside its header is damaged: the zeros read past its end must not pass for
    // a version, a header count or an empty block.
    result.version = ar.readInt32();
    if (ar.hasReadPastEnd()) {
        result.outcome = Outcome::WrongChecksum;
        return result;
    }
    if (result.version > currentVersion) {
        result.outcome = Outcome::NewerVersion;
        return result;
    }
    result.headerCount = quint32(ar.readInt32());
    if (ar.hasReadPastEnd()) {
        result.outcome = Outcome::WrongChecksum;
        return result;
    }
    if (result.headerCount < 2) {
        result.outcome = Outcome::BadHeaderCount;
        return result;
    }
    const quint16 stored = quint16(ar.readInt16());
    // Extra header bytes belong to later versions; passing them stops at the end of the data.
    const qint64 extra = qMin<qint64>(qint64(result.headerCount) - 2, ar.bytesLeft());
    ar.skipRaw(extra);
    const qint32 length = ar.readInt32();
    if (ar.hasReadPastEnd()) {
        result.outcome = Outcome::WrongChecksum;
        return result;
    }
    // The block is as long as the data really holds, never what the file announces.
    const qint64 available = qMax<qint64>(0, qMin<qint64>(length, ar.bytesLeft()));
    QByteArray block(int(available), Qt::Uninitialized);
    const int got = ar.readRaw(block.data(), block.size());
    block.truncate(qMax(got, 0));
    if (checksum(block) != stored) {
        result.outcome = Outcome::WrongChecksum;
        return result;
    }
    result.block = block;
    return result;
}

QByteArray compress(const QByteArray& payload, int level)
{
    return qCompress(payload, level);
}

bool uncompress(const QByteArray& block, QByteArray& payload, qint64 cap)
{
    payload.clear();
    if (block.isEmpty())
        return true;
    if (block.size() < 4)
        return false;
    const quint32 announced = qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(block.constData()));
    if (qint64(announced) > cap)
        return false;
    // A zlib stream gains at most about 1032 times over its size: a larger announcement cannot be true.
    if (qint64(announced) > qint64(block.size()) * 1100 + 64)
        return false;
    // Qt's form of an empty payload: the length alone.
    if (block.size() == 4)
        return announced == 0;
    // The announcement may lie low: the stream is stopped where it would give more than it said.
    return inflateZlib(block.constData() + 4, block.size() - 4, qint64(announced), payload);
}

QString logLine(const ReadResult& result)
{
    switch (result.outcome) {
    case Outcome::BadMagic:
        return QStringLiteral("Loading error - Not an assignment file (bad magic number)");
    case Outcome::NewerVersion:
        return QStringLiteral("Loading error - Serialize version unknown: %1.  This is %2.")
            .arg(result.version)
            .arg(currentVersion);
    case Outcome::BadHeaderCount:
        return QStringLiteral("Loading error - Illegal number of header bytes (%1)").arg(result.headerCount);
    case Outcome::WrongChecksum:
        return QStringLiteral("Loading error - File is probably corrupted (wrong checksum)");
    case Outcome::Corrupted:
        return QStringLiteral("Loading error - File is probably corrupted (damaged compressed block)");
    case Outcome::Ok:
        break;
    }
    return QString();
}

QString messageTitle(Outcome outcome)
{
    switch (outcome) {
    case Outcome::BadMagic:
        return trDoc("Not an Assignment File");
    case Outcome::WrongChecksum:
    case Outcome::Corrupted:
        return trDoc("Corrupted File");
    case Outcome::NewerVersion:
    case Outcome::BadHeaderCount:
        return trDoc("Unable to Open Assignment");
    case Outcome::Ok:
        break;
    }
    return QString();
}

QString messageText(const ReadResult& result)
{
    switch (result.outcome) {
    case Outcome::BadMagic:
        // Every version writes the same first numbers, so a newer one is told by its version.
        return trDoc("The file you are trying to open is not an assignment file, so it cannot be opened as "
                     "one.  Choose a file that was saved as an assignment.");
    case Outcome::NewerVersion:
        return trDoc("The assignment you are trying to open was saved with a newer version of our "
                     "software.  Please update your software and try again.  (Error D2-%1 <-- %2)")
            .arg(currentVersion)
            .arg(result.version);
    case Outcome::BadHeaderCount:
        return trDoc("The assignment you are trying to open was saved with a newer version of our "
                     "software.  Please update your software and try again.  (Error D3-%1 B)")
            .arg(result.headerCount);
    case Outcome::WrongChecksum:
    case Outcome::Corrupted:
        // A newer release is told by the version numbers above; damage says only what it is.
        return trDoc("The assignment you are trying to open has been corrupted and cannot be opened.  "
                     "Open a copy saved earlier if you have one.");
    case Outcome::Ok:
        break;
    }
    return QString();
}

} // namespace MAssignmentContainer
