#include "expression/simplify/mcoprimelinear.h"

#include "expression/mexpression.h"
#include "values/msymbolcode.h"

#include <cstdlib>
#include <numeric>

namespace {

// e and pi are numbers that the factoring rules treat apart.
bool isPlainLetter(const MVariableEntry& v)
{
    return !v.hasSubscript() && v.symbol() != 'e' && v.symbol() != static_cast<char>(SymbolPi);
}

} // namespace

bool isCoprimeLinear(const MExpression& e)
{
    if (e.kind() != MExpression::Sum || e.childCount() != 2)
        return false;
    long long a = 0, b = 0;
    bool haveA = false, haveB = false;
    for (int i = 0; i < 2; ++i) {
        const MExpression& leaf = *e.child(i);
        if (leaf.kind() != MExpression::TermLeaf)
            return false;
        const MTerm& term = leaf.term();
        const MNumber& k = term.coefficientRef();
        if (!term.isNormalized() || k.kind() != MNumber::Integer || k.isImaginary() || term.isImaginary())
            return false;
        const MVariableList& v = term.variables();
        if (v.count() == 0 && !haveA) {
            a = k.integer();
            haveA = true;
        } else if (v.count() == 1 && !haveB && isPlainLetter(v.entryAt(0)) && v.entryAt(0).exponent() == 1) {
            b = k.integer();
            haveB = true;
        } else {
            return false;
        }
    }
    return haveA && haveB && a != 0 && b != 0 && std::gcd(std::llabs(a), std::llabs(b)) == 1;
}
