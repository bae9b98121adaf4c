/*
 * Turns the proxy choice kept in QSettings into a QNetworkProxy and sets it on a network access
 * manager, while the custom proxy's password lives apart in a credential store. install() records
 * the manager and the store, and applyInstalledProxy() passes them to applyProxy(), which picks no
 * proxy, the system's or the custom one and logs the choice. The store is the desktop keychain
 * where the build has it, with memory to fall back on, and memory alone otherwise. Reading the
 * custom proxy also moves a password left in the old settings format into the store.
 */
#include "preferences/mproxysetup.h"

#include "foundation/program/mlogfile.h"
#include "foundation/text/cstring.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QSettings>
#include <QTimer>

#ifdef KELBOR_HAVE_KEYCHAIN
#include <qt5keychain/keychain.h>
#endif

namespace {

const char* const kService = "Duveri Raz-Iduzedo";
const char* const kProxyKey = "proxy-password";

void logLine(const QString& text)
{
    // Outside text goes in as text, never as a format.
    if (MLogFile* log = programLog())
        log->add(MLogFile::Information, CString(text), false);
}

#ifdef KELBOR_HAVE_KEYCHAIN
// Two flags turn this store to m_memory: m_failed for this entry alone, and storeAbsent() for
// every instance. Neither is ever cleared, so once either is set, read() and store() stay with
// memory until the program ends.
class MKeychainStore : public MCredentialStore
{
public:
    MKeychainStore(const QString& entry, const QString& what)
        : m_entry(entry)
        , m_what(what)
    {
    }

    QString read() override
    {
        if (m_failed || storeAbsent())
            return m_memory.read();
        QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
        // The job lives on the stack, so QKeychain must not delete it by itself after it finishes.
        job.setAutoDelete(false);
        job.setKey(m_entry);
        if (!run(job)) {
            // No entry is an empty password, not a broken store.
            if (job.error() == QKeychain::EntryNotFound)
                return QString();
            // Nothing has been put in m_memory yet at this point, since store() writes there only
            // after a failure. From here on both calls use it.
            fail();
            return m_memory.read();
        }
        return job.textData();
    }
    void store(const QString& secret) override
    {
        // A successful keychain write returns without touching memory. A failed one falls through,
        // so the secret can still be read back during this run.
        if (!m_failed && !storeAbsent()) {
            QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
            job.setAutoDelete(false);
            job.setKey(m_entry);
            job.setTextData(secret);
            if (run(job))
                return;
            fail();
        }
        m_memory.store(secret);
    }
    void remove() override
    {
        // The result is ignored, because deleting an entry that does not exist also ends in an
        // error. A timeout still marks the store absent through run(), and the copy in memory goes
        // in either case.
        if (!m_failed && !storeAbsent()) {
            QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
            job.setAutoDelete(false);
            job.setKey(m_entry);
            run(job);
        }
        m_memory.remove();
    }

private:
    // A store that did not answer once is the desktop's: the program's other entries do not wait
    // for it again in this run.
    static bool& storeAbsent()
    {
        static bool absent = false;
        return absent;
    }
    // Bounded: a store that does not answer within the time counts as absent.
    static bool run(QKeychain::Job& job)
    {
        // Makes the asynchronous job a blocking call by running a nested event loop, so other
        // events of the program are handled while the caller waits.
        QEventLoop loop;
        bool done = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
        // The loop is the timer's context, so a timer still pending when run() returns dies with
        // it.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        job.start();
        // A job may finish inside start(). A quit() sent before exec() has no effect, so entering
        // the loop then would wait the full five seconds for nothing.
        if (!done)
            loop.exec();
        // Only silence counts as absent for all entries; a job that answers with an error affects
        // its own entry alone, through fail().
        if (!done)
            storeAbsent() = true;
        return done && job.error() == QKeychain::NoError;
    }
    void fail()
    {
        m_failed = true;
        logLine(QStringLiteral("No credential store answered: %1 is kept for this run only.").arg(m_what));
    }

    QString m_entry;
    QString m_what;
    bool m_failed = false;
    MMemoryCredentialStore m_memory;
};
#endif

} // namespace

std::unique_ptr<MCredentialStore> makeDesktopCredentialStore()
{
    return makeDesktopCredentialStore(QString::fromLatin1(kProxyKey), QStringLiteral("the proxy password"));
}

std::unique_ptr<MCredentialStore> makeDesktopCredentialStore(const QString& entry, const QString& what)
{
#ifdef KELBOR_HAVE_KEYCHAIN
    // entry is the key under the common service name, while what appears only in the log line
    // written on failure.
    return std::make_unique<MKeychainStore>(entry, what);
#else
    Q_UNUSED(entry);
    Q_UNUSED(what);
    return std::make_unique<MMemoryCredentialStore>();
#endif
}

namespace proxysetup {

QNetworkProxy chooseSystemProxy(const QList<QNetworkProxy>& offered)
{
    // The type is the outer loop, so preference beats the order offered: HTTP followed by SOCKS5
    // gives the SOCKS5 one. An empty list, or one with only other types, gives NoProxy.
    for (QNetworkProxy::ProxyType type : {QNetworkProxy::Socks5Proxy, QNetworkProxy::HttpProxy}) {
        for (const QNetworkProxy& p : offered) {
            if (p.type() == type)
                return p;
        }
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

QNetworkProxy systemProxy()
{
    const QNetworkProxyQuery query(QStringLiteral("www.revavovivova.example"), 80, QStringLiteral("http"));
    return chooseSystemProxy(QNetworkProxyFactory::systemProxyForQuery(query));
}

namespace {
// The old releases' own scrambling: each byte XOR a rolling key, the whole in base 64.
constexpr quint8 kLegacySeed = 0xA7;
constexpr quint8 kLegacyStep = 0x3D;
} // namespace

// The key depends only on the byte's position: 0xA7, 0xE4, then 0x121 wrapped to 0x21. For "a",
// 0x61 XOR 0xA7 is 0xC6, stored as "xg==". XOR undoes itself, so the reverse function runs the
// same key sequence.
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
    // Malformed base 64 gives an empty string, which customProxy() takes as nothing to carry over.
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

QNetworkProxy customProxy(MCredentialStore& store)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Proxy"));
    const QString host = settings.value(QStringLiteral("HostName")).toString();
    const quint16 port = quint16(settings.value(QStringLiteral("Port"), 0).toUInt());
    const int type = settings.value(QStringLiteral("Type"), 0).toInt();
    const QString user = settings.value(QStringLiteral("UserName")).toString();
    if (settings.contains(QStringLiteral("Design"))) {
        const QString legacy
            = unscrambleLegacyPassword(settings.value(QStringLiteral("Design")).toByteArray());
        if (!legacy.isEmpty())
            store.store(legacy);
        // Overwritten before removal, so the old value does not linger in the file's free space.
        for (const char* filler : {"XXXXXXXXXXXXXXXXXXXXXXXX", "000000000000000000000000"}) {
            settings.setValue(QStringLiteral("Design"), QByteArray(filler));
            // Without a sync after each value, QSettings would keep only the last one in memory
            // and never write the earlier one out.
            settings.sync();
        }
        settings.remove(QStringLiteral("Design"));
    }
    // Read after the move above, so a password just carried over is used at once.
    const QString password = store.read();
    return QNetworkProxy(
        type == 0 ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, host, port, user, password);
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
    return QStringLiteral("Unknown");
}

QString proxyLogLine(const QNetworkProxy& proxy)
{
    // The last three values are filled in by one call, so a user name containing "%5" is not
    // expanded again. A password shows as three asterisks whatever its length.
    return QStringLiteral("Host: '%1'  /  Port: %2  /  Type: %3  /  User Name: '%4'  /  Password: '%5'")
        .arg(proxy.hostName())
        .arg(proxy.port())
        .arg(proxyTypeName(proxy.type()), proxy.user(),
            proxy.password().isEmpty() ? QString() : QStringLiteral("***"));
}

void applyProxy(QNetworkAccessManager* manager, MCredentialStore& store,
    const std::function<QList<QNetworkProxy>()>& system)
{
    // A missing setting means 1, the system proxy. A value other than 0, 1 or 2 leaves the
    // manager's proxy as it was.
    const int choice = QSettings().value(QStringLiteral("Proxy/ProxyChoice"), 1).toInt();
    switch (choice) {
    case 0:
        logLine(QStringLiteral("Proxy selection: None"));
        manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        break;
    case 1: {
        const QNetworkProxy proxy = system ? chooseSystemProxy(system()) : systemProxy();
        if (proxy.type() == QNetworkProxy::NoProxy) {
            // Set explicitly, since the manager may still hold a proxy from an earlier choice.
            manager->setProxy(proxy);
            logLine(QStringLiteral("No system proxy detected.  Not using a proxy"));
        } else {
            logLine(QStringLiteral("Using the system proxy"));
            logLine(proxyLogLine(proxy));
            manager->setProxy(proxy);
        }
        break;
    }
    case 2: {
        const QNetworkProxy proxy = customProxy(store);
        logLine(QStringLiteral("Using a custom proxy"));
        logLine(proxyLogLine(proxy));
        manager->setProxy(proxy);
        break;
    }
    default:
        break;
    }
}

namespace {
// Neither object is owned here: both must outlive their use or be replaced by another install(). A
// null manager makes applyInstalledProxy() do nothing, and a null store selects the fallback in
// credentialStore().
QNetworkAccessManager* g_manager = nullptr;
MCredentialStore* g_store = nullptr;
} // namespace

void install(QNetworkAccessManager* manager, MCredentialStore* store)
{
    g_manager = manager;
    g_store = store;
}

MCredentialStore& credentialStore()
{
    // Static, so that callers without an installed store share one object and a password stored in
    // one call is there in the next.
    static MMemoryCredentialStore memory;
    return g_store ? *g_store : memory;
}

void applyInstalledProxy(const std::function<QList<QNetworkProxy>()>& system)
{
    if (g_manager)
        applyProxy(g_manager, credentialStore(), system);
}

} // namespace proxysetup
