#include "online/update/mupdatecheck.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A one-shot https server on 127.0.0.1 with a certificate made for the run.  Each connection gets
// the canned answer (or none, to stall); it serves at most a handful of connections.
class LocalHttpsServer : public QTcpServer
{
public:
    static constexpr int connectionLimit = 8;

    bool setUp()
    {
        if (!m_dir.isValid())
            return false;
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        const QString certificate = m_dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                key, "-out", certificate, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
            return false;
        QFile keyFile(key);
        QFile certificateFile(certificate);
        if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
            return false;
        m_key = QSslKey(keyFile.readAll(), QSsl::Ec);
        m_certificate = QSslCertificate(certificateFile.readAll());
        return !m_key.isNull() && !m_certificate.isNull() && listen(QHostAddress::LocalHost);
    }

    // A client configuration that trusts only this server's certificate.
    QSslConfiguration trusting() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates({m_certificate});
        return configuration;
    }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

    QByteArray answer; // empty: never answer
    QByteArray movedAnswer; // the answer for "/moved"
    QByteArray lastRequest;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (++m_connections > connectionLimit) {
            close();
            return;
        }
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            lastRequest += socket->readAll();
            if (lastRequest.contains("\r\n\r\n") && !answer.isEmpty()) {
                const bool moved = lastRequest.startsWith("GET /moved ");
                socket->write(moved ? movedAnswer : answer);
                socket->disconnectFromHost();
            }
        });
        socket->startServerEncryption();
    }

private:
    QTemporaryDir m_dir;
    QSslKey m_key;
    QSslCertificate m_certificate;
    int m_connections = 0;
};

QByteArray httpAnswer(
    const QByteArray& status, const QByteArray& body, const QByteArray& extraHeaders = QByteArray())
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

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
    server.movedAnswer = httpAnswer("200 OK", "2.60\n/dl/setup-2.60.msi\n");
    for (const Case& c : cases) {
        server.answer = c.answer;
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
    EXPECT_EQ(run(check, QSslConfiguration::defaultConfiguration()), MUpdateCheck::CheckFailed);
    EXPECT_FALSE(check.failure().isEmpty());
}

TEST_F(UpdateCheckTest, PlainHttpIsNeverTried)
{
    MUpdateCheck check(&network, running);
    QSignalSpy finished(&check, &MUpdateCheck::finished);
    check.start(QUrl(QStringLiteral("http://127.0.0.1:%1/updates/file.txt").arg(server.serverPort())),
        "Updater test");
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(check.outcome(), MUpdateCheck::CheckFailed);
    EXPECT_TRUE(server.lastRequest.isEmpty());
}

TEST_F(UpdateCheckTest, AStalledServerTimesOutAndACancelIsReportedAsCancelled)
{
    server.answer.clear();
    MUpdateCheck stalled(&network, running);
    stalled.setTimeoutMs(300);
    EXPECT_EQ(run(stalled, server.trusting()), MUpdateCheck::CheckFailed);

    MUpdateCheck cancelled(&network, running);
    cancelled.setSslConfiguration(server.trusting());
    QSignalSpy finished(&cancelled, &MUpdateCheck::finished);
    cancelled.start(server.url(QStringLiteral("/updates/file.txt")), "Updater test");
    cancelled.cancel();
    if (finished.isEmpty())
        finished.wait(15000);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(cancelled.outcome(), MUpdateCheck::Cancelled);
}

} // namespace
