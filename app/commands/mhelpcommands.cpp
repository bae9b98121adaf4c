/*
 * Runs the help and graph window commands and the two start-up checks. wire() ties menu actions to
 * slots, and most slots just open a dialog, a window or a page. An update takes a longer path: the
 * wizard, started from the menu or after the start-up check's notice, hands back an installer
 * path, and closeAndRunInstaller() then empties the document and closes the window.
 * startUpdateCheck() has to be called before startNotificationsCheck(), which reads
 * m_updateCheckStarted to decide whether to stand back.
 */
#include "app/commands/mhelpcommands.h"
#include "app/commands/mactionnames.h"

#include "app/commands/mshellcontext.h"
#include "app/minstallerlauncher.h"
#include "app/mprograminfo.h"
#include "app/muserprompts.h"
#include "app/pageview/mscreenassignment.h"

#include "custom/mgraphdialog.h"
#include "document/mdocument.h"
#include "foundation/program/mhelp.h"
#include "foundation/program/mlogfile.h"
#include "framework/mpreferences.h"
#include "online/net/mfeedbackdlg.h"
#include "online/notify/mnotificationstask.h"
#include "online/update/mstartupchecks.h"
#include "online/update/mwinupdateavailabledlg.h"
#include "online/update/mwinupdatechecktask.h"
#include "online/update/mwinupdatewizard.h"
#include "preferences/maboutbox.h"

#include <QAction>
#include <QPageSize>
#include <QUrl>
#include <QUrlQuery>

// The window becomes the QObject parent and so deletes this object. The shell is held by reference
// and must outlive it.
MHelpCommands::MHelpCommands(MShellContext& shell)
    : QObject(shell.window)
    , m_shell(shell)
    , m_document(shell.document)
    , m_installer(makePlatformInstallerLauncher())
{
}

// Defined here and not in the header, where MInstallerLauncher is only declared: the unique_ptr
// needs the whole type to delete it.
MHelpCommands::~MHelpCommands() = default;

void MHelpCommands::wire()
{
    const struct
    {
        const char* action;
        void (MHelpCommands::*run)();
    } rows[] = {
        {actionname::Help, &MHelpCommands::help},
        {actionname::CustomerAccountManager, &MHelpCommands::myAccount},
        {actionname::CheckForUpdates, &MHelpCommands::checkForUpdates},
        {actionname::Feedback, &MHelpCommands::feedback},
        {actionname::About, &MHelpCommands::about},
        {actionname::GraphAndGraphPaper, &MHelpCommands::graphAndGraphPaper},
    };
    // Call this once. A second call would connect the slots again, and one click would then run
    // its command twice.
    for (const auto& row : rows)
        connect(m_shell.action(QString::fromLatin1(row.action)), &QAction::triggered, this, row.run);
}

void MHelpCommands::about()
{
    MAboutBox box(m_shell.window);
    MShellContext::dialogRunner()(box);
}

void MHelpCommands::setInstallerLauncher(std::unique_ptr<MInstallerLauncher> launcher)
{
    // The previous launcher is deleted here. The new one must not be null, because
    // closeAndRunInstaller() uses it without a test.
    m_installer = std::move(launcher);
}

// The three steps that can refuse (signature, command, saving) come before anything is changed, so
// an early return leaves the document and the window as they were. Past them there is no way back:
// the document is emptied and the window is told to close.
void MHelpCommands::closeAndRunInstaller(const QString& msiFileName)
{
    QString why;
    // Checked first, so that no command is even built for a file that fails. The reason in why
    // goes to both the log and the message.
    if (!m_installer->verifySignature(msiFileName, &why)) {
        MLogFile::addFormatted(programLog(), MLogFile::Warning,
            "Installer not started, its signature did not verify: %s (%s)", msiFileName.toUtf8().constData(),
            why.toUtf8().constData());
        m_shell.ask().inform(m_shell.window, tr("Update"),
            tr("The downloaded update could not be verified as coming from %1, so it was not started.\n%2")
                .arg(programinfo::organizationName(), why));
        return;
    }
    const MInstallerLauncher::Command command = m_installer->command(msiFileName);
    // An empty command is not an error but the launcher's way of saying that nothing can be
    // started from here.
    if (command.isEmpty()) {
        MLogFile::addFormatted(programLog(), MLogFile::Information, "%s",
            "Installer not started: the system's package manager installs updates here");
        m_shell.ask().inform(m_shell.window, tr("Update"),
            tr("On this system, %1 is installed and updated by the system's package manager. "
               "Please install the new version from there.")
                .arg(programinfo::displayName()));
        return;
    }
    // With no maybeSave set, nothing is asked and the installer goes ahead; a false answer stops
    // it.
    if (m_shell.maybeSave && !m_shell.maybeSave())
        return;
    // The selection was made in the old contents, so it goes before they do.
    m_shell.pageView->forgetSelection();
    m_document->resetToNew();
    MLogFile::addFormatted(
        programLog(), MLogFile::Information, "%s", "Starting installer for new version and quitting");
    // The question about saving was settled above; close() at the end must not ask it again.
    m_shell.askToSaveOnClose = false;
    if (!m_installer->startDetached(command.program, command.arguments)) {
        MLogFile::addFormatted(programLog(), MLogFile::Warning, "The installer could not be started: %s",
            MInstallerLauncher::commandText(command).toUtf8().constData());
        m_shell.ask().inform(m_shell.window, tr("Update"), tr("The installer could not be started."));
    } else if (!command.notice.isEmpty()) {
        m_shell.ask().inform(m_shell.window, tr("Update"), command.notice);
    }
    // Reached also when the installer did not start, since the document has already been emptied.
    m_shell.window->close();
}

void MHelpCommands::help()
{
    openHelpPage(HelpHome);
}

void MHelpCommands::feedback()
{
    MFeedbackDlg dialog(m_shell.window);
    MShellContext::dialogRunner()(dialog);
}

void MHelpCommands::checkForUpdates()
{
    runUpdateWizard(nullptr);
}

void MHelpCommands::updateAvailable()
{
    // The signal is queued, so the task may have been deleted before this runs; the QPointer is
    // null then.
    if (!m_updateCheckTask)
        return;
    bool accepted = false;
    {
        // Gone before the wizard: its choice of automatic checks is stored when it goes, and the
        // wizard may end the program.
        MWinUpdateAvailableDlg notice(m_shell.window);
        notice.setNewVersion(QString::fromLatin1(m_updateCheckTask->newestVersion().print(2).constData()));
        accepted = MShellContext::dialogRunner()(notice) == QDialog::Accepted;
    }
    // Read again after the dialog: if the task went while the notice was open, the wizard gets
    // null, just as from the menu.
    if (accepted)
        runUpdateWizard(m_updateCheckTask);
}

void MHelpCommands::runUpdateWizard(MWinUpdateCheckTask* task)
{
    // Copied out of the wizard so that the wizard is destroyed before closeAndRunInstaller()
    // closes the window that is its parent.
    QString installer;
    {
        MWinUpdateWizard wizard(m_shell.window, task);
        if (MShellContext::dialogRunner()(wizard) == QDialog::Accepted)
            installer = wizard.installerPath();
    }
    if (!installer.isEmpty())
        closeAndRunInstaller(installer);
}

void MHelpCommands::graphAndGraphPaper()
{
    // Several may be open beside the main window; each goes when it is closed.
    auto* window = new MGraphDialog(m_shell.window);
    // No pointer to the window is kept. Those still open when the main window is destroyed go with
    // it as its children.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Printed on the assignment's paper; a code that names no paper is Letter, as for the pages.
    const int paper = m_document->pageSize();
    // The range is tested before the cast to the enum. Custom lies inside that range but names no
    // size, so it is excluded by itself. With -1, for example, setPaper() is not called and the
    // dialog keeps the paper it began with.
    if (paper >= 0 && paper <= int(QPageSize::LastPageSize) && paper != int(QPageSize::Custom))
        window->setPaper(QPageSize(QPageSize::PageSizeId(paper)));
    window->show();
}

void MHelpCommands::myAccount()
{
    QUrl url = programinfo::makerWebAddress(QStringLiteral("/auto-scripts/auth/user.cgi"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("n"), QStringLiteral("1000"));
    url.setQuery(query);
    openWebAddress(url);
}

namespace {

// Both checks decide through here, so they follow the same rules. The preferences and the date are
// read at each call, not kept, and any nonzero flag counts as on.
MStartupChecks startupDecision()
{
    const MPreferences& prefs = preferences();
    return decideStartupChecks(prefs.AutoCheckForUpdates != 0, prefs.LastUpdateCheck,
        prefs.ShowNotifications != 0, prefs.NextNotificationCheck, QDate::currentDate());
}

} // namespace

void MHelpCommands::startUpdateCheck()
{
    const MStartupChecks checks = startupDecision();
    MLogFile::addFormatted(programLog(), MLogFile::Information, "%s", checks.updateLog.toUtf8().constData());
    // The decision is logged even when it is no. The flag is not cleared again, so a second call
    // cannot start a second check.
    if (!checks.checkForUpdates || m_updateCheckStarted)
        return;
    m_updateCheckStarted = true;
    m_updateCheckTask = new MWinUpdateCheckTask(m_shell.window);
    // Queued: the notice and the wizard run from the event loop, not inside the reply's end.
    connect(m_updateCheckTask, &MUpdateCheck::updateAvailable, this, &MHelpCommands::updateAvailable,
        Qt::QueuedConnection);
    // Started only after the connection is made, so that a result cannot arrive with nobody
    // listening.
    m_updateCheckTask->start();
}

MWinUpdateCheckTask* MHelpCommands::updateCheckTask() const
{
    return m_updateCheckTask;
}

void MHelpCommands::startNotificationsCheck()
{
    // Tests the flag and not the task pointer, which would be null again if the task had been
    // deleted by now.
    if (m_updateCheckStarted) {
        MLogFile::addFormatted(programLog(), MLogFile::Information, "%s",
            "Not checking for notifications because we're checking for updates.");
        return;
    }
    const MStartupChecks checks = startupDecision();
    MLogFile::addFormatted(
        programLog(), MLogFile::Information, "%s", checks.notificationsLog.toUtf8().constData());
    if (!checks.checkNotifications)
        return;
    // The task shows what it finds and sets the day of the next check itself; it is only kept
    // alive here.
    m_notificationsTask = new MNotificationsTask(m_shell.window);
    m_notificationsTask->start();
}
