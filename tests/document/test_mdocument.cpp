// The document: construction and reset, paper and page measures, refused margins, signals,
// numbering, grouping, hit tests and the set-wide operations.
#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "framework/mpagecontext.h"
#include "framework/mreadonlygenerator.h"

#include "fixedtopic.h"

#include <gtest/gtest.h>

namespace test_mdocument {

using documenttest::addFixedSet;

// Drives a document through its public calls and checks the state it reports afterwards. Each test
// gets a document freshly reset from default preferences, and the preferences are restored at the
// end because they are shared by the whole process. Sets come from addFixedSet, whose question
// sizes are known in advance. Lengths are in twips, 1440 to the inch, with y running negative down
// the page.
class MDocumentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        preferences().setDefaults();
        document.resetToNew();
    }
    void TearDown() override { preferences().setDefaults(); }
    MDocument document;
};

TEST_F(MDocumentTest, ConstructionAndReset)
{
    // Not reset on purpose: this one shows the bare constructor's values, such as 0 columns, which
    // resetToNew later turns into 2.
    MDocument fresh;
    EXPECT_EQ(fresh.pageSize(), 30);
    EXPECT_EQ(fresh.paperWidthMm(), -1.0);
    EXPECT_EQ(fresh.numColumns(), 0);
    // A paper never set gives a negative page: the cursor keeps its default area.
    const MPageLayoutCursor cursor = fresh.makeLayoutCursor();
    EXPECT_EQ(cursor.pageSize(), MIntPoint(11520, 15120));
    EXPECT_EQ(cursor.margins(), MIntRect(720, 720, 720, 720));

    // Changed after construction, so the values checked below show that resetToNew reads the
    // preferences at the time of the call.
    preferences().DefaultPageSize = 0;
    preferences().Margins = MIntRect(500, 600, 700, 800);
    fresh.resetToNew();
    EXPECT_EQ(fresh.pageSize(), 0);
    EXPECT_EQ(fresh.paperWidthMm(), 210.0);
    EXPECT_EQ(fresh.margins(), MIntRect(500, 600, 700, 800));
    EXPECT_EQ(fresh.numColumns(), 2);
    EXPECT_EQ(fresh.startNumber(), 1);
    EXPECT_TRUE(fresh.answersRevealed());
    EXPECT_EQ(fresh.pageCount(), 1);
    EXPECT_TRUE(fresh.heading() == defaultHeading());
}

TEST_F(MDocumentTest, PaperSizesInMillimetres)
{
    struct Case
    {
        int code;
        double width;
        double height;
    };
    // 4 is Executive (7.5 x 10 in), whose size comes from Qt's table.
    const Case cases[] = {{2, 215.9, 279.4}, {0, 210.0, 297.0}, {3, 215.9, 355.6}, {4, 190.5, 254.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        document.setPageSize(c.code);
        EXPECT_NEAR(document.paperWidthMm(), c.width, 0.01);
        EXPECT_NEAR(document.paperHeightMm(), c.height, 0.01);
    }
}

TEST_F(MDocumentTest, PrintableAreaAndColumnWidthsFollowPaperMarginsAndOrientation)
{
    document.setPageSize(2);
    // The margins are left, top, right and bottom. The width left is 12240 - 972 - 720 = 10548 and
    // the height 15840 - 576 - 432 = 14832.
    ASSERT_TRUE(document.setMargins(MIntRect(972, 576, 720, 432)));
    EXPECT_EQ(document.pageSizeTwips(), MIntPoint(12240, 15840));
    EXPECT_EQ(document.printableSize(), MIntPoint(10548, 14832));
    // The corners follow from the margins: 972 + 10548 = 11520 and -576 - 14832 = -15408.
    EXPECT_EQ(document.printableRect(), MIntRect(972, -576, 11520, -15408));
    // Half of 10548 is 5274, and both question widths are 1152 less than their column: 5274 - 1152
    // = 4122 and 10548 - 1152 = 9396.
    EXPECT_EQ(document.twoColumnQuestionWidth(), 4122);
    EXPECT_EQ(document.oneColumnQuestionWidth(), 9396);
    struct Case
    {
        int ask;
        int column;
    };
    // The cursor widens a request to the narrowest column that holds it: 3000 fits a third (3516),
    // 4320 needs a half (5274), and 11000 exceeds the full width and is cut to 10548.
    for (const Case& c : {Case {4320, 5274}, Case {3000, 3516}, Case {11000, 10548}}) {
        MPageLayoutCursor cursor = document.makeLayoutCursor();
        MIntPoint size(c.ask, 100), position;
        cursor.place(size, position, MPageLayoutCursor::AutomaticColumns);
        EXPECT_EQ(size.x, c.column) << c.ask;
    }
    document.setPageSize(0);
    document.setOrientation(1);
    // A4 turned on its side: 297 mm is 16838 twips and 210 mm is 11906, both rounded.
    EXPECT_EQ(document.pageSizeTwips(), MIntPoint(16838, 11906));
}

TEST_F(MDocumentTest, MarginsThatLeaveNoPrintableAreaAreRefused)
{
    document.setPageSize(2);
    const MIntRect before = document.margins();
    // In turn: 240 twips of width left, side margins fine but 16000 taken from a height of 15840,
    // a negative margin, and a right margin as wide as the paper.
    for (const MIntRect& bad : {MIntRect(6000, 720, 6000, 720), MIntRect(720, 8000, 720, 8000),
             MIntRect(-1, 720, 720, 720), MIntRect(720, 720, 12240, 720)}) {
        EXPECT_FALSE(document.setMargins(bad));
        EXPECT_EQ(document.margins(), before);
    }
    // Exactly the minimum printable width is allowed.
    EXPECT_TRUE(document.setMargins(MIntRect(5400, 720, 12240 - 5400 - 1440, 720)));
}

TEST_F(MDocumentTest, EveryPageChangeClearsTheQuestionLayouts)
{
    addFixedSet(document, "Solve.", 2, 1000);
    auto* q = document.setAt(0)->questionAt(0);
    // Each entry has to set a value that differs from the current one, because setting the same
    // value keeps the layouts.
    const std::function<void()> changes[] = {
        [this] { document.setPageSize(3); },
        [this] { document.setOrientation(1); },
        [this] { document.setMargins(MIntRect(1000, 1000, 1000, 1000)); },
        [this] { document.setNumColumns(1); },
    };
    for (const auto& change : changes) {
        // Measuring without a painter makes the layout valid again, so each change is tested from
        // a valid state.
        q->paintQuestion(nullptr, MIntPoint(), true, true, false);
        ASSERT_TRUE(q->isLayoutValid());
        change();
        EXPECT_FALSE(q->isLayoutValid());
    }
    // A change to the same value keeps the cache.
    q->paintQuestion(nullptr, MIntPoint(), true, true, false);
    document.setPageSize(document.pageSize());
    document.setNumColumns(document.numColumns());
    EXPECT_TRUE(q->isLayoutValid());
}

TEST_F(MDocumentTest, PageContextFollowsTheDocument)
{
    // Installed before the changes, so the values below show that the context follows the document
    // instead of keeping a snapshot.
    document.installPageContext();
    document.setPageSize(2);
    document.setMargins(MIntRect(720, 720, 720, 720));
    document.setNumColumns(1);
    EXPECT_EQ(currentPageContext().numColumns(), 1);
    EXPECT_EQ(currentPageContext().printableSize(), MIntPoint(10800, 14400));
    document.setNumColumns(2);
    EXPECT_EQ(choiceAreaWidth(), 4320);
    // The current context is global and this document ends with the test, so it must be cleared or
    // later tests would reach a destroyed document.
    setCurrentPageContext(nullptr);
}

TEST_F(MDocumentTest, SetModifiedAnnouncesPaperChangesOnce)
{
    // Done before the signals are connected, so nothing it emits ends up in the recorded order.
    document.setModified(false);
    // Order of the signals: "p" for paperChanged, "c" for changed.
    std::string order;
    QObject::connect(&document, &MDocument::changed, [&order] { order += 'c'; });
    QObject::connect(&document, &MDocument::paperChanged, [&order] { order += 'p'; });
    document.setOrientation(1);
    document.setModified(true);
    EXPECT_EQ(order, "pc");
    document.setModified(true);
    // The paper has not changed since the last call, so only another "c" is added.
    EXPECT_EQ(order, "pcc");
    EXPECT_TRUE(document.isModified());
    document.setModified(false);
    // Clearing the modified flag is announced through changed as well.
    EXPECT_EQ(order, "pccc");
    EXPECT_FALSE(document.isModified());
}

TEST_F(MDocumentTest, ColumnsAcceptOnlyOneOrTwoAndOnlyChanges)
{
    EXPECT_FALSE(document.setNumColumns(3));
    EXPECT_FALSE(document.setNumColumns(0));
    // Two is a valid count but already the current one; the result tells whether something
    // changed.
    EXPECT_FALSE(document.setNumColumns(2));
    EXPECT_TRUE(document.setNumColumns(1));
    EXPECT_EQ(document.numColumns(), 1);
}

TEST_F(MDocumentTest, RenumberingSkipsSetsWithoutNumberedQuestions)
{
    document.setStartNumber(5);
    MFixedTopic* a = addFixedSet(document, "A", 3, 500);
    MFixedTopic* b = addFixedSet(document, "B", 0, 500);
    MFixedTopic* c = addFixedSet(document, "C", 2, 500);
    document.renumberQuestions();
    // Set A takes 5, 6 and 7. The empty set B is given 8 but uses no number, so C starts at 8 too
    // and its second question is 9.
    EXPECT_EQ(a->startNumber(), 5);
    EXPECT_EQ(b->startNumber(), 8);
    EXPECT_EQ(c->startNumber(), 8);
    EXPECT_EQ(c->questionAt(1)->number(), 9);
    EXPECT_EQ(document.questionByNumber(7), a->questionAt(2));
    EXPECT_EQ(document.questionByNumber(42), nullptr);
    EXPECT_EQ(document.generatorOf(c->questionAt(0)), c);
}

TEST_F(MDocumentTest, GroupingIsStableByStandardDirections)
{
    MFixedTopic* x1 = addFixedSet(document, "X", 1, 500);
    MFixedTopic* y1 = addFixedSet(document, "Y", 1, 500);
    MFixedTopic* x2 = addFixedSet(document, "X", 1, 500);
    MFixedTopic* z1 = addFixedSet(document, "Z", 1, 500);
    MFixedTopic* y2 = addFixedSet(document, "Y", 1, 500);
    document.groupSimilarSets();
    // Each group stands where its directions first appeared, and sets inside a group keep their
    // order: X Y X Z Y becomes X X Y Y Z.
    const MGenerator* expected[] = {x1, x2, y1, y2, z1};
    ASSERT_EQ(document.setCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(document.setAt(i), expected[i]) << i;
}

TEST_F(MDocumentTest, NeutralValuesOfAnEmptyDocument)
{
    EXPECT_EQ(document.totalQuestionCount(), 0);
    EXPECT_EQ(document.nonEmptySetCount(), 0);
    EXPECT_EQ(document.commonQuestionSpace(), -1);
    // With no questions there is none of another format, so the answer is true, while the common
    // space has no value to give and reports -1.
    EXPECT_TRUE(document.allQuestionsHaveFormat(MQuestion::MultipleChoice));
    EXPECT_FALSE(document.hasReadOnlySets());
    EXPECT_EQ(document.questionByNumber(1), nullptr);
}

TEST_F(MDocumentTest, SetWideOperations)
{
    addFixedSet(document, "A", 2, 500);
    addFixedSet(document, "B", 0, 500);
    addFixedSet(document, "C", 1, 500);
    EXPECT_EQ(document.totalQuestionCount(), 3);
    EXPECT_EQ(document.nonEmptySetCount(), 2);
    document.setSpacing(700);
    EXPECT_EQ(document.commonQuestionSpace(), 700);
    // Index 2 is set C, as the empty set B still takes a place. One differing question is enough
    // to end the common space.
    document.setAt(2)->questionAt(0)->setSpace(100);
    EXPECT_EQ(document.commonQuestionSpace(), -1);
    document.setAnswerFormat(7);
    EXPECT_TRUE(document.allQuestionsHaveFormat(MQuestion::FreeResponse));
    document.setAnswerFormat(MQuestion::MultipleChoice);
    EXPECT_TRUE(document.allQuestionsHaveFormat(MQuestion::MultipleChoice));
    // The return value is the new state: answers start revealed, so the first call gives false and
    // the second true.
    EXPECT_TRUE(document.toggleAnswers() == false);
    EXPECT_FALSE(document.setAt(0)->answersRevealed());
    EXPECT_TRUE(document.toggleAnswers());
    EXPECT_TRUE(document.setAt(0)->questionAt(0)->answersRevealed());
}

TEST_F(MDocumentTest, DirectionsHitSkipsRepeatedDirectionsAcrossEmptySets)
{
    MFixedTopic* a = addFixedSet(document, "Same", 1, 500);
    MFixedTopic* empty = addFixedSet(document, "Other", 0, 500);
    MFixedTopic* b = addFixedSet(document, "Same", 1, 500);
    (void)empty;
    // Both boxes claim the same spot: only the first set can be hit, the second repeats it.
    a->directionsBox() = MPlacedBox {720, -720, 1000, 500, 1};
    b->directionsBox() = MPlacedBox {720, -720, 1000, 500, 1};
    MIntRect box;
    MGenerator* hit = nullptr;
    // The point is the box's far corner, so the edges count as inside.
    EXPECT_TRUE(document.directionsHit(1, MIntPoint(1720, -1220), box, &hit));
    EXPECT_EQ(hit, a);
    EXPECT_EQ(box, MIntRect(720, -720, 1720, -1220));
    // With the first box gone, the second still covers the point but must not be hit: its
    // directions repeat the first set's, and the empty set between them does not break the
    // repetition.
    a->directionsBox() = MPlacedBox {};
    EXPECT_FALSE(document.directionsHit(1, MIntPoint(800, -800), box, &hit));
    EXPECT_FALSE(document.directionsHit(2, MIntPoint(800, -800), box, &hit));
}

TEST_F(MDocumentTest, ChangeDirectionsWithoutAskingRunsAlongTheSharedRun)
{
    MFixedTopic* a = addFixedSet(document, "Old", 1, 500);
    MFixedTopic* b = addFixedSet(document, "Old", 0, 500);
    MFixedTopic* c = addFixedSet(document, "Old", 1, 500);
    MFixedTopic* d = addFixedSet(document, "Other", 1, 500);
    MFixedTopic* e = addFixedSet(document, "Old", 1, 500);
    EXPECT_FALSE(document.changeDirections(a, CString("Old"), CString("Old"), [] { return true; }));
    // The run covers a, b and c, with the empty b included. The different directions of d end it,
    // so e keeps the old text although it matches.
    EXPECT_TRUE(document.changeDirections(a, CString("Old"), CString("New"), [] { return true; }));
    for (MGenerator* s :
        {static_cast<MGenerator*>(a), static_cast<MGenerator*>(b), static_cast<MGenerator*>(c)})
        EXPECT_EQ(s->effectiveDirections(), CString("New"));
    EXPECT_EQ(d->effectiveDirections(), CString("Other"));
    EXPECT_EQ(e->effectiveDirections(), CString("Old"));
}

TEST_F(MDocumentTest, RegenerateAllReplacesEveryQuestionButReadOnlyOnes)
{
    // With no sets there is nothing to regenerate, which is reported as false.
    EXPECT_FALSE(document.regenerateAll());
    MFixedTopic* a = addFixedSet(document, "A", 3, 500);
    MFixedTopic* empty = addFixedSet(document, "B", 0, 500);
    auto* readOnly = new MReadOnlyGenerator;
    document.appendSet(readOnly);
    a->questionAt(1)->setSpace(1234);
    // Copied beforehand, because regenerating replaces the question it came from.
    const auto oldKey = a->questionAt(0)->duplicateKey();
    EXPECT_TRUE(document.regenerateAll());
    ASSERT_EQ(a->questionCount(), 3);
    EXPECT_EQ(empty->questionCount(), 0);
    EXPECT_NE(a->questionAt(0)->duplicateKey(), oldKey);
    // Each position keeps its space.
    int spaced = 0;
    // Exactly one question may have 1234, so the space was neither lost nor spread to the others.
    for (int i = 0; i < 3; ++i)
        spaced += a->questionAt(i)->space() == 1234 ? 1 : 0;
    EXPECT_EQ(spaced, 1);
    EXPECT_FALSE(document.onlyCustomOrReadOnlySets());
    // Taking a set out hands it to the caller, so it is deleted here. It must leave the document
    // first, or the document would keep a pointer to a deleted set.
    document.takeSet(a);
    document.takeSet(empty);
    delete a;
    delete empty;
    EXPECT_TRUE(document.onlyCustomOrReadOnlySets());
}

} // namespace test_mdocument
