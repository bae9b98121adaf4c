#pragma once
// A walk of a tree with its own stack of pending nodes, so that a tree built deep in code never
// reaches the call stack.

#include "expression/mexpression.h"

#include <algorithm>
#include <vector>

namespace treewalk {

// A stack that keeps its first items in place and moves to the heap only when they overflow: the
// walks run on every tree the rules and the equality look at, most of them small.
template <class T, int N> class SmallStack
{
public:
    // Its data may point into itself: never copied.
    SmallStack() = default;
    SmallStack(const SmallStack&) = delete;
    SmallStack& operator=(const SmallStack&) = delete;

    T* data() { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& back() { return m_data[m_size - 1]; }
    void pop_back() { --m_size; }
    void resize(size_t n) { m_size = n; }
    void push_back(const T& item)
    {
        if (m_size == m_capacity) {
            std::vector<T> grown(m_capacity * 2);
            std::copy(m_data, m_data + m_size, grown.begin());
            m_heap.swap(grown);
            m_data = m_heap.data();
            m_capacity = m_heap.size();
        }
        m_data[m_size++] = item;
    }

private:
    T m_inPlace[N];
    std::vector<T> m_heap;
    T* m_data = m_inPlace;
    size_t m_size = 0;
    size_t m_capacity = N;
};

// Pre-order walk in child index order; stops at the first node for which visit returns true.
// descend(n) decides whether the children of n are walked.
template <class Visit, class Descend>
inline bool anyNode(const MExpression& root, Visit visit, Descend descend)
{
    // A walk of a small tree allocates nothing (the queries run on every node the rules look at).
    SmallStack<const MExpression*, 32> pending;
    pending.push_back(&root);
    while (!pending.empty()) {
        const MExpression* n = pending.back();
        pending.pop_back();
        if (visit(*n))
            return true;
        if (!descend(*n))
            continue;
        for (int i = n->childCount() - 1; i >= 0; --i)
            pending.push_back(n->child(i));
    }
    return false;
}

template <class Visit> inline bool anyNode(const MExpression& root, Visit visit)
{
    return anyNode(root, visit, [](const MExpression&) { return true; });
}

} // namespace treewalk
