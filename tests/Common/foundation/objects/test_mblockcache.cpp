#include "foundation/objects/mblockcache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace test_mblockcache {

namespace {

std::atomic<int> g_released {0};

void countAndFree(void* block) noexcept
{
    ++g_released;
    ::operator delete(block);
}

void* newBlock()
{
    return ::operator new(64);
}

// The engine's caches are off under AddressSanitizer, so the lists themselves are tested here on a
// cache of their own, which works whatever the build.
struct TestTag;
using Cache = MBlockCache<TestTag, 2, 3, countAndFree>;

} // namespace

TEST(MBlockCache, KeepsUpToItsRoomPerClassAndHandsBlocksBackLastFirst)
{
    std::thread([] {
        EXPECT_EQ(Cache::take(0), nullptr);
        std::vector<void*> blocks;
        for (int i = 0; i < 4; ++i)
            blocks.push_back(newBlock());
        // Three fit in class 0; the fourth is the caller's to release.
        EXPECT_TRUE(Cache::put(blocks[0], 0));
        EXPECT_TRUE(Cache::put(blocks[1], 0));
        EXPECT_TRUE(Cache::put(blocks[2], 0));
        EXPECT_FALSE(Cache::put(blocks[3], 0));
        // Class 1 has its own room.
        EXPECT_TRUE(Cache::put(blocks[3], 1));
        EXPECT_EQ(Cache::take(1), blocks[3]);
        EXPECT_EQ(Cache::take(1), nullptr);
        EXPECT_EQ(Cache::take(0), blocks[2]);
        EXPECT_EQ(Cache::take(0), blocks[1]);
        // A taken block frees room again.
        EXPECT_TRUE(Cache::put(blocks[2], 0));
        EXPECT_TRUE(Cache::put(blocks[3], 0));
        EXPECT_FALSE(Cache::put(blocks[1], 0));
        ::operator delete(blocks[1]);
    }).join();
}

TEST(MBlockCache, AThreadsKeptBlocksAreReleasedWhenItEndsAndItsListsAreApart)
{
    g_released = 0;
    std::set<void*> mine;
    std::thread([&] {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 2; ++i) {
                void* block = newBlock();
                mine.insert(block);
                ASSERT_TRUE(Cache::put(block, c));
            }
        // Another thread sees none of them.
        std::thread([&] {
            EXPECT_EQ(Cache::take(0), nullptr);
            EXPECT_EQ(Cache::take(1), nullptr);
        }).join();
    }).join();
    EXPECT_EQ(g_released.load(), 4);
    EXPECT_EQ(mine.size(), 4u);
}

} // namespace test_mblockcache
