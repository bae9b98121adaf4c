#pragma once
// Labels on a line figure and on a curve figure: beside the line at a point of it, beyond its first
// end point, its length, and at an on-curve point of a curve.  Each adds a renamed copy of the
// template label to the figure and returns it; the figure owns it.
//
// Lengths are layout units (twips), y up; modes are those of planefigures/mlabelmarks.h.
#include "foundation/text/cstring.h"

class MBezierFigure;
class MLabel;
class MLineSegment;

// Beside the line at P(t), on its left (the outside of a clockwise polygon) or right, named name or
// "N Label"; with dot, an unnamed dot on P(t) first.  Without a line the label sits at the origin.
MLabel* addLineLabel(MLineSegment& line, const MLabel& label, bool leftSide, double t, double offset,
    int mode, const CString& name, bool dot);
// Beyond the first end point, along the line's direction extended past it.
MLabel* addLineStartLabel(
    MLineSegment& line, const MLabel& label, double distance, int mode, const CString& name);
// A 9-point number beside the middle of the line: value, or for value <= 0 the length divided by
// unit (unless unit is 0), rounded to a multiple of step (a step of 0 rounds nothing).
MLabel* addLineLengthLabel(MLineSegment& line, bool leftSide, double value, double step, double unit);

// At on-curve point index (0-based), pushed away from the curve; null for no such point.
MLabel* addLabelAtAnchor(
    MBezierFigure& curve, int index, const MLabel& label, double distance, int mode, const CString& name);
// At the last on-curve point.
MLabel* addLabelAtEnd(
    MBezierFigure& curve, const MLabel& label, double distance, int mode, const CString& name);
