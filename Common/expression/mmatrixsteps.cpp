// The algebra's steps on matrix nodes: sums of equal-size matrices, products of matrices and
// scalar multiples.  The results are built unsimplified by the matrix and then tidied cell by cell.
#include "expression/mexpression.h"
#include "objects/mmatrix.h"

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
        MMatrix* a = child(i)->matrix();
        if (!a)
            continue;
        // Bounded: every merge removes a child.
        for (int j = i + 1; j < childCount();) {
            const MMatrix* b = child(j)->matrix();
            if (!b || !MMatrix::add(*a, *b, *a)) {
                ++j;
                continue;
            }
            delete takeChild(j);
            a->transformCells(cellOperation(mode));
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
        MMatrix* ma = a->matrix();
        MMatrix* mb = b->matrix();
        if (ma && mb && MMatrix::multiply(*ma, *mb, *ma)) {
            delete takeChild(i + 1);
        } else if (ma && b->kind() == TermLeaf) {
            ma->multiplyCellsInPlace(*b);
            delete takeChild(i + 1);
        } else if (mb && a->kind() == TermLeaf) {
            *mb = MMatrix(*a, *mb);
            delete takeChild(i);
            ma = mb;
        } else {
            ++i;
            continue;
        }
        ma->transformCells(cellOperation(mode));
        child(i)->markRaw();
        changed = true;
    }
    if (changed)
        markRaw();
    return changed;
}
