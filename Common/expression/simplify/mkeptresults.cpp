#include "expression/simplify/mkeptresults.h"

#include "expression/mcomparedside.h"
#include "expression/mexpression.h"
#include "expression/mtreewalk.h"
#include "expression/simplify/mexactvalues.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mworkbudget.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A kept tree of more nodes than this is not worth its copies; the store holds at most kKeptNodes
// nodes of inputs and results, as it lives on until the thread's next outermost call.
constexpr long kEntryNodes = 1 << 12;
constexpr long kKeptNodes = 1 << 16;
// Slots of results and of inputs seen once, by hash; a newer tree takes the slot of an older one.
constexpr size_t kSlots = 1024;
constexpr size_t kSeenSlots = 2048;

thread_local long t_hits = 0;
thread_local bool t_paused = false;
// Steps spent again for results read, which their rules did not take once more.
thread_local long t_spentAgain = 0;

void mix(quint64& h, quint64 v)
{
    h = (h ^ v) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 29;
}

// One node's share of the hash: what MComparedSide::alike compares of it.
quint64 nodeWord(const MExpression& n)
{
    quint64 word = quint64(quint8(n.kind())) | quint64(quint8(n.normalFormState())) << 8
        | quint64(quint16(n.childCount())) << 16 | quint64(quint8(n.quotientStyle())) << 32
        | quint64(quint8(n.displayOption2() ^ n.displayOption3() << 3 ^ n.displayOption4() << 5)) << 40
        | quint64(quint8(n.angleUnit())) << 48;
    if (n.kind() != MExpression::TermLeaf)
        return word;
    const MTerm& t = n.term();
    const MNumber& c = t.coefficientRef();
    const double v = c.real();
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    quint64 vars = quint64(t.normalFormFlag()) << 1 | quint64(c.isImaginary());
    const MVariableList& list = t.variables();
    for (int i = 0; i < list.count(); ++i)
        vars = vars * 131
            + (quint64(quint8(list.entryAt(i).symbol())) << 16 ^ quint32(list.entryAt(i).exponent()));
    return word ^ (bits + vars * 0xff51afd7ed558ccdULL)
        ^ (quint64(quint32(c.integer())) << 32 | (quint32(c.numerator()) * 31u + quint32(c.denominator())))
        * 7;
}

// A hash of what MComparedSide::alike compares over the node, its first children and theirs, read
// in place: a walk of the whole tree at every node the simplifiers enter cost more than it told
// apart.
quint64 structuralHash(const MExpression& e)
{
    quint64 h = 0;
    mix(h, nodeWord(e));
    const int n = std::min(e.childCount(), 6);
    for (int i = 0; i < n; ++i) {
        const MExpression& c = *e.child(i);
        mix(h, nodeWord(c));
        const int m = std::min(c.childCount(), 2);
        for (int j = 0; j < m; ++j)
            mix(h, nodeWord(*c.child(j)));
    }
    return h;
}

// The nodes of a tree to be kept, or -1 past the bound or where a node holds an object or a
// subscript, which MComparedSide::alike does not compare.
long keptNodes(const MExpression& e)
{
    long nodes = 0;
    const bool refused = treewalk::anyNode(e, [&nodes](const MExpression& n) {
        if (++nodes > kEntryNodes || n.heldObject())
            return true;
        const MVariableList& list = n.term().variables();
        for (int i = 0; i < list.count(); ++i)
            if (list.entryAt(i).hasSubscript())
                return true;
        return false;
    });
    return refused ? -1 : nodes;
}

// Options alike but for the level budget, which is unlimited in both.
bool sameOptions(const MTransformOptions& a, const MTransformOptions& b)
{
    MTransformOptions x = a;
    x.budget = b.budget;
    return x == b;
}

struct Entry
{
    MExpression input;
    MExpression result;
    MTransformOptions options;
    long nodes = 0;
    // Steps its rules took, spent again when it is read.
    long steps = 0;
    unsigned long keptWork = 0;
    // Levels the rules entered below the input's parent.
    int levels = 0;
    MKeptResult::Form form = MKeptResult::Expanded;
    bool withOptions = false;
    bool live = false;
};

// An input seen in this call, by hash: measured the first time, when its rules did enough work for
// a copy of it and of its result to pay, or too little.
struct Seen
{
    enum State { Once, Cheap, Worth };
    quint64 hash = 0;
    // The outermost call's number, as far as it fits: an older state only costs a walk.
    quint32 call = 0;
    State state = Once;
};

struct Store
{
    std::vector<Entry> entries = std::vector<Entry>(kSlots);
    // The hash of each slot's entry, 0 for none: most lookups read only this.
    std::vector<quint64> keys = std::vector<quint64>(kSlots);
    std::vector<Seen> seen = std::vector<Seen>(kSeenSlots);
    std::vector<size_t> live;
    long nodes = 0;
    unsigned long call = 0;

    // What the last outermost call kept ends with it.
    void startCall()
    {
        for (const size_t slot : live) {
            entries[slot] = Entry();
            keys[slot] = 0;
        }
        live.clear();
        nodes = 0;
        call = MWorkBudget::call();
    }
    Seen& seenSlot(quint64 hash) { return seen[(hash >> 17) % kSeenSlots]; }
};

Store& store()
{
    static thread_local Store kept;
    return kept;
}

} // namespace

struct MKeptResult::Taken
{
    MExpression input;
    MTransformOptions options;
    unsigned long keptWork = 0;
    int depth = 0;
    int outerDeepest = 0;
    Form form = Expanded;
    bool withOptions = false;
};

void MKeptResult::release()
{
    MSimplifyNesting::setDeepest(std::max(m_taken->outerDeepest, MSimplifyNesting::deepest()));
    delete m_taken;
}

bool MKeptResult::lookUp(MExpression& e, Form form, const MTransformOptions* options, bool atOnce)
{
    if (t_paused || !MWorkBudget::running() || (options && !options->isUnlimited())
        || MSimplifyNesting::exhausted() || !MWorkBudget::hasRoomFor(0))
        return false;
    // Every rule reads a default record as it reads none.
    static const MTransformOptions kNone;
    if (options && *options == kNone)
        options = nullptr;
    const quint64 h = structuralHash(e) ^ (quint64(form) << 1 | quint64(options != nullptr));
    Store& kept = store();
    if (kept.call != MWorkBudget::call())
        kept.startCall();
    const size_t slot = h % kSlots;
    const Entry& entry = kept.entries[slot];
    if (kept.keys[slot] == h && entry.form == form && entry.withOptions == (options != nullptr)
        && entry.keptWork == keptWorkCount() && MWorkBudget::hasRoomFor(entry.steps)
        && MSimplifyNesting::hasRoom(entry.levels + nestingroom::kQuotientRules)
        && (!options || sameOptions(entry.options, *options)) && MComparedSide::alike(entry.input, e)) {
        MWorkBudget::spend(entry.steps);
        t_spentAgain += entry.steps;
        e = entry.result;
        ++t_hits;
        return true;
    }
    Seen& seen = kept.seenSlot(h);
    if (!atOnce && (seen.call != quint32(kept.call) || seen.hash != h))
        seen = {h, quint32(kept.call), Seen::Once};
    if (!atOnce && seen.state == Seen::Cheap)
        return false;
    m_hash = h;
    m_steps = MWorkBudget::steps();
    m_spentAgain = t_spentAgain;
    if (!atOnce && seen.state == Seen::Once) {
        m_inputNodes = keptNodes(e);
        return false;
    }
    m_atOnce = atOnce;
    m_taken = new Taken;
    Taken& taken = *m_taken;
    taken.input = e;
    if (options)
        taken.options = *options;
    taken.form = form;
    taken.withOptions = options != nullptr;
    taken.keptWork = keptWorkCount();
    taken.depth = MSimplifyNesting::depth();
    taken.outerDeepest = MSimplifyNesting::deepest();
    MSimplifyNesting::setDeepest(taken.depth);
    return false;
}

void MKeptResult::keepFinished(const MExpression& e)
{
    Store& kept = store();
    if (!e.isLegal() || !MWorkBudget::hasRoomFor(0) || MSimplifyNesting::exhausted()
        || kept.call != MWorkBudget::call())
        return;
    const long steps = MWorkBudget::steps() - m_steps;
    if (!m_taken) {
        // The work its rules did, without the steps spent again for results read within it, against
        // what reading it would cost: a walk and a copy of the nodes.
        const long resultNodes = m_inputNodes < 0 ? -1 : keptNodes(e);
        Seen& seen = kept.seenSlot(m_hash);
        if (seen.hash == m_hash && seen.call == quint32(kept.call))
            seen.state
                = resultNodes >= 0 && (steps - (t_spentAgain - m_spentAgain)) >= m_inputNodes + resultNodes
                ? Seen::Worth
                : Seen::Cheap;
        return;
    }
    Taken& taken = *m_taken;
    const int levels = MSimplifyNesting::deepest() - taken.depth;
    if (keptWorkCount() != taken.keptWork
        || taken.depth + levels + nestingroom::kQuotientRules > MSimplifyNesting::kMaxNesting)
        return;
    const long inputNodes = keptNodes(taken.input);
    const long resultNodes = inputNodes < 0 ? -1 : keptNodes(e);
    if (resultNodes < 0)
        return;
    const long nodes = inputNodes + resultNodes;
    // Kept unmeasured, it must have cost more than its copies.
    if (m_atOnce && steps - (t_spentAgain - m_spentAgain) < nodes)
        return;
    const size_t slot = m_hash % kSlots;
    Entry& entry = kept.entries[slot];
    const long freed = entry.live ? entry.nodes : 0;
    if (kept.nodes - freed + nodes > kKeptNodes)
        return;
    if (!entry.live)
        kept.live.push_back(slot);
    kept.nodes += nodes - freed;
    kept.keys[slot] = m_hash;
    entry.input = std::move(taken.input);
    entry.result = e;
    entry.options = taken.options;
    entry.nodes = nodes;
    entry.steps = steps;
    entry.keptWork = taken.keptWork;
    entry.levels = levels;
    entry.form = taken.form;
    entry.withOptions = taken.withOptions;
    entry.live = true;
}

void MKeptResult::factorRadicand(MExpression& radicand, MTransformOptions* options)
{
    MKeptResult kept;
    if (kept.lookUp(radicand, Radicand, options, true))
        return;
    radicand.transform(MTransformOp::FactoredForm, options);
    kept.keep(radicand);
}

long MKeptResult::hits()
{
    return t_hits;
}

MKeptResult::Paused::Paused()
    : m_previous(t_paused)
{
    t_paused = true;
}

MKeptResult::Paused::~Paused()
{
    t_paused = m_previous;
}
