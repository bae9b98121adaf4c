#pragma once
// One request to the maker's web hosts, built on the caller's stack and sent once.  Requests go
// over https only: an address is moved onto https and never back, and nothing is sent when this
// system cannot make https connections.  Redirects are not followed and the wait is bounded.
#include "online/net/mformencoding.h"

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

class MNetworkRequestHelper : public QObject
{
    Q_OBJECT
public:
    // The manager is not owned; the replies belong to it and outlive the helper.
    explicit MNetworkRequestHelper(QNetworkAccessManager* manager);
    ~MNetworkRequestHelper() override;

    // Appends a pair; pairs keep their order and a key may repeat.
    void addQueryItem(const QString& key, const QString& value);
    // Puts the address on https.  The stored choice that once turned https off is not honoured (it
    // would send the teacher's messages and fetch updates in the clear); false when this system
    // has no https, and then get() and post() send nothing.
    bool useHttpsIfAllowed();
    // Null, and nothing sent, for an empty, invalid or non-https address.  The query items become
    // the address's query (replacing it, so a second get() asks the same).
    QNetworkReply* get();
    // A form post: the body member when set, else the query items form-encoded.
    QNetworkReply* post();

    // No bytes moving for this long ends a transfer with an error; tests shorten it.
    static int defaultTimeoutMs();
    static void setDefaultTimeoutMs(int ms);

    QNetworkAccessManager* manager;
    QUrl url;
    QString userName;
    QString password;
    QString userAgent;
    // Null until the first addQueryItem.
    std::unique_ptr<MFormFields> query;
    QByteArray body;
    // The trust store of the request: the system's unless a test server's is given.
    QSslConfiguration sslConfiguration = QSslConfiguration::defaultConfiguration();
    int timeoutMs = defaultTimeoutMs();

private:
    bool canSend() const;
    QNetworkRequest request() const;
};

// "Basic " and the base64 of user name ":" password in UTF-8, for an Authorization header.
QByteArray basicAuthorization(const QString& userName, const QString& password);
