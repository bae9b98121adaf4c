#pragma once
// MApplicationState: the one process-wide object that holds the program's long-lived services for the
// whole run.  Made on first use; the services it holds arrive with their subsystems (the document,
// the preferences, the network).
#include "foundation/program/mlogfile.h"

class MApplicationState
{
public:
    static MApplicationState& instance();

    MLogFile& logFile() { return *programLog(); }

    // The start-up of the program's services, in order: the per-thread random sequence of the
    // user-interface thread, then the log in the per-user data folder.  Needs the organisation and
    // application names to be set first, since they decide the folder.
    void startServices();

    MApplicationState(const MApplicationState&) = delete;
    MApplicationState& operator=(const MApplicationState&) = delete;

private:
    MApplicationState() = default;
    ~MApplicationState() = default;
};

inline MApplicationState& applicationState()
{
    return MApplicationState::instance();
}
