/*
 * Projects a polygon base and a point above its centroid, then joins each base vertex to that
 * point. build adds the base first and the edges after it, and the other methods rely on this:
 * they take child 0 as the base and the end of child 1 as the apex. Hidden parts are found by
 * testing each drawn base side against the drawn apex. The height and the base model are kept for
 * saving but are not read back to redraw.
 */
#include "solids/mpyramid.h"

#include "solids/msolidparts.h"

#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MPyramid, MShape, 1)

MPyramid::MPyramid(const CString& name)
    : MShape(name)
{
}

MPyramid::MPyramid(const MPolygon& base, double height, double tilt, const CString& name)
    : MShape(name)
{
    build(base, height, tilt, name);
}

MPyramid::MPyramid(const MPyramid& other)
    : MShape(other)
    , m_height(other.m_height)
    , m_tilt(other.m_tilt)
    , m_baseModel(other.m_baseModel)
{
}

void MPyramid::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeDouble(m_height);
        ar.writeDouble(m_tilt);
        m_baseModel.Serialize(ar);
        return;
    }
    if (solidparts::readInt32Checked(ar) > kVersion)
        throwFutureVersion();
    m_height = solidparts::readFiniteDouble(ar);
    m_tilt = solidparts::readFiniteDouble(ar);
    m_baseModel.Serialize(ar);
    checkLoadedDrawing();
}

void MPyramid::checkLoadedDrawing() const
{
    if (childCount() == 0)
        return;
    const MPolygon* base = drawnBase();
    if (!base)
        MArchiveUnexpectedClass().raise();
    // The drawn base, not the stored model, says how many edges must follow it.
    for (int i = 1; i <= base->vertexCount(); ++i) {
        const MLineSegment* edge = lateralEdge(i);
        if (!edge || !edge->segment())
            MArchiveUnexpectedClass().raise();
    }
}

MLineSegment* MPyramid::lateralEdge(int i) const
{
    // Edge i is child i, so 0 would look up the base.
    if (i < 1)
        return nullptr;
    return childAtAs<MLineSegment>(i);
}

void MPyramid::build(const MPolygon& base, double height, double tilt, const CString& name)
{
    // A second build replaces the drawing rather than piling a new one on top.
    deleteAllChildren();
    m_height = height;
    m_tilt = approxEqual(tilt, 0.0) ? randomInt(20, 65) : tilt;
    // Kept before the finite check, so a build that draws nothing still stores its input.
    m_baseModel.copyFrom(base);
    const MPoint c = base.centroid();
    // One flag gathers the height, tilt, centroid and every vertex. It is tested before any child
    // is added, so a bad value leaves no partial drawing.
    bool finite = std::isfinite(height) && std::isfinite(m_tilt) && std::isfinite(c.x) && std::isfinite(c.y);
    // The depth starts from the apex, and the base vertices can only raise it.
    double nearest = solidparts::viewDepth(c.x, c.y, height, m_tilt, 0);
    for (int i = 1; i <= base.vertexCount(); ++i) {
        const MPoint v = base.vertex(i);
        finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
        nearest = qMax(nearest, solidparts::viewDepth(v.x, v.y, 0, m_tilt, 0));
    }
    if (!finite)
        return;
    const double f = solidparts::nearViewScale(nearest);

    auto drawn = std::make_unique<MPolygon>(base);
    drawn->setName(name + " Base");
    if (f != 1.0)
        drawn->scale(f);
    // The apex is projected on its own, with the same scale and tilt as the base. If the two
    // differed, the edges would meet at a point that does not belong to the drawn base.
    const MPoint apexPoint = projectRotatedXYZ(c.x * f, c.y * f, height * f, 0, m_tilt, 0);
    drawn->rotate3D(0, m_tilt, 0);
    MPolygon* b = addChild(std::move(drawn));

    const int n = b->vertexCount();
    for (int i = 1; i <= n; ++i) {
        CString edgeName;
        edgeName.format("%s Edge %i", this->name().constData(), i);
        MLineSegment* edge = addChild(std::make_unique<MLineSegment>(b->vertex(i), apexPoint, edgeName));
        // Edge i touches sides i - 1 and i; with four vertices, edge 1 touches sides 4 and 1. The
        // side test needs child 1 for the apex, so the edge is added before asking.
        if (isBaseSideHidden(i == 1 ? n : i - 1) && isBaseSideHidden(i))
            solidparts::applyHiddenStyle(*edge);
    }
    for (int j = 1; j <= n; ++j)
        if (isBaseSideHidden(j))
            if (MLineSegment* side = b->side(j))
                solidparts::applyHiddenStyle(*side);
    // Undoes the scaling by f, which was needed only for the projection.
    if (f != 1.0)
        MShape::scale(1.0 / f);
}

MPoint MPyramid::apex() const
{
    // Each edge is built from base vertex to apex, so its end point is the apex.
    if (const auto* edge = childAtAs<MLineSegment>(1))
        return edge->endPoint();
    return MPoint(0, 0);
}

bool MPyramid::isBaseSideHidden(int j) const
{
    const MPolygon* base = drawnBase();
    // Read from child 1 directly rather than through apex(), so a missing edge means not hidden
    // instead of an apex at (0, 0).
    const auto* edge = childAtAs<MLineSegment>(1);
    if (!base || !edge)
        return false;
    const MLineSegment* side = base->side(j);
    return side && side->hasOnLeft(edge->endPoint());
}

bool MPyramid::hasNarrowEdgeAngle(double minDegrees) const
{
    const MPolygon* base = drawnBase();
    if (!base)
        return false;
    // A virtual call, so a derived class's own apex is the one measured.
    const MPoint top = apex();
    const int n = base->vertexCount();
    for (int i = 1; i <= n; ++i) {
        const MPoint v = base->vertex(i);
        // Both neighbours wrap around: with n = 4, vertex 4 is followed by 1, and vertex 1 is
        // preceded by 4. An angle equal to minDegrees counts as narrow.
        if (minDegrees >= angleAtVertex(top, v, base->vertex(i % n + 1)))
            return true;
        if (minDegrees >= angleAtVertex(top, v, base->vertex(i == 1 ? n : i - 1)))
            return true;
    }
    return false;
}

bool MPyramid::isApexOverBase() const
{
    const MPolygon* base = drawnBase();
    return base && base->containsPoint(apex());
}

bool MPyramid::isApexInBaseBounds(const MShape& solid)
{
    // Any element will do as child 0, since only its bounds are needed.
    const MGeometryElement* base = solid.childAt(0);
    const auto* edge = solid.childAtAs<MLineSegment>(1);
    if (!base || !edge)
        return false;
    int left = 0, right = 0, bottom = 0, top = 0;
    if (!base->bounds(0, 0, &left, &right, &bottom, &top, false))
        return false;
    const MPoint a = edge->endPoint();
    // A looser test than isApexOverBase: a point in a corner of the bounding box passes here even
    // when it lies outside the base outline.
    return a.x >= left && a.x <= right && a.y >= bottom && a.y <= top;
}
