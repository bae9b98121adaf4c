// A teacher's session in one run: two topics from the catalogue, save, close, reopen, undo and
// redo, the PDF with its answer key, and a question copied as a picture.
#include "shellfixture.h"
#include "shelltopic.h"

#include "app/mclipboardbytes.h"
#include "app/pageview/mscreenassignment.h"
#include "app/pageview/mscreenpage.h"

#include "document/dialogs/mreadonlygeneratorwarningdlg.h"
#include "foundation/objects/mobjectcopy.h"
#include "framework/dialogs/mfixedsizedialog.h"
#include "framework/mgenerator.h"
#include "framework/mquestion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace test_endtoend {

using shelltest::ShellTest;

namespace {

QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every set as stored, questions included.
QList<QByteArray> setBytes(MDocument& document)
{
    QList<QByteArray> out;
    for (int i = 0; i < document.setCount(); ++i)
        out << serializeToBytes(*document.setAt(i));
    return out;
}

QStringList problemTexts(MDocument& document)
{
    QStringList out;
    for (int i = 0; i < document.setCount(); ++i)
        for (int k = 0; k < document.setAt(i)->questionCount(); ++k) {
            MQuestion* q = document.setAt(i)->questionAt(k);
            out << QString::number(q->number()) + QLatin1Char(':') + QString::number(q->answerFormat());
        }
    return out;
}

QListWidgetItem* catalogueRow(MainWindow& window, const char* title)
{
    for (QListWidgetItem* item : window.indexItems())
        if (item->text().contains(QLatin1String(title)) && !item->font().italic())
            return item;
    return nullptr;
}

} // namespace

TEST_F(ShellTest, ATeachersSessionFromCatalogueToPdf)
{
    QTemporaryDir dir;
    window->resize(1200, 900);
    window->show();
    QApplication::processEvents();

    // Two real topics from the catalogue, each through its options dialog.
    const struct
    {
        const char* title;
        const char* quantity;
    } picks[] = {{"Least common multiple", "4"}, {"Order of operations", "3"}};
    for (const auto& pick : picks) {
        QListWidgetItem* row = catalogueRow(*window, pick.title);
        ASSERT_TRUE(row) << pick.title;
        shelltest::answerOptionsDialogs({{pick.quantity, "ok"}});
        window->on_listWidget_itemActivated(row);
        shelltest::waitForNoModal();
    }
    ASSERT_EQ(document->setCount(), 2);
    ASSERT_EQ(document->totalQuestionCount(), 7);
    EXPECT_GE(window->pageView()->pageWidgetCount(), 2);
    const QString lcmDirections = QString::fromUtf8(document->setAt(0)->effectiveDirections().constData());
    ASSERT_FALSE(lcmDirections.isEmpty());

    // Save, close (a new assignment), reopen: the same sets.
    const QString path = dir.filePath("session.zt-qmr");
    prompts->files = {path};
    ASSERT_TRUE(window->files().saveAs());
    const QList<QByteArray> saved = setBytes(*document);
    const QStringList savedQuestions = problemTexts(*document);
    window->files().newAssignment();
    EXPECT_TRUE(prompts->asked.isEmpty());
    EXPECT_EQ(document->setCount(), 0);
    ASSERT_TRUE(window->files().loadFile(path));
    EXPECT_EQ(setBytes(*document), saved);
    EXPECT_EQ(problemTexts(*document), savedQuestions);

    // A change, undone and redone.
    window->pageView()->selectQuestionExclusive(document->questionByNumber(1));
    window->pageView()->action(MScreenAssignment::ToMultipleChoice)->trigger();
    const QStringList changed = problemTexts(*document);
    ASSERT_NE(changed, savedQuestions);
    window->edits().undo();
    EXPECT_EQ(problemTexts(*document), savedQuestions);
    window->edits().redo();
    EXPECT_EQ(problemTexts(*document), changed);

    // The PDF holds the questions and the answer key.
    const QString pdf = dir.filePath("session.pdf");
    ASSERT_TRUE(window->files().writePdf(pdf));
    const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.simplified().contains(lcmDirections.simplified())) << text.toStdString();
    EXPECT_TRUE(text.contains(document->answerKeyTitle().trimmed())) << text.toStdString();
    // Every question with its number, and the key after the page break that ends the assignment.
    const int key = text.indexOf(document->answerKeyTitle().trimmed());
    for (int n = 1; n <= 7; ++n) {
        const int at = text.indexOf(QStringLiteral("%1) ").arg(n));
        EXPECT_GE(at, 0) << n;
        EXPECT_LT(at, key) << n;
    }
    EXPECT_GT(text.indexOf(QStringLiteral("1) "), key), key);
    const QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains("Pages:")) << info.toStdString();

    // A question copied as a picture: both clipboard forms decode to it at 384 dots per inch.
    const QImage picture = MScreenAssignment::questionImage(document->questionByNumber(2));
    ASSERT_FALSE(picture.isNull());
    const QByteArray png = clipboardbytes::makeClipboardPng(picture, 384);
    const QImage decoded = QImage::fromData(png, "PNG");
    EXPECT_EQ(decoded.size(), picture.size());
    EXPECT_EQ(decoded.dotsPerMeterX(), 15118);
    const QByteArray dib = clipboardbytes::makeClipboardDib(picture, 384);
    EXPECT_EQ(dib.size(), 124 + picture.width() * picture.height() * 4);

    // Closing asks about the unsaved change; No closes.
    prompts->answers = {QMessageBox::No};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts->asked.size(), 1);
}

// The README's picture: scripts/screenshot.sh sets KELBOR_SCREENSHOT to the file to write.
TEST_F(ShellTest, MainWindowWithAnAssignmentGrabs)
{
    window->resize(1280, 800);
    window->show();
    window->loadSettings();
    // Two real topics, as a teacher would pick them from the catalogue.
    for (const char* title : {"Order of operations", "Least common multiple"}) {
        QListWidgetItem* row = nullptr;
        for (QListWidgetItem* item : window->indexItems())
            if (!row && item->text().contains(title) && !item->font().italic())
                row = item;
        ASSERT_TRUE(row) << title;
        shelltest::answerOptionsDialogs({{"6", "ok"}});
        window->on_listWidget_itemActivated(row);
        shelltest::waitForNoModal();
    }
    ASSERT_EQ(document->totalQuestionCount(), 12);
    window->pageView()->selectQuestionsExclusive(
        {document->questionByNumber(3), document->questionByNumber(4), document->questionByNumber(5)});
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const QImage image = window->grab().toImage();
    ASSERT_EQ(image.size(), QSize(1280, 800));
    const QString target = qEnvironmentVariable("KELBOR_SCREENSHOT");
    if (!target.isEmpty())
        ASSERT_TRUE(image.save(target, "PNG"));
}

namespace {

// The window as the program starts it: the constructor queues the saved settings, the start-up
// follows on the event loop.
void startLikeTheProgram(MainWindow& window)
{
    QTimer::singleShot(0, &window, &MainWindow::applicationStartup);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

TEST_F(ShellTest, PagesArePaintedAfterARestartAtAnyZoom)
{
    for (int zoom : {25, 50, 80, 100, 150}) {
        SCOPED_TRACE(zoom);
        QSettings().clear();
        makeWindow();
        startLikeTheProgram(*window);
        QComboBox* combo = window->zoomCombo();
        combo->setCurrentIndex(combo->findData(zoom));
        ASSERT_EQ(window->pageView()->zoom(), zoom);
        ASSERT_TRUE(window->close());

        makeWindow();
        startLikeTheProgram(*window);
        EXPECT_EQ(window->zoomCombo()->currentData().toInt(), zoom);
        MScreenAssignment* view = window->pageView();
        EXPECT_EQ(view->zoom(), zoom);
        ASSERT_TRUE(view->isVisible());
        MScreenPage* page = view->pageWidget(1);
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->isVisible());
        // The top margin of the first sheet is paper, not the window behind it.
        const QImage image = window->grab().toImage();
        const QPoint margin = page->mapTo(window.get(), page->pageToWidgetPoint(MIntPoint(360, -360)));
        ASSERT_TRUE(image.rect().contains(margin));
        EXPECT_EQ(image.pixelColor(margin), QColor(Qt::white));
        ASSERT_TRUE(window->close());
    }
}

namespace {

// A new run of the program: the values in memory are gone, the start-up reads the settings back.
void restartProgram(std::unique_ptr<MainWindow>& window)
{
    window.reset();
    preferences().reset();
    preferences().setDefaults();
    applicationState().loadPreferences();
}

} // namespace

TEST_F(ShellTest, PreferencesComeBackAfterARestartAndSurviveTheClose)
{
    {
        // What an earlier run left.
        QSettings settings;
        settings.beginGroup(QStringLiteral("Defaults"));
        settings.setValue(QStringLiteral("ShowPunchHoles"), 1);
        settings.setValue(QStringLiteral("NumChoices"), 3);
        settings.setValue(QStringLiteral("Letters"), QStringLiteral("FGHJKLMNPQ"));
        settings.setValue(QStringLiteral("Scramble"), 0);
        settings.setValue(QStringLiteral("PageNum"), 0);
        settings.setValue(QStringLiteral("TightLayout"), true);
    }
    auto expectTheEarlierRun = [] {
        EXPECT_EQ(preferences().showPunchHoles(), 1);
        EXPECT_EQ(preferences().numChoices(), 3);
        EXPECT_EQ(preferences().letters(), QByteArray("FGHJKLMNPQ"));
        EXPECT_EQ(preferences().scramble(), 0);
        EXPECT_FALSE((preferences().PageNum != 0));
        EXPECT_TRUE((preferences().TightLayout != 0));
    };
    restartProgram(window);
    makeWindow();
    startLikeTheProgram(*window);
    expectTheEarlierRun();
    EXPECT_EQ(preferences().warnOnHeadingClick(), 1);
    EXPECT_TRUE((preferences().ShowReadOnlyNotice != 0));

    // "Don't show this again" on both notices.
    {
        MJustAHeadingDlg notice(window.get());
        notice.dontShowAgain()->setChecked(true);
        notice.accept();
        MReadOnlyGeneratorWarningDlg readOnly(window.get());
        readOnly.dontShowAgain()->setChecked(true);
        readOnly.accept();
    }
    ASSERT_TRUE(window->close());

    restartProgram(window);
    makeWindow();
    startLikeTheProgram(*window);
    expectTheEarlierRun();
    EXPECT_EQ(preferences().warnOnHeadingClick(), 0);
    EXPECT_FALSE((preferences().ShowReadOnlyNotice != 0));
    ASSERT_TRUE(window->close());

    // Closing wrote back what was read, not the defaults.
    restartProgram(window);
    expectTheEarlierRun();
    EXPECT_EQ(preferences().warnOnHeadingClick(), 0);
    EXPECT_FALSE((preferences().ShowReadOnlyNotice != 0));
    preferences().reset();
}

TEST_F(ShellTest, TheColumnsSettingLaysTheQuestionsOutInColumns)
{
    window->resize(1200, 900);
    startLikeTheProgram(*window);
    QListWidgetItem* row = catalogueRow(*window, "Least common multiple");
    ASSERT_TRUE(row);
    shelltest::answerOptionsDialogs({{"40", "ok"}});
    window->on_listWidget_itemActivated(row);
    shelltest::waitForNoModal();
    ASSERT_EQ(document->totalQuestionCount(), 40);
    MGenerator* set = document->setAt(0);

    struct Layout
    {
        QSet<int> lefts;
        double pages = 0;
    };
    auto layoutIn = [&](int columns) {
        QComboBox* combo = window->columnsCombo();
        combo->setCurrentIndex(combo->findData(columns));
        EXPECT_EQ(document->numColumns(), columns);
        Layout out;
        out.pages = document->measurePageCount(false, false);
        for (int i = 0; i < set->questionCount(); ++i)
            out.lefts.insert(set->questionAt(i)->placement().left);
        return out;
    };
    const Layout two = layoutIn(2);
    const Layout one = layoutIn(1);
    EXPECT_EQ(one.lefts.size(), 1);
    EXPECT_EQ(two.lefts.size(), 2);
    EXPECT_LT(two.pages, one.pages);
    // And back: the same two columns.
    EXPECT_EQ(layoutIn(2).pages, two.pages);
    window->pageView()->forgetSelection();
}

namespace {

// Counts the progress dialogs that open while it lives.
struct ProgressWatch : QObject
{
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("MGenerateProgress"))
            ++shown;
        return false;
    }
    int shown = 0;
};

// Opens the set list's context menu on row as the platform does; fn gets the open menu.
void contextMenuOnRow(QListWidget* list, int row, std::function<void(QMenu*)> fn)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    bool seen = false;
    // The timer goes with this call: without a menu the event returns at once and nothing polls on.
    QTimer poller;
    poller.setInterval(5);
    QObject::connect(&poller, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poller.stop();
        seen = true;
        fn(menu);
        // A command that is not on the menu must fail the test, not leave the menu waiting.
        if (menu->isVisible())
            menu->close();
    });
    poller.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    EXPECT_TRUE(seen);
}

} // namespace

TEST_F(ShellTest, TheSetListsCommandsThroughTheWindow)
{
    window->resize(1600, 900);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const char* title : {"Least common multiple", "Order of operations"}) {
        QListWidgetItem* row = catalogueRow(*window, title);
        ASSERT_TRUE(row) << title;
        shelltest::answerOptionsDialogs({{"4", "ok"}});
        window->on_listWidget_itemActivated(row);
        shelltest::waitForNoModal();
    }
    ASSERT_EQ(document->setCount(), 2);
    QListWidget* list = window->currentGenerators();
    ASSERT_EQ(list->count(), 2);
    MGenerator* lcm = document->setAt(0);
    MGenerator* order = document->setAt(1);

    // The row's menu: thirteen commands in four groups; Regenerate from it runs behind the
    // progress dialog and keeps the row.
    QList<MQuestion*> old;
    for (int i = 0; i < lcm->questionCount(); ++i)
        old << lcm->questionAt(i);
    QStringList texts;
    {
        ProgressWatch watch;
        contextMenuOnRow(list, 0, [&texts](QMenu* menu) {
            for (QAction* a : menu->actions())
                texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
            for (QAction* a : menu->actions())
                if (a->text() == QLatin1String("Regenerate this set"))
                    menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        shelltest::waitForNoModal();
        EXPECT_EQ(watch.shown, 1);
    }
    EXPECT_EQ(texts.size(), 17);
    EXPECT_EQ(texts.count(QStringLiteral("|")), 4);
    EXPECT_EQ(texts.value(3), QStringLiteral("Change the directions"));
    EXPECT_EQ(texts.value(16), QStringLiteral("Highlight these questions\tShift-Click"));
    ASSERT_EQ(document->setAt(0), lcm);
    EXPECT_EQ(lcm->questionCount(), 4);
    for (MQuestion* q : old)
        EXPECT_FALSE(lcm->containsQuestion(q));
    EXPECT_EQ(lcm->questionAt(0)->number(), 1);
    EXPECT_EQ(list->currentRow(), 0);

    // A double click on a row opens that set's options.
    QString seen;
    shelltest::answerOptionsDialogs({{"6", "ok", &seen}});
    const QPoint second = list->visualItemRect(list->item(1)).center();
    // As the platform delivers it: press, release, then the second press as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    shelltest::waitForNoModal();
    EXPECT_EQ(seen, QStringLiteral("4"));
    ASSERT_EQ(document->setAt(1), order);
    EXPECT_EQ(order->questionCount(), 6);
    EXPECT_EQ(document->totalQuestionCount(), 10);
    EXPECT_EQ(order->questionAt(0)->number(), 5);

    // Alt+M and Alt+F from the window.
    QApplication::setActiveWindow(window.get());
    list->setCurrentRow(1);
    list->setFocus();
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(order->allQuestionsHaveFormat(MQuestion::FreeResponse));
    QTest::keyClick(window.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(order->allQuestionsHaveFormat(MQuestion::MultipleChoice));

    // At 1,600 pixels every toolbar command is on the bar, none behind its overflow.
    QApplication::processEvents();
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    ASSERT_TRUE(toolBar);
    for (QAction* a : toolBar->actions()) {
        if (a->isSeparator())
            continue;
        QWidget* w = toolBar->widgetForAction(a);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible()) << a->text().toStdString() << " " << a->objectName().toStdString();
        EXPECT_LE(w->mapTo(window.get(), QPoint(w->width(), 0)).x(), 1600);
    }
    for (QWidget* w :
        {static_cast<QWidget*>(window->zoomCombo()), static_cast<QWidget*>(window->columnsCombo())})
        EXPECT_TRUE(w->isVisible());
    const QString target = qEnvironmentVariable("KELBOR_TOOLBAR_SCREENSHOT");
    if (!target.isEmpty())
        ASSERT_TRUE(window->grab().toImage().save(target, "PNG"));
    window->pageView()->forgetSelection();
}

} // namespace test_endtoend
