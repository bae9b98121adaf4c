// The list of the assignment's question sets: rows follow the document, a row is chosen for a set,
// and the set commands move, regenerate and delete.
#include "shellfixture.h"
#include "shelltopic.h"

#include "app/commands/mactionnames.h"
#include "app/pageview/mscreenassignment.h"

#include "document/dialogs/mchangedirectionsdlg.h"
#include "framework/mquestion.h"
#include "framework/mreadonlygenerator.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test_setlist {

using shelltest::ShellTest;

namespace {

// Builds a set of count questions, hands it to the document and returns a borrowed pointer for the
// test to inspect. The order matters: the questions go in first, then the renumbering gives the
// new set its numbers after the sets already there, and setModified(true) comes last, after which
// the tests read the list without any further step.
MShellTestTopic* addSet(MDocument& document, int count, int base)
{
    auto* set = new MShellTestTopic;
    set->base = base;
    for (int i = 0; i < count; ++i)
        set->acceptQuestion(set->generateQuestion());
    document.appendSet(set);
    document.renumberQuestions();
    document.setModified(true);
    return set;
}

} // namespace

// Follows two sets of two and three questions through the commands. Each command acts on the
// list's current row, so the test picks a set with selectGenerator before it switches from one to
// the other.
TEST_F(ShellTest, SetListFollowsTheDocumentAndItsCommands)
{
    MShellTestTopic* a = addSet(*document, 2, 1000);
    MShellTestTopic* b = addSet(*document, 3, 2000);
    QListWidget* list = window->currentGenerators();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "3 \u00D7 Shell test topic");

    window->selectGenerator(b);
    EXPECT_EQ(list->currentRow(), 1);
    // A set without a row, and null, leave the current row.
    MShellTestTopic stray;
    // The stray set lives on the stack and was never appended, so no row carries its pointer.
    window->selectGenerator(&stray);
    window->selectGenerator(nullptr);
    EXPECT_EQ(list->currentRow(), 1);

    window->setCommands().moveUp();
    EXPECT_EQ(document->setAt(0), b);
    EXPECT_EQ(b->questionAt(0)->number(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    window->setCommands().moveUp(); // already first
    EXPECT_EQ(document->setAt(0), b);
    window->setCommands().moveDown();
    EXPECT_EQ(document->setAt(1), b);
    // With a back in front, its two questions take the numbers 1 and 2, so b starts at 3.
    EXPECT_EQ(b->questionAt(0)->number(), 3);

    MQuestion* old = b->questionAt(0);
    // The questions of b are selected on the page first, so that the empty selection checked below
    // shows that regenerating drops questions that are gone.
    window->pageView()->selectSetExclusive(b);
    window->setCommands().regenerate();
    EXPECT_EQ(b->questionCount(), 3);
    EXPECT_NE(b->questionAt(0), old);
    EXPECT_TRUE(window->pageView()->selectedQuestions().isEmpty());

    // Whole-set changes.
    window->selectGenerator(b);
    window->setCommands().toFreeResponse();
    EXPECT_TRUE(b->allQuestionsHaveFormat(MQuestion::FreeResponse));
    EXPECT_FALSE(a->allQuestionsHaveFormat(MQuestion::FreeResponse));
    window->setCommands().toMultipleChoice();
    EXPECT_TRUE(b->allQuestionsHaveFormat(MQuestion::MultipleChoice));
    // The space is read afresh here because the starting value is the topic's own; the checks
    // below only rely on the step of 144.
    const int space = b->questionAt(0)->space();
    window->setCommands().increaseSpace();
    EXPECT_EQ(b->questionAt(0)->space(), space + 144);
    window->setCommands().decreaseSpace();
    window->setCommands().decreaseSpace();
    // One increase and two decreases end one step under the start, but never below zero: from 100
    // the space goes to 244, back to 100, then to 0 rather than -44.
    EXPECT_EQ(b->questionAt(0)->space(), qMax(0, space - 144));

    window->selectGenerator(a);
    window->setCommands().deleteSet();
    ASSERT_EQ(document->setCount(), 1);
    EXPECT_EQ(document->setAt(0), b);
    EXPECT_EQ(b->questionAt(0)->number(), 1);
    EXPECT_EQ(list->count(), 1);
    // Undo brings the deleted set back.
    window->edits().undo();
    EXPECT_EQ(document->setCount(), 2);
    EXPECT_EQ(list->count(), 2);
}

// Checks what a row says and which set it stands for. The text alone cannot identify a set, so
// each row also carries its set's pointer under Qt::UserRole.
TEST_F(ShellTest, RowsNameCountAndTopicAndAreKeptByTextAndSet)
{
    // Two sets of one topic and size say the same; an empty set holds no question.
    MShellTestTopic* a = addSet(*document, 5, 1000);
    MShellTestTopic* b = addSet(*document, 5, 2000);
    addSet(*document, 0, 3000);
    MShellTestTopic* c = addSet(*document, 2, 4000);
    QListWidget* list = window->currentGenerators();
    ASSERT_EQ(list->count(), 4);
    const QStringList texts = {"5 \u00D7 Shell test topic", "5 \u00D7 Shell test topic",
        "0 \u00D7 Shell test topic", "2 \u00D7 Shell test topic"};
    for (int r = 0; r < list->count(); ++r) {
        EXPECT_EQ(list->item(r)->text(), texts[r]) << r;
        EXPECT_EQ(list->item(r)->toolTip(), texts[r]) << r;
        EXPECT_EQ(list->item(r)->data(Qt::UserRole).value<MGenerator*>(), document->setAt(r)) << r;
    }
    // The label counts only sets that hold questions: the list has four rows with 5, 5, 0 and 2
    // questions, and the empty one is left out, which gives 3.
    EXPECT_EQ(window->setsLabel()->text(), "Current question sets (3):");
    const QString pages = window->pagesLabel()->text();
    // The page count is shown with two decimals, such as "1.25 pages"; the pattern checks the form
    // only, since the figure depends on the layout.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d pages$")).match(pages).hasMatch())
        << pages.toStdString();

    // A change to the last set keeps the rows of the others, each with its own set.
    QListWidgetItem* rowA = list->item(0);
    // The item pointers are kept to tell a row that was left in place from one that was removed
    // and made again with the same text.
    QListWidgetItem* rowB = list->item(1);
    window->selectGenerator(b);
    c->acceptQuestion(c->generateQuestion());
    document->renumberQuestions();
    document->setModified(true);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0), rowA);
    EXPECT_EQ(list->item(1), rowB);
    EXPECT_EQ(rowA->data(Qt::UserRole).value<MGenerator*>(), a);
    EXPECT_EQ(rowB->data(Qt::UserRole).value<MGenerator*>(), b);
    EXPECT_EQ(list->currentItem(), rowB);
    EXPECT_EQ(list->item(3)->text(), "3 \u00D7 Shell test topic");

    // Swapping the two equal sets swaps their rows: rows go with their sets, not their texts.
    ASSERT_TRUE(document->takeSet(a));
    // Set a was taken out of the document just above and is given back here behind b, so the order
    // becomes b, a, the empty set, c.
    document->insertSetAfter(b, a);
    document->renumberQuestions();
    document->setModified(true);
    // Both rows read "5 × Shell test topic", so matching by text alone would leave rowA on top.
    // The current item moves along with its set b.
    EXPECT_EQ(list->item(0), rowB);
    EXPECT_EQ(list->item(1), rowA);
    EXPECT_EQ(list->currentItem(), rowB);
}

// A description with line breaks (a file may hold one) names its set on one row, as tall as the
// others: the list measures one row for them all.
TEST_F(ShellTest, ARowIsOneLineWhateverItsDescriptionHolds)
{
    addSet(*document, 2, 1000);
    MShellTestTopic* b = addSet(*document, 3, 2000);
    b->setDescription(CString("Line one\nLine two\r\nLine three\u2028four"));
    document->setModified(true);
    QListWidget* list = window->currentGenerators();
    ASSERT_EQ(list->count(), 2);
    // Each line break character becomes one space: the newline and U+2028 leave a single space,
    // while the carriage return and newline pair leaves two.
    EXPECT_EQ(list->item(1)->text(), "3 \u00D7 Line one Line two  Line three four");
    list->show();
    // The rows get their rectangles only from a layout, so it is forced here before the heights
    // are compared.
    list->doItemsLayout();
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), list->visualItemRect(list->item(0)).height());
}

namespace {

// Runs fn on the next popup menu or modal dialog that opens, from the event loop, for as long as
// the watch lives: a dialog that never comes must not reach into a later test.
struct PopupWatch
{
    ~PopupWatch() { *alive = false; }
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Polls from the event loop, because a menu or modal dialog blocks its caller until it is closed.
// Call it before the step that opens the window. It serves one window; a callback that wants
// another must call it again.
void onNextPopup(const PopupWatch& watch, std::function<void(QWidget*)> fn)
{
    // The flag is shared by value, so a timer still pending after the watch is destroyed can read
    // it without touching the watch itself.
    std::shared_ptr<bool> alive = watch.alive;
    // The function holds a shared pointer to itself so that it can schedule its next look. That
    // cycle keeps it alive between timers, and each way out must clear *poll to release it.
    std::shared_ptr<std::function<void(int)>> poll = std::make_shared<std::function<void(int)>>();
    *poll = [alive, fn, poll](int tries) {
        QTimer::singleShot(5, [alive, fn, poll, tries] {
            // Checked before anything else: fn may refer to locals of a test that has ended, and
            // the watch is what tells that they are still there.
            if (!*alive) {
                *poll = nullptr;
                return;
            }
            // Menus are popups and dialogs are modal widgets, and Qt reports them separately. The
            // popup is asked for first, since one can be open above a modal dialog.
            QWidget* w = QApplication::activePopupWidget();
            if (!w)
                w = QApplication::activeModalWidget();
            if (w && w->isVisible()) {
                fn(w);
                *poll = nullptr;
                return;
            }
            // Gives up after the look with tries at 2000. At 5 ms or more between looks that is at
            // least ten seconds.
            if (tries < 2000)
                (*poll)(tries + 1);
            else
                *poll = nullptr;
        });
    };
    (*poll)(0);
}

// Opens the set list's context menu on row as the platform does, and hands the open menu to fn.
void contextMenuOnRow(QListWidget* list, int row, std::function<void(QMenu*)> fn)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    bool seen = false;
    // Declared after seen, so it is destroyed first and no late callback can write to a variable
    // that is gone.
    PopupWatch watch;
    onNextPopup(watch, [&seen, fn](QWidget* w) {
        seen = true;
        auto* menu = qobject_cast<QMenu*>(w);
        // A fatal assertion leaves only this lambda, not the test, so a window of another kind is
        // reported but fn is not run on it.
        ASSERT_TRUE(menu);
        fn(menu);
        // The menu holds up sendEvent until it closes, so it is closed here unless fn already did
        // that by choosing a command.
        if (menu->isVisible())
            menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    // This can be checked straight after sendEvent because the polling timer fires inside the open
    // menu's own event loop.
    EXPECT_TRUE(seen);
}

QStringList enabledTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled())
            out << a->text();
    return out;
}

// Counts the progress dialogs that open while it lives.
struct ProgressWatch : QObject
{
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees the events of the other objects too, so the dialog is
        // recognised by its object name when it is shown.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("MGenerateProgress"))
            ++shown;
        // Returning false passes the event on; true would swallow it and the watched windows would
        // no longer work.
        return false;
    }
    int shown = 0;
};

} // namespace

TEST_F(ShellTest, TheThirteenSetCommandsHaveTheirTextsKeysAndMenuPlaces)
{
    // The rows stand in menu order, as the expected menu is built from them. An empty key list
    // means that the action must have no shortcut at all.
    const struct
    {
        MSetListCommands::SetCommand command;
        const char* text;
        QList<QKeySequence> keys;
    } rows[] = {
        {MSetListCommands::SetModify, "Change options for this set", {}},
        {MSetListCommands::SetRegenerate, "Regenerate this set", {QKeySequence("Alt+8")}},
        {MSetListCommands::SetDelete, "Delete this set", {QKeySequence("Alt+Del")}},
        {MSetListCommands::SetChangeDirections, "Change the directions", {}},
        {MSetListCommands::SetToFreeResponse, "Change to free response", {QKeySequence("Alt+F")}},
        {MSetListCommands::SetToMultipleChoice, "Change to multiple choice", {QKeySequence("Alt+M")}},
        {MSetListCommands::SetScrambleQuestions, "Scramble questions", {QKeySequence("Alt+Q")}},
        {MSetListCommands::SetScrambleChoices, "Scramble choices", {QKeySequence("Alt+C")}},
        {MSetListCommands::SetIncreaseSpace, "Increase space",
            {QKeySequence("Alt++"), QKeySequence("Alt+=")}},
        {MSetListCommands::SetDecreaseSpace, "Decrease space", {QKeySequence("Alt+-")}},
        {MSetListCommands::SetMoveUp, "Move up", {QKeySequence("Alt+Up")}},
        {MSetListCommands::SetMoveDown, "Move down", {QKeySequence("Alt+Down")}},
        {MSetListCommands::SetHighlight, "Highlight these questions\tShift-Click", {}},
    };
    QStringList menuOrder;
    for (QAction* a : window->setContextMenu()->actions())
        menuOrder << (a->isSeparator() ? QStringLiteral("|") : a->text());
    QStringList expected;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        QAction* a = window->setAction(r.command);
        ASSERT_TRUE(a);
        // The text of the highlight command includes a tab: Qt menus show what follows it in the
        // shortcut column, here a mouse gesture and not a key.
        EXPECT_EQ(a->text(), QString::fromUtf8(r.text));
        EXPECT_EQ(a->shortcuts(), r.keys);
        // On the window itself, so the keys work wherever the focus is.
        EXPECT_TRUE(window->actions().contains(a));
        expected << a->text();
        // A separator follows each of these four commands, which splits the thirteen into groups
        // of 4, 4, 2, 2 and 1.
        if (r.command == MSetListCommands::SetChangeDirections
            || r.command == MSetListCommands::SetScrambleChoices
            || r.command == MSetListCommands::SetDecreaseSpace || r.command == MSetListCommands::SetMoveDown)
            expected << QStringLiteral("|");
    }
    EXPECT_EQ(menuOrder, expected);
}

TEST_F(ShellTest, TheSetContextMenuEnablesWhatTheRowAllows)
{
    window->show();
    MShellTestTopic* first = addSet(*document, 1, 1000);
    addSet(*document, 3, 2000);
    // A read-only set can be neither modified nor regenerated, which gives the last row its own
    // disabled commands.
    auto* readOnly = new MReadOnlyGenerator;
    document->appendSet(readOnly);
    document->setModified(true);
    QListWidget* list = window->currentGenerators();
    ASSERT_EQ(list->count(), 3);

    const QString up = QStringLiteral("Move up"), down = QStringLiteral("Move down");
    const QString options = QStringLiteral("Change options for this set");
    const QString regenerate = QStringLiteral("Regenerate this set");
    const QString scramble = QStringLiteral("Scramble questions");
    struct Case
    {
        // Each case lists what must be disabled. Row 0 is first and has a single question, so it
        // can neither move up nor be scrambled; row 1 allows everything; row 2 is read-only and
        // last.
        int row;
        QStringList disabled;
    } cases[] = {
        {0, {up, scramble}},
        {1, {}},
        {2, {options, regenerate, down, scramble}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QStringList enabled;
        // The enabled commands are noted while the menu is open, since closing it changes the
        // state of some of them again.
        contextMenuOnRow(list, c.row, [&enabled](QMenu* menu) { enabled = enabledTexts(menu); });
        // Opening the menu on a row also makes that row current, which is how the commands find
        // their set.
        EXPECT_EQ(list->currentRow(), c.row);
        for (QAction* a : window->setContextMenu()->actions()) {
            if (!a->isSeparator())
                EXPECT_EQ(enabled.contains(a->text()), !c.disabled.contains(a->text()))
                    << a->text().toStdString();
        }
        // Closed, the keys of moving and scrambling work again.
        for (auto command : {MSetListCommands::SetMoveUp, MSetListCommands::SetMoveDown,
                 MSetListCommands::SetScrambleQuestions})
            EXPECT_TRUE(window->setAction(command)->isEnabled());
    }

    // A command chosen in the menu acts on the row the menu opened on.
    contextMenuOnRow(list, 0, [this](QMenu* menu) {
        // Return triggers the active action and closes the menu, so the helper finds nothing left
        // to close.
        menu->setActiveAction(window->setAction(MSetListCommands::SetToFreeResponse));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The loop above left row 2 current, so a change in the first set shows that the menu's row
    // was used.
    EXPECT_TRUE(first->allQuestionsHaveFormat(MQuestion::FreeResponse));
    EXPECT_FALSE(document->setAt(1)->allQuestionsHaveFormat(MQuestion::FreeResponse));
    // No row under the point: no menu.  The timer lives in this scope only, so it cannot touch
    // a later test's windows.
    bool opened = false;
    // If a menu did open, sendEvent would block in it; this timer would then fire, note the menu
    // and close it, so the test fails instead of hanging.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (QWidget* w = QApplication::activePopupWidget()) {
            opened = true;
            w->close();
        }
    });
    closer.start(50);
    // Two pixels above the bottom edge of the viewport, which the three rows are expected not to
    // reach.
    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(5, list->viewport()->height() - 2));
    QApplication::sendEvent(list->viewport(), &below);
    EXPECT_FALSE(opened);
}

// Deletes the last row, then the first, then the only one left. The middle set b becomes current
// both times, once as the row before and once as the row that moves up; with no sets left the
// current row is -1.
TEST_F(ShellTest, DeletingASetMakesItsNeighbourCurrent)
{
    addSet(*document, 2, 1000);
    MShellTestTopic* b = addSet(*document, 2, 2000);
    addSet(*document, 2, 3000);
    QListWidget* list = window->currentGenerators();
    list->setCurrentRow(2);
    window->setCommands().deleteSet();
    EXPECT_EQ(document->setCount(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).value<MGenerator*>(), b);
    list->setCurrentRow(0);
    window->setCommands().deleteSet();
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).value<MGenerator*>(), b);
    window->setCommands().deleteSet();
    EXPECT_EQ(document->setCount(), 0);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->currentRow(), -1);
}

// Covers three runs: a full set that shows the progress dialog once, an empty set that shows none,
// and a topic with fewer distinct questions than the set holds.
TEST_F(ShellTest, RegeneratingASetRunsTheWorkersBehindTheProgressDialog)
{
    MShellTestTopic* set = addSet(*document, 5, 1000);
    addSet(*document, 0, 2000);
    window->selectGenerator(set);
    {
        ProgressWatch watch;
        const QStringList before = shelltest::questionTexts(*document);
        // Kept to be compared as a pointer. The texts come out the same after regenerating, so
        // only the identity of the questions shows that they were replaced.
        MQuestion* old = set->questionAt(0);
        window->setAction(MSetListCommands::SetRegenerate)->trigger();
        EXPECT_EQ(watch.shown, 1);
        EXPECT_EQ(set->questionCount(), 5);
        EXPECT_FALSE(set->containsQuestion(old));
        EXPECT_EQ(shelltest::questionTexts(*document), before);
        EXPECT_EQ(window->currentGenerators()->currentRow(), 0);
        EXPECT_TRUE(window->canUndo());

        // An empty set has no work: no dialog waits for workers that never start.
        window->currentGenerators()->setCurrentRow(1);
        window->setCommands().regenerate();
        EXPECT_EQ(watch.shown, 1);
    }

    // A topic that runs out of distinct questions says so, and keeps what it found.
    set->distinct = 3;
    // Each reading moves the time on by 700, so the first gives 700 and the second 1400, and the
    // search for more questions can run out of time without a real wait. It is atomic so that
    // readings from different threads do not collide.
    std::atomic<qint64> clock {0};
    window->setGenerationClock([&clock] { return clock += 700; });
    window->selectGenerator(set);
    QString title, text;
    PopupWatch watch;
    // The progress dialog first, then the shortfall notice over it; on a busy machine the progress
    // dialog may still be the one on top when the watch looks again.
    std::function<void(QWidget*)> answerNotice = [&](QWidget* notice) {
        // Polling is started again for the next window. The function is a named std::function
        // because it has to pass itself on here.
        if (notice->objectName() == QLatin1String("MGenerateProgress")) {
            onNextPopup(watch, answerNotice);
            return;
        }
        title = notice->windowTitle();
        if (auto* label = notice->findChild<QLabel*>(QStringLiteral("label")))
            text = label->text();
        // The notice must be answered from here, because the regenerate call below does not return
        // while it is open.
        if (auto* box = notice->findChild<QDialogButtonBox*>())
            box->button(QDialogButtonBox::Ok)->click();
    };
    onNextPopup(watch, answerNotice);
    window->setCommands().regenerate();
    // The clock function refers to a local variable, so it is removed from the window before that
    // variable goes out of scope.
    window->setGenerationClock(nullptr);
    EXPECT_EQ(title, QStringLiteral("Possibilities Exhausted"));
    EXPECT_TRUE(text.contains(QLatin1String("3 unique questions"))) << text.toStdString();
    // The set held five questions; with three distinct ones to be found it is left with three.
    EXPECT_EQ(set->questionCount(), 3);
}

TEST_F(ShellTest, ChangingTheDirectionsOfASetIsOneUndoStep)
{
    MShellTestTopic* set = addSet(*document, 2, 1000);
    window->selectGenerator(set);
    // Clears the undo history, so that canUndo below can only be answered by the change of
    // directions.
    window->resetUndo();
    QString seen;
    PopupWatch watch;
    // The callback is set up before the command is triggered, since the dialog is modal and
    // trigger() returns only after it has been accepted.
    onNextPopup(watch, [&seen](QWidget* w) {
        auto* dialog = qobject_cast<MChangeDirectionsDlg*>(w);
        ASSERT_TRUE(dialog);
        seen = dialog->plainTextEdit()->toPlainText();
        dialog->plainTextEdit()->setPlainText(QStringLiteral("Work out each value."));
        dialog->accept();
    });
    window->setAction(MSetListCommands::SetChangeDirections)->trigger();
    EXPECT_EQ(seen, QStringLiteral("Find the value."));
    EXPECT_EQ(set->effectiveDirections(), CString("Work out each value."));
    EXPECT_TRUE(window->canUndo());
    window->edits().undo();
    // The set is fetched from the document again, so the check does not depend on undo keeping the
    // same object.
    EXPECT_EQ(document->setAt(0)->effectiveDirections(), CString("Find the value."));
}

// Both sets start with the same directions. Changing them in the first raises the question whether
// the next should follow, and the answer Yes carries the new text over.
TEST_F(ShellTest, ModifyingASetAsksAboutSharedDirectionsInAQuestionBox)
{
    MShellTestTopic* edited = addSet(*document, 2, 1000);
    MShellTestTopic* next = addSet(*document, 1, 2000);
    int dialogs = 0;
    // Stands in for the options dialog: it changes the directions as a user would and reports that
    // the dialog was accepted.
    prompts->editSet = [&dialogs](MGenerator& set, bool editing, bool, int, const CString&) {
        ++dialogs;
        EXPECT_TRUE(editing);
        set.setCustomDirections(CString("Work out each value."), true);
        return int(setediting::Accepted);
    };
    prompts->answers = {QMessageBox::Yes};
    window->selectGenerator(edited);
    window->setCommands().modify();
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(prompts->asked.size(), 1);
    EXPECT_TRUE(prompts->asked[0].startsWith(MDocument::sharedDirectionsTitle()));
    EXPECT_EQ(prompts->icons.value(0), QMessageBox::Question);
    EXPECT_EQ(next->effectiveDirections(), CString("Work out each value."));
}

TEST_F(ShellTest, HighlightSelectsExactlyTheSetsQuestions)
{
    MShellTestTopic* a = addSet(*document, 2, 1000);
    MShellTestTopic* b = addSet(*document, 3, 2000);
    // The other set is selected beforehand: if highlighting added to the selection, there would be
    // five questions below and not three.
    window->pageView()->selectSetExclusive(a);
    window->selectGenerator(b);
    window->resetUndo();
    window->setAction(MSetListCommands::SetHighlight)->trigger();
    const QList<MQuestion*> selected = window->pageView()->selectedQuestions();
    ASSERT_EQ(selected.size(), 3);
    for (MQuestion* q : selected)
        EXPECT_TRUE(b->containsQuestion(q));
    // The assignment itself is unchanged.
    EXPECT_FALSE(window->canUndo());
}

// Two questions have only one other order. A plain random shuffle could leave them as they were,
// and over 20 rounds it would pass this test only about once in a million runs.
TEST_F(ShellTest, ScramblingTwoQuestionsAlwaysGivesTheOtherOrder)
{
    MShellTestTopic* set = addSet(*document, 2, 1000);
    window->selectGenerator(set);
    for (int i = 0; i < 20; ++i) {
        MQuestion* top = set->questionAt(0);
        window->setCommands().scrambleQuestions();
        ASSERT_NE(set->questionAt(0), top) << i;
        // Whichever question is on top is number 1, so scrambling has to renumber as well.
        EXPECT_EQ(set->questionAt(0)->number(), 1);
    }
}

TEST_F(ShellTest, TheSetKeysWorkFromTheWindow)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    // Shortcuts reach only the active window, and activation depends on the platform, so the test
    // waits for it and stops here if it does not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    MShellTestTopic* set = addSet(*document, 2, 1000);
    window->selectGenerator(set);
    window->currentGenerators()->setFocus();
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(set->allQuestionsHaveFormat(MQuestion::FreeResponse));
    // The key is the set's, not the File menu's.
    EXPECT_FALSE(QApplication::activePopupWidget());
    QTest::keyClick(window.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(set->allQuestionsHaveFormat(MQuestion::MultipleChoice));
    const int space = set->questionAt(0)->space();
    // This is the second key of the command, for keyboards where plus needs Shift; Alt and minus
    // then takes the same 144 away again.
    QTest::keyClick(window.get(), Qt::Key_Equal, Qt::AltModifier);
    EXPECT_EQ(set->questionAt(0)->space(), space + 144);
    QTest::keyClick(window.get(), Qt::Key_Minus, Qt::AltModifier);
    EXPECT_EQ(set->questionAt(0)->space(), space);
    MQuestion* old = set->questionAt(0);
    QTest::keyClick(window.get(), Qt::Key_8, Qt::AltModifier);
    EXPECT_FALSE(set->containsQuestion(old));
    // The progress dialog has closed: the window has the keys again.
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(document->setCount(), 0);
}

// The plain plus key has two meanings. Without a selection it widens the whole current set; with
// one it widens only the selected questions.
TEST_F(ShellTest, ThePlusKeyWidensTheCurrentSetUnlessQuestionsAreSelected)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    MShellTestTopic* set = addSet(*document, 2, 1000);
    window->selectGenerator(set);
    window->currentGenerators()->setFocus();
    const int first = set->questionAt(0)->space(), second = set->questionAt(1)->space();
    QTest::keyClick(window.get(), Qt::Key_Plus);
    EXPECT_EQ(set->questionAt(0)->space(), first + 144);
    EXPECT_EQ(set->questionAt(1)->space(), second + 144);
    // With a selection the key is the page view's: only the selected question.
    window->pageView()->selectQuestionExclusive(set->questionAt(1));
    QTest::keyClick(window.get(), Qt::Key_Plus);
    EXPECT_EQ(set->questionAt(0)->space(), first + 144);
    // The second question was widened twice, 144 and 144, while the first stays at the 144 from
    // the first key press.
    EXPECT_EQ(set->questionAt(1)->space(), second + 288);
    window->pageView()->forgetSelection();
}

namespace {

// Every question's place and the page count, measured with the key.
std::vector<std::vector<qint32>> placements(MDocument& document)
{
    // The page count is scaled by 1000 so that its fraction survives as an integer: 2.25 pages
    // become 2250. Measuring comes first because it brings the layout up to date before the boxes
    // are read.
    std::vector<std::vector<qint32>> out {{qint32(document.measurePageCount(true, false) * 1000)}};
    for (int s = 0; s < document.setCount(); ++s) {
        MGenerator* set = document.setAt(s);
        for (int q = 0; q < set->questionCount(); ++q) {
            const MPlacedBox& box = set->questionAt(q)->placement();
            // The set and question indexes go in with each box, so a failed comparison shows which
            // question has moved.
            out.push_back({s, q, box.page, box.left, box.top, box.width, box.height});
        }
    }
    return out;
}

} // namespace

// A set command lays the pages out again from its set on: what it leaves is what a pass from the
// top gives, and undoing and redoing it too.
TEST_F(ShellTest, SetCommandsLayOutFromTheirSetAsAPassFromTheTopWould)
{
    // Sixteen sets of 4, 5 and 6 questions in turn, with directions that alternate so that no two
    // neighbours share them.
    for (int s = 0; s < 16; ++s)
        addSet(*document, 4 + s % 3, 1000 * (s + 1))
            ->setStandardDirections(CString(s % 2 ? "Odd." : "Even."));
    // Each entry ends with a redo, so the changes add up from one to the next. Deleting comes
    // last, which leaves sixteen sets for every command before it.
    const std::vector<std::pair<const char*, std::function<void()>>> commands {
        {"regenerate", [this] { window->setCommands().regenerate(); }},
        {"more space", [this] { window->setCommands().increaseSpace(); }},
        {"less space", [this] { window->setCommands().decreaseSpace(); }},
        {"multiple choice", [this] { window->setCommands().toMultipleChoice(); }},
        {"free response", [this] { window->setCommands().toFreeResponse(); }},
        {"scramble questions", [this] { window->setCommands().scrambleQuestions(); }},
        {"scramble choices", [this] { window->setCommands().scrambleChoices(); }},
        {"move up", [this] { window->setCommands().moveUp(); }},
        {"move down", [this] { window->setCommands().moveDown(); }},
        {"delete", [this] { window->setCommands().deleteSet(); }},
    };
    // Reads the places as the command left them, then throws the whole layout away, measures again
    // and expects the same numbers.
    auto matchesFromTheTop = [this](const std::string& what) {
        const std::vector<std::vector<qint32>> kept = placements(*document);
        document->invalidateLayout();
        EXPECT_EQ(kept, placements(*document)) << what;
    };
    for (const auto& command : commands) {
        // Called for its effect only: it finishes any layout still due, so that the counts below
        // belong to the command alone.
        placements(*document);
        window->selectGenerator(document->setAt(12));
        // Both counters are running totals, so only the difference across the command is used.
        const qint64 laidBefore = document->setLayoutCount();
        const qint64 passesBefore = document->countingPassCount();
        command.second();
        QApplication::processEvents();
        // Each pass lays out the sets from shortly before the thirteenth of sixteen, not all of them.
        const qint64 passes = document->countingPassCount() - passesBefore;
        EXPECT_GE(passes, 1) << command.first;
        // The bound is eight sets a pass: the four from the thirteenth to the sixteenth, and up to
        // four before them. Two passes may therefore lay out 16 sets, where two full ones would
        // take 32.
        EXPECT_LE(document->setLayoutCount() - laidBefore, passes * 8) << command.first;
        matchesFromTheTop(command.first);
        // Undo and redo too, in one pass that the status bar's count shares.
        for (const char* step : {actionname::Undo, actionname::Redo}) {
            placements(*document);
            const qint64 stepLaid = document->setLayoutCount();
            const qint64 stepPasses = document->countingPassCount();
            window->findAction(QLatin1String(step))->trigger();
            // Lets work that was put off to the event loop run, so that a second pass started
            // there would be counted too.
            QApplication::processEvents();
            const std::string what = std::string(step) + " " + command.first;
            EXPECT_EQ(document->countingPassCount() - stepPasses, 1) << what;
            EXPECT_LE(document->setLayoutCount() - stepLaid, 8) << what;
            matchesFromTheTop(what);
        }
    }
}

} // namespace test_setlist
