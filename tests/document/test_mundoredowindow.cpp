// Undo and redo over whole-document snapshots: the stacks, the answers state kept across a
// restore, the modified mark, and snapshots that do not load leaving the document alone.
#include "document/dialogs/mreadonlygeneratorwarningdlg.h"
#include "document/dialogs/mundoredowindow.h"
#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "framework/mreadonlygenerator.h"

#include "fixedtopic.h"

#include <QDateTime>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace test_mundoredowindow {

using documenttest::addFixedSet;

class UndoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        preferences().setDefaults();
        document.resetToNew();
        window.setUndoDocument(&document);
        QObject::connect(&document, &MDocument::changed, &window, &MUndoRedoWindow::saveUndoState);
        window.resetUndo();
    }
    void TearDown() override { preferences().setDefaults(); }

    // One edit as the shell makes it: change, renumber, mark modified (which takes the snapshot).
    void edit(int questions)
    {
        addFixedSet(document, "Solve.", questions, 800);
        document.setModified(true);
    }

    MDocument document;
    MUndoRedoWindow window;
};

TEST_F(UndoTest, ThreeEditsUndoneAndRedone)
{
    edit(1);
    edit(2);
    edit(3);
    EXPECT_EQ(document.setCount(), 3);
    EXPECT_EQ(window.undoCount(), 3);
    window.onUndo();
    EXPECT_EQ(document.setCount(), 2);
    window.onUndo();
    window.onUndo();
    EXPECT_EQ(document.setCount(), 0);
    EXPECT_FALSE(window.canUndo());
    window.onUndo();
    EXPECT_EQ(document.setCount(), 0);
    EXPECT_EQ(window.redoCount(), 3);
    window.onRedo();
    window.onRedo();
    EXPECT_EQ(document.setCount(), 2);
    EXPECT_EQ(document.totalQuestionCount(), 3);
    // Undo and redo always leave the document modified and take no snapshot of their own.
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(window.undoCount(), 2);
}

TEST_F(UndoTest, AnEditAfterAnUndoDropsTheRedoHistory)
{
    edit(1);
    edit(1);
    window.onUndo();
    EXPECT_TRUE(window.canRedo());
    edit(4);
    EXPECT_FALSE(window.canRedo());
    EXPECT_EQ(document.totalQuestionCount(), 5);
}

TEST_F(UndoTest, NothingToUndoRightAfterAReset)
{
    window.onUndo();
    window.onRedo();
    EXPECT_EQ(document.setCount(), 0);
    EXPECT_FALSE(document.isModified());
}

TEST_F(UndoTest, TheAnswersStateIsNotUndone)
{
    edit(2);
    edit(2);
    document.toggleAnswers();
    EXPECT_FALSE(document.answersRevealed());
    EXPECT_EQ(window.undoCount(), 2);
    window.onUndo();
    EXPECT_EQ(document.setCount(), 1);
    EXPECT_FALSE(document.answersRevealed());
    EXPECT_FALSE(document.setAt(0)->answersRevealed());
}

TEST_F(UndoTest, RestoringKeepsPaperAndHeadingOfTheSnapshot)
{
    edit(1);
    document.setOrientation(1);
    MHeading h = document.heading();
    h.title = CString("Changed");
    document.setHeading(h);
    document.setModified(true);
    window.onUndo();
    EXPECT_EQ(document.orientation(), 0);
    EXPECT_NE(document.heading().title, CString("Changed"));
    window.onRedo();
    EXPECT_EQ(document.orientation(), 1);
    EXPECT_EQ(document.heading().title, CString("Changed"));
}

TEST_F(UndoTest, ASnapshotThatDoesNotLoadLeavesTheDocumentAsItWas)
{
    edit(2);
    std::vector<QString> messages;
    MDocument::setMessageSink([&messages](const QString&, const QString& text) { messages.push_back(text); });
    EXPECT_FALSE(document.restoreSnapshot(QByteArray("not a snapshot at all")));
    EXPECT_FALSE(document.restoreSnapshot(QByteArray()));
    EXPECT_FALSE(document.restoreSnapshot(qCompress(QByteArray(12, '\0'))));
    MDocument::setMessageSink(nullptr);
    EXPECT_EQ(document.setCount(), 1);
    EXPECT_EQ(document.totalQuestionCount(), 2);
    // Undo does not show boxes.
    EXPECT_TRUE(messages.empty());
}

TEST_F(UndoTest, RestoringReadOnlySetsShowsTheNoticeAgain)
{
    int notices = 0;
    setReadOnlyNoticeHook([&notices] { ++notices; });
    document.appendSet(new MReadOnlyGenerator);
    document.setModified(true);
    edit(1);
    window.onUndo();
    EXPECT_TRUE(document.hasReadOnlySets());
    EXPECT_EQ(notices, 1);
    preferences().ShowReadOnlyNotice = 0;
    window.onRedo();
    EXPECT_EQ(notices, 1);
    setReadOnlyNoticeHook(nullptr);
}

namespace {

// The payload a save would write, at a fixed time.
QByteArray stored(MDocument& document)
{
    return document.payloadBytes();
}

struct Command
{
    const char* name;
    std::function<void(MDocument&)> run;
};

MQuestion* questionOf(MDocument& document, int set, int index)
{
    return document.setAt(set)->questionAt(index);
}

// Every kind of edit the window and the page view make, each as one undo step.
std::vector<Command> everyCommand()
{
    return {
        {"add a set", [](MDocument& d) { addFixedSet(d, "Add.", 3, 700); }},
        {"delete a question",
            [](MDocument& d) {
                const MLocalLayoutChange local(d, 1);
                d.setAt(1)->deleteQuestion(questionOf(d, 1, 0));
                d.renumberQuestions();
            }},
        {"regenerate a question",
            [](MDocument& d) {
                d.setAt(2)->regenerateOne(questionOf(d, 2, 1));
                d.renumberQuestions();
            }},
        {"answer format of one question",
            [](MDocument& d) { questionOf(d, 3, 0)->setAnswerFormat(MQuestion::MultipleChoice); }},
        {"more space", [](MDocument& d) { questionOf(d, 0, 1)->adjustSpace(144); }},
        {"spacing of all", [](MDocument& d) { d.setSpacing(900); }},
        {"scramble the questions", [](MDocument& d) { d.scrambleQuestions(); }},
        {"swap two questions",
            [](MDocument& d) {
                d.setAt(0)->swapQuestions(questionOf(d, 0, 0), questionOf(d, 0, 2));
                d.renumberQuestions();
            }},
        {"move a question",
            [](MDocument& d) {
                d.setAt(2)->moveQuestion(questionOf(d, 2, 2), questionOf(d, 2, 0));
                d.renumberQuestions();
            }},
        {"choice count", [](MDocument& d) { d.setChoiceCount(3); }},
        {"directions of a set",
            [](MDocument& d) { d.setAt(1)->setCustomDirections(CString("Mine."), true); }},
        {"description of a set", [](MDocument& d) { d.setAt(4)->setDescription(CString("Renamed")); }},
        {"instruction and teacher's change",
            [](MDocument& d) {
                questionOf(d, 2, 0)->setInstruction("Round: ");
                questionOf(d, 2, 0)->setLastModified(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
            }},
        {"delete a set",
            [](MDocument& d) {
                MGenerator* set = d.setAt(3);
                d.takeSet(set);
                delete set;
                d.renumberQuestions();
            }},
        {"first number",
            [](MDocument& d) {
                d.setStartNumber(11);
                d.renumberQuestions();
            }},
        {"heading, paper and columns",
            [](MDocument& d) {
                MHeading h = d.heading();
                h.title = CString("Quiz");
                d.setHeading(h);
                d.setOrientation(1);
                d.setNumColumns(1);
            }},
        {"group similar sets", [](MDocument& d) { d.groupSimilarSets(); }},
        {"answer format of all", [](MDocument& d) { d.setAnswerFormat(MQuestion::MultipleChoice); }},
    };
}

} // namespace

class UndoSequenceTest : public UndoTest
{
protected:
    void SetUp() override
    {
        setDocumentSaveClock([] { return QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)); });
        UndoTest::SetUp();
        for (int s = 0; s < 5; ++s)
            addFixedSet(document, s % 2 ? "Solve." : "Simplify.", 3 + s % 2, 800 + 100 * s);
        // Undo keeps the answers as shown: the questions' flags must agree with it from the start.
        document.setAnswersRevealed(false);
        window.resetUndo();
    }
    void TearDown() override
    {
        setDocumentSaveClock(nullptr);
        UndoTest::TearDown();
    }
};

// Undo and redo over a sequence of every command give back exactly what a save wrote at each step,
// and the document is unmodified exactly at the saved step.
TEST_F(UndoSequenceTest, EveryStepComesBackAsItWasStored)
{
    const std::vector<Command> commands = everyCommand();
    std::vector<QByteArray> steps {stored(document)};
    const size_t savedStep = 6;
    for (const Command& command : commands) {
        command.run(document);
        document.setModified(true);
        steps.push_back(stored(document));
        ASSERT_NE(steps.back(), steps[steps.size() - 2]) << command.name << " changed nothing";
        if (steps.size() - 1 == savedStep)
            window.markSaved();
    }
    ASSERT_EQ(window.undoCount(), int(commands.size()));
    for (size_t k = steps.size() - 1; k-- > 0;) {
        window.onUndo();
        EXPECT_EQ(stored(document), steps[k]) << "undoing " << commands[k].name;
        EXPECT_EQ(document.isModified(), k != savedStep) << "undoing " << commands[k].name;
    }
    EXPECT_FALSE(window.canUndo());
    for (size_t k = 1; k < steps.size(); ++k) {
        window.onRedo();
        EXPECT_EQ(stored(document), steps[k]) << "redoing " << commands[k - 1].name;
        EXPECT_EQ(document.isModified(), k != savedStep) << "redoing " << commands[k - 1].name;
    }
    // An edit after undoing keeps the steps before it as they were.
    window.onUndo();
    window.onUndo();
    commands.front().run(document);
    document.setModified(true);
    window.onUndo();
    EXPECT_EQ(stored(document), steps[steps.size() - 3]);
}

// One question deleted in the middle set: the renumbered sets after it are not stored again, and
// neither are those before it.
TEST_F(UndoSequenceTest, AnEditStoresOnlyTheSetItChanged)
{
    const MUndoState* before = window.currentUndoState();
    ASSERT_NE(before, nullptr);
    {
        const MLocalLayoutChange local(document, 2);
        document.setAt(2)->deleteQuestion(questionOf(document, 2, 0));
        document.renumberQuestions();
    }
    document.setModified(true);
    const MUndoState* after = window.currentUndoState();
    ASSERT_NE(after, before);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(after->sharesRecord(s, *before, s), s != 2) << "set " << s;
    // Undone and redone, the sets are new objects, yet the next edit shares their records too.
    window.onUndo();
    window.onRedo();
    questionOf(document, 4, 0)->adjustSpace(144);
    document.setModified(true);
    const MUndoState* third = window.currentUndoState();
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(third->sharesRecord(s, *after, s), s != 4) << "set " << s;
}

namespace {

// Every question's place and the page count, measured with the key.
std::vector<std::vector<qint32>> placements(MDocument& document)
{
    std::vector<std::vector<qint32>> out {{qint32(document.measurePageCount(true, false) * 1000)}};
    for (int s = 0; s < document.setCount(); ++s) {
        MGenerator* set = document.setAt(s);
        for (int q = 0; q < set->questionCount(); ++q) {
            const MPlacedBox& box = set->questionAt(q)->placement();
            out.push_back({s, q, box.page, box.left, box.top, box.width, box.height});
        }
    }
    return out;
}

// Edits that change some sets and leave others: each undone and redone puts back only those.
std::vector<Command> partialCommands()
{
    return {
        {"insert a set in the middle",
            [](MDocument& d) {
                MGenerator* set = addFixedSet(d, "Inserted.", 2, 900);
                d.takeSet(set);
                d.insertSetAfter(d.setAt(1), set);
                d.renumberQuestions();
            }},
        {"delete a set",
            [](MDocument& d) {
                MGenerator* set = d.setAt(2);
                d.takeSet(set);
                delete set;
                d.renumberQuestions();
            }},
        {"move the first set to the end",
            [](MDocument& d) {
                MGenerator* set = d.setAt(0);
                d.takeSet(set);
                d.appendSet(set);
                d.renumberQuestions();
            }},
        {"move a set down by one",
            [](MDocument& d) {
                MGenerator* set = d.setAt(1);
                d.takeSet(set);
                d.insertSetAfter(d.setAt(1), set);
                d.renumberQuestions();
            }},
        {"regenerate a set",
            [](MDocument& d) {
                MGenerator* set = d.setAt(3);
                const MLocalLayoutChange local(d, 3);
                for (int i = 0; i < set->questionCount(); ++i)
                    set->regenerateOne(set->questionAt(i));
                d.renumberQuestions();
            }},
        {"delete a question",
            [](MDocument& d) {
                const MLocalLayoutChange local(d, 2);
                d.setAt(2)->deleteQuestion(questionOf(d, 2, 0));
                d.renumberQuestions();
            }},
        {"modify two sets apart",
            [](MDocument& d) {
                questionOf(d, 1, 0)->adjustSpace(300);
                d.setAt(4)->setCustomDirections(CString("Show your work."), true);
            }},
        {"taller questions in the first set", [](MDocument& d) { questionOf(d, 0, 0)->adjustSpace(2000); }},
        {"add a set at the end", [](MDocument& d) { addFixedSet(d, "Last.", 4, 1200); }},
    };
}

} // namespace

// Undo and redo of edits that touch a few sets: the sets neither side changed stay the same
// objects, the content is what a whole restore of the state gives, and the pages laid out again
// from the first changed set are the pages laid out from the top.
TEST_F(UndoSequenceTest, UndoAndRedoPutBackOnlyTheChangedSets)
{
    // Fresh from a file, as every set is once undo made it again.
    const QByteArray start = document.payloadBytes();
    document.deleteAllSets();
    ASSERT_TRUE(document.loadPayload(start, false));
    document.setModified(false);
    window.resetUndo();
    const std::vector<Command> commands = partialCommands();
    std::vector<QByteArray> steps {stored(document)};
    for (const Command& command : commands) {
        placements(document);
        command.run(document);
        document.setModified(true);
        steps.push_back(stored(document));
        ASSERT_NE(steps.back(), steps[steps.size() - 2]) << command.name << " changed nothing";
    }
    auto check = [this](const QByteArray& expected, const std::vector<MGenerator*>& before, const char* what,
                     const char* name) {
        EXPECT_EQ(stored(document), expected) << what << name;
        MDocument whole;
        whole.resetToNew();
        whole.setAnswersRevealed(document.answersRevealed());
        ASSERT_TRUE(whole.restoreUndoState(*window.currentUndoState()));
        EXPECT_EQ(stored(whole), expected) << what << name;
        const std::vector<std::vector<qint32>> resumed = placements(document);
        document.invalidateLayout();
        EXPECT_EQ(resumed, placements(document)) << what << name;
        // At least the first or the last set is one the step left alone.
        int kept = 0;
        for (int s = 0; s < document.setCount(); ++s)
            kept += std::find(before.begin(), before.end(), document.setAt(s)) != before.end();
        EXPECT_GT(kept, 0) << what << name;
    };
    auto liveSets = [this] {
        std::vector<MGenerator*> out;
        for (int s = 0; s < document.setCount(); ++s)
            out.push_back(document.setAt(s));
        return out;
    };
    for (size_t k = steps.size() - 1; k-- > 0;) {
        placements(document);
        const std::vector<MGenerator*> before = liveSets();
        window.onUndo();
        check(steps[k], before, "undoing ", commands[k].name);
    }
    for (size_t k = 1; k < steps.size(); ++k) {
        placements(document);
        const std::vector<MGenerator*> before = liveSets();
        window.onRedo();
        check(steps[k], before, "redoing ", commands[k - 1].name);
    }
}

// Undoing and redoing an edit of the last set lays out the pages again from shortly before it.
TEST_F(UndoSequenceTest, UndoingAnEditOfTheLastSetLaysOutOnlyFromThere)
{
    for (int s = 0; s < 7; ++s)
        addFixedSet(document, s % 2 ? "Solve." : "Simplify.", 3, 900);
    document.setModified(true);
    document.measurePageCount(true, false);
    questionOf(document, 11, 0)->adjustSpace(400);
    document.setModified(true);
    for (bool undo : {true, false}) {
        document.measurePageCount(true, false);
        const qint64 before = document.setLayoutCount();
        undo ? window.onUndo() : window.onRedo();
        document.measurePageCount(true, false);
        EXPECT_LE(document.setLayoutCount() - before, 3) << (undo ? "undo" : "redo");
    }
}

// A change that took no step is not kept by undo: the whole state comes back.
TEST_F(UndoSequenceTest, AChangeWithoutAStepIsUndoneWithTheStep)
{
    const QByteArray first = stored(document);
    questionOf(document, 2, 0)->adjustSpace(400);
    document.setModified(true);
    {
        const QSignalBlocker quiet(&document);
        questionOf(document, 0, 1)->adjustSpace(700);
        document.setAt(4)->setCustomDirections(CString("Quietly."), true);
    }
    window.onUndo();
    EXPECT_EQ(stored(document), first);
}

} // namespace test_mundoredowindow
