#include "expression/simplify/mequalityshortcuts.h"

#include "expression/mexpression.h"

#include <optional>
#include <vector>

namespace {

bool isRealNumberLeaf(const MTerm& term)
{
    // Normalising keeps an empty list empty and a real coefficient real: such a leaf needs no copy.
    if (term.variables().count() == 0 && !term.coefficientRef().isImaginary())
        return true;
    std::optional<MTerm> scratch;
    if (!term.isNormalized()) {
        scratch.emplace(term);
        scratch->normalize();
    }
    const MTerm& t = scratch ? *scratch : term;
    if (t.coefficientRef().isImaginary())
        return false;
    return t.variables().count() == 0 || term.equalsInteger(0);
}

} // namespace

bool holdsOnlyRealNumbers(const MExpression& e)
{
    // A few pending nodes in place, so that a small tree allocates nothing.
    constexpr int kInPlace = 32;
    const MExpression* inPlace[kInPlace];
    std::vector<const MExpression*> spilled;
    int top = 0;
    inPlace[top++] = &e;
    while (top > 0 || !spilled.empty()) {
        const MExpression* n;
        if (!spilled.empty()) {
            n = spilled.back();
            spilled.pop_back();
        } else {
            n = inPlace[--top];
        }
        if (n->kind() == MExpression::TermLeaf) {
            if (!isRealNumberLeaf(n->term()))
                return false;
            continue;
        }
        for (int i = n->childCount() - 1; i >= 0; --i) {
            if (top < kInPlace)
                inPlace[top++] = n->child(i);
            else
                spilled.push_back(n->child(i));
        }
    }
    return true;
}
