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

// Codes whose steps come from passes this library does not have yet. They are refused (false, the
// tree untouched, presets still written), never approximated by another code: a caller asking for
// a factored or tidied form must not silently get a different one. Each is wired by removing it
// here and giving it its row below.
bool isRefused(int operation)
{
    switch (operation) {
    case 601: // factored normal form: the factored simplifier
    case 671: // 601 without rationalising
    case 672: // starts with 601 (its loop below is ready)
    case 604: // shortest of 600, 603 and 601 (ready below; needs 601)
    case 606: // flatten, then tidy products
    case 610: // the canonical pass
    case 630: // arrange factors
    case 631:
    case 632:
    case 660: // remove double negation
    case 700: // normalise leaves
        return true;
    default:
        return false;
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
    if (isRefused(operation)) {
        // The presets are still written: the caller's record is part of the request.
        if (options)
            applyPreset(operation, *options);
        return false;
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
                passsteps::tidyTree(*this);
            if (!cancelled)
                break;
        }
        break;
    }
    case 605:
        // Leaf normalisation joins here once it is wired in.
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
