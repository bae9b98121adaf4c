#pragma once
// A main window over its own document, with settings in a private folder and prompts answered
// from a script.
#include "app/mainwindow.h"
#include "app/mapplicationstate.h"
#include "app/muserprompts.h"

#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "framework/mpreferences.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace shelltest {

struct ScriptedPrompts : MUserPrompts
{
    struct Log
    {
        QStringList asked;
        QStringList informed;
        std::deque<QMessageBox::StandardButton> answers;
        std::deque<QString> files;
        // The folder each file dialog started in.
        QStringList folders;
        // The box of every question asked.
        QList<QMessageBox::Icon> icons;
        // Answers a set's options in place of its dialog; unset, the dialog runs.
        std::function<int(MGenerator&, bool, bool, int, const CString&)> editSet;
    };
    explicit ScriptedPrompts(std::shared_ptr<Log> log)
        : log(std::move(log))
    {
    }
    QMessageBox::StandardButton ask(QWidget*, const QString& title, const QString& text,
        QMessageBox::StandardButtons, QMessageBox::Icon icon) override
    {
        log->asked << title + QStringLiteral(": ") + text;
        log->icons << icon;
        if (log->answers.empty())
            return QMessageBox::Cancel;
        const QMessageBox::StandardButton b = log->answers.front();
        log->answers.pop_front();
        return b;
    }
    void inform(QWidget*, const QString& title, const QString& text) override
    {
        log->informed << title + QStringLiteral(": ") + text;
    }
    QString nextFile()
    {
        if (log->files.empty())
            return QString();
        const QString f = log->files.front();
        log->files.pop_front();
        return f;
    }
    QString openFileName(QWidget*, const QString&, const QString& folder, const QString&) override
    {
        log->folders << folder;
        return nextFile();
    }
    QStringList openFileNames(QWidget*, const QString&, const QString& folder, const QString&) override
    {
        log->folders << folder;
        QStringList out;
        while (!log->files.empty())
            out << nextFile();
        return out;
    }
    QString saveFileName(
        QWidget*, const QString&, const QString& folder, const QString&, const QString&) override
    {
        log->folders << folder;
        return nextFile();
    }
    int editSet(
        MGenerator& set, bool editing, bool showContinue, int quantity, const CString& continueText) override
    {
        if (!log->editSet)
            return MUserPrompts::editSet(set, editing, showContinue, quantity, continueText);
        return log->editSet(set, editing, showContinue, quantity, continueText);
    }
    std::shared_ptr<Log> log;
};

class ShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        // The window's counted texts take their English plural forms from it, as in the program.
        static const bool translated = loadTranslator(QStringLiteral("common_en"));
        ASSERT_TRUE(translated);
        QCoreApplication::setOrganizationName(QStringLiteral("Reva Vovivova Tests"));
        QCoreApplication::setApplicationName(QStringLiteral("Shell"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QSettings().clear();
        preferences().setDefaults();
        preferences().setWarnOnHeadingClick(0);
        // No test reaches the maker's hosts: the start-up checks are off unless a test turns them
        // on, and the hosts name a closed port of this machine.
        preferences().AutoCheckForUpdates = 0;
        preferences().ShowNotifications = 0;
        QSettings().setValue(QStringLiteral("WebServices/WebHost"), QStringLiteral("127.0.0.1:9"));
        QSettings().setValue(QStringLiteral("WebServices/DownloadHost"), QStringLiteral("127.0.0.1:9"));
        QSettings().setValue(QStringLiteral("WebServices/NotificationsHost"), QStringLiteral("127.0.0.1:9"));
        document = std::make_unique<MDocument>();
        document->resetToNew();
        document->setModified(false);
        makeWindow();
    }
    void TearDown() override
    {
        window.reset();
        document.reset();
        preferences().setDefaults();
    }
    void makeWindow()
    {
        window.reset();
        window = std::make_unique<MainWindow>(document.get());
        prompts = std::make_shared<ScriptedPrompts::Log>();
        window->setPrompts(std::make_unique<ScriptedPrompts>(prompts));
    }

    QTemporaryDir settingsDir;
    std::unique_ptr<MDocument> document;
    std::unique_ptr<MainWindow> window;
    std::shared_ptr<ScriptedPrompts::Log> prompts;
};

} // namespace shelltest
