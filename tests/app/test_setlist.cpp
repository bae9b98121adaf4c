// The list of the assignment's question sets: rows follow the document, a row is chosen for a set,
// and the set commands move, regenerate and delete.
#include "shellfixture.h"
#include "shelltopic.h"

#include "app/pageview/mscreenassignment.h"

#include "framework/mquestion.h"

#include <QListWidget>

using shelltest::ShellTest;

namespace {

MShellTestTopic* addSet(MDocument& document, int count, int base)
{
    auto* set = new MShellTestTopic;
    set->base = base;
    for (int i = 0; i < count; ++i)
        set->acceptQuestion(set->generateQuestion());
    document.appendSet(set);
    document.renumberQuestions();
    document.setModified(true);
    return set;
}

} // namespace

TEST_F(ShellTest, SetListFollowsTheDocumentAndItsCommands)
{
    MShellTestTopic* a = addSet(*document, 2, 1000);
    MShellTestTopic* b = addSet(*document, 3, 2000);
    QListWidget* list = window->currentGenerators();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "Shell test topic (3)");

    window->selectGenerator(b);
    EXPECT_EQ(list->currentRow(), 1);
    // A set without a row, and null, leave the current row.
    MShellTestTopic stray;
    window->selectGenerator(&stray);
    window->selectGenerator(nullptr);
    EXPECT_EQ(list->currentRow(), 1);

    window->onSetMoveUp();
    EXPECT_EQ(document->setAt(0), b);
    EXPECT_EQ(b->questionAt(0)->number(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    window->onSetMoveUp(); // already first
    EXPECT_EQ(document->setAt(0), b);
    window->onSetMoveDown();
    EXPECT_EQ(document->setAt(1), b);
    EXPECT_EQ(b->questionAt(0)->number(), 3);

    MQuestion* old = b->questionAt(0);
    window->pageView()->selectSetExclusive(b);
    window->onSetRegenerate();
    EXPECT_EQ(b->questionCount(), 3);
    EXPECT_NE(b->questionAt(0), old);
    EXPECT_TRUE(window->pageView()->selectedQuestions().isEmpty());

    // Whole-set changes.
    window->selectGenerator(b);
    window->onSetToFreeResponse();
    EXPECT_TRUE(b->allQuestionsHaveFormat(MQuestion::FreeResponse));
    EXPECT_FALSE(a->allQuestionsHaveFormat(MQuestion::FreeResponse));
    window->onSetToMultipleChoice();
    EXPECT_TRUE(b->allQuestionsHaveFormat(MQuestion::MultipleChoice));
    const int space = b->questionAt(0)->space();
    window->onSetIncreaseSpace();
    EXPECT_EQ(b->questionAt(0)->space(), space + 144);
    window->onSetDecreaseSpace();
    window->onSetDecreaseSpace();
    EXPECT_EQ(b->questionAt(0)->space(), qMax(0, space - 144));

    window->selectGenerator(a);
    window->onSetDelete();
    ASSERT_EQ(document->setCount(), 1);
    EXPECT_EQ(document->setAt(0), b);
    EXPECT_EQ(b->questionAt(0)->number(), 1);
    EXPECT_EQ(list->count(), 1);
    // Undo brings the deleted set back.
    window->on_actionUndo_triggered();
    EXPECT_EQ(document->setCount(), 2);
    EXPECT_EQ(list->count(), 2);
}
