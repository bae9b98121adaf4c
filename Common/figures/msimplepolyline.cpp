/*
 * Draws an inherited list of points as an open line and can thin it out. paint shifts the points
 * by the origin into a buffer that is reused from one call to the next, and removeStraightVertices
 * replaces the list with a shorter one. The archive holds the points alone, not the buffer.
 */
#include "figures/msimplepolyline.h"

#include "figures/mstrokepen.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"

#include <QPainter>

KELBOR_IMPLEMENT_SERIAL(MSimplePolyLine, CObject, 1)

MSimplePolyLine::MSimplePolyLine(const CString& name)
    : MPointListElement(name)
{
}

MSimplePolyLine::MSimplePolyLine(const MSimplePolyLine& other)
    : MPointListElement(other)
{
}

void MSimplePolyLine::Serialize(CArchive& ar)
{
    serializePoints(ar);
}

MIntPoint MSimplePolyLine::paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const
{
    const size_t n = m_points.size();
    if (!measureOnly && painter && n > 1) {
        const MIntPoint o = origin ? *origin : MIntPoint();
        // After points have been removed, the buffer still holds old entries beyond n, so
        // drawPolyline must be given n and not the buffer size. The buffer is changed inside a
        // const method, so one object must not be painted from two threads at once.
        if (m_cache.size() < n)
            m_cache.resize(n);
        for (size_t i = 0; i < n; ++i)
            m_cache[i] = QPointF(o.x + m_points[i].x, o.y + m_points[i].y);
        painter->save();
        painter->setPen(strokePen(painter, style, pointExtent(m_points.data(), n, o.x, o.y)));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(m_cache.data(), int(n));
        painter->restore();
    }
    return size();
}

bool MSimplePolyLine::firstPoint(MVector& out) const
{
    if (m_points.empty())
        return false;
    out = m_points.front();
    return true;
}

bool MSimplePolyLine::lastPoint(MVector& out) const
{
    if (m_points.empty())
        return false;
    out = m_points.back();
    return true;
}

void MSimplePolyLine::removeStraightVertices(double thresholdDegrees)
{
    const size_t n = m_points.size();
    if (n < 3)
        return;
    // One pass: removing a point only changes the neighbour before the next candidate, which is the last
    // point kept.  Shading boundaries have tens of thousands of points.
    std::vector<MPoint> kept;
    kept.reserve(n);
    kept.push_back(m_points[0]);
    for (size_t i = 1; i + 1 < n; ++i)
        if (!(angleAtVertex(kept.back(), m_points[i], m_points[i + 1]) > thresholdDegrees))
            kept.push_back(m_points[i]);
    kept.push_back(m_points[n - 1]);
    m_points = std::move(kept);
}

bool MSimplePolyLine::sameGeometry(const MSimplePolyLine& other) const
{
    return sameSequence(m_points, other.m_points);
}
