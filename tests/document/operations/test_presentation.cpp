// The presentation view and its panes, headless.
#include "spacedtopic.h"

#include "document/mdocument.h"
#include "document/presentation/mpresentationview.h"
#include "document/presentation/mpresentationviewwidget.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>

#include <gtest/gtest.h>

namespace test_presentation {

// Each test starts from a document with set A of three questions and set B of two, numbered 1 to 5
// and labelled A1, A2, A3, B1, B2. Views are built inside the tests, after any settings they
// depend on have been stored.
class PresentationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The settings path is static state shared by the views, so it must point into the
        // temporary folder before a test builds one. Otherwise a view would read and write
        // settings outside the test.
        MPresentationView::setSettingsFile(settingsPath());
        document.resetToNew();
        a = opstest::addSet(document, "A", "Solve.", 3);
        b = opstest::addSet(document, "B", "Graph.", 2);
    }
    void TearDown() override { MPresentationView::setSettingsFile(QString()); }
    QString settingsPath() const { return dir.filePath(QStringLiteral("view.ini")); }
    void store(const QString& key, const QVariant& value)
    {
        // The QSettings object goes out of scope here and writes its changes to the file, so a
        // view built after this call finds them. A view that already exists is not told.
        QSettings s(settingsPath(), QSettings::IniFormat);
        s.setValue(QStringLiteral("Isolate/") + key, value);
    }
    QString labelIn(MPresentationView& view, int slot) const
    {
        // An empty pane holds a null question. The cast then gives null as well, and the result is
        // an empty string, the same as for a question of another type.
        auto* q = dynamic_cast<MSpacedQuestion*>(view.paneOfSlot(slot)->question());
        return q ? q->label.toQString() : QString();
    }
    int visibleFrames(const MPresentationView& view) const
    {
        int n = 0;
        // isHidden() tells whether the frame itself was hidden. isVisible() would also depend on
        // the window being on screen, which these headless tests don't arrange.
        for (int i = 0; i < 4; ++i)
            n += view.frame(i)->isHidden() ? 0 : 1;
        return n;
    }

    // Declared before the document, so the folder is removed after the document is destroyed.
    QTemporaryDir dir;
    MDocument document;
    MGenerator* a = nullptr;
    MGenerator* b = nullptr;
};

TEST_F(PresentationTest, LayoutsShowOneToFourPanes)
{
    MPresentationView view(&document, nullptr, 0);
    // A start number of 0 opens the view at question 1.
    EXPECT_EQ(view.firstNumber(), 1);
    const struct
    {
        // Setups 1 and 2 both show two panes and differ in arrangement, so the checked action
        // tells them apart. Setup 7 also shows four panes but belongs to none of the five actions,
        // hence the null name.
        int setup;
        int panes;
        const char* checked;
    } rows[] = {{0, 1, "actionShowOneQuestion"}, {1, 2, "actionShowTwoQuestionsLeftRight"},
        {2, 2, "actionShowTwoQuestionsTopBottom"}, {3, 3, "actionShowThreeQuestions"},
        {4, 4, "actionShowFourQuestions"}, {7, 4, nullptr}};
    for (const auto& row : rows) {
        view.setProblemSetup(row.setup);
        EXPECT_EQ(visibleFrames(view), row.panes) << row.setup;
        EXPECT_EQ(view.slotsInUse(), row.panes);
        // All five actions are looked at for every row, so an action left checked from the
        // previous layout fails too. The null test comes first so that row 7 expects false
        // everywhere.
        for (const char* name : {"actionShowOneQuestion", "actionShowTwoQuestionsLeftRight",
                 "actionShowTwoQuestionsTopBottom", "actionShowThreeQuestions", "actionShowFourQuestions"})
            EXPECT_EQ(view.action(name)->isChecked(), row.checked && QByteArray(name) == row.checked) << name;
        // Slots fill in question order and run on across sets: with four panes, slot 3 holds B1,
        // the first question of the second set.
        for (int slot = 0; slot < row.panes; ++slot)
            EXPECT_EQ(labelIn(view, slot), QStringList({"A1", "A2", "A3", "B1"}).value(slot)) << row.setup;
    }
    view.close();
    QSettings s(settingsPath(), QSettings::IniFormat);
    // The last row leaves setup 7, and that number must be in the file once the view is closed. It
    // is kept as given, not turned into 4 for its pane count.
    EXPECT_EQ(s.value(QStringLiteral("Isolate/N-up")).toInt(), 7);
}

TEST_F(PresentationTest, NavigationStepsOneQuestion)
{
    // Setup 4 has to be stored before the view is built, as the constructor is what picks it up.
    // The four slots then start with questions 1 to 4.
    store(QStringLiteral("N-up"), 4);
    MPresentationView view(&document, nullptr, 1);
    EXPECT_FALSE(view.action("actionPrevious")->isEnabled());
    view.action("actionNext")->trigger();
    EXPECT_EQ(labelIn(view, 0), QStringLiteral("A2"));
    // Next moves the window by one question, not by a page of four: slots 0 to 3 now hold 2 to 5,
    // and number 5 is B2.
    EXPECT_EQ(labelIn(view, 3), QStringLiteral("B2"));
    view.jumpTo(5);
    EXPECT_EQ(view.firstNumber(), 5);
    EXPECT_FALSE(view.action("actionNext")->isEnabled());
    // With question 5 in slot 0 nothing follows it, so the remaining slots are empty instead of
    // wrapping round to question 1.
    EXPECT_EQ(view.paneOfSlot(1)->question(), nullptr);
    // There is no question 9. The view stays at 5, which is both the current and the last number,
    // so this does not tell ignoring from clamping.
    view.jumpTo(9);
    EXPECT_EQ(view.firstNumber(), 5);
    EXPECT_TRUE(view.action("actionJump")->isEnabled());

    MDocument single;
    single.resetToNew();
    opstest::addSet(single, "S", "Solve.", 1);
    MPresentationView alone(&single, nullptr, 1);
    EXPECT_FALSE(alone.action("actionJump")->isEnabled());
    EXPECT_FALSE(alone.action("actionNext")->isEnabled());
}

TEST_F(PresentationTest, RegenerateThenDiscardReplaceOrAdd)
{
    store(QStringLiteral("N-up"), 1);
    const struct
    {
        // The rows share one document, so their order matters. Discard and replace keep five
        // questions, and add comes last because its two candidates, one for each pane, raise the
        // total to seven.
        const char* action;
        int total;
        bool replaced;
        bool modified;
    } rows[] = {
        {"actionDiscard", 5, false, false}, {"actionReplace", 5, true, true}, {"actionAdd", 7, false, true}};
    for (const auto& row : rows) {
        // The replace row leaves the document modified, so the flag is cleared for each row.
        // Otherwise a later row would see the change made by an earlier one.
        document.setModified(false);
        MPresentationView view(&document, nullptr, 1);
        const QString before0 = labelIn(view, 0);
        const QString before1 = labelIn(view, 1);
        ASSERT_TRUE(view.action("actionRegenerate")->isEnabled());
        view.action("actionRegenerate")->trigger();
        EXPECT_TRUE(view.showingCandidates());
        ASSERT_NE(view.candidate(0), nullptr);
        ASSERT_NE(view.candidate(1), nullptr);
        EXPECT_EQ(view.paneOfSlot(0)->question(), view.candidate(0));
        // A candidate carries the number of the question it stands in for, so the pane in slot 1
        // still shows number 2.
        EXPECT_EQ(view.candidate(1)->number(), 2);
        // The label is copied now because the candidate is gone from the view after the action. It
        // cannot equal A1 by chance: generated labels end in a running key, and the fixture has
        // already used up at least five of them.
        const QString made0 = static_cast<MSpacedQuestion*>(view.candidate(0))->label.toQString();
        view.action(row.action)->trigger();
        EXPECT_FALSE(view.showingCandidates()) << row.action;
        EXPECT_EQ(view.candidate(0), nullptr);
        EXPECT_EQ(document.totalQuestionCount(), row.total) << row.action;
        EXPECT_EQ(document.isModified(), row.modified) << row.action;
        EXPECT_EQ(labelIn(view, 0), row.replaced ? made0 : before0) << row.action;
        // A replaced question has a new label in slot 1 too, so the old one is compared just for
        // discard and add.
        if (!row.replaced)
            EXPECT_EQ(labelIn(view, 1), before1);
        view.close();
    }
}

TEST_F(PresentationTest, ClosingGivesTheDocumentItsAnswersFlagBackAndDropsCandidates)
{
    document.setAnswersRevealed(false);
    // Auto-hide is turned off so that it cannot clear the answers before the flag is checked.
    store(QStringLiteral("AutoHideAnswer"), 0);
    {
        MPresentationView view(&document, nullptr, 1);
        view.action("actionShowAnswers")->setChecked(true);
        EXPECT_EQ(view.paneOfSlot(0)->answersShown(), 1);
        // A paint sets the question's own flag.
        view.paneOfSlot(0)->resize(800, 600);
        // grab() renders the widget without showing it, which is enough to run its paint code. The
        // pane needs a real size first.
        view.paneOfSlot(0)->grab();
        EXPECT_TRUE(a->questionAt(0)->answersRevealed());
        // The view is closed with candidates still pending, neither added nor discarded, and the
        // total of five below shows that they did not slip into the document.
        view.action("actionRegenerate")->trigger();
        view.close();
        EXPECT_EQ(view.candidate(0), nullptr);
    }
    EXPECT_FALSE(document.answersRevealed());
    EXPECT_FALSE(a->questionAt(0)->answersRevealed());
    EXPECT_EQ(document.totalQuestionCount(), 5);
}

TEST_F(PresentationTest, AutoHideWinsOverStoredAnswersAndHidesOnNavigation)
{
    store(QStringLiteral("AutoHideAnswer"), 1);
    // The two stored settings contradict each other: one asks for answers to be shown at the
    // start, the other for hiding them. Hiding wins.
    store(QStringLiteral("PrintAnswer"), 1);
    MPresentationView view(&document, nullptr, 1);
    EXPECT_FALSE(view.action("actionShowAnswers")->isChecked());
    view.action("actionShowAnswers")->setChecked(true);
    view.action("actionNext")->trigger();
    EXPECT_FALSE(view.action("actionShowAnswers")->isChecked());
    // Each step below checks the action again first, since the step before it may have cleared it.
    // Moving on and regenerating hide the answers, while discarding leaves them shown.
    view.action("actionShowAnswers")->setChecked(true);
    view.action("actionRegenerate")->trigger();
    EXPECT_FALSE(view.action("actionShowAnswers")->isChecked());
    view.action("actionShowAnswers")->setChecked(true);
    view.action("actionDiscard")->trigger();
    EXPECT_TRUE(view.action("actionShowAnswers")->isChecked());
}

TEST_F(PresentationTest, ZoomFollowsTheSliderWithinItsRange)
{
    MPresentationView view(&document, nullptr, 1);
    EXPECT_EQ(view.paneOfSlot(0)->zoom(), 219);
    view.zoomSlider()->setValue(24);
    EXPECT_EQ(view.paneOfSlot(0)->zoom(), 508);
    // A slider bounds the value to its own range, so 30 ends at the same zoom as 24.
    view.zoomSlider()->setValue(30);
    EXPECT_EQ(view.paneOfSlot(0)->zoom(), 508);
}

TEST_F(PresentationTest, ToolbarIconsFollowTheIconSizePreference)
{
    MPreferences& prefs = MPreferences::instance();
    const int kept = prefs.LargeToolbarIcons;
    for (const int large : {1, 0}) {
        SCOPED_TRACE(large);
        // The preference is set before the view is built, and each size gets a view of its own.
        prefs.LargeToolbarIcons = large;
        MPresentationView view(&document, nullptr, 1);
        auto* bar = view.findChild<QToolBar*>(QStringLiteral("toolBar"));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->iconSize(), prefs.toolbarIconSize(view.devicePixelRatioF()));
        // The line above ties the bar to the preference's own calculation; this one pins the
        // actual sizes, so a change in that calculation is noticed as well.
        EXPECT_EQ(bar->iconSize(), large ? QSize(30, 30) : QSize(16, 16));
    }
    prefs.LargeToolbarIcons = kept;
}

TEST_F(PresentationTest, PanePaintsAndComparesTruthValues)
{
    MPresentationViewWidget pane;
    pane.resize(600, 400);
    const QImage blank = pane.grab().toImage();
    // A pane without a question still paints, and its centre is plain white.
    EXPECT_EQ(blank.pixelColor(300, 200), QColor(Qt::white));
    pane.showAnswers(1);
    // The value 2 is not taken over; the pane keeps 1.
    pane.showAnswers(2);
    EXPECT_EQ(pane.answersShown(), 1);
    // Zero is no usable zoom, and the pane falls back to 100.
    pane.setZoom(0);
    EXPECT_EQ(pane.zoom(), 100);
    pane.setQuestion(a->questionAt(0));
    pane.setDirections(CString("Solve."));
    pane.showLines(1);
    pane.setZoom(508);
    EXPECT_FALSE(pane.grab().isNull());
    pane.setQuestion(nullptr);
}

namespace {
// Runs of rows with ink, top to bottom: the lines of a question's text.
int inkBands(const QImage& image)
{
    // A band is counted on the row where ink begins after a row without any. Rows reading blank,
    // ink, ink, blank, ink give 2. Lines of text that touch would count as one band.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        bands += ink && !inBand ? 1 : 0;
        inBand = ink;
    }
    return bands;
}
} // namespace

// At the opening zoom a question wider or taller than its pane is painted smaller until its ink
// ends inside the pane: no table is cut at the pane's right edge, no chart at its foot.
TEST_F(PresentationTest, AWideOrTallQuestionIsFittedToItsPane)
{
    const CString words("Each of the many words of this long problem goes on a line of its own here.");
    struct Case
    {
        const char* what;
        // A width of 600 twips is 30 points, narrow enough to break the sentence into many short
        // lines.
        int wrap; // twips; 0: one line
        bool wide;
    };
    for (const Case& c : {Case {"wide", 0, true}, Case {"tall", 600, false}}) {
        MExpQuestion q;
        MMathList problem;
        if (c.wrap > 0)
            problem.setBracketText(words, c.wrap, nullptr);
        else
            problem = MMathList(MMathObject(CString(QByteArray(48, 'w').constData())));
        q.setProblem(problem);
        q.setChoice(0, MMathObject(CString("12")), true);
        q.setAnswerFormat(MQuestion::FreeResponse);
        q.setNumber(1);
        MPresentationViewWidget pane;
        pane.resize(600, 300);
        pane.setZoom(219);
        pane.setQuestion(&q);
        const QImage image = pane.grab().toImage();
        // Counts dark pixels in a rectangle whose right and bottom edges are excluded, with the
        // same threshold as inkBands, so pale edge smoothing is not ink.
        auto inkIn = [&image](int left, int top, int right, int bottom) {
            int n = 0;
            for (int x = left; x < right; ++x)
                for (int y = top; y < bottom; ++y)
                    n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            return n;
        };
        // The sizes come from the image, not the widget, because a grabbed image is measured in
        // device pixels. At 600 by 300 the strips checked next are columns 597 to 599 and rows 297
        // to 299.
        const int w = image.width();
        const int h = image.height();
        EXPECT_EQ(inkIn(w - 3, 0, w, h), 0) << c.what;
        EXPECT_EQ(inkIn(0, h - 3, w, h), 0) << c.what;
        // The whole question is there, not shrunk beyond need: across, it reaches the last
        // quarter; down, it shows every line a pane with room for all of them shows.
        if (c.wide) {
            EXPECT_GT(inkIn(w * 3 / 4, 0, w - 3, h), 0) << c.what;
        } else {
            // This pane is tall enough to need no fitting in height. Its zoom is left at its
            // initial value, as the number of bands is compared and not their size.
            MPresentationViewWidget roomy;
            roomy.resize(600, 3000);
            roomy.setQuestion(&q);
            EXPECT_EQ(inkBands(image), inkBands(roomy.grab().toImage())) << c.what;
            EXPECT_GT(inkIn(0, h * 3 / 4, w, h - 3), 0) << c.what;
        }
        // Fitting affects the painting alone; the zoom that was set is still reported.
        EXPECT_EQ(pane.zoom(), 219);
        pane.setQuestion(nullptr);
    }
}

} // namespace test_presentation
