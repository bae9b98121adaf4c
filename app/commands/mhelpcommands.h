#pragma once
// The Help menu (help, my account, check for updates with the update wizard and the installer it
// hands back, feedback, About) and the Utilities menu's graph window.
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class MDocument;
class MInstallerLauncher;
class MWinUpdateCheckTask;
class MNotificationsTask;
class MShellContext;

class MHelpCommands : public QObject
{
    Q_OBJECT
public:
    explicit MHelpCommands(MShellContext& shell);
    ~MHelpCommands() override;
    // Connects the menus' actions once the window has made them.
    void wire();
    void setInstallerLauncher(std::unique_ptr<MInstallerLauncher> launcher);
    // The start-up's checks, each when its preference says it is due; the notifications wait for
    // another run when the update check started.
    void startUpdateCheck();
    void startNotificationsCheck();
    // The start-up's update check; null when none was started.
    MWinUpdateCheckTask* updateCheckTask() const;
    bool updateCheckStarted() const { return m_updateCheckStarted; }

public slots:
    void help();
    void myAccount();
    void checkForUpdates();
    void feedback();
    void about();
    void graphAndGraphPaper();
    // The start-up's check found a newer version: the notice, then the wizard when asked.
    void updateAvailable();
    // Ends the program and starts the downloaded installer: only a verified installer, and only
    // once the teacher has saved or dropped the changes.
    void closeAndRunInstaller(const QString& msiFileName);

private:
    // The wizard (from the menu, or after the notice with the start-up's task); a verified
    // installer it hands back ends the program and starts.
    void runUpdateWizard(MWinUpdateCheckTask* task);

    MShellContext& m_shell;
    MDocument* m_document;
    std::unique_ptr<MInstallerLauncher> m_installer;
    bool m_updateCheckStarted = false;
    QPointer<MWinUpdateCheckTask> m_updateCheckTask;
    QPointer<MNotificationsTask> m_notificationsTask;
};
