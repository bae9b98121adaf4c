/*
 * Builds triangles from three kinds of measurements by working out the apex and appending base
 * start, apex and base end in that order. Side and altitude lookups count vertices cyclically from
 * 1 and first check that there are exactly three, since a figure can also be empty or filled by
 * loading. Altitudes reuse a side where the triangle has a suitable right angle and otherwise drop
 * a perpendicular.
 */
#include "planefigures/mtriangle.h"

#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "planefigures/mfigurerecord.h"
#include "values/mgeometryutil.h"

#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MTriangle, MPolygon, 1)

namespace {
// Brackets of altitudes that are sides: red, normal size.
constexpr int kAltitudeColour = 0x0000FF;

MPoint polar(double length, double degrees)
{
    return MPoint(MVector(degrees) * length);
}
} // namespace

MTriangle::MTriangle(const CString& name)
    : MPolygon(name)
{
}

MTriangle::MTriangle(const MTriangle& other)
    : MPolygon(other)
{
}

std::unique_ptr<MTriangle> MTriangle::fromSides(double a, double b, double c, const CString& name)
{
    auto t = std::make_unique<MTriangle>(name);
    // Equality is refused too, as such a triangle is flat. The negated test on a also catches a
    // value that is not a number.
    if (a >= b + c || b >= a + c || c >= a + b || !(a > 0)) {
        t->setVertices(MPoint(0, 0), MPoint(0, 100), MPoint(100, 0));
        return t;
    }
    // The law of cosines solved for the apex: a = 5, b = 3, c = 4 gives x = 1.8 and a height of
    // 2.4. The max keeps rounding in a nearly flat triangle from putting a negative number under
    // the root.
    const double x = (a * a + b * b - c * c) / (2 * a);
    t->setVertices(MPoint(0, 0), MPoint(x, std::sqrt(std::max(0.0, b * b - x * x))), MPoint(a, 0));
    return t;
}

std::unique_ptr<MTriangle> MTriangle::fromSidesAndAngle(double a, double angle, double b, const CString& name)
{
    auto t = std::make_unique<MTriangle>(name);
    t->setVertices(MPoint(0, 0), polar(b, angle), MPoint(a, 0));
    return t;
}

std::unique_ptr<MTriangle> MTriangle::fromSideAndAngles(
    double a, double angle1, double angle2, const CString& name)
{
    auto t = std::make_unique<MTriangle>(name);
    // The law of sines: side 1 lies opposite the third angle and the base opposite angle2. With a
    // = 100, angle1 = 30 and angle2 = 90, p is about 86.6.
    const double p
        = a * std::sin(degreesToRadians(180 - angle1 - angle2)) / std::sin(degreesToRadians(angle2));
    // Angles no triangle has (angle2 of 0): the fixed right triangle rather than points at infinity.
    if (!std::isfinite(p) || !std::isfinite(a))
        t->setVertices(MPoint(0, 0), MPoint(0, 100), MPoint(100, 0));
    else
        t->setVertices(MPoint(0, 0), polar(p, angle1), MPoint(a, 0));
    return t;
}

void MTriangle::Serialize(CArchive& ar)
{
    serializeLeadingVersion(ar, kVersion);
    MPolygon::Serialize(ar);
}

double MTriangle::area() const
{
    return vertexCount() == 3 ? MPolygon::area() : 0.0;
}

void MTriangle::setVertices(const MPoint& a, const MPoint& b, const MPoint& c)
{
    addVertex(a);
    addVertex(b);
    addVertex(c);
}

MLineSegment* MTriangle::oppositeSide(int k) const
{
    if (vertexCount() != 3 || k < 1 || k > 3)
        return nullptr;
    // The two vertices other than k, wrapping after 3: k = 1 joins 2 and 3, k = 2 joins 3 and 1, k
    // = 3 joins 1 and 2.
    return sideJoining(k % 3 + 1, (k + 1) % 3 + 1);
}

MLineSegment* MTriangle::addAltitude(int k, bool bracket)
{
    if (vertexCount() != 3 || k < 1 || k > 3)
        return nullptr;
    // A neighbour with a right angle makes the side to it the altitude: the one before k first.
    const int before = k == 1 ? 3 : k - 1;
    const int after = k % 3 + 1;
    for (int m : {before, after}) {
        if (!approxEqual(interiorAngle(m), 90.0))
            continue;
        // From vertices 1 and 2 the bracket is drawn regardless of the argument; from vertex 3 it
        // is drawn on request.
        if (k != 3 || bracket)
            addRightAngleBracket(m, 1.0, kAltitudeColour);
        return sideJoining(k, m);
    }
    MLineSegment* base = oppositeSide(k);
    if (!base)
        return nullptr;
    CString altitudeName;
    altitudeName.format("%s Point %i Altitude", name().constData(), k);
    return base->addPerpendicularFrom(vertex(k), altitudeName, bracket, 1.0);
}

double MTriangle::altitudeFootPosition(int k) const
{
    const MLineSegment* s = oppositeSide(k);
    if (!s)
        return 0.0;
    const MPoint start = s->startPoint(), end = s->endPoint();
    const MVector u = s->direction();
    const MVector toV(start, vertex(k));
    // Projects the vertex onto the line of the side; the foot may fall outside the side itself.
    const MPoint foot = start + u * (toV.x * u.x + toV.y * u.y);
    const double b = distanceBetween(foot, start);
    const double d = distanceBetween(foot, end);
    if (b + d <= 0)
        return 0.0;
    // On a side of length 10, a foot 5 before the start has b = 5 and d = 15 and gives -0.25. A
    // foot 5 past the end gives 15 / 20 = 0.75, so a positive result alone does not prove that the
    // foot is on the side.
    if (d >= s->length() && d > b)
        return -b / (b + d);
    return b / (b + d);
}
