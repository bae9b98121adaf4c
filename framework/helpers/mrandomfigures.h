#pragma once
// Random figures for the geometry and measurement topics: a rectangle and a triangle with whole-unit
// sides, a simple polygon, and an angle of two named rays. Lengths are whole multiples of a unit (a
// unit below 1 counts as 1): a step count k is drawn from [minimum / unit, maximum / unit] and the
// length is k * unit.
//
// The makers draw again until their figure passes its tests, a bounded number of times: arguments
// that admit no such figure give null.
#include "figures/mshape.h"
#include "foundation/text/cstring.h"

#include <memory>

class MPoint;
class MPolygon;
class MRectangle;
class MTriangle;

// Height first, then width: vertices (0, 0), (0, height), (width, height), (width, 0).
std::unique_ptr<MRectangle> randomRectangle(int minSide, int maxSide, int unit, const CString& name);
// Three sides drawn until they make a triangle whose angles are all within [minAngle, 180 - minAngle].
std::unique_ptr<MTriangle> randomTriangle(
    int minSide, int maxSide, int unit, const CString& name, double minAngle);
// A simple polygon of exactly sides vertices (at least 3) whose sides are whole units between the two
// lengths and whose angles lie within [15, 165] degrees.
std::unique_ptr<MPolygon> randomPolygon(int sides, int minSide, int maxSide, int unit, const CString& name);
// Two rays from the origin: "<name> Angle Start Ray" to (length, 0), "<name> Angle End Ray" turned
// counter-clockwise by degrees.
MShape makeAngle(double degrees, double length, const CString& name);

// The common points of two circles: 0 for none or for the same circle, 1 where they touch, else 2.
int circleIntersections(
    double x1, double y1, double r1, double x2, double y2, double r2, MPoint& first, MPoint& second);
