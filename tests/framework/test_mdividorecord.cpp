// The records a question and a set give the assessment-service export: which parts are text and
// which pictures of the question in which answer state, the choices, identity and flags, the
// shared-slot ownership, and the set's fields.
#include "testtopic.h"

#include "expression/mexpression.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "framework/mdividorecord.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mmathobject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace test_mdividorecord {

namespace {

// A part that says what it was made from: "text:<markup>" or "picture:<format>/<revealed>".
class FakePart : public MDividoPart
{
public:
    // Counts itself in on construction and out on destruction, so the counter must outlive the
    // parts. In the initializer, the inner name is the parameter and the outer one the member.
    explicit FakePart(QByteArray what, int* alive)
        : what(std::move(what))
        , m_alive(alive)
    {
        ++*m_alive;
    }
    ~FakePart() override { --*m_alive; }
    // Two parts made from the same source have equal hashes, as real equal content would.
    QByteArray hash() const override { return what; }
    QByteArray what;

private:
    int* m_alive;
};

class FakeMaker : public MDividoPartMaker
{
public:
    // Only a list that can be written as delimited markup becomes text. Any other becomes a
    // picture with a fixed name, so a test sees at once which way was taken.
    MDividoPart* fromList(const MMathList& list, DelimitedForm form) override
    {
        if (!hasDelimitedMarkup(list, form))
            return new FakePart("picture:list", &alive);
        return new FakePart("text:" + QByteArray(list.delimitedMarkup(form).constData()), &alive);
    }
    // Writes down the answer format and revealed state the question has at the moment of the call,
    // which shows the state the record builder put it in. The reference cast throws if the
    // printable is not a question.
    MDividoPart* fromPicture(MPrintable& printable) override
    {
        const auto& q = dynamic_cast<const MQuestion&>(printable);
        return new FakePart(
            "picture:" + QByteArray::number(q.answerFormat()) + "/" + QByteArray::number(q.answersRevealed()),
            &alive);
    }
    // Parts point to this counter, so the maker has to be declared before the record that owns
    // them.
    int alive = 0;
};

// The cast is unchecked and holds because the tests put nothing but FakePart objects into a
// record. A missing part reads "null", so it can be compared like the others.
QByteArray what(const MDividoPart* part)
{
    return part ? static_cast<const FakePart*>(part)->what : QByteArray("null");
}

MMathList num(int n)
{
    return MMathList(MMathObject(MExpression(n)));
}

// Builds the expected text in the Shorter form, so a record asking the maker for another form
// fails wherever the two differ.
QByteArray markup(const MMathList& list)
{
    return "text:" + QByteArray(list.delimitedMarkup(DelimitedForm::Shorter).constData());
}

// Makes a new shape on every call, so a question given two figures does not hold the same object
// twice.
MShape* segment()
{
    auto* shape = new MShape;
    shape->addChild(new MSimpleLineSegment(MPoint(0, 0), MPoint(1000, 500)));
    return shape;
}

// Problem 7, choices 10..14 with the answer at 2, four shown.
std::unique_ptr<MExpQuestion> plainQuestion()
{
    auto q = std::make_unique<MExpQuestion>();
    q->setProblem(num(7));
    for (int i = 0; i < 5; ++i)
        q->setChoice(i, num(10 + i), i == 2);
    q->setAvailableChoices(5);
    q->setChoiceCount(4);
    // The first argument is the topic kind; the six after it are the numbers the record is
    // expected to export.
    q->setDuplicateKey(77, 1, 2, 3, 4, 5, 6);
    return q;
}

// Resets the shared preferences on entry and again on exit, so neither earlier nor later tests are
// affected, even when an assertion leaves the test early.
struct PreferenceScope
{
    PreferenceScope() { preferences().reset(); }
    ~PreferenceScope() { preferences().reset(); }
};

} // namespace

// Without figures one text body serves all four combinations of free response and revealed answer,
// so the variants stay null.
TEST(DividoQuestionRecord, PlainQuestionHasOneTextBodyAndTextChoices)
{
    auto q = plainQuestion();
    FakeMaker maker;
    std::unique_ptr<MDividoQuestionRecord> r(q->makeDividoRecord(maker));
    EXPECT_EQ(what(r->body()), markup(num(7)));
    for (bool free : {true, false})
        for (bool answer : {true, false})
            EXPECT_EQ(r->variant(free, answer), nullptr);
    const int shown = q->choicesShown();
    // Five choices are stored but only those shown get a part; the slots after them stay null.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r->choice(i) != nullptr, i < shown) << i;
    // Slots follow the order in which choices are shown, which need not be the order they were
    // stored in, and answerIndex refers to that same order.
    EXPECT_EQ(what(r->choice(0)), markup(q->shownChoice(0)));
    EXPECT_EQ(r->answerIndex(), q->correctIndex());
    EXPECT_TRUE(r->choicesDistinct);
    EXPECT_FALSE(r->modifiedByUser());
    // The topic kind is left out; the other six as little-endian int32.
    const QByteArray expected = QByteArray::fromHex("010000000200000003000000040000000500000006000000");
    EXPECT_EQ(r->idConsts(), expected);
    r.reset();
    // The record owns its parts, so deleting it must bring the count back to 0.
    EXPECT_EQ(maker.alive, 0);
}

// A record has either one body for every state or four variants. Which one it is, and whether a
// state is text or a picture, depends on the figures that show in that state.
TEST(DividoQuestionRecord, FiguresDecideBodiesAndPictureStates)
{
    struct Case
    {
        const char* what;
        std::function<void(MExpQuestion&)> setUp;
        // An empty body means that the four variants are expected instead. When a body is given,
        // the variant columns are not compared.
        QByteArray body;
        QByteArray free, freeAnswer, choice, choiceAnswer;
    };
    const QByteArray text = markup(num(7));
    // In the expected names the format is 9 for free response and 8 for multiple choice, and the
    // last digit is 1 when the answer is revealed. So "picture:8/1" is the multiple-choice form
    // with its answer.
    const Case cases[] = {
        {"work figure shown in both forms",
            [](MExpQuestion& q) {
                q.setWorkShape(segment());
                q.setAlwaysShowWorkShape(1);
            },
            "picture:9/0", "", "", "", ""},
        {"work figure shown in both forms with an answer figure",
            [](MExpQuestion& q) {
                // The same work figure as in the row above, but the answer figure makes the states
                // differ, so one picture no longer serves and all four are needed.
                q.setWorkShape(segment());
                q.setAlwaysShowWorkShape(1);
                q.setAnswerShape(segment());
            },
            "", "picture:9/0", "picture:9/1", "picture:8/0", "picture:8/1"},
        {"multiple-choice figure", [](MExpQuestion& q) { q.setMultipleChoiceShape(segment()); }, "", text,
            text, "picture:8/0", "picture:8/1"},
        {"work figure for free response only", [](MExpQuestion& q) { q.setWorkShape(segment()); }, "",
            "picture:9/0", "picture:9/1", text, text},
        {"special answer with a multiple-choice figure",
            [](MExpQuestion& q) {
                q.setMultipleChoiceShape(segment());
                // The problem text alone cannot show the special answer 42, so of the two
                // free-response states the revealed one becomes a picture and the other stays
                // text.
                q.setSpecialAnswer(num(42));
            },
            "", text, "picture:9/1", "picture:8/0", "picture:8/1"},
    };
    for (const Case& c : cases) {
        auto q = plainQuestion();
        c.setUp(*q);
        // A known state to come back to. Building the variants moves the question through both
        // formats and both revealed states, and it must end where it began.
        q->setAnswerFormat(MQuestion::MultipleChoice);
        q->setAnswersRevealed(false);
        FakeMaker maker;
        std::unique_ptr<MDividoQuestionRecord> r(q->makeDividoRecord(maker));
        EXPECT_EQ(what(r->body()), c.body.isEmpty() ? QByteArray("null") : c.body) << c.what;
        if (c.body.isEmpty()) {
            EXPECT_EQ(what(r->variant(true, false)), c.free) << c.what;
            EXPECT_EQ(what(r->variant(true, true)), c.freeAnswer) << c.what;
            EXPECT_EQ(what(r->variant(false, false)), c.choice) << c.what;
            EXPECT_EQ(what(r->variant(false, true)), c.choiceAnswer) << c.what;
        }
        // The question is put back as it was.
        EXPECT_EQ(q->answerFormat(), MQuestion::MultipleChoice) << c.what;
        EXPECT_FALSE(q->answersRevealed()) << c.what;
        r.reset();
        // The three discarded bodies of the single-body case are gone too.
        EXPECT_EQ(maker.alive, 0) << c.what;
    }
}

TEST(DividoQuestionRecord, NoneOfTheseEqualChoicesAndTeacherChanges)
{
    auto q = plainQuestion();
    // Any shown position but the correct one will do: 0, or 1 when the answer itself sits at 0.
    const int wrong = q->correctIndex() == 0 ? 1 : 0;
    q->setChoiceIsNoneOfThese(wrong);
    FakeMaker maker;
    std::unique_ptr<MDividoQuestionRecord> r(q->makeDividoRecord(maker));
    EXPECT_EQ(what(r->choice(wrong)), "text:None of these");
    EXPECT_TRUE(r->choicesDistinct);

    // A stored choice that reads "None of these" beside the "None of these" position.
    MExpQuestion twins;
    twins.setProblem(num(7));
    twins.setChoice(0, num(3), true);
    twins.setChoice(1, MMathList(MMathObject(CString("None of these"))), false);
    twins.setAvailableChoices(2);
    twins.setChoiceCount(2);
    // Of the two positions the wrong one holds the stored text, so the marker covers it and the
    // other still shows 3.
    twins.setChoiceIsNoneOfThese(twins.correctIndex() == 0 ? 1 : 0);
    std::unique_ptr<MDividoQuestionRecord> t(twins.makeDividoRecord(maker));
    // The stored choice and the "None of these" position both read "None of these" only when the
    // position is the stored one; the other shows 3.
    EXPECT_TRUE(t->choicesDistinct);
    // Now the marker covers the 3, and the stored text is visible beside it. Both read the same,
    // so the choices are no longer distinct.
    twins.setChoiceIsNoneOfThese(twins.correctIndex());
    t.reset(twins.makeDividoRecord(maker));
    EXPECT_FALSE(t->choicesDistinct);

    // A modification date is enough to mark the question as changed by the user; without one the
    // flag was false.
    q->setLastModified(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    r.reset(q->makeDividoRecord(maker));
    EXPECT_TRUE(r->modifiedByUser());
}

// The same part may sit in several slots. It is deleted when its last holder lets go and not
// before, however the slots are replaced.
TEST(DividoQuestionRecord, SharedSlotsAreDeletedOnce)
{
    int alive = 0;
    {
        MDividoQuestionRecord r;
        auto* shared = new FakePart("a", &alive);
        r.setChoice(0, shared);
        r.setChoice(3, shared);
        r.setBody(new FakePart("b", &alive));
        // Three slots are filled but only two parts exist, since "a" sits in slots 0 and 3.
        EXPECT_EQ(alive, 2);
        // Replacing one holder keeps the part for the other.
        r.setChoice(0, new FakePart("c", &alive));
        // "c" is new and "a" lives on in slot 3, so with "b" there are three.
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(what(r.choice(3)), "a");
        r.setChoice(3, nullptr);
        // Slot 3 was the last holder of "a", which leaves "b" and "c" for the record's destructor.
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

TEST(DividoGeneratorRecord, FieldsOfTheSet)
{
    PreferenceScope prefs;
    MTestTopic set;
    MDividoGeneratorRecord empty;
    // A set without questions still exports its identity, directions, description and settings;
    // only what is gathered from questions stays at zero or false.
    set.makeDividoRecord(empty);
    EXPECT_EQ(empty.className, "MTestTopic");
    EXPECT_EQ(empty.choiceCount, 0);
    EXPECT_EQ(empty.noneOfThese, 0);
    EXPECT_FALSE(empty.modifiedByUser);
    EXPECT_FALSE(empty.hasLineArt);
    EXPECT_EQ(empty.directions, "Answer the questions.");
    EXPECT_EQ(empty.description, "test topic");
    EXPECT_TRUE(empty.sourceProduct.isEmpty());
    EXPECT_EQ(empty.settings, set.settingsBytes());

    auto a = plainQuestion();
    auto b = plainQuestion();
    b->setChoiceCount(3);
    // One question with the marker, and one with a figure, is enough to set the flags of the whole
    // set; the choice count is the 4 of the first question, not the 3 of this one.
    b->setChoiceIsNoneOfThese(b->correctIndex() == 0 ? 1 : 0);
    b->setWorkShape(segment());
    // release() hands the question over to the set, so the unique_ptr must not be used for it
    // afterwards.
    ASSERT_TRUE(set.acceptQuestion(a.release()));
    // Both questions come from plainQuestion with the same key; another key keeps this one from
    // counting as a duplicate.
    b->setDuplicateKey(77, 9);
    ASSERT_TRUE(set.acceptQuestion(b.release()));
    set.setCustomDirections("Answer [x^2] quickly.", true);
    MDividoGeneratorRecord r;
    set.makeDividoRecord(r);
    EXPECT_EQ(r.choiceCount, 4);
    EXPECT_EQ(r.noneOfThese, 1);
    EXPECT_TRUE(r.hasLineArt);
    EXPECT_TRUE(r.modifiedByUser);
    EXPECT_FALSE(r.usesGreatestInteger);
    // Only the plain beginning is compared, so the test does not depend on how the bracketed part
    // is written out.
    EXPECT_TRUE(r.directions.startsWith("Answer ")) << r.directions.toStdString();

    // Custom directions equal to the standard ones are no change.
    set.setCustomDirections("Answer the questions.", true);
    // Filled a second time into the same record, so the true left from the first call has to be
    // overwritten and not merely left unset.
    set.makeDividoRecord(r);
    EXPECT_FALSE(r.modifiedByUser);
}

} // namespace test_mdividorecord
