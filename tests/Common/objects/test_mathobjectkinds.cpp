/*
 * Builds one MMathObject for each of seven maths kinds and checks that the wrapper answers through
 * the object it holds, from text, hash and markup to its stored record and painted size. Later
 * tests send typed text through parse, check which kind comes out, and use the same route to feed
 * graphExpression and splitLines. Many of the tests loop over the vector made by mathsKinds, and
 * its order matters: a parallel table of kind codes and fixed indexes such as items[4] depend on
 * it. Expected expressions go through the ex helper, so that they have the same tidied form as
 * parsed ones.
 */
#include "notation/mmathobject.h"
#include "objects/mheldobjects.h"

#include "archivesupport.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "markupcheck.h"
#include "notation/mfancytext.h"
#include "notation/mmathlist.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcompoundinequality.h"
#include "objects/minequality.h"
#include "objects/morderedpair.h"
#include "objects/msolutionset.h"

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_mathobjectkinds {

namespace {

// Passes the length explicitly, so a zero byte inside the text is kept instead of ending the
// string early.
std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

MExpression ex(const char* text)
{
    MExpression e(text);
    // Reading bracket text tidies the leaves of what it reads. An expression built straight from
    // text has to be tidied as well, or comparing it with a parsed one could fail on form alone.
    e.transform(MTransformOp::TidyLeaves);
    return e;
}

MMathObject parsed(const char* text)
{
    MMathObject item;
    item.parse(text);
    return item;
}

QByteArray store(const MMathObject& item)
{
    // Serialize both stores and loads, so it is called on a non-const object. The cast is there to
    // let a const item be stored.
    return testsupport::storeBytes([&](CArchive& ar) { const_cast<MMathObject&>(item).Serialize(ar); });
}

// Starts from a default object, so whatever the result holds came from the record. Exceptions
// thrown while reading pass through to the caller, which the damaged-record checks rely on.
MMathObject load(const QByteArray& bytes)
{
    MMathObject item;
    testsupport::loadBytes(bytes, [&](CArchive& ar) { item.Serialize(ar); });
    return item;
}

// One object of every maths kind the container holds besides expressions and texts.
std::vector<MMathObject> mathsKinds()
{
    MSolutionSet set;
    // The set needs a solution to count as maths: an empty MSolutionSet answers false to
    // isMathKind and would fail the loops that use this list.
    set.addSolution(ex("2"));
    set.addSolution(ex("-1/3"));
    return {
        MMathObject(MEquation(ex("2x+1"), ex("7"))),
        MMathObject(MInequality(ex("x"), MInequality::Less, ex("5"))),
        MMathObject(set),
        MMathObject(
            MCompoundInequality(ex("1"), MInequality::Less, ex("x"), MInequality::LessOrEqual, ex("5"))),
        MMathObject(MOrderedPair(ex("3"), ex("x/2"))),
        MMathObject(MOrderedNTuple(ex("1"), ex("x^2"), ex("-3"))),
        MMathObject(MApproximation(ex("x^2"), ex("3"))),
    };
}

} // namespace

TEST(MathObjectKinds, EachKindForwardsToItsObject)
{
    // In the order of mathsKinds: equation, inequality, solution set, compound inequality, ordered
    // pair, n-tuple, approximation. A kind added there needs its code at the same position here.
    const qint32 kinds[] = {208, 308, 408, 808, 908, 1308, 1408};
    const std::vector<MMathObject> items = mathsKinds();
    // Has to stop the test on a mismatch, because the loop indexes kinds with positions taken from
    // items.
    ASSERT_EQ(items.size(), std::size(kinds));
    for (size_t i = 0; i < items.size(); ++i) {
        const MMathObject& item = items[i];
        SCOPED_TRACE(kinds[i]);
        EXPECT_EQ(item.kind(), kinds[i]);
        EXPECT_TRUE(item.isMathKind());
        EXPECT_FALSE(item.isIllegal());
        EXPECT_TRUE(item.canWriteBracketText());
        EXPECT_NE(str(item.text()), "ILLEGAL MMATHOBJECT (55.3)");
        EXPECT_FALSE(item.toBracketText().isEmpty());
        EXPECT_NE(item.hash(), 99);
        // Every sample contains a written number, such as the 7 of the equation or the 3 of the
        // pair, so there is something to report for each kind.
        double largest = 0;
        EXPECT_TRUE(item.largestNumber(largest));
        EXPECT_FALSE(item.children().isEmpty());
        EXPECT_TRUE(item.hasMarkup(MarkupFormat::Latex));
        EXPECT_FALSE(item.markup(MarkupFormat::Latex).isEmpty());

        const MMathObject copy(item);
        EXPECT_EQ(copy, item);
        EXPECT_EQ(copy.hash(), item.hash());
        EXPECT_EQ(str(copy.text()), str(item.text()));
        for (const MMathObject& other : items) {
            // Skips the item itself by address, not by value, since equality is the thing being
            // tested. Each pair of different kinds is compared in both directions.
            if (&other != &item)
                EXPECT_NE(other, item);
        }
    }
    // Typed accessors answer only for their own kind.
    EXPECT_NE(items[0].equation(), nullptr);
    EXPECT_EQ(items[0].inequality(), nullptr);
    EXPECT_NE(items[2].solutionSet(), nullptr);
    EXPECT_NE(items[3].compoundInequality(), nullptr);
    EXPECT_NE(items[4].orderedPair(), nullptr);
    EXPECT_EQ(items[4].nTuple(), nullptr);
    EXPECT_NE(items[5].nTuple(), nullptr);
    EXPECT_NE(items[6].approximation(), nullptr);
    EXPECT_EQ(items[6].equation(), nullptr);
    EXPECT_EQ(str(items[4].text()), "(3, x / 2)");
    // Bracket text here is the plain text inside one pair of square brackets; the pair's own
    // parentheses stay.
    EXPECT_EQ(str(items[4].toBracketText()), "[(3, x / 2)]");
    // The wrapper hands on the hash of the held object as it is, with no kind code mixed in.
    EXPECT_EQ(items[4].hash(), items[4].orderedPair()->hashCode());
}

// Only the two text kinds answer; maths that prints the same text does not.
TEST(MathObjectKinds, TextEqualsAsksOnlyTheTextKinds)
{
    // The ü shows that ignoring case also folds letters outside ASCII: "GRÜN X" matches only when
    // caseSensitive is false. The shorter "Grün" and the version with a trailing space show that
    // the whole text must match, not just its start.
    const MMathObject plain(CString("Grün x"));
    const MMathObject styled(MFancyText(CString("Grün x"), MFancyText::Bold, 240, CString("Arial"), 0));
    const struct
    {
        const char* text;
        bool caseSensitive;
        bool equal;
    } rows[] = {
        {"Grün x", true, true},
        {"Grün x", false, true},
        {"GRÜN X", true, false},
        {"GRÜN X", false, true},
        {"grün x", false, true},
        {"Grün", false, false},
        {"Grün x ", false, false},
        {"", false, false},
    };
    for (const auto& row : rows) {
        // Both objects hold the same characters, so a row has one expected answer whether the text
        // is plain or styled.
        for (const MMathObject* item : {&plain, &styled}) {
            EXPECT_EQ(item->textEquals(CString(row.text), row.caseSensitive), row.equal)
                << item->kind() << " '" << row.text << "' " << row.caseSensitive;
        }
    }
    EXPECT_TRUE(MMathObject(CString("")).textEquals(CString(""), true));
    const MMathObject expression(ex("x"));
    // Makes sure the printed text really is "x", so that the two refusals below come from the kind
    // and not from a difference in the text.
    ASSERT_EQ(str(expression.text()), "x");
    EXPECT_FALSE(expression.textEquals(CString("x"), true));
    EXPECT_FALSE(expression.textEquals(CString("x"), false));
    for (const MMathObject& item : mathsKinds())
        EXPECT_FALSE(item.textEquals(item.text(), false)) << item.kind();
    EXPECT_FALSE(MMathObject().textEquals(CString("ILLEGAL MMATHOBJECT (55.3)"), false));
}

TEST(MathObjectKinds, MarkupOfEveryKindReadsInMathJax)
{
    // The markup of all the kinds is gathered first, so each checker is called once with the
    // complete list.
    QStringList latex;
    QStringList ascii;
    for (const MMathObject& item : mathsKinds()) {
        latex << QString::fromUtf8(item.markup(MarkupFormat::Latex).toByteArray());
        ascii << QString::fromUtf8(item.markup(MarkupFormat::AsciiMath).toByteArray());
    }
    QString error;
    EXPECT_TRUE(testsupport::checkMathJaxLatex(latex, &error)) << error.toStdString();
    EXPECT_TRUE(testsupport::checkAsciiMath(ascii, &error)) << error.toStdString();
}

TEST(MathObjectKinds, SolutionSetsAreMathsOnlyWithASolution)
{
    // The braces matter: with parentheses this line would declare a function instead of an object.
    MMathObject empty {MSolutionSet()};
    EXPECT_FALSE(empty.isMathKind());
    EXPECT_TRUE(empty.markup(MarkupFormat::Latex).isEmpty());
    MSolutionSet all;
    // A set in the AllReals state has no list of solutions to show and gives no LaTeX either.
    all.setState(MSolutionSet::AllReals);
    EXPECT_TRUE(MMathObject(all).markup(MarkupFormat::Latex).isEmpty());
    // A styled maths object gives no bare markup.
    MMathObject red = mathsKinds()[2];
    red.setColor(0xFF);
    EXPECT_TRUE(red.markup(MarkupFormat::Latex).isEmpty());
    // The delimited form is the one that carries style: it writes the colour into the markup,
    // where the bare form above comes back empty.
    EXPECT_NE(str(red.delimitedMarkup(DelimitedForm::Latex)).find("color:"), std::string::npos);
}

TEST(MathObjectKinds, RecordsRoundTripWithTheirStyle)
{
    // Takes each item by value because the loop changes its size and colour before storing it.
    for (MMathObject item : mathsKinds()) {
        SCOPED_TRACE(item.kind());
        // Size and colour are set to values that differ from the defaults, so a record that
        // dropped the style would be noticed after loading.
        item.setFontSize(300);
        item.setColor(0x123456);
        const MMathObject loaded = load(store(item));
        EXPECT_EQ(loaded.kind(), item.kind());
        EXPECT_EQ(loaded, item);
        EXPECT_EQ(str(loaded.text()), str(item.text()));
        EXPECT_EQ(loaded.size(), 300);
        EXPECT_EQ(loaded.colour(), 0x123456);

        QByteArray future = store(item);
        // The reader checks the first byte of the record as its version. With 4 there it must
        // refuse the record by throwing, not try to read the rest.
        future[0] = 4;
        EXPECT_THROW(load(future), MLoadingFutureVersionException);
        // A record cut inside the held object is damage, not an empty object.
        const QByteArray cut = store(item).left(12);
        EXPECT_THROW(load(cut), MArchiveException);
    }
}

TEST(MathObjectKinds, MeasuredBoxIsThePaintedBox)
{
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The painter is set up before anything is measured, so that measure and draw work under the
    // same mapping and fonts and their boxes can be compared exactly.
    setupPainter(&painter, 0, 1.0);
    for (const MMathObject& item : mathsKinds()) {
        SCOPED_TRACE(item.kind());
        const MBoxSize measured = item.measure(&painter);
        EXPECT_GT(measured.width(), 0);
        // Made afresh for each item because draw moves it: x starts at 200 and ends at 200 plus
        // the measured width, ready for the next item on the line.
        MIntPoint at(200, -1500);
        EXPECT_EQ(item.draw(&painter, at, 0), measured);
        EXPECT_EQ(at.x, 200 + measured.width());
    }
}

TEST(MathObjectParse, TextBecomesTheRightKind)
{
    struct Case
    {
        const char* in;
        qint32 kind;
        // The plain text of the result; null to skip.
        const char* text;
    };
    // Code 108 is an expression, 508 plain text and 1108 the last resort that keeps the typed
    // text. One pair of outer square brackets is dropped, so "[2x+1 = 7]" is an equation like any
    // other. Tuples are cut only at outer commas: "(x+1, (2), -y, 4)" has three of them, giving
    // four components and kind 1308, while two components give 908. The parentheses around a pair
    // may be left out, and the text then shows them.
    const Case cases[] = {
        {"", 508, ""},
        {"[", 508, "["},
        {"[2x+1]", 108, "2x + 1"},
        {"x^2 ~= 3", 1408, nullptr},
        {"x^2 =~ 3", 1408, nullptr},
        // The marker at index 0 is no approximation; nothing else reads either.
        {"=~3", 1108, "=~3"},
        {"1 < x < 5", 808, nullptr},
        {"x < 5", 308, nullptr},
        {"x <> 5", 308, nullptr},
        {"2x = 4", 208, nullptr},
        {"[2x+1 = 7]", 208, nullptr},
        {"==3", 1108, "==3"},
        {"x = = 3", 1108, nullptr},
        // An empty side is a slip, not the side 0.
        {"x =", 1108, "x ="},
        {"(1, 2)", 908, "(1, 2)"},
        {"1, 2", 908, "(1, 2)"},
        {"(1, 2, 3)", 1308, "(1, 2, 3)"},
        {"(x+1, (2), -y, 4)", 1308, nullptr},
        {"(1, (2)", 1108, "(1, (2)"},
        {"(1, )", 1108, "(1, )"},
        {"(1, 2))", 1108, nullptr},
        // Words read as letters; a question mark reads as nothing.
        {"hello world?", 1108, "hello world?"},
        {"a\r\nb\t+c", 108, nullptr},
    };
    for (const Case& c : cases) {
        const MMathObject item = parsed(c.in);
        EXPECT_EQ(item.kind(), c.kind) << c.in;
        if (c.text)
            EXPECT_EQ(str(item.text()), c.text) << c.in;
    }
}

TEST(MathObjectParse, ReadsTheRelationsAndTuplesItWrites)
{
    const MMathObject pair = parsed("(1/2, x+1)");
    // A typed accessor returns null for another kind, so the pointer has to be asserted before it
    // is dereferenced below.
    ASSERT_NE(pair.orderedPair(), nullptr);
    EXPECT_EQ(*pair.orderedPair(), MOrderedPair(ex("1/2"), ex("x+1")));
    const MMathObject equation = parsed("2x+1 = 7");
    ASSERT_NE(equation.equation(), nullptr);
    EXPECT_EQ(*equation.equation(), MEquation(ex("2x+1"), ex("7")));
    // A function call's commas are inside its parentheses: the expression step decides.
    EXPECT_NE(parsed("f(1, 2)").kind(), 908);
    // Calls the tuple step on its own, which proves that it refuses the text itself and does not
    // merely lose to another step.
    EXPECT_FALSE(MMathObject().parseTuple("f(1, 2)"));

    // Every kind the reader makes reads its own bracket text back to an equal object.
    for (const MMathObject& item : mathsKinds()) {
        if (item.kind() == 408)
            continue; // solution sets have no reader here
        // For the pair this parses "[(3, x / 2)]", drops the square brackets and reads the tuple
        // inside. The temporary string behind c_str lives until the end of the statement, long
        // enough for parse.
        const MMathObject again = parsed(str(item.toBracketText()).c_str());
        EXPECT_EQ(again.kind(), item.kind()) << str(item.toBracketText());
        EXPECT_EQ(again, item) << str(item.toBracketText());
    }
}

TEST(MathObjectParse, ResetsTheStyleAndTheLastResortKeepsTheText)
{
    // The object starts out bold and coloured so that the checks after parse can show both going
    // back to their defaults, 400 and 0.
    MMathObject item(MOrderedPair(ex("1"), ex("2")));
    item.setWeight(700);
    item.setColor(0xFF);
    item.parse("x + 1");
    EXPECT_EQ(item.kind(), 108);
    EXPECT_EQ(item.weight(), 400);
    EXPECT_EQ(item.colour(), 0);

    item.parse("[see page 4?");
    ASSERT_NE(item.fancyText(), nullptr);
    EXPECT_EQ(str(item.fancyText()->text()), "[see page 4?");
    // The text is kept whole, with its opening bracket, but parse does not give it the look that
    // marks an unread part when a list reads bracket text.
    EXPECT_FALSE(item.fancyText()->isUnreadBracketStyle());
}

TEST(MathObjectGraph, PicksTheExpressionToPlot)
{
    struct Case
    {
        const char* in;
        bool ok;
        const char* plotted;
        // 1 when the expression is plotted against x, 0 when against y. The test presets -1, so a
        // refused row also proves that graphExpression leaves the value alone.
        int inTermsOfX;
        const char* message;
    };
    // For a relation, one side must be a lone x or y that does not occur on the other side; which
    // side it is and its case do not matter. "y = y + x" fails because y is on both sides. A lone
    // expression may use one variable, and a constant such as "pi e" counts as a function of x. A
    // pair is refused without any message.
    const Case cases[] = {
        {"y = 2x + 1", true, "2x+1", 1, ""},
        {"2x + 1 = y", true, "2x+1", 1, ""},
        {"Y = X^2", true, "X^2", 1, ""},
        {"x = y^2", true, "y^2", 0, ""},
        {"y^2 = x", true, "y^2", 0, ""},
        {"x + y = 1", false, nullptr, -1, "Isolate x or y on one side"},
        {"y = y + x", false, nullptr, -1, "Isolate x or y on one side"},
        {"[x*y]", false, nullptr, -1, "Too many variables"},
        {"[x^2 - 1]", true, "x^2-1", 1, ""},
        {"[y + 1]", true, "y+1", 0, ""},
        {"[pi e]", true, "pi e", 1, ""},
        {"(1, 2)", false, nullptr, -1, ""},
    };
    for (const Case& c : cases) {
        const MMathObject item = parsed(c.in);
        MExpression out;
        int inX = -1;
        CString message;
        EXPECT_EQ(graphExpression(item, out, inX, &message), c.ok) << c.in;
        EXPECT_EQ(inX, c.inTermsOfX) << c.in;
        EXPECT_EQ(str(message), c.message) << c.in;
        if (c.plotted)
            EXPECT_EQ(out, ex(c.plotted)) << c.in;
    }
    MExpression out;
    int inX = 0;
    // The message pointer may be null, even for input that would otherwise produce a message.
    EXPECT_FALSE(graphExpression(parsed("x + y = 1"), out, inX, nullptr));
}

TEST(MathObjectLines, TextsAreCutAtLineFeeds)
{
    struct Case
    {
        const char* text;
        // The items' texts joined by "|", a line feed shown as "/".
        const char* items;
    };
    // Each line feed becomes an item of its own, and no empty items are put between neighbours:
    // "\n\nend\n" gives four items, two line feeds, "end" and a line feed.
    const Case cases[] = {
        {"one", "one"},
        {"one\ntwo", "one|/|two"},
        {"\n\nend\n", "/|/|end|/"},
        {"", ""},
    };
    const auto describe = [](const MMathList& list) {
        std::string out;
        for (int i = 0; i < list.count(); ++i) {
            std::string t = str(list.itemAt(i)->text());
            out += (i ? "|" : "") + (t == "\n" ? std::string("/") : t);
        }
        return out;
    };
    for (const Case& c : cases) {
        MMathObject plain(c.text);
        // The colour is set only so that the check below can show that the pieces of a plain text
        // do not inherit it.
        plain.setColor(0xFF);
        MMathList lines;
        plain.splitLines(lines);
        EXPECT_EQ(describe(lines), c.items) << c.text;
        for (int i = 0; i < lines.count(); ++i) {
            EXPECT_EQ(lines.itemAt(i)->kind(), 508);
            EXPECT_EQ(lines.itemAt(i)->colour(), 0);
        }

        MMathObject styled(MFancyText(c.text, 1, 14, "Arial", 0xFF));
        MMathList styledLines;
        styled.splitLines(styledLines);
        EXPECT_EQ(describe(styledLines), c.items) << c.text;
        for (int i = 0; i < styledLines.count(); ++i) {
            const MMathObject* item = styledLines.itemAt(i);
            // The line feeds cut out of a styled text are plain text items, so only the other
            // pieces are asked for their fancy text and must keep the font.
            if (str(item->text()) == "\n")
                EXPECT_EQ(item->kind(), 508);
            else
                EXPECT_EQ(item->fancyText()->fontFamily(), "Arial");
        }
    }
    // An object that is not text is passed on whole, as a single item.
    MMathList pair;
    parsed("(1, 2)").splitLines(pair);
    ASSERT_EQ(pair.count(), 1);
    EXPECT_EQ(pair.itemAt(0)->kind(), 908);
}

// A transform reaches every expression a maths object holds: the sides of relations, the parts of a
// compound, the components of pairs and tuples; kinds without expressions report false unchanged.
TEST(MathObjectKinds, TransformReachesEveryHeldExpression)
{
    struct Row
    {
        MMathObject item;
        bool transformed;
        const char* after; // the object's text
    };
    MSolutionSet set;
    set.addSolution(ex("2"));
    // Each part has something to simplify, so a part that was missed would show: in the compound,
    // 1 + 1, x + x and 5 + 1 must become 2, 2x and 6. The last row has the letters "x + x" as
    // text, which must stay as they are.
    Row rows[] = {
        {MMathObject(ex("2x + 3x")), true, "5x"},
        {MMathObject(MEquation(ex("2x + 3x"), ex("10"))), true, "5x = 10"},
        {MMathObject(MInequality(ex("x + x"), MInequality::Less, ex("4"))), true, "2x < 4"},
        {MMathObject(MApproximation(ex("x + x"), ex("3 + 1"))), true, "2x ~= 4"},
        {MMathObject(MCompoundInequality(
             ex("1 + 1"), MInequality::Less, ex("x + x"), MInequality::LessOrEqual, ex("5 + 1"))),
            true, "2 < 2x <= 6"},
        {MMathObject(MOrderedPair(ex("1 + 2"), ex("x + x"))), true, "(3, 2x)"},
        {MMathObject(MOrderedNTuple(ex("1 + 2"), ex("x + x + x"), ex("4 - 7"))), true, "(3, 3x, -3)"},
        {MMathObject(set), false, nullptr},
        {MMathObject(CString("x + x")), false, "x + x"},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(str(row.item.text()));
        // Taken before the transform, which changes the item in place; rows with a null expected
        // text are compared with this.
        const CString before = row.item.text();
        EXPECT_EQ(row.item.transform(MTransformOp::ExpandedForm, nullptr), row.transformed);
        EXPECT_EQ(str(row.item.text()), row.after ? row.after : str(before));
    }

    MMathList line;
    // The width is large enough to keep everything on one line, so the list holds three items: the
    // equation, the text " and ", and the inequality. The list's transform must reach both maths
    // items and leave the words alone.
    line.setBracketText("[2x + 3x = 10] and [x + x < 4]", 8640, nullptr);
    ASSERT_EQ(line.count(), 3);
    line.transform(MTransformOp::ExpandedForm, nullptr);
    EXPECT_EQ(str(line.toBracketText()), "[5x = 10] and [2x < 4]");
}

} // namespace test_mathobjectkinds
