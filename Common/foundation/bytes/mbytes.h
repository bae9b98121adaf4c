#pragma once
// Byte-level helpers: byte blocks in a data stream, the UTF-8 sequence rule, CRC-32, gzip and
// inflating zlib streams.
#include <QByteArray>
#include <QtGlobal>

class QDataStream;
class QIODevice;

// int32 length, then the raw bytes.
void writeByteArray(QDataStream& stream, const QByteArray& bytes);
// Reads an int32 length and up to that many bytes; a short stream gives the bytes that were
// there, a negative length or a failed read an empty array.
void readByteArray(QDataStream& stream, QByteArray& bytes);
// The device's size as int64, then its whole content; its position is restored.
void writeDeviceBytes(QDataStream& stream, QIODevice* device);

// Length of the UTF-8 sequence starting at start within [start, end): 0 for an ASCII byte or
// an empty range, 2 to 6 for a well-formed sequence, -1 otherwise.  Overlong forms, surrogates
// and values above U+10FFFF are not checked.
int utf8SequenceLength(const char* bytes, int start, int end);

// One step of the standard reflected CRC-32 (polynomial 0xEDB88320).
quint32 crc32Step(quint8 byte, quint32 crc);
// The full CRC-32 (initial value and final inversion included) of the bytes.
quint32 crc32Of(const QByteArray& bytes);

// One gzip member holding the bytes, at zlib level 0 to 9 (-1 the default).
QByteArray gzipBytes(const QByteArray& data, int level);

// Inflates the zlib stream (header and checksum included) at the start of data into out, holding
// never more than cap bytes: false, out empty, as soon as the stream would give more, and for a
// damaged or unfinished stream.  Bytes after the stream's end are ignored.
bool inflateZlib(const char* data, qint64 size, qint64 cap, QByteArray& out);
