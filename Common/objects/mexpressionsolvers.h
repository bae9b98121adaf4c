#pragma once
// The exact solvers of expression = 0 that give solution sets: polynomials of degree one and two,
// two-term polynomials, radicals, exponentials, logarithms and trigonometric functions, and the
// discontinuities of a function (objects/mpolynomialsolvers.cpp, objects/mequationsolvers.cpp).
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
