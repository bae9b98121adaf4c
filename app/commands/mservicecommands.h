#pragma once
// The assessment service's menu: sign in, post the assignment, sign out and the service's page.
// Sign in is offered only while signed out, sign out only while signed in, and one posting runs
// at a time.
#include <QObject>
#include <QPointer>

class MDividoInterface;
class MDocument;
class MPostAssignmentFlow;
class MainWindow;

class MServiceCommands : public QObject
{
    Q_OBJECT
public:
    MServiceCommands(MainWindow& window, MDocument* document);
    // Connects the menu's actions once the window has made them.
    void wire();
    // Not owned; the window keeps it.
    void setServiceClient(MDividoInterface* client);
    bool isPosting() const { return !m_posting.isNull(); }

public slots:
    void signIn();
    void postAssignment();
    void signOut();
    void aboutService();
    void updateSignedInStatus();

private:
    MainWindow& m_window;
    MDocument* m_document;
    QPointer<MPostAssignmentFlow> m_posting;
};
