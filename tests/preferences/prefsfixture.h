#pragma once
// Preferences tests run on a settings file of their own, in a folder removed afterwards, with the
// process record at its defaults before and after.
#include "framework/mpreferences.h"

#include <QCoreApplication>
#include <QDate>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class PrefsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("Reva Vovivova Tests"));
        QCoreApplication::setApplicationName(QStringLiteral("Preferences"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QSettings().clear();
        MPreferences::setDefaultSubtitle(QStringLiteral("Vaz-Ozovaza"));
        preferences().setDefaults();
    }
    void TearDown() override { preferences().setDefaults(); }

    QTemporaryDir settingsDir;
};

// A setting's value in one record, as text, so rows of every type compare alike.
inline QString settingValueText(const MPreferences& p, const MPreferences::Setting& s)
{
    using Type = MPreferences::SettingType;
    switch (s.type) {
    case Type::Number:
    case Type::Flag:
    case Type::Bool:
        return QString::number(p.*s.number);
    case Type::Margin:
        return QString::number(p.Margins.*s.margin);
    case Type::Hundredths:
        return QString::number(p.*s.real, 'g', 17);
    case Type::Text:
        return (p.*s.text).toQString();
    case Type::Date:
        return (p.*s.date).toString(Qt::ISODate);
    }
    return QString();
}
