/*
 * Builds expression trees directly in code, without going through the text reader. The builders
 * that take subtrees copy them, so one subtree can serve in several places.
 */
#pragma once
// Small tree builders shared by the pass tests.

#include "expression/mexpression.h"

#include <functional>

namespace passtest {

inline MExpression v(char letter, int exponent = 1)
{
    return MExpression(MTerm(letter, exponent));
}
inline MExpression n(int value)
{
    return MExpression(MTerm(value));
}
inline MExpression frac(int a, int b)
{
    return MExpression(MTerm(MNumber(a, b, false, false)));
}
inline MExpression root(const MExpression& index, const MExpression& radicand)
{
    return MExpression(MExpression::Root, new MExpression(index), new MExpression(radicand));
}
inline MExpression pw(const MExpression& base, const MExpression& exponent)
{
    return MExpression(MExpression::Power, new MExpression(base), new MExpression(exponent));
}
// A product node of exactly these factors, not flattened.
inline MExpression product(std::initializer_list<MExpression> factors)
{
    MExpression p;
    p.setKind(MExpression::Product);
    for (const MExpression& f : factors)
        p.appendCopy(f);
    // Marked after the factors are in, so that a later transform works on the node instead of
    // taking it as already in normal form.
    p.markRaw();
    return p;
}

} // namespace passtest
