#pragma once
// "Software Update": checks for a newer version (or starts from a check that found one),
// downloads its installer into a private temporary folder, and hands back its path only once the
// installer's signature has verified.  Back is never usable after the first page.
#include "online/net/mnetworkreplyinfo.h"
#include "online/net/mreplyguard.h"
#include "online/update/mwinupdatechecktask.h"

#include <QPointer>
#include <QWizard>
#include <QWizardPage>

class MInstallerDownload;
class MWinUpdateWizard;
class QLabel;
class QProgressBar;
class QVBoxLayout;

class MWinUpdateWizardPage : public QWizardPage
{
    Q_OBJECT
public:
    explicit MWinUpdateWizardPage(QWidget* parent = nullptr);
    virtual MWinUpdateWizard* updateWizard() const;

protected:
    // The page's 400 x 300 form with its vertical layout.
    QVBoxLayout* buildForm(const QString& objectName, const QString& title, int spacing);
};

class MWinUpdateWizard : public QWizard
{
    Q_OBJECT
public:
    enum PageNumber {
        CheckPage = 0,
        UpdateAvailablePage,
        UpToDatePage,
        DownloadPage,
        CannotConnectPage,
        SuccessPage
    };

    // With a task whose check found a newer version the wizard starts on the download.
    explicit MWinUpdateWizard(QWidget* parent = nullptr, MWinUpdateCheckTask* task = nullptr);
    ~MWinUpdateWizard() override;

    MWinUpdateCheckTask* task() const { return m_task; }
    void setTask(MWinUpdateCheckTask* task) { m_task = task; }
    // The verified installer; empty unless the download and its signature check succeeded.
    QString installerPath() const { return m_installerPath; }
    void setInstallerPath(const QString& path) { m_installerPath = path; }
    // Why the check or the download failed, shown on the last page; empty when nothing failed.
    QString failure() const { return m_failure; }
    void setFailure(const QString& text);
    // True when the installer arrived but its signature did not verify: the last page then says
    // so in its heading, since the connection itself was fine.
    bool downloadRefused() const { return m_downloadRefused; }
    void setDownloadRefused(bool refused) { m_downloadRefused = refused; }
    // The download's limits; the defaults unless a test shortens them.
    const MReplyLimits& downloadLimits() const { return m_downloadLimits; }
    void setDownloadLimits(const MReplyLimits& limits) { m_downloadLimits = limits; }

public slots:
    void disableBackButton();
    // Grows the window so that the current page's wrapped texts are not squeezed.
    void fitCurrentPage();

private:
    QPointer<MWinUpdateCheckTask> m_task;
    QString m_installerPath;
    QString m_failure;
    bool m_downloadRefused = false;
    MReplyLimits m_downloadLimits;
};

class MWinUpdateWizardPageCheck : public MWinUpdateWizardPage
{
    Q_OBJECT
public:
    explicit MWinUpdateWizardPageCheck(QWidget* parent = nullptr);
    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override { return m_next; }
    MWinUpdateCheckTask* task() const { return m_task; }

public slots:
    void beginTask();
    void taskFinished();

private:
    QProgressBar* m_progressBar = nullptr;
    MWinUpdateCheckTask* m_task = nullptr;
    int m_next = MWinUpdateWizard::CannotConnectPage;
};

class MWinUpdateWizardPageUpdateAvailable : public MWinUpdateWizardPage
{
    Q_OBJECT
public:
    explicit MWinUpdateWizardPageUpdateAvailable(QWidget* parent = nullptr);
    void initializePage() override;
    int nextId() const override { return MWinUpdateWizard::DownloadPage; }

public slots:
    void on_details_linkActivated(const QString& link);

private:
    QLabel* m_newVersion = nullptr;
    QLabel* m_details = nullptr;
    QLabel* m_currentVersion = nullptr;
};

class MWinUpdateWizardPageUpToDate : public MWinUpdateWizardPage
{
    Q_OBJECT
public:
    explicit MWinUpdateWizardPageUpToDate(QWidget* parent = nullptr);
    void initializePage() override;
    int nextId() const override { return -1; }
};

class MWinUpdateWizardPageDownload : public MWinUpdateWizardPage
{
    Q_OBJECT
public:
    explicit MWinUpdateWizardPageDownload(QWidget* parent = nullptr);
    ~MWinUpdateWizardPageDownload() override;
    void initializePage() override;
    // Never complete: the page moves on by itself, so Next and Finish stay unusable here.
    bool isComplete() const override;
    int nextId() const override { return m_next; }

    QProgressBar* progressBar() const { return m_progressBar; }
    QLabel* state() const { return m_state; }
    QLabel* speed() const { return m_speed; }

public slots:
    void beginDownload();
    void stateChanged(MNetworkReplyInfo::State s);
    void downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void downloadFinished();

private:
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_speed = nullptr;
    MInstallerDownload* m_download = nullptr;
    MNetworkReplyInfo* m_info = nullptr;
    int m_next = MWinUpdateWizard::CannotConnectPage;
};

class MWinUpdateWizardPageCannotConnect : public MWinUpdateWizardPage
{
    Q_OBJECT
public:
    explicit MWinUpdateWizardPageCannotConnect(QWidget* parent = nullptr);
    void initializePage() override;
    int nextId() const override { return -1; }

    QLabel* knowNothing() const { return m_knowNothing; }
    QLabel* version() const { return m_version; }
    QLabel* updateAvailable() const { return m_updateAvailable; }
    QLabel* reason() const { return m_reason; }

public slots:
    void on_updateAvailable_linkActivated(const QString& link);
    void on_knowNothing_linkActivated(const QString& link);

private:
    QLabel* m_knowNothing = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_updateAvailable = nullptr;
    QLabel* m_reason = nullptr;
};

class MWinUpdateWizardPageSuccess : public MWinUpdateWizardPage
{
    Q_OBJECT
public:
    explicit MWinUpdateWizardPageSuccess(QWidget* parent = nullptr);
    void initializePage() override;
    int nextId() const override { return -1; }
};
