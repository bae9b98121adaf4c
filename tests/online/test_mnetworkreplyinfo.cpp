/*
 * Checks the helpers that describe a network reply: size and error texts, the phase a transfer is
 * in, its speed, and reading or saving its body. The phase and speed tests have no reply at all;
 * they call the report methods by hand and drive time through a clock variable, so their numbers
 * are exact. The body tests fetch real replies from a local HTTPS server through fetch(), which
 * waits for the end before handing the reply over.
 */
#include "online/net/mnetworkreplyinfo.h"

#include "online/net/mnetworkrequesthelper.h"

#include "localhttpsserver.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace test_mnetworkreplyinfo {

namespace {

TEST(NetworkReplyInfo, SizesAndErrorTexts)
{
    // The unit is chosen before rounding, so 1048575 bytes, one short of a megabyte, read 1024.0
    // KB. Plain bytes have no decimal, and negative values stay in bytes. The casts to qint64 keep
    // the large shifts from overflowing int.
    const std::pair<qint64, const char*> sizes[]
        = {{-5, "-5 B"}, {0, "0 B"}, {1023, "1023 B"}, {1024, "1.0 KB"}, {1536, "1.5 KB"},
            {1048575, "1024.0 KB"}, {1048576, "1.0 MB"}, {qint64(3) << 30, "3.0 GB"},
            {qint64(1) << 40, "1.0 TB"}, {qint64(1) << 50, "1.0 PB"}, {qint64(1) << 62, "4.0 EB"}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(formatSize(bytes), QString::fromLatin1(text)) << bytes;

    // A code with no text of its own, such as 10 or 400, shows its number, so it can still be told
    // apart.
    const std::pair<int, const char*> errors[] = {{0, "No error"}, {2, "Remote host closed"},
        {5, "Operation canceled"}, {6, "SSL handshake failed"}, {99, "Unknown network error"},
        {105, "Proxy authentication required"}, {204, "Authentication required"}, {399, "Protocol failure"},
        {10, "Unknown error code (10)"}, {400, "Unknown error code (400)"}};
    for (const auto& [code, text] : errors)
        EXPECT_EQ(errorName(QNetworkReply::NetworkError(code)), QString::fromLatin1(text)) << code;
}

TEST(NetworkReplyInfo, ThePhaseOnlyMovesForward)
{
    qint64 clock = 0;
    MNetworkReplyInfo info(nullptr);
    // Time comes from the captured variable, and moves only when a test assigns to it.
    info.setClock([&clock] { return clock; });
    QSignalSpy changes(&info, &MNetworkReplyInfo::stateChanged);
    EXPECT_EQ(info.stateName(), QStringLiteral("Connecting"));
    info.replyUploadProgress(100, 1000);
    EXPECT_EQ(info.state(), MNetworkReplyInfo::Uploading);
    // Sent equal to total means that the upload is done and the answer is awaited.
    info.replyUploadProgress(1000, 1000);
    EXPECT_EQ(info.state(), MNetworkReplyInfo::Waiting);
    info.replyUploadProgress(1000, 1000);
    info.replyMetaDataChanged();
    EXPECT_EQ(info.state(), MNetworkReplyInfo::Downloading);
    // Late upload reports and a second header report change nothing.
    info.replyUploadProgress(10, 10);
    info.replyMetaDataChanged();
    info.replyFinished();
    info.replyMetaDataChanged();
    EXPECT_EQ(info.stateName(), QStringLiteral("Finished"));
    // Seven further reports after the first produced only three more changes: a repeated or late
    // report must not emit the signal.
    ASSERT_EQ(changes.size(), 4);
    const int expected[] = {MNetworkReplyInfo::Uploading, MNetworkReplyInfo::Waiting,
        MNetworkReplyInfo::Downloading, MNetworkReplyInfo::Finished};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(changes.at(i).first().value<MNetworkReplyInfo::State>(), expected[i]);
    EXPECT_EQ(MNetworkReplyInfo::stateName(9), QStringLiteral("Unknown"));
}

TEST(NetworkReplyInfo, TheSpeedIsTakenOverTheLastSecondAndAHalf)
{
    qint64 clock = 0;
    MNetworkReplyInfo info(nullptr);
    info.setClock([&clock] { return clock; });
    info.replyMetaDataChanged();
    // Without samples the speed is -1, and the text is empty instead of showing a false zero.
    EXPECT_EQ(info.averageSpeed(), -1);
    EXPECT_TRUE(info.speedText().isEmpty());
    // The total of -1 stands for an unknown size; the speed is worked out from the received bytes
    // alone.
    info.replyDownloadProgress(0, -1);
    clock = 1000;
    info.replyDownloadProgress(1000, -1);
    clock = 2000;
    info.replyDownloadProgress(3000, -1);
    // Base: the newest sample at least 1500 ms old (t = 0).
    EXPECT_EQ(info.averageSpeed(), 1500);
    // 3000 bytes over 2000 ms are 1500 bytes a second, and 1500 / 1024 = 1.46 is shown as 1.5.
    EXPECT_EQ(info.speedText(), QStringLiteral("1.5 KB/s"));
    // Reports stop: the speed falls as time runs on (base t = 1000).
    clock = 4000;
    // From the sample at t = 1000 it is 3000 - 1000 = 2000 bytes over 3000 ms, or 666.67, cut to
    // 666. The last sample is not taken as its own base, which would give 0.
    EXPECT_EQ(info.averageSpeed(), 666);
    info.replyFinished();
    EXPECT_TRUE(info.speedText().isEmpty());
}

class ReplyBodyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
    }

    // A finished reply for the answer, followed from its start.
    std::unique_ptr<QNetworkReply> fetch(
        const QByteArray& answer, std::unique_ptr<MNetworkReplyInfo>* info = nullptr)
    {
        server.answer = answer;
        // The helper lives only for this call. The reply it returns passes to the unique_ptr, and
        // so to the caller.
        MNetworkRequestHelper helper(&network);
        helper.url = server.url(QStringLiteral("/body"));
        helper.sslConfiguration = server.trusting();
        std::unique_ptr<QNetworkReply> reply(helper.get());
        // EXPECT does not leave the method, so the null case is returned separately.
        EXPECT_NE(reply, nullptr);
        if (!reply)
            return reply;
        // Attached before the event loop runs again, so that it sees the reply's signals from the
        // first one on.
        if (info)
            *info = std::make_unique<MNetworkReplyInfo>(reply.get());
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        finished.wait(15000);
        return reply;
    }

    LocalHttpsServer server;
    QNetworkAccessManager network;
};

TEST_F(ReplyBodyTest, LinesKeepEmptyOnesAndCutLongOnes)
{
    const QByteArray longLine(3000, 'x');
    auto reply = fetch(httpAnswer("200 OK", "a\r\n\r\n" + longLine + "\nlast"));
    EXPECT_TRUE(isSuccess(reply.get()));
    // 2047 + 953 = 3000: the long line is split without losing a character. Line ends are
    // stripped, the empty line is kept, and the last line counts without a newline.
    EXPECT_EQ(readLines(reply.get()), QStringList({"a", "", QString(2047, 'x'), QString(953, 'x'), "last"}));
}

TEST_F(ReplyBodyTest, OnlyA200IsASuccess)
{
    // Even a 204 is no success, although it is not an error in HTTP; a redirect is judged by its
    // own status and not followed.
    const std::pair<QByteArray, bool> cases[] = {{httpAnswer("200 OK", "x"), true},
        {httpAnswer("204 No Content", ""), false}, {httpAnswer("302 Found", "", "Location: /x\r\n"), false},
        {httpAnswer("404 Not Found", "x"), false}};
    for (const auto& [answer, success] : cases) {
        auto reply = fetch(answer);
        EXPECT_EQ(isSuccess(reply.get()), success) << answer.left(20).constData();
    }
    EXPECT_FALSE(isSuccess(nullptr));
}

TEST_F(ReplyBodyTest, TheBodyIsSavedWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QByteArray body = QByteArray("installer ").repeated(2000);
    std::unique_ptr<MNetworkReplyInfo> info;
    auto reply = fetch(httpAnswer("200 OK", body), &info);
    EXPECT_EQ(info->state(), MNetworkReplyInfo::Finished);
    // A folder that does not exist: refused, and the body is still there for another try.
    EXPECT_FALSE(info->writeToFile(dir.filePath(QStringLiteral("missing/setup.msi"))));
    const QString path = dir.filePath(QStringLiteral("setup.msi"));
    // The same reply is used again: the refused attempt above must not have consumed any of the
    // body.
    ASSERT_TRUE(info->writeToFile(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), body);
    // Nothing left to read: nothing written.
    const QString second = dir.filePath(QStringLiteral("second.msi"));
    // The first save read the body to its end, so a second one finds nothing and must not leave an
    // empty file that looks like a result.
    EXPECT_FALSE(info->writeToFile(second));
    EXPECT_FALSE(QFile::exists(second));
    // The folder lists only the saved file, so neither the failed nor the empty attempt left
    // anything beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"setup.msi"}));
}

} // namespace

} // namespace test_mnetworkreplyinfo
