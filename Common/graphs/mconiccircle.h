#pragma once
// The circle given by its general equation A x^2 + B x + A y^2 + D y + E = 0: centre (-B / 2A, -D / 2A)
// and squared radius ((B^2 + D^2) - 4 A E) / (4 A^2), exact and kept once computed.  (The circle
// figure of the geometry topics is another class.)
#include "graphs/mconicsection.h"
#include "objects/morderedpair.h"

class MConicCircle : public MConicSection
{
    KELBOR_DECLARE_SERIAL(MConicCircle)
public:
    MConicCircle();
    MConicCircle(const MConicCircle& other) = default;

    // The base record, then int32 1; loading clears the cached quantities.
    void Serialize(CArchive& ar) override;

    // A = C, A non-zero and the squared radius above 0.
    bool isValid() const override;
    // (0, 0), not kept, when invalid.
    void centre(MOrderedPair& out) const;
    MExpression radiusSquared() const;
    MExpression radius() const;

    CString conicName() const override { return "Circle"; }
    // (x - h)^2 + (y - k)^2 = r^2.
    void standardEquation(MEquation& out) const override;
    // 0, valid or not.
    MExpression eccentricity() const override;
    // The square around the circle grown by 1 lies in the closed window; false when invalid.
    bool fitsInWindow(int half) const override;
    // One circle, only when it lies whole in the closed window.
    MConicDrawing drawCurve(const MConicCanvas& canvas) const override;

protected:
    bool automaticBounds(double& xlo, double& xhi, double& ylo, double& yhi) const override;

private:
    bool circleValues(double& h, double& k, double& r) const;

    mutable MExpression m_radius;
    mutable MExpression m_radiusSquared;
    mutable MOrderedPair m_centre;
    mutable bool m_hasRadius = false;
    mutable bool m_hasRadiusSquared = false;
    mutable bool m_hasCentre = false;
};
