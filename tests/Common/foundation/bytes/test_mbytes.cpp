// Byte helpers: byte blocks, the UTF-8 sequence rule, CRC-32 and gzip members checked by zlib
// and by the gzip tool.
#include "foundation/bytes/mbytes.h"

#include "testsupport.h"

#include <QBuffer>
#include <QDataStream>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

namespace test_mbytes {

using testsupport::fromHex;
using testsupport::toHex;

namespace {

// The independent reader: zlib's own gzip decoding.
bool inflateGzip(const QByteArray& member, QByteArray* out)
{
    // Zeroed because inflateInit2 reads the allocator fields, and null there selects zlib's own
    // allocator.
    z_stream zs {};
    // Adding 16 to the window bits makes zlib accept a gzip wrapper only and check its CRC and
    // length, so a bare zlib stream would fail here.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return false;
    // next_in is not const in zlib's default interface, though inflate only reads from it.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.constData()));
    zs.avail_in = uInt(member.size());
    int result = Z_OK;
    char block[4096];
    out->clear();
    // Ends at the stream's end or on an error. Input that is cut short ends it as well, because
    // inflate reports Z_BUF_ERROR once it can make no progress.
    while (result == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(block);
        zs.avail_out = sizeof block;
        result = inflate(&zs, Z_NO_FLUSH);
        // avail_out is what inflate left unused, so only the filled part of the block is appended.
        out->append(block, int(sizeof block - zs.avail_out));
    }
    // Unread input after the member counts as a failure too, so stray bytes behind the trailer are
    // noticed.
    const bool whole = result == Z_STREAM_END && zs.avail_in == 0;
    inflateEnd(&zs);
    return whole;
}

QByteArray sampleData()
{
    QByteArray data;
    // A fixed start value gives the same bytes in each run. The unsigned state may wrap, and the
    // bytes are taken from its upper bits because the low bits of such a generator repeat quickly.
    quint32 state = 12345;
    for (int i = 0; i < 100000; ++i) {
        state = state * 1103515245u + 12345u;
        // Mostly text-like with some noise, so every deflate block type appears.
        data.append(i % 7 == 0 ? char(state >> 24) : char('a' + (state >> 16) % 5));
    }
    return data;
}

// Reads four bytes, lowest first, and needs at + 3 to lie inside the array. It starts with the
// last byte: 39 30 00 00 becomes 0x3039, which is 12345. The quint8 cast keeps bytes from 0x80 up
// from being sign-extended.
quint32 le32(const QByteArray& bytes, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(bytes[at + i]);
    return v;
}

} // namespace

TEST(Crc32, PublishedCheckValues)
{
    struct Row
    {
        QByteArray data;
        quint32 crc;
    } rows[] = {
        {"123456789", 0xCBF43926u},
        {"", 0x00000000u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {QByteArray(1, '\0'), 0xD202EF8Du},
    };
    for (const Row& row : rows)
        EXPECT_EQ(crc32Of(row.data), row.crc) << row.data.constData();
    // Stepping by hand is the same computation.
    quint32 crc = 0xFFFFFFFFu;
    // The caller of crc32Step supplies the all-ones start value and the final inversion, which
    // crc32Of includes.
    for (char c : QByteArray("123456789"))
        crc = crc32Step(quint8(c), crc);
    EXPECT_EQ(~crc, 0xCBF43926u);
}

TEST(Gzip, MembersDecodeWithZlib)
{
    const QByteArray inputs[]
        = {QByteArray(), QByteArray("a"), QByteArray("hello hello hello hello"), sampleData()};
    // Level 0 stores without compressing and -1 is zlib's default level.
    for (const QByteArray& input : inputs)
        for (int level : {0, 1, 6, 9, -1}) {
            SCOPED_TRACE(testing::Message() << "size " << input.size() << " level " << level);
            const QByteArray member = gzipBytes(input, level);
            // Ten header bytes and eight trailer bytes are there even for empty input.
            ASSERT_GE(member.size(), 18);
            // The header holds the gzip magic, method 8 for deflate, no flags and a zero time
            // stamp. With no time in it, the same input and level give the same bytes whenever
            // they are packed.
            EXPECT_EQ(toHex(member.left(10)), QStringLiteral("1F 8B 08 00 00 00 00 00 00 0B"));
            // The trailer is the CRC-32 of the unpacked data followed by its length, both
            // little-endian.
            EXPECT_EQ(le32(member, member.size() - 8), crc32Of(input));
            EXPECT_EQ(le32(member, member.size() - 4), quint32(input.size()));
            QByteArray decoded;
            EXPECT_TRUE(inflateGzip(member, &decoded));
            EXPECT_EQ(decoded, input);
        }
    // The empty member: a final empty block and a zero trailer.
    EXPECT_EQ(toHex(gzipBytes(QByteArray(), 6)),
        QStringLiteral("1F 8B 08 00 00 00 00 00 00 0B 03 00 00 00 00 00 00 00 00 00"));
}

TEST(Gzip, AcceptedByTheGzipTool)
{
    const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    // A machine without the tool skips the test instead of failing it.
    if (gzip.isEmpty())
        GTEST_SKIP() << "gzip is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray inputs[] = {QByteArray(), QByteArray("one line\n"), sampleData()};
    int n = 0;
    for (const QByteArray& input : inputs) {
        const QString path = dir.filePath(QStringLiteral("member%1.gz").arg(n++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(gzipBytes(input, 9));
        // Closed before gzip starts, or buffered bytes might still be missing from the file it
        // reads.
        file.close();
        EXPECT_EQ(QProcess::execute(gzip, {QStringLiteral("-t"), path}), 0) << input.size();
        QProcess unpack;
        // With -dc the tool writes the data to standard output, which QProcess collects until it
        // is read below.
        unpack.start(gzip, {QStringLiteral("-dc"), path});
        ASSERT_TRUE(unpack.waitForFinished(30000));
        EXPECT_EQ(unpack.exitCode(), 0);
        EXPECT_EQ(unpack.readAllStandardOutput(), input);
    }
}

// The result is the length of a multi-byte sequence at start, 0 when the range is empty or begins
// with an ASCII byte, and -1 when the bytes are malformed or the range cuts the sequence. Lead
// bytes for five and six bytes are accepted, beyond the four of current UTF-8, while FE and FF are
// refused.
TEST(Utf8Sequence, Lengths)
{
    struct Row
    {
        const char* hex;
        int start;
        int end; // -1: the whole input
        int expected;
    } rows[] = {
        {"C3 A9", 0, -1, 2},
        {"C3", 0, -1, -1},
        {"E2 82 AC", 0, -1, 3},
        {"E2 82 41", 0, -1, -1},
        {"41", 0, -1, 0},
        {"", 0, -1, 0},
        {"C3 A9", 1, 1, 0}, // empty range
        {"80 80", 0, -1, -1}, // continuation byte first
        {"BF", 0, -1, -1},
        {"F0 9F 98 80", 0, -1, 4},
        {"F8 88 80 80 80", 0, -1, 5},
        {"FC 84 80 80 80 80", 0, -1, 6},
        {"FE 80 80 80 80 80 80", 0, -1, -1},
        {"FF 80", 0, -1, -1},
        {"E2 82 AC", 0, 2, -1}, // the range ends inside the sequence
        {"41 C3 A9", 1, -1, 2},
        {"C3 C3", 0, -1, -1},
    };
    for (const Row& row : rows) {
        const QByteArray bytes = fromHex(row.hex);
        // A row that gives its own end can stop inside the array: E2 82 AC with end 2 must give -1
        // although the third byte is there.
        const int end = row.end < 0 ? bytes.size() : row.end;
        EXPECT_EQ(utf8SequenceLength(bytes.constData(), row.start, end), row.expected) << row.hex;
    }
}

TEST(ByteBlocks, ByteArrayRoundTripAndShortStreams)
{
    QByteArray stored;
    {
        QDataStream out(&stored, QIODevice::WriteOnly);
        // QDataStream is big-endian by default. Writer and reader have to agree, or the length 3
        // would be read as 0x03000000.
        out.setByteOrder(QDataStream::LittleEndian);
        writeByteArray(out, QByteArray("abc"));
        writeByteArray(out, QByteArray());
        writeByteArray(out, QByteArray(3000, 'z'));
    }
    // A block is a four-byte length followed by the raw bytes, without a terminator.
    EXPECT_EQ(toHex(stored.left(7)), QStringLiteral("03 00 00 00 61 62 63"));
    {
        QDataStream in(stored);
        in.setByteOrder(QDataStream::LittleEndian);
        QByteArray a, b, c;
        readByteArray(in, a);
        readByteArray(in, b);
        readByteArray(in, c);
        EXPECT_EQ(a, QByteArray("abc"));
        EXPECT_TRUE(b.isEmpty());
        EXPECT_EQ(c, QByteArray(3000, 'z'));
    }
    struct Row
    {
        // The first four bytes are the claimed length, and the rows differ in how it disagrees
        // with what follows. Bytes that did arrive are kept: a claim of 5 followed by two bytes
        // yields those two.
        const char* hex;
        QByteArray expected;
    } rows[] = {
        {"05 00 00 00 61 62", QByteArray("ab")}, // ends early
        {"FF FF FF 7F 61 62 63", QByteArray("abc")}, // a huge length must not be reserved
        {"FF FF FF FF 61", QByteArray()}, // negative length
        {"03 00", QByteArray()}, // cut length
    };
    for (const Row& row : rows) {
        QByteArray bytes = fromHex(row.hex);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        in.setByteOrder(QDataStream::LittleEndian);
        // Filled beforehand, so a row expecting an empty result also shows that old content is
        // dropped.
        QByteArray out("previous");
        readByteArray(in, out);
        EXPECT_EQ(out, row.expected) << row.hex;
        // The buffer may grow only with the bytes really read. Reserving the claimed 0x7FFFFFFF
        // bytes up front would break this bound.
        EXPECT_LT(out.capacity(), 1000) << row.hex;
    }
}

TEST(ByteBlocks, DeviceBytesKeepThePosition)
{
    QByteArray content("0123456789");
    QBuffer device(&content);
    device.open(QIODevice::ReadOnly);
    // The device stands in the middle, yet the whole content is written from its first byte, and
    // the position must be back at 3 afterwards.
    device.seek(3);
    QByteArray stored;
    {
        QDataStream out(&stored, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        writeDeviceBytes(out, &device);
    }
    EXPECT_EQ(device.pos(), 3);
    // The length takes eight bytes here, against four in writeByteArray.
    EXPECT_EQ(toHex(stored), toHex(fromHex("0A 00 00 00 00 00 00 00") + content));

    // Larger than one copy step.
    QByteArray big(5000, 'q');
    // The last byte differs from the rest, so a lost or repeated final piece changes the result.
    big[4999] = 'e';
    QBuffer bigDevice(&big);
    bigDevice.open(QIODevice::ReadOnly);
    QByteArray bigStored;
    {
        QDataStream out(&bigStored, QIODevice::WriteOnly);
        writeDeviceBytes(out, &bigDevice);
    }
    EXPECT_EQ(bigStored.size(), 8 + 5000);
    EXPECT_EQ(bigStored.right(5000), big);
}

TEST(InflateZlib, TheOutputNeverPassesTheCap)
{
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += QByteArray::number(i * 7919 % 10007) + ' ';
    // qCompress puts a four-byte length in front of the zlib stream; inflateZlib gets the stream
    // without it.
    const QByteArray stream = qCompress(text, 9).mid(4);
    QByteArray emptyStream(64, '\0');
    // compress2 reads the buffer's capacity from this variable and writes the stream's real size
    // back, hence the truncate below. Even an empty payload yields a stream with a header and
    // checksum.
    uLongf emptySize = uLongf(emptyStream.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(emptyStream.data()), &emptySize,
                  reinterpret_cast<const Bytef*>(""), 0, 9),
        Z_OK);
    emptyStream.truncate(int(emptySize));
    QByteArray damaged = stream;
    // XOR with a nonzero value is sure to change the byte, whatever it was.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    struct Case
    {
        const char* what;
        QByteArray stream;
        qint64 cap;
        bool ok;
    };
    // The cap is inclusive: a payload of exactly that size passes and one byte more fails. Bytes
    // after the stream's end are ignored, while a stream that never ends is an error.
    const Case cases[] = {
        {"exactly at the cap", stream, text.size(), true},
        {"one byte over the cap", stream, text.size() - 1, false},
        {"bytes after the stream's end", stream + QByteArray("trailing"), text.size(), true},
        {"cut short", stream.left(stream.size() / 2), text.size(), false},
        {"damaged", damaged, text.size(), false},
        {"no stream", QByteArray(), text.size(), false},
        {"an empty payload", emptyStream, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old content must go on failure as well, so no caller can take stale or partial data
        // for a result.
        QByteArray out("left over");
        EXPECT_EQ(inflateZlib(c.stream.constData(), c.stream.size(), c.cap, out), c.ok);
        // For the successful rows the cap equals the payload size, so left(cap) is the full text,
        // or nothing for the empty payload.
        EXPECT_EQ(out, c.ok ? text.left(int(c.cap)) : QByteArray());
    }
}

TEST(InflateZlib, ABombStopsJustPastTheCap)
{
    // 64 MiB of zeros in about 64 KB of stream.
    QByteArray zeros(64 << 20, '\0');
    const QByteArray stream = qCompress(zeros, 9).mid(4);
    // Releases the 64 MiB of input before inflating, as only the small stream is still needed.
    zeros.clear();
    zeros.squeeze();
    QByteArray out;
    EXPECT_FALSE(inflateZlib(stream.constData(), stream.size(), 47815, out));
    EXPECT_TRUE(out.isEmpty());
    // The capacity shows when the work stopped. Inflating everything and then discarding it would
    // also return false and an empty result, but could leave a far larger buffer.
    EXPECT_LE(out.capacity(), 1 << 20);
}

} // namespace test_mbytes
