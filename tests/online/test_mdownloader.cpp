/*
 * Runs MDownloader on replies from a local HTTPS server and checks its result, texts, progress bar
 * and buttons. Each test obtains a reply from get(), hands it to a dialog and, as a rule, calls
 * exec(), which runs the event loop until the dialog ends with 1 for success or 0 for an error.
 * The reply is declared before the dialog and so outlives it. Options such as showDelay are set
 * between construction and exec().
 */
#include "online/net/mdownloader.h"

#include "online/net/mnetworkrequesthelper.h"

#include "localhttpsserver.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace test_mdownloader {

namespace {

class DownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
    }

    // Sets the server's answer before the request goes out; an empty one means that the server
    // never replies. The caller owns the reply and must let go of it before the fixture's network
    // manager, its Qt parent, is destroyed. Without trusted, the default configuration is used,
    // which does not know the test certificate.
    std::unique_ptr<QNetworkReply> get(const QByteArray& answer, bool trusted = true)
    {
        server.answer = answer;
        MNetworkRequestHelper helper(&network);
        helper.url = server.url(QStringLiteral("/file.bin"));
        helper.sslConfiguration = trusted ? server.trusting() : QSslConfiguration::defaultConfiguration();
        helper.timeoutMs = 15000;
        return std::unique_ptr<QNetworkReply>(helper.get());
    }

    LocalHttpsServer server;
    QNetworkAccessManager network;
};

TEST_F(DownloaderTest, AQuickReplyIsNeverShownAndGivesItsResult)
{
    const std::pair<QByteArray, int> cases[]
        = {{httpAnswer("200 OK", "body"), 1}, {httpAnswer("404 Not Found", "gone"), 0}};
    for (const auto& [answer, result] : cases) {
        auto reply = get(answer);
        MDownloader dialog(reply.get());
        // Far longer than a local reply takes, so the dialog ends before it is due to appear.
        dialog.showDelay = 60000;
        bool shown = false;
        // Visibility is sampled during the transfer, because a dialog that had been shown would be
        // hidden again once exec() returns.
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &dialog,
            [&dialog, &shown] { shown = shown || dialog.isVisible(); });
        EXPECT_EQ(dialog.exec(), result);
        EXPECT_FALSE(shown || dialog.isVisible());
        EXPECT_TRUE(dialog.isFinished());
        EXPECT_EQ(dialog.status()->text(), result ? QStringLiteral("Done") : QStringLiteral("Error"));
        EXPECT_EQ(dialog.details()->text(), result ? QString() : QStringLiteral("Content not found"));
    }
}

TEST_F(DownloaderTest, ProgressShowsSizesPercentageOrABusyBar)
{
    const QByteArray body(3000, 'x');
    const std::pair<const char*, QByteArray> cases[] = {
        {"known size", httpAnswer("200 OK", body)},
        {"unknown size", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body},
    };
    // The second answer carries no Content-Length; its body ends where the connection closes.
    for (const auto& [name, answer] : cases) {
        auto reply = get(answer);
        MDownloader dialog(reply.get());
        dialog.showDelay = -1;
        int reports = 0;
        int unknown = 0;
        // Qt calls slots in the order they were connected, so these checks see up-to-date labels
        // as long as the dialog connects in its constructor.
        QObject::connect(
            reply.get(), &QNetworkReply::downloadProgress, &dialog, [&](qint64 received, qint64 total) {
                ++reports;
                // Any speed is appended after " at ".
                const QString details = dialog.details()->text().section(QStringLiteral(" at "), 0, 0);
                if (total > 0) {
                    // The percentage is cut to a whole number: 1000 of 3000 bytes shows 33%.
                    EXPECT_EQ(details,
                        QStringLiteral("%1 / %2 (%3%)")
                            .arg(formatSize(received), formatSize(total))
                            .arg(received * 100 / total))
                        << name;
                    EXPECT_EQ(dialog.progressBar()->maximum(), total) << name;
                    EXPECT_EQ(dialog.progressBar()->value(), received) << name;
                } else {
                    ++unknown;
                    EXPECT_EQ(details, formatSize(received)) << name;
                    // A maximum of 0, equal to the minimum, is what makes a QProgressBar show as
                    // busy.
                    EXPECT_EQ(dialog.progressBar()->maximum(), 0) << name;
                }
                EXPECT_EQ(dialog.status()->text(), QStringLiteral("Downloading...")) << name;
            });
        EXPECT_EQ(dialog.exec(), 1) << name;
        // Without any report, the checks inside the lambda would pass by never running.
        EXPECT_GT(reports, 0) << name;
        if (QByteArray(name) == "known size")
            EXPECT_EQ(unknown, 0);
    }
    // Whether a reply without a length reports its size unknown depends on how the bytes arrive;
    // the report itself is shown like this.
    auto reply = get(QByteArray());
    MDownloader dialog(reply.get());
    // Called directly, with -1 as Qt's total for an unknown size. Sizes count 1024 bytes to the
    // KB, so 2048 gives 2.0.
    dialog.replyDownloadProgress(2048, -1);
    EXPECT_EQ(dialog.details()->text(), QStringLiteral("2.0 KB"));
    EXPECT_EQ(dialog.progressBar()->maximum(), 0);
    dialog.replyUploadProgress(512, 1024);
    EXPECT_EQ(dialog.details()->text(), QStringLiteral("512 B / 1.0 KB (50%)"));
    EXPECT_EQ(dialog.status()->text(), QStringLiteral("Sending request..."));
    // This dialog is never executed and the server stays silent, so the request is ended by hand.
    reply->abort();
}

TEST_F(DownloaderTest, ShownAtOnceWithNoDelayAndCancelEndsWithAnError)
{
    auto reply = get(QByteArray()); // the server never answers
    MDownloader dialog(reply.get());
    // Keeps the dialog open after the reply ends, so that the OK button can be tested.
    dialog.closeWhenFinished = false;
    dialog.showDelay = 0;
    bool shownAtCancel = false;
    // Runs once exec() has started its event loop; clicking earlier would come before the dialog
    // is shown.
    QTimer::singleShot(0, &dialog, [&] {
        shownAtCancel = dialog.isVisible() && dialog.cancelButton()->isVisible();
        dialog.cancelButton()->click();
        // The finish shows OK in place of Cancel; OK then ends the dialog.
        QTimer::singleShot(0, &dialog, [&] { dialog.okButton()->click(); });
    });
    // Still 0 although OK closed the dialog: the result follows the reply, not the button.
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_TRUE(shownAtCancel);
    EXPECT_EQ(dialog.status()->text(), QStringLiteral("Error"));
    EXPECT_EQ(dialog.details()->text(), QStringLiteral("Operation canceled"));
    // isHidden() asks about the button itself; isVisible() would be false for every child of a
    // closed dialog.
    EXPECT_TRUE(dialog.cancelButton()->isHidden());
}

TEST_F(DownloaderTest, AnUntrustedServerEndsWithTheHandshakeError)
{
    // The handshake fails before any HTTP is exchanged, so the prepared 200 is never seen.
    auto reply = get(httpAnswer("200 OK", "body"), false);
    MDownloader dialog(reply.get());
    dialog.showDelay = -1;
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_EQ(dialog.status()->text(), QStringLiteral("Error"));
    EXPECT_EQ(dialog.details()->text(), QStringLiteral("SSL handshake failed"));
}

} // namespace

} // namespace test_mdownloader
