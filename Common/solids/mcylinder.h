#pragma once
// The cylinder: base and top circles in the tilted view (" Base", " Top"; the top shifted by the
// full height, not a projected one) and the two sides touching the base (" Left Side", " Right Side",
// the right one the mirror image of the left, drawn top to bottom).  Nothing is dashed.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "figures/mshape.h"

class MLabel;
class MLineSegment;
class MSimpleEllipse;

class MCylinder : public MShape
{
    KELBOR_DECLARE_SERIAL(MCylinder)
public:
    static constexpr qint32 kVersion = 1;

    explicit MCylinder(const CString& name = CString());
    // A tilt of 0 asks for one from 50 to 80.  Sizes or a tilt that are not finite draw nothing.
    MCylinder(double height, double radius, double tilt, const CString& name);
    MCylinder(const MCylinder& other);

    // A loaded drawing must start with two ellipses and two line figures (MArchiveUnexpectedClass).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    double height() const { return m_height; }
    double radius() const { return m_radius; }
    double tilt() const { return m_tilt; }
    MSimpleEllipse* base() const;
    MSimpleEllipse* top() const;
    MLineSegment* leftSide() const;
    MLineSegment* rightSide() const;

    // Red dashed from the base's centre to its right end, or across it; null without a base.
    MLineSegment* addRadius(const CString& name = CString());
    MLineSegment* addDiameter(const CString& name = CString());
    // "N Height Label" on the middle of one side, on its left; null without that side.
    MLabel* addHeightLabel(const MLabel& label, bool onRightSide, double offset, int mode);
    // The back of the base comes within 80 units of the front of the top.
    bool ellipsesTooClose() const;

protected:
    double m_height = 0.0;
    double m_radius = 0.0;
    double m_tilt = 0.0;
};
