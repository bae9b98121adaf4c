#pragma once
// The figure of one straight line and what a worksheet draws on it: arrowheads, parallel marks,
// ticks, perpendiculars.  Its first child is the drawn line; decorations are further children named
// from the figure's own name N (n + " Group").  The labels beside a line are made in the plane-figure
// layer (planefigures/mlinelabels.h), which knows maths labels.
//
// Lengths are layout units (twips), y up; the left normal is the direction turned by +90 degrees.
#include "figures/mshape.h"

class MPoint;
class MSimpleLineSegment;
class MSimplePolygon;

class MLineSegment : public MShape
{
    KELBOR_DECLARE_SERIAL(MLineSegment)
public:
    static constexpr qint32 kVersion = 1;
    // Counts of marks asked for beyond this are drawn as this many: a count may come from a
    // teacher's numbers.
    static constexpr int kMaxMarkCount = 50;

    // No line yet: the figure a loader fills.
    explicit MLineSegment(const CString& name = CString());
    MLineSegment(double x1, double y1, double x2, double y2, const CString& name);
    MLineSegment(const MPoint& start, const MPoint& end, const CString& name);
    MLineSegment(const MLineSegment& other) = default;

    // A stored child 0 that is not a line is refused (MArchiveUnexpectedClass).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // Child 0 when it is a line; null on a figure without one.
    MSimpleLineSegment* segment() const;
    // (0, 0) and the zero vector, 0 or false without a line; the setters then do nothing.
    MPoint startPoint() const;
    MPoint endPoint() const;
    void setStartPoint(const MPoint& p);
    void setEndPoint(const MPoint& p);
    MPoint midpoint() const;
    // start + t (end - start), t not clamped.
    MPoint pointAt(double t) const;
    double length() const;
    // Unit vector from start to end; zero for a zero-length line.
    MVector direction() const;
    // The line grows by d at that end.
    void extendStart(double d);
    void extendEnd(double d);
    void reverse();
    double distanceToLine(const MPoint& p) const;
    // Strictly left of the directed line from start to end.
    bool hasOnLeft(const MPoint& p) const;
    // The crossing point of the two drawn segments.
    bool intersects(const MLineSegment& other, MPoint& out) const;

    // The tip lies 1.75 line widths beyond the end point, or, with shorten, 18 units inside where the
    // end point was (the line is pulled back to make room).  Null without a line.
    MSimplePolygon* addStartArrow(double size, bool shorten);
    MSimplePolygon* addEndArrow(double size, bool shorten);
    // Both; returns the end arrow.
    MSimplePolygon* addArrows(double size, bool shorten);

    // count small triangles pointing along direction, centred a quarter step ahead of P(t), named
    // "N Mark k".  The zero direction means the line's, turned to point into angles [0, 180).
    void addParallelMarks(int count, double t, double size, const MVector& direction, int colour);
    // count bars centred on P(t), 70 size apart along the line, each across direction (the line's
    // for the zero vector), named "N Tick k".
    void addTicks(int count, double t, double size, int colour, const MVector& direction);

    // A red dashed perpendicular from p to the line ("m Group"), the line's extension to the foot when
    // the foot lies outside ("m Base Extension Group") and, with bracket, a right-angle bracket at the
    // foot ("m Right Angle Bracket").  Returns the perpendicular; null without a line.
    MLineSegment* addPerpendicularFrom(const MPoint& p, const CString& m, bool bracket, double bracketSize);
    // A segment across the line at P(t), leftLength to the left and rightLength to the right, with a
    // bracket on the longer arm when it is longer than 210 and bracket is set.  Null without a line.
    MLineSegment* addPerpendicularAt(
        double leftLength, double rightLength, double t, bool bracket, const CString& m);
};
