/*
 * Handles the conic A*x^2 + C*y^2 + B*x + D*y + E = 0 with A equal to C, and derives centre,
 * radius, equation, bounds and drawing from its coefficients. Centre, squared radius and radius
 * are computed on first request and kept behind flags, so whatever changes the coefficients must
 * also clear those flags. The numeric methods get their values from circleValues, which checks
 * isValid first.
 */
#include "graphs/mconiccircle.h"

#include "figures/mshape.h"
#include "figures/msimpleellipse.h"
#include "foundation/objects/carchive.h"
#include "objects/mbinaryrelation.h"

KELBOR_IMPLEMENT_SERIAL(MConicCircle, MConicSection, 1)

MConicCircle::MConicCircle()
{
    resetCoefficients();
}

void MConicCircle::Serialize(CArchive& ar)
{
    MConicSection::Serialize(ar);
    serializeClassVersion(ar);
    // The kept results belong to the coefficients held before loading.
    if (ar.isLoading())
        m_hasRadius = m_hasRadiusSquared = m_hasCentre = false;
}

bool MConicCircle::isValid() const
{
    double a, b, c, d, e;
    if (!coefficientValues(a, b, c, d, e))
        return false;
    // Must precede radiusSquared, which divides by the square of this coefficient.
    if (m_coefX2 != m_coefY2 || m_coefX2 == MExpression(0))
        return false;
    double r2 = 0.0;
    // A squared radius of zero, a single point, is not accepted as a circle.
    return conic::valueOf(radiusSquared(), r2) && r2 > 0;
}

void MConicCircle::centre(MOrderedPair& out) const
{
    if (m_hasCentre) {
        out = m_centre;
        return;
    }
    if (!isValid()) {
        out = MOrderedPair();
        return;
    }
    // Both coordinates divide by A: C is taken to equal it.
    const MExpression h = -m_coefX / (MExpression(2) * m_coefX2);
    // Completing the square: x^2 + y^2 - 6x + 4y - 12 = 0 gives h = 6/2 = 3 and k = -4/2 = -2.
    const MExpression k = -m_coefY / (MExpression(2) * m_coefX2);
    m_centre = MOrderedPair(conic::expanded(h), conic::expanded(k));
    m_hasCentre = true;
    out = m_centre;
}

MExpression MConicCircle::radiusSquared() const
{
    // Does not call isValid, because isValid calls this method and the two would recurse without
    // end. For the example in centre the value is (36 + 16 + 48) / 4 = 25.
    if (!m_hasRadiusSquared) {
        const MExpression& A = m_coefX2;
        const MExpression& B = m_coefX;
        const MExpression& D = m_coefY;
        m_radiusSquared = conic::expanded(
            ((B * B + D * D) - MExpression(4) * A * m_coefConst) / (MExpression(4) * A * A));
        m_hasRadiusSquared = true;
    }
    return m_radiusSquared;
}

MExpression MConicCircle::radius() const
{
    if (!m_hasRadius) {
        m_radius = conic::expanded(conic::squareRoot(radiusSquared()));
        m_hasRadius = true;
    }
    return m_radius;
}

void MConicCircle::standardEquation(MEquation& out) const
{
    if (!isValid()) {
        out = MEquation();
        return;
    }
    MOrderedPair c;
    centre(c);
    // The shifts are the negated centre: centre (3, -2) passes -3 and 2.
    out = MEquation(conic::shiftedSquare("x", -c.x()) + conic::shiftedSquare("y", -c.y()), radiusSquared());
}

MExpression MConicCircle::eccentricity() const
{
    return MExpression(0);
}

bool MConicCircle::circleValues(double& h, double& k, double& r) const
{
    if (!isValid())
        return false;
    MOrderedPair c;
    centre(c);
    // Stops at the first value that fails, so h, k and r may be partly set; use them only when the
    // result is true.
    return conic::valueOf(c.x(), h) && conic::valueOf(c.y(), k) && conic::valueOf(radius(), r);
}

bool MConicCircle::fitsInWindow(int half) const
{
    double h, k, r;
    if (!circleValues(h, k, r))
        return false;
    // Leaves one unit of margin: centre (3, -2) with radius 5 spans -3 to 9 and -8 to 4, which
    // fits half = 9 but not 8.
    const double R = r + 1;
    return h - R >= -half && h + R <= half && k - R >= -half && k + R <= half;
}

bool MConicCircle::automaticBounds(double& xlo, double& xhi, double& ylo, double& yhi) const
{
    double h, k, r;
    if (!circleValues(h, k, r))
        return false;
    xlo = h - (r + 1);
    xhi = h + (r + 1);
    ylo = k - (r + 1);
    yhi = k + (r + 1);
    return true;
}

MConicDrawing MConicCircle::drawCurve(const MConicCanvas& canvas) const
{
    MConicDrawing drawing;
    double h, k, r;
    if (!circleValues(h, k, r))
        return drawing;
    // The whole circle must lie on the canvas, though it may touch the edge; otherwise the drawing
    // returned has no shape.
    if (!(h + r <= canvas.xmax && h - r >= canvas.xmin && k + r <= canvas.ymax && k - r >= canvas.ymin))
        return drawing;
    auto circle = MSimpleEllipse::create(MPoint(h, k), 2 * r, 2 * r, "");
    applyCurveStyle(circle->style);
    // release() hands the ellipse to the shape and leaves circle null, so the style has to be
    // applied before this.
    drawing.shape = std::make_unique<MShape>(circle.release(), "");
    if (canvas.toLayout)
        canvas.toLayout(*drawing.shape);
    return drawing;
}
