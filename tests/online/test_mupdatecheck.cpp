/*
 * Runs MUpdateCheck against a local HTTPS server and compares its outcome, its signals and the
 * request it sent with what is expected. A test sets the server's answer first, then creates a
 * check, and mostly goes through run(), which applies the TLS settings, starts the check and waits
 * for its finished signal. The remaining cases call start() themselves because they look at what
 * happens before the event loop turns again or cancel midway.
 */
#include "online/update/mupdatecheck.h"

#include "localhttpsserver.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace test_mupdatecheck {

namespace {

// Each test gets a fresh fixture, so answers and recorded requests do not carry over. The checks
// are locals of the test bodies and so end before the network manager they point to.
class UpdateCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
    }

    // Runs a check to its end (bounded) and returns its outcome.
    MUpdateCheck::Outcome run(MUpdateCheck& check, const QSslConfiguration& ssl)
    {
        check.setSslConfiguration(ssl);
        QSignalSpy finished(&check, &MUpdateCheck::finished);
        check.start(server.url(QStringLiteral("/updates/file.txt")), "Updater test");
        // A check can finish inside start(). The spy's wait() counts only signals that arrive
        // after it is called, so waiting then would sit out the full 15 seconds.
        if (finished.isEmpty())
            finished.wait(15000);
        EXPECT_EQ(finished.size(), 1);
        return check.outcome();
    }

    LocalHttpsServer server;
    QNetworkAccessManager network;
    const MVersion running {2, 55};
};

TEST_F(UpdateCheckTest, EveryAnswerOfTheServerEndsInItsOutcome)
{
    struct Case
    {
        const char* name;
        QByteArray answer;
        MUpdateCheck::Outcome outcome;
    };
    // The running version is 2.55, so 2.60 is newer and 2.50 older. The 404 and the oversized
    // answer both carry a valid 2.60 body, which shows that the status and the size overrule the
    // content.
    const Case cases[] = {
        {"newer", httpAnswer("200 OK", "2.60\n/dl/setup-2.60.msi\n"), MUpdateCheck::NewVersion},
        {"same", httpAnswer("200 OK", "2.55\n/dl/setup-2.55.msi\n"), MUpdateCheck::UpToDate},
        {"older", httpAnswer("200 OK", "2.50\r\n/dl/setup.msi\r\n"), MUpdateCheck::UpToDate},
        {"damaged", httpAnswer("200 OK", "<html>portal</html>\n"), MUpdateCheck::CheckFailed},
        {"empty", httpAnswer("200 OK", ""), MUpdateCheck::CheckFailed},
        {"not found", httpAnswer("404 Not Found", "2.60\n/dl/setup.msi\n"), MUpdateCheck::CheckFailed},
        {"redirect", httpAnswer("302 Found", "", "Location: /moved\r\n"), MUpdateCheck::CheckFailed},
        {"too large", httpAnswer("200 OK", "2.60\n/dl/setup.msi\n" + QByteArray(70000, 'x')),
            MUpdateCheck::CheckFailed},
    };
    // The redirect's target would report a new version, so the CheckFailed expected for that row
    // proves that the redirect is not followed.
    server.answers["/moved"] = httpAnswer("200 OK", "2.60\n/dl/setup-2.60.msi\n");
    for (const Case& c : cases) {
        server.answer = c.answer;
        // Cleared so that the previous row's request cannot satisfy the checks on this one.
        server.lastRequest.clear();
        MUpdateCheck check(&network, running);
        QSignalSpy available(&check, &MUpdateCheck::updateAvailable);
        EXPECT_EQ(run(check, server.trusting()), c.outcome) << c.name;
        EXPECT_EQ(available.size(), c.outcome == MUpdateCheck::NewVersion ? 1 : 0) << c.name;
        EXPECT_TRUE(server.lastRequest.startsWith("GET /updates/file.txt HTTP/1.1\r\n")) << c.name;
        EXPECT_TRUE(server.lastRequest.contains("User-Agent: Updater test\r\n")) << c.name;
    }
}

TEST_F(UpdateCheckTest, AServerTheSystemDoesNotTrustIsRefused)
{
    server.answer = httpAnswer("200 OK", "2.60\n/dl/setup.msi\n");
    MUpdateCheck check(&network, running);
    // The default configuration does not know the test certificate, so the check must fail
    // although the answer waiting behind it names a newer version.
    EXPECT_EQ(run(check, QSslConfiguration::defaultConfiguration()), MUpdateCheck::CheckFailed);
    EXPECT_FALSE(check.failure().isEmpty());
}

TEST_F(UpdateCheckTest, PlainHttpIsNeverTried)
{
    MUpdateCheck check(&network, running);
    QSignalSpy finished(&check, &MUpdateCheck::finished);
    check.start(QUrl(QStringLiteral("http://127.0.0.1:%1/updates/file.txt").arg(server.serverPort())),
        "Updater test");
    // There is no wait here: the refusal has to be reported before start() returns.
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(check.outcome(), MUpdateCheck::CheckFailed);
    EXPECT_TRUE(server.lastRequest.isEmpty());
}

TEST_F(UpdateCheckTest, AStalledServerTimesOutAndACancelIsReportedAsCancelled)
{
    // With an empty answer the server leaves the request hanging, so only the 300 ms timeout can
    // end this check, far inside the 15 seconds run() allows.
    server.answer.clear();
    MUpdateCheck stalled(&network, running);
    stalled.setTimeoutMs(300);
    EXPECT_EQ(run(stalled, server.trusting()), MUpdateCheck::CheckFailed);

    MUpdateCheck cancelled(&network, running);
    cancelled.setSslConfiguration(server.trusting());
    QSignalSpy finished(&cancelled, &MUpdateCheck::finished);
    cancelled.start(server.url(QStringLiteral("/updates/file.txt")), "Updater test");
    // Called before the event loop has run again, so the request is still open. The signal may
    // come from within cancel() or later, and the code below accepts both.
    cancelled.cancel();
    if (finished.isEmpty())
        finished.wait(15000);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(cancelled.outcome(), MUpdateCheck::Cancelled);
}

TEST_F(UpdateCheckTest, ATrickleOrAnEndlessStreamEndsAtTheDeadlineOrTheCapWithItsReason)
{
    // No Content-Length is given, so the client cannot tell the size in advance and has to count
    // what arrives. The body begins with "2." and the chunks carry it on.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n2.";
    const struct
    {
        QByteArray chunk;
        int everyMs;
        int deadlineMs;
        const char* reason;
    } rows[] = {
        // One byte every 20 ms keeps the connection moving, so only the whole check's deadline ends it.
        {"5", 20, 400, "did not finish within"},
        // A deadline far off, so that only the size can end it, however loaded the machine.
        {QByteArray(16 * 1024, '5'), 1, 15000, "larger than"},
    };
    for (const auto& row : rows) {
        server.answer = head;
        server.streamChunk = row.chunk;
        server.streamEveryMs = row.everyMs;
        MUpdateCheck check(&network, running);
        // Longer than the first row's 400 ms deadline, so this timeout cannot be what ends that
        // check.
        check.setTimeoutMs(5000);
        check.setDeadlineMs(row.deadlineMs);
        EXPECT_EQ(run(check, server.trusting()), MUpdateCheck::CheckFailed) << row.reason;
        EXPECT_TRUE(check.failure().contains(QLatin1String(row.reason))) << check.failure().toStdString();
        // Qt gives this text for an aborted reply. The check has to report its own reason for
        // stopping instead.
        EXPECT_FALSE(check.failure().contains(QLatin1String("Operation canceled")));
    }
}

} // namespace

} // namespace test_mupdatecheck
