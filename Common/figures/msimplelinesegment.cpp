/*
 * Stores two end points as doubles and derives length, direction, distance and reflection from
 * them on demand. paint and bounds cut the coordinates to whole units on the way out, while the
 * stored points keep their fractions. reflectPoint is the working part of reflect, here and in the
 * ellipse, and rests on direction, as do the side test and the two extend methods.
 * intersectSegments stands outside the class and works with slopes instead of angles, so it has to
 * deal with vertical segments first.
 */
#include "figures/msimplelinesegment.h"

#include "figures/mfiguredata.h"
#include "figures/mfigurepoints.h"
#include "figures/mstrokepen.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"

#include <QLine>
#include <QPainter>

#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MSimpleLineSegment, CObject, 1)

MSimpleLineSegment::MSimpleLineSegment(const CString& name)
    : MGeometryElement(name)
{
}

MSimpleLineSegment::MSimpleLineSegment(double x1, double y1, double x2, double y2, const CString& name)
    : MGeometryElement(name)
    , m_start(x1, y1)
    , m_end(x2, y2)
{
}

MSimpleLineSegment::MSimpleLineSegment(const MPoint& start, const MPoint& end, const CString& name)
    : MGeometryElement(name)
    , m_start(start)
    , m_end(end)
{
}

MSimpleLineSegment::MSimpleLineSegment(const MSimpleLineSegment& other)
    : MGeometryElement(other)
    , m_start(other.m_start)
    , m_end(other.m_end)
{
}

void MSimpleLineSegment::Serialize(CArchive& ar)
{
    MGeometryElement::Serialize(ar);
    // The version is written or checked before the points, and start must stay ahead of end, since
    // the same two calls below serve both storing and loading.
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
    } else if (ar.readInt32() > kVersion) {
        throwFutureVersion();
    }
    serializePoint(ar, m_start);
    serializePoint(ar, m_end);
}

void MSimpleLineSegment::setPoints(const MPoint& start, const MPoint& end)
{
    m_start = start;
    m_end = end;
}

void MSimpleLineSegment::scale(double factor)
{
    m_start = scaledPoint(m_start, factor);
    m_end = scaledPoint(m_end, factor);
}

void MSimpleLineSegment::rotate(const MPoint& centre, double degrees)
{
    // The copy matters because startPoint returns a reference to m_start: rotating a segment about
    // its own start would otherwise read the pivot after it had been rewritten.
    const MPoint c(centre);
    m_start = rotatePoint(m_start, c, degrees);
    m_end = rotatePoint(m_end, c, degrees);
}

void MSimpleLineSegment::translate(double dx, double dy)
{
    m_start = translatedPoint(m_start, dx, dy);
    m_end = translatedPoint(m_end, dx, dy);
}

void MSimpleLineSegment::reflect(const MSimpleLineSegment& mirror)
{
    // The mirror may be this very segment.
    const MSimpleLineSegment m(mirror.m_start, mirror.m_end);
    m_start = m.reflectPoint(m_start);
    m_end = m.reflectPoint(m_end);
}

void MSimpleLineSegment::rotate3D(double z, double angleX, double angleY)
{
    m_start = projectRotatedPoint(m_start, z, angleX, angleY);
    m_end = projectRotatedPoint(m_end, z, angleX, angleY);
}

void MSimpleLineSegment::mapToBasis(const MVector& u, const MVector& v)
{
    m_start = mappedPoint(m_start, u, v);
    m_end = mappedPoint(m_end, u, v);
}

MIntPoint MSimpleLineSegment::paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const
{
    if (!measureOnly && painter) {
        const MIntPoint o = origin ? *origin : MIntPoint();
        // The pen is the one painter setting changed here, so saving it alone is enough.
        const QPen saved = painter->pen();
        const MPoint ends[2] = {m_start, m_end};
        painter->setPen(strokePen(painter, style, pointExtent(ends, 2, o.x, o.y)));
        // Each coordinate is cut to an integer first and the origin added afterwards, so x = 2.7
        // at origin 10 is drawn at 12. The sum is made in 64 bits and clamped, so a far-off origin
        // cannot wrap round.
        const QLine line(clampToInt(qint64(o.x) + truncToInt(m_start.x)),
            clampToInt(qint64(o.y) + truncToInt(m_start.y)), clampToInt(qint64(o.x) + truncToInt(m_end.x)),
            clampToInt(qint64(o.y) + truncToInt(m_end.y)));
        painter->drawLines(&line, 1);
        painter->setPen(saved);
    }
    return MIntPoint(spanOf(0, truncToInt(std::fabs(m_start.x - m_end.x))),
        spanOf(0, truncToInt(std::fabs(m_start.y - m_end.y))));
}

bool MSimpleLineSegment::bounds(
    int originX, int originY, int* left, int* right, int* bottom, int* top, bool /*inkBounds*/) const
{
    const double x1 = originX + m_start.x, x2 = originX + m_end.x;
    const double y1 = originY + m_start.y, y2 = originY + m_end.y;
    *left = truncToInt(qMin(x1, x2));
    *right = truncToInt(qMax(x1, x2));
    *bottom = truncToInt(qMin(y1, y2));
    *top = truncToInt(qMax(y1, y2));
    return true;
}

qint32 MSimpleLineSegment::orderingKey() const
{
    const MPoint a = snappedPoint(m_start);
    const MPoint b = snappedPoint(m_end);
    // A plain sum gives the same key when the ends are swapped: (1, 2) to (3, 4) gives 400006
    // either way. Other segments can reach the same sum, so a key match does not prove equality.
    return roundToInt(100000.0 * a.x + a.y + 100000.0 * b.x + b.y);
}

MPoint MSimpleLineSegment::midpoint() const
{
    return MPoint((m_start.x + m_end.x) / 2, (m_start.y + m_end.y) / 2);
}

double MSimpleLineSegment::length() const
{
    return distanceBetween(m_start, m_end);
}

MPoint MSimpleLineSegment::pointAt(double t) const
{
    return MPoint(m_start.x + t * (m_end.x - m_start.x), m_start.y + t * (m_end.y - m_start.y));
}

double MSimpleLineSegment::distanceToLine(const MPoint& p) const
{
    const double len = length();
    // Guards the division by len below.
    if (approxEqual(len, 0.0))
        return distanceBetween(m_start, p);
    const double x1 = m_start.x, y1 = m_start.y, x2 = m_end.x, y2 = m_end.y;
    // The cross product is twice the area of the triangle formed with p, and dividing by the base
    // leaves its height. For (0, 0) to (10, 0) and p = (3, 4) that is 40 / 10 = 4; p = (15, 4)
    // also gives 4, since the line has no ends here.
    return std::fabs((y1 - y2) * (x1 - p.x) - (x1 - x2) * (y1 - p.y)) / len;
}

bool MSimpleLineSegment::sameGeometry(const MSimpleLineSegment& other) const
{
    return (m_start == other.m_start && m_end == other.m_end)
        || (m_start == other.m_end && m_end == other.m_start);
}

void MSimpleLineSegment::swapEnds()
{
    swapPoints(m_start, m_end);
}

MVector MSimpleLineSegment::direction() const
{
    return MVector(m_start, m_end).unit();
}

void MSimpleLineSegment::extendStart(double d)
{
    // The direction is taken before the start moves. With d below minus the length, the start
    // passes the end and the segment turns round: from 0 to 10, extendStart(-12) puts the start at
    // 12, and a later extendEnd then pushes the other way.
    m_start = m_start - direction() * d;
}

void MSimpleLineSegment::extendEnd(double d)
{
    m_end = m_end + direction() * d;
}

MPoint MSimpleLineSegment::reflectPoint(const MPoint& p) const
{
    const double alpha = direction().angle();
    const MVector toP(m_start, p);
    const double beta = toP.angle();
    const double r = toP.length();
    // Mirroring keeps the distance r from the start and turns the angle beta into 2 alpha - beta.
    // For a line at 45 degrees through the origin, (1, 0) has beta 0 and goes to angle 90, which
    // is (0, 1).
    return m_start + MVector(2 * alpha - beta) * r;
}

bool MSimpleLineSegment::hasOnLeft(const MPoint& p) const
{
    double a0 = direction().angle();
    double a1 = MVector(m_start, p).angle();
    // Angles wrap round, so the pair is brought into a comparable range first: a direction of 170
    // and a point at -100 are really 170 and 260, which is 90 degrees to the left. The strict
    // comparisons below leave out points on the line itself.
    normalizeAngleRange(a0, a1);
    return a0 < a1 && a1 < a0 + 180;
}

namespace {
bool isVertical(const MSimpleLineSegment& s)
{
    // A zero-length segment counts as vertical too, which keeps it away from slopeOf.
    return withinTolerance(s.startPoint().x, s.endPoint().x, 1e-11);
}

// Must not be called for a vertical segment, whose x difference may be zero; intersectSegments
// checks isVertical first.
double slopeOf(const MSimpleLineSegment& s)
{
    const MPoint a = s.startPoint(), b = s.endPoint();
    return (b.y - a.y) / (b.x - a.x);
}

bool inRange(double v, double a, double b)
{
    return qMin(a, b) <= v && v <= qMax(a, b);
}

bool inXRange(const MSimpleLineSegment& s, double x)
{
    return inRange(x, s.startPoint().x, s.endPoint().x);
}

bool inYRange(const MSimpleLineSegment& s, double y)
{
    return inRange(y, s.startPoint().y, s.endPoint().y);
}
} // namespace

bool intersectSegments(const MSimpleLineSegment& a, const MSimpleLineSegment& b, MPoint& out)
{
    const bool va = isVertical(a), vb = isVertical(b);
    if (va && vb)
        return false;
    // With one vertical segment its x is the crossing x, and the other line gives the y. The y
    // must then be checked too, because a vertical segment is limited by its y range.
    if (va || vb) {
        const MSimpleLineSegment& vertical = va ? a : b;
        const MSimpleLineSegment& other = va ? b : a;
        out.x = vertical.startPoint().x;
        out.y = slopeOf(other) * (out.x - other.startPoint().x) + other.startPoint().y;
        return inYRange(a, out.y) && inYRange(b, out.y) && inXRange(a, out.x) && inXRange(b, out.x);
    }
    const double ma = slopeOf(a), mb = slopeOf(b);
    if (approxEqual(ma, mb, 4))
        return false;
    const double xa = a.startPoint().x, ya = a.startPoint().y;
    const double xb = b.startPoint().x, yb = b.startPoint().y;
    // Comes from setting ya + ma (x - xa) equal to yb + mb (x - xb). For (0, 0) to (4, 4) and (0,
    // 4) to (4, 0) the slopes are 1 and -1, so x = 4 / 2 = 2 and y = 2. The parallel test above
    // keeps the divisor away from zero.
    out.x = (xa * ma - mb * xb + yb - ya) / (ma - mb);
    out.y = ma * (out.x - xa) + ya;
    // Neither segment is vertical here, so a point of the line whose x is in range has its y in
    // range as well.
    return inXRange(a, out.x) && inXRange(b, out.x);
}
