#pragma once
// Sends the teacher's feedback to the maker's web host as a form post over https.  Success is a
// 200 answer only; on any other end the caller keeps the message and shows why.
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class MFeedbackPost : public QObject
{
    Q_OBJECT
public:
    explicit MFeedbackPost(QNetworkAccessManager* network, QObject* parent = nullptr);
    ~MFeedbackPost() override;

    // Only for a test server.
    void setSslConfiguration(const QSslConfiguration& configuration) { m_ssl = configuration; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // The form holds "a", the installation text, then "b", the text to send.
    void send(const QUrl& url, const QByteArray& userAgent, const QString& installation, const QString& text);
    QString failure() const { return m_failure; }

public slots:
    void cancel();

signals:
    void finished(bool sent);

private:
    void replyFinished();
    void finish(bool sent, const QString& failure);

    QNetworkAccessManager* m_network;
    QSslConfiguration m_ssl = QSslConfiguration::defaultConfiguration();
    int m_timeoutMs = 30000;
    QPointer<QNetworkReply> m_reply;
    QString m_failure;
};
