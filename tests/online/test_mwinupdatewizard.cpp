/*
 * Drives the update wizard through whole runs against a local HTTPS server, from the check through
 * download and signature verification to the final page, and tests the separate notice dialog. The
 * fixture supplies the server's answers, a signing key and a replacement for the browser. A test
 * sets its answers before showing the wizard, then uses waitForPage() to let the event loop carry
 * it from page to page. Preferences, the address opener and the default network timeout reach
 * beyond a single wizard, so tests set what they depend on.
 */
#include "online/update/mwinupdatewizard.h"

#include "online/update/minstallerdownload.h"
#include "online/update/msignaturecheck.h"
#include "online/update/mwinupdateavailabledlg.h"

#include "foundation/program/mhelp.h"
#include "framework/mpreferences.h"

#include "localhttpsserver.h"
#include "testsigningkey.h"
#include "trustedserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace test_mwinupdatewizard {

namespace {

class UpdateWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
        trusted = std::make_unique<TrustedServer>(server, 15000);
        // Records the address instead of opening a browser. The lambda captures this fixture, so
        // TearDown() has to remove it before the fixture is gone.
        setHelpUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // Preferences outlive a test, so they are reset on both sides of it.
        preferences().setDefaults();
    }
    void TearDown() override
    {
        setHelpUrlOpener(nullptr);
        for (const QString& folder : kept)
            QDir(folder).removeRecursively();
        // TearDown() also runs after a skipped SetUp(), where this pointer is still null; reset()
        // accepts that.
        trusted.reset();
        preferences().setDefaults();
    }

    // An update file naming 2.60 and a signed installer on the download host.
    void serveRelease(const QByteArray& updateFile = "2.60\n/dl/setup-2.60.msi\n/dl/setup-2.60.msi\n")
    {
        // Answers are looked up by request path. The signature is expected at the installer's path
        // plus ".sig", and it is made over the installer body alone, without the HTTP header.
        server.answers["/updates/ROZ-U.txt"] = httpAnswer("200 OK", updateFile);
        server.answers["/dl/setup-2.60.msi"] = httpAnswer("200 OK", installer);
        server.answers["/dl/setup-2.60.msi.sig"] = httpAnswer("200 OK", releaseKey.sign(installer));
    }

    // Shows the wizard and waits (bounded) until it rests on the page.
    bool waitForPage(MWinUpdateWizard& wizard, int page)
    {
        // Showing a QWizard for the first time starts it, so a later call within the same test
        // just goes on waiting.
        if (!wizard.isVisible())
            wizard.show();
        // A page change during show() is missed by this spy, which does no harm because the
        // current page is looked at before each wait.
        QSignalSpy moved(&wizard, &QWizard::currentIdChanged);
        // A final page other than the one awaited ends the wait at once.
        auto resting = [&wizard, page] {
            // Without the final pages a run that ended in the wrong place would use up all the
            // waits before failing.
            const int id = wizard.currentId();
            return id == page || id == MWinUpdateWizard::UpToDatePage
                || id == MWinUpdateWizard::CannotConnectPage || id == MWinUpdateWizard::SuccessPage;
        };
        // Each page change ends one wait early, so passing through intermediate pages is fine. The
        // upper bound is 20 waits of 5 seconds, or 100 seconds.
        for (int i = 0; i < 20 && !resting(); ++i)
            moved.wait(5000);
        // The page's own zero-delay work (the Back button) runs before the test looks.
        QCoreApplication::processEvents();
        return wizard.currentId() == page;
    }

    QAbstractButton* back(MWinUpdateWizard& wizard) { return wizard.button(QWizard::BackButton); }

    void keep(const QString& installerPath)
    {
        // TearDown() deletes the whole folder recursively, so an empty path, which names no folder
        // of its own, must not get into the list.
        if (!installerPath.isEmpty())
            kept << QFileInfo(installerPath).absolutePath();
    }

    LocalHttpsServer server;
    std::unique_ptr<TrustedServer> trusted;
    const TestKey releaseKey;
    // Members are initialised in the order of their declaration, so this has to stay below
    // releaseKey, whose public half it takes.
    const MTestReleaseKey installedKey {releaseKey.publicKey()};
    // 15 bytes repeated 4000 times make 60000 bytes.
    const QByteArray installer = QByteArray("installer body ").repeated(4000);
    QList<QUrl> opened;
    QStringList kept;
};

TEST_F(UpdateWizardTest, CheckThenDownloadEndsReadyToInstallAVerifiedInstaller)
{
    serveRelease();
    MWinUpdateWizard wizard;
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Software Update"));
    ASSERT_TRUE(waitForPage(wizard, MWinUpdateWizard::UpdateAvailablePage));
    EXPECT_EQ(wizard.currentPage()->findChild<QLabel*>("newVersion")->text(),
        QStringLiteral("Version 2.60 is now available."));
    EXPECT_EQ(wizard.currentPage()->findChild<QLabel*>("currentVersion")->text(),
        QStringLiteral("You are using version 2.55."));
    EXPECT_EQ(wizard.buttonText(QWizard::NextButton), QStringLiteral("Download"));
    EXPECT_FALSE(back(wizard)->isEnabled());
    // The date is written once a check has got its answer; the test of failed checks below expects
    // it to stay untouched.
    EXPECT_EQ(preferences().LastUpdateCheck, QDate::currentDate());

    // One step is enough: after the download and the verification the wizard moves on to the
    // success page by itself.
    wizard.next();
    ASSERT_TRUE(waitForPage(wizard, MWinUpdateWizard::SuccessPage));
    // Registered before the checks that follow, so the folder is removed even if one of them ends
    // the test.
    keep(wizard.installerPath());
    // Qt reads a single ampersand in a button text as a shortcut mark; the doubled one shows as
    // "&".
    EXPECT_EQ(wizard.buttonText(QWizard::FinishButton), QStringLiteral("Quit && Install Update"));
    EXPECT_FALSE(back(wizard)->isEnabled());
    QFile saved(wizard.installerPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), installer);
    EXPECT_EQ(QFileInfo(wizard.installerPath()).fileName(), QStringLiteral("setup-2.60.msi"));
    // The installer gets a folder of its own. This also matters to keep(), which would otherwise
    // have the whole temporary folder deleted.
    EXPECT_NE(QFileInfo(wizard.installerPath()).absolutePath(), QDir::tempPath());
    EXPECT_TRUE(MSignatureCheck(releaseKey.publicKey()).verifyFile(wizard.installerPath(), nullptr));
    EXPECT_TRUE(server.lastRequest.contains("User-Agent: Updater downloading for "));
    wizard.button(QWizard::FinishButton)->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

TEST_F(UpdateWizardTest, EveryFailedCheckEndsOnCannotConnectWithTheWebsiteLink)
{
    struct Case
    {
        const char* name;
        QByteArray answer;
        int page;
    };
    // The 404 body names a newer version and must still end on the failure page, so the status
    // decides before the content.
    const Case cases[] = {
        {"up to date", httpAnswer("200 OK", "2.55\n/dl/setup.msi\n"), MWinUpdateWizard::UpToDatePage},
        {"refused", httpAnswer("404 Not Found", "2.60\n/dl/setup.msi\n"),
            MWinUpdateWizard::CannotConnectPage},
        {"damaged", httpAnswer("200 OK", "<html>portal</html>\n"), MWinUpdateWizard::CannotConnectPage},
        {"timeout", QByteArray(), MWinUpdateWizard::CannotConnectPage},
    };
    for (const Case& c : cases) {
        server.answers["/updates/ROZ-U.txt"] = c.answer;
        // Only the stalled server waits out a (short) timeout.
        MNetworkRequestHelper::setDefaultTimeoutMs(c.answer.isEmpty() ? 400 : 15000);
        // Starts from a null date so that any write by a failed check shows up below.
        preferences().LastUpdateCheck = QDate();
        MWinUpdateWizard wizard;
        ASSERT_TRUE(waitForPage(wizard, c.page)) << c.name;
        EXPECT_FALSE(back(wizard)->isEnabled()) << c.name;
        if (c.page == MWinUpdateWizard::CannotConnectPage) {
            // The cast relies on the page id asserted just above.
            auto* page = static_cast<MWinUpdateWizardPageCannotConnect*>(wizard.currentPage());
            // After a failed check no newer version is known, so the page shows the general text
            // and the running version. isHidden() reads the widget's own flag, whether or not its
            // parents are on screen.
            EXPECT_FALSE(page->knowNothing()->isHidden()) << c.name;
            EXPECT_EQ(page->version()->text(), QStringLiteral("This is version 2.55.")) << c.name;
            EXPECT_TRUE(page->updateAvailable()->isHidden()) << c.name;
            EXPECT_EQ(page->title(), QStringLiteral("Cannot Connect")) << c.name;
            EXPECT_EQ(wizard.buttonText(QWizard::FinishButton), QStringLiteral("Close")) << c.name;
            EXPECT_EQ(preferences().LastUpdateCheck, QDate()) << c.name;
            // The reason is read whole, not cut off at the bottom of the page.
            wizard.show();
            QApplication::processEvents();
            // heightForWidth() gives the height the wrapped text needs at the label's present
            // width, which is settled only after the layout events above have run.
            EXPECT_GE(page->reason()->height(), page->reason()->heightForWidth(page->reason()->width()))
                << c.name;
            opened.clear();
            // Emitting the signal stands in for a click on the link, and the fixture's opener
            // records the resulting address.
            emit page->knowNothing()->linkActivated(QStringLiteral("1"));
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
            EXPECT_EQ(opened[0].path(), QStringLiteral("/update/zedodorediderevi.html"));
        }
        wizard.button(QWizard::FinishButton)->click();
        // Closing a failure page also counts as accepted, so the result alone does not say that an
        // installer is ready. The empty path on the next line does.
        EXPECT_EQ(wizard.result(), QDialog::Accepted) << c.name;
        EXPECT_TRUE(wizard.installerPath().isEmpty()) << c.name;
    }
}

TEST_F(UpdateWizardTest, AnInstallerThatDoesNotVerifyIsNotHandedOver)
{
    struct Case
    {
        const char* name;
        QByteArray installerAnswer;
        QByteArray signatureAnswer;
        const char* heading;
    };
    QByteArray changed = installer;
    // The length stays at 60000 bytes and only the "b" of one "body" differs, so a comparison of
    // sizes would not notice. Writing here detaches the copy and leaves the fixture's installer as
    // it was.
    changed[100] = 'X';
    const TestKey otherKey;
    // The heading tells two kinds of failure apart: both files arrived but do not match the
    // installed key, or one of them could not be fetched.
    const Case cases[] = {
        {"a changed byte", httpAnswer("200 OK", changed), httpAnswer("200 OK", releaseKey.sign(installer)),
            "Download Not Verified"},
        {"another key", httpAnswer("200 OK", installer), httpAnswer("200 OK", otherKey.sign(installer)),
            "Download Not Verified"},
        {"no signature", httpAnswer("200 OK", installer), httpAnswer("404 Not Found", ""), "Cannot Connect"},
        {"no installer", httpAnswer("404 Not Found", ""), httpAnswer("200 OK", releaseKey.sign(installer)),
            "Cannot Connect"},
    };
    for (const Case& c : cases) {
        // Has to come first, since it sets all three answers and would overwrite the two replaced
        // below.
        serveRelease();
        server.answers["/dl/setup-2.60.msi"] = c.installerAnswer;
        server.answers["/dl/setup-2.60.msi.sig"] = c.signatureAnswer;
        MWinUpdateWizard wizard;
        ASSERT_TRUE(waitForPage(wizard, MWinUpdateWizard::UpdateAvailablePage)) << c.name;
        wizard.next();
        ASSERT_TRUE(waitForPage(wizard, MWinUpdateWizard::CannotConnectPage)) << c.name;
        auto* page = static_cast<MWinUpdateWizardPageCannotConnect*>(wizard.currentPage());
        // Here the check had succeeded and a newer version is known, so the visible parts are the
        // reverse of those after a failed check.
        EXPECT_TRUE(page->knowNothing()->isHidden()) << c.name;
        EXPECT_TRUE(page->version()->isHidden()) << c.name;
        EXPECT_FALSE(page->updateAvailable()->isHidden()) << c.name;
        EXPECT_EQ(page->title(), QLatin1String(c.heading)) << c.name;
        EXPECT_TRUE(wizard.installerPath().isEmpty()) << c.name;
    }
}

TEST_F(UpdateWizardTest, TheInstallerNameComesFromTheAddressFetched)
{
    // No file name on line 2: the name is taken from the download host's path.
    serveRelease("2.60\n/\n/dl/setup-2.60.msi\n");
    MWinUpdateWizard wizard;
    ASSERT_TRUE(waitForPage(wizard, MWinUpdateWizard::UpdateAvailablePage));
    wizard.next();
    ASSERT_TRUE(waitForPage(wizard, MWinUpdateWizard::SuccessPage));
    keep(wizard.installerPath());
    EXPECT_EQ(QFileInfo(wizard.installerPath()).fileName(), QStringLiteral("setup-2.60.msi"));
}

TEST_F(UpdateWizardTest, FromTheNoticeTheDownloadStartsAtOnceAndCancelLeavesNothing)
{
    serveRelease();
    // Declared before the wizard that is given its address, so it is destroyed after it. Its check
    // is complete by then, which lets the wizard begin at the download page.
    MWinUpdateCheckTask task;
    QSignalSpy finished(&task, &MUpdateCheck::finished);
    task.start();
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_EQ(task.outcome(), MUpdateCheck::NewVersion);

    server.answers["/dl/setup-2.60.msi"].clear(); // the installer never comes
    MNetworkRequestHelper::setDefaultTimeoutMs(60000); // and no timeout ends the wait first
    // Drops the task's own request for the update file, so that finding ROZ-U.txt further down
    // would mean a second one.
    server.lastRequest.clear();
    MWinUpdateWizard wizard(nullptr, &task);
    EXPECT_EQ(wizard.startId(), int(MWinUpdateWizard::DownloadPage));
    ASSERT_TRUE(waitForPage(wizard, MWinUpdateWizard::DownloadPage));
    // Straight to the installer: the update file is not asked for again.
    auto* download = wizard.currentPage()->findChild<MInstallerDownload*>();
    ASSERT_NE(download, nullptr);
    // A reply exists only once the request is under way, so this shows that the download began
    // without a click.
    ASSERT_NE(download->reply(), nullptr);
    EXPECT_EQ(download->reply()->url(), task.downloadUrl());
    EXPECT_EQ(task.downloadUrl().path(), QStringLiteral("/dl/setup-2.60.msi"));
    EXPECT_FALSE(server.lastRequest.contains("ROZ-U.txt"));
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    EXPECT_FALSE(back(wizard)->isEnabled());
    wizard.reject();
    // Lets work queued by the cancelled download run before the result is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    EXPECT_TRUE(wizard.installerPath().isEmpty());
}

TEST_F(UpdateWizardTest, CancelDuringTheCheckEndsRejected)
{
    server.answers["/updates/ROZ-U.txt"].clear();
    MNetworkRequestHelper::setDefaultTimeoutMs(60000);
    MWinUpdateWizard wizard;
    ASSERT_TRUE(waitForPage(wizard, MWinUpdateWizard::CheckPage));
    auto* page = static_cast<MWinUpdateWizardPageCheck*>(wizard.currentPage());
    QCoreApplication::processEvents();
    wizard.reject();
    // Read with no turn of the event loop after reject(), so the cancellation has to be settled
    // inside that call.
    EXPECT_EQ(page->task()->outcome(), MUpdateCheck::Cancelled);
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
}

TEST(UpdateNotice, TheStopBoxDecidesTheAutomaticChecks)
{
    struct Case
    {
        bool stop;
        bool accept;
        int autoCheck;
    };
    // All four combinations appear, which shows that the box alone decides and that the button
    // pressed makes no difference.
    const Case cases[] = {{true, true, 0}, {false, false, 1}, {true, false, 0}, {false, true, 1}};
    for (const Case& c : cases) {
        // Starts at the opposite of the expected value, 1 where 0 is expected and the reverse, so
        // a notice that wrote nothing would fail in every row.
        preferences().AutoCheckForUpdates = c.stop ? 1 : 0;
        {
            // The inner scope destroys the dialog before the preference is read.
            MWinUpdateAvailableDlg notice;
            notice.setNewVersion(QStringLiteral("2.60"));
            EXPECT_EQ(notice.windowTitle(), QStringLiteral("Update Available"));
            EXPECT_EQ(notice.newVersion()->text(), QStringLiteral("Version 2.60 is now available."));
            EXPECT_EQ(notice.currentVersion()->text(), QStringLiteral("You are using version 2.55."));
            EXPECT_EQ(notice.buttonBox()->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Update Now"));
            EXPECT_FALSE(notice.stopAutoChecks()->isChecked());
            notice.stopAutoChecks()->setChecked(c.stop);
            // exec() blocks in its own event loop, so the click has to be queued beforehand; a
            // zero delay fires it once that loop runs.
            QTimer::singleShot(0, &notice, [&notice, &c] {
                notice.buttonBox()
                    ->button(c.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                    ->click();
            });
            EXPECT_EQ(notice.exec(), c.accept ? QDialog::Accepted : QDialog::Rejected);
        }
        EXPECT_EQ(preferences().AutoCheckForUpdates, c.autoCheck);
    }
    // This test has no fixture to restore the preferences for it.
    preferences().setDefaults();
}

} // namespace

} // namespace test_mwinupdatewizard
