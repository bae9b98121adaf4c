// Custom questions and teacher graphs in the shell: the catalogue's "Enter your own question" row
// adds a set through the real editor, the page view's Edit rewrites a question in place keeping its
// number and key, and Utilities > Graph opens free-standing graphing windows.
#include "app/commands/mactionnames.h"
#include "shellfixture.h"
#include "shelltopic.h"

#include "app/pageview/mscreenassignment.h"
#include "custom/mcustomquestiongenerator.h"
#include "custom/mcustomquestionoptions.h"
#include "custom/mgraphdialog.h"
#include "custom/mmathtextwidgets.h"
#include "document/dialogs/mprintoptionsdlg.h"
#include "framework/mexpquestion.h"
#include "notation/mmathlist.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QListWidgetItem>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace test_customquestions {

using shelltest::ShellTest;

namespace {

// Runs answer on the custom editor once it is shown and has made its example.
void answerEditor(std::function<void(MCustomQuestionOptions*)> answer, int tries = 0)
{
    // Call this before the action that opens the editor: the modal dialog blocks its caller, and
    // the timer fires inside the dialog's own event loop. It looks at once and then every 5 ms, up
    // to 4000 more times, about 20 seconds in all.
    QTimer::singleShot(tries == 0 ? 0 : 5, [answer, tries] {
        auto* dialog = qobject_cast<MCustomQuestionOptions*>(QApplication::activeModalWidget());
        // Being visible is not enough: the answer also waits for the first example, so that it
        // does not act on an editor still being filled.
        if ((!dialog || !dialog->isVisible() || dialog->exampleRefreshes() == 0) && tries < 4000) {
            answerEditor(answer, tries + 1);
            return;
        }
        // When the tries run out, an editor that is open is answered even without its example, so
        // the test does not hang in it. With no editor open, nothing runs.
        if (dialog)
            answer(dialog);
    });
}

// Runs answer on the next modal print-options dialog once it is shown.
void answerPrintOptions(std::function<void(MPrintOptionsDlg*)> answer, int tries = 0)
{
    // Polls as answerEditor does, also queued before the dialog opens, but being visible is enough
    // here because there is no example to wait for.
    QTimer::singleShot(tries == 0 ? 0 : 5, [answer, tries] {
        auto* dialog = qobject_cast<MPrintOptionsDlg*>(QApplication::activeModalWidget());
        if ((!dialog || !dialog->isVisible()) && tries < 4000) {
            answerPrintOptions(answer, tries + 1);
            return;
        }
        if (dialog)
            answer(dialog);
    });
}

// The cast is unchecked, so pass only questions that are MExpQuestion. The result is the bracket
// form, with maths between [ and ], which is also what the editor shows.
QString problemText(const MQuestion* q)
{
    return static_cast<const MExpQuestion*>(q)->problemRef().toBracketText().toQString();
}

// Renumbers the whole document, not just the new set, and clears the modified flag, so a later
// true flag comes from the command under test.
MShellTestTopic* addTopicSet(MDocument& document, int count)
{
    auto* set = new MShellTestTopic;
    for (int i = 0; i < count; ++i)
        set->acceptQuestion(set->generateQuestion());
    document.appendSet(set);
    document.renumberQuestions();
    document.setModified(false);
    return set;
}

} // namespace

TEST_F(ShellTest, EnterYourOwnQuestionAddsACustomSetThroughTheEditor)
{
    std::unique_ptr<QListWidgetItem> row(MTopicList::makeTopicItem(
        QStringLiteral("Enter your own question"), CString("MCustomQuestionGenerator")));
    ASSERT_FALSE(row->font().italic()) << "the row has its class now";
    // Queued before the row is activated, because the activation does not return until the editor
    // has closed.
    answerEditor([](MCustomQuestionOptions* dialog) {
        QTest::keyClicks(dialog->editor(0), "How many sides has a [triangle]?");
        QTest::keyClicks(dialog->editor(1), "3");
        QTest::keyClicks(dialog->editor(2), "4");
        dialog->okButton()->click();
    });
    window->on_listWidget_itemActivated(row.get());
    ASSERT_EQ(document->setCount(), 1);
    auto* set = dynamic_cast<MCustomQuestionGenerator*>(document->setAt(0));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->questionCount(), 1);
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(set->questionAt(0)->number(), 1);
    EXPECT_EQ(set->answerText.toQString(), QString("3"));
}

TEST_F(ShellTest, CustomQuestionIsSavedReopenedAndPrinted)
{
    // Checked before anything is queued or opened, so a skipped test leaves no timer waiting for a
    // dialog.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is needed";
    QTemporaryDir dir;
    std::unique_ptr<QListWidgetItem> row(MTopicList::makeTopicItem(
        QStringLiteral("Enter your own question"), CString("MCustomQuestionGenerator")));
    answerEditor([](MCustomQuestionOptions* dialog) {
        QTest::keyClicks(dialog->editor(0), "Name the shape with [3] sides.");
        QTest::keyClicks(dialog->editor(1), "Triangle");
        QTest::keyClicks(dialog->editor(2), "Square");
        dialog->findChild<QAbstractButton*>(QStringLiteral("multipleChoice"))->click();
        // Index 1 is the answer's editor, the one that receives "Triangle"; that is why
        // answerHasGraph is expected to be 1 after reopening.
        dialog->hasGraphButton(1)->click();
        dialog->okButton()->click();
    });
    window->on_listWidget_itemActivated(row.get());
    ASSERT_EQ(document->setCount(), 1);
    ASSERT_TRUE(window->files().saveFile(dir.filePath("own.zt-qmr")));
    ASSERT_TRUE(window->files().loadFile(dir.filePath("own.zt-qmr")));
    ASSERT_EQ(document->setCount(), 1);
    // Loading replaces the sets, so the set is fetched from the document again; a pointer from
    // before the load would be stale.
    auto* set = dynamic_cast<MCustomQuestionGenerator*>(document->setAt(0));
    ASSERT_NE(set, nullptr) << "the set comes back as a custom set";
    EXPECT_EQ(set->questionText.toQString(), QString("Name the shape with [3] sides."));
    EXPECT_EQ(set->answerHasGraph, 1);
    EXPECT_EQ(set->multipleChoice, 1);
    ASSERT_EQ(set->questionCount(), 1);

    // The one queued name answers the PDF's save dialog. The earlier saveFile and loadFile were
    // given their paths directly and took nothing from the queue.
    prompts->files = {dir.filePath("own.pdf")};
    answerPrintOptions([](MPrintOptionsDlg* dialog) {
        dialog->toPrint()->setCurrentIndex(1);
        dialog->accept();
    });
    window->findAction(actionname::PrintToPDF)->trigger();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("own.pdf")));
    QProcess text;
    // The dash makes pdftotext write to standard output, so no text file has to be read back.
    text.start(QStringLiteral("pdftotext"), {dir.filePath("own.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    // simplified() turns line breaks and runs of spaces into single spaces, so a sentence is still
    // found if the page wraps it. The stored "[3]" is expected as a bare 3, since brackets only
    // mark maths.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("Name the shape with 3 sides."))) << qPrintable(printed);
    EXPECT_TRUE(printed.contains(QStringLiteral("Triangle"))) << qPrintable(printed);
    EXPECT_TRUE(printed.contains(QStringLiteral("Square"))) << qPrintable(printed);
}

TEST_F(ShellTest, EditRewritesAPageQuestionInPlace)
{
    window->show();
    QApplication::processEvents();
    addTopicSet(*document, 3);
    MScreenAssignment* view = window->pageView();
    MQuestion* q = document->questionByNumber(2);
    ASSERT_NE(q, nullptr);
    // Number, key and text are noted before the edit because q itself is rewritten; afterwards
    // there is no old question left to compare with.
    const auto key = q->duplicateKey();
    const QString before = problemText(q);
    view->selectQuestionExclusive(q);
    // Selecting comes first, since Edit acts on the selected question. Building the menu lets the
    // test read and trigger the action without a menu on the screen.
    view->buildContextMenu();
    ASSERT_TRUE(view->action(MScreenAssignment::Edit)->isEnabled());

    QString shownQuestion;
    // Capturing a local by reference works because trigger() returns only after the dialog has
    // closed, so the text is there when it is checked.
    answerEditor([&shownQuestion](MCustomQuestionOptions* dialog) {
        shownQuestion = dialog->editor(0)->toPlainText();
        dialog->editor(0)->setPlainText(QStringLiteral("Rewritten by the teacher: [x + 1 = 5]"));
        dialog->okButton()->click();
    });
    view->action(MScreenAssignment::Edit)->trigger();
    EXPECT_EQ(shownQuestion, before) << "the editor starts from the question's own text";
    // Comparing pointers shows that the question object was kept rather than replaced, and so q
    // may still be used below.
    EXPECT_EQ(document->questionByNumber(2), q) << "the same question, in its place";
    EXPECT_EQ(problemText(q), QString("Rewritten by the teacher: [x + 1 = 5]"));
    EXPECT_EQ(q->number(), 2);
    EXPECT_EQ(q->duplicateKey(), key);
    EXPECT_TRUE(q->lastModified().isValid());
    EXPECT_EQ(q->modificationStatus(), MQuestion::ChangedByTeacher);
    EXPECT_TRUE(document->isModified());

    // Cancel leaves the question as it was.
    document->setModified(false);
    answerEditor([](MCustomQuestionOptions* dialog) {
        dialog->editor(0)->setPlainText(QStringLiteral("Not kept"));
        dialog->reject();
    });
    view->selectQuestionExclusive(q);
    view->action(MScreenAssignment::Edit)->trigger();
    // The text to find is that of the first edit, not the generated one: cancelling drops only
    // what was typed in this dialog.
    EXPECT_EQ(problemText(q), QString("Rewritten by the teacher: [x + 1 = 5]"));
    EXPECT_FALSE(document->isModified());
}

TEST_F(ShellTest, TheInPlaceEditorShowsTheMathsAsItPrints)
{
    window->show();
    QApplication::processEvents();
    addTopicSet(*document, 1);
    auto* q = static_cast<MExpQuestion*>(document->questionByNumber(1));
    MMathList problem;
    // Written with more parentheses than print needs, to see them tidied: (6 + 1) loses its pair,
    // and adding -1 times (3 + 6) becomes a minus sign. The pair round 3 + 6 stays, because the
    // minus applies to both terms.
    problem.setBracketText(CString("Simplify [ (6 + 1) + (-1 (3 + 6)) ]"), 8640, nullptr);
    q->setProblem(problem);
    MScreenAssignment* view = window->pageView();
    view->selectQuestionExclusive(q);
    view->buildContextMenu();
    QString shown;
    answerEditor([&shown](MCustomQuestionOptions* dialog) {
        shown = dialog->editor(0)->toPlainText();
        dialog->reject();
    });
    view->action(MScreenAssignment::Edit)->trigger();
    EXPECT_EQ(shown, QString("Simplify [ 6 + 1 - (3 + 6) ]"));
}

TEST_F(ShellTest, EditOnACustomQuestionEditsItsSetAndKeepsItsPlace)
{
    addTopicSet(*document, 2);
    auto* custom = new MCustomQuestionGenerator;
    custom->questionText = CString("First version");
    custom->answerText = CString("1");
    custom->acceptQuestion(custom->generateQuestion());
    document->appendSet(custom);
    // The custom set was appended without numbering. This call renumbers everything: 1 and 2 for
    // the first set, 3 for the custom question, 4 and 5 for the last set.
    addTopicSet(*document, 2);
    window->show();
    QApplication::processEvents();
    MScreenAssignment* view = window->pageView();
    MQuestion* q = document->questionByNumber(3);
    ASSERT_TRUE(custom->containsQuestion(q));
    view->selectQuestionExclusive(q);
    view->buildContextMenu();
    ASSERT_TRUE(view->action(MScreenAssignment::Edit)->isEnabled());
    answerEditor([](MCustomQuestionOptions* dialog) {
        dialog->editor(0)->setPlainText(QStringLiteral("Second version"));
        dialog->okButton()->click();
    });
    view->action(MScreenAssignment::Edit)->trigger();
    ASSERT_EQ(document->setCount(), 3);
    // The same set object must still stand between the two topic sets: the edit changes the set
    // itself and does not append a new one.
    EXPECT_EQ(document->setAt(1), custom);
    ASSERT_EQ(custom->questionCount(), 1);
    EXPECT_EQ(custom->questionAt(0)->number(), 3);
    // Read through the set again rather than through q, since editing a custom set may make its
    // question anew.
    EXPECT_EQ(problemText(custom->questionAt(0)), QString("Second version"));
}

TEST_F(ShellTest, GraphCommandOpensFreeStandingWindowsThatGoWhenClosed)
{
    QAction* graph = window->findAction(actionname::GraphAndGraphPaper);
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isEnabled());
    EXPECT_FALSE(graph->property("notBuiltYet").toBool());
    // These windows are not modal, so trigger() returns at once and no answering helper is queued.
    graph->trigger();
    graph->trigger();
    const QList<MGraphDialog*> open = window->findChildren<MGraphDialog*>();
    ASSERT_EQ(open.size(), 2) << "several may be open at once";
    for (MGraphDialog* w : open) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isModal());
        EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    }
    QPointer<MGraphDialog> first(open[0]);
    first->close();
    // Closing such a window only schedules its deletion. No event loop runs here to carry that
    // out, so the deferred deletes are sent by hand; the QPointer turns null once the window is
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(window->findChildren<MGraphDialog*>().size(), 1);
}

TEST_F(ShellTest, GraphWindowsPrintOnTheAssignmentsPaper)
{
    QAction* graph = window->findAction(actionname::GraphAndGraphPaper);
    for (const int code : {int(QPageSize::A4), int(QPageSize::Legal), int(QPageSize::Letter)}) {
        SCOPED_TRACE(code);
        document->setPageSize(code);
        graph->trigger();
        const QList<MGraphDialog*> open = window->findChildren<MGraphDialog*>();
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(int(open[0]->paper().id()), code);
        // Deleted directly, so the window leaves its parent's children at once and the next round
        // again finds exactly one, opened with the new paper.
        delete open[0];
    }
}

} // namespace test_customquestions
