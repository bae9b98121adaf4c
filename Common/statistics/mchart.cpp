/*
 * Turns a data set's headings and labels into texts placed around a drawn chart, fits a model's
 * curve onto its graph, and answers whether values can be read off the ticks and whether texts
 * collide with marks. A two-axis chart owns a graph, which must be set before axes are labelled or
 * a curve is plotted; its drawn parts are then moved into the chart itself. Label placement
 * depends on bounding boxes measured at that moment, so the order in which texts are added decides
 * where later ones land. The free functions at the end serve these classes and also work on a bare
 * graph or shape.
 */
#include "Common/statistics/mchart.h"

#include "Common/statistics/mregression.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/mpointlistelement.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/text/mnumberdisplay.h"
#include "foundation/text/mtextutil.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mlinegraph.h"
#include "notation/mlabel.h"
#include "planefigures/mshapelabels.h"
#include "values/mpoint.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The font size is stored in twentieths of a point, so 7 points become 140. The label is returned
// without an owner and has to be handed to a shape at once.
MLabel* textLabel(const CString& text, const MPoint& anchor, int alignment, const char* name, int points)
{
    auto* label = new MLabel(text, anchor, alignment, CString(name));
    label->contentRef().setFontSize(points * 20);
    return label;
}

// What a chart paints that a text may not run into: the texts' ink, the dots and the lines (grid
// lines, grey behind everything, excepted).
struct PaintedParts
{
    struct Line
    {
        MPoint a, b;
    };
    struct Text
    {
        const MLabel* label;
        MIntRect box; // the layout box, which holds the ink
        MIntRect ink;
        bool inked = false;
    };
    std::vector<Text> texts;
    std::vector<MIntRect> dots;
    std::vector<Line> lines;

    // n points give n - 1 edges, and a closed outline one more back to the start. A closed list of
    // two points gets no closing edge, since it would repeat the only one.
    void addEdges(const MPointListElement& e, bool closed)
    {
        const std::vector<MPoint>& p = e.points();
        for (size_t i = 1; i < p.size(); ++i)
            lines.push_back({p[i - 1], p[i]});
        if (closed && p.size() > 2)
            lines.push_back({p.back(), p.front()});
    }

    // Descends into nested shapes without adding any offset, so the children's positions must
    // already share one coordinate system.
    void collect(const MShape& shape)
    {
        for (int i = 0; i < shape.childCount(); ++i) {
            const MGeometryElement* e = shape.childAt(i);
            if (const auto* label = dynamic_cast<const MLabel*>(e)) {
                int l = 0, r = 0, b = 0, t = 0;
                // Labels with an empty box are dropped here, as they can meet nothing.
                if (label->bounds(0, 0, &l, &r, &b, &t, false) && l < r && b < t)
                    texts.push_back({label, MIntRect(l, t, r, b), MIntRect(), false});
            } else if (const auto* sub = dynamic_cast<const MShape*>(e)) {
                collect(*sub);
            } else if (const auto* dot = dynamic_cast<const MPointElement*>(e)) {
                dots.push_back(dot->boundingRect());
            } else if (const auto* segment = dynamic_cast<const MSimpleLineSegment*>(e)) {
                const QColor c = segment->style.color();
                // A segment with equal red, green and blue above 0 counts as a grid line and is
                // skipped: 192, 192, 192 is left out, while black, 0, 0, 0, is kept. An axis drawn
                // in grey would therefore go unnoticed.
                if (!(c.red() == c.green() && c.green() == c.blue() && c.red() > 0))
                    lines.push_back({segment->startPoint(), segment->endPoint()});
            } else if (const auto* polygon = dynamic_cast<const MSimplePolygon*>(e)) {
                addEdges(*polygon, true);
            } else if (const auto* polyline = dynamic_cast<const MSimplePolyLine*>(e)) {
                addEdges(*polyline, false);
            }
        }
    }
};

// Strict comparison, so boxes that merely touch do not overlap: spans 0 to 100 and 100 to 200 give
// 100 < 100. A box without width or height overlaps nothing.
bool boxesOverlap(const MIntRect& a, const MIntRect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right)
        && std::max(a.bottom, b.bottom) < std::min(a.top, b.top);
}

// The segment through the inside of the box, clipped to it (its edges kept out by a twip).
bool lineCrossesBox(const PaintedParts::Line& s, const MIntRect& box)
{
    const double x0 = box.left + 1, x1 = box.right - 1, y0 = box.bottom + 1, y1 = box.top - 1;
    if (x0 >= x1 || y0 >= y1)
        return false;
    // t runs from 0 at a to 1 at b, and each box edge narrows the stretch t0 to t1 that lies
    // inside. With the shrunken box 1 to 101 both ways, a segment from (-99, 50) to (101, 50)
    // enters at 100 / 200 = 0.5 and leaves at 200 / 200 = 1, so it crosses.
    double t0 = 0, t1 = 1;
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.a.x - x0, x1 - s.a.x, s.a.y - y0, y1 - s.a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside or not limited by
        // it. Handling this first also keeps the division below from dividing by zero.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment is entering across this edge, which raises the start; a
        // positive one means it is leaving, which lowers the end.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

// Compares each pair of texts once, then each text with the dots and lines, and stops at the first
// hit. A chart without texts gives false.
bool labelsRunIntoMarks(const MShape& chart)
{
    PaintedParts parts;
    parts.collect(chart);
    // The ink is measured only where the layout box, which holds it, meets something.
    auto ink = [](PaintedParts::Text& t) -> const MIntRect& {
        if (!t.inked) {
            int l = 0, r = 0, b = 0, top = 0;
            t.ink = t.label->bounds(0, 0, &l, &r, &b, &top, true) ? MIntRect(l, top, r, b) : MIntRect();
            // Set even when measuring failed, so that the attempt is not repeated for every mark
            // the box meets.
            t.inked = true;
        }
        return t.ink;
    };
    for (size_t i = 0; i < parts.texts.size(); ++i) {
        PaintedParts::Text& t = parts.texts[i];
        for (size_t j = i + 1; j < parts.texts.size(); ++j)
            if (boxesOverlap(t.box, parts.texts[j].box) && boxesOverlap(ink(t), ink(parts.texts[j])))
                return true;
        for (const MIntRect& d : parts.dots)
            if (boxesOverlap(t.box, d) && boxesOverlap(ink(t), d))
                return true;
        for (const PaintedParts::Line& l : parts.lines)
            if (lineCrossesBox(l, t.box) && lineCrossesBox(l, ink(t)))
                return true;
    }
    return false;
}

MChart::MChart(const MDataSet* valueList, const CString& name)
    : MShape(name)
    , values(valueList)
{
}

// Only a pointer into data is kept, so data must outlive the chart. Null data leaves the chart
// without values.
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
    // Without given bounds the chart is measured as it stands now, so labels added earlier push
    // the title further out.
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
    // Measured once before any text is added; otherwise the first label would enlarge the box and
    // shift the centre used for the next.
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

// Swaps the numbers for category texts only when there is exactly one text per whole number on the
// line: 1 to 5 needs five. In any other case the numbers stay.
void MChart::replaceTickLabels(const MLineGraph& numberLine)
{
    if (categoryLabels.isEmpty() || !values || !values->allIntegers()
        || categoryLabels.size() != numberLine.max() - numberLine.min() + 1)
        return;
    // Destroys the labels collected from the whole chart, not just the tick numbers, so titles
    // have to be added afterwards.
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

// Takes ownership and deletes the previous graph, so pointers to the old one become invalid.
// Passing the current graph must change nothing, or it would be deleted and then kept.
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
    // The numbers go only after the count check above, so a chart with too few texts keeps them.
    graph->takeXTickLabels(nullptr);
    // The room for one text is one unit of x less a margin: a unit 720 wide leaves 550.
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
    // One text that is too wide turns the whole row, so the labels never mix directions. This
    // needs a second pass because the wide one may come last.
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
    // Measured before the category labels go in, so the vertical axis label centres on the plot
    // alone.
    const MIntRect g = graph->boundingRect(0, 0);
    addCategoryLabels(first, count, labels);
    takeChildren(*graph);
    const MIntRect c = ownBounds();
    addVerticalAxisLabel(&g, true);
    // Centres on the plot but takes its bottom from the chart measured with the category labels,
    // which keeps the axis label beneath them.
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

// Returns null when there is no graph, the model is not fitted or nothing was drawn. Otherwise the
// curve ends up among the chart's children, so the caller must not delete it.
MShape* MTwoAxisChart::plotModel(const MRegression& model, int colour)
{
    if (!graph || !model.fitted())
        return nullptr;
    MExpression curve = model.model();
    // The graph's x is turned back into the model's x: with a scale of 10 and an offset of 1990,
    // position 2 is evaluated at 2010.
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
    // Relies on the axes being the chart's first two children, horizontal first. If they are not,
    // the curve stays where it was drawn.
    if (horizontal && vertical) {
        // The axes cross at 0 or at the nearest end of the range: for 5 to 10 that is 5. The inner
        // max keeps the upper limit from falling below the lower, which clamp does not allow.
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

// An empty set passes, and so does exactly 1e9 of either sign.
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

// Looser than valuesOnTicks: whole numbers also fit when lines are at most 2 apart, since with
// lines at 2 and 4 a value of 3 lies midway. A missing graph or data set gives false.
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

// Detached labels pass to into, or are destroyed when it is null. The list is gathered before the
// loop, so detaching does not disturb the walk.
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
