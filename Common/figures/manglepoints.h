#pragma once
// An angle of a figure given by three points, the record that angle marks and labels are placed by.
// Degrees, counter-clockwise, y up.
#include "values/mpoint.h"

// An angle by a point on each ray and its vertex; reflex asks for the part of the turn beyond 180
// degrees.
struct MAnglePoints
{
    MAnglePoints() = default;
    MAnglePoints(const MPoint& firstRay, const MPoint& vertexPoint, const MPoint& secondRay, bool isReflex);
    void set(const MPoint& firstRay, const MPoint& vertexPoint, const MPoint& secondRay, bool isReflex);
    // The angle at the vertex, at most 180, or 360 minus that when reflex.
    double measure() const;

    MPoint first;
    MPoint vertex;
    MPoint second;
    bool reflex = false;
};
