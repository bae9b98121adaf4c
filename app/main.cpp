// Entry routine: identity, services, the one document and the main window; the credential store,
// the network, and an assignment named on the command line, come once the window has painted.
#include "mainwindow.h"
#include "mapplicationstate.h"
#include "mprograminfo.h"
#include "muserprompts.h"
#include "online/net/mwebhosts.h"
#include "online/service/mdividointerface.h"

#include "document/mdocument.h"
#include "foundation/program/mlogfile.h"
#include "framework/network/mproxysetup.h"

#include <QApplication>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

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

// Whether a session bus is there to connect to without launching one: its address in the
// environment, or the per-user socket the bus library tries before auto-launching (which needs an
// X display).
bool sessionBusReachable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat found = {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &found) == 0
        && S_ISSOCK(found.st_mode);
#else
    return true;
#endif
}

// KELBOR_QUIT_AFTER_FIRST_PAINT: says "first paint" (and the processor time used) on stderr once the main
// window's first paint has reached the screen, then closes the window; the start-up benchmark times a run by
// it.
class FirstPaintWatch : public QObject
{
public:
    explicit FirstPaintWatch(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        // On the application, so it hears the paint before the window's own filters queue their work.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            qApp->removeEventFilter(this);
            // The children paint, and the backing store is flushed, within the same event.
            QTimer::singleShot(0, m_window, [window = m_window] {
                // The processor time of all threads so far, which other load on the machine leaves be.
                timespec used {};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
                std::fprintf(stderr, "first paint, %.1f ms processor time\n",
                    double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6);
                std::fflush(stderr);
                window->close();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fprintf(stderr,
            "Duveri Raz-Iduzedo needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set "
            "(QT_QPA_PLATFORM=offscreen runs it without one).\n");
        return 2;
    }
    // Nothing here draws with OpenGL, yet the windowing plugin loads its GL integration (and the
    // system's GL libraries) before the first paint; a user who set one keeps it.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // The menu bar (is there a desktop menu bar?) and the accessibility bridge (is a screen reader
    // listening?) ask the session bus while the window is built.  Where there is none to ask, the
    // asking starts the bus library's auto-launch, a helper process and perhaps a new bus, before
    // the first paint, and neither answer can be yes on a bus made for the question.  So this
    // process's own connection fails at once; the address goes again after the first paint, before
    // the credential store or any program started from here looks for a bus.
    const bool holdBackBus = !sessionBusReachable();
    if (holdBackBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    // Only the English plural forms; every other text is shown as written.
    loadTranslator(QStringLiteral("common_en"));
    MApplicationState& state = applicationState();
    state.identity().setIdentity();

    // The names set above decide the data folder, so the log moves there only now.
    state.startServices();
    state.logBanner();

    std::unique_ptr<MCredentialStore> credentials = makeDesktopCredentialStore();

    // The assessment service's sign-in comes back from the desktop credential store; after the
    // log has moved, so a token that cannot be read is reported in the run's own log.
    std::unique_ptr<MCredentialStore> tokenStore = makeDesktopCredentialStore(
        QStringLiteral("service-token"), QStringLiteral("the assessment service sign-in"));
    MDividoInterface service(tokenStore.get());
    MDividoClientInfo info;
    info.productCode = QString::fromLatin1(state.identity().productCode().constData());
    info.version = state.identity().version;
    service.setClientInfo(info);
    MDividoInterface::install(&service);

    int result = 0;
    {
        MDocument document;
        document.resetToNew();
        document.setModified(false);
        MainWindow window(&document);
        window.setServiceClient(&service);
        QStringList arguments = QCoreApplication::arguments();
        // --screenshot=<png>: show, grab the window into the file and end (the README's picture).
        QString screenshot;
        for (int i = arguments.size() - 1; i >= 1; --i) {
            if (arguments[i].startsWith(QLatin1String("--screenshot=")))
                screenshot = arguments.takeAt(i).mid(13);
        }
        window.setCommandLine(arguments);
        // The credential store may take seconds to answer, or not answer at all: the proxy that
        // needs its password and the stored sign-in are asked for once the window shows, and come
        // when the store answers; the start-up checks' network traffic waits for the proxy.
        // The network manager (whose making loads the bearer plug-ins), the SSL library and the
        // image plug-ins come after the first paint too: nothing before it needs them.
        window.setStartupServices(
            [&app, &state, &service, &credentials, holdBackBus](std::function<void()> ready) {
                if (holdBackBus)
                    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
                // One manager for all network traffic, deleted with the application object.
                auto* network = new QNetworkAccessManager(&app);
                proxysetup::install(network, credentials.get());
                webhosts::setNetworkManager(network);
                service.setNetworkAccessManager(network);
                state.logSslSupport();
                state.encodeBlankPng();
                service.start();
                proxysetup::applyInstalledProxyLater(std::move(ready));
            });
        // After the window's own settings, which are queued first.
        QTimer::singleShot(0, &window, &MainWindow::applicationStartup);
        // Settings that could not be used as stored are named over the shown window.
        if (screenshot.isEmpty())
            QTimer::singleShot(0, &window, [&state, &window] {
                MUserPrompts prompts;
                state.reportPreferencesChanges(&window, prompts);
            });
        if (qEnvironmentVariableIsSet("KELBOR_QUIT_AFTER_FIRST_PAINT")) {
            window.document()->setModified(false);
            new FirstPaintWatch(&window);
        }
        bool pictureFailed = false;
        if (!screenshot.isEmpty()) {
            QTimer::singleShot(800, &window, [&window, screenshot, &pictureFailed] {
                pictureFailed = !window.grab().save(screenshot, "PNG");
                if (pictureFailed)
                    std::fprintf(stderr, "The picture could not be written to %s.\n", qPrintable(screenshot));
                window.document()->setModified(false);
                window.close();
            });
        }
        result = app.exec();
        if (pictureFailed && result == 0)
            result = 3;
    }
    return result;
}
