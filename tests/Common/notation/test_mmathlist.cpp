/*
 * Pins down how MMathList, a row of MMathObject items, measures, copies, stores, wraps and joins
 * its contents. The helpers build lists from plain texts or linear maths and flatten them back to
 * strings, so a layout test can state its result as one string per line. Some tests depend on the
 * box a list caches: they measure, change an item without telling the list, and measure again to
 * see whether the cached box was dropped. Stacked lines live in a single vertical-list item inside
 * the list, so code that wants the lines goes through singleVerticalList() first.
 */
#include "notation/mmathlist.h"

#include "archivesupport.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/text/mtextutil.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace test_mmathlist {

namespace {

std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// Parses one item and returns it by value. A failed parse is recorded with the linear text and
// yields a default item, so the calling test goes on instead of dereferencing null.
MMathObject expr(const char* linear)
{
    std::unique_ptr<MMathObject> item = MMathObject::fromLinearText(linear);
    EXPECT_TRUE(item) << linear;
    return item ? *item : MMathObject();
}

MMathList textList(std::initializer_list<const char*> texts)
{
    MMathList list;
    for (const char* t : texts)
        list.append(MMathObject(t));
    return list;
}

int textWidth(const char* text)
{
    return MMathObject(text).measure(nullptr).width();
}

// The lines of a list as texts: one entry per stacked line, or one entry for a single line.
// Items are joined by "|" so the cuts show.
std::vector<std::string> lineTexts(const MMathList& list)
{
    auto itemsOf = [](const MMathList& line) {
        std::string out;
        for (int i = 0; i < line.count(); ++i)
            out += (i ? "|" : "") + str(line.itemAt(i)->text());
        return out;
    };
    std::vector<std::string> out;
    // A plain row and a stack with one line give the same result here, so a test that cares about
    // the difference has to check singleVerticalList() as well.
    if (const MVerticalList* stack = list.singleVerticalList()) {
        for (int i = 0; i < stack->lineCount(); ++i)
            out.push_back(itemsOf(*stack->lineAt(i)));
    } else {
        out.push_back(itemsOf(list));
    }
    return out;
}

QByteArray store(MMathList& list)
{
    return testsupport::storeBytes([&](CArchive& ar) { ar.writeObject(&list); });
}

// The unique_ptr takes over the raw pointer the archive returns. Exceptions raised while reading
// must pass through to the caller, because DamagedRecordsRaise expects to catch them.
std::unique_ptr<MMathList> load(const QByteArray& bytes)
{
    std::unique_ptr<MMathList> out;
    testsupport::loadBytes(bytes, [&](CArchive& ar) { out.reset(ar.readObjectOf<MMathList>()); });
    return out;
}

TEST(MathList, EmptyListMeasuresHashesAndWritesNothing)
{
    MMathList list;
    EXPECT_EQ(list.measure(), MBoxSize(0, 0, 0));
    EXPECT_EQ(list.hashCode(), 0);
    EXPECT_TRUE(list.hasMarkup(MarkupFormat::Latex));
    EXPECT_TRUE(list.hasMarkup(MarkupFormat::AsciiMath));
    EXPECT_TRUE(list.markup(MarkupFormat::Latex).isEmpty());
    EXPECT_EQ(list.itemAt(0), nullptr);
    EXPECT_EQ(list.singleExpression(), nullptr);
    double largest = 0;
    EXPECT_FALSE(list.largestNumber(largest));
}

TEST(MathList, ItemsSitBesideEachOtherOnOneBaseline)
{
    MMathList list = textList({"ab", "cde"});
    const MBoxSize a = MMathObject("ab").measure(nullptr);
    const MBoxSize c = MMathObject("cde").measure(nullptr);
    const MBoxSize box = list.measure();
    EXPECT_EQ(box.width(), a.width() + c.width());
    EXPECT_EQ(box.height(), 274);
    EXPECT_EQ(box.depth(), 58);

    // Painting advances the position by the whole width and returns the measured box.
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    MIntPoint at(100, -400);
    EXPECT_EQ(list.draw(&painter, at, 0), box);
    EXPECT_EQ(at.x, 100 + box.width());
    EXPECT_EQ(at.y, -400);
}

TEST(MathList, MeasureIsCachedUntilASizeChangingEdit)
{
    // After the first measure an item's text is changed behind the list's back: the cached box
    // shows until an operation that can change the size marks the layout stale.
    struct Case
    {
        const char* name;
        std::function<void(MMathList&)> edit;
        bool recomputes;
    };
    // Colour, underline and the answer mark must leave the cached box in place, while size, weight
    // and slant must drop it. The appended text is empty, so the changed box in that case shows
    // that the first item was measured afresh.
    const std::vector<Case> cases = {
        {"nothing", [](MMathList&) {}, false},
        {"colour", [](MMathList& l) { l.setColor(0xFF); }, false},
        {"underline", [](MMathList& l) { l.setUnderline(true); }, false},
        {"mark as answer", [](MMathList& l) { l.markAsAnswer(); }, false},
        {"font size", [](MMathList& l) { l.setFontSize(240); }, true},
        {"weight", [](MMathList& l) { l.setFontWeight(400); }, true},
        {"italic", [](MMathList& l) { l.setItalic(false); }, true},
        {"append", [](MMathList& l) { l.append(MMathObject("")); }, true},
        {"invalidate", [](MMathList& l) { l.invalidateLayout(false); }, true},
        {"reset style", [](MMathList& l) { l.resetStyle(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MMathList list = textList({"a"});
        const MBoxSize first = list.measure();
        list.itemAt(0)->setText("a much longer text");
        EXPECT_EQ(list.measure(), first);
        c.edit(list);
        EXPECT_EQ(list.measure() != first, c.recomputes);
    }
}

// Copies put into an empty list form the same row as the source, so the source's box can be taken
// over. A list that already has items must drop its own box: measured with "x" alone, it has to
// grow to the width of "x" plus that of "abc".
TEST(MathList, AppendCopiesTakesTheCacheOnlyIntoAnEmptyList)
{
    MMathList other = textList({"abc"});
    const MBoxSize box = other.measure();

    MMathList empty;
    empty.appendCopies(other);
    empty.itemAt(0)->setText("a much longer text");
    EXPECT_EQ(empty.measure(), box);

    MMathList full = textList({"x"});
    full.measure();
    full.appendCopies(other);
    EXPECT_EQ(full.measure().width(), textWidth("x") + box.width());
}

TEST(MathList, CopiesOwnTheirItemsAndMovesEmptyTheSource)
{
    MMathList a = textList({"one", "two"});
    MMathList b(a);
    b.itemAt(0)->setText("changed");
    EXPECT_EQ(str(a.itemAt(0)->text()), "one");
    EXPECT_TRUE(a != b);

    MMathList c(std::move(b));
    EXPECT_EQ(b.count(), 0);
    EXPECT_EQ(c.count(), 2);

    // Assigning a list its own line keeps the line's items.
    MMathList stacked;
    stacked.appendLine(textList({"l1"}));
    // The right-hand side lives inside the list being assigned, so the old items must not be
    // released before the new ones have been copied.
    stacked = *stacked.singleVerticalList()->lineAt(0);
    EXPECT_EQ(lineTexts(stacked), std::vector<std::string> {"l1"});

    c = a;
    EXPECT_TRUE(c == a);
    // Appending a list to itself has to fix the number of items to copy before the list grows,
    // otherwise the loop would chase its own additions. Two items become four.
    c.appendCopies(c);
    EXPECT_EQ(lineTexts(c), std::vector<std::string> {"one|two|one|two"});
}

// Each step takes the item's text hash minus three times the running value, so hashes A, B and D
// combine to D - 3B + 9A. The weight depends on the position, which is why swapping the first two
// items changes the result. The sum is unsigned so that overflow wraps.
TEST(MathList, HashFollowsTheItemsInOrder)
{
    MMathList list = textList({"a", "bc", "d"});
    quint32 h = 0;
    for (const char* t : {"a", "bc", "d"})
        h = quint32(textHash(t)) - 3u * h;
    EXPECT_EQ(list.hashCode(), qint32(h));
    EXPECT_NE(textList({"bc", "a", "d"}).hashCode(), list.hashCode());
}

// For two items markup() is empty even though hasMarkup() is true. delimitedMarkup() joins the
// items' own delimited forms in order, with nothing between them.
TEST(MathList, MarkupOfOneItemOnlyDelimitedMarkupOfAll)
{
    MMathList two;
    two.append(expr("x+1"));
    two.append(expr("y"));
    EXPECT_TRUE(two.hasMarkup(MarkupFormat::Latex));
    EXPECT_TRUE(two.markup(MarkupFormat::Latex).isEmpty());
    EXPECT_EQ(str(two.delimitedMarkup(DelimitedForm::Latex)),
        str(two.itemAt(0)->delimitedMarkup(DelimitedForm::Latex))
            + str(two.itemAt(1)->delimitedMarkup(DelimitedForm::Latex)));
    EXPECT_FALSE(two.delimitedMarkup(DelimitedForm::Latex).isEmpty());

    MMathList one(expr("x+1"));
    EXPECT_EQ(str(one.markup(MarkupFormat::AsciiMath)), str(one.itemAt(0)->markup(MarkupFormat::AsciiMath)));
    EXPECT_FALSE(one.markup(MarkupFormat::AsciiMath).isEmpty());

    // Text is written as escaped HTML in its own style.
    MMathList text = textList({"a < b"});
    text.setColor(0xFF);
    EXPECT_EQ(str(text.delimitedMarkup(DelimitedForm::Latex)), "<span style=\"color:red\">a &lt; b</span>");
}

TEST(MathList, QueriesLookIntoItemsAndStackedLines)
{
    MMathList list = textList({"Solve "});
    EXPECT_FALSE(list.containsMath());
    list.append(expr("x^2"));
    EXPECT_TRUE(list.containsMath());
    EXPECT_FALSE(list.hasIllegalItem());
    EXPECT_EQ(list.singleExpression(), nullptr);

    MMathList stacked;
    stacked.appendLine(textList({"words"}));
    EXPECT_FALSE(stacked.containsMath());
    stacked.appendLine(MMathList(expr("x^2")));
    EXPECT_TRUE(stacked.containsMath());
    EXPECT_EQ(stacked.containsKind(MExpression::Power), list.containsKind(MExpression::Power));

    MMathList single(expr("2x"));
    EXPECT_NE(single.singleExpression(), nullptr);
    MMathList illegal(MMathObject(MExpression("x|y")));
    EXPECT_TRUE(illegal.hasIllegalItem());
}

// Item 0 is text, item 1 an expression and item 2 the whole stack, which appendCopies() brings in
// as one item. A colour and a delimiter are set so that losing either on the way would show.
TEST(MathList, StoredRecordRoundTripsEveryItemKind)
{
    MMathList list = textList({"Solve "});
    list.append(expr("3x+2"));
    MMathList stacked;
    stacked.appendLine(textList({"first"}));
    stacked.appendLine(MMathList(expr("y^2")));
    stacked.singleVerticalList()->setDelimiter(MVerticalList::LeftBrace);
    list.appendCopies(stacked);
    list.itemAt(0)->setColor(0x123456);

    const QByteArray bytes = store(list);
    std::unique_ptr<MMathList> back = load(bytes);
    ASSERT_TRUE(back);
    // Before comparing: comparing gives each expression item its simplified copy, which is stored too.
    EXPECT_EQ(store(*back), bytes);
    EXPECT_TRUE(*back == list);
    EXPECT_EQ(back->itemAt(0)->colour(), 0x123456);
    ASSERT_NE(back->itemAt(2)->verticalList(), nullptr);
    EXPECT_EQ(back->itemAt(2)->verticalList()->delimiter(), MVerticalList::LeftBrace);
}

TEST(MathList, DamagedRecordsRaise)
{
    MMathList list = textList({"a"});
    const QByteArray good = store(list);
    // The class record ("MMathList") comes first; the version follows it.
    const int versionAt = good.indexOf("MMathList") + 9;
    QByteArray future = good;
    future[versionAt] = 2;
    EXPECT_THROW(load(future), MLoadingFutureVersionException);

    // A count far beyond the bytes left.
    QByteArray huge = good.left(versionAt + 4);
    huge.append(QByteArray::fromHex("ffff40420f00"));
    EXPECT_THROW(load(huge), MArchiveEndOfFile);

    // An item of another class.
    MVerticalList notAnItem;
    // Written by hand in the order of the list's record: class, version, element count, items. The
    // count is right and the object is complete, so the class of the item is what makes the read
    // fail.
    QByteArray foreign = testsupport::storeBytes([&](CArchive& ar) {
        ar.WriteClass(MMathList::staticRuntimeClass());
        ar.writeInt32(1);
        ar.writeElementCount(1);
        ar.writeObject(&notAnItem);
    });
    EXPECT_THROW(load(foreign), MArchiveUnexpectedClass);

    // Cut short inside an item.
    EXPECT_THROW(load(good.left(good.size() - 3)), MArchiveException);
}

// appendLine() turns a plain row into a stack when needed: the existing items become the first
// line and the new list the next. An empty list gets no blank line in front.
TEST(MathList, AppendLineAndLineAtRestructureIntoStackedLines)
{
    MMathList empty;
    empty.appendLine(textList({"new"}));
    EXPECT_EQ(lineTexts(empty), std::vector<std::string> {"new"});
    EXPECT_NE(empty.singleVerticalList(), nullptr);

    MMathList one = textList({"old"});
    one.appendLine(textList({"new"}));
    EXPECT_EQ(lineTexts(one), (std::vector<std::string> {"old", "new"}));
    one.appendLine(textList({"third"}));
    EXPECT_EQ(lineTexts(one), (std::vector<std::string> {"old", "new", "third"}));

    MMathList two = textList({"a", "b"});
    MMathList* line = two.lineAt(2);
    ASSERT_NE(line, nullptr);
    line->append(MMathObject("c"));
    EXPECT_EQ(lineTexts(two), (std::vector<std::string> {"a|b", "", "c"}));
    EXPECT_EQ(two.lineAt(-1), nullptr);
}

// Text is cut at spaces and line feeds, and the space at a cut is dropped: "aaaa bbbb cccc" with
// room for two words gives "aaaa bbbb" and "cccc". A word wider than the limit stays uncut on a
// line of its own.
TEST(MathList, WrapToWidthBreaksAtWordsLineFeedsAndOverflows)
{
    const int word = textWidth("aaaa");
    const int twoWords = textWidth("aaaa bbbb");
    struct Case
    {
        const char* name;
        std::vector<const char*> items;
        int width;
        std::vector<std::string> lines;
    };
    // A line feed at the very end adds no empty line, while two in a row leave a line holding one
    // space. When the second item is carried over, "aaaa " keeps its trailing space because the
    // break falls between items. Zero width must still come to an end, with one word per line.
    const std::vector<Case> cases = {
        {"fits", {"aaaa ", "bbbb"}, twoWords + 200, {"aaaa |bbbb"}},
        {"last item a line feed", {"aaaa\n"}, twoWords, {"aaaa"}},
        {"breaks after a word", {"aaaa bbbb cccc"}, twoWords + 10, {"aaaa bbbb", "cccc"}},
        {"word wider than the line", {"aaaa bbbbbbbbbbbbbbbb cc"}, word + 10,
            {"aaaa", "bbbbbbbbbbbbbbbb", "cc"}},
        {"two line feeds", {"aaaa\n\nbbbb"}, twoWords * 3, {"aaaa", " ", "bbbb"}},
        {"line feed starts a line", {"aaaa", "\nbbbb"}, twoWords * 3, {"aaaa", "bbbb"}},
        {"second item carried over", {"aaaa ", "bbbbbbbb"}, word + 300, {"aaaa ", "bbbbbbbb"}},
        {"zero width", {"aa bb"}, 0, {"aa", "bb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MMathList list;
        for (const char* t : c.items)
            list.append(MMathObject(t));
        list.wrapToWidth(c.width, nullptr);
        EXPECT_EQ(lineTexts(list), c.lines);
    }
}

TEST(MathList, WrapKeepsItemsThatFitAndOverflowsUnbreakableMaths)
{
    MMathList list = textList({"Find "});
    list.append(expr("x+1"));
    const MMathList before(list);
    list.wrapToWidth(100000, nullptr);
    EXPECT_EQ(list.singleVerticalList(), nullptr);
    EXPECT_TRUE(list == before);

    // A wide item that is not text goes alone on its own line.
    MMathList stacked;
    stacked.appendLine(textList({"a rather long line of text"}));
    MMathList wide = textList({"x "});
    wide.appendCopies(stacked);
    wide.append(MMathObject("y"));
    // The limit has room for "x y" but not for the long stacked text, so the stack ends up between
    // two text lines: "x", the stack, "y".
    wide.wrapToWidth(textWidth("x y") + 10, nullptr);
    const MVerticalList* lines = wide.singleVerticalList();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->lineCount(), 3);
    EXPECT_NE(lines->lineAt(1)->singleVerticalList(), nullptr);
}

TEST(MathList, JoinWithAndReadsAsAnEnumeration)
{
    struct Case
    {
        std::vector<const char*> items;
        const char* joined;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"1"}, "1"},
        {{"1", "2"}, "1 and 2"},
        {{"1", "2", "3"}, "1, 2 and 3"},
        {{"1", "2", "3", "4"}, "1, 2, 3 and 4"},
    };
    for (const Case& c : cases) {
        MVerticalList items;
        for (const char* t : c.items)
            items.addLine(MMathObject(t));
        const MMathList joined = joinWithAnd(items, 100000);
        std::string text;
        for (int i = 0; i < joined.count(); ++i)
            text += str(joined.itemAt(i)->text());
        EXPECT_EQ(text, c.joined);
    }
    MVerticalList three;
    for (const char* t : {"1", "2", "3"})
        three.addLine(MMathObject(t));
    EXPECT_EQ(lineTexts(joinWithAnd(three, 100000)), std::vector<std::string> {"1|, |2| |and |3"});
}

TEST(MathList, JoinWithAndBreaksBetweenPiecesOnly)
{
    MVerticalList items;
    for (const char* t : {"alpha", "beta", "gamma"})
        items.addLine(MMathObject(t));
    // Room for "alpha, beta " and for "and gamma", not for "and " after "beta ".
    const int width = std::max(textWidth("alpha, beta "), textWidth("and gamma")) + 5;
    // Guards the premise of the next check: if "and " still fitted after "beta ", a break in front
    // of it would not prove that "and " is kept together with "gamma".
    ASSERT_GT(textWidth("alpha, beta and "), width);
    EXPECT_EQ(
        lineTexts(joinWithAnd(items, width)), (std::vector<std::string> {"alpha|, |beta| ", "and |gamma"}));
    // Far too narrow: every piece on its own line, leading spaces removed.
    MVerticalList spaced;
    spaced.addLine(MMathObject("x"));
    spaced.addLine(MMathObject("  y"));
    EXPECT_EQ(lineTexts(flowPieces(spaced, 1)), (std::vector<std::string> {"x", "y"}));
}

// The ink rectangle counts y upwards from the baseline, so top is positive and bottom near zero.
// measureInk() turns it into a box: a top of 180 and a bottom of -2 would give height 182 and
// depth 2. The width runs from the origin, so space left of the glyph is included.
TEST(MathList, InkLiesInsideTheBoxOfText)
{
    MMathList list = textList({"H"});
    const MBoxSize box = list.measure();
    const MIntRect ink = list.inkRect();
    // "H" stands on the baseline and is shorter than the line's ascent.
    EXPECT_GE(ink.left, 0);
    EXPECT_LE(ink.right, box.width());
    EXPECT_GT(ink.top, 0);
    EXPECT_LT(ink.top, box.ascent());
    EXPECT_NEAR(ink.bottom, 0, 3);
    const MBoxSize inkBox = list.measureInk();
    EXPECT_EQ(inkBox.width(), ink.right);
    EXPECT_EQ(inkBox.height(), ink.top - ink.bottom);
    EXPECT_EQ(inkBox.depth(), -ink.bottom);

    EXPECT_EQ(MMathList().measureInk(), MBoxSize());
    EXPECT_EQ(textList({"   "}).inkRect(), MIntRect());
}

// Ink boxes are kept per thread by the list's record: a kept box must never answer for a list
// that differs only in style, and every thread must find the boxes a fresh picture gives.
TEST(MathList, KeptInkFollowsTheStyleAndAgreesAcrossThreads)
{
    // The text is the same each time, so a difference in ink comes from the style. Each later list
    // differs from the first in one property: weight, size or slant.
    auto styled = [](int weight, int size, bool italic) {
        MMathList list = textList({"Wf"});
        list.setFontWeight(weight);
        list.setFontSize(size);
        list.setItalic(italic);
        return list;
    };
    // The last is too large for the picture a thread keeps for labels.
    const std::vector<MMathList> lists {styled(400, 0, false), styled(700, 0, false), styled(400, 480, false),
        styled(400, 0, true), styled(400, 1600, false)};
    std::vector<MBoxSize> first;
    for (const MMathList& list : lists)
        first.push_back(list.measureInk());
    for (size_t i = 1; i < first.size(); ++i)
        EXPECT_NE(first[i], first[0]) << i;
    // Again in reverse, after the others were measured in between.
    for (size_t i = lists.size(); i-- > 0;)
        EXPECT_EQ(lists[i].measureInk(), first[i]) << i;

    std::vector<MBoxSize> elsewhere[2];
    {
        std::thread a([&] {
            for (const MMathList& list : lists)
                elsewhere[0].push_back(MMathList(list).measureInk());
        });
        std::thread b([&] {
            // Goes through the lists backwards, so the two threads fill their kept boxes in
            // different orders. Inserting at the front restores list order for the comparison
            // after the joins.
            for (size_t i = lists.size(); i-- > 0;)
                elsewhere[1].insert(elsewhere[1].begin(), MMathList(lists[i]).measureInk());
        });
        a.join();
        b.join();
    }
    EXPECT_EQ(elsewhere[0], first);
    EXPECT_EQ(elsewhere[1], first);
}

// Trimming stops at the first item here: "  a " loses its two leading spaces but keeps the
// trailing one, and " b" keeps its leading space. An expression in first place stays in the list.
TEST(MathList, TrimLeadingSpacesTouchesOnlyLeadingText)
{
    MMathList list = textList({"  a ", " b"});
    list.trimLeadingSpaces();
    EXPECT_EQ(lineTexts(list), std::vector<std::string> {"a | b"});
    MMathList maths(expr("x"));
    maths.trimLeadingSpaces();
    EXPECT_EQ(maths.count(), 1);
}

} // namespace

} // namespace test_mmathlist
