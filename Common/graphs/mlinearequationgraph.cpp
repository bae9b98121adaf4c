/*
 * Turns the integer coefficients of a line into a curve on a coordinate plane, choosing between a
 * function of x and a vertical line by whether b is zero. The same plotting serves a plane the
 * caller already has and a new one built here, where the line is recoloured after it is plotted.
 */
#include "graphs/mlinearequationgraph.h"

#include "expression/mexpression.h"
#include "graphs/mgeometrygraph.h"
#include "objects/mbinaryrelation.h"
#include "objects/mlinearequation.h"

MShape* plotLinearEquation(MGeometryGraph& graph, const MLinearEquation& equation, int colour, double minStep,
    const MRealInterval* domain)
{
    int a = 0, b = 0, c = 0;
    equation.coefficients(a, b, c);
    if (b != 0) {
        MEquation form;
        equation.toSlopeInterceptForm(form);
        return graph.plotExpression(
            form.rightSide(), colour, 0xFF0000, true, false, false, false, minStep, domain);
    }
    if (a == 0)
        return nullptr;
    // Here b is 0 and a is not, so the division is defined. Dividing expressions rather than ints
    // puts 2x = 7 at 3.5, not 3.
    const MExpression value = MExpression(c) / MExpression(a);
    return graph.plotExpression(value, colour, 0xFF0000, false, false, false, false, minStep, domain);
}

std::unique_ptr<MGeometryGraph> makeLinearEquationGraph(const MLinearEquation& equation, int xmin, int xmax,
    int ymin, int ymax, double height, double width, bool axisNames, bool grid, bool equalScale,
    bool tickLabels, const CString& name, int colour)
{
    auto graph = std::make_unique<MGeometryGraph>(xmin, xmax, ymin, ymax, height, width, axisNames, grid,
        equalScale, tickLabels, name, MGeometryGraph::PlainNumbers, MGeometryGraph::PlainNumbers, false);
    if (MShape* line = plotLinearEquation(*graph, equation, 0xAA0000, 0.01, nullptr))
        line->setColor(colour, nullptr, true);
    return graph;
}
