#pragma once
// Layout checked on a real image: the box an object measures is the box it paints, and its ink
// stays inside that box.
#include "expression/mattachedobject.h"
#include "foundation/painting/mfonts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace testsupport {

struct Ink
{
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    int redPixels = 0;
    bool any() const { return right >= 0; }
};

// Measures, then paints at (1500, -3000) on a white image: the two boxes must agree, measuring must
// leave the origin and painting end at the box's right edge.  The ink is handed back in pixels.
inline MBoxSize checkLayout(const MAttachedObject& object, const QFont& font, Ink* ink = nullptr)
{
    QImage image(900, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    const MIntPoint start(1500, -3000);
    MIntPoint origin = start;
    const MBoxSize measured = object.drawWithFont(&painter, origin, font, true);
    EXPECT_EQ(origin, start) << "measuring moved the origin";
    const MBoxSize painted = object.drawWithFont(&painter, origin, font, false);
    painter.end();
    EXPECT_EQ(painted, measured);
    EXPECT_EQ(origin.x, start.x + painted.width()) << "painting did not end at the box's end";
    EXPECT_EQ(origin.y, start.y);
    if (ink) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qGray(p) < 160) {
                    ink->left = std::min(ink->left, x);
                    ink->right = std::max(ink->right, x);
                    ink->top = std::min(ink->top, y);
                    ink->bottom = std::max(ink->bottom, y);
                }
                if (qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90)
                    ++ink->redPixels;
            }
        }
    }
    return painted;
}

// The ink of a layout painted at (1500, -3000) lies within its box, give or take a few pixels;
// topSlack (layout units) lets a slanted glyph rise above it.
inline void expectInkInsideBox(const Ink& ink, const MBoxSize& box, int dpi, int topSlack = 0)
{
    const int slack = 4;
    const double px = dpi / 1440.0;
    ASSERT_TRUE(ink.any()) << "nothing painted";
    EXPECT_GE(ink.left, 1500 * px - slack);
    EXPECT_LE(ink.right, (1500 + box.width()) * px + slack);
    EXPECT_GE(ink.top, (3000 - box.ascent() - topSlack) * px - slack);
    EXPECT_LE(ink.bottom, (3000 + box.depth()) * px + slack);
}

inline int imageDpi()
{
    return QImage(1, 1, QImage::Format_ARGB32_Premultiplied).logicalDpiX();
}

} // namespace testsupport
