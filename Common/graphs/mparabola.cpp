/*
 * Derives what a parabola shows from its inherited coefficients in A x^2 + B x + C y^2 + D y + E =
 * 0. The vertex, focus, directrix and both equations stay exact expressions, while fitting, window
 * choice and drawing work with doubles. The vertex is the hub: focus, directrix, standard equation
 * and, through vertexValues, the window and curve code start from it. The formulas divide by D or
 * B, so they depend on isValid holding.
 */
#include "graphs/mparabola.h"

#include "figures/mbezierfigure.h"
#include "figures/mbezierfit.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/objects/carchive.h"
#include "objects/mbinaryrelation.h"
#include "objects/morderedpair.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

KELBOR_IMPLEMENT_SERIAL(MParabola, MConicSection, 1)

namespace {

const MExpression& zero()
{
    static const MExpression z(0);
    return z;
}

double det3(const double m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

} // namespace

MParabola::MParabola()
{
    resetCoefficients();
}

void MParabola::Serialize(CArchive& ar)
{
    MConicSection::Serialize(ar);
    serializeClassVersion(ar);
}

bool MParabola::isValid() const
{
    double a, b, c, d, e;
    // The numbers go unused here; the call only rejects coefficients without a numeric value
    // before the exact zero tests decide the shape.
    if (!coefficientValues(a, b, c, d, e))
        return false;
    const bool vertical = m_coefX2 != zero() && m_coefY2 == zero() && m_coefY != zero();
    const bool horizontal = m_coefY2 != zero() && m_coefX2 == zero() && m_coefX != zero();
    return vertical || horizontal;
}

// Looks at the squares only, so it is still true when D = 0; code that divides must ask isValid as
// well.
bool MParabola::isVertical() const
{
    return m_coefY2 == zero() && m_coefX2 != zero();
}

bool MParabola::opensUpward() const
{
    if (m_coefX2 == zero() || m_coefY == zero())
        return false;
    double v = 0.0;
    return conic::valueOf((-m_coefX2) / m_coefY, v) && v > 0;
}

bool MParabola::opensRightward() const
{
    if (m_coefY2 == zero() || m_coefX == zero())
        return false;
    double v = 0.0;
    return conic::valueOf((-m_coefY2) / m_coefX, v) && v > 0;
}

// Does not check validity itself: D = 0 makes the quotient infinite or NaN, which is why
// automaticBounds and drawCurve test it with isfinite. A = 2, B = -4, D = -1, E = 4 at x = 3 gives
// -(18 - 12 + 4) / -1 = 10.
double MParabola::yAt(double x) const
{
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    coefficientValues(a, b, c, d, e);
    return -(a * x * x + b * x + e) / d;
}

double MParabola::xAt(double y) const
{
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    coefficientValues(a, b, c, d, e);
    return -(c * y * y + d * y + e) / b;
}

void MParabola::xValuesAtY(double y, double& x1, double& x2) const
{
    double a, b, c, d, e;
    if (!isValid() || !coefficientValues(a, b, c, d, e))
        return;
    // With y fixed, d * y + e is the constant of a quadratic in x. For y = 2x^2 - 4x + 4 at y = 10
    // this is 2x^2 - 4x - 6 = 0, with roots 3 and -1.
    solveQuadratic(x1, x2, a, b, d * y + e);
}

void MParabola::yValuesAtX(double x, double& y1, double& y2) const
{
    double a, b, c, d, e;
    if (!isValid() || !coefficientValues(a, b, c, d, e))
        return;
    solveQuadratic(y1, y2, c, d, b * x + e);
}

// Divides by D or B unchecked, so the callers here test isValid first.
MExpression MParabola::leadingCoefficient() const
{
    return isVertical() ? (-m_coefX2) / m_coefY : (-m_coefY2) / m_coefX;
}

void MParabola::vertex(MOrderedPair& out) const
{
    if (!isValid()) {
        out = MOrderedPair();
        return;
    }
    const MExpression& A = m_coefX2;
    const MExpression& B = m_coefX;
    const MExpression& C = m_coefY2;
    const MExpression& D = m_coefY;
    const MExpression& E = m_coefConst;
    if (isVertical()) {
        const MExpression h = -B / (MExpression(2) * A);
        // The curve's value at x = h. A = 2, B = -4, D = -1, E = 4 give h = 1 and k = 4 - 2 = 2.
        const MExpression k = (-E) / D + (B * B) / (MExpression(4) * A * D);
        out = MOrderedPair(conic::expanded(h), conic::expanded(k));
    } else {
        const MExpression h = (-E) / B + (D * D) / (MExpression(4) * B * C);
        const MExpression k = -D / (MExpression(2) * C);
        out = MOrderedPair(conic::expanded(h), conic::expanded(k));
    }
}

bool MParabola::vertexValues(double& vx, double& vy) const
{
    MOrderedPair v;
    vertex(v);
    return conic::valueOf(v.x(), vx) && conic::valueOf(v.y(), vy);
}

void MParabola::focus(MOrderedPair& out) const
{
    if (!isValid()) {
        out = MOrderedPair();
        return;
    }
    MOrderedPair v;
    vertex(v);
    // Signed distance from vertex to focus: a = 2 and vertex (1, 2) put the focus at (1, 2 + 1/8).
    // A negative a makes p negative, so downward and leftward parabolas need no case of their own.
    const MExpression p = MExpression(1) / (MExpression(4) * leadingCoefficient());
    if (isVertical())
        out = MOrderedPair(v.x(), conic::expanded(v.y() + p));
    else
        out = MOrderedPair(conic::expanded(v.x() + p), v.y());
}

void MParabola::directrix(MEquation& out) const
{
    if (!isValid()) {
        out = MEquation();
        return;
    }
    MOrderedPair v;
    vertex(v);
    const MExpression p = MExpression(1) / (MExpression(4) * leadingCoefficient());
    if (isVertical())
        out = MEquation(conic::variable("y"), conic::expanded(v.y() - p));
    else
        out = MEquation(conic::variable("x"), conic::expanded(v.x() - p));
}

void MParabola::standardEquation(MEquation& out) const
{
    if (!isValid()) {
        out = MEquation();
        return;
    }
    MOrderedPair v;
    vertex(v);
    const bool vertical = isVertical();
    const char* lhs = vertical ? "y" : "x";
    const char* free = vertical ? "x" : "y";
    const MExpression& along = vertical ? v.x() : v.y(); // the vertex coordinate inside the square
    const MExpression& offset = vertical ? v.y() : v.x(); // the one added after it
    const MExpression a = conic::expanded(leadingCoefficient());
    MExpression u = conic::variable(free) - along;
    u.transform(MTransformOp::ExpandedFormWithDivision);
    // Only the difference inside was expanded; the square stays a power so that the vertex can be
    // read off, as in 2(x - 1)^2 + 2.
    const MExpression square = u ^ MExpression(2);
    MExpression right = a == MExpression(1) ? square : a * square;
    if (along == zero()) {
        // No shift along the free variable: a plain term such as 2x^2.
        right.transform(MTransformOp::ExpandedFormWithDivision);
        right.splitConstantDenominators(false);
    }
    if (offset != zero())
        right = right + offset;
    out = MEquation(conic::variable(lhs), right);
}

void MParabola::explicitEquation(MEquation& out) const
{
    if (!isValid()) {
        out = MEquation();
        return;
    }
    const bool vertical = isVertical();
    const MExpression t = conic::variable(vertical ? "x" : "y");
    const MExpression& sq = vertical ? m_coefX2 : m_coefY2;
    const MExpression& lin = vertical ? m_coefX : m_coefY;
    const MExpression& div = vertical ? m_coefY : m_coefX;
    MExpression right = ((((-sq) * t) * t) - lin * t - m_coefConst) / div;
    right.transform(MTransformOp::ExpandedFormWithDivision);
    right.splitConstantDenominators(false);
    out = MEquation(conic::variable(vertical ? "y" : "x"), right);
}

bool MParabola::fitThroughPoints(const MPoint& p1, const MPoint& p2, const MPoint& p3)
{
    const MPoint p[3] = {p1, p2, p3};
    double m[3][3], ma[3][3], mb[3][3], mc[3][3];
    for (int i = 0; i < 3; ++i) {
        const double x = p[i].x, y = p[i].y;
        const double row[3] = {x * x, x, 1.0};
        for (int j = 0; j < 3; ++j)
            m[i][j] = ma[i][j] = mb[i][j] = mc[i][j] = row[j];
        // Each determinant has the column of one unknown replaced by the y values, and its
        // quotient by delta is that unknown. Points (1, 2), (3, 10) and (-1, 10) give a = 2, b =
        // -4, c = 4.
        ma[i][0] = y;
        mb[i][1] = y;
        mc[i][2] = y;
    }
    // Two points with the same x give two equal rows, so delta vanishes and the divisions below
    // have no answer.
    const double delta = det3(m);
    if (!std::isfinite(delta) || approxEqual(delta, 0.0, 4))
        return false;
    const double a = det3(ma) / delta, b = det3(mb) / delta, c = det3(mc) / delta;
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c))
        return false;
    // Stored only after the checks, so a failed fit keeps the old coefficients. Moving y to the
    // other side of y = ax^2 + bx + c makes D = -1. coefficientsChanged comes last, once all five
    // are in place.
    m_coefX2 = MExpression(a);
    m_coefX = MExpression(b);
    m_coefY2 = MExpression(0);
    m_coefY = MExpression(-1);
    m_coefConst = MExpression(c);
    coefficientsChanged();
    return true;
}

bool MParabola::setFromVertexAndPoint(const MPoint& vertexPoint, const MPoint& point)
{
    // Vertex x 1 and point x 3 mirror to -1. A point on the axis mirrors onto itself, and the fit
    // then fails on equal x values.
    const MPoint mirrored(2 * vertexPoint.x - point.x, point.y);
    return fitThroughPoints(vertexPoint, point, mirrored);
}

MExpression MParabola::eccentricity() const
{
    return MExpression(1);
}

bool MParabola::fitsInWindow(int half) const
{
    double vx, vy, a;
    if (!isValid() || !vertexValues(vx, vy) || !conic::valueOf(leadingCoefficient(), a))
        return false;
    const double h = half;
    if (vx < -h || vx > h || vy < -h || vy > h)
        return false;
    // Two units from the vertex the curve has moved by a * 2^2 = 4a. For a = 2 and vertex (1, 2)
    // it reaches 10, so half = 10 fits and half = 9 does not.
    if (isVertical())
        return vx - 2 >= -h && vx + 2 <= h && vy + 4 * a >= -h && vy + 4 * a <= h;
    return vy - 2 >= -h && vy + 2 <= h && vx + 4 * a >= -h && vx + 4 * a <= h;
}

bool MParabola::automaticBounds(double& xlo, double& xhi, double& ylo, double& yhi) const
{
    double vx, vy;
    if (!isValid() || !vertexValues(vx, vy))
        return false;
    // The far edge is taken from the curve at one end of the span. For y = x^2, x runs from -2 to
    // 2, edge is 4 and y runs from -1 to 5.
    if (isVertical()) {
        const int xmin = floorToInt(vx - 2);
        xlo = xmin;
        xhi = ceilToInt(vx + 2);
        const double edge = yAt(xmin);
        if (!std::isfinite(edge))
            return false;
        if (opensUpward()) {
            ylo = floorToInt(vy - 1);
            yhi = double(ceilToInt(edge)) + 1;
        } else {
            ylo = double(floorToInt(edge)) - 1;
            yhi = ceilToInt(vy + 1);
        }
    } else {
        ylo = floorToInt(vy - 2);
        const int ymax = ceilToInt(vy + 2);
        yhi = ymax;
        const double edge = xAt(ymax);
        if (!std::isfinite(edge))
            return false;
        if (opensRightward()) {
            xlo = floorToInt(vx - 1);
            xhi = double(ceilToInt(edge)) + 1;
        } else {
            xlo = double(floorToInt(edge)) - 1;
            xhi = ceilToInt(vx + 1);
        }
    }
    return true;
}

MConicDrawing MParabola::drawCurve(const MConicCanvas& canvas) const
{
    MConicDrawing drawing;
    double vx, vy;
    if (!isValid() || !vertexValues(vx, vy))
        return drawing;
    // With the vertex inside, the edge the curve opens towards lies level with it or beyond, so
    // the quadratic solved there has real roots.
    if (vx < canvas.xmin || vx > canvas.xmax || vy < canvas.ymin || vy > canvas.ymax)
        return drawing;
    const bool vertical = isVertical();
    double s1 = 0.0, s2 = 0.0;
    if (vertical) {
        xValuesAtY(opensUpward() ? canvas.ymax : canvas.ymin, s1, s2);
        // The clamps need s1 as the lower end. A wide parabola leaves through the sides first, and
        // the window's limits then replace the roots.
        if (s1 > s2)
            std::swap(s1, s2);
        s1 = std::max(s1, canvas.xmin);
        s2 = std::min(s2, canvas.xmax);
    } else {
        yValuesAtX(opensRightward() ? canvas.xmax : canvas.xmin, s1, s2);
        if (s1 > s2)
            std::swap(s1, s2);
        s1 = std::max(s1, canvas.ymin);
        s2 = std::min(s2, canvas.ymax);
    }
    // The weights match the parameters 0.35 and 0.65 given to the fit. The free variable is then
    // linear in the parameter and the other one quadratic, so a single cubic can follow the arc
    // exactly.
    const double t[4] = {s1, 0.65 * s1 + 0.35 * s2, 0.35 * s1 + 0.65 * s2, s2};
    MPoint q[4];
    for (int i = 0; i < 4; ++i) {
        q[i] = vertical ? MPoint(t[i], yAt(t[i])) : MPoint(xAt(t[i]), t[i]);
        if (!std::isfinite(q[i].x) || !std::isfinite(q[i].y))
            return drawing;
    }
    MPoint p0, c1, c2, p3;
    if (!fitBezierThroughPoints(q[0], q[1], q[2], q[3], &p0, &c1, &c2, &p3, 0.35, 0.65))
        chordBezier(q[0], q[3], &p0, &c1, &c2, &p3);
    auto figure = std::make_unique<MBezierFigure>("Parabola");
    figure->addCurve(p0, c1, c2, p3);
    if (canvas.toLayout)
        canvas.toLayout(*figure);
    // Arrows are added after the mapping, so toLayout does not touch them, and before the style is
    // handed to the children.
    figure->addEndArrows(1.0);
    applyCurveStyle(figure->style);
    figure->applyStyleToChildren();
    drawing.shape = std::move(figure);
    return drawing;
}
