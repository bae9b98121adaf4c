// The preferences dialog as a teacher uses it: every page changed through its controls, then OK,
// Cancel or Restore Defaults, and what reaches the open assignment.
#include "prefsfixture.h"

#include "preferences/mpreferencepagechoices.h"
#include "preferences/mpreferencepagegeneral.h"
#include "preferences/mpreferencepagelayout.h"
#include "preferences/mpreferencepagemargins.h"
#include "preferences/mpreferencesdlg.h"

#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "framework/mpagelimits.h"
#include "framework/widgets/mprintablewidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

namespace test_preferencesdialog {

namespace {

// A question set with no settings of its own: both dialog hooks are empty, so what the tests see
// comes from the preferences and not from a topic's controls.
class MPlainTopic : public MGenerator
{
public:
    MQuestion* generateQuestion() override
    {
        auto* q = new MExpQuestion;
        // The second number counts up from 0, so the three questions that SetUp takes carry (77,
        // 0), (77, 1) and (77, 2), and no two questions of one set share a key.
        q->setDuplicateKey(77, m_next++);
        return q;
    }
    void settingsToDialog() override { }
    void dialogToSettings() override { }

private:
    int m_next = 0;
};

// Searches the whole tree below the parent, so a control can be reached by its object name on a
// page that is not shown. The check is EXPECT and not ASSERT because an ASSERT cannot leave a
// function that returns a value; a wrong name or type is therefore reported, and the caller still
// gets null.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

// Gives each test an unmodified assignment with one set of three multiple-choice questions, and
// gathers the pages' warnings as "title|text" strings for the tests to read.
class PrefsDialogTest : public PrefsTest
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the document lives entirely within what
        // the base provides.
        PrefsTest::SetUp();
        MPreferencePage::setMessageSink([this](QWidget*, const QString& title, const QString& text) {
            warnings.append(title + QLatin1Char('|') + text);
        });
        document = std::make_unique<MDocument>();
        document->resetToNew();
        auto* set = new MPlainTopic;
        for (int i = 0; i < 3; ++i) {
            MQuestion* q = set->generateQuestion();
            // The letters and choice counts checked later belong to multiple-choice questions, so
            // the format is set before the set takes the question.
            q->setAnswerFormat(MQuestion::MultipleChoice);
            EXPECT_TRUE(set->acceptQuestion(q));
        }
        document->appendSet(set);
        document->renumberQuestions();
        // Cleared last, once the set is in and numbered, so that a later isModified() tells of the
        // dialog's OK and not of this setup.
        document->setModified(false);
    }
    void TearDown() override
    {
        // The sink is static and its lambda holds this fixture's address. Left in place, it would
        // outlive the fixture and append to a destroyed list.
        MPreferencePage::setMessageSink(nullptr);
        document.reset();
        PrefsTest::TearDown();
    }
    // Goes through the list as a teacher would, and relies on list rows and stacked pages having
    // the same order. The tests use row 0 for general, 1 for the heading, 2 for choices, 3 for
    // margins, 4 for layout and 5 for notation.
    void showPage(MPreferencesDlg& dialog, int row) { dialog.listWidget()->setCurrentRow(row); }
    // A click runs the connected handlers before it returns, so a test can read the result on the
    // next line without exec() or an event loop.
    void clickOk(MPreferencesDlg& dialog) { dialog.buttonBox()->button(QDialogButtonBox::Ok)->click(); }

    std::unique_ptr<MDocument> document;
    QStringList warnings;
};

// Edits two pages, then restores one of them. The working copy holds both edits at once, so it
// shows which fields the button reset.
TEST_F(PrefsDialogTest, RestoreDefaultsResetsOnlyTheShownPage)
{
    MPreferencesDlg dialog(document.get());
    ASSERT_EQ(dialog.stackedWidget()->count(), 7);
    showPage(dialog, 1);
    EXPECT_EQ(dialog.stackedWidget()->currentIndex(), 1);
    auto* title = child<QLineEdit>(&dialog, "titleLineEdit");
    title->setFocus();
    // The field opens with the default title. Without the selection the typed text would be added
    // to "Assignment" instead of replacing it.
    title->selectAll();
    QTest::keyClicks(title, "Quiz 4");
    showPage(dialog, 0);
    QTest::mouseClick(child<QCheckBox>(&dialog, "printPageNumbers"), Qt::LeftButton);
    EXPECT_EQ(dialog.workingCopy().PageNum, 0);
    EXPECT_EQ(dialog.workingCopy().Title.toQString(), "Quiz 4");

    // The button acts on the page in view, so the heading page has to be shown again before the
    // click.
    showPage(dialog, 1);
    dialog.buttonBox()->button(QDialogButtonBox::RestoreDefaults)->click();
    EXPECT_EQ(title->text(), "Assignment");
    EXPECT_EQ(dialog.workingCopy().Title.toQString(), "Assignment");
    EXPECT_EQ(dialog.workingCopy().PageNum, 0) << "the general page keeps its edit";
}

TEST_F(PrefsDialogTest, WrongCustomLettersKeepTheDialogOpenOnTheirPage)
{
    MPreferencesDlg dialog(document.get());
    showPage(dialog, 2);
    auto* custom = child<QLineEdit>(&dialog, "customLetters");
    // Four letters are one short of the five that pass below. Typing alone moves the choice to the
    // custom button; nothing clicks it.
    QTest::keyClicks(custom, "PQRS");
    EXPECT_TRUE(child<QRadioButton>(&dialog, "customLettersRadio")->isChecked());
    // Leaves the page with the wrong letters before OK. Index 2 afterwards then proves that the
    // dialog turned back to it, and not that it merely stayed there.
    showPage(dialog, 4);
    clickOk(dialog);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(
        warnings[0].startsWith("Multiple Choice Custom Letters|The multiple-choice letters you entered"));
    EXPECT_EQ(dialog.stackedWidget()->currentIndex(), 2);
    // Zero is a dialog's result before it finishes, and also the value of Rejected, so this shows
    // that OK did not accept.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(custom->text(), "PQRS") << "the edit is kept";

    // Five letters pass; the preferences take them and every question its letters.
    QTest::keyClicks(custom, "T");
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(preferences().Letters.toByteArray(), "PQRST");
    EXPECT_TRUE(document->isModified());
    // Choice 0 takes the first of the letters "PQRST", which shows that OK carried them past the
    // preferences to a question already in the assignment.
    EXPECT_EQ(document->setAt(0)->questionAt(0)->choiceLetter(0), 'P');
}

TEST_F(PrefsDialogTest, CustomTextIsIgnoredWhilePresetIsChosen)
{
    MPreferencesDlg dialog(document.get());
    showPage(dialog, 2);
    // Two letters would be refused if the custom text counted. Choosing the preset afterwards
    // takes them out of play, so OK passes without a warning and stores "ABCDE".
    QTest::keyClicks(child<QLineEdit>(&dialog, "customLetters"), "AB");
    QTest::mouseClick(child<QRadioButton>(&dialog, "presetLettersRadio"), Qt::LeftButton);
    clickOk(dialog);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(preferences().Letters.toByteArray(), "ABCDE");
}

TEST_F(PrefsDialogTest, CancelChangesNothingButTheViewKeys)
{
    // Taken before the dialog exists, so the later comparison counts only saves made while it was
    // open or cancelled.
    const int saves = preferences().saveCount();
    {
        MPreferencesDlg dialog(document.get());
        showPage(dialog, 4);
        QTest::mouseClick(child<QRadioButton>(&dialog, "tight"), Qt::LeftButton);
        // An edit reaches the working copy at once. The 0 found in the preferences after Cancel
        // therefore means that the copy was dropped, not that the click was missed.
        EXPECT_EQ(dialog.workingCopy().TightLayout, 1);
        showPage(dialog, 3);
        child<QComboBox>(&dialog, "unitsCombo")->setCurrentIndex(1);
        showPage(dialog, 2);
        QTest::mouseClick(child<QRadioButton>(&dialog, "customLettersRadio"), Qt::LeftButton);
        dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
    }
    EXPECT_EQ(preferences().TightLayout, 0);
    EXPECT_FALSE(document->tightLayout());
    EXPECT_EQ(preferences().saveCount(), saves);
    EXPECT_FALSE(QSettings().contains("Defaults/TightLayout"));
    // The unit and the custom-letters view are written although the dialog was cancelled and the
    // save count did not move: they say how a page is shown, not what an assignment gets.
    EXPECT_EQ(QSettings().value("Defaults/MarginUnits").toInt(), 1);
    EXPECT_TRUE(QSettings().value("Defaults/CustomLetters").toBool());

    // The next dialog opens on those views.
    MPreferencesDlg again(document.get());
    EXPECT_EQ(child<QComboBox>(&again, "unitsCombo")->currentIndex(), 1);
    EXPECT_TRUE(child<QRadioButton>(&again, "customLettersRadio")->isChecked());
    // No letters were applied, so the custom view opens on the preferences' own "ABCDE" rather
    // than on an empty field.
    EXPECT_EQ(child<QLineEdit>(&again, "customLetters")->text(), "ABCDE");
}

TEST_F(PrefsDialogTest, ANewDefaultHeadingReachesOnlyAnUneditedAssignment)
{
    // The rule depends on this equality: an assignment counts as unedited while its heading
    // matches the default one, so the test has to start from a match.
    ASSERT_TRUE(document->heading() == defaultHeading());
    for (const bool edited : {false, true}) {
        // The first pass leaves "Weekly quiz" in both the preferences and the document. Both are
        // put back so that the second pass differs only in its own edit.
        preferences().setDefaults();
        document->setHeading(defaultHeading());
        if (edited) {
            MHeading own = document->heading();
            own.title = "Chapter 3 test";
            document->setHeading(own);
        }
        MPreferencesDlg dialog(document.get());
        showPage(dialog, 1);
        auto* title = child<QLineEdit>(&dialog, "titleLineEdit");
        title->selectAll();
        QTest::keyClicks(title, "Weekly quiz");
        clickOk(dialog);
        EXPECT_EQ(preferences().Title.toQString(), "Weekly quiz");
        // The preferences take the new title in both passes; only the heading that still matched
        // the old default follows it. The edited one keeps "Chapter 3 test".
        EXPECT_EQ(document->heading().title.toQString(), edited ? "Chapter 3 test" : "Weekly quiz") << edited;
    }
}

TEST_F(PrefsDialogTest, TheChoiceCountReachesEveryQuestionAndMarksTheAssignment)
{
    {
        // The unchanged OK comes first, while the modified flag is still clear. After the second
        // dialog the flag is set and could no longer show this.
        MPreferencesDlg dialog(document.get());
        clickOk(dialog);
        EXPECT_FALSE(document->isModified()) << "changing nothing marks nothing";
    }
    MPreferencesDlg dialog(document.get());
    showPage(dialog, 2);
    // The index is not the count: index 1 stores 3, and the default of 4 sits at index 2.
    child<QComboBox>(&dialog, "numChoices")->setCurrentIndex(1);
    clickOk(dialog);
    EXPECT_EQ(preferences().NumChoices, 3);
    EXPECT_TRUE(document->isModified());
    for (int i = 0; i < document->setAt(0)->questionCount(); ++i)
        EXPECT_EQ(document->setAt(0)->questionAt(i)->choicesShown(), 3);
    EXPECT_EQ(QSettings().value("Defaults/NumChoices").toInt(), 3) << "OK saves";
}

TEST_F(PrefsDialogTest, ChoicesPageRules)
{
    MPreferences prefs;
    prefs.setDefaults();
    // Set before the page is built, because the page fills its controls from the record in its
    // constructor; the next check finds index 1 there.
    prefs.NoneOfThese = 1;
    MPreferencePageChoices page(&prefs, nullptr);
    auto* count = child<QComboBox>(&page, "numChoices");
    auto* none = child<QComboBox>(&page, "noneOfThese");
    EXPECT_EQ(none->currentIndex(), 1);
    // The smallest count leaves no place for a "none of these" choice, so the page turns the box
    // off and also writes 0 to the record. Raising the count enables the box again but does not
    // bring the earlier choice back: it stays at index 0.
    count->setCurrentIndex(0);
    EXPECT_FALSE(none->isEnabled());
    EXPECT_EQ(prefs.NoneOfThese, 0);
    count->setCurrentIndex(1);
    EXPECT_TRUE(none->isEnabled());
    EXPECT_EQ(none->currentIndex(), 0);

    auto* custom = child<QLineEdit>(&page, "customLetters");
    // Pairs of typed text and stored letters. A hyphen with blanks around it between two groups of
    // five is kept, while the bare hyphen in "ABCDE-FG" is dropped and "ABCDEFG" is stored.
    const std::pair<const char*, const char*> typed[] = {
        {"VWXYZ", "VWXYZ"},
        {"ABCDE - FGHIJ", "ABCDE - FGHIJ"},
        {"ABCDE-FG", "ABCDEFG"},
    };
    for (const auto& [text, stored] : typed) {
        custom->clear();
        QTest::keyClicks(custom, text);
        // The record follows the typing directly; no OK is needed for the stored form to appear.
        EXPECT_EQ(prefs.Letters.toByteArray(), QByteArray(stored)) << text;
    }
    custom->clear();
    QTest::keyClicks(custom, "AB1");
    EXPECT_EQ(custom->text(), "AB") << "the validator refuses what no letter text can become";
    custom->clear();
    // The page is asked directly here, as no dialog surrounds it. Emptying the field does not fall
    // back to the preset: the custom choice stays in force and is refused.
    EXPECT_FALSE(page.okToAccept()) << "an empty custom text is refused";

    // Restoring has to reset the controls and the record together; a control left behind would
    // show something other than what is stored.
    page.restoreDefaults();
    EXPECT_EQ(count->currentIndex(), 2);
    EXPECT_EQ(none->currentIndex(), 0);
    EXPECT_TRUE(child<QRadioButton>(&page, "presetLettersRadio")->isChecked());
    EXPECT_TRUE(custom->text().isEmpty());
    EXPECT_EQ(prefs.Letters.toByteArray(), "ABCDE");
    EXPECT_EQ(prefs.Scramble, 1);
}

TEST_F(PrefsDialogTest, HeadingPageFollowsTheLabelUntilTheBoxIsClicked)
{
    MPreferencesDlg dialog(document.get());
    MPreferences& prefs = dialog.workingCopy();
    auto* additional = child<QLineEdit>(&dialog, "additionalLineEdit");
    auto* additionalBox = child<QCheckBox>(&dialog, "showAdditionalLine");
    // The label starts empty, so one letter turns the line on and removing it turns the line off
    // again, in both the box and the record.
    QTest::keyClicks(additional, "S");
    EXPECT_TRUE(additionalBox->isChecked());
    EXPECT_EQ(prefs.AdditionalLine, 1);
    QTest::keyClick(additional, Qt::Key_Backspace);
    EXPECT_FALSE(additionalBox->isChecked());
    EXPECT_EQ(prefs.AdditionalLine, 0);

    auto* date = child<QLineEdit>(&dialog, "dateLineEdit");
    auto* dateBox = child<QCheckBox>(&dialog, "showDateLine");
    showPage(dialog, 1);
    // Two clicks bring the box back to where it was, so its state is unchanged and only the fact
    // of having been clicked remains. That alone must stop it from following the label.
    QTest::mouseClick(dateBox, Qt::LeftButton);
    QTest::mouseClick(dateBox, Qt::LeftButton);
    date->clear();
    QTest::keyClicks(date, "X");
    date->selectAll();
    // The label is now empty, which would have cleared an untouched box, as it does for the
    // additional line above.
    QTest::keyClick(date, Qt::Key_Delete);
    EXPECT_TRUE(dateBox->isChecked()) << "a clicked box no longer follows its label";
    EXPECT_EQ(prefs.DateLine, 1);

    // The contrast to the date: this box was never clicked, so emptying its label still switches
    // the line off.
    auto* name = child<QLineEdit>(&dialog, "nameLineEdit");
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_EQ(prefs.NameLine, 0);
}

TEST_F(PrefsDialogTest, GeneralPageKeepsAnUnlistedThicknessAndScalesThePreview)
{
    MPreferences prefs;
    prefs.setDefaults();
    // A thickness the list does not offer. The box falls back to index 0 for display, but opening
    // the page must not write that item's value over the stored 1.2.
    prefs.LineThickness = 1.2;
    prefs.MergeMethod = 1;
    MPreferencePageGeneral page(&prefs, nullptr);
    auto* bold = child<QComboBox>(&page, "lineBoldness");
    EXPECT_EQ(bold->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(prefs.LineThickness, 1.2);
    // The page is never shown, so isVisible() would be false for every control. isVisibleTo() asks
    // whether this one would appear if the page did, and so tells a hidden control from an unshown
    // page.
    EXPECT_FALSE(child<QCheckBox>(&page, "showNotifications")->isVisibleTo(&page));
    EXPECT_EQ(child<QComboBox>(&page, "mergeMethodCombo")->currentIndex(), 1);
    EXPECT_NE(page.diagramPreview()->object(), nullptr);
    // Choosing an item does write: index 2 stores 2.0, and the preview's scale follows the same
    // number.
    bold->setCurrentIndex(2);
    EXPECT_DOUBLE_EQ(prefs.LineThickness, 2.0);
    EXPECT_DOUBLE_EQ(page.previewScale(), 2.0);
    page.restoreDefaults();
    EXPECT_EQ(bold->currentIndex(), 0);
    EXPECT_EQ(prefs.MergeMethod, 2);
    EXPECT_EQ(prefs.PageNum, 1);
    EXPECT_EQ(prefs.AutoCheckForUpdates, 1);
    EXPECT_EQ(prefs.ShowNotifications, 1);
}

TEST_F(PrefsDialogTest, NotationPageShowsAndRestoresTheStyles)
{
    MPreferences prefs;
    prefs.setDefaults();
    // Both 2 and 7 select the hollow button. The values go straight into the record, without
    // load(), so the page itself has to cope with the higher one.
    for (const int style : {2, 7}) {
        prefs.GreatIntStyle = style;
        MPreferencePageFunctions page(&prefs, nullptr);
        EXPECT_TRUE(child<QRadioButton>(&page, "hollow")->isChecked()) << style;
    }
    prefs.CombinatoricsStyle = 1;
    prefs.VectorStyle = 1;
    // This page opens with the style still at 7 from the loop, so the floor button and the stored
    // 3 after the restore are a real change.
    MPreferencePageFunctions page(&prefs, nullptr);
    EXPECT_TRUE(child<QRadioButton>(&page, "combFunction")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(&page, "floor")->icon().isNull()) << "the pictures are embedded";
    page.restoreDefaults();
    EXPECT_TRUE(child<QRadioButton>(&page, "floor")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&page, "combSubscript")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&page, "vectBold")->isChecked());
    EXPECT_EQ(prefs.GreatIntStyle, 3);
    // The scale goes before the extension and the dark-mode mark after the scale. The function is
    // static and takes both as arguments, so neither name depends on the screen the test runs on.
    EXPECT_EQ(MPreferencePageFunctions::pictureName(":/res/Images/StyleFloor.png", 2.0, true),
        ":/res/Images/StyleFloor 2x (dark mode).png");
    EXPECT_EQ(MPreferencePageFunctions::pictureName(":/res/Images/StyleFloor.png", 2.0, false),
        ":/res/Images/StyleFloor 2x.png");
}

TEST_F(PrefsDialogTest, NotationAndLayoutReachThePaintersAndTheAssignmentOnOk)
{
    MPreferencesDlg dialog(document.get());
    showPage(dialog, 5);
    // Bracket is stored as 1. Together with the layout edit below it shows that a single OK
    // carries edits from two pages.
    QTest::mouseClick(child<QRadioButton>(&dialog, "bracket"), Qt::LeftButton);
    showPage(dialog, 4);
    QTest::mouseClick(child<QRadioButton>(&dialog, "tight"), Qt::LeftButton);
    clickOk(dialog);
    EXPECT_EQ(preferences().GreatIntStyle, 1);
    EXPECT_TRUE(document->tightLayout());
    EXPECT_TRUE(QSettings().value("Defaults/TightLayout").toBool());
}

TEST_F(PrefsDialogTest, MarginsPageUnitsRotationAndPaper)
{
    MPreferences prefs;
    prefs.setDefaults();
    // Held by pointer so that it can be destroyed halfway and a second page opened on the same
    // record.
    auto page = std::make_unique<MPreferencePageMargins>(&prefs, nullptr);
    auto* left = child<QDoubleSpinBox>(page.get(), "leftMargin");
    auto* top = child<QDoubleSpinBox>(page.get(), "topMargin");
    auto* right = child<QDoubleSpinBox>(page.get(), "rightMargin");
    auto* bottom = child<QDoubleSpinBox>(page.get(), "bottomMargin");
    auto* units = child<QComboBox>(page.get(), "unitsCombo");
    auto* orientation = child<QComboBox>(page.get(), "pageOrientation");
    // The record keeps twips, 1,440 to the inch: 972 shows as 0.675, 576 as 0.4, 720 as 0.5 and
    // 432 as 0.3.
    EXPECT_DOUBLE_EQ(left->value(), 0.675);
    EXPECT_DOUBLE_EQ(top->value(), 0.4);
    EXPECT_DOUBLE_EQ(right->value(), 0.5);
    EXPECT_DOUBLE_EQ(bottom->value(), 0.3);

    orientation->setCurrentIndex(1);
    EXPECT_EQ(prefs.DefaultPageOrientation, 1);
    // Turning the paper moves each margin to the next side, in the order left, top, right, bottom:
    // the old bottom 432 becomes the left, the old left 972 the top, the old top 576 the right and
    // the old right 720 the bottom. Turning back reverses this.
    EXPECT_EQ(prefs.Margins, MIntRect(432, 972, 576, 720));
    orientation->setCurrentIndex(0);
    EXPECT_EQ(prefs.Margins, MIntRect(972, 576, 720, 432)) << "the turn and back in inches are exact";

    // Changing the unit only changes the display: 576 twips are 0.4 inch, or 1.016 cm. Were the
    // boxes' new values stored again, rounding could shift the margins.
    units->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(top->value(), 1.016);
    EXPECT_DOUBLE_EQ(right->value(), 1.27);
    EXPECT_DOUBLE_EQ(bottom->value(), 0.762);
    EXPECT_EQ(prefs.Margins, MIntRect(972, 576, 720, 432)) << "showing another unit stores nothing";
    // One centimetre is 1,440 / 2.54, about 566.93 twips, so rounding to nearest would give 567
    // where the page stores 566.
    left->setValue(1.0);
    EXPECT_EQ(prefs.Margins.left, 566) << "cut toward zero";
    left->setValue(15.0);
    const int fifteen = prefs.Margins.left;
    EXPECT_EQ(fifteen, int(15 * MPreferencePageMargins::kTwipsPerCentimetre));
    // Back to inches: 15 cm is under the 8-inch maximum and must stay 15 cm.
    units->setCurrentIndex(0);
    EXPECT_EQ(prefs.Margins.left, fifteen);
    EXPECT_NEAR(left->value(), fifteen / 1440.0, 0.001);

    auto* paper = child<QComboBox>(page.get(), "paperSize");
    // The item's place is not the stored code: item 1 stores 0 and item 2 stores 3, while the
    // default code is 2. The reopened page has to find item 2 again from the 3.
    paper->setCurrentIndex(1);
    EXPECT_EQ(prefs.DefaultPageSize, 0);
    paper->setCurrentIndex(2);
    EXPECT_EQ(prefs.DefaultPageSize, 3);
    page.reset();
    MPreferencePageMargins reopened(&prefs, nullptr);
    EXPECT_EQ(child<QComboBox>(&reopened, "paperSize")->currentIndex(), 2);
    reopened.restoreDefaults();
    EXPECT_EQ(prefs.Margins, MIntRect(972, 576, 720, 432));
    EXPECT_EQ(prefs.DefaultPageSize, 2);
}

// The boxes allow 10 inches down and 8 across; on Letter that leaves no room, on Legal it does.
TEST_F(PrefsDialogTest, MarginsWithoutRoomToPrintKeepTheDialogOpen)
{
    struct Case
    {
        // The place in the paper list, not the stored paper code. The margins below are in inches.
        int paperItem;
        int orientation;
        double top;
        double bottom;
        double left;
        bool accepted;
    };
    // At least one inch must remain. Letter is 11 inches tall: 6.25 twice is too much, and 5 twice
    // leaves exactly 1, which passes. Legal's 14 inches leave 1.5. Letter on its side is 8.5 tall,
    // so 4 twice leaves 0.5. In the last row, 7.9 with the default right margin of 0.5 leaves 0.1
    // of the 8.5-inch width.
    const Case cases[] = {
        {0, 0, 6.25, 6.25, 0.675, false},
        {0, 0, 5.0, 5.0, 0.675, true},
        {2, 0, 6.25, 6.25, 0.675, true},
        {0, 1, 4.0, 4.0, 0.675, false},
        {0, 0, 0.4, 0.3, 7.9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.paperItem << " " << c.orientation << " " << c.top << " " << c.left);
        warnings.clear();
        // An accepted row leaves its margins in the preferences, and the next dialog would open on
        // them.
        preferences().setDefaults();
        MPreferencesDlg dialog(document.get());
        showPage(dialog, 3);
        child<QComboBox>(&dialog, "paperSize")->setCurrentIndex(c.paperItem);
        // The orientation is chosen before the margins are entered, because turning the paper
        // moves the margins round and would put the row's values on other sides.
        child<QComboBox>(&dialog, "pageOrientation")->setCurrentIndex(c.orientation);
        child<QDoubleSpinBox>(&dialog, "topMargin")->setValue(c.top);
        child<QDoubleSpinBox>(&dialog, "bottomMargin")->setValue(c.bottom);
        child<QDoubleSpinBox>(&dialog, "leftMargin")->setValue(c.left);
        // OK is pressed from another page, so index 3 after a refusal shows that the dialog went
        // back to the margins.
        showPage(dialog, 0);
        clickOk(dialog);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
            EXPECT_EQ(preferences().Margins.top, int(c.top * 1440));
            continue;
        }
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(
            warnings[0], MPreferencePageMargins::noRoomTitle() + '|' + MPreferencePageMargins::noRoomText());
        EXPECT_TRUE(warnings[0].contains("less than 1 in (2.54 cm)")) << warnings[0].toStdString();
        EXPECT_EQ(dialog.stackedWidget()->currentIndex(), 3);
        EXPECT_EQ(preferences().Margins, MIntRect(972, 576, 720, 432)) << "nothing applied";
    }
}

// The heading texts take no more than an assignment keeps: a paste past the limit goes in not at
// all, so what the page takes reaches the open assignment and the next start whole.
TEST_F(PrefsDialogTest, HeadingTextsTakeWhatAnAssignmentKeepsAndComeBackWhole)
{
    // The limit counts UTF-8 bytes, not characters: its 8,192 bytes hold 4,096 two-byte letters or
    // 2,048 emoji of four bytes each.
    const int limit = pagelimits::maxTextBytes;
    const QString e(QChar(0xE9));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case
    {
        const char* name;
        QString text;
        bool fits;
    };
    // The emoji across the limit starts at the last free byte and would end at 8,195, so it is
    // refused whole and not split. The 40,000 letters exceed even a line edit's default length of
    // 32,767, and must not slip in as a shortened text.
    const Case cases[] = {
        {"plain at the limit", QString(limit, QLatin1Char('a')), true},
        {"two-byte letters at the limit", e.repeated(limit / 2), true},
        {"emoji at the limit", emoji.repeated(limit / 4), true},
        {"plain one past", QString(limit + 1, QLatin1Char('a')), false},
        {"two-byte letters one past", e.repeated(limit / 2) + QLatin1Char('a'), false},
        {"an emoji across the limit", QString(limit - 1, QLatin1Char('a')) + emoji, false},
        {"the longest a line edit holds", QString(32767, QLatin1Char('a')), false},
        {"longer than a line edit holds", QString(40000, QLatin1Char('a')), false},
    };
    const char* edits[] = {"subtitleLineEdit", "titleLineEdit", "nameLineEdit", "dateLineEdit",
        "periodLineEdit", "additionalLineEdit"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preferences().setDefaults();
        // OK hands new texts only to a heading that still equals the default, so the texts of the
        // row before must be cleared from the document as well.
        document->setHeading(defaultHeading());
        MPreferencesDlg dialog(document.get());
        showPage(dialog, 1);
        for (const char* name : edits) {
            auto* edit = child<QLineEdit>(&dialog, name);
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            // A known text goes in first. If the long one is refused, "Quiz" must still be there,
            // which tells a refusal from a cut or an emptied field.
            edit->insert(QStringLiteral("Quiz"));
            edit->selectAll();
            edit->insert(c.text);
            EXPECT_EQ(edit->text(), c.fits ? c.text : QStringLiteral("Quiz")) << name;
            if (c.fits) {
                // Typing on at the limit adds nothing.
                edit->end(false);
                edit->insert(QStringLiteral("b"));
                EXPECT_EQ(edit->text(), c.text) << name;
            }
        }
        clickOk(dialog);
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
        warnings.clear();
        // A refused text is no error at OK: the dialog accepts and "Quiz" travels on in its place.
        const CString expected(c.fits ? c.text : QStringLiteral("Quiz"));
        const MPreferences& p = preferences();
        for (const CString* text : {&p.Subtitle, &p.Title, &p.NameLineLabel, &p.DateLineLabel,
                 &p.PeriodLineLabel, &p.AdditionalLineLabel})
            EXPECT_TRUE(*text == expected);
        const MHeading& heading = document->heading();
        for (const CString* text : {&heading.subtitle, &heading.title, &heading.nameLabel, &heading.dateLabel,
                 &heading.periodLabel, &heading.additionalLabel})
            EXPECT_TRUE(*text == expected);
        // A fresh record read from the settings plays the next start. An empty list from load()
        // means that no text was cut or reset on the way back.
        MPreferences next;
        EXPECT_TRUE(next.load().isEmpty());
        for (const CString* text : {&next.Subtitle, &next.Title, &next.NameLineLabel, &next.DateLineLabel,
                 &next.PeriodLineLabel, &next.AdditionalLineLabel})
            EXPECT_TRUE(*text == expected);
    }
}

// Every page paints offscreen with its controls; KELBOR_SCREENSHOT_DIR keeps the pictures to look at.
TEST_F(PrefsDialogTest, EveryPagePaints)
{
    MPreferencesDlg dialog(document.get());
    dialog.show();
    const QString folder = qEnvironmentVariable("KELBOR_SCREENSHOT_DIR");
    for (int row = 0; row < dialog.listWidget()->count(); ++row) {
        showPage(dialog, row);
        // Lets the pending layout and paint events of the new page run before the picture is
        // taken.
        QApplication::processEvents();
        const QImage shot = dialog.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_GE(shot.width(), 620);
        // Without the variable the pictures are only checked, not kept. With it, each row gets its
        // own file, such as preferences-page-0.png, in a folder that must already exist.
        if (!folder.isEmpty())
            shot.save(QStringLiteral("%1/preferences-page-%2.png").arg(folder).arg(row));
    }
}

} // namespace test_preferencesdialog
