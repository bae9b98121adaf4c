#pragma once
// The sphere of the solids topics: its outline circle (" Outline") and, dashed grey, its equator seen
// at the tilt (" Ring").  Nothing is turned in 3-D.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "figures/mshape.h"

class MLineSegment;
class MSimpleEllipse;

class MSphere : public MShape
{
    KELBOR_DECLARE_SERIAL(MSphere)
public:
    static constexpr qint32 kVersion = 1;

    explicit MSphere(const CString& name = CString());
    // A tilt of 0 asks for one from 50 to 80.  A radius or tilt that is not finite draws nothing.
    MSphere(double radius, double tilt, const CString& name);
    MSphere(const MSphere& other);

    // A loaded drawing must start with the two ellipses (MArchiveUnexpectedClass).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    double radius() const { return m_radius; }
    double tilt() const { return m_tilt; }
    MSimpleEllipse* outline() const;
    MSimpleEllipse* ring() const;

    // Red dashed, named name or "N Radius" / "N Diameter": from the ring's centre to its right end, or
    // across it.  Null without a ring.
    MLineSegment* addRadius(const CString& name = CString());
    MLineSegment* addDiameter(const CString& name = CString());

private:
    double m_radius = 0.0;
    double m_tilt = 0.0;
};
