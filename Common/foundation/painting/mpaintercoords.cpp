/*
 * Converts points, rectangles and sizes between a painter's window and viewport with one linear
 * map, and measures an image's blank margins by comparing its pixels with a background value. The
 * public conversions differ only in direction and shape: rectangles go through their two corner
 * points, and sizes through a rectangle at the origin, so scaling and rounding are settled in
 * mapPoint. Results replace the caller's argument, and nothing is kept between calls.
 */
#include "foundation/painting/mpaintercoords.h"

#include "foundation/numbers/mnumeric.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace {

// Window to viewport when forward, else back; framework widths are right - left + 1.
MIntPoint mapPoint(QPainter* painter, const MIntPoint& p, bool forward)
{
    const QRect w = painter->window();
    const QRect v = painter->viewport();
    const QRect& from = forward ? w : v;
    const QRect& to = forward ? v : w;
    // A zero extent becomes 1 to avoid a division by zero. Negative extents are kept, so a flipped
    // axis needs no case of its own.
    const double fw = from.width() != 0 ? from.width() : 1;
    const double fh = from.height() != 0 ? from.height() : 1;
    // With a window from 0, 1000 wide, and a viewport from 10, 200 wide, x = 500 gives 10 + 200 *
    // 500 / 1000 = 110.
    return MIntPoint(roundToInt(to.left() + to.width() * (double(p.x) - from.left()) / fw),
        roundToInt(to.top() + to.height() * (double(p.y) - from.top()) / fh));
}

void mapRect(QPainter* painter, MIntRect& rect, bool forward)
{
    const MIntPoint a = mapPoint(painter, MIntPoint(rect.left, rect.top), forward);
    const MIntPoint b = mapPoint(painter, MIntPoint(rect.right, rect.bottom), forward);
    rect.set(a.x, a.y, b.x, b.y);
}

void mapSize(QPainter* painter, MIntPoint& size, bool forward)
{
    MIntRect rect(0, 0, size.x, size.y);
    mapRect(painter, rect, forward);
    // Subtracting the corners cancels the origins, and a flipped axis makes the difference
    // negative, hence the absolute value. Each corner is rounded first, so at half scale from a
    // left edge of 1 to one of 0, a width of 2 maps to -1 and 1 and gives 2.
    size.set(std::abs(rect.right - rect.left), std::abs(rect.bottom - rect.top));
}

} // namespace

void logicalToDevicePoint(QPainter* painter, MIntPoint& point)
{
    point = mapPoint(painter, point, true);
}

void logicalToDeviceRect(QPainter* painter, MIntRect& rect)
{
    mapRect(painter, rect, true);
}

void logicalToDeviceSize(QPainter* painter, MIntPoint& size)
{
    mapSize(painter, size, true);
}

void deviceToLogicalPoint(QPainter* painter, MIntPoint& point)
{
    point = mapPoint(painter, point, false);
}

void deviceToLogicalRect(QPainter* painter, MIntRect& rect)
{
    mapRect(painter, rect, false);
}

void deviceToLogicalSize(QPainter* painter, MIntPoint& size)
{
    mapSize(painter, size, false);
}

int deviceToLogicalX(QPainter* painter, int v)
{
    return mapPoint(painter, MIntPoint(v, v), false).x;
}

void findImageMargins(const QImage& source, int& top, int& bottom, int& left, int& right, QRgb background)
{
    // The scans read pixels as QRgb, which needs 32 bits per pixel.
    const QImage image = source.depth() == 32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    auto row = [&image](int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); };

    int first = -1;
    for (int y = 0; y < h && first < 0; ++y) {
        const QRgb* line = row(y);
        for (int x = 0; x < w; ++x)
            if (line[x] != background) {
                first = y;
                break;
            }
    }
    if (first < 0) {
        top = bottom = h;
        left = right = w;
        return;
    }
    // The upward scan stops short of the first inked row, so a single inked row is its own last
    // row.
    int last = first;
    for (int y = h - 1; y > first; --y) {
        const QRgb* line = row(y);
        bool ink = false;
        for (int x = 0; x < w && !ink; ++x)
            ink = line[x] != background;
        if (ink) {
            last = y;
            break;
        }
    }
    top = first;
    bottom = h - last - 1;

    // Rows outside first to last are already known to be blank, so columns are checked only
    // between them.
    auto columnBlank = [&](int x) {
        for (int y = first; y <= last; ++y)
            if (row(y)[x] != background)
                return false;
        return true;
    };
    left = 0;
    while (left < w && columnBlank(left))
        ++left;
    right = 0;
    while (right < w && columnBlank(w - 1 - right))
        ++right;
}
