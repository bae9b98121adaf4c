// Entry routine.  The main window is not built yet: the program sets its identity, brings up what
// exists and ends cleanly.
#include "mapplicationstate.h"

#include "foundation/program/mlogfile.h"

#include <QApplication>

#include <cstdio>

namespace {

// Qt aborts the process when no platform plugin can start; say what is missing instead.
bool displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fprintf(stderr,
            "Duveri Raz-Iduzedo needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set "
            "(QT_QPA_PLATFORM=offscreen runs it without one).\n");
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Reva Vovivova"));
    QCoreApplication::setApplicationName(QStringLiteral("Duveri Raz-Iduzedo"));

    // The names above decide the data folder, so the log moves there only now.
    MApplicationState& state = applicationState();
    state.startServices();

    MLogFile::addFormatted(&state.logFile(), MLogFile::Information, "Program ending normally.");
    return 0;
}
