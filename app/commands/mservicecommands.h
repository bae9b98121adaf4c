#pragma once
// The assessment service's menu: sign in, post the assignment, sign out and the service's page.
// Sign in is offered only while signed out, sign out only while signed in, and one posting runs
// at a time.
#include <QObject>
#include <QPointer>

class MDividoInterface;
class MDocument;
class MPostAssignmentFlow;
class MShellContext;

class MServiceCommands : public QObject
{
    Q_OBJECT
public:
    explicit MServiceCommands(MShellContext& shell);
    // Connects the menu's actions once the window has made them.
    void wire();
    // Not owned; the window keeps it.
    void setServiceClient(MDividoInterface* client);
    MDividoInterface* serviceClient() const;
    bool isPosting() const { return !m_posting.isNull(); }

public slots:
    void signIn();
    void postAssignment();
    void signOut();
    void aboutService();
    void updateSignedInStatus();

private:
    MShellContext& m_shell;
    MDocument* m_document;
    QPointer<MDividoInterface> m_service;
    QPointer<MPostAssignmentFlow> m_posting;
};
