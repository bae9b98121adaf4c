/*
 * Draws the numbered test pages that show how text runs and printable objects measure and paint.
 * printTestSelection prepares the painter and picks one page, all pages or the strategy series;
 * printTestPage then writes the header, draws pages 1 to 3 from its own strings and takes the rows
 * of the later pages from printTestRows. Each row drawn moves the position down for the next one.
 * Two function-level statics, the test state and the last lines, carry names, row numbers and test
 * data between calls, so pages must be drawn one at a time.
 */
#include "document/developer/mprinttestharness.h"

#include "document/developer/mprinttestpages.h"
#include "expression/mexpression.h"
#include "foundation/painting/mfonts.h"
#include "foundation/program/mlogfile.h"
#include "notation/mbrackettext.h"
#include "values/mprintable.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QStringList>

#include <memory>

namespace docops {

namespace {

// Rows start here, the measures at kMeasureX (twips).
constexpr int kSampleX = 3500;
constexpr int kMeasureX = 360;
constexpr int kObjectRowGap = 360;
constexpr int kSampleRowStep = 700;
// The strategy caption stands on the header's baseline, right of the title.
constexpr int kStrategyCaptionX = 6000;
constexpr int kHeaderY = -720;

// Emptied by header, filled by drawPrintableRow and copied out by lastTestDataLines, so it holds
// one page's lines at a time.
QStringList& lastLines()
{
    static QStringList lines;
    return lines;
}

// One line of a table-driven test of the expression layout, kept so that a developer can paste it.
QString testDataLine(const QString& name, int row, const QString& text, const MBoxSize& box)
{
    // Padding keeps the columns aligned: row 3 of Basic is named "Basic  3", and a size of 250
    // gets one blank in front. Longer text is not cut.
    const QChar blank(QLatin1Char(' '));
    return QStringLiteral("QTest::newRow(\"") + name + blank + QString::number(row).rightJustified(2, blank)
        + QStringLiteral("\") << \"") + text.rightJustified(50, blank) + QStringLiteral("\" << ")
        + QString::number(box.width()).rightJustified(4, blank) + QStringLiteral(" << ")
        + QString::number(box.height()).rightJustified(4, blank) + QStringLiteral(" << ")
        + QString::number(box.depth()).rightJustified(4, blank) + QLatin1Char(';');
}

// One title per page from 1 to 24, read at index - 1, so the order must follow the page numbers.
const char* const kTitles[] = {"Base Font (Times New Roman) Print Test", "Symbol Font Print Test",
    "Variable Font Print Test", "MNumber Print Test", "MTerm Print Test", "Basic MExpression Print Test",
    "Functions 1 MExpression Print Test", "Functions 2 MExpression Print Test",
    "Functions 3 MExpression Print Test", "Subscripts Print Test", "Matrices Print Test",
    "Summations Print Test", "Integrals Print Test", "Evaluations Print Test", "Equations Print Test",
    "Inequalities Print Test", "Fancy Text Print Test", "Simple MMathObjects Print Test", "MGraph Print Test",
    "Line Graph Print Test", "Shape Print Test", "Shape 2 Print Test", "Vertical List Print Test",
    "Geo Graphs Print Test"};

void drawMeasures(QPainter* painter, int y, const MBoxSize& box)
{
    MIntPoint at(kMeasureX, y);
    const QString text
        = QStringLiteral("W:%1  H:%2  D:%3").arg(box.width(), 4).arg(box.height(), 3).arg(box.depth(), 3);
    drawTextBox(painter, baseFont(), text, at, false);
}

void header(QPainter* painter, int index, MIntPoint& position)
{
    position = MIntPoint(0, kHeaderY);
    lastLines().clear();
    const QString title
        = QStringLiteral("Qt %1 (%2) - ").arg(QStringLiteral("5.5.1"), QStringLiteral("Win32"))
        + QString::fromLatin1(kTitles[index - 1]);
    drawTextBox(painter, baseFont(), title, position, false);
    position = MIntPoint(0, position.y - 900);
}

} // namespace

MPrintTestState& printTestState()
{
    static MPrintTestState state;
    return state;
}

// With y up, the top edge is the baseline plus the ascent, and the negative height makes the
// rectangle run down. For baseline -1000, height 300 and depth 80 the top is -780 and the bottom
// -1080. The pen of width 0 is one device pixel wide at any scale.
void drawBoundingBox(QPainter* painter, const MIntPoint& baseline, int width, int height, int depth)
{
    const QPen saved = painter->pen();
    painter->setPen(QPen(QColor(150, 150, 255), 0));
    painter->setBrush(Qt::NoBrush);
    const int top = baseline.y + (height - depth);
    painter->drawRect(baseline.x, top, width, -height);
    painter->setPen(saved);
}

void drawSampleRow(QPainter* painter, const QFont& font, const QString& text, MIntPoint& position)
{
    const MIntPoint start = position;
    MIntPoint at(kSampleX, position.y);
    // Measured first, because the outline is painted beneath the text and needs the box.
    const MBoxSize box = drawTextBox(painter, font, text, at, true);
    drawBoundingBox(painter, at, box.width(), box.height(), box.depth());
    drawTextBox(painter, font, text, at, false);
    drawMeasures(painter, start.y, box);
    position = MIntPoint(start.x, start.y - kSampleRowStep);
}

void drawSymbolSampleRow(QPainter* painter, const QString& text, MIntPoint& position)
{
    drawSampleRow(painter, uprightFont(symbolFont(baseFont(), false)), text, position);
}

void drawItalicSampleRow(QPainter* painter, const CString& text, MIntPoint& position)
{
    drawSampleRow(painter, italicFont(baseFont()), text.toQString(), position);
}

void drawPrintableRow(QPainter* painter, const MPrintable* object, MIntPoint& position)
{
    if (!object)
        return;
    const MIntPoint top = position;
    MIntPoint measure;
    // Mode 1 supplies the box and mode 0 below paints. The baseline goes one ascent under the
    // row's top, so with top -1620 and an ascent of 250 it is -1870.
    const MBoxSize box = object->draw(painter, measure, 1);
    MIntPoint at(kSampleX, top.y - box.ascent());
    drawBoundingBox(painter, at, box.width(), box.height(), box.depth());
    // Kept before draw is handed the point, so the measures stay on this baseline whatever draw
    // does with it.
    const int baseline = at.y;
    object->draw(painter, at, 0);
    MPrintTestState& state = printTestState();
    // Numbering goes by name, not by page call: page 6 has 16 expression rows, so drawing it twice
    // in a row starts the second run at 17.
    if (state.testName != state.lastTestName) {
        state.row = 0;
        state.lastTestName = state.testName;
    }
    if (const auto* expression = dynamic_cast<const MExpression*>(object)) {
        ++state.row;
        MExpression copy(*expression);
        CString text;
        toBracketText(copy, text);
        const QString line = testDataLine(state.testName, state.row, text.toQString(), box);
        lastLines().append(line);
        // The line goes in as an argument to %s, so a percent sign in it is not read as a format.
        MLogFile::addFormatted(programLog(), MLogFile::Information, "%s", line.toUtf8().constData());
    }
    drawMeasures(painter, baseline, box);
    // Rows vary in height, so the step is the measured height plus the gap: a box of 400 moves the
    // top down by 760.
    position = MIntPoint(top.x, top.y - box.height() - kObjectRowGap);
}

bool printTestPage(QPainter* painter, int index)
{
    if (index < 1 || index > 26)
        return false;
    // Returns before header, so the page stays blank and the previous page's test data is kept.
    if (index == 25)
        return true;
    if (index == 26) {
        // A device that is not paged casts to null, and printAllTestPages then draws without page
        // breaks.
        printAllTestPages(painter, dynamic_cast<QPagedPaintDevice*>(painter->device()));
        return true;
    }
    MIntPoint position;
    header(painter, index, position);
    switch (index) {
    case 1:
        for (const char* text :
            {"abcdefg", "hijklmn", "opqrstu", "vwxyz", "ABCQWXYZ", "0123456789", "(", ")", " "})
            drawSampleRow(painter, baseFont(), QString::fromLatin1(text), position);
        break;
    case 2: {
        for (const char* text : {"0123456789", "-5", "80 = 6 + 75 - 1.8"})
            drawSymbolSampleRow(painter, QString::fromLatin1(text), position);
        // Symbol-font codes: alpha, Delta, the order relations, not equal and approximately, sigma
        // and ellipsis, the integral sign.
        drawSymbolSampleRow(painter, symbolGlyph(0x61), position);
        drawSymbolSampleRow(painter, symbolGlyph(0x44), position);
        drawSymbolSampleRow(painter,
            QStringList({symbolGlyph(0x3C), symbolGlyph(0xA3), symbolGlyph(0x3D), symbolGlyph(0xB3),
                            symbolGlyph(0x3E)})
                .join(QLatin1Char(' ')),
            position);
        drawSymbolSampleRow(painter, symbolGlyph(0xB9) + symbolGlyph(0xBB), position);
        drawSymbolSampleRow(painter, symbolGlyph(0x53) + symbolGlyph(0xBC), position);
        drawSymbolSampleRow(painter, symbolGlyph(0xF2), position);
        break;
    }
    case 3:
        for (const char* text : {"f", "x", "y", "a", "xyz", "fix"})
            drawItalicSampleRow(painter, CString(text), position);
        break;
    default: {
        // Set before the rows are drawn, because drawPrintableRow compares it to decide whether to
        // restart the numbering.
        if (index >= 6)
            printTestState().testName = printTestName(index);
        for (const std::unique_ptr<MPrintable>& row : printTestRows(index))
            drawPrintableRow(painter, row.get(), position);
        break;
    }
    }
    return true;
}

void printAllTestPages(QPainter* painter, QPagedPaintDevice* device)
{
    for (int i = 1; i <= 24; ++i) {
        printTestPage(painter, i);
        // Breaks fall only between pages, 23 for the 24 pages, so no blank sheet follows.
        if (i < 24 && device)
            device->newPage();
    }
}

void printStyleStrategySeries(QPainter* painter, QPagedPaintDevice* device)
{
    // OpenGLCompatible and ForceIntegerMetrics are hidden from this build's Qt headers as deprecated.
    static const QFont::StyleStrategy strategies[] = {QFont::PreferDefault, QFont::PreferBitmap,
        QFont::PreferDevice, QFont::PreferOutline, QFont::ForceOutline, QFont::NoAntialias,
        QFont::PreferAntialias, static_cast<QFont::StyleStrategy>(0x0200), QFont::NoFontMerging,
        QFont::PreferMatch, QFont::PreferQuality, static_cast<QFont::StyleStrategy>(0x0400)};
    // Every later layout of the run measures with this font, so it gets its own strategy back.
    const QFont::StyleStrategy saved = baseFont().styleStrategy();
    bool first = true;
    for (const QFont::StyleStrategy strategy : strategies) {
        if (!first && device)
            device->newPage();
        first = false;
        // Set on the shared font before the page is drawn, so header, rows and caption all use it.
        baseFont().setStyleStrategy(strategy);
        printTestPage(painter, 6);
        MIntPoint at(kStrategyCaptionX, kHeaderY);
        drawTextBox(painter, baseFont(),
            QStringLiteral("Font Style Strategy: ") + styleStrategyNames(int(strategy)), at, false);
    }
    baseFont().setStyleStrategy(saved);
}

bool printTestSelection(QPainter* painter, QPagedPaintDevice* device, int index)
{
    if (!painter || index < 1 || index > 27)
        return false;
    // Comes after the checks, so a refused call leaves the painter unchanged. 26 and 27 are taken
    // here because they use the caller's device.
    setupPainter(painter, 0, 1.0);
    if (index == 26) {
        printAllTestPages(painter, device);
        return true;
    }
    if (index == 27) {
        printStyleStrategySeries(painter, device);
        return true;
    }
    return printTestPage(painter, index);
}

QStringList lastTestDataLines()
{
    return lastLines();
}

} // namespace docops
