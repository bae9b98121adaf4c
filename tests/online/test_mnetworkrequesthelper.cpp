#include "online/net/mnetworkrequesthelper.h"

#include "online/net/mnetworkreplyinfo.h"

#include "localhttpsserver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace test_mnetworkrequesthelper {

namespace {

class RequestHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
        server.answer = httpAnswer("200 OK", "fine");
    }

    // A helper for the server's address written as plain http, the way callers build them.
    std::unique_ptr<MNetworkRequestHelper> helper(const QString& path)
    {
        auto h = std::make_unique<MNetworkRequestHelper>(&network);
        h->url = QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
        h->sslConfiguration = server.trusting();
        return h;
    }

    // Waits (bounded) for the reply's end and gives back what the server was sent.
    QByteArray finish(QNetworkReply* reply)
    {
        EXPECT_NE(reply, nullptr);
        if (!reply)
            return {};
        std::unique_ptr<QNetworkReply> owned(reply);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(15000);
        EXPECT_TRUE(isSuccess(reply)) << reply->errorString().toStdString();
        return server.lastRequest;
    }

    LocalHttpsServer server;
    QNetworkAccessManager network;
};

TEST_F(RequestHelperTest, AGetGoesOverHttpsWithItsQueryEncodedOnce)
{
    auto h = helper(QStringLiteral("/feed.cgi?old=1"));
    h->userAgent = QStringLiteral("Tester for Program (x v2.55 y)");
    h->addQueryItem(QStringLiteral("q"), QStringLiteral("a b&c=d#e+f"));
    h->addQueryItem(QStringLiteral("q"), QStringLiteral("é"));
    EXPECT_TRUE(h->useHttpsIfAllowed());
    EXPECT_EQ(h->url.scheme(), QStringLiteral("https"));
    const QByteArray first = finish(h->get());
    EXPECT_TRUE(first.startsWith("GET /feed.cgi?q=a%20b%26c%3Dd%23e%2Bf&q=%C3%A9 HTTP/1.1\r\n"))
        << first.constData();
    EXPECT_TRUE(first.contains("User-Agent: Tester for Program (x v2.55 y)\r\n"));
    EXPECT_FALSE(first.contains("Authorization"));
    // The query replaces the address's query, so a second send asks the same.
    const QByteArray second = finish(h->get());
    EXPECT_EQ(second.left(second.indexOf('\r')), first.left(first.indexOf('\r')));
}

TEST_F(RequestHelperTest, APostSendsTheFormOrTheBodyAlone)
{
    auto form = helper(QStringLiteral("/form.cgi"));
    form->addQueryItem(QStringLiteral("a"), QStringLiteral("x y"));
    form->addQueryItem(QStringLiteral("b"), QStringLiteral("1&2=3"));
    form->useHttpsIfAllowed();
    const QByteArray formRequest = finish(form->post());
    EXPECT_TRUE(formRequest.startsWith("POST /form.cgi HTTP/1.1\r\n"));
    EXPECT_TRUE(formRequest.contains("Content-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(formRequest.endsWith("\r\n\r\na=x%20y&b=1%262%3D3")) << formRequest.constData();

    auto raw = helper(QStringLiteral("/form.cgi"));
    raw->addQueryItem(QStringLiteral("a"), QStringLiteral("ignored"));
    raw->body = "raw body";
    raw->useHttpsIfAllowed();
    const QByteArray rawRequest = finish(raw->post());
    EXPECT_TRUE(rawRequest.contains("Content-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(rawRequest.endsWith("\r\n\r\nraw body")) << rawRequest.constData();
}

TEST_F(RequestHelperTest, BasicAuthorizationOnlyWithBothNameAndPassword)
{
    struct Case
    {
        QString user;
        QString password;
        bool sent;
    };
    const Case cases[] = {{"ann", "", false}, {"", "secret", false}, {"ann", "pässword", true}};
    for (const Case& c : cases) {
        auto h = helper(QStringLiteral("/account"));
        h->userName = c.user;
        h->password = c.password;
        h->useHttpsIfAllowed();
        const QByteArray request = finish(h->get());
        EXPECT_EQ(request.contains("Authorization: "), c.sent) << c.user.toStdString();
        if (c.sent) {
            EXPECT_TRUE(
                request.contains("Authorization: " + basicAuthorization(c.user, c.password) + "\r\n"));
        }
    }
    EXPECT_EQ(basicAuthorization(QStringLiteral("ann"), QStringLiteral("pässword")),
        "Basic " + QByteArray("ann:p\xc3\xa4ssword").toBase64());
}

TEST_F(RequestHelperTest, NothingIsSentToABadOrPlainAddress)
{
    MNetworkRequestHelper empty(&network);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(empty.post(), nullptr);

    MNetworkRequestHelper invalid(&network);
    invalid.url = QUrl(QStringLiteral("http://exa mple.test/x"), QUrl::StrictMode);
    invalid.useHttpsIfAllowed();
    EXPECT_EQ(invalid.get(), nullptr);

    // Without the https step an address stays plain, and plain http is never sent.
    auto plain = helper(QStringLiteral("/feed.cgi"));
    EXPECT_EQ(plain->get(), nullptr);
    EXPECT_EQ(plain->post(), nullptr);
    EXPECT_TRUE(server.lastRequest.isEmpty());
}

TEST_F(RequestHelperTest, AnUntrustedServerOrAStalledOneFails)
{
    // A manager of its own: connections to one server are shared whatever their trust store.
    QNetworkAccessManager other;
    auto untrusted = helper(QStringLiteral("/feed.cgi"));
    untrusted->manager = &other;
    untrusted->sslConfiguration = QSslConfiguration::defaultConfiguration();
    untrusted->useHttpsIfAllowed();
    std::unique_ptr<QNetworkReply> reply(untrusted->get());
    ASSERT_NE(reply, nullptr);
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    finished.wait(15000);
    EXPECT_FALSE(isSuccess(reply.get()));

    server.answer.clear();
    auto stalled = helper(QStringLiteral("/feed.cgi"));
    stalled->timeoutMs = 300;
    stalled->useHttpsIfAllowed();
    std::unique_ptr<QNetworkReply> late(stalled->get());
    ASSERT_NE(late, nullptr);
    QSignalSpy lateFinished(late.get(), &QNetworkReply::finished);
    lateFinished.wait(15000);
    EXPECT_EQ(late->error(), QNetworkReply::OperationCanceledError);
    EXPECT_FALSE(isSuccess(late.get()));
}

} // namespace

} // namespace test_mnetworkrequesthelper
