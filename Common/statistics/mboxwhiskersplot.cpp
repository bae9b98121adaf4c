/*
 * Draws a box-and-whiskers plot and a dot plot over a number line. Both check the data, choose
 * whole-number ends through lineEnds, ask MLineGraph for the line's shape and use the same
 * object's positionOf to place marks, so marks and ticks share one scale. The marks join the
 * line's shape, which is handed to the chart before the labels are placed and finish is called.
 * The dot plot's width and crowding forecasts work from the same ends without drawing.
 */
#include "Common/statistics/mboxwhiskersplot.h"

#include "figures/mpointelement.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/text/mtextutil.h"
#include "graphs/mlinegraph.h"

#include <algorithm>
#include <cmath>

namespace {

// A number line needs two different ends; values that are all one whole number get one unit more.
void widen(int& lo, int& hi)
{
    if (hi <= lo)
        hi = lo + 1;
}

// The whole numbers the values reach, and the shared scale's when it is given.
void lineEnds(const MDataSet& values, int scaleLow, int scaleHigh, int& lo, int& hi)
{
    // Values from 2.3 to 7.1 give 2 and 8; a shared scale of 0 to 10 widens this to 0 and 10, and
    // one of 4 to 6 changes nothing.
    lo = floorToInt(values.minimum());
    hi = ceilToInt(values.maximum());
    if (scaleHigh > scaleLow) {
        lo = std::min(lo, scaleLow);
        hi = std::max(hi, scaleHigh);
    }
    widen(lo, hi);
}

} // namespace

MBoxWhiskersPlot::MBoxWhiskersPlot(const MDataSet* valueList)
    : MOneAxisChart(valueList, "Box and Whiskers Plot")
{
}

bool MBoxWhiskersPlot::build()
{
    if (!values || values->size() < 4 || !isChartable(*values))
        return false;
    const MDataSet s = values->sorted();
    const double q1 = quartileOfSorted(1, s);
    const double median = quartileOfSorted(2, s);
    const double q3 = quartileOfSorted(3, s);
    MDataSet outliers = values->outliers(markOutliers != 0, q1, q3);
    MDataSet rest(*values);
    rest.removeAll(outliers);
    const double whiskerLow = rest.minimum();
    const double whiskerHigh = rest.maximum();

    int lo = 0, hi = 0;
    lineEnds(s, scaleLow, scaleHigh, lo, hi);
    const MLineGraph numberLine(lo, hi, widthInches);
    std::unique_ptr<MShape> line = numberLine.toShape(0, 255, 10, 0);
    if (!line)
        return false;
    const int numbers = labelCount(*line);
    const MIntRect b = line->boundingRect(0, 0);
    const double boxBottom = b.top + boxGap;
    const double boxTop = boxBottom + boxHeight;
    const double mid = (boxTop + boxBottom) / 2;
    auto x = [&](double v) { return numberLine.positionOf(v); };

    auto* box = new MSimplePolygon(false, "Box");
    box->addPoint(x(q1), boxBottom);
    box->addPoint(x(q1), boxTop);
    box->addPoint(x(q3), boxTop);
    box->addPoint(x(q3), boxBottom);
    line->addChild(box);
    auto* medianLine = new MSimpleLineSegment(
        x(median), boxTop + medianReach, x(median), boxBottom - medianReach, "Median");
    medianLine->style.setWidth(medianWidth);
    line->addChild(medianLine);
    line->addChild(new MSimpleLineSegment(x(q1), mid, x(whiskerLow), mid, "Left Whisker"));
    line->addChild(new MSimpleLineSegment(x(q3), mid, x(whiskerHigh), mid, "Right Whisker"));
    line->addChild(new MPointElement(x(whiskerLow), mid, "Min Value"));
    line->addChild(new MPointElement(x(whiskerHigh), mid, "Max Value"));
    // Repeated outliers would put dots on the same spot, so they are merged here, and the numbers
    // in the names count distinct values.
    outliers.removeDuplicates();
    for (int i = 0; i < outliers.size(); ++i)
        line->addChild(new MPointElement(x(outliers.at(i)), mid, formatString("Outlier %i", i + 1)));
    addChild(line.release());
    addHorizontalAxisLabel(nullptr);
    addTitleLabel(nullptr);
    finish();

    // Gaps are cut to whole units before they are measured: a quartile 1.9 units from the median
    // counts as 1. In layout units the halves need 144 each and the box 360.
    crowded = numbers < 2 || numberLine.unitsToLength(int(std::trunc(median - q1))) < 144
        || numberLine.unitsToLength(int(std::trunc(q3 - median))) < 144
        || numberLine.unitsToLength(int(std::trunc(q3 - q1))) < 360;
    return true;
}

MDotPlot::MDotPlot(const MRealWorldData* data)
    : MOneAxisChart(data, "Dot Plot")
{
}

MDotPlot::MDotPlot(const MDataSet* valueList)
    : MOneAxisChart(valueList, "Dot Plot")
{
}

bool MDotPlot::build()
{
    if (!values || values->isEmpty() || !isChartable(*values))
        return false;
    int lo = 0, hi = 0;
    numberLineEnds(lo, hi);
    const MLineGraph numberLine(lo, hi, widthInches);
    std::unique_ptr<MShape> line = numberLine.toShape(0, 255, 10, axisOverhang);
    if (!line)
        return false;
    const MDataSet s = values->sorted();
    double x = 0;
    int h = 0;
    for (int i = 0; i < s.size(); ++i) {
        // Compared with its neighbour in sorted order, so a run of nearly equal values forms one
        // column at the position of its first value.
        if (i > 0 && approxEqual(s.at(i), s.at(i - 1), 4.0)) {
            ++h;
        } else {
            x = numberLine.positionOf(s.at(i));
            h = 1;
        }
        // With the default sizes the first dot's centre is at 72 + 90 = 162 and the second at 387.
        const double y = dotBase + (dotSize + dotGap) * (h - 1) + dotSize / 2;
        auto* dot = new MPointElement(x, y);
        dot->style.setWidth(dotSize);
        line->addChild(dot);
    }
    addChild(line.release());
    // Bounds are taken before and after the tick labels are replaced; the horizontal axis label is
    // placed from the later ones, the others from the earlier.
    const MIntRect b1 = ownBounds();
    replaceTickLabels(numberLine);
    const MIntRect b2 = ownBounds();
    addHorizontalAxisLabel(&b2);
    addVerticalAxisLabel(&b1, false);
    addTitleLabel(&b1);
    crowded = willBeCrowded();
    finish();
    return true;
}

void MDotPlot::numberLineEnds(int& lo, int& hi) const
{
    lineEnds(*values, scaleLow, scaleHigh, lo, hi);
}

double MDotPlot::suggestedWidth() const
{
    if (!values || values->isEmpty() || !isChartable(*values))
        return 2.0;
    int lo = 0, hi = 0;
    numberLineEnds(lo, hi);
    const int d = hi - lo;
    // With default dots a line from 0 to 10 has 11 columns of 180 and 10 gaps of 25: 2230 units,
    // or about 1.55 inches.
    const double inches = (25.0 * d + (d + 1.0) * dotSize) / 1440.0;
    return inches < 0 ? 2.0 : inches;
}

bool MDotPlot::willBeCrowded() const
{
    if (!values || values->isEmpty() || !isChartable(*values))
        return true;
    if (ceilToInt(values->maximum()) == floorToInt(values->minimum()))
        return true;
    int lo = 0, hi = 0;
    numberLineEnds(lo, hi);
    const int d = hi - lo;
    // lineEnds leaves d at 1 or more, so nothing is divided by zero. Two inches over 10 units
    // gives 288, enough for default dots; over 20 units 144 falls short of 195.
    const int spacing = roundToInt(widthInches * 1440.0 / d);
    return spacing < dotSize + 15;
}
