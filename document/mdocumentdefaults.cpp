#include "document/mdocumentdefaults.h"

#include <QCoreApplication>
#include <QSettings>

MDocumentDefaults& MDocumentDefaults::instance()
{
    static MDocumentDefaults defaults;
    return defaults;
}

MHeading MDocumentDefaults::defaultHeading()
{
    MHeading heading;
    heading.nameLabel = CString(QCoreApplication::translate("Assignment heading", "Name"));
    heading.dateLabel = CString(QCoreApplication::translate("Assignment heading", "Date"));
    heading.periodLabel = CString(QCoreApplication::translate("Assignment heading", "Period"));
    heading.includeName = true;
    heading.includeDate = true;
    heading.includePeriod = true;
    heading.version = 1;
    return heading;
}

void MDocumentDefaults::reset()
{
    const int saves = saveCount;
    *this = MDocumentDefaults();
    saveCount = saves;
}

void MDocumentDefaults::save()
{
    ++saveCount;
    // The program's own settings, beside the framework's preferences in the same group.
    QSettings settings;
    settings.beginGroup(QStringLiteral("Defaults"));
    settings.setValue(QStringLiteral("ShowReadOnlyNotice"), int(showReadOnlyNotice));
    settings.setValue(QStringLiteral("PageNum"), int(pageNumbers));
    settings.setValue(QStringLiteral("TightLayout"), tightLayout);
    settings.endGroup();
}

void MDocumentDefaults::load()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Defaults"));
    // toBool reads both 0/1 and true/false, which earlier runs wrote.
    showReadOnlyNotice = settings.value(QStringLiteral("ShowReadOnlyNotice"), showReadOnlyNotice).toBool();
    pageNumbers = settings.value(QStringLiteral("PageNum"), pageNumbers).toBool();
    tightLayout = settings.value(QStringLiteral("TightLayout"), tightLayout).toBool();
    settings.endGroup();
}
