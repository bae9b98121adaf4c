/*
 * Draws one sheet of the assignment into a cached pixmap and shows it, leaving mouse events to the
 * view. Setters for the outline and drop indicator change state and call update(). The paint event
 * then compares a hash of what the sheet shows with the hash stored at the last render, and draws
 * again only when they differ. Marks and page content are drawn in page units with y growing
 * upward, so positions on the sheet are negative; the shadow is drawn in raw pixels before that
 * mapping is set up.
 */
#include "mscreenpage.h"

#include "mscreenassignment.h"

#include "document/mdocument.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mintrect.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"

#include <QPainterPath>

// With y growing upward, top is normally greater than bottom, so the result is not a normalized
// QRect. Read its edges, not height() or isValid().
QRect twipsRect(int left, int top, int right, int bottom)
{
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

MScreenPage::MScreenPage(int page, MDocument* document, MScreenAssignment* view)
    : QWidget(view)
    , m_page(page)
    , m_document(document)
    , m_view(view)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(true);
    // Mouse handling is the view's: let every event through to it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded to a whole number of at least 1, so a ratio of 1.25 renders at 1 and 1.5 renders at
    // 2.
    m_pixelRatio = qMax(1, qRound(devicePixelRatioF()));
    connect(view, &MScreenAssignment::changed, this, &MScreenPage::pixelSizeChanged);
    if (document)
        connect(document, &MDocument::paperChanged, this, &MScreenPage::pixelSizeChanged);
}

QSize MScreenPage::sizeHint() const
{
    return m_document ? m_view->sheetSize() : QSize(0, 0);
}

// Uses the zoom without the pixel ratio, because widget positions are in logical pixels. The
// shadow margin comes off before the conversion; pageToWidgetPoint adds it back after its own.
MIntPoint MScreenPage::widgetToPagePoint(const QPoint& point)
{
    QPainter painter(&m_measureImage);
    setupPainter(&painter, 0, m_view->zoom() / 100.0);
    MIntPoint p(point.x() - kShadow, point.y() - kShadow);
    deviceToLogicalPoint(&painter, p);
    return p;
}

QPoint MScreenPage::pageToWidgetPoint(const MIntPoint& point)
{
    QPainter painter(&m_measureImage);
    setupPainter(&painter, 0, m_view->zoom() / 100.0);
    MIntPoint p = point;
    logicalToDevicePoint(&painter, p);
    return QPoint(p.x + kShadow, p.y + kShadow);
}

// Only schedules a paint. Anything new that affects the picture must also go into
// currentSignature, or the old image stays on screen.
void MScreenPage::rerender()
{
    update();
}

void MScreenPage::pixelSizeChanged()
{
    // The outline is dropped on every view change, while the drop indicator is kept.
    m_outline = QRect();
    updateGeometry();
    update();
}

void MScreenPage::setOutlineRect(const QRect& rect)
{
    if (rect == m_outline)
        return;
    m_outline = rect;
    rerender();
}

void MScreenPage::setDragDropIndicator(const QRect& rect, int dropQuestionNumber, int dragQuestionNumber)
{
    if (rect == m_dropIndicator)
        return;
    m_dropNumber = dropQuestionNumber;
    m_dragNumber = dragQuestionNumber;
    m_dropIndicator = rect;
    rerender();
}

void MScreenPage::clearOutlineRect(bool refresh)
{
    if (!hasOutline())
        return;
    m_outline = QRect();
    if (refresh)
        rerender();
}

void MScreenPage::clearDragDropIndicatorRect(bool refresh)
{
    if (!hasDropIndicator())
        return;
    m_dropIndicator = QRect();
    if (refresh)
        rerender();
}

quint64 MScreenPage::currentSignature()
{
    quint64 h = m_document->pageSignature(m_page);
    auto mix = [&h](qint64 v) { h = (h ^ quint64(v)) * 1099511628211ULL; };
    for (qint64 v : {qint64(m_view->zoom()), qint64(m_pixelRatio), qint64(preferences().showPunchHoles()),
             qint64(m_view->sheetSize().width()), qint64(m_view->sheetSize().height())})
        mix(v);
    for (const QRect& r : {m_outline, m_dropIndicator})
        for (int v : {r.left(), r.top(), r.right(), r.bottom()})
            mix(v);
    mix(m_dropNumber);
    mix(m_dragNumber);
    // Only selected questions placed on this page count, so selecting one elsewhere does not
    // render this sheet again. The mixing depends on order, so a reordered selection on this page
    // gives a new value.
    for (MQuestion* q : m_view->selectedQuestions()) {
        const MPlacedBox& box = q->placement();
        if (box.page != m_page)
            continue;
        for (int v : {box.left, box.top, box.width, box.height})
            mix(v);
    }
    // Never 0: that means no picture.
    return h ? h : 1;
}

bool MScreenPage::ensureRendered()
{
    if (!m_document)
        return false;
    // A signature of 0 marks a missing picture and forces a render without computing the current
    // hash.
    if (m_signature != 0 && currentSignature() == m_signature)
        return false;
    renderPage();
    return true;
}

const QPixmap& MScreenPage::pageImage()
{
    ensureRendered();
    return m_image;
}

void MScreenPage::releaseImage()
{
    // Swapping in a one-pixel pixmap frees the memory. The zero signature makes the next paint
    // render again.
    m_image = QPixmap(1, 1);
    m_signature = 0;
}

void MScreenPage::renderPage()
{
    ++m_renderCount;
    const QSize hint = sizeHint();
    const QSize target(hint.width() * m_pixelRatio, hint.height() * m_pixelRatio);
    if (target.isEmpty())
        return;
    if (m_image.size() != target)
        m_image = QPixmap(target);
    // The pixmap is reused when its size is unchanged, and a new one starts uninitialised, so it
    // must be cleared before drawing.
    m_image.fill(QColor(0, 0, 0, 0));
    QPainter painter(&m_image);
    drawShadow(painter);
    // The pixel ratio multiplies the zoom here because the pixmap holds physical pixels: zoom 150
    // at ratio 2 gives a scale of 3.
    setupPainter(&painter, 0, m_view->zoom() / 100.0 * m_pixelRatio);
    MIntPoint offset(kShadow * m_pixelRatio, kShadow * m_pixelRatio);
    deviceToLogicalSize(&painter, offset);
    // Moves the page origin inside the shadow margin. The vertical shift is negative because down
    // is negative in page units.
    painter.translate(qAbs(offset.x), -qAbs(offset.y));
    drawSelection(painter);
    if (preferences().showPunchHoles() != 0)
        drawPunchHoles(painter);
    if (hasOutline())
        drawOutline(painter);
    if (hasDropIndicator())
        drawDragDropIndicator(painter);
    // Painted last so that the questions lie over the selection fill, punch holes and marks.
    m_document->paintKeptPage(&painter, m_page);
    m_signature = currentSignature();
    m_view->noteRendered(this);
}

void MScreenPage::drawShadow(QPainter& painter)
{
    const int b = kShadow * m_pixelRatio;
    QRect r(QPoint(b, b), QPoint(m_image.width() - b - 1, m_image.height() - b - 1));
    painter.fillRect(r, Qt::white);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < b; ++i) {
        r.adjust(-1, -1, 1, 1);
        // The alpha falls with the square of the distance from the sheet: for b = 10 it is 150 at
        // i = 0, 37 at i = 5 and 1 at i = 9.
        painter.setPen(QColor(100, 100, 100, (b - i) * (b - i) * 150 / (b * b)));
        const double radius = i * 20 / 12;
        painter.drawRoundedRect(r, radius, radius, Qt::AbsoluteSize);
    }
}

void MScreenPage::drawSelection(QPainter& painter)
{
    for (MQuestion* q : m_view->selectedQuestions()) {
        const MPlacedBox& box = q->placement();
        if (box.page != m_page)
            continue;
        // The bottom edge is raised by 30 units: top -1000 and height 600 give -1570, not -1600.
        // Normalizing is needed because top is the larger y.
        const QRectF r(QPointF(box.left, box.top), QPointF(box.left + box.width, box.top - box.height + 30));
        painter.fillRect(r.normalized(), QColor(255, 242, 0));
    }
}

// Centres are spread evenly about the middle of the binding edge, -d / 2. For Letter with d =
// 15840 they lie at y = -7920, -1800 and -14040. Paper sizes not listed return no centres, and the
// caller then draws nothing.
MScreenPage::PunchHoles MScreenPage::punchHoles(int pageSizeId, bool landscape, int bindingEdge)
{
    const int d = bindingEdge;
    const int s = roundToInt(80 * 1440 / 25.4);
    PunchHoles holes;
    int x = 0;
    QVector<int> ys;
    switch (pageSizeId) {
    case 0: // A4
    case 9: // A5
        x = roundToInt(12 * 1440 / 25.4);
        holes.radius = roundToInt(3 * 1440 / 25.4);
        ys = {s / 2 + s - d / 2, s / 2 - d / 2, -d / 2 - s / 2, -d / 2 - s / 2 - s};
        break;
    case 8: // A3
        x = roundToInt(12 * 1440 / 25.4);
        holes.radius = roundToInt(3 * 1440 / 25.4);
        ys = {s / 2 - d / 2, -d / 2 - s / 2};
        break;
    case 2: // Letter
        x = roundToInt(0.5 * 1440);
        holes.radius = roundToInt(0.15625 * 1440);
        ys = {-d / 2, -d / 2 + 6120, -d / 2 - 6120};
        break;
    default:
        return holes;
    }
    // Landscape moves the holes from the left edge to the top: (720, -7920) becomes (7920, -720).
    for (int y : ys)
        holes.centres.append(landscape ? QPoint(-y, -x) : QPoint(x, y));
    return holes;
}

void MScreenPage::drawPunchHoles(QPainter& painter)
{
    const MIntPoint page = m_document->pageSizeTwips();
    const bool landscape = m_document->orientation() == 1;
    const PunchHoles holes = punchHoles(m_document->pageSize(), landscape, landscape ? page.x : page.y);
    if (holes.centres.isEmpty())
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(180, 180, 180));
    for (const QPoint& c : holes.centres)
        painter.drawEllipse(QPointF(c), holes.radius, holes.radius);
    MIntPoint pixel(1, 1);
    deviceToLogicalPoint(&painter, pixel);
    // One device pixel in page units; the rim fades inward over n rings of that width.
    const double w = qAbs(pixel.x);
    const int n = kShadow * m_pixelRatio;
    painter.setBrush(Qt::NoBrush);
    for (int k = 0; k < n; ++k) {
        const int m = k - n;
        const double radius = holes.radius - (k + 1) * w;
        // Cubic fade from the rim inward: with n = 4 the rings get alpha 150, 63, 18 and 2.
        const int alpha = qAbs(m * m * m) * 150 / (n * n * n);
        painter.setPen(QPen(QColor(100, 100, 100, alpha), w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        for (const QPoint& c : holes.centres)
            painter.drawEllipse(QPointF(c), radius, radius);
    }
    painter.restore();
}

void MScreenPage::drawOutline(QPainter& painter)
{
    painter.save();
    painter.setPen(QPen(Qt::blue, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    const QRect& o = m_outline;
    painter.drawRect(QRectF(QPointF(o.left(), o.top()), QPointF(o.right(), o.bottom())).normalized());
    painter.restore();
}

void MScreenPage::drawDragDropIndicator(QPainter& painter)
{
    painter.save();
    painter.setPen(QPen(Qt::blue, 35, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    const QRect& d = m_dropIndicator;
    const int left = d.left(), top = d.top(), right = d.right(), bottom = d.bottom();
    // The upright arm is at most 500 units and never longer than the box is high: top -1000 and
    // bottom -1300 give 300.
    const int c = qMin(top - bottom, 500);
    QPainterPath path;
    // Dropping onto a lower number marks the top left corner; an equal or higher number marks the
    // bottom right.
    if (m_dropNumber < m_dragNumber) {
        path.moveTo(left + 500, top);
        path.lineTo(left, top);
        path.lineTo(left, top - c);
    } else {
        path.moveTo(right - 500, bottom);
        path.lineTo(right, bottom);
        path.lineTo(right, bottom + c);
    }
    painter.drawPath(path);
    painter.restore();
}

void MScreenPage::paintEvent(QPaintEvent*)
{
    ensureRendered();
    QPainter painter(this);
    // The pixmap is in physical pixels, so it is drawn at its size divided by the ratio: 1600
    // pixels at ratio 2 cover 800 logical ones.
    painter.drawPixmap(QRect(0, 0, m_image.width() / m_pixelRatio, m_image.height() / m_pixelRatio), m_image);
}
