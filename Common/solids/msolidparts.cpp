/*
 * Holds the arithmetic and archive checks shared by the solids, together with one dashed styling
 * routine that the grey and red styles call with their colours.
 */
#include "solids/msolidparts.h"

#include "figures/mfiguredata.h"
#include "figures/mgeometryelement.h"
#include "figures/mshape.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"

#include <cmath>

namespace solidparts {

namespace {

void applyDashedStyle(MGeometryElement& element, int colour)
{
    element.style.setLineStyle(MElementStyle::DashLine);
    element.style.setColor(colour, 255);
    if (auto* shape = dynamic_cast<MShape*>(&element))
        shape->applyStyleToChildren();
}

} // namespace

void applyHiddenStyle(MGeometryElement& element)
{
    applyDashedStyle(element, 0x646464);
}

void applyRedDashedStyle(MGeometryElement& element)
{
    applyDashedStyle(element, 0xff);
}

double viewDepth(double x, double y, double z, double tilt, double turn)
{
    // With tilt 90 and turn 0 the point (0, -100, 0) gets depth 100: the cosine is 0 and the sine
    // 1, so the depth is minus y.
    double depth = z;
    if (!approxEqual(tilt, 0.0))
        depth = z * std::cos(degreesToRadians(tilt)) - y * std::sin(degreesToRadians(tilt));
    if (!approxEqual(turn, 0.0))
        depth = depth * std::cos(degreesToRadians(turn)) - x * std::sin(degreesToRadians(turn));
    return depth;
}

double nearViewScale(double nearestDepth)
{
    // The negated test also sends NaN down this branch, leaving the model unscaled. A depth of
    // 6000 gives 4500 / 6000 = 0.75.
    if (!(nearestDepth > kNearestDepth))
        return 1.0;
    return kNearestDepth / nearestDepth;
}

double readFiniteDouble(CArchive& ar)
{
    const double value = ar.readDouble();
    // Checked before the value is used, so a cut-off record raises end of file rather than being
    // judged as a number.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    return requireFinite(value);
}

qint32 readInt32Checked(CArchive& ar)
{
    const qint32 value = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    return value;
}

} // namespace solidparts
