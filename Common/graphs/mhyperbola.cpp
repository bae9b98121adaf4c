/*
 * Handles a hyperbola with axes parallel to the coordinate axes, stored as Ax² + Bx + Cy² + Dy + E
 * = 0. Centre, semi-axes, vertices, foci and asymptotes are exact expressions derived from the
 * coefficients; the costly ones are built on first use and kept in m_cache, which holds only for
 * the coefficients it was built from. For drawing, drawCurve cuts the two branches at the window,
 * and branchAlongY or branchAlongX splits them recursively into Bezier pieces.
 */
#include "graphs/mhyperbola.h"

#include "figures/mbezierfigure.h"
#include "figures/mbezierfit.h"
#include "figures/msimplebezierfigure.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/objects/carchive.h"
#include "objects/mbinaryrelation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

KELBOR_IMPLEMENT_SERIAL(MHyperbola, MConicSection, 1)

void MConicAxesCache::clearFlags()
{
    // Only the flags are reset. The old expressions stay in place, so a cached value must not be
    // read without testing its flag.
    hasXSemiAxis = hasXDenominator = hasYSemiAxis = hasYDenominator = hasFocalDistance = hasCentre = false;
}

namespace conic {

// Completing the squares turns the equation into A(x - h)² + C(y - k)² = N / (4AC). For 9x² - 4y²
// - 36 = 0, N = -4 * 9 * (-4) * (-36) = -5184 and the right side is -5184 / -144 = 36.
MExpression discriminantN(const MConicSection& c)
{
    const MExpression& A = c.coefX2();
    const MExpression& B = c.coefX();
    const MExpression& C = c.coefY2();
    const MExpression& D = c.coefY();
    const MExpression& E = c.coefConst();
    return (B * B) * C + A * (D * D) - MExpression(4) * A * C * E;
}

MOrderedPair axesCentre(const MConicSection& c)
{
    // The centre is (-B / 2A, -D / 2C), so A and C must not be zero; centre() checks isValid()
    // first.
    const MExpression h = -c.coefX() / (MExpression(2) * c.coefX2());
    const MExpression k = -c.coefY() / (MExpression(2) * c.coefY2());
    return MOrderedPair(expanded(h), expanded(k));
}

} // namespace conic

namespace {

const MExpression& zero()
{
    static const MExpression z(0);
    return z;
}

// NaN marks a missing root. It passes through the point arithmetic, and allPointsFinite then
// rejects the branch.
constexpr double kNoRoot = std::numeric_limits<double>::quiet_NaN();

// A loaded hyperbola of extreme coefficients can overflow its roots; such a branch is not drawn.
bool allPointsFinite(const MBezierFigure& figure)
{
    const MSimpleBezierFigure* curve = figure.curve();
    if (!curve || figure.pieceCount() == 0)
        return false;
    for (int i = 0; i < curve->pointCount(); ++i) {
        const MPoint p = curve->pointAt(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    }
    return true;
}

} // namespace

MHyperbola::MHyperbola()
{
    resetCoefficients();
    m_cache.clearFlags();
}

void MHyperbola::Serialize(CArchive& ar)
{
    MConicSection::Serialize(ar);
    // Base data first, then the class version: storing and loading share this order, so changing
    // it would break the reading of stored objects.
    serializeClassVersion(ar);
    if (ar.isLoading())
        m_cache.clearFlags();
}

MExpression MHyperbola::nValue() const
{
    return conic::discriminantN(*this);
}

bool MHyperbola::isValid() const
{
    double a, b, c, d, e;
    if (!coefficientValues(a, b, c, d, e))
        return false;
    // A and C must be nonzero and of opposite sign; with equal signs the equation can't be a
    // hyperbola.
    if (m_coefX2 == zero() || m_coefY2 == zero() || haveSameSign(a, c))
        return false;
    double n = 0.0;
    // N = 0 describes two crossing lines, such as x² - y² = 0, and is refused. A cached x
    // denominator can stand in for N, being N divided by a nonzero number, and saves building the
    // expression again.
    const bool evaluated
        = m_cache.hasXDenominator ? conic::valueOf(m_cache.xDenominator, n) : conic::valueOf(nValue(), n);
    return evaluated && !approxEqual(n, 0.0, 4);
}

bool MHyperbola::isHorizontal() const
{
    double v = 0.0;
    // This quotient is the signed denominator under the x term. It is positive when the branches
    // open left and right; for 9x² - 4y² - 36 = 0 it is -5184 / -1296 = 4. If it can't be
    // evaluated, the curve is treated as vertical.
    const MExpression q = nValue() / (MExpression(4) * m_coefX2 * m_coefX2 * m_coefY2);
    return conic::valueOf(q, v) && v > 0;
}

MExpression MHyperbola::xDenominator() const
{
    if (!m_cache.hasXDenominator) {
        MExpression q = nValue() / (MExpression(4) * m_coefX2 * m_coefX2 * m_coefY2);
        // The signed quotient is negative for a vertical hyperbola, so it is turned round and the
        // stored denominator is positive in both cases.
        if (!isHorizontal())
            q = -q;
        m_cache.xDenominator = conic::expanded(q);
        m_cache.hasXDenominator = true;
    }
    return m_cache.xDenominator;
}

MExpression MHyperbola::yDenominator() const
{
    if (!m_cache.hasYDenominator) {
        MExpression q = nValue() / (MExpression(4) * m_coefX2 * m_coefY2 * m_coefY2);
        // The opposite case to xDenominator: here the horizontal curve has the negative quotient.
        // For 9x² - 4y² - 36 = 0 it is -5184 / 576 = -9, stored as 9.
        if (isHorizontal())
            q = -q;
        m_cache.yDenominator = conic::expanded(q);
        m_cache.hasYDenominator = true;
    }
    return m_cache.yDenominator;
}

MExpression MHyperbola::xSemiAxis() const
{
    if (!m_cache.hasXSemiAxis) {
        m_cache.xSemiAxis = conic::expanded(conic::squareRoot(xDenominator()));
        m_cache.hasXSemiAxis = true;
    }
    return m_cache.xSemiAxis;
}

MExpression MHyperbola::ySemiAxis() const
{
    if (!m_cache.hasYSemiAxis) {
        m_cache.ySemiAxis = conic::expanded(conic::squareRoot(yDenominator()));
        m_cache.hasYSemiAxis = true;
    }
    return m_cache.ySemiAxis;
}

MExpression MHyperbola::focalDistance() const
{
    if (!m_cache.hasFocalDistance) {
        // The squared distance from centre to focus is the sum of the two denominators, 4 + 9 = 13
        // in that example.
        m_cache.focalDistance = conic::expanded(conic::squareRoot(xDenominator() + yDenominator()));
        m_cache.hasFocalDistance = true;
    }
    return m_cache.focalDistance;
}

void MHyperbola::centre(MOrderedPair& out) const
{
    if (m_cache.hasCentre) {
        out = m_cache.centre;
        return;
    }
    if (!isValid()) {
        // An invalid curve gives a default pair, and nothing is cached for it.
        out = MOrderedPair();
        return;
    }
    m_cache.centre = conic::axesCentre(*this);
    m_cache.hasCentre = true;
    out = m_cache.centre;
}

// The first vertex is the right or upper one, the second the left or lower. On an invalid curve
// both arguments keep what the caller put in them.
void MHyperbola::vertices(MOrderedPair& first, MOrderedPair& second) const
{
    if (!isValid())
        return;
    MOrderedPair c;
    centre(c);
    if (isHorizontal()) {
        const MExpression a = xSemiAxis();
        first = MOrderedPair(conic::expanded(c.x() + a), c.y());
        second = MOrderedPair(conic::expanded(c.x() - a), c.y());
    } else {
        const MExpression b = ySemiAxis();
        first = MOrderedPair(c.x(), conic::expanded(c.y() + b));
        second = MOrderedPair(c.x(), conic::expanded(c.y() - b));
    }
}

void MHyperbola::foci(MOrderedPair& first, MOrderedPair& second) const
{
    if (!isValid())
        return;
    MOrderedPair c;
    centre(c);
    const MExpression f = focalDistance();
    // Same order as in vertices(): right or upper focus first.
    if (isHorizontal()) {
        first = MOrderedPair(conic::expanded(c.x() + f), c.y());
        second = MOrderedPair(conic::expanded(c.x() - f), c.y());
    } else {
        first = MOrderedPair(c.x(), conic::expanded(c.y() + f));
        second = MOrderedPair(c.x(), conic::expanded(c.y() - f));
    }
}

void MHyperbola::asymptotes(MEquation& rising, MEquation& falling) const
{
    if (!isValid())
        return;
    MOrderedPair c;
    centre(c);
    // The semi-axes belong to x and y, not to the opening direction, so the slope is their
    // quotient for both orientations: 3 / 2 for denominators 4 and 9.
    const MExpression slope = ySemiAxis() / xSemiAxis();
    const MExpression run = conic::variable("x") - c.x();
    rising = MEquation(conic::variable("y"), conic::expanded(c.y() + slope * run));
    falling = MEquation(conic::variable("y"), conic::expanded(c.y() - slope * run));
}

int MHyperbola::yValuesAtX(double x, double& y1, double& y2) const
{
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    if (!coefficientValues(a, b, c, d, e))
        return 0;
    // At a fixed x the equation is a quadratic in y, with the x terms joined to the constant. The
    // return value is the number of roots; it is also 0 when the coefficients have no numeric
    // values.
    return solveQuadratic(y1, y2, c, d, a * x * x + b * x + e);
}

int MHyperbola::xValuesAtY(double y, double& x1, double& x2) const
{
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    if (!coefficientValues(a, b, c, d, e))
        return 0;
    return solveQuadratic(x1, x2, a, b, c * y * y + d * y + e);
}

MVector MHyperbola::tangentAt(double x, double y) const
{
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    coefficientValues(a, b, c, d, e);
    // The gradient (2Ax + B, 2Cy + D) turned by a right angle. At the vertex (2, 0) of 9x² - 4y² -
    // 36 = 0 it is (0, -36), a vertical direction.
    return MVector(2 * c * y + d, -2 * a * x - b);
}

void MHyperbola::standardEquation(MEquation& out) const
{
    if (!isValid()) {
        out = MEquation();
        return;
    }
    MOrderedPair c;
    centre(c);
    const MExpression a2 = xDenominator();
    const MExpression b2 = yDenominator();
    MExpression X = conic::shiftedSquare("x", -c.x());
    MExpression Y = conic::shiftedSquare("y", -c.y());
    // A denominator of 1 is left out, so the term reads x² and not x²/1.
    if (a2 != MExpression(1))
        X = X / a2;
    if (b2 != MExpression(1))
        Y = Y / b2;
    // The term of the opening direction comes first, which keeps the right side at +1.
    out = MEquation(isHorizontal() ? X - Y : Y - X, MExpression(1));
}

MExpression MHyperbola::eccentricity() const
{
    if (!isValid())
        return conic::minusOne();
    return conic::expanded(focalDistance() / (isHorizontal() ? xSemiAxis() : ySemiAxis()));
}

void MHyperbola::numericKey(int& k1, int& k2, int& k3) const
{
    double xd = 0, yd = 0, h = 0, k = 0;
    MOrderedPair c;
    centre(c);
    if (!conic::valueOf(xDenominator(), xd))
        xd = 0;
    if (!conic::valueOf(yDenominator(), yd))
        yd = 0;
    if (!conic::valueOf(c.x(), h))
        h = 0;
    if (!conic::valueOf(c.y(), k))
        k = 0;
    // Values that can't be evaluated count as 0. Denominators 4 and 9 give k1 = 40090. The parts
    // are added together, so different curves can share a key, and equal keys don't prove equal
    // curves.
    k1 = roundToInt(10000.0 * xd + 10.0 * yd);
    k2 = roundToInt(1000.0 * h + 10.0 * k);
    k3 = isHorizontal() ? 1 : 0;
}

bool MHyperbola::semiAxisValues(double& h, double& k, double& ax, double& by) const
{
    if (!isValid())
        return false;
    MOrderedPair c;
    centre(c);
    // Evaluation stops at the first failure, so the four results may be used only when this
    // returns true.
    return conic::valueOf(c.x(), h) && conic::valueOf(c.y(), k) && conic::valueOf(xSemiAxis(), ax)
        && conic::valueOf(ySemiAxis(), by);
}

bool MHyperbola::fitsInWindow(int half) const
{
    double h, k, ax, by;
    if (!semiAxisValues(h, k, ax, by))
        return false;
    // Asks for two units of room beyond the semi-axes. With centre (0, 0) and semi-axes 2 and 3,
    // the larger reach is 5, so half must be at least 6.
    ax += 2;
    by += 2;
    return h - ax > -half && h + ax < half && k - by > -half && k + by < half;
}

bool MHyperbola::automaticBounds(double& xlo, double& xhi, double& ylo, double& yhi) const
{
    double h, k, ax, by;
    if (!semiAxisValues(h, k, ax, by))
        return false;
    // Three units beyond each semi-axis: semi-axes 2 and 3 around the origin give x from -5 to 5
    // and y from -6 to 6.
    ax += 3;
    by += 3;
    xlo = h - ax;
    xhi = h + ax;
    ylo = k - by;
    yhi = k + by;
    return true;
}

// ---- Branch tracing ----

double MHyperbola::rootAtY(double y, bool smallerRoot) const
{
    double x1 = kNoRoot, x2 = kNoRoot;
    if (xValuesAtY(y, x1, x2) == 0)
        return kNoRoot;
    // The roots are put in order here, so that smallerRoot picks the left branch whatever order
    // the solver returns.
    if (x1 > x2)
        std::swap(x1, x2);
    return smallerRoot ? x1 : x2;
}

double MHyperbola::rootAtX(double x, bool largerRoot) const
{
    double y1 = kNoRoot, y2 = kNoRoot;
    if (yValuesAtX(x, y1, y2) == 0)
        return kNoRoot;
    if (y1 > y2)
        std::swap(y1, y2);
    return largerRoot ? y2 : y1;
}

void MHyperbola::appendPiece(const MPoint& p0, const MVector& t0, const MPoint& m, const MVector& t1,
    const MPoint& p1, MBezierFigure& figure) const
{
    // The tangent (2Cy + D, -2Ax - B) points against the travel when the equation is stored with the
    // opposite overall sign; the curve is the same, so turn the tangents along the chord.
    const MVector chord(p0, p1);
    const MVector s = t0.x * chord.x + t0.y * chord.y < 0 ? -t0 : t0;
    const MVector e = t1.x * chord.x + t1.y * chord.y < 0 ? -t1 : t1;
    MPoint q0, c1, c2, q3;
    // If no curve fits both tangents and the middle point, the chord between the ends is used, so
    // the branch has no gap.
    if (!fitBezierWithTangents(p0, s, m, e, p1, &q0, &c1, &c2, &q3, 0.5))
        chordBezier(p0, p1, &q0, &c1, &c2, &q3);
    // Only the first piece sets a start point. Later ones continue from the last end, so pieces
    // must arrive in order along the branch.
    if (figure.pieceCount() == 0)
        figure.addCurve(q0, c1, c2, q3);
    else
        figure.continueCurve(c1, c2, q3);
}

void MHyperbola::traceAlongY(const MPoint& p0, const MVector& t0, const MVector& t1, const MPoint& p1,
    MBezierFigure& figure, int depth, int maxDepth, bool smallerRoot) const
{
    const double ym = (p0.y + p1.y) / 2;
    const MPoint m(rootAtY(ym, smallerRoot), ym);
    // Depth doubles at every split and must start above 0, or it would never reach maxDepth.
    // Starting at 2 with a maximum of 8, the section is split twice and ends as four pieces.
    if (depth < maxDepth) {
        const MVector tm = tangentAt(m);
        // Both halves use the same tangent at the middle point, so they join smoothly. The half
        // that starts at p0 goes first to keep the pieces in order.
        traceAlongY(p0, t0, tm, m, figure, 2 * depth, maxDepth, smallerRoot);
        traceAlongY(m, tm, t1, p1, figure, 2 * depth, maxDepth, smallerRoot);
        return;
    }
    appendPiece(p0, t0, m, t1, p1, figure);
}

void MHyperbola::traceAlongX(const MPoint& p0, const MVector& t0, const MVector& t1, const MPoint& p1,
    MBezierFigure& figure, int depth, int maxDepth, bool largerRoot) const
{
    // Halving in x suits the vertical hyperbola, where every x has one point on each branch.
    const double xm = (p0.x + p1.x) / 2;
    const MPoint m(xm, rootAtX(xm, largerRoot));
    if (depth < maxDepth) {
        const MVector tm = tangentAt(m);
        traceAlongX(p0, t0, tm, m, figure, 2 * depth, maxDepth, largerRoot);
        traceAlongX(m, tm, t1, p1, figure, 2 * depth, maxDepth, largerRoot);
        return;
    }
    appendPiece(p0, t0, m, t1, p1, figure);
}

std::unique_ptr<MBezierFigure> MHyperbola::branchAlongY(
    double a, double b, double c, bool smallerRoot, int maxDepth) const
{
    auto figure = std::make_unique<MBezierFigure>("");
    // The number of calls doubles with every level, so the caller's depth is capped.
    maxDepth = std::min(maxDepth, kMaxTraceDepth);
    MPoint q1(rootAtY(c, smallerRoot), c);
    const MPoint q2(rootAtY(b, smallerRoot), b);
    MPoint q3(rootAtY(a, smallerRoot), a);
    // b is the height of the vertex, a and c those of the ends. The left branch is traced from c
    // to a, the right one from a to c after this swap.
    if (!smallerRoot)
        std::swap(q1, q3);
    const MVector t1 = tangentAt(q1), t2 = tangentAt(q2), t3 = tangentAt(q3);
    traceAlongY(q1, t1, t2, q2, *figure, 2, maxDepth, smallerRoot);
    traceAlongY(q2, t2, t3, q3, *figure, 2, maxDepth, smallerRoot);
    // One point that is not finite discards the whole branch, and drawCurve then draws nothing.
    return allPointsFinite(*figure) ? std::move(figure) : nullptr;
}

std::unique_ptr<MBezierFigure> MHyperbola::branchAlongX(
    double a, double b, double c, bool largerRoot, int maxDepth) const
{
    auto figure = std::make_unique<MBezierFigure>("");
    maxDepth = std::min(maxDepth, kMaxTraceDepth);
    MPoint q1(a, rootAtX(a, largerRoot));
    const MPoint q2(b, rootAtX(b, largerRoot));
    MPoint q3(c, rootAtX(c, largerRoot));
    // The upper branch runs from a to c, the lower one back from c to a, with the vertex at b as
    // the middle point.
    if (!largerRoot)
        std::swap(q1, q3);
    const MVector t1 = tangentAt(q1), t2 = tangentAt(q2), t3 = tangentAt(q3);
    traceAlongX(q1, t1, t2, q2, *figure, 2, maxDepth, largerRoot);
    traceAlongX(q2, t2, t3, q3, *figure, 2, maxDepth, largerRoot);
    return allPointsFinite(*figure) ? std::move(figure) : nullptr;
}

MConicDrawing MHyperbola::drawCurve(const MConicCanvas& canvas) const
{
    MConicDrawing drawing;
    if (!isValid())
        return drawing;
    const double xmin = canvas.xmin, xmax = canvas.xmax, ymin = canvas.ymin, ymax = canvas.ymax;
    MOrderedPair first, second;
    vertices(first, second);
    MPoint v1, v2;
    if (!conic::valueOf(first.x(), v1.x) || !conic::valueOf(first.y(), v1.y)
        || !conic::valueOf(second.x(), v2.x) || !conic::valueOf(second.y(), v2.y))
        return drawing;
    for (const MPoint& v : {v1, v2})
        if (!(xmin < v.x && v.x < xmax && ymin < v.y && v.y < ymax))
            return drawing;

    // The crossings with the four window lines, each pair in order.
    double lLow, lHigh, rLow, rHigh, bLeft, bRight, tLeft, tRight;
    // With the vertices inside, the curve meets each of the four border lines twice, though
    // perhaps beyond the corners. Another count ends the drawing.
    if (yValuesAtX(xmin, lLow, lHigh) != 2 || yValuesAtX(xmax, rLow, rHigh) != 2
        || xValuesAtY(ymin, bLeft, bRight) != 2 || xValuesAtY(ymax, tLeft, tRight) != 2)
        return drawing;
    auto order = [](double& lo, double& hi) {
        if (lo > hi)
            std::swap(lo, hi);
    };
    order(lLow, lHigh);
    order(rLow, rHigh);
    order(bLeft, bRight);
    order(tLeft, tRight);

    std::unique_ptr<MBezierFigure> branches[2];
    if (isHorizontal()) {
        // The vertices of a horizontal curve share their y, so exchanging x alone puts the left
        // one first.
        if (v1.x > v2.x)
            std::swap(v1.x, v2.x);
        // The branch ends at the window's top or at its crossing with the left border, whichever
        // is nearer to the vertex. For 9x² - 4y² - 36 = 0 and a window of -10 to 10, the crossing
        // is at about 14.7, so the branch stops at 10.
        const double leftUpper = ymax < lHigh ? ymax : lHigh;
        const double leftLower = ymin > lLow ? ymin : lLow;
        const double rightUpper = ymax < rHigh ? ymax : rHigh;
        // If the crossing with the bottom line lies beyond xmax, the branch has already left
        // through the right border at rLow.
        const double rightLower = xmax < bRight ? rLow : ymin;
        branches[0] = branchAlongY(leftUpper, v1.y, leftLower, true, kTraceDepth);
        branches[1] = branchAlongY(rightUpper, v2.y, rightLower, false, kTraceDepth);
    } else {
        if (v1.y < v2.y)
            std::swap(v1.y, v2.y);
        // A left crossing above ymax means that the branch leaves through the top at tLeft;
        // otherwise it reaches the left border.
        const double upperLeft = ymax < lHigh ? tLeft : xmin;
        const double upperRight = xmax < tRight ? xmax : tRight;
        const double lowerLeft = xmin > bLeft ? xmin : bLeft;
        const double lowerRight = xmax < bRight ? xmax : bRight;
        branches[0] = branchAlongX(upperLeft, v1.x, upperRight, true, kTraceDepth);
        branches[1] = branchAlongX(lowerLeft, v2.x, lowerRight, false, kTraceDepth);
    }
    // Both branches are needed: a single one is never returned as the curve.
    for (const auto& branch : branches)
        if (!branch)
            return drawing;

    auto group = std::make_unique<MShape>("");
    for (auto& branch : branches) {
        // The conversion is optional; without it the branch stays in graph units.
        if (canvas.toLayout)
            canvas.toLayout(*branch);
        branch->addEndArrows(1.0);
        applyCurveStyle(branch->style);
        branch->applyStyleToChildren();
        group->addChild(std::move(branch));
    }
    drawing.shape = std::move(group);
    return drawing;
}
