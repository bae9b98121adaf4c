// The algebra's steps on matrix and vector nodes: sums of equal-size matrices and vectors, products
// of matrices and scalar multiples.  The results are built unsimplified by the object and then tidied
// cell by cell.
#include "expression/mattachedobject.h"
#include "expression/mexpression.h"

namespace {

// The cell transform that goes with a step's simplifier mode.
MTransformOp cellOperation(int mode)
{
    return mode == MExpression::FactoredMode ? MTransformOp::FactoredForm : MTransformOp::ExpandedForm;
}

bool isExpressionVectorKind(int kind)
{
    return kind == MExpression::Vector2D || kind == MExpression::Vector3D;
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

bool MExpression::addVectors(int mode)
{
    if (m_kind != Sum)
        return false;
    bool changed = false;
    for (int i = 0; i < childCount(); ++i) {
        MExpression* a = child(i);
        MAttachedObject* va = isExpressionVectorKind(a->kind()) ? a->attachedObject() : nullptr;
        if (!va)
            continue;
        // Bounded: every merge removes a child.
        for (int j = i + 1; j < childCount();) {
            const MExpression* b = child(j);
            if (b->kind() != a->kind() || !b->attachedObject() || !va->addInSum(*b->attachedObject())) {
                ++j;
                continue;
            }
            delete takeChild(j);
            va->transformParts(cellOperation(mode));
            a->markRaw();
            changed = true;
        }
    }
    if (changed)
        markRaw();
    return changed;
}

bool MExpression::scaleVectorFactors(int mode)
{
    if (m_kind != Product)
        return false;
    MExpression* vector = nullptr;
    for (int i = 0; i < childCount() && !vector; ++i)
        if (isExpressionVectorKind(child(i)->kind()) && child(i)->attachedObject())
            vector = child(i);
    if (!vector)
        return false;
    bool changed = false;
    // Bounded: every scaling removes a child.  A leaf before the vector is written first in each
    // component, one after it last, as the product read.
    bool beforeVector = true;
    for (int i = 0; i < childCount();) {
        MExpression* c = child(i);
        if (c == vector)
            beforeVector = false;
        if (c->kind() != TermLeaf || !vector->attachedObject()->scaleBy(*c, beforeVector)) {
            ++i;
            continue;
        }
        delete takeChild(i);
        changed = true;
    }
    if (!changed)
        return false;
    vector->attachedObject()->transformParts(cellOperation(mode));
    vector->markRaw();
    markRaw();
    return true;
}

bool MExpression::scaleVector(int mode)
{
    if (m_kind != Product || childCount() != 2)
        return false;
    const bool leafFirst = child(0)->kind() == TermLeaf && isExpressionVectorKind(child(1)->kind());
    const bool leafLast = child(1)->kind() == TermLeaf && isExpressionVectorKind(child(0)->kind());
    return (leafFirst || leafLast) && scaleVectorFactors(mode);
}
