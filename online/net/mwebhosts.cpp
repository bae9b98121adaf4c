/*
 * Supplies the hosts, page addresses and self-descriptions used for web requests, and holds the
 * one network manager that callers share. The manager sits behind installedManager(), which
 * setNetworkManager() fills and networkManager() reads or, when empty, fills itself.
 */
#include "online/net/mwebhosts.h"

#include "framework/network/mhostsettings.h"

#include "foundation/program/mhelp.h"
#include "foundation/program/mversion.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSysInfo>

namespace webhosts {

namespace {

QPointer<QNetworkAccessManager>& installedManager()
{
    // The QPointer becomes null when the manager is destroyed, so networkManager() then makes a
    // new one instead of returning a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

} // namespace

QString webHost()
{
    return hostsettings::webHost();
}

QString downloadHost()
{
    return hostsettings::downloadHost();
}

QUrl webHostUrl(const QString& path)
{
    return QUrl(QStringLiteral("http://") + webHost() + path, QUrl::TolerantMode);
}

QString updateFilePath()
{
    return QStringLiteral("/updates/ROZ-U.txt");
}

QUrl updatePageUrl()
{
    QUrl url = webHostUrl(QStringLiteral("/update/zedodorediderevi.html"));
    // webHostUrl() builds an http address, and a page opened in the browser does not pass through
    // the request helper, so https is set here.
    url.setScheme(QStringLiteral("https"));
    return url;
}

void openUpdatePage()
{
    openWebAddress(updatePageUrl());
}

QString userAgent(const QString& role)
{
    return QStringLiteral("%1 for %2 (%3 v%4 %5)")
        .arg(role, QCoreApplication::applicationName(), QStringLiteral("Kelbor"),
            QString::fromLatin1(programVersion().print(2).constData()), QSysInfo::kernelType());
}

QString installationText()
{
    return QStringLiteral("Kelbor %1").arg(QSysInfo::kernelType());
}

QNetworkAccessManager* networkManager()
{
    QPointer<QNetworkAccessManager>& manager = installedManager();
    // The fallback is a child of the application object and is destroyed with it.
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

void setNetworkManager(QNetworkAccessManager* manager)
{
    installedManager() = manager;
}

} // namespace webhosts
