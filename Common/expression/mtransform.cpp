// The one entry through which trees are rewritten by operation code.

#include "expression/mexpression.h"
#include "values/mtransformoptions.h"

namespace {

void applyPreset(int operation, MTransformOptions& o)
{
    if (operation == 607) {
        o.exponentsToRoots = 0;
        o.distributeOverProducts = 1;
        o.distributeOverTerms = 1;
        o.separateQuotientParts = 1;
        o.exponentOperation = 600;
        o.quotientStep = 1;
    } else if (operation == 671 || operation == 672) {
        o.quotientStep = 0;
        o.absForEvenRoots = 0;
        o.factoringOption = 0;
        if (operation == 672)
            o.expandPowersOfSums = 0;
    } else if (operation >= 641 && operation <= 647 && operation != 645) {
        o.absForEvenRoots = 0;
        o.quotientStep = 0;
    }
}

// Codes whose passes this build does not have yet. They are refused, never approximated by 600,
// because a caller asking for a factored or divided form must not silently get another one.
bool isRefused(int operation)
{
    switch (operation) {
    case 601: // factored normal form
    case 603: // polynomial division
    case 604: // shortest of 600, 603, 601
    case 606:
    case 610:
    case 630:
    case 631:
    case 632:
    case 660:
    case 670:
    case 671:
    case 672:
    case 700:
    case 641:
    case 642:
    case 643:
    case 644:
    case 646:
    case 647:
        return true;
    default:
        return false;
    }
}

} // namespace

bool MExpression::transform(int operation, MTransformOptions* options)
{
    if (isRefused(operation)) {
        // The presets are still written: the caller's record is part of the request.
        if (options)
            applyPreset(operation, *options);
        return false;
    }
    const int unit = m_angleUnit;
    MTransformOptions defaults;
    MTransformOptions* record = options ? options : &defaults;
    if (operation != 605)
        splitFractionLeaves();
    applyPreset(operation, *record);
    switch (operation) {
    case 600:
    case 607:
        simplifyExpanded(record);
        break;
    case 605:
        flatten();
        break;
    case 710:
        dropIdentities();
        break;
    default:
        break; // preparation and restore only
    }
    setDisplayOption(unit);
    return true;
}

bool MExpression::normalize()
{
    return transform(610, nullptr);
}

void MExpression::splitFractionLeaves()
{
    for (int i = 0; i < childCount(); ++i)
        child(i)->splitFractionLeaves();
    if (m_kind != TermLeaf)
        return;
    const MNumber& c = m_term.coefficientRef();
    if (!c.isFractionKind() || c.denominator() == 1)
        return;
    MTerm top(m_term);
    top.setCoefficient(c.isImaginary() ? MNumber(c.numerator(), 1, false, true) : MNumber(c.numerator()));
    top.setNormalized(false);
    top.normalize(604);
    const int den = c.denominator();
    clear();
    m_kind = Quotient;
    appendChild(new MExpression(top));
    appendChild(new MExpression(den));
    markRaw();
}
