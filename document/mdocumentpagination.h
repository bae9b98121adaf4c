#pragma once
// MDocumentPagination: laying the document out on pages, painting and printing them, and finding
// what lies under a point of a page.  A counting pass keeps where each page begins (the set to
// start from and the cursor before it), so painting page k lays out only the sets that reach it;
// renderPage without a kept pass lays out from the first set, and both give the same page.  The
// same routine serves the screen, printers and PDF files.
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
    // From the first set with a fresh cursor (or the given one), whatever was kept.
    void renderPage(QPainter* painter, int page, bool oddAnswersOnly, bool withAnswerKey,
        MPageLayoutCursor* cursor, bool noFooter);
    // The screen's page (answer key included, no footer), laid out from the top: it sees every
    // edit, reported or not.
    void paintPage(QPainter* painter, int page);
    // The same page from the kept pass while no change was reported since (the page view's way:
    // every command reports its change); a pass is made first otherwise.
    void paintKeptPage(QPainter* painter, int page);
    // What page (screen form) shows, as a number that changes when the page's picture may: the
    // paper, the sets that reach the page with their content, and where the page's first set
    // starts.  Equal numbers mean an equal picture at the same zoom and selection.
    quint64 pageSignature(int page);
    // Kept-pass passes since construction; for tests that check that a change is laid out once.
    qint64 countingPassCount() const { return m_countingPasses; }
    void printPages(QPainter* painter, int first, int last, bool oddAnswersOnly, bool startsOnFreshPage);
    double measurePageCount(bool withAnswerKey, bool oddAnswersOnly);
    // The pages the questions take, from the kept pass while no change was reported since (as
    // paintKeptPage reads it); a pass is made otherwise.
    double keptQuestionPageCount();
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
    // next: where the set after this one stands in the set list (null after the last).
    MIntPoint layoutQuestions(MGenerator& set, QPainter* painter, MPageLayoutCursor& cursor,
        bool sameDirections, int page, ListPosition next);
    void layoutAnswers(
        MGenerator& set, QPainter* painter, MPageLayoutCursor& cursor, int page, bool oddAnswersOnly);
    // Bold, wrapped to 35/40 of the column (mode 2 and 3: a half or third of the width less 200).
    MBoxSize drawDirections(
        const MGenerator& set, QPainter* painter, MIntPoint origin, bool measureOnly, int columnMode) const;
    // The set's questions and those of the sets right after it that print under the same directions.
    int directionsRunQuestionCount(const MGenerator& set) const;

private:
    qint64 m_setLayoutCount = 0;
    qint64 m_countingPasses = 0;

    // Where the pages begin, from the last counting pass.  A page begins with the last set that
    // starts on an earlier page (its layout reaches into the page) or, on the first page of a
    // part, with that part's start.
    struct PageRecord
    {
        quint64 revision = 0;
        bool valid = false;
        bool withAnswerKey = false;
        bool oddAnswersOnly = false;
        QVector<SetStart> sets;
        QVector<int> questionBegin; // per page 1..questionEnd
        int questionEnd = 1;
        double questionPages = 0; // as measurePageCount without the key gives it
        MPageLayoutCursor keyTop; // the key's first page, before its title
        // Where each set's answers start, for the first sets a pass without the key left alone too.
        QVector<MPageLayoutCursor> answerStarts;
        bool keyStartsOdd = false;
        QVector<int> answerBegin; // per key page; -1: from the title
        int lastPage = 1;
    };
    PageRecord m_record;

    // The set a pass may start from with the kept places (0: from the top).
    int resumableSet() const;
    // One pass (no painting) that keeps the page starts, from the first set a change since the
    // last pass may have moved; returns the cursor.
    MPageLayoutCursor countingPass(
        QPainter* painter, bool withAnswerKey, bool oddAnswersOnly, bool fromTheTop = false);
    // The kept pass was made at this layout revision, for these sets.
    bool recordCurrent() const;
    // Makes the screen's pass again unless the kept one is current and reaches page.
    void keepScreenRecord(int page);
    void renderRecorded(QPainter* painter, int page, bool oddAnswersOnly, bool noFooter);
    // The key's title and the half line under it; painted when the title falls on page.
    void placeAnswerTitle(QPainter* painter, MPageLayoutCursor& cursor, int page);
    // The sets whose layout reaches page (indices, inclusive); false for a page beyond the last.
    bool setsOnPage(int page, int& first, int& last, bool& answers) const;

    DirectionsCache& directionsFor(const MGenerator& set, int width, QPainter* painter) const;
    // The run of the set at pos: directionsRunQuestionCount without searching for the set.
    int directionsRunFrom(ListPosition pos) const;
    // runQuestions: the questions of the set's directions run.
    bool tightBlock(const MGenerator& set, int runQuestions, QPainter* painter, MIntPoint& block,
        MBoxSize& directions, MIntPoint& question) const;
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
