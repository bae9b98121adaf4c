#pragma once
// MDocumentPagination: laying the document out on pages, painting and printing them, and finding
// what lies under a point of a page.  Every pass lays the sets out again from the first with a
// fresh cursor; the same routine serves the screen, printers and PDF files.
#include "document/mdocumentcore.h"

#include <QVector>

class CPtrList;
class MQuestion;
class QPainter;

class MDocumentPagination : public MDocumentCore
{
public:
    explicit MDocumentPagination(QObject* parent = nullptr)
        : MDocumentCore(parent)
    {
    }

    // ---- Pages ----
    void renderPage(QPainter* painter, int page, bool oddAnswersOnly, bool withAnswerKey,
        MPageLayoutCursor* cursor, bool noFooter);
    void paintPage(QPainter* painter, int page);
    void printPages(QPainter* painter, int first, int last, bool oddAnswersOnly, bool startsOnFreshPage);
    double measurePageCount(bool withAnswerKey, bool oddAnswersOnly);
    bool headingRect(int page, const MIntPoint& point, MIntRect* out);
    void paintFooter(QPainter* painter);
    // The pages printed for an MAnswerLayout, with or without the assignment's own pages.
    int pagesToPrint(int answerFormat, bool withAssignment);
    QString answerKeyTitle() const;

    // ---- Laying out from a set on ----
    // Where a pass stood before a set.
    struct SetStart
    {
        MPageLayoutCursor cursor;
        CString previous; // the directions printed last
        ListPosition position = nullptr;
        bool recorded = false;
    };
    // Lays the sets out from set `first` (from the top when it is 0 or has no recorded start) until
    // the cursor has passed page `through` and at least the sets before `atLeastTo` are done,
    // recording the start of every set it reaches.  The starts hold while nothing before a set
    // changes.  Returns the index of the first set not laid out.
    int layoutFrom(int first, int through, int atLeastTo, QVector<SetStart>& starts);
    // Sets laid out by every pass so far (passes over empty sets not counted).
    qint64 setLayoutCount() const { return m_setLayoutCount; }

    // ---- What a page shows where (from the last layout pass) ----
    void questionsOnPage(int page, CPtrList& out) const;
    bool directionsHit(int page, const MIntPoint& point, MIntRect& box, MGenerator** set) const;
    bool questionHit(int page, const MIntPoint& point, MIntRect& box, MQuestion** question) const;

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

private:
    qint64 m_setLayoutCount = 0;

    DirectionsCache& directionsFor(const MGenerator& set, int width, QPainter* painter) const;
    bool tightBlock(const MGenerator& set, QPainter* painter, MIntPoint& block, MBoxSize& directions,
        MIntPoint& question) const;
    MBoxSize headingBox(QPainter* painter) const;
    // The footer's frame (the margins, or a printer's own) and the band its first line fills,
    // from its lowest to its highest point.
    MIntRect footerFrame(QPainter* painter) const;
    void footerNoticeBand(QPainter* painter, int& lowest, int& highest) const;
    void paintPageNumber(QPainter* painter, int page, bool withFooter) const;
};

// The footer's two lines.
QString footerNoticeText();
QString footerCreditText();
