// The one entry through which trees are rewritten by operation code.

#include "expression/mexpression.h"
#include "expression/mquotientfolding.h"
#include "expression/mtreewalk.h"
#include "expression/simplify/mmonomialshortcuts.h"
#include "expression/simplify/mquotientpasses.h"
#include "expression/simplify/mworkbudget.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <vector>

namespace {

// Rounds of FactoredExponentForm's cancel-and-rewrite loop; each round that goes on cancelled a factor,
// so a teacher-sized tree settles in a few.
constexpr int kMaxFormRounds = 64;

bool isExponentForm(MTransformOp operation)
{
    switch (operation) {
    case MTransformOp::PositiveExponentsKeepingSums:
    case MTransformOp::NegativeExponentsKeepingSums:
    case MTransformOp::PositiveExponents:
    case MTransformOp::PositiveExponentsSplitOverTerms:
    case MTransformOp::NegativeExponents:
    case MTransformOp::NegativeExponentsSplitOverTerms:
        return true;
    default:
        return false;
    }
}

// The exponent forms that bring denominators up as negative exponents.
bool keepsNegativeExponents(MTransformOp operation)
{
    return operation == MTransformOp::NegativeExponentsKeepingSums
        || operation == MTransformOp::NegativeExponents
        || operation == MTransformOp::NegativeExponentsSplitOverTerms;
}

// The record changes an operation asks for before its steps run; they stay in the caller's record.
void applyPreset(MTransformOp operation, MTransformOptions& o)
{
    if (operation == MTransformOp::ExpandedFormWithExponentRules) {
        o.exponentsToRoots = 0;
        o.distributeOverProducts = 1;
        o.distributeOverTerms = 1;
        o.separateQuotientParts = 1;
        o.exponentOperation = transformCode(MTransformOp::ExpandedForm);
        o.quotientStep = 1;
    } else if (operation == MTransformOp::FactoredFormNoRationalizing
        || operation == MTransformOp::FactoredExponentForm) {
        o.quotientStep = 0;
        o.absForEvenRoots = 0;
        o.factoringOption = 0;
        if (operation == MTransformOp::FactoredExponentForm)
            o.expandPowersOfSums = 0;
    } else if (isExponentForm(operation)) {
        o.absForEvenRoots = 0;
        o.quotientStep = 0;
    }
}

// What the two preparing passes look for, told in one walk: a fraction leaf for splitFractionLeaves,
// and the nesting of quotients once such leaves are split, which foldDeepQuotients measures.
void surveyPreparation(const MExpression& root, bool& fractionLeaf, int& nesting)
{
    struct Pending
    {
        const MExpression* node;
        int quotients;
    };
    treewalk::SmallStack<Pending, 32> pending;
    // Told as each node is reached, so that leaves never go through the stack.
    const auto reach = [&](const MExpression& e, int above) {
        if (e.kind() == MExpression::TermLeaf) {
            const MNumber& c = e.term().coefficientRef();
            // Split, the leaf is a quotient of two leaves.
            if (c.isFractionKind() && c.denominator() != 1) {
                fractionLeaf = true;
                nesting = std::max(nesting, above + 1);
                return;
            }
        }
        const int quotients = above + (e.kind() == MExpression::Quotient ? 1 : 0);
        nesting = std::max(nesting, quotients);
        if (e.childCount() == 0)
            return;
        pending.push_back({&e, quotients});
    };
    reach(root, 0);
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        for (const MExpression* c : next.node->childArray())
            if (c)
                reach(*c, next.quotients);
    }
}

void markTreeRaw(MExpression& e)
{
    for (int i = 0; i < e.childCount(); ++i)
        markTreeRaw(*e.child(i));
    e.markRaw();
}

} // namespace

bool MExpression::arrangeWithoutPreparation(MTransformOp operation)
{
    switch (operation) {
    case MTransformOp::ArrangeFactors:
    case MTransformOp::ArrangeFactorsMultiplyingTerms:
        arrangeFactors(operation == MTransformOp::ArrangeFactorsMultiplyingTerms);
        return true;
    case MTransformOp::ArrangeNumeratorFactors:
        if (m_kind == Quotient && childCount() == 2)
            child(0)->arrangeFactors(false);
        return true;
    case MTransformOp::RemoveDoubleNegation:
        if (removeDoubleNegation())
            flatten();
        return true;
    default:
        return false;
    }
}

void MExpression::takeShortestForm(MTransformOptions& record)
{
    const MTransformOptions saved(record);
    MExpression kept;
    int keptCount = 0;
    bool first = true;
    for (MTransformOp form :
        {MTransformOp::ExpandedForm, MTransformOp::ExpandedFormWithDivision, MTransformOp::FactoredForm}) {
        MExpression scratch(*this);
        record = saved;
        scratch.transform(form, &record);
        const int count = scratch.complexity();
        // Ties keep the earlier form.
        if (first || count < keptCount) {
            kept = std::move(scratch);
            keptCount = count;
            first = false;
        }
    }
    takeOver(kept);
}

void MExpression::toFactoredExponentForm(MTransformOptions& record)
{
    transform(MTransformOp::FactoredForm, &record);
    rootsToPowers(MTransformOp::ExpandedForm, nullptr, false);
    for (int round = 0; round < kMaxFormRounds; ++round) {
        combineLikePowers(MTransformOp::ExpandedForm, &record);
        const bool cancelled = cancelCommonFactors(MTransformOp::ExpandedForm, 1, nullptr);
        moveNegativeExponents(MTransformOp::ExpandedForm, 1, nullptr);
        powersToRoots();
        if (absorbIntoQuotient(0, nullptr))
            normalizeTree();
        if (!cancelled)
            break;
    }
}

bool MExpression::transform(MTransformOp operation, MTransformOptions* options)
{
    if (arrangeWithoutPreparation(operation))
        return true;
    // One budget for every pass below, the forms that 604 compares among them.
    const MWorkBudget work;
    // A typed exercise on the laws of exponents or logarithms, or on adding polynomials, comes out as
    // one leaf, one power of leaves or a sum of leaves, all in the root's options: the passes around
    // the simplifier find nothing to do.
    if (operation == MTransformOp::ExpandedForm && m_state != NormalA && expandAtOnce(*this, options)) {
        m_state = NormalA;
        m_sizeCached = 0;
        return true;
    }
    // The group-90/91 option of the root, restored after the rewriting so new nodes carry it.
    const int unit = m_angleUnit;
    // Decided before anything runs: the forms keeping sums split only what was a sum when asked.
    const bool splitOverSum = operation == MTransformOp::PositiveExponentsSplitOverTerms
        || operation == MTransformOp::NegativeExponentsSplitOverTerms
        || ((operation == MTransformOp::PositiveExponentsKeepingSums
                || operation == MTransformOp::NegativeExponentsKeepingSums)
            && m_kind == Sum);
    bool fractionLeaf = false;
    int nesting = 0;
    if (operation != MTransformOp::TidyLeaves)
        surveyPreparation(*this, fractionLeaf, nesting);
    if (fractionLeaf)
        splitFractionLeaves();
    MTransformOptions defaults;
    MTransformOptions* record = options ? options : &defaults;
    applyPreset(operation, *record);

    if (operation == MTransformOp::ExponentFormWithoutRoots) {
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
        const int variant = keepsNegativeExponents(operation) ? 2 : 1;
        moveNegativeExponents(operation, variant, nullptr);
        if (!work.ok())
            clear();
        // Raw everywhere, so that a later simplification runs in full.
        markTreeRaw(*this);
        return true;
    }

    // The simplifiers' work on a deep continued fraction doubles with every level, while folded from
    // the innermost quotient out it is one small fraction per level.
    if ((operation == MTransformOp::ExpandedForm || operation == MTransformOp::FactoredForm)
        && nesting >= kFoldedQuotientNesting)
        foldDeepQuotients(*this);
    // The forms that end by collecting stamp the unit in that walk.
    bool stamped = false;
    switch (operation) {
    case MTransformOp::ExpandedForm:
    case MTransformOp::ExpandedFormWithExponentRules:
        simplifyExpanded(record);
        foldDecimalQuotient();
        collectRepeatedFactors(record, unit);
        stamped = true;
        break;
    case MTransformOp::FactoredForm:
    case MTransformOp::FactoredFormNoRationalizing:
        normalizeTree();
        simplifyFactored(record);
        foldDecimalQuotient();
        collectRepeatedFactors(record, unit);
        stamped = true;
        break;
    case MTransformOp::ExpandedFormWithDivision:
        simplifyExpanded(record);
        divideQuotient(record);
        foldDecimalQuotient();
        collectRepeatedFactors(record, unit);
        stamped = true;
        break;
    case MTransformOp::ShortestForm:
        takeShortestForm(*record);
        break;
    case MTransformOp::FactoredExponentForm:
        toFactoredExponentForm(*record);
        break;
    case MTransformOp::TidyLeaves:
        flatten();
        normalizeLeaves();
        break;
    case MTransformOp::TidyProducts:
        flatten();
        tidyProducts();
        break;
    case MTransformOp::Normalize:
        normalizeTree();
        break;
    case MTransformOp::NormalizeLeaves:
        normalizeLeaves();
        break;
    case MTransformOp::DropIdentities:
        dropIdentities();
        break;
    default:
        break; // preparation and restore only
    }
    // A spent budget refuses the whole tree, not just the part that was being simplified.
    if (!work.ok()) {
        clear();
        stamped = false;
    }
    if (!stamped)
        setDisplayOption(unit);
    return true;
}

bool MExpression::normalize()
{
    return transform(MTransformOp::Normalize, nullptr);
}

void MExpression::splitFractionLeaves()
{
    // Told here rather than in a call per child: most children are leaves with nothing to split.
    const auto nothingToSplit = [](const MExpression& e) {
        if (e.childCount() > 0)
            return false;
        if (e.m_kind != TermLeaf)
            return true;
        const MNumber& c = e.m_term.coefficientRef();
        return !c.isFractionKind() || c.denominator() == 1;
    };
    for (int i = 0; i < childCount(); ++i)
        if (!nothingToSplit(*child(i)))
            child(i)->splitFractionLeaves();
    if (m_kind != TermLeaf)
        return;
    const MNumber& c = m_term.coefficientRef();
    if (!c.isFractionKind() || c.denominator() == 1)
        return;
    MTerm top(m_term);
    top.setCoefficient(c.isImaginary() ? MNumber(c.numerator(), 1, false, true) : MNumber(c.numerator()));
    top.setNormalized(false);
    top.normalize(MTransformOp::ShortestForm);
    const int den = c.denominator();
    clear();
    m_kind = Quotient;
    appendChild(new MExpression(top));
    appendChild(new MExpression(den));
    markRaw();
}
