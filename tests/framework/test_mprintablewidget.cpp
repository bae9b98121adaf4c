// The printable-object widget, headless: measuring and the size hint, zoom by slot and by wheel, the
// box and grid switches, dragging in twips, ownership of the figure, the grid anchored at the top-left
// corner, the centred box, and mouse events it leaves to its parent.
#include "framework/widgets/mprintablewidget.h"

#include "figures/msimplecircle.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "notation/mmathobject.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWheelEvent>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace test_mprintablewidget {

namespace {

// Pixel size of an object at the zoom, measured on a pixmap as the widget measures.
QSize pixelSize(const MPrintable& object, int zoom)
{
    // The size comes from what draw returns, not from pixels, so a tiny pixmap is enough and
    // anything painted past its edge is simply clipped.
    QPixmap pixmap(5, 5);
    QPainter painter(&pixmap);
    setupPainter(&painter, 0, zoom / 100.0);
    MIntPoint origin(0, 0);
    MIntPoint size = object.draw(&painter, origin, 1).sizePair();
    // Until here the size is in logical units. The conversion works in place through the painter's
    // own transform, so the painter must still be active and set up at the zoom, 250 per cent
    // being a scale of 2.5.
    logicalToDeviceSize(&painter, size);
    return QSize(size.x, size.y);
}

// Text that does not parse is recorded as a failure and yields an empty list, so the calling test
// runs on instead of dereferencing null.
MMathList line(const char* linear)
{
    std::unique_ptr<MMathObject> item = MMathObject::fromLinearText(linear);
    EXPECT_TRUE(item) << linear;
    return item ? MMathList(*item) : MMathList();
}

// Counts destructions so that ownership shows without a leak checker.
class CountedCircle : public MSimpleCircle
{
public:
    // The counter is written through this pointer on destruction, so it must outlive every circle
    // that refers to it.
    explicit CountedCircle(int* deaths)
        : MSimpleCircle(0, 0, 720)
        , m_deaths(deaths)
    {
    }
    ~CountedCircle() override { ++*m_deaths; }

private:
    int* m_deaths;
};

// The limits leave room for slight blending. Pure red passes, while white fails because its green
// and blue are high.
bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
bool isBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
// The outline is thinner than a pixel at these zooms, so it comes out blended with the white.
bool isLightBlue(QRgb c)
{
    // Blue at half cover over white gives about (128, 128, 255) and passes. White fails the limit
    // on red, and a grey such as (128, 128, 128) fails the one on blue, so blended black text is
    // not taken for the outline.
    return qBlue(c) > 230 && qRed(c) < 225 && qGreen(c) < 225 && qAbs(qRed(c) - qGreen(c)) < 20;
}

} // namespace

// Each test gets a fresh widget. The helpers send events synchronously, so state and signals can
// be checked on the very next line.
class PrintableWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widget.resize(240, 160);
        // The drag factor uses the DPI of the last paint.
        widget.grab();
    }

    // A move is sent with the left button held, a press with its own button, a release with none.
    bool mouse(QEvent::Type type, Qt::MouseButton button, QPoint pos)
    {
        Qt::MouseButtons held = button;
        if (type == QEvent::MouseMove)
            held = Qt::LeftButton;
        else if (type == QEvent::MouseButtonRelease)
            held = Qt::NoButton;
        // Qt drops a move with no button held unless the widget tracks the mouse, which is why a
        // move has to carry the left button here.
        QMouseEvent event(type, pos, widget.mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
        // The accepted flag is the result that matters: an event left ignored is what Qt offers to
        // the parent widget.
        return event.isAccepted();
    }
    bool wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(20, 20);
        // The step travels in the angle delta alone, where 120 is one notch of an ordinary wheel;
        // the pixel delta stays null.
        QWheelEvent event(at, widget.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
            modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }
    // Does nothing to the offset unless the test has called enableUserDrag. The release is at the
    // point of the move, so the distance counts once.
    void drag(QPoint from, QPoint to)
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, from);
        mouse(QEvent::MouseMove, Qt::NoButton, to);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, to);
    }
    // Paints on an image of the given size, not of the widget's size, so centres and edges are to
    // be worked out from that image.
    QImage render(QSize size)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the colour tests count on blending with white.
        image.fill(Qt::white);
        QPainter painter(&image);
        lastPixels = widget.paintContent(&painter, true, nullptr);
        return image;
    }

    MPrintableWidget widget;
    // Holds the size returned by the latest render, and means nothing before the first one.
    MIntPoint lastPixels;
};

// The margin is 100 pixels in each direction at every zoom: only the object's part of the hint
// scales.
TEST_F(PrintableWidgetTest, SizeHintIsTheMeasuredObjectPlusFiftyEachSide)
{
    MPrintableWidget fresh;
    const QSize empty = pixelSize(MMathList(), 100);
    EXPECT_EQ(fresh.sizeHint(), empty + QSize(100, 100)) << "measured by the constructor";

    struct Case
    {
        const char* linear;
        int zoom;
    };
    for (const Case& c : {Case {"x^2+1", 100}, Case {"x^2+1", 250}, Case {"1/2", 100}, Case {"1/2", 40}}) {
        const MMathList list = line(c.linear);
        widget.setMathList(list);
        // The list is set first and the zoom second, so the hint is right only if the zoom change
        // measures the object again.
        widget.setZoom(c.zoom);
        EXPECT_EQ(widget.sizeHint(), pixelSize(list, c.zoom) + QSize(100, 100)) << c.linear << " " << c.zoom;
    }
}

TEST_F(PrintableWidgetTest, SizeChangesOnlyWithThePixelSize)
{
    QSignalSpy sizes(&widget, &MPrintableWidget::sizeChanged);
    widget.setNumber(MNumber(123456));
    // Asserted, because takeFirst on an empty spy would be invalid. Taking the entry also empties
    // the spy, so the later counts start from zero.
    ASSERT_EQ(sizes.count(), 1);
    const QString text = sizes.takeFirst().at(0).toString();
    EXPECT_TRUE(QRegularExpression("^H:\\d+ \\(\\d+/\\d+\\)  W:\\d+$").match(text).hasMatch())
        << qPrintable(text);

    widget.setNumber(MNumber(123456));
    // The same six digits in reverse order, so the width stays equal even where single digits
    // differ in width.
    widget.setNumber(MNumber(654321));
    EXPECT_EQ(sizes.count(), 0) << "same pixel size";
    widget.setZoom(200);
    EXPECT_EQ(sizes.count(), 1);
}

// A notch moves the zoom by 25, or by 100 with Ctrl, and the result is held between 25 and 1000.
// So 360 is three notches and takes 200 to 275, while 950 plus 100 is cut to 1000.
TEST_F(PrintableWidgetTest, WheelStepsAndClamps)
{
    struct Case
    {
        int start;
        int delta;
        bool ctrl;
        int zoom;
    };
    // Only whole notches count: 60 and -119 both come to zero steps. The huge delta is 17895696
    // notches, and times 100 that still fits an int, whereas the raw delta times 100 would not.
    const Case cases[] = {
        {100, 120, false, 125}, {100, -120, false, 75}, {200, 360, false, 275}, {100, 240, true, 300},
        {300, -120, true, 200}, {100, -120, true, 25}, // 0 clamps up
        {25, -120, false, 25}, {1000, 120, false, 1000}, {950, 120, true, 1000},
        {5000, -120, false, 1000}, // a slot zoom above the range is pulled back in
        {100, 60, false, 100}, // half notches of a high-resolution wheel
        {100, -119, true, 100}, {100, 2147483520, true, 1000}, // no overflow on an absurd delta
    };
    widget.enableUserZoom();
    for (const Case& c : cases) {
        widget.setZoom(c.start);
        // Created after setZoom, so that the signal for the starting zoom is not counted with that
        // of the wheel.
        QSignalSpy zooms(&widget, &MPrintableWidget::zoomChanged);
        EXPECT_TRUE(wheel(c.delta, c.ctrl ? Qt::ControlModifier : Qt::NoModifier));
        EXPECT_EQ(widget.zoom(), c.zoom) << c.start << " " << c.delta;
        // This differs from setZoom, which stays silent when the value is the one already held.
        ASSERT_EQ(zooms.count(), 1) << "emits even when unchanged: " << c.start << " " << c.delta;
        EXPECT_EQ(zooms.at(0).at(0).toInt(), c.zoom);
        EXPECT_EQ(widget.sizeHint(), pixelSize(MMathList(), c.zoom) + QSize(100, 100));
    }
}

// The limits of 25 and 1000 belong to the wheel alone; a zoom set by the slot may go past them and
// is kept as given.
TEST_F(PrintableWidgetTest, SetZoomStoresWithoutClampAndEmitsOnChange)
{
    widget.setNumber(MNumber(7));
    QSignalSpy zooms(&widget, &MPrintableWidget::zoomChanged);
    widget.setZoom(5000);
    EXPECT_EQ(widget.zoom(), 5000);
    widget.setZoom(5000);
    // A refused zoom neither changes the value nor emits, which is why only 5000 and the return to
    // 100 are counted below.
    widget.setZoom(0);
    widget.setZoom(-40);
    EXPECT_EQ(widget.zoom(), 5000) << "zooms below 1 are refused";
    widget.setZoom();
    EXPECT_EQ(widget.zoom(), 100);
    ASSERT_EQ(zooms.count(), 2);
    EXPECT_EQ(zooms.at(0).at(0).toInt(), 5000);
    EXPECT_EQ(zooms.at(1).at(0).toInt(), 100);
}

// Both switches have to start off, or the first call with true would emit nothing and the count of
// two would not be reached.
TEST_F(PrintableWidgetTest, SwitchesEmitOnlyOnChange)
{
    struct Case
    {
        const char* name;
        // Setter and no-argument form share one name in the table; the types of these member
        // pointers pick the overload.
        void (MPrintableWidget::*set)(bool);
        void (MPrintableWidget::*setOn)();
        void (MPrintableWidget::*signal)(bool);
        bool (MPrintableWidget::*get)() const;
    };
    const Case cases[] = {
        {"grid", &MPrintableWidget::setDrawGrid, &MPrintableWidget::setDrawGrid,
            &MPrintableWidget::drawGridChanged, &MPrintableWidget::drawsGrid},
        {"box", &MPrintableWidget::setDrawBoundingBox, &MPrintableWidget::setDrawBoundingBox,
            &MPrintableWidget::drawBoundingBoxChanged, &MPrintableWidget::drawsBoundingBox},
    };
    for (const Case& c : cases) {
        // Three calls that switch on give one signal and two that switch off give another, so true
        // and then false is the whole record.
        QSignalSpy spy(&widget, c.signal);
        (widget.*c.set)(true);
        (widget.*c.set)(true);
        (widget.*c.setOn)();
        EXPECT_TRUE((widget.*c.get)()) << c.name;
        (widget.*c.set)(false);
        (widget.*c.set)(false);
        ASSERT_EQ(spy.count(), 2) << c.name;
        EXPECT_TRUE(spy.at(0).at(0).toBool()) << c.name;
        EXPECT_FALSE(spy.at(1).at(0).toBool()) << c.name;
    }
}

TEST_F(PrintableWidgetTest, RightClickTogglesTheBoxEveryTime)
{
    // Dragging is enabled so that the check for no drag after a right press has something to
    // prove.
    widget.enableUserDrag();
    widget.setDrawBoundingBox(true);
    QSignalSpy boxes(&widget, &MPrintableWidget::drawBoundingBoxChanged);
    // The user switch governs clicks only: the box was just turned on from code, and the refused
    // click leaves it on.
    EXPECT_FALSE(mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5))) << "user box is off";
    EXPECT_EQ(boxes.count(), 0);

    widget.enableUserBoundingBox();
    // The box starts on, so three presses give off, on, off. The toggle happens at the press,
    // before any release.
    for (bool expected : {false, true, false}) {
        EXPECT_TRUE(mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5)));
        EXPECT_FALSE(widget.isDragging()) << "a right press starts no drag";
        EXPECT_EQ(widget.drawsBoundingBox(), expected);
        mouse(QEvent::MouseButtonRelease, Qt::RightButton, QPoint(5, 5));
    }
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_FALSE(boxes.at(0).at(0).toBool());
    EXPECT_TRUE(boxes.at(1).at(0).toBool());
}

// An offset is pixels times 1440, divided by the DPI and the zoom factor. Half an inch at zoom 200
// is 720 / 2 = 360 twips, and two inches at zoom 50 are 2880 / 0.5 = 5760.
TEST_F(PrintableWidgetTest, DragMovesTheOffsetInTwips)
{
    // Moves are given in inches of the screen plus pixels; the pixel rows hold from 96 to 100 DPI.
    const int dpi = widget.logicalDpi();
    // Outside this range the three-pixel rows could change: at 110 DPI, 3 * 1440 / (110 * 7) is
    // 5.6 and truncates to 5, not 6.
    ASSERT_GE(dpi, 96);
    ASSERT_LE(dpi, 100);
    struct Case
    {
        double inchesX;
        double inchesY;
        QPoint pixels;
        int zoom;
        MIntPoint offset;
    };
    const Case cases[] = {
        {1, 0, {}, 100, {1440, 0}}, // 96 pixels on a 96-DPI screen
        {0, 1, {}, 100, {0, -1440}}, // down is negative
        {-0.5, -0.5, {}, 200, {-360, 360}}, {2, 0, {}, 50, {5760, 0}},
        {0, 0, {3, -3}, 700, {6, 6}}, // 6.2 to 6.4 twips, truncated
        {0, 0, {-3, 3}, 700, {-6, -6}}, // towards zero, not down
    };
    widget.enableUserDrag();
    for (const Case& c : cases) {
        widget.setZoom(c.zoom);
        // The offset adds up over the cases, so each one is judged by its difference from here.
        const MIntPoint start = widget.offset();
        const QPoint from(30, 40);
        EXPECT_TRUE(mouse(QEvent::MouseButtonPress, Qt::LeftButton, from));
        EXPECT_TRUE(widget.isDragging());
        const QPoint to = from + QPoint(qRound(c.inchesX * dpi), qRound(c.inchesY * dpi)) + c.pixels;
        EXPECT_TRUE(mouse(QEvent::MouseMove, Qt::NoButton, to));
        const MIntPoint moved(widget.offset().x - start.x, widget.offset().y - start.y);
        EXPECT_EQ(moved, c.offset) << to.x() << "," << to.y() << " at " << c.zoom;
        EXPECT_TRUE(mouse(QEvent::MouseButtonRelease, Qt::LeftButton, to));
        EXPECT_FALSE(widget.isDragging());
        EXPECT_EQ(widget.offset().x - start.x, c.offset.x) << "the release lands where the move did";
    }
    // The cases leave a sum of (6840, -1080), far enough from zero that a reset by either setter
    // would show.
    const MIntPoint kept = widget.offset();
    widget.setNumber(MNumber(3));
    widget.setZoom(100);
    EXPECT_EQ(widget.offset(), kept) << "nothing resets the offset";
}

// Covers the widget with its switches off, then on but with the wrong button or no drag running,
// then off again.
TEST_F(PrintableWidgetTest, EventsNotTakenReachTheParent)
{
    const QPoint p(10, 10);
    // Everything off.
    EXPECT_FALSE(mouse(QEvent::MouseButtonPress, Qt::LeftButton, p));
    EXPECT_FALSE(mouse(QEvent::MouseButtonPress, Qt::RightButton, p));
    EXPECT_FALSE(mouse(QEvent::MouseMove, Qt::NoButton, p));
    EXPECT_FALSE(mouse(QEvent::MouseButtonRelease, Qt::LeftButton, p));
    QSignalSpy zooms(&widget, &MPrintableWidget::zoomChanged);
    // An ignored wheel must stay silent too, although an accepted one emits even when the zoom
    // does not change.
    EXPECT_FALSE(wheel(120));
    EXPECT_EQ(zooms.count(), 0);
    EXPECT_EQ(widget.zoom(), 100);

    widget.enableUserDrag();
    widget.enableUserBoundingBox();
    widget.enableUserZoom();
    EXPECT_FALSE(mouse(QEvent::MouseButtonPress, Qt::MiddleButton, p));
    // The move carries the left button, yet it is refused: a drag begins with a press the widget
    // took, not with the button state.
    EXPECT_FALSE(mouse(QEvent::MouseMove, Qt::NoButton, p)) << "no drag in progress";
    EXPECT_FALSE(mouse(QEvent::MouseButtonRelease, Qt::LeftButton, p)) << "ends no drag";
    EXPECT_TRUE(mouse(QEvent::MouseButtonPress, Qt::LeftButton, p));
    EXPECT_FALSE(mouse(QEvent::MouseButtonRelease, Qt::RightButton, p)) << "only the left release ends it";
    EXPECT_TRUE(widget.isDragging());
    EXPECT_TRUE(mouse(QEvent::MouseButtonRelease, Qt::LeftButton, p));
    // The press and the release were at one point, so that drag adds nothing.
    EXPECT_EQ(widget.offset(), MIntPoint(0, 0));

    widget.enableUserDrag(false);
    widget.enableUserBoundingBox(false);
    widget.enableUserZoom(false);
    EXPECT_FALSE(widget.isUserDragEnabled());
    EXPECT_FALSE(widget.isUserBoundingBox());
    EXPECT_FALSE(widget.isUserDragZoom());
    EXPECT_FALSE(mouse(QEvent::MouseButtonPress, Qt::LeftButton, p));
}

// An element from setGeometryElement is deleted when replaced, when cleared with null, or with the
// widget. An object from setObject is only shown and stays the caller's.
TEST_F(PrintableWidgetTest, OwnsOnlyTheGeometryElement)
{
    int deaths = 0;
    {
        MPrintableWidget owner;
        auto* first = new CountedCircle(&deaths);
        auto* second = new CountedCircle(&deaths);
        owner.setGeometryElement(first);
        // The cast compares addresses of the same base part, which in a class with several bases
        // may differ from the address of the whole object.
        EXPECT_EQ(owner.object(), static_cast<MPrintable*>(first));
        // The widget has to notice the same pointer before deleting, or it would go on holding a
        // freed element.
        owner.setGeometryElement(first);
        EXPECT_EQ(deaths, 0) << "handing back the held element keeps it";
        owner.setGeometryElement(second);
        EXPECT_EQ(deaths, 1) << "the first is deleted";
        EXPECT_EQ(owner.object(), static_cast<MPrintable*>(second));

        // Locals are destroyed in reverse order of declaration, so this circle goes before owner.
        // The widget's destructor may therefore delete its own element but not touch the object it
        // shows.
        CountedCircle outside(&deaths);
        owner.setObject(&outside);
        EXPECT_EQ(deaths, 1) << "showing another object keeps the owned element";
        EXPECT_EQ(owner.object(), static_cast<MPrintable*>(&outside));
        owner.setObject(nullptr);
        EXPECT_NE(owner.object(), nullptr) << "always something to measure";
        owner.setObject(&outside);
        // The widget goes first, then the outside circle: deleting it would free a stack object.
    }
    // One death from the replacement, one from the outside circle at the end of the block, and one
    // from the element that owner still held.
    EXPECT_EQ(deaths, 3);

    deaths = 0;
    {
        MPrintableWidget owner;
        owner.setGeometryElement(new CountedCircle(&deaths));
        owner.setGeometryElement(nullptr);
        EXPECT_EQ(deaths, 1);
        EXPECT_NE(owner.object(), nullptr);
        // With the element gone the widget measures like an empty list, the same as a newly built
        // one.
        EXPECT_EQ(owner.sizeHint(), pixelSize(MMathList(), 100) + QSize(100, 100));
    }
}

TEST_F(PrintableWidgetTest, GridAxesStayOnTheTopAndLeftEdges)
{
    struct Case
    {
        bool grid;
        int zoom;
        QPoint dragBy;
        const char* linear;
    };
    // An object centred at (150, 100) and dragged by (-150, -90) ends up centred at (0, 10),
    // across both axes.
    const Case cases[] = {
        {true, 100, {0, 0}, "x^2+1"},
        {true, 100, {-150, -90}, "x^2+1"}, // object dragged over the top-left corner
        {true, 300, {60, 40}, "1/2"},
        {true, 150, {0, 0}, "123456789012345678901234567890"}, // wider than the device
        {false, 100, {0, 0}, "x^2+1"},
    };
    // Without this the drags would be ignored and every case would quietly test the centred
    // position.
    widget.enableUserDrag();
    const QSize size(300, 200);
    for (const Case& c : cases) {
        widget.setDrawGrid(c.grid);
        widget.setZoom(c.zoom);
        widget.setMathList(line(c.linear));
        drag(QPoint(100, 100), QPoint(100, 100) + c.dragBy);
        const QImage image = render(size);
        int red = 0;
        // Three pixels are left out at each end to keep clear of the corner where the two axes
        // meet.
        for (int x = 3; x < size.width() - 3; ++x)
            red += isRed(image.pixel(x, 0));
        int blue = 0;
        for (int y = 3; y < size.height() - 3; ++y)
            blue += isBlue(image.pixel(0, y));
        int elsewhere = 0;
        // Starts three pixels in to allow for the thickness of the axes, and runs to the far edges
        // so that an axis drawn there is caught.
        for (int y = 3; y < size.height(); ++y)
            for (int x = 3; x < size.width(); ++x)
                elsewhere += isRed(image.pixel(x, y)) || isBlue(image.pixel(x, y));
        const int across = size.width() - 6;
        const int down = size.height() - 6;
        if (c.grid) {
            // At least four fifths of the edge must show the pure colour, more than 235 of 294
            // pixels here; the rest may be covered by the object or blended.
            EXPECT_GT(red, across * 8 / 10) << c.linear << " zoom " << c.zoom;
            EXPECT_GT(blue, down * 8 / 10) << c.linear << " zoom " << c.zoom;
        } else {
            EXPECT_EQ(red + blue, 0) << c.linear;
        }
        EXPECT_EQ(elsewhere, 0) << "no axis away from the edges: " << c.linear << " zoom " << c.zoom;
        // Drags back by the same distance at the same zoom. Truncation towards zero is symmetric,
        // so the offset returns exactly and does not leak into the next case.
        drag(QPoint(100, 100) + c.dragBy, QPoint(100, 100));
    }
}

TEST_F(PrintableWidgetTest, BoxIsCentredAndFollowsTheOffset)
{
    widget.setDrawBoundingBox(true);
    widget.enableUserDrag();
    const QSize size(300, 200);
    const MMathList list = line("x^2+1/2");
    struct Case
    {
        int zoom;
        QPoint dragBy;
    };
    // The box must move by the same number of pixels as the mouse, so the expected centre needs no
    // conversion from twips.
    for (const Case& c :
        {Case {100, {0, 0}}, Case {200, {0, 0}}, Case {100, {96, 0}}, Case {100, {-20, 30}}}) {
        widget.setMathList(list);
        widget.setZoom(c.zoom);
        drag(QPoint(100, 100), QPoint(100, 100) + c.dragBy);
        const QImage image = render(size);
        EXPECT_EQ(QSize(lastPixels.x, lastPixels.y), pixelSize(list, c.zoom)) << "painted and measured agree";
        EXPECT_EQ(widget.sizeHint(), QSize(lastPixels.x, lastPixels.y) + QSize(100, 100));

        // A null rectangle united with another gives the other, so this grows into the bounds of
        // all the outline pixels.
        QRect ink;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (isLightBlue(image.pixel(x, y)))
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << c.zoom;
        const QPoint expectedCentre = QPoint(size.width() / 2, size.height() / 2) + c.dragBy;
        // A few pixels of slack cover the rounding of the size, of the offset and of the
        // rectangle's centre.
        EXPECT_LE((ink.center() - expectedCentre).manhattanLength(), 3)
            << "zoom " << c.zoom << " drag " << c.dragBy.x() << "," << c.dragBy.y();
        EXPECT_LE(qAbs(ink.width() - lastPixels.x), 3) << c.zoom;
        EXPECT_LE(qAbs(ink.height() - lastPixels.y), 3) << c.zoom;
        drag(QPoint(100, 100) + c.dragBy, QPoint(100, 100));
    }
}

TEST_F(PrintableWidgetTest, PaintsTheObjectOnAWhitePanel)
{
    widget.setNumber(MNumber(8));
    widget.setZoom(300);
    const QImage image = widget.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The digit sits in the middle, so a quarter of the way in is bare background.
    EXPECT_EQ(image.pixelColor(image.width() / 4, image.height() / 4), QColor(Qt::white));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 80;
    EXPECT_GT(dark, 20) << "the digit is inked";
}

// The picture has to double with the zoom, so it can't include a fixed margin like that of the
// size hint: 100 constant pixels would break the ratio.
TEST_F(PrintableWidgetTest, CopiesAPictureAtTheZoom)
{
    QClipboard* clipboard = QApplication::clipboard();
    widget.setNumber(MNumber(42));
    // Emptied first, so that a picture left by earlier work can't satisfy the check.
    clipboard->clear();
    widget.copyToClipboard();
    const QImage at100 = clipboard->image();
    ASSERT_FALSE(at100.isNull());
    widget.setZoom(200);
    widget.copyToClipboard();
    const QImage at200 = clipboard->image();
    EXPECT_LE(qAbs(at200.width() - 2 * at100.width()), 3);
    EXPECT_LE(qAbs(at200.height() - 2 * at100.height()), 3);
}

TEST(PrintableWidgetMeta, SlotsAndSignalsInOrder)
{
    const QMetaObject& meta = MPrintableWidget::staticMetaObject;
    QStringList slotList;
    QStringList signalList;
    // Starting at the method offset leaves out what is inherited from QWidget and QObject.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        (m.methodType() == QMetaMethod::Signal ? signalList : slotList)
            << QString::fromLatin1(m.methodSignature());
    }
    EXPECT_EQ(signalList,
        QStringList({"sizeChanged(QString)", "zoomChanged(int)", "drawBoundingBoxChanged(bool)",
            "drawGridChanged(bool)"}));
    // Moc lists methods in order of declaration and gives a default argument a second entry, as
    // with setZoom(int) and setZoom(). Reordering slots or dropping a default therefore fails
    // here, and so would string-based connections to a signature that is gone.
    EXPECT_EQ(slotList,
        QStringList({"setNumber(MNumber)", "setTerm(MTerm)", "setZoom(int)", "setZoom()",
            "setDrawBoundingBox(bool)", "setDrawBoundingBox()", "setDrawGrid(bool)", "setDrawGrid()",
            "setMathList(MMathList)", "setGeometryElement(MGeometryElement*)", "setObject(MPrintable*)",
            "isUserDragEnabled()", "isUserDragZoom()", "isUserBoundingBox()", "enableUserDrag(bool)",
            "enableUserDrag()", "enableUserZoom(bool)", "enableUserZoom()", "enableUserBoundingBox(bool)",
            "enableUserBoundingBox()", "copyToClipboard()"}));
}

} // namespace test_mprintablewidget
