// Each menu's commands driven through a shell context of parts made here, without a main window.
#include "app/commands/mactionnames.h"
#include "shellfixture.h"
#include "shelltopic.h"

#include "app/commands/meditcommands.h"
#include "app/commands/mfilecommands.h"
#include "app/commands/mhelpcommands.h"
#include "app/commands/mmodifycommands.h"
#include "app/commands/mservicecommands.h"
#include "app/commands/msetlist.h"
#include "app/commands/msetlistcommands.h"
#include "app/commands/mshellcontext.h"
#include "app/commands/mviewcommands.h"
#include "app/minstallerlauncher.h"
#include "app/pageview/mscreenassignment.h"

#include "framework/mquestion.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>

namespace test_commandsoncontext {

using shelltest::questionTexts;
using shelltest::ScriptedPrompts;

// Wires the shell context by hand from a plain undo window, a scrolled page view and a set list,
// all over one document. A command class under test needs only `shell`; its effects are read back
// from the document, from the two counters the callbacks raise, and from `log`.
class ContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        // QSettings built without arguments takes its place from these names, the default format
        // and the path, so all of them are set before the first one is made. Otherwise the clear()
        // below would empty a store outside the temporary folder.
        QCoreApplication::setOrganizationName(QStringLiteral("Reva Vovivova Tests"));
        QCoreApplication::setApplicationName(QStringLiteral("Context"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QSettings().clear();
        preferences().setDefaults();
        document.resetToNew();
        document.setModified(false);
        window.setUndoDocument(&document);
        auto* area = new QScrollArea(&window);
        area->setWidgetResizable(true);
        // The view passes to the scroll area and the list is a child of the window, so `view` and
        // `list` are plain pointers that the window's destruction leaves dangling.
        view = new MScreenAssignment(&document);
        area->setWidget(view);
        window.setCentralWidget(area);
        list = new QListWidget(&window);
        setList = std::make_unique<MSetList>(list, &document);
        shell.window = &window;
        shell.document = &document;
        shell.pageView = view;
        shell.setList = setList.get();
        // The prompts object belongs to the context but shares `log` with the fixture, so a test
        // can queue answers and read what was asked without reaching into the context.
        shell.prompts = std::make_unique<ScriptedPrompts>(log);
        shell.refresh = [this] {
            ++refreshes;
            setList->refresh();
        };
        shell.updateActionStates = [this] { ++actionUpdates; };
        // As the main window does: every change of the document is a step of its history.
        QObject::connect(&document, &MDocument::changed, &window, &MUndoRedoWindow::saveUndoState);
        // Comes last, once the document is empty and connected, so the history starts from an
        // assignment without sets. The undo test relies on it: one undo after adding a set must
        // bring the set count back to 0.
        window.resetUndo();
    }
    // The preferences are shared by the whole process, so a value a test changed, such as
    // LargeToolbarIcons, would otherwise carry over into the next test.
    void TearDown() override { preferences().setDefaults(); }

    // Appends a set of `count` generated questions and leaves the document modified. The returned
    // pointer is for comparing and selecting; it must not be followed once a command has deleted
    // the set or undo has replaced the document's content.
    MShellTestTopic* addSet(int count)
    {
        auto* set = new MShellTestTopic;
        for (int i = 0; i < count; ++i)
            set->acceptQuestion(set->generateQuestion());
        document.appendSet(set);
        document.renumberQuestions();
        document.setModified(true);
        return set;
    }
    // The object name and the window as parent are the only link between the action and the
    // commands: no test passes them the pointer.
    QAction* addNamedAction(const char* name)
    {
        auto* a = new QAction(QString::fromLatin1(name), &window);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    }
    // The file commands with their recent-file rows, as the window's File menu has them.
    MFileCommands* fileCommands()
    {
        auto* files = new MFileCommands(shell);
        files->addRecentFileActions(new QMenu(&window));
        return files;
    }

    QTemporaryDir settingsDir;
    std::shared_ptr<ScriptedPrompts::Log> log = std::make_shared<ScriptedPrompts::Log>();
    // Members die in reverse order: first setList, while its list widget still lives, then the
    // window with the view, and the document after them, because they hold its address. Keep this
    // order when adding members.
    MDocument document;
    MShellContext shell;
    MUndoRedoWindow window;
    MScreenAssignment* view = nullptr;
    QListWidget* list = nullptr;
    std::unique_ptr<MSetList> setList;
    int refreshes = 0;
    int actionUpdates = 0;
};

TEST_F(ContextTest, OpeningIsOneChangeOfTheDocumentThatTheViewFollows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("two.zt-qmr");
    addSet(2);
    addSet(40);
    // With 4 as the start, the first set's two questions take 4 and 5, so the second set begins at
    // 6. The check after loading shows that the start number was stored too.
    document.setStartNumber(4);
    ASSERT_TRUE(document.saveToFile(path));
    document.resetToNew();
    // The flag is raised on purpose: finding the document unmodified later can then only be the
    // work of the load.
    document.setModified(true);
    window.resetUndo();
    view->syncPageCount();

    MFileCommands* files = fileCommands();
    // The spy starts after all the preparation, so it counts only what loadFile emits.
    QSignalSpy changes(&document, &MDocument::changed);
    ASSERT_TRUE(files->loadFile(path));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(questionTexts(document).size(), 42);
    EXPECT_EQ(document.setAt(1)->questionAt(0)->number(), 6);
    // The view grew its sheets from the signal alone, as many as a new view of it has.
    MScreenAssignment fresh(&document);
    fresh.syncPageCount();
    // Guards the next comparison: if everything fitted on one sheet, a view that ignored the
    // signal would have the right count too.
    EXPECT_GT(fresh.pageWidgetCount(), 1);
    EXPECT_EQ(view->pageWidgetCount(), fresh.pageWidgetCount());
    // Every emitted change is recorded as a step, so the load has to start the history afresh;
    // otherwise undo would lead back to the emptied document.
    EXPECT_FALSE(window.canUndo());
    EXPECT_EQ(actionUpdates, 1);
    EXPECT_EQ(files->currentFile(), path);
    EXPECT_EQ(shell.recentFiles.files(), QStringList {path});
    EXPECT_EQ(QDir(shell.recentFiles.lastFolder()), QDir(dir.path()));
    EXPECT_TRUE(log->informed.isEmpty());

    // A file that does not load leaves the assignment as it was and says why.
    changes.clear();
    EXPECT_FALSE(files->loadFile(dir.filePath("missing.zt-qmr")));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(questionTexts(document).size(), 42);
    EXPECT_EQ(log->informed.size(), 1);
    EXPECT_EQ(files->currentFile(), path);
}

// An environment variable set for one test, as it was afterwards.
struct EnvironmentValue
{
    EnvironmentValue(const char* name, const QString& value)
        : name(name)
        , old(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvironmentValue()
    {
        // qgetenv gives a null array only for a variable that did not exist, and that one is
        // removed again. One that existed with an empty value is not null and is put back empty.
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
    // Only the pointer is kept and the destructor uses it again, so the name must outlive this
    // object, as a string literal does.
    const char* name;
    QByteArray old;
};

TEST_F(ContextTest, FileDialogsStartInTheLastFolderElseTheDocumentsElseHome)
{
    QTemporaryDir home;
    const EnvironmentValue homeValue("HOME", home.path());
    // On Linux, Qt looks up the Documents folder in a file under the configuration folder.
    // Pointing that into the temporary home keeps the user's own folder names out of the result.
    const EnvironmentValue configValue("XDG_CONFIG_HOME", home.filePath("config"));
    MFileCommands* files = fileCommands();
    // No Documents folder yet: home, never the working folder.
    files->open();
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    files->merge();
    // No file names are queued, so both dialogs return an empty name as if cancelled and just
    // their starting folders are logged: home for open, Documents for merge once it exists.
    EXPECT_EQ(log->folders, (QStringList {home.path(), home.filePath("Documents")}));

    QTemporaryDir work;
    addSet(1);
    log->files = {work.filePath("first")};
    ASSERT_TRUE(files->saveAs());
    // saveAs used up the one queued name. The next two dialogs therefore come back empty, and
    // cancelling them must not disturb the remembered folder.
    log->folders.clear();
    files->open();
    files->saveAs();
    EXPECT_EQ(log->folders, (QStringList {work.path(), work.path()}));

    // The program's settings keep it for the next run.
    QSettings settings;
    shell.recentFiles.save(settings);
    MRecentFiles next;
    next.load(settings);
    EXPECT_EQ(next.startFolder(), work.path());
}

TEST_F(ContextTest, UndoAndRedoReplaceTheDocumentAndRefreshTheShell)
{
    MEditCommands edits(shell);
    addSet(2);
    view->selectSetExclusive(document.setAt(0));
    // Without a selection here, the check for an empty one after undo would pass whatever undo
    // did.
    ASSERT_FALSE(view->selectedQuestions().isEmpty());
    edits.undo();
    EXPECT_EQ(document.setCount(), 0);
    EXPECT_TRUE(view->selectedQuestions().isEmpty());
    EXPECT_EQ(refreshes, 1);
    edits.redo();
    EXPECT_EQ(document.totalQuestionCount(), 2);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(refreshes, 2);
    // Nothing further to redo: nothing happens.
    edits.redo();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ContextTest, ViewCommandsShowAnswersAndHandTheLayoutToTheWindow)
{
    int layouts = 0, iconSizes = 0;
    shell.resetLayout = [&layouts] { ++layouts; };
    shell.updateToolbarIconSize = [&iconSizes] { ++iconSizes; };
    MViewCommands views(shell);
    addSet(1);
    const bool shown = document.answersRevealed();
    views.toggleAnswers();
    EXPECT_NE(document.answersRevealed(), shown);
    views.largeToolbarIcons(true);
    EXPECT_EQ(preferences().LargeToolbarIcons, 1);
    views.resetLayout();
    EXPECT_EQ(layouts, 1);
    // Both counters are read after both commands, so 1 and 1 also show that neither command called
    // the other's callback.
    EXPECT_EQ(iconSizes, 1);
}

TEST_F(ContextTest, ModifyCommandsChangeTheWholeAssignment)
{
    MModifyCommands modify(shell);
    addSet(2);
    addSet(1);
    document.setModified(false);
    modify.allFreeResponse();
    for (int i = 0; i < document.setCount(); ++i)
        for (int k = 0; k < document.setAt(i)->questionCount(); ++k)
            EXPECT_EQ(document.setAt(i)->questionAt(k)->answerFormat(), MQuestion::FreeResponse);
    EXPECT_TRUE(document.isModified());
    // Picks a number that differs from the present one whatever the default is: 1 gives 2,
    // anything else gives 1. The first choice is thus a real change.
    const int other = document.numColumns() == 1 ? 2 : 1;
    document.setModified(false);
    modify.columnsChosen(other);
    EXPECT_EQ(document.numColumns(), other);
    EXPECT_TRUE(document.isModified());
    // The columns it already has: no change to mark.
    document.setModified(false);
    modify.columnsChosen(other);
    EXPECT_FALSE(document.isModified());
}

TEST_F(ContextTest, SetListCommandsActOnTheCurrentRowsSet)
{
    MSetListCommands sets(shell);
    sets.createActions();
    MGenerator* a = addSet(1);
    MGenerator* b = addSet(2);
    MGenerator* c = addSet(3);
    setList->refresh();
    setList->select(a);
    // The rows go from a, b, c to b, a, c. Deleting a from row 1 leaves b, c, and the selection
    // stays on row 1, now c. After that `a` is gone and must not be used.
    sets.moveDown();
    EXPECT_EQ(document.setAt(1), a);
    EXPECT_EQ(setList->selectedSet(), a);
    sets.deleteSet();
    // The set after it takes its row.
    EXPECT_EQ(document.setCount(), 2);
    EXPECT_EQ(document.setAt(0), b);
    EXPECT_EQ(setList->selectedSet(), c);
    // c is already the last row, so moving it down must leave the order as it is.
    sets.moveDown();
    EXPECT_EQ(document.setAt(1), c);
    ASSERT_TRUE(sets.action(MSetListCommands::SetDelete));
    EXPECT_TRUE(window.actions().contains(sets.action(MSetListCommands::SetDelete)));
}

TEST_F(ContextTest, ServiceCommandsOfferNothingWithoutAClient)
{
    // A new QAction is enabled, so finding both disabled later is the doing of the commands. They
    // are made first so that they exist whenever the commands look for them by name.
    QAction* in = addNamedAction(actionname::DividoSignIn);
    QAction* out = addNamedAction(actionname::DividoSignOut);
    MServiceCommands service(shell);
    service.setServiceClient(nullptr);
    EXPECT_FALSE(in->isEnabled());
    EXPECT_FALSE(out->isEnabled());
    // Posting an assignment without questions starts nothing.
    service.postAssignment();
    EXPECT_FALSE(service.isPosting());
    EXPECT_EQ(actionUpdates, 0);
}

// Notes the program it was told to start instead of starting it, and reports Windows on every
// system so the test takes the same path everywhere. The list it writes to belongs to the test and
// must outlive it.
struct FakeInstaller : MInstallerLauncher
{
    explicit FakeInstaller(QStringList* started)
        : started(started)
    {
    }
    bool verifySignature(const QString&, QString*) override { return true; }
    bool startDetached(const QString& program, const QStringList&) override
    {
        *started << program;
        return true;
    }
    Platform platform() const override { return Platform::Windows; }
    QStringList* started;
};

TEST_F(ContextTest, TheInstallerStartsOnlyOnceTheChangesAreSavedOrDropped)
{
    QStringList started;
    bool saved = false;
    shell.maybeSave = [&saved] { return saved; };
    MHelpCommands help(shell);
    help.setInstallerLauncher(std::make_unique<FakeInstaller>(&started));
    addSet(1);
    // A window that was never shown is not visible anyway; showing it makes the later check prove
    // that it was closed.
    window.show();
    help.closeAndRunInstaller(QStringLiteral("/tmp/setup.msi"));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(shell.askToSaveOnClose);
    EXPECT_TRUE(window.isVisible());
    saved = true;
    // With the save accepted, the same call starts the installer once, closes the window and
    // empties the document. askToSaveOnClose is now off, so closing does not ask a second time.
    help.closeAndRunInstaller(QStringLiteral("/tmp/setup.msi"));
    EXPECT_EQ(started.size(), 1);
    EXPECT_FALSE(shell.askToSaveOnClose);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(document.setCount(), 0);
}

} // namespace test_commandsoncontext
