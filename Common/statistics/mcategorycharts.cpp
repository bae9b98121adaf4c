#include "Common/statistics/mcategorycharts.h"

#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/text/mtextutil.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mrecenterablegeometrygraph.h"
#include "notation/mlabel.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>

namespace {

// The two readability tests shared by the bar and line charts: values too close to their maximum,
// or too few changes between neighbours.
bool flatOrRepetitive(const MDataSet& values)
{
    const double maximum = values.maximum();
    if (maximum != 0.0 && values.range() / maximum < 0.25)
        return true;
    return values.distinctFraction() < 0.25;
}

double barHeightSteps(double step, bool whole, double maximum)
{
    if (whole && step < 2)
        step = 2;
    if (!(step > 0))
        return 0;
    return std::trunc(ceilToInt(maximum) / step) * 171.0 / 1440.0;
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

std::unique_ptr<MGeometryGraph> MBarGraph::makeGraph(const CString& name) const
{
    const int n = values->size();
    const int ymin = std::min(floorToInt(values->minimum()), 0);
    const int ymax = std::max(ceilToInt(values->maximum()), 0);
    return std::make_unique<MGeometryGraph>(0, n, ymin, ymax, heightInches * 1440, widthInches * 1440, false,
        showGrid, equalScale, true, name, 1, 1, wholeNumberTicks);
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
    setGraph(makeGraph("Bar Graph").release());
    graph->removeAxisArrowheads();
    graph->takeXGridLines(nullptr);
    graph->removeFractionalXTickLabels();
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
    return crowdedWithBarWidth(widthInches * 1440 / values->size() * 0.75);
}

bool MBarGraph::willValuesFitTicks() const
{
    if (!values || values->size() < 2 || !isChartable(*values))
        return false;
    const std::unique_ptr<MGeometryGraph> scratch = makeGraph("");
    return ::valuesFitTicks(scratch.get(), values);
}

bool MBarGraph::willValuesLieOnTicks() const
{
    if (!values || values->size() < 2 || !isChartable(*values))
        return false;
    const std::unique_ptr<MGeometryGraph> scratch = makeGraph("");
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

MLineGraphChart::~MLineGraphChart()
{
    for (MLineGraphSeries* s : moreSeries)
        delete s;
}

std::vector<const MLineGraphSeries*> MLineGraphChart::series() const
{
    std::vector<const MLineGraphSeries*> all {&firstSeries};
    for (const MLineGraphSeries* s : moreSeries)
        all.push_back(s);
    return all;
}

double MLineGraphChart::minimumValue() const
{
    double low = 0;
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

std::unique_ptr<MGeometryGraph> MLineGraphChart::makeGraph(const CString& name) const
{
    const int m = longestSeries();
    const int ymin = std::min(floorToInt(minimumValue()), 0);
    const int ymax = std::max(ceilToInt(maximumValue()), 0);
    const int xmax = labelled() ? m - 1 : m;
    return std::make_unique<MGeometryGraph>(0, xmax, ymin, ymax, heightInches * 1440, widthInches * 1440,
        false, showGrid, equalScale, true, name, 1, 1, wholeNumberTicks);
}

bool MLineGraphChart::build()
{
    if (!firstSeries.values)
        return false;
    for (const MLineGraphSeries* s : series()) {
        if (!s->values || s->values->size() < 2 || !isChartable(*s->values))
            return false;
    }
    const int m = longestSeries();
    if (labelled())
        xOffset = 1.0;
    setGraph(makeGraph("Line Graph").release());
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
        for (int j = 0; j < s->values->size(); ++j) {
            const MPoint p = graph->drawingPointOf(MPoint(j + offset, s->values->at(j)));
            curve->appendPoint(p);
            if (dots)
                dots->addChild(new MPointElement(p, formatString("Dot %i", j + 1)));
        }
        curve->style = s->lineStyle;
        graph->addChild(curve);
        if (dots) {
            dots->setStyleOfAll(s->dotStyle);
            graph->addChild(dots.release());
        }
    }
}

bool MLineGraphChart::willBeCrowded() const
{
    const int m = longestSeries();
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
    const std::unique_ptr<MGeometryGraph> scratch = makeGraph("");
    for (const MLineGraphSeries* s : series()) {
        if (!::valuesFitTicks(scratch.get(), s->values))
            return false;
    }
    return true;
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
    takeChildren(*graph);
    labelOriginWhereNeeded();
    addAxisLabels();
    finish();
    return true;
}

void MScatterPlot::labelOriginWhereNeeded()
{
    // The graph skips 0 at the corner; an axis that prints a single number then gives no scale, so
    // the corner's 0 is printed (one label serves both axes).
    const std::string g = graph->name().toQString().toStdString();
    int xs = 0, ys = 0;
    for (int i = 0; i < childCount(); ++i) {
        const std::string n = childAt(i)->name().toQString().toStdString();
        if (n.size() < 6 || n.compare(n.size() - 6, 6, " Label") != 0)
            continue;
        xs += n.rfind(g + " x = ", 0) == 0 ? 1 : 0;
        ys += n.rfind(g + " y = ", 0) == 0 ? 1 : 0;
    }
    int xLow, xHigh, yLow, yHigh;
    graph->getWindow(xLow, xHigh, yLow, yHigh);
    if ((xs >= 2 && ys >= 2) || xLow != 0 || yLow != 0)
        return;
    MLabel zero = MGeometryGraph::tickLabel(MExpression(1), 0, MGeometryGraph::PlainNumbers, nullptr);
    zero.setName(CString(g.c_str()) + " Origin Label");
    zero.setAnchor(MPoint(-7, -7));
    zero.setAlignment(AlignTop | AlignRight);
    addChild(zero.clone().release());
}
