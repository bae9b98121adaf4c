// Polynomials as lists of terms, for the quotient passes: division with remainder, the common factor
// of two polynomials, and the pass that divides a quotient of polynomials out.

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

// A quotient of higher degree than this is left undivided: its quotient would be too long to be a
// useful answer, and the work grows with the square of the degree.
constexpr int kMaxDivisionDegree = 256;
// Terms a dividend may hold while it is being reduced.
constexpr int kMaxDivisionTerms = 2000;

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

} // namespace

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

MExpression& leastCommonMultiple(MExpression& out, const MExpression& a, const MExpression& b)
{
    // Numbers and monomials: their common factor includes the common number (8 and 12 share 4),
    // which the polynomial gcd below, taken over the rationals, cannot see.
    {
        MExpression ea(a), eb(b);
        ea.transform(MTransformOp::ExpandedForm);
        eb.transform(MTransformOp::ExpandedForm);
        if (ea.kind() == MExpression::TermLeaf && eb.kind() == MExpression::TermLeaf
            && !ea.term().equalsInteger(0) && !eb.term().equalsInteger(0)) {
            out = (ea * eb) / MExpression(greatestCommonFactor(ea.term(), eb.term()));
            out.transform(MTransformOp::ExpandedForm);
            return out;
        }
    }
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

bool MExpression::divideQuotient(MTransformOptions* options)
{
    if (m_kind != Quotient || childCount() != 2)
        return false;
    // A monomial over a polynomial divides too: x^2/(x - 3) is x + 3 + 9/(x - 3).
    const bool monomialOverSum = child(0)->kind() == TermLeaf && child(1)->kind() == Sum;
    if (child(0)->kind() != Sum && !monomialOverSum)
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
    if (!polynomialDivide(*child(0), *child(1), q, r) || (monomialOverSum && q.equalsInteger(0)))
        return false;
    auto* rest = new MExpression(Quotient, new MExpression(r), new MExpression(*child(1)));
    rest->simplifyExpanded(options);
    MExpression result(Sum, new MExpression(q), rest);
    takeOver(result);
    setDisplayOption(unit, true);
    normalizeTree();
    return true;
}
