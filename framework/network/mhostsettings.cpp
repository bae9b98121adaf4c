/*
 * Looks up each host in the settings afresh on every call, trims it, and falls back to the
 * built-in name when the setting is missing or blank.
 */
#include "framework/network/mhostsettings.h"

#include <QSettings>

namespace hostsettings {

namespace {

QString hostSetting(const char* key, const char* builtIn)
{
    const QString host = QSettings().value(QStringLiteral("WebServices/") + QLatin1String(key)).toString();
    return host.trimmed().isEmpty() ? QString::fromLatin1(builtIn) : host.trimmed();
}

} // namespace

QString webHost()
{
    return hostSetting("WebHost", "www.revavovivova.com");
}

QString downloadHost()
{
    return hostSetting("DownloadHost", "download.revavovivova.com");
}

} // namespace hostsettings
