#pragma once
// The View menu: the answers and punch holes shown on the pages, the presentation view, the
// toolbar's icon size and the window's layout put back.
#include <QObject>

class MDocument;
class MShellContext;

class MViewCommands : public QObject
{
    Q_OBJECT
public:
    explicit MViewCommands(MShellContext& shell);
    // Connects the menu's actions once the window has made them.
    void wire();

public slots:
    void toggleAnswers();
    void togglePunchHoles();
    void presentationView();
    void largeToolbarIcons(bool checked);
    void resetLayout();

private:
    MShellContext& m_shell;
    MDocument* m_document;
};
