#pragma once
// The main window's base: undo and redo over states of the whole document (MUndoState), each
// taken after an edit, and put back, at the cost of what the edit changed.
#include "document/mundostate.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class MDocument;

class MUndoRedoWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MUndoRedoWindow(QWidget* parent = nullptr);
    ~MUndoRedoWindow() override;

    // The document whose states are kept; not owned.
    void setUndoDocument(MDocument* document) { m_document = document; }
    MDocument* undoDocument() const { return m_document; }

    void resetUndo();
    // While one lives, saveUndoState takes no step: for a change that resetUndo follows (a file
    // opened, a new assignment), which would otherwise store the whole document twice.
    class HeldSteps
    {
    public:
        explicit HeldSteps(MUndoRedoWindow* window)
            : m_window(window)
        {
            if (m_window)
                ++m_window->m_heldSteps;
        }
        ~HeldSteps()
        {
            if (m_window)
                --m_window->m_heldSteps;
        }
        HeldSteps(const HeldSteps&) = delete;
        HeldSteps& operator=(const HeldSteps&) = delete;

    private:
        MUndoRedoWindow* m_window;
    };
    void clearUndoHistory();
    bool canUndo() const { return !m_undoStack.empty(); }
    bool canRedo() const { return !m_redoStack.empty(); }
    int undoCount() const { return int(m_undoStack.size()); }
    int redoCount() const { return int(m_redoStack.size()); }
    // The current state is the one on disk (after saving; resetUndo marks the loaded or new one):
    // undo or redo back to it leaves the document unmodified.
    void markSaved();
    // The state undo would come back to after the next edit (null before resetUndo).
    const MUndoState* currentUndoState() const { return m_current.get(); }

public slots:
    void onUndo();
    void onRedo();
    void saveUndoState();

private:
    using State = std::shared_ptr<const MUndoState>;
    State snapshot();
    // Puts back the sets whose records differ from the current state's (the whole state when the
    // document is no longer what that state holds), only when all of them load; false keeps the
    // document as it was.
    bool restore(const State& state);
    void matchSavedState();

    MDocument* m_document = nullptr;
    MUndoStateMaker m_maker;
    std::vector<State> m_undoStack;
    std::vector<State> m_redoStack;
    State m_current;
    State m_saved;
    int m_heldSteps = 0;
};
