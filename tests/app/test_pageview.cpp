// The page view: sheets per page, selection by click, Shift and Ctrl, ranges, whole pages, drag
// within a set, the context menu's states and the question actions.
#include "app/commands/mactionnames.h"
#include "shellfixture.h"
#include "shelltopic.h"

#include "app/commands/mlongcommandflows.h"
#include "app/mstandardicons.h"
#include "app/pageview/mscreenassignment.h"
#include "app/pageview/mscreenpage.h"

#include "document/dialogs/mheadingoptions.h"
#include "document/operations/mdocumentoperations.h"
#include "document/presentation/mpresentationview.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mquestion.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>
#include <functional>
#include <iterator>

namespace test_pageview {

using shelltest::ShellTest;

namespace {

// Builds a set of count questions and hands it to the document, which owns it from then on. The
// returned pointer is only borrowed and stays good as long as the document keeps the set.
MShellTestTopic* addSet(MDocument& document, int count, int base)
{
    auto* set = new MShellTestTopic;
    set->base = base;
    // Each generated question goes straight to acceptQuestion, so the set is full before the
    // document sees it.
    for (int i = 0; i < count; ++i)
        set->acceptQuestion(set->generateQuestion());
    document.appendSet(set);
    // Numbers run on through the whole document, not per set: after sets of 6 and 4 questions the
    // second holds 7 to 10. They have to be right before the modified mark below makes the view
    // lay the pages out.
    document.renumberQuestions();
    document.setModified(true);
    return set;
}

} // namespace

// A shown window over a document of two sets, base 1000 with questions 1 to 6 and base 2000 with
// questions 7 to 10. The tests rely on these numbers, so changing a count here changes what they
// expect.
class PageViewTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The base fixture supplies document and window, so its set-up comes before the first use
        // of either.
        ShellTest::SetUp();
        first = addSet(*document, 6, 1000);
        second = addSet(*document, 4, 2000);
        window->resize(1200, 900);
        window->show();
        // Pending show and resize events are handled here, so that positions read by the tests
        // belong to the final window size.
        QApplication::processEvents();
        view = window->pageView();
    }

    // Looks the number up afresh on every call. After a move, a deletion or a regeneration the
    // same number can give another question, so tests that follow one question keep its pointer
    // instead.
    MQuestion* question(int number) { return document->questionByNumber(number); }

    // The middle of the question's box in view pixels. Page y falls going down the sheet, so half
    // the height is subtracted: a top of -1000 with a height of 400 gives -1200. The box comes
    // from the last layout.
    QPoint centreOf(MQuestion* q)
    {
        const MPlacedBox& b = q->placement();
        return view->pagePointToView(b.page, MIntPoint(b.left + b.width / 2, b.top - b.height / 2));
    }

    // Sends the event straight to the view and returns once it is handled, so a test can check the
    // outcome on its next line. The point is in view coordinates.
    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers mods = {})
    {
        // A release reports no button as still held, as a real one does. A move sent with NoButton
        // reports none either, so a drag in these tests is known only from the press before it.
        QMouseEvent event(type, at, view->mapToGlobal(at), button,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), mods);
        QApplication::sendEvent(view, &event);
    }
    // Press and release with the same modifiers. The centre is worked out again for the release,
    // so it still lands on the question if handling the press shifted the layout.
    void click(MQuestion* q, Qt::KeyboardModifiers mods = {})
    {
        mouse(QEvent::MouseButtonPress, centreOf(q), Qt::LeftButton, mods);
        mouse(QEvent::MouseButtonRelease, centreOf(q), Qt::LeftButton, mods);
    }
    // The numbers in the order the view keeps its selection, not sorted. The expected lists below
    // check that order too.
    QList<int> selectedNumbers()
    {
        QList<int> out;
        for (MQuestion* q : view->selectedQuestions())
            out << q->number();
        return out;
    }

    // Both sets belong to the document. A test that takes one out and deletes it has to clear the
    // pointer here.
    MShellTestTopic* first = nullptr;
    MShellTestTopic* second = nullptr;
    MScreenAssignment* view = nullptr;
};

TEST_F(PageViewTest, OneSheetPerPageAndZoomWithinBounds)
{
    EXPECT_GE(view->pageWidgetCount(), 2); // the assignment and its answer key
    const QSize at100 = view->pageWidget(1)->sizeHint();
    // Both values lie outside the accepted range and are ignored rather than clamped, so the zoom
    // is still 100 afterwards.
    view->setZoom(0);
    view->setZoom(1001);
    EXPECT_EQ(view->zoom(), 100);
    view->setZoom(50);
    EXPECT_EQ(view->zoom(), 50);
    // 24 pixels of the width do not scale with the zoom, so they come off before halving. A sheet
    // 824 wide at 100 should be 424 wide at 50, give or take one pixel of rounding.
    EXPECT_NEAR(view->pageWidget(1)->sizeHint().width() - 24, (at100.width() - 24) / 2, 1);
    view->setZoom(1);
    EXPECT_EQ(view->zoom(), 1);
}

TEST_F(PageViewTest, ClicksSelectAloneAddToggleAndRanges)
{
    click(question(3));
    EXPECT_EQ(selectedNumbers(), QList<int>({3}));
    // The set list follows the clicked question.
    EXPECT_EQ(window->currentGenerators()->currentRow(), 0);
    click(question(7));
    EXPECT_EQ(selectedNumbers(), QList<int>({7}));
    EXPECT_EQ(window->currentGenerators()->currentRow(), 1);
    // Ctrl on an unselected question adds it at the end, hence 7 before 5. Ctrl on a selected one
    // takes it out and leaves the rest.
    click(question(5), Qt::ControlModifier);
    EXPECT_EQ(selectedNumbers(), QList<int>({7, 5}));
    click(question(7), Qt::ControlModifier);
    EXPECT_EQ(selectedNumbers(), QList<int>({5}));
    // Shift: the range from the anchor, the clicked question last.
    click(question(2), Qt::ShiftModifier);
    // With 7 taken out, 5 serves as the anchor. The range 2 to 5 is selected as 3, 4, 5 in rising
    // order, then 2, the one clicked.
    EXPECT_EQ(selectedNumbers(), QList<int>({3, 4, 5, 2}));
    // Ctrl+Shift adds the range to what is selected.
    view->selectQuestionExclusive(question(9));
    click(question(1), Qt::ShiftModifier | Qt::ControlModifier);
    // 9 was selected already and keeps its first place. The rest of the range follows in rising
    // order, and the clicked 1 comes last.
    EXPECT_EQ(selectedNumbers(), QList<int>({9, 2, 3, 4, 5, 6, 7, 8, 1}));
    // The range's end being the anchor changes nothing.
    click(question(1), Qt::ShiftModifier);
    // The click before made 1 the anchor, so this range would be question 1 alone, yet the nine
    // stay selected.
    EXPECT_EQ(selectedNumbers().size(), 9);
    // A plain click off any question clears the selection.
    mouse(QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton);
    EXPECT_TRUE(selectedNumbers().isEmpty());
}

TEST_F(PageViewTest, SetsAndPagesSelectAsAWhole)
{
    view->selectSetExclusive(second);
    EXPECT_EQ(selectedNumbers(), QList<int>({7, 8, 9, 10}));
    // The additional form keeps the four questions already selected and adds the six of the first
    // set, 10 in all.
    view->selectSetAdditional(first);
    EXPECT_EQ(selectedNumbers().size(), 10);
    // Both sets fit on page 1, so selecting the page gives the same ten questions. Longer sets in
    // the fixture would spill over and break this count.
    view->selectPageExclusive(1);
    EXPECT_EQ(selectedNumbers().size(), 10);
    view->clearSelectedQuestions();
    EXPECT_TRUE(selectedNumbers().isEmpty());
}

TEST_F(PageViewTest, DragMovesAQuestionWithinItsSetOnly)
{
    // Pointers rather than numbers, because the drop renumbers the questions and the checks below
    // must follow the same two objects.
    MQuestion* moved = question(5);
    MQuestion* target = question(2);
    mouse(QEvent::MouseButtonPress, centreOf(moved), Qt::LeftButton);
    mouse(QEvent::MouseMove, centreOf(target), Qt::NoButton);
    // The mark for the drop place is checked between move and release, the only time it is due. It
    // belongs to the sheet the target is on.
    EXPECT_TRUE(view->pageWidget(target->placement().page)->hasDropIndicator());
    mouse(QEvent::MouseButtonRelease, centreOf(target), Qt::LeftButton);
    // Places in a set count from 0, so place 1 is question 2. The moved question goes in before
    // the target: 1, 2, 3, 4, 5, 6 becomes 1, 5, 2, 3, 4, 6, and the old question 2 is now number
    // 3.
    EXPECT_EQ(first->questionAt(1), moved);
    EXPECT_EQ(moved->number(), 2);
    EXPECT_EQ(target->number(), 3);
    // An override cursor holds for the whole application until it is restored, so the release has
    // to take the drag's cursor away again.
    EXPECT_FALSE(QApplication::overrideCursor());

    // Onto a question of another set: nothing moves.
    MQuestion* other = question(8);
    mouse(QEvent::MouseButtonPress, centreOf(question(1)), Qt::LeftButton);
    mouse(QEvent::MouseMove, centreOf(other), Qt::NoButton);
    // The refusal shows while the button is still down, before any drop is tried.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    mouse(QEvent::MouseButtonRelease, centreOf(other), Qt::LeftButton);
    EXPECT_EQ(other->number(), 8);
    // Question 8 is the second of its set, whose first is 7, so it should still be at place 1.
    EXPECT_EQ(second->questionAt(1), other);
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(PageViewTest, ContextMenuStatesFollowTheSelection)
{
    // A selection and what the menu should offer for it. The single flag stands for both editing
    // and exporting a picture, which need exactly one question.
    struct Case
    {
        QList<int> numbers;
        bool changeOptions;
        bool single;
    };
    // Questions 1 and 2 share a set, so its options can be changed. 1 and 8 lie in different sets,
    // which leaves no single set to change.
    const Case cases[] = {{{1}, true, true}, {{1, 2}, true, false}, {{1, 8}, false, false}};
    for (const Case& c : cases) {
        QList<MQuestion*> selection;
        for (int n : c.numbers)
            selection << question(n);
        view->selectQuestionsExclusive(selection);
        // The menu is built again for every selection before the states are read, since the
        // actions are shared and last from one menu to the next.
        QMenu* menu = view->buildContextMenu();
        EXPECT_EQ(view->action(MScreenAssignment::ChangeOptions)->isEnabled(), c.changeOptions);
        // The test topic's questions are plain text and maths, which the custom editor takes.
        EXPECT_EQ(view->action(MScreenAssignment::Edit)->isEnabled(), c.single);
        EXPECT_TRUE(view->action(MScreenAssignment::Regenerate)->isEnabled());
        // With several questions selected, the export is absent from the menu and not merely
        // disabled, so this looks for the action in the list.
        EXPECT_EQ(menu->actions().contains(view->action(MScreenAssignment::ExportImage)), c.single);
    }
    // Free response only: to multiple choice, not to free response nor scrambling.
    view->selectQuestionExclusive(question(1));
    view->action(MScreenAssignment::ToFreeResponse)->trigger();
    view->buildContextMenu();
    EXPECT_FALSE(view->action(MScreenAssignment::ToFreeResponse)->isEnabled());
    EXPECT_FALSE(view->action(MScreenAssignment::ScrambleChoices)->isEnabled());
    EXPECT_TRUE(view->action(MScreenAssignment::ToMultipleChoice)->isEnabled());
    // Only question 1 of six changed: the set is mixed, not told.
    EXPECT_EQ(first->answerFormat(), MQuestion::MixedFormats);
}

TEST_F(PageViewTest, QuestionActionsChangeSpaceRegenerateAndDelete)
{
    view->selectQuestionsExclusive({question(1), question(2)});
    // Read before the action, so that the check is on the step and not on the topic's starting
    // space.
    const int space = question(1)->space();
    view->action(MScreenAssignment::IncreaseSpace)->trigger();
    EXPECT_EQ(question(1)->space(), space + 144);
    EXPECT_EQ(question(2)->space(), space + 144);
    // adjustSpace takes a difference, so this brings the space to exactly 100. That is less than
    // one step of 144, and the decrease below has to stop at 0 instead of going to -44.
    question(1)->adjustSpace(-question(1)->space() + 100);
    view->selectQuestionExclusive(question(1));
    view->action(MScreenAssignment::DecreaseSpace)->trigger();
    EXPECT_EQ(question(1)->space(), 0);

    // Kept only to compare addresses. Regenerating puts a new object in its place, so the old one
    // is not read afterwards.
    MQuestion* old = question(3);
    view->selectQuestionExclusive(old);
    view->action(MScreenAssignment::Regenerate)->trigger();
    ASSERT_EQ(view->selectedQuestions().size(), 1);
    EXPECT_NE(view->selectedQuestions().first(), old);
    EXPECT_EQ(view->selectedQuestions().first()->number(), 3);

    // Deleting every question of a set removes the set; the numbers close up.
    view->selectSetExclusive(second);
    view->action(MScreenAssignment::Delete)->trigger();
    EXPECT_EQ(document->setCount(), 1);
    EXPECT_TRUE(view->selectedQuestions().isEmpty());
    // Of the ten questions, the four of the removed set are gone and the first set's six remain.
    EXPECT_EQ(document->totalQuestionCount(), 6);
    // Delete with nothing selected does nothing.
    view->action(MScreenAssignment::Delete)->trigger();
    EXPECT_EQ(document->totalQuestionCount(), 6);
}

TEST_F(PageViewTest, SelectionDropsQuestionsThatLeaveTheDocument)
{
    view->selectSetExclusive(second);
    // Taking the set out hands it back to the caller, who then has to delete it. The member is
    // cleared so that nothing uses the dead set later.
    ASSERT_TRUE(document->takeSet(second));
    delete second;
    second = nullptr;
    document->renumberQuestions();
    document->setModified(true);
    // The view had four questions of the deleted set selected. No events are processed in between,
    // so the selection must be clean as soon as it is asked for, or it would hand out freed
    // questions.
    EXPECT_TRUE(view->selectedQuestions().isEmpty());
}

TEST_F(PageViewTest, UndoAndRedoClearTheSelectionBeforeTheDocumentIsReplaced)
{
    QAction* undo = window->findAction(actionname::Undo);
    // Adding the fixture's sets through the modified mark is already an edit that can be undone.
    ASSERT_TRUE(undo->isEnabled());
    view->selectSetExclusive(second);
    window->edits().undo();
    EXPECT_TRUE(view->selectedQuestions().isEmpty());
    // Undo takes back the last addition, the second set, and leaves the first.
    EXPECT_EQ(document->setCount(), 1);
    // The set is fetched from the document again, because undo replaces the content and the
    // fixture's own pointers may no longer belong to it.
    view->selectSetExclusive(document->setAt(0));
    window->edits().redo();
    EXPECT_TRUE(view->selectedQuestions().isEmpty());
    EXPECT_EQ(document->setCount(), 2);
}

TEST_F(PageViewTest, ExportedPictureHasABorderAroundTheInk)
{
    const QImage image = MScreenAssignment::questionImage(question(1));
    ASSERT_FALSE(image.isNull());
    int top = 0, bottom = 0, left = 0, right = 0;
    // Counts the rows and columns at each edge that hold only the fully transparent background.
    // The results come in the order top, bottom, left, right.
    findImageMargins(image, top, bottom, left, right, qRgba(0, 0, 0, 0));
    EXPECT_EQ(top, 10);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(bottom, 10);
    EXPECT_EQ(right, 10);
}

TEST_F(PageViewTest, DoubleClickOnTheHeadingOpensTheHeadingDialog)
{
    // A point of page 1 inside the heading.
    const MIntPoint size = document->pageSizeTwips();
    MIntPoint inside;
    bool found = false;
    MIntRect box;
    // Walks down the middle of the page in steps of 72 and stops at the first point inside the
    // heading. Both signs of y are tried, so the search does not depend on which way the page's y
    // runs. The hit stays in inside, which changes only in the loop body.
    for (int y = -qAbs(size.y); y <= qAbs(size.y) && !found; y += 72) {
        inside = MIntPoint(qAbs(size.x) / 2, y);
        found = document->headingRect(1, inside, &box);
    }
    ASSERT_TRUE(found);
    const QPoint at = view->pagePointToView(1, inside);

    bool opened = false;
    // The double click does not return while the modal dialog is open, so the answer is queued
    // beforehand and runs from the dialog's own event loop. It can refer to opened because that
    // variable outlives the call.
    QTimer::singleShot(0, [&opened] {
        // The dialog may need a moment to show.
        for (int i = 0; i < 500; ++i) {
            if (auto* dialog = qobject_cast<MHeadingOptions*>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->title1()->setText("Fractions Test");
                dialog->title2()->setText("Fractions Test");
                dialog->accept();
                return;
            }
            // Waits at most 10 ms a round, so about 5 seconds over the 500 rounds.
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    });
    // Cleared just before the double click, so that the mark found at the end can only come from
    // accepting the dialog.
    document->setModified(false);
    mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(document->heading().title.toQString() == "Fractions Test"
        || document->heading().subtitle.toQString() == "Fractions Test");
    EXPECT_TRUE(document->isModified());
}

TEST_F(PageViewTest, ShowInPresentationModeStartsAtTheSelectedQuestion)
{
    view->selectQuestionExclusive(question(3));
    // Building the menu brings the action states up to date with the selection, although the menu
    // itself is not shown.
    view->buildContextMenu();
    QAction* show = view->action(MScreenAssignment::PresentationMode);
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    auto* presentation = view->findChild<MPresentationView*>();
    ASSERT_TRUE(presentation);
    EXPECT_TRUE(presentation->isVisible());
    presentation->close();
    // Closing a widget only hides it by default. Deleting it also takes it off its parent's list
    // of children, so it is not deleted twice.
    delete presentation;
}

TEST(PunchHoles, FollowThePaperAndRunAlongTheTopInLandscape)
{
    // For a paper code: the number of holes, their distance from the binding edge, their radius
    // and the distance between neighbours, in the page's units.
    struct Case
    {
        int paper;
        int holes;
        int x;
        int radius;
        int apart;
    };
    // A4, A5, A3, Letter, Legal.
    const Case cases[] = {{0, 4, 680, 170, 4535}, {9, 4, 680, 170, 4535}, {8, 2, 680, 170, 4535},
        {2, 3, 720, 225, 6120}, {3, 0, 0, 0, 0}};
    // The same length is used for the other papers too. That is enough here, since the checks are
    // only that the holes are centred on whatever length is given.
    const int d = 16838; // the long side of A4
    for (const Case& c : cases) {
        for (bool landscape : {false, true}) {
            const MScreenPage::PunchHoles holes = MScreenPage::punchHoles(c.paper, landscape, d);
            // Stops the test on a wrong count, because the checks below read the first and last
            // hole.
            ASSERT_EQ(holes.centres.size(), c.holes) << c.paper;
            if (c.holes == 0)
                continue;
            EXPECT_EQ(holes.radius, c.radius);
            QList<int> along;
            for (const QPoint& p : holes.centres) {
                // The binding edge: the left edge (x), or the top edge (y = -x) in landscape.
                EXPECT_EQ(landscape ? p.y() : p.x(), landscape ? -c.x : c.x) << c.paper;
                // Distance along the binding edge, positive either way: x in landscape, and minus
                // y in portrait, where y falls going down.
                along << (landscape ? p.x() : -p.y());
            }
            // Sorted so that the spacing check does not depend on the order the holes are listed
            // in.
            std::sort(along.begin(), along.end());
            for (int i = 1; i < along.size(); ++i)
                EXPECT_NEAR(along.at(i) - along.at(i - 1), c.apart, 1) << c.paper;
            // Centred on the edge.
            EXPECT_NEAR(along.first() + along.last(), d, 2) << c.paper << " landscape " << landscape;
        }
    }
}

TEST_F(PageViewTest, PunchHolesCommandFlipsThePreferenceAndRedrawsThePages)
{
    QAction* holes = window->findAction(actionname::PunchHoles);
    ASSERT_TRUE(holes);
    // The paper has to be set and the action states updated before the command is looked at,
    // because whether it is enabled depends on the paper.
    document->setPageSize(0);
    document->updatePaperSize();
    document->setModified(true);
    window->updateActionStates();
    ASSERT_TRUE(holes->isEnabled());
    // A known starting value, since the command flips whatever it finds.
    preferences().setShowPunchHoles(0);

    MScreenPage* page = view->pageWidget(1);
    const MScreenPage::PunchHoles where = MScreenPage::punchHoles(0, false, document->pageSizeTwips().y);
    ASSERT_EQ(where.centres.size(), 4);
    // Takes the sheet's picture anew on each call, so it sees the redrawn page after the command.
    // The widget point is used directly as a pixel of that picture.
    auto pixelAtHole = [&](int i) {
        const QPoint at
            = page->pageToWidgetPoint(MIntPoint(where.centres.at(i).x(), where.centres.at(i).y()));
        return page->pageImage().toImage().pixelColor(at);
    };
    EXPECT_EQ(pixelAtHole(0), QColor(Qt::white));

    holes->trigger();
    EXPECT_EQ(preferences().showPunchHoles(), 1);
    // The flip is written to the stored settings at once, not only kept in memory.
    EXPECT_EQ(QSettings().value("Defaults/ShowPunchHoles").toInt(), 1);
    for (int i = 0; i < where.centres.size(); ++i) {
        // The hole's grey; the faint inner rings may touch the centre pixel.
        const QColor c = pixelAtHole(i);
        EXPECT_NEAR(c.red(), 180, 6) << "hole " << i;
        // Equal red and blue tell a grey from a tint that happens to have the right red.
        EXPECT_EQ(c.red(), c.blue()) << "hole " << i;
    }
    // The answer key's pages show them too.
    EXPECT_GE(view->pageWidgetCount(), 2);

    holes->trigger();
    EXPECT_EQ(preferences().showPunchHoles(), 0);
    EXPECT_EQ(pixelAtHole(0), QColor(Qt::white));

    // Legal paper has no common punch.
    document->setPageSize(3);
    document->updatePaperSize();
    document->setModified(true);
    window->updateActionStates();
    EXPECT_FALSE(holes->isEnabled());
}

TEST_F(ShellTest, HomeAndEndInThePageAreaJumpToTheFirstAndLastPage)
{
    window->resize(1000, 700);
    window->show();
    QApplication::setActiveWindow(window.get());
    // Keyboard focus takes effect only in the active window, so the test waits for that before
    // setting any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    addSet(*document, 60, 1000);
    auto* area = window->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    ASSERT_TRUE(area);
    QApplication::processEvents();
    QScrollBar* bar = area->verticalScrollBar();
    // If everything fitted in the window, first and last position would be the same and the checks
    // below would pass without any scrolling.
    ASSERT_GT(bar->maximum(), 0);
    // The keys must work from the scroll area and from the page view inside it. The casts give
    // both entries one common type for the list.
    for (QWidget* focus : {static_cast<QWidget*>(area), static_cast<QWidget*>(window->pageView())}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_End);
        EXPECT_EQ(bar->value(), bar->maximum());
        QTest::keyClick(focus, Qt::Key_Home);
        EXPECT_EQ(bar->value(), bar->minimum());
    }
}

TEST_F(ShellTest, PresentationButtonsAndShowMenuDrawTheirPictures)
{
    addSet(*document, 3, 1000);
    window->findAction(actionname::PresentationView)->trigger();
    auto* presentation = window->findChild<MPresentationView*>();
    ASSERT_TRUE(presentation);
    auto* toolBar = presentation->findChild<QToolBar*>();
    ASSERT_TRUE(toolBar);
    for (QAction* a : toolBar->actions()) {
        // Separators and embedded widgets have no picture of their own to check.
        if (a->isSeparator() || qobject_cast<QWidgetAction*>(a))
            continue;
        SCOPED_TRACE(a->objectName().toStdString());
        const QImage picture = a->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull());
        // Not one blank square: more than one colour.
        QSet<QRgb> colours;
        // A missing or badly drawn picture would come out as a single flat colour, so the distinct
        // pixel values are counted.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 1);
    }
    // The Show menu draws check marks for its switches.
    QMenu* show = presentation->menuBar()->actions().first()->menu();
    ASSERT_TRUE(show);
    for (QAction* a : show->actions()) {
        EXPECT_TRUE(a->isCheckable());
        // With the icon hidden in the menu, its place is free for the check mark.
        EXPECT_FALSE(a->isIconVisibleInMenu()) << a->objectName().toStdString();
    }
    // KELBOR_PRESENTATION_SCREENSHOT names a file for a picture of the view and its Show menu.
    const QString target = qEnvironmentVariable("KELBOR_PRESENTATION_SCREENSHOT");
    // Skipped when the variable is unset or empty, so an ordinary run writes no picture.
    if (!target.isEmpty()) {
        presentation->resize(1200, 500);
        show->popup(QPoint(0, 0));
        // The popup gets its final size here, before its height is used for the size of the image.
        QApplication::processEvents();
        QImage image(1200, 500 + show->height(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawImage(0, 0, presentation->grab().toImage());
        painter.drawImage(0, 500, show->grab().toImage());
        // The painter must let go of the image before it is saved.
        painter.end();
        show->close();
        ASSERT_TRUE(image.save(target, "PNG"));
    }
    presentation->close();
    delete presentation;
}

TEST(ToolbarIcons, SizesFollowTheSwitchAndTheDevicePixelRatio)
{
    // Between ratios 1.0 and 1.5 the sizes do not change. At 2.0 the small icons become 15 and the
    // large ones 40 instead of 16 and 30.
    const struct
    {
        bool large;
        qreal ratio;
        QSize size;
    } cases[] = {
        {false, 1.0, {16, 16}},
        {true, 1.0, {30, 30}},
        {false, 1.5, {16, 16}},
        {true, 1.5, {30, 30}},
        {false, 2.0, {15, 15}},
        {true, 2.0, {40, 40}},
    };
    for (const auto& c : cases) {
        // A separate object, so that the preferences shared by the application are left alone. The
        // defaults go in first, as they would overwrite the switch if set after it.
        MPreferences prefs;
        prefs.setDefaults();
        prefs.LargeToolbarIcons = c.large ? 1 : 0;
        EXPECT_EQ(prefs.toolbarIconSize(c.ratio), c.size) << c.large << " " << c.ratio;
    }
}

// The toolbar's icons decode a picture only when it is painted; what they paint must be the
// style's own icon, in every size and state the toolbar and the menus ask for, asked first.
TEST(ToolbarIcons, PaintAsTheStylesOwnIcons)
{
    QStyle* style = QApplication::style();
    // Both pictures are brought to one pixel format, so that the comparison is about pixels and
    // not about how each icon stores them.
    const auto image = [](const QIcon& icon, int side, QIcon::Mode mode) {
        return icon.pixmap(side, mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    int compared = 0;
    for (int p = 0; p <= int(QStyle::SP_LineEditClearButton); ++p) {
        const auto pixmap = QStyle::StandardPixmap(p);
        for (int side : {8, 15, 16, 20, 24, 30, 32, 40, 48, 64, 128, 200}) {
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                // Clearing the cache for each combination makes it a first request. Otherwise a
                // picture left over from the round before could hide a wrong one.
                QPixmapCache::clear();
                const QIcon ours = standardicons::styleIcon(pixmap, style);
                const QIcon theirs = style->standardIcon(pixmap);
                ASSERT_EQ(image(ours, side, mode), image(theirs, side, mode))
                    << "picture " << p << ", " << side << " pixels, mode " << mode;
                EXPECT_EQ(
                    ours.actualSize(QSize(side, side), mode), theirs.actualSize(QSize(side, side), mode))
                    << "picture " << p << ", " << side << " pixels, mode " << mode;
                ++compared;
            }
        }
    }
    // Guards against loops that run over nothing and so prove nothing.
    EXPECT_GT(compared, 0);

    // Asked again and again, in the order a toolbar that changes size and state asks.
    const int sequence[] = {16, 16, 30, 16, 64, 32, 15, 40, 16, 128, 24};
    for (int p = 0; p <= int(QStyle::SP_LineEditClearButton); ++p) {
        // Here the cache is cleared once per picture and the same two icons serve the whole
        // sequence, so leftovers from earlier sizes and states can show up.
        QPixmapCache::clear();
        const auto pixmap = QStyle::StandardPixmap(p);
        const QIcon ours = standardicons::styleIcon(pixmap, style);
        const QIcon theirs = style->standardIcon(pixmap);
        for (int i = 0; i < int(std::size(sequence)); ++i) {
            // Steps 1, 4, 7 and 10 ask for the disabled state, which gives sizes 16, 64, 40 and
            // 24; the other steps are normal.
            const QIcon::Mode mode = i % 3 == 1 ? QIcon::Disabled : QIcon::Normal;
            ASSERT_EQ(image(ours, sequence[i], mode), image(theirs, sequence[i], mode))
                << "picture " << p << ", step " << i;
        }
    }

    // Right to left, the style turns its arrows round.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    for (QStyle::StandardPixmap p :
        {QStyle::SP_ArrowBack, QStyle::SP_ArrowForward, QStyle::SP_MediaSkipForward}) {
        // Pictures cached while the layout ran left to right must not be reused here.
        QPixmapCache::clear();
        EXPECT_EQ(image(standardicons::styleIcon(p, style), 16, QIcon::Normal),
            image(style->standardIcon(p), 16, QIcon::Normal))
            << "picture " << int(p) << ", right to left";
    }
    // The direction belongs to the whole application and would carry over to later tests. The loop
    // above uses EXPECT, so a failed comparison still reaches this line.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    // A style that draws its own icons keeps them.
    class OwnPictures : public QProxyStyle
    {
    public:
        // Answers every request with plain red, so one pixel tells whether the style's own icon
        // was drawn.
        QIcon standardIcon(StandardPixmap, const QStyleOption*, const QWidget*) const override
        {
            QPixmap red(16, 16);
            red.fill(Qt::red);
            return QIcon(red);
        }
    };
    // The real style's file icon, as the reference for the checks further down.
    const QImage builtIn = image(style->standardIcon(QStyle::SP_FileIcon), 16, QIcon::Normal);
    OwnPictures own;
    EXPECT_EQ(image(standardicons::styleIcon(QStyle::SP_FileIcon, &own), 16, QIcon::Normal).pixel(8, 8),
        QColor(Qt::red).rgb());
    // Named as the toolkit's own style, its icons are taken for the built-in pictures until told after
    // the first paint; then even icons made before draw the style's own.
    OwnPictures named;
    named.setObjectName(QStringLiteral("fusion"));
    const QIcon early = standardicons::styleIcon(QStyle::SP_FileIcon, &named);
    EXPECT_EQ(image(early, 16, QIcon::Normal), builtIn);
    standardicons::confirmBuiltInPictures();
    // The same icon object as before now paints red, so the source is chosen when it paints and
    // not fixed when it is made.
    EXPECT_EQ(image(early, 16, QIcon::Normal).pixel(8, 8), QColor(Qt::red).rgb());
    // Only the size is checked, because the disabled look changes the colour.
    EXPECT_EQ(image(early, 16, QIcon::Disabled).size(), QSize(16, 16));
    EXPECT_EQ(image(standardicons::styleIcon(QStyle::SP_FileIcon, &named), 16, QIcon::Normal).pixel(8, 8),
        QColor(Qt::red).rgb());
    // The real style, told for sure, still draws the built-in pictures.
    const QIcon real = standardicons::styleIcon(QStyle::SP_FileIcon, style);
    standardicons::confirmBuiltInPictures();
    // Confirming must not turn every icon away from the built-in pictures, only those of a style
    // that draws its own.
    EXPECT_EQ(image(real, 16, QIcon::Normal), builtIn);
}

TEST_F(ShellTest, TheLargeIconsSwitchResizesTheToolbar)
{
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    ASSERT_TRUE(toolBar);
    // The expected sizes depend on the screen the test runs on, so its ratio is read from the
    // window.
    const qreal ratio = window->devicePixelRatioF();
    QAction* large = window->findAction(actionname::LargeToolbarIcons);
    large->trigger();
    EXPECT_EQ(toolBar->iconSize(), ratio == 2.0 ? QSize(40, 40) : QSize(30, 30));
    // The second trigger goes back to small icons, so the shared setting ends as it began.
    large->trigger();
    EXPECT_EQ(toolBar->iconSize(), ratio == 2.0 ? QSize(15, 15) : QSize(16, 16));
}

// A change renders again only the sheets on screen whose picture it changes, a change of the
// selection too; sheets off screen render nothing and hold no image.
TEST_F(ShellTest, AChangeRendersOnlyTheSheetsOnScreenThatItChanges)
{
    // 180 questions, enough for many more sheets than a window 700 pixels high can show.
    for (int s = 0; s < 30; ++s) {
        auto* set = new MShellTestTopic;
        set->base = 100 * (s + 1);
        for (int i = 0; i < 6; ++i)
            set->acceptQuestion(set->generateQuestion());
        document->appendSet(set);
    }
    document->renumberQuestions();
    document->setModified(true);
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
    MScreenAssignment* view = window->pageView();
    const int sheets = view->pageWidgetCount();
    ASSERT_GE(sheets, 6);
    // Render counts of all sheets, with sheet 1 at index 0. They only grow, so each case compares
    // two of these lists.
    auto counts = [&] {
        QList<int> out;
        for (int i = 1; i <= sheets; ++i)
            out << view->pageWidget(i)->renderCount();
        return out;
    };
    // A sheet scrolled out of the area has an empty visible region, although the widget itself
    // counts as shown.
    auto onScreen = [&](int page) { return !view->pageWidget(page)->visibleRegion().isEmpty(); };
    // The cases need a first sheet in view and a last one out of view; without both they would say
    // nothing.
    ASSERT_TRUE(onScreen(1));
    ASSERT_FALSE(onScreen(sheets));
    for (int i = 1; i <= sheets; ++i) {
        EXPECT_EQ(view->pageWidget(i)->renderCount() > 0, onScreen(i)) << "sheet " << i;
        EXPECT_EQ(view->pageWidget(i)->holdsImage(), onScreen(i)) << "sheet " << i;
    }

    // A change to make and whether it alters the picture of the first sheet. The cases run in
    // order on one document, and the later ones need the selection the earlier ones left.
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool firstSheetRenders;
    };
    MGenerator* lastSet = document->setAt(document->setCount() - 1);
    const QList<Case> cases = {
        {"a question on the last page", [&] { lastSet->questionAt(5)->adjustSpace(144); }, false},
        {"nothing but the modified mark", [] {}, false},
        {"the first question", [&] { document->setAt(0)->questionAt(0)->adjustSpace(144); }, true},
        // The selection's marks are part of the picture of the sheet its questions are on.
        {"a question of the first sheet selected",
            [&] { view->selectQuestionExclusive(document->setAt(0)->questionAt(1)); }, true},
        {"another question of it selected instead",
            [&] { view->selectQuestionExclusive(document->setAt(0)->questionAt(2)); }, true},
        {"the selection emptied", [&] { view->selectQuestionsExclusive({}); }, true},
        {"a question on the last page selected",
            [&] { view->selectQuestionExclusive(lastSet->questionAt(5)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<int> before = counts();
        c.change();
        // Set after every change, the selections too, so a sheet gets two reasons to render and
        // must still do so only once.
        document->setModified(true);
        // Rendering happens when the sheets paint, so the counts are read only after the events
        // are handled.
        QApplication::processEvents();
        const QList<int> after = counts();
        EXPECT_EQ(after.at(0) - before.at(0), c.firstSheetRenders ? 1 : 0);
        for (int i = 1; i <= sheets; ++i) {
            if (!onScreen(i)) {
                EXPECT_EQ(after.at(i - 1), before.at(i - 1)) << "sheet " << i << " is off screen";
            }
            EXPECT_LE(after.at(i - 1) - before.at(i - 1), 1) << "sheet " << i;
        }
    }
}

// A question deleted from the page view lays out again from its own set on; a change the view
// cannot place (the modified mark alone) lays out every set.
TEST_F(ShellTest, DeletingAQuestionLaysOutFromItsSetOn)
{
    // 16 sets, more than the limit of 12 checked below, so that laying out all of them could not
    // pass as a local change.
    for (int s = 0; s < 16; ++s) {
        auto* set = new MShellTestTopic;
        set->base = 100 * (s + 1);
        set->setStandardDirections(CString(QStringLiteral("Directions %1").arg(s)));
        for (int i = 0; i < 4; ++i)
            set->acceptQuestion(set->generateQuestion());
        document->appendSet(set);
    }
    document->renumberQuestions();
    document->setModified(true);
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
    MScreenAssignment* view = window->pageView();
    MGenerator* last = document->setAt(document->setCount() - 1);

    // A running total, so only the difference across a step means anything.
    qint64 before = document->setLayoutCount();
    // A question of the last set has no later sets after it, which keeps the layout work small.
    view->selectQuestionExclusive(last->questionAt(1));
    view->action(MScreenAssignment::Delete)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(last->questionCount(), 3);
    const qint64 local = document->setLayoutCount() - before;
    EXPECT_GT(local, 0);
    // The deletion may lay out a few sets more than once, but has to stay below the 16 that a full
    // layout takes at the least.
    EXPECT_LE(local, 12);

    before = document->setLayoutCount();
    document->setModified(true);
    QApplication::processEvents();
    EXPECT_GE(document->setLayoutCount() - before, document->setCount());
}

// Printing is no edit: no undo step, the modified mark as it was, and the view still holds
// questions of the document (the versions' copies replace its sets).
TEST_F(ShellTest, PrintingSeveralVersionsLeavesTheUndoStackAndTheModifiedMark)
{
    auto* set = new MShellTestTopic;
    set->base = 300;
    for (int i = 0; i < 4; ++i)
        set->acceptQuestion(set->generateQuestion());
    document->appendSet(set);
    document->renumberQuestions();
    document->setModified(true);
    QTemporaryDir dir;
    // Run with the mark set and with it clear, since printing must keep either and not force one
    // value.
    for (bool modified : {true, false}) {
        SCOPED_TRACE(modified);
        document->setModified(modified);
        // Gives the run a selection to drop; the check at the end would otherwise hold from the
        // start.
        window->pageView()->selectQuestionExclusive(document->questionByNumber(2));
        const int undo = window->undoCount();
        const int redo = window->redoCount();
        const bool marked = window->isWindowModified();
        docops::MPrintChoices choices;
        choices.versions = 2;
        choices.answerFormat = AnswerSheet;
        choices.variationFlags = docops::VaryScrambleChoices;
        int reports = 0;
        window->files().setPrintObserver([&](MProgressFlow& flow) {
            ++reports;
            EXPECT_TRUE(flow.window() && flow.window()->isVisible());
        });
        docops::MPrintReport report;
        ASSERT_TRUE(window->files().writePdf(
            dir.filePath(QStringLiteral("v%1.pdf").arg(modified)), choices, &report));
        EXPECT_EQ(report.versionPages.size(), 2);
        // Two versions give three reports, one more than the number of versions.
        EXPECT_EQ(reports, 3);
        EXPECT_EQ(window->undoCount(), undo);
        EXPECT_EQ(window->redoCount(), redo);
        EXPECT_EQ(document->isModified(), modified);
        EXPECT_EQ(window->isWindowModified(), marked);
        EXPECT_TRUE(window->pageView()->selectedQuestions().isEmpty());
    }
}

// Cancel in the progress window stops the run before the next version; the document is as it was.
TEST_F(ShellTest, CancellingAPrintRunStopsBeforeTheNextVersion)
{
    auto* set = new MShellTestTopic;
    set->base = 400;
    for (int i = 0; i < 3; ++i)
        set->acceptQuestion(set->generateQuestion());
    document->appendSet(set);
    document->renumberQuestions();
    // Its questions show the answers as the document does, as those of a set the window adds.
    document->setAnswersRevealed(document->answersRevealed());
    // Cleared so that a mark found after the cancelled run could only come from the run.
    document->setModified(false);
    // The payload carries the time it was made: the same moment both times.
    struct FixedClock
    {
        FixedClock()
        {
            setDocumentSaveClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
        }
        ~FixedClock() { setDocumentSaveClock(nullptr); }
    } clock;
    // Taken after the clock is fixed, so that a difference later means changed content and not a
    // later time.
    const QByteArray before = document->compressedPayload();
    docops::MPrintChoices choices;
    choices.versions = 3;
    choices.answerFormat = NoAnswers;
    choices.variationFlags = docops::VaryScrambleChoices;
    window->files().setPrintObserver([](MProgressFlow& flow) {
        // Progress reaches 1 after the first version, so the cancel falls before the second. Of
        // three versions asked for, one is in the report.
        if (flow.value() >= 1)
            flow.cancel();
    });
    QTemporaryDir dir;
    docops::MPrintReport report;
    // A cancelled run still returns true; the report's own flag tells it from a finished one.
    EXPECT_TRUE(window->files().writePdf(dir.filePath("cancelled.pdf"), choices, &report));
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.versionPages.size(), 1);
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(document->compressedPayload(), before);
}

// The window paints between versions; a variation that regenerates the questions must not leave
// the view holding the selected ones (AddressSanitizer reports the read otherwise).
TEST_F(PageViewTest, TheViewMayPaintBetweenVersionsThatRegenerateTheQuestions)
{
    view->selectQuestionExclusive(question(2));
    ASSERT_EQ(view->selectedQuestions().size(), 1);
    docops::MPrintChoices choices;
    choices.versions = 2;
    choices.answerFormat = NoAnswers;
    choices.variationFlags = docops::VaryRegenerate;
    int painted = 0;
    window->files().setPrintObserver([&](MProgressFlow&) {
        // repaint draws at once, inside the observer's call, where update would wait for a later
        // event. That makes the view read its questions in the middle of the run.
        view->repaint();
        ++painted;
    });
    QTemporaryDir dir;
    docops::MPrintReport report;
    EXPECT_TRUE(window->files().writePdf(dir.filePath("regenerated.pdf"), choices, &report));
    EXPECT_EQ(report.versionPages.size(), 2);
    EXPECT_EQ(painted, 3);
    EXPECT_TRUE(view->selectedQuestions().isEmpty());
    // The set list names the sets the document holds after the run.
    ASSERT_EQ(window->currentGenerators()->count(), document->setCount());
    for (int i = 0; i < document->setCount(); ++i)
        EXPECT_EQ(window->currentGenerators()->item(i)->data(Qt::UserRole).value<MGenerator*>(),
            document->setAt(i));
}

// Regenerate All shows its progress in a window of the shell while the workers run, and renumbers.
TEST_F(ShellTest, RegenerateAllShowsItsProgressAndEndsWithTheWindowGone)
{
    auto* set = new MShellTestTopic;
    set->base = 500;
    for (int i = 0; i < 5; ++i)
        set->acceptQuestion(set->generateQuestion());
    document->appendSet(set);
    document->renumberQuestions();
    document->setModified(false);
    // Takes the window as its parent and the document only when run, so the observer and the asker
    // can be set in between.
    MRegenerateAllFlow flow(window.get());
    QStringList texts;
    bool shown = true;
    flow.setObserver([&](const MProgressFlow& progress) {
        texts << progress.text();
        // Once false it stays false, so a single report without a visible window fails the check
        // after the run.
        shown = shown && progress.window() && progress.window()->isVisible();
    });
    int asked = 0;
    // Answers a shortfall in place of a question to the user, so the run cannot stop and wait for
    // input.
    flow.setShortfallAsker([&](QWidget*, int) {
        ++asked;
        return false;
    });
    EXPECT_TRUE(flow.run(*document));
    // Makes sure there were reports at all: shown would be true without any, and last() needs an
    // entry.
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(shown);
    EXPECT_EQ(texts.last(), QStringLiteral("Generating question #5 of 5..."));
    EXPECT_EQ(set->questionCount(), 5);
    // A window object may still exist after the run, so only one that is still visible counts as
    // left over.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("MProgressWindow") && w->isVisible());
}

} // namespace test_pageview
