/*
 * Checks the low-level text scanners: ASCII character classes, bracket matching, searches for
 * commas and keywords outside brackets, in-place character edits and byte concatenation. The
 * bracket functions come in two forms, one that stops at the NUL and reports failure as 0, and one
 * that takes a length and reports -1. Most tests are tables of input and expected index, including
 * start positions outside the text.
 */
#include "foundation/text/mscanning.h"

#include <gtest/gtest.h>

#include <cstring>

namespace test_mscanning {

namespace {

TEST(CharacterClasses, AsciiOnly)
{
    EXPECT_TRUE(isAsciiLetter('a'));
    EXPECT_TRUE(isAsciiLetter('Z'));
    // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, as '/' and ':' are of '0' and '9',
    // so a range that is off by one fails here.
    EXPECT_FALSE(isAsciiLetter('@'));
    EXPECT_FALSE(isAsciiLetter('['));
    // 0xE9 is negative where char is signed; it must not count as a letter under either
    // signedness.
    EXPECT_FALSE(isAsciiLetter(char(0xE9)));
    EXPECT_TRUE(isAsciiDigit('0'));
    EXPECT_TRUE(isAsciiDigit('9'));
    EXPECT_FALSE(isAsciiDigit('/'));
    EXPECT_FALSE(isAsciiDigit(':'));
}

TEST(MatchingBracketIndex, Table)
{
    struct Case
    {
        const char* text;
        int pos;
        // 0 stands for "no match". It cannot be mistaken for a result, because a closing bracket
        // comes after its opening one and so has at least index 1. In "f(a(b)c)d" from 1, the
        // depth rises to 2 at index 3, falls to 1 at 5 and reaches 0 at 7.
        int expected;
    } cases[] = {
        {"f(a(b)c)d", 1, 7},
        {"f(a(b)c)d", 3, 5},
        {"(a]", 0, 0}, // another kind does not close it
        {"[a(b]c)", 0, 4}, // parentheses inside are ignored
        {"{x{y}z}", 0, 6},
        {"f(a)", 0, 0}, // no opening bracket at pos
        {"((a)", 0, 0}, // never closed
        {"(", 0, 0},
        {"ab", 5, 0}, // beyond the terminator
        {"(a)", -1, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchingBracketIndex(c.text, c.pos), c.expected) << c.text << " at " << c.pos;
    EXPECT_EQ(matchingBracketIndex(nullptr, 0), 0);
}

// The text form takes a length, so the markup checks can scan part of a text, NUL bytes included.
TEST(ClosingBracketIndex, StaysWithinTheLength)
{
    // Six characters before the terminator, with a NUL at index 2 and the matching bracket right
    // after it at 3.
    const char text[] = "(a\0)b)";
    EXPECT_EQ(closingBracketIndex(text, 6, 0), 3);
    // A length of 3 covers only indexes 0 to 2, so the bracket at 3 must stay unseen.
    EXPECT_EQ(closingBracketIndex(text, 3, 0), -1) << "the closing bracket lies beyond the length";
    EXPECT_EQ(closingBracketIndex("x(y)", 4, 0), -1) << "no opening bracket at pos";
    EXPECT_EQ(closingBracketIndex("x(y)", 4, 1), 3);
    EXPECT_EQ(closingBracketIndex("x(y)", 4, 4), -1);
    EXPECT_EQ(closingBracketIndex("x(y)", 4, -1), -1);
    EXPECT_EQ(closingBracketIndex(nullptr, 4, 0), -1);
    EXPECT_EQ(matchingBracketIndex(text, 0), 0) << "the NUL ends the text";
}

// A text is wrapped only if the bracket that opens it is closed by its last character. "(a)+(b)"
// begins and ends with the right characters, but its first bracket already closes at index 2.
TEST(IsWrappedIn, Table)
{
    struct Case
    {
        const char* text;
        bool parentheses;
        bool braces;
        bool brackets;
    } cases[] = {
        {"(a+b)", true, false, false},
        {"((a)(b))", true, false, false},
        {"((a)b)", true, false, false},
        {"()", true, false, false},
        {"(a)+(b)", false, false, false},
        {"(a)(b)", false, false, false},
        {"a+(b)", false, false, false},
        {"(a))", false, false, false},
        {"(a", false, false, false}, // never closed
        {"{x}{y}", false, false, false},
        {"{{x}}", false, true, false},
        {"[a[b]]", false, false, true},
        {"([a)", true, false, false}, // only the one kind is counted
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWrappedInParentheses(c.text), c.parentheses) << c.text;
        EXPECT_EQ(isWrappedInBraces(c.text), c.braces) << c.text;
        EXPECT_EQ(isWrappedInBrackets(c.text), c.brackets) << c.text;
        // The general check must agree with the three specific ones: true exactly when one of them
        // is.
        EXPECT_EQ(
            isOneBracketedGroup(c.text, int(std::strlen(c.text))), c.parentheses || c.braces || c.brackets)
            << c.text;
    }
    EXPECT_FALSE(isWrappedInParentheses(nullptr));
    EXPECT_FALSE(isWrappedInBraces(nullptr));
    EXPECT_FALSE(isWrappedInBrackets(nullptr));
}

TEST(NextTopLevelComma, Table)
{
    struct Case
    {
        const char* text;
        int start;
        // Index of the first comma after start at depth 0, or -1. In "f(a,b),c" the comma at 3 is
        // at depth 1, so the one at 6 is found. A start of -1 lets the scan include index 0, which
        // a start of 0 would skip.
        int expected;
    } cases[] = {
        {"f(a,b),c", 0, 6},
        {"[a,b]", -1, -1},
        {"a,b", -1, 1},
        {"a,b", 0, 1},
        {"a,b", 1, -1}, // the scan starts after start
        {"\"x,y\",z", -1, 5}, // a comma between double quotes is skipped
        {"(a,[b,c]),d", -1, 9},
        {"a)b,c", -1, -1}, // an unbalanced closer keeps every later comma nested
        {"", -1, -1},
        {"a,b", 10, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextTopLevelComma(CString(c.text), c.start), c.expected) << c.text << " from " << c.start;
}

TEST(FindKeywordBrackets, Table)
{
    struct Case
    {
        const char* text;
        const char* keyword;
        int start;
        bool found;
        // Indexes of the bracket pair that follows the keyword; -7 in the rows without a match.
        int open;
        int close;
    } cases[] = {
        {"sum of [x^2] to [5]", "of", 0, true, 7, 11}, {"sum of [x^2] to [5]", "to", 0, true, 16, 18},
        {"sum OF [x^2] to [5]", "of", 0, true, 7, 11}, // the keyword ignores case
        {"sum [of] to [5]", "of", 0, false, -7, -7}, // "of" inside brackets is not a match
        {"sum [of] of [5]", "of", 0, true, 12, 14},
        {"sum of x^2", "of", 0, false, -7, -7}, // no bracket after the match
        {"sum of [x^2", "of", 0, false, -7, -7}, // the bracket never closes
        {"sum of [x^2] to [5]", "of", 17, false, -7, -7}, // start too late
        {"of", "of", 0, false, -7, -7}, {"", "", -1, false, -7, -7}, {"a [b] [c]", "", -1, true, 2, 4},
        {"a [b] [c]", "", 3, true, 6, 8}, // depth counts from the scan's start
    };
    for (const Case& c : cases) {
        // A value no search can return, so a failed search that writes to its outputs is noticed.
        int open = -7;
        int close = -7;
        EXPECT_EQ(findKeywordBrackets(CString(c.text), CString(c.keyword), open, close, c.start), c.found)
            << c.text << " / " << c.keyword;
        EXPECT_EQ(open, c.open) << c.text << " / " << c.keyword;
        EXPECT_EQ(close, c.close) << c.text << " / " << c.keyword;
    }
}

TEST(FindFirstBrackets, IsTheEmptyKeyword)
{
    int open = 0;
    int close = 0;
    // With no keyword given, the first pair at depth 0 wins: "[x]" at 4 to 6, not the later one
    // after "d".
    ASSERT_TRUE(findFirstBrackets(CString("int [x] d[x]"), open, close, -1));
    EXPECT_EQ(open, 4);
    EXPECT_EQ(close, 6);
}

TEST(InPlaceEdits, DeleteAndInsert)
{
    struct Case
    {
        const char* before;
        bool insert;
        char c;
        // Deleting works on indexes 0 to length - 1. Inserting also accepts the length itself,
        // which appends. Other indexes leave the text as it was.
        int i;
        const char* after;
    } cases[] = {
        {"abc", false, 0, 1, "ac"},
        {"abc", false, 0, 0, "bc"},
        {"abc", false, 0, 2, "ab"},
        {"abc", false, 0, 3, "abc"}, // at the terminator
        {"abc", false, 0, 9, "abc"},
        {"abc", false, 0, -1, "abc"},
        {"abc", true, 'X', 0, "Xabc"},
        {"abc", true, 'X', 3, "abcX"},
        {"abc", true, 'X', 1, "aXbc"},
        {"abc", true, 'X', -1, "abc"},
        {"abc", true, 'X', 4, "abc"}, // beyond the terminator
        {"", true, 'X', 0, "X"},
    };
    for (const Case& c : cases) {
        // The edits write into the caller's memory, so the literal is copied to a writable buffer.
        // Inserting makes the text one character longer, and the buffer needs room for that plus
        // the terminator.
        char buffer[16] = {};
        std::strcpy(buffer, c.before);
        if (c.insert)
            insertCharAt(buffer, c.c, c.i);
        else
            deleteCharAt(buffer, c.i);
        EXPECT_STREQ(buffer, c.after) << c.before << (c.insert ? " insert at " : " delete at ") << c.i;
    }
}

TEST(ConcatBytes, KeepsEmbeddedZeros)
{
    // The length is passed explicitly, since a QByteArray built from a bare char pointer would
    // stop at the first NUL.
    const QByteArray a("a\0b", 3);
    const QByteArray b("\0c", 2);
    EXPECT_EQ(concatBytes(a, b), QByteArray("a\0b\0c", 5));
    EXPECT_EQ(concatBytes(QByteArray(), b), b);
}

} // namespace

} // namespace test_mscanning
