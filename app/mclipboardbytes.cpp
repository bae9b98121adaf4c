/*
 * Builds clipboard pictures as plain byte arrays. For the bitmap the image is painted over white,
 * then header fields and pixels are appended through little-endian writers, so the order of the
 * calls is the layout itself. For PNG only the resolution is set, on a copy, and Qt does the
 * encoding. A null image gives an empty array in both forms.
 */
#include "mclipboardbytes.h"

#include "foundation/numbers/mnumeric.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace clipboardbytes {

namespace {

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

QImage whitened(const QImage& image)
{
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

// An inch is 0.0254 m: 96 dots per inch is 3779.5 per metre, written as 3780.
int dotsPerMeter(int dotsPerInch)
{
    return roundToInt(dotsPerInch / 0.0254);
}

} // namespace

QByteArray makeClipboardDib(const QImage& image, int dotsPerInch)
{
    if (image.isNull())
        return QByteArray();
    const QImage pixels = whitened(image);
    const int w = pixels.width(), h = pixels.height();
    QByteArray out;
    // Rows of 32-bit pixels need no padding: 100 by 50 pixels take 124 + 20000 bytes.
    out.reserve(kDibHeaderSize + w * h * 4);
    put32(out, kDibHeaderSize);
    put32(out, quint32(w));
    // A height of 50 becomes 0xFFFFFFCE, which a reader of signed numbers sees as -50.
    put32(out, quint32(-h)); // negative: rows top-down
    put16(out, 1); // planes
    put16(out, 32); // bits per pixel
    put32(out, 3); // bit fields
    put32(out, quint32(w * h * 4));
    put32(out, quint32(dotsPerMeter(dotsPerInch)));
    put32(out, quint32(dotsPerMeter(dotsPerInch)));
    put32(out, 0); // colours used
    put32(out, 0); // colours important
    put32(out, 0x00FF0000u); // red mask
    put32(out, 0x0000FF00u); // green mask
    put32(out, 0x000000FFu); // blue mask
    put32(out, 0xFF000000u); // alpha mask
    put32(out, 0x73524742u); // 'sRGB'
    for (int i = 0; i < 9; ++i)
        put32(out, 0); // end points
    put32(out, 0); // gamma red
    put32(out, 0); // gamma green
    put32(out, 0); // gamma blue
    put32(out, 4); // intent: pictures
    put32(out, 0); // profile data
    put32(out, 0); // profile size
    put32(out, 0); // reserved
    // A field added or dropped above would shift the pixels against the stated header size; a
    // debug build stops here when that happens.
    Q_ASSERT(out.size() == kDibHeaderSize);
    for (int y = 0; y < h; ++y) {
        // The cast relies on the ARGB32 format whitened() makes: one 32-bit value per pixel.
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < w; ++x)
            put32(out, line[x]); // 0xAARRGGBB stored little-endian: B, G, R, A
    }
    return out;
}

QByteArray makeClipboardPng(const QImage& image, int dotsPerInch)
{
    if (image.isNull() || dotsPerInch <= 0)
        return QByteArray();
    QImage copy = image;
    copy.setDotsPerMeterX(dotsPerMeter(dotsPerInch));
    copy.setDotsPerMeterY(dotsPerMeter(dotsPerInch));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!copy.save(&buffer, "PNG"))
        return QByteArray();
    return png;
}

} // namespace clipboardbytes
