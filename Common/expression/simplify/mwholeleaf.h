#pragma once
// Reading a whole number from a leaf, the one test every rule makes of its numbers.
#include "expression/mexpression.h"

// The whole number a term leaf stores: a real coefficient of the whole-number kind and no letter,
// read as it stands, whatever the leaf's and the term's states (the caller asks those it needs).
// n is set only when true.
inline bool storedWholeNumber(const MExpression& e, int& n)
{
    if (e.kind() != MExpression::TermLeaf)
        return false;
    const MTerm& term = e.term();
    const MNumber& k = term.coefficientRef();
    if (k.kind() != MNumber::Integer || k.isImaginary() || term.variables().count() != 0)
        return false;
    n = k.integer();
    return true;
}

// storedWholeNumber of a normalised term, whose coefficient is its value.
inline bool normalizedWholeNumber(const MExpression& e, int& n)
{
    return e.kind() == MExpression::TermLeaf && e.term().isNormalized() && storedWholeNumber(e, n);
}

// A term leaf equal to the whole number n.
inline bool leafEquals(const MExpression& e, int n)
{
    return e.kind() == MExpression::TermLeaf && e.equalsInteger(n);
}
