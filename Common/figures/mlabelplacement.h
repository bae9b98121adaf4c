#pragma once
// Where a label's text box lies relative to its anchor: by alignment bits, by a direction from the
// anchor (the bits that keep the box clear of the point), or radially (the box centred on a point
// along the direction so that its facing corner lines up with the anchor).
//
// Lengths are layout units (twips), y up; angles are degrees counter-clockwise from +x.  The text
// origin is the left end of the box's baseline.
#include "foundation/painting/mboxsize.h"
#include "values/mpoint.h"

// The bits: one horizontal and one vertical choice, or Radial alone.
enum MLabelAlignment : int {
    AlignLeft = 1, // the anchor on the box's left edge
    AlignRight = 2,
    AlignHCenter = 4,
    AlignTop = 8,
    AlignBaseline = 16, // also what no vertical bit means
    AlignBottom = 32,
    AlignVCenter = 64,
    AlignRadial = 128, // the box centred on the radial position
    AlignCenter = AlignHCenter | AlignVCenter,
};

// The text origin of a box placed by the bits: Radial exactly centres it on radialPosition,
// anything else shifts it from the anchor bit by bit (right and centre together both apply).
MPoint labelTextOrigin(
    int alignment, const MPoint& anchor, const MPoint& radialPosition, const MBoxSize& box);

// The bits that put a width x height box on the side of the anchor that the direction points to:
// 66, 10, 12, 9, 65, 33, 36 or 34.  A box of no size keeps the current bits.
int alignmentForDirection(double degrees, double width, double height, int current);

// The centre for a radially placed width x height box in that direction from the anchor.
MPoint radialLabelPosition(const MPoint& anchor, double degrees, double width, double height);
