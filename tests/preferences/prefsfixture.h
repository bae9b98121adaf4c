#pragma once
// Preferences tests run on a settings file of their own, in a folder removed afterwards, with the
// process record at its defaults before and after.
#include "framework/mpreferences.h"

#include <QCoreApplication>
#include <QSettings>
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
