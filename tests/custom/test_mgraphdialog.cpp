// The graphing and graph paper utility: its start, the examples without repeats, the rows' colours
// after an example, Escape, the page placement of one graph or a grid of copies, and real printing
// to PDF read back with the poppler tools.
#include "custom/mgraphdialog.h"
#include "custom/mgraphelementwidgets.h"
#include "framework/widgets/mprintablewidget.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace test_mgraphdialog {

namespace {

bool haveTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Gives back standard output only. A program that can't start or runs past 60 seconds yields an
// empty string, and the exit code isn't looked at, so callers must judge success by the text or
// the file produced.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Prints the window's graph to a PDF file; the path, or empty when nothing was written.
QString printToPdf(MGraphDialog& window, bool asManyAsPossible, const QString& path)
{
    // The chooser takes the place of the print dialog: it sets up the printer and returns true to
    // let printing go ahead. The path is captured by value.
    MGraphDialog::setPrinterChooser([path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
        return true;
    });
    window.printGraphs(asManyAsPossible);
    // The chooser is static and outlives this window, so it is cleared here; otherwise later tests
    // would print through this lambda.
    MGraphDialog::setPrinterChooser({});
    return QFile::exists(path) ? path : QString();
}

// Columns of the rendered page holding dark ink, as runs [start, end).
std::vector<std::pair<int, int>> inkRuns(const QImage& image, bool byColumn)
{
    std::vector<std::pair<int, int>> runs;
    // n counts the lines along the scanned axis and m the pixels across each one, so a single loop
    // serves both columns and rows.
    const int n = byColumn ? image.width() : image.height();
    const int m = byColumn ? image.height() : image.width();
    int start = -1;
    for (int i = 0; i < n; ++i) {
        bool ink = false;
        for (int j = 0; j < m && !ink; ++j) {
            const QColor c = byColumn ? image.pixelColor(i, j) : image.pixelColor(j, i);
            // Lightness runs from 0 to 255. Pixels at 160 or above count as blank paper, so pale
            // marks don't join separate runs.
            ink = c.lightness() < 160;
        }
        if (ink && start < 0)
            start = i;
        // The first blank line ends a run and is its exclusive end: ink in columns 3, 4 and 5
        // gives {3, 6}.
        if (!ink && start >= 0) {
            runs.push_back({start, i});
            start = -1;
        }
    }
    // Ink that reaches the last line never meets a blank one, so its run is closed at n.
    if (start >= 0)
        runs.push_back({start, n});
    return runs;
}

} // namespace

TEST(GraphUtility, StartsWithThreeColouredRowsOnAFourInchPlane)
{
    MGraphDialog window;
    // Sizes are in twips, 1440 to the inch: 4 x 1440 = 5760.
    EXPECT_DOUBLE_EQ(window.settings().width(), 5760.0);
    EXPECT_EQ(window.settings().xMin(), -10);
    const QList<MUserGraphElementWidget*> rows = window.graphElements()->rowWidgets();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->element().color(), 0xAA0000);
    EXPECT_EQ(rows[1]->element().color(), 0x00AA00);
    EXPECT_EQ(rows[2]->element().color(), 0xBF197F);
    // This is the colour for a row not yet added; the fourth row gets the same one in the test of
    // colours by position below.
    EXPECT_EQ(window.graphElements()->newElementColor(), 0x0505F0);
    EXPECT_NE(window.preview()->object(), nullptr);
}

TEST(GraphUtility, ExamplesNeverRepeatTheTwoBeforeAndTheFirstAdvancedIsNotSix)
{
    MGraphDialog window;
    auto* simple = window.findChild<QAction*>(QStringLiteral("actionSimple_example"));
    auto* advanced = window.findChild<QAction*>(QStringLiteral("actionAdvanced_example"));
    ASSERT_TRUE(simple && advanced);
    // The recent numbers are static and shared by all windows, so an earlier test may have shown
    // an example already. The rule about 6 is checked only while the latest number is still 0.
    const bool firstRun = MGraphDialog::recentAdvancedExamples().first == 0;
    std::set<int> seen;
    for (int n = 0; n < 40; ++n) {
        // The pair must be read before the trigger, because showing an example puts its own number
        // first.
        const auto before = MGraphDialog::recentAdvancedExamples();
        advanced->trigger();
        const int now = MGraphDialog::recentAdvancedExamples().first;
        if (n == 0 && firstRun) {
            EXPECT_NE(now, 6);
        }
        EXPECT_NE(now, before.first);
        EXPECT_NE(now, before.second);
        seen.insert(now);
    }
    // Cycling through three numbers, 1, 2, 3, 1, 2, 3, would satisfy the two checks in the loop,
    // so more than three different ones are asked for.
    EXPECT_GT(seen.size(), 3u);
    for (int n = 0; n < 40; ++n) {
        const auto before = MGraphDialog::recentSimpleExamples();
        simple->trigger();
        const int now = MGraphDialog::recentSimpleExamples().first;
        EXPECT_NE(now, before.first);
        EXPECT_NE(now, before.second);
        EXPECT_GE(now, 1);
        EXPECT_LE(now, 11);
    }
}

TEST(GraphUtility, ExampleEmptiesUnusedRowsAndColoursThemByPosition)
{
    MGraphDialog window;
    // Three rows more than the starting three make six, enough to reach past the last distinct
    // colour.
    for (int i = 0; i < 3; ++i)
        window.graphElements()->addElementWidget();
    // Each row gets text first, so that a row found empty later was emptied by the example.
    for (MUserGraphElementWidget* row : window.graphElements()->rowWidgets())
        row->textEdit()->setText(QStringLiteral("x"));
    window.showAdvancedExample(5);
    const QList<MUserGraphElementWidget*> rows = window.graphElements()->rowWidgets();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0]->textEdit()->text(), QString("sin(2x)/x"));
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(rows[i]->textEdit()->text().isEmpty()) << i;
    // The first four positions have their own colours; the fifth and sixth share 0x323232.
    const int colors[6] = {0xAA0000, 0x00AA00, 0xBF197F, 0x0505F0, 0x323232, 0x323232};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rows[i]->element().color(), colors[i]) << i;
    // The example brings its own graph size too: 8640 twips is 6 inches, where the window started
    // with 4.
    EXPECT_DOUBLE_EQ(window.settings().width(), 8640.0);
    EXPECT_EQ(window.settings().xUnits(), 3);
    // The fourth row was left empty by the example before, so its text here shows that a later
    // example fills it again.
    window.showSimpleExample(6);
    EXPECT_EQ(window.graphElements()->rowWidgets()[3]->textEdit()->text(), QString("(4, 2)"));
}

TEST(GraphUtility, EveryExampleDrawsWithoutAnError)
{
    // One window shows all the examples in turn, so each must also cope with the rows and settings
    // left by the one before.
    MGraphDialog window;
    for (int kind = 0; kind < 2; ++kind) {
        const int count = kind == 0 ? MGraphDialog::kSimpleExamples : MGraphDialog::kAdvancedExamples;
        // Examples are numbered from 1, and the count itself is the last valid number.
        for (int n = 1; n <= count; ++n) {
            if (kind == 0)
                window.showSimpleExample(n);
            else
                window.showAdvancedExample(n);
            for (MUserGraphElementWidget* row : window.graphElements()->rowWidgets())
                EXPECT_TRUE(row->element().errorText().isEmpty())
                    << (kind ? "advanced " : "simple ") << n << ": "
                    << row->element().errorText().constData();
        }
    }
}

TEST(GraphUtility, EscapeClosesAndOtherKeysDoNothing)
{
    // The window is created with new because WA_DeleteOnClose makes it delete itself; on the stack
    // it would be destroyed twice.
    auto* window = new MGraphDialog;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_DontShowOnScreen);
    QPointer<MGraphDialog> alive(window);
    window->show();
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    // Closing only posts the deletion. No event loop runs here to carry it out, so the posted
    // event is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "closing deletes the window";
}

TEST(GraphUtility, PlacementOfCopiesOnThePage)
{
    struct Case
    {
        int pageW, pageH, w, h;
        int columns, rows;
    };
    // The page is 7.5 x 10 inches in twips. The counts leave room between copies: 2880 goes into
    // 14400 exactly five times, yet four rows are expected, and a height of 1000 gives 12 rows,
    // not 14. A graph larger than the page still gets one copy.
    const Case cases[] = {
        {10800, 14400, 2880, 2880, 3, 4},
        {10800, 14400, 20000, 20000, 1, 1},
        {10800, 14400, 5000, 1000, 2, 12},
    };
    for (const Case& c : cases) {
        const MGraphDialog::Placement p = MGraphDialog::placeCopies(c.pageW, c.pageH, c.w, c.h, c.h, true);
        EXPECT_EQ(p.columns, c.columns) << c.w;
        EXPECT_EQ(p.rows, c.rows) << c.w;
        EXPECT_EQ(p.origins.size(), c.columns * c.rows);
    }
    // The fifth argument is how far the origin lies below the copy's top edge. Here it equals the
    // height, so the origins sit on the bottom edges; y is 0 at the page's top and falls going
    // down. The inset of 360 is (3600 - 2880) / 2.
    const MGraphDialog::Placement grid = MGraphDialog::placeCopies(10800, 14400, 2880, 2880, 2880, true);
    // Cells of 3600 x 3600, each copy centred in its own.
    EXPECT_EQ(grid.origins[0], QPoint(360, -360 - 2880));
    // Origins run down each column before moving right: with four rows, index 5 is column 1, row
    // 1.
    EXPECT_EQ(grid.origins[5], QPoint(3600 + 360, -3600 - 360 - 2880));
    const MGraphDialog::Placement one = MGraphDialog::placeCopies(10800, 14400, 2880, 2880, 2000, false);
    ASSERT_EQ(one.origins.size(), 1);
    // The copy's middle is at the page's, (5400, -7200), which puts its top at 1440 - 7200 =
    // -5760; the origin is 2000 lower, at -7760.
    EXPECT_EQ(one.origins[0], QPoint(5400 - 1440, 1440 - 7200 - 2000));
    // Landscape takes both a great width and a shape wider than tall: 9 x 6 inches turns the page,
    // while 9 x 9 and 8 x 6 don't.
    EXPECT_TRUE(MGraphDialog::wantsLandscape(12960, 8640));
    EXPECT_FALSE(MGraphDialog::wantsLandscape(12960, 12960));
    EXPECT_FALSE(MGraphDialog::wantsLandscape(11520, 8640));
}

TEST(GraphUtility, PrintsOneCentredGraphOrAPageOfCopiesToPdf)
{
    if (!haveTool("pdftotext") || !haveTool("pdftoppm"))
        GTEST_SKIP() << "pdftotext and pdftoppm are needed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MGraphDialog window;
    window.settings().setSize(2880, 2880);
    window.settings().setWindow(-5, 5, -5, 5);
    window.graphElements()->rowWidgets().first()->textEdit()->setText(QStringLiteral("x/2 + 1"));

    struct Case
    {
        bool many;
        size_t columns;
        size_t rows;
    };
    // Letter with half-inch margins: 7.5 x 10 inches, so 3 x 4 copies of a 2-inch graph.
    for (const Case& c : {Case {false, 1, 1}, Case {true, 3, 4}}) {
        const QString pdf = printToPdf(window, c.many, dir.filePath(c.many ? "many.pdf" : "one.pdf"));
        ASSERT_FALSE(pdf.isEmpty());
        // The last argument, "-", sends the text to standard output, which is where run() reads
        // it.
        const QString text
            = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // The expression in the first row holds no y, so it adds nothing to this count.
        EXPECT_EQ(text.count(QStringLiteral("y")), int(c.columns * c.rows)) << "one axis name per copy";
        const QString png = dir.filePath(c.many ? "many" : "one");
        // With -singlefile the tool adds only ".png" to the name given, without a page number, so
        // the image can be loaded by a known name.
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, png});
        const QImage page(png + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.width(), 340) << "8.5 inches at 40 dpi";
        const auto columns = inkRuns(page, true);
        const auto rows = inkRuns(page, false);
        // Copies are told apart by fully blank lines between them; two copies whose ink touched
        // would count as one run.
        EXPECT_EQ(columns.size(), c.columns);
        EXPECT_EQ(rows.size(), c.rows);
        // The size checks above don't stop the test, so this guard keeps the indexing below within
        // bounds. Six pixels at 40 dpi are 0.15 inch.
        if (!c.many && columns.size() == 1 && rows.size() == 1) {
            // Centred: the ink's middle within a few pixels of the page's.
            EXPECT_NEAR((columns[0].first + columns[0].second) / 2.0, page.width() / 2.0, 6.0);
            EXPECT_NEAR((rows[0].first + rows[0].second) / 2.0, page.height() / 2.0, 6.0);
        }
    }
}

TEST(GraphUtility, CommandBoxesHoldAWholeCommandAtTheDefaultSize)
{
    MGraphDialog window;
    window.show();
    // The boxes get their real widths only once the window is shown and its layout events are
    // handled.
    QCoreApplication::processEvents();
    EXPECT_GE(window.width(), 800);
    const QList<MUserGraphElementWidget*> rows = window.graphElements()->rowWidgets();
    ASSERT_FALSE(rows.isEmpty());
    for (MUserGraphElementWidget* row : rows) {
        auto* text = row->findChild<QLineEdit*>(QStringLiteral("text"));
        ASSERT_TRUE(text);
        EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(QStringLiteral("y = 2x^2 - 3x + 1")))
            << text->width();
    }
    window.hide();
}

TEST(GraphUtility, ThePrintDialogStartsWithThePaperGiven)
{
    struct Case
    {
        bool given;
        QPageSize::PageSizeId paper;
    };
    // Letter, the program's paper, until the window is told the assignment's.
    const Case cases[] = {{false, QPageSize::Letter}, {true, QPageSize::A4}, {true, QPageSize::Legal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.paper));
        MGraphDialog window;
        if (c.given)
            window.setPaper(QPageSize(c.paper));
        // No page size has the id -1, so the check fails if the chooser is never called.
        int offered = -1;
        // The lambda notes the printer's paper and returns false, so nothing is printed. It refers
        // to a local variable and must be cleared before that goes out of scope.
        MGraphDialog::setPrinterChooser([&offered](QPrinter& printer) {
            offered = int(printer.pageLayout().pageSize().id());
            return false;
        });
        window.printGraphs(false);
        MGraphDialog::setPrinterChooser({});
        EXPECT_EQ(offered, int(c.paper));
    }
}

TEST(GraphUtility, CancelledPrintDialogPrintsNothing)
{
    QTemporaryDir dir;
    MGraphDialog window;
    const QString path = dir.filePath("none.pdf");
    MGraphDialog::setPrinterChooser([path](QPrinter& printer) {
        // A valid file name is set even though the dialog is cancelled, so only the false return
        // keeps the file from being written.
        printer.setOutputFileName(path);
        return false;
    });
    window.printGraphs(true);
    MGraphDialog::setPrinterChooser({});
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace test_mgraphdialog
