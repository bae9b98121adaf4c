/*
 * Chooses the proxy from the settings and sets it on a network manager. applyProxy does this in
 * one go and may wait for the credential store, while applyInstalledProxyLater lets the store hand
 * over the password afterwards. Both first move a password left in the old scrambled form from the
 * settings into the store. The installed variants work on the manager and store given to install,
 * which are held as plain pointers.
 */
#include "framework/network/mproxysetup.h"

#include "framework/network/mhostsettings.h"

#include "foundation/program/mlogfile.h"
#include "foundation/text/cstring.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QPointer>
#include <QSettings>

namespace {

void logLine(const QString& text)
{
    // Outside text goes in as text, never as a format.
    if (MLogFile* log = programLog())
        log->add(MLogFile::Information, CString(text), false);
}

} // namespace

namespace proxysetup {

QNetworkProxy chooseSystemProxy(const QList<QNetworkProxy>& offered)
{
    // The type outweighs the place in the list: from HTTP, SOCKS5 the second is taken. Among
    // proxies of one type the first offered wins, and an empty list gives no proxy.
    for (QNetworkProxy::ProxyType type : {QNetworkProxy::Socks5Proxy, QNetworkProxy::HttpProxy}) {
        for (const QNetworkProxy& p : offered) {
            if (p.type() == type)
                return p;
        }
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

QNetworkProxyQuery systemProxyQuery()
{
    // The host may carry a port for tests; the proxy is the one for plain web requests to it.
    const QString host = hostsettings::webHost().section(QLatin1Char(':'), 0, 0);
    // A setting of "localhost:8080" asks about localhost on port 80.
    return QNetworkProxyQuery(host, 80, QStringLiteral("http"));
}

QNetworkProxy systemProxy()
{
    const QNetworkProxyQuery query = systemProxyQuery();
    return chooseSystemProxy(QNetworkProxyFactory::systemProxyForQuery(query));
}

namespace {
// The old releases' own scrambling: each byte XOR a rolling key, the whole in base 64.
constexpr quint8 kLegacySeed = 0xA7;
// The key grows by this much per byte and wraps at 256: 0xA7, 0xE4, 0x21 and so on.
constexpr quint8 kLegacyStep = 0x3D;
} // namespace

// For "ab" the bytes 0x61 and 0x62 become 0xC6 and 0x86, stored as "xoY=". XOR undoes itself, so
// unscrambling runs the same loop with the same key sequence.
QByteArray scrambleLegacyPassword(const QString& password)
{
    QByteArray bytes = password.toUtf8();
    quint8 key = kLegacySeed;
    for (char& c : bytes) {
        c = char(quint8(c) ^ key);
        key = quint8(key + kLegacyStep);
    }
    return bytes.toBase64();
}

QString unscrambleLegacyPassword(const QByteArray& stored)
{
    // Strict decoding refuses a value with characters outside base 64, where the default would
    // skip them and yield a wrong password.
    const auto decoded = QByteArray::fromBase64Encoding(stored, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    QByteArray bytes = *decoded;
    quint8 key = kLegacySeed;
    for (char& c : bytes) {
        c = char(quint8(c) ^ key);
        key = quint8(key + kLegacyStep);
    }
    return QString::fromUtf8(bytes);
}

namespace {

// The old scrambled password, taken out of the settings (empty when there is none or it cannot
// be read): the caller moves it into the store.
QString takeLegacyPassword()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Proxy"));
    if (!settings.contains(QStringLiteral("Design")))
        return QString();
    // Read before the fillers below replace it; a value that cannot be decoded is still removed
    // and gives an empty text.
    const QString legacy = unscrambleLegacyPassword(settings.value(QStringLiteral("Design")).toByteArray());
    // Overwritten before removal, so the old value does not linger in the file's free space.
    for (const char* filler : {"XXXXXXXXXXXXXXXXXXXXXXXX", "000000000000000000000000"}) {
        settings.setValue(QStringLiteral("Design"), QByteArray(filler));
        settings.sync();
    }
    settings.remove(QStringLiteral("Design"));
    return legacy;
}

// The custom proxy as the settings give it, without its password.
QNetworkProxy customProxySettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Proxy"));
    const QString host = settings.value(QStringLiteral("HostName")).toString();
    const quint16 port = quint16(settings.value(QStringLiteral("Port"), 0).toUInt());
    const int type = settings.value(QStringLiteral("Type"), 0).toInt();
    const QString user = settings.value(QStringLiteral("UserName")).toString();
    // A missing type reads as 0 and so means SOCKS5; any other number means HTTP.
    return QNetworkProxy(type == 0 ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, host, port, user);
}

void useCustomProxy(QNetworkAccessManager* manager, const QNetworkProxy& proxy)
{
    logLine(QStringLiteral("Using a custom proxy"));
    logLine(proxyLogLine(proxy));
    manager->setProxy(proxy);
}

int proxyChoice()
{
    // Without a stored choice the system's proxy is used.
    return QSettings().value(QStringLiteral("Proxy/ProxyChoice"), 1).toInt();
}

} // namespace

QNetworkProxy customProxy(MCredentialStore& store)
{
    // This must come before store.read() below, so that a password just moved is the one the proxy
    // gets. Later calls find no old value and only read.
    const QString legacy = takeLegacyPassword();
    if (!legacy.isEmpty())
        store.store(legacy);
    QNetworkProxy proxy = customProxySettings();
    proxy.setPassword(store.read());
    return proxy;
}

QString proxyTypeName(QNetworkProxy::ProxyType type)
{
    switch (type) {
    case QNetworkProxy::Socks5Proxy:
        return QStringLiteral("SOCKS5");
    case QNetworkProxy::HttpProxy:
        return QStringLiteral("HTTP");
    case QNetworkProxy::HttpCachingProxy:
        return QStringLiteral("Http-caching");
    case QNetworkProxy::FtpCachingProxy:
        return QStringLiteral("Ftp-caching");
    case QNetworkProxy::DefaultProxy:
        return QStringLiteral("Default");
    case QNetworkProxy::NoProxy:
        return QStringLiteral("None");
    }
    // Reached only by a value outside the listed types; with no default in the switch, a compiler
    // can point out a type left unhandled.
    return QStringLiteral("Unknown");
}

QString proxyLogLine(const QNetworkProxy& proxy)
{
    return QStringLiteral("Host: '%1'  /  Port: %2  /  Type: %3  /  User Name: '%4'  /  Password: '%5'")
        .arg(proxy.hostName())
        .arg(proxy.port())
        .arg(proxyTypeName(proxy.type()), proxy.user(),
            proxy.password().isEmpty() ? QString() : QStringLiteral("***"));
}

void applyProxy(QNetworkAccessManager* manager, MCredentialStore& store,
    const std::function<QList<QNetworkProxy>()>& system)
{
    switch (proxyChoice()) {
    case 0:
        logLine(QStringLiteral("Proxy selection: None"));
        manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        break;
    case 1: {
        // An empty function means the real system is asked; a given one supplies the list instead.
        const QNetworkProxy proxy = system ? chooseSystemProxy(system()) : systemProxy();
        if (proxy.type() == QNetworkProxy::NoProxy) {
            manager->setProxy(proxy);
            logLine(QStringLiteral("No system proxy detected.  Not using a proxy"));
        } else {
            logLine(QStringLiteral("Using the system proxy"));
            logLine(proxyLogLine(proxy));
            manager->setProxy(proxy);
        }
        break;
    }
    case 2:
        // This can block for the store's time limit, since customProxy reads the password
        // synchronously.
        useCustomProxy(manager, customProxy(store));
        break;
    // An unknown choice leaves the manager's present proxy in place and logs nothing.
    default:
        break;
    }
}

namespace {
QNetworkAccessManager* g_manager = nullptr;
MCredentialStore* g_store = nullptr;
} // namespace

void install(QNetworkAccessManager* manager, MCredentialStore* store)
{
    // Neither pointer is watched here, so both objects must outlive their use or be replaced by
    // another install call; a null store brings back the memory one.
    g_manager = manager;
    g_store = store;
}

MCredentialStore& credentialStore()
{
    // Static, so a password stored through one call is still there for the next.
    static MMemoryCredentialStore memory;
    return g_store ? *g_store : memory;
}

void applyInstalledProxy(const std::function<QList<QNetworkProxy>()>& system)
{
    if (g_manager)
        applyProxy(g_manager, credentialStore(), system);
}

void applyInstalledProxyLater(
    std::function<void()> ready, const std::function<QList<QNetworkProxy>()>& system)
{
    // Only the custom proxy needs a password, so the other choices are applied and reported before
    // this returns.
    if (!g_manager || proxyChoice() != 2) {
        applyInstalledProxy(system);
        if (ready)
            ready();
        return;
    }
    // Until the password comes the manager keeps the proxy it had.
    const QNetworkProxy proxy = customProxySettings();
    // Becomes null if the manager is destroyed while the store is still working; apply then does
    // nothing, and ready is not called.
    QPointer<QNetworkAccessManager> manager(g_manager);
    auto apply = [manager, proxy, ready](const QString& password) {
        if (!manager)
            return;
        QNetworkProxy withPassword(proxy);
        withPassword.setPassword(password);
        useCustomProxy(manager, withPassword);
        if (ready)
            ready();
    };
    // An old release's password is known already: it is used once the store keeps it.
    const QString legacy = takeLegacyPassword();
    if (!legacy.isEmpty()) {
        // The password is captured by value and used directly, without reading it back, so it
        // applies even if the store had to keep it in memory.
        credentialStore().storeLater(g_manager, legacy, [apply, legacy] { apply(legacy); });
        return;
    }
    // With a store that answers at once, apply and ready run before this call returns.
    credentialStore().readLater(g_manager, apply);
}

} // namespace proxysetup
