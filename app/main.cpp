// Entry routine.  The main window is not built yet: the program sets its identity,
// brings up what exists and ends cleanly.
#include "foundation/mapplicationstate.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Reva Vovivova"));
    QCoreApplication::setApplicationName(QStringLiteral("Duveri Raz-Iduzedo"));

    // The names above decide the data folder, so the log moves there only now.
    MApplicationState& state = applicationState();
    state.startLogging();

    MLogFile::addFormatted(&state.logFile(), MLogFile::Information, "Program ending normally.");
    return 0;
}
