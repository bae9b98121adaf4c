/*
 * Reads prose with maths and figure notations in square brackets into an MMathList, then checks
 * the items, the text written back and whether the list agrees to be written at all. The describe
 * helper flattens a list into one tagged string, so a table row can state a whole result. The rule
 * behind the tests is that written text must read back to the same content: parts that cannot be
 * read keep their typed text, and a list that would lose something answers false from
 * canWriteBracketText.
 */
#include "figures/mshape.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_mbracketitems {

namespace {

std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// "T:" plain text, "E:" an expression (its linear text), "U:" a part kept as typed, "F:" a figure
// (the text it writes back); joined by "|".
std::string describe(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        std::string tag = "?:";
        if (item->kind() == MMathObject::Expression)
            tag = "E:";
        else if (item->hasUnreadBracketLook())
            tag = "U:";
        else if (item->shape()) {
            // A figure is shown by the text it writes back, not by text(), so it adds its own
            // entry and skips the common line below. One that writes nothing leaves a bare "F:".
            out += (i ? "|F:" : "F:") + str(item->toBracketText());
            continue;
        } else if (item->kind() == MMathObject::Text)
            tag = "T:";
        out += (i ? "|" : "") + tag + str(item->text());
    }
    return out;
}

std::string parsed(const char* text)
{
    // A fresh list is needed for each call, because parseBracketText adds to what the list already
    // holds; setBracketText is the one that replaces.
    MMathList list;
    list.parseBracketText(text);
    return describe(list);
}

std::string roundTrip(const char* text)
{
    MMathList list;
    list.parseBracketText(text);
    return str(list.toBracketText());
}

TEST(BracketItems, TextBecomesItems)
{
    struct Case
    {
        const char* in;
        const char* items;
    };
    // A backslash before "[" makes it ordinary text and is dropped, while one before "]" stays. A
    // bracket that is not closed takes the rest of the text with it as one unread part, as in
    // "Solve [x+1 for x". Notation words are read in either case and in short forms, so "m",
    // "measure" and "MEASURE OF" all come back as "measure of".
    const Case cases[] = {
        {"Find [3x+2] now.", "T:Find |E:3x + 2|T: now."},
        // "?:" is any other maths item: here the equation.
        {"Solve [2x+1 = 7] for x.", "T:Solve |?:2x + 1 = 7|T: for x."},
        {"no brackets", "T:no brackets"},
        {"a \\[b\\] c", "T:a [b\\] c"},
        {"stray ] here", "T:stray ] here"},
        {"[x+1", "U:[x+1"},
        {"Solve [x+1 for x", "T:Solve |U:[x+1 for x"},
        {"[foo bar baz", "U:[foo bar baz"},
        {"[2][3]", "E:2|E:3"},
        {"[2] [3]", "E:2|T: |E:3"},
        {"[[1,2],[3,4]] and more", "U:[[1,2],[3,4]]|T: and more"},
        {"[m segment AB]", "F:[measure of segment AB]"},
        {"[measure segment AB]", "F:[measure of segment AB]"},
        {"[MEASURE OF SEGMENT AB]", "F:[measure of segment AB]"},
        {"[l arc CD]", "F:[length of arc CD]"},
        {"[ray PQ]", "F:[ray PQ]"},
        {"See [line AB] and [circle O].", "T:See |F:[line AB]|T: and |F:[circle O]|T:."},
        // The congruence sign is a figure that writes nothing back.
        {"[ congruent ]", "F:"},
        {"one\r\ntwo", "T:one\ntwo"},
        // Reading tidies the leaves (the two n join), so this maths is no longer written back as
        // the congruence notation and may stay maths.
        {"[congruent\t]", "E:con^2*gruet"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(c.in), c.items) << c.in;
}

TEST(BracketItems, AnEmptyNotationNameIsNotTheNotation)
{
    MMathList list;
    list.parseBracketText("[line ]");
    ASSERT_EQ(list.count(), 1);
    // Searching backwards from position 0 can match only at the very start, so this says that the
    // written text does not begin with "[line ".
    EXPECT_NE(str(list.toBracketText()).rfind("[line ", 0), 0u);
}

TEST(BracketItems, WriterGivesTheCanonicalForm)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // An expression is written with spaces inside its brackets, "[ 3x + 2 ]", but an equation
    // without them. The backslash dropped on reading "\[" is put back on writing, or the bracket
    // would open a maths part the next time.
    const Case cases[] = {
        {"Solve [2x+1 = 7] for x.", "Solve [2x + 1 = 7] for x."},
        {"a \\[b] c", "a \\[b] c"},
        {"stray ] here", "stray ] here"},
        {"[foo bar baz", "[foo bar baz"},
        {"[m arc AB]", "[measure of arc AB]"},
        {"Find [3x+2] now.", "Find [ 3x + 2 ] now."},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundTrip(c.in), c.out) << c.in;
        // The written form reads back to itself.
        EXPECT_EQ(roundTrip(c.out), c.out) << c.out;
    }
}

TEST(BracketItems, TheCongruenceSignBarsEditing)
{
    // The sign keeps no text of its own: a list holding it must not be offered as bracket text,
    // or editing would drop it.
    MMathList list;
    list.parseBracketText("[segment AB] [is congruent to] [segment CD]");
    // The spaces between the brackets are text items, so the five are segment, space, sign, space,
    // segment, with the sign at index 2.
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(list.itemAt(2)->kind(), 1208);
    EXPECT_FALSE(list.canWriteBracketText(true));

    MMathList notations;
    notations.parseBracketText("[segment AB] and [m angle ABC]");
    EXPECT_TRUE(notations.canWriteBracketText(true));
    EXPECT_EQ(str(notations.toBracketText()), "[segment AB] and [measure of angle ABC]");
}

TEST(BracketItems, MathsWithANulByteIsKeptAsTyped)
{
    // The size is given because QByteArray would otherwise measure the text up to the zero byte
    // and keep only "See [x".
    const CString text(QByteArray("See [x\0y] here", 15));
    MMathList list;
    list.parseBracketText(text);
    ASSERT_EQ(list.count(), 3);
    EXPECT_TRUE(list.itemAt(1)->hasUnreadBracketLook());
    EXPECT_EQ(list.toBracketText(), text);
}

TEST(BracketItems, DeepNestingIsKeptAsTyped)
{
    const std::string open(20000, '[');
    EXPECT_EQ(roundTrip(open.c_str()), open);

    // The parentheses balance, so it is the depth of nesting, not a missing bracket, that keeps
    // this part from being read as maths.
    const std::string parens = "[" + std::string(5000, '(') + "x" + std::string(5000, ')') + "]";
    MMathList list;
    list.parseBracketText(parens.c_str());
    ASSERT_EQ(list.count(), 1);
    EXPECT_TRUE(list.itemAt(0)->hasUnreadBracketLook());
    EXPECT_EQ(str(list.toBracketText()), parens);

    // Here the brackets balance too, and the words after them must survive along with the deep
    // part.
    const std::string nested = std::string(3000, '[') + "1" + std::string(3000, ']') + " tail";
    EXPECT_EQ(roundTrip(nested.c_str()), nested);
}

TEST(BracketItems, CanWriteOnlyWhatReadsBack)
{
    MMathList plain;
    plain.parseBracketText("Find [3x+2] and [foo now.");
    EXPECT_TRUE(plain.canWriteBracketText(false));

    MMathList stacked;
    stacked.appendLine(plain);
    stacked.appendLine(plain);
    // The argument says whether stacked lines are acceptable: the same two lines pass with true
    // and fail with false, where a single line is required.
    EXPECT_TRUE(stacked.canWriteBracketText(true));
    EXPECT_FALSE(stacked.canWriteBracketText(false));
    EXPECT_EQ(str(stacked.toBracketText()), "Find [ 3x + 2 ] and [foo now.\r\nFind [ 3x + 2 ] and [foo now.");

    // Bracket text has no way to place something beside a stack of lines, so adding one item next
    // to it bars writing.
    MMathList besideOther(stacked);
    besideOther.append(MMathObject("x"));
    EXPECT_FALSE(besideOther.canWriteBracketText(true));

    MMathList braced(stacked);
    // A brace around the stack has no written form either and would be lost.
    braced.singleVerticalList()->setDelimiter(MVerticalList::LeftBrace);
    EXPECT_FALSE(braced.canWriteBracketText(true));

    MMathList nested;
    // A line that is itself a stack cannot be told apart from more lines of the outer one once
    // both are written with line breaks.
    nested.appendLine(stacked);
    nested.appendLine(plain);
    EXPECT_FALSE(nested.canWriteBracketText(true));

    MMathList figure;
    figure.appendShape(new MShape("triangle"));
    EXPECT_FALSE(figure.canWriteBracketText(true));
    EXPECT_EQ(str(figure.toBracketText()), "");
    MMathList notation;
    // Unlike the triangle, this shape carries a notation that can be written, so it comes back as
    // bracket text.
    notation.appendShape(new MShape("ManualEdit=[segment AB]"));
    EXPECT_TRUE(notation.canWriteBracketText(false));
    EXPECT_EQ(str(notation.toBracketText()), "[segment AB]");

    // Text ending in a backslash before a maths part would read back as an escaped "[".
    MMathList backslash;
    backslash.append(MMathObject("a\\"));
    backslash.parseBracketText("[3x]");
    EXPECT_FALSE(backslash.canWriteBracketText(false));
    // With the maths first, no bracket follows the backslash, so nothing is escaped when the text
    // is read again.
    MMathList backslashLast;
    backslashLast.parseBracketText("[3x]");
    backslashLast.append(MMathObject("a\\"));
    EXPECT_TRUE(backslashLast.canWriteBracketText(false));

    MMathList empty;
    empty.append(MMathObject());
    // A default object has no bracket form and the writer gives an error text for it, so callers
    // should ask canWriteBracketText before using the result.
    EXPECT_FALSE(empty.canWriteBracketText(true));
    EXPECT_EQ(str(empty.toBracketText()), "Internal error 76.");
}

TEST(BracketItems, SetBracketTextReplacesAndWraps)
{
    MMathList list;
    list.parseBracketText("old");
    list.setBracketText("Find [3x+2] now.", 100000, nullptr);
    EXPECT_EQ(describe(list), "T:Find |E:3x + 2|T: now.");

    list.setBracketText("first line\nsecond line", 100000, nullptr);
    // Line breaks make setBracketText build a stack of lines, whereas parseBracketText keeps
    // "one\r\ntwo" as one text item. The width of 100000 leaves the typed break as the only reason
    // to split.
    const MVerticalList* lines = list.singleVerticalList();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->lineCount(), 2);
    EXPECT_EQ(describe(*lines->lineAt(1)), "T:second line");
    // Line breaks are written back as the stacked lines' separators.
    EXPECT_EQ(str(list.toBracketText()), "first line\r\nsecond line");

    // A part too wide for the line is cut at its spaces and still written back as typed.
    list.setBracketText("[foo bar baz", 1, nullptr);
    // With a width of 1 each space becomes a line break, which gives three lines.
    EXPECT_EQ(str(list.toBracketText()), "[foo\r\nbar\r\nbaz");
    MMathList again;
    again.parseBracketText(list.toBracketText());
    // Read back, the open bracket runs on across the line breaks to the end, so the three lines
    // become one unread part again.
    EXPECT_EQ(again.count(), 1);
    EXPECT_TRUE(again.itemAt(0)->hasUnreadBracketLook());
}

} // namespace

} // namespace test_mbracketitems
