// Passes over quotients: polynomial division, cancelling factors across the fraction bar by their
// exponents, moving negative exponents across it, and the exponent form without roots.

#include "expression/simplify/mquotientpasses.h"

#include "values/msymbolcode.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

// A quotient of higher degree than this is left undivided: its quotient would be too long to be a
// useful answer, and the work grows with the square of the degree.
constexpr int kMaxDivisionDegree = 256;
// Terms a dividend may hold while it is being reduced.
constexpr int kMaxDivisionTerms = 2000;
// Cases one cancellation may carry out in one quotient; each one shrinks the lists or a term, so
// this only guards against a rule that would not.
constexpr int kMaxCancellations = 10000;

bool isPower(const MExpression* e)
{
    return e && e->kind() == MExpression::Power && e->childCount() == 2;
}

bool isLeaf(const MExpression* e)
{
    return e && e->kind() == MExpression::TermLeaf;
}

// ---------------------------------------------------------------------------------------------
// Polynomials as term lists

using Terms = std::vector<MTerm>;

bool isConstantSymbol(const MVariableEntry& v)
{
    return !v.hasSubscript() && (v.symbol() == 'e' || v.symbol() == SymbolPi);
}

// Total degree in the letters; pi and e are numbers here.
int termDegree(const MTerm& t)
{
    int d = 0;
    const MVariableList& vars = t.variables();
    for (int i = 0; i < vars.count(); ++i) {
        if (!isConstantSymbol(vars.entryAt(i)))
            d += vars.entryAt(i).exponent();
    }
    return d;
}

int degreeOf(const Terms& p)
{
    int d = -1;
    for (const MTerm& t : p)
        d = std::max(d, termDegree(t));
    return d;
}

bool isExact(const MNumber& c)
{
    return !c.isUndefined() && c.kind() != MNumber::Real && !c.isImaginary();
}

bool acceptTerm(MTerm t, Terms& out)
{
    t.normalize();
    if (!isExact(t.coefficientRef()))
        return false;
    const MVariableList& vars = t.variables();
    for (int i = 0; i < vars.count(); ++i) {
        if (vars.entryAt(i).exponent() < 0)
            return false;
    }
    if (!t.coefficientRef().isZero())
        out.push_back(std::move(t));
    return true;
}

// The polynomial as terms: the expanded form of a copy must be a sum of term leaves, possibly over
// a non-zero constant. Anything else (roots, logs, products left unexpanded) is no polynomial here.
bool readPolynomial(const MExpression& e, Terms& out)
{
    MExpression copy(e);
    copy.transform(MTransformOp::ExpandedForm);
    if (!copy.isValid())
        return false;
    const MExpression* top = &copy;
    MNumber scale(1);
    if (copy.kind() == MExpression::Quotient) {
        const MExpression* den = copy.child(1);
        if (!isLeaf(den) || !den->term().isConstant(true, true) || den->term().hasVariables(false))
            return false;
        MTerm d(den->term());
        d.normalize();
        if (!isExact(d.coefficientRef()) || d.coefficientRef().isZero())
            return false;
        scale = MNumber(1) / d.coefficientRef();
        top = copy.child(0);
    }
    auto take = [&](const MExpression* leaf) {
        if (!isLeaf(leaf))
            return false;
        MTerm t(leaf->term());
        t.coefficientMutable() *= scale;
        t.setNormalized(false);
        return acceptTerm(t, out);
    };
    if (top->kind() == MExpression::Sum) {
        for (int i = 0; i < top->childCount(); ++i) {
            if (!take(top->child(i)))
                return false;
        }
        return true;
    }
    return take(top);
}

// Exponent of the plain letter in t (0 when absent).
int letterExponent(const MTerm& t, char letter)
{
    const MVariableList& vars = t.variables();
    const int at = vars.indexOfPlain(letter);
    return at < 0 ? 0 : vars.entryAt(at).exponent();
}

// Graded order: the higher degree leads; among equal degrees the higher power of the earlier letter.
// In one letter this is the descending degree; in several it gives every term a fixed place, so
// x^2 - y^2 divides by x - y whichever way the terms were written.
bool leadsBefore(const MTerm& a, const MTerm& b)
{
    const int da = termDegree(a), db = termDegree(b);
    if (da != db)
        return da > db;
    for (char letter = 'A'; letter <= 'z'; ++letter) {
        const int ea = letterExponent(a, letter), eb = letterExponent(b, letter);
        if (ea != eb)
            return ea > eb;
    }
    return false;
}

void sortByDegree(Terms& p)
{
    std::stable_sort(p.begin(), p.end(), leadsBefore);
}

// p += t, like terms merged and zeros dropped; false when the sum is no longer exact.
bool addTerm(Terms& p, const MTerm& t)
{
    for (size_t i = 0; i < p.size(); ++i) {
        if (!p[i].isLikeTerm(t))
            continue;
        if (!addLikeTerm(p[i], t) || !isExact(p[i].coefficientRef()))
            return false;
        if (p[i].coefficientRef().isZero())
            p.erase(p.begin() + static_cast<long>(i));
        return true;
    }
    if (!isExact(t.coefficientRef()))
        return false;
    p.push_back(t);
    return true;
}

// Scales p to integer coefficients without a common factor, the leading one positive: the gcd of
// two integer polynomials is then the one a teacher writes. False when the scale does not fit.
bool makePrimitive(Terms& p)
{
    sortByDegree(p);
    qint64 denominators = 1;
    for (const MTerm& t : p) {
        const MNumber& c = t.coefficientRef();
        if (c.isFractionKind())
            denominators = std::lcm(denominators, qint64(std::abs(c.denominator())));
        if (denominators > 1000000000)
            return false;
    }
    qint64 common = 0;
    for (const MTerm& t : p) {
        const double scaled = t.coefficientRef().value() * double(denominators);
        common = std::gcd(common, qint64(std::llround(std::fabs(scaled))));
    }
    if (common == 0 || common > 1000000000)
        return false;
    MNumber scale = MNumber(int(denominators)) / MNumber(int(common));
    if (p[0].coefficientRef().isNegative())
        scale = -scale;
    for (MTerm& t : p) {
        t.coefficientMutable() *= scale;
        t.setNormalized(false);
        t.normalize();
        if (!isExact(t.coefficientRef()))
            return false;
    }
    return true;
}

MExpression* treeOf(const Terms& p)
{
    if (p.empty())
        return new MExpression(0);
    if (p.size() == 1)
        return new MExpression(p[0]);
    auto* sum = new MExpression;
    sum->setKind(MExpression::Sum);
    for (const MTerm& t : p)
        sum->appendChild(new MExpression(t));
    sum->markRaw();
    return sum;
}

bool divideTermLists(Terms a, Terms b, Terms& q, Terms& r)
{
    sortByDegree(a);
    sortByDegree(b);
    if (b.size() < 2)
        return false;
    const int db = degreeOf(b);
    int da = degreeOf(a);
    if (da < db || db < 0 || da - db > kMaxDivisionDegree)
        return false;
    q.clear();
    // Each step removes the leading term, so a bound of a few passes per degree is never reached
    // by an exact division; it stops a multivariate one that keeps trading terms of equal degree.
    const int bound = 4 * (da - db + 1) * static_cast<int>(b.size() + a.size()) + 16;
    for (int step = 0; step < bound; ++step) {
        if (a.empty() || da < db) {
            r = std::move(a);
            return true;
        }
        MTerm e;
        if (!divideTerms(a[0], b[0], e))
            return false;
        e.normalize();
        const MVariableList& vars = e.variables();
        for (int i = 0; i < vars.count(); ++i) {
            if (vars.entryAt(i).exponent() < 0)
                return false;
        }
        for (const MTerm& t : b) {
            MTerm product = t * e;
            product.normalize();
            if (!product.negate() || !addTerm(a, product))
                return false;
        }
        if (!addTerm(q, e) || static_cast<int>(a.size()) > kMaxDivisionTerms)
            return false;
        sortByDegree(a);
        da = degreeOf(a);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Cancellation helpers

MExpression* powerOf(MExpression* base, MExpression* exponent)
{
    return new MExpression(MExpression::Power, base, exponent);
}

// exponent of power becomes first - second (both copied), transformed with the pass's operation.
void setExponentDifference(MExpression& power, const MExpression& first, const MExpression& second,
    MTransformOp operation, MTransformOptions* options)
{
    auto* difference = new MExpression(first - second);
    difference->flatten();
    difference->transform(operation, options);
    power.replaceChild(1, difference);
    power.markRaw();
}

// Only the parity of the sign counter matters; |INT_MIN| and long sums would overflow.
int parityOf(const MExpression& e)
{
    int n = 0;
    return e.toInteger(n) ? (n & 1) : 0;
}

bool isIntegerLeaf(const MExpression& e)
{
    int n = 0;
    return e.toInteger(n);
}

// The lists after the cases: x^1 becomes x, 1 and x^0 (x not 0) go.
void cleanFactorList(MPointerArray<MExpression>& list)
{
    for (int i = list.count() - 1; i >= 0; --i) {
        MExpression* f = list.at(i);
        if (isPower(f) && f->child(1)->equalsInteger(1)) {
            MExpression* base = f->takeChild(0);
            delete list.replaceAt(i, base);
            f = base;
        }
        if (f->equalsInteger(1)
            || (isPower(f) && f->child(1)->equalsInteger(0) && !f->child(0)->equalsInteger(0)))
            list.deleteAt(i);
    }
}

enum class CaseResult { None, KeptN, DeletedN };

// The first case of the cancellation rules that applies to N (numerators[i]) and D (denominators[j]).
CaseResult cancelPair(MPointerArray<MExpression>& numerators, int i, MPointerArray<MExpression>& denominators,
    int j, MTransformOp operation, int variant, MTransformOptions* options, int& sign, bool& deletedD)
{
    using passsteps::isOpposite;
    using passsteps::sameValue;
    MExpression* n = numerators.at(i);
    MExpression* d = denominators.at(j);
    deletedD = false;
    const bool nPower = isPower(n);
    const bool dPower = isPower(d);

    if (nPower && dPower) {
        const MExpression& nb = *n->child(0);
        const MExpression& db = *d->child(0);
        const bool equal = sameValue(nb, db);
        const bool opposite = !equal && isOpposite(nb, db);
        if (variant == 1) {
            if (equal || (opposite && isIntegerLeaf(*d->child(1)))) {
                if (opposite)
                    sign += parityOf(*d->child(1));
                const MExpression ne(*n->child(1));
                setExponentDifference(*n, ne, *d->child(1), operation, options);
                denominators.deleteAt(j);
                deletedD = true;
                return CaseResult::KeptN;
            }
            if (opposite && isIntegerLeaf(*n->child(1))) {
                sign += parityOf(*n->child(1));
                const MExpression de(*d->child(1));
                setExponentDifference(*d, de, *n->child(1), operation, options);
                numerators.deleteAt(i);
                return CaseResult::DeletedN;
            }
        } else if (equal || (opposite && isIntegerLeaf(*n->child(1)))) {
            if (opposite)
                sign += parityOf(*n->child(1));
            const MExpression de(*d->child(1));
            setExponentDifference(*d, de, *n->child(1), operation, options);
            numerators.deleteAt(i);
            return CaseResult::DeletedN;
        }
        return CaseResult::None;
    }

    if (nPower && isLeaf(n->child(0)) && isLeaf(d)) {
        MTerm rest(d->term());
        const int m = extractPower(rest, n->child(0)->term());
        if (m > 0) {
            d->setTerm(rest);
            d->markRaw();
            if (variant == 1) {
                const MExpression e(*n->child(1));
                setExponentDifference(*n, e, MExpression(m), operation, options);
                return CaseResult::KeptN;
            }
            auto* power = powerOf(new MExpression(*n->child(0)), nullptr);
            power->appendChild(new MExpression(MExpression(m) - *n->child(1)));
            power->child(1)->transform(operation, options);
            denominators.append(power);
            numerators.deleteAt(i);
            return CaseResult::DeletedN;
        }
    }

    if (isLeaf(n) && dPower && isLeaf(d->child(0))) {
        MTerm rest(n->term());
        const int m = extractPower(rest, d->child(0)->term());
        if (m > 0) {
            n->setTerm(rest);
            n->markRaw();
            if (variant == 2) {
                const MExpression e(*d->child(1));
                setExponentDifference(*d, e, MExpression(m), operation, options);
                return CaseResult::KeptN;
            }
            auto* power = powerOf(new MExpression(*d->child(0)), nullptr);
            power->appendChild(new MExpression(MExpression(m) - *d->child(1)));
            power->child(1)->transform(operation, options);
            numerators.append(power);
            denominators.deleteAt(j);
            deletedD = true;
            return CaseResult::KeptN;
        }
    }

    if (dPower) {
        const MExpression& base = *d->child(0);
        const bool equal = sameValue(*n, base);
        if (equal || isOpposite(*n, base)) {
            if (!equal)
                ++sign;
            if (variant == 1) {
                auto* power = powerOf(new MExpression(base), nullptr);
                power->appendChild(new MExpression(MExpression(1) - *d->child(1)));
                power->child(1)->transform(operation, options);
                delete numerators.replaceAt(i, power);
                denominators.deleteAt(j);
                deletedD = true;
                return CaseResult::KeptN;
            }
            const MExpression e(*d->child(1));
            setExponentDifference(*d, e, MExpression(1), operation, options);
            numerators.deleteAt(i);
            return CaseResult::DeletedN;
        }
    }

    if (nPower) {
        const MExpression& base = *n->child(0);
        const bool equal = sameValue(*d, base);
        if (equal || isOpposite(*d, base)) {
            if (!equal)
                ++sign;
            if (variant == 1) {
                const MExpression e(*n->child(1));
                setExponentDifference(*n, e, MExpression(1), operation, options);
                denominators.deleteAt(j);
                deletedD = true;
                return CaseResult::KeptN;
            }
            auto* power = powerOf(new MExpression(base), nullptr);
            power->appendChild(new MExpression(MExpression(1) - *n->child(1)));
            power->child(1)->transform(operation, options);
            delete denominators.replaceAt(j, power);
            numerators.deleteAt(i);
            return CaseResult::DeletedN;
        }
    }

    if (!nPower && !dPower) {
        const bool equal = sameValue(*n, *d);
        if (equal || isOpposite(*n, *d)) {
            if (!equal)
                ++sign;
            denominators.deleteAt(j);
            numerators.deleteAt(i);
            deletedD = true;
            return CaseResult::DeletedN;
        }
    }
    return CaseResult::None;
}

// Puts taken factors back into their shell (a product keeps its own node).
MExpression* restoreShell(MExpression* shell, MPointerArray<MExpression>& factors)
{
    if (shell->kind() == MExpression::Product) {
        shell->childArrayRef().appendAll(factors);
        factors.clear();
        return shell;
    }
    // Not a product: the shell is the one factor itself.
    factors.clear();
    return shell;
}

void markTreeRaw(MExpression& e)
{
    for (int i = 0; i < e.childCount(); ++i)
        markTreeRaw(*e.child(i));
    e.markRaw();
}

// A product whose first sum factor is spread over the rest: R (s1 + ... + sn) = R s1 + ... + R sn.
bool distributeFirstSum(MExpression& e)
{
    if (e.kind() != MExpression::Product)
        return false;
    int at = -1;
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
    for (int i = 1; i < e.childCount(); ++i) {
        if (isLeaf(e.child(i)) && !isLeaf(e.child(0))) {
            e.childArrayRef().moveToFront(i);
            e.markRaw();
            return;
        }
    }
}

// A quotient over a constant leaf becomes that constant's reciprocal times the numerator.
void splitConstantDenominators(MExpression& e, bool includeProducts)
{
    for (int i = 0; i < e.childCount(); ++i)
        splitConstantDenominators(*e.child(i), includeProducts);
    if (e.kind() != MExpression::Quotient || e.childCount() != 2 || !isLeaf(e.child(1)))
        return;
    const MTerm& den = e.child(1)->term();
    if (!den.isConstant(true, true) || den.hasVariables(false) || den.coefficientRef().isZero()
        || den.coefficientRef().isImaginary())
        return;
    const MExpression* top = e.child(0);
    if (!isLeaf(top) && !(includeProducts && top->kind() == MExpression::Product))
        return;
    const MNumber factor = MNumber(1) / den.coefficientRef();
    if (factor.isUndefined())
        return;
    MExpression* numerator = e.takeChild(0);
    if (isLeaf(numerator)) {
        MTerm t(numerator->term());
        t.coefficientMutable() *= factor;
        t.setNormalized(false);
        t.normalize();
        delete numerator;
        e.makeTermLeaf(t);
        return;
    }
    MExpression* leadFactor = nullptr;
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

} // namespace

// -------------------------------------------------------------------------------------------------
// Shared steps

namespace passsteps {

void takeFactors(MExpression& node, MPointerArray<MExpression>& out)
{
    if (node.kind() == MExpression::Product) {
        while (node.childCount() > 0)
            out.append(node.takeChild(0));
        return;
    }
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
        result = factors.at(0);
    } else {
        result = new MExpression;
        result->setKind(MExpression::Product);
        result->childArrayRef().appendAll(factors);
        result->markRaw();
    }
    factors.clear();
    return result;
}

void rebuildQuotient(
    MExpression& e, MPointerArray<MExpression>& numerator, MPointerArray<MExpression>& denominator)
{
    MExpression* top = productOf(numerator);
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
    while (e
        && (e->kind() == MExpression::Sum || e->kind() == MExpression::Product
            || e->kind() == MExpression::Quotient))
        e = e->child(0);
    return isLeaf(e) && e->term().coefficientRef().isNegative();
}

} // namespace passsteps

using namespace passsteps;

// -------------------------------------------------------------------------------------------------
// Free functions

bool polynomialDivide(
    const MExpression& dividend, const MExpression& divisor, MExpression& quotient, MExpression& remainder)
{
    Terms a, b, q, r;
    if (!readPolynomial(dividend, a) || !readPolynomial(divisor, b))
        return false;
    if (!divideTermLists(std::move(a), std::move(b), q, r))
        return false;
    MExpression* qt = treeOf(q);
    qt->normalizeTree();
    quotient.takeOver(*qt);
    delete qt;
    MExpression* rt = treeOf(r);
    remainder.takeOver(*rt);
    delete rt;
    return true;
}

void negateFactorList(MPointerArray<MExpression>& factors)
{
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

MExpression& leastCommonMultiple(MExpression& out, const MExpression& a, const MExpression& b)
{
    // Euclid over the rationals on polynomials; anything else has only the trivial common factor
    // this pass can see.
    MExpression g(1);
    Terms ta, tb;
    if (readPolynomial(a, ta) && readPolynomial(b, tb) && !ta.empty() && !tb.empty()) {
        if (degreeOf(ta) < degreeOf(tb))
            std::swap(ta, tb);
        for (int step = 0; step <= kMaxDivisionDegree && !tb.empty(); ++step) {
            Terms q, r;
            if (tb.size() == 1) {
                // A monomial divisor is common only when it divides every term of the other side.
                bool divides = termDegree(tb[0]) > 0;
                for (const MTerm& t : ta) {
                    MTerm part;
                    divides = divides && divideTerms(t, tb[0], part);
                }
                ta = divides ? tb : Terms {MTerm(1)};
                tb.clear();
                break;
            }
            if (!divideTermLists(ta, tb, q, r)) {
                ta = {MTerm(1)};
                break;
            }
            ta = std::move(tb);
            tb = std::move(r);
        }
        if (degreeOf(ta) > 0 && makePrimitive(ta)) {
            MExpression* gt = treeOf(ta);
            g.takeOver(*gt);
            delete gt;
        }
    }
    MExpression part, rest;
    if (!g.equalsInteger(1) && polynomialDivide(a, g, part, rest) && rest.equalsInteger(0))
        out = part * b;
    else
        out = a * b;
    out.transform(MTransformOp::ExpandedForm);
    return out;
}

// -------------------------------------------------------------------------------------------------
// Members

bool MExpression::divideQuotient(MTransformOptions* options)
{
    if (m_kind != Quotient || childCount() != 2 || child(0)->kind() != Sum)
        return false;
    const int unit = m_angleUnit;
    if (child(1)->kind() == TermLeaf && child(0)->childCount() >= 2) {
        MExpression sum;
        sum.setKind(Sum);
        const MExpression* numerator = child(0);
        for (int i = 0; i < numerator->childCount(); ++i) {
            auto* part = new MExpression(
                Quotient, new MExpression(*numerator->child(i)), new MExpression(*child(1)));
            part->simplifyExpanded(options);
            part->foldDecimalQuotient();
            sum.appendChild(part);
        }
        takeOver(sum);
        setDisplayOption(unit, true);
        markRaw();
        return true;
    }
    MExpression q, r;
    if (!polynomialDivide(*child(0), *child(1), q, r))
        return false;
    auto* rest = new MExpression(Quotient, new MExpression(r), new MExpression(*child(1)));
    rest->simplifyExpanded(options);
    MExpression result(Sum, new MExpression(q), rest);
    takeOver(result);
    setDisplayOption(unit, true);
    normalizeTree();
    return true;
}

bool MExpression::reduceCoefficients()
{
    if (m_kind != Quotient || childCount() != 2)
        return false;
    auto coefficientTerm = [](MExpression* part) -> MExpression* {
        if (isLeaf(part))
            return part;
        if (part->kind() == Product) {
            for (int i = 0; i < part->childCount(); ++i) {
                if (isLeaf(part->child(i)))
                    return part->child(i);
            }
        }
        return nullptr;
    };
    MExpression* top = coefficientTerm(child(0));
    MExpression* bottom = coefficientTerm(child(1));
    if (!top || !bottom)
        return false;
    MTerm a(top->term()), b(bottom->term());
    ::cancelCommonFactors(a, b);
    top->setTerm(a);
    top->markRaw();
    bottom->setTerm(b);
    bottom->markRaw();
    markRaw();
    child(0)->normalizeTree();
    child(1)->normalizeTree();
    return true;
}

bool MExpression::cancelCommonFactors(MTransformOp operation, int variant, MTransformOptions* options)
{
    bool any = false;
    for (int i = 0; i < childCount(); ++i)
        any = child(i)->cancelCommonFactors(operation, variant, options) || any;
    if (m_kind != Quotient || childCount() != 2)
        return any;
    MExpression* topShell = takeChild(0);
    MExpression* bottomShell = takeChild(0);
    MPointerArray<MExpression> numerators, denominators;
    // A shell that is no product is itself the one factor of its list, owned by that list.
    const bool topIsProduct = topShell->kind() == Product;
    const bool bottomIsProduct = bottomShell->kind() == Product;
    if (topIsProduct) {
        while (topShell->childCount() > 0)
            numerators.append(topShell->takeChild(0));
    } else {
        numerators.append(topShell);
    }
    if (bottomIsProduct) {
        while (bottomShell->childCount() > 0)
            denominators.append(bottomShell->takeChild(0));
    } else {
        denominators.append(bottomShell);
    }

    int sign = 0;
    int carried = 0;
    for (int i = 0; i < numerators.count() && carried < kMaxCancellations;) {
        bool deletedN = false;
        for (int j = 0; j < denominators.count() && carried < kMaxCancellations;) {
            bool deletedD = false;
            const CaseResult result
                = cancelPair(numerators, i, denominators, j, operation, variant, options, sign, deletedD);
            if (result == CaseResult::None) {
                ++j;
                continue;
            }
            ++carried;
            if (result == CaseResult::DeletedN) {
                deletedN = true;
                break;
            }
            if (!deletedD)
                ++j;
        }
        if (!deletedN)
            ++i;
    }

    if (carried == 0) {
        appendChild(restoreShell(topShell, numerators));
        appendChild(restoreShell(bottomShell, denominators));
        return any;
    }
    if (topIsProduct)
        delete topShell;
    if (bottomIsProduct)
        delete bottomShell;
    cleanFactorList(numerators);
    if (sign % 2 != 0)
        negateFactorList(numerators);
    cleanFactorList(denominators);
    rebuildQuotient(*this, numerators, denominators);
    if (sign % 2 != 0)
        reduceCoefficients();
    return true;
}

void MExpression::moveNegativeExponents(MTransformOp operation, int variant, MTransformOptions* options)
{
    if (m_kind != Quotient) {
        for (int i = 0; i < childCount(); ++i) {
            MExpression* c = child(i);
            // A power factor of a product is moved by the product, into one common denominator.
            if (variant == 1 && m_kind == Product && isPower(c)) {
                for (int k = 0; k < c->childCount(); ++k)
                    c->child(k)->moveNegativeExponents(operation, variant, options);
            } else {
                c->moveNegativeExponents(operation, variant, options);
            }
        }
    }
    auto move = [&](MExpression* power) {
        MExpression* exponent = power->takeChild(1);
        auto* negated = new MExpression(-*exponent);
        delete exponent;
        negated->transform(operation, options);
        power->appendChild(negated);
        power->markRaw();
    };
    if (variant == 1 && m_kind == Product) {
        MPointerArray<MExpression> moved;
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
    const bool numeratorWasSum = child(0)->kind() == Sum;
    MPointerArray<MExpression> top, bottom;
    MExpression* topShell = takeChild(0);
    MExpression* bottomShell = takeChild(0);
    takeFactors(*topShell, top);
    takeFactors(*bottomShell, bottom);
    delete topShell;
    delete bottomShell;
    if (variant == 1) {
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
        if (top.count() == 1 && top.at(0)->equalsInteger(1))
            top.deleteAt(0);
        top.append(factor);
    };
    for (int i = 0; i < bottom.count();) {
        MExpression* f = bottom.at(i);
        if (isPower(f)) {
            bottom.removeAt(i);
            move(f);
            multiplyUp(f);
            continue;
        }
        if (isLeaf(f) && f->term().hasVariables(false)) {
            MTerm t(f->term());
            t.normalize();
            const MVariableList& vars = t.variables();
            for (int v = 0; v < vars.count(); ++v) {
                MVariableEntry bare(vars.entryAt(v));
                const int k = bare.exponent();
                bare.setExponent(1);
                multiplyUp(powerOf(new MExpression(MTerm(bare)), new MExpression(-k)));
            }
            const MTerm coefficient(t.coefficientRef());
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
    if (m_kind == Quotient && child(0)->kind() == Product)
        child(0)->distributeAndCollect(operation, options);
    else if (m_kind == Product)
        distributeAndCollect(operation, options);
}

void MExpression::distributeAndCollect(MTransformOp operation, MTransformOptions* options)
{
    distributeFirstSum(*this);
    flatten();
    combineLikePowers(operation, options);
    normalizeTree();
    for (int i = 0; i < childCount(); ++i)
        ::coefficientFirst(*child(i));
    ::coefficientFirst(*this);
}

void MExpression::toExponentForm()
{
    rootsToPowers(MTransformOp::PositiveExponents, nullptr, true);
    combineLikePowers(MTransformOp::PositiveExponents, nullptr);
    cancelCommonFactors(MTransformOp::PositiveExponents, 1, nullptr);
    moveNegativeExponents(MTransformOp::PositiveExponents, 1, nullptr);
    markTreeRaw(*this);
    normalizeTree();
    ::splitConstantDenominators(*this, true);
    absorbProductsIntoQuotients();
}

void MExpression::absorbProductsIntoQuotients()
{
    for (int i = 0; i < childCount(); ++i)
        child(i)->absorbProductsIntoQuotients();
    if (m_kind == Product) {
        absorbIntoQuotient(0, nullptr);
        normalizeTree();
    }
}
