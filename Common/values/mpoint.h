#pragma once
// Real-valued plane points and vectors, stored in documents as objects of their own classes.
// Coordinates compare with approxEqual (factor 4).  Angles are degrees, counter-clockwise from the
// positive x axis, y up.
#include "foundation/objects/cobject.h"
#include "foundation/painting/mintrect.h"

#include <QPointF>

class CArchive;
class MVector;

class MPoint : public CObject
{
    KELBOR_DECLARE_SERIAL(MPoint)
public:
    MPoint() = default;
    MPoint(double xValue, double yValue)
        : x(xValue)
        , y(yValue)
    {
    }
    MPoint(const QPointF& p)
        : x(p.x())
        , y(p.y())
    {
    }
    MPoint(const MPoint& other) = default;
    MPoint(const MVector& v);
    // p + v.
    MPoint(const MPoint& p, const MVector& v);
    MPoint& operator=(const MPoint& other) = default;

    // Storage shared with MVector: int32 version 1, then x and y as doubles.
    void Serialize(CArchive& ar) override;

    MPoint operator+(const MVector& v) const;
    MPoint operator-(const MVector& v) const;
    bool operator==(const MPoint& other) const;
    bool operator!=(const MPoint& other) const { return !(*this == other); }

    // Each coordinate truncated toward zero.
    MIntPoint toIntPoint() const;
    QPointF toQPointF() const { return QPointF(x, y); }

    double x = 0.0;
    double y = 0.0;
};

class MVector : public CObject
{
    KELBOR_DECLARE_SERIAL(MVector)
public:
    MVector() = default;
    MVector(double xValue, double yValue)
        : x(xValue)
        , y(yValue)
    {
    }
    MVector(const MVector& other) = default;
    // The point's position vector.
    MVector(const MPoint& p)
        : x(p.x)
        , y(p.y)
    {
    }
    // to - from.
    MVector(const MPoint& from, const MPoint& to)
        : x(to.x - from.x)
        , y(to.y - from.y)
    {
    }
    // The unit vector in that direction; exactly (0, 1) and (0, -1) at 90 and -90.
    explicit MVector(double angleDegrees);

    void Serialize(CArchive& ar) override;

    void set(double xValue, double yValue)
    {
        x = xValue;
        y = yValue;
    }
    MVector& operator=(const MVector& other) = default;
    MVector& operator=(const MPoint& p)
    {
        set(p.x, p.y);
        return *this;
    }

    MVector& operator+=(const MVector& v);
    MVector& operator-=(const MVector& v);
    MVector operator+(const MVector& v) const { return MVector(x + v.x, y + v.y); }
    MVector operator-(const MVector& v) const { return MVector(x - v.x, y - v.y); }
    MVector operator-() const { return MVector(-x, -y); }
    MVector operator*(double factor) const { return MVector(x * factor, y * factor); }
    MVector& operator*=(double factor);
    // A divisor that equals 0 within the tolerance leaves the vector unchanged.
    MVector operator/(double divisor) const;
    bool operator!=(const MVector& other) const;
    bool operator==(const MVector& other) const { return !(*this != other); }

    double length() const;
    // The zero vector when the length is 0 within the tolerance.
    MVector unit() const;
    // atan2 in degrees, from -180 to 180.
    double angle() const;
    // Turned counter-clockwise about the origin.
    MVector rotated(double degrees) const;
    void swapCoordinates();

    double x = 0.0;
    double y = 0.0;
};

double distanceBetween(const MPoint& a, const MPoint& b);
// The smaller angle between the two directions, from 0 to 180 degrees (points count as position
// vectors).
double angleBetweenVectors(const MVector& a, const MVector& b);
void swapPoints(MPoint& a, MPoint& b);
