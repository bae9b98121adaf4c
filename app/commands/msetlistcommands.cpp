/*
 * Turns menu picks, keys and clicks on the set list into edits of the document. createActions
 * builds the actions and hooks them to the slots; a slot then takes the current row's set and
 * returns early when there is none. Apart from changeDirections and dragAndDrop, the edits open an
 * MLocalLayoutChange before touching the document and hold it until the method ends. Edits that
 * may add, remove or reorder questions then renumber them, and a completed edit marks the document
 * modified. The document and the list widget keep separate orders, so moves and deletions select
 * the right row again at the end.
 */
#include "app/commands/msetlistcommands.h"

#include "app/commands/msetlist.h"
#include "app/commands/mshellcontext.h"
#include "app/muserprompts.h"
#include "app/pageview/mscreenassignment.h"

#include "document/dialogs/mchangedirectionsdlg.h"
#include "document/mdocument.h"
#include "framework/dialogs/mgenerateprogress.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mquestion.h"
#include "framework/mreadonlygenerator.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

namespace {

// A null set casts to null and so counts as not read-only; callers check for null themselves.
bool isReadOnly(const MGenerator* set)
{
    return dynamic_cast<const MReadOnlyGenerator*>(set) != nullptr;
}

} // namespace

// The window becomes the QObject parent and the document pointer is copied, so both must be set in
// the shell before this runs.
MSetListCommands::MSetListCommands(MShellContext& shell)
    : QObject(shell.window)
    , m_shell(shell)
    , m_document(shell.document)
{
}

// Needs the shell's set list to exist already. Until it has run, action() and contextMenu() return
// null.
void MSetListCommands::createActions()
{
    struct Row
    {
        SetCommand command;
        const char* name;
        const char* text;
        const char* keys;
        void (MSetListCommands::*slot)();
    };
    // In menu order; a null text is a separator.  The tab puts Shift-Click in the key column.
    static const Row rows[] = {
        {SetModify, "setActionModify", QT_TR_NOOP("Change options for this set"), "",
            &MSetListCommands::modify},
        {SetRegenerate, "setActionRegenerate", QT_TR_NOOP("Regenerate this set"), "Alt+8",
            &MSetListCommands::regenerate},
        {SetDelete, "setActionDelete", QT_TR_NOOP("Delete this set"), "Alt+Del",
            &MSetListCommands::deleteSet},
        {SetChangeDirections, "setActionChangeDirections", QT_TR_NOOP("Change the directions"), "",
            &MSetListCommands::changeDirections},
        {SetCommandCount, nullptr, nullptr, nullptr, nullptr},
        {SetToFreeResponse, "setActionFreeResponse", QT_TR_NOOP("Change to free response"), "Alt+F",
            &MSetListCommands::toFreeResponse},
        {SetToMultipleChoice, "setActionMultipleChoice", QT_TR_NOOP("Change to multiple choice"), "Alt+M",
            &MSetListCommands::toMultipleChoice},
        {SetScrambleQuestions, "setActionScrambleQuestions", QT_TR_NOOP("Scramble questions"), "Alt+Q",
            &MSetListCommands::scrambleQuestions},
        {SetScrambleChoices, "setActionScrambleChoices", QT_TR_NOOP("Scramble choices"), "Alt+C",
            &MSetListCommands::scrambleChoices},
        {SetCommandCount, nullptr, nullptr, nullptr, nullptr},
        {SetIncreaseSpace, "setActionIncreaseSpace", QT_TR_NOOP("Increase space"), "Alt++",
            &MSetListCommands::increaseSpace},
        {SetDecreaseSpace, "setActionDecreaseSpace", QT_TR_NOOP("Decrease space"), "Alt+-",
            &MSetListCommands::decreaseSpace},
        {SetCommandCount, nullptr, nullptr, nullptr, nullptr},
        {SetMoveUp, "setActionMoveUp", QT_TR_NOOP("Move up"), "Alt+Up", &MSetListCommands::moveUp},
        {SetMoveDown, "setActionMoveDown", QT_TR_NOOP("Move down"), "Alt+Down", &MSetListCommands::moveDown},
        {SetCommandCount, nullptr, nullptr, nullptr, nullptr},
        {SetHighlight, "setActionHighlight", QT_TR_NOOP("Highlight these questions\tShift-Click"), "",
            &MSetListCommands::highlight},
    };
    m_setContextMenu = new QMenu(m_shell.window);
    m_setContextMenu->setObjectName(QStringLiteral("setContextMenu"));
    for (const Row& r : rows) {
        // Separator rows carry SetCommandCount, one past the end of m_setActions, so they must be
        // skipped before the array is indexed below.
        if (!r.text) {
            m_setContextMenu->addSeparator();
            continue;
        }
        // QT_TR_NOOP only marks the table's text for translation; the lookup itself happens here.
        auto* a = new QAction(tr(r.text), m_shell.window);
        // MShellContext::action finds the window's actions by this name, so renaming one breaks
        // such lookups without a compile error.
        a->setObjectName(QString::fromLatin1(r.name));
        // This row's key in the table is not read. On a US keyboard plus is Shift with the = key,
        // so Alt+= lets the same key work without Shift.
        if (r.command == SetIncreaseSpace)
            a->setShortcuts({QKeySequence(tr("Alt++")), QKeySequence(tr("Alt+="))});
        else if (*r.keys)
            a->setShortcut(QKeySequence(tr(r.keys)));
        // On the window as well, so the keys work wherever the focus is.
        m_shell.window->addAction(a);
        m_setContextMenu->addAction(a);
        connect(a, &QAction::triggered, this, r.slot);
        m_setActions[r.command] = a;
    }
    // Qt emits itemActivated for a double click or Enter, as the platform's style has it.
    connect(m_shell.setList->widget(), &QListWidget::itemActivated, this, &MSetListCommands::modify);
    connect(m_shell.setList->widget(), &QListWidget::clicked, this, &MSetListCommands::rowClicked);
}

// A plain click does nothing here. Shift makes the set the pages' only selection, and Ctrl with
// Shift adds it to what is selected. The index is ignored in favour of the list's current set.
void MSetListCommands::rowClicked(const QModelIndex&)
{
    MGenerator* set = m_shell.setList->selectedSet();
    if (!set)
        return;
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    if (!(mods & Qt::ShiftModifier))
        return;
    if (mods & Qt::ControlModifier)
        m_shell.pageView->selectSetAdditional(set);
    else
        m_shell.pageView->selectSetExclusive(set);
    m_shell.pageView->ensureVisible(set);
}

// The point is in the viewport's coordinates, as itemAt expects, and is mapped to the screen from
// the viewport too.
void MSetListCommands::showContextMenu(const QPoint& point)
{
    QListWidgetItem* item = m_shell.setList->widget()->itemAt(point);
    if (!item)
        return;
    // The pointer comes from the row's data, so it is looked up in the document before anything is
    // called on it.
    MGenerator* set = item->data(MSetList::kSetRole).value<MGenerator*>();
    if (m_document->indexOfSet(set) < 0)
        return;
    // The commands act on the current row: the row clicked on.
    m_shell.setList->widget()->setCurrentItem(item);
    const int row = m_shell.setList->widget()->row(item);
    m_setActions[SetModify]->setEnabled(!isReadOnly(set));
    m_setActions[SetRegenerate]->setEnabled(!isReadOnly(set));
    m_setActions[SetScrambleQuestions]->setEnabled(set->questionCount() > 1);
    // With three rows, row 0 can only go down, and row 2 only up, since 2 < 2 is false.
    m_setActions[SetMoveUp]->setEnabled(row > 0);
    m_setActions[SetMoveDown]->setEnabled(row < m_shell.setList->widget()->count() - 1);
    // exec() returns only after the chosen command's slot has run. Delete may have destroyed the
    // set by then, so nothing below may use it.
    m_setContextMenu->exec(m_shell.setList->widget()->viewport()->mapToGlobal(point));
    // Their keys work outside the menu too, where each command checks for itself.
    for (SetCommand c : {SetMoveUp, SetMoveDown, SetScrambleQuestions})
        m_setActions[c]->setEnabled(true);
}

// The returned function captures this, so it must not outlive the object; the callers here hand it
// straight to a document call. An answer other than Yes counts as no.
SharedDirectionsAsker MSetListCommands::askShared() const
{
    return [this] {
        return m_shell.ask().ask(m_shell.window, MDocument::sharedDirectionsTitle(),
                   MDocument::sharedDirectionsText(), QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Question)
            == QMessageBox::Yes;
    };
}

void MSetListCommands::modify()
{
    MGenerator* set = m_shell.setList->selectedSet();
    if (!set)
        return;
    // The set and those after it change (new sets follow it): the pages before it stay laid out.
    const MLocalLayoutChange local(*m_document, m_document->indexOfSet(set));
    // When editGenerator returns false, the numbering and the modified flag stay as they were.
    if (m_document->editGenerator(set, m_shell.ask().setEditor(), askShared())) {
        m_document->renumberQuestions();
        m_document->setModified(true);
    }
}

void MSetListCommands::regenerate()
{
    MGenerator* set = m_shell.setList->selectedSet();
    if (!set || isReadOnly(set))
        return;
    // An empty set gives the workers no job, and no progress dialog would ever close.
    if (set->questionCount() == 0)
        return;
    // The set keeps its place while its questions are replaced, so the row number is enough to
    // restore the current row.
    const int row = m_shell.setList->widget()->currentRow();
    // The pages' selection goes with the old questions, so it is dropped before the workers
    // replace them.
    m_shell.pageView->forgetSelection();
    const MLocalLayoutChange local(*m_document, m_document->indexOfSet(set));
    {
        // The progress dialog points to the controller, so it is declared later and destroyed
        // first. The block ends both before the questions are renumbered.
        MRegenerateThreadController controller(1);
        if (m_shell.generationClock)
            controller.setClock(m_shell.generationClock);
        controller.addJob(set, set->questionCount());
        MGenerateProgress progress(&controller, m_shell.window, true);
        progress.exec();
    }
    m_document->renumberQuestions();
    m_document->setModified(true);
    m_shell.setList->widget()->setCurrentRow(row);
}

void MSetListCommands::deleteSet()
{
    MGenerator* set = m_shell.setList->selectedSet();
    const int row = set ? m_document->indexOfSet(set) : -1;
    if (row < 0)
        return;
    // The row after it takes its place; the one before when it was last.
    MGenerator* neighbour = nullptr;
    // Fetched before the removal shifts the rows: of three sets, deleting row 0 or 2 picks the set
    // at row 1. Deleting the only set leaves this null.
    if (row + 1 < m_document->setCount())
        neighbour = m_document->setAt(row + 1);
    else if (row > 0)
        neighbour = m_document->setAt(row - 1);
    const MLocalLayoutChange local(*m_document, row);
    // Once taken out, the set belongs to this method, which deletes it below; if the document does
    // not give it up, nothing is deleted.
    if (!m_document->takeSet(set))
        return;
    // Must come before the delete, so that the pages do not keep a selection from a destroyed set.
    m_shell.pageView->forgetSelection();
    delete set;
    m_document->renumberQuestions();
    m_document->setModified(true);
    if (neighbour)
        m_shell.setList->select(neighbour);
    else
        m_shell.setList->widget()->setCurrentRow(-1);
}

void MSetListCommands::changeDirections()
{
    MGenerator* set = m_shell.setList->selectedSet();
    if (!set)
        return;
    MChangeDirectionsDlg dialog(m_shell.window, m_document);
    // Read before the dialog opens, and given to both the dialog and the document, which gets the
    // old and the new text together.
    const CString old = set->effectiveDirections();
    dialog.setDirections(old);
    // A cancelled dialog never reaches the document, and the modified flag is set only when the
    // document returns true.
    if (dialog.exec() == QDialog::Accepted
        && m_document->changeDirections(set, old, dialog.directions(), askShared()))
        m_document->setModified(true);
}

// No renumbering follows, unlike the edits that may add, remove or reorder questions.
void MSetListCommands::toFreeResponse()
{
    if (MGenerator* set = m_shell.setList->selectedSet()) {
        const MLocalLayoutChange local(*m_document, m_document->indexOfSet(set));
        set->setAnswerFormat(MQuestion::FreeResponse);
        m_document->setModified(true);
    }
}

void MSetListCommands::toMultipleChoice()
{
    if (MGenerator* set = m_shell.setList->selectedSet()) {
        const MLocalLayoutChange local(*m_document, m_document->indexOfSet(set));
        set->setAnswerFormat(MQuestion::MultipleChoice);
        m_document->setModified(true);
    }
}

void MSetListCommands::scrambleQuestions()
{
    MGenerator* set = m_shell.setList->selectedSet();
    // One question has no other order, so the loop below would use up its tries for nothing.
    if (!set || set->questionCount() < 2)
        return;
    // A shuffle may give the same order back; the teacher asked for a new one.
    bool scrambled = false;
    const MLocalLayoutChange local(*m_document, m_document->indexOfSet(set));
    // Stops at the first true and gives up after 1000 tries, leaving the document unmarked. If
    // each try failed half the time, ten in a row would fail about once in 1024.
    for (int tries = 0; tries < 1000 && !scrambled; ++tries)
        scrambled = set->scrambleQuestions();
    if (scrambled) {
        m_document->renumberQuestions();
        m_document->setModified(true);
    }
}

void MSetListCommands::scrambleChoices()
{
    if (MGenerator* set = m_shell.setList->selectedSet()) {
        const MLocalLayoutChange local(*m_document, m_document->indexOfSet(set));
        set->scrambleChoices();
        m_document->setModified(true);
    }
}

void MSetListCommands::increaseSpace()
{
    if (MGenerator* set = m_shell.setList->selectedSet()) {
        const MLocalLayoutChange local(*m_document, m_document->indexOfSet(set));
        // decreaseSpace passes the same amount negated; change the two together.
        set->adjustSpacing(144);
        m_document->setModified(true);
    }
}

void MSetListCommands::decreaseSpace()
{
    if (MGenerator* set = m_shell.setList->selectedSet()) {
        const MLocalLayoutChange local(*m_document, m_document->indexOfSet(set));
        set->adjustSpacing(-144);
        m_document->setModified(true);
    }
}

void MSetListCommands::moveUp()
{
    MGenerator* set = m_shell.setList->selectedSet();
    const int row = set ? m_document->indexOfSet(set) : -1;
    // Covers both no set (-1) and the top row (0).
    if (row <= 0)
        return;
    MGenerator* before = m_document->setAt(row - 1);
    const MLocalLayoutChange local(*m_document, row - 1);
    // The set above is moved below this one, not this one up. From A B C, moving C takes out B and
    // puts it after C, giving A C B. The layout change starts at row - 1, the first place that
    // differs.
    m_document->takeSet(before);
    m_document->insertSetAfter(set, before);
    m_document->renumberQuestions();
    m_document->setModified(true);
    m_shell.setList->select(set);
}

void MSetListCommands::moveDown()
{
    MGenerator* set = m_shell.setList->selectedSet();
    const int row = set ? m_document->indexOfSet(set) : -1;
    if (row < 0 || row >= m_document->setCount() - 1)
        return;
    MGenerator* after = m_document->setAt(row + 1);
    const MLocalLayoutChange local(*m_document, row);
    // From A B C, moving A takes it out and puts it after B, giving B A C. The neighbour was
    // fetched first because this removal shifts the rows.
    m_document->takeSet(set);
    m_document->insertSetAfter(after, set);
    m_document->renumberQuestions();
    m_document->setModified(true);
    m_shell.setList->select(set);
}

void MSetListCommands::highlight()
{
    if (MGenerator* set = m_shell.setList->selectedSet()) {
        // The same as a Shift-click without Ctrl; only the view changes, so the document is not
        // marked modified.
        m_shell.pageView->selectSetExclusive(set);
        m_shell.pageView->ensureVisible(set);
    }
}

// The move's arguments are ignored; the whole order is read back from the rows.
void MSetListCommands::dragAndDrop(const QModelIndex&, int, int, const QModelIndex&, int)
{
    if (m_shell.setList->isRefreshing())
        return;
    // The list's new order is the document's: the rows carry their sets, never raw bytes.
    QList<MGenerator*> order;
    for (int i = 0; i < m_shell.setList->widget()->count(); ++i) {
        MGenerator* set = m_shell.setList->setOfRow(i);
        if (m_document->indexOfSet(set) >= 0 && !order.contains(set))
            order.append(set);
    }
    // With unknown sets and duplicates left out, an equal count means every set is there once. Two
    // usable rows for three sets stop here, before anything is taken out.
    if (order.size() != m_document->setCount())
        return;
    // All sets come out before the first goes back, so appending gives exactly the list's order.
    // Meanwhile only this local list holds them, so nothing may return between the loops.
    for (MGenerator* set : order)
        m_document->takeSet(set);
    for (MGenerator* set : order)
        m_document->appendSet(set);
    m_document->renumberQuestions();
    // Runs from the event loop, not inside this call, and is dropped if this object is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { m_document->setModified(true); });
}
