/*
 * Turns angle labels that are linear in x into the range of whole x that keeps each measure
 * between 0 and its bound, then counts or draws values of that range near an answer. Each label
 * narrows one shared interval, so their order does not matter.
 */
#include "mangleequations.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

double valueAt(const MExpression& e, double x)
{
    double v = std::nan("");
    e.evaluate(v, 'x', x);
    return v;
}

} // namespace

MPossibleX possibleValuesOfX(const std::vector<MAngleLabel>& labels)
{
    // Far past any answer a set draws, and well inside an int.
    double lo = -1e6;
    double hi = 1e6;
    for (const MAngleLabel& label : labels) {
        // Two samples give the line c + hx: for 2x + 10, c is 10 and h is 2, and a bound of 90
        // allows -5 < x < 40, so x runs from -4 to 39.
        const double c = valueAt(*label.expression, 0.0);
        const double h = valueAt(*label.expression, 1.0) - c;
        if (!std::isfinite(c) || !std::isfinite(h))
            return {};
        if (std::fabs(h) < 1e-12) {
            if (c <= 0.0 || c >= label.below)
                return {};
            continue;
        }
        // 0 < c + h x < below, an open interval of x.
        double a = -c / h;
        double b = (label.below - c) / h;
        if (a > b)
            std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
    MPossibleX out;
    // Whole values strictly inside (lo, hi).
    out.lo = int(std::floor(lo)) + 1;
    out.hi = int(std::ceil(hi)) - 1;
    return out;
}

int MPossibleX::othersNear(int answer, int reach) const
{
    const int from = std::max(lo, answer - reach);
    const int to = std::min(hi, answer + reach);
    if (to < from)
        return 0;
    // The answer is taken off the count when it falls in the clipped range.
    return to - from + 1 - (answer >= from && answer <= to ? 1 : 0);
}

int MPossibleX::drawNear(int answer, int reach) const
{
    const int from = std::max(lo, answer - reach);
    const int to = std::min(hi, answer + reach);
    return to < from ? answer : randomInt(from, to);
}
