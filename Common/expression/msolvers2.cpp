// Isolation of one node and the radical, exponential, logarithmic and trigonometric solvers.
#include "expression/mexpression.h"
#include "objects/msolutionset.h"

bool MExpression::contains(const MExpression&) const
{
    return false;
}
// Answers 0 without writing the output expression, which therefore still holds what the caller put
// there.
int MExpression::isolate(const MExpression&, MExpression&) const
{
    return 0;
}
bool MExpression::solveRadical(MSolutionSet&) const
{
    return false;
}
bool MExpression::solveExponential(MSolutionSet&) const
{
    return false;
}
bool MExpression::solveLogarithmic(MSolutionSet&) const
{
    return false;
}
// Not const, unlike the solvers around it, yet the tree stays as it was and false reports that.
bool MExpression::combineLogarithms()
{
    return false;
}
bool MExpression::solveTrigonometric(MSolutionSet&, bool) const
{
    return false;
}
