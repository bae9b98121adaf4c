// The one entry through which trees are rewritten by operation code.

#include "expression/mexpression.h"
#include "expression/mquotientpasses.h"
#include "values/mtransformoptions.h"

namespace {

// Rounds of operation 672's cancel-and-rewrite loop; each round that goes on cancelled a factor,
// so a teacher-sized tree settles in a few.
constexpr int kMaxFormRounds = 64;

// 641 to 647 without 645: the exponent forms.
bool isExponentForm(int operation)
{
    return operation >= 641 && operation <= 647 && operation != 645;
}

// The record changes an operation asks for before its steps run; they stay in the caller's record.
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
    } else if (isExponentForm(operation)) {
        o.absForEvenRoots = 0;
        o.quotientStep = 0;
    }
}

void markTreeRaw(MExpression& e)
{
    for (int i = 0; i < e.childCount(); ++i)
        markTreeRaw(*e.child(i));
    e.markRaw();
}

} // namespace

bool MExpression::transform(int operation, MTransformOptions* options)
{
    // Arranging and sign removal: no preparation and no restore.
    switch (operation) {
    case 630:
    case 631:
        arrangeFactors(operation == 631);
        return true;
    case 632:
        if (m_kind == Quotient && childCount() == 2)
            child(0)->arrangeFactors(false);
        return true;
    case 660:
        if (removeDoubleNegation())
            flatten();
        return true;
    default:
        break;
    }
    // The group-90/91 option of the root, restored after the rewriting so new nodes carry it.
    const int unit = m_angleUnit;
    // Decided before anything runs: 641 and 642 split only what was a sum when asked.
    const bool splitOverSum
        = operation == 644 || operation == 647 || ((operation == 641 || operation == 642) && m_kind == Sum);
    if (operation != 605)
        splitFractionLeaves();
    MTransformOptions defaults;
    MTransformOptions* record = options ? options : &defaults;
    applyPreset(operation, *record);

    if (operation == 670) {
        toExponentForm();
        setDisplayOption(unit, true);
        return true;
    }
    if (isExponentForm(operation)) {
        simplifyExpanded(record);
        if (splitOverSum)
            splitQuotientOverSum(operation);
        foldDecimalQuotient();
        rootsToPowers(operation, nullptr, true);
        combineLikePowers(operation, nullptr);
        cancelCommonFactors(operation, 1, nullptr);
        const int variant = operation == 642 || operation == 646 || operation == 647 ? 2 : 1;
        moveNegativeExponents(operation, variant, nullptr);
        // Raw everywhere, so that a later simplification runs in full.
        markTreeRaw(*this);
        return true;
    }

    switch (operation) {
    case 600:
    case 607:
        simplifyExpanded(record);
        foldDecimalQuotient();
        collectRepeatedFactors(record);
        break;
    case 601:
    case 671:
        normalizeTree();
        simplifyFactored(record);
        foldDecimalQuotient();
        collectRepeatedFactors(record);
        break;
    case 603:
        simplifyExpanded(record);
        divideQuotient(record);
        foldDecimalQuotient();
        collectRepeatedFactors(record);
        break;
    case 604: {
        const MTransformOptions saved(*record);
        MExpression kept;
        int keptCount = 0;
        bool first = true;
        for (int code : {600, 603, 601}) {
            MExpression scratch(*this);
            *record = saved;
            scratch.transform(code, record);
            const int count = scratch.complexity();
            // Ties keep the earlier code.
            if (first || count < keptCount) {
                kept = std::move(scratch);
                keptCount = count;
                first = false;
            }
        }
        takeOver(kept);
        break;
    }
    case 672: {
        transform(601, record);
        rootsToPowers(600, nullptr, false);
        for (int round = 0; round < kMaxFormRounds; ++round) {
            combineLikePowers(600, record);
            const bool cancelled = cancelCommonFactors(600, 1, nullptr);
            moveNegativeExponents(600, 1, nullptr);
            powersToRoots();
            if (absorbIntoQuotient(0, nullptr))
                normalizeTree();
            if (!cancelled)
                break;
        }
        break;
    }
    case 605:
        flatten();
        normalizeLeaves();
        break;
    case 606:
        flatten();
        tidyProducts();
        break;
    case 610:
        normalizeTree();
        break;
    case 700:
        normalizeLeaves();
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
