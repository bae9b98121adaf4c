// Light rewritings that change how a result is written, not what it is: the numeric parts of a
// product gathered into one coefficient and fraction factors put in front, the neutral elements
// that generators leave behind removed, and double negations cancelled.

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"

namespace {

bool isLeaf(const MExpression* e)
{
    return e && e->kind() == MExpression::TermLeaf;
}

// A term leaf without variables (pi and e are variables here) and without imaginary part.
bool isConstantTerm(const MExpression* e)
{
    return isLeaf(e) && !e->term().hasVariables(true);
}

bool isMinusOne(const MExpression* e)
{
    return isLeaf(e) && e->term().equalsInteger(-1);
}

bool isTermQuotient(const MExpression* e)
{
    return e && e->kind() == MExpression::Quotient && e->childCount() == 2 && isLeaf(e->child(0))
        && isLeaf(e->child(1));
}

MTerm* coefficientTerm(MExpression* e)
{
    if (isLeaf(e))
        return &e->termRef();
    if (e && e->kind() == MExpression::Product) {
        for (int i = 0; i < e->childCount(); ++i) {
            if (isLeaf(e->child(i)))
                return &e->child(i)->termRef();
        }
    }
    return nullptr;
}

// The numeric factor and the common variable powers shared by numerator and denominator divided
// out of both.
bool reduceQuotientCoefficients(MExpression& q)
{
    if (q.kind() != MExpression::Quotient || q.childCount() != 2)
        return false;
    MTerm* top = coefficientTerm(q.child(0));
    MTerm* bottom = coefficientTerm(q.child(1));
    if (!top || !bottom)
        return false;
    const MTerm oldTop(*top), oldBottom(*bottom);
    cancelCommonFactors(*top, *bottom);
    if (*top == oldTop && *bottom == oldBottom)
        return false;
    q.child(0)->markRaw();
    q.child(1)->markRaw();
    q.child(0)->normalizeTree();
    q.child(1)->normalizeTree();
    q.markRaw();
    return true;
}

void multiplyLeafInto(MExpression& target, const MExpression& factor)
{
    target.termRef() *= factor.term();
    target.markRaw();
}

// Factor i and every later matching factor: the later ones are multiplied into i and deleted.
template <class Pred> bool absorbLater(MExpression& product, int first, Pred pred)
{
    bool changed = false;
    for (int j = product.childCount() - 1; j > first; --j) {
        if (!pred(product.child(j)))
            continue;
        multiplyLeafInto(*product.child(first), *product.child(j));
        delete product.takeChild(j);
        changed = true;
    }
    return changed;
}

} // namespace

bool MExpression::multiplyConstantFactors()
{
    if (m_kind != Product)
        return false;
    // A leading -1 is the sign of the product as written; it stays in front on its own.
    const int start = childCount() > 1 && isMinusOne(child(0)) ? 1 : 0;
    int first = -1;
    for (int i = start; i < childCount() && first < 0; ++i) {
        if (isConstantTerm(child(i)))
            first = i;
    }
    if (first < 0)
        return false;
    bool changed = absorbLater(*this, first, isConstantTerm);
    // c times one variable term is written as the single term c x.
    if (childCount() - start == 2) {
        const int other = first == start ? start + 1 : start;
        MExpression* t = child(other);
        if (isLeaf(t) && t->term().hasVariables(false)) {
            MTerm product = child(first)->term() * t->term();
            t->termRef() = product;
            t->markRaw();
            delete takeChild(first);
            changed = true;
        }
    }
    if (changed)
        markRaw();
    return changed;
}

bool MExpression::mergeFractionFactors()
{
    if (m_kind != Product)
        return false;
    int first = -1;
    for (int i = 0; i < childCount() && first < 0; ++i) {
        if (child(i)->isConstantFraction())
            first = i;
    }
    if (first < 0)
        return false;
    bool changed = false;
    MExpression* target = child(first);
    for (int j = childCount() - 1; j > first; --j) {
        MExpression* f = child(j);
        if (!f->isConstantFraction())
            continue;
        multiplyLeafInto(*target->child(0), *f->child(0));
        multiplyLeafInto(*target->child(1), *f->child(1));
        delete takeChild(j);
        changed = true;
    }
    if (!changed)
        return false;
    target->markRaw();
    target->arrangeFactors(false);
    markRaw();
    return true;
}

bool MExpression::combineConstantWithFraction()
{
    if (m_kind != Product)
        return false;
    bool changed = false;
    for (int i = 0; i < childCount(); ++i) {
        MExpression* q = child(i);
        if (q->m_kind != Quotient || q->childCount() != 2 || !isConstantTerm(q->child(0)))
            continue;
        // The constant neighbour: the factor before the quotient, else the one after it.
        int c = -1;
        // A leading -1 is the product's sign and is not taken into the fraction.
        auto usable = [this](int k) { return isConstantTerm(child(k)) && !(k == 0 && isMinusOne(child(0))); };
        if (i > 0 && usable(i - 1))
            c = i - 1;
        else if (i + 1 < childCount() && usable(i + 1))
            c = i + 1;
        if (c < 0)
            continue;
        multiplyLeafInto(*q->child(0), *child(c));
        q->markRaw();
        delete takeChild(c);
        changed = true;
        i = -1; // the factors shifted; look again from the start
    }
    if (changed)
        markRaw();
    return changed;
}

bool mergeLoneFractionIntoQuotient(MExpression& product, bool (MExpression::*isFraction)() const)
{
    if (product.kind() != MExpression::Product)
        return false;
    int fraction = -1, quotient = -1;
    int fractions = 0, quotients = 0;
    for (int i = 0; i < product.childCount(); ++i) {
        if ((product.child(i)->*isFraction)()) {
            fraction = i;
            ++fractions;
        } else if (isTermQuotient(product.child(i))) {
            quotient = i;
            ++quotients;
        }
    }
    if (fractions != 1 || quotients != 1)
        return false;
    MExpression* f = product.child(fraction);
    MExpression* q = product.child(quotient);
    MTerm fTop = f->child(0)->term(), fBottom = f->child(1)->term();
    MTerm& qTop = q->child(0)->termRef();
    MTerm& qBottom = q->child(1)->termRef();
    ::cancelCommonFactors(fTop, qBottom);
    ::cancelCommonFactors(qTop, fBottom);
    qTop *= fTop;
    qBottom *= fBottom;
    q->child(0)->markRaw();
    q->child(1)->markRaw();
    q->markRaw();
    delete product.takeChild(fraction);
    product.markRaw();
    return true;
}

bool MExpression::mergeFractionIntoQuotient()
{
    return mergeLoneFractionIntoQuotient(*this, &MExpression::isConstantFraction);
}

void MExpression::arrangeFactors(bool multiplyTerms)
{
    for (int i = 0; i < childCount(); ++i)
        child(i)->arrangeFactors(false);
    if (m_kind == Product) {
        mergeNested();
        if (unwrapSingleChild())
            return;
        auto gather = [this, multiplyTerms] {
            if (multiplyTerms)
                multiplyTermFactors();
            else
                multiplyConstantFactors();
        };
        gather();
        if (m_kind != Product)
            return;
        mergeFractionFactors();
        combineConstantWithFraction();
        mergeFractionIntoQuotient();
        gather();
        if (unwrapSingleChild())
            return;
        quotientFactorsFirst();
        orderSpecialFactors();
        vectorsLast();
    } else if (m_kind == Quotient && childCount() == 2) {
        if (isConstantTerm(child(0)) || isConstantTerm(child(1))) {
            reduceQuotientCoefficients(*this);
            dropUnitFactors();
        }
    }
}

void MExpression::dropIdentities()
{
    for (int i = 0; i < childCount(); ++i)
        child(i)->dropIdentities();
    if (m_kind == Sum) {
        mergeNested();
        // One zero per round, the last one first, while more than one term is left.
        for (bool removed = true; removed && childCount() > 1;) {
            removed = false;
            for (int i = childCount() - 1; i >= 0 && !removed; --i) {
                if (child(i)->equalsInteger(0)) {
                    delete takeChild(i);
                    markRaw();
                    removed = true;
                }
            }
        }
        unwrapSingleChild();
    } else if (m_kind == Product) {
        if (unwrapSingleChild())
            return;
        mergeNested();
        while (dropUnitFactors()) { }
        if (childCount() == 2 && isLeaf(child(0)) && !child(0)->term().hasVariables(false) && isLeaf(child(1))
            && child(1)->term().coefficientRef().isInteger(1)) {
            makeTermLeaf(child(0)->term() * child(1)->term());
        } else {
            unwrapSingleChild();
        }
    } else if (m_kind == Quotient) {
        dropUnitFactors();
    } else if (m_kind == Power && childCount() == 2 && child(1)->equalsInteger(1)) {
        hoistChild(0);
    }
}

bool MExpression::removeDoubleNegation()
{
    bool changed = false;
    for (int i = 0; i < childCount(); ++i)
        changed = child(i)->removeDoubleNegation() || changed;
    if (m_kind == TermLeaf)
        return m_term.variablesRef().removeDoubleNegation() || changed;
    if (m_kind != Product || childCount() < 2)
        return changed;
    // (-1)(-1)... and -1 times a negative factor: each pair of signs cancels.
    while (childCount() >= 2 && isMinusOne(child(0)) && child(1)->isNegative()) {
        delete takeChild(0);
        MExpression* negated = child(0);
        negated->negateFirstCoefficient();
        // A -1 that turned into 1 is the other half of the pair: it goes too.
        if (negated->equalsInteger(1) && childCount() > 1) {
            delete takeChild(0);
        } else if (negated->kind() == Product && negated->childCount() > 1
            && negated->child(0)->equalsInteger(1)) {
            delete negated->takeChild(0);
            negated->unwrapSingleChild();
        }
        markRaw();
        changed = true;
    }
    unwrapSingleChild();
    return changed;
}
