/*
 * Exercises stacked lines of maths: measuring, painting, delimiters, markup, wrapping, equality
 * and archive records. A typical case builds a stack from plain texts, changes one property and
 * compares the result with widths measured through the same font calls, so the expectations follow
 * the font. Painting cases render into a QImage and compare it with another rendering or a stored
 * picture. Archive cases go through bytes in memory, written by the class itself or field by field
 * for older record versions. Layout positions are 15 units to a pixel with y growing upwards,
 * which is why drawing starts at a negative y.
 */
#include "notation/mverticallist.h"

#include "archivesupport.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "goldenimage.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_mverticallist {

namespace {

// The length is passed explicitly, so the copy does not depend on a terminating zero, and gtest
// can compare and print the result as a std::string.
std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// Each text becomes one line holding one object. An empty list gives a stack without lines, which
// the markup test relies on.
MVerticalList stackOf(std::initializer_list<const char*> lines)
{
    MVerticalList stack;
    for (const char* t : lines)
        stack.addLine(MMathObject(t));
    return stack;
}

// Joins the texts of a line's items, so a comparison sees what a line says and not how it is split
// into items.
std::vector<std::string> lineTexts(const MVerticalList& stack)
{
    std::vector<std::string> out;
    for (int i = 0; i < stack.lineCount(); ++i) {
        std::string line;
        const MMathList* l = stack.lineAt(i);
        for (int k = 0; k < l->count(); ++k)
            line += str(l->itemAt(k)->text());
        out.push_back(line);
    }
    return out;
}

// Measures without a painter, in layout units. Expected widths and wrapping limits are derived
// from this instead of being written as numbers that hold for one font.
int textWidth(const char* text)
{
    return MMathObject(text).measure(nullptr).width();
}

// Layout units per pixel on a 96 dpi image.
constexpr int kTwipsPerPixel = 15;

// The stack painted black on white with its first baseline 20 pixels below the ascent's top.
QImage render(const MVerticalList& stack)
{
    // The box is in layout units and the image in pixels, hence the division by 15. The height
    // gets 30 percent extra because a delimiter is drawn taller than the lines it encloses.
    const MBoxSize box = stack.measure();
    const int margin = 20;
    QImage image(box.width() / kTwipsPerPixel + 2 * margin,
        box.height() * 13 / 10 / kTwipsPerPixel + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    // 3780 dots per metre is 96 dpi, the resolution at which 15 layout units make one pixel. It is
    // set before the painter is opened on the image, so that the painter sees it.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    MIntPoint at(margin * kTwipsPerPixel, -(margin * kTwipsPerPixel + box.ascent() * 115 / 100));
    stack.draw(&painter, at, 0);
    return image;
}

// Columns [from, to) of an image hold ink.
bool hasInk(const QImage& image, int from, int to)
{
    // The range is clamped to the image, and a range that is empty after that holds no ink. Only
    // pixels darker than middle grey count, so a faint smoothed edge is not taken for a glyph.
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, from); x < std::min(to, image.width()); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// The stack's baseline is that of its first line: the height is 3 * 274 = 822 and the depth 58 + 2
// * 274 = 606, which leaves 216 above the baseline.
TEST(VerticalList, LinesStackWithTheirGapsAndTheWidestLineSetsTheWidth)
{
    MVerticalList stack = stackOf({"short", "a longer line", "mid"});
    MBoxSize box = stack.measure();
    // Text lines of the base font are 274 high and 58 deep.
    EXPECT_EQ(box, MBoxSize(textWidth("a longer line"), 3 * 274, 58 + 2 * 274));

    // Three lines have two gaps between them, so 60 units are added. They lie below the first
    // baseline and go into height and depth alike; the ascent stays 216.
    stack.setLineGap(30);
    box = stack.measure();
    EXPECT_EQ(box.height(), 3 * 274 + 60);
    EXPECT_EQ(box.depth(), 58 + 2 * 274 + 60);
    EXPECT_EQ(box.ascent(), 216);

    // Without lines the box is the default one, with no font height reserved.
    EXPECT_EQ(MVerticalList().measure(), MBoxSize());
}

// Measuring and painting must give one box, or whatever follows the stack in a line would be
// placed wrongly. Kind 0 has no delimiter; the other kinds must make the box wider than the lines
// alone.
TEST(VerticalList, PaintingMatchesMeasuringAndMovesPastTheStack)
{
    for (int kind : {0, 1, 4, 5, 10}) {
        SCOPED_TRACE(kind);
        MVerticalList stack = stackOf({"one", "two"});
        stack.setDelimiter(kind);
        const MBoxSize measured = stack.measure();
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        setupPainter(&painter, 0, 1.0);
        MIntPoint at(300, -600);
        // The position is passed by reference and moved: x ends at 300 plus the measured width,
        // ready for the next object.
        EXPECT_EQ(stack.draw(&painter, at, 0), measured);
        EXPECT_EQ(at.x, 300 + measured.width());
        if (kind != 0)
            EXPECT_GT(measured.width(), textWidth("one"));
    }
}

TEST(VerticalList, BracesCoverTheLines)
{
    MVerticalList stack = stackOf({"Hx", "Hy", "Hz"});
    // The stack is copied into the list, so this rectangle is taken without braces and the later
    // change of delimiter does not touch it.
    const MIntRect lineInk = MMathList {MMathObject(stack)}.inkRect();
    stack.setDelimiter(MVerticalList::Braces);
    const MIntRect ink = MMathList {MMathObject(stack)}.inkRect();
    // The braces' glyph box is 15 percent taller than the stack, which puts their ink over the
    // lines' ink from the top letter to the bottom one.
    EXPECT_GE(ink.top, lineInk.top);
    EXPECT_LE(ink.bottom, lineInk.bottom);
    // In an ink rectangle top is the larger number, so both differences are positive. The bound of
    // 1.3 lets the braces reach past the letters but fails if they are scaled far too tall.
    EXPECT_LT(double(ink.top - ink.bottom) / (lineInk.top - lineInk.bottom), 1.3);
    EXPECT_GT(ink.right, lineInk.right);
}

// The stack painted black on white at a fixed place of a fixed image, x in layout units.
QImage renderAt(const MVerticalList& stack, int x)
{
    // The image has one fixed size whatever the stack measures, so two renderings can be compared
    // pixel by pixel.
    QImage image(240, 120, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    MIntPoint at(x, -600);
    stack.draw(&painter, at, 0);
    return image;
}

TEST(VerticalList, EachSideTakesItsOwnGlyph)
{
    // Kind 10 is "[" left and ")" right.  Drawn so that its lines start where those of a stack
    // with only ")" (kind 3) start, its right part matches that stack's; drawn where a stack with
    // only "[" (kind 8) is, its left part matches that one's.
    const MVerticalList lines = stackOf({"a", "b"});
    auto withDelimiter = [&](int kind) {
        MVerticalList s(lines);
        s.setDelimiter(kind);
        return s;
    };
    // Three stacks share the same lines, so a difference between their images comes from the
    // delimiters.
    const MVerticalList mixed = withDelimiter(MVerticalList::BracketParenthesis);
    // The width that the left bracket adds to the bare lines. Drawing a stack with that bracket at
    // linesX - leftWidth puts its lines at linesX.
    const int leftWidth
        = withDelimiter(MVerticalList::LeftBracket).measure().width() - lines.measure().width();
    ASSERT_GT(leftWidth, 0);
    const int linesX = 900;
    const int linesColumn = linesX / kTwipsPerPixel;
    // The images are cut where the lines begin: 900 / 15 gives column 60, so the left part is
    // columns 0 to 59 and holds the left glyph, while the right part holds the lines and the right
    // glyph.
    auto left = [&](const QImage& i) { return i.copy(0, 0, linesColumn, i.height()); };
    auto right = [&](const QImage& i) { return i.copy(linesColumn, 0, i.width() - linesColumn, i.height()); };

    const QImage mixedImage = renderAt(mixed, linesX - leftWidth);
    EXPECT_EQ(
        left(mixedImage), left(renderAt(withDelimiter(MVerticalList::LeftBracket), linesX - leftWidth)));
    EXPECT_EQ(right(mixedImage), right(renderAt(withDelimiter(MVerticalList::RightParenthesis), linesX)));
    // Two blank halves would compare equal as well, so this makes sure that a left glyph was
    // painted at all.
    EXPECT_TRUE(hasInk(mixedImage, 0, linesColumn));
    // And they are not the other glyphs.
    EXPECT_NE(right(mixedImage), right(renderAt(withDelimiter(MVerticalList::Brackets), linesX - leftWidth)));
    EXPECT_NE(
        left(mixedImage), left(renderAt(withDelimiter(MVerticalList::Parentheses), linesX - leftWidth)));
}

TEST(VerticalList, GoldenStackWithALeftBrace)
{
    // Lines of unlike length behind a single brace show the alignment of the lines and the scaling
    // of the glyph in one picture. On a mismatch the message from the comparison is printed with
    // the failure.
    MVerticalList stack = stackOf({"2x, if x < 0", "0, if x = 0", "x + 1, otherwise"});
    stack.setDelimiter(MVerticalList::LeftBrace);
    QString message;
    EXPECT_TRUE(testsupport::matchesGolden(render(stack),
        testsupport::sourceDir() + "/tests/Common/notation/golden/stack_left_brace.png", &message))
        << message.toStdString();
}

// The form depends on the number of lines: none gives an empty string, one gives the bare line,
// and several are wrapped in V with an L for each line.
TEST(VerticalList, MarkupOfOneLineIsTheLineAndOfSeveralAStack)
{
    EXPECT_EQ(str(stackOf({}).delimitedMarkup(DelimitedForm::Latex)), "");
    MVerticalList one = stackOf({"only"});
    EXPECT_EQ(str(one.delimitedMarkup(DelimitedForm::Latex)), "only");

    // Text lines have the base font's ascent of 216: no offset.
    MVerticalList three = stackOf({"a", "b < c", "d"});
    EXPECT_EQ(str(three.delimitedMarkup(DelimitedForm::Latex)), "<V><L>a</L><L>b &lt; c</L><L>d</L></V>");
    // A stack of several lines has its markup in the delimited form alone; the undelimited call
    // gives an empty string.
    EXPECT_TRUE(three.markup(MarkupFormat::Latex).isEmpty());

    // A first line in a font twice the size rises above a text line: a negative offset.
    MVerticalList tall = stackOf({"a", "b"});
    tall.lineAt(0)->setFontSize(480);
    const std::string text = str(tall.delimitedMarkup(DelimitedForm::Latex));
    // The offset is the difference from a text line's ascent, in text line heights of 274. An
    // ascent of 432, for example, would give (216 - 432) / 274 = -0.79, written in the tag as
    // -.79.
    const double v = (216.0 - tall.measure().ascent()) / 274.0;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%.2f", v);
    std::string number(expected);
    // The assertion has to come before the erase, which drops the character after the sign and is
    // right only if that is the zero of "-0.".
    ASSERT_EQ(number.rfind("-0.", 0), 0u);
    number.erase(1, 1);
    EXPECT_EQ(text.substr(0, text.find('>') + 1), "<V" + number + ">");

    // Without an offset the stack is well-formed markup, its text escaped.
    QXmlStreamReader xml(three.delimitedMarkup(DelimitedForm::Latex).toQString());
    // The reader also reports its end after an error, so the loop stops on malformed input and the
    // error is asked for afterwards.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    EXPECT_TRUE(three.hasMarkup(MarkupFormat::AsciiMath));
    three.setDelimiter(MVerticalList::LeftBrace);
    EXPECT_FALSE(three.hasMarkup(MarkupFormat::AsciiMath));
    // The delimiter is taken away again so that the line gap is the one remaining reason for
    // having no AsciiMath markup.
    three.setDelimiter(0);
    three.setLineGap(10);
    EXPECT_FALSE(three.hasMarkup(MarkupFormat::AsciiMath));
}

// A carriage return with a line feed is one break, a blank line is kept as a single space, and a
// word too long for the width is cut into hyphenated pieces with no hyphen after the last. Empty
// text makes no line at all.
TEST(VerticalList, TextWrapsAtWordsNewlinesAndLongWords)
{
    struct Case
    {
        const char* name;
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const int twoWords = textWidth("ab cd");
    const std::vector<Case> cases = {
        {"crlf", "ab cd\r\nef", twoWords + 50, {"ab cd", "ef"}},
        {"word wrap", "ab cd ef", twoWords + 50, {"ab cd", "ef"}},
        {"blank line", "ab\n\ncd", twoWords, {"ab", " ", "cd"}},
        {"split word", "abcdefghijkl", textWidth("abcd") + 5, {"abcd-", "efgh-", "ijkl"}},
        {"empty", "", 1000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineTexts(MVerticalList(c.text, c.width)), c.lines);
    }
    // Narrower than any character: one character a line, never an endless run of empty lines.
    EXPECT_EQ(lineTexts(MVerticalList("ab", 1)), (std::vector<std::string> {"a-", "b"}));
}

TEST(VerticalList, LinesAreMadeOnRequestAndCopiedOut)
{
    MVerticalList stack;
    // Asking for a missing line gives null unless creation is requested, and a negative index
    // gives null even then.
    EXPECT_EQ(stack.lineAt(0), nullptr);
    EXPECT_EQ(stack.lineAt(-1, true), nullptr);
    ASSERT_NE(stack.lineAt(2, true), nullptr);
    EXPECT_EQ(stack.lineCount(), 3);
    stack.ensureLineCount(2);
    EXPECT_EQ(stack.lineCount(), 3);
    stack.lineAt(1)->append(MMathObject("mid"));
    MMathList out;
    EXPECT_TRUE(stack.copyLineTo(1, out));
    EXPECT_EQ(str(out.itemAt(0)->text()), "mid");
    EXPECT_FALSE(stack.copyLineTo(3, out));
}

TEST(VerticalList, EqualityAndHashIgnoreColourAndGap)
{
    MVerticalList a = stackOf({"p", "q"});
    MVerticalList b(a);
    // Colour and gap affect appearance and not meaning, so equality leaves them out. The delimiter
    // and the number of lines do count.
    b.setColor(0xFF);
    b.setLineGap(40);
    EXPECT_TRUE(a == b);
    b.setDelimiter(MVerticalList::Braces);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == stackOf({"p"}));

    // The hash is built from the line hashes alone: for two lines it is hash(q) - 3 * hash(p).
    // Unsigned arithmetic is used because it wraps, where signed overflow would be undefined.
    quint32 h = 0;
    for (int i = 0; i < a.lineCount(); ++i)
        h = quint32(a.lineAt(i)->hashCode()) - 3u * h;
    EXPECT_EQ(a.hashCode(), qint32(h));

    a.markAsAnswer();
    EXPECT_EQ(a.colour(), 255);
}

// The pointer read from the archive is owned by the result. Exceptions from reading pass through
// to the caller, which the test of a future version needs.
std::unique_ptr<MVerticalList> loadStack(const QByteArray& bytes)
{
    std::unique_ptr<MVerticalList> out;
    testsupport::loadBytes(bytes, [&](CArchive& ar) { out.reset(ar.readObjectOf<MVerticalList>()); });
    return out;
}

// A stack record of the given version written by hand: one line, then the fields that version has.
QByteArray handWritten(qint32 version, std::vector<qint32> fields)
{
    MMathList line {MMathObject("old")};
    return testsupport::storeBytes([&](CArchive& ar) {
        // The class header is written by the archive but the body by hand: version, line count,
        // the line, then the fields in order. This yields old records that the class's own storing
        // would not produce.
        ar.WriteClass(MVerticalList::staticRuntimeClass());
        ar.writeInt32(version);
        ar.writeElementCount(1);
        ar.writeObject(&line);
        for (qint32 f : fields)
            ar.writeInt32(f);
    });
}

TEST(VerticalList, StoredRecordsOfEveryVersion)
{
    MVerticalList stack = stackOf({"a", "b"});
    stack.setDelimiter(MVerticalList::LeftBrace);
    stack.setColor(0x00FF00);
    stack.setLineGap(25);
    const QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) { ar.writeObject(&stack); });
    std::unique_ptr<MVerticalList> back = loadStack(bytes);
    ASSERT_TRUE(back);
    // Equality ignores colour and gap, so a loss of either would go unnoticed here; they are
    // compared separately below.
    EXPECT_TRUE(*back == stack);
    EXPECT_EQ(back->colour(), 0x00FF00);
    EXPECT_EQ(back->lineGap(), 25);

    // Version 1 ends after the lines, version 2 adds delimiter and colour, and version 3 adds the
    // gap. Fields that a record lacks must load as 0.
    struct Case
    {
        qint32 version;
        std::vector<qint32> fields;
        int delimiter, colour, gap;
    };
    const Case cases[] = {
        {1, {}, 0, 0, 0},
        {2, {4, 0xFF}, 4, 0xFF, 0},
        {3, {9, 7, 12}, 9, 7, 12},
        // A delimiter kind that does not exist is none.
        {3, {99, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::unique_ptr<MVerticalList> s = loadStack(handWritten(c.version, c.fields));
        ASSERT_TRUE(s);
        EXPECT_EQ(lineTexts(*s), std::vector<std::string> {"old"});
        EXPECT_EQ(s->delimiter(), c.delimiter);
        EXPECT_EQ(s->colour(), c.colour);
        EXPECT_EQ(s->lineGap(), c.gap);
    }
    // Version 4 is above the newest one that is read. It has to be refused, since its layout is
    // unknown to the reader.
    EXPECT_THROW(loadStack(handWritten(4, {0, 0, 0})), MLoadingFutureVersionException);
}

TEST(VerticalList, BracketTextJoinsLinesAndRefusesDelimiters)
{
    MVerticalList stack = stackOf({"one [x]", "two"});
    // An opening bracket in the text is escaped and the closing one is left alone. CR LF stands
    // between lines, with none after the last.
    EXPECT_EQ(str(stack.toBracketText()), "one \\[x]\r\ntwo");
    EXPECT_TRUE(stack.canWriteBracketText());
    // The plain text form has no way to express a delimiter, so a stack with one reports that it
    // cannot be written instead of losing it.
    stack.setDelimiter(MVerticalList::Parentheses);
    EXPECT_FALSE(stack.canWriteBracketText());
    EXPECT_TRUE(MVerticalList().canWriteBracketText());
}

TEST(VerticalList, AClippedPainterSkipsOnlyLinesThatShowNothingInTheClip)
{
    // Lines of unlike heights and widths, so that some cross every band's edge.
    MVerticalList stack;
    const std::unique_ptr<MMathObject> fraction = MMathObject::fromLinearText(CString("(x+1)/(2y^2-3)"));
    ASSERT_NE(fraction, nullptr);
    for (int i = 0; i < 24; ++i) {
        if (i % 3 == 0)
            stack.addLine(*fraction);
        else
            stack.addLine(MMathObject(i % 3 == 1 ? "Take it" : "a wide line of words, x + 1"));
    }
    auto paint = [&stack](QPainter* painter, int shift) {
        setupPainter(painter, 0, 1.0);
        // Moving the viewport up by the shift makes pixel row y0 of the stack the first row of the
        // band image.
        painter->setViewport(painter->viewport().translated(0, -shift));
        MIntPoint at(45, -30);
        stack.draw(painter, at, 0);
    };
    // Each band painted with the clip and without it: the same image, so only skipped lines could
    // tell them apart.
    const int w = 260, h = stack.measure().height() / 15 + 10;
    // A text line is 274 / 15, about 18 pixels high. Bands of 3 rows lie inside a line, 17 is just
    // short of one, and 40 spans more than two, so the edges cut lines at many different heights.
    for (int rows : {3, 17, 40}) {
        QImage clipped(w, rows, QImage::Format_ARGB32);
        QImage full(w, rows, QImage::Format_ARGB32);
        for (int y0 = 0; y0 < h; y0 += rows) {
            clipped.fill(Qt::white);
            full.fill(Qt::white);
            {
                QPainter painter(&clipped);
                // The clip is set before the layout transform is installed, so the rectangle is in
                // image pixels. The inner blocks end each painter before the images are compared.
                painter.setClipRect(0, 0, w, rows);
                paint(&painter, y0);
            }
            {
                QPainter painter(&full);
                paint(&painter, y0);
            }
            EXPECT_EQ(clipped, full) << "rows " << y0 << " to " << y0 + rows;
        }
    }
}

// A list or a stack as long as its reader takes stores and reads back; one item more is refused
// when storing, so no file holds a record that will not open.
TEST(VerticalList, ListsAndStacksAtTheReadersCountStoreAndOneMoreIsRefused)
{
    // With extra 0 both records have exactly the greatest count and must survive a round trip;
    // with extra 1 storing must throw, so nothing is left to read back.
    for (int extra : {0, 1}) {
        MMathList items;
        for (int i = 0; i < MMathList::maxStoredItems + extra; ++i)
            items.append(MMathObject("x"));
        MVerticalList lines;
        for (int i = 0; i < MVerticalList::maxStoredLines + extra; ++i)
            lines.addLine(MMathObject("x"));
        for (const CObject* record :
            {static_cast<const CObject*>(&items), static_cast<const CObject*>(&lines)}) {
            SCOPED_TRACE(extra);
            if (extra) {
                EXPECT_THROW(testsupport::storeBytes([&](CArchive& ar) { ar.writeOwnedObject(record); }),
                    MArchiveTooMany);
                continue;
            }
            const QByteArray bytes
                = testsupport::storeBytes([&](CArchive& ar) { ar.writeOwnedObject(record); });
            std::unique_ptr<CObject> read;
            testsupport::loadBytes(bytes, [&](CArchive& ar) { read.reset(ar.readOwnedObject()); });
            // The record is read through the common base class, so its type decides which count to
            // check. A null result matches neither cast and is reported as a failure.
            if (auto* list = dynamic_cast<MMathList*>(read.get()))
                EXPECT_EQ(list->count(), MMathList::maxStoredItems);
            else if (auto* stack = dynamic_cast<MVerticalList*>(read.get()))
                EXPECT_EQ(stack->lineCount(), MVerticalList::maxStoredLines);
            else
                ADD_FAILURE() << "nothing read";
        }
    }
}

} // namespace

} // namespace test_mverticallist
