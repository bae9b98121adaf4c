/*
 * Runs the feedback dialog against a local HTTPS server and checks both what the user is told and
 * the bytes that are posted. The fixture swaps the dialog's shared prompt hook for one that
 * records each prompt and replies from a queue, so no message box waits for a person. Tests that
 * post script server.answer first, then fill in and click through send(), and afterwards look at
 * server.lastRequest, prompts and failure(). The result is read straight after the click, so the
 * tests rely on the click not returning before the exchange has ended.
 */
#include "online/net/mfeedbackdlg.h"

#include "online/net/mformencoding.h"
#include "online/net/mwebhosts.h"

#include "localhttpsserver.h"
#include "trustedserver.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <deque>

namespace test_mfeedbackdlg {

namespace {

class FeedbackDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from here, so the test body does not run, but TearDown still does. It
        // then finds a null trusted pointer, whose reset does nothing, and writes the unchanged
        // hook back.
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
        trusted = std::make_unique<TrustedServer>(server, 15000);
        // The hook is reached by reference and shared by all dialogs, and this lambda holds the
        // fixture's address. It must therefore be replaced again before the fixture is destroyed.
        MFeedbackDlg::prompt() = [this](QWidget*, QMessageBox::Icon, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons) {
            prompts << title + QStringLiteral(": ") + text;
            // With no scripted answer left a prompt is answered with Ok, so tests that expect a
            // plain notice need not queue anything.
            if (answers.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
    void TearDown() override
    {
        MFeedbackDlg::prompt() = saved;
        trusted.reset();
    }

    // Types the message and presses Send; true when the dialog closed as accepted.
    bool send(MFeedbackDlg& dialog, const QString& message)
    {
        // Setting the text comes first because it is what enables Send, and click() on a disabled
        // button does nothing. A new dialog's result is Rejected, so false covers a dialog that
        // stayed open as well as one that was turned down.
        dialog.message()->setPlainText(message);
        dialog.sendButton()->click();
        return dialog.result() == QDialog::Accepted;
    }

    // The 4 steps over the blank line's CR LF CR LF. This is only meaningful once a request with a
    // complete head has arrived.
    QByteArray sentBody() const { return server.lastRequest.mid(server.lastRequest.indexOf("\r\n\r\n") + 4); }

    LocalHttpsServer server;
    std::unique_ptr<TrustedServer> trusted;
    // Members are initialised before SetUp runs, so this copy holds the hook as it was before the
    // replacement.
    const MFeedbackDlg::Prompt saved = MFeedbackDlg::prompt();
    QStringList prompts;
    std::deque<QMessageBox::StandardButton> answers;
};

// Pins the boundary from both sides: five characters leave Send disabled, six enable it.
TEST_F(FeedbackDlgTest, SendNeedsMoreThanFiveCharacters)
{
    MFeedbackDlg dialog;
    EXPECT_FALSE(dialog.sendButton()->isEnabled());
    dialog.message()->setPlainText(QStringLiteral("12345"));
    EXPECT_FALSE(dialog.sendButton()->isEnabled());
    dialog.message()->setPlainText(QStringLiteral("123456"));
    EXPECT_TRUE(dialog.sendButton()->isEnabled());
    EXPECT_TRUE(dialog.includeSysInfo()->isChecked());
    EXPECT_EQ(dialog.extraInfo()->toPlainText(), MFeedbackDlg::systemInformation());
}

TEST_F(FeedbackDlgTest, TheMessageAloneIsPostedAndTheDialogCloses)
{
    server.answer = httpAnswer("200 OK", "thanks");
    MFeedbackDlg dialog;
    dialog.includeSysInfo()->setChecked(false);
    // The address in the text keeps the missing-address prompt away, and the +, & and spaces would
    // damage the form if they were posted raw.
    const QString message = QStringLiteral("Please reply to ann.lee@school.example: x+1 & y");
    EXPECT_TRUE(send(dialog, message));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join('\n').toStdString();
    EXPECT_TRUE(server.lastRequest.startsWith("POST /auto-scripts/auth/feedback.cgi HTTP/1.1\r\n"));
    EXPECT_TRUE(server.lastRequest.contains("User-Agent: Reva Vovivova LLC Customer Feedback Agent for "));
    // The expected body comes from the same encoder, so this checks the field names, values and
    // order. The exact encoding is pinned by the FormEncoding test.
    const QByteArray expected = formEncode({{"a", webhosts::installationText()}, {"b", message}});
    EXPECT_EQ(sentBody(), expected);
}

TEST_F(FeedbackDlgTest, TheSystemInformationGoesFirstWhenTicked)
{
    server.answer = httpAnswer("200 OK", "thanks");
    MFeedbackDlg dialog;
    // This message holds no address, so one question comes up before sending, and Yes lets it
    // through.
    answers = {QMessageBox::Yes};
    EXPECT_TRUE(send(dialog, QStringLiteral("The graphs print too light.")));
    const QString text = MFeedbackDlg::systemInformation() + QLatin1Char('\n') + QString(51, QLatin1Char('-'))
        + QStringLiteral("\n\nThe graphs print too light.");
    EXPECT_EQ(sentBody(), formEncode({{"a", webhosts::installationText()}, {"b", text}}));
    const QStringList lines = MFeedbackDlg::systemInformation().split('\n');
    // Must stop the test when it fails, since the lines below index into the list.
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" (Version 2.55)")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Screen resolution: ")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Default printer: ")));
}

TEST_F(FeedbackDlgTest, WithoutAnAddressOnlyYesSends)
{
    server.answer = httpAnswer("200 OK", "thanks");
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        MFeedbackDlg dialog;
        prompts.clear();
        answers = {answer};
        EXPECT_FALSE(send(dialog, QStringLiteral("write to ann at school dot example")));
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_TRUE(
            prompts[0].startsWith(QStringLiteral("No Email Address: You did not include an email address.")));
        EXPECT_EQ(dialog.message()->toPlainText(), QStringLiteral("write to ann at school dot example"));
    }
    // Checked after both rounds: neither No nor Cancel let a request reach the server.
    EXPECT_TRUE(server.lastRequest.isEmpty());
}

TEST_F(FeedbackDlgTest, AFailureIsShownAndTheMessageKept)
{
    struct Case
    {
        const char* name;
        QByteArray answer;
        const char* why;
    };
    const Case cases[] = {
        {"refused", httpAnswer("500 Internal Server Error", "no"), "The server answered with status 500."},
        {"redirected", httpAnswer("302 Found", "", "Location: /x\r\n"),
            "The server answered with status 302."},
        {"stalled", QByteArray(), "The server stopped sending, so the transfer was stopped."},
    };
    for (const Case& c : cases) {
        server.answer = c.answer;
        // An empty answer makes the server stay silent, so only that row gets a short timeout. The
        // others get ample time and must end by their status. The default is set before the dialog
        // is built and sends.
        MNetworkRequestHelper::setDefaultTimeoutMs(c.answer.isEmpty() ? 400 : 15000);
        MFeedbackDlg dialog;
        prompts.clear();
        const QString message = QStringLiteral("From bo@school.example: it crashed.");
        EXPECT_FALSE(send(dialog, message)) << c.name;
        EXPECT_EQ(dialog.failure(), QString::fromLatin1(c.why)) << c.name;
        ASSERT_EQ(prompts.size(), 1) << c.name;
        EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("Send Feedback: Your feedback could not be sent (")))
            << c.name;
        // Text and button must survive the failure so that the user can simply press Send again.
        EXPECT_EQ(dialog.message()->toPlainText(), message) << c.name;
        EXPECT_TRUE(dialog.sendButton()->isEnabled()) << c.name;
    }
}

TEST_F(FeedbackDlgTest, ADamagedReplyStillCountsAsReceivedOnlyWhenItIsA200)
{
    // The body of the answer is never read: a 200 with junk is received, a cut-off answer is not.
    server.answer = httpAnswer("200 OK", QByteArray("\x00\xff junk", 7));
    MFeedbackDlg received;
    EXPECT_TRUE(send(received, QStringLiteral("Hi from cy@school.example")));

    // Announces 500 bytes but carries 5 before the connection closes, so the 200 alone is not
    // enough.
    server.answer = "HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\nshort";
    MFeedbackDlg cut;
    EXPECT_FALSE(send(cut, QStringLiteral("Hi from cy@school.example")));
    EXPECT_FALSE(cut.failure().isEmpty());
}

} // namespace

} // namespace test_mfeedbackdlg
