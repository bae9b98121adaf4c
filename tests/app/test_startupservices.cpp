// The start-up does not wait on the credential store: the window shows and works while the proxy
// password and the kept sign-in are still on their way, and each is used when it comes.
#include "shellfixture.h"
#include "shelltopic.h"

#include "app/pageview/mscreenassignment.h"
#include "framework/network/mproxysetup.h"
#include "online/service/mdividointerface.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QExposeEvent>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <utility>
#include <vector>

namespace test_startupservices {

using shelltest::ShellTest;

namespace {

// Keeps every read and write until the test answers it; one that waits for the answer is a failure.
class LateCredentialStore : public MCredentialStore
{
public:
    QString read() override
    {
        ADD_FAILURE() << "the start-up waited on the credential store";
        return m_secret;
    }
    void readLater(QObject* context, std::function<void(const QString&)> answer) override
    {
        m_waiting.push_back({QPointer<QObject>(context), std::move(answer)});
    }
    void store(const QString& secret) override
    {
        ++m_storedAtOnce;
        m_secret = secret;
    }
    void storeLater(QObject* context, const QString& secret, std::function<void()> done) override
    {
        m_writes.push_back({QPointer<QObject>(context), secret, std::move(done)});
    }
    void remove() override { m_secret.clear(); }

    int waiting() const { return int(m_waiting.size()); }
    int writing() const { return int(m_writes.size()); }
    int storedAtOnce() const { return m_storedAtOnce; }
    const QString& secret() const { return m_secret; }
    void keepWrites()
    {
        auto writes = std::move(m_writes);
        m_writes.clear();
        for (auto& write : writes) {
            m_secret = write.secret;
            if (write.context)
                write.done();
        }
    }
    void answer(const QString& secret)
    {
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        for (auto& [context, answer] : waiting)
            if (context)
                answer(secret);
    }

private:
    struct Write
    {
        QPointer<QObject> context;
        QString secret;
        std::function<void()> done;
    };
    std::vector<std::pair<QPointer<QObject>, std::function<void(const QString&)>>> m_waiting;
    std::vector<Write> m_writes;
    QString m_secret;
    int m_storedAtOnce = 0;
};

// A sign-in the client accepts: its expiry (the year 2038) is all that is read of it.
QString keptToken()
{
    const QByteArray claims = QByteArrayLiteral("{\"exp\":2147480000,\"sub\":\"teacher-1\"}");
    return QStringLiteral("e30.%1.c2ln")
        .arg(QString::fromLatin1(
            claims.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
}

void turnEvents()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class StartupServicesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QSettings settings;
        settings.setValue(QStringLiteral("Proxy/ProxyChoice"), 2);
        settings.setValue(QStringLiteral("Proxy/HostName"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("Proxy/Port"), 9);
        settings.setValue(QStringLiteral("Proxy/Type"), 1);
        proxysetup::install(&network, &proxyStore);
        service = std::make_unique<MDividoInterface>(&tokenStore);
        window->setServiceClient(service.get());
        // As the program wires them.
        window->setStartupServices([this](std::function<void()> ready) {
            service->start();
            proxysetup::applyInstalledProxyLater(std::move(ready));
        });
    }
    void TearDown() override
    {
        window.reset();
        service.reset();
        proxysetup::install(nullptr, nullptr);
        ShellTest::TearDown();
    }
    void startLikeTheProgram()
    {
        QTimer::singleShot(0, window.get(), &MainWindow::applicationStartup);
        turnEvents();
    }

    QNetworkAccessManager network;
    LateCredentialStore proxyStore;
    LateCredentialStore tokenStore;
    std::unique_ptr<MDividoInterface> service;
};

TEST_F(StartupServicesTest, TheWindowWorksBeforeTheStoreAnswersAndTakesEachAnswerWhenItComes)
{
    // An assignment named on the command line needs neither answer.
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("named.zt-qmr"));
    {
        MDocument named;
        named.resetToNew();
        auto* set = new MShellTestTopic;
        set->acceptQuestion(set->generateQuestion());
        named.appendSet(set);
        ASSERT_TRUE(named.saveToFile(path));
    }
    window->setCommandLine({QStringLiteral("program"), path});
    // The update check is due, so the start-up's network traffic is seen when it begins.
    preferences().AutoCheckForUpdates = 1;
    preferences().LastUpdateCheck = QDate();
    startLikeTheProgram();

    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(proxyStore.waiting(), 1);
    EXPECT_EQ(tokenStore.waiting(), 1);
    EXPECT_EQ(document->setCount(), 1);
    // The window answers: the zoom changes the page view at once.
    QComboBox* zoom = window->zoomCombo();
    zoom->setCurrentIndex(zoom->findData(150));
    EXPECT_EQ(window->pageView()->zoom(), 150);
    // Nothing goes out without its proxy, and nobody is signed in yet.
    EXPECT_FALSE(window->updateCheckStarted());
    EXPECT_EQ(network.proxy().type(), QNetworkProxy::DefaultProxy);
    EXPECT_FALSE(service->isSignedIn());

    tokenStore.answer(keptToken());
    EXPECT_TRUE(service->isSignedIn());
    EXPECT_FALSE(window->updateCheckStarted());

    proxyStore.answer(QStringLiteral("proxy secret"));
    EXPECT_EQ(network.proxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(network.proxy().hostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(network.proxy().password(), QStringLiteral("proxy secret"));
    EXPECT_TRUE(window->updateCheckStarted());
}

TEST_F(StartupServicesTest, ASignInMadeBeforeTheStoreAnswersIsNotUndoneByTheLateAnswer)
{
    startLikeTheProgram();
    ASSERT_EQ(tokenStore.waiting(), 1);
    // The teacher signs out (as a sign-in starts) before the kept token arrives.
    service->signOut();
    tokenStore.answer(keptToken());
    EXPECT_FALSE(service->isSignedIn());
    EXPECT_TRUE(service->token().isEmpty());
}

TEST_F(StartupServicesTest, AnOldStoredPasswordMovesIntoTheStoreWithoutWaitingAndIsThenUsed)
{
    QSettings().setValue(
        QStringLiteral("Proxy/Design"), proxysetup::scrambleLegacyPassword(QStringLiteral("old secret")));
    preferences().AutoCheckForUpdates = 1;
    preferences().LastUpdateCheck = QDate();
    startLikeTheProgram();

    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(proxyStore.storedAtOnce(), 0);
    ASSERT_EQ(proxyStore.writing(), 1);
    // The password it has is the one being moved: the store is not asked for it.
    EXPECT_EQ(proxyStore.waiting(), 0);
    // The settings lose it at once, whatever the store does.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Proxy/Design")));
    EXPECT_EQ(network.proxy().type(), QNetworkProxy::DefaultProxy);
    EXPECT_FALSE(window->updateCheckStarted());

    proxyStore.keepWrites();
    EXPECT_EQ(proxyStore.secret(), QStringLiteral("old secret"));
    EXPECT_EQ(network.proxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(network.proxy().password(), QStringLiteral("old secret"));
    EXPECT_TRUE(window->updateCheckStarted());
}

TEST_F(StartupServicesTest, AClosedWindowIgnoresAProxyThatComesAfterIt)
{
    startLikeTheProgram();
    ASSERT_EQ(proxyStore.waiting(), 1);
    window.reset();
    // The proxy is still applied to the manager; the window's checks do not run.
    proxyStore.answer(QString());
    EXPECT_EQ(network.proxy().type(), QNetworkProxy::HttpProxy);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Holds back the window system's first expose of a window, as a display server answers a map a
// while later; the window paints when it is delivered.
class ExposeHolder : public QObject
{
public:
    explicit ExposeHolder(QWindow* window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    void deliver()
    {
        m_window->removeEventFilter(this);
        QExposeEvent expose(m_region);
        QCoreApplication::sendEvent(m_window, &expose);
    }
    bool held() const { return !m_region.isEmpty(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || held())
            return false;
        m_region = static_cast<QExposeEvent*>(event)->region();
        return !m_region.isEmpty();
    }

private:
    QWindow* m_window;
    QRegion m_region;
};

TEST_F(ShellTest, TheStartupServicesWaitForTheWindowsFirstPaint)
{
    window->createWinId();
    ExposeHolder holder(window->windowHandle());
    PaintCounter counter(window.get());
    int calls = 0;
    int paintsBefore = -1;
    window->setStartupServices([&](std::function<void()> ready) {
        ++calls;
        paintsBefore = counter.paints;
        ready();
    });
    QTimer::singleShot(0, window.get(), &MainWindow::applicationStartup);
    turnEvents();
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(calls, 0);
    // The topic filter's clear button, shown only over typed text, comes after the paint too.
    auto* filter = window->findChild<QLineEdit*>(QStringLiteral("searchFilter"));
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->isClearButtonEnabled());

    holder.deliver();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    EXPECT_GT(paintsBefore, 0);
    turnEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(filter->isClearButtonEnabled());
}

} // namespace

} // namespace test_startupservices
