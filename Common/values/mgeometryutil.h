#pragma once
// Placing and transforming points for figures, graphs and geometry questions: rotation, weighted sums,
// the 3-D rotation and perspective projection of solids, grid snapping, cubic Bezier derivatives and
// bounds, a 2 x 2 vector equation, angles between directions and at a vertex, bisectors and the place
// of a label inside an angle.  Angles are degrees, counter-clockwise, y up; lengths are twips.
#include "values/mpoint.h"

// ((x1 + x2) / 2, (y1 + y2) / 2).
MPoint midpoint(const MPoint& a, const MPoint& b);
// bezierTangentPointFrom on MPoint coordinates.
bool bezierTangentPointFrom(const MPoint& p0, const MPoint& p1, const MPoint& p2, const MPoint& p3,
    const MPoint& target, MPoint& found, double& best);

// p turned about the centre.
MPoint rotatePoint(const MPoint& p, const MPoint& centre, double degrees);
// wA * A + wB * B, coordinate by coordinate (also maps (x, y) onto a basis (u, v) as x u + y v).
MPoint weightedPointSum(const double& wA, const double& wB, const MPoint& A, const MPoint& B);
// Seen by a viewer 9000 units in front of the drawing plane on the positive z side; z must stay below
// 9000.
MPoint perspectiveProject(double x, double y, double z);
// (p.x, p.y, z) turned about the x axis by angleX, then about the y axis by angleY, then projected.
MPoint projectRotatedPoint(MPoint p, double z, double angleX, double angleY);
// The same for (x, y, z + zOffset).
MPoint projectRotatedXYZ(double x, double y, double z, double zOffset, double angleX, double angleY);
// Each coordinate to the nearest multiple of its spacing, halves to the larger multiple.  A spacing
// of 0 (or one that is not finite) leaves that coordinate alone.
MPoint snapToGrid(MPoint p, double dx, double dy);
// B'(t) of the cubic Bezier curve P0 P1 P2 P3.
void cubicBezierDerivative(const MPoint& P0, const MPoint& P1, const MPoint& P2, const MPoint& P3,
    const double& t, double& outDx, double& outDy);
// Bounds of the curve sampled at t = 1/n, 2/n, ... up to 1, both end points included.  n is taken as
// at most 1e6 samples; n <= 0 samples only the end points.
void cubicBezierBounds(const MPoint& P0, const MPoint& P1, const MPoint& P2, const MPoint& P3, double& minX,
    double& maxX, double& minY, double& maxY, double n);
// s a + t b = c by Cramer's rule; false (s and t untouched) when a and b are parallel.
bool solveVectorCombination(const MVector& a, const MVector& b, const MVector& c, double& s, double& t);
// sqrt(a^2 + b^2) / 2.
double halfHypotenuse(int a, int b);
// The turn from start to end, in [0, 180].
double angleBetweenDirections(double start, double end);
// The angle at V between the rays VA and VB, in [0, 180].
double angleAtVertex(const MPoint& A, const MPoint& V, const MPoint& B);
// Unit vector along the bisector of A-V-B: of the smaller angle, or of the reflex one when asked.  A
// straight angle is bisected on the counter-clockwise side from VA.
MVector angleBisector(MPoint A, MPoint V, MPoint B, bool reflex);
// Centre of a width x height label box fitted into the angle A-V-B (or into the 178-degree opening
// opposite it when outside is set).
MPoint angleLabelPosition(MPoint A, MPoint V, MPoint B, int width, int height, bool outside);
void swapVectors(MVector& a, MVector& b);
