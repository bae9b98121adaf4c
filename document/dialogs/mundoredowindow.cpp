/*
 * Keeps the undo history as shared states around m_current, with earlier ones on one stack and
 * undone ones on the other. saveUndoState, called after an edit, pushes the old current state and
 * takes a new one. onUndo and onRedo restore the top of a stack first and move the pointers only
 * when that worked.
 */
#include "document/dialogs/mundoredowindow.h"

#include "document/mdocument.h"

MUndoRedoWindow::MUndoRedoWindow(QWidget* parent)
    : QMainWindow(parent)
{
}

MUndoRedoWindow::~MUndoRedoWindow()
{
    clearUndoHistory();
}

MUndoRedoWindow::State MUndoRedoWindow::snapshot()
{
    if (!m_document)
        return nullptr;
    return m_maker.take(*m_document);
}

void MUndoRedoWindow::resetUndo()
{
    clearUndoHistory();
    m_current = snapshot();
    // Copies m_current, so it must follow the snapshot.
    markSaved();
}

void MUndoRedoWindow::markSaved()
{
    m_saved = m_current;
}

void MUndoRedoWindow::matchSavedState()
{
    // The restore reported its change already, from the first set it touched.
    if (m_document && m_current && m_current == m_saved)
        m_document->setModifiedFlag(false);
}

void MUndoRedoWindow::clearUndoHistory()
{
    m_undoStack.clear();
    m_redoStack.clear();
    m_current.reset();
    m_saved.reset();
    m_maker.clear();
}

void MUndoRedoWindow::saveUndoState()
{
    if (m_heldSteps > 0)
        return;
    if (m_current)
        m_undoStack.push_back(std::move(m_current));
    m_current = snapshot();
    // The undone states followed from the state just replaced, so a new edit drops them.
    m_redoStack.clear();
}

void MUndoRedoWindow::onUndo()
{
    if (m_undoStack.empty() || !m_current)
        return;
    // A state that does not load stays where it was; the document is unchanged.
    if (!restore(m_undoStack.back()))
        return;
    // The move leaves m_current null; it is refilled from the stack before pop_back removes the
    // emptied entry.
    m_redoStack.push_back(std::move(m_current));
    m_current = std::move(m_undoStack.back());
    m_undoStack.pop_back();
    matchSavedState();
}

void MUndoRedoWindow::onRedo()
{
    if (m_redoStack.empty() || !m_current)
        return;
    if (!restore(m_redoStack.back()))
        return;
    m_undoStack.push_back(std::move(m_current));
    m_current = std::move(m_redoStack.back());
    m_redoStack.pop_back();
    matchSavedState();
}

bool MUndoRedoWindow::restore(const State& state)
{
    std::vector<std::vector<quint64>> revisions;
    if (!m_document || !state)
        return false;
    const bool restored = m_current
        ? m_document->restoreUndoStateFrom(*state, *m_current, m_maker, &revisions)
        : m_document->restoreUndoState(*state, &revisions);
    if (!restored)
        return false;
    m_maker.adopt(*m_document, state, revisions);
    return true;
}
