// Sampling a function of one variable into the plane: polylines clipped to the window, arrowheads
// where the curve runs off it, marks at jumps.  The step is fixed by the drawing (one sample every
// samplePitch layout units), but every sample snaps to the nice values of the axis's labels, so a
// curve passes exactly through the lattice points a student reads off.
#include "graphs/mgeometrygraph.h"

#include "expression/mexpression.h"
#include "figures/mpointelement.h"
#include "foundation/numbers/mnumeric.h"
#include "objects/mrealinterval.h"
#include "planefigures/mpolyline.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>

namespace {

// Line width that finishPiece gives to a piece of a curve.
constexpr double kCurveWidth = 20;
// Within this many layout units of an edge a piece counts as running off the window.
constexpr double kArrowMargin = 180.0;
// Whatever the drawing size, a curve takes at most this many samples.
constexpr double kMaxSamples = 100000.0;
// Pieces end at jumps, so a curve never has more pieces than samples.
constexpr long kMaxSteps = 4 * long(kMaxSamples);

// Evaluates the function at a parameter t and places the result on the plane. With functionOfX
// false, t is the y coordinate and the value is x, so the tracing code serves both directions. It
// keeps a reference to f, which must outlive it.
struct Sampler
{
    const MExpression& f;
    char letter;
    bool functionOfX;

    bool value(double t, double& v) const { return f.evaluate(v, letter, t); }
    MPoint point(double t, double v) const { return functionOfX ? MPoint(t, v) : MPoint(v, t); }
};

} // namespace

MShape* MGeometryGraph::plotExpression(MExpression f, int curveColour, int markColour, bool functionOfX,
    bool showHoles, bool showVerticalAsymptotes, bool showHorizontalAsymptote, double minStep,
    const MRealInterval* domain)
{
    // Trigonometry on a plane is read in the unit its axis is labelled in.
    setAngleUnitFor(f, functionOfX);
    // The position is taken before plotCurve runs, because markJumpEnds puts its dots on the graph
    // during sampling. Inserting the curve at n then places it ahead of those dots in child order.
    const int n = childCount();
    MShape* curve = plotCurve(f, curveColour, 14.0, functionOfX, minStep, domain, showHoles, markColour);
    if (curve)
        insertChildAt(n, curve);
    if (MShape* marks
        = plotDiscontinuities(f, markColour, functionOfX, showHoles, showVerticalAsymptotes, domain))
        addChild(marks);
    if (showHorizontalAsymptote) {
        if (MShape* line = plotHorizontalAsymptote(f, markColour, functionOfX))
            addChild(line);
    }
    return curve;
}

// Draws a x + b y = c by solving for one variable: 2x + 3y = 6 becomes (6-(2)*x)/(3). When b is 0
// the line is vertical and is plotted as the constant c/a, a function of y. With a and b both 0
// there is no line and the result is null.
MShape* MGeometryGraph::plotLine(int a, int b, int c, int colour, double minStep, const MRealInterval* domain)
{
    CString text;
    bool ofX = true;
    if (b != 0) {
        // The parentheses keep a negative coefficient from forming two operators in a row in the
        // parsed text.
        text.format("(%d-(%d)*x)/(%d)", c, a, b);
    } else if (a != 0) {
        text.format("(%d)/(%d)", c, a);
        ofX = false;
    } else {
        return nullptr;
    }
    MExpression f(text.constData());
    f.transform(MTransformOp::ExpandedForm);
    return plotExpression(f, colour, 0xFF0000, ofX, false, false, false, minStep, domain);
}

// Moves t on by one step, then may pull it back to a round value of the axis's label style. With
// plain numbers and step 0.4 the chosen spacing is 0.5, so going from 0.8 to 1.2 lands on 1.0.
// Only the multiple nearest to the new t is considered.
void MGeometryGraph::advanceSample(double& t, double& prevT, double step, bool xAxis) const
{
    prevT = t;
    t += step;
    static const double plain[] = {1.0 / 12, 0.1, 0.2, 0.25, 1.0 / 3, 0.5, 1, 2, 5};
    static const double degrees[] = {15, 30, 45, 60, 90, 180, 360};
    static const double pi[] = {M_PI / 12, M_PI / 4, M_PI / 3, M_PI / 2, M_PI, 2 * M_PI};
    const int style = xAxis ? m_xLabelStyle : m_yLabelStyle;
    const double* table = nullptr;
    int size = 0;
    switch (style) {
    case PlainNumbers:
        table = plain, size = int(std::size(plain));
        break;
    case DegreeLabels:
        table = degrees, size = int(std::size(degrees));
        break;
    case PiMultiples:
        table = pi, size = int(std::size(pi));
        break;
    default:
        // Other label styles keep the plain step without snapping.
        return;
    }
    for (int i = 0; i < size; ++i) {
        const double c = table[i];
        // The tables must stay in ascending order, because the first spacing sufficiently larger
        // than the step is taken. A step too large for the last entry is not snapped.
        if (step < 0.9 * c) {
            const double h = c * std::round(t / c);
            // The strict comparisons make sure a snapped t still lies beyond prevT, so sampling
            // cannot stall here.
            if (prevT < h && h < t)
                t = h;
            return;
        }
    }
}

// Finds where a segment crosses a window edge, trying left and right before top and bottom; the
// first crossing found is returned. In a window of 0 to 10, the segment from (8, 4) to (12, 8)
// gives (10, 6). The outputs stay unchanged when the result is false.
bool MGeometryGraph::clipToWindowEdge(
    double x1, double y1, double x2, double y2, double& outX, double& outY) const
{
    // An endpoint exactly on the edge does not count as a crossing. The strict test also means the
    // two coordinates differ, so the divisions below never have a zero denominator.
    auto crosses
        = [](double a, double b, double edge) { return (a < edge && b > edge) || (a > edge && b < edge); };
    const double xEdges[] = {double(m_xmin), double(m_xmax)};
    for (double e : xEdges) {
        if (crosses(x1, x2, e)) {
            outX = e;
            outY = y1 + (y2 - y1) / (x2 - x1) * (e - x1);
            return true;
        }
    }
    const double yEdges[] = {double(m_ymax), double(m_ymin)};
    for (double e : yEdges) {
        if (crosses(y1, y2, e)) {
            outX = x1 + (x2 - x1) / (y2 - y1) * (e - y1);
            outY = e;
            return true;
        }
    }
    return false;
}

bool MGeometryGraph::isNearWindowEdge(const MPoint& p, double margin) const
{
    // The margin comes in layout units and is converted separately for each axis, while p is in
    // graph units. At 360 layout units per graph unit, a margin of 180 is half a unit. Points
    // beyond the edge count as near too.
    const double fx = xInverseScale() * margin, fy = yInverseScale() * margin;
    if (p.x < m_xmin + fx || p.x > m_xmax - fx)
        return true;
    return p.y < m_ymin + fy || p.y > m_ymax - fy;
}

// Bisects backwards from the first visible sample to find where the curve really begins. For the
// square root of x - 0.3 with t = 1 and width 1, the midpoints 0.5, 0.25, 0.375 and 0.3125 close
// in on 0.3. False means no better start was found, and the outputs are then untouched.
bool MGeometryGraph::refineCurveStart(const MExpression& f, double t, double v, double& tOut, double& vOut,
    double width, bool functionOfX) const
{
    if (!(width > 0.0) || !std::isfinite(width))
        return false;
    const char letter = f.soleVariable('x');
    const double vmin = functionOfX ? m_ymin : m_xmin, vmax = functionOfX ? m_ymax : m_xmax;
    auto inside = [&](double value) { return value >= vmin && value <= vmax; };
    double bestT = t, bestV = v;
    double left = t - width, right = t;
    // Halving from width down to a millionth of it: about twenty rounds, fewer where the doubles
    // near t are coarser than that.
    for (int round = 0; round < 64 && right - left >= width / 1e6; ++round) {
        const double mid = (left + right) / 2;
        if (mid <= left || mid >= right)
            break;
        double fm = 0.0;
        if (!f.evaluate(fm, letter, mid)) {
            left = mid;
        } else if (!inside(fm)) {
            // The function exists here but lies outside the window. Such a point replaces an
            // inside one, and later ones nearer the window replace it, so that the clipping below
            // has a segment that crosses the edge.
            left = mid;
            if (mid > bestT || inside(bestV))
                bestT = mid, bestV = fm;
        } else {
            right = mid;
            if (mid < bestT)
                bestT = mid, bestV = fm;
        }
    }
    if (approxEqual(bestT, t))
        return false;
    // plotCurve passes the same variables as input and output. This works because t and v are
    // taken by value and still hold the old sample when the segment is built below.
    tOut = bestT;
    vOut = bestV;
    const MPoint a = functionOfX ? MPoint(t, v) : MPoint(v, t);
    const MPoint b = functionOfX ? MPoint(bestT, bestV) : MPoint(bestV, bestT);
    double cx = 0.0, cy = 0.0;
    if (clipToWindowEdge(a.x, a.y, b.x, b.y, cx, cy)) {
        // The clipped point is in plane coordinates, so for a function of y the pair is swapped
        // back into parameter and value.
        tOut = functionOfX ? cx : cy;
        vOut = functionOfX ? cy : cx;
    }
    return true;
}

// Puts end marks on the two samples around a jump: leftMark belongs to prevT and rightMark to t.
// Kind 0 is an open point, 1 a filled one and 2 none. A mark is skipped where the function has no
// value or the point is outside the window.
void MGeometryGraph::markJumpEnds(const MExpression& f, bool functionOfX, char variable, double t,
    double prevT, int colour, bool marks, bool jump, int leftMark, int rightMark, double hi)
{
    if (!marks || !jump)
        return;
    auto mark = [&](double at, int kind, bool openAllowed) {
        double v = 0.0;
        if (kind == 2 || !f.evaluate(v, variable, at))
            return;
        const MPoint p = functionOfX ? MPoint(at, v) : MPoint(v, at);
        if (!containsPoint(p))
            return;
        if (kind == 1) {
            if (MGeometryElement* dot = addPoint(p))
                dot->style.setColor(colour, 255);
        } else if (kind == 0 && openAllowed) {
            addOpenPoint(p, colour);
        }
    };
    mark(prevT, leftMark, true);
    // At the end of the domain no open mark is placed on the right side; a filled one is still
    // allowed.
    mark(t, rightMark, t < hi);
}

void MGeometryGraph::styleBoundary(MShape* arrowheads, MShape* curves, bool dashed)
{
    auto restyle = [](MShape* shape, int width, bool dash) {
        if (!shape)
            return;
        // The group takes its first child's style before the width and dash are changed, because
        // the final call pushes the group's style down onto the children. An empty group keeps its
        // own style.
        if (shape->childCount() > 0)
            shape->style = shape->childAt(0)->style;
        shape->style.setWidth(width);
        if (dash)
            shape->style.setLineStyle(MElementStyle::BigDashLine);
        shape->applyStyleToChildren();
    };
    restyle(arrowheads, 25, false);
    restyle(curves, 30, dashed);
}

// Takes ownership of a traced polyline, styles it and adds it to group, which must already exist.
// A piece with a single point becomes a point element, and an empty piece is discarded.
void MGeometryGraph::finishPiece(std::unique_ptr<MPolyLine> piece, MShape*& group, bool arrows)
{
    piece->style.setWidth(int(kCurveWidth));
    piece->style.setLineStyle(MElementStyle::SolidLine);
    piece->applyStyleToChildren();
    if (arrows) {
        MVector first, last;
        // The polyline stores drawing coordinates, so its ends are converted back before being
        // compared with the window.
        if (piece->firstPoint(first) && isNearWindowEdge(vectorToGraph(first), kArrowMargin))
            piece->addStartArrow(1.0);
        if (piece->lastPoint(last) && isNearWindowEdge(vectorToGraph(last), kArrowMargin))
            piece->addEndArrow(1.0);
    }
    if (piece->pointCount() >= 2) {
        piece->removeStraightVertices(179.5);
        group->addChild(piece.release());
        return;
    }
    MVector only;
    if (piece->firstPoint(only)) {
        MVector g(only);
        if (containsPoint(vectorToGraph(g)))
            group->addChild(std::make_unique<MPointElement>(MPoint(only.x, only.y)));
    }
}

// Samples f from lo to hi and returns a group of polylines, or null when nothing can be drawn.
// Each pass of the outer loop skips to a visible sample, fixes the start of the piece, and traces
// until the curve leaves the window, loses its value, jumps or reaches hi. Jump marks go directly
// onto the graph, not into the returned group.
MShape* MGeometryGraph::plotCurve(MExpression f, int curveColour, double samplePitch, bool functionOfX,
    double minStep, const MRealInterval* domain, bool marks, int markColour)
{
    f.normalize();
    // A second variable would leave the function without a value at t alone.
    if (f.variableCount(true, true) > 1)
        return nullptr;
    const char letter = f.soleVariable('x');
    double lo = functionOfX ? m_xmin : m_ymin, hi = functionOfX ? m_xmax : m_ymax;
    if (domain) {
        // A domain can only narrow the window's range. If the two do not overlap, hi is not above
        // lo and the test below returns null.
        lo = std::max(lo, domain->low);
        hi = std::min(hi, domain->high);
    }
    const double drawing = functionOfX ? m_width : m_height;
    const double scale = functionOfX ? xScale() : yScale();
    // The negated comparisons also turn away values that are not numbers.
    if (!(hi > lo) || !(scale > 0.0) || !(samplePitch > 0.0) || !std::isfinite(lo) || !std::isfinite(hi))
        return nullptr;
    // A range of 20 on a drawing 7000 units wide with pitch 14 gives 500 steps of 0.04. A narrower
    // domain is divided into the same number of steps, subject to the lower limits that follow.
    double step = (hi - lo) / (drawing / samplePitch);
    // Far from 0 a step must still move t: never below a billionth of the largest position.
    step = std::max({step, minStep > 0.0 ? minStep : 0.01, (hi - lo) / kMaxSamples,
        1e-9 * std::max(std::fabs(lo), std::fabs(hi))});

    const Sampler s {f, letter, functionOfX};
    const bool arrows = !f.hasNodeOfKind(MExpression::GreatestInteger);
    double t = lo, v = 0.0, prevT = -999.0;
    MPoint prev;
    bool prevValid = false;
    MShape* group = nullptr;
    long steps = 0;
    // The last sample lands on hi itself: a curve never runs past the end of its domain.
    auto advance = [&] {
        advanceSample(t, prevT, step, functionOfX);
        if (t > hi)
            t = hi;
        ++steps;
    };

    while (steps < kMaxSteps) {
        bool ok = s.value(t, v);
        bool inWindow = ok && containsPoint(s.point(t, v));
        while (!(ok && inWindow) && steps < kMaxSteps) {
            if (t >= hi)
                break;
            // The point may carry a stale v when evaluation failed; prevValid records that, and
            // prev is used for clipping only when it is true.
            prev = s.point(t, v);
            prevValid = ok;
            advance();
            ok = s.value(t, v);
            inWindow = ok && containsPoint(s.point(t, v));
            int left = 2, right = 2;
            if (marks && f.classifyEndpoints(prevT, t, letter, left, right))
                markJumpEnds(f, functionOfX, letter, t, prevT, markColour, marks, true, left, right, hi);
        }
        if (t >= hi || !(ok && inWindow))
            break;
        MPoint start = s.point(t, v);
        double cx = 0.0, cy = 0.0;
        // Three cases fix the start: at lo the sample itself is used; after a defined sample
        // outside the window the segment is clipped to the edge; after an undefined one the first
        // piece searches for its beginning. The search width is limited so it goes neither before
        // lo nor back more than one step.
        if (approxEqual(t, lo)) {
            // The piece starts on the window's (or domain's) edge.
        } else if (prevValid && clipToWindowEdge(prev.x, prev.y, start.x, start.y, cx, cy)) {
            start = MPoint(cx, cy);
        } else if (!prevValid && !group
            && refineCurveStart(f, t, v, t, v, std::min(t - lo, step), functionOfX)) {
            start = s.point(t, v);
        }
        if (approxEqual(t, prevT) && !prevValid)
            break;
        // Created only once a piece exists, so a curve with nothing visible returns null instead
        // of an empty group.
        if (!group)
            group = new MShape("Curve");
        auto piece = std::make_unique<MPolyLine>();
        piece->addPoint(drawingPointOf(start));

        bool jump = false;
        int leftMark = 2, rightMark = 2;
        while (steps < kMaxSteps) {
            advance();
            ok = s.value(t, v);
            const MPoint p = s.point(t, v);
            inWindow = ok && containsPoint(p);
            leftMark = rightMark = 2;
            jump = f.classifyEndpoints(prevT, t, letter, leftMark, rightMark);
            if (!ok)
                break;
            if (!inWindow) {
                // Joining across a jump would draw a line that is not part of the curve, so the
                // piece is extended to the edge only when there is none.
                if (!jump) {
                    MVector last;
                    piece->lastPoint(last);
                    const MPoint a = vectorToGraph(last);
                    if (clipToWindowEdge(a.x, a.y, p.x, p.y, cx, cy))
                        piece->addPoint(drawingPointOf(MPoint(cx, cy)));
                }
                break;
            }
            // The sample beyond the jump is not added here. The outer loop evaluates the same t
            // again and opens the next piece with it.
            if (jump)
                break;
            piece->addPoint(drawingPointOf(p));
            if (t >= hi)
                break;
        }
        MVector last;
        // Read before finishPiece, which takes the polyline away.
        const bool hasLast = piece->lastPoint(last);
        finishPiece(std::move(piece), group, arrows);
        if (hasLast) {
            prev = vectorToGraph(last);
            prevValid = true;
        }
        if (marks && jump)
            markJumpEnds(f, functionOfX, letter, t, prevT, markColour, marks, jump, leftMark, rightMark, hi);
        if (!(t < hi))
            break;
    }
    if (group)
        group->setColor(curveColour, nullptr, true);
    return group;
}
