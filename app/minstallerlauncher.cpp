/*
 * Works out the command that opens a downloaded installer, and supplies the launcher that checks
 * signatures and starts processes. The platform is a parameter of the static command(), so the
 * command for one system can be built on another. Checking and starting are separate calls: a
 * caller has to verify the signature and find the command non-empty before it calls
 * startDetached().
 */
#include "minstallerlauncher.h"

#include "app/mprograminfo.h"
#include "online/update/msignaturecheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

MInstallerLauncher::~MInstallerLauncher() = default;

MInstallerLauncher::Platform MInstallerLauncher::thisPlatform()
{
#if defined(Q_OS_WIN)
    return Platform::Windows;
#elif defined(Q_OS_MACOS)
    return Platform::MacOS;
#else
    return Platform::PackageManaged;
#endif
}

MInstallerLauncher::Command MInstallerLauncher::command(Platform platform, const QString& path)
{
    switch (platform) {
    case Platform::Windows: {
        QString native = path;
        // msiexec takes a leading slash as the start of an option, and Qt paths use slashes:
        // C:/Temp/a.msi is passed as C:\Temp\a.msi.
        native.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return {QStringLiteral("msiexec"), {QStringLiteral("/i"), native}, QString()};
    }
    case Platform::MacOS:
        return {QStringLiteral("open"), {path}, QString()};
    case Platform::PackageManaged:
        // Leaves the switch for the empty command below, whose isEmpty() tells the caller there is
        // nothing to start.
        if (!isDebianPackage(path))
            break;
        return {QStringLiteral("xdg-open"), {path},
            QCoreApplication::translate("MInstallerLauncher",
                "The update was handed to the system's software installer; please install it there.\n"
                "%1 closes now: start it again once the update is installed.\n"
                "Should no installer open, the update is the package %2.")
                .arg(programinfo::displayName(), path)};
    }
    return {};
}

bool MInstallerLauncher::isDebianPackage(const QString& path)
{
    // An ar archive whose first member is "debian-binary" (its name padded with spaces, or ended
    // by a slash as some archivers write it).
    static const QByteArray start("!<arch>\ndebian-binary");
    if (!path.endsWith(QLatin1String(".deb")))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The expected start is 21 bytes and one more is read, so a longer member name such as
    // debian-binary2 fails. A file of under 22 bytes fails on the size.
    const QByteArray head = file.read(start.size() + 1);
    return head.size() == start.size() + 1 && head.startsWith(start)
        && (head.endsWith(' ') || head.endsWith('/'));
}

QString MInstallerLauncher::commandText(const Command& command)
{
    QString text = command.program;
    // Only an argument with a space is quoted: msiexec /i "C:\My Files\a.msi".
    for (const QString& argument : command.arguments)
        text += argument.contains(QLatin1Char(' ')) ? QStringLiteral(" \"%1\"").arg(argument)
                                                    : QLatin1Char(' ') + argument;
    return text;
}

namespace {

class PlatformInstallerLauncher : public MInstallerLauncher
{
public:
    bool verifySignature(const QString& path, QString* why) override
    {
        return MSignatureCheck(MSignatureCheck::releasePublicKey()).verifyFile(path, why);
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // True means the process was started, not that the installation succeeded; it runs on
        // after this program ends.
        return QProcess::startDetached(program, arguments);
    }
};

} // namespace

std::unique_ptr<MInstallerLauncher> makePlatformInstallerLauncher()
{
    return std::make_unique<PlatformInstallerLauncher>();
}
