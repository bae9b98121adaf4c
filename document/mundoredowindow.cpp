/*
 * Undo and redo run on one current payload between two stacks. A step moves the payload's pointer
 * from one stack to the current slot and the old current one to the other stack, so no payload is
 * copied. Until resetUndo or saveUndoState has made a current state, both commands do nothing.
 */
#include "document/mundoredowindow.h"

#include "document/mdocument.h"

MUndoRedoWindow::MUndoRedoWindow(QWidget* parent)
    : QMainWindow(parent)
{
}

MUndoRedoWindow::~MUndoRedoWindow()
{
    clearUndoHistory();
}

std::unique_ptr<QByteArray> MUndoRedoWindow::snapshot() const
{
    if (!m_document)
        return nullptr;
    return std::make_unique<QByteArray>(m_document->compressedPayload());
}

void MUndoRedoWindow::resetUndo()
{
    clearUndoHistory();
    m_current = snapshot();
    markSaved();
}

void MUndoRedoWindow::markSaved()
{
    m_saved = m_current ? *m_current : QByteArray();
}

void MUndoRedoWindow::matchSavedState()
{
    // An empty saved payload stands for no saved state and must not match. Signals are blocked so
    // that clearing the flag emits none from the document.
    if (m_document && m_current && !m_saved.isEmpty() && *m_current == m_saved) {
        const bool blocked = m_document->blockSignals(true);
        m_document->setModified(false);
        m_document->blockSignals(blocked);
    }
}

void MUndoRedoWindow::clearUndoHistory()
{
    m_undoStack.clear();
    m_redoStack.clear();
    m_current.reset();
    m_saved.clear();
}

void MUndoRedoWindow::saveUndoState()
{
    // With A on the stack and B current, an edit leaves A and B to undo and the new state current.
    // The redo steps followed from B, so they go.
    if (m_current)
        m_undoStack.push_back(std::move(m_current));
    m_current = snapshot();
    m_redoStack.clear();
}

void MUndoRedoWindow::onUndo()
{
    if (m_undoStack.empty() || !m_current)
        return;
    std::unique_ptr<QByteArray> previous = std::move(m_undoStack.back());
    if (!restore(*previous)) {
        // A snapshot that does not load stays where it was; the document is unchanged.
        m_undoStack.back() = std::move(previous);
        return;
    }
    m_undoStack.pop_back();
    m_redoStack.push_back(std::move(m_current));
    m_current = std::move(previous);
    matchSavedState();
}

void MUndoRedoWindow::onRedo()
{
    if (m_redoStack.empty() || !m_current)
        return;
    std::unique_ptr<QByteArray> next = std::move(m_redoStack.back());
    if (!restore(*next)) {
        m_redoStack.back() = std::move(next);
        return;
    }
    m_redoStack.pop_back();
    m_undoStack.push_back(std::move(m_current));
    m_current = std::move(next);
    matchSavedState();
}

bool MUndoRedoWindow::restore(const QByteArray& state)
{
    return m_document && m_document->restoreSnapshot(state);
}
