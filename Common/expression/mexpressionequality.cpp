// Mathematical equality: two trees are equal when their expanded normal forms are. Copies are
// simplified, never the operands, so comparing is free of side effects and symmetric.

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"

#include <vector>

namespace {

bool constantPowers(const MExpression& a, const MExpression& b)
{
    return a.kind() == MExpression::Power && b.kind() == MExpression::Power && !a.hasVariables(false)
        && !b.hasVariables(false);
}

// Normal-form trees: sums and products match children in any order, everything else in order.
bool sameNormalForm(const MExpression& a, const MExpression& b)
{
    if (a.kind() != b.kind() || !a.isLegal() || !b.isLegal() || a.childCount() != b.childCount())
        return false;
    if (a.kind() == MExpression::TermLeaf)
        return a.term() == b.term();
    const int n = a.childCount();
    if (a.kind() == MExpression::Sum || a.kind() == MExpression::Product) {
        std::vector<bool> used(size_t(n), false);
        for (int i = 0; i < n; ++i) {
            bool found = false;
            for (int j = 0; j < n && !found; ++j) {
                if (!used[size_t(j)] && sameNormalForm(*a.child(i), *b.child(j))) {
                    used[size_t(j)] = true;
                    found = true;
                }
            }
            if (!found)
                return false;
        }
        return true;
    }
    for (int i = 0; i < n; ++i) {
        if (!sameNormalForm(*a.child(i), *b.child(i)))
            return false;
    }
    return true;
}

} // namespace

bool MExpression::operator==(const MExpression& other) const
{
    if (m_kind == TermLeaf && other.m_kind == TermLeaf)
        return m_term == other.m_term;
    if (isIdenticalTo(other))
        return true;
    if (constantPowers(*this, other)) {
        double x = 0.0, y = 0.0;
        return evaluate(x) && other.evaluate(y) && approxEqual(x, y, 4);
    }
    MExpression a(*this);
    MExpression b(other);
    if (a.m_state != NormalA) {
        a.splitFractionLeaves();
        a.simplifyExpanded(nullptr);
    }
    if (b.m_state != NormalA) {
        b.splitFractionLeaves();
        b.simplifyExpanded(nullptr);
    }
    if (sameNormalForm(a, b))
        return true;
    // Without a polynomial gcd two forms of one rational function can differ (x^2-1)/(x-1) and
    // x+1); crossing the fraction bars decides it exactly.
    if (!a.isValid() || !b.isValid() || (a.m_kind != Quotient && b.m_kind != Quotient))
        return false;
    auto part = [](const MExpression& e, int i) {
        if (e.m_kind == Quotient)
            return MExpression(*e.child(i));
        return i == 0 ? MExpression(e) : MExpression(1);
    };
    MExpression left = part(a, 0) * part(b, 1);
    MExpression right = part(b, 0) * part(a, 1);
    MExpression difference = left - right;
    difference.simplifyExpanded(nullptr);
    return difference.kind() == TermLeaf && difference.equalsInteger(0);
}
