/*
 * Keeps an ordered list of points and gives the elements built on it their storage, transforms,
 * extent and comparison. Each transform overwrites the points in place, one by one, so their count
 * and order stay as they were. Loading fills a separate vector and replaces the list in its last
 * step.
 */
#include "figures/mpointlistelement.h"

#include "figures/mfiguredata.h"
#include "figures/mfigurepoints.h"
#include "figures/msimplelinesegment.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"

#include <memory>

namespace {
// A later point is a two-byte class reference and its 20-byte record.
constexpr qint64 kMinStoredPointBytes = 22;
} // namespace

MPointListElement::MPointListElement(const CString& name)
    : MGeometryElement(name)
{
}

MPointListElement::MPointListElement(const MPointListElement& other)
    : MGeometryElement(other)
    , m_points(other.m_points)
{
}

void MPointListElement::serializePoints(CArchive& ar)
{
    MGeometryElement::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeElementCount(qint64(m_points.size()));
        // The points themselves, not temporaries: the archive maps objects by address.
        for (const MPoint& p : m_points)
            ar.writeOwnedObject(&p);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    const int count = ar.readElementCount();
    // Weighs the count against the least space its points can take, 22,000 bytes for 1,000 points,
    // before the reserve sets memory aside for it.
    ar.requireItems(count, kMinStoredPointBytes);
    std::vector<MPoint> loaded;
    loaded.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<MPoint> p(ar.readObjectOf<MPoint>());
        // A null reference is skipped without error, so the list can end up shorter than the
        // stored count.
        if (!p)
            continue;
        requireFinite(p->x);
        requireFinite(p->y);
        loaded.push_back(*p);
    }
    // Until here the old points are intact, so an exception during reading leaves them in place;
    // the element record was read earlier and may already have changed.
    m_points = std::move(loaded);
}

void MPointListElement::scale(double factor)
{
    for (MPoint& p : m_points)
        p = scaledPoint(p, factor);
}

void MPointListElement::rotate(const MPoint& centre, double degrees)
{
    // The centre may be one of these points; without the copy it would move when its turn came and
    // the later points would turn about another place.
    const MPoint c(centre);
    for (MPoint& p : m_points)
        p = rotatePoint(p, c, degrees);
}

void MPointListElement::translate(double dx, double dy)
{
    for (MPoint& p : m_points)
        p = translatedPoint(p, dx, dy);
}

void MPointListElement::reflect(const MSimpleLineSegment& mirror)
{
    const MSimpleLineSegment m(mirror.startPoint(), mirror.endPoint());
    for (MPoint& p : m_points)
        p = m.reflectPoint(p);
}

void MPointListElement::rotate3D(double z, double angleX, double angleY)
{
    for (MPoint& p : m_points)
        p = projectRotatedPoint(p, z, angleX, angleY);
}

void MPointListElement::mapToBasis(const MVector& u, const MVector& v)
{
    const MVector cu(u), cv(v);
    for (MPoint& p : m_points)
        p = mappedPoint(p, cu, cv);
}

bool MPointListElement::bounds(
    int originX, int originY, int* left, int* right, int* bottom, int* top, bool /*inkBounds*/) const
{
    return boundsOf(m_points, originX, originY, left, right, bottom, top);
}

bool MPointListElement::boundsOf(
    const std::vector<MPoint>& points, int originX, int originY, int* left, int* right, int* bottom, int* top)
{
    if (points.empty())
        return false;
    int l = 0, r = 0, b = 0, t = 0;
    bool first = true;
    for (const MPoint& p : points) {
        // The origin is added before truncating: origin 10 with -0.5 gives 9.5 and so 9, where
        // truncating first would give 10.
        const int x = truncToInt(originX + p.x), y = truncToInt(originY + p.y);
        if (first) {
            l = r = x;
            b = t = y;
            first = false;
        } else {
            l = qMin(l, x), r = qMax(r, x), b = qMin(b, y), t = qMax(t, y);
        }
    }
    *left = l;
    *right = r;
    *bottom = b;
    *top = t;
    return true;
}

void MPointListElement::moveAllPointsTo(MPointListElement& target, bool reversed)
{
    // A vector may not insert its own range into itself, and the clear below would then lose the
    // points.
    if (&target == this)
        return;
    if (reversed)
        target.m_points.insert(target.m_points.end(), m_points.rbegin(), m_points.rend());
    else
        target.m_points.insert(target.m_points.end(), m_points.begin(), m_points.end());
    m_points.clear();
}

bool MPointListElement::sameSequence(const std::vector<MPoint>& a, const std::vector<MPoint>& b)
{
    if (a.size() != b.size())
        return false;
    // Both directions are tested in one pass that stops once both have failed. 1,2,3 against 3,2,1
    // fails forward at once but holds backward; against 2,3,1 both fail, so a closed outline
    // started at another point counts as different.
    bool forward = true, backward = true;
    const size_t n = a.size();
    for (size_t i = 0; i < n && (forward || backward); ++i) {
        forward = forward && a[i] == b[i];
        backward = backward && a[i] == b[n - 1 - i];
    }
    return forward || backward;
}
