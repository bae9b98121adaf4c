#include "expression/simplify/mequalityshortcuts.h"

#include "expression/mexpression.h"
#include "expression/mtreewalk.h"
#include "expression/simplify/mquotientpasses.h"

#include <optional>
#include <vector>

namespace {

bool normalisesUnchanged(const MTerm& t);

bool isRealNumberLeaf(const MTerm& term)
{
    // Normalising keeps an empty list empty and a real coefficient real: such a leaf needs no copy.
    if (term.variables().count() == 0 && !term.coefficientRef().isImaginary())
        return true;
    // Nor does it take a letter out of a whole number times plain letters: such a leaf is no number.
    if (!term.isNormalized() && normalisesUnchanged(term))
        return false;
    std::optional<MTerm> scratch;
    if (!term.isNormalized()) {
        scratch.emplace(term);
        scratch->normalize();
    }
    const MTerm& t = scratch ? *scratch : term;
    if (t.coefficientRef().isImaginary())
        return false;
    return t.variables().count() == 0 || term.equalsInteger(0);
}

// Normalising t changes nothing but its marks: a whole coefficient other than 0 (reducing leaves it)
// and plain letters other than i, each once and to a nonzero power (merging leaves them).
bool normalisesUnchanged(const MTerm& t)
{
    const MNumber& c = t.coefficientRef();
    if (c.kind() != MNumber::Integer || c.integer() == 0)
        return false;
    const MVariableList& v = t.variables();
    for (int i = 0; i < v.count(); ++i) {
        const MVariableEntry& e = v.entryAt(i);
        if (e.hasSubscript() || e.exponent() == 0 || e.symbol() == 'i')
            return false;
        for (int j = 0; j < i; ++j) {
            if (v.entryAt(j).symbol() == e.symbol())
                return false;
        }
    }
    return true;
}

// u == v, told at once for two normalised lists of one plain letter each (x, 8x, x^2 in a finished
// form), which the lists' own test looks up letter by letter.
bool sameLetters(const MVariableList& u, const MVariableList& v)
{
    if (u.count() == 1 && v.count() == 1 && u.isNormalized() && v.isNormalized()) {
        const MVariableEntry& p = u.entryAt(0);
        const MVariableEntry& q = v.entryAt(0);
        if (!p.hasSubscript() && !q.hasSubscript())
            return p.symbol() == q.symbol() && p.exponent() == q.exponent();
    }
    return u == v;
}

// Two normalised terms with whole coefficients, most leaves of a finished form: the fields the
// terms' own test would compare, without its calls.
bool sameWholeTerms(const MTerm& a, const MTerm& b)
{
    const MNumber& x = a.coefficientRef();
    const MNumber& y = b.coefficientRef();
    if (x.integer() != y.integer() || x.isImaginary() != y.isImaginary())
        return false;
    const MVariableList& u = a.variables();
    const MVariableList& v = b.variables();
    if (u.count() == 0 && v.count() == 0 && u.isNormalized() && v.isNormalized())
        return true;
    return sameLetters(u, v);
}

// sameTerms for one raw term and one normalised one; apart, so that the common test of two
// normalised whole terms keeps a small frame.
__attribute__((noinline)) bool sameRawAndNormalTerms(const MTerm& a, const MTerm& b)
{
    const MTerm& raw = a.isNormalized() ? b : a;
    const MVariableList& normal = (a.isNormalized() ? a : b).variables();
    if (!normal.isNormalized() || normal.hasSubscripts() || !normalisesUnchanged(raw))
        return a == b;
    // The comparison of two normalised terms, the raw one standing for its own normal form; the raw
    // coefficient is whole, and two whole numbers compare by their fields.
    const MNumber& p = a.coefficientRef();
    const MNumber& q = b.coefficientRef();
    if (p.kind() == MNumber::Integer && q.kind() == MNumber::Integer) {
        if (p.integer() != q.integer() || p.isImaginary() != q.isImaginary())
            return false;
    } else if (!(p == q)) {
        return false;
    }
    const MVariableList& x = a.variables();
    const MVariableList& y = b.variables();
    if (x.count() != y.count())
        return false;
    for (int i = 0; i < x.count(); ++i) {
        const MVariableEntry& e = x.entryAt(i);
        const int index = y.indexOfPlain(e.symbol());
        if (index < 0 || y.entryAt(index).exponent() != e.exponent())
            return false;
    }
    return true;
}

// sameRawAndNormalTerms for the raw leaves a rule leaves beside normalised ones, most of them a whole
// number or a whole number times one plain letter (2, x): its answer, told from the fields alone;
// 1 same, 0 not, -1 another shape.
int sameSmallRawAndNormalTerms(const MTerm& a, const MTerm& b)
{
    const MTerm& raw = a.isNormalized() ? b : a;
    const MVariableList& normal = (a.isNormalized() ? a : b).variables();
    const MVariableList& letters = raw.variables();
    const MNumber& p = a.coefficientRef();
    const MNumber& q = b.coefficientRef();
    const int n = letters.count();
    if (n > 1 || normal.count() != n || !normal.isNormalized() || p.kind() != MNumber::Integer
        || q.kind() != MNumber::Integer || raw.coefficientRef().integer() == 0)
        return -1;
    if (n == 1) {
        const MVariableEntry& e = letters.entryAt(0);
        const MVariableEntry& f = normal.entryAt(0);
        if (e.hasSubscript() || f.hasSubscript() || e.exponent() == 0 || e.symbol() == 'i')
            return -1;
        if (e.symbol() != f.symbol() || e.exponent() != f.exponent())
            return 0;
    }
    return p.integer() == q.integer() && p.isImaginary() == q.isImaginary() ? 1 : 0;
}

} // namespace

bool sameTerms(const MTerm& a, const MTerm& b)
{
    if (a.isNormalized() && b.isNormalized() && a.coefficientRef().kind() == MNumber::Integer
        && b.coefficientRef().kind() == MNumber::Integer)
        return sameWholeTerms(a, b);
    if (a.isNormalized() == b.isNormalized())
        return a == b;
    const int small = sameSmallRawAndNormalTerms(a, b);
    if (small >= 0)
        return small == 1;
    return sameRawAndNormalTerms(a, b);
}

bool isRealNumberTerm(const MTerm& term)
{
    return isRealNumberLeaf(term);
}

bool holdsOnlyRealNumbers(const MExpression& e)
{
    return !treewalk::anyNode(e, [](const MExpression& n) {
        return n.kind() == MExpression::TermLeaf && !isRealNumberLeaf(n.term());
    });
}

bool copiesApartFromFinished(const MExpression& product, const MExpression& other)
{
    if (product.kind() != MExpression::Product || product.normalFormState() != MExpression::NormalA
        || product.childCount() < 2 || other.normalFormState() != MExpression::NormalA
        || other.kind() == MExpression::Quotient)
        return false;
    const MExpression* copy = nullptr;
    int leaves = 0;
    for (int i = 0; i < product.childCount(); ++i) {
        const MExpression& f = *product.child(i);
        if (f.kind() == MExpression::TermLeaf) {
            // A number: no letter it could be found equal to the copies by.
            if (++leaves > 1 || f.term().variables().count() != 0)
                return false;
            continue;
        }
        if (!copy) {
            copy = &f;
            continue;
        }
        if (!f.isIdenticalTo(*copy))
            return false;
    }
    if (!copy || product.childCount() - leaves < 2)
        return false;
    const int kind = copy->kind();
    if (kind == MExpression::Power || kind == MExpression::Sum || kind == MExpression::PrimeNotation
        || MExpression::isAttachedKind(kind) || copy->normalFormState() != MExpression::NormalA
        || !passsteps::holdsNoProductOrQuotient(*copy) || !passsteps::holdsLetter(*copy))
        return false;
    return passsteps::collectsNothing(other) && !other.containsKind(kind);
}
