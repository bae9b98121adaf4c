/*
 * Chooses the pen for a stroke, replacing a dash pattern by a solid line when the shape would need
 * too many dashes. Callers pass the box from pointExtent, already shifted by their origin.
 */
#include "figures/mstrokepen.h"

#include "figures/melementstyle.h"

#include <QPainter>

#include <cmath>

QPen strokePen(QPainter* painter, const MElementStyle& style, const QRectF& extent)
{
    QPen pen = style.pen();
    if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen || !painter)
        return pen;
    const QTransform& t = painter->combinedTransform();
    const QRectF device = t.mapRect(extent);
    // Width plus height stands in for the stroke length.
    const double span = device.width() + device.height();
    // A cosmetic pen dashes in device pixels, a wide one in its own width.
    const double scale = std::sqrt(std::fabs(t.determinant()));
    // A pen of width 3 at scale 2 gives a unit of 6; the floor of 1 avoids dividing by zero.
    const double unit = pen.isCosmetic() ? 1.0 : qMax(1.0, pen.widthF() * scale);
    if (!std::isfinite(span) || span / unit > kMaxDashesPerStroke)
        pen.setStyle(Qt::SolidLine);
    return pen;
}

QRectF pointExtent(const MPoint* points, size_t count, double dx, double dy)
{
    // points[0] seeds the box below, so an empty list must leave first.
    if (count == 0)
        return QRectF();
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (size_t i = 1; i < count; ++i) {
        minX = qMin(minX, points[i].x);
        maxX = qMax(maxX, points[i].x);
        minY = qMin(minY, points[i].y);
        maxY = qMax(maxY, points[i].y);
    }
    return QRectF(QPointF(minX + dx, minY + dy), QPointF(maxX + dx, maxY + dy));
}
