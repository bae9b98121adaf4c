#include "expression/simplify/mcoprimelinear.h"

#include "expression/mexpression.h"
#include "values/msymbolcode.h"
#include "values/mterm.h"
#include "values/mtransformoptions.h"

#include <climits>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace {

// Beyond this power a typed polynomial is left to the general rules.
constexpr int kMaxDegree = 1000;

// e and pi are numbers that the factoring rules treat apart.
bool isPlainLetter(const MVariableEntry& v)
{
    return !v.hasSubscript() && v.symbol() != 'e' && v.symbol() != static_cast<char>(SymbolPi);
}

// The term of a leaf holding a normalised term with a whole, real coefficient; null for anything else.
const MTerm* wholeTermOf(const MExpression& leaf)
{
    if (leaf.kind() != MExpression::TermLeaf)
        return nullptr;
    const MTerm& term = leaf.term();
    const MNumber& k = term.coefficientRef();
    if (!term.isNormalized() || k.kind() != MNumber::Integer || k.isImaginary() || term.isImaginary())
        return nullptr;
    return &term;
}

// The coefficients of a sum of term leaves by power, in letter; false for anything else, for a
// constant and for coefficients past 32 bits.
bool readPolynomial(const MExpression& e, char& letter, std::vector<long long>& out)
{
    if (e.kind() != MExpression::Sum || e.childCount() < 2)
        return false;
    letter = 0;
    out.clear();
    for (int i = 0; i < e.childCount(); ++i) {
        const MTerm* whole = wholeTermOf(*e.child(i));
        if (!whole)
            return false;
        const MTerm& term = *whole;
        const MNumber& k = term.coefficientRef();
        const MVariableList& v = term.variables();
        int power = 0;
        if (v.count() > 1)
            return false;
        if (v.count() == 1) {
            const MVariableEntry& entry = v.entryAt(0);
            if (!isPlainLetter(entry) || entry.exponent() < 0 || entry.exponent() > kMaxDegree
                || (letter != 0 && entry.symbol() != letter))
                return false;
            letter = entry.symbol();
            power = entry.exponent();
        }
        if (out.size() <= size_t(power))
            out.resize(size_t(power) + 1, 0);
        out[size_t(power)] += k.integer();
        if (std::llabs(out[size_t(power)]) > INT_MAX)
            return false;
    }
    while (!out.empty() && out.back() == 0)
        out.pop_back();
    return out.size() >= 2;
}

bool sameOrOpposite(const std::vector<long long>& a, const std::vector<long long>& b)
{
    if (a.size() != b.size())
        return false;
    bool same = true, opposite = true;
    for (size_t i = 0; i < a.size(); ++i) {
        same = same && a[i] == b[i];
        opposite = opposite && a[i] == -b[i];
    }
    return same || opposite;
}

} // namespace

bool noPolynomialFactorsCancel(const std::vector<MExpression*>& top, const std::vector<MExpression*>& bottom)
{
    std::vector<std::vector<long long>> above(top.size());
    std::vector<char> letters(top.size(), 0);
    for (size_t i = 0; i < top.size(); ++i)
        if (!readPolynomial(*top[i], letters[i], above[i]))
            return false;
    std::vector<long long> below;
    for (const MExpression* f : bottom) {
        char letter = 0;
        if (!readPolynomial(*f, letter, below))
            return false;
        for (size_t i = 0; i < top.size(); ++i)
            if (letters[i] == letter && sameOrOpposite(above[i], below))
                return false;
    }
    return true;
}

bool linearFactoredForm(const MExpression& e, MExpression& out)
{
    if (e.kind() != MExpression::Sum || e.childCount() != 2)
        return false;
    long long k[2] = {0, 0};
    bool haveConstant = false, haveLetter = false;
    for (int i = 0; i < 2; ++i) {
        const MTerm* whole = wholeTermOf(*e.child(i));
        if (!whole)
            return false;
        const MTerm& term = *whole;
        const MNumber& c = term.coefficientRef();
        const MVariableList& v = term.variables();
        if (v.count() == 0 && !haveConstant) {
            haveConstant = true;
        } else if (v.count() == 1 && !haveLetter && isPlainLetter(v.entryAt(0))
            && v.entryAt(0).exponent() == 1) {
            haveLetter = true;
        } else {
            return false;
        }
        k[i] = c.integer();
    }
    if (!haveConstant || !haveLetter || k[0] == 0 || k[1] == 0)
        return false;
    const long long g = std::gcd(std::llabs(k[0]), std::llabs(k[1]));
    out = e;
    if (g > 1) {
        // The whole number comes out in front, positive; the terms keep their order and signs.
        for (int i = 0; i < 2; ++i) {
            MTerm term(out.child(i)->term());
            term.setCoefficient(MNumber(int(k[i] / g)));
            term.normalize();
            out.child(i)->setTerm(term);
        }
        MExpression product(MExpression::Product, new MExpression(int(g)), new MExpression(std::move(out)));
        out = std::move(product);
    }
    out.setNormalFormState(MExpression::NormalB, false);
    return true;
}

namespace {

} // namespace

namespace {

// readLinearTerm of a normalised term.
bool readLinearTermOf(const MTerm& term, int power, char& letter, long long& k)
{
    const MNumber& c = term.coefficientRef();
    if (c.kind() != MNumber::Integer || c.isImaginary() || term.isImaginary() || c.integer() == 0)
        return false;
    const MVariableList& v = term.variables();
    if (v.count() != power)
        return false;
    if (power == 1) {
        if (!isPlainLetter(v.entryAt(0)) || v.entryAt(0).exponent() != 1)
            return false;
        letter = v.entryAt(0).symbol();
    }
    k = c.integer();
    return std::llabs(k) <= (1 << 15);
}

// A whole, real, normalised coefficient of a term leaf that has no letters (power 0) or one plain
// letter to the first power (power 1); false for anything else.
bool readLinearTerm(const MExpression& leaf, int power, char& letter, long long& k)
{
    const MTerm* whole = wholeTermOf(leaf);
    return whole && readLinearTermOf(*whole, power, letter, k);
}

MExpression* polynomialLeaf(long long k, char letter, int power)
{
    // The term is built inside its leaf: a leaf made from a term copies it in.
    MExpression* leaf = new MExpression(MNumber(int(k)));
    MTerm& term = leaf->termRef();
    if (power != 0) {
        if (k != 0 && letter != 'i' && power > 0) {
            // As the term of a number and one plain letter starts: already normalised.
            term.variablesRef().append(MVariableEntry(letter, power));
            term.variablesRef().setNormalized(true);
            term.setNormalized(true);
        } else {
            term = MTerm(MNumber(int(k)), MVariableEntry(letter, power));
        }
    }
    term.normalize();
    leaf->setNormalFormState(MExpression::NormalA);
    return leaf;
}

} // namespace

namespace {

// The sum of the two quotients addTypedLinearFractions read, p x + q over a x + b each, into sum; false,
// sum untouched, where the rules' own way is left to them.
bool putLinearFractions(MExpression& sum, char x, const long long p[2], const long long q[2],
    const long long a[2], const long long b[2])
{
    MExpression* top = nullptr;
    MExpression* bottom = nullptr;
    if (a[0] == a[1] && b[0] == b[1]) {
        // One bottom: the tops are added.
        const long long top1 = p[0] + p[1], top0 = q[0] + q[1];
        if (top1 == 0 && top0 == 0)
            return false;
        if (top1 * b[0] == top0 * a[0]) {
            // A whole multiple of the bottom, whose terms are coprime.
            MTerm k(MNumber(int(top1 / a[0])));
            k.normalize();
            MExpression* first = sum.child(0);
            first->makeTermLeaf(std::move(k));
            first->setNormalFormState(MExpression::NormalA);
            delete sum.takeChild(1);
            sum.unwrapSingleChild();
            return true;
        }
        // The terms keep the order in which they are first written, like ones merged into the first.
        std::pair<int, long long> terms[2];
        int n = 0;
        for (int i = 0; i < 2; ++i) {
            const std::pair<int, long long> written[2] = {{1, p[i]}, {0, q[i]}};
            for (const auto& [power, k] : written) {
                if (k == 0)
                    continue;
                int at = 0;
                while (at < n && terms[at].first != power)
                    ++at;
                if (at == n)
                    terms[n++] = {power, 0};
                terms[at].second += k;
            }
        }
        if (n == 2 && terms[0].second != 0 && terms[1].second != 0)
            top = new MExpression(MExpression::Sum, polynomialLeaf(terms[0].second, x, terms[0].first),
                polynomialLeaf(terms[1].second, x, terms[1].first));
        else if (terms[0].second != 0)
            top = polynomialLeaf(terms[0].second, x, terms[0].first);
        else
            top = polynomialLeaf(terms[1].second, x, terms[1].first);
        bottom = new MExpression(MExpression::Sum, polynomialLeaf(a[0], x, 1), polynomialLeaf(b[0], x, 0));
    } else {
        // Bottoms neither equal nor opposite share no factor but 1; numbers over them have nothing
        // to cancel with the product.
        if ((a[0] == -a[1] && b[0] == -b[1]) || p[0] != 0 || p[1] != 0)
            return false;
        const long long top1 = q[0] * a[1] + q[1] * a[0], top0 = q[0] * b[1] + q[1] * b[0];
        const long long bottom2 = a[0] * a[1], bottom1 = a[0] * b[1] + a[1] * b[0], bottom0 = b[0] * b[1];
        if (top1 == 0)
            top = polynomialLeaf(top0, x, 0);
        else if (top0 == 0)
            top = polynomialLeaf(top1, x, 1);
        else
            top = new MExpression(MExpression::Sum, polynomialLeaf(top1, x, 1), polynomialLeaf(top0, x, 0));
        bottom = new MExpression(MExpression::Sum, polynomialLeaf(bottom2, x, 2), nullptr);
        if (bottom1 != 0)
            bottom->appendChild(polynomialLeaf(bottom1, x, 1));
        bottom->appendChild(polynomialLeaf(bottom0, x, 0));
        // The rules leave the second term of the multiplied-out bottom as merged, not simplified again.
        bottom->child(1)->setNormalFormState(MExpression::NormalRaw);
    }
    top->setNormalFormState(MExpression::NormalA);
    bottom->setNormalFormState(MExpression::NormalA);
    MExpression* first = sum.child(0);
    first->replaceChild(0, top);
    first->replaceChild(1, bottom);
    delete sum.takeChild(1);
    first->setNormalFormState(MExpression::NormalA);
    sum.unwrapSingleChild();
    return true;
}

} // namespace

namespace {

// readLinearTerm of a leaf as typed, normalised first where it is not.
bool readTypedTerm(const MExpression& leaf, int power, char& letter, long long& k)
{
    if (leaf.kind() != MExpression::TermLeaf)
        return false;
    if (leaf.term().isNormalized())
        return readLinearTerm(leaf, power, letter, k);
    // A nonzero whole number, alone or times one plain letter other than i, is its own normal
    // form: it is read in place, without the copy.
    const MTerm& raw = leaf.term();
    const MNumber& c = raw.coefficientRef();
    const MVariableList& v = raw.variables();
    if (c.kind() == MNumber::Integer && !c.isImaginary() && c.integer() != 0 && v.count() == power
        && (power == 0
            || (isPlainLetter(v.entryAt(0)) && v.entryAt(0).symbol() != 'i'
                && v.entryAt(0).exponent() == 1))) {
        if (power == 1)
            letter = v.entryAt(0).symbol();
        k = c.integer();
        return std::llabs(k) <= (1 << 15);
    }
    MTerm term(leaf.term());
    term.normalize();
    return readLinearTermOf(term, power, letter, k);
}

} // namespace

namespace {

// A top p x + q as typed: a whole number, a whole multiple of one plain letter, or the two in that
// order; letter stays 0 for a number.
bool readTypedTop(const MExpression& top, char& letter, long long& p, long long& q)
{
    p = q = 0;
    if (top.kind() == MExpression::Sum)
        return top.childCount() == 2 && readTypedTerm(*top.child(0), 1, letter, p)
            && readTypedTerm(*top.child(1), 0, letter, q);
    return readTypedTerm(top, 0, letter, q) || readTypedTerm(top, 1, letter, p);
}

} // namespace

bool addTypedLinearFractions(MExpression& sum, MTransformOptions* options)
{
    if (sum.kind() != MExpression::Sum || sum.childCount() != 2 || (options && !options->isUnlimited()))
        return false;
    long long p[2], q[2], a[2], b[2];
    char letters[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const MExpression& f = *sum.child(i);
        if (f.kind() != MExpression::Quotient || f.childCount() != 2)
            return false;
        const MExpression& bottom = *f.child(1);
        char top = 0, none = 0;
        if (!readTypedTop(*f.child(0), top, p[i], q[i]) || bottom.kind() != MExpression::Sum
            || bottom.childCount() != 2 || !readTypedTerm(*bottom.child(0), 1, letters[i], a[i])
            || !readTypedTerm(*bottom.child(1), 0, none, b[i]) || a[i] < 0 || std::gcd(a[i], b[i]) != 1
            || (top != 0 && top != letters[i]))
            return false;
        // The quotient's factored form is itself: a top with a common whole number would come out
        // as a product.
        if (p[i] != 0 && q[i] != 0 && std::gcd(p[i], q[i]) != 1)
            return false;
    }
    if (letters[0] != letters[1])
        return false;
    // A top equal or opposite to its bottom cancels to 1 or -1 under the quotient's rules, which
    // the other quotient's top is then added to over one bottom: the same sum, whose x term the
    // rules write first, as the tops are written only where the first top has one.
    for (int i = 0; i < 2; ++i)
        if (p[i] != 0 && q[i] != 0 && (p[i] == a[i] || p[i] == -a[i]) && q[i] * a[i] == p[i] * b[i]
            && (a[0] != a[1] || b[0] != b[1] || p[0] == 0))
            return false;
    // Only sums over one bottom or of two number tops: the quotients' own rules would run for the
    // rest.
    if (a[0] == a[1] && b[0] == b[1]) {
        if (p[0] + p[1] == 0 && q[0] + q[1] == 0)
            return false;
    } else if ((a[0] == -a[1] && b[0] == -b[1]) || p[0] != 0 || p[1] != 0) {
        return false;
    }
    sum.child(0)->markRaw();
    return putLinearFractions(sum, letters[0], p, q, a, b);
}
