// The set base: accepting and refusing questions, "None of these", numbering and letters,
// scrambling, regenerating one question, title case, settings bytes and the stored record with its
// older schemas.
#include "testtopic.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mobjectcopy.h"
#include "framework/mpreferences.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test_mgenerator {

namespace {
// Makes a question whose duplicate key is (1, key), so two with the same key count as duplicates.
// The caller owns it until a set accepts it. With invalid set, a problem that is not a number
// makes its content unusable.
MExpQuestion* keyed(int key, bool invalid = false)
{
    auto* q = new MExpQuestion;
    if (invalid)
        q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
    q->setDuplicateKey(1, key);
    return q;
}

// Differs from the plain topic in one answer, which is what must keep "None of these" out of its
// questions whatever the preference says.
class MCustomTestTopic : public MTestTopic
{
public:
    bool isCustomQuestionSet() const override { return true; }
};

// The preferences are shared by all tests. Resetting them in the destructor too leaves the
// defaults for later tests even when an ASSERT returns early.
struct PreferenceScope
{
    PreferenceScope() { preferences().reset(); }
    ~PreferenceScope() { preferences().reset(); }
};
} // namespace

TEST(GeneratorAccept, RefusesInvalidAndDuplicates)
{
    struct Case
    {
        const char* what;
        int key;
        bool invalid;
        bool accepted;
    };
    // The order matters: "same key" is refused because "fresh" with key 1 was accepted before it.
    const Case cases[] = {
        {"fresh", 1, false, true},
        {"same key", 1, false, false},
        {"other key", 2, false, true},
        {"invalid", 3, true, false},
    };
    MTestTopic set;
    set.setStartNumber(5);
    for (const Case& c : cases) {
        // The pointer owns the question until the set accepts it. Release happens only then, since
        // the set has taken it over; a refused question is deleted at the end of the round.
        std::unique_ptr<MQuestion> q(keyed(c.key, c.invalid));
        const bool accepted = set.acceptQuestion(q.get());
        EXPECT_EQ(accepted, c.accepted) << c.what;
        if (accepted)
            (void)q.release();
    }
    ASSERT_EQ(set.questionCount(), 2);
    // Numbers go to accepted questions alone: from a start of 5 the two get 5 and 6, with no gap
    // for the two refused.
    EXPECT_EQ(set.questionAt(0)->number(), 5);
    EXPECT_EQ(set.questionAt(1)->number(), 6);
    EXPECT_FALSE(set.acceptQuestion(nullptr));
}

TEST(GeneratorAccept, EmptySetReports)
{
    MTestTopic set;
    EXPECT_EQ(set.answerFormat(), MQuestion::FormatNotSet);
    EXPECT_EQ(set.noneOfTheseUse(), 0);
    // True of an empty set because no question contradicts it, so callers cannot take this answer
    // as a sign that there are questions.
    EXPECT_TRUE(set.allQuestionsHaveFormat(MQuestion::MultipleChoice));
    EXPECT_FALSE(set.scrambleQuestions());
    EXPECT_FALSE(set.setStartNumber(0));
}

TEST(GeneratorAccept, AnswerFormatOfTheSet)
{
    MTestTopic set;
    set.acceptQuestion(keyed(1));
    set.acceptQuestion(keyed(2));
    // Neither question has been given a format yet, and the set reports that as mixed.
    EXPECT_EQ(set.answerFormat(), MQuestion::MixedFormats);
    set.setAnswerFormat(MQuestion::FreeResponse);
    EXPECT_EQ(set.answerFormat(), MQuestion::FreeResponse);
    // FormatNotSet is no format to hand on: the call leaves the questions at FreeResponse.
    set.setAnswerFormat(MQuestion::FormatNotSet);
    EXPECT_EQ(set.answerFormat(), MQuestion::FreeResponse);
    // Changing one question directly is enough to make the set mixed again, so the set's answer
    // has to follow its questions.
    set.questionAt(1)->setAnswerFormat(MQuestion::MultipleChoice);
    EXPECT_EQ(set.answerFormat(), MQuestion::MixedFormats);
}

TEST(GeneratorGenerate, NoneOfTheseByPreference)
{
    PreferenceScope scope;
    seedRandom(2);
    struct Case
    {
        int preference;
        bool custom;
        // Bounds on how many of the 40 questions carry "None of these". The range 1 to 39 for
        // Sometimes rules out both extremes without tying the test to an exact count.
        int minWith;
        int maxWith;
    };
    // Of 40 questions with five choices: never, sometimes, always; never in a custom-question set.
    for (const Case& c :
        {Case {MPreferences::Never, false, 0, 0}, Case {MPreferences::Sometimes, false, 1, 39},
            Case {MPreferences::Always, false, 40, 40}, Case {MPreferences::Always, true, 0, 0}}) {
        preferences().setNoneOfThese(c.preference);
        MTestTopic plain;
        MCustomTestTopic custom;
        // The cast gives both branches the common base type, so that the reference binds to one of
        // the two sets and no copy is made.
        MGenerator& set = c.custom ? static_cast<MGenerator&>(custom) : plain;
        int with = 0;
        for (int i = 0; i < 40; ++i) {
            std::unique_ptr<MQuestion> q(set.generateOne());
            if (q->choiceIsNoneOfThese() >= 0) {
                ++with;
                // The marked choice must lie among those shown, or the student would not see it.
                EXPECT_LT(q->choiceIsNoneOfThese(), q->choicesShown());
            }
        }
        EXPECT_GE(with, c.minWith) << c.preference << c.custom;
        EXPECT_LE(with, c.maxWith) << c.preference << c.custom;
    }
}

TEST(GeneratorGenerate, SixTriesForInvalidContent)
{
    // The controls and the counter are static and shared by all test topics, so they must be reset
    // before a test counts on them.
    MTestTopic::resetControls();
    MTestTopic set;
    set.outcome = MTestTopic::Invalid;
    std::unique_ptr<MQuestion> q(set.generateOne());
    // Generation tries six times and then hands over the last question though it is still invalid.
    // Refusing it is left to acceptQuestion.
    EXPECT_EQ(MTestTopic::generated.load(), 6);
    EXPECT_TRUE(q->hasInvalidContent());
    EXPECT_FALSE(set.acceptQuestion(q.get()));
    EXPECT_EQ(set.description(), CString("Test Topic"));
}

TEST(GeneratorGenerate, RegenerateOneGivesUpAfterSixDuplicates)
{
    MTestTopic::resetControls();
    MTestTopic set;
    // Makes the questions that follow duplicates of one another, so no replacement can be
    // accepted.
    set.outcome = MTestTopic::Duplicate;
    MQuestion* old = set.generateOne();
    ASSERT_TRUE(set.acceptQuestion(old));
    // Making the old question counted as well, so the counter restarts to count the tries of
    // regenerateOne alone.
    MTestTopic::generated = 0;
    // The question to be replaced is the only one in the set, so a duplicate of it is turned down
    // as well. After six tries the old pointer comes back and the set is as it was.
    EXPECT_EQ(set.regenerateOne(old), old);
    EXPECT_EQ(MTestTopic::generated.load(), 6);
    EXPECT_EQ(set.questionCount(), 1);
    EXPECT_EQ(set.questionAt(0), old);
}

TEST(GeneratorGenerate, RegenerateOneKeepsNumberLettersAndPlace)
{
    MTestTopic::resetControls();
    MTestTopic set;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(set.acceptQuestion(set.generateOne()));
    MQuestion* old = set.questionAt(1);
    // Number, letters, space and format are given values by hand, so the fresh question can have
    // them only by taking them over from the old one.
    old->setNumber(40);
    const char letters[5] = {'V', 'W', 'X', 'Y', 'Z'};
    old->setChoiceLetters(letters);
    old->setSpace(1234);
    old->setAnswerFormat(MQuestion::MultipleChoice);
    MQuestion* fresh = set.regenerateOne(old);
    // From here old serves only for comparing pointers. It has left the set and must not be read.
    ASSERT_NE(fresh, old);
    EXPECT_EQ(set.questionAt(1), fresh);
    EXPECT_EQ(fresh->number(), 40);
    EXPECT_EQ(fresh->choiceLetter(4), 'Z');
    EXPECT_EQ(fresh->space(), 1234);
    EXPECT_EQ(fresh->answerFormat(), MQuestion::MultipleChoice);
    MExpQuestion stranger;
    // A question that is not in the set comes back unchanged, with no replacement made.
    EXPECT_EQ(set.regenerateOne(&stranger), &stranger);
}

TEST(GeneratorNumbering, LettersFollowOddAndEvenNumbers)
{
    PreferenceScope scope;
    // The ten letters form two groups of five: odd question numbers take A to E, even ones F, G,
    // H, J and K.
    preferences().setLetters("ABCDEFGHJK");
    MTestTopic set;
    for (int i = 0; i < 3; ++i)
        set.acceptQuestion(keyed(i));
    // An unnumbered question keeps its own 77 and uses up no number, so the three questions read
    // 5, 77, 6.
    set.questionAt(1)->setNumbered(false);
    set.questionAt(1)->setNumber(77);
    ASSERT_TRUE(set.setStartNumber(5));
    EXPECT_EQ(set.questionAt(0)->number(), 5);
    EXPECT_EQ(set.questionAt(0)->choiceLetter(0), 'A');
    EXPECT_EQ(set.questionAt(1)->number(), 77);
    EXPECT_EQ(set.questionAt(2)->number(), 6);
    // Number 6 is even and so begins the second group at F. Going by the position in the set, 2,
    // or by the start number would be the wrong basis, as the unnumbered question shifts the two
    // apart.
    EXPECT_EQ(set.questionAt(2)->choiceLetter(0), 'F');
    EXPECT_EQ(set.questionAt(2)->choiceLetter(4), 'K');
    EXPECT_EQ(set.questionByNumber(6), set.questionAt(2));
    // The search by number passes over unnumbered questions, although number() itself returns 77
    // for this one.
    EXPECT_EQ(set.questionByNumber(77), nullptr);
}

TEST(GeneratorNumbering, ScrambleKeepsUnnumberedQuestionsOutOfTheCount)
{
    seedRandom(21);
    MTestTopic set;
    for (int i = 0; i < 6; ++i)
        set.acceptQuestion(keyed(i));
    set.questionAt(2)->setNumbered(false);
    set.setStartNumber(1);
    bool changedOnce = false;
    for (int round = 0; round < 10; ++round) {
        // The operator |= evaluates its right side even when the flag is already true, so every
        // round does scramble. With || the calls would stop after the first change.
        changedOnce |= set.scrambleQuestions();
        int expect = 1;
        for (int i = 0; i < set.questionCount(); ++i)
            if (set.questionAt(i)->isNumbered()) {
                // EXPECT_EQ evaluates its arguments once, so the increment is sound here. The
                // unnumbered question is skipped wherever it has landed, and the other five must
                // read 1 to 5.
                EXPECT_EQ(set.questionAt(i)->number(), expect++);
            }
    }
    EXPECT_TRUE(changedOnce);
}

TEST(GeneratorNumbering, MoveQuestionStepsTowardsTheTarget)
{
    MTestTopic set;
    std::vector<MQuestion*> q;
    for (int i = 0; i < 4; ++i) {
        q.push_back(keyed(i));
        set.acceptQuestion(q.back());
    }
    // Moving down places the question after its target: q0 q1 q2 q3 becomes q1 q2 q0 q3.
    ASSERT_TRUE(set.moveQuestion(q[0], q[2]));
    EXPECT_EQ(set.questionAt(0), q[1]);
    EXPECT_EQ(set.questionAt(1), q[2]);
    EXPECT_EQ(set.questionAt(2), q[0]);
    set.renumber();
    // Moving up places it before the target: q3 goes ahead of q1, to the front.
    ASSERT_TRUE(set.moveQuestion(q[3], q[1]));
    EXPECT_EQ(set.questionAt(0), q[3]);
    MExpQuestion stranger;
    EXPECT_FALSE(set.moveQuestion(&stranger, q[1]));
}

// questionAt answers from an index of the list: every change of the list must reach it.
TEST(GeneratorNumbering, QuestionAtFollowsEveryChangeOfTheList)
{
    seedRandom(5);
    MTestTopic set;
    set.setStartNumber(1);
    std::vector<MQuestion*> q;
    for (int i = 0; i < 6; ++i) {
        q.push_back(keyed(i));
        ASSERT_TRUE(set.acceptQuestion(q.back()));
    }
    // Checks the count, each position, and that one past the end and -1 both give null. An ASSERT
    // in it leaves only the lambda, so the later steps still run.
    auto expectOrder = [&set](const std::vector<MQuestion*>& order, const char* step) {
        ASSERT_EQ(set.questionCount(), int(order.size())) << step;
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(set.questionAt(int(i)), order[i]) << step << " at " << i;
        EXPECT_EQ(set.questionAt(int(order.size())), nullptr) << step;
        EXPECT_EQ(set.questionAt(-1), nullptr) << step;
    };
    expectOrder(q, "accepted");
    // The set deletes the question, so q[2] must not be used after this. The same holds for the
    // entries that are deleted, replaced or regenerated further down; the expected orders no
    // longer name them.
    set.deleteQuestion(q[2]);
    expectOrder({q[0], q[1], q[3], q[4], q[5]}, "deleted from the middle");
    set.deleteLastQuestion();
    expectOrder({q[0], q[1], q[3], q[4]}, "deleted the last");
    MQuestion* replacement = keyed(10);
    ASSERT_TRUE(set.replaceQuestion(q[1], replacement));
    expectOrder({q[0], replacement, q[3], q[4]}, "replaced");
    // The questions are named by pointer and stand at 0 and 3 by now, so the ends change places.
    ASSERT_TRUE(set.swapQuestions(q[0], q[4]));
    set.renumber();
    expectOrder({q[4], replacement, q[3], q[0]}, "swapped");
    ASSERT_TRUE(set.moveQuestion(q[4], q[3]));
    expectOrder({replacement, q[3], q[4], q[0]}, "moved");
    // Moved aside and back while a copy or the settings record is made.
    set.settingsBytes();
    std::unique_ptr<MGenerator> copy(set.cloneWithoutQuestions());
    expectOrder({replacement, q[3], q[4], q[0]}, "copied");
    MQuestion* fresh = set.regenerateOne(q[3]);
    expectOrder({replacement, fresh, q[4], q[0]}, "regenerated");

    set.renumber();
    const std::vector<MQuestion*> before {replacement, fresh, q[4], q[0]};
    // A shuffle can report that nothing changed, so it is repeated until one does. Otherwise the
    // checks below might look at the untouched order.
    while (!set.scrambleQuestions()) { }
    for (int i = 0; i < set.questionCount(); ++i) {
        EXPECT_EQ(set.questionAt(i)->number(), i + 1) << "scrambled";
        // The pointers must be those from before: scrambling reorders the questions and does not
        // make new ones.
        EXPECT_NE(std::find(before.begin(), before.end(), set.questionAt(i)), before.end()) << "scrambled";
    }

    MTestTopic other;
    other.copyFrom(set);
    ASSERT_EQ(other.questionCount(), 4);
    EXPECT_TRUE(other.questionAt(3)->sameDuplicateKey(*set.questionAt(3)));
    CObList aside;
    // The questions now belong to the list, which therefore has to delete them below. The set must
    // answer as an empty one, with no stale entries in its index.
    set.moveQuestionsTo(aside);
    expectOrder({}, "moved out");
    aside.deleteAllElements();
}

TEST(GeneratorTexts, DirectionsAndCustomDirections)
{
    MTestTopic set;
    set.setDirections("Something else");
    EXPECT_TRUE(set.usesCustomDirections());
    EXPECT_EQ(set.effectiveDirections(), CString("Something else"));
    // This text equals the topic's standard directions, so the custom text is cleared instead of
    // being stored as a copy.
    set.setDirections("Answer the questions.");
    EXPECT_FALSE(set.usesCustomDirections());
    EXPECT_TRUE(set.customDirections().isEmpty());
    EXPECT_EQ(set.effectiveDirections(), CString("Answer the questions."));
}

TEST(GeneratorTexts, TitleCase)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Small words stay small except at the start: "the area of a circle" gives "The Area of a
    // Circle". Abbreviations count as whole words only, so "sa" becomes SA but "sample" just
    // Sample. A lone variable keeps its case, as in f(x) or "x-coordinate", unless it opens the
    // title: "X-Coordinates".
    const Case cases[] = {
        {"find the x-coordinate", "Find the x-coordinate"},
        {"x-coordinates of the midpoint", "X-Coordinates of the Midpoint"},
        {"sas and ssa", "SAS and SSA"},
        {"using l'h\xc3\xb4pital's rule", "Using L'H\xc3\xb4pital's Rule"},
        {"sample", "Sample"},
        {"using gcf", "Using GCF"},
        {"abc", "Abc"},
        {"", ""},
        {"the area of a circle", "The Area of a Circle"},
        {"the pythagorean theorem", "The Pythagorean Theorem"},
        {"sa + v of prisms", "SA + V of Prisms"},
        {"solve for x\xc2\xb2", "Solve for x\xc2\xb2"},
        {"growth with e\xcb\xa3", "Growth with e\xcb\xa3"},
        {"graphs of f(x) and g(x)", "Graphs of f(x) and g(x)"},
        {"(in)equalities", "(in)Equalities"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(titleCase(CString(c.in)).constData(), c.out) << c.in;
}

TEST(GeneratorBytes, SettingsBytesFollowTheOptionsOnly)
{
    MTestTopic a, b;
    // The two sets agree in their options and differ in questions, texts, spacing and start
    // number, none of which may reach the bytes.
    a.level = b.level = 3;
    a.acceptQuestion(keyed(1));
    b.setDescription("another");
    b.setDirections("Do it.");
    b.setSpacing(999);
    b.setStartNumber(4);
    EXPECT_EQ(a.settingsBytes(), b.settingsBytes());
    // Taking the bytes must leave the set whole: its questions, spacing and directions are still
    // there afterwards.
    EXPECT_EQ(a.questionCount(), 1);
    EXPECT_EQ(b.spacing(), 999);
    EXPECT_EQ(b.effectiveDirections(), CString("Do it."));
    struct Change
    {
        const char* what;
        std::function<void(MTestTopic&)> apply;
    };
    const Change changes[] = {
        {"level", [](MTestTopic& t) { t.level = 2; }},
        {"outcome", [](MTestTopic& t) { t.outcome = MTestTopic::Duplicate; }},
        {"distinct", [](MTestTopic& t) { t.distinct = 4; }},
        {"choices", [](MTestTopic& t) { t.withChoices = 0; }},
    };
    for (const Change& c : changes) {
        MTestTopic other;
        // Starts from the same level as a, so the single change applied next is the one difference
        // between the two sets.
        other.level = 3;
        c.apply(other);
        EXPECT_NE(other.settingsBytes(), a.settingsBytes()) << c.what;
    }
}

TEST(GeneratorRecord, RoundTripKeepsQuestionsAndTexts)
{
    MTestTopic set;
    set.level = 2;
    set.setDescription("Described");
    set.setDirections("Custom");
    set.setSpacing(720);
    set.setStartNumber(3);
    for (int i = 0; i < 3; ++i)
        set.acceptQuestion(keyed(i));
    set.setAnswersRevealed(true);
    std::unique_ptr<MTestTopic> copy(cloneObjectOf(&set));
    ASSERT_EQ(copy->questionCount(), 3);
    EXPECT_EQ(copy->level, 2);
    EXPECT_EQ(copy->description(), CString("Described"));
    EXPECT_EQ(copy->effectiveDirections(), CString("Custom"));
    EXPECT_EQ(copy->spacing(), 720);
    EXPECT_EQ(copy->startNumber(), 3);
    EXPECT_TRUE(copy->answersRevealed());
    EXPECT_TRUE(copy->questionAt(2)->sameDuplicateKey(*set.questionAt(2)));
}

TEST(GeneratorRecord, PositionalSchemasFallBack)
{
    MExpQuestion q;
    q.setDuplicateKey(5);
    q.setAnswersRevealed(true);
    for (int schema : {0, 1, 2}) {
        // The older records have no names for their fields: the reader goes by position, so this
        // order is the format. One value too many or too few would shift everything after it.
        const QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) {
            ar << qint32(schema) << qint32(7) << CString("Old directions") << qint32(300) << CString("Mine")
               << qint32(1);
            // Schema 2 alone has a description between the settings and the questions. For 0 and 1
            // the reader must not look for it and falls back on "test topic".
            if (schema == 2)
                ar << CString("old description");
            ar.writeElementCount(1);
            ar.writeObject(&q);
            // The topic part of the test topic.
            ar << qint32(0) << qint32(0) << qint32(0) << qint32(0) << qint32(2) << qint32(1);
        });
        MTestTopic set;
        EXPECT_EQ(testsupport::loadRecord(set, bytes), 0) << schema;
        EXPECT_EQ(set.startNumber(), 7);
        EXPECT_EQ(set.standardDirections(), CString("Old directions"));
        EXPECT_EQ(set.spacing(), 300);
        EXPECT_EQ(set.effectiveDirections(), CString("Mine"));
        EXPECT_EQ(set.description(), CString(schema == 2 ? "old description" : "test topic")) << schema;
        ASSERT_EQ(set.questionCount(), 1);
        EXPECT_TRUE(set.answersRevealed());
        // The fifth number of the topic part. It comes out as 2 only if everything before it was
        // read at its right length, which makes this a check on the whole layout.
        EXPECT_EQ(set.level, 2);
    }
}

TEST(GeneratorRecord, RefusesAFutureSchemaAndForeignListElements)
{
    MTestTopic set;
    // The record holds nothing but its schema number, so the refusal must come before any further
    // field is read.
    const QByteArray future = testsupport::storeBytes([](CArchive& ar) { ar << qint32(4); });
    EXPECT_THROW(testsupport::loadRecord(set, future), MLoadingFutureVersionException);
    // A positional list that holds a set where a question belongs.
    MTestTopic stranger;
    const QByteArray foreign = testsupport::storeBytes([&](CArchive& ar) {
        ar << qint32(1) << qint32(1) << CString() << qint32(0) << CString() << qint32(0);
        ar.writeElementCount(1);
        // The object itself is well formed but of the wrong class. Loading must throw and leave no
        // question behind in the set.
        ar.writeObject(&stranger);
    });
    MTestTopic loaded;
    EXPECT_THROW(testsupport::loadRecord(loaded, foreign), MArchiveException);
    EXPECT_EQ(loaded.questionCount(), 0);
}

TEST(GeneratorCopies, RestoreQuestionSettings)
{
    MTestTopic set;
    set.setSpacing(111);
    set.setAnswersRevealed(true);
    CObList old;
    auto* a = keyed(1);
    a->setSpace(10);
    a->setAnswerFormat(MQuestion::MultipleChoice);
    old.append(a);
    set.acceptQuestion(keyed(2));
    set.acceptQuestion(keyed(3));
    // Settings are matched by position and not by duplicate key: the first question has key 2 but
    // takes the space and format of the old one with key 1. The second has no counterpart and gets
    // the set's own spacing of 111 and revealed answers.
    set.restoreQuestionSettings(&old);
    EXPECT_EQ(set.questionAt(0)->space(), 10);
    EXPECT_EQ(set.questionAt(0)->answerFormat(), MQuestion::MultipleChoice);
    EXPECT_EQ(set.questionAt(1)->space(), 111);
    EXPECT_TRUE(set.questionAt(1)->answersRevealed());
    // Without an old list, the set's own settings apply again, which replaces the space of 10
    // restored above.
    set.restoreQuestionSettings(nullptr);
    EXPECT_EQ(set.questionAt(0)->space(), 111);
    // Only settings were copied, so the old question still belongs to this list and is deleted
    // here.
    old.deleteAllElements();
}

} // namespace test_mgenerator
