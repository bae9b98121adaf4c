/*
 * Checks which letters the random pickers return and how many numbers they take from the seeded
 * sequence. The table tests build a DrawProbe for each row, which reseeds the sequence, then call
 * the picker and compare both the letters and the draws. An added or dropped draw shows up even if
 * the letters still look right, and it would shift everything drawn later from the same seed. The
 * loops over many seeds check what must hold for any draw, such as weights and avoided letters.
 */
#include "framework/helpers/mletters.h"

#include "drawprobe.h"
#include "expression/mexpression.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace test_mletters {

namespace {

// Compares whole expressions, so a product or a number that contains the letter does not match.
// The temporary string lives until the comparison is done.
bool isVariable(const MExpression& e, char letter)
{
    return e.isIdenticalTo(MExpression(std::string(1, letter).c_str()));
}

} // namespace

TEST(Letters, OneLetterAlwaysDrawsOnce)
{
    struct Case
    {
        // Null and empty both stand for the default pool. A pool of one letter still costs a draw:
        // 41 % 1 = 0 gives q, and 41 % 2 = 1 gives b from "ab".
        const char* pool;
        unsigned seed;
        char expected;
    };
    // Seed 1 draws 41 first: 41 % 14 = 13 in the default pool.
    const Case cases[] = {{nullptr, 1, 'p'}, {"", 1, 'p'}, {"q", 1, 'q'}, {"ab", 1, 'b'}, {"ab", 2026, 'a'}};
    for (const Case& c : cases) {
        DrawProbe probe(c.seed);
        EXPECT_EQ(randomVariableLetter(c.pool), c.expected) << (c.pool ? c.pool : "null");
        EXPECT_EQ(probe.draws(), 1);
    }
    DrawProbe probe(1);
    EXPECT_TRUE(isVariable(randomVariableExpression("q"), 'q'));
    EXPECT_EQ(probe.draws(), 1);
}

TEST(Letters, DefaultPoolsKeepTheirWeights)
{
    int x = 0;
    for (unsigned seed = 1; seed <= 1400; ++seed) {
        seedRandom(seed);
        const char c = randomVariableLetter();
        EXPECT_NE(std::string("xnabmkvrp").find(c), std::string::npos);
        x += c == 'x';
    }
    // Four of the 14 places in the pool are x, so about 400 of the 1400 seeds should give it; the
    // tolerance allows 70 either way.
    EXPECT_NEAR(x / 1400.0, 4.0 / 14, 0.05);
}

TEST(Letters, PairsAndTriples)
{
    struct Case
    {
        const char* pool;
        unsigned seed;
        const char* expected;
        // A single pair still takes a draw, but a single triple takes none.
        int draws;
    };
    // Seed 1: 41 % 7 = 6 (u, v) of the default pairs; 41 % 9 = 5 (m, p, q) of the default triples.
    const Case pairs[] = {{"ab", 1, "ab", 1}, {"abc", 1, "uv", 1}, {nullptr, 1, "uv", 1}, {"", 1, "uv", 1},
        {"abcd", 1, "cd", 1}, {"abcd", 2026, "ab", 1}};
    // A pool is cut into twos: "abcd" has two pairs, and 41 % 2 = 1 picks cd. The odd length of
    // "abc" falls back to the default pairs.
    for (const Case& c : pairs) {
        DrawProbe probe(c.seed);
        MExpression a, b;
        randomVariablePair(a, b, c.pool);
        EXPECT_TRUE(isVariable(a, c.expected[0]) && isVariable(b, c.expected[1])) << c.pool;
        EXPECT_EQ(probe.draws(), c.draws) << c.pool;
    }
    // Cut into threes, "abcxyz" gives xyz for 41 % 2 = 1, while "ab" is too short and falls back
    // to the default triples.
    const Case triples[] = {{"uvw", 1, "uvw", 0}, {nullptr, 1, "mpq", 1}, {"", 1, "mpq", 1},
        {"ab", 1, "mpq", 1}, {"abcxyz", 1, "xyz", 1}};
    for (const Case& c : triples) {
        DrawProbe probe(c.seed);
        MExpression a, b, d;
        randomVariableTriple(a, b, d, c.pool);
        EXPECT_TRUE(
            isVariable(a, c.expected[0]) && isVariable(b, c.expected[1]) && isVariable(d, c.expected[2]))
            << (c.pool ? c.pool : "null");
        EXPECT_EQ(probe.draws(), c.draws) << (c.pool ? c.pool : "null");
    }
}

TEST(Letters, VertexLettersTable)
{
    struct Case
    {
        int count;
        const char* avoid;
        unsigned seed;
        // Null where the direction is left open; either order of the run then passes, and draws of
        // -1 is not compared.
        const char* expected;
        int draws;
    };
    // A run of 3 can start at 26 - 3 + 1 = 24 letters, and index 17 is R. A run with an O is drawn
    // again, which explains the third draw of seed 7. Counts that no run can meet give an empty
    // string without drawing.
    const Case cases[] = {
        // 41 % 24 = 17 gives RST; 18467 % 100 = 67 keeps its order.
        {3, "", 1, "RST", 2},
        // 61 % 24 = 13 gives NOP with an O; 17422 % 24 = 22 gives WXY; 15215 % 100 = 15 reverses it.
        {3, "", 7, "YXW", 3},
        {26, "", 1, "", 0},
        {15, "", 1, "", 0},
        {-1, "", 1, "", 0},
        {0, "", 1, "", 0},
        // A to N is the only run of 14 without O; avoiding A leaves none.
        {14, "ap", 1, "", 0},
        {14, "", 1, nullptr, -1},
    };
    for (const Case& c : cases) {
        DrawProbe probe(c.seed);
        const CString run = randomVertexLetters(c.count, c.avoid);
        if (c.expected) {
            EXPECT_EQ(std::string(run.constData()), c.expected) << c.count << " " << c.avoid;
        } else {
            EXPECT_TRUE(run == "ABCDEFGHIJKLMN" || run == "NMLKJIHGFEDCBA") << run.constData();
        }
        if (c.draws >= 0) {
            EXPECT_EQ(probe.draws(), c.draws) << c.count << " " << c.avoid;
        }
    }
}

TEST(Letters, VertexLettersAvoidAndNeverUseO)
{
    for (unsigned seed = 1; seed <= 500; ++seed) {
        seedRandom(seed);
        // Counts run from 1 to 14. Without A, B, C and O the longest runs left are D to N and P to
        // Z, 11 letters each, so the long counts avoid only z, which leaves A to N for 14.
        const int count = 1 + int(seed % 14);
        // A repeated avoided letter must not make every run fail.
        const CString run = randomVertexLetters(count, count < 8 ? "abca" : "z");
        ASSERT_EQ(run.length(), count) << seed;
        EXPECT_EQ(run.find('O'), -1) << run.constData();
        if (count < 8) {
            EXPECT_EQ(run.findAnyOf("ABC"), -1) << run.constData();
        } else {
            EXPECT_EQ(run.find('Z'), -1) << run.constData();
        }
        EXPECT_FALSE(hasRepeatedCharacter(run));
    }
}

TEST(Letters, RepeatedCharacter)
{
    EXPECT_FALSE(hasRepeatedCharacter(""));
    EXPECT_FALSE(hasRepeatedCharacter("ABC"));
    EXPECT_TRUE(hasRepeatedCharacter("ABCA"));
    EXPECT_FALSE(hasRepeatedCharacter("Aa")) << "exact bytes";
    // The repeated character here is the space, which counts like any other.
    EXPECT_TRUE(hasRepeatedCharacter("a  b"));
}

} // namespace test_mletters
