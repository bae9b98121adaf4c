#include "online/net/mfeedbackpost.h"

#include "online/net/mformencoding.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

MFeedbackPost::MFeedbackPost(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_network(network)
{
}

MFeedbackPost::~MFeedbackPost()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

void MFeedbackPost::send(
    const QUrl& url, const QByteArray& userAgent, const QString& installation, const QString& text)
{
    if (m_reply)
        return;
    // The message often holds the teacher's address: it is never sent in the clear.
    if (url.scheme() != QLatin1String("https") || !url.isValid()) {
        finish(false, QStringLiteral("Feedback is sent over a secure connection only."));
        return;
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(m_ssl);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    m_reply = m_network->post(
        request, formEncode({{QStringLiteral("a"), installation}, {QStringLiteral("b"), text}}));
    connect(m_reply, &QNetworkReply::finished, this, &MFeedbackPost::replyFinished);
}

void MFeedbackPost::cancel()
{
    if (m_reply && !m_reply->isFinished())
        m_reply->abort();
}

void MFeedbackPost::replyFinished()
{
    QNetworkReply* reply = m_reply;
    reply->deleteLater();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError)
        finish(false, reply->errorString());
    else if (status != 200)
        finish(false, QStringLiteral("The server answered with status %1.").arg(status));
    else
        finish(true, QString());
}

void MFeedbackPost::finish(bool sent, const QString& failure)
{
    m_failure = failure;
    emit finished(sent);
}
