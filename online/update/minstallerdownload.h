#pragma once
// Fetches an installer and its detached signature over https into a private temporary folder,
// and keeps the file only when the signature verifies; a refused or partial file is removed.  A
// verified installer stays after this object has gone, for the installer to read.
#include "online/net/mreplyguard.h"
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
    // Installers are a few tens of megabytes; the signature check refuses anything larger too.
    static constexpr qint64 largestInstaller = qint64(512) * 1024 * 1024;
    // What the installer's reply holds at most before it is written to the file: the network
    // thread waits for it to be read, so a server sending faster than the disk takes it is held
    // to this, not to all it sent.
    static constexpr qint64 readBufferBytes = 1024 * 1024;
    // A minute to begin, then the time the announced size takes at a slow line's speed, with the
    // bytes keeping up with that speed all along.
    static MReplyLimits defaultLimits();

    MInstallerDownload(
        QNetworkAccessManager* network, const MSignatureCheck& check, QObject* parent = nullptr);
    ~MInstallerDownload() override;

    // Only for a test server.
    void setSslConfiguration(const QSslConfiguration& configuration) { m_ssl = configuration; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // The installer's limits; the signature's are its size and the same first minute.
    void setLimits(const MReplyLimits& limits) { m_limits = limits; }

    void start(const QUrl& installerUrl, const QByteArray& userAgent);
    // The verified installer; empty until the download succeeded.
    QString installerPath() const { return m_installerPath; }
    QString failure() const { return m_failure; }
    // Where the installer is being written while it arrives.
    QString filePath() const { return m_filePath; }
    bool wasCancelled() const { return m_cancelled; }
    // The whole file arrived but its signature did not verify, and it was deleted.
    bool wasRefused() const { return m_refused; }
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
    MReplyLimits m_limits = defaultLimits();
    QByteArray m_userAgent;
    QUrl m_url;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSaveFile> m_file;
    QPointer<QNetworkReply> m_reply;
    QString m_filePath;
    QString m_installerPath;
    QString m_failure;
    bool m_cancelled = false;
    bool m_refused = false;
    bool m_done = false;
};
