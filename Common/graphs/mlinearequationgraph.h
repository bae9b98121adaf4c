#pragma once
// The integer line A x + B y = C on a coordinate plane.  The line class sits below the graphs, so
// its graph is built here rather than by the line itself.
#include "foundation/text/cstring.h"

#include <memory>

class MGeometryGraph;
class MLinearEquation;
class MRealInterval;
class MShape;

// Through its slope-intercept form as a function of x, or for B = 0 the vertical x = C / A sampled
// along y; curve colour as given, marks 0xFF0000, no holes or asymptotes.  The "Curve" group, or
// null for A = B = 0 or a line that misses the window.
MShape* plotLinearEquation(MGeometryGraph& graph, const MLinearEquation& equation, int colour, double minStep,
    const MRealInterval* domain);

// A new plane (plain labels, no whole-step rule) with the line drawn in the colour; the plane is
// returned even when the line could not be drawn.
std::unique_ptr<MGeometryGraph> makeLinearEquationGraph(const MLinearEquation& equation, int xmin, int xmax,
    int ymin, int ymax, double height, double width, bool axisNames, bool grid, bool equalScale,
    bool tickLabels, const CString& name, int colour);
