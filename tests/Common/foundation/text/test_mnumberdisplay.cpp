/*
 * Checks how numbers and colours are turned into display text. groupDigits inserts thousands
 * commas and decimal spaces into a digit string, drops surplus leading zeros and moves a text
 * cursor along with the edits. formatDecimal goes from a double to grouped text, and colorCode
 * from a packed integer to a name or hex code. Each test walks a local table and prints the
 * failing row's input.
 */
#include "foundation/text/mnumberdisplay.h"

#include <gtest/gtest.h>

namespace test_mnumberdisplay {

namespace {

TEST(GroupDigits, TidiesAndKeepsTheCursorInStep)
{
    struct Case
    {
        const char* text;
        int cursor;
        bool thousands;
        bool decimalSpacing;
        const char* expected;
        // Each character inserted at or before the cursor adds one, each dropped zero takes one
        // away. With "1234567" the commas go in at 1 and 4, so cursor 4 becomes 6 but cursor 3
        // only 4.
        int expectedCursor;
    } cases[] = {
        {"1234567", 7, true, false, "1,234,567", 9},
        {"1234567", 0, true, false, "1,234,567", 0},
        {"1234567", 4, true, false, "1,234,567", 6}, // at an insertion point: moves with it
        {"1234567", 3, true, false, "1,234,567", 4},
        {"-123456", 7, true, false, "-123,456", 8},
        {"-123", 4, true, false, "-123", 4},
        {"123", 3, true, false, "123", 3},
        {"1234.5678", 9, true, false, "1,234.5678", 10},
        {"0.1234", 6, false, true, "0.123 4", 7},
        {"2.5", 3, false, true, "2.5", 3},
        {"3.14159265", 10, false, true, "3.141 592 65", 12},
        {"3.14159265", 2, false, true, "3.141 592 65", 2},
        {"1234567.1234", 12, true, true, "1,234,567.123 4", 15},
        {"000", 1, false, false, "0", -1}, // the cursor may go negative
        {"007", 3, false, false, "7", 1},
        {"00.5", 4, false, false, "0.5", 3},
        {"0", 1, true, true, "0", 1},
        {"0.25", 4, false, false, "0.25", 4},
        {"0001234", 7, true, false, "1,234", 5},
        {"", 0, true, true, "", 0},
        {"-", 1, true, true, "-", 1},
    };
    for (const Case& c : cases) {
        // groupDigits updates the cursor through its argument, so the const row is copied first.
        int cursor = c.cursor;
        EXPECT_EQ(groupDigits(CString(c.text), cursor, c.thousands, c.decimalSpacing), c.expected) << c.text;
        EXPECT_EQ(cursor, c.expectedCursor) << c.text;
    }
}

TEST(FormatDecimal, Table)
{
    // Texts of "%.12g" worked out once with an independent printf.
    struct Case
    {
        double value;
        bool decimalSpacing;
        const char* expected;
    } cases[] = {
        {1234.5, false, "1,234.5"},
        {0.5, false, "0.5"},
        {-0.5, false, "-0.5"},
        {-1234567, false, "-1,234,567"},
        {123456789012.0, false, "123,456,789,012"},
        {1.0 / 3.0, true, "0.333 333 333 333"},
        {1234567.891, true, "1,234,567.891"},
        {0.0, false, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDecimal(c.value, c.decimalSpacing), c.expected) << c.value;

    // Exponent forms stay as printf wrote them (two or three exponent digits, by platform).
    const CString big = formatDecimal(1e20, false);
    EXPECT_TRUE(big == "1e+20" || big == "1e+020") << big.constData();
    const CString small = formatDecimal(0.00005, false);
    EXPECT_TRUE(small == "5e-05" || small == "5e-005") << small.constData();
    // 1e15 needs 16 digits, more than the 12 of "%.12g", so it takes the exponent form and must
    // get no commas.
    EXPECT_EQ(formatDecimal(1e15, true).find(','), -1);
}

TEST(ColorCode, Table)
{
    struct Case
    {
        // The lowest byte is red and comes first in the text: 0xA00512 gives "#1205A0". The
        // three-digit form needs two equal digits in every pair, so 0x010000 stays "#000001".
        int colour;
        const char* expected;
    } cases[] = {
        {255, "red"}, {0, "#000"}, {0xEE, "#E00"}, {0xFFFFFF, "#FFF"}, {0x00FF00, "#0F0"},
        {0xA00512, "#1205A0"}, {0x010000, "#000001"}, {0x0000FE, "#FE0000"},
        {0x11FF0000, "#00F"}, // the high byte is not part of the colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorCode(c.colour), c.expected) << std::hex << c.colour;
}

} // namespace

} // namespace test_mnumberdisplay
