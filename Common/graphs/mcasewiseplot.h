#pragma once
// Plotting a function given by pieces on a coordinate plane: each piece over the interval its
// condition gives, with an open dot where a piece's end is excluded and a filled dot where it is
// included.  Where two pieces meet continuously no dot is drawn; a point that is closed in one piece
// and open in another is drawn closed.
#include "values/mpoint.h"

#include <vector>

class MExpression;
class MGeometryGraph;
class MMathList;
class MPiecewiseFunction;

// The graph command "piecewise" and teacher graphs plot this way.
void drawOnGraph(const MPiecewiseFunction& function, MGeometryGraph& graph, int colour);

// One piece over its condition (x = c, an inequality, or a compound inequality joined by "and" or
// "or"); the dots its ends need are appended to open and closed (both emptied first).  False for a
// condition it cannot read; true when it plotted or found nothing to draw inside the window.
bool plotPiece(MGeometryGraph& graph, const MExpression& piece, const MMathList& condition,
    std::vector<MPoint>& open, std::vector<MPoint>& closed, int colour);
