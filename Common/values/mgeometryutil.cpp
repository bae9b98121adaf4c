/*
 * Plain geometry on points and vectors: rotation, projection, grid snapping, Bezier curves,
 * angles, and the placing of a label box in an angle. The functions keep no state between calls,
 * and angles go in and out in degrees, with toRadians applied just before a sine or cosine. The
 * angle functions build on each other: normalizeAngleRange orders two directions, angleBisector
 * and angleBetweenDirections work on the ordered pair, and angleLabelPosition combines them.
 */
#include "values/mgeometryutil.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMaxBezierSamples = 1e6;

double toRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

// 1 up to 90 degrees, 2 up to 180, 3 up to 270, else 4, after bringing the angle into [0, 360).
int quadrantOfAngle(double degrees)
{
    const double a = normalizeDegrees(degrees);
    if (a <= 90.0)
        return 1;
    if (a <= 180.0)
        return 2;
    if (a <= 270.0)
        return 3;
    return 4;
}

double snapValue(double v, double g)
{
    // A spacing of 0 means no grid, so the value comes back unchanged.
    if (g == 0.0 || !std::isfinite(g) || !std::isfinite(v))
        return v;
    // Truncation goes towards zero, so the cell around v extends upwards for positive values and
    // downwards for the others. With g = 5, 7 lies between 5 and 10 and gives 5, and -7 lies
    // between -10 and -5 and gives -5. A value halfway goes to the upper line.
    const double k = std::trunc(v / g);
    double lower;
    double upper;
    if (v > 0) {
        lower = g * k;
        upper = g * k + g;
    } else {
        lower = g * k - g;
        upper = g * k;
    }
    if (lower > upper)
        std::swap(lower, upper);
    return v - lower < upper - v ? lower : upper;
}

MPoint bezierPoint(const MPoint& P0, const MPoint& P1, const MPoint& P2, const MPoint& P3, double t)
{
    const double u = 1.0 - t;
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const double a = u * u * u;
    const double b = 3.0 * u * u * t;
    const double c = 3.0 * u * t * t;
    const double d = t * t * t;
    return MPoint(a * P0.x + b * P1.x + c * P2.x + d * P3.x, a * P0.y + b * P1.y + c * P2.y + d * P3.y);
}

} // namespace

MPoint rotatePoint(const MPoint& p, const MPoint& centre, double degrees)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    const double c = std::cos(toRadians(degrees));
    const double s = std::sin(toRadians(degrees));
    // A positive angle turns the x direction towards the y direction: 90 degrees takes (1, 0)
    // about the origin to (0, 1).
    return MPoint(centre.x + c * dx - s * dy, centre.y + c * dy + s * dx);
}

MPoint weightedPointSum(const double& wA, const double& wB, const MPoint& A, const MPoint& B)
{
    return MPoint(wA * A.x + wB * B.x, wA * A.y + wB * B.y);
}

MPoint perspectiveProject(double x, double y, double z)
{
    // Points at z = 0 keep their place; z = 4500 doubles the distance from the origin and z =
    // -9000 halves it. The z must stay below 9000, where the depth reaches 0.
    const double depth = 9000.0 - z;
    return MPoint(x * 9000.0 / depth, y * 9000.0 / depth);
}

MPoint projectRotatedXYZ(double x, double y, double z, double zOffset, double angleX, double angleY)
{
    double px = x;
    double py = y;
    // The order matters: the offset moves the point before the turns, so it is turned as well,
    // then come the X turn, the Y turn and the projection.
    double pz = z + zOffset;
    if (!approxEqual(angleX, 0.0)) {
        const double c = std::cos(toRadians(angleX));
        const double s = std::sin(toRadians(angleX));
        // Kept aside because the next line still needs the old py.
        const double ny = py * c + pz * s;
        pz = pz * c - py * s;
        py = ny;
    }
    if (!approxEqual(angleY, 0.0)) {
        const double c = std::cos(toRadians(angleY));
        const double s = std::sin(toRadians(angleY));
        const double nx = px * c + pz * s;
        pz = pz * c - px * s;
        px = nx;
    }
    return perspectiveProject(px, py, pz);
}

MPoint projectRotatedPoint(MPoint p, double z, double angleX, double angleY)
{
    return projectRotatedXYZ(p.x, p.y, z, 0.0, angleX, angleY);
}

MPoint snapToGrid(MPoint p, double dx, double dy)
{
    return MPoint(snapValue(p.x, dx), snapValue(p.y, dy));
}

void cubicBezierDerivative(const MPoint& P0, const MPoint& P1, const MPoint& P2, const MPoint& P3,
    const double& t, double& outDx, double& outDy)
{
    const double u = 1.0 - t;
    // The result is not scaled to unit length: at t = 0 it is three times P1 - P0.
    outDx = 3.0 * u * u * (P1.x - P0.x) + 6.0 * u * t * (P2.x - P1.x) + 3.0 * t * t * (P3.x - P2.x);
    outDy = 3.0 * u * u * (P1.y - P0.y) + 6.0 * u * t * (P2.y - P1.y) + 3.0 * t * t * (P3.y - P2.y);
}

void cubicBezierBounds(const MPoint& P0, const MPoint& P1, const MPoint& P2, const MPoint& P3, double& minX,
    double& maxX, double& minY, double& maxY, double n)
{
    // The bounds are those of sampled points, so a larger n follows the curve more closely. When n
    // is not positive or not finite, only the two ends count.
    minX = maxX = P0.x;
    minY = maxY = P0.y;
    auto widen = [&](const MPoint& p) {
        minX = qMin(minX, p.x);
        maxX = qMax(maxX, p.x);
        minY = qMin(minY, p.y);
        maxY = qMax(maxY, p.y);
    };
    // A huge n would make the step vanish against t and the loop never end.
    if (n > 0 && std::isfinite(n)) {
        const double step = 1.0 / qMin(n, kMaxBezierSamples);
        for (double t = step; t <= 1.0; t += step)
            widen(bezierPoint(P0, P1, P2, P3, t));
    }
    // Added on its own because the summed steps may pass 1 without landing on it.
    widen(P3);
}

bool solveVectorCombination(const MVector& a, const MVector& b, const MVector& c, double& s, double& t)
{
    // Solves s * a + t * b = c by Cramer's rule: a = (1, 0), b = (1, 1) and c = (3, 2) give s = 1
    // and t = 2. When a and b are parallel or one is zero, s and t are left as they were.
    const double det = a.x * b.y - a.y * b.x;
    if (approxEqual(det, 0.0))
        return false;
    s = (c.x * b.y - b.x * c.y) / det;
    t = (a.x * c.y - a.y * c.x) / det;
    return true;
}

double halfHypotenuse(int a, int b)
{
    // Both squares in doubles: an int square overflows from 46341 on.
    const double da = a;
    const double db = b;
    return std::sqrt(da * da + db * db) / 2.0;
}

double angleBetweenDirections(double start, double end)
{
    normalizeAngleRange(start, end);
    const double d = end - start;
    // A sweep above 180 is measured the other way round, so 300 becomes 60.
    return d > 180.0 ? 360.0 - d : d;
}

double angleAtVertex(const MPoint& A, const MPoint& V, const MPoint& B)
{
    return angleBetweenDirections(MVector(V, A).angle(), MVector(V, B).angle());
}

MVector angleBisector(MPoint A, MPoint V, MPoint B, bool reflex)
{
    double start = MVector(V, A).angle();
    double end = MVector(V, B).angle();
    normalizeAngleRange(start, end);
    const double d = end - start;
    // Swapping the ends turns the sweep into the other side of the angle. Rays at 0 and 90 have
    // the bisector 45, or 225 with reflex set. A straight angle fits neither test and keeps its
    // order.
    if ((d > 180.0 && !reflex) || (d < 180.0 && reflex)) {
        std::swap(start, end);
        normalizeAngleRange(start, end);
    }
    return MVector((start + end) / 2.0);
}

MPoint angleLabelPosition(MPoint A, MPoint V, MPoint B, int width, int height, bool outside)
{
    if (outside) {
        // The outer side is treated as an almost flat angle of 178 degrees around the reflex
        // bisector, so the code below can place the box there in the same way.
        const MVector m = angleBisector(A, V, B, true) * 100.0;
        A = V + m.rotated(-89.0);
        B = V + m.rotated(89.0);
    }
    double a1 = MVector(V, A).angle();
    double a2 = MVector(V, B).angle();
    normalizeAngleRange(a1, a2);
    // From here on the sweep from the first ray to the second is at most 180 degrees, which the
    // corner tables depend on.
    if (a2 - a1 > 180.0) {
        std::swap(A, B);
        std::swap(a1, a2);
    }
    // Corners relative to the box's lower left corner that rest on the first and second rays.
    const MVector corners[4] = {MVector(0, 0), MVector(width, 0), MVector(width, height), MVector(0, height)};
    static const int onFirst[4] = {1, 2, 3, 0}; // quadrants 1..4
    static const int onSecond[4] = {3, 0, 1, 2}; // quadrants 1..4
    const MVector c1 = corners[onFirst[quadrantOfAngle(a1) - 1]];
    const MVector c2 = corners[onSecond[quadrantOfAngle(a2) - 1]];
    const MVector e = c1 - c2;
    // The vertex and the two touching corners form a triangle with side e opposite alpha, and the
    // sine rule gives the distance v along the second ray. For rays at 0 and 90 and a 40 by 20
    // box, e is (40, -20) and v is 20.
    const double alpha = angleAtVertex(A, V, B);
    const double beta = angleAtVertex(V, B, B + e);
    const double gamma = 180.0 - alpha - beta;
    const double sinAlpha = std::sin(toRadians(alpha));
    // A degenerate angle has no room to fit anything: the corner sits on the vertex.
    const double v = approxEqual(sinAlpha, 0.0) ? 0.0 : e.length() * std::sin(toRadians(gamma)) / sinAlpha;
    const MPoint C = V + MVector(a2) * v;
    // C is where corner c2 rests, so C - c2 is the lower left corner of the box and the result is
    // its centre: V + (20, 10) in that example.
    return C - c2 + MVector(width / 2, height / 2);
}

void swapVectors(MVector& a, MVector& b)
{
    std::swap(a.x, b.x);
    std::swap(a.y, b.y);
}

MPoint midpoint(const MPoint& a, const MPoint& b)
{
    return MPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

bool bezierTangentPointFrom(const MPoint& p0, const MPoint& p1, const MPoint& p2, const MPoint& p3,
    const MPoint& target, MPoint& found, double& best)
{
    // The search starts from the values the caller passes in found and best, and found is written
    // back even when there is no hit.
    QPointF point = found.toQPointF();
    const bool hit = bezierTangentPointFrom(
        p0.toQPointF(), p1.toQPointF(), p2.toQPointF(), p3.toQPointF(), target.toQPointF(), point, best);
    found = MPoint(point);
    return hit;
}
