#pragma once
// The start-up look at the maker's notifications feed: fetches the feed over https, keeps the
// entries meant for this program today that the teacher has not seen, fetches the picture of the
// one with the smallest ID and shows it, and sets the day of the next check.  Both replies are
// bounded in size and time; a feed that cannot be read whole shows nothing.
#include "foundation/program/mversion.h"
#include "online/notify/mnotification.h"

#include <QDate>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <vector>

class QNetworkAccessManager;
class QPixmap;
class QWidget;

// The maker's notifications host: the setting "WebServices/NotificationsHost", else the built-in one.
QString notificationsHost();

// What the shell tells the task about the program and where the feed lives; the defaults are this
// program's.
struct MNotificationsSetup
{
    MNotificationsSetup();

    // Null: the program's network manager.
    QNetworkAccessManager* network = nullptr;
    // Host (and, for a test server, port) of the feed.
    QString host;
    qint32 productNumber = 1;
    MVersion version;
    // The picture request's user agent: "Notification getting image - %1 (%2 v%3 %4)" with the
    // application's name, the edition, the version and the system.
    QString applicationName;
    QString installation;
    QString installationDetail;
};

// "https://" host "/notifications/notifications.xml"; empty when the host would make it another
// address (a path, user, query or fragment of its own).
QUrl notificationsFeedUrl(const QString& host);

class MNotificationsTask : public QObject
{
    Q_OBJECT
public:
    enum State { Idle, WaitingForFeed, WaitingForPicture, Done };
    Q_ENUM(State)

    static constexpr int timeoutMs = 30000;
    static constexpr qint64 largestPicture = 4 * 1024 * 1024;
    static constexpr int largestPictureSide = 4096;

    // The window is the task's parent and the dialog's.
    explicit MNotificationsTask(QWidget* window, const MNotificationsSetup& setup = MNotificationsSetup());
    ~MNotificationsTask() override;

    // Sends the feed request and returns at once; runs once.
    void start();

    State state() const { return m_state; }
    // The entries of the feed that passed the filters.
    const std::vector<MNotification>& entries() const { return m_entries; }

    // Seams for tests: the day taken as today, the screen's pixel ratio, the wait, and what shows
    // the picture (by default the dialog, modally).
    void setToday(const QDate& today) { m_today = today; }
    void setDevicePixelRatio(qreal ratio) { m_devicePixelRatio = ratio; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    using Presenter = std::function<void(const QPixmap& picture, const QUrl& clickUrl)>;
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

public slots:
    void parameterReplyError(QNetworkReply::NetworkError code);
    void parameterReplyFinished();
    void imageReplyFinished();

signals:
    // The run has ended, whatever its outcome.
    void finished();

private:
    QNetworkReply* sendGet(QUrl url, const QByteArray& userAgent);
    // Keeps at most limit + 1 bytes of the reply; aborts it beyond the limit or the wait.
    void bound(QNetworkReply* reply, qint64 limit, QByteArray* body, bool* tooLarge, bool* timedOut);
    QDate today() const;
    void setNextCheck(int days);
    void finish();

    MNotificationsSetup m_setup;
    QPointer<QWidget> m_window;
    QDate m_today;
    qreal m_devicePixelRatio = 0;
    int m_timeoutMs = timeoutMs;
    Presenter m_presenter;
    State m_state = Idle;

    bool m_highResolution = false;
    QPointer<QNetworkReply> m_feedReply;
    QPointer<QNetworkReply> m_imageReply;
    QByteArray m_feedBody;
    QByteArray m_imageBody;
    bool m_feedTooLarge = false;
    bool m_feedTimedOut = false;
    bool m_imageTooLarge = false;
    bool m_imageTimedOut = false;
    int m_shownIndex = -1;
    std::vector<MNotification> m_entries;
};
