#pragma once
// Fetches an installer and its detached signature over https into a private temporary folder,
// and keeps the file only when the signature verifies; a refused or partial file is removed.  A
// verified installer stays after this object has gone, for the installer to read.
#include "online/update/msignaturecheck.h"

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTemporaryDir;

class MInstallerDownload : public QObject
{
    Q_OBJECT
public:
    // Signatures are small; anything larger is not one.
    static constexpr qint64 largestSignature = 4096;

    MInstallerDownload(
        QNetworkAccessManager* network, const MSignatureCheck& check, QObject* parent = nullptr);
    ~MInstallerDownload() override;

    // Only for a test server.
    void setSslConfiguration(const QSslConfiguration& configuration) { m_ssl = configuration; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    void start(const QUrl& installerUrl, const QByteArray& userAgent);
    // The verified installer; empty until the download succeeded.
    QString installerPath() const { return m_installerPath; }
    QString failure() const { return m_failure; }
    bool wasCancelled() const { return m_cancelled; }
    // The running request (the installer's, then its signature's), for a progress display.
    QNetworkReply* reply() const;

public slots:
    void cancel();

signals:
    void progress(qint64 received, qint64 total);
    void finished(bool verified);

private:
    QNetworkReply* send(const QUrl& url);
    void installerChunk();
    void installerFinished();
    void signatureFinished();
    void fail(const QString& why);

    QNetworkAccessManager* m_network;
    MSignatureCheck m_check;
    QSslConfiguration m_ssl = QSslConfiguration::defaultConfiguration();
    int m_timeoutMs;
    QByteArray m_userAgent;
    QUrl m_url;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSaveFile> m_file;
    QPointer<QNetworkReply> m_reply;
    QString m_filePath;
    QString m_installerPath;
    QString m_failure;
    bool m_cancelled = false;
    bool m_done = false;
};
