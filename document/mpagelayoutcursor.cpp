#include "document/mpagelayoutcursor.h"

#include <algorithm>
#include <limits>

namespace {

// Sizes may come from stored question spaces: the sums are taken in 64 bits and kept in range.
qint32 clampedDifference(qint64 a, qint64 b)
{
    return qint32(
        qBound<qint64>(std::numeric_limits<qint32>::min(), a - b, std::numeric_limits<qint32>::max()));
}

} // namespace

MPageLayoutCursor::MPageLayoutCursor()
    : m_pageSize(11520, 15120)
    , m_margins(720, 720, 720, 720)
    , m_rowTop(-720)
    , m_rowBottom(-720)
    , m_x(720)
{
}

bool MPageLayoutCursor::setArea(const MIntPoint& size, const MIntRect& margins)
{
    if (size.x < 0 || size.y < 0)
        return false;
    m_pageSize = size;
    m_margins = margins;
    m_page = 1;
    m_rowTop = m_rowBottom = -margins.top;
    m_x = margins.left;
    return true;
}

int MPageLayoutCursor::place(MIntPoint& size, MIntPoint& position, int columnMode)
{
    const int pw = printableWidth();
    int column = pw;
    if (columnMode != FullWidth) {
        if (size.x <= 0)
            size.x = defaultColumnWidth;
        int n = pw / size.x;
        if (n == 0)
            n = 1;
        column = pw / n;
    }
    size.x = column;

    const qint64 lowest = qint64(m_margins.bottom) - m_pageSize.y;
    if (qint64(m_x) + column > qint64(m_pageSize.x) - m_margins.right) {
        if (qint64(m_rowBottom) - size.y >= lowest) {
            position.set(m_margins.left, m_rowBottom);
            m_rowTop = m_rowBottom;
            m_x = m_margins.left + column;
            m_rowBottom = clampedDifference(m_rowTop, size.y);
            return 0;
        }
    } else if (qint64(m_rowTop) - size.y >= lowest) {
        position.set(m_x, m_rowTop);
        m_x += column;
        m_rowBottom = std::min(m_rowBottom, clampedDifference(m_rowTop, size.y));
        return 0;
    }
    // Placed even when taller than the printable height: a fresh page is the best there is.
    position.set(m_margins.left, -m_margins.top);
    m_x = m_margins.left + column;
    m_rowTop = -m_margins.top;
    m_rowBottom = clampedDifference(-qint64(m_margins.top), size.y);
    ++m_page;
    return 1;
}

void MPageLayoutCursor::newPage()
{
    ++m_page;
    m_x = m_margins.left;
    m_rowTop = m_rowBottom = -m_margins.top;
}

double MPageLayoutCursor::pagesUsed() const
{
    const double ph = printableHeight();
    // The document refuses margins that leave no printable height; a bare cursor may still hold one.
    if (ph <= 0)
        return double(m_page);
    // A row taller than the printable height was still placed on one page of its own.
    const double lastPage = -(double(m_rowBottom) + m_margins.top) / ph;
    return double(m_page - 1) + std::min(lastPage, 1.0);
}

bool MPageLayoutCursor::fitsOnPage(MIntPoint& size, int columnMode)
{
    MPageLayoutCursor probe(*this);
    MIntPoint position;
    return probe.place(size, position, columnMode) == 0;
}

bool MPageLayoutCursor::staysInRow(const MIntPoint* size) const
{
    MPageLayoutCursor probe(*this);
    MIntPoint item = size ? *size : MIntPoint(0, 180);
    MIntPoint position;
    probe.place(item, position, AutomaticColumns);
    return probe.m_rowTop == m_rowTop;
}
