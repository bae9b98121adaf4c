/*
 * Turns a printable into a framed, compact SVG and then into compressed bytes with a digest. The
 * printable is drawn once through an SVG generator, then on scratch raster images that show where
 * its ink lies, since ink may reach outside the box the printable reports. The ink plus a border
 * becomes the frame, from which the cleaning step sets both size and view box. Box lengths run 15
 * to one 96-dpi unit, hence the divisions by 15.
 */
#include "online/mdividoimage.h"

#include "foundation/bytes/mbytes.h"
#include "foundation/bytes/mdigest.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "foundation/text/mscrambler.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "online/svg/msvgsimplifier.h"
#include "values/mprintable.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdlib>

namespace {

// 96 / 0.0254 is about 3779.5, rounded up because QImage takes whole dots per metre.
constexpr int kDotsPerMeter96 = 3780;
// At four bytes a pixel this caps one scratch image at 256 MiB.
constexpr int kPicturePixels = 64 * 1024 * 1024;

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    // A new QImage has undefined pixels, which the margin search would take for ink.
    image.fill(Qt::transparent);
    return image;
}

// Drops the layout of a list or object so that the next draw works it out anew; other printables
// are left as they are.
void forgetLayout(MPrintable* printable)
{
    if (auto* list = dynamic_cast<MMathList*>(printable))
        list->invalidateLayout(true);
    else if (auto* object = dynamic_cast<MMathObject*>(printable))
        object->invalidateLayout();
}

int toUnits(int pixels, double dpi)
{
    return roundToInt(pixels * 96.0 / dpi);
}

} // namespace

QByteArray hmacSha256(const QByteArray& key, const QByteArray& message)
{
    constexpr int kBlock = 64;
    // A key over 64 bytes is replaced by its 32-byte digest, which keeps the padding length below
    // from going negative.
    QByteArray block = key.size() > kBlock ? sha256Digest(key.constData(), key.size()) : key;
    block.append(QByteArray(kBlock - block.size(), '\0'));
    QByteArray inner(kBlock, '\0');
    QByteArray outer(kBlock, '\0');
    for (int i = 0; i < kBlock; ++i) {
        inner[i] = char(block[i] ^ 0x36);
        outer[i] = char(block[i] ^ 0x5c);
    }
    inner += message;
    outer += sha256Digest(inner.constData(), inner.size());
    QByteArray result = sha256Digest(outer.constData(), outer.size());
    scrubBytes(block);
    scrubBytes(inner);
    scrubBytes(outer);
    return result;
}

QByteArray pictureDigest(const QByteArray& compressed)
{
    QByteArray key = requestSigningKey();
    const QByteArray digest = hmacSha256(key, compressed);
    scrubBytes(key);
    return digest;
}

MDividoImage::MDividoImage(MPrintable* printable, const Digest& digest, QObject* parent)
    : QObject(parent)
    , m_svg(makeQuestionSvg(printable))
{
    // The digest is taken over the compressed bytes, so this order is fixed. An empty SVG takes
    // the same path; isWritten() tells it apart.
    m_compressed = gzipBytes(m_svg, 9);
    m_digest = digest(m_compressed);
}

MIntRect findDrawingBounds(MPrintable* printable, int left, int top, int right, int bottom)
{
    for (int attempt = 0;; ++attempt) {
        MBoxSize box;
        MIntPoint pixels;
        MIntRect margins(left, top, right, bottom);
        {
            // Only the returned box matters in this first draw, so a tiny image is enough to give
            // the painter a resolution.
            QImage device = transparentImage(5, 5);
            QPainter painter(&device);
            setupPainter(&painter, 0, 1.0);
            MIntPoint origin(0, 0);
            box = printable->draw(&painter, origin, 1);
            pixels.set(box.width(), box.height());
            logicalToDeviceSize(&painter, pixels);
            deviceToLogicalRect(&painter, margins);
        }
        const MIntRect boxUnits(0, -(box.ascent() / 15), box.width() / 15, box.depth() / 15);
        // Summed and multiplied in 64 bits, so a huge box can't overflow before it meets the pixel
        // limit. The check runs again after margins grow.
        const qint64 width = qint64(left) + right + pixels.x;
        const qint64 height = qint64(top) + bottom + pixels.y;
        if (width <= 0 || height <= 0 || width * height > kPicturePixels)
            return boxUnits;
        QImage image = transparentImage(int(width), int(height));
        double dpi = 96.0;
        {
            QPainter painter(&image);
            setupPainter(&painter, 0, 1.0);
            MIntPoint position(margins.left, -(box.ascent() + std::abs(margins.top)));
            printable->draw(&painter, position, 0);
            dpi = painter.device()->logicalDpiX();
        }
        int blankTop = 0;
        int blankBottom = 0;
        int blankLeft = 0;
        int blankRight = 0;
        findImageMargins(image, blankTop, blankBottom, blankLeft, blankRight, qRgba(0, 0, 0, 0));
        // Blank rows as many as the image is high mean that nothing was drawn.
        if (blankTop >= image.height())
            return boxUnits;
        static constexpr int kRoom = 18;
        const bool roomy
            = blankTop >= kRoom && blankBottom >= kRoom && blankLeft >= kRoom && blankRight >= kRoom;
        // Ink that keeps reaching an edge (a full background, say) would otherwise widen the
        // image for ever; the last image still shows where the ink is, up to its edges.
        const bool lastTry = attempt >= kMaximumCropRetries
            || qMax(qMax(left, right), qMax(top, bottom)) >= kMaximumCropMargin;
        if (roomy || lastTry) {
            // Margin minus blank is how far ink passes the box: with a left margin of 20, 17 blank
            // columns would put the edge at -3, and 25 at 5, inside the box.
            return MIntRect(-toUnits(left - blankLeft, dpi),
                -(box.ascent() / 15 + toUnits(top - blankTop, dpi)),
                box.width() / 15 + toUnits(right - blankRight, dpi),
                box.depth() / 15 + toUnits(bottom - blankBottom, dpi));
        }
        // Only sides short of room grow, at least doubling: 20 becomes 40, then 80, and 0 becomes
        // 18, so a zero margin can't stall the loop.
        const auto widen = [](int& margin, int blank) {
            if (blank < kRoom)
                margin = qMin(kMaximumCropMargin, margin + qMax(margin, kRoom));
        };
        widen(left, blankLeft);
        widen(top, blankTop);
        widen(right, blankRight);
        widen(bottom, blankBottom);
    }
}

MQuestionSvgDrawing drawQuestionSvg(MPrintable* printable)
{
    MQuestionSvgDrawing drawing;
    QBuffer buffer(&drawing.generated);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends painter and generator before the buffer's bytes are used, as the
        // closing part of the SVG is written when painting ends.
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setResolution(96);
        forgetLayout(printable);
        QPainter painter(&generator);
        setupPainter(&painter, 0, 1.0);
        MIntPoint origin(0, 0);
        printable->draw(&painter, origin, 0);
        painter.end();
    }
    const MIntRect ink = findDrawingBounds(printable, 20, 20, 20, 20);
    drawing.frame = MIntRect(ink.left - 2, ink.top - 2, ink.right + 3, ink.bottom + 1);
    return drawing;
}

QByteArray makeQuestionSvg(MPrintable* printable)
{
    return cleanQuestionSvg(drawQuestionSvg(printable));
}

QByteArray cleanQuestionSvg(const MQuestionSvgDrawing& drawing)
{
    MSvgSimplifier simplifier(drawing.generated);
    simplifier.prepare();
    simplifier.simplify();
    const MIntRect& f = drawing.frame;
    // The frame's edges are inclusive, hence the + 1: -2 to 13 is 16 units wide.
    simplifier.setSize(MIntPoint(f.right - f.left + 1, f.bottom - f.top + 1));
    simplifier.setViewBox(f);
    return simplifier.toByteArray(-1);
}
