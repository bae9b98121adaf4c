#pragma once
// The exact solvers of expression = 0 that give solution sets: polynomials of degree one and two,
// two-term polynomials, radicals, exponentials, logarithms, trigonometric functions and absolute
// values, the roots and undefined points of an expression, and the discontinuities of a function
// (objects/mpolynomialsolvers.cpp, objects/mequationsolvers.cpp, objects/mrelationsolve.cpp).
// Equations and inequalities call them through their own solve.
#include "expression/mexpression.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"

// 0 not linear; 1 solved; 2 solved and the coefficient of the variable is a negative number.
int solveLinear(const MExpression& e, MSolutionSet& out);
bool solveQuadratic(const MExpression& e, MSolutionSet& out);
// a x^n + c.
bool solveBinomial(const MExpression& e, MSolutionSet& out);
// The removable points (holes) and the non-removable ones (vertical asymptotes) in the domain; false
// when they cannot be found within one work budget.
bool findDiscontinuities(
    const MExpression& e, MSolutionSet& removable, MSolutionSet& nonRemovable, const MRealInterval* domain);
// Each frees the first node of its kind, undoes the function on the isolated value and solves what
// is left.
bool solveRadical(const MExpression& e, MSolutionSet& out);
bool solveExponential(const MExpression& e, MSolutionSet& out);
bool solveLogarithmic(const MExpression& e, MSolutionSet& out);
bool solveTrigonometric(const MExpression& e, MSolutionSet& out, bool degrees);

// The general solutions of f(theta) = value for the function (0 sin, 1 cos, 2 tan, 3 csc, 4 sec,
// 5 cot): each principal angle plus the letter times the period, in degrees or radians; angles that
// are not whole degrees are rounded to places decimals when places is 1 or more. False when nothing
// was stored; *error (may be null) then tells a bad function code or a value without a number from
// a value outside the function's range.
bool solveBasicTrigEquation(int function, const MExpression& value, MSolutionSet* set, bool degrees,
    int places, char letter, bool* error);

// The roots of e = 0 within the domain (null: all reals), the values where e is undefined left out;
// false, with out untouched, when they cannot be found.
bool solveRoots(const MExpression& e, MSolutionSet& out, const MRealInterval* domain);
// The points within the domain where a denominator of e vanishes or a power of it is 0^0; a point
// that cannot be found adds nothing.
MSolutionSet& undefinedPoints(const MExpression& e, MSolutionSet& out, const MRealInterval* domain);
// e = 0 through both signs of its first absolute value, each case keeping the roots where the
// argument has the sign it assumed. False, with out untouched, without an absolute value, when a
// case cannot be solved, or when the answer is a range no solution set holds (|2x - 1| = 1 - 2x).
bool solveWithAbsoluteValue(const MExpression& e, MSolutionSet& out);
