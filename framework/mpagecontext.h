#pragma once
// What a question needs to know of the page it is laid out on, without the document: the column
// count and the printable area.  The document installs its own context; until then (and in tests)
// a Letter page with one-inch margins in one column stands in.  Read from worker threads, so the
// current context is an atomic pointer and a context's answers must be safe to read concurrently.
#include "foundation/painting/mintrect.h"

class MPageContext
{
public:
    virtual ~MPageContext();
    virtual int numColumns() const = 0;
    // Width and height of the printable area, in twips.
    virtual MIntPoint printableSize() const = 0;
};

// A fixed page.
class MFixedPageContext : public MPageContext
{
public:
    MFixedPageContext(int columns, const MIntPoint& printable)
        : m_columns(columns)
        , m_printable(printable)
    {
    }
    int numColumns() const override { return m_columns; }
    MIntPoint printableSize() const override { return m_printable; }

private:
    int m_columns;
    MIntPoint m_printable;
};

// Never null.  The context is not owned; it must outlive every question that may still measure.
const MPageContext& currentPageContext();
// Null puts the stand-in back.  Returns the previous context (null for the stand-in).
const MPageContext* setCurrentPageContext(const MPageContext* context);

// Choice-area width of the current page: 10080 twips in one column, 4320 in two.
int choiceAreaWidth();
