// The marks that figures put on their lines and angles: triangle arrowheads (parallel marks), bars
// (ticks and bar ends), right-angle brackets and angle arcs; and the shape-wide recolouring.
#include "figures/manglepoints.h"
#include "figures/marrowhead.h"
#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"

#include <algorithm>
#include <memory>

namespace {
// A triangle mark: sides 70 long, 35 degrees off the backward axis.
constexpr double kTriangleMarkLength = 70.0;
// Measured from the forward direction: 180 - 35.
constexpr double kTriangleMarkTurn = 145.0;
// Half a bar end's length.
constexpr double kBarHalfLength = 65.0;
// A bracket's arm along each ray.
constexpr double kBracketArm = 140.0;
// Angle arcs: the working arc's radius; concentric arcs spaced wider than 100 close up to 90, kept at
// the outside (three arcs of 400 are 100 apart, three of 1000 are 90 apart).
constexpr double kWorkingArcRadius = 20.0;
constexpr double kWidestArcSpacing = 100.0;
constexpr double kClosedArcSpacing = 90.0;
} // namespace

void MShape::setColor(int colour, const int* keepColor, bool keepAlpha)
{
    style.setColor(colour, 255);
    // Without a keepColor each child is recoloured. With one, the test reads the child's own style
    // before it is changed, and nested shapes are still entered, so their children are tested one
    // by one.
    for (auto& child : m_children) {
        if (!keepColor || child->style.colorValue() != *keepColor)
            child->style.setColor(colour, keepAlpha ? child->style.alpha() : 255);
        if (auto* sub = dynamic_cast<MShape*>(child.get()))
            sub->setColor(colour, keepColor, keepAlpha);
        // Outside the colour test, so a child that keeps its line colour still gets the new text
        // colour.
        child->setTextColor(colour);
    }
}

void MShape::scaleLineWidths(double factor)
{
    if (approxEqual(factor, 1.0))
        return;
    // Widths are scaled at the leaves only; a nested shape passes the factor down and its own
    // style stays as it was.
    for (auto& child : m_children) {
        if (auto* sub = dynamic_cast<MShape*>(child.get()))
            sub->scaleLineWidths(factor);
        else
            child->style.scaleWidth(factor);
    }
}

MSimplePolygon* MShape::addTriangleArrowhead(
    const MPoint& tip, const MVector& direction, double size, const CString& name)
{
    // Only the heading of the direction counts, not its length. With size 1, the tip at (0, 0) and
    // direction (1, 0), the other corners lie near (-57.3, 40.2) and (-57.3, -40.2), so the mark
    // trails behind its tip.
    const MVector u = direction.unit();
    auto head = std::make_unique<MSimplePolygon>(true, name);
    head->addPoint(tip);
    head->addPoint(tip + u.rotated(-kTriangleMarkTurn) * (kTriangleMarkLength * size));
    head->addPoint(tip + u.rotated(kTriangleMarkTurn) * (kTriangleMarkLength * size));
    head->style.setWidth(10);
    head->style.setLineStyle(kArrowheadStyleBits);
    return addChild(std::move(head));
}

MSimpleLineSegment* MShape::addBarEnd(
    const MPoint& at, const MVector& direction, double size, const CString& name)
{
    // The bar stands across the direction and is centred on the point: at size 1 and direction (1,
    // 0) it reaches 65 to either side, 130 in all.
    const MVector v = direction.rotated(90).unit() * (kBarHalfLength * size);
    return addChild(std::make_unique<MSimpleLineSegment>(at + v, at - v, name));
}

MShape* MShape::addRightAngleBracket(const MPoint& first, const MPoint& vertex, const MPoint& second,
    double size, int colour, const CString& name)
{
    const MVector a = MVector(vertex, first).unit() * (kBracketArm * size);
    const MVector b = MVector(vertex, second).unit() * (kBracketArm * size);
    // With the vertex at (0, 0), rays along the axes and size 1, the arms end at (140, 0) and (0,
    // 140) and the corner is (140, 140). The two segments drawn are the sides away from the
    // vertex; rays that are not perpendicular give a rhombus.
    const MPoint corner = vertex + a + b;
    auto bracket = std::make_unique<MShape>(name);
    bracket->addChild(std::make_unique<MSimpleLineSegment>(vertex + a, corner, name + " Part 1"));
    bracket->addChild(std::make_unique<MSimpleLineSegment>(vertex + b, corner, name + " Part 2"));
    bracket->style.setColor(colour, 255);
    // Must follow both the colour and the two parts, since it passes the bracket's style on to the
    // children present.
    bracket->applyStyleToChildren();
    return addChild(std::move(bracket));
}

double MShape::addAngleArcs(int count, const MPoint& first, const MPoint& vertex, const MPoint& second,
    double radius, bool reflex, double scale, const CString& name, int colour)
{
    if (count < 1)
        return 0.0;
    count = std::min(count, kMaxAngleArcs);
    // A helper that is never added to the shape: it holds the canonical angles and the style for
    // the arcs made below, and its radius does not reach them.
    std::unique_ptr<MSimpleArc> arc = MSimpleArc::create(vertex, kWorkingArcRadius,
        MVector(vertex, first).angle(), MVector(vertex, second).angle(), MSimpleArc::Span::AsGiven, name);
    arc->style.setColor(colour, 255);
    // The arc runs counter-clockwise from first to second, which may be the wrong side of the
    // angle. Rays at 90 and 0 give 90 to 360, a span of 270; unless reflex is wanted, reversing
    // makes it 0 to 90. A span of exactly 180 is left alone.
    const double span = arc->endAngle() - arc->startAngle();
    if ((span > 180 && !reflex) || (span < 180 && reflex))
        arc->reverse();
    // A radius of zero or less asks for the default, which depends on the opening of the angle.
    // Only that default is multiplied by scale; a given radius is used as it is.
    double r = radius;
    if (r <= 0)
        r = angleArcRadius(arc->endAngle() - arc->startAngle()) * scale;
    // The radii are first0 + i * spacing, and both ways of choosing the pair put the last arc at
    // r. Three arcs with r = 400 get 200, 300 and 400; with r = 1000 the spacing of 250 is too
    // wide, so first0 becomes 730 and the radii 820, 910 and 1000.
    double spacing = r / (count + 1);
    double first0 = spacing;
    if (spacing > kWidestArcSpacing) {
        spacing = kClosedArcSpacing;
        first0 = r - count * kClosedArcSpacing;
    }
    for (int i = 1; i <= count; ++i) {
        CString arcName = name;
        if (count > 1)
            arcName.format("%s %i", name.constData(), i);
        std::unique_ptr<MSimpleArc> copy = MSimpleArc::create(vertex, first0 + i * spacing, arc->startAngle(),
            arc->endAngle(), MSimpleArc::Span::AsGiven, arcName);
        // create sets only geometry and name, so the colour has to be carried over here.
        copy->style = arc->style;
        addChild(std::move(copy));
    }
    // The outermost radius, whether given or defaulted; a count below 1 has already returned 0.
    return r;
}

double MShape::addAngleArcs(
    int count, const MAnglePoints& angle, double radius, double scale, const CString& name, int colour)
{
    return addAngleArcs(
        count, angle.first, angle.vertex, angle.second, radius, angle.reflex, scale, name, colour);
}
