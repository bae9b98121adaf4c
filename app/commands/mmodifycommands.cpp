/*
 * Carries out the menu and button commands that act on the whole assignment. wire() ties each
 * action or button to a slot; a slot passes the work to the document or a docops function, and
 * where that reports whether it did anything, the modified flag follows the answer. The page
 * length commands measure the document, turn the length into a whole page target and meet in
 * fitToPages(). Commands that would have nothing to work on return before they touch the document
 * or open a dialog.
 */
#include "app/commands/mmodifycommands.h"
#include "app/commands/mactionnames.h"

#include "app/commands/mlongcommandflows.h"
#include "app/commands/mshellcontext.h"
#include "app/muserprompts.h"
#include "app/pageview/mscreenassignment.h"

#include "document/dialogs/mheadingoptions.h"
#include "document/dialogs/mquerylengthdlg.h"
#include "document/dialogs/mquerynumquestionsdlg.h"
#include "document/mdocument.h"
#include "document/operations/mdocumentoperations.h"
#include "framework/mquestion.h"
#include "preferences/mpreferencesdlg.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QToolButton>

#include <cmath>

MModifyCommands::MModifyCommands(MShellContext& shell)
    : QObject(shell.window)
    , m_shell(shell)
    , m_document(shell.document)
{
}

// Call this once: connect() does not look for an earlier connection, so a second call would run
// every command twice per click. New commands need only a row in one of the tables.
void MModifyCommands::wire()
{
    const struct
    {
        const char* action;
        void (MModifyCommands::*run)();
    } rows[] = {
        {actionname::ModifyHeading, &MModifyCommands::heading},
        {actionname::Scale, &MModifyCommands::scale},
        {actionname::StartingNumber, &MModifyCommands::startingNumber},
        {actionname::RegenerateAll, &MModifyCommands::regenerateAll},
        {actionname::AllFreeResponse, &MModifyCommands::allFreeResponse},
        {actionname::AllMultipleChoice, &MModifyCommands::allMultipleChoice},
        {actionname::ScrambleChoices, &MModifyCommands::scrambleChoices},
        {actionname::ScrambleQuestionsBySet, &MModifyCommands::scrambleQuestionsBySet},
        {actionname::ScrambleQuestionsAll, &MModifyCommands::scrambleQuestionsAll},
        {actionname::ScrambleQuestionsByDirections, &MModifyCommands::scrambleQuestionsByDirections},
        {actionname::ConsolidateQuestionSets, &MModifyCommands::consolidateQuestionSets},
        {actionname::RegroupByDirections, &MModifyCommands::regroupByDirections},
        {actionname::Preferences, &MModifyCommands::editPreferences},
        {actionname::Respace, &MModifyCommands::respace},
    };
    for (const auto& row : rows)
        connect(m_shell.action(QString::fromLatin1(row.action)), &QAction::triggered, this, row.run);
    const struct
    {
        const char* button;
        void (MModifyCommands::*run)();
    } buttons[] = {
        {"onePageShorter", &MModifyCommands::onePageShorter},
        {"onePageLonger", &MModifyCommands::onePageLonger},
        {"respaceWithinEachPage", &MModifyCommands::respace},
    };
    // The buttons are found by object name at run time. A name that matches no button gives a null
    // sender, which connect() reports only as a runtime warning, so a renamed button must be
    // renamed here too.
    for (const auto& row : buttons)
        connect(m_shell.window->findChild<QToolButton*>(QString::fromLatin1(row.button)),
            &QToolButton::clicked, this, row.run);
}

void MModifyCommands::startingNumber()
{
    bool ok = false;
    const int n = QInputDialog::getInt(m_shell.window, tr("Starting Number"),
        tr("Enter number for first question"), m_document->startNumber(), 1, 999, 1, &ok);
    // Cancel leaves ok false, and accepting the number already in use changes nothing; neither
    // marks the document modified. The new start has to be set before the questions are numbered
    // from it.
    if (ok && n != m_document->startNumber()) {
        m_document->setStartNumber(n);
        m_document->renumberQuestions();
        m_document->setModified(true);
    }
}

void MModifyCommands::allFreeResponse()
{
    m_document->setAnswerFormat(MQuestion::FreeResponse);
    m_document->setModified(true);
}

void MModifyCommands::allMultipleChoice()
{
    m_document->setAnswerFormat(MQuestion::MultipleChoice);
    m_document->setModified(true);
}

void MModifyCommands::scrambleChoices()
{
    m_document->scrambleChoices();
    m_document->setModified(true);
}

void MModifyCommands::scrambleQuestionsBySet()
{
    // A false result leaves the modified flag as it was, unlike the answer format and choice
    // commands above, which set it on every call. The other question scrambles, consolidating and
    // regrouping follow the same rule.
    if (m_document->scrambleQuestions())
        m_document->setModified(true);
}

void MModifyCommands::scrambleQuestionsAll()
{
    if (docops::scrambleAll(*m_document))
        m_document->setModified(true);
}

void MModifyCommands::scrambleQuestionsByDirections()
{
    if (docops::scrambleByDirections(*m_document))
        m_document->setModified(true);
}

void MModifyCommands::consolidateQuestionSets()
{
    if (docops::consolidate(*m_document))
        m_document->setModified(true);
}

void MModifyCommands::regroupByDirections()
{
    if (docops::regroupByDirections(*m_document))
        m_document->setModified(true);
}

void MModifyCommands::scale()
{
    if (m_document->setCount() == 0)
        return;
    m_shell.pageView->forgetSelection();
    // The command renumbers and marks the document modified itself.
    docops::runScaleCommand(*m_document, m_shell.window);
}

void MModifyCommands::heading()
{
    docops::runHeadingCommand(*m_document, m_shell.window);
}

void MModifyCommands::regenerateAll()
{
    // With no questions there is no work, and no progress dialog is shown at all.
    if (m_document->totalQuestionCount() == 0)
        return;
    // The selection is dropped before the run, while the questions it refers to are still the old
    // ones.
    m_shell.pageView->forgetSelection();
    MRegenerateAllFlow flow(m_shell.window);
    // A false result skips both steps. Otherwise the questions are numbered again from the start
    // number before the document is marked modified.
    if (flow.run(*m_document)) {
        m_document->renumberQuestions();
        m_document->setModified(true);
    }
}

void MModifyCommands::editPreferences()
{
    MPreferencesDlg dialog(m_document, m_shell.window);
    // Cancel ends here, so the shell's state and the pages are refreshed only for accepted
    // preferences.
    if (MShellContext::dialogRunner()(dialog) != QDialog::Accepted)
        return;
    m_shell.call(m_shell.refresh);
    m_shell.pageView->redrawAllPages();
}

void MModifyCommands::respace()
{
    if (m_document->totalQuestionCount() == 0)
        return;
    m_document->respace(-1);
    m_document->setModified(true);
}

void MModifyCommands::columnsChosen(int columns)
{
    // The document decides whether the choice counts; when it answers false the modified flag
    // stays untouched.
    if (m_document->setNumColumns(columns))
        m_document->setModified(true);
}

int MModifyCommands::pagesAfterShorter(double pages)
{
    // An assignment that fills its last page, or nearly, counts as that many pages; one that spills
    // a little onto a further page is fitted back to the pages it fills.
    const int n = int(std::lround(pages));
    // Within 0.035 below a whole number the last page counts as full: 2.98 gives n = 3 and the
    // answer 2. An assignment of 3.02 pages fails this test and is rounded down to 3, which
    // removes the small spill. The answer is at least 1.
    if (pages <= n && n - pages < 0.035)
        return qMax(1, n - 1);
    return qMax(1, int(std::floor(pages)));
}

int MModifyCommands::pagesAfterLonger(double pages)
{
    const int n = int(std::lround(pages));
    // The same tolerance as in pagesAfterShorter(). 2.98 counts as three full pages and gives 4,
    // where rounding up alone would give 3 and add next to nothing; 2.5 gives 3 and 3.02 gives 4.
    if (pages <= n && n - pages < 0.035)
        return n + 1;
    return int(std::ceil(pages));
}

void MModifyCommands::fitToPages(int pages)
{
    if (m_document->totalQuestionCount() == 0 || pages < 1)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback lets the fitting ask the teacher in the middle of its work, handing over the
    // shortest length and the rounded up page count; the dialog's result code goes back to it as
    // the answer. It runs inside this call, so capturing this is enough.
    const docops::FitOutcome outcome
        = docops::fitToPageCount(*m_document, pages, [this](double shortest, int roundUp) {
              MQueryLengthDlg dialog(m_shell.window);
              dialog.setLengths(shortest, roundUp);
              return dialog.exec();
          });
    // Override cursors are stacked, so each set needs its restore; a return added between the two
    // would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    if (outcome.applied)
        m_document->setModified(true);
}

void MModifyCommands::onePageShorter()
{
    if (m_document->totalQuestionCount() == 0)
        return;
    const double pages = m_document->measurePageCount(false, false);
    const int n = int(std::lround(pages));
    // Unlike the tests in the two static functions, this one looks both ways: 1.02 pages counts as
    // one page and loses its added space, while 1.5 pages goes on to be fitted to one.
    const bool nearlyWhole = std::fabs(pages - n) < 0.035;
    // Nothing shorter than one page: take away all added space instead.
    if (nearlyWhole ? n <= 1 : pages <= 1.0) {
        m_document->setSpacing(0);
        m_document->setModified(true);
        return;
    }
    fitToPages(pagesAfterShorter(pages));
}

void MModifyCommands::onePageLonger()
{
    fitToPages(pagesAfterLonger(m_document->measurePageCount(false, false)));
}

void MModifyCommands::desiredLength(QAction* action)
{
    // Data that holds no number reads as 0, which fitToPages() turns away.
    fitToPages(action->data().toInt());
}
