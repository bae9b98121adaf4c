/*
 * Supplies the program's names, file-dialog filters, web addresses and the product data in JSON
 * form. setIdentity() is the way in: it sets the version and edition code, setEdition() fills the
 * members from the matching table row, and Qt's application name is taken from them. Translated
 * members keep the language in force at that moment, so a translator has to be installed earlier;
 * subjectName() and openFilter() translate anew on each call.
 */
#include "mprograminfo.h"

#include "online/service/mdividointerface.h"

#include "foundation/program/mversion.h"
#include "framework/network/mhostsettings.h"

#include <QCoreApplication>
#include <QRegularExpression>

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

// The path must begin with a slash, since a URL with a host is invalid without it. The host is
// parsed as part of a whole address because QUrl::setHost() would not take a port: a host setting
// ending in :8080 yields port 8080.
QUrl makerWebAddress(const QString& path)
{
    // The host setting every other command honours; it may carry a port.
    QUrl url(QStringLiteral("https://") + hostsettings::webHost(), QUrl::TolerantMode);
    url.setScheme(QStringLiteral("https"));
    url.setPath(path);
    return url;
}

QUrl assessmentServiceAddress()
{
    QUrl url = MDividoInterface::homePage();
    url.setPath(QStringLiteral("/"));
    return url;
}

} // namespace programinfo

namespace {

// One row per edition of the family; this build carries its own edition only.
struct Edition
{
    int code;
    const char* productName;
    const char* shortName;
    const char* extension;
    // Without the dot, like the extension above. An empty string leaves the second pattern out of
    // the open filter; it must not be null, since setEdition() reads its first character.
    const char* legacyExtension;
    const char* updateFile;
    const char* updatePath;
    const char* productCode;
};

const Edition kEditions[] = {
    {1, "Duveri Raz-Iduzedo", "Vaz-Ozovaza", "zt-qmr", "qmr", "/updates/ROZ-U.txt", "/updates/roz.html",
        "VK"},
};

// Points into the static table, so the result stays valid for the whole run; null for an unknown
// code, which the callers turn into placeholder values.
const Edition* editionOf(int code)
{
    for (const Edition& e : kEditions)
        if (e.code == code)
            return &e;
    return nullptr;
}

QString platformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("Win");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("Mac");
#else
    return QStringLiteral("Linux");
#endif
}

} // namespace

ProgramInfo::ProgramInfo() = default;

QString ProgramInfo::tr(const char* text)
{
    return QCoreApplication::translate("ProgramInfo", text);
}

void ProgramInfo::setVersion()
{
    version = programVersion();
    editionCode = 1;
}

void ProgramInfo::setIdentity()
{
    setVersion();
    setEdition(editionCode);
    QCoreApplication::setOrganizationName(programinfo::organizationName());
    // The untranslated name, so the folders and settings Qt derives from it do not move when the
    // language changes.
    QCoreApplication::setApplicationName(QString::fromLatin1(productNameRaw.constData()));
    QCoreApplication::setOrganizationDomain(QStringLiteral("revavovivova.com"));
}

// An unknown code still fills the members: zt-err as the extension, empty update addresses.
void ProgramInfo::setEdition(int code)
{
    editionCode = code;
    const Edition* e = editionOf(code);
    productNameRaw = CString(e ? e->productName : "Unknown product");
    shortNameRaw = CString(e ? e->shortName : "Unknown product");
    productName = tr(productNameRaw.constData());
    shortName = tr(shortNameRaw.constData());
    extension = QString::fromLatin1(e ? e->extension : "zt-err");
    updateFilePath = e ? QString::fromLatin1(e->updateFile) : QString();
    updatePage = e ? programinfo::makerWebAddress(QString::fromLatin1(e->updatePath)).toString() : QString();

    auto saveOf = [](const Edition& other) {
        return QStringLiteral("%1 (*.%2)").arg(tr(other.productName), QString::fromLatin1(other.extension));
    };
    saveFilter = QStringLiteral("%1 (*.%2)").arg(productName, extension);
    QString open = productName + QStringLiteral(" (*.") + extension;
    if (e && *e->legacyExtension)
        open += QStringLiteral(" *.") + QString::fromLatin1(e->legacyExtension);
    open += QLatin1Char(')');
    for (const Edition& other : kEditions)
        if (other.code != code)
            open += QStringLiteral(";;") + saveOf(other);
    // Every pattern so far, for the entry that opens any file of the maker's programs.
    QStringList patterns;
    static const QRegularExpression pattern(QStringLiteral("\\*\\.[^ ()]+"));
    // Runs before "(*.*)" is added, as the expression would pick that up too and the entry would
    // then show every file. For code 1 it collects *.zt-qmr and *.qmr.
    auto it = pattern.globalMatch(open);
    while (it.hasNext())
        patterns << it.next().captured();
    open += QStringLiteral(";;") + tr("All Reva Vovivova files") + QStringLiteral(" (") + patterns.join(' ')
        + QLatin1Char(')');
    open += QStringLiteral(";;") + tr("All files") + QStringLiteral(" (*.*)");
    openFilter = open;
}

CString ProgramInfo::productCode() const
{
    const Edition* e = editionOf(editionCode);
    return CString(e ? e->productCode : "");
}

QJsonObject ProgramInfo::productJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("OS"), platformName());
    // Two characters at most: VK goes in whole, and an unknown edition gives an empty text.
    json.insert(QStringLiteral("Product"), QString::fromLatin1(productCode().constData()).left(2));
    json.insert(QStringLiteral("ProductVer"), version.asInteger());
    return json;
}
