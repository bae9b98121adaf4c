/*
 * Stores a circular arc as centre, radius and two angles, and draws, measures, transforms and
 * archives it. Apart from plain copying, new angles go through setAngles, which keeps the
 * canonical form that bounds and paint rely on. Rotation, mirroring and the projections share one
 * scheme: endPoints turns the angles into points, these move together with the centre, and the
 * angles are read back from the moved points. Scaling and translation leave the angles alone.
 */
#include "figures/msimplearc.h"

#include "figures/mfiguredata.h"
#include "figures/mfigurepoints.h"
#include "figures/msimplelinesegment.h"
#include "figures/mstrokepen.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"

#include <QPainter>

#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MSimpleArc, CObject, 1)

MSimpleArc::MSimpleArc(const CString& name)
    : MGeometryElement(name)
{
}

MSimpleArc::MSimpleArc(const MPoint& centre, double radius, double startDegrees, double endDegrees,
    const CString& name, bool atMostHalfTurn)
    : MGeometryElement(name)
    , m_centre(centre)
    , m_radius(radius)
{
    setAngles(startDegrees, endDegrees);
    // Exchanging the ends selects the other part of the circle: 0 to 270 becomes -90 to 0. A span
    // of exactly 180 is kept as given.
    if (atMostHalfTurn && m_end - m_start > 180)
        setAngles(m_end, m_start);
}

std::unique_ptr<MSimpleArc> MSimpleArc::create(const MPoint& centre, double radius, double startDegrees,
    double endDegrees, Span span, const CString& name)
{
    // Plain new, because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<MSimpleArc>(
        new MSimpleArc(centre, radius, startDegrees, endDegrees, name, span == Span::AtMostHalfTurn));
}

MSimpleArc::MSimpleArc(const MSimpleArc& other)
    : MGeometryElement(other)
    , m_centre(other.m_centre)
    , m_radius(other.m_radius)
    , m_start(other.m_start)
    , m_end(other.m_end)
{
}

void MSimpleArc::Serialize(CArchive& ar)
{
    MGeometryElement::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeDouble(m_radius);
        ar.writeDouble(m_start);
        ar.writeDouble(m_end);
    } else {
        if (ar.readInt32() > kVersion)
            throwFutureVersion();
        // Read into locals first, so data that ends too early raises before the radius or the
        // angles are touched. The order must match the storing branch: version, radius, start,
        // end, then the centre, which both directions share below.
        const double r = ar.readDouble();
        const double s = ar.readDouble();
        const double e = ar.readDouble();
        if (ar.hasReadPastEnd())
            MArchiveEndOfFile().raise();
        m_radius = requireFinite(r);
        // Canonical angles bound the sampling of the bounds, whatever the file held.
        setAngles(requireFinite(s), requireFinite(e));
    }
    serializePoint(ar, m_centre);
}

void MSimpleArc::setAngles(double startDegrees, double endDegrees)
{
    m_start = startDegrees;
    m_end = endDegrees;
    // Adjusts both fields in place: 270 and 0 become -90 and 0.
    normalizeAngleRange(m_start, m_end);
}

void MSimpleArc::endPoints(MPoint& atStart, MPoint& atEnd) const
{
    atStart = m_centre + MVector(m_start) * m_radius;
    atEnd = m_centre + MVector(m_end) * m_radius;
}

void MSimpleArc::reverse()
{
    // Both angles are passed by value, so the exchange needs no temporary. 0 to 90 becomes 90 to
    // 360; equal angles still give an arc of no span.
    setAngles(m_end, m_start);
}

bool MSimpleArc::sameGeometry(const MSimpleArc& other) const
{
    return m_start == other.m_start && m_end == other.m_end && m_centre == other.m_centre;
}

void MSimpleArc::scale(double factor)
{
    m_centre = scaledPoint(m_centre, factor);
    m_radius *= factor;
}

void MSimpleArc::rotate(const MPoint& centre, double degrees)
{
    const MPoint c(centre);
    MPoint a, b;
    endPoints(a, b);
    a = rotatePoint(a, c, degrees);
    b = rotatePoint(b, c, degrees);
    m_centre = rotatePoint(m_centre, c, degrees);
    // Measured from the centre, so the centre has to be turned before this line. An arc from 0 to
    // 90 turned by 90 about its own centre runs from 90 to 180.
    setAngles(MVector(m_centre, a).angle(), MVector(m_centre, b).angle());
}

void MSimpleArc::translate(double dx, double dy)
{
    m_centre = translatedPoint(m_centre, dx, dy);
}

void MSimpleArc::reflect(const MSimpleLineSegment& mirror)
{
    MPoint a, b;
    // Taken before the centre moves, as they are computed from it. Mirrored in the y axis, the
    // ends of an arc from 0 to 90 land at 180 and 90, and exchanging them gives 90 to 180 instead
    // of the remaining 270 degrees.
    endPoints(a, b);
    a = mirror.reflectPoint(a);
    b = mirror.reflectPoint(b);
    m_centre = mirror.reflectPoint(m_centre);
    // A mirror reverses the direction of travel.
    setAngles(MVector(m_centre, b).angle(), MVector(m_centre, a).angle());
}

template <class Map> void MSimpleArc::remap(Map map, bool reversesOrientation)
{
    MPoint a, b;
    endPoints(a, b);
    a = map(a);
    b = map(b);
    m_centre = map(m_centre);
    // The result stays circular even when the map stretches unevenly: ends that land 20 and 10
    // from the new centre give a radius of 15, so the drawn arc then passes near them, not through
    // them.
    m_radius = (distanceBetween(m_centre, a) + distanceBetween(m_centre, b)) / 2;
    const double sa = MVector(m_centre, a).angle(), sb = MVector(m_centre, b).angle();
    if (reversesOrientation)
        setAngles(sb, sa);
    else
        setAngles(sa, sb);
}

void MSimpleArc::rotate3D(double z, double angleX, double angleY)
{
    // The drawing plane is seen from behind when exactly one of the two turns passes a quarter turn.
    const bool reversed = std::cos(degreesToRadians(angleX)) * std::cos(degreesToRadians(angleY)) < 0;
    // Turns of 120 and 0 give a negative product and exchange the angles; 120 and 120 give 0.25
    // and do not.
    remap([&](const MPoint& p) { return projectRotatedPoint(p, z, angleX, angleY); }, reversed);
}

void MSimpleArc::mapToBasis(const MVector& u, const MVector& v)
{
    // A negative cross product means the basis is mirrored: u = (1, 0) with v = (0, -1) gives -1.
    remap([&](const MPoint& p) { return mappedPoint(p, u, v); }, u.x * v.y - u.y * v.x < 0);
}

MIntPoint MSimpleArc::paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const
{
    if (!measureOnly && painter) {
        const MIntPoint o = origin ? *origin : MIntPoint();
        const double r = m_radius;
        const double left = o.x + m_centre.x - r;
        const double top = o.y + m_centre.y + r;
        // Qt counts arc angles in sixteenths of a degree, so a span of 90 is passed as 1440.
        const int start16 = roundToInt(m_start * 16);
        const int span16 = roundToInt((m_end - m_start) * 16);
        painter->save();
        painter->setPen(strokePen(painter, style, QRectF(left, top - 2 * r, 2 * r, 2 * r)));
        painter->setBrush(Qt::NoBrush);
        // Qt's angles run counter-clockwise on a y-down device: flip to the y-up page.
        painter->scale(1, -1);
        // The flip negates y, so the rectangle is given from -top: with centre y 50 and radius 10
        // it runs from -60 to -40 and lands on 40 to 60. The surrounding save and restore keep the
        // flip from later drawing.
        painter->drawArc(QRectF(left, -top, 2 * r, 2 * r), start16, span16);
        painter->restore();
    }
    return size();
}

bool MSimpleArc::bounds(
    int originX, int originY, int* left, int* right, int* bottom, int* top, bool /*inkBounds*/) const
{
    const MVector first = MVector(m_start) * m_radius;
    // 64-bit, so adding the origin to an int coordinate cannot overflow; the results are clamped
    // at the end.
    qint64 l = 0, r = 0, b = 0, t = 0;
    // Canonical angles span less than a full turn: at most 361 samples.
    for (int k = 0; k == 0 || m_start + k <= m_end; ++k) {
        // Each sample is turned from the first vector, not from the one before, so rounding errors
        // do not build up around the arc.
        const MVector v = k == 0 ? first : first.rotated(k);
        const qint64 x = qint64(roundToInt(m_centre.x + v.x)) + originX;
        const qint64 y = qint64(roundToInt(m_centre.y + v.y)) + originY;
        if (k == 0) {
            l = r = x;
            b = t = y;
        } else {
            l = qMin(l, x), r = qMax(r, x), b = qMin(b, y), t = qMax(t, y);
        }
        if (k > 360)
            break;
    }
    *left = clampToInt(l);
    *right = clampToInt(r);
    *bottom = clampToInt(b);
    *top = clampToInt(t);
    return true;
}

qint32 MSimpleArc::orderingKey() const
{
    // The wrapping helpers let large values run over without signed overflow. The centre takes no
    // part, so different arcs can share a key; 0 to 90 with radius 10 gives 270 - 190 = 80.
    return wrapAdd(wrapAdd(wrapMul(17, roundToInt(m_start)), wrapMul(3, roundToInt(m_end))),
        wrapMul(-19, roundToInt(m_radius)));
}
