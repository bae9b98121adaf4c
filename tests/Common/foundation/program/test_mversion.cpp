/*
 * Checks a four-part version value as text, as an ordering and as one packed integer. The larger
 * tests walk a table in which a row supplies the input and the literal results expected from it,
 * so rows can be added or reordered freely. Printing and parsing are tested apart, so a matching
 * mistake in both cannot cancel out.
 */
#include "foundation/program/mversion.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace test_mversion {

namespace {

struct Parts
{
    qint32 major, minor, patch, build;
};

// The context text names the failing row, since the reported line is the same for the whole table.
void expectParts(const MVersion& v, const Parts& p, const char* context)
{
    EXPECT_EQ(v.majorPart(), p.major) << context;
    EXPECT_EQ(v.minorPart(), p.minor) << context;
    EXPECT_EQ(v.patchPart(), p.patch) << context;
    EXPECT_EQ(v.buildPart(), p.build) << context;
}

} // namespace

TEST(MVersionPrint, UsesSignificantPartsAndTwoDigitMinors)
{
    struct Row
    {
        Parts version;
        qint32 minimumParts;
        const char* text;
    };
    // Output runs to the last non-zero part, and minimumParts can lengthen it: {1, 0, 3, 0} with 0
    // gives "1.00.03". Parts after the first are padded to two digits, so 5 becomes "05" while 100
    // keeps three. Asking for 5 parts yields an error text.
    const Row rows[] = {
        {{2, 55, 0, 0}, 0, "2.55"},
        {{2, 55, 0, 0}, 1, "2.55"},
        {{2, 55, 0, 0}, 2, "2.55"},
        {{2, 55, 0, 0}, 4, "2.55.00.00"},
        {{2, 5, 0, 0}, 0, "2.05"},
        {{3, 0, 0, 0}, 0, "3"},
        {{3, 0, 0, 0}, 2, "3.00"},
        {{3, 0, 0, 0}, -7, "3"},
        {{1, 0, 0, 7}, 0, "1.00.00.07"},
        {{1, 0, 3, 0}, 0, "1.00.03"},
        {{2, 100, 0, 0}, 0, "2.100"},
        {{0, 0, 0, 0}, 0, "0"},
        {{2, 55, 0, 0}, 5, "Error MVersion::print(5) (2, 55, 0, 0)"},
        {{-1, -2, 0, 0}, 0, "-1.-2"},
    };
    for (const Row& row : rows) {
        const MVersion v(row.version.major, row.version.minor, row.version.patch, row.version.build);
        EXPECT_STREQ(v.print(row.minimumParts).constData(), row.text) << row.text;
    }
}

TEST(MVersionParse, ReadsDottedText)
{
    struct Row
    {
        const char* text;
        Parts parts;
    };
    // A run of dots counts as one separator, so "2..5" gives 2, 5, while a leading run leaves the
    // first part 0. A fifth number is dropped.
    const Row rows[] = {
        {".5", {0, 5, 0, 0}},
        {"2..5", {2, 5, 0, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"2.55.", {2, 55, 0, 0}},
        {"2.55", {2, 55, 0, 0}},
        {"..7", {0, 7, 0, 0}},
        {" 3. -4.+5.6x", {3, -4, 5, 6}},
        {"abc", {0, 0, 0, 0}},
        {"...", {0, 0, 0, 0}},
        {"10.0.0.0", {10, 0, 0, 0}},
        // Far beyond int32: held at the limits rather than overflowing.
        {"99999999999.-99999999999", {2147483647, -2147483647 - 1, 0, 0}},
    };
    for (const Row& row : rows) {
        // Starting from nines shows that parts the text lacks are reset to 0.
        MVersion v(9, 9, 9, 9);
        EXPECT_TRUE(v.parse(row.text)) << row.text;
        expectParts(v, row.parts, row.text);
    }
}

// Each part is read as atoi would read it.
TEST(MVersionParse, PartsAgreeWithAtoi)
{
    const char* parts[] = {"0", "7", "  12", "-3", "+8", "42abc", "x1", "", "2147483647", "-2147483648"};
    for (const char* part : parts) {
        MVersion v;
        ASSERT_TRUE(v.parse(CString("1.") + part));
        EXPECT_EQ(v.minorPart(), std::atoi(part)) << "'" << part << "'";
    }
}

// Unlike "abc", which sets four zeros, empty text is refused and the old parts stay.
TEST(MVersionParse, EmptyTextChangesNothing)
{
    MVersion v(2, 55, 1, 9);
    EXPECT_FALSE(v.parse(CString()));
    expectParts(v, {2, 55, 1, 9}, "empty");
}

TEST(MVersionCompare, DecidesByTheFirstDifferingPart)
{
    struct Row
    {
        Parts a, b;
        bool greater, lessOrEqual, greaterOrEqual;
    };
    const Row rows[] = {
        {{2, 55, 0, 0}, {2, 55, 0, 0}, false, true, true},
        {{10, 0, 0, 0}, {9, 99, 99, 99}, true, false, true},
        {{9, 99, 99, 99}, {10, 0, 0, 0}, false, true, false},
        {{2, 55, 0, 1}, {2, 55, 0, 0}, true, false, true},
        {{2, 55, 1, 0}, {2, 55, 0, 9}, true, false, true},
        {{-1, 0, 0, 0}, {0, 0, 0, 0}, false, true, false},
    };
    for (const Row& row : rows) {
        const MVersion a(row.a.major, row.a.minor, row.a.patch, row.a.build);
        const MVersion b(row.b.major, row.b.minor, row.b.patch, row.b.build);
        EXPECT_EQ(a > b, row.greater);
        EXPECT_EQ(a <= b, row.lessOrEqual);
        EXPECT_EQ(a >= b, row.greaterOrEqual);
    }
}

TEST(MVersion, IntegerFormAndZero)
{
    // 2 * 10000 + 55 * 100 + 1 = 25501; the build, 9, does not enter the sum.
    EXPECT_EQ(MVersion(2, 55, 1, 9).asInteger(), 25501);
    EXPECT_EQ(MVersion(0, 0, 0, 0).asInteger(), 0);
    EXPECT_TRUE(MVersion().isZero());
    // The build counts for isZero although the integer form leaves it out.
    EXPECT_FALSE(MVersion(0, 0, 0, 1).isZero());
    // Wraps like the 32-bit arithmetic it mirrors instead of overflowing.
    EXPECT_EQ(MVersion(300000, 0, 0, 0).asInteger(), qint32(quint32(300000u * 10000u)));
}

} // namespace test_mversion
