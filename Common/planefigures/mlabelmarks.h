#pragma once
// Maths labels placed on a figure: at a vertex on the far side of an angle, inside an angle, or from a
// point along a direction.  Each adds to the shape a copy of the template label (its content, font and
// style), renamed, and returns it; the shape owns it.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "foundation/text/cstring.h"

class MLabel;
class MPoint;
class MShape;
class MVector;
struct MAnglePoints;

// How a label stands against its anchor point.  The values are the character codes stored callers
// pass (40, '-', '2', '<', 'A').
enum MLabelMode : int {
    // Centred on a point along the direction so that its facing corner keeps the distance.
    LabelRadial = 40,
    // Centred, its half diagonal further out.
    LabelCentred = '-',
    // On the side the direction points to, by alignment bits.
    LabelAligned = '2',
    // In the angle, fitted by its layout box.
    LabelInAngleBox = '<',
    // In the angle, fitted by the box of its ink.
    LabelInAngleInk = 'A',
};

// At the vertex, along the bisector of the other part of the turn (outside the angle asked for).
MLabel* addVertexLabel(MShape& shape, const MLabel& label, const MPoint& first, const MPoint& vertex,
    const MPoint& second, double distance, int mode, const CString& name, bool reflex);
// Inside the angle (its reflex part when reflex); sizeByAngle keeps the label clear of angle arcs.
MLabel* addAngleLabel(MShape& shape, const MLabel& label, const MPoint& first, const MPoint& vertex,
    const MPoint& second, double distance, int mode, const CString& name, bool reflex, bool sizeByAngle);
MLabel* addAngleLabel(MShape& shape, const MLabel& label, const MAnglePoints& angle, double distance,
    int mode, const CString& name, bool sizeByAngle);
// From the point in the direction.
MLabel* addLabelAlong(MShape& shape, const MLabel& label, const MPoint& from, const MVector& direction,
    double distance, int mode, const CString& name);
