#pragma once
// The figure of one straight line and what a worksheet draws on it.  Its first child is the drawn
// line; decorations are further children named from the figure's own name N (n + " Group").
//
// Lengths are layout units (twips), y up.
#include "figures/mshape.h"

class MPoint;
class MSimpleLineSegment;
class MSimplePolygon;

class MLineSegment : public MShape
{
    KELBOR_DECLARE_SERIAL(MLineSegment)
public:
    static constexpr qint32 kVersion = 1;

    // No line yet: the figure a loader fills.
    explicit MLineSegment(const CString& name = CString());
    MLineSegment(double x1, double y1, double x2, double y2, const CString& name);
    MLineSegment(const MPoint& start, const MPoint& end, const CString& name);

    void Serialize(CArchive& ar) override;

    // Child 0 when it is a line; null on a figure without one.
    MSimpleLineSegment* segment() const { return m_segment; }
    MPoint startPoint() const;
    MPoint endPoint() const;
    // Unit vector from start to end; zero for a zero-length or missing line.
    MVector direction() const;

    // The tip lies 1.75 line widths beyond the end point, or, with shorten, 18 units inside where the
    // end point was (the line is pulled back to make room).  Null without a line.
    MSimplePolygon* addStartArrow(double size, bool shorten);
    MSimplePolygon* addEndArrow(double size, bool shorten);

private:
    MSimplePolygon* addArrowAt(bool atStart, double size, bool shorten);

    // Not owned: child 0 of the list.
    MSimpleLineSegment* m_segment = nullptr;
};
