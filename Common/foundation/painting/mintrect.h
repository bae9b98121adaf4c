#pragma once
// Integer device coordinates: a point (or width-height pair) and a rectangle with exclusive right and bottom
// edges.
#include <QtGlobal>

class QPoint;
class QPointF;
class QRect;

class MIntPoint
{
public:
    MIntPoint() = default;
    MIntPoint(qint32 xValue, qint32 yValue)
        : x(xValue)
        , y(yValue)
    {
    }

    void set(qint32 xValue, qint32 yValue)
    {
        x = xValue;
        y = yValue;
    }
    MIntPoint& copyTo(MIntPoint& destination) const
    {
        destination = *this;
        return destination;
    }
    void fromQPoint(const QPoint& point);
    void offsetBy(const MIntPoint& other)
    {
        x += other.x;
        y += other.y;
    }
    QPointF toQPointF() const;

    bool operator==(const MIntPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const MIntPoint& other) const { return !(*this == other); }

    // Also width and height when the pair is used as a size.
    qint32 x = 0;
    qint32 y = 0;
};

class MIntRect
{
public:
    MIntRect() = default;
    MIntRect(qint32 leftValue, qint32 topValue, qint32 rightValue, qint32 bottomValue)
        : left(leftValue)
        , top(topValue)
        , right(rightValue)
        , bottom(bottomValue)
    {
    }

    void clear() { set(0, 0, 0, 0); }
    void set(qint32 leftValue, qint32 topValue, qint32 rightValue, qint32 bottomValue)
    {
        left = leftValue;
        top = topValue;
        right = rightValue;
        bottom = bottomValue;
    }
    bool differs(const MIntRect& other) const
    {
        return left != other.left || top != other.top || right != other.right || bottom != other.bottom;
    }
    bool operator==(const MIntRect& other) const { return !differs(other); }
    bool operator!=(const MIntRect& other) const { return differs(other); }

    // Midpoints rounded to the nearest integer, halves away from zero.
    qint32 centerX() const;
    qint32 centerY() const;
    // Corners (left, top) and (right - 1, bottom - 1): right and bottom are exclusive here, inclusive in
    // QRect.
    QRect toQRect() const;
    // Edges may come in either order; the far edges stay exclusive.
    bool contains(const MIntPoint& point) const;

    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
};
