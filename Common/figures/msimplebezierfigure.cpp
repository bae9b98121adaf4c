/*
 * Draws, measures and extends a path of joined cubic pieces held in one flat point list, where the
 * end of each piece is also the start of the next. The adding methods append three points per
 * piece after the first point, and the reading methods go through usablePointCount, so an
 * incomplete tail is not taken for a piece. addFittedCurve computes its control points first and
 * then hands them to addCurve.
 */
#include "figures/msimplebezierfigure.h"

#include "figures/mbezierfit.h"
#include "figures/mfiguredata.h"
#include "figures/mstrokepen.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"

#include <QPainter>
#include <QPainterPath>

KELBOR_IMPLEMENT_SERIAL(MSimpleBezierFigure, CObject, 1)

MSimpleBezierFigure::MSimpleBezierFigure(const CString& name)
    : MPointListElement(name)
{
}

MSimpleBezierFigure::MSimpleBezierFigure(const MSimpleBezierFigure& other)
    : MPointListElement(other)
{
}

void MSimpleBezierFigure::Serialize(CArchive& ar)
{
    serializePoints(ar);
}

int MSimpleBezierFigure::usablePointCount() const
{
    const int n = pointCount();
    // 5 points are read as 4 and 2 as 1, while 3 stay 3: those make no piece but still count for
    // the bounds.
    return n % 3 == 2 ? n - 1 : n;
}

MPoint MSimpleBezierFigure::pointAt(int index) const
{
    if (index < 0 || index >= usablePointCount())
        return MPoint(0, 0);
    // Returned by value, so the result stays valid when the list grows later.
    return m_points[size_t(index)];
}

std::vector<MPoint> MSimpleBezierFigure::usablePoints() const
{
    return std::vector<MPoint>(m_points.begin(), m_points.begin() + usablePointCount());
}

MIntPoint MSimpleBezierFigure::paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const
{
    if (!measureOnly && painter) {
        // Must come before the path is started, which reads the first point.
        if (usablePointCount() == 0)
            return MIntPoint(0, 0);
        const MIntPoint o = origin ? *origin : MIntPoint();
        const QPointF offset(o.x, o.y);
        QPainterPath path(m_points[0].toQPointF() + offset);
        const int pieces = pieceCount();
        for (int i = 0; i < pieces; ++i) {
            // Piece i starts at point 3i, which is already the path's current position, so only
            // the next three are passed. With 7 points there are 2 pieces, and the second uses
            // points 4, 5 and 6.
            const size_t k = size_t(3 * i);
            path.cubicTo(m_points[k + 1].toQPointF() + offset, m_points[k + 2].toQPointF() + offset,
                m_points[k + 3].toQPointF() + offset);
        }
        painter->strokePath(
            path, strokePen(painter, style, pointExtent(m_points.data(), m_points.size(), o.x, o.y)));
    }
    return size();
}

bool MSimpleBezierFigure::bounds(
    int originX, int originY, int* left, int* right, int* bottom, int* top, bool /*inkBounds*/) const
{
    const int usable = usablePointCount();
    if (usable == 0)
        return false;
    const int pieces = pieceCount();
    if (pieces == 0) {
        // Too short for a piece: the points themselves.
        return boundsOf(usablePoints(), originX, originY, left, right, bottom, top);
    }
    qint64 l = 0, r = 0, b = 0, t = 0;
    for (int i = 0; i < pieces; ++i) {
        const size_t k = size_t(3 * i);
        double minX, maxX, minY, maxY;
        // Bounds the curve, not its control points: with points (0, 0), (0, 100), (100, 100) and
        // (100, 0) the top is 75, although the control points reach 100.
        cubicBezierBounds(
            m_points[k], m_points[k + 1], m_points[k + 2], m_points[k + 3], minX, maxX, minY, maxY, 100);
        const qint64 pl = qint64(roundToInt(minX)) + originX, pr = qint64(roundToInt(maxX)) + originX;
        const qint64 pb = qint64(roundToInt(minY)) + originY, pt = qint64(roundToInt(maxY)) + originY;
        // The first piece sets the box. Starting from the zeros above would pull the origin into
        // the bounds of a path that lies elsewhere.
        if (i == 0) {
            l = pl, r = pr, b = pb, t = pt;
        } else {
            l = qMin(l, pl), r = qMax(r, pr), b = qMin(b, pb), t = qMax(t, pt);
        }
    }
    *left = clampToInt(l);
    *right = clampToInt(r);
    *bottom = clampToInt(b);
    *top = clampToInt(t);
    return true;
}

qint32 MSimpleBezierFigure::orderingKey() const
{
    return wrapAdd(usablePointCount(), wrapMul(2, MGeometryElement::orderingKey()));
}

void MSimpleBezierFigure::addCurve(const MPoint& start, const MPoint& c1, const MPoint& c2, const MPoint& end)
{
    // The first call leaves 4 points, the next 7, then 10. The arguments must not refer to
    // elements of this list, because a push may move its storage.
    if (m_points.empty())
        m_points.push_back(start);
    m_points.push_back(c1);
    m_points.push_back(c2);
    m_points.push_back(end);
}

void MSimpleBezierFigure::continueCurve(const MPoint& c1, const MPoint& c2, const MPoint& end)
{
    // Without a start point, three points more would be read as a start and two controls, shifting
    // the role of each later point.
    if (m_points.empty())
        return;
    m_points.push_back(c1);
    m_points.push_back(c2);
    m_points.push_back(end);
}

bool MSimpleBezierFigure::addFittedCurve(const MPoint& start, const MVector& startTangent, const MPoint& mid,
    const MVector& endTangent, const MPoint& end, double t)
{
    MPoint p0, c1, c2, p3;
    const bool fitted
        = fitBezierWithTangents(start, startTangent, mid, endTangent, end, &p0, &c1, &c2, &p3, t);
    // The fallback also fills all four points, so a piece is added either way and false does not
    // mean that the path is unchanged.
    if (!fitted)
        chordBezier(start, end, &p0, &c1, &c2, &p3);
    // On a path that already has points p0 is dropped and the piece begins at the current last
    // point. The start passed in should therefore be that point, or the curve will differ from the
    // one fitted.
    addCurve(p0, c1, c2, p3);
    return fitted;
}

bool MSimpleBezierFigure::sameGeometry(const MSimpleBezierFigure& other) const
{
    return sameSequence(usablePoints(), other.usablePoints());
}
