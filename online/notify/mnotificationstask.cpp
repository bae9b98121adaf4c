/*
 * Runs one check for notifications: fetches the feed, chooses an entry, fetches its picture and
 * shows it. start() leads to parameterReplyFinished() and, when there is a picture to fetch, on to
 * imageReplyFinished(); the ways out pass through finish(), unless the task is destroyed first.
 * Both requests go through sendGet() and then bound(), which gathers the body in members and
 * limits its size and time. The date of the next check is set once the feed's outcome is known,
 * while the entry's ID is stored after its picture has decoded.
 */
#include "online/notify/mnotificationstask.h"

#include "foundation/program/mlogfile.h"
#include "framework/mpreferences.h"
#include "online/net/mnetworkreplyinfo.h"
#include "online/net/mnetworkrequesthelper.h"
#include "online/net/mwebhosts.h"
#include "online/notify/mnotificationsdlg.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

namespace {

const char kFeedPath[] = "/notifications/notifications.xml";

qint32 lastNotificationReceived()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Notifications"));
    // Without a stored value this is 0, so any entry with a positive ID counts as new.
    return settings.value(QStringLiteral("LastNotificationReceived"), 0).toInt();
}

void setLastNotificationReceived(qint32 id)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Notifications"));
    settings.setValue(QStringLiteral("LastNotificationReceived"), id);
}

// Decodes a picture whose stated size is within bounds; a null image otherwise.
QImage decodePicture(const QByteArray& bytes, int largestSide)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before the pixels are decoded, so an oversized picture is refused
    // without the memory it would take. A picture whose size cannot be told is refused too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > largestSide || size.height() > largestSide)
        return QImage();
    return reader.read();
}

} // namespace

QString notificationsHost()
{
    const QString host
        = QSettings().value(QStringLiteral("WebServices/NotificationsHost")).toString().trimmed();
    return host.isEmpty() ? QStringLiteral("notifications.revavovivova.com") : host;
}

MNotificationsSetup::MNotificationsSetup()
    : host(notificationsHost())
    , version(programVersion())
    , applicationName(QCoreApplication::applicationName())
    , installation(QStringLiteral("Kelbor"))
    , installationDetail(QSysInfo::kernelType())
{
}

QUrl notificationsFeedUrl(const QString& host)
{
    if (host.isEmpty())
        return QUrl();
    const QUrl url(QStringLiteral("https://") + host + QLatin1String(kFeedPath), QUrl::StrictMode);
    // The host is a free setting, so the parsed address is checked for parts smuggled in with it.
    // "host/x" would give the path "/x/notifications/notifications.xml" and is refused, while a
    // port such as "host:8443" passes.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()
        || url.path() != QLatin1String(kFeedPath) || url.hasQuery() || url.hasFragment())
        return QUrl();
    return url;
}

MNotificationsTask::MNotificationsTask(QWidget* window, const MNotificationsSetup& setup)
    : QObject(window)
    , m_setup(setup)
    , m_window(window)
{
}

MNotificationsTask::~MNotificationsTask()
{
    for (QNetworkReply* reply : {m_feedReply.data(), m_imageReply.data()}) {
        if (!reply)
            continue;
        // Disconnecting comes first because abort() emits finished(), which would call into a task
        // that is being destroyed. Deleting the reply also ends the timer of bound(), which points
        // into this task.
        reply->disconnect(this);
        reply->abort();
        delete reply;
    }
}

void MNotificationsTask::start()
{
    // Nothing sets the state back to Idle, so a task runs once and later calls do nothing.
    if (m_state != Idle)
        return;
    MLogFile::addFormatted(programLog(), MLogFile::Information, "Beginning notifications task");
    m_state = WaitingForFeed;
    // Named as every other request of the program's, not left to the network layer's default.
    const QString userAgent = QStringLiteral("Notification getting feed - %1 (%2 v%3 %4)")
                                  .arg(m_setup.applicationName, m_setup.installation,
                                      m_setup.version.print(2).toQString(), m_setup.installationDetail);
    QNetworkReply* reply = sendGet(notificationsFeedUrl(m_setup.host), userAgent.toUtf8());
    if (!reply) {
        MLogFile::addFormatted(programLog(), MLogFile::Information,
            "Error getting notification file - The address cannot be used");
        setNextCheck(2);
        finish();
        return;
    }
    m_feedReply = reply;
    connect(reply, &QNetworkReply::finished, this, &MNotificationsTask::parameterReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &MNotificationsTask::parameterReplyError);
    bound(reply, largestNotificationFeed, &m_feedBody, &m_feedTooLarge, &m_feedTimedOut);
}

void MNotificationsTask::parameterReplyError(QNetworkReply::NetworkError code)
{
    // This just logs; finished() follows an error, and parameterReplyFinished() decides what
    // happens next.
    MLogFile::addFormatted(programLog(), MLogFile::Error, "Could not get notifications: %i", int(code));
}

void MNotificationsTask::parameterReplyFinished()
{
    QNetworkReply* reply = m_feedReply;
    if (!reply)
        return;
    // Clearing the member makes a second call return early and keeps the destructor away from this
    // reply. The reply is deleted later because its own signal is still being delivered.
    m_feedReply = nullptr;
    reply->deleteLater();
    if (!m_feedTooLarge && isSuccess(reply)) {
        // Fetches what arrived after the last readyRead. These bytes bypass the limit in bound(),
        // so the size is tested again.
        m_feedBody += reply->readAll();
        m_feedTooLarge = m_feedBody.size() > largestNotificationFeed;
    }

    const char* failure = nullptr;
    if (m_feedTooLarge)
        failure = "The file is too large";
    // Nothing but the wait aborts the reply (a destroyed task hears nothing more).
    else if (m_feedTimedOut || reply->error() == QNetworkReply::TimeoutError
        || reply->error() == QNetworkReply::OperationCanceledError)
        failure = "Timeout";
    else if (reply->error() == QNetworkReply::ContentNotFoundError)
        failure = "Content not found";
    // The named failures serve the log; any other unsuccessful reply is logged by its error
    // number. Either way the next check is two days off.
    if (failure || !isSuccess(reply)) {
        if (failure)
            MLogFile::addFormatted(
                programLog(), MLogFile::Information, "Error getting notification file - %s", failure);
        else
            MLogFile::addFormatted(programLog(), MLogFile::Information,
                "Error getting notification file - error %i", int(reply->error()));
        setNextCheck(2);
        finish();
        return;
    }

    MNotificationContext context;
    context.lastReceived = lastNotificationReceived();
    context.today = today();
    context.productNumber = m_setup.productNumber;
    context.version = m_setup.version;
    MNotificationFeed feed = readNotificationFeed(m_feedBody, context);
    m_feedBody.clear();
    if (!feed.error.isEmpty()) {
        // A cut-off or garbled feed may have lost the very limits that keep an entry from showing.
        MLogFile::addFormatted(programLog(), MLogFile::Information,
            "Error getting notification file - The file is damaged: %s", feed.error.toUtf8().constData());
        setNextCheck(2);
        finish();
        return;
    }
    m_entries = std::move(feed.entries);
    // The list holds unseen entries that passed the filters. With two or more, one is left after
    // today's, so the next check comes tomorrow instead of in two days.
    setNextCheck(m_entries.size() >= 2 ? 1 : 2);

    const MNotification* chosen = chooseNotification(m_entries);
    if (!chosen) {
        finish();
        return;
    }
    // The index is used again when the picture arrives, so m_entries must not change in between.
    m_shownIndex = int(chosen - m_entries.data());
    // A ratio set on the task overrides the screen's; without any screen, 1.0 is assumed.
    const qreal ratio = m_devicePixelRatio > 0
        ? m_devicePixelRatio
        : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0);
    const QUrl picture = chosen->imageUrlForScreen(ratio);
    m_highResolution = !chosen->Image2xResURL.isEmpty() && picture == chosen->Image2xResURL;
    const QString userAgent = QStringLiteral("Notification getting image - %1 (%2 v%3 %4)")
                                  .arg(m_setup.applicationName, m_setup.installation,
                                      m_setup.version.print(2).toQString(), m_setup.installationDetail);
    QNetworkReply* imageReply = isWebAddress(picture) ? sendGet(picture, userAgent.toUtf8()) : nullptr;
    if (!imageReply) {
        // The next check is already set, and the entry's ID is not stored, so it can be chosen
        // again.
        finish();
        return;
    }
    m_state = WaitingForPicture;
    m_imageReply = imageReply;
    connect(imageReply, &QNetworkReply::finished, this, &MNotificationsTask::imageReplyFinished);
    bound(imageReply, largestPicture, &m_imageBody, &m_imageTooLarge, &m_imageTimedOut);
}

void MNotificationsTask::imageReplyFinished()
{
    QNetworkReply* reply = m_imageReply;
    if (!reply)
        return;
    m_imageReply = nullptr;
    reply->deleteLater();
    // An error page is not the picture: the entry stays unseen and comes again at the next check.
    if (m_imageTooLarge || m_imageTimedOut || !isSuccess(reply) || m_shownIndex < 0) {
        finish();
        return;
    }
    m_imageBody += reply->readAll();
    const QByteArray bytes = std::move(m_imageBody);
    m_imageBody.clear();
    // The last readAll() is not covered by bound(), so the limit is tested once more before
    // decoding.
    if (bytes.size() > largestPicture) {
        finish();
        return;
    }
    const QImage image = decodePicture(bytes, largestPictureSide);
    if (image.isNull()) {
        finish();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // The high-resolution picture is drawn at half its pixel size: 600 pixels across take up 300
    // units.
    if (m_highResolution)
        pixmap.setDevicePixelRatio(2.0);
    const MNotification& entry = m_entries[size_t(m_shownIndex)];
    // Stored before the dialog opens, so the entry does not return even if the program ends while
    // it is showing.
    setLastNotificationReceived(entry.ID);
    const QUrl clickUrl = entry.ClickURL;

    // The window may close while the dialog runs, which destroys this task with it.
    QPointer<MNotificationsTask> self(this);
    if (m_presenter) {
        m_presenter(pixmap, clickUrl);
    } else {
        // The window is the dialog's parent and may delete it during exec(). The QPointer is then
        // null, and deleting null does nothing.
        QPointer<MNotificationsDlg> dialog = new MNotificationsDlg(pixmap, clickUrl, m_window);
        dialog->exec();
        delete dialog;
    }
    // When the task is gone, none of its members may be touched, so finish() is skipped.
    if (self)
        finish();
}

QNetworkReply* MNotificationsTask::sendGet(QUrl url, const QByteArray& userAgent)
{
    // The helper lives just for this call; the reply belongs to the manager and outlives it.
    MNetworkRequestHelper helper(m_setup.network ? m_setup.network : webhosts::networkManager());
    helper.url = url;
    helper.userAgent = QString::fromUtf8(userAgent);
    helper.timeoutMs = m_timeoutMs;
    // Feed and pictures travel over https only: an http address is asked for over https.
    if (!helper.useHttpsIfAllowed())
        return nullptr;
    return helper.get();
}

// The three pointers lead to members of the task, which the callbacks write to while the reply
// runs. That holds because the destructor deletes a reply still in progress.
void MNotificationsTask::bound(
    QNetworkReply* reply, qint64 limit, QByteArray* body, bool* tooLarge, bool* timedOut)
{
    connect(reply, &QNetworkReply::readyRead, this, [reply, limit, body, tooLarge] {
        // Reading one byte past the limit is enough to notice an excess: with a limit of 100 and
        // 90 bytes held, at most 11 are read, and 101 is too many.
        if (*tooLarge)
            return;
        *body += reply->read(limit + 1 - body->size());
        // An announced length over the limit ends the transfer early; a missing header reads as 0
        // and passes.
        if (body->size() > limit
            || reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limit) {
            *tooLarge = true;
            body->clear();
            // The flag is set before this call because abort() emits finished(), whose handler
            // reads it.
            reply->abort();
        }
    });
    // This limits the whole transfer, while the helper's own timeout notices just a connection
    // that stops moving. With the reply as context, the timer goes when the reply does.
    QTimer::singleShot(m_timeoutMs, reply, [reply, timedOut] {
        if (reply->isFinished())
            return;
        *timedOut = true;
        reply->abort();
    });
}

QDate MNotificationsTask::today() const
{
    // A valid m_today stands in for the system's date, both in the filters and in setting the next
    // check.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void MNotificationsTask::setNextCheck(int days)
{
    preferences().NextNotificationCheck = today().addDays(days);
}

void MNotificationsTask::finish()
{
    // The state changes before the signal, so a receiver already finds the task Done.
    m_state = Done;
    emit finished();
}
