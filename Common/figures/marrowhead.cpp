/*
 * Builds arrowhead outlines and hands them to a shape as filled-in child polygons, and spreads
 * style or colour changes down a shape's tree of children.
 */
#include "figures/marrowhead.h"

#include "figures/mshape.h"
#include "figures/msimplepolygon.h"

#include <memory>

std::array<MPoint, 6> arrowheadPoints(const MPoint& tip, const MVector& direction, double size)
{
    // Only the heading of direction counts; its length is dropped, and size alone scales the head.
    const MVector u = direction.unit();
    // The barbs stand 16 degrees off the backward axis; their inner sides turn 8 degrees further in.
    const MPoint left = tip + u.rotated(164) * (55 * size);
    const MPoint right = tip + u.rotated(-164) * (55 * size);
    // At size 1 this corner lies about 88 behind the tip, further back than the notch at 64.
    const MPoint leftInner = left + u.rotated(156) * (38 * size);
    const MPoint rightInner = right + u.rotated(-156) * (38 * size);
    const MPoint notch = tip - u * (64 * size);
    return {tip, right, rightInner, notch, leftInner, left};
}

void MShape::applyStyleToChildren()
{
    for (auto& child : m_children) {
        // Set before the recursion, which passes on the child's own style.
        child->style = style;
        if (auto* sub = dynamic_cast<MShape*>(child.get()))
            sub->applyStyleToChildren();
    }
}

void MShape::setStyleOfAll(const MElementStyle& newStyle)
{
    style = newStyle;
    applyStyleToChildren();
}

void MShape::setColorKeepingAlpha(int colour)
{
    style.setColor(colour, style.alpha());
    for (auto& child : m_children) {
        // Nested shapes recurse so that each element keeps its own alpha.
        if (auto* sub = dynamic_cast<MShape*>(child.get()))
            sub->setColorKeepingAlpha(colour);
        else
            child->style.setColor(colour, child->style.alpha());
    }
}

MSimplePolygon* MShape::addArrowhead(
    const MPoint& tip, const MVector& direction, double size, const CString& name)
{
    auto head = std::make_unique<MSimplePolygon>(true, name);
    for (const MPoint& p : arrowheadPoints(tip, direction, size))
        head->addPoint(p);
    head->style.setWidth(10);
    head->style.setLineStyle(kArrowheadStyleBits);
    return addChild(std::move(head));
}
