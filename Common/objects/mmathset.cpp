/*
 * Keeps owned copies of maths objects in a vector in which no two are equal. Insertions all go
 * through add, which asks indexOf for an equal item first, and single removals go through takeOut,
 * so the order of insertion survives both. Lookup is a linear walk with the objects' own ==, so
 * its cost grows with the set.
 */
#include "objects/mmathset.h"

#include "foundation/objects/mexception.h"
#include "notation/mmathobject.h"

MMathSet::MMathSet() = default;

MMathSet::MMathSet(const MMathSet& other)
    : CObject(other)
{
    addAll(other);
}

MMathSet& MMathSet::operator=(const MMathSet& other)
{
    // Without this test clear would destroy the items before addAll could copy them.
    if (this != &other) {
        clear();
        addAll(other);
    }
    return *this;
}

MMathSet::MMathSet(MMathSet&& other) noexcept = default;
MMathSet& MMathSet::operator=(MMathSet&& other) noexcept = default;
MMathSet::~MMathSet() = default;

void MMathSet::Serialize(CArchive& ar)
{
    Q_UNUSED(ar)
    MArchiveInvalidSchema().raise();
}

void MMathSet::clear()
{
    m_items.clear();
}

const MMathObject* MMathSet::itemAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[size_t(index)].get();
}

int MMathSet::indexOf(const MMathObject& item) const
{
    for (int i = 0; i < count(); ++i) {
        if (*m_items[size_t(i)] == item)
            return i;
    }
    return -1;
}

bool MMathSet::contains(const MMathObject& item) const
{
    return indexOf(item) >= 0;
}

bool MMathSet::add(const MMathObject& item)
{
    if (contains(item))
        return false;
    m_items.push_back(std::make_unique<MMathObject>(item));
    return true;
}

std::unique_ptr<MMathObject> MMathSet::takeOut(const MMathObject& item)
{
    const int i = indexOf(item);
    if (i < 0)
        return nullptr;
    // The pointer leaves its slot before the erase, which then destroys only an empty pointer
    // while the caller gets the object. Later items move down one position.
    std::unique_ptr<MMathObject> taken = std::move(m_items[size_t(i)]);
    m_items.erase(m_items.begin() + i);
    return taken;
}

bool MMathSet::remove(const MMathObject& item)
{
    return takeOut(item) != nullptr;
}

MMathSet& MMathSet::removeAll(const MMathSet& other)
{
    // Walking our own items while removing them would skip every second one.
    if (&other == this) {
        clear();
        return *this;
    }
    for (const auto& item : other.m_items)
        remove(*item);
    return *this;
}

MMathSet& MMathSet::addAll(const MMathSet& other)
{
    if (&other == this)
        return *this;
    for (const auto& item : other.m_items)
        add(*item);
    return *this;
}

MMathSet MMathSet::intersection(const MMathSet& a, const MMathSet& b)
{
    // With 5 items in a and 2 in b the result follows b's order; with 3 in each it follows a's.
    const bool walkA = a.count() <= b.count();
    const MMathSet& walked = walkA ? a : b;
    const MMathSet& other = walkA ? b : a;
    MMathSet result;
    for (const auto& item : walked.m_items) {
        if (other.contains(*item))
            result.add(*item);
    }
    return result;
}
