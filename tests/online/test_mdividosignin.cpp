/*
 * Drives MDividoInterface through sign-in, token refresh, sign-out and restart against a local
 * fake service, and checks what it sends, stores, logs and schedules. The fixture's handler
 * accepts one pair of credentials and answers a refresh with whatever the running test has
 * prepared. A token reaches the client either in a sign-in answer or by lying in the store or the
 * settings when start() is called. Expiry is tested by moving nowValue, the clock the client is
 * given, and by making tokens relative to it. No test waits for the refresh timer: its slot is
 * called by name.
 */
#include "online/service/mdividointerface.h"

#include "dividofixture.h"

#include "online/service/mdividoencoding.h"

#include "foundation/program/mlogfile.h"
#include "foundation/text/mscrambler.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace test_mdividosignin {

namespace {

using dividotest::DividoTest;

// A fragment, not a whole document: the outer brace stays open so that the sign-in test can append
// the credential fields and the closing brace.
const QByteArray kAppInfo = R"({"AppInfo":{"OS":"Win","Product":"VK","ProductVer":25500})";

// Upper-cases the text before unscrambling it. Text that cannot be unscrambled gives a marker that
// equals neither expected credential, so the service answers 401 instead of the test stopping.
QString decodeCredential(const QJsonValue& value)
{
    bool ok = false;
    const CString plain = unscrambleText(CString(value.toString().toUpper()), &ok);
    return ok ? QString::fromUtf8(plain.toByteArray()) : QStringLiteral("<not scrambled>");
}

// The program's log pointed at a file of the test's own for as long as it lives.
class LogCapture
{
public:
    LogCapture()
    {
        m_saved = programLog()->path;
        programLog()->path = CString(m_dir.filePath(QStringLiteral("test.log")));
    }
    // Runs before m_dir removes its directory, so the program's log never points at a path that is
    // already gone.
    ~LogCapture() { programLog()->path = m_saved; }
    // Reads the file afresh on each call, so a test can look again after each step. A log not
    // written yet reads as empty.
    QByteArray text() const
    {
        QFile file(m_dir.filePath(QStringLiteral("test.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    CString m_saved;
};

class DividoSignInTest : public DividoTest
{
protected:
    void SetUp() override
    {
        // A skip in the base class returns from that function alone, so it has to be asked about
        // here before the fixture goes on.
        DividoTest::SetUp();
        if (IsSkipped())
            return;
        // The service knows one teacher; refreshes hand out a new token an hour long.
        server.handler = [this](const ServiceRequest& r) -> QByteArray {
            // The credentials are compared after decoding, so a body sent in plain text is refused
            // like a wrong password.
            if (r.path == "/authentication_/signin") {
                const QJsonObject body = QJsonDocument::fromJson(r.body).object();
                if (decodeCredential(body.value("email")) != QLatin1String("ann@school.test")
                    || decodeCredential(body.value("password")) != QStringLiteral("c0rrect h\u00f6rse"))
                    return serviceAnswer("401 Unauthorized", "{}");
                return serviceAnswer("200 OK",
                    jsonBody({{"Token", makeWebToken(nowSeconds() + 3600)}, {"FirstName", "Ann"},
                        {"LastName", "Lee"}, {"Location", "Room 4"}}));
            }
            // Read through this when the request arrives, not when the handler is made, so a test
            // sets the next answer simply by assigning the member.
            if (r.path == "/account_/refreshtoken")
                return refreshAnswer;
            // The course list request of the first test ends here too; its done signal is still
            // expected after a 404.
            return serviceAnswer("404 Not Found", "");
        };
    }

    // Signs in, runs the event loop until the client reports the end, and returns the flag carried
    // by the signal. A timeout fails the test but does not stop it, hence the check for an empty
    // spy before its first entry is read.
    bool signInAs(const QString& email, const QString& password)
    {
        QSignalSpy done(client.get(), &MDividoInterface::doneSignIn);
        client->signIn(email, password);
        EXPECT_TRUE(waitFor(done));
        return !done.isEmpty() && done.first().first().toBool();
    }

    // Whole seconds of the armed interval, or -1 with no refresh armed. The activity check comes
    // first because a stopped QTimer still reports its last interval.
    int refreshSeconds() const
    {
        return client->refreshTimer().isActive() ? client->refreshTimer().interval() / 1000 : -1;
    }

    // The complete HTTP answer to the next refresh request, status line included. It must be set
    // before jwtRefreshTriggered is invoked.
    QByteArray refreshAnswer;
};

TEST_F(DividoSignInTest, SigningInSendsTheScrambledCredentialsAndArmsTheRefresh)
{
    // Something for the implied sign-out to drop; with an empty store the check below would prove
    // nothing.
    store.store(QStringLiteral("old token"));
    QSignalSpy signedOut(client.get(), &MDividoInterface::signedOut);
    QSignalSpy signedIn(client.get(), &MDividoInterface::signedIn);
    EXPECT_TRUE(signInAs(QStringLiteral("ann@school.test"), QStringLiteral("c0rrect h\u00f6rse")));
    // Signing in signs out first, which drops the stored token.
    EXPECT_EQ(signedOut.size(), 1);
    EXPECT_EQ(signedIn.size(), 1);
    // The new token is not in the store either: signing in does not write it, storeSignIn() does.
    EXPECT_TRUE(store.read().isEmpty());
    EXPECT_TRUE(client->isSignedIn());
    EXPECT_EQ(client->profile().firstName, QStringLiteral("Ann"));
    EXPECT_EQ(client->profile().location, QStringLiteral("Room 4"));
    EXPECT_TRUE(client->profile().phone.isEmpty());
    // The token is made for 3600 seconds ahead, and the client counts it as expired one second
    // earlier.
    EXPECT_EQ(client->expiry(), nowValue.addSecs(3599));
    // Twenty minutes before that expiry: 3599 - 1200 = 2399 seconds from now.
    EXPECT_EQ(refreshSeconds(), 3599 - 1200);

    // The sign-out that came first sent no request of its own.
    ASSERT_EQ(server.requests.size(), 1);
    const ServiceRequest& r = server.requests.first();
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, QByteArray("/authentication_/signin"));
    EXPECT_FALSE(r.hasHeader("Authorization"));
    EXPECT_EQ(r.header("Wexa-Client"), QByteArray("Win Desktop/1.0"));
    EXPECT_EQ(r.header("User-Agent"), client->userAgent().toLatin1());
    EXPECT_EQ(r.header("Content-Type"), QByteArray("application/json"));
    // Compared as bytes, so the order of the fields and the lack of spaces are fixed as well as
    // the values.
    EXPECT_EQ(r.body,
        kAppInfo + ",\"email\":\"" + encodeCredential("ann@school.test").toLatin1() + "\",\"password\":\""
            + encodeCredential(QStringLiteral("c0rrect h\u00f6rse")).toLatin1()
            + "\",\"userType\":\"faculty\"}");
    EXPECT_FALSE(r.body.contains("ann@school.test"));

    // Requests after it carry the new token.
    client->updateCourseList();
    // Connecting after the call is early enough because the reply is handled in the event loop,
    // which next runs inside waitFor.
    QSignalSpy listed(client.get(), &MDividoInterface::doneUpdateCourseList);
    ASSERT_TRUE(waitFor(listed));
    EXPECT_EQ(server.requests.last().header("Authorization"), "Bearer " + client->token().toLatin1());
}

TEST_F(DividoSignInTest, ARefusedSignInLeavesTheTeacherSignedOut)
{
    EXPECT_FALSE(signInAs(QStringLiteral("ann@school.test"), QStringLiteral("wrong")));
    EXPECT_FALSE(client->isSignedIn());
    EXPECT_FALSE(client->refreshTimer().isActive());
    // A 200 without a usable token, or with one already expired, is no sign-in either.
    const QByteArray answers[] = {serviceAnswer("200 OK", "{\"token\":\"lower case key\"}"),
        serviceAnswer("200 OK", jsonBody({{"Token", makeWebToken(nowSeconds() - 10)}})),
        serviceAnswer("200 OK", "Token=abc", "text/plain")};
    // In turn: the key "token" where the sign-in answer needs "Token", a token that ran out ten
    // seconds ago, and a body that is not JSON. The refresh answer is the other way round and uses
    // the lower-case key.
    for (const QByteArray& answer : answers) {
        server.handler = [answer](const ServiceRequest&) { return answer; };
        EXPECT_FALSE(signInAs(QStringLiteral("ann@school.test"), QStringLiteral("x"))) << answer.constData();
        EXPECT_FALSE(client->isSignedIn());
    }
}

TEST_F(DividoSignInTest, TokensThatCannotBeReadAreRefusedAndLoggedWithoutTheirContent)
{
    LogCapture log;
    const struct
    {
        QString token;
        const char* logged;
    } rows[] = {
        {QStringLiteral("header.payload"), "Token has unexpected format, 2 part(s)"},
        {makeWebToken("not json at all, email ann@school.test"), "Failed to decode part[1] of token"},
        {makeWebToken(R"({"sub":"ann@school.test"})"), "Failed to find exp in part[1] of token"},
        {makeWebToken(R"({"exp":1.5})"), "Didn't understand exp value ''"},
        {makeWebToken(R"({"exp":"123"})"), "Didn't understand exp value '123'"},
        {makeWebToken(R"({"exp":-5})"), "Didn't understand exp value ''"},
        {makeWebToken(R"({"exp":2147483648})"), "Didn't understand exp value ''"},
    };
    // A token needs three parts separated by dots, so "header.payload" is reported as 2. Its exp
    // must be a whole JSON number from the accepted range: 1.5, -5 and 2147483648 are logged as
    // empty quotes, while the string "123" is logged with its text. Two payloads hold an address
    // so that the checks after the loop can show that it stays out of the log.
    for (const auto& row : rows) {
        store.store(row.token);
        QSignalSpy signedIn(client.get(), &MDividoInterface::signedIn);
        client->start();
        EXPECT_FALSE(client->isSignedIn()) << row.logged;
        EXPECT_FALSE(client->expiry().isValid()) << row.logged;
        EXPECT_TRUE(signedIn.isEmpty()) << row.logged;
        EXPECT_TRUE(log.text().contains(QByteArray("MDividoInterface::parseWebToken -- ") + row.logged))
            << row.logged << "\n"
            << log.text().constData();
    }
    EXPECT_FALSE(log.text().contains("ann@school.test"));
    EXPECT_FALSE(log.text().contains("header.payload"));
    // The largest exp is accepted.
    store.store(makeWebToken(R"({"exp":2147483647})"));
    // This is the largest signed 32-bit value, one below the number refused in the last row.
    client->start();
    EXPECT_TRUE(client->isSignedIn());
}

TEST_F(DividoSignInTest, TheRefreshComesBeforeTheExpiryAndNeverInALoop)
{
    const struct
    {
        // Added to the clock to make exp; the client then has one second less than this to live.
        qint64 secondsAhead;
        int refreshIn; // -1: signed out, no refresh
    } rows[] = {
        {3600, 3599 - 1200},
        {1201 + 1200, 1200},
        {600, 599 / 2},
        {41, 30},
        {11, 9},
        {2, 1},
        {-100, -1},
    };
    // With r = secondsAhead - 1 seconds left, the rows expect r - 1200 for a long life (3599 gives
    // 2399) and half of r for a shorter one (599 gives 299). With 40 left, half would be 20, but
    // 30 is expected; with 10 left it is r - 1, so 9, still ahead of the expiry. The row with 1
    // second left expects 1 and not 0, which would fire again at once.
    for (const auto& row : rows) {
        store.store(makeWebToken(nowSeconds() + row.secondsAhead));
        // The same client starts again for each row, so the expired token, which must stay last,
        // also shows that the sign-in of the row before is cleared.
        client->start();
        EXPECT_EQ(refreshSeconds(), row.refreshIn) << row.secondsAhead;
        EXPECT_EQ(client->isSignedIn(), row.refreshIn >= 0) << row.secondsAhead;
    }
    // A token that has expired is erased from the store at start-up.
    EXPECT_TRUE(store.read().isEmpty());
}

TEST_F(DividoSignInTest, ARefreshReplacesTheTokenAndFailuresRetryWhileTimeRemains)
{
    store.store(makeWebToken(nowSeconds() + 3600));
    client->start();
    const QString first = client->token();
    // One second past the planned refresh at 2399, with 1199 seconds of the old token left.
    nowValue = nowValue.addSecs(2400);

    const QString fresh = makeWebToken(nowSeconds() + 7200);
    refreshAnswer = serviceAnswer("200 OK", jsonBody({{"token", fresh}}));
    QSignalSpy signedIn(client.get(), &MDividoInterface::signedIn);
    // Calls the timer's slot directly: moving nowValue does not make a QTimer fire. The lookup is
    // by name, so renaming the slot breaks this at run time, not when compiling.
    QMetaObject::invokeMethod(client.get(), "jwtRefreshTriggered");
    ASSERT_TRUE(waitFor(signedIn));
    EXPECT_EQ(server.requests.last().method, QByteArray("GET"));
    EXPECT_EQ(server.requests.last().path, QByteArray("/account_/refreshtoken"));
    // The refresh carries the token it replaces.
    EXPECT_EQ(server.requests.last().header("Authorization"), "Bearer " + first.toLatin1());
    EXPECT_EQ(client->token(), fresh);
    EXPECT_EQ(refreshSeconds(), 7199 - 1200);

    // Failures: retried every two minutes while 130 seconds or more remain, then given up.
    const QByteArray failures[] = {serviceAnswer("500 Internal Server Error", "{}"),
        serviceAnswer("200 OK", "{\"Token\":\"wrong key\"}"), serviceAnswer("200 OK", "{\"token\":\"a.b\"}"),
        serviceAnswer("200 OK", "ok", "text/plain")};
    // Spans all the failures below, so a sign-out in any round is caught after the loop.
    QSignalSpy signedOut(client.get(), &MDividoInterface::signedOut);
    for (const QByteArray& failure : failures) {
        refreshAnswer = failure;
        QMetaObject::invokeMethod(client.get(), "jwtRefreshTriggered");
        // The test has no signal to wait for when a refresh fails, so it polls for the two-minute
        // interval, for at most 15 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->refreshTimer().interval() == 120000; }, 15000));
        EXPECT_EQ(client->refreshTimer().interval(), 120000) << failure.constData();
        EXPECT_TRUE(client->refreshTimer().isActive()) << failure.constData();
        // The token that still works is kept.
        EXPECT_EQ(client->token(), fresh) << failure.constData();
        EXPECT_TRUE(client->isSignedIn());
        // Puts the interval back to the normal schedule. Left at 120000, it would satisfy the next
        // round's wait before that round's answer had arrived.
        client->scheduleTokenRefresh();
    }
    EXPECT_TRUE(signedOut.isEmpty());

    // 129 seconds left, one below the limit for another retry.
    nowValue = QDateTime::fromSecsSinceEpoch(client->expiry().toSecsSinceEpoch() - 129, Qt::UTC);
    // The same 500 that was retried in the loop, so the time left is the one thing that makes the
    // difference.
    refreshAnswer = failures[0];
    QMetaObject::invokeMethod(client.get(), "jwtRefreshTriggered");
    ASSERT_TRUE(waitFor(signedOut));
    // No further retry is armed, and the token that could not be renewed is gone with the signal.
    EXPECT_FALSE(client->refreshTimer().isActive());
    EXPECT_FALSE(client->isSignedIn());
    EXPECT_TRUE(client->token().isEmpty());
}

TEST_F(DividoSignInTest, ARefreshTheServiceRefusesDropsTheTokenAtOnce)
{
    store.store(makeWebToken(nowSeconds() + 3600));
    client->start();
    ASSERT_TRUE(client->isSignedIn());
    for (const char* status : {"401 Unauthorized", "403 Forbidden"}) {
        // The first status has signed the client out, so the second needs a new stored token and
        // another start.
        if (!client->isSignedIn()) {
            store.store(makeWebToken(nowSeconds() + 3600));
            client->start();
        }
        // Nearly an hour remains, when a 500 would be retried; 401 and 403 end the sign-in
        // whatever the time left.
        refreshAnswer = serviceAnswer(status, "{}");
        QSignalSpy signedOut(client.get(), &MDividoInterface::signedOut);
        QMetaObject::invokeMethod(client.get(), "jwtRefreshTriggered");
        ASSERT_TRUE(waitFor(signedOut)) << status;
        EXPECT_FALSE(client->isSignedIn()) << status;
        EXPECT_TRUE(client->token().isEmpty()) << status;
        EXPECT_TRUE(store.read().isEmpty()) << status;
        EXPECT_FALSE(client->refreshTimer().isActive()) << status;
    }
}

TEST_F(DividoSignInTest, TheTokenGoesOnlyToTheHostThatIssuedIt)
{
    ASSERT_TRUE(signInAs(QStringLiteral("ann@school.test"), QStringLiteral("c0rrect h\u00f6rse")));
    const QString token = client->token();
    FakeDividoService other;
    ASSERT_TRUE(other.setUp());
    other.handler = [](const ServiceRequest&) { return serviceAnswer("200 OK", "[]"); };
    client->setServiceHost(QStringLiteral("127.0.0.1"), other.serverPort());
    client->setSslConfiguration(other.trusting());
    // Changing the host drops the sign-in at once, before any request is made.
    EXPECT_FALSE(client->isSignedIn());
    QSignalSpy listed(client.get(), &MDividoInterface::doneUpdateCourseList);
    client->updateCourseList();
    ASSERT_TRUE(waitFor(listed));
    ASSERT_EQ(other.requests.size(), 1);
    EXPECT_FALSE(other.requests.first().hasHeader("Authorization"));
    EXPECT_FALSE(other.requests.first().body.contains(token.toLatin1()));

    // A host read from the settings file gets no token kept from an earlier run either.
    QSettings().setValue(
        QStringLiteral("Divido/Host"), QStringLiteral("127.0.0.1:%1").arg(other.serverPort()));
    // Stands for a later run. setServiceHost is not called on it, so the host can come from
    // nowhere but the settings.
    MDividoInterface fromSettings(&store);
    fromSettings.setNetworkAccessManager(&network);
    fromSettings.setSslConfiguration(other.trusting());
    fromSettings.setClock([this] { return nowValue; });
    // Still unexpired and issued by the first service, so it is the host and not its age that
    // keeps it from being used.
    store.store(token);
    fromSettings.start();
    EXPECT_FALSE(fromSettings.isSignedIn());
    QSignalSpy listedAgain(&fromSettings, &MDividoInterface::doneUpdateCourseList);
    fromSettings.updateCourseList();
    ASSERT_TRUE(waitFor(listedAgain));
    ASSERT_EQ(other.requests.size(), 2);
    EXPECT_FALSE(other.requests.last().hasHeader("Authorization"));
    // Settings outlast the test's objects, so the entry is taken out again.
    QSettings().remove(QStringLiteral("Divido/Host"));
}

TEST_F(DividoSignInTest, SignOutForgetsTheTokenProfileAndStoredValue)
{
    ASSERT_TRUE(signInAs(QStringLiteral("ann@school.test"), QStringLiteral("c0rrect h\u00f6rse")));
    // Writes the token to the store, so that its removal by signOut() can be seen.
    client->storeSignIn();
    EXPECT_EQ(store.read(), client->token());
    client->courses().replaceFromJson(
        QJsonArray({QJsonObject {{"courseId", "c"}, {"courseStatus", "ACTIVE"}}}));
    QSignalSpy signedOut(client.get(), &MDividoInterface::signedOut);
    client->signOut();
    EXPECT_EQ(signedOut.size(), 1);
    EXPECT_TRUE(client->token().isEmpty());
    EXPECT_TRUE(client->profile().firstName.isEmpty());
    EXPECT_FALSE(client->refreshTimer().isActive());
    EXPECT_FALSE(client->isSignedIn());
    EXPECT_TRUE(store.read().isEmpty());
    // Only the menu's sign-out empties the courses.
    EXPECT_EQ(client->courses().count(), 1);
    client->signOutAndClearCourses();
    EXPECT_EQ(client->courses().count(), 0);
    EXPECT_FALSE(client->courses().lastUpdated().isValid());
}

TEST_F(DividoSignInTest, TheSignInAndTheAddressOutliveTheRunAsThePreferencesSay)
{
    preferences().DividoRememberEmail = 1;
    preferences().DividoAutoSignOut = 0;
    ASSERT_TRUE(signInAs(QStringLiteral("ann@school.test"), QStringLiteral("c0rrect h\u00f6rse")));
    const QString token = client->token();
    client->storeSignIn();
    EXPECT_EQ(store.read(), token);
    EXPECT_EQ(QSettings().value("Divido/email").toString(), QStringLiteral("ann@school.test"));
    // The token is never in the settings file.
    QFile file(QSettings().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(token.toLatin1()));

    // The next run.
    client = std::make_unique<MDividoInterface>(&store);
    // Needed before start(), which judges the stored token against the clock. No request is made
    // in this run, so no network set-up follows.
    client->setClock([this] { return nowValue; });
    client->start();
    EXPECT_TRUE(client->isSignedIn());
    EXPECT_EQ(client->token(), token);
    EXPECT_EQ(client->email(), QStringLiteral("ann@school.test"));
    // The names come with a sign-in answer and are not kept between runs.
    EXPECT_TRUE(client->profile().firstName.isEmpty());

    // Accepting the preferences: sign out at close erases the stored token now, the run stays in.
    preferences().DividoAutoSignOut = 1;
    client->applySignInPreferences();
    EXPECT_TRUE(store.read().isEmpty());
    EXPECT_TRUE(client->isSignedIn());
    // With sign-out at close chosen, storing must not bring the erased token back.
    client->storeSignIn();
    EXPECT_TRUE(store.read().isEmpty());

    // Not remembering the address forgets it at once.
    preferences().DividoRememberEmail = 0;
    client->applySignInPreferences();
    EXPECT_TRUE(client->email().isEmpty());
    EXPECT_FALSE(QSettings().contains("Divido/email"));
    // Likewise for the address: storing again must not write it back.
    client->storeSignIn();
    EXPECT_FALSE(QSettings().contains("Divido/email"));
}

TEST_F(DividoSignInTest, ATokenInTheSettingsMovesToTheStore)
{
    const QString token = makeWebToken(nowSeconds() + 3600);
    QSettings().setValue("Divido/token", token);
    // start() takes the token from the settings, signs in with it, puts it in the store and
    // removes the settings entry.
    client->start();
    EXPECT_TRUE(client->isSignedIn());
    EXPECT_EQ(store.read(), token);
    EXPECT_FALSE(QSettings().contains("Divido/token"));
    // Brings the file up to date before its bytes are read.
    QSettings().sync();
    QFile file(QSettings().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(token.toLatin1()));
}

TEST_F(DividoSignInTest, ErasingOverwritesTheValueBeforeRemovingIt)
{
    QSettings().setValue("Divido/email", "ann@school.test");
    // Puts the address into the file first, so that its absence later means it was removed and not
    // merely never written.
    QSettings().sync();
    // The key is given without its "Divido/" group.
    client->eraseStoredValue(QStringLiteral("email"));
    EXPECT_FALSE(QSettings().contains("Divido/email"));
    QFile file(QSettings().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("ann@school.test"));
}

} // namespace

} // namespace test_mdividosignin
