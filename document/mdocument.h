#pragma once
// MDocument: the assignment being edited: its question sets in print order (owned), the heading,
// the paper, margins, columns, first question number and answers-shown state.  It knows nothing of
// the screen and reports changes through changed() and paperChanged().
//
// Page coordinates are twips from the page's top-left corner with the y axis up.
#include "document/mheading.h"
#include "document/mpagelayoutcursor.h"
#include "foundation/objects/clists.h"
#include "foundation/painting/mintrect.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>

class CArchive;
class CPtrList;
class MGenerator;
class MMFCDocument;
class MQuestion;
class QDateTime;
class QIODevice;
class QPainter;

class MDocument : public QObject
{
    Q_OBJECT
public:
    // Margins must leave at least this much printable width and height, so every layout loop ends.
    static constexpr int minPrintableTwips = 1440;
    // Files holding more sets than this are refused: every set is a live object with its own dialog.
    static constexpr int maxSetsPerFile = 5000;
    // Numbers beyond this come only from damaged files; numbering from them would overflow.
    static constexpr int maxStartNumber = 1000000;

    explicit MDocument(QObject* parent = nullptr);
    ~MDocument() override;

    // ---- Lifetime ----
    void resetToNew();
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
    void setModified(bool modified);
    int pageCount() const { return m_pageCount; }

    // ---- Page measures (twips) ----
    MIntPoint pageSizeTwips() const;
    MIntPoint printableSize() const;
    MIntRect printableRect() const;
    int twoColumnQuestionWidth() const;
    int oneColumnQuestionWidth() const;
    MPageLayoutCursor makeLayoutCursor() const;

    // ---- Set and question operations ----
    void renumberQuestions();
    bool scrambleQuestions();
    void scrambleChoices();
    void setAnswerFormat(int format);
    void setSpacing(int space);
    // Spreads the empty space at the bottom of each of the first pageCount pages over that page's
    // questions (-1: every page); no question changes page.  Fitting to a page count does the same.
    void respace(int pageCount);
    void setChoiceCount(int n);
    void invalidateLayout();
    void groupSimilarSets();
    int totalQuestionCount() const;
    int nonEmptySetCount() const;
    bool allQuestionsHaveFormat(int format) const;
    int commonQuestionSpace() const;
    bool hasReadOnlySets() const;
    // Every set is a custom-question or a read-only set (true with no sets).
    bool onlyCustomOrReadOnlySets() const;
    // Regenerates the questions of every set but the read-only ones on worker threads, each keeping
    // its position's space and format, behind a modal progress dialog; with checkShortfall an
    // incomplete run offers to keep trying.  True when some set had questions.
    bool regenerateAll(bool checkShortfall);
    MGenerator* generatorOf(const MQuestion* question) const;
    MQuestion* questionByNumber(int number) const;
    void questionsOnPage(int page, CPtrList& out) const;
    bool directionsHit(int page, const MIntPoint& point, MIntRect& box, MGenerator** set) const;
    bool questionHit(int page, const MIntPoint& point, MIntRect& box, MQuestion** question) const;
    // Editing (the set's options dialog, shared directions).
    bool editGenerator(MGenerator* set);
    bool changeDirections(
        MGenerator* set, const CString& oldDirections, const CString& newDirections, bool withoutAsking);

    // ---- Storage ----
    // Storing writes the container; loading reads any known layout, appending to the sets.
    bool Serialize(CArchive& ar);
    QByteArray payloadBytes();
    bool loadPayload(const QByteArray& bytes, bool showMessages);
    QByteArray compressedPayload();
    bool loadCompressedPayload(const QByteArray& bytes, bool showMessages);
    void writeToDevice(QIODevice* device);
    QByteArray uploadBytes();
    bool loadLegacy(CArchive& ar);
    void copyFromLegacy(MMFCDocument& legacy);
    void restoreReadOnlySets();
    // Saves through a temporary file that replaces the old one only once it is complete: on any
    // failure the old file stays, the document stays modified, and the reason is given in error.
    bool saveToFile(const QString& path, QString* error = nullptr);
    // Reads into a fresh document and takes its content only when the whole file loaded.
    bool openFile(const QString& path, QString* error = nullptr);
    // Moves everything a loaded document holds into this one (the sets are replaced).
    void takeContentFrom(MDocument& other);

    // ---- Pages ----
    void renderPage(QPainter* painter, int page, bool oddAnswersOnly, bool withAnswerKey,
        MPageLayoutCursor* cursor, bool noFooter);
    void paintPage(QPainter* painter, int page);
    void printPages(QPainter* painter, int first, int last, bool oddAnswersOnly, bool startsOnFreshPage);
    double measurePageCount(bool withAnswerKey, bool oddAnswersOnly);
    bool headingRect(int page, const MIntPoint& point, MIntRect* out);
    void paintFooter(QPainter* painter);
    int pagesToPrint(int answerFormat, bool withAssignment);
    QString answerKeyTitle() const;

    // ---- Laying out one set (directions, questions in automatic columns, tight blocks) ----
    // sameDirections: the previous non-empty set printed the same directions; page 0 paints every page.
    MIntPoint layoutQuestions(MGenerator& set, QPainter* painter, MPageLayoutCursor& cursor,
        bool sameDirections, int page, MGenerator* nextSet);
    void layoutAnswers(
        MGenerator& set, QPainter* painter, MPageLayoutCursor& cursor, int page, bool oddAnswersOnly);
    // Bold, wrapped to 35/40 of the column (mode 2 and 3: a half or third of the width less 200).
    MBoxSize drawDirections(
        const MGenerator& set, QPainter* painter, MIntPoint origin, bool measureOnly, int columnMode) const;
    // The set's questions and those of the sets right after it that print under the same directions.
    int directionsRunQuestionCount(const MGenerator& set) const;

    // ---- Undo ----
    // Loads the snapshot into a fresh document and swaps it in only when it loaded; the answers
    // stay shown or hidden as they are, and no signal is emitted.
    bool restoreSnapshot(const QByteArray& snapshot);
    // Questions read the column count and printable area of this document while measuring.
    void installPageContext();

    // Message boxes of loading go through this (title, text); by default a warning box over the
    // dialog parent (the main window).  Tests capture them.
    using MessageSink = std::function<void(const QString& title, const QString& text)>;
    static void setMessageSink(MessageSink sink);
    static void showMessage(const QString& title, const QString& text);

public slots:
    bool toggleAnswers();

signals:
    void changed();
    void paperChanged();

private:
    struct DirectionsCache;
    struct HeadingCache;
    class PageContext;

    void applyPageContext();
    void copySettingsFrom(const MDocument& other);
    DirectionsCache& directionsFor(const MGenerator& set, int width, QPainter* painter) const;
    bool tightBlock(const MGenerator& set, QPainter* painter, MIntPoint& block, MBoxSize& directions,
        MIntPoint& question) const;
    MBoxSize headingBox(QPainter* painter) const;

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
    bool m_uploadForm = false;
    bool m_storeFailed = false;
    // What every layout pass would otherwise measure again: each set's directions, and the heading.
    // Keyed by set and wrap width: tight layout measures a set's directions at two widths per pass.
    mutable std::map<std::pair<const MGenerator*, int>, std::unique_ptr<DirectionsCache>> m_directionsCache;
    mutable std::unique_ptr<HeadingCache> m_headingCache;
    std::unique_ptr<PageContext> m_pageContext;
};

// Legacy physical sizes in twips to page codes: A4 within 72 twips, Legal 12240 x 20160, else Letter.
int legacyPageSizeCode(const MIntPoint& physical);
// The time written as "SaveTime" (tests fix it); null gives the clock.
void setDocumentSaveClock(std::function<QDateTime()> clock);
// The footer's two lines.
QString footerNoticeText();
QString footerCreditText();
