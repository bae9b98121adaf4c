#pragma once
// Point transforms and checked point records shared by the figure leaves.
#include "values/mpoint.h"

class CArchive;
class MSimpleLineSegment;
class MVector;

MPoint scaledPoint(const MPoint& p, double factor);
MPoint translatedPoint(const MPoint& p, double dx, double dy);
// x u + y v.
MPoint mappedPoint(const MPoint& p, const MVector& u, const MVector& v);
// A point record in place (version, x, y); loading refuses coordinates that are not finite.
void serializePoint(CArchive& ar, MPoint& p);
// Round p to whole units the way the ordering keys do.
MPoint snappedPoint(const MPoint& p);
