#pragma once
// Containers of the object layer: CPtrList (a doubly linked list of untyped pointers walked by
// positions), CObList (the same for CObject pointers, storable) and CStringArray.
//
// Lists never delete what they point to: an owner deletes its elements itself, then removes the
// nodes.  The usual walk:
//     for (ListPosition pos = list.headPosition(); pos;) {
//         CObject* item = list.nextValue(pos);
//         ...
//     }
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"

#include <QVector>

#include <memory>

class CArchive;

struct CPtrListNode
{
    void* element;
    CPtrListNode* next;
    CPtrListNode* previous;
};

// Opaque to callers; null means no element.
using ListPosition = CPtrListNode*;

class CPtrList : public CObject
{
public:
    CPtrList() = default;
    ~CPtrList() override;
    // A list is a set of nodes owned by it: copying would make two owners.
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    ListPosition headPosition() const { return m_head; }
    ListPosition tailPosition() const { return m_tail; }
    void* head() const { return m_head ? m_head->element : nullptr; }
    void* tail() const { return m_tail ? m_tail->element : nullptr; }

    void removeAll();
    ListPosition append(void* element);
    void appendList(const CPtrList& other);
    void prependList(const CPtrList& other);
    ListPosition insertBefore(ListPosition position, void* element);
    ListPosition insertAfter(ListPosition position, void* element);
    // Null on an empty list.
    void* takeFirst();
    void* takeLast();
    void removeAt(ListPosition position);

    // The element at the position; the position moves on (null after the last, before the first).
    void*& nextRef(ListPosition& position)
    {
        ListPosition node = position;
        position = node->next;
        return node->element;
    }
    void* nextValue(ListPosition& position) const
    {
        ListPosition node = position;
        position = node->next;
        return node->element;
    }
    void*& previousRef(ListPosition& position)
    {
        ListPosition node = position;
        position = node->previous;
        return node->element;
    }
    void* previousValue(ListPosition& position) const
    {
        ListPosition node = position;
        position = node->previous;
        return node->element;
    }
    void*& refAt(ListPosition position) { return position->element; }
    void* valueAt(ListPosition position) const { return position->element; }
    void setAt(ListPosition position, void* element) { position->element = element; }

    // Null for an index that is negative or not below the count; walks from the nearer end.
    ListPosition positionAt(int index) const;
    // First position after start (from the head when start is null) holding the element.
    ListPosition find(const void* element, ListPosition start = nullptr) const;

private:
    CPtrListNode* m_head = nullptr;
    CPtrListNode* m_tail = nullptr;
    qint32 m_count = 0;
};

// Elements are CObject pointers.  Stored as an element count followed by one object reference
// per element; loading appends behind whatever the list already holds.  The typed operations
// below hide CPtrList's untyped ones, so a pointer always enters the list as a CObject*.
class CObList : public CPtrList
{
    KELBOR_DECLARE_SERIAL(CObList)
public:
    CObList() = default;
    ~CObList() override;

    void Serialize(CArchive& ar) override;

    CObject* head() const { return static_cast<CObject*>(CPtrList::head()); }
    CObject* tail() const { return static_cast<CObject*>(CPtrList::tail()); }
    ListPosition append(CObject* element) { return CPtrList::append(element); }
    void appendList(const CObList& other) { CPtrList::appendList(other); }
    void prependList(const CObList& other) { CPtrList::prependList(other); }
    ListPosition insertBefore(ListPosition position, CObject* element)
    {
        return CPtrList::insertBefore(position, element);
    }
    ListPosition insertAfter(ListPosition position, CObject* element)
    {
        return CPtrList::insertAfter(position, element);
    }
    CObject* takeFirst() { return static_cast<CObject*>(CPtrList::takeFirst()); }
    CObject* takeLast() { return static_cast<CObject*>(CPtrList::takeLast()); }
    CObject*& nextRef(ListPosition& position) { return asObjectRef(CPtrList::nextRef(position)); }
    CObject* nextValue(ListPosition& position) const
    {
        return static_cast<CObject*>(CPtrList::nextValue(position));
    }
    CObject*& previousRef(ListPosition& position) { return asObjectRef(CPtrList::previousRef(position)); }
    CObject* previousValue(ListPosition& position) const
    {
        return static_cast<CObject*>(CPtrList::previousValue(position));
    }
    CObject*& refAt(ListPosition position) { return asObjectRef(CPtrList::refAt(position)); }
    CObject* valueAt(ListPosition position) const
    {
        return static_cast<CObject*>(CPtrList::valueAt(position));
    }
    void setAt(ListPosition position, CObject* element) { CPtrList::setAt(position, element); }
    ListPosition find(const CObject* element, ListPosition start = nullptr) const
    {
        return CPtrList::find(element, start);
    }

    // For owners: deletes every distinct element once (never the list itself), elements that are
    // lists with their own elements, then removes all nodes.
    void deleteAllElements();

    // While one of these is alive, the list read as the next object of the archive loads as an
    // owner: each element must be a new object (or null), never a back-reference, and elements
    // that are lists load the same way.  deleteAllElements() can then free the result exactly once,
    // whatever the data held.  Put it right around the readObject call of that one object.
    class OwningLoad
    {
    public:
        explicit OwningLoad(CArchive& ar);
        ~OwningLoad();
        OwningLoad(const OwningLoad&) = delete;
        OwningLoad& operator=(const OwningLoad&) = delete;

    private:
        const CArchive* m_savedArchive;
        int m_savedStart;
    };
    // The writer's side of OwningLoad: the object in full (CArchive::writeOwnedObject), and when
    // it is a list, its elements the same way, so none of them becomes a back-reference.
    static void writeOwned(CArchive& ar, const CObject* object);

private:
    // Elements are stored as CObject* converted to void*, so the cast gives back the same pointer.
    static CObject*& asObjectRef(void*& slot)
    {
        static_assert(sizeof(void*) == sizeof(CObject*), "pointer slots of one size");
        return reinterpret_cast<CObject*&>(slot);
    }
    void loadElements(CArchive& ar, bool owning);
};

// An ordered array of strings; each element is a separate copy.
class CStringArray : public CObject
{
public:
    CStringArray() = default;
    ~CStringArray() override;
    CStringArray(const CStringArray& other);
    CStringArray& operator=(const CStringArray& other);

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    void append(const CString& text);
    // Appends a copy and returns its index.
    int add(const CString& text);
    // A copy of the element; empty for an index out of range.
    CString at(int index) const;
    // The element itself; index must be in range.
    const CString& elementAt(int index) const;
    const CString& operator[](int index) const { return elementAt(index); }
    void setAt(int index, const CString& text);
    void removeAt(int index);
    void removeAll();

private:
    QVector<CString*> m_items;
};
