#pragma once
// MDocumentCore: what an assignment holds: its question sets in print order (owned), the heading,
// the paper, margins, columns, first question number and answers-shown state, and the page
// geometry that follows from them.  Pagination, storage and the set operations build on it.
//
// Page coordinates are twips from the page's top-left corner with the y axis up.
#include "document/mheading.h"
#include "document/mpagelayoutcursor.h"
#include "foundation/objects/clists.h"
#include "foundation/painting/mintrect.h"
#include "framework/mpagelimits.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>

class MGenerator;

class MDocumentCore : public QObject
{
    Q_OBJECT
public:
    // The page bounds the preferences keep too.
    static constexpr int minPrintableTwips = pagelimits::minPrintableTwips;
    // Files holding more sets than this are refused: every set is a live object with its own dialog.
    static constexpr int maxSetsPerFile = 5000;
    static constexpr int maxTextBytes = pagelimits::maxTextBytes;
    // Numbers beyond this come only from damaged files; numbering from them would overflow.
    static constexpr int maxStartNumber = 1000000;

    explicit MDocumentCore(QObject* parent = nullptr);
    ~MDocumentCore() override;

    void deleteAllSets();

    // ---- Sets (the document owns them) ----
    const CObList& sets() const { return m_sets; }
    int setCount() const { return m_sets.count(); }
    MGenerator* setAt(int index) const;
    void appendSet(MGenerator* set);
    // After existing (at the end when existing is not in the list).
    void insertSetAfter(MGenerator* existing, MGenerator* set);
    // The set is the caller's afterwards; false when it is not in the list.
    bool takeSet(MGenerator* set);
    int indexOfSet(const MGenerator* set) const;
    bool hasReadOnlySets() const;
    // How many sets may still be added before a file of them would be refused.
    int roomForSets() const { return m_sets.count() < maxSetsPerFile ? maxSetsPerFile - m_sets.count() : 0; }
    // The message for a change that would leave `total` sets: its title, then its text.
    static QString tooManySetsTitle();
    static QString tooManySetsText(int total);

    // ---- Paper and layout (store only changes; no signal: callers follow with setModified) ----
    int pageSize() const { return m_pageSize; }
    void setPageSize(int code);
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation);
    const MIntRect& margins() const { return m_margins; }
    // False, nothing changed, for margins that are negative or leave less than minPrintableTwips.
    bool setMargins(const MIntRect& margins);
    double paperWidthMm() const { return m_paperWidthMm; }
    double paperHeightMm() const { return m_paperHeightMm; }
    void updatePaperSize();
    bool tightLayout() const { return m_tightLayout != 0; }
    void setTightLayout(int on);
    int startNumber() const { return m_startNumber; }
    void setStartNumber(int n);
    void setHeadingVersion(int version);
    const MHeading& heading() const { return m_heading; }
    void setHeading(const MHeading& heading);
    int numColumns() const { return m_numColumns; }
    bool setNumColumns(int n);
    bool answersRevealed() const { return m_answersRevealed != 0; }
    void setAnswersRevealed(bool shown);
    bool isModified() const { return m_modified; }
    // The flag alone, for a history back at the saved step: nothing changed that a page shows.
    void setModifiedFlag(bool modified) { m_modified = modified; }
    void setModified(bool modified);
    int pageCount() const { return m_pageCount; }

    // ---- Page measures (twips) ----
    MIntPoint pageSizeTwips() const;
    MIntPoint printableSize() const;
    MIntRect printableRect() const;
    int twoColumnQuestionWidth() const;
    int oneColumnQuestionWidth() const;
    MPageLayoutCursor makeLayoutCursor() const;

    // Forgets every measurement after a change of paper, margins, columns or content.
    void invalidateLayout();
    // The same for sets whose questions hold no measurement yet (just read): only the document's
    // own places and caches go.
    void invalidateDocumentLayout();
    // Counts what can move or repaint a page: every reported change, every forgotten measurement
    // and the setters below.  A kept pagination is good only for the revision it was made at.
    quint64 layoutRevision() const { return m_layoutRevision; }
    void touchLayout() { touchLayoutFrom(0x7fffffff); }
    // As touchLayout, for a change at set index and after; only inside an MLocalLayoutChange
    // does it keep the sets before.
    void touchLayoutFrom(int index)
    {
        ++m_layoutRevision;
        m_keptTouched = true;
        int kept = m_localChanges > 0 ? m_localFirst : 0;
        kept = index < kept ? index : kept;
        m_keptSets = kept < m_keptSets ? kept : m_keptSets;
    }
    // Sets at the head whose places the last pass found and no change since can have moved.  With
    // no change reported since, outside an MLocalLayoutChange, none: a pass then checks them all,
    // as an edit may not have been reported yet.
    int keptSets() const
    {
        if (m_localChanges > 0)
            return m_localFirst < m_keptSets ? m_localFirst : m_keptSets;
        return m_keptTouched ? m_keptSets : 0;
    }
    // Questions read the column count and printable area of this document while measuring.
    void installPageContext();

    // What the document has to tell the teacher (title, text) goes to this sink, which the shell
    // sets to its prompts and tests capture; without one it goes to the program's log.
    using MessageSink = std::function<void(const QString& title, const QString& text)>;
    static void setMessageSink(MessageSink sink);
    static void showMessage(const QString& title, const QString& text);

signals:
    void changed();
    void paperChanged();

protected:
    // What every layout pass would otherwise measure again (defined in mdocumentcaches.h); kept
    // here because a change of paper or of the sets must drop them.
    struct DirectionsCache;
    struct HeadingCache;

    CObList m_sets;
    qint32 m_pageSize = 30;
    qint32 m_orientation = 0;
    double m_paperWidthMm = -1.0;
    double m_paperHeightMm = -1.0;
    MIntRect m_margins;
    qint32 m_tightLayout = 0;
    qint32 m_answersRevealed = 0;
    qint32 m_startNumber = 0;
    MHeading m_heading;
    qint32 m_numColumns = 0;
    bool m_modified = false;
    qint32 m_lastPageSize = 0;
    qint32 m_lastOrientation = 0;
    qint32 m_pageCount = 0;
    // Keyed by set and wrap width: tight layout measures a set's directions at two widths per pass.
    mutable std::map<std::pair<const MGenerator*, int>, std::unique_ptr<DirectionsCache>> m_directionsCache;
    mutable std::unique_ptr<HeadingCache> m_headingCache;
    quint64 m_layoutRevision = 1;
    // Set by a pass, lowered by every change (to 0 outside an MLocalLayoutChange).
    int m_keptSets = 0;
    bool m_keptTouched = false;
    // Only invalidateLayout moves it: measurements were dropped, so pictures may differ too.
    quint64 m_measureEpoch = 1;

private:
    friend class MLocalLayoutChange;
    int m_localChanges = 0;
    int m_localFirst = 0;
    class PageContext;

    void applyPageContext();

    std::unique_ptr<PageContext> m_pageContext;
};

// A change confined to the sets from index firstSet on (questions of those sets edited, added,
// deleted; sets from there removed or added): while it lives, the changes it reports keep the
// places of the sets before, so the next pass lays out from there.  A change reported outside
// such a scope makes the next pass start from the top.
class MLocalLayoutChange
{
public:
    MLocalLayoutChange(MDocumentCore& document, int firstSet)
        : m_document(document)
        , m_outerFirst(document.m_localFirst)
    {
        const int first = firstSet < 0 ? 0 : firstSet;
        m_document.m_localFirst
            = m_document.m_localChanges > 0 && m_outerFirst < first ? m_outerFirst : first;
        ++m_document.m_localChanges;
    }
    ~MLocalLayoutChange()
    {
        --m_document.m_localChanges;
        m_document.m_localFirst = m_outerFirst;
    }
    MLocalLayoutChange(const MLocalLayoutChange&) = delete;
    MLocalLayoutChange& operator=(const MLocalLayoutChange&) = delete;

private:
    MDocumentCore& m_document;
    int m_outerFirst;
};
