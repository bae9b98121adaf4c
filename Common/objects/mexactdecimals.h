#pragma once
// Decimals as the exact rationals they name.  A teacher who types 0.3 means 3/10, but the number
// holds the nearest binary value; the solvers work on copies in which such decimals are fractions
// again, so 0.3x < 1 gives x < 10/3 rather than a rounded value.  Stored expressions keep their
// numbers.
#include <QtGlobal>

class MExpression;

// The shortest decimal of at most 12 significant digits (the digits the program writes) that lies
// within a few units in the last place of the value, as a reduced fraction with a positive
// denominator; false when there is none (a value computed as 1/3), when its parts would not fit
// 64 bits (1e-30, 1e20 and so on), or for a value that is not finite.
bool decimalAsFraction(double value, qint64& numerator, qint64& denominator);

// Every real coefficient of a term leaf whose decimal fits a fraction of 64-bit parts becomes that
// fraction (a wide one past 32 bits); the others stay as they are.  True when something changed.
bool makeDecimalsExact(MExpression& e);
