/*
 * Holds an angle as two ray points and a vertex and works out its size on each call, so moving a
 * point needs no further update.
 */
#include "figures/manglepoints.h"

#include "values/mgeometryutil.h"

MAnglePoints::MAnglePoints(
    const MPoint& firstRay, const MPoint& vertexPoint, const MPoint& secondRay, bool isReflex)
    : first(firstRay)
    , vertex(vertexPoint)
    , second(secondRay)
    , reflex(isReflex)
{
}

void MAnglePoints::set(
    const MPoint& firstRay, const MPoint& vertexPoint, const MPoint& secondRay, bool isReflex)
{
    first = firstRay;
    vertex = vertexPoint;
    second = secondRay;
    reflex = isReflex;
}

double MAnglePoints::measure() const
{
    const double a = angleAtVertex(first, vertex, second);
    // An angle of 90 becomes 270.
    return reflex ? 360 - a : a;
}
