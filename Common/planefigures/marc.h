#pragma once
// The figure of one circular arc: its first child is the drawn arc, further children the parts added
// to it (its two sides from the centre).  Built from the name n it is n + " Group", the arc n.
// Documents may hold one; no question builds it.
//
// Lengths are layout units (twips), y up; angles degrees counter-clockwise from +x.
#include "figures/mshape.h"

class MLineSegment;
class MSimpleArc;

class MArc : public MShape
{
    KELBOR_DECLARE_SERIAL(MArc)
public:
    static constexpr qint32 kVersion = 1;

    // Centre (0, 0), radius and angles 0.
    explicit MArc(const CString& name = CString());
    // Counter-clockwise from the start to the end angle, or the part of at most a half turn between
    // them.
    MArc(const MPoint& centre, double radius, double startDegrees, double endDegrees, bool atMostHalfTurn,
        const CString& name);
    MArc(const MArc& other) = default;
    // A deep copy of the shape, named as it is; its child 0 is the arc, and a shape whose child 0 is
    // no arc gives a figure without one.
    explicit MArc(const MShape& other);

    // A stored child 0 that is not an arc is refused (MArchiveUnexpectedClass).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // Child 0 when it is an arc; null on a figure without one.
    MSimpleArc* arc() const;
    // From the centre to the start or end point ("N Start Side", "N End Side"); null without an arc.
    MLineSegment* addStartSide();
    MLineSegment* addEndSide();
};
