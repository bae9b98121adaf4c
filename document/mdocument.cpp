// A fresh assignment: the document as the teacher's defaults make it.
#include "document/mdocument.h"

#include "document/mdocumentdefaults.h"

MDocument::MDocument(QObject* parent)
    : MDocumentStorage(parent)
{
}

void MDocument::resetToNew()
{
    deleteAllSets();
    const MPreferences& defaults = preferences();
    if (defaults.DefaultPageSize != m_pageSize) {
        m_pageSize = defaults.DefaultPageSize;
        // Works from m_pageSize, so the new code must be stored first.
        updatePaperSize();
    }
    m_orientation = defaults.DefaultPageOrientation;
    m_margins = defaults.Margins;
    m_tightLayout = (defaults.TightLayout != 0 ? 1 : 0);
    m_answersRevealed = 1;
    m_startNumber = 1;
    // Set directly rather than through setModified, which would also emit changed().
    m_modified = false;
    m_pageCount = 1;
    m_heading = defaultHeading(defaults);
    m_numColumns = 2;
    m_uploadForm = false;
    // Comes last because it computes the page context from the paper, margins and columns set
    // above.
    invalidateLayout();
}
