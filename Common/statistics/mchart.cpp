#include "Common/statistics/mchart.h"

#include "Common/statistics/mregression.h"
#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/text/mnumberdisplay.h"
#include "foundation/text/mtextutil.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mlinegraph.h"
#include "notation/mlabel.h"
#include "planefigures/mshapelabels.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

MLabel* textLabel(const CString& text, const MPoint& anchor, int alignment, const char* name, int points)
{
    auto* label = new MLabel(text, anchor, alignment, CString(name));
    label->contentRef().setFontSize(points * 20);
    return label;
}

} // namespace

MChart::MChart(const MDataSet* valueList, const CString& name)
    : MShape(name)
    , values(valueList)
{
}

MChart::MChart(const MRealWorldData* data, const CString& name)
    : MShape(name)
    , values(data ? &data->values : nullptr)
{
}

MChart::~MChart() = default;

void MChart::addTitleLabel(const MIntRect* bounds)
{
    if (title.isEmpty())
        return;
    const MIntRect b = bounds ? *bounds : ownBounds();
    addChild(
        textLabel(title, MPoint(b.centerX(), b.top + titleGap), 0x24, "Chart Title Label", titleFontSize));
}

void MChart::addHorizontalAxisLabel(const MIntRect* bounds)
{
    if (horizontalAxisLabel.isEmpty())
        return;
    const MIntRect b = bounds ? *bounds : ownBounds();
    addChild(textLabel(horizontalAxisLabel, MPoint(b.centerX(), b.bottom - horizontalLabelGap), 0x0c,
        "Horizontal Axis Label", horizontalLabelFontSize));
}

void MChart::addVerticalAxisLabel(const MIntRect* bounds, bool rotated)
{
    if (verticalAxisLabel.isEmpty())
        return;
    const MIntRect b = bounds ? *bounds : ownBounds();
    MLabel* label = textLabel(verticalAxisLabel, MPoint(b.left - verticalLabelGap, b.centerY()), 0x42,
        "Vertical Axis Label", verticalLabelFontSize);
    if (rotated) {
        label->setAlignment(0x24);
        label->setRotation(90);
    }
    addChild(label);
}

void MChart::addAxisLabels()
{
    const MIntRect b = ownBounds();
    addVerticalAxisLabel(&b, true);
    addHorizontalAxisLabel(&b);
    addTitleLabel(&b);
}

void MChart::setCategoryLabelsFromValues(const MDataSet& list, bool decimalText)
{
    categoryLabels.clear();
    for (double v : list)
        categoryLabels.append(decimalText ? formatDecimal(v, false).toQString() : QString::number(v, 'g', 6));
}

void MChart::replaceTickLabels(const MLineGraph& numberLine)
{
    if (categoryLabels.isEmpty() || !values || !values->allIntegers()
        || categoryLabels.size() != numberLine.max() - numberLine.min() + 1)
        return;
    extractLabels(*this, nullptr);
    for (int i = 0; i < categoryLabels.size(); ++i) {
        addChild(textLabel(CString(categoryLabels.at(i)),
            MPoint(numberLine.positionOf(numberLine.min() + i), -tickLabelGap), 0x0c, "", tickLabelFontSize));
    }
}

void MChart::finish()
{
    alignBelowTextLine(20 * (title.isEmpty() ? 12 : titleFontSize));
}

MOneAxisChart::MOneAxisChart(const MDataSet* valueList, const CString& name)
    : MChart(valueList, name)
{
    titleGap = 160;
    horizontalLabelGap = 72;
    verticalLabelGap = 72;
}

MOneAxisChart::MOneAxisChart(const MRealWorldData* data, const CString& name)
    : MOneAxisChart(data ? &data->values : nullptr, name)
{
    if (data) {
        title = data->summaryChartTitle();
        horizontalAxisLabel = data->valueHeader;
    }
}

MTwoAxisChart::MTwoAxisChart(const MDataSet* valueList, const CString& name)
    : MChart(valueList, name)
{
}

MTwoAxisChart::MTwoAxisChart(const MRealWorldData* data, const CString& name)
    : MChart(data, name)
{
    if (data) {
        title = data->title;
        horizontalAxisLabel = data->categoryHeader;
        verticalAxisLabel = data->valueHeader;
        categoryLabels = data->labels;
    }
}

MTwoAxisChart::~MTwoAxisChart()
{
    delete graph;
}

void MTwoAxisChart::setGraph(MGeometryGraph* newGraph)
{
    if (newGraph == graph)
        return;
    delete graph;
    graph = newGraph;
}

void MTwoAxisChart::addCategoryLabels(int first, int count, const QStringList* labels)
{
    if (!graph)
        return;
    const QStringList& texts = labels ? *labels : categoryLabels;
    if (texts.size() < count)
        return;
    graph->takeXTickLabels(nullptr);
    const double widest = graph->xToDrawing(1.0) - graph->xToDrawing(0.0) - 170.0;
    auto shape = std::make_unique<MShape>(CString("Category Labels"));
    std::vector<MLabel*> made;
    bool turn = false;
    for (int i = 0; i < count; ++i) {
        MPoint anchor = graph->drawingPointOf(MPoint(first + i, 0));
        anchor = MPoint(anchor.x, anchor.y - tickLabelGap);
        MLabel* label = textLabel(CString(texts.at(i)), anchor, 0x0c,
            formatString("Category %i", i + 1).constData(), tickLabelFontSize);
        shape->addChild(label);
        made.push_back(label);
        if (label->size().x > widest)
            turn = true;
    }
    if (turn) {
        for (MLabel* label : made) {
            label->setAlignment(0x42);
            label->setRotation(90);
        }
    }
    graph->addChild(shape.release());
}

void MTwoAxisChart::labelAxes(int first, int count, const QStringList* labels)
{
    if (!graph)
        return;
    const MIntRect g = graph->boundingRect(0, 0);
    addCategoryLabels(first, count, labels);
    takeChildren(*graph);
    const MIntRect c = ownBounds();
    addVerticalAxisLabel(&g, true);
    const MIntRect under(g.left, g.top, g.right, c.bottom);
    addHorizontalAxisLabel(&under);
    addTitleLabel(nullptr);
}

bool MTwoAxisChart::valuesFitTicks() const
{
    return ::valuesFitTicks(graph, values);
}

bool MTwoAxisChart::valuesOnTicks() const
{
    return ::valuesOnTicks(graph, values);
}

MShape* MTwoAxisChart::plotModel(const MRegression& model, int colour)
{
    if (!graph || !model.fitted())
        return nullptr;
    MExpression curve = model.model();
    if (!approxEqual(xScale, 1.0, 4.0) || !approxEqual(xOffset, 0.0, 4.0))
        curve.substitute('x', MExpression("x") * MExpression(xScale) + MExpression(xOffset), true);
    if (!approxEqual(yScale, 1.0, 4.0) || !approxEqual(yOffset, 0.0, 4.0))
        curve = curve / MExpression(yScale) + MExpression(yOffset);
    MShape* drawn = graph->plotExpression(curve, colour, colour, true, false, false, false, 0.01, nullptr);
    if (!drawn)
        return nullptr;
    // The axes went into the chart and moved with it; the curve follows them to where they cross.
    auto* horizontal = childCount() >= 2 ? dynamic_cast<MLineSegment*>(childAt(0)) : nullptr;
    auto* vertical = childCount() >= 2 ? dynamic_cast<MLineSegment*>(childAt(1)) : nullptr;
    if (horizontal && vertical) {
        const double cx
            = std::clamp(0.0, double(graph->xMin()), double(std::max(graph->xMin(), graph->xMax())));
        const double cy
            = std::clamp(0.0, double(graph->yMin()), double(std::max(graph->yMin(), graph->yMax())));
        drawn->translate(vertical->startPoint().x - cx * graph->xScale(),
            horizontal->startPoint().y - cy * graph->yScale());
    }
    takeChildren(*graph);
    return drawn;
}

bool isChartable(const MDataSet& values)
{
    return std::all_of(
        values.begin(), values.end(), [](double v) { return std::isfinite(v) && std::fabs(v) <= 1e9; });
}

bool valuesOnTicks(const MGeometryGraph* graph, const MDataSet* values)
{
    return graph && values
        && std::all_of(values->begin(), values->end(), [graph](double v) { return graph->isOnYTick(v); });
}

bool valuesFitTicks(const MGeometryGraph* graph, const MDataSet* values)
{
    if (!graph || !values)
        return false;
    bool allOnTicks = true;
    for (double v : *values) {
        if (!graph->isOnYTick(v)) {
            allOnTicks = false;
            break;
        }
    }
    if (allOnTicks)
        return true;
    if (!values->allIntegers())
        return false;
    const double spacing = graph->yTickSpacing();
    return spacing > 0.0 && spacing <= 2.0;
}

void extractLabels(MShape& shape, MShape* into)
{
    for (MLabel* label : collectLabels(shape)) {
        std::unique_ptr<MGeometryElement> taken = shape.detachChild(label);
        if (into && taken)
            into->addChild(taken.release());
    }
}

int labelCount(const MShape& shape)
{
    return int(collectLabels(shape).size());
}
