#include "foundation/painting/mintrect.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <algorithm>

namespace {

// (a + b) / 2 rounded half away from zero, in 64 bits so no sum of two int32 overflows.
qint32 roundedMidpoint(qint32 a, qint32 b)
{
    const qint64 sum = qint64(a) + qint64(b);
    const qint64 half = sum / 2;
    if (sum % 2 == 0)
        return qint32(half);
    return qint32(sum > 0 ? half + 1 : half - 1);
}

} // namespace

void MIntPoint::fromQPoint(const QPoint& point)
{
    x = point.x();
    y = point.y();
}

QPointF MIntPoint::toQPointF() const
{
    return QPointF(x, y);
}

qint32 MIntRect::centerX() const
{
    return roundedMidpoint(left, right);
}

qint32 MIntRect::centerY() const
{
    return roundedMidpoint(top, bottom);
}

QRect MIntRect::toQRect() const
{
    // In 64 bits so an edge at the int32 minimum does not overflow.
    return QRect(QPoint(left, top), QPoint(qint32(qint64(right) - 1), qint32(qint64(bottom) - 1)));
}

bool MIntRect::contains(const MIntPoint& point) const
{
    return std::min(left, right) <= point.x && point.x < std::max(left, right)
        && std::min(top, bottom) <= point.y && point.y < std::max(top, bottom);
}
