// Term steps that stay within terms: root factors, signs, roots of the variables and derivatives.

#include "foundation/numbers/mnumeric.h"
#include "values/mterm.h"

namespace {

MTerm normalizedCopy(const MTerm& t)
{
    MTerm n(t);
    n.normalize();
    return n;
}

} // namespace

// Either side is enough: a root factor in the coefficient or one sufficiently high variable
// exponent.
bool MTerm::hasRootFactor(int index) const
{
    MTerm t = normalizedCopy(*this);
    return t.coefficientRef().hasRootFactor(index) || t.variablesRef().hasExponentAtLeast(index);
}

bool MTerm::isNonNegative() const
{
    const MTerm t = normalizedCopy(*this);
    // With real letters and even exponents the variable part cannot be negative, so the
    // coefficient decides: 3x^2 passes, 3x and -3x^2 do not.
    return !t.coefficientRef().isImaginary() && t.coefficientRef() >= MNumber(0)
        && t.variables().allExponentsEven();
}

bool MTerm::rootOfVariables(int n, MTerm& out) const
{
    // The coefficient takes no part in the root; out gets 1 in its place.
    out.setCoefficient(MNumber(1));
    const MTerm t = normalizedCopy(*this);
    const bool ok = t.variables().divideExponents(n, out.variablesRef());
    out.setNormalized(false);
    return ok;
}

void MTerm::differentiate(char letter)
{
    normalize();
    const int e = exponentOf(letter);
    if (e == 0) {
        makeZero();
        m_normalForm = Normalized;
        return;
    }
    // Power rule: the old exponent multiplies in before it is lowered, so 3x^2 becomes 6x.
    m_coefficient *= MNumber(e);
    const int index = m_variables.indexOfPlain(letter);
    // An exponent of 1 drops the entry, so 5x becomes 5 with no x^0 left behind.
    if (e - 1 == 0)
        m_variables.removeAt(index);
    else
        m_variables.entryAt(index).setExponent(e - 1);
    markRaw();
}
