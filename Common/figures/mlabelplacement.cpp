/*
 * Places a label's box with three stateless functions. One picks alignment bits from the direction
 * in which the label lies, one finds the centre of a radially placed box, and one turns either
 * result into the origin where the text is drawn. A caller using radial alignment computes the
 * centre first, because the origin function only reads it.
 */
#include "figures/mlabelplacement.h"

#include "foundation/numbers/mnumeric.h"
#include "values/mgeometryutil.h"

#include <cmath>

namespace {

double degreesOfAtan2(double y, double x)
{
    return std::atan2(y, x) * 180.0 / M_PI;
}

} // namespace

MPoint labelTextOrigin(int alignment, const MPoint& anchor, const MPoint& radialPosition, const MBoxSize& box)
{
    const double halfWidth = box.width() * 0.5;
    // The baseline lies this far below the box's centre: with ascent 200 and height 300 it is 50,
    // so centring on y = 0 puts the baseline at -50.
    const int centreDrop = box.ascent() - box.height() / 2;
    if (alignment == AlignRadial)
        return MPoint(radialPosition.x - halfWidth, radialPosition.y - centreDrop);
    MPoint origin(anchor);
    if (alignment & AlignTop)
        origin.y -= box.ascent();
    if (alignment & AlignBottom)
        origin.y += box.depth();
    if (alignment & AlignVCenter)
        origin.y -= centreDrop;
    if (alignment & AlignRight)
        origin.x -= box.width();
    if (alignment & AlignHCenter)
        origin.x -= halfWidth;
    return origin;
}

int alignmentForDirection(double degrees, double width, double height, int current)
{
    if (width == 0.0 && height == 0.0)
        return current;
    // Back from the text to the anchor.
    const double f = normalizeDegrees(degrees + 180.0);
    // The diagonals of the box made ten times wider and ten times taller: between them a direction
    // counts as a corner, outside them as a side.  atan2 gives 90 for a box of no width.
    const double g = degreesOfAtan2(height / 10.0, width);
    // A 1000 x 1000 box gives g of about 5.7 and e of about 84.3, so corners take most of the
    // circle.
    const double e = degreesOfAtan2(height, width / 10.0);
    // The tests below are separate ifs, so where ranges meet or overlap the last match wins.
    int bits = current;
    if (f <= g || f > 360.0 - g)
        bits = AlignVCenter | AlignRight;
    if (g < f && f < e)
        bits = AlignTop | AlignRight;
    if (e <= f && f <= 180.0 - e)
        bits = AlignTop | AlignHCenter;
    if (180.0 - e < f && f < 180.0 - g)
        bits = AlignTop | AlignLeft;
    if (180.0 - g <= f && f <= 180.0 + g)
        bits = AlignVCenter | AlignLeft;
    if (180.0 + g < f && f < 180.0 + e)
        bits = AlignBottom | AlignLeft;
    if (180.0 + e <= f && f <= 360.0 - e)
        bits = AlignBottom | AlignHCenter;
    if (360.0 - e < f && f < 360.0 - g)
        bits = AlignBottom | AlignRight;
    return bits;
}

MPoint radialLabelPosition(const MPoint& anchor, double degrees, double width, double height)
{
    // The facing corner lies in the quadrant of e, the direction back to the anchor.
    const double d = normalizeDegrees(degreesOfAtan2(height, width));
    const double e = normalizeDegrees(degrees + 180.0);
    double corner;
    if (e < 90.0)
        corner = d;
    else if (e < 180.0)
        corner = 180.0 - d;
    else if (e < 270.0)
        corner = 180.0 + d;
    else
        corner = 360.0 - d;
    const double delta = angleBetweenDirections(e, corner);
    // Half the diagonal projected on the direction: a 400 x 300 box at 0 degrees gives 250 *
    // cos(36.87) = 200, which puts its left edge on the anchor.
    const double reach = 0.5 * std::sqrt(width * width + height * height) * std::cos(delta * M_PI / 180.0);
    return anchor + MVector(e - 180.0) * reach;
}
