#include "online/notify/mnotificationstask.h"

#include "localhttpsserver.h"
#include "trustedserver.h"

#include "foundation/bytes/mdigest.h"
#include "foundation/program/mlogfile.h"
#include "framework/mpreferences.h"
#include "online/notify/mnotificationsdlg.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace test_mnotificationstask {

namespace {

const QDate today(2026, 12, 16);

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngAnswer(const QByteArray& bytes)
{
    return httpAnswer("200 OK", bytes).replace("text/plain", "image/png");
}

QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray coded(const char* name, const QString& url)
{
    const QByteArray code = escaped(digestCode(CString(url)).toQString());
    return QByteArray("<") + name + ">" + escaped(url) + "</" + name + "><h"
        + (qstrcmp(name, "ImageURL") == 0 ? "URL" : name) + ">" + code + "</h"
        + (qstrcmp(name, "ImageURL") == 0 ? "URL" : name) + ">";
}

// Points the program's log at a file of its own while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        m_saved = programLog()->path;
        programLog()->path = CString(m_dir.filePath(QStringLiteral("test.log")));
    }
    ~LogCapture() { programLog()->path = m_saved; }
    QString text() const
    {
        QFile file(m_dir.filePath(QStringLiteral("test.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
    CString m_saved;
};

class NotificationsTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
        m_savedSsl = QSslConfiguration::defaultConfiguration();
        trusted = std::make_unique<TrustedServer>(server);
        m_savedNext = preferences().NextNotificationCheck;
        preferences().NextNotificationCheck = QDate();
        setLastReceived(0);
        setup.network = &network;
        setup.host = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
        setup.applicationName = QStringLiteral("Kelbor test");
        setup.installation = QStringLiteral("Setup");
        setup.installationDetail = QStringLiteral("linux");
    }

    void TearDown() override
    {
        if (!trusted)
            return;
        preferences().NextNotificationCheck = m_savedNext;
        QSettings().remove(QStringLiteral("Notifications"));
        trusted.reset();
    }

    static void setLastReceived(int id)
    {
        QSettings().setValue(QStringLiteral("Notifications/LastNotificationReceived"), id);
    }
    static int lastReceived()
    {
        return QSettings().value(QStringLiteral("Notifications/LastNotificationReceived")).toInt();
    }

    QString picture(const QString& name) const
    {
        return server.url(QStringLiteral("/pics/") + name).toString();
    }

    QByteArray entry(int id, const QByteArray& extra = QByteArray()) const
    {
        return "<Notification><ID>" + QByteArray::number(id) + "</ID>"
            + coded("ImageURL", picture(QStringLiteral("%1.png").arg(id))) + extra + "</Notification>";
    }

    void serveFeed(const QByteArray& entries)
    {
        server.answers["/notifications/notifications.xml"]
            = httpAnswer("200 OK", "<?xml version='1.0'?><Notifications>" + entries + "</Notifications>");
    }

    struct Shown
    {
        QSize pixelSize;
        qreal ratio;
        QUrl clickUrl;
    };

    // Runs a check on today to its end (bounded); what it showed is in shown.
    void run(qreal ratio = 1.0, int timeoutMs = 10000)
    {
        MNotificationsTask task(&window, setup);
        task.setToday(today);
        task.setDevicePixelRatio(ratio);
        task.setTimeoutMs(timeoutMs);
        task.setPresenter([this](const QPixmap& pixmap, const QUrl& clickUrl) {
            shown.push_back({pixmap.size(), pixmap.devicePixelRatio(), clickUrl});
        });
        QSignalSpy finished(&task, &MNotificationsTask::finished);
        task.start();
        if (finished.isEmpty())
            finished.wait(15000);
        EXPECT_EQ(finished.size(), 1);
        EXPECT_EQ(task.state(), MNotificationsTask::Done);
        passed = task.entries().size();
    }

    LocalHttpsServer server;
    std::unique_ptr<TrustedServer> trusted;
    QNetworkAccessManager network;
    QWidget window;
    MNotificationsSetup setup;
    std::vector<Shown> shown;
    size_t passed = 0;
    QSslConfiguration m_savedSsl;

private:
    QDate m_savedNext;
};

TEST_F(NotificationsTaskTest, EntriesAreShownOneACheckInIncreasingIdOrder)
{
    serveFeed(entry(5) + entry(3) + entry(7));
    for (int id : {3, 5, 7})
        server.answers["/pics/" + QByteArray::number(id) + ".png"] = pngAnswer(png(30 + id, 20));
    LogCapture log;
    struct Step
    {
        int shownId;
        int daysToNextCheck;
    };
    for (const Step& step : {Step {3, 1}, Step {5, 1}, Step {7, 2}}) {
        shown.clear();
        run();
        ASSERT_EQ(shown.size(), 1u) << step.shownId;
        EXPECT_EQ(shown[0].pixelSize, QSize(30 + step.shownId, 20));
        EXPECT_EQ(shown[0].ratio, 1.0);
        EXPECT_EQ(lastReceived(), step.shownId);
        EXPECT_EQ(preferences().NextNotificationCheck, today.addDays(step.daysToNextCheck));
        EXPECT_TRUE(
            server.lastRequest.startsWith("GET /pics/" + QByteArray::number(step.shownId) + ".png HTTP/1.1"))
            << server.lastRequest.constData();
        EXPECT_TRUE(server.lastRequest.contains(
            "User-Agent: Notification getting image - Kelbor test (Setup v2.55 linux)\r\n"))
            << server.lastRequest.constData();
    }
    shown.clear();
    run();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(lastReceived(), 7);
    EXPECT_EQ(preferences().NextNotificationCheck, today.addDays(2));
    EXPECT_TRUE(log.text().contains("Beginning notifications task"));
    // Nothing left to show, so the last request was the feed's: it names the program too.
    EXPECT_TRUE(server.lastRequest.startsWith("GET /"));
    EXPECT_TRUE(server.lastRequest.contains(
        "User-Agent: Notification getting feed - Kelbor test (Setup v2.55 linux)\r\n"))
        << server.lastRequest.constData();
    EXPECT_FALSE(server.lastRequest.contains("Mozilla"));
}

TEST_F(NotificationsTaskTest, AFeedThatCannotBeHadOrReadShowsNothingAndWaitsTwoDays)
{
    const QByteArray feed = "<Notifications>" + entry(3) + entry(4) + "</Notifications>";
    struct Case
    {
        const char* name;
        QByteArray answer;
        const char* logLine;
        int timeoutMs;
    };
    const Case cases[] = {
        {"not found", httpAnswer("404 Not Found", feed),
            "Error getting notification file - Content not found", 10000},
        {"stalled", QByteArray(), "Error getting notification file - Timeout", 300},
        {"redirect", httpAnswer("302 Found", feed, "Location: /elsewhere\r\n"),
            "Error getting notification file - error 0", 10000},
        {"server error", httpAnswer("500 Internal Server Error", feed),
            "Error getting notification file - error 401", 10000},
        {"empty", httpAnswer("200 OK", ""), "Error getting notification file - The file is damaged", 10000},
        {"cut off", httpAnswer("200 OK", feed.left(feed.size() - 40)),
            "Error getting notification file - The file is damaged", 10000},
        {"a web page", httpAnswer("200 OK", "<html><body>Sign in to the network<br></body></html>"),
            "Error getting notification file - The file is damaged", 10000},
        {"too large", httpAnswer("200 OK", feed + "<!--" + QByteArray(largestNotificationFeed, ' ') + "-->"),
            "Error getting notification file - The file is too large", 10000},
    };
    server.answers["/pics/3.png"] = pngAnswer(png(10, 10));
    server.answers["/elsewhere"] = httpAnswer("200 OK", feed);
    for (const Case& c : cases) {
        server.answers["/notifications/notifications.xml"] = c.answer;
        shown.clear();
        preferences().NextNotificationCheck = QDate();
        LogCapture log;
        run(1.0, c.timeoutMs);
        EXPECT_TRUE(shown.empty()) << c.name;
        EXPECT_EQ(lastReceived(), 0) << c.name;
        EXPECT_EQ(preferences().NextNotificationCheck, today.addDays(2)) << c.name;
        EXPECT_TRUE(log.text().contains(c.logLine)) << c.name << "\n" << log.text().toStdString();
    }
}

TEST_F(NotificationsTaskTest, AServerTheSystemDoesNotTrustIsRefused)
{
    QSslConfiguration::setDefaultConfiguration(m_savedSsl);
    serveFeed(entry(3));
    server.answers["/pics/3.png"] = pngAnswer(png(10, 10));
    LogCapture log;
    run();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(preferences().NextNotificationCheck, today.addDays(2));
    EXPECT_TRUE(log.text().contains("Could not get notifications: 6")) << log.text().toStdString();
}

TEST_F(NotificationsTaskTest, APictureThatCannotBeHadLeavesTheEntryForTheNextCheck)
{
    struct Case
    {
        const char* name;
        QByteArray answer;
        int timeoutMs;
    };
    const Case cases[] = {
        {"not found", pngAnswer(png(10, 10)).replace("200 OK", "404 Not Found"), 10000},
        {"not a picture", httpAnswer("200 OK", "<html>no</html>"), 10000},
        {"cut off", pngAnswer(png(40, 40)).left(200), 10000},
        {"too many pixels", pngAnswer(png(MNotificationsTask::largestPictureSide + 1, 2)), 10000},
        {"stalled", QByteArray(), 300},
    };
    serveFeed(entry(3) + entry(4));
    for (const Case& c : cases) {
        server.answers["/pics/3.png"] = c.answer;
        shown.clear();
        run(1.0, c.timeoutMs);
        EXPECT_TRUE(shown.empty()) << c.name;
        EXPECT_EQ(lastReceived(), 0) << c.name;
        EXPECT_EQ(preferences().NextNotificationCheck, today.addDays(1)) << c.name;
    }
}

TEST_F(NotificationsTaskTest, OnARatioTwoScreenTheHighResolutionPictureIsShownAtHalfSize)
{
    const QString big = picture(QStringLiteral("3@2x.png"));
    serveFeed(entry(
        3, coded("Image2xResURL", big) + coded("ClickURL", QStringLiteral("https://www.invalid/a?b=1&c=2"))));
    server.answers["/pics/3.png"] = pngAnswer(png(40, 20));
    server.answers["/pics/3@2x.png"] = pngAnswer(png(80, 40));
    run(2.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].pixelSize, QSize(80, 40));
    EXPECT_EQ(shown[0].ratio, 2.0);
    EXPECT_EQ(shown[0].clickUrl, QUrl(QStringLiteral("https://www.invalid/a?b=1&c=2")));

    setLastReceived(0);
    shown.clear();
    run(1.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].pixelSize, QSize(40, 20));
    EXPECT_EQ(shown[0].ratio, 1.0);
}

TEST_F(NotificationsTaskTest, APlainHttpPictureAddressIsFetchedOverHttps)
{
    QString plain = picture(QStringLiteral("3.png"));
    plain.replace(0, 5, QStringLiteral("http"));
    serveFeed("<Notification><ID>3</ID>" + coded("ImageURL", plain) + "</Notification>");
    server.answers["/pics/3.png"] = pngAnswer(png(12, 12));
    run();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(lastReceived(), 3);
}

TEST_F(NotificationsTaskTest, TheDialogShowsThePictureModallyOverTheWindow)
{
    serveFeed(entry(3));
    server.answers["/pics/3.png"] = pngAnswer(png(50, 30));
    MNotificationsTask task(&window, setup);
    task.setToday(today);
    task.setDevicePixelRatio(1.0);
    QSignalSpy finished(&task, &MNotificationsTask::finished);
    QString title;
    QWidget* parent = nullptr;
    // Closes the dialog once it runs its own loop, as the teacher would with Close.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<MNotificationsDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        closer.stop();
        title = dialog->windowTitle();
        parent = dialog->parentWidget();
        dialog->findChild<QPushButton*>()->click();
    });
    closer.start();
    task.start();
    if (finished.isEmpty())
        finished.wait(15000);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(title, QStringLiteral("Reva Vovivova Notification"));
    EXPECT_EQ(parent, &window);
    EXPECT_EQ(lastReceived(), 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(NotificationsFeedUrl, TheHostCannotTurnTheFeedAddressIntoAnother)
{
    EXPECT_EQ(notificationsFeedUrl(QStringLiteral("notes.invalid")),
        QUrl(QStringLiteral("https://notes.invalid/notifications/notifications.xml")));
    EXPECT_EQ(notificationsFeedUrl(QStringLiteral("127.0.0.1:8443")).port(), 8443);
    for (const char* host :
        {"", "evil.invalid/x?", "ann@evil.invalid", "evil.invalid#", "evil.invalid/other"})
        EXPECT_TRUE(notificationsFeedUrl(QString::fromLatin1(host)).isEmpty()) << host;
    EXPECT_EQ(notificationsFeedUrl(notificationsHost()).scheme(), QStringLiteral("https"));
}

} // namespace

} // namespace test_mnotificationstask
