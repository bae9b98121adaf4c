// Polynomial degree, coefficients, factors and the exact solvers of linear, quadratic and two-term
// factors; the function queries that graphs use.
#include "expression/mexpression.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"

// The answer is -1 whatever the expression and both flags, a value that no polynomial degree
// takes.
int MExpression::degree(bool, bool) const
{
    return -1;
}
MExpression& MExpression::coefficientOfDegree(MExpression& out, int, bool, bool) const
{
    out = MExpression(0);
    return out;
}
int MExpression::factorCount() const
{
    return 1;
}
// Whatever out held is replaced by one copy of this expression, in agreement with factorCount().
void MExpression::factors(std::vector<MExpression>& out)
{
    out.assign(1, *this);
}
int MExpression::solveLinear(MSolutionSet&) const
{
    return 0;
}
// Answers false and leaves the solution set as the caller passed it.
bool MExpression::solveQuadratic(MSolutionSet&) const
{
    return false;
}
bool MExpression::solveBinomial(MSolutionSet&) const
{
    return false;
}
int MExpression::horizontalAsymptote(MExpression&) const
{
    return 0;
}
MExpression MExpression::applyTo(const MExpression&) const
{
    return MExpression(0);
}
// Only reorders the arguments, since evaluate() takes the variable before the value; its success
// flag is passed on unchanged.
bool MExpression::evaluateAt(double value, double& out, char variable) const
{
    return evaluate(out, variable, value);
}
bool MExpression::findDiscontinuities(MSolutionSet&, MSolutionSet&, const MRealInterval*) const
{
    return false;
}
