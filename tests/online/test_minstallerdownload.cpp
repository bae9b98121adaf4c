/*
 * Checks that the installer download keeps a file only when its signature verifies, and that every
 * other ending tested here leaves no installer path. Most tests use a scripted HTTPS server that
 * answers by path or streams chunks. The download is given trust, limits and spies first, then
 * started, and judged by its finished signal, failure() and the files on disk. The last test needs
 * a faster sender, so EndlessServer runs on its own thread and counts what it has sent, which the
 * test compares with what the download reports as received.
 */
#include "online/update/minstallerdownload.h"

#include "localhttpsserver.h"
#include "testsigningkey.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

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
        // Trust and the spy are set up before start(), since a download can also finish inside
        // that call. The wait is only entered when no signal has come yet, and a second signal
        // fails the check.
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
    // 15 bytes repeated 5000 times make 75000 bytes, so the altered position 40000 used below lies
    // well inside.
    const QByteArray installer = QByteArray("installer body ").repeated(5000);
};

TEST_F(InstallerDownloadTest, OnlyAnInstallerWhoseSignatureVerifiesIsKept)
{
    // Writing to the copy detaches it from installer, which stays intact. Position 40000 held a
    // 'b' (40000 = 15 * 2666 + 10), so the byte really changes while the length does not, leaving
    // the signature as the only thing that can tell.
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
    // Each bad row spoils one thing. The cut-off row carries the whole signed body but announces
    // 999999 bytes, so its signature would verify and the missing length must be what rejects it.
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
        // The signature is looked up at the installer's own path with .sig added, and both answers
        // are replaced before each download.
        server.answers["/dl/setup-2.60.msi"] = c.installerAnswer;
        server.answers["/dl/setup-2.60.msi.sig"] = c.signatureAnswer;
        MInstallerDownload download(&network, MSignatureCheck(releaseKey.publicKey()));
        QSignalSpy progress(&download, &MInstallerDownload::progress);
        EXPECT_EQ(run(download, QStringLiteral("/dl/setup-2.60.msi")), c.verified) << c.name;
        // The reason must be empty exactly when the installer was accepted.
        EXPECT_EQ(download.failure().isEmpty(), c.verified) << c.name;
        if (c.verified) {
            EXPECT_FALSE(progress.isEmpty());
            QFile saved(download.installerPath());
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll(), installer);
            // The saved name is the last part of the address, here setup-2.60.msi.
            EXPECT_EQ(QFileInfo(download.installerPath()).fileName(), QStringLiteral("setup-2.60.msi"));
            // The file must sit in a folder of its own and not directly in the temp directory,
            // because the clean-up that follows deletes the whole containing folder.
            EXPECT_FALSE(QFileInfo(download.installerPath()).absolutePath() == QDir::tempPath());
            // A verified installer outlives the download, for the installer to read; the test tidies.
            EXPECT_TRUE(QDir(QFileInfo(download.installerPath()).absolutePath()).removeRecursively());
        } else {
            EXPECT_TRUE(download.installerPath().isEmpty()) << c.name;
        }
    }
}

// Covers a plain http address, a path with no file name, and one whose last part is "..", which
// would be no usable name for the saved file.
TEST_F(InstallerDownloadTest, UnsafeAddressesAreNotFetched)
{
    for (const QUrl& url : {QUrl(QStringLiteral("http://127.0.0.1:%1/dl/setup.msi").arg(server.serverPort())),
             server.url(QStringLiteral("/dl/")), server.url(QStringLiteral("/dl/.."))}) {
        MInstallerDownload download(&network, MSignatureCheck(releaseKey.publicKey()));
        QSignalSpy finished(&download, &MInstallerDownload::finished);
        download.start(url, "Updater test");
        // Checked without any waiting: a refusal is announced inside start() itself, so the spy
        // had to be connected before it.
        ASSERT_EQ(finished.size(), 1) << url.toString().toStdString();
        EXPECT_FALSE(finished.first().first().toBool());
    }
    // Still empty after all three, so the refusal came before any request was made.
    EXPECT_TRUE(server.lastRequest.isEmpty());
}

TEST_F(InstallerDownloadTest, ACancelledDownloadLeavesNothing)
{
    server.answer.clear(); // the server never answers
    MInstallerDownload download(&network, MSignatureCheck(releaseKey.publicKey()));
    download.setSslConfiguration(server.trusting());
    QSignalSpy finished(&download, &MInstallerDownload::finished);
    download.start(server.url(QStringLiteral("/dl/setup.msi")), "Updater test");
    // The event loop has not run since start(), so the cancel arrives before any byte can.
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
    // No Content-Length, so the client cannot refuse by the announced size and has to watch what
    // arrives.
    const QByteArray head
        = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    // Each row leaves only its own limit within reach, however loaded the machine.
    MReplyLimits capped;
    // Eight chunks of 32 KiB make exactly 256 KiB, so the ninth goes over.
    capped.largestBytes = 256 * 1024;
    capped.deadlineMs = 15000;
    capped.checkEveryMs = 20;
    // Starts from the same deadline and check interval, then raises the cap to the class's own
    // maximum, which leaves the speed as the limit that can be hit.
    MReplyLimits slow = capped;
    slow.largestBytes = MInstallerDownload::largestInstaller;
    // One byte every 20 ms is about 50 bytes a second, against the 4096 demanded here.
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
        // The path is noted while bytes are arriving, because the checks after the stop need to
        // know where the partial file was.
        QObject::connect(&download, &MInstallerDownload::progress,
            [&download, &partial] { partial = download.filePath(); });
        EXPECT_FALSE(run(download, QStringLiteral("/dl/setup.msi"))) << row.reason;
        // Without this an empty path would make the two checks that follow pass without proving
        // anything.
        ASSERT_FALSE(partial.isEmpty()) << "bytes arrived before the stop";
        EXPECT_FALSE(QFileInfo::exists(partial));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(partial).absolutePath()));
        EXPECT_TRUE(download.failure().contains(QLatin1String(row.reason)))
            << download.failure().toStdString();
        EXPECT_TRUE(download.installerPath().isEmpty());
        // Hitting a limit is reported as a failure with its reason, not as a refusal.
        EXPECT_FALSE(download.wasRefused());
    }
}

} // namespace

} // namespace test_minstallerdownload

namespace test_minstallerdownload {

namespace {

// An https server on its own thread that sends an endless chunked body as fast as the connection
// takes it, keeping little of its own unsent: what it has sent and the client has not yet taken is
// what the client side holds, in the system's socket buffers and in the reply.
class EndlessServer : public QThread
{
public:
    ~EndlessServer() override
    {
        // quit() ends the event loop and wait() blocks until run() has returned. The thread uses
        // the members below, so they must not be destroyed before that.
        quit();
        wait();
    }
    bool begin()
    {
        // The certificate and key are made before the thread starts, so the thread only ever reads
        // them.
        if (!makeTestCertificate(m_dir, &m_key, &m_certificate))
            return false;
        start();
        std::unique_lock<std::mutex> lock(m_mutex);
        // Port 0 means not listening yet. The condition is tested under the lock, so a
        // notification sent before the wait began is not lost, and a failed listen ends the wait
        // as well.
        m_ready.wait(lock, [this] { return m_port != 0 || m_failed; });
        return m_port != 0;
    }
    QUrl url(const QString& path) const
    {
        // Only valid after begin() returned true; the port does not change from then on.
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    QSslConfiguration trusting() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates({m_certificate});
        return configuration;
    }
    // Read by the test while the server thread adds to it, hence the atomic. It counts body bytes
    // handed to the socket, without the chunk framing.
    qint64 sent() const { return m_sent.load(); }

protected:
    void run() override
    {
        // Created inside run() so that it belongs to this thread, and its connections are handled
        // by the loop that exec() starts.
        Listener listener;
        const bool listening = listener.listen(QHostAddress::LocalHost);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_port = listening ? listener.serverPort() : 0;
            m_failed = !listening;
        }
        m_ready.notify_all();
        if (!listening)
            return;
        // Set before exec(): a client that connects as soon as the port is known waits in the
        // system's queue until the loop runs, so the listener never calls an empty function.
        listener.serve = [this, &listener](qintptr descriptor) { serve(descriptor, &listener); };
        exec();
    }

private:
    class Listener : public QTcpServer
    {
    public:
        std::function<void(qintptr)> serve;

    protected:
        // Taking over the raw descriptor lets the connection become a QSslSocket in place of the
        // plain socket QTcpServer would create.
        void incomingConnection(qintptr descriptor) override { serve(descriptor); }
    };

    void serve(qintptr descriptor, QObject* owner)
    {
        auto* socket = new QSslSocket(owner);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        // Chunk sizes are written in hex: 10000 stands for 0x10000 = 65536 bytes of data, framed
        // by 9 more bytes.
        const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'i') + "\r\n";
        // Shared because copies of the lambdas hold it after this method has returned, and they
        // must all see the same value.
        auto started = std::make_shared<bool>(false);
        // The handshake writes too: the body follows the answer's head only.
        const auto fill = [this, socket, chunk, started] {
            // Tops up only while less than four chunks (4 * 65545 = 262180 bytes) wait on this
            // side, encrypted or not. This keeps the server's own share of sent() small, so the
            // rest is with the client.
            while (*started && socket->state() == QAbstractSocket::ConnectedState
                && socket->encryptedBytesToWrite() + socket->bytesToWrite() < 4 * chunk.size()) {
                socket->write(chunk);
                m_sent += 0x10000;
            }
        };
        // The first data from the client starts the answer, without parsing the request; whatever
        // comes later is only drained.
        QObject::connect(socket, &QSslSocket::readyRead, socket, [socket, started, fill] {
            socket->readAll();
            if (*started)
                return;
            *started = true;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n");
            fill();
        });
        // Each time encrypted bytes leave for the network the queue is refilled, so a client that
        // stops reading also stops the sender.
        QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, fill);
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

    QTemporaryDir m_dir;
    QSslKey m_key;
    QSslCertificate m_certificate;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    quint16 m_port = 0;
    bool m_failed = false;
    std::atomic<qint64> m_sent {0};
};

// However fast the server sends, the download holds a few megabytes: it stops at its cap with the
// bytes it took written to the file, not gigabytes waiting in memory.
TEST(InstallerDownloadHeldTest, AnEndlessChunkedBodyHoldsAFewMegabytes)
{
    // Declared first so that it is destroyed last, after the download and its connection.
    EndlessServer server;
    if (!server.begin())
        GTEST_SKIP() << "no openssl command to make a test certificate";
    QNetworkAccessManager network;
    const TestKey releaseKey;
    MInstallerDownload download(&network, MSignatureCheck(releaseKey.publicKey()));
    MReplyLimits limits = MInstallerDownload::defaultLimits();
    // A cap of 48 MiB is large enough that a download keeping everything in memory would far
    // exceed the 12 MiB allowed below.
    limits.largestBytes = 48 * 1024 * 1024;
    limits.checkEveryMs = 20;
    download.setLimits(limits);
    download.setSslConfiguration(server.trusting());
    qint64 mostHeld = 0;
    qint64 taken = 0;
    QObject::connect(&download, &MInstallerDownload::progress, [&](qint64 received, qint64) {
        taken = received;
        // The gap between sent and received is what sits in between: socket buffers, the reply's
        // buffer and the server's small queue. The largest gap seen is kept.
        mostHeld = qMax(mostHeld, server.sent() - received);
    });
    QSignalSpy finished(&download, &MInstallerDownload::finished);
    download.start(server.url(QStringLiteral("/dl/setup.msi")), "Updater test");
    ASSERT_NE(download.reply(), nullptr);
    // For a QNetworkReply a read buffer size of 0 means no limit, so it must be above zero for the
    // sender to be slowed down at all.
    EXPECT_GT(download.reply()->readBufferSize(), 0);
    EXPECT_LE(download.reply()->readBufferSize(), 4 * 1024 * 1024);
    if (finished.isEmpty())
        finished.wait(60000);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_TRUE(download.failure().contains(QLatin1String("larger than")))
        << download.failure().toStdString();
    // Shows that the small gap was measured during a real flow of data and not during an early
    // stop.
    EXPECT_GT(taken, 32 * 1024 * 1024) << "the bytes went through";
    EXPECT_LE(mostHeld, 12 * 1024 * 1024) << "held at once, the system's socket buffers with it";
}

} // namespace

} // namespace test_minstallerdownload
