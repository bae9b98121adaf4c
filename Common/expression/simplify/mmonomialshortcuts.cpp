// Shortcuts of the product, power, quotient and logarithm rules for typed exercises on exponents.

#include "expression/simplify/mmonomialshortcuts.h"

#include "expression/mexpression.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mtrigshortcuts.h"
#include "expression/simplify/mworkbudget.h"
#include "values/mterm.h"
#include "values/mtransformoptions.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

bool addPolynomials(MExpression& sum, MTransformOptions* options, bool oneTerm);

// Far inside the int coefficient and exponent of a leaf, so that no product below can overflow.
constexpr long long kMaxCoefficient = 1LL << 30;
constexpr int kMaxExponent = 1 << 16;
constexpr int kMaxPower = 64;
// Deeper trees are left to the rules: the walk below recurses.
constexpr int kMaxDepth = 16;
// Below the nesting at which the expanded form folds quotients from the inside first.
constexpr int kMaxQuotientNesting = 4;
constexpr int kMaxSumTerms = 32;
constexpr int kMaxCancellingTerms = 8;

struct Monomial
{
    long long coefficient = 1;
    int exponent = 0;
};

// The whole number of a leaf without letters, read in place.
bool wholeLeaf(const MExpression& e, int& out)
{
    if (e.kind() != MExpression::TermLeaf)
        return false;
    const MTerm& term = e.term();
    const MNumber& k = term.coefficientRef();
    if (k.kind() != MNumber::Integer || k.isImaginary())
        return false;
    const MVariableList& v = term.variables();
    for (int i = 0; i < v.count(); ++i)
        if (v.entryAt(i).exponent() != 0)
            return false;
    out = k.integer();
    return true;
}

class Reader
{
public:
    explicit Reader(const MExpression& root)
        : m_root(root)
    {
    }

    bool read(const MExpression& e, Monomial& out, int depth);
    char letter() const { return m_letter; }
    // The first leaf read that holds the letter.
    const MExpression* letterLeaf() const { return m_letterLeaf; }

private:
    bool sameOptions(const MExpression& e) const
    {
        return e.quotientStyle() == m_root.quotientStyle() && e.displayOption2() == m_root.displayOption2()
            && e.displayOption3() == m_root.displayOption3() && e.displayOption4() == m_root.displayOption4()
            && e.angleUnit() == m_root.angleUnit();
    }
    bool readLeaf(const MExpression& e, Monomial& out);
    __attribute__((noinline)) bool readNode(const MExpression& e, Monomial& out, int depth);
    bool readPower(const MExpression& e, Monomial& out, int depth);
    bool readProduct(const MExpression& e, Monomial& out, int depth);
    bool readSum(const MExpression& e, Monomial& out, int depth);
    bool readQuotient(const MExpression& e, Monomial& out, int depth);
    bool takeLetter(char symbol);

    const MExpression& m_root;
    char m_letter = 0;
    int m_quotients = 0;
    const MExpression* m_letterLeaf = nullptr;
};

bool Reader::takeLetter(char symbol)
{
    const unsigned char c = static_cast<unsigned char>(symbol);
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) || symbol == 'e' || symbol == 'i')
        return false;
    if (m_letter && m_letter != symbol)
        return false;
    m_letter = symbol;
    return true;
}

// The leaf's term as its normal form would have it, read in place: a raw term of plain letters only
// merges the powers of its letter.
bool Reader::readLeaf(const MExpression& e, Monomial& out)
{
    const MTerm& term = e.term();
    const MNumber& k = term.coefficientRef();
    if (k.kind() != MNumber::Integer || k.isImaginary() || k.integer() == 0)
        return false;
    long long exponent = 0;
    const MVariableList& v = term.variables();
    int entries = 0;
    for (int i = 0; i < v.count(); ++i) {
        const MVariableEntry& entry = v.entryAt(i);
        if (entry.exponent() == 0)
            continue;
        if (entry.hasSubscript() || !takeLetter(entry.symbol()))
            return false;
        exponent += entry.exponent();
        ++entries;
    }
    // A list marked normalised keeps a letter written twice as two entries.
    if (entries > 1 && v.isNormalized())
        return false;
    if (exponent < 0 || exponent > kMaxExponent || std::llabs(k.integer()) > kMaxCoefficient)
        return false;
    out.coefficient = k.integer();
    out.exponent = int(exponent);
    if (entries > 0 && !m_letterLeaf)
        m_letterLeaf = &e;
    return true;
}

bool Reader::read(const MExpression& e, Monomial& out, int depth)
{
    if (depth > kMaxDepth || !sameOptions(e))
        return false;
    // Leaves, most of the nodes read, are read here, without the frame the other kinds' rules need.
    if (e.kind() == MExpression::TermLeaf)
        return readLeaf(e, out);
    return readNode(e, out, depth);
}

bool Reader::readNode(const MExpression& e, Monomial& out, int depth)
{
    switch (e.kind()) {
    case MExpression::Power:
        return readPower(e, out, depth);
    case MExpression::Product:
        return readProduct(e, out, depth);
    case MExpression::Sum:
        return readSum(e, out, depth);
    case MExpression::Quotient:
        return readQuotient(e, out, depth);
    default:
        return false;
    }
}

bool Reader::readPower(const MExpression& e, Monomial& out, int depth)
{
    int n = 0;
    const MExpression* base = e.childCount() == 2 ? e.child(0) : nullptr;
    // A power of a product or a quotient takes the distributing rules, which options can turn off.
    if (!base || (base->kind() != MExpression::TermLeaf && base->kind() != MExpression::Power)
        || !wholeLeaf(*e.child(1), n) || !sameOptions(*e.child(1)) || n < 1 || n > kMaxPower)
        return false;
    Monomial b;
    if (!read(*base, b, depth + 1))
        return false;
    long long c = 1;
    for (int i = 0; i < n; ++i) {
        c *= b.coefficient;
        if (std::llabs(c) > kMaxCoefficient)
            return false;
    }
    const long long exponent = static_cast<long long>(b.exponent) * n;
    if (exponent > kMaxExponent)
        return false;
    out.coefficient = c;
    out.exponent = int(exponent);
    return true;
}

bool Reader::readProduct(const MExpression& e, Monomial& out, int depth)
{
    if (e.childCount() < 1)
        return false;
    Monomial p;
    for (int i = 0; i < e.childCount(); ++i) {
        Monomial f;
        if (!read(*e.child(i), f, depth + 1))
            return false;
        p.coefficient *= f.coefficient;
        p.exponent += f.exponent;
        if (std::llabs(p.coefficient) > kMaxCoefficient || p.exponent > kMaxExponent)
            return false;
    }
    out = p;
    return true;
}

// Like terms, as a derivative's quotient rule leaves them (x - x^1, 5x^5 - x^5): the rules add them
// up before they multiply or divide.
bool Reader::readSum(const MExpression& e, Monomial& out, int depth)
{
    if (e.childCount() < 2 || e.childCount() > kMaxCancellingTerms)
        return false;
    long long sum = 0;
    int exponent = -1;
    for (int i = 0; i < e.childCount(); ++i) {
        const int kind = e.child(i)->kind();
        Monomial t;
        if ((kind != MExpression::TermLeaf && kind != MExpression::Product && kind != MExpression::Power)
            || !read(*e.child(i), t, depth + 1) || (exponent >= 0 && t.exponent != exponent))
            return false;
        exponent = t.exponent;
        sum += t.coefficient;
        if (std::llabs(sum) > kMaxCoefficient)
            return false;
    }
    out = sum == 0 ? Monomial {0, 0} : Monomial {sum, exponent};
    return true;
}

bool Reader::readQuotient(const MExpression& e, Monomial& out, int depth)
{
    Monomial top, bottom;
    // Deeper quotients are folded from the inside before they are simplified.
    if (++m_quotients > kMaxQuotientNesting)
        return false;
    // 0 over a monomial is 0 whatever its power; over 0 it is undefined.
    const bool divides = e.childCount() == 2 && read(*e.child(0), top, depth + 1)
        && read(*e.child(1), bottom, depth + 1) && bottom.coefficient != 0
        && top.coefficient % bottom.coefficient == 0
        && (top.coefficient == 0 || top.exponent >= bottom.exponent);
    --m_quotients;
    if (!divides)
        return false;
    out.coefficient = top.coefficient / bottom.coefficient;
    out.exponent = top.coefficient == 0 ? 0 : top.exponent - bottom.exponent;
    return true;
}

// A leaf c y^k read in place, as its normal form would have it: c a whole number, y one plain
// letter or e (with allowE), the same in every entry, k its summed exponent; false for anything else.
bool readLetterTerm(const MExpression& e, bool allowE, long long& coefficient, char& letter, int& exponent)
{
    if (e.kind() != MExpression::TermLeaf)
        return false;
    const MTerm& term = e.term();
    const MNumber& k = term.coefficientRef();
    if (k.kind() != MNumber::Integer || k.isImaginary())
        return false;
    letter = 0;
    long long sum = 0;
    const MVariableList& v = term.variables();
    for (int i = 0; i < v.count(); ++i) {
        const MVariableEntry& entry = v.entryAt(i);
        if (entry.exponent() == 0)
            continue;
        if (letter && v.isNormalized())
            return false;
        const char symbol = entry.symbol();
        const unsigned char c = static_cast<unsigned char>(symbol);
        if (entry.hasSubscript() || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) || symbol == 'i'
            || (symbol == 'e' && !allowE) || (letter && letter != symbol))
            return false;
        letter = symbol;
        sum += entry.exponent();
    }
    if (!letter || sum < 1 || sum > kMaxExponent)
        return false;
    coefficient = k.integer();
    exponent = int(sum);
    return true;
}

// b^(c y^k): b the letter e or a plain letter alone, c a positive whole number, y a plain letter.
bool readLetterPower(const MExpression& e, char& base, long long& c, char& y, int& k)
{
    long long unit = 0;
    int degree = 0;
    return e.kind() == MExpression::Power && e.childCount() == 2
        && readLetterTerm(*e.child(0), true, unit, base, degree) && unit == 1 && degree == 1
        && readLetterTerm(*e.child(1), false, c, y, k) && c > 0 && c <= kMaxCoefficient;
}

// What the expanded form makes of a leaf with a whole coefficient: its term in normal form, the
// node in state 851.
void settleLeaf(MExpression& leaf)
{
    if (leaf.normalFormState() == MExpression::NormalA)
        return;
    if (!leaf.term().isNormalized())
        leaf.termRef().normalize(MTransformOp::ShortestForm);
    leaf.markRaw();
    leaf.setNormalFormState(MExpression::NormalA);
}

bool sameFields(const MExpression& a, const MExpression& b)
{
    return a.quotientStyle() == b.quotientStyle() && a.displayOption2() == b.displayOption2()
        && a.displayOption3() == b.displayOption3() && a.displayOption4() == b.displayOption4()
        && a.angleUnit() == b.angleUnit();
}

bool sameFieldsBelow(const MExpression& power, const MExpression& root)
{
    return sameFields(power, root) && sameFields(*power.child(0), root) && sameFields(*power.child(1), root);
}

// A node every display option of which is a new node's: the leaves built below take those.
bool newNodeLook(const MExpression& e)
{
    return e.quotientStyle() == MExpression::QuotientStacked && e.displayOption2() == MExpression::ProductDot
        && e.displayOption3() == MExpression::NegativeConstantsPlain
        && e.displayOption4() == MExpression::ImaginaryPlain && e.angleUnit() == MExpression::Degrees;
}

bool lookOfNewNodes(const MExpression& e)
{
    if (!newNodeLook(e))
        return false;
    for (int i = 0; i < e.childCount(); ++i)
        if (!lookOfNewNodes(*e.child(i)))
            return false;
    return true;
}

// A term of a sum that the expanded form makes one leaf c x^k, c not 0: a raw leaf, product or power
// of such leaves, as multiplyOutMonomial or a leaf's normal form reads it; no quotient, whose own
// rules a sum runs instead.
bool readSumPiece(Reader& reader, const MExpression& e, Monomial& out)
{
    const int kind = e.kind();
    if (e.normalFormState() != MExpression::NormalRaw
        || (kind != MExpression::TermLeaf && kind != MExpression::Product && kind != MExpression::Power))
        return false;
    for (int i = 0; i < e.childCount(); ++i) {
        const int k = e.child(i)->kind();
        if (k != MExpression::TermLeaf && k != MExpression::Power && k != MExpression::Product)
            return false;
    }
    return reader.read(e, out, 0) && out.coefficient != 0;
}

struct SumTerm
{
    Monomial monomial;
    // Took a later like term: the rules mark such a leaf raw.
    bool merged = false;
};

// One like-term scan of the rules over the terms in their order: each term takes every later term
// of its key in turn, and one that reaches 0 has the key of a number from there on, taking the
// later numbers.  False where a sum grows out of range.
bool scanLikeTerms(std::vector<SumTerm>& terms, bool& combined)
{
    combined = false;
    const size_t n = terms.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        SumTerm a = terms[i];
        // A slot taken by an earlier term is marked by an exponent below 0.
        if (a.monomial.exponent < 0)
            continue;
        for (size_t j = i + 1; j < n; ++j) {
            Monomial& b = terms[j].monomial;
            if (b.exponent != a.monomial.exponent)
                continue;
            a.monomial.coefficient += b.coefficient;
            if (std::llabs(a.monomial.coefficient) > kMaxCoefficient)
                return false;
            if (a.monomial.coefficient == 0)
                a.monomial.exponent = 0;
            a.merged = true;
            b.exponent = -1;
            combined = true;
        }
        terms[kept++] = a;
    }
    terms.resize(kept);
    return true;
}

// A raw sum of pieces of distinct powers, as typed inside brackets; each piece added times the
// bracket's whole number in front.
bool collectInnerSum(Reader& reader, const MExpression& sum, int scale, std::vector<SumTerm>& terms)
{
    if (sum.normalFormState() != MExpression::NormalRaw || sum.childCount() < 2)
        return false;
    int seen[16];
    if (sum.childCount() > 16)
        return false;
    for (int i = 0; i < sum.childCount(); ++i) {
        Monomial m;
        if (!readSumPiece(reader, *sum.child(i), m))
            return false;
        // Like terms inside the brackets are merged there first, in an order of their own.
        for (int k = 0; k < i; ++k)
            if (seen[k] == m.exponent)
                return false;
        seen[i] = m.exponent;
        m.coefficient *= scale;
        if (std::llabs(m.coefficient) > kMaxCoefficient)
            return false;
        terms.push_back({m, false});
    }
    return true;
}

// What readSumPiece, collectInnerSum and the scaled bracket ask of a term's kind, its state and its
// children's kinds, told before any leaf is read: most sums the rules meet hold a function or a
// quotient and fail here.
bool sumPieceShapes(const MExpression& sum)
{
    const auto piece = [](int kind) {
        return kind == MExpression::TermLeaf || kind == MExpression::Product || kind == MExpression::Power;
    };
    // Every leaf the reader reads holds a whole number: a fraction or a real, such as the 1/2 and
    // -1/2 of a root's derivative, is refused here before the tree is walked.
    const auto wholeIfLeaf = [](const MExpression& e) {
        if (e.kind() != MExpression::TermLeaf)
            return true;
        const MNumber& k = e.term().coefficientRef();
        return k.kind() == MNumber::Integer && !k.isImaginary();
    };
    for (int i = 0; i < sum.childCount(); ++i) {
        const MExpression& c = *sum.child(i);
        const int kind = c.kind();
        if (c.normalFormState() != MExpression::NormalRaw || !(piece(kind) || kind == MExpression::Sum)
            || !wholeIfLeaf(c))
            return false;
        for (int k = 0; k < c.childCount(); ++k) {
            const MExpression& b = *c.child(k);
            const int below = b.kind();
            if (!piece(below)
                && !(below == MExpression::Sum && kind == MExpression::Product && k == 1
                    && c.childCount() == 2))
                return false;
            if (!wholeIfLeaf(b)
                || (below == MExpression::Power && b.childCount() == 2 && !wholeIfLeaf(*b.child(1))))
                return false;
        }
    }
    return true;
}

} // namespace

bool mergePowersOfOneBase(MExpression& e, MTransformOptions* options)
{
    if ((options && !options->isUnlimited()) || !MSimplifyNesting::hasRoom(nestingroom::kNodeRules))
        return false;
    char base = 0, y = 0;
    long long c = 0;
    int k = 0;
    if (e.kind() == MExpression::Power) {
        if (!readLetterPower(e, base, c, y, k) || !sameFieldsBelow(e, e))
            return false;
        settleLeaf(*e.child(0));
        settleLeaf(*e.child(1));
        return true;
    }
    if (e.kind() != MExpression::Product || e.childCount() < 2)
        return false;
    long long sum = 0;
    for (int i = 0; i < e.childCount(); ++i) {
        char b = 0, z = 0;
        int m = 0;
        if (!readLetterPower(*e.child(i), b, c, z, m) || !sameFieldsBelow(*e.child(i), e)
            || (i > 0 && (b != base || z != y || m != k)))
            return false;
        base = b;
        y = z;
        k = m;
        sum += c;
        if (sum > kMaxCoefficient)
            return false;
    }
    while (e.childCount() > 1)
        delete e.takeChild(e.childCount() - 1);
    // The first power keeps its leaves, as the rules' merge keeps them, with the sum for coefficient.
    MExpression* power = e.child(0);
    MExpression* exponent = power->child(1);
    exponent->termRef().coefficientMutable() = MNumber(int(sum));
    exponent->termRef().markRaw();
    exponent->markRaw();
    settleLeaf(*power->child(0));
    settleLeaf(*exponent);
    e.hoistChild(0);
    return true;
}

bool settlePolynomialExponent(MExpression& e, MTransformOptions* options)
{
    char base = 0;
    long long unit = 0;
    int degree = 0;
    if ((options && !options->isUnlimited()) || e.kind() != MExpression::Power || e.childCount() != 2
        || e.child(1)->kind() != MExpression::Sum || !readLetterTerm(*e.child(0), true, unit, base, degree)
        || unit != 1 || degree != 1 || !sameFields(*e.child(0), e) || !sameFields(*e.child(1), e))
        return false;
    MExpression& exponent = *e.child(1);
    // The exponent is added up as a sum of its own would be, within the power's step.
    const MSimplifyNesting nested;
    if (!nested.ok() || !addPolynomialsAtOnce(exponent, options))
        return false;
    // Inside the power the rules finish the sum itself; its terms keep the states the sum's rules leave.
    exponent.setNormalFormState(MExpression::NormalA);
    settleLeaf(*e.child(0));
    return true;
}

bool multiplyOutMonomial(MExpression& e, MTransformOptions* options)
{
    if ((options && !options->isUnlimited()) || !MSimplifyNesting::hasRoom(nestingroom::kMonomialRules))
        return false;
    // Most products and quotients the rules meet hold a sum or a function: told from the kinds of
    // the children before any leaf is read.  A quotient's sum is read, for the like terms of the
    // quotient rule.
    for (int i = 0; i < e.childCount(); ++i) {
        const int kind = e.child(i)->kind();
        if (kind != MExpression::TermLeaf && kind != MExpression::Power && kind != MExpression::Product
            && kind != MExpression::Quotient
            && !(kind == MExpression::Sum && e.kind() == MExpression::Quotient))
            return false;
    }
    Reader reader(e);
    Monomial m;
    if (!reader.read(e, m, 0))
        return false;
    if (m.exponent == 0 || m.coefficient == 0) {
        e.makeTermLeaf(MTerm(int(m.coefficient)));
        return true;
    }
    // The term of a leaf that goes with the other parts, emptied for the single entry, saves a list.
    MTerm& term = const_cast<MExpression*>(reader.letterLeaf())->termRef();
    MVariableList& v = term.variablesRef();
    v.clear();
    v.append(MVariableEntry(reader.letter(), m.exponent));
    v.setNormalized(true);
    term.setCoefficient(MNumber(int(m.coefficient)));
    term.setNormalized(true);
    e.makeTermLeaf(std::move(term));
    return true;
}

namespace {

// At most nodes nodes in e, counted down as they are reached, and no letter but e and pi.
bool fewRealConstantNodes(const MExpression& e, int& nodes)
{
    if (--nodes < 0)
        return false;
    if (e.kind() == MExpression::TermLeaf)
        return e.term().isConstant(true, true) && !e.term().isImaginary();
    for (int i = 0; i < e.childCount(); ++i)
        if (!fewRealConstantNodes(*e.child(i), nodes))
            return false;
    return true;
}

} // namespace

bool divideZeroAtOnce(MExpression& e, MTransformOptions* options)
{
    int top = 1;
    if ((options && !options->isUnlimited()) || e.kind() != MExpression::Quotient || e.childCount() != 2
        || !wholeLeaf(*e.child(0), top) || top != 0)
        return false;
    const MExpression& bottom = *e.child(1);
    // A bottom the rules find 0 or undefined makes the quotient undefined: only a value well away
    // from 0 is taken, and only of a small tree, which the rules simplify within the budget.
    double value = 0.0;
    int nodes = kMaxSumTerms;
    if (!fewRealConstantNodes(bottom, nodes) || !bottom.evaluate(value) || !std::isfinite(value)
        || std::fabs(value) < 1e-6)
        return false;
    e.makeTermLeaf(MTerm(0));
    return true;
}

bool evaluateWholeLogarithm(MExpression& e, MTransformOptions* options)
{
    int base = 0, argument = 0;
    if ((options && !options->isUnlimited()) || e.kind() != MExpression::Log || e.childCount() != 2
        || !wholeLeaf(*e.child(0), base) || !wholeLeaf(*e.child(1), argument) || base < 2 || argument < 1)
        return false;
    int k = 0;
    long long power = 1;
    while (power < argument) {
        power *= base;
        ++k;
    }
    if (power != argument)
        return false;
    e.makeTermLeaf(MTerm(k));
    return true;
}

bool expandAtOnce(MExpression& e, MTransformOptions* options)
{
    // The step and the level the simplifier would take for e.
    const MSimplifyNesting nesting;
    const MWorkBudget work;
    if (!nesting.ok() || !work.ok())
        return false;
    // The two shortcuts take disjoint trees (whole exponents, exponents with a letter): the one the
    // first factor points to is tried first.
    const MExpression* power = e.kind() == MExpression::Product && e.childCount() > 0 ? e.child(0) : &e;
    int whole = 0;
    const bool letterExponent = power->kind() == MExpression::Power && power->childCount() == 2
        && power->child(1)->kind() == MExpression::TermLeaf && !wholeLeaf(*power->child(1), whole);
    switch (e.kind()) {
    case MExpression::Power:
        if (power->childCount() == 2 && power->child(1)->kind() == MExpression::Sum)
            return settlePolynomialExponent(e, options);
        [[fallthrough]];
    case MExpression::Product:
        if (letterExponent)
            return mergePowersOfOneBase(e, options) || multiplyOutMonomial(e, options);
        return multiplyOutMonomial(e, options) || mergePowersOfOneBase(e, options)
            || expandTrigTermsAtOnce(e, options);
    case MExpression::Quotient:
        return divideZeroAtOnce(e, options) || multiplyOutMonomial(e, options);
    case MExpression::Log:
        return evaluateWholeLogarithm(e, options);
    case MExpression::Sum:
        // The trigonometric sums decline at their first term, the polynomial ones after a walk.
        return expandTrigTermsAtOnce(e, options) || addPolynomials(e, options, true);
    default:
        return false;
    }
}

bool addPolynomialsAtOnce(MExpression& sum, MTransformOptions* options)
{
    return addPolynomials(sum, options, false);
}

namespace {

// The terms read of a sum, in a list the thread keeps: most sums are read only to fail, and a list
// of their own would be allocated for each.  A list in use is not shared: a sum read while another
// is takes a list of its own.
class ScratchTerms
{
public:
    ScratchTerms() { terms.swap(t_kept); }
    ~ScratchTerms()
    {
        terms.clear();
        terms.swap(t_kept);
    }
    ScratchTerms(const ScratchTerms&) = delete;
    ScratchTerms& operator=(const ScratchTerms&) = delete;

    std::vector<SumTerm> terms;

private:
    static inline thread_local std::vector<SumTerm> t_kept;
};

// The sum shortcut; oneTerm for a whole tree, whose sum may come to one term.
bool addPolynomials(MExpression& sum, MTransformOptions* options, bool oneTerm)
{
    // Longer sums take the rules' keyed like-term scan; the search below compares every pair.
    if ((options && !options->isUnlimited()) || sum.kind() != MExpression::Sum || sum.childCount() < 2
        || sum.childCount() > kMaxSumTerms || !MSimplifyNesting::hasRoom(nestingroom::kMonomialRules)
        || !sumPieceShapes(sum))
        return false;
    Reader reader(sum);
    ScratchTerms scratch;
    std::vector<SumTerm>& terms = scratch.terms;
    for (int i = 0; i < sum.childCount(); ++i) {
        const MExpression& c = *sum.child(i);
        int scale = 0;
        if (c.kind() == MExpression::Sum) {
            if (!collectInnerSum(reader, c, 1, terms))
                return false;
        } else if (c.kind() == MExpression::Product && c.childCount() == 2
            && c.normalFormState() == MExpression::NormalRaw && c.child(1)->kind() == MExpression::Sum
            && wholeLeaf(*c.child(0), scale) && scale != 0 && std::abs(scale) <= kMaxCoefficient) {
            if (!collectInnerSum(reader, *c.child(1), scale, terms))
                return false;
        } else {
            Monomial m;
            if (!readSumPiece(reader, c, m))
                return false;
            terms.push_back({m, false});
        }
    }
    // The whole tree's look is walked only once every piece has been read: most sums that fail
    // fail in the reading.
    if (!lookOfNewNodes(sum))
        return false;
    // The rules' scans, the second where the first combined, then the last 0 dropped.
    bool combined = false;
    if (!scanLikeTerms(terms, combined) || (combined && !scanLikeTerms(terms, combined)))
        return false;
    for (size_t k = terms.size(); k-- > 0;) {
        if (terms[k].monomial.coefficient == 0) {
            terms.erase(terms.begin() + std::ptrdiff_t(k));
            break;
        }
    }
    if (terms.empty() && oneTerm) {
        sum.makeTermLeaf(MTerm(0));
        return true;
    }
    // One term left becomes the node itself, by other rules; for the whole tree that is its leaf.
    if (terms.size() == 1 && oneTerm) {
        const Monomial& m = terms.front().monomial;
        MTerm term(int(m.coefficient));
        if (m.exponent != 0) {
            MVariableList& v = term.variablesRef();
            v.append(MVariableEntry(reader.letter(), m.exponent));
            v.setNormalized(true);
        }
        term.setNormalized(true);
        sum.makeTermLeaf(std::move(term));
        return true;
    }
    if (terms.size() < 2)
        return false;
    // Last child first, as taking them one by one would, without closing up the list each time.
    sum.childArrayRef().deleteAll();
    sum.reserveChildren(int(terms.size()));
    for (const SumTerm& t : terms) {
        // The term is built in its node: a term handed to the node would be copied, list and all.
        auto* leaf = new MExpression(int(t.monomial.coefficient));
        MTerm& term = leaf->termRef();
        if (t.monomial.exponent != 0) {
            MVariableList& v = term.variablesRef();
            v.append(MVariableEntry(reader.letter(), t.monomial.exponent));
            v.setNormalized(true);
        }
        term.setNormalized(true);
        leaf->setNormalFormState(t.merged ? MExpression::NormalRaw : MExpression::NormalA);
        sum.appendChild(leaf);
    }
    sum.markRaw();
    return true;
}

} // namespace
