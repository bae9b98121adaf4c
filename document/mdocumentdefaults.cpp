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
    QSettings settings(QStringLiteral("Reva Vovivova"), QStringLiteral("Duveri Raz-Iduzedo"));
    settings.beginGroup(QStringLiteral("Defaults"));
    settings.setValue(QStringLiteral("ShowReadOnlyNotice"), showReadOnlyNotice);
    settings.setValue(QStringLiteral("PageNum"), pageNumbers);
    settings.setValue(QStringLiteral("TightLayout"), tightLayout);
    settings.endGroup();
}
