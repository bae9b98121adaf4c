#pragma once
// The edition's identity: names, the document extension and the file-dialog filters.
#include <QString>
#include <QUrl>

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
// The subject of this edition, translated: the default subtitle of a new heading.
QString subjectName();
QString saveFilter();
// This edition's files (current and old extension), every file of the maker's programs, all files.
QString openFilter();
// The program's version with two parts, as the log gives it ("2.55").
QString versionText();
// A page on the maker's web host ("https://" host path).
QUrl makerWebAddress(const QString& path);
// The assessment service's own site.
QUrl assessmentServiceAddress();

} // namespace programinfo
