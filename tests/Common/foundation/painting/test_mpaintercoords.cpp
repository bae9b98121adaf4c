/*
 * Checks the conversions between logical and device coordinates against a real QPainter on a 100
 * by 100 image, then the search for blank margins around the ink of an image. The coordinate tests
 * first set the painter's window and viewport, directly or through setupPainter, because the
 * conversions take their scale from the painter they are given. Points, rectangles and sizes are
 * converted in place, while the X helper returns its result. The margin tests need no painter and
 * work on pixels alone.
 */
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace test_mpaintercoords {

namespace {

// An image with a painter already active on it. The image is declared first because members are
// built in order and destroyed in reverse: the painter needs a live device at both ends.
struct Painted
{
    QImage image {100, 100, QImage::Format_ARGB32_Premultiplied};
    QPainter painter {&image};
};

TEST(PainterCoords, IdentityWhenWindowEqualsViewport)
{
    Painted p;
    p.painter.setWindow(0, 0, 100, 100);
    p.painter.setViewport(0, 0, 100, 100);
    // The points include a negative one and one past the edge at y = 100, so the conversion may
    // not clip to the window.
    for (const MIntPoint& point : {MIntPoint(0, 0), MIntPoint(-37, 12), MIntPoint(99, 100)}) {
        MIntPoint a = point;
        logicalToDevicePoint(&p.painter, a);
        EXPECT_EQ(a, point);
        deviceToLogicalPoint(&p.painter, a);
        EXPECT_EQ(a, point);
    }
    MIntRect r(-3, 4, 50, 60);
    logicalToDeviceRect(&p.painter, r);
    EXPECT_EQ(r, MIntRect(-3, 4, 50, 60));
    EXPECT_EQ(deviceToLogicalX(&p.painter, 42), 42);
}

// The twips page at 96 dpi: 15 twips per pixel, y up.
TEST(PainterCoords, TwipsPainter)
{
    Painted p;
    p.image.setDotsPerMeterX(3780);
    p.image.setDotsPerMeterY(3780);
    // The painter was begun when the image still had its default resolution, so it is ended and
    // begun again after the change. 3780 dots per metre is 96 dpi, and 1440 / 96 gives the 15
    // twips per pixel used below.
    p.painter.end();
    p.painter.begin(&p.image);
    setupPainter(&p.painter, 0, 1.0);
    struct
    {
        MIntPoint logical;
        MIntPoint device;
    } const rows[] = {
        {{0, 0}, {0, 0}},
        {{1440, -1440}, {96, 96}},
        {{15, -30}, {1, 2}},
        {{22, -22}, {1, 1}}, // 1.47 -> 1
        {{23, -23}, {2, 2}}, // 1.53 -> 2
        {{-15, 15}, {-1, -1}},
    };
    for (const auto& row : rows) {
        MIntPoint a = row.logical;
        logicalToDevicePoint(&p.painter, a);
        EXPECT_EQ(a, row.device) << row.logical.x << "," << row.logical.y;
    }
    // The way back is exact here because 96 * 15 = 1440. A rounded row such as 22 would come back
    // as 15, so the rows above are not converted back.
    MIntPoint back(96, 96);
    deviceToLogicalPoint(&p.painter, back);
    EXPECT_EQ(back, MIntPoint(1440, -1440));

    MIntPoint size(1440, 720);
    logicalToDeviceSize(&p.painter, size);
    EXPECT_EQ(size, MIntPoint(96, 48)) << "sizes come out positive though y runs upwards";
    deviceToLogicalSize(&p.painter, size);
    EXPECT_EQ(size, MIntPoint(1440, 720));

    // Both corners are scaled without being reordered: x values are multiplied by 15 and y values
    // by -15, so the second y, -75, is below the first, -45.
    MIntRect margins(2, 3, 4, 5);
    deviceToLogicalRect(&p.painter, margins);
    EXPECT_EQ(margins, MIntRect(30, -45, 60, -75));
    EXPECT_EQ(deviceToLogicalX(&p.painter, 7), 105);
}

TEST(PainterCoords, HalvesRoundAwayFromZero)
{
    Painted p;
    // Logical units are half pixels.
    p.painter.setWindow(0, 0, 200, 200);
    p.painter.setViewport(0, 0, 100, 100);
    struct
    {
        int logical;
        int device;
    } const rows[] = {{5, 3}, {-5, -3}, {3, 2}, {-3, -2}, {4, 2}, {-4, -2}};
    // Negative inputs separate this rounding from adding a half and taking the floor: -5 is -2.5
    // pixels and must give -3, where the floor method gives -2. The rows with 4 and -4 divide
    // exactly and must not move.
    for (const auto& row : rows) {
        MIntPoint a(row.logical, row.logical);
        logicalToDevicePoint(&p.painter, a);
        EXPECT_EQ(a, MIntPoint(row.device, row.device)) << row.logical;
    }
}

// Points to paint on a 10 by 10 image and the blank rows or columns expected on the four sides. A
// lone pixel at (5, 3) leaves 3 above, 10 - 1 - 3 = 6 below, 5 to the left and 4 to the right.
// Without ink the four margins are the full size, 10.
struct MarginCase
{
    const char* name;
    QVector<QPoint> ink;
    int top, bottom, left, right;
};

TEST(PainterCoords, ImageMargins)
{
    const MarginCase cases[] = {
        {"blank", {}, 10, 10, 10, 10},
        {"one pixel", {{5, 3}}, 3, 6, 5, 4},
        {"corners", {{0, 0}, {9, 9}}, 0, 0, 0, 0},
        {"diagonal", {{2, 1}, {7, 8}}, 1, 1, 2, 2},
        {"bottom row", {{4, 9}, {6, 9}}, 9, 0, 4, 3},
    };
    for (const MarginCase& c : cases) {
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        for (const QPoint& p : c.ink)
            image.setPixel(p, qRgba(10, 20, 30, 255));
        // No row expects -1, so a margin the function fails to set shows up as an error.
        int top = -1, bottom = -1, left = -1, right = -1;
        findImageMargins(image, top, bottom, left, right, qRgba(0, 0, 0, 0));
        EXPECT_EQ(top, c.top) << c.name;
        EXPECT_EQ(bottom, c.bottom) << c.name;
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(right, c.right) << c.name;
    }
    // Not a square, against a coloured background.
    QImage wide(30, 4, QImage::Format_RGB32);
    wide.fill(qRgb(255, 255, 255));
    // Unequal sides reveal a mix-up of width and height: right is 30 - 1 - 20 = 9 and bottom is 4
    // - 1 - 2 = 1.
    wide.setPixel(20, 2, qRgb(0, 0, 0));
    int top, bottom, left, right;
    findImageMargins(wide, top, bottom, left, right, qRgb(255, 255, 255));
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 1);
    EXPECT_EQ(left, 20);
    EXPECT_EQ(right, 9);
}

} // namespace

} // namespace test_mpaintercoords
