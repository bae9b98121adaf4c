/*
 * Checks that margins found by painting a drawing band by band equal those read from one full-size
 * image. A drawing goes through wholeImage, where findImageMargins gives the reference, and
 * through inBands, where findPaintedMargins calls back with a shift to apply; the painter setup is
 * the same in both. The shape table feeds this comparison at several band heights. The other tests
 * count or record the callbacks to fix which bands get painted and in what order.
 */
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintedmargins.h"
#include "foundation/painting/mpaintercoords.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_mpaintedmargins {

namespace {

using Drawing = std::function<void(QPainter*)>;

struct Margins
{
    // Starts at -1, which no pixel count can be, so an output that one search leaves unwritten
    // shows up as a mismatch.
    int top = -1, bottom = -1, left = -1, right = -1;
    bool operator==(const Margins& o) const
    {
        return top == o.top && bottom == o.bottom && left == o.left && right == o.right;
    }
};

std::ostream& operator<<(std::ostream& out, const Margins& m)
{
    return out << "top " << m.top << " bottom " << m.bottom << " left " << m.left << " right " << m.right;
}

// The drawing in twips on a painter set up as a question's, the way the whole image shows it.
Margins wholeImage(int w, int h, const Drawing& draw)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        setupPainter(&painter, 0, 1.0);
        draw(&painter);
    }
    Margins m;
    findImageMargins(image, m.top, m.bottom, m.left, m.right, qRgb(255, 255, 255));
    return m;
}

Margins inBands(int w, int h, int rows, const Drawing& draw)
{
    Margins m;
    findPaintedMargins(
        w, h, rows,
        [&draw](QPainter* painter, const std::function<void(QPainter*)>& shift) {
            setupPainter(painter, 0, 1.0);
            // The shift moves the viewport, so it follows the setup and comes before any drawing.
            shift(painter);
            draw(painter);
        },
        qRgb(255, 255, 255), m.top, m.bottom, m.left, m.right);
    return m;
}

// One device pixel, whatever the resolution: a window as large as the viewport keeps its shift.
void inkPixel(QPainter* p, int column, int row)
{
    p->save();
    const QRect v = p->viewport();
    // Only the window changes, so column and row stay positions in the whole image even while a
    // band is painted.
    p->setWindow(0, 0, v.width(), v.height());
    p->fillRect(QRect(column, row, 1, 1), Qt::black);
    p->restore();
}

struct Shape
{
    const char* name;
    Drawing draw;
};

const std::vector<Shape>& shapes()
{
    static const std::vector<Shape> all = {
        {"nothing", [](QPainter*) {}},
        {"top left pixel", [](QPainter* p) { inkPixel(p, 0, 0); }},
        {"bottom right pixel", [](QPainter* p) { inkPixel(p, 39, 59); }},
        {"every edge",
            [](QPainter* p) {
                inkPixel(p, 0, 20);
                inkPixel(p, 39, 30);
                inkPixel(p, 20, 0);
                inkPixel(p, 20, 59);
            }},
        {"both sides first, the lowest ink further down",
            [](QPainter* p) {
                // By hand: top 2, left 0, right 0, bottom 60 - 1 - 41 = 18. Row 23 is inked last
                // but must not replace row 41 as the lowest.
                inkPixel(p, 0, 2);
                inkPixel(p, 39, 3);
                inkPixel(p, 17, 41);
                inkPixel(p, 5, 23);
            }},
        {"thin bars cut by band edges",
            [](QPainter* p) {
                p->setPen(QPen(Qt::black, 13));
                // The leftmost end is on the first bar, at 45, and the rightmost on the last, at
                // 380 + 11 * 11 = 501, so with narrow bands the two side margins come from
                // different bands.
                for (int i = 0; i < 12; ++i)
                    p->drawLine(
                        QPointF(45 + 7 * i, -37.3 - 71.7 * i), QPointF(380 + 11 * i, -37.3 - 71.7 * i));
            }},
        {"two pixels in one row",
            [](QPainter* p) {
                inkPixel(p, 3, 33);
                inkPixel(p, 30, 33);
            }},
        {"beyond the image", [](QPainter* p) { p->fillRect(QRectF(-3000, -6000, 9000, 9000), Qt::black); }},
        {"slanted line across bands",
            [](QPainter* p) {
                p->setPen(QPen(Qt::black, 20));
                p->drawLine(37, -20, 560, -870);
            }},
        {"antialiased circle",
            [](QPainter* p) {
                QPainterPath path;
                path.addEllipse(QPointF(301.3, -452.7), 177.1, 233.9);
                p->setPen(QPen(Qt::black, 11));
                p->drawPath(path);
            }},
        {"text",
            [](QPainter* p) {
                MIntPoint at(120, -400);
                drawTextBox(p, baseFont(), QStringLiteral("Do x + 1 = y"), at, false);
            }},
    };
    return all;
}

TEST(PaintedMargins, BandsFindTheWholeImagesMargins)
{
    // 40 x 60 pixels.
    const int w = 40, h = 60;
    for (const Shape& shape : shapes()) {
        const Margins expected = wholeImage(w, h, shape.draw);
        // 60 rows split evenly by 1 and 60; 7 leaves a last band of 4 rows, 13 one of 8 and 59 one
        // of a single row, while 1000 exceeds the image.
        for (int rows : {1, 7, 13, 59, 60, 1000})
            EXPECT_EQ(inBands(w, h, rows, shape.draw), expected) << shape.name << ", bands of " << rows;
    }
}

TEST(PaintedMargins, AnEmptyImageHasNoMargins)
{
    int t = -1, b = -1, l = -1, r = -1;
    int calls = 0;
    const MBandPaint count = [&calls](QPainter*, const std::function<void(QPainter*)>&) { ++calls; };
    // Zero width, zero height and a negative width each give four zeros without a single paint
    // call.
    for (const auto& [w, h] : {std::pair {0, 10}, std::pair {10, 0}, std::pair {-3, 5}}) {
        findPaintedMargins(w, h, 4, count, qRgb(255, 255, 255), t, b, l, r);
        EXPECT_EQ(Margins({t, b, l, r}), Margins({0, 0, 0, 0})) << w << " x " << h;
    }
    EXPECT_EQ(calls, 0);
}

TEST(PaintedMargins, ABlankImageHasEveryBandPaintedOnce)
{
    int t = 0, b = 0, l = 0, r = 0;
    int calls = 0;
    const MBandPaint count = [&calls](QPainter*, const std::function<void(QPainter*)>&) { ++calls; };
    // 10 rows in bands of 4 make 4 + 4 + 2, hence three calls. With no ink, top and bottom are
    // both the full height and left and right both the full width.
    findPaintedMargins(5, 10, 4, count, qRgb(255, 255, 255), t, b, l, r);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Margins({t, b, l, r}), Margins({10, 10, 5, 5}));
}

TEST(PaintedMargins, InkOnBothSidesSkipsToTheLowestInk)
{
    // Bands of 10 rows: both sides inked in the first, the lowest ink in the fourth of six.
    std::vector<int> painted;
    const Drawing ink = [](QPainter* p) {
        inkPixel(p, 0, 1);
        inkPixel(p, 39, 4);
        inkPixel(p, 12, 33);
    };
    Margins m;
    findPaintedMargins(
        40, 60, 10,
        [&](QPainter* painter, const std::function<void(QPainter*)>& shift) {
            setupPainter(painter, 0, 1.0);
            // The drop in viewport top is the number of rows shifted. With g guard rows band 3
            // gives (30 - g + 9) / 10, which is 3 for g from 0 to 9.
            const QRect before = painter->viewport();
            shift(painter);
            // The band whose rows the shift holds: it starts a few guard rows above the band.
            painted.push_back((before.top() - painter->viewport().top() + 9) / 10);
            ink(painter);
        },
        qRgb(255, 255, 255), m.top, m.bottom, m.left, m.right);
    EXPECT_EQ(m, wholeImage(40, 60, ink));
    // Band 0 settles top, left and right, leaving only the bottom open. The search then climbs
    // from the last band: 5 and 4 are blank, 3 holds row 33, and bands 1 and 2 are never painted.
    EXPECT_EQ(painted, std::vector<int>({0, 5, 4, 3}));
}

} // namespace

} // namespace test_mpaintedmargins
