#include "foundation/objects/clists.h"

#include "foundation/objects/carchive.h"

#include <QIODevice>
#include <QSet>

#include <vector>

// ---- CPtrList ----

CPtrList::~CPtrList()
{
    removeAll();
}

void CPtrList::removeAll()
{
    CPtrListNode* node = m_head;
    while (node) {
        CPtrListNode* next = node->next;
        delete node;
        node = next;
    }
    m_head = nullptr;
    m_tail = nullptr;
    m_count = 0;
}

ListPosition CPtrList::append(void* element)
{
    CPtrListNode* node = new CPtrListNode {element, nullptr, m_tail};
    if (m_tail)
        m_tail->next = node;
    else
        m_head = node;
    m_tail = node;
    ++m_count;
    return node;
}

void CPtrList::appendList(const CPtrList& other)
{
    // Count first: appending a list to itself must not chase its own new tail.
    const int n = other.m_count;
    CPtrListNode* node = other.m_head;
    for (int i = 0; i < n; ++i, node = node->next)
        append(node->element);
}

void CPtrList::prependList(const CPtrList& other)
{
    const int n = other.m_count;
    CPtrListNode* node = other.m_tail;
    for (int i = 0; i < n; ++i, node = node->previous)
        insertBefore(m_head, node->element);
}

ListPosition CPtrList::insertBefore(ListPosition position, void* element)
{
    if (!position)
        return m_head ? insertBefore(m_head, element) : append(element);
    CPtrListNode* node = new CPtrListNode {element, position, position->previous};
    if (position->previous)
        position->previous->next = node;
    else
        m_head = node;
    position->previous = node;
    ++m_count;
    return node;
}

ListPosition CPtrList::insertAfter(ListPosition position, void* element)
{
    if (!position)
        return append(element);
    CPtrListNode* node = new CPtrListNode {element, position->next, position};
    if (position->next)
        position->next->previous = node;
    else
        m_tail = node;
    position->next = node;
    ++m_count;
    return node;
}

void* CPtrList::takeFirst()
{
    if (!m_head)
        return nullptr;
    void* element = m_head->element;
    removeAt(m_head);
    return element;
}

void* CPtrList::takeLast()
{
    if (!m_tail)
        return nullptr;
    void* element = m_tail->element;
    removeAt(m_tail);
    return element;
}

void CPtrList::removeAt(ListPosition position)
{
    if (!position)
        return;
    if (position->previous)
        position->previous->next = position->next;
    else
        m_head = position->next;
    if (position->next)
        position->next->previous = position->previous;
    else
        m_tail = position->previous;
    delete position;
    --m_count;
}

ListPosition CPtrList::positionAt(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    CPtrListNode* node;
    if (index > m_count / 2) {
        node = m_tail;
        for (int steps = m_count - index - 1; steps > 0; --steps)
            node = node->previous;
    } else {
        node = m_head;
        for (int steps = index; steps > 0; --steps)
            node = node->next;
    }
    return node;
}

ListPosition CPtrList::find(const void* element, ListPosition start) const
{
    for (CPtrListNode* node = start ? start->next : m_head; node; node = node->next) {
        if (node->element == element)
            return node;
    }
    return nullptr;
}

// ---- CObList ----

KELBOR_IMPLEMENT_SERIAL(CObList, CObject, 0)

namespace {

// The archive and the map count at which the list marked by CObList::OwningLoad starts its
// Serialize.  The count identifies that one object: every object nested inside it starts later.
struct OwningMark
{
    const CArchive* archive = nullptr;
    int start = 0;
};
thread_local OwningMark t_owningMark;

// The object CObList::writeOwned is about to write, and the archive it goes to.
struct OwningStoreMark
{
    const CArchive* archive = nullptr;
    const CObject* object = nullptr;
};
thread_local OwningStoreMark t_owningStoreMark;

constexpr quint16 newClassTag = 0xFFFF;

} // namespace

CObList::OwningLoad::OwningLoad(CArchive& ar)
    : m_savedArchive(t_owningMark.archive)
    , m_savedStart(t_owningMark.start)
{
    // The object about to be read takes the next index, or the one after when its class is new
    // and takes an index first; its Serialize then starts with the count one beyond its index.
    quint16 tag = 0;
    if (!ar.peekInt16(&tag))
        tag = 0;
    const int next = qMax(ar.mapCount(), 1);
    t_owningMark.archive = &ar;
    t_owningMark.start = next + (tag == newClassTag ? 2 : 1);
}

CObList::OwningLoad::~OwningLoad()
{
    t_owningMark.archive = m_savedArchive;
    t_owningMark.start = m_savedStart;
}

void CObList::writeOwned(CArchive& ar, const CObject* object)
{
    const OwningStoreMark saved = t_owningStoreMark;
    t_owningStoreMark = {&ar, object};
    try {
        ar.writeOwnedObject(object);
    } catch (...) {
        t_owningStoreMark = saved;
        throw;
    }
    t_owningStoreMark = saved;
}

CObList::~CObList() = default;

void CObList::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        // Written as an owner, the elements are too: the reader refuses back-references there.
        const bool owning = t_owningStoreMark.archive == &ar && t_owningStoreMark.object == this;
        if (owning)
            t_owningStoreMark = OwningStoreMark();
        ar.writeElementCount(count());
        for (CPtrListNode* node = headPosition(); node; node = node->next) {
            const auto* element = static_cast<const CObject*>(node->element);
            if (owning)
                writeOwned(ar, element);
            else
                ar.writeObject(element);
        }
        return;
    }
    const bool owning = t_owningMark.archive == &ar && t_owningMark.start == ar.mapCount();
    if (owning)
        t_owningMark = OwningMark();
    loadElements(ar, owning);
}

void CObList::loadElements(CArchive& ar, bool owning)
{
    const int n = ar.readElementCount();
    // Every reference takes at least two bytes.
    ar.requireItems(n, 2);
    CPtrListNode* const lastBefore = tailPosition();
    // Objects this load made: nobody else holds them yet.
    std::vector<CObject*> made;
    try {
        for (int i = 0; i < n; ++i) {
            CObject* element;
            if (owning) {
                OwningLoad mark(ar);
                element = ar.readOwnedObject();
                if (element)
                    made.push_back(element);
            } else {
                const int before = ar.mapCount();
                element = ar.readObject();
                // A back-reference leaves the map as it was; a new object grows it.
                if (element && ar.mapCount() != before)
                    made.push_back(element);
            }
            append(element);
        }
    } catch (...) {
        // Undo this load: its nodes go, and what it made is freed, so neither the archive's
        // clean-up of this list nor an owner's destructor meets those objects again.
        while (tailPosition() != lastBefore)
            CPtrList::takeLast();
        for (CObject* object : made) {
            CObList* sublist = owning ? dynamic_cast<CObList*>(object) : nullptr;
            if (sublist)
                sublist->deleteAllElements();
            delete object;
        }
        throw;
    }
}

void CObList::deleteAllElements()
{
    QSet<const CObject*> seen;
    seen.insert(this);
    std::vector<CObject*> doomed;
    std::vector<CObList*> lists {this};
    for (size_t i = 0; i < lists.size(); ++i) {
        for (CPtrListNode* node = lists[i]->headPosition(); node; node = node->next) {
            CObject* element = static_cast<CObject*>(node->element);
            if (!element || seen.contains(element))
                continue;
            seen.insert(element);
            doomed.push_back(element);
            if (CObList* sublist = dynamic_cast<CObList*>(element))
                lists.push_back(sublist);
        }
    }
    // Unlink everything first, so no destructor below walks a node whose object is gone.
    for (CObList* list : lists)
        list->removeAll();
    for (CObject* object : doomed)
        delete object;
}

// ---- CStringArray ----

CStringArray::~CStringArray()
{
    removeAll();
}

CStringArray::CStringArray(const CStringArray& other)
    : CObject(other)
{
    m_items.reserve(other.m_items.size());
    for (const CString* item : other.m_items)
        m_items.append(new CString(*item));
}

CStringArray& CStringArray::operator=(const CStringArray& other)
{
    if (this != &other) {
        removeAll();
        m_items.reserve(other.m_items.size());
        for (const CString* item : other.m_items)
            m_items.append(new CString(*item));
    }
    return *this;
}

void CStringArray::append(const CString& text)
{
    m_items.append(new CString(text));
}

int CStringArray::add(const CString& text)
{
    const int index = count();
    append(text);
    return index;
}

CString CStringArray::at(int index) const
{
    if (index < 0 || index >= count())
        return CString();
    return *m_items.at(index);
}

const CString& CStringArray::elementAt(int index) const
{
    Q_ASSERT_X(index >= 0 && index < count(), "CStringArray::elementAt", "index out of range");
    return *m_items.at(index);
}

void CStringArray::setAt(int index, const CString& text)
{
    if (index >= 0 && index < count())
        *m_items[index] = text;
}

void CStringArray::removeAt(int index)
{
    if (index < 0 || index >= count())
        return;
    delete m_items.at(index);
    m_items.remove(index);
}

void CStringArray::removeAll()
{
    qDeleteAll(m_items);
    m_items.clear();
}
