// The dialogs, headless: data exchange both ways, the options-dialog base with presets, quantity
// validation, the directions highlight and live examples, the progress and failure dialogs and the
// heading notice.
#include "testtopic.h"

#include "framework/dialogs/mfixedsizedialog.h"
#include "framework/dialogs/mgenerateprogress.h"
#include "framework/dialogs/mmfcdialog.h"
#include "framework/dialogs/mquestionwidget.h"
#include "framework/dialogs/msetoptionsrunner.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace test_dialogs {

// Reading must store a value even for text it cannot parse: anything that is not wholly an integer
// gives 0, so "12a" does not become 12 nor "3.5" become 3. An empty field is 0 as well.
TEST(DataExchange, LineEditReadsWholeNumbersOnly)
{
    struct Case
    {
        const char* text;
        int value;
    };
    QLineEdit edit;
    for (const Case& c : {Case {"42", 42}, Case {"", 0}, Case {"12a", 0}, Case {"3.5", 0}, Case {"-7", -7}}) {
        edit.setText(c.text);
        // Starts at 99, which no row expects, so a read that left the member alone would fail
        // instead of passing by chance.
        int member = 99;
        exchangeLineEditInt(true, &edit, member);
        EXPECT_EQ(member, c.value) << c.text;
    }
    int member = 17;
    exchangeLineEditInt(false, &edit, member);
    EXPECT_EQ(edit.text(), QString("17"));
}

// A button stands for the whole run it belongs to, and the negative results tell the states apart:
// -2 for a plain run with none checked, -1 for more than one checked, -3 for a QButtonGroup with
// none checked.
TEST(DataExchange, RadioRunsAndGroups)
{
    QWidget parent;
    auto* a = new QRadioButton(&parent);
    auto* b = new QRadioButton(&parent);
    int member = 5;
    // With nothing checked there is no index to read, so the member keeps its earlier 5.
    exchangeRadioGroupIndex(true, a, member);
    EXPECT_EQ(member, 5) << "none checked";
    EXPECT_EQ(radioGroupIndex(a), -2);
    // Two buttons accept the indices 0 and 1 only. An index outside that range returns false and
    // must leave both buttons unchecked.
    EXPECT_FALSE(setRadioGroupIndex(a, 2));
    EXPECT_FALSE(setRadioGroupIndex(a, -1));
    EXPECT_FALSE(a->isChecked() || b->isChecked());
    member = 1;
    exchangeRadioGroupIndex(false, a, member);
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(radioGroupIndex(a), 1);
    // Auto-exclusive buttons under one parent uncheck each other, so it has to be off before both
    // can be checked. b is still checked from the write above.
    a->setAutoExclusive(false);
    b->setAutoExclusive(false);
    a->setChecked(true);
    member = 9;
    // An ambiguous run is treated like an empty one: the member keeps its 9.
    exchangeRadioGroupIndex(true, b, member);
    EXPECT_EQ(member, 9) << "two checked";
    EXPECT_EQ(radioGroupIndex(a), -1);

    QWidget other;
    QButtonGroup group;
    auto* x = new QRadioButton(&other);
    auto* y = new QRadioButton(&other);
    group.addButton(x);
    group.addButton(y);
    // The same lookup on buttons held by a QButtonGroup gives -3 where a plain run gave -2; valid
    // indices still count from 0 in the order the buttons were added.
    EXPECT_EQ(radioGroupIndex(x), -3);
    EXPECT_TRUE(setRadioGroupIndex(x, 1));
    EXPECT_EQ(radioGroupIndex(x), 1);
    EXPECT_FALSE(setRadioGroupIndex(x, 2));
}

// Loading a control must not look like a user's edit to the code listening to it. Each part below
// pins down which signals a write may send and that earlier signal blocking is kept.
TEST(DataExchange, WritesThatStaySilent)
{
    QComboBox box;
    box.addItems({"a", "b", "c"});
    // The spy comes after addItems because filling an empty combo box moves its index from -1 to
    // 0, and that change would be counted.
    QSignalSpy changed(&box, QOverload<int>::of(&QComboBox::currentIndexChanged));
    int index = 2;
    exchangeComboIndex(false, &box, index);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(changed.count(), 0);

    QCheckBox check;
    QSignalSpy clicked(&check, &QCheckBox::clicked);
    QSignalSpy toggled(&check, &QCheckBox::toggled);
    int flag = 1;
    exchangeCheckBoxInt(false, &check, flag);
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(clicked.count(), 0);
    // A programmatic check sends toggled but not clicked, so handlers that should run for the user
    // alone have to be connected to clicked.
    EXPECT_EQ(toggled.count(), 1);

    QPlainTextEdit edit;
    // Blocked beforehand so that the call has an earlier state to restore. If it simply unblocked
    // at its end, signalsBlocked() below would be false.
    edit.blockSignals(true);
    // The bytes c3 a9 are the UTF-8 form of one accented letter. They must become a single
    // character in the control and the same two bytes when read back.
    setPlainTextSilently(&edit, CString("caf\xc3\xa9"));
    EXPECT_TRUE(edit.signalsBlocked());
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("caf\xc3\xa9"));
    CString back;
    exchangePlainTextCString(true, &edit, back);
    EXPECT_EQ(back, CString("caf\xc3\xa9"));
}

// accept() copies the controls into the members and reject() does not. The level is the combo
// index plus one, so index 2 is read as level 3.
TEST(DataExchange, OkCopiesTheControlsCancelDoesNot)
{
    MTestTopicDlg dialog;
    dialog.level = 1;
    dialog.syncData(false);
    dialog.levelBox->setCurrentIndex(2);
    // Set again after the combo change, so the check after reject() depends on reject() alone and
    // not on what the index change may have done to the member.
    dialog.level = 1;
    dialog.reject();
    EXPECT_EQ(dialog.level, 1);
    dialog.accept();
    EXPECT_EQ(dialog.level, 3);
}

// The set hands out its own options dialog, so the fixture keeps a plain pointer and only hides it
// afterwards. A null dialog fails the assertion in SetUp, which skips the test body but still runs
// TearDown; hence the check there.
struct OptionsFixture : ::testing::Test
{
    void SetUp() override
    {
        MTestTopic::resetControls();
        dialog = static_cast<MTestTopicDlg*>(set.optionsDialog());
        ASSERT_NE(dialog, nullptr);
    }
    // Fills the dialog before showing it: directions first, then the set's settings, then the
    // quantity and the extra button. The event loop is run once so that work posted by show() is
    // done before a test looks at the controls.
    void showWith(int quantity)
    {
        dialog->setCustomDirections(set.customDirections(), set.usesCustomDirections());
        set.settingsToDialog();
        dialog->setQuantity(quantity);
        dialog->setAddAndContinue(1, CString("Edit && Continue"));
        dialog->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (dialog)
            dialog->hide();
    }
    MTestTopic set;
    MTestTopicDlg* dialog = nullptr;
};

TEST_F(OptionsFixture, QuantityValidation)
{
    // Quantity 0 is shown as an empty field, and an empty field disables both buttons that would
    // generate questions.
    showWith(0);
    EXPECT_TRUE(dialog->quantityEdit()->text().isEmpty());
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_FALSE(dialog->addContinueButton()->isEnabled());
    // Real key events go through the same path as a user's typing, whereas the later setText
    // replaces the text directly. The buttons must follow both.
    QTest::keyClicks(dialog->quantityEdit(), "5");
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(dialog->addContinueButton()->isEnabled());
    dialog->quantityEdit()->setText("0");
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    // The doubled ampersand is Qt's way to show a literal one, and text() returns it still
    // doubled.
    EXPECT_EQ(dialog->addContinueButton()->text(), QString("Edit && Continue"));
}

// The number is preselected so that the first digit typed replaces it: typing 5 over 12 gives 5,
// not 125.
TEST_F(OptionsFixture, QuantityIsSelectedForTyping)
{
    showWith(12);
    EXPECT_EQ(dialog->quantityEdit()->text(), QString("12"));
    EXPECT_EQ(dialog->quantityEdit()->selectedText(), QString("12"));
}

// Directions count as custom on any exact difference from the standard text, including letter case
// and a trailing space. The highlight and the stored custom text must follow the same decision.
TEST_F(OptionsFixture, DirectionsHighlight)
{
    showWith(3);
    struct Case
    {
        const char* text;
        bool custom;
    };
    // The standard text comes back in the last row to show that the highlight is also taken away
    // and the custom text emptied again.
    const Case cases[] = {
        {"Answer the questions.", false},
        {"answer the questions.", true},
        {"Answer the questions. ", true},
        {"Answer the questions.", false},
    };
    for (const Case& c : cases) {
        dialog->directionsEdit()->setText(c.text);
        EXPECT_EQ(dialog->customDirectionsUsed() != 0, c.custom) << c.text;
        EXPECT_EQ(dialog->directionsEdit()->styleSheet().contains("#fffae0"), c.custom) << c.text;
        EXPECT_EQ(dialog->customDirections().isEmpty(), !c.custom);
    }
}

// Counts the refreshes exactly, so a change that refreshes twice fails just like one that does not
// refresh at all. Counts are taken relative to the first showing, whose own number is only
// required to be at least one.
TEST_F(OptionsFixture, ExamplesFollowTheControlsAndPresets)
{
    showWith(7);
    const int first = dialog->exampleRefreshes();
    EXPECT_GE(first, 1);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(dialog->example(i), nullptr);
        EXPECT_EQ(dialog->example(i)->number(), i + 1);
        EXPECT_TRUE(dialog->example(i)->answersRevealed());
        // The preview must show the very objects the dialog holds, so the pointers are compared
        // rather than the contents.
        EXPECT_EQ(dialog->preview()->widgetAt(i)->question(), dialog->example(i));
    }
    EXPECT_EQ(dialog->example(0)->duplicateKey()[2], 1);
    // Index 1 is level 2, and the level shows up in slot 2 of the example's key, which proves that
    // the example was made anew with the new setting.
    dialog->levelBox->setCurrentIndex(1);
    EXPECT_EQ(dialog->exampleRefreshes(), first + 1);
    EXPECT_EQ(dialog->example(0)->duplicateKey()[2], 2);
    // The set keeps its own settings until the owner accepts.
    EXPECT_EQ(set.level, 1);

    // The quantity is typed before the preset is clicked because a preset must leave it alone: 9
    // has to survive. It also must not refresh the examples, since the total after both steps is
    // only first + 2.
    dialog->quantityEdit()->setText("9");
    // The preset button is found by its object name. One click changes the member and the combo
    // box together, yet costs a single refresh.
    QTest::mouseClick(dialog->findChild<QPushButton*>("hard"), Qt::LeftButton);
    EXPECT_EQ(dialog->level, 3);
    EXPECT_EQ(dialog->levelBox->currentIndex(), 2);
    EXPECT_EQ(dialog->quantity(), 9);
    EXPECT_EQ(dialog->exampleRefreshes(), first + 2);
    EXPECT_EQ(dialog->example(3)->duplicateKey()[2], 3);

    QTest::mouseClick(dialog->choicesBox, Qt::LeftButton);
    EXPECT_EQ(dialog->exampleRefreshes(), first + 3);
}

// A letters preference may hold two sets joined by " - ": odd-numbered questions take the first
// and even-numbered ones the second. A single set serves both.
TEST_F(OptionsFixture, ExamplesTakeTheChoiceLettersOfTheirNumbers)
{
    MPreferences& prefs = MPreferences::instance();
    // The preferences are one shared object, so the letters are kept here and put back at the end
    // for later tests.
    const CString kept = prefs.Letters;
    struct Case
    {
        const char* letters;
        const char* odd;
        const char* even;
    };
    const Case cases[] = {{"ABCDE - FGHJK", "ABCDE", "FGHJK"}, {"FGHJK", "FGHJK", "FGHJK"},
        {"JKLMN - ABCDE", "JKLMN", "ABCDE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        prefs.setLetters(QByteArray(c.letters));
        showWith(4);
        // Refreshed explicitly, so the letters checked do not depend on whether showing the dialog
        // a second time makes new examples.
        dialog->updateExamples();
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(dialog->example(i), nullptr);
            // With "JKLMN - ABCDE", example 0 has number 1 and starts with J, while example 1 has
            // number 2 and starts with A.
            const char* want = dialog->example(i)->number() % 2 == 1 ? c.odd : c.even;
            for (int p = 0; p < 5; ++p)
                EXPECT_EQ(dialog->example(i)->choiceLetter(p), want[p]) << i << " " << p;
        }
        dialog->hide();
    }
    prefs.Letters = kept;
}

// The extra button closes the dialog with its own result code but has to copy the controls just as
// OK does: index 2 arrives as level 3 and the typed quantity as 6.
TEST_F(OptionsFixture, AddAndContinueCopiesTheControls)
{
    showWith(4);
    dialog->levelBox->setCurrentIndex(2);
    dialog->quantityEdit()->setText("6");
    QTest::mouseClick(dialog->addContinueButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), int(MQueryOptions::AddAndContinueResult));
    EXPECT_EQ(dialog->quantity(), 6);
    EXPECT_EQ(dialog->level, 3);
}

TEST(EditFlow, OkGeneratesAndCancelRestores)
{
    MTestTopic::resetControls();
    MTestTopic set;
    set.setStartNumber(1);
    auto* dialog = static_cast<MTestTopicDlg*>(set.optionsDialog());
    // runSetOptionsDialog does not return until the dialog closes, so the user's actions are
    // queued first and run once its event loop is turning.
    QTimer::singleShot(0, [dialog] {
        dialog->levelBox->setCurrentIndex(1);
        dialog->quantityEdit()->setText("3");
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(runSetOptionsDialog(set, false, true, 0, CString("Add && Continue")), 1);
    ASSERT_EQ(set.questionCount(), 3);
    EXPECT_EQ(set.level, 2);
    // The start number is 1, so the three new questions are numbered 1 to 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(set.questionAt(i)->number(), i + 1);

    // Changed between the two runs so that cancelling is checked against the state just before the
    // second run, not the state before the first.
    set.setDescription("before cancel");
    QTimer::singleShot(0, [dialog] {
        // The dialog opens with the number of questions the set now holds. The level picked next
        // is 3, and neither the set nor the dialog may keep it after reject().
        EXPECT_EQ(dialog->quantityEdit()->text(), QString("3"));
        dialog->levelBox->setCurrentIndex(2);
        dialog->reject();
    });
    EXPECT_EQ(runSetOptionsDialog(set, true, true, -1, CString("Edit && Continue")), 0);
    EXPECT_EQ(set.level, 2);
    EXPECT_EQ(dialog->level, 2);
    EXPECT_EQ(set.description(), CString("before cancel"));
    EXPECT_EQ(set.questionCount(), 3);
}

namespace {
// The asker is a plain function without access to a test's locals, so its counters live at
// namespace scope and a test using it has to zero g_asked first.
int g_asked = 0;
int g_lastGenerated = -1;
// Chooses to keep trying on the first call only. Accepting from the second call on is what ends a
// run that can never reach its count.
int askKeepTryingOnce(QWidget*, int generated)
{
    g_lastGenerated = generated;
    return ++g_asked == 1 ? int(MRegenerateFailedDlg::KeepTrying) : int(QDialog::Accepted);
}
} // namespace

// The slot is called directly on a controller without jobs, so only the formatting is tested. The
// label names the question being worked on, done + 1, but stops at the total: 0 of 10 reads #1,
// and 10 of 10 reads #10 rather than #11.
TEST(ProgressDialog, LabelAndBar)
{
    MRegenerateThreadController controller(0);
    MGenerateProgress progress(&controller, nullptr, true);
    progress.onProgress(0, 10);
    EXPECT_EQ(progress.label()->text(), QString("Generating question #1 of 10..."));
    EXPECT_EQ(progress.progressBar()->value(), 0);
    progress.onProgress(10, 10);
    EXPECT_EQ(progress.label()->text(), QString("Generating question #10 of 10..."));
    EXPECT_EQ(progress.progressBar()->value(), 10);
    EXPECT_EQ(progress.progressBar()->maximum(), 10);
    EXPECT_FALSE(progress.windowFlags() & Qt::WindowCloseButtonHint);
}

// Ten questions are wanted but only two distinct ones exist, so the run stalls, is retried once
// and stalls again.
TEST(ProgressDialog, ShortfallOffersToKeepTrying)
{
    MTestTopic::resetControls();
    MTestTopic set;
    set.distinct = 2;
    // Declared before the controller so that it outlives it, because the clock function refers to
    // it. It is atomic because the timer changes it while worker threads may be reading it.
    std::atomic<qint64> now {1000};
    MRegenerateThreadController controller(0);
    controller.setClock([&now] { return now.load(); });
    controller.addJob(&set, 10);
    g_asked = 0;
    MGenerateProgress::setShortfallAsker(&askKeepTryingOnce);
    MGenerateProgress progress(&controller, nullptr, true);
    QTimer clockTick;
    // Each 30 ms of real time counts as 5000 ms, well past the stall limit, so both stalls come
    // quickly.
    QObject::connect(&clockTick, &QTimer::timeout, [&now] { now += 5000; });
    clockTick.start(30);
    // Escape must not end the dialog while it is generating. If it did, exec() would return
    // Rejected and the check on its result would fail.
    QTimer::singleShot(0, [&progress] { QTest::keyClick(&progress, Qt::Key_Escape); });
    EXPECT_EQ(progress.exec(), int(QDialog::Accepted));
    // The asker is set through a static function and would otherwise stay in force for later
    // tests.
    MGenerateProgress::setShortfallAsker(nullptr);
    EXPECT_EQ(g_asked, 2);
    EXPECT_EQ(g_lastGenerated, 2);
    EXPECT_EQ(set.questionCount(), 2);
}

// One dialog is run three times, and each way of closing it gives its own result: 56 for Retry, 1
// for Ok and 0 for Escape. A caller needs all three to stay different.
TEST(ProgressDialog, FailureDialogTextsAndResults)
{
    MRegenerateFailedDlg dialog;
    dialog.setNumGenerated(7);
    EXPECT_TRUE(
        dialog.label()->text().startsWith("Only 7 unique question(s) could be generated.\n\nThis must be"));
    EXPECT_EQ(dialog.windowTitle(), QString("Possibilities Exhausted"));
    QPushButton* retry = dialog.buttonBox()->button(QDialogButtonBox::Retry);
    EXPECT_EQ(retry->text(), QString("Keep trying..."));
    // Queued before exec(), which blocks until the click closes the dialog.
    QTimer::singleShot(0, [retry] { retry->click(); });
    EXPECT_EQ(dialog.exec(), 56);
    QPushButton* ok = dialog.buttonBox()->button(QDialogButtonBox::Ok);
    QTimer::singleShot(0, [ok] { ok->click(); });
    EXPECT_EQ(dialog.exec(), 1);
    QTimer::singleShot(0, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
}

// The preference changes only when the box is ticked and the dialog is accepted. In the other
// cases nothing may be saved, not even the same value again.
TEST(HeadingNotice, SavesOnlyAChange)
{
    preferences().reset();
    struct Case
    {
        bool checked;
        bool accept;
        int expect;
        int saves;
    };
    // The rows share one preferences object and run in order. The row that turns the warning off
    // has to stay last, since the others expect it still to be 1.
    const Case cases[] = {
        {false, true, 1, 0},
        {true, false, 1, 0},
        {true, true, 0, 1},
    };
    for (const Case& c : cases) {
        MJustAHeadingDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QString("Not a Topic"));
        dialog.dontShowAgain()->setChecked(c.checked);
        // The counter runs on over the rows, so the difference is what this dialog alone saved.
        const int before = preferences().saveCount();
        if (c.accept)
            dialog.accept();
        else
            dialog.reject();
        EXPECT_EQ(preferences().warnOnHeadingClick(), c.expect);
        EXPECT_EQ(preferences().saveCount() - before, c.saves);
    }
    preferences().reset();
}

TEST(Previews, WidgetsAndStack)
{
    MQuestionWidget empty;
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
    MTestTopic::resetControls();
    MTestTopic set;
    std::unique_ptr<MQuestion> q(set.generateOne());
    q->setAnswerFormat(MQuestion::FreeResponse);
    MPreviewWidget preview;
    auto* w = new MQuestionWidget;
    preview.addWidget(w);
    // Adding a widget that is already there must not list it twice; the count stays at 1.
    preview.addWidget(w);
    EXPECT_EQ(preview.widgetCount(), 1);
    preview.addWidget(new MQuestionWidget);
    preview.setQuestion(1, q.get());
    // With two widgets only the indices 0 and 1 exist. Both 2 and -1 have to be ignored, and
    // neither may reach widget 0.
    preview.setQuestion(2, q.get());
    preview.setQuestion(-1, q.get());
    EXPECT_EQ(w->question(), nullptr);
    MQuestionWidget* shown = preview.widgetAt(1);
    // Setting the question already shown and the zoom already in use must not measure the question
    // again, so the counter has to stand still over both calls.
    const int computed = shown->boundsComputations();
    shown->setQuestion(q.get());
    shown->setZoom(100);
    EXPECT_EQ(shown->boundsComputations(), computed);
    EXPECT_GT(shown->sizeHint().width(), 10);
    // The first widget is empty and adds no height. If the second is 40 high, the stack of two is
    // 10 + 0 + 40 + 10 + 10 = 70, and the stack of one is 10.
    EXPECT_EQ(preview.sizeForCount(2).height(), 10 + 0 + shown->sizeHint().height() + 10 + 10);
    EXPECT_EQ(preview.sizeForCount(1).height(), 10 + 0);
    // q keeps ownership of the question, so the widget lets go of it before either is destroyed.
    shown->setQuestion(nullptr);
}

// The first showing may enlarge the dialog to suit its examples but not shrink it, and the frame
// may take at most nine tenths of the screen. Later showings keep that size.
TEST_F(OptionsFixture, FitsToItsExamplesOnceWithinTheScreen)
{
    const QSize before = dialog->size();
    showWith(5);
    const QSize fitted = dialog->size();
    EXPECT_GE(fitted.width(), before.width());
    EXPECT_GE(fitted.height(), before.height());
    const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    // The division drops the fraction, so one pixel is allowed for rounding.
    EXPECT_LE(dialog->frameGeometry().width(), screen.width() * 9 / 10 + 1);
    EXPECT_LE(dialog->frameGeometry().height(), screen.height() * 9 / 10 + 1);
    EXPECT_GE(dialog->frameGeometry().top(), 0);
    dialog->hide();
    // Changed while hidden so that the second showing has other examples to fit, yet the size must
    // stay as first fitted.
    dialog->levelBox->setCurrentIndex(2);
    showWith(5);
    EXPECT_EQ(dialog->size(), fitted);
}

} // namespace test_dialogs
