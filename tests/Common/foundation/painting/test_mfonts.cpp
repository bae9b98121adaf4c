/*
 * Checks the fonts, text boxes and symbol codes that layout rests on, mostly at the base size of
 * 240 twips. Fonts are derived from the per-thread base font, measured through drawTextBox, and
 * compared with fixed numbers or with QFontMetrics. Heights and depths follow from pixel size and
 * font kind alone, while widths come from the resolved face, so the expected families must be
 * installed. Symbol lookups also depend on a mode that MUnicodeSymbolScope switches on and its
 * destructor restores, so the order of lookups and scopes matters.
 */
#include "foundation/painting/mfonts.h"
#include "foundation/text/msymbolmode.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QThread>

#include <gtest/gtest.h>

#include <climits>

namespace test_mfonts {

namespace {

// A y-up twips painter on a small image, as the layout code gets it.
struct TwipsImage
{
    // Declared before the painter, so the image exists when painting begins and is destroyed only
    // after the painter has ended.
    QImage image {200, 100, QImage::Format_ARGB32_Premultiplied};
    QPainter painter;
    TwipsImage()
    {
        image.fill(Qt::white);
        painter.begin(&image);
        setupPainter(&painter, 0, 1.0);
    }
};

// Measures without painting: the last argument asks for the size only. The origin is a throwaway,
// needed because drawTextBox takes the position by reference and moves it when it really draws.
// Some tests pass a null painter, which must give the same box.
MBoxSize measured(QPainter* painter, const QFont& font, const QString& text)
{
    MIntPoint origin(0, 0);
    return drawTextBox(painter, font, text, origin, true);
}

TEST(Fonts, FamiliesResolveToMetricCompatibleFaces)
{
    struct
    {
        const char* requested;
        const char* resolved;
    } const rows[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Symbol", "Standard Symbols PS"},
    };
    for (const auto& row : rows) {
        QFont font(QString::fromLatin1(row.requested));
        font.setPixelSize(240);
        // QFontInfo reports the face actually in use, while QFont::family() would only return the
        // requested name. A failure here explains wrong widths in the tests below.
        EXPECT_TRUE(QFontInfo(font).family().startsWith(QLatin1String(row.resolved)))
            << row.requested << " -> " << qPrintable(QFontInfo(font).family());
    }
    EXPECT_TRUE(QFontInfo(baseFont()).family().startsWith(QLatin1String("Liberation Serif")));
}

TEST(Fonts, BaseFontAndDerivedSizes)
{
    const QFont& base = baseFont();
    EXPECT_EQ(base.family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(fontPixelSize(base), 240);
    EXPECT_EQ(base.styleStrategy(), QFont::PreferQuality);
    EXPECT_EQ(&baseFont(), &base) << "one font per thread, kept";

    // The script size is two thirds of the base, 240 to 160. Seven twelfths of 240 is exactly 140,
    // but of 160 it is 93.33, which becomes 93; likewise 240 / 7 = 34.29 becomes 34.
    const QFont script = scriptFont(base);
    EXPECT_EQ(fontPixelSize(script), 160);
    EXPECT_EQ(sevenTwelfthsSize(base), 140);
    EXPECT_EQ(sevenTwelfthsSize(script), 93);
    EXPECT_EQ(fontPixelSize(defaultSymbolFont()), 140);
    EXPECT_EQ(fontPixelSize(scaledFont(base, 3, 4)), 180);
    EXPECT_EQ(fontPixelSize(scaledFont(base, 1, 7)), 34);
    EXPECT_EQ(italicFont(base).style(), QFont::StyleItalic);
    EXPECT_EQ(uprightFont(italicFont(base)).style(), QFont::StyleNormal);
    const QFont symbolItalic = symbolFont(base, true);
    EXPECT_EQ(symbolItalic.family(), QStringLiteral("Symbol"));
    EXPECT_EQ(symbolItalic.style(), QFont::StyleItalic);
    EXPECT_EQ(fontPixelSize(symbolItalic), 240);
}

TEST(Fonts, IsSymbolFontIsCaseSensitivePrefix)
{
    struct
    {
        const char* family;
        bool symbol;
    } const rows[] = {{"Symbol", true}, {"SymbolMT", true}, {"symbol", false}, {"Times New Roman", false}};
    for (const auto& row : rows)
        EXPECT_EQ(isSymbolFont(QFont(QString::fromLatin1(row.family))), row.symbol) << row.family;
}

TEST(Fonts, StyleStrategyNames)
{
    EXPECT_EQ(styleStrategyNames(QFont::PreferQuality), QStringLiteral("PreferQuality"));
    EXPECT_EQ(styleStrategyNames(baseFont().styleStrategy()), QStringLiteral("PreferQuality"));
    EXPECT_EQ(styleStrategyNames(0), QString());
    // Listed in the fixed order, not by bit value: NoAntialias (0x100) before PreferAntialias (0x80).
    EXPECT_EQ(styleStrategyNames(QFont::NoAntialias | QFont::PreferAntialias),
        QStringLiteral("NoAntialias| PreferAntialias"));
    // The second flag is given as a bare bit and must still be listed by name.
    EXPECT_EQ(styleStrategyNames(QFont::PreferDefault | 0x0400),
        QStringLiteral("PreferDefault| ForceIntegerMetrics"));
}

TEST(Fonts, SetupPainterMakesYUpTwips)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    setupPainter(&painter, 0x00336699, 1.5);
    // Window over viewport is the scale: 144000 / 14400 = 10 twips per pixel. That is 1440 twips
    // to an inch over 96 dpi * 1.5 = 144 pixels. The negative window height turns the y axis
    // upwards.
    EXPECT_EQ(painter.window(), QRect(0, 0, 144000, -144000));
    EXPECT_EQ(painter.viewport(), QRect(0, 0, 14400, 14400));
    // The colour's low byte is red, so 0x00336699 gives red 0x99, green 0x66 and blue 0x33, the
    // reverse of Qt's own QRgb order.
    EXPECT_EQ(painter.pen().color(), QColor(0x99, 0x66, 0x33, 255)) << "0x00BBGGRR";
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_TRUE(painter.testRenderHint(QPainter::TextAntialiasing));
    EXPECT_EQ(painter.backgroundMode(), Qt::TransparentMode);
    // One inch down from the top edge is y = -1440.
    const QPointF inch = painter.combinedTransform().map(QPointF(1440, -1440));
    EXPECT_NEAR(inch.x(), 144.0, 1e-9);
    EXPECT_NEAR(inch.y(), 144.0, 1e-9);
}

TEST(Fonts, TextBoxHeightDependsOnSizeAndKindOnly)
{
    TwipsImage page;
    struct
    {
        QFont font;
        int height;
        int depth;
    } const rows[] = {
        {baseFont(), 274, 58},
        {symbolFont(baseFont(), false), 293, 53},
        {scriptFont(baseFont()), 38 + 144, 38},
        {italicFont(baseFont()), 274, 58},
    };
    // The empty text and the ones with tall or descending characters must give equal heights, so a
    // line does not change height with its content. For the base font that is 58 + 216 = 274, for
    // the symbol font 53 + 240 = 293.
    for (const auto& row : rows)
        for (const char* text : {"", "x", "Wg|", "(1/2)"}) {
            const MBoxSize box = measured(&page.painter, row.font, QString::fromLatin1(text));
            EXPECT_EQ(box.height(), row.height) << qPrintable(row.font.family()) << " '" << text << "'";
            EXPECT_EQ(box.depth(), row.depth);
        }
    EXPECT_EQ(measured(&page.painter, baseFont(), QString()).width(), 0);
}

TEST(Fonts, LineHeightAxisAndRule)
{
    // The expected axis is three fifths of the rounded line height with the fraction dropped: 293
    // * 3 / 5 = 175.8 gives 175, and 183 * 3 / 5 = 109.8 gives 109. Rounding it instead would move
    // fraction bars by a twip.
    struct
    {
        QFont font;
        int lineHeight;
        int axis;
        int rule;
    } const rows[] = {
        {baseFont(), 274, 164, 10}, {symbolFont(baseFont(), false), 293, 175, 11},
        {scriptFont(baseFont()), 183, 109, 7}, // 160 * 274 / 240 = 182.67
        {scaledFont(baseFont(), 1, 2), 137, 82, 5}, // exactly 137
        {scaledFont(baseFont(), 7, 12), 160, 96, 6}, // 140 * 274 / 240 = 159.83
        {scaledFont(symbolFont(baseFont(), false), 1, 2), 147, 88, 5}, // 146.5 rounds up
    };
    for (const auto& row : rows) {
        EXPECT_EQ(fontLineHeight(row.font), row.lineHeight) << fontPixelSize(row.font);
        EXPECT_EQ(mathAxisHeight(row.font), row.axis) << fontPixelSize(row.font);
        EXPECT_EQ(mathRuleWidth(row.font), row.rule) << fontPixelSize(row.font);
    }
}

// The text box height (integer parts: depth + 9/10 or depth + size) and the line height (one rounded
// ratio) are two formulas on purpose; they meet at 240 and part by one elsewhere.
TEST(Fonts, TextBoxHeightAndLineHeightDifferOnPurpose)
{
    // At size 7 the depth 7 * 58 / 240 = 1.69 drops to 1 and the ascent 7 * 9 / 10 = 6.3 drops to
    // 6, so the box is 7 high. The line height rounds once, from 7.99 to 8. Merging the two
    // formulas would break the rows where they differ.
    struct
    {
        int size;
        bool symbol;
        int boxHeight;
        int boxDepth;
        int lineHeight;
    } const rows[] = {
        {240, false, 274, 58, 274}, {160, false, 182, 38, 183}, // 38 + 144; 182.67 rounds up
        {140, false, 159, 33, 160}, // 33 + 126; 159.83
        {7, false, 7, 1, 8}, // 1 + 6; 7.99
        {240, true, 293, 53, 293}, {140, true, 170, 30, 171}, // 30 + 140; 170.92
        {120, true, 146, 26, 147}, // 26 + 120; 146.5 rounds up
    };
    for (const auto& row : rows) {
        QFont font = row.symbol ? symbolFont(baseFont(), false) : baseFont();
        font.setPixelSize(row.size);
        const MBoxSize box = measured(nullptr, font, QStringLiteral("x"));
        EXPECT_EQ(box.height(), row.boxHeight) << row.size << " symbol " << row.symbol;
        EXPECT_EQ(box.depth(), row.boxDepth) << row.size << " symbol " << row.symbol;
        EXPECT_EQ(fontLineHeight(font), row.lineHeight) << row.size << " symbol " << row.symbol;
    }
}

TEST(Fonts, TextBoxWidthsFollowTheFont)
{
    TwipsImage page;
    const QFont& base = baseFont();
    const int w = measured(&page.painter, base, QStringLiteral("W")).width();
    const int i = measured(&page.painter, base, QStringLiteral("i")).width();
    EXPECT_GT(w, i);
    QFont bold(base);
    bold.setBold(true);
    EXPECT_GT(measured(&page.painter, bold, QStringLiteral("mmmm")).width(),
        measured(&page.painter, base, QStringLiteral("mmmm")).width());
    EXPECT_GT(measured(&page.painter, base, QStringLiteral("ab")).width(),
        measured(&page.painter, scriptFont(base), QStringLiteral("ab")).width());
    // Widths are remembered per font: many fonts in turn, twice round, each time the font's own width.
    for (int round = 0; round < 2; ++round)
        for (int size = 100; size <= 400; size += 50) {
            // A width remembered for another size would show up here, since QFontMetrics is asked
            // afresh each time. The second round returns to sizes that six others have followed.
            QFont sized(base);
            sized.setPixelSize(size);
            EXPECT_EQ(measured(&page.painter, sized, QStringLiteral("Wi")).width(),
                QFontMetrics(sized).horizontalAdvance(QStringLiteral("Wi")))
                << size;
        }
    // The same width without a painter and on a device of another resolution: sizes are pixel sizes.
    QImage fine(10, 10, QImage::Format_ARGB32_Premultiplied);
    fine.setDotsPerMeterX(47244); // 1200 dpi
    fine.setDotsPerMeterY(47244);
    QPainter finePainter(&fine);
    // The finer device changes only the mapping to pixels; the measured width stays in the
    // painter's logical units, so layout does not depend on the output resolution.
    setupPainter(&finePainter, 0, 1.0);
    EXPECT_EQ(measured(&finePainter, base, QStringLiteral("Wi")).width(),
        measured(&page.painter, base, QStringLiteral("Wi")).width());
    EXPECT_EQ(measured(nullptr, base, QStringLiteral("Wi")).width(),
        measured(&page.painter, base, QStringLiteral("Wi")).width());
}

// The table of a number's widths answers what measuring its text does: for every kind of font,
// after the font's slot was taken by others, for another suffix, and outside the table's range.
TEST(Fonts, ANumbersTableMeasureIsItsTextsMeasure)
{
    TwipsImage page;
    const QFont& base = baseFont();
    QFont bold(base);
    bold.setBold(true);
    const QFont symbol = symbolFont(base, false);
    const QString suffix = QStringLiteral(")  ");
    const QString other = QStringLiteral(". ");
    auto text = [](int n, const QString& after) { return QString::number(n) + after; };
    // The base font comes first and last in the list, so it is measured again after bold and
    // symbol. The cast gives all the list's pointers one type, which the braced list needs. The
    // numbers lie on both sides of changes in digit count, such as 9 and 10, and run up to INT_MAX
    // and down to a negative.
    for (int round = 0; round < 2; ++round)
        for (const QFont* font : {&base, static_cast<const QFont*>(&bold), &symbol, &base})
            for (int n : {0, 1, 7, 9, 10, 11, 99, 100, 1000, 12345, (1 << 20) - 1, 1 << 20, INT_MAX, -3}) {
                // Going to the other suffix and back catches a width kept from the previous
                // suffix.
                for (const QString* after : {&suffix, &other, &suffix}) {
                    SCOPED_TRACE(qPrintable(font->family() + QLatin1Char(' ') + text(n, *after)));
                    EXPECT_EQ(numberTextBox(&page.painter, *font, n, *after),
                        measured(&page.painter, *font, text(n, *after)));
                    EXPECT_EQ(
                        numberTextBox(nullptr, *font, n, *after), measured(nullptr, *font, text(n, *after)));
                }
                // Other fonts take the few slots in turn: the table starts again with the font's own.
                for (int size = 100; size <= 400; size += 60) {
                    // Six sizes are measured between two numbers of the outer font, so its next
                    // lookup follows a run of different fonts.
                    QFont sized(*font);
                    sized.setPixelSize(size);
                    EXPECT_EQ(numberTextBox(&page.painter, sized, n, suffix),
                        measured(&page.painter, sized, text(n, suffix)));
                }
            }
}

TEST(Fonts, DrawingAdvancesByTheWidthAndMeasuringDoesNot)
{
    TwipsImage page;
    MIntPoint position(100, -500);
    const MBoxSize box = drawTextBox(&page.painter, baseFont(), QStringLiteral("Wx"), position, true);
    EXPECT_EQ(position, MIntPoint(100, -500));
    EXPECT_EQ(page.image.pixel(0, 0), qRgb(255, 255, 255));
    // A separate copy of the pixels, so that painting into page.image later shows as a difference.
    const QImage before = page.image.copy();
    EXPECT_EQ(before, page.image);

    const QFont painterFont(QStringLiteral("Arial"));
    // Arial differs from the font being drawn, so a painter left with the drawing font would be
    // noticed.
    page.painter.setFont(painterFont);
    const MBoxSize drawn = drawTextBox(&page.painter, baseFont(), QStringLiteral("Wx"), position, false);
    EXPECT_EQ(drawn, box);
    // Only x moves, by the measured width, so successive calls place runs of text one after
    // another on the same baseline.
    EXPECT_EQ(position, MIntPoint(100 + box.width(), -500));
    EXPECT_EQ(page.painter.font().family(), painterFont.family()) << "the painter's font is put back";
    EXPECT_NE(page.image, before) << "painting drew something";
}

TEST(Fonts, SymbolGlyphTable)
{
    // The first loop expects the Symbol font's own codes, so a mode left on by earlier code must
    // stop the test here.
    ASSERT_FALSE(isUnicodeSymbolMode());
    // Each row is the symbol code, the character in the Symbol font's encoding and its Unicode
    // counterpart. The two encodings overlap: code 17 is 0xB4, which translates to 0xD7, yet 0xD7
    // is itself the Symbol code for 0x22C5. Text must therefore be translated exactly once.
    struct
    {
        int code;
        char16_t symbol;
        char16_t unicode;
    } const rows[] = {
        {1, 0x2013, 0x2013},
        {2, 0xD6, 0x221A},
        {3, 0xA3, 0x2264},
        {4, 0xB3, 0x2265},
        {11, 0x2B, 0x2B},
        {12, 0x2D, 0x2212},
        {13, 0x3D, 0x3D},
        {14, 0x3E, 0x3E},
        {15, 0x3C, 0x3C},
        {16, 0xD7, 0x22C5},
        {17, 0xB4, 0xD7},
        {18, 0xB8, 0xF7},
        {47, 0xBD, 0x23D0},
        {48, 0x70, 0x3C0},
        {49, 0xBB, 0x2248},
        {50, 0x71, 0x3B8},
        {51, 0xA5, 0x221E},
        {52, 'a', 0x3B1},
        {53, 'b', 0x3B2},
        {54, 'g', 0x3B3},
        {55, 'd', 0x3B4},
        {56, 'e', 0x3B5},
        {57, 'z', 0x3B6},
        {58, 'h', 0x3B7},
        {59, 'i', 0x3B9},
        {60, 'k', 0x3BA},
        {61, 'l', 0x3BB},
        {62, 'm', 0x3BC},
        {63, 'n', 0x3BD},
        {64, 'x', 0x3BE},
        {65, 'o', 0x3BF},
        {66, 'r', 0x3C1},
        {67, 's', 0x3C3},
        {68, 't', 0x3C4},
        {69, 'u', 0x3C5},
        {70, 'f', 0x3C6},
        {71, 'c', 0x3C7},
        {72, 'y', 0x3C8},
        {73, 'w', 0x3C9},
        {74, 0x53, 0x3A3},
        {75, 0xBC, 0x2026},
        {76, 0xBC, 0x2026},
        {77, 0xAE, 0x2192},
        {78, 0xB9, 0x2260},
        {79, 0xF2, 0x222B},
        {80, 0x44, 0x394},
        {81, 0x40, 0x2245},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(symbolGlyph(row.code), QString(QChar(row.symbol))) << row.code;
        // The Symbol-font code and the Unicode character name the same symbol.
        EXPECT_EQ(symbolCodeToUnicode(row.symbol), char32_t(row.unicode)) << row.code;
    }
    // Gaps between the used codes, the first code past the table and a negative one all give a
    // question mark instead of failing.
    for (int code : {0, 5, 10, 19, 46, 82, -1})
        EXPECT_EQ(symbolGlyph(code), QStringLiteral("?")) << code;

    // From here to the end of the test the same codes must give the Unicode column; unknown codes
    // still give a question mark.
    MUnicodeSymbolScope unicode;
    for (const auto& row : rows)
        EXPECT_EQ(symbolGlyph(row.code), QString(QChar(row.unicode))) << row.code;
    EXPECT_EQ(symbolGlyph(48), QString::fromUtf8("\xCF\x80"));
    EXPECT_EQ(symbolGlyph(82), QStringLiteral("?"));
}

// Every symbol code must reach a real glyph, not the missing-glyph box: in the "Symbol" face for the
// font's own codes (the en dash, which that face lacks, comes from the text face), in the text face
// for the Unicode characters.
TEST(Fonts, EverySymbolCodeHasAGlyph)
{
    const QRawFont symbolFace = QRawFont::fromFont(symbolFont(baseFont(), false));
    const QRawFont textFace = QRawFont::fromFont(baseFont());
    // Both faces must load first, or the character checks below would say nothing about the table.
    ASSERT_TRUE(symbolFace.isValid());
    ASSERT_TRUE(textFace.isValid());
    const QFontMetrics textMetrics(baseFont());
    for (int code = 0; code <= 82; ++code) {
        // Looked up before the Unicode scope opens below, so this is the character in the Symbol
        // font's encoding. A question mark means the code has no symbol and is skipped.
        const QString glyph = symbolGlyph(code);
        if (glyph == QStringLiteral("?"))
            continue;
        const QString shown = textForFont(symbolFont(baseFont(), false), glyph);
        const bool inSymbolFace = symbolFace.supportsCharacter(shown.at(0));
        EXPECT_TRUE(inSymbolFace || textFace.supportsCharacter(shown.at(0))) << code;
        // Opened inside the loop body, so it ends with each pass and the next code starts in
        // Symbol mode again.
        MUnicodeSymbolScope unicode;
        const QChar u = symbolGlyph(code).at(0);
        EXPECT_TRUE(textMetrics.inFontUcs4(u.unicode())) << code << " U+" << std::hex << u.unicode();
    }
}

TEST(Fonts, UnicodeSymbolModeSwitchesTheSymbolFonts)
{
    TwipsImage page;
    {
        MUnicodeSymbolScope unicode;
        EXPECT_TRUE(isUnicodeSymbolMode());
        const QFont font = symbolFont(baseFont(), false);
        EXPECT_EQ(font.family(), QStringLiteral("Times New Roman"));
        EXPECT_FALSE(isSymbolFont(font));
        EXPECT_EQ(defaultSymbolFont().family(), QStringLiteral("Times New Roman"));
        // The fallback is an ordinary text font, so the box takes the text metrics 274 and 58, not
        // the symbol font's 293 and 53. Layout heights therefore change with the mode.
        const MBoxSize box = measured(&page.painter, font, symbolGlyph(48));
        EXPECT_EQ(box.height(), 274);
        EXPECT_EQ(box.depth(), 58);
    }
    EXPECT_FALSE(isUnicodeSymbolMode());
    EXPECT_EQ(defaultSymbolFont().family(), QStringLiteral("Symbol"));
}

TEST(Fonts, SymbolEncodingTranslation)
{
    // Letters become Greek, a to alpha and b to beta, 0xD6 becomes the square root sign, and the
    // plus sign maps to itself.
    EXPECT_EQ(symbolTextToUnicode(QString::fromLatin1("a+b\xD6")),
        QString::fromUtf8("\xCE\xB1+\xCE\xB2\xE2\x88\x9A"));
    EXPECT_EQ(symbolCodeToUnicode(0x7F), char32_t(0x7F)) << "outside the encoding: unchanged";
    EXPECT_EQ(symbolCodeToUnicode(0x263A), char32_t(0x263A));
    EXPECT_EQ(symbolCodeToUnicode('7'), char32_t('7'));
    // The face that stands in for "Symbol" here is laid out in the font's own codes: nothing to translate.
    EXPECT_EQ(textForFont(symbolFont(baseFont(), false), QString(QChar(0xD6))), QString(QChar(0xD6)));
    EXPECT_EQ(textForFont(baseFont(), QStringLiteral("a")), QStringLiteral("a"));
}

// A machine whose "Symbol" stand-in is laid out in Unicode still shows the right glyphs.
TEST(Fonts, UnicodeLaidSymbolFaceGetsTranslatedText)
{
    // The substitution applies to the whole process, so it uses a family name of its own and
    // leaves "Symbol" as the other tests expect it. The name still begins with "Symbol", which is
    // what isSymbolFont looks for.
    QFont::insertSubstitution(QStringLiteral("SymbolUnicodeStandIn"), QStringLiteral("Liberation Serif"));
    QFont font(QStringLiteral("SymbolUnicodeStandIn"));
    font.setPixelSize(240);
    ASSERT_TRUE(isSymbolFont(font));
    EXPECT_EQ(textForFont(font, QStringLiteral("p\xD6")), QString::fromUtf8("\xCF\x80\xE2\x88\x9A"));
    // Measured as the text that is shown.
    const MBoxSize box = measured(nullptr, font, symbolGlyph(2));
    EXPECT_EQ(box.width(), QFontMetrics(font).horizontalAdvance(QChar(0x221A)));
    // The height stays that of a symbol font although a text face supplies the glyphs: the family
    // name decides the kind, not the resolved face.
    EXPECT_EQ(box.height(), 293);
}

TEST(Fonts, LayoutMetrics)
{
    TwipsImage page;
    const QFont& base = baseFont();
    const int space = measured(&page.painter, base, QStringLiteral(" ")).width();
    EXPECT_GT(space, 0);
    EXPECT_EQ(spaceWidth(&page.painter, base), space);
    // The base font has its axis at 164 and an ascent of 274 - 58 = 216. The result is -52,
    // negative because the ascent reaches above the axis; the depth counterpart is 164 - 58 = 106.
    EXPECT_EQ(spaceAscentBelowAxis(&page.painter, base), 164 - 216);
    EXPECT_EQ(spaceDepthBelowAxis(&page.painter, base), 164 - 58);
    // Multiplied before dividing: 1918 / 18 = 106.56 gives 106. The script raise then comes to 293
    // - 106 - 38 = 149.
    EXPECT_EQ(sevenEighteenthsLineHeight(&page.painter, base), 274 * 7 / 18);
    // Symbol "Q" is 293 high, the script font's depth 38.
    EXPECT_EQ(scriptRaise(&page.painter, base), 293 - 274 * 7 / 18 - 38);
    EXPECT_EQ(xDepth(&page.painter, base), 58);
    EXPECT_EQ(halfHHeight(&page.painter, base), 137);
    EXPECT_EQ(mWidth(&page.painter, base), measured(&page.painter, base, QStringLiteral("m")).width());
    EXPECT_EQ(
        halfXWidth(&page.painter, base), measured(&page.painter, base, QStringLiteral("x")).width() / 2);
    EXPECT_GT(mWidth(&page.painter, base), 2 * halfXWidth(&page.painter, base));
}

TEST(Fonts, ItalicSpacingTable)
{
    const int s = 60; // divisible by every denominator
    // Each space is a fraction of s: trailing 15 is a quarter, 33 is 11/20 and 54 is 9/10. Letters
    // are passed as their character codes, beside the small codes 1 to 3, and symbols without an
    // entry, such as 'a' or 4, get no space on either side.
    struct
    {
        int symbol;
        int leading;
        int trailing;
    } const rows[] = {
        {1, 0, 15},
        {2, 0, 33},
        {3, 20, 0},
        {'F', 0, 20},
        {'d', 0, 20},
        {'Z', 0, 20},
        {'M', 12, 24},
        {'N', 12, 24},
        {'T', 0, 30},
        {'f', 48, 54},
        {'g', 12, 0},
        {'x', 12, 0},
        {'j', 36, 12},
        {'l', 0, 12},
        {'p', 30, 0},
        {'y', 24, 0},
        {'a', 0, 0},
        {'L', 0, 0},
        {4, 0, 0},
        {0, 0, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(leadingItalicSpace(row.symbol, s), row.leading) << row.symbol;
        EXPECT_EQ(trailingItalicSpace(row.symbol, s), row.trailing) << row.symbol;
    }
    EXPECT_EQ(trailingItalicSpace(2, 7), 3) << "integer division: 7 * 11 / 20";
}

// Layout code measures on generation workers: each gets its own base font and measures on an image.
TEST(Fonts, MeasuringOnWorkerThreads)
{
    const int expected = measured(nullptr, baseFont(), QStringLiteral("Wxyz")).width();
    const QFont* mainFont = &baseFont();
    struct Result
    {
        // The defaults are values a successful run cannot leave behind, so a worker that never
        // filled its result fails the checks.
        const QFont* font = nullptr;
        int width = -1;
        int height = -1;
        int family = 0;
    };
    Result results[3];
    QThread* threads[3];
    for (int t = 0; t < 3; ++t) {
        // The index is captured by value because the loop goes on changing it while the worker
        // runs. Each worker writes only its own element, and the main thread reads the results
        // after wait(), so no lock is needed.
        threads[t] = QThread::create([&results, t] {
            QImage image(5, 5, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            setupPainter(&painter, 0, 1.0);
            results[t].font = &baseFont();
            for (int i = 0; i < 50; ++i) {
                const MBoxSize box = measured(&painter, baseFont(), QStringLiteral("Wxyz"));
                results[t].width = box.width();
                results[t].height = box.height();
            }
            results[t].family = baseFont().family() == QStringLiteral("Times New Roman");
        });
        threads[t]->start();
    }
    for (QThread* thread : threads) {
        ASSERT_TRUE(thread->wait(60000));
        // QThread::create leaves the thread object to the caller, and it may be deleted only once
        // the thread has finished.
        delete thread;
    }
    for (const Result& r : results) {
        // Only the addresses are compared; the font behind the pointer belongs to a thread that
        // has ended and must not be read.
        EXPECT_NE(r.font, mainFont);
        EXPECT_EQ(r.width, expected);
        EXPECT_EQ(r.height, 274);
        EXPECT_EQ(r.family, 1);
    }
    EXPECT_NE(results[0].font, results[1].font);
}

TEST(Fonts, BoxOutlineAndGridKeepThePainter)
{
    TwipsImage page;
    const QPen pen(QColor(1, 2, 3), 7);
    page.painter.setPen(pen);
    page.painter.setBrush(Qt::green);
    // The position is the left end of the baseline. With ascent 274 - 58 = 216 the box runs from y
    // = -758 up to -484 and from x = 200 to 800, so the point (500, -600) lies well inside.
    drawBoxOutline(&page.painter, MIntPoint(200, -700), MBoxSize(600, 274, 58), qRgb(255, 0, 0));
    EXPECT_EQ(page.painter.pen(), pen);
    EXPECT_EQ(page.painter.brush().color(), QColor(Qt::green));
    // The outline is red, its inside left alone (no brush): the baseline row (y = -700 twips) is inked.
    const QPoint inside = page.painter.combinedTransform().map(QPoint(500, -600));
    EXPECT_EQ(page.image.pixel(inside), qRgb(255, 255, 255));
    const QPoint corner = page.painter.combinedTransform().map(QPoint(200, -700 + 216));
    EXPECT_EQ(qRed(page.image.pixel(corner)), 255);
    // The grid must also put back the pen it changes, since callers go on drawing with the same
    // painter.
    drawDebugGrid(&page.painter);
    EXPECT_EQ(page.painter.pen(), pen);
}

} // namespace

} // namespace test_mfonts
