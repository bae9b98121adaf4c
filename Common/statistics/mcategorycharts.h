#pragma once
// Charts on a coordinate graph: one bar per value, values joined as a line with a dot at each, and
// paired values as a scatter of dots.  The bar and line charts put the data set's labels under the
// horizontal axis; the value axis always includes 0.  Before building, callers ask for suggested
// sizes and forecasts of the crowding and tick tests.
#include "Common/statistics/mchart.h"
#include "figures/melementstyle.h"

#include <QColor>

#include <vector>

class MBarGraph : public MTwoAxisChart
{
public:
    MBarGraph(const MRealWorldData* data, const QColor& colour);

    bool build();
    double suggestedWidth() const;
    double suggestedHeight() const;
    bool willBeCrowded() const;
    bool willValuesFitTicks() const;
    // Every value on a grid line, for a reader who needs the values exactly.
    bool willValuesLieOnTicks() const;

    bool showGrid = true;
    bool equalScale = false;
    bool wholeNumberTicks;
    QColor barColour;

private:
    std::unique_ptr<MGeometryGraph> makeGraph(const CString& name, bool tickLabels) const;
    bool crowdedWithBarWidth(double barWidth) const;
};

struct MLineGraphSeries
{
    const MDataSet* values = nullptr; // not owned
    MElementStyle lineStyle;
    MElementStyle dotStyle;
};

class MLineGraphChart : public MTwoAxisChart
{
public:
    MLineGraphChart(const MRealWorldData* data, const QColor& colour);
    ~MLineGraphChart() override;

    bool build();
    void drawSeries();
    double minimumValue() const;
    double maximumValue() const;
    int longestSeries() const;
    double resolution() const;
    bool allIntegers() const;
    double suggestedWidth() const;
    double suggestedHeight() const;
    bool willBeCrowded() const;
    bool willValuesFitTicks() const;
    // Every value on a grid line, for a reader who needs the values exactly.
    bool willValuesLieOnTicks() const;
    // Whether the values printed beside their points would run into each other or into a dot (a
    // forecast from the texts' lengths); after a build, whether they do, measured.
    bool willValueLabelsCollide() const;
    bool valueLabelsCollide() const;
    // Every value on a grid line, or the values printed beside their points forecast to keep clear:
    // both asked of one scratch graph.
    bool willSuitValueLabels() const;

    bool showGrid = true;
    bool showDots = true;
    // Each point's value printed beside it, where a grid line cannot give it exactly.
    bool labelValues = false;
    // labelValues decided by the build: set when a value of a series lies off the grid lines.
    bool labelValuesOffTicks = false;
    qint32 valueLabelFontSize = 7;
    bool wholeNumberGrid = true;
    bool equalScale = false;
    bool wholeNumberTicks;
    MLineGraphSeries firstSeries;
    std::vector<MLineGraphSeries*> moreSeries; // owned

private:
    std::vector<const MLineGraphSeries*> series() const;
    // One position per label (from 0) when there is a label for every point, else from 1.
    bool labelled() const;
    std::unique_ptr<MGeometryGraph> makeGraph(const CString& name, bool tickLabels) const;
    std::unique_ptr<MGeometryGraph> scratchGraph() const;
    std::unique_ptr<MGeometryGraph> bareGraph(double& gridStep) const;
    bool seriesOnTicks(const MGeometryGraph& on) const;
    bool labelsForecastToCollide(const MGeometryGraph& on) const;
};

class MScatterPlot : public MTwoAxisChart
{
public:
    MScatterPlot(const MDataSet* x, const MDataSet* y, const QColor& colour);

    bool build();
    // The whole-number window the points give (0 always inside): low x, high x, low y, high y.
    void dataWindow(int& xLow, int& xHigh, int& yLow, int& yHigh) const;
    // Plots of other points drawn on one window share their axes; a point outside it fails the build.
    void useWindow(int xLow, int xHigh, int yLow, int yHigh);

    const MDataSet* yValues;
    MElementStyle dotStyle;
    MElementStyle lineStyle;
    bool showGrid = true;
    bool equalScale = false;
    bool wholeNumberTicks = false;
    bool connectDots = false;
    bool fitXToData = false;
    bool fitYToData = false;

private:
    void labelOriginWhereNeeded();

    bool m_fixedWindow = false;
    int m_window[4] = {0, 0, 0, 0};
};
