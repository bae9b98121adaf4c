/*
 * Checks how a styled run of text is stored, turned into a font, written as page markup and
 * painted. A run has text, style bits (1 bold, 2 italic, 4 underline, 8 overline), a size in
 * points, a family and a colour whose low byte is red. Storage tests send it through bytes and
 * compare with operator==; loading also changes Unicode symbols to font codes. Markup is compared
 * as strings and then handed to outside parsers. Drawing tests measure first, paint next, and
 * require both passes to agree.
 */
#include "notation/mfancytext.h"

#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"

#include "archivesupport.h"
#include "markupcheck.h"
#include "testsupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

namespace test_mfancytext {

namespace {

const char* const kTimes = "Times New Roman";

std::string utf8(const CString& text)
{
    return std::string(text.constData(), size_t(text.length()));
}

} // namespace

// The size -3 and colour -1 must come back as they are, because limiting a size is left to font().
// The other runs cover a character that markup escapes and multi-byte UTF-8.
TEST(FancyTextRecord, RoundTripKeepsEveryField)
{
    const MFancyText runs[] = {
        MFancyText("x < y", 0, 12, kTimes, 0),
        MFancyText("\xCE\xB1\xE2\x89\xA4 \xC3\xA9t\xC3\xA9", 15, 7, "Liberation Sans", 0x2AB5FC),
        MFancyText("", 8, -3, "", -1),
    };
    for (const MFancyText& original : runs) {
        MFancyText stored(original);
        MFancyText loaded;
        testsupport::loadRecord(loaded, testsupport::storeRecord(stored));
        EXPECT_TRUE(loaded == original) << utf8(original.text());
    }
}

// A round trip alone would still pass if writer and reader swapped two fields together, so the
// bytes themselves are pinned here.
TEST(FancyTextRecord, FieldOrderOnDisk)
{
    MFancyText run("a", 2, 14, "S", 0x0000FF);
    const QByteArray bytes = testsupport::storeRecord(run);
    // version, text, style, size, family, colour: the ints little-endian, strings length-prefixed.
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(bytes.left(4), testsupport::fromHex("01 00 00 00"));
    EXPECT_EQ(bytes.right(4), testsupport::fromHex("FF 00 00 00"));
    // Style 2 and size 14 (0x0E) must be neighbours in this order. They are searched for rather
    // than indexed, because their offset depends on how long the text before them is.
    EXPECT_TRUE(bytes.contains(testsupport::fromHex("02 00 00 00 0E 00 00 00")))
        << testsupport::toHex(bytes).toStdString();
}

// Loading is all or nothing: when it throws, the target keeps its old values. A loader that
// assigned members while reading would fail on the longest cut, where only the final byte of the
// colour is absent.
TEST(FancyTextRecord, FutureVersionAndShortRecordKeepTheRun)
{
    MFancyText source("abc", 1, 20, "Arial", 5);
    QByteArray bytes = testsupport::storeRecord(source);

    const MFancyText before("keep", 2, 9, kTimes, 7);
    MFancyText run(before);
    QByteArray future(bytes);
    // The version is little-endian, so changing its lowest byte turns version 1 into version 2 and
    // leaves the rest of the record well formed.
    future[0] = 2;
    EXPECT_THROW(testsupport::loadRecord(run, future), MLoadingFutureVersionException);
    EXPECT_TRUE(run == before);

    for (int cut : {2, 6, int(bytes.size()) - 1}) {
        MFancyText partial(before);
        EXPECT_THROW(testsupport::loadRecord(partial, bytes.left(cut)), MArchiveException) << cut;
        EXPECT_TRUE(partial == before) << cut;
    }
}

// An object made by class name starts as an empty 12-point bold italic run, since 3 is 1 for bold
// plus 2 for italic. The unique_ptr owns the object and the cast pointer only borrows it.
TEST(FancyTextRecord, FactoryMakesBoldItalicTimes)
{
    std::unique_ptr<CObject> object(createObjectByName("MFancyText"));
    auto* run = dynamic_cast<MFancyText*>(object.get());
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(*run == MFancyText("", 3, 12, kTimes, 0));
    EXPECT_EQ(run->runtimeClass()->baseClassName(), CString("CObject"));
}

TEST(FancyTextSymbols, LoadingConvertsUnicodeSymbolsOfSymbolRuns)
{
    struct Row
    {
        const char* family;
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        // alpha + beta become the font's letters a and b.
        {"Symbol", "\xCE\xB1+\xCE\xB2", "a+b"},
        // Once one symbol marks the run, times is converted too (U+00B4 is the code 0xB4).
        {"Symbol",
            "\xCE\xB1\xC3\x97"
            "2",
            "a\xC2\xB4"
            "2"},
        // Times, division and not alone do not mark a run.
        {"Symbol",
            "3\xC3\x97"
            "4\xC3\xB7"
            "2\xC2\xAC",
            "3\xC3\x97"
            "4\xC3\xB7"
            "2\xC2\xAC"},
        // Congruence, radical, a private-use extender and a card suit.
        {"Symbol", "\xE2\x89\x85\xE2\x88\x9A\xEF\xA3\xBE\xE2\x99\xA0", "@\xC3\x96\xC3\xBE\xC2\xAA"},
        {"Symbol", "plain", "plain"},
        // Only the exact family name converts.
        {"symbol", "\xCE\xB1", "\xCE\xB1"},
        {kTimes, "\xCE\xB1", "\xCE\xB1"},
    };
    for (const Row& row : rows) {
        MFancyText source(row.text, 0, 12, row.family, 0);
        MFancyText loaded;
        testsupport::loadRecord(loaded, testsupport::storeRecord(source));
        EXPECT_EQ(utf8(loaded.text()), row.expected) << row.family << " " << row.text;
    }
}

TEST(FancyTextSymbols, CodeTableAgreesWithTheDisplayMapping)
{
    // The display side maps codes to Unicode on its own table; wherever both know a character, they
    // must name the same code.
    int agreed = 0;
    for (char32_t code = 0x21; code <= 0xFF; ++code) {
        const char32_t unicode = symbolCodeToUnicode(code);
        if (unicode < 0x80 || unicode == code)
            continue;
        const int back = MFancyText::symbolCodeFor(unicode);
        if (back == 0)
            continue;
        EXPECT_EQ(back, int(code)) << std::hex << unsigned(unicode);
        ++agreed;
    }
    // Without a lower bound the loop could skip its way through all codes and pass with nothing
    // compared.
    EXPECT_GT(agreed, 120);

    struct Row
    {
        char32_t unicode;
        int code;
    };
    // U+00AC has code 0xD8 here although it does not mark a run for conversion by itself, so
    // having a code and marking a run are separate questions. Zero means that there is no code to
    // convert to.
    const Row rows[] = {{0x2245, 0x40}, {0x03C0, 0x70}, {0x221A, 0xD6}, {0xF8E5, 0x60}, {0xF8FE, 0xFE},
        {0x00AC, 0xD8}, {0x00B1, 0}, {0x0061, 0}, {0x20AC, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(MFancyText::symbolCodeFor(row.unicode), row.code) << std::hex << unsigned(row.unicode);
}

TEST(FancyTextFont, FontFromRunAndRunFromFont)
{
    const QFont f = MFancyText("x", 1 | 2 | 4 | 8, 14, "Arial", 0).font();
    EXPECT_EQ(f.family(), QString("Arial"));
    // Fonts are sized in twips, twenty to a point: 14 * 20 = 280.
    EXPECT_EQ(f.pixelSize(), 280);
    EXPECT_TRUE(f.italic());
    EXPECT_EQ(f.weight(), int(QFont::Bold));
    EXPECT_TRUE(f.underline());
    // Bit 8 was set, yet the font carries no overline, because draw() paints that line itself at a
    // height taken from the trimmed box.
    EXPECT_FALSE(f.overline());

    // Sizes from a file: nothing below 1 point, nothing above 1000.
    EXPECT_EQ(MFancyText("x", 0, 0, kTimes, 0).font().pixelSize(), 20);
    // Only the magnitude of a negative size counts: 12 * 20 = 240.
    EXPECT_EQ(MFancyText("x", 0, -12, kTimes, 0).font().pixelSize(), 240);
    EXPECT_EQ(MFancyText("x", 0, 2147483647, kTimes, 0).font().pixelSize(), 20000);

    struct Row
    {
        int weight;
        bool italic;
        bool underline;
        int style;
    };
    // A run knows bold or not bold, so weights are split between Medium and DemiBold. Light
    // therefore gives no bold bit, and Bold with italic and underline adds up to 1 + 2 + 4 = 7.
    const Row rows[] = {{QFont::Normal, false, false, 0}, {QFont::Medium, false, false, 0},
        {QFont::DemiBold, false, false, 1}, {QFont::Bold, true, true, 7}, {QFont::Light, true, false, 2}};
    for (const Row& row : rows) {
        QFont font("Liberation Serif");
        font.setPixelSize(300);
        font.setWeight(row.weight);
        font.setItalic(row.italic);
        font.setUnderline(row.underline);
        const MFancyText run("t", font);
        EXPECT_EQ(run.style(), row.style) << row.weight;
        EXPECT_EQ(run.size(), 15);
        EXPECT_EQ(run.fontFamily(), CString("Liberation Serif"));
        EXPECT_EQ(run.colour(), 0);
    }
}

// The style is recognised by its values alone, with no separate flag: underline, 12 points, Times
// and one colour. The family is compared without regard to case, and the text plays no part.
TEST(FancyTextStyle, UnreadBracketStyle)
{
    const MFancyText unread = MFancyText::unreadBracketText("[2x+]");
    EXPECT_TRUE(unread == MFancyText("[2x+]", 4, 12, kTimes, 0x2AB5FC));
    EXPECT_TRUE(unread.isUnreadBracketStyle());
    EXPECT_TRUE(MFancyText("a", 4, 12, "TIMES NEW ROMAN", 0x2AB5FC).isUnreadBracketStyle());
    // Each entry departs from the style in one field, so a check that forgot a field would accept
    // one of them.
    const MFancyText others[]
        = {MFancyText("a", 5, 12, kTimes, 0x2AB5FC), MFancyText("a", 4, 11, kTimes, 0x2AB5FC),
            MFancyText("a", 4, 12, "Arial", 0x2AB5FC), MFancyText("a", 4, 12, kTimes, 0x2AB5FD)};
    for (const MFancyText& run : others)
        EXPECT_FALSE(run.isUnreadBracketStyle()) << run.style() << " " << run.size();
}

TEST(FancyTextMarkup, RichTextOfStyledRuns)
{
    struct Row
    {
        MFancyText run;
        const char* expected;
    };
    // Sizes are written relative to 12 points: 10 / 12 gives .83em, 18 / 12 gives 1.5em and 126 /
    // 12 gives 10.5em. Colours keep red in the low byte, so 0x123456 becomes #563412. An empty
    // text yields no span whatever its style.
    const Row rows[] = {
        {MFancyText("a<b", 0, 12, kTimes, 0), "a&lt;b"},
        {MFancyText("a<b", 0, 12, "times new roman", 0), "a&lt;b"},
        {MFancyText("", 1, 30, "Arial", 255), ""},
        {MFancyText("x", 3, 12, kTimes, 0x0000FF),
            "<span style=\"font-weight:bold;font-style:italic;color:red\">x</span>"},
        {MFancyText("x", 0, 10, kTimes, 0), "<span style=\"font-size:.83em\">x</span>"},
        {MFancyText("x", 0, 18, kTimes, 0), "<span style=\"font-size:1.5em\">x</span>"},
        // Ten and a half em keeps its first digit.
        {MFancyText("x", 0, 126, kTimes, 0), "<span style=\"font-size:10.5em\">x</span>"},
        {MFancyText("x", 12, 12, kTimes, 0), "<span style=\"text-decoration:underline overline\">x</span>"},
        {MFancyText("x", 4, 12, kTimes, 0), "<span style=\"text-decoration:underline\">x</span>"},
        {MFancyText("x", 8, 12, kTimes, 0), "<span style=\"text-decoration:overline\">x</span>"},
        {MFancyText("x", 0, 12, "ARIAL", 0),
            "<span style=\"font-family:Arial,Helvetica,sans-serif\">x</span>"},
        {MFancyText("x", 2, 12, "Liberation Mono", 0x123456),
            "<span style=\"font-style:italic;font-family:'Liberation Mono';color:#563412\">x</span>"},
        // A family name that could leave the attribute is dropped, and with it a span with nothing in it.
        {MFancyText("x", 0, 12, "A';color:red;x:'", 0), "x"},
        {MFancyText("x", 1, 12, "A\"><b>", 0), "<span style=\"font-weight:bold\">x</span>"},
    };
    for (const Row& row : rows)
        for (DelimitedForm form : {DelimitedForm::Latex, DelimitedForm::AsciiMath, DelimitedForm::Shorter})
            EXPECT_EQ(utf8(row.run.delimitedMarkup(form)), row.expected) << utf8(row.run.fontFamily());
}

// A symbol run gets markup only with style 0, 12 points and colour 0. Otherwise, and for text
// without a translation such as p, the result is empty. Letter case in the family is ignored here,
// unlike in the conversion on loading.
TEST(FancyTextMarkup, SymbolRunsHaveMathsOrNothing)
{
    struct Row
    {
        MFancyText run;
        const char* latex;
        const char* asciiMath;
    };
    const Row rows[] = {
        {MFancyText(" = ", 0, 12, "Symbol", 0), " \\(\\;=\\;\\) ", "`=`"},
        {MFancyText("\xC2\xB1", 0, 12, "SYMBOL", 0), "\\(\\pm\\)", "\xC2\xB1"},
        {MFancyText("\xC2\xB1 ", 0, 12, "Symbol", 0), "\\(\\pm\\:\\)", "\xC2\xB1 "},
        {MFancyText("p", 0, 12, "Symbol", 0), "", ""},
        {MFancyText(" = ", 1, 12, "Symbol", 0), "", ""},
        {MFancyText(" = ", 0, 14, "Symbol", 0), "", ""},
        {MFancyText(" = ", 0, 12, "Symbol", 255), "", ""},
    };
    for (const Row& row : rows) {
        const std::string text = utf8(row.run.text());
        EXPECT_EQ(utf8(row.run.symbolMarkup(DelimitedForm::Latex)), row.latex) << text;
        EXPECT_EQ(utf8(row.run.symbolMarkup(DelimitedForm::AsciiMath)), row.asciiMath) << text;
        EXPECT_EQ(utf8(row.run.symbolMarkup(DelimitedForm::Shorter)), row.asciiMath) << text;
        EXPECT_EQ(utf8(row.run.delimitedMarkup(DelimitedForm::Latex)), row.latex) << text;
        EXPECT_EQ(utf8(row.run.delimitedMarkup(DelimitedForm::Shorter)), row.asciiMath) << text;
        EXPECT_EQ(row.run.hasMarkup(MarkupFormat::Latex), *row.latex != 0) << text;
        EXPECT_EQ(row.run.hasMarkup(MarkupFormat::AsciiMath), *row.asciiMath != 0) << text;
    }
    // Symbols is an ordinary family, since the name is compared as a whole. An empty plain run
    // also counts as having markup, although that markup is an empty string.
    EXPECT_TRUE(MFancyText("p", 0, 12, "Symbols", 0).hasMarkup(MarkupFormat::Latex));
    EXPECT_TRUE(MFancyText("", 0, 12, kTimes, 0).hasMarkup(MarkupFormat::AsciiMath));
}

TEST(FancyTextMarkup, SymbolMathsReadsInMathJax)
{
    EXPECT_TRUE(testsupport::mathJaxLatexParses({"\\;=\\;", "\\pm", "\\pm\\:"}));
    EXPECT_TRUE(testsupport::latexCompiles({"\\;=\\;", "\\pm", "\\pm\\:"}));
    EXPECT_TRUE(testsupport::asciiMathParses({"x=y", "\xC2\xB1", "\xC2\xB1 x"}));
}

// A page parser must see exactly the span that was meant (or none) and the teacher's text as text.
TEST(FancyTextMarkup, HostileTextStaysTextInAPage)
{
    const char* const bodies[] = {"x<y", "<script>alert(1)</script>", "}", "\\", ")", "say \"hi\" & 'bye'",
        "\\(x\\) and \\[y\\] and $$z$$", "a  b", "`x`", "</span><b>", "&lt;"};
    struct Style
    {
        int style;
        int size;
        const char* family;
        int colour;
        const char* declaration; // null: no span
    };
    // The last two families hold a quote and must vanish from the markup. In the third style
    // nothing else differs from the plain run, so no span is left; in the fourth the colour stays,
    // written short as #0F0.
    const Style styles[] = {{0, 12, kTimes, 0, nullptr},
        {3, 10, kTimes, 0xFF, "font-weight:bold;font-style:italic;font-size:.83em;color:red"},
        {0, 12, "x' onmouseover='alert(1)", 0, nullptr}, {0, 12, "a\"b", 0x00FF00, "color:#0F0"}};

    // All 4 * 11 = 44 fragments go to the parser in one array, so Python starts once. Results are
    // matched by index, so the checking loops below must nest in the same order.
    QJsonArray fragments;
    for (const Style& s : styles)
        for (const char* body : bodies)
            fragments.append(QString::fromUtf8(MFancyText(body, s.style, s.size, s.family, s.colour)
                                                   .delimitedMarkup(DelimitedForm::Latex)
                                                   .constData()));

    QProcess parser;
    parser.start("python3", {testsupport::sourceDir() + "/tests/oracle/html_events.py"});
    ASSERT_TRUE(parser.waitForStarted(30000)) << "python3 is needed for this test";
    parser.write(QJsonDocument(fragments).toJson(QJsonDocument::Compact));
    // End of input tells a reader of the whole stream to begin; with the channel open it would
    // wait until the timeout.
    parser.closeWriteChannel();
    ASSERT_TRUE(parser.waitForFinished(60000));
    ASSERT_EQ(parser.exitCode(), 0) << parser.readAllStandardError().constData();
    const QJsonArray parsed = QJsonDocument::fromJson(parser.readAllStandardOutput()).array();
    ASSERT_EQ(parsed.size(), fragments.size());

    int i = 0;
    for (const Style& s : styles) {
        for (const char* body : bodies) {
            const QJsonObject events = parsed[i].toObject();
            const std::string fragment = fragments[i].toString().toStdString();
            ++i;
            const QJsonArray tags = events["tags"].toArray();
            if (s.declaration == nullptr) {
                EXPECT_TRUE(tags.isEmpty()) << fragment;
                EXPECT_TRUE(events["ends"].toArray().isEmpty()) << fragment;
            } else {
                ASSERT_EQ(tags.size(), 1) << fragment;
                const QJsonObject tag = tags[0].toObject();
                EXPECT_EQ(tag["tag"].toString(), "span") << fragment;
                const QJsonArray attrs = tag["attrs"].toArray();
                // A quote that ended the style value early would show up as a second attribute or
                // a cut-off value.
                ASSERT_EQ(attrs.size(), 1) << fragment;
                EXPECT_EQ(attrs[0].toArray()[0].toString(), "style") << fragment;
                EXPECT_EQ(attrs[0].toArray()[1].toString(), s.declaration) << fragment;
                EXPECT_EQ(events["ends"].toArray(), QJsonArray({"span"})) << fragment;
            }
            // The text reads as written; double spaces keep their width, backquotes (the AsciiMath
            // delimiter) become apostrophes.
            QString expected = QString::fromUtf8(body);
            // The two spaces in "a  b" become a space and U+00A0, since a page would otherwise
            // fold them into one.
            expected.replace("  ", QString(" ") + QChar(0xA0)).replace('`', '\'');
            QString shown;
            for (const QJsonValue& piece : events["pieces"].toArray()) {
                const QString text = piece.toString();
                // Delimiters are looked for in each piece by itself, because a backslash and its
                // bracket may be split over two pieces. The joined text still holds them side by
                // side and must equal the expected text.
                for (const char* delimiter : {"\\(", "\\)", "\\[", "\\]", "$$", "`"})
                    EXPECT_FALSE(text.contains(delimiter)) << fragment << " holds " << delimiter;
                shown += text;
            }
            EXPECT_EQ(shown, expected) << fragment;
        }
    }
}

namespace {

// A 144-dpi image: ten twips a pixel.
QImage blankImage()
{
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(5669);
    image.setDotsPerMeterY(5669);
    // A new QImage has undefined contents, so isBlank would be meaningless without this fill.
    image.fill(Qt::transparent);
    return image;
}

bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

TEST(FancyTextDraw, BoxIsTrimmedByTheLetters)
{
    // At 12 points a text box is 274 high and 58 deep; a seventh of 274 is 39.
    struct Row
    {
        const char* text;
        int style;
        int height;
        int depth;
    };
    // Heights include the depth. For gap, 274 - 39 = 235, with the 58 below the baseline kept for
    // g and p; ace also loses the depth, 235 - 58 = 177. An italic Q keeps the full 274 and 58,
    // whereas an upright one is trimmed like ace.
    const Row rows[] = {
        {"gap", 0, 235, 58},
        {"f(x)", 0, 235, 58},
        {"ace", 0, 177, 0},
        {"Q", 2, 274, 58},
        {"Q", 0, 177, 0},
        {"", 0, 177, 0},
    };
    for (const Row& row : rows) {
        const MFancyText run(row.text, row.style, 12, kTimes, 0);
        MIntPoint position(100, -500);
        const MBoxSize measured = run.draw(nullptr, position, 1);
        EXPECT_EQ(measured.height(), row.height) << row.text;
        EXPECT_EQ(measured.depth(), row.depth) << row.text;
        EXPECT_EQ(position, MIntPoint(100, -500));
        EXPECT_EQ(run.measure(), measured) << row.text;
    }
}

// Measuring takes 1 as the last argument and painting takes 0. Painting also moves the position by
// the width and puts back the painter's pen and font.
TEST(FancyTextDraw, MeasuringPaintsNothingAndPaintingMatchesTheBox)
{
    const MFancyText run("ace", 8, 12, kTimes, 0x0000FF);
    QImage image = blankImage();
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    const QFont font("Liberation Sans");
    painter.setFont(font);
    const QPen pen(QColor(1, 2, 3), 7);
    painter.setPen(pen);

    MIntPoint position(200, -1000);
    const MBoxSize measured = run.draw(&painter, position, 1);
    EXPECT_EQ(position, MIntPoint(200, -1000));
    // Ending the painter finishes its work on the image before pixels are read. begin() then
    // starts from default state, which is why setup, font and pen are given again.
    painter.end();
    EXPECT_TRUE(isBlank(image));

    painter.begin(&image);
    setupPainter(&painter, 0, 1.0);
    painter.setFont(font);
    painter.setPen(pen);
    const QFont before = painter.font();
    const MBoxSize painted = run.draw(&painter, position, 0);
    EXPECT_EQ(painted, measured);
    EXPECT_EQ(position, MIntPoint(200 + measured.width(), -1000));
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.font(), before);
    EXPECT_EQ(painter.font().family(), font.family());
    painter.end();
    EXPECT_FALSE(isBlank(image));
}

// Finds the line by comparing two pictures that differ in the overline bit alone, so letter shapes
// and their smoothing drop out.
TEST(FancyTextDraw, OverlineSitsAboveTheTrimmedAscent)
{
    auto paint = [](int style) {
        QImage image = blankImage();
        QPainter painter(&image);
        setupPainter(&painter, 0, 1.0);
        // With ten twips a pixel this puts the start at column 20 and the baseline at row 100, as
        // y grows upwards.
        MIntPoint position(200, -1000);
        MFancyText("ace", style, 12, kTimes, 0).draw(&painter, position, 0);
        return image;
    };
    const QImage plain = paint(0);
    const QImage over = paint(8);
    // "ace" keeps an ascent of 177; the line is raised by 177 * 23 / 20 = 203 twips, 20.3 pixels
    // above the baseline at pixel row 100, and 2 pixels wide.
    int top = 1000;
    int bottom = -1;
    int left = 1000;
    int right = -1;
    for (int y = 0; y < over.height(); ++y)
        for (int x = 0; x < over.width(); ++x)
            if (over.pixel(x, y) != plain.pixel(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "no overline";
    // The line is centred at 100 - 20.3 = 79.7 and reaches one pixel to either side, about 78.7 to
    // 80.7; the limits leave room for smoothing.
    EXPECT_GE(top, 77);
    EXPECT_LE(bottom, 82);
    const int width = MFancyText("ace", 0, 12, kTimes, 0).measure().width();
    EXPECT_NEAR(left, 20, 2);
    EXPECT_NEAR(right, 20 + width / 10, 2);
}

TEST(FancyTextItem, LineOfMathsStoresAndDrawsTheRun)
{
    const MFancyText run("x<y [a]", 1, 14, "Arial", 0x0000FF);
    MMathList line;
    line.append(MMathObject(run));
    line.append(MMathObject(CString(" and")));

    MMathList loaded;
    testsupport::loadRecord(loaded, testsupport::storeRecord(line));
    ASSERT_EQ(loaded.count(), 2);
    ASSERT_EQ(loaded.itemAt(0)->kind(), 1108);
    EXPECT_TRUE(*loaded.itemAt(0)->fancyText() == run);
    EXPECT_TRUE(loaded == line);
    EXPECT_FALSE(loaded == MMathList(MMathObject(MFancyText("x<y [a]", 0, 14, "Arial", 0x0000FF))));

    const MMathObject item(run);
    EXPECT_EQ(item.measure(nullptr), run.measure());
    EXPECT_EQ(item.delimitedMarkup(DelimitedForm::Latex), run.delimitedMarkup(DelimitedForm::Latex));
    // A literal opening bracket is escaped so that it is not taken for the start of a command,
    // whereas a run in the unread-bracket style is itself such a source and goes out unchanged.
    EXPECT_EQ(utf8(item.toBracketText()), "x<y \\[a]");
    EXPECT_EQ(utf8(MMathObject(MFancyText::unreadBracketText("[2x+]")).toBracketText()), "[2x+]");
    const MMathObject copy(item);
    EXPECT_TRUE(copy == item);
    // Different pointers show that the copy holds a run of its own, so editing one item cannot
    // reach the other.
    EXPECT_NE(copy.fancyText(), item.fancyText());
}

} // namespace test_mfancytext
