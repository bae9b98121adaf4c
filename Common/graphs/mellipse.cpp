/*
 * Derives the exact features of an ellipse from its coefficients and draws it when it fits the
 * canvas whole. The two denominators of the standard form come first; semi-axes, focal distance,
 * vertices, foci and eccentricity build on them. Exact results are computed on demand and kept in
 * m_cache, whose flags must be cleared when the coefficients change. Window tests and drawing go
 * through axisValues, which checks validity and converts the centre and semi-axes to doubles.
 */
#include "graphs/mellipse.h"

#include "figures/mshape.h"
#include "figures/msimpleellipse.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/objects/carchive.h"
#include "objects/mbinaryrelation.h"

KELBOR_IMPLEMENT_SERIAL(MEllipse, MConicSection, 1)

namespace {

const MExpression& zero()
{
    static const MExpression z(0);
    return z;
}

} // namespace

MEllipse::MEllipse()
{
    resetCoefficients();
    m_cache.clearFlags();
}

void MEllipse::Serialize(CArchive& ar)
{
    MConicSection::Serialize(ar);
    serializeClassVersion(ar);
    // The base forgets only its own doubles. The exact values kept here came from the old
    // coefficients and have to go as well.
    if (ar.isLoading())
        m_cache.clearFlags();
}

bool MEllipse::isValid() const
{
    double a, b, c, d, e;
    if (!coefficientValues(a, b, c, d, e))
        return false;
    // The zero tests must precede xDenominator, which divides by both coefficients.
    if (m_coefX2 == zero() || m_coefY2 == zero() || !haveSameSign(a, c))
        return false;
    double v = 0.0;
    // One denominator is enough: with A and C of the same sign, both denominators have the same
    // sign.
    return conic::valueOf(xDenominator(), v) && v > 0;
}

// Divides by 4 A^2 C, so A and C must not be zero. For 4x^2 + 9y^2 - 36 = 0 the divisor is 4 * 16
// * 9 = 576, and a numerator of 5184 gives 9.
MExpression MEllipse::xDenominator() const
{
    if (!m_cache.hasXDenominator) {
        m_cache.xDenominator = conic::expanded(
            conic::discriminantN(*this) / (MExpression(4) * m_coefX2 * m_coefX2 * m_coefY2));
        m_cache.hasXDenominator = true;
    }
    return m_cache.xDenominator;
}

// The divisor is 4 A C^2 here: in the same example 4 * 4 * 81 = 1296, and 5184 over it gives 4.
MExpression MEllipse::yDenominator() const
{
    if (!m_cache.hasYDenominator) {
        m_cache.yDenominator = conic::expanded(
            conic::discriminantN(*this) / (MExpression(4) * m_coefX2 * m_coefY2 * m_coefY2));
        m_cache.hasYDenominator = true;
    }
    return m_cache.yDenominator;
}

MExpression MEllipse::xSemiAxis() const
{
    if (!m_cache.hasXSemiAxis) {
        m_cache.xSemiAxis = conic::expanded(conic::squareRoot(xDenominator()));
        m_cache.hasXSemiAxis = true;
    }
    return m_cache.xSemiAxis;
}

MExpression MEllipse::ySemiAxis() const
{
    if (!m_cache.hasYSemiAxis) {
        m_cache.ySemiAxis = conic::expanded(conic::squareRoot(yDenominator()));
        m_cache.hasYSemiAxis = true;
    }
    return m_cache.ySemiAxis;
}

// Equal denominators give false, so a circular ellipse is treated as having a vertical major axis.
// A denominator without a value also gives false.
bool MEllipse::isMajorAxisHorizontal() const
{
    double xd = 0, yd = 0;
    return conic::valueOf(xDenominator(), xd) && conic::valueOf(yDenominator(), yd) && yd < xd;
}

// Subtracts the smaller denominator from the larger to keep the radicand from going negative.
// Denominators 9 and 4 give the square root of 5; equal ones give 0.
MExpression MEllipse::focalDistance() const
{
    if (!m_cache.hasFocalDistance) {
        const MExpression difference
            = isMajorAxisHorizontal() ? xDenominator() - yDenominator() : yDenominator() - xDenominator();
        m_cache.focalDistance = conic::expanded(conic::squareRoot(difference));
        m_cache.hasFocalDistance = true;
    }
    return m_cache.focalDistance;
}

void MEllipse::centre(MOrderedPair& out) const
{
    if (m_cache.hasCentre) {
        out = m_cache.centre;
        return;
    }
    // The default pair for an invalid ellipse is not cached.
    if (!isValid()) {
        out = MOrderedPair();
        return;
    }
    m_cache.centre = conic::axesCentre(*this);
    m_cache.hasCentre = true;
    out = m_cache.centre;
}

namespace {

// The two points at distance d either side of the centre along the major axis.
void alongMajorAxis(
    const MOrderedPair& c, const MExpression& d, bool horizontal, MOrderedPair& first, MOrderedPair& second)
{
    if (horizontal) {
        first = MOrderedPair(conic::expanded(c.x() + d), c.y());
        second = MOrderedPair(conic::expanded(c.x() - d), c.y());
    } else {
        first = MOrderedPair(c.x(), conic::expanded(c.y() + d));
        second = MOrderedPair(c.x(), conic::expanded(c.y() - d));
    }
}

} // namespace

// Leaves both points unchanged when the ellipse is invalid, unlike centre, which assigns a default
// pair. The first point lies on the positive side of the centre.
void MEllipse::vertices(MOrderedPair& first, MOrderedPair& second) const
{
    if (!isValid())
        return;
    MOrderedPair c;
    centre(c);
    const bool horizontal = isMajorAxisHorizontal();
    alongMajorAxis(c, horizontal ? xSemiAxis() : ySemiAxis(), horizontal, first, second);
}

void MEllipse::foci(MOrderedPair& first, MOrderedPair& second) const
{
    if (!isValid())
        return;
    MOrderedPair c;
    centre(c);
    alongMajorAxis(c, focalDistance(), isMajorAxisHorizontal(), first, second);
}

void MEllipse::standardEquation(MEquation& out) const
{
    if (!isValid()) {
        out = MEquation();
        return;
    }
    MOrderedPair c;
    centre(c);
    const MExpression a2 = xDenominator();
    const MExpression b2 = yDenominator();
    // The centre is negated because shiftedSquare adds its shift.
    MExpression X = conic::shiftedSquare("x", -c.x());
    MExpression Y = conic::shiftedSquare("y", -c.y());
    // A denominator of 1 is left out, so the term stays a plain square and not a fraction over 1.
    if (a2 != MExpression(1))
        X = X / a2;
    if (b2 != MExpression(1))
        Y = Y / b2;
    out = MEquation(X + Y, MExpression(1));
}

// Focal distance over the major semi-axis; denominators 9 and 4 give the square root of 5 over 3.
// An invalid ellipse gives -1, which no real eccentricity can equal.
MExpression MEllipse::eccentricity() const
{
    if (!isValid())
        return conic::minusOne();
    return conic::expanded(focalDistance() / (isMajorAxisHorizontal() ? xSemiAxis() : ySemiAxis()));
}

// Converts in sequence and stops at the first failure, so some outputs may already be set when it
// returns false. Callers must then ignore them all.
bool MEllipse::axisValues(double& h, double& k, double& ax, double& by) const
{
    if (!isValid())
        return false;
    MOrderedPair c;
    centre(c);
    return conic::valueOf(c.x(), h) && conic::valueOf(c.y(), k) && conic::valueOf(xSemiAxis(), ax)
        && conic::valueOf(ySemiAxis(), by);
}

bool MEllipse::fitsInWindow(int half) const
{
    double h, k, ax, by;
    if (!axisValues(h, k, ax, by))
        return false;
    // A margin of one unit is required on each side: semi-axes 3 and 2 around the origin fit half
    // = 4 exactly but not half = 3.
    ax += 1;
    by += 1;
    return h - ax >= -half && h + ax <= half && k - by >= -half && k + by <= half;
}

bool MEllipse::automaticBounds(double& xlo, double& xhi, double& ylo, double& yhi) const
{
    double h, k, ax, by;
    if (!axisValues(h, k, ax, by))
        return false;
    // Uses the same one-unit margin as fitsInWindow, so semi-axes 3 and 2 around the origin give
    // -4 to 4 and -3 to 3.
    xlo = h - (ax + 1);
    xhi = h + (ax + 1);
    ylo = k - (by + 1);
    yhi = k + (by + 1);
    return true;
}

MConicDrawing MEllipse::drawCurve(const MConicCanvas& canvas) const
{
    MConicDrawing drawing;
    double h, k, ax, by;
    if (!axisValues(h, k, ax, by))
        return drawing;
    // No margin is required here; an ellipse touching the canvas edge is still drawn.
    if (!(h + ax <= canvas.xmax && h - ax >= canvas.xmin && k + by <= canvas.ymax && k - by >= canvas.ymin))
        return drawing;
    // The factory takes full width and height, hence the doubled semi-axes.
    auto ellipse = MSimpleEllipse::create(MPoint(h, k), 2 * ax, 2 * by, "");
    applyCurveStyle(ellipse->style);
    drawing.shape = std::make_unique<MShape>(ellipse.release(), "");
    // Converted last, once the ellipse is inside its shape, so the whole element passes to layout
    // units together.
    if (canvas.toLayout)
        canvas.toLayout(*drawing.shape);
    return drawing;
}
