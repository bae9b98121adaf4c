// The document's state: its sets, paper and settings, and the page geometry they give.
#include "document/mdocumentcore.h"

#include "document/mdocumentcaches.h"
#include "document/mdocumentdefaults.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/program/mlogfile.h"
#include "framework/mgenerator.h"
#include "framework/mpagecontext.h"
#include "framework/mpagelimits.h"
#include "framework/mpapersizes.h"
#include "framework/mreadonlygenerator.h"

#include <QCoreApplication>
#include <QPageSize>

#include <algorithm>
#include <atomic>

namespace {

// One sink serves all documents. As a function static it is built on first use, whatever the order
// of static initialization.
MDocumentCore::MessageSink& messageSink()
{
    static MDocumentCore::MessageSink sink;
    return sink;
}

} // namespace

// Read by questions on worker threads while they measure: plain atomics, written on every change.
class MDocumentCore::PageContext : public MPageContext
{
public:
    int numColumns() const override { return m_columns.load(); }
    MIntPoint printableSize() const override { return MIntPoint(m_width.load(), m_height.load()); }
    void set(int columns, const MIntPoint& printable)
    {
        m_columns.store(columns);
        m_width.store(printable.x);
        m_height.store(printable.y);
    }

private:
    // Values until the first set(): two columns on 10080 by 13680 twips, which at 1440 to the inch
    // is 7 by 9.5 inches.
    std::atomic<int> m_columns {2};
    std::atomic<int> m_width {10080};
    std::atomic<int> m_height {13680};
};

MDocumentCore::MDocumentCore(QObject* parent)
    : QObject(parent)
    , m_pageContext(std::make_unique<PageContext>())
{
    const MPreferences& defaults = preferences();
    // The paper that setModified compares with to decide whether to emit paperChanged.
    m_lastPageSize = defaults.DefaultPageSize;
    m_lastOrientation = defaults.DefaultPageOrientation;
}

MDocumentCore::~MDocumentCore()
{
    deleteAllSets();
    // The context is cleared only when it is this document's own: it is about to be freed and must
    // not stay current, while one installed by another document has to remain.
    if (&currentPageContext() == m_pageContext.get())
        setCurrentPageContext(nullptr);
}

void MDocumentCore::deleteAllSets()
{
    touchLayout();
    // Each set leaves the list before it is deleted, so the list does not hold a pointer to a set
    // being destroyed.
    while (!m_sets.isEmpty())
        delete m_sets.takeFirst();
    m_directionsCache.clear();
}

MGenerator* MDocumentCore::setAt(int index) const
{
    ListPosition pos = m_sets.positionAt(index);
    return pos ? static_cast<MGenerator*>(m_sets.valueAt(pos)) : nullptr;
}

// The document takes ownership: deleteAllSets deletes what is in the list. A null set is not
// added, though the layout is still touched.
void MDocumentCore::appendSet(MGenerator* set)
{
    // A kept pagination holds list positions: a change to the list makes it stale from there.
    touchLayoutFrom(m_sets.count());
    if (set)
        m_sets.append(set);
}

void MDocumentCore::insertSetAfter(MGenerator* existing, MGenerator* set)
{
    // After a set at index 2 the layout is stale from 3. If existing is not in the list,
    // indexOfSet gives -1, so everything is stale from 0 and the new set goes to the end.
    touchLayoutFrom(existing ? indexOfSet(existing) + 1 : 0);
    if (!set)
        return;
    ListPosition pos = m_sets.find(existing);
    if (pos)
        m_sets.insertAfter(pos, set);
    else
        m_sets.append(set);
}

// Hands the set back to the caller, who then owns it; false means it was not in the list and
// nothing changed.
bool MDocumentCore::takeSet(MGenerator* set)
{
    ListPosition pos = m_sets.find(set);
    if (!pos)
        return false;
    // The index has to be read before the removal, after which it would be -1.
    touchLayoutFrom(indexOfSet(set));
    m_sets.removeAt(pos);
    return true;
}

int MDocumentCore::indexOfSet(const MGenerator* set) const
{
    int i = 0;
    for (ListPosition pos = m_sets.headPosition(); pos; ++i) {
        // nextValue returns the value and moves pos on, so pos already stands at the following
        // entry here.
        if (m_sets.nextValue(pos) == set)
            return i;
    }
    return -1;
}

bool MDocumentCore::hasReadOnlySets() const
{
    for (ListPosition pos = m_sets.headPosition(); pos;) {
        if (dynamic_cast<MReadOnlyGenerator*>(m_sets.nextValue(pos)))
            return true;
    }
    return false;
}

QString MDocumentCore::tooManySetsTitle()
{
    return QCoreApplication::translate("MDocument", "Too Many Question Sets");
}

QString MDocumentCore::tooManySetsText(int total)
{
    return QCoreApplication::translate("MDocument",
        "An assignment can hold at most %1 question sets, and this would make %2.  Remove some "
        "question sets first, or start a new assignment.")
        .arg(maxSetsPerFile)
        .arg(total);
}

void MDocumentCore::installPageContext()
{
    // Filled before it is installed, so that questions measuring through the current context do
    // not meet its initial values.
    applyPageContext();
    setCurrentPageContext(m_pageContext.get());
}

void MDocumentCore::applyPageContext()
{
    // A column count other than 1 is treated as 2. The directions and heading caches go too, as
    // they hold measurements made for the former page.
    m_pageContext->set(m_numColumns == 1 ? 1 : 2, printableSize());
    m_directionsCache.clear();
    m_headingCache.reset();
}

// Drops the document's own measurements only; invalidateLayout also has each set drop its own.
void MDocumentCore::invalidateDocumentLayout()
{
    touchLayout();
    // Every measurement goes, so no kept place is trusted either.
    m_keptSets = 0;
    ++m_measureEpoch;
    applyPageContext();
}

void MDocumentCore::invalidateLayout()
{
    invalidateDocumentLayout();
    for (ListPosition pos = m_sets.headPosition(); pos;)
        static_cast<MGenerator*>(m_sets.nextValue(pos))->invalidateLayout();
}

void MDocumentCore::setPageSize(int code)
{
    if (code == m_pageSize)
        return;
    m_pageSize = code;
    // Must precede invalidateLayout, which reads the paper's millimetres to compute the printable
    // size.
    updatePaperSize();
    invalidateLayout();
}

void MDocumentCore::setOrientation(int orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    invalidateLayout();
}

// The result tells whether the margins are acceptable, not whether they changed: equal margins
// return true without a new layout. Negative margins, or ones that leave less than
// minPrintableTwips either way, return false and change nothing.
bool MDocumentCore::setMargins(const MIntRect& margins)
{
    if (margins.left < 0 || margins.top < 0 || margins.right < 0 || margins.bottom < 0)
        return false;
    const MIntPoint page = pageSizeTwips();
    // Before the paper is known any margins may be kept; they are checked again with the paper.
    // In 64 bits: margins read from files may be near the int range.
    if (page.x > 0 && page.y > 0
        && (qint64(page.x) - margins.left - margins.right < minPrintableTwips
            || qint64(page.y) - margins.top - margins.bottom < minPrintableTwips))
        return false;
    if (!margins.differs(m_margins))
        return true;
    m_margins = margins;
    invalidateLayout();
    return true;
}

void MDocumentCore::updatePaperSize()
{
    // Sizes are looked up in the program's own table first; codes found only by isPaperCode are
    // taken as Qt page size ids.
    if (const papersizes::Paper* paper = papersizes::find(m_pageSize)) {
        m_paperWidthMm = paper->widthMm();
        m_paperHeightMm = paper->heightMm();
        return;
    }
    // Codes come from files too: one that names no paper is read as Letter.
    if (!pagelimits::isPaperCode(m_pageSize)) {
        m_paperWidthMm = papersizes::letter.widthMm();
        m_paperHeightMm = papersizes::letter.heightMm();
        return;
    }
    const QSizeF size = QPageSize(QPageSize::PageSizeId(m_pageSize)).size(QPageSize::Millimeter);
    m_paperWidthMm = size.width();
    m_paperHeightMm = size.height();
}

void MDocumentCore::setTightLayout(int on)
{
    m_tightLayout = on ? 1 : 0;
}

void MDocumentCore::setStartNumber(int n)
{
    touchLayout();
    m_startNumber = n;
}

void MDocumentCore::setHeadingVersion(int version)
{
    touchLayout();
    m_heading.version = version;
}

void MDocumentCore::setHeading(const MHeading& heading)
{
    touchLayout();
    if (heading != m_heading)
        m_heading = heading;
}

bool MDocumentCore::setNumColumns(int n)
{
    // False covers a count other than 1 or 2 as well as the present one, so true means that the
    // layout was invalidated.
    if ((n != 1 && n != 2) || n == m_numColumns)
        return false;
    m_numColumns = n;
    invalidateLayout();
    return true;
}

void MDocumentCore::setAnswersRevealed(bool shown)
{
    touchLayout();
    m_answersRevealed = shown ? 1 : 0;
    for (ListPosition pos = m_sets.headPosition(); pos;)
        static_cast<MGenerator*>(m_sets.nextValue(pos))->setAnswersRevealed(shown);
}

void MDocumentCore::setModified(bool modified)
{
    touchLayout();
    m_modified = modified;
    // Several paper changes since the last call give one signal, and a return to the former paper
    // gives none. It goes out before changed().
    if (m_pageSize != m_lastPageSize || m_orientation != m_lastOrientation)
        emit paperChanged();
    m_lastPageSize = m_pageSize;
    m_lastOrientation = m_orientation;
    emit changed();
}

MIntPoint MDocumentCore::pageSizeTwips() const
{
    // Millimetres to twips, at 25.4 mm and 1440 twips to the inch: 215.9 mm gives 12240.
    // Orientation 1 swaps the sides.
    const int w = roundToInt(m_paperWidthMm * 1440.0 / 25.4);
    const int h = roundToInt(m_paperHeightMm * 1440.0 / 25.4);
    return m_orientation == 1 ? MIntPoint(h, w) : MIntPoint(w, h);
}

MIntPoint MDocumentCore::printableSize() const
{
    const MIntPoint page = pageSizeTwips();
    return MIntPoint(page.x - m_margins.left - m_margins.right, page.y - m_margins.top - m_margins.bottom);
}

MIntRect MDocumentCore::printableRect() const
{
    const MIntPoint page = pageSizeTwips();
    // Vertical coordinates run downwards as negative numbers. On a page 15840 high with margins of
    // 1440, top is -1440 and bottom is 1440 - 15840 = -14400.
    return MIntRect(m_margins.left, -m_margins.top, page.x - m_margins.right, m_margins.bottom - page.y);
}

int MDocumentCore::twoColumnQuestionWidth() const
{
    // The column is taken as at least 4320 wide before 1152 is subtracted, so the result is never
    // below 3168. A printable width of 10080 gives 5040 - 1152 = 3888.
    return std::max(printableSize().x / 2, 4320) - 1152;
}

int MDocumentCore::oneColumnQuestionWidth() const
{
    // The same floor applied to the whole width: 10080 gives 8928.
    return std::max(printableSize().x, 4320) - 1152;
}

MPageLayoutCursor MDocumentCore::makeLayoutCursor() const
{
    MPageLayoutCursor cursor;
    cursor.setArea(pageSizeTwips(), m_margins);
    return cursor;
}

void MDocumentCore::setMessageSink(MessageSink sink)
{
    // Replaces the former sink for every document; an empty one sends messages back to the log.
    messageSink() = std::move(sink);
}

void MDocumentCore::showMessage(const QString& title, const QString& text)
{
    if (messageSink()) {
        messageSink()(title, text);
        return;
    }
    // Without a shell to tell the teacher, the log keeps it.
    MLogFile::addFormatted(
        programLog(), MLogFile::Warning, "%s: %s", title.toUtf8().constData(), text.toUtf8().constData());
}
