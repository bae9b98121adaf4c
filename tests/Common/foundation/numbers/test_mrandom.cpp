#include "foundation/numbers/mrandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace test_mrandom {

namespace {

// The first outputs of the classic 15-bit sequence from its default seed 1.
const int kSeedOneSequence[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

std::vector<int> draws(int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(programRand());
    return out;
}

std::vector<int> sequenceFor(unsigned seed, int n)
{
    std::vector<int> out;
    std::thread([&] {
        seedRandom(seed);
        out = draws(n);
    }).join();
    return out;
}

} // namespace

// Must stay the first test that touches the statistics engine in this executable (ctest runs each test
// in its own process anyway): its first use seeds it from the calling thread's sequence.
TEST(MRandom, StatisticsEngineSeedsFromFirstNonZeroDraw)
{
    seedRandom(12345);
    const int first = programRand(); // non-zero for this seed
    ASSERT_NE(first, 0);
    seedRandom(12345);
    std::mt19937 reference(static_cast<quint32>(first));
    MLockedEngine lock = lockStatisticsEngine();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lock.next(), static_cast<quint32>(reference()));
}

TEST(MRandom, FreshThreadStartsFromSeedOne)
{
    std::vector<int> got;
    std::thread([&] { got = draws(10); }).join();
    EXPECT_EQ(got, std::vector<int>(std::begin(kSeedOneSequence), std::end(kSeedOneSequence)));
    seedRandom(1);
    EXPECT_EQ(draws(10), got);
}

TEST(MRandom, ValuesCoverTheWholeRange)
{
    seedRandom(2024);
    int lo = kProgramRandMax;
    int hi = 0;
    for (int i = 0; i < 300000; ++i) {
        const int r = programRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kProgramRandMax);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, kProgramRandMax);
}

TEST(MRandom, SeedingBelongsToTheCallingThread)
{
    const std::vector<int> seeded = sequenceFor(4242, 20);
    const std::vector<int> unseeded(std::begin(kSeedOneSequence), std::end(kSeedOneSequence));

    // The main thread is seeded too, and draws on both sides of the workers' seeding.
    seedRandom(99);
    const std::vector<int> mainReference = draws(6);
    seedRandom(99);
    std::vector<int> mainGot = draws(3);

    std::promise<void> thirdStarted;
    std::promise<void> workersDone;
    std::shared_future<void> workersDoneFuture = workersDone.get_future().share();
    std::vector<int> third;
    std::thread thirdThread([&] {
        third = draws(5);
        thirdStarted.set_value();
        workersDoneFuture.wait();
        const std::vector<int> rest = draws(5);
        third.insert(third.end(), rest.begin(), rest.end());
    });
    thirdStarted.get_future().wait();

    std::vector<int> a;
    std::vector<int> b;
    std::thread ta([&] {
        seedRandom(4242);
        a = draws(20);
    });
    std::thread tb([&] {
        seedRandom(4242);
        b = draws(20);
    });
    ta.join();
    tb.join();
    workersDone.set_value();
    thirdThread.join();

    const std::vector<int> mainRest = draws(3);
    mainGot.insert(mainGot.end(), mainRest.begin(), mainRest.end());

    EXPECT_EQ(a, seeded);
    EXPECT_EQ(b, seeded);
    EXPECT_EQ(third, unseeded) << "a worker's seeding reached another thread";
    EXPECT_EQ(mainGot, mainReference);
}

TEST(MRandom, RandomIntEdgeCases)
{
    struct Row
    {
        int lo;
        int hi;
        bool excludeZero;
        int expected;
    };
    // No draw: the sequence must continue as if the call had not happened.
    const Row fixed[] = {{5, 5, false, 5}, {7, 3, true, 7}, {0, 0, true, 0}, {-4, -9, false, -4}};
    for (const Row& r : fixed) {
        seedRandom(31);
        const int expectedNext = programRand();
        seedRandom(31);
        EXPECT_EQ(randomInt(r.lo, r.hi, r.excludeZero), r.expected) << r.lo << ".." << r.hi;
        EXPECT_EQ(programRand(), expectedNext) << "drew for " << r.lo << ".." << r.hi;
    }

    seedRandom(7);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int r = randomInt(-1, 1, true);
        ASSERT_TRUE(r == -1 || r == 1) << r;
        sawLow |= r == -1;
        sawHigh |= r == 1;
    }
    EXPECT_TRUE(sawLow && sawHigh);

    // 0 ... 1 with zero excluded can only give 1, and must not spin.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(randomInt(0, 1, true), 1);
}

TEST(MRandom, RandomIntRanges)
{
    seedRandom(5);
    std::array<int, 6> counts {};
    for (int i = 0; i < 60000; ++i) {
        const int r = randomInt(10, 15);
        ASSERT_GE(r, 10);
        ASSERT_LE(r, 15);
        ++counts[static_cast<size_t>(r - 10)];
    }
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 600);

    // The full int range must not overflow while computing its width.
    for (int i = 0; i < 100; ++i) {
        const int r = randomInt(INT_MIN, INT_MAX, true);
        ASSERT_NE(r, 0);
    }
}

TEST(MRandom, NarrowRangesKeepTheirSequence)
{
    // Stored seeds replay their questions: a range of up to 32768 values takes one draw modulo its width.
    struct Case
    {
        unsigned seed;
        int lo;
        int hi;
        std::array<int, 4> want;
    };
    const Case cases[] = {
        {7, 1, 6, {2, 5, 6, 3}},
        {1, 0, 32767, {41, 18467, 6334, 26500}},
        {1, -50, 32717, {-9, 18417, 6284, 26450}},
    };
    for (const Case& c : cases) {
        seedRandom(c.seed);
        const quint64 before = programRandDrawCount();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(randomInt(c.lo, c.hi), c.want[size_t(i)]) << c.seed << " " << c.lo << ".." << c.hi;
        EXPECT_EQ(programRandDrawCount() - before, 4u);
    }
}

TEST(MRandom, WideRangesAreUniformOverTheWhole)
{
    // Tenths of the range and its two ends: a 15-bit draw modulo the width would leave all but the
    // first tenth empty.
    struct Case
    {
        int lo;
        int hi;
    };
    const Case cases[] = {{0, 32768}, {-100000, 100000}, {3000, 1003000}, {INT_MIN, INT_MAX}};
    for (const Case& c : cases) {
        seedRandom(21);
        const double width = double(c.hi) - c.lo + 1;
        std::array<int, 10> tenths {};
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            const int r = randomInt(c.lo, c.hi);
            ASSERT_GE(r, c.lo);
            ASSERT_LE(r, c.hi);
            ++tenths[size_t(std::min(9.0, (double(r) - c.lo) / width * 10))];
        }
        for (int t : tenths)
            EXPECT_NEAR(t, n / 10, n / 10 / 5) << c.lo << ".." << c.hi;
    }
    // Both ends come up in a range just past the single draw's reach.
    seedRandom(22);
    bool sawTop = false;
    for (int i = 0; i < 400000 && !sawTop; ++i)
        sawTop = randomInt(0, 32768) == 32768;
    EXPECT_TRUE(sawTop);
}

TEST(MRandom, PercentChanceBounds)
{
    seedRandom(11);
    int hits30 = 0;
    for (int i = 0; i < 20000; ++i) {
        ASSERT_FALSE(percentChance(0));
        ASSERT_FALSE(percentChance(-5));
        ASSERT_TRUE(percentChance(100));
        ASSERT_TRUE(percentChance(150));
        hits30 += percentChance(30) ? 1 : 0;
    }
    EXPECT_NEAR(hits30, 6000, 400);
}

TEST(MRandom, EnginesAreStandardMersenneTwisters)
{
    // The C++ standard requires the 10000th output of a default-seeded mt19937 to be 4123659995.
    for (auto lockEngine : {&lockShuffleEngine, &lockStatisticsEngine}) {
        if (lockEngine == &lockShuffleEngine)
            seedShuffleEngine(5489u);
        else
            seedStatisticsEngine(5489u);
        MLockedEngine lock = lockEngine();
        quint32 x = 0;
        for (int i = 0; i < 10000; ++i)
            x = lock.next();
        EXPECT_EQ(x, 4123659995u);
    }
}

TEST(MRandom, BoundedDrawRejectsTheTop)
{
    // With a bound of 3e9 the limit is 3e9 itself, so about 30 % of the outputs are drawn again.
    const quint32 bound = 3000000000u;
    seedStatisticsEngine(77u);
    std::mt19937 reference(77u);
    for (int i = 0; i < 1000; ++i) {
        quint32 x = reference();
        while (x > bound)
            x = reference();
        ASSERT_EQ(statisticsDrawBelow(bound), x % bound) << "draw " << i;
    }
    EXPECT_EQ(statisticsDrawBelow(0), 0u);
    EXPECT_EQ(statisticsDrawBelow(1), 0u);
}

TEST(MRandom, ShuffleKeepsTheElements)
{
    seedShuffleEngine(3u);
    for (int n : {0, 1, 2, 3, 7, 100}) {
        // Guards on both sides: the shuffle may touch nothing outside the array.
        std::vector<int> buffer(static_cast<size_t>(n) + 2, -1);
        std::iota(buffer.begin() + 1, buffer.end() - 1, 0);
        shuffleInts(buffer.data() + 1, n);
        EXPECT_EQ(buffer.front(), -1);
        EXPECT_EQ(buffer.back(), -1);
        std::vector<int> sorted(buffer.begin() + 1, buffer.end() - 1);
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
    }
    shuffleInts(nullptr, 0);
    shuffleInts(nullptr, -3);
}

TEST(MRandom, ShuffleOddsAreEven)
{
    seedShuffleEngine(1234u);
    int swapped = 0;
    for (int i = 0; i < 10000; ++i) {
        int pair[2] = {0, 1};
        shuffleInts(pair, 2);
        swapped += pair[0] == 1 ? 1 : 0;
    }
    EXPECT_NEAR(swapped, 5000, 300);

    // All six orders of three elements come up alike.
    std::array<int, 6> counts {};
    for (int i = 0; i < 60000; ++i) {
        int v[3] = {0, 1, 2};
        shuffleInts(v, 3);
        const int code = v[0] * 2 + (v[1] > v[2] ? 1 : 0); // distinct for each permutation
        ++counts[static_cast<size_t>(code)];
    }
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 600);
}

TEST(MRandom, ShuffleIsReproducibleWithASeed)
{
    std::vector<int> first(50);
    std::iota(first.begin(), first.end(), 0);
    std::vector<int> second = first;
    seedShuffleEngine(99u);
    shuffleInts(first.data(), 50);
    seedShuffleEngine(99u);
    shuffleInts(second.data(), 50);
    EXPECT_EQ(first, second);
}

TEST(MRandom, ShufflesFromManyThreads)
{
    std::atomic<int> bad {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&bad] {
            for (int round = 0; round < 300; ++round) {
                int v[20];
                std::iota(std::begin(v), std::end(v), 0);
                shuffleInts(v, 20);
                std::sort(std::begin(v), std::end(v));
                for (int i = 0; i < 20; ++i)
                    bad += v[i] != i ? 1 : 0;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(bad.load(), 0);
}

} // namespace test_mrandom
