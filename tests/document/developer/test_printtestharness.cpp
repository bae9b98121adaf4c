/*
 * Checks the developer print-test pages in three ways: by the text runs a recording device
 * collects, by PDFs examined with pdfinfo and pdftotext, and by the row objects themselves.
 * Drawing a page also produces test data lines, which have to be fetched before another page is
 * drawn. The numbering of these lines lasts for the whole process, so the tests that check it
 * first draw a page with a different name. Selections 1 to 24 are single pages, while 26 and 27
 * spread over several pages of a paged device.
 */
#include "document/developer/mprinttestharness.h"
#include "document/developer/mprinttestpages.h"
#include "expression/mexpression.h"
#include "figures/mgeometryelement.h"
#include "foundation/painting/mfonts.h"
#include "graphs/mgraph.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcompoundinequality.h"
#include "objects/morderedpair.h"
#include "objects/msolutionset.h"
#include "recordingdevice.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace test_printtestharness {

namespace {

// Waits up to 60 seconds. A tool that cannot be started or does not finish in time gives an empty
// string, which the callers' checks then report as a mismatch.
QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes the digits after "Pages:" in the tool's output. Without a match the result is -1, which
// equals no expected page count.
int pdfPageCount(const QString& path)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(runTool(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The selection printed into a PDF of its own; the file's path.
QString printToPdf(const QTemporaryDir& dir, int index)
{
    // The index in the name keeps several selections apart in one folder.
    const QString path = dir.filePath(QStringLiteral("selection%1.pdf").arg(index));
    QPdfWriter writer(path);
    writer.setResolution(300);
    // Declared after the writer, so it is destroyed first on return and ends the document. The PDF
    // is complete when the caller opens it.
    QPainter painter(&writer);
    EXPECT_TRUE(docops::printTestSelection(&painter, &writer, index));
    return path;
}

// One page drawn on a recording device; its text runs joined without spaces.
QString pageText(int index)
{
    testsupport::RecordingDevice device;
    QPainter painter(&device);
    // A single page does not need a paged device, so none is passed.
    EXPECT_TRUE(docops::printTestSelection(&painter, nullptr, index));
    painter.end();
    return device.engine.joined();
}

// pageText gives its runs without spaces, so an expected text must lose its own before the two can
// be compared.
QString noSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// The page is drawn just for its side effect. lastTestDataLines reports on the latest drawing, so
// nothing else may be drawn between the two calls.
QStringList linesOfPage(int index)
{
    pageText(index);
    return docops::lastTestDataLines();
}

// In page order: entry 0 is the title of page 1. A page inserted in the middle needs its title at
// the same place here.
const char* const kTitles[] = {"Base Font (Times New Roman) Print Test", "Symbol Font Print Test",
    "Variable Font Print Test", "MNumber Print Test", "MTerm Print Test", "Basic MExpression Print Test",
    "Functions 1 MExpression Print Test", "Functions 2 MExpression Print Test",
    "Functions 3 MExpression Print Test", "Subscripts Print Test", "Matrices Print Test",
    "Summations Print Test", "Integrals Print Test", "Evaluations Print Test", "Equations Print Test",
    "Inequalities Print Test", "Fancy Text Print Test", "Simple MMathObjects Print Test", "MGraph Print Test",
    "Line Graph Print Test", "Shape Print Test", "Shape 2 Print Test", "Vertical List Print Test",
    "Geo Graphs Print Test"};

TEST(PrintTestPages, EveryPageDrawsItsHeader)
{
    for (int index = 1; index <= 24; ++index) {
        // For page 4 the expected run is "Qt5.5.1(Win32)-MNumberPrintTest". The version is a fixed
        // part of the header and does not follow the Qt library in use.
        const QString expected
            = noSpaces(QStringLiteral("Qt 5.5.1 (Win32) - ") + QLatin1String(kTitles[index - 1]));
        EXPECT_TRUE(pageText(index).contains(expected)) << index;
    }
    // Page 25 is accepted, as pageText checks, but draws no text. The numbers 0, 28 and -1 are
    // refused outright.
    EXPECT_TRUE(pageText(25).isEmpty());
    testsupport::RecordingDevice device;
    QPainter painter(&device);
    for (const int index : {0, 28, -1})
        EXPECT_FALSE(docops::printTestSelection(&painter, nullptr, index)) << index;
}

// A row that does not read would print as an illegal object and no developer would notice.
TEST(PrintTestPages, EveryMathsRowReads)
{
    // Starts at 4 because page 3 has no row objects, as checked at the end.
    for (int index = 4; index <= 24; ++index) {
        const docops::MPrintTestRows rows = docops::printTestRows(index);
        EXPECT_FALSE(rows.empty()) << index;
        for (size_t i = 0; i < rows.size(); ++i) {
            const MPrintable* row = rows[i].get();
            // Kinds of row without a validity test of their own, such as graphs, keep this value
            // and are judged by their measured width alone.
            bool readable = true;
            if (const auto* e = dynamic_cast<const MExpression*>(row))
                readable = e->isValid();
            else if (const auto* relation = dynamic_cast<const MBinaryRelation*>(row))
                readable = !relation->isIllegal();
            else if (const auto* compound = dynamic_cast<const MCompoundInequality*>(row))
                readable = compound->isValid();
            else if (const auto* set = dynamic_cast<const MSolutionSet*>(row))
                readable = !set->isIllegal();
            else if (const auto* pair = dynamic_cast<const MOrderedPair*>(row))
                readable = !pair->isIllegal();
            else if (const auto* tuple = dynamic_cast<const MOrderedNTuple*>(row))
                readable = !tuple->isIllegal();
            EXPECT_TRUE(readable) << "page " << index << " row " << i + 1;
            EXPECT_GT(row->measure().width(), 0) << "page " << index << " row " << i + 1;
        }
    }
    EXPECT_TRUE(docops::printTestRows(3).empty());
    EXPECT_TRUE(docops::printTestRows(25).empty());
}

// A figure paints in its own coordinates: unless it is moved, it lands beside its outlined box
// (the corner is rounded to whole twips).
TEST(PrintTestPages, FiguresHangFromTheirRowPosition)
{
    int figures = 0;
    for (const int index : {21, 22, 24})
        for (const std::unique_ptr<MPrintable>& row : docops::printTestRows(index))
            if (const auto* figure = dynamic_cast<const MGeometryElement*>(row.get())) {
                ++figures;
                const MIntRect box = figure->boundingRect();
                EXPECT_NEAR(box.left, 0, 1) << index;
                EXPECT_NEAR(box.top, 0, 1) << index;
            }
    // Guards against a loop that passes because the cast matched nothing: pages 21, 22 and 24 must
    // supply 4, 7 and 3 figures, 14 in all.
    EXPECT_EQ(figures, 4 + 7 + 3);
}

TEST(PrintTestData, ExpressionRowsGiveOneLineEach)
{
    // Each page's name differs from the one before it in the table, so its numbering starts at 1
    // again. Adding a row to a page means raising its line count here.
    const struct
    {
        int index;
        int lines;
        const char* name;
    } pages[] = {{6, 16, "Basic"}, {7, 16, "Functions1"}, {8, 12, "Functions2"}, {9, 15, "Functions3"},
        {10, 5, "Subscripts"}, {11, 9, "Matrices"}, {12, 10, "Summations"}, {13, 11, "Integrals"},
        {14, 10, "Evaluations"}};
    for (const auto& page : pages) {
        const QStringList lines = linesOfPage(page.index);
        ASSERT_EQ(lines.size(), page.lines) << page.index;
        // The number is padded to two places, giving "Basic  1" with two spaces but "Basic 10"
        // with one.
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(
                QStringLiteral("QTest::newRow(\"%1 %2\")").arg(QLatin1String(page.name)).arg(i + 1, 2)))
                << lines[i].toStdString();
    }
    // Numbers, terms and the objects that are no expressions give none.
    for (const int index : {1, 2, 3, 4, 5, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24})
        EXPECT_TRUE(linesOfPage(index).isEmpty()) << index;
}

TEST(PrintTestData, LineHasTheFixedWidths)
{
    // The numbering lives for the process: another named page first starts it afresh.
    linesOfPage(7);
    const QStringList lines = linesOfPage(6);
    ASSERT_FALSE(lines.isEmpty());
    // 47 spaces and the three digits of 500 make a text field of 50 characters. The three captured
    // numbers are width, height and depth.
    const QRegularExpression pattern(
        QStringLiteral("^QTest::newRow\\(\"Basic  1\"\\) << \" {47}500\" << ( {0,3}\\d+) << ( {0,3}\\d+) << "
                       "( {0,3}\\d+);$"));
    const QRegularExpressionMatch match = pattern.match(lines.first());
    ASSERT_TRUE(match.hasMatch()) << lines.first().toStdString();
    // The pattern alone would also accept a wider field, such as three spaces before four digits,
    // so the length of 4 is checked separately.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(match.captured(i).size(), 4);
    // The first row of the page is the expression 500. Measuring it again here keeps the expected
    // sizes independent of the installed fonts.
    const MBoxSize box = MExpression(500).measure();
    EXPECT_EQ(match.captured(1).trimmed().toInt(), box.width());
    EXPECT_EQ(match.captured(2).trimmed().toInt(), box.height());
    EXPECT_EQ(match.captured(3).trimmed().toInt(), box.depth());
}

// Page 6 has 16 rows, so a second drawing under the unchanged name begins at 17. Page 7 in between
// resets the count, while page 4, which gives no lines, does not.
TEST(PrintTestData, NumberingFollowsTheTestName)
{
    linesOfPage(7);
    EXPECT_TRUE(linesOfPage(6).first().startsWith(QStringLiteral("QTest::newRow(\"Basic  1\")")));
    // The same page again goes on counting: the test name has not changed.
    EXPECT_TRUE(linesOfPage(6).first().startsWith(QStringLiteral("QTest::newRow(\"Basic 17\")")));
    EXPECT_TRUE(linesOfPage(7).first().startsWith(QStringLiteral("QTest::newRow(\"Functions1  1\")")));
    EXPECT_TRUE(linesOfPage(6).first().startsWith(QStringLiteral("QTest::newRow(\"Basic  1\")")));
    // A page without a test name leaves the state to the next named page.
    linesOfPage(4);
    EXPECT_TRUE(linesOfPage(6).first().startsWith(QStringLiteral("QTest::newRow(\"Basic 17\")")));
}

// Down is negative here. A row with a box 400 high would move y from -1620 to -1620 - 400 - 360 =
// -2380, with x back at 0. The sample rows step by a fixed 700 whatever their text.
TEST(PrintTestRows, RowsStepBelowTheirBoxes)
{
    testsupport::RecordingDevice device;
    QPainter painter(&device);
    setupPainter(&painter, 0, 1.0);
    const MIntPoint start(0, -1620);
    const MExpression expression("(x+1)/2");
    MGraph graph(-10, 10, -10, 10, 1.0, 1.0);
    // Both pointers are cast to the base type because a braced list in a range loop needs elements
    // of one type.
    for (const MPrintable* row :
        {static_cast<const MPrintable*>(&expression), static_cast<const MPrintable*>(&graph)}) {
        MIntPoint position = start;
        const MBoxSize box = row->measure();
        docops::drawPrintableRow(&painter, row, position);
        EXPECT_EQ(position, MIntPoint(0, start.y - box.height() - 360));
    }
    MIntPoint position = start;
    docops::drawSymbolSampleRow(&painter, QStringLiteral("0123456789"), position);
    EXPECT_EQ(position, MIntPoint(0, start.y - 700));
    docops::drawItalicSampleRow(&painter, CString("fix"), position);
    EXPECT_EQ(position, MIntPoint(0, start.y - 1400));
}

TEST(PrintTestSelection, PagedChoicesFillTheirDevicePages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(pdfPageCount(printToPdf(dir, 26)), 24);
    // The series prints under different style strategies, so the shared base font must have its
    // own one back afterwards, or later drawing would change.
    const QFont::StyleStrategy before = baseFont().styleStrategy();
    const QString series = printToPdf(dir, 27);
    EXPECT_EQ(pdfPageCount(series), 12);
    EXPECT_EQ(baseFont().styleStrategy(), before);
    const QString seriesText = runTool(QStringLiteral("pdftotext"), {series, QStringLiteral("-")});
    for (const char* name :
        {"Font Style Strategy: PreferDefault", "Font Style Strategy: ForceIntegerMetrics"})
        EXPECT_TRUE(seriesText.contains(QLatin1String(name))) << name;

    // An ordinary selection must stay on one page even when it is given a paged device.
    const QString basic = printToPdf(dir, 6);
    EXPECT_EQ(pdfPageCount(basic), 1);
    EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {basic, QStringLiteral("-")})
                    .contains(QStringLiteral("Basic MExpression Print Test")));
}

} // namespace

} // namespace test_printtestharness
