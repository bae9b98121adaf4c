/*
 * Checks the way from a printable object to the picture that is sent: find the ink's bounds, draw
 * and clean the SVG, pack it as gzip and take a digest of the packed bytes. Two small printables
 * with known ink make the expected bounds computable by hand, and real test pages cover ordinary
 * content. The gzip bytes are taken apart and compared with zlib's own output, then unpacked by
 * zlib and by the command-line tool. Equal input has to give equal bytes throughout, since the
 * digest depends on each of them.
 */
#include "online/mdividoimage.h"

#include "document/developer/mprinttestpages.h"
#include "foundation/bytes/mbytes.h"
#include "values/mprintable.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace test_mdividoimage {

namespace {

// A box of the given size in twips (15 twips to a 96-dpi pixel) whose ink is a rectangle reaching
// the given distances beyond the box's edges (negative: inside).
class InkBox : public MPrintable
{
public:
    InkBox(int width, int height, int depth, int left, int top, int right, int bottom)
        : m_box(width, height, depth)
        , m_ink(left, top, right, bottom)
    {
    }

    // Returns the same size whether or not it paints, and moves the position only when it does.
    // Heights grow upwards here: the ascent is added to the position and the depth subtracted,
    // while the expected bounds in the tests count downwards. A box of width 0 paints nothing.
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override
    {
        if (!measureOnly && painter && m_box.width() > 0) {
            const int x0 = position.x - m_ink.left;
            const int x1 = position.x + m_box.width() + m_ink.right;
            const int yTop = position.y + m_box.ascent() + m_ink.top;
            const int yBottom = position.y - m_box.depth() - m_ink.bottom;
            painter->fillRect(QRectF(QPointF(x0, yBottom), QPointF(x1, yTop)).normalized(), Qt::black);
            position.x += m_box.width();
        }
        return m_box;
    }

private:
    MBoxSize m_box;
    // Four distances beyond the box's edges, not the corners of a rectangle: left = 45 puts the
    // ink 45 twips, or 3 pixels, to the left of the box.
    MIntRect m_ink;
};

// Paints far beyond any margin on every side, as a full background would.
class Flood : public MPrintable
{
public:
    // Fills about 66,667 pixels in each direction from the position (1,000,000 twips at 15 to a
    // pixel), yet reports the same 100 x 40 box as the ink boxes, so the reported size gives no
    // hint of the ink.
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override
    {
        if (!measureOnly && painter)
            painter->fillRect(QRectF(position.x - 1000000, position.y - 1000000, 2000000, 2000000), Qt::blue);
        return MBoxSize(1500, 600, 150);
    }
};

TEST(QuestionPictures, CropFollowsTheInk)
{
    // Box 100 x 40 units with 10 below the baseline: top at -30, bottom at 10.
    const struct
    {
        const char* what;
        InkBox box;
        // The crop follows the ink both ways: 60 twips inside the right edge are 4 pixels, so 100
        // becomes 96, and 900 twips above the top are 60 pixels, so -30 becomes -90 although the
        // margin starts at 20. Without ink the box itself remains, even at width 0.
        MIntRect expected;
    } cases[] = {{"ink on the box", InkBox(1500, 600, 150, 0, 0, 0, 0), MIntRect(0, -30, 100, 10)},
        // 3 pixels beyond on the left: the 20-pixel margin leaves 17 blank, grows to 40, then 37.
        {"3 beyond left", InkBox(1500, 600, 150, 45, 0, 0, 0), MIntRect(-3, -30, 100, 10)},
        {"4 inside right", InkBox(1500, 600, 150, 0, 0, -60, 0), MIntRect(0, -30, 96, 10)},
        {"far beyond top", InkBox(1500, 600, 150, 0, 900, 0, 0), MIntRect(0, -90, 100, 10)},
        {"no ink", InkBox(0, 600, 150, 0, 0, 0, 0), MIntRect(0, -30, 0, 10)}};
    for (const auto& c : cases) {
        InkBox box = c.box;
        const MIntRect r = findDrawingBounds(&box, 20, 20, 20, 20);
        EXPECT_EQ(r, c.expected) << c.what << ": " << r.left << " " << r.top << " " << r.right << " "
                                 << r.bottom;
    }
}

TEST(QuestionPictures, FrameAndSizeOfTheWrittenPicture)
{
    InkBox box(1500, 600, 150, 45, 0, 0, 0);
    const MQuestionSvgDrawing drawing = drawQuestionSvg(&box);
    // The crop (-3, -30, 100, 10) with 2 more left and top, 3 right and 1 below.
    EXPECT_EQ(drawing.frame, MIntRect(-5, -32, 103, 11));
    const QByteArray svg = cleanQuestionSvg(drawing);
    EXPECT_TRUE(svg.startsWith("<?xml version='1.0' encoding='UTF-8'?><svg ")) << svg.toStdString();
    // Both edges of the frame belong to the picture, so one is added to each difference: 103 + 5 +
    // 1 = 109 wide and 11 + 32 + 1 = 44 high.
    EXPECT_TRUE(svg.contains("viewBox=\"-5 -32 109 44\"")) << svg.toStdString();
    EXPECT_TRUE(svg.contains("width=\"109\"") && svg.contains("height=\"44\"")) << svg.toStdString();
    EXPECT_FALSE(svg.contains('\n'));
}

TEST(QuestionPictures, MarginGrowthEnds)
{
    Flood flood;
    const MIntRect r = findDrawingBounds(&flood, 20, 20, 20, 20);
    // Ink everywhere: the crop ends at the last image's edges, the box plus margins bounded.
    EXPECT_LT(r.left, 0);
    // The margin has to grow, since the ink reaches past it each time, but it stops at this
    // maximum. Without that bound the search would go on for as long as ink touches the edge.
    EXPECT_GE(r.left, -kMaximumCropMargin);
    EXPECT_GT(r.right, 100);
    EXPECT_LE(r.right, 100 + kMaximumCropMargin);
    EXPECT_LT(r.top, -30);
    EXPECT_GT(r.bottom, 10);
    const MDividoImage picture(&flood);
    EXPECT_FALSE(picture.svg().isEmpty());
}

// Negative window bits make zlib write the bare deflate data, without its own header and trailer,
// which is what lies inside a gzip member. The output has the size deflateBound() gives, so one
// call can finish. The checks are EXPECT because ASSERT cannot be used in a function that returns
// a value.
QByteArray rawDeflate(const QByteArray& data, int level)
{
    z_stream zs {};
    EXPECT_EQ(deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// Adding 16 to the window bits makes zlib expect the gzip wrapping and check its trailer too. The
// output has room for 1,048,576 bytes; a larger picture would not reach the end of the stream and
// the check would fail.
QByteArray gunzip(const QByteArray& member)
{
    z_stream zs {};
    EXPECT_EQ(inflateInit2(&zs, 16 + MAX_WBITS), Z_OK);
    QByteArray out(1 << 20, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.constData()));
    zs.avail_in = uInt(member.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(int(zs.total_out));
    inflateEnd(&zs);
    return out;
}

// Reads four bytes, lowest first: 78 56 34 12 gives 0x12345678. The quint8 casts keep a byte above
// 0x7F from becoming negative, and the highest byte is widened before the shift so that it cannot
// run into an int's sign bit. All four bytes must lie within the array.
quint32 le32(const QByteArray& bytes, int at)
{
    return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8 | quint8(bytes[at + 2]) << 16
        | quint32(quint8(bytes[at + 3])) << 24;
}

TEST(QuestionPictures, CompressedAsOneGzipMemberAtLevelNine)
{
    docops::MPrintTestRows rows = docops::printTestRows(19);
    ASSERT_FALSE(rows.empty());
    const MDividoImage picture(rows.front().get());
    const QByteArray& gz = picture.compressed();
    // A header of 10 bytes and a trailer of 8 surround the data, so something must be left between
    // them.
    ASSERT_GT(gz.size(), 18);
    // The length is given because the header contains zero bytes. The time field is zero, so the
    // header does not change from one run to the next.
    EXPECT_EQ(gz.left(10), QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x0B", 10));
    EXPECT_EQ(gz.mid(10, gz.size() - 18), rawDeflate(picture.svg(), 9));
    // The trailer holds the checksum and then the length, both of the SVG before it was
    // compressed.
    EXPECT_EQ(le32(gz, gz.size() - 8),
        quint32(
            crc32(0, reinterpret_cast<const Bytef*>(picture.svg().constData()), uInt(picture.svg().size()))));
    EXPECT_EQ(le32(gz, gz.size() - 4), quint32(picture.svg().size()));
    EXPECT_EQ(gunzip(gz), picture.svg());

    // The command-line tool reads it too.
    const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    ASSERT_FALSE(gzip.isEmpty()) << "gzip not found (scripts/install-deps.sh)";
    QProcess process;
    process.start(gzip, {QStringLiteral("-dc")});
    process.write(gz);
    // Tells gzip that its input is complete. Without it the tool would keep waiting for more and
    // the wait below would run into its limit.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), picture.svg());
}

TEST(QuestionPictures, DigestIsHmacSha256)
{
    const struct
    {
        // The keys of 131 bytes are longer than SHA-256's block of 64, so HMAC hashes them first,
        // a separate path from that of the short keys.
        QByteArray key;
        QByteArray data;
        const char* hex;
    } vectors[] = {{QByteArray(20, '\x0b'), "Hi There",
                       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {QByteArray(20, '\xaa'), QByteArray(50, '\xdd'),
            "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {QByteArray(131, '\xaa'),
            "This is a test using a larger than block-size key and a larger than block-size data. The key "
            "needs to "
            "be hashed before being used by the HMAC algorithm.",
            "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"}};
    for (const auto& v : vectors)
        EXPECT_EQ(hmacSha256(v.key, v.data).toHex().toStdString(), v.hex) << v.data.toStdString();

    // The picture's digest is taken over exactly the compressed bytes.
    InkBox box(1500, 600, 150, 0, 0, 0, 0);
    const MDividoImage picture(&box, [](const QByteArray& data) { return hmacSha256("test key", data); });
    EXPECT_EQ(picture.digest(), hmacSha256("test key", picture.compressed()));
    // Without a function of its own, the picture falls back on pictureDigest().
    EXPECT_EQ(MDividoImage(&box).digest(), pictureDigest(picture.compressed()));
    EXPECT_EQ(picture.digest().size(), 32);
}

TEST(QuestionPictures, EqualPrintablesGiveEqualBytes)
{
    // The rows are built twice for each page, so an address or a running number that got into the
    // SVG would make the two differ.
    for (int page : {6, 19, 21}) {
        docops::MPrintTestRows first = docops::printTestRows(page);
        docops::MPrintTestRows second = docops::printTestRows(page);
        ASSERT_FALSE(first.empty());
        const MDividoImage a(first.front().get());
        const MDividoImage b(second.front().get());
        EXPECT_EQ(a.svg(), b.svg()) << page;
        EXPECT_EQ(a.compressed(), b.compressed()) << page;
        EXPECT_EQ(a.digest(), b.digest()) << page;
        // Drawing the same printable again changes nothing either.
        EXPECT_EQ(MDividoImage(first.front().get()).digest(), a.digest()) << page;
        // The written size is the view box's.
        const QString svg = QString::fromUtf8(a.svg());
        // The XML declaration's own closing bracket is at index 37, so the search for the end of
        // the svg tag starts at 40 to pass it.
        const QString rootTag = svg.mid(svg.indexOf(QLatin1String("<svg ")),
            svg.indexOf(QLatin1Char('>'), 40) - svg.indexOf(QLatin1String("<svg ")));
        // Relies on the attributes standing in the order height, viewBox, width. The groups are 1
        // the height, 2 and 3 the view box's width and height, and 4 the width, hence the
        // crosswise comparison below.
        const QRegularExpressionMatch m = QRegularExpression(
            QStringLiteral(" height=\"(\\d+)\".* viewBox=\"-?\\d+ -?\\d+ (\\d+) (\\d+)\".* width=\"(\\d+)\""))
                                              .match(rootTag);
        ASSERT_TRUE(m.hasMatch()) << a.svg().left(400).toStdString();
        EXPECT_EQ(m.captured(4), m.captured(2)) << a.svg().left(400).toStdString();
        EXPECT_EQ(m.captured(1), m.captured(3));
    }
}

} // namespace

} // namespace test_mdividoimage
