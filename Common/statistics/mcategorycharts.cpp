/*
 * Draws bar graphs, line graphs and scatter plots on a coordinate graph and forecasts how readable
 * bar and line charts will be. A build checks its data, creates a graph whose window covers the
 * values, converts values to drawing points through that graph, then adds labels and calls finish.
 * The forecasts repeat the window arithmetic on a graph without printed numbers, or reuse a built
 * one. The line chart's drawing and forecast must therefore keep sharing labelled() for the
 * points' offset and valueLabelPlace for the texts; a change to one side alone makes the forecast
 * disagree with the picture.
 */
#include "Common/statistics/mcategorycharts.h"

#include "expression/mexpression.h"
#include "figures/mlabelplacement.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/text/mnumberdisplay.h"
#include "foundation/text/mtextutil.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mrecenterablegeometrygraph.h"
#include "notation/mlabel.h"
#include "values/mnumber.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>

namespace {

// The two readability tests shared by the bar and line charts: values too close to their maximum,
// or too few changes between neighbours.
bool flatOrRepetitive(const MDataSet& values)
{
    // Values from 90 to 100 give 10 / 100 = 0.1 and count as flat; 50 to 100 give 0.5 and pass on
    // to the second test. A maximum of 0 skips the division.
    const double maximum = values.maximum();
    if (maximum != 0.0 && values.range() / maximum < 0.25)
        return true;
    return values.distinctFraction() < 0.25;
}

double barHeightSteps(double step, bool whole, double maximum)
{
    // The raise comes first, so whole numbers with a step of 1, 0 or -1 are treated as step 2.
    // Other data with no positive step get height 0. Whole numbers with step 5 and maximum 23 give
    // 4 steps, 4 * 171 / 1440 = 0.475 inches.
    if (whole && step < 2)
        step = 2;
    if (!(step > 0))
        return 0;
    return std::trunc(ceilToInt(maximum) / step) * 171.0 / 1440.0;
}

// Where the value of point j goes, beside its drawn position p: where the line is not, over a peak,
// under a trough, to the upper left of a rise and the upper right of a fall.  An end point mirrors
// its one neighbour; a point on the vertical axis prints to its right, clear of the axis and its
// numbers.  The bits place the text against the returned anchor.
int valueLabelPlace(const MDataSet& values, int j, const MPoint& p, bool onAxis, MPoint& at)
{
    // Needs at least two values, since an end point looks at index 1 or n - 2 in place of the
    // neighbour it lacks. For 2, 7 the first point is thus a trough and the last a peak.
    const int n = values.size();
    const double v = values.at(j);
    const double before = values.at(j > 0 ? j - 1 : 1);
    const double after = values.at(j + 1 < n ? j + 1 : n - 2);
    // Tested before the general cases, because a text centred on or left of this point would run
    // over the axis.
    if (onAxis) {
        const bool trough = v < before && v < after;
        at = MPoint(p.x + 40, trough ? p.y - 40 : p.y + 40);
        return AlignLeft | (trough ? AlignTop : AlignBottom);
    }
    if (v < before && v < after) {
        at = MPoint(p.x, p.y - 60);
        return AlignHCenter | AlignTop;
    }
    if (before < v && v < after) {
        at = MPoint(p.x - 40, p.y + 40);
        return AlignRight | AlignBottom;
    }
    if (before > v && v > after) {
        at = MPoint(p.x + 40, p.y + 40);
        return AlignLeft | AlignBottom;
    }
    // Peaks end up here, and so do points level with a neighbour, since the tests above are
    // strict: the middle of 3, 3, 5 is printed above.
    at = MPoint(p.x, p.y + 60);
    return AlignHCenter | AlignBottom;
}

} // namespace

MBarGraph::MBarGraph(const MRealWorldData* data, const QColor& colour)
    : MTwoAxisChart(data, "Bar Graph")
    , wholeNumberTicks(values ? values->allIntegers() : true)
    , barColour(colour)
{
    if (data && data->labels.isEmpty() && horizontalAxisLabel.isEmpty())
        horizontalAxisLabel = "Sample";
}

std::unique_ptr<MGeometryGraph> MBarGraph::makeGraph(const CString& name, bool tickLabels) const
{
    const int n = values->size();
    // Zero is kept inside the window so the bars have a baseline: values from 3.2 to 7.5 give 0 to
    // 8, values from -2.5 to -1 give -3 to 0.
    const int ymin = std::min(floorToInt(values->minimum()), 0);
    const int ymax = std::max(ceilToInt(values->maximum()), 0);
    return std::make_unique<MGeometryGraph>(0, n, ymin, ymax, heightInches * 1440, widthInches * 1440, false,
        showGrid, equalScale, tickLabels, name, 1, 1, wholeNumberTicks);
}

bool MBarGraph::crowdedWithBarWidth(double barWidth) const
{
    return barWidth < 100 || flatOrRepetitive(*values);
}

bool MBarGraph::build()
{
    if (!values || values->size() < 2 || !isChartable(*values))
        return false;
    const int n = values->size();
    setGraph(makeGraph("Bar Graph", true).release());
    graph->removeAxisArrowheads();
    graph->takeXGridLines(nullptr);
    graph->removeFractionalXTickLabels();
    // Measured on the finished graph rather than from widthInches, since an equal scale may change
    // the size asked for.
    const double unit = graph->xToDrawing(1) - graph->xToDrawing(0);
    const double y0 = graph->yToDrawing(0);
    const double barWidth = 0.75 * unit;
    const double half = barWidth / 2;
    auto bars = std::make_unique<MShape>(CString("Bars"));
    for (int i = 0; i < n; ++i) {
        const double xc = graph->xToDrawing(i + 1);
        const double top = graph->yToDrawing(values->at(i));
        auto* bar = new MSimplePolygon(true, formatString("Bar %i", i + 1));
        bar->style.setColor(barColour);
        bar->addPoint(xc - half, y0);
        bar->addPoint(xc - half, top);
        bar->addPoint(xc + half, top);
        bar->addPoint(xc + half, y0);
        bars->addChild(bar);
    }
    graph->addChild(bars.release());
    // The last bar is centred on x = n, the right edge of the window, so half of it lies outside.
    // Grid lines and axis are extended to run past it: a bar 810 wide sticks out 405 and the axis
    // grows by 760.
    graph->extendHorizontalGridLines(0, int(std::trunc(barWidth)));
    if (auto* axis = dynamic_cast<MLineSegment*>(graph->findXAxis()))
        axis->extendEnd(barWidth - 50);
    labelAxes(1, n, nullptr);
    finish();
    crowded = crowdedWithBarWidth(barWidth);
    return true;
}

double MBarGraph::suggestedWidth() const
{
    // 17 / 108 inch is about 227 layout units a value, which gives bars of 170, above the limit of
    // 100 in crowdedWithBarWidth.
    return values ? values->size() * 17.0 / 108.0 : 0.0;
}

double MBarGraph::suggestedHeight() const
{
    if (!values || values->isEmpty())
        return 0.0;
    return barHeightSteps(values->resolution(), values->allIntegers(), values->maximum());
}

bool MBarGraph::willBeCrowded() const
{
    if (!values || values->size() < 2)
        return true;
    // The same 0.75 as in build, but taken from the requested width. At 2 inches, 20 values give
    // bars of 108 and pass the width test, 22 give about 98 and do not.
    return crowdedWithBarWidth(widthInches * 1440 / values->size() * 0.75);
}

bool MBarGraph::willValuesFitTicks() const
{
    if (!values || values->size() < 2 || !isChartable(*values))
        return false;
    // The axes' numbers change neither the grid nor the scale asked about.
    const std::unique_ptr<MGeometryGraph> scratch = makeGraph("", false);
    return ::valuesFitTicks(scratch.get(), values);
}

bool MBarGraph::willValuesLieOnTicks() const
{
    if (!values || values->size() < 2 || !isChartable(*values))
        return false;
    // The axes' numbers change neither the grid nor the scale asked about.
    const std::unique_ptr<MGeometryGraph> scratch = makeGraph("", false);
    return ::valuesOnTicks(scratch.get(), values);
}

MLineGraphChart::MLineGraphChart(const MRealWorldData* data, const QColor& colour)
    : MTwoAxisChart(data, "Line Graph Chart")
    , wholeNumberTicks(values ? values->allIntegers() : true)
{
    firstSeries.values = values;
    firstSeries.lineStyle = MElementStyle(colour, 16, 0x2100);
    firstSeries.dotStyle = MElementStyle(colour, 80, 0);
    if (data && data->labels.isEmpty() && horizontalAxisLabel.isEmpty())
        horizontalAxisLabel = "Sample";
}

// The chart owns the entries of moreSeries: they must come from new and belong to no other chart.
// firstSeries is a plain member and is not deleted here.
MLineGraphChart::~MLineGraphChart()
{
    for (MLineGraphSeries* s : moreSeries)
        delete s;
}

std::vector<const MLineGraphSeries*> MLineGraphChart::series() const
{
    // The first series leads, and drawSeries numbers its shapes by this order. The pointers reach
    // into the chart and its series, so the list is for immediate use.
    std::vector<const MLineGraphSeries*> all {&firstSeries};
    for (const MLineGraphSeries* s : moreSeries)
        all.push_back(s);
    return all;
}

double MLineGraphChart::minimumValue() const
{
    double low = 0;
    // The flag, not the starting 0, tells whether a value has been seen; otherwise values from 5
    // to 9 would yield a minimum of 0.
    bool any = false;
    for (const MLineGraphSeries* s : series()) {
        if (!s->values || s->values->isEmpty())
            continue;
        low = any ? std::min(low, s->values->minimum()) : s->values->minimum();
        any = true;
    }
    return any ? low : MDataSet::kUndefined;
}

double MLineGraphChart::maximumValue() const
{
    double high = 0;
    bool any = false;
    for (const MLineGraphSeries* s : series()) {
        if (!s->values || s->values->isEmpty())
            continue;
        high = any ? std::max(high, s->values->maximum()) : s->values->maximum();
        any = true;
    }
    return any ? high : MDataSet::kUndefined;
}

int MLineGraphChart::longestSeries() const
{
    int longest = 0;
    for (const MLineGraphSeries* s : series())
        longest = std::max(longest, s->values ? int(s->values->size()) : 0);
    return longest;
}

double MLineGraphChart::resolution() const
{
    double result = 0;
    bool any = false;
    for (const MLineGraphSeries* s : series()) {
        if (!s->values)
            continue;
        result = any ? std::min(result, s->values->resolution()) : s->values->resolution();
        any = true;
        if (result < 0)
            break;
    }
    return any ? result : -1.0;
}

bool MLineGraphChart::allIntegers() const
{
    for (const MLineGraphSeries* s : series()) {
        if (s->values && !s->values->allIntegers())
            return false;
    }
    return true;
}

bool MLineGraphChart::labelled() const
{
    // Compares with the longest series, so five labels for series of 5 and 6 points count as
    // unlabelled. The answer moves the points and the window together.
    return categoryLabels.size() >= longestSeries();
}

double MLineGraphChart::suggestedWidth() const
{
    return longestSeries() * (labelled() ? 200.0 : 100.0) / 1440.0;
}

double MLineGraphChart::suggestedHeight() const
{
    if (longestSeries() == 0)
        return 0.0;
    return barHeightSteps(resolution(), allIntegers(), maximumValue());
}

std::unique_ptr<MGeometryGraph> MLineGraphChart::makeGraph(const CString& name, bool tickLabels) const
{
    const int m = longestSeries();
    const int ymin = std::min(floorToInt(minimumValue()), 0);
    const int ymax = std::max(ceilToInt(maximumValue()), 0);
    // Five labelled points occupy 0 to 4 and start on the vertical axis; unlabelled ones occupy 1
    // to 5, leaving 0 free.
    const int xmax = labelled() ? m - 1 : m;
    return std::make_unique<MGeometryGraph>(0, xmax, ymin, ymax, heightInches * 1440, widthInches * 1440,
        false, showGrid, equalScale, tickLabels, name, 1, 1, wholeNumberTicks);
}

std::unique_ptr<MGeometryGraph> MLineGraphChart::scratchGraph() const
{
    // The numbers along the axes are what a graph costs to make; the grid and the scale that the
    // forecasts ask about are the same without them.
    return makeGraph("", false);
}

std::unique_ptr<MGeometryGraph> MLineGraphChart::bareGraph(double& gridStep) const
{
    // The scale alone: the window and size of the chart's graph.  The grid step is
    // the one the graph's grid takes, so that a forecast needs no grid lines.
    const int m = longestSeries();
    const int ymin = std::min(floorToInt(minimumValue()), 0);
    const int ymax = std::max(ceilToInt(maximumValue()), 0);
    auto bare = std::make_unique<MGeometryGraph>(CString());
    bare->setWindowAndSize(0, labelled() ? m - 1 : m, ymin, ymax, heightInches * 1440, widthInches * 1440);
    // Only an equal scale makes the axes change the size.
    if (equalScale)
        bare->buildAxes(false, false, equalScale, false, 1, 1, wholeNumberTicks);
    gridStep = -1.0;
    if (showGrid && ymax > ymin) {
        MExpression unused;
        const double step
            = MGeometryGraph::tickSpacing(bare->height(), double(ymax) - ymin, unused, 1, wholeNumberTicks);
        // A tick spacing of 0.5 becomes 1 when ticks are whole numbers and stays 0.5 otherwise.
        // Without a grid the result stays -1, which willSuitValueLabels reads as no value lying on
        // the grid.
        gridStep = step > 1.0 || wholeNumberTicks ? std::max(step, 1.0) : step;
    }
    return bare;
}

bool MLineGraphChart::build()
{
    if (!firstSeries.values)
        return false;
    // One unusable series refuses the whole chart before anything is drawn. valueLabelPlace relies
    // on the two values guaranteed here.
    for (const MLineGraphSeries* s : series()) {
        if (!s->values || s->values->size() < 2 || !isChartable(*s->values))
            return false;
    }
    const int m = longestSeries();
    if (labelled())
        xOffset = 1.0;
    setGraph(makeGraph("Line Graph", true).release());
    // Decided on the real graph and before drawSeries, which reads labelValues.
    if (labelValuesOffTicks)
        labelValues = !seriesOnTicks(*graph);
    graph->removeAxisArrowheads();
    if (wholeNumberGrid)
        graph->removeFractionalXGridLines();
    else
        graph->takeXGridLines(nullptr);
    drawSeries();
    labelAxes(0, m, nullptr);
    finish();
    crowded = willBeCrowded();
    return true;
}

void MLineGraphChart::drawSeries()
{
    if (!graph)
        return;
    const std::vector<const MLineGraphSeries*> all = series();
    // The window has one position per label from 0 when every point has a label, else the points
    // start at 1: the same test for the window and the points keeps the last point inside.
    const int offset = labelled() ? 0 : 1;
    for (size_t i = 0; i < all.size(); ++i) {
        const MLineGraphSeries* s = all[i];
        if (!s->values || s->values->size() < 2)
            continue;
        auto* curve = new MSimplePolyLine(formatString("Line Plot Curve %i", int(i) + 1));
        std::unique_ptr<MShape> dots;
        if (showDots)
            dots = std::make_unique<MShape>(formatString("Line Plot %i Dots", int(i) + 1));
        std::unique_ptr<MShape> texts;
        if (labelValues)
            texts = std::make_unique<MShape>(formatString("Line Plot %i Values", int(i) + 1));
        const int n = s->values->size();
        for (int j = 0; j < n; ++j) {
            const double v = s->values->at(j);
            const MPoint p = graph->drawingPointOf(MPoint(j + offset, v));
            curve->appendPoint(p);
            if (dots)
                dots->addChild(new MPointElement(p, formatString("Dot %i", j + 1)));
            if (texts) {
                MPoint at;
                const int bits = valueLabelPlace(*s->values, j, p, j + offset == 0, at);
                auto* label = new MLabel(formatDecimal(v, false), at, bits, formatString("Value %i", j + 1));
                // The factor 20 is repeated in labelsForecastToCollide, which estimates text sizes
                // from it.
                label->contentRef().setFontSize(valueLabelFontSize * 20);
                texts->addChild(label);
            }
        }
        curve->style = s->lineStyle;
        graph->addChild(curve);
        if (dots) {
            // Applied once the group is full, so that every dot receives it.
            dots->setStyleOfAll(s->dotStyle);
            graph->addChild(dots.release());
        }
        if (texts)
            graph->addChild(texts.release());
    }
}

bool MLineGraphChart::willBeCrowded() const
{
    const int m = longestSeries();
    // An empty longest series is answered here, ahead of the division by m. At 3 inches 40 points
    // lie 108 apart: too tight with labels, enough without. The flatness test looks at the first
    // series alone.
    if (!firstSeries.values || m == 0)
        return true;
    if (widthInches * 1440 / m < (labelled() ? 120 : 60))
        return true;
    return flatOrRepetitive(*firstSeries.values);
}

bool MLineGraphChart::willValuesFitTicks() const
{
    for (const MLineGraphSeries* s : series()) {
        if (!s->values || s->values->size() < 2 || !isChartable(*s->values))
            return false;
    }
    const std::unique_ptr<MGeometryGraph> scratch = scratchGraph();
    for (const MLineGraphSeries* s : series()) {
        if (!::valuesFitTicks(scratch.get(), s->values))
            return false;
    }
    return true;
}

bool MLineGraphChart::willValuesLieOnTicks() const
{
    for (const MLineGraphSeries* s : series()) {
        if (!s->values || s->values->size() < 2 || !isChartable(*s->values))
            return false;
    }
    // A built chart's own graph answers without another one.
    if (graph)
        return seriesOnTicks(*graph);
    return seriesOnTicks(*scratchGraph());
}

bool MLineGraphChart::willSuitValueLabels() const
{
    if (!firstSeries.values || firstSeries.values->size() < 2 || !isChartable(*firstSeries.values))
        return false;
    double step = -1.0;
    const std::unique_ptr<MGeometryGraph> bare = bareGraph(step);
    // Without a grid the step is -1 and nothing counts as on the grid. With a step of 0.5, the
    // value 2.5 gives 5 and is on a line, while 2.3 gives 4.6 and ends the search. The collision
    // forecast runs when there is no grid or some value is off it.
    bool onGrid = step > 0.0;
    for (const MLineGraphSeries* s : series())
        for (int j = 0; onGrid && s->values && j < s->values->size(); ++j)
            onGrid = isNearInteger(s->values->at(j) / step, 400);
    return onGrid || !labelsForecastToCollide(*bare);
}

bool MLineGraphChart::seriesOnTicks(const MGeometryGraph& on) const
{
    for (const MLineGraphSeries* s : series()) {
        if (!::valuesOnTicks(&on, s->values))
            return false;
    }
    return true;
}

namespace {

struct Box
{
    int left, right, bottom, top;
    // The comparisons are strict: boxes sharing an edge do not meet at gap 0, while a box ending
    // at 100 and one starting at 110 meet at gap 20 if their heights overlap.
    bool meets(const Box& o, int gap) const
    {
        return left < o.right + gap && o.left < right + gap && bottom < o.top + gap && o.bottom < top + gap;
    }
};

// Where the axes cross, and whether anything printed lies below the horizontal one: a value's text
// keeps clear of both lines and of the numbers beyond them.
struct AxisLines
{
    bool known = false;
    int x = 0, y = 0;
    bool valuesBelow = false;
    bool meets(const Box& b, int gap) const
    {
        if (!known)
            return false;
        // Text anywhere left of the vertical axis counts as a hit. Under the horizontal axis it
        // depends: with the axis at 0 and gap 20, a box from -60 to -30 is a hit when no values
        // lie below, and free when some do.
        const bool vertical = b.left < x + gap;
        const bool horizontal = b.bottom < y + gap && (b.top > y - gap || !valuesBelow);
        return vertical || horizontal;
    }
};

struct ChartLabels
{
    std::vector<const MLabel*> values, others;
    std::vector<Box> dots;
    AxisLines axes;
};

// Walks the shape tree downwards and sorts what it finds into value texts, other texts, dots and
// axes. Value texts are recognised by an enclosing group whose name ends in Values, as drawSeries
// names it, so renaming that group would empty the list and make valueLabelsCollide report no
// collision.
void collectLabels(const MShape& shape, ChartLabels& out, bool inValues)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        // An axis is a line, or the group a line becomes without its arrowheads.
        const QString name = e->name().toQString();
        // The axis names are tested before the cast to MShape, so an axis that is a group is
        // measured as a whole and not searched.
        if (name.contains(QLatin1String("Y-Axis"))) {
            out.axes.known = true;
            out.axes.x = e->boundingRect().centerX();
        } else if (name.contains(QLatin1String("X-Axis"))) {
            out.axes.known = true;
            out.axes.y = e->boundingRect().centerY();
        } else if (const auto* inner = dynamic_cast<const MShape*>(e)) {
            const bool holdsValues = inValues || inner->name().toQString().endsWith(QLatin1String(" Values"));
            collectLabels(*inner, out, holdsValues);
        } else if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            (inValues ? out.values : out.others).push_back(label);
        } else if (const auto* dot = dynamic_cast<const MPointElement*>(e)) {
            const MPoint p = dot->position();
            // The same 60 by 60 square that labelsForecastToCollide gives a dot.
            out.dots.push_back({int(p.x) - 30, int(p.x) + 30, int(p.y) - 30, int(p.y) + 30});
        }
    }
}

// A label's ink box is measured by painting it: only when its reach meets another's.
class InkedLabel
{
public:
    explicit InkedLabel(const MLabel* label)
        : m_label(label)
    {
        // When inkReach provides no box the label is measured at once, and that box serves as both
        // reach and ink. An empty label is discovered on this path and marked as not shown.
        m_known = !label->inkReach(0, 0, &m_reach.left, &m_reach.right, &m_reach.bottom, &m_reach.top);
        if (m_known)
            m_shown = measure(m_reach);
        m_ink = m_reach;
    }
    // Empty labels show nothing and meet nothing.
    bool shown() const { return m_shown; }
    const Box& reach() const { return m_reach; }
    // A label with a reach has content, so its ink box is always there.
    const Box& ink()
    {
        // Measured on first request and kept, which is why the method is not const and the helpers
        // take labels by non-const reference.
        if (!m_known) {
            m_known = true;
            measure(m_ink);
        }
        return m_ink;
    }

private:
    bool measure(Box& b) const { return m_label->bounds(0, 0, &b.left, &b.right, &b.bottom, &b.top, true); }

    const MLabel* m_label;
    Box m_reach {0, 0, 0, 0};
    Box m_ink {0, 0, 0, 0};
    bool m_known = false;
    bool m_shown = true;
};

std::vector<InkedLabel> inked(const std::vector<const MLabel*>& labels)
{
    std::vector<InkedLabel> out;
    for (const MLabel* label : labels) {
        InkedLabel l(label);
        if (l.shown())
            out.push_back(l);
    }
    return out;
}

bool inksMeet(InkedLabel& a, InkedLabel& b, int gap)
{
    // The reach is the cheap outer estimate and must cover the ink: two labels whose reaches stay
    // apart are passed without painting.
    if (!a.reach().meets(b.reach(), gap))
        return false;
    return a.ink().meets(b.ink(), gap);
}

bool inkMeets(InkedLabel& a, const Box& b, int gap)
{
    if (!a.reach().meets(b, gap))
        return false;
    return a.ink().meets(b, gap);
}

} // namespace

bool MLineGraphChart::willValueLabelsCollide() const
{
    if (!firstSeries.values || firstSeries.values->size() < 2 || !isChartable(*firstSeries.values))
        return true;
    // The forecast compares texts with dots, which the built graph places as a scratch one would.
    if (graph)
        return labelsForecastToCollide(*graph);
    return labelsForecastToCollide(*scratchGraph());
}

bool MLineGraphChart::labelsForecastToCollide(const MGeometryGraph& on) const
{
    const MGeometryGraph* scratch = &on;
    const int offset = labelled() ? 0 : 1;
    // Digits and separators are about 0.55 of the type size wide.
    const double em = valueLabelFontSize * 20.0;
    std::vector<Box> texts, dots;
    for (const MLineGraphSeries* s : series()) {
        if (!s->values || s->values->size() < 2)
            continue;
        for (int j = 0; j < s->values->size(); ++j) {
            const double v = s->values->at(j);
            const MPoint p = scratch->drawingPointOf(MPoint(j + offset, v));
            dots.push_back({int(p.x) - 30, int(p.x) + 30, int(p.y) - 30, int(p.y) + 30});
            MPoint at;
            const int bits = valueLabelPlace(*s->values, j, p, j + offset == 0, at);
            // At type size 10, em is 200 and a text of four characters such as 12.5 is taken as
            // 440 wide and 200 high. The box then spreads from the anchor as the alignment bits
            // say: right-aligned text ends there, top-aligned text hangs below.
            const int w = int(0.55 * em * formatDecimal(v, false).length()), h = int(em);
            const int left = (bits & AlignRight) ? int(at.x) - w
                : (bits & AlignLeft)             ? int(at.x)
                                                 : int(at.x) - w / 2;
            const int bottom = (bits & AlignTop) ? int(at.y) - h : int(at.y);
            texts.push_back({left, left + w, bottom, bottom + h});
        }
    }
    AxisLines axes;
    const MPoint crossing = scratch->drawingPointOf(MPoint(0, 0));
    axes.known = true;
    axes.x = int(crossing.x);
    axes.y = int(crossing.y);
    axes.valuesBelow = minimumValue() < 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (axes.meets(texts[i], 20))
            return true;
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].meets(texts[j], 20))
                return true;
        // A text is tested against its own dot too. The offsets of 40 and 60 in valueLabelPlace
        // clear the dot's half-width of 30, so a point does not collide with itself.
        for (const Box& d : dots)
            if (texts[i].meets(d, 0))
                return true;
    }
    return false;
}

bool MLineGraphChart::valueLabelsCollide() const
{
    // Judges the drawing as it stands, unlike willValueLabelsCollide, so it needs a built chart:
    // before build there are no value texts and the answer is false.
    ChartLabels labels;
    collectLabels(*this, labels, false);
    // Without printed values nothing can collide, and measuring the axis labels' ink is the cost.
    if (labels.values.empty())
        return false;
    std::vector<InkedLabel> texts = inked(labels.values);
    labels.axes.valuesBelow = minimumValue() < 0;
    for (InkedLabel& t : texts)
        if (labels.axes.meets(t.reach(), 20) && labels.axes.meets(t.ink(), 20))
            return true;
    // The values now lie inside the axes; the numbers and titles hung beyond the axes (left of the
    // vertical one, under the horizontal one with nothing printed below it) cannot meet them, and
    // are not measured.
    std::vector<const MLabel*> within;
    for (const MLabel* label : labels.others) {
        const MPoint a = label->anchor();
        const bool beyond
            = labels.axes.known && (a.x < labels.axes.x || (!labels.axes.valuesBelow && a.y < labels.axes.y));
        if (!beyond)
            within.push_back(label);
    }
    std::vector<InkedLabel> others = inked(within);
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (inksMeet(texts[i], texts[j], 20))
                return true;
        for (InkedLabel& o : others)
            if (inksMeet(texts[i], o, 0))
                return true;
        for (const Box& d : labels.dots)
            if (inkMeets(texts[i], d, 0))
                return true;
    }
    return false;
}

MScatterPlot::MScatterPlot(const MDataSet* x, const MDataSet* y, const QColor& colour)
    : MTwoAxisChart(x, "Scatter Plot")
    , yValues(y)
    , dotStyle(colour, 80, 0)
    , lineStyle(colour, 16, 0)
{
}

void MScatterPlot::dataWindow(int& xLow, int& xHigh, int& yLow, int& yHigh) const
{
    // Zeros are the answer for missing data, written first so the caller's variables are set on
    // either path. With data, x values from 2.3 to 7.1 give 0 to 8.
    xLow = xHigh = yLow = yHigh = 0;
    if (!values || values->isEmpty() || !yValues || yValues->isEmpty())
        return;
    xLow = std::min(floorToInt(values->minimum()), 0);
    xHigh = std::max(ceilToInt(values->maximum()), 0);
    yLow = std::min(floorToInt(yValues->minimum()), 0);
    yHigh = std::max(ceilToInt(yValues->maximum()), 0);
}

void MScatterPlot::useWindow(int xLow, int xHigh, int yLow, int yHigh)
{
    m_fixedWindow = true;
    m_window[0] = xLow;
    m_window[1] = xHigh;
    m_window[2] = yLow;
    m_window[3] = yHigh;
}

bool MScatterPlot::build()
{
    // Values are paired by index, so both sets must have the same length.
    if (!values || values->size() < 2 || !yValues || yValues->size() < 2 || values->size() != yValues->size()
        || !isChartable(*values) || !isChartable(*yValues))
        return false;
    const double width = widthInches * 1440;
    const double height = heightInches * 1440;
    const double xmin = values->minimum(), xmax = values->maximum();
    const double ymin = yValues->minimum(), ymax = yValues->maximum();
    int xLow, xHigh, yLow, yHigh;
    dataWindow(xLow, xHigh, yLow, yHigh);
    if (m_fixedWindow && !fitXToData && !fitYToData) {
        // The data's rounded window is compared: data up to 10.5 round to 11 and are refused by a
        // fixed window ending at 10, rather than drawn outside it.
        if (xLow < m_window[0] || xHigh > m_window[1] || yLow < m_window[2] || yHigh > m_window[3])
            return false;
        xLow = m_window[0];
        xHigh = m_window[1];
        yLow = m_window[2];
        yHigh = m_window[3];
    }
    if (!fitXToData && !fitYToData) {
        setGraph(new MGeometryGraph(xLow, xHigh, yLow, yHigh, height, width, false, showGrid, equalScale,
            true, "Scatter Plot", 1, 1, wholeNumberTicks));
    } else {
        // Unlike the ordinary graph, this one receives the exact extremes on a fitted axis, while
        // an axis that is not fitted keeps the rounded window including 0.
        setGraph(new MRecenterableGeometryGraph(fitXToData ? xmin : xLow, fitXToData ? xmax : xHigh,
            fitYToData ? ymin : yLow, fitYToData ? ymax : yHigh, height, width, false, showGrid, equalScale,
            true, "Scatter Plot", 1, 1, wholeNumberTicks));
    }
    graph->removeAxisArrowheads();
    std::unique_ptr<MSimplePolyLine> line;
    if (connectDots)
        line = std::make_unique<MSimplePolyLine>(CString("Connecting Line"));
    auto dots = std::make_unique<MShape>(CString("Dots"));
    for (int i = 0; i < values->size(); ++i) {
        MPoint p(values->at(i), yValues->at(i));
        graph->pointToDrawing(p);
        if (line)
            line->appendPoint(p);
        auto* dot = new MPointElement(p);
        dot->style = dotStyle;
        dots->addChild(dot);
    }
    if (line) {
        line->style = lineStyle;
        graph->addChild(line.release());
    }
    graph->addChild(dots.release());
    // The graph's children move to the chart here. labelOriginWhereNeeded looks for tick labels
    // among the chart's own children, so it has to follow.
    takeChildren(*graph);
    labelOriginWhereNeeded();
    addAxisLabels();
    finish();
    return true;
}

void MScatterPlot::labelOriginWhereNeeded()
{
    // The graph skips the number at its corner; an axis that prints a single number then gives no
    // scale, so the corner's number is printed.  Where both axes start at 0 one 0 serves both; an
    // axis moved onto its data starts at its own value, which it prints under (or beside) the corner.
    const std::string g = graph->name().toQString().toStdString();
    int xs = 0, ys = 0;
    for (int i = 0; i < childCount(); ++i) {
        const std::string n = childAt(i)->name().toQString().toStdString();
        // Tick labels are known by their names, such as Scatter Plot x = 2 Label. The length test
        // keeps size() - 6 from wrapping round on shorter names, and rfind at position 0 asks
        // whether the name begins with the given text.
        if (n.size() < 6 || n.compare(n.size() - 6, 6, " Label") != 0)
            continue;
        xs += n.rfind(g + " x = ", 0) == 0 ? 1 : 0;
        ys += n.rfind(g + " y = ", 0) == 0 ? 1 : 0;
    }
    int xLow, xHigh, yLow, yHigh;
    graph->getWindow(xLow, xHigh, yLow, yHigh);
    if ((xs >= 2 && ys >= 2) || xLow != 0 || yLow != 0)
        return;
    double xCorner = 0.0, yCorner = 0.0;
    if (const auto* moved = dynamic_cast<const MRecenterableGeometryGraph*>(graph)) {
        // The corner's value is the shift with its sign changed: a shift of -12 stands for an axis
        // starting at 12.
        xCorner = -moved->xShift();
        yCorner = -moved->yShift();
    }
    // Builds a number with the graph's own tick label routine, then hands the chart a clone, as
    // the local label ends with the call.
    auto cornerLabel = [&](double value, const char* name, const MPoint& at, int alignment) {
        MLabel label = MGeometryGraph::tickLabel(
            MExpression(MNumber(value)), 1, MGeometryGraph::PlainNumbers, nullptr);
        label.setName(CString(g.c_str()) + name);
        label.setAnchor(at);
        label.setAlignment(alignment);
        addChild(label.clone().release());
    };
    if (approxEqual(xCorner, 0.0) && approxEqual(yCorner, 0.0)) {
        cornerLabel(0.0, " Origin Label", MPoint(-7, -7), AlignTop | AlignRight);
        return;
    }
    // If just the vertical axis is short of numbers, nothing is added under the corner and the y
    // number is centred on the axis line.
    const bool under = xs < 2;
    if (under)
        cornerLabel(xCorner, " x Corner Label", MPoint(0, -7), AlignTop | AlignHCenter);
    // Beside the corner, lifted clear of the number under it.
    if (ys < 2)
        cornerLabel(
            yCorner, " y Corner Label", MPoint(-7, 0), AlignRight | (under ? AlignBottom : AlignVCenter));
}
