/*
 * Builds random rectangles, triangles and polygons by drawing side lengths as whole steps of a
 * unit and rejecting figures that fail their tests. The makers share one length range helper, so
 * zero lengths and units below 1 are handled in one place. The polygon maker walks from vertex to
 * vertex and closes the outline with circleIntersections, which is what keeps the last two sides
 * at drawn lengths too. Draw order is part of the result under a fixed seed.
 */
#include "framework/helpers/mrandomfigures.h"

#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "planefigures/mpolygon.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mtriangle.h"
#include "values/mpoint.h"

#include <cmath>
#include <cstdint>

namespace {

// Bounds of the redraw loops. Ranges that admit a figure find one within a few dozen tries; the
// bounds stop callers whose ranges admit none.
constexpr int kMaxStepDraws = 1000;
constexpr int kMaxTriangleTries = 10000;
constexpr int kMaxPolygonStarts = 2000;
// Counts retries after the first placement, so a vertex gets up to 11 positions.
constexpr int kVertexRetries = 10;

// Redraws 0 so that a range such as 0 to 3 does not produce a side without length. When lo >= hi,
// lo is returned without a draw, even if it is 0.
int stepCount(int lo, int hi)
{
    if (lo >= hi)
        return lo;
    // Widened to 64 bits because hi - lo + 1 can exceed int for extreme bounds.
    const std::int64_t n = std::int64_t(hi) - lo + 1;
    int k = 0;
    for (int i = 0; i < kMaxStepDraws && k == 0; ++i)
        k = int(programRand() % n + lo);
    return k;
}

struct LengthRange
{
    int lo;
    int hi;
    int unit;
    double draw() const { return double(stepCount(lo, hi)) * unit; }
};

// Converts lengths to step counts by integer division: 10 and 27 with unit 5 give 2 to 5 steps,
// hence lengths of 10 to 25.
LengthRange lengthRange(int minSide, int maxSide, int unit)
{
    if (unit < 1)
        unit = 1;
    return {minSide / unit, maxSide / unit, unit};
}

// Strict comparisons reject flat triangles: 3, 4, 7 fails because 7 < 7 is false.
bool makesTriangle(double a, double b, double c)
{
    return a < b + c && b < a + c && c < a + b;
}

} // namespace

std::unique_ptr<MRectangle> randomRectangle(int minSide, int maxSide, int unit, const CString& name)
{
    const LengthRange range = lengthRange(minSide, maxSide, unit);
    // Drawn in separate statements because C++ leaves the evaluation order of function arguments
    // open, and the seed must give the same height and width each time.
    const double height = range.draw();
    const double width = range.draw();
    return std::make_unique<MRectangle>(height, width, name);
}

std::unique_ptr<MTriangle> randomTriangle(
    int minSide, int maxSide, int unit, const CString& name, double minAngle)
{
    const LengthRange range = lengthRange(minSide, maxSide, unit);
    for (int attempt = 0; attempt < kMaxTriangleTries; ++attempt) {
        const double s1 = range.draw();
        const double s2 = range.draw();
        const double s3 = range.draw();
        // Tested before fromSides so that only lengths that close into a triangle reach it.
        if (!makesTriangle(s1, s2, s3))
            continue;
        std::unique_ptr<MTriangle> triangle = MTriangle::fromSides(s3, s1, s2, name);
        if (!triangle->hasExtremeAngle(minAngle, minAngle))
            return triangle;
    }
    return nullptr;
}

std::unique_ptr<MPolygon> randomPolygon(int sides, int minSide, int maxSide, int unit, const CString& name)
{
    if (sides < 3)
        return nullptr;
    const LengthRange range = lengthRange(minSide, maxSide, unit);
    // The exterior angle of a regular polygon; each turn is drawn from about 60 to 140 percent of
    // it. For five sides that is 72, giving whole degrees from 43 to 100.
    const double turn = 360.0 / sides;
    const int largest = int(turn * 1.4);
    const int smallest = int(turn * 0.6);
    auto polygon = std::make_unique<MPolygon>(name);
    for (int start = 0; start < kMaxPolygonStarts; ++start) {
        polygon->deleteSides();
        MPoint previous(0, 0);
        polygon->addVertex(previous);
        MVector heading(-1, 0);
        bool stuck = false;
        // Places vertices 2 to sides - 1, numbered from 1. The last vertex is left out because it
        // must fit two sides at once.
        for (int v = 2; v <= sides - 1 && !stuck; ++v) {
            MVector side;
            for (int retry = 0;; ++retry) {
                const double length = range.draw();
                const int a
                    = smallest < largest ? programRand() % (largest - smallest + 1) + smallest : smallest;
                // Every turn goes the same way, which bends the chain round towards its start. The
                // heading is reduced to unit length before scaling, so length alone sets the side.
                side = heading.rotated(-a).unit() * length;
                const MPoint candidate = previous + side;
                if (retry == 0)
                    polygon->addVertex(candidate);
                else
                    polygon->setVertex(v, candidate);
                if (!polygon->isSelfIntersecting())
                    break;
                // A vertex that found no place after its retries starts the polygon over, so the
                // result always has the vertex count asked for.
                if (retry == kVertexRetries) {
                    stuck = true;
                    break;
                }
            }
            previous = previous + side;
            heading = side.unit();
        }
        if (stuck)
            continue;
        const double a = range.draw();
        const double b = range.draw();
        const MPoint first = polygon->vertex(1);
        MPoint p1;
        MPoint p2;
        // The last vertex lies a from the previous vertex and b from the first, so it is where
        // those two circles cross. If they do not meet, the whole polygon is redrawn.
        const int meets = circleIntersections(previous.x, previous.y, a, first.x, first.y, b, p1, p2);
        if (meets == 0)
            continue;
        polygon->addVertex(p1);
        if (polygon->isSelfIntersecting()) {
            // The second crossing is tried only when the first makes the outline cross itself; a
            // first crossing that merely fails the angle test below starts over.
            if (meets == 1)
                continue;
            polygon->setVertex(sides, p2);
            if (polygon->isSelfIntersecting())
                continue;
        }
        if (polygon->hasExtremeAngle(15, 15))
            continue;
        return polygon;
    }
    return nullptr;
}

MShape makeAngle(double degrees, double length, const CString& name)
{
    MShape shape(name);
    const MPoint origin(0, 0);
    const MPoint end = MPoint(MVector(length, 0).rotated(degrees));
    shape.addChild(new MSimpleLineSegment(origin, MPoint(length, 0), name + " Angle Start Ray"));
    shape.addChild(new MSimpleLineSegment(origin, end, name + " Angle End Ray"));
    return shape;
}

// Applies the law of cosines at the first centre: g is the angle between the line of centres and a
// crossing, which lie at phi + g and phi - g. Centres (0, 0) and (6, 0) with radii 5 give a cosine
// of 36 / 60 = 0.6 and the points (3, 4) and (3, -4). When the result is 0, first and second are
// left untouched.
int circleIntersections(
    double x1, double y1, double r1, double x2, double y2, double r2, MPoint& first, MPoint& second)
{
    // Written as a negated comparison so that a NaN radius is refused as well.
    if (!(r1 > 0) || !(r2 > 0))
        return 0;
    const MPoint c1(x1, y1);
    const MPoint c2(x2, y2);
    const double d = distanceBetween(c1, c2);
    if (d < std::fabs(r1 - r2) || d > r1 + r2)
        return 0;
    // Also keeps d = 0 away from the division below.
    if (c1 == c2) {
        // Concentric circles meet nowhere, or everywhere when they are the same circle.
        return 0;
    }
    const double phi = MVector(c1, c2).angle();
    double cosine = (d * d + r1 * r1 - r2 * r2) / (2 * d * r1);
    // Touching circles can land a rounding step outside the arccosine's domain.
    cosine = cosine > 1 ? 1 : (cosine < -1 ? -1 : cosine);
    const double g = radiansToDegrees(std::acos(cosine));
    const MVector toFirst = MVector(phi + g) * r1;
    first = c1 + toFirst;
    second = c1 + toFirst.rotated(-2 * g);
    return first == second ? 1 : 2;
}
