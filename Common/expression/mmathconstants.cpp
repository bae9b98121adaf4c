/*
 * Hands out shared constant numbers, terms and expressions by reference, so callers need not build
 * them again. Each object is built on the first call of its accessor and stays valid until static
 * destruction at exit. The references are const: a caller that wants to change a value works on
 * its own copy.
 */
#include "expression/mmathconstants.h"

#include "expression/mexpression.h"
#include "values/mnumber.h"
#include "values/mterm.h"

// Function-local statics: thread-safe construction, destroyed at exit in reverse order of creation.
const MNumber& numberZero()
{
    static const MNumber n(0);
    return n;
}
const MNumber& numberOne()
{
    static const MNumber n(1);
    return n;
}
const MNumber& numberMinusOne()
{
    static const MNumber n(-1);
    return n;
}
const MNumber& numberI()
{
    // The flag is what separates this value from numberOne, which is built from the same 1.
    static const MNumber n(1, true);
    return n;
}

const MTerm& termZero()
{
    static const MTerm t(MNumber(0));
    return t;
}
const MTerm& termOne()
{
    static const MTerm t(MNumber(1));
    return t;
}
const MTerm& termMinusOne()
{
    static const MTerm t(MNumber(-1));
    return t;
}
const MTerm& termI()
{
    static const MTerm t(MNumber(1, true));
    return t;
}
const MTerm& termE()
{
    // Held as the variable letter e to the power 1, not as a decimal number, so it stays exact.
    static const MTerm t(MVariableEntry('e', 1));
    return t;
}

const MExpression& expressionZero()
{
    static const MExpression e(0);
    return e;
}
const MExpression& expressionOne()
{
    static const MExpression e(1);
    return e;
}
const MExpression& expressionTwo()
{
    static const MExpression e(2);
    return e;
}
const MExpression& expressionThree()
{
    static const MExpression e(3);
    return e;
}
const MExpression& expressionFour()
{
    static const MExpression e(4);
    return e;
}
const MExpression& expressionTen()
{
    static const MExpression e(10);
    return e;
}
const MExpression& expressionMinusOne()
{
    static const MExpression e(-1);
    return e;
}
const MExpression& expressionI()
{
    // termI finishes construction before this expression does, and so is destroyed after it.
    static const MExpression e(termI());
    return e;
}
const MExpression& expressionE()
{
    static const MExpression e(termE());
    return e;
}
