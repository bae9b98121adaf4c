#pragma once
// The layout cursor: places items one after another in rows and pages.  Page coordinates are
// twips from the page's top-left corner with the y axis pointing up, so everything on a page has
// y <= 0.  This is the one place where row breaks, column widths and page breaks are decided.
#include "foundation/painting/mintrect.h"

class MPageLayoutCursor
{
public:
    // Column modes of place(): full printable width, or automatic columns from the asked width.
    enum ColumnMode { AutomaticColumns = 0, FullWidth = 1 };
    // The width an item gets in automatic mode when it asks for none.
    static constexpr int defaultColumnWidth = 4320;

    // Letter-sized 11520 x 15120 twips with 720 margins, at the top of page 1.
    MPageLayoutCursor();

    // False, with nothing changed, for a negative width or height; else the area is taken and the
    // cursor goes back to the top of page 1.
    bool setArea(const MIntPoint& size, const MIntRect& margins);

    // Replaces size.x by the column width, writes the item's top-left corner into position and
    // advances; 1 when the item started a new page, else 0.
    int place(MIntPoint& size, MIntPoint& position, int columnMode);
    int currentPage() const { return m_page; }
    void newPage();
    // Full pages before the current one plus the used fraction of the current page's printable height.
    double pagesUsed() const;
    // Would the item stay on the current page?  The cursor is unchanged; size.x becomes the column width.
    bool fitsOnPage(MIntPoint& size, int columnMode);
    // Would the item (null: a probe of 0 x 180) placed in automatic columns keep the current row?
    bool staysInRow(const MIntPoint* size) const;
    bool startsNewRow() const { return !staysInRow(nullptr); }

    const MIntPoint& pageSize() const { return m_pageSize; }
    const MIntRect& margins() const { return m_margins; }
    int rowTop() const { return m_rowTop; }
    int rowBottom() const { return m_rowBottom; }
    int x() const { return m_x; }
    int printableWidth() const { return m_pageSize.x - m_margins.right - m_margins.left; }
    int printableHeight() const { return m_pageSize.y - m_margins.bottom - m_margins.top; }

private:
    MIntPoint m_pageSize;
    MIntRect m_margins;
    qint32 m_page = 1;
    qint32 m_rowTop = 0;
    qint32 m_rowBottom = 0;
    qint32 m_x = 0;
};
