#include "expression/mexpression.h"

#include "expression/polynomial/mintegerpolynomial.h"
#include "expression/simplify/mworkbudget.h"
#include "foundation/objects/mblockcache.h"
#include "values/msubscript.h"

#include <atomic>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace {

// The node cache (operator new and delete below), reached directly by the walks that build and drop
// whole trees.
inline void* takeNodeMemory();
inline void giveNodeMemory(void* node) noexcept;

// Drops a node that is known to be a plain MExpression, as delete would.
inline void dropNode(MExpression* node)
{
    node->~MExpression();
    giveNodeMemory(node);
}

// Deletes the nodes with an explicit stack, last child first, so that no tree depth reaches the
// call stack: each node is emptied before its destructor runs.
void deleteNonEmpty(MPointerArray<MExpression>& nodes)
{
    // The pending nodes: a few in place, so that deleting a small tree allocates nothing.
    constexpr int kInPlace = 32;
    MExpression* inPlace[kInPlace];
    std::vector<MExpression*> spilled;
    int top = 0;
    auto push = [&](MExpression* n) {
        if (top < kInPlace)
            inPlace[top++] = n;
        else
            spilled.push_back(n);
    };
    // Leaves, most of the nodes, go at once instead of through the stack.
    auto dropOrPush = [&](MExpression* n) {
        if (!n)
            return;
        if (n->childCount() == 0)
            dropNode(n);
        else
            push(n);
    };
    for (int i = 0; i < nodes.count(); ++i)
        dropOrPush(nodes[i]);
    nodes.clear();
    while (top > 0) {
        MExpression* n;
        if (!spilled.empty()) {
            n = spilled.back();
            spilled.pop_back();
        } else {
            n = inPlace[--top];
        }
        MPointerArray<MExpression>& grandchildren = n->childArrayRef();
        for (int i = 0; i < grandchildren.count(); ++i)
            dropOrPush(grandchildren[i]);
        grandchildren.clear();
        dropNode(n);
    }
}

// Most moves and takeovers replace a leaf, which has nothing to drop: the walk's set-up is skipped.
inline void deleteNodes(MPointerArray<MExpression>& nodes)
{
    if (!nodes.isEmpty())
        deleteNonEmpty(nodes);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

MExpression::MExpression() = default;

MExpression::MExpression(const MTerm& term)
    : m_term(term)
    , m_state(NormalRaw)
{
}

MExpression::MExpression(MTerm&& term)
    : m_term(std::move(term))
    , m_state(NormalRaw)
{
}

MExpression::MExpression(const MNumber& number)
    : m_term(number)
    , m_state(NormalRaw)
{
}

MExpression::MExpression(int n)
    : m_term(n)
{
}

MExpression::MExpression(double value)
{
    if (!std::isfinite(value)) {
        m_kind = Illegal;
        m_state = NormalRaw;
        return;
    }
    m_term = MTerm(MNumber(value));
}

MExpression::MExpression(int kind, MExpression* first, MExpression* second)
    : m_kind(kind)
    , m_state(NormalRaw)
{
    appendChild(first);
    appendChild(second);
}

MExpression::MExpression(const MIntegerPolynomial& polynomial, char letter, bool ascending)
{
    const int degree = polynomial.degree();
    int nonZero = 0;
    for (int i = 0; i <= degree; ++i)
        nonZero += polynomial.coefficient(i) != 0 ? 1 : 0;
    auto leafFor = [letter](int c, int power) {
        return power == 0 ? MTerm(c) : MTerm(MNumber(c), MVariableEntry(letter, power));
    };
    if (nonZero == 0)
        return;
    if (nonZero == 1) {
        for (int i = degree; i >= 0; --i) {
            if (polynomial.coefficient(i) != 0) {
                m_term = leafFor(polynomial.coefficient(i), i);
                break;
            }
        }
        return;
    }
    m_kind = Sum;
    m_children.reserve(nonZero);
    for (int step = 0; step <= degree; ++step) {
        const int power = ascending ? step : degree - step;
        const int c = polynomial.coefficient(power);
        if (c == 0)
            continue;
        auto* leaf = new MExpression(leafFor(c, power));
        leaf->m_state = NormalA;
        m_children.append(leaf);
    }
}

MExpression::MExpression(char letter, const MExpression& subscript, int exponent)
    : m_term(MNumber(1), MVariableEntry(letter, exponent, MSubscript::fromExpression(subscript)))
    , m_state(NormalRaw)
{
}

MExpression::MExpression(std::unique_ptr<MAttachedObject> object)
    : m_state(NormalRaw)
{
    setAttachedObject(std::move(object));
}

// The delegated constructor has finished once the body runs, so a throw while copying the children
// runs the destructor, which deletes those already appended.
MExpression::MExpression(const MExpression& other)
    : MExpression(other, ShallowCopy {})
{
    // Most copies are of leaves, which have nothing to walk.
    if (!other.m_children.isEmpty())
        other.appendChildCopiesTo(*this);
}

MExpression::MExpression(MExpression&& other) noexcept
    : m_term(std::move(other.m_term))
    , m_attached(std::move(other.m_attached))
    , m_children(std::move(other.m_children))
    , m_kind(other.m_kind)
    , m_quotientStyle(other.m_quotientStyle)
    , m_option2(other.m_option2)
    , m_option3(other.m_option3)
    , m_option4(other.m_option4)
    , m_angleUnit(other.m_angleUnit)
    , m_state(other.m_state)
    , m_sizeCached(other.m_sizeCached)
    , m_cachedSize(other.m_cachedSize)
{
}

MExpression::~MExpression()
{
    // Most nodes are leaves.
    if (!m_children.isEmpty())
        deleteNodes(m_children);
}

namespace {

void releaseNodeMemory(void* node) noexcept
{
    ::operator delete(node);
}

struct NodeCacheTag;

// Up to this many freed nodes a thread (under a megabyte); beyond them a node goes back at once.
using NodeCache = MBlockCache<NodeCacheTag, 1, 4096, releaseNodeMemory>;

inline void* takeNodeMemory()
{
    MWorkBudget::nodeMade();
    // A thread past its cache takes the general allocator.
    if (NodeCache::kEnabled)
        if (void* node = NodeCache::take(0))
            return node;
    return ::operator new(sizeof(MExpression));
}

inline void giveNodeMemory(void* node) noexcept
{
    MWorkBudget::nodeFreed();
    if (!NodeCache::kEnabled || !NodeCache::put(node, 0))
        releaseNodeMemory(node);
}

} // namespace

// The class is final: every node asked for or freed here is sizeof(MExpression).
void* MExpression::operator new(std::size_t)
{
    return takeNodeMemory();
}

void MExpression::operator delete(void* node, std::size_t) noexcept
{
    if (node)
        giveNodeMemory(node);
}

// Appends deep copies of this node's children to target, breadth by breadth through an explicit
// list of pending copies, so no tree depth reaches the call stack.
void MExpression::appendChildCopiesTo(MExpression& target) const
{
    // The pending pairs: a few in place, so that copying a small tree allocates only its nodes.  A
    // plain struct, so that the slots are not cleared on every copy.
    struct Pair
    {
        const MExpression* first;
        MExpression* second;
    };
    constexpr int kInPlace = 16;
    Pair inPlace[kInPlace];
    std::vector<Pair> spilled;
    int top = 0;
    auto push = [&](const MExpression* from, MExpression* to) {
        if (top < kInPlace)
            inPlace[top++] = {from, to};
        else
            spilled.push_back({from, to});
    };
    push(this, &target);
    while (top > 0) {
        Pair next;
        if (!spilled.empty()) {
            next = spilled.back();
            spilled.pop_back();
        } else {
            next = inPlace[--top];
        }
        const MExpression* from = next.first;
        MPointerArray<MExpression>& into = next.second->m_children;
        const int n = from->m_children.count();
        MExpression* const* source = from->m_children.begin();
        into.reserve(into.count() + n);
        for (int i = 0; i < n; ++i) {
            const MExpression* c = source[i];
            // A slot emptied by replaceChild stays empty in the copy.
            if (!c) {
                into.appendReserved(nullptr);
                continue;
            }
            void* memory = takeNodeMemory();
            MExpression* copy;
            try {
                copy = ::new (memory) MExpression(*c, ShallowCopy {});
            } catch (...) {
                giveNodeMemory(memory);
                throw;
            }
            into.appendReserved(copy);
            if (!c->m_children.isEmpty())
                push(c, copy);
        }
    }
}

__attribute__((noinline)) std::unique_ptr<MAttachedObject> MExpression::liveObjectClone() const
{
    const MAttachedObject* object = attachedObject();
    return object ? object->clone() : nullptr;
}

MExpression& MExpression::operator=(const MExpression& other)
{
    if (this == &other)
        return *this;
    // other may live inside this tree: copy it before clearing.
    MExpression copy(other);
    clear();
    copy.copyFieldsTo(*this, true);
    takeObjectOf(copy);
    m_children = std::move(copy.m_children);
    return *this;
}

void MExpression::takeObjectOf(MExpression& source)
{
    if (source.attachedObject())
        m_attached = std::move(source.m_attached);
    else if (m_attached && m_attached->attachedKind() == m_kind)
        m_attached.reset();
}

void MExpression::copyObjectOf(const MExpression& source)
{
    const MAttachedObject* object = source.attachedObject();
    if (!object) {
        if (m_attached && m_attached->attachedKind() == m_kind)
            m_attached.reset();
    } else if (m_attached && m_attached->attachedKind() == object->attachedKind()) {
        m_attached->assign(*object);
    } else {
        m_attached = object->clone();
    }
}

// Inline: every takeover and assignment starts with it.
inline void MExpression::copyFieldsTo(MExpression& target, bool withTerm) const
{
    target.m_kind = m_kind;
    if (withTerm)
        target.m_term = m_term;
    target.m_quotientStyle = m_quotientStyle;
    target.m_option2 = m_option2;
    target.m_option3 = m_option3;
    target.m_option4 = m_option4;
    target.m_angleUnit = m_angleUnit;
    target.m_state = m_state;
    target.m_sizeCached = m_sizeCached;
    target.m_cachedSize = m_cachedSize;
}

MExpression& MExpression::operator=(MExpression&& other) noexcept
{
    if (this == &other)
        return *this;
    // other may be a descendant of this node: take everything out of it before the old children go.
    MPointerArray<MExpression> children(std::move(other.m_children));
    std::unique_ptr<MAttachedObject> object(std::move(other.m_attached));
    MPointerArray<MExpression> old(std::move(m_children));
    std::unique_ptr<MAttachedObject> oldObject(std::move(m_attached));
    const bool withTerm = m_kind == TermLeaf || other.m_kind == TermLeaf;
    // other stays alive until the old children go, and keeps its term: it is assigned, not moved,
    // into this node's own list, whose room is used again.
    other.copyFieldsTo(*this, false);
    if (withTerm)
        m_term = other.m_term;
    m_attached = std::move(object);
    m_children = std::move(children);
    deleteNodes(old);
    return *this;
}

void MExpression::copyInto(MExpression& target) const
{
    if (&target == this) {
        MExpression copy(*this);
        copy.copyInto(target);
        return;
    }
    // The copies are made before target changes, in case this node lives under target.
    MExpression copies(Illegal, nullptr, nullptr);
    if (!m_children.isEmpty())
        appendChildCopiesTo(copies);
    if (attachedObject())
        copies.m_attached = attachedObject()->clone();
    copyFieldsTo(target, m_kind == TermLeaf);
    copies.m_kind = m_kind; // so that the clone counts as its live object
    target.copyObjectOf(copies);
    target.m_children.appendAll(copies.m_children);
    copies.m_children.clear();
}

void MExpression::takeOver(MExpression& source)
{
    if (&source == this)
        return;
    MPointerArray<MExpression> children(std::move(source.m_children));
    std::unique_ptr<MAttachedObject> object;
    if (source.attachedObject())
        object = std::move(source.m_attached);
    MExpression fields(source, ShallowCopy {false});
    MPointerArray<MExpression> old(std::move(m_children));
    // The replaced object may own source (a cell of this matrix taken over): it goes last.
    std::unique_ptr<MAttachedObject> oldObject;
    // The fields are a private copy: the leaf's term moves out of it instead of being copied twice.
    fields.copyFieldsTo(*this, false);
    if (source.m_kind == TermLeaf)
        m_term = std::move(fields.m_term);
    if (object)
        oldObject = std::exchange(m_attached, std::move(object));
    else if (m_attached && m_attached->attachedKind() == m_kind)
        oldObject = std::move(m_attached);
    m_children = std::move(children);
    deleteNodes(old);
}

void MExpression::takeOverDetached(MExpression& source)
{
    Q_ASSERT(&source != this);
    MPointerArray<MExpression> children(std::move(source.m_children));
    std::unique_ptr<MAttachedObject> object;
    if (source.attachedObject())
        object = std::move(source.m_attached);
    MPointerArray<MExpression> old(std::move(m_children));
    std::unique_ptr<MAttachedObject> oldObject;
    source.copyFieldsTo(*this, false);
    if (source.m_kind == TermLeaf)
        m_term = std::move(source.m_term);
    if (object)
        oldObject = std::exchange(m_attached, std::move(object));
    else if (m_attached && m_attached->attachedKind() == m_kind)
        oldObject = std::move(m_attached);
    m_children = std::move(children);
    deleteNodes(old);
}

void MExpression::copyDetached(const MExpression& source)
{
    Q_ASSERT(&source != this);
    MPointerArray<MExpression> old(std::move(m_children));
    std::unique_ptr<MAttachedObject> oldObject;
    source.copyFieldsTo(*this, source.m_kind == TermLeaf);
    if (!source.m_children.isEmpty())
        source.appendChildCopiesTo(*this);
    if (source.m_attached && source.attachedObject())
        oldObject = std::exchange(m_attached, source.attachedObject()->clone());
    else if (m_attached && m_attached->attachedKind() == m_kind)
        oldObject = std::move(m_attached);
    deleteNodes(old);
}

void MExpression::clear()
{
    deleteNodes(m_children);
    m_kind = Illegal;
    m_state = NormalRaw;
    m_sizeCached = 0;
}

// ---------------------------------------------------------------------------------------------
// Builders

namespace {

MExpression binaryNode(int kind, const MExpression& a, const MExpression& b)
{
    MExpression r;
    r.setKind(kind);
    r.appendCopy(a);
    r.appendCopy(b);
    r.markRaw();
    return r;
}

} // namespace

MExpression MExpression::operator+(const MExpression& b) const
{
    return binaryNode(Sum, *this, b);
}

MExpression MExpression::operator-() const
{
    return binaryNode(Product, MExpression(-1), *this);
}

MExpression MExpression::operator-(const MExpression& b) const
{
    return binaryNode(Sum, *this, -b);
}

MExpression MExpression::operator*(const MExpression& b) const
{
    return binaryNode(Product, *this, b);
}

MExpression MExpression::operator/(const MExpression& b) const
{
    return binaryNode(Quotient, *this, b);
}

MExpression MExpression::operator^(const MExpression& b) const
{
    return binaryNode(Power, *this, b);
}

// The result of this + b (or this / b) taken over, without copying this node: it moves into the
// new first child, and the node itself takes the default node's options.
void MExpression::wrapWith(int kind, const MExpression& b)
{
    auto* second = new MExpression(b); // b may be this node or lie inside it
    auto* first = new MExpression;
    first->takeOver(*this);
    const MExpression defaults;
    defaults.copyFieldsTo(*this, false);
    m_kind = kind;
    m_children.append(first);
    m_children.append(second);
    markRaw();
}

MExpression& MExpression::operator+=(const MExpression& b)
{
    wrapWith(Sum, b);
    return *this;
}

MExpression& MExpression::operator/=(const MExpression& b)
{
    wrapWith(Quotient, b);
    return *this;
}

MExpression& MExpression::operator*=(const MExpression& b)
{
    // b may be this node or lie inside it.
    auto* factor = new MExpression(b);
    if (m_kind != Product) {
        auto* inner = new MExpression;
        inner->takeOver(*this);
        m_kind = Product;
        m_children.append(inner);
    }
    m_children.append(factor);
    markRaw();
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Fields

void MExpression::setKind(int kind)
{
    m_kind = kind;
}

MAttachedObject* MExpression::attachedObject() const
{
    return m_attached && m_attached->attachedKind() == m_kind ? m_attached.get() : nullptr;
}

void MExpression::setAttachedObject(std::unique_ptr<MAttachedObject> object)
{
    std::unique_ptr<MAttachedObject> old(std::move(m_attached)); // it may own object's parts
    deleteNodes(m_children);
    m_kind = object ? object->attachedKind() : Illegal;
    m_attached = std::move(object);
    markRaw();
}

void MExpression::setTerm(const MTerm& term)
{
    m_term = term;
}

void MExpression::appendCopy(const MExpression& node)
{
    m_children.append(new MExpression(node));
}

MExpression* MExpression::takeChild(int i)
{
    MExpression* c = m_children.at(i);
    if (c)
        m_children.removeAt(i);
    return c;
}

void MExpression::replaceChild(int i, MExpression* node)
{
    if (i < 0 || i >= m_children.count()) {
        delete node;
        return;
    }
    MExpression* old = m_children.replaceAt(i, node);
    if (old) {
        MPointerArray<MExpression> one;
        one.append(old);
        deleteNodes(one);
    }
}

void MExpression::deleteChildren()
{
    deleteNodes(m_children);
}

// ---------------------------------------------------------------------------------------------
// Printable: drawing is in notation/mexpressionlayout.cpp, markup in notation/mexpressionmarkup.cpp.

// ---- Printing, through the installed layout and markup writers ----

namespace {

std::atomic<const MExpression::Printer*> g_printer {nullptr};

} // namespace

void MExpression::installPrinter(const Printer& printer)
{
    static Printer stored;
    stored = printer;
    g_printer.store(&stored);
}

MBoxSize MExpression::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    const Printer* p = g_printer.load();
    // Without the notation layer linked in, every expression would print blank: a build fault.
    Q_ASSERT_X(p, "MExpression::draw",
        "no printer installed: the program or test does not link notation/mexpressionmarkup.cpp");
    return p ? p->draw(*this, painter, position, measureOnly) : MBoxSize();
}

bool MExpression::hasMarkup(MarkupFormat format) const
{
    const Printer* p = g_printer.load();
    return p && p->hasMarkup(*this, format);
}

CString MExpression::markup(MarkupFormat format) const
{
    const Printer* p = g_printer.load();
    return p ? p->markup(*this, format) : CString();
}
