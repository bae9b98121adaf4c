/*
 * Shows one printable object in the middle of a widget, with zoom, dragging, an optional outline
 * and grid, and a clipboard copy. The setters for content end in showObject, which points m_object
 * at the thing to draw, measures it on a small pixmap and asks for a repaint. Measuring and screen
 * painting share paintContent, so both follow the same zoom and layout steps. The mouse handlers
 * change m_offset, and the wheel changes m_zoom.
 */
#include "framework/widgets/mprintablewidget.h"

#include "figures/mgeometryelement.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "values/mprintable.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace {

// Twips in 100 inches: the drag factor is 144000 / (zoom x DPI) twips per pixel.
constexpr double kTwipsPer100Inches = 144000.0;
// angleDelta() counts eighths of a degree, and a common wheel turns 15 degrees a notch: 15 x 8 =
// 120.
constexpr int kWheelStepsPerNotch = 120;
constexpr int kMinWheelZoom = 25;
constexpr int kMaxWheelZoom = 1000;
constexpr double kClipboardMarginInches = 0.05;

// Truncates towards zero; far-off values saturate instead of overflowing.
int truncToInt(double value)
{
    // The bound has to come before the cast, because converting a double outside int's range is
    // undefined.
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(qBound(-limit, value, limit)));
}

} // namespace

MPrintableWidget::MPrintableWidget(QWidget* parent)
    : QWidget(parent)
{
    // The empty list is drawn until something is set; showObject falls back to it too, so the
    // drawing code needs no null check.
    m_object = &m_mathList;
    updateObjectSize();
}

MPrintableWidget::~MPrintableWidget()
{
    if (m_dragging)
        releaseMouse();
}

QSize MPrintableWidget::sizeHint() const
{
    // The margin counts on both sides: an object of 200 x 50 pixels with a margin of 10 asks for
    // 220 x 70.
    return QSize(m_objectWidth + 2 * m_margin, m_objectHeight + 2 * m_margin);
}

MIntPoint MPrintableWidget::paintContent(QPainter* painter, bool applyOffset, QString* sizeText)
{
    setupPainter(painter, 0, m_zoom / 100.0);

    MIntPoint origin(0, 0);
    // This first draw is made for the box it returns; the position is worked out from that box and
    // used by the second draw below.
    const MBoxSize box = m_object->draw(painter, origin, 1);
    if (sizeText)
        *sizeText = box.debugText().toQString();

    MIntPoint pixels = box.sizePair();
    logicalToDeviceSize(painter, pixels);

    // The device size is converted to the box's units before the two are subtracted. On a device
    // 1000 high, a box of height 400 and ascent 300 gets y = (400 - 1000) / 2 - 300 = -600, which
    // leaves 300 free above and below.
    MIntPoint device(painter->device()->width(), painter->device()->height());
    deviceToLogicalSize(painter, device);

    // The middle of the box at the middle of the device; y is up from the top edge.
    MIntPoint position((device.x - box.width()) / 2, (box.height() - device.y) / 2 - box.ascent());
    if (applyOffset)
        position.offsetBy(m_offset);

    // Outline and grid are drawn before the object, so the object lies on top of them.
    if (m_drawBoundingBox)
        drawBoxOutline(painter, position, box, qRgb(150, 150, 255));
    // Anchored at the device's top-left corner: neither centring nor offset moves it.
    if (m_drawGrid)
        drawDebugGrid(painter);

    m_object->draw(painter, position, 0);
    return pixels;
}

void MPrintableWidget::updateObjectSize()
{
    // A tiny device keeps every change of object or zoom from painting a full-size picture.
    QPixmap pixmap(5, 5);
    QString text;
    MIntPoint pixels;
    {
        QPainter painter(&pixmap);
        pixels = paintContent(&painter, true, &text);
    }
    // Pixel sizes are compared, not the text, so swapping in an object of equal size sends no
    // signal; callers therefore ask for their own repaint.
    if (pixels.x == m_objectWidth && pixels.y == m_objectHeight)
        return;
    m_objectWidth = pixels.x;
    m_objectHeight = pixels.y;
    updateGeometry();
    emit sizeChanged(text);
}

// Stores the bare pointer and takes no ownership; null brings back the widget's own list.
void MPrintableWidget::showObject(MPrintable* printable)
{
    m_object = printable ? printable : &m_mathList;
    updateObjectSize();
    update();
}

void MPrintableWidget::setNumber(const MNumber& num)
{
    // m_object is pointed at the member, not at the argument, which may be gone after the call.
    m_number = num;
    showObject(&m_number);
}

void MPrintableWidget::setTerm(const MTerm& term)
{
    m_term = term;
    showObject(&m_term);
}

void MPrintableWidget::setZoom(int zoom)
{
    // Zero must be refused because dragTo divides by the zoom. The wheel's limits of 25 and 1000
    // do not apply here.
    if (zoom == m_zoom || zoom < 1)
        return;
    m_zoom = zoom;
    updateObjectSize();
    update();
    emit zoomChanged(zoom);
}

void MPrintableWidget::setZoom()
{
    setZoom(100);
}

void MPrintableWidget::setMargin(int margin)
{
    if (margin < 0 || margin == m_margin)
        return;
    m_margin = margin;
    updateObjectSize();
    update();
}

void MPrintableWidget::setDrawBoundingBox(bool bDraw)
{
    if (bDraw == m_drawBoundingBox)
        return;
    // The outline is not part of the measured size, so a repaint is enough.
    m_drawBoundingBox = bDraw;
    update();
    emit drawBoundingBoxChanged(bDraw);
}

void MPrintableWidget::setDrawBoundingBox()
{
    setDrawBoundingBox(true);
}

void MPrintableWidget::setDrawGrid(bool bDraw)
{
    if (bDraw == m_drawGrid)
        return;
    m_drawGrid = bDraw;
    update();
    emit drawGridChanged(bDraw);
}

void MPrintableWidget::setDrawGrid()
{
    setDrawGrid(true);
}

void MPrintableWidget::setMathList(const MMathList& list)
{
    m_mathList = list;
    showObject(&m_mathList);
}

// Takes ownership of the element. Replacing it deletes the previous one, and showObject then moves
// m_object to the new element, or to the list for null, before anything is drawn.
void MPrintableWidget::setGeometryElement(MGeometryElement* pElement)
{
    // Handing back the element already held must not delete it under the new owner.
    if (pElement != m_element.get())
        m_element.reset(pElement);
    showObject(m_element.get());
}

// The caller keeps ownership, so the object must stay alive until another one is shown.
void MPrintableWidget::setObject(MPrintable* pPrintable)
{
    showObject(pPrintable);
}

bool MPrintableWidget::isUserDragEnabled() const
{
    return m_userDrag;
}

bool MPrintableWidget::isUserDragZoom() const
{
    return m_userZoom;
}

bool MPrintableWidget::isUserBoundingBox() const
{
    return m_userBoundingBox;
}

void MPrintableWidget::enableUserDrag(bool b)
{
    // Checked on a press only: a drag already under way goes on until the button is released.
    m_userDrag = b;
}

void MPrintableWidget::enableUserDrag()
{
    enableUserDrag(true);
}

void MPrintableWidget::enableUserZoom(bool b)
{
    m_userZoom = b;
}

void MPrintableWidget::enableUserZoom()
{
    enableUserZoom(true);
}

void MPrintableWidget::enableUserBoundingBox(bool b)
{
    m_userBoundingBox = b;
}

void MPrintableWidget::enableUserBoundingBox()
{
    enableUserBoundingBox(true);
}

void MPrintableWidget::copyToClipboard()
{
    // The drag offset, outline and grid are not handed over, only the zoom and a margin.
    m_object->copyToClipboard(m_zoom, kClipboardMarginInches);
}

void MPrintableWidget::mousePressEvent(QMouseEvent* event)
{
    // The right-button rule comes first: a right press never starts a drag.
    if (m_userBoundingBox && event->button() == Qt::RightButton) {
        m_drawBoundingBox = !m_drawBoundingBox;
        update();
        emit drawBoundingBoxChanged(m_drawBoundingBox);
        event->accept();
        return;
    }
    if (m_userDrag && event->button() == Qt::LeftButton) {
        m_dragging = true;
        grabMouse();
        m_pressPosition.fromQPoint(event->pos());
        // dragTo starts from these two saved values on each move, so its rounding does not add up
        // along a drag.
        m_offsetAtPress = m_offset;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MPrintableWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    dragTo(event->pos());
    event->accept();
}

void MPrintableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a drag leaves the drag running.
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragTo(event->pos());
    m_dragging = false;
    releaseMouse();
    event->accept();
}

void MPrintableWidget::dragTo(const QPoint& position)
{
    // At zoom 100 and 96 DPI a pixel is 144000 / 9600 = 15 twips, so moving 10 pixels right adds
    // 150 to x; at zoom 200 it adds 75.
    const double twipsPerPixel = kTwipsPer100Inches / (double(m_zoom) * m_logicalDpi);
    // The screen's y grows downwards, the offset's upwards.
    m_offset.x
        = truncToInt(m_offsetAtPress.x + std::trunc((position.x() - m_pressPosition.x) * twipsPerPixel));
    m_offset.y
        = truncToInt(m_offsetAtPress.y - std::trunc((position.y() - m_pressPosition.y) * twipsPerPixel));
    update();
}

void MPrintableWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_userZoom) {
        QWidget::wheelEvent(event);
        return;
    }
    // A high-resolution wheel's partial notches change nothing; the signal still goes out.
    const qint64 notches = event->angleDelta().y() / kWheelStepsPerNotch;
    const qint64 step = (event->modifiers() & Qt::ControlModifier) ? 100 : 25;
    // One notch forward takes 100 to 125, or to 200 with Ctrl; one notch back from 40 would give
    // 15 and stops at 25.
    m_zoom = int(qBound<qint64>(kMinWheelZoom, m_zoom + notches * step, kMaxWheelZoom));
    updateObjectSize();
    update();
    emit zoomChanged(m_zoom);
    event->accept();
}

void MPrintableWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drags convert pixels to twips at the resolution of the screen last painted on.
    m_logicalDpi = qMax(1, painter.device()->logicalDpiX());
    // Background and frame are painted in widget pixels, before paintContent sets the painter up
    // for the zoomed drawing.
    painter.fillRect(painter.viewport(), Qt::white);

    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.frameShape = QFrame::StyledPanel;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);

    paintContent(&painter, true, nullptr);
}
