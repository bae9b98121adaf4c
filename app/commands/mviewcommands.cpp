#include "app/commands/mviewcommands.h"

#include "app/mainwindow.h"
#include "app/mstandardicons.h"
#include "app/pageview/mscreenassignment.h"

#include "document/mdocument.h"
#include "document/presentation/mpresentationview.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QToolBar>

MViewCommands::MViewCommands(MainWindow& window, MDocument* document)
    : QObject(&window)
    , m_window(window)
    , m_document(document)
{
}

void MViewCommands::wire()
{
    const struct
    {
        const char* action;
        void (MViewCommands::*run)();
    } rows[] = {
        {"actionToggleAnswers", &MViewCommands::toggleAnswers},
        {"actionPunchHoles", &MViewCommands::togglePunchHoles},
        {"actionPresentation_View", &MViewCommands::presentationView},
        {"actionResetLayout", &MViewCommands::resetLayout},
    };
    for (const auto& row : rows)
        connect(m_window.findAction(QString::fromLatin1(row.action)), &QAction::triggered, this, row.run);
    connect(m_window.findAction(QStringLiteral("actionLargeToolbarIcons")), &QAction::triggered, this,
        &MViewCommands::largeToolbarIcons);
}

void MViewCommands::toggleAnswers()
{
    m_document->toggleAnswers();
    m_window.m_pageView->docChanged();
}

void MViewCommands::presentationView()
{
    // From the first selected question, else from the first question of the assignment.
    int first = 0;
    for (MQuestion* q : m_window.m_pageView->selectedQuestions())
        if (first == 0 || q->number() < first)
            first = q->number();
    if (first == 0 && m_document->questionByNumber(m_document->startNumber()))
        first = m_document->startNumber();
    if (first == 0)
        return;
    auto* view = new MPresentationView(m_document, &m_window, first);
    standardicons::fillMissingIcons(view);
    view->show();
}

void MViewCommands::resetLayout()
{
    m_window.m_dock->setFloating(false);
    m_window.addDockWidget(Qt::LeftDockWidgetArea, m_window.m_dock);
    m_window.m_dock->show();
    m_window.addToolBar(Qt::TopToolBarArea, m_window.m_toolBar);
    m_window.m_toolBar->show();
    // Through the combo, so the view follows.
    m_window.m_zoomCombo->setCurrentIndex(m_window.m_zoomCombo->findData(100));
}

void MViewCommands::togglePunchHoles()
{
    MPreferences& prefs = preferences();
    prefs.setShowPunchHoles(prefs.showPunchHoles() != 0 ? 0 : 1);
    prefs.save();
    m_window.m_pageView->redrawAllPages();
}

void MViewCommands::largeToolbarIcons(bool checked)
{
    preferences().LargeToolbarIcons = checked ? 1 : 0;
    m_window.updateToolbarIconSize();
}
