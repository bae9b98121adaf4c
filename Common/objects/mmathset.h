#pragma once
// A small set of maths items without duplicates, "duplicate" meaning equal as maths objects (same
// kind, mathematically equal content).  Items keep the order in which they were added; the set owns
// copies of them.  The inequality questions collect distinct answers in one, the piecewise function
// its open and closed endpoint dots.
//
// The set is scratch state and has no class record: it cannot be written into a file (Serialize
// refuses either direction), so nothing that holds one can lose its items silently on saving.
#include "foundation/objects/cobject.h"

#include <memory>
#include <vector>

class CArchive;
class MMathObject;

class MMathSet : public CObject
{
public:
    MMathSet();
    MMathSet(const MMathSet& other);
    MMathSet& operator=(const MMathSet& other);
    MMathSet(MMathSet&& other) noexcept;
    MMathSet& operator=(MMathSet&& other) noexcept;
    ~MMathSet() override;

    // Raises MArchiveInvalidSchema: see the header comment.
    void Serialize(CArchive& ar) override;

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    void clear();
    // Null when there is no item at that 0-based position.
    const MMathObject* itemAt(int index) const;
    bool contains(const MMathObject& item) const;
    // Appends a copy unless an equal item is present; true when it was added.
    bool add(const MMathObject& item);
    // The first equal item, removed from the set and handed over; null when there is none.
    std::unique_ptr<MMathObject> takeOut(const MMathObject& item);
    // True when an equal item was removed.
    bool remove(const MMathObject& item);
    // For each item of other in order, the first equal item of this set is removed.
    MMathSet& removeAll(const MMathSet& other);
    // For each item of other in order, a copy unless an equal item is present.
    MMathSet& addAll(const MMathSet& other);

    // The items of the smaller set (a on a tie) that the other set also holds, in the order of the
    // set walked, without duplicates.
    static MMathSet intersection(const MMathSet& a, const MMathSet& b);

private:
    int indexOf(const MMathObject& item) const;

    std::vector<std::unique_ptr<MMathObject>> m_items;
};
