#pragma once
// The edition's identity: names, the document extension and the file-dialog filters.
#include "foundation/program/mversion.h"
#include "foundation/text/cstring.h"

#include <QJsonObject>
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

// The record of what this program is, filled once at start-up and only read afterwards.
class ProgramInfo
{
public:
    ProgramInfo();

    // Version and edition, then the application's organisation, name and domain, which locate the
    // settings and the data folder: before anything reads the settings.
    void setIdentity();
    void setVersion();
    // Names, extension and update file of the edition, then both file-dialog filters.  A code
    // outside the table gives "Unknown product".
    void setEdition(int editionCode);
    // The edition's two letters; empty for an unknown edition.
    CString productCode() const;
    // What the assessment service is told about the program ("OS", "Product", "ProductVer").
    QJsonObject productJson() const;
    static QString tr(const char* text);

    qint32 editionCode = 0;
    CString productNameRaw;
    QString productName;
    CString shortNameRaw;
    QString shortName;
    MVersion version {0, 0, 0, 1};
    QString openFilter;
    QString saveFilter;
    QString extension;
    QString updateFilePath;
    QString updatePage;
};
