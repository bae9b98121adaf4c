#pragma once
// Growable array of pointers with two slots inside itself: most expression nodes have one or two
// children, so their child list never touches the heap. A plain value type; it never deletes what it
// points to except through deleteAll. Copies are shallow.
#include <cstddef>
#include <cstring>

namespace mpointerarray_detail {

// Heap blocks, kept out of line: they are needed only when an array outgrows its slots. resizeBlock
// allocates (old == nullptr) or resizes a block asked for with oldBytes; a block is freed with the
// bytes it was last asked for. A failed allocation raises std::bad_alloc.
void* resizeBlock(void* old, std::size_t oldBytes, std::size_t bytes);
void freeBlock(void* block, std::size_t bytes);

} // namespace mpointerarray_detail

template <typename T> class MPointerArray
{
public:
    MPointerArray() = default;

    MPointerArray(const MPointerArray& other)
        : m_count(other.m_count)
    {
        if (m_count > 2) {
            m_data = static_cast<T**>(mpointerarray_detail::resizeBlock(nullptr, 0, bytesFor(m_count)));
            m_capacity = m_count;
        }
        copySlots(m_data, other.m_data, m_count);
    }

    MPointerArray(MPointerArray&& other) noexcept
        : m_capacity(other.m_capacity)
        , m_count(other.m_count)
    {
        if (other.isInline()) {
            m_inline[0] = other.m_inline[0];
            m_inline[1] = other.m_inline[1];
        } else {
            m_data = other.m_data;
        }
        other.resetToInline();
    }

    MPointerArray& operator=(const MPointerArray& other)
    {
        assign(other);
        return *this;
    }

    MPointerArray& operator=(MPointerArray&& other) noexcept
    {
        if (this == &other)
            return *this;
        if (other.isInline()) {
            // Kept in this array's current storage, which always has at least two slots and keeps
            // its own capacity.
            m_data[0] = other.m_inline[0];
            m_data[1] = other.m_inline[1];
        } else {
            if (!isInline())
                mpointerarray_detail::freeBlock(m_data, bytesFor(m_capacity));
            m_data = other.m_data;
            m_capacity = other.m_capacity;
        }
        m_count = other.m_count;
        other.resetToInline();
        return *this;
    }

    ~MPointerArray()
    {
        if (!isInline())
            mpointerarray_detail::freeBlock(m_data, bytesFor(m_capacity));
    }

    int count() const { return m_count; }
    int size() const { return m_count; }
    int capacity() const { return m_capacity; }
    bool isEmpty() const { return m_count == 0; }
    // True while the pointers live in the array itself rather than on the heap.
    bool isInline() const { return m_data == m_inline; }

    // Null for an index outside 0 ... count - 1.
    T* at(int i) const { return i >= 0 && i < m_count ? m_data[i] : nullptr; }
    T* operator[](int i) const { return m_data[i]; }
    T* const* begin() const { return m_data; }
    T* const* end() const { return m_data + m_count; }

    // Shallow copy of another array's pointers.
    void assign(const MPointerArray& other)
    {
        if (this == &other)
            return;
        reserve(other.m_count);
        m_count = other.m_count;
        copySlots(m_data, other.m_data, m_count);
    }

    // Capacity becomes exactly n when it is below n; otherwise nothing.
    void reserve(int n)
    {
        if (m_capacity >= n)
            return;
        if (isInline()) {
            // Both inline slots move, whatever the count.
            T** block = static_cast<T**>(mpointerarray_detail::resizeBlock(nullptr, 0, bytesFor(n)));
            copySlots(block, m_inline, 2);
            m_data = block;
        } else {
            m_data = static_cast<T**>(
                mpointerarray_detail::resizeBlock(m_data, bytesFor(m_capacity), bytesFor(n)));
        }
        m_capacity = n;
    }

    // Stores p at the end and returns its index; grows by 4 slots when full.
    int append(T* p)
    {
        if (m_count == m_capacity)
            reserve(m_capacity + 4);
        m_data[m_count] = p;
        return m_count++;
    }

    // append into room made by reserve: no capacity test, for loops that reserved their count.
    void appendReserved(T* p) { m_data[m_count++] = p; }

    void appendAll(const MPointerArray& other)
    {
        const int n = other.m_count; // other may be this array
        reserve(m_count + n);
        for (int i = 0; i < n; ++i)
            m_data[m_count + i] = other.m_data[i];
        m_count += n;
    }

    // Forgets the pointers without deleting the objects.
    void clear() { m_count = 0; }

    // Deletes every element from the last to the first. The count drops before each deletion, so a
    // destructor that looks at this array sees only the elements still alive.
    void deleteAll()
    {
        while (m_count > 0) {
            --m_count;
            T* p = m_data[m_count];
            m_data[m_count] = nullptr;
            delete p;
        }
    }

    // Removes the first slot holding p; false when p is absent.
    bool removeValue(const T* p)
    {
        for (int i = 0; i < m_count; ++i) {
            if (m_data[i] == p)
                return removeAt(i);
        }
        return false;
    }

    bool removeAt(int i)
    {
        if (i < 0 || i >= m_count)
            return false;
        std::memmove(m_data + i, m_data + i + 1, sizeof(T*) * static_cast<std::size_t>(m_count - i - 1));
        --m_count;
        return true;
    }

    // Deletes the element at i and removes its slot; nothing outside 0 ... count - 1.
    void deleteAt(int i)
    {
        if (i < 0 || i >= m_count)
            return;
        T* p = m_data[i];
        removeAt(i);
        delete p;
    }

    // The element at i goes to slot 0, slots 0 ... i - 1 move up one place; nothing unless 0 < i < count.
    void moveToFront(int i)
    {
        if (i <= 0 || i >= m_count)
            return;
        T* p = m_data[i];
        std::memmove(m_data + 1, m_data, sizeof(T*) * static_cast<std::size_t>(i));
        m_data[0] = p;
    }

    // Stores p in slot i and returns the old pointer; null, storing nothing, unless 0 <= i < count.
    T* replaceAt(int i, T* p)
    {
        if (i < 0 || i >= m_count)
            return nullptr;
        T* old = m_data[i];
        m_data[i] = p;
        return old;
    }

    // Sets slot i to null without deleting the element.
    void clearSlot(int i)
    {
        if (i >= 0 && i < m_count)
            m_data[i] = nullptr;
    }

    // Removes the null slots, keeping the order of the others.
    void compact()
    {
        int kept = 0;
        for (int i = 0; i < m_count; ++i) {
            if (m_data[i] != nullptr)
                m_data[kept++] = m_data[i];
        }
        m_count = kept;
    }

private:
    static std::size_t bytesFor(int n) { return sizeof(T*) * static_cast<std::size_t>(n); }

    static void copySlots(T** to, T* const* from, int n)
    {
        if (n > 0)
            std::memcpy(to, from, sizeof(T*) * static_cast<std::size_t>(n));
    }

    void resetToInline()
    {
        m_data = m_inline;
        m_capacity = 2;
        m_count = 0;
        m_inline[0] = nullptr;
        m_inline[1] = nullptr;
    }

    T* m_inline[2] = {nullptr, nullptr};
    T** m_data = m_inline;
    int m_capacity = 2;
    int m_count = 0;
};
