#pragma once
// The figure of one circle: its first child is the drawn circle, further children are the parts added
// to it (a dot at the centre, radii, diameters, labels).  Built from the name n it is n + " Group",
// the circle n.
//
// Lengths are layout units (twips), y up; angles degrees counter-clockwise from +x.
#include "figures/mshape.h"

class MLineSegment;
class MPoint;
class MPointElement;
class MSimpleCircle;

class MCircle : public MShape
{
    KELBOR_DECLARE_SERIAL(MCircle)
public:
    static constexpr qint32 kVersion = 1;

    // Centre (0, 0), radius 0.
    explicit MCircle(const CString& name = CString());
    MCircle(double cx, double cy, double radius, const CString& name);
    MCircle(const MCircle& other) = default;
    // A deep copy of the shape, named as it is; its child 0 is the circle, and a shape whose child 0
    // is no circle gives a figure without one.
    explicit MCircle(const MShape& other);

    // A stored child 0 that is not a circle is refused (MArchiveUnexpectedClass).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // Child 0 when it is a circle; null on a figure without one.
    MSimpleCircle* circle() const;
    bool hasCircle() const { return circle() != nullptr; }
    // (0, 0) without a circle.
    MPoint center() const;
    // The point of the circle at that angle; the centre without a circle.
    MPoint pointAt(double degrees) const;
    // The first dot among the children that sits on the centre; null when the centre is not shown.
    // Found rather than stored, so copies and loaded figures keep it without a record of their own.
    MPointElement* centerElement() const;

    // A dot on the centre named name, or N + " Center" for the empty name.
    MPointElement* addCenter(const CString& dotName = CString());
    // From the centre to the point at that angle.
    MLineSegment* addRadius(double degrees, const CString& name);
    // From the point opposite that angle to the point at it.
    MLineSegment* addDiameter(double degrees, const CString& name);
};
