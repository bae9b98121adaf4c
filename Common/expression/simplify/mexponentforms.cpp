// Written forms of powers: roots as fractional powers and back, equal bases of a product collected
// into one power, and the small quotient steps the exponent-form operations run between them.

#include "expression/mcomparedside.h"
#include "expression/mexpression.h"
#include "expression/simplify/mquotientpasses.h"
#include "values/mtransformoptions.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

using namespace passsteps;

namespace {

// exponent of power += delta (owned), not yet transformed.
void addToExponent(MExpression& power, MExpression* delta)
{
    MExpression* exponent = power.takeChild(1);
    power.appendChild(new MExpression(MExpression::Sum, exponent, delta));
    power.markRaw();
}

// The values of a product's factors for sameValue, each worked out once per pass rather than once
// per pair: evaluating the nested roots of exact values costs most. Forgotten whenever the product
// changes, since a changed or new factor may take a freed factor's address.
class FactorValues
{
public:
    bool sameValue(const MExpression& a, const MExpression& b)
    {
        // Nodes of two kinds are never identical: the identity walk would take a stack to say so.
        if (a.kind() == b.kind() && a.isIdenticalTo(b))
            return true;
        // The equality's own first tests decide these pairs before it compares values; two leaves
        // by their terms, as its first test does.
        if (a.kind() == MExpression::TermLeaf && b.kind() == MExpression::TermLeaf)
            return a.term() == b.term();
        if (a.normalFormState() == MExpression::NormalA && b.normalFormState() == MExpression::NormalA
            && isSumOfTermLeaves(a) && isSumOfTermLeaves(b))
            return a == b;
        if (leafAgainstFinishedNode(a, b) || leafAgainstFinishedNode(b, a))
            return false;
        const size_t i = factorOf(a);
        const size_t j = factorOf(b);
        Factor& x = m_factors[i];
        Factor& y = m_factors[j];
        // Two finished factors of different kinds differ in form, and the equality compares their
        // values only when both are real constants with a root or power.
        if (a.kind() != b.kind()
            && !(a.kind() == MExpression::PrimeNotation && b.kind() == MExpression::PrimeNotation)
            && x.finished() && y.finished() && !(x.radical() && y.radical()))
            return false;
        // Two real constants far apart are unequal to the equality before any copy is made.
        if (x.real() && y.real()
            && std::fabs(x.value - y.value) > 1e-6 * (1.0 + std::fabs(x.value) + std::fabs(y.value)))
            return false;
        // A factor meets every other: the forms the equality makes of it are made once.
        return ::sameValue(x.side(), y.side());
    }
    void forget() { m_factors.clear(); }

    static bool leafApartFromFinished(const MExpression& leaf, const MExpression& node)
    {
        return leafAgainstFinishedNode(leaf, node);
    }

    // A normalised leaf beside a finished root, the two told apart by form: 4x root(3).
    static bool leafApartFromRoot(const MExpression& leaf, const MExpression& root)
    {
        return root.kind() == MExpression::Root && root.childCount() == 2
            && leaf.kind() == MExpression::TermLeaf && leaf.term().isNormalized()
            && leafAgainstFinishedNode(leaf, root);
    }

private:
    // A leaf that the equality's rewriting keeps a leaf (no fraction to split off) against a
    // finished node whose kind collecting cannot change: their forms differ, neither is a root or
    // power of constants for a comparison by value, and no fraction bar is there to cross.
    static bool leafAgainstFinishedNode(const MExpression& leaf, const MExpression& node)
    {
        if (leaf.kind() != MExpression::TermLeaf || node.normalFormState() != MExpression::NormalA)
            return false;
        // The node's kind first: it is told without the walks through the leaf's subscripts.
        const int k = node.kind();
        if (k == MExpression::TermLeaf || k == MExpression::Product || k == MExpression::Quotient
            || k == MExpression::PrimeNotation || MExpression::isAttachedKind(k))
            return false;
        const MNumber& c = leaf.term().coefficientRef();
        if (c.isFractionKind() && c.denominator() != 1)
            return false;
        // A leaf's roots and powers can only be in its subscripts: a number has none, and a
        // letter term's are asked without a walk.
        if (leaf.childCount() == 0)
            return leaf.term().variables().count() == 0
                || (!leaf.term().subscriptsContainKind(MExpression::Root)
                    && !leaf.term().subscriptsContainKind(MExpression::Power));
        return !leaf.containsKind(MExpression::Root) && !leaf.containsKind(MExpression::Power);
    }

    struct Factor
    {
        const MExpression* node = nullptr;
        signed char isFinished = -1;
        signed char isRadical = -1;
        signed char isReal = -1;
        double value = 0.0;
        std::optional<MComparedSide> compared;

        MComparedSide& side()
        {
            if (!compared)
                compared.emplace(*node);
            return *compared;
        }
        bool finished()
        {
            if (isFinished < 0)
                isFinished
                    = node->normalFormState() == MExpression::NormalA && holdsNoProductOrQuotient(*node);
            return isFinished;
        }
        // Asked only of a finished factor, which holds no attached object.
        bool radical()
        {
            if (isRadical < 0)
                isRadical = holdsRootOrPower(*node) && !holdsLetter(*node) && !node->hasImaginary();
            return isRadical;
        }
        bool real()
        {
            if (isReal < 0)
                isReal = !holdsLetter(*node) && !node->hasImaginary() && node->evaluate(value)
                    && std::isfinite(value);
            return isReal;
        }
    };
    size_t factorOf(const MExpression& e)
    {
        for (size_t k = 0; k < m_factors.size(); ++k)
            if (m_factors[k].node == &e)
                return k;
        if (m_factors.empty())
            m_factors.reserve(8);
        m_factors.emplace_back();
        m_factors.back().node = &e;
        return m_factors.size() - 1;
    }
    std::vector<Factor> m_factors;
};

// Children first, so that every nested product is tidy before its parent is looked at.
template <typename Step> void childrenFirst(MExpression& e, Step step)
{
    for (int i = 0; i < e.childCount(); ++i)
        step(*e.child(i));
}

bool wholeNormalizedTerm(const MTerm& t, int& value)
{
    const MNumber& c = t.coefficientRef();
    if (t.variables().count() != 0 || c.kind() != MNumber::Integer || c.isImaginary() || c.isUndefined())
        return false;
    value = c.integer();
    return true;
}

// The whole number of a leaf once normalised.  Most leaves here are normalised already: the
// scratch term is built only for the others.
bool wholeTermLeaf(const MExpression& e, int& value)
{
    if (e.kind() != MExpression::TermLeaf)
        return false;
    if (e.term().isNormalized())
        return wholeNormalizedTerm(e.term(), value);
    MTerm scratch(e.term());
    scratch.normalize();
    return wholeNormalizedTerm(scratch, value);
}

// A whole number other than 1 times a root of a whole number of another value, 5 root(5), a leaf
// times a finished root, or a whole number times the bar of a letter term, 3|x|: the equality the
// factor loop asks tells them apart (by these tests) before it copies either, so the loop would
// collect nothing.
bool numberBesideApartFactor(const MExpression& product)
{
    if (product.kind() != MExpression::Product || product.childCount() != 2)
        return false;
    const MExpression* number = product.child(0);
    const MExpression* other = product.child(1);
    if (number->kind() != MExpression::TermLeaf)
        std::swap(number, other);
    // The other factor's kind first: most products hold neither a bar nor a root.
    if (other->kind() != MExpression::Absolute && other->kind() != MExpression::Root)
        return false;
    if (FactorValues::leafApartFromRoot(*number, *other))
        return true;
    int c = 0, index = 0, radicand = 0;
    if (!wholeTermLeaf(*number, c) || c == 1)
        return false;
    if (other->kind() == MExpression::Absolute)
        return other->childCount() == 1 && isLetterTermLeaf(*other->child(0));
    if (other->kind() != MExpression::Root || other->childCount() != 2
        || !wholeTermLeaf(*other->child(0), index) || index < 2)
        return false;
    // The root of a letter term is no number, finished or not, as a bar around one is not.
    if (isLetterTermLeaf(*other->child(1)))
        return true;
    if (!wholeTermLeaf(*other->child(1), radicand) || radicand < 0)
        return false;
    const double x = c;
    const double y = std::pow(double(radicand), 1.0 / double(index));
    return std::isfinite(y) && std::fabs(x - y) > 1e-6 * (1.0 + std::fabs(x) + std::fabs(y));
}

// Factors of kinds all different, no power or sum among them and at most one leaf, every other one
// finished and no constant of roots, the leaf told apart from each by form: 2 sin(x) cos(x).  The
// factor loop would ask these same tests of every pair, twice, and collect nothing.
bool factorsApartByKind(const MExpression& product)
{
    const int n = product.childCount();
    if (n < 2 || n > 8)
        return false;
    const MExpression* leaf = nullptr;
    for (int i = 0; i < n; ++i) {
        const MExpression* f = product.child(i);
        if (!f)
            return false;
        const int k = f->kind();
        if (k == MExpression::TermLeaf) {
            if (leaf)
                return false;
            leaf = f;
            continue;
        }
        if (k == MExpression::Power || k == MExpression::Sum || k == MExpression::PrimeNotation)
            return false;
        for (int j = 0; j < i; ++j)
            if (product.child(j)->kind() == k)
                return false;
        if (f->normalFormState() != MExpression::NormalA || !holdsNoProductOrQuotient(*f)
            || (holdsRootOrPower(*f) && !holdsLetter(*f) && !f->hasImaginary()))
            return false;
    }
    if (leaf)
        for (int i = 0; i < n; ++i)
            if (product.child(i) != leaf && !FactorValues::leafApartFromFinished(*leaf, *product.child(i)))
                return false;
    return true;
}

// After factors were collected: unit factors and x^0 (x not 0) go, one factor is hoisted, none is 1.
void dropCollectedUnits(MExpression& product)
{
    MPointerArray<MExpression>& kids = product.childArrayRef();
    for (int i = kids.count() - 1; i >= 0; --i) {
        const MExpression* f = kids.at(i);
        if (f->equalsInteger(1)
            || (isPower(f) && f->child(1)->equalsInteger(0) && !f->child(0)->equalsInteger(0)))
            kids.deleteAt(i);
    }
    product.markRaw();
    if (kids.count() == 0) {
        product.makeTermLeaf(MTerm(1));
    } else if (kids.count() == 1) {
        MExpression* only = product.takeChild(0);
        product.takeOver(*only);
        delete only;
        product.markRaw();
    }
}

// A sum of whole-number leaves (the exponents of collected factors, 1 + 1 for x x) becomes the raw
// leaf of its value, as normalising it would leave it, without walking the sum.
bool addWholeExponents(MExpression& sum)
{
    if (sum.kind() != MExpression::Sum || sum.childCount() == 0)
        return false;
    // Leaves with display options of their own keep them through the normalising: left to it.
    const MExpression plain;
    long long total = 0;
    for (int i = 0; i < sum.childCount(); ++i) {
        const MExpression& c = *sum.child(i);
        int n = 0;
        if (c.kind() != MExpression::TermLeaf || !c.term().isNormalized() || !c.term().isPlainInteger()
            || !c.toInteger(n) || c.quotientStyle() != plain.quotientStyle()
            || c.displayOption2() != plain.displayOption2() || c.displayOption3() != plain.displayOption3()
            || c.displayOption4() != plain.displayOption4() || c.angleUnit() != plain.angleUnit())
            return false;
        total += n;
    }
    if (total < -(1LL << 30) || total > (1LL << 30))
        return false;
    sum = MExpression(int(total));
    sum.markRaw();
    return true;
}

// a.isIdenticalTo(b), walked on the call stack for the few levels of a factor rather than on a
// stack of its own; deeper levels and attached objects are left to it.
bool identicalFactors(const MExpression& a, const MExpression& b, int depth)
{
    const int k = a.kind();
    if (k != b.kind() || k == MExpression::Illegal)
        return false;
    if (k == MExpression::TermLeaf)
        return a.term() == b.term();
    if (depth > 16 || MExpression::isAttachedKind(k))
        return a.isIdenticalTo(b);
    if (a.childCount() != b.childCount())
        return false;
    for (int i = 0; i < a.childCount(); ++i)
        if (!identicalFactors(*a.child(i), *b.child(i), depth + 1))
            return false;
    return true;
}

// A product of copies of one factor, as a small power of a function is expanded (sin(x) sin(x)),
// becomes the power at once: collecting would compare the copies, then add and tidy the exponents
// of each, for the same tree.
bool collectCopiesOfOneFactor(MExpression& product, const MTransformOptions* options)
{
    const int n = product.childCount();
    const MExpression* first = n >= 2 ? product.child(0) : nullptr;
    // The kinds first: the identity walk takes a stack of its own.
    for (int i = 1; first && i < n; ++i)
        if (!product.child(i) || product.child(i)->kind() != first->kind())
            return false;
    if (!first || isPower(first) || first->equalsInteger(1))
        return false;
    for (int i = 1; i < n; ++i)
        if (!identicalFactors(*product.child(i), *first, 0))
            return false;
    // An exponent operation of the record rewrites the sum of exponents its own way.
    MTransformOp operation = MTransformOp::Normalize;
    if (options && transformOpFromCode(options->exponentOperation, operation))
        return false;
    MExpression* base = product.takeChild(0);
    while (product.childCount() > 0)
        delete product.takeChild(0);
    auto* exponent = new MExpression(n);
    exponent->markRaw();
    MExpression power(MExpression::Power, base, exponent);
    product.takeOver(power);
    product.markRaw();
    return true;
}

} // namespace

bool MExpression::splitQuotientOverSum(MTransformOp operation)
{
    if (m_kind != Quotient || childCount() != 2 || child(0)->kind() != Sum || child(0)->childCount() < 2)
        return false;
    MExpression* numerator = takeChild(0);
    MExpression* denominator = takeChild(0);
    MExpression sum;
    sum.setKind(Sum);
    for (int i = 0; i < numerator->childCount(); ++i) {
        auto* part
            = new MExpression(Quotient, new MExpression(*numerator->child(i)), new MExpression(*denominator));
        part->transform(operation, nullptr);
        sum.appendChild(part);
    }
    delete numerator;
    delete denominator;
    const int unit = m_angleUnit;
    takeOver(sum);
    setDisplayOption(unit, true);
    markRaw();
    return true;
}

// The decimal fold of the exponent passes is the canonical pass's constant division.
bool MExpression::foldDecimalQuotient()
{
    return divideConstants();
}

bool MExpression::absorbIntoQuotient(int mode, MTransformOptions* options)
{
    if (m_kind != Product)
        return false;
    MPointerArray<MExpression> numerators, denominators, rest;
    for (int i = 0; i < childCount(); ++i) {
        MExpression* f = child(i);
        if (f->kind() == Quotient && f->childCount() == 2) {
            numerators.append(f->takeChild(0));
            denominators.append(f->takeChild(0));
            delete f;
        } else {
            rest.append(f);
        }
    }
    if (numerators.isEmpty())
        return true;
    childArrayRef().clear();
    // The remaining factors go first: 2 (x/3) reads as (2x)/3.
    rest.appendAll(numerators);
    numerators.clear();
    MExpression* top = productOf(rest);
    MExpression* bottom = productOf(denominators);
    m_kind = Quotient;
    appendChild(top);
    appendChild(bottom);
    markRaw();
    flatten();
    if (mode == ExpandedMode)
        simplifyExpanded(options);
    // FactoredMode hands the quotient to the factored simplifier once that is wired in.
    return true;
}

void MExpression::collectRepeatedFactors(MTransformOptions* options, int unit)
{
    // The unit is stamped on each node once it is collected, as the whole-tree stamp after
    // collecting would leave it, without a second walk; a matrix's cells are its own.
    const bool stamping = unit == Degrees || unit == Radians;
    const int below = stamping && m_kind != Matrix ? unit : 0;
    // Children first, so that every nested product is tidy before its parent is looked at.  A
    // childless node collects nothing: most of the nodes walked are leaves.
    for (MExpression* c : m_children) {
        if (!c->m_children.isEmpty())
            c->collectRepeatedFactors(options, below);
        else if (below != 0 && c->m_kind != Matrix)
            c->m_angleUnit = below;
        else if (below != 0)
            c->setDisplayOption(below);
    }
    const bool rewritten = m_kind == Product && collectFactorsHere(options);
    if (!stamping)
        return;
    // New nodes in a rewritten product carry no unit yet.
    if (rewritten || m_kind == Matrix)
        setDisplayOption(unit);
    else
        m_angleUnit = unit;
}

bool MExpression::collectFactorsHere(MTransformOptions* options)
{
    if (m_kind != Product || numberBesideApartFactor(*this) || factorsApartByKind(*this))
        return false;
    if (collectCopiesOfOneFactor(*this, options))
        return true;
    bool changedAny = false;
    FactorValues values;
    for (int i = 0; i < childCount() && m_kind == Product; ++i) {
        MExpression* current = child(i);
        const bool wasPower = isPower(current);
        MExpression* base = wasPower ? current->child(0) : current;
        // 1^n says nothing more than 1, and a unit base would divide every term for ever.
        if (base->equalsInteger(1))
            continue;
        const bool termBase = isLeaf(base);
        // Made only once something is collected: most factors find nothing.
        MExpression* added = nullptr;
        const auto exponents = [&added]() {
            if (!added) {
                added = new MExpression;
                added->setKind(Sum);
            }
            return added;
        };
        int count = 0;
        for (int j = 0; j < childCount();) {
            MExpression* other = child(j);
            if (j == i) {
                ++j;
                continue;
            }
            bool removed = false;
            if (isPower(other) && values.sameValue(*other->child(0), *base)) {
                exponents()->appendChild(other->takeChild(1));
                removed = true;
            } else if (values.sameValue(*other, *base)) {
                ++count;
                removed = true;
            } else if (termBase && isLeaf(other)) {
                const int k = extractPower(other->termRef(), base->term());
                if (k > 0) {
                    count += k;
                    other->markRaw();
                    values.forget();
                }
            }
            if (removed) {
                values.forget();
                childArrayRef().deleteAt(j);
                if (j < i)
                    --i;
                continue;
            }
            ++j;
        }
        current = child(i);
        if (!added && count == 0)
            continue;
        if (count > 0)
            exponents()->appendChild(new MExpression(count));
        MExpression* exponent = wasPower ? current->takeChild(1) : new MExpression(1);
        auto* total = new MExpression(Sum, exponent, added);
        total->flatten();
        // The record holds a plain code: 0, or one that names no operation, only tidies.
        MTransformOp operation = MTransformOp::Normalize;
        if (options && transformOpFromCode(options->exponentOperation, operation))
            total->transform(operation, nullptr);
        else if (!addWholeExponents(*total))
            total->normalizeTree();
        values.forget();
        if (wasPower) {
            current->appendChild(total);
            current->markRaw();
        } else {
            MExpression* factor = childArrayRef().at(i);
            childArrayRef().replaceAt(i, new MExpression(Power, factor, total));
        }
        changedAny = true;
        markRaw();
    }
    if (changedAny && m_kind == Product)
        dropCollectedUnits(*this);
    return changedAny;
}

bool MExpression::rootToPower(MTransformOp operation, MTransformOptions* options)
{
    if (m_kind != Root || childCount() != 2)
        return false;
    MExpression* index = takeChild(0);
    MExpression* radicand = takeChild(0);
    MExpression* base = nullptr;
    MExpression* exponent = nullptr;
    MTerm leaf;
    if (isLeaf(radicand)) {
        leaf = radicand->term();
        leaf.normalize();
    }
    if (isPower(radicand)) {
        base = radicand->takeChild(0);
        exponent = radicand->takeChild(0);
        delete radicand;
        *exponent *= MExpression(Quotient, new MExpression(1), index);
    } else if (isLeaf(radicand) && leaf.coefficientRef().isInteger(1) && !leaf.coefficientRef().isImaginary()
        && leaf.variables().count() == 1 && leaf.variables().entryAt(0).exponent() != 1) {
        MVariableEntry bare(leaf.variables().entryAt(0));
        const int k = bare.exponent();
        bare.setExponent(1);
        base = new MExpression(MTerm(bare));
        exponent = new MExpression(Quotient, new MExpression(k), index);
        delete radicand;
    } else {
        base = radicand;
        exponent = new MExpression(Quotient, new MExpression(1), index);
    }
    exponent->transform(operation, options);
    m_kind = Power;
    appendChild(base);
    appendChild(exponent);
    markRaw();
    return true;
}

void MExpression::rootsToPowers(MTransformOp operation, MTransformOptions* options, bool onlyWithVariables)
{
    if (m_kind == Root && (!onlyWithVariables || hasVariables(true)))
        rootToPower(operation, options);
    for (int i = 0; i < childCount(); ++i)
        child(i)->rootsToPowers(operation, options, onlyWithVariables);
}

void MExpression::combineLikePowers(MTransformOp operation, MTransformOptions* options)
{
    childrenFirst(*this, [&](MExpression& c) { c.combineLikePowers(operation, options); });
    if (m_kind != Product)
        return;
    bool changedAny = false;
    for (int i = 0; i < childCount(); ++i) {
        MExpression* power = child(i);
        if (!isPower(power))
            continue;
        const MExpression& base = *power->child(0);
        auto* added = new MExpression;
        added->setKind(Sum);
        int count = 0;
        if (isLeaf(&base)) {
            for (int j = 0; j < childCount(); ++j) {
                if (j != i && isLeaf(child(j))) {
                    const int k = extractPower(child(j)->termRef(), base.term());
                    if (k > 0) {
                        count += k;
                        child(j)->markRaw();
                    }
                }
            }
        } else {
            for (int j = childCount() - 1; j >= 0; --j) {
                if (j != i && sameValue(*child(j), base)) {
                    childArrayRef().deleteAt(j);
                    ++count;
                    if (j < i)
                        --i;
                }
            }
        }
        for (int j = childCount() - 1; j > i; --j) {
            MExpression* later = child(j);
            if (isPower(later) && sameValue(*later->child(0), base)) {
                added->appendChild(later->takeChild(1));
                childArrayRef().deleteAt(j);
            }
        }
        if (count == 0 && added->childCount() == 0) {
            delete added;
            continue;
        }
        // Later exponents were taken from the back: put them back in written order.
        MPointerArray<MExpression>& parts = added->childArrayRef();
        for (int a = 0, b = parts.count() - 1; a < b; ++a, --b) {
            MExpression* t = parts.replaceAt(a, parts.at(b));
            parts.replaceAt(b, t);
        }
        if (count > 0)
            added->appendChild(new MExpression(count));
        addToExponent(*power, added);
        power->child(1)->flatten();
        power->child(1)->transform(operation, options);
        changedAny = true;
        markRaw();
        if (power->child(1)->equalsInteger(0)) {
            if (power->child(0)->equalsInteger(0)) {
                clear();
                return;
            }
            childArrayRef().deleteAt(i);
            --i;
        }
    }
    if (changedAny)
        dropCollectedUnits(*this);
}

bool MExpression::fractionalPowerToRoot()
{
    if (!isPower(this))
        return false;
    const MExpression* exponent = child(1);
    MExpression* top = nullptr;
    MExpression* index = nullptr;
    if (exponent->kind() == Quotient && exponent->childCount() == 2) {
        MExpression* q = takeChild(1);
        top = q->takeChild(0);
        index = q->takeChild(0);
        delete q;
    } else if (isLeaf(exponent) && exponent->term().isConstant(false, false)
        && exponent->term().coefficientRef().isFractionKind()
        && !exponent->term().coefficientRef().isImaginary()) {
        // 3/4 held in one leaf is the same exponent as the quotient node 3/4.
        const MNumber& c = exponent->term().coefficientRef();
        top = new MExpression(c.numerator());
        index = new MExpression(c.denominator());
        delete takeChild(1);
    } else {
        return false;
    }
    MExpression* base = takeChild(0);
    MExpression* radicand = top->equalsInteger(1) ? base : new MExpression(Power, base, top);
    if (radicand == base)
        delete top;
    m_kind = Root;
    appendChild(index);
    appendChild(radicand);
    markRaw();
    return true;
}

void MExpression::powersToRoots()
{
    childrenFirst(*this, [](MExpression& c) { c.powersToRoots(); });
    if (m_kind == Power)
        fractionalPowerToRoot();
}

bool MExpression::rootToFractionalPower()
{
    if (m_kind != Root || childCount() != 2)
        return false;
    MExpression* index = takeChild(0);
    MExpression* radicand = takeChild(0);
    m_kind = Power;
    appendChild(radicand);
    appendChild(new MExpression(Quotient, new MExpression(1), index));
    markRaw();
    return true;
}

void MExpression::rootsToFractionalPowers()
{
    if (m_kind == Root)
        rootToFractionalPower();
    for (int i = 0; i < childCount(); ++i)
        child(i)->rootsToFractionalPowers();
}

namespace passsteps {

bool holdsLetter(const MExpression& e)
{
    if (e.kind() != MExpression::TermLeaf) {
        for (int i = 0; i < e.childCount(); ++i)
            if (holdsLetter(*e.child(i)))
                return true;
        return false;
    }
    const MTerm& term = e.term();
    if (term.equalsInteger(0))
        return false;
    // Normalising only merges or drops entries: a term without any stays without.
    if (term.isNormalized() || term.variables().count() == 0)
        return term.variables().count() > 0;
    MTerm t(term);
    t.normalize();
    return t.variables().count() > 0;
}

bool isLetterTermLeaf(const MExpression& e)
{
    if (e.kind() != MExpression::TermLeaf)
        return false;
    MTerm scratch;
    if (!e.term().isNormalized()) {
        scratch = e.term();
        scratch.normalize();
    }
    const MTerm& t = e.term().isNormalized() ? e.term() : scratch;
    const MNumber& c = t.coefficientRef();
    if (c.isImaginary() || c.isUndefined() || c.isZero() || t.isImaginary())
        return false;
    for (int i = 0; i < t.variables().count(); ++i) {
        const MVariableEntry& v = t.variables().entryAt(i);
        const char x = v.symbol();
        if (v.exponent() != 0 && !v.hasSubscript() && ((x >= 'a' && x <= 'z') || (x >= 'A' && x <= 'Z'))
            && x != 'e' && x != 'i')
            return true;
    }
    return false;
}

bool isSumOfTermLeaves(const MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf)
        return true;
    if (e.kind() != MExpression::Sum || e.childCount() == 0)
        return false;
    for (int i = 0; i < e.childCount(); ++i)
        if (e.child(i)->kind() != MExpression::TermLeaf)
            return false;
    return true;
}

bool holdsRootOrPower(const MExpression& e)
{
    const int k = e.kind();
    if (k == MExpression::Root || k == MExpression::Power)
        return true;
    if (k == MExpression::TermLeaf) {
        // Only a subscript can hold either: most letters have none.
        const MVariableList& v = e.term().variables();
        for (int i = 0; i < v.count(); ++i) {
            const MVariableEntry& entry = v.entryAt(i);
            if (entry.hasSubscript()
                && (entry.subscriptContainsKind(MExpression::Root)
                    || entry.subscriptContainsKind(MExpression::Power)))
                return true;
        }
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (holdsRootOrPower(*e.child(i)))
            return true;
    return false;
}

bool holdsNoProductOrQuotient(const MExpression& e)
{
    if (e.kind() == MExpression::Product || e.kind() == MExpression::Quotient
        || MExpression::isAttachedKind(e.kind()))
        return false;
    for (int i = 0; i < e.childCount(); ++i) {
        // A plain term leaf, most children, answers without the call.
        const MExpression& c = *e.child(i);
        if (c.kind() == MExpression::TermLeaf && c.childCount() == 0)
            continue;
        if (!holdsNoProductOrQuotient(c))
            return false;
    }
    return true;
}

bool collectsNothing(const MExpression& e)
{
    if (e.kind() == MExpression::Product)
        return factorsApartByKind(e);
    return holdsNoProductOrQuotient(e);
}

} // namespace passsteps
