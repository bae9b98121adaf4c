#include "foundation/painting/mpaintedmargins.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

void findPaintedMargins(int width, int height, int bandRows, const MBandPaint& paint, QRgb background,
    int& top, int& bottom, int& left, int& right)
{
    if (width <= 0 || height <= 0) {
        top = bottom = left = right = 0;
        return;
    }
    top = bottom = height;
    left = right = width;
    const int rows = std::clamp(bandRows, 1, height);
    const int bands = (height + rows - 1) / rows;
    // The rasteriser treats a shape cut by an image's edge a little differently from one that goes
    // on, so a band is painted with guard rows around it, except at the whole image's own edges.
    constexpr int kGuard = 8;
    QImage buffer(width, rows + 2 * kGuard, QImage::Format_ARGB32);
    const std::vector<QRgb> blank(size_t(width), background);
    // Columns [0, inkLeft) and (inkRight, width) are blank in every row scanned so far.
    int first = -1, last = -1;
    int inkLeft = width, inkRight = -1;
    int guardAbove = 0;
    auto paintBand = [&](int index) {
        const int y0 = index * rows;
        const int from = std::max(0, y0 - kGuard);
        const int to = std::min(height, y0 + rows + kGuard);
        guardAbove = y0 - from;
        QImage band(buffer.bits(), width, to - from, buffer.bytesPerLine(), QImage::Format_ARGB32);
        band.fill(background);
        QPainter painter(&band);
        painter.setClipRect(0, 0, width, to - from);
        // An integer shift of the viewport moves every device coordinate exactly.
        paint(&painter, [from](QPainter* p) { p->setViewport(p->viewport().translated(0, -from)); });
    };
    auto scanLine
        = [&](int y) { return reinterpret_cast<const QRgb*>(buffer.constScanLine(guardAbove + y)); };
    auto rowsIn = [&](int index) { return std::min(rows, height - index * rows); };
    int next = 0;
    for (; next < bands; ++next) {
        // Once ink reaches both sides, only the lowest inked row is still unknown.
        if (first >= 0 && inkLeft == 0 && inkRight == width - 1)
            break;
        paintBand(next);
        for (int y = 0; y < rowsIn(next); ++y) {
            const QRgb* line = scanLine(y);
            bool ink = false;
            for (int x = 0; x < inkLeft; ++x)
                if (line[x] != background) {
                    inkLeft = x;
                    ink = true;
                    break;
                }
            for (int x = width - 1; x > inkRight; --x)
                if (line[x] != background) {
                    inkRight = x;
                    ink = true;
                    break;
                }
            // The rest lies within the span known to hold ink: only whether this row has any counts.
            if (!ink && inkLeft <= inkRight)
                ink = std::memcmp(line + inkLeft, blank.data() + inkLeft,
                          size_t(inkRight - inkLeft + 1) * sizeof(QRgb))
                    != 0;
            if (ink) {
                if (first < 0)
                    first = next * rows + y;
                last = next * rows + y;
            }
        }
    }
    for (int index = bands - 1; index >= next; --index) {
        paintBand(index);
        for (int y = rowsIn(index) - 1; y >= 0; --y)
            if (std::memcmp(scanLine(y), blank.data(), size_t(width) * sizeof(QRgb)) != 0) {
                last = index * rows + y;
                index = -1;
                break;
            }
    }
    if (first < 0)
        return;
    top = first;
    bottom = height - last - 1;
    left = inkLeft;
    right = width - 1 - inkRight;
}
