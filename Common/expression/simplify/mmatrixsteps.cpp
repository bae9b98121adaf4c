// The algebra's steps on matrix nodes: sums of equal-size matrices, products of matrices and
// scalar multiples.  The results are built unsimplified by the matrix and then tidied cell by cell.
#include "expression/mattachedobject.h"
#include "expression/mexpression.h"

namespace {

// The cell transform that goes with a step's simplifier mode.
MTransformOp cellOperation(int mode)
{
    return mode == MExpression::FactoredMode ? MTransformOp::FactoredForm : MTransformOp::ExpandedForm;
}

} // namespace

bool MExpression::addMatrixTerms(int mode)
{
    if (m_kind != Sum)
        return false;
    bool changed = false;
    for (int i = 0; i < childCount(); ++i) {
        MAttachedObject* a = child(i)->kind() == Matrix ? child(i)->attachedObject() : nullptr;
        if (!a)
            continue;
        // Bounded: every merge removes a child.
        for (int j = i + 1; j < childCount();) {
            const MAttachedObject* b = child(j)->kind() == Matrix ? child(j)->attachedObject() : nullptr;
            if (!b || !a->addInSum(*b)) {
                ++j;
                continue;
            }
            delete takeChild(j);
            a->transformParts(cellOperation(mode));
            child(i)->markRaw();
            changed = true;
        }
    }
    if (changed)
        markRaw();
    return changed;
}

bool MExpression::multiplyMatrixFactors(int mode)
{
    if (m_kind != Product)
        return false;
    bool changed = false;
    // Bounded: every step removes a child.
    for (int i = 0; i + 1 < childCount();) {
        MExpression* a = child(i);
        MExpression* b = child(i + 1);
        MAttachedObject* ma = a->kind() == Matrix ? a->attachedObject() : nullptr;
        MAttachedObject* mb = b->kind() == Matrix ? b->attachedObject() : nullptr;
        if (ma && mb && ma->multiplyInProduct(*mb)) {
            delete takeChild(i + 1);
        } else if (ma && b->kind() == TermLeaf && ma->scaleBy(*b, false)) {
            delete takeChild(i + 1);
        } else if (mb && a->kind() == TermLeaf && mb->scaleBy(*a, true)) {
            delete takeChild(i);
            ma = mb;
        } else {
            ++i;
            continue;
        }
        ma->transformParts(cellOperation(mode));
        child(i)->markRaw();
        changed = true;
    }
    if (changed)
        markRaw();
    return changed;
}
