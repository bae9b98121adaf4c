#pragma once
// Turning known points of a smooth curve into the four control points of one cubic Bezier piece
// B(t) = (1-t)^3 P0 + 3t(1-t)^2 C1 + 3t^2(1-t) C2 + t^3 P3.  On true the outputs hold P0, C1, C2, P3; on
// false they are not written.
#include "values/mpoint.h"

// From P0 to P3 with the directions of travel there, through M at parameter t (t outside (0, 1): the
// chord-length parameter).  False for parallel tangents, a degenerate parameter, or an arm that would
// point backwards.
bool fitBezierWithTangents(const MPoint& P0, const MVector& startTangent, const MPoint& M,
    const MVector& endTangent, const MPoint& P3, MPoint* outP0, MPoint* outC1, MPoint* outC2, MPoint* outP3,
    double t);
// From P0 through P1 at t1 and P2 at t2 to P3; a parameter outside (0, 1) is replaced by its chord-length
// value.  False when the system is singular (t1 = t2, for one).
bool fitBezierThroughPoints(const MPoint& P0, const MPoint& P1, const MPoint& P2, const MPoint& P3,
    MPoint* outP0, MPoint* outC1, MPoint* outC2, MPoint* outP3, double t1, double t2);
// The straight cubic from P0 to P3 (control points at the thirds of the chord): the stand-in for a piece
// that could not be fitted.
void chordBezier(
    const MPoint& P0, const MPoint& P3, MPoint* outP0, MPoint* outC1, MPoint* outC2, MPoint* outP3);
