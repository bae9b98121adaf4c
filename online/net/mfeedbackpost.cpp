/*
 * Runs one form post and reduces its possible endings to a sent flag and a failure text. send()
 * builds the request, puts limits on the reply and leaves the rest to replyFinished(); both report
 * through finish(). A refusal is signalled from inside send() itself, so callers must test
 * isFinished() after it.
 */
#include "online/net/mfeedbackpost.h"

#include "online/net/mnetworkreplyinfo.h"
#include "online/net/mnetworkrequesthelper.h"
#include "online/net/mreplyguard.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

MFeedbackPost::MFeedbackPost(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_timeoutMs(MNetworkRequestHelper::defaultTimeoutMs())
{
}

MFeedbackPost::~MFeedbackPost()
{
    if (m_reply) {
        // abort() emits finished() at once; disconnecting first keeps replyFinished() from running
        // during destruction and clearing m_reply before the delete.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

QNetworkReply* MFeedbackPost::reply() const
{
    return m_reply;
}

void MFeedbackPost::send(
    const QUrl& url, const QByteArray& userAgent, const QString& installation, const QString& text)
{
    if (m_reply)
        return;
    MNetworkRequestHelper helper(m_network);
    helper.url = url;
    helper.sslConfiguration = m_ssl;
    helper.timeoutMs = m_timeoutMs;
    helper.userAgent = QString::fromUtf8(userAgent);
    helper.addQueryItem(QStringLiteral("a"), installation);
    helper.addQueryItem(QStringLiteral("b"), text);
    // The message often holds the teacher's address: it is never sent in the clear.
    if (!helper.useHttpsIfAllowed()) {
        finish(false, QStringLiteral("This system cannot make secure connections, so nothing was sent."));
        return;
    }
    m_reply = helper.post();
    if (!m_reply) {
        finish(false, QStringLiteral("The feedback address is not valid."));
        return;
    }
    // The extra byte lets an overlong answer show: a buffer of 65536 would stop exactly at the
    // limit.
    m_reply->setReadBufferSize(largestAnswer + 1);
    MReplyLimits limits;
    limits.largestBytes = largestAnswer;
    limits.deadlineMs = m_deadlineMs;
    // An eighth of the deadline, held within 1 to 1000 ms: 60000 gives 7500, cut to 1000, while
    // 400 gives 50.
    limits.checkEveryMs = qBound(1, m_deadlineMs / 8, 1000);
    MReplyGuard::attach(m_reply, limits);
    connect(m_reply, &QNetworkReply::finished, this, &MFeedbackPost::replyFinished);
}

void MFeedbackPost::cancel()
{
    if (m_reply && !m_reply->isFinished()) {
        // Set first, because abort() runs replyFinished() before it returns, and that reads the
        // flag.
        m_cancelled = true;
        m_reply->abort();
    }
}

void MFeedbackPost::replyFinished()
{
    QNetworkReply* reply = m_reply;
    // The reply is still emitting its signal here, so it may only be deleted later.
    reply->deleteLater();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString guarded = MReplyGuard::failureOf(reply);
    // The guard's reason outranks even a 200. A missing status reads as 0 and falls through to the
    // network error.
    if (!guarded.isEmpty())
        finish(false, guarded);
    else if (isSuccess(reply))
        finish(true, QString());
    else if (status != 0 && status != 200)
        finish(false, QStringLiteral("The server answered with status %1.").arg(status));
    // Qt ends a transfer that stopped moving as cancelled; only the teacher cancels here, so this
    // is a server that went quiet, before or inside its answer's headers.
    else if (reply->error() == QNetworkReply::OperationCanceledError && !m_cancelled)
        finish(false, MReplyGuard::whyEnded(reply, false));
    else
        finish(false, errorName(reply->error()));
}

void MFeedbackPost::finish(bool sent, const QString& failure)
{
    // Stored before the signal, so that a connected slot already reads the final state.
    m_failure = failure;
    m_finished = true;
    emit finished(sent);
}
