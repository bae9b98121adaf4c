#pragma once
// MApplicationState: the one process-wide object that owns the program's long-lived services.
// It is made on first use (never as a plain global), so static initialisers in other files may log
// safely; it lives until exit, when it releases the class registry's map.  Later services (document,
// preferences, network) become members here.
#include "foundation/mlogfile.h"

class MApplicationState
{
public:
    static MApplicationState& instance();

    MLogFile& logFile() { return m_log; }

    // Start-up step of the log: points it at "debug.log" in the writable per-user data folder
    // (created when missing) and routes Qt's messages into it.  Needs the organisation and
    // application names to be set first, since they decide the folder.
    void startLogging();

    MApplicationState(const MApplicationState&) = delete;
    MApplicationState& operator=(const MApplicationState&) = delete;

private:
    MApplicationState();
    ~MApplicationState();

    MLogFile m_log;
};

inline MApplicationState& applicationState()
{
    return MApplicationState::instance();
}

// The program-wide log; null once the application state has been destroyed at exit, so that code
// run by later exit handlers may still call MLogFile::addFormatted(programLog(), ...).
MLogFile* programLog();

// The path startLogging() gives the log: the data folder, a '/' when it lacks one, "debug.log".
QString programLogPath();
