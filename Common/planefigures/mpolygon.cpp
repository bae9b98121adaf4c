/*
 * Keeps a closed polygon as a ring of line figures and derives its vertices, measures and
 * placement from them. No vertex list is stored: vertex i is the start of side i, and m_count
 * tells how many of the leading children are sides, so code that adds or removes a side must keep
 * the count and the child order in step. A reflection turns the sides round, so adding or moving a
 * vertex first asks which way they run. Measures are worked out afresh from the sides on each
 * call.
 */
#include "planefigures/mpolygon.h"

#include "figures/mfiguredata.h"
#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MPolygon, MShape, 1)

MPolygon::MPolygon(const CString& name)
    : MShape(name)
{
}

MPolygon::MPolygon(int vertexCount, double sideLength, const CString& name)
    : MShape(name)
{
    const std::unique_ptr<MSimplePolygon> points
        = MSimplePolygon::regular(vertexCount, sideLength, false, "Assisting MPolygon::MPolygon");
    setFromSimplePolygon(*points);
}

// The count has to travel with the copied children; without it the copy would hold the side
// figures but report no vertices.
MPolygon::MPolygon(const MPolygon& other)
    : MShape(other)
    , m_count(other.m_count)
{
}

void MPolygon::copyFrom(const MPolygon& other)
{
    if (this == &other)
        return;
    MShape::operator=(other);
    m_count = other.m_count;
}

void MPolygon::Serialize(CArchive& ar)
{
    // The children come before the count in the record, because loading checks the count against
    // the children already read.
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeInt32(m_count);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    const qint32 count = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    // The count is trusted nowhere else: every side it names must be a line figure with its line.
    m_count = 0;
    if (count < 0 || count > childCount())
        MFigureDataError().raise();
    for (int i = 0; i < count; ++i) {
        const auto* s = childAtAs<MLineSegment>(i);
        if (!s || !s->segment())
            MArchiveUnexpectedClass().raise();
    }
    m_count = count;
}

void MPolygon::reflect(const MSimpleLineSegment& mirror)
{
    // Take a triangle with vertices 1, 2, 3. Reversed, its side 1 starts at the image of vertex 2,
    // side 2 at that of 3 and side 3 at that of 1, so those become vertices 1, 2 and 3. A second
    // reflection restores the original numbering.
    MShape::reflect(mirror);
    for (int i = 1; i <= m_count; ++i)
        if (MLineSegment* s = side(i))
            s->reverse();
}

CString MPolygon::sideName(int i) const
{
    CString text;
    text.format("%s Side %i", name().constData(), i);
    return text;
}

// ---- Building ----

void MPolygon::addVertex(const MPoint& p)
{
    if (m_count == 0) {
        insertChildAt(0, new MLineSegment(p, p, name() + " Side 1"));
        m_count = 1;
        return;
    }
    // The side that closes the polygon back to vertex 1: the last one as built, the first one after
    // a reflection.
    MLineSegment* closing = side(sidesRunForward() ? m_count : 1);
    if (!closing)
        return;
    // Splits the closing side at p. Adding A, B, C gives A-A, then A-B and B-A, then A-B, B-C and
    // C-A. On a reflected polygon q is the last vertex instead of vertex 1, and the new side runs
    // from p back to it, which keeps the reversed order intact.
    const MPoint q = closing->endPoint();
    closing->setEndPoint(p);
    ++m_count;
    // Inserting right behind the existing sides, rather than at the end, keeps marks and labels
    // out of the range that m_count covers.
    insertChildAt(m_count - 1, new MLineSegment(p, q, sideName(m_count)));
}

void MPolygon::setFromSimplePolygon(const MSimplePolygon& points)
{
    // Only the old sides go; other children stay and slide back behind the new sides, which are
    // inserted from position 0 upwards.
    deleteSides();
    const std::vector<MPoint>& p = points.points();
    const int m = int(p.size());
    if (m == 0)
        return;
    if (m == 1) {
        insertChildAt(0, new MLineSegment(p[0], p[0], name() + " Side 1"));
        m_count = 1;
        return;
    }
    for (int i = 1; i < m; ++i)
        insertChildAt(i - 1, new MLineSegment(p[size_t(i - 1)], p[size_t(i)], sideName(i)));
    insertChildAt(m - 1, new MLineSegment(p[size_t(m - 1)], p[0], sideName(m)));
    m_count = m;
}

void MPolygon::deleteSides()
{
    // Each removal moves the next side to position 0, so the index stays fixed while the counter
    // runs.
    for (int i = 0; i < m_count && childCount() > 0; ++i)
        takeChildAt(0);
    m_count = 0;
}

// ---- Access ----

MLineSegment* MPolygon::side(int i) const
{
    if (i <= 0 || i > m_count)
        return nullptr;
    return childAtAs<MLineSegment>(i - 1);
}

bool MPolygon::vertexAt(int i, MPoint& out) const
{
    // On failure out keeps its old value, which vertex() uses to return the default point.
    const MLineSegment* s = side(i);
    if (!s || !s->segment())
        return false;
    out = s->startPoint();
    return true;
}

MPoint MPolygon::vertex(int i) const
{
    MPoint p;
    vertexAt(i, p);
    return p;
}

bool MPolygon::sidesRunForward() const
{
    // With one or two sides both directions look the same, so they count as forward. From three
    // on, a reversed side 1 ends at the last vertex. If vertex 2 lies on that same point, the end
    // fits both readings and forward wins.
    if (m_count < 3)
        return true;
    const MLineSegment* first = side(1);
    return !first || !(first->endPoint() == vertex(m_count)) || first->endPoint() == vertex(2);
}

int MPolygon::incomingSide(int i) const
{
    // With four sides, vertex 1 is reached by side 4 as built and by side 2 after a reflection;
    // vertex 4 is reached by side 3 or by side 1.
    if (sidesRunForward())
        return i == 1 ? m_count : i - 1;
    return i == m_count ? 1 : i + 1;
}

void MPolygon::setVertex(int i, const MPoint& p)
{
    MLineSegment* own = side(i);
    // Both sides are looked up before either moves, because the direction test compares end points
    // and could answer differently halfway through. A lone vertex has the same side in both roles,
    // so both its ends move.
    MLineSegment* arriving = side(incomingSide(i));
    if (!own || !arriving)
        return;
    own->setStartPoint(p);
    arriving->setEndPoint(p);
}

bool MPolygon::angleVertices(int i, MPoint& prev, MPoint& v, MPoint& next) const
{
    if (i <= 0 || i > m_count || m_count <= 2)
        return false;
    v = vertex(i);
    prev = vertex(i == 1 ? m_count : i - 1);
    next = vertex(i == m_count ? 1 : i + 1);
    return true;
}

MLineSegment* MPolygon::sideJoining(int a, int b) const
{
    MLineSegment* sa = side(a);
    MLineSegment* sb = side(b);
    if (!sa || !sb)
        return nullptr;
    // For neighbours 1 and 2 this finds side 1 on a polygon as built, while the second test finds
    // side 2 on a reflected one. The points must match exactly.
    if (sa->endPoint() == sb->startPoint())
        return sa;
    if (sb->endPoint() == sa->startPoint())
        return sb;
    return nullptr;
}

// ---- Measures ----

double MPolygon::perimeter() const
{
    double sum = 0;
    for (int i = 1; i <= m_count; ++i)
        if (const MLineSegment* s = side(i))
            sum += s->length();
    return sum;
}

double MPolygon::area() const
{
    if (m_count < 3)
        return 0.0;
    double twice = 0;
    // Starting from the last vertex includes the closing edge in the sum. A clockwise rectangle of
    // 200 by 100 sums to -40000; dropping the sign and halving gives 20000.
    MPoint a = vertex(m_count);
    for (int i = 1; i <= m_count; ++i) {
        const MPoint b = vertex(i);
        twice += a.x * b.y - b.x * a.y;
        a = b;
    }
    return std::fabs(twice) / 2;
}

MPoint MPolygon::centroid() const
{
    if (m_count <= 0)
        return MPoint();
    double x = 0, y = 0;
    for (int i = 1; i <= m_count; ++i) {
        const MPoint v = vertex(i);
        x += v.x;
        y += v.y;
    }
    return MPoint(x / m_count, y / m_count);
}

double MPolygon::interiorAngle(int i) const
{
    MPoint prev, v, next;
    if (!angleVertices(i, prev, v, next))
        return 0.0;
    return angleAtVertex(prev, v, next);
}

namespace {
// The number 1..n whose value wins by better (strictly, so ties keep the lower number); 1 for n = 0.
template <class Value, class Better> int bestIndex(int n, Value value, Better better)
{
    int best = 1;
    for (int i = 2; i <= n; ++i)
        if (better(value(i), value(best)))
            best = i;
    return best;
}
} // namespace

int MPolygon::longestSideIndex() const
{
    return bestIndex(
        m_count, [this](int i) { return side(i) ? side(i)->length() : 0.0; }, std::greater<double>());
}

int MPolygon::shortestSideIndex() const
{
    return bestIndex(
        m_count, [this](int i) { return side(i) ? side(i)->length() : 0.0; }, std::less<double>());
}

// Without sides the index is 1, side(1) is null and the result is 0.
double MPolygon::shortestSideLength() const
{
    const MLineSegment* s = side(shortestSideIndex());
    return s ? s->length() : 0.0;
}

int MPolygon::leftmostVertex() const
{
    return bestIndex(
        m_count, [this](int i) { return vertex(i).x; }, std::less<double>());
}

int MPolygon::rightmostVertex() const
{
    return bestIndex(
        m_count, [this](int i) { return vertex(i).x; }, std::greater<double>());
}

int MPolygon::topVertex() const
{
    return bestIndex(
        m_count, [this](int i) { return vertex(i).y; }, std::greater<double>());
}

int MPolygon::bottomVertex() const
{
    return bestIndex(
        m_count, [this](int i) { return vertex(i).y; }, std::less<double>());
}

// A reflex corner competes with its explement, so one of 270 degrees counts as 90 here.
int MPolygon::largestAngleVertex() const
{
    return bestIndex(
        m_count, [this](int i) { return interiorAngle(i); }, std::greater<double>());
}

bool MPolygon::hasExtremeAngle(double minAngle, double flatMargin) const
{
    for (int i = 1; i <= m_count; ++i) {
        const double a = interiorAngle(i);
        // With limits 20 and 10, angles below 20 or above 170 count. One or two vertices give
        // angles of 0, so a positive minAngle then makes this true; no vertices give false.
        if (a < minAngle || a > 180 - flatMargin)
            return true;
    }
    return false;
}

bool MPolygon::isReflexVertex(int i) const
{
    if (i <= 0 || i > m_count || m_count == 3)
        return false;
    const MPoint prev = vertex(i == 1 ? m_count : i - 1);
    const MPoint next = vertex(i == m_count ? 1 : i + 1);
    // In the clockwise outline (0, 0), (0, 100), (50, 20), (100, 100), (100, 0) the neighbours of
    // vertex 3 have their midpoint at (50, 100), left of side 3, so the corner is reflex. This
    // depends on the interior lying to the right of the sides.
    const MPoint m = midpoint(prev, next);
    const MLineSegment* own = side(i);
    const MLineSegment* arriving = side(incomingSide(i));
    return (own && own->hasOnLeft(m)) || (arriving && arriving->hasOnLeft(m));
}

bool MPolygon::hasReflexVertex() const
{
    for (int i = 1; i <= m_count; ++i)
        if (isReflexVertex(i))
            return true;
    return false;
}

bool MPolygon::isSelfIntersecting() const
{
    if (m_count <= 3)
        return false;
    for (int i = 1; i <= m_count; ++i) {
        // Starting at i + 2 skips the neighbour, which always shares a vertex. Four sides leave
        // just the pairs 1-3 and 2-4.
        for (int j = i + 2; j <= m_count; ++j) {
            // Sides 1 and n meet at vertex 1.
            if (i == 1 && j == m_count)
                continue;
            const MLineSegment* a = side(i);
            const MLineSegment* b = side(j);
            MPoint crossing;
            if (a && b && a->intersects(*b, crossing))
                return true;
        }
    }
    return false;
}

bool MPolygon::containsPoint(const MPoint& p) const
{
    // This intersects half planes, so it describes the inside of a convex polygon. Points on the
    // boundary are contained, and a polygon without sides contains every point.
    for (int i = 1; i <= m_count; ++i)
        if (const MLineSegment* s = side(i))
            if (s->hasOnLeft(p))
                return false;
    return true;
}

void MPolygon::vertexKeys(int& k1, int& k2, int& k3) const
{
    int* keys[] = {&k1, &k2, &k3};
    for (int i = 1; i <= 3; ++i) {
        MPoint v;
        if (vertexAt(i, v))
            *keys[i - 1] = 100 * roundToInt(v.x) + roundToInt(v.y);
    }
}

// ---- Placement ----

void MPolygon::levelSide(int i)
{
    const MLineSegment* s = side(i);
    if (!s)
        return;
    const MPoint pivot = s->startPoint();
    // A side pointing at 60 degrees is turned by 120 to point at 180. Its right-hand side is then
    // up, so the interior stands above it.
    rotate(pivot, 180 - s->direction().angle());
}

void MPolygon::centerAtOrigin()
{
    const MPoint c = centroid();
    translate(-c.x, -c.y);
}

bool MPolygon::snapVerticesToGrid(double dx, double dy)
{
    for (int i = 1; i <= m_count; ++i)
        setVertex(i, snapToGrid(vertex(i), dx, dy));
    // The comparison waits until every vertex has moved. A false result is only a report: the
    // vertices stay on their grid points.
    for (int i = 1; i <= m_count; ++i)
        for (int j = i + 1; j <= m_count; ++j)
            if (vertex(i) == vertex(j))
                return false;
    return true;
}
