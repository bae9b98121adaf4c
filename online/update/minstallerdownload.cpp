/*
 * Fetches an installer into a private temporary folder, then its signature, and reports success
 * only after the signature check has accepted the file. The two requests run one after the other:
 * the end of the first starts the second, and the reply member holds whichever is under way. Each
 * failure goes through one routine that deletes the folder. An object serves a single download,
 * and its outcome is announced by the finished signal after the state has been set.
 */
#include "online/update/minstallerdownload.h"

#include "online/net/mnetworkreplyinfo.h"
#include "online/net/mnetworkrequesthelper.h"
#include "online/update/mupdatefile.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTemporaryDir>

MInstallerDownload::MInstallerDownload(
    QNetworkAccessManager* network, const MSignatureCheck& check, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_check(check)
    , m_timeoutMs(MNetworkRequestHelper::defaultTimeoutMs())
{
}

MReplyLimits MInstallerDownload::defaultLimits()
{
    MReplyLimits limits;
    limits.largestBytes = largestInstaller;
    limits.deadlineMs = 60000;
    limits.slowestBytesPerSecond = 16 * 1024;
    limits.graceMs = 60000;
    limits.checkEveryMs = 1000;
    return limits;
}

QNetworkReply* MInstallerDownload::reply() const
{
    return m_reply;
}

MInstallerDownload::~MInstallerDownload()
{
    if (m_reply) {
        // Aborting emits finished at once, so the signals are cut first; otherwise a slot would
        // run on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

QNetworkReply* MInstallerDownload::send(const QUrl& url)
{
    MNetworkRequestHelper helper(m_network);
    helper.url = url;
    helper.sslConfiguration = m_ssl;
    helper.timeoutMs = m_timeoutMs;
    helper.userAgent = QString::fromUtf8(m_userAgent);
    return helper.get();
}

void MInstallerDownload::start(const QUrl& installerUrl, const QByteArray& userAgent)
{
    // Ignores a second call, both during a download and after it has ended either way.
    if (m_reply || m_done)
        return;
    m_userAgent = userAgent;
    m_url = installerUrl;
    const QString name = MUpdateFile::installerFileName(installerUrl);
    if (installerUrl.scheme() != QLatin1String("https") || name.isEmpty()) {
        // A failure here emits finished from within start, so listeners must be connected before
        // the call.
        fail(QStringLiteral("The installer's address is not a plain https file address."));
        return;
    }
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        fail(QStringLiteral("No temporary folder could be made."));
        return;
    }
    // Only the owner may enter the folder or change what is in it.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_filePath = QDir(m_dir->path()).filePath(name);
    m_file = std::make_unique<QSaveFile>(m_filePath);
    if (!m_file->open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("The installer cannot be saved: %1").arg(m_file->errorString()));
        return;
    }
    m_reply = send(installerUrl);
    if (!m_reply) {
        fail(QStringLiteral("The installer could not be requested."));
        return;
    }
    // Bounds the memory in use: Qt stops reading from the network while the buffer is full, until
    // installerChunk empties it.
    m_reply->setReadBufferSize(readBufferBytes);
    MReplyGuard::attach(m_reply, m_limits);
    connect(m_reply, &QNetworkReply::readyRead, this, &MInstallerDownload::installerChunk);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &MInstallerDownload::progress);
    connect(m_reply, &QNetworkReply::finished, this, &MInstallerDownload::installerFinished);
}

void MInstallerDownload::cancel()
{
    if (m_reply && !m_reply->isFinished()) {
        // Set before the abort, which calls the finishing slot at once, and that slot reads the
        // flag to choose its message.
        m_cancelled = true;
        m_reply->abort();
    }
}

void MInstallerDownload::installerChunk()
{
    if (!m_reply)
        return;
    const QByteArray chunk = m_reply->readAll();
    // A short write does not stop the transfer here; it makes the later commit fail, and the error
    // is reported there.
    if (m_file && m_file->write(chunk) != chunk.size())
        m_file->cancelWriting();
}

void MInstallerDownload::installerFinished()
{
    QNetworkReply* reply = m_reply;
    reply->deleteLater();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!isSuccess(reply)) {
        // A cancelled reply also carries a network error, so the flag is asked first; the status
        // is named only when there was no such error.
        fail(m_cancelled ? QStringLiteral("The download was cancelled.")
                : reply->error() != QNetworkReply::NoError
                ? MReplyGuard::whyEnded(reply, false)
                : QStringLiteral("The server answered with status %1.").arg(status));
        return;
    }
    // commit() fails after any short write, so a truncated installer never appears under its name.
    if (!m_file->commit()) {
        fail(QStringLiteral("The installer could not be saved completely."));
        return;
    }
    m_file.reset();
    QUrl signatureUrl = m_url;
    // Extends the path alone and so leaves a query in place: "setup.exe?x=1" becomes
    // "setup.exe.sig?x=1".
    signatureUrl.setPath(m_url.path() + QStringLiteral(".sig"));
    m_reply = send(signatureUrl);
    if (!m_reply) {
        fail(QStringLiteral("The installer's signature could not be requested."));
        return;
    }
    // No slot reads this reply while it runs, so the signature waits in the buffer. The one extra
    // byte lets signatureFinished tell a signature of the largest size from one that is too long.
    m_reply->setReadBufferSize(largestSignature + 1);
    MReplyLimits limits;
    limits.largestBytes = largestSignature;
    limits.deadlineMs = m_limits.deadlineMs;
    limits.checkEveryMs = m_limits.checkEveryMs;
    MReplyGuard::attach(m_reply, limits);
    connect(m_reply, &QNetworkReply::finished, this, &MInstallerDownload::signatureFinished);
}

void MInstallerDownload::signatureFinished()
{
    QNetworkReply* reply = m_reply;
    reply->deleteLater();
    m_reply = nullptr;
    if (!isSuccess(reply)) {
        const QString guarded = MReplyGuard::failureOf(reply);
        fail(m_cancelled ? QStringLiteral("The download was cancelled.")
                : guarded.isEmpty()
                ? QStringLiteral("The installer's signature could not be fetched.")
                : QStringLiteral("The installer's signature could not be fetched: %1").arg(guarded));
        return;
    }
    const QByteArray signature = reply->read(largestSignature + 1);
    // Stored on disk before the check, because verifyFile is given only the installer's path.
    QSaveFile signatureFile(MSignatureCheck::signaturePath(m_filePath));
    if (signature.size() > largestSignature || !signatureFile.open(QIODevice::WriteOnly)
        || signatureFile.write(signature) != signature.size() || !signatureFile.commit()) {
        fail(QStringLiteral("The installer's signature is damaged."));
        return;
    }
    QString why;
    if (!m_check.verifyFile(m_filePath, &why)) {
        // Set only when the check itself turns the file down, which keeps this case apart from
        // failed transfers.
        m_refused = true;
        fail(why);
        return;
    }
    m_done = true;
    // From here on the folder outlives this object, so the installer can still be run after it is
    // gone.
    m_dir->setAutoRemove(false);
    m_installerPath = m_filePath;
    emit finished(true);
}

void MInstallerDownload::fail(const QString& why)
{
    m_done = true;
    m_failure = why;
    // The file goes before its folder, since a file still open can keep the folder from being
    // removed on Windows.
    m_file.reset();
    m_dir.reset(); // removes whatever was written
    m_installerPath.clear();
    emit finished(false);
}
