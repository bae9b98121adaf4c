#include "foundation/objects/mpointerarray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace mpointerarray_detail {

namespace {

// Sums and products of three to eight terms outgrow the slots in every simplification, and each
// copy or drop of one took a block from the general allocator: blocks of up to four and up to eight
// pointers are kept by each thread for its next arrays instead, at most this many of each.
constexpr std::size_t kClassBytes = 4 * sizeof(void*);
constexpr int kClasses = 2;
constexpr int kMaxCachedBlocks = 1024;

// Builds under AddressSanitizer keep no cache and allocate exact sizes, so that it still sees every
// use past an array's room or after its block was freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCacheBlocks = false;
#else
constexpr bool kCacheBlocks = true;
#endif

struct FreedBlock
{
    FreedBlock* next;
};

// Plain data, so that reaching it takes no guard on every block.  Once this thread's cache is gone
// every class counts as full: blocks freed later in its exit go straight back.
struct BlockCache
{
    FreedBlock* head[kClasses];
    int count[kClasses];
};

thread_local BlockCache t_blockCache = {{}, {}};

// Hands the cached blocks back when the thread ends; first reached when a block enters an empty
// class.
struct BlockCacheRelease
{
    bool armed = false;

    ~BlockCacheRelease()
    {
        BlockCache& cache = t_blockCache;
        for (int c = 0; c < kClasses; ++c) {
            while (FreedBlock* block = cache.head[c]) {
                cache.head[c] = block->next;
                std::free(block);
            }
            cache.count[c] = kMaxCachedBlocks;
        }
    }
};

thread_local BlockCacheRelease t_blockCacheRelease;

// Out of line: reaching the release object runs its thread-local guard, needed only when a block
// enters an empty class.
__attribute__((noinline)) void armBlockCacheRelease()
{
    t_blockCacheRelease.armed = true;
}

// The class of a block of that many bytes, or -1 for a larger one (or when nothing is cached).
int blockClass(std::size_t bytes)
{
    if (!kCacheBlocks || bytes == 0 || bytes > kClassBytes * kClasses)
        return -1;
    return int((bytes - 1) / kClassBytes);
}

void* allocate(std::size_t bytes)
{
    void* block = std::malloc(bytes);
    if (block == nullptr)
        throw std::bad_alloc(); // the process's out-of-memory condition
    return block;
}

// A block of the whole class size, so that any request of its class fits in it.
void* takeBlock(int c)
{
    BlockCache& cache = t_blockCache;
    if (FreedBlock* block = cache.head[c]) {
        cache.head[c] = block->next;
        --cache.count[c];
        return block;
    }
    return allocate(kClassBytes * std::size_t(c + 1));
}

void putBlock(void* block, int c)
{
    BlockCache& cache = t_blockCache;
    if (cache.count[c] < kMaxCachedBlocks) {
        // Every cached block came from the general allocator, whichever thread frees it.
        cache.head[c] = ::new (block) FreedBlock {cache.head[c]};
        // Armed last, so that the common case calls nothing.
        if (++cache.count[c] == 1)
            armBlockCacheRelease();
        return;
    }
    std::free(block);
}

} // namespace

void* resizeBlock(void* old, std::size_t oldBytes, std::size_t bytes)
{
    const int to = blockClass(bytes);
    if (old == nullptr)
        return to >= 0 ? takeBlock(to) : allocate(bytes);
    const int from = blockClass(oldBytes);
    if (from < 0 && to < 0) {
        void* block = std::realloc(old, bytes);
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }
    if (from == to)
        return old;
    void* block = to >= 0 ? takeBlock(to) : allocate(bytes);
    std::memcpy(block, old, std::min(oldBytes, bytes));
    freeBlock(old, oldBytes);
    return block;
}

void freeBlock(void* block, std::size_t bytes)
{
    const int c = blockClass(bytes);
    if (c >= 0)
        putBlock(block, c);
    else
        std::free(block);
}

} // namespace mpointerarray_detail
