/*
 * Draws a spiral as a chain of cubic pieces, one for each full quarter turn and one for what is
 * left. The radius grows linearly with the angle, and each piece is fitted to its two end points,
 * the directions of travel there and the point halfway. Neighbouring pieces share the end point
 * and direction, which keeps the joints smooth.
 */
#include "planefigures/mspiral.h"

#include "figures/msimplebezierfigure.h"
#include "foundation/numbers/mnumeric.h"
#include "planefigures/mfigurerecord.h"

#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MSpiral, MBezierFigure, 1)

namespace {

MPoint polar(double r, double degrees)
{
    const double a = degreesToRadians(degrees);
    return MPoint(r * std::cos(a), r * std::sin(a));
}

// The direction of travel at (r, a) in units per radian; kr is the radius change per radian.
MVector travel(double r, double degrees, double kr, bool counterClockwise)
{
    // The derivative of (r cos a, r sin a) with both r and a moving. Clockwise travel lowers a,
    // which flips the sign of the r terms but not of the kr terms.
    const double a = degreesToRadians(degrees);
    const double c = std::cos(a), s = std::sin(a);
    if (counterClockwise)
        return MVector(kr * c - r * s, kr * s + r * c);
    return MVector(kr * c + r * s, kr * s - r * c);
}

} // namespace

MSpiral::MSpiral(const CString& name)
    : MBezierFigure(name)
{
}

MSpiral::MSpiral(
    double startDegrees, double endDegrees, double startRadius, double endRadius, const CString& name)
    : MBezierFigure(name)
{
    buildSpiral(startDegrees, endDegrees, startRadius, endRadius);
}

MSpiral::MSpiral(const MShape& other)
    : MBezierFigure()
{
    assignShape(other);
}

void MSpiral::Serialize(CArchive& ar)
{
    MBezierFigure::Serialize(ar);
    serializeTrailingVersion(ar, kVersion);
}

void MSpiral::buildSpiral(double a1, double a2, double r1, double r2)
{
    MSimpleBezierFigure* c = curve();
    if (!c || !std::isfinite(a1) || !std::isfinite(a2) || !std::isfinite(r1) || !std::isfinite(r2))
        return;
    if (r1 < 0 || r2 < 0 || approxEqual(a1, a2))
        return;
    const bool counterClockwise = a2 > a1;
    const double stepAngle = counterClockwise ? 90 : -90;
    double sweep = std::fabs(a1 - a2);
    if (sweep > kMaxSweepDegrees) {
        sweep = kMaxSweepDegrees;
        a2 = a1 + (counterClockwise ? sweep : -sweep);
    }
    // Cleared only after the arguments have passed, so a refused call leaves the previous curve as
    // it was.
    c->clearPoints();
    // Taken from the capped sweep, so the end radius is still reached when the angle was cut
    // short.
    const double k = (r2 - r1) / sweep;
    const double kr = k * 180 / M_PI;
    const double quarterGrowth = 90 * k;
    // A sweep of 200 degrees with the radius going from 0 to 200 gives k = 1: two quarters ending
    // at radius 90 and 180, then a rest of 20 degrees ending at 200.
    const int quarters = int(std::trunc(sweep)) / 90;
    const double rest = sweep - 90.0 * quarters;

    double a = a1, r = r1;
    for (int i = 0; i < quarters; ++i) {
        const double aEnd = a + stepAngle, rEnd = r + quarterGrowth;
        c->addFittedCurve(polar(r, a), travel(r, a, kr, counterClockwise),
            polar(r + quarterGrowth / 2, a + stepAngle / 2), travel(rEnd, aEnd, kr, counterClockwise),
            polar(rEnd, aEnd), 0.5);
        a = aEnd;
        r = rEnd;
    }
    if (rest > 0)
        c->addFittedCurve(polar(r, a), travel(r, a, kr, counterClockwise), polar((r + r2) / 2, (a + a2) / 2),
            travel(r2, a2, kr, counterClockwise), polar(r2, a2), 0.5);
}
