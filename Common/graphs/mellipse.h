#pragma once
// The ellipse A x^2 + B x + C y^2 + D y + E = 0 with A and C of the same sign and a real curve larger
// than a point: (x - h)^2 / a^2 + (y - k)^2 / b^2 = 1 with the denominators N / (4 A^2 C) and
// N / (4 A C^2) (N as for the hyperbola).  It keeps the hyperbola's cache of exact quantities.
#include "graphs/mhyperbola.h"

class MEllipse : public MConicSection
{
    KELBOR_DECLARE_SERIAL(MEllipse)
public:
    MEllipse();
    MEllipse(const MEllipse& other) = default;

    // The base record, then int32 1; loading clears the cached quantities.
    void Serialize(CArchive& ar) override;

    // A and C non-zero of the same sign and the x denominator above 0.
    bool isValid() const override;
    MExpression xDenominator() const;
    MExpression yDenominator() const;
    MExpression xSemiAxis() const;
    MExpression ySemiAxis() const;
    // The square root of the larger denominator less the smaller.
    MExpression focalDistance() const;
    // (-B / 2A, -D / 2C); (0, 0), not kept, when invalid.
    void centre(MOrderedPair& out) const;
    // The ends of the major axis, the greater coordinate first.  Nothing when invalid.
    void vertices(MOrderedPair& first, MOrderedPair& second) const;
    // The foci on the major axis (a circle's both at the centre).  Nothing when invalid.
    void foci(MOrderedPair& first, MOrderedPair& second) const;
    // The y denominator is below the x denominator (a circle answers false).
    bool isMajorAxisHorizontal() const;

    CString conicName() const override { return "Ellipse"; }
    // (x - h)^2 / a^2 + (y - k)^2 / b^2 = 1.
    void standardEquation(MEquation& out) const override;
    // c over the major semi-axis; -1 when invalid.
    MExpression eccentricity() const override;
    // The box of the semi-axes plus 1 in the closed square; false for an invalid ellipse.
    bool fitsInWindow(int half) const override;
    // One closed ellipse, only when it lies whole in the closed window.
    MConicDrawing drawCurve(const MConicCanvas& canvas) const override;

protected:
    bool automaticBounds(double& xlo, double& xhi, double& ylo, double& yhi) const override;

private:
    bool axisValues(double& h, double& k, double& ax, double& by) const;

    mutable MConicAxesCache m_cache;
};
