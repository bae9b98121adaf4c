// The factored normal form: sums are factored unless the expanded form is simpler, products are not
// multiplied out, quotients are reduced and rationalised, and signs are balanced. Parts of a tree
// without any sum read the same in both normal forms, so those are handed to the expanded
// simplifier, which already knows the power, root and function rules.

#include "expression/mexpression.h"
#include "expression/polynomial/mfactor.h"
#include "expression/simplify/mcoprimelinear.h"
#include "expression/simplify/mkeptresults.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mwholeleaf.h"
#include "expression/simplify/mworkbudget.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

// Largest coefficient whose root complement is worked out by trial division.
constexpr int kMaxComplement = 1000000;

// The child is detached before the node takes its content, because it belongs to the tree being
// overwritten. The detached node is owned here, so it is deleted afterwards, and markRaw makes the
// node count as not yet simplified.
void becomeChild(MExpression& node, int i)
{
    MExpression* kept = node.takeChild(i);
    node.takeOver(*kept);
    delete kept;
    node.markRaw();
}

// Looks at the direct children only. A node without children passes.
bool holdsOnlyTermLeaves(const MExpression& e)
{
    for (int i = 0; i < e.childCount(); ++i)
        if (e.child(i)->kind() != MExpression::TermLeaf)
            return false;
    return true;
}

// The work is done on a raw copy, and the node takes the outcome whatever it is, an illegal one
// included.
void adoptExpanded(MExpression& node, MTransformOptions* options)
{
    MExpression copy(node);
    copy.markRaw();
    copy.simplifyExpanded(options);
    node.takeOver(copy);
}

// False, with the node made illegal, when a child comes back illegal: 0 · (1/0) has no value.
bool simplifyChildren(MExpression& node, MTransformOptions* options)
{
    // Stops at the first illegal child. The node is then already cleared, so a caller that gets
    // false must not touch its children any more.
    for (int i = 0; i < node.childCount(); ++i) {
        node.child(i)->simplifyFactored(options);
        if (!node.child(i)->isLegal()) {
            node.clear();
            return false;
        }
    }
    return true;
}

// False when a root, or a power with a constant exponent that is no integer, stands anywhere in
// the tree. So x^(1/2) fails, while x^3 and x^n with a variable n pass.
bool isRational(const MExpression& e)
{
    if (e.kind() == MExpression::Root)
        return false;
    if (e.kind() == MExpression::Power && e.childCount() == 2) {
        int n = 0;
        if (!e.child(1)->toInteger(n) && !e.child(1)->hasVariables(false))
            return false;
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (!isRational(*e.child(i)))
            return false;
    return true;
}

// Vectors count as matrices here, since a zero factor must not turn either of them into the plain
// number 0.
bool containsMatrix(const MExpression& e)
{
    return e.hasNodeOfKind(MExpression::Matrix) || e.hasNodeOfKind(MExpression::Vector2D)
        || e.hasNodeOfKind(MExpression::Vector3D);
}

// Takes ownership of the pointers although the vector itself is passed by value: they end up in
// the product or are deleted, so the caller must not use them again. No parts give 1, and a single
// part is returned bare rather than as a product of one factor.
MExpression productOf(std::vector<MExpression*> parts)
{
    if (parts.empty())
        return MExpression(1);
    if (parts.size() == 1) {
        MExpression out(std::move(*parts[0]));
        delete parts[0];
        return out;
    }
    MExpression out(MExpression::Product, nullptr, nullptr);
    for (MExpression* p : parts)
        out.appendChild(p);
    out.markRaw();
    return out;
}

// Factors of one side of a quotient as they stand; a power with a small integer exponent is its base
// repeated, so that x^3/x cancels one x.
void sideFactors(const MExpression& e, MTerm& term, std::vector<MExpression*>& rest)
{
    // Nested products are walked recursively, so the factors of a(bc) end up in one flat list.
    if (e.kind() == MExpression::Product) {
        for (int i = 0; i < e.childCount(); ++i)
            sideFactors(*e.child(i), term, rest);
        return;
    }
    // Term leaves do not go into the list. They are multiplied into one term, which is later
    // reduced against the term of the other side.
    if (e.kind() == MExpression::TermLeaf) {
        term *= e.term();
        return;
    }
    int n = 0;
    // (x+1)^3 adds three separate copies of x+1. The limit of 64 bounds the number of copies; a
    // higher power stays one factor, as does a power whose base is a term leaf.
    if (e.kind() == MExpression::Power && e.childCount() == 2 && e.child(1)->toInteger(n) && n > 0 && n <= 64
        && e.child(0)->kind() != MExpression::TermLeaf) {
        for (int k = 0; k < n; ++k)
            rest.push_back(new MExpression(*e.child(0)));
        return;
    }
    // Entries of rest are new copies owned by the caller, so the quotient stays intact until the
    // caller replaces its sides.
    rest.push_back(new MExpression(e));
}

// The cheap comparisons come first; only when they fail is a negated copy built and expanded. With
// x-1 and 1-x the negated copy matches, so negated is set and the caller has to account for a
// factor -1.
bool equalUpToSign(const MExpression& a, const MExpression& b, bool& negated)
{
    negated = false;
    if (a.isIdenticalTo(b) || a == b)
        return true;
    MExpression minus = -a;
    minus.simplifyExpanded(nullptr);
    if (minus == b) {
        negated = true;
        return true;
    }
    return false;
}

// A factor as base and exponent: b^p, or b itself with exponent 1.
const MExpression& baseOf(const MExpression& f)
{
    // The result refers into f and is valid only as long as f lives.
    return f.kind() == MExpression::Power && f.childCount() == 2 ? *f.child(0) : f;
}

MExpression exponentOf(const MExpression& f)
{
    return f.kind() == MExpression::Power && f.childCount() == 2 ? MExpression(*f.child(1)) : MExpression(1);
}

// b^p over b^q with a letter in an exponent: the exponents are subtracted, so 9^(a+t) / 9^t is 9^a.
// Left standing, the sum 9^(a+t) - 9^t would factor to 9^t (9^(a+t)/9^t - 1), whose expanded copy
// adds that fraction back into the sum it came from, for ever.
bool cancelEqualBases(std::vector<MExpression*>& num, std::vector<MExpression*>& den)
{
    // Each hit removes one factor from both lists and adds at most one, so the lists shrink and
    // the loop ends.
    bool changed = false;
    for (size_t i = 0; i < den.size();) {
        bool hit = false;
        for (size_t j = 0; j < num.size() && !hit; ++j) {
            const MExpression& top = *num[j];
            const MExpression& bottom = *den[i];
            // Two factors that are both no powers have exponent 1 on each side, so there is no
            // letter to subtract.
            if (top.kind() != MExpression::Power && bottom.kind() != MExpression::Power)
                continue;
            const MExpression p = exponentOf(top), q = exponentOf(bottom);
            // Purely numeric exponents are skipped; this function only deals with pairs where at
            // least one exponent has a variable.
            if (!p.hasVariables(false) && !q.hasVariables(false))
                continue;
            const MExpression& base = baseOf(top);
            if (!base.isIdenticalTo(baseOf(bottom)))
                continue;
            // For 9^(a+t) over 9^t the difference is a, so 9^a goes to the numerator. For 9^t over
            // 9^(a+t) it is -a, which sets below, and 9^a goes to the denominator with the sign
            // turned.
            MExpression d = p - q;
            d.markRaw();
            d.simplifyExpanded(nullptr);
            if (!d.isLegal())
                continue;
            const bool zero = d.kind() == MExpression::TermLeaf && d.equalsInteger(0);
            const bool below = !zero && d.isNegative();
            MExpression rest = below ? -d : d;
            rest.markRaw();
            rest.simplifyExpanded(nullptr);
            // A zero difference leaves power null: both factors vanish and nothing replaces them.
            MExpression* power = nullptr;
            if (!zero) {
                // base refers into num[j], so it has to be copied into the new power before that
                // factor is deleted below. An exponent of 1 gives the bare base instead of a
                // power.
                power = rest.kind() == MExpression::TermLeaf && rest.equalsInteger(1)
                    ? new MExpression(base)
                    : new MExpression(
                        MExpression::Power, new MExpression(base), new MExpression(std::move(rest)));
                power->markRaw();
            }
            delete num[j];
            num.erase(num.begin() + long(j));
            delete den[i];
            den.erase(den.begin() + long(i));
            // A power that goes to the denominator is appended to the list being walked, so it is
            // still compared with the remaining numerator factors later on.
            if (power)
                (below ? den : num).push_back(power);
            hit = changed = true;
        }
        // After a hit the next denominator factor has moved to position i, so i advances only
        // without one.
        if (!hit)
            ++i;
    }
    return changed;
}

// Factors equal on both sides are struck out, term factors are reduced against each other.
bool cancelQuotientFactors(MExpression& q, MTransformOptions* options)
{
    // Works on copies of the factors of both sides. For 6(x+1) over 4(x+1) the terms are 6 and 4
    // and the lists hold x+1 each; striking out x+1 and reducing the terms leaves 3 over 2.
    MTerm top(1), bottom(1);
    std::vector<MExpression*> num, den;
    sideFactors(*q.child(0), top, num);
    sideFactors(*q.child(1), bottom, den);
    bool changed = false;
    // Polynomials neither equal nor opposite pair with nothing: no simplified copies are needed.
    const bool pairs = !noPolynomialFactorsCancel(num, den);
    for (size_t i = 0; pairs && i < den.size();) {
        bool hit = false;
        for (size_t j = 0; j < num.size(); ++j) {
            bool negated = false;
            if (equalUpToSign(*num[j], *den[i], negated)) {
                // Opposite factors divide to -1, so the sign is kept in the numerator term:
                // (x-1)/(1-x) leaves -1.
                if (negated)
                    top *= MTerm(-1);
                delete num[j];
                num.erase(num.begin() + long(j));
                delete den[i];
                den.erase(den.begin() + long(i));
                hit = changed = true;
                break;
            }
        }
        if (!hit)
            ++i;
    }
    if (cancelEqualBases(num, den))
        changed = true;
    top.setNormalized(false);
    bottom.setNormalized(false);
    // The terms are remembered because only the comparison after the reduction tells whether
    // anything was cancelled there.
    const MTerm oldTop = top, oldBottom = bottom;
    cancelCommonFactors(top, bottom);
    if (!(top == oldTop) || !(bottom == oldBottom))
        changed = true;
    // Without any change the copies are freed and the quotient is left untouched. On the other
    // path productOf takes over the pointers, so they must not be freed there.
    if (!changed) {
        for (MExpression* e : num)
            delete e;
        for (MExpression* e : den)
            delete e;
        return false;
    }
    // A term of 1 is left out unless the side has no other factor; a side whose factors were all
    // struck out thus becomes 1.
    if (!top.equalsInteger(1) || num.empty())
        num.insert(num.begin(), new MExpression(top));
    if (!bottom.equalsInteger(1) || den.empty())
        den.insert(den.begin(), new MExpression(bottom));
    MExpression n = productOf(num);
    MExpression d = productOf(den);
    n.markRaw();
    d.markRaw();
    // Both sides are brought to factored form again, since striking out factors leaves new, raw
    // products.
    n.simplifyFactored(options);
    d.simplifyFactored(options);
    q.replaceChild(0, new MExpression(std::move(n)));
    q.replaceChild(1, new MExpression(std::move(d)));
    q.markRaw();
    return true;
}

// The leading number of a side: a term leaf, or a product's first term-leaf factor.
MExpression* leadingLeaf(MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf)
        return &e;
    // The leaf may stand at any position of the product, not just in front. The pointer refers
    // into e, so changing it changes e.
    if (e.kind() == MExpression::Product)
        for (int i = 0; i < e.childCount(); ++i)
            if (e.child(i)->kind() == MExpression::TermLeaf)
                return e.child(i);
    return nullptr;
}

void negateSide(MExpression& e, MTransformOptions* options)
{
    // With a term leaf at hand only its coefficient changes sign, in place. Otherwise a factor -1
    // is put before a copy of the side and the product is simplified, which can move the sign into
    // a sum.
    if (MExpression* leaf = leadingLeaf(e)) {
        MTerm t = leaf->term();
        t.negate();
        t.normalize(MTransformOp::ExpandedForm);
        leaf->setTerm(t);
        leaf->markRaw();
        e.markRaw();
        return;
    }
    MExpression minus(MExpression::Product, new MExpression(-1), new MExpression(e));
    minus.markRaw();
    minus.simplifyFactored(options);
    e = std::move(minus);
}

// Both sides are negated together, so the value stays: a/(-2(x+1)) becomes -a/(2(x+1)). A
// denominator that is itself a sum has no leading leaf and is left as it is.
void fixDenominatorSign(MExpression& q, MTransformOptions* options)
{
    MExpression* leaf = leadingLeaf(*q.child(1));
    if (!leaf || !leaf->term().coefficientRef().isNegative())
        return;
    negateSide(*q.child(1), options);
    negateSide(*q.child(0), options);
    q.markRaw();
}

// Gathers equal factors of a product into powers: (x+1)(x+1) is (x+1)^2.
void gatherEqualFactors(MExpression& p)
{
    // One record per factor, at the same index as the factor in p. The base pointers are borrowed
    // from p, so p must not change until the new product has been built.
    struct Base
    {
        // Null marks a factor that was folded into an earlier record and is not written again.
        MExpression* base;
        long long exponent;
        // Set once a second factor has joined, so that unmerged factors can be copied exactly as
        // they stand.
        bool merged;
    };
    std::vector<Base> bases;
    bool any = false;
    for (int i = 0; i < p.childCount(); ++i) {
        MExpression* f = p.child(i);
        MExpression* base = f;
        int n = 1;
        if (f->kind() == MExpression::Power && f->childCount() == 2 && f->child(1)->toInteger(n))
            base = f->child(0);
        else
            n = 1;
        // Term leaves are entered with exponent 0, which the search below skips. They are
        // therefore never gathered here; multiplyTermFactors deals with them.
        if (base->kind() == MExpression::TermLeaf) {
            bases.push_back({f, 0, false});
            continue;
        }
        auto it = std::find_if(bases.begin(), bases.end(),
            [&](const Base& b) { return b.exponent != 0 && b.base->isIdenticalTo(*base); });
        if (it == bases.end()) {
            bases.push_back({base, n, false});
        } else {
            // For (x+1)(x+1)^2 the record starts with exponent 1 and grows to 3. The sum is held
            // in a long long because several int exponents may add up.
            it->exponent += n;
            it->merged = true;
            any = true;
            // The empty record keeps the index of the list in step with the children of p.
            bases.push_back({nullptr, 0, false});
        }
    }
    if (!any)
        return;
    MExpression out(MExpression::Product, nullptr, nullptr);
    for (int i = 0; i < p.childCount(); ++i) {
        const Base& b = bases[static_cast<size_t>(i)];
        if (!b.base)
            continue;
        if (b.exponent == 0) {
            out.appendCopy(*b.base);
        } else if (!b.merged) {
            out.appendCopy(*p.child(i));
        } else if (b.exponent == 1) {
            out.appendCopy(*b.base);
        } else if (b.exponent != 0 && b.exponent > -1000000000LL && b.exponent < 1000000000LL) {
            auto* power = new MExpression(
                MExpression::Power, new MExpression(*b.base), new MExpression(int(b.exponent)));
            power->markRaw();
            out.appendChild(power);
        }
    }
    out.markRaw();
    p.takeOver(out);
    p.markRaw();
}

// All term leaves are multiplied into the first one, which then moves to the front: (x+1)·2·3
// becomes 6(x+1). Other factors keep their order among themselves.
void multiplyTermFactors(MExpression& p)
{
    int first = -1;
    for (int i = 0; i < p.childCount(); ++i) {
        if (p.child(i)->kind() != MExpression::TermLeaf)
            continue;
        if (first < 0) {
            first = i;
            continue;
        }
        MTerm t = p.child(first)->term() * p.child(i)->term();
        t.setNormalized(false);
        t.normalize(MTransformOp::ExpandedForm);
        p.child(first)->setTerm(t);
        p.child(first)->markRaw();
        delete p.takeChild(i);
        // The removal moved the next factor to position i, so the index steps back to visit it.
        --i;
        p.markRaw();
    }
    if (first > 0) {
        p.childArrayRef().moveToFront(first);
        p.markRaw();
    }
}

// The last remaining factor is kept even if it is 1, so the product never becomes empty. Going
// backwards, a removal does not move the factors still to be visited.
void dropUnitFactors(MExpression& p)
{
    for (int i = p.childCount() - 1; i >= 0 && p.childCount() > 1; --i) {
        if (leafEquals(*p.child(i), 1)) {
            delete p.takeChild(i);
            p.markRaw();
        }
    }
}

// A term's complement to a perfect n-th power: k·x^a times it is an n-th power.
bool termRootComplement(const MTerm& t, int n, MTerm& out)
{
    // For n = 3 and 12x^2 the complement is 18x: 12 is 2^2·3, which lacks one 2 and two 3s, and
    // x^2 lacks one x. The product 216x^3 is the cube of 6x. When the function returns false, out
    // is not written.
    const MNumber& c = t.coefficientRef();
    if (c.kind() != MNumber::Integer || c.isImaginary() || c.integer() <= 0 || c.integer() > kMaxComplement)
        return false;
    constexpr long long kMaxFactor = 2147483645LL;
    long long k = c.integer();
    long long complement = 1;
    // Stops as soon as the factor leaves the int range: a high index (root(99, 2)) needs 2^98.
    const auto times = [&complement](long long p, int count) {
        for (int i = 0; i < count; ++i) {
            // Tested by division before multiplying, so the running product itself cannot
            // overflow.
            if (complement > kMaxFactor / p)
                return false;
            complement *= p;
        }
        return true;
    };
    for (long long p = 2; p * p <= k; ++p) {
        int e = 0;
        while (k % p == 0) {
            k /= p;
            ++e;
        }
        // A prime found e times needs enough further copies to reach the next multiple of n; the
        // outer remainder gives 0 when e is one already.
        if (!times(p, (n - e % n) % n))
            return false;
    }
    // What is left after the trial division is a prime that occurs once, so n-1 more copies are
    // needed.
    if (k > 1 && !times(k, n - 1))
        return false;
    MTerm r {MNumber(int(complement))};
    MTerm vars = t.variablePart(false, false);
    vars.normalize(MTransformOp::ExpandedForm);
    for (int i = 0; i < vars.variables().count(); ++i) {
        MVariableEntry entry(vars.variables().entryAt(i));
        const int e = entry.exponent();
        // The remainder of a negative exponent is negative or zero in C++, so the result is folded
        // back into the range 0 to n-1. With n = 3 and e = -1 the need is 1, which brings the
        // exponent to 0.
        const int need = ((n - e % n) % n + n) % n;
        if (need == 0)
            continue;
        entry.setExponent(need);
        r.setVariable(entry);
    }
    r.setNormalized(false);
    r.normalize(MTransformOp::ExpandedForm);
    out = r;
    return true;
}

// Needs a node with two children, a + b, and gives a - b. The product of the two is a^2 - b^2,
// which squares the roots away: 3 + sqrt(2) times 3 - sqrt(2) is 7.
MExpression conjugateOf(const MExpression& c)
{
    MExpression f(c);
    MExpression* second = f.child(1);
    if (second->kind() == MExpression::TermLeaf) {
        MTerm t = second->term();
        t.negate();
        t.normalize(MTransformOp::ExpandedForm);
        second->setTerm(t);
        second->markRaw();
    } else {
        f.replaceChild(
            1, new MExpression(MExpression::Product, new MExpression(-1), new MExpression(*second)));
    }
    f.markRaw();
    return f;
}

// A conjugate clears square roots only, so one root with another index, or with an index that is
// no integer, anywhere in the tree rules it out. A tree without roots passes.
bool allSquareRoots(const MExpression& e)
{
    if (e.kind() == MExpression::Root) {
        int n = 0;
        if (!e.child(0)->toInteger(n) || n != 2)
            return false;
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (!allSquareRoots(*e.child(i)))
            return false;
    return true;
}

// root(n, r)^m with n dividing m is r^(m/n); the expanded simplifier keeps such powers as atoms.
bool reduceRootPowers(MExpression& e)
{
    // Children come first, so a root that appears or changes further down is seen by the rules for
    // this node.
    bool changed = false;
    for (int i = 0; i < e.childCount(); ++i)
        changed = reduceRootPowers(*e.child(i)) || changed;
    int m = 0, n = 0;
    if (e.kind() == MExpression::Power && e.childCount() == 2 && e.child(1)->toInteger(m)
        && e.child(0)->kind() == MExpression::Root && e.child(0)->child(0)->toInteger(n) && n >= 2
        && m % n == 0) {
        // With index 3 and exponent 6 the result is r^2, without any root.
        MExpression power(MExpression::Power, new MExpression(*e.child(0)->child(1)), new MExpression(m / n));
        power.markRaw();
        e.takeOver(power);
        changed = true;
    }
    // Roots of one index multiply under one root: cbrt(2)·cbrt(4) is cbrt(8).
    if (e.kind() == MExpression::Product) {
        for (int i = 0; i < e.childCount(); ++i) {
            MExpression* a = e.child(i);
            if (a->kind() != MExpression::Root || !a->child(0)->toInteger(n) || n < 2)
                continue;
            // Goes backwards so that taking out a factor does not move those still to be compared.
            for (int j = e.childCount() - 1; j > i; --j) {
                MExpression* b = e.child(j);
                int k = 0;
                if (b->kind() != MExpression::Root || !b->child(0)->toInteger(k) || k != n)
                    continue;
                // The joint radicand is left as an unsimplified product. It takes another
                // simplification to turn cbrt(2·4) into 2, which is why multiplyOut runs one when
                // this function reports a change.
                MExpression radicand = *a->child(1) * *b->child(1);
                a->replaceChild(1, new MExpression(std::move(radicand)));
                a->markRaw();
                delete e.takeChild(j);
                changed = true;
            }
        }
        if (e.childCount() == 1)
            becomeChild(e, 0);
    }
    if (changed)
        e.markRaw();
    return changed;
}

void multiplyOut(MExpression& e, MTransformOptions* options)
{
    e.simplifyExpanded(options);
    if (reduceRootPowers(e))
        e.simplifyExpanded(options);
}

} // namespace

// Looks for an expression that frees the denominator of roots when multiplied with it. It inspects
// an expanded copy and writes factor only when it returns true. True means that a candidate
// exists, not that it works, so the caller has to test the multiplied denominator.
bool rationalizingFactor(const MExpression& denominator, MExpression& factor, MTransformOptions* options)
{
    Q_UNUSED(options);
    MExpression c(denominator);
    c.markRaw();
    c.simplifyExpanded(nullptr);
    const int kind = c.kind();
    if ((kind != MExpression::Sum && kind != MExpression::Product && kind != MExpression::TermLeaf
            && kind != MExpression::Root)
        || isRational(c))
        return false;
    const int terms = kind == MExpression::Sum ? c.childCount() : 1;
    // The denominator is irrational but has no root, so a fractional exponent is the cause. Two
    // terms get the conjugate.
    if (terms <= 2 && !c.hasNodeOfKind(MExpression::Root)) {
        MExpression f(1);
        if (terms == 1 && kind == MExpression::TermLeaf && c.term().isImaginary()) {
            MTerm t(MNumber(1, true));
            if (!c.term().coefficientRef().isNegative())
                t.negate();
            f = MExpression(t);
        } else if (terms == 2) {
            f = conjugateOf(c);
        }
        factor = std::move(f);
        return true;
    }
    int n = 0;
    // A single root: the factor is a root of the same index whose radicand completes the first one
    // to an n-th power.
    if (kind == MExpression::Root && c.child(0)->toInteger(n) && n >= 2 && !c.hasVariableExponent()) {
        const MExpression& radicand = *c.child(1);
        MTerm complement;
        // A square root is its own factor, as sqrt(r)·sqrt(r) is r.
        if (n == 2) {
            factor = c;
        } else if (radicand.kind() == MExpression::TermLeaf
            && termRootComplement(radicand.term(), n, complement)) {
            // The complement gives the smallest such radicand: cbrt(12x^2) is multiplied by
            // cbrt(18x), and the product is 6x.
            factor = MExpression(MExpression::Root, new MExpression(n), new MExpression(complement));
        } else if (radicand.kind() == MExpression::TermLeaf && !radicand.term().hasVariables(true)) {
            // A number whose complement leaves the int range (root(999, 3) needs 3^998): the
            // denominator stays a root rather than take a power no double holds.
            return false;
        } else {
            // Any other radicand r is completed by its own power, since r·r^(n-1) is r^n:
            // cbrt(x+1) gets the factor cbrt((x+1)^2).
            factor = MExpression(MExpression::Root, new MExpression(n),
                new MExpression(MExpression::Power, new MExpression(radicand), new MExpression(n - 1)));
        }
        factor.markRaw();
        return true;
    }
    if (kind == MExpression::Product) {
        std::vector<MExpression*> parts;
        for (int i = 0; i < c.childCount(); ++i) {
            MExpression f;
            // Each irrational factor contributes its own rationalising factor. One for which none
            // is found is passed over, so the product may still hold roots after the
            // multiplication.
            if (!isRational(*c.child(i)) && rationalizingFactor(*c.child(i), f, options))
                parts.push_back(new MExpression(std::move(f)));
        }
        if (parts.empty())
            return false;
        factor = productOf(parts);
        return true;
    }
    // Sums of three or more terms with roots, and sums with other than square roots, get no
    // factor.
    if (kind == MExpression::Sum && terms == 2 && allSquareRoots(c)) {
        factor = conjugateOf(c);
        return true;
    }
    return false;
}

bool MExpression::rationalizeDenominator(int mode, MTransformOptions* options)
{
    // Returns true only if the quotient was rewritten and simplified in the given mode. On false
    // it is unchanged, so the caller goes on with its own steps.
    if (m_kind != Quotient || childCount() != 2)
        return false;
    if (options && options->quotientStep == 0)
        return false;
    if (isRational(*child(1)))
        return false;
    MExpression f;
    if (!rationalizingFactor(*child(1), f, options))
        return false;
    // Both sides are multiplied by the same factor, so the value stays: 1/(3 + sqrt(2)) becomes (3
    // - sqrt(2))/7. The products are separate from the node, which can still be kept as it is.
    MExpression top = *child(0) * f;
    MExpression bottom = *child(1) * f;
    multiplyOut(top, options);
    multiplyOut(bottom, options);
    // One multiplication that leaves a root behind gains nothing; the quotient keeps its form
    // rather than being thrown away.
    if (!isRational(bottom) || !top.isValid() || !bottom.isValid())
        return false;
    replaceChild(0, new MExpression(std::move(top)));
    replaceChild(1, new MExpression(std::move(bottom)));
    markRaw();
    if (mode == FactoredMode)
        simplifyFactored(options);
    else
        simplifyExpanded(options);
    return true;
}

// Counts only factors that are exactly -1; the sign of a coefficient such as -2 is not looked at.
bool MExpression::balanceSigns(MTransformOptions* options)
{
    Q_UNUSED(options);
    if (m_kind != Product)
        return false;
    std::vector<int> minus;
    for (int i = 0; i < childCount(); ++i)
        if (leafEquals(*child(i), -1))
            minus.push_back(i);
    if (minus.empty())
        return false;
    const bool odd = minus.size() % 2 != 0;
    // Pairs cancel, so three factors -1 leave one and two leave none. The indices are taken from
    // the highest down, so that the smaller ones stay valid.
    const size_t drop = odd ? minus.size() - 1 : minus.size();
    for (size_t k = drop; k-- > 0;)
        delete takeChild(minus[k]);
    markRaw();
    // Every factor was -1 and their number was even, so the product is 1.
    if (childCount() == 0) {
        makeTermLeaf(MTerm(1));
        return true;
    }
    if (!odd) {
        if (childCount() == 1)
            becomeChild(*this, 0);
        return drop > 0;
    }
    // Searched again, because the removals may have shifted the one that is left.
    int at = -1;
    for (int i = 0; i < childCount(); ++i)
        if (leafEquals(*child(i), -1))
            at = i;
    // A lone -1 before a sum is multiplied into it, so -1·(x-1) reads 1-x. With two factors, 1 -
    // at is the index of the other one.
    if (childCount() == 2 && child(1 - at)->kind() == Sum) {
        MExpression sum = -*child(1 - at);
        sum.simplifyExpanded(nullptr);
        sum.markRaw();
        sum.simplifyFactored(nullptr);
        takeOver(sum);
        return true;
    }
    if (at > 0) {
        childArrayRef().moveToFront(at);
        markRaw();
    }
    if (childCount() == 1)
        becomeChild(*this, 0);
    return drop > 0 || at > 0;
}

void MExpression::simplifySumFactored(MTransformOptions* options)
{
    flatten();
    // Flattening may leave something other than a sum, which then has to go through the rules for
    // its own kind.
    if (m_kind != Sum) {
        simplifyFactored(options);
        return;
    }
    // The expanded copy serves twice: it shows whether the sum collapses to a single term or has
    // no value, and it is the rival form to be factored below.
    MExpression copy(*this);
    copy.markRaw();
    copy.simplifyExpanded(options);
    if (copy.kind() == TermLeaf || !copy.isLegal()) {
        takeOver(copy);
        return;
    }
    // A first-degree polynomial has no factor but its whole number: the search would find that.
    // The search factors the sum as it stands, not its expanded copy, so a sum of other parts
    // ((3y + 1)(-5) and the like) is left to it unless it comes out as the copy.
    MExpression linear;
    const bool linearShortcut = (!options || options->isUnlimited()) && linearFactoredForm(copy, linear);
    if (linearShortcut && holdsOnlyTermLeaves(*this)) {
        takeOver(linear);
        return;
    }
    if (!simplifyChildren(*this, options))
        return;
    // A child's rules can make a matrix or vector term (2·M becomes one matrix): such terms are
    // added here, since factoring would take them for alike atoms.
    const bool addedMatrices = addMatrixTerms(FactoredMode);
    // Kept apart from the line above so that the vectors are added even when matrices already
    // were.
    const bool addedVectors = addVectors(FactoredMode);
    if ((addedMatrices || addedVectors) && unwrapSingleChild())
        return;
    // The sum is already in expanded form, so factoring it once covers both candidates.
    if (copy.isIdenticalTo(*this)) {
        if (linearShortcut) {
            takeOver(linear);
            return;
        }
        factor(options);
    } else {
        // The sum as written and its expanded copy can factor differently, so both are tried and
        // compared.
        factor(options);
        copy.factor(options);
        if (copy.kind() == Sum) {
            // Tells whether a term of the sum is a product with a sum among its factors, as y(x+1)
            // in y(x+1) + 3. Such a half-factored result gives way to a copy without one.
            auto holdsSumFactor = [](const MExpression& e) {
                for (int i = 0; i < e.childCount(); ++i) {
                    const MExpression* c = e.child(i);
                    if (c->kind() == Product)
                        for (int j = 0; j < c->childCount(); ++j)
                            if (c->child(j)->kind() == Sum)
                                return true;
                }
                return false;
            };
            // Neither candidate became a product. The copy wins if it is less complex, or if only
            // the sum as written still holds a sum factor.
            if (m_kind == Sum
                && (copy.complexity() < complexity() || (holdsSumFactor(*this) && !holdsSumFactor(copy))))
                takeOver(copy);
        } else if ((copy.kind() == Product && m_kind != Product)
            || (copy.kind() == TermLeaf && m_kind != TermLeaf)) {
            // Only the copy turned into a product or a single term, so its form is taken.
            takeOver(copy);
        }
    }
    // A product that comes out of the factoring without the NormalB state has not been through the
    // product rules yet.
    if (m_kind == Product && m_state != NormalB)
        simplifyProductFactored(options);
}

void MExpression::simplifyProductFactored(MTransformOptions* options)
{
    // Has to come before the test for a zero factor: an illegal factor must make the whole product
    // illegal, not vanish against the 0.
    if (!simplifyChildren(*this, options))
        return;
    flatten();
    if (m_kind != Product)
        return;
    // 0 times a matrix or a vector keeps its shape and is scaled below.
    for (int i = childCount() - 1; i >= 0; --i) {
        if (leafEquals(*child(i), 0)) {
            if (containsMatrix(*this))
                break;
            makeTermLeaf(MTerm(0));
            return;
        }
    }
    if (childCount() == 1) {
        becomeChild(*this, 0);
        return;
    }
    for (int i = 0; i < childCount(); ++i) {
        if (child(i)->kind() != Quotient)
            continue;
        // A product holding a quotient becomes one quotient.
        std::vector<MExpression*> top, bottom;
        // All quotients are joined in one step, and other factors go to the top: (a/b)·c·(d/e)
        // becomes (a·c·d)/(b·e). Everything is copied, as the node is overwritten afterwards.
        for (int j = 0; j < childCount(); ++j) {
            MExpression* c = child(j);
            if (c->kind() == Quotient && c->childCount() == 2) {
                top.push_back(new MExpression(*c->child(0)));
                bottom.push_back(new MExpression(*c->child(1)));
            } else {
                top.push_back(new MExpression(*c));
            }
        }
        MExpression q(Quotient, new MExpression(productOf(top)), new MExpression(productOf(bottom)));
        q.markRaw();
        takeOver(q);
        simplifyQuotientFactored(options);
        return;
    }
    ::multiplyTermFactors(*this);
    // Comes before gatherEqualFactors, which joins identical factors wherever they stand and so
    // takes no account of the order of matrix factors.
    multiplyMatrixFactors(FactoredMode);
    scaleVectorFactors(FactoredMode);
    gatherEqualFactors(*this);
    ::dropUnitFactors(*this);
    // The steps above may have created raw factors, such as a new power; those already in factored
    // form are passed over.
    for (int i = 0; i < childCount(); ++i)
        if (child(i)->normalFormState() != NormalB)
            child(i)->simplifyFactored(options);
    if (m_kind == Product && childCount() == 1) {
        becomeChild(*this, 0);
        return;
    }
    // Comes last, when the other factors are settled, so that a sign moved into a sum meets its
    // final form.
    balanceSigns(options);
}

void MExpression::simplifyQuotientFactored(MTransformOptions* options)
{
    if (!simplifyChildren(*this, options))
        return;
    if (childCount() != 2)
        return;
    // a/(b/c) becomes a·(c/b). The parts are copied before takeOver, because inner points into the
    // tree that is being replaced.
    if (child(1)->kind() == Quotient && child(1)->childCount() == 2) {
        MExpression* inner = child(1);
        MExpression flipped(Quotient, new MExpression(*inner->child(1)), new MExpression(*inner->child(0)));
        MExpression product(Product, new MExpression(*child(0)), new MExpression(std::move(flipped)));
        product.markRaw();
        takeOver(product);
        simplifyFactored(options);
        return;
    }
    // (a/b)/c becomes a/(b·c), so that a single quotient is left.
    if (child(0)->kind() == Quotient && child(0)->childCount() == 2) {
        MExpression* inner = child(0);
        MExpression below(Product, new MExpression(*inner->child(1)), new MExpression(*child(1)));
        MExpression q(Quotient, new MExpression(*inner->child(0)), new MExpression(std::move(below)));
        q.markRaw();
        takeOver(q);
        simplifyFactored(options);
        return;
    }
    // Tested before the numerator, so 0/0 is illegal and not 0.
    if (leafEquals(*child(1), 0)) {
        clear();
        return;
    }
    if (leafEquals(*child(0), 0)) {
        if (!containsMatrix(*this))
            makeTermLeaf(MTerm(0));
        return;
    }
    ::cancelQuotientFactors(*this, options);
    // On true the quotient has been rewritten and simplified as a whole, so the steps below are
    // not needed.
    if (rationalizeDenominator(FactoredMode, options))
        return;
    fixDenominatorSign(*this, options);
    for (int i = 0; i < 2; ++i)
        if (child(i)->kind() == Product)
            ::dropUnitFactors(*child(i));
    if (leafEquals(*child(1), 1))
        becomeChild(*this, 0);
    // The node may have become its own numerator just above, so the kind is asked again before the
    // two sides are touched.
    if (m_kind == Quotient) {
        child(0)->balanceSigns(nullptr);
        child(1)->balanceSigns(nullptr);
    } else {
        balanceSigns(nullptr);
    }
}

void MExpression::simplifyPowerFactored(MTransformOptions* options)
{
    if (!simplifyChildren(*this, options))
        return;
    if (childCount() != 2)
        return;
    // Without a sum both normal forms read the same, so the expanded rules for powers do the work.
    if (!hasNodeOfKind(Sum)) {
        adoptExpanded(*this, options);
        return;
    }
    int n = 0;
    // With any other exponent the power stands as it is, with its children simplified.
    if (!child(1)->toInteger(n))
        return;
    if (n == 0) {
        if (child(0)->isIdenticalTo(MExpression(0)))
            clear();
        else
            makeTermLeaf(MTerm(1));
        return;
    }
    if (n == 1) {
        becomeChild(*this, 0);
        return;
    }
    MExpression* base = child(0);
    int m = 0;
    if (base->kind() == Power && base->childCount() == 2 && base->child(1)->toInteger(m)) {
        // ((x+1)^2)^3 becomes (x+1)^6. The product is formed in a long long, and outside the
        // accepted range the nested power stays as it is.
        const long long product = static_cast<long long>(m) * n;
        if (product > -1000000000LL && product < 1000000000LL) {
            MExpression power(Power, new MExpression(*base->child(0)), new MExpression(int(product)));
            power.markRaw();
            takeOver(power);
            simplifyFactored(options);
        }
        return;
    }
    // (x+1)^(-2) becomes 1/(x+1)^2. INT_MIN is left out because its negation does not fit into an
    // int. A sum with a positive exponent above 1 passes through and is not multiplied out.
    if (n < 0 && n != INT_MIN) {
        MExpression positive(Power, new MExpression(*base), new MExpression(-n));
        MExpression q(Quotient, new MExpression(1), new MExpression(std::move(positive)));
        q.markRaw();
        takeOver(q);
        simplifyFactored(options);
    }
}

void MExpression::simplifyRootFactored(MTransformOptions* options)
{
    if (childCount() != 2)
        return;
    // Child 0 is the index and child 1 the radicand. The index is simplified first so that one
    // which works out to 0, for which no root exists, is recognised.
    child(0)->markRaw();
    child(0)->simplifyExpanded(options);
    if (leafEquals(*child(0), 0)) {
        clear();
        return;
    }
    if (!child(1)->hasNodeOfKind(Sum)) {
        adoptExpanded(*this, options);
        return;
    }
    // A radicand with a sum is only factored itself; no factor is drawn out of the root here.
    child(1)->simplifyFactored(options);
}

void MExpression::simplifyLogFactored(MTransformOptions* options)
{
    if (!simplifyChildren(*this, options))
        return;
    // With a sum inside, the logarithm stays as written around its factored arguments.
    if (!hasNodeOfKind(Sum))
        adoptExpanded(*this, options);
}

void MExpression::simplifyFactored(MTransformOptions* options)
{
    // A node in state NormalB is taken as finished, so code that edits a tree has to call markRaw,
    // or the change is never simplified.
    if (m_state == NormalB)
        return;
    MKeptResult kept;
    if (kept.take(*this, MKeptResult::Factored, options))
        return;
    const MSimplifyNesting nesting;
    const MWorkBudget work;
    // Too deep a nesting or a spent budget makes the node illegal rather than leaving a
    // half-simplified result. Both guards live until the function returns.
    if (!nesting.ok() || !work.ok()) {
        clear();
        return;
    }
    // A successful enterLevel is matched by the leaveLevel near the end, so no case of the switch
    // may return from the function.
    if (options && !options->enterLevel()) {
        clear();
        return;
    }
    switch (m_kind) {
    case Sum:
        simplifySumFactored(options);
        break;
    case Product:
        simplifyProductFactored(options);
        break;
    case Quotient:
        simplifyQuotientFactored(options);
        break;
    case Power:
        simplifyPowerFactored(options);
        break;
    case TermLeaf:
        m_term.setNormalized(false);
        m_term.normalize(MTransformOp::ExpandedForm);
        break;
    case Root:
        simplifyRootFactored(options);
        break;
    case Log:
        simplifyLogFactored(options);
        break;
    case Absolute:
        simplifyAbsB(options);
        break;
    default:
        if (isTrigKind()) {
            // With an illegal argument the node is already cleared, and the trigonometric rules
            // are skipped.
            if (simplifyChildren(*this, options))
                simplifyTrigB();
        } else if (isInverseTrigKind()) {
            if (simplifyChildren(*this, options))
                simplifyInverseTrigB();
        } else {
            // Limits, compositions, derivatives, attached objects: their own rules keep them as
            // written.
            simplifyNotation(MTransformOp::FactoredForm, options);
        }
        break;
    }
    // Rules that tried a copy and kept the original would hide a spent budget.
    if (!work.ok())
        clear();
    // Only a legal result is marked as finished. The cached size is reset as well, because the
    // rules may have rebuilt the tree.
    m_state = isLegal() ? NormalB : NormalRaw;
    m_sizeCached = 0;
    if (options)
        options->leaveLevel();
    // Comes after the state has been set, so the node is handed over in its final condition. The
    // early returns above do not get here.
    kept.keep(*this);
}
