#pragma once
// The hyperbola A x^2 + B x + C y^2 + D y + E = 0 with A and C of opposite signs, opening left and
// right ("horizontal") or up and down.  With N = B^2 C + A D^2 - 4 A C E it is
// A (x - h)^2 + C (y - k)^2 = N / (4 A C): the denominators of the standard form are N / (4 A^2 C)
// and N / (4 A C^2), held here as positive quantities (a^2 and b^2 of
// (x - h)^2 / a^2 - (y - k)^2 / b^2 = 1 for a horizontal one).
//
// The exact derived quantities are computed on first use and kept; only loading changes the
// coefficients, and it clears them.  So one object must not be read by two threads at once.
#include "figures/mbezierfigure.h"
#include "graphs/mconicsection.h"
#include "objects/morderedpair.h"
#include "values/mpoint.h"

// The cached exact quantities shared by the hyperbola and the ellipse.
struct MConicAxesCache
{
    MExpression xSemiAxis;
    MExpression xDenominator;
    MExpression ySemiAxis;
    MExpression yDenominator;
    MExpression focalDistance;
    MOrderedPair centre;
    bool hasXSemiAxis = false;
    bool hasXDenominator = false;
    bool hasYSemiAxis = false;
    bool hasYDenominator = false;
    bool hasFocalDistance = false;
    bool hasCentre = false;

    void clearFlags();
};

class MHyperbola : public MConicSection
{
    KELBOR_DECLARE_SERIAL(MHyperbola)
public:
    static constexpr int kTraceDepth = 32; // 16 pieces from each end to the vertex
    // A branch asked for with a deeper limit gets this one: 512 pieces from each end to the vertex.
    static constexpr int kMaxTraceDepth = 1024;

    MHyperbola();
    MHyperbola(const MHyperbola& other) = default;

    // The base record, then int32 1; loading clears the cached quantities.
    void Serialize(CArchive& ar) override;

    // A and C non-zero with opposite signs, and N not 0 (N = 0 is a pair of crossing lines).
    bool isValid() const override;
    // N / (4 A^2 C) is above 0 (built afresh each time).
    bool isHorizontal() const;

    MExpression xDenominator() const;
    MExpression yDenominator() const;
    MExpression xSemiAxis() const;
    MExpression ySemiAxis() const;
    MExpression focalDistance() const;
    // (-B / 2A, -D / 2C); (0, 0), not kept, when invalid.
    void centre(MOrderedPair& out) const;
    // Horizontal: (h + a, k) and (h - a, k); vertical: (h, k + b) and (h, k - b).  Nothing when invalid.
    void vertices(MOrderedPair& first, MOrderedPair& second) const;
    // (h +- c, k) for a horizontal hyperbola, (h, k +- c) for a vertical one.  Nothing when invalid.
    void foci(MOrderedPair& first, MOrderedPair& second) const;
    // y = k + (b / a)(x - h) and y = k - (b / a)(x - h), for either orientation.  Nothing when invalid.
    void asymptotes(MEquation& rising, MEquation& falling) const;
    // The real roots of the curve on a vertical or horizontal line, and their number.
    int yValuesAtX(double x, double& y1, double& y2) const;
    int xValuesAtY(double y, double& x1, double& x2) const;
    // (2 C y + D, -2 A x - B): the gradient turned a quarter turn clockwise.
    MVector tangentAt(double x, double y) const;
    MVector tangentAt(const MPoint& p) const { return tangentAt(p.x, p.y); }

    CString conicName() const override { return "Hyperbola"; }
    // (x - h)^2 / a^2 - (y - k)^2 / b^2 = 1, or the y part first for a vertical one.
    void standardEquation(MEquation& out) const override;
    // c / a along the transverse axis; -1 when invalid.
    MExpression eccentricity() const override;
    // round(1e4 xDenominator + 10 yDenominator), round(1000 h + 10 k), 1 when horizontal.
    void numericKey(int& k1, int& k2, int& k3) const override;
    // The box of the semi-axes plus 2 strictly inside the square; false for an invalid hyperbola.
    bool fitsInWindow(int half) const override;
    // Both branches, each from border to border through its vertex; both vertices must lie strictly
    // inside the window and the curve must cross all four window lines.
    MConicDrawing drawCurve(const MConicCanvas& canvas) const override;

    // One branch of a left-right hyperbola through the curve points at heights c, b and a (the smaller
    // or the larger root), in graph units, owned by the caller.  The depth starts at 2 and doubles
    // until it reaches maxDepth (at most kMaxTraceDepth), so each half holds about maxDepth / 2 pieces.
    // Null when a point of the branch has no real root or no finite value.
    std::unique_ptr<MBezierFigure> branchAlongY(
        double a, double b, double c, bool smallerRoot, int maxDepth) const;
    // The same for an up-down hyperbola at x = a, b and c.
    std::unique_ptr<MBezierFigure> branchAlongX(
        double a, double b, double c, bool largerRoot, int maxDepth) const;

protected:
    bool automaticBounds(double& xlo, double& xhi, double& ylo, double& yhi) const override;

private:
    MExpression nValue() const;
    bool semiAxisValues(double& h, double& k, double& ax, double& by) const;
    void traceAlongY(const MPoint& p0, const MVector& t0, const MVector& t1, const MPoint& p1,
        MBezierFigure& figure, int depth, int maxDepth, bool smallerRoot) const;
    void traceAlongX(const MPoint& p0, const MVector& t0, const MVector& t1, const MPoint& p1,
        MBezierFigure& figure, int depth, int maxDepth, bool largerRoot) const;
    void appendPiece(const MPoint& p0, const MVector& t0, const MPoint& m, const MVector& t1,
        const MPoint& p1, MBezierFigure& figure) const;
    double rootAtY(double y, bool smallerRoot) const;
    double rootAtX(double x, bool largerRoot) const;

    mutable MConicAxesCache m_cache;
};

// The shared parts of the hyperbola's and the ellipse's exact quantities.
namespace conic {
// N = B^2 C + A D^2 - 4 A C E.
MExpression discriminantN(const MConicSection& conic);
// (-B / 2A, -D / 2C), each expanded.
MOrderedPair axesCentre(const MConicSection& conic);
} // namespace conic
