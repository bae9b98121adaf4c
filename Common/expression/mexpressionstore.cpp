// The expression record. Both directions keep their own stack of pending nodes, so a deep tree
// never reaches the call stack; the reader still refuses nesting beyond maxReadDepth, which no
// worksheet comes near, and the writer never writes what the reader would refuse.
#include "expression/mexpression.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/marchivelimits.h"
#include "foundation/objects/mexception.h"

#include <vector>

namespace {

const qint32 kMarker = 50;
const qint32 kVersion = 3;
// Marker, version, five options, kind and state: the smallest record a child of the current form
// takes is the older form's five int32 values.
const qint64 kSmallestRecordBytes = 5 * 4;
// Subscripts hold expressions whose terms hold subscripts: the record nests through the term
// reader, and that nesting uses the call stack.  The writer counts the same levels.
const int kMaxSubscriptNesting = archivelimits::maxSubscriptNesting;
thread_local int tSubscriptNesting = 0;
// Kept apart for the writer: an expression stored while another is read nests in no record.
thread_local int tStoredSubscriptNesting = 0;

struct NestingGuard
{
    explicit NestingGuard(int& nesting = tSubscriptNesting)
        : m_nesting(nesting)
    {
        if (m_nesting >= kMaxSubscriptNesting)
            MArchiveTooDeep().raise();
        ++m_nesting;
    }
    ~NestingGuard() { --m_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& m_nesting;
};

// What the record of e holds: the kind written and the number of children that follow.
struct WrittenShape
{
    int kind;
    int children;
};

WrittenShape shapeOf(const MExpression& e, int depth)
{
    const int kind = e.kind();
    if (kind == MExpression::TermLeaf)
        return {kind, 0};
    // A node without its object, of a kind not in the list or with a child count its kind does not
    // allow, would make the rest of the stream unreadable.
    if (MExpression::isAttachedKind(kind))
        return {e.attachedObject() ? kind : int(MExpression::Illegal), 0};
    if (!MExpression::isValidKind(kind))
        return {MExpression::Illegal, 0};
    // Children below the reader's depth limit would make the record unreadable as a whole.
    if (depth + 1 >= MExpression::maxReadDepth && e.childCount() > 0)
        return {MExpression::Illegal, 0};
    const int arity = MExpression::storedArity(kind);
    if (arity >= 0 && arity != e.childCount())
        return {MExpression::Illegal, 0};
    return {kind, e.childCount()};
}

} // namespace

CArchive& writeExpression(CArchive& ar, const MExpression& root)
{
    std::vector<std::pair<const MExpression*, int>> stack {{&root, 0}};
    while (!stack.empty()) {
        const MExpression& e = *stack.back().first;
        const int depth = stack.back().second;
        stack.pop_back();
        const WrittenShape shape = shapeOf(e, depth);
        ar.writeInt32(kMarker);
        ar.writeInt32(kVersion);
        ar.writeInt32(e.m_quotientStyle);
        ar.writeInt32(e.m_option2);
        ar.writeInt32(e.m_option3);
        ar.writeInt32(e.m_option4);
        ar.writeInt32(e.m_angleUnit);
        ar.writeInt32(shape.kind);
        ar.writeInt32(e.m_state);
        if (MExpression::storedArity(shape.kind) < 0)
            ar.writeInt32(shape.children);
        if (shape.kind == MExpression::TermLeaf) {
            NestingGuard guard(tStoredSubscriptNesting);
            writeTerm(ar, e.m_term);
        }
        if (MExpression::isAttachedKind(shape.kind)) {
            // In place: no class record, no count. Storing leaves the object as it is.
            NestingGuard guard(tStoredSubscriptNesting);
            const_cast<MAttachedObject*>(e.attachedObject())->Serialize(ar);
        }
        for (int i = shape.children - 1; i >= 0; --i)
            stack.emplace_back(e.child(i), depth + 1);
    }
    return ar;
}

namespace {

// Reads one record's own fields into e (whose options stand for those the older form lacks) and
// returns how many child records follow.
int readNodeHeader(CArchive& ar, MExpression& e)
{
    const qint32 first = ar.readInt32();
    int options[5]
        = {e.quotientStyle(), e.displayOption2(), e.displayOption3(), e.displayOption4(), e.angleUnit()};
    if (first == kMarker) {
        if (ar.readInt32() > kVersion)
            throwFutureVersion();
        for (int& option : options)
            option = ar.readInt32();
    } else {
        options[0] = first;
        options[1] = ar.readInt32();
        const qint32 third = ar.readInt32();
        if (third > 1000) {
            options[3] = third % 1000;
            options[2] = (third - third % 1000) / 1000;
        } else {
            options[2] = third;
        }
    }
    int kind = ar.readInt32();
    const int state = ar.readInt32();
    int count = MExpression::storedArity(kind);
    if (count < 0) {
        count = ar.readInt32();
        if (ar.hasReadPastEnd())
            MArchiveEndOfFile().raise();
        ar.requireItems(count, kSmallestRecordBytes);
    }
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    // Without its class the object's record cannot be stepped over.
    std::unique_ptr<MAttachedObject> object;
    if (MExpression::isAttachedKind(kind)) {
        object = MAttachedObject::make(kind);
        if (!object)
            MArchiveCreateObjectFailed().raise();
    }
    // Unknown kinds hold nothing the program can use; they load as the illegal node.
    if (!MExpression::isValidKind(kind))
        kind = MExpression::Illegal;

    for (int option : options)
        e.setDisplayOption(option, true);
    e.setKind(kind);
    e.setNormalFormState(state);
    if (kind == MExpression::TermLeaf) {
        NestingGuard guard;
        readTerm(ar, e.termRef());
        if (ar.hasReadPastEnd())
            MArchiveEndOfFile().raise();
    }
    if (object) {
        {
            NestingGuard guard;
            object->Serialize(ar);
        }
        if (ar.hasReadPastEnd())
            MArchiveEndOfFile().raise();
        e.setAttachedObject(std::move(object));
        e.setNormalFormState(state);
    }
    return count;
}

} // namespace

CArchive& readExpression(CArchive& ar, MExpression& target)
{
    // Built aside and handed over whole, so a damaged record leaves target cleared, never half read.
    MExpression root(target, MExpression::ShallowCopy {false});
    target.clear();
    struct Pending
    {
        MExpression* node;
        int remaining;
    };
    std::vector<Pending> stack;
    const int rootChildren = readNodeHeader(ar, root);
    if (rootChildren > 0)
        stack.push_back({&root, rootChildren});
    while (!stack.empty()) {
        Pending& top = stack.back();
        if (top.remaining == 0) {
            stack.pop_back();
            continue;
        }
        --top.remaining;
        if (static_cast<int>(stack.size()) >= MExpression::maxReadDepth)
            MArchiveTooDeep().raise();
        auto* child = new MExpression;
        top.node->m_children.append(child);
        const int n = readNodeHeader(ar, *child);
        if (n > 0)
            stack.push_back({child, n});
    }
    target.takeOver(root);
    target.m_sizeCached = 0;
    return ar;
}
