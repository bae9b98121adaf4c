#pragma once
// The leaf that draws one straight line, and the mirror of every element's reflect.  It carries the small
// toolbox of segment geometry (midpoint, length, side test, reflection, crossing) that figures and graphs
// use.
#include "figures/mgeometryelement.h"
#include "values/mpoint.h"

class MSimpleLineSegment : public MGeometryElement
{
    KELBOR_DECLARE_SERIAL(MSimpleLineSegment)
public:
    static constexpr qint32 kVersion = 1;

    explicit MSimpleLineSegment(const CString& name = CString());
    MSimpleLineSegment(double x1, double y1, double x2, double y2, const CString& name = CString());
    MSimpleLineSegment(const MPoint& start, const MPoint& end, const CString& name = CString());
    MSimpleLineSegment(const MSimpleLineSegment& other);

    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    bool sameLeafAs(const MGeometryElement& other) const override { return sameLeafOfClass(*this, other); }

    void scale(double factor) override;
    void rotate(const MPoint& centre, double degrees) override;
    using MGeometryElement::translate;
    void translate(double dx, double dy) override;
    void reflect(const MSimpleLineSegment& mirror) override;
    void rotate3D(double z, double angleX, double angleY) override;
    void mapToBasis(const MVector& u, const MVector& v) override;
    MIntPoint paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const override;
    // The line width never counts.
    bool bounds(int originX, int originY, int* left, int* right, int* bottom, int* top,
        bool inkBounds) const override;
    // The same for both directions of the segment.
    qint32 orderingKey() const override;

    const MPoint& startPoint() const { return m_start; }
    MPoint endPoint() const { return m_end; }
    void setStartPoint(const MPoint& p) { m_start = p; }
    void setEndPoint(const MPoint& p) { m_end = p; }
    void setPoints(const MPoint& start, const MPoint& end);

    MPoint midpoint() const;
    double length() const;
    // start + t (end - start), t not clamped.
    MPoint pointAt(double t) const;
    // Perpendicular distance to the whole line; for a zero-length segment, the distance to its point.
    double distanceToLine(const MPoint& p) const;
    // The same end points in the same or the swapped order.
    bool sameGeometry(const MSimpleLineSegment& other) const;
    void swapEnds();
    // Unit vector from start to end; the zero vector for a zero-length segment.
    MVector direction() const;
    // Grows the segment by d at that end (a negative d shortens it); nothing for a zero-length segment.
    void extendStart(double d);
    void extendEnd(double d);
    // p mirrored across the line through the segment (across the horizontal through a zero-length one).
    MPoint reflectPoint(const MPoint& p) const;
    // p lies strictly left of the directed line from start to end.
    bool hasOnLeft(const MPoint& p) const;

private:
    MPoint m_start;
    MPoint m_end;
};

// The crossing point of two segments (end points count); false for parallel slopes (even overlapping
// ones), two vertical segments or a crossing outside either.  On false, out may hold the line crossing.
bool intersectSegments(const MSimpleLineSegment& a, const MSimpleLineSegment& b, MPoint& out);
