#pragma once
// The figure of an open broken line: its first child is the polyline, further children its
// arrowheads.  Curve plotting draws each connected piece of a graph as one.  Built from the name n it
// is n + " Group", the line n.
//
// Lengths are layout units (twips), y up.
#include "figures/mshape.h"

class MSimplePolyLine;
class MSimplePolygon;

class MPolyLine : public MShape
{
    KELBOR_DECLARE_SERIAL(MPolyLine)
public:
    static constexpr qint32 kVersion = 1;

    // An empty line.
    explicit MPolyLine(const CString& name = CString());
    MPolyLine(const MPolyLine& other) = default;
    // A deep copy of the shape, named as it is; its child 0 is the line, and a shape whose child 0 is
    // no polyline gives a figure without one.
    explicit MPolyLine(const MShape& other);

    // A stored child 0 that is not a polyline is refused (MArchiveUnexpectedClass).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // Child 0 when it is a polyline; null on a figure without one.
    MSimplePolyLine* line() const;
    // Nothing without a line.
    void addPoint(const MPoint& p);
    int pointCount() const;
    bool firstPoint(MVector& out) const;
    bool lastPoint(MVector& out) const;
    void removeStraightVertices(double thresholdDegrees);
    // Unnamed arrowheads 1.75 line widths beyond the ends; null unless there are two points.
    MSimplePolygon* addStartArrow(double size);
    MSimplePolygon* addEndArrow(double size);
};
