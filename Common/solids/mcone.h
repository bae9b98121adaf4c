#pragma once
// The cone: its base circle in the tilted view (" Base") and the two sides from the base's outline to
// the apex (" Left Side" ends at the apex, " Right Side" starts there).  It stores and loads exactly as
// the cylinder does.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "figures/mshape.h"
#include "values/mpoint.h"

class MLabel;
class MLineSegment;
class MSimpleEllipse;

class MCone : public MShape
{
    KELBOR_DECLARE_SERIAL(MCone)
public:
    static constexpr qint32 kVersion = 1;

    explicit MCone(const CString& name = CString());
    // A tilt of 0 asks for one from 50 to 80.  Sizes or a tilt that are not finite draw nothing.
    MCone(double height, double radius, double tilt, const CString& name);
    MCone(const MCone& other);

    // A loaded drawing must start with an ellipse and two line figures (MArchiveUnexpectedClass).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    double height() const { return m_height; }
    double radius() const { return m_radius; }
    double tilt() const { return m_tilt; }
    MSimpleEllipse* base() const;
    MLineSegment* leftSide() const;
    MLineSegment* rightSide() const;
    // The end of " Left Side"; (0, 0) without it.
    MPoint apex() const;
    // The centre of the base; (0, 0) without it.
    MPoint baseCentre() const;

    // Red dashed, named name or "N Radius" / "N Diameter"; null without a base.
    MLineSegment* addRadius(const CString& name = CString());
    MLineSegment* addDiameter(const CString& name = CString());
    // Red dashed from the base's centre to the apex ("N Altitude"), with a red right-angle bracket at
    // the foot ("N Bracket") laid into the same view.  Null without a base and sides.
    MLineSegment* addAltitude(const CString& name, bool withBracket, double bracketSize);
    // The radius with the label on it when the label fits inside the base, else hung from a curved
    // leader whose arrow points at the radius.  Null without a base.
    MLabel* addRadiusLabel(const MLabel& label);

private:
    double m_height = 0.0;
    double m_radius = 0.0;
    double m_tilt = 0.0;
};
