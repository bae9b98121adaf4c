/*
 * Holds one point and shows it as a filled dot whose diameter is the style width. The
 * transformations replace only the stored point, so the dot keeps its size under all of them.
 * Painting and bounds cut the coordinates to whole units in the same way and share one half
 * extent, so a change to either belongs in both.
 */
#include "figures/mpointelement.h"

#include "figures/mfiguredata.h"
#include "figures/mfigurepoints.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"

#include <QPainter>

KELBOR_IMPLEMENT_SERIAL(MPointElement, CObject, 1)

MPointElement::MPointElement(const CString& name)
    : MPointElement(0, 0, name)
{
}

MPointElement::MPointElement(double x, double y, const CString& name)
    : MGeometryElement(name)
    , m_point(x, y)
{
    // The width is the dot's diameter here, so the constructors set it instead of keeping the
    // base's value.
    style.setWidth(kDefaultDiameter);
    style.setLineStyle(MElementStyle::kDefaultStyleBits);
}

MPointElement::MPointElement(const MPoint& p, const CString& name)
    : MGeometryElement(name)
    , m_point(p)
{
    style.setWidth(kDefaultDiameter);
}

MPointElement::MPointElement(const MPointElement& other)
    : MGeometryElement(other)
    , m_point(other.m_point)
{
}

// The order is base record, version, point. The version is checked before the point is read, so
// that a newer layout is not taken for this one.
void MPointElement::Serialize(CArchive& ar)
{
    MGeometryElement::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
    } else if (ar.readInt32() > kVersion) {
        throwFutureVersion();
    }
    serializePoint(ar, m_point);
}

void MPointElement::scale(double factor)
{
    m_point = scaledPoint(m_point, factor);
}

void MPointElement::rotate(const MPoint& centre, double degrees)
{
    m_point = rotatePoint(m_point, centre, degrees);
}

void MPointElement::translate(double dx, double dy)
{
    m_point = translatedPoint(m_point, dx, dy);
}

void MPointElement::reflect(const MSimpleLineSegment& mirror)
{
    m_point = mirror.reflectPoint(m_point);
}

void MPointElement::rotate3D(double z, double angleX, double angleY)
{
    m_point = projectRotatedPoint(m_point, z, angleX, angleY);
}

void MPointElement::mapToBasis(const MVector& u, const MVector& v)
{
    m_point = mappedPoint(m_point, u, v);
}

qint64 MPointElement::halfExtent() const
{
    // Width 72 gives 35. Width 0 gives -1 / 2, which integer division cuts to 0, so the result is
    // never negative.
    return (qMax<qint64>(style.width(), 0) - 1) / 2;
}

MIntPoint MPointElement::paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const
{
    const MIntPoint o = origin ? *origin : MIntPoint();
    if (!measureOnly && painter) {
        // The coordinate is truncated before the origin is added, and the sum is made in 64 bits
        // so that it cannot overflow an int.
        const double x0 = double(qint64(o.x) + truncToInt(m_point.x));
        const double y0 = double(qint64(o.y) + truncToInt(m_point.y));
        const double w = qMax(style.width(), 0);
        painter->save();
        painter->setBrush(style.brush());
        // An outline would add its own width to the diameter.
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(QRectF(x0 - w / 2, y0 - w / 2, w, w));
        painter->restore();
    }
    // The size counts whole units including the centre: 2 * 35 + 1 = 71 for width 72, and 1 for
    // width 0.
    const int d = clampToInt(2 * halfExtent() + 1);
    return MIntPoint(d, d);
}

bool MPointElement::bounds(
    int originX, int originY, int* left, int* right, int* bottom, int* top, bool /*inkBounds*/) const
{
    // A default dot at (100.7, -20.3) with origin (0, 0) is centred on (100, -20) and reports left
    // 65, right 135, bottom -55, top 15.
    const qint64 x0 = qint64(originX) + truncToInt(m_point.x);
    const qint64 y0 = qint64(originY) + truncToInt(m_point.y);
    const qint64 e = halfExtent();
    *left = clampToInt(x0 - e);
    *right = clampToInt(x0 + e);
    *bottom = clampToInt(y0 - e);
    *top = clampToInt(y0 + e);
    // A point has an extent even at width 0, where the box shrinks to its centre.
    return true;
}

qint32 MPointElement::orderingKey() const
{
    const MPoint p = snappedPoint(m_point);
    // A snapped point (2, 5) gives 380015. Different points can share a key, as (3, 0) and (0,
    // 190000) do with 570000, so equal keys don't prove equal geometry.
    return roundToInt(190000.0 * p.x + 3.0 * p.y);
}
