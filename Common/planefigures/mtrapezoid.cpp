/*
 * Builds trapezoids from a bottom, a left leg and a top, the leg given by its angle or by the
 * height it reaches. Both factories end in setVertices, whose corner order makes side 2 the top
 * and side 4 the bottom; the marks and the altitude rely on those numbers.
 */
#include "planefigures/mtrapezoid.h"

#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "planefigures/mfigurerecord.h"

#include <algorithm>
#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MTrapezoid, MPolygon, 1)

namespace {
constexpr int kAltitudeBracketColour = 0x0000FF;
}

MTrapezoid::MTrapezoid(const CString& name)
    : MPolygon(name)
{
}

MTrapezoid::MTrapezoid(const MTrapezoid& other)
    : MPolygon(other)
{
}

std::unique_ptr<MTrapezoid> MTrapezoid::fromHeight(
    double bottom, double height, double leg, double top, const CString& name)
{
    auto t = std::make_unique<MTrapezoid>(name);
    // asin of more than 1 has no angle: the leg stands upright instead of giving points that are not
    // numbers.
    const double ratio = leg != 0 ? std::clamp(height / leg, -1.0, 1.0) : 1.0;
    // A height of 50 on a leg of 100 gives the ratio 0.5 and an angle of 30 degrees. For positive
    // lengths asin stays within 90 degrees, so the leg never leans left.
    t->setVertices(bottom, radiansToDegrees(std::asin(ratio)), leg, top);
    return t;
}

std::unique_ptr<MTrapezoid> MTrapezoid::fromAngle(
    double bottom, double angle, double leg, double top, const CString& name)
{
    auto t = std::make_unique<MTrapezoid>(name);
    t->setVertices(bottom, angle, leg, top);
    return t;
}

void MTrapezoid::setVertices(double bottom, double angle, double leg, double top)
{
    const MPoint second(MVector(angle) * leg);
    // These calls append, so the polygon must have no vertices yet.
    addVertex(MPoint(0, 0));
    addVertex(second);
    addVertex(MPoint(second.x + top, second.y));
    addVertex(MPoint(bottom, 0));
}

void MTrapezoid::Serialize(CArchive& ar)
{
    serializeLeadingVersion(ar, kVersion);
    MPolygon::Serialize(ar);
}

void MTrapezoid::addParallelMarks(int colour)
{
    for (int i : {2, 4})
        if (MLineSegment* s = side(i))
            s->addParallelMarks(1, 0.5, 1.0, MVector(), colour);
}

MLineSegment* MTrapezoid::addAltitude(double t, bool bracket, double size)
{
    // t = 0 is vertex 2, straight above vertex 1 when the angle there is right, so the left leg
    // already is the altitude.
    if (approxEqual(t, 0.0) && approxEqual(interiorAngle(1), 90.0)) {
        addRightAngleBracket(1, size, kAltitudeBracketColour);
        return side(1);
    }
    // t = 1 is vertex 3. With top and bottom parallel, a right angle there means one at vertex 4
    // too, and the bracket goes to that foot.
    if (approxEqual(t, 1.0) && approxEqual(interiorAngle(3), 90.0)) {
        addRightAngleBracket(4, size, kAltitudeBracketColour);
        return side(3);
    }
    MLineSegment* top = side(2);
    MLineSegment* bottom = side(4);
    if (!top || !bottom)
        return nullptr;
    return bottom->addPerpendicularFrom(top->pointAt(t), name() + " Altitude 2-4", bracket, size);
}
