/*
 * Checks the pickers that choose a random number close to a given value but different from it.
 * Fixed seeds give exact results and draw counts, while loops over many seeds check the window,
 * the step and the distance from the value. The plain picker is tried first, with windows that
 * widen or meet the lower limit, and then the jittered one, which keeps a minimum distance. Both
 * signal an impossible request with NaN, so the loops on the jittered picker test for that before
 * comparing.
 */
#include "framework/helpers/mnearbyvalues.h"

#include "drawprobe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace test_mnearbyvalues {

namespace {

// Far above every window used here, so only the lower limit can restrict a result.
constexpr double kUpper = 9999999999.0;

} // namespace

TEST(NearbyValues, WholeNumbersAroundTen)
{
    std::set<double> seen;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        seedRandom(seed);
        const double w = randomNearbyValue(10, 1, 0.3, 0.1, kUpper, false, 0, 4);
        ASSERT_EQ(w, std::round(w));
        ASSERT_GE(w, 7);
        ASSERT_LE(w, 13);
        ASSERT_NE(w, 10);
        seen.insert(w);
    }
    // A fraction of 0.3 gives 7 to 13, seven whole numbers, of which 10 itself is not allowed.
    EXPECT_EQ(seen.size(), 6u);
    // Window [7, 13]: 41 % 7 = 6 gives 13 at the first draw.
    DrawProbe probe(1);
    EXPECT_EQ(randomNearbyValue(10, 1, 0.3, 0.1, kUpper, false, 0, 4), 13);
    EXPECT_EQ(probe.draws(), 1);
}

TEST(NearbyValues, SeededTable)
{
    struct Case
    {
        unsigned seed;
        double v, step;
        double expected;
        // Above 1 where a candidate was rejected. For seed 1 and value 2 the window is [1, 5]: 41
        // % 5 = 1 gives 2, the value itself, and then 18467 % 5 = 2 gives 3.
        int draws;
    };
    // Worked from the rules by a separate model; a candidate equal to v is drawn again.
    const Case cases[] = {{1, 10, 1, 13, 1}, {7, 10, 1, 12, 1}, {42, 10, 1, 7, 1}, {2026, 10, 1, 11, 1},
        {1, 2, 1, 3, 2}, {42, 2, 1, 1, 1}, {2026, 2, 1, 5, 1}, {99, 2, 1, 1, 2}, {1, 3.2, 0.1, 4.2, 1},
        {42, 3.2, 0.1, 2.9, 1}, {99, 3.2, 0.1, 2.6, 1}};
    for (const Case& c : cases) {
        DrawProbe probe(c.seed);
        EXPECT_NEAR(randomNearbyValue(c.v, c.step, 0.3, 0.1, kUpper, false, 0, 4), c.expected, 1e-9)
            << c.seed << " " << c.v;
        EXPECT_EQ(probe.draws(), c.draws) << c.seed << " " << c.v;
    }
}

TEST(NearbyValues, WindowGrowsUpWhenTheLowerLimitHoldsIt)
{
    // [1, 3] cannot move below 0.1, so the high side grows to 5.
    std::set<double> seen;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        seedRandom(seed);
        seen.insert(randomNearbyValue(2, 1, 0.3, 0.1, kUpper, false, 0, 4));
    }
    EXPECT_EQ(seen, std::set<double>({1, 3, 4, 5}));
}

TEST(NearbyValues, StepsOfATenth)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        // Ten steps either way make 21 candidates from 2.2 to 4.2; seed 1 takes index 41 % 21 =
        // 20, which is 4.2.
        const double w = randomNearbyValue(3.2, 0.1, 0.3, 0.1, kUpper, false, 0, 4);
        EXPECT_NEAR(w * 10, std::round(w * 10), 1e-9);
        EXPECT_GE(w, 2.2 - 1e-9);
        EXPECT_LE(w, 4.2 + 1e-9);
        // Half a step tells the value from its nearest neighbours, as tenths are not exact in a
        // double.
        EXPECT_GT(std::fabs(w - 3.2), 0.05);
    }
}

TEST(NearbyValues, FivesAndTensOnWideWindows)
{
    int roundFives = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        const double w = randomNearbyValue(100, 1, 0.3, 0.1, kUpper, true, 0, 4);
        ASSERT_EQ(w, std::round(w));
        EXPECT_GE(w, 70);
        EXPECT_LE(w, 130);
        EXPECT_NE(w, 100);
        roundFives += std::fmod(w, 5) == 0;
    }
    // Of the 60 allowed numbers only 12 are multiples of 5, so an even choice would give about 60
    // in 300. More than 200 shows that the flag favours them.
    EXPECT_GT(roundFives, 200);
}

TEST(NearbyValues, ImpossibleWindowsGiveNaN)
{
    DrawProbe probe(1);
    EXPECT_TRUE(std::isnan(randomNearbyValue(10, 0, 0.3, 0.1, kUpper, false, 0, 4)));
    EXPECT_TRUE(std::isnan(randomNearbyValue(NAN, 1, 0.3, 0.1, kUpper, false, 0, 4)));
    EXPECT_TRUE(std::isnan(randomJitteredNearbyValue(10, 0, 1, 0.25, 0, kUpper, 0, 4)));
    // Covers the three calls above together: a zero step or a NaN value is turned down before
    // anything is drawn. The call below comes after this check, so its draws are not counted.
    EXPECT_EQ(probe.draws(), 0);
    // A window of the value alone: fraction 0 and no widening.
    EXPECT_TRUE(std::isnan(randomNearbyValue(10, 1, 0, 0.1, kUpper, false, 0, 0)));
}

TEST(NearbyValues, JitteredCandidatesKeepTheirDistance)
{
    std::map<double, int> seen;
    for (unsigned seed = 1; seed <= 500; ++seed) {
        seedRandom(seed);
        // Values run from 40 to 46, and about 71 of the 500 seeds give the 40 that is counted
        // below.
        const double v = 40 + seed % 7;
        const double w = randomJitteredNearbyValue(v, 2, 0.5, 0.25, 0, kUpper, 0, 4);
        ASSERT_FALSE(std::isnan(w)) << v;
        EXPECT_GE(std::fabs(w - v), 2) << v << " " << w;
        // The third argument is 0.5, so results are multiples of a half and doubling them gives
        // whole numbers.
        EXPECT_NEAR(w * 2, std::round(w * 2), 1e-9) << w;
        EXPECT_GE(w, 0);
        if (v == 40)
            ++seen[w];
    }
    // Each index has one candidate for a given value: few distinct results, each seen often.
    EXPECT_LE(seen.size(), 12u);
    for (unsigned seed = 1; seed <= 50; ++seed) {
        seedRandom(seed);
        const double a = randomJitteredNearbyValue(17.5, 1, 0.1, 0.25, 0, kUpper, 0, 4);
        // Seeding again before the second call makes both start from the same draw, so the results
        // must be equal to the last bit.
        seedRandom(seed);
        EXPECT_EQ(a, randomJitteredNearbyValue(17.5, 1, 0.1, 0.25, 0, kUpper, 0, 4));
    }
}

TEST(NearbyValues, JitteredWindowWidensForSmallValues)
{
    // A value of 1 with spacing 1 starts with no candidate on either side.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        seedRandom(seed);
        const double w = randomJitteredNearbyValue(1, 1, 0.1, 0.25, 0, kUpper, 0, 4);
        ASSERT_FALSE(std::isnan(w));
        // Together with the next check this means 2 or more, since a distance of 1 downwards would
        // already reach 0.
        EXPECT_GE(std::fabs(w - 1), 1);
        EXPECT_GT(w, 0);
    }
}

} // namespace test_mnearbyvalues
