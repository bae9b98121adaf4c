#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "values/mprintable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

namespace test_mprintable {

namespace {

// A solid block whose ink is exactly its box, optionally reaching further out to the left, with
// configurable markup.
class Block : public MPrintable
{
public:
    explicit Block(MBoxSize box = MBoxSize(1440, 900, 300))
        : m_box(box)
    {
    }

    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override
    {
        if (!measureOnly) {
            painter->fillRect(QRect(QPoint(position.x - m_overhang, position.y + m_box.ascent()),
                                  QPoint(position.x + m_box.width(), position.y - m_box.depth()))
                                  .normalized(),
                painter->pen().color());
            position.x += m_box.width();
        }
        return m_box;
    }
    bool hasMarkup(MarkupFormat format) const override
    {
        return format == MarkupFormat::Latex ? m_hasLatex : m_hasAscii;
    }
    CString markup(MarkupFormat format) const override
    {
        return format == MarkupFormat::Latex ? m_latex : m_ascii;
    }
    QList<MPrintable*> children() const override { return m_children; }
    int maxDigitCount() const override { return m_digits < 0 ? MPrintable::maxDigitCount() : m_digits; }
    int maxDecimalPlaces() const override { return m_places < 0 ? MPrintable::maxDecimalPlaces() : m_places; }

    MBoxSize m_box;
    int m_overhang = 0; // twips of ink left of the box
    bool m_hasLatex = false;
    bool m_hasAscii = false;
    CString m_latex;
    CString m_ascii;
    QList<MPrintable*> m_children;
    int m_digits = -1;
    int m_places = -1;
};

Block withMarkup(const char* latex, const char* ascii, bool hasLatex = true, bool hasAscii = true)
{
    Block block;
    block.m_latex = latex;
    block.m_ascii = ascii;
    block.m_hasLatex = hasLatex;
    block.m_hasAscii = hasAscii;
    return block;
}

TEST(MPrintable, ShorterDelimitedForm)
{
    struct
    {
        const char* latex;
        const char* ascii;
        bool hasLatex, hasAscii;
        const char* expected;
    } const rows[] = {
        // 11-byte LaTeX against 3-byte AsciiMath.
        {"\\frac{1}{2}", "1/2", true, true, "`1/2`"},
        // AsciiMath 2 bytes longer: delimited lengths tie, LaTeX wins.
        {"x^{2}", "x^(2)+1", true, true, "\\(x^{2}\\)"},
        // 1 byte longer: AsciiMath still strictly shorter once delimited.
        {"x^{2}", "x^(2)+", true, true, "`x^(2)+`"},
        {"x^{2}", "x^(2)", true, true, "`x^(2)`"},
        {"ab", "abcd", true, true, "\\(ab\\)"},
        {"abc", "abcd", true, true, "`abcd`"},
        // One format only, by availability or by an empty text.
        {"x", "y", true, false, "\\(x\\)"},
        {"x", "y", false, true, "`y`"},
        {"", "y", true, true, "`y`"},
        {"x", "", true, true, "\\(x\\)"},
        // Neither.
        {"x", "y", false, false, ""},
        {"", "", true, true, ""},
    };
    for (const auto& row : rows) {
        const Block block = withMarkup(row.latex, row.ascii, row.hasLatex, row.hasAscii);
        EXPECT_STREQ(block.delimitedMarkup(DelimitedForm::Shorter).constData(), row.expected)
            << row.latex << " / " << row.ascii;
    }
}

TEST(MPrintable, SingleDelimitedForms)
{
    const Block both = withMarkup("\\pi", "pi");
    EXPECT_STREQ(both.delimitedMarkup(DelimitedForm::Latex).constData(), "\\(\\pi\\)");
    EXPECT_STREQ(both.delimitedMarkup(DelimitedForm::AsciiMath).constData(), "`pi`");
    // A number that names no form, as a damaged setting could give.
    for (int form : {3, -1, 100})
        EXPECT_TRUE(both.delimitedMarkup(static_cast<DelimitedForm>(form)).isEmpty()) << form;
    // The numbers stored settings use.
    EXPECT_EQ(static_cast<int>(DelimitedForm::Shorter), 2);
    EXPECT_EQ(static_cast<int>(MarkupFormat::AsciiMath), 1);
    EXPECT_EQ(
        both.delimitedMarkup(static_cast<DelimitedForm>(2)), both.delimitedMarkup(DelimitedForm::Shorter));
    // Available but empty: no empty pair of delimiters.
    const Block empty = withMarkup("", "");
    EXPECT_TRUE(empty.delimitedMarkup(DelimitedForm::Latex).isEmpty());
    EXPECT_TRUE(empty.delimitedMarkup(DelimitedForm::AsciiMath).isEmpty());
    // Not available: markup is never asked.
    const Block none = withMarkup("x", "y", false, false);
    EXPECT_TRUE(none.delimitedMarkup(DelimitedForm::Latex).isEmpty());
    EXPECT_TRUE(none.delimitedMarkup(DelimitedForm::AsciiMath).isEmpty());
    // The base defaults.
    const Block plain;
    EXPECT_FALSE(plain.MPrintable::hasMarkup(MarkupFormat::Latex));
    EXPECT_TRUE(plain.MPrintable::markup(MarkupFormat::AsciiMath).isEmpty());
}

TEST(MPrintable, DigitQuestionsAskTheChildren)
{
    Block leaf;
    EXPECT_EQ(leaf.maxDigitCount(), 0);
    EXPECT_EQ(leaf.maxDecimalPlaces(), 0);
    Block a, b, c;
    a.m_digits = 3;
    a.m_places = 0;
    b.m_digits = 5;
    b.m_places = 2;
    c.m_digits = 1;
    c.m_places = 4;
    Block parent;
    parent.m_children = {&a, &b, &c};
    EXPECT_EQ(parent.maxDigitCount(), 5);
    EXPECT_EQ(parent.maxDecimalPlaces(), 4);
    Block grandparent;
    grandparent.m_children = {&parent};
    EXPECT_EQ(grandparent.maxDigitCount(), 5);
}

TEST(MPrintable, MeasureOnAnyThread)
{
    const Block block(MBoxSize(500, 274, 58));
    EXPECT_EQ(block.measure(), MBoxSize(500, 274, 58));
    MBoxSize fromWorker;
    QThread* worker = QThread::create([&] { fromWorker = block.measure(); });
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    delete worker;
    EXPECT_EQ(fromWorker, MBoxSize(500, 274, 58));
}

// Pictures are made at 96 dpi times the zoom: at zoom 100, 15 twips are one pixel and the block is
// 96 x 60 pixels.
TEST(MPrintable, ToImageCropsToTheInkAndAddsTheBorder)
{
    const Block block;
    QImage out;
    EXPECT_EQ(&block.toImage(out, 100.0, 30, 30, 30, 30, 18, 10), &out);
    ASSERT_FALSE(out.isNull());
    EXPECT_NEAR(out.width(), 96 + 20, 1);
    EXPECT_NEAR(out.height(), 60 + 20, 1);
    int top, bottom, left, right;
    findImageMargins(out, top, bottom, left, right, qRgba(0, 0, 0, 0));
    EXPECT_EQ(top, 10);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(bottom, 10);
    EXPECT_EQ(right, 10);
    EXPECT_EQ(out.pixel(50, 40), qRgba(0, 0, 0, 255));

    // Zoom 200 doubles the ink.
    block.toImage(out, 200.0, 40, 40, 40, 40, 18, 0);
    EXPECT_NEAR(out.width(), 192, 1);
    EXPECT_NEAR(out.height(), 120, 1);
}

TEST(MPrintable, ToImageRendersAgainWhenInkReachesAnEdge)
{
    Block block;
    block.m_overhang = 600; // 40 pixels of ink left of the box, beyond the 20-pixel margin
    QImage out;
    block.toImage(out, 100.0, 20, 20, 20, 20, 18, 10);
    ASSERT_FALSE(out.isNull());
    // Cropped to the whole ink, without the border after the second rendering.
    EXPECT_NEAR(out.width(), 96 + 40, 1);
    EXPECT_NEAR(out.height(), 60, 1);
    int top, bottom, left, right;
    findImageMargins(out, top, bottom, left, right, qRgba(0, 0, 0, 0));
    EXPECT_EQ(top + bottom + left + right, 0);
}

// An object that paints far beyond its box in every direction must not make toImage grow without end.
TEST(MPrintable, ToImageGivesUpWideningAfterAFewRounds)
{
    class Flood : public MPrintable
    {
    public:
        MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override
        {
            if (!measureOnly)
                painter->fillRect(QRect(-10000000, -10000000, 20000000, 20000000), Qt::black);
            (void)position;
            return MBoxSize(100, 100, 0);
        }
    };
    QImage out;
    Flood().toImage(out, 100.0, 0, 0, 0, 0, 18, 4);
    EXPECT_FALSE(out.isNull());
    EXPECT_LT(qint64(out.width()) * out.height(), qint64(20000) * 20000);
}

TEST(MPrintable, CopyToClipboardPutsTheMarginedPictureAtItsResolution)
{
    const Block block;
    QGuiApplication::clipboard()->clear();
    block.copyToClipboard(200, 0.05);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // (1440 + 2 * 72) x (900 + 2 * 72) twips at 192 dpi.
    EXPECT_NEAR(image.width(), 211, 1);
    EXPECT_NEAR(image.height(), 139, 1);
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 192, 0.5);
    // The margin is transparent, 9.6 pixels on each side.
    int top, bottom, left, right;
    findImageMargins(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), top, bottom, left, right,
        qRgba(0, 0, 0, 0));
    EXPECT_NEAR(top, 10, 1);
    EXPECT_NEAR(left, 10, 1);
    EXPECT_NEAR(bottom, 10, 1);
    EXPECT_NEAR(right, 10, 1);
}

} // namespace

namespace {

// A run of text, and a printable that measures another while it is itself being measured, as a
// label inside a label does.
class TextRun : public MPrintable
{
public:
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override
    {
        return drawTextBox(painter, baseFont(), QStringLiteral("gap ace"), position, measureOnly != 0);
    }
};

class Nest : public MPrintable
{
public:
    MBoxSize draw(QPainter*, MIntPoint&, int) const override
    {
        inner = run.measure();
        return inner;
    }
    TextRun run;
    mutable MBoxSize inner;
};

QStringList g_warnings;
void collectWarnings(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_warnings << text;
}

} // namespace

TEST(MPrintable, MeasuringInsideAMeasureGivesTheSameBox)
{
    const TextRun run;
    const MBoxSize alone = run.measure();
    Nest nest;
    g_warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    nest.measure();
    qInstallMessageHandler(previous);
    EXPECT_EQ(nest.inner, alone);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join("; ").toStdString();
}

} // namespace test_mprintable
