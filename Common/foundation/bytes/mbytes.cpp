/*
 * Copies byte blocks through data streams, measures UTF-8 sequences, and packs or unpacks deflate
 * data. The stream functions work in pieces of blockSize, so their stack buffer stays small
 * whatever length is announced. gzipBytes ends its output with crc32Of, which runs crc32Step over
 * the table from makeCrcTable. That constant table is all the functions share.
 */
#include "foundation/bytes/mbytes.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <zlib.h>

namespace {

// Entry n is what eight shift-and-reduce steps make of byte n, so crc32Step handles a whole byte
// with one lookup.
constexpr std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> table {};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> crcTable = makeCrcTable();

constexpr int blockSize = 2048;

// Lowest byte first on any host: 0x01020304 is appended as 04 03 02 01.
void appendLe32(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

void writeByteArray(QDataStream& stream, const QByteArray& bytes)
{
    stream << qint32(bytes.size());
    stream.writeRawData(bytes.constData(), bytes.size());
}

void readByteArray(QDataStream& stream, QByteArray& bytes)
{
    bytes.clear();
    qint32 announced = 0;
    stream >> announced;
    if (stream.status() != QDataStream::Ok || announced <= 0)
        return;
    // The length comes from the data: reserve only what the device can still deliver.
    qint64 reserve = announced;
    if (QIODevice* device = stream.device())
        reserve = qMin<qint64>(reserve, device->bytesAvailable());
    bytes.reserve(int(reserve) + 1);
    qint64 remaining = announced;
    char block[blockSize];
    while (remaining > 0) {
        // An announced 5000 is read as 2048, 2048 and 904 bytes; a short block ends the loop and
        // what arrived is kept.
        const int want = int(qMin<qint64>(remaining, blockSize));
        const int got = stream.readRawData(block, want);
        if (got <= 0)
            break;
        bytes.append(block, got);
        remaining -= got;
        if (got < want)
            break;
    }
}

void writeDeviceBytes(QDataStream& stream, QIODevice* device)
{
    if (!device) {
        stream << qint64(0);
        return;
    }
    const qint64 position = device->pos();
    const qint64 size = device->size();
    stream << size;
    device->seek(0);
    char block[blockSize];
    qint64 written = 0;
    while (written < size) {
        const qint64 got = device->read(block, qMin<qint64>(size - written, blockSize));
        if (got <= 0)
            break;
        stream.writeRawData(block, int(got));
        written += got;
    }
    // A device that delivers less than its size is padded, so the announced length stays true
    // and whatever follows in the stream is still read in step.
    if (written < size) {
        std::fill(block, block + blockSize, 0);
        while (written < size) {
            const int n = int(qMin<qint64>(size - written, blockSize));
            stream.writeRawData(block, n);
            written += n;
        }
    }
    device->seek(position);
}

int utf8SequenceLength(const char* bytes, int start, int end)
{
    if (!bytes || start < 0 || start >= end)
        return 0;
    const unsigned char lead = static_cast<unsigned char>(bytes[start]);
    if (lead < 0x80)
        return 0;
    // A multi-byte sequence needs at least two bytes. 0x80 to 0xBF are continuation bytes and
    // cannot lead, and 0xFE and 0xFF are refused as well.
    if (end - start == 1 || lead < 0xC0 || lead >= 0xFE)
        return -1;
    int following = 1;
    if (lead >= 0xFC)
        following = 5;
    else if (lead >= 0xF8)
        following = 4;
    else if (lead >= 0xF0)
        following = 3;
    else if (lead >= 0xE0)
        following = 2;
    if (following > end - start - 1)
        return -1;
    // Each following byte must have the bits 10xxxxxx. For E2 82 AC the lead gives following = 2,
    // both tails pass and the result is 3.
    for (int k = 1; k <= following; ++k)
        if ((static_cast<unsigned char>(bytes[start + k]) & 0xC0) != 0x80)
            return -1;
    return following + 1;
}

quint32 crc32Step(quint8 byte, quint32 crc)
{
    return (crc >> 8) ^ crcTable[(byte ^ crc) & 0xFF];
}

quint32 crc32Of(const QByteArray& bytes)
{
    // For empty input the loop does nothing and the final inversion gives 0.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes)
        crc = crc32Step(quint8(c), crc);
    return ~crc;
}

QByteArray gzipBytes(const QByteArray& data, int level)
{
    if (level < 0 || level > 9)
        level = Z_DEFAULT_COMPRESSION;
    // Raw deflate (negative window bits): the same stream a zlib wrapper would carry, without
    // its header and checksum, and valid for empty input too.
    z_stream zs {};
    QByteArray out;
    out.append("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x0B", 10);
    if (deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qBadAlloc();
    // deflateBound needs the initialised stream and gives the worst-case size for its settings, so
    // a single deflate call with Z_FINISH has room to reach Z_STREAM_END.
    const uLong bound = deflateBound(&zs, uLong(data.size()));
    const int headerSize = out.size();
    out.resize(headerSize + int(bound));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + headerSize);
    zs.avail_out = uInt(bound);
    const int result = deflate(&zs, Z_FINISH);
    const uLong produced = zs.total_out;
    deflateEnd(&zs);
    if (result != Z_STREAM_END)
        qBadAlloc();
    // The unused part of the bound must go before the trailer is appended, since the CRC-32 and
    // the uncompressed length directly follow the deflate data.
    out.resize(headerSize + int(produced));
    appendLe32(out, crc32Of(data));
    appendLe32(out, quint32(data.size()));
    return out;
}

bool inflateZlib(const char* data, qint64 size, qint64 cap, QByteArray& out)
{
    out.clear();
    if (size < 0 || cap < 0)
        return false;
    z_stream zs {};
    if (inflateInit(&zs) != Z_OK)
        qBadAlloc();
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    // The output, not the claim of any header, bounds the memory: it grows only as bytes come.
    constexpr qint64 chunk = 64 * 1024;
    qint64 inputLeft = size;
    int result = Z_OK;
    while (result == Z_OK) {
        if (zs.avail_in == 0 && inputLeft > 0) {
            // avail_in is narrower than qint64, so large input is fed in pieces of at most 2^30
            // bytes; inflate itself moves next_in on.
            const qint64 take = std::min<qint64>(inputLeft, 1 << 30);
            zs.avail_in = uInt(take);
            inputLeft -= take;
        }
        const qint64 have = out.size();
        // One byte more than cap allows is offered, to tell a full result from an excessive one.
        // With cap 100 the first room is 101: a 100-byte stream ends normally, while a 101st byte
        // stops the loop and fails.
        const qint64 room = std::min(chunk, cap - have + 1);
        out.resize(int(have + room));
        // Set anew each round, because resize may have moved the buffer.
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + have);
        zs.avail_out = uInt(room);
        result = inflate(&zs, Z_NO_FLUSH);
        out.resize(int(have + room - qint64(zs.avail_out)));
        if (out.size() > cap)
            break;
        // No progress with input gone: the stream was cut short.
        if (result == Z_BUF_ERROR && zs.avail_in == 0 && inputLeft == 0)
            break;
        if (result == Z_BUF_ERROR)
            result = Z_OK;
    }
    inflateEnd(&zs);
    if (result != Z_STREAM_END || out.size() > cap) {
        out.clear();
        out.squeeze();
        return false;
    }
    return true;
}
