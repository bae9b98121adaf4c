/*
 * Collects the parts of a request in public fields and turns them into a GET or a form POST. Both
 * paths pass canSend() first and return null if it refuses, so callers must test the result.
 * Nothing but https is sent; useHttpsIfAllowed() moves a plain address there beforehand.
 */
#include "online/net/mnetworkrequesthelper.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>

#include <atomic>

namespace {

// Atomic, so it can be set and read from different threads. A timeout already copied out does not
// follow a later change.
std::atomic<int> timeoutSetting {30000};

} // namespace

MNetworkRequestHelper::MNetworkRequestHelper(QNetworkAccessManager* manager)
    : manager(manager)
{
}

MNetworkRequestHelper::~MNetworkRequestHelper() = default;

int MNetworkRequestHelper::defaultTimeoutMs()
{
    return timeoutSetting;
}

void MNetworkRequestHelper::setDefaultTimeoutMs(int ms)
{
    timeoutSetting = ms;
}

void MNetworkRequestHelper::addQueryItem(const QString& key, const QString& value)
{
    if (!query)
        query = std::make_unique<MFormFields>();
    query->append({key, value});
}

// The scheme is changed even when the answer is false.
bool MNetworkRequestHelper::useHttpsIfAllowed()
{
    url.setScheme(QStringLiteral("https"));
    return QSslSocket::supportsSsl();
}

bool MNetworkRequestHelper::canSend() const
{
    return manager && !url.isEmpty() && url.isValid() && url.scheme() == QLatin1String("https")
        && !url.host().isEmpty() && QSslSocket::supportsSsl();
}

QNetworkRequest MNetworkRequestHelper::request() const
{
    QNetworkRequest request(url);
    request.setSslConfiguration(sslConfiguration);
    if (!userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    if (!userName.isEmpty() && !password.isEmpty())
        request.setRawHeader("Authorization", basicAuthorization(userName, password));
    // A redirect comes back as the answer itself and is not followed, so isSuccess() counts it as
    // a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // This limits the time without any bytes moving, not the whole transfer.
    request.setTransferTimeout(timeoutMs);
    return request;
}

QNetworkReply* MNetworkRequestHelper::get()
{
    if (!canSend())
        return nullptr;
    // Replaces a query already in the address. The pairs are percent-encoded beforehand, so "a&b"
    // travels as a%26b.
    if (query)
        url.setQuery(QString::fromLatin1(formEncode(*query)), QUrl::StrictMode);
    return manager->get(request());
}

QNetworkReply* MNetworkRequestHelper::post()
{
    if (!canSend())
        return nullptr;
    QNetworkRequest r = request();
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QByteArray data;
    // A ready body wins over the query items; with neither, the post is empty.
    if (!body.isEmpty())
        data = body;
    else if (query)
        data = formEncode(*query);
    return manager->post(r, data);
}

// The pair is joined by a colon before encoding: "a" and "b" give "Basic YTpi".
QByteArray basicAuthorization(const QString& userName, const QString& password)
{
    return QByteArrayLiteral("Basic ") + (userName + QLatin1Char(':') + password).toUtf8().toBase64();
}
