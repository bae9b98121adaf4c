/*
 * Checks the basic random choices, the statistics engine, list shuffling and a set of small
 * numeric helpers. Most random cases are rows of a table that runTable seeds, calls and compares
 * with an expected value and an expected number of draws. The draw count matters as much as the
 * value, because an extra or missing draw would shift everything taken later from the same
 * sequence. Choices made by the statistics engine must leave that count alone.
 */
#include "framework/helpers/mrandomchoice.h"

#include "drawprobe.h"
#include "foundation/objects/clists.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace test_mrandomchoice {

// Seeds used below and the first values of their sequences:
//   1: 41, 18467, 6334, 26500, 19169, 15724    7: 61, 17422, 15215     42: 175, 400, 17869
//   2026: 6654, 26038, 5409                    99: 361, 23235, 20319   3: first value divisible by 4

TEST(RandomChoice, DrawCounterCountsOnlyTheCallingThread)
{
    DrawProbe probe(1);
    EXPECT_EQ(programRand(), 41);
    EXPECT_EQ(programRand(), 18467);
    EXPECT_EQ(probe.draws(), 2);
    seedRandom(5);
    EXPECT_EQ(probe.draws(), 2) << "seeding is not a draw";
    // The thread is joined at once, so its ten draws are finished before the count is read again.
    std::thread([] {
        for (int i = 0; i < 10; ++i)
            programRand();
    }).join();
    EXPECT_EQ(probe.draws(), 2) << "another thread's draws are its own";
}

namespace {

// One row of a table: a seed, a call to make under it, the value it must return and the draws it
// must take. The call is stored as a function so that it runs only after the seeding.
struct IntCase
{
    const char* what;
    unsigned seed;
    std::function<int()> call;
    int expected;
    int draws;
};

void runTable(const std::vector<IntCase>& table)
{
    for (const IntCase& c : table) {
        // A new probe for each row seeds the sequence and starts the count at 0, so rows do not
        // depend on their order.
        DrawProbe probe(c.seed);
        EXPECT_EQ(c.call(), c.expected) << c.what << " seed " << c.seed;
        EXPECT_EQ(probe.draws(), c.draws) << c.what << " seed " << c.seed;
    }
}

} // namespace

TEST(RandomChoice, PercentChoicesDrawOnceWhateverThePercentages)
{
    // The r in the names is the draw modulo 100, plus 1, so it runs from 1 to 100 and is compared
    // with running sums. Seed 1 draws 41, r is 42, and with 30 and 20 it lies above 30 but within
    // 50: choice 1. An r above the last sum gives the last choice.
    runTable({
        {"fails 50 with r 42", 1, [] { return int(percentChanceFails(50)); }, 0, 1},
        {"fails 41 with r 42", 1, [] { return int(percentChanceFails(41)); }, 1, 1},
        {"three-way r 42", 1, [] { return threeWayPercentChoice(30, 20); }, 1, 1},
        {"three-way r 62", 7, [] { return threeWayPercentChoice(30, 20); }, 2, 1},
        {"three-way 0 0", 42, [] { return threeWayPercentChoice(0, 0); }, 2, 1},
        {"three-way 100 0", 42, [] { return threeWayPercentChoice(100, 0); }, 0, 1},
        {"three-way sums past 100", 42, [] { return threeWayPercentChoice(80, 80); }, 0, 1},
        {"four-way r 55", 2026, [] { return fourWayPercentChoice(10, 20, 30); }, 2, 1},
        {"five-way r 62 past the sum", 99, [] { return fiveWayPercentChoice(10, 10, 10, 10); }, 4, 1},
        {"six-way r 42", 1, [] { return sixWayPercentChoice(50, 10, 10, 10, 10); }, 0, 1},
        {"seven-way r 76", 42, [] { return sevenWayPercentChoice(10, 10, 10, 10, 10, 10); }, 6, 1},
    });
}

TEST(RandomChoice, WeightedChoiceDrawsOnlyWhenChanceDecides)
{
    // The weights come first, then the values. r is the draw modulo the total, plus 1: for weights
    // 2 and 3, seed 2026 gives 6654 modulo 5 = 4, so r is 5 and the second value is taken. A total
    // of 1 leaves one possible answer and needs no draw; a negative weight refuses the choice even
    // if the total is positive.
    runTable({
        {"all weights 0", 1, [] { return weightedChoice(0, 0, 5, 7); }, kNoChoice, 0},
        {"total of 1", 1, [] { return weightedChoice(1, 0, 5, 7); }, 5, 0},
        {"total of 1 on the second", 1, [] { return weightedChoice(0, 1, 5, 7); }, 7, 0},
        {"negative weight", 1, [] { return weightedChoice(-1, 3, 5, 7); }, kNoChoice, 0},
        {"negative weight with a positive total", 1, [] { return weightedChoice(4, -1, 5, 7); }, kNoChoice,
            0},
        {"r 2 of 5", 1, [] { return weightedChoice(2, 3, 5, 7); }, 5, 1},
        {"r 5 of 5", 2026, [] { return weightedChoice(2, 3, 5, 7); }, 7, 1},
        {"three values r 3", 1, [] { return weightedChoice(1, 1, 1, 10, 20, 30); }, 30, 1},
        {"three values r 1", 2026, [] { return weightedChoice(1, 1, 1, 10, 20, 30); }, 10, 1},
        {"four values, only the last weighted", 1, [] { return weightedChoice(0, 0, 0, 4, 1, 2, 3, 4); }, 4,
            1},
        {"eight values r 8", 42,
            [] { return weightedChoice(1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8); }, 8, 1},
    });
}

TEST(RandomChoice, FourValueWeightedChoiceNeverGivesAnEmptySlot)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        // The weights add up to 4: r from 1 to 3 gives 12, and 4 gives 14. The slots of weight 0
        // hold 11 and 13, which must not appear.
        const int c = weightedChoice(0, 3, 0, 1, 11, 12, 13, 14);
        EXPECT_TRUE(c == 12 || c == 14) << seed;
    }
}

TEST(RandomChoice, EnabledIndexRedrawsUntilAFlagIsSet)
{
    // The index is the draw modulo 7, drawn again while its flag is off, so the number of draws
    // varies with the flags. With no flag set the loop could not end, so 0 comes back without a
    // draw; a caller cannot tell that from a choice of index 0.
    runTable({
        {"no flag", 1, [] { return randomEnabledIndex(false, false, false, false, false, false, false); }, 0,
            0},
        {"only the last, first draw 6", 1,
            [] { return randomEnabledIndex(false, false, false, false, false, false, true); }, 6, 1},
        // 41, 18467, 6334, 26500, 19169 give 6, 1, 6, 5, 3; 15724 gives 2.
        {"only index 2", 1, [] { return randomEnabledIndex(false, false, true, false, false, false, false); },
            2, 6},
    });
}

TEST(RandomChoice, WeightedRandomIndexUsesTheStatisticsEngineOnly)
{
    const unsigned zeros[] = {0, 0, 0};
    const unsigned last[] = {0, 0, 5};
    const unsigned three[] = {3, 4, 5};
    // Seeded here: a first use would seed the engine from the question sequence, a draw of its own.
    seedStatisticsEngine(1);
    DrawProbe probe(1);
    // Weights that add up to 0 give index 0, as does the empty table further down.
    EXPECT_EQ(weightedRandomIndex(zeros, 3), 0);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(weightedRandomIndex(last, 3), 2);
    // The standard engine's first output from its default seed is 3499211612, 8 modulo 12.
    seedStatisticsEngine(5489);
    // The weights 3, 4 and 5 cover the remainders 0 to 2, 3 to 6 and 7 to 11, so 8 falls to index
    // 2.
    EXPECT_EQ(weightedRandomIndex(three, 3), 2);
    EXPECT_EQ(probe.draws(), 0);
    EXPECT_EQ(weightedRandomIndex(nullptr, 0), 0);

    const unsigned quarter[] = {1, 3};
    int ones = 0;
    // The index is 0 or 1, so the sum counts how often the second weight won. It should win 3
    // times in 4, and the allowed 0.05 is about seven standard deviations for 4000 rounds.
    for (int i = 0; i < 4000; ++i)
        ones += weightedRandomIndex(quarter, 2);
    EXPECT_NEAR(ones / 4000.0, 0.75, 0.05);
}

TEST(RandomChoice, ShuffleListKeepsEveryElement)
{
    // The list holds pointers into this array, so the array must outlive the list's use of them.
    int items[6] = {0, 1, 2, 3, 4, 5};
    CPtrList list;
    for (int& item : items)
        list.append(&item);
    std::set<std::vector<int>> orders;
    for (int round = 0; round < 20; ++round) {
        shuffleList(list);
        std::vector<int> order;
        // nextRef returns the current element and moves pos on; the loop ends when pos is null.
        for (ListPosition pos = list.headPosition(); pos;)
            order.push_back(*static_cast<int*>(list.nextRef(pos)));
        ASSERT_EQ(order.size(), 6u);
        // The set drops duplicates, so six different values show that no pointer was lost or
        // stored twice.
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 6u);
        orders.insert(order);
    }
    // Only two different orders in 20 rounds are required; a shuffle that did nothing would leave
    // one.
    EXPECT_GT(orders.size(), 1u);
    list.removeAll();
    CPtrList one;
    one.append(&items[0]);
    shuffleList(one);
    EXPECT_EQ(one.head(), &items[0]);
    one.removeAll();
}

TEST(RandomChoice, DivisorsPrimesAndRelations)
{
    // The index in a name is the draw modulo the number of candidates. The divisors of 12 are 2,
    // 3, 4, 6, 12, and 1 is added at the end when allowed, so 41 modulo 6 = 5 picks 1. A single
    // candidate takes no draw. A limit of 200 still chooses among 29 primes, the last of which is
    // 109.
    runTable({
        {"divisor of a prime", 1, [] { return randomDivisor(7, false); }, 7, 0},
        {"divisor of a prime or 1, odd draw", 1, [] { return randomDivisor(7, true); }, 1, 1},
        {"divisor of a prime or 1, even draw", 2026, [] { return randomDivisor(7, true); }, 7, 1},
        {"divisor of a negative number", 1, [] { return randomDivisor(-12, true); }, 1, 0},
        {"divisor of 1", 1, [] { return randomDivisor(1, false); }, 1, 0},
        {"divisors of 12, index 1", 1, [] { return randomDivisor(12, false); }, 3, 1},
        {"divisors of 12, index 4", 2026, [] { return randomDivisor(12, false); }, 12, 1},
        {"divisors of 12 and 1, index 5", 1, [] { return randomDivisor(12, true); }, 1, 1},
        {"divisors of 36, index 6", 2026, [] { return randomDivisor(36, false); }, 18, 1},
        {"divisors of 36, index 7", 42, [] { return randomDivisor(36, false); }, 36, 1},
        {"prime up to 3", 1, [] { return randomPrime(3); }, 2, 0},
        {"prime up to 4", 1, [] { return randomPrime(4); }, 3, 1},
        {"prime up to 10, index 1", 1, [] { return randomPrime(10); }, 3, 1},
        {"prime up to 10, index 2", 2026, [] { return randomPrime(10); }, 5, 1},
        {"prime up to 10, index 3", 42, [] { return randomPrime(10); }, 7, 1},
        {"prime up to 108, index 13 of 28", 1, [] { return randomPrime(108); }, 43, 1},
        {"prime up to 200, index 12 of 29", 1, [] { return randomPrime(200); }, 41, 1},
        {"relation 0", 3, [] { return randomInequalitySign(); }, LessThanCode, 1},
        {"relation 1", 1, [] { return randomInequalitySign(); }, AtMostCode, 1},
        {"relation 2", 2026, [] { return randomInequalitySign(); }, GreaterThanCode, 1},
        {"relation 3", 42, [] { return randomInequalitySign(); }, AtLeastCode, 1},
    });
    // Searches the seeds for 109, to show that the last prime of the 29 can be reached; the loop
    // stops at the first hit.
    bool saw109 = false;
    for (unsigned seed = 1; seed <= 400 && !saw109; ++seed) {
        seedRandom(seed);
        saw109 = randomPrime(200) == 109;
    }
    EXPECT_TRUE(saw109);
}

TEST(RandomChoice, NumberKindsAndOrdering)
{
    // Each pair is an input and its expected kind. Inputs outside 0 to 2 give 1 here, while the
    // four-way version answers 505 for those outside 0 to 3.
    const int three[][2] = {{0, 3}, {1, 2}, {2, 1}, {-1, 1}, {7, 1}};
    for (const auto& c : three)
        EXPECT_EQ(threeWayNumberKind(c[0]), c[1]) << c[0];
    const int four[][2] = {{0, 3}, {1, 1}, {2, 2}, {3, 4}, {4, 505}, {-1, 505}};
    for (const auto& c : four)
        EXPECT_EQ(fourWayNumberKind(c[0]), c[1]) << c[0];
    const int legacy[][2] = {{1, 4}, {2, 1}, {3, 3}, {0, 0}, {505, 505}};
    for (const auto& c : legacy) {
        int type = c[0];
        // The number is changed in place and only once: 2 becomes 1 and must not go on to 4, the
        // result for 1. Values without a rule, such as 0 and 505, stay as they are.
        convertLegacyNumberType(type);
        EXPECT_EQ(type, c[1]) << c[0];
    }

    int a = 3, b = 1, c = 2, d = 0;
    orderTriple(a, b, c);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 2, 3}));
    const int quads[][4] = {{4, 3, 2, 1}, {1, 2, 3, 4}, {2, 4, 1, 3}, {3, 3, 1, 1}, {-1, 5, 0, -7}};
    for (const auto& q : quads) {
        a = q[0], b = q[1], c = q[2], d = q[3];
        orderQuadruple(a, b, c, d);
        EXPECT_TRUE(a <= b && b <= c && c <= d) << q[0] << q[1] << q[2] << q[3];
        // The order alone would also hold if one value had overwritten another; the unchanged sum
        // guards against that.
        EXPECT_EQ(a + b + c + d, q[0] + q[1] + q[2] + q[3]);
    }
    double x = 2.5, y = -1, z = 0.5;
    orderTriple(x, y, z);
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({-1, 0.5, 2.5}));
    orderPair(x, y);
    EXPECT_EQ(x, -1);
}

TEST(RandomChoice, SmallNumericRoutines)
{
    int num = 12, den = -18;
    // The divisor returned is positive and the signs stay where they were, so 12 over -18 becomes
    // 2 over -3. A numerator of 0 returns 1 and leaves the denominator at 5.
    EXPECT_EQ(reduceByGcd(num, den), 6);
    EXPECT_EQ(num, 2);
    EXPECT_EQ(den, -3);
    num = 0, den = 5;
    EXPECT_EQ(reduceByGcd(num, den), 1);
    EXPECT_EQ(den, 5);

    // 46340 squared is 2147395600, the largest square that fits a 32-bit int; the next one would
    // overflow.
    for (int n : {0, 1, 4, 144, 46340 * 46340})
        EXPECT_TRUE(isPerfectSquare(n)) << n;
    for (int n : {-4, 2, 143, 46340 * 46340 - 1, 2147483647})
        EXPECT_FALSE(isPerfectSquare(n)) << n;

    struct RoundUp
    {
        double x;
        int m;
        int expected;
    };
    // An exact multiple stays put, while 20.01 already moves up to 30. A multiple of 0 returns the
    // value itself, since there is nothing to divide by.
    const RoundUp ups[] = {{20, 10, 20}, {20.01, 10, 30}, {10.5, 5, 15}, {10, 5, 10}, {7.25, 1, 8}, {7, 1, 7},
        {0.29, 5, 5}, {3, 0, 3}};
    for (const RoundUp& u : ups)
        EXPECT_EQ(roundUpToMultiple(u.x, u.m), u.expected) << u.x << " " << u.m;

    EXPECT_EQ(inchesToTwips(0.5), 720);
    EXPECT_EQ(inchesToTwips(-0.5), -720);
    EXPECT_EQ(millimetresToTwips(25.4), 1440);
    // An inch has 1440 twips and 25.4 millimetres, so 210 millimetres are 11905.5 twips; the
    // result is rounded to the nearest, not cut off.
    EXPECT_EQ(millimetresToTwips(210), 11906);
    EXPECT_EQ(millimetresToTwips(297), 16838);
}

} // namespace test_mrandomchoice
