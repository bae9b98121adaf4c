#pragma once
// Node builders and free predicates over expression trees. Every builder clears the output first,
// takes copies of its operands and leaves the result raw.

#include "foundation/objects/mpointerarray.h"

class MExpression;

// After setUnitCoefficients on both copies, mathematically equal: 3x^2y and -5x^2y share theirs.
bool haveSameVariablePart(MExpression a, MExpression b);
// False only for a constant exponent in [0, 1) that is a whole number and a constant outer exponent
// in [0, 1): the cases where taking a power out of a root loses the sign.
bool mayExtractPower(const MExpression& outer, const MExpression& exponent);
void swapExpressions(MExpression& a, MExpression& b);
// Both evaluate with no letter bound and agree in sign, zero counting as a sign of its own; false
// when either has no value.
bool expressionsHaveSameSign(const MExpression& a, const MExpression& b);
// A product holding exactly one fraction (by isFraction) and one quotient of two term leaves: the
// two are reduced crosswise and multiplied into that quotient, and the fraction factor goes.
bool mergeLoneFractionIntoQuotient(MExpression& product, bool (MExpression::*isFraction)() const);

MExpression& makeRoot(MExpression& out, const MExpression& index, const MExpression& radicand);
MExpression& makeSqrt(MExpression& out, const MExpression& radicand);
MExpression& makeLog(MExpression& out, const MExpression& base, const MExpression& argument);
MExpression& makeUnary(MExpression& out, int kind, const MExpression& child);
MExpression& makeAbs(MExpression& out, const MExpression& argument);
// side -1 from the left, 1 from the right, any other value two-sided (no fourth child).
MExpression& makeLimit(
    MExpression& out, const MExpression& a, const MExpression& b, const MExpression& c, int side);
MExpression& makeComposition(MExpression& out, const MExpression& f, const MExpression& g);
// Leibniz node: order, function, variable.
MExpression& makeDerivative(
    MExpression& out, const MExpression& function, const MExpression& variable, int order);
MExpression& makeDerivative(
    MExpression& out, const MExpression& function, const MExpression& variable, const MExpression& order);
// Lagrange node: order, function and the argument, left out when it is 0.
MExpression& makeLagrangeDerivative(
    MExpression& out, const MExpression& function, const MExpression& argument, const MExpression& order);
MExpression& makeLagrangeDerivativeN(
    MExpression& out, const MExpression& function, const MExpression& argument, int order);
// A quotient as its two parts; any other tree over 1.
void splitFraction(const MExpression& e, MExpression& numerator, MExpression& denominator);
