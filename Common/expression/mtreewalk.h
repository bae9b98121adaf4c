#pragma once
// A walk of a tree with its own stack of pending nodes, so that a tree built deep in code never
// reaches the call stack.

#include "expression/mexpression.h"

#include <vector>

namespace treewalk {

// Pre-order walk in child index order; stops at the first node for which visit returns true.
// descend(n) decides whether the children of n are walked.
template <class Visit, class Descend>
inline bool anyNode(const MExpression& root, Visit visit, Descend descend)
{
    // The pending nodes: a few in place, so that a walk of a small tree allocates nothing (the
    // queries run on every node the rules look at); a wider tree spills over to the heap.
    constexpr int kInPlace = 32;
    const MExpression* inPlace[kInPlace];
    std::vector<const MExpression*> spilled;
    int top = 0;
    auto push = [&](const MExpression* n) {
        if (top < kInPlace)
            inPlace[top++] = n;
        else
            spilled.push_back(n);
    };
    push(&root);
    while (top > 0) {
        const MExpression* n;
        if (!spilled.empty()) {
            n = spilled.back();
            spilled.pop_back();
        } else {
            n = inPlace[--top];
        }
        if (visit(*n))
            return true;
        if (!descend(*n))
            continue;
        for (int i = n->childCount() - 1; i >= 0; --i)
            push(n->child(i));
    }
    return false;
}

template <class Visit> inline bool anyNode(const MExpression& root, Visit visit)
{
    return anyNode(root, visit, [](const MExpression&) { return true; });
}

} // namespace treewalk
