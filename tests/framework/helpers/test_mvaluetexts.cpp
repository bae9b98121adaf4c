/*
 * Pins the exact text that the value helpers produce for numbers, money, divisor lists and word
 * lists, mostly from tables of input and expected output. Random removal is replayed from fixed
 * seeds with its draws counted. Edge cases such as zero, empty lists and illegal expressions fix
 * what comes back when there is nothing to format.
 */
#include "framework/helpers/mvaluetexts.h"

#include "drawprobe.h"
#include "expression/mexpression.h"

#include <gtest/gtest.h>

#include <string>

namespace test_mvaluetexts {

namespace {

std::string s(const CString& text)
{
    return text.constData();
}

} // namespace

TEST(ValueTexts, FormattedValues)
{
    EXPECT_EQ(s(intText(-12)), "-12");
    EXPECT_EQ(s(longText(5000000000L)), "5000000000");
    EXPECT_EQ(s(doubleText(0.5)), "0.5");
    EXPECT_EQ(s(doubleText(1e7)), "1e+07");
    EXPECT_EQ(s(approximationText(MExpression("1/8"))), "0.125");
    MExpression illegal;
    illegal.clear();
    EXPECT_EQ(s(approximationText(illegal)), "Value could not be approximated [e16].");
}

TEST(ValueTexts, Money)
{
    struct Case
    {
        double x;
        const char* text;
    };
    // Whole amounts show no cents and others show two digits. The choice is made before rounding,
    // so 4.999 gives $5.00 and not $5. In binary, 0.29 * 100 falls just below 29, so truncating
    // would lose a cent.
    const Case cases[] = {{5, "$5"}, {5.5, "$5.50"}, {0.29, "$0.29"}, {60000, "$60000"}, {2.5, "$2.50"},
        {1000000, "$1000000"}, {25000000, "$25000000"}, {0, "$0"}, {4.999, "$5.00"}, {19.95, "$19.95"}};
    for (const Case& c : cases)
        EXPECT_EQ(s(moneyFormat(c.x)), c.text) << c.x;
    EXPECT_EQ(s(currencySign()), "$");
    EXPECT_EQ(s(moneyText(MExpression("7/4"))), "$1.75");
    MExpression illegal;
    illegal.clear();
    EXPECT_EQ(s(moneyText(illegal)), "");
}

TEST(ValueTexts, DivisorLists)
{
    struct Case
    {
        int n;
        const char* text;
    };
    // The sign is ignored, 0 gives an empty list, and a square lists its root once, as 7 in 1, 7,
    // 49. The magnitude of the lowest int, 2147483648, does not fit an int and needs a wider type.
    const Case cases[] = {{6, "1, 2, 3, 6"}, {7, "1, 7"}, {-12, "1, 2, 3, 4, 6, 12"}, {1, "1"}, {-1, "1"},
        {0, ""}, {36, "1, 2, 3, 4, 6, 9, 12, 18, 36"}, {49, "1, 7, 49"}, {4, "1, 2, 4"},
        {-2147483647 - 1, nullptr}};
    for (const Case& c : cases) {
        if (c.text)
            EXPECT_EQ(s(divisorListText(c.n)), c.text) << c.n;
        else
            EXPECT_TRUE(divisorListText(c.n).endsWith(", 1073741824, 2147483648"));
    }
}

TEST(ValueTexts, RemoveRandomListItem)
{
    struct Case
    {
        const char* list;
        unsigned seed;
        const char* expected;
        int draws;
    };
    // The first and last items stay. With three items only the middle one can go, so no draw is
    // made. The drawn position counts from 0, so 2 is the third item.
    const Case cases[] = {
        {"1, 7", 1, "1, 7", 0},
        {"", 1, "", 0},
        {"1, 2, 4", 1, "1, 4", 0},
        // Three commas: 41 % 2 + 1 = 2 removes the third item; 6654 % 2 + 1 = 1 the second.
        {"1, 2, 3, 6", 1, "1, 2, 6", 1},
        {"1, 2, 3, 6", 2026, "1, 3, 6", 1},
        // Five commas: 41 % 4 + 1 = 2.
        {"1, 2, 3, 4, 6, 12", 1, "1, 2, 4, 6, 12", 1},
    };
    for (const Case& c : cases) {
        DrawProbe probe(c.seed);
        EXPECT_EQ(s(removeRandomListItem(c.list)), c.expected) << c.list;
        EXPECT_EQ(probe.draws(), c.draws) << c.list;
    }
}

TEST(ValueTexts, JoinsAndCapitals)
{
    struct Join
    {
        const char* list;
        const char* word;
        const char* expected;
    };
    // Two items lose their comma, three or more keep one before the word, and a single item stays
    // as it is.
    const Join joins[]
        = {{"red, green, blue", "and", "red, green, and blue"}, {"red, blue", "and", "red and blue"},
            {"a, b, c", "or", "a, b, or c"}, {"red", "and", "red"}, {"", "and", ""}, {",a", "and", ",a"}};
    for (const Join& j : joins) {
        CString list = j.list;
        joinWithConjunction(list, j.word);
        EXPECT_EQ(s(list), j.expected) << j.list;
    }
    // A letter after a space or hyphen is raised, but not one after a digit, so 1st stays.
    // Existing capitals and double spaces are kept.
    const char* const capitals[][2] = {{"north-east wind", "North-East Wind"}, {"", ""},
        {"1st place", "1st Place"}, {"a  b", "A  B"}, {"x-ray ABC", "X-Ray ABC"}};
    for (const auto& c : capitals) {
        CString text = c[0];
        capitalizeWords(text);
        EXPECT_EQ(s(text), c[1]);
    }
}

} // namespace test_mvaluetexts
