/*
 * Plots a function given by pieces. plotPiece turns one condition into a curve over an interval
 * and the dots its ends need; drawOnGraph gathers the dots of all pieces before drawing them,
 * since whether a dot shows depends on the neighbouring pieces. Points are compared with a
 * tolerance, so ends computed from different expressions can still count as one. An "or" condition
 * sends each half through plotPiece again.
 */
#include "graphs/mcasewiseplot.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcasewisefunction.h"
#include "objects/mcompoundinequality.h"
#include "objects/minequality.h"
#include "objects/morderedpair.h"
#include "objects/mrealinterval.h"

#include <algorithm>

namespace {

bool samePoint(const MPoint& a, const MPoint& b)
{
    return approxEqual(a.x, b.x) && approxEqual(a.y, b.y);
}

bool holds(const std::vector<MPoint>& set, const MPoint& p)
{
    return std::any_of(set.begin(), set.end(), [&](const MPoint& q) { return samePoint(p, q); });
}

// Keeps a set free of repeats, so an end shared by two pieces gives one dot.
void addTo(std::vector<MPoint>& set, const MPoint& p)
{
    if (!holds(set, p))
        set.push_back(p);
}

void plotOver(MGeometryGraph& graph, const MExpression& piece, int colour, const MRealInterval* domain)
{
    graph.plotExpression(piece, colour, colour, true, true, true, false, 0.01, domain);
}

// The variable on the left: swapped when only the right side is one; false when neither is.
bool variableOnLeft(MInequality& inequality)
{
    if (inequality.leftRef().isPlainVariable(false, false))
        return true;
    if (!inequality.rightRef().isPlainVariable(false, false))
        return false;
    inequality.swapSides();
    return true;
}

// Takes the inequality by value because variableOnLeft may swap its sides; the caller's condition
// stays as it was. The false results come before anything is plotted.
bool plotInequality(MGeometryGraph& graph, const MExpression& piece, MInequality inequality,
    std::vector<MPoint>& open, std::vector<MPoint>& closed, int colour)
{
    if (!variableOnLeft(inequality))
        return false;
    const MExpression& c = inequality.rightRef();
    // Read after variableOnLeft, since the relation depends on the side the variable is on: 3 < x
    // is the same as x > 3.
    const int code = inequality.relationCode();
    MPoint end;
    if (code == MInequality::NotEqual) {
        // For x not equal to c the curve gets no interval, and the gap at c is shown by an open
        // dot alone.
        plotOver(graph, piece, colour, nullptr);
        if (classifyEndpoint(piece, c, end) != 0)
            addTo(open, end);
        return true;
    }
    if (code != MInequality::Less && code != MInequality::Greater && code != MInequality::LessOrEqual
        && code != MInequality::GreaterOrEqual)
        return false;
    double cv = 0.0;
    if (!c.evaluate(cv))
        return false;
    // Starts as the window's width, then the condition's value replaces one end: with a window
    // from -10 to 10, x < 3 gives -10 to 3.
    MRealInterval range(graph.xMin(), true, graph.xMax(), true);
    if (code == MInequality::Less || code == MInequality::LessOrEqual)
        range.high = cv;
    else
        range.low = cv;
    // The condition holds nowhere inside the window, as x < -12 in a window from -10. That counts
    // as success, with no curve and no dot.
    if (range.high <= range.low)
        return true;
    plotOver(graph, piece, colour, &range);
    // As used here, kind 0 needs no dot, kind 1 an open one whatever the relation, and kind 2 one
    // that is open for a strict relation and closed otherwise.
    const int kind = classifyEndpoint(piece, c, end);
    if (kind == 1 || (kind == 2 && (code == MInequality::Less || code == MInequality::Greater)))
        addTo(open, end);
    else if (kind == 2)
        addTo(closed, end);
    return true;
}

bool plotBetween(MGeometryGraph& graph, const MExpression& piece, const MCompoundInequality& compound,
    std::vector<MPoint>& open, std::vector<MPoint>& closed, int colour)
{
    MInequality lower = compound.firstInequality(), upper = compound.secondInequality();
    if (!variableOnLeft(lower) || !variableOnLeft(upper))
        return false;
    // The halves may come in either order: "x < 5 and x > 1" is swapped so that lower holds x > 1.
    if (!lower.isGreaterType())
        swapInequalities(lower, upper);
    // Two bounds in the same direction, as in "x > 1 and x > 3", still fail here after the swap
    // and are refused.
    if (!lower.isGreaterType() || !upper.isLessType())
        return false;
    double lo = 0.0, hi = 0.0;
    // Written as !(lo < hi) so that a NaN is refused along with equal or reversed ends.
    if (!lower.rightRef().evaluate(lo) || !upper.rightRef().evaluate(hi) || !(lo < hi))
        return false;
    if (graph.xMin() > hi || graph.xMax() < lo)
        return true;
    // Cut to the window: 1 < x < 20 in a window up to 10 is plotted from 1 to 10. The casts give
    // std::max and std::min two arguments of one type.
    const MRealInterval range(
        std::max(lo, double(graph.xMin())), false, std::min(hi, double(graph.xMax())), false);
    plotOver(graph, piece, colour, &range);
    MPoint end;
    // The dots come from the condition's own bounds and not from the clipped range, so the
    // window's edge is never taken for an end of the piece.
    if (classifyEndpoint(piece, lower.rightRef(), end) != 0)
        addTo(lower.relationCode() == MInequality::GreaterOrEqual ? closed : open, end);
    if (classifyEndpoint(piece, upper.rightRef(), end) != 0)
        addTo(upper.relationCode() == MInequality::LessOrEqual ? closed : open, end);
    return true;
}

} // namespace

bool plotPiece(MGeometryGraph& graph, const MExpression& piece, const MMathList& condition,
    std::vector<MPoint>& open, std::vector<MPoint>& closed, int colour)
{
    // Emptied before the first return, so a refused condition leaves no dots from an earlier call.
    open.clear();
    closed.clear();
    if (condition.count() != 1)
        return false;
    // A condition x = c has no curve, just one dot, and fails when classifyEndpoint finds no point
    // for it.
    if (const MEquation* equation = condition.singleEquation()) {
        if (!equation->leftRef().isPlainVariable(false, false))
            return false;
        MPoint end;
        const int kind = classifyEndpoint(piece, equation->rightRef(), end);
        if (kind == 1)
            addTo(open, end);
        else if (kind == 2)
            addTo(closed, end);
        return kind != 0;
    }
    if (const MInequality* inequality = condition.singleInequality())
        return plotInequality(graph, piece, *inequality, open, closed, colour);
    if (const MCompoundInequality* compound = condition.singleCompoundInequality()) {
        if (compound->join() == MCompoundInequality::And)
            return plotBetween(graph, piece, *compound, open, closed, colour);
        if (compound->join() != MCompoundInequality::Or)
            return false;
        bool ok = true;
        for (const MInequality& part : {compound->firstInequality(), compound->secondInequality()}) {
            std::vector<MPoint> o, k;
            // The call stands before "&& ok" so that the second half is plotted even when the
            // first failed. It needs its own lists because plotPiece empties the ones it is given.
            ok = plotPiece(graph, piece, MMathList(MMathObject(part)), o, k, colour) && ok;
            for (const MPoint& p : o)
                addTo(open, p);
            for (const MPoint& p : k)
                addTo(closed, p);
        }
        return ok;
    }
    return false;
}

void drawOnGraph(const MPiecewiseFunction& function, MGeometryGraph& graph, int colour)
{
    std::vector<MPoint> open, closed;
    for (int i = 0; i < function.count(); ++i) {
        std::vector<MPoint> o, k;
        // The result is not used: a condition that cannot be read does not stop the pieces after
        // it.
        plotPiece(graph, *function.pieceAt(i), *function.conditionAt(i), o, k, colour);
        for (const MPoint& p : o)
            addTo(open, p);
        for (const MPoint& p : k)
            addTo(closed, p);
    }
    const MExpression x("x");
    std::vector<MPoint> drawnOpen, drawnClosed;
    for (const MPoint& p : open) {
        // A closed end wins over an open one at the same point. If x^2 for x < 2 meets x + 5 for x
        // >= 2, the ends (2, 4) and (2, 7) differ and both dots stay.
        if (!holds(closed, p))
            drawnOpen.push_back(p);
    }
    for (const MPoint& p : closed) {
        // Where the pieces join, no dot is drawn.
        if (holds(open, p) && function.isContinuousAt(MExpression(p.x), x))
            continue;
        drawnClosed.push_back(p);
    }
    for (const MPoint& p : drawnOpen)
        graph.addOpenPoint(p, colour);
    for (const MPoint& p : drawnClosed) {
        // plotPoint takes no colour, so it is set on the returned element, if there is one.
        if (MGeometryElement* dot = graph.plotPoint(MOrderedPair(p)))
            dot->style.setColor(colour, 255);
    }
}
