// Undo and redo over whole-document snapshots: the stacks, the answers state kept across a
// restore, the modified mark, and snapshots that do not load leaving the document alone.
#include "document/dialogs/mreadonlygeneratorwarningdlg.h"
#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "document/mundoredowindow.h"
#include "framework/mreadonlygenerator.h"

#include "fixedtopic.h"

#include <gtest/gtest.h>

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

} // namespace test_mundoredowindow
