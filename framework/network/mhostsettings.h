#pragma once
// The maker's web hosts, from the settings group "WebServices" ("WebHost", "DownloadHost") so that
// tests point them at a server of their own; a host may carry a port.  Below the clients and the
// dialogs, because the proxy query asks about the web host too.
#include <QString>

namespace hostsettings {

QString webHost();
QString downloadHost();

} // namespace hostsettings
