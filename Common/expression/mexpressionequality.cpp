// Mathematical equality: two trees are equal when their expanded normal forms are. Copies are
// simplified, never the operands, so comparing is free of side effects and symmetric.

#include "expression/mcomparedside.h"
#include "expression/mexpression.h"
#include "expression/mtreewalk.h"
#include "expression/simplify/mequalityshortcuts.h"
#include "expression/simplify/mexactvalues.h"
#include "expression/simplify/mmonomialshortcuts.h"
#include "expression/simplify/mquotientpasses.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mworkbudget.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/mblockcache.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// No variable but e and pi: such powers are compared by value, since 2^(1/2) and the root of 2 have
// different normal forms.
bool constantPowers(const MExpression& a, const MExpression& b)
{
    return a.kind() == MExpression::Power && b.kind() == MExpression::Power
        && a.variableCount(true, true) == 0 && b.variableCount(true, true) == 0;
}

bool sameNormalForm(const MExpression& a, const MExpression& b);

// Alike node for node in everything a simplifier reads and a copy keeps: kinds, states, options and
// terms as they are stored, coefficients field for field.  False for objects, live or stale, and
// subscripts, which it does not compare.
bool exactlyAlike(const MExpression& a, const MExpression& b)
{
    if (a.kind() != b.kind() || a.normalFormState() != b.normalFormState() || a.childCount() != b.childCount()
        || a.quotientStyle() != b.quotientStyle() || a.displayOption2() != b.displayOption2()
        || a.displayOption3() != b.displayOption3() || a.displayOption4() != b.displayOption4()
        || a.angleUnit() != b.angleUnit() || a.heldObject() || b.heldObject())
        return false;
    if (a.kind() == MExpression::TermLeaf) {
        const MTerm& s = a.term();
        const MTerm& t = b.term();
        const MVariableList& u = s.variables();
        const MVariableList& v = t.variables();
        if (s.normalFormFlag() != t.normalFormFlag() || !s.coefficientRef().isSameAs(t.coefficientRef())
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
        if (!exactlyAlike(*a.child(i), *b.child(i)))
            return false;
    return true;
}

// A hash of what exactlyAlike compares, the coefficients by their values' bits as the tree hash takes
// them: the store below asks it of every side it is given, and the tree hash raised a number to a
// power for each leaf.
quint32 aliknessHash(const MExpression& e)
{
    quint64 h = 0;
    const auto mix = [&h](quint64 v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    treewalk::anyNode(e, [&mix](const MExpression& n) {
        mix(quint64(n.kind()) << 32 | quint32(n.normalFormState()));
        mix(quint64(n.childCount()) << 32 | quint32(n.quotientStyle()));
        if (n.kind() == MExpression::TermLeaf) {
            const MNumber& c = n.term().coefficientRef();
            const double v = c.isUndefined() ? 1.0 : c.value();
            quint64 bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            mix(bits);
            mix(quint64(c.kind()) << 32 | quint32(c.isImaginary()));
            const MVariableList& list = n.term().variables();
            for (int i = 0; i < list.count(); ++i)
                mix(quint64(quint8(list.entryAt(i).symbol())) << 32 | quint32(list.entryAt(i).exponent()));
        }
        return false;
    });
    return quint32(h ^ (h >> 32));
}

// How often the store below started again (MComparedSide::storeGeneration).
thread_local unsigned long t_sidesStarted = 0;

// The expanded copies equality makes of a side.  While a sum's like terms are sought and a
// quotient's factors cancelled, the same part is compared with one term after another, and its
// copy was simplified again for each: within one outermost call its form cannot change, so it is
// made once.  A kept form spends again the steps its making took, so the budget runs out where it
// did; forms are kept only well inside the nesting bound, where every rule may run.
class ExpandedSides
{
public:
    // e's expanded copy, made as the equality makes it (with atOnce, the monomial rules first).
    static MExpression of(const MExpression& e, bool atOnce)
    {
        ExpandedSides& kept = forThisThread();
        const bool keep = MWorkBudget::running() && MSimplifyNesting::hasRoom(nestingroom::kQuotientRules);
        quint32 hash = 0;
        if (keep) {
            if (kept.m_call != MWorkBudget::call()) {
                ++t_sidesStarted;
                kept.clear();
                kept.m_call = MWorkBudget::call();
            }
            hash = aliknessHash(e);
            for (size_t k = 0; k < kept.m_hashes.size(); ++k) {
                if (kept.m_hashes[k] != hash)
                    continue;
                const Entry& entry = kept.m_entries[k];
                if (entry.atOnce == atOnce && exactlyAlike(entry.input, e)) {
                    if (MWorkBudget::spend(entry.steps))
                        return entry.form;
                    // Spent: as a simplification past the budget, the illegal node.
                    MExpression spent(e);
                    spent.clear();
                    return spent;
                }
            }
        }
        const long before = MWorkBudget::steps();
        MExpression form(e);
        if (atOnce && expandAtOnce(form, nullptr)) {
            form.markRaw();
            form.setNormalFormState(MExpression::NormalA);
        } else {
            form.splitFractionLeaves();
            form.simplifyExpanded(nullptr);
        }
        if (keep && form.isLegal() && MWorkBudget::spend(0) && kept.m_call == MWorkBudget::call()) {
            const long nodes = nodeCount(e) + nodeCount(form);
            if (nodes <= kKeptNodes / 4) {
                if (kept.m_entries.size() >= kKept || kept.m_nodes + nodes > kKeptNodes) {
                    ++t_sidesStarted;
                    kept.clear();
                }
                kept.m_entries.push_back({atOnce, e, form, MWorkBudget::steps() - before});
                kept.m_hashes.push_back(hash);
                kept.m_nodes += nodes;
            }
        }
        return form;
    }

private:
    static long nodeCount(const MExpression& e)
    {
        long n = 0;
        treewalk::anyNode(e, [&n](const MExpression&) {
            ++n;
            return false;
        });
        return n;
    }

    // Enough for the parts of the largest sums the corpora hold; past it the list starts again.  The
    // nodes held are bounded too, as the list lives on until the thread's next outermost call: a
    // large tree is not kept.
    static constexpr size_t kKept = 256;
    static constexpr long kKeptNodes = 1 << 16;
    struct Entry
    {
        bool atOnce;
        MExpression input;
        MExpression form;
        long steps;
    };
    static ExpandedSides& forThisThread()
    {
        static thread_local ExpandedSides kept;
        return kept;
    }
    void clear()
    {
        m_entries.clear();
        m_hashes.clear();
        m_nodes = 0;
    }
    std::vector<Entry> m_entries;
    // The entries' hashes, apart from the entries and in their order: every side asked is looked
    // for among them.
    std::vector<quint32> m_hashes;
    long m_nodes = 0;
    unsigned long m_call = 0;
};

// Two real constants whose values are far apart: no normal form can make them equal, so the
// simplified copies below need not be made (the roots and quotients of exact values cost most).
bool clearlyDifferentConstants(MComparedSide& sideA, MComparedSide& sideB)
{
    // One walk a side tells most trees; the separate tests take the rest.
    double x = 0.0, y = 0.0;
    const int foundA = sideA.constantValue(x);
    if (foundA == 0)
        return false;
    const int foundB = sideB.constantValue(y);
    if (foundB == 0)
        return false;
    const MExpression& a = sideA.tree();
    const MExpression& b = sideB.tree();
    if (foundA < 0 || foundB < 0) {
        if (!holdsOnlyRealNumbers(a) || !holdsOnlyRealNumbers(b))
            return false;
        if (!a.evaluate(x) || !b.evaluate(y) || !std::isfinite(x) || !std::isfinite(y))
            return false;
    }
    return std::fabs(x - y) > 1e-6 * (1.0 + std::fabs(x) + std::fabs(y));
}

// The normalised term of a leaf, in scratch only when the leaf's own is not normalised.
const MTerm& normalTermOf(const MExpression& leaf, std::optional<MTerm>& scratch)
{
    if (leaf.term().isNormalized())
        return leaf.term();
    scratch.emplace(leaf.term());
    scratch->normalize();
    return *scratch;
}

// A leaf of a finite real number without letters (pi and e are letters here).
bool isPlainNumberLeaf(const MExpression& e)
{
    if (e.kind() != MExpression::TermLeaf)
        return false;
    std::optional<MTerm> scratch;
    const MTerm& t = normalTermOf(e, scratch);
    const MNumber& c = t.coefficientRef();
    return t.variables().count() == 0 && !c.isImaginary() && !c.isUndefined() && std::isfinite(c.value());
}

// The whole number of a leaf without letters, once normalised.
bool wholeNumberOf(const MExpression& e, int& value)
{
    if (e.kind() != MExpression::TermLeaf)
        return false;
    std::optional<MTerm> scratch;
    const MTerm& t = normalTermOf(e, scratch);
    const MNumber& c = t.coefficientRef();
    if (t.variables().count() != 0 || c.kind() != MNumber::Integer || c.isImaginary() || c.isUndefined())
        return false;
    value = c.integer();
    return true;
}

// A number against the absolute value, a root or a nonzero constant power of a term in letters,
// which no normal form makes constant, or against a root of a whole number whose value is far from
// it: unequal, told without the simplified copies the general comparison makes.
bool numberClearlyApart(const MExpression& number, const MExpression& other)
{
    if (!isPlainNumberLeaf(number))
        return false;
    switch (other.kind()) {
    case MExpression::Absolute:
        return other.childCount() == 1 && passsteps::isLetterTermLeaf(*other.child(0));
    case MExpression::Power:
        return other.childCount() == 2 && passsteps::isLetterTermLeaf(*other.child(0))
            && isPlainNumberLeaf(*other.child(1)) && !other.child(1)->term().coefficientRef().isZero();
    case MExpression::Root: {
        int index = 0, radicand = 0;
        if (other.childCount() != 2 || !wholeNumberOf(*other.child(0), index) || index < 2)
            return false;
        if (passsteps::isLetterTermLeaf(*other.child(1)))
            return true;
        if (!wholeNumberOf(*other.child(1), radicand) || radicand < 0)
            return false;
        // The values the general comparison would find, and its test of them.
        double x = 0.0;
        if (!number.term().evaluate(x, 0, 0.0))
            return false;
        const double y = std::pow(double(radicand), 1.0 / double(index));
        return std::isfinite(y) && std::fabs(x - y) > 1e-6 * (1.0 + std::fabs(x) + std::fabs(y));
    }
    default:
        return false;
    }
}

// No variable at all (pi and e included), nothing imaginary, and a root or power somewhere.
bool isRealRadicalConstant(const MExpression& e)
{
    // A normalised leaf with letters first: most trees compared here hold one, found before the
    // walks below have read the whole tree (a normalised term keeps no letter to the power 0).
    if (treewalk::anyNode(e, [](const MExpression& n) {
            return n.kind() == MExpression::TermLeaf && n.term().isNormalized()
                && !n.term().variables().isEmpty() && !n.term().equalsInteger(0);
        }))
        return false;
    // The kinds next: they are found without collecting the variables.
    return (e.containsKind(MExpression::Root) || e.containsKind(MExpression::Power))
        && !passsteps::holdsLetter(e) && !e.hasImaginary();
}

bool sameChildrenInOrder(const MExpression& a, const MExpression& b, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!sameNormalForm(*a.child(i), *b.child(i)))
            return false;
    }
    return true;
}

// Every child of a matched to a distinct equal child of b.
bool sameChildrenInAnyOrder(const MExpression& a, const MExpression& b)
{
    const int n = a.childCount();
    std::vector<bool> used(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        bool found = false;
        for (int j = 0; j < n && !found; ++j) {
            if (!used[size_t(j)] && sameNormalForm(*a.child(i), *b.child(j))) {
                used[size_t(j)] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// Two trees already in expanded normal form.
bool sameNormalForm(const MExpression& a, const MExpression& b)
{
    if (a.kind() == MExpression::TermLeaf && b.kind() == MExpression::TermLeaf)
        return a.term() == b.term();
    if (a.isIdenticalTo(b))
        return true;
    // The identity test asked the attached objects about their contents; objects that differ there
    // differ, although two matrices have the same (empty) children.
    if (MExpression::isAttachedKind(a.kind()) || MExpression::isAttachedKind(b.kind()))
        return false;
    // A constant power without a real value (sqrt(-3)^2 + ...) is judged by its form instead:
    // calling two such mirror images unequal would be a wrong answer.
    if (constantPowers(a, b)) {
        double x = 0.0, y = 0.0;
        if (a.evaluate(x) && b.evaluate(y))
            return approxEqual(x, y, 4);
    }
    if (a.kind() == MExpression::PrimeNotation && b.kind() == MExpression::PrimeNotation) {
        if (a.childCount() < 2 || b.childCount() < 2 || !sameChildrenInOrder(a, b, 2))
            return false;
        // f'(x) against f': the argument only counts when both name one.
        return a.childCount() < 3 || b.childCount() < 3 || sameNormalForm(*a.child(2), *b.child(2));
    }
    if (a.kind() != b.kind() || !a.isLegal() || !b.isLegal() || a.childCount() != b.childCount())
        return false;
    switch (a.kind()) {
    case MExpression::Sum:
    case MExpression::Product:
        return sameChildrenInAnyOrder(a, b);
    case MExpression::Limit:
        return a.childCount() >= 3 && limitsHaveSameSide(a, b) && sameChildrenInOrder(a, b, 3);
    case MExpression::Combinations: {
        if (a.childCount() != 2 || !sameNormalForm(*a.child(0), *b.child(0)))
            return false;
        if (sameNormalForm(*a.child(1), *b.child(1)))
            return true;
        // C(n, k) = C(n, n - k).
        MExpression rest = *b.child(0) - *b.child(1);
        return *a.child(1) == rest;
    }
    default:
        return sameChildrenInOrder(a, b, a.childCount());
    }
}

} // namespace

namespace {

void releaseForms(void* block) noexcept
{
    ::operator delete(block);
}

struct FormsCacheTag;

} // namespace

// The forms the equality makes of a side, in its left place (0: expanded with the monomial rules
// first) and its right (1), each with the steps its making took; kept only where a form made again
// would be the same tree: under a running budget, well inside the nesting bound.  Every equality
// that gets past the trees as they stand makes the forms of both sides and drops them when it
// returns: the thread keeps a few freed blocks for the next ones.
struct MComparedSide::Forms
{
    using Cache = MBlockCache<FormsCacheTag, 1, 16, releaseForms>;

    static void* operator new(std::size_t size)
    {
        if (Cache::kEnabled)
            if (void* block = Cache::take(0))
                return block;
        return ::operator new(size);
    }
    static void operator delete(void* block) noexcept
    {
        if (block && (!Cache::kEnabled || !Cache::put(block, 0)))
            releaseForms(block);
    }

    struct Made
    {
        std::optional<MExpression> form;
        long steps = 0;
        bool kept = false;
        // isRealRadicalConstant of the form, -1 before it is asked.
        signed char radical = -1;
        // The tree the form was made from, where collecting left it as it is.
        const MExpression* unchanged = nullptr;
    };
    Made expanded[2];
    Made collected[2];
};

MComparedSide::MComparedSide(const MExpression& tree)
    : m_tree(&tree)
{
}

MComparedSide::~MComparedSide() = default;
MComparedSide::MComparedSide(MComparedSide&& other) noexcept = default;
MComparedSide& MComparedSide::operator=(MComparedSide&& other) noexcept = default;

void MComparedSide::reset()
{
    m_forms.reset();
    m_value = 0.0;
    m_constant = 2;
    m_collectsNothing = -1;
    m_radical = -1;
}

unsigned long MComparedSide::storeGeneration()
{
    return t_sidesStarted;
}

namespace {

bool mayKeepForms()
{
    return MWorkBudget::running() && MSimplifyNesting::hasRoom(nestingroom::kQuotientRules)
        && !MSimplifyNesting::exhausted();
}

// The kept form, its steps spent again.  Where they would not all fit in the budget it is made
// again, so that the budget runs out in the middle of its making, as it did.
const MExpression* keptForm(MComparedSide::Forms::Made& made)
{
    if (!made.kept || !mayKeepForms() || !MWorkBudget::hasRoomFor(made.steps))
        return nullptr;
    MWorkBudget::spend(made.steps);
    return &*made.form;
}

template <typename Make>
const MExpression& madeForm(MComparedSide::Forms::Made& made, bool mayKeep, Make make)
{
    if (mayKeep) {
        if (const MExpression* kept = keptForm(made))
            return *kept;
    }
    const long before = MWorkBudget::steps();
    make(made.form);
    made.radical = -1;
    made.steps = MWorkBudget::steps() - before;
    made.kept = mayKeep && mayKeepForms() && MWorkBudget::spend(0);
    return *made.form;
}

MComparedSide::Forms& formsOf(std::unique_ptr<MComparedSide::Forms>& forms)
{
    if (!forms)
        forms = std::make_unique<MComparedSide::Forms>();
    return *forms;
}

} // namespace

// A side already in the expanded form is compared as it stands.
const MExpression& MComparedSide::expanded(int place)
{
    if (m_tree->normalFormState() == MExpression::NormalA)
        return *m_tree;
    const MExpression& tree = *m_tree;
    return madeForm(formsOf(m_forms).expanded[place], true, [&tree, place](std::optional<MExpression>& out) {
        out.emplace(ExpandedSides::of(tree, place == 0));
    });
}

// A side that comes from ExpandedForm holds its repeated factors as powers, sin(x)^3, where the
// expanded form alone leaves sin(x) sin(x) sin(x): both are brought to the collected form, made from
// the expanded form of the same place, and kept only where that is.
const MExpression& MComparedSide::collected(int place, const MExpression& from)
{
    const bool finished = m_tree->normalFormState() == MExpression::NormalA;
    Forms& forms = formsOf(m_forms);
    const bool mayKeep = finished || forms.expanded[place].kept;
    // A finished tree is its own expanded form in either place: one collected form serves both.
    Forms::Made& made = forms.collected[finished ? 0 : place];
    // A form the rewriting leaves as it is, in no steps, is its own collected form: no copy.
    if (finished ? treeCollectsNothing() : passsteps::collectsNothing(from)) {
        if (made.unchanged != &from)
            made.radical = -1;
        made.unchanged = &from;
        return from;
    }
    made.unchanged = nullptr;
    return madeForm(made, mayKeep, [&from](std::optional<MExpression>& out) {
        out.emplace(from);
        out->foldDecimalQuotient();
        out->collectRepeatedFactors(nullptr);
    });
}

int MComparedSide::constantValue(double& out)
{
    if (m_constant == 2)
        m_constant = static_cast<signed char>(realConstantValue(*m_tree, m_value));
    out = m_value;
    return m_constant;
}

bool MComparedSide::treeCollectsNothing()
{
    if (m_collectsNothing < 0)
        m_collectsNothing = passsteps::collectsNothing(*m_tree) ? 1 : 0;
    return m_collectsNothing == 1;
}

bool MComparedSide::treeIsRadicalConstant()
{
    if (m_radical < 0)
        m_radical = isRealRadicalConstant(*m_tree) ? 1 : 0;
    return m_radical == 1;
}

bool MComparedSide::collectedIsRadicalConstant(int place)
{
    Forms::Made& made
        = formsOf(m_forms).collected[m_tree->normalFormState() == MExpression::NormalA ? 0 : place];
    if (made.radical < 0)
        made.radical = isRealRadicalConstant(made.unchanged ? *made.unchanged : *made.form) ? 1 : 0;
    return made.radical == 1;
}

bool MExpression::operator==(const MExpression& other) const
{
    MComparedSide a(*this), b(other);
    return sameValue(a, b);
}

namespace {

bool valuesAgree(const MExpression& a, const MExpression& b)
{
    double u = 0.0, v = 0.0;
    return a.evaluate(u) && b.evaluate(v) && approxEqual(u, v, 4);
}

// A finished tree that the rewriting below leaves as it is and that is no constant of roots,
// against a finished tree of another kind that the rewriting cannot change (no product, no
// quotient): their forms differ, no value is compared and no fraction bar is there to cross.
bool apartFromUnchangedFinished(MComparedSide& unchanged, const MExpression& other)
{
    const int k = other.kind();
    return k != unchanged.tree().kind() && k != MExpression::Product && k != MExpression::Quotient
        && unchanged.treeCollectsNothing() && !unchanged.treeIsRadicalConstant();
}

// What the trees as they stand decide, before any form is made: false where that is still open.
bool decidedAsTheyStand(MComparedSide& sideX, MComparedSide& sideY, bool& same)
{
    const MExpression& x = sideX.tree();
    const MExpression& y = sideY.tree();
    using E = MExpression;
    same = false;
    if (x.kind() == E::TermLeaf && y.kind() == E::TermLeaf) {
        same = x.term() == y.term();
        return true;
    }
    // Two polynomials already in the expanded form, as the factors that cancel across a fraction
    // bar are: their forms are the answer.
    const bool finished = x.normalFormState() == E::NormalA && y.normalFormState() == E::NormalA;
    if (finished && passsteps::isSumOfTermLeaves(x) && passsteps::isSumOfTermLeaves(y)) {
        same = sameNormalForm(x, y);
        return true;
    }
    if (x.isIdenticalTo(y)) {
        same = true;
        return true;
    }
    if (numberClearlyApart(x, y) || numberClearlyApart(y, x) || clearlyDifferentConstants(sideX, sideY))
        return true;
    if (constantPowers(x, y)) {
        double u = 0.0, v = 0.0;
        if (x.evaluate(u) && y.evaluate(v)) {
            same = approxEqual(u, v, 4);
            return true;
        }
    }
    // Two finished forms that the rewriting below would leave as they are (products of factors apart
    // by kind too, as the common-factor search compares them): their forms, then their values,
    // decide, as they would after it.
    if (finished && sideX.treeCollectsNothing() && sideY.treeCollectsNothing()) {
        same = sameNormalForm(x, y)
            || (sideX.treeIsRadicalConstant() && sideY.treeIsRadicalConstant() && x.isValid() && y.isValid()
                && valuesAgree(x, y));
        return true;
    }
    if (finished && (apartFromUnchangedFinished(sideY, x) || apartFromUnchangedFinished(sideX, y)))
        return true;
    return copiesApartFromFinished(x, y) || copiesApartFromFinished(y, x);
}

// The answers of crossingDecides within one outermost call, with the steps each took.  The same
// two factors meet across a bar at every pass of the quotient rules over it, and multiplying out
// their cross products costs most of the comparison.  An answer is read again, its steps spent
// again, only while no work was kept for later calls (an exact value, a radicand), which could
// make the multiplying cheaper; where its steps would not fit in the budget it is worked out again.
class KeptCrossings
{
public:
    static const bool* find(const MExpression& a, const MExpression& b, quint32 ha, quint32 hb)
    {
        KeptCrossings& kept = forThisThread();
        if (kept.m_call != MWorkBudget::call() || kept.m_keptWork != keptWorkCount())
            return nullptr;
        for (const Entry& entry : kept.m_entries)
            if (entry.ha == ha && entry.hb == hb && exactlyAlike(entry.a, a) && exactlyAlike(entry.b, b)) {
                if (!MWorkBudget::hasRoomFor(entry.steps))
                    return nullptr;
                MWorkBudget::spend(entry.steps);
                return &entry.same;
            }
        return nullptr;
    }
    static void keep(const MExpression& a, const MExpression& b, quint32 ha, quint32 hb, bool same,
        long steps, unsigned long keptWorkBefore)
    {
        KeptCrossings& kept = forThisThread();
        if (keptWorkCount() != keptWorkBefore || !MWorkBudget::spend(0))
            return;
        if (kept.m_call != MWorkBudget::call() || kept.m_keptWork != keptWorkBefore
            || kept.m_entries.size() >= kKept) {
            kept.m_entries.clear();
            kept.m_call = MWorkBudget::call();
            kept.m_keptWork = keptWorkBefore;
        }
        kept.m_entries.push_back({ha, hb, a, b, same, steps});
    }

private:
    static constexpr size_t kKept = 64;
    struct Entry
    {
        quint32 ha, hb;
        MExpression a, b;
        bool same;
        long steps;
    };
    static KeptCrossings& forThisThread()
    {
        static thread_local KeptCrossings kept;
        return kept;
    }
    std::vector<Entry> m_entries;
    unsigned long m_call = 0;
    unsigned long m_keptWork = 0;
};

bool crossingDecides(const MExpression& a, const MExpression& b);

// Without a polynomial gcd two forms of one rational function can differ (x^2-1)/(x-1) and
// x+1); crossing the fraction bars decides it exactly.  The kinds first: they need no walk.
bool sameAcrossFractionBars(const MExpression& a, const MExpression& b)
{
    using E = MExpression;
    if ((a.kind() != E::Quotient && b.kind() != E::Quotient) || !a.isValid() || !b.isValid())
        return false;
    // Kept only under a running budget, whose steps tell what the crossing took, and well inside
    // the nesting bound, as the equality's other kept forms are.
    if (!MWorkBudget::running() || !MSimplifyNesting::hasRoom(nestingroom::kQuotientRules)
        || MSimplifyNesting::exhausted())
        return crossingDecides(a, b);
    const quint32 ha = aliknessHash(a), hb = aliknessHash(b);
    if (const bool* same = KeptCrossings::find(a, b, ha, hb))
        return *same;
    const long before = MWorkBudget::steps();
    const unsigned long keptWork = keptWorkCount();
    const bool same = crossingDecides(a, b);
    KeptCrossings::keep(a, b, ha, hb, same, MWorkBudget::steps() - before, keptWork);
    return same;
}

bool crossingDecides(const MExpression& a, const MExpression& b)
{
    using E = MExpression;
    // Each part copied once, into a0 b1 - b0 a1 as the operators build it.
    auto part = [](const MExpression& e, int i) {
        if (e.kind() == E::Quotient)
            return new MExpression(*e.child(i));
        return i == 0 ? new MExpression(e) : new MExpression(1);
    };
    auto* left = new MExpression(E::Product, part(a, 0), part(b, 1));
    auto* right = new MExpression(E::Product, part(b, 0), part(a, 1));
    MExpression difference(E::Sum, left, new MExpression(E::Product, new MExpression(-1), right));
    // The polynomial reader multiplies out every product, however the rules left it.
    difference.expandAsPolynomial(nullptr);
    return difference.kind() == E::TermLeaf && difference.equalsInteger(0);
}

} // namespace

bool MComparedSide::alike(const MExpression& a, const MExpression& b)
{
    return exactlyAlike(a, b);
}

bool sameValue(MComparedSide& sideA, MComparedSide& sideB)
{
    bool treesAlone = false;
    return sameValue(sideA, sideB, treesAlone);
}

bool sameValue(MComparedSide& sideA, MComparedSide& sideB, bool& treesAlone)
{
    bool same = false;
    treesAlone = decidedAsTheyStand(sideA, sideB, same);
    if (treesAlone)
        return same;
    // Made in this order, as the budget counts their steps.
    const MExpression& expandedA = sideA.expanded(0);
    const MExpression& expandedB = sideB.expanded(1);
    if (sameNormalForm(expandedA, expandedB))
        return true;
    const MExpression& a = sideA.collected(0, expandedA);
    const MExpression& b = sideB.collected(1, expandedB);
    if (sameNormalForm(a, b))
        return true;
    // The expanded form keeps roots as atoms and does not rationalise denominators, so 1/root(3)
    // and root(3)/3 keep different forms; numbers built from roots are compared by value, as
    // constant powers are.
    if (sideA.collectedIsRadicalConstant(0) && sideB.collectedIsRadicalConstant(1) && a.isValid()
        && b.isValid())
        return valuesAgree(a, b);
    return sameAcrossFractionBars(a, b);
}
