// Pagination and page painting: a counting pass keeps where every page begins, so a page is laid
// out from its own first set; only what falls on the requested page is painted.
#include "document/mdocumentpagination.h"

#include "document/manswerlayout.h"
#include "document/mdocumentcaches.h"
#include "document/mdocumentdefaults.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/mobjectcopy.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mlayoutreach.h"
#include "foundation/painting/mpaintercoords.h"
#include "foundation/program/melectronicoutput.h"
#include "framework/mgenerator.h"
#include "framework/mquestion.h"
#include "notation/mmathlist.h"

#include <QCoreApplication>
#include <QDate>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

#include <algorithm>

namespace {

// Twips below the directions before the first question.
constexpr int kDirectionsGap = 200;

// Qt looks translations up by this context name, which the footer texts below use too; another
// name here would leave the key's title untranslated.
QString trDoc(const char* text)
{
    return QCoreApplication::translate("MDocument", text);
}

// Page 0 matches every page. The counting passes hand in 9999 or -1 instead, numbers the cursor is
// not expected to reach, so they place everything and paint nothing.
bool onPage(int page, const MPageLayoutCursor& cursor)
{
    return page == 0 || page == cursor.currentPage();
}

// The directions the set prints, without the copy effectiveDirections() makes: a pass asks for
// them several times per set.
const CString& directionsOf(const MGenerator& set)
{
    return set.usesCustomDirections() ? set.customDirections() : set.standardDirections();
}

// Where a pass stands before a set, kept in place: the slot's text keeps its buffer from pass to pass.
void recordStart(MDocumentPagination::SetStart& start, const MPageLayoutCursor& cursor,
    const CString& previous, ListPosition position)
{
    start.cursor = cursor;
    start.previous = previous;
    start.position = position;
    start.recorded = true;
}

} // namespace

MDocumentCore::DirectionsCache& MDocumentPagination::directionsFor(
    const MGenerator& set, int width, QPainter* painter) const
{
    // The key holds the set's address and the wrap width, so tight layout's half-width box and the
    // full-width one stay side by side instead of replacing each other twice per pass.
    auto& slot = m_directionsCache[std::make_pair(&set, width)];
    if (!slot)
        slot = std::make_unique<DirectionsCache>();
    const CString& text = directionsOf(set);
    // Comparing the text itself catches edited directions even when nobody dropped the cache.
    if (!slot->list || slot->text != text) {
        slot->text = text;
        slot->width = width;
        slot->list = std::make_unique<MMathList>();
        // Empty directions still get a list and a default box; the list being there marks the slot
        // as done, so the next call does not build it again.
        if (!text.isEmpty()) {
            slot->list->setBracketText(text, scaleRounded(width, 35, 40), painter);
            slot->list->setFontWeight(700);
        }
        MIntPoint origin;
        slot->box = text.isEmpty() ? MBoxSize() : slot->list->draw(painter, origin, 1);
    }
    return *slot;
}

// Column mode 2 wraps at half the printable width less 200 twips, mode 3 at a third less 200,
// other modes at the full width. With 10800 twips that gives 5200, 3400 and 10800. The painting
// call must use the mode of the measuring call, or the text wraps differently from the room
// reserved for it.
MBoxSize MDocumentPagination::drawDirections(
    const MGenerator& set, QPainter* painter, MIntPoint origin, bool measureOnly, int columnMode) const
{
    int width = printableSize().x;
    if (columnMode == 2)
        width = width / 2 - 200;
    else if (columnMode == 3)
        width = width / 3 - 200;
    DirectionsCache& cache = directionsFor(set, width, painter);
    if (cache.text.isEmpty())
        return MBoxSize();
    if (measureOnly)
        return cache.box;
    return cache.list->draw(painter, origin, 0);
}

// A set that is not in the document has no neighbours to share directions with, so only its own
// questions count.
int MDocumentPagination::directionsRunQuestionCount(const MGenerator& set) const
{
    const ListPosition pos = m_sets.find(&set);
    return pos ? directionsRunFrom(pos) : set.questionCount();
}

// Counts the questions of the set at pos and of the sets right after it that print the same
// directions. Sets with 1, 0 and 2 questions under one text give 3. An empty set adds nothing but
// ends the run when its directions differ. pos must not be null; it is a copy, so the caller's
// position stays put.
int MDocumentPagination::directionsRunFrom(ListPosition pos) const
{
    const auto* first = static_cast<const MGenerator*>(m_sets.nextValue(pos));
    const CString& directions = directionsOf(*first);
    int count = first->questionCount();
    while (pos) {
        auto* next = static_cast<MGenerator*>(m_sets.nextValue(pos));
        if (directionsOf(*next) != directions)
            break;
        count += next->questionCount();
    }
    return count;
}

// Measures directions and their question as one block, and only for a run of exactly one question;
// otherwise it returns false and leaves the outputs alone. The block is as wide as the wider part
// and as high as both plus the gap: directions of 3000 by 300 over a question of 2500 by 900 make
// 3000 by 1400.
bool MDocumentPagination::tightBlock(const MGenerator& set, int runQuestions, QPainter* painter,
    MIntPoint& block, MBoxSize& directions, MIntPoint& question) const
{
    if (directionsOf(set).isEmpty() || set.questionCount() == 0 || runQuestions != 1)
        return false;
    directions = drawDirections(set, painter, MIntPoint(), true, 2);
    question = layoutClamp(set.questionAt(0)->paintQuestion(painter, MIntPoint(), true, true, false));
    block.set(std::max(directions.width(), question.x), directions.height() + kDirectionsGap + question.y);
    return true;
}

// Places one set at the cursor, and paints what falls on the given page. next is the position
// after the set, which tight layout needs to look ahead. A set without questions moves nothing and
// prints no directions, which is why callers keep their previous directions across it.
MIntPoint MDocumentPagination::layoutQuestions(MGenerator& set, QPainter* painter, MPageLayoutCursor& cursor,
    bool sameDirections, int page, ListPosition next)
{
    MIntPoint result(0, 0);
    if (set.questionCount() == 0)
        return result;
    ++m_setLayoutCount;
    auto* nextSet = next ? static_cast<MGenerator*>(m_sets.valueAt(next)) : nullptr;

    // Tight layout is tried only where the directions belong to this set alone: they are not
    // carried over from the set before, and the next set, if there is one, has directions of its
    // own that differ.
    const bool hasDirections = !directionsOf(set).isEmpty();
    if (!sameDirections && hasDirections && m_tightLayout
        && (!nextSet || (!directionsOf(*nextSet).isEmpty() && directionsOf(*nextSet) != directionsOf(set)))) {
        MIntPoint block, question;
        MBoxSize directions;
        // The next set prints other directions (or there is none), so the set's run is its own.
        if (tightBlock(set, set.questionCount(), painter, block, directions, question)) {
            // First choice: the block joins a row already begun, if it fits there.
            bool fits = !cursor.startsNewRow() && cursor.staysInRow(&block);
            if (!fits && nextSet) {
                MIntPoint nextBlock, nextQuestion;
                MBoxSize nextDirections;
                if (tightBlock(*nextSet, directionsRunFrom(next), painter, nextBlock, nextDirections,
                        nextQuestion)) {
                    // Second choice: open a row with this block, but only if the next set's block
                    // can share it. The trial runs on a copy, so the real cursor has not moved
                    // when the answer is no and the ordinary layout below takes over.
                    MPageLayoutCursor probe(cursor);
                    MIntPoint size(block), position;
                    probe.place(size, position, MPageLayoutCursor::AutomaticColumns);
                    fits = probe.staysInRow(&nextBlock);
                }
            }
            if (fits) {
                // place gets a copy, so block keeps its measured size for the return value.
                MIntPoint size(block), position;
                cursor.place(size, position, MPageLayoutCursor::AutomaticColumns);
                MQuestion* q = set.questionAt(0);
                // The y axis points up, so going down the page subtracts: a block at y -2000 with
                // directions 300 high puts its question at -2500.
                const MIntPoint questionAt(position.x, position.y - directions.height() - kDirectionsGap);
                // Kept by every pass, as the questions' places are, so hit tests need no painting.
                set.directionsBox() = MPlacedBox {position.x, position.y, directions.width(),
                    directions.height() + kDirectionsGap, cursor.currentPage()};
                if (onPage(page, cursor)) {
                    drawDirections(
                        set, painter, MIntPoint(position.x, position.y - directions.ascent()), false, 2);
                    q->paintQuestion(painter, questionAt, false, true, false);
                }
                // Written on every pass, painted or not. questionsOnPage and the hit tests read
                // these places, so they are only as fresh as the last layout.
                MPlacedBox& placed = q->placement();
                placed.left = questionAt.x;
                placed.top = questionAt.y;
                placed.width = question.x;
                placed.height = question.y;
                placed.page = cursor.currentPage();
                return block;
            }
        }
    }

    if (!sameDirections && hasDirections) {
        MBoxSize d = drawDirections(set, painter, MIntPoint(), true, 1);
        const int ascent = d.ascent();
        const int height = d.height() + kDirectionsGap;
        // The first question is measured before the directions are placed, because together they
        // decide whether a new page is due: directions of 300 plus the gap of 200 and a question
        // of 900 ask for 1400 twips.
        const MIntPoint first
            = layoutClamp(set.questionAt(0)->paintQuestion(painter, MIntPoint(), true, true, false));
        // Directions never stay alone at the foot of a page.
        MIntPoint probe(d.width(), height + first.y);
        if (!cursor.fitsOnPage(probe, MPageLayoutCursor::FullWidth))
            cursor.newPage();
        MIntPoint size(d.width(), height), position;
        cursor.place(size, position, MPageLayoutCursor::FullWidth);
        set.directionsBox() = MPlacedBox {position.x, position.y, d.width(), height, cursor.currentPage()};
        // position is the top of the box while drawing starts from the baseline, hence the step
        // down by the ascent.
        if (onPage(page, cursor))
            drawDirections(set, painter, MIntPoint(position.x, position.y - ascent), false, 1);
        result.set(d.width(), height);
    }

    // Each question is measured, placed and then painted in that order; the cursor may turn the
    // page while placing, so the page is read from it only afterwards.
    for (int i = 0; i < set.questionCount(); ++i) {
        MQuestion* q = set.questionAt(i);
        // A question enters the page here: whatever it holds, its size stays within reach.
        const MIntPoint measured = layoutClamp(q->paintQuestion(painter, MIntPoint(), true, true, false));
        MIntPoint size(measured), position;
        cursor.place(size, position, MPageLayoutCursor::AutomaticColumns);
        MPlacedBox& placed = q->placement();
        placed.left = position.x;
        placed.top = position.y;
        placed.width = measured.x;
        placed.height = measured.y;
        placed.page = cursor.currentPage();
        if (onPage(page, cursor))
            q->paintQuestion(painter, position, false, true, false);
        result.y += measured.y;
    }
    return result;
}

// Places the answer entries of one set the way layoutQuestions places questions, but leaves the
// questions' own placements alone. Entries skipped for an odds-only key take no room, so such a
// key has its own page breaks and needs its own counting pass.
void MDocumentPagination::layoutAnswers(
    MGenerator& set, QPainter* painter, MPageLayoutCursor& cursor, int page, bool oddAnswersOnly)
{
    for (int i = 0; i < set.questionCount(); ++i) {
        MQuestion* q = set.questionAt(i);
        if (oddAnswersOnly && q->number() % 2 != 1)
            continue;
        MIntPoint size = q->paintAnswerEntry(painter, MIntPoint(), true), position;
        cursor.place(size, position, MPageLayoutCursor::AutomaticColumns);
        if (onPage(page, cursor))
            q->paintAnswerEntry(painter, position, false);
    }
}

// Measures the heading once per content and printable area. Both are compared here, so a changed
// title or margin is noticed on the next call without the cache being dropped first.
MBoxSize MDocumentPagination::headingBox(QPainter* painter) const
{
    if (!m_headingCache)
        m_headingCache = std::make_unique<HeadingCache>();
    HeadingCache& cache = *m_headingCache;
    const MIntRect area = printableRect();
    if (!cache.valid || cache.heading != m_heading || cache.area != area) {
        cache.heading = m_heading;
        cache.area = area;
        cache.heading.setArea(area);
        MIntPoint origin;
        cache.box = cache.heading.draw(painter, origin, 1);
        cache.valid = true;
    }
    return cache.box;
}

// Spaces and tabs around the title are dropped. A heading titled Fractions with version 3 gives
// "Answers to Fractions (ID: 3)", or just "Answers to Fractions" when the version is not shown.
QString MDocumentPagination::answerKeyTitle() const
{
    CString title = m_heading.title;
    title.trim(" \t");
    if (m_heading.includeVersion)
        return trDoc("Answers to %1 (ID: %2)").arg(title.toQString()).arg(m_heading.version);
    return trDoc("Answers to %1").arg(title.toQString());
}

// Paints one page without the record: it lays out from the first set and stops once the cursor has
// left the page. A caller that hands in a cursor finds it where the layout stopped. countingPass
// and renderRecorded follow the same order of heading, sets and key; a change to one of the three
// must be made in the others, or pages break in different places.
void MDocumentPagination::renderPage(QPainter* painter, int page, bool oddAnswersOnly, bool withAnswerKey,
    MPageLayoutCursor* givenCursor, bool noFooter)
{
    MPageLayoutCursor own = makeLayoutCursor();
    MPageLayoutCursor& cursor = givenCursor ? *givenCursor : own;
    const MIntRect r = printableRect();

    if (!noFooter)
        paintFooter(painter);

    // The heading's band is reserved on page 1 by every pass.
    MBoxSize heading = headingBox(painter);
    // Only page 1 shows the heading, yet its room is taken below for every page, as the places of
    // all later sets depend on it.
    if (page == 1) {
        MHeading painted(m_heading);
        painted.setArea(r);
        MIntPoint origin;
        heading = painted.draw(painter, origin, 0);
    }
    {
        MIntPoint size(heading.width(), heading.height()), position;
        cursor.place(size, position, MPageLayoutCursor::FullWidth);
    }

    // m_pageCount comes from an earlier counting pass, not from this one, so a count has to have
    // been made before numbers can appear.
    if ((preferences().PageNum != 0) && m_pageCount > 1)
        paintPageNumber(painter, page, !noFooter);

    CString previous;
    // Once the cursor is past the page, nothing further can land on it. nextValue has already
    // moved pos on, so layoutQuestions receives the position of the following set.
    for (ListPosition pos = m_sets.headPosition(); pos && cursor.currentPage() <= page;) {
        auto* set = static_cast<MGenerator*>(m_sets.nextValue(pos));
        const CString& directions = directionsOf(*set);
        layoutQuestions(*set, painter, cursor, directions == previous, page, pos);
        // A set without questions printed no directions, so it must not hide the same directions
        // on the set after it.
        if (set->questionCount() > 0)
            previous = directions;
    }

    // The key opens a fresh page after the questions, and is skipped when they already ran past
    // the requested page.
    if (withAnswerKey && cursor.currentPage() <= page) {
        cursor.newPage();
        placeAnswerTitle(painter, cursor, page);
        for (ListPosition pos = m_sets.headPosition(); pos && cursor.currentPage() <= page;)
            layoutAnswers(
                *static_cast<MGenerator*>(m_sets.nextValue(pos)), painter, cursor, page, oddAnswersOnly);
    }
}

// Reserves the title's row in every case and paints it only when it falls on the page asked for;
// the counting pass gives -1 and only moves the cursor.
void MDocumentPagination::placeAnswerTitle(QPainter* painter, MPageLayoutCursor& cursor, int page)
{
    const MIntRect r = printableRect();
    const QFont titleFont = headingTitleFont();
    const QString title = answerKeyTitle();
    MIntPoint at;
    const MBoxSize box = drawTextBox(painter, titleFont, title, at, true);
    MIntPoint size(box.width(), box.height()), position;
    cursor.place(size, position, MPageLayoutCursor::FullWidth);
    if (cursor.currentPage() == page) {
        // Centred in the printable width: an area from 720 to 11520 and a title 3000 wide start it
        // at 4620.
        MIntPoint baseline((r.right - r.left - box.width()) / 2 + r.left, position.y - box.ascent());
        painter->save();
        drawTextBox(painter, titleFont, title, baseline, false);
        painter->restore();
    }
    // A second, empty band of half that height keeps the first answers off the title.
    size.y /= 2;
    cursor.place(size, position, MPageLayoutCursor::FullWidth);
}

namespace {

// Equal page, row and x are taken to mean that what follows lands in the same places; countingPass
// uses this to decide whether the old key can be kept.
bool sameCursor(const MPageLayoutCursor& a, const MPageLayoutCursor& b)
{
    return a.currentPage() == b.currentPage() && a.rowTop() == b.rowTop() && a.rowBottom() == b.rowBottom()
        && a.x() == b.x();
}

} // namespace

// Finds the first set the next counting pass has to lay out again; 0 means from the top. It goes
// back beyond the kept sets to the head of the last directions run, then one set more. With
// directions A, B, C, C, D and a change in the fifth set, four are kept, the run of C starts at
// index 2, and the pass resumes at index 1.
int MDocumentPagination::resumableSet() const
{
    const PageRecord& rec = m_record;
    const int count = m_sets.count();
    // Bounded by the list and the record as well, since sets may have been removed or added since
    // the record was made.
    int kept = std::min(keptSets(), std::min(count, int(rec.sets.size())));
    if (!rec.valid || kept < 1)
        return 0;
    // The last kept set's directions run counts the questions of the sets after it (tight
    // layout asks whether a run holds one question), and the set before a run looks ahead at it:
    // both may have moved with the first changed set.
    int j = kept - 1;
    auto directionsAt = [this, &rec](int i) {
        return static_cast<MGenerator*>(m_sets.valueAt(rec.sets.at(i).position))->effectiveDirections();
    };
    const CString run = directionsAt(j);
    while (j > 0 && directionsAt(j - 1) == run)
        --j;
    return std::max(0, j - 1);
}

// Lays out the whole document without painting and fills m_record: the cursor before each set, the
// first set of every page and, if asked, the same for the answer key. It resumes from resumableSet
// unless told to start from the top. The cursor it returns stands at the end of the key, or of the
// questions when there is none.
MPageLayoutCursor MDocumentPagination::countingPass(
    QPainter* painter, bool withAnswerKey, bool oddAnswersOnly, bool fromTheTop)
{
    ++m_countingPasses;
    PageRecord& rec = m_record;
    const int from = fromTheTop ? 0 : resumableSet();
    // What the old record says about the key is read out before the fields are overwritten below.
    const bool hadKey = rec.valid && !rec.answerStarts.isEmpty() && rec.keyStartsOdd == oddAnswersOnly;
    const int oldQuestionEnd = rec.questionEnd;
    const MPageLayoutCursor oldKeyTop = rec.keyTop;
    // Not valid again until the last lines, when all parts of it belong to the same pass.
    rec.valid = false;
    rec.sets.resize(m_sets.count());
    MPageLayoutCursor cursor = makeLayoutCursor();
    CString previous;
    ListPosition pos = m_sets.headPosition();
    if (from > 0) {
        // The recorded start holds all that the layout depends on from here: the cursor, the
        // directions printed last and the list position. The heading's band is already in that
        // cursor.
        const SetStart& start = rec.sets.at(from);
        cursor = start.cursor;
        previous = start.previous;
        pos = start.position;
    } else {
        const MBoxSize heading = headingBox(painter);
        MIntPoint size(heading.width(), heading.height()), position;
        cursor.place(size, position, MPageLayoutCursor::FullWidth);
    }
    for (int i = from; pos; ++i) {
        recordStart(rec.sets[i], cursor, previous, pos);
        auto* set = static_cast<MGenerator*>(m_sets.nextValue(pos));
        const CString& directions = directionsOf(*set);
        layoutQuestions(*set, painter, cursor, directions == previous, 9999, pos);
        if (set->questionCount() > 0)
            previous = directions;
    }
    rec.questionEnd = cursor.currentPage();
    rec.questionPages = cursor.pagesUsed();
    // Taken before the key is laid out, so it counts question pages only. pagesUsed can be a
    // fraction; 2.3 pages count as 3.
    m_pageCount = ceilToInt(cursor.pagesUsed());
    // Sets start in page order, so one sweep finds every page's first set.
    rec.questionBegin.resize(rec.questionEnd);
    // Each page gets the last set that starts before it, as that set may still run onto it. Sets
    // starting on pages 1, 1, 2 and 4 give the indexes 0, 1, 2, 2. Page 1 has nothing before it
    // and begins at set 0.
    for (int page = 1, s = 0; page <= rec.questionEnd; ++page) {
        while (s + 1 < rec.sets.size() && rec.sets.at(s + 1).cursor.currentPage() < page)
            ++s;
        rec.questionBegin[page - 1] = s;
    }
    rec.lastPage = rec.questionEnd;
    if (withAnswerKey) {
        cursor.newPage();
        // The key keeps its first sets' places when it starts where it started.
        const bool keyKept = hadKey && from > 0 && rec.questionEnd == oldQuestionEnd
            && sameCursor(cursor, oldKeyTop) && rec.answerStarts.size() > from;
        rec.keyTop = cursor;
        ListPosition answerPos = m_sets.headPosition();
        int i = 0;
        // The kept entries already include the title's room, so the title is placed only when the
        // key is laid out from its start.
        if (keyKept) {
            i = from;
            cursor = rec.answerStarts.at(from);
            answerPos = rec.sets.at(from).position;
        } else {
            placeAnswerTitle(painter, cursor, -1);
        }
        rec.answerStarts.resize(m_sets.count());
        for (; answerPos; ++i) {
            rec.answerStarts[i] = cursor;
            layoutAnswers(
                *static_cast<MGenerator*>(m_sets.nextValue(answerPos)), painter, cursor, -1, oddAnswersOnly);
        }
        rec.keyStartsOdd = oddAnswersOnly;
        rec.lastPage = cursor.currentPage();
        const int keyPage = rec.keyTop.currentPage();
        rec.answerBegin.resize(rec.lastPage - keyPage + 1);
        // Here -1 stands for the title, which comes before the first set's answers. Answer starts
        // on pages 5, 5 and 6 of a key running from page 5 to 7 give -1, 1, 2.
        for (int page = keyPage, s = -1; page <= rec.lastPage; ++page) {
            while (s + 1 < rec.answerStarts.size() && rec.answerStarts.at(s + 1).currentPage() < page)
                ++s;
            rec.answerBegin[page - keyPage] = s;
        }
    } else {
        // The status bar's count without the key follows every edit: the key's places before the
        // first set this pass moved still serve the next pass with it.
        if (rec.answerStarts.size() > from)
            rec.answerStarts.resize(from);
        rec.answerBegin.clear();
    }
    rec.withAnswerKey = withAnswerKey;
    rec.oddAnswersOnly = oddAnswersOnly;
    // recordCurrent compares this number, so any later touchLayout makes the record out of date.
    rec.revision = m_layoutRevision;
    rec.valid = true;
    m_keptSets = m_sets.count();
    m_keptTouched = false;
    return cursor;
}

// Paints one page from m_record, starting at the set recorded for it instead of the first one. The
// record must be current: paintKeptPage and printPages see to that before they call. For a page
// outside the record only the footer and page number are painted, as far as they are asked for.
void MDocumentPagination::renderRecorded(QPainter* painter, int page, bool oddAnswersOnly, bool noFooter)
{
    const PageRecord& rec = m_record;
    if (!noFooter)
        paintFooter(painter);
    if (page == 1) {
        MHeading painted(m_heading);
        painted.setArea(printableRect());
        MIntPoint origin;
        painted.draw(painter, origin, 0);
    }
    if ((preferences().PageNum != 0) && m_pageCount > 1)
        paintPageNumber(painter, page, !noFooter);
    if (page >= 1 && page <= rec.questionEnd) {
        if (rec.sets.isEmpty())
            return;
        // The recorded set may start on the page before; what it places there is laid out again
        // but not painted.
        const SetStart& start = rec.sets.at(rec.questionBegin.at(page - 1));
        MPageLayoutCursor cursor = start.cursor;
        CString previous = start.previous;
        for (ListPosition pos = start.position; pos && cursor.currentPage() <= page;) {
            auto* set = static_cast<MGenerator*>(m_sets.nextValue(pos));
            const CString& directions = directionsOf(*set);
            layoutQuestions(*set, painter, cursor, directions == previous, page, pos);
            if (set->questionCount() > 0)
                previous = directions;
        }
        return;
    }
    if (!rec.withAnswerKey || page > rec.lastPage || page < rec.keyTop.currentPage())
        return;
    const int begin = rec.answerBegin.at(page - rec.keyTop.currentPage());
    MPageLayoutCursor cursor = rec.keyTop;
    ListPosition pos = m_sets.headPosition();
    // A negative entry means that the page opens with the key's title, so painting starts at the
    // top of the key with the first set.
    if (begin < 0) {
        placeAnswerTitle(painter, cursor, page);
    } else {
        cursor = rec.answerStarts.at(begin);
        pos = rec.sets.at(begin).position;
    }
    while (pos && cursor.currentPage() <= page)
        layoutAnswers(
            *static_cast<MGenerator*>(m_sets.nextValue(pos)), painter, cursor, page, oddAnswersOnly);
}

// Gives the inclusive range of sets that can touch a page, or false, with the outputs unchanged,
// for a page the record lacks. The set at which the next page begins counts for this page too,
// since it starts before that page. With begins of 0, 1, 2, 2 for four sets, page 2 gets 1 to 2
// and page 4 gets 2 to 3.
bool MDocumentPagination::setsOnPage(int page, int& first, int& last, bool& answers) const
{
    const PageRecord& rec = m_record;
    const int count = rec.sets.size();
    if (page < 1 || page > rec.lastPage || count == 0)
        return false;
    answers = page > rec.questionEnd;
    const QVector<int>& begins = answers ? rec.answerBegin : rec.questionBegin;
    const int at = answers ? page - rec.keyTop.currentPage() : page - 1;
    first = std::max(0, begins.at(at));
    last = at + 1 < begins.size() ? std::max(0, begins.at(at + 1)) : count - 1;
    return true;
}

// The count of sets is checked besides the revision, as a record of another length would be
// indexed past its end.
bool MDocumentPagination::recordCurrent() const
{
    const PageRecord& rec = m_record;
    return rec.valid && rec.revision == m_layoutRevision && rec.sets.size() == m_sets.count();
}

// Measures again only when the record cannot serve this page. Question pages do not depend on the
// key, but a key page needs a record made with the full key, not the odds-only one left by
// printing.
void MDocumentPagination::keepScreenRecord(int page)
{
    const PageRecord& rec = m_record;
    // A pass without the key (the page count's) serves the question pages as well.
    const bool serves
        = recordCurrent() && (page <= rec.questionEnd || (rec.withAnswerKey && !rec.oddAnswersOnly));
    if (!serves)
        measurePageCount(true, false);
}

void MDocumentPagination::paintPage(QPainter* painter, int page)
{
    renderPage(painter, page, false, true, nullptr, true);
}

void MDocumentPagination::paintKeptPage(QPainter* painter, int page)
{
    keepScreenRecord(page);
    renderRecorded(painter, page, false, true);
}

// Prints the pages first to last. A painter that is null or not on a paged device prints nothing.
// The counting pass starts at the top because places recorded with the screen's painter need not
// hold for the printer's.
void MDocumentPagination::printPages(
    QPainter* painter, int first, int last, bool oddAnswersOnly, bool startsOnFreshPage)
{
    auto* device = dynamic_cast<QPagedPaintDevice*>(painter ? painter->device() : nullptr);
    if (!device)
        return;
    // Measured on the printer's own painter, once for the whole run.
    countingPass(painter, true, oddAnswersOnly, true);
    for (int i = first; i <= last; ++i) {
        // A new page goes before each page, except before the first when the device already stands
        // on an empty one. Pages 2 to 4 on a fresh device ask for two new pages, otherwise three.
        if (i != first || !startsOnFreshPage)
            device->newPage();
        renderRecorded(painter, i, oddAnswersOnly, false);
    }
}

// The small pixmap only gives the painter a device to measure text with. The result may be a
// fraction and includes the key when asked for; pagesToPrint rounds it up.
double MDocumentPagination::measurePageCount(bool withAnswerKey, bool oddAnswersOnly)
{
    QPixmap pixmap(5, 5);
    QPainter painter(&pixmap);
    setupPainter(&painter, 0, 1.0);
    return countingPass(&painter, withAnswerKey, oddAnswersOnly).pagesUsed();
}

// Any current record will do, whichever key it was made with: questionPages is noted before the
// key is laid out.
double MDocumentPagination::keptQuestionPageCount()
{
    if (recordCurrent())
        return m_record.questionPages;
    return measurePageCount(false, false);
}

// Returns a number that changes when the page's picture may have changed, so a caller can compare
// it with an earlier one. It is a hash, not a proof: equal numbers make equal pictures very
// likely, not certain.
quint64 MDocumentPagination::pageSignature(int page)
{
    keepScreenRecord(page);
    // FNV-1a over everything the page's picture is made from.
    quint64 h = 1469598103934665603ULL;
    auto feed = [&h](const void* data, qsizetype n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (qsizetype i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ULL;
    };
    auto feedInt = [&feed](qint64 v) { feed(&v, sizeof v); };
    auto feedCursor = [&feedInt](const MPageLayoutCursor& c) {
        for (qint64 v : {qint64(c.currentPage()), qint64(c.rowTop()), qint64(c.rowBottom()), qint64(c.x())})
            feedInt(v);
    };
    // Whether there is more than one page is fed, not the count: going from three pages to four
    // leaves page 1 as it was, while going from one to two adds its page number. The measure epoch
    // changes every signature once measurements are dropped.
    for (qint64 v : {qint64(page), qint64(m_measureEpoch), qint64(m_pageSize), qint64(m_orientation),
             qint64(m_margins.left), qint64(m_margins.top), qint64(m_margins.right), qint64(m_margins.bottom),
             qint64(m_numColumns), qint64(m_tightLayout), qint64(m_answersRevealed),
             qint64(preferences().PageNum), qint64(m_pageCount > 1)})
        feedInt(v);
    int first = 0, last = -1;
    bool answers = false;
    if (!setsOnPage(page, first, last, answers))
        return h;
    const bool titled
        = page == 1 || (answers && m_record.answerBegin.at(page - m_record.keyTop.currentPage()) < 0);
    // The heading counts only where it shows, on page 1 and on the page with the key's title; a
    // new title then leaves the other pages' signatures alone.
    if (titled) {
        const QByteArray heading = serializeToBytes(m_heading);
        feed(heading.constData(), heading.size());
    }
    feedInt(answers);
    if (answers) {
        const int begin = m_record.answerBegin.at(page - m_record.keyTop.currentPage());
        feedCursor(begin < 0 ? m_record.keyTop : m_record.answerStarts.at(begin));
    } else {
        const SetStart& start = m_record.sets.at(first);
        feedCursor(start.cursor);
        // The directions printed last decide whether the first set here prints its own again, so
        // they belong to the picture.
        const QByteArray previous = start.previous.toQString().toUtf8();
        feed(previous.constData(), previous.size());
    }
    for (int i = first; i <= last; ++i) {
        auto* set = static_cast<MGenerator*>(m_sets.valueAt(m_record.sets.at(i).position));
        // The address makes a replaced set count as a change even when its content is the same.
        const quintptr address = quintptr(set);
        feed(&address, sizeof address);
        const QByteArray bytes = serializeToBytes(*set);
        feed(bytes.constData(), bytes.size());
        // Tight layout looks at the set after the last one to place it.
        if (i == last && i + 1 < m_record.sets.size()) {
            auto* after = static_cast<MGenerator*>(m_sets.valueAt(m_record.sets.at(i + 1).position));
            const QByteArray next = serializeToBytes(*after);
            feed(next.constData(), next.size());
        }
    }
    return h;
}

// Lays out sets from index first until the cursor is past page through and set atLeastTo has been
// reached, keeping the starts in the caller's vector rather than in m_record. It returns the index
// of the set it stopped before, or the number of sets when it got through them all: 7 means that
// sets up to index 6 have their places.
int MDocumentPagination::layoutFrom(int first, int through, int atLeastTo, QVector<SetStart>& starts)
{
    QPixmap pixmap(5, 5);
    QPainter painter(&pixmap);
    setupPainter(&painter, 0, 1.0);
    if (starts.size() != m_sets.count())
        starts.resize(m_sets.count());
    // A start that was never recorded, or lies outside the list, cannot be resumed from; the pass
    // then begins at the top with the heading's band taken.
    if (first <= 0 || first >= starts.size() || !starts.at(first).recorded) {
        first = 0;
        SetStart top {makeLayoutCursor(), CString(), m_sets.headPosition(), true};
        const MBoxSize heading = headingBox(&painter);
        MIntPoint size(heading.width(), heading.height()), position;
        top.cursor.place(size, position, MPageLayoutCursor::FullWidth);
        if (!starts.isEmpty())
            starts[0] = top;
        else
            return 0;
    }
    MPageLayoutCursor cursor = starts.at(first).cursor;
    CString previous = starts.at(first).previous;
    int i = first;
    for (ListPosition pos = starts.at(first).position; pos; ++i) {
        // The start of the set where the pass stops is recorded too: the next pass may begin there.
        recordStart(starts[i], cursor, previous, pos);
        // Both conditions must hold, so a low page number does not cut the pass off before
        // atLeastTo.
        if (cursor.currentPage() > through && i >= atLeastTo)
            break;
        auto* set = static_cast<MGenerator*>(m_sets.nextValue(pos));
        const CString& directions = directionsOf(*set);
        layoutQuestions(*set, &painter, cursor, directions == previous, 9999, pos);
        if (set->questionCount() > 0)
            previous = directions;
    }
    return i;
}

// Places the heading's band afresh as the layout passes do, so it needs no earlier pass. out may
// be null and is written only on a hit.
bool MDocumentPagination::headingRect(int page, const MIntPoint& point, MIntRect* out)
{
    if (page != 1)
        return false;
    MPageLayoutCursor cursor = makeLayoutCursor();
    QPixmap pixmap(5, 5);
    QPainter painter(&pixmap);
    setupPainter(&painter, 0, 1.0);
    const MBoxSize box = headingBox(&painter);
    MIntPoint size(box.width(), box.height()), position;
    cursor.place(size, position, MPageLayoutCursor::FullWidth);
    // The bottom edge is the smaller y, since the axis points up.
    const MIntRect rect(position.x, position.y, position.x + size.x, position.y - size.y);
    if (!rect.contains(point))
        return false;
    if (out)
        *out = rect;
    return true;
}

// Goes by the page each question got in the last layout, so a pass must have reached the questions
// before. out is emptied first and receives pointers to questions the sets still hold.
void MDocumentPagination::questionsOnPage(int page, CPtrList& out) const
{
    out.removeAll();
    for (ListPosition pos = m_sets.headPosition(); pos;) {
        auto* s = static_cast<MGenerator*>(m_sets.nextValue(pos));
        for (int i = 0; i < s->questionCount(); ++i) {
            MQuestion* q = s->questionAt(i);
            if (q && q->placement().page == page)
                out.append(q);
        }
    }
}

// Finds the directions under a point from the boxes the last layout kept. box and set are written
// only on a hit, and set may be null.
bool MDocumentPagination::directionsHit(
    int page, const MIntPoint& point, MIntRect& box, MGenerator** set) const
{
    CString previous;
    for (ListPosition pos = m_sets.headPosition(); pos;) {
        auto* s = static_cast<MGenerator*>(m_sets.nextValue(pos));
        const CString d = s->effectiveDirections();
        // Directions repeated from the set before are not printed again, and the box such a set
        // still holds may come from an earlier layout, so it is passed over.
        if (!d.isEmpty() && d != previous) {
            const MPlacedBox& b = s->directionsBox();
            if (b.contains(page, point)) {
                box = b.rect();
                if (set)
                    *set = s;
                return true;
            }
        }
        if (s->questionCount() > 0)
            previous = d;
    }
    return false;
}

// The first hit in print order wins. question may be null when only the box is wanted; questions
// without a hit are asked in turn until the sets run out.
bool MDocumentPagination::questionHit(
    int page, const MIntPoint& point, MIntRect& box, MQuestion** question) const
{
    for (ListPosition pos = m_sets.headPosition(); pos;) {
        auto* s = static_cast<MGenerator*>(m_sets.nextValue(pos));
        for (int i = 0; i < s->questionCount(); ++i) {
            MQuestion* q = s->questionAt(i);
            if (q && q->hitTest(page, point, box)) {
                if (question)
                    *question = q;
                return true;
            }
        }
    }
    return false;
}

// The year is read on every call. footerFont compares the finished text, so a new year or another
// language fits the size again.
QString footerNoticeText()
{
    return QCoreApplication::translate("MDocument", "Copyright %1 Reva Vovivova. Made with %2.")
        .arg(QDate::currentDate().year())
        .arg(QStringLiteral("Duveri Raz-Iduzedo"));
}

QString footerCreditText()
{
    return QCoreApplication::translate("MDocument", "Worksheet by Reva Vovivova");
}

namespace {
// Half the base size, or smaller where the frame is too narrow for the notice with its filler letters.
// Every printed page asks twice, for one frame and device: the size found last is kept for them.
QFont footerFont(QPainter* painter, int frameWidth)
{
    struct Fit
    {
        int frameWidth = -1;
        int device = -1;
        int dpi = 0;
        qreal scale = 0;
        QString notice;
        int size = 0;
    };
    // One per thread, so painting on several threads needs no lock here.
    thread_local Fit last;
    QFont font(baseFont());
    const QString notice = footerNoticeText();
    const QPaintDevice* device = painter->device();
    const int type = device ? device->devType() : 0;
    const int dpi = device ? device->logicalDpiX() : 0;
    const qreal scale = painter->worldTransform().m11();
    // Everything that can change the width of the notice is compared, the painter's scale
    // included; a mismatch in one of them measures again.
    if (last.frameWidth == frameWidth && last.device == type && last.dpi == dpi && last.scale == scale
        && last.notice == notice) {
        font.setPixelSize(last.size);
        return font;
    }
    int size = 120;
    font.setPixelSize(size);
    int width = widestInterleavedWidth(painter, font, notice);
    while (width > frameWidth && size > 1) {
        // Shrinks in proportion and by at least one pixel, so the loop ends, at size 1 if need be.
        // A notice 12000 wide at size 120 in a frame of 9000 goes to 90 and is then measured
        // again. The 64-bit product cannot overflow for wide frames.
        size = std::max(1, std::min(size - 1, int(qint64(size) * frameWidth / width)));
        font.setPixelSize(size);
        width = widestInterleavedWidth(painter, font, notice);
    }
    last = Fit {frameWidth, type, dpi, scale, notice, size};
    return font;
}
} // namespace

// The frame comes from the document's margins, or on a printer from the margins of the printer's
// own page layout, turned into twips.
MIntRect MDocumentPagination::footerFrame(QPainter* painter) const
{
    MIntRect m = m_margins;
    if (auto* printer = dynamic_cast<QPrinter*>(painter->device())) {
        const QMarginsF pm = printer->pageLayout().marginsPixels(printer->resolution());
        MIntRect device(
            roundToInt(pm.left()), roundToInt(pm.top()), roundToInt(pm.right()), roundToInt(pm.bottom()));
        deviceToLogicalRect(painter, device);
        m = device;
    }
    const MIntPoint page = pageSizeTwips();
    // Absolute values are used because the sign of the converted margins depends on the axis
    // direction. A page 15840 high with a bottom margin of 720 has its frame's bottom at -15120.
    return MIntRect(m.left, -qAbs(m.top), page.x - m.right, qAbs(m.bottom) - page.y);
}

// Gives the strip the notice covers, from the frame's bottom up by one line. It uses the same
// frame and font as paintFooter; if they parted, paintPageNumber would avoid the wrong strip.
void MDocumentPagination::footerNoticeBand(QPainter* painter, int& lowest, int& highest) const
{
    MIntPoint at;
    const MIntRect f = footerFrame(painter);
    const MBoxSize b
        = drawTextBox(painter, footerFont(painter, f.right - f.left), footerNoticeText(), at, true);
    lowest = f.bottom;
    highest = lowest + b.height();
}

void MDocumentPagination::paintPageNumber(QPainter* painter, int page, bool withFooter) const
{
    const QFont font = scaledFont(baseFont(), 5, 6);
    const QString text = QStringLiteral("-%1-").arg(page);
    const MIntRect r = printableRect();
    MIntPoint at;
    const MBoxSize box = drawTextBox(painter, font, text, at, true);
    // In the bottom margin, just below the questions, so neither they nor the footer's notice (which
    // runs across the middle of the page at the foot of the printable area) print over it.
    const int gap = box.height() / 4;
    // With the area's bottom at -15120, a box 200 high and an ascent of 160, the gap is 50 and the
    // baseline -15330, so the number's top edge lies 50 below the questions.
    int baseline = r.bottom - gap - box.ascent();
    const bool onPaper = baseline - box.depth() >= -qAbs(pageSizeTwips().y);
    if (withFooter) {
        int lowest = 0;
        int highest = 0;
        footerNoticeBand(painter, lowest, highest);
        // The number and the notice overlap when each begins below the top of the other.
        const bool overNotice = baseline - box.depth() < highest && baseline + box.ascent() > lowest;
        // Below the area there is no room, so the number goes above both the notice and the area's
        // bottom edge, with the gap between.
        if (overNotice || !onPaper)
            baseline = std::max(r.bottom, highest) + gap + box.depth();
    } else if (!onPaper) {
        // Without a notice to avoid, the number rests on the bottom edge of the printable area,
        // just inside it.
        baseline = r.bottom + box.depth();
    }
    at.set((r.left + r.right - box.width()) / 2, baseline);
    painter->save();
    drawTextBox(painter, font, text, at, false);
    painter->restore();
}

void MDocumentPagination::paintFooter(QPainter* painter)
{
    if (!painter)
        return;
    const MIntRect f = footerFrame(painter);
    const QFont font = footerFont(painter, f.right - f.left);
    const QColor nearWhite(254, 254, 254);
    const QColor white(255, 255, 255);
    // Electronic output gets the notice in black; on other devices it is one step off white, with
    // the filler letters between in white.
    const QColor text = isElectronicOutput(painter) ? QColor(0, 0, 0) : nearWhite;

    const QString notice = footerNoticeText();
    MIntPoint at;
    const MBoxSize b = drawTextBox(painter, font, notice, at, true);
    // Raised by the depth, so that descenders end at the frame's bottom, where footerNoticeBand
    // starts its strip.
    MIntPoint first(f.left, f.bottom + b.depth());
    const int baseline = first.y;
    painter->save();
    drawInterleavedText(painter, font, notice, first, text, white);
    painter->restore();

    const QString credit = footerCreditText();
    MIntPoint probe;
    const MBoxSize c = drawTextBox(painter, font, credit, probe, true);
    // Right-aligned in the frame, one and a half line heights above the notice: a line of 100 puts
    // it 150 higher, so the two do not touch.
    MIntPoint second(f.right - c.width(), baseline + (b.height() * 3) / 2);
    painter->save();
    painter->setPen(nearWhite);
    drawTextBox(painter, font, credit, second, false);
    painter->restore();
}

// Counts sheets for a print choice. Three question pages and a key of two make 5 with the
// assignment and 2 without it. An unknown format gives 0, whether or not the assignment is wanted.
int MDocumentPagination::pagesToPrint(int answerFormat, bool withAssignment)
{
    const int q = ceilToInt(measurePageCount(false, false));
    int pages = 0;
    switch (answerFormat) {
    case AnswerSheet:
        pages = ceilToInt(measurePageCount(true, false));
        break;
    case AnswerSheetOddsOnly:
        pages = ceilToInt(measurePageCount(true, true));
        break;
    case AnswersInContext:
        // Answers in context repeat the question pages with the answers filled in, so the
        // assignment and its answered copy make twice q, and the copy alone q.
        pages = 2 * q;
        break;
    case NoAnswers:
        pages = q;
        break;
    default:
        return 0;
    }
    return withAssignment ? pages : pages - q;
}
