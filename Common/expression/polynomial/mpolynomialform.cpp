// The polynomial reading of a tree (expandAsPolynomial). A tree is read into a quotient of two
// polynomials whose monomials are a term (coefficient and variable powers) times powers of "atoms":
// nodes the expansion cannot open (roots, logs, functions, powers with symbolic exponents, powers too
// large to expand). The quotient is then written back as a tree: sums of monomials in a fixed order
// over one common denominator.
// Every bound below exists because trees come from teachers and files: nothing here may grow
// without limit or loop on a large exponent.

#include "expression/mexpression.h"
#include "expression/simplify/mexactvalues.h"
#include "expression/simplify/mworkbudget.h"
#include "foundation/text/cstring.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Terms one expanded polynomial may hold; a power or product that would exceed it stays unexpanded.
constexpr qint64 kMaxTerms = 2000;
// Largest exponent of a variable kept inside a term; a larger power stays a power node.
constexpr qint64 kMaxVariableExponent = 1000000;
// Largest exponent of an atom's power; beyond it the power is not merged further.
constexpr qint64 kMaxAtomExponent = 1000000000;
// Largest integer power of a sum that is multiplied out (the term estimate usually stops it first).
constexpr qint64 kMaxSumExponent = 1000;

// Atoms are shared, not copied: a product of two large sums copies its factors once per term.
struct Factor
{
    std::shared_ptr<const MExpression> base;
    qint64 exponent;
    std::shared_ptr<const std::string> key;
};

struct Mono
{
    MTerm term;
    std::vector<Factor> factors; // sorted by key, no zero exponents
    // likeKey, kept once built: adding like terms never changes it, every product is a new Mono.
    mutable std::string like {};
};

using Poly = std::vector<Mono>;

struct Rat
{
    Poly num;
    Poly den; // empty means 1
    bool illegal = false;
};

// The variable part in a fixed order: a term keeps its letters in the order they came (x·y, y·x).
std::string variablesKey(const MTerm& t)
{
    std::vector<std::string> parts;
    const MVariableList& vars = t.variables();
    for (int i = 0; i < vars.count(); ++i) {
        const MVariableEntry& v = vars.entryAt(i);
        std::string part(1, v.symbol());
        if (v.hasSubscript()) {
            part += '_';
            part += v.subscriptText().constData();
        }
        part += '^';
        part += std::to_string(v.exponent());
        parts.push_back(std::move(part));
    }
    std::sort(parts.begin(), parts.end());
    std::string key;
    for (const std::string& p : parts) {
        key += p;
        key += ' ';
    }
    return key;
}

// A canonical text of a normal-form tree; sums are already sorted, so equal trees give equal keys.
void appendKey(const MExpression& e, std::string& out)
{
    out += std::to_string(e.kind());
    if (e.kind() == MExpression::TermLeaf) {
        out += '[';
        out += e.term().coefficientRef().text().constData();
        out += e.term().coefficientRef().isImaginary() ? "i:" : ":";
        out += variablesKey(e.term());
        out += ']';
        return;
    }
    // An attached object keeps its contents out of the children: its text tells two matrices apart.
    if (const MAttachedObject* object = e.attachedObject()) {
        out += '{';
        out += object->linearText().constData();
        out += '}';
    }
    out += '(';
    for (int i = 0; i < e.childCount(); ++i) {
        if (i)
            out += ',';
        appendKey(*e.child(i), out);
    }
    out += ')';
}

std::string keyOf(const MExpression& e)
{
    std::string key;
    appendKey(e, key);
    return key;
}

// What like terms share: the variable part, the atoms with their exponents and whether i occurs.
const std::string& likeKey(const Mono& m)
{
    if (!m.like.empty())
        return m.like;
    std::string& key = m.like;
    key = variablesKey(m.term);
    if (m.term.coefficientRef().isImaginary())
        key += "#i";
    for (const Factor& f : m.factors) {
        key += '|';
        key += *f.key;
        key += '^';
        key += std::to_string(f.exponent);
    }
    return key;
}

bool isExactNumber(const MNumber& n)
{
    return !n.isUndefined() && n.kind() != MNumber::Real;
}

bool termExponentsInRange(const MTerm& t)
{
    const MVariableList& vars = t.variables();
    for (int i = 0; i < vars.count(); ++i) {
        if (std::llabs(vars.entryAt(i).exponent()) > kMaxVariableExponent)
            return false;
    }
    return true;
}

// False when an exact coefficient overflowed into a decimal or an exponent left its range.
bool multiplyMonos(const Mono& a, const Mono& b, Mono& out)
{
    out.term = a.term * b.term;
    const MNumber& c = out.term.coefficientRef();
    if (c.isUndefined())
        return false;
    if (c.kind() == MNumber::Real && isExactNumber(a.term.coefficientRef())
        && isExactNumber(b.term.coefficientRef()))
        return false;
    if (!termExponentsInRange(out.term))
        return false;
    out.factors.clear();
    size_t i = 0, j = 0;
    while (i < a.factors.size() || j < b.factors.size()) {
        if (j == b.factors.size() || (i < a.factors.size() && *a.factors[i].key < *b.factors[j].key)) {
            out.factors.push_back(a.factors[i++]);
        } else if (i == a.factors.size() || *b.factors[j].key < *a.factors[i].key) {
            out.factors.push_back(b.factors[j++]);
        } else {
            const qint64 e = a.factors[i].exponent + b.factors[j].exponent;
            if (std::llabs(e) > kMaxAtomExponent)
                return false;
            if (e != 0) {
                out.factors.push_back(a.factors[i]);
                out.factors.back().exponent = e;
            }
            ++i;
            ++j;
        }
    }
    return true;
}

// Adds m into p, joining a like term; a sum that cancels removes the term.
bool addMono(Poly& p, Mono&& m)
{
    if (m.term.coefficientRef().isZero())
        return true;
    const std::string& key = likeKey(m);
    for (size_t i = 0; i < p.size(); ++i) {
        if (likeKey(p[i]) != key)
            continue;
        MNumber sum;
        const MNumber& a = p[i].term.coefficientRef();
        const MNumber& b = m.term.coefficientRef();
        if (!addNumbers(a, b, sum))
            break;
        if (sum.isUndefined() || (sum.kind() == MNumber::Real && isExactNumber(a) && isExactNumber(b)))
            return false;
        p[i].term.setCoefficient(sum);
        p[i].term.setNormalized(false);
        p[i].term.normalize(MTransformOp::ShortestForm);
        if (p[i].term.coefficientRef().isZero())
            p.erase(p.begin() + qptrdiff(i));
        return true;
    }
    p.push_back(std::move(m));
    return true;
}

Poly constantPoly(int n)
{
    Poly p;
    if (n != 0)
        p.push_back(Mono {MTerm(n), {}});
    return p;
}

bool isOne(const Poly& p)
{
    return p.size() == 1 && p[0].factors.empty() && p[0].term.equalsInteger(1);
}

Poly denominatorOf(const Rat& r)
{
    return r.den.empty() ? constantPoly(1) : r.den;
}

bool addPolys(const Poly& a, const Poly& b, Poly& out)
{
    out = a;
    for (const Mono& m : b) {
        Mono copy = m;
        if (!addMono(out, std::move(copy)))
            return false;
    }
    return qint64(out.size()) <= kMaxTerms;
}

bool multiplyPolys(const Poly& a, const Poly& b, Poly& out)
{
    // Checked before any work, so that two large sums never build their full product.
    if (qint64(a.size()) * qint64(b.size()) > kMaxTerms * 8)
        return false;
    Poly result;
    for (const Mono& x : a) {
        for (const Mono& y : b) {
            Mono m;
            if (!multiplyMonos(x, y, m) || !addMono(result, std::move(m)))
                return false;
            // Stopped as soon as the bound is passed: a later cancellation rarely saves it.
            if (qint64(result.size()) > kMaxTerms)
                return false;
        }
    }
    if (qint64(result.size()) > kMaxTerms)
        return false;
    out = std::move(result);
    return true;
}

bool samePoly(const Poly& a, const Poly& b)
{
    if (a.size() != b.size())
        return false;
    for (const Mono& m : a) {
        const std::string& key = likeKey(m);
        bool found = false;
        for (const Mono& n : b) {
            if (likeKey(n) == key && m.term.coefficientRef() == n.term.coefficientRef()) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

bool addRats(const Rat& a, const Rat& b, Rat& out)
{
    if (a.den.empty() && b.den.empty())
        return addPolys(a.num, b.num, out.num);
    const Poly da = denominatorOf(a);
    const Poly db = denominatorOf(b);
    if (samePoly(da, db)) {
        out.den = da;
        return addPolys(a.num, b.num, out.num);
    }
    Poly left, right;
    if (!multiplyPolys(a.num, db, left) || !multiplyPolys(b.num, da, right))
        return false;
    if (!addPolys(left, right, out.num))
        return false;
    return multiplyPolys(da, db, out.den);
}

bool multiplyRats(const Rat& a, const Rat& b, Rat& out)
{
    if (!multiplyPolys(a.num, b.num, out.num))
        return false;
    if (a.den.empty() && b.den.empty()) {
        out.den.clear();
        return true;
    }
    return multiplyPolys(denominatorOf(a), denominatorOf(b), out.den);
}

// m^n for one monomial, with exponents multiplied directly (x^1000000000 costs nothing to judge).
bool powerMono(const Mono& m, qint64 n, Mono& out)
{
    MTerm term(1);
    MNumber c = m.term.coefficientRef();
    // The coefficient by repeated squaring; an exact value that overflows stops the expansion.
    MNumber result(1);
    MNumber base = c;
    qint64 k = n;
    if (!(c.isInteger(1) && !c.isImaginary())) {
        while (k > 0) {
            if (k & 1) {
                const bool exact = isExactNumber(result) && isExactNumber(base);
                result = result * base;
                if (result.isUndefined() || (exact && result.kind() == MNumber::Real))
                    return false;
            }
            k >>= 1;
            if (k > 0) {
                const bool exact = isExactNumber(base);
                base = base * base;
                if (base.isUndefined() || (exact && base.kind() == MNumber::Real))
                    return false;
            }
        }
    }
    term.setCoefficient(result);
    const MVariableList& vars = m.term.variables();
    for (int i = 0; i < vars.count(); ++i) {
        const qint64 e = qint64(vars.entryAt(i).exponent()) * n;
        if (std::llabs(e) > kMaxVariableExponent)
            return false;
        MVariableEntry entry(vars.entryAt(i));
        entry.setExponent(int(e));
        MTerm factor(MNumber(1), entry);
        term *= factor;
    }
    term.setNormalized(false);
    term.normalize(MTransformOp::ShortestForm);
    out.term = term;
    out.factors = m.factors;
    for (Factor& f : out.factors) {
        if (std::llabs(f.exponent) > kMaxAtomExponent / std::max<qint64>(n, 1))
            return false;
        f.exponent *= n;
    }
    return true;
}

// Terms of a power of a sum of m terms by the multinomial theorem, C(n + m - 1, m - 1), capped.
qint64 multinomialTermCount(qint64 m, qint64 n)
{
    qint64 count = 1;
    const qint64 k = std::min(m - 1, n);
    for (qint64 i = 1; i <= k; ++i) {
        count = count * (n + m - 1 - k + i) / i;
        if (count > kMaxTerms)
            return kMaxTerms + 1;
    }
    return count;
}

bool powerPoly(const Poly& p, qint64 n, Poly& out)
{
    if (p.empty()) {
        out.clear();
        return true;
    }
    if (p.size() == 1) {
        Mono m;
        if (!powerMono(p[0], n, m))
            return false;
        out = Poly {m};
        return true;
    }
    if (n > kMaxSumExponent || multinomialTermCount(qint64(p.size()), n) > kMaxTerms)
        return false;
    Poly result = p;
    for (qint64 i = 1; i < n; ++i) {
        if (!multiplyPolys(result, p, result))
            return false;
    }
    out = std::move(result);
    return true;
}

class Expander
{
public:
    explicit Expander(MTransformOptions* options)
        : m_options(options)
    {
    }

    // Reads e (unchanged) into r; false only for the budget running out or an illegal part.
    void read(const MExpression& e, Rat& r);
    // Writes r back as a tree in normal-form state.
    static void write(Rat& r, MExpression& out);

private:
    void readAtom(const MExpression& e, Rat& r);
    void readPower(const MExpression& e, Rat& r);
    static void atomRat(const MExpression& atom, qint64 exponent, Rat& r);
    // Node e rebuilt from its children's normal forms, kept as one atom.
    void opaque(const MExpression& e, Rat& r);

    MTransformOptions* m_options;
};

void Expander::atomRat(const MExpression& atom, qint64 exponent, Rat& r)
{
    r = Rat();
    if (atom.kind() == MExpression::TermLeaf && exponent == 1) {
        MTerm t = atom.term();
        t.setNormalized(false);
        t.normalize(MTransformOp::ShortestForm);
        if (!t.coefficientRef().isZero())
            r.num.push_back(Mono {t, {}});
        return;
    }
    Mono m {MTerm(1), {}};
    m.factors.push_back(Factor {std::make_shared<const MExpression>(atom), exponent,
        std::make_shared<const std::string>(keyOf(atom))});
    r.num.push_back(std::move(m));
}

void Expander::opaque(const MExpression& e, Rat& r)
{
    MExpression copy(e);
    for (int i = 0; i < copy.childCount(); ++i) {
        MExpression* c = copy.child(i);
        c->markRaw();
        c->expandAsPolynomial(m_options);
        if (!c->isValid()) {
            r.illegal = true;
            return;
        }
    }
    copy.setNormalFormState(MExpression::NormalA);
    atomRat(copy, 1, r);
}

void Expander::read(const MExpression& e, Rat& r)
{
    r = Rat();
    const MWorkBudget work;
    if (!work.ok()) {
        r.illegal = true;
        return;
    }
    if (m_options && !m_options->enterLevel()) {
        r.illegal = true;
        return;
    }
    switch (e.kind()) {
    case MExpression::Illegal:
        r.illegal = true;
        break;
    case MExpression::TermLeaf: {
        MTerm t = e.term();
        t.setNormalized(false);
        t.normalize(MTransformOp::ShortestForm);
        if (t.coefficientRef().isUndefined())
            r.illegal = true;
        else if (!termExponentsInRange(t))
            atomRat(e, 1, r);
        else if (!t.coefficientRef().isZero())
            r.num.push_back(Mono {t, {}});
        break;
    }
    case MExpression::Sum:
    case MExpression::Product: {
        const bool sum = e.kind() == MExpression::Sum;
        Rat acc;
        if (!sum)
            acc.num = constantPoly(1);
        bool fits = true;
        // Every part is kept, so that a product too large to multiply out is rebuilt from its
        // parts' normal forms instead of simplifying them again (which would double the work at
        // every level of a nested tree).
        std::vector<Rat> parts;
        parts.reserve(size_t(e.childCount()));
        for (int i = 0; i < e.childCount(); ++i) {
            Rat part;
            read(*e.child(i), part);
            if (part.illegal) {
                r.illegal = true;
                break;
            }
            Rat next;
            if (fits && !(sum ? addRats(acc, part, next) : multiplyRats(acc, part, next)))
                fits = false;
            if (fits)
                acc = std::move(next);
            parts.push_back(std::move(part));
        }
        if (r.illegal)
            break;
        if (fits) {
            r = std::move(acc);
            break;
        }
        MExpression node(e.kind(), nullptr, nullptr);
        for (Rat& part : parts) {
            auto* tree = new MExpression;
            write(part, *tree);
            node.appendChild(tree);
        }
        node.setNormalFormState(MExpression::NormalA);
        atomRat(node, 1, r);
        break;
    }
    case MExpression::Quotient: {
        if (e.childCount() != 2) {
            r.illegal = true;
            break;
        }
        Rat a, b;
        read(*e.child(0), a);
        read(*e.child(1), b);
        if (a.illegal || b.illegal || b.num.empty()) {
            r.illegal = true; // division by zero
            break;
        }
        Rat flipped;
        flipped.num = denominatorOf(b);
        flipped.den = b.num;
        if (!multiplyRats(a, flipped, r)) {
            MExpression node(MExpression::Quotient, new MExpression, new MExpression);
            write(a, *node.child(0));
            write(b, *node.child(1));
            node.setNormalFormState(MExpression::NormalA);
            r = Rat();
            atomRat(node, 1, r);
        }
        break;
    }
    case MExpression::Power:
        readPower(e, r);
        break;
    default:
        readAtom(e, r);
        break;
    }
    if (m_options)
        m_options->leaveLevel();
}

void Expander::readPower(const MExpression& e, Rat& r)
{
    if (e.childCount() != 2) {
        r.illegal = true;
        return;
    }
    MExpression exponent(*e.child(1));
    exponent.markRaw();
    exponent.expandAsPolynomial(m_options);
    if (!exponent.isValid()) {
        r.illegal = true;
        return;
    }
    Rat base;
    read(*e.child(0), base);
    if (base.illegal) {
        r.illegal = true;
        return;
    }
    int n = 0;
    const bool integerExponent = exponent.kind() == MExpression::TermLeaf && exponent.term().isPlainInteger()
        && exponent.toInteger(n);
    if (integerExponent) {
        if (base.num.empty()) {
            // 0^0 and 0 to a negative power are undefined, not 0.
            r.illegal = n <= 0;
            return;
        }
        if (n == 0) {
            r.num = constantPoly(1);
            return;
        }
        const qint64 k = std::llabs(qint64(n));
        Rat powered;
        if (powerPoly(base.num, k, powered.num)
            && (base.den.empty() || powerPoly(base.den, k, powered.den))) {
            if (n < 0) {
                r.num = denominatorOf(powered);
                r.den = powered.num;
            } else {
                r = std::move(powered);
            }
            return;
        }
    }
    // Left as a power of the normal-form base: symbolic, fractional or too large an exponent.
    MExpression baseTree;
    write(base, baseTree);
    if (baseTree.equalsInteger(1)) {
        r.num = constantPoly(1);
        return;
    }
    if (baseTree.equalsInteger(0)) {
        // 0^e is 0 only for a known positive exponent.
        double v = 0.0;
        if (exponent.evaluate(v) && v > 0.0) {
            r.num.clear();
            return;
        }
        r.illegal = true;
        return;
    }
    if (integerExponent) {
        // One atom base^n, so that equal bases still merge their exponents.
        atomRat(baseTree, n, r);
        return;
    }
    int p = 0, q = 0;
    const bool rootsWanted = !m_options || m_options->exponentsToRoots != 0;
    if (rootsWanted && exponent.kind() == MExpression::Quotient && exponent.child(0)->toInteger(p)
        && exponent.child(1)->toInteger(q) && q > 1 && exponent.child(0)->term().isPlainInteger()
        && exponent.child(1)->term().isPlainInteger()) {
        // b^(p/q) is written as the q-th root of b^p.
        MExpression radicand(MExpression::Power, new MExpression(baseTree), new MExpression(p));
        MExpression asRoot(MExpression::Root, new MExpression(q), new MExpression(radicand));
        asRoot.markRaw();
        readAtom(asRoot, r);
        return;
    }
    MExpression power(MExpression::Power, new MExpression(baseTree), new MExpression(exponent));
    power.setNormalFormState(MExpression::NormalA);
    atomRat(power, 1, r);
}

void Expander::readAtom(const MExpression& e, Rat& r)
{
    opaque(e, r);
    if (r.illegal || r.num.empty() || r.num[0].factors.empty())
        return;
    const std::shared_ptr<const MExpression> held = r.num[0].factors[0].base;
    const MExpression& node = *held;
    // A few identities whose result is again algebraic.
    if (node.kind() == MExpression::Absolute && node.childCount() == 1) {
        const MExpression& arg = *node.child(0);
        if (arg.kind() == MExpression::TermLeaf && arg.term().isConstant(false, false)
            && !arg.term().coefficientRef().isImaginary()) {
            MTerm t = arg.term();
            if (t.coefficientRef().isNegative())
                t.negate();
            Rat out;
            if (!t.coefficientRef().isZero())
                out.num.push_back(Mono {t, {}});
            r = std::move(out);
        }
    } else if (node.kind() == MExpression::Root && node.childCount() == 2) {
        const MExpression& index = *node.child(0);
        const MExpression& radicand = *node.child(1);
        if (index.equalsInteger(0)) {
            r.illegal = true;
        } else if (index.equalsInteger(1)) {
            Rat inner;
            read(radicand, inner);
            r = std::move(inner);
        } else if (radicand.equalsInteger(0)) {
            r = Rat();
        } else if (radicand.equalsInteger(1)) {
            r = Rat();
            r.num = constantPoly(1);
        } else {
            MExpression extracted;
            if (extractRootFactors(node, !m_options || m_options->absForEvenRoots != 0, extracted)) {
                Rat inner;
                read(extracted, inner);
                r = std::move(inner);
            }
        }
    } else if (node.isTrigKind()) {
        MExpression value;
        if (exactTrigValue(node, value)) {
            Rat inner;
            if (value.isLegal())
                read(value, inner);
            else
                inner.illegal = true;
            r = std::move(inner);
        }
    } else if (node.kind() == MExpression::Log && node.childCount() == 2) {
        double b = 0.0, x = 0.0;
        const bool nb = node.child(0)->evaluate(b);
        const bool nx = node.child(1)->evaluate(x);
        const bool constBase = !node.child(0)->hasVariables(true);
        const bool constArg = !node.child(1)->hasVariables(true);
        if ((constBase && (!nb || b <= 0.0 || std::fabs(b - 1.0) < 1e-12))
            || (constArg && (!nx || x <= 0.0))) {
            r.illegal = true;
        } else if (node.child(1)->equalsInteger(1)) {
            r = Rat();
        } else if (node.child(0)->isIdenticalTo(*node.child(1))) {
            r = Rat();
            r.num = constantPoly(1);
        } else if (constBase && constArg) {
            const double v = std::log(x) / std::log(b);
            const double rounded = std::round(v);
            if (std::fabs(v - rounded) < 1e-9 && std::fabs(rounded) < 1e9) {
                r = Rat();
                r.num = constantPoly(int(rounded));
            }
        }
    } else if (node.kind() == MExpression::LeibnizNotation) {
        // Derivatives in Leibniz notation are worked out (expression/calculus/mdifferentiate.cpp).
        MExpression value(node);
        if (value.evaluateLeibniz(m_options)) {
            Rat inner;
            read(value, inner);
            r = std::move(inner);
        }
    }
}

void markTree(MExpression& e)
{
    for (int i = 0; i < e.childCount(); ++i)
        markTree(*e.child(i));
    e.setNormalFormState(MExpression::NormalA);
}

MExpression* monoTree(const Mono& m)
{
    std::vector<MExpression*> parts;
    const bool plainUnit = m.term.variables().isEmpty() && m.term.coefficientRef().isInteger(1)
        && !m.term.coefficientRef().isImaginary();
    if (!plainUnit || m.factors.empty())
        parts.push_back(new MExpression(m.term));
    for (const Factor& f : m.factors) {
        if (f.exponent == 1)
            parts.push_back(new MExpression(*f.base));
        else
            parts.push_back(new MExpression(
                MExpression::Power, new MExpression(*f.base), new MExpression(int(f.exponent))));
    }
    if (parts.size() == 1)
        return parts[0];
    auto* product = new MExpression(MExpression::Product, nullptr, nullptr);
    for (MExpression* p : parts)
        product->appendChild(p);
    return product;
}

int monoDegree(const Mono& m)
{
    return m.term.degree(false);
}

void sortPoly(Poly& p)
{
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        keys.emplace_back(likeKey(p[i]), i);
    std::vector<size_t> order(p.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int da = monoDegree(p[a]), db = monoDegree(p[b]);
        if (da != db)
            return da > db;
        return keys[a].first < keys[b].first;
    });
    Poly sorted;
    sorted.reserve(p.size());
    for (size_t i : order)
        sorted.push_back(std::move(p[i]));
    p = std::move(sorted);
}

MExpression* polyTree(Poly& p)
{
    if (p.empty())
        return new MExpression(0);
    sortPoly(p);
    if (p.size() == 1)
        return monoTree(p[0]);
    auto* sum = new MExpression(MExpression::Sum, nullptr, nullptr);
    sum->reserveChildren(int(p.size()));
    for (const Mono& m : p)
        sum->appendChild(monoTree(m));
    return sum;
}

void scaleAll(Rat& r, const Mono& factor)
{
    for (Poly* p : {&r.num, &r.den}) {
        for (Mono& m : *p) {
            Mono product;
            if (multiplyMonos(m, factor, product))
                m = std::move(product);
        }
    }
}

// Clears fraction coefficients and negative exponents, then divides out what every monomial of
// numerator and denominator shares, so the denominator is as small as monomial steps make it.
void tidy(Rat& r)
{
    if (r.num.empty()) {
        r.den.clear();
        return;
    }
    if (r.den.empty())
        r.den = constantPoly(1);
    Mono lift {MTerm(1), {}};
    qint64 lcm = 1;
    bool exact = true;
    for (const Poly* p : {&r.num, &r.den}) {
        for (const Mono& m : *p) {
            const MNumber& c = m.term.coefficientRef();
            if (c.isFractionKind())
                lcm = std::lcm(lcm, qint64(c.denominator()));
            if (!isExactNumber(c) || lcm > 1000000000)
                exact = false;
            const MVariableList& vars = m.term.variables();
            for (int i = 0; i < vars.count(); ++i) {
                const int exponent = vars.entryAt(i).exponent();
                // INT_MIN (only a damaged record holds it) has no positive counterpart: left below.
                if (exponent >= 0 || exponent == INT_MIN)
                    continue;
                MVariableEntry probe(vars.entryAt(i));
                const int have = lift.term.variablesRef().exponentOf(probe);
                if (-exponent > have) {
                    MVariableEntry entry(vars.entryAt(i));
                    entry.setExponent(-exponent);
                    lift.term.setVariable(entry);
                }
            }
            for (const Factor& f : m.factors) {
                if (f.exponent >= 0)
                    continue;
                auto it = std::find_if(lift.factors.begin(), lift.factors.end(),
                    [&](const Factor& g) { return *g.key == *f.key; });
                if (it == lift.factors.end())
                    lift.factors.push_back(Factor {f.base, -f.exponent, f.key});
                else
                    it->exponent = std::max(it->exponent, -f.exponent);
            }
        }
    }
    if (exact && lcm > 1)
        lift.term.setCoefficient(MNumber(int(lcm)));
    std::sort(lift.factors.begin(), lift.factors.end(),
        [](const Factor& a, const Factor& b) { return *a.key < *b.key; });
    lift.term.setNormalized(false);
    lift.term.normalize(MTransformOp::ShortestForm);
    scaleAll(r, lift);

    // The common monomial of every numerator and denominator term.
    const Mono& first = r.num[0];
    Mono common {MTerm(1), {}};
    bool integers = true;
    qint64 g = 0;
    for (const Poly* p : {&r.num, &r.den}) {
        for (const Mono& m : *p) {
            const MNumber& c = m.term.coefficientRef();
            if (c.kind() != MNumber::Integer || c.isImaginary())
                integers = false;
            else
                g = std::gcd(g, qint64(c.integer()));
        }
    }
    const MVariableList& vars = first.term.variables();
    for (int i = 0; i < vars.count(); ++i) {
        int least = vars.entryAt(i).exponent();
        for (const Poly* p : {&r.num, &r.den}) {
            for (const Mono& m : *p) {
                MVariableEntry probe(vars.entryAt(i));
                MVariableList copy = m.term.variables();
                least = std::min(least, copy.exponentOf(probe));
            }
        }
        if (least > 0) {
            MVariableEntry entry(vars.entryAt(i));
            entry.setExponent(-least);
            common.term.setVariable(entry);
        }
    }
    for (const Factor& f : first.factors) {
        qint64 least = f.exponent;
        for (const Poly* p : {&r.num, &r.den}) {
            for (const Mono& m : *p) {
                auto it = std::find_if(
                    m.factors.begin(), m.factors.end(), [&](const Factor& h) { return *h.key == *f.key; });
                least = std::min(least, it == m.factors.end() ? 0 : it->exponent);
            }
        }
        if (least > 0)
            common.factors.push_back(Factor {f.base, -least, f.key});
    }
    if (integers && g > 1)
        common.term.setCoefficient(MNumber(1, int(g), false, false));
    common.term.setNormalized(false);
    common.term.normalize(MTransformOp::ShortestForm);
    scaleAll(r, common);

    sortPoly(r.den);
    if (!r.den.empty() && r.den[0].term.coefficientRef().isNegative()) {
        Mono minus {MTerm(-1), {}};
        scaleAll(r, minus);
    }
    // Judged once: after the numerator became 1 a second test would keep the denominator.
    const bool same = samePoly(r.num, r.den);
    if (same)
        r.num = constantPoly(1);
    if (same || isOne(r.den))
        r.den.clear();
}

void Expander::write(Rat& r, MExpression& out)
{
    if (r.illegal) {
        out.clear();
        return;
    }
    tidy(r);
    MExpression* numerator = polyTree(r.num);
    if (r.den.empty()) {
        out = std::move(*numerator);
        delete numerator;
    } else {
        MExpression quotient(MExpression::Quotient, numerator, polyTree(r.den));
        out = std::move(quotient);
    }
    markTree(out);
}

} // namespace

void MExpression::expandAsPolynomial(MTransformOptions* options)
{
    if (m_state == NormalA)
        return;
    if (options && options->budget == 0) {
        clear();
        return;
    }
    const MWorkBudget work;
    Expander expander(options);
    Rat r;
    expander.read(*this, r);
    if (!work.ok())
        r.illegal = true;
    MExpression result;
    Expander::write(r, result);
    const int unit = m_angleUnit;
    takeOver(result);
    if (isLegal())
        setDisplayOption(unit);
    if (!isLegal())
        m_state = NormalRaw;
}
