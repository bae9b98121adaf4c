/*
 * Stores a sequence in an inline array of N slots and relocates it to one heap block when it
 * outgrows them. m_data points at whichever storage is current, so element access needs no branch,
 * and comparing it with inlineData() tells whether a heap block is owned. Slots below m_size hold
 * live objects and the rest are raw memory, so elements are built by placement new and destroyed
 * by hand. Growing, shrinking and moving inline elements invalidate pointers and iterators.
 */
#pragma once
// A vector that keeps its first N elements inside itself and goes to the heap only beyond them:
// most terms hold one to three variables, and a heap block for each copy of each term was the
// largest cost of the simplifiers.  The part of std::vector's interface that its users need, with
// the same meaning; T must move without throwing.
#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <class T, std::size_t N> class MSmallVector
{
    static_assert(N > 0, "an inline capacity of at least one");
    // Relocation destroys each source right after moving it, so a throw halfway through could not
    // be undone.
    static_assert(std::is_nothrow_move_constructible<T>::value, "elements move without throwing");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    MSmallVector() noexcept = default;
    MSmallVector(const MSmallVector& other)
    {
        reserve(other.m_size);
        for (size_type i = 0; i < other.m_size; ++i)
            new (m_data + i) T(other.m_data[i]);
        m_size = other.m_size;
    }
    MSmallVector(MSmallVector&& other) noexcept { takeFrom(other); }
    ~MSmallVector()
    {
        clear();
        releaseHeap();
    }
    MSmallVector& operator=(const MSmallVector& other)
    {
        if (this != &other) {
            // Clearing first means that a growing reserve moves no elements; a block that is
            // already large enough is reused.
            clear();
            reserve(other.m_size);
            for (size_type i = 0; i < other.m_size; ++i)
                new (m_data + i) T(other.m_data[i]);
            m_size = other.m_size;
        }
        return *this;
    }
    MSmallVector& operator=(MSmallVector&& other) noexcept
    {
        if (this != &other) {
            clear();
            // takeFrom overwrites m_data without freeing it, so the old block has to go first.
            releaseHeap();
            takeFrom(other);
        }
        return *this;
    }

    size_type size() const { return m_size; }
    size_type capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    T& operator[](size_type i) { return m_data[i]; }
    const T& operator[](size_type i) const { return m_data[i]; }
    T& front() { return m_data[0]; }
    const T& front() const { return m_data[0]; }
    T& back() { return m_data[m_size - 1]; }
    const T& back() const { return m_data[m_size - 1]; }

    void push_back(const T& value)
    {
        if (m_size == m_capacity) {
            T copy(value); // value may be one of the elements that growing moves
            // Doubling, for example 3 to 6 to 12, keeps the average cost of an append constant.
            grow(m_capacity * 2);
            new (m_data + m_size) T(std::move(copy));
        } else {
            new (m_data + m_size) T(value);
        }
        ++m_size;
    }
    void push_back(T&& value)
    {
        if (m_size == m_capacity) {
            // Taken out before grow, since value may refer to an element whose storage grow frees.
            T moved(std::move(value));
            grow(m_capacity * 2);
            new (m_data + m_size) T(std::move(moved));
        } else {
            new (m_data + m_size) T(std::move(value));
        }
        ++m_size;
    }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        T* from = m_data + (first - m_data);
        T* to = m_data + (last - m_data);
        // Closes the gap by move assignment, then destroys the leftover tail: erasing index 1 of 4
        // shifts two elements down and destroys the last slot. The result points at the element
        // after the erased range, or at end().
        T* newEnd = std::move(to, end(), from);
        for (T* p = newEnd; p != end(); ++p)
            p->~T();
        m_size = size_type(newEnd - m_data);
        return from;
    }
    void clear()
    {
        for (size_type i = 0; i < m_size; ++i)
            m_data[i].~T();
        m_size = 0;
    }
    void reserve(size_type n)
    {
        if (n > m_capacity)
            grow(n);
    }
    // Back inside when the elements fit there again.
    void shrink_to_fit()
    {
        if (m_data == inlineData() || m_size > N)
            return;
        T* heap = m_data;
        m_data = inlineData();
        for (size_type i = 0; i < m_size; ++i) {
            new (m_data + i) T(std::move(heap[i]));
            heap[i].~T();
        }
        ::operator delete(heap);
        m_capacity = N;
    }

private:
    T* inlineData() { return reinterpret_cast<T*>(&m_inline); }
    void grow(size_type n)
    {
        T* block = static_cast<T*>(::operator new(n * sizeof(T)));
        for (size_type i = 0; i < m_size; ++i) {
            new (block + i) T(std::move(m_data[i]));
            m_data[i].~T();
        }
        // Runs only after the elements have moved out. It also resets m_data and m_capacity, so
        // both are set afterwards.
        releaseHeap();
        m_data = block;
        m_capacity = n;
    }
    void releaseHeap()
    {
        if (m_data != inlineData())
            ::operator delete(m_data);
        m_data = inlineData();
        m_capacity = N;
    }
    // This is empty and inline; other ends empty and inline.
    void takeFrom(MSmallVector& other) noexcept
    {
        // A heap block changes hands by pointer and no element moves; inline elements live inside
        // other and must be moved singly.
        if (other.m_data != other.inlineData()) {
            m_data = other.m_data;
            m_capacity = other.m_capacity;
            m_size = other.m_size;
            // Pointing other back inside keeps its destructor from freeing the block now owned
            // here.
            other.m_data = other.inlineData();
            other.m_capacity = N;
            other.m_size = 0;
            return;
        }
        for (size_type i = 0; i < other.m_size; ++i) {
            new (m_data + i) T(std::move(other.m_data[i]));
            other.m_data[i].~T();
        }
        m_size = other.m_size;
        other.m_size = 0;
    }

    alignas(T) unsigned char m_inline[sizeof(T) * N];
    // Points into this very object, so a bytewise copy would refer to the source's storage.
    T* m_data = inlineData();
    size_type m_size = 0;
    size_type m_capacity = N;
};
