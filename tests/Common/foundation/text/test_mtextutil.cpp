/*
 * Checks the general text helpers: printf-style formatting, prefix and substring search,
 * capitalizing, word breaks, a 32-bit hash and a letters-only test. Positions and letter case are
 * handled byte by byte: only ASCII letters fold, and the bytes of a UTF-8 character are compared
 * as they are. The formatting test changes the process locale and puts it back before it ends.
 */
#include "foundation/text/mtextutil.h"

#include <gtest/gtest.h>

#include <clocale>

namespace test_mtextutil {

namespace {

TEST(FormatString, IgnoresTheProcessLocale)
{
    // A locale that writes a decimal comma, when the machine has one.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned earlier.
    const std::string saved = previous ? previous : "C";
    const bool switched
        = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    // EXPECT rather than ASSERT: a failure must still reach the line that restores the locale.
    EXPECT_EQ(formatString("%.1f|%d|%s", 0.5, -12, "x"), "0.5|-12|x");
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched)
        GTEST_LOG_(INFO) << "no comma locale installed; checked under the current locale only";
}

TEST(TextStartsWith, Table)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        bool caseSensitive;
        bool expected;
    } cases[] = {
        {"Segment AB", "seg", false, true}, {"Segment AB", "seg", true, false},
        {"Segment AB", "Seg", true, true}, {"ab", "", true, true}, {"", "", false, true},
        {"ab", "abc", false, false}, {"[a", "[A", false, true},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89", false, false}, // bytes beyond ASCII exact
    };
    for (const Case& c : cases)
        EXPECT_EQ(textStartsWith(CString(c.text), CString(c.prefix), c.caseSensitive), c.expected)
            << c.text << " / " << c.prefix << " / " << c.caseSensitive;
}

TEST(FindText, Table)
{
    struct Case
    {
        const char* text;
        const char* part;
        int start;
        bool caseSensitive;
        // An empty part matches at start itself, up to and including the end of the text: 3 is
        // valid in "abc", 4 is not. A negative start finds nothing. '{' and '[' differ by the same
        // bit as a lower and upper case letter, so folding by that bit alone would confuse them.
        int expected;
    } cases[] = {
        {"[Measure of Arc AB]", "arc ", 0, false, 12},
        {"[Measure of Arc AB]", "arc ", 0, true, -1},
        {"abcabc", "bc", 2, true, 4},
        {"abcabc", "", 3, true, 3},
        {"abc", "", 3, true, 3},
        {"abc", "", 4, true, -1},
        {"abc", "c", -1, true, -1},
        {"abc", "abcd", 0, false, -1},
        {"xAbC", "aBc", 0, false, 1},
        {"a{b", "{B", 0, false, 1}, // only letters fold: '{' and '[' stay apart
        {"a[b", "{B", 0, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findText(CString(c.text), CString(c.part), c.start, c.caseSensitive), c.expected)
            << c.text << " / " << c.part << " from " << c.start;
}

TEST(CapitalizeFirst, Table)
{
    EXPECT_EQ(capitalizeFirst(CString("angle ABC")), "Angle ABC");
    EXPECT_EQ(capitalizeFirst(CString("Angle")), "Angle");
    EXPECT_EQ(capitalizeFirst(CString("3 sides")), "3 sides");
    // The first byte, 0xC3, is no ASCII letter, so the accented character stays lower case.
    EXPECT_EQ(capitalizeFirst(CString("\xC3\xA9t\xC3\xA9")), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(capitalizeFirst(CString()), "");
}

TEST(NextWordBreak, Table)
{
    struct Case
    {
        const char* text;
        int start;
        // Index of the first space or newline at or after start, so a start already on a break
        // returns itself. Without one the result is the text's length, also for a start beyond the
        // end: "a b" from 9 gives 3.
        int expected;
    } cases[] = {
        {"a b\nc", 2, 3},
        {"abc", 0, 3},
        {"a b\nc", 0, 1},
        {"ab\ncd e", 0, 2},
        {"a b", 1, 1},
        {"", 0, 0},
        {"a b", 9, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextWordBreak(CString(c.text), c.start), c.expected) << c.text << " from " << c.start;
}

TEST(TextHash, KnownValues)
{
    // Reference values computed once with an independent script of the same formula.
    struct Case
    {
        const char* text;
        // The short rows fit a running value that is tripled before each byte at an even index:
        // "abc" gives (97 + 98) * 3 + 99 = 684. Signed bytes matter: in the "caf" row 0xC3 adds
        // -61 and 0xA9 adds -87, which leads to 1800.
        qint32 expected;
    } cases[] = {
        {"", 0}, {"ab", 195}, {"abc", 684}, {"\xFF", -1}, // bytes of 128 and above count negative
        {"caf\xC3\xA9", 1800},
        {"The quick brown fox jumps over the lazy dog", -732182615}, // wraps in 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(textHash(CString(c.text)), c.expected) << c.text;
}

TEST(IsAllLetters, Table)
{
    // Empty text passes, as it holds no character that is not a letter.
    EXPECT_TRUE(isAllLetters(CString("")));
    EXPECT_TRUE(isAllLetters(CString("abcXYZ")));
    EXPECT_FALSE(isAllLetters(CString("ab1")));
    EXPECT_FALSE(isAllLetters(CString("a b")));
    EXPECT_FALSE(isAllLetters(CString("\xC3\xA9")));
}

} // namespace

} // namespace test_mtextutil
