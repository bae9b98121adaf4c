#include "expression/simplify/mcoprimelinear.h"

#include "expression/mexpression.h"
#include "values/msymbolcode.h"
#include "values/mterm.h"
#include "values/mtransformoptions.h"

#include <algorithm>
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

// The polynomials of topTerms and bottomTerms nonzero coefficients in k, highest power first, over
// one another, the common whole number of all cancelled and the bottom's first term positive, as the
// rules leave a quotient of two whole-number polynomials with no polynomial factor in common.
void putQuotientOfPolynomials(
    MExpression& into, char x, long long* k, int topTerms, int bottomTerms, bool mergedMiddle = false)
{
    const int n = topTerms + bottomTerms;
    long long g = 0;
    for (int i = 0; i < n; ++i)
        g = std::gcd(g, k[i]);
    if (k[topTerms] < 0)
        g = -g;
    for (int i = 0; i < n; ++i)
        k[i] /= g;
    const auto side = [&](const long long* terms, int count) {
        MExpression* sum = new MExpression(MExpression::Sum, nullptr, nullptr);
        for (int i = 0; i < count; ++i)
            sum->appendChild(polynomialLeaf(terms[i], x, count - 1 - i));
        sum->setNormalFormState(MExpression::NormalA);
        return sum;
    };
    MExpression quotient(MExpression::Quotient, side(k, topTerms), side(k + topTerms, bottomTerms));
    // A bottom multiplied out keeps the terms merged from several products as merged.
    for (int i = 1; mergedMiddle && i + 1 < bottomTerms; ++i)
        quotient.child(1)->child(i)->setNormalFormState(MExpression::NormalRaw);
    quotient.setNormalFormState(MExpression::NormalA);
    into.takeOver(quotient);
}

// A whole-number polynomial in one letter, dense by power, small enough to hold every product of
// the trees read below without overflow.
struct SmallPolynomial
{
    static constexpr int kMost = 12;
    static constexpr long long kBound = 1LL << 40;
    int degree = -1; // -1 for 0
    long long c[kMost + 1] = {};

    static SmallPolynomial constant(long long v)
    {
        SmallPolynomial p;
        p.c[0] = v;
        p.degree = v ? 0 : -1;
        return p;
    }
    void trim()
    {
        while (degree >= 0 && c[degree] == 0)
            --degree;
    }
};

bool fits(long long v)
{
    return v > -SmallPolynomial::kBound && v < SmallPolynomial::kBound;
}

bool multiplied(const SmallPolynomial& a, const SmallPolynomial& b, SmallPolynomial& out)
{
    out = SmallPolynomial();
    if (a.degree < 0 || b.degree < 0)
        return true;
    if (a.degree + b.degree > SmallPolynomial::kMost)
        return false;
    out.degree = a.degree + b.degree;
    for (int i = 0; i <= a.degree; ++i)
        for (int j = 0; j <= b.degree; ++j) {
            long long t = 0;
            if (__builtin_mul_overflow(a.c[i], b.c[j], &t) || !fits(t) || !fits(out.c[i + j] += t))
                return false;
        }
    out.trim();
    return true;
}

bool added(const SmallPolynomial& a, const SmallPolynomial& b, SmallPolynomial& out)
{
    out = SmallPolynomial();
    out.degree = std::max(a.degree, b.degree);
    for (int i = 0; i <= out.degree; ++i)
        if (!fits(out.c[i] = (i <= a.degree ? a.c[i] : 0) + (i <= b.degree ? b.c[i] : 0)))
            return false;
    out.trim();
    return true;
}

// top / bottom, bottom never 0.
struct SmallFraction
{
    SmallPolynomial top, bottom;
};

bool readFraction(const MExpression& e, char x, SmallFraction& out);

// A whole-number term in x alone, as a polynomial over 1.
bool readTermFraction(const MTerm& t, char x, SmallFraction& out)
{
    const MNumber& k = t.coefficientRef();
    if (k.kind() != MNumber::Integer || k.isImaginary() || t.isImaginary() || !fits(k.integer()))
        return false;
    int power = 0;
    const MVariableList& v = t.variables();
    for (int i = 0; i < v.count(); ++i) {
        const MVariableEntry& entry = v.entryAt(i);
        if (!entry.isPlain(x) || entry.exponent() < 0 || entry.exponent() > SmallPolynomial::kMost)
            return false;
        power += entry.exponent();
    }
    if (power > SmallPolynomial::kMost)
        return false;
    out.top = SmallPolynomial();
    out.top.c[power] = k.integer();
    out.top.degree = k.integer() ? power : -1;
    out.bottom = SmallPolynomial::constant(1);
    return true;
}

// The children of a sum or a product, added or multiplied in turn over the product of the bottoms.
bool readSumOrProductFraction(const MExpression& e, char x, SmallFraction& out)
{
    if (e.childCount() == 0)
        return false;
    const bool sum = e.kind() == MExpression::Sum;
    SmallFraction part;
    for (int i = 0; i < e.childCount(); ++i) {
        if (!readFraction(*e.child(i), x, i == 0 ? out : part))
            return false;
        if (i == 0)
            continue;
        SmallFraction next;
        if (sum) {
            SmallPolynomial a, b;
            if (!multiplied(out.top, part.bottom, a) || !multiplied(part.top, out.bottom, b)
                || !added(a, b, next.top))
                return false;
        } else if (!multiplied(out.top, part.top, next.top)) {
            return false;
        }
        if (!multiplied(out.bottom, part.bottom, next.bottom))
            return false;
        out = next;
    }
    return true;
}

// The value of a tree of sums, products, quotients and small whole powers of whole-number terms in
// the letter x, as typed or simplified; false for anything else, a zero bottom or a value that
// grows past the bounds.
bool readFraction(const MExpression& e, char x, SmallFraction& out)
{
    switch (e.kind()) {
    case MExpression::TermLeaf:
        return readTermFraction(e.term(), x, out);
    case MExpression::Sum:
    case MExpression::Product:
        return readSumOrProductFraction(e, x, out);
    case MExpression::Quotient: {
        SmallFraction below;
        if (e.childCount() != 2 || !readFraction(*e.child(0), x, out) || !readFraction(*e.child(1), x, below)
            || below.top.degree < 0)
            return false;
        SmallPolynomial top, bottom;
        if (!multiplied(out.top, below.bottom, top) || !multiplied(out.bottom, below.top, bottom))
            return false;
        out.top = top;
        out.bottom = bottom;
        return true;
    }
    case MExpression::Power: {
        int n = 0;
        SmallFraction base;
        if (e.childCount() != 2 || !e.child(1)->toInteger(n) || n < 1 || n > 4
            || !readFraction(*e.child(0), x, base))
            return false;
        out = base;
        for (int i = 1; i < n; ++i) {
            SmallFraction next;
            if (!multiplied(out.top, base.top, next.top) || !multiplied(out.bottom, base.bottom, next.bottom))
                return false;
            out = next;
        }
        return true;
    }
    default:
        return false;
    }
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

namespace {

// The quotient of expandDerivativeOfLinearFractions where terms cancel: tops that add to 0 leave
// the number before the x term, and opposite numbers in the bottoms leave x^4, the number and the
// x^2 term, in the order the rules merge them; other zeros are left to the rules.  The bottom's
// first coefficient is 1, so there is no whole number to cancel.
bool putWithZeroTerms(MExpression& sum, char x, const long long t[2], const long long k[8])
{
    if (t[0] == 0 || t[1] == 0)
        return false;
    const bool topsCancel = k[0] == 0, bottomsCancel = k[4] == 0;
    // With the tops cancelling k[1] is 2 t0 (e - f), never 0; k[2] is 0 only with the bottoms.
    // Tops that do not cancel may cancel the middle term alone (3 / (x + 3)^2 + 4 / (x - 4)^2).
    const bool middleCancels = !topsCancel && k[1] == 0 && k[2] != 0 && !bottomsCancel;
    if (!middleCancels && (topsCancel ? (k[2] == 0) != bottomsCancel : (k[1] == 0 || k[2] == 0)))
        return false;
    if (bottomsCancel ? k[6] != 0 || k[5] == 0 : k[5] == 0 || k[6] == 0)
        return false;
    MExpression* top = nullptr;
    if (middleCancels) {
        top = new MExpression(MExpression::Sum, polynomialLeaf(k[0], x, 2), polynomialLeaf(k[2], x, 0));
    } else if (!topsCancel) {
        top = new MExpression(MExpression::Sum, polynomialLeaf(k[0], x, 2), polynomialLeaf(k[1], x, 1));
        top->appendChild(polynomialLeaf(k[2], x, 0));
    } else if (k[2] != 0) {
        top = new MExpression(MExpression::Sum, polynomialLeaf(k[2], x, 0), polynomialLeaf(k[1], x, 1));
    } else {
        top = polynomialLeaf(k[1], x, 1);
    }
    top->setNormalFormState(MExpression::NormalA);
    auto* bottom = new MExpression(MExpression::Sum, polynomialLeaf(1, x, 4), nullptr);
    if (bottomsCancel) {
        bottom->appendChild(polynomialLeaf(k[7], x, 0));
        bottom->appendChild(polynomialLeaf(k[5], x, 2));
    } else {
        for (int power = 3; power >= 0; --power)
            bottom->appendChild(polynomialLeaf(k[7 - power], x, power));
    }
    // Terms merged from several products stay as merged.
    for (int i = 1; i < bottom->childCount(); ++i)
        if (bottomsCancel || i + 1 < bottom->childCount())
            bottom->child(i)->setNormalFormState(MExpression::NormalRaw);
    bottom->setNormalFormState(MExpression::NormalA);
    MExpression quotient(MExpression::Quotient, top, bottom);
    quotient.setNormalFormState(MExpression::NormalA);
    sum.takeOver(quotient);
    return true;
}

} // namespace

namespace {

// The quotient rule's derivatives of (p x + q) / (x + b) or a / (x + b), and c / (x + b), over
// (x + b)^2 twice, their tops worth whole numbers, the first with the letter as the rule writes it
// or not. Their sum k / (x + b)^2 is put with the square multiplied out, as the rules add them; a
// top worth 0 leaves the other quotient alone, and k = 0 the number 0, their own way.
bool addDerivativesOverOneSquare(MExpression& sum, char x, long long b)
{
    if (b == 0)
        return false;
    long long k = 0;
    for (int i = 0; i < 2; ++i) {
        SmallFraction v;
        if (!readFraction(*sum.child(i)->child(0), x, v) || v.top.degree != 0 || v.bottom.degree != 0
            || v.top.c[0] == 0 || v.top.c[0] % v.bottom.c[0] != 0)
            return false;
        k += v.top.c[0] / v.bottom.c[0];
    }
    // Tops that cancel: the quotient of 0 is 0.
    if (k == 0) {
        sum.makeTermLeaf(MTerm(0));
        return true;
    }
    if (!fits(k) || !fits(b * b))
        return false;
    MExpression* bottom
        = new MExpression(MExpression::Sum, polynomialLeaf(1, x, 2), polynomialLeaf(2 * b, x, 1));
    bottom->appendChild(polynomialLeaf(b * b, x, 0));
    bottom->setNormalFormState(MExpression::NormalA);
    MExpression quotient(MExpression::Quotient, polynomialLeaf(k, x, 0), bottom);
    quotient.setNormalFormState(MExpression::NormalA);
    sum.takeOver(quotient);
    return true;
}

} // namespace

bool expandDerivativeOfLinearFractions(MExpression& sum, MTransformOptions* options)
{
    if (sum.kind() != MExpression::Sum || sum.childCount() != 2 || (options && !options->isUnlimited()))
        return false;
    char x = 0;
    long long b[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const MExpression& f = *sum.child(i);
        if (f.kind() != MExpression::Quotient || f.childCount() != 2)
            return false;
        const MExpression& square = *f.child(1);
        int n = 0;
        char letter = 0, none = 0;
        long long one = 0;
        if (square.kind() != MExpression::Power || square.childCount() != 2 || !square.child(1)->toInteger(n)
            || n != 2)
            return false;
        const MExpression& base = *square.child(0);
        if (base.kind() != MExpression::Sum || base.childCount() != 2
            || !readTypedTerm(*base.child(0), 1, letter, one) || one != 1
            || !readTypedTerm(*base.child(1), 0, none, b[i]) || (x && letter != x))
            return false;
        x = letter;
    }
    if (b[0] == b[1])
        return addDerivativesOverOneSquare(sum, x, b[0]);
    // The tops are whole numbers t, whatever the rule made of them; a top with the letter, whose
    // value may be a number all the same, leaves its terms merged.
    long long t[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        SmallFraction top;
        if (sum.child(i)->child(0)->containsVariable(x) || !readFraction(*sum.child(i)->child(0), x, top)
            || top.top.degree != 0 || top.bottom.degree != 0 || top.top.c[0] % top.bottom.c[0] != 0)
            return false;
        t[i] = top.top.c[0] / top.bottom.c[0];
    }
    // t0 (x + b1)^2 + t1 (x + b0)^2 over the product of the squares, which share no factor with it.
    const long long e = b[1], f = b[0];
    long long k[8] = {t[0] + t[1], 2 * (t[0] * e + t[1] * f), t[0] * e * e + t[1] * f * f, 1, 2 * (e + f),
        e * e + 4 * e * f + f * f, 2 * e * f * (e + f), e * e * f * f};
    bool zero = false;
    for (long long v : k) {
        if (!fits(v))
            return false;
        zero = zero || v == 0;
    }
    if (!zero) {
        putQuotientOfPolynomials(sum, x, k, 3, 5, true);
        return true;
    }
    return putWithZeroTerms(sum, x, t, k);
}
