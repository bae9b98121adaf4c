#include "app/commands/meditcommands.h"

#include "app/mainwindow.h"
#include "app/pageview/mscreenassignment.h"

#include <QAction>

MEditCommands::MEditCommands(MainWindow& window)
    : QObject(&window)
    , m_window(window)
{
}

void MEditCommands::wire()
{
    connect(
        m_window.findAction(QStringLiteral("actionUndo")), &QAction::triggered, this, &MEditCommands::undo);
    connect(
        m_window.findAction(QStringLiteral("actionRedo")), &QAction::triggered, this, &MEditCommands::redo);
}

void MEditCommands::undo()
{
    if (!m_window.canUndo())
        return;
    // The questions the selection points to go with the replaced document.
    m_window.m_pageView->forgetSelection();
    m_window.onUndo();
    m_window.m_pageView->docChanged();
    m_window.refreshAfterReplace();
}

void MEditCommands::redo()
{
    if (!m_window.canRedo())
        return;
    m_window.m_pageView->forgetSelection();
    m_window.onRedo();
    m_window.m_pageView->docChanged();
    m_window.refreshAfterReplace();
}
