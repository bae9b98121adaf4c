// Single points on the plane: filled dots, open circles that hide the curve beneath them, and points
// given as ordered pairs of expressions.
#include "graphs/mgeometrygraph.h"

#include "expression/mexpression.h"
#include "figures/mpointelement.h"
#include "figures/msimplecircle.h"
#include "objects/morderedpair.h"
#include "values/mpoint.h"

namespace {
// Not pure white: recolouring a figure as an answer leaves exactly this colour alone.
constexpr int kNearWhite = 0xFFFEFE;
constexpr int kOpenDotDiameter = 80;
constexpr double kOpenCircleRadius = 40.0;
constexpr int kOpenCircleWidth = 20;
} // namespace

MGeometryElement* MGeometryGraph::addPoint(const MPoint& p)
{
    if (!containsPoint(p))
        return nullptr;
    auto dot = std::make_unique<MPointElement>(p);
    mapElementToDrawing(*dot);
    return addChild(std::move(dot));
}

MShape* MGeometryGraph::addOpenPoint(const MPoint& p, int colour)
{
    // Through the virtual test, so that the window and the conversion below agree on the recentred
    // plane as well.
    if (!containsPoint(p))
        return nullptr;
    MVector v(p);
    const MPoint at = vectorToDrawing(v);
    auto group = std::make_unique<MShape>();
    auto cover = std::make_unique<MPointElement>(at);
    cover->style.setWidth(kOpenDotDiameter);
    cover->style.setColor(kNearWhite, 255);
    group->addChild(std::move(cover));
    auto ring = std::make_unique<MSimpleCircle>(at, kOpenCircleRadius);
    ring->style.setWidth(kOpenCircleWidth);
    ring->style.setColor(colour, 255);
    group->addChild(std::move(ring));
    return addChild(std::move(group));
}

MShape* MGeometryGraph::addOpenPointAt(const MOrderedPair& p, int colour)
{
    double x = 0.0, y = 0.0;
    if (!p.x().evaluate(x) || !p.y().evaluate(y))
        return nullptr;
    return addOpenPoint(MPoint(x, y), colour);
}

MGeometryElement* MGeometryGraph::plotPoint(const MOrderedPair& p)
{
    MExpression x(p.x()), y(p.y());
    // Both follow the x axis: a point is read in one angle unit.
    setAngleUnitFor(x, true);
    setAngleUnitFor(y, true);
    double vx = 0.0, vy = 0.0;
    if (!x.evaluate(vx) || !y.evaluate(vy))
        return nullptr;
    return addPoint(MPoint(vx, vy));
}

void MGeometryGraph::setAngleUnitFor(MExpression& e, bool xAxis) const
{
    const int style = xAxis ? m_xLabelStyle : m_yLabelStyle;
    e.setDisplayOption(style == PiMultiples ? MExpression::Radians : MExpression::Degrees);
}
