/*
 * Tests whether the labels of a figure are free of each other and of its drawn lines.
 * labelsAreClear first checks label against label, then grows the box of each label by the margin
 * and walks the tree of shapes looking for a leaf that meets it. Segments, polygons and arcs are
 * all reduced to straight segments, so segmentMeetsBox makes the final decision.
 */
#include "mfigureclearance.h"

#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "notation/mlabel.h"
#include "planefigures/mshapelabels.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Box
{
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
};

// The segment from a to b meets the closed box (Liang-Barsky clipping).
bool segmentMeetsBox(const MPoint& a, const MPoint& b, const Box& box)
{
    // t0 to t1 is the part of the segment still inside the edges tested so far. From (0, 0) to
    // (10, 0), a box from x = 4 to 6 around that line leaves 0.4 to 0.6, so they meet.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.bottom, box.top - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, or is a single point; only the side it lies on
        // counts, and lying on the edge is inside.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// An empty list meets nothing and one point is tested as a point. The closing side needs more than
// two points, as with two it would retrace the only segment.
bool polylineMeetsBox(const std::vector<MPoint>& points, bool closed, const Box& box)
{
    const size_t n = points.size();
    if (n == 1)
        return segmentMeetsBox(points[0], points[0], box);
    for (size_t i = 0; i + 1 < n; ++i)
        if (segmentMeetsBox(points[i], points[i + 1], box))
            return true;
    return closed && n > 2 && segmentMeetsBox(points[n - 1], points[0], box);
}

// An arc as a polyline of steps of at most two degrees.
std::vector<MPoint> arcPoints(const MSimpleArc& arc)
{
    const double span = arc.endAngle() - arc.startAngle();
    // A span of 90 degrees gives 45 steps; a zero span still gives one. The sign of the span is
    // kept below, so arcs may run either way.
    const int steps = std::max(1, int(std::ceil(std::fabs(span) / 2.0)));
    std::vector<MPoint> out;
    for (int i = 0; i <= steps; ++i) {
        const double t = (arc.startAngle() + span * i / steps) * 3.14159265358979323846 / 180.0;
        out.emplace_back(
            arc.centre().x + arc.radius() * std::cos(t), arc.centre().y + arc.radius() * std::sin(t));
    }
    return out;
}

// A polygon is tested by its outline, so a label wholly inside it is clear. Leaf kinds not listed
// here never count as a hit.
bool leafMeetsBox(const MGeometryElement& leaf, const Box& box)
{
    if (const auto* line = dynamic_cast<const MSimpleLineSegment*>(&leaf))
        return segmentMeetsBox(line->startPoint(), line->endPoint(), box);
    if (const auto* polygon = dynamic_cast<const MSimplePolygon*>(&leaf))
        return polylineMeetsBox(polygon->points(), true, box);
    if (const auto* arc = dynamic_cast<const MSimpleArc*>(&leaf))
        return polylineMeetsBox(arcPoints(*arc), false, box);
    return false;
}

bool anyLeafMeets(const MShape& shape, const Box& box)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* child = shape.childAt(i);
        // Labels are passed over first, or a label would collide with itself.
        if (dynamic_cast<const MLabel*>(child))
            continue;
        if (const auto* sub = dynamic_cast<const MShape*>(child)) {
            if (anyLeafMeets(*sub, box))
                return true;
        } else if (leafMeetsBox(*child, box)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool labelsAreClear(const MShape& shape, int margin)
{
    if (hasOverlappingLabels(shape, margin, false))
        return false;
    for (const MLabel* label : collectLabels(shape)) {
        int left = 0;
        int right = 0;
        int bottom = 0;
        int top = 0;
        // A label that reports no bounds is skipped and cannot make the figure fail.
        if (!label->bounds(0, 0, &left, &right, &bottom, &top, false))
            continue;
        const Box box {
            double(left - margin), double(right + margin), double(bottom - margin), double(top + margin)};
        if (anyLeafMeets(shape, box))
            return false;
    }
    return true;
}
