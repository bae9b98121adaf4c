#include "mprograminfo.h"

#include "foundation/program/mversion.h"

#include <QCoreApplication>

namespace programinfo {

namespace {

// Files of the editions before the "zt-" extensions.
const char* const kLegacyExtension = "qmr";

} // namespace

QString subjectName()
{
    return QCoreApplication::translate("ProgramInfo", "Vaz-Ozovaza");
}

QString saveFilter()
{
    return QStringLiteral("%1 (*.%2)").arg(displayName(), documentExtension());
}

QString openFilter()
{
    const QString patterns
        = QStringLiteral("*.%1 *.%2").arg(documentExtension(), QString::fromLatin1(kLegacyExtension));
    return QStringLiteral("%1 (%2);;%3 (%2);;%4 (*.*)")
        .arg(displayName(), patterns, QCoreApplication::translate("ProgramInfo", "All Reva Vovivova files"),
            QCoreApplication::translate("MainWindow", "All files"));
}

QString versionText()
{
    return QString::fromLatin1(programVersion().print(2).constData());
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
