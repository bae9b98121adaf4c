/*
 * Carries out the View menu's commands on the pages, the preferences and the window. wire() ties
 * the window's named actions to the slots. The slots then change the document or a preference and
 * redraw the pages, open the presentation, or call a hook the window left in the shell.
 */
#include "app/commands/mviewcommands.h"
#include "app/commands/mactionnames.h"

#include "app/commands/mshellcontext.h"
#include "app/mstandardicons.h"
#include "app/pageview/mscreenassignment.h"

#include "document/mdocument.h"
#include "document/presentation/mpresentationview.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"

#include <QAction>

MViewCommands::MViewCommands(MShellContext& shell)
    : QObject(shell.window)
    , m_shell(shell)
    , m_document(shell.document)
{
}

void MViewCommands::wire()
{
    // The actions are looked up by name, so they must exist in the window before this runs.
    const struct
    {
        const char* action;
        void (MViewCommands::*run)();
    } rows[] = {
        {actionname::ToggleAnswers, &MViewCommands::toggleAnswers},
        {actionname::PunchHoles, &MViewCommands::togglePunchHoles},
        {actionname::PresentationView, &MViewCommands::presentationView},
        {actionname::ResetLayout, &MViewCommands::resetLayout},
    };
    for (const auto& row : rows)
        connect(m_shell.action(QString::fromLatin1(row.action)), &QAction::triggered, this, row.run);
    // Kept out of the table because its slot takes the checked state, which the table's pointer
    // type does not allow.
    connect(m_shell.action(actionname::LargeToolbarIcons), &QAction::triggered, this,
        &MViewCommands::largeToolbarIcons);
}

void MViewCommands::toggleAnswers()
{
    m_document->toggleAnswers();
    m_shell.pageView->docChanged();
}

void MViewCommands::presentationView()
{
    // From the first selected question, else from the first question of the assignment.
    int first = 0;
    // The smallest number wins, whatever the selection's order: 7, 3, 5 starts at 3. Zero means
    // none found yet.
    for (MQuestion* q : m_shell.pageView->selectedQuestions())
        if (first == 0 || q->number() < first)
            first = q->number();
    // The start number is used only if a question has it, so an empty assignment opens no view.
    if (first == 0 && m_document->questionByNumber(m_document->startNumber()))
        first = m_document->startNumber();
    if (first == 0)
        return;
    auto* view = new MPresentationView(m_document, m_shell.window, first);
    standardicons::fillMissingIcons(view);
    view->show();
}

void MViewCommands::resetLayout()
{
    // An empty hook is skipped by call().
    m_shell.call(m_shell.resetLayout);
}

void MViewCommands::togglePunchHoles()
{
    MPreferences& prefs = preferences();
    // Any nonzero value counts as shown and becomes 0; 0 becomes 1.
    prefs.setShowPunchHoles(prefs.showPunchHoles() != 0 ? 0 : 1);
    prefs.save();
    m_shell.pageView->redrawAllPages();
}

void MViewCommands::largeToolbarIcons(bool checked)
{
    preferences().LargeToolbarIcons = checked ? 1 : 0;
    m_shell.call(m_shell.updateToolbarIconSize);
}
