#include "foundation/painting/mfonts.h"
#include "foundation/painting/mmathdrawing.h"
#include "foundation/painting/mpaintercoords.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace test_mmathdrawing {

namespace {

// A white y-up twips page; scale 4 on a 96-dpi image gives 3.75 twips per pixel (800 pixels are 3000 twips).
struct Page
{
    QImage image;
    QPainter painter;
    explicit Page(int width = 800, int height = 800)
        : image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        painter.begin(&image);
        setupPainter(&painter, 0, 4.0);
    }
    // Pixel rectangle of the ink, or a null rect on a blank page.
    QRect ink()
    {
        int top, bottom, left, right;
        findImageMargins(image, top, bottom, left, right, qRgba(255, 255, 255, 255));
        if (top == image.height())
            return QRect();
        return QRect(QPoint(left, top), QPoint(image.width() - right - 1, image.height() - bottom - 1));
    }
    // Pixel rectangle of a box drawn with its baseline's left end at the position.
    QRectF boxRect(const MIntPoint& position, const MBoxSize& box)
    {
        const QTransform t = painter.combinedTransform();
        return QRectF(t.map(QPointF(position.x, position.y + box.ascent())),
            t.map(QPointF(position.x + box.width(), position.y - box.depth())))
            .normalized();
    }
};

MBoxSize textBox(const QString& text, const QFont& font = baseFont())
{
    MIntPoint origin(0, 0);
    return drawTextBox(nullptr, font, text, origin, true);
}

TEST(MathDrawing, LinePenTakesThePainterColour)
{
    Page page;
    page.painter.setPen(QPen(QColor(200, 10, 10), 99, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    const QPen pen = mathLinePen(&page.painter, baseFont());
    EXPECT_EQ(pen.color(), QColor(200, 10, 10));
    EXPECT_EQ(pen.width(), 10);
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);
    EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
}

// Expected widths worked out by hand: W = round((H * w0 * factor / h0 / 100 + w0) * k / 100), k 82 for
// a text font and 46 for a Symbol font, with w0 the glyph's advance in the metric-compatible faces.
TEST(MathDrawing, StretchedTextWidths)
{
    const QFont& base = baseFont();
    const QFont symbol = symbolFont(base, false);
    // The advances the rows are worked from: 333/1000 em for the brackets, 480/1000 for the brace.
    ASSERT_EQ(textBox(QStringLiteral("("), base).width(), 80);
    ASSERT_EQ(textBox(QStringLiteral("["), base).width(), 80);
    ASSERT_EQ(textBox(QStringLiteral("("), symbol).width(), 80);
    ASSERT_EQ(textBox(QStringLiteral("{"), symbol).width(), 115);
    struct
    {
        QFont font;
        const char* text;
        MBoxSize target;
        int factor;
        int width;
    } const rows[] = {
        {base, "(", {0, 274, 58}, 15, 75}, // extra 1200: 92 * 0.82 = 75.44
        {base, "(", {0, 1000, 300}, 15, 101}, // extra 4379: 123 * 0.82 = 100.86
        {base, "[", {0, 3000, 900}, 40, 353}, // extra 35036: 430 * 0.82 = 352.6
        {symbol, "(", {0, 1000, 300}, 15, 55}, // extra 4095: 120 * 0.46 = 55.2
        {symbol, "{", {0, 293, 53}, 0, 53}, // 115 * 0.46 = 52.9
    };
    for (const auto& row : rows) {
        MIntPoint position(50, -40);
        const MBoxSize box = drawStretchedText(nullptr, row.font, QString::fromLatin1(row.text), position,
            row.target, true, true, row.factor, 0.0);
        EXPECT_EQ(box, MBoxSize(row.width, row.target.height(), row.target.depth())) << row.text;
        EXPECT_EQ(position, MIntPoint(50, -40)) << "measuring leaves the position";
    }
    // The parenthesis is "(" or ")" with width factor 15: extra 13138 gives 211 * 0.82 = 173.02,
    // extra 1313 gives 93 * 0.82 = 76.26.
    MIntPoint p(0, 0);
    EXPECT_EQ(drawStretchedParenthesis(nullptr, p, base, MBoxSize(0, 3000, 900), true, true),
        MBoxSize(173, 3000, 900));
    EXPECT_EQ(
        drawStretchedParenthesis(nullptr, p, base, MBoxSize(0, 300, 60), false, true), MBoxSize(76, 300, 60));
    EXPECT_EQ(p, MIntPoint(0, 0));
}

TEST(MathDrawing, AngleBracketsMirrorEachOther)
{
    const MBoxSize content(900, 600, 150);
    // A space is 250/1000 em, 60 wide: height 600 - 30 - 10, depth 150 - 10.
    ASSERT_EQ(textBox(QStringLiteral(" ")).width(), 60);
    const int b = 60;
    const MBoxSize expected(60, 560, 140);
    MIntPoint position(1000, -1200);
    EXPECT_EQ(drawAngleBracket(content, true, nullptr, position, baseFont(), true), expected);
    EXPECT_EQ(drawAngleBracket(content, false, nullptr, position, baseFont(), true), expected);
    EXPECT_EQ(position, MIntPoint(1000, -1200));

    // Painted, the right bracket is the left one reflected about the box's vertical centre line.
    Page left(400, 400);
    Page right(400, 400);
    MIntPoint a(300, -1000);
    MIntPoint c(300, -1000);
    EXPECT_EQ(drawAngleBracket(content, true, &left.painter, a, baseFont(), false), expected);
    EXPECT_EQ(drawAngleBracket(content, false, &right.painter, c, baseFont(), false), expected);
    EXPECT_EQ(a, MIntPoint(300 + b, -1000));
    EXPECT_EQ(c, a);
    const QRect inkLeft = left.ink();
    const QRect inkRight = right.ink();
    ASSERT_FALSE(inkLeft.isNull());
    EXPECT_EQ(inkLeft.top(), inkRight.top());
    EXPECT_EQ(inkLeft.bottom(), inkRight.bottom());
    EXPECT_NEAR(inkLeft.width(), inkRight.width(), 1);
    const QRectF box = left.boxRect(MIntPoint(300, -1000), expected);
    EXPECT_NEAR(inkLeft.left() + inkLeft.right(), inkRight.left() + inkRight.right(), 2);
    EXPECT_NEAR((inkLeft.left() + inkLeft.right() + 1) / 2.0, box.center().x(), 3.0);
}

TEST(MathDrawing, RadicalSignPoints)
{
    struct
    {
        int height, width;
        MIntPoint p[5];
    } const rows[] = {
        {100, 50, {{0, 30}, {10, 40}, {31, 0}, {50, 100}, {37, 40}}},
        {400, 120, {{0, 120}, {24, 160}, {75, 0}, {120, 400}, {90, 160}}},
        {7, 9, {{0, 2}, {1, 2}, {5, 0}, {9, 7}, {6, 2}}},
    };
    for (const auto& row : rows) {
        MIntPoint p[5];
        radicalSignPoints(row.height, row.width, p[0], p[1], p[2], p[3], p[4]);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(p[i], row.p[i]) << row.height << "x" << row.width << " p" << i + 1;
    }
}

TEST(MathDrawing, RadicalOutlineCorners)
{
    const QPointF expected[10] = {{44, 218}, {-5, 191}, {0, 182}, {36, 202}, {124, 43.5}, {203, 390},
        {700, 390}, {700, 400}, {195, 400}, {122, 78}};
    const QVector<QPointF> corners = radicalSignOutline(baseFont(), 0, 0, 200, MBoxSize(500, 400, 0));
    ASSERT_EQ(corners.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(corners[i].x(), expected[i].x(), 1.0) << "P" << i;
        EXPECT_NEAR(corners[i].y(), expected[i].y(), 1.0) << "P" << i;
    }
    const QVector<QPointF> moved = radicalSignOutline(baseFont(), 1000, -2000, 200, MBoxSize(500, 400, 0));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(moved[i], corners[i] + QPointF(1000, -2000));
}

TEST(MathDrawing, RadicalFillsInThePenColour)
{
    Page page;
    page.painter.setPen(QColor(255, 0, 0));
    const QBrush brush = page.painter.brush();
    paintRadicalSign(&page.painter, baseFont(), 200, -3000, 200, MBoxSize(500, 400, 0));
    EXPECT_EQ(page.painter.brush(), brush);
    EXPECT_EQ(page.painter.pen().color(), QColor(255, 0, 0));
    // Somewhere on the overbar the page is solid red.
    const QPoint bar = page.painter.combinedTransform().map(QPoint(200 + 450, -3000 + 395));
    EXPECT_EQ(page.image.pixel(bar), qRgb(255, 0, 0));
}

// Painted ink and measured boxes agree: text stays inside its box (with the glyphs' own overhang of a
// pixel or two), the radical covers its outline, a stretched bracket spans its target.
TEST(MathDrawing, InkMatchesMeasuredBoxes)
{
    const double slack = 3.0; // pixels
    {
        Page page;
        for (const char* text : {"Wg", "xyz", "(1)", "Mm"}) {
            page.image.fill(Qt::white);
            MIntPoint position(300, -1500);
            const MBoxSize box
                = drawTextBox(&page.painter, baseFont(), QString::fromLatin1(text), position, false);
            const QRect ink = page.ink();
            const QRectF rect = page.boxRect(MIntPoint(300, -1500), box);
            ASSERT_FALSE(ink.isNull()) << text;
            EXPECT_GE(ink.left(), rect.left() - slack) << text;
            EXPECT_LE(ink.right(), rect.right() + slack) << text;
            EXPECT_GE(ink.top(), rect.top() - slack) << text;
            EXPECT_LE(ink.bottom(), rect.bottom() + slack) << text;
            // The box is not much larger than the ink either.
            EXPECT_GT(ink.width(), rect.width() * 0.6) << text;
        }
        // Every glyph has its baseline on the position: "x" sits on it, "g" reaches below.
        page.image.fill(Qt::white);
        MIntPoint position(300, -1500);
        drawTextBox(&page.painter, baseFont(), QStringLiteral("x"), position, false);
        const double baseline = page.painter.combinedTransform().map(QPointF(0, -1500)).y();
        EXPECT_NEAR(page.ink().bottom() + 1, baseline, 1.5);
    }
    {
        Page page;
        paintRadicalSign(&page.painter, baseFont(), 400, -2000, 200, MBoxSize(500, 400, 0));
        QPolygonF outline(radicalSignOutline(baseFont(), 400, -2000, 200, MBoxSize(500, 400, 0)));
        const QRectF expected = page.painter.combinedTransform().map(outline).boundingRect();
        const QRect ink = page.ink();
        EXPECT_NEAR(ink.left(), expected.left(), 1.5);
        EXPECT_NEAR(ink.right() + 1, expected.right(), 1.5);
        EXPECT_NEAR(ink.top(), expected.top(), 1.5);
        EXPECT_NEAR(ink.bottom() + 1, expected.bottom(), 1.5);
    }
    for (bool left : {true, false}) {
        Page page;
        const MBoxSize target(0, 1200, 400);
        MIntPoint position(500, -1800);
        const MBoxSize box
            = drawStretchedParenthesis(&page.painter, position, baseFont(), target, left, false);
        EXPECT_EQ(position, MIntPoint(500 + box.width(), -1800));
        const QRect ink = page.ink();
        const QRectF rect = page.boxRect(MIntPoint(500, -1800), box);
        ASSERT_FALSE(ink.isNull());
        // Ink fitting: the bracket's ink, not its font box, covers the target's height.
        EXPECT_NEAR(ink.top(), rect.top(), rect.height() * 0.06) << left;
        EXPECT_NEAR(ink.bottom(), rect.bottom(), rect.height() * 0.06) << left;
        EXPECT_GE(ink.left(), rect.left() - slack) << left;
        EXPECT_LE(ink.right(), rect.right() + slack) << left;
    }
}

} // namespace

} // namespace test_mmathdrawing
