#pragma once
// Per-thread lists of freed blocks of a few fixed sizes. The maths engine builds and drops small
// objects by the thousand in every simplification; a block kept here serves the next object of its
// size without a trip to the general allocator.
//
// Instantiate it with a Tag declared in an unnamed namespace, so that its thread-local lists have
// internal linkage and are reached as directly as a file's own thread-local data.
#include <new>

namespace mblockcache_detail {

struct FreedBlock
{
    FreedBlock* next;
};

} // namespace mblockcache_detail

// Classes lists of at most MaxPerClass blocks each. Release hands one block back to the allocator it
// came from: every cached block came from that allocator, whichever thread frees it. Builds under
// AddressSanitizer keep nothing, so that it still sees every use of a freed block.
template <class Tag, int Classes, int MaxPerClass, void (*Release)(void*) noexcept> class MBlockCache
{
public:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif

    // A freed block of class c, or null when the list is empty.
    static void* take(int c) noexcept
    {
        Lists& lists = t_lists;
        mblockcache_detail::FreedBlock* block = lists.head[c];
        if (block) {
            lists.head[c] = block->next;
            --lists.count[c];
        }
        return block;
    }

    // Keeps block in class c; false when the list is full (or this thread's lists are gone), and the
    // caller releases it.
    static bool put(void* block, int c) noexcept
    {
        Lists& lists = t_lists;
        if (lists.count[c] >= MaxPerClass)
            return false;
        lists.head[c] = ::new (block) mblockcache_detail::FreedBlock {lists.head[c]};
        // Armed last, so that the common case calls nothing.
        if (++lists.count[c] == 1)
            arm();
        return true;
    }

private:
    // Plain data, so that reaching it takes no guard on every block.
    struct Lists
    {
        mblockcache_detail::FreedBlock* head[Classes];
        int count[Classes];
    };

    // Hands the kept blocks back when the thread ends. Every list then counts as full, so that
    // blocks freed later in the thread's exit (a thread-local or static object holding some) go
    // straight back.
    struct ReleaseAtExit
    {
        bool armed = false;

        ~ReleaseAtExit()
        {
            Lists& lists = t_lists;
            for (int c = 0; c < Classes; ++c) {
                while (mblockcache_detail::FreedBlock* block = lists.head[c]) {
                    lists.head[c] = block->next;
                    Release(block);
                }
                lists.count[c] = MaxPerClass;
            }
        }
    };

    // Out of line: reaching the release object runs its thread-local guard, needed only when a block
    // enters an empty list.
    __attribute__((noinline)) static void arm()
    {
        t_release.armed = true;
    }

    static inline thread_local Lists t_lists = {{}, {}};
    static inline thread_local ReleaseAtExit t_release;
};
