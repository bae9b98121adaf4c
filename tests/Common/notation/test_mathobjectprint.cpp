/*
 * Exercises one inline item, either text or maths, from its markup through drawing and storage to
 * line splitting. Small helpers build an item from linear text, paint it onto an image, or send it
 * through an archive held in memory. The tests then compare strings, pixel counts, restored fields
 * or a separate width measurement. Archive records are also written field by field, so their order
 * must match what the item's reader expects for each version.
 */
#include "notation/mmathobject.h"

#include "archivesupport.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "notation/mmathlist.h"
#include "notation/mverticallist.h"

#include <QImage>
#include <QPainter>

#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace test_mathobjectprint {

namespace {

std::string str(const CString& s)
{
    // The length is passed explicitly, so a zero byte inside the text would not cut the comparison
    // short.
    return std::string(s.constData(), size_t(s.length()));
}

MMathObject maths(const char* linear)
{
    // A parse failure is recorded but does not stop the test: ASSERT needs a void function, so an
    // empty object is returned and the checks that follow still run.
    std::unique_ptr<MMathObject> item = MMathObject::fromLinearText(linear);
    EXPECT_TRUE(item) << linear;
    return item ? *item : MMathObject();
}

TEST(MathObjectPrint, StyleDecidesMarkupAndItsSpan)
{
    // This is the baseline for the comparisons below. It must not be empty, or two missing markups
    // would compare as equal.
    const CString plainLatex = maths("x+1").delimitedMarkup(DelimitedForm::Latex);
    ASSERT_FALSE(plainLatex.isEmpty());

    MMathObject base = maths("x+1");
    // 240 is the base size: it gives the same font as baseFont() and adds no span around the
    // markup.
    base.setFontSize(240);
    EXPECT_EQ(str(base.delimitedMarkup(DelimitedForm::Latex)), str(plainLatex));
    EXPECT_FALSE(base.markup(MarkupFormat::Latex).isEmpty());
    EXPECT_EQ(base.styleFont(), baseFont());

    MMathObject larger = maths("x+1");
    larger.setFontSize(300);
    // Sizes count twentieths of a point, so 300 / 20 gives the 15pt in the span.
    EXPECT_EQ(str(larger.delimitedMarkup(DelimitedForm::Latex)),
        "<span style=\"font-size:15pt\">" + str(plainLatex) + "</span>");
    // Bare markup has no span to carry the size, so it comes back empty although the delimited
    // form exists.
    EXPECT_TRUE(larger.markup(MarkupFormat::Latex).isEmpty());
    EXPECT_EQ(larger.styleFont().pixelSize(), 300);

    MMathObject bold = maths("x+1");
    bold.setWeight(700);
    // Weight rules out AsciiMath but not LaTeX, so the Shorter form below has to come out as the
    // LaTeX one inside its span.
    EXPECT_FALSE(bold.hasMarkup(MarkupFormat::AsciiMath));
    EXPECT_TRUE(bold.hasMarkup(MarkupFormat::Latex));
    EXPECT_EQ(str(bold.delimitedMarkup(DelimitedForm::AsciiMath)), "");
    EXPECT_EQ(str(bold.delimitedMarkup(DelimitedForm::Shorter)),
        "<span style=\"font-weight:bold\">" + str(plainLatex) + "</span>");

    MMathObject italic = maths("x");
    italic.setItalic(true);
    // Italic maths has no LaTeX form at all, not even inside a span, unlike bold or resized maths.
    EXPECT_FALSE(italic.hasMarkup(MarkupFormat::Latex));
    EXPECT_EQ(str(italic.delimitedMarkup(DelimitedForm::Latex)), "");

    // Text carries every style; its markup is escaped HTML.
    MMathObject text("a<b [c]");
    text.setColor(0x00FF00);
    text.setItalic(true);
    text.setUnderline(true);
    EXPECT_TRUE(text.hasMarkup(MarkupFormat::AsciiMath));
    EXPECT_EQ(str(text.delimitedMarkup(DelimitedForm::Latex)),
        "<span style=\"color:#0F0;font-style:italic;text-decoration:underline\">a&lt;b [c]</span>");
    // Bracket text escapes the "[" so that it does not open a maths part when read again. The "]"
    // and the "<" stay as they are, since this is not HTML.
    EXPECT_EQ(str(text.toBracketText()), "a<b \\[c]");
}

TEST(MathObjectPrint, TheEmptyObjectPrintsItsErrorAndDrawsNothing)
{
    MMathObject empty;
    EXPECT_EQ(empty.kind(), MMathObject::EmptyKind);
    EXPECT_EQ(str(empty.text()), "ILLEGAL MMATHOBJECT (55.3)");
    EXPECT_EQ(empty.measure(nullptr), MBoxSize());
    EXPECT_EQ(str(empty.delimitedMarkup(DelimitedForm::Latex)), "Internal error 76.");
    EXPECT_EQ(str(empty.toBracketText()), "Internal error 76.");
    EXPECT_EQ(empty.hash(), 99);
    // Two empty objects do not compare equal, so a check for emptiness has to go through kind().
    EXPECT_FALSE(empty == MMathObject());
}

// Pixels of the image that are mostly of one channel.
int pixelsOf(const QImage& image, int (*channel)(QRgb))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The chosen channel must exceed 150 while the other two together stay under 100. A
            // pixel of (200, 40, 40) counts as red, since 80 < 100; white does not, since its
            // other two channels add up to 510. Faint pixels at the edges of letters drop out.
            if (channel(p) > 150 && qRed(p) + qGreen(p) + qBlue(p) - channel(p) < 100)
                ++n;
        }
    return n;
}

QImage paint(const MMathObject& item, QColor pen)
{
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    // 3780 dots per metre is 96 dpi, which keeps the size of the letters independent of the screen
    // the test runs on.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    // On a black ground, text drawn in black leaves no trace, so any coloured pixel comes from the
    // style or from the caller's pen.
    image.fill(Qt::black);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    if (pen != Qt::black)
        painter.setPen(pen);
    MIntPoint at(60, -450);
    item.draw(&painter, at, 0);
    // Drawing may switch the pen to the style's colour but must put the caller's pen back, or
    // whatever is painted next would take that colour.
    EXPECT_EQ(painter.pen().color(), pen);
    return image;
}

TEST(MathObjectPrint, StyleColourReplacesOnlyABlackPen)
{
    MMathObject red("HHHH");
    // Red sits in the lowest byte of a colour value, the reverse of the usual web order.
    red.setColor(0x0000FF);
    EXPECT_GT(pixelsOf(paint(red, Qt::black), qRed), 20);
    EXPECT_EQ(pixelsOf(paint(red, Qt::black), qBlue), 0);
    // A caller's own colour stays.
    EXPECT_GT(pixelsOf(paint(red, QColor(0, 0, 255)), qBlue), 20);
    EXPECT_EQ(pixelsOf(paint(red, QColor(0, 0, 255)), qRed), 0);
}

QByteArray storeItem(MMathObject& item)
{
    // writeObject puts a class header before the item's own fields. loadItem depends on it,
    // because readObjectOf creates the object from that header.
    return testsupport::storeBytes([&](CArchive& ar) { ar.writeObject(&item); });
}

std::unique_ptr<MMathObject> loadItem(const QByteArray& bytes)
{
    std::unique_ptr<MMathObject> out;
    // The caller owns the object that readObjectOf returns, so it goes straight into the
    // unique_ptr.
    testsupport::loadBytes(bytes, [&](CArchive& ar) { out.reset(ar.readObjectOf<MMathObject>()); });
    return out;
}

TEST(MathObjectPrint, RecordsOfEveryVersionAndHeldKind)
{
    // One text line and one maths line make the round trip cover a nested list with two kinds of
    // item.
    MVerticalList stack;
    stack.addLine(MMathObject("top"));
    stack.addLine(maths("x^2"));
    MMathObject item(stack);
    item.setColor(0x0A0B0C);
    item.setWeight(700);
    std::unique_ptr<MMathObject> back = loadItem(storeItem(item));
    ASSERT_TRUE(back);
    ASSERT_NE(back->verticalList(), nullptr);
    EXPECT_TRUE(*back == item);
    EXPECT_EQ(back->colour(), 0x0A0B0C);
    EXPECT_EQ(back->weight(), 700);

    // The record in place: version, kind, text, then the style of that version.
    auto record = [](qint32 version, std::vector<qint32> style) {
        return testsupport::storeBytes([&](CArchive& ar) {
            ar.WriteClass(MMathObject::staticRuntimeClass());
            ar.writeInt32(version);
            ar.writeInt32(MMathObject::Text);
            ar << CString("old");
            for (qint32 v : style)
                ar.writeInt32(v);
        });
    };
    // Version 1 ends after the text, so size and colour stay 0 and weight falls back to 400.
    std::unique_ptr<MMathObject> v1 = loadItem(record(1, {}));
    ASSERT_TRUE(v1);
    EXPECT_EQ(str(v1->text()), "old");
    EXPECT_EQ(v1->size(), 0);
    EXPECT_EQ(v1->colour(), 0);
    EXPECT_EQ(v1->weight(), 400);
    // Version 2 adds size and colour. The size may be stored negative and loses its sign: -300
    // loads as 300.
    std::unique_ptr<MMathObject> v2 = loadItem(record(2, {-300, 0xFF}));
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->size(), 300);
    EXPECT_EQ(v2->colour(), 0xFF);
    EXPECT_EQ(v2->weight(), 400);
    // A damaged size is cut at 1000 pt, and the item still measures to a sane box.
    for (qint32 damaged : {INT_MIN, INT_MAX, -20001, 1903260018}) {
        // At twenty units a point the limit is 20000, so -20001 lies just past it once the sign is
        // gone. INT_MIN has no positive counterpart in 32 bits, so plain negation would not do.
        std::unique_ptr<MMathObject> big = loadItem(record(2, {damaged, 0}));
        ASSERT_TRUE(big) << damaged;
        EXPECT_EQ(big->size(), MMathObject::kLargestSize) << damaged;
        const MBoxSize box = big->measure();
        EXPECT_GT(box.height(), 0) << damaged;
        EXPECT_LT(box.height(), 2 * MMathObject::kLargestSize) << damaged;
    }
    // A version above the known ones gets its own exception type, so a newer file can be told
    // apart from a damaged one.
    EXPECT_THROW(loadItem(record(4, {0, 0, 400, 0, 0})), MLoadingFutureVersionException);

    // A kind whose object this build cannot read ends the load instead of misreading what follows.
    const QByteArray equation = testsupport::storeBytes([](CArchive& ar) {
        ar.WriteClass(MMathObject::staticRuntimeClass());
        ar.writeInt32(3);
        ar.writeInt32(208);
        ar.writeInt32(0);
    });
    EXPECT_THROW(loadItem(equation), MArchiveEndOfFile);

    // A subscript is never a stack.
    const QByteArray stored = testsupport::storeBytes([&](CArchive& ar) { item.write(ar); });
    // These bytes come from write, without the class header that storeItem adds, because the
    // static read takes the fields directly. It must refuse the vertical list that the item holds.
    EXPECT_THROW(
        testsupport::loadBytes(stored, [](CArchive& ar) { MMathObject::read(ar); }), MArchiveEndOfFile);
}

TEST(MathObjectPrint, CopiesOwnTheirStackAndCompareByIt)
{
    MVerticalList stack;
    stack.addLine(MMathObject("a"));
    MMathObject item(stack);
    MMathObject copy(item);
    // The change goes in through the copy's list. If both objects shared one stack, the count in
    // item would become 2.
    copy.verticalList()->lineAt(0)->append(MMathObject("b"));
    EXPECT_EQ(item.verticalList()->lineAt(0)->count(), 1);
    EXPECT_FALSE(copy == item);
    copy = item;
    EXPECT_TRUE(copy == item);
    // Assigning an object a copy of what it holds.
    MMathObject outer(stack);
    outer.verticalList()->lineAt(0)->itemAt(0)->setText("inner");
    MMathObject inner(*outer.verticalList()->lineAt(0)->itemAt(0));
    // The assignment drops the stack that inner was copied from, and turns outer from a stack into
    // plain text.
    outer = inner;
    EXPECT_EQ(str(outer.text()), "inner");
    EXPECT_EQ(str(MMathObject(stack).text()), "(VERTICAL LIST)");
}

// At every width the first piece is the longest run of whole words that fits: the next word would
// not, whatever kerning and shaping do at the cut.
TEST(MathObjectPrint, SplitToWidthTakesTheLongestRunOfWordsThatFits)
{
    // Pairs such as "We" and "VA" may be kerned and "ffi" may become a ligature, so a run's width
    // need not be the sum of its letters' widths.
    const std::string text
        = "We Wave at VAT officers, ffi fjord; 1,234 naive llamas quickly jump over Tom's lazy dog";
    for (const bool italic : {false, true}) {
        MMathObject item(text.c_str());
        item.setItalic(italic);
        const QFont font = item.styleFont();
        const auto widthOf = [&font](const std::string& s) {
            MIntPoint origin(0, 0);
            // With a null painter the call only measures. The whole run is measured at once, so
            // the split is not judged by added-up word widths.
            return drawTextBox(nullptr, font, QString::fromStdString(s), origin, true).width();
        };
        const int whole = widthOf(text);
        int splits = 0;
        // Staying below the full width means the text never fits whole, so a successful split must
        // give both pieces.
        for (int width = 1; width < whole; width += 13) {
            SCOPED_TRACE(std::to_string(width) + (italic ? " italic" : ""));
            std::unique_ptr<MMathObject> first;
            std::unique_ptr<MMathObject> rest;
            if (!item.splitToWidth(width, first, rest, false))
                continue;
            ++splits;
            ASSERT_TRUE(first && rest);
            const std::string head = str(first->text());
            const std::string tail = str(rest->text());
            EXPECT_LE(widthOf(head), width);
            EXPECT_EQ(head + " " + tail, text);
            // Adds the next word back to the head. If the tail is a single word, find gives npos
            // and the result is the whole text, which the loop bound already makes too wide.
            const std::string longer = head + " " + tail.substr(0, tail.find(' '));
            if (longer != text)
                EXPECT_GT(widthOf(longer), width);
        }
        // Widths too narrow for the first word are skipped above, so this makes sure the checks
        // really ran.
        EXPECT_GT(splits, 20);
    }
}

TEST(MathObjectPrint, SplitToWidthCutsTextAfterWholeWords)
{
    auto width = [](const char* t) { return MMathObject(t).measure(nullptr).width(); };
    struct Case
    {
        const char* name;
        const char* text;
        int width;
        bool atLeastOneWord;
        bool split;
        const char* first;
        const char* rest;
    };
    const int ab = width("aa bb");
    // A null column means that piece stays unset. With "aa bb cc" at ab + 5, "aa bb" takes ab, the
    // 5 left over cannot hold a space and "cc", and so "cc" becomes the rest. Text that fits whole
    // counts as split, with no rest.
    const Case cases[] = {
        {"fits", "aa bb", ab + 1, false, true, "aa bb", nullptr},
        {"after the last word that fits", "aa bb cc", ab + 5, false, true, "aa bb", "cc"},
        {"long word", "aaaaaaaaaa", 10, false, false, nullptr, nullptr},
        {"long word taken", "aaaaaaaaaa", 10, true, true, "aaaaaaaaaa", nullptr},
        {"first word taken", "aaaaaaaa bb", 10, true, true, "aaaaaaaa", "bb"},
        {"first word after spaces", "  aaaaaaaa bb", 10, true, true, "  aaaaaaaa", "bb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MMathObject item(c.text);
        item.setUnderline(true);
        std::unique_ptr<MMathObject> first;
        std::unique_ptr<MMathObject> rest;
        EXPECT_EQ(item.splitToWidth(c.width, first, rest, c.atLeastOneWord), c.split);
        // The "-" stands for a null piece, which keeps it distinct from a piece with empty text.
        EXPECT_EQ(first ? str(first->text()) : "-", c.first ? c.first : "-");
        EXPECT_EQ(rest ? str(rest->text()) : "-", c.rest ? c.rest : "-");
        // The pieces keep the item's style.
        if (first)
            EXPECT_TRUE(first->underline());
    }
    std::unique_ptr<MMathObject> first;
    std::unique_ptr<MMathObject> rest;
    // Only text splits.
    MVerticalList stack;
    stack.addLine(MMathObject("wide words"));
    // Even with at least one word demanded, a stack is refused and the output pointer stays null.
    EXPECT_FALSE(MMathObject(stack).splitToWidth(1, first, rest, true));
    EXPECT_FALSE(first);
}

} // namespace

} // namespace test_mathobjectprint
