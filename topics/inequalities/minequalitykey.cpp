#include "minequalitykey.h"

#include "graphs/mlinegraph.h"

#include <cmath>

using equationkit::Rational;

namespace inequalitykit {

int relationWith(bool less, bool inclusive)
{
    if (less)
        return inclusive ? MInequality::LessOrEqual : MInequality::Less;
    return inclusive ? MInequality::GreaterOrEqual : MInequality::Greater;
}

bool isLess(int relation)
{
    return relation == MInequality::Less || relation == MInequality::LessOrEqual;
}

bool isInclusive(int relation)
{
    return relation == MInequality::LessOrEqual || relation == MInequality::GreaterOrEqual;
}

bool exactSolution(
    const equationkit::Side& letterSide, const Rational& c, int relation, bool letterFirst, Exact& out)
{
    const Rational p = letterSide.p();
    if (p.isZero())
        return false;
    bool less = isLess(relation);
    // c rel L reads L rel' c with the direction turned.
    if (!letterFirst)
        less = !less;
    // Dividing by a negative coefficient turns it once more.
    if (p.isNegative())
        less = !less;
    out.relation = relationWith(less, isInclusive(relation));
    out.value = (c - letterSide.q()) / p;
    return true;
}

bool solvedKey(
    const MInequality& printed, const MExpression& x, const Exact& exact, int format, MInequality& key)
{
    MInequality solved;
    if (!printed.solve(solved))
        return false;
    if (solved.relationCode() != exact.relation)
        return false;
    if (!(solved.leftRef() == x))
        return false;
    double v = 0;
    const MExpression& value = solved.rightRef();
    if (value.hasVariables(true) || !value.evaluate(v) || !std::isfinite(v))
        return false;
    if (std::fabs(v - exact.value.value()) > 1e-9 * std::max(1.0, std::fabs(v)))
        return false;
    if (format == equationkit::Decimals) {
        const int places = exact.value.decimalPlaces();
        if (places < 0 || places > 3)
            return false;
    }
    // The key prints the exact value in the question's format (a decimal as a decimal, an improper
    // fraction as the fraction), so nothing the solver rounded reaches it.
    key = MInequality(x, exact.relation, equationkit::numberExpression(exact.value, format));
    return true;
}

MLineGraph numberLine(const Exact& solution, int lowMargin, double widthInches)
{
    const int v = int(solution.value.num() / solution.value.den());
    MLineGraph line;
    line.setRangeAndWidth(v - lowMargin, v - lowMargin + 10, widthInches);
    const double b = solution.value.value();
    if (isLess(solution.relation))
        line.addInterval(MInterval(false, -MInterval::kInfinity, b, isInclusive(solution.relation)));
    else
        line.addInterval(MInterval(isInclusive(solution.relation), b, MInterval::kInfinity, false));
    return line;
}

} // namespace inequalitykit
