/*
 * Holds an ellipse as thirteen Bezier points and works everything else out from them. create fills
 * the points, the transforms rewrite them one at a time, and centre, axis lengths, bounds and
 * ordering key are computed afresh on each call, so no derived value can go stale. paint strokes
 * the four quarters as a path or, in unicode symbol mode, first checks from the axis ends whether
 * a plain ellipse will do. The indices 0, 3, 6 and 9 have fixed meanings in paint, the
 * measurements and tangentPoint, so the order of the points must not change.
 */
#include "figures/msimpleellipse.h"

#include "figures/mfiguredata.h"
#include "figures/mfigurepoints.h"
#include "figures/msimplelinesegment.h"
#include "figures/mstrokepen.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/objects/carchive.h"
#include "foundation/text/msymbolmode.h"
#include "values/mgeometryutil.h"

#include <QPainter>
#include <QPainterPath>

KELBOR_IMPLEMENT_SERIAL(MSimpleEllipse, CObject, 1)

MSimpleEllipse::MSimpleEllipse(const CString& name)
    : MGeometryElement(name)
{
}

MSimpleEllipse::MSimpleEllipse(const MPoint& centre, double height, double width, const CString& name)
    : MGeometryElement(name)
{
    const double cx = centre.x, cy = centre.y, a = height, b = width, k = kQuarterArm;
    // For width 200 and height 100 about the origin, the first quarter is (-100, 0), (-100, 27.6),
    // (-55.2, 50), (0, 50). The last entry repeats the first to close the curve. setPointAt
    // changes a single entry, so moving the left end means setting both 0 and 12.
    m_points = {MPoint(cx - b / 2, cy), MPoint(cx - b / 2, cy + k * a), MPoint(cx - k * b, cy + a / 2),
        MPoint(cx, cy + a / 2), MPoint(cx + k * b, cy + a / 2), MPoint(cx + b / 2, cy + k * a),
        MPoint(cx + b / 2, cy), MPoint(cx + b / 2, cy - k * a), MPoint(cx + k * b, cy - a / 2),
        MPoint(cx, cy - a / 2), MPoint(cx - k * b, cy - a / 2), MPoint(cx - b / 2, cy - k * a),
        MPoint(cx - b / 2, cy)};
}

std::unique_ptr<MSimpleEllipse> MSimpleEllipse::create(
    const MPoint& centre, double width, double height, const CString& name)
{
    // The arguments swap places here: the private constructor takes height first. Both are
    // doubles, so the compiler would not notice a mix-up.
    return std::unique_ptr<MSimpleEllipse>(new MSimpleEllipse(centre, height, width, name));
}

MSimpleEllipse::MSimpleEllipse(const MSimpleEllipse& other)
    : MGeometryElement(other)
    , m_points(other.m_points)
{
}

void MSimpleEllipse::Serialize(CArchive& ar)
{
    MGeometryElement::Serialize(ar);
    // The version follows the base class data and precedes the points. On loading, a number up to
    // kVersion is accepted and a higher one stops the load before any point is read.
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
    } else if (ar.readInt32() > kVersion) {
        throwFutureVersion();
    }
    for (MPoint& p : m_points)
        serializePoint(ar, p);
}

void MSimpleEllipse::scale(double factor)
{
    for (MPoint& p : m_points)
        p = scaledPoint(p, factor);
}

void MSimpleEllipse::rotate(const MPoint& centre, double degrees)
{
    // pointAt returns a reference into m_points, so the centre passed in may be one of the points
    // rewritten below. The copy keeps the pivot fixed through the loop.
    const MPoint c(centre);
    for (MPoint& p : m_points)
        p = rotatePoint(p, c, degrees);
}

void MSimpleEllipse::translate(double dx, double dy)
{
    for (MPoint& p : m_points)
        p = translatedPoint(p, dx, dy);
}

void MSimpleEllipse::reflect(const MSimpleLineSegment& mirror)
{
    for (MPoint& p : m_points)
        p = mirror.reflectPoint(p);
}

void MSimpleEllipse::rotate3D(double z, double angleX, double angleY)
{
    for (MPoint& p : m_points)
        p = projectRotatedPoint(p, z, angleX, angleY);
}

void MSimpleEllipse::mapToBasis(const MVector& u, const MVector& v)
{
    for (MPoint& p : m_points)
        p = mappedPoint(p, u, v);
}

MIntPoint MSimpleEllipse::paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const
{
    const bool exporting = isUnicodeSymbolMode();
    if (measureOnly || !painter)
        return size();
    const MIntPoint o = origin ? *origin : MIntPoint();
    const QPointF offset(o.x, o.y);
    const MPoint* P = m_points.data();
    // The extent takes in the off-curve control points too. A Bezier curve stays inside the hull
    // of its control points, so the box is never too small for the curve.
    const QPen pen = strokePen(painter, style, pointExtent(P, kPointCount, o.x, o.y));
    if (exporting) {
        // Exported pictures get true ellipses where the shape allows, which the readers draw smoothly.
        const double dB = distanceBetween(P[0], P[6]), dA = distanceBetween(P[3], P[9]);
        const QPointF c = QPointF((P[0].x + P[6].x) / 2, (P[0].y + P[6].y) / 2) + offset;
        // drawEllipse uses the painter's own pen and brush, so both are set between save and
        // restore and the caller's settings survive.
        auto drawTrue = [&](double rx, double ry) {
            painter->save();
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(c, rx, ry);
            painter->restore();
        };
        if (approxEqual(dB, dA, 4)) {
            drawTrue(dB / 2, dB / 2);
            return size();
        }
        // These are the directions of the two axes as they stand now. If they are no longer
        // perpendicular, or are turned to a slant, the code falls through to the path below.
        const double a1 = MVector(P[0], P[6]).angle(), a2 = MVector(P[3], P[9]).angle();
        if (approxEqual(angleBetweenDirections(a1, a2), 90, 4)) {
            const bool alongX = approxEqual(a1, 0, 4) || approxEqual(a1, 180, 4);
            const bool alongY = approxEqual(a1, 90, 4) || approxEqual(a1, -90, 4);
            if (alongX) {
                drawTrue(dB / 2, dA / 2);
                return size();
            }
            // After a quarter turn P0 and P6 lie one above the other, so the radii change places:
            // 200 by 100 turned by 90 degrees has dB 200 and dA 100 and is drawn with radii 50 and
            // 100.
            if (alongY) {
                drawTrue(dA / 2, dB / 2);
                return size();
            }
        }
    }
    QPainterPath path(P[0].toQPointF() + offset);
    // i takes the values 1, 4, 7 and 10. Each step adds two control points and an end point, and
    // the next quarter starts from that end.
    for (int i = 1; i + 2 < kPointCount; i += 3)
        path.cubicTo(P[i].toQPointF() + offset, P[i + 1].toQPointF() + offset, P[i + 2].toQPointF() + offset);
    // strokePath takes the pen as an argument and leaves the painter's state alone, so this branch
    // needs no save and restore.
    painter->strokePath(path, pen);
    return size();
}

bool MSimpleEllipse::bounds(
    int originX, int originY, int* left, int* right, int* bottom, int* top, bool inkBounds) const
{
    // The sums are kept in 64 bits, so adding the origin or the ink margin cannot overflow; the
    // results are clamped to int at the end.
    qint64 l = 0, r = 0, b = 0, t = 0;
    for (int i = 0; i + 3 < kPointCount; i += 3) {
        double minX, maxX, minY, maxY;
        cubicBezierBounds(m_points[size_t(i)], m_points[size_t(i + 1)], m_points[size_t(i + 2)],
            m_points[size_t(i + 3)], minX, maxX, minY, maxY, 100);
        const qint64 pl = qint64(roundToInt(minX)) + originX, pr = qint64(roundToInt(maxX)) + originX;
        const qint64 pb = qint64(roundToInt(minY)) + originY, pt = qint64(roundToInt(maxY)) + originY;
        // The first quarter sets the box instead of widening it. Starting from the zeros would
        // pull the origin into the bounds of an ellipse that lies far from it.
        if (i == 0) {
            l = pl, r = pr, b = pb, t = pt;
        } else {
            l = qMin(l, pl), r = qMax(r, pr), b = qMin(b, pb), t = qMax(t, pt);
        }
    }
    if (inkBounds) {
        // The half width is cut to a whole number: a width of 3 adds 1 on each side.
        const qint64 ink = style.width() / 2;
        l -= ink, r += ink, b -= ink, t += ink;
    }
    *left = clampToInt(l);
    *right = clampToInt(r);
    *bottom = clampToInt(b);
    *top = clampToInt(t);
    return true;
}

qint32 MSimpleEllipse::orderingKey() const
{
    const MPoint c = snappedPoint(centre());
    const double dA = verticalAxisLength(), dB = horizontalAxisLength();
    // At centre (0, 0), width 200 and height 100 give 200 + 33700 = 33900. Different ellipses can
    // share a key (437 by 99 and 100 by 100 both give 33800), so equal keys do not prove equal
    // shapes; sameGeometry does the exact job.
    return roundToInt(
        roundToMultiple(dB, 1) + 337.0 * roundToMultiple(dA, 1) + 91700.0 * c.y + 177000310.0 * c.x);
}

MPoint MSimpleEllipse::centre() const
{
    // P12 is left out because it repeats P0 and would count the left end twice.
    const MPoint* P = m_points.data();
    return MPoint((P[0].x + P[3].x + P[6].x + P[9].x) / 4, (P[0].y + P[3].y + P[6].y + P[9].y) / 4);
}

double MSimpleEllipse::horizontalAxisLength() const
{
    return distanceBetween(m_points[0], m_points[6]);
}

double MSimpleEllipse::verticalAxisLength() const
{
    return distanceBetween(m_points[3], m_points[9]);
}

bool MSimpleEllipse::sameGeometry(const MSimpleEllipse& other) const
{
    // Points are compared index by index, so an ellipse turned by 180 degrees differs from the
    // original although it covers the same curve.
    for (int i = 0; i < kPointCount; ++i)
        if (m_points[size_t(i)] != other.m_points[size_t(i)])
            return false;
    return true;
}

bool MSimpleEllipse::tangentPoint(
    int quadrant, const MPoint& from, MVector* outPoint, double* outResidual) const
{
    int first;
    // first is the index where the quarter begins. The path runs left, top, right, bottom, so the
    // upper right quarter is P3 to P6 and the lower left one P9 to P12. Another quadrant number
    // returns before either output is written.
    switch (quadrant) {
    case 1:
        first = 3;
        break;
    case 2:
        first = 0;
        break;
    case 3:
        first = 9;
        break;
    case 4:
        first = 6;
        break;
    default:
        return false;
    }
    MPoint found;
    double best = 0;
    const bool ok = bezierTangentPointFrom(m_points[size_t(first)], m_points[size_t(first + 1)],
        m_points[size_t(first + 2)], m_points[size_t(first + 3)], from, found, best);
    // Both outputs are optional, and they are filled even when ok is false.
    if (outPoint)
        outPoint->set(found.x, found.y);
    if (outResidual)
        *outResidual = best;
    return ok;
}
