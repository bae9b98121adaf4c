// Painting: the calls each leaf makes, ink that stays inside the reported bounds, and golden images.
//
// Golden images live in tests/Common/figures/golden/.  To regenerate them after an intended change of
// the drawing, run scripts/regenerate-goldens.sh (it sets KELBOR_REGENERATE_GOLDEN=1).
#include "figures/mlineweight.h"
#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "figures/mstrokepen.h"
#include "foundation/text/msymbolmode.h"

#include "recordingdevice.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace test_figurepainting {

namespace {

using testsupport::RecordingDevice;
using testsupport::RecordingEngine;

// Paints at the given origin and returns the engine inside the caller's device, so the reference
// lasts only as long as that device. The tests use a new device per painting, which keeps index 0
// of the recorded lists the first call of that painting.
RecordingEngine& record(const MGeometryElement& e, const MIntPoint& origin, RecordingDevice& device)
{
    QPainter painter(&device);
    e.paint(&painter, &origin, false);
    painter.end();
    return device.engine;
}

// A y-up canvas of the given twips rectangle, pixelsPerTwip wide, white.
struct Canvas
{
    QImage image;
    // Twips position of the image's upper left corner, and pixels per twip. paint() maps twips to
    // pixels with them and ink() maps back, so both must keep the same convention.
    double left, top, scale;

    // Sizes are rounded up so that a fraction of a pixel at the right or lower edge still gets a
    // pixel: 2000 by 1500 twips at 0.1 gives 200 by 150.
    Canvas(double leftTwips, double topTwips, double widthTwips, double heightTwips, double pixelsPerTwip)
        : image(int(std::ceil(widthTwips * pixelsPerTwip)), int(std::ceil(heightTwips * pixelsPerTwip)),
            QImage::Format_ARGB32)
        , left(leftTwips)
        , top(topTwips)
        , scale(pixelsPerTwip)
    {
        // A new QImage has undefined contents, and ink() takes any pixel that is not opaque white
        // for ink.
        image.fill(Qt::white);
    }
    void paint(const MGeometryElement& e)
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The negative height turns the y axis up. With left 0, top 1500 and a 200 by 150 image at
        // 0.1, the window is (0, 1500, 2000, -1500): y 1500 falls on the first row and y 0 on the
        // lower edge.
        painter.setWindow(
            QRect(int(left), int(top), int(image.width() / scale), -int(image.height() / scale)));
        painter.setViewport(0, 0, image.width(), image.height());
        // No origin is passed, so the figure lands at its own coordinates and ink() can be
        // compared with them directly.
        e.paint(&painter, nullptr, false);
    }
    // The inked pixels as a twips rectangle (left, top, right, bottom, y up); false on a blank image.
    bool ink(double& l, double& t, double& r, double& b) const
    {
        // The minima start above and the maxima below any real index, so the first inked pixel
        // sets all four. maxX still at -1 afterwards means that no pixel was inked.
        int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
        for (int y = 0; y < image.height(); ++y) {
            // Reading the row as QRgb relies on the 32-bit ARGB format chosen in the constructor.
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Exact comparison: even the faintest antialiased edge pixel counts as ink, so the
                // result can reach a pixel beyond the true outline.
                if (row[x] != qRgb(255, 255, 255)) {
                    minX = qMin(minX, x), maxX = qMax(maxX, x), minY = qMin(minY, y), maxY = qMax(maxY, y);
                }
            }
        }
        // The four outputs are left unset here, so a caller has to check the result before reading
        // them.
        if (maxX < 0)
            return false;
        // The +1 on the maxima takes the far edge of the last pixel, not its near one. With left 0
        // and scale 0.1, columns 20 to 179 give 200 to 1800. Rows are subtracted from top because
        // row 0 is the highest.
        l = left + minX / scale;
        r = left + (maxX + 1) / scale;
        t = top - minY / scale;
        b = top - (maxY + 1) / scale;
        return true;
    }
};

// Builds one scene by name; a name that matches no branch yields a shape without children. Any
// change to a branch changes its golden image, and "circle_ellipse_arc" also serves the threading
// test.
std::unique_ptr<MShape> goldenScene(const char* name)
{
    auto shape = std::make_unique<MShape>(name);
    const std::string which(name);
    if (which == "segments_and_dots") {
        shape->addChild(new MSimpleLineSegment(100, 100, 1900, 1400))->style = MElementStyle(0x000000, 30, 0);
        shape->addChild(new MSimpleLineSegment(100, 1400, 1900, 100))->style = MElementStyle(0xFF0000, 40, 1);
        shape->addChild(new MSimpleLineSegment(100, 750, 1900, 750))->style = MElementStyle(0x00AA00, 30, 7);
        shape->addChild(new MSimpleLineSegment(1000, 100, 1000, 1400))->style
            = MElementStyle(0x0000FF, 25, 3);
        // Five dots at x 300, 650, 1000, 1350 and 1700 with widths growing from 60 to 180, so a
        // wrong dot size shows at several scales.
        for (int i = 0; i < 5; ++i) {
            auto* dot = static_cast<MPointElement*>(shape->addChild(new MPointElement(300 + i * 350, 300)));
            dot->style.setWidth(60 + 30 * i);
            dot->style.setColor(0x2AB5FD);
        }
    } else if (which == "circle_ellipse_arc") {
        shape->addChild(new MSimpleCircle(500, 500, 350))->style = MElementStyle(0x000000, 30, 0);
        auto ellipse = MSimpleEllipse::create(MPoint(1400, 800), 900, 400);
        // The turn takes the axes off the horizontal and vertical, so this ellipse has to be drawn
        // as a path whatever the export flag says.
        ellipse->rotate(MPoint(1400, 800), 30);
        ellipse->style = MElementStyle(0xAA0000, 30, 0);
        shape->addChild(std::move(ellipse));
        shape->addChild(MSimpleArc::create(MPoint(500, 500), 200, 30, 300, MSimpleArc::Span::AsGiven))->style
            = MElementStyle(0x0000FF, 30, 0);
        // Together with the arc above, this covers both span modes in one image.
        shape->addChild(MSimpleArc::create(MPoint(1400, 800), 150, 0, 270, MSimpleArc::Span::AtMostHalfTurn))
            ->style
            = MElementStyle(0x00AA00, 40, 0);
    } else if (which == "polygons") {
        auto pentagon = MSimplePolygon::regular(5, 600, true);
        pentagon->translate(200, 300);
        pentagon->style = MElementStyle(0xFF0000, 20, 0);
        // Must follow the style assignment, which would replace the colour set here and its 128
        // with it.
        pentagon->style.setColor(0xFF0000, 128);
        shape->addChild(std::move(pentagon));
        auto* star = static_cast<MSimplePolygon*>(shape->addChild(new MSimplePolygon(true)));
        // Steps of 144 degrees, two fifths of a turn, join every second corner of a pentagon: 90,
        // 234, 18, 162, 306. The edges cross, and under the odd-even rule the middle is enclosed
        // twice and stays unfilled, so the image also shows the fill rule.
        for (int k = 0; k < 5; ++k) {
            const double a = (90 + k * 144) * M_PI / 180;
            star->addPoint(1450 + 450 * std::cos(a), 750 + 450 * std::sin(a));
        }
        star->style = MElementStyle(0x00AA00, 20, 0);
        auto* tri = static_cast<MSimplePolygon*>(shape->addChild(new MSimplePolygon(false)));
        tri->addPoint(1000, 100);
        tri->addPoint(1300, 400);
        tri->addPoint(700, 400);
        tri->style = MElementStyle(0x000000, 30, 0x1000);
    } else if (which == "curves") {
        auto* zigzag = static_cast<MSimplePolyLine*>(shape->addChild(new MSimplePolyLine));
        // Ten points from x 100 to 1900, with y at 150 for even and 400 for odd indexes.
        for (int i = 0; i <= 9; ++i)
            zigzag->appendPoint(MPoint(100 + i * 200, i % 2 ? 400 : 150));
        zigzag->style = MElementStyle(0x0000FF, 30, 0x2000);
        auto* s = static_cast<MSimpleBezierFigure*>(shape->addChild(new MSimpleBezierFigure));
        s->addCurve(MPoint(100, 800), MPoint(500, 1500), MPoint(700, 500), MPoint(1000, 1000));
        // The control points on both sides of the joint (1000, 1000) lie (300, 500) away from it
        // in opposite directions, so the two curves meet without a kink.
        s->continueCurve(MPoint(1300, 1500), MPoint(1700, 500), MPoint(1900, 1300));
        s->style = MElementStyle(0x000000, 40, 0);
    }
    return shape;
}

// A new entry needs a branch in goldenScene() and a stored image. Without the branch the scene is
// blank, and a regenerated blank image would then match it.
const char* const kGoldenNames[] = {"segments_and_dots", "circle_ellipse_arc", "polygons", "curves"};

// Gives 200 by 150 pixels. A different scale would change the size, and differingPixels() then
// returns -1 for the stored images.
QImage renderGolden(const char* name)
{
    Canvas canvas(0, 1500, 2000, 1500, 0.1);
    canvas.paint(*goldenScene(name));
    return canvas.image;
}

// The same path serves for reading and for regenerating, so a regenerating run overwrites the
// images that later runs compare with.
QString goldenPath(const char* name)
{
    return testsupport::sourceDir() + "/tests/Common/figures/golden/" + name + ".png";
}

// Pixels whose channels differ by more than 48; -1 for images of different sizes.
int differingPixels(const QImage& got, const QImage& want)
{
    if (got.size() != want.size())
        return -1;
    // A loaded PNG may come in another pixel format than the painted image, so both are brought to
    // one format first.
    const QImage a = got.convertToFormat(QImage::Format_ARGB32);
    const QImage b = want.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The largest of the four channel differences decides, not their sum: 255 against 207
            // is 48 and still passes, 255 against 206 counts.
            const int d = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))));
            if (d > 48)
                ++differing;
        }
    }
    return differing;
}

// At most 0.5 % of the pixels may differ: that absorbs antialiasing differences between rasteriser
// versions, not a moved or missing stroke.
bool closeImages(const QImage& got, const QImage& want)
{
    const int d = differingPixels(got, want);
    // The test for -1 is needed because a size mismatch would otherwise lie below the limit and
    // pass. For a 200 by 150 golden image the limit is 150 pixels.
    return d >= 0 && d <= got.width() * got.height() / 200;
}

} // namespace

TEST(FigurePainting, SegmentDrawsOneTruncatedLine)
{
    RecordingDevice device;
    MSimpleLineSegment s(0.9, 0, 10.9, 0);
    s.style = MElementStyle(0xFF0000, 30, 1);
    RecordingEngine& e = record(s, MIntPoint(0, 0), device);
    ASSERT_EQ(e.calls, QStringList({"lines"}));
    // Rounding would give 1 and 11; truncation gives 0 and 10.
    EXPECT_EQ(e.intLines[0], QLine(0, 0, 10, 0));
    EXPECT_EQ(e.pens[0].width(), 30);
    EXPECT_EQ(e.pens[0].style(), Qt::DashLine);

    RecordingDevice moved;
    MSimpleLineSegment t(-3.7, 2.2, 5, 6);
    record(t, MIntPoint(100, 200), moved);
    // The coordinate is truncated before the origin is added: -3.7 becomes -3, and 100 more makes
    // 97. Truncating the sum 96.3 would give 96.
    EXPECT_EQ(moved.engine.intLines[0], QLine(97, 202, 105, 206));
}

TEST(FigurePainting, CirclesEllipsesAndDots)
{
    {
        // Thinner than its pen: drawn with half the pen width as radius.
        RecordingDevice device;
        MSimpleCircle c(100, 50, 3);
        c.style.setWidth(20);
        RecordingEngine& e = record(c, MIntPoint(0, 0), device);
        ASSERT_EQ(e.calls, QStringList({"ellipse"}));
        // Half the pen width, 10, replaces the radius 3, so the box starts at (90, 40) and is 20
        // wide.
        EXPECT_EQ(e.ellipses[0], QRectF(90, 40, 20, 20));
        EXPECT_EQ(e.brushes[0].style(), Qt::NoBrush);
    }
    {
        RecordingDevice device;
        MPointElement dot(100.9, 50.2);
        RecordingEngine& e = record(dot, MIntPoint(10, 0), device);
        ASSERT_EQ(e.calls, QStringList({"ellipse"}));
        // The centre is truncated to (100, 50) before the origin moves it to (110, 50); 36 is half
        // the diameter of 72.
        EXPECT_EQ(e.ellipses[0], QRectF(110 - 36, 50 - 36, 72, 72));
        EXPECT_EQ(e.pens[0].style(), Qt::NoPen);
        EXPECT_EQ(e.brushes[0].style(), Qt::SolidPattern);
        // The diameter ignores the line weight.
        MLineWeightScope heavy(3);
        RecordingDevice again;
        record(dot, MIntPoint(10, 0), again);
        EXPECT_EQ(again.engine.ellipses[0].width(), 72);
    }
    auto axisParallel = MSimpleEllipse::create(MPoint(0, 0), 400, 200);
    auto turned = MSimpleEllipse::create(MPoint(0, 0), 400, 200);
    turned->rotate(MPoint(0, 0), 30);
    auto upright = MSimpleEllipse::create(MPoint(0, 0), 400, 200);
    // A quarter turn keeps the axes parallel to the page but swaps them, so the expected box is
    // 200 by 400.
    upright->rotate(MPoint(0, 0), 90);
    auto round = MSimpleEllipse::create(MPoint(5, 5), 300, 300);
    {
        // Without the export flag every ellipse is a stroked path.
        RecordingDevice device;
        record(*axisParallel, MIntPoint(0, 0), device);
        EXPECT_EQ(device.engine.calls, QStringList({"path"}));
    }
    {
        // Holds until the end of the block, so the rows and the measuring below both run with the
        // export flag set.
        MUnicodeSymbolScope exporting;
        struct Row
        {
            const MSimpleEllipse* e;
            const char* call;
            // A null rectangle marks a row that expects a path and has no ellipse to compare.
            QRectF rect;
        };
        const Row rows[] = {
            {axisParallel.get(), "ellipse", QRectF(-200, -100, 400, 200)},
            {upright.get(), "ellipse", QRectF(-100, -200, 200, 400)},
            {round.get(), "ellipse", QRectF(-145, -145, 300, 300)},
            {turned.get(), "path", QRectF()},
        };
        for (const Row& row : rows) {
            RecordingDevice device;
            RecordingEngine& e = record(*row.e, MIntPoint(0, 0), device);
            // Has to stop the test on a mismatch, since the ellipses list is read at index 0
            // below.
            ASSERT_EQ(e.calls, QStringList({row.call}));
            if (!row.rect.isNull()) {
                // Compared with a tolerance because the turned points carry rounding errors from
                // sine and cosine.
                EXPECT_NEAR(e.ellipses[0].left(), row.rect.left(), 1e-9);
                EXPECT_NEAR(e.ellipses[0].top(), row.rect.top(), 1e-9);
                EXPECT_NEAR(e.ellipses[0].width(), row.rect.width(), 1e-9);
                EXPECT_NEAR(e.ellipses[0].height(), row.rect.height(), 1e-9);
            }
        }
        // Measuring paints nothing in either mode.
        RecordingDevice device;
        QPainter painter(&device);
        // The returned size is the extent plus one: 400 by 200 gives 401 by 201.
        EXPECT_EQ(axisParallel->paint(&painter, nullptr, true), MIntPoint(401, 201));
        painter.end();
        EXPECT_TRUE(device.engine.calls.isEmpty());
    }
}

TEST(FigurePainting, PointListsNeedEnoughPoints)
{
    MSimplePolygon two(true);
    two.addPoint(0, 0);
    two.addPoint(100, 0);
    RecordingDevice a;
    // Two points are too few for a polygon, yet the size is still returned, with or without a
    // painter: 100 + 1 by 0 + 1.
    EXPECT_EQ(two.paint(nullptr, nullptr, false), MIntPoint(101, 1));
    QPainter pa(&a);
    EXPECT_EQ(two.paint(&pa, nullptr, false), MIntPoint(101, 1));
    pa.end();
    EXPECT_TRUE(a.engine.calls.isEmpty());

    // The third point is what makes the polygon drawable.
    two.addPoint(50, 50);
    RecordingDevice b;
    RecordingEngine& e = record(two, MIntPoint(1, 2), b);
    ASSERT_EQ(e.calls, QStringList({"polygon"}));
    EXPECT_EQ(e.polygonModes[0], QPaintEngine::OddEvenMode);
    EXPECT_EQ(e.polygons[0][2], QPointF(51, 52));
    EXPECT_EQ(e.brushes[0].style(), Qt::SolidPattern);
    two.setFilled(false);
    RecordingDevice c;
    EXPECT_EQ(record(two, MIntPoint(), c).brushes[0].style(), Qt::NoBrush);

    MSimplePolyLine one;
    one.appendPoint(MPoint(5, 5));
    RecordingDevice d;
    // A polyline needs two points. A single one still measures 1 by 1, unlike the curve without
    // points below, which measures 0 by 0.
    EXPECT_EQ(one.paint(nullptr, nullptr, false), MIntPoint(1, 1));
    EXPECT_TRUE(record(one, MIntPoint(), d).calls.isEmpty());
    one.appendPoint(MPoint(10, 5));
    RecordingDevice f;
    EXPECT_EQ(record(one, MIntPoint(), f).calls, QStringList({"polyline"}));

    MSimpleBezierFigure curve;
    curve.addCurve(MPoint(0, 0), MPoint(0, 10), MPoint(10, 10), MPoint(10, 0));
    RecordingDevice g;
    RecordingEngine& path = record(curve, MIntPoint(), g);
    ASSERT_EQ(path.calls, QStringList({"path"}));
    EXPECT_EQ(path.paths[0].elementCount(), 4); // moveTo and one cubic
    EXPECT_EQ(MSimpleBezierFigure().paint(nullptr, nullptr, false), MIntPoint(0, 0));
}

TEST(FigurePainting, ArcRunsCounterClockwiseOnThePage)
{
    // 0 to 90 degrees: the upper right quarter, y up.
    auto arc = MSimpleArc::create(MPoint(1000, 1000), 800, 0, 90, MSimpleArc::Span::AsGiven);
    arc->style.setWidth(20);
    Canvas canvas(0, 2000, 2000, 2000, 0.1);
    canvas.paint(*arc);
    double l, t, r, b;
    ASSERT_TRUE(canvas.ink(l, t, r, b));
    // The arc runs from (1800, 1000) up to (1000, 1800). Drawn the other way round it would reach
    // down to about y 200 and fail the check on b. The 50 twips of margin cover half the pen, 10,
    // and the antialiased edge.
    EXPECT_GT(l, 950);
    EXPECT_GT(b, 950);
    EXPECT_NEAR(r, 1800, 30);
    EXPECT_NEAR(t, 1800, 30);
}

TEST(FigurePainting, InkStaysInsideTheBounds)
{
    std::vector<std::unique_ptr<MGeometryElement>> leaves;
    leaves.push_back(std::make_unique<MSimpleLineSegment>(150, 1700, 1830, 260));
    leaves.push_back(std::make_unique<MSimpleCircle>(900, 800, 500));
    auto ellipse = MSimpleEllipse::create(MPoint(1000, 1000), 1400, 500);
    ellipse->rotate(MPoint(1000, 1000), 35);
    leaves.push_back(std::move(ellipse));
    leaves.push_back(MSimpleArc::create(MPoint(1000, 1000), 600, 100, 330, MSimpleArc::Span::AsGiven));
    leaves.push_back(MSimplePolygon::regular(6, 500, true));
    leaves.back()->translate(500, 200);
    auto line = std::make_unique<MSimplePolyLine>();
    // Twelve points from x 200 to 1740 with heights between 400 and 1600, so the extremes lie at
    // inner points and not at the ends.
    for (int i = 0; i < 12; ++i)
        line->appendPoint(MPoint(200 + i * 140, 1000 + 600 * std::sin(i)));
    leaves.push_back(std::move(line));
    auto curve = std::make_unique<MSimpleBezierFigure>();
    // The control points reach y 1900 and -200 while the curve stays between 200 and 1500. Bounds
    // taken from the control points would be 400 twips too large and fail the second group of
    // checks.
    curve->addCurve(MPoint(200, 200), MPoint(200, 1900), MPoint(1800, -200), MPoint(1800, 1500));
    leaves.push_back(std::move(curve));
    leaves.push_back(std::make_unique<MPointElement>(1234.5, 876.5));

    const double pixelsPerTwip = 0.1;
    for (auto& leaf : leaves) {
        leaf->style.setWidth(8); // under a pixel: the ink is the geometry
        // A dot is filled without an outline, so its width sets its size and 8 would leave hardly
        // any ink to measure.
        if (auto* dot = dynamic_cast<MPointElement*>(leaf.get()))
            dot->style.setWidth(150);
        // The canvas extends well past the figures on all sides, so that ink outside the bounds is
        // seen and not clipped away.
        Canvas canvas(-500, 2500, 3000, 3000, pixelsPerTwip);
        canvas.paint(*leaf);
        double l, t, r, b;
        ASSERT_TRUE(canvas.ink(l, t, r, b)) << leaf->runtimeClass()->name();
        int bl, br, bb, bt;
        ASSERT_TRUE(leaf->bounds(0, 0, &bl, &br, &bb, &bt, true));
        // The pixel grid, the antialiased pixel around a stroke edge and the round caps: 2.5 pixels.
        const double slack = 2.5 / pixelsPerTwip;
        // With y up, the bottom is the smaller value and is checked like the left edge. The slack
        // comes to 25 twips, so this group and the next hold each ink edge within 25 twips of its
        // bound.
        EXPECT_GE(l, bl - slack) << leaf->runtimeClass()->name();
        EXPECT_LE(r, br + slack) << leaf->runtimeClass()->name();
        EXPECT_GE(b, bb - slack) << leaf->runtimeClass()->name();
        EXPECT_LE(t, bt + slack) << leaf->runtimeClass()->name();
        // And the bounds are not much larger than the ink.
        EXPECT_LE(l, bl + slack) << leaf->runtimeClass()->name();
        EXPECT_GE(r, br - slack) << leaf->runtimeClass()->name();
        EXPECT_LE(b, bb + slack) << leaf->runtimeClass()->name();
        EXPECT_GE(t, bt - slack) << leaf->runtimeClass()->name();
    }
}

TEST(FigurePainting, GoldenImages)
{
    // Only the value 1 regenerates; an unset variable reads as 0 and compares.
    const bool regenerate = qEnvironmentVariableIntValue("KELBOR_REGENERATE_GOLDEN") == 1;
    for (const char* name : kGoldenNames) {
        const QImage image = renderGolden(name);
        if (regenerate) {
            // QImage::save() does not create missing directories.
            QDir().mkpath(QFileInfo(goldenPath(name)).absolutePath());
            ASSERT_TRUE(image.save(goldenPath(name), "PNG")) << goldenPath(name).toStdString();
            continue;
        }
        QImage want;
        ASSERT_TRUE(want.load(goldenPath(name))) << "missing " << goldenPath(name).toStdString();
        EXPECT_TRUE(closeImages(image, want))
            << name << ": " << differingPixels(image, want) << " pixels differ";
    }
    if (regenerate)
        GTEST_SKIP() << "golden images written";

    // The comparison does catch a figure moved by a few pixels.
    const QImage curves = renderGolden("curves");
    // Filled white because drawing at x 4 leaves the first four columns untouched, and these
    // should look like plain background.
    QImage shifted(curves.size(), QImage::Format_ARGB32);
    shifted.fill(Qt::white);
    {
        QPainter painter(&shifted);
        // Four pixels are 40 twips, the width of the widest stroke in this scene, enough to take
        // much of the ink off its old place.
        painter.drawImage(4, 0, curves);
    }
    EXPECT_FALSE(closeImages(shifted, curves));
}

TEST(FigurePainting, WorkerThreadsPaintIntoImagesWhileTheExportFlagFlips)
{
    const std::unique_ptr<MShape> scene = goldenScene("circle_ellipse_arc");
    // Sized before the threads start and never resized while they run; each worker assigns to its
    // own element, so no lock is needed.
    std::vector<QImage> images(4);
    std::vector<std::thread> workers;
    for (size_t w = 0; w < images.size(); ++w) {
        // The index is captured by value because the loop changes it while the worker runs.
        workers.emplace_back([&, w] {
            // Each thread owns its figure, as generation threads do.
            const std::unique_ptr<MShape> own = goldenScene("circle_ellipse_arc");
            for (int i = 0; i < 20; ++i) {
                Canvas canvas(0, 1500, 2000, 1500, 0.05);
                canvas.paint(*own);
                images[w] = canvas.image;
            }
        });
    }
    // Flips the flag from this thread while the workers paint, so a figure may meet either
    // setting.
    for (int i = 0; i < 200; ++i)
        setUnicodeSymbolMode(i % 2 == 0);
    for (std::thread& t : workers)
        t.join();
    // The reference is painted after the join and with the flag off, whatever the loop left
    // behind.
    setUnicodeSymbolMode(false);
    Canvas reference(0, 1500, 2000, 1500, 0.05);
    reference.paint(*scene);
    // Each image holds the last of its worker's twenty paintings. At 100 by 75 pixels, up to 37
    // may differ.
    for (const QImage& image : images)
        EXPECT_TRUE(closeImages(image, reference.image));
}

TEST(FigurePainting, EndlessDashesAreDrawnSolid)
{
    // A damaged document's far-away point would take the dash stroker practically forever.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // 14400 twips across 100 pixels make 144 twips a pixel, so the pen of 10 twips is thinner than
    // one pixel.
    painter.setWindow(0, 0, 14400, -14400);
    painter.setViewport(0, 0, 100, 100);
    MElementStyle dashed(0, 10, MElementStyle::DashLine);
    EXPECT_EQ(strokePen(&painter, dashed, QRectF(0, 0, 1000, 5)).style(), Qt::DashLine);
    // About 14 thousand million pixels long, far over the limit; the infinite box below must end
    // up solid as well.
    EXPECT_EQ(strokePen(&painter, dashed, QRectF(-1e12, 0, 2e12, 5)).style(), Qt::SolidLine);
    EXPECT_EQ(strokePen(&painter, dashed, QRectF(0, 0, qInf(), 5)).style(), Qt::SolidLine);
    EXPECT_EQ(strokePen(&painter, MElementStyle(0, 10, 0), QRectF(-1e12, 0, 2e12, 5)).style(), Qt::SolidLine);
    // The limit counts dashes on the device, at least a pixel each: here 144 twips.
    const double limit = kMaxDashesPerStroke * 144;
    // The two lengths lie 10 % on either side of the limit, so the test does not depend on
    // rounding at the limit itself.
    EXPECT_EQ(strokePen(&painter, dashed, QRectF(0, 0, limit * 0.9, 0)).style(), Qt::DashLine);
    EXPECT_EQ(strokePen(&painter, dashed, QRectF(0, 0, limit * 1.1, 0)).style(), Qt::SolidLine);

    // Painting goes through it (a dotted ellipse this size never finished before).
    painter.end();
    auto huge = MSimpleEllipse::create(MPoint(0, 0), 1e300, 10);
    huge->style.setLineStyle(MElementStyle::DotLine);
    Canvas canvas(0, 1000, 1000, 1000, 0.1);
    // No expectation follows: the check is that painting returns at all.
    canvas.paint(*huge);
}

} // namespace test_figurepainting
