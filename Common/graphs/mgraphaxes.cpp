// Axes, grid lines and tick labels of the coordinate plane.  Every piece is a named child (the names
// are what the axis edits and the charts look for): G + " X-Axis", "G x = %g" for a grid line,
// "G x = <value> Label" for a tick label, G the graph's name.
#include "graphs/mgeometrygraph.h"

#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "figures/mlineweight.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mlineartext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "values/mnumber.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kDegreeSign = "\xC2\xB0";
constexpr int kAxisWidth = 14;
constexpr int kGridWidth = 8;
// Twentieths of a point: 7 pt.
constexpr int kTickLabelSize = 140;
// How far a tick label stands off its axis, layout units.
constexpr double kTickLabelGap = 7.0;
// Doubling a step past the tables ends long before this; the bound only guards against a scale
// that no drawing has.
constexpr int kMaxDoublings = 1100;

// A grey of level / the line-weight factor in all three channels, kept within 0..255.
int greyLevel(double level)
{
    // The same byte goes into all three channels, so channel order does not matter. At a factor of
    // 1, level 100 gives 0x646464; at 0.25 it would be 400, and the clamp holds it at 255 so that
    // no channel spills into the next.
    const int g = std::clamp(roundToInt(level / lineWeightFactor()), 0, 255);
    return g | (g << 8) | (g << 16);
}

MExpression fraction(int n, int d)
{
    return MExpression(MNumber(n, d, false, false));
}

// Products multiplied out, then constant denominators split: pi/4 rather than (1/4) pi.
void tidy(MExpression& e)
{
    e.transform(MTransformOp::ExpandedForm);
    e.splitConstantDenominators(true);
}

// The exact step pi * num / den.
MExpression piStep(double num, int den)
{
    // The step is parsed from text so that pi stays a symbol. %.0f prints a large doubled count in
    // full digits, without an exponent: piStep(1, 4) parses 1*pi/4 and piStep(8, 1) parses 8*pi.
    CString text;
    if (den == 1)
        text.format("%.0f*pi", num);
    else
        text.format("%.0f*pi/%d", num, den);
    return MExpression(text.constData());
}

// Strict: a step exactly kMinTickLength long is refused here, while the growing loops in
// tickSpacing, which test with <, stop at it.
bool fits(double s, double perUnit)
{
    return s * perUnit > MGeometryGraph::kMinTickLength;
}

// A tick index that an int holds (NaN and infinities do not).
bool isIndex(double k)
{
    return std::fabs(k) < 2147483647.0;
}

// The integer range [first, last] of k with k * step within [lo, hi], and whether it is small enough
// to draw.
bool tickRange(double lo, double hi, double step, int& first, int& last)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return false;
    // For -5..5 and step 2 this gives ceil(-2.5) = -2 and floor(2.5) = 2, the ticks -4 to 4. A
    // window between two ticks, such as 1..2 with step 5, gives 1 and 0: the result is still true,
    // and the callers' loops run zero times.
    const double a = std::ceil(lo / step), b = std::floor(hi / step);
    if (!isIndex(a) || !isIndex(b) || b - a > MGeometryGraph::kMaxTicksPerAxis)
        return false;
    first = int(a);
    last = int(b);
    return true;
}

} // namespace

// Returns the step in graph units and puts the same step, as an exact expression, in out.
// Candidates are tried from the smallest up and the first that fits wins. An unusable length or
// range, or an unknown style, returns 1.0 and leaves out as it was, which is why addAxisLabels
// starts its expression at 1.
double MGeometryGraph::tickSpacing(
    double drawingLength, double range, MExpression& out, int labelStyle, bool wholeSteps)
{
    const double perUnit = range > 0.0 ? drawingLength / range : 0.0;
    if (!(perUnit > 0.0) || !std::isfinite(perUnit))
        return 1.0;
    switch (labelStyle) {
    case DegreeLabels: {
        static const int table[] = {1, 2, 5, 10, 15, 30, 45, 90, 180, 360};
        double s = 0.0;
        for (int v : table) {
            if (fits(v, perUnit)) {
                s = v;
                break;
            }
        }
        // Past the table the step doubles from 720, so it stays a whole number of turns: if it
        // must cover 1000 degrees, 720 fails and 1440 is taken.
        if (s == 0.0) {
            s = 720.0;
            for (int i = 0; i < kMaxDoublings && s * perUnit < kMinTickLength; ++i)
                s *= 2.0;
        }
        out = MExpression(MNumber(s));
        break;
    }
    case PiMultiples: {
        // Largest denominator first, hence smallest step first. If a step must exceed 0.5, pi/12
        // (0.26) and pi/8 (0.39) fail and pi/4 (0.79) is taken.
        static const int dens[] = {12, 8, 4, 2, 1};
        bool found = false;
        for (int d : dens) {
            if (fits(M_PI / d, perUnit)) {
                out = piStep(1, d);
                found = true;
                break;
            }
        }
        if (!found) {
            double k = 2.0;
            for (int i = 0; i < kMaxDoublings && k * M_PI * perUnit < kMinTickLength; ++i)
                k *= 2.0;
            out = piStep(k, 1);
        }
        break;
    }
    case PlainNumbers: {
        bool found = false;
        if (!wholeSteps) {
            static const int dens[] = {10, 4, 2};
            for (int d : dens) {
                if (fits(1.0 / d, perUnit)) {
                    out = fraction(1, d);
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            static const int table[] = {1, 2, 5};
            for (int v : table) {
                if (fits(v, perUnit)) {
                    out = MExpression(v);
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            double u = 10.0;
            for (int i = 0; i < kMaxDoublings && u * perUnit < kMinTickLength; ++i)
                u *= 10.0;
            // u is now the first power of ten that is long enough, and a finer part of it may do
            // as well. If a step must exceed 22, u is 100, 20 fails and 25 is taken. The quarter
            // is skipped at u = 10 because 2.5 is not whole.
            double s = u;
            if (fits(u / 5, perUnit))
                s = u / 5;
            else if (u > 10 && fits(u / 4, perUnit))
                s = u / 4;
            else if (fits(u / 2, perUnit))
                s = u / 2;
            out = MExpression(MNumber(std::max(s, 1.0)));
        }
        break;
    }
    default:
        return 1.0;
    }
    tidy(out);
    // The number is evaluated from the tidied expression itself, so tick positions and tick labels
    // come from one step.
    double value = 1.0;
    if (!out.evaluate(value) || !(value > 0.0))
        return 1.0;
    return value;
}

// Builds the text of tick k, unnamed and at the origin; addAxisLabels measures it or names and
// places it. Multiples of pi stay exact, while other styles are computed in double and rounded: 3
// * 0.1 is 0.30000000000000004 and becomes 0.3. valueText may be null.
MLabel MGeometryGraph::tickLabel(const MExpression& step, int k, int labelStyle, CString* valueText)
{
    MExpression value;
    if (labelStyle == PiMultiples) {
        value = MExpression(k) * step;
        tidy(value);
    } else {
        double s = 0.0;
        step.evaluate(s);
        // Twelve digits hide the binary error of k * 0.1 and keep every value a window can show.
        const double v = roundToSignificantDigits(double(k) * s, 12);
        value = isNearInteger(v) && std::fabs(v) < 2e9 ? MExpression(roundToInt(v)) : MExpression(MNumber(v));
    }
    if (valueText)
        *valueText = toLinearText(value);
    MMathList line {MMathObject(value)};
    if (labelStyle == DegreeLabels)
        line.append(MMathObject(CString(kDegreeSign)));
    line.setFontSize(kTickLabelSize);
    line.setColor(greyLevel(60));
    return MLabel(line, MPoint(0, 0), AlignCenter, CString());
}

// The order matters: the size is settled first, then the scales are read, then axes, grid and
// numbers are placed with them. A scale that is not positive leaves just the two axes.
void MGeometryGraph::buildAxes(bool axisNames, bool grid, bool equalScale, bool tickLabels, int xLabelStyle,
    int yLabelStyle, bool wholeSteps)
{
    m_xLabelStyle = xLabelStyle;
    m_yLabelStyle = yLabelStyle;
    const MElementStyle axisStyle(0, kAxisWidth, MElementStyle::SolidLine);
    const MElementStyle strongGrid(greyLevel(100), kGridWidth, MElementStyle::SolidLine);
    const MElementStyle lightGrid(greyLevel(210), kGridWidth, MElementStyle::SolidLine);

    if (equalScale && xScale() > 0.0 && yScale() > 0.0) {
        // The side with the longer unit shrinks, so the drawing does not outgrow its given size.
        // With units of 100 across and 50 up and an x range of 10, the width becomes 500.
        if (yScale() < xScale())
            m_width = xRange() * yScale();
        else
            m_height = yRange() * xScale();
    }
    const double sx = xScale(), sy = yScale();
    // Where the axes cross, in graph units: the origin, or the window edge nearest to it when the
    // window does not hold it (the axis then stands on that edge, without an arrowhead there).
    const double cx = std::clamp(0.0, double(m_xmin), double(std::max(m_xmin, m_xmax)));
    // A window of 2..8 puts the crossing at 2, and -8..-2 puts it at -2. The std::max keeps the
    // upper bound from falling below the lower one in a reversed window, which std::clamp does not
    // allow.
    const double cy = std::clamp(0.0, double(m_ymin), double(std::max(m_ymin, m_ymax)));
    const CString g = name();

    {
        const double ax = m_xmin < cx ? kMinTickLength : 0.0;
        auto xAxis = std::make_unique<MLineSegment>(
            m_xmin * sx - ax, cy * sy, m_xmax * sx + kMinTickLength, cy * sy, g + " X-Axis");
        xAxis->addEndArrow(1.0, false);
        if (ax > 0.0)
            xAxis->addStartArrow(1.0, false);
        xAxis->setStyleOfAll(axisStyle);
        const double ay = m_ymin < cy ? kMinTickLength : 0.0;
        auto yAxis = std::make_unique<MLineSegment>(
            cx * sx, m_ymin * sy - ay, cx * sx, m_ymax * sy + kMinTickLength, g + " Y-Axis");
        yAxis->addEndArrow(1.0, false);
        if (ay > 0.0)
            yAxis->addStartArrow(1.0, false);
        yAxis->setStyleOfAll(axisStyle);
        if (axisNames) {
            auto nameLabel = [](const CString& text) {
                MLabel label(MMathObject(MFancyText(text, MFancyText::Italic, 8, "Times New Roman", 0)),
                    MPoint(0, 0), AlignCenter, CString());
                return label;
            };
            addLineLabel(
                *xAxis, nameLabel(m_xAxisName), false, 1.0, 0, LabelRadial, g + " X-Axis Label", false);
            addLineLabel(*yAxis, nameLabel(m_yAxisName), false, (m_width + 462.5) / (m_width + 500), 50,
                LabelRadial, g + " Y-Axis Label", false);
        }
        insertChildAt(0, xAxis.release());
        insertChildAt(1, yAxis.release());
    }

    // -1 marks a spacing that is not in use; it is set before the early return so that no value
    // from an earlier build remains.
    m_xGridSpacing = m_yGridSpacing = m_xFineSpacing = m_yFineSpacing = -1.0;
    if (sx <= 0.0 || sy <= 0.0)
        return;

    MExpression xStep, yStep;
    const double sxStep = tickSpacing(m_width, xRange(), xStep, xLabelStyle, wholeSteps);
    const double syStep = tickSpacing(m_height, yRange(), yStep, yLabelStyle, wholeSteps);
    if (grid) {
        // The main spacing does not go below 1; a finer step is kept apart. A step of 0.25 gives a
        // main spacing of 1 and a fine spacing of 0.25.
        m_xGridSpacing = sxStep > 1.0 ? sxStep : 1.0;
        m_yGridSpacing = syStep > 1.0 ? syStep : 1.0;
        if (!wholeSteps) {
            if (sxStep < 1.0)
                m_xFineSpacing = sxStep;
            if (syStep < 1.0)
                m_yFineSpacing = syStep;
        }
        int first = 0, last = 0;
        if (tickRange(m_xmin, m_xmax, sxStep, first, last)) {
            for (int i = first; i <= last; ++i) {
                const double v = i * sxStep;
                // None on an axis.
                if (i == 0 || approxEqual(v, cx))
                    continue;
                CString n;
                n.format("%s x = %g", g.constData(), v);
                auto line = std::make_unique<MSimpleLineSegment>(v * sx, m_ymin * sy, v * sx, m_ymax * sy, n);
                line->style = isNearInteger(v, 400) ? strongGrid : lightGrid;
                addChild(std::move(line));
            }
        }
        if (tickRange(m_ymin, m_ymax, syStep, first, last)) {
            for (int j = first; j <= last; ++j) {
                const double v = j * syStep;
                if (j == 0 || approxEqual(v, cy))
                    continue;
                CString n;
                n.format("%s y = %g", g.constData(), v);
                auto line = std::make_unique<MSimpleLineSegment>(m_xmin * sx, v * sy, m_xmax * sx, v * sy, n);
                line->style = isNearInteger(v, 400) ? strongGrid : lightGrid;
                addChild(std::move(line));
            }
        }
    }
    if (tickLabels) {
        addAxisLabels(true, m_width, m_xmin, m_xmax, xLabelStyle, wholeSteps);
        addAxisLabels(false, m_height, m_ymin, m_ymax, yLabelStyle, wholeSteps);
    }
}

void MGeometryGraph::addAxisLabels(
    bool xAxis, double drawingLength, int windowMin, int windowMax, int labelStyle, bool wholeSteps)
{
    const double range = double(windowMax) - double(windowMin);
    if (!(range > 0.0))
        return;
    MExpression stepExpr(1);
    const double step = tickSpacing(drawingLength, range, stepExpr, labelStyle, wholeSteps);
    const double perStep = step * drawingLength / range;
    const double cx = std::clamp(0.0, double(m_xmin), double(std::max(m_xmin, m_xmax)));
    const double cy = std::clamp(0.0, double(m_ymin), double(std::max(m_ymin, m_ymax)));
    const double cross = xAxis ? cx : cy;
    int first = 0, last = 0;
    if (!tickRange(windowMin, windowMax, step, first, last))
        return;
    // The interval m from the larger of two sample labels: one of a negative value, one at the low end.
    const MLabel a = tickLabel(stepExpr, -1, labelStyle, nullptr);
    const MLabel b = tickLabel(stepExpr, first, labelStyle, nullptr);
    int m = 1;
    if (xAxis) {
        const double w = std::max(a.size().x, b.size().x);
        // With labels 200 wide, ticks 130 apart label every fourth (260 < 280), ticks 200 apart
        // every second (260 > 200) and ticks 300 apart every one.
        m = 2 * perStep < w + 80 ? 4 : (w + 60 > perStep ? 2 : 1);
    } else {
        const double h = std::max(a.size().y, b.size().y);
        m = h + 60 > perStep ? 2 : 1;
    }
    const double mStep = m * step;
    // Counting in multiples of m keeps the labelled ticks in phase with zero: for -5..5, step 1
    // and m = 2 the bounds are -4 and 4, not -5 and 5.
    const double lo = std::ceil(windowMin / mStep) * m, hi = std::floor(windowMax / mStep) * m;
    // The loop adds m once more after reaching hi, so hi + m must fit an int too.
    if (!isIndex(lo) || !isIndex(hi + m))
        return;
    const CString g = name();
    for (int i = int(lo); i <= int(hi); i += m) {
        if (i == 0 || approxEqual(i * step, cross))
            continue;
        CString text;
        MLabel label = tickLabel(stepExpr, i, labelStyle, &text);
        CString n;
        n.format(xAxis ? "%s x = %s Label" : "%s y = %s Label", g.constData(), text.constData());
        label.setName(n);
        if (xAxis) {
            label.setAnchor(MPoint(i * perStep, cy * yScale() - kTickLabelGap));
            label.setAlignment(AlignTop | AlignHCenter);
        } else {
            label.setAnchor(MPoint(cx * xScale() - kTickLabelGap, i * perStep));
            label.setAlignment(AlignVCenter | AlignRight);
        }
        addChild(label.clone().release());
    }
}
