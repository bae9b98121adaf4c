#pragma once
// The command language a teacher types to draw on a coordinate plane, one command per line:
// line, rect, triangle, circle, ellipse, arc (numbers), system (inequalities), function (an
// expression on a domain), piecewise, shadebetween, or else plain maths (an expression, equation,
// inequality, point or figure).  A line either draws what it says or leaves one error text for the
// editor to show next to it; the text is outside input, so every number is finite and bounded
// before anything is built.
//
// Results are owned by the graph, which holds them once returned.  A null result with an empty error
// means that nothing was drawable, or that a function or piecewise command drew its pieces.
#include "foundation/text/cstring.h"

#include <vector>

class MEquation;
class MGeometryElement;
class MGeometryGraph;
class MLineSegment;
class MMathObject;
class MShape;

// The dispatcher: tries the commands in the order above.  A width factor that is not finite counts as
// 1, and one outside 0..20 is brought to that range.
MGeometryElement* runCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error);

// The six shape commands, chosen by the text's first word (any case, prefix test).
MShape* runShapeCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error);
MShape* commandLine(
    MGeometryGraph& graph, const double* values, int count, int colour, double width, CString& error);
MShape* commandRect(
    MGeometryGraph& graph, const double* values, int count, int colour, double width, CString& error);
MShape* commandTriangle(
    MGeometryGraph& graph, const double* values, int count, int colour, double width, CString& error);
MShape* commandCircle(
    MGeometryGraph& graph, const double* values, int count, int colour, double width, CString& error);
MShape* commandEllipse(
    MGeometryGraph& graph, const double* values, int count, int colour, double width, CString& error);
MShape* commandArc(
    MGeometryGraph& graph, const double* values, int count, int colour, double width, CString& error);

MShape* runSystemCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error);
MShape* runShadeBetweenCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error);
// True when the command was recognised and drew.
bool runFunctionCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error);
bool runPiecewiseCommand(
    MGeometryGraph& graph, CString text, int colour, double width, const CString& name, CString& error);

// The arguments of name(a, b, ...) evaluated to numbers in the angle unit displayCode (90 degrees, 91
// radians).  The count of arguments, or 0 when the call or an argument does not parse; when one
// argument has no finite value, values stays empty and error holds "Could not approximate %s".
int parseNumericCall(const CString& text, std::vector<double>& values, CString& error, int displayCode);

// ---- Maths objects on a graph (graphs/mgraphmathobjects.cpp) ----
// Draws an expression, equation, inequality, point or figure in the colour with line widths scaled
// by width; null (graph unchanged but for marks the curve plotter adds) when it cannot be drawn.
MShape* plotMathObject(MGeometryGraph& graph, const MMathObject& object, int colour, double width);
// A linear equation in x and y (2x + 3y = 6, 4 = x) as the segment, with arrows, where its line
// crosses the window; null when it does not cross it in two points.
MLineSegment* plotEquationLine(MGeometryGraph& graph, MEquation equation);
