/*
 * Picks a window that may lie far from 0, slides it back to start at graph coordinate 0 and keeps
 * the offset of each axis in m_x0 and m_y0. chooseWindow settles x, then y against it, builds the
 * axes and, if tick labels are wanted, relabels a shifted axis with real values. The mapping
 * overrides wrap the base conversions and apply the shifts on the graph side. plotExpression
 * instead moves the function itself and switches the shifts off during the base call.
 */
#include "graphs/mrecenterablegeometrygraph.h"

#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "figures/mlineweight.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "notation/mlabel.h"
#include "objects/mrealinterval.h"
#include "values/mnumber.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>

namespace {

// Data ranges and shifts are whole numbers of graph units that a window (int32) can hold.
constexpr double kWindowLimit = 1e9;

bool usable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kWindowLimit;
}

// The integer quotient of two whole numbers; 1 when the divisor is 0 (a single data value on a
// multiple of the spacing), which leaves the window as it is.
long long wholeQuotient(double a, double b)
{
    const long long d = (long long)b;
    return d == 0 ? 1 : (long long)a / d;
}

} // namespace

MRecenterableGeometryGraph::MRecenterableGeometryGraph(double xDataMin, double xDataMax, double yDataMin,
    double yDataMax, double height, double width, bool axisNames, bool grid, bool equalScale, bool tickLabels,
    const CString& name, int xLabelStyle, int yLabelStyle, bool wholeSteps)
    : MGeometryGraph(name)
    , m_xDataMin(std::min(xDataMin, xDataMax))
    , m_xDataMax(std::max(xDataMin, xDataMax))
    , m_yDataMin(std::min(yDataMin, yDataMax))
    , m_yDataMax(std::max(yDataMin, yDataMax))
{
    // Data that no window can show fall back to the unit square.
    if (!usable(m_xDataMin) || !usable(m_xDataMax))
        m_xDataMin = 0, m_xDataMax = 1;
    if (!usable(m_yDataMin) || !usable(m_yDataMax))
        m_yDataMin = 0, m_yDataMax = 1;
    // The size must be set first, because the trial graphs in chooseAxis are built with height()
    // and width().
    setSize(height, width);
    chooseWindow(axisNames, grid, equalScale, tickLabels, xLabelStyle, yLabelStyle, wholeSteps);
}

void MRecenterableGeometryGraph::chooseAxis(bool xAxis, int otherMin, int otherMax, bool grid,
    bool equalScale, bool wholeSteps, int& lowOut, int& highOut, double& shift) const
{
    Q_UNUSED(grid);
    const double dataMin = xAxis ? m_xDataMin : m_yDataMin, dataMax = xAxis ? m_xDataMax : m_yDataMax;
    const double A = std::floor(dataMin), B = std::ceil(dataMax);
    lowOut = int(std::min(A, 0.0));
    highOut = int(std::max(B, 0.0));
    shift = 0.0;
    // A window holding 0 needs no shift. Rounding comes first, so data from 0.5 to 3 has A = 0 and
    // keeps the plain window 0 to 3, while data from 1 upwards can be shifted.
    if (!((A > 0 && B > 0) || (A < 0 && B < 0)))
        return;
    double pad = (dataMax - dataMin) * 0.1;
    // A single value gets one unit each side, so that no trial window is empty.
    if (!(pad > 0.0))
        pad = 1.0;
    double low = dataMin - pad, high = dataMax + pad;
    if (A > 0)
        low = std::max(low, 0.0);
    else
        high = std::min(high, 0.0);
    // The spacing of a trial plane n units long.  The trial always draws its grid, whatever the
    // caller's choice: the spacing is what its labels will use either way.
    auto spacingFor = [&](double n) {
        const int len = int(std::max(1.0, n));
        // A temporary graph is built just to read off the tick spacing it picks for this length;
        // the other axis keeps the window it was given.
        MGeometryGraph trial = xAxis ? MGeometryGraph(0, len, otherMin, otherMax, height(), width(), false,
                                   true, equalScale, false, "", 1, 1, wholeSteps)
                                     : MGeometryGraph(otherMin, otherMax, 0, len, height(), width(), false,
                                         true, equalScale, false, "", 1, 1, wholeSteps);
        const double k = xAxis ? trial.xTickSpacing() : trial.yTickSpacing();
        return k > 0.0 ? k : 1.0;
    };
    double K = spacingFor(std::ceil(high) - std::floor(low));
    double v = 0.0, Q = 0.0;
    // Spacing and window depend on each other, so they are worked out in turns until the spacing
    // repeats. Data from 100 to 120 is padded to 98 to 122, and a spacing of 5 widens that to 95
    // to 125.
    for (int round = 0; round < kMaxWindowRounds; ++round) {
        v = std::floor(std::floor(low / K) * K);
        Q = std::ceil(std::ceil(high / K) * K);
        // Data from 10 to 11 with a spacing of 10 starts as the window 0 to 20; (20 - 0) / (20 -
        // 10) is 2, so v moves up to 10. The upper end is then tested against the v just chosen.
        const double a = std::floor(std::floor(dataMin / K) * K);
        // The margin below the data would take half the axis or more (as when low was raised to 0).
        if (wholeQuotient(Q - v, Q - a) >= 2)
            v = a;
        const double b = std::ceil(std::ceil(dataMax / K) * K);
        // For the single value 10 and spacing 10, b equals v here; the quotient counts as 1, Q
        // stays 20 and the window does not collapse to nothing.
        if (wholeQuotient(Q - v, b - v) >= 2)
            Q = b;
        const double next = spacingFor(Q - v);
        if (approxEqual(next, K))
            break;
        K = next;
    }
    // Rounding may have brought the window back to 0, and then no shift is needed. Otherwise v
    // becomes graph coordinate 0: 95 to 125 gives the shift -95 and the window 0 to 30.
    if (v > 0 || Q < 0) {
        shift = -v;
        lowOut = 0;
        highOut = int(Q - v);
    } else {
        lowOut = int(v);
        highOut = int(Q);
    }
}

void MRecenterableGeometryGraph::chooseWindow(bool axisNames, bool grid, bool equalScale, bool tickLabels,
    int xLabelStyle, int yLabelStyle, bool wholeSteps)
{
    m_wholeSteps = wholeSteps;
    const int yMinPlain = int(std::min(std::floor(m_yDataMin), 0.0));
    const int yMaxPlain = int(std::max(std::ceil(m_yDataMax), 0.0));
    int xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    // x is settled against the unshifted y range, since no y window exists yet, and y then against
    // the final x window, so the order matters. Each call also writes m_x0 or m_y0, which the
    // relabelling below reads.
    chooseAxis(true, yMinPlain, yMaxPlain, grid, equalScale, wholeSteps, xlo, xhi, m_x0);
    chooseAxis(false, xlo, xhi, grid, equalScale, wholeSteps, ylo, yhi, m_y0);
    setWindow(xlo, xhi, ylo, yhi);
    buildAxes(axisNames, grid, equalScale, tickLabels, xLabelStyle, yLabelStyle, wholeSteps);
    if (!tickLabels)
        return;
    if (!approxEqual(m_x0, 0.0))
        relabelXAxis(-m_x0, xhi - m_x0);
    if (!approxEqual(m_y0, 0.0))
        relabelYAxis(-m_y0, yhi - m_y0);
}

void MRecenterableGeometryGraph::relabelXAxis(double low, double high)
{
    relabelAxis(true, low, high);
}

void MRecenterableGeometryGraph::relabelYAxis(double low, double high)
{
    relabelAxis(false, low, high);
}

void MRecenterableGeometryGraph::relabelAxis(bool xAxis, double low, double high)
{
    if (xAxis)
        takeXTickLabels(nullptr);
    else
        takeYTickLabels(nullptr);
    const double shift = xAxis ? m_x0 : m_y0;
    const double realMin = (xAxis ? xMin() : yMin()) - shift, realMax = (xAxis ? xMax() : yMax()) - shift;
    // True when 0 is neither an end of the real range nor inside it. The drawn line is then not
    // the real axis, so its polygons are detached and, with a null target, destroyed, and the line
    // turns grey.
    if (!approxEqual(realMin, 0.0) && !approxEqual(realMax, 0.0) && !(realMin < 0 && realMax > 0)) {
        if (MShape* axis = xAxis ? findXAxis() : findYAxis()) {
            takePolygons(*axis, nullptr);
            const int g = std::clamp(roundToInt(100 / lineWeightFactor()), 0, 255);
            axis->setStyleOfAll(MElementStyle(g | (g << 8) | (g << 16), 8, MElementStyle::SolidLine));
        }
    }
    double K = xAxis ? xTickSpacing() : yTickSpacing();
    const int style = xAxis ? xLabelStyle() : yLabelStyle();
    const double drawing = xAxis ? width() : height();
    const double range = xAxis ? double(xMax()) - xMin() : double(yMax()) - yMin();
    // Without a grid no spacing was recorded; the labels take the one the grid would have had.
    if (!(K > 0.0)) {
        MExpression unused;
        K = tickSpacing(drawing, range, unused, style, m_wholeSteps);
    }
    if (!(K > 0.0) || !(high > low))
        return;
    // Spacings of 1/2, 1/4 and 1/10 are held as ratios, so labels are multiples of the exact
    // fraction and not of a rounded double.
    MExpression step;
    if (approxEqual(K, 0.5))
        step = MExpression(MNumber(1, 2, false, false));
    else if (approxEqual(K, 0.25))
        step = MExpression(MNumber(1, 4, false, false));
    else if (approxEqual(K, 0.1))
        step = MExpression(MNumber(1, 10, false, false));
    else
        step = MExpression(MNumber(K));
    const double p = K * drawing / (high - low);
    double sample = 0.0;
    if (xAxis) {
        sample = std::max(tickLabel(step, roundToInt((low + K) / K), style, nullptr).size().x,
            tickLabel(step, roundToInt((high - K) / K), style, nullptr).size().x);
    } else {
        const int n = std::max(1, roundToInt(range / K));
        // The integer division picks a whole number of steps, so the sample lies on a tick: 95 to
        // 125 by 5 has n = 6 and middle = 110.
        const double middle = low + (high - low) * ((n + 1) / 2) / n;
        sample = tickLabel(step, roundToInt(middle / K), style, nullptr).size().y;
    }
    // Only multiples of m are labelled. With p = 100, a sample of 30 allows a label at each tick,
    // 50 needs every second and 130 every fourth.
    const int m = sample + 80 > 2 * p ? 4 : (sample + 60 > p ? 2 : 1);
    const double i0 = std::ceil(low / K);
    // Counting multiples of m from the real 0 and not from the window's edge keeps the labels
    // round: low = 95, high = 125, K = 5 and m = 2 give first = 20 and last = 24, so they read
    // 100, 110 and 120.
    const double first = std::ceil(low / (m * K)) * m, last = std::floor(high / (m * K)) * m;
    // Tick indices are ints: far from 0 with a fine spacing they would not fit one.
    if (!(std::fabs(first) < 2e9) || !(std::fabs(last) < 2e9) || (last - first) / m > kMaxTicksPerAxis)
        return;
    const CString g = name();
    const double scale = range > 0.0 ? drawing / range : 0.0;
    for (double i = first; i <= last; i += m) {
        // The tick at the low end gets no label; positions along the axis are measured from it.
        if (approxEqual(i, i0))
            continue;
        CString text;
        MLabel label = tickLabel(step, int(i), style, &text);
        CString n;
        n.format(xAxis ? "%s x = %s Label" : "%s y = %s Label", g.constData(), text.constData());
        label.setName(n);
        const double along = (i - i0) * K * scale;
        if (xAxis) {
            label.setAnchor(MPoint(along, -7));
            label.setAlignment(AlignTop | AlignHCenter);
        } else {
            label.setAnchor(MPoint(-7, along));
            label.setAlignment(AlignVCenter | AlignRight);
        }
        addChild(label.clone().release());
    }
}

void MRecenterableGeometryGraph::mapElementToGraph(MGeometryElement& e) const
{
    MGeometryGraph::mapElementToGraph(e);
    // The shift is in graph units, so it comes off after the base conversion to the graph and, in
    // mapElementToDrawing, goes on before the conversion to the drawing. The other order would
    // apply it to drawing lengths.
    e.translate(-m_x0, -m_y0);
}

void MRecenterableGeometryGraph::mapElementToDrawing(MGeometryElement& e) const
{
    e.translate(m_x0, m_y0);
    MGeometryGraph::mapElementToDrawing(e);
}

MPoint& MRecenterableGeometryGraph::pointToGraph(MPoint& p) const
{
    MGeometryGraph::pointToGraph(p);
    p.x -= m_x0;
    p.y -= m_y0;
    return p;
}

MPoint MRecenterableGeometryGraph::vectorToGraph(MVector& v) const
{
    MGeometryGraph::vectorToGraph(v);
    v.x -= m_x0;
    v.y -= m_y0;
    return MPoint(v.x, v.y);
}

MPoint& MRecenterableGeometryGraph::pointToDrawing(MPoint& p) const
{
    p.x += m_x0;
    p.y += m_y0;
    return MGeometryGraph::pointToDrawing(p);
}

MPoint MRecenterableGeometryGraph::drawingPointOf(const MPoint& p) const
{
    MVector v(p.x + m_x0, p.y + m_y0);
    return MGeometryGraph::vectorToDrawing(v);
}

MPoint MRecenterableGeometryGraph::vectorToDrawing(MVector& v) const
{
    v.x += m_x0;
    v.y += m_y0;
    return MGeometryGraph::vectorToDrawing(v);
}

double MRecenterableGeometryGraph::xToDrawing(double x) const
{
    return MGeometryGraph::xToDrawing(m_x0 + x);
}

double MRecenterableGeometryGraph::yToDrawing(double y) const
{
    return MGeometryGraph::yToDrawing(m_y0 + y);
}

bool MRecenterableGeometryGraph::containsXY(const double& x, const double& y) const
{
    return MGeometryGraph::containsXY(x + m_x0, y + m_y0);
}

bool MRecenterableGeometryGraph::containsPoint(const MPoint& p) const
{
    // The base test is called by its qualified name, because this class's own containsXY would add
    // the shift a second time.
    return MGeometryGraph::containsXY(p.x + m_x0, p.y + m_y0);
}

MShape* MRecenterableGeometryGraph::plotExpression(MExpression f, int curveColour, int markColour,
    bool functionOfX, bool showHoles, bool showVerticalAsymptotes, bool showHorizontalAsymptote,
    double minStep, const MRealInterval* domain)
{
    // A constant has nothing to substitute and is plotted as it is.
    if (f.variableCount(true, true) > 1)
        return nullptr;
    const double along = functionOfX ? m_x0 : m_y0, across = functionOfX ? m_y0 : m_x0;
    const char letter = f.soleVariable(functionOfX ? 'x' : 'y');
    if (!approxEqual(along, 0.0)) {
        CString text;
        // Graph position X stands for the real value X - along, so that is what the function must
        // receive. The parentheses carry a negative shift: -95 gives x-(-95). Shifts are whole
        // numbers, so %.0f loses nothing.
        text.format("%c-(%.0f)", letter, along);
        f.substitute(letter, MExpression(text.constData()), false);
    }
    if (!approxEqual(across, 0.0)) {
        CString text;
        text.format("%.0f", across);
        f = f + MExpression(text.constData());
    }
    // A copy: the caller's record keeps its real ends for the next call.
    MRealInterval moved;
    if (domain) {
        moved = *domain;
        moved.low += along;
        moved.high += along;
    }
    const double x0 = m_x0, y0 = m_y0;
    // With both shifts at 0 this class's conversions add nothing, so the function already moved
    // above is not moved twice. They are put back right after the call, and a return added in
    // between would have to restore them too.
    m_x0 = m_y0 = 0.0;
    MShape* curve = MGeometryGraph::plotExpression(f, curveColour, markColour, functionOfX, showHoles,
        showVerticalAsymptotes, showHorizontalAsymptote, minStep, domain ? &moved : nullptr);
    m_x0 = x0;
    m_y0 = y0;
    return curve;
}
