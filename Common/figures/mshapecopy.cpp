// Deep copies of shapes and the comparison of figures by their leaves.
#include "figures/mshape.h"

#include <vector>

namespace {

// Depth first; the pointers are borrowed and hold only while the tree is unchanged.
void collectLeaves(const MShape& shape, std::vector<const MGeometryElement*>& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* child = shape.childAt(i);
        if (const auto* sub = dynamic_cast<const MShape*>(child))
            collectLeaves(*sub, out);
        else
            out.push_back(child);
    }
}

bool everyLeafFoundIn(const std::vector<const MGeometryElement*>& leaves, const MShape& tree)
{
    for (const MGeometryElement* leaf : leaves)
        if (!containsEqualLeaf(tree, *leaf))
            return false;
    return true;
}

} // namespace

MShape::MShape(const MShape& other)
    : MGeometryElement(other)
{
    copyChildrenFrom(other);
}

MShape& MShape::operator=(const MShape& other)
{
    if (this == &other)
        return *this;
    // Taken before anything is deleted: other may lie inside this tree.
    const CString otherName = other.name();
    const MElementStyle otherStyle = other.style;
    copyChildrenFrom(other);
    style = otherStyle;
    setName(otherName);
    return *this;
}

void MShape::copyChildrenFrom(const MShape& other)
{
    if (this == &other)
        return;
    std::vector<std::unique_ptr<MGeometryElement>> copies;
    copies.reserve(other.m_children.size());
    // All clones are made before the old children go, as other may be one of them or lie below
    // one; an exception while cloning also leaves this shape's children as they were.
    for (const auto& child : other.m_children)
        copies.push_back(child->clone());
    // Read before the deletion, which may destroy other.
    const qint32 mode = other.m_baselineMode;
    deleteAllChildren();
    m_children = std::move(copies);
    m_baselineMode = mode;
}

bool MShape::isSameFigure(const MShape& other) const
{
    std::vector<const MGeometryElement*> mine, theirs;
    collectLeaves(*this, mine);
    collectLeaves(other, theirs);
    if (mine.size() != theirs.size())
        return false;
    // Repeats are matched by presence, not by number: leaves A, A, B and A, B, B count as the same
    // figure, while A, B and A, B, B fail on the size test above.
    return everyLeafFoundIn(mine, other) && everyLeafFoundIn(theirs, *this);
}

bool MShape::holdsElement(const MGeometryElement* element) const
{
    if (element == this)
        return true;
    for (const auto& child : m_children) {
        if (child.get() == element)
            return true;
        if (const auto* sub = dynamic_cast<const MShape*>(child.get()))
            if (sub->holdsElement(element))
                return true;
    }
    return false;
}

bool MShape::removeElementsOf(const MShape& other)
{
    // Removing from a tree while walking it: work from a copy when other is part of this one.
    if (holdsElement(&other)) {
        // The copy is outside this tree, so the inner call does not take this branch again.
        const MShape copy(other);
        return removeElementsOf(copy);
    }
    // A miss does not end the loop; the remaining leaves are still looked for and removed.
    bool all = true;
    for (const auto& child : other.m_children) {
        if (const auto* sub = dynamic_cast<const MShape*>(child.get())) {
            if (!removeElementsOf(*sub))
                all = false;
        } else if (!removeEqualLeaves(*this, *child)) {
            // One call removes all equal leaves at once, so a leaf that other holds twice finds
            // nothing the second time and makes the result false.
            all = false;
        }
    }
    return all;
}

bool containsEqualLeaf(const MShape& tree, const MGeometryElement& leaf)
{
    for (int i = 0; i < tree.childCount(); ++i) {
        const MGeometryElement* child = tree.childAt(i);
        if (const auto* sub = dynamic_cast<const MShape*>(child)) {
            if (containsEqualLeaf(*sub, leaf))
                return true;
        } else if (child->sameLeafAs(leaf)) {
            return true;
        }
    }
    return false;
}

bool removeEqualLeaves(MShape& tree, const MGeometryElement& leaf)
{
    // A leaf of the tree itself would be deleted while it is still compared with.
    if (tree.holdsElement(&leaf)) {
        // The clone lives until the inner call returns, and being outside the tree it is not
        // copied again.
        const std::unique_ptr<MGeometryElement> copy = leaf.clone();
        return removeEqualLeaves(tree, *copy);
    }
    bool removed = false;
    int i = 0;
    while (i < tree.childCount()) {
        MGeometryElement* child = tree.childAt(i);
        if (auto* sub = dynamic_cast<MShape*>(child)) {
            // The call stands left of the ||, so it runs even when something was removed before.
            // The sub-shape itself stays, even if it is now empty.
            removed = removeEqualLeaves(*sub, leaf) || removed;
            ++i;
        } else if (child->sameLeafAs(leaf)) {
            // Discarding the returned pointer deletes the leaf. The index stays, since the next
            // child has moved into it: with A, A, B the second A is now at 0.
            tree.takeChildAt(i);
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}
