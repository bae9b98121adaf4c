#include "app/commands/mservicecommands.h"

#include "app/commands/mpostassignmentflow.h"
#include "app/mainwindow.h"
#include "app/mprograminfo.h"

#include "document/mdocument.h"
#include "foundation/program/mhelp.h"
#include "online/service/mdividointerface.h"
#include "preferences/mpreferencesdlg.h"

#include <QAction>
#include <QNetworkAccessManager>

MServiceCommands::MServiceCommands(MainWindow& window, MDocument* document)
    : QObject(&window)
    , m_window(window)
    , m_document(document)
{
}

void MServiceCommands::wire()
{
    const struct
    {
        const char* action;
        void (MServiceCommands::*run)();
    } rows[] = {
        {"actionDividoSignIn", &MServiceCommands::signIn},
        {"actionDividoPostAssignment", &MServiceCommands::postAssignment},
        {"actionDividoSignOut", &MServiceCommands::signOut},
        {"actionAboutWexaWorks", &MServiceCommands::aboutService},
    };
    for (const auto& row : rows)
        connect(m_window.findAction(QString::fromLatin1(row.action)), &QAction::triggered, this, row.run);
}

void MServiceCommands::aboutService()
{
    openWebAddress(programinfo::assessmentServiceAddress());
}

void MServiceCommands::setServiceClient(MDividoInterface* client)
{
    if (m_window.m_service)
        disconnect(m_window.m_service, nullptr, this, nullptr);
    m_window.m_service = client;
    if (client) {
        connect(client, &MDividoInterface::signedIn, this, &MServiceCommands::updateSignedInStatus);
        connect(client, &MDividoInterface::signedOut, this, &MServiceCommands::updateSignedInStatus);
    }
    QPointer<MDividoInterface> hooked(client);
    MPreferencesDlg::setSignInPreferencesHook([hooked](const MPreferences&) {
        if (hooked)
            hooked->applySignInPreferences();
    });
    updateSignedInStatus();
}

void MServiceCommands::signIn()
{
    if (m_window.m_service)
        m_window.m_service->askToSignIn(&m_window);
    updateSignedInStatus();
}

void MServiceCommands::postAssignment()
{
    if (m_posting || m_document->totalQuestionCount() == 0)
        return;
    m_posting = new MPostAssignmentFlow(&m_window, m_document, m_window.m_service);
    // The flow goes once the posting has ended, which enables the command again.
    connect(m_posting, &MPostAssignmentFlow::ended, m_posting, &QObject::deleteLater);
    connect(m_posting, &QObject::destroyed, &m_window, &MainWindow::updateActionStates, Qt::QueuedConnection);
    m_window.updateActionStates();
    m_posting->start();
}

void MServiceCommands::signOut()
{
    if (m_window.m_service)
        m_window.m_service->signOutAndClearCourses();
    updateSignedInStatus();
}

void MServiceCommands::updateSignedInStatus()
{
    const bool signedIn = m_window.m_service && m_window.m_service->isSignedIn();
    if (QAction* in = m_window.findAction(QStringLiteral("actionDividoSignIn")))
        in->setEnabled(m_window.m_service && !signedIn);
    if (QAction* out = m_window.findAction(QStringLiteral("actionDividoSignOut")))
        out->setEnabled(signedIn);
}
