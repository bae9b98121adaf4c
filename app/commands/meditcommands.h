#pragma once
// The Edit menu: undo and redo of the assignment's changes.
#include <QObject>

class MShellContext;

class MEditCommands : public QObject
{
    Q_OBJECT
public:
    explicit MEditCommands(MShellContext& shell);
    // Connects the menu's actions once the window has made them.
    void wire();

public slots:
    void undo();
    void redo();

private:
    MShellContext& m_shell;
};
