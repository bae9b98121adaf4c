// The numbers of a product gathered into one coefficient or one numeric fraction in front. Each step
// acts on a product only, changes it in place and leaves every other kind of node alone.

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"

#include <vector>

namespace {

bool isLeaf(const MExpression* e)
{
    return e && e->kind() == MExpression::TermLeaf;
}

// A leaf carrying a variable; a lone imaginary unit is a number here.
bool isVariableLeaf(const MExpression* e)
{
    return isLeaf(e) && e->term().hasVariables(false);
}

// The only leaf with variables, or -1 when there is none or more than one.
int singleVariableLeaf(const MExpression& product)
{
    int found = -1;
    for (int i = 0; i < product.childCount(); ++i) {
        if (!isVariableLeaf(product.child(i)))
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

int firstRealNumber(const MExpression& product, int from)
{
    for (int i = from; i < product.childCount(); ++i) {
        if (product.child(i)->isRealConstantLeaf())
            return i;
    }
    return -1;
}

void multiplyLeaf(MExpression& target, const MTerm& factor)
{
    target.termRef() *= factor;
    target.markRaw();
}

} // namespace

void MExpression::mergeNumericFactors()
{
    if (m_kind != Product)
        return;
    int used = firstRealNumber(*this, 0);
    // A leading -1 is the sign of the product as written and stays on its own.
    if (used == 0 && child(0)->term().equalsInteger(-1))
        used = firstRealNumber(*this, 1);
    if (used < 0)
        return;
    for (int j = childCount() - 1; j > used; --j) {
        if (!child(j)->isRealConstantLeaf())
            continue;
        multiplyLeaf(*child(used), child(j)->term());
        delete takeChild(j);
        markRaw();
    }
    const int target = singleVariableLeaf(*this);
    if (target >= 0) {
        multiplyLeaf(*child(target), child(used)->term());
        delete takeChild(used);
        markRaw();
    }
    unwrapSingleChild();
}

void MExpression::mergeNumericFractions()
{
    if (m_kind != Product)
        return;
    int first = -1;
    for (int i = 0; i < childCount() && first < 0; ++i) {
        if (child(i)->isRealNumberFraction())
            first = i;
    }
    if (first < 0)
        return;
    MExpression* target = child(first);
    bool merged = false;
    for (int j = childCount() - 1; j > first; --j) {
        MExpression* f = child(j);
        if (!f->isRealNumberFraction())
            continue;
        multiplyLeaf(*target->child(0), f->child(0)->term());
        multiplyLeaf(*target->child(1), f->child(1)->term());
        delete takeChild(j);
        merged = true;
    }
    if (merged) {
        target->markRaw();
        target->arrangeFactors(false);
        markRaw();
    }
    unwrapSingleChild();
}

void MExpression::absorbNumericFactorsIntoFraction()
{
    if (m_kind != Product)
        return;
    MExpression* target = nullptr;
    for (int i = 0; i < childCount() && !target; ++i) {
        if (child(i)->isRealNumberFraction())
            target = child(i);
    }
    for (int i = 0; i < childCount() && !target; ++i) {
        MExpression* q = child(i);
        if (q->m_kind == Quotient && q->childCount() == 2 && q->child(0)->isRealConstantLeaf())
            target = q;
    }
    if (!target)
        return;
    const int number = firstRealNumber(*this, 0);
    if (number >= 0) {
        // One number per call; the pass calls again for the next.
        multiplyLeaf(*target->child(0), child(number)->term());
        delete takeChild(number);
        target->markRaw();
        target->arrangeFactors(false);
        markRaw();
        unwrapSingleChild();
        return;
    }
    const int leaf = singleVariableLeaf(*this);
    if (leaf < 0)
        return;
    MTerm& t = child(leaf)->termRef();
    t.normalize();
    MNumber real = t.coefficient();
    const bool imaginary = real.isImaginary();
    real.clearImaginary();
    // The imaginary unit stays with the variables; only the real part goes into the fraction.
    t.setCoefficient(MNumber(1, imaginary));
    child(leaf)->markRaw();
    multiplyLeaf(*target->child(0), MTerm(real));
    target->markRaw();
    target->arrangeFactors(false);
    markRaw();
}

void MExpression::absorbFractionIntoQuotient()
{
    if (mergeLoneFractionIntoQuotient(*this, &MExpression::isRealNumberFraction))
        unwrapSingleChild();
}

bool MExpression::moveQuotientFactorsFirst()
{
    if (m_kind != Product)
        return false;
    MPointerArray<MExpression> quotients, others;
    for (MExpression* c : m_children)
        (c->m_kind == Quotient ? quotients : others).append(c);
    quotients.appendAll(others);
    m_children = std::move(quotients);
    markRaw();
    return true;
}
