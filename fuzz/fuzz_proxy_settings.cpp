// Reads arbitrary bytes as the teacher's settings file and sets up the proxy from its group
// "Proxy", as the program does at start and after the proxy dialog: the custom proxy, the system's
// (from a list given here, not the machine's), and none.  An old scrambled password must reach the
// credential store as it was stored, leave the settings file, and never appear in the log line.
//
// Started with --write-seeds=<folder>, it writes the seeds of corpus/proxy_settings: each choice,
// a custom proxy with an old scrambled password, and broken values of every key.
#include "framework/network/mcredentialstore.h"
#include "framework/network/mproxysetup.h"
#include "fuzzseeds.h"

#include "foundation/program/mlogfile.h"

#include "settingsinput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSettings>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

QList<QNetworkProxy> offeredBySystem()
{
    return {QNetworkProxy(QNetworkProxy::HttpCachingProxy, QStringLiteral("cache.example.test"), 3128),
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.example.test"), 8080)};
}

bool writeSeeds(const QString& folder)
{
    auto write = [&folder](const char* name, const QByteArray& bytes) {
        return fuzzseeds::writeSeed(folder, QString::fromLatin1(name), bytes);
    };
    const QByteArray scrambled = proxysetup::scrambleLegacyPassword(QStringLiteral("s3cret \u00e9t\u00e9"));
    return write("none", "[Proxy]\nProxyChoice=0\n") && write("system", "[Proxy]\nProxyChoice=1\n")
        && write("custom",
            "[Proxy]\nProxyChoice=2\nHostName=proxy.school.test\nPort=3128\nType=1\nUserName=teacher\n")
        && write("custom-old-password",
            "[Proxy]\nProxyChoice=2\nHostName=10.0.0.8\nPort=1080\nType=0\nUserName=t\nDesign=" + scrambled
                + "\n")
        && write("broken",
            "[Proxy]\nProxyChoice=2147483647\nHostName=@ByteArray(\\0)\nPort=-70000\nType=x\n"
            "UserName=\"a, b\"\nDesign=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x1\\0\\0)\n"
            "[WebServices]\nWebHost=[::1]:99999\n");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    programLog()->path = CString("/dev/null");
    fuzzsettings::install();
    fuzzseeds::writeSeedsIfAsked(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    fuzzsettings::write(input);
    QString legacy;
    {
        QSettings settings;
        if (settings.contains(QStringLiteral("Proxy/Design")))
            legacy = proxysetup::unscrambleLegacyPassword(
                settings.value(QStringLiteral("Proxy/Design")).toByteArray());
    }
    (void)proxysetup::systemProxyQuery();

    MMemoryCredentialStore store;
    store.store(QStringLiteral("kept"));
    const QNetworkProxy custom = proxysetup::customProxy(store);
    if (QSettings().contains(QStringLiteral("Proxy/Design")))
        fail("the old scrambled password stayed in the settings file");
    if (!legacy.isEmpty()) {
        if (store.read() != legacy || custom.password() != legacy)
            fail("the old password did not reach the credential store as it was stored");
        if (proxysetup::unscrambleLegacyPassword(proxysetup::scrambleLegacyPassword(legacy)) != legacy)
            fail("the old scrambling does not undo itself");
    } else if (store.read() != QLatin1String("kept")) {
        fail("a value that is no old password replaced the stored one");
    }
    const QString line = proxysetup::proxyLogLine(custom);
    if (!custom.password().isEmpty() && !line.endsWith(QLatin1String("Password: '***'")))
        fail("the log line shows the password");

    QNetworkAccessManager manager;
    proxysetup::applyProxy(&manager, store, offeredBySystem);
    const QNetworkProxy::ProxyType type = manager.proxy().type();
    if (type == QNetworkProxy::HttpCachingProxy || type == QNetworkProxy::FtpCachingProxy)
        fail("a caching proxy was chosen");
    return 0;
}
