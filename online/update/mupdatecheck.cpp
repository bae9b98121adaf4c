/*
 * Runs one update check per object, from request to a single outcome. start sends the request and
 * attaches the size and time limits, replyFinished judges the reply and has MUpdateFile compare
 * versions, and finish records the result before telling anyone. The outcome and m_reply together
 * keep a second start from doing anything. A check can fail inside start itself, so listeners must
 * be connected before it is called.
 */
#include "online/update/mupdatecheck.h"

#include "online/net/mnetworkreplyinfo.h"
#include "online/net/mnetworkrequesthelper.h"
#include "online/net/mreplyguard.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

MUpdateCheck::MUpdateCheck(QNetworkAccessManager* network, const MVersion& running, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_running(running)
    , m_timeoutMs(MNetworkRequestHelper::defaultTimeoutMs())
{
    qRegisterMetaType<MUpdateCheck::Outcome>("MUpdateCheck::Outcome");
}

MUpdateCheck::~MUpdateCheck()
{
    if (m_reply) {
        // Aborting a running reply emits finished at once; without the disconnect that would call
        // replyFinished on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

void MUpdateCheck::start(const QUrl& updateFileUrl, const QByteArray& userAgent)
{
    if (m_outcome != NotFinished || m_reply)
        return;
    if (updateFileUrl.scheme() != QLatin1String("https") || !updateFileUrl.isValid()) {
        finish(CheckFailed, QStringLiteral("Updates are fetched over https only."));
        return;
    }
    MNetworkRequestHelper helper(m_network);
    helper.url = updateFileUrl;
    helper.sslConfiguration = m_ssl;
    helper.timeoutMs = m_timeoutMs;
    helper.userAgent = QString::fromUtf8(userAgent);
    m_reply = helper.get();
    if (!m_reply) {
        finish(CheckFailed, QStringLiteral("The request could not be sent."));
        return;
    }
    // The one byte above the limit lets replyFinished tell a reply of exactly 65536 bytes, which
    // is accepted, from a longer one.
    m_reply->setReadBufferSize(largestReply + 1);
    MReplyLimits limits;
    limits.largestBytes = largestReply;
    limits.deadlineMs = m_deadlineMs;
    // An eighth of the deadline, held between 1 and 1000 ms: the default 60000 gives 7500 and so
    // 1000, while a deadline of 400 gives 50.
    limits.checkEveryMs = qBound(1, m_deadlineMs / 8, 1000);
    MReplyGuard::attach(m_reply, limits);
    connect(m_reply, &QNetworkReply::finished, this, &MUpdateCheck::replyFinished);
}

void MUpdateCheck::cancel()
{
    if (m_reply && !m_reply->isFinished()) {
        // Set before abort, which runs replyFinished before it returns; the flag is what makes the
        // outcome Cancelled rather than CheckFailed.
        m_cancelled = true;
        m_reply->abort();
    }
}

void MUpdateCheck::replyFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    // The reply is still emitting its signal here, so it is deleted later, from the event loop,
    // and not directly.
    reply->deleteLater();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!isSuccess(reply)) {
        const QString why = reply->error() != QNetworkReply::NoError
            ? MReplyGuard::whyEnded(reply, m_cancelled)
            : QStringLiteral("The server answered with status %1.").arg(status);
        finish(m_cancelled ? Cancelled : CheckFailed, why);
        return;
    }
    const QByteArray body = reply->read(largestReply + 1);
    if (body.size() > largestReply) {
        finish(CheckFailed, QStringLiteral("The update file is too large."));
        return;
    }
    m_file = MUpdateFile::read(body);
    switch (m_file.compareWith(m_running)) {
    case MUpdateFile::Verdict::Unusable:
        finish(CheckFailed, QStringLiteral("The update file cannot be read."));
        break;
    case MUpdateFile::Verdict::NewVersion:
        finish(NewVersion);
        break;
    case MUpdateFile::Verdict::UpToDate:
        finish(UpToDate);
        break;
    }
}

void MUpdateCheck::finish(Outcome outcome, const QString& failure)
{
    // Outcome and failure are stored first so that concluded and the slots can read them. A new
    // version emits both signals, updateAvailable before finished.
    m_outcome = outcome;
    m_failure = failure;
    concluded(outcome);
    if (outcome == NewVersion)
        emit updateAvailable();
    emit finished(outcome);
}

void MUpdateCheck::concluded(Outcome) { }
