// Editing a set through its options dialog: the Edit && Continue chain that inserts new sets after
// the edited one, cancelling, read-only sets, and the offer to change shared directions.
#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "framework/mreadonlygenerator.h"

#include "fixedtopic.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <deque>

#include <gtest/gtest.h>

namespace test_editgenerator {

using documenttest::addFixedSet;

namespace {

constexpr int kContinue = setediting::AcceptedAndContinue;

// What the teacher does in each options dialog, in order.
struct DialogStep
{
    // Returned to the document as the dialog's result: 0 cancels, 1 accepts and ends the chain,
    // kContinue accepts and asks for another set.
    int result;
    // Custom directions typed (empty: untouched); "-" turns the custom text off.
    const char* directions = "";
};

// The editor is a plain function, so the script goes in and the record comes out through these
// globals. SetUp clears both, or steps left over from one test would answer dialogs in the next.
std::deque<DialogStep> g_steps;
std::vector<std::pair<QString, int>> g_calls; // label and quantity of every dialog

// The teacher at each options dialog, answering from g_steps.
int scriptedEditor(MGenerator& set, bool, bool, int quantity, const CString& continueText)
{
    // Recorded before the script is consulted, so a dialog nobody planned for is counted too.
    g_calls.emplace_back(continueText.toQString(), quantity);
    // An exhausted script cancels, which ends a chain that would otherwise go on asking.
    if (g_steps.empty())
        return setediting::Cancelled;
    // Copied, because pop_front destroys the element that front refers to.
    const DialogStep step = g_steps.front();
    g_steps.pop_front();
    if (setediting::accepted(step.result)) {
        if (CString(step.directions) == CString("-"))
            set.setCustomDirections(CString(), false);
        else if (*step.directions)
            set.setCustomDirections(CString(step.directions), true);
        // An edited set comes with quantity -1, so the loop adds nothing to it. A new set with
        // quantity 3 gets three questions.
        for (int i = 0; i < quantity; ++i)
            set.acceptQuestion(set.generateQuestion());
    }
    return step.result;
}

class MScriptedTopic : public MFixedTopic
{
    KELBOR_DECLARE_SERIAL(MScriptedTopic)
};

KELBOR_IMPLEMENT_SERIAL(MScriptedTopic, CObject, 1)

MScriptedTopic* addScripted(MDocument& document, const char* directions, int count)
{
    auto* set = new MScriptedTopic;
    set->setStandardDirections(CString(directions));
    for (int i = 0; i < count; ++i)
        set->acceptQuestion(set->generateQuestion());
    document.appendSet(set);
    return set;
}

} // namespace

class EditGeneratorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        preferences().setDefaults();
        document.resetToNew();
        g_steps.clear();
        g_calls.clear();
    }
    MDocument document;
};

TEST_F(EditGeneratorTest, ReadOnlyAndCancelledEditsChangeNothing)
{
    auto* readOnly = new MReadOnlyGenerator;
    document.appendSet(readOnly);
    EXPECT_FALSE(document.editGenerator(readOnly, scriptedEditor));
    EXPECT_FALSE(document.editGenerator(nullptr, scriptedEditor));
    MScriptedTopic* set = addScripted(document, "Solve.", 2);
    g_steps = {{0}};
    EXPECT_FALSE(document.editGenerator(set, scriptedEditor));
    EXPECT_EQ(document.setCount(), 2);
    // Three edits were tried but one dialog opened: the read-only set and the null pointer are
    // turned away before the editor is called.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].first, QStringLiteral("Edit && Continue"));
    // The quantity -1 marks the dialog of an existing set, as opposed to a count for a new one.
    EXPECT_EQ(g_calls[0].second, -1);
}

TEST_F(EditGeneratorTest, ContinueChainInsertsNewSetsAfterTheEditedOne)
{
    MScriptedTopic* first = addScripted(document, "A.", 3);
    MScriptedTopic* last = addScripted(document, "B.", 1);
    // Four answers for four dialogs: the edit itself and three new sets, the last accepted without
    // continuing. With the two sets already there the document ends with five.
    g_steps = {{kContinue}, {kContinue}, {kContinue}, {1}};
    EXPECT_TRUE(document.editGenerator(first, scriptedEditor));
    ASSERT_EQ(document.setCount(), 5);
    EXPECT_EQ(document.setAt(0), first);
    EXPECT_EQ(document.setAt(4), last);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(document.setAt(i)->questionCount(), 3) << i;
        EXPECT_NE(document.setAt(i), first);
    }
    ASSERT_EQ(g_calls.size(), 4u);
    EXPECT_EQ(g_calls[1].first, QStringLiteral("Add && Continue"));
    // The quantity offered for a new set is the question count of the edited one, here 3, and it
    // stays the same down the chain.
    EXPECT_EQ(g_calls[1].second, 3);
    EXPECT_EQ(g_calls[3].second, 3);
}

TEST_F(EditGeneratorTest, CancellingANewSetKeepsTheOnesBefore)
{
    MScriptedTopic* first = addScripted(document, "A.", 2);
    // The edit and the first new set are accepted, and the second new set is cancelled. One set is
    // added, and the result is still true because the edit itself was kept.
    g_steps = {{kContinue}, {kContinue}, {0}};
    EXPECT_TRUE(document.editGenerator(first, scriptedEditor));
    EXPECT_EQ(document.setCount(), 2);
    EXPECT_EQ(document.setAt(1)->questionCount(), 2);
}

TEST_F(EditGeneratorTest, NewCustomDirectionsAreOfferedToTheSetsThatSharedThem)
{
    for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "yes" : "no");
        document.resetToNew();
        MScriptedTopic* edited = addScripted(document, "Old.", 1);
        MScriptedTopic* second = addScripted(document, "Old.", 1);
        MScriptedTopic* third = addScripted(document, "Old.", 1);
        // Has different directions from the start, so it must stay unchanged even when the answer
        // is yes.
        MScriptedTopic* other = addScripted(document, "Other.", 1);
        g_steps = {{1, "Brand new."}};
        int asked = 0;
        EXPECT_TRUE(document.editGenerator(edited, scriptedEditor, [&asked, answer] {
            ++asked;
            return answer == QMessageBox::Yes;
        }));
        // Two other sets shared the old directions, yet the question is put once and its answer
        // holds for both.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(edited->effectiveDirections(), CString("Brand new."));
        const CString expected = answer == QMessageBox::Yes ? CString("Brand new.") : CString("Old.");
        EXPECT_EQ(second->effectiveDirections(), expected);
        EXPECT_EQ(third->effectiveDirections(), expected);
        EXPECT_EQ(other->effectiveDirections(), CString("Other."));
    }
}

TEST_F(EditGeneratorTest, GoingBackToTheStandardDirectionsAsksNothing)
{
    MScriptedTopic* edited = addScripted(document, "Old.", 1);
    edited->setCustomDirections(CString("Custom."), true);
    // Its standard directions equal the custom text the edited set is about to give up. The two
    // sets do share directions, so the absence of a question is due to the return to the standard
    // text and not to a lack of matches.
    MScriptedTopic* next = addScripted(document, "Custom.", 1);
    g_steps = {{1, "-"}};
    int asked = 0;
    EXPECT_TRUE(document.editGenerator(edited, scriptedEditor, [&asked] {
        ++asked;
        return true;
    }));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(edited->effectiveDirections(), CString("Old."));
    EXPECT_EQ(next->effectiveDirections(), CString("Custom."));
}

TEST_F(EditGeneratorTest, ContinueStopsWithAMessageWhereTheFileWouldHoldTooManySets)
{
    std::vector<QString> messages;
    // This sink refers to the local vector, so it must be removed before the test returns. It
    // replaces the one that would report the expected message as a failure.
    MDocument::setMessageSink(
        [&messages](const QString& title, const QString&) { messages.push_back(title); });
    MScriptedTopic* first = addScripted(document, "A.", 1);
    // Leaves room for exactly two more sets, counting the one added above.
    while (document.setCount() < MDocument::maxSetsPerFile - 2)
        document.appendSet(new MFixedTopic);
    // One answer more than can be used: the edit and two new sets take three, and the limit stops
    // the chain before a fourth dialog.
    g_steps = {{kContinue}, {kContinue}, {kContinue}, {kContinue}};
    EXPECT_TRUE(document.editGenerator(first, scriptedEditor));
    MDocument::setMessageSink(nullptr);
    EXPECT_EQ(document.setCount(), MDocument::maxSetsPerFile);
    // The edit and two new sets; no dialog for a set that could not be kept.
    EXPECT_EQ(g_calls.size(), 3u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("Too Many Question Sets"));
}

} // namespace test_editgenerator
