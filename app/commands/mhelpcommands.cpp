#include "app/commands/mhelpcommands.h"

#include "app/mainwindow.h"
#include "app/minstallerlauncher.h"
#include "app/mprograminfo.h"
#include "app/muserprompts.h"
#include "app/pageview/mscreenassignment.h"

#include "custom/mgraphdialog.h"
#include "document/mdocument.h"
#include "foundation/program/mhelp.h"
#include "foundation/program/mlogfile.h"
#include "online/net/mfeedbackdlg.h"
#include "online/update/mwinupdateavailabledlg.h"
#include "online/update/mwinupdatechecktask.h"
#include "online/update/mwinupdatewizard.h"
#include "preferences/maboutbox.h"

#include <QAction>
#include <QPageSize>
#include <QUrl>
#include <QUrlQuery>

MHelpCommands::MHelpCommands(MainWindow& window, MDocument* document)
    : QObject(&window)
    , m_window(window)
    , m_document(document)
    , m_installer(makePlatformInstallerLauncher())
{
}

MHelpCommands::~MHelpCommands() = default;

void MHelpCommands::wire()
{
    const struct
    {
        const char* action;
        void (MHelpCommands::*run)();
    } rows[] = {
        {"actionHelp", &MHelpCommands::help},
        {"actionCustomerAccountManager", &MHelpCommands::myAccount},
        {"actionCheckForUpdates", &MHelpCommands::checkForUpdates},
        {"actionFeedback", &MHelpCommands::feedback},
        {"actionAbout", &MHelpCommands::about},
        {"actionGraphAndGraphPaper", &MHelpCommands::graphAndGraphPaper},
    };
    for (const auto& row : rows)
        connect(m_window.findAction(QString::fromLatin1(row.action)), &QAction::triggered, this, row.run);
}

void MHelpCommands::about()
{
    MAboutBox box(&m_window);
    MainWindow::dialogRunner()(box);
}

void MHelpCommands::setInstallerLauncher(std::unique_ptr<MInstallerLauncher> launcher)
{
    m_installer = std::move(launcher);
}

void MHelpCommands::closeAndRunInstaller(const QString& msiFileName)
{
    QString why;
    if (!m_installer->verifySignature(msiFileName, &why)) {
        MLogFile::addFormatted(programLog(), MLogFile::Warning,
            "Installer not started, its signature did not verify: %s (%s)", msiFileName.toUtf8().constData(),
            why.toUtf8().constData());
        m_window.m_prompts->inform(&m_window, tr("Update"),
            tr("The downloaded update could not be verified as coming from %1, so it was not started.\n%2")
                .arg(programinfo::organizationName(), why));
        return;
    }
    const MInstallerLauncher::Command command = m_installer->command(msiFileName);
    if (command.isEmpty()) {
        MLogFile::addFormatted(programLog(), MLogFile::Information, "%s",
            "Installer not started: the system's package manager installs updates here");
        m_window.m_prompts->inform(&m_window, tr("Update"),
            tr("On this system, %1 is installed and updated by the system's package manager. "
               "Please install the new version from there.")
                .arg(programinfo::displayName()));
        return;
    }
    if (!m_window.maybeSave())
        return;
    m_window.m_pageView->forgetSelection();
    m_document->resetToNew();
    MLogFile::addFormatted(
        programLog(), MLogFile::Information, "%s", "Starting installer for new version and quitting");
    m_window.m_askToSaveOnClose = false;
    if (!m_installer->startDetached(command.program, command.arguments)) {
        MLogFile::addFormatted(programLog(), MLogFile::Warning, "The installer could not be started: %s",
            MInstallerLauncher::commandText(command).toUtf8().constData());
        m_window.m_prompts->inform(&m_window, tr("Update"), tr("The installer could not be started."));
    }
    m_window.close();
}

void MHelpCommands::help()
{
    openHelpPage(HelpHome);
}

void MHelpCommands::feedback()
{
    MFeedbackDlg dialog(&m_window);
    MainWindow::dialogRunner()(dialog);
}

void MHelpCommands::checkForUpdates()
{
    runUpdateWizard(nullptr);
}

void MHelpCommands::updateAvailable()
{
    if (!m_window.m_updateCheckTask)
        return;
    bool accepted = false;
    {
        // Gone before the wizard: its choice of automatic checks is stored when it goes, and the
        // wizard may end the program.
        MWinUpdateAvailableDlg notice(&m_window);
        notice.setNewVersion(
            QString::fromLatin1(m_window.m_updateCheckTask->newestVersion().print(2).constData()));
        accepted = MainWindow::dialogRunner()(notice) == QDialog::Accepted;
    }
    if (accepted)
        runUpdateWizard(m_window.m_updateCheckTask);
}

void MHelpCommands::runUpdateWizard(MWinUpdateCheckTask* task)
{
    QString installer;
    {
        MWinUpdateWizard wizard(&m_window, task);
        if (MainWindow::dialogRunner()(wizard) == QDialog::Accepted)
            installer = wizard.installerPath();
    }
    if (!installer.isEmpty())
        closeAndRunInstaller(installer);
}

void MHelpCommands::graphAndGraphPaper()
{
    // Several may be open beside the main window; each goes when it is closed.
    auto* window = new MGraphDialog(&m_window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Printed on the assignment's paper; a code that names no paper is Letter, as for the pages.
    const int paper = m_document->pageSize();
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
