/*
 * Drives the restart generator through a toy topic whose failures are set with counters, then
 * compares the counters and the finished question with the retry rules. A question needs a build
 * that neither asks for a restart nor leaves an illegal answer; its wrong positions are then
 * filled from pooled answers, other problems' answers or drawn ones, with duplicates refused. When
 * the draws for a position run out, the whole question starts again. The later tests call the
 * choice pools, the answer format switch and the measurement pools directly.
 */
#include "framework/helpers/mrestartgenerator.h"

#include "drawprobe.h"
#include "expression/mexpression.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mmathobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test_mrestartgenerator {

namespace {

MMathList numberList(int n)
{
    return MMathList(MMathObject(MExpression(n)));
}

// A small topic: "what is a + b" with its sum as the answer. Its wrong answers, its failures and its
// restarts are set from the test.
class SumTopic : public MRestartGenerator
{
public:
    void settingsToDialog() override { ++toDialogCalls; }
    void dialogToSettings() override { }

    void buildProblemAndAnswer(int answerOnly) override
    {
        // Counted before the tests below, so builds is 1 during the first build and the limits
        // read as a number of failing builds.
        ++builds;
        if (answerOnly)
            ++answerOnlyBuilds;
        if (builds <= restartFirstBuilds) {
            // Leaves before anything is drawn or set, so the caller has to look at the flag before
            // it uses the problem or the answer.
            restartRequested = true;
            return;
        }
        const int a = randomInt(1, 9);
        const int b = randomInt(1, 9);
        problem = numberList(a);
        answer = numberList(a + b);
        if (builds <= illegalFirstBuilds) {
            MExpression illegal;
            illegal.clear();
            answer = MMathList(MMathObject(illegal));
        }
        keyKind = 77;
        keyParts[0] = a;
        keyParts[1] = b;
        for (int p : pooled)
            addDeferredChoice(numberList(p));
    }
    void completeQuestion() override { ++completions; }
    void makeWrongAnswer(MMathList& out) override
    {
        ++wrongDraws;
        // Notes which build was current when the first usable wrong answer was asked for, which
        // shows whether a restart came before it.
        if (wrongDraws == correctWrongDraws + 1)
            buildsAtFirstGoodDraw = builds;
        // Handing back the correct answer makes a duplicate that the generator must refuse, which
        // uses up one draw.
        if (wrongDraws <= correctWrongDraws)
            out = answer;
        else
            MRestartGenerator::makeWrongAnswer(out);
    }

    using MRestartGenerator::choiceCount;
    using MRestartGenerator::deferredMode;
    using MRestartGenerator::deferredPercent;
    using MRestartGenerator::wrongAnswerSource;

    int toDialogCalls = 0;
    int builds = 0;
    int answerOnlyBuilds = 0;
    int completions = 0;
    int wrongDraws = 0;
    int restartFirstBuilds = 0;
    int illegalFirstBuilds = 0;
    int correctWrongDraws = 0;
    int buildsAtFirstGoodDraw = 0;
    std::vector<int> pooled;
};

// The shown choices are the correct answer and distinct wrong ones.
void expectDistinctChoices(const MExpQuestion& q, int count)
{
    for (int i = 0; i < count; ++i) {
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_FALSE(q.choiceRef(i).isEmpty()) << "choice " << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(q.choiceRef(i) == q.choiceRef(j)) << i << " and " << j;
    }
    ASSERT_GE(q.correctIndex(), 0);
    ASSERT_LT(q.correctIndex(), count);
}

std::unique_ptr<MExpQuestion> generate(SumTopic& topic)
{
    // The caller owns the returned question. The cast is unchecked and relies on the topic
    // producing an MExpQuestion; null passes through unchanged.
    return std::unique_ptr<MExpQuestion>(static_cast<MExpQuestion*>(topic.generateQuestion()));
}

} // namespace

class RestartGenerator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preferences are one shared instance, so a choice count set by one test would
        // otherwise reach the next.
        MPreferences::instance().reset();
        seedRandom(11);
    }
    void TearDown() override { MPreferences::instance().reset(); }
};

TEST_F(RestartGenerator, ThreeChoicesOfFiveShowThree)
{
    MPreferences::instance().setNumChoices(5);
    SumTopic topic;
    topic.choiceCount = 3;
    for (int round = 0; round < 20; ++round) {
        auto q = generate(topic);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->choicesShown(), 3);
        EXPECT_EQ(q->choicesAvailable(), 3);
        expectDistinctChoices(*q, 3);
        // Positions past the count keep a fresh question's placeholder.
        EXPECT_TRUE(q->choiceRef(3) == MExpQuestion().choiceRef(3));
        EXPECT_TRUE(q->choiceRef(4) == MExpQuestion().choiceRef(4));
        EXPECT_EQ(q->duplicateKey()[0], 77);
        EXPECT_EQ(q->answerFormat(), MQuestion::FreeResponse);
    }
    EXPECT_EQ(topic.completions, 20);
}

TEST_F(RestartGenerator, FiveBuiltFourShown)
{
    MPreferences::instance().setNumChoices(4);
    SumTopic topic;
    topic.multipleChoice = 1;
    auto q = generate(topic);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->choicesShown(), 4);
    // The preference limits what is shown, not what is built: all five positions are filled.
    expectDistinctChoices(*q, 5);
    EXPECT_EQ(q->answerFormat(), MQuestion::MultipleChoice);
}

TEST_F(RestartGenerator, NoWrongAnswersFromSourceTwo)
{
    SumTopic topic;
    topic.wrongAnswerSource = 2;
    auto q = generate(topic);
    ASSERT_TRUE(q);
    const MExpQuestion fresh;
    int filled = 0;
    // A position still equal to a fresh question's placeholder was not filled; only the one with
    // the correct answer should differ.
    for (int i = 0; i < 5; ++i)
        filled += !(q->choiceRef(i) == fresh.choiceRef(i));
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(topic.wrongDraws, 0);
}

TEST_F(RestartGenerator, AnswersOfOtherProblemsAsWrongAnswers)
{
    SumTopic topic;
    topic.wrongAnswerSource = 1;
    auto q = generate(topic);
    ASSERT_TRUE(q);
    expectDistinctChoices(*q, 5);
    // Four wrong positions need at least four extra builds, and more when two sums agree and the
    // repeat is refused.
    EXPECT_GE(topic.answerOnlyBuilds, 4);
    EXPECT_EQ(topic.wrongDraws, 0);
    EXPECT_EQ(q->duplicateKey()[0], 77)
        << "the key of the question, not of a problem built for a wrong answer";
}

TEST_F(RestartGenerator, TwoHundredRefusedDrawsRestartTheQuestion)
{
    SumTopic topic;
    topic.correctWrongDraws = MRestartGenerator::kWrongAnswerDraws;
    auto q = generate(topic);
    ASSERT_TRUE(q);
    EXPECT_EQ(topic.builds, 2);
    // The first build was completed too before its wrong answers ran out, so completeQuestion may
    // run for an attempt that is then dropped.
    EXPECT_EQ(topic.completions, 2);
    // The 201st draw for position 1 belongs to the fresh start.
    EXPECT_EQ(topic.buildsAtFirstGoodDraw, 2);
    EXPECT_GE(topic.wrongDraws, MRestartGenerator::kWrongAnswerDraws + 4);
    expectDistinctChoices(*q, 5);
}

TEST_F(RestartGenerator, RestartsAndIllegalAnswersBuildAgain)
{
    SumTopic topic;
    topic.restartFirstBuilds = 3;
    topic.illegalFirstBuilds = 5;
    auto q = generate(topic);
    ASSERT_TRUE(q);
    // Builds 1 to 3 ask for a restart, 4 and 5 give an illegal answer, and build 6 succeeds. Only
    // that last one reaches completeQuestion.
    EXPECT_EQ(topic.builds, 6);
    EXPECT_EQ(topic.completions, 1);
    EXPECT_FALSE(q->hasInvalidContent());
}

TEST_F(RestartGenerator, ATopicThatNeverCompletesIsRefused)
{
    SumTopic topic;
    topic.restartFirstBuilds = 1 << 30;
    EXPECT_EQ(topic.generateQuestion(), nullptr);
    EXPECT_EQ(topic.completions, 0);
    // Refused through generateOne, so the generation's stall path can take over.
    EXPECT_EQ(topic.generateOne(), nullptr);
}

TEST_F(RestartGenerator, PooledAnswersComeFirst)
{
    SumTopic topic;
    // Sums run from 2 to 18, so these values cannot equal the correct answer.
    topic.pooled = {101, 102, 103, 104, 105};
    // A drawn wrong answer would be the correct one and be refused, so the positions can only fill
    // up from the pool.
    topic.correctWrongDraws = 1 << 30;
    auto q = generate(topic);
    ASSERT_TRUE(q);
    EXPECT_EQ(topic.wrongDraws, 0) << "four pooled answers fill every position";
    expectDistinctChoices(*q, 5);
}

TEST_F(RestartGenerator, DeferredModes)
{
    MDeferredChoicesGenerator* pool = nullptr;
    SumTopic topic;
    pool = &topic;
    for (int p : {11, 12, 12, 13})
        pool->addDeferredChoice(numberList(p));
    // Mode 1 offers every answer in pool order; the question refuses the repeated one.
    MExpQuestion q;
    q.setChoice(0, numberList(5), true);
    int next = 1;
    pool->useDeferredChoices(next, &q, 1, 0);
    // Four pooled answers fill three positions, 1 to 3, because the second 12 is refused and next
    // advances only for accepted ones.
    EXPECT_EQ(next, 4);
    EXPECT_TRUE(q.choiceRef(1) == numberList(11));
    EXPECT_TRUE(q.choiceRef(2) == numberList(12));
    EXPECT_TRUE(q.choiceRef(3) == numberList(13));
    // Mode 3 with 0 % never offers one, and draws once per pooled answer.
    MExpQuestion r;
    next = 1;
    DrawProbe probe(3);
    pool->useDeferredChoices(next, &r, 3, 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(probe.draws(), 4);
    // Nothing happens from position 5 on.
    next = 5;
    pool->useDeferredChoices(next, &r, 1, 0);
    EXPECT_EQ(next, 5);
    // Mode 2 takes them all in some order.
    MExpQuestion s;
    next = 1;
    // Using the pool does not empty it: all four answers are still there after modes 1 and 3.
    pool->useDeferredChoices(next, &s, 2, 0);
    EXPECT_EQ(next, 4);
    pool->clearDeferredChoices();
    EXPECT_EQ(pool->deferredChoiceCount(), 0);
}

TEST_F(RestartGenerator, AnswerFormatSwitch)
{
    SumTopic topic;
    // An unknown format changes neither the flag nor the dialog, while an accepted one sets the
    // flag and refreshes the dialog once.
    topic.setAnswerFormat(7);
    EXPECT_EQ(topic.toDialogCalls, 0);
    EXPECT_EQ(topic.multipleChoice, 0);
    topic.setAnswerFormat(MQuestion::MultipleChoice);
    EXPECT_EQ(topic.multipleChoice, 1);
    EXPECT_EQ(topic.toDialogCalls, 1);
    topic.setAnswerFormat(MQuestion::FreeResponse);
    EXPECT_EQ(topic.multipleChoice, 0);
    EXPECT_EQ(topic.toDialogCalls, 2);
}

namespace {

class MeasureTopic : public MMeasurementGenerator
{
public:
    MQuestion* generateQuestion() override { return nullptr; }
    void settingsToDialog() override { }
    void dialogToSettings() override { }
};

} // namespace

TEST_F(RestartGenerator, MeasurementPools)
{
    MeasureTopic topic;
    topic.addDeferredChoice(numberList(1));
    // The test keeps no pointer with which to free the list, so the pool has to take it over. A
    // null object is not counted.
    topic.addPooledObject(new MMathList(numberList(2)));
    topic.addPooledObject(nullptr);
    EXPECT_EQ(topic.pooledObjectCount(), 1);
    topic.clearPools();
    EXPECT_EQ(topic.pooledObjectCount(), 0);
    EXPECT_EQ(topic.deferredChoiceCount(), 0);
}

} // namespace test_mrestartgenerator
