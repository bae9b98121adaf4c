/*
 * Stores a circle as centre and radius, and draws, measures, transforms and archives it. Its
 * transforms only have to move the centre; scale is the one that changes the radius as well.
 * Painting and bounds work from the same two values but treat the pen differently: paint may
 * enlarge a very small circle for drawing, while bounds adds the line width only when asked for
 * ink.
 */
#include "figures/msimplecircle.h"

#include "figures/mfiguredata.h"
#include "figures/mfigurepoints.h"
#include "figures/msimplelinesegment.h"
#include "figures/mstrokepen.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"

#include <QPainter>

KELBOR_IMPLEMENT_SERIAL(MSimpleCircle, CObject, 1)

MSimpleCircle::MSimpleCircle(const CString& name)
    : MGeometryElement(name)
{
}

MSimpleCircle::MSimpleCircle(double cx, double cy, double radius, const CString& name)
    : MGeometryElement(name)
    , m_centre(cx, cy)
    , m_radius(radius)
{
}

MSimpleCircle::MSimpleCircle(const MPoint& centre, double radius, const CString& name)
    : MGeometryElement(name)
    , m_centre(centre)
    , m_radius(radius)
{
}

MSimpleCircle::MSimpleCircle(const MSimpleCircle& other)
    : MGeometryElement(other)
    , m_centre(other.m_centre)
    , m_radius(other.m_radius)
{
}

void MSimpleCircle::Serialize(CArchive& ar)
{
    MGeometryElement::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeDouble(m_radius);
    } else {
        if (ar.readInt32() > kVersion)
            throwFutureVersion();
        // Held in a local until the end check has passed, so data that ends too early leaves the
        // old radius. The centre follows the radius in both directions, and that order is the
        // stored format.
        const double r = ar.readDouble();
        if (ar.hasReadPastEnd())
            MArchiveEndOfFile().raise();
        m_radius = requireFinite(r);
    }
    serializePoint(ar, m_centre);
}

void MSimpleCircle::scale(double factor)
{
    // Scaling is about the origin, so the centre moves by the same factor as the radius: centre
    // (10, 0) and radius 4 doubled give (20, 0) and 8.
    m_centre = scaledPoint(m_centre, factor);
    m_radius *= factor;
}

void MSimpleCircle::rotate(const MPoint& centre, double degrees)
{
    // Turning a circle about its own centre changes nothing, so there are no angles to update as
    // there are for an arc.
    m_centre = rotatePoint(m_centre, centre, degrees);
}

void MSimpleCircle::translate(double dx, double dy)
{
    m_centre = translatedPoint(m_centre, dx, dy);
}

void MSimpleCircle::reflect(const MSimpleLineSegment& mirror)
{
    m_centre = mirror.reflectPoint(m_centre);
}

void MSimpleCircle::rotate3D(double z, double angleX, double angleY)
{
    m_centre = projectRotatedPoint(m_centre, z, angleX, angleY);
}

void MSimpleCircle::mapToBasis(const MVector& u, const MVector& v)
{
    m_centre = mappedPoint(m_centre, u, v);
}

MIntPoint MSimpleCircle::paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const
{
    if (!measureOnly && painter) {
        const MIntPoint o = origin ? *origin : MIntPoint();
        const double x = o.x + m_centre.x, y = o.y + m_centre.y;
        const QPen pen
            = strokePen(painter, style, QRectF(x - m_radius, y - m_radius, 2 * m_radius, 2 * m_radius));
        double r = m_radius;
        // An outline narrower than its pen would have no proper inner edge. With radius 3 and a
        // pen of 10 the diameter 6 is too small, so 5 is drawn; the stored radius does not change.
        if (2 * r < pen.width())
            r = pen.width() / 2;
        painter->save();
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // No flip to the y-up page is needed here, because a circle looks the same upside down.
        painter->drawEllipse(QRectF(x - r, y - r, 2 * r, 2 * r));
        painter->restore();
    }
    return size();
}

bool MSimpleCircle::bounds(
    int originX, int originY, int* left, int* right, int* bottom, int* top, bool inkBounds) const
{
    const double cx = originX + m_centre.x, cy = originY + m_centre.y;
    // Cut to whole numbers, not rounded: centre x 10.6 with radius 2 gives 8 and 12. Held in 64
    // bits so that the ink added below cannot overflow before the clamp.
    qint64 l = truncToInt(cx - m_radius), r = truncToInt(cx + m_radius);
    qint64 b = truncToInt(cy - m_radius), t = truncToInt(cy + m_radius);
    if (inkBounds) {
        // A line is centred on the outline, so half its width lies outside: width 10 turns 8 and
        // 12 into 3 and 17.
        const qint64 ink = style.width() / 2;
        l -= ink, r += ink, b -= ink, t += ink;
    }
    *left = clampToInt(l);
    *right = clampToInt(r);
    *bottom = clampToInt(b);
    *top = clampToInt(t);
    return true;
}

qint32 MSimpleCircle::orderingKey() const
{
    const MPoint c = snappedPoint(m_centre);
    // Worked out in double and converted once at the end, so the large factors cannot overflow an
    // int on the way. A snapped centre of (1, 2) and radius 5 give 1710003 + 1826 + 5 = 1711834.
    // Keys can coincide, as radius 913 at y 0 and radius 0 at y 1 do for the same x, so equal keys
    // do not prove equal circles.
    return roundToInt(roundToMultiple(m_radius, 1) + 913.0 * c.y + 1710003.0 * c.x);
}

bool MSimpleCircle::sameGeometry(const MSimpleCircle& other) const
{
    return m_radius == other.m_radius && m_centre == other.m_centre;
}
