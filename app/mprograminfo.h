#pragma once
// The edition's identity: names, the document extension and the file-dialog filters.
#include <QString>

namespace programinfo {

inline QString organizationName()
{
    return QStringLiteral("Reva Vovivova");
}
inline QString displayName()
{
    return QStringLiteral("Duveri Raz-Iduzedo");
}
inline QString editionName()
{
    return QStringLiteral("Kelbor");
}
// Every file the main window writes carries this extension.
inline QString documentExtension()
{
    return QStringLiteral("zt-qmr");
}
QString saveFilter();
QString openFilter();
QString versionText();

} // namespace programinfo
