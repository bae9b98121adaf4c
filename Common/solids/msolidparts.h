#pragma once
// What every solid shares: the two dashed styles, the check of a solid's stored numbers, and the guard
// that keeps a solid's points in front of the viewer.
//
// The view (values/mgeometryutil.h) turns a point about x by the tilt, then about y by the turn, and
// projects it towards a viewer 9000 units out on the z axis.  A point at depth z has the image scaled
// by 9000 / (9000 - z): at 9000 that divides by zero, beyond it the image flips, and well before it a
// solid is blown up beyond recognition.  Solids whose nearest point would come closer than
// kNearestDepth are drawn from a model shrunk to reach just that depth, and the drawing is then grown
// back by the same factor: the size asked for, seen from further away.
#include <QtGlobal>

class CArchive;
class MGeometryElement;
class MPoint;

namespace solidparts {

// Layout units in front of the drawing plane; the viewer is at 9000.
constexpr double kNearestDepth = 4500.0;

// Line style 1 (dashed) in grey 0x646464, passed down to the element's own children.
void applyHiddenStyle(MGeometryElement& element);
// Line style 1 in red 0xff, passed down the same way: radii, diameters and altitudes.
void applyRedDashedStyle(MGeometryElement& element);

// The depth of (x, y, z) after the view's two turns, as the projection computes it.
double viewDepth(double x, double y, double z, double tilt, double turn);
// The factor (at most 1) that brings a model whose nearest point has this depth to kNearestDepth; 1
// for a model already far enough.
double nearViewScale(double nearestDepth);

// A stored double, refused (MFigureDataError) unless finite.
double readFiniteDouble(CArchive& ar);
qint32 readInt32Checked(CArchive& ar);

} // namespace solidparts
