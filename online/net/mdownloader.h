#pragma once
// A small modal dialog that follows one running reply: status, progress bar, sizes with the
// percentage and speed, Cancel and then OK.  exec() waits hidden for the show delay first, so a
// quick request never flashes a window.
#include "framework/dialogs/mfixedsizedialog.h"
#include "online/net/mnetworkreplyinfo.h"

#include <QList>
#include <QPointer>
#include <QSslError>

class QLabel;
class QNetworkReply;
class QProgressBar;
class QPushButton;

class MDownloader : public MFixedSizeDialog
{
    Q_OBJECT
public:
    // The reply is not owned.
    MDownloader(QNetworkReply* reply, QWidget* parent = nullptr);
    ~MDownloader() override;

    // When set, the dialog closes by itself once the reply has finished.
    bool closeWhenFinished = true;
    // Milliseconds exec() waits before showing the dialog; negative never shows it.
    int showDelay = 0;

    bool isFinished() const { return m_finished; }
    QLabel* status() const { return m_status; }
    QLabel* details() const { return m_details; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* okButton() const { return m_okButton; }

public slots:
    // 1 when the reply ended without error and the finish or OK closed the dialog, else 0.
    int exec() override;
    void replyUploadProgress(qlonglong bytesSent, qlonglong bytesTotal);
    void replyDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void replySslErrors(const QList<QSslError>& errors);
    void replyFinished();
    void on_cancelButton_clicked();
    void on_okButton_clicked();

private:
    void showProgress(qint64 done, qint64 total, const QString& status);
    int resultOfReply() const;

    QPointer<QNetworkReply> m_reply;
    bool m_finished = false;
    MNetworkReplyInfo m_info;
    QLabel* m_status = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_details = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_okButton = nullptr;
};
