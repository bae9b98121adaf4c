// Rewriting steps of quotient nodes: cancelling across the fraction bar, merging and splitting
// quotients, mixed numbers and decimals turned into fractions. Every step works in place and marks
// what it rewrites as raw.

#include "expression/mcomparedside.h"
#include "expression/mexpression.h"
#include "expression/simplify/mcoprimelinear.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "values/mtransformoptions.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

bool isLeaf(const MExpression* e)
{
    return e && e->kind() == MExpression::TermLeaf;
}

bool isQuotient(const MExpression* e)
{
    return e && e->kind() == MExpression::Quotient && e->childCount() == 2;
}

void handToSimplifier(MExpression& e, int mode, MTransformOptions* options)
{
    if (mode == MExpression::FactoredMode)
        e.simplifyFactored(options);
    else if (mode == MExpression::ExpandedMode)
        e.simplifyExpanded(options);
}

// Pointers into the tree: a product's children, or the side itself as its only factor.
std::vector<MExpression*> factorsOf(MExpression& side)
{
    std::vector<MExpression*> out;
    if (side.kind() == MExpression::Product) {
        out.reserve(static_cast<size_t>(side.childCount()));
        for (int i = 0; i < side.childCount(); ++i)
            out.push_back(side.child(i));
    } else {
        out.push_back(&side);
    }
    return out;
}

void overwrite(MExpression& target, const MExpression& value)
{
    MExpression copy(value); // value may hang below target
    target = std::move(copy);
    target.markRaw();
}

void setToInteger(MExpression& target, int n)
{
    overwrite(target, MExpression(n));
}

MExpression simplifiedCopy(const MExpression& e, MTransformOptions* options)
{
    MExpression copy(e);
    copy.markRaw();
    copy.simplifyExpanded(options);
    return copy;
}

// -e for comparing, when e is a polynomial with integer coefficients in the expanded form: negated
// term by term, which is all the simplifier would do with it.  False for anything else.
bool negatedPolynomial(const MExpression& e, MExpression& out)
{
    // A leaf the rules built from a normalised term keeps the raw state under its finished sum.
    const auto negatable = [](const MExpression& leaf) {
        if (leaf.kind() != MExpression::TermLeaf
            || (leaf.normalFormState() != MExpression::NormalA && !leaf.term().isNormalized()))
            return false;
        const MNumber& c = leaf.term().coefficientRef();
        return c.kind() == MNumber::Integer && c.integer() != INT_MIN;
    };
    if (e.normalFormState() != MExpression::NormalA)
        return false;
    if (e.kind() == MExpression::TermLeaf) {
        if (!negatable(e))
            return false;
    } else if (e.kind() == MExpression::Sum && e.childCount() > 0) {
        for (int i = 0; i < e.childCount(); ++i)
            if (!negatable(*e.child(i)))
                return false;
    } else {
        return false;
    }
    out = e;
    if (out.kind() == MExpression::TermLeaf)
        return out.termRef().negate();
    for (int i = 0; i < out.childCount(); ++i)
        if (!out.child(i)->termRef().negate())
            return false;
    return true;
}

bool isPower(const MExpression* e)
{
    return e && e->kind() == MExpression::Power && e->childCount() == 2;
}

// Simplifier A may expand (x+1)^5 into a polynomial; the factor itself then still shows the power.
const MExpression* powerView(const MExpression& copy, const MExpression& factor)
{
    if (isPower(&copy))
        return &copy;
    if (isPower(&factor))
        return &factor;
    return nullptr;
}

bool isZero(const MExpression& e)
{
    return e.equalsInteger(0) || e == MExpression(0);
}

// A factor already struck out takes no further part: pairing 1 with 1 would report a change forever.
bool isUnit(const MExpression& e)
{
    return e.equalsInteger(1);
}

// sqrt(a)/sqrt(b) is sqrt(a/b) unless b is negative under an even (or unknown) index: sqrt(2)/sqrt(-4)
// is -i/sqrt(2), sqrt(-1/2) is i/sqrt(2).
bool mayCombineRoots(const MExpression& index, const MExpression& denominatorRadicand)
{
    int n = 0;
    if (index.toInteger(n) && n % 2 != 0)
        return true;
    double value = 0.0;
    if (denominatorRadicand.hasVariables(false) || !denominatorRadicand.evaluate(value))
        return true;
    return value >= 0.0;
}

void tidySide(MExpression& side)
{
    // Each call drops one factor, so the child count bounds the loop.
    for (int guard = side.childCount(); guard >= 0 && side.dropUnitFactors(); --guard) { }
    side.unwrapSingleChild();
}

bool combineRoots(
    std::vector<MExpression*>& top, std::vector<MExpression*>& bottom, MTransformOptions* options)
{
    bool changed = false;
    for (MExpression* a : top) {
        if (a->kind() != MExpression::Root || a->childCount() != 2)
            continue;
        for (MExpression* b : bottom) {
            if (b->kind() != MExpression::Root || b->childCount() != 2 || isUnit(*b->child(1)))
                continue;
            if (!(*a->child(0) == *b->child(0)) || !mayCombineRoots(*b->child(0), *b->child(1)))
                continue;
            MExpression q = *a->child(1) / *b->child(1);
            q.simplifyExpanded(options);
            // 2/(-x) simplifies to -2/x: under an even root the parts would then change sign, and
            // root(-2)/root(x) is imaginary where the root of the whole is real.  Keep it whole.
            int n = 0;
            const bool even = a->child(0)->toInteger(n) && n % 2 == 0;
            const bool signMoved
                = even && isQuotient(&q) && !q.child(1)->isNonNegative() && !(*q.child(1) == *b->child(1));
            if (isQuotient(&q) && !signMoved) {
                overwrite(*a->child(1), *q.child(0));
                overwrite(*b->child(1), *q.child(1));
            } else {
                overwrite(*a->child(1), q);
                setToInteger(*b->child(1), 1);
            }
            a->markRaw();
            b->markRaw();
            changed = true;
        }
    }
    return changed;
}

// Copies simplified by A, one per factor, up to the first that is 0, each with its side for the
// comparisons across the bar (the test for 0 is the first of them).
std::vector<std::unique_ptr<MExpression>> copiesOf(
    const std::vector<MExpression*>& factors, std::vector<MComparedSide>& sides)
{
    std::vector<std::unique_ptr<MExpression>> out;
    const MExpression zero(0);
    MComparedSide zeroSide(zero);
    for (MExpression* f : factors) {
        auto copy = std::make_unique<MExpression>(simplifiedCopy(*f, nullptr));
        MComparedSide side(*copy);
        if (copy->equalsInteger(0) || sameValue(side, zeroSide))
            break;
        out.push_back(std::move(copy));
        sides.push_back(std::move(side));
    }
    return out;
}

// Each factor meets every factor across the bar: the sides keep the forms compared.
bool cancelEqualAndOpposite(std::vector<MExpression*>& top, std::vector<MExpression*>& bottom,
    std::vector<std::unique_ptr<MExpression>>& topCopies,
    std::vector<std::unique_ptr<MExpression>>& bottomCopies, std::vector<MComparedSide>& above,
    std::vector<MComparedSide>& below)
{
    bool changed = false;
    const auto matchIn = [&bottomCopies, &below](MComparedSide& side) {
        for (size_t j = 0; j < bottomCopies.size(); ++j) {
            if (!isUnit(*bottomCopies[j]) && sameValue(side, below[j]))
                return j;
        }
        return bottomCopies.size();
    };
    for (size_t i = 0; i < topCopies.size(); ++i) {
        MExpression& a = *topCopies[i];
        if (isUnit(a))
            continue;
        size_t match = matchIn(above[i]);
        int sign = 1;
        if (match == bottomCopies.size()) {
            MExpression negated;
            if (!negatedPolynomial(a, negated)) {
                negated = a * MExpression(-1);
                negated.simplifyExpanded(nullptr);
            }
            MComparedSide opposite(negated);
            match = matchIn(opposite);
            sign = -1;
        }
        if (match == bottomCopies.size())
            continue;
        setToInteger(*top[i], sign);
        setToInteger(*bottom[match], 1);
        setToInteger(a, 1);
        setToInteger(*bottomCopies[match], 1);
        above[i].reset();
        below[match].reset();
        changed = true;
    }
    return changed;
}

bool cancelPowers(std::vector<MExpression*>& top, std::vector<MExpression*>& bottom,
    std::vector<std::unique_ptr<MExpression>>& topCopies,
    std::vector<std::unique_ptr<MExpression>>& bottomCopies, MTransformOptions* options)
{
    bool changed = false;
    for (size_t i = 0; i < topCopies.size(); ++i) {
        const MExpression* p = powerView(*topCopies[i], *top[i]);
        if (!p || isUnit(*topCopies[i]))
            continue;
        for (size_t j = 0; j < bottomCopies.size(); ++j) {
            if (isUnit(*bottomCopies[j]))
                continue;
            const MExpression* q = powerView(*bottomCopies[j], *bottom[j]);
            if (!q || !(*p->child(0) == *q->child(0)))
                continue;
            const MExpression base(*p->child(0));
            MExpression difference = *p->child(1) - *q->child(1);
            difference.simplifyExpanded(options);
            if (!difference.isNegative()) {
                overwrite(*top[i], base ^ difference);
                *topCopies[i] = simplifiedCopy(*top[i], nullptr);
                setToInteger(*bottom[j], 1);
                setToInteger(*bottomCopies[j], 1);
                changed = true;
                break;
            }
            MExpression reversed = *q->child(1) - *p->child(1);
            reversed.simplifyExpanded(options);
            if (reversed.isNegative())
                continue;
            overwrite(*bottom[j], base ^ reversed);
            *bottomCopies[j] = simplifiedCopy(*bottom[j], nullptr);
            setToInteger(*top[i], 1);
            setToInteger(*topCopies[i], 1);
            changed = true;
            break;
        }
    }
    return changed;
}

bool isIntegerQuotient(const MExpression& e)
{
    int a = 0, b = 0;
    return isQuotient(&e) && e.child(0)->toInteger(a) && e.child(1)->toInteger(b);
}

bool makeMixedNumbersIn(MExpression& e, int percent)
{
    if (isIntegerQuotient(e)) {
        MExpression mixed;
        if (!percentChance(percent) || !e.toMixedNumber(mixed))
            return false;
        e.takeOver(mixed);
        e.markRaw();
        return true;
    }
    bool changed = false;
    for (int i = 0; i < e.childCount(); ++i)
        changed = makeMixedNumbersIn(*e.child(i), percent) || changed;
    if (changed)
        e.markRaw();
    return changed;
}

bool splitConstantDenominatorsIn(MExpression& e, bool includeProducts)
{
    bool changed = false;
    for (int i = 0; i < e.childCount(); ++i)
        changed = splitConstantDenominatorsIn(*e.child(i), includeProducts) || changed;
    if (!isQuotient(&e)) {
        if (changed)
            e.markRaw();
        return changed;
    }
    MExpression* top = e.child(0);
    MExpression* bottom = e.child(1);
    int denominator = 0, lead = 0;
    if (isLeaf(top) && top->term().variableCount(true, true) >= 1 && isLeaf(bottom)
        && bottom->term().variableCount(true, true) == 0) {
        // Pi and e stay with the letters: the value must not change.
        MExpression coefficient(MTerm(top->term().coefficient()));
        MExpression letters(top->term().variablePart(false, false));
        MExpression q(
            MExpression::Quotient, new MExpression(std::move(coefficient)), new MExpression(*bottom));
        q.markRaw();
        MExpression p(
            MExpression::Product, new MExpression(std::move(q)), new MExpression(std::move(letters)));
        p.markRaw();
        e.takeOver(p);
        e.markRaw();
        return true;
    }
    if (includeProducts && bottom->toInteger(denominator) && top->kind() == MExpression::Product
        && top->childCount() >= 2 && top->child(0)->toInteger(lead)) {
        MExpression q(MExpression::Quotient, top->takeChild(0), e.takeChild(1));
        q.markRaw();
        MExpression p(MExpression::Product, new MExpression(std::move(q)), nullptr);
        MExpression* rest = e.child(0);
        while (rest->childCount() > 0)
            p.appendChild(rest->takeChild(0));
        p.markRaw();
        e.takeOver(p);
        e.markRaw();
        return true;
    }
    if (changed)
        e.markRaw();
    return changed;
}

// What a lone factor over a lone factor decides: equal or opposite makes the quotient 1 or -1 (0
// over 0 the invalid one), and unlike bases leave nothing to cancel. Empty where the factor search
// goes on.
std::optional<bool> cancelLoneFactors(
    MExpression& quotient, const MExpression& top, const MExpression& bottom)
{
    const MExpression a = simplifiedCopy(top, nullptr);
    const MExpression b = simplifiedCopy(bottom, nullptr);
    // a's side serves both comparisons: the forms the equality makes of it are made once.
    MComparedSide sideA(a), sideB(b);
    const bool same = sameValue(sideA, sideB);
    MExpression minusB;
    if (!same && !negatedPolynomial(b, minusB))
        minusB = -b;
    MComparedSide opposite(minusB);
    if (same || sameValue(sideA, opposite)) {
        if (isZero(a))
            quotient.clear();
        else
            quotient.makeTermLeaf(MTerm(same ? 1 : -1));
        quotient.markRaw();
        return true;
    }
    const MExpression* p = powerView(a, top);
    const MExpression* q = powerView(b, bottom);
    if (!p || !q || !(*p->child(0) == *q->child(0)))
        return false;
    return std::nullopt;
}

// Factors left at 1 by an earlier call: they count as cancelled but never pair again.
std::vector<bool> unitFactors(const std::vector<MExpression*>& factors, size_t& count)
{
    std::vector<bool> gone(factors.size(), false);
    for (size_t i = 0; i < factors.size(); ++i) {
        if (isUnit(*factors[i])) {
            gone[i] = true;
            ++count;
        }
    }
    return gone;
}

// Sets each pair of factors written alike above and below the bar to 1; whether one went, and in
// sideGone whether every factor of one side is cancelled.
bool cancelIdenticalFactors(std::vector<MExpression*>& top, std::vector<MExpression*>& bottom, bool& sideGone)
{
    bool changed = false;
    size_t topCount = 0, bottomCount = 0;
    std::vector<bool> topGone = unitFactors(top, topCount);
    std::vector<bool> bottomGone = unitFactors(bottom, bottomCount);
    for (size_t i = 0; i < top.size(); ++i) {
        if (topGone[i])
            continue;
        for (size_t j = 0; j < bottom.size(); ++j) {
            if (bottomGone[j] || !top[i]->isIdenticalTo(*bottom[j]))
                continue;
            if (isZero(*top[i]))
                break;
            setToInteger(*top[i], 1);
            setToInteger(*bottom[j], 1);
            topGone[i] = bottomGone[j] = true;
            ++topCount;
            ++bottomCount;
            changed = true;
            break;
        }
    }
    sideGone = topCount == top.size() || bottomCount == bottom.size();
    return changed;
}

// Factors equal, opposite or powers of one base once simplified; the copies, and the forms the
// equality makes of them, serve both searches.
bool cancelSimplifiedCopies(
    std::vector<MExpression*>& top, std::vector<MExpression*>& bottom, MTransformOptions* options)
{
    std::vector<MComparedSide> topSides, bottomSides;
    auto topCopies = copiesOf(top, topSides);
    auto bottomCopies = copiesOf(bottom, bottomSides);
    if (topCopies.empty() || bottomCopies.empty())
        return false;
    const bool changed = cancelEqualAndOpposite(top, bottom, topCopies, bottomCopies, topSides, bottomSides);
    topSides.clear();
    bottomSides.clear();
    return cancelPowers(top, bottom, topCopies, bottomCopies, options) || changed;
}

void markQuotientRaw(MExpression& quotient)
{
    quotient.child(0)->markRaw();
    quotient.child(1)->markRaw();
    quotient.markRaw();
}

} // namespace

bool MExpression::cancelQuotientFactors(MTransformOptions* options)
{
    if (!isQuotient(this) || isLeaf(child(0)) || isLeaf(child(1)))
        return false;
    if (options && options->separateQuotientParts)
        return false;
    if (!child(0)->isLegal() || !child(1)->isLegal())
        return false;
    std::vector<MExpression*> top = factorsOf(*child(0));
    std::vector<MExpression*> bottom = factorsOf(*child(1));
    // Polynomials that are neither equal nor opposite have nothing to cancel: no copies are needed.
    if (noPolynomialFactorsCancel(top, bottom))
        return false;
    if (top.size() == 1 && bottom.size() == 1) {
        if (const std::optional<bool> decided = cancelLoneFactors(*this, *top[0], *bottom[0]))
            return *decided;
    }
    bool sideGone = false;
    bool changed = cancelIdenticalFactors(top, bottom, sideGone);
    if (changed)
        markQuotientRaw(*this);
    if (changed && sideGone) {
        tidySide(*child(0));
        tidySide(*child(1));
        dropUnitFactors();
        return true;
    }
    if (child(0)->hasNodeOfKind(Root) && child(1)->hasNodeOfKind(Root) && combineRoots(top, bottom, options))
        changed = true;
    if (cancelSimplifiedCopies(top, bottom, options))
        changed = true;
    if (changed)
        markQuotientRaw(*this);
    return changed;
}

void MExpression::flattenQuotientOfQuotient(int mode, MTransformOptions* options)
{
    if (!isQuotient(this) || !isQuotient(child(0)))
        return;
    MExpression* inner = child(0);
    inner->replaceChild(1, new MExpression(*inner->child(1) * *child(1)));
    inner->markRaw();
    hoistChild(0);
    markRaw();
    handToSimplifier(*this, mode, options);
}

void MExpression::moveDenominatorSign(MTransformOptions* options)
{
    if (!isQuotient(this) || !isLeaf(child(1)))
        return;
    // A zero denominator is left to the zero rule: multiplying it by -1 changes nothing, and a
    // caller looping while the sign is "not above 0" would never stop.
    if (!child(1)->term().coefficientRef().isNegative())
        return;
    for (int i = 0; i < 2; ++i) {
        *child(i) *= MExpression(-1);
        child(i)->markRaw();
        child(i)->simplifyExpanded(options);
    }
    markRaw();
}

bool MExpression::mergeTwoQuotientFactors()
{
    if (m_kind != Product)
        return false;
    int first = -1, second = -1;
    for (int i = 0; i < childCount() && second < 0; ++i) {
        if (isQuotient(child(i)))
            (first < 0 ? first : second) = i;
    }
    if (second < 0)
        return false;
    MExpression* a = child(first);
    MExpression* b = child(second);
    *a->child(0) *= *b->child(0);
    *a->child(1) *= *b->child(1);
    a->child(0)->markRaw();
    a->child(1)->markRaw();
    a->markRaw();
    delete takeChild(second);
    a->normalizeTree();
    markRaw();
    unwrapSingleChild();
    return true;
}

bool MExpression::productToQuotient(int mode, MTransformOptions* options)
{
    if (m_kind != Product)
        return false;
    // Each merge removes one factor.
    for (int guard = childCount(); guard > 0 && mergeTwoQuotientFactors(); --guard) { }
    if (m_kind != Product)
        return true;
    int at = -1;
    for (int i = 0; i < childCount() && at < 0; ++i) {
        if (isQuotient(child(i)))
            at = i;
    }
    if (at < 0)
        return true;
    std::unique_ptr<MExpression> q(takeChild(at));
    if (childCount() > 0) {
        markRaw();
        unwrapSingleChild();
        *q->child(0) *= *this;
        q->child(0)->markRaw();
    }
    takeOver(*q);
    markRaw();
    handToSimplifier(*this, mode, options);
    return true;
}

bool MExpression::splitNumeratorSum(MTransformOp operation)
{
    if (!isQuotient(this) || child(0)->kind() != Sum || child(0)->childCount() < 2)
        return false;
    const MExpression* top = child(0);
    MExpression sum;
    sum.setKind(Sum);
    for (int i = 0; i < top->childCount(); ++i) {
        auto part = new MExpression(Quotient, new MExpression(*top->child(i)), new MExpression(*child(1)));
        part->markRaw();
        part->transform(operation, nullptr);
        sum.appendChild(part);
    }
    takeOver(sum);
    markRaw();
    return true;
}

bool MExpression::splitOverTermDenominator(MTransformOptions* options)
{
    if (!isQuotient(this) || child(0)->kind() != Sum || child(0)->childCount() < 2 || !isLeaf(child(1)))
        return false;
    const MExpression* top = child(0);
    MExpression sum;
    sum.setKind(Sum);
    for (int i = 0; i < top->childCount(); ++i) {
        auto part = new MExpression(Quotient, new MExpression(*top->child(i)), new MExpression(*child(1)));
        part->markRaw();
        part->simplifyExpanded(options);
        part->divideConstants();
        sum.appendChild(part);
    }
    takeOver(sum);
    markRaw();
    return true;
}

bool MExpression::splitConstantDenominators(bool includeProducts)
{
    splitConstantDenominatorsIn(*this, includeProducts);
    return true;
}

bool MExpression::numerator(MExpression& out) const
{
    if (m_kind != Quotient || childCount() < 1)
        return false;
    out = *child(0);
    return true;
}

bool MExpression::denominator(MExpression& out) const
{
    if (!isQuotient(this))
        return false;
    out = *child(1);
    return true;
}

void MExpression::keepNumerator()
{
    if (m_kind != Quotient || childCount() < 1)
        return;
    MExpression top(*child(0));
    takeOver(top);
    markRaw();
}

bool MExpression::toMixedNumber(MExpression& out) const
{
    int a = 0, b = 0;
    if (!isQuotient(this) || !child(0)->toInteger(a) || !child(1)->toInteger(b) || b == 0)
        return false;
    // 64 bits: -INT_MIN has no int.
    std::int64_t top = a, bottom = b;
    if (bottom < 0) {
        top = -top;
        bottom = -bottom;
    }
    if (std::llabs(bottom) >= std::llabs(top) || top > INT32_MAX || top < -INT32_MAX || bottom > INT32_MAX)
        return false;
    // Without a fractional part there is no mixed number to show ("3 0/2").
    if (top % bottom == 0)
        return false;
    out = MExpression(MTerm(MNumber(int(top), int(bottom), true, false)));
    return true;
}

void MExpression::makeMixedNumbers(int percent)
{
    makeMixedNumbersIn(*this, percent);
}

bool MExpression::decimalToFraction()
{
    int a = 0, b = 0;
    if (toInteger(a) || (isQuotient(this) && child(0)->toInteger(a) && child(1)->toInteger(b)))
        return true;
    if (m_kind != TermLeaf || !m_term.isConstant(true, true) || m_term.isImaginary()
        || m_term.coefficientRef().kind() != MNumber::Real)
        return false;
    const double value = m_term.coefficientRef().value();
    if (!std::isfinite(value))
        return false;
    int top = 0, bottom = 1;
    if (!::toFraction(value, top, bottom)) {
        std::int64_t scale = 1;
        // At most nine steps: the scale stays a positive int.
        while (std::fabs(value * double(scale) * 10.0) < 2147483647.0 && scale * 10 <= INT32_MAX)
            scale *= 10;
        // Beyond the int range roundToInt would saturate to a wrong value.
        if (std::fabs(value * double(scale)) >= 2147483647.0)
            return false;
        bottom = int(scale);
        top = roundToInt(value * double(scale));
        const int g = gcd(top, bottom);
        top /= g;
        bottom /= g;
        if (top == 0)
            bottom = 1; // gcd(0, n) is 1 here
    }
    // Pi and e stay in the numerator: 0.5 pi is pi/2, not 1/2.
    MTerm numeratorTerm(m_term);
    numeratorTerm.setCoefficient(MNumber(top));
    numeratorTerm.setNormalized(false);
    if (bottom == 1) {
        makeTermLeaf(numeratorTerm);
    } else {
        MExpression q(Quotient, new MExpression(numeratorTerm), new MExpression(MTerm(bottom)));
        q.markRaw();
        takeOver(q);
    }
    markRaw();
    return true;
}

void MExpression::takeFractionFactors(
    MPointerArray<MExpression>& numerator, MPointerArray<MExpression>& denominator)
{
    if (childCount() != 2)
        return;
    MExpression* sides[2] = {takeChild(0), takeChild(0)};
    MPointerArray<MExpression>* lists[2] = {&numerator, &denominator};
    for (int s = 0; s < 2; ++s) {
        if (sides[s]->kind() == Product) {
            while (sides[s]->childCount() > 0)
                lists[s]->append(sides[s]->takeChild(0));
            delete sides[s];
        } else {
            lists[s]->append(sides[s]);
        }
    }
    markRaw();
}

void MExpression::buildFromFactors(
    MPointerArray<MExpression>& numerator, MPointerArray<MExpression>& denominator)
{
    auto productOf = [](MPointerArray<MExpression>& list) {
        if (list.count() == 0)
            return new MExpression(1);
        if (list.count() == 1)
            return list.at(0);
        auto p = new MExpression;
        p->setKind(Product);
        for (int i = 0; i < list.count(); ++i)
            p->appendChild(list.at(i));
        p->markRaw();
        return p;
    };
    if (numerator.count() == 0 && denominator.count() == 0) {
        makeTermLeaf(MTerm(1));
    } else if (denominator.count() == 0) {
        std::unique_ptr<MExpression> top(productOf(numerator));
        takeOver(*top);
    } else {
        MExpression q(Quotient, productOf(numerator), productOf(denominator));
        takeOver(q);
    }
    numerator.clear();
    denominator.clear();
    markRaw();
}
