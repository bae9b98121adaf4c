// Canonical normalisation: the small sum, product, quotient and power steps and the bottom-up
// passes built from them (normalise the tree, normalise the leaves, tidy the products). Every step
// marks what it rewrites as raw; none sets a simplifier's state.

#include "expression/mexpression.h"
#include "expression/mtreewalk.h"
#include "expression/simplify/mliketerms.h"
#include "expression/simplify/mworkbudget.h"
#include "values/msymbolcode.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const char kEulerLetter = 'e';
const char kPiSymbol = static_cast<char>(SymbolPi);

// Sums up to this size combine like terms by comparing pairs; larger ones look them up by key.
constexpr int kPairwiseLikeTerms = 24;

bool isLeaf(const MExpression* e)
{
    return e && e->kind() == MExpression::TermLeaf;
}

bool isVectorKind(int kind)
{
    return kind == MExpression::VectorVariable || kind == MExpression::Vector2D
        || kind == MExpression::Vector3D;
}

// Children first, the node after them; iterative so that deep trees from a file cannot exhaust the stack.
template <class Step> void postOrder(MExpression& root, Step step)
{
    treewalk::SmallStack<std::pair<MExpression*, int>, 32> frames;
    frames.push_back({&root, 0});
    while (!frames.empty()) {
        MExpression* n = frames.back().first;
        int& next = frames.back().second;
        if (n->isLegal() && next < n->childCount()) {
            frames.push_back({n->child(next++), 0});
            continue;
        }
        frames.pop_back();
        step(*n);
    }
}

// Moves the factors that match to the end, each group in its former order; true when the order changed.
template <class Pred> bool moveToEnd(MPointerArray<MExpression>& children, Pred pred)
{
    // Most lists hold no such factor, or hold them last already: nothing to rebuild.
    const int n = children.count();
    int i = 0;
    while (i < n && !pred(*children[i]))
        ++i;
    while (i < n && pred(*children[i]))
        ++i;
    if (i == n)
        return false;
    MPointerArray<MExpression> kept, moved;
    for (MExpression* c : children)
        (pred(*c) ? moved : kept).append(c);
    bool changed = false;
    for (int i = 0; i < kept.count(); ++i)
        changed = changed || kept[i] != children[i];
    kept.appendAll(moved);
    children = std::move(kept);
    return changed;
}

// A term the matrix and vector sums would take: without one they leave the sum as it is.
bool holdsMatrixOrVectorTerm(const MExpression& sum)
{
    for (int i = 0; i < sum.childCount(); ++i) {
        const int kind = sum.child(i)->kind();
        if (kind == MExpression::Matrix || kind == MExpression::Vector2D || kind == MExpression::Vector3D)
            return true;
    }
    return false;
}

} // namespace

bool MExpression::unwrapSingleChild()
{
    if ((m_kind != Sum && m_kind != Product) || childCount() != 1)
        return false;
    hoistChild(0);
    return true;
}

void MExpression::hoistChild(int index)
{
    MExpression* c = takeChild(index);
    if (!c)
        return;
    takeOverDetached(*c);
    delete c;
    markRaw();
}

bool MExpression::mergeNested()
{
    if (m_kind != Sum && m_kind != Product && m_kind != Composition)
        return false;
    bool any = false;
    for (MExpression* c : m_children)
        any = any || c->m_kind == m_kind;
    if (!any)
        return false;
    // A product of matrices must keep its grouping once a matrix has been spliced in: the order of
    // matrix factors is the only thing that makes the product mean anything.  Where no nested
    // product holds a matrix, every one is spliced in, and the other factors need no walk.
    bool nestedMatrix = false;
    if (m_kind == Product)
        for (const MExpression* c : m_children)
            if (c->m_kind == Product && c->containsKind(Matrix)) {
                nestedMatrix = true;
                break;
            }
    bool matrixSeen = false;
    MPointerArray<MExpression> merged;
    for (MExpression* c : m_children) {
        const bool holdsMatrix = nestedMatrix && c->containsKind(Matrix);
        if (c->m_kind == m_kind && !(holdsMatrix && matrixSeen)) {
            merged.appendAll(c->m_children);
            c->m_children.clear();
            delete c;
        } else {
            merged.append(c);
        }
        matrixSeen = matrixSeen || holdsMatrix;
    }
    m_children = std::move(merged);
    markRaw();
    return true;
}

long likeTermScanSteps(const MExpression& sum)
{
    // As the scans below count them: a leaf's comparisons with the later terms, or one lookup.
    const int n = sum.childCount();
    long steps = 0;
    for (int i = 0; i < n; ++i)
        if (isLeaf(sum.child(i)))
            steps += n <= kPairwiseLikeTerms ? 1 + (n - i - 1) / 16 : 1;
    return steps;
}

void spendLikeTermScan(const MExpression& sum)
{
    const int n = sum.childCount();
    for (int i = 0; i < n; ++i)
        if (isLeaf(sum.child(i)) && !MWorkBudget::spend(n <= kPairwiseLikeTerms ? 1 + (n - i - 1) / 16 : 1))
            return;
}

bool MExpression::combineLikeTerms()
{
    if (m_kind != Sum)
        return false;
    bool combined = false;
    if (holdsMatrixOrVectorTerm(*this)) {
        combined = addMatrixTerms(ExpandedMode);
        combined = addVectors(ExpandedMode) || combined;
    }
    const int n = childCount();
    // Child j into the leaf a when the two are like terms; false leaves both (a sum that left the
    // exact kinds keeps the two terms apart).
    const auto take = [this, &combined](MExpression* a, int j) {
        MExpression* b = m_children[j];
        if (!isLeaf(b) || !a->m_term.isLikeTerm(b->m_term) || !addLikeTerm(a->m_term, b->m_term))
            return false;
        a->markRaw();
        delete b;
        m_children.clearSlot(j);
        combined = true;
        return true;
    };
    if (n <= kPairwiseLikeTerms) {
        // Like terms have equal keys: a pair whose keys differ is passed over without comparing the
        // terms.  A leaf's key changes only where it took a term (a sum that became 0).
        quint32 keys[kPairwiseLikeTerms];
        for (int j = 0; j < n; ++j)
            keys[j] = isLeaf(m_children[j]) ? m_children[j]->m_term.likeTermKey() : 0;
        for (int i = 0; i < n; ++i) {
            MExpression* a = m_children[i];
            if (!isLeaf(a))
                continue;
            // Every later term is compared with this one.  A comparison costs about a sixteenth of a
            // node's simplification, and is counted so.
            if (!MWorkBudget::spend(1 + (n - i - 1) / 16))
                break;
            quint32 key = keys[i];
            for (int j = i + 1; j < n; ++j) {
                if (!m_children[j] || keys[j] != key)
                    continue;
                if (take(a, j))
                    key = a->m_term.likeTermKey();
            }
        }
    } else {
        // Each leaf takes every later like leaf in order, as a pairwise scan would; the later leaves are
        // looked up by a key of their variable part, so a sum without like terms costs n lookups, not n^2
        // comparisons.  A leaf whose key changes as it grows (a sum that became 0) goes on in the list of
        // its new key from where it stands.
        // The leaves as (key, position) in order: a key's positions are one ascending run, found
        // by binary search without a table of lists to build.
        std::vector<std::pair<quint32, int>> byKey;
        byKey.reserve(size_t(n));
        std::vector<quint32> keys(size_t(n), 0);
        for (int j = 0; j < n; ++j) {
            if (isLeaf(m_children[j])) {
                keys[size_t(j)] = m_children[j]->m_term.likeTermKey();
                byKey.emplace_back(keys[size_t(j)], j);
            }
        }
        std::sort(byKey.begin(), byKey.end());
        for (int i = 0; i < n; ++i) {
            MExpression* a = m_children[i];
            if (!isLeaf(a))
                continue;
            // One lookup a leaf; its later like terms are few.
            if (!MWorkBudget::spend(1))
                break;
            quint32 key = keys[size_t(i)];
            int position = i;
            for (bool scanning = true; scanning;) {
                scanning = false;
                for (auto it = std::upper_bound(byKey.begin(), byKey.end(), std::make_pair(key, position));
                     it != byKey.end() && it->first == key; ++it) {
                    const int j = it->second;
                    position = j;
                    if (!take(a, j))
                        continue;
                    const quint32 grown = a->m_term.likeTermKey();
                    if (grown != key) {
                        key = grown;
                        scanning = true;
                        break;
                    }
                }
            }
        }
    }
    if (combined) {
        m_children.compact();
        markRaw();
    }
    return combined;
}

bool MExpression::applyZeroRules()
{
    if (childCount() < 2)
        return false;
    int zero = -1;
    for (int i = childCount() - 1; i >= 0 && zero < 0; --i) {
        if (child(i)->equalsInteger(0))
            zero = i;
    }
    if (zero < 0)
        return false;
    if (m_kind == Sum) {
        delete takeChild(zero);
        markRaw();
        return true;
    }
    if (m_kind == Quotient && zero == 1) {
        clear();
        return true;
    }
    // A zero matrix or vector product keeps its shape; 0 times a matrix is not the number 0.
    if (containsKind(Matrix) || containsKind(Vector2D) || containsKind(Vector3D))
        return false;
    if (m_kind == Product || (m_kind == Quotient && zero == 0)) {
        makeTermLeaf(MTerm(0));
        return true;
    }
    return false;
}

bool MExpression::dropUnitFactors()
{
    for (int i = childCount() - 1; i >= 0; --i) {
        if (!child(i)->equalsInteger(1))
            continue;
        if (m_kind == Product && childCount() > 1) {
            delete takeChild(i);
            markRaw();
            return true;
        }
        if (m_kind == Quotient && i == 1) {
            hoistChild(0);
            return true;
        }
        return false;
    }
    return false;
}

bool MExpression::divideConstants()
{
    if (m_kind != Quotient || childCount() != 2 || !isLeaf(child(0)) || !isLeaf(child(1)))
        return false;
    const MTerm& a = child(0)->m_term;
    const MTerm& b = child(1)->m_term;
    if (!a.isConstant(true, true) || !b.isConstant(true, true))
        return false;
    if (a.coefficientRef().kind() != MNumber::Real && b.coefficientRef().kind() != MNumber::Real)
        return false;
    if (b.coefficientRef().isZero()) {
        clear();
        return true;
    }
    MTerm q;
    // 2.5/pi cannot be one term; it is a legal value, so the quotient stays as it is.
    if (!divideTerms(a, b, q))
        return false;
    if (q.coefficientRef().isUndefined()) {
        clear();
        return true;
    }
    // Whole numbers beyond 32 bits divide exactly: a fraction that fits is the quotient of its two
    // integers, as any other number fraction.
    qint64 top = 0, bottom = 0, whole = 0;
    const MNumber& c = q.coefficientRef();
    const bool wholeParts = a.variables().isEmpty() && b.variables().isEmpty()
        && a.coefficientRef().wholeValue(top) && b.coefficientRef().wholeValue(bottom);
    if (c.kind() == MNumber::Fraction && wholeParts) {
        replaceChild(0, new MExpression(MTerm(MNumber(c.numerator(), c.isImaginary()))));
        replaceChild(1, new MExpression(c.denominator()));
        markRaw();
        return true;
    }
    // Past 32 bits a fraction has no number to hold it; the decimal would lose it, so it stays the
    // quotient of its reduced whole parts.
    if (wholeParts && c.kind() == MNumber::Real && !c.wholeValue(whole) && bottom != 0
        && !a.coefficientRef().isImaginary() && !b.coefficientRef().isImaginary()) {
        if (bottom < 0) {
            top = -top;
            bottom = -bottom;
        }
        const qint64 g = std::gcd(top, bottom);
        top /= g;
        bottom /= g;
        qint64 oldTop = 0, oldBottom = 0;
        if (a.coefficientRef().wholeValue(oldTop) && b.coefficientRef().wholeValue(oldBottom) && oldTop == top
            && oldBottom == bottom)
            return false;
        replaceChild(0, new MExpression(MTerm(MNumber::wholeNumber(top))));
        replaceChild(1, new MExpression(MTerm(MNumber::wholeNumber(bottom))));
        markRaw();
        return true;
    }
    makeTermLeaf(q);
    return true;
}

bool MExpression::applyPowerIdentities()
{
    if (m_kind != Power || childCount() != 2)
        return false;
    const MExpression* base = child(0);
    const MExpression* exponent = child(1);
    if (exponent->equalsInteger(0)) {
        if (base->equalsInteger(0))
            clear(); // 0^0
        else
            makeTermLeaf(MTerm(1));
        return true;
    }
    if (base->equalsInteger(0)) {
        // 0 to a negative power divides by zero; an exponent of unknown sign is left for later.
        double e = 0.0;
        if (!exponent->evaluate(e))
            return false;
        if (e < 0.0)
            clear();
        else
            makeTermLeaf(MTerm(0));
        return true;
    }
    if (base->equalsInteger(1)) {
        makeTermLeaf(MTerm(1));
        return true;
    }
    if (exponent->equalsInteger(1)) {
        hoistChild(0);
        return true;
    }
    return false;
}

bool MExpression::multiplyTermFactors()
{
    if (m_kind != Product)
        return false;
    int first = -1;
    for (int i = 0; i < childCount() && first < 0; ++i) {
        if (isLeaf(child(i)))
            first = i;
    }
    if (first < 0 || first == childCount() - 1)
        return false;
    bool changed = false;
    for (int i = first + 1; i < childCount() && !changed; ++i)
        changed = isLeaf(child(i));
    if (!changed)
        return false;
    // The first leaf's term is the product's: multiplied in place, the other leaves are distinct
    // nodes.
    MTerm& product = m_children[first]->m_term;
    for (int i = first + 1; i < childCount(); ++i) {
        if (isLeaf(child(i)))
            product *= child(i)->m_term;
    }
    for (int i = childCount() - 1; i > first; --i) {
        if (isLeaf(child(i)))
            delete takeChild(i);
    }
    m_children[first]->markRaw();
    markRaw();
    return true;
}

bool MExpression::coefficientFirst()
{
    if (m_kind != Product || childCount() < 2)
        return false;
    for (int i = 0; i < childCount(); ++i) {
        if (!isLeaf(child(i)))
            continue;
        if (i == 0)
            return false;
        m_children.moveToFront(i);
        markRaw();
        return true;
    }
    return false;
}

bool MExpression::orderSpecialFactors()
{
    if (m_kind != Product)
        return false;
    // Most products hold none of the three kinds: one look instead of three moves.
    bool any = false;
    for (const MExpression* c : m_children)
        any = any || c->m_kind == Root || c->m_kind == Sum || c->m_kind == Log;
    if (!any)
        return true;
    bool changed = false;
    for (int kind : {int(Root), int(Sum), int(Log)}) {
        if (moveToEnd(m_children, [kind](const MExpression& c) { return c.m_kind == kind; }))
            changed = true;
    }
    if (changed)
        markRaw();
    return true;
}

bool MExpression::vectorsLast()
{
    if (m_kind != Product)
        return false;
    if (moveToEnd(m_children, [](const MExpression& c) { return isVectorKind(c.m_kind); }))
        markRaw();
    return true;
}

void MExpression::normalizeTree()
{
    postOrder(*this, [](MExpression& n) {
        switch (n.m_kind) {
        case Sum:
            n.mergeNested();
            n.combineLikeTerms();
            n.combineLikeTerms();
            n.applyZeroRules();
            break;
        case Product:
            n.unwrapSingleChild();
            if (n.m_kind != Product)
                break;
            n.mergeNested();
            if (n.applyZeroRules())
                return;
            n.multiplyTermFactors();
            n.scaleVector(ExpandedMode);
            n.dropUnitFactors();
            break;
        case Quotient:
            n.dropUnitFactors();
            if (n.m_kind != Quotient)
                break;
            if (n.applyZeroRules())
                break;
            n.divideConstants();
            break;
        case Power:
            n.applyPowerIdentities();
            break;
        default:
            break;
        }
        n.unwrapSingleChild();
    });
}

void MExpression::normalizeLeaves()
{
    postOrder(*this, [](MExpression& n) {
        if (n.m_kind != TermLeaf)
            return;
        n.m_term.setNormalized(false);
        n.m_term.normalize(MTransformOp::TidyLeaves);
        n.markRaw();
    });
}

void MExpression::tidyProducts()
{
    postOrder(*this, [](MExpression& n) {
        if (n.m_kind != Product)
            return;
        n.mergeNested();
        n.multiplyTermFactors();
        n.dropUnitFactors();
        if (n.unwrapSingleChild())
            return;
        n.coefficientFirst();
        n.orderSpecialFactors();
        n.vectorsLast();
    });
}

bool MExpression::simplifyChildrenA(MTransformOptions* options)
{
    if (!isLegal())
        return false;
    for (int i = 0; i < childCount(); ++i) {
        child(i)->simplifyExpanded(options);
        if (!child(i)->isLegal()) {
            clear();
            return false;
        }
    }
    return true;
}

void MExpression::toFraction(MExpression& numerator, MExpression& denominator) const
{
    if (m_kind == Quotient && childCount() == 2) {
        MExpression top(*child(0));
        MExpression bottom(*child(1));
        numerator = std::move(top);
        denominator = std::move(bottom);
        return;
    }
    MExpression whole(*this);
    numerator = std::move(whole);
    denominator = MExpression(1);
}
