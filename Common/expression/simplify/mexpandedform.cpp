// The expanded normal form, built from local rewriting rules: products are multiplied out over sums,
// powers of sums expanded, like terms and factors combined, fractions of a sum put over one
// denominator, quotients reduced and rationalised, roots reduced and exact constants evaluated.
// Every rule ends by simplifying again what it changed; the normal-form state 851 is what stops a
// finished node from being worked again. Trees come from teachers and files, so every step that
// could multiply the size of a tree has a bound here.
//
// Attached objects are worked through their own parts: a matrix simplifies its cells, matrix factors
// of a product are multiplied, an evaluation bar that can be carried out is replaced by its result.

#include "expression/mcomparedside.h"
#include "expression/mexpression.h"
#include "expression/mtreewalk.h"
#include "expression/polynomial/mfactor.h"
#include "expression/simplify/mcoprimelinear.h"
#include "expression/simplify/mexactscaling.h"
#include "expression/simplify/mexactvalues.h"
#include "expression/simplify/mkeptresults.h"
#include "expression/simplify/mliketerms.h"
#include "expression/simplify/mmonomialshortcuts.h"
#include "expression/simplify/mquotientpasses.h"
#include "expression/simplify/mradicalshortcuts.h"
#include "expression/simplify/mshortcuttable.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mtrigrootsums.h"
#include "expression/simplify/mtrigshortcuts.h"
#include "expression/simplify/mwholeleaf.h"
#include "expression/simplify/mworkbudget.h"
#include "foundation/numbers/mnumeric.h"
#include "values/msymbolcode.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Terms one multiplied-out product may reach; a larger product is kept as a product of sums.
constexpr long long kMaxExpandedTerms = 2000;
// An integer power of an integer is folded only while the value stays a 32-bit integer.
constexpr long long kMaxFoldedInteger = 2147483647LL;
// Offset of the point at which the absolute values of a one-sided limit are resolved.
constexpr double kLimitSideOffset = 1e-6;

bool isLeaf(const MExpression* e)
{
    return e && e->kind() == MExpression::TermLeaf;
}

void resimplify(MExpression& e, int mode, MTransformOptions* options)
{
    e.markRaw();
    if (mode == MExpression::FactoredMode)
        e.simplifyFactored(options);
    else
        e.simplifyExpanded(options);
}

bool isNonAlgebraicKind(int kind)
{
    switch (kind) {
    case MExpression::Absolute:
    case MExpression::Root:
    case MExpression::Log:
    case MExpression::Sin:
    case MExpression::Cos:
    case MExpression::Tan:
    case MExpression::Sec:
    case MExpression::Csc:
    case MExpression::Cot:
    case MExpression::ArcSin:
    case MExpression::ArcCos:
    case MExpression::ArcTan:
    case MExpression::ArcSec:
    case MExpression::ArcCsc:
    case MExpression::ArcCot:
    case MExpression::GreatestInteger:
    case MExpression::Factorial:
    case MExpression::Permutations:
    case MExpression::Combinations:
    case MExpression::VectorVariable:
    case MExpression::Vector2D:
    case MExpression::Vector3D:
    case MExpression::Norm:
        return true;
    default:
        return false;
    }
}

// The outermost non-algebraic nodes of e (pointers into e).
void collectNonAlgebraic(const MExpression& e, std::vector<const MExpression*>& out)
{
    if (isNonAlgebraicKind(e.kind())) {
        out.push_back(&e);
        return;
    }
    for (int i = 0; i < e.childCount(); ++i)
        collectNonAlgebraic(*e.child(i), out);
}

// Asked of every sum and of every pair of its terms: told without collecting the parts.
bool holdsNonAlgebraic(const MExpression& e)
{
    if (isNonAlgebraicKind(e.kind()))
        return true;
    for (int i = 0; i < e.childCount(); ++i)
        if (holdsNonAlgebraic(*e.child(i)))
            return true;
    return false;
}

// The value of a tree of normalised real leaves without letters, sums, products and roots of a
// positive radicand, computed as evaluate() computes it (square roots to within a unit in the last
// place, far inside the tolerance the values are compared with); false for any other tree.
// The leaf case of plainConstantValue, asked in place of a call for the leaves below a node.
bool plainLeafValue(const MExpression& e, double& out)
{
    const MTerm& t = e.term();
    const MNumber& c = t.coefficientRef();
    if (!t.isNormalized() || t.variables().count() != 0 || c.isImaginary())
        return false;
    // Whole numbers, most leaves here, give the double value() gives without its call.
    if (c.kind() == MNumber::Integer) {
        out = double(c.integer());
        return true;
    }
    if (c.isUndefined())
        return false;
    out = c.value();
    return true;
}

bool plainConstantValue(const MExpression& e, double& out)
{
    switch (e.kind()) {
    case MExpression::TermLeaf:
        return plainLeafValue(e, out);
    case MExpression::Sum:
    case MExpression::Product: {
        const bool sum = e.kind() == MExpression::Sum;
        double r = sum ? 0.0 : 1.0;
        for (int i = 0; i < e.childCount(); ++i) {
            const MExpression& c = *e.child(i);
            double v = 0.0;
            if (!(c.kind() == MExpression::TermLeaf ? plainLeafValue(c, v) : plainConstantValue(c, v)))
                return false;
            r = sum ? r + v : r * v;
        }
        out = r;
        return true;
    }
    case MExpression::Root: {
        const MExpression* index = e.childCount() == 2 ? e.child(0) : nullptr;
        double n = 0.0, r = 0.0;
        if (!index || index->kind() != MExpression::TermLeaf || !plainLeafValue(*index, n)
            || index->term().coefficientRef().kind() != MNumber::Integer
            || index->term().coefficientRef().integer() < 2 || !plainConstantValue(*e.child(1), r)
            || !(r > 0.0))
            return false;
        // A square root, most of them, without the power's call.
        out = n == 2.0 ? std::sqrt(r) : std::pow(r, 1.0 / n);
        return true;
    }
    default:
        return false;
    }
}

// Two roots of constants whose values the full comparison would find apart: it says they differ
// without the walks and stacks of its own evaluation.
bool plainlyDifferentRoots(const MExpression& a, const MExpression& b)
{
    double x = 0.0, y = 0.0;
    return a.kind() == MExpression::Root && b.kind() == MExpression::Root && plainConstantValue(a, x)
        && plainConstantValue(b, y) && std::isfinite(x) && std::isfinite(y)
        && std::fabs(x - y) > 1e-6 * (1.0 + std::fabs(x) + std::fabs(y));
}

// A function of leaves without subscripts, sin(x) or log(2): no product, fraction bar, root or
// power anywhere, which plainPart tells without its walks.
bool plainFunctionOfLeaves(const MExpression& e)
{
    switch (e.kind()) {
    case MExpression::Absolute:
    case MExpression::Log:
    case MExpression::Sin:
    case MExpression::Cos:
    case MExpression::Tan:
    case MExpression::Sec:
    case MExpression::Csc:
    case MExpression::Cot:
    case MExpression::ArcSin:
    case MExpression::ArcCos:
    case MExpression::ArcTan:
    case MExpression::ArcSec:
    case MExpression::ArcCsc:
    case MExpression::ArcCot:
        break;
    default:
        return false;
    }
    for (int i = 0; i < e.childCount(); ++i) {
        const MExpression* c = e.child(i);
        if (c->kind() != MExpression::TermLeaf)
            return false;
        const MVariableList& v = c->term().variables();
        for (int k = 0; k < v.count(); ++k)
            if (v.entryAt(k).hasSubscript())
                return false;
    }
    return true;
}

// A part that the equality's collecting leaves as it is and that is no constant of roots (no
// letter, nothing imaginary, a root or power), whose values the full comparison would compare.
bool plainPart(const MExpression& e)
{
    return plainFunctionOfLeaves(e)
        || (passsteps::holdsNoProductOrQuotient(e)
            && (!passsteps::holdsRootOrPower(e) || passsteps::holdsLetter(e) || e.hasImaginary()));
}

// Two finished parts of different kinds, one of them plain: the full comparison judges them by
// their forms, which differ, and by value only when both are constants of roots, so it finds them
// unequal.
bool plainlyDifferentFinishedParts(const MExpression& a, const MExpression& b)
{
    return a.kind() != b.kind() && a.normalFormState() == MExpression::NormalA
        && b.normalFormState() == MExpression::NormalA && isNonAlgebraicKind(a.kind())
        && isNonAlgebraicKind(b.kind()) && (plainPart(a) || plainPart(b));
}

// The compared sides of the terms' parts in the merge's pair loop: a term's parts meet the parts of
// every other term, and each comparison copied, expanded and collected both again.  A term's sides
// are made at its first comparison and forgotten when the merge changes the term.
class PartSides
{
public:
    MComparedSide& of(const MExpression* term, const std::vector<const MExpression*>& parts, size_t k)
    {
        Held& held = m_sides[term];
        const unsigned long generation = MComparedSide::storeGeneration();
        if (held.sides.empty()) {
            held.sides.reserve(parts.size());
            for (const MExpression* p : parts)
                held.sides.emplace_back(*p);
        } else if (held.generation != generation) {
            // The equality's store started again: each comparison would make its copies anew.
            for (MComparedSide& side : held.sides)
                side.reset();
        }
        held.generation = generation;
        return held.sides[k];
    }
    void forget(const MExpression* term) { m_sides.erase(term); }

private:
    struct Held
    {
        unsigned long generation = 0;
        std::vector<MComparedSide> sides;
    };
    std::unordered_map<const MExpression*, Held> m_sides;
};

// The parts of the merge's terms, each term's collected once, and one class for parts alike node for
// node, coefficients to the bit: the pair loop meets the same parts in term after term, and what two
// parts' trees decide alone is one answer for their classes, looked up rather than worked out again.
class PartClasses
{
public:
    struct Parts
    {
        std::vector<const MExpression*> parts;
        // Made at the first answer looked up: -1 for a part whose answers are not kept (attached
        // objects, subscripts).
        mutable std::vector<int> classes;
        // One number for each list of classes, -1 where one of them is -1.
        mutable int signature = -1;
        mutable bool classed = false;
    };
    const Parts& of(const MExpression* term)
    {
        auto found = m_terms.find(term);
        if (found != m_terms.end())
            return found->second;
        Parts& held = m_terms[term];
        collectNonAlgebraic(*term, held.parts);
        return held;
    }
    void forget(const MExpression* term) { m_terms.erase(term); }
    // Answers are kept once the loop has compared enough parts in full to pay for the classes: parts
    // told apart by their kinds, and a small sum's few parts, are decided at once.
    void comparing()
    {
        if (!m_active && ++m_comparisons > kComparisonsBeforeKeeping)
            m_active = true;
    }
    int classAt(const Parts& p, size_t k) { return m_active ? classified(p).classes[k] : -1; }
    int signatureOf(const Parts& p) { return m_active ? classified(p).signature : -1; }
    bool active() const { return m_active; }
    // The answer of test which for parts of classes a and b (lists of classes for test 2), where one
    // is kept.
    bool kept(int which, int a, int b, bool& answer) const
    {
        const signed char cell = m_answers[which].at(a, b);
        answer = cell == 1;
        return cell >= 0;
    }
    void keep(int which, int a, int b, bool answer) { m_answers[which].set(a, b, answer); }

private:
    static constexpr int kComparisonsBeforeKeeping = 64;
    const Parts& classified(const Parts& held)
    {
        if (held.classed)
            return held;
        held.classed = true;
        held.classes.reserve(held.parts.size());
        for (const MExpression* p : held.parts)
            held.classes.push_back(classOf(*p));
        if (std::find(held.classes.begin(), held.classes.end(), -1) == held.classes.end())
            held.signature = m_signatures.emplace(held.classes, int(m_signatures.size())).first->second;
        return held;
    }

    // Answers by the two numbers, in a square that grows with them: looked up at every pair of parts
    // and terms, it must cost less than the tests it saves.  Numbers past the bound are not kept.
    // The cells of one second number lie together: the pair loop holds it while the first runs.
    class AnswerTable
    {
    public:
        signed char at(int a, int b) const
        {
            return a >= 0 && b >= 0 && a < m_side && b < m_side
                ? m_cells[size_t(b) * size_t(m_side) + size_t(a)]
                : -1;
        }
        void set(int a, int b, bool answer)
        {
            if (a < 0 || b < 0 || a >= kMaxSide || b >= kMaxSide)
                return;
            if (a >= m_side || b >= m_side)
                grow(std::max(a, b) + 1);
            m_cells[size_t(b) * size_t(m_side) + size_t(a)] = answer ? 1 : 0;
        }

    private:
        static constexpr int kMaxSide = 2048;
        void grow(int needed)
        {
            int side = std::max(16, m_side);
            while (side < needed)
                side *= 2;
            std::vector<signed char> cells(size_t(side) * size_t(side), -1);
            for (int a = 0; a < m_side; ++a)
                std::copy_n(&m_cells[size_t(a) * size_t(m_side)], m_side, &cells[size_t(a) * size_t(side)]);
            m_cells.swap(cells);
            m_side = side;
        }
        std::vector<signed char> m_cells;
        int m_side = 0;
    };

    static void mix(quint64& h, quint64 v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
    static quint64 bitsOf(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }
    static quint64 hashOf(const MExpression& e)
    {
        quint64 h = quint64(e.kind());
        mix(h, quint64(e.normalFormState()));
        mix(h, quint64(e.childCount()));
        if (e.kind() == MExpression::TermLeaf) {
            mix(h, bitsOf(e.term().coefficientRef().value()));
            const MVariableList& v = e.term().variables();
            for (int i = 0; i < v.count(); ++i)
                mix(h, quint64(quint8(v.entryAt(i).symbol())) << 32 | quint32(v.entryAt(i).exponent()));
        }
        for (int i = 0; i < e.childCount(); ++i)
            mix(h, hashOf(*e.child(i)));
        return h;
    }
    int classOf(const MExpression& part)
    {
        if (!MComparedSide::alike(part, part))
            return -1;
        const quint64 h = hashOf(part);
        const auto range = m_byHash.equal_range(h);
        for (auto it = range.first; it != range.second; ++it) {
            const MExpression& other = *m_classes[size_t(it->second)];
            if (MComparedSide::alike(part, other))
                return it->second;
        }
        const int made = int(m_classes.size());
        m_classes.push_back(std::make_unique<MExpression>(part));
        m_byHash.emplace(h, made);
        return made;
    }

    std::unordered_map<const MExpression*, Parts> m_terms;
    // A copy of each class's first part: the term it came from may be merged away.
    std::vector<std::unique_ptr<MExpression>> m_classes;
    std::unordered_multimap<quint64, int> m_byHash;
    std::map<std::vector<int>, int> m_signatures;
    AnswerTable m_answers[3];
    int m_comparisons = 0;
    bool m_active = false;
};

// Part j of from (of term tf) equal to part k of in (of ti); what the two trees decide alone is kept
// by class, and only the rest is compared through the held sides, which make forms and spend steps.
bool samePart(const MExpression* tf, const PartClasses::Parts& from, size_t j, const MExpression* ti,
    const PartClasses::Parts& in, size_t k, PartSides& sides, PartClasses& classes, bool& decidedAlone)
{
    const int a = classes.classAt(from, j), b = classes.classAt(in, k);
    bool same = false;
    if (classes.kept(0, a, b, same))
        return same;
    const MExpression& p = *from.parts[j];
    const MExpression& q = *in.parts[k];
    if (plainlyDifferentRoots(p, q) || plainlyDifferentFinishedParts(p, q)) {
        classes.keep(0, a, b, false);
        return false;
    }
    classes.comparing();
    bool treesAlone = false;
    same = sameValue(sides.of(tf, from.parts, j), sides.of(ti, in.parts, k), treesAlone);
    if (treesAlone)
        classes.keep(0, a, b, same);
    else
        decidedAlone = false;
    return same;
}

// Every part of a (the parts of term ta) has an equal one in b (of tb), and the other way round.
// Where every comparison was decided by the trees alone, so is the answer for the two lists.
// sa and sb are the signatures of a and b as signatureOf gives them.
bool sameParts(const MExpression* ta, const PartClasses::Parts& a, int sa, const MExpression* tb,
    const PartClasses::Parts& b, int sb, PartSides& sides, PartClasses& classes)
{
    bool same = false;
    if (classes.kept(2, sa, sb, same))
        return same;
    bool decidedAlone = true;
    auto covered = [&](const MExpression* tf, const PartClasses::Parts& from, const MExpression* ti,
                       const PartClasses::Parts& in) {
        for (size_t j = 0; j < from.parts.size(); ++j) {
            bool found = false;
            for (size_t k = 0; k < in.parts.size() && !found; ++k)
                found = samePart(tf, from, j, ti, in, k, sides, classes, decidedAlone);
            if (!found)
                return false;
        }
        return true;
    };
    same = covered(ta, a, tb, b) && covered(tb, b, ta, a);
    if (decidedAlone)
        classes.keep(2, sa, sb, same);
    return same;
}

// Every part of b is of another kind than a's first and told from it by its finished form alone:
// sameParts would find no match for that part without comparing two parts in full (which simplifies
// copies and spends steps), so the two are not like terms; nor are they terms over one root, whose
// parts are alike.
// p is a's first part, first its class as classAt gives it.
bool firstPartPlainlyApart(const MExpression& p, int first, const PartClasses::Parts& b, PartClasses& classes)
{
    for (size_t k = 0; k < b.parts.size(); ++k) {
        bool apart = false;
        const int other = classes.classAt(b, k);
        if (!classes.kept(1, first, other, apart)) {
            apart = plainlyDifferentFinishedParts(p, *b.parts[k]);
            classes.keep(1, first, other, apart);
        }
        if (!apart)
            return false;
    }
    return true;
}

// What the answers kept by class already tell of the parts of one term (term i of the pair loop):
// for a part's class, whether sameParts' search among the term's parts would find an equal one, or
// none, by lookups alone.  A term that sameParts would find unlike term i by such lookups, each
// search in its order, is passed over without them.
class KeptMatches
{
public:
    void nextTerm() { ++m_round; }
    void of(const PartClasses::Parts& in) { m_in = &in; }
    // The searches of sameParts from parts of these classes, and then back from in's parts, end
    // at a part found in none of the other term's by kept answers, every part before it found by them.
    bool unlike(const int* from, size_t count, PartClasses& classes)
    {
        for (size_t j = 0; j < count; ++j) {
            const signed char found = match(from[j], classes);
            if (found != kFound)
                return found == kNone;
        }
        for (size_t k = 0; k < m_in->parts.size(); ++k) {
            const int c = classes.classAt(*m_in, k);
            if (c < 0)
                return false;
            signed char found = kNone;
            for (size_t j = 0; j < count && found == kNone; ++j) {
                bool same = false;
                if (!classes.kept(0, c, from[j], same))
                    return false;
                if (same)
                    found = kFound;
            }
            if (found == kNone)
                return true;
        }
        return false;
    }

private:
    static constexpr signed char kUnknown = 0, kFound = 1, kNone = 2;
    signed char match(int c, PartClasses& classes)
    {
        if (c < 0)
            return kUnknown;
        if (size_t(c) < m_rounds.size() && m_rounds[size_t(c)] == m_round)
            return m_matches[size_t(c)];
        signed char found = kNone;
        for (size_t k = 0; k < m_in->parts.size() && found == kNone; ++k) {
            bool same = false;
            if (!classes.kept(0, c, classes.classAt(*m_in, k), same))
                found = kUnknown;
            else if (same)
                found = kFound;
        }
        // An answer kept later could settle an unknown one: only settled ones are held.
        if (found != kUnknown) {
            if (size_t(c) >= m_rounds.size()) {
                m_rounds.resize(size_t(c) + 1, 0);
                m_matches.resize(size_t(c) + 1, kUnknown);
            }
            m_rounds[size_t(c)] = m_round;
            m_matches[size_t(c)] = found;
        }
        return found;
    }
    const PartClasses::Parts* m_in = nullptr;
    std::vector<unsigned> m_rounds;
    std::vector<signed char> m_matches;
    unsigned m_round = 1;
};

// Sets the coefficient of every term leaf reached through products and quotients to 1.
void unitCoefficients(MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf) {
        MTerm t = e.term().variablePart(false, false);
        if (e.term().coefficientRef().isImaginary())
            t *= MTerm(MNumber(1, true));
        t.setNormalized(false);
        t.normalize(MTransformOp::ExpandedForm);
        e.setTerm(t);
        return;
    }
    if (e.kind() == MExpression::Product || e.kind() == MExpression::Quotient)
        for (int i = 0; i < e.childCount(); ++i)
            unitCoefficients(*e.child(i));
}

// The factors of a term that are not the unit leaf.
std::vector<const MExpression*> shapeFactors(const MExpression& e)
{
    std::vector<const MExpression*> out;
    if (e.kind() == MExpression::Product) {
        for (int i = 0; i < e.childCount(); ++i)
            if (!e.child(i)->equalsInteger(1))
                out.push_back(e.child(i));
    } else if (!e.equalsInteger(1)) {
        out.push_back(&e);
    }
    return out;
}

// The shape two like terms share: the term with its coefficients set to 1 and unit factors gone.
MExpression shapeOf(const MExpression& e)
{
    MExpression copy(e);
    unitCoefficients(copy);
    if (copy.kind() == MExpression::Product) {
        for (int i = copy.childCount() - 1; i >= 0 && copy.childCount() > 1; --i)
            if (copy.child(i)->equalsInteger(1))
                delete copy.takeChild(i);
        copy.unwrapSingleChild();
    }
    copy.markRaw();
    return copy;
}

// Work steps the gcd search takes on two coprime binomials c x + k in one letter.
constexpr long kLinearGcdSteps = 41;

// a and b each become their cofactor of their greatest common divisor.
void reduceByCommonFactor(MExpression& a, MExpression& b)
{
    a.markRaw();
    b.markRaw();
    a.simplifyFactored(nullptr);
    b.simplifyFactored(nullptr);
    if (!a.isValid() || !b.isValid())
        return;
    MExpression g;
    expressionGcd(g, a, b);
    if (!g.isValid() || g.equalsInteger(1) || g.equalsInteger(0))
        return;
    g.markRaw();
    g.simplifyFactored(nullptr);
    if (!g.isValid() || g.equalsInteger(1) || g.equalsInteger(0))
        return;
    for (MExpression* side : {&a, &b}) {
        MExpression q = *side / g;
        q.cancelQuotientFactors(nullptr);
        q.reduceCoefficients();
        q.dropUnitFactors();
        *side = std::move(q);
    }
}

// The exact integer value of base^exponent for integer leaves and a non-negative exponent; false
// when either is not a plain integer or the value leaves the 32-bit range.
bool integerPowerValue(const MExpression& base, const MExpression& exponent, long long& out, bool& undefined)
{
    undefined = false;
    int b = 0, n = 0;
    if (!isLeaf(&base) || !isLeaf(&exponent) || !base.term().isPlainInteger()
        || !exponent.term().isPlainInteger() || !base.toInteger(b) || !exponent.toInteger(n) || n < 0)
        return false;
    if (n == 0) {
        undefined = b == 0;
        out = 1;
        return true;
    }
    if (b == 0 || b == 1) {
        out = b;
        return true;
    }
    if (b == -1) {
        out = n % 2 == 0 ? 1 : -1;
        return true;
    }
    // |b| >= 2 doubles the value each round, so the loop ends within 32 rounds.
    long long value = 1;
    for (int k = 0; k < n; ++k) {
        value *= b;
        if (value > kMaxFoldedInteger || value < -kMaxFoldedInteger)
            return false;
    }
    out = value;
    return true;
}

// Terms the node has as a sum (1 for any other node).
long long termCount(const MExpression& e)
{
    return e.kind() == MExpression::Sum ? e.childCount() : 1;
}

// The letters variableLetters(false, false) gives for e, the letters whose exponents over its leaves
// do not add up to 0, found without multiplying the leaves' terms (which allocated for each leaf of a
// sum of thousands); the product's own way where a subscript, i or a vast exponent takes its rules.
QByteArray lettersOf(const MExpression& e)
{
    constexpr long long kPlainExponent = 1 << 16, kPlainTotal = 1 << 30;
    long long net[256] = {};
    const bool plain = !treewalk::anyNode(e, [&net](const MExpression& n) {
        if (n.kind() != MExpression::TermLeaf)
            return false;
        const MVariableList& v = n.term().variables();
        for (int k = 0; k < v.count(); ++k) {
            const MVariableEntry& x = v.entryAt(k);
            long long& total = net[quint8(x.symbol())];
            total += x.exponent();
            if (x.hasSubscript() || x.symbol() == 'i' || x.exponent() > kPlainExponent
                || x.exponent() < -kPlainExponent || total > kPlainTotal || total < -kPlainTotal)
                return true;
        }
        return false;
    });
    if (!plain)
        return e.variableLetters(false, false);
    QByteArray letters;
    for (int c = 0; c < 256; ++c)
        if (net[c] != 0)
            letters += char(c);
    return letters;
}

// The term count of a product whose sums have letters no other sum has (a sum in one letter each,
// say); 0 when two sums share a letter, so that like terms may combine.
long long disjointSumTerms(const MExpression& product)
{
    long long terms = 1;
    for (int i = 0; i < product.childCount() && terms <= kMaxExpandedTerms; ++i)
        terms *= termCount(*product.child(i));
    // Within the bound the letters need no look: the product is multiplied out either way.
    if (terms <= kMaxExpandedTerms)
        return terms;
    QByteArray seen;
    for (int i = 0; i < product.childCount(); ++i) {
        const MExpression& f = *product.child(i);
        if (f.kind() != MExpression::Sum)
            continue;
        // Only which letters, not their order, counts here.
        const QByteArray letters = lettersOf(f);
        // Constant sums can combine too (the square root of 2 times itself).
        if (letters.isEmpty())
            return 0;
        for (const char c : letters)
            if (seen.contains(c))
                return 0;
        seen += letters;
    }
    return terms;
}

// The walk of cancelAcross over one numerator factor. A factor cancelled away becomes the integer 1.
bool cancelFactorAcross(MExpression& factor, MExpression& denominator);

// The denominator's factors as pointers into it.
std::vector<MExpression*> sideFactorPointers(MExpression& side)
{
    std::vector<MExpression*> out;
    if (side.kind() == MExpression::Product) {
        for (int i = 0; i < side.childCount(); ++i)
            out.push_back(side.child(i));
    } else {
        out.push_back(&side);
    }
    return out;
}

// The base and exponent of a factor: a power gives its children, anything else itself to the power 1.
const MExpression* baseOf(const MExpression& f, MExpression& exponent)
{
    if (f.kind() == MExpression::Power && f.childCount() == 2) {
        exponent = *f.child(1);
        return f.child(0);
    }
    exponent = MExpression(1);
    return &f;
}

void becomePower(MExpression& node, const MExpression& base, const MExpression& exponent)
{
    MExpression power(MExpression::Power, new MExpression(base), new MExpression(exponent));
    power.markRaw();
    node = std::move(power);
}

// numerator factor b^k against the denominator: a factor with the same base gives b^(k - m).
bool cancelPowerAcross(MExpression& factor, MExpression& denominator)
{
    MExpression k;
    const MExpression* base = baseOf(factor, k);
    for (MExpression* d : sideFactorPointers(denominator)) {
        if (d->kind() == MExpression::TermLeaf)
            continue;
        MExpression m;
        const MExpression* other = baseOf(*d, m);
        if (!(*other == *base))
            continue;
        const MExpression keptBase(*base);
        becomePower(factor, keptBase, k - m);
        *d = MExpression(1);
        denominator.markRaw();
        return true;
    }
    return false;
}

bool cancelTermAcross(MExpression& factor, MExpression& denominator)
{
    bool changed = false;
    MTerm rest = factor.term();
    MPointerArray<MExpression> moved;
    for (MExpression* d : sideFactorPointers(denominator)) {
        if (d->kind() == MExpression::TermLeaf) {
            // Letter against letter: the smaller exponent goes from both terms.
            MTerm top = rest, bottom = d->term();
            const MVariableList vars = top.variables();
            bool hit = false;
            for (int i = 0; i < vars.count(); ++i) {
                MVariableEntry v(vars.entryAt(i));
                MVariableList below = bottom.variables();
                const int b = below.exponentOf(v);
                const int a = v.exponent();
                if (b == 0 || a == 0 || (a > 0) != (b > 0))
                    continue;
                const int common = std::abs(a) < std::abs(b) ? a : b;
                MVariableEntry ta(v), tb(v);
                ta.setExponent(a - common);
                tb.setExponent(b - common);
                top.setVariable(ta);
                bottom.setVariable(tb);
                hit = true;
            }
            if (hit) {
                top.setNormalized(false);
                top.normalize(MTransformOp::ExpandedForm);
                bottom.setNormalized(false);
                bottom.normalize(MTransformOp::ExpandedForm);
                rest = top;
                d->setTerm(bottom);
                d->markRaw();
                denominator.markRaw();
                changed = true;
            }
            continue;
        }
        // A letter power of the term against a power node whose base is that letter.
        MExpression m;
        const MExpression* base = baseOf(*d, m);
        if (base->kind() != MExpression::TermLeaf)
            continue;
        const MVariableList vars = rest.variables();
        for (int i = 0; i < vars.count(); ++i) {
            MVariableEntry v(vars.entryAt(i));
            const int a = v.exponent();
            MVariableEntry unit(v);
            unit.setExponent(1);
            const MExpression letter {MTerm(MNumber(1), unit)};
            if (!(*base == letter))
                continue;
            auto* power = new MExpression;
            becomePower(*power, letter, MExpression(a) - m);
            moved.append(power);
            unit.setExponent(0);
            rest.setVariable(unit);
            rest.setNormalized(false);
            rest.normalize(MTransformOp::ExpandedForm);
            *d = MExpression(1);
            denominator.markRaw();
            changed = true;
            break;
        }
    }
    if (!changed)
        return false;
    MExpression product(MExpression::Product, new MExpression(rest), nullptr);
    for (MExpression* p : moved)
        product.appendChild(p);
    moved.clear();
    product.markRaw();
    factor = std::move(product);
    return true;
}

bool cancelFactorAcross(MExpression& factor, MExpression& denominator)
{
    switch (factor.kind()) {
    case MExpression::Product: {
        bool changed = false;
        for (int i = 0; i < factor.childCount(); ++i)
            changed = cancelFactorAcross(*factor.child(i), denominator) || changed;
        if (changed)
            factor.markRaw();
        return changed;
    }
    case MExpression::TermLeaf:
        return cancelTermAcross(factor, denominator);
    case MExpression::Power:
        return cancelPowerAcross(factor, denominator);
    default:
        break;
    }
    // Any other factor f cancels f^1 against an equal factor or a power of it.
    for (MExpression* d : sideFactorPointers(denominator)) {
        MExpression m;
        const MExpression* base = baseOf(*d, m);
        if (!(*base == factor))
            continue;
        if (d->kind() == MExpression::Power) {
            const MExpression keptBase(*base);
            becomePower(*d, keptBase, m - MExpression(1));
        } else {
            *d = MExpression(1);
        }
        factor = MExpression(1);
        denominator.markRaw();
        return true;
    }
    return false;
}

bool fitsCancelAcross(const MExpression& e)
{
    return e.kind() == MExpression::Power || e.kind() == MExpression::Product
        || e.kind() == MExpression::TermLeaf;
}

bool holdsInfinity(const MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf)
        return e.term().exponentOf(static_cast<char>(SymbolInfinity)) != 0;
    for (int i = 0; i < e.childCount(); ++i)
        if (holdsInfinity(*e.child(i)))
            return true;
    return false;
}

bool holdsGreatestIntegerOfVariable(const MExpression& e)
{
    if (e.kind() == MExpression::GreatestInteger && e.hasVariables(false))
        return true;
    for (int i = 0; i < e.childCount(); ++i)
        if (holdsGreatestIntegerOfVariable(*e.child(i)))
            return true;
    return false;
}

// The exact angle of an inverse trigonometric node whose argument has no variables.
bool exactInverseTrigValue(const MExpression& node, MExpression& out)
{
    if (node.childCount() != 1 || node.child(0)->hasVariables(true))
        return false;
    const int code = trigNameIndex(MExpression::inverseTrigKind(node.kind()));
    if (code < 0)
        return false;
    double degrees = 0.0;
    bool badCode = false;
    if (!exactInverseTrig(code, degrees, *node.child(0), &badCode) || badCode)
        return false;
    if (node.angleUnit() == MExpression::Degrees)
        out = MExpression(degrees);
    else if (node.angleUnit() == MExpression::Radians)
        out = degreesAsPiMultiple(degrees);
    else
        return false;
    out.markRaw();
    return true;
}

// Some absolute value of e has an argument that is about 0 with letter bound to value.
bool absoluteVanishesAt(const MExpression& e, char letter, double value)
{
    if (e.kind() == MExpression::Absolute && e.childCount() == 1) {
        double v = 0.0;
        if (e.child(0)->evaluate(v, letter, value) && std::fabs(v) < 1e-9)
            return true;
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (absoluteVanishesAt(*e.child(i), letter, value))
            return true;
    return false;
}

// Two roots of one even index whose radicands differ by a positive number factor (ratio, b over a),
// the radicands holding a letter.
bool evenRootsOfOneRadicand(
    const MExpression& a, const MExpression& b, MExpression& ratio, MTransformOptions* options)
{
    int n = 0;
    if (!a.child(0)->toInteger(n) || n % 2 != 0 || !a.child(1)->hasVariables(false))
        return false;
    ratio = *b.child(1) / *a.child(1);
    ratio.markRaw();
    ratio.simplifyExpanded(options);
    if (ratio.kind() != MExpression::TermLeaf || ratio.term().hasVariables(true))
        return false;
    const MNumber& c = ratio.term().coefficientRef();
    return c.isReal() && !c.isUndefined() && !c.isNegative() && !c.isZero();
}

// A factor whose sign does not depend on its letters: a number, a term whose letters are pi, e or
// even powers, an absolute value, an even power.
bool hasKnownSign(const MExpression& f)
{
    int n = 0;
    switch (f.kind()) {
    case MExpression::TermLeaf: {
        const MVariableList& vars = f.term().variables();
        for (int i = 0; i < vars.count(); ++i) {
            const MVariableEntry& v = vars.entryAt(i);
            if (!v.isPlain(SymbolPi) && !v.isPlain('e') && v.exponent() % 2 != 0)
                return false;
        }
        return !f.term().isImaginary();
    }
    case MExpression::Absolute:
        return true;
    case MExpression::Power:
        return f.childCount() == 2 && f.child(1)->toInteger(n) && n % 2 == 0;
    default:
        return false;
    }
}

bool isNegativeLeaf(const MExpression& f)
{
    if (f.kind() != MExpression::TermLeaf)
        return false;
    const MNumber& c = f.term().coefficientRef();
    return c.isReal() && !c.isUndefined() && c.isNegative();
}

// a/b + c/d for quotients of number leaves, by the numbers' own sum (exact while it fits, else the
// real value); false for other quotients or when the sum is undefined.
// The record of a tree built from whole numbers and fractions alone (no letters, no pi, e or i),
// every field the simplifiers read included; false for any other tree.
bool appendConstantRecord(const MExpression& e, std::string& key, bool root)
{
    if (MExpression::isAttachedKind(e.kind()))
        return false;
    const int fields[]
        = {e.kind(), e.quotientStyle(), e.displayOption2(), e.displayOption3(), e.displayOption4(),
            e.angleUnit(), root ? int(MExpression::NormalRaw) : e.normalFormState(), e.childCount()};
    key.append(reinterpret_cast<const char*>(fields), sizeof fields);
    if (e.kind() == MExpression::TermLeaf) {
        const MTerm& t = e.term();
        const MNumber& c = t.coefficientRef();
        if (t.variables().count() != 0 || c.isImaginary()
            || (c.kind() != MNumber::Integer && c.kind() != MNumber::Fraction && c.kind() != MNumber::Mixed))
            return false;
        const int number[]
            = {c.kind(), c.integer(), c.numerator(), c.denominator(), t.isNormalized() ? 1 : 0};
        key.append(reinterpret_cast<const char*>(number), sizeof number);
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (!appendConstantRecord(*e.child(i), key, false))
            return false;
    return true;
}

// Most radicands kept per thread before the store starts again.
constexpr size_t kMaxKnownRadicands = 2048;

// The factored form of a radicand in place.  The nested radicands of exact values (2 - root(2) under
// the root of cos 112.5) are factored again at every level that rewrites their root, by the common
// factor search as well; a radicand of numbers alone keeps its form per thread, with the options it
// was made under.
void factorRadicand(MExpression& radicand, MTransformOptions* options)
{
    std::string key;
    bool keyed = !options || options->isUnlimited();
    if (keyed) {
        const MTransformOptions used = options ? *options : MTransformOptions();
        const int fields[] = {used.exponentsToRoots, used.distributeOverProducts, used.distributeOverTerms,
            used.expandPowersOfSums, used.exponentOperation, used.separateQuotientParts, used.quotientStep,
            used.absForEvenRoots, used.factoringOption};
        key.append(reinterpret_cast<const char*>(fields), sizeof fields);
        keyed = appendConstantRecord(radicand, key, true);
    }
    thread_local std::unordered_map<std::string, MExpression> known;
    if (keyed) {
        const auto found = known.find(key);
        if (found != known.end()) {
            radicand = found->second;
            return;
        }
    }
    radicand.markRaw();
    MKeptResult::factorRadicand(radicand, options);
    // Made after the work budget ran out, the form may be the refusal: not kept.
    if (keyed && radicand.isValid() && MWorkBudget::spend(0)) {
        if (known.size() >= kMaxKnownRadicands)
            known.clear();
        known.emplace(std::move(key), radicand);
        noteKeptWork();
    }
}

// A number that exact arithmetic could only round: a real at or past 2^63 without its exact value.
// Cross-multiplied whole parts that leave 64 bits come out as such reals.
bool holdsRoundedWideNumber(const MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf) {
        const MNumber& c = e.term().coefficientRef();
        return c.kind() == MNumber::Real && !c.isWideExact() && std::fabs(c.real()) >= 9223372036854775808.0;
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (holdsRoundedWideNumber(*e.child(i)))
            return true;
    return false;
}

bool addNumberQuotients(const MExpression& first, const MExpression& second, MNumber& out)
{
    const auto numberOf = [](const MExpression& q, MNumber& n) {
        if (q.kind() != MExpression::Quotient || q.childCount() != 2)
            return false;
        const MExpression& top = *q.child(0);
        const MExpression& bottom = *q.child(1);
        if (top.kind() != MExpression::TermLeaf || bottom.kind() != MExpression::TermLeaf
            || top.term().hasVariables(true) || bottom.term().hasVariables(true))
            return false;
        n = top.term().coefficientRef() / bottom.term().coefficientRef();
        return !n.isUndefined();
    };
    MNumber a, b;
    return numberOf(first, a) && numberOf(second, b) && addNumbers(a, b, out) && !out.isUndefined();
}

bool mergeNonAlgebraicLikeTerms(MExpression& sum, bool shortcut);
bool mergeNonAlgebraicPairs(MExpression& sum, bool shortcut);
bool radicalShortcut(const MTransformOptions* options);

// The like-term scan after the merge; where neither it nor the scan before changed anything, the
// scan would find nothing again, and only its steps are spent.
void secondLikeTermScan(MExpression& sum, bool changed)
{
    if (changed)
        sum.combineLikeTerms();
    else
        spendLikeTermScan(sum);
}

// A root of a whole number or of a plain letter (x, not e, i or pi) under a whole index, both
// already simplified.
bool isWholeRoot(const MExpression& e)
{
    if (e.kind() != MExpression::Root || e.childCount() != 2)
        return false;
    for (int i = 0; i < 2; ++i) {
        const MExpression& part = *e.child(i);
        if (part.kind() != MExpression::TermLeaf || part.normalFormState() != MExpression::NormalA)
            return false;
        const MTerm& t = part.term();
        const MNumber& n = t.coefficientRef();
        if (n.kind() != MNumber::Integer || n.isImaginary() || n.isUndefined())
            return false;
        if (i == 1 && t.variables().count() == 1) {
            const MVariableEntry& v = t.variables().entryAt(0);
            const char x = v.symbol();
            if (n.integer() != 1 || v.hasSubscript() || v.exponent() != 1
                || !((x >= 'a' && x <= 'z') || (x >= 'A' && x <= 'Z')) || x == 'e' || x == 'i'
                || !t.isNormalized())
                return false;
            continue;
        }
        if (t.variables().count() != 0 || n.integer() < 2)
            return false;
    }
    return true;
}

// Two roots isWholeRoot accepted are identical trees exactly when their whole index and radicand
// agree: their leaves are normalised plain numbers or one plain letter.
bool sameWholeRoot(const MExpression& a, const MExpression& b)
{
    for (int i = 0; i < 2; ++i) {
        const MTerm& s = a.child(i)->term();
        const MTerm& t = b.child(i)->term();
        if (s.coefficientRef().integer() != t.coefficientRef().integer()
            || s.variables().count() != t.variables().count()
            || (s.variables().count() == 1
                && s.variables().entryAt(0).symbol() != t.variables().entryAt(0).symbol()))
            return false;
    }
    return true;
}

// c R or R alone, c a whole number other than 0 and 1 (a unit factor takes other steps), small
// enough that sums of two stay exact.
bool splitRadicalTerm(const MExpression& t, const MExpression*& coefficient, const MExpression*& root)
{
    coefficient = nullptr;
    root = &t;
    if (t.kind() == MExpression::Product) {
        if (t.childCount() != 2 || t.child(0)->kind() != MExpression::TermLeaf)
            return false;
        const MTerm& c = t.child(0)->term();
        const MNumber& n = c.coefficientRef();
        if (c.variables().count() != 0 || n.kind() != MNumber::Integer || n.isImaginary() || n.isUndefined()
            || n.integer() == 0 || n.integer() == 1 || n.integer() > (1 << 28) || n.integer() < -(1 << 28))
            return false;
        coefficient = t.child(0);
        root = t.child(1);
    }
    return isWholeRoot(*root);
}

// Work steps the gcd search and the two divisions take on c R and d R, found by counting them: a
// part already in the factored form (state 852) is not simplified again, and a coefficient equal to
// the common divisor leaves a quotient of 1 that takes more rules.
long likeRadicalSteps(const MExpression* ca, const MExpression* ra, const MExpression* cb,
    const MExpression* rb, bool identical, long long common)
{
    if (identical)
        return 12;
    if (!ca || !cb) {
        const MExpression* c = ca ? ca : cb;
        const MExpression* r = ca ? ra : rb;
        return 18 - (r->normalFormState() == MExpression::NormalB ? 4 : 0)
            - (c->normalFormState() == MExpression::NormalB ? 1 : 0);
    }
    long steps = 16;
    for (const auto& [c, r] : {std::pair(ca, ra), std::pair(cb, rb)}) {
        steps -= r->normalFormState() == MExpression::NormalB ? 4 : 0;
        steps -= c->normalFormState() == MExpression::NormalB ? 1 : 0;
        steps += c->term().coefficientRef().integer() == common ? 4 : 0;
    }
    return steps;
}

// Two terms c R and d R over one root of a whole number, c or d whole or missing, as the shortcut
// of likeRadicalTerms takes them.
bool overOneWholeRoot(const MExpression& a, const MExpression& b)
{
    const MExpression *ca = nullptr, *ra = nullptr, *cb = nullptr, *rb = nullptr;
    return splitRadicalTerm(a, ca, ra) && splitRadicalTerm(b, cb, rb) && sameWholeRoot(*ra, *rb);
}

// Two terms c R and d R over one root of a whole number (c or d may be missing, for 1): their
// common divisor g (left empty where u + v is 0) and the coefficients u and v left over, node for
// node and step for step as the gcd search and the divisions by g find them, without either.
bool likeRadicalTerms(const MExpression& a, const MExpression& b, MExpression& g, int& u, int& v)
{
    const MExpression *ca = nullptr, *ra = nullptr, *cb = nullptr, *rb = nullptr;
    if (!splitRadicalTerm(a, ca, ra) || !splitRadicalTerm(b, cb, rb) || !sameWholeRoot(*ra, *rb))
        return false;
    const long long x = ca ? ca->term().coefficientRef().integer() : 1;
    const long long y = cb ? cb->term().coefficientRef().integer() : 1;
    // Over one root, the terms are identical exactly when both or neither have a coefficient and
    // the whole coefficients agree.
    const bool identical = !ca == !cb && x == y;
    // Of two whole coefficients the term gcd is the positive gcd of their values.
    const long long common = !identical && ca && cb ? std::gcd(x, y) : 1;
    const long start = MWorkBudget::steps();
    const long steps = likeRadicalSteps(ca, ra, cb, rb, identical, common);
    if (identical) {
        g = a;
        u = 1;
        v = 1;
    } else if (x / common + y / common == 0) {
        // The terms cancel: the merge drops both and never asks for the divisor.
        u = int(x / common);
        v = int(y / common);
    } else {
        // The gcd takes its root from the shorter factor list, the first one when they are as long.
        MExpression root(ca && !cb ? *rb : *ra);
        // A simplified root of a reduced number comes back from the factored form as it is.
        if (root.normalFormState() == MExpression::NormalRaw) {
            root.simplifyFactored(nullptr);
        } else {
            root.setNormalFormState(MExpression::NormalB);
        }
        if (common == 1) {
            g = std::move(root);
        } else {
            MExpression product(MExpression::Product, nullptr, nullptr);
            MTerm commonTerm {MNumber(int(common))};
            commonTerm.normalize();
            product.appendChild(new MExpression(commonTerm));
            product.appendChild(new MExpression(std::move(root)));
            g = std::move(product);
        }
        g.markRaw();
        u = int(x / common);
        v = int(y / common);
    }
    MWorkBudget::spend(steps - (MWorkBudget::steps() - start));
    return true;
}

// s g for the whole s (not 0) and the g likeRadicalTerms gave, node for node as the unit factor
// drop, the nested product merge and the leaf product leave the scratch product s g, without it.
MExpression* likeRadicalMultiple(MExpression& s, MExpression& g)
{
    // The factored form gave back no root, only the illegal node, as a spent budget ended it:
    // the refusal goes up in the merged term's place.
    if (g.kind() == MExpression::Illegal)
        return new MExpression(std::move(g));
    const bool unit = s.equalsInteger(1);
    if (g.kind() == MExpression::Root) {
        if (!unit)
            return new MExpression(
                MExpression::Product, new MExpression(std::move(s)), new MExpression(std::move(g)));
        // The product's single factor hoisted takes its fields, not its term.
        MExpression* node = new MExpression(std::move(g));
        node->setTerm(MTerm());
        node->markRaw();
        return node;
    }
    // g is c R with c the common whole divisor.
    if (!unit) {
        MTerm product = s.term();
        product *= g.child(0)->term();
        s.setTerm(product);
        s.markRaw();
        g.replaceChild(0, new MExpression(std::move(s)));
    }
    g.markRaw();
    return new MExpression(std::move(g));
}

// The look a new node takes: a node of another look must keep it, so it is not rebuilt here.
bool newNodeLook(const MExpression& e)
{
    return e.quotientStyle() == MExpression::QuotientStacked && e.displayOption2() == MExpression::ProductDot
        && e.displayOption3() == MExpression::NegativeConstantsPlain
        && e.displayOption4() == MExpression::ImaginaryPlain && e.angleUnit() == MExpression::Degrees;
}

// c R + d R with two coefficients that do not cancel, merged into the first term's own nodes: the
// same nodes, states and steps as likeRadicalTerms and likeRadicalMultiple give, without the copy of
// R (or of the whole term where c = d), the scratch divisor and the replaced nodes. False, with
// nothing done, where a node of its own look, a raw root or a coefficient sum of 0 or 1 takes the
// general way.
bool mergeLikeRadicalsInPlace(MExpression& a, const MExpression& b)
{
    const MExpression *ca = nullptr, *ra = nullptr, *cb = nullptr, *rb = nullptr;
    if (!splitRadicalTerm(a, ca, ra) || !splitRadicalTerm(b, cb, rb) || !sameWholeRoot(*ra, *rb)
        || ra->normalFormState() == MExpression::NormalRaw || !newNodeLook(a))
        return false;
    if (!ca) {
        // R + d R: the whole 1 + d times R, which the general way builds around a copy of R left raw.
        const int s = cb ? 1 + cb->term().coefficientRef().integer() : 0;
        if (s == 0)
            return false;
        MWorkBudget::spend(likeRadicalSteps(ca, ra, cb, rb, false, 1));
        auto* root = new MExpression(std::move(a));
        root->markRaw();
        a = MExpression(MExpression::Product, new MExpression(s), root);
        a.markRaw();
        return true;
    }
    if (!newNodeLook(*ca))
        return false;
    const long long x = ca->term().coefficientRef().integer();
    // R alone counts 1, and is never identical to c R.
    const long long y = cb ? cb->term().coefficientRef().integer() : 1;
    if (x == y && cb) {
        // Identical terms: the first with its coefficient doubled, as the copy of it would be.
        MWorkBudget::spend(likeRadicalSteps(ca, ra, cb, rb, true, 1));
        MTerm doubled {2};
        doubled *= ca->term();
        a.child(0)->setTerm(doubled);
        a.child(0)->markRaw();
        a.markRaw();
        return true;
    }
    const long long common = std::gcd(x, y);
    const int s = int(x / common) + int(y / common);
    if (s == 0 || s == 1)
        return false;
    MWorkBudget::spend(likeRadicalSteps(ca, ra, cb, rb, false, common));
    MExpression* coefficient = a.child(0);
    MExpression* root = a.child(1);
    MTerm product {s};
    if (common == 1) {
        coefficient->setTerm(product);
        coefficient->markRaw();
        coefficient->setNormalFormState(MExpression::NormalA);
        root->markRaw();
    } else {
        MTerm commonTerm {MNumber(int(common))};
        commonTerm.normalize();
        product *= commonTerm;
        coefficient->setTerm(product);
        coefficient->markRaw();
        root->setNormalFormState(MExpression::NormalB);
    }
    a.setTerm(MTerm());
    a.markRaw();
    return true;
}

} // namespace

void MExpression::simplifyExpanded(MTransformOptions* options)
{
    if (m_state == NormalA)
        return;
    MKeptResult kept;
    if (kept.take(*this, MKeptResult::Expanded, options))
        return;
    const MSimplifyNesting nesting;
    const MWorkBudget work;
    if (!nesting.ok() || !work.ok()) {
        clear();
        return;
    }
    if (options && !options->enterLevel()) {
        clear();
        return;
    }
    switch (m_kind) {
    case Sum:
        simplifySum(options);
        break;
    case Product:
        simplifyTypedProduct(options);
        break;
    case Quotient:
        if (!multiplyOutMonomial(*this, options))
            simplifyQuotient(options);
        break;
    case Power:
        if (!multiplyOutMonomial(*this, options) && !mergePowersOfOneBase(*this, options))
            simplifyPower(options);
        break;
    case TermLeaf:
        if (!m_term.isNormalized())
            m_term.normalize(MTransformOp::ShortestForm);
        // 1/0 read into a coefficient is no number at all.
        if (m_term.coefficientRef().isUndefined())
            clear();
        break;
    case Absolute:
        simplifyAbsA(options);
        break;
    case Root:
        simplifyRoot(options);
        break;
    case Log:
        if (!evaluateWholeLogarithm(*this, options))
            simplifyLog(options);
        break;
    case Limit:
        simplifyLimit(options);
        break;
    case Composition:
        if (simplifyChildrenA(options))
            mergeNested();
        break;
    case PrimeNotation:
        simplifyChildrenA(options);
        break;
    case LeibnizNotation:
        evaluateLeibniz(options);
        break;
    default:
        if (isTrigKind())
            simplifyTrig(options);
        else if (isInverseTrigKind())
            simplifyInverseTrig(options);
        else
            // Summations and integrals keep their form; the illegal node stays illegal.
            simplifyNotation(MTransformOp::ExpandedForm, options);
        break;
    }
    // Rules that tried a copy and kept the original would hide a spent budget.
    if (!work.ok())
        clear();
    m_state = isLegal() ? NormalA : NormalRaw;
    m_sizeCached = 0;
    if (options)
        options->leaveLevel();
    kept.keep(*this);
}

void MExpression::simplifyTypedProduct(MTransformOptions* options)
{
    if (functionAtNumberProduct(*this)) {
        simplifyProduct(options);
        return;
    }
    // The binomials' sum of four terms is simplified as the distribution's own sum is.
    if (expandSquareRootChain(*this, options))
        return;
    if (multiplyRootBinomials(*this, options))
        simplifyExpanded(options);
    else if (!multiplySquareRootsToWhole(*this, options) && !multiplyOutMonomial(*this, options)
        && !mergePowersOfOneBase(*this, options) && !multiplyTrigFactorsByDegree(*this, options))
        simplifyProduct(options);
}

void MExpression::simplifyNotation(MTransformOp form, MTransformOptions* options)
{
    const bool expanded = form == MTransformOp::ExpandedForm;
    switch (m_kind) {
    case GreatestInteger:
        expanded ? simplifyGreatestIntegerA(options) : simplifyGreatestIntegerB(options);
        break;
    case Factorial:
        expanded ? simplifyFactorialA(options) : simplifyFactorialB(options);
        break;
    case Permutations:
        expanded ? simplifyPermutationsA(options) : simplifyPermutationsB(options);
        break;
    case Combinations:
        expanded ? simplifyCombinationsA(options) : simplifyCombinationsB(options);
        break;
    case Norm:
        expanded ? simplifyNormA(options) : simplifyNormB(options);
        break;
    case Matrix:
    case Vector2D:
    case Vector3D:
        if (MAttachedObject* m = attachedObject())
            m->transformParts(form);
        break;
    case Evaluation:
        // The bar's result replaces the node; its children are not simplified first.
        if (const MAttachedObject* bar = attachedObject()) {
            MExpression result;
            if (bar->evaluateTo(result)) {
                takeOver(result);
                markRaw();
                expanded ? simplifyExpanded(options) : simplifyFactored(options);
            }
        }
        break;
    default:
        break;
    }
}

namespace {

// The fast paths of a sum as typed, before its terms are simplified, in the order they are tried.
// The shapes of the first two are apart; the last, over quotients, comes after them and needs room
// for the quotient and factoring rules it stands for, which call each other.
const MShortcut kTypedSumShortcuts[] = {
    // Two typed table values whose roots add up.
    {"addTypedTableValues", addTypedTableValues, 0, 0},
    // Whole-number terms in one letter and bracketed sums of them.
    {"addPolynomialsAtOnce", addPolynomialsAtOnce, 0, 0},
    // Two fractions over linear bottoms, each its own factored form.
    {"addTypedLinearFractions", addTypedLinearFractions, nestingroom::kQuotientRules, kLinearGcdSteps},
};

// The fast path of a sum of simplified terms with a quotient among them, before its fractions are
// added one pair at a time.  It stands for the quotient rules, which
// call the factoring rules and each other.
const MShortcut kFractionSumShortcuts[] = {
    // Roots and whole numbers beside an exact value over a whole number.
    {"addOverExactBottom", addOverExactBottom, nestingroom::kQuotientRules, 0},
};

// The fast path of a product as typed, before its factors are simplified.
const MShortcut kTypedProductShortcuts[] = {
    // A number times a function at a table angle, the value read where it is kept.
    {"scaleTableValue", scaleTableValue, 0, 0},
};

// The fast paths of a quotient as typed, in the order they are tried: numbers over square roots,
// then trigonometric sums over a whole number.
const MShortcut kQuotientShortcuts[] = {
    {"rationalizeNumberOverRoot", rationalizeNumberOverRoot, 0, 0},
    {"divideTrigSumByWhole", divideTrigSumByWhole, nestingroom::kQuotientRules, 0},
};

} // namespace

void MExpression::simplifySum(MTransformOptions* options)
{
    if (m_kind != Sum)
        return;
    if (shortcutsMayRun(options) && firstShortcut(kTypedSumShortcuts, *this, options))
        return;
    for (int i = 0; i < childCount(); ++i) {
        MExpression* c = child(i);
        if (c->kind() == Quotient)
            c->simplifyFactored(options);
        else
            c->simplifyExpanded(options);
        if (c->kind() == Product)
            c->simplifyExpanded(options);
        if (!c->isLegal()) {
            clear();
            return;
        }
    }
    mergeNested();
    const bool combined = combineLikeTerms();
    if (combined || holdsNonAlgebraic(*this)) {
        // Where nothing was combined, the test above found the sum's non-algebraic part.
        const bool merged = combined ? mergeNonAlgebraicLikeTerms(*this, radicalShortcut(options))
                                     : mergeNonAlgebraicPairs(*this, radicalShortcut(options));
        secondLikeTermScan(*this, combined || merged);
    } else {
        // Nothing was combined and nothing changed since: the second scan would find nothing.
        MWorkBudget::spend(likeTermScanSteps(*this));
    }
    applyZeroRules();
    if (childCount() == 0) {
        makeTermLeaf(MTerm(0));
        return;
    }
    if (unwrapSingleChild())
        return;
    addFractions(ExpandedMode, options);
    unwrapSingleChild();
}

void MExpression::addFractions(int mode, MTransformOptions* options)
{
    if (m_kind != Sum)
        return;
    auto quotientAt = [this](int from) {
        for (int i = from; i < childCount(); ++i)
            if (child(i)->kind() == Quotient && child(i)->childCount() == 2)
                return i;
        return -1;
    };
    if (quotientAt(0) < 0)
        return;
    if (mode == ExpandedMode && shortcutsMayRun(options)
        && firstShortcut(kFractionSumShortcuts, *this, options))
        return;
    // Over one bar the parts of exact quotients may leave 64 bits and be rounded: the sum of
    // quotients is then left as it stands, exact.
    struct KeepExact
    {
        MExpression& sum;
        std::optional<MExpression> before;
        ~KeepExact()
        {
            if (before && holdsRoundedWideNumber(sum))
                sum.takeOver(*before);
        }
    } keepExact {*this, holdsRoundedWideNumber(*this) ? std::nullopt : std::optional<MExpression>(*this)};
    // Each round removes one quotient term, so the loop ends within the number of terms.
    while (m_kind == Sum) {
        const int i = quotientAt(0);
        const int j = i < 0 ? -1 : quotientAt(i + 1);
        if (j < 0)
            break;
        MExpression* ab = child(i);
        MExpression* ce = child(j);
        // Two number quotients whose exact sum outgrows the exact range: cross-multiplying would grow
        // the parts as reals until they overflow (1/2 + ... + 1/178 gave NaN), so the value is added.
        MNumber value;
        if (addNumberQuotients(*ab, *ce, value) && value.kind() == MNumber::Real) {
            replaceChild(i, new MExpression(MTerm(value)));
            delete takeChild(j);
            markRaw();
            unwrapSingleChild();
            continue;
        }
        MExpression bc(*ab->child(1)), ec(*ce->child(1));
        reduceByCommonFactor(bc, ec);
        MExpression top = *ab->child(0) * ec + *ce->child(0) * bc;
        ab->replaceChild(0, new MExpression(std::move(top)));
        if (!ec.equalsInteger(1)) {
            MExpression bottom = *ab->child(1) * ec;
            ab->replaceChild(1, new MExpression(std::move(bottom)));
        }
        delete takeChild(j);
        ab->markRaw();
        if (!ab->hasVariables(false))
            ab->simplifyExpanded(nullptr);
        markRaw();
        unwrapSingleChild();
    }
    if (m_kind != Sum) {
        resimplify(*this, mode, options);
        return;
    }
    const int k = quotientAt(0);
    if (k >= 0) {
        MExpression* pq = takeChild(k);
        MExpression rest(Sum, nullptr, nullptr);
        while (childCount() > 0)
            rest.appendChild(takeChild(0));
        rest.markRaw();
        rest.unwrapSingleChild();
        MExpression numerator = rest * *pq->child(1) + *pq->child(0);
        MExpression quotient(Quotient, new MExpression(std::move(numerator)), new MExpression(*pq->child(1)));
        delete pq;
        quotient.markRaw();
        takeOver(quotient);
        resimplify(*this, mode, options);
        return;
    }
    mergeNested();
    const bool combined = combineLikeTerms();
    secondLikeTermScan(*this, mergeNonAlgebraicLikeTerms(*this, radicalShortcut(options)) || combined);
    applyZeroRules();
}

namespace {

// Two shapes (shapeOf) of like terms: the same factors, in any order.
bool sameShapes(const MExpression& a, const MExpression& b)
{
    std::vector<const MExpression*> fa = shapeFactors(a), fb = shapeFactors(b);
    if (fa.size() != fb.size())
        return false;
    std::vector<bool> used(fb.size(), false);
    for (const MExpression* f : fa) {
        bool found = false;
        for (size_t k = 0; k < fb.size() && !found; ++k) {
            if (!used[k] && f->isIdenticalTo(*fb[k])) {
                used[k] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

} // namespace

namespace {

// A number or term times a sum, or a sum to a power, anywhere in e: shapes of the factored form
// that the expanded form writes out.
bool holdsFactoredShape(const MExpression& e)
{
    if (e.kind() == MExpression::Product) {
        for (int i = 0; i < e.childCount(); ++i)
            if (e.child(i)->kind() == MExpression::Sum)
                return true;
    }
    if (e.kind() == MExpression::Power && e.childCount() == 2 && e.child(0)->kind() == MExpression::Sum)
        return true;
    for (int i = 0; i < e.childCount(); ++i)
        if (holdsFactoredShape(*e.child(i)))
            return true;
    return false;
}

// The like-term merge of non-algebraic terms; with shortcut, like terms over a root of a whole
// number are merged without the gcd search.  False when it left the sum as it was, within the
// budget.
bool mergeNonAlgebraicLikeTerms(MExpression& sum, bool shortcut)
{
    return sum.kind() == MExpression::Sum && holdsNonAlgebraic(sum) && mergeNonAlgebraicPairs(sum, shortcut);
}

// What the merge keeps from pair to pair.
struct PairMergeState
{
    // Each term's parts and their classes.
    PartClasses classes;
    // Each term's shape, made once: a term is compared with every other, and a merge only replaces
    // the two terms it merged.
    std::unordered_map<const MExpression*, MExpression> shapes;

    const MExpression& shape(const MExpression* term)
    {
        auto found = shapes.find(term);
        if (found == shapes.end())
            found = shapes.emplace(term, shapeOf(*term)).first;
        return found->second;
    }
    // The compared sides of each term's parts, kept until the term changes.
    PartSides sides;

    void changing(const MExpression* a, const MExpression* b)
    {
        shapes.erase(a);
        shapes.erase(b);
        sides.forget(a);
        sides.forget(b);
        classes.forget(a);
        classes.forget(b);
    }
};

// Whether the non-algebraic parts of a pair agree, which the merge over their common part needs.
// settled: false where they do not and the answer, asked again for parts of the same classes, would
// be found without work (without steps, sides or scratch trees).
bool partsAgree(PairMergeState& state, const MExpression& tj, const PartClasses::Parts& pj, int sj,
    const MExpression& ti, const PartClasses::Parts& pi, bool& settled)
{
    settled = false;
    // One root on each side whose values are plainly apart: sameParts would find them apart at
    // once.
    if (pj.parts.size() == 1 && pi.parts.size() == 1 && plainlyDifferentRoots(*pj.parts[0], *pi.parts[0])) {
        settled = true;
        return false;
    }
    if (pj.parts.empty() || pi.parts.empty())
        return false;
    const int si = state.classes.signatureOf(pi);
    if (!sameParts(&tj, pj, sj, &ti, pi, si, state.sides, state.classes)) {
        bool same = false;
        settled = state.classes.kept(2, sj, si, same);
        return false;
    }
    return sameShapes(state.shape(&tj), state.shape(&ti));
}

// For a pair whose parts agree, g their gcd and s the sum of the two numbers it leaves of them;
// false where what is left is not a number.
bool sumOverCommonPart(
    const MExpression& tj, const MExpression& ti, MExpression& g, std::optional<MExpression>& s)
{
    expressionGcd(g, tj, ti);
    // The common shape is a divisor of both when the gcd found no non-algebraic part.
    if (!g.isValid() || !holdsNonAlgebraic(g))
        g = shapeOf(tj);
    MExpression u = tj / g;
    MExpression v = ti / g;
    u.simplifyExpanded(nullptr);
    v.simplifyExpanded(nullptr);
    if (!isLeaf(&u) || !isLeaf(&v) || u.hasVariables(false) || v.hasVariables(false))
        return false;
    s.emplace(u + v);
    s->simplifyExpanded(nullptr);
    if (!s->isValid())
        return false;
    // The gcd takes the common part from the factored form: written out again where that form
    // differs, or the merged term would keep 2(2 + root(2)) under its root.
    if (holdsFactoredShape(g)) {
        passsteps::markTreeRaw(g);
        g.simplifyExpanded(nullptr);
        if (!g.isValid())
            return false;
    }
    return true;
}

// s g as the product operator builds it, its parts moved rather than copied.
MExpression* mergedTerm(MExpression&& s, MExpression&& g)
{
    MExpression merged;
    merged.setKind(MExpression::Product);
    merged.appendChild(new MExpression(std::move(s)));
    merged.appendChild(new MExpression(std::move(g)));
    merged.markRaw();
    merged.dropUnitFactors();
    merged.mergeNested();
    merged.multiplyTermFactors();
    merged.unwrapSingleChild();
    return new MExpression(std::move(merged));
}

// What the pair loop reads of the term at each place of the sum, kept while the term stays there:
// every term meets every other, and looking its parts up by pointer cost more than the pair's tests.
struct TermAtPlace
{
    const PartClasses::Parts* parts = nullptr;
    const MExpression* firstPart = nullptr;
    bool noParts = false;
    // The tests of the term alone, read at its first pair.
    bool read = false;
    bool quotient = false;
    // With the shortcut: a term c R over a root of a whole number, and its nested root.
    bool radical = false;
    NestedRootTermKey nested;
    // The class of the first part and the signature, once the classes are kept, and the classes of
    // the first parts side by side: the parts' own list lies elsewhere for each term.
    bool classed = false;
    int firstClass = -1;
    int signature = -1;
    static constexpr size_t kHeldClasses = 4;
    int classes[kHeldClasses] = {};
    size_t classCount = 0;
};

// The signatures (or first classes) of the terms that term i of the pair loop was found unlike
// without work that a second look would repeat: a later term of the same signature (or whose first
// part is of that class) meets the same answers, kept by class, and is passed over.  Marks of an
// earlier term i are told apart by their round.
class SettledApart
{
public:
    void nextTerm() { ++m_round; }
    bool has(int signature) const
    {
        return signature >= 0 && size_t(signature) < m_marks.size() && m_marks[size_t(signature)] == m_round;
    }
    void add(int signature)
    {
        if (signature < 0)
            return;
        if (size_t(signature) >= m_marks.size())
            m_marks.resize(size_t(signature) + 1, 0);
        m_marks[size_t(signature)] = m_round;
    }

private:
    std::vector<unsigned> m_marks;
    unsigned m_round = 1;
};

// What the pair loop reads of each term of the sum, by its place, each read once.
class TermsAtPlaces
{
public:
    TermsAtPlaces(MExpression& sum, bool shortcut, PairMergeState& state)
        : m_sum(sum)
        , m_shortcut(shortcut)
        , m_state(state)
        , m_at(size_t(sum.childCount()))
    {
    }

    TermAtPlace& operator[](int k) { return m_at[size_t(k)]; }
    TermAtPlace& read(int k)
    {
        TermAtPlace& place = m_at[size_t(k)];
        if (!place.read) {
            const MExpression& t = *m_sum.child(k);
            place.quotient = t.kind() == MExpression::Quotient;
            if (m_shortcut) {
                const MExpression *c = nullptr, *r = nullptr;
                place.radical = splitRadicalTerm(t, c, r);
                place.nested = nestedRootTermKey(t);
            }
            place.read = true;
        }
        return place;
    }
    const PartClasses::Parts& partsOf(int k)
    {
        TermAtPlace& place = m_at[size_t(k)];
        if (!place.parts) {
            place.parts = &m_state.classes.of(m_sum.child(k));
            place.noParts = place.parts->parts.empty();
            place.firstPart = place.noParts ? nullptr : place.parts->parts.front();
        }
        return *place.parts;
    }
    // Classified when firstPartPlainlyApart would first classify the term's parts.
    const TermAtPlace& classed(int k)
    {
        TermAtPlace& place = m_at[size_t(k)];
        if (!place.classed && m_state.classes.active()) {
            place.firstClass = m_state.classes.classAt(*place.parts, 0);
            place.signature = m_state.classes.signatureOf(*place.parts);
            place.classed = true;
            const std::vector<int>& classes = place.parts->classes;
            place.classCount = classes.size();
            if (classes.size() <= TermAtPlace::kHeldClasses)
                std::copy(classes.begin(), classes.end(), place.classes);
        }
        return place;
    }
    static const int* classesOf(const TermAtPlace& place)
    {
        return place.classCount <= TermAtPlace::kHeldClasses ? place.classes : place.parts->classes.data();
    }
    // A merge replaced term j and dropped term i.
    void merged(int j, int i)
    {
        m_at[size_t(j)] = TermAtPlace();
        m_at.erase(m_at.begin() + i);
    }
    // Both terms went.
    void cancelled(int j, int i)
    {
        m_at.erase(m_at.begin() + i);
        m_at.erase(m_at.begin() + j);
    }

private:
    MExpression& m_sum;
    bool m_shortcut;
    PairMergeState& m_state;
    std::vector<TermAtPlace> m_at;
};

// The merge's pairs, for a sum known to hold a non-algebraic part.
bool mergeNonAlgebraicPairs(MExpression& sum, bool shortcut)
{
    bool changed = false;
    PairMergeState state;
    TermsAtPlaces at(sum, shortcut, state);
    SettledApart settled, settledFirst;
    KeptMatches matches;
    for (int i = 1; i < sum.childCount(); ++i) {
        // Term i stays while j runs: a merge ends the inner loop.
        const PartClasses::Parts* partsOfI = nullptr;
        settled.nextTerm();
        settledFirst.nextTerm();
        matches.nextTerm();
        for (int j = 0; j < i; ++j) {
            // Every pair is compared and a merge starts the scan again: the budget counts pairs.
            if (!MWorkBudget::spend(1))
                return true;
            const TermAtPlace& readJ = at.read(j);
            const TermAtPlace& readI = at.read(i);
            if (shortcut && nestedRootKeysApart(readJ.nested, readI.nested))
                continue;
            // Both ways below need a non-algebraic part on each side.
            if (readJ.quotient || readI.quotient)
                continue;
            const PartClasses::Parts& pj = at.partsOf(j);
            if (!partsOfI) {
                partsOfI = &at.partsOf(i);
                matches.of(*partsOfI);
            }
            const PartClasses::Parts& pi = *partsOfI;
            if (at[j].noParts || pi.parts.empty())
                continue;
            const TermAtPlace& placeJ = at.classed(j);
            const int signatureJ = placeJ.signature;
            // Only the shortcut's tests of two radical terms read more than the parts' classes.
            const bool radicals = shortcut && placeJ.radical && readI.radical;
            const int firstJ = placeJ.firstClass;
            if (!radicals && (settled.has(signatureJ) || settledFirst.has(firstJ)))
                continue;
            // Passing over a pair unlike by kept answers leaves out only lookups and the keeping of
            // answers that are worked out again alike.
            if (!radicals && placeJ.classed
                && matches.unlike(TermsAtPlaces::classesOf(placeJ), placeJ.classCount, state.classes))
                continue;
            if (firstPartPlainlyApart(*placeJ.firstPart, firstJ, pi, state.classes)) {
                if (!radicals)
                    settledFirst.add(firstJ);
                continue;
            }
            MExpression* tj = sum.child(j);
            MExpression* ti = sum.child(i);
            if (radicals && mergeLikeRadicalsInPlace(*tj, *ti)) {
                state.changing(tj, ti);
                MWorkBudget::spend(3);
                changed = true;
                delete sum.takeChild(i);
                at.merged(j, i);
                --i;
                break;
            }
            // Most pairs end at their parts: the scratch trees of a merge are made after them.
            const bool quick = radicals && overOneWholeRoot(*tj, *ti);
            bool answerKept = false;
            if (!quick && !partsAgree(state, *tj, pj, signatureJ, *ti, pi, answerKept)) {
                if (answerKept && !radicals)
                    settled.add(signatureJ);
                continue;
            }
            MExpression g;
            std::optional<MExpression> s;
            if (quick) {
                int wholeU = 0, wholeV = 0;
                likeRadicalTerms(*tj, *ti, g, wholeU, wholeV);
                // The shortcut's two whole numbers, far inside the range: their sum node would take
                // its node, the like-term scan and the merge.
                s.emplace(wholeU + wholeV);
                MWorkBudget::spend(3);
                if (!s->isValid())
                    continue;
            } else if (!sumOverCommonPart(*tj, *ti, g, s)) {
                continue;
            }
            changed = true;
            state.changing(tj, ti);
            if (s->equalsInteger(0)) {
                delete sum.takeChild(i);
                delete sum.takeChild(j);
                at.cancelled(j, i);
                if (sum.childCount() == 0) {
                    sum.makeTermLeaf(MTerm(0));
                    return true;
                }
                i = 0;
                break;
            }
            sum.replaceChild(j, quick ? likeRadicalMultiple(*s, g) : mergedTerm(std::move(*s), std::move(g)));
            sum.child(j)->markRaw();
            delete sum.takeChild(i);
            at.merged(j, i);
            --i;
            break;
        }
    }
    if (changed)
        sum.markRaw();
    return changed;
}

// The merge of like radical terms takes its shortcut where a level budget or the nesting bound
// could not tell the two ways apart.
bool radicalShortcut(const MTransformOptions* options)
{
    return (!options || options->isUnlimited()) && MSimplifyNesting::hasRoom(nestingroom::kQuotientRules);
}

} // namespace

void MExpression::simplifyProduct(MTransformOptions* options)
{
    if (m_kind != Product)
        return;
    if (shortcutsMayRun(options) && firstShortcut(kTypedProductShortcuts, *this, options))
        return;
    if (!simplifyChildrenA(options))
        return;
    mergeNested();
    // The zero rule: the last factor 0 makes the product 0, but 0 times a matrix or a vector keeps
    // its shape and is scaled below.
    for (int i = childCount() - 1; i >= 0; --i) {
        if (isLeaf(child(i)) && child(i)->equalsInteger(0)) {
            if (containsKind(Matrix) || containsKind(Vector2D) || containsKind(Vector3D))
                break;
            makeTermLeaf(MTerm(0));
            return;
        }
    }
    combineRootFactors(ExpandedMode, options);
    if (m_kind != Product || m_state == NormalA)
        return;
    mergeEqualAbsFactors(ExpandedMode, options);
    if (m_kind != Product || m_state == NormalA)
        return;
    mergeNested();
    multiplyTermFactors();
    multiplyMatrixFactors(ExpandedMode);
    scaleVectorFactors(ExpandedMode);
    absorbIntoQuotient(ExpandedMode, options);
    if (m_kind != Product || m_state == NormalA)
        return;
    mergePowersOfEqualBase(options);
    if (m_kind != Product)
        return;
    dropUnitFactors();
    if (childCount() == 1) {
        const bool done = child(0)->normalFormState() == NormalA;
        hoistChild(0);
        if (!done)
            simplifyExpanded(options);
        return;
    }
    distributeOverSum(ExpandedMode, options, true);
    if (m_kind != Product)
        return;
    coefficientFirst();
    orderSpecialFactors();
    vectorsLast();
}

namespace {

// The product's factors but its sum, as one tree, the product left empty.
MExpression takeOtherFactors(MExpression& product, bool simplifyRest, MTransformOptions* options)
{
    MExpression rest(MExpression::Product, nullptr, nullptr);
    while (product.childCount() > 0)
        rest.appendChild(product.takeChild(0));
    rest.markRaw();
    if (rest.childCount() == 0)
        rest = MExpression(1);
    rest.unwrapSingleChild();
    if (simplifyRest)
        rest.simplifyExpanded(options);
    else
        rest.flatten();
    return rest;
}

// A term leaf in its finished form, other than 0: the product rules would leave it as it is.
bool isNonzeroFinishedLeaf(const MExpression& e)
{
    return e.kind() == MExpression::TermLeaf && e.normalFormState() == MExpression::NormalA
        && !e.equalsInteger(0);
}

// The products of leaves below are built as the product rules would build them; not where a level
// budget or the nesting bound could tell the two ways apart.
bool leafProductsMayBeBuilt(int mode, const MTransformOptions* options, int room)
{
    return mode == MExpression::ExpandedMode && (!options || options->isUnlimited())
        && MSimplifyNesting::hasRoom(room);
}

bool isSumOfNonzeroFinishedLeaves(const MExpression& e)
{
    if (e.kind() != MExpression::Sum || e.normalFormState() != MExpression::NormalA)
        return false;
    for (int j = 0; j < e.childCount(); ++j)
        if (!isNonzeroFinishedLeaf(*e.child(j)))
            return false;
    return true;
}

// The leaf times each leaf of rest, as the sum of those leaf products.
MExpression* leafTimesEachLeaf(const MExpression& leaf, const MExpression& rest)
{
    auto* inner = new MExpression(MExpression::Sum, nullptr, nullptr);
    inner->reserveChildren(rest.childCount());
    for (int j = 0; j < rest.childCount(); ++j) {
        auto* product = new MExpression(leaf);
        product->termRef() *= rest.child(j)->term();
        product->markRaw();
        inner->appendChild(product);
    }
    return inner;
}

} // namespace

void MExpression::distributeOverSum(int mode, MTransformOptions* options, bool simplifyRest)
{
    if (m_kind != Product)
        return;
    int at = -1;
    for (int i = 0; i < childCount() && at < 0; ++i)
        if (child(i)->kind() == Sum)
            at = i;
    if (at < 0)
        return;
    // Sums in letters no other sum holds multiply out into the product of their term counts, with
    // nothing to combine: a product of such sums past the bound is refused at once, as its
    // factors' normal forms, instead of after its first factors were multiplied out.
    if (disjointSumTerms(*this) > kMaxExpandedTerms) {
        if (simplifyRest)
            for (int i = 0; i < childCount(); ++i)
                child(i)->simplifyExpanded(options);
        markRaw();
        mergeNested();
        return;
    }
    MExpression* sum = takeChild(at);
    MExpression rest = takeOtherFactors(*this, simplifyRest, options);
    if (!rest.isLegal()) {
        delete sum;
        clear();
        return;
    }
    markRaw();
    // Beyond the bound the product stays a product of its parts' normal forms.
    if (termCount(rest) * termCount(*sum) > kMaxExpandedTerms) {
        appendChild(new MExpression(std::move(rest)));
        appendChild(sum);
        mergeNested();
        return;
    }
    setKind(Sum);
    const int n = sum->childCount();
    // A nonzero leaf times a nonzero leaf is what the product rules would make of their product
    // node: the leaf of rest with the term multiplied in, which is built directly and takes the
    // product node's step.
    const bool leafRest
        = isNonzeroFinishedLeaf(rest) && leafProductsMayBeBuilt(mode, options, nestingroom::kNodeRules);
    // A sum of nonzero leaves times a nonzero leaf other than 1: its product node would distribute
    // the leaf over a copy of the sum into leaf products as above.  The inner sum of those products
    // is built directly from rest, without the copy and the product node, and takes their steps.
    const bool leafSumRest = leafProductsMayBeBuilt(mode, options, nestingroom::kSumTimesLeaf)
        && isSumOfNonzeroFinishedLeaves(rest);
    for (int k = 0; k < n; ++k) {
        const MExpression* next = sum->child(0);
        const bool leafNext = (leafSumRest || leafRest) && isNonzeroFinishedLeaf(*next);
        if (leafSumRest && leafNext && next->term().isNormalized() && !next->equalsInteger(1)) {
            MExpression* inner = leafTimesEachLeaf(*next, rest);
            delete sum->takeChild(0);
            appendChild(inner);
            // The product node, the leaf it hoisted, its leaf products and its second entry as a sum.
            MWorkBudget::spend(rest.childCount() + 2);
            continue;
        }
        // The last term takes rest itself instead of a copy.
        auto* factor = k + 1 < n ? new MExpression(rest) : new MExpression(std::move(rest));
        if (leafRest && leafNext) {
            factor->termRef() *= next->term();
            factor->markRaw();
            delete sum->takeChild(0);
            appendChild(factor);
            MWorkBudget::spend(1);
            continue;
        }
        auto* term = new MExpression(Product, factor, sum->takeChild(0));
        term->markRaw();
        appendChild(term);
    }
    delete sum;
    markRaw();
    if (mode == ExpandedMode)
        simplifyExpanded(options);
}

void MExpression::combineRootFactors(int mode, MTransformOptions* options)
{
    if (m_kind != Product)
        return;
    bool changed = false;
    for (int i = 0; i < childCount(); ++i) {
        MExpression* a = child(i);
        if (a->kind() != Root || a->childCount() != 2)
            continue;
        bool merged = false;
        for (int j = i + 1; j < childCount(); ++j) {
            a = child(i);
            if (a->kind() != Root)
                break;
            MExpression* b = child(j);
            if (b->kind() != Root || b->childCount() != 2)
                continue;
            MExpression ratio;
            if (*a->child(0) == *b->child(0) && evenRootsOfOneRadicand(*a, *b, ratio, options)) {
                // Both radicands are c a with c > 0, so a >= 0 wherever the product is defined:
                // root(2x) root(2x) is 2x, not the 2|x| that the merged root of 4x^2 would give.
                MExpression square(Power, new MExpression(*a), new MExpression(2));
                square.markRaw();
                MExpression product(Product, new MExpression(std::move(square)),
                    new MExpression(Root, new MExpression(*a->child(0)), new MExpression(std::move(ratio))));
                product.markRaw();
                replaceChild(i, new MExpression(std::move(product)));
            } else if (mergeWholeNumberRoots(*a, *b, options)) {
            } else if (*a->child(0) == *b->child(0)) {
                MExpression radicand = *a->child(1) * *b->child(1);
                a->replaceChild(1, new MExpression(std::move(radicand)));
                a->markRaw();
            } else if (*a->child(1) == *b->child(1)) {
                MExpression exponent = MExpression(1) / *a->child(0) + MExpression(1) / *b->child(0);
                exponent.transform(MTransformOp::ExpandedForm);
                MExpression power(Power, new MExpression(*a->child(1)), new MExpression(std::move(exponent)));
                power.markRaw();
                power.rationalExponentToRoot(mode, options);
                replaceChild(i, new MExpression(std::move(power)));
            } else {
                continue;
            }
            delete takeChild(j);
            --j;
            merged = changed = true;
        }
        if (merged) {
            child(i)->markRaw();
            child(i)->simplifyExpanded(options);
            if (!child(i)->isLegal()) {
                clear();
                return;
            }
        }
    }
    if (changed) {
        markRaw();
        if (mode == FactoredMode)
            simplifyFactored(nullptr);
        else
            simplifyExpanded(nullptr);
    }
}

namespace {

// Cancelled factors stay as 1s inside the parts; they go, and the parts are simplified again.
void dropCancelledOnes(MExpression& quotient)
{
    for (int i = 0; i < quotient.childCount() && quotient.kind() == MExpression::Quotient; ++i) {
        MExpression* part = quotient.child(i);
        if (part->kind() == MExpression::Product) {
            for (int k = part->childCount() - 1; k >= 0 && part->childCount() > 1; --k)
                if (part->child(k)->equalsInteger(1))
                    delete part->takeChild(k);
            part->unwrapSingleChild();
        }
    }
}

// The rules for a quotient whose parts are simplified: a quotient below the bar turned over, one
// above flattened, exponents cancelled, the denominator rationalised and its sign moved up.
void finishQuotient(MExpression& q, MTransformOptions* options)
{
    using E = MExpression;
    if (q.child(1)->kind() == E::Quotient && q.child(1)->childCount() == 2) {
        MExpression* inner = q.child(1);
        MExpression flipped(
            E::Quotient, new MExpression(*inner->child(1)), new MExpression(*inner->child(0)));
        MExpression product(E::Product, new MExpression(*q.child(0)), new MExpression(std::move(flipped)));
        product.setDisplayOption(q.angleUnit(), true);
        q.takeOver(product);
        resimplify(q, E::ExpandedMode, options);
        return;
    }
    const auto stillOpen = [&q] { return q.kind() == E::Quotient && q.normalFormState() != E::NormalA; };
    if (q.child(0)->kind() == E::Quotient) {
        q.flattenQuotientOfQuotient(E::ExpandedMode, options);
        if (!stillOpen())
            return;
    }
    q.reduceByExponents(E::ExpandedMode, options);
    if (!stillOpen())
        return;
    if (q.rationalizeDenominator(E::ExpandedMode, options))
        return;
    if (q.kind() != E::Quotient)
        return;
    q.moveDenominatorSign(options);
    if (!stillOpen())
        return;
    q.dropUnitFactors();
    if (q.kind() != E::Quotient && q.normalFormState() != E::NormalA)
        resimplify(q, E::ExpandedMode, options);
}

} // namespace

void MExpression::simplifyQuotient(MTransformOptions* options)
{
    if (m_kind != Quotient || childCount() != 2) {
        if (m_kind == Quotient)
            clear();
        return;
    }
    if (shortcutsMayRun(options) && firstShortcut(kQuotientShortcuts, *this, options))
        return;
    reduceCoefficients();
    cancelQuotientFactors(options);
    if (m_kind != Quotient) {
        resimplify(*this, ExpandedMode, options);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        child(i)->simplifyFactored(options);
        if (!child(i)->isLegal()) {
            clear();
            return;
        }
    }
    cancelQuotientFactors(options);
    if (m_kind == Quotient)
        reduceCoefficients();
    if (m_kind != Quotient) {
        resimplify(*this, ExpandedMode, options);
        return;
    }
    if (!simplifyChildrenA(options))
        return;
    cancelQuotientFactors(options);
    dropCancelledOnes(*this);
    if (m_kind == Quotient && !simplifyChildrenA(options))
        return;
    if (m_kind == Quotient)
        reduceCoefficients();
    if (m_kind == Quotient)
        reduceCoefficients();
    if (m_kind == Quotient && applyZeroRules())
        return;
    if (m_kind == Quotient)
        dropUnitFactors();
    if (m_kind != Quotient) {
        if (m_state != NormalA)
            resimplify(*this, ExpandedMode, options);
        return;
    }
    finishQuotient(*this, options);
}

void MExpression::reduceByExponents(int mode, MTransformOptions* options)
{
    if (m_kind != Quotient || childCount() != 2 || !options || !options->separateQuotientParts)
        return;
    if (isLeaf(child(0)) && isLeaf(child(1)))
        return;
    child(0)->collectRepeatedFactors(options);
    child(1)->collectRepeatedFactors(options);
    if (!fitsCancelAcross(*child(0)) || !fitsCancelAcross(*child(1)))
        return;
    if (cancelAcross(*child(0), *child(1)))
        resimplify(*this, mode, options);
}

bool MExpression::cancelAcross(MExpression& numerator, MExpression& denominator)
{
    const bool changed = cancelFactorAcross(numerator, denominator);
    if (changed) {
        numerator.markRaw();
        denominator.markRaw();
    }
    return changed;
}

void MExpression::simplifyPower(MTransformOptions* options)
{
    if (m_kind != Power || childCount() != 2) {
        if (m_kind == Power)
            clear();
        return;
    }
    int ruledSlot = -1;
    if (squareTableValue(*this, options, ruledSlot))
        return;
    // The square of a table value as the rules below leave it, kept on every way out of them with
    // the options they started from.
    struct KeepRuledSquare
    {
        const MExpression& power;
        int slot;
        std::optional<MTransformOptions> start;
        ~KeepRuledSquare()
        {
            if (slot >= 0)
                keepRuledSquare(slot, power, start ? &*start : nullptr);
        }
    } const keep {*this, ruledSlot,
        ruledSlot >= 0 && options ? std::optional<MTransformOptions>(*options) : std::nullopt};
    if (!simplifyChildrenA(options))
        return;
    mergeNestedPowers(options);
    if (m_kind != Power)
        return;
    foldConstantPower();
    if (m_kind != Power)
        return;
    // Exact powers of integers are folded too, as long as the value stays a 32-bit integer.
    long long value = 0;
    bool undefined = false;
    if (integerPowerValue(*child(0), *child(1), value, undefined)) {
        if (undefined)
            clear();
        else
            makeTermLeaf(MTerm(int(value)));
        return;
    }
    dropAbsUnderEvenPower();
    if (cancelPowerOfLog() || m_kind != Power)
        return;
    rationalExponentToRoot(ExpandedMode, options);
    if (m_kind != Power || m_state == NormalA)
        return;
    reduceRootPower(ExpandedMode, options);
    if (m_kind != Power || m_state == NormalA)
        return;
    distributePowerOverQuotient(ExpandedMode, options);
    if (m_kind != Power || m_state == NormalA)
        return;
    if (!options || options->expandPowersOfSums)
        expandMultinomialPower(options);
    if (m_kind != Power || m_state == NormalA)
        return;
    // A constant base that the fold above refused is too large an integer to multiply out.
    const bool constantBase = isLeaf(child(0)) && !child(0)->hasVariables(true);
    if (!constantBase && expandIntegerPower(ExpandedMode, options))
        return;
    if (m_kind != Power || m_state == NormalA)
        return;
    distributePowerOverProduct(ExpandedMode, options);
    if (m_kind != Power || m_state == NormalA)
        return;
    distributePowerOverTerm(ExpandedMode, options);
    if (m_kind != Power || m_state == NormalA)
        return;
    if (applyPowerIdentities()) {
        if (isLegal() && m_state != NormalA)
            resimplify(*this, ExpandedMode, options);
        return;
    }
    invertNegativePower(ExpandedMode, options);
}

void MExpression::simplifyRoot(MTransformOptions* options)
{
    if (m_kind != Root || childCount() != 2) {
        if (m_kind == Root)
            clear();
        return;
    }
    child(0)->simplifyExpanded(options);
    if (!child(0)->isLegal() || child(0)->equalsInteger(0)) {
        clear();
        return;
    }
    mergeNestedRoots(options);
    bool linear = false;
    if (m_kind != Root || m_state == NormalA || reduceRootAtOnce(*this, options, linear))
        return;
    if (!linear) {
        extractRootFactors(ExpandedMode, options);
        if (m_kind != Root || m_state == NormalA)
            return;
    }
    child(1)->simplifyExpanded(options);
    if (!child(1)->isLegal()) {
        clear();
        return;
    }
    // A radicand a x + b or a x of whole numbers is no 0, 1 or quotient: the identities and the
    // split would find nothing.
    if (linear)
        return;
    if (applyRootIdentities(options)) {
        if (isLegal() && m_state != NormalA)
            resimplify(*this, ExpandedMode, options);
        return;
    }
    splitRootOfQuotient(ExpandedMode, options);
}

void MExpression::extractRootFactors(int mode, MTransformOptions* options)
{
    int n = 0;
    if (m_kind != Root || childCount() != 2 || !child(0)->toInteger(n) || n < 2)
        return;
    MExpression radicand(*child(1));
    // A whole number is its own factored form: only other radicands are factored first.
    const MTerm& leaf = radicand.term();
    const bool wholeNumber = radicand.kind() == TermLeaf && leaf.variables().count() == 0
        && leaf.coefficientRef().kind() == MNumber::Integer && !leaf.coefficientRef().isImaginary()
        && !leaf.coefficientRef().isUndefined() && leaf.coefficientRef().integer() >= 0;
    if (!wholeNumber) {
        factorRadicand(radicand, options);
        if (!radicand.isValid())
            return;
    }
    MExpression outside(1), inside(1);
    if (radicand.kind() == Product) {
        // Under an even root a negative number factor gives i only when the other factors cannot be
        // negative: the square root of -3(x + 1) is real for x < -1.  Otherwise its sign stays inside.
        bool signKnown = n % 2 != 0;
        if (!signKnown) {
            signKnown = true;
            for (int i = 0; i < radicand.childCount(); ++i)
                signKnown = signKnown && hasKnownSign(*radicand.child(i));
        }
        MExpression out(Product, nullptr, nullptr), in(Product, nullptr, nullptr);
        for (int i = 0; i < radicand.childCount(); ++i) {
            MExpression o, p;
            const MExpression& f = *radicand.child(i);
            if (!signKnown && isNegativeLeaf(f)) {
                MTerm positive(f.term());
                positive.setCoefficient(-f.term().coefficientRef());
                MExpression(positive).extractRoot(n, o, p, options);
                p *= MExpression(-1);
            } else {
                f.extractRoot(n, o, p, options);
            }
            out.appendChild(new MExpression(std::move(o)));
            in.appendChild(new MExpression(std::move(p)));
        }
        out.markRaw();
        in.markRaw();
        outside = std::move(out);
        inside = std::move(in);
    } else {
        radicand.extractRoot(n, outside, inside, options);
    }
    outside.markRaw();
    outside.simplifyExpanded(nullptr);
    if (!outside.isValid() || outside.equalsInteger(1))
        return;
    resimplify(inside, mode, options);
    if (!inside.isValid())
        return;
    MExpression newRoot(Root, new MExpression(*child(0)), new MExpression(std::move(inside)));
    newRoot.markRaw();
    newRoot.applyRootIdentities(options);
    MExpression product(Product, new MExpression(std::move(outside)), new MExpression(std::move(newRoot)));
    product.setDisplayOption(angleUnit(), true);
    product.markRaw();
    takeOver(product);
    normalizeTree();
    markRaw();
}

void MExpression::simplifyLog(MTransformOptions* options)
{
    if (m_kind != Log || childCount() != 2) {
        if (m_kind == Log)
            clear();
        return;
    }
    if (!simplifyChildrenA(options))
        return;
    applyLogIdentities();
    if (m_kind != Log)
        return;
    foldConstantPower();
    if (m_kind != Log)
        return;
    evaluateLogarithm();
}

bool MExpression::evaluateLogarithm()
{
    if (m_kind != Log || childCount() != 2)
        return false;
    if (*child(0) == *child(1)) {
        makeTermLeaf(MTerm(1));
        return true;
    }
    double v = 0.0;
    if (evaluate(v) && std::fabs(v) < 1e9 && isNearInteger(v, 4.0)) {
        makeTermLeaf(MTerm(roundToInt(v)));
        return true;
    }
    MExpression exact;
    // log(16, 4) = 1/2: a rational power of the base, which the integer test above misses.
    if (exactLogarithm(*this, exact) || (child(1)->logToBase(*child(0), exact) && exact.isValid())) {
        exact.markRaw();
        exact.simplifyExpanded(nullptr);
        if (!exact.isValid())
            return false;
        const int unit = angleUnit();
        takeOver(exact);
        setDisplayOption(unit, true);
        return true;
    }
    return false;
}

namespace {

// The kept value of a function of a typed number, outside any level budget: the angle goes with
// the function, so its term is not put into normal form, only the level and the step of its
// simplification are taken, and refused past either.  Null where the function's own rules run.
const MExpression* keptForTypedAngle(const MExpression& trig, const MTransformOptions* options, bool& refused)
{
    if (options && !options->isUnlimited())
        return nullptr;
    int slot = 0;
    const MExpression* kept = keptValueOfTypedAngle(trig, slot);
    if (!kept)
        return nullptr;
    const MSimplifyNesting level;
    const bool spent = MWorkBudget::spend(1);
    refused = !level.ok() || !spent;
    return kept;
}

} // namespace

void MExpression::simplifyTrig(MTransformOptions* options)
{
    bool refused = false;
    if (const MExpression* known = isLegal() ? keptForTypedAngle(*this, options, refused) : nullptr) {
        if (refused) {
            clear();
            return;
        }
        const int unit = angleUnit();
        copyDetached(*known);
        setDisplayOption(unit, true);
        return;
    }
    if (!simplifyChildrenA(options))
        return;
    // The table's value simplified where it lands, kept once made: simplifying a quotient of
    // roots again costs far more than copying it.
    const int slot = exactTrigSlot(*this);
    // sin(x) and the like: no value to look for.
    if (slot == kNoExactTrigAngle)
        return;
    const int unit = angleUnit();
    if (slot >= 0) {
        if (const MExpression* known = keptExactTrigValue(slot)) {
            // The kept value is no part of this tree: it is copied straight into this node.
            copyDetached(*known);
            setDisplayOption(unit, true);
            return;
        }
    }
    MExpression value;
    if (!::exactTrigValue(*this, value))
        return;
    if (!value.isLegal()) {
        clear();
        return;
    }
    value.markRaw();
    value.simplifyExpanded(nullptr);
    // Made after the work budget ran out, the value may be the refusal: not kept.
    if (slot >= 0 && value.kind() != Illegal && value.isValid() && MWorkBudget::spend(0))
        keepExactTrigValue(slot, value);
    takeOver(value);
    setDisplayOption(unit, true);
}

void MExpression::simplifyInverseTrig(MTransformOptions* options)
{
    if (!simplifyChildrenA(options))
        return;
    MExpression value;
    if (!exactInverseTrigValue(*this, value))
        return;
    value.simplifyExpanded(nullptr);
    const int unit = angleUnit();
    takeOver(value);
    setDisplayOption(unit, true);
}

void MExpression::simplifyLimit(MTransformOptions* options)
{
    if (m_kind != Limit || childCount() < 3) {
        if (m_kind == Limit)
            clear();
        return;
    }
    if (!simplifyChildrenA(options))
        return;
    if (resolveAbsoluteNearLimit()) {
        child(2)->markRaw();
        child(2)->simplifyExpanded(options);
        if (!child(2)->isLegal()) {
            clear();
            return;
        }
    }
    evaluateLimitBySubstitution(ExpandedMode, options);
}

bool MExpression::resolveAbsoluteNearLimit()
{
    if (m_kind != Limit || childCount() < 3 || !child(0)->isPlainVariable(false, false))
        return false;
    const char letter = child(0)->singleVariable();
    double at = 0.0;
    if (!letter || !child(1)->evaluate(at))
        return false;
    if (isLimitFromLeft())
        at -= kLimitSideOffset;
    else if (isLimitFromRight())
        at += kLimitSideOffset;
    else if (absoluteVanishesAt(*child(2), letter, at))
        // Two-sided at a zero of |g| the sides differ (x/|x| is -1 and 1): the sign is unknown there.
        return false;
    const bool changed = child(2)->resolveAbsAt(letter, at);
    if (changed)
        markRaw();
    return changed;
}

void MExpression::evaluateLimitBySubstitution(int mode, MTransformOptions* options)
{
    if (m_kind != Limit || childCount() < 3 || !child(0)->isPlainVariable(false, false))
        return;
    if (holdsInfinity(*this) || holdsGreatestIntegerOfVariable(*this))
        return;
    const char letter = child(0)->singleVariable();
    if (!letter)
        return;
    MExpression value(*child(2));
    value.substitute(letter, *child(1), true);
    value.markRaw();
    value.simplifyExpanded(nullptr);
    if (!value.isValid())
        return;
    const int unit = angleUnit();
    takeOver(value);
    setDisplayOption(unit, true);
    resimplify(*this, mode, options);
}
