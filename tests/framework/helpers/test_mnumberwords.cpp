/*
 * Checks the routines that spell numbers: numerals into English words, powers of ten into place
 * names, integers into ordinal suffixes, and the choice between digits and words by a percentage.
 * The first three are plain tables of input and expected text. The last depends on the random
 * sequence, so a DrawProbe seeds the sequence and counts the draws, which pins both the text and
 * how far the sequence moves on.
 */
#include "framework/helpers/mnumberwords.h"

#include "drawprobe.h"
#include "expression/mexpression.h"

#include <gtest/gtest.h>

#include <string>

namespace test_mnumberwords {

TEST(NumberWords, Numerals)
{
    struct Case
    {
        const char* numeral;
        const char* words;
    };
    // Besides ordinary numbers the table fixes the edges: separators and leading zeros are
    // dropped, a trailing point is ignored, and text that is not a plain numeral, such as 1e+06 or
    // 1.2.3, comes back unchanged. The long case is the largest signed 64-bit value.
    const Case cases[] = {
        {"0", "zero"},
        {"007", "seven"},
        {"1,000", "one thousand"},
        {"1001", "one thousand, one"},
        {"110", "one hundred ten"},
        {"305", "three hundred five"},
        {"300", "three hundred"},
        {"512", "five hundred twelve"},
        {"47", "forty-seven"},
        {"90", "ninety"},
        {"13", "thirteen"},
        {"5607", "five thousand, six hundred seven"},
        {"5000", "five thousand"},
        {"1000005", "one million, five"},
        {"1,234,567", "one million, two hundred thirty-four thousand, five hundred sixty-seven"},
        {"205 607", "two hundred five thousand, six hundred seven"},
        {"1000000000000000", "one quadrillion"},
        {"9223372036854775807",
            "nine quintillion, two hundred twenty-three quadrillion, three hundred seventy-two trillion, "
            "thirty-six billion, eight hundred fifty-four million, seven hundred seventy-five thousand, "
            "eight hundred seven"},
        {"1000000000000000000000", "one TOO BIG"},
        {"0.25", "twenty-five hundredths"},
        {".5", "five tenths"},
        {"0.1", "one tenth"},
        {"10.1", "ten and one tenth"},
        {"2.01", "two and one hundredth"},
        {"3.25", "three and twenty-five hundredths"},
        {"3.5", "three and five tenths"},
        {"0.0001", "one ten-thousandth"},
        {"111", "one hundred eleven"},
        {"112", "one hundred twelve"},
        {"113", "one hundred thirteen"},
        {"12.", "twelve"},
        {"-7", "negative seven"},
        {"-0.5", "negative five tenths"},
        {"1e+06", "1e+06"},
        {"abc", "abc"},
        {"", ""},
        {"1.2.3", "1.2.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(numberWords(c.numeral).constData()), c.words) << c.numeral;
}

TEST(NumberWords, PlaceNames)
{
    struct Case
    {
        int place;
        bool plural;
        const char* name;
    };
    // A place is a power of ten, so 5 is 100,000 and -2 is 0.01. Names run up to 14; 15 and -15
    // both give the error text.
    const Case cases[] = {{0, false, "one"}, {0, true, "ones"}, {3, true, "thousands"},
        {5, false, "hundred thousand"}, {14, true, "hundred trillions"}, {15, true, "Error 644p"},
        {-1, false, "tenth"}, {-2, true, "hundredths"}, {-4, true, "ten-thousandths"},
        {-5, false, "hundred-thousandth"}, {-6, false, "millionth"}, {-15, true, "Error 644p"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(placeName(c.place, c.plural).constData()), c.name) << c.place;
}

TEST(NumberWords, Ordinals)
{
    struct Case
    {
        int n;
        const char* suffix;
    };
    // The last two digits decide first: 111 and 1012 take th although they end in 1 and 2. The
    // smallest int is in the table because its negation does not fit an int.
    const Case cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"},
        {19, "th"}, {21, "st"}, {22, "nd"}, {-3, "rd"}, {0, "th"}, {101, "st"}, {111, "th"}, {112, "th"},
        {113, "th"}, {1012, "th"}, {1021, "st"}, {-2147483647 - 1, "th"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(ordinalSuffix(c.n).constData()), c.suffix) << c.n;
}

TEST(NumberWords, DigitsOrWordsAlwaysDrawOnce)
{
    struct Case
    {
        int percent;
        unsigned seed;
        const char* expected;
    };
    // Seed 1 draws 41: words for percentWords above 41.
    const Case cases[] = {{0, 1, "7"}, {100, 1, "seven"}, {41, 1, "7"}, {42, 1, "seven"}};
    // The draw is made even at 0 and 100 percent, so changing the percentage never shifts the
    // values drawn later.
    for (const Case& c : cases) {
        DrawProbe probe(c.seed);
        EXPECT_EQ(std::string(intAsDigitsOrWords(7, c.percent).constData()), c.expected) << c.percent;
        EXPECT_EQ(probe.draws(), 1);
    }
    // One probe spans the next four calls, so the count of 4 means one draw for each of them.
    DrawProbe probe(1);
    EXPECT_EQ(std::string(longAsDigitsOrWords(5000000000L, 100).constData()), "five billion");
    EXPECT_EQ(std::string(doubleAsDigitsOrWords(2.5, 100).constData()), "two and five tenths");
    EXPECT_EQ(std::string(doubleAsDigitsOrWords(2.5, 0).constData()), "2.5");
    EXPECT_EQ(std::string(approximationAsDigitsOrWords(MExpression("3/4"), 100).constData()),
        "seventy-five hundredths");
    EXPECT_EQ(probe.draws(), 4);
    // A value that cannot be approximated returns its message before any draw, so the count stays
    // at 4.
    MExpression illegal;
    illegal.clear();
    EXPECT_EQ(
        std::string(approximationAsDigitsOrWords(illegal, 100).constData()), "Can't approximate value [e2].");
    EXPECT_EQ(probe.draws(), 4);
}

} // namespace test_mnumberwords
