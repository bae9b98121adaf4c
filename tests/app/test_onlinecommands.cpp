// The window's update and feedback commands and the start-up's update check, against a local
// https server the hosts are pointed at.
#include "app/commands/mactionnames.h"
#include "shellfixture.h"

#include "app/minstallerlauncher.h"

#include "foundation/program/mlogfile.h"
#include "online/net/mfeedbackdlg.h"
#include "online/notify/mnotificationstask.h"
#include "online/update/msignaturecheck.h"
#include "online/update/mwinupdateavailabledlg.h"
#include "online/update/mwinupdatechecktask.h"
#include "online/update/mwinupdatewizard.h"

#include "../online/localhttpsserver.h"
#include "../online/testsigningkey.h"
#include "../online/trustedserver.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace test_onlinecommands {

namespace {

// Generous: the local TLS server answers in milliseconds, but a loaded sanitized run can stall for seconds.
constexpr int kWaitMs = 30000;

// Replaces only the launch: starts are written to the test's list and the signature check stays
// real. The list is held by raw pointer and belongs to the test, so several launchers can add to
// the same one in turn.
struct RecordingInstaller : MInstallerLauncher
{
    explicit RecordingInstaller(QStringList* started)
        : started(started)
    {
    }
    // Passing this on to the platform's launcher lets a test show that a changed installer is
    // really refused. A fixed answer here would make that test meaningless.
    bool verifySignature(const QString& path, QString* why) override
    {
        return makePlatformInstallerLauncher()->verifySignature(path, why);
    }
    // One string is added for each start, with the program and its arguments joined by spaces.
    // Returning true makes the caller carry on as after a successful launch.
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        *started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    }
    // Fixed to Windows so that the msiexec command and the backslashes in its path are the same on
    // whatever system the tests run.
    Platform platform() const override { return Platform::Windows; }
    QStringList* started;
};

} // namespace

// Serves a complete update from a local server: a version file, the installer it names and that
// installer's signature. Dialogs go through the replaceable runner, so each test decides how they
// are answered, and starts of the installer end up in a list. Tests that download should set
// keptFolder as soon as they know the path, so that the folder is removed afterwards.
class OnlineCommandsTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
        trusted = std::make_unique<TrustedServer>(server, 2000);
        // The answer has the new version on its first line and the installer's path on its second.
        // 2.60 is above the program's own 2.55, so it counts as news. The signature is served at
        // the installer's path with .sig added.
        server.answers["/updates/ROZ-U.txt"] = httpAnswer("200 OK", "2.60\n/dl/setup-2.60.msi\n");
        server.answers["/dl/setup-2.60.msi"] = httpAnswer("200 OK", installer);
        // The signature covers the same bytes that are served as the installer, and its public
        // half is installed by a member of this fixture, so an untouched download passes the
        // check.
        server.answers["/dl/setup-2.60.msi.sig"] = httpAnswer("200 OK", releaseKey.sign(installer));
        window->setInstallerLauncher(std::make_unique<RecordingInstaller>(&started));
        savedRunner = MainWindow::dialogRunner();
        savedLog = programLog()->path;
        programLog()->path = CString(logDir.filePath(QStringLiteral("test.log")).toUtf8().constData());
    }
    void TearDown() override
    {
        // The runners set by the tests capture local variables by reference. One left in place
        // would write to dead variables when a later dialog is run.
        MainWindow::dialogRunner() = savedRunner;
        programLog()->path = savedLog;
        // The guard matters: QDir takes an empty path as the current directory, which would then
        // be the one deleted.
        if (!keptFolder.isEmpty())
            QDir(keptFolder).removeRecursively();
        trusted.reset();
        shelltest::ShellTest::TearDown();
    }

    // A log that doesn't exist yet reads as an empty string. A check that a line is present then
    // fails, but a check that something is absent passes, so absence alone doesn't prove that
    // anything was logged.
    QString log() const
    {
        QFile file(logDir.filePath(QStringLiteral("test.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Runs the wizard shown until it rests on a final page, then presses Finish.
    static int finishWizard(MWinUpdateWizard& wizard, int expectedPage)
    {
        wizard.show();
        QSignalSpy moved(&wizard, &QWizard::currentIdChanged);
        // The page is looked at again before every wait, so a change that has already happened
        // isn't waited for. Only the update-available page needs a press of Next; the others move
        // on by themselves. Twenty rounds bound the loop if the wizard settles on some other page.
        for (int i = 0; i < 20 && wizard.currentId() != expectedPage; ++i) {
            if (wizard.currentId() == MWinUpdateWizard::UpdateAvailablePage)
                wizard.next();
            else
                moved.wait(kWaitMs);
        }
        // ADD_FAILURE is used because the fatal assertions return without a value and can't stand
        // in a function returning int. The caller gets Rejected, as if the user had cancelled.
        if (wizard.currentId() != expectedPage) {
            // The wizard says why it stopped elsewhere.
            ADD_FAILURE() << "the wizard is on page " << wizard.currentId() << ": "
                          << wizard.failure().toStdString();
            return QDialog::Rejected;
        }
        wizard.button(QWizard::FinishButton)->click();
        return wizard.result();
    }

    LocalHttpsServer server;
    std::unique_ptr<TrustedServer> trusted;
    const TestKey releaseKey;
    // Must be declared after releaseKey: members are initialised in order of declaration, and this
    // one reads that key.
    const MTestReleaseKey installedKey {releaseKey.publicKey()};
    // Ten characters repeated 3000 times make 30000 bytes.
    const QByteArray installer = QByteArray("installer ").repeated(3000);
    QStringList started;
    std::function<int(QDialog&)> savedRunner;
    CString savedLog;
    QTemporaryDir logDir;
    QString keptFolder;
};

namespace {

TEST_F(OnlineCommandsTest, FeedbackAndUpdateCommandsAreEnabledAndRunTheirDialogs)
{
    for (const char* name : {actionname::CheckForUpdates, actionname::Feedback}) {
        QAction* action = window->findAction(name);
        ASSERT_TRUE(action) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        EXPECT_FALSE(action->property("notBuiltYet").toBool()) << name;
    }
    QStringList ran;
    // Only notes the dialog's actual class and answers as Cancel, without ever showing it. This is
    // enough to prove which dialog a command opens, and no installer may be started after such an
    // answer.
    MainWindow::dialogRunner() = [&ran](QDialog& dialog) {
        ran << QString::fromLatin1(dialog.metaObject()->className());
        return int(QDialog::Rejected);
    };
    window->findAction(actionname::Feedback)->trigger();
    window->findAction(actionname::CheckForUpdates)->trigger();
    EXPECT_EQ(ran, QStringList({"MFeedbackDlg", "MWinUpdateWizard"}));
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(OnlineCommandsTest, AVerifiedDownloadEndsTheProgramAndStartsTheInstaller)
{
    // Shown first, so that finding the window hidden at the end proves that the update closed it.
    window->show();
    QString installerPath;
    MainWindow::dialogRunner() = [&installerPath](QDialog& dialog) {
        auto* wizard = qobject_cast<MWinUpdateWizard*>(&dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        const int result = finishWizard(*wizard, MWinUpdateWizard::SuccessPage);
        // The path is read while the runner still holds the wizard; the test has no access to the
        // dialog once the command returns.
        installerPath = wizard->installerPath();
        return result;
    };
    window->findAction(actionname::CheckForUpdates)->trigger();
    ASSERT_FALSE(installerPath.isEmpty());
    keptFolder = QFileInfo(installerPath).absolutePath();
    QString expected = installerPath;
    // The command line is expected to carry Windows separators, while the wizard gives the path
    // with forward slashes: C:/a/b.msi has to arrive as C:\a\b.msi.
    expected.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(started, QStringList({QStringLiteral("msiexec /i ") + expected}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(log().contains(QStringLiteral("Starting installer for new version and quitting")));
}

TEST_F(OnlineCommandsTest, AnInstallerChangedAfterItsCheckIsNotStarted)
{
    window->show();
    QString installerPath;
    MainWindow::dialogRunner() = [&installerPath](QDialog& dialog) {
        auto* wizard = qobject_cast<MWinUpdateWizard*>(&dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        // Reaching the success page means that the download passed its first check. The change is
        // made after that, so only a second check just before the start can catch it.
        const int result = finishWizard(*wizard, MWinUpdateWizard::SuccessPage);
        installerPath = wizard->installerPath();
        // Someone swaps a byte between the download and the start.
        QFile file(installerPath);
        if (file.open(QIODevice::ReadWrite)) {
            // Offset 10 is the first letter of the second "installer ", so an i becomes an X. The
            // file keeps its length, and only a check of its contents can notice.
            file.seek(10);
            file.write("X");
        }
        return result;
    };
    window->findAction(actionname::CheckForUpdates)->trigger();
    ASSERT_FALSE(installerPath.isEmpty());
    keptFolder = QFileInfo(installerPath).absolutePath();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(window->isVisible());
    // The refusal is told to the user in a single message, and the program stays open.
    ASSERT_EQ(prompts->informed.size(), 1);
}

TEST_F(OnlineCommandsTest, TheStartUpCheckRunsWhenDueAndItsNewsShowsTheNotice)
{
    struct Case
    {
        int autoCheck;
        QDate lastCheck;
        bool checks;
        const char* line;
    };
    const QDate today = QDate::currentDate();
    // A check is due from the seventh day: 6 days is too early and 7 is enough. A date in the
    // future counts as not due, and an empty date as never checked. The first row has an empty
    // date as well, which shows that the option is looked at before the date.
    const Case cases[] = {
        {0, QDate(), false, "Not checking for updates.  Option is off."},
        {1, today.addDays(-6), false, "Last checked for updates 6 days ago.  Not checking."},
        {1, today.addDays(2), false, "Last checked for updates -2 days ago.  Not checking."},
        {1, today.addDays(-7), true, "Last checked for updates 7 days ago.  Checking..."},
        {1, QDate(), true, "Never checked for updates.  Checking now..."},
    };
    for (const Case& c : cases) {
        // Each case needs a new window, because the window remembers whether its check was
        // started. The new one has to be given the recording launcher again.
        makeWindow();
        window->setInstallerLauncher(std::make_unique<RecordingInstaller>(&started));
        // Removing the log and clearing the last request keeps an earlier case from satisfying the
        // checks of this one, or from failing the check that no request was made.
        QFile::remove(logDir.filePath(QStringLiteral("test.log")));
        server.lastRequest.clear();
        preferences().AutoCheckForUpdates = c.autoCheck;
        preferences().LastUpdateCheck = c.lastCheck;
        preferences().ShowNotifications = 0;
        QStringList ran;
        MainWindow::dialogRunner() = [&ran](QDialog& dialog) {
            if (auto* notice = qobject_cast<MWinUpdateAvailableDlg*>(&dialog))
                ran << notice->newVersion()->text();
            return int(QDialog::Rejected);
        };
        window->applicationStartup();
        EXPECT_EQ(window->updateCheckStarted(), c.checks) << c.line;
        EXPECT_TRUE(log().contains(QString::fromLatin1(c.line))) << c.line << "\n" << log().toStdString();
        if (c.checks) {
            ASSERT_NE(window->updateCheckTask(), nullptr);
            QSignalSpy finished(window->updateCheckTask(), &MUpdateCheck::finished);
            ASSERT_TRUE(finished.wait(kWaitMs)) << c.line;
            // The wait ends with the task's signal, but the notice is opened by an event still in
            // the queue. Without this call the list of dialogs could still be empty.
            QCoreApplication::processEvents(); // the queued news
            EXPECT_EQ(ran, QStringList({"Version 2.60 is now available."})) << c.line;
            EXPECT_EQ(preferences().LastUpdateCheck, today);
            // Notifications are switched off in this case too, yet the log gives the update check
            // as the reason: a running check is considered before the option.
            EXPECT_TRUE(log().contains(
                QStringLiteral("Not checking for notifications because we're checking for updates.")));
            EXPECT_TRUE(log().contains(QStringLiteral("New version available: 2.60")));
        } else {
            EXPECT_EQ(window->updateCheckTask(), nullptr);
            EXPECT_TRUE(ran.isEmpty());
            EXPECT_TRUE(
                log().contains(QStringLiteral("Not checking for notifications.  The option is off.")));
            EXPECT_TRUE(server.lastRequest.isEmpty()) << c.line;
        }
        // Cancel on the notice leaves the automatic checks on.
        EXPECT_EQ(preferences().AutoCheckForUpdates, c.autoCheck);
        EXPECT_FALSE(log().contains(QLatin1Char('@')));
        window->hide();
    }
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(OnlineCommandsTest, UpdateNowFromTheNoticeDownloadsWithoutCheckingAgain)
{
    preferences().AutoCheckForUpdates = 1;
    QStringList ran;
    QString installerPath;
    // Two dialogs are expected in turn. The notice is accepted with its box ticked; the wizard is
    // run only if it starts on the download page. A wizard that began by checking again would be
    // rejected, leaving the path empty and failing the assertion below.
    MainWindow::dialogRunner() = [&](QDialog& dialog) {
        ran << QString::fromLatin1(dialog.metaObject()->className());
        if (auto* notice = qobject_cast<MWinUpdateAvailableDlg*>(&dialog)) {
            notice->stopAutoChecks()->setChecked(true);
            return int(QDialog::Accepted);
        }
        auto* wizard = qobject_cast<MWinUpdateWizard*>(&dialog);
        if (!wizard || wizard->startId() != MWinUpdateWizard::DownloadPage)
            return int(QDialog::Rejected);
        const int result = finishWizard(*wizard, MWinUpdateWizard::SuccessPage);
        installerPath = wizard->installerPath();
        return result;
    };
    window->applicationStartup();
    ASSERT_NE(window->updateCheckTask(), nullptr);
    QSignalSpy finished(window->updateCheckTask(), &MUpdateCheck::finished);
    ASSERT_TRUE(finished.wait(kWaitMs));
    // The notice, the wizard and the whole download run inside this call, since finishWizard()
    // waits with its own event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList({"MWinUpdateAvailableDlg", "MWinUpdateWizard"}));
    ASSERT_FALSE(installerPath.isEmpty());
    keptFolder = QFileInfo(installerPath).absolutePath();
    EXPECT_EQ(started.size(), 1);
    // Ticked and accepted: the update runs and the automatic checks are off.
    EXPECT_EQ(preferences().AutoCheckForUpdates, 0);
}

} // namespace

TEST_F(OnlineCommandsTest, TheNotificationsCheckStartsOnlyWhenDueAndNoUpdateCheckRuns)
{
    preferences().AutoCheckForUpdates = 0;
    preferences().ShowNotifications = 1;
    // Tomorrow is not yet due, so no task may appear among the window's children.
    preferences().NextNotificationCheck = QDate::currentDate().addDays(1);
    window->startNotificationsCheck();
    EXPECT_FALSE(window->findChild<MNotificationsTask*>());

    // Due: the task runs; its host is a closed local port, so it fails and moves the next check
    // two days on.
    preferences().NextNotificationCheck = QDate();
    window->startNotificationsCheck();
    auto* task = window->findChild<MNotificationsTask*>();
    ASSERT_TRUE(task);
    // A task that is already done has sent its signal, and a spy attached now would wait until the
    // timeout for nothing.
    if (task->state() != MNotificationsTask::Done) {
        QSignalSpy finished(task, &MNotificationsTask::finished);
        ASSERT_TRUE(finished.wait(20000));
    }
    EXPECT_EQ(preferences().NextNotificationCheck, QDate::currentDate().addDays(2));
}

} // namespace test_onlinecommands
