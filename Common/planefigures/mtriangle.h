#pragma once
// The polygon of three vertices that geometry questions draw most, built from three sides, two sides
// and the included angle, or a side and two angles: vertex 1 at the origin, vertex 3 on the positive
// x axis, vertex 2 the apex above it, so the vertices run clockwise.  Side k runs from vertex k to
// vertex k + 1 (side 3 is the base); the side opposite vertex k is the one that does not touch it.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "planefigures/mpolygon.h"

class MTriangle : public MPolygon
{
    KELBOR_DECLARE_SERIAL(MTriangle)
public:
    static constexpr qint32 kVersion = 1;

    // No vertices: the figure a loader fills.
    explicit MTriangle(const CString& name = CString());
    // Side 3 of length a on the x axis, side 1 of length b, side 2 of length c; lengths that break the
    // triangle inequality give the right triangle (0, 0), (0, 100), (100, 0).
    static std::unique_ptr<MTriangle> fromSides(double a, double b, double c, const CString& name);
    // The base a, and the side b at the angle at vertex 1.
    static std::unique_ptr<MTriangle> fromSidesAndAngle(
        double a, double angle, double b, const CString& name);
    // The base a, the angles at vertex 1 and vertex 2 (angle2 > 0, angle1 + angle2 < 180).
    static std::unique_ptr<MTriangle> fromSideAndAngles(
        double a, double angle1, double angle2, const CString& name);
    MTriangle(const MTriangle& other);

    // Its own version first, then the whole polygon record.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    // Half a base times its height; 0 unless there are exactly three vertices.
    double area() const override;

    MPoint vertex1() const { return vertex(1); }
    MPoint vertex2() const { return vertex(2); }
    MPoint vertex3() const { return vertex(3); }
    void setVertex1(const MPoint& p) { setVertex(1, p); }
    void setVertex2(const MPoint& p) { setVertex(2, p); }
    void setVertex3(const MPoint& p) { setVertex(3, p); }
    MLineSegment* side1() const { return side(1); }
    MLineSegment* side2() const { return side(2); }
    MLineSegment* side3() const { return side(3); }
    double angle1() const { return interiorAngle(1); }
    double angle2() const { return interiorAngle(2); }
    double angle3() const { return interiorAngle(3); }
    // Appends the three points as vertices.
    void setVertices(const MPoint& a, const MPoint& b, const MPoint& c);

    // The side opposite vertex k; null for another k or without three vertices.
    MLineSegment* oppositeSide(int k) const;
    // The altitude from vertex k: a side, with a red bracket at its right angle, when the triangle is
    // right-angled at a neighbour of k; otherwise a red dashed perpendicular onto the opposite side
    // ("%s Point k Altitude"), with its extension and, when asked, a bracket.  Null for another k.
    MLineSegment* addAltitude(int k, bool bracket);
    // Where the foot of the altitude from vertex k lies on the opposite side: b / (b + d) of its
    // distances b from the side's start and d from its end, which is the fraction along the side for a
    // foot on it; negated for a foot before the start.
    double altitudeFootPosition(int k) const;
};
