// Polynomial factoring: a sum becomes a product of factors in place. The strategies run in a fixed
// order (cleaning, integer polynomial in one letter, common factor, squares and cubes of monomials,
// rational roots, grouping); each tests its own preconditions and leaves the node alone when they
// fail, so the first one that produces a product wins.

#include "expression/polynomial/mfactor.h"

#include "expression/mcomparedside.h"
#include "expression/mexpression.h"
#include "expression/polynomial/mintegerpolynomial.h"
#include "expression/simplify/mwholeleaf.h"
#include "foundation/objects/clists.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

using i64 = std::int64_t;

// Factor lists never spell out a power with a larger count: (x+1)^100000 stays one factor.
constexpr int kMaxRepeatedFactor = 64;

MExpression* newLeaf(const MTerm& t)
{
    MTerm n(t);
    n.setNormalized(false);
    n.normalize(MTransformOp::ExpandedForm);
    return new MExpression(n);
}

MExpression* newNode(int kind, std::vector<MExpression*> children)
{
    auto* e = new MExpression(kind, nullptr, nullptr);
    for (MExpression* c : children)
        e->appendChild(c);
    e->markRaw();
    return e;
}

void becomeChild(MExpression& node, int i)
{
    MExpression* kept = node.takeChild(i);
    node.takeOver(*kept);
    delete kept;
    node.markRaw();
}

bool integerOf(const MNumber& n, int& out)
{
    if (n.kind() != MNumber::Integer || n.isImaginary())
        return false;
    out = n.integer();
    return true;
}

// Sums of like term leaves are added; a leaf that adds up to 0 stays as the leaf 0 for step 2.
void combineLikeTerms(MExpression& node)
{
    if (node.kind() != MExpression::Sum)
        return;
    for (int i = 0; i < node.childCount(); ++i) {
        MExpression* a = node.child(i);
        if (a->kind() != MExpression::TermLeaf)
            continue;
        for (int j = node.childCount() - 1; j > i; --j) {
            const MExpression* b = node.child(j);
            if (b->kind() != MExpression::TermLeaf || !a->term().isLikeTerm(b->term()))
                continue;
            MTerm sum = a->term();
            if (!addLikeTerm(sum, b->term()))
                continue;
            sum.normalize(MTransformOp::ExpandedForm);
            a->setTerm(sum);
            a->markRaw();
            delete node.takeChild(j);
            node.markRaw();
        }
    }
}

bool containsMatrix(const MExpression& e)
{
    return e.hasNodeOfKind(MExpression::Matrix) || e.hasNodeOfKind(MExpression::Vector2D)
        || e.hasNodeOfKind(MExpression::Vector3D);
}

// The zero rule: false when nothing was found.
bool applyZeroChild(MExpression& node)
{
    if (node.childCount() < 2)
        return false;
    for (int i = node.childCount() - 1; i >= 0; --i) {
        if (!leafEquals(*node.child(i), 0))
            continue;
        if (node.kind() == MExpression::Sum) {
            delete node.takeChild(i);
            node.markRaw();
        } else if (node.kind() == MExpression::Quotient && i == 1) {
            node.clear();
        } else if (node.kind() == MExpression::Product || node.kind() == MExpression::Quotient) {
            if (containsMatrix(node))
                return false;
            node.makeTermLeaf(MTerm(0));
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// Degree of a polynomial-shaped tree; non-polynomial parts count 0.
int treeDegree(const MExpression& e)
{
    switch (e.kind()) {
    case MExpression::TermLeaf:
        return e.term().variablePart(true, false).degree(true);
    case MExpression::Sum: {
        int d = 0;
        for (int i = 0; i < e.childCount(); ++i)
            d = std::max(d, treeDegree(*e.child(i)));
        return d;
    }
    case MExpression::Product: {
        i64 d = 0;
        for (int i = 0; i < e.childCount(); ++i)
            d += treeDegree(*e.child(i));
        return int(std::min<i64>(d, INT_MAX / 2));
    }
    case MExpression::Power: {
        int n = 0;
        if (e.childCount() == 2 && e.child(1)->toInteger(n) && n > 0)
            return int(std::min<i64>(i64(treeDegree(*e.child(0))) * n, INT_MAX / 2));
        return 0;
    }
    default:
        return 0;
    }
}

bool isPolynomialKind(int kind)
{
    switch (kind) {
    case MExpression::Absolute:
    case MExpression::Root:
    case MExpression::Log:
        return false;
    default:
        break;
    }
    if (kind >= MExpression::Sin && kind <= MExpression::ArcTan)
        return false;
    if (kind >= MExpression::ArcSec && kind <= MExpression::ArcCot)
        return false;
    return !(kind >= MExpression::GreatestInteger && kind <= MExpression::Norm);
}

bool refusesIntegerFactoring(const MExpression& e)
{
    if (!isPolynomialKind(e.kind()))
        return true;
    if (e.kind() == MExpression::TermLeaf && e.term().isImaginary())
        return true;
    if ((e.kind() == MExpression::Quotient || e.kind() == MExpression::Power) && e.childCount() == 2
        && e.child(1)->hasVariables(false))
        return true;
    for (int i = 0; i < e.childCount(); ++i)
        if (refusesIntegerFactoring(*e.child(i)))
            return true;
    return false;
}

// The n-th root of a term's variable part (coefficient 1); false when an exponent does not divide.
bool variableRoot(const MTerm& term, int n, MTerm& out)
{
    MTerm part = term.variablePart(false, false);
    part.normalize(MTransformOp::ExpandedForm);
    MTerm root(1);
    const MVariableList& vars = part.variables();
    for (int i = 0; i < vars.count(); ++i) {
        const MVariableEntry& entry = vars.entryAt(i);
        if (entry.exponent() % n != 0)
            return false;
        MVariableEntry r(entry);
        r.setExponent(entry.exponent() / n);
        root.setVariable(r);
    }
    root.setNormalized(false);
    root.normalize(MTransformOp::ExpandedForm);
    out = root;
    return true;
}

bool hasRealVariable(const MTerm& t)
{
    return t.variableCount(true, true) > 0;
}

// c·A with A a variable part; the leaf of the term product.
MExpression* scaled(int c, const MTerm& a)
{
    return newLeaf(MTerm(c) * a);
}

// (p·A + q·B) with leaves for every nonzero part.
MExpression* linearIn(int p, const MTerm& a, int q, const MTerm& b)
{
    std::vector<MExpression*> parts;
    if (p != 0)
        parts.push_back(scaled(p, a));
    if (q != 0)
        parts.push_back(scaled(q, b));
    if (parts.empty())
        return new MExpression(0);
    if (parts.size() == 1)
        return parts[0];
    return newNode(MExpression::Sum, parts);
}

// The factors of a tree as they stand (no simplifying): a product's factors, a power with a small
// positive integer exponent as its base repeated.
void rawFactors(const MExpression& e, std::vector<std::unique_ptr<MExpression>>& out)
{
    if (e.kind() == MExpression::Product) {
        for (int i = 0; i < e.childCount(); ++i)
            rawFactors(*e.child(i), out);
        return;
    }
    int n = 0;
    if (e.kind() == MExpression::Power && e.childCount() == 2 && e.child(1)->toInteger(n) && n > 0
        && n <= kMaxRepeatedFactor) {
        for (int k = 0; k < n; ++k)
            out.push_back(std::make_unique<MExpression>(*e.child(0)));
        return;
    }
    out.push_back(std::make_unique<MExpression>(e));
}

// By value: a temporary (-a) is moved in rather than copied again.
MExpression expandedCopy(MExpression c)
{
    c.markRaw();
    c.simplifyExpanded(nullptr);
    return c;
}

bool sameUpToSign(const MExpression& a, const MExpression& b, bool& negated)
{
    if (a.isIdenticalTo(b) || a == b) {
        negated = false;
        return true;
    }
    const MExpression minus = expandedCopy(-a);
    if (minus == b) {
        negated = true;
        return true;
    }
    return false;
}

// child / g by striking g's factors from child's; false when a factor of g is not there.
bool divideByFactors(const MExpression& child, const MExpression& g, MExpression& out)
{
    std::vector<std::unique_ptr<MExpression>> parts, divisor;
    rawFactors(child, parts);
    rawFactors(g, divisor);
    MTerm top(1), bottom(1);
    std::vector<std::unique_ptr<MExpression>> rest;
    for (auto& p : parts) {
        if (p->kind() == MExpression::TermLeaf)
            top *= p->term();
        else
            rest.push_back(std::move(p));
    }
    for (auto& d : divisor) {
        if (d->kind() == MExpression::TermLeaf) {
            bottom *= d->term();
            continue;
        }
        bool found = false;
        for (auto it = rest.begin(); it != rest.end(); ++it) {
            bool negated = false;
            if (sameUpToSign(**it, *d, negated)) {
                if (negated)
                    top *= MTerm(-1);
                rest.erase(it);
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    MTerm quotient;
    top.normalize(MTransformOp::ExpandedForm);
    bottom.normalize(MTransformOp::ExpandedForm);
    if (!divideTerms(top, bottom, quotient))
        return false;
    quotient.setNormalized(false);
    quotient.normalize(MTransformOp::ExpandedForm);
    std::vector<MExpression*> factors;
    if (!quotient.equalsInteger(1) || rest.empty())
        factors.push_back(new MExpression(quotient));
    for (auto& r : rest)
        factors.push_back(r.release());
    if (factors.size() == 1) {
        out = std::move(*factors[0]);
        delete factors[0];
    } else {
        MExpression* p = newNode(MExpression::Product, factors);
        out = std::move(*p);
        delete p;
    }
    out.markRaw();
    return true;
}

MExpression quotientReduced(const MExpression& child, const MExpression& g)
{
    MExpression out;
    if (divideByFactors(child, g, out))
        return out;
    MExpression q(MExpression::Quotient, new MExpression(child), new MExpression(g));
    q.markRaw();
    q.simplifyFactored(nullptr);
    return q;
}

void deletePolynomials(CPtrList& list)
{
    while (!list.isEmpty())
        delete static_cast<MIntegerPolynomial*>(list.takeFirst());
}

bool withinBound(i64 v)
{
    return v > -MIntegerPolynomial::kCoefficientBound && v < MIntegerPolynomial::kCoefficientBound;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Quadratics and cubics by their coefficients

bool factorQuadraticOverIntegers(
    MNumber a, MNumber b, MNumber c, MNumber* p, MNumber* q, MNumber* r, MNumber* s)
{
    int ia = 0, ib = 0, ic = 0;
    if (!integerOf(a, ia) || !integerOf(b, ib) || !integerOf(c, ic))
        return false;
    if (!withinBound(ia) || !withinBound(ib) || !withinBound(ic))
        return false;
    MIntegerPolynomial poly(ia, ib, ic);
    CPtrList list;
    poly.extractContent(list);
    const int k = list.count();
    poly.extractLinearFactors(list);
    const int n = list.count();
    bool ok = false;
    if (k == 1 && n == 2) {
        auto* g = static_cast<MIntegerPolynomial*>(list.head());
        auto* f = static_cast<MIntegerPolynomial*>(list.tail());
        if (g->degree() == 0 && f->degree() == 1 && poly.degree() == 1) {
            *p = MNumber(g->coefficient(0) * f->coefficient(1));
            *q = MNumber(g->coefficient(0) * f->coefficient(0));
            *r = MNumber(poly.coefficient(1));
            *s = MNumber(poly.coefficient(0));
            ok = true;
        }
    } else if (k == 0 && n == 1) {
        auto* f = static_cast<MIntegerPolynomial*>(list.head());
        if (f->degree() == 1 && poly.degree() == 1) {
            *p = MNumber(f->coefficient(1));
            *q = MNumber(f->coefficient(0));
            *r = MNumber(poly.coefficient(1));
            *s = MNumber(poly.coefficient(0));
            ok = true;
        }
    }
    deletePolynomials(list);
    return ok;
}

namespace {

bool isIntegerKind(const MNumber& n)
{
    return n.kind() == MNumber::Integer && !n.isImaginary();
}

// The pair stepping walks the divisors of an integer value: kept to the coefficient bound so that a
// large coefficient cannot make the search run for minutes. Other kinds have only their first pair.
bool searchable(const MNumber& n)
{
    return n.kind() != MNumber::Integer || withinBound(n.integer());
}

// A value below the coefficient bound has at most 64 divisors, so four sign and unit states stay
// below this; it only guards against a stepping that never reports its end.
constexpr int kPairSteps = 4 * 128;

} // namespace

bool factorQuadratic(MNumber a, MNumber b, MNumber c, MNumber* p, MNumber* q, MNumber* r, MNumber* s)
{
    if (isIntegerKind(a) && isIntegerKind(b) && isIntegerKind(c))
        return factorQuadraticOverIntegers(a, b, c, p, q, r, s);
    if (a.isUndefined() || b.isUndefined() || c.isUndefined() || a.isZero() || c.isZero())
        return false;
    if (!searchable(a) || !searchable(c))
        return false;
    MNumber outerP = a, outerR(1);
    for (int i = 0; i < kPairSteps; ++i) {
        MNumber innerQ(1), innerS = c;
        for (int j = 0; j < kPairSteps; ++j) {
            MNumber middle;
            if (addNumbers(innerQ * outerR, outerP * innerS, middle) && middle == b && outerP.isReal()
                && innerQ.isReal() && outerR.isReal() && innerS.isReal()) {
                *p = outerP;
                *q = innerQ;
                *r = outerR;
                *s = innerS;
                return true;
            }
            if (!nextFactorPair(innerQ, innerS))
                break;
        }
        if (!nextFactorPair(outerR, outerP))
            break;
    }
    return false;
}

bool splitCubicOverIntegers(int a, int b, int c, int d, int& p, int& q, int& r, int& s, int& t)
{
    if (a == 0)
        return false;
    if (!withinBound(a) || !withinBound(b) || !withinBound(c) || !withinBound(d))
        return false;
    if (d == 0) {
        // x is the common factor; a linear factor 0·x + 0 would claim the cubic is zero.
        p = 1;
        q = 0;
        r = a;
        s = b;
        t = c;
        return true;
    }
    const MIntegerPolynomial poly(a, b, c, d);
    int content = 0;
    for (const int k : {a, b, c, d})
        content = std::gcd(content, std::abs(k));
    for (const i64 lead : MIntegerPolynomial::positiveDivisors(a)) {
        for (const i64 root : MIntegerPolynomial::signedDivisors(d)) {
            if (!poly.hasLinearFactor(int(lead), int(root)))
                continue;
            MIntegerPolynomial rest(poly);
            MIntegerPolynomial* f = rest.extractLinearFactor(int(lead), int(root));
            if (!f)
                continue;
            // The content goes with the linear factor, as in the quadratic route.
            const MIntegerPolynomial lin(*f);
            delete f;
            int g = 0;
            for (int i = 0; i <= 2; ++i)
                g = std::gcd(g, std::abs(rest.coefficient(i)));
            if (g > 1) {
                for (int i = 0; i <= 2; ++i)
                    rest.setCoefficient(i, rest.coefficient(i) / g);
            } else {
                g = 1;
            }
            p = lin.coefficient(1) * g;
            q = lin.coefficient(0) * g;
            r = rest.coefficient(2);
            s = rest.coefficient(1);
            t = rest.coefficient(0);
            return true;
        }
    }
    return false;
}

bool factorCubic(
    MNumber a, MNumber b, MNumber c, MNumber d, MNumber* p, MNumber* q, MNumber* r, MNumber* s, MNumber* t)
{
    int ia = 0, ib = 0, ic = 0, id = 0;
    if (integerOf(a, ia) && integerOf(b, ib) && integerOf(c, ic) && integerOf(d, id)) {
        int ip = 0, iq = 0, ir = 0, is = 0, it = 0;
        if (!splitCubicOverIntegers(ia, ib, ic, id, ip, iq, ir, is, it))
            return false;
        *p = MNumber(ip);
        *q = MNumber(iq);
        *r = MNumber(ir);
        *s = MNumber(is);
        *t = MNumber(it);
        return true;
    }
    if (a.isUndefined() || b.isUndefined() || c.isUndefined() || d.isUndefined() || a.isZero() || d.isZero())
        return false;
    if (!searchable(a) || !searchable(d))
        return false;
    MNumber outerP = a, outerR(1);
    for (int i = 0; i < kPairSteps; ++i) {
        MNumber innerQ(1), innerT = d;
        for (int j = 0; j < kPairSteps; ++j) {
            // s is fixed by the x² coefficient: p·s + q·r = b.
            MNumber rest, middle;
            if (subtractNumbers(b, innerQ * outerR, rest)) {
                const MNumber innerS = rest / outerP;
                if (!innerS.isUndefined() && addNumbers(outerP * innerT, innerQ * innerS, middle)
                    && middle == c) {
                    *p = outerP;
                    *q = innerQ;
                    *r = outerR;
                    *s = innerS;
                    *t = innerT;
                    return true;
                }
            }
            if (!nextFactorPair(innerQ, innerT))
                break;
        }
        if (!nextFactorPair(outerR, outerP))
            break;
    }
    return false;
}

bool factorCubicOverIntegers(
    MNumber a, MNumber b, MNumber c, MNumber d, MNumber* p, MNumber* q, MNumber* r, MNumber* s, MNumber* t)
{
    if (!isIntegerKind(a) || !isIntegerKind(b) || !isIntegerKind(c) || !isIntegerKind(d))
        return factorCubic(a, b, c, d, p, q, r, s, t);
    const int ia = a.integer(), ib = b.integer(), ic = c.integer(), id = d.integer();
    if (ia == 0 || !withinBound(ia) || !withinBound(ib) || !withinBound(ic) || !withinBound(id))
        return false;
    MIntegerPolynomial poly(ia, ib, ic, id);
    CPtrList list;
    poly.extractContent(list);
    const int k = list.count();
    const MIntegerPolynomial* common = k == 1 ? static_cast<MIntegerPolynomial*>(list.head()) : nullptr;
    // The common factor g x^j: its power of x, and g.
    int j = 0;
    int g = 1;
    if (common) {
        while (j < common->degree() && common->coefficient(j) == 0)
            ++j;
        g = common->coefficient(j);
    }
    poly.extractLinearFactors(list);
    const int found = list.count() - k;
    bool ok = false;
    if (j == 0 && found == 1 && poly.degree() == 2) {
        // One linear factor and a quadratic that splits no further; the content goes with the
        // linear factor.
        const auto* f = static_cast<MIntegerPolynomial*>(list.tail());
        *p = MNumber(g * f->coefficient(1));
        *q = MNumber(g * f->coefficient(0));
        ok = true;
    } else if (j == 1 && found == 0 && poly.degree() == 2) {
        // d = 0: the linear factor is g x itself.
        *p = MNumber(g);
        *q = MNumber(0);
        ok = true;
    }
    if (ok) {
        *r = MNumber(poly.coefficient(2));
        *s = MNumber(poly.coefficient(1));
        *t = MNumber(poly.coefficient(0));
    }
    deletePolynomials(list);
    return ok;
}

void normalizeFactorSigns(CPtrList& factors, bool byConstantTerm)
{
    std::vector<MIntegerPolynomial*> negative;
    for (ListPosition pos = factors.headPosition(); pos;) {
        auto* f = static_cast<MIntegerPolynomial*>(factors.nextValue(pos));
        if (byConstantTerm ? f->constantNegative() : f->leadingNegative())
            negative.push_back(f);
    }
    if (negative.size() % 2 != 0)
        return;
    for (MIntegerPolynomial* f : negative)
        f->negate();
}

// ---------------------------------------------------------------------------------------------
// Common factors

bool minimumExponent(const MExpression& a, const MExpression& b, MExpression& out)
{
    const MExpression sa = expandedCopy(a);
    const MExpression sb = expandedCopy(b);
    auto termsOf = [](const MExpression& e) {
        std::vector<const MExpression*> terms;
        if (e.kind() == MExpression::Sum)
            for (int i = 0; i < e.childCount(); ++i)
                terms.push_back(e.child(i));
        else
            terms.push_back(&e);
        return terms;
    };
    bool any = false;
    for (const MExpression* t1 : termsOf(sa)) {
        for (const MExpression* t2 : termsOf(sb)) {
            if (t1->kind() != MExpression::TermLeaf || t2->kind() != MExpression::TermLeaf)
                continue;
            if (t1->term().variablePart(false, false) != t2->term().variablePart(false, false))
                continue;
            const double v1 = t1->term().coefficientRef().value();
            const double v2 = t2->term().coefficientRef().value();
            const MExpression& taken = v2 > v1 ? *t1 : *t2;
            if (!any)
                out = taken;
            else
                out += taken;
            any = true;
        }
    }
    if (any)
        out.markRaw();
    return any;
}

namespace {

// Whole numbers and fractions under sums, products, quotients, powers and roots alone: no letter,
// pi, e or i, and no function whose rules could bring one in.
bool isAlgebraicNumber(const MExpression& e)
{
    std::vector<const MExpression*> stack {&e};
    while (!stack.empty()) {
        const MExpression* n = stack.back();
        stack.pop_back();
        switch (n->kind()) {
        case MExpression::TermLeaf:
            if (n->term().hasVariables(true))
                return false;
            break;
        case MExpression::Sum:
        case MExpression::Product:
        case MExpression::Quotient:
        case MExpression::Power:
        case MExpression::Root:
            for (int i = 0; i < n->childCount(); ++i)
                stack.push_back(n->child(i));
            break;
        default:
            return false;
        }
    }
    return true;
}

// Every factor of a and every factor of b is such a number, and no two are near one size up to
// sign: the expanded forms compared below could match no pair (equal forms have equal values), and
// without letters there is no symbolic exponent to share.
bool constantsApartUpToSign(
    const std::vector<std::unique_ptr<MExpression>>& a, const std::vector<std::unique_ptr<MExpression>>& b)
{
    auto valuesOf = [](const std::vector<std::unique_ptr<MExpression>>& list, std::vector<double>& out) {
        for (const auto& f : list) {
            double v = 0.0;
            if (!isAlgebraicNumber(*f) || !f->evaluate(v) || !std::isfinite(v))
                return false;
            out.push_back(std::fabs(v));
        }
        return true;
    };
    std::vector<double> va, vb;
    if (!valuesOf(a, va) || !valuesOf(b, vb))
        return false;
    // Far wider than the rounding of two forms of one number.
    for (double x : va)
        for (double y : vb)
            if (std::fabs(x - y) <= 1e-3 * (1.0 + x + y))
                return false;
    return true;
}

// The entries of list not taken, in their order.
template <typename T> void strikeOut(std::vector<T>& list, const std::vector<bool>& taken)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (taken[i])
            continue;
        if (kept != i)
            list[kept] = std::move(list[i]);
        ++kept;
    }
    list.erase(list.begin() + long(kept), list.end());
}

using FactorList = std::vector<std::unique_ptr<MExpression>>;

// The number parts: the gcd of the first term leaf of each list, both leaves struck out.
void takeCommonLeafFactor(FactorList& A, FactorList& B, std::vector<MExpression*>& result)
{
    auto firstLeaf = [](FactorList& list) {
        return std::find_if(list.begin(), list.end(),
            [](const std::unique_ptr<MExpression>& f) { return f->kind() == MExpression::TermLeaf; });
    };
    auto la = firstLeaf(A);
    auto lb = firstLeaf(B);
    if (la == A.end() || lb == B.end())
        return;
    const MTerm g = greatestCommonFactor((*la)->term(), (*lb)->term());
    if (!g.equalsInteger(1))
        result.push_back(new MExpression(g));
    A.erase(la);
    B.erase(lb);
}

// Factors written alike on both sides, struck out of both.
void takeIdenticalFactors(FactorList& A, FactorList& B, std::vector<MExpression*>& result)
{
    for (size_t k = 0; k < A.size();) {
        auto hit = std::find_if(B.begin(), B.end(),
            [&](const std::unique_ptr<MExpression>& f) { return f->isIdenticalTo(*A[k]); });
        if (hit == B.end()) {
            ++k;
            continue;
        }
        result.push_back(A[k].release());
        B.erase(hit);
        A.erase(A.begin() + long(k));
    }
}

// Factors equal or opposite in value, SA and SB their expanded copies; each factor of A meets every
// factor of B, so the forms the equality makes of B are made once, and a matched pair is struck out
// after the search, so that the sides keep their trees.
void takeFactorsOfSameValue(FactorList& A, std::vector<MExpression>& SA, FactorList& B,
    std::vector<MExpression>& SB, std::vector<MExpression*>& result)
{
    std::vector<MComparedSide> sidesB;
    sidesB.reserve(SB.size());
    for (const MExpression& f : SB)
        sidesB.emplace_back(f);
    std::vector<bool> takenA(A.size(), false), takenB(B.size(), false);
    for (size_t k = 0; k < A.size(); ++k) {
        const MExpression m = expandedCopy(-SA[k]);
        MComparedSide side(SA[k]), opposite(m);
        size_t l = 0;
        while (l < B.size() && (takenB[l] || !(sameValue(side, sidesB[l]) || sameValue(opposite, sidesB[l]))))
            ++l;
        if (l == B.size())
            continue;
        result.push_back(A[k].release());
        takenA[k] = takenB[l] = true;
    }
    sidesB.clear();
    strikeOut(A, takenA);
    strikeOut(SA, takenA);
    strikeOut(B, takenB);
    strikeOut(SB, takenB);
}

bool isBinaryPower(const MExpression& e)
{
    return e.kind() == MExpression::Power && e.childCount() == 2;
}

// pa and pb are powers of one base; h the smaller exponent where minimumExponent finds one.
bool sharedPowerExponent(const MExpression& pa, const MExpression& pb, MExpression& h)
{
    return isBinaryPower(pa) && isBinaryPower(pb) && pa.child(0)->isIdenticalTo(*pb.child(0))
        && minimumExponent(*pa.child(1), *pb.child(1), h);
}

// Some pair shares a power whose exponent holds a letter: only then are powers taken below.
bool anySharedSymbolicPower(const std::vector<MExpression>& SA, const std::vector<MExpression>& SB)
{
    bool symbolic = false;
    for (const MExpression& pa : SA) {
        for (const MExpression& pb : SB) {
            MExpression h;
            if (sharedPowerExponent(pa, pb, h) && h.hasVariables(false))
                symbolic = true;
        }
    }
    return symbolic;
}

// Each pair of powers of one base gives base^h, h the smaller exponent, and keeps base^(e - h).
void takeSharedPowers(
    std::vector<MExpression>& SA, std::vector<MExpression>& SB, std::vector<MExpression*>& result)
{
    for (size_t k = 0; k < SA.size(); ++k) {
        for (size_t l = 0; l < SB.size(); ++l) {
            MExpression h;
            if (!sharedPowerExponent(SA[k], SB[l], h))
                continue;
            result.push_back(
                new MExpression(MExpression::Power, new MExpression(*SA[k].child(0)), new MExpression(h)));
            for (MExpression* f : {&SA[k], &SB[l]}) {
                if (*f->child(1) == h) {
                    *f = MExpression(1);
                } else {
                    MExpression rest = *f->child(1) - h;
                    rest.simplifyExpanded(nullptr);
                    f->replaceChild(1, new MExpression(rest));
                    f->markRaw();
                }
            }
        }
    }
}

// The factors left that match only once written out: equal or opposite values, then powers with
// symbolic exponents, (x+1)^n and (x+1)^(n+2) sharing (x+1)^n.
void takeFactorsWrittenApart(FactorList& A, FactorList& B, std::vector<MExpression*>& result)
{
    std::vector<MExpression> SA, SB;
    for (auto& f : A)
        SA.push_back(expandedCopy(*f));
    for (auto& f : B)
        SB.push_back(expandedCopy(*f));
    takeFactorsOfSameValue(A, SA, B, SB, result);
    if (anySharedSymbolicPower(SA, SB))
        takeSharedPowers(SA, SB, result);
}

} // namespace

MExpression& expressionGcd(MExpression& out, const MExpression& a, const MExpression& b)
{
    if (a.isIdenticalTo(b)) {
        out = a;
        return out;
    }
    if (a.kind() == MExpression::TermLeaf && b.kind() == MExpression::TermLeaf) {
        out = MExpression(greatestCommonFactor(a.term(), b.term()));
        return out;
    }
    auto A = a.factorList();
    auto B = b.factorList();
    if (B.size() < A.size())
        std::swap(A, B);
    std::vector<MExpression*> result;
    takeCommonLeafFactor(A, B, result);
    takeIdenticalFactors(A, B, result);
    // Without a factor left on either side, or with only numbers apart in size, nothing below
    // can match.
    if (!A.empty() && !B.empty() && !constantsApartUpToSign(A, B))
        takeFactorsWrittenApart(A, B, result);
    if (result.empty()) {
        out = MExpression(1);
    } else if (result.size() == 1) {
        out = std::move(*result[0]);
        delete result[0];
    } else {
        MExpression* p = newNode(MExpression::Product, result);
        out = std::move(*p);
        delete p;
    }
    out.markRaw();
    return out;
}

std::vector<std::unique_ptr<MExpression>> MExpression::factorList() const
{
    std::vector<std::unique_ptr<MExpression>> list;
    MExpression copy(*this);
    copy.markRaw();
    copy.simplifyFactored(nullptr);
    // The factors are taken out of the copy, which goes once they are listed.
    auto addOne = [&list](std::unique_ptr<MExpression> f) {
        if (f->kind() == MExpression::Power && f->childCount() == 2) {
            int n = 0;
            if (f->child(1)->toInteger(n)) {
                if (n <= 0)
                    return;
                if (n <= kMaxRepeatedFactor) {
                    for (int k = 1; k < n; ++k)
                        list.push_back(std::make_unique<MExpression>(*f->child(0)));
                    list.emplace_back(f->takeChild(0));
                    return;
                }
            }
        }
        if (f->isLegal())
            list.push_back(std::move(f));
    };
    auto addFactorsOf = [&addOne](MExpression& product) {
        for (int i = 0; i < product.childCount(); ++i)
            addOne(std::unique_ptr<MExpression>(product.m_children.replaceAt(i, nullptr)));
    };
    if (copy.kind() == Product) {
        addFactorsOf(copy);
    } else if (copy.kind() == Quotient && copy.childCount() == 2) {
        MExpression& top = *copy.child(0);
        if (top.kind() == Product)
            addFactorsOf(top);
        else
            addOne(std::unique_ptr<MExpression>(copy.m_children.replaceAt(0, nullptr)));
    } else {
        addOne(std::make_unique<MExpression>(std::move(copy)));
    }
    return list;
}

bool MExpression::factorCommonFactor(MTransformOptions* options)
{
    if (m_kind != Sum || childCount() < 2)
        return false;
    for (int i = 0; i < childCount(); ++i)
        if (leafEquals(*child(i), 1))
            return false;
    MExpression g(*child(0));
    for (int i = 1; i < childCount(); ++i) {
        MExpression next;
        expressionGcd(next, g, *child(i));
        g = std::move(next);
        if (leafEquals(g, 1))
            return false;
    }
    g.markRaw();
    g.simplifyFactored(nullptr);
    if (leafEquals(g, 1) || !g.isLegal())
        return false;
    auto* rest = new MExpression(Sum, nullptr, nullptr);
    for (int i = 0; i < childCount(); ++i)
        rest->appendChild(new MExpression(quotientReduced(*child(i), g)));
    rest->markRaw();
    MExpression product(Product, new MExpression(std::move(g)), rest);
    product.markRaw();
    product.flatten();
    takeOver(product);
    markRaw();
    simplifyFactored(options);
    return true;
}

bool factorGroupPair(MExpression a, MExpression b, MExpression& out)
{
    a.markRaw();
    b.markRaw();
    a.simplifyFactored(nullptr);
    b.simplifyFactored(nullptr);
    MExpression sum(MExpression::Sum, new MExpression(std::move(a)), new MExpression(std::move(b)));
    sum.markRaw();
    sum.factorCommonFactor(nullptr);
    if (sum.kind() != MExpression::Product)
        return false;
    out = std::move(sum);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Strategies

bool MExpression::factorIntegerPolynomial(int coefficientBound, MTransformOptions* options)
{
    if (refusesIntegerFactoring(*this))
        return false;
    MIntegerPolynomial poly(*this, 2);
    if (!poly.isValid())
        return false;
    const int allowMiddleTerm = options ? options->factoringOption : 1;
    CPtrList list;
    poly.factor(list, coefficientBound, allowMiddleTerm);
    if (list.isEmpty())
        return true;
    char letter = 0;
    for (int i = 0; i < childCount() && !letter; ++i) {
        const QByteArray symbols = child(i)->term().symbols();
        if (!symbols.isEmpty())
            letter = symbols.at(0);
    }
    const bool ascending = isIntegerPolynomialAscending();
    auto* rest = new MIntegerPolynomial(poly);
    if (rest->degree() >= 1)
        list.append(rest);
    normalizeFactorSigns(list, ascending);
    clear();
    setKind(Product);
    // A constant left over is a sign or a scale: dropping it would change the value.
    if (rest->degree() < 1) {
        if (rest->coefficient(0) != 1)
            appendChild(new MExpression(rest->coefficient(0)));
        delete rest;
    }
    while (!list.isEmpty()) {
        auto* f = static_cast<MIntegerPolynomial*>(list.takeFirst());
        auto* e = new MExpression(*f, letter, ascending);
        e->markRaw();
        appendChild(e);
        delete f;
    }
    if (childCount() == 1)
        becomeChild(*this, 0);
    markRaw();
    return true;
}

bool MExpression::factorSquareBinomial(MTransformOptions* options)
{
    if (m_kind != Sum || childCount() != 2 || child(0)->kind() != TermLeaf || child(1)->kind() != TermLeaf)
        return false;
    const MTerm& t0 = child(0)->term();
    const MTerm& t1 = child(1)->term();
    if (!hasRealVariable(t0) && !hasRealVariable(t1))
        return false;
    int c0 = 0, c1 = 0;
    MTerm A, B;
    if (!integerOf(t0.coefficientRef(), c0) || !integerOf(t1.coefficientRef(), c1) || !variableRoot(t0, 2, A)
        || !variableRoot(t1, 2, B))
        return false;
    MNumber p, q, r, s;
    if (!factorQuadratic(MNumber(c0), MNumber(0), MNumber(c1), &p, &q, &r, &s))
        return false;
    MExpression product(
        Product, linearIn(p.integer(), A, q.integer(), B), linearIn(r.integer(), A, s.integer(), B));
    product.markRaw();
    takeOver(product);
    markRaw();
    simplifyFactored(options);
    return true;
}

bool MExpression::factorSquareTrinomial(MTransformOptions* options)
{
    if (m_kind != Sum || childCount() != 3)
        return false;
    int c[3];
    MTerm V[3], R[3];
    bool has[3];
    for (int i = 0; i < 3; ++i) {
        if (child(i)->kind() != TermLeaf || !integerOf(child(i)->term().coefficientRef(), c[i]))
            return false;
        V[i] = child(i)->term().variablePart(false, false);
        V[i].normalize(MTransformOp::ExpandedForm);
        has[i] = variableRoot(child(i)->term(), 2, R[i]);
    }
    auto product = [](const MTerm& a, const MTerm& b) {
        MTerm t = a * b;
        t.setNormalized(false);
        t.normalize(MTransformOp::ExpandedForm);
        return t;
    };
    int a = 0, b = 0, cc = 0;
    MTerm A, B;
    if (has[0] && has[2] && V[1] == product(R[0], R[2])) {
        A = R[0], B = R[2], a = c[0], b = c[1], cc = c[2];
    }
    if (has[1] && has[2] && V[0] == product(R[1], R[2])) {
        A = R[1], B = R[2], a = c[1], b = c[0], cc = c[2];
    }
    if (has[0] && has[1] && V[2] == product(R[0], R[1])) {
        A = R[0], B = R[1], a = c[0], b = c[2], cc = c[1];
    }
    MNumber p, q, r, s;
    if (!factorQuadratic(MNumber(a), MNumber(b), MNumber(cc), &p, &q, &r, &s))
        return false;
    MExpression result(
        Product, linearIn(p.integer(), A, q.integer(), B), linearIn(r.integer(), A, s.integer(), B));
    result.markRaw();
    takeOver(result);
    markRaw();
    simplifyFactored(options);
    return true;
}

bool MExpression::factorCubicForm(MTransformOptions* options)
{
    if (m_kind != Sum || childCount() < 2 || childCount() > 4)
        return false;
    std::vector<const MExpression*> terms;
    for (int i = 0; i < childCount(); ++i) {
        int k = 0;
        if (child(i)->kind() != TermLeaf || !integerOf(child(i)->term().coefficientRef(), k))
            return false;
        terms.push_back(child(i));
    }
    QByteArray letters = terms.front()->term().symbols();
    if (letters.isEmpty())
        letters = terms.back()->term().symbols();
    if (letters.isEmpty())
        return false;
    const char letter = letters.at(0);
    std::stable_sort(terms.begin(), terms.end(), [letter](const MExpression* x, const MExpression* y) {
        return x->term().exponentOf(letter) > y->term().exponentOf(letter);
    });
    MTerm A, B;
    if (!variableRoot(terms.front()->term(), 3, A) || !variableRoot(terms.back()->term(), 3, B))
        return false;
    const int a = terms.front()->term().coefficientRef().integer();
    const int d = terms.back()->term().coefficientRef().integer();
    int b = 0, c = 0;
    auto part = [](const MExpression* t) {
        MTerm v = t->term().variablePart(false, false);
        v.normalize(MTransformOp::ExpandedForm);
        return v;
    };
    auto power = [](const MTerm& x, int i, const MTerm& y, int j) {
        MTerm t(1);
        for (int k = 0; k < i; ++k)
            t *= x;
        for (int k = 0; k < j; ++k)
            t *= y;
        t.setNormalized(false);
        t.normalize(MTransformOp::ExpandedForm);
        return t;
    };
    const MTerm A2B = power(A, 2, B, 1);
    const MTerm AB2 = power(A, 1, B, 2);
    if (terms.size() == 4) {
        if (part(terms[1]) != A2B || part(terms[2]) != AB2)
            return false;
        b = terms[1]->term().coefficientRef().integer();
        c = terms[2]->term().coefficientRef().integer();
    } else if (terms.size() == 3) {
        if (part(terms[1]) == A2B)
            b = terms[1]->term().coefficientRef().integer();
        else if (part(terms[1]) == AB2)
            c = terms[1]->term().coefficientRef().integer();
        else
            return false;
    }
    MNumber p, q, r, s, t;
    if (!factorCubic(MNumber(a), MNumber(b), MNumber(c), MNumber(d), &p, &q, &r, &s, &t))
        return false;
    const MTerm AA = power(A, 2, B, 0);
    const MTerm AB = power(A, 1, B, 1);
    const MTerm BB = power(A, 0, B, 2);
    std::vector<MExpression*> quad;
    if (r.integer() != 0)
        quad.push_back(scaled(r.integer(), AA));
    if (s.integer() != 0)
        quad.push_back(scaled(s.integer(), AB));
    if (t.integer() != 0)
        quad.push_back(scaled(t.integer(), BB));
    MExpression* second = quad.size() == 1 ? quad[0] : newNode(Sum, quad);
    MExpression result(Product, linearIn(p.integer(), A, q.integer(), B), second);
    result.markRaw();
    takeOver(result);
    markRaw();
    simplifyFactored(options);
    return true;
}

namespace {

// An exact rational in 64 bits; every operation reports overflow instead of wrapping.
struct Ratio
{
    i64 num = 0;
    i64 den = 1;
};

bool makeRatio(i64 n, i64 d, Ratio& out)
{
    if (d == 0)
        return false;
    if (d < 0) {
        if (n == INT64_MIN || d == INT64_MIN)
            return false;
        n = -n;
        d = -d;
    }
    const i64 g = std::gcd(n, d);
    out.num = g ? n / g : 0;
    out.den = g ? d / g : 1;
    return true;
}

bool mulRatio(const Ratio& a, const Ratio& b, Ratio& out)
{
    i64 n = 0, d = 0;
    if (__builtin_mul_overflow(a.num, b.num, &n) || __builtin_mul_overflow(a.den, b.den, &d))
        return false;
    return makeRatio(n, d, out);
}

bool addRatio(const Ratio& a, const Ratio& b, Ratio& out)
{
    i64 x = 0, y = 0, n = 0, d = 0;
    if (__builtin_mul_overflow(a.num, b.den, &x) || __builtin_mul_overflow(b.num, a.den, &y)
        || __builtin_add_overflow(x, y, &n) || __builtin_mul_overflow(a.den, b.den, &d))
        return false;
    return makeRatio(n, d, out);
}

// Synthetic division by (x - root); false on overflow. coeffs[i] is the coefficient of x^i.
bool divideByRootExact(
    const std::vector<Ratio>& coeffs, const Ratio& root, std::vector<Ratio>& quotient, Ratio& remainder)
{
    const size_t n = coeffs.size() - 1;
    quotient.assign(n, Ratio());
    Ratio carry = coeffs[n];
    for (size_t i = n; i-- > 0;) {
        quotient[i] = carry;
        Ratio t;
        if (!mulRatio(carry, root, t) || !addRatio(t, coeffs[i], carry))
            return false;
    }
    remainder = carry;
    return true;
}

// k as a ratio; false for a decimal, or a fraction that leaves 64 bits.
bool ratioOf(const MNumber& k, Ratio& out)
{
    if (k.kind() == MNumber::Integer) {
        out = Ratio {k.integer(), 1};
        return true;
    }
    return k.isFractionKind() && makeRatio(k.numerator(), k.denominator(), out);
}

// The dense coefficients of sum in letter, coeffs[i] that of x^i, without zero leading ones; false
// where a child is not a term leaf in that letter alone.
bool readRatioCoefficients(const MExpression& sum, char letter, int degree, std::vector<Ratio>& coeffs)
{
    coeffs.assign(static_cast<size_t>(degree) + 1, Ratio());
    for (int i = 0; i < sum.childCount(); ++i) {
        const MExpression* c = sum.child(i);
        if (c->kind() != MExpression::TermLeaf || c->term().isImaginary())
            return false;
        MTerm t = c->term();
        t.normalize(MTransformOp::ExpandedForm);
        if (t.variableCount(true, true) > 1 || t.variableCount(false, false) != t.variableCount(true, true))
            return false;
        const int power = t.exponentOf(letter);
        if (power < 0 || power > degree)
            return false;
        Ratio r;
        Ratio& slot = coeffs[static_cast<size_t>(power)];
        if (!ratioOf(t.coefficientRef(), r) || !addRatio(slot, r, slot))
            return false;
    }
    while (coeffs.size() > 1 && coeffs.back().num == 0)
        coeffs.pop_back();
    return true;
}

// The signed divisors of a whole coefficient; a fraction or one past the bound offers only 1 and -1.
std::vector<i64> candidateDivisors(const Ratio& r)
{
    if (r.den != 1 || r.num == 0 || !withinBound(r.num))
        return std::vector<i64> {1, -1};
    return MIntegerPolynomial::signedDivisors(r.num);
}

// Divides work, which has a nonzero constant term, by every root p/q with p dividing that term and
// q the leading one, as often as each divides; found gets (q, p) for each factor q·x - p. False
// where a quotient leaves 64 bits.
bool divideOutRationalRoots(std::vector<Ratio>& work, std::vector<std::pair<i64, i64>>& found)
{
    const std::vector<i64> qs = candidateDivisors(work.back());
    const std::vector<i64> ps = candidateDivisors(work.front());
    for (const i64 q : qs) {
        for (const i64 p : ps) {
            if (work.size() < 2)
                break;
            Ratio root;
            makeRatio(p, q, root);
            // Each division lowers the degree, so this loop ends after at most degree passes.
            while (work.size() >= 2) {
                std::vector<Ratio> quotient;
                Ratio remainder;
                // A candidate whose powers leave 64 bits is far outside the roots: not one of them.
                if (!divideByRootExact(work, root, quotient, remainder) || remainder.num != 0)
                    break;
                // Dividing by x - p/q and multiplying the factor by q keeps q·x - p integral.
                for (Ratio& k : quotient) {
                    Ratio scaledDown;
                    if (!mulRatio(k, Ratio {1, root.den}, scaledDown))
                        return false;
                    k = scaledDown;
                }
                found.emplace_back(root.den, root.num);
                work = std::move(quotient);
            }
        }
    }
    return true;
}

// The polynomial left after the roots, highest power first; null where a coefficient is past the
// range of the leaves.
MExpression* leftoverPolynomial(char letter, const std::vector<Ratio>& work)
{
    std::vector<MExpression*> terms;
    for (size_t i = work.size(); i-- > 0;) {
        const Ratio& k = work[i];
        if (k.num == 0)
            continue;
        if (!withinBound(k.num) || k.den > MIntegerPolynomial::kRange) {
            for (MExpression* e : terms)
                delete e;
            return nullptr;
        }
        const MNumber n = k.den == 1 ? MNumber(int(k.num)) : MNumber(int(k.num), int(k.den), false, false);
        terms.push_back(i == 0 ? newLeaf(MTerm(n)) : newLeaf(MTerm(n, MVariableEntry(letter, int(i)))));
    }
    return terms.size() == 1 ? terms[0] : newNode(MExpression::Sum, terms);
}

} // namespace

bool MExpression::factorByRationalRoots(int degree, MTransformOptions* options)
{
    if (m_kind != Sum || degree <= 3 || degree > MIntegerPolynomial::kMaxDegree)
        return false;
    QByteArray letters = variableLetters(true, true);
    if (letters.size() != 1 || refusesIntegerFactoring(*this))
        return false;
    const char letter = letters.at(0);
    std::vector<Ratio> coeffs;
    if (!readRatioCoefficients(*this, letter, degree, coeffs) || coeffs.size() < 3)
        return false;
    // The lowest powers come out as x^low; the roots are searched in what is left.
    size_t low = 0;
    while (coeffs[low].num == 0)
        ++low;
    std::vector<std::pair<i64, i64>> found; // (q, p): the factor q·x - p
    std::vector<Ratio> work(coeffs.begin() + long(low), coeffs.end());
    if (!divideOutRationalRoots(work, found))
        return false;
    if (found.empty())
        return true;
    MExpression* rest = leftoverPolynomial(letter, work);
    if (!rest)
        return false;
    std::vector<MExpression*> factors;
    if (low > 0)
        factors.push_back(newLeaf(MTerm(MNumber(1), MVariableEntry(letter, int(low)))));
    for (const auto& f : found) {
        std::vector<MExpression*> parts {newLeaf(MTerm(MNumber(int(f.first)), MVariableEntry(letter, 1))),
            new MExpression(int(-f.second))};
        factors.push_back(newNode(Sum, parts));
    }
    factors.push_back(rest);
    MExpression* product = newNode(Product, factors);
    takeOver(*product);
    delete product;
    markRaw();
    simplifyFactored(options);
    return true;
}

bool MExpression::factorByGrouping()
{
    if (m_kind != Sum)
        return false;
    // The kinds first: the letters are gathered by multiplying every leaf.
    for (int i = 0; i < childCount(); ++i)
        if (child(i)->kind() != TermLeaf)
            return false;
    if (variableLetters(true, true).size() < 2)
        return false;
    auto group = [this](std::initializer_list<int> indices) {
        MExpression s(Sum, nullptr, nullptr);
        for (const int i : indices)
            s.appendCopy(*child(i));
        s.markRaw();
        return s;
    };
    MExpression out;
    if (childCount() == 4) {
        if (factorGroupPair(group({0, 1}), group({2, 3}), out)
            || factorGroupPair(group({0, 2}), group({1, 3}), out)) {
            takeOver(out);
            markRaw();
            return true;
        }
        return false;
    }
    if (childCount() != 6)
        return false;
    for (int j = 1; j <= 4; ++j) {
        for (int k = j + 1; k <= 5; ++k) {
            std::vector<int> others;
            for (int i = 1; i < 6; ++i)
                if (i != j && i != k)
                    others.push_back(i);
            if (factorGroupPair(group({0, j, k}), group({others[0], others[1], others[2]}), out)) {
                takeOver(out);
                markRaw();
                return true;
            }
        }
    }
    return false;
}

bool MExpression::factor(MTransformOptions* options)
{
    flatten();
    ::combineLikeTerms(*this);
    applyZeroChild(*this);
    if ((m_kind == Sum || m_kind == Product) && childCount() == 1)
        becomeChild(*this, 0);
    if (m_kind == Sum) {
        for (int i = 0; i < childCount(); ++i) {
            if (child(i)->kind() != Quotient)
                continue;
            // Fractions over one denominator, then the quotient is brought to factored form.
            MExpression copy(*this);
            copy.markRaw();
            copy.simplifyExpanded(options);
            if (copy.kind() == Quotient) {
                takeOver(copy);
                markRaw();
                simplifyFactored(options);
                return true;
            }
            break;
        }
    }
    if (m_kind != Sum)
        return true;
    if (factorIntegerPolynomial(MIntegerPolynomial::kCoefficientBound, options))
        return true;
    factorCommonFactor(options);
    if (m_kind != Sum)
        return true;
    double largest = 0.0;
    const bool small = largestNumber(largest) && largest < MIntegerPolynomial::kCoefficientBound;
    if (small) {
        const int d = treeDegree(*this);
        if (d > 1) {
            factorSquareBinomial(options);
            factorSquareTrinomial(options);
            factorCubicForm(options);
            factorByRationalRoots(d, options);
        }
        factorByGrouping();
    }
    return true;
}
