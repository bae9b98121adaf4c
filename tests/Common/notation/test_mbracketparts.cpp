/*
 * Checks how text with square brackets is cut into plain and maths pieces, how a bracket part is
 * tidied, and how geometry wording inside one is recognised. Most cases sit in tables of input and
 * expected output, with the pieces flattened to one string so that a row shows order, kind and
 * text together. Matching works on the tidied part, so spacing rules affect which notation is
 * found.
 */
#include "notation/mbracketparts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_mbracketparts {

namespace {

std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// "P:" for a plain piece, "M:" for a maths part, joined by "|".
std::string pieces(const char* text)
{
    std::string out;
    // Empty input gives no pieces at all, so the result is an empty string and not a lone "P:".
    for (const MBracketPiece& p : splitBracketText(text)) {
        if (!out.empty())
            out += "|";
        out += (p.isMath ? "M:" : "P:") + str(p.text);
    }
    return out;
}

TEST(BracketPieces, SplitsPlainAndMaths)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // A maths part runs until its brackets balance: "[[1,2],[3,4]]" goes through depths 1, 2, 1,
    // 2, 1, 0 and stays one piece. If the depth never returns to 0, the rest of the text belongs
    // to the part. A "]" with nothing open is plain text, and CR LF becomes a single LF.
    const Case cases[] = {
        {"Solve [2x+1 = 7] for x.", "P:Solve |M:[2x+1 = 7]|P: for x."},
        {"no brackets", "P:no brackets"},
        // Only the pair backslash-"[" is unescaped.
        {"a \\[b\\] c", "P:a [b\\] c"},
        {"[x+1", "M:[x+1"},
        {"[[1,2],[3,4]] and more", "M:[[1,2],[3,4]]|P: and more"},
        {"a ] b [c]", "P:a ] b |M:[c]"},
        {"[a][b]", "M:[a]|M:[b]"},
        {"[a] [b]", "M:[a]|P: |M:[b]"},
        {"line\r\nnext [x]", "P:line\nnext |M:[x]"},
        {"[foo bar baz", "M:[foo bar baz"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pieces(c.in), c.out) << c.in;
}

// Deep nesting is read in one pass without recursion, and no byte is lost.
TEST(BracketPieces, DeepNestingKeepsEveryByte)
{
    // No bracket is ever closed, so all 100001 bytes must end up in one maths piece.
    std::string deep(100000, '[');
    deep += "x";
    const std::vector<MBracketPiece> split = splitBracketText(deep.c_str());
    ASSERT_EQ(split.size(), 1u);
    EXPECT_TRUE(split[0].isMath);
    EXPECT_EQ(split[0].text.length(), int(deep.size()));
}

TEST(BracketPieces, TidiesAndStrips)
{
    // Spaces go both outside the brackets and just inside them, while the brackets themselves
    // stay, even around nothing.
    EXPECT_EQ(str(tidyBracketPart("  [ congruent ]  ")), "[congruent]");
    EXPECT_EQ(str(tidyBracketPart("[]")), "[]");
    CString s = " [ AB ] ";
    // Works in place on its argument, and removes the spaces on both sides of the brackets as well
    // as the brackets.
    stripOuterBrackets(s);
    EXPECT_EQ(str(s), "AB");
}

TEST(BracketPieces, GeometryNotations)
{
    struct Case
    {
        const char* part;
        MGeometryNotation notation;
        const char* name;
        const char* written;
    };
    // Short and long wordings lead to one written form: "m", "measure" and "MEASURE OF" all give
    // "measure of", whatever the case of the letters. The name keeps its own spelling.
    const Case cases[] = {
        {"[m segment AB]", MGeometryNotation::SegmentMeasure, "AB", "[measure of segment AB]"},
        {"[measure segment AB]", MGeometryNotation::SegmentMeasure, "AB", "[measure of segment AB]"},
        {"[MEASURE OF SEGMENT AB]", MGeometryNotation::SegmentMeasure, "AB", "[measure of segment AB]"},
        {"[segment CD]", MGeometryNotation::Segment, "CD", "[segment CD]"},
        {"[m arc AB]", MGeometryNotation::ArcMeasure, "AB", "[measure of arc AB]"},
        {"[l arc AB]", MGeometryNotation::ArcLength, "AB", "[length of arc AB]"},
        {"[ line PQ ]", MGeometryNotation::Line, "PQ", "[line PQ]"},
        {"[ray PQ]", MGeometryNotation::Ray, "PQ", "[ray PQ]"},
        {"[m angle ABC]", MGeometryNotation::AngleMeasure, "ABC", "[measure of angle ABC]"},
        {"[triangle ABC]", MGeometryNotation::Triangle, "ABC", "[triangle ABC]"},
        {"[circle O]", MGeometryNotation::Circle, "O", "[circle O]"},
        {"[ congruent ]", MGeometryNotation::Congruence, "", ""},
        {"[is congruent to]", MGeometryNotation::Congruence, "", ""},
        // The tidied part is "[line]": no name, so no notation.
        {"[line ]", MGeometryNotation::None, "", ""},
        {"[2x+1 = 7]", MGeometryNotation::None, "", ""},
    };
    for (const Case& c : cases) {
        const MGeometryNotationMatch m = matchGeometryNotation(c.part);
        // The notation alone tells whether a part matched. Congruence is a match, yet its name and
        // bracket text are empty, just as they are for None.
        EXPECT_EQ(int(m.notation), int(c.notation)) << c.part;
        EXPECT_EQ(str(m.name), c.name) << c.part;
        EXPECT_EQ(str(m.bracketText), c.written) << c.part;
    }
}

} // namespace

} // namespace test_mbracketparts
