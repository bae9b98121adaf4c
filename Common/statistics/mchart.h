#pragma once
// The charts of the statistics questions are builders whose product is a figure: construct one,
// set its fields, call its build operation (which appends the drawing to the chart's own children),
// read `crowded`, and copy the figure into the question as a plain shape.  A build that cannot use
// the data returns false before it adds anything.  Lengths are twips with y up; chart sizes are set
// in inches, font sizes in points.
//
// A chart keeps a pointer to its values, which the caller keeps alive for the chart's life.
#include "Common/statistics/mdataset.h"
#include "Common/statistics/mrealworlddata.h"
#include "figures/mshape.h"
#include "foundation/text/cstring.h"

#include <QStringList>

#include <memory>

class MGeometryGraph;
class MLabel;
class MLineGraph;
class MRegression;

class MChart : public MShape
{
public:
    MChart(const MDataSet* values, const CString& name);
    MChart(const MRealWorldData* data, const CString& name);
    ~MChart() override;

    // Bounds null: the chart's own at the moment of the call.
    void addTitleLabel(const MIntRect* bounds);
    void addHorizontalAxisLabel(const MIntRect* bounds);
    void addVerticalAxisLabel(const MIntRect* bounds, bool rotated);
    // Vertical (turned), horizontal and title, all against the chart's bounds taken once.
    void addAxisLabels();
    // One text per value: formatDecimal with decimalText, else six significant digits.
    void setCategoryLabelsFromValues(const MDataSet& values, bool decimalText);
    // The number line's numbers become the category texts when there is one text per whole position
    // and the values are whole.
    void replaceTickLabels(const MLineGraph& numberLine);

    const MDataSet* values;
    QStringList categoryLabels;
    double widthInches = 2.0;
    CString title;
    CString horizontalAxisLabel;
    CString verticalAxisLabel;
    qint32 titleFontSize = 12;
    qint32 horizontalLabelFontSize = 10;
    qint32 verticalLabelFontSize = 10;
    qint32 tickLabelFontSize = 8;
    qint32 titleGap = 100;
    qint32 horizontalLabelGap = 90;
    qint32 verticalLabelGap = 90;
    qint32 tickLabelGap = 120;
    bool crowded = false;

protected:
    // Hangs the figure below a text line of the title's size (12 points without a title).
    void finish();
    MIntRect ownBounds() const { return boundingRect(0, 0); }
};

class MOneAxisChart : public MChart
{
public:
    MOneAxisChart(const MDataSet* values, const CString& name);
    MOneAxisChart(const MRealWorldData* data, const CString& name);
};

class MTwoAxisChart : public MChart
{
public:
    MTwoAxisChart(const MDataSet* values, const CString& name);
    MTwoAxisChart(const MRealWorldData* data, const CString& name);
    ~MTwoAxisChart() override;

    void setGraph(MGeometryGraph* newGraph);
    // Category texts under the horizontal axis at first, first + 1, ... (null: categoryLabels); all of
    // them turned upright when one is wider than a unit less 170 twips; nothing without enough texts.
    void addCategoryLabels(int first, int count, const QStringList* labels);
    // Category labels, the graph's elements moved into the chart, then the axis labels and title.
    void labelAxes(int first, int count, const QStringList* labels);
    bool valuesFitTicks() const;
    // Every value on a grid line of the value axis, where a reader takes it exactly.
    bool valuesOnTicks() const;
    // The model's curve drawn through the chart's transform; null without a graph or a curve.
    MShape* plotModel(const MRegression& model, int colour);

    MGeometryGraph* graph = nullptr;
    double heightInches = 2.0;
    double xOffset = 0.0;
    double xScale = 1.0;
    double yOffset = 0.0;
    double yScale = 1.0;
};

// Values a chart can draw: finite and within a billion of 0, so that whole-number windows, number
// lines and leaf counts stay inside the int range.  The charts refuse any other values.
bool isChartable(const MDataSet& values);

// Every value on a tick of the value axis, or whole values on a tick spacing of at most 2.
bool valuesFitTicks(const MGeometryGraph* graph, const MDataSet* values);
// Every value on a tick (and grid line) of the value axis.
bool valuesOnTicks(const MGeometryGraph* graph, const MDataSet* values);

// Whether the ink of a text runs into another text, a dot, or a line of the figure (the grey grid
// behind it excepted): a tick number under a dot on the axis, a value crossed by its curve.
bool labelsRunIntoMarks(const MShape& chart);

// Labels anywhere in the tree: moved into `into`, or deleted when it is null; and counted.
void extractLabels(MShape& shape, MShape* into);
int labelCount(const MShape& shape);
