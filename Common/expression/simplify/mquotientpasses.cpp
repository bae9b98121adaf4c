// Passes over quotients: moving negative exponents across the fraction bar, distributing and
// collecting, and the exponent form without roots; and the small tree steps the quotient passes share.

#include "expression/simplify/mquotientpasses.h"

#include "values/msymbolcode.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

using namespace passsteps;

namespace {

// ---------------------------------------------------------------------------------------------
// Tree steps

// A product whose first sum factor is spread over the rest: R (s1 + ... + sn) = R s1 + ... + R sn.
bool distributeFirstSum(MExpression& e)
{
    if (e.kind() != MExpression::Product)
        return false;
    int at = -1;
    // The search stops at the first sum, so one call spreads one sum. In (a + b)(c + d) the factor
    // c + d stays whole in rest and is repeated in both terms.
    for (int i = 0; i < e.childCount() && at < 0; ++i) {
        if (e.child(i)->kind() == MExpression::Sum)
            at = i;
    }
    if (at < 0)
        return false;
    MExpression* sum = e.takeChild(at);
    MExpression rest;
    rest.setKind(MExpression::Product);
    while (e.childCount() > 0)
        rest.appendChild(e.takeChild(0));
    rest.flatten();
    MExpression result;
    result.setKind(MExpression::Sum);
    for (int i = 0; i < sum->childCount(); ++i) {
        // Each term starts from its own copy of rest, with the summand multiplied on behind it.
        // The summands are only read, so sum still owns them when it is deleted.
        auto* term = new MExpression(rest);
        *term *= *sum->child(i);
        result.appendChild(term);
    }
    delete sum;
    e.takeOver(result);
    e.markRaw();
    return true;
}

// The first term-leaf factor of a product moves to the front.
void coefficientFirst(MExpression& e)
{
    if (e.kind() != MExpression::Product)
        return;
    // Starts at 1 because a leaf already in front ends the matter: root(x) 3 becomes 3 root(x),
    // while 2 root(x) 3 stays. The other factors keep their order.
    for (int i = 1; i < e.childCount(); ++i) {
        if (isLeaf(e.child(i)) && !isLeaf(e.child(0))) {
            e.childArrayRef().moveToFront(i);
            e.markRaw();
            return;
        }
    }
}

} // namespace

// -------------------------------------------------------------------------------------------------
// Shared steps

namespace passsteps {

bool isPower(const MExpression* e)
{
    return e && e->kind() == MExpression::Power && e->childCount() == 2;
}

bool isLeaf(const MExpression* e)
{
    return e && e->kind() == MExpression::TermLeaf;
}

MExpression* powerOf(MExpression* base, MExpression* exponent)
{
    return new MExpression(MExpression::Power, base, exponent);
}

void markTreeRaw(MExpression& e)
{
    for (int i = 0; i < e.childCount(); ++i)
        markTreeRaw(*e.child(i));
    e.markRaw();
}

// A quotient over a constant leaf becomes that constant's reciprocal times the numerator.
void splitConstantDenominators(MExpression& e, bool includeProducts)
{
    // Children come first, so that a fraction inside has become a leaf before its parent is
    // tested: (x/2)/3 turns into (1/2)x over 3 and then (1/6)x. The other way round, the outer
    // quotient would see a quotient on top and refuse.
    for (int i = 0; i < e.childCount(); ++i)
        splitConstantDenominators(*e.child(i), includeProducts);
    if (e.kind() != MExpression::Quotient || e.childCount() != 2 || !isLeaf(e.child(1)))
        return;
    // A reference into the denominator leaf, which is lost once e is overwritten below, so the
    // reciprocal is taken while the leaf is still in place.
    const MTerm& den = e.child(1)->term();
    if (!den.isConstant(true, true) || den.hasVariables(false) || den.coefficientRef().isZero()
        || den.coefficientRef().isImaginary())
        return;
    const MExpression* top = e.child(0);
    // A sum on top keeps its bar in either mode: (x + 1)/2 stays as it is, while 3 root(x) over 2
    // becomes (3/2) root(x) when products are included.
    if (!isLeaf(top) && !(includeProducts && top->kind() == MExpression::Product))
        return;
    const MNumber factor = MNumber(1) / den.coefficientRef();
    // The last refusal. Nothing has been taken out of e up to here, so every early return leaves
    // the quotient intact.
    if (factor.isUndefined())
        return;
    MExpression* numerator = e.takeChild(0);
    if (isLeaf(numerator)) {
        MTerm t(numerator->term());
        t.coefficientMutable() *= factor;
        // The coefficient has just changed, so the flag is cleared before normalising again: 6x
        // over 4 gets 6 times 1/4 and settles as (3/2)x.
        t.setNormalized(false);
        t.normalize();
        delete numerator;
        e.makeTermLeaf(t);
        return;
    }
    MExpression* leadFactor = nullptr;
    // The first leaf takes the factor wherever it stands, which keeps the product to one number.
    // Without a leaf, a new one goes in front: root(x) root(y) over 2 becomes (1/2) root(x)
    // root(y).
    for (int i = 0; i < numerator->childCount() && !leadFactor; ++i) {
        if (isLeaf(numerator->child(i)))
            leadFactor = numerator->child(i);
    }
    if (leadFactor) {
        MTerm t(leadFactor->term());
        t.coefficientMutable() *= factor;
        t.setNormalized(false);
        t.normalize();
        leadFactor->setTerm(t);
        leadFactor->markRaw();
    } else {
        numerator->appendChild(new MExpression(MTerm(factor)));
        numerator->childArrayRef().moveToFront(numerator->childCount() - 1);
    }
    e.takeOver(*numerator);
    delete numerator;
    e.markRaw();
}

void takeFactors(MExpression& node, MPointerArray<MExpression>& out)
{
    if (node.kind() == MExpression::Product) {
        while (node.childCount() > 0)
            out.append(node.takeChild(0));
        return;
    }
    // The node itself belongs to the caller, so its content moves into a new node that the list
    // can own. The caller still has to delete the shell.
    auto* only = new MExpression;
    only->takeOver(node);
    out.append(only);
}

MExpression* productOf(MPointerArray<MExpression>& factors)
{
    MExpression* result = nullptr;
    if (factors.isEmpty()) {
        result = new MExpression(1);
    } else if (factors.count() == 1) {
        // A single factor is handed back in its own node, not wrapped in a product and not marked
        // raw.
        result = factors.at(0);
    } else {
        result = new MExpression;
        result->setKind(MExpression::Product);
        result->childArrayRef().appendAll(factors);
        result->markRaw();
    }
    // Only the pointers are dropped here; the nodes live on in result, which the caller owns.
    factors.clear();
    return result;
}

void rebuildQuotient(
    MExpression& e, MPointerArray<MExpression>& numerator, MPointerArray<MExpression>& denominator)
{
    MExpression* top = productOf(numerator);
    // With an empty numerator list top is the leaf 1, so a lone x below gives 1/x, and two empty
    // lists give 1.
    if (denominator.isEmpty()) {
        e.takeOver(*top);
        delete top;
    } else {
        MExpression* bottom = productOf(denominator);
        e.clear();
        e.setKind(MExpression::Quotient);
        e.appendChild(top);
        e.appendChild(bottom);
    }
    e.markRaw();
}

bool sameValue(const MExpression& a, const MExpression& b)
{
    return a.isIdenticalTo(b) || a == b;
}

bool isOpposite(const MExpression& a, const MExpression& b)
{
    return a == -b;
}

bool hasNegativeExponent(const MExpression& power)
{
    if (!isPower(&power))
        return false;
    const MExpression* e = power.child(1);
    // Only the leading part decides: x^(-2 + n) counts as negative, x^(n - 2) does not. A quotient
    // is judged by its numerator, and a root or power met on the way down gives false.
    while (e
        && (e->kind() == MExpression::Sum || e->kind() == MExpression::Product
            || e->kind() == MExpression::Quotient))
        e = e->child(0);
    return isLeaf(e) && e->term().coefficientRef().isNegative();
}

} // namespace passsteps

using namespace passsteps;

void negateFactorList(MPointerArray<MExpression>& factors)
{
    // Exactly one factor may change sign, since a second negation would cancel the first; hence
    // the return inside the loop. An empty list, which stands for 1, ends up as the single leaf
    // -1.
    for (int i = 0; i < factors.count(); ++i) {
        MExpression* f = factors.at(i);
        if (isLeaf(f)) {
            MTerm t(f->term());
            t.negate();
            f->setTerm(t);
            f->markRaw();
            return;
        }
    }
    factors.append(new MExpression(-1));
    factors.moveToFront(factors.count() - 1);
}

void MExpression::moveNegativeExponents(MTransformOp operation, int variant, MTransformOptions* options)
{
    // The walk goes down to the topmost quotients and stops there: a quotient rearranges its
    // direct factors below and does not visit what lies inside them.
    if (m_kind != Quotient) {
        for (int i = 0; i < childCount(); ++i) {
            MExpression* c = child(i);
            // A power factor of a product is moved by the product, into one common denominator.
            if (variant == 1 && m_kind == Product && isPower(c)) {
                // Only the base and exponent are visited. If x^-2 turned into 1/x^2 here, the
                // product would find no negative power left to collect; this way a x^-2 y^-3
                // becomes a / (x^2 y^3).
                for (int k = 0; k < c->childCount(); ++k)
                    c->child(k)->moveNegativeExponents(operation, variant, options);
            } else {
                c->moveNegativeExponents(operation, variant, options);
            }
        }
    }
    auto move = [&](MExpression* power) {
        // Needs a power with both children. The base stays at 0, so appending the negated exponent
        // puts it back at 1; the old exponent is freed only after its negation has been built.
        MExpression* exponent = power->takeChild(1);
        auto* negated = new MExpression(-*exponent);
        delete exponent;
        negated->transform(operation, options);
        power->appendChild(negated);
        power->markRaw();
    };
    if (variant == 1 && m_kind == Product) {
        MPointerArray<MExpression> moved;
        // The index advances only when the child stays, because taking one out moves the next into
        // its place.
        for (int i = 0; i < childCount();) {
            if (::hasNegativeExponent(*child(i))) {
                MExpression* p = takeChild(i);
                move(p);
                moved.append(p);
            } else {
                ++i;
            }
        }
        if (moved.isEmpty())
            return;
        MExpression* d = productOf(moved);
        MPointerArray<MExpression> rest;
        while (childCount() > 0)
            rest.append(takeChild(0));
        // If every factor had a negative exponent, rest is empty and the numerator becomes 1: x^-2
        // y^-3 gives 1 / (x^2 y^3).
        MExpression* n = productOf(rest);
        setKind(Quotient);
        appendChild(n);
        appendChild(d);
        markRaw();
        return;
    }
    if (variant == 1 && m_kind == Power && childCount() == 2) {
        if (!::hasNegativeExponent(*this))
            return;
        // This node has to become the quotient, so the power's content moves into a new node that
        // can be its child: x^-2 turns into 1 / x^2.
        auto* power = new MExpression;
        power->takeOver(*this);
        move(power);
        setKind(Quotient);
        appendChild(new MExpression(1));
        appendChild(power);
        markRaw();
        return;
    }
    if (m_kind != Quotient || childCount() != 2)
        return;
    // Noted before the numerator is taken apart, because after the rebuild it may be a product of
    // the sum and the powers that came up.
    const bool numeratorWasSum = child(0)->kind() == Sum;
    MPointerArray<MExpression> top, bottom;
    MExpression* topShell = takeChild(0);
    // Index 0 again: with the numerator gone, the denominator has moved to the front.
    MExpression* bottomShell = takeChild(0);
    takeFactors(*topShell, top);
    takeFactors(*bottomShell, bottom);
    delete topShell;
    delete bottomShell;
    if (variant == 1) {
        // Moved factors wait in lists of their own until both sides are scanned. Appended straight
        // to the other side, one whose negated exponent still starts negative could be moved back.
        // Example: x^-2 y / z^-3 becomes y z^3 / x^2.
        MPointerArray<MExpression> up, down;
        for (int i = 0; i < top.count();) {
            if (::hasNegativeExponent(*top.at(i))) {
                MExpression* p = top.at(i);
                top.removeAt(i);
                move(p);
                down.append(p);
            } else {
                ++i;
            }
        }
        for (int i = 0; i < bottom.count();) {
            if (::hasNegativeExponent(*bottom.at(i))) {
                MExpression* p = bottom.at(i);
                bottom.removeAt(i);
                move(p);
                up.append(p);
            } else {
                ++i;
            }
        }
        top.appendAll(up);
        up.clear();
        bottom.appendAll(down);
        down.clear();
        rebuildQuotient(*this, top, bottom);
        return;
    }
    // Variant 2: the denominator's powers and letters go up with negated exponents.
    auto multiplyUp = [&top](MExpression* factor) {
        // A numerator of just 1 gives way to the first factor that arrives, so 1/x^2 becomes x^-2
        // and not 1 x^-2.
        if (top.count() == 1 && top.at(0)->equalsInteger(1))
            top.deleteAt(0);
        top.append(factor);
    };
    for (int i = 0; i < bottom.count();) {
        MExpression* f = bottom.at(i);
        // Every power goes up, whatever the sign of its exponent: x^2 arrives as x^-2, and x^-2 as
        // x^2.
        if (isPower(f)) {
            bottom.removeAt(i);
            move(f);
            multiplyUp(f);
            continue;
        }
        if (isLeaf(f) && f->term().hasVariables(false)) {
            MTerm t(f->term());
            t.normalize();
            // The list belongs to the copy t, so changing or deleting f later does not disturb it.
            // With 3x^2 y below, x^-2 and y^-1 go up and 3 stays.
            const MVariableList& vars = t.variables();
            for (int v = 0; v < vars.count(); ++v) {
                MVariableEntry bare(vars.entryAt(v));
                const int k = bare.exponent();
                bare.setExponent(1);
                multiplyUp(powerOf(new MExpression(MTerm(bare)), new MExpression(-k)));
            }
            const MTerm coefficient(t.coefficientRef());
            // A coefficient of 1 is removed altogether, so that a/x leaves the lower list empty
            // and comes out as a x^-1 without a bar.
            if (coefficient.equalsInteger(1)) {
                bottom.deleteAt(i);
                continue;
            }
            f->setTerm(coefficient);
            f->markRaw();
        }
        ++i;
    }
    rebuildQuotient(*this, top, bottom);
    if (!numeratorWasSum)
        return;
    // The sum is multiplied out only if something joined it: under a remaining bar the numerator
    // is the product, otherwise this node is. (a + b)/x goes through (a + b) x^-1 to a x^-1 + b
    // x^-1.
    if (m_kind == Quotient && child(0)->kind() == Product)
        child(0)->distributeAndCollect(operation, options);
    else if (m_kind == Product)
        distributeAndCollect(operation, options);
}

void MExpression::distributeAndCollect(MTransformOp operation, MTransformOptions* options)
{
    // The result is ignored on purpose: a product without a sum still needs its powers combined
    // and its coefficient put in front.
    distributeFirstSum(*this);
    flatten();
    combineLikePowers(operation, options);
    normalizeTree();
    // Ordering comes last, because the steps before it can rebuild the products. After a
    // distribution the terms are the children; without one, the call on this node does the work.
    for (int i = 0; i < childCount(); ++i)
        ::coefficientFirst(*child(i));
    ::coefficientFirst(*this);
}

void MExpression::toExponentForm()
{
    // Roots go first so that the later steps see powers alone: root(x) x can combine as x^(1/2) x.
    // Negative exponents are moved only after combining and cancelling, which can still change
    // exponents.
    rootsToPowers(MTransformOp::PositiveExponents, nullptr, true);
    combineLikePowers(MTransformOp::PositiveExponents, nullptr);
    cancelCommonFactors(MTransformOp::PositiveExponents, 1, nullptr);
    moveNegativeExponents(MTransformOp::PositiveExponents, 1, nullptr);
    // The passes above may leave nodes marked as settled, so the marks are cleared throughout the
    // tree before it is normalised as a whole.
    markTreeRaw(*this);
    normalizeTree();
    ::splitConstantDenominators(*this, true);
    // Runs after the constant denominators are split off, as that step can leave new products with
    // a number in front.
    absorbProductsIntoQuotients();
}

void MExpression::absorbProductsIntoQuotients()
{
    // Inner products come first, so that a quotient formed in one of them is there for the product
    // around it to absorb.
    for (int i = 0; i < childCount(); ++i)
        child(i)->absorbProductsIntoQuotients();
    if (m_kind == Product) {
        absorbIntoQuotient(0, nullptr);
        normalizeTree();
    }
}
