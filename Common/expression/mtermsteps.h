#pragma once
// Algebra steps on one term that build expression trees (the term itself stays in values/).
// Subscripted variables are carried through as variables of their own.
#include "expression/mexpression.h"
#include "values/mterm.h"

class MTransformOptions;

// term equals outside times the index-th root of inside; options may turn off |x| wrapping.
void extractTermRoot(const MTerm& term, int index, MExpression& outside, MExpression& inside,
    const MTransformOptions* options);
// The factor that makes term a perfect index-th power.
MExpression termRationalizingFactor(const MTerm& term, int index);
MExpression raiseTerm(const MTerm& term, const MExpression& exponent);
// The rational logarithm of term to the base term, when there is one.
bool termLogToBase(const MTerm& term, const MTerm& base, MExpression& out);
// A single variable's exponent moved out into out (the term keeps the variable to the first power).
bool takeTermExponent(MTerm& term, MExpression& out);
MExpression substituteInTerm(const MTerm& term, char letter, const MExpression& value, bool dropUnitFactor);
// Nested two-factor products of primes and single variables; -12x^2 gives ((-1 2^2) 3) x^2.
void termFactorForm(const MTerm& term, MExpression& out, bool usePowers);
