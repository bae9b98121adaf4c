// The dialogs of the document operations, headless, and printing several versions to PDF.
#include "spacedtopic.h"

#include "document/developer/mprinttestharness.h"
#include "document/dialogs/mchangedirectionsdlg.h"
#include "document/dialogs/mheadingoptions.h"
#include "document/dialogs/mprintoptionsdlg.h"
#include "document/dialogs/mquerylengthdlg.h"
#include "document/dialogs/mquerymergebehaviordlg.h"
#include "document/dialogs/mquerynumquestionsdlg.h"
#include "document/mdocument.h"
#include "document/operations/mdocumentoperations.h"
#include "document/operations/mprintversions.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mgenerator.h"
#include "framework/widgets/mnumberfield.h"
#include "notation/mmathlist.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace test_dialogs {

namespace {

// Runs the external pdfinfo tool on the file and reads the number behind "Pages:" in its output.
// It returns -1 when the tool does not start, does not finish or prints no such line, so a machine
// without pdfinfo fails the page comparisons rather than skipping them.
int pdfPageCount(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    // The limit is in milliseconds, so 30 seconds. A process that could not be started also gives
    // false here, without waiting that long.
    if (!process.waitForFinished(30000))
        return -1;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Key presses as the keyboard gives them, so the field's validator judges every one.
void typeInto(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0 and the character travels as the event's text, which is what a line
        // edit inserts. sendEvent returns after the widget has handled the event, so the field is
        // up to date before the next character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

} // namespace

// Points the print options at a settings file in a temporary directory, so a test neither reads
// nor changes the choices stored on the machine. GoogleTest builds a new fixture for each test, so
// each one starts without an options.ini.
class PrintOptionsTest : public testing::Test
{
protected:
    void SetUp() override { MPrintOptionsDlg::setSettingsFile(dir.filePath(QStringLiteral("options.ini"))); }
    // The path is set through a static call and would outlive the fixture. TearDown runs before
    // the member dir is destroyed, so the dialog's path is changed while the directory still
    // exists.
    void TearDown() override { MPrintOptionsDlg::setSettingsFile(QString()); }
    QTemporaryDir dir;
};

TEST(QueryLengthDlgTest, TextsAndResults)
{
    // Each button must end the dialog with a docops length answer, not with the usual Accepted or
    // Rejected, because result() is compared with those values.
    const struct
    {
        QDialogButtonBox::StandardButton button;
        int result;
    } rows[] = {{QDialogButtonBox::Yes, docops::LengthRoundUp},
        {QDialogButtonBox::No, docops::LengthShortest}, {QDialogButtonBox::Cancel, docops::LengthCancel}};
    for (const auto& row : rows) {
        MQueryLengthDlg dialog;
        // The first number is shown with two decimals, so 2.954 reads 2.95 in the label and on the
        // No button. The second is the length offered on the Yes button.
        dialog.setLengths(2.954, 4);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Assignment Length"));
        EXPECT_TRUE(dialog.label()->text().startsWith(
            QStringLiteral("The shortest the assignment can be is 2.95 pages.\n")));
        EXPECT_EQ(dialog.buttonBox()->button(QDialogButtonBox::No)->text(), QStringLiteral("2.95 pages"));
        EXPECT_TRUE(
            dialog.buttonBox()->button(QDialogButtonBox::Yes)->text().startsWith(QStringLiteral("4 page")));
        // The dialog is never shown or run in a loop. click() delivers its signal at once, so the
        // result can be read on the next line.
        dialog.buttonBox()->button(row.button)->click();
        EXPECT_EQ(dialog.result(), row.result);
    }
}

TEST(QueryNumQuestionsDlgTest, OkFollowsTheRangeAndTheMinimumNoteStays)
{
    MQueryNumQuestionsDlg dialog;
    // The arguments are minimum, starting value and maximum: the field opens with 10, refuses 2
    // and refuses 41.
    dialog.setRange(3, 10, 40);
    QPushButton* ok = dialog.buttonBox()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.numQuestions()->text(), QStringLiteral("10"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(dialog.errorMsg()->text().isEmpty());
    dialog.numQuestions()->setText(QStringLiteral("2"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(dialog.errorMsg()->text(), QStringLiteral("Minimum is 3"));
    dialog.numQuestions()->setText(QStringLiteral("12"));
    EXPECT_TRUE(ok->isEnabled());
    // The note about the minimum stays although 12 is accepted. Text in errorMsg is therefore no
    // sign of a refusal; the state of the OK button is.
    EXPECT_EQ(dialog.errorMsg()->text(), QStringLiteral("Minimum is 3"));
    EXPECT_EQ(dialog.value(), 12);
    // One past the maximum: the message about the largest value takes the place of the minimum
    // note.
    dialog.numQuestions()->setText(QStringLiteral("41"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(dialog.errorMsg()->text(), QStringLiteral("41 is more than 40, the largest allowed."));
    // Long input and a minus sign stay as typed, and are refused in words.
    dialog.numQuestions()->clear();
    // This number does not fit a 32-bit int. It must still be reported as more than 40, not wrap
    // round or count as unreadable.
    typeInto(dialog.numQuestions(), QStringLiteral("1000000000000"));
    EXPECT_EQ(dialog.numQuestions()->text(), QStringLiteral("1000000000000"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(dialog.errorMsg()->text().contains(QStringLiteral("more than 40")));
    dialog.numQuestions()->clear();
    // The minus sign arrives alone as the first key, so the validator has to let it stand. Were it
    // dropped, the field would hold 12, which is inside the range, and OK would be enabled for
    // something the user did not type.
    typeInto(dialog.numQuestions(), QStringLiteral("-12"));
    EXPECT_EQ(dialog.numQuestions()->text(), QStringLiteral("-12"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(dialog.errorMsg()->text().contains(QStringLiteral("Negative")));
}

TEST_F(PrintOptionsTest, FirstUseAndAccessors)
{
    MPrintOptionsDlg dialog;
    EXPECT_EQ(dialog.toPrint()->currentIndex(), 0);
    // The values of the answer format enumeration double as indexes of the combo box, so
    // reordering either one breaks this match.
    EXPECT_EQ(dialog.ansFormat()->currentIndex(), AnswersInContext);
    // One version leaves nothing to vary, so the group is disabled. The regenerate box inside it
    // is ticked all the same, ready for when the number goes up.
    EXPECT_FALSE(dialog.variationBox()->isEnabled());
    EXPECT_TRUE(dialog.regenQuestions()->isChecked());
    EXPECT_EQ(dialog.numberOfVersions(), 1);
    EXPECT_EQ(dialog.answerFormat(), AnswersInContext);
    EXPECT_TRUE(dialog.includeAssignment());

    // With this entry the format box is disabled and answerFormat() gives NoAnswers, whatever
    // entry the box still shows.
    dialog.toPrint()->setCurrentIndex(1);
    EXPECT_FALSE(dialog.ansFormat()->isEnabled());
    EXPECT_EQ(dialog.answerFormat(), NoAnswers);
    // The third entry brings the format box back but leaves the assignment itself out of the
    // print.
    dialog.toPrint()->setCurrentIndex(2);
    EXPECT_TRUE(dialog.ansFormat()->isEnabled());
    EXPECT_FALSE(dialog.includeAssignment());

    dialog.numVersions()->setText(QStringLiteral("2"));
    EXPECT_TRUE(dialog.variationBox()->isEnabled());
    dialog.numVersions()->setText(QStringLiteral("1"));
    EXPECT_FALSE(dialog.variationBox()->isEnabled());
    // An empty field counts as one version: the variation group stays disabled and
    // numberOfVersions() gives 1.
    dialog.numVersions()->setText(QString());
    EXPECT_FALSE(dialog.variationBox()->isEnabled());
    EXPECT_EQ(dialog.numberOfVersions(), 1);

    dialog.scrambleQuestions()->setChecked(true);
    // The variation group is disabled at this point because the version field is empty, so
    // isEnabled() would be false for anything in it. isEnabledTo() leaves the group out and tells
    // whether ticking the scramble box enabled the type box.
    EXPECT_TRUE(dialog.scrambleType()->isEnabledTo(dialog.variationBox()));
    dialog.scrambleType()->setCurrentIndex(1);
    // The sum is 8 + 1, made by the regenerate box, still ticked from the start, and the second
    // scramble type together.
    EXPECT_EQ(dialog.variationFlags(), 9);
    dialog.scrambleQuestions()->setChecked(false);
    dialog.regenQuestions()->setChecked(false);
    dialog.scrambleChoices()->setChecked(true);
    // With scrambling and regenerating unticked, the choices box alone gives 2. The scramble type
    // still stands at index 1 but adds nothing while its box is unticked.
    EXPECT_EQ(dialog.variationFlags(), 2);
}

TEST_F(PrintOptionsTest, TheVersionFieldKeepsWhatIsTypedAndSaysWhyItIsRefused)
{
    MPrintOptionsDlg dialog;
    QPushButton* ok = dialog.buttonBox()->button(QDialogButtonBox::Ok);
    // The rows cover both ends of the range 1 to 99, a leading zero that is kept in the field but
    // read as 5, a number too big for an int, and a negative one.
    const struct
    {
        const char* typed;
        int versions; // 0: refused
        const char* says;
    } rows[] = {{"0", 0, "0 is less than 1"}, {"05", 5, ""}, {"100", 0, "100 is more than 99"},
        {"1000000000000", 0, "1000000000000 is more than 99"}, {"-2", 0, "Negative"}, {"7", 7, ""},
        {"42", 42, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // Typed keys add to what the field holds, so the text of the row before has to go first.
        dialog.numVersions()->clear();
        typeInto(dialog.numVersions(), QString::fromLatin1(row.typed));
        // The validator may refuse a value but must not swallow a key, or the user would see a
        // number other than the one typed.
        EXPECT_EQ(dialog.numVersions()->text(), QString::fromLatin1(row.typed));
        EXPECT_EQ(ok->isEnabled(), row.versions > 0);
        const QString said = dialog.versionsField()->messageLabel()->text();
        EXPECT_TRUE(said.contains(QString::fromLatin1(row.says))) << said.toStdString();
        // The message and the OK button must agree: the label is empty exactly when the input is
        // accepted.
        EXPECT_EQ(said.isEmpty(), row.versions > 0);
        // Refused input falls back to 1, so a caller gets a usable count even while OK is
        // disabled. For "100" that is 1, not 99.
        EXPECT_EQ(dialog.numberOfVersions(), row.versions > 0 ? row.versions : 1);
        // More than one version is needed here: 5, 7 and 42 enable the group, and the refused
        // entries leave it disabled.
        EXPECT_EQ(dialog.variationBox()->isEnabled(), row.versions > 1);
    }
}

TEST_F(PrintOptionsTest, CancelStoresNothingAndOkStoresTheChoices)
{
    {
        // The inner scope destroys the dialog before the file is looked for, so the check covers
        // the destructor as well as reject().
        MPrintOptionsDlg dialog;
        dialog.toPrint()->setCurrentIndex(2);
        dialog.reject();
    }
    // Not even the defaults may be written on Cancel, so the file must not exist at all.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("options.ini"))));
    {
        // Each choice set here differs from its first-use state, so a value that was not stored
        // would show up in the next dialog as the default.
        MPrintOptionsDlg dialog;
        dialog.toPrint()->setCurrentIndex(2);
        dialog.ansFormat()->setCurrentIndex(1);
        dialog.scrambleQuestions()->setChecked(true);
        dialog.scrambleType()->setCurrentIndex(2);
        dialog.regenQuestions()->setChecked(false);
        dialog.numVersions()->setText(QStringLiteral("3"));
        dialog.saveVersions()->setChecked(true);
        dialog.accept();
    }
    // A second dialog object has to get its state from the settings file, as the first one is
    // gone.
    MPrintOptionsDlg again;
    EXPECT_EQ(again.toPrint()->currentIndex(), 2);
    EXPECT_EQ(again.ansFormat()->currentIndex(), 1);
    EXPECT_TRUE(again.scrambleQuestions()->isChecked());
    // The type box must be enabled from the stored tick, not just when a user toggles it. The
    // group is disabled again, since the version count is back at 1, hence isEnabledTo().
    EXPECT_TRUE(again.scrambleType()->isEnabledTo(again.variationBox()));
    EXPECT_EQ(again.scrambleType()->currentIndex(), 2);
    EXPECT_FALSE(again.regenQuestions()->isChecked());
    EXPECT_EQ(again.numberOfVersions(), 1) << "the number of versions is not kept";
    // Saving each version was ticked before accept() but is not kept either, just like the number
    // of versions.
    EXPECT_FALSE(again.saveEachVersion());
}

TEST(MergeMethodTest, PreferenceAndAnswers)
{
    const auto answer = [](bool append, bool remember, bool accept) {
        return [=](MQueryMergeBehaviorDlg& dialog) {
            // Organize is the preset choice whatever the preference was, so rows that do not set
            // append come out as organize.
            EXPECT_TRUE(dialog.organize()->isChecked());
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Merge Method"));
            if (append)
                dialog.append()->setChecked(true);
            dialog.remember()->setChecked(remember);
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    };
    // Results are 0 for organize, 1 for append and 3 for cancel; a preference of 2 means ask. The
    // stored preference changes to the chosen method when remember is ticked and the dialog is
    // accepted. The cancelled row has remember ticked and still keeps 2, and the unknown 7 is
    // turned into 2.
    const struct
    {
        int preference;
        bool append;
        bool remember;
        bool accept;
        int result;
        int storedAfter;
    } rows[] = {
        {2, false, false, true, 0, 2},
        {2, true, true, true, 1, 1},
        {2, true, false, true, 1, 2},
        {2, false, true, true, 0, 0},
        {2, true, true, false, 3, 2},
        // A stored value that names no method asks.
        {7, true, false, true, 1, 2},
    };
    for (const auto& row : rows) {
        // chooseMergeMethod writes the new preference back through its argument, so each row works
        // on a copy and checks it afterwards.
        int preference = row.preference;
        EXPECT_EQ(
            docops::chooseMergeMethod(preference, nullptr, answer(row.append, row.remember, row.accept)),
            row.result);
        EXPECT_EQ(preference, row.storedAfter);
    }
    // With a method already stored the dialog must not come up. The callback fails the test if it
    // is called and then returns a code, because ADD_FAILURE does not end the function.
    int stored = 1;
    EXPECT_EQ(docops::chooseMergeMethod(stored, nullptr,
                  [](MQueryMergeBehaviorDlg&) {
                      ADD_FAILURE() << "asked although the method is stored";
                      return 0;
                  }),
        1);
}

TEST(VersionFileTest, NeverTakesAFileThatExists)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("quiz.kel"));
    // The version number goes between the base name and the extension, separated by a space.
    EXPECT_EQ(docops::versionFilePath(doc, 2), dir.filePath(QStringLiteral("quiz 2.kel")));
    // The temporary QFile creates an empty file and closes it at the end of the statement. That is
    // enough to make the name taken.
    QFile(dir.filePath(QStringLiteral("quiz 2.kel"))).open(QIODevice::WriteOnly);
    // When the name is taken a counter in brackets follows the version number, so the 2 of the
    // version and the (2) of the counter are different things.
    EXPECT_EQ(docops::versionFilePath(doc, 2), dir.filePath(QStringLiteral("quiz 2 (2).kel")));
    // A document that was never saved has no directory to put the version in, so the result is
    // empty and callers have to check for that.
    EXPECT_TRUE(docops::versionFilePath(QString(), 2).isEmpty());
}

TEST(PrintVersionsTest, ThreeVersionsToPdfWithTheirFilesBesideTheDocument)
{
    QTemporaryDir dir;
    MDocument document;
    document.resetToNew();
    // The two sets hold 14 and 8 questions, which gives the 22 looked for in each saved version
    // below.
    opstest::addSet(document, "A", "Solve.", 14, 1200);
    opstest::addSet(document, "B", "Graph.", 8, 900);
    document.setHeadingVersion(1);
    const QString path = dir.filePath(QStringLiteral("quiz.kel"));
    ASSERT_TRUE(document.saveToFile(path));
    // A teacher's own file under the name version 2 would take.
    {
        QFile own(dir.filePath(QStringLiteral("quiz 2.kel")));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("mine");
    }
    // Printing changes the document and puts it back. The flag is set here so the last check can
    // tell that it came back too.
    document.setModified(true);
    // The question counts per set show whether the sets were put back: scrambling over all sets
    // can split them into more and shorter ones.
    const auto shape = [](const MDocument& d) {
        QList<int> counts;
        for (int i = 0; i < d.setCount(); ++i)
            counts.append(d.setAt(i)->questionCount());
        return counts;
    };
    // Counted before printing, as the yardstick for the page numbers below. At least two pages are
    // required so that page breaks are part of the test.
    const int questionPages = document.pagesToPrint(NoAnswers, true);
    ASSERT_GE(questionPages, 2);

    docops::MPrintChoices choices;
    choices.versions = 3;
    choices.answerFormat = AnswersInContext;
    choices.variationFlags = docops::VaryRegenerate | docops::VaryScrambleAll;
    choices.saveEachVersion = true;
    choices.documentPath = path;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    docops::MPrintReport report;
    {
        // The painter is destroyed before the writer it paints on, and the PDF is complete only
        // after both are gone. The report is declared outside so it outlives the block.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        report = docops::printVersions(document, &painter, choices);
    }
    // Answers in context print the questions once plain and once with answers, so each version
    // takes twice the question pages. Three versions make six times that number in the PDF.
    EXPECT_EQ(report.versionPages, QList<int>({2 * questionPages, 2 * questionPages, 2 * questionPages}));
    EXPECT_EQ(pdfPageCount(pdf), 6 * questionPages);
    EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join(' ').toStdString();
    // Version 1 gets no file of its own; the files are for versions 2 and 3, in that order.
    // Version 2 steps aside to the bracketed name because the plain one is taken.
    EXPECT_EQ(report.savedFiles,
        QStringList(
            {dir.filePath(QStringLiteral("quiz 2 (2).kel")), dir.filePath(QStringLiteral("quiz 3.kel"))}));
    QFile own(dir.filePath(QStringLiteral("quiz 2.kel")));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    // The contents are compared, not just the presence of the file, since overwriting would leave
    // a file of the same name.
    EXPECT_EQ(own.readAll(), QByteArray("mine"));
    for (const QString& saved : report.savedFiles) {
        MDocument version;
        ASSERT_TRUE(version.openFile(saved)) << saved.toStdString();
        // Scrambling may divide the questions over other sets, but the total stays 14 + 8 = 22.
        EXPECT_EQ(version.totalQuestionCount(), 22);
    }
    MDocument third;
    ASSERT_TRUE(third.openFile(dir.filePath(QStringLiteral("quiz 3.kel"))));
    // The heading in the saved file has its own version number, while the open document goes back
    // to 1 below.
    EXPECT_EQ(third.heading().version, 3);

    // The document is the one before printing.
    EXPECT_EQ(shape(document), QList<int>({14, 8}));
    EXPECT_EQ(document.heading().version, 1);
    EXPECT_TRUE(document.isModified());
}

TEST(PrintVersionsTest, AnUnsavedDocumentSavesNoVersionsAndSaysSo)
{
    QTemporaryDir dir;
    MDocument document;
    document.resetToNew();
    opstest::addSet(document, "A", "Solve.", 4);
    docops::MPrintChoices choices;
    choices.versions = 2;
    choices.answerFormat = AnswerSheet;
    // Saving is asked for but documentPath is left unset, so there is no name to derive the
    // version files from.
    choices.saveEachVersion = true;
    QPdfWriter writer(dir.filePath(QStringLiteral("out.pdf")));
    QPainter painter(&writer);
    const docops::MPrintReport report = docops::printVersions(document, &painter, choices);
    painter.end();
    EXPECT_TRUE(report.savedFiles.isEmpty());
    // The trouble is reported once, and both versions are still printed.
    EXPECT_EQ(report.errors.size(), 1);
    EXPECT_EQ(report.versionPages.size(), 2);
    EXPECT_GE(report.versionPages.first(), 2) << "questions and the answer sheet";
}

// Should the assignment from before printing not load again (here: beyond the payload cap), the
// varied sets stay rather than none, and the report says so.
TEST(PrintVersionsTest, AnAssignmentThatCannotBePutBackIsReported)
{
    QTemporaryDir dir;
    MDocument document;
    document.resetToNew();
    opstest::addSet(document, "A", "Solve.", 4);
    opstest::addSet(document, "B", "Simplify.", 3);
    // Cleared so that the last check can only pass if printing itself marks the document as
    // modified.
    document.setModified(false);
    docops::MPrintChoices choices;
    choices.versions = 2;
    choices.answerFormat = AnswerSheet;
    // The payload limit is static and shared by the whole test program, so the old value is kept
    // to be put back.
    const qint64 cap = MDocumentStorage::payloadLimit();
    MDocumentStorage::setPayloadLimit(16);
    docops::MPrintReport report;
    {
        QPdfWriter writer(dir.filePath(QStringLiteral("out.pdf")));
        QPainter painter(&writer);
        report = docops::printVersions(document, &painter, choices);
    }
    // This has to come before the ASSERT below. A failed ASSERT leaves the test at once and the
    // 16-byte limit would then break the tests that follow.
    MDocumentStorage::setPayloadLimit(cap);
    ASSERT_EQ(report.errors.size(), 1);
    EXPECT_TRUE(report.contentReplaced);
    EXPECT_EQ(document.setCount(), 2);
    // The 4 + 3 questions are all still there, though they are the varied ones. contentReplaced is
    // how a caller learns that they are not the originals.
    EXPECT_EQ(document.totalQuestionCount(), 7);
    EXPECT_TRUE(document.isModified());
}

TEST(HeadingOptionsTest, EditsACopyShownLive)
{
    MDocument document;
    document.resetToNew();
    MHeading start = document.heading();
    start.title = CString("Quiz");
    start.nameLabel = CString("Name");
    start.includeName = true;
    document.setHeading(start);
    {
        MHeadingOptions dialog(&document);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modify Heading"));
        EXPECT_EQ(dialog.title2()->text(), QStringLiteral("Quiz"));
        // The preview points at the dialog's own heading rather than at a copy, which is how edits
        // show up live. The pointer is good for as long as the dialog exists.
        EXPECT_EQ(dialog.preview()->heading(), &dialog.heading());
        dialog.title2()->setText(QStringLiteral("Test 2"));
        EXPECT_EQ(dialog.heading().title, CString("Test 2"));
        EXPECT_EQ(document.heading().title, CString("Quiz"));
        dialog.showName()->setChecked(false);
        EXPECT_FALSE(dialog.heading().includeName);
        // Unticking the name line hides it but keeps its label text, so ticking it again does not
        // lose what was typed.
        EXPECT_EQ(dialog.nameLabel()->text(), QStringLiteral("Name"));
        // The spin box starts at 1, so 0 is pulled up to it.
        dialog.version()->setValue(0);
        EXPECT_EQ(dialog.version()->value(), 1);
        // The preview paints with and without a heading.
        EXPECT_FALSE(dialog.preview()->grab().isNull());
        dialog.preview()->setHeading(nullptr);
        EXPECT_FALSE(dialog.preview()->grab().isNull());
        dialog.reject();
    }
    EXPECT_TRUE(document.heading() == start);
}

TEST(HeadingOptionsTest, TheSheetFollowsThePageWidth)
{
    MDocument document;
    document.resetToNew();
    MHeadingOptions portrait(&document);
    // Taken before the orientation changes, since both dialogs look at the same document.
    const QSize tall = portrait.preview()->sizeHint();
    document.setOrientation(1);
    MHeadingOptions landscape(&document);
    const QSize wide = landscape.preview()->sizeHint();
    EXPECT_GT(wide.width(), tall.width());
    EXPECT_EQ(wide.height(), tall.height());
    const QRect sheet = portrait.preview()->sheetRect(tall);
    // The sheet has a margin of 24 on each side, hence 48 less than the width of the preview.
    EXPECT_EQ(sheet.width(), tall.width() - 48);
    EXPECT_EQ(sheet.top(), 24);
}

TEST(ChangeDirectionsDlgTest, PreviewFollowsTheTextAndCancelKeepsWhatWasSet)
{
    MDocument document;
    document.resetToNew();
    MChangeDirectionsDlg dialog(nullptr, &document);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Directions"));
    // The preview takes 35/40 of the printable width, and the added 20 rounds to the nearest
    // whole. A width of 1001 gives 35055 / 40 = 876, where plain division would give 875.
    EXPECT_EQ(dialog.previewWidth(), (document.printableSize().x * 35 + 20) / 40);
    dialog.setDirections(CString("Solve."));
    EXPECT_EQ(dialog.plainTextEdit()->toPlainText(), QStringLiteral("Solve."));
    const QSize shortHint = dialog.preview()->sizeHint();
    // The same text again leaves the box alone (the cursor stays where the teacher put it).
    dialog.plainTextEdit()->moveCursor(QTextCursor::Start);
    dialog.setDirections(CString("Solve."));
    EXPECT_EQ(dialog.plainTextEdit()->textCursor().position(), 0);
    dialog.plainTextEdit()->setPlainText(QStringLiteral("Solve each equation and check every answer."));
    EXPECT_GT(dialog.preview()->sizeHint().width(), shortHint.width());
    // The text in the box is taken over by accept(), not while typing. After reject() directions()
    // still gives what setDirections() passed in last.
    dialog.reject();
    EXPECT_EQ(dialog.directions(), CString("Solve."));
    dialog.plainTextEdit()->setPlainText(QStringLiteral("Simplify."));
    dialog.accept();
    EXPECT_EQ(dialog.directions(), CString("Simplify."));
}

// The heading and the directions the dialogs take come back whole from the file; a text longer
// than the file keeps does not go in: the heading's fields take no more, and Change Directions
// says why OK is refused.
TEST(DialogTextLimitTest, WhatTheDialogsTakeTheFileGivesBackWhole)
{
    // The limit counts bytes, not characters.
    const int limit = MDocument::maxTextBytes;
    // This letter is one character but two bytes in UTF-8, so it tells a byte count from a
    // character count.
    const QString e = QString(QChar(0xE9));
    struct Case
    {
        const char* name;
        QString text;
        bool fits;
    };
    // The last row has exactly as many characters as the limit but one byte more: limit - 1
    // letters of one byte and one of two. A check on the text's length in characters would let it
    // through.
    const Case cases[] = {
        {"plain at the limit", QString(limit, QLatin1Char('a')), true},
        {"two-byte letters at the limit", e.repeated(limit / 2), true},
        {"plain one past", QString(limit + 1, QLatin1Char('a')), false},
        {"two-byte letters one past", e.repeated(limit / 2) + QLatin1Char('a'), false},
        {"a two-byte letter across the limit", QString(limit - 1, QLatin1Char('a')) + e, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MDocument document;
        document.resetToNew();
        MSpacedTopic* set = opstest::addSet(document, "A", "Solve.", 1);
        {
            MHeadingOptions dialog(&document);
            // What a paste does: the whole text goes in, or none of it and the field keeps its own.
            for (const char* name :
                {"title1", "title2", "nameLabel", "dateLabel", "periodLabel", "additionalLabel"}) {
                auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
                ASSERT_NE(edit, nullptr) << name;
                edit->setText(QStringLiteral("Quiz"));
                edit->selectAll();
                // insert() replaces the selected "Quiz". If the new text is refused, the old text
                // must still be there, neither deleted nor partly replaced.
                edit->insert(c.text);
                EXPECT_EQ(edit->text(), c.fits ? c.text : QStringLiteral("Quiz")) << name;
                // Typing on at the limit adds nothing.
                edit->setText(c.fits ? c.text : QString(limit, QLatin1Char('a')));
                // The cursor goes to the end without selecting, so the insert adds to the full
                // field instead of replacing something.
                edit->end(false);
                edit->insert(QStringLiteral("b"));
                EXPECT_FALSE(edit->text().endsWith(QLatin1Char('b'))) << name;
                edit->setText(c.fits ? c.text : QStringLiteral("Quiz"));
            }
            // All six text fields are filled by now, so the file has to hold six texts at the
            // limit at once.
            document.setHeading(dialog.heading());
        }
        {
            MChangeDirectionsDlg dialog(nullptr, &document);
            dialog.setDirections(set->effectiveDirections());
            // A paste past the limit is refused whole; typed text is shown and OK refused.
            dialog.plainTextEdit()->selectAll();
            QGuiApplication::clipboard()->setText(c.text);
            dialog.plainTextEdit()->paste();
            EXPECT_EQ(dialog.plainTextEdit()->toPlainText(), c.fits ? c.text : QStringLiteral("Solve."));
            // Setting the text directly does not go through paste, so a text over the limit gets
            // into the box. This is the state that the problem label and the disabled OK button
            // are for.
            dialog.plainTextEdit()->setPlainText(c.text);
            // One run without a space: wrapped anywhere, so a long paste lays out in linear time.
            EXPECT_EQ(dialog.plainTextEdit()->wordWrapMode(), QTextOption::WrapAnywhere);
            QPushButton* ok = dialog.buttonBox()->button(QDialogButtonBox::Ok);
            EXPECT_EQ(ok->isEnabled(), c.fits);
            // The dialog is not on screen, so isVisible() would be false for any of its labels.
            // isVisibleTo() tells whether the label would show along with the dialog.
            EXPECT_EQ(dialog.problemLabel()->isVisibleTo(&dialog), !c.fits);
            if (!c.fits)
                EXPECT_TRUE(dialog.problemLabel()->text().contains(QLatin1String("Shorten")));
            // Called directly, past the disabled button: accept() has to check the limit itself,
            // leave the result at Rejected and keep the old directions.
            dialog.accept();
            EXPECT_EQ(dialog.result(), c.fits ? int(QDialog::Accepted) : int(QDialog::Rejected));
            EXPECT_EQ(dialog.directions(), c.fits ? CString(c.text) : CString("Solve."));
            set->setDirections(dialog.directions());
        }
        // A fresh document filled from the payload bytes shows what a file would give back,
        // without writing one.
        MDocument reopened;
        reopened.resetToNew();
        ASSERT_TRUE(reopened.loadPayload(document.payloadBytes(), false));
        EXPECT_TRUE(reopened.heading() == document.heading());
        EXPECT_EQ(reopened.heading().title, CString(c.fits ? c.text : QStringLiteral("Quiz")));
        ASSERT_EQ(reopened.setCount(), 1);
        EXPECT_EQ(reopened.setAt(0)->effectiveDirections(), set->effectiveDirections());
    }
}

TEST(MathListWidgetTest, AlignmentPlacesTheListInsideThePadding)
{
    MMathListWidget widget;
    MMathList list;
    list.setBracketText(CString("x + 1"), 5000, nullptr);
    widget.setList(list);
    widget.resize(400, 200);
    QPixmap pixmap(400, 200);
    QPainter painter(&pixmap);
    setupPainter(&painter, 0, 1.0);
    // The padding is 4 device pixels. It is converted with the same painter, because listOrigin()
    // answers in logical units.
    MIntPoint pad(4, 4);
    deviceToLogicalPoint(&painter, pad);
    widget.setAlignment(9);
    const MIntPoint topLeft = widget.listOrigin(&painter, widget.size());
    EXPECT_EQ(topLeft.x, pad.x);
    EXPECT_EQ(topLeft.y, pad.y);
    widget.setAlignment(MMathListWidget::AlignRight | MMathListWidget::AlignVCenter);
    const MIntPoint right = widget.listOrigin(&painter, widget.size());
    EXPECT_GT(right.x, topLeft.x);
    // Logical y grows upwards, so a list placed further down has the smaller y.
    EXPECT_LT(right.y, topLeft.y);
    painter.end();
    widget.setBackgroundColor(qRgba(255, 0, 0, 40));
    const QImage image = widget.grab().toImage();
    // The colour was given with an alpha of 40 but comes out as full red, so the background
    // ignores the alpha. The pixel at 2, 2 lies inside the padding, where the list does not draw.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 0, 0));
}

TEST(PrintTestHarnessTest, RowsStepDownAndPagesPrint)
{
    QPixmap pixmap(200, 200);
    QPainter painter(&pixmap);
    setupPainter(&painter, 0, 1.0);
    MIntPoint position(0, -1620);
    docops::drawSampleRow(&painter, baseFont(), QStringLiteral("abc"), position);
    // The row moves the position down by 700, from -1620 to -2320; downwards is negative here.
    EXPECT_EQ(position, MIntPoint(0, -2320));
    MMathList list;
    list.setBracketText(CString("x + 1"), 5000, nullptr);
    const MBoxSize box = list.measure();
    docops::drawPrintableRow(&painter, &list, position);
    // A printable row steps down by the measured height of the list and a gap of 360, so rows of
    // different heights do not overlap.
    EXPECT_EQ(position, MIntPoint(0, -2320 - box.height() - 360));
    // 0 and 27 are refused with false, while 26 is accepted below.
    EXPECT_FALSE(docops::printTestPage(&painter, 0));
    EXPECT_FALSE(docops::printTestPage(&painter, 27));
    painter.end();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter onPdf(&writer);
        setupPainter(&onPdf, 0, 1.0);
        EXPECT_TRUE(docops::printTestPage(&onPdf, 26));
    }
    // One call may print many pages: this single test page makes a PDF of 24.
    EXPECT_EQ(pdfPageCount(pdf), 24);
}

} // namespace test_dialogs
