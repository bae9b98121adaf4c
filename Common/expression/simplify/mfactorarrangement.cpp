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

} // namespace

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
                mergeNumericFactors();
        };
        gather();
        if (m_kind != Product)
            return;
        mergeNumericFractions();
        absorbNumericFactorsIntoFraction();
        absorbFractionIntoQuotient();
        gather();
        if (unwrapSingleChild())
            return;
        moveQuotientFactorsFirst();
        orderSpecialFactors();
        vectorsLast();
    } else if (m_kind == Quotient && childCount() == 2) {
        if (isConstantTerm(child(0)) || isConstantTerm(child(1))) {
            reduceCoefficients();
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
    // Summations and evaluation bars keep their parts as written.
    if (m_kind != Summation && m_kind != Evaluation && attachedObject())
        return attachedObject()->removeDoubleNegation();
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
