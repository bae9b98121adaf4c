// Additional questions for a posting: how many each set asks for, the key-table rule that keeps
// only questions new to the assignment, and the progress and failure dialogs with retry, OK and
// cancel.
#include "dividotesttopic.h"

#include "online/post/mdividoadditionalquestions.h"
#include "online/post/mdividoassignment.h"
#include "online/widgets/section.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace test_mdividopostadditional {

namespace {

// An assignment of one set whose topic repeats distinct keys in turn.
struct Posting
{
    // The steps depend on each other: the questions are numbered before the assignment is built on
    // the document, and the key table is filled only after the preparation has finished.
    Posting(int questions, int distinct)
    {
        // The counter is shared by all topics, so it is reset to make the keys of every posting
        // start at 0. A test that wants another start sets it after constructing the posting.
        MDividoTestTopic::counter = 0;
        set = new MDividoTestTopic;
        set->distinct = distinct;
        set->fill(0, questions);
        doc.appendSet(set);
        doc.renumberQuestions();
        assignment = std::make_unique<MDividoAssignment>(&doc, testPictureDigest);
        // An ASSERT cannot be used in a constructor, so a timeout is recorded and the construction
        // goes on.
        EXPECT_TRUE(assignment->preparation().waitForFinished(60000));
        assignment->findIdenticalQuestions();
    }
    MDividoGenerator* record() const { return assignment->setRecords().first(); }

    // The assignment holds the address of this document. Members are destroyed in reverse order,
    // so the assignment goes first and does not outlive it.
    MDocument doc;
    MDividoTestTopic* set;
    std::unique_ptr<MDividoAssignment> assignment;
};

// Every refusal counts as a stall at once: the clock jumps ahead on every look.
void stallAtOnce(MGeneratorThreadController& controller)
{
    // The count is shared with the lambda because the controller keeps the clock after this
    // function has returned, and atomic so that looks from several threads stay distinct. The
    // looks give 0, 100000, 200000 and so on.
    auto ticks = std::make_shared<std::atomic<qint64>>(0);
    controller.setClock([ticks] { return ticks->fetch_add(100000); });
}

// Rebuilds the table key of question k: the settings of the set followed by the constants that
// identify the question. The question and its converted form are temporary and are freed here.
QByteArray keyOf(const MDividoGenerator* record, int k)
{
    std::unique_ptr<MQuestion> q(MDividoTestTopic::question(k, 1, false));
    std::unique_ptr<MDividoQuestion> made(makeDividoQuestion(*q, testPictureDigest));
    return record->settings + made->idConsts();
}

// Answers the failure dialog with the buttons in turn, each time it appears.
struct FailureAnswers
{
    explicit FailureAnswers(QList<QDialogButtonBox::StandardButton> buttons)
        : buttons(std::move(buttons))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // exec() runs an event loop of its own, in which this timer keeps firing. The cast
            // passes over the progress dialog and picks out the failure dialog only when it is the
            // active one.
            auto* failed
                = qobject_cast<MDividoGenerateAdditionalFailedDlg*>(QApplication::activeModalWidget());
            // Each appearance uses up one button, so the list needs one for every failure a test
            // expects. With none left, the dialog stays open.
            if (!failed || this->buttons.isEmpty())
                return;
            // The texts are taken before the click, since the click ends the dialog.
            texts.append(failed->label()->text());
            details.append(failed->details()->toPlainText());
            failed->buttonBox()->button(this->buttons.takeFirst())->click();
        });
        // An interval of 0 fires whenever the event loop has nothing else to do, so the dialog is
        // answered as soon as it is up.
        timer.start(0);
    }
    QList<QDialogButtonBox::StandardButton> buttons;
    QStringList texts;
    QStringList details;
    QTimer timer;
};

} // namespace

TEST(DividoAdditionalQuestions, CountsPerSet)
{
    struct Case
    {
        int questions;
        bool different, additional;
        double factor;
        int wanted;
    };
    // The factor is 4 with both flags, 3 with the first alone and 1 with the second alone. The
    // wanted count is questions times factor, but at least 5: 3 questions at 3.0 give 9, while 2
    // at 1.0 give 5 and not 2.
    const Case cases[] = {
        {10, true, true, 4.0, 40},
        {10, false, true, 1.0, 10},
        {10, true, false, 3.0, 30},
        {2, false, true, 1.0, 5},
        {3, true, false, 3.0, 9},
    };
    for (const Case& c : cases) {
        Posting p(c.questions, 0);
        MDividoGenerateAdditionalQuestionsThreadController controller(
            p.assignment->identicalKeys(), c.different, c.additional, nullptr, testPictureDigest);
        EXPECT_EQ(controller.factor(), c.factor);
        controller.addGenerator(p.record());
        EXPECT_EQ(controller.wantedCount(), c.wanted) << c.questions << " " << c.different << c.additional;
    }
}

TEST(DividoAdditionalQuestions, OnlyQuestionsNewToTheAssignmentAreKept)
{
    // The document holds keys 0..2; the topic can make keys 0..7 only, so five are new.
    Posting p(3, 8);
    MDividoGenerateAdditionalQuestionsThreadController controller(
        p.assignment->identicalKeys(), false, true, nullptr, testPictureDigest);
    stallAtOnce(controller);
    controller.addGenerator(p.record());
    const QByteArray documentKey = keyOf(p.record(), 1);
    // Keys count from 0 and question numbers from 1, so key 1 belongs to question 2.
    ASSERT_EQ(p.assignment->identicalKeys().value(documentKey), QList<int> {2});

    // As the framework does: a refused question stays the caller's.
    const auto offer = [&](int k) {
        MQuestion* q = MDividoTestTopic::question(k, 1, false);
        const bool kept = controller.acceptQuestion(p.set, q);
        if (!kept)
            delete q;
        return kept;
    };
    // A question equal to one of the document's is refused.
    EXPECT_FALSE(offer(1));
    EXPECT_TRUE(offer(5));
    // A second copy of an accepted one too.
    EXPECT_FALSE(offer(5));
    // The accepted question was entered in the assignment's own table, which is why its second
    // copy was refused. Additional questions are numbered from 1001, apart from those of the
    // document.
    EXPECT_EQ(p.assignment->identicalKeys().value(keyOf(p.record(), 5)), QList<int> {1001});
    // Three questions were offered and one was kept, so the number moved by one: a refusal uses up
    // none.
    EXPECT_EQ(controller.nextNumber(), 1002);
    EXPECT_EQ(p.record()->additionalQuestions().size(), 1);
}

TEST(DividoAdditionalQuestions, DialogsRetryOkAndCancel)
{
    struct Case
    {
        const char* what;
        QList<QDialogButtonBox::StandardButton> answers;
        int result;
        int shownFailures;
    };
    const Case cases[] = {
        {"OK posts what was made", {QDialogButtonBox::Ok}, QDialog::Accepted, 1},
        {"Cancel abandons", {QDialogButtonBox::Cancel}, QDialog::Rejected, 1},
        {"keep trying, then OK", {QDialogButtonBox::Retry, QDialogButtonBox::Ok}, QDialog::Accepted, 2},
    };
    for (const Case& c : cases) {
        // Keys 0..2 in the document, the topic makes 3..7 and then repeats: 5 of the 9 wanted.
        Posting p(3, 8);
        // Set after the posting, whose constructor resets the counter. Starting at 3 skips the
        // document's keys, so the first five questions made are all new.
        MDividoTestTopic::counter = 3;
        MDividoGenerateAdditionalQuestionsThreadController controller(
            p.assignment->identicalKeys(), true, false, nullptr, testPictureDigest);
        stallAtOnce(controller);
        controller.addGenerator(p.record());
        MDividoGenerateAdditionalQuestionsDialog dialog;
        dialog.setController(&controller);
        // Has to be in place before exec(), which does not return until the dialogs have been
        // answered.
        FailureAnswers answers(c.answers);
        EXPECT_EQ(dialog.exec(), c.result) << c.what;
        // The ASSERT protects the first() calls below. Trying again shows the failure a second
        // time, because all eight keys are in use by then and no new question can come.
        ASSERT_EQ(answers.texts.size(), c.shownFailures) << c.what;
        // Three questions at factor 3 make 9 wanted. Keys 3 to 7 give 5, so 4 are missing.
        EXPECT_EQ(answers.texts.first(), "Only 5 of 9 additional questions could be generated.") << c.what;
        EXPECT_EQ(answers.details.first(), "posting test -- Missing 4 of 9") << c.what;
        // Only new questions were kept, whatever the answer.
        EXPECT_EQ(p.record()->additionalQuestions().size(), 5) << c.what;
    }
}

TEST(DividoAdditionalQuestions, AllMadeClosesWithoutAMessage)
{
    Posting p(2, 0);
    // Far away from keys 0 and 1 of the document, so no question is refused as a copy.
    MDividoTestTopic::counter = 100;
    MDividoGenerateAdditionalQuestionsThreadController controller(
        p.assignment->identicalKeys(), false, true, nullptr, testPictureDigest);
    controller.addGenerator(p.record());
    MDividoGenerateAdditionalQuestionsDialog dialog;
    dialog.setController(&controller);
    // No failure is expected. If one came up, this Cancel would close it and the result would be
    // Rejected, so the test would fail instead of waiting for ever.
    FailureAnswers answers({QDialogButtonBox::Cancel});
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(answers.texts.isEmpty());
    EXPECT_EQ(p.record()->additionalQuestions().size(), 5);
    EXPECT_TRUE(controller.missingReport().isEmpty());
}

TEST(DividoAdditionalQuestions, TextsAndKeysThatDoNotClose)
{
    MDividoGenerateAdditionalQuestionsDialog progress;
    // The slot is called by name, so renaming it breaks this at run time, not at compile time. The
    // number shown is the question being made: one more than those done, but no more than the
    // total. So 0 of 40 shows #1, 40 of 40 stays at #40, and 0 of 0 shows #0.
    QMetaObject::invokeMethod(&progress, "onProgress", Q_ARG(int, 0), Q_ARG(int, 40));
    EXPECT_EQ(progress.status()->text(), "Generating additional question #1 of 40...");
    QMetaObject::invokeMethod(&progress, "onProgress", Q_ARG(int, 40), Q_ARG(int, 40));
    EXPECT_EQ(progress.status()->text(), "Generating additional question #40 of 40...");
    QMetaObject::invokeMethod(&progress, "onProgress", Q_ARG(int, 0), Q_ARG(int, 0));
    EXPECT_EQ(progress.status()->text(), "Generating additional question #0 of 0...");

    MDividoGenerateAdditionalFailedDlg failed;
    failed.setNumGenerated(0, 12);
    EXPECT_EQ(failed.label()->text(), "Unable to generate any additional questions.");
    EXPECT_EQ(failed.buttonBox()->button(QDialogButtonBox::Retry)->text(), "Keep trying...");
    failed.show();
    progress.show();
    for (QDialog* d : {static_cast<QDialog*>(&failed), static_cast<QDialog*>(&progress)}) {
        // Escape normally rejects a QDialog. Here both dialogs have to ignore it, so they can be
        // left only through their own buttons.
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible()) << d->objectName().toStdString();
    }
}

TEST(DividoAdditionalQuestions, TheFailureShowsItsWarningsInTheSharedDetailsSection)
{
    MDividoGenerateAdditionalFailedDlg failed;
    failed.setWarnings({QStringLiteral("Fractions -- Missing 3 of 5")});
    Section* section = failed.findChild<Section*>();
    ASSERT_TRUE(section);
    EXPECT_EQ(section->toggleButton()->text(), "Details");
    // Between the label and the buttons, with the header's rule and the plain text inside.
    auto* layout = qobject_cast<QVBoxLayout*>(failed.layout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->indexOf(section), 1);
    // Direct children only, because scroll areas and text edits are frames too and would otherwise
    // be found inside the content.
    const QList<QFrame*> frames = section->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(std::any_of(
        frames.begin(), frames.end(), [](QFrame* f) { return f->frameShape() == QFrame::HLine; }));
    EXPECT_TRUE(section->contentArea()->isAncestorOf(failed.details()));
    EXPECT_EQ(failed.details()->toPlainText(), "Fractions -- Missing 3 of 5");
    for (int i = 0; i < section->animation()->animationCount(); ++i)
        EXPECT_EQ(section->animation()->animationAt(i)->duration(), 100) << i;
    // Opening it runs the animation to the content's height.
    failed.show();
    QTest::mouseClick(section->toggleButton(), Qt::LeftButton);
    // Only the start of the opening is checked, the button's state and the direction, so the test
    // need not wait for the animation to end.
    EXPECT_TRUE(section->toggleButton()->isChecked());
    EXPECT_EQ(section->animation()->direction(), QAbstractAnimation::Forward);
}

} // namespace test_mdividopostadditional
