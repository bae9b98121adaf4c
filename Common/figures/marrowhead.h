#pragma once
// The barbed arrowhead that ends lines and curves: six points, tip first, then the right barb, its
// inner corner, the notch on the axis, the left inner corner and the left barb.
//
// Lengths are layout units (twips), y up; size 1 is the normal mark (barbs 55 long, notch 64 behind).
#include "values/mpoint.h"

#include <array>

// The style bits of every arrowhead: solid, square caps, miter joins.
constexpr int kArrowheadStyleBits = 0x2100;

std::array<MPoint, 6> arrowheadPoints(const MPoint& tip, const MVector& direction, double size);
