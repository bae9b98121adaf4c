#pragma once
// Tree builders for the layout and markup tests: every node is fresh, and the parent it is handed
// to owns it.
#include "expression/mexpression.h"

namespace testsupport::nodetrees {

inline MExpression* t(const char* term)
{
    return new MExpression(MTerm(term));
}
inline MExpression* n(int value)
{
    return new MExpression(MTerm(value));
}
inline MExpression* node(
    int kind, MExpression* a, MExpression* b = nullptr, MExpression* c = nullptr, MExpression* d = nullptr)
{
    auto* e = new MExpression(kind, a, b);
    e->appendChild(c);
    e->appendChild(d);
    return e;
}

} // namespace testsupport::nodetrees
