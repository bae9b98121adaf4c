#pragma once
// Sends the teacher's feedback to the maker's web host as a form post over https (a plain address
// is moved onto https, never the reverse).  Success is a 200 answer only; on any other end the
// caller keeps the message and shows why.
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
    // The whole post, however slowly the answer comes.
    void setDeadlineMs(int ms) { m_deadlineMs = ms; }
    static constexpr int deadlineMs = 60000;
    // The answer is a short page; more is not one.
    static constexpr qint64 largestAnswer = 64 * 1024;

    // The form holds "a", the installation text, then "b", the text to send.
    void send(const QUrl& url, const QByteArray& userAgent, const QString& installation, const QString& text);
    QString failure() const { return m_failure; }
    bool isFinished() const { return m_finished; }
    // The running post, for a progress display; null once it has ended.
    QNetworkReply* reply() const;

public slots:
    void cancel();

signals:
    void finished(bool sent);

private:
    void replyFinished();
    void finish(bool sent, const QString& failure);

    QNetworkAccessManager* m_network;
    QSslConfiguration m_ssl = QSslConfiguration::defaultConfiguration();
    int m_timeoutMs;
    int m_deadlineMs = deadlineMs;
    QPointer<QNetworkReply> m_reply;
    QString m_failure;
    bool m_finished = false;
    bool m_cancelled = false;
};
