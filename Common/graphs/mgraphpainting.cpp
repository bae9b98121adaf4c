// How a printable graph measures and paints itself: plot frame, grid, axes, numbers, shaded regions,
// sampled curves, vertical lines and points.  Layout units (twips), y up.
#include "figures/mlinesegment.h"
#include "figures/mlineweight.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mfonts.h"
#include "graphs/mgraph.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdlib>

namespace {

// The tick rule stops at 10^9, the largest power of ten an int holds.
constexpr int kMaxTickPower = 9;
// Layout units a point may lie outside the box and still be placed; beyond, it is not painted.
constexpr double kFarOutside = 1e9;

int clampByte(double v)
{
    const int n = roundToInt(v);
    return n < 0 ? 0 : (n > 255 ? 255 : n);
}

// The finite test also turns away NaN and infinity, so the twip sizes derived later can be
// converted to integers.
bool sizeIsPaintable(double inches)
{
    return std::isfinite(inches) && inches > 0 && inches <= MGraph::kMaxInches;
}

} // namespace

// Takes the first power of ten whose ticks lie at least 0.12 inch apart, then tries a fifth and a
// half of it. For 3 inches and a range of 100, a step of 1 gives 0.03 inch and 10 gives 0.3; a
// fifth would be 0.06, too close, but a half is 0.15, so the step is 5.
int printableTickStep(double lengthInches, qint64 range)
{
    // Unusable input still yields 1, never 0, because plotFrame divides by the step.
    if (!(lengthInches > 0) || !std::isfinite(lengthInches) || range <= 0)
        return 1;
    qint64 p = 1;
    double d = lengthInches / double(range);
    for (int i = 0; d < 0.12 && i < kMaxTickPower; ++i) {
        p *= 10;
        d = double(p) * lengthInches / double(range);
    }
    int step = int(p);
    // A step of 1 is not divided, since integer division would make it 0.
    if (step > 1) {
        if (d / 5 > 0.12)
            step /= 5;
        else if (d / 2 > 0.12)
            step /= 2;
    }
    return step;
}

bool MGraph::canPaint() const
{
    // Zero must lie in both windows because the axes are drawn through it. The strict order of the
    // limits keeps both ranges above zero, and the plot code divides by them.
    return m_xmin < m_xmax && m_ymin < m_ymax && sizeIsPaintable(m_height) && sizeIsPaintable(m_width)
        && m_xmin <= 0 && 0 <= m_xmax && m_ymin <= 0 && 0 <= m_ymax;
}

void MGraph::tickSteps(int& xStep, int& yStep) const
{
    // Widening before the subtraction matters: limits near both ends of int have a difference that
    // int can't hold.
    xStep = printableTickStep(m_width, qint64(m_xmax) - m_xmin);
    yStep = printableTickStep(m_height, qint64(m_ymax) - m_ymin);
}

MGraph::PlotFrame MGraph::plotFrame(const MIntPoint& origin) const
{
    PlotFrame f;
    f.ox = origin.x;
    f.oy = origin.y;
    // One inch is 1440 twips, and the outer box adds a margin of 250 on every side. A width of 3
    // inches gives wTw = 4320 and w = 4820. With y up, the box hangs below the origin, so top is
    // the larger number.
    f.wTw = qint64(std::trunc(m_width * 1440));
    f.hTw = qint64(std::trunc(m_height * 1440));
    f.w = qint64(std::trunc(m_width * 1440 + 500));
    f.h = qint64(std::trunc(m_height * 1440 + 500));
    f.left = f.ox + 250;
    f.right = f.ox + f.wTw + 250;
    f.top = f.oy - 250;
    f.bottom = f.oy - f.hTw - 250;
    f.rangeX = qint64(m_xmax) - m_xmin;
    f.rangeY = qint64(m_ymax) - m_ymin;
    tickSteps(f.xStep, f.yStep);
    // Integer division truncates towards zero, which keeps the first and last ticks inside the
    // window and on multiples of the step: xmin = -7 with step 2 gives -6. Counting on from there
    // also meets 0 exactly.
    f.xFirst = f.xStep * (m_xmin / f.xStep);
    f.xLast = f.xStep * (m_xmax / f.xStep);
    f.yFirst = f.yStep * (m_ymin / f.yStep);
    f.yLast = f.yStep * (m_ymax / f.yStep);
    // Relies on xmin <= 0, which canPaint has checked. For -10 to 10 over 4320 twips, the y axis
    // stands 250 + 10 * 4320 / 20 = 2410 right of the origin.
    f.yAxisX = f.ox + 250 + std::llabs(qint64(m_xmin)) * f.wTw / f.rangeX;
    f.xAxisY = f.oy - 250 - qint64(m_ymax) * f.hTw / f.rangeY;
    return f;
}

MIntPoint MGraph::paintGraph(QPainter* painter, const MIntPoint& origin, bool measureOnly) const
{
    // This check must come before plotFrame, which divides by the ranges. A graph that can't be
    // painted measures as 0 by 0.
    if (!canPaint())
        return MIntPoint(0, 0);
    const Frame f = plotFrame(origin);
    const MIntPoint size(qint32(f.w), qint32(f.h));
    if (measureOnly || !painter)
        return size;

    QPainterPath functionRegion, lineRegion;
    // The first pass only collects regions. The fill then goes down before the grid, axes, numbers
    // and curves, which would otherwise be covered by it.
    const bool haveFunctions = paintFunctions(painter, f, functionRegion, true);
    const bool haveLines = paintVerticalLines(painter, f, lineRegion, true);
    if (haveFunctions || haveLines) {
        // The shaded part is where the conditions hold together, so the two regions are
        // intersected when both exist. With just one kind present, its region is used alone, as
        // the other path is empty and would wipe it out.
        const QPainterPath fill = haveFunctions && haveLines ? functionRegion.intersected(lineRegion)
                                                             : (haveFunctions ? functionRegion : lineRegion);
        // The colour is packed with red in the lowest byte, so 0x0000FF is red.
        const int c = m_shadeColour;
        painter->fillPath(fill, QBrush(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)));
    }
    if (m_showGrid)
        paintGrid(painter, f);
    paintAxes(painter, f);
    if (m_showNumbers)
        paintNumbers(painter, f);
    QPainterPath unused;
    paintFunctions(painter, f, unused, false);
    paintVerticalLines(painter, f, unused, false);
    paintPoints(painter, f);
    return size;
}

QPen MGraph::gridPen() const
{
    // Thin lines would ask for grey levels above 255; they are held at the ends of the scale.
    const double factor = lineWeightFactor();
    QPen pen;
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setWidthF(8 * factor);
    if (m_answerColouring) {
        pen.setColor(QColor(clampByte(180 / factor), 4, 4, 255));
    } else {
        // The grey level falls as the width grows: a factor of 2 gives width 16 and grey 65, while
        // 0.5 asks for 260 and gets 255.
        const int g = clampByte(130 / factor);
        pen.setColor(QColor(g, g, g, 255));
    }
    return pen;
}

void MGraph::paintGrid(QPainter* painter, const Frame& f) const
{
    const QPen previous = painter->pen();
    painter->setPen(gridPen());
    for (qint64 v = f.xFirst; v <= f.xLast; v += f.xStep) {
        // The axis is drawn at zero, so no grid line goes there.
        if (v == 0)
            continue;
        const qint64 x = f.X(v, m_xmin);
        painter->drawLine(QPointF(x, f.bottom), QPointF(x, f.top));
    }
    for (qint64 v = f.yFirst; v <= f.yLast; v += f.yStep) {
        if (v == 0)
            continue;
        const qint64 y = f.Y(v, m_ymin);
        painter->drawLine(QPointF(f.left, y), QPointF(f.right, y));
    }
    painter->setPen(previous);
}

void MGraph::paintAxes(QPainter* painter, const Frame& f) const
{
    const int colour = m_answerColouring ? 0x0A0AF0 : 0;
    const MIntPoint zero(0, 0);
    // The axes span the outer box and so run 250 twips past the plot area at both ends.
    const double ends[2][4] = {
        {double(f.ox), double(f.xAxisY), double(f.ox + f.w), double(f.xAxisY)},
        {double(f.yAxisX), double(f.oy), double(f.yAxisX), double(f.oy - f.h)},
    };
    for (const auto& e : ends) {
        MLineSegment axis(e[0], e[1], e[2], e[3], CString());
        axis.style.setWidth(14);
        axis.applyStyleToChildren();
        axis.addArrows(1.4, false);
        axis.setColor(colour, nullptr, true);
        axis.paint(painter, &zero, false);
    }
}

void MGraph::paintNumbers(QPainter* painter, const Frame& f) const
{
    painter->save();
    painter->setBackgroundMode(Qt::TransparentMode);
    QPen pen = painter->pen();
    pen.setColor(m_answerColouring ? QColor(200, 10, 10, 255) : QColor(60, 60, 60, 255));
    painter->setPen(pen);
    const QFont font = defaultSymbolFont();
    auto measure = [&](qint64 v) {
        MIntPoint at(0, 0);
        return drawTextBox(nullptr, font, QString::number(v), at, true);
    };
    auto drawAt = [&](qint64 v, qint64 x, qint64 baseline) {
        MIntPoint at {qint32(x), qint32(baseline)};
        drawTextBox(painter, font, QString::number(v), at, false);
    };
    // Labels at every "every"-th tick; doubling stops once a label step spans the whole window.
    auto spacing = [](qint64 stepTw, qint64 need, qint64 step, qint64 range) {
        qint64 every = 1;
        // The range test also ends the loop if stepTw has been truncated to 0, when doubling could
        // never reach the need.
        while (every * stepTw < need && every * step <= range)
            every *= 2;
        return every;
    };

    const qint64 xStepTw = f.wTw * f.xStep / f.rangeX;
    const qint64 yStepTw = f.hTw * f.yStep / f.rangeY;

    // The window's two limits stand in for the widest label. Labels need 4/3 of that width, so a
    // gap remains between neighbours.
    const qint64 m = std::max(measure(m_xmax).width(), measure(m_xmin).width());
    const qint64 xEvery = spacing(xStepTw, (m * 8) / 6, f.xStep, f.rangeX);
    for (qint64 v = f.xFirst; v <= f.xLast; v += f.xStep) {
        // Testing multiples of the value, not a count from the left end, keeps 0 among the labels
        // and the others even on both sides of it.
        if (v % (xEvery * f.xStep) != 0)
            continue;
        const MBoxSize box = measure(v);
        qint64 x = f.X(v, m_xmin) - box.width() / 2;
        // The y axis would run through a centred 0, so that label moves left until its right edge
        // is about 35 twips from the axis.
        if (v == 0)
            x -= box.width() / 2 + 35;
        drawAt(v, x, f.xAxisY - 20 - box.ascent());
    }

    MBoxSize last = measure(m_ymax);
    const qint64 hgt = last.height();
    const qint64 yEvery = spacing(yStepTw, (hgt * 8) / 6, f.yStep, f.rangeY);
    for (qint64 v = f.yFirst; v <= f.yLast; v += f.yStep) {
        // The loop for the x axis has already written the 0.
        if (v == 0 || v % (yEvery * f.yStep) != 0)
            continue;
        // The first label under the x axis would run into the x numbers, so it is dropped if the
        // labels are no more than one and a half text heights apart.
        if (v == -f.yStep && yEvery * yStepTw <= (3 * qint64(last.height())) / 2)
            continue;
        last = measure(v);
        // Right-aligned 50 twips left of the axis, with the middle of the text at the height of
        // its tick.
        drawAt(v, f.yAxisX - last.width() - 50, f.Y(v, m_ymin) + last.height() / 2 - last.ascent());
    }
    painter->restore();
}

// Walks each function in steps of 1/96 inch. With shadeOnly it builds the region from one thin
// rectangle per sample and leaves the painter alone; otherwise it strokes the curve and leaves
// region alone. Returns true if some function gave a region, even an empty one.
bool MGraph::paintFunctions(QPainter* painter, const Frame& f, QPainterPath& region, bool shadeOnly) const
{
    const double range = double(f.rangeX);
    const double rangeY = double(f.rangeY);
    const double dx = range / (m_width * 96);
    // One sample's width on the page: 1/96 inch.
    const double sampleTw = std::trunc(dx * m_width * 1440 / range);
    // The count bounds the loop independently of rounding in the running sum v.
    const qint64 maxSamples = qint64(m_width * 96) + 2;
    bool haveRegion = false;

    for (const auto& function : m_functions) {
        const int relation = function->relation();
        if (shadeOnly && relation == MGraphFeature::Plain)
            continue;
        QPainterPath curve, united;
        bool prevIn = false;
        bool held = false;
        double y = 0;
        QPointF p(double(f.left), 0);
        bool pHasHeight = true;
        qint64 n = 0;
        for (double v = m_xmin; v <= m_xmax && n <= maxSamples; v += dx, ++n) {
            double value = 0;
            const bool defined = function->valueAt(v, value);
            if (defined) {
                // A sample without a value keeps the last height for its position, but it counts
                // as outside, so the curve breaks there.
                y = value;
                held = true;
            }
            if (!held) {
                // Nothing to hold before the first value: the sample draws and shades nothing.
                prevIn = false;
                p = QPointF(f.ox + 250 + std::trunc((v - m_xmin) * m_width * 1440 / range), p.y());
                pHasHeight = false;
                continue;
            }
            bool inside = defined && y >= m_ymin && y <= m_ymax;
            // Heights beyond the window are held at its edge, so a curve that leaves it is drawn
            // up to the border.
            const double clamped = y > m_ymax ? m_ymax : (y < m_ymin ? m_ymin : y);
            const QPointF q(f.ox + 250 + std::trunc((v - m_xmin) * m_width * 1440 / range),
                f.oy - 250 - std::trunc((m_ymax - clamped) * m_height * 1440 / rangeY));
            if (!pHasHeight) {
                // The first value after a leading gap also lends its height to the point before
                // it, which had none of its own.
                p.setY(q.y());
                pHasHeight = true;
            }
            if (!shadeOnly) {
                if (prevIn)
                    curve.lineTo(q);
                else
                    curve.moveTo(q);
            } else if (inside) {
                QPointF from = p;
                // On entering the window, the strip starts one sample width further left, so that
                // it overlaps the column before it.
                if (!prevIn && v > m_xmin)
                    from.setX(from.x() - sampleTw);
                if (MGraphFeature::shadesAbove(relation))
                    united.addRect(QRectF(from, QPointF(q.x(), double(f.top))).normalized());
                else if (MGraphFeature::shadesBelow(relation))
                    united.addRect(
                        QRectF(QPointF(from.x(), double(f.bottom)), QPointF(q.x(), from.y())).normalized());
            } else if (defined) {
                // The curve is off the page here, yet the whole column may satisfy the relation:
                // for y < x^2, wherever x^2 exceeds ymax, every visible y is a solution. Samples
                // without a value shade nothing.
                if ((clamped == m_ymax && MGraphFeature::shadesBelow(relation))
                    || (clamped == m_ymin && MGraphFeature::shadesAbove(relation)))
                    united.addRect(
                        QRectF(QPointF(p.x(), double(f.top)), QPointF(q.x(), double(f.bottom))).normalized());
            }
            prevIn = inside;
            p = q;
        }
        if (!shadeOnly) {
            QPen pen = function->pen();
            // A dashed border shows that the points on the curve are not part of the solution.
            if (MGraphFeature::isStrictRelation(relation))
                pen.setStyle(Qt::DashLine);
            painter->strokePath(curve, pen);
        } else {
            // The strips overlap, and under the odd-even rule overlaps would become holes. Winding
            // fill keeps them solid before they are merged into one outline.
            united.setFillRule(Qt::WindingFill);
            united = united.simplified();
            // The first region is taken as it is, since intersecting with the initially empty path
            // would give nothing. Later ones narrow it to the points that satisfy every relation.
            region = haveRegion ? region.intersected(united) : united;
            haveRegion = true;
        }
    }
    return haveRegion;
}

bool MGraph::paintVerticalLines(QPainter* painter, const Frame& f, QPainterPath& region, bool shadeOnly) const
{
    const double range = double(f.rangeX);
    bool haveRegion = false;
    for (const auto& line : m_verticalLines) {
        const double a = line->x();
        // A line without a finite position is neither drawn nor used to limit the region.
        if (!std::isfinite(a))
            continue;
        double x = std::trunc((a - m_xmin) * m_width * 1440 / range) + f.ox + 250;
        // Holds the coordinate within a billion twips of the origin, so that extreme positions
        // don't reach the painter.
        x = std::max(double(f.ox) - kFarOutside, std::min(double(f.ox) + kFarOutside, x));
        if (!shadeOnly) {
            painter->save();
            painter->setPen(line->pen());
            painter->drawLine(QPointF(x, double(f.top)), QPointF(x, double(f.bottom)));
            painter->restore();
            continue;
        }
        if (line->relation() == MGraphFeature::Plain)
            continue;
        QPainterPath half;
        // Below a vertical line means smaller x, so the half plane on its left is taken.
        if (MGraphFeature::shadesBelow(line->relation()))
            half.addRect(
                QRectF(QPointF(double(f.left), double(f.top)), QPointF(x, double(f.bottom))).normalized());
        else
            half.addRect(
                QRectF(QPointF(x, double(f.top)), QPointF(double(f.right), double(f.bottom))).normalized());
        region = haveRegion ? region.intersected(half) : half;
        haveRegion = true;
    }
    return haveRegion;
}

void MGraph::paintPoints(QPainter* painter, const Frame& f) const
{
    painter->save();
    for (const auto& point : m_points) {
        double x = 0, y = 0;
        if (!point->pairRef().x().evaluate(x) || !point->pairRef().y().evaluate(y))
            continue;
        const double tx = std::trunc((x - m_xmin) * m_width * 1440);
        const double ty = std::trunc((m_ymax - y) * m_height * 1440);
        // The limit is tested on the doubles, before they are cast to qint64, which can't hold
        // very large values. The products are not yet divided by the range, hence the wider limit.
        if (std::fabs(tx) > kFarOutside * 1e3 || std::fabs(ty) > kFarOutside * 1e3)
            continue;
        // For x = 2 in a window of -10 to 10 that is 3 inches wide, tx = 12 * 4320 = 51840, and
        // dividing by 20 gives 2592, so the dot is centred at ox + 2843.
        const qint64 cx = qint64(tx) / f.rangeX + f.ox + 251;
        const qint64 cy = f.oy - qint64(ty) / f.rangeY - 251;
        painter->setPen(point->pen());
        painter->setBrush(point->brush());
        painter->drawEllipse(QPointF(double(cx), double(cy)), 50, 50);
    }
    painter->restore();
}
