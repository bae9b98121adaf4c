#pragma once
// Which proxy the program's network traffic takes: none, the system's or the teacher's own, from
// the settings group "Proxy".  The custom proxy's password lives in the desktop credential store,
// or in memory for the run when no store answers; never in the settings file or the log.
#include "framework/network/mcredentialstore.h"

#include <QList>
#include <QNetworkProxy>
#include <QNetworkProxyQuery>
#include <QString>

#include <functional>

class QNetworkAccessManager;

namespace proxysetup {

// SOCKS5 first, then HTTP; otherwise no proxy.  Caching and default proxies are never chosen.
QNetworkProxy chooseSystemProxy(const QList<QNetworkProxy>& offered);
// An http request to the maker's web host (the setting), as the system is asked about it.
QNetworkProxyQuery systemProxyQuery();
QNetworkProxy systemProxy();
// From the settings and the store; an old scrambled "Design" value moves into the store once and
// leaves the settings, even when it cannot be read.
QNetworkProxy customProxy(MCredentialStore& store);
QString proxyTypeName(QNetworkProxy::ProxyType type);
// The password shows as "***" when there is one.
QString proxyLogLine(const QNetworkProxy& proxy);
// The old releases' scrambling undone; empty for a value that is not such a text.
QString unscrambleLegacyPassword(const QByteArray& stored);
QByteArray scrambleLegacyPassword(const QString& password);
// Applies "ProxyChoice" to the manager and logs the choice; system gives the system's list.
void applyProxy(QNetworkAccessManager* manager, MCredentialStore& store,
    const std::function<QList<QNetworkProxy>()>& system = nullptr);

// The program's one network manager and credential store, installed at start; neither is owned.
void install(QNetworkAccessManager* manager, MCredentialStore* store);
// The installed store, else one kept in memory for the run.
MCredentialStore& credentialStore();
// applyProxy on the installed manager; nothing when none is installed.
void applyInstalledProxy(const std::function<QList<QNetworkProxy>()>& system = nullptr);
// The same without waiting on the credential store: a custom proxy is applied when the store hands
// over its password, and ready runs once the manager has its proxy (at once for the other choices,
// and when none is installed; never when the manager is gone first).
void applyInstalledProxyLater(
    std::function<void()> ready, const std::function<QList<QNetworkProxy>()>& system = nullptr);

} // namespace proxysetup
