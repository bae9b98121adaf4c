/*
 * Gives null for every expression; nothing is allocated for the caller.
 */
#include "expression/msubscriptexpression.h"

#include "expression/mexpression.h"

MMathObject* makeSubscriptObject(const MExpression&)
{
    return nullptr;
}
