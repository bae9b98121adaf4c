// The assignment-wide commands of the menus and toolbar, driven as a teacher drives them: the action
// triggered and its dialog answered.
#include "app/commands/mactionnames.h"
#include "shellfixture.h"
#include "shelltopic.h"

#include "app/mtopiccatalogue.h"
#include "app/pageview/mscreenassignment.h"
#include "document/dialogs/mheadingoptions.h"
#include "document/dialogs/mprintoptionsdlg.h"
#include "document/dialogs/mquerymergebehaviordlg.h"
#include "document/dialogs/mquerynumquestionsdlg.h"
#include "document/manswerlayout.h"
#include "document/presentation/mpresentationview.h"
#include "foundation/program/mhelp.h"
#include "framework/mquestion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace test_documentcommands {

using shelltest::ShellTest;

namespace {

// Builds a test set of count questions, hands it to the document and returns the pointer so that
// tests can compare sets by identity. A count of 0 gives an empty set. Once appended, the set must
// be taken out of the document with takeSet before it is deleted.
MShellTestTopic* addSet(MDocument& document, int count, const char* directions = nullptr)
{
    auto* set = new MShellTestTopic;
    if (directions)
        set->setDirections(CString(directions));
    for (int i = 0; i < count; ++i)
        set->acceptQuestion(set->generateQuestion());
    document.appendSet(set);
    // Appending and renumbering are only preparation, so the modified flag is cleared after them.
    // A test that later finds the document modified can then put it down to the command it ran.
    document.renumberQuestions();
    document.setModified(false);
    return set;
}

// Runs answer on the next modal dialog of type D once it is shown.
template <class D> void answerDialog(std::function<void(D*)> answer, int tries = 0)
{
    // Gives up after some 2000 polls of 10 ms, about 20 seconds, so the timer chain ends even when
    // the expected dialog does not appear. The answer is then not called, and the test's own
    // expectations have to catch that.
    if (tries > 2000)
        return;
    // Must be set up before the action is triggered: trigger() does not return while the modal
    // dialog runs its own event loop, and it is that loop which fires this timer. The lambda
    // copies answer and tries because it runs after this call has returned.
    QTimer::singleShot(10, [answer, tries] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        // No modal widget, one of another type and one not yet shown all lead to another poll, so
        // a dialog that comes up first does not receive an answer meant for D.
        if (!dialog || !dialog->isVisible()) {
            answerDialog<D>(answer, tries + 1);
            return;
        }
        answer(dialog);
    });
}

// The page count pdfinfo reads; -1 when it cannot tell.
int pdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    // waitForFinished also returns false when the program could not be started, so a machine
    // without pdfinfo gets -1 here.
    if (!process.waitForFinished(30000))
        return -1;
    // Takes the number after the six characters of "Pages:", so a line "Pages:   4" is cut to "
    // 4", trimmed and read as 4. Output without such a line falls through to -1.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// A snapshot of the set pointers in document order, which lets a test compare the whole order in
// one expectation. The document keeps the sets.
QList<MGenerator*> sets(MDocument& document)
{
    QList<MGenerator*> out;
    for (int i = 0; i < document.setCount(); ++i)
        out << document.setAt(i);
    return out;
}

} // namespace

TEST_F(ShellTest, EveryDeclaredCommandIsMadeAndEveryMenuAndToolbarEntryIsOne)
{
    QSet<QString> declared;
    for (const char* name : actionname::all) {
        declared.insert(QString::fromLatin1(name));
        QAction* a = window->findAction(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        EXPECT_FALSE(a->text().isEmpty()) << name;
    }
    // The set drops duplicates, so a name listed twice in the table makes declared smaller than
    // the table and fails here.
    EXPECT_EQ(declared.size(), int(std::size(actionname::all)));
    // No command is made under a name the table does not declare.
    for (QAction* a : window->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only direct children of the window whose object name starts with "action" are held to
        // the table; other actions, such as those with no name, are passed over.
        if (a->objectName().startsWith(QLatin1String("action")))
            EXPECT_TRUE(declared.contains(a->objectName())) << a->objectName().toStdString();
    }
    // Every entry of the menus and the toolbar is a declared command; the recent files are the
    // File menu's own unnamed entries.
    QList<QAction*> entries;
    for (QAction* menuEntry : window->menuBar()->actions()) {
        // Each entry of the menu bar has to carry a menu, since the next line reads that menu's
        // actions. Only this one level is collected; the entries of a submenu are not looked into.
        ASSERT_TRUE(menuEntry->menu());
        entries += menuEntry->menu()->actions();
    }
    entries += window->findChild<QToolBar*>(QStringLiteral("mainToolBar"))->actions();
    int named = 0;
    for (QAction* a : entries) {
        ASSERT_TRUE(a);
        if (a->isSeparator() || a->objectName().isEmpty())
            continue;
        ++named;
        EXPECT_TRUE(declared.contains(a->objectName())) << a->objectName().toStdString();
    }
    // named counts entries, not distinct names, so a command found both in a menu and on the
    // toolbar counts twice. That is why the table's size is a lower bound here and not the exact
    // figure.
    EXPECT_GE(named, int(std::size(actionname::all)));
}

TEST_F(ShellTest, AssignmentWideCommandsAreEnabledOnceThereAreQuestions)
{
    const char* names[] = {actionname::ScrambleQuestionsAll, actionname::ScrambleQuestionsByDirections,
        actionname::ScrambleQuestionsBySet, actionname::ScrambleQuestions,
        actionname::ConsolidateQuestionSets, actionname::RegroupByDirections, actionname::Scale,
        actionname::ModifyHeading, actionname::PresentationView, actionname::ToggleAnswers,
        actionname::ScrambleChoices};
    for (const char* name : names) {
        ASSERT_TRUE(window->findAction(name)) << name;
        // An action without this property gives an invalid QVariant, which reads as false, so only
        // a command explicitly marked with it fails.
        EXPECT_FALSE(window->findAction(name)->property("notBuiltYet").toBool()) << name;
    }
    // Each case gives the question count of every set and the full list of commands expected to be
    // enabled. Commands from names that are missing in that list must be disabled, so both
    // directions are checked.
    struct Case
    {
        QList<int> setSizes;
        QStringList enabled;
    };
    // One question has nothing to scramble but its choices.
    const QStringList anyQuestion = {actionname::ModifyHeading, actionname::Scale,
        actionname::PresentationView, actionname::ToggleAnswers, actionname::ScrambleChoices};
    const QStringList scrambling
        = {actionname::ScrambleQuestionsAll, actionname::ScrambleQuestionsByDirections,
            actionname::ScrambleQuestionsBySet, actionname::ScrambleQuestions};
    const Case cases[] = {
        {{}, {actionname::ModifyHeading}},
        {{1}, anyQuestion},
        {{2}, anyQuestion + scrambling},
        // An empty set does not count towards consolidating or regrouping.
        {{2, 0}, anyQuestion + scrambling},
        {{1, 1},
            anyQuestion + scrambling
                + QStringList {actionname::ConsolidateQuestionSets, actionname::RegroupByDirections}},
    };
    for (const Case& c : cases) {
        // Takes index 0 each time because the remaining sets move up. The set leaves the document
        // before it is deleted, so the document does not hold a pointer to a dead set.
        while (document->setCount() > 0) {
            MGenerator* set = document->setAt(0);
            document->takeSet(set);
            delete set;
        }
        for (int size : c.setSizes)
            addSet(*document, size);
        // The sets were put into the document directly and not through a command, so the window is
        // told to work out the enabled states again before they are read.
        window->updateActionStates();
        for (const char* name : names)
            EXPECT_EQ(window->findAction(name)->isEnabled(), c.enabled.contains(name))
                << name << " with " << c.setSizes.size() << " sets";
        // The toolbar button is found by its caption and has to follow the state of
        // ScrambleQuestionsBySet. With sets {1} both are disabled, with {2} both are enabled.
        QToolButton* scrambleButton = nullptr;
        for (QToolButton* b : window->findChildren<QToolButton*>())
            if (b->text() == QLatin1String("Scramble questions"))
                scrambleButton = b;
        ASSERT_TRUE(scrambleButton);
        EXPECT_EQ(scrambleButton->isEnabled(), c.enabled.contains(actionname::ScrambleQuestionsBySet))
            << c.setSizes.size() << " sets";
    }
}

TEST_F(ShellTest, ResetLayoutBringsTheDockAndToolbarBackAtFullSize)
{
    // Needed for the check on the toolbar further down: isVisible() of a child widget is false as
    // long as its window has not been shown.
    window->show();
    QApplication::processEvents();
    auto* dock = window->findChild<QDockWidget*>();
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    ASSERT_TRUE(dock && toolBar);
    dock->setFloating(true);
    // A toolbar dragged to the side comes back to the top.
    window->addToolBar(Qt::LeftToolBarArea, toolBar);
    ASSERT_EQ(window->toolBarArea(toolBar), Qt::LeftToolBarArea);
    toolBar->hide();
    QComboBox* zoom = window->zoomCombo();
    // findData gives -1 for a value the combo does not hold, which would leave it without a
    // selection. The assertion after it makes sure that 50 really reached the page view before the
    // reset is tried.
    zoom->setCurrentIndex(zoom->findData(50));
    ASSERT_EQ(window->pageView()->zoom(), 50);
    // One call has to undo four separate changes: the floating dock, the toolbar's area, its
    // hidden state and the zoom.
    window->views().resetLayout();
    EXPECT_FALSE(dock->isFloating());
    EXPECT_TRUE(toolBar->isVisible());
    EXPECT_EQ(window->toolBarArea(toolBar), Qt::TopToolBarArea);
    EXPECT_EQ(zoom->currentData().toInt(), 100);
    EXPECT_EQ(window->pageView()->zoom(), 100);
}

TEST_F(ShellTest, StartingNumberTakesOneTo999)
{
    addSet(*document, 2);
    int low = 0, high = 0;
    QString title, label;
    // Queued before startingNumber() is called, because that call blocks in its dialog and the
    // timer fires in the dialog's event loop. If no input dialog is active, the locals keep their
    // initial values and the expectations below fail.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        label = dialog->labelText();
        low = dialog->intMinimum();
        high = dialog->intMaximum();
        dialog->setIntValue(5);
        dialog->accept();
    });
    window->modifications().startingNumber();
    EXPECT_EQ(title, "Starting Number");
    EXPECT_EQ(label, "Enter number for first question");
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 999);
    EXPECT_EQ(document->startNumber(), 5);
    // Storing the start number is not enough: the questions must be numbered afresh, so that a
    // question can be found under 5.
    EXPECT_TRUE(document->questionByNumber(5));
}

TEST_F(ShellTest, OnePageShorterBelowOnePageTakesAwayTheAddedSpace)
{
    addSet(*document, 2);
    // 1440 twips are one inch of space for each question. The modified flag is cleared and the
    // action states are refreshed afterwards, so the button starts out enabled on an unmodified
    // document.
    document->setSpacing(1440);
    document->setModified(false);
    window->updateActionStates();
    auto* shorter = window->findChild<QToolButton*>("onePageShorter");
    ASSERT_TRUE(shorter);
    ASSERT_TRUE(shorter->isEnabled());
    // The case under test needs an assignment that is already shorter than a page, where no whole
    // page can be taken away. The added space is then what the button removes, and with none left
    // it disables itself.
    ASSERT_LT(document->measurePageCount(false, false), 0.965);
    shorter->click();
    EXPECT_EQ(document->commonQuestionSpace(), 0);
    EXPECT_TRUE(document->isModified());
    EXPECT_FALSE(shorter->isEnabled());
}

TEST_F(ShellTest, RegroupAndConsolidateActOnTheSetsByDirections)
{
    MGenerator* a = addSet(*document, 1, "Simplify.");
    MGenerator* b = addSet(*document, 1, "Evaluate.");
    MGenerator* c = addSet(*document, 1, "Simplify.");
    window->findAction(actionname::RegroupByDirections)->trigger();
    // Sets with the same directions move up behind the first of their kind, and the kinds keep the
    // order in which they first appear: Simplify, Evaluate, Simplify becomes a, c, b.
    EXPECT_EQ(sets(*document), (QList<MGenerator*> {a, c, b}));
    EXPECT_TRUE(document->isModified());

    // Already grouped: nothing changes, the document stays unmodified.
    document->setModified(false);
    window->findAction(actionname::RegroupByDirections)->trigger();
    EXPECT_FALSE(document->isModified());

    window->findAction(actionname::ConsolidateQuestionSets)->trigger();
    // The two "Simplify." sets of one question each become one set of two, and "Evaluate." stays
    // as it is: three sets become two while the total remains three questions.
    EXPECT_EQ(document->setCount(), 2);
    EXPECT_EQ(document->totalQuestionCount(), 3);
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(document->setAt(0)->questionCount(), 2);

    // The consolidation is one undo step.
    const auto directions = [this] {
        QStringList out;
        for (MGenerator* set : sets(*document))
            out << set->effectiveDirections().toQString();
        return out;
    };
    window->updateActionStates();
    ASSERT_TRUE(window->findAction(actionname::Undo)->isEnabled());
    window->findAction(actionname::Undo)->trigger();
    // One undo brings back three sets in the regrouped order, with the two "Simplify." sets still
    // side by side. Only the consolidation is taken back, not the regrouping before it.
    EXPECT_EQ(directions(), QStringList({"Simplify.", "Simplify.", "Evaluate."}));
}

TEST_F(ShellTest, ScrambleAllKeepsEveryQuestion)
{
    addSet(*document, 4, "Simplify.");
    addSet(*document, 4, "Evaluate.");
    const QStringList before = shelltest::questionTexts(*document);
    // Records each question by its address, since the numbered texts read the same before and
    // after a shuffle. The addresses show both that the order changed and that no question was
    // lost, doubled or replaced.
    QStringList bases;
    for (int i = 0; i < document->setCount(); ++i)
        for (int k = 0; k < document->setAt(i)->questionCount(); ++k)
            bases << QString::number(qintptr(document->setAt(i)->questionAt(k)));
    // Shuffling may give the same order back; a few tries make a change all but certain.
    for (int i = 0; i < 5 && !document->isModified(); ++i)
        window->findAction(actionname::ScrambleQuestionsAll)->trigger();
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(document->totalQuestionCount(), 8);
    QStringList after;
    for (int i = 0; i < document->setCount(); ++i)
        for (int k = 0; k < document->setAt(i)->questionCount(); ++k)
            after << QString::number(qintptr(document->setAt(i)->questionAt(k)));
    EXPECT_NE(after, bases);
    // Sorting both lists removes the order from the comparison, so equality now means exactly the
    // same eight question objects.
    std::sort(after.begin(), after.end());
    std::sort(bases.begin(), bases.end());
    EXPECT_EQ(after, bases);
    EXPECT_EQ(shelltest::questionTexts(*document), before); // numbered 1..8 again

    // The flag also ends the loop below, which stops at the first shuffle that changes something.
    // Left set from the first part, it would keep the second command from being triggered at all.
    document->setModified(false);
    for (int i = 0; i < 5 && !document->isModified(); ++i)
        window->findAction(actionname::ScrambleQuestionsByDirections)->trigger();
    EXPECT_EQ(document->totalQuestionCount(), 8);
}

TEST_F(ShellTest, ScaleAsksForTheTotalAndScalesTheSets)
{
    addSet(*document, 2);
    addSet(*document, 2);
    answerDialog<MQueryNumQuestionsDlg>([](MQueryNumQuestionsDlg* dialog) {
        dialog->numQuestions()->setText("8");
        dialog->accept();
    });
    window->findAction(actionname::Scale)->trigger();
    EXPECT_EQ(document->totalQuestionCount(), 8);
    // Going from 4 questions to 8 doubles the assignment, and the growth is shared between the
    // sets: each one goes from 2 to 4.
    EXPECT_EQ(document->setAt(0)->questionCount(), 4);
    EXPECT_TRUE(document->isModified());

    // Cancel leaves everything.
    document->setModified(false);
    answerDialog<MQueryNumQuestionsDlg>([](MQueryNumQuestionsDlg* dialog) {
        // A different number is typed before rejecting, so a command that read the field in spite
        // of the cancel would show up as a changed total.
        dialog->numQuestions()->setText("2");
        dialog->reject();
    });
    window->findAction(actionname::Scale)->trigger();
    EXPECT_EQ(document->totalQuestionCount(), 8);
    EXPECT_FALSE(document->isModified());
}

TEST_F(ShellTest, ModifyHeadingChangesTheTitleOnOk)
{
    addSet(*document, 1);
    answerDialog<MHeadingOptions>([](MHeadingOptions* dialog) {
        // Both fields get the same text, and the check after the command accepts it in either the
        // title or the subtitle. The test therefore does not depend on which field feeds which
        // part of the heading.
        dialog->title1()->setText("Unit 4 Quiz");
        dialog->title2()->setText("Unit 4 Quiz");
        dialog->accept();
    });
    window->findAction(actionname::ModifyHeading)->trigger();
    EXPECT_TRUE(document->heading().title.toQString() == "Unit 4 Quiz"
        || document->heading().subtitle.toQString() == "Unit 4 Quiz");
    EXPECT_TRUE(document->isModified());

    document->setModified(false);
    answerDialog<MHeadingOptions>([](MHeadingOptions* dialog) {
        dialog->title1()->setText("Other");
        dialog->reject();
    });
    window->findAction(actionname::ModifyHeading)->trigger();
    EXPECT_FALSE(document->isModified());
}

TEST_F(ShellTest, PresentationCommandOpensTheView)
{
    addSet(*document, 2);
    window->findAction(actionname::PresentationView)->trigger();
    auto* view = window->findChild<MPresentationView*>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    view->close();
    // Deleting a QObject also takes it out of its parent's list of children, so the window will
    // not delete the view a second time.
    delete view;
}

TEST_F(ShellTest, DesiredLengthFitsTheAssignmentToThePages)
{
    addSet(*document, 6);
    const double before = document->measurePageCount(false, false);
    // Starts below two pages, so fitting to "2 pages" has to stretch the assignment.
    ASSERT_LT(before, 2.0);
    QPushButton* button = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == "Desired Length")
            button = b;
    ASSERT_TRUE(button && button->menu());
    button->menu()->actions().at(1)->trigger(); // "2 pages"
    const double after = document->measurePageCount(false, false);
    // The result must be well into the second page without spilling onto a third. The small
    // tolerance in the upper bound allows for floating-point rounding in the measured count.
    EXPECT_GT(after, 1.5);
    EXPECT_LE(after, 2.0 + 1e-6);
    EXPECT_TRUE(document->isModified());
}

TEST_F(ShellTest, ARealTopicIsBuiltAndAddsItsSet)
{
    QListWidgetItem* row = nullptr;
    for (QListWidgetItem* item : window->indexItems())
        if (item->text().contains("Order of operations"))
            row = item;
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->font().italic());
    // The answer, quantity 3 and then OK, is arranged before the row is activated, because
    // activating it brings up the options dialog. The wait after it lets the dialogs finish before
    // the document is examined.
    shelltest::answerOptionsDialogs({{"3", "ok"}});
    window->on_listWidget_itemActivated(row);
    shelltest::waitForNoModal();
    ASSERT_EQ(document->setCount(), 1);
    EXPECT_EQ(document->totalQuestionCount(), 3);
    EXPECT_TRUE(document->isModified());
    // The topic writes its directions and description while it makes a question on a worker's
    // copy; the set itself must carry them, not the constructor's placeholders.
    EXPECT_STREQ(document->setAt(0)->effectiveDirections().constData(), "Evaluate each expression.");
    EXPECT_STREQ(document->setAt(0)->description().constData(), "Order of Operations with Integers");
}

TEST_F(ShellTest, MergeAsksForTheMethodGroupsByDirectionsAndCanRememberIt)
{
    QTemporaryDir dir;
    {
        // The inner scope destroys the second document once it is saved, so the merges below can
        // only get their set from the file.
        MDocument other;
        other.resetToNew();
        addSet(other, 1, "Simplify.");
        QString error;
        ASSERT_TRUE(other.saveToFile(dir.filePath("b.zt-qmr"), &error)) << error.toStdString();
    }
    MGenerator* simplify = addSet(*document, 1, "Simplify.");
    MGenerator* evaluate = addSet(*document, 1, "Evaluate.");

    // Cancelled: nothing merged, nothing stored.
    prompts->files = {dir.filePath("b.zt-qmr")};
    answerDialog<MQueryMergeBehaviorDlg>([](MQueryMergeBehaviorDlg* dialog) { dialog->reject(); });
    window->findAction(actionname::Merge)->trigger();
    EXPECT_EQ(document->setCount(), 2);
    EXPECT_FALSE(document->isModified());
    // The stored method is still 2, the value under which Merge asks. Accepting with both boxes
    // checked changes it to 0 further down, and the merge after that runs without a dialog.
    EXPECT_EQ(preferences().MergeMethod, 2);

    // Grouped and remembered: the merged set follows the set of the same directions.
    prompts->files = {dir.filePath("b.zt-qmr")};
    answerDialog<MQueryMergeBehaviorDlg>([](MQueryMergeBehaviorDlg* dialog) {
        dialog->organize()->setChecked(true);
        dialog->remember()->setChecked(true);
        dialog->accept();
    });
    window->findAction(actionname::Merge)->trigger();
    ASSERT_EQ(document->setCount(), 3);
    EXPECT_EQ(document->setAt(0), simplify);
    EXPECT_EQ(document->setAt(2), evaluate);
    EXPECT_EQ(document->setAt(1)->effectiveDirections(), CString("Simplify."));
    // The merged set lands between the two existing ones and the questions are renumbered across
    // all sets, so its single question is now number 2 and the one under "Evaluate." moves back.
    EXPECT_EQ(document->questionByNumber(2), document->setAt(1)->questionAt(0));
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(preferences().MergeMethod, 0);

    // Remembered: no dialog this time (one would block the test).
    prompts->files = {dir.filePath("b.zt-qmr")};
    window->findAction(actionname::Merge)->trigger();
    EXPECT_EQ(document->setCount(), 4);
    // The remembered method groups as well: the newly merged "Simplify." set goes in ahead of
    // "Evaluate.", which is pushed from index 2 to index 3.
    EXPECT_EQ(document->setAt(3), evaluate);
}

TEST_F(ShellTest, PrintToPdfAsksForTheOptionsAndPrintsEveryVersion)
{
    QTemporaryDir dir;
    addSet(*document, 3);
    // The assignment needs a file of its own first, as the further version is saved beside it
    // under a name made from this one: "quiz" leads to "quiz 2".
    ASSERT_TRUE(window->files().saveFile(dir.filePath("quiz.zt-qmr")));
    const QStringList before = shelltest::questionTexts(*document);
    // The length of one version, taken before printing. With two versions the PDF must hold twice
    // as many pages, so a one-page quiz gives 2.
    const int pages = document->pagesToPrint(NoAnswers, true);

    // Cancelling the options asks for no file.
    prompts->files = {dir.filePath("never.pdf")};
    answerDialog<MPrintOptionsDlg>([](MPrintOptionsDlg* dialog) { dialog->reject(); });
    window->findAction(actionname::PrintToPDF)->trigger();
    // The prepared file name is still waiting, which shows that the cancelled command did not get
    // as far as asking for a file. It is then cleared so that the next print cannot pick it up.
    EXPECT_EQ(prompts->files.size(), 1u);
    prompts->files.clear();

    prompts->files = {dir.filePath("quiz.pdf")};
    answerDialog<MPrintOptionsDlg>([](MPrintOptionsDlg* dialog) {
        dialog->toPrint()->setCurrentIndex(1); // just the assignment
        dialog->numVersions()->setText("2");
        dialog->regenQuestions()->setChecked(true);
        dialog->saveVersions()->setChecked(true);
        dialog->accept();
    });
    window->findAction(actionname::PrintToPDF)->trigger();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("quiz.pdf")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("quiz 2.zt-qmr")));
    EXPECT_EQ(pdfPages(dir.filePath("quiz.pdf")), 2 * pages);
    // The assignment is the one before printing.
    EXPECT_EQ(shelltest::questionTexts(*document), before);
    EXPECT_EQ(document->heading().version, 1);
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(prompts->informed.isEmpty()) << prompts->informed.join(' ').toStdString();
}

TEST_F(ShellTest, PageSetupGivesTheDocumentThePaperAndMargins)
{
    addSet(*document, 3);
    // A reference to the runner that the command itself uses, so assigning to it replaces the page
    // setup dialog for the whole process. The copy in saved is what gets put back at the end.
    auto& runner = MFileCommands::pageSetupRunner();
    const auto saved = runner;
    struct Row
    {
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
        QMarginsF inches;
        bool accept;
        int expectSize, expectOrientation;
        MIntRect expectMargins;
    };
    // Kept for the last expectation, which shows that the new margins differ from the initial ones
    // and that the rows did not merely confirm the defaults.
    const MIntRect before = document->margins();
    const Row rows[] = {
        // A4 landscape with 0.75 in and 1.25 in margins, in twips.
        {QPageSize::A4, QPageLayout::Landscape, {0.75, 1.0, 0.75, 1.25}, true, QPageSize::A4, 1,
            MIntRect(1080, 1440, 1080, 1800)},
        // Cancel changes nothing.
        {QPageSize::Legal, QPageLayout::Portrait, {2, 2, 2, 2}, false, QPageSize::A4, 1,
            MIntRect(1080, 1440, 1080, 1800)},
    };
    for (const Row& row : rows) {
        document->setModified(false);
        // Writes its values to the printer even when it returns false. The second row thus shows
        // that the command goes by the return value: Legal with 2 inch margins is set on the
        // printer, yet the document keeps A4 and 1080, 1440, 1080, 1800.
        runner = [&row](QPrinter& printer, QWidget*) {
            printer.setPageSize(QPageSize(row.size));
            printer.setPageOrientation(row.orientation);
            printer.setPageMargins(row.inches, QPageLayout::Inch);
            return row.accept;
        };
        window->findChild<QAction*>(actionname::PageSetup)->trigger();
        EXPECT_EQ(document->pageSize(), row.expectSize);
        EXPECT_EQ(document->orientation(), row.expectOrientation);
        EXPECT_EQ(document->margins(), row.expectMargins);
        EXPECT_EQ(document->isModified(), row.accept);
    }
    // The last runner refers to a row of this test and must not outlive it. The loop uses only
    // EXPECT checks, which carry on after a failure, so this line is still reached; an ASSERT
    // there would return before it.
    runner = saved;
    EXPECT_NE(before, document->margins());
}

TEST_F(ShellTest, RespaceSpreadsTheSpaceAtTheBottomOfEveryPageOverItsQuestions)
{
    auto* respaceButton = window->findChild<QToolButton*>("respaceWithinEachPage");
    QAction* respace = window->findAction(actionname::Respace);
    ASSERT_TRUE(respaceButton && respace);
    window->updateActionStates();
    EXPECT_FALSE(respace->isEnabled());
    EXPECT_FALSE(respaceButton->isEnabled());

    // Two sets under their own directions, in two columns, so a page holds rows and headings.
    addSet(*document, 60, "Work out each one.");
    addSet(*document, 18, "And these.");
    document->setNumColumns(2);
    document->setSpacing(200);
    document->setModified(false);
    window->updateActionStates();
    ASSERT_TRUE(respace->isEnabled());
    ASSERT_TRUE(respaceButton->isEnabled());
    // The measured count has a fraction for a partly filled last page, so it is rounded up: 2.3
    // would mean three sheets to go through.
    const int pages = int(std::ceil(document->measurePageCount(false, false)));
    ASSERT_GE(pages, 2);
    // Lists the questions on a page by address and in order, so comparing two such lists shows
    // whether a question changed its page or its place.
    auto onPage = [this](int page) {
        CPtrList found;
        document->questionsOnPage(page, found);
        QList<void*> out;
        for (ListPosition pos = found.headPosition(); pos;)
            out << found.nextValue(pos);
        return out;
    };
    // Heights run downwards from 0 into the negative, so a question's lower edge is top minus
    // height: a top of -720 and a height of 300 end at -1020. The smallest of these is the lowest
    // edge on the page, and a page without questions gives 0.
    auto lowest = [this, &onPage](int page) {
        int low = 0;
        for (void* p : onPage(page)) {
            const MPlacedBox& b = static_cast<MQuestion*>(p)->placement();
            low = std::min(low, b.top - b.height);
        }
        return low;
    };
    QList<QList<void*>> before;
    QList<int> gapsBefore;
    const int bottom = document->printableRect().bottom;
    for (int page = 1; page <= pages; ++page) {
        before << onPage(page);
        // Both values are negative, so the difference is the free space above the bottom margin:
        // -12000 less -14400 leaves 2400.
        gapsBefore << lowest(page) - bottom;
    }
    // The first page needs room to spare, or the click would have nothing to spread there.
    ASSERT_GT(gapsBefore.first(), 200);

    respaceButton->click();
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(int(std::ceil(document->measurePageCount(false, false))), pages);
    for (int page = 1; page <= pages; ++page) {
        EXPECT_EQ(onPage(page), before.at(page - 1)) << "page " << page;
        // Respacing may only shrink the gap. The second limit grows with the number of questions
        // because whole-twip shares leave a remainder: 500 twips over 30 questions is 16 each,
        // with 20 left over. A page of 20 questions must end up under 94.
        const int gap = lowest(page) - bottom;
        EXPECT_LE(gap, gapsBefore.at(page - 1)) << "page " << page;
        // Down to a little above the bottom margin (the shares are whole twips per question).
        EXPECT_LT(gap, 74 + onPage(page).size()) << "page " << page;
    }

    // One undo step gives the spaces back.
    ASSERT_TRUE(window->findAction(actionname::Undo)->isEnabled());
    window->findAction(actionname::Undo)->trigger();
    EXPECT_EQ(document->commonQuestionSpace(), 200);
}

TEST_F(ShellTest, HelpAndTheWebCommandsOpenTheirPagesInTheBrowser)
{
    // The built-in hosts: none set by an earlier test.
    QSettings().remove(QStringLiteral("WebServices/WebHost"));
    // QSettings outlives a single test, so a host left there would change the addresses expected
    // below.
    QSettings().remove(QStringLiteral("Divido/WebHost"));
    QList<QUrl> opened;
    // Stands in for the browser and records each address. It holds a reference to the local list,
    // so the opener is reset at the end of the test, before that list goes away.
    setHelpUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    struct Case
    {
        const char* action;
        const char* address;
    };
    const Case cases[] = {
        {actionname::Help, "https://help.revavovivova.com/help/v1/index.html#/home"},
        {actionname::CustomerAccountManager,
            "https://www.revavovivova.com/auto-scripts/auth/user.cgi?n=1000"},
        {actionname::AboutWexaWorks, "https://www.durorevoz.com/"},
    };
    for (const Case& c : cases) {
        QAction* a = window->findAction(c.action);
        ASSERT_TRUE(a) << c.action;
        ASSERT_TRUE(a->isEnabled()) << c.action;
        opened.clear();
        a->trigger();
        // Exactly one page per command. This is an ASSERT because first() must not be called on an
        // empty list.
        ASSERT_EQ(opened.size(), 1) << c.action;
        EXPECT_EQ(opened.first().toString(), QString::fromLatin1(c.address));
    }
    EXPECT_EQ(window->findAction(actionname::Help)->shortcut(), QKeySequence(QKeySequence::HelpContents));
    setHelpUrlOpener({});
}

TEST_F(ShellTest, TheWebCommandsFollowTheHostSettings)
{
    QList<QUrl> opened;
    setHelpUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // Each value is a host with its port, and the two keys differ so that a command reading the
    // wrong one is noticed. The expected addresses keep https and their path, and only the host
    // part is replaced.
    QSettings().setValue(QStringLiteral("WebServices/WebHost"), QStringLiteral("127.0.0.1:4431"));
    QSettings().setValue(QStringLiteral("Divido/WebHost"), QStringLiteral("service.test:8443"));
    const struct
    {
        const char* action;
        const char* address;
    } cases[] = {
        {actionname::CustomerAccountManager, "https://127.0.0.1:4431/auto-scripts/auth/user.cgi?n=1000"},
        {actionname::AboutWexaWorks, "https://service.test:8443/"},
    };
    for (const auto& c : cases) {
        opened.clear();
        window->findAction(c.action)->trigger();
        ASSERT_EQ(opened.size(), 1) << c.action;
        EXPECT_EQ(opened.first().toString(), QString::fromLatin1(c.address));
    }
    // Removes both hosts again so that later tests find the built-in ones.
    QSettings().remove(QStringLiteral("WebServices/WebHost"));
    QSettings().remove(QStringLiteral("Divido/WebHost"));
    setHelpUrlOpener({});
}

} // namespace test_documentcommands
