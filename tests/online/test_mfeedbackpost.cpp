/*
 * Tests the class that posts feedback without the dialog around it, using a local HTTPS server
 * with scripted answers. The fixture's send() installs trust in the test certificate, starts the
 * post and waits for its finished signal, whose first argument says whether it counted as sent.
 * The tests then compare the raw request the server saw, or the reason given by failure(). Later
 * ones use the server's streaming settings to imitate servers that go quiet, trickle or never
 * stop.
 */
#include "online/net/mfeedbackpost.h"

#include "localhttpsserver.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace test_mfeedbackpost {

namespace {

class FeedbackPostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
    }

    // Sends and waits (bounded) for the end; returns whether it counted as sent.
    bool send(MFeedbackPost& post, const QUrl& url, const QString& text)
    {
        // The configuration has to be in place before the post starts, or the handshake would meet
        // a certificate nobody vouches for.
        post.setSslConfiguration(server.trusting());
        // The spy is connected before sending because finished may already be emitted inside
        // send(). Waiting is then skipped, as wait() only notices a further emission and would run
        // into its 15 seconds.
        QSignalSpy finished(&post, &MFeedbackPost::finished);
        post.send(url, "Feedback test", QStringLiteral("Setup 1"), text);
        if (finished.isEmpty())
            finished.wait(15000);
        // A second emission is a failure too: a post must report its end exactly once.
        EXPECT_EQ(finished.size(), 1);
        return !finished.isEmpty() && finished.first().first().toBool();
    }

    LocalHttpsServer server;
    QNetworkAccessManager network;
};

TEST_F(FeedbackPostTest, TheFormHoldsExactlyTheTwoFieldsInOrder)
{
    server.answer = httpAnswer("200 OK", "thanks");
    MFeedbackPost post(&network);
    EXPECT_TRUE(send(post, server.url(QStringLiteral("/auto-scripts/auth/feedback.cgi")),
        QStringLiteral("Reply to ann@school.test: 1+1 & 2=2")));
    const QByteArray request = server.lastRequest;
    EXPECT_TRUE(request.startsWith("POST /auto-scripts/auth/feedback.cgi HTTP/1.1\r\n"));
    EXPECT_TRUE(request.contains("Content-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(request.contains("User-Agent: Feedback test\r\n"));
    // Including the blank line in the match proves that the body holds these two fields and
    // nothing else. A space becomes %20 and a typed + becomes %2B, so a reader that treats + as a
    // space still gets "1+1" back.
    EXPECT_TRUE(
        request.endsWith("\r\n\r\na=Setup%201&b=Reply%20to%20ann%40school.test%3A%201%2B1%20%26%202%3D2"))
        << request.constData();
}

TEST_F(FeedbackPostTest, AnythingButA200IsAFailureWithItsReason)
{
    struct Case
    {
        const char* name;
        QByteArray answer;
        int timeoutMs;
    };
    // The 30000 ms rows outlast the 15000 ms that send() waits, so they can only pass by reacting
    // to the status. The silent row relies on its 300 ms timeout.
    const Case cases[] = {
        {"server error", httpAnswer("500 Internal Server Error", "oops"), 30000},
        {"redirect", httpAnswer("302 Found", "", "Location: /elsewhere\r\n"), 30000},
        {"stalled", QByteArray(), 300},
    };
    for (const Case& c : cases) {
        server.answer = c.answer;
        MFeedbackPost post(&network);
        post.setTimeoutMs(c.timeoutMs);
        EXPECT_FALSE(send(post, server.url(QStringLiteral("/feedback.cgi")), QStringLiteral("Hello")))
            << c.name;
        EXPECT_FALSE(post.failure().isEmpty()) << c.name;
    }
}

// The http address names the port of a server that expects TLS. A request arriving there shows
// that the scheme was changed while port and path were kept.
TEST_F(FeedbackPostTest, APlainAddressIsMovedOntoHttps)
{
    server.answer = httpAnswer("200 OK", "thanks");
    MFeedbackPost post(&network);
    EXPECT_TRUE(send(post, QUrl(QStringLiteral("http://127.0.0.1:%1/feedback.cgi").arg(server.serverPort())),
        QStringLiteral("Hello")));
    EXPECT_TRUE(server.lastRequest.startsWith("POST /feedback.cgi HTTP/1.1\r\n"));
}

TEST_F(FeedbackPostTest, AStalledPostSaysTheServerStoppedAndACancelIsCancelled)
{
    // No answer at all, and headers that never end: both are a server that went quiet.
    const QByteArray answers[] = {QByteArray(), "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"};
    for (const QByteArray& answer : answers) {
        server.answer = answer;
        // The second answer stops before the blank line that ends the headers. With the next chunk
        // due after 60 seconds, the 300 ms timeout is reached long before it.
        if (!answer.isEmpty()) {
            // The connection stays open and nothing more comes within the test.
            server.streamChunk = "X-Wait: 1\r\n";
            server.streamEveryMs = 60000;
        }
        MFeedbackPost stalled(&network);
        stalled.setTimeoutMs(300);
        EXPECT_FALSE(send(stalled, server.url(QStringLiteral("/feedback.cgi")), QStringLiteral("Hello")));
        EXPECT_EQ(
            stalled.failure(), QStringLiteral("The server stopped sending, so the transfer was stopped."))
            << answer.constData();
    }
    // Streaming settings would carry over from the loop, and the cancelled post needs a server
    // that says nothing.
    server.answer.clear();
    server.streamChunk.clear();

    MFeedbackPost cancelled(&network);
    cancelled.setSslConfiguration(server.trusting());
    QSignalSpy finished(&cancelled, &MFeedbackPost::finished);
    cancelled.send(server.url(QStringLiteral("/feedback.cgi")), "Feedback test", QStringLiteral("Setup 1"),
        QStringLiteral("Hello"));
    // Called before the event loop has run again, so no answer can get in first.
    cancelled.cancel();
    if (finished.isEmpty())
        finished.wait(15000);
    ASSERT_EQ(finished.size(), 1);
    // A cancel keeps its own wording and is not blamed on the server.
    EXPECT_EQ(cancelled.failure(), QStringLiteral("Operation canceled"));
}

TEST_F(FeedbackPostTest, ATrickleOrAnEndlessAnswerEndsAtTheDeadlineOrTheCap)
{
    // Without a Content-Length the body lasts until the connection closes, so the client cannot
    // know its size in advance.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n<p>";
    const struct
    {
        QByteArray chunk;
        int everyMs;
        int deadlineMs;
        const char* reason;
    } rows[] = {
        {"x", 20, 400, "did not finish within"},
        {QByteArray(16 * 1024, 'x'), 1, 15000, "larger than"},
    };
    for (const auto& row : rows) {
        server.answer = head;
        server.streamChunk = row.chunk;
        server.streamEveryMs = row.everyMs;
        MFeedbackPost post(&network);
        post.setTimeoutMs(5000);
        post.setDeadlineMs(row.deadlineMs);
        EXPECT_FALSE(send(post, server.url(QStringLiteral("/feedback.cgi")), QStringLiteral("Hello")));
        EXPECT_TRUE(post.failure().contains(QLatin1String(row.reason))) << post.failure().toStdString();
    }
}

} // namespace

} // namespace test_mfeedbackpost
