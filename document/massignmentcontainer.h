#pragma once
// The assignment file's container: four magic numbers, a container version, a header byte count,
// a CRC-16 of the compressed block and the block itself (Qt's compressed form: a big-endian length
// of the payload, then a zlib stream).  All integers little-endian.
//
// Files are outside input: the block is read no further than the data holds, and its announced
// payload size is checked against a cap before anything is decompressed.
#include <QByteArray>
#include <QString>

class CArchive;

namespace MAssignmentContainer {

constexpr qint32 magic1 = 8012006;
constexpr qint32 magic2 = 3132007;
constexpr qint32 magic3 = 8152008;
constexpr qint32 magic4 = 4082010;
constexpr qint32 currentVersion = 3;
// The largest payload a file may announce; real assignments are a few megabytes at most.
constexpr qint64 maxPayloadBytes = 256 * 1024 * 1024;

enum class Outcome {
    Ok,
    BadMagic, // not an assignment file: its first number is not the first magic number
    NewerVersion, // the container version is above 3
    BadHeaderCount, // fewer than 2 header bytes
    WrongChecksum,
    Corrupted, // the block does not decompress, or announces a payload beyond the cap
};

struct ReadResult
{
    Outcome outcome = Outcome::Ok;
    qint32 version = 0;
    quint32 headerCount = 0;
    QByteArray block;
};

// Writes the whole container around the block.
void write(CArchive& ar, const QByteArray& block);
// Reads a container from the archive's position; block is set only for Ok.
ReadResult read(CArchive& ar);

// qCompress at the level (-1 zlib's default, 9 the upload form).
QByteArray compress(const QByteArray& payload, int level);
// Inflates the block after checking its announced size against the cap and the block's form;
// false for a damaged or oversized block, and as soon as it gives more than it announced (an
// empty payload from an empty block is fine).
bool uncompress(const QByteArray& block, QByteArray& payload, qint64 cap = maxPayloadBytes);

// The log line (without level) and the message box title and text for a failed read, as the
// reader reports them.  Texts translated in the context "MDocument".
QString logLine(const ReadResult& result);
QString messageTitle(Outcome outcome);
QString messageText(const ReadResult& result);

} // namespace MAssignmentContainer
