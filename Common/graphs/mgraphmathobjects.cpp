// Plain maths on a coordinate plane, drawn by kind: expressions and equations solved for y or x as
// curves, other linear equations as a clipped segment, inequalities shaded, points and figures.
#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "figures/mshape.h"
#include "foundation/numbers/mnumeric.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mgraphcommands.h"
#include "graphs/minequalityplot.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/minequality.h"
#include "objects/morderedpair.h"
#include "values/mpoint.h"

#include <memory>
#include <vector>

namespace {

// The expression comes by value, so setting its angle unit leaves the caller's object alone. The
// unit must be set before plotting, because the samples are evaluated with it.
MShape* standardCurve(MGeometryGraph& graph, MExpression f, int colour, bool functionOfX)
{
    graph.setAngleUnitFor(f, functionOfX);
    return graph.plotExpression(f, colour, colour, functionOfX, true, true, true, 0.01, nullptr);
}

// The point wrapped in an unnamed shape of its own, so that colour and widths apply to a shape.
MShape* wrappedPoint(MGeometryGraph& graph, const MOrderedPair& pair)
{
    // plotPoint has already added the dot to the graph, so it is detached and given to the
    // wrapper; otherwise it would have two parents. It is null when a coordinate has no value or
    // the point lies outside the window.
    MGeometryElement* p = graph.plotPoint(pair);
    if (!p)
        return nullptr;
    auto wrapper = std::make_unique<MShape>();
    wrapper->addChild(graph.detachChild(p).release());
    return static_cast<MShape*>(graph.addChild(wrapper.release()));
}

bool samePoint(const MPoint& a, const MPoint& b)
{
    return approxEqual(a.x, b.x, 4) && approxEqual(a.y, b.y, 4);
}

} // namespace

MShape* plotMathObject(MGeometryGraph& graph, const MMathObject& object, int colour, double width)
{
    MShape* result = nullptr;
    switch (object.kind()) {
    case MMathObject::Expression: {
        const MExpression& f = object.expression();
        // Only an expression whose single variable is y is drawn as x = f(y). Constants and
        // expressions in other letters are functions of x.
        const char v = f.soleVariable(0);
        result = standardCurve(graph, f, colour, !(v == 'y' && f.variableCount(true, true) == 1));
        break;
    }
    case MMathObject::EquationKind: {
        const MEquation* eq = object.equation();
        if (!eq)
            break;
        const MExpression L = eq->left(), R = eq->rightSide();
        auto is = [](const MExpression& e, const char* letter) { return e == MExpression(letter); };
        // A lone y or x counts as solved only if the other side is free of that letter: y = x^2
        // and x = y^2 become curves, while 2x + 3y = 6 goes on to plotEquationLine.
        if ((is(L, "y") && !R.hasVariable('y')) || (is(L, "Y") && !R.hasVariable('Y')))
            result = standardCurve(graph, R, colour, true);
        else if ((is(L, "x") && !R.hasVariable('x')) || (is(L, "X") && !R.hasVariable('X')))
            result = standardCurve(graph, R, colour, false);
        else
            result = plotEquationLine(graph, *eq);
        break;
    }
    case MMathObject::InequalityKind:
        if (const MInequality* inequality = object.inequality())
            result = plotInequality(graph, *inequality, colour, colour, colour, 50, true, true, true, 0.01);
        break;
    case MMathObject::OrderedPairKind:
        if (const MOrderedPair* pair = object.orderedPair())
            result = wrappedPoint(graph, *pair);
        break;
    case MMathObject::NTupleKind: {
        MOrderedPair pair;
        if (const MOrderedNTuple* tuple = object.nTuple()) {
            // Only a pair can be placed on the plane; tuples of another length leave the result
            // null.
            if (tuple->count() == 2 && tuple->toOrderedPair(pair))
                result = wrappedPoint(graph, pair);
        }
        break;
    }
    case MMathObject::ShapeKind:
        // The graph gets a copy to own, and the object keeps its figure.
        if (const MShape* figure = object.shape())
            result = static_cast<MShape*>(graph.addInGraphUnits(new MShape(*figure)));
        break;
    default:
        break;
    }
    if (result) {
        // plotEquationLine takes no colour, so a line receives its colour here.
        result->setColor(colour, nullptr, true);
        result->scaleLineWidths(width);
    }
    return result;
}

MLineSegment* plotEquationLine(MGeometryGraph& graph, MEquation equation)
{
    const int n = equation.variableCount(true, true);
    if (n != 1 && n != 2)
        return nullptr;
    // Both sides must be of degree 0 or 1, as the code below joins two border points by a straight
    // segment.
    const int dl = equation.leftRef().degree(), dr = equation.rightRef().degree();
    if (dl < 0 || dl > 1 || dr < 0 || dr > 1)
        return nullptr;
    const QByteArray letters = equation.variableLetters(true, true);
    // The letters are indexed below, so their number must agree with the count.
    if (letters.size() != n)
        return nullptr;
    const double xmin = graph.xMin(), xmax = graph.xMax(), ymin = graph.yMin(), ymax = graph.yMax();
    // The solved right side for the letter as written (x or X).
    auto solved = [&](char letter, MExpression& out) {
        MEquation s;
        // Exactly one solution is accepted; otherwise out is left as it was.
        if (equation.solveFor(letter, s, MTransformOp::ExpandedForm) != 1)
            return false;
        out = s.rightSide();
        return true;
    };
    MPoint start, end;
    if (n == 1) {
        const char letter = letters[0];
        const char v = char(std::tolower(static_cast<unsigned char>(letter)));
        MExpression side;
        double c = 0.0;
        // With one letter the solved side must be a plain number: 2x = 6 gives c = 3 and a segment
        // from (3, ymin) to (3, ymax).
        if ((v != 'x' && v != 'y') || !solved(letter, side) || !side.evaluate(c))
            return nullptr;
        if (v == 'x' && xmin <= c && c <= xmax) {
            start = MPoint(c, ymin);
            end = MPoint(c, ymax);
        } else if (v == 'y' && ymin <= c && c <= ymax) {
            start = MPoint(xmin, c);
            end = MPoint(xmax, c);
        } else {
            return nullptr;
        }
    } else {
        char xl = 0, yl = 0;
        for (char l : letters) {
            const char lower = char(std::tolower(static_cast<unsigned char>(l)));
            if (lower == 'x')
                xl = l;
            else if (lower == 'y')
                yl = l;
        }
        MExpression Q, P;
        // Each solved side must still contain the other letter, which leaves only slanted lines
        // for the border test.
        if (!xl || !yl || !solved(yl, Q) || !solved(xl, P) || !Q.hasVariable(xl) || !P.hasVariable(yl))
            return nullptr;
        double qa = 0.0, qb = 0.0, pc = 0.0, pd = 0.0;
        if (!Q.evaluate(qa, xl, xmin) || !Q.evaluate(qb, xl, xmax) || !P.evaluate(pc, yl, ymin)
            || !P.evaluate(pd, yl, ymax))
            return nullptr;
        // A and B are where the line meets the left and right borders, C and D the bottom and top.
        // In a window of -10 to 10, y = 2x gives A (-10, -20) and B (10, 20), both outside, and
        // keeps C (-5, -10) and D (5, 10).
        const MPoint A(xmin, qa), B(xmax, qb), C(pc, ymin), D(pd, ymax);
        std::vector<MPoint> kept;
        if (graph.containsPoint(A))
            kept.push_back(A);
        if (graph.containsPoint(B))
            kept.push_back(B);
        for (const MPoint& p : {C, D}) {
            // A line through a corner meets two borders at one point. With y = 2x + 10 in the same
            // window, C repeats A at (-10, -10) and is skipped, so D (0, 10) becomes the second
            // end.
            if (kept.size() < 2 && graph.containsPoint(p) && !samePoint(p, A) && !samePoint(p, B))
                kept.push_back(p);
        }
        // Fewer than two points means the line misses the window or only touches a corner.
        if (kept.size() != 2)
            return nullptr;
        start = kept[0].x <= kept[1].x ? kept[0] : kept[1];
        end = kept[0].x <= kept[1].x ? kept[1] : kept[0];
    }
    auto segment = std::make_unique<MLineSegment>(start, end, CString());
    // The ends are still in graph units, so they are converted before the segment joins the
    // drawing.
    graph.mapElementToDrawing(*segment);
    segment->style.setWidth(20);
    segment->style.setLineStyle(MElementStyle::SolidLine);
    segment->applyStyleToChildren();
    segment->addArrows(1.0, false);
    return static_cast<MLineSegment*>(graph.addChild(segment.release()));
}
