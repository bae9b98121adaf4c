/*
 * Finds where a figure's labels collide with what is painted around them. The figure's tree is
 * walked once and sorted by role into measured labels, measured numbers and unmeasured marks, and
 * the numbers are also merged into one row box and one column box. A query then measures its own
 * label afresh, grows that box by each margin and tests it against those lists. Held carries this
 * state between calls, and labelClashes runs the query over all held labels.
 */
#include "planefigures/mlabelclearance.h"

#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "notation/mlabel.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Box
{
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;

    Box grown(double by) const { return {left - by, right + by, bottom - by, top + by}; }
    bool meets(const Box& o) const
    {
        return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
    }
};

// Gives false when the element reports no bounds or its box is a single point. A box flat in one
// direction still counts, so a horizontal stroke of zero height is usable.
bool boxOf(const MGeometryElement& e, Box& out)
{
    int l = 0, r = 0, b = 0, t = 0;
    if (!e.bounds(0, 0, &l, &r, &b, &t, false))
        return false;
    out = {double(l), double(r), double(b), double(t)};
    return r > l || t > b;
}

// The segment from a to b meets the closed box (Liang-Barsky clipping).
bool segmentMeetsBox(const MPoint& a, const MPoint& b, const Box& box)
{
    // The part of the segment still inside the box runs from t0 to t1. From (0, 0) to (10, 0)
    // against x 4..6 and y -1..1, the left side raises t0 to 0.4, the right side lowers t1 to 0.6,
    // and the segment meets the box.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.bottom, box.top - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: there is no crossing to divide for, so the segment is either
        // outside it altogether or not limited by it. A segment of zero length takes this path
        // four times and becomes a point-in-box test.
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

// Tests the outline alone, so a box lying wholly inside a closed shape does not meet it. No points
// meet nothing.
bool polylineMeetsBox(const std::vector<MPoint>& points, bool closed, const Box& box)
{
    const size_t n = points.size();
    if (n == 1)
        return segmentMeetsBox(points[0], points[0], box);
    for (size_t i = 0; i + 1 < n; ++i)
        if (segmentMeetsBox(points[i], points[i + 1], box))
            return true;
    // With two points the closing edge would only repeat the first one.
    return closed && n > 2 && segmentMeetsBox(points[n - 1], points[0], box);
}

// Steps of at most two degrees.
std::vector<MPoint> arcPoints(const MPoint& centre, double radius, double from, double to)
{
    const double span = to - from;
    // A span of 90 degrees gives 45 steps and 46 points. A span of 0 still gives one step, which
    // keeps the division below valid, and a negative span runs clockwise.
    const int steps = std::max(1, int(std::ceil(std::fabs(span) / 2.0)));
    std::vector<MPoint> out;
    for (int i = 0; i <= steps; ++i) {
        const double t = (from + span * i / steps) * kPi / 180.0;
        out.emplace_back(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t));
    }
    return out;
}

// The ink of a leaf, as near as its outline tells: a curve is its control points.
bool leafMeetsBox(const MGeometryElement& leaf, const Box& box)
{
    if (const auto* line = dynamic_cast<const MSimpleLineSegment*>(&leaf))
        return segmentMeetsBox(line->startPoint(), line->endPoint(), box);
    if (const auto* polygon = dynamic_cast<const MSimplePolygon*>(&leaf))
        return polylineMeetsBox(polygon->points(), true, box);
    if (const auto* polyline = dynamic_cast<const MSimplePolyLine*>(&leaf))
        return polylineMeetsBox(polyline->points(), false, box);
    if (const auto* arc = dynamic_cast<const MSimpleArc*>(&leaf))
        return polylineMeetsBox(
            arcPoints(arc->centre(), arc->radius(), arc->startAngle(), arc->endAngle()), false, box);
    if (const auto* circle = dynamic_cast<const MSimpleCircle*>(&leaf))
        return polylineMeetsBox(arcPoints(circle->centre(), circle->radius(), 0, 360), true, box);
    if (const auto* ellipse = dynamic_cast<const MSimpleEllipse*>(&leaf)) {
        const MPoint c = ellipse->centre();
        const double a = ellipse->horizontalAxisLength() / 2, b = ellipse->verticalAxisLength() / 2;
        std::vector<MPoint> points;
        for (int i = 0; i < 180; ++i) {
            const double t = i * 2.0 * kPi / 180;
            points.emplace_back(c.x + a * std::cos(t), c.y + b * std::sin(t));
        }
        return polylineMeetsBox(points, true, box);
    }
    // The straight lines between control points stand in for the curve, so a label can be reported
    // near a control point that the curve itself does not reach.
    if (const auto* curve = dynamic_cast<const MSimpleBezierFigure*>(&leaf))
        return polylineMeetsBox(curve->usablePoints(), false, box);
    // A dot is hidden where its centre is covered; its own letter stands close beside it.
    if (const auto* dot = dynamic_cast<const MPointElement*>(&leaf)) {
        const MPoint p = dot->position();
        return Box {p.x, p.x, p.y, p.y}.meets(box);
    }
    // Any other leaf is judged by its whole bounding box. One without a usable box meets nothing.
    Box own;
    return boxOf(leaf, own) && own.meets(box);
}

bool boxOfLabel(const MLabel& label, Box& out)
{
    return boxOf(label, out);
}

MPaintedRole defaultRole(const MGeometryElement& e)
{
    return dynamic_cast<const MLabel*>(&e) ? MPaintedRole::Label : MPaintedRole::Mark;
}

} // namespace

// Boxes in labels and numbers are taken when the element is added and are not refreshed if it
// moves. Marks are kept as pointers and read again at each query. None of the elements are owned
// here.
struct MLabelClearanceCheck::Held
{
    MClearance clearance;
    MRoleOf roleOf;
    struct Placed
    {
        const MLabel* label;
        Box box;
    };
    std::vector<Placed> labels;
    std::vector<Placed> numbers; // of either scale, and the axes' names
    std::vector<const MGeometryElement*> marks;
    Box row, column;
    bool hasRow = false, hasColumn = false;

    // Walks the tree depth first, filling the lists of this object, while the number boxes go to
    // xs and ys for the caller to merge into the row and the column.
    void sort(const MShape& shape, const MRoleOf& roleOf, std::vector<Box>& xs, std::vector<Box>& ys)
    {
        for (int i = 0; i < shape.childCount(); ++i) {
            const MGeometryElement* e = shape.childAt(i);
            const MPaintedRole role = roleOf ? roleOf(*e) : defaultRole(*e);
            if (role == MPaintedRole::Ignored)
                continue;
            // A shape is never listed itself: as a Mark it is opened, and under any other role its
            // whole tree is passed over.
            if (const auto* sub = dynamic_cast<const MShape*>(e)) {
                if (role == MPaintedRole::Mark)
                    sort(*sub, roleOf, xs, ys);
                continue;
            }
            const auto* label = dynamic_cast<const MLabel*>(e);
            if (!label) {
                marks.push_back(e);
                continue;
            }
            Box b;
            if (!boxOfLabel(*label, b))
                continue;
            if (role == MPaintedRole::Label) {
                labels.push_back({label, b});
                continue;
            }
            // Whatever label is not in the Label role lands here. An AxisName is therefore kept
            // clear of labels like a number, but does not stretch the row or the column.
            numbers.push_back({label, b});
            if (role == MPaintedRole::XNumber)
                xs.push_back(b);
            else if (role == MPaintedRole::YNumber)
                ys.push_back(b);
        }
    }
};

namespace {

// The box from the first number to the last and across all of them; false without numbers.
bool spanOf(const std::vector<Box>& boxes, Box& out)
{
    // Boxes spanning x 0..10 and 90..100 merge into 0..100, so a label standing in the gap at 50
    // still meets the row.
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        out = i == 0 ? b
                     : Box {std::min(out.left, b.left), std::max(out.right, b.right),
                         std::min(out.bottom, b.bottom), std::max(out.top, b.top)};
    }
    return !boxes.empty();
}

} // namespace

MLabelClearanceCheck::MLabelClearanceCheck(
    const MShape& figure, const MClearance& clearance, const MRoleOf& roleOf)
    : m_held(new Held)
{
    m_held->clearance = clearance;
    m_held->roleOf = roleOf;
    addFigure(figure);
}

// Can be called repeatedly, using the role function given at construction. The earlier row and
// column join the new boxes before merging, since spanOf overwrites its result and would otherwise
// forget them.
void MLabelClearanceCheck::addFigure(const MShape& figure)
{
    std::vector<Box> xs, ys;
    m_held->sort(figure, m_held->roleOf, xs, ys);
    // The spans grow by the new tree's numbers.
    if (m_held->hasRow)
        xs.push_back(m_held->row);
    if (m_held->hasColumn)
        ys.push_back(m_held->column);
    m_held->hasRow = spanOf(xs, m_held->row);
    m_held->hasColumn = spanOf(ys, m_held->column);
}

MLabelClearanceCheck::~MLabelClearanceCheck()
{
    delete m_held;
}

// A label without a usable box is silently left out. Nothing checks for duplicates, so adding a
// label twice makes others report it twice.
void MLabelClearanceCheck::addLabel(const MLabel& label)
{
    Box b;
    if (boxOfLabel(label, b))
        m_held->labels.push_back({&label, b});
}

std::vector<const MLabel*> MLabelClearanceCheck::labels() const
{
    std::vector<const MLabel*> out;
    for (const Held::Placed& p : m_held->labels)
        out.push_back(p.label);
    return out;
}

void MLabelClearanceCheck::addMark(const MGeometryElement& mark)
{
    m_held->marks.push_back(&mark);
}

// A label that cannot be measured has no clashes and so counts as clear.
std::vector<MLabelClash> MLabelClearanceCheck::clashesOf(const MLabel& label) const
{
    std::vector<MLabelClash> out;
    Box box;
    if (!boxOfLabel(label, box))
        return out;
    const MClearance& c = m_held->clearance;
    // Both boxes grow, so the gap needed is twice the margin: with a margin of 20, boxes 40 apart
    // touch and clash, while 41 apart are clear.
    const Box nearLabels = box.grown(c.label);
    for (const Held::Placed& other : m_held->labels)
        if (other.label != &label && nearLabels.meets(other.box.grown(c.label)))
            out.push_back({&label, other.label, "label"});
    const Box nearNumbers = box.grown(c.number);
    for (const Held::Placed& n : m_held->numbers)
        if (nearNumbers.meets(n.box.grown(c.number)))
            out.push_back({&label, n.label, "number"});
    // Comes on top of the single numbers, so a label over one number is reported for the number
    // and again for the row.
    if (m_held->hasRow && nearNumbers.meets(m_held->row.grown(c.number)))
        out.push_back({&label, nullptr, "row of numbers"});
    if (m_held->hasColumn && nearNumbers.meets(m_held->column.grown(c.number)))
        out.push_back({&label, nullptr, "column of numbers"});
    const Box reach = box.grown(c.mark);
    for (const MGeometryElement* mark : m_held->marks)
        if (leafMeetsBox(*mark, reach))
            out.push_back({&label, mark, "mark"});
    return out;
}

std::vector<MLabelClash> labelClashes(
    const MShape& figure, const MClearance& clearance, const MRoleOf& roleOf)
{
    const MLabelClearanceCheck check(figure, clearance, roleOf);
    std::vector<MLabelClash> out;
    // Each pair of labels once: a label meets only those listed after it.
    const std::vector<const MLabel*> labels = check.labels();
    for (size_t i = 0; i < labels.size(); ++i)
        for (const MLabelClash& k : check.clashesOf(*labels[i])) {
            // If A and B overlap, A reports B, and B's report of A is dropped because A stands
            // earlier in the list. Only label clashes are paired this way; numbers and marks are
            // not queried themselves.
            if (std::strcmp(k.what, "label") == 0
                && std::find(labels.begin(), labels.begin() + long(i), k.other) != labels.begin() + long(i))
                continue;
            out.push_back(k);
        }
    return out;
}
