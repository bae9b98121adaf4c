/*
 * Wraps an open broken line in a shape so that arrowheads can sit beside it as further children.
 * Nearly every operation first fetches child 0 through line() and passes the work on, doing
 * nothing or reporting failure when there is no line. Points should be in place before an arrow is
 * added, because its position and direction are computed once from the points of that moment.
 */
#include "planefigures/mpolyline.h"

#include "figures/msimplepolyline.h"
#include "foundation/objects/carchive.h"
#include "planefigures/mfigurerecord.h"

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MPolyLine, MShape, 1)

namespace {
// How far an arrow's tip stands beyond the end point, in line widths.
constexpr double kTipOffsetWidths = 1.75;
} // namespace

MPolyLine::MPolyLine(const CString& name)
    : MShape(name + " Group")
{
    addChild(std::make_unique<MSimplePolyLine>(name));
}

MPolyLine::MPolyLine(const MShape& other)
    : MShape(other)
{
}

void MPolyLine::Serialize(CArchive& ar)
{
    // The shape's loading replaces every child, the line the factory made among them.
    MShape::Serialize(ar);
    // The version follows the shape record here, whereas the polygon classes derived from MPolygon
    // write theirs ahead of it, so the order cannot be swapped between them.
    serializeTrailingVersion(ar, kVersion);
    if (ar.isLoading())
        requireFirstChild(*this, line() != nullptr);
}

MSimplePolyLine* MPolyLine::line() const
{
    return childAtAs<MSimplePolyLine>(0);
}

void MPolyLine::addPoint(const MPoint& p)
{
    if (MSimplePolyLine* l = line())
        l->appendPoint(p);
}

int MPolyLine::pointCount() const
{
    const MSimplePolyLine* l = line();
    return l ? l->pointCount() : 0;
}

bool MPolyLine::firstPoint(MVector& out) const
{
    const MSimplePolyLine* l = line();
    // Without a line the call is short-circuited and out is left untouched.
    return l && l->firstPoint(out);
}

bool MPolyLine::lastPoint(MVector& out) const
{
    const MSimplePolyLine* l = line();
    return l && l->lastPoint(out);
}

void MPolyLine::removeStraightVertices(double thresholdDegrees)
{
    if (MSimplePolyLine* l = line())
        l->removeStraightVertices(thresholdDegrees);
}

MSimplePolygon* MPolyLine::addStartArrow(double size)
{
    const MSimplePolyLine* l = line();
    if (!l || l->pointCount() < 2)
        return nullptr;
    const MPoint p0 = l->points()[0], p1 = l->points()[1];
    // Runs from the second point to the first, so it points out of the line. For (0, 0), (100, 0)
    // and width 20 the tip lies 35 beyond the start, at (-35, 0).
    const MVector d(p1, p0);
    return addArrowhead(p0 + d.unit() * (kTipOffsetWidths * l->style.width()), d, size, CString());
}

MSimplePolygon* MPolyLine::addEndArrow(double size)
{
    const MSimplePolyLine* l = line();
    if (!l || l->pointCount() < 2)
        return nullptr;
    const std::vector<MPoint>& pts = l->points();
    // Only the last two points set the direction; earlier bends have no influence.
    const MPoint p = pts[pts.size() - 2], q = pts.back();
    const MVector d(p, q);
    return addArrowhead(q + d.unit() * (kTipOffsetWidths * l->style.width()), d, size, CString());
}
