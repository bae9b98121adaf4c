#include "planefigures/mlabelmarks.h"

#include "figures/manglepoints.h"
#include "figures/mshape.h"
#include "foundation/numbers/mnumericutil.h"
#include "notation/mlabel.h"
#include "values/mgeometryutil.h"

#include <memory>

namespace {
// Every label keeps this much room beyond the distance asked for.
constexpr double kLabelGap = 10.0;
// The in-angle fit pads the ink box by this on each axis.
constexpr int kInkBoxPadding = 20;
// The offset of an in-angle label from its vertex without arcs to clear.
constexpr double kPlainAngleOffset = 40.0;

std::unique_ptr<MLabel> renamedCopy(const MLabel& label, const CString& name)
{
    auto copy = std::make_unique<MLabel>(label);
    copy->setName(name);
    return copy;
}

double halfDiagonal(const MLabel& label)
{
    const MIntPoint s = label.size();
    return halfHypotenuse(s.x, s.y);
}

// The common tail of the three placements: centred further out, aligned, or radial.
void placeFrom(
    MLabel& label, const MPoint& from, const MVector& u, double out, int mode, bool centredAddsHalf)
{
    if (mode == LabelCentred) {
        label.setAlignment(AlignCenter);
        label.setAnchor(from + u * (halfDiagonal(label) + out));
    } else if (mode == LabelAligned) {
        label.setAnchor(from + u * (centredAddsHalf ? halfDiagonal(label) + out : out));
        label.setPlacement(u);
    } else {
        label.setAlignment(AlignRadial);
        label.setAnchor(from + u * out);
        label.setPlacement(u);
    }
}

// The point the in-angle fit gives for a box, moved away from the vertex by distance.
MPoint inAnglePoint(const MPoint& first, const MPoint& vertex, const MPoint& second, int width, int height,
    bool reflex, double distance)
{
    const MPoint p = angleLabelPosition(first, vertex, second, width, height, reflex);
    return p + MVector(vertex, p).unit() * distance;
}

} // namespace

MLabel* addVertexLabel(MShape& shape, const MLabel& label, const MPoint& first, const MPoint& vertex,
    const MPoint& second, double distance, int mode, const CString& name, bool reflex)
{
    auto copy = renamedCopy(label, name);
    const MVector u = angleBisector(first, vertex, second, !reflex).unit();
    placeFrom(*copy, vertex, u, distance + kLabelGap, mode, false);
    return shape.addChild(std::move(copy));
}

MLabel* addAngleLabel(MShape& shape, const MLabel& label, const MPoint& first, const MPoint& vertex,
    const MPoint& second, double distance, int mode, const CString& name, bool reflex, bool sizeByAngle)
{
    auto copy = renamedCopy(label, name);
    if (mode == LabelInAngleInk) {
        copy->setAlignment(AlignCenter);
        const MBoxSize box = copy->content().measure();
        const MIntRect ink = copy->content().inkRect();
        const int inkWidth = ink.right - ink.left;
        const int inkHeight = ink.top - ink.bottom;
        const MPoint p = inAnglePoint(
            first, vertex, second, inkWidth + kInkBoxPadding, inkHeight + kInkBoxPadding, reflex, distance);
        // Moves the box so that its ink, not its layout box, is centred on the point.
        const int dx = box.width() / 2 - inkWidth / 2 - ink.left;
        const int dy = box.height() / 2 - inkHeight / 2 - ink.bottom - box.depth();
        copy->setAnchor(MPoint(p.x + dx, p.y + dy));
    } else if (mode == LabelInAngleBox) {
        copy->setAlignment(AlignCenter);
        const MIntPoint s = copy->size();
        copy->setAnchor(inAnglePoint(first, vertex, second, s.x, s.y, reflex, distance));
    } else {
        const double m
            = sizeByAngle ? angleArcRadius(angleAtVertex(first, vertex, second)) : kPlainAngleOffset;
        const MVector u = angleBisector(first, vertex, second, reflex).unit();
        placeFrom(*copy, vertex, u, m + kLabelGap + distance, mode, false);
    }
    return shape.addChild(std::move(copy));
}

MLabel* addAngleLabel(MShape& shape, const MLabel& label, const MAnglePoints& angle, double distance,
    int mode, const CString& name, bool sizeByAngle)
{
    return addAngleLabel(shape, label, angle.first, angle.vertex, angle.second, distance, mode, name,
        angle.reflex, sizeByAngle);
}

MLabel* addLabelAlong(MShape& shape, const MLabel& label, const MPoint& from, const MVector& direction,
    double distance, int mode, const CString& name)
{
    auto copy = renamedCopy(label, name);
    placeFrom(*copy, from, direction.unit(), kLabelGap + distance, mode, true);
    return shape.addChild(std::move(copy));
}
