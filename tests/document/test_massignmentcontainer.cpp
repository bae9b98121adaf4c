// The container around the compressed payload: header checks with their messages, the checksum,
// the caps on what a file may announce, and the bytes compared with the independent Python reader.
#include "document/massignmentcontainer.h"
#include "document/mheading.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mserializabledata.h"

#include "archivesupport.h"
#include "documenttestsupport.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace test_massignmentcontainer {

using MAssignmentContainer::Outcome;

namespace {

// Checks the container format from both ends: bytes built by hand or by the writer go through the
// reader, and the reader's outcome is compared with the expected one. handContainer lays out the
// header field by field so a test can bend one value, and readBytes runs the result through an
// archive. Most tests start from the shared block kBlock and alter copies of it. The last two
// tests cross over to Python, reading files its writer made and letting its reader open files
// written here.
QByteArray int32Bytes(qint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, reinterpret_cast<uchar*>(b.data()));
    return b;
}

// A container put together by hand, so every header field can be bent.
QByteArray handContainer(const QByteArray& block, qint32 version, qint32 headerCount, const QByteArray& extra,
    int checksumDelta = 0)
{
    // With two header bytes the offsets are: magic numbers 0 to 15, version 16, header count 20,
    // checksum 24, block length 26, block 30. The tests below cut and patch at these positions.
    QByteArray out;
    for (qint32 m : {MAssignmentContainer::magic1, MAssignmentContainer::magic2, MAssignmentContainer::magic3,
             MAssignmentContainer::magic4})
        out += int32Bytes(m);
    out += int32Bytes(version);
    out += int32Bytes(headerCount);
    // The checksum covers the block alone, not the header. A delta of 1 therefore spoils the
    // checksum while every other byte stays valid.
    const quint16 crc = quint16(qChecksum(block.constData(), uint(block.size())) + checksumDelta);
    // Low byte first, like the four-byte numbers around it.
    out += char(crc & 0xFF);
    out += char(crc >> 8);
    // The header count includes the two checksum bytes, so a count of 6 needs four extra bytes
    // here; otherwise the block length would be read from the wrong place.
    out += extra;
    out += int32Bytes(block.size());
    out += block;
    return out;
}

MAssignmentContainer::ReadResult readBytes(const QByteArray& bytes)
{
    MAssignmentContainer::ReadResult result;
    testsupport::loadBytes(bytes, [&](CArchive& ar) { result = MAssignmentContainer::read(ar); });
    return result;
}

// Built once at start-up and const, so a test that wants a damaged block has to change its own
// copy.
const QByteArray kBlock = MAssignmentContainer::compress(QByteArray("payload bytes of the test"), -1);

} // namespace

TEST(MAssignmentContainerTest, WrittenContainerHasTheFixedHeader)
{
    const QByteArray bytes
        = testsupport::storeBytes([](CArchive& ar) { MAssignmentContainer::write(ar, kBlock); });
    EXPECT_EQ(bytes.left(16).toHex(), QByteArray("e6407a0067ca2f00c8637c005a493e00"));
    // Version 3 and header count 2, each as four bytes with the low byte first.
    EXPECT_EQ(bytes.mid(16, 8).toHex(), QByteArray("0300000002000000"));
    // 16 bytes of magic numbers, 4 of version, 4 of header count, 2 of checksum and 4 of block
    // length make 30.
    EXPECT_EQ(bytes.size(), 30 + kBlock.size());
    EXPECT_EQ(bytes.mid(30), kBlock);
    const MAssignmentContainer::ReadResult back = readBytes(bytes);
    EXPECT_EQ(back.outcome, Outcome::Ok);
    EXPECT_EQ(back.block, kBlock);
}

TEST(MAssignmentContainerTest, QtChecksumIsCrc16X25)
{
    // These nine digits are the customary check string for CRC variants, and 0x906E is the known
    // result for X-25. A different polynomial, start value or bit order would give another number.
    EXPECT_EQ(qChecksum("123456789", 9), 0x906E);
}

TEST(MAssignmentContainerTest, HeaderCasesWithTheirMessages)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        Outcome outcome;
        const char* title;
        const char* textPart;
    };
    // Byte 2 lies in the first magic number, the one that decides whether the file counts as an
    // assignment at all.
    QByteArray badMagic = handContainer(kBlock, 3, 2, {});
    badMagic[2] = char(badMagic[2] ^ 1);
    // The first number right, a later one not: an assignment, damaged.
    QByteArray laterMagic = handContainer(kBlock, 3, 2, {});
    // Byte 6 lies in the second magic number, so the first still matches.
    laterMagic[6] = char(laterMagic[6] ^ 1);
    QByteArray flipped = handContainer(kBlock, 3, 2, {});
    // Byte 40 is byte 10 of the block, past the 30 header bytes, so only the checksum can notice
    // the change.
    flipped[40] = char(flipped[40] ^ 0x20);
    // Only a version above 3 is refused; 0 and -1 still open. Header counts 0 and 1 are refused
    // because the checksum alone needs two bytes. The cuts at 18, 20, 24 and 28 end inside the
    // version, after it, after the header count and halfway through the block length.
    const Case cases[] = {
        {"current", handContainer(kBlock, 3, 2, {}), Outcome::Ok, "", ""},
        {"six header bytes", handContainer(kBlock, 3, 6, "abcd"), Outcome::Ok, "", ""},
        {"version 2", handContainer(kBlock, 2, 2, {}), Outcome::Ok, "", ""},
        {"version 0", handContainer(kBlock, 0, 2, {}), Outcome::Ok, "", ""},
        {"version -1", handContainer(kBlock, -1, 2, {}), Outcome::Ok, "", ""},
        {"version 4", handContainer(kBlock, 4, 2, {}), Outcome::NewerVersion, "Unable to Open Assignment",
            "(Error D2-3 <-- 4)"},
        {"no header bytes", handContainer(kBlock, 3, 0, {}), Outcome::BadHeaderCount,
            "Unable to Open Assignment", "(Error D3-0 B)"},
        {"one header byte", handContainer(kBlock, 3, 1, {}), Outcome::BadHeaderCount,
            "Unable to Open Assignment", "(Error D3-1 B)"},
        // A count read as unsigned: -1 is a huge count, which passes and then runs past the data.
        {"header count beyond the file", handContainer(kBlock, 3, -1, {}), Outcome::WrongChecksum,
            "Corrupted File", "has been corrupted"},
        {"bad magic", badMagic, Outcome::BadMagic, "Not an Assignment File", "is not an assignment file"},
        {"a later magic number damaged", laterMagic, Outcome::WrongChecksum, "Corrupted File",
            "has been corrupted"},
        {"the first magic number alone", laterMagic.left(4), Outcome::WrongChecksum, "Corrupted File",
            "has been corrupted"},
        {"a PDF", QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"),
            Outcome::BadMagic, "Not an Assignment File", "is not an assignment file"},
        {"one flipped block byte", flipped, Outcome::WrongChecksum, "Corrupted File", "has been corrupted"},
        {"wrong checksum", handContainer(kBlock, 3, 2, {}, 1), Outcome::WrongChecksum, "Corrupted File",
            "has been corrupted"},
        {"truncated", handContainer(kBlock, 3, 2, {}).left(40), Outcome::WrongChecksum, "Corrupted File",
            "has been corrupted"},
        {"empty file", QByteArray(), Outcome::BadMagic, "Not an Assignment File",
            "is not an assignment file"},
        // A file that ends inside its header is damaged, whatever the zeros read past its end say.
        {"cut inside the version", handContainer(kBlock, 3, 2, {}).left(18), Outcome::WrongChecksum,
            "Corrupted File", "has been corrupted"},
        {"cut after the version", handContainer(kBlock, 3, 2, {}).left(20), Outcome::WrongChecksum,
            "Corrupted File", "has been corrupted"},
        {"cut after the header count", handContainer(kBlock, 3, 2, {}).left(24), Outcome::WrongChecksum,
            "Corrupted File", "has been corrupted"},
        {"cut inside the block length", handContainer(kBlock, 3, 2, {}).left(28), Outcome::WrongChecksum,
            "Corrupted File", "has been corrupted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MAssignmentContainer::ReadResult result = readBytes(c.bytes);
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == Outcome::Ok) {
            EXPECT_EQ(result.block, kBlock);
            // A successful read has no message to compare, so the title, text and log checks are
            // skipped.
            continue;
        }
        EXPECT_EQ(MAssignmentContainer::messageTitle(result.outcome), QString::fromUtf8(c.title));
        // The text is matched by a fragment, which pins the error code or the key phrase and
        // leaves the rest of the wording free.
        EXPECT_TRUE(MAssignmentContainer::messageText(result).contains(QString::fromUtf8(c.textPart)))
            << MAssignmentContainer::messageText(result).toStdString();
        EXPECT_FALSE(MAssignmentContainer::logLine(result).isEmpty());
    }
}

TEST(MAssignmentContainerTest, BlockLengthIsNeverTrustedBeyondTheData)
{
    // A block that announces 2 GB but holds a few bytes: read as what is there, then refused.
    QByteArray bytes = handContainer(kBlock, 3, 2, {});
    const QByteArray huge = int32Bytes(0x7FFFFFF0);
    // Offset 26 is the block length. Four bytes replace four, so the block still starts at 30 and
    // the checksum stays right.
    bytes.replace(26, 4, huge);
    EXPECT_EQ(readBytes(bytes).outcome, Outcome::Ok); // the checksum covers what was read: all of it
    // A negative length must end as a damaged file too, even though the checksum and the block are
    // intact.
    bytes.replace(26, 4, int32Bytes(-5));
    EXPECT_EQ(readBytes(bytes).outcome, Outcome::WrongChecksum);
}

TEST(MAssignmentContainerTest, UncompressChecksTheAnnouncedSize)
{
    QByteArray payload;
    EXPECT_TRUE(MAssignmentContainer::uncompress(kBlock, payload));
    EXPECT_EQ(payload, QByteArray("payload bytes of the test"));
    // An empty block is valid and gives an empty payload. The earlier text in payload must be
    // gone, as the next line checks.
    EXPECT_TRUE(MAssignmentContainer::uncompress(QByteArray(), payload));
    EXPECT_TRUE(payload.isEmpty());

    struct Case
    {
        const char* what;
        QByteArray block;
    };
    QByteArray bomb = kBlock;
    // The first four bytes of a compressed block announce the unpacked size with the high byte
    // first, unlike the container header. Writing through data() detaches the copy, so kBlock
    // itself is not changed.
    qToBigEndian<quint32>(0xF0000000u, reinterpret_cast<uchar*>(bomb.data()));
    QByteArray overClaim = kBlock;
    // Deflate can expand its input by roughly 1032 times at most, so a claim of 5000 times the
    // block size cannot be true.
    qToBigEndian<quint32>(quint32(kBlock.size() * 5000), reinterpret_cast<uchar*>(overClaim.data()));
    QByteArray garbage = kBlock;
    // Byte 8 lies behind the four size bytes and the two zlib header bytes, so the damage hits the
    // compressed data itself.
    garbage[8] = char(garbage[8] ^ 0xFF);
    const Case cases[] = {
        {"too short", QByteArray("ab")},
        {"announces more than the cap", bomb},
        {"announces more than zlib can make of it", overClaim},
        {"damaged stream", garbage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(MAssignmentContainer::uncompress(c.block, payload));
    }
    // A real bomb below the ratio limit but above a small cap.
    const QByteArray zeros(1 << 20, '\0');
    // The block honestly announces 1,048,576 bytes, and the third argument lowers the cap to 1000,
    // so the cap alone must refuse it.
    EXPECT_FALSE(MAssignmentContainer::uncompress(MAssignmentContainer::compress(zeros, 9), payload, 1000));
}

TEST(MAssignmentContainerTest, ABlockThatGivesMoreThanItAnnouncesIsDamaged)
{
    // 64 MiB of zeros in about 64 KB announcing 47,815 bytes: every check of the claim passes.
    const QByteArray zeros(64 << 20, '\0');
    QByteArray block = MAssignmentContainer::compress(zeros, 9);
    // Only the announced size is changed; the stream behind it still unpacks to 67,108,864 bytes.
    // The output has to be limited while unpacking, because the claim itself looks modest.
    qToBigEndian<quint32>(47815u, reinterpret_cast<uchar*>(block.data()));
    QByteArray payload;
    EXPECT_FALSE(MAssignmentContainer::uncompress(block, payload));
    // A refused block must not leave the part unpacked so far in payload.
    EXPECT_TRUE(payload.isEmpty());

    // Announcing more than there is stays harmless and is read as before.
    const QByteArray small("payload bytes of the test");
    QByteArray generous = MAssignmentContainer::compress(small, -1);
    // The text has 25 bytes and the block announces 35. The payload must come back with 25 bytes,
    // without padding up to the claim.
    qToBigEndian<quint32>(quint32(small.size() + 10), reinterpret_cast<uchar*>(generous.data()));
    EXPECT_TRUE(MAssignmentContainer::uncompress(generous, payload));
    EXPECT_EQ(payload, small);
}

TEST(MAssignmentContainerTest, CompressionLevelShowsInTheZlibHeader)
{
    const QByteArray payload(500, 'x');
    // Byte 5 is the second byte of the zlib header, after four size bytes and the first header
    // byte. Its top two bits tell the level: 0xDA has 11 for the strongest, 0x9C has 10 for the
    // default.
    EXPECT_EQ(quint8(MAssignmentContainer::compress(payload, 9).at(5)), 0xDA);
    EXPECT_EQ(quint8(MAssignmentContainer::compress(payload, -1).at(5)), 0x9C);
}

// The golden files of the Python writer pass the container and hold the payload it described.
TEST(MAssignmentContainerTest, GoldenFilesOfThePythonWriterOpen)
{
    // The four files differ in form but share the heading and the two keys checked below, so one
    // set of expectations serves them all.
    for (const char* name :
        {"current.zt-qmr", "header6-v2.zt-qmr", "no-pagesize.zt-qmr", "unknown-key.zt-qmr"}) {
        SCOPED_TRACE(name);
        QFile file(documenttest::testFilePath(QStringLiteral("data/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const MAssignmentContainer::ReadResult result = readBytes(file.readAll());
        ASSERT_EQ(result.outcome, Outcome::Ok);
        QByteArray payload;
        ASSERT_TRUE(MAssignmentContainer::uncompress(result.block, payload));
        MHeading heading;
        MSerializeHelper keys;
        // The payload is a leading 1, the heading record and then the keyed list. They must be
        // read in that order, as each read starts where the last one stopped.
        testsupport::loadBytes(payload, [&](CArchive& ar) {
            EXPECT_EQ(ar.readInt32(), 1);
            heading.Serialize(ar);
            keys.load(ar);
        });
        EXPECT_EQ(heading.title, CString("Fractions Quiz"));
        EXPECT_EQ(heading.additionalLabel, CString("Score"));
        EXPECT_EQ(heading.version, 2);
        EXPECT_TRUE(heading.includeVersion);
        EXPECT_FALSE(heading.includeAdditional);
        qint32 start = 0;
        // The return value tells whether the key was found. Since start begins at 0, the 7 can
        // only come from the file.
        EXPECT_TRUE(keys.getInt("StartNum", start));
        EXPECT_EQ(start, 7);
        MIntRect margins;
        EXPECT_TRUE(keys.getRect("DesiredMargins", margins));
        EXPECT_EQ(margins, MIntRect(1000, 800, 900, 700));
    }
}

// What the C++ side writes, the Python reader reads: heading record, keyed list, checksum, levels.
TEST(MAssignmentContainerTest, PythonReaderReadsWhatIsWritten)
{
    MHeading heading;
    // The escapes are the UTF-8 bytes of é, so the title tests non-ASCII text on its way to
    // Python. Each escape ends before the t or the quote, as neither is a hex digit.
    heading.title = CString("Ratios \xc3\xa9t\xc3\xa9");
    heading.version = 4;
    heading.includeDate = true;
    const QByteArray payload = testsupport::storeBytes([&](CArchive& ar) {
        ar.writeInt32(1);
        heading.Serialize(ar);
        MSerializeHelper keys;
        keys.putInt("StartNum", 3);
        keys.putRect("DesiredMargins", 11, 22, 33, 44);
        keys.store(ar);
    });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int level : {-1, 9}) {
        SCOPED_TRACE(level);
        const QString path = dir.filePath(QStringLiteral("written.zt-qmr"));
        QFile file(path);
        // Both levels write to the same path, so Truncate is needed to clear what the first round
        // left.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(testsupport::storeBytes([&](CArchive& ar) {
            MAssignmentContainer::write(ar, MAssignmentContainer::compress(payload, level));
        }));
        // Closing flushes the buffered bytes; the reader opens the file by its path and could
        // otherwise find it incomplete.
        file.close();
        const QJsonObject read = documenttest::pythonRead(path);
        EXPECT_EQ(read.value(QStringLiteral("version")).toInt(), 3);
        EXPECT_EQ(read.value(QStringLiteral("zlibLevelByte")).toInt(), level == 9 ? 0xDA : 0x9C);
        const QJsonObject h = read.value(QStringLiteral("heading")).toObject();
        EXPECT_EQ(h.value(QStringLiteral("Title")).toString(), QStringLiteral("Ratios été"));
        EXPECT_EQ(h.value(QStringLiteral("Version")).toInt(), 4);
        EXPECT_TRUE(h.value(QStringLiteral("IncludeDate")).toBool());
        const QJsonObject k = read.value(QStringLiteral("keys")).toObject();
        EXPECT_EQ(k.value(QStringLiteral("StartNum")).toInt(), 3);
        const QJsonArray m = k.value(QStringLiteral("DesiredMargins")).toArray();
        EXPECT_EQ(m.size(), 4);
        // The first and last entries show that the rectangle keeps the order in which putRect was
        // given its values.
        EXPECT_EQ(m.at(0).toInt(), 11);
        EXPECT_EQ(m.at(3).toInt(), 44);
    }
}

} // namespace test_massignmentcontainer
