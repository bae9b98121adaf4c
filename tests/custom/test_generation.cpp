// What a custom set generates: the answer format by the slots with content, the choice counts
// against the preference, dropped repeats, the duplicate key, the graphs on the question and the
// choices, the shuffle outside the editor, and the teacher's answer-format changes.
#include "custom/mcustomquestiongenerator.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mmathlist.h"
#include "notation/mverticallist.h"

#include <gtest/gtest.h>

#include <memory>

namespace test_generation {

namespace {

// Sets the fields of a custom question set, generates one question and reads back its answer
// format, choice counts, texts, key and shapes. The number of choices shown also depends on a
// preference held by a shared instance, so tests that count choices hold a scoped override while
// they generate. Choices are shuffled unless the set's dialog is open, so a test finds the answer
// through correctIndex() and not at a fixed position. A few cases skip generation and call the
// graph attachment, the format setter, the settings digest or the text rewriting directly.
std::unique_ptr<MExpQuestion> generate(MCustomQuestionGenerator& set)
{
    MQuestion* q = set.generateQuestion();
    auto* e = dynamic_cast<MExpQuestion*>(q);
    EXPECT_NE(e, nullptr);
    return std::unique_ptr<MExpQuestion>(e);
}

// The index is the position after shuffling, so compare it with correctIndex() and not with the
// order of the slots in the set.
QString choiceText(const MExpQuestion& q, int i)
{
    return MMathList(q.choiceRef(i)).toBracketText().toQString();
}

// Overrides the choice-count preference for one scope. The old value is read in the initialiser
// list, before the body overwrites it, and the destructor puts it back even when a failed ASSERT
// returns early.
struct NumChoices
{
    explicit NumChoices(int n)
        : saved(MPreferences::instance().numChoices())
    {
        MPreferences::instance().setNumChoices(n);
    }
    ~NumChoices() { MPreferences::instance().setNumChoices(saved); }
    int saved;
};

} // namespace

// Available counts the distinct slots with content, and shown is that number capped by the
// preference: five filled slots with a preference of 4 give 5 available and 4 shown. The last row
// shows that a set marked as free response still carries its three choices.
TEST(CustomGeneration, ChoiceCountsFollowTheSlotsAndThePreference)
{
    struct Case
    {
        int numChoices;
        int multipleChoice;
        const char* answer;
        const char* wrong[4];
        int format;
        // Zero marks a row whose counts are not checked; it does not say that the question holds
        // no choices.
        int available;
        int shown;
    };
    const Case cases[] = {
        {4, 1, "yes", {"no", "", "", ""}, MQuestion::MultipleChoice, 2, 2},
        {4, 1, "a", {"b", "c", "d", "e"}, MQuestion::MultipleChoice, 5, 4},
        {5, 1, "a", {"b", "c", "d", "e"}, MQuestion::MultipleChoice, 5, 5},
        {3, 1, "a", {"b", "", "d", ""}, MQuestion::MultipleChoice, 3, 3},
        // Fewer than two slots with content is free response, whatever the type says.
        {4, 1, "only", {"", "", "", ""}, MQuestion::FreeResponse, 0, 0},
        {4, 1, "", {"one wrong", "", "", ""}, MQuestion::FreeResponse, 0, 0},
        // A blank answer keeps its place but is no choice of its own in the count.
        {5, 1, "", {"b", "c", "", ""}, MQuestion::MultipleChoice, 2, 2},
        {5, 1, "", {"b", "c", "d", "e"}, MQuestion::MultipleChoice, 4, 4},
        {4, 0, "a", {"b", "c", "", ""}, MQuestion::FreeResponse, 3, 3},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each row's preference is restored before the next row saves
        // and sets its own.
        NumChoices preference(c.numChoices);
        MCustomQuestionGenerator set;
        set.multipleChoice = c.multipleChoice;
        set.questionText = CString("Pick one.");
        set.answerText = CString(c.answer);
        for (int i = 0; i < 4; ++i)
            set.choiceText[i] = CString(c.wrong[i]);
        auto q = generate(set);
        EXPECT_EQ(q->answerFormat(), c.format) << c.answer;
        if (c.available) {
            EXPECT_EQ(q->choicesAvailable(), c.available) << c.answer;
            EXPECT_EQ(q->choicesShown(), c.shown) << c.answer;
        }
    }
}

// The answer and three wrong slots make four texts, and dropping the second [x = 4] leaves three.
// The preference of 5 is above both numbers, so the cap cannot be what lowers the count.
TEST(CustomGeneration, RepeatedWrongChoiceIsDroppedAndLeavesNoEmptyPosition)
{
    NumChoices preference(5);
    MCustomQuestionGenerator set;
    set.multipleChoice = 1;
    set.answerText = CString("[x = 3]");
    set.choiceText[0] = CString("[x = 4]");
    set.choiceText[1] = CString("[x = 4]");
    set.choiceText[2] = CString("[x = 5]");
    auto q = generate(set);
    std::vector<QString> texts;
    // Reads every shown position, so the two counts below hold wherever the shuffle put the
    // choices.
    for (int i = 0; i < q->choicesShown(); ++i)
        texts.push_back(choiceText(*q, i));
    EXPECT_EQ(q->choicesAvailable(), 3);
    EXPECT_EQ(q->choicesShown(), 3);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QString("[x = 4]")), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QString("[x = 5]")), 1);
    EXPECT_EQ(choiceText(*q, q->correctIndex()), QString("[x = 3]"));
}

// With m as the byte count less one, the listed positions are 5k mod m for k = 1 to 6: for m = 7
// that is 5, 10, 15, 20, 25, 30, giving 5, 3, 1, 6, 4, 2. The last byte is therefore never picked,
// and "ab" (m = 1) gives 'a' six times. Empty and one-byte texts, where m is not positive, have
// rows of their own padded with zeros.
TEST(CustomGeneration, DuplicateKeyPicksSixBytesOfTheQuestionText)
{
    struct Case
    {
        const char* text;
        // The bytes are widened to 32 bits with their sign, so 0xC3 is expected as -61 and 0xA9 as
        // -87. The qint8 casts in the table keep this independent of whether plain char is signed.
        std::array<qint32, 7> key;
    };
    // "abcdefgh": m = 7, positions 5, 3, 1, 6, 4, 2; the five bytes of "été": m = 4, positions 1, 2, 3,
    // 0, 1, 2, each byte signed.
    const Case cases[] = {
        {"", {50, 0, 0, 0, 0, 0, 0}},
        {"Z", {50, 'Z', 0, 0, 0, 0, 0}},
        {"abcdefgh", {50, 'f', 'd', 'b', 'g', 'e', 'c'}},
        {"ab", {50, 'a', 'a', 'a', 'a', 'a', 'a'}},
        {"\xC3\xA9t\xC3\xA9", {50, qint8('\xA9'), 't', qint8('\xC3'), qint8('\xC3'), qint8('\xA9'), 't'}},
    };
    for (const Case& c : cases) {
        MCustomQuestionGenerator set;
        set.questionText = CString(c.text);
        set.answerText = CString("1");
        auto q = generate(set);
        EXPECT_EQ(q->duplicateKey(), c.key) << c.text;
    }
}

// A free-response question still has a choice at correctIndex(), which holds the answer. With no
// answer text that choice reads as one space, not as an empty list.
TEST(CustomGeneration, EmptyAnswerBecomesASpaceAndTheInstructionIsEmpty)
{
    MCustomQuestionGenerator set;
    set.questionText = CString("Draw it.");
    auto q = generate(set);
    EXPECT_EQ(MMathList(q->choiceRef(q->correctIndex())).toBracketText().toQString(), QString(" "));
    EXPECT_TRUE(q->instruction().isEmpty());
    EXPECT_EQ(q->answerFormat(), MQuestion::FreeResponse);
}

// One generator serves both halves, so the only thing that changes between them is whether its
// dialog is shown.
TEST(CustomGeneration, ChoicesAreShuffledOnlyOutsideTheOpenEditor)
{
    NumChoices preference(5);
    MCustomQuestionGenerator set;
    set.multipleChoice = 1;
    set.answerText = CString("right");
    for (int i = 0; i < 4; ++i)
        set.choiceText[i] = CString(QByteArray("wrong ") + QByteArray::number(i));
    // One shuffle may leave the answer at position 0, so 40 questions are drawn and a single move
    // is enough to pass.
    int moved = 0;
    for (int n = 0; n < 40; ++n)
        moved += generate(set)->correctIndex() != 0;
    EXPECT_GT(moved, 0) << "questions for the page are shuffled";

    QDialog* dialog = set.optionsDialog();
    ASSERT_NE(dialog, nullptr);
    set.settingsToDialog();
    // With this attribute show() makes the dialog count as visible without putting a window on the
    // screen, which is the state that turns the shuffle off.
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    dialog->show();
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(generate(set)->correctIndex(), 0) << "the editor's example shows the answer first";
    dialog->hide();
}

// Two slots with content are enough for multiple choice here. The answer asks for its graph above
// the text, while the wrong choice keeps the default placement, which the checks expect to be
// below.
TEST(CustomGeneration, GraphsJoinTheChoicesAndTheQuestion)
{
    MCustomQuestionGenerator set;
    set.multipleChoice = 1;
    set.questionText = CString("Which graph?");
    set.answerText = CString("this");
    set.answerHasGraph = 1;
    set.answerGraph.graphBelowText = 0;
    set.choiceText[0] = CString("that");
    set.choiceHasGraph[0] = 1;
    set.questionHasGraph = 1;
    set.questionGraph.graphBelowText = 1;
    auto q = generate(set);

    const MVerticalList* problem = q->problemRef().singleVerticalList();
    ASSERT_NE(problem, nullptr);
    ASSERT_EQ(problem->lineCount(), 2);
    EXPECT_EQ(problem->lineAt(0)->toBracketText().toQString(), QString("Which graph?"));
    EXPECT_NE(problem->lineAt(1)->singleShape(), nullptr) << "the graph is below the text";

    for (int i = 0; i < 2; ++i) {
        const MVerticalList* stack = q->choiceRef(i).singleVerticalList();
        ASSERT_NE(stack, nullptr) << i;
        // No dialog is open, so either position may hold the answer, and the expected line order
        // and text are chosen per position.
        const bool answer = i == q->correctIndex();
        // The answer's graph stands above its text; the wrong choice's below.
        EXPECT_NE(stack->lineAt(answer ? 0 : 1)->singleShape(), nullptr) << i;
        EXPECT_EQ(
            stack->lineAt(answer ? 1 : 0)->toBracketText().toQString(), QString(answer ? "this" : "that"));
    }
}

// Calls attachTo() without a generator. With partOfQuestion at 0 the drawings become the
// question's work and answer shapes and the problem text stays alone; the second graph keeps the
// default mode, so its plane is stacked with the text instead.
TEST(CustomGeneration, AnswerOnTheGraphMakesFiguresAndLeavesTheProblem)
{
    MUserQuestionGraph graph;
    graph.partOfQuestion = 0;
    graph.alwaysShow = 0;
    graph.questionElements.ensureCount(2);
    graph.questionElements.at(0)->setText(CString("circle(0, 0, 2)"));
    // One number where the other circles have three: this line fails to draw, and the checks below
    // show that the failure stays with it.
    graph.questionElements.at(1)->setText(CString("circle(1)"));
    graph.answerElements.ensureCount(1);
    graph.answerElements.at(0)->setText(CString("circle(1, 1, 2)"));
    MExpQuestion q;
    MMathList problem;
    problem.setBracketText(CString("Reflect it."), 8000, nullptr);
    q.setProblem(problem);
    // The problem is set first because attachTo() works on what the question already holds: it
    // leaves that text alone or puts the plane beside it.
    graph.attachTo(&q);
    EXPECT_EQ(q.problemRef().toBracketText().toQString(), QString("Reflect it."));
    ASSERT_NE(q.workShape(), nullptr);
    ASSERT_NE(q.answerShape(), nullptr);
    EXPECT_EQ(q.alwaysShowWorkShape(), 0);
    // The answer figure holds the answer line alone: no axes, grid or labels.
    EXPECT_EQ(q.answerShape()->childCount(), 1);
    EXPECT_GT(q.workShape()->childCount(), 2);
    EXPECT_FALSE(graph.questionElements.at(1)->errorText().isEmpty()) << "a failed line keeps its error";
    EXPECT_TRUE(graph.questionElements.at(0)->errorText().isEmpty());
    EXPECT_TRUE(graph.questionElements.at(0)->hasDrawn()) << "the other lines are still drawn";

    MUserQuestionGraph above;
    above.graphBelowText = 0;
    above.answerElements.ensureCount(1);
    above.answerElements.at(0)->setText(CString("circle(1, 1, 2)"));
    MExpQuestion r;
    r.setProblem(problem);
    above.attachTo(&r);
    const MVerticalList* stack = r.problemRef().singleVerticalList();
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(stack->lineAt(0)->singleShape(), nullptr) << "the plane stands above the text";
    EXPECT_EQ(r.workShape(), nullptr) << "the answer lines are not used";
}

// The format is stored as multiple choice only if a wrong slot has text or its graph flag set. The
// answer text is filled in every row, so the first row's 0 shows that it does not count, and a
// format value of 3 also stores 0.
TEST(CustomGeneration, MultipleChoiceNeedsAWrongChoiceWithContent)
{
    struct Case
    {
        const char* wrong;
        int graphFlag;
        int format;
        int expected;
    };
    const Case cases[] = {
        {"", 0, MQuestion::MultipleChoice, 0},
        {"", 1, MQuestion::MultipleChoice, 1},
        {"b", 0, MQuestion::MultipleChoice, 1},
        {"b", 0, MQuestion::FreeResponse, 0},
        {"b", 0, 3, 0},
    };
    for (const Case& c : cases) {
        MCustomQuestionGenerator set;
        set.answerText = CString("the answer does not count");
        // Uses the last of the four slots, so the search for content has to reach the end.
        set.choiceText[3] = CString(c.wrong);
        set.choiceHasGraph[3] = c.graphFlag;
        set.setAnswerFormat(c.format);
        EXPECT_EQ(set.multipleChoice, c.expected) << c.wrong << " " << c.graphFlag << " " << c.format;
    }
}

// Equal settings give equal bytes, and the digest is 32 bytes long. Changing the window of the
// last choice's graph changes it, although this test never sets that choice's graph flag.
TEST(CustomGeneration, SettingsBytesAreADigestOfTheSettings)
{
    MCustomQuestionGenerator a, b;
    a.questionText = b.questionText = CString("Same");
    EXPECT_EQ(a.settingsBytes().size(), 32);
    EXPECT_EQ(a.settingsBytes(), b.settingsBytes());
    b.choiceGraph[3].settings.setWindow(-1, 1, -1, 1);
    EXPECT_NE(a.settingsBytes(), b.settingsBytes()) << "a graph setting counts";
}

// Adding a term of the form (-1 (...)) is rewritten as a subtraction, so 4 + (-1 (3)) becomes 4 -
// (3), and at the start of the maths it becomes a leading minus. Text outside the square brackets
// is left alone, and so are products, where brackets or a -1 factor belong to the way it prints.
TEST(CustomGeneration, InPlaceTextIsSpelledAsItPrints)
{
    struct Case
    {
        const char* written;
        const char* shown;
    };
    const Case cases[] = {
        {"[ (6 + 1) + (-1 (3 + 6)) ]", "[ 6 + 1 - (3 + 6) ]"},
        {"Find [ (-1 (2 + x)) ] now", "Find [ -(2 + x) ] now"},
        {"[ 4 + (-1 (3)) ]", "[ 4 - (3) ]"},
        {"No maths at all.", "No maths at all."},
        {"[ (1 (257 / 65)) + (-1 (417 / 14)) ]", "[ 1 (257 / 65) - (417 / 14) ]"},
        // Spelled otherwise it would print otherwise: kept as written.
        {"[ (x + 1) * 2 ]", "[ (x + 1) * 2 ]"},
        {"[ 2 (-1 (x + 1)) ]", "[ 2 (-1 (x + 1)) ]"},
    };
    for (const Case& c : cases) {
        const CString shown = MCustomQuestionGenerator::readableBracketText(CString(c.written));
        EXPECT_EQ(shown.toQString().toStdString(), c.shown) << c.written;
    }
}

TEST(CustomGeneration, QuestionsWithPlotsOrFiguresCannotBeEditedInPlace)
{
    MExpQuestion plain;
    MMathList problem;
    problem.setBracketText(CString("What is [2 + 2]?"), 8000, nullptr);
    plain.setProblem(problem);
    EXPECT_TRUE(MCustomQuestionGenerator::canEditQuestion(&plain));
    // Copied from the editable question, so the work shape is the only difference that can turn
    // the result to false.
    MExpQuestion figure(plain);
    figure.setWorkShape(new MGeometryGraph(CString("g")));
    EXPECT_FALSE(MCustomQuestionGenerator::canEditQuestion(&figure));
    EXPECT_FALSE(MCustomQuestionGenerator::canEditQuestion(nullptr));
}

} // namespace test_generation
