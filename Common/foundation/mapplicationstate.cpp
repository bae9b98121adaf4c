#include "foundation/mapplicationstate.h"

#include "foundation/cobject.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>

namespace {

// Constant-initialised, so it is valid before any dynamic initialiser runs.
std::atomic<bool> s_stateDestroyed {false};

} // namespace

MApplicationState& MApplicationState::instance()
{
    // A function-local static: built by its first caller (thread-safe), destroyed at exit after
    // every static made later than it.
    static MApplicationState state;
    return state;
}

MApplicationState::MApplicationState()
    : m_log(CString("Set_Below.txt"), MLogFile::Information, true)
{
}

MApplicationState::~MApplicationState()
{
    s_stateDestroyed.store(true, std::memory_order_release);
    // Qt may still report something while the rest of the process is torn down; the log is gone.
    uninstallLogMessageHandler();
    releaseClassRegistry();
}

void MApplicationState::startLogging()
{
    const QString logPath = programLogPath();
    QDir().mkpath(QFileInfo(logPath).path());
    m_log.path = CString(logPath);
    installLogMessageHandler();
}

MLogFile* programLog()
{
    if (s_stateDestroyed.load(std::memory_order_acquire))
        return nullptr;
    return &MApplicationState::instance().logFile();
}

QString programLogPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("debug.log");
}

// Make the application state during static initialisation, before the entry routine, so its
// destructor runs at exit even in a program that never logs.
[[maybe_unused]] static const bool s_stateMadeEarly = (MApplicationState::instance(), true);
