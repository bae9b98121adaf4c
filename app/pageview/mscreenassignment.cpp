/*
 * Shows the assignment as a centred column of page sheets and turns mouse and menu input into
 * changes to the document. A press is mapped from the view to a page point, the document says what
 * lies there, and the question found goes into m_selection, which the question actions then work
 * on. Editing actions change the questions or their sets, bring the selection up to date and mark
 * the document modified; its changed signal leads back to docChanged(), which prunes the
 * selection, adjusts the number of sheets and repaints. The last question in m_selection starts
 * the next Shift range.
 */
#include "mscreenassignment.h"

#include "mscreenpage.h"

#include "app/mstandardicons.h"
#include "custom/mcustomquestiongenerator.h"

#include "document/dialogs/mchangedirectionsdlg.h"
#include "document/dialogs/mheadingoptions.h"
#include "document/mdocument.h"
#include "document/presentation/mpresentationview.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/clists.h"
#include "foundation/painting/mclipboard.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/dialogs/msetoptionsrunner.h"
#include "framework/mgenerator.h"
#include "framework/mquestion.h"
#include "framework/mreadonlygenerator.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A null set counts as not read-only, so callers test the pointer as well.
bool isReadOnly(const MGenerator* set)
{
    return dynamic_cast<const MReadOnlyGenerator*>(set) != nullptr;
}

QRect boxRect(const MIntRect& r)
{
    return twipsRect(r.left, r.top, r.right, r.bottom);
}

} // namespace

MScreenAssignment::MScreenAssignment(MDocument* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    m_column = new QVBoxLayout;
    m_column->setSpacing(10);
    m_column->setContentsMargins(0, 0, 0, 0);
    // A stretch on either side keeps the column in the middle when the view is wider than a sheet.
    row->addStretch();
    row->addLayout(m_column);
    row->addStretch();
    // Without tracking, Qt sends move events only while a button is held, and the outlines under a
    // resting hand would not follow the pointer.
    setMouseTracking(true);
    syncPageCount();
    updateGeometry();
    createActions();
    if (m_document)
        connect(m_document, &MDocument::changed, this, &MScreenAssignment::docChanged);
}

MScreenAssignment::~MScreenAssignment()
{
    delete m_contextMenu;
}

int MScreenAssignment::pageWidgetCount() const
{
    return m_column->count();
}

// Pages count from 1 and layout items from 0. A page out of range gives null, which lets
// mouseMoveEvent() pass on the page of a point that lies off the sheets.
MScreenPage* MScreenAssignment::pageWidget(int page) const
{
    if (page < 1 || page > m_column->count())
        return nullptr;
    return qobject_cast<MScreenPage*>(m_column->itemAt(page - 1)->widget());
}

void MScreenAssignment::syncPageCount()
{
    if (!m_document)
        return;
    // A part page needs a whole sheet: 2.3 measured pages make 3, and a document measuring 0 still
    // gets 1.
    const int pages = qMax(1, ceilToInt(m_document->measurePageCount(true, false)));
    if (pages == m_column->count())
        return;
    // Hidden while the sheets change so the layout runs once; shown again unless someone else hid
    // it.  Asking isVisible() would keep it hidden for good when the window is not shown yet.
    const bool wasHidden = isHidden();
    hide();
    while (m_column->count() < pages) {
        auto* page = new MScreenPage(m_column->count() + 1, m_document, this);
        m_column->addWidget(page);
    }
    while (m_column->count() > pages) {
        QLayoutItem* item = m_column->takeAt(m_column->count() - 1);
        // The sheet leaves the list of rendered ones before it is deleted, or noteRendered() would
        // later follow a dangling pointer. Taking the layout item out does not delete the widget,
        // so both are deleted here.
        m_rendered.removeAll(static_cast<MScreenPage*>(item->widget()));
        delete item->widget();
        delete item;
    }
    setVisible(!wasHidden);
}

void MScreenAssignment::pruneSelection()
{
    // Walked from the end, so that a removal does not shift the indexes still to be visited.
    for (int i = m_selection.size() - 1; i >= 0; --i) {
        if (!m_document->generatorOf(m_selection[i]))
            m_selection.removeAt(i);
    }
}

void MScreenAssignment::redrawPage(int page)
{
    if (MScreenPage* widget = pageWidget(page))
        widget->update();
}

void MScreenAssignment::redrawPages(const QSet<int>& pages)
{
    for (int page : pages)
        redrawPage(page);
}

void MScreenAssignment::redrawAllPages()
{
    // Qt paints only the sheets in the viewport; each renders then if it must.  A sheet off it is
    // painted as it comes into view, so asking it to repaint only costs a walk of its siblings,
    // for every sheet of a long assignment.
    const QRect shown = visibleRegion().boundingRect();
    for (int i = 1; i <= m_column->count(); ++i) {
        MScreenPage* widget = pageWidget(i);
        if (widget && widget->geometry().intersects(shown))
            widget->update();
    }
}

QSize MScreenAssignment::sheetSize() const
{
    if (!m_document)
        return QSize(0, 0);
    const MIntPoint paper = m_document->pageSizeTwips();
    // The size is worked out again only when the zoom or the paper differs from what the cached
    // value was made for, so neither change needs to reset the cache.
    if (m_sheetZoom != m_zoom || paper.x != m_sheetPaper.x || paper.y != m_sheetPaper.y) {
        // The tiny pixmap is never shown; it only gives the painter a device, so that the same
        // scaling as on a sheet turns paper units into pixels. A zoom of 150 becomes a scale of
        // 1.5.
        QPixmap pixmap(5, 5);
        QPainter painter(&pixmap);
        setupPainter(&painter, 0, m_zoom / 100.0);
        MIntPoint size = paper;
        logicalToDeviceSize(&painter, size);
        // The sign is dropped because an axis may be flipped by the painter's mapping. The
        // shadow's width is counted on both sides of the sheet.
        m_sheetSize = QSize(qAbs(size.x) + 2 * MScreenPage::kShadow, qAbs(size.y) + 2 * MScreenPage::kShadow);
        m_sheetZoom = m_zoom;
        m_sheetPaper = paper;
    }
    return m_sheetSize;
}

void MScreenAssignment::noteRendered(MScreenPage* page)
{
    // Most recently rendered first; removing the page before putting it in front keeps it from
    // being listed twice.
    m_rendered.removeAll(page);
    m_rendered.prepend(page);
    // Beyond the first kKeptImages entries, the sheets out of view give up their images. One still
    // in view keeps its image and its place in the list, so the list can be longer than the limit
    // until a later call finds that sheet scrolled away.
    for (int i = m_rendered.size() - 1; i >= kKeptImages; --i) {
        MScreenPage* old = m_rendered.at(i);
        if (old->visibleRegion().isEmpty()) {
            old->releaseImage();
            m_rendered.removeAt(i);
        }
    }
}

MPagePosition MScreenAssignment::pagePositionAt(const QPoint& point) const
{
    // On a sheet the point is in page coordinates; in the margins and the gaps between sheets it
    // stays in view coordinates. Callers therefore check the page before they use the point.
    MPagePosition position;
    position.point = MIntPoint(point.x(), point.y());
    for (int i = 1; i <= m_column->count(); ++i) {
        MScreenPage* page = pageWidget(i);
        if (page->geometry().contains(point)) {
            position.page = i;
            position.point = page->widgetToPagePoint(point - page->pos());
            break;
        }
    }
    return position;
}

// The reverse of pagePositionAt(): the sheet's own position is added after the conversion. For a
// page that has no sheet the point comes back unchanged.
QPoint MScreenAssignment::pagePointToView(int page, const MIntPoint& point) const
{
    MScreenPage* widget = pageWidget(page);
    if (!widget)
        return QPoint(point.x, point.y);
    return widget->pageToWidgetPoint(point) + widget->pos();
}

// ---- Selection ----

void MScreenAssignment::clearSelectedQuestions()
{
    // The pages are gathered while the selection is emptied and repainted afterwards, once each,
    // however many questions they held.
    QSet<int> pages;
    while (!m_selection.isEmpty())
        pages.insert(m_selection.takeLast()->placement().page);
    redrawPages(pages);
}

// Null and already selected questions are ignored, so a second call does not move a question to
// the end. A new one is appended and so becomes the start of the next Shift range.
void MScreenAssignment::selectQuestionAdditional(MQuestion* question)
{
    if (!question || m_selection.contains(question))
        return;
    m_selection.append(question);
    redrawPage(question->placement().page);
}

void MScreenAssignment::selectQuestionExclusive(MQuestion* question)
{
    selectQuestionsExclusive(question ? QList<MQuestion*> {question} : QList<MQuestion*> {});
}

// Repaints the pages of the old selection as well as those of the new one, since the marks on the
// old pages have to go.
void MScreenAssignment::selectQuestionsExclusive(const QList<MQuestion*>& selection, MQuestion* putLast)
{
    QSet<int> pages;
    for (MQuestion* q : m_selection)
        pages.insert(q->placement().page);
    m_selection.clear();
    for (MQuestion* q : selection) {
        // Nulls and duplicates are dropped, which lets the size of the selection be read as a
        // number of questions, as the tests for a single one do.
        if (q && !m_selection.contains(q))
            m_selection.append(q);
    }
    // Moves the question to the end, or adds it there if the list did not contain it.
    if (putLast) {
        m_selection.removeAll(putLast);
        m_selection.append(putLast);
    }
    for (MQuestion* q : m_selection)
        pages.insert(q->placement().page);
    redrawPages(pages);
}

void MScreenAssignment::selectSetAdditional(MGenerator* set)
{
    if (!set)
        return;
    // Only pages with a newly selected question are repainted; a set that was wholly selected
    // already causes none.
    QSet<int> pages;
    for (int i = 0; i < set->questionCount(); ++i) {
        MQuestion* q = set->questionAt(i);
        if (!m_selection.contains(q)) {
            m_selection.append(q);
            pages.insert(q->placement().page);
        }
    }
    redrawPages(pages);
}

// A null set gives an empty list and so clears the selection.
void MScreenAssignment::selectSetExclusive(MGenerator* set)
{
    QList<MQuestion*> questions;
    for (int i = 0; set && i < set->questionCount(); ++i)
        questions.append(set->questionAt(i));
    selectQuestionsExclusive(questions);
}

// Selects the run of question numbers between the last selected question and this one, in either
// direction. With 7 selected last and 3 clicked, 3 to 7 are collected and 3 is put last, giving 4,
// 5, 6, 7, 3; the next Shift click then measures from 3.
void MScreenAssignment::selectFromLastToGivenExclusive(MQuestion* question)
{
    if (m_selection.isEmpty()) {
        selectQuestionAdditional(question);
        return;
    }
    MQuestion* last = m_selection.last();
    if (question == last)
        return;
    const int from = qMin(last->number(), question->number());
    const int to = qMax(last->number(), question->number());
    QList<MQuestion*> range;
    // Unnumbered gaps are skipped.
    for (int n = from; n <= to; ++n) {
        if (MQuestion* q = m_document->questionByNumber(n))
            range.append(q);
    }
    selectQuestionsExclusive(range, question);
}

// Adds the run to what is selected instead of replacing it. With 2 and 5 selected and 8 clicked, 5
// is there already, 6 and 7 are added and 8 goes last: 2, 5, 6, 7, 8.
void MScreenAssignment::selectFromLastToGivenAdditional(MQuestion* question)
{
    if (m_selection.isEmpty()) {
        selectQuestionAdditional(question);
        return;
    }
    MQuestion* last = m_selection.last();
    if (question == last)
        return;
    const int from = qMin(last->number(), question->number());
    const int to = qMax(last->number(), question->number());
    for (int n = from; n <= to; ++n) {
        MQuestion* q = m_document->questionByNumber(n);
        if (q && q != question)
            selectQuestionAdditional(q);
    }
    // Removed first because the clicked question may have been selected before; it must end up
    // last and be listed once.
    m_selection.removeAll(question);
    m_selection.append(question);
    redrawPage(question->placement().page);
}

void MScreenAssignment::selectPageAdditional(int page)
{
    // The questions all lie on the one page, so a single repaint at the end is enough.
    CPtrList questions;
    m_document->questionsOnPage(page, questions);
    for (ListPosition pos = questions.headPosition(); pos;) {
        auto* q = static_cast<MQuestion*>(questions.nextValue(pos));
        if (!m_selection.contains(q))
            m_selection.append(q);
    }
    redrawPage(page);
}

void MScreenAssignment::selectPageExclusive(int page)
{
    CPtrList questions;
    m_document->questionsOnPage(page, questions);
    QList<MQuestion*> list;
    for (ListPosition pos = questions.headPosition(); pos;)
        list.append(static_cast<MQuestion*>(questions.nextValue(pos)));
    selectQuestionsExclusive(list);
}

void MScreenAssignment::deselectQuestion(MQuestion* question)
{
    if (!m_selection.contains(question))
        return;
    m_selection.removeAll(question);
    redrawPage(question->placement().page);
}

void MScreenAssignment::toggleSelection(MQuestion* question)
{
    if (m_selection.contains(question))
        deselectQuestion(question);
    else
        selectQuestionAdditional(question);
}

// ---- Scrolling ----

void MScreenAssignment::questionBox(MQuestion* q, int& minX, int& minY, int& maxX, int& maxY) const
{
    // Widens the bounds passed in and never narrows them, so one call per question adds up to the
    // box around a whole set. Page heights run upwards, hence the bottom is top minus height: top
    // -500 and height 800 give -1300. Both corners go into both the minimum and the maximum, so
    // the flip on the way to the view does no harm.
    const MPlacedBox& box = q->placement();
    for (const MIntPoint& corner :
        {MIntPoint(box.left, box.top), MIntPoint(box.left + box.width, box.top - box.height)}) {
        const QPoint p = pagePointToView(box.page, corner);
        minX = qMin(minX, p.x());
        minY = qMin(minY, p.y());
        maxX = qMax(maxX, p.x());
        maxY = qMax(maxY, p.y());
    }
}

void MScreenAssignment::ensureVisible(MGenerator* set)
{
    if (!set || set->questionCount() == 0)
        return;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int i = 0; i < set->questionCount(); ++i)
        questionBox(set->questionAt(i), minX, minY, maxX, maxY);
    // QRect takes its second corner as inside the rectangle, so 1 is taken off: bounds 10 and 110
    // become 10 to 109, which is 100 wide. A set spread over several pages gives one box across
    // them.
    ensureVisibleRect(QRect(QPoint(minX, minY), QPoint(maxX - 1, maxY - 1)));
}

void MScreenAssignment::ensureVisibleQuestion(MQuestion* question)
{
    if (!question)
        return;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    questionBox(question, minX, minY, maxX, maxY);
    ensureVisibleRect(QRect(QPoint(minX, minY), QPoint(maxX - 1, maxY - 1)));
}

void MScreenAssignment::scrollToTop()
{
    // In a QScrollArea the view's parent is the viewport and the area is the parent of that. When
    // the view stands elsewhere, nothing scrolls.
    QWidget* viewport = parentWidget();
    if (auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr)
        area->verticalScrollBar()->setValue(0);
}

void MScreenAssignment::ensureVisibleRect(const QRect& rect)
{
    QWidget* viewport = parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    if (!area)
        return;
    const int height = viewport->height();
    int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // A box taller than the viewport is cut to the viewport's height from its top, so that its
    // beginning is what shows. With a height of 600, a box from 100 to 1099 becomes 100 to 699.
    if (b - t + 1 > height)
        b = t + height - 1;
    // A vertical margin of half the viewport brings the middle of the box to the middle of the
    // viewport, as far as the scroll range allows. Sideways the margin is half the box and 20
    // pixels more.
    area->ensureVisible((l + r) / 2, (t + b) / 2, (r - l + 1) / 2 + 20, height / 2);
}

void MScreenAssignment::clearAllOutlineRects()
{
    for (int i = 1; i <= m_column->count(); ++i)
        pageWidget(i)->clearOutlineRect(true);
}

void MScreenAssignment::clearAllDragDropIndicatorRects()
{
    for (int i = 1; i <= m_column->count(); ++i)
        pageWidget(i)->clearDragDropIndicatorRect(true);
}

void MScreenAssignment::setZoom(int zoom)
{
    // A zoom outside 1 to 1000, or the one already set, changes nothing and sends no signal.
    if (zoom == m_zoom || zoom < 1 || zoom > 1000)
        return;
    m_zoom = zoom;
    // The saved zoom arrives before the window is shown: see syncPageCount().
    const bool wasHidden = isHidden();
    hide();
    emit changed();
    setVisible(!wasHidden);
}

void MScreenAssignment::docChanged()
{
    // Done before anything repaints, so that questions no longer in a set are out of the selection
    // by then.
    pruneSelection();
    // Reads the cached size and does not call sheetSize(), which would refresh the cache and hide
    // the very difference looked for below. It is read before syncPageCount() because new sheets
    // may ask for the size.
    const QSize before = m_sheetSize;
    syncPageCount();
    // New paper reaches the sheets here too when its signal was held back (opening a file).
    if (sheetSize() != before) {
        for (int i = 1; i <= m_column->count(); ++i)
            pageWidget(i)->updateGeometry();
    }
    redrawAllPages();
    update();
}

void MScreenAssignment::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    const int w = r.width();
    // The shading runs sideways over the middle of the view and is flat beyond its ends: at a
    // width of 1000 it goes from 100 to 899.
    QLinearGradient gradient(QPointF(r.left() + w / 10, r.top()), QPointF(r.right() - w / 10, r.top()));
    gradient.setColorAt(0, QColor(200, 200, 200));
    gradient.setColorAt(1, QColor(160, 160, 160));
    painter.fillRect(r, gradient);
}

// ---- Mouse ----

void MScreenAssignment::setOverrideCursorShape(Qt::CursorShape shape)
{
    // Override cursors stack up, and this runs on every move of a drag. The same shape is left
    // alone and a different one replaces the top entry, so the stack does not grow with the moves.
    const QCursor* current = QApplication::overrideCursor();
    if (current && current->shape() == shape)
        return;
    if (current)
        QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(QCursor(shape));
}

void MScreenAssignment::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        handleLeftPress(event);
    else if (event->button() == Qt::RightButton)
        handleRightPress(event);
}

void MScreenAssignment::handleLeftPress(QMouseEvent* event)
{
    const MPagePosition at = pagePositionAt(event->pos());
    MIntRect box;
    MQuestion* q = nullptr;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (at.page > 0 && m_document->questionHit(at.page, at.point, box, &q) && q) {
        // Shift with Ctrl adds a range, Shift replaces the selection by a range, Ctrl toggles one
        // question, and a plain press selects it alone.
        const bool shift = mods & Qt::ShiftModifier, control = mods & Qt::ControlModifier;
        if (shift && control) {
            selectFromLastToGivenAdditional(q);
        } else if (shift) {
            selectFromLastToGivenExclusive(q);
        } else if (control) {
            toggleSelection(q);
        } else {
            selectQuestionExclusive(q);
            // A drag can begin only from a plain press, so it has exactly one source question.
            // Nothing moves until the button is released over another question.
            m_dragging = true;
            m_dragSource = q;
        }
        if (MGenerator* set = m_document->generatorOf(q))
            emit generatorChosen(set);
        return;
    }
    MGenerator* set = nullptr;
    const bool onHeading = at.page > 0 && m_document->headingRect(at.page, at.point, &box);
    const bool onDirections = at.page > 0 && m_document->directionsHit(at.page, at.point, box, &set);
    // Shift on empty paper takes the whole page, and with Ctrl it adds that page to the selection.
    // Off the sheets, Shift clears the selection unless Ctrl is held too, so a near miss does not
    // lose a selection being built up.
    if ((mods & Qt::ShiftModifier) && !onHeading && !onDirections) {
        if (at.page < 0) {
            if (!(mods & Qt::ControlModifier))
                clearSelectedQuestions();
        } else if (mods & Qt::ControlModifier) {
            selectPageAdditional(at.page);
        } else {
            selectPageExclusive(at.page);
        }
        return;
    }
    // Reached by a press without Shift beside the questions, and by any left press on a heading or
    // directions.
    clearSelectedQuestions();
}

void MScreenAssignment::handleRightPress(QMouseEvent* event)
{
    if (m_dragging)
        return;
    const MPagePosition at = pagePositionAt(event->pos());
    MIntRect box;
    MQuestion* q = nullptr;
    if (at.page < 1 || !m_document->questionHit(at.page, at.point, box, &q) || !q) {
        clearSelectedQuestions();
        return;
    }
    // A press inside the selection keeps it, so the menu acts on all the selected questions; a
    // press on another question selects that one alone first.
    if (!m_selection.contains(q))
        selectQuestionExclusive(q);
    if (MGenerator* set = m_document->generatorOf(q))
        emit generatorChosen(set);
    buildContextMenu()->exec(mapToGlobal(event->pos()));
}

void MScreenAssignment::mouseMoveEvent(QMouseEvent* event)
{
    const MPagePosition at = pagePositionAt(event->pos());
    MScreenPage* page = pageWidget(at.page);
    MIntRect box;
    MQuestion* target = nullptr;
    if (m_dragging) {
        const bool hit = page && m_document->questionHit(at.page, at.point, box, &target) && target;
        // A question can be dropped only on a different question of its own set; anywhere else the
        // forbidden cursor shows and the drop mark is taken away.
        if (hit && target != m_dragSource
            && m_document->generatorOf(target) == m_document->generatorOf(m_dragSource)) {
            setOverrideCursorShape(Qt::DragMoveCursor);
            page->setDragDropIndicator(boxRect(box), target->number(), m_dragSource->number());
        } else {
            setOverrideCursorShape(Qt::ForbiddenCursor);
            clearAllDragDropIndicatorRects();
        }
    }
    MGenerator* set = nullptr;
    MQuestion* q = nullptr;
    // The tests stop at the first hit, so box holds the rectangle of the thing that was found:
    // heading before directions before question.
    if (page
        && (m_document->headingRect(at.page, at.point, &box)
            || m_document->directionsHit(at.page, at.point, box, &set)
            || m_document->questionHit(at.page, at.point, box, &q))) {
        page->setOutlineRect(boxRect(box));
    } else {
        clearAllOutlineRects();
    }
}

void MScreenAssignment::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        const MPagePosition at = pagePositionAt(event->pos());
        MIntRect box;
        MQuestion* target = nullptr;
        // The release looks up its target afresh and does not rely on what the last move event
        // found.
        if (at.page > 0 && m_document->questionHit(at.page, at.point, box, &target) && target
            && target != m_dragSource) {
            MGenerator* set = m_document->generatorOf(m_dragSource);
            // moveQuestion() comes last in the condition, so it runs only within one set, and
            // numbering and the modified mark follow only if it reports success.
            if (set && set == m_document->generatorOf(target) && set->moveQuestion(m_dragSource, target)) {
                m_document->renumberQuestions();
                m_document->setModified(true);
            }
        }
    }
    // Runs for the release of any button: another button ends the drag without moving the
    // question. The loop empties the whole stack of override cursors, which belongs to the
    // application.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    clearAllDragDropIndicatorRects();
    m_dragging = false;
    m_dragSource = nullptr;
}

void MScreenAssignment::mouseDoubleClickEvent(QMouseEvent* event)
{
    const MPagePosition at = pagePositionAt(event->pos());
    MIntRect box;
    MGenerator* set = nullptr;
    // The dialogs open over the main window the view lives in (the view itself when alone).
    QWidget* parent = window();
    if (at.page > 0 && m_document->headingRect(at.page, at.point, &box)) {
        docops::runHeadingCommand(*m_document, parent);
        return;
    }
    if (at.page > 0 && m_document->directionsHit(at.page, at.point, box, &set) && set) {
        MChangeDirectionsDlg dialog(parent, m_document);
        const CString old = set->effectiveDirections();
        dialog.setDirections(old);
        // The callback always answers true, so the teacher is not asked anything further here,
        // unlike in onActionQuestionChangeOptions().
        if (dialog.exec() == QDialog::Accepted
            && m_document->changeDirections(set, old, dialog.directions(), [] { return true; }))
            m_document->setModified(true);
        return;
    }
    // The first press of the double click has already selected the question under the pointer, or
    // cleared the selection beside one, so the single selected question is normally the one meant.
    if (m_selection.size() == 1)
        onActionQuestionEdit();
}

// ---- Question actions ----

void MScreenAssignment::createActions()
{
    struct Row
    {
        const char* text;
        void (MScreenAssignment::*slot)();
    };
    // A row's position is its index in m_actions, so the rows must stand in the order of the
    // action constants used below; a row out of place would give its text and slot to another
    // action.
    static const Row rows[ActionCount] = {
        {"Change options for set", &MScreenAssignment::onActionQuestionChangeOptions},
        {"Edit", &MScreenAssignment::onActionQuestionEdit},
        {"Regenerate", &MScreenAssignment::onActionQuestionRegen},
        {"Delete", &MScreenAssignment::onActionQuestionDelete},
        {"Change to free response", &MScreenAssignment::onActionQuestionToFreeResponse},
        {"Change to multiple-choice", &MScreenAssignment::onActionQuestionToMultipleChoice},
        {"Scramble choices", &MScreenAssignment::onActionQuestionScrambleChoices},
        {"Increase space", &MScreenAssignment::onActionQuestionIncreaseSpace},
        {"Decrease space", &MScreenAssignment::onActionQuestionDecreaseSpace},
        {"Show in presentation mode", &MScreenAssignment::onActionQuestionPresentationMode},
        {"Export to clipboard as bitmap", &MScreenAssignment::onActionQuestionExport},
    };
    for (int i = 0; i < ActionCount; ++i) {
        auto* a = new QAction(tr(rows[i].text), this);
        connect(a, &QAction::triggered, this, rows[i].slot);
        // Added to the view itself, so that the shortcuts work before the context menu has ever
        // been built.
        addAction(a);
        m_actions[i] = a;
    }
    m_actions[Regenerate]->setShortcut(QKeySequence(Qt::Key_Space));
    m_actions[Delete]->setShortcut(QKeySequence(QKeySequence::Delete));
    // Two keys, because on many keyboards plus is the shifted form of the equals key.
    m_actions[IncreaseSpace]->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    m_actions[DecreaseSpace]->setShortcut(QKeySequence(Qt::Key_Minus));
    for (QAction* a : m_actions)
        a->setShortcutContext(Qt::WindowShortcut);
}

QMenu* MScreenAssignment::buildContextMenu()
{
    if (!m_contextMenu)
        m_contextMenu = new QMenu(this);
    // The menu is built anew for each selection. The question actions belong to the view and
    // survive clear(); the separators belong to the menu and are deleted by it.
    m_contextMenu->clear();
    const bool single = m_selection.size() == 1;
    bool anyChoice = false, anyFree = false, anySpace = false, someReadOnly = false, someWritable = false;
    QSet<MGenerator*> sets;
    // One pass gathers what the selection contains. A mixed selection sets both flags of a pair,
    // and so offers both format changes.
    for (MQuestion* q : m_selection) {
        anyChoice |= q->answerFormat() == MQuestion::MultipleChoice;
        anyFree |= q->answerFormat() == MQuestion::FreeResponse;
        anySpace |= q->space() > 0;
        if (MGenerator* set = m_document->generatorOf(q)) {
            sets.insert(set);
            (isReadOnly(set) ? someReadOnly : someWritable) = true;
        }
    }
    QAction* const* a = m_actions;
    m_contextMenu->addAction(a[ChangeOptions]);
    m_contextMenu->addAction(a[Edit]);
    m_contextMenu->addAction(a[Regenerate]);
    m_contextMenu->addAction(a[Delete]);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(a[ToFreeResponse]);
    m_contextMenu->addAction(a[ToMultipleChoice]);
    m_contextMenu->addAction(a[ScrambleChoices]);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(a[IncreaseSpace]);
    m_contextMenu->addAction(a[DecreaseSpace]);
    if (single) {
        m_contextMenu->addSeparator();
        m_contextMenu->addAction(a[PresentationMode]);
        m_contextMenu->addAction(a[ExportImage]);
    }
    a[ChangeOptions]->setEnabled(sets.size() == 1 && !someReadOnly);
    bool editable = false;
    if (single) {
        MGenerator* set = m_document->generatorOf(m_selection.first());
        // A question of a custom set can be edited through its set; one from another set only if
        // canEditQuestion() agrees.
        editable = set
            && (dynamic_cast<MCustomQuestionGenerator*>(set)
                || MCustomQuestionGenerator::canEditQuestion(m_selection.first()));
    }
    a[Edit]->setEnabled(editable);
    // One writable set is enough, because onActionQuestionRegen() skips the questions of read-only
    // ones.
    a[Regenerate]->setEnabled(someWritable);
    a[ToFreeResponse]->setEnabled(anyChoice);
    a[ToMultipleChoice]->setEnabled(anyFree);
    a[ScrambleChoices]->setEnabled(anyChoice);
    a[DecreaseSpace]->setEnabled(anySpace);
    return m_contextMenu;
}

void MScreenAssignment::reportChange()
{
    m_document->setModified(true);
}

// The lowest document index among the selected questions' sets: sets 4, 2 and 7 give 2. If none is
// found the answer is 0, which makes the local layout change begin at the first set and so leaves
// out nothing.
int MScreenAssignment::firstSelectedSet() const
{
    int first = -1;
    for (MQuestion* q : m_selection) {
        const int index = m_document->indexOfSet(m_document->generatorOf(q));
        if (index >= 0 && (first < 0 || index < first))
            first = index;
    }
    return first < 0 ? 0 : first;
}

void MScreenAssignment::onActionQuestionChangeOptions()
{
    if (m_selection.size() != 1)
        return;
    clearAllOutlineRects();
    MGenerator* set = m_document->generatorOf(m_selection.first());
    const SharedDirectionsAsker askShared = [] {
        return QMessageBox::question(MGenerator::dialogParent(), MDocument::sharedDirectionsTitle(),
                   MDocument::sharedDirectionsText(), QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::NoButton)
            == QMessageBox::Yes;
    };
    // An installed editor takes precedence over the plain options dialog, so dialogs can be
    // answered from elsewhere.
    const SetOptionsEditor editor = m_setEditor ? m_setEditor : SetOptionsEditor(runSetOptionsDialog);
    // The editor is reached only for a writable set, and a refused edit neither renumbers nor
    // marks the document.
    if (set && !isReadOnly(set) && m_document->editGenerator(set, editor, askShared)) {
        m_document->renumberQuestions();
        reportChange();
    }
}

void MScreenAssignment::onActionQuestionEdit()
{
    if (m_selection.size() != 1)
        return;
    MQuestion* q = m_selection.first();
    MGenerator* set = m_document->generatorOf(q);
    if (!set)
        return;
    // A custom set's own question is edited with its set, which keeps its place on the page.
    if (dynamic_cast<MCustomQuestionGenerator*>(set)) {
        onActionQuestionChangeOptions();
        return;
    }
    clearAllOutlineRects();
    if (MCustomQuestionGenerator::editQuestion(q)) {
        // The time is set only after an accepted edit, so a cancelled one leaves the question as
        // it was.
        q->setLastModified(QDateTime::currentDateTime());
        reportChange();
    }
}

// The first set is looked up while the selection still holds the old questions, and the layout
// object lives until the function returns, so it covers reportChange() too.
void MScreenAssignment::onActionQuestionRegen()
{
    if (m_selection.isEmpty())
        return;
    // Only the selected questions' sets change: the pages before the first stay laid out.
    const MLocalLayoutChange local(*m_document, firstSelectedSet());
    clearAllOutlineRects();
    QList<MQuestion*> renewed;
    for (MQuestion* q : m_selection) {
        MGenerator* set = m_document->generatorOf(q);
        // The question returned takes the old one's place in the new selection. Questions of
        // read-only sets are left alone and drop out of the selection.
        if (set && !isReadOnly(set))
            renewed.append(set->regenerateOne(q));
    }
    m_document->renumberQuestions();
    // Replaced before the change is reported, because docChanged() and the repaint work on
    // m_selection and must find the new questions there.
    m_selection = renewed;
    reportChange();
}

void MScreenAssignment::onActionQuestionDelete()
{
    if (m_selection.isEmpty())
        return;
    // Only the selected questions' sets change: the pages before the first stay laid out.
    const MLocalLayoutChange local(*m_document, firstSelectedSet());
    clearAllOutlineRects();
    const QList<MQuestion*> doomed = m_selection;
    // The selection must not hold deleted questions while the pages redraw.
    m_selection.clear();
    for (MQuestion* q : doomed) {
        MGenerator* set = m_document->generatorOf(q);
        // The set is looked up for each question and stays until its last one is gone. An emptied
        // set is taken out of the document before it is deleted, so the document does not keep a
        // pointer to it.
        if (set && set->deleteQuestion(q) && set->questionCount() == 0 && m_document->takeSet(set))
            delete set;
    }
    m_document->renumberQuestions();
    reportChange();
}

void MScreenAssignment::applyFormat(int format)
{
    if (m_selection.isEmpty())
        return;
    // Only the selected questions' sets change: the pages before the first stay laid out.
    const MLocalLayoutChange local(*m_document, firstSelectedSet());
    clearAllOutlineRects();
    // Sets are collected without repeats, so each is checked once below.
    QList<MGenerator*> sets;
    for (MQuestion* q : m_selection) {
        q->setAnswerFormat(format);
        MGenerator* set = m_document->generatorOf(q);
        if (set && !sets.contains(set))
            sets.append(set);
    }
    // A set takes on the format itself only when all its questions are selected. With 5 of 5
    // selected, questions and set change; with 4 of 5, only the four questions do. The loop stops
    // at the first question not selected.
    for (MGenerator* set : sets) {
        bool all = true;
        for (int i = 0; i < set->questionCount() && all; ++i)
            all = m_selection.contains(set->questionAt(i));
        if (all)
            set->setAnswerFormat(format);
    }
    reportChange();
}

void MScreenAssignment::onActionQuestionToFreeResponse()
{
    applyFormat(MQuestion::FreeResponse);
}

void MScreenAssignment::onActionQuestionToMultipleChoice()
{
    applyFormat(MQuestion::MultipleChoice);
}

void MScreenAssignment::onActionQuestionScrambleChoices()
{
    if (m_selection.isEmpty())
        return;
    // Only the selected questions' sets change: the pages before the first stay laid out.
    const MLocalLayoutChange local(*m_document, firstSelectedSet());
    clearAllOutlineRects();
    for (MQuestion* q : m_selection)
        q->scrambleChoices(false);
    reportChange();
}

void MScreenAssignment::onActionQuestionIncreaseSpace()
{
    if (m_selection.isEmpty())
        return;
    // Only the selected questions' sets change: the pages before the first stay laid out.
    const MLocalLayoutChange local(*m_document, firstSelectedSet());
    clearAllOutlineRects();
    // The same step of 144 that onActionQuestionDecreaseSpace() passes with a minus sign.
    for (MQuestion* q : m_selection)
        q->adjustSpace(144);
    reportChange();
}

void MScreenAssignment::onActionQuestionDecreaseSpace()
{
    if (m_selection.isEmpty())
        return;
    // Only the selected questions' sets change: the pages before the first stay laid out.
    const MLocalLayoutChange local(*m_document, firstSelectedSet());
    clearAllOutlineRects();
    for (MQuestion* q : m_selection)
        q->adjustSpace(-144);
    reportChange();
}

void MScreenAssignment::onActionQuestionPresentationMode()
{
    if (m_selection.isEmpty())
        return;
    // show() returns at once, so the view is made on the heap to outlive this call. It starts at
    // the first selected question, by its number.
    auto* view = new MPresentationView(m_document, this, m_selection.first()->number());
    standardicons::fillMissingIcons(view);
    view->show();
}

QImage MScreenAssignment::questionImage(MQuestion* q)
{
    // Painting at another origin can change where the question says it is placed. The placement is
    // put back at the end, so that hit tests and scrolling still find it on its page.
    const MPlacedBox saved = q->placement();
    const MIntRect bounds = q->pixelBounds(400, true);
    // The 25 extra pixels are a border of 12 on each side and one over. The origin shifts the
    // drawing into it: with bounds.left at -8 the origin is 20, and the left edge lands on 12.
    QImage image(bounds.right - bounds.left + 25, bounds.bottom - bounds.top + 25,
        QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0, 0, 0, 0));
    MIntPoint origin(12 - bounds.left, 12 - bounds.top);
    {
        // The origin is in pixels but paintQuestion() is given logical units, so it is converted
        // at the same 4.0 scale the drawing uses. The block ends the painter before its pixmap
        // goes.
        QPixmap pixmap(5, 5);
        QPainter measure(&pixmap);
        setupPainter(&measure, 0, 4.0);
        deviceToLogicalPoint(&measure, origin);
    }
    {
        // The block ends this painter before the image's pixels are read for the margins.
        QPainter painter(&image);
        setupPainter(&painter, 0, 4.0);
        q->paintQuestion(&painter, origin, false, false, true);
    }
    int top = 0, bottom = 0, left = 0, right = 0;
    findImageMargins(image, top, bottom, left, right, qRgba(0, 0, 0, 0));
    // Cuts the image to what was drawn and leaves 10 pixels around it, within the image. With
    // width 500 and margins 12 and 13, the ink runs from 12 to 486 and the cut from 2 to 496.
    QRect inked(QPoint(left, top), QPoint(image.width() - 1 - right, image.height() - 1 - bottom));
    inked = inked.adjusted(-10, -10, 10, 10).intersected(image.rect());
    q->placement() = saved;
    // If trimming leaves no valid rectangle, the whole image is returned.
    return inked.isValid() ? image.copy(inked) : image;
}

void MScreenAssignment::onActionQuestionExport()
{
    if (m_selection.size() != 1)
        return;
    QImage image = questionImage(m_selection.first());
    // The 4 belongs to the 4.0 scale in questionImage(); the two have to change together.
    copyImageToClipboard(image, 4 * 96);
}
