/*
 * Adds a fill flag to an inherited list of points and draws the result as a closed polygon.
 * regular generates the points by walking round the sides; otherwise callers add them one by one.
 * Painting, the ordering key and the archive use both the points and the flag, whereas
 * sameGeometry looks at the points alone.
 */
#include "figures/msimplepolygon.h"

#include "figures/mfiguredata.h"
#include "figures/mfigurepoints.h"
#include "figures/mstrokepen.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"

#include <QPainter>
#include <QVector>

KELBOR_IMPLEMENT_SERIAL(MSimplePolygon, CObject, 1)

MSimplePolygon::MSimplePolygon(bool filled, const CString& name)
    : MPointListElement(name)
    , m_filled(filled)
{
}

MSimplePolygon::MSimplePolygon(int vertexCount, double sideLength, bool filled, const CString& name)
    : MPointListElement(name)
    , m_filled(filled)
{
    if (vertexCount <= 0)
        return;
    MPoint v(0, 0);
    MVector step(-sideLength, 0);
    const double angle = -360.0 / vertexCount;
    m_points.reserve(size_t(vertexCount));
    // Each pass stores the current vertex, then turns the step and walks one side. Four sides of
    // length 10 give (0, 0), (0, 10), (10, 10), (10, 0); the last step returns to the origin,
    // which is not stored again.
    for (int i = 0; i < vertexCount; ++i) {
        m_points.push_back(v);
        step = step.rotated(angle);
        v = v + step;
    }
}

std::unique_ptr<MSimplePolygon> MSimplePolygon::regular(
    int vertexCount, double sideLength, bool filled, const CString& name)
{
    return std::unique_ptr<MSimplePolygon>(new MSimplePolygon(vertexCount, sideLength, filled, name));
}

MSimplePolygon::MSimplePolygon(const MSimplePolygon& other)
    : MPointListElement(other)
    , m_filled(other.m_filled)
{
}

void MSimplePolygon::Serialize(CArchive& ar)
{
    serializePoints(ar);
    if (ar.isStoring()) {
        ar.writeInt32(m_filled ? 1 : 0);
        return;
    }
    const qint32 filled = ar.readInt32();
    // The check comes before the assignment, so a value read past the end of the archive never
    // reaches m_filled.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    m_filled = filled != 0;
}

MIntPoint MSimplePolygon::paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const
{
    if (!measureOnly && painter && m_points.size() > 2) {
        const MIntPoint o = origin ? *origin : MIntPoint();
        QVector<QPointF> corners;
        corners.reserve(int(m_points.size()));
        for (const MPoint& p : m_points)
            corners.append(QPointF(o.x + p.x, o.y + p.y));
        painter->save();
        painter->setPen(strokePen(painter, style, pointExtent(m_points.data(), m_points.size(), o.x, o.y)));
        if (m_filled)
            painter->setBrush(style.brush());
        else
            painter->setBrush(Qt::NoBrush);
        painter->drawPolygon(corners.constData(), corners.size(), Qt::OddEvenFill);
        painter->restore();
    }
    return size();
}

qint32 MSimplePolygon::orderingKey() const
{
    // Unsigned arithmetic lets the product wrap without undefined behaviour. XOR ignores order, so
    // the same vertices listed from another starting corner give the same key. Equal snapped
    // vertices cancel in pairs, but the count still tells such polygons apart.
    quint32 h = quint32(pointCount()) * 110117u;
    for (const MPoint& p : m_points) {
        const MPoint s = snappedPoint(p);
        h ^= quint32(roundToInt(214700.0 * s.x + s.y));
    }
    return qint32(m_filled ? ~h : h);
}

bool MSimplePolygon::pointAt(int index, MVector& out) const
{
    // Negative indices must be caught before the cast to size_t, which would turn them into huge
    // ones.
    if (index < 0 || index >= pointCount())
        return false;
    out = m_points[size_t(index)];
    return true;
}

bool MSimplePolygon::sameGeometry(const MSimplePolygon& other) const
{
    if (pointCount() != other.pointCount())
        return false;
    // Each point is looked up in the whole other list, so the cost grows with the square of the
    // count; the count test above settles many cases cheaply.
    for (const MPoint& p : m_points) {
        bool found = false;
        for (const MPoint& q : other.m_points)
            if (p == q) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}
