/*
 * Steps the assignment back or forward through the window's undo history. Both commands drop the
 * page view's selection before the history replaces the document, then have the view take in the
 * new content and the window refresh.
 */
#include "app/commands/meditcommands.h"
#include "app/commands/mactionnames.h"

#include "app/commands/mshellcontext.h"
#include "app/pageview/mscreenassignment.h"

#include "document/dialogs/mundoredowindow.h"

#include <QAction>

MEditCommands::MEditCommands(MShellContext& shell)
    : QObject(shell.window)
    , m_shell(shell)
{
}

void MEditCommands::wire()
{
    connect(m_shell.action(actionname::Undo), &QAction::triggered, this, &MEditCommands::undo);
    connect(m_shell.action(actionname::Redo), &QAction::triggered, this, &MEditCommands::redo);
}

// With nothing to undo it returns before the selection is touched, so the user keeps what was
// selected.
void MEditCommands::undo()
{
    MUndoRedoWindow* history = m_shell.window;
    if (!history->canUndo())
        return;
    // The questions the selection points to go with the replaced document.
    m_shell.pageView->forgetSelection();
    history->onUndo();
    m_shell.pageView->docChanged();
    m_shell.call(m_shell.refresh);
}

void MEditCommands::redo()
{
    MUndoRedoWindow* history = m_shell.window;
    if (!history->canRedo())
        return;
    m_shell.pageView->forgetSelection();
    history->onRedo();
    m_shell.pageView->docChanged();
    m_shell.call(m_shell.refresh);
}
