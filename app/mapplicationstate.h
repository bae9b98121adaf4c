#pragma once
// MApplicationState: the one process-wide object that holds the program's long-lived services for the
// whole run.  Made on first use; the services it holds arrive with their subsystems (the document,
// the preferences, the network).
#include "mprograminfo.h"

#include "foundation/program/mlogfile.h"

#include <QString>
#include <QStringList>

class MUserPrompts;
class QWidget;

class MApplicationState
{
public:
    static MApplicationState& instance();

    MLogFile& logFile() { return *programLog(); }
    // What this program is; filled by ProgramInfo::setIdentity at the very start.
    ProgramInfo& identity() { return m_identity; }

    // The start-up of the program's services, in order: the per-thread random sequence of the
    // user-interface thread, the preferences, then the log in the per-user data folder.  Needs the
    // organisation and application names to be set first, since they decide the folder.
    void startServices();
    // The teacher's preferences as the last run saved them, over the defaults.  Part of
    // startServices(); the window saves them again when it closes.
    void loadPreferences();
    // What the last loadPreferences() found unusable and changed, one line each (empty when all
    // was read as stored).
    const QStringList& preferencesChanges() const { return m_preferencesChanges; }
    // Tells the teacher, once, over parent, which settings were changed, and logs it.
    void reportPreferencesChanges(QWidget* parent, MUserPrompts& prompts);
    // The first lines of every run's log: the program and its version, the system, and the Qt the
    // program was built with and runs on.
    void logBanner();
    // The SSL library the network parts will use, or a warning that there is none.
    void logSslSupport();
    // Writes a tiny picture once, so the image plug-ins are loaded before the first question needs
    // them.
    void encodeBlankPng();

    MApplicationState(const MApplicationState&) = delete;
    MApplicationState& operator=(const MApplicationState&) = delete;

private:
    MApplicationState() = default;
    ~MApplicationState() = default;

    ProgramInfo m_identity;
    QStringList m_preferencesChanges;
};

// Installs the named translation of ":/Lang/" (the English plural forms, "common_en"); false, and
// nothing installed, when it cannot be loaded.
bool loadTranslator(const QString& name);

inline MApplicationState& applicationState()
{
    return MApplicationState::instance();
}
