#pragma once
// Small tree builders and a structural writer for the tests of the rewriting steps: the writer shows
// every node, so a test sees the shape a step left, not only its value.

#include "expression/mexpression.h"
#include "foundation/text/cstring.h"

#include <initializer_list>
#include <string>

namespace coretrees {

inline MExpression leaf(const char* term)
{
    return MExpression(MTerm(term));
}
inline MExpression num(int n)
{
    return MExpression(MTerm(n));
}
inline MExpression frac(int a, int b)
{
    return MExpression(MTerm(MNumber(a, b, false, false)));
}
inline MExpression node(int kind, std::initializer_list<MExpression> children)
{
    MExpression e(kind, nullptr, nullptr);
    for (const MExpression& c : children)
        e.appendCopy(c);
    e.markRaw();
    return e;
}
inline MExpression prod(std::initializer_list<MExpression> c)
{
    return node(MExpression::Product, c);
}
inline MExpression sum(std::initializer_list<MExpression> c)
{
    return node(MExpression::Sum, c);
}
inline MExpression quot(const MExpression& a, const MExpression& b)
{
    return node(MExpression::Quotient, {a, b});
}
inline MExpression power(const MExpression& a, const MExpression& b)
{
    return node(MExpression::Power, {a, b});
}
inline MExpression sqrtOf(const MExpression& a)
{
    return node(MExpression::Root, {num(2), a});
}

// Term leaves as their normalised term text, other nodes as kind(children); "ILLEGAL" for -99.
inline std::string shape(const MExpression& e)
{
    if (!e.isLegal())
        return "ILLEGAL";
    if (e.kind() == MExpression::TermLeaf) {
        MTerm t(e.term());
        t.normalize();
        return t.text().constData();
    }
    std::string out = MExpression::kindName(e.kind());
    out += '(';
    for (int i = 0; i < e.childCount(); ++i) {
        if (i > 0)
            out += ", ";
        out += shape(*e.child(i));
    }
    return out + ')';
}

} // namespace coretrees
