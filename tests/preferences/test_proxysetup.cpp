// The proxy choice, its log line, and the password kept out of the settings.
#include "framework/network/mproxysetup.h"

#include "prefsfixture.h"

#include <QFile>
#include <QNetworkAccessManager>

namespace test_proxysetup {

// The type decides and not the place in the list: SOCKS wins over HTTP even when offered second,
// and a caching proxy is passed over.
TEST(ProxySetup, SystemProxyPrefersSocksThenHttp)
{
    const QNetworkProxy http(QNetworkProxy::HttpProxy, "h", 8080);
    const QNetworkProxy socks(QNetworkProxy::Socks5Proxy, "s", 1080);
    const QNetworkProxy caching(QNetworkProxy::HttpCachingProxy, "c", 3128);
    struct Case
    {
        QList<QNetworkProxy> offered;
        QNetworkProxy::ProxyType chosen;
        const char* host;
    };
    // With only a caching proxy, or with nothing offered, the answer is NoProxy with an empty
    // host, so the caller gets a usable object in either case.
    const Case cases[] = {
        {{http, socks}, QNetworkProxy::Socks5Proxy, "s"},
        {{caching, http}, QNetworkProxy::HttpProxy, "h"},
        {{caching}, QNetworkProxy::NoProxy, ""},
        {{}, QNetworkProxy::NoProxy, ""},
    };
    for (const Case& c : cases) {
        const QNetworkProxy p = proxysetup::chooseSystemProxy(c.offered);
        EXPECT_EQ(p.type(), c.chosen);
        EXPECT_EQ(p.hostName(), c.host);
    }
}

TEST(ProxySetup, LogLineHidesThePassword)
{
    QNetworkProxy p(QNetworkProxy::HttpProxy, "proxy.school", 3128, "teacher", "s3cret");
    EXPECT_EQ(proxysetup::proxyLogLine(p),
        "Host: 'proxy.school'  /  Port: 3128  /  Type: HTTP  /  User Name: 'teacher'  /  Password: '***'");
    // An empty password is logged as empty quotes and a set one as three stars, so the log tells
    // whether there is a password but not its text or length.
    p.setPassword(QString());
    EXPECT_TRUE(proxysetup::proxyLogLine(p).endsWith("Password: ''"));
    EXPECT_EQ(proxysetup::proxyTypeName(QNetworkProxy::FtpCachingProxy), "Ftp-caching");
}

TEST_F(PrefsTest, TheSystemIsAskedAboutTheWebHostSetting)
{
    // The last row shows that a port in the setting is cut from the host. It does not reach the
    // query either, which asks for port 80 and "http" in all three rows.
    const struct
    {
        const char* setting; // null: none stored
        const char* asked;
    } rows[] = {
        {nullptr, "www.revavovivova.com"},
        {"updates.school.test", "updates.school.test"},
        {"127.0.0.1:4431", "127.0.0.1"},
    };
    for (const auto& row : rows) {
        if (row.setting)
            QSettings().setValue("WebServices/WebHost", QString::fromLatin1(row.setting));
        else
            QSettings().remove("WebServices/WebHost");
        const QNetworkProxyQuery query = proxysetup::systemProxyQuery();
        EXPECT_EQ(query.peerHostName(), QString::fromLatin1(row.asked));
        EXPECT_EQ(query.peerPort(), 80);
        EXPECT_EQ(query.protocolTag(), QStringLiteral("http"));
    }
    QSettings().remove("WebServices/WebHost");
}

TEST_F(PrefsTest, CustomProxyTakesItsPasswordFromTheStoreAndMovesTheOldOneThere)
{
    QSettings settings;
    settings.setValue("Proxy/ProxyChoice", 2);
    settings.setValue("Proxy/HostName", "proxy.school");
    settings.setValue("Proxy/Port", 3128);
    // This is the setting's own numbering: 2 gives an HTTP proxy below, while 2 in Qt's ProxyType
    // is NoProxy. The stored number cannot be cast to the enum.
    settings.setValue("Proxy/Type", 2);
    settings.setValue("Proxy/UserName", "teacher");
    // The old place of the password, in its scrambled form. One applyProxy call has to use it, put
    // it in the store and remove this key.
    settings.setValue("Proxy/Design", proxysetup::scrambleLegacyPassword("old pass"));
    settings.sync();

    MMemoryCredentialStore store;
    QNetworkAccessManager manager;
    proxysetup::applyProxy(&manager, store);
    EXPECT_EQ(manager.proxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(manager.proxy().hostName(), "proxy.school");
    EXPECT_EQ(manager.proxy().password(), "old pass");
    EXPECT_EQ(store.read(), "old pass");
    QSettings after;
    EXPECT_FALSE(after.contains("Proxy/Design"));
    // Settings changes may still wait in memory. Syncing first makes the raw bytes read below the
    // current state of the file.
    after.sync();
    QFile file(after.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("old pass"));

    // An undecodable old value still leaves the settings.
    after.setValue("Proxy/Design", QByteArray("%%%"));
    proxysetup::customProxy(store);
    EXPECT_FALSE(QSettings().contains("Proxy/Design"));
    // The unreadable value is dropped without being moved, so the good password already in the
    // store is not overwritten.
    EXPECT_EQ(store.read(), "old pass");

    // Choice 3 leaves the proxy alone; choice 1 with no system proxy uses none.
    QSettings().setValue("Proxy/ProxyChoice", 3);
    proxysetup::applyProxy(&manager, store);
    EXPECT_EQ(manager.proxy().hostName(), "proxy.school");
    // With the key gone the choice falls back to 1, the system's proxy. The function passed below
    // answers for the system with an empty list, so the result does not depend on the machine
    // running the test.
    QSettings().remove("Proxy/ProxyChoice");
    proxysetup::applyProxy(&manager, store, [] { return QList<QNetworkProxy>(); });
    EXPECT_EQ(manager.proxy().type(), QNetworkProxy::NoProxy);
}

} // namespace test_proxysetup
