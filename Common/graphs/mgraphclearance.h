#pragma once
// The labels of a coordinate plane or a number line against everything painted with them, read by
// the names the builders give the pieces: "x = 4 Label" is a number of the horizontal scale (after
// the graph's name, if any), "G X-Axis Label" the axis's name, "x = 4" a grid line, which labels
// cross freely; axes, ticks, sides,
// dots and marks are drawn ink.  Lengths are layout units (twips), y up.
#include "planefigures/mlabelclearance.h"

MPaintedRole graphRoleOf(const MGeometryElement& element);

// labelClashes with graphRoleOf.
std::vector<MLabelClash> graphLabelClashes(const MShape& figure, const MClearance& clearance);
