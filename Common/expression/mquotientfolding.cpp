#include "expression/mquotientfolding.h"

#include "expression/mexpression.h"
#include "values/mtransformop.h"

#include <algorithm>

namespace {

// Folds each quotient that holds another one into its expanded form, the innermost first; the
// nesting left.  changed tells whether anything in e was folded.
int foldFromInside(MExpression& e, bool& changed)
{
    int nesting = 0;
    bool inner = false;
    for (int i = 0; i < e.childCount(); ++i) {
        if (MExpression* c = e.child(i))
            nesting = std::max(nesting, foldFromInside(*c, inner));
    }
    if (inner) {
        e.markRaw();
        changed = true;
    }
    if (e.kind() != MExpression::Quotient)
        return nesting;
    if (nesting == 0)
        return 1;
    MExpression folded(e);
    if (folded.transform(MTransformOp::ExpandedForm) && folded.isValid()) {
        const int left = quotientNesting(folded);
        if (left <= nesting) {
            e = std::move(folded);
            changed = true;
            return left;
        }
    }
    return nesting + 1;
}

} // namespace

int quotientNesting(const MExpression& e)
{
    int deepest = 0;
    for (int i = 0; i < e.childCount(); ++i) {
        const MExpression* c = e.child(i);
        // A leaf adds nothing, told without a call for it.
        if (c && (c->childCount() > 0 || c->kind() == MExpression::Quotient))
            deepest = std::max(deepest, quotientNesting(*c));
    }
    return deepest + (e.kind() == MExpression::Quotient ? 1 : 0);
}

void foldDeepQuotients(MExpression& e)
{
    // The fold's own transforms must not fold again: where an inner fold is refused, the level above
    // stays as deep and would start the same fold over.
    static thread_local bool folding = false;
    if (folding || quotientNesting(e) < kFoldedQuotientNesting)
        return;
    MExpression folded(e);
    bool changed = false;
    folding = true;
    foldFromInside(folded, changed);
    folding = false;
    if (changed && folded.isValid() && quotientNesting(folded) < kFoldedQuotientNesting)
        e = std::move(folded);
}
