#pragma once
// The shared part of the leaves that hold an ordered list of points and draw it in one go: polygons,
// polylines and Bezier paths.  Points are held by value; the stored form is the object list of the
// documents (a count, then each point as an object record).  Every transform applies to each point in
// order, control points included.
#include "figures/mgeometryelement.h"
#include "values/mpoint.h"

#include <vector>

class MPointListElement : public MGeometryElement
{
public:
    static constexpr qint32 kVersion = 1;

    explicit MPointListElement(const CString& name = CString());
    MPointListElement(const MPointListElement& other);

    void scale(double factor) override;
    void rotate(const MPoint& centre, double degrees) override;
    using MGeometryElement::translate;
    void translate(double dx, double dy) override;
    void reflect(const MSimpleLineSegment& mirror) override;
    void rotate3D(double z, double angleX, double angleY) override;
    void mapToBasis(const MVector& u, const MVector& v) override;
    // Smallest and largest truncated coordinates of the points; false for an empty list.
    bool bounds(int originX, int originY, int* left, int* right, int* bottom, int* top,
        bool inkBounds) const override;

    int pointCount() const { return int(m_points.size()); }
    const std::vector<MPoint>& points() const { return m_points; }
    void clearPoints() { m_points.clear(); }
    // Appends this list's points to the end of the target's, in order or last to first; this list is
    // then empty.  Nothing happens when the target is this element.
    void moveAllPointsTo(MPointListElement& target, bool reversed);

protected:
    // The element record, version, then the point list.
    void serializePoints(CArchive& ar);
    static bool boundsOf(const std::vector<MPoint>& points, int originX, int originY, int* left, int* right,
        int* bottom, int* top);
    // Same count and the points pairwise equal in the same or the reverse order.
    static bool sameSequence(const std::vector<MPoint>& a, const std::vector<MPoint>& b);

    std::vector<MPoint> m_points;
};
