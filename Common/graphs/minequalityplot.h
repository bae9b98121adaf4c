#pragma once
// Inequalities in two variables on the coordinate plane: the boundary curve (dashed when strict) and
// the side that satisfies it as translucent filled bands, shading between two curves, and systems of
// inequalities shaded where every one holds.  Everything is computed in graph units and stored in
// layout units.  Colours are 0x00BBGGRR, alpha 0..255.
//
// A band sweep walks the independent variable t (x for y = f(x), y for x = f(y)) in steps of 0.01
// graph units and, at each sample, finds the interval on the other axis to shade; a run of visible
// samples becomes one filled polygon.  The results are owned by the graph.
#include "foundation/text/cstring.h"

class MExpression;
class MGeometryGraph;
class MInequality;
class MShape;

// The sweep's step in graph units; a window wider than kMaxShadingSamples steps is swept with a
// longer step so that a huge window cannot stall the thread.
constexpr double kShadingStep = 0.01;
constexpr double kMaxShadingSamples = 200000.0;

// The boundary of an inequality solved for y (or Y) or for x (or X): boundary receives the other
// side, functionOfX 1 when it is y = f(x), shadeBelow 1 for < and <= (after bringing the variable to
// the left).  False for anything else (2x + 3y < 6, y <> x); the caller's inequality is unchanged.
bool findInequalityBoundary(MInequality inequality, MExpression& boundary, int& shadeBelow, int& functionOfX);

// Clamps [lo, hi] to the window along the independent variable and gives the other axis's window
// range; false when the range collapses to one value.  A reversed range is put in order.
bool clampShadingRange(
    const MGeometryGraph& graph, double& lo, double& hi, double& oLo, double& oHi, int functionOfX);

// The band sweeps; each appends its unnamed group of band polygons to the graph and returns it, or
// returns null when no band was made.
MShape* shadeBeyondCurve(MGeometryGraph& graph, MExpression f, int shadeBelow, double lo, double hi,
    int functionOfX, int colour, int alpha);
MShape* shadeBetweenCurves(MGeometryGraph& graph, MExpression f1, MExpression f2, double lo, double hi,
    int functionOfX, int colour, int alpha);
MShape* shadeIntersection(MGeometryGraph& graph, const MExpression* bounds, const int* shadeBelow, int count,
    double lo, double hi, int functionOfX, int colour, int alpha);
// The same over the whole window range of the independent variable.
MShape* shadeInequalitySide(MGeometryGraph& graph, const MExpression& boundary, int shadeBelow,
    int functionOfX, int colour, int alpha);
MShape* shadeBetweenInWindow(MGeometryGraph& graph, const MExpression& f1, const MExpression& f2,
    int functionOfX, int colour, int alpha);

// The shape "Inequality" holding "Boundary" (groups "Curve Group", "Arrowhead Group", "Point Elements
// Group") and "Shading", appended to the graph; null when the inequality cannot be drawn.  When the
// boundary lies outside the window but its side covers it (y < 20 on -10..10), the window is shaded
// under an empty "Boundary": a true statement never draws as an empty picture.
MShape* plotInequality(MGeometryGraph& graph, const MInequality& inequality, int curveColour, int markColour,
    int shadeColour, int shadeAlpha, bool showHoles, bool showVerticalAsymptotes,
    bool showHorizontalAsymptote, double minStep);

// The shape "System of Inequalities" ("Curve Group" with "Boundary %i Curve", "Arrowhead Group" with
// "Boundary %i Arrowheads", "Shading"), appended to the graph; null, with nothing added, when one
// inequality is not solved for y or x or its vertical line has no value.  Vertical lines (x < 4) only
// narrow the range of x that is shaded.
MShape* plotSystem(MGeometryGraph& graph, const MInequality* inequalities, int count, int curveColour,
    int markColour, int shadeColour, int shadeAlpha, bool showHoles, bool showVerticalAsymptotes,
    bool showHorizontalAsymptote, double minStep, bool setAngleUnits);
