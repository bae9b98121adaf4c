#pragma once
// What the menus' commands stand on: the parts of the shell they use, each named, and nothing else
// of the window that holds them.  The window fills one in; a test fills one with parts of its own,
// so a command runs without a main window.
#include "document/dialogs/mundoredowindow.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MDocument;
class MScreenAssignment;
class MSetList;
class MUserPrompts;
class QAction;
class QDialog;
class QSettings;

// The files opened or saved last, newest first, and the folder the file dialogs start in.
class MRecentFiles
{
public:
    static constexpr int kShown = 4;

    const QStringList& files() const { return m_files; }
    // To the front (once); its folder becomes the last folder.
    void add(const QString& path);
    // Drops the files that are gone.
    void prune();
    const QString& lastFolder() const { return m_lastFolder; }
    // The last folder when it is there, else its parent, else the user's documents folder (the
    // home folder while that is missing).
    QString startFolder() const;
    void load(const QSettings& settings);
    void save(QSettings& settings) const;

private:
    QStringList m_files;
    QString m_lastFolder;
};

struct MShellContext
{
    MShellContext();
    ~MShellContext();
    MShellContext(const MShellContext&) = delete;
    MShellContext& operator=(const MShellContext&) = delete;

    // The window every dialog of a command is modal to, and the undo history of the document: the
    // main window is both.  Its child actions are the menus'.
    MUndoRedoWindow* window = nullptr;
    MDocument* document = nullptr;
    // The pages: their selection, which goes with replaced questions, and their redraw.
    MScreenAssignment* pageView = nullptr;
    // The dock's list of the assignment's sets.
    MSetList* setList = nullptr;
    MRecentFiles recentFiles;
    // Never null; tests put prompts that answer from a script.
    std::unique_ptr<MUserPrompts> prompts;
    // Set once the document told the teacher itself why a file did not open.
    bool documentSpoke = false;
    // False once the program ends without asking to save (the installer starts).
    bool askToSaveOnClose = true;
    // The worker controllers' clock for set regeneration; empty is the real one.
    std::function<qint64()> generationClock;

    // The labels, the set list and the commands' states after the document was replaced whole.
    std::function<void()> refresh;
    // The commands' states only.
    std::function<void()> updateActionStates;
    // Asks to save changes; false when the teacher cancelled.
    std::function<bool()> maybeSave;
    // The window's own layout: the dock and toolbar put back, and the toolbar's icon size.
    std::function<void()> resetLayout;
    std::function<void()> updateToolbarIconSize;

    // The window's action of that object name, or null.
    QAction* action(const QString& objectName) const;
    MUserPrompts& ask() const { return *prompts; }
    void call(const std::function<void()>& hook) const
    {
        if (hook)
            hook();
    }

    // Runs a modal dialog of a command (preferences, About, the update wizard); exec() unless a
    // test answers.
    static std::function<int(QDialog&)>& dialogRunner();
};
