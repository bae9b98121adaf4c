/*
 * Connects the service menu to the client that setServiceClient() hands over and keeps sign in and
 * sign out enabled to match its state. The client and the running posting are held by guarded
 * pointers, which turn null when their objects go. A posting lives in its own flow object, and the
 * pointer to it also serves as the lock against a second one.
 */
#include "app/commands/mservicecommands.h"
#include "app/commands/mactionnames.h"

#include "app/commands/mpostassignmentflow.h"
#include "app/commands/mshellcontext.h"
#include "app/mprograminfo.h"

#include "document/mdocument.h"
#include "foundation/program/mhelp.h"
#include "online/service/mdividointerface.h"
#include "preferences/mpreferencesdlg.h"

#include <QAction>
#include <QNetworkAccessManager>

MServiceCommands::MServiceCommands(MShellContext& shell)
    : QObject(shell.window)
    , m_shell(shell)
    , m_document(shell.document)
{
}

void MServiceCommands::wire()
{
    const struct
    {
        const char* action;
        void (MServiceCommands::*run)();
    } rows[] = {
        {actionname::DividoSignIn, &MServiceCommands::signIn},
        {actionname::DividoPostAssignment, &MServiceCommands::postAssignment},
        {actionname::DividoSignOut, &MServiceCommands::signOut},
        {actionname::AboutWexaWorks, &MServiceCommands::aboutService},
    };
    for (const auto& row : rows)
        connect(m_shell.action(QString::fromLatin1(row.action)), &QAction::triggered, this, row.run);
}

void MServiceCommands::aboutService()
{
    openWebAddress(programinfo::assessmentServiceAddress());
}

void MServiceCommands::setServiceClient(MDividoInterface* client)
{
    // The old client may live on; without this its signals would still update the menu.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = client;
    if (client) {
        connect(client, &MDividoInterface::signedIn, this, &MServiceCommands::updateSignedInStatus);
        connect(client, &MDividoInterface::signedOut, this, &MServiceCommands::updateSignedInStatus);
    }
    // The hook outlives this call and perhaps the client, so it holds its own guarded pointer and
    // does nothing once the client is gone or when it was null.
    QPointer<MDividoInterface> hooked(client);
    MPreferencesDlg::setSignInPreferencesHook([hooked](const MPreferences&) {
        if (hooked)
            hooked->applySignInPreferences();
    });
    updateSignedInStatus();
}

MDividoInterface* MServiceCommands::serviceClient() const
{
    return m_service;
}

void MServiceCommands::signIn()
{
    if (m_service)
        m_service->askToSignIn(m_shell.window);
    // The result of the dialog is not used; the menu is set from what the client itself reports.
    updateSignedInStatus();
}

void MServiceCommands::postAssignment()
{
    if (m_posting || m_document->totalQuestionCount() == 0)
        return;
    m_posting = new MPostAssignmentFlow(m_shell.window, m_document, m_service);
    // The flow goes once the posting has ended, which enables the command again.
    connect(m_posting, &MPostAssignmentFlow::ended, m_posting, &QObject::deleteLater);
    // Queued, so the states are worked out after the flow has been destroyed and isPosting() has
    // turned false.
    connect(
        m_posting, &QObject::destroyed, this, [this] { m_shell.call(m_shell.updateActionStates); },
        Qt::QueuedConnection);
    // Runs before start(), whose dialogs let the menu be updated while the posting already counts
    // as running. The connections above must also be in place by then, as start() can end the flow
    // before it returns.
    m_shell.call(m_shell.updateActionStates);
    m_posting->start();
}

void MServiceCommands::signOut()
{
    if (m_service)
        m_service->signOutAndClearCourses();
    updateSignedInStatus();
}

void MServiceCommands::updateSignedInStatus()
{
    const bool signedIn = m_service && m_service->isSignedIn();
    // With no client both actions are disabled. The null checks let this run before the actions
    // exist.
    if (QAction* in = m_shell.action(actionname::DividoSignIn))
        in->setEnabled(m_service && !signedIn);
    if (QAction* out = m_shell.action(actionname::DividoSignOut))
        out->setEnabled(signedIn);
}
