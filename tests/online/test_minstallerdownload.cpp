#include "online/update/minstallerdownload.h"

#include "localhttpsserver.h"
#include "testsigningkey.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace test_minstallerdownload {

namespace {

class InstallerDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
    }

    bool run(MInstallerDownload& download, const QString& path)
    {
        download.setSslConfiguration(server.trusting());
        QSignalSpy finished(&download, &MInstallerDownload::finished);
        download.start(server.url(path), "Updater test");
        if (finished.isEmpty())
            finished.wait(15000);
        EXPECT_EQ(finished.size(), 1);
        return !finished.isEmpty() && finished.first().first().toBool();
    }

    LocalHttpsServer server;
    QNetworkAccessManager network;
    const TestKey releaseKey;
    const QByteArray installer = QByteArray("installer body ").repeated(5000);
};

TEST_F(InstallerDownloadTest, OnlyAnInstallerWhoseSignatureVerifiesIsKept)
{
    QByteArray changed = installer;
    changed[40000] = 'X';
    const TestKey otherKey;
    struct Case
    {
        const char* name;
        QByteArray installerAnswer;
        QByteArray signatureAnswer;
        bool verified;
    };
    const Case cases[] = {
        {"signed", httpAnswer("200 OK", installer), httpAnswer("200 OK", releaseKey.sign(installer)), true},
        {"a changed byte", httpAnswer("200 OK", changed), httpAnswer("200 OK", releaseKey.sign(installer)),
            false},
        {"another key", httpAnswer("200 OK", installer), httpAnswer("200 OK", otherKey.sign(installer)),
            false},
        {"no signature", httpAnswer("200 OK", installer), httpAnswer("404 Not Found", ""), false},
        {"a cut-off download",
            "HTTP/1.1 200 OK\r\nContent-Length: 999999\r\nConnection: close\r\n\r\n" + installer,
            httpAnswer("200 OK", releaseKey.sign(installer)), false},
        {"no installer", httpAnswer("404 Not Found", ""), httpAnswer("200 OK", releaseKey.sign(installer)),
            false},
    };
    for (const Case& c : cases) {
        server.answers["/dl/setup-2.60.msi"] = c.installerAnswer;
        server.answers["/dl/setup-2.60.msi.sig"] = c.signatureAnswer;
        MInstallerDownload download(&network, MSignatureCheck(releaseKey.publicKey()));
        QSignalSpy progress(&download, &MInstallerDownload::progress);
        EXPECT_EQ(run(download, QStringLiteral("/dl/setup-2.60.msi")), c.verified) << c.name;
        EXPECT_EQ(download.failure().isEmpty(), c.verified) << c.name;
        if (c.verified) {
            EXPECT_FALSE(progress.isEmpty());
            QFile saved(download.installerPath());
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll(), installer);
            EXPECT_EQ(QFileInfo(download.installerPath()).fileName(), QStringLiteral("setup-2.60.msi"));
            EXPECT_FALSE(QFileInfo(download.installerPath()).absolutePath() == QDir::tempPath());
            // A verified installer outlives the download, for the installer to read; the test tidies.
            EXPECT_TRUE(QDir(QFileInfo(download.installerPath()).absolutePath()).removeRecursively());
        } else {
            EXPECT_TRUE(download.installerPath().isEmpty()) << c.name;
        }
    }
}

TEST_F(InstallerDownloadTest, UnsafeAddressesAreNotFetched)
{
    for (const QUrl& url : {QUrl(QStringLiteral("http://127.0.0.1:%1/dl/setup.msi").arg(server.serverPort())),
             server.url(QStringLiteral("/dl/")), server.url(QStringLiteral("/dl/.."))}) {
        MInstallerDownload download(&network, MSignatureCheck(releaseKey.publicKey()));
        QSignalSpy finished(&download, &MInstallerDownload::finished);
        download.start(url, "Updater test");
        ASSERT_EQ(finished.size(), 1) << url.toString().toStdString();
        EXPECT_FALSE(finished.first().first().toBool());
    }
    EXPECT_TRUE(server.lastRequest.isEmpty());
}

TEST_F(InstallerDownloadTest, ACancelledDownloadLeavesNothing)
{
    server.answer.clear(); // the server never answers
    MInstallerDownload download(&network, MSignatureCheck(releaseKey.publicKey()));
    download.setSslConfiguration(server.trusting());
    QSignalSpy finished(&download, &MInstallerDownload::finished);
    download.start(server.url(QStringLiteral("/dl/setup.msi")), "Updater test");
    download.cancel();
    if (finished.isEmpty())
        finished.wait(15000);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_TRUE(download.wasCancelled());
    EXPECT_TRUE(download.installerPath().isEmpty());
}

TEST_F(InstallerDownloadTest, AnEndlessOrTooSlowDownloadStopsWithItsReasonAndLeavesNothing)
{
    const QByteArray head
        = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    // Each row leaves only its own limit within reach, however loaded the machine.
    MReplyLimits capped;
    capped.largestBytes = 256 * 1024;
    capped.deadlineMs = 15000;
    capped.checkEveryMs = 20;
    MReplyLimits slow = capped;
    slow.largestBytes = MInstallerDownload::largestInstaller;
    slow.slowestBytesPerSecond = 4 * 1024;
    slow.graceMs = 300;
    const struct
    {
        QByteArray chunk;
        int everyMs;
        MReplyLimits limits;
        const char* reason;
    } rows[] = {
        {QByteArray(32 * 1024, 'i'), 1, capped, "larger than"},
        // A byte every 20 ms keeps the connection moving but is far below the slowest speed.
        {"i", 20, slow, "slower than"},
    };
    for (const auto& row : rows) {
        server.answer = head;
        server.streamChunk = row.chunk;
        server.streamEveryMs = row.everyMs;
        MInstallerDownload download(&network, MSignatureCheck(releaseKey.publicKey()));
        download.setTimeoutMs(5000);
        download.setLimits(row.limits);
        QString partial;
        QObject::connect(&download, &MInstallerDownload::progress,
            [&download, &partial] { partial = download.filePath(); });
        EXPECT_FALSE(run(download, QStringLiteral("/dl/setup.msi"))) << row.reason;
        ASSERT_FALSE(partial.isEmpty()) << "bytes arrived before the stop";
        EXPECT_FALSE(QFileInfo::exists(partial));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(partial).absolutePath()));
        EXPECT_TRUE(download.failure().contains(QLatin1String(row.reason)))
            << download.failure().toStdString();
        EXPECT_TRUE(download.installerPath().isEmpty());
        EXPECT_FALSE(download.wasRefused());
    }
}

} // namespace

} // namespace test_minstallerdownload
