// The divisibility topic: size limits, the rule divisors and their texts, both question forms, the
// wrong-answer table, the stored record and its normalisation.
#include "expressiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/mpreferences.h"
#include "topics/expressions/mdivisibilitygenerator.h"

#include <gtest/gtest.h>

#include <set>

namespace test_mdivisibilitygenerator {

namespace {

using Gen = MDivisibilityGenerator;
using expressiontest::text;

// Reads a number back from the problem as it is shown, by its position: item 0 is the number asked
// about, and in the single-number form item 2 is the divisor. The value is evaluated as a double
// and then cut to an int.
int problemNumber(const MExpQuestion& q, int item)
{
    double v = 0;
    q.problemRef().itemAt(item)->expression().evaluate(v);
    return int(v);
}

} // namespace

TEST(Divisibility, SizeLimits)
{
    const int want[] = {25, 50, 75, 100, 150, 200, 500, 1000, 2500, 10000};
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(Gen::sizeLimitFor(p), want[p]);
    // Positions just outside the table on either side give the fallback 13 and do not read past
    // its ends.
    EXPECT_EQ(Gen::sizeLimitFor(-1), 13);
    EXPECT_EQ(Gen::sizeLimitFor(10), 13);
}

TEST(Divisibility, DivisorListText)
{
    struct Row
    {
        int use6, use9;
        const char* text;
    };
    // 2, 3, 5 and 10 are always listed. The rules for 6 and 9 are inserted in numeric order, not
    // added at the end, so both together give 2, 3, 5, 6, 9, 10.
    const Row rows[] = {{0, 0, "2, 3, 5, 10"}, {0, 1, "2, 3, 5, 9, 10"}, {1, 0, "2, 3, 5, 6, 10"},
        {1, 1, "2, 3, 5, 6, 9, 10"}};
    for (const Row& r : rows) {
        Gen g;
        g.m_bUseRuleFor6 = r.use6;
        g.m_bUseRuleFor9 = r.use9;
        EXPECT_EQ(text(g.divisorListText()), r.text);
    }
}

TEST(Divisibility, WrongListsNameOnlyDivisorsInUse)
{
    struct Row
    {
        int use6, use9;
        // The complete set of texts the generator may offer with these rules, not just examples of
        // it.
        std::set<std::string> texts;
    };
    const Row rows[] = {
        {0, 0, {"None", "2", "3", "5", "2, 3", "2, 5, 10", "2, 3, 5, 10", "3, 5"}},
        {0, 1,
            {"None", "2", "3", "5", "2, 3", "3, 9", "2, 5, 10", "2, 3, 9", "2, 3, 5, 10", "3, 5, 9", "3, 5",
                "2, 3, 5, 9, 10"}},
    };
    seedRandom(20);
    for (const Row& r : rows) {
        Gen g;
        g.m_bUseRuleFor6 = r.use6;
        g.m_bUseRuleFor9 = r.use9;
        std::set<std::string> seen;
        // Comparing whole sets checks both directions: a text outside the table fails, and so does
        // one that never comes up. The 2000 draws are there to bring out all of the 8 or 12 texts.
        for (int i = 0; i < 2000; ++i)
            seen.insert(text(g.randomDivisorListText()));
        EXPECT_EQ(seen, r.texts);
    }
}

TEST(Divisibility, SingleNumberForm)
{
    // The first, a middle and the last size, with limits 25, 100 and 10000.
    for (int size : {0, 3, 9}) {
        Gen g;
        g.m_nNumberSize = size;
        g.m_bUseRuleFor6 = 1;
        seedRandom(21 + unsigned(size));
        int divisible = 0;
        const int n = 600;
        for (int i = 0; i < n; ++i) {
            auto q = expressiontest::generated(g);
            const int m = problemNumber(*q, 0);
            const int d = problemNumber(*q, 2);
            EXPECT_GT(m, d);
            // The bounds are the range from half the limit to the limit, widened by d - 1 on both
            // sides. For size 0 and d = 5, half of 25 is 12, so m lies between 8 and 29.
            EXPECT_GE(m, Gen::sizeLimitFor(size) / 2 - d + 1);
            EXPECT_LE(m, Gen::sizeLimitFor(size) + d - 1);
            EXPECT_EQ(q->choicesAvailable(), 2);
            EXPECT_EQ(q->choicesShown(), 2);
            const std::string answer = text(q->choiceText(q->correctIndex()));
            EXPECT_EQ(answer, m % d == 0 ? "Yes" : "No");
            // There are exactly two choices, so 1 minus the correct index is the other one.
            EXPECT_EQ(text(q->choiceText(1 - q->correctIndex())), m % d == 0 ? "No" : "Yes");
            // The second entry tells the forms apart, 0 here and 1 for the rules form. Both
            // numbers are in the key, so the same m with another divisor counts as a new question.
            EXPECT_EQ(q->duplicateKey(), (std::array<qint32, 7> {158, 0, m, d, 0, 0, 0}));
            divisible += m % d == 0;
        }
        // About two in three are divisible.
        EXPECT_NEAR(divisible, n * 2 / 3, n / 10) << size;
        EXPECT_EQ(text(g.description()), "Divisibility with a Single Number");
        EXPECT_EQ(
            text(g.standardDirections()), "State if the first number is divisible by the second number.");
    }
}

TEST(Divisibility, RulesForm)
{
    MPreferences::instance().setNumChoices(5);
    Gen g;
    g.m_nComplexity = Gen::SpecialRules;
    g.m_nNumberSize = 0;
    g.m_bUseRuleFor6 = 0;
    g.m_bUseRuleFor9 = 0;
    seedRandom(30);
    for (int i = 0; i < 300; ++i) {
        auto q = expressiontest::generated(g);
        ASSERT_FALSE(q->hasInvalidContent());
        const int n = problemNumber(*q, 0);
        // Size 0 has the limit 25, and integer division makes its half 12. Unlike the
        // single-number form, this one does not go beyond the two ends.
        EXPECT_GE(n, 12);
        EXPECT_LE(n, 25);
        EXPECT_EQ(text(q->instruction()), "Which, of 2, 3, 5, 10, are factors of: ");
        // No divisor is stored, because the list asked about depends on the settings and not on
        // the question.
        EXPECT_EQ(q->duplicateKey(), (std::array<qint32, 7> {158, 1, n, 0, 0, 0, 0}));
        std::set<std::string> shown;
        for (int c = 0; c < 5; ++c)
            shown.insert(text(q->choiceText(c)));
        EXPECT_EQ(shown.size(), 5u);
    }
    EXPECT_EQ(
        text(g.standardDirections()), "Each number is divisible by which of the following: 2, 3, 5, 10?");
    EXPECT_EQ(text(g.description()), "Divisibility Rules for 2, 3, 5, 10");
}

TEST(Divisibility, RulesAnswerTable)
{
    // The answer names the divisors in increasing order; none gives "None".
    struct Row
    {
        int use6, use9, n;
        const char* answer;
    };
    // The answer names only divisors whose rule is in use: 36 is divisible by 9, yet with that
    // rule off the answer is 2, 3, 6. 49 and 17 have no divisor in the list, so they give None.
    const Row rows[] = {{1, 1, 30, "2, 3, 5, 6, 10"}, {0, 1, 90, "2, 3, 5, 9, 10"}, {1, 1, 49, "None"},
        {0, 0, 17, "None"}, {1, 0, 36, "2, 3, 6"}, {0, 0, 36, "2, 3"}};
    for (const Row& r : rows) {
        Gen g;
        g.m_nComplexity = Gen::SpecialRules;
        g.m_bUseRuleFor6 = r.use6;
        g.m_bUseRuleFor9 = r.use9;
        // Draw until the number comes up: the size whose range holds it.
        g.m_nNumberSize = r.n <= 25 ? 0 : r.n <= 50 ? 1 : 3;
        seedRandom(40);
        bool found = false;
        // The number cannot be requested, so questions are drawn until it appears. The cap makes a
        // number that never comes up fail at the check below instead of looping for ever.
        for (int i = 0; i < 5000 && !found; ++i) {
            auto q = expressiontest::generated(g);
            if (problemNumber(*q, 0) != r.n)
                continue;
            found = true;
            EXPECT_EQ(text(q->choiceText(q->correctIndex())), r.answer) << r.n;
        }
        EXPECT_TRUE(found) << r.n;
    }
}

TEST(Divisibility, RecordOrderNormalisationAndFutureVersion)
{
    Gen g;
    g.m_nQuestionType = 1;
    g.m_nNumberSize = 7;
    g.m_nComplexity = 1;
    g.m_bUseRuleFor6 = 1;
    g.m_bUseRuleFor9 = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    // Version, type, size, 6, 9, complexity: the complexity last.
    const QByteArray tail = bytes.right(24);
    // The 24 bytes are six 32-bit values, viewed here as integers so that one comparison covers
    // the values and their order.
    const qint32* ints = reinterpret_cast<const qint32*>(tail.constData());
    EXPECT_EQ((std::vector<qint32>(ints, ints + 6)), (std::vector<qint32> {1, 1, 7, 1, 0, 1}));

    QByteArray odd = bytes;
    qint32 bad[] = {1, 5, 44, 3, -2, 9};
    // Overwrites the settings and leaves the framework's part alone. On loading, 44 becomes the
    // last size, 9; 3 and -2 both count as ticked; the unknown question type 5 and complexity 9
    // become 0.
    odd.replace(odd.size() - 24, 24, reinterpret_cast<const char*>(bad), 24);
    Gen loaded;
    testsupport::loadRecord(loaded, odd);
    EXPECT_EQ(loaded.m_nQuestionType, 0);
    EXPECT_EQ(loaded.m_nNumberSize, 9);
    EXPECT_EQ(loaded.m_bUseRuleFor6, 1);
    EXPECT_EQ(loaded.m_bUseRuleFor9, 1);
    EXPECT_EQ(loaded.m_nComplexity, 0);

    QByteArray future = bytes;
    // The version is the first of the six values, so changing the byte 24 from the end turns a
    // valid record into one of version 2.
    future[future.size() - 24] = 2;
    Gen newer;
    EXPECT_THROW(testsupport::loadRecord(newer, future), MLoadingFutureVersionException);
}

TEST(Divisibility, SetsHaveNoDuplicatesAndStoreByteForByte)
{
    Gen g;
    g.m_nNumberSize = 0;
    seedRandom(50);
    // Thirty different questions are possible at the smallest size because the default form varies
    // the divisor too. The rules form has only the 14 numbers from 12 to 25 there.
    const int n = expressiontest::fillSet(g, 30);
    EXPECT_EQ(n, 30);
    std::set<std::string> problems;
    for (int i = 0; i < n; ++i)
        problems.insert(text(static_cast<MExpQuestion*>(g.questionAt(i))->problemText()));
    // Compares the printed problems, not the keys, so it also catches two different keys that look
    // the same on paper.
    EXPECT_EQ(int(problems.size()), n);
    const QByteArray bytes = testsupport::storeRecord(g);
    Gen loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);
}

} // namespace test_mdivisibilitygenerator
