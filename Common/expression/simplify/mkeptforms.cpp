#include "expression/simplify/mkeptforms.h"

#include "expression/mcomparedside.h"
#include "expression/mexpression.h"
#include "expression/mtreewalk.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mworkbudget.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

// The same number in every field a rule could read, to the bit: a real that equality takes for
// another within its tolerance is not the same input.
bool sameNumber(const MNumber& c, const MNumber& d)
{
    const double x = c.real(), y = d.real();
    if (c.kind() != d.kind() || c.isImaginary() != d.isImaginary() || c.integer() != d.integer()
        || c.numerator() != d.numerator() || c.denominator() != d.denominator()
        || std::memcmp(&x, &y, sizeof x) != 0 || c.isWideWhole() != d.isWideWhole()
        || c.isWideFraction() != d.isWideFraction() || c.isKnownNotWhole() != d.isKnownNotWhole())
        return false;
    qint64 p = 0, q = 0, r = 0, s = 0;
    if (c.wholeValue(p) != d.wholeValue(r) || p != r)
        return false;
    if (c.wideFraction(p, q) != d.wideFraction(r, s) || p != r || q != s)
        return false;
    return true;
}

// Alike node for node in everything a simplifier reads: kinds, states, options and terms as they
// are stored.  False for attached objects and subscripts, whose forms are not kept.
bool sameInput(const MExpression& a, const MExpression& b)
{
    if (a.kind() != b.kind() || a.normalFormState() != b.normalFormState() || a.childCount() != b.childCount()
        || a.quotientStyle() != b.quotientStyle() || a.displayOption2() != b.displayOption2()
        || a.displayOption3() != b.displayOption3() || a.displayOption4() != b.displayOption4()
        || a.angleUnit() != b.angleUnit() || a.attachedObject() || b.attachedObject())
        return false;
    if (a.kind() == MExpression::TermLeaf) {
        const MTerm& s = a.term();
        const MTerm& t = b.term();
        const MVariableList& u = s.variables();
        const MVariableList& v = t.variables();
        if (s.normalFormFlag() != t.normalFormFlag() || !sameNumber(s.coefficientRef(), t.coefficientRef())
            || u.count() != v.count() || u.isNormalized() != v.isNormalized())
            return false;
        for (int i = 0; i < u.count(); ++i) {
            const MVariableEntry& x = u.entryAt(i);
            const MVariableEntry& y = v.entryAt(i);
            if (x.hasSubscript() || y.hasSubscript() || x.symbol() != y.symbol()
                || x.exponent() != y.exponent())
                return false;
        }
        return true;
    }
    for (int i = 0; i < a.childCount(); ++i)
        if (!sameInput(*a.child(i), *b.child(i)))
            return false;
    return true;
}

// Bounds of one call's store: past them it starts again.
constexpr size_t kKept = 4096;
constexpr long kKeptNodes = 1 << 18;
// Smaller trees are made again faster than they are looked up.  Only sums and quotients are kept:
// the products and powers met again were few, and their copies cost more than the hits saved.
constexpr long kFewestNodes = 16;

struct Entry
{
    MExpression input;
    MExpression form;
    long steps;
    // Levels the making entered below the one it started at.
    int span;
    // The equality's store as the making left it: kept forms are exact only while it lives on.
    unsigned long sidesGeneration;
    bool withOptions;
    MTransformOptions options;
};

struct Store
{
    unsigned long call = 0;
    // Hashes of the raw subtrees met once: a form is made to be kept at the second meeting.
    std::unordered_set<quint64> seen;
    std::unordered_multimap<quint64, Entry> entries;
    long nodes = 0;
    long unreplayed = 0;

    void startCall(unsigned long now)
    {
        if (call == now)
            return;
        call = now;
        seen.clear();
        entries.clear();
        nodes = 0;
    }
};

Store& store()
{
    static thread_local Store s;
    return s;
}

long nodeCount(const MExpression& e)
{
    long n = 0;
    treewalk::anyNode(e, [&n](const MExpression&) {
        ++n;
        return false;
    });
    return n;
}

// A hash of what sameInput compares, and the nodes it walked.
quint64 mix(quint64 h, quint64 v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

quint64 shapeHash(const MExpression& e, long& nodes)
{
    ++nodes;
    quint64 h = mix(quint64(e.kind()) * 131 + quint64(e.normalFormState()), quint64(e.childCount()));
    if (e.kind() == MExpression::TermLeaf) {
        const MTerm& t = e.term();
        const MNumber& c = t.coefficientRef();
        h = mix(h,
            quint64(c.kind()) * 7 + quint64(c.integer()) * 1000003 + quint64(c.numerator()) * 31
                + quint64(c.denominator()));
        const MVariableList& u = t.variables();
        for (int i = 0; i < u.count(); ++i)
            h = mix(h, quint64(quint8(u.entryAt(i).symbol())) * 64 + quint64(u.entryAt(i).exponent()));
        return h;
    }
    for (int i = 0; i < e.childCount(); ++i)
        h = mix(h, shapeHash(*e.child(i), nodes));
    return h;
}

bool roomBelow(int span)
{
    return MSimplifyNesting::hasRoom(span + nestingroom::kQuotientRules);
}

} // namespace

void MKeptForm::noteUnreplayedWork()
{
    ++store().unreplayed;
}

MKeptForm::MKeptForm(MExpression& e, MTransformOptions* options)
    : m_tree(e)
{
    if ((e.kind() != MExpression::Sum && e.kind() != MExpression::Quotient) || !MWorkBudget::running()
        || (options && !options->isUnlimited()) || MSimplifyNesting::exhausted()
        || !MWorkBudget::hasRoomFor(0))
        return;
    Store& s = store();
    s.startCall(MWorkBudget::call());
    long nodes = 0;
    m_hash = shapeHash(e, nodes);
    if (nodes < kFewestNodes)
        return;
    const auto [from, to] = s.entries.equal_range(m_hash);
    for (auto it = from; it != to; ++it) {
        const Entry& entry = it->second;
        if (entry.withOptions != (options != nullptr) || (options && !(entry.options == *options))
            || entry.sidesGeneration != MComparedSide::storeGeneration() || !sameInput(entry.input, e))
            continue;
        // Where its steps would not all fit, or a rule could meet the nesting bound, it is made again.
        if (!roomBelow(entry.span) || !MWorkBudget::hasRoomFor(entry.steps))
            return;
        MWorkBudget::spend(entry.steps);
        const int reached = MSimplifyNesting::depth() + entry.span;
        if (reached > MSimplifyNesting::peak())
            MSimplifyNesting::setPeak(reached);
        e.copyDetached(entry.form);
        m_recalled = true;
        return;
    }
    if (s.seen.insert(m_hash).second)
        return;
    m_input = std::make_unique<MExpression>(e);
    m_watching = true;
    m_stepsBefore = MWorkBudget::steps();
    m_unreplayedBefore = s.unreplayed;
    m_depth = MSimplifyNesting::depth();
    m_peakBefore = MSimplifyNesting::peak();
    m_call = MWorkBudget::call();
    m_sidesGeneration = MComparedSide::storeGeneration();
    MSimplifyNesting::setPeak(m_depth);
    if (options)
        m_options = std::make_unique<MTransformOptions>(*options);
}

MKeptForm::~MKeptForm()
{
    if (!m_watching)
        return;
    const int span = MSimplifyNesting::peak() - m_depth;
    MSimplifyNesting::setPeak(std::max(m_peakBefore, MSimplifyNesting::peak()));
    Store& s = store();
    if (MWorkBudget::call() != m_call || s.call != m_call || s.unreplayed != m_unreplayedBefore
        || MComparedSide::storeGeneration() != m_sidesGeneration || !roomBelow(span) || !MWorkBudget::spend(0)
        || !m_tree.isLegal())
        return;
    const long nodes = nodeCount(*m_input) + nodeCount(m_tree);
    if (nodes > kKeptNodes / 4)
        return;
    if (s.entries.size() >= kKept || s.nodes + nodes > kKeptNodes) {
        s.entries.clear();
        s.nodes = 0;
    }
    s.entries.emplace(m_hash,
        Entry {std::move(*m_input), m_tree, MWorkBudget::steps() - m_stepsBefore, span, m_sidesGeneration,
            m_options != nullptr, m_options ? *m_options : MTransformOptions()});
    s.nodes += nodes;
}
