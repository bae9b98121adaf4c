// The largest power of one term contained in another, for the steps that gather equal bases in
// products and quotients.

#include "foundation/numbers/mnumeric.h"
#include "values/mterm.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Exact while the parts fit in 32 bits; MNumber turns a larger result into the real kind.
MNumber powerOf(MNumber base, int n)
{
    MNumber result(1);
    while (n > 0) {
        if (n & 1)
            result *= base;
        n >>= 1;
        if (n > 0)
            base *= base;
    }
    return result;
}

// The count of a real coefficient: log T / log B must be a whole number. The first three powers are
// compared directly because the logarithms of values near 1 lose the digits the test needs.
int realPowerCount(double t, double b)
{
    if (approxEqual(t, b))
        return 1;
    if (approxEqual(t, b * b))
        return 2;
    if (approxEqual(t, b * b * b))
        return 3;
    const double n = std::log(t) / std::log(b);
    if (!std::isfinite(n) || !isNearInteger(n, 400))
        return 0;
    return roundToInt(n);
}

} // namespace

int extractPower(MTerm& term, MTerm base)
{
    term.normalize();
    base.normalize();
    const MVariableList& tv = term.variables();
    const MVariableList& bv = base.variables();

    // 64-bit: INT_MIN / -1 and the products below stay defined.
    long long variableBound = -1;
    std::vector<int> termIndex(static_cast<size_t>(bv.count()), -1);
    if (tv.isEmpty() && !bv.isEmpty())
        return 0;
    for (int i = 0; i < bv.count(); ++i) {
        int index = -1;
        // x_1 and x_2 are different variables: the subscript takes part in the match.
        if (!tv.findEntry(bv.entryAt(i), index))
            return 0;
        const long long be = bv.entryAt(i).exponent();
        const long long te = tv.entryAt(index).exponent();
        if (be == 0)
            return 0;
        const long long t = te / be;
        // A count below 1 would multiply by the base instead of dividing: x^3 holds no (x^-1)^k.
        if (t < 1)
            return 0;
        variableBound = variableBound < 0 ? t : std::min(variableBound, t);
        termIndex[static_cast<size_t>(i)] = index;
    }

    MNumber tc = term.coefficient();
    MNumber bc = base.coefficient();
    const bool termImaginary = tc.isImaginary();
    const bool baseImaginary = bc.isImaginary();
    tc.clearImaginary();
    bc.clearImaginary();
    if (tc.isUndefined() || bc.isUndefined() || bc.isZero())
        return 0;

    long long coefficientBound = -1;
    if (tc.kind() == MNumber::Integer && bc.kind() == MNumber::Integer) {
        const long long a = std::llabs(static_cast<long long>(bc.integer()));
        long long b = std::llabs(static_cast<long long>(tc.integer()));
        if (b < a)
            return 0;
        if (a >= 2) {
            if (b % a != 0)
                return 0;
            // b < 2^31 and a >= 2: at most 31 rounds.
            long long count = 0;
            while (b % a == 0 && b != 0 && (variableBound < 0 || count < variableBound)) {
                b /= a;
                ++count;
            }
            coefficientBound = count;
        }
    } else if (tc.kind() == MNumber::Real && bc.kind() == MNumber::Real) {
        coefficientBound = realPowerCount(std::fabs(tc.value()), std::fabs(bc.value()));
    }
    // 0.4 in 2.5 gives the count -1: like a negative variable count it would multiply.
    if (coefficientBound == 0 || coefficientBound < -1)
        return 0;
    if (coefficientBound < 0 && variableBound < 0)
        return 0;
    long long n = coefficientBound < 0 ? variableBound
        : variableBound < 0            ? coefficientBound
                                       : std::min(coefficientBound, variableBound);
    if (n < 1 || n > INT_MAX)
        return 0;

    // Only i^4k is real, and only i^(4k+1) leaves i.
    bool clearTermImaginary = false;
    if (baseImaginary && !termImaginary) {
        n -= n % 4;
        if (n < 1)
            return 0;
    } else if (baseImaginary && termImaginary) {
        n -= (n - 1) % 4;
        clearTermImaginary = true;
    }

    MNumber coefficient;
    if (tc.kind() != MNumber::Real && bc.kind() != MNumber::Real) {
        coefficient = tc / powerOf(bc, static_cast<int>(n));
    } else {
        const double value = tc.value() / std::pow(bc.value(), static_cast<double>(n));
        if (!std::isfinite(value))
            return 0;
        coefficient = MNumber(value);
    }
    // A power so large that its value left the doubles would make the term 0 or undefined.
    if (coefficient.isUndefined() || !std::isfinite(coefficient.value()) || coefficient.isZero())
        return 0;
    if (termImaginary && !clearTermImaginary)
        coefficient.setImaginary();

    MTerm result(term);
    result.setCoefficient(coefficient);
    MVariableList& rv = result.variablesRef();
    for (int i = 0; i < bv.count(); ++i) {
        MVariableEntry& entry = rv.entryAt(termIndex[static_cast<size_t>(i)]);
        entry.setExponent(static_cast<int>(entry.exponent() - bv.entryAt(i).exponent() * n));
    }
    rv.setNormalized(false);
    result.setNormalized(false);
    result.normalize();
    term = result;
    return static_cast<int>(n);
}
