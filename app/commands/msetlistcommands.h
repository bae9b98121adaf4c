#pragma once
// The set list's commands: its context menu (options, regenerate, delete, directions, answer
// format, scrambles, space, order, highlight), their keys, a double click, a shift-click and a
// row dragged to a new place.  Each acts on the current row's set.
#include "document/mdocument.h"

#include <QObject>

class MDocument;
class MShellContext;
class QAction;
class QMenu;
class QModelIndex;
class QPoint;

class MSetListCommands : public QObject
{
    Q_OBJECT
public:
    enum SetCommand {
        SetModify,
        SetRegenerate,
        SetDelete,
        SetChangeDirections,
        SetToFreeResponse,
        SetToMultipleChoice,
        SetScrambleQuestions,
        SetScrambleChoices,
        SetIncreaseSpace,
        SetDecreaseSpace,
        SetMoveUp,
        SetMoveDown,
        SetHighlight,
        SetCommandCount
    };

    explicit MSetListCommands(MShellContext& shell);
    // The actions, their menu and keys, once the window has made the list.
    void createActions();
    QAction* action(SetCommand command) const { return m_setActions[command]; }
    QMenu* contextMenu() const { return m_setContextMenu; }

public slots:
    void modify();
    void regenerate();
    void deleteSet();
    void changeDirections();
    void toFreeResponse();
    void toMultipleChoice();
    void scrambleQuestions();
    void scrambleChoices();
    void increaseSpace();
    void decreaseSpace();
    void moveUp();
    void moveDown();
    void highlight();
    void rowClicked(const QModelIndex& index);
    void showContextMenu(const QPoint& point);
    void dragAndDrop(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);

private:
    // Asks the teacher through the shell's prompts.
    SharedDirectionsAsker askShared() const;

    MShellContext& m_shell;
    MDocument* m_document;
    QAction* m_setActions[SetCommandCount] = {};
    QMenu* m_setContextMenu = nullptr;
};
