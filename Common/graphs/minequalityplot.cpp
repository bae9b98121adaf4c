// Shading by a band sweep: one pass along the independent variable that, at each sample, works out
// the interval to fill on the other axis; the three kinds of shading differ only in that rule.
#include "graphs/minequalityplot.h"

#include "expression/mexpression.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/numbers/mnumeric.h"
#include "graphs/mgeometrygraph.h"
#include "objects/minequality.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Fills regions of a coordinate graph with polygons and builds the grouped picture of a single
// inequality. The shading functions for one curve, two curves or several bounds all end in sweep,
// which clamps the range, normalises the functions and turns each unbroken run of visible samples
// into one polygon. plotInequality gets the curve and side from findInequalityBoundary, adds the
// plotted curve and the shading to the graph separately, then detaches both and regroups them
// under one shape. Nothing is kept between calls except what is appended to the graph.
enum class Variant { Below, Above, Between, Intersection };

// Matches the whole expression, not an occurrence of the letter: 2y does not count as "y".
bool isLetter(const MExpression& e, const char* letter)
{
    return e == MExpression(letter);
}

// Every function normalised with its letter; false when one has two or more variables.
bool prepareFunctions(std::vector<MExpression>& functions, std::vector<char>& letters)
{
    letters.clear();
    for (MExpression& f : functions) {
        f.normalize();
        if (f.variableCount(true, true) >= 2)
            return false;
        // letters stays parallel to functions: sweep evaluates function j by giving t to
        // letters[j], so a function may use any single letter, whichever axis is swept.
        letters.push_back(f.soleVariable('x'));
    }
    return true;
}

// The functions and the range are taken by value, so normalising and clamping leave the caller's
// copies alone. The entries of below are read only for Intersection; the other variants carry
// their rule in the variant itself.
MShape* sweep(MGeometryGraph& graph, std::vector<MExpression> functions, const std::vector<int>& below,
    Variant variant, double lo, double hi, int functionOfX, int colour, int alpha)
{
    double oLo = 0.0, oHi = 0.0;
    // A range with an infinite or NaN end is refused outright rather than clamped to the window.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !clampShadingRange(graph, lo, hi, oLo, oHi, functionOfX))
        return nullptr;
    std::vector<char> letters;
    if (!prepareFunctions(functions, letters))
        return nullptr;
    // A fixed step in graph units, unless the window is so wide that it would take more samples than
    // any page needs.
    const double step = std::max(kShadingStep, (hi - lo) / kMaxShadingSamples);
    MSimplePolyLine upper, lower;
    std::unique_ptr<MShape> group;
    bool open = false;
    std::vector<double> values(functions.size());
    const size_t n = functions.size();
    for (double t = lo; t <= hi; t += step) {
        bool ok = true;
        for (size_t j = 0; j < n && ok; ++j)
            ok = functions[j].evaluate(values[j], letters[j], t);
        // The interval starts as the full window height (or width), and each variant moves only
        // the ends that its curves bound.
        double bottom = oLo, top = oHi;
        bool visible = false;
        if (ok) {
            switch (variant) {
            case Variant::Below:
                top = values[0];
                // Only a curve under the window hides the band. On -10..10 a value of 15 stays
                // visible and top is cut back to 10 further down, while -12 leaves nothing to
                // fill.
                visible = values[0] >= oLo;
                break;
            case Variant::Above:
                bottom = values[0];
                visible = values[0] <= oHi;
                break;
            case Variant::Between:
                bottom = std::min(values[0], values[1]);
                top = std::max(values[0], values[1]);
                visible = bottom <= oHi && top >= oLo;
                break;
            case Variant::Intersection:
                // Each bound narrows what the earlier ones left: on -10..10, below 3 and then
                // above 1 gives [1, 3]. A following "below 0" finds bottom 1 > 0, so the sample is
                // empty and the search stops.
                visible = true;
                for (size_t j = 0; j < n && visible; ++j) {
                    if (below[j]) {
                        if (bottom > values[j])
                            visible = false;
                        else
                            top = std::min(top, values[j]);
                    } else {
                        if (top < values[j])
                            visible = false;
                        else
                            bottom = std::max(bottom, values[j]);
                    }
                }
                break;
            }
        }
        if (ok && visible) {
            top = std::min(top, oHi);
            bottom = std::max(bottom, oLo);
            MVector a = functionOfX ? MVector(t, top) : MVector(top, t);
            MVector b = functionOfX ? MVector(t, bottom) : MVector(bottom, t);
            upper.appendPoint(graph.vectorToDrawing(a));
            lower.appendPoint(graph.vectorToDrawing(b));
            open = true;
        }
        // This comes after the append so that the last visible sample belongs to its band. A
        // sample without a value or without an interval splits the shading in two, and t + step >
        // hi closes a band still open at the final sample, which no later pass would do.
        if (open && (!ok || !visible || t + step > hi)) {
            auto band = std::make_unique<MSimplePolygon>(true);
            band->style.setWidth(0);
            band->style.setColor(colour, alpha);
            // Each edge is thinned on its own before the two are joined, so the corners where the
            // upper edge meets the lower one are not candidates for removal.
            upper.removeStraightVertices(179.5);
            lower.removeStraightVertices(179.5);
            // Both edges go into one outline, upper first. The polylines are used again for the
            // next run, so their points have to be moved out, not copied.
            upper.moveAllPointsTo(*band, false);
            lower.moveAllPointsTo(*band, true);
            if (!group)
                group = std::make_unique<MShape>();
            group->addChild(std::move(band));
            open = false;
        }
    }
    if (!group)
        return nullptr;
    return static_cast<MShape*>(graph.addChild(group.release()));
}

} // namespace

// The outputs are meaningful only on true: functionOfX may already be set when the relation is
// then rejected.
bool findInequalityBoundary(MInequality inequality, MExpression& boundary, int& shadeBelow, int& functionOfX)
{
    MExpression L = inequality.left(), R = inequality.rightSide();
    // The inequality is swapped together with the local sides, because the relation is read from
    // it later: 5 > y has to be seen as y < 5.
    auto exchange = [&]() {
        inequality.swapSides();
        std::swap(L, R);
    };
    // A lone y on the right is tried before a lone x, so x < y becomes y > x, a function of x
    // shaded above. With y already alone on the left, as in y < x, nothing is exchanged.
    if ((isLetter(R, "y") && !L.hasVariable('y')) || (isLetter(R, "Y") && !L.hasVariable('Y')))
        exchange();
    else if (!isLetter(L, "y")
        && ((isLetter(R, "x") && !L.hasVariable('x')) || (isLetter(R, "X") && !L.hasVariable('X'))))
        exchange();
    // The letter on the left must not occur on the right as well: y < y + 1 is not solved for y
    // and is refused.
    const QByteArray letters = R.variableLetters(false, false);
    if ((isLetter(L, "y") && !letters.contains('y')) || (isLetter(L, "Y") && !letters.contains('Y')))
        functionOfX = 1;
    else if ((isLetter(L, "x") && !letters.contains('x')) || (isLetter(L, "X") && !letters.contains('X')))
        functionOfX = 0;
    else
        return false;
    switch (inequality.relationCode()) {
    case MInequality::Less:
    case MInequality::LessOrEqual:
        shadeBelow = 1;
        break;
    case MInequality::Greater:
    case MInequality::GreaterOrEqual:
        shadeBelow = 0;
        break;
    default:
        return false;
    }
    boundary = R;
    return true;
}

bool clampShadingRange(
    const MGeometryGraph& graph, double& lo, double& hi, double& oLo, double& oHi, int functionOfX)
{
    // Ordering must come before clamping, since a reversed pair afterwards is the sign of a range
    // outside the window. On -10..10, 5..-20 becomes -10..5, but 12..15 becomes 12..10 and is
    // refused.
    if (hi < lo)
        std::swap(lo, hi);
    if (functionOfX) {
        lo = std::max(lo, double(graph.xMin()));
        hi = std::min(hi, double(graph.xMax()));
        oLo = graph.yMin();
        oHi = graph.yMax();
    } else {
        lo = std::max(lo, double(graph.yMin()));
        hi = std::min(hi, double(graph.yMax()));
        oLo = graph.xMin();
        oHi = graph.xMax();
    }
    // A range wholly outside the window comes out reversed after clamping.
    return hi > lo && !approxEqual(lo, hi, 4);
}

MShape* shadeBeyondCurve(MGeometryGraph& graph, MExpression f, int shadeBelow, double lo, double hi,
    int functionOfX, int colour, int alpha)
{
    // Here any non-zero shadeBelow means below, whereas shadeIntersection accepts only 0 and 1.
    return sweep(graph, {std::move(f)}, {shadeBelow}, shadeBelow ? Variant::Below : Variant::Above, lo, hi,
        functionOfX, colour, alpha);
}

MShape* shadeBetweenCurves(MGeometryGraph& graph, MExpression f1, MExpression f2, double lo, double hi,
    int functionOfX, int colour, int alpha)
{
    return sweep(
        graph, {std::move(f1), std::move(f2)}, {0, 0}, Variant::Between, lo, hi, functionOfX, colour, alpha);
}

MShape* shadeIntersection(MGeometryGraph& graph, const MExpression* bounds, const int* shadeBelow, int count,
    double lo, double hi, int functionOfX, int colour, int alpha)
{
    // A count of 0 is accepted, even with null arrays: no bound narrows the interval, so the whole
    // window height (or width) is filled over the range.
    if (count < 0 || (count > 0 && (!bounds || !shadeBelow)))
        return nullptr;
    std::vector<MExpression> functions;
    std::vector<int> below;
    for (int j = 0; j < count; ++j) {
        if (shadeBelow[j] != 0 && shadeBelow[j] != 1)
            return nullptr;
        functions.push_back(bounds[j]);
        below.push_back(shadeBelow[j]);
    }
    return sweep(
        graph, std::move(functions), below, Variant::Intersection, lo, hi, functionOfX, colour, alpha);
}

MShape* shadeInequalitySide(MGeometryGraph& graph, const MExpression& boundary, int shadeBelow,
    int functionOfX, int colour, int alpha)
{
    const double lo = functionOfX ? graph.xMin() : graph.yMin();
    const double hi = functionOfX ? graph.xMax() : graph.yMax();
    return shadeBeyondCurve(graph, boundary, shadeBelow, lo, hi, functionOfX, colour, alpha);
}

MShape* shadeBetweenInWindow(MGeometryGraph& graph, const MExpression& f1, const MExpression& f2,
    int functionOfX, int colour, int alpha)
{
    const double lo = functionOfX ? graph.xMin() : graph.yMin();
    const double hi = functionOfX ? graph.xMax() : graph.yMax();
    return shadeBetweenCurves(graph, f1, f2, lo, hi, functionOfX, colour, alpha);
}

MShape* plotInequality(MGeometryGraph& graph, const MInequality& inequality, int curveColour, int markColour,
    int shadeColour, int shadeAlpha, bool showHoles, bool showVerticalAsymptotes,
    bool showHorizontalAsymptote, double minStep)
{
    MExpression boundary;
    int shadeBelow = 0, functionOfX = 0;
    if (!findInequalityBoundary(inequality, boundary, shadeBelow, functionOfX))
        return nullptr;
    // Set before both the plot and the sweep, so that the curve and the edge of its shading are
    // worked out under the same setting.
    graph.setAngleUnitFor(boundary, functionOfX != 0);
    MShape* curve = graph.plotExpression(boundary, curveColour, markColour, functionOfX != 0, showHoles,
        showVerticalAsymptotes, showHorizontalAsymptote, minStep, nullptr);
    MShape* shaded = shadeInequalitySide(graph, boundary, shadeBelow, functionOfX, shadeColour, shadeAlpha);
    // A boundary outside the window with its side covering the window still shades it; with neither
    // there is nothing to show.
    if (!curve && !shaded)
        return nullptr;
    std::unique_ptr<MShape> boundaryShape;
    // Ownership passes from the graph to these pointers. A missing part is replaced by an empty
    // shape, so the result has the same structure in every case.
    if (curve)
        boundaryShape.reset(static_cast<MShape*>(graph.detachChild(curve).release()));
    else
        boundaryShape = std::make_unique<MShape>();
    std::unique_ptr<MShape> shading;
    if (shaded)
        shading.reset(static_cast<MShape*>(graph.detachChild(shaded).release()));
    else
        shading = std::make_unique<MShape>();

    auto curves = std::make_unique<MShape>(CString("Curve Group"));
    auto arrowheads = std::make_unique<MShape>(CString("Arrowhead Group"));
    auto points = std::make_unique<MShape>(CString("Point Elements Group"));
    takePolylines(*boundaryShape, curves.get());
    takePolygons(*boundaryShape, arrowheads.get());
    takePointElements(*boundaryShape, points.get());
    // The three groups must have taken their elements by now; whatever is still left in the
    // plotted shape is dropped here.
    boundaryShape->deleteAllChildren();
    // The flag is true for a strict inequality: y < 2 is not inclusive and gets the dashed
    // boundary, y <= 2 does not.
    MGeometryGraph::styleBoundary(arrowheads.get(), curves.get(), !inequality.isInclusive());
    boundaryShape->addChild(std::move(curves));
    boundaryShape->addChild(std::move(arrowheads));
    boundaryShape->addChild(std::move(points));
    boundaryShape->setName("Boundary");
    shading->setName("Shading");

    auto group = std::make_unique<MShape>(CString("Inequality"));
    group->addChild(std::move(boundaryShape));
    group->addChild(std::move(shading));
    return static_cast<MShape*>(graph.addChild(group.release()));
}
