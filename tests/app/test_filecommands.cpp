// File commands, the unsaved-changes prompt, window settings and the page-length rules.
#include "app/commands/mactionnames.h"
#include "shellfixture.h"
#include "shelltopic.h"

#include "app/mclipboardbytes.h"
#include "app/minstallerlauncher.h"
#include "app/pageview/mscreenassignment.h"

#include "../online/testsigningkey.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QImage>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace test_filecommands {

using shelltest::ShellTest;

namespace {

// Builds a set of count questions and gives it to the document, which owns it from appendSet on,
// so callers must not delete the returned pointer while the set is in there. Renumbering follows
// the append, as numbers run through the whole document. The undo test relies on one call here
// being taken back by a single undo.
MShellTestTopic* addSet(MDocument& document, int count)
{
    auto* set = new MShellTestTopic;
    for (int i = 0; i < count; ++i)
        set->acceptQuestion(set->generateQuestion());
    document.appendSet(set);
    document.renumberQuestions();
    document.setModified(true);
    return set;
}

// A file that is missing or cannot be opened gives an empty array, just as an empty file does. A
// comparison of two results therefore says something only when the file is known to exist, which
// the save test checks before it takes its first copy.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The extension counts as a document's own when it is "zt-" and more, in either case:
// "test.ZT-QMR" and "test.zt-abc" come back unchanged. Otherwise the last suffix alone is
// replaced, so "my.quiz.txt" keeps "my.quiz". A plain ".zt" without the hyphen part is treated
// like a foreign suffix.
TEST(FileNames, SavedFilesCarryTheEditionExtension)
{
    struct Case
    {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {"/d/test.pdf", "/d/test.zt-qmr"},
        {"/d/test.ZT-QMR", "/d/test.ZT-QMR"},
        {"/d/test.zt-abc", "/d/test.zt-abc"},
        {"/d/test", "/d/test.zt-qmr"},
        {"/d/my.quiz.txt", "/d/my.quiz.zt-qmr"},
        {"/d/test.zt", "/d/test.zt-qmr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MFileCommands::withDocumentExtension(c.chosen), QString(c.written)) << c.chosen;
}

// With "Quiz 1" and "Quiz 2" on disk the next name is "Quiz 3". The files are empty, since their
// presence alone matters. A base name first loses characters a file name cannot hold, so "Unit:
// 3/4" becomes "Unit 34" and then gets its number, and an empty one is replaced by "Assignment".
TEST(FileNames, VersionFilesTakeTheNextFreeNumber)
{
    QTemporaryDir dir;
    for (const char* name : {"Quiz 1.zt-qmr", "Quiz 2.zt-qmr"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(MFileCommands::freeVersionName(dir.path(), "Quiz", "zt-qmr"), dir.filePath("Quiz 3.zt-qmr"));
    EXPECT_EQ(MFileCommands::freeVersionName(dir.path(), "Unit: 3/4", "pdf"), dir.filePath("Unit 34 1.pdf"));
    EXPECT_EQ(MFileCommands::freeVersionName(dir.path(), "", "pdf"), dir.filePath("Assignment 1.pdf"));
}

// Shorter goes to the next lower whole count and stops at 1: 2.5 gives 2, 3.02 gives 3, and both
// 1.0 and 0.4 give 1. Longer goes to the next higher one, but a last page that is almost full
// counts as full: 2.98 gives 4, not 3, while 2.5 gives 3 and 0.4 gives 1.
TEST(PageLength, ShorterAndLongerActOnWholePageCounts)
{
    struct Case
    {
        double pages;
        int shorter;
        int longer;
    };
    const Case cases[]
        = {{3.0, 2, 4}, {2.98, 2, 4}, {3.02, 3, 4}, {3.03, 3, 4}, {2.5, 2, 3}, {1.0, 1, 2}, {0.4, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(MModifyCommands::pagesAfterShorter(c.pages), c.shorter) << c.pages;
        EXPECT_EQ(MModifyCommands::pagesAfterLonger(c.pages), c.longer) << c.pages;
    }
}

// Three saves in a row on one document. Each step depends on the state the last one left: the
// first creates test.zt-qmr, the second is refused at that same name, and the third fails in a
// folder that does not exist.
TEST_F(ShellTest, SaveRewritesTheExtensionAndAsksBeforeReplacingAnotherFile)
{
    QTemporaryDir dir;
    addSet(*document, 2);
    // A fresh name: written under the edition's extension, the teacher told once.
    ASSERT_TRUE(window->files().saveFile(dir.filePath("test.pdf")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("test.zt-qmr")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("test.pdf")));
    EXPECT_EQ(prompts->informed.size(), 1);
    EXPECT_EQ(window->files().currentFile(), dir.filePath("test.zt-qmr"));
    EXPECT_FALSE(document->isModified());
    // The [*] is Qt's placeholder for the modified mark. It stays in the string windowTitle()
    // returns whether or not the mark is shown, so this checks the name and not the modified
    // state.
    EXPECT_EQ(window->windowTitle(), "test.zt-qmr[*] - Duveri Raz-Iduzedo");

    // The rewritten name exists: asked, and No keeps the other file.
    const QByteArray before = fileBytes(dir.filePath("test.zt-qmr"));
    addSet(*document, 1);
    // The answer is queued before the call, because saveFile asks and reads the reply before it
    // returns. "test.doc" is rewritten to test.zt-qmr, which the first save made, and that is what
    // brings up the question.
    prompts->answers = {QMessageBox::No};
    EXPECT_FALSE(window->files().saveFile(dir.filePath("test.doc")));
    EXPECT_EQ(prompts->asked.size(), 1);
    EXPECT_EQ(fileBytes(dir.filePath("test.zt-qmr")), before);
    EXPECT_TRUE(document->isModified());

    // A folder that cannot be written: the save fails, the document stays modified.
    EXPECT_FALSE(window->files().saveFile(dir.filePath("missing/test.zt-qmr")));
    EXPECT_TRUE(document->isModified());
    // A failed save must not move the current file to the path that failed, or the next plain save
    // would go to the wrong place.
    EXPECT_EQ(window->files().currentFile(), dir.filePath("test.zt-qmr"));
}

// Contrasts a name with no suffix, which is completed without a message, with one that has a
// foreign suffix, which is reported. Messages pile up in prompts->informed through the test, so
// the count of 1 at the end also proves that neither save of "Quiz" added one.
TEST_F(ShellTest, ABareNameIsCompletedSilentlyAndAnotherSuffixIsToldUnbroken)
{
    QTemporaryDir dir;
    addSet(*document, 2);
    ASSERT_TRUE(window->files().saveFile(dir.filePath("Quiz")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Quiz.zt-qmr")));
    EXPECT_TRUE(prompts->informed.isEmpty()) << prompts->informed.join('\n').toStdString();
    EXPECT_EQ(window->files().currentFile(), dir.filePath("Quiz.zt-qmr"));
    // Completed onto a file that exists: asked, without a word of formats.
    prompts->answers = {QMessageBox::Yes};
    // The same bare name again. It is the window's current file by now, yet the question still
    // comes, as the name given was "Quiz" and the file that would be replaced is Quiz.zt-qmr.
    ASSERT_TRUE(window->files().saveFile(dir.filePath("Quiz")));
    ASSERT_EQ(prompts->asked.size(), 1);
    EXPECT_FALSE(prompts->asked[0].contains("new format")) << prompts->asked[0].toStdString();
    EXPECT_TRUE(prompts->asked[0].contains("Quiz.zt-qmr"));
    // Another format's suffix is worth the notice; the extension is never broken at its hyphen.
    ASSERT_TRUE(window->files().saveFile(dir.filePath("Other.pdf")));
    ASSERT_EQ(prompts->informed.size(), 1);
    // The message holds U+2011, the non-breaking hyphen, so that a wrapped line cannot split the
    // extension. A search with an ordinary hyphen would not find it. The question about replacing
    // a file, checked above, keeps the ordinary hyphen in the file name.
    EXPECT_TRUE(prompts->informed[0].contains(QString::fromUtf8("'zt\u2011qmr'")))
        << prompts->informed[0].toStdString();
}

// The modified flag must follow the position in the undo history and not merely the fact that
// something was undone. The history here is: no set, one set (saved), two sets. Before the save
// the first state is the unmodified one; after it the second is, so undoing to no set then counts
// as a change.
TEST_F(ShellTest, UndoAndRedoBackToTheSavedStateLeaveTheDocumentUnmodified)
{
    QTemporaryDir dir;
    addSet(*document, 2);
    // Back to the new assignment the window started with.
    window->edits().undo();
    EXPECT_EQ(document->setCount(), 0);
    EXPECT_FALSE(document->isModified());
    EXPECT_FALSE(window->isWindowModified());
    window->edits().redo();
    EXPECT_TRUE(document->isModified());

    ASSERT_TRUE(window->files().saveFile(dir.filePath("Quiz.zt-qmr")));
    EXPECT_FALSE(window->isWindowModified());
    addSet(*document, 1);
    EXPECT_TRUE(window->isWindowModified());
    // From two sets back to one, which is the state on disk.
    window->edits().undo();
    EXPECT_EQ(document->setCount(), 1);
    EXPECT_FALSE(document->isModified());
    EXPECT_FALSE(window->isWindowModified());
    // Further back than the save is a change again, and forward to it is not.
    window->edits().undo();
    EXPECT_TRUE(document->isModified());
    window->edits().redo();
    EXPECT_FALSE(document->isModified());
    // Forward past the saved state to two sets, so the document and the window both show a change
    // again.
    window->edits().redo();
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(ShellTest, SaveAsHasAKeyOfItsOwn)
{
    const QKeySequence saveAs = window->findAction(actionname::SaveAs)->shortcut();
    // Needed beside the comparison below: an empty shortcut would also differ from that of Save,
    // and the test would pass with no key at all.
    EXPECT_FALSE(saveAs.isEmpty());
    EXPECT_NE(saveAs, window->findAction(actionname::Save)->shortcut());
}

// The forbidden characters are removed and nothing is put in their place: "Quiz: Unit 3/4" gives
// "Quiz Unit 34", with 3 and 4 run together. The heading is a copy, so the new title reaches the
// document only through setHeading.
TEST_F(ShellTest, SuggestedNameComesFromTheHeadingWithoutForbiddenCharacters)
{
    MHeading heading = document->heading();
    heading.title = CString("Quiz: Unit 3/4");
    document->setHeading(heading);
    EXPECT_EQ(window->files().suggestedFileName(), "Quiz Unit 34");
}

TEST_F(ShellTest, ClosingAModifiedDocumentAsks)
{
    addSet(*document, 1);
    window->show();
    // Cancel keeps the window and writes no settings.
    prompts->answers = {QMessageBox::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts->asked.size(), 1);
    EXPECT_TRUE(window->isVisible());
    // The stored geometry serves as the sign that settings were written. It must be absent after a
    // cancelled close and present after a real one, so the test needs a settings store without
    // this key when it starts.
    EXPECT_FALSE(QSettings().contains("mwGeometry"));
    // No closes without saving.
    prompts->answers = {QMessageBox::No};
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QSettings().contains("mwGeometry"));

    // Not modified: never asks.
    makeWindow();
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompts->asked.isEmpty());
}

// Follows one file through its life: New asks about the changes, Yes leads to a save under the
// name from the file dialog, and Open then reads that file back. The two questions found at the
// end show that the save took place before the document was emptied.
TEST_F(ShellTest, NewAndOpenAskFirstAndYesSaves)
{
    QTemporaryDir dir;
    addSet(*document, 2);
    prompts->answers = {QMessageBox::Yes};
    prompts->files = {dir.filePath("first.zt-qmr")};
    window->files().newAssignment();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("first.zt-qmr")));
    EXPECT_EQ(document->setCount(), 0);
    EXPECT_EQ(window->windowTitle(), "Assignment[*] - Duveri Raz-Iduzedo");
    // Undo must not reach across New or Open into the assignment that was there before, so the
    // history is empty after either.
    EXPECT_FALSE(window->findAction(actionname::Undo)->isEnabled());

    prompts->files = {dir.filePath("first.zt-qmr")};
    // The document is unmodified after New, so no answer has to be queued here; the dialog's file
    // is all that Open needs.
    window->files().open();
    EXPECT_EQ(document->setCount(), 1);
    EXPECT_EQ(document->totalQuestionCount(), 2);
    EXPECT_FALSE(document->isModified());
    EXPECT_FALSE(window->findAction(actionname::Undo)->isEnabled());
    EXPECT_EQ(window->shell().recentFiles.files().value(0), dir.filePath("first.zt-qmr"));

    // A file that is not an assignment: refused with a message, the open one stays.
    QFile junk(dir.filePath("junk.zt-qmr"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an assignment");
    junk.close();
    EXPECT_FALSE(window->files().loadFile(dir.filePath("junk.zt-qmr")));
    // The junk file must be refused before anything in the open document is replaced: its 2
    // questions are still there after the failed load.
    EXPECT_EQ(document->totalQuestionCount(), 2);
    EXPECT_FALSE(prompts->informed.isEmpty());
}

// A file opened again moves to the top of the File menu's list, which names it once.
TEST_F(ShellTest, AFileOpenedAgainIsListedOnceAtTheTop)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.zt-qmr");
    const QString second = dir.filePath("second.zt-qmr");
    addSet(*document, 1);
    ASSERT_TRUE(document->saveToFile(first));
    ASSERT_TRUE(document->saveToFile(second));
    // Loads first, second, first, first. The third load moves an entry that is already listed back
    // to the top, and the fourth repeats the one at the top; the result is first, second in both
    // cases.
    for (const QString& path : {first, second, first, first})
        ASSERT_TRUE(window->files().loadFile(path));
    EXPECT_EQ(window->shell().recentFiles.files(), (QStringList {first, second}));
    QStringList listed;
    // The search takes in all actions below the window, hidden ones included, so each is tested
    // for being visible and for carrying one of the two paths as its data. The order found need
    // not be the menu's order, hence the sort. A file listed twice would show up as a third entry.
    for (QAction* action : window->findChildren<QAction*>()) {
        const QString path = action->data().toString();
        if (action->isVisible() && (path == first || path == second))
            listed.append(path);
    }
    listed.sort();
    EXPECT_EQ(listed, (QStringList {first, second})) << "each file once in the menu";
}

TEST_F(ShellTest, MergeAppendsTheSetsOfOtherFiles)
{
    QTemporaryDir dir;
    addSet(*document, 2);
    ASSERT_TRUE(window->files().saveFile(dir.filePath("a.zt-qmr")));
    // The second file does not exist. It must be passed over without stopping the merge or losing
    // the first file's set.
    prompts->files = {dir.filePath("a.zt-qmr"), dir.filePath("missing.zt-qmr")};
    preferences().MergeMethod = 1;
    window->files().merge();
    EXPECT_EQ(document->setCount(), 2);
    EXPECT_EQ(document->totalQuestionCount(), 4);
    // Numbers run on across sets: with 2 questions in each, number 4 is the second question (index
    // 1) of the second set (index 1).
    EXPECT_EQ(document->questionByNumber(4), document->setAt(1)->questionAt(1));
    EXPECT_TRUE(document->isModified());
}

// Letters belong to the preference in force and not to the file. The file is saved while even
// questions start at F, then read back under a single group of letters. Letters kept from the file
// would give "AF" on reopening instead of "AA".
TEST_F(ShellTest, ChoiceLettersFollowThePreferenceWhenReopenedAsWhenMerged)
{
    QTemporaryDir dir;
    preferences().setLetters("ABCDE - FGHJK");
    addSet(*document, 2);
    // Confirms that the alternating letters really took effect before the save; otherwise the
    // later checks would pass without proving anything.
    ASSERT_EQ(document->questionByNumber(2)->choiceLetter(0), 'F');
    ASSERT_TRUE(window->files().saveFile(dir.filePath("a.zt-qmr")));
    preferences().setLetters("ABCDE");
    // Gives the letter of the first choice of each question, in question order, so one short
    // string shows the lettering of the whole document.
    auto lettersOf = [this] {
        QString out;
        for (int n = 1; n <= document->totalQuestionCount(); ++n)
            out += QLatin1Char(document->questionByNumber(n)->choiceLetter(0));
        return out;
    };
    // Reopened and merged alike: every question lettered by today's preference.
    ASSERT_TRUE(window->files().loadFile(dir.filePath("a.zt-qmr")));
    EXPECT_EQ(lettersOf(), "AA");
    // Lettering the questions anew on load does not count as a change by the user.
    EXPECT_FALSE(document->isModified());
    prompts->files = {dir.filePath("a.zt-qmr")};
    preferences().MergeMethod = 1;
    window->files().merge();
    EXPECT_EQ(lettersOf(), "AAAA");
}

// The cap is checked for a file as a whole. At one set below the cap a file of two sets would end
// one above it, so neither set is taken, although one of them would fit.
TEST_F(ShellTest, MergeTakesNoFileThatWouldPassTheSetCap)
{
    QTemporaryDir dir;
    addSet(*document, 1);
    addSet(*document, 1);
    ASSERT_TRUE(window->files().saveFile(dir.filePath("two.zt-qmr")));
    // Filled with topics that have no questions, since the cap counts sets and generating
    // questions for each would only cost time.
    while (document->setCount() < MDocument::maxSetsPerFile - 1)
        document->appendSet(new MShellTestTopic);
    preferences().MergeMethod = 1;
    // Cleared after the filling, so that the check below shows whether the refused merge itself
    // marked the document.
    document->setModified(false);
    prompts->informed.clear();
    prompts->files = {dir.filePath("two.zt-qmr")};
    window->files().merge();
    EXPECT_EQ(document->setCount(), MDocument::maxSetsPerFile - 1);
    EXPECT_FALSE(document->isModified());
    ASSERT_EQ(prompts->informed.size(), 1);
    EXPECT_TRUE(prompts->informed[0].startsWith(QStringLiteral("Too Many Question Sets: ")))
        << prompts->informed[0].toStdString();
    EXPECT_TRUE(prompts->informed[0].contains(QStringLiteral("5001"))) << prompts->informed[0].toStdString();

    // With room for both sets the file joins.
    MGenerator* last = document->setAt(document->setCount() - 1);
    // takeSet hands the set back to the caller, who must delete it. That leaves two below the cap,
    // and the file's two sets then reach it exactly.
    ASSERT_TRUE(document->takeSet(last));
    delete last;
    prompts->files = {dir.filePath("two.zt-qmr")};
    window->files().merge();
    EXPECT_EQ(document->setCount(), MDocument::maxSetsPerFile);
    // Still the one message from the refused merge; the one that succeeds adds none.
    EXPECT_EQ(prompts->informed.size(), 1);
    ASSERT_TRUE(window->files().saveFile(dir.filePath("full.zt-qmr")));
}

TEST_F(ShellTest, WindowSettingsRoundTrip)
{
    window->show();
    window->loadSettings();
    EXPECT_EQ(window->zoomCombo()->currentData().toInt(), 100);
    window->zoomCombo()->setCurrentIndex(window->zoomCombo()->findData(150));
    window->listOrder()->setCurrentIndex(1);
    EXPECT_EQ(window->pageView()->zoom(), 150);
    window->saveSettings();

    // A second window has nothing from the first but the stored settings, so the values found
    // below must have gone through saveSettings and loadSettings.
    makeWindow();
    window->loadSettings();
    EXPECT_EQ(window->zoomCombo()->currentData().toInt(), 150);
    EXPECT_EQ(window->pageView()->zoom(), 150);
    EXPECT_EQ(window->listOrder()->currentIndex(), 1);
    EXPECT_EQ(window->topicList()->item(0)->text(), "Integers, Decimals, and Fractions");

    // A zoom that is no entry of the box, or no number, gives 100 %.
    for (const char* value : {"90", "big"}) {
        QSettings().setValue("zoom", value);
        makeWindow();
        window->loadSettings();
        EXPECT_EQ(window->zoomCombo()->currentData().toInt(), 100) << value;
        EXPECT_EQ(window->pageView()->zoom(), 100);
    }
}

TEST_F(ShellTest, StartFolderFallsBackToTheParentOfAFolderThatIsGone)
{
    QTemporaryDir dir;
    QSettings().setValue("lastDir", dir.filePath("gone"));
    makeWindow();
    window->loadSettings();
    // The folder "gone" is never created, so its parent, the temporary folder, is expected. The
    // two sides are compared as QDir and not as text, which leaves differences in how the path is
    // written out of it.
    EXPECT_EQ(QDir(window->files().startFolder()), QDir(dir.path()));
    // The open dialog is given it; what follows without one is the file commands' own test.
    window->files().open();
    ASSERT_EQ(prompts->folders.size(), 1);
    EXPECT_EQ(QDir(prompts->folders.front()), QDir(dir.path()));
}

TEST_F(ShellTest, PostingIsOfferedOnlyWithQuestions)
{
    QAction* post = window->findAction(actionname::DividoPostAssignment);
    ASSERT_TRUE(post);
    EXPECT_FALSE(post->isEnabled());
    // No client signed in: signing in is the client's to offer.
    EXPECT_FALSE(window->findAction(actionname::DividoSignIn)->isEnabled());
    addSet(*document, 1);
    window->updateActionStates();
    EXPECT_TRUE(post->isEnabled());
    EXPECT_TRUE(window->findAction(actionname::Preferences)->isEnabled());
    EXPECT_TRUE(window->findAction(actionname::RegenerateAll)->isEnabled());
}

// Reads the bitmap by byte offset, as another program taking it from the clipboard would. The size
// is a 124-byte header, the BITMAPV5HEADER of Windows, followed by 3 x 2 pixels of 4 bytes, 148
// bytes in all, with no colour table between them.
TEST(ClipboardBytes, DibHeaderAndPixelsDecode)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(2, 1, qRgba(0, 0, 255, 255));
    const QByteArray dib = clipboardbytes::makeClipboardDib(image, 384);
    ASSERT_EQ(dib.size(), 124 + 3 * 2 * 4);
    // The header is little-endian on every machine, so the fields are converted explicitly and not
    // read through a pointer to a struct.
    auto u32 = [&dib](int offset) { return qFromLittleEndian<quint32>(dib.constData() + offset); };
    auto u16 = [&dib](int offset) { return qFromLittleEndian<quint16>(dib.constData() + offset); };
    EXPECT_EQ(u32(0), 124u);
    EXPECT_EQ(qint32(u32(4)), 3);
    EXPECT_EQ(qint32(u32(8)), -2); // top-down
    EXPECT_EQ(u16(12), 1);
    EXPECT_EQ(u16(14), 32);
    EXPECT_EQ(u32(16), 3u); // bit fields
    // 384 dots per inch divided by 0.0254 metres per inch is 15118.1, stored as the whole number
    // 15118.
    EXPECT_EQ(u32(24), 15118u); // 384 dpi in dots per metre
    EXPECT_EQ(u32(40), 0x00FF0000u);
    EXPECT_EQ(u32(44), 0x0000FF00u);
    EXPECT_EQ(u32(48), 0x000000FFu);
    EXPECT_EQ(u32(52), 0xFF000000u);
    // The colour space is the 32-bit constant 'sRGB'. Written little-endian its bytes stand in
    // reverse order, hence "BGRs".
    EXPECT_EQ(QByteArray(dib.constData() + 56, 4), QByteArray("BGRs"));
    EXPECT_EQ(u32(108), 4u);
    // Pixels: blue, green, red, alpha; the transparent ones over white.
    const auto* p = reinterpret_cast<const uchar*>(dib.constData() + 124);
    EXPECT_EQ(QList<int>({p[0], p[1], p[2], p[3]}), QList<int>({0, 0, 255, 255}));
    EXPECT_EQ(QList<int>({p[4], p[5], p[6], p[7]}), QList<int>({255, 255, 255, 255}));
    // Pixel (2, 1) is number 1 * 3 + 2 = 5, at 4 bytes each. This holds because rows run top-down
    // and a row of 32-bit pixels needs no padding.
    const uchar* last = p + 5 * 4;
    EXPECT_EQ(QList<int>({last[0], last[1], last[2], last[3]}), QList<int>({255, 0, 0, 255}));

    const QByteArray png = clipboardbytes::makeClipboardPng(image, 384);
    const QImage decoded = QImage::fromData(png, "PNG");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), image.size());
    EXPECT_EQ(decoded.dotsPerMeterX(), 15118);
    EXPECT_EQ(decoded.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_TRUE(clipboardbytes::makeClipboardDib(QImage(), 96).isEmpty());
}

// The system hands over a file as a QFileOpenEvent to the application object, and sendEvent
// returns after it has been handled, so the result can be checked at once. The file has 3
// questions and the open document 1, which tells the two outcomes apart.
TEST_F(ShellTest, AFileHandedOverByTheSystemOpensAfterThePrompt)
{
    QTemporaryDir dir;
    addSet(*document, 3);
    ASSERT_TRUE(window->files().saveFile(dir.filePath("handed.zt-qmr")));
    window->files().newAssignment();
    addSet(*document, 1);
    // Cancel in the prompt: the file is not opened.
    prompts->answers = {QMessageBox::Cancel};
    QFileOpenEvent cancelled(dir.filePath("handed.zt-qmr"));
    QCoreApplication::sendEvent(qApp, &cancelled);
    EXPECT_EQ(document->totalQuestionCount(), 1);
    prompts->answers = {QMessageBox::No};
    QFileOpenEvent opened(dir.filePath("handed.zt-qmr"));
    QCoreApplication::sendEvent(qApp, &opened);
    EXPECT_EQ(document->totalQuestionCount(), 3);
    EXPECT_EQ(window->files().currentFile(), dir.filePath("handed.zt-qmr"));
}

TEST_F(ShellTest, StartUpOpensTheAssignmentNamedOnTheCommandLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quiz.zt-qmr"));
    {
        MDocument saved;
        saved.resetToNew();
        auto* set = new MShellTestTopic;
        for (int i = 0; i < 3; ++i)
            set->acceptQuestion(set->generateQuestion());
        saved.appendSet(set);
        saved.renumberQuestions();
        ASSERT_TRUE(saved.saveToFile(path));
    }
    struct Case
    {
        QStringList arguments;
        int questions;
        int messages;
    };
    // The first argument is the program itself, so the assignment is the second; an empty one
    // counts as none and any after it are ignored.
    const Case cases[] = {
        {{QStringLiteral("prog")}, 0, 0},
        {{QStringLiteral("prog"), QString()}, 0, 0},
        {{QStringLiteral("prog"), path, QStringLiteral("ignored")}, 3, 0},
        // A path that cannot be opened is reported by the open itself; start-up goes on.
        {{QStringLiteral("prog"), dir.filePath(QStringLiteral("missing.zt-qmr"))}, 0, 1},
    };
    for (const Case& c : cases) {
        makeWindow();
        document->deleteAllSets();
        window->setCommandLine(c.arguments);
        window->applicationStartup();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(document->totalQuestionCount(), c.questions) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(prompts->informed.size(), c.messages) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(document->isModified());
        window->hide();
    }
}

namespace {

// Stands in for the system's launcher. The window takes ownership of the launcher, so the settings
// and the record of started commands live in a shared Log that the test keeps hold of and can read
// after the window has closed.
struct FakeInstaller : MInstallerLauncher
{
    struct Log
    {
        bool verifies = true;
        Platform platform = Platform::Windows;
        QStringList started;
    };
    explicit FakeInstaller(std::shared_ptr<Log> log)
        : log(std::move(log))
    {
    }
    Platform platform() const override { return log->platform; }
    bool verifySignature(const QString&, QString* why) override
    {
        if (!log->verifies && why)
            *why = QStringLiteral("not signed");
        return log->verifies;
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // Joined with plain spaces and without quotes, so the expected commands in the table are
        // written unquoted, unlike the results of commandText.
        log->started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    }
    std::shared_ptr<Log> log;
};

// A file with the first bytes of a Debian package (an ar archive whose first member is
// "debian-binary"), or of something else.
QString writeInstaller(const QTemporaryDir& dir, const QString& name, const QByteArray& head)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // The filler after the head makes the file longer than the part that identifies it. If the
    // file cannot be opened the path is returned all the same and names no file.
    if (file.open(QIODevice::WriteOnly))
        file.write(head + QByteArray(200, 'x'));
    return path;
}

// The columns of an ar member header have fixed widths, so the spaces matter: the name fills 16
// characters, and the 4 before the closing mark is the length of the content "2.0\n".
const QByteArray kDebHead("!<arch>\ndebian-binary   1766620800  0     0     100644  4         `\n2.0\n");

} // namespace

TEST_F(ShellTest, AnInstallerRunsOnlyVerifiedAndOnlyOnceTheChangesAreSavedOrDropped)
{
    using Platform = MInstallerLauncher::Platform;
    QTemporaryDir dir;
    const QString deb
        = writeInstaller(dir, QStringLiteral("duveri-raz-iduzedo_2.60.0.0_amd64.deb"), kDebHead);
    // Some ar tools end a member name with a slash. The replacement is as long as the original, 16
    // characters, so the following columns do not move.
    const QString slashDeb = writeInstaller(dir, QStringLiteral("slash.deb"),
        QByteArray(kDebHead).replace("debian-binary   ", "debian-binary/  "));
    // This file and the next fail one condition each: the first has a package's bytes under
    // another name, the second a package's name over other bytes.
    const QString debAsMsi = writeInstaller(dir, QStringLiteral("setup.msi"), kDebHead);
    const QString msiAsDeb
        = writeInstaller(dir, QStringLiteral("setup.deb"), QByteArray("\xd0\xcf\x11\xe0", 4));
    const QString shortDeb = writeInstaller(dir, QStringLiteral("short.deb"), QByteArray());
    // Cut to nothing, because writeInstaller adds its filler even to an empty head. An empty file
    // must be refused without reading past its end.
    QFile::resize(shortDeb, 0);
    const struct
    {
        Platform platform;
        QString path;
        QString command;
    } commands[] = {
        {Platform::Windows, QStringLiteral("C:/Users/t/Downloads/setup 2.msi"),
            QStringLiteral("msiexec /i \"C:\\Users\\t\\Downloads\\setup 2.msi\"")},
        {Platform::MacOS, QStringLiteral("C:/Users/t/Downloads/setup 2.msi"),
            QStringLiteral("open \"C:/Users/t/Downloads/setup 2.msi\"")},
        // Under a package manager only a Debian package, by its name and by its first bytes, goes
        // to the desktop's software installer.
        {Platform::PackageManaged, QStringLiteral("C:/Users/t/Downloads/setup 2.msi"), QString()},
        {Platform::PackageManaged, deb, QStringLiteral("xdg-open ") + deb},
        {Platform::PackageManaged, slashDeb, QStringLiteral("xdg-open ") + slashDeb},
        {Platform::PackageManaged, debAsMsi, QString()},
        {Platform::PackageManaged, msiAsDeb, QString()},
        {Platform::PackageManaged, shortDeb, QString()},
        {Platform::PackageManaged, dir.filePath(QStringLiteral("missing.deb")), QString()},
    };
    for (const auto& row : commands) {
        const MInstallerLauncher::Command command = MInstallerLauncher::command(row.platform, row.path);
        EXPECT_EQ(MInstallerLauncher::commandText(command).toStdString(), row.command.toStdString());
        // Only the handing over to the software installer needs a word: the others show themselves.
        EXPECT_EQ(!command.notice.isEmpty(), row.platform == Platform::PackageManaged && !command.isEmpty());
        // Should the desktop have no software installer, the teacher still knows where the package is.
        EXPECT_TRUE(command.notice.isEmpty() || command.notice.contains(row.path));
    }
    // The program's own launcher refuses an installer that has no signature beside it.
    QString why;
    EXPECT_FALSE(makePlatformInstallerLauncher()->verifySignature(QStringLiteral("/tmp/x.msi"), &why));
    EXPECT_FALSE(why.isEmpty());
    // This package does exist on disk, unlike the path above, but no signature file was written
    // for it.
    EXPECT_FALSE(makePlatformInstallerLauncher()->verifySignature(deb, &why));

    // One row is one call of closeAndRunInstaller. The last four members have defaults for a
    // Windows installer, so the shorter rows give just the first five values; told is a piece of
    // text to look for in the first message.
    struct Case
    {
        bool verifies;
        QList<QMessageBox::StandardButton> answers;
        bool started;
        int asked;
        int informed;
        Platform platform = Platform::Windows;
        QString installer = QStringLiteral("C:/Downloads/setup.msi");
        QString command = QStringLiteral("msiexec /i C:\\Downloads\\setup.msi");
        const char* told = "";
    };
    // The rows also fix the order of the checks. An installer that is not verified, or that cannot
    // be run here, gives 0 questions and 1 message: it is turned down before the teacher is asked
    // about unsaved changes.
    const Case cases[] = {
        {false, {}, false, 0, 1},
        {true, {QMessageBox::Cancel}, false, 1, 0},
        // No: the installer starts and closing does not ask a second time.
        {true, {QMessageBox::No}, true, 1, 0},
        // Nothing here can install that file: the teacher is told, the work stays open.
        {true, {}, false, 0, 1, Platform::PackageManaged, {}, {}, "package manager"},
        // A verified package goes to the software installer, and the teacher is told where it went.
        {true, {QMessageBox::No}, true, 1, 1, Platform::PackageManaged, deb,
            QStringLiteral("xdg-open ") + deb, "software installer"},
        {false, {}, false, 0, 1, Platform::PackageManaged, deb, {}, "could not be verified"},
    };
    for (const Case& c : cases) {
        makeWindow();
        auto log = std::make_shared<FakeInstaller::Log>();
        log->verifies = c.verifies;
        log->platform = c.platform;
        window->setInstallerLauncher(std::make_unique<FakeInstaller>(log));
        document->deleteAllSets();
        auto* set = new MShellTestTopic;
        set->acceptQuestion(set->generateQuestion());
        document->appendSet(set);
        document->renumberQuestions();
        document->setModified(true);
        window->show();
        prompts->answers.assign(c.answers.begin(), c.answers.end());
        window->closeAndRunInstaller(c.installer);
        const std::string where = c.installer.toStdString();
        EXPECT_EQ(!log->started.isEmpty(), c.started) << where << c.verifies;
        if (c.started) {
            EXPECT_EQ(log->started.join(QLatin1Char('|')).toStdString(), c.command.toStdString());
            EXPECT_FALSE(window->isVisible());
            // Once the installer has started the document is emptied, and the window closes with
            // one question asked in total.
            EXPECT_EQ(document->setCount(), 0);
        } else {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(document->totalQuestionCount(), 1) << "the change stays";
            EXPECT_TRUE(document->isModified());
        }
        EXPECT_EQ(prompts->asked.size(), c.asked) << where;
        EXPECT_EQ(prompts->informed.size(), c.informed) << where;
        // value(0) gives an empty string when there was no message, where indexing an empty list
        // would be an error.
        EXPECT_TRUE(prompts->informed.value(0).contains(QString::fromLatin1(c.told)))
            << prompts->informed.value(0).toStdString();
        document->setModified(false);
        window->hide();
    }
}

// The program's own launcher, with the release key of the run: a verified package goes to the
// xdg-open found on the path, as a separate process; an unverified one never reaches it.
TEST_F(ShellTest, TheProgramsLauncherHandsOnlyAVerifiedPackageToTheDesktopsInstaller)
{
    // The private half signs the packages below and the public half goes to MTestReleaseKey. Both
    // are named objects, so they live until the test ends.
    const TestKey releaseKey;
    const MTestReleaseKey installedKey(releaseKey.publicKey());
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("handed.txt"));
    const QString fake = dir.filePath(QStringLiteral("xdg-open"));
    {
        QFile script(fake);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The arguments go to a .part file that is then renamed, so the record appears complete or
        // not at all. The wait below looks just for its existence and could otherwise read it half
        // written.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                         .arg(record)
                         .toUtf8());
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    // The fake comes first on the path until the test ends, however it ends.
    const std::shared_ptr<const QByteArray> savedPath(
        new QByteArray(qgetenv("PATH")), [](const QByteArray* path) {
            qputenv("PATH", *path);
            delete path;
        });
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + *savedPath);
    // Both packages have the same bytes; the signature beside each is the one thing that differs.
    const QString signedDeb = writeInstaller(dir, QStringLiteral("signed.deb"), kDebHead);
    const QString unsignedDeb = writeInstaller(dir, QStringLiteral("unsigned.deb"), kDebHead);
    {
        QFile signature(signedDeb + QStringLiteral(".sig"));
        ASSERT_TRUE(signature.open(QIODevice::WriteOnly));
        QFile installer(signedDeb);
        ASSERT_TRUE(installer.open(QIODevice::ReadOnly));
        // The signature covers the whole content of the package. Both files close at the end of
        // this block, so the signature is fully on disk before the launcher reads it.
        signature.write(releaseKey.sign(installer.readAll()));
    }
    {
        // A signature of other bytes is no signature of this file.
        QFile signature(unsignedDeb + QStringLiteral(".sig"));
        ASSERT_TRUE(signature.open(QIODevice::WriteOnly));
        signature.write(releaseKey.sign(QByteArray("another file")));
    }

    struct Case
    {
        QString installer;
        bool handed;
    };
    // The unverified package must come first: its check is that no record exists, and the verified
    // one creates the record.
    for (const Case& c : {Case {unsignedDeb, false}, Case {signedDeb, true}}) {
        makeWindow();
        window->setInstallerLauncher(makePlatformInstallerLauncher());
        document->setModified(false);
        window->show();
        window->closeAndRunInstaller(c.installer);
        EXPECT_EQ(window->isVisible(), !c.handed) << c.installer.toStdString();
        if (c.handed) {
            // The fake runs as a separate process that the launcher does not wait for, so its
            // record can appear some time after the call returns; up to 20 seconds are allowed.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 20000));
            QFile handed(record);
            EXPECT_TRUE(handed.open(QIODevice::ReadOnly));
            // The script prints one line for each argument, so this also proves that the path was
            // the single argument.
            EXPECT_EQ(handed.readAll().toStdString(), (c.installer + QLatin1Char('\n')).toStdString());
        } else {
            EXPECT_FALSE(QFile::exists(record)) << "the unverified package reached the installer";
            EXPECT_TRUE(prompts->informed.value(0).contains(QStringLiteral("could not be verified")));
        }
        window->hide();
    }
}

} // namespace test_filecommands
