// Entry routine.  The main window is not built yet: the program sets its identity,
// brings up what exists and ends cleanly.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Reva Vovivova"));
    QCoreApplication::setApplicationName(QStringLiteral("Duveri Raz-Iduzedo"));
    return 0;
}
