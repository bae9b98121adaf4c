#pragma once
// The items a list of maths owns (a line's maths objects, a stack's lines) and the walks over them
// that both lists make: copying, storing and loading, comparing, and the questions asked of every
// item.  The item type names its own answers (Hash, IsIllegal, IsMath): a line asks its objects
// hash(), a stack asks its lines hashCode().
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Hash, IsIllegal and IsMath are const members of Item (or of a base of it) taking no argument.  They
// are called through std::invoke: a base's member called on an item as .* reads to the optimiser as
// type punning.
template <class Item, auto Hash, auto IsIllegal, auto IsMath> class MOwnedList
{
public:
    // Every item's hash folded in order; 0 for no items.
    qint32 hashCode() const
    {
        quint32 h = 0;
        for (const auto& item : m_items)
            h = quint32(std::invoke(Hash, *item)) - 3u * h;
        return qint32(h);
    }
    bool hasIllegalItem() const
    {
        return anyItem([](const Item& item) { return std::invoke(IsIllegal, item); });
    }
    bool containsKind(int kind) const
    {
        return anyItem([kind](const Item& item) { return item.containsKind(kind); });
    }
    bool containsLineArt() const
    {
        return anyItem([](const Item& item) { return item.containsLineArt(); });
    }
    bool containsMath() const
    {
        return anyItem([](const Item& item) { return std::invoke(IsMath, item); });
    }
    // The largest of the items' largest numbers.  False for no items, and at the first item that
    // has none (out is then the largest before it).
    bool largestNumber(double& out) const
    {
        if (m_items.empty())
            return false;
        bool any = false;
        double best = 0;
        for (const auto& item : m_items) {
            double v = 0;
            if (!item->largestNumber(v)) {
                out = best;
                return false;
            }
            if (!any || v > best)
                best = v;
            any = true;
        }
        out = best;
        return true;
    }

protected:
    MOwnedList() = default;
    MOwnedList(const MOwnedList& other) { appendCopiesOf(other); }
    // Owners assign by copying first (the source may be one of their own items), then taking over.
    MOwnedList& operator=(const MOwnedList&) = delete;
    ~MOwnedList() = default;

    const std::vector<std::unique_ptr<Item>>& items() const { return m_items; }
    // Null when out of range.
    Item* at(int index) const
    {
        return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].get() : nullptr;
    }
    // Null is ignored.
    void appendItem(std::unique_ptr<Item> item)
    {
        if (item)
            m_items.push_back(std::move(item));
    }
    // Null on no items.
    std::unique_ptr<Item> takeFirstItem()
    {
        if (m_items.empty())
            return nullptr;
        std::unique_ptr<Item> first = std::move(m_items.front());
        m_items.erase(m_items.begin());
        return first;
    }
    // Every item in order, handed over at once; the list is left with none.
    std::vector<std::unique_ptr<Item>> takeAllItems()
    {
        std::vector<std::unique_ptr<Item>> all;
        all.swap(m_items);
        return all;
    }
    void clearItems() { m_items.clear(); }
    // Other may be this list: its items are counted first.
    void appendCopiesOf(const MOwnedList& other)
    {
        const size_t n = other.m_items.size();
        m_items.reserve(m_items.size() + n);
        for (size_t i = 0; i < n; ++i)
            m_items.push_back(std::make_unique<Item>(*other.m_items[i]));
    }
    // Moves other's items behind this list's; other is left with none.
    void takeItemsOf(MOwnedList& other)
    {
        if (m_items.empty()) {
            m_items.swap(other.m_items);
            return;
        }
        for (auto& item : other.m_items)
            m_items.push_back(std::move(item));
        other.m_items.clear();
    }
    bool sameItems(const MOwnedList& other) const
    {
        if (m_items.size() != other.m_items.size())
            return false;
        for (size_t i = 0; i < m_items.size(); ++i)
            if (*m_items[i] != *other.m_items[i])
                return false;
        return true;
    }
    template <class Predicate> bool anyItem(Predicate predicate) const
    {
        for (const auto& item : m_items)
            if (predicate(*item))
                return true;
        return false;
    }
    template <class Predicate> bool everyItem(Predicate predicate) const
    {
        for (const auto& item : m_items)
            if (!predicate(*item))
                return false;
        return true;
    }

    // The items as a list record: the count, then each object with its class.
    // More than maxCount items raise MArchiveTooMany: the reader would refuse them.
    void storeItems(CArchive& ar, int maxCount) const
    {
        if (m_items.size() > size_t(maxCount))
            MArchiveTooMany().raise();
        ar.writeElementCount(qint64(m_items.size()));
        for (const auto& item : m_items)
            ar.writeOwnedObject(item.get());
    }
    // Replaces the items by a stored list record.  A count above maxCount is damage; the items are
    // owned, so another class or a back-reference raises instead of being kept.
    void loadItems(CArchive& ar, int maxCount)
    {
        clearItems();
        const int n = ar.readElementCount();
        if (n > maxCount)
            MArchiveEndOfFile().raise();
        // Every reference takes at least two bytes.
        ar.requireItems(n, 2);
        for (int i = 0; i < n; ++i)
            appendItem(std::unique_ptr<Item>(ar.readObjectOf<Item>()));
    }

private:
    std::vector<std::unique_ptr<Item>> m_items;
};
