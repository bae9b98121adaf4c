#pragma once
// Free helpers of polynomial factoring and of the factored normal form. The node rewrites themselves
// are members of MExpression (factor, simplifyFactored, ...).

#include "values/mnumber.h"

class CPtrList;
class MExpression;
class MTransformOptions;

// The greatest common factor of two expressions, written into out and returned.
MExpression& expressionGcd(MExpression& out, const MExpression& a, const MExpression& b);
// The smaller of two exponents term by term (n + 2 and n + 3 give n + 2); false when no two terms
// have the same variable part.
bool minimumExponent(const MExpression& a, const MExpression& b, MExpression& out);
// first + second with its common factor taken out; true, with out set, when that gives a product.
// The groups are taken by value: each is factored and moved into the sum.
bool factorGroupPair(MExpression first, MExpression second, MExpression& out);

// The factor that makes the denominator rational when multiplied in; false when there is none.
bool rationalizingFactor(const MExpression& denominator, MExpression& factor, MTransformOptions* options);

// a·x² + b·x + c = (p·x + q)(r·x + s). Integer coefficients go through the integer polynomial; the
// others are searched over the factor pairs of a and c (a fraction has only its first pair), and the
// four factors found are real. False when a or c is 0 on the search route.
bool factorQuadratic(MNumber a, MNumber b, MNumber c, MNumber* p, MNumber* q, MNumber* r, MNumber* s);
bool factorQuadraticOverIntegers(
    MNumber a, MNumber b, MNumber c, MNumber* p, MNumber* q, MNumber* r, MNumber* s);
// a·x³ + b·x² + c·x + d = (p·x + q)(r·x² + s·x + t); integers through splitCubicOverIntegers, other
// kinds searched over the factor pairs of a and d (false when a or d is 0).
bool factorCubic(
    MNumber a, MNumber b, MNumber c, MNumber d, MNumber* p, MNumber* q, MNumber* r, MNumber* s, MNumber* t);
// The first integer linear factor found, whether or not the quadratic left splits further.
bool splitCubicOverIntegers(int a, int b, int c, int d, int& p, int& q, int& r, int& s, int& t);
// The same split only when it is the whole factorisation over the integers: exactly one linear
// factor, the quadratic left irreducible (x³ - 1 gives (x - 1)(x² + x + 1); x³ - 6x² + 11x - 6,
// with three linear factors, gives false). With d = 0 the linear factor is g·x, g the content.
// Coefficients not all of the integer kind go to factorCubic.
bool factorCubicOverIntegers(
    MNumber a, MNumber b, MNumber c, MNumber d, MNumber* p, MNumber* q, MNumber* r, MNumber* s, MNumber* t);
// Negates the MIntegerPolynomial factors whose constant (byConstantTerm) or leading coefficient is
// negative, when there is an even number of them, so that the product keeps its value.
void normalizeFactorSigns(CPtrList& factors, bool byConstantTerm);
