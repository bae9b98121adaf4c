// The rewriting steps the power rules of both simplifiers run in a fixed order, three steps of their
// product rules, and the search that takes a power of a base out of a product. Every step checks the
// shape it wants first and leaves any other node alone, so a step that turned the power into
// something else makes the later steps of a sequence do nothing.

#include "expression/mexpression.h"
#include "expression/mtermsteps.h"
#include "expression/mtreeedits.h"
#include "expression/polynomial/mfactor.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mworkbudget.h"
#include "foundation/numbers/mnumeric.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Before a fractional power is taken factor by factor: a negative number factor gives its sign to
// the first factor of unknown sign, so (-5 x)^(1/2) becomes 5^(1/2) (-x)^(1/2), not i 5^(1/2) x^(1/2).
void keepSignWithUnknownFactor(MExpression& product)
{
    int number = -1;
    int unknown = -1;
    for (int i = 0; i < product.childCount(); ++i) {
        const MExpression& f = *product.child(i);
        const bool constantLeaf = f.kind() == MExpression::TermLeaf && !f.term().hasVariables(true);
        if (number < 0 && constantLeaf && f.term().coefficientRef().isReal()
            && !f.term().coefficientRef().isUndefined() && f.term().coefficientRef().isNegative())
            number = i;
        else if (unknown < 0 && !f.isNonNegative() && !f.isNonPositive())
            unknown = i;
    }
    if (number < 0 || unknown < 0)
        return;
    MTerm positive(product.child(number)->term());
    positive.setCoefficient(-positive.coefficientRef());
    product.replaceChild(number, new MExpression(positive));
    auto* negated = new MExpression(
        MExpression::Product, new MExpression(-1), new MExpression(*product.child(unknown)));
    negated->markRaw();
    product.replaceChild(unknown, negated);
    product.markRaw();
}

// Expanding a power into a product stops here: a power above it stays as written, so x^100000 from
// a teacher's text costs nothing.
constexpr int kMaxExpandedExponent = 64;
// Largest number of terms a power of sums may expand into, estimated before anything is built.
constexpr long long kMaxExpandedTerms = 2000;
// Largest size (MExpression::complexity) of the n copies of a base that are not sums.
constexpr long long kMaxCopiedSize = 20000;

// The multinomial n! / (k1! ... km!) as a product of binomials C(k1 + ... + ki, ki), in 64 bits;
// the caller knows it stays below 2^53.
qint64 wideMultinomialCoefficient(const int* counts, int m)
{
    qint64 product = 1;
    int total = 0;
    for (int i = 0; i < m; ++i) {
        const int k = counts[i];
        qint64 c = 1;
        for (int j = 1; j <= k; ++j)
            c = c * (total + j) / j;
        total += k;
        product *= c;
    }
    return product;
}

// Whether (a1 + ... + am)^n, every ai a term leaf with an integer coefficient, has only
// coefficients a double holds exactly, and every partial sum or product on the way to them too:
// (|c1| + ... + |cm|)^n stays below 2^53.  Its repeated product then reaches the same exact values
// as the multinomial theorem, however far past the int range they grow.
bool exactInDoubles(const MExpression& sum, int n)
{
    double total = 0.0;
    for (int i = 0; i < sum.childCount(); ++i) {
        const MExpression& t = *sum.child(i);
        if (t.kind() != MExpression::TermLeaf || !t.term().isNormalized())
            return false;
        const MNumber& c = t.term().coefficientRef();
        if (c.kind() != MNumber::Integer || c.isImaginary())
            return false;
        total += std::fabs(double(c.integer()));
    }
    return std::pow(total, n) < 9007199254740992.0;
}

// The largest coefficient of (a1 + ... + am)^n, the exponent shared out as evenly as it goes; -1
// when it leaves the int range the coefficient leaf holds.
qint64 largestMultinomialCoefficient(int m, int n)
{
    qint64 product = 1;
    int total = 0;
    for (int i = 0; i < m; ++i) {
        const int k = n / m + (i < n % m ? 1 : 0);
        // C(total + k, k), built factor by factor; each partial product is itself a binomial.
        qint64 c = 1;
        for (int j = 1; j <= k; ++j) {
            c = c * (total + j) / j;
            if (c > INT_MAX)
                return -1;
        }
        total += k;
        product *= c;
        if (product > INT_MAX)
            return -1;
    }
    return product;
}

bool isPowerNode(const MExpression& e)
{
    return e.kind() == MExpression::Power && e.childCount() == 2;
}

bool isNodeOf(const MExpression* e, int kind, int children)
{
    return e && e->kind() == kind && e->childCount() == children;
}

// The node after a rewrite: simplifier B for FactoredMode, A for every other mode.
void simplifyForMode(MExpression& e, int mode, MTransformOptions* options)
{
    e.markRaw();
    if (mode == MExpression::FactoredMode)
        e.simplifyFactored(options);
    else
        e.simplifyExpanded(options);
}

// Like simplifyForMode, but modes other than the two named leave the node as rewritten.
void simplifyForExactMode(MExpression& e, int mode, MTransformOptions* options)
{
    e.markRaw();
    if (mode == MExpression::FactoredMode)
        e.simplifyFactored(options);
    else if (mode == MExpression::ExpandedMode)
        e.simplifyExpanded(options);
}

// The children of e, handed over; e keeps its own fields and no children.
std::vector<std::unique_ptr<MExpression>> takeChildren(MExpression& e)
{
    std::vector<std::unique_ptr<MExpression>> out;
    out.reserve(static_cast<size_t>(e.childCount()));
    while (e.childCount() > 0)
        out.emplace_back(e.takeChild(0));
    return out;
}

// A nonzero leaf to the n-th power, n >= 2: the product rules would multiply n copies into the first
// and hoist it; the leaf is built that way directly, with the product node's step.  Not where a
// level budget or the nesting bound could tell the two apart.
bool powerOfLeafDirectly(MExpression& e, int n, MTransformOptions* options)
{
    const MExpression& base = *e.child(0);
    if (n < 2 || base.kind() != MExpression::TermLeaf || base.normalFormState() != MExpression::NormalA
        || base.equalsInteger(0) || (options && !options->isUnlimited())
        || !MSimplifyNesting::hasRoom(nestingroom::kNodeRules))
        return false;
    auto parts = takeChildren(e);
    MExpression* leaf = parts[0].release();
    const MTerm factor(leaf->term());
    for (int i = 1; i < n; ++i)
        leaf->termRef() *= factor;
    leaf->markRaw();
    MWorkBudget::spend(1);
    e.setKind(MExpression::Product);
    e.appendChild(leaf);
    e.hoistChild(0);
    e.simplifyExpanded(options);
    return true;
}

// A finished trigonometric node of a letter to a small power: the product rules leave its n copies
// as they stand (collecting makes the power again at the end), so the product is built finished.
// Not where a level budget or the nesting bound could tell the two apart.
bool powerOfTrigNodeDirectly(MExpression& e, int n, MTransformOptions* options)
{
    const MExpression& base = *e.child(0);
    if (n < 2 || n > 4 || !base.isTrigKind() || base.normalFormState() != MExpression::NormalA
        || !base.hasVariables(false) || (options && !options->isUnlimited())
        || !MSimplifyNesting::hasRoom(nestingroom::kNodeRules))
        return false;
    // The base and the exponent by hand: a power has no more children to gather.
    std::unique_ptr<MExpression> function(e.takeChild(0));
    while (e.childCount() > 0)
        delete e.takeChild(0);
    e.setKind(MExpression::Product);
    for (int i = 1; i < n; ++i)
        e.appendCopy(*function);
    e.appendChild(function.release());
    MWorkBudget::spend(1);
    e.setNormalFormState(MExpression::NormalA);
    return true;
}

// (a1 + ... + am)^n multiplied out by the multinomial theorem, each term's coefficient a leaf; the
// caller has checked the term count and that every coefficient fits.
void expandSumPower(MExpression& e, int n, MTransformOptions* options)
{
    const int m = e.child(0)->childCount();
    const std::unique_ptr<MExpression> sum(e.takeChild(0));
    const std::unique_ptr<MExpression> exponent(e.takeChild(0));
    // Not where a level budget or the nesting bound could tell a shortcut below from the product
    // rules it stands for.
    const bool shortcuts
        = (!options || options->isUnlimited()) && MSimplifyNesting::hasRoom(nestingroom::kNodeRules);
    // powers[i n + k - 1] is the i-th summand to the k-th power, simplified.
    std::vector<std::unique_ptr<MExpression>> powers(static_cast<size_t>(m) * static_cast<size_t>(n));
    const auto power = [&powers, n](int i, int k) -> std::unique_ptr<MExpression>& {
        return powers[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(k - 1)];
    };
    for (int i = 0; i < m; ++i) {
        power(i, 1).reset(sum->takeChild(0));
        const MExpression& base = *power(i, 1);
        // A nonzero leaf times a nonzero leaf: what the product rules make of their product node, the
        // leaf with the term multiplied in, built directly with the product node's step.
        const bool leafBase = shortcuts && base.kind() == MExpression::TermLeaf
            && base.normalFormState() == MExpression::NormalA && !base.equalsInteger(0);
        for (int k = 2; k <= n; ++k) {
            const MExpression& last = *power(i, k - 1);
            MExpression* next = nullptr;
            if (leafBase && last.kind() == MExpression::TermLeaf
                && last.normalFormState() == MExpression::NormalA && !last.equalsInteger(0)) {
                next = new MExpression(last);
                next->termRef() *= base.term();
                MWorkBudget::spend(1);
            } else {
                next = new MExpression(last * base);
            }
            next->markRaw();
            next->simplifyExpanded(options);
            power(i, k).reset(next);
        }
    }

    // Powers that are all nonzero term leaves make every term a product of leaves, which the product
    // rules would multiply into its coefficient leaf: each term is built as that leaf directly, and
    // takes the step its product node would have taken.
    bool leafTerms = shortcuts && largestMultinomialCoefficient(m, n) >= 0;
    for (const auto& p : powers)
        leafTerms = leafTerms && p->kind() == MExpression::TermLeaf
            && p->normalFormState() == MExpression::NormalA && !p->equalsInteger(0);

    e.setKind(MExpression::Sum);
    e.reserveChildren(binomial(m + n - 1, n));
    // The non-decreasing sequences of n summand indices, in lexicographic order, and how often each
    // summand stands in the current one; on the stack for a teacher's sizes.
    int local[64];
    std::vector<int> wide;
    if (m + n > 64)
        wide.resize(static_cast<size_t>(m + n));
    int* const sequence = m + n > 64 ? wide.data() : local;
    int* const counts = sequence + n;
    std::fill(sequence, sequence + n, 0);
    for (;;) {
        std::fill(counts, counts + m, 0);
        for (int t = 0; t < n; ++t)
            ++counts[sequence[t]];
        const qint64 coefficient = wideMultinomialCoefficient(counts, m);
        // The leaf stays also when it is 1; the final simplification removes it.  Past the int
        // range it is the wide whole number the repeated product would have reached.
        auto* leaf = coefficient <= INT_MAX ? new MExpression(int(coefficient))
                                            : new MExpression(MTerm(MNumber::wholeNumber(coefficient)));
        if (leafTerms) {
            for (int i = 0; i < m; ++i)
                if (counts[i] > 0)
                    leaf->termRef() *= power(i, counts[i])->term();
            leaf->markRaw();
            e.appendChild(leaf);
            MWorkBudget::spend(1);
        } else {
            auto* term = new MExpression(MExpression::Product, leaf, nullptr);
            for (int i = 0; i < m; ++i)
                if (counts[i] > 0)
                    term->appendCopy(*power(i, counts[i]));
            term->markRaw();
            e.appendChild(term);
        }

        int j = n - 1;
        while (j >= 0 && sequence[j] == m - 1)
            --j;
        if (j < 0)
            break;
        const int next = sequence[j] + 1;
        for (int t = j; t < n; ++t)
            sequence[t] = next;
    }
    e.markRaw();
    e.simplifyExpanded(options);
}

MExpression* powerNode(const MExpression& base, const MExpression& exponent)
{
    auto* p = new MExpression(MExpression::Power, new MExpression(base), new MExpression(exponent));
    p->markRaw();
    return p;
}

// p/q of a real constant written as an integer or fraction leaf, or as a quotient of two integer
// leaves; reduced, q > 0.
bool constantRatio(const MExpression& e, long long& p, long long& q)
{
    if (e.kind() == MExpression::TermLeaf) {
        MTerm t(e.term());
        t.normalize();
        if (!t.isConstant(false, false) || t.isImaginary())
            return false;
        const MNumber& c = t.coefficientRef();
        if (c.kind() == MNumber::Integer) {
            p = c.integer();
            q = 1;
        } else if (c.isFractionKind()) {
            p = c.numerator();
            q = c.denominator();
        } else {
            return false;
        }
    } else if (e.kind() == MExpression::Quotient && e.childCount() == 2) {
        int a = 0, b = 0;
        if (!e.child(0)->toInteger(a) || !e.child(1)->toInteger(b) || b == 0)
            return false;
        p = a;
        q = b;
    } else {
        return false;
    }
    if (q == 0)
        return false;
    if (q < 0) {
        p = -p;
        q = -q;
    }
    long long x = p < 0 ? -p : p, y = q;
    while (y != 0) {
        const long long r = x % y;
        x = y;
        y = r;
    }
    if (x > 1) {
        p /= x;
        q /= x;
    }
    return true;
}

// b^e with such an exponent is never negative, whatever the sign of b: b^e = |b|^e.
bool hasEvenNumerator(const MExpression& exponent)
{
    long long p = 0, q = 0;
    return constantRatio(exponent, p, q) && p != 0 && p % 2 == 0;
}

// Terms that base^n multiplies out into: a sum of m terms gives binomial(m + n - 1, n), a product
// the product of its factors' counts. Saturates at limit + 1.
long long estimatedTerms(const MExpression& base, int n, long long limit)
{
    if (base.kind() == MExpression::Sum) {
        const int count = binomial(base.childCount() + n - 1, n);
        return count <= 0 || count > limit ? limit + 1 : count;
    }
    if (base.kind() == MExpression::Product) {
        long long total = 1;
        for (int i = 0; i < base.childCount(); ++i) {
            total *= estimatedTerms(*base.child(i), n, limit);
            if (total > limit)
                return limit + 1;
        }
        return total;
    }
    return 1;
}

bool isDecimalConstant(const MTerm& t)
{
    MTerm n(t);
    n.normalize();
    return n.isConstant(false, false) && n.coefficientRef().kind() == MNumber::Real;
}

// How often the variables of base fit into those of leaf: the smallest quotient of exponents; 0
// when a variable is missing or an exponent is not positive.
int variablePowerBound(const MTerm& leaf, const MTerm& base)
{
    MTerm l(leaf), b(base);
    l.normalize();
    b.normalize();
    long long bound = -1;
    for (int i = 0; i < b.variables().count(); ++i) {
        const MVariableEntry& entry = b.variables().entryAt(i);
        int index = -1;
        if (entry.exponent() <= 0 || !l.variables().findEntry(entry, index))
            return 0;
        const long long t = l.variables().entryAt(index).exponent() / entry.exponent();
        if (t < 1)
            return 0;
        bound = bound < 0 ? t : std::min(bound, t);
    }
    return bound < 0 ? 0 : static_cast<int>(bound);
}

// The factors v^(e * E) of a raised term whose e is even get |v| as their base.
void barEvenVariablePowers(MExpression& raised)
{
    auto visit = [](MExpression& f) {
        if (!isPowerNode(f) || f.child(0)->kind() != MExpression::TermLeaf
            || !f.child(0)->term().hasVariables(false) || !isNodeOf(f.child(1), MExpression::Product, 2))
            return;
        int e = 0;
        if (!f.child(1)->child(0)->toInteger(e) || e % 2 != 0)
            return;
        MExpression bars;
        makeAbs(bars, *f.child(0));
        f.replaceChild(0, new MExpression(std::move(bars)));
        f.markRaw();
    };
    if (raised.kind() == MExpression::Product) {
        for (int i = 0; i < raised.childCount(); ++i)
            visit(*raised.child(i));
    } else {
        visit(raised);
    }
}

} // namespace

void MExpression::mergeNestedPowers(MTransformOptions* options)
{
    if (!isPowerNode(*this) || !isPowerNode(*child(0)))
        return;
    const MExpression& inner = *child(0);
    // (b^2)^(1/2) is |b|, not b: an even power forgets the sign, so the merged power keeps |b|.
    // An integer outer exponent or a base that cannot be negative needs no bars.
    const bool wrap = hasEvenNumerator(*inner.child(1)) && !child(1)->isIntegerValued()
        && !inner.child(0)->isNonNegative();
    MExpression product(Product, new MExpression(*inner.child(1)), new MExpression(*child(1)));
    product.markRaw();
    product.simplifyExpanded(options);
    MExpression base(*inner.child(0));
    if (wrap) {
        MExpression bars;
        makeAbs(bars, base);
        base = std::move(bars);
    }
    replaceChild(0, new MExpression(std::move(base)));
    replaceChild(1, new MExpression(std::move(product)));
    markRaw();
}

void MExpression::foldConstantPower()
{
    if ((m_kind != Power && m_kind != Log) || childCount() != 2)
        return;
    bool decimal = false;
    for (int i = 0; i < 2; ++i) {
        const MExpression* c = child(i);
        if (c->kind() != TermLeaf)
            return;
        MTerm t(c->term());
        t.normalize();
        // Evaluation does not see the imaginary unit: (2.5i)^2 would come out 6.25.
        if (!t.isConstant(true, true) || t.isImaginary())
            return;
        if (t.coefficientRef().kind() == MNumber::Real)
            decimal = true;
    }
    if (!decimal)
        return;
    double value = 0.0;
    if (evaluate(value))
        makeTermLeaf(MTerm(MNumber(value)));
    else
        clear();
}

bool MExpression::dropAbsUnderEvenPower()
{
    if (!isPowerNode(*this) || !isNodeOf(child(0), Absolute, 1))
        return false;
    int n = 0;
    if (!child(1)->toInteger(n) || n <= 0 || n % 2 != 0)
        return false;
    // |i|^2 is 1 but i^2 is -1: the bars only go over real arguments.
    if (child(0)->child(0)->hasImaginary())
        return false;
    replaceChild(0, new MExpression(*child(0)->child(0)));
    markRaw();
    return true;
}

bool MExpression::cancelPowerOfLog()
{
    if (!isPowerNode(*this) || !isNodeOf(child(1), Log, 2))
        return false;
    if (!(*child(1)->child(0) == *child(0)))
        return false;
    MExpression argument(*child(1)->child(1));
    takeOver(argument);
    markRaw();
    return true;
}

void MExpression::rationalExponentToRoot(int mode, MTransformOptions* options)
{
    if (options && !options->exponentsToRoots)
        return;
    if (!isPowerNode(*this))
        return;
    // A leaf without a fraction coefficient would stay a leaf below: no root index in it.
    if (child(1)->kind() == TermLeaf && !child(1)->term().coefficientRef().isFractionKind())
        return;
    // Only the exponent is looked at, so only the exponent's fraction leaf becomes a quotient; the
    // base stays as written when the step does not apply.
    MExpression exponent(*child(1));
    exponent.fractionLeavesToQuotients();
    int p = 0, q = 0;
    // A root index must be a whole number of at least 2: x^(1/pi) stays a power.
    if (!isNodeOf(&exponent, Quotient, 2) || !exponent.child(0)->toInteger(p)
        || !exponent.child(1)->toInteger(q) || q < 2)
        return;
    MExpression radicand(*child(0));
    if (p != 1) {
        MExpression raised(Power, new MExpression(std::move(radicand)), new MExpression(p));
        raised.markRaw();
        radicand = std::move(raised);
    }
    MExpression root;
    makeRoot(root, MExpression(q), radicand);
    auto old = takeChildren(*this);
    setKind(Root);
    appendChild(root.takeChild(0));
    appendChild(root.takeChild(0));
    simplifyForMode(*this, mode, options);
}

void MExpression::reduceRootPower(int mode, MTransformOptions* options)
{
    if (!isPowerNode(*this) || !isNodeOf(child(0), Root, 2))
        return;
    MExpression g;
    expressionGcd(g, *child(1), *child(0)->child(0));
    if (!g.isLegal() || g.equalsInteger(1))
        return;
    // A divisor of 0 or of negative value would turn the index into nonsense.
    double value = 0.0;
    if (g.evaluate(value) && value <= 0.0)
        return;
    *child(1) /= g;
    *child(0)->child(0) /= g;
    child(1)->markRaw();
    child(0)->child(0)->markRaw();
    child(0)->markRaw();
    simplifyForMode(*this, mode, options);
}

void MExpression::distributePowerOverQuotient(int mode, MTransformOptions* options)
{
    if (!isPowerNode(*this) || !isNodeOf(child(0), Quotient, 2))
        return;
    if (hasNegativeExponent()) {
        *child(1) *= MExpression(-1);
        MExpression* q = child(0);
        q->appendChild(q->takeChild(0));
        q->markRaw();
    }
    auto parts = takeChildren(*this);
    const MExpression& exponent = *parts[1];
    setKind(Quotient);
    appendChild(powerNode(*parts[0]->child(0), exponent));
    appendChild(powerNode(*parts[0]->child(1), exponent));
    simplifyForExactMode(*this, mode, options);
}

void MExpression::expandMultinomialPower(MTransformOptions* options)
{
    if (options && !options->expandPowersOfSums)
        return;
    if (!isPowerNode(*this) || child(0)->kind() != Sum || child(1)->kind() != TermLeaf)
        return;
    int n = 0;
    // A plain integer: 2pi has the coefficient 2 but is no exponent to expand by.
    if (!child(1)->toInteger(n) || n < 2 || n > 12)
        return;
    const int m = child(0)->childCount();
    if (m < 1 || estimatedTerms(*child(0), n, kMaxExpandedTerms) > kMaxExpandedTerms)
        return;
    // A coefficient beyond the int leaf is left to the power's product rules.
    if (largestMultinomialCoefficient(m, n) < 0)
        return;
    expandSumPower(*this, n, options);
}

bool MExpression::expandIntegerPower(int mode, MTransformOptions* options)
{
    if (!isPowerNode(*this) || child(0)->kind() == Absolute)
        return false;
    int n = 0;
    if (!child(1)->toInteger(n) || n <= 0)
        return false;
    const MExpression& base = *child(0);
    if (options && !options->expandPowersOfSums && base.kind() == Sum && n != 1)
        return false;
    // Bounded: no more than kMaxExpandedExponent copies, kMaxExpandedTerms terms once multiplied
    // out and kMaxCopiedSize in all.
    if (n > kMaxExpandedExponent || estimatedTerms(base, n, kMaxExpandedTerms) > kMaxExpandedTerms
        || static_cast<long long>(base.complexity()) * n > kMaxCopiedSize)
        return false;
    // A sum to a power above the multinomial rule's own multiplies out by the same theorem in the
    // expanded form: the terms of the repeated product without building it.
    if (mode != FactoredMode && base.kind() == Sum && n > 12
        && (largestMultinomialCoefficient(base.childCount(), n) >= 0
            || (base.childCount() == 2 && exactInDoubles(base, n)))) {
        expandSumPower(*this, n, options);
        return true;
    }
    if (mode != FactoredMode
        && (powerOfLeafDirectly(*this, n, options) || powerOfTrigNodeDirectly(*this, n, options)))
        return true;
    auto parts = takeChildren(*this);
    setKind(Product);
    reserveChildren(n);
    for (int i = 1; i < n; ++i)
        appendCopy(*parts[0]);
    appendChild(parts[0].release());
    simplifyForMode(*this, mode, options);
    return true;
}

void MExpression::distributePowerOverProduct(int mode, MTransformOptions* options)
{
    if (!options || !options->distributeOverProducts)
        return;
    if (!isPowerNode(*this) || child(0)->kind() != Product)
        return;
    auto parts = takeChildren(*this);
    if (!parts[1]->isIntegerValued())
        keepSignWithUnknownFactor(*parts[0]);
    setKind(Product);
    for (int i = 0; i < parts[0]->childCount(); ++i)
        appendChild(powerNode(*parts[0]->child(i), *parts[1]));
    simplifyForMode(*this, mode, options);
}

void MExpression::distributePowerOverTerm(int mode, MTransformOptions* options)
{
    if (!options || !options->distributeOverTerms)
        return;
    if (!isPowerNode(*this) || child(0)->kind() != TermLeaf)
        return;
    MTerm t(child(0)->term());
    t.normalize();
    if (t.isConstant(true, true) || (t.degree(false) == 1 && t.coefficientRef().isInteger(1)))
        return;
    // -x keeps its sign under a fractional exponent: there is nothing to distribute.
    if (t.degree(false) == 1 && t.coefficientRef().isInteger(-1) && !child(1)->isIntegerValued())
        return;
    MExpression raised = raiseTerm(t, *child(1));
    // (x^2)^(1/2) is |x|: an even power of a variable forgets its sign, and the exponent e * E
    // would bring it back.
    if (!child(1)->isIntegerValued())
        barEvenVariablePowers(raised);
    takeOver(raised);
    simplifyForMode(*this, mode, options);
}

bool MExpression::invertNegativePower(int mode, MTransformOptions* options)
{
    if (!hasNegativeExponent())
        return false;
    *child(1) *= MExpression(-1);
    if (isNodeOf(child(0), Quotient, 2)) {
        MExpression* q = child(0);
        q->appendChild(q->takeChild(0));
        q->markRaw();
        markRaw();
    } else {
        auto parts = takeChildren(*this);
        auto* power = new MExpression(Power, parts[0].release(), parts[1].release());
        power->markRaw();
        setKind(Quotient);
        appendChild(new MExpression(1));
        appendChild(power);
        markRaw();
    }
    simplifyForExactMode(*this, mode, options);
    return true;
}

int MExpression::mergePowersOfEqualBase(MTransformOptions* options)
{
    if (m_kind != Product)
        return 0;
    int merges = 0;
    for (int i = 0; i < childCount(); ++i) {
        if (!isPowerNode(*child(i)))
            continue;
        bool absorbed = false;
        for (int j = i + 1; j < childCount();) {
            MExpression* other = child(j);
            if (isPowerNode(*other) && *other->child(0) == *child(i)->child(0)) {
                MExpression* first = child(i);
                MExpression sum = *first->child(1) + *other->child(1);
                first->replaceChild(1, new MExpression(std::move(sum)));
                childArrayRef().deleteAt(j);
                absorbed = true;
                ++merges;
                continue;
            }
            ++j;
        }
        if (absorbed) {
            child(i)->markRaw();
            child(i)->simplifyExpanded(options);
            markRaw();
        }
    }
    return merges;
}

bool MExpression::mergeEqualAbsFactors(int mode, MTransformOptions* options)
{
    if (m_kind != Product)
        return false;
    bool merged = false;
    for (int i = 0; i < childCount(); ++i) {
        if (!isNodeOf(child(i), Absolute, 1))
            continue;
        int count = 1;
        for (int j = i + 1; j < childCount();) {
            if (isNodeOf(child(j), Absolute, 1) && *child(j)->child(0) == *child(i)->child(0)) {
                childArrayRef().deleteAt(j);
                ++count;
                continue;
            }
            ++j;
        }
        if (count < 2)
            continue;
        const MExpression& argument = *child(i)->child(0);
        MExpression* replacement = nullptr;
        // |z|^2 is not z^2 for a complex z.
        if (argument.hasImaginary()) {
            replacement = powerNode(*child(i), MExpression(count));
        } else if (count % 2 != 0) {
            replacement = new MExpression(
                Product, powerNode(argument, MExpression(count - 1)), new MExpression(*child(i)));
            replacement->markRaw();
        } else {
            replacement = powerNode(argument, MExpression(count));
        }
        replaceChild(i, replacement);
        markRaw();
        merged = true;
    }
    if (merged)
        simplifyForMode(*this, mode, options);
    return merged;
}

void MExpression::expandIntegerPowers(MTransformOptions* options)
{
    for (int i = 0; i < childCount(); ++i) {
        if (child(i)->kind() != TermLeaf)
            child(i)->expandIntegerPowers(options);
    }
    if (m_kind == Power)
        expandIntegerPower(FactoredMode, options);
    normalizeTree();
}

MExpression* MExpression::extractPowerOf(const MExpression& base, const MExpression& outerExponent)
{
    if (isPowerNode(*this)) {
        if (!(*child(0) == base) || !mayExtractPower(outerExponent, *child(1)))
            return nullptr;
        auto parts = takeChildren(*this);
        auto* taken = new MExpression(Power, parts[0].release(), parts[1].release());
        taken->markRaw();
        makeTermLeaf(MTerm(1));
        m_state = NormalA;
        return taken;
    }
    if (m_kind == Product) {
        for (int i = 0; i < childCount(); ++i) {
            if (MExpression* found = child(i)->extractPowerOf(base, outerExponent))
                return found;
        }
        return nullptr;
    }
    if (m_kind != TermLeaf || base.kind() != TermLeaf || !base.term().hasVariables(false))
        return nullptr;
    // A decimal constant divides by anything, so its count would never end.
    if (isDecimalConstant(base.term()) || isDecimalConstant(m_term))
        return nullptr;
    const MTerm saved(m_term);
    // x^-1 stays a multiple of x however often x is divided out: the exponents bound the count.
    const int bound = variablePowerBound(m_term, base.term());
    int k = 0;
    MTerm quotient;
    while (k < bound && exactQuotient(m_term, base.term(), quotient)) {
        m_term = quotient;
        ++k;
    }
    if (k > 0 && mayExtractPower(outerExponent, MExpression(k))) {
        markRaw();
        auto* taken = new MExpression(Power, new MExpression(base), new MExpression(k));
        taken->markRaw();
        return taken;
    }
    m_term = saved;
    return nullptr;
}
