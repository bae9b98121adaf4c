#include "foundation/objects/mpointerarray.h"

#include "foundation/objects/mblockcache.h"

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

void releaseBlock(void* block) noexcept
{
    std::free(block);
}

struct BlockCacheTag;

// Under AddressSanitizer nothing is kept and exact sizes are allocated, so that it still sees every
// use past an array's room or after its block was freed.
using BlockCache = MBlockCache<BlockCacheTag, kClasses, kMaxCachedBlocks, releaseBlock>;

// The class of a block of that many bytes, or -1 for a larger one (or when nothing is cached).
int blockClass(std::size_t bytes)
{
    if (!BlockCache::kEnabled || bytes == 0 || bytes > kClassBytes * kClasses)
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
    if (void* block = BlockCache::take(c))
        return block;
    return allocate(kClassBytes * std::size_t(c + 1));
}

void putBlock(void* block, int c)
{
    if (!BlockCache::put(block, c))
        releaseBlock(block);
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
