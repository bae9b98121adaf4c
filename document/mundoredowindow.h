#pragma once
// The main window's base: undo and redo over whole-document snapshots (the compressed payload).
#include <QByteArray>
#include <QList>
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
    void clearUndoHistory();
    bool canUndo() const { return !m_undoStack.empty(); }
    bool canRedo() const { return !m_redoStack.empty(); }
    int undoCount() const { return int(m_undoStack.size()); }
    int redoCount() const { return int(m_redoStack.size()); }
    // The current state is the one on disk (after saving; resetUndo marks the loaded or new one):
    // undo or redo back to it leaves the document unmodified.
    void markSaved();

public slots:
    void onUndo();
    void onRedo();
    void saveUndoState();

private:
    std::unique_ptr<QByteArray> snapshot() const;
    // Loads the snapshot into a fresh document and swaps it in only when it loaded; false keeps
    // the document as it was.
    bool restore(const QByteArray& state);
    void matchSavedState();

    MDocument* m_document = nullptr;
    std::vector<std::unique_ptr<QByteArray>> m_undoStack;
    std::vector<std::unique_ptr<QByteArray>> m_redoStack;
    std::unique_ptr<QByteArray> m_current;
    QByteArray m_saved;
};
