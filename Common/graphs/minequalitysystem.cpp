// A system of inequalities: every boundary drawn under its own number, one region shaded where all
// hold.  Vertical lines take no part in the sweep; they narrow the range of x instead.
#include "expression/mexpression.h"
#include "foundation/text/mtextutil.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/minequalityplot.h"
#include "objects/minequality.h"

#include <memory>
#include <vector>

// Works in two passes. The first finds each boundary and returns null on any failure before a
// curve is plotted; the second draws the curves, after which the shading is built from what the
// first pass collected.
MShape* plotSystem(MGeometryGraph& graph, const MInequality* inequalities, int count, int curveColour,
    int markColour, int shadeColour, int shadeAlpha, bool showHoles, bool showVerticalAsymptotes,
    bool showHorizontalAsymptote, double minStep, bool setAngleUnits)
{
    if (count < 0 || (count > 0 && !inequalities))
        return nullptr;
    double lowX = graph.xMin(), highX = graph.xMax();
    std::vector<MExpression> boundaries(static_cast<size_t>(count));
    std::vector<int> ofX(size_t(count), 0);
    std::vector<MExpression> functions;
    std::vector<int> below;
    for (int i = 0; i < count; ++i) {
        int shadeBelow = 0;
        if (!findInequalityBoundary(inequalities[i], boundaries[size_t(i)], shadeBelow, ofX[size_t(i)]))
            return nullptr;
        if (setAngleUnits)
            graph.setAngleUnitFor(boundaries[size_t(i)], ofX[size_t(i)] != 0);
        // The two vectors run in parallel, functions[k] with below[k]. Vertical boundaries are
        // left out, so k need not match the inequality's own index.
        if (ofX[size_t(i)]) {
            functions.push_back(boundaries[size_t(i)]);
            below.push_back(shadeBelow);
            continue;
        }
        double c = 0.0;
        if (!boundaries[size_t(i)].evaluate(c))
            return nullptr;
        // In a window from -10 to 10, x < 3 and x > -2 leave the range -2 to 3. A bound outside
        // the window either changes nothing or, like x > 12, leaves lowX above highX, and then no
        // shading is attempted.
        if (shadeBelow && c < highX)
            highX = c;
        else if (!shadeBelow && c > lowX)
            lowX = c;
    }

    auto curves = std::make_unique<MShape>(CString("Curve Group"));
    auto arrowheads = std::make_unique<MShape>(CString("Arrowhead Group"));
    MShape points;
    for (int i = 0; i < count; ++i) {
        MShape* curve
            = graph.plotExpression(boundaries[size_t(i)], curveColour, markColour, ofX[size_t(i)] != 0,
                showHoles, showVerticalAsymptotes, showHorizontalAsymptote, minStep, nullptr);
        // A boundary without a curve still limits the region, because its bound or function was
        // collected above. Names use i + 1, so the later ones keep their numbers.
        if (!curve)
            continue;
        auto lines = std::make_unique<MShape>(formatString("Boundary %i Curve", i + 1));
        auto heads = std::make_unique<MShape>(formatString("Boundary %i Arrowheads", i + 1));
        takePolylines(*curve, lines.get());
        takePolygons(*curve, heads.get());
        takePointElements(*curve, &points);
        MGeometryGraph::styleBoundary(heads.get(), lines.get(), !inequalities[i].isInclusive());
        curves->addChild(std::move(lines));
        arrowheads->addChild(std::move(heads));
        // The graph owns the plotted curve. Its parts have been taken by now, so the remains are
        // detached and destroyed with the discarded result.
        graph.detachChild(curve);
    }

    std::unique_ptr<MShape> shading;
    if (lowX < highX) {
        // The shading is also created inside the graph, and is detached so that the group can own
        // it.
        if (MShape* s = shadeIntersection(graph, functions.data(), below.data(), int(functions.size()), lowX,
                highX, 1, shadeColour, shadeAlpha))
            shading.reset(static_cast<MShape*>(graph.detachChild(s).release()));
    }
    // An empty shape stands in, so the group has its three children in the same order with or
    // without a region.
    if (!shading)
        shading = std::make_unique<MShape>();
    shading->setName("Shading");

    auto group = std::make_unique<MShape>(CString("System of Inequalities"));
    group->addChild(std::move(curves));
    group->addChild(std::move(arrowheads));
    group->addChild(std::move(shading));
    return static_cast<MShape*>(graph.addChild(group.release()));
}
