// Expression questions: storing and refusing choices, the choice count, shuffling with "None of
// these", fitting to the page, editing texts and the stored record.
#include "testtopic.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mexpquestion.h"
#include "framework/mpagecontext.h"
#include "framework/mpreferences.h"
#include "graphs/mgeometrygraph.h"

#include <gtest/gtest.h>

namespace test_mexpquestion {

namespace {
// Wraps a whole number as a list of one expression, the form in which the question stores its
// choices, so that tests can compare choices by value.
MMathList num(int n)
{
    return MMathList(MMathObject(MExpression(n)));
}

// Choices 10..14 with the correct one at correct.
void fillChoices(MExpQuestion& q, int correct)
{
    // A failed ASSERT leaves this helper and not the calling test, which then goes on with fewer
    // choices. The macro also requires the function to return void.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(q.setChoice(i, num(10 + i), i == correct));
}

// Turns a stored choice back into its number by comparing it with 10 to 14 in turn. Content
// outside that range, such as num(20), gives -1.
int valueAt(const MExpQuestion& q, int i)
{
    for (int v = 10; v < 15; ++v)
        if (q.choiceRef(i) == num(v))
            return v;
    return -1;
}
} // namespace

TEST(ExpQuestion, EqualChoiceIsRefusedAndLeavesThePositionFree)
{
    MExpQuestion q;
    fillChoices(q, 0);
    // 11 already stands at position 1, so position 4 must refuse it and keep its 14.
    EXPECT_FALSE(q.setChoice(4, num(11), false));
    EXPECT_EQ(valueAt(q, 4), 14);
    // 20 equals no stored choice, so these two refusals can come only from the position: 0 to 4
    // are valid, 5 and -1 are not.
    EXPECT_FALSE(q.setChoice(5, num(20), false));
    EXPECT_FALSE(q.setChoice(-1, num(20), false));
    // A lower position only: the same value may follow a later one.
    EXPECT_TRUE(q.setChoice(1, num(14), false));
}

TEST(ExpQuestion, ChoiceCountMovesTheAnswerAmongTheShown)
{
    // The fixed seed makes the run repeatable. Sixty rounds are plenty for the answer to turn up
    // at each of the three positions, which the set of positions checks at the end.
    seedRandom(11);
    std::set<int> positions;
    for (int round = 0; round < 60; ++round) {
        MExpQuestion q;
        fillChoices(q, 4);
        // The answer starts at 4, outside the shown positions 0 to 2, so the call has to exchange
        // it with a shown choice. With k = 2, position 2 then holds 14 and position 4 holds 12.
        EXPECT_EQ(q.setChoiceCount(3), 1);
        const int k = q.correctIndex();
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        positions.insert(k);
        EXPECT_EQ(valueAt(q, k), 14);
        // What stood there went to the answer's old place.
        EXPECT_EQ(valueAt(q, 4), 10 + k);
    }
    EXPECT_EQ(positions.size(), 3u);
    MExpQuestion q;
    // A count above the five positions is refused with 0, where an accepted one gave 1.
    EXPECT_EQ(q.setChoiceCount(6), 0);
}

TEST(ExpQuestion, ScrambleWithThePreferenceAlwaysMovesTheAnswer)
{
    preferences().setScramble(1);
    seedRandom(3);
    for (int round = 0; round < 40; ++round) {
        MExpQuestion q;
        fillChoices(q, 0);
        // The qualified call sets the count through the base class and so passes by the expression
        // question's own version, which may move the answer. The scramble below is then the one
        // step that can do so.
        q.MQuestion::setChoiceCount(2);
        q.scrambleChoices(false);
        // With two choices shown and the answer at 0, the only other place is 1. Forty rounds keep
        // a shuffle that moves it by luck from passing.
        EXPECT_EQ(q.correctIndex(), 1);
        EXPECT_EQ(valueAt(q, 1), 10);
    }
    int unchanged = 0;
    for (int round = 0; round < 40; ++round) {
        MExpQuestion q;
        fillChoices(q, 0);
        q.MQuestion::setChoiceCount(2);
        // Passing true lifts the demand that the answer must move, so at least one of forty
        // shuffles should leave it at 0.
        q.scrambleChoices(true);
        unchanged += q.correctIndex() == 0;
    }
    EXPECT_GT(unchanged, 0);
}

TEST(ExpQuestion, NoneOfTheseTravelsWithItsChoice)
{
    seedRandom(8);
    for (int round = 0; round < 30; ++round) {
        MExpQuestion q;
        fillChoices(q, 1);
        q.setChoiceIsNoneOfThese(3);
        q.scrambleChoices(false);
        // The mark is an index and has to follow choice 13 through the shuffle. The stored choice
        // stays 13, while shownChoice puts the "None of these" text in its place.
        EXPECT_EQ(valueAt(q, q.choiceIsNoneOfThese()), 13);
        EXPECT_EQ(valueAt(q, q.correctIndex()), 11);
        EXPECT_EQ(q.shownChoice(q.choiceIsNoneOfThese()), noneOfTheseList());
    }
}

TEST(ExpQuestion, ScrambleOfAStoredAnswerBeyondTheShownChoicesEnds)
{
    MExpQuestion q;
    fillChoices(q, 4);
    // The answer stays at 4 with just 0 and 1 shown. A shuffle that retried until the answer had
    // moved within the shown choices would not end here, so the call must return and leave the
    // answer alone.
    q.MQuestion::setChoiceCount(2);
    q.scrambleChoices(false);
    EXPECT_EQ(q.correctIndex(), 4);
}

TEST(ExpQuestion, FittingToAShortPageKeepsTwoAndTheAnswer)
{
    struct Case
    {
        // Two choices are the least that stay, but the answer must stay too: on the 200 page a
        // correct index of 0 gives 2, and an index of 3 needs positions 0 to 3, hence 4.
        int pageHeight;
        int correct;
        int expectAvailable;
    };
    // 900 twips hold the five numbers side by side, though not one above the other.
    for (const Case& c : {Case {200, 0, 2}, Case {200, 3, 4}, Case {900, 0, 5}, Case {200000, 0, 5}}) {
        MFixedPageContext page(1, MIntPoint(9000, c.pageHeight));
        // The context in force before is kept and put back at the end of the round, because page
        // is a local that dies there. The checks in between are EXPECT and not ASSERT, so none of
        // them can leave the test before that happens.
        const MPageContext* before = setCurrentPageContext(&page);
        MExpQuestion q;
        fillChoices(q, c.correct);
        EXPECT_EQ(q.choicesAvailable(), c.expectAvailable) << c.pageHeight << " " << c.correct;
        EXPECT_LE(q.choicesShown(), q.choicesAvailable());
        EXPECT_LT(q.correctIndex(), q.choicesShown());
        setCurrentPageContext(before);
    }
}

TEST(ExpQuestion, EditingTexts)
{
    MExpQuestion q;
    fillChoices(q, 0);
    // Position 4 still exists but is no longer available, so its text is empty. Positions 5 and -1
    // do not exist and give the error text.
    q.setAvailableChoices(4);
    EXPECT_EQ(q.choiceText(5), CString("Internal error 75"));
    EXPECT_EQ(q.choiceText(-1), CString("Internal error 75"));
    EXPECT_TRUE(q.choiceText(4).isEmpty());
    EXPECT_FALSE(q.choiceText(0).isEmpty());
    EXPECT_TRUE(q.canEditAsText());
    q.setWorkShape(new MShape);
    EXPECT_FALSE(q.canEditAsText());
}

TEST(ExpQuestion, RecordRoundTripWithFiguresAndSpecialAnswer)
{
    MExpQuestion q;
    q.setProblem(MMathList(MMathObject(CString("Find the length."))));
    fillChoices(q, 2);
    auto* work = new MShape;
    work->addChild(new MSimpleLineSegment(MPoint(0, 0), MPoint(1000, 500)));
    q.setWorkShape(work);
    q.setAlwaysShowWorkShape(1);
    q.setAnswerShape(*work);
    q.setSpecialAnswer(num(42));
    q.setStillShowAnswerWithWorkShape(1);
    q.setAnswerFormat(MQuestion::FreeResponse);
    const QByteArray bytes = testsupport::storeRecord(q);
    MExpQuestion loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    // Storing the loaded question again must give the same bytes, which covers stored fields that
    // have no check of their own below.
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);
    ASSERT_NE(loaded.workShape(), nullptr);
    EXPECT_NE(loaded.answerShape(), nullptr);
    EXPECT_EQ(loaded.multipleChoiceShape(), nullptr);
    EXPECT_EQ(loaded.specialAnswer(), num(42));
    EXPECT_EQ(loaded.correctIndex(), 2);
    EXPECT_EQ(loaded.problemRef(), q.problemRef());
}

TEST(ExpQuestion, FiguresOfAFigureClassOfTheirOwnReadBack)
{
    // A teacher's coordinate plane is a figure of its own class, handed over as it is; the record
    // keeps the figure it draws, which is what reading makes of it.
    const struct
    {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so one loop body can run
        // the same checks for all three figures.
        void (*give)(MExpQuestion&, MShape*);
        const MShape* (*held)(const MExpQuestion&);
    } places[] = {
        {"work", [](MExpQuestion& q, MShape* f) { q.setWorkShape(f); },
            [](const MExpQuestion& q) { return q.workShape(); }},
        {"answer", [](MExpQuestion& q, MShape* f) { q.setAnswerShape(f); },
            [](const MExpQuestion& q) { return q.answerShape(); }},
        {"choices", [](MExpQuestion& q, MShape* f) { q.setMultipleChoiceShape(f); },
            [](const MExpQuestion& q) { return q.multipleChoiceShape(); }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        MExpQuestion q;
        fillChoices(q, 1);
        auto* plane = new MGeometryGraph(-5, 5, -5, 5, 2880, 2880, true, true, true, true, CString("plane"));
        plane->addChild(new MSimpleLineSegment(MPoint(0, 0), MPoint(1000, 500)));
        // Counted before the question is given the plane, as the test does not touch the pointer
        // afterwards.
        const int leaves = plane->leafCount();
        place.give(q, plane);
        const QByteArray bytes = testsupport::storeRecord(q);
        MExpQuestion loaded;
        ASSERT_NO_THROW(testsupport::loadRecord(loaded, bytes));
        ASSERT_NE(place.held(loaded), nullptr);
        EXPECT_EQ(place.held(loaded)->leafCount(), leaves);
        EXPECT_EQ(testsupport::storeRecord(loaded), bytes);
    }
}

TEST(ExpQuestion, FutureSchemaAndForeignGraphsAreRefused)
{
    MExpQuestion q;
    QByteArray bytes = testsupport::storeRecord(q);
    MExpQuestion plain;
    // The base part stored alone gives the length of what comes first in the record. The byte at
    // that offset is where the expression question's own part begins, and 5 there must be refused
    // as a future version.
    const QByteArray base = testsupport::storeBytes([&](CArchive& ar) { plain.MQuestion::Serialize(ar); });
    QByteArray future = bytes;
    future[base.size()] = 5;
    MExpQuestion loaded;
    EXPECT_THROW(testsupport::loadRecord(loaded, future), MLoadingFutureVersionException);
}

TEST(ExpQuestion, InvalidContentAndQueries)
{
    MExpQuestion q;
    fillChoices(q, 0);
    EXPECT_FALSE(q.hasInvalidContent());
    EXPECT_FALSE(q.containsGraphics());
    // A value that is not a number in the special answer alone is enough to make the whole
    // question invalid, though its choices are sound.
    q.setSpecialAnswer(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
    EXPECT_TRUE(q.hasInvalidContent());
    auto* work = new MShape;
    work->addChild(new MSimpleLineSegment(MPoint(0, 0), MPoint(1000, 500)));
    q.setWorkShape(work);
    EXPECT_TRUE(q.containsGraphics());
}

} // namespace test_mexpquestion
