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
    const MDocumentDefaults& defaults = MDocumentDefaults::instance();
    if (defaults.pageSize != m_pageSize) {
        m_pageSize = defaults.pageSize;
        updatePaperSize();
    }
    m_orientation = defaults.orientation;
    m_margins = defaults.margins;
    m_tightLayout = defaults.tightLayout ? 1 : 0;
    m_answersRevealed = 1;
    m_startNumber = 1;
    m_modified = false;
    m_pageCount = 1;
    m_heading = defaults.heading;
    m_numColumns = 2;
    m_uploadForm = false;
    invalidateLayout();
}
