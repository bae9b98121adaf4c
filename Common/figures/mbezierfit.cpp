/*
 * Solves for the two inner control points of a cubic Bezier whose end points are given. Both fits
 * evaluate the curve equation at known points, move the end-point terms to the right-hand side and
 * give the remaining two unknowns to solveVectorCombination. Outputs are written after the last
 * check, so a refused fit leaves the caller's points as they were.
 */
#include "figures/mbezierfit.h"

#include "values/mgeometryutil.h"

#include <cmath>

namespace {
bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Each output is optional: a null pointer skips that point.
void writeOut(const MPoint& p0, const MPoint& c1, const MPoint& c2, const MPoint& p3, MPoint* outP0,
    MPoint* outC1, MPoint* outC2, MPoint* outP3)
{
    if (outP0)
        *outP0 = p0;
    if (outC1)
        *outC1 = c1;
    if (outC2)
        *outC2 = c2;
    if (outP3)
        *outP3 = p3;
}
} // namespace

bool fitBezierWithTangents(const MPoint& P0, const MVector& startTangent, const MPoint& M,
    const MVector& endTangent, const MPoint& P3, MPoint* outP0, MPoint* outC1, MPoint* outC2, MPoint* outP3,
    double t)
{
    const MVector u0 = startTangent.unit();
    // The tangent at P3 points along the travel, while the second arm runs from P3 back into the
    // curve, hence the sign.
    const MVector u1 = -endTangent.unit();
    double c = t;
    // The negated test also sends NaN into the chord-length branch. Distances 3 and 1 give c =
    // 0.75.
    if (!(c > 0 && c < 1)) {
        const double a = distanceBetween(P0, M), b = distanceBetween(M, P3);
        c = a / (a + b);
    }
    if (!(c > 0 && c < 1)) // also NaN for three equal points
        return false;
    const double d = 1 - c;
    // With C1 = P0 + alpha u0 and C2 = P3 + beta u1 the curve at c is k0 P0 + k3 P3 + alpha colA +
    // beta colB. At c = 0.5 both column factors are 0.375 and k0 = k3 = 0.5.
    const MVector colA = u0 * (3 * c * d * d);
    const MVector colB = u1 * (3 * c * c * d);
    const double k0 = d * d * d + 3 * c * d * d, k3 = c * c * c + 3 * c * c * d;
    const MVector rhs(M.x - k0 * P0.x - k3 * P3.x, M.y - k0 * P0.y - k3 * P3.y);
    double alpha = 0, beta = 0;
    if (!solveVectorCombination(colA, colB, rhs, alpha, beta))
        return false;
    // A zero arm is accepted; its control point then lies on the end point.
    if (!allFinite({alpha, beta}) || alpha < 0 || beta < 0)
        return false;
    writeOut(P0, P0 + u0 * alpha, P3 + u1 * beta, P3, outP0, outC1, outC2, outP3);
    return true;
}

bool fitBezierThroughPoints(const MPoint& P0, const MPoint& P1, const MPoint& P2, const MPoint& P3,
    MPoint* outP0, MPoint* outC1, MPoint* outC2, MPoint* outP3, double t1, double t2)
{
    const bool t1In = t1 > 0 && t1<1, t2In = t2> 0 && t2 < 1;
    // Each parameter is judged on its own, so a usable t1 is kept when t2 is replaced. Chords of
    // 2, 3 and 5 give t1 = 0.2 and t2 = 0.5.
    if (!t1In || !t2In) {
        const double d01 = distanceBetween(P0, P1), d12 = distanceBetween(P1, P2),
                     d23 = distanceBetween(P2, P3);
        const double D = d01 + d12 + d23;
        if (!t1In)
            t1 = d01 / D;
        if (!t2In)
            t2 = (d01 + d12) / D;
    }
    // Four equal points give 0 / 0, which ends here.
    if (!allFinite({t1, t2}))
        return false;
    const double s1 = 1 - t1, s2 = 1 - t2;
    // These vectors are no directions: x holds the equation at t1, y the one at t2. The matrix is
    // the same for both coordinates, so only the right-hand side changes between the two solves.
    const MVector colC1(3 * t1 * s1 * s1, 3 * t2 * s2 * s2);
    const MVector colC2(3 * t1 * t1 * s1, 3 * t2 * t2 * s2);
    auto rhs = [&](double p0, double p1, double p2, double p3) {
        return MVector(
            p1 - s1 * s1 * s1 * p0 - t1 * t1 * t1 * p3, p2 - s2 * s2 * s2 * p0 - t2 * t2 * t2 * p3);
    };
    double c1x = 0, c2x = 0, c1y = 0, c2y = 0;
    if (!solveVectorCombination(colC1, colC2, rhs(P0.x, P1.x, P2.x, P3.x), c1x, c2x))
        return false;
    if (!solveVectorCombination(colC1, colC2, rhs(P0.y, P1.y, P2.y, P3.y), c1y, c2y))
        return false;
    if (!allFinite({c1x, c2x, c1y, c2y}))
        return false;
    writeOut(P0, MPoint(c1x, c1y), MPoint(c2x, c2y), P3, outP0, outC1, outC2, outP3);
    return true;
}

void chordBezier(
    const MPoint& P0, const MPoint& P3, MPoint* outP0, MPoint* outC1, MPoint* outC2, MPoint* outP3)
{
    // Controls at the thirds make the cubic run at constant speed: from (0, 0) to (9, 3) they are
    // (3, 1) and (6, 2).
    const MVector third = MVector(P0, P3) * (1.0 / 3.0);
    writeOut(P0, P0 + third, P3 - third, P3, outP0, outC1, outC2, outP3);
}
