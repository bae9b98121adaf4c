#pragma once
// The maths objects a container holds (relations, solution sets, pairs and tuples) are registered
// with it from objects/mheldobjects.cpp; what needs their classes is declared here.
#include "notation/mmathobject.h"

// The expression to plot: inTermsOfX 1 when out is y as a function of x, 0 when it is x as a
// function of y.  An expression in y alone is read as x = f(y); an equation needs x or y alone
// on one side.  False with message set ("Too many variables", "Isolate x or y on one side")
// when given, and for other kinds.
bool graphExpression(const MMathObject& object, MExpression& out, int& inTermsOfX, CString* message);
