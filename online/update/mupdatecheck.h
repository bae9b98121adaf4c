#pragma once
// Asks the maker's web host, over https only, for the edition's update file and reports whether a
// newer version exists.  Redirects are not followed and the wait is bounded, so a portal page or
// a stalled connection ends as a failed check, never as "up to date".
#include "foundation/program/mversion.h"
#include "online/update/mupdatefile.h"

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class MUpdateCheck : public QObject
{
    Q_OBJECT
public:
    enum Outcome { NotFinished, NewVersion, UpToDate, Cancelled, CheckFailed };
    Q_ENUM(Outcome)

    static constexpr int timeoutMs = 30000;
    // The whole check, however the bytes come.
    static constexpr int deadlineMs = 60000;
    // The update file is a few lines; a large reply is not one.
    static constexpr qint64 largestReply = 64 * 1024;

    MUpdateCheck(QNetworkAccessManager* network, const MVersion& running, QObject* parent = nullptr);
    ~MUpdateCheck() override;

    // Only for a test server: the trust store and port used instead of the system's.
    void setSslConfiguration(const QSslConfiguration& configuration) { m_ssl = configuration; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setDeadlineMs(int ms) { m_deadlineMs = ms; }

    // Sends the request once; a URL that is not https fails the check at once.
    void start(const QUrl& updateFileUrl, const QByteArray& userAgent);

    Outcome outcome() const { return m_outcome; }
    const MUpdateFile& file() const { return m_file; }
    QString failure() const { return m_failure; }

public slots:
    void cancel();

signals:
    void updateAvailable();
    void finished(MUpdateCheck::Outcome outcome);

protected:
    // Runs once the outcome is known, before the signals: what a caller must see done by then.
    virtual void concluded(Outcome outcome);

private:
    void replyFinished();
    void finish(Outcome outcome, const QString& failure = QString());

    QNetworkAccessManager* m_network;
    MVersion m_running;
    QSslConfiguration m_ssl = QSslConfiguration::defaultConfiguration();
    int m_timeoutMs;
    int m_deadlineMs = deadlineMs;
    QPointer<QNetworkReply> m_reply;
    bool m_cancelled = false;
    Outcome m_outcome = NotFinished;
    MUpdateFile m_file;
    QString m_failure;
};
