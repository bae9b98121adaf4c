// The assessment service's Sign in... and Sign out in the window: which one is offered, and the
// sign-in kept or dropped at close.
#include "app/commands/mactionnames.h"
#include "shellfixture.h"

#include "framework/network/mproxysetup.h"
#include "online/service/mdividointerface.h"
#include "online/service/mdividosignindlg.h"
#include "preferences/mpreferencesdlg.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

namespace test_servicecommands {

using shelltest::ShellTest;

namespace {

QString tokenUntil(const QDateTime& when)
{
    const auto part = [](const QByteArray& bytes) {
        return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(part("{\"alg\":\"none\"}") + '.'
        + part("{\"exp\":" + QByteArray::number(when.toSecsSinceEpoch()) + "}") + '.' + part("s"));
}

class ServiceCommandsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        client = std::make_unique<MDividoInterface>(&store);
        client->setClock([this] { return now; });
    }
    void TearDown() override
    {
        window.reset();
        client.reset();
        MPreferencesDlg::setSignInPreferencesHook(nullptr);
        ShellTest::TearDown();
    }
    bool enabled(const char* name) { return window->findAction(QString::fromLatin1(name))->isEnabled(); }

    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    MMemoryCredentialStore store;
    std::unique_ptr<MDividoInterface> client;
};

TEST_F(ServiceCommandsTest, SignInIsOfferedOnlyWhileSignedOutAndSignOutOnlyWhileSignedIn)
{
    // Without the client neither is offered.
    EXPECT_FALSE(enabled(actionname::DividoSignIn));
    EXPECT_FALSE(enabled(actionname::DividoSignOut));

    store.store(tokenUntil(now.addSecs(7200)));
    client->start();
    window->setServiceClient(client.get());
    EXPECT_FALSE(enabled(actionname::DividoSignIn));
    EXPECT_TRUE(enabled(actionname::DividoSignOut));
    // Nothing to post in an empty assignment.
    EXPECT_FALSE(enabled(actionname::DividoPostAssignment));

    client->courses().replaceFromJson(
        QJsonArray({QJsonObject {{"courseId", "c"}, {"courseStatus", "ACTIVE"}}}));
    window->findAction(actionname::DividoSignOut)->trigger();
    EXPECT_TRUE(enabled(actionname::DividoSignIn));
    EXPECT_FALSE(enabled(actionname::DividoSignOut));
    EXPECT_EQ(client->courses().count(), 0);
    EXPECT_TRUE(store.read().isEmpty());

    // Sign in... runs the dialog; giving up leaves things as they were.
    QString shownTitle;
    QTimer::singleShot(0, [&shownTitle] {
        if (auto* dialog = qobject_cast<MDividoSignInDlg*>(QApplication::activeModalWidget())) {
            shownTitle = dialog->windowTitle();
            dialog->reject();
        }
    });
    window->findAction(actionname::DividoSignIn)->trigger();
    EXPECT_EQ(shownTitle, QStringLiteral("Duro Revoz"));
    EXPECT_TRUE(enabled(actionname::DividoSignIn));

    // A sign-in the client reports (here a restored one) swaps them back.
    store.store(tokenUntil(now.addSecs(7200)));
    client->restoreSignIn();
    EXPECT_FALSE(enabled(actionname::DividoSignIn));
    EXPECT_TRUE(enabled(actionname::DividoSignOut));
}

TEST_F(ServiceCommandsTest, ClosingKeepsTheSignInUnlessThePreferencesSayOtherwise)
{
    const QString token = tokenUntil(now.addSecs(7200));
    store.store(token);
    client->start();
    window->setServiceClient(client.get());
    store.remove();
    window->close();
    EXPECT_EQ(store.read(), token);

    // Accepting the preferences with sign-out at close erases the stored sign-in at once.
    makeWindow();
    window->setServiceClient(client.get());
    MPreferences changed = preferences();
    changed.DividoAutoSignOut = 1;
    MPreferencesDlg::applyPreferences(changed, document.get());
    EXPECT_TRUE(store.read().isEmpty());
    EXPECT_TRUE(enabled(actionname::DividoSignOut));
    window->close();
    EXPECT_TRUE(store.read().isEmpty());
}

} // namespace

} // namespace test_servicecommands
