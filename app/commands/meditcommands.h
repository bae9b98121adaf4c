#pragma once
// The Edit menu: undo and redo of the assignment's changes.
#include <QObject>

class MainWindow;

class MEditCommands : public QObject
{
    Q_OBJECT
public:
    explicit MEditCommands(MainWindow& window);
    // Connects the menu's actions once the window has made them.
    void wire();

public slots:
    void undo();
    void redo();

private:
    MainWindow& m_window;
};
