#include "mprograminfo.h"

#include <QCoreApplication>

namespace programinfo {

QString saveFilter()
{
    return QStringLiteral("%1 (*.%2)").arg(displayName(), documentExtension());
}

QString openFilter()
{
    return QStringLiteral("%1 (*.%2 *.zt-*);;%3 (*)")
        .arg(displayName(), documentExtension(), QCoreApplication::translate("MainWindow", "All files"));
}

QString versionText()
{
    return QStringLiteral("1.0");
}

QUrl makerWebAddress(const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("www.revavovivova.com"));
    url.setPath(path);
    return url;
}

QUrl assessmentServiceAddress()
{
    return QUrl(QStringLiteral("https://www.durorevoz.com/"));
}

} // namespace programinfo
